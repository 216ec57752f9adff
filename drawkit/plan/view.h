// The plan view: the mapping between sheet millimetres and device units, the
// display flags, and the pens and brushes of the palette colours with which
// plan objects draw themselves.
#pragma once

#include "drawkit/plan/color.h"
#include "morv/containers.h"
#include "object/angle.h"
#include "object/points.h"
#include "object/rect.h"
#include "platform/core/types.h"

class SDrawkit;

class SPlanView {
public:
    enum Flags { kDetail = 1, kColor = 2, kPrinting = 4, kTurnTopAndBottom = 8 };

    SPlanView();
    SPlanView(const SPlanView& other);
    SPlanView& operator=(const SPlanView& other);
    ~SPlanView();

    GPoint2d GetCenter() const { return m_Center; }
    GPoint2d GetPosition() const { return m_Position; }
    SRadian GetAngle() const { return m_Angle; }
    double GetScale() const { return m_dScale; }
    int GetFlags() const { return m_nFlags; }

    void SetCenter(const GPoint2d& c) { m_Center = c; }
    void SetCenter(double x, double y) { m_Center = GPoint2d(x, y); }
    void SetCenter(const RECT* r);
    void SetPosition(const GPoint2d& p) { m_Position = p; }
    void SetAngle(const SRadian& a);
    // Taken only from 0.0001 to 10000.
    void SetScale(double scale);

    GPoint2d GPtoSP(const GPoint2d& p) const;
    SRectangle GPtoSP(const SRectangle& r) const;
    int GPtoSP(const SRectangle& r, CPoint* points) const;
    // Into points, or into a new array (freed by the caller with delete[]).
    CPoint* GPtoSP(const GPoints2d& list, CPoint* points) const;
    void GPtoSP(const SArray<GPoints2d>& lists, CPoint*& points, int*& counts) const;
    GPoint2d SPtoGP(const GPoint2d& p) const;
    SRectangle SPtoGP(const SRectangle& r) const;
    // A device coordinate rounded half away from zero.
    static LONG Round(double v);

    bool IsDetail() const { return (m_nFlags & kDetail) != 0; }
    bool IsColor() const { return (m_nFlags & kColor) != 0; }
    bool IsPrinting() const { return (m_nFlags & kPrinting) != 0; }
    bool IsTurnTopAndBottom() const { return (m_nFlags & kTurnTopAndBottom) != 0; }
    void SetDetail(bool b) { SetFlag(kDetail, b); }
    void SetColor(bool b) { SetFlag(kColor, b); }
    void SetPrinting(bool b) { SetFlag(kPrinting, b); }
    void SetTurnTopAndBottom(bool b) { SetFlag(kTurnTopAndBottom, b); }

    static COLORREF GetBackColor();
    static COLORREF GetFocusColor();
    // The brightness the view compares with 0.5 to pick contrasting colours.
    static double GetBrightness(COLORREF c);
    COLORREF GetColor(SPlanColor color, bool inverted) const;
    HPEN GetColorPen(SPlanColor color, bool inverted) const { return m_ColorPens[Slot(color, inverted)]; }
    HPEN GetColorEdge(SPlanColor color, bool inverted) const { return m_ColorEdges[Slot(color, inverted)]; }
    HBRUSH GetColorBrush(SPlanColor color, bool inverted) const { return m_ColorBrushes[Slot(color, inverted)]; }
    HPEN GetFocusPen() const { return m_hFocusPen; }
    HBRUSH GetBackBrush() const { return m_hBackBrush; }
    // (Re)creates the focus pen, the back brush and the pens, edges and
    // brushes of the palette colours 1..15.
    void Initialize(const SDrawkit* document);

    // OpenGL (see view_gl.cpp). List 1 holds the plan's drawing, lists 257
    // to 271 set the line width of the palette colours 1 to 15, list 512 the
    // point size.
    // Makes the rendering context for the DC; true when one was made.
    bool InitOpenGL(HDC dc);
    // A frame: projection of the view, the back colour, the width lists,
    // then list 1. False when the context cannot be made current.
    bool StartupOpenGL(HDC dc, SDrawkit* document);
    // Makes the context current and starts recording list 1; false when it
    // cannot be made current.
    bool BeginMakeListOpenGL(HDC dc);
    // Ends list 1 and releases the context.
    void EndMakeListOpenGL(HDC dc);
    // Shows the frame in the DC and releases the context.
    void CleanupOpenGL(HDC dc);
    // Deletes the context.
    void ExitOpenGL();
    HGLRC GetGLContext() const { return m_hGLContext; }

    static double GetHitSize() { return s_dHitSize; }
    static void SetHitSize(double size) { s_dHitSize = size; }

    // Index into BackColorList; 20 or more selects the system window colour.
    static unsigned int BackColor;
    static const COLORREF BackColorList[20];

private:
    void SetFlag(int flag, bool b) { m_nFlags = b ? (m_nFlags | flag) : (m_nFlags & ~flag); }
    // Table slot of a palette colour; colours outside 1..15 use slot 0 (no objects).
    static int Slot(SPlanColor color, bool inverted);
    void ReleaseObjects();

    GPoint2d m_Center;
    GPoint2d m_Position;
    SRadian m_Angle;
    double m_dCos = 1.0;
    double m_dSin = 0.0;
    double m_dScale = 1.0;
    int m_nFlags = kColor;
    HPEN m_hFocusPen = nullptr;
    HBRUSH m_hBackBrush = nullptr;
    HPEN m_ColorPens[32] = {};
    HPEN m_ColorEdges[32] = {};
    HBRUSH m_ColorBrushes[32] = {};
    HGLRC m_hGLContext = nullptr;

    static double s_dHitSize;
};
