// Device contexts with the semantics the drawing code expects of GDI, drawn
// through QPainter.
//
// One class, CDC, carries the whole interface and the state (selected
// objects, colours, modes, origins, clip, saved states). What it draws into
// decides the back end:
// - a memory DC (CreateCompatibleDC + a selected bitmap, or CImageDC) paints
//   into a QImage;
// - an attached painter (AttachPainter) paints into a widget, printer or PDF;
// - an information context (CreateIC "DISPLAY") paints nothing and measures;
// - a recording DC (CRecordingDC) logs every primitive with its device
//   coordinates and the pen, brush, font and colours in force (it can also
//   paint into an image at the same time).
// The mapping mode is MM_TEXT: a logical unit is a device pixel, y down; the
// window and viewport origins translate, and in GM_ADVANCED a world
// transform maps logical points first.
//
// Pixel rules kept from GDI: thin pens (width 0 or 1) draw one pixel and
// leave out the last pixel of a line; dashed styles use 18/6, 3/3, 9/6/3/6
// and 9/3/3/3/3/3 pixel patterns whose gaps take the background colour in
// OPAQUE mode; wider pens draw solid with round caps and joins; Rectangle and
// Ellipse exclude the right and bottom edge; hatch brushes are 8 x 8 patterns
// aligned to the device origin; a new DC is OPAQUE on white with black text.
// Shapes are drawn without anti-aliasing.
//
// A DC belongs to one thread at a time; separate DCs may be used on separate
// threads at once (measuring on worker threads uses an information context
// of its own).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/core/types.h"
#include "platform/gfx/gdi.h"

class QPainter;
class QPainterPath;
class QColor;
class QImage;
class QFont;
class CDC;

namespace platform::gfx {

struct GdiObject;
struct DcState;

// One recorded primitive. Points and rectangles are device coordinates.
struct DcCall {
    std::string name;             // "LineTo", "Polyline", "PolyPolygon", "TextOut", ...
    std::vector<POINT> points;    // the figure's points (Arc: box corners, then the two radial points)
    std::vector<INT> counts;      // PolyPolyline / PolyPolygon part sizes
    RECT rect{};                  // DrawText / FillRect / ExtTextOut rectangle
    std::u16string text;          // text primitives
    UINT flags = 0;               // DrawText format, ExtTextOut options, BitBlt rop
    LOGPEN pen{};                 // pen in force (PS_NULL for fills without outline)
    LOGBRUSH brush{};             // brush in force (BS_NULL for lines)
    LOGFONTW font{};              // font in force
    COLORREF textColor = 0;
    COLORREF bkColor = 0;
    int bkMode = 0;
    int fillMode = 0;
    UINT textAlign = 0;
    int rop2 = 0;

    // A one-line summary for test comparisons, e.g.
    // "Polyline (0,0) (10,0) pen=1/1/000000ff" (style/width/colour in hex).
    std::string ToString() const;
};

// Starts a QGuiApplication on the offscreen platform when the process has no
// Qt application yet (headless programs and tests that measure text), and
// installs the font substitutions. Call from the main thread.
void EnsureGuiApplication();

// Fixed text measures for layout tests that must not depend on the fonts
// installed: with them on, every full-width character advances one em and
// every other character half an em; ascent one em, descent an eighth. The
// same measures apply when the process has no Qt GUI application (text is
// then measured but not drawn).
void SetFixedTextMetrics(bool on);
bool FixedTextMetrics();

// The Qt font a LOGFONT stands for, with GDI's height rules: a negative
// height is the em size in pixels, a positive one the cell height
// (ascent + descent).
QFont MakeFont(const LOGFONTW& font);

}  // namespace platform::gfx

// ---- drawing objects -------------------------------------------------------------------------

class CGdiObject {
public:
    HGDIOBJ m_hObject = nullptr;

    CGdiObject() = default;
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    BOOL CreateStockObject(int index);
    int GetObject(int size, void* out) const;
    UINT GetObjectType() const;

    // A wrapper that does not own the handle, kept for the calling thread
    // until DeleteTempMap (as the framework's temporary objects).
    static CGdiObject* FromHandle(HGDIOBJ object);
    static void DeleteTempMap();
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount = 0, const DWORD* styles = nullptr);
    BOOL CreatePenIndirect(const LOGPEN* pen);
    int GetLogPen(LOGPEN* pen) const { return GetObject(sizeof(LOGPEN), pen); }
    operator HPEN() const { return reinterpret_cast<HPEN>(m_hObject); }
    static CPen* FromHandle(HPEN pen) { return static_cast<CPen*>(CGdiObject::FromHandle(reinterpret_cast<HGDIOBJ>(pen))); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int hatch, COLORREF color);
    BOOL CreateBrushIndirect(const LOGBRUSH* brush);
    int GetLogBrush(LOGBRUSH* brush) const { return GetObject(sizeof(LOGBRUSH), brush); }
    operator HBRUSH() const { return reinterpret_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH brush) {
        return static_cast<CBrush*>(CGdiObject::FromHandle(reinterpret_cast<HGDIOBJ>(brush)));
    }
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONTW* font);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, const char16_t* face);
    // size in tenths of a point, converted with the vertical resolution of dc
    // (96 dpi without one): height = -(size * dpi / 720), rounded.
    BOOL CreatePointFont(int pointSize, const char16_t* face, CDC* dc = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONTW* font, CDC* dc = nullptr);
    int GetLogFont(LOGFONTW* font) const { return GetObject(sizeof(LOGFONTW), font); }
    operator HFONT() const { return reinterpret_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT font) {
        return static_cast<CFont*>(CGdiObject::FromHandle(reinterpret_cast<HGDIOBJ>(font)));
    }
};

class CPalette : public CGdiObject {
public:
    BOOL CreatePalette(const LOGPALETTE* palette);
    int GetEntryCount() const;
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;
    UINT GetNearestPaletteIndex(COLORREF color) const;
    operator HPALETTE() const { return reinterpret_cast<HPALETTE>(m_hObject); }
    static CPalette* FromHandle(HPALETTE palette) {
        return static_cast<CPalette*>(CGdiObject::FromHandle(reinterpret_cast<HGDIOBJ>(palette)));
    }
};

class CBitmap : public CGdiObject {
public:
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    CSize GetSize() const;
    // The pixels (a copy; painting into the bitmap is finished first).
    QImage GetImage() const;
    operator HBITMAP() const { return reinterpret_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP bitmap) {
        return static_cast<CBitmap*>(CGdiObject::FromHandle(reinterpret_cast<HGDIOBJ>(bitmap)));
    }
};

class CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(const RECT* rect);
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    int GetRgnBox(RECT* box) const;
    operator HRGN() const { return reinterpret_cast<HRGN>(m_hObject); }
    static CRgn* FromHandle(HRGN region) {
        return static_cast<CRgn*>(CGdiObject::FromHandle(reinterpret_cast<HGDIOBJ>(region)));
    }
};

// ---- the device context ----------------------------------------------------------------------------

class CDC {
public:
    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;  // always m_hDC

    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    // The DC of a handle (null for a stale one).
    static CDC* FromHandle(HDC dc);

    // ---- creation ------------------------------------------------------------------------------
    // A memory DC like dc (the display when null), with a 1 x 1 bitmap selected.
    BOOL CreateCompatibleDC(CDC* dc);
    // Information contexts: "DISPLAY" measures like the screen; other drivers fail.
    BOOL CreateIC(const char16_t* driver, const char16_t* device, const char16_t* port, const void* mode);
    BOOL CreateDC(const char16_t* driver, const char16_t* device, const char16_t* port, const void* mode);
    BOOL DeleteDC();
    // Draws through a painter owned elsewhere (a widget's paint event, a
    // printer page) of the given size in pixels and resolution.
    BOOL AttachPainter(QPainter* painter, int width, int height, bool printing = false, int dpi = 96);
    void DetachPainter();

    BOOL IsPrinting() const { return m_bPrinting; }
    bool m_bPrinting = false;
    int GetDeviceCaps(int index) const;

    // ---- objects -------------------------------------------------------------------------------
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    int SelectObject(CRgn* region);  // as SelectClipRgn
    CGdiObject* SelectObject(CGdiObject* object);
    HGDIOBJ SelectObject(HGDIOBJ object);
    CGdiObject* SelectStockObject(int index);
    HGDIOBJ GetCurrentObject(UINT type) const;
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    HPALETTE SelectPalette(HPALETTE palette, BOOL forceBackground);
    UINT RealizePalette();
    COLORREF SetDCPenColor(COLORREF color);
    COLORREF SetDCBrushColor(COLORREF color);

    // ---- state -----------------------------------------------------------------------------------
    int SaveDC();
    // saved < 0: the state that many saves back; saved > 0: the state saved
    // with that number. False when there is no such state.
    BOOL RestoreDC(int saved);
    int SetBkMode(int mode);
    int GetBkMode() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    UINT SetTextAlign(UINT align);
    UINT GetTextAlign() const;
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const;
    int SetROP2(int mode);
    int GetROP2() const;
    int SetArcDirection(int direction);
    int GetArcDirection() const;
    int SetMapMode(int mode);  // MM_TEXT only
    int GetMapMode() const { return MM_TEXT; }
    int SetGraphicsMode(int mode);
    int GetGraphicsMode() const;
    BOOL SetWorldTransform(const XFORM* xform);
    BOOL GetWorldTransform(XFORM* xform) const;
    BOOL ModifyWorldTransform(const XFORM* xform, DWORD mode);  // 1 identity, 2 left multiply, 3 right multiply
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const;
    void LPtoDP(POINT* points, int count = 1) const;
    void LPtoDP(RECT* rect) const { LPtoDP(reinterpret_cast<POINT*>(rect), 2); }
    void DPtoLP(POINT* points, int count = 1) const;
    void DPtoLP(RECT* rect) const { DPtoLP(reinterpret_cast<POINT*>(rect), 2); }

    // ---- clipping ------------------------------------------------------------------------------------
    // The smallest rectangle around the visible part of the surface, in
    // logical units; NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int GetClipBox(RECT* rect) const;
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const RECT* rect) { return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    int ExcludeClipRect(int left, int top, int right, int bottom);
    // A null region removes the clip; the region is in device units.
    int SelectClipRgn(CRgn* region, int mode = RGN_COPY);
    int SelectClipRgn(HRGN region, int mode = RGN_COPY);
    BOOL PtVisible(int x, int y) const;

    // ---- lines and shapes ------------------------------------------------------------------------------
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    CPoint GetCurrentPosition() const;
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    BOOL Polyline(const POINT* points, int count);
    BOOL PolyPolyline(const POINT* points, const DWORD* counts, int polylines);
    BOOL Polygon(const POINT* points, int count);
    BOOL PolyPolygon(const POINT* points, const INT* counts, int polygons);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(const RECT* rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL RoundRect(int left, int top, int right, int bottom, int width, int height);
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(const RECT* rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
    // The ellipse inscribed in the box, from the radial through (x1, y1) to
    // the radial through (x2, y2), counter-clockwise on the screen unless the
    // arc direction is AD_CLOCKWISE; a full ellipse when the radials coincide.
    BOOL Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    BOOL Arc(const RECT* rect, POINT start, POINT end) {
        return Arc(rect->left, rect->top, rect->right, rect->bottom, start.x, start.y, end.x, end.y);
    }
    BOOL ArcTo(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    BOOL Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    BOOL Chord(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    // A line from the current position to the arc's start, then the arc
    // (degrees, counter-clockwise; sweeps beyond one turn draw one turn).
    BOOL AngleArc(int x, int y, int radius, float startAngle, float sweepAngle);
    BOOL PolyBezier(const POINT* points, int count);
    BOOL PolyBezierTo(const POINT* points, int count);
    void SetPixel(int x, int y, COLORREF color);
    BOOL SetPixelV(int x, int y, COLORREF color) {
        SetPixel(x, y, color);
        return m_hDC != nullptr;
    }
    COLORREF GetPixel(int x, int y) const;

    // ---- fills -------------------------------------------------------------------------------------------
    void FillRect(const RECT* rect, CBrush* brush);
    void FillRect(const RECT* rect, HBRUSH brush);
    void FillSolidRect(const RECT* rect, COLORREF color);
    void FillSolidRect(int x, int y, int width, int height, COLORREF color);
    void FrameRect(const RECT* rect, CBrush* brush);
    void FrameRect(const RECT* rect, HBRUSH brush);
    void InvertRect(const RECT* rect);
    // One-pixel frame: top and left in the first colour, right and bottom in the second.
    void Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight);
    void DrawFocusRect(const RECT* rect);
    BOOL FillRgn(CRgn* region, CBrush* brush);
    BOOL FillRgn(HRGN region, HBRUSH brush);
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh, DWORD rop);
    int SetStretchBltMode(int mode);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);

    // ---- text ------------------------------------------------------------------------------------------------
    BOOL TextOut(int x, int y, const CString& text);
    BOOL TextOut(int x, int y, const char16_t* text, int length);
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const CString& text, const INT* dx = nullptr);
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const char16_t* text, UINT length,
                    const INT* dx = nullptr);
    // Returns the height of the text (the offset to its bottom with
    // DT_VCENTER or DT_BOTTOM); DT_CALCRECT only measures and widens or
    // narrows rect to the text.
    int DrawText(const CString& text, RECT* rect, UINT format);
    int DrawText(const char16_t* text, int length, RECT* rect, UINT format);
    // DrawText with a tab length in average character widths (8 when not
    // positive) and left and right margins inside rect.
    int DrawTextEx(const char16_t* text, int length, RECT* rect, UINT format, int tabLength, int leftMargin = 0,
                   int rightMargin = 0);
    // The advance width and the cell height of the text in the selected font.
    CSize GetTextExtent(const CString& text) const;
    CSize GetTextExtent(const char16_t* text, int length) const;
    CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
    BOOL GetTextMetrics(TEXTMETRICW* metrics) const;
    BOOL GetOutputTextMetrics(TEXTMETRICW* metrics) const { return GetTextMetrics(metrics); }
    int GetTextFace(CString& face) const;
    int SetTextCharacterExtra(int extra);

    // ---- back-end access (tests, the UI layer) ----------------------------------------------------------------
    // Finishes painting into the selected bitmap (the pixels are then
    // complete); the next primitive starts again.
    void Flush();
    // The pixels of the selected bitmap (a copy); empty without one.
    QImage GetImage() const;
    // Strokes a path given in logical units with a pen of a real width and
    // an alpha (the curve library's drawing); recorded under name with the
    // path's points.
    void StrokeQtPath(const QPainterPath& path, const QColor& color, double width, bool antialias, const char* name);
    // Records every primitive from now on (see DcCall).
    void StartRecording();
    void StopRecording();
    const std::vector<platform::gfx::DcCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

protected:
    // Sets up the DC as an information context of the given size and depth.
    void InitSurface(int width, int height, int bitsPerPixel, int dpi);
    // The colour depth the DC reports (8 maps colours to the selected palette).
    void SetSurfaceBits(int bitsPerPixel);

public:
    struct Impl;  // defined inside the library only

private:
    std::unique_ptr<Impl> d_;
    std::vector<platform::gfx::DcCall> calls_;
};

// A memory DC owning a bitmap of the given size, filled with colour.
class CImageDC : public CDC {
public:
    CImageDC(int width, int height, COLORREF fill = RGB(255, 255, 255), int bitsPerPixel = 24);
    ~CImageDC() override;

private:
    CBitmap bitmap_;
    CBitmap* old_ = nullptr;
};

// A DC that records every primitive and paints nothing; it measures text like
// the display and reports the given surface size (clip box, HORZRES).
class CRecordingDC : public CDC {
public:
    explicit CRecordingDC(int width = 1024, int height = 768, int bitsPerPixel = 32);
};
