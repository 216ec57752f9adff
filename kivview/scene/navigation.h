// What the perspective view does with its commands and the mouse, apart
// from the window: display mode, colouring, flags and part filters, zoom by
// wheel and by steps, fitting the model into the window, zoom to a dragged
// rectangle and the drags that rotate and move the camera. The view (and its
// section panes) carries out the effects: rebuilding the display lists,
// repainting, refreshing the other views of the document.
#pragma once

#include "kivview/scene/perspectivescene.h"
#include "material/view/view.h"
#include <vector>

#include "object/point.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

class CProjectDoc;

// The view commands.
enum : UINT {
    ID_VIEW_WIREFRAME = 32867,
    ID_VIEW_WIRE_POLYGON = 32868,
    ID_VIEW_POLYGON = 32869,
    ID_COLOR_PARTS = 32870,
    ID_COLOR_FINISH = 32871,
    ID_COLOR_FORMWORK = 32872,
    ID_COLOR_SPAN = 32824,
    ID_COLOR_NO_FORMWORK = 32901,
    ID_VIEW_ALL_FACES = 32815,
    ID_VIEW_GRID_LINES = 32816,
    ID_VIEW_GROUND_LINE = 32817,
    ID_VIEW_PERSPECTIVE = 32791,
    ID_VIEW_FOG = 32805,
    ID_FILTER_SUB_BASE = 32875,
    ID_FILTER_EXCAVATION = 32874,
    ID_FILTER_BACK_FILL = 32902,
    ID_FILTER_HEAP_FILL = 32903,
    ID_PARTS_FIRST = 33000,
    ID_PARTS_LAST = 33127,
    ID_PARTS_ALL = 33128,
    ID_PARTS_OTHERS = 33129,
    ID_NAV_ROTATE = 32819,
    ID_NAV_MOVE = 32786,
    ID_NAV_WALK_THROUGH = 32782,
    ID_NAV_SELECT = 32785,
    ID_ZOOM_IN = 32775,
    ID_ZOOM_OUT = 32776,
    ID_ZOOM_ALL = 32777,
    ID_ZOOM_AREA = 32778,
    ID_CUT = 32807,
    ID_SECTION_VIEW = 32789,
    ID_EXPORT_IMAGE = 32941,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
};

// One of the commands above (the frame hands them to its perspective view).
bool IsViewCommand(UINT id);

// The text of a view command in menus and tool tips (null for none), and
// the key shown beside it in menus (null for none).
const char16_t* ViewCommandText(UINT id);
const char16_t* ViewCommandKey(UINT id);

// The context menu of a view: the pop-up "パース(クリック)" for a click (or
// the menu key), "パース(ドラッグ)" for a dragged rectangle: its commands in
// order, 0 for a separator.
inline constexpr char16_t kClickMenuTitle[] = u"パース(クリック)";
inline constexpr char16_t kDragMenuTitle[] = u"パース(ドラッグ)";
struct SViewMenu {
    const char16_t* title;
    const UINT* items;
    int count;
};
SViewMenu ViewContextMenu(bool dragged);

// What a command asks of the view.
enum class EViewEffect {
    kNone,
    kRebuild,         // rebuild the display lists and repaint
    kRepaint,
    kRefreshAttributes,  // refresh all views of the document with hint 1
    kFitAll,          // fit all with notification
};

// Check marks: 0 unchecked, 1 checked, 2 indeterminate.
struct SCommandState {
    bool enabled = true;
    int check = 0;
};

// Carries out a display or filter command on the scene's state.
EViewEffect ExecuteViewCommand(SPerspectiveScene& scene, UINT id);
// Its check mark and whether it is enabled (walking: navigation mode 2).
SCommandState GetViewCommandState(const SPerspectiveScene& scene, UINT id, bool walking);

// Part states: 2 shown, 1 translucent, 0 hidden.
int NextPartState(int state);         // 2 -> 1 -> 0 -> 2
int NextOtherPartsState(int state);   // 2 -> 0 -> 1 -> 2
int PartStateCheck(int state);        // shown 1, translucent 2, hidden 0

// The wheel: the factor of the scale and the new viewing distance (kept in
// 100..1000 mm) for a delta of 120 a notch.
double WheelScaleFactor(int delta);
double WheelViewDistance(double distance, int delta);
// Turns the wheel: the viewing distance with Ctrl held or when walking,
// otherwise the camera's scale.
void ApplyWheel(SPerspectiveScene& scene, int delta, bool ctrl, bool walking);

// The box of all bodies of the shown buffers (solids without points left
// out); false when there is none.
bool BodiesBounds(const SPerspectiveScene& scene, SRect3d& box);
// Fits all bodies into a client of width x height: the document's origin
// becomes the box centre and its base scale min(width, height) / the
// largest extent, the camera's scale 0.8 of that. False (nothing changed)
// without bodies.
bool FitAll(SPerspectiveScene& scene, CProjectDoc& doc, int width, int height);
// Zoom to the device rectangle rect of a client of width x height: the
// origin becomes the face hit along the view direction through its centre
// (the world origin when nothing is hit) and the scale grows by the
// smaller ratio of client to rectangle.
void ZoomToArea(SPerspectiveScene& scene, GPoint3d& origin, const CRect& rect, int width, int height);

// A mouse drag of the view.
class SViewDrag {
public:
    enum Kind : int { kNone = 0, kRotate = 1, kMove = 2, kRectangle = 3 };
    static constexpr int kClickZone = 4;  // pixels

    // What ending the drag asks of the view.
    struct SEnd {
        bool refreshRepaint = false;     // move or rotate: other views follow (hint 2)
        bool refreshAttributes = false;  // a click that never left the zone (hint 1)
        bool contextMenu = false;        // a rectangle drag: the context menu
        bool dragged = false;            // the mouse left the zone
    };

    // Starts a drag at pt (pending until the mouse leaves the click zone);
    // the camera and origin are remembered for a cancel.
    void Begin(int kind, const CPoint& pt, const SView& camera, const GPoint3d& origin);
    // A mouse move: moves the origin or turns the camera (true: repaint).
    // A rectangle drag only follows the point (GetRect).
    bool Move(const CPoint& pt, SView& camera, GPoint3d& origin);
    // Ends the drag and tells what the view is to do.
    SEnd End();
    // Undoes a running drag: origin and camera angles as at its start.
    // Returns the kind cancelled (kNone when no drag ran).
    int Cancel(SView& camera, GPoint3d& origin);

    int GetKind() const { return m_nKind; }
    bool IsActive() const { return m_nKind != kNone; }
    bool IsPending() const { return m_bPending; }
    const CPoint& GetStart() const { return m_ptStart; }
    const CPoint& GetLast() const { return m_ptLast; }
    // The rectangle between start and last point, normalised.
    CRect GetRect() const;

private:
    int m_nKind = kNone;
    bool m_bPending = false;
    CPoint m_ptStart;
    CPoint m_ptLast;
    GPoint3d m_ptStartOrigin;
    SRadian m_startX, m_startY, m_startZ;
};

// The dotted outline of the focus rectangle of a rectangle drag: every other
// pixel along the edge of rect (right and bottom exclusive), each pixel once,
// so that inverting them twice leaves the picture as it was. None for an
// empty rectangle.
std::vector<CPoint> FocusRectPixels(const CRect& rect);

// ---- span filter ----
inline constexpr char16_t kAllSpans[] = u"全スパン";
inline constexpr char16_t kSeveralSpans[] = u"複数のスパン";

// The text of the span combo: the name of the only shown span, "全スパン"
// when all are shown, "複数のスパン" when several but not all, empty when none.
CStringW SpanFilterText(const CProjectDoc& doc);
// An item of the span combo chosen (the entries, then "全スパン", then
// "複数のスパン", which the caller answers with the selection dialog):
// entry i alone shown, or all. Returns whether a visible flag changed.
bool SelectSpanFilter(CProjectDoc& doc, int item);
