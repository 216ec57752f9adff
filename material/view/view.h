// The plan view: how the building model's world coordinates (millimetres)
// map onto the pixels of one window and back, the drawing settings every
// view shares (hit size, font, parts colours, palette, visible parts), and
// picking of points, edges, outlines and solids.
//
// Elements draw and pick through a view handed to them by constant
// reference. Everything const here may be called from several threads at
// once (hit tests run on workers): nothing const writes shared state, and
// text is measured on a context of the caller's own.
#pragma once

#include <mutex>

#include "morv/containers.h"
#include "object/angle.h"
#include "object/gframe2d.h"
#include "object/gframe3d.h"
#include "object/partstable.h"
#include "object/point.h"
#include "object/rect.h"
#include "object/solid.h"
#include "object/vector.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/gfx/dc.h"

class SViewBuffer;
class SViewBufferGDI;
class SObjects;
class SLines2d;
class SLines3d;
class SFloor;

// The window a view draws into, as far as the view needs it. Windows of the
// user interface implement it; tests give a stand-in.
class SViewWindow {
public:
    virtual ~SViewWindow() = default;
    // The window's handle (null before it is created).
    virtual HWND GetSafeHwnd() const = 0;
    // The client area in pixels, (0, 0) at the top left.
    virtual void GetClientRect(CRect* rect) const = 0;
    // A new context for drawing into the window at once; the caller deletes
    // it. Null when the window cannot give one.
    virtual CDC* CreateClientDC() const = 0;
};

// Which kinds of solids are drawn in each drawing mode: 29 rows (modes 0 to
// 28; mode 29 reads row 28) of 28 codes (base parts codes 0 to 27):
// 0 hidden, 1 drawn in the parts colour, 2 drawn dimmed (halved colour).
class SVisibleParts : public CObject {
public:
    enum { kModes = 29, kCodes = 28, kSettingLength = kModes * (kCodes + 1) };

    SVisibleParts() { Initialize(); }
    SVisibleParts(const SVisibleParts& other) : CObject() { *this = other; }
    SVisibleParts& operator=(const SVisibleParts& other);
    ~SVisibleParts() override {}

    void Initialize();
    // The code of a mode and parts code; 0 outside the table.
    int GetVisible(int mode, int code) const;
    // False and unchanged for a value above 2 (taken unsigned) or a place
    // outside the table.
    bool SetVisible(int mode, int code, int value);
    // The table as text: per row its 28 codes as digits and a blank (841 characters).
    CString GetSetting() const;
    // Reads a setting text of exactly 841 characters (a blank starts the
    // next row, any other character c stores c - '0'); any other length
    // restores the defaults.
    void Setup(const CString& setting);

private:
    static int Row(int mode) { return mode == kModes ? kModes - 1 : mode; }
    BYTE m_table[kModes][kCodes];
};

class SView {
public:
    static constexpr DWORD kNone = 0x7fffffff;

    // Flag bits.
    enum : DWORD {
        kTurnOver = 0x01,        // front negated
        kTopAndBottom = 0x02,    // bottom negated
        kAllFaces = 0x04,        // faces marked with a contacting part shown too
        kHatchingBottom = 0x08,  // bottom faces hatched
        kSymbolMask = 0x30,      // symbol display mode 0..3
        kLevelTexts = 0x40,      // level texts shown under the labels
    };

    // ---- construction --------------------------------------------------------------------------
    // A view of a window: scale 0.02, visible depth 2000, the view type's
    // angles, centred in the window when it exists.
    SView(SViewWindow* window, int viewType);
    // A view without window (the plan view looking down the z axis by default).
    explicit SView(const GPoint2d& centre = GPoint2d(), const GPoint3d& origin = GPoint3d(), double scale = 1.0,
                   double xDegrees = 0.0, double yDegrees = -90.0);
    // A copy has no client rectangle and no drawing buffer of its own yet.
    SView(const SView& other);
    // Copies everything but the client rectangle and the drawing buffer.
    SView& operator=(const SView& other);
    // Takes the window and centres the view in it.
    SView& operator=(SViewWindow* window);
    ~SView();

    // ---- angles and view type -----------------------------------------------------------------------
    void SetXYZ(const SRadian& x, const SRadian& y, const SRadian& z);
    void SetX(const SRadian& x) { SetXYZ(x, m_Y, m_Z); }
    void SetY(const SRadian& y) { SetXYZ(m_X, y, m_Z); }
    void SetZ(const SRadian& z) { SetXYZ(m_X, m_Y, z); }
    void SetXY(const SRadian& x, const SRadian& y) { SetXYZ(x, y, m_Z); }
    const SRadian& GetX() const { return m_X; }
    const SRadian& GetY() const { return m_Y; }
    const SRadian& GetZ() const { return m_Z; }
    // 0 plan, 1 elevation, 2 oblique; other types are stored and leave the axes.
    void SetViewType(int type);
    int GetViewType() const { return m_nViewType; }

    const GVector3d& GetFront() const { return m_vFront; }
    const GVector3d& GetBottom() const { return m_vBottom; }
    const GVector3d& GetRight() const { return m_vRight; }

    // ---- placement ------------------------------------------------------------------------------------
    void SetView(SViewWindow* window);  // a null window is ignored
    SViewWindow* GetView() const { return m_pWnd; }
    void SetCenter(const GPoint2d& p) { m_ptCenter = p; }
    void SetCenter(double x, double y) { m_ptCenter = GPoint2d(x, y); }
    // Centres the view in the window's client area when the window exists.
    void SetCenter();
    const GPoint2d& GetCenter() const { return m_ptCenter; }
    void SetSize(double scale);  // ignored at or below 0.0001
    double GetSize() const { return m_dSize; }
    void SetPointO(const GPoint3d& p) { m_ptO = p; }
    const GPoint3d& GetPointO() const { return m_ptO; }
    void SetVisible(double depth);  // ignored below -0.0001
    double GetVisible() const { return m_dVisible; }

    // ---- flags -------------------------------------------------------------------------------------------
    void SetTurnOverView(bool on);
    bool IsTurnOverView() const { return (m_dwFlags & kTurnOver) != 0; }
    void SetTurnTopAndBottom(bool on);
    bool IsTurnTopAndBottom() const { return (m_dwFlags & kTopAndBottom) != 0; }
    void SetVisibleAllFaces(bool on) { SetFlag(kAllFaces, on); }
    bool IsVisibleAllFaces() const { return (m_dwFlags & kAllFaces) != 0; }
    void SetHatchingBottom(bool on) { SetFlag(kHatchingBottom, on); }
    bool IsHatchingBottom() const { return (m_dwFlags & kHatchingBottom) != 0; }
    void SetVisibleSymbol(int mode);
    int IsVisibleSymbol() const { return static_cast<int>((m_dwFlags >> 4) & 3); }
    void ShowSpecification(bool on) { SetFlag(kLevelTexts, on); }
    bool IsSpecificationVisibled() const { return (m_dwFlags & kLevelTexts) != 0; }
    DWORD GetFlags() const { return m_dwFlags; }

    // ---- underlays ----------------------------------------------------------------------------------------
    // Whether underlays are shown (and can be picked), how they are shown
    // (1: the focused one alone) and which one has the focus.
    void SetVisibleUnderlay(bool on) { m_bVisibleUnderlay = on; }
    bool IsVisibleUnderlay() const { return m_bVisibleUnderlay; }
    void SetUnderlayMode(int mode) { m_nUnderlayMode = mode; }
    int GetUnderlayMode() const { return m_nUnderlayMode; }
    void SetFocusUnderlayID(DWORD id) { m_dwFocusUnderlayID = id; }
    DWORD GetFocusUnderlayID() const { return m_dwFocusUnderlayID; }

    // ---- transforms ---------------------------------------------------------------------------------------
    // The device point of a world point (not rounded).
    GPoint2d GetPoint2d(const GPoint3d& p) const;
    // The world point on the view plane through the origin.
    GPoint3d GetPoint3d(const GPoint2d& q) const;
    // Device points rounded to integers (halves upward).
    void GetPoints2d(CPoint* out, const GPoint3d* pts, int n) const;
    void GetPoints2d(CPoint* out, const GPoint3d* pts, const int* index, int n) const;
    // Plan points taken at the origin's height.
    void GetPoints2d(CPoint* out, const GPoint2d* pts, int n) const;
    // The signed distance of p in front of the view plane.
    double GetFrontDistance(const GPoint3d& p) const { return m_vFront * (p - m_ptO); }
    CRect GetViewRect() const { return m_rcClient; }
    void GetViewRect(CRect& rect) const { rect = m_rcClient; }
    // The client area as a world rectangle turned by the X angle.
    void GetViewRect(SRectangle& rect) const;
    // The client area taken to the world and back, in device pixels.
    CRect GetVisibleWorldRect() const;
    void GetVisibleWorldRect(CRect& rect) const { rect = GetVisibleWorldRect(); }

    // ---- shared drawing settings ---------------------------------------------------------------------------
    static int GetHitSize() { return m_nHitSize; }
    static void SetHitSize(int n);  // ignored below 1
    static int GetFontSize() { return m_nFontSize; }
    static CString GetFontName() { return m_strFontName; }
    static void SetFontSize(int size);
    static void SetFontName(const CString& name);
    static void SetFont(const CString& name, int size);
    // The view font (tenths of a point, made on first use).
    static CFont& GetFont();
    static COLORREF GetBackColor() { return m_clrPartsColor[0]; }
    static void SetBackColor(COLORREF color) { m_clrPartsColor[0] = color; }
    static COLORREF GetTextColor() { return m_clrTextColor; }
    static CPalette& GetPalette();
    static SPartsColor& PartsColor() { return m_clrPartsColor; }
    // The palette-relative colour of a parts code (0..27), each channel
    // halved on request.
    static COLORREF PartsColor(int code, bool half);
    static SVisibleParts& VisibleParts() { return m_sVisibleParts; }
    static int VisibleParts(int mode, int code) { return m_sVisibleParts.GetVisible(mode, code); }

    // Prepares a context for plan drawing: text colour by the background
    // (white up to a channel sum of 576), the view font, the palette,
    // transparent background; ReleaseClientDC selects the stock objects back.
    static void SetupClientDC(HDC dc);
    static void SetupClientDC(CDC* dc) { SetupClientDC(dc ? dc->GetSafeHdc() : nullptr); }
    static void ReleaseClientDC(HDC dc);
    static void ReleaseClientDC(CDC* dc) { ReleaseClientDC(dc ? dc->GetSafeHdc() : nullptr); }
    // A prepared context on the view's window (the caller releases and
    // deletes it), or null without a usable window.
    CDC* CreateClientDC() const;

    // A drawing colour adjusted to stay visible on the background.
    static COLORREF AutomaticColorAdjustment(COLORREF color, COLORREF background);

    // The device rectangle of a text centred at p: its extent (a blank for
    // an empty text) plus 4 pixels each side and 1 above and below.
    CRect GetTextRect(CDC* dc, const GPoint3d& p, const CString& text) const;
    // The same measured with the view font on a display context of its own.
    CRect GetTextRect(const GPoint3d& p, const CString& text) const;

    // ---- hit tests (q: device point in pixels; h = GetHitSize()) ---------------------------------------------
    // Within h pixels of the world point's pixel in x and in y.
    bool IsHitPoint(const GPoint2d& q, const GPoint3d& p) const;
    // The first vertex hit (1), else the arc pass point (2) or centre (3) of
    // its edge; index set on a hit; 0 for none.
    int IsHitPoint(int& index, const GPoint2d& q, const GFrame2d& frame) const;
    int IsHitPoint(int& index, const GPoint2d& q, const GFrame3d& frame) const;
    // 2 * index for a vertex, 2 * index + 1 for a pass point, else kNone.
    int IsHitPoint(const GPoint2d& q, const GFrame2d& frame) const;
    // The index of any hit, else kNone.
    int IsHitPoint(const GPoint2d& q, const GFrame3d& frame) const;
    // Within h of the segment and of its extension by h at both ends.
    bool IsHitLine(const GPoint2d& q, const GPoint3d& a, const GPoint3d& b) const;
    // The first edge hit (arcs tessellated); the closing edge only for a closed frame.
    bool IsHitLine(int& index, const GPoint2d& q, const GFrame2d& frame) const;
    bool IsHitLine(int& index, const GPoint2d& q, const GFrame3d& frame) const;
    int IsHitLine(const GPoint2d& q, const GFrame2d& frame) const;
    int IsHitLine(const GPoint2d& q, const GFrame3d& frame) const;
    // Inside the closed outline, or inside the space frame's turned bounds.
    bool IsHit(const GPoint2d& q, const GFrame2d& frame) const;
    bool IsHit(const GPoint2d& q, const GFrame3d& frame) const;
    // The pick line through q along front crosses a face that faces the viewer.
    bool IsHitObject(const GPoint2d& q, const SObject& solid) const;
    // The face crossed at the smallest front distance (the earlier on ties)
    // and its crossing point; kNone with hit unchanged when none.
    int IsHitObject(const GPoint2d& q, const SObject& solid, GPoint3d& hit) const;
    // The device rectangle touches the projected box of the solid.
    bool RectIsHitObject(CRect r, const SObject& solid) const;

    // ---- drawing solids (viewdraw.cpp) ---------------------------------------------------------------------------
    // Pens and brushes passed in are borrowed; the context's objects are
    // selected back before return.
    // Outlines of the faces facing the viewer (last face first); unmarked
    // uncalculated bottom faces are hatched when bottom hatching is on and a
    // brush is given.
    void Draw(HDC dc, const SObject* solid, HPEN pen, HBRUSH brush) const;
    void Draw(CDC* dc, const SObject& solid, DWORD colour) const;
    void Draw(CDC* dc, const SObject& solid) const;
    void Draw(CDC* dc, const SObjects& solids) const;
    // The solids of one floor: dimmed ones of the mode first, then full ones.
    void Draw(CDC* dc, const SObjects& solids, DWORD floorID, int mode) const;
    // Edges in front of the view plane (edge pen) and the cut by the view
    // plane (section pen for unmarked faces, marked pen for faces touching a
    // part of a higher code). A null pen switches its lines off.
    void DrawFrame(HDC dc, const SObject* solid, HPEN sectionPen, HPEN markedPen, HPEN edgePen) const;
    void DrawFrame(CDC* dc, const SObject& solid) const;
    // Whole lists, culled by the clip box: edges first, then the section
    // lines of every solid the view plane cuts.
    void DrawFrame(CDC* dc, const SObjects& solids) const;
    void DrawFrame(CDC* dc, const SObjects& solids, int mode) const;
    // Segments as polylines, joined where a start meets the previous end
    // within 0.0001; one PolyPolyline. A null pen draws with the current one.
    void DrawLines(HDC dc, const SLines3d& lines, HPEN pen) const;
    void DrawLine(CDC* dc, const GPoint3d& a, const GPoint3d& b) const;
    void DrawLine(CDC* dc, const GPoint3d& a, const GPoint3d& b, DWORD colour) const;
    // A square or round marker of the hit size around p.
    void DrawHitPoint(CDC* dc, const GPoint3d& p, DWORD colour, bool fill, bool round) const;
    void DrawHitPoint(CDC* dc, const GPoint3d& p, bool fill, bool round) const;
    void DrawHitPoint(const GPoint3d& p, DWORD colour, bool fill, bool round) const;
    void DrawHitPoint(const GPoint3d& p, bool fill, bool round) const;
    // Floor levels, heights, names and the ground line of an elevation
    // (nothing in a plan, nor in an oblique view that is not level).
    void DrawFloorLine(CDC* dc, const SFloor& floors) const;

    // ---- section and see-through lines (viewlines.cpp) ------------------------------------------------------------
    void GetSectionLines(const SFace& face, SLines2d* out) const;
    void GetSectionLines(const SObject& solid, SLines2d* unmarked, SLines2d* marked) const;
    void GetSectionLines(const SObject& solid, SArray<CPoint>& unmarked, SArray<CPoint>& marked) const;
    void GetSectionLinesDirect(const SObject* solid, SLines3d* unmarked, SLines3d* marked) const;
    // Edges of faces facing the viewer clipped to the slab between the view
    // plane and the visible depth: in view coordinates, device points or
    // world coordinates.
    void GetSeeThroughLines(const SFace& face, SLines3d* out) const;
    void GetSeeThroughLines(const SObject& solid, SLines3d* out) const;
    void GetSeeThroughLines(const SObject* solid, SArray<CPoint>& out) const;
    void GetSeeThroughLinesDirect(const SObject* solid, SLines3d* out) const;
    // Each segment as a dot at its start and a chain of short steps.
    void TraceLines(CDC* dc, const SLines3d& lines, DWORD colour) const;

    // ---- drawing buffer (viewbuffer.cpp) ---------------------------------------------------------------------------------
    SViewBuffer* GetBuffer() const { return m_pBuffer; }
    // Replaces the buffer (owned; null deletes it).
    void SetBuffer(SViewBuffer* buffer);
    // 0 and 2 draw at once, 1 records and replays, others draw nothing.
    static int GetBufferType() { return m_nBufferType; }
    // A new type deletes every view's buffer.
    static void SetBufferType(int type);
    void InitializeBuffer();
    static void InitializeAllBuffer();
    // A buffer with figures, stamped with this front and an origin on this view plane.
    bool IsBufferValid() const;
    void DrawBufferLines(HDC dc, const SLine3d* lines, int n, DWORD colour, int penStyle) const;
    void DrawBufferPolygon(HDC dc, const GPoint3d* pts, int n, DWORD colour, int hatchStyle) const;
    void DrawBufferPolygon(HDC dc, const GPoint3d* pts, const int* index, int n, DWORD colour, int hatchStyle) const;
    void DrawBufferPolyline(HDC dc, const GPoint3d* pts, int n, DWORD colour, int penStyle) const;
    void DrawBufferPolyline(HDC dc, const GPoint3d* pts, const int* index, int n, DWORD colour, int penStyle) const;
    // The rings of a face of solid (its outline and holes, SFace::GetLoops)
    // as one figure: outlines with the pen style, or hatched with the holes
    // left open (fill). A face of one ring is drawn as DrawBufferPolyline or
    // DrawBufferPolygon draws its vertices.
    void DrawBufferFace(HDC dc, const SObject& solid, const SFace& face, DWORD colour, int style, bool fill) const;
    // Replays the recorded figures (buffer type 1).
    void DrawBuffer(HDC dc, CRect* rect) const;
    static int m_nBufferType;

    // Every live view in order of construction.
    static SArray<SView*> m_pViewList;
    // Guards m_pViewList (views may be copied on worker threads).
    static std::mutex m_viewListLock;

    // Shared drawing settings.
    static int m_nHitSize;
    static int m_nFontSize;
    static CString m_strFontName;
    static CFont m_cFont;
    static CPalette m_cPalette;
    static SPartsColor m_clrPartsColor;
    static COLORREF m_clrTextColor;
    static SVisibleParts m_sVisibleParts;

private:
    void Register();
    void SetFlag(DWORD bit, bool on) { m_dwFlags = on ? (m_dwFlags | bit) : (m_dwFlags & ~bit); }
    static void SetupPalette();
    SViewBufferGDI* RecordingBuffer() const;
    void DrawBufferFigure(HDC dc, const GPoint3d* pts, const int* index, int n, DWORD colour, int style,
                          bool fill) const;
    // Several closed rings: sizes[r] points of index (or of pts in order) each.
    void DrawBufferFigure(HDC dc, const GPoint3d* pts, const int* index, const int* sizes, int rings, DWORD colour,
                          int style, bool fill) const;
    // Clips an outline edge to the slab before the view plane; false when dropped.
    bool ClipSeeThrough(const GPoint3d& s, const GPoint3d& e, GPoint3d& a, GPoint3d& b) const;
    // Draws the visible edges of a face; true when one was drawn up to the view plane.
    bool DrawFaceEdges(HDC dc, const SFace& face) const;
    void DrawFrameList(CDC* dc, const SObjects& solids, const int* mode) const;
    static void RecreateFont();

    GPoint3d m_ptO;
    GPoint2d m_ptCenter;
    CRect m_rcClient;
    GVector3d m_vFront;
    GVector3d m_vBottom;
    GVector3d m_vRight;
    double m_dSize = 1.0;
    SRadian m_X;
    SRadian m_Y;
    SRadian m_Z;
    DWORD m_dwFlags = 0;
    int m_nViewType = 0;
    double m_dVisible = 2000.0;
    SViewWindow* m_pWnd = nullptr;
    SViewBuffer* m_pBuffer = nullptr;
    bool m_bVisibleUnderlay = true;
    int m_nUnderlayMode = 0;
    DWORD m_dwFocusUnderlayID = kNone;
};
