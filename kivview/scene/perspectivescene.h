// SPerspectiveScene: what the perspective view draws and how, apart from the
// window. It keeps the view's camera and display settings, compiles the
// shown buildings of the project document into the eight display lists,
// plans each frame (camera, lights, fog, line widths, the lists to call) and
// casts rays against the shown bodies. The OpenGL view (kivview/ui) carries
// it out; the same scene serves the window, image export and printing.
#pragma once

#include <vector>

#include "kivview/scene/facecolor.h"
#include "kivview/scene/projection.h"
#include "material/view/view.h"
#include "object/point.h"
#include "object/vector.h"
#include "platform/core/types.h"

class CProjectDoc;
class SBuildingBuffer;
class SObject;
class SObjects;
class SPolygonSet;
class SSceneSink;

// The application's settings the scene reads.
struct SSceneOptions {
    SSceneOptions();
    COLORREF crBack;           // background; the plan colour of code 0 at first
    COLORREF crLine = 0;       // wire-frame lines
    int nFogDepth = 5;         // 1 dense .. 10 faint
    bool bAntiAlias = true;    // line smoothing
    bool bSmoothFace = true;   // smooth shading and vertex normals
    COLORREF aKindColors[kivcolor::kKindsLegend];
    // The first display state of a new view.
    int nViewType = 3;
    int nColorType = 1;
    bool bCenterLine = false;
    bool bGroundLine = false;
    bool bPerspective = false;
    // The view writes its display state back here when it closes.
    bool bUseLastSettings = false;
};

// One frame of the scene, as the drawing sets it up.
struct SFramePlan {
    SGLMatrix modelView{};
    SGLMatrix projection{};
    COLORREF clearColor = 0;
    bool lighting = false;           // three lights (faces drawn)
    double light0[4] = {0, 0, 0, 0}; // direction of light 0: the view direction
    bool fog = false;
    double fogEnd = 0.0;             // linear fog from 0
    bool polygonOffset = false;      // edges drawn over faces
    double lineWidth = 1.0;
    double gridLineWidth = 1.5;      // before list 1
    bool lineSmooth = false;
    bool smoothShade = false;
    std::vector<int> lists;          // in call order; list 1 last when drawn
};

class SPerspectiveScene {
public:
    // Display flags.
    enum : DWORD {
        kGridLines = 0x001,    // list 1
        kGroundPlane = 0x002,  // list 2, faces drawn only
        kSubBase = 0x008,      // list 5: levelling concrete, broken stone, rubble
        kExcavation = 0x010,   // list 6
        kBackFill = 0x020,     // list 7
        kHeapFill = 0x040,     // list 8
        kPerspective = 0x080,
        kSection = 0x100,      // section views only
        kFog = 0x200,          // perspective only
        kAllFaces = 0x400,     // faces touching another part drawn too
    };
    // Display modes (bit 0 edges, bit 1 faces).
    enum : int { kWireFrame = 1, kPolygons = 2, kWireAndPolygons = 3 };
    // Display lists.
    enum : int { kListGrid = 1, kListGround = 2, kListBodies = 3, kListSubBase = 5,
                 kListExcavation = 6, kListBackFill = 7, kListHeapFill = 8 };
    enum : int { kParts = 128 };

    SPerspectiveScene();
    virtual ~SPerspectiveScene() = default;

    // Takes the application's settings and the first display state from them.
    void SetOptions(const SSceneOptions& options);
    const SSceneOptions& GetOptions() const { return m_options; }
    // When the options ask for it, writes the display mode, colour mode and
    // the grid-line, ground-plane and perspective flags back into them as
    // the first state of the next view (the view does this when it closes).
    void SaveLastSettings(SSceneOptions& options) const;
    void SetDocument(CProjectDoc* document) { m_pDocument = document; }
    CProjectDoc* GetDocument() const { return m_pDocument; }

    bool IsEdgesDrawn() const { return (m_nDisplayMode & 1) != 0; }
    bool IsFacesDrawn() const { return (m_nDisplayMode & 2) != 0; }
    bool IsPerspective() const { return (m_dwFlags & kPerspective) != 0; }

    // The viewer's eye in millimetres.
    GPoint3d GetEyePoint() const;

    // Compiles lists 3, 6, 7, 8, 5, 1 and 2 (in that order) into the sink.
    void CompileLists(SSceneSink& sink, bool toBitmap) const;
    // Compiles one display group of one building into the open list; state
    // is the parts state drawn (2 shown, 1 translucent) for group 0.
    void DrawObjects(SSceneSink& sink, const SBuildingBuffer* buffer, const SObjects* solids, const SPolygonSet& set,
                     bool toBitmap, int group, int state) const;

    // The frame for a target of width x height device units whose height
    // measures heightHiMetric hundredths of a millimetre.
    SFramePlan PlanFrame(double width, double height, double heightHiMetric, bool toBitmap) const;

    // The nearest face of the shown bodies that the ray from start along dir
    // crosses ahead of start; building slot, solid index (in the bodies) and
    // hit point written on success. Safe to call from another thread while
    // nothing changes the buffers.
    bool CastRay(const GVector3d& dir, const GPoint3d& start, int& building, int& solid, GPoint3d& hit,
                 bool skipFoundations) const;

    // The buffers drawn: by default the document's slots (null: not shown).
    virtual int GetBufferCount() const;
    virtual const SBuildingBuffer* GetBufferAt(int index) const;

    // ---- the view's state ----
    SView m_view;
    double m_dViewDistance = 500.0;
    int m_nDisplayMode = kWireAndPolygons;
    int m_nColorMode = 1;
    bool m_bColorNoFormwork = false;
    DWORD m_dwFlags = kAllFaces;
    int m_aPartState[kParts];
    int m_nBufferWidth = 0;
    int m_nBufferHeight = 0;
    // The frame is in walk-through mode: the camera origin is the walker's eye.
    bool m_bWalking = false;
    // Millimetres per pixel of the screen (the eye distance and field of view
    // are physical lengths in front of the screen).
    double m_dScreenMillimetresPerPixel = 25.4 / 96.0;

private:
    bool IsSpanVisible(DWORD building, DWORD span) const;
    SColorLegends Legends() const;

    SSceneOptions m_options;
    CProjectDoc* m_pDocument = nullptr;
};

// The nearest crossing of the ray with a face of the solid that faces along
// the ray (normal . dir > 1e-4), ahead of start, after the quick test of
// its box against the cross axes u, v; distance and hit updated when nearer
// than the distance already held (negative: none yet).
bool CastRayOnSolid(const SObject& solid, const GVector3d& dir, const GPoint3d& start, const GVector3d& u,
                    const GVector3d& v, double& distance, GPoint3d& hit);
