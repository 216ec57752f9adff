// The handle-based drawing functions: each finds the DC of the handle and
// calls its member; a stale or null handle fails without drawing.
#include <unordered_set>

#include "platform/gfx/dc_internal.h"

using platform::gfx::LookupDc;

namespace {

// DCs created through the handle functions belong to their handle.
std::mutex g_ownedLock;
std::unordered_set<CDC*>& Owned() {
    static auto* owned = new std::unordered_set<CDC*>;
    return *owned;
}

HDC Adopt(CDC* dc, bool ok) {
    if (!ok) {
        delete dc;
        return nullptr;
    }
    std::lock_guard<std::mutex> g(g_ownedLock);
    Owned().insert(dc);
    return dc->GetSafeHdc();
}

}  // namespace

HDC CreateCompatibleDC(HDC dc) {
    CDC* other = dc ? LookupDc(dc) : nullptr;
    if (dc && !other) return nullptr;
    CDC* c = new CDC;
    return Adopt(c, c->CreateCompatibleDC(other));
}

HDC CreateICW(const char16_t* driver, const char16_t* device, const char16_t* port, const void* mode) {
    CDC* c = new CDC;
    return Adopt(c, c->CreateIC(driver, device, port, mode));
}

HDC CreateDCW(const char16_t* driver, const char16_t* device, const char16_t* port, const void* mode) {
    return CreateICW(driver, device, port, mode);
}

BOOL DeleteDC(HDC dc) {
    CDC* c = LookupDc(dc);
    if (!c) return FALSE;
    bool owned;
    {
        std::lock_guard<std::mutex> g(g_ownedLock);
        owned = Owned().erase(c) > 0;
    }
    if (owned) {
        delete c;
        return TRUE;
    }
    return c->DeleteDC();
}

#define KIV_DC(dc, fail)       \
    CDC* c = LookupDc(dc);     \
    if (!c) return fail

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    KIV_DC(dc, nullptr);
    return c->SelectObject(object);
}
HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    KIV_DC(dc, nullptr);
    return c->GetCurrentObject(type);
}
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground) {
    KIV_DC(dc, nullptr);
    return c->SelectPalette(palette, forceBackground);
}
UINT RealizePalette(HDC dc) {
    KIV_DC(dc, GDI_ERROR);
    return c->RealizePalette();
}
int SaveDC(HDC dc) {
    KIV_DC(dc, 0);
    return c->SaveDC();
}
BOOL RestoreDC(HDC dc, int saved) {
    KIV_DC(dc, FALSE);
    return c->RestoreDC(saved);
}
int GetDeviceCaps(HDC dc, int index) {
    KIV_DC(dc, 0);
    return c->GetDeviceCaps(index);
}
int SetBkMode(HDC dc, int mode) {
    KIV_DC(dc, 0);
    return c->SetBkMode(mode);
}
int GetBkMode(HDC dc) {
    KIV_DC(dc, 0);
    return c->GetBkMode();
}
COLORREF SetBkColor(HDC dc, COLORREF color) {
    KIV_DC(dc, CLR_INVALID);
    return c->SetBkColor(color);
}
COLORREF GetBkColor(HDC dc) {
    KIV_DC(dc, CLR_INVALID);
    return c->GetBkColor();
}
COLORREF SetTextColor(HDC dc, COLORREF color) {
    KIV_DC(dc, CLR_INVALID);
    return c->SetTextColor(color);
}
COLORREF GetTextColor(HDC dc) {
    KIV_DC(dc, CLR_INVALID);
    return c->GetTextColor();
}
UINT SetTextAlign(HDC dc, UINT align) {
    KIV_DC(dc, GDI_ERROR);
    return c->SetTextAlign(align);
}
UINT GetTextAlign(HDC dc) {
    KIV_DC(dc, GDI_ERROR);
    return c->GetTextAlign();
}
int SetPolyFillMode(HDC dc, int mode) {
    KIV_DC(dc, 0);
    return c->SetPolyFillMode(mode);
}
int SetROP2(HDC dc, int mode) {
    KIV_DC(dc, 0);
    return c->SetROP2(mode);
}
COLORREF SetDCPenColor(HDC dc, COLORREF color) {
    KIV_DC(dc, CLR_INVALID);
    return c->SetDCPenColor(color);
}
COLORREF SetDCBrushColor(HDC dc, COLORREF color) {
    KIV_DC(dc, CLR_INVALID);
    return c->SetDCBrushColor(color);
}
int SetGraphicsMode(HDC dc, int mode) {
    KIV_DC(dc, 0);
    return c->SetGraphicsMode(mode);
}
BOOL SetWorldTransform(HDC dc, const XFORM* xform) {
    KIV_DC(dc, FALSE);
    return c->SetWorldTransform(xform);
}
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old) {
    KIV_DC(dc, FALSE);
    const CPoint o = c->SetViewportOrg(x, y);
    if (old) *old = o;
    return TRUE;
}
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old) {
    KIV_DC(dc, FALSE);
    const CPoint o = c->SetWindowOrg(x, y);
    if (old) *old = o;
    return TRUE;
}
BOOL LPtoDP(HDC dc, POINT* points, int count) {
    KIV_DC(dc, FALSE);
    c->LPtoDP(points, count);
    return TRUE;
}
BOOL DPtoLP(HDC dc, POINT* points, int count) {
    KIV_DC(dc, FALSE);
    c->DPtoLP(points, count);
    return TRUE;
}
int GetClipBox(HDC dc, RECT* rect) {
    KIV_DC(dc, ERROR);
    return c->GetClipBox(rect);
}
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    KIV_DC(dc, ERROR);
    return c->IntersectClipRect(left, top, right, bottom);
}
int SelectClipRgn(HDC dc, HRGN region) {
    KIV_DC(dc, ERROR);
    return c->SelectClipRgn(region);
}
BOOL MoveToEx(HDC dc, int x, int y, POINT* old) {
    KIV_DC(dc, FALSE);
    const CPoint o = c->MoveTo(x, y);
    if (old) *old = o;
    return TRUE;
}
BOOL LineTo(HDC dc, int x, int y) {
    KIV_DC(dc, FALSE);
    return c->LineTo(x, y);
}
BOOL Polyline(HDC dc, const POINT* points, int count) {
    KIV_DC(dc, FALSE);
    return c->Polyline(points, count);
}
BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines) {
    KIV_DC(dc, FALSE);
    return c->PolyPolyline(points, counts, static_cast<int>(polylines));
}
BOOL Polygon(HDC dc, const POINT* points, int count) {
    KIV_DC(dc, FALSE);
    return c->Polygon(points, count);
}
BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons) {
    KIV_DC(dc, FALSE);
    return c->PolyPolygon(points, counts, polygons);
}
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    KIV_DC(dc, FALSE);
    return c->Rectangle(left, top, right, bottom);
}
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    KIV_DC(dc, FALSE);
    return c->Ellipse(left, top, right, bottom);
}
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    KIV_DC(dc, FALSE);
    return c->Arc(left, top, right, bottom, x1, y1, x2, y2);
}
BOOL AngleArc(HDC dc, int x, int y, DWORD radius, FLOAT start, FLOAT sweep) {
    KIV_DC(dc, FALSE);
    return c->AngleArc(x, y, static_cast<int>(radius), start, sweep);
}
BOOL PolyBezierTo(HDC dc, const POINT* points, DWORD count) {
    KIV_DC(dc, FALSE);
    return c->PolyBezierTo(points, static_cast<int>(count));
}
int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    KIV_DC(dc, 0);
    c->FillRect(rect, brush);
    return 1;
}
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    KIV_DC(dc, 0);
    c->FrameRect(rect, brush);
    return 1;
}
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) {
    KIV_DC(dc, FALSE);
    return c->FillRgn(region, brush);
}
BOOL TextOutW(HDC dc, int x, int y, const char16_t* text, int length) {
    KIV_DC(dc, FALSE);
    return c->TextOut(x, y, text, length);
}
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, const char16_t* text, UINT length,
                 const INT* dx) {
    KIV_DC(dc, FALSE);
    return c->ExtTextOut(x, y, options, rect, text, length, dx);
}
int DrawTextW(HDC dc, const char16_t* text, int length, RECT* rect, UINT format) {
    KIV_DC(dc, 0);
    return c->DrawText(text, length, rect, format);
}
int DrawTextExW(HDC dc, const char16_t* text, int length, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
    KIV_DC(dc, 0);
    const int tab = params ? params->iTabLength : 8;
    const int height = c->DrawTextEx(text, length, rect, format, tab, params ? params->iLeftMargin : 0,
                                     params ? params->iRightMargin : 0);
    if (params) params->uiLengthDrawn = height ? static_cast<UINT>(length < 0 ? 0 : length) : 0;
    return height;
}
BOOL GetTextExtentPoint32W(HDC dc, const char16_t* text, int length, SIZE* size) {
    KIV_DC(dc, FALSE);
    if (!size) return FALSE;
    *size = c->GetTextExtent(text, length);
    return TRUE;
}
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
    KIV_DC(dc, FALSE);
    return c->GetTextMetrics(metrics);
}
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    KIV_DC(dest, FALSE);
    return c->BitBlt(x, y, width, height, source ? LookupDc(source) : nullptr, sx, sy, rop);
}
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh, DWORD rop) {
    KIV_DC(dest, FALSE);
    return c->StretchBlt(x, y, width, height, source ? LookupDc(source) : nullptr, sx, sy, sw, sh, rop);
}
