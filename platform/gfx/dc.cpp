// The device context: state, objects, clipping and the QPainter back end.
#include "platform/gfx/dc.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTransform>

#include "platform/gfx/dc_internal.h"
#include "platform/gfx/font.h"

namespace platform::gfx {

// ---- handles of device contexts -------------------------------------------------------------------

namespace {

struct DcTable {
    std::mutex lock;
    std::unordered_map<uintptr_t, CDC*> dcs;
    uintptr_t next = 0x40000000;
};

DcTable& Dcs() {
    static DcTable* t = new DcTable;
    return *t;
}

std::once_flag g_fontsInstalled;
std::atomic<bool> g_fixedMetrics{false};

}  // namespace

HDC RegisterDc(CDC* dc) {
    DcTable& t = Dcs();
    std::lock_guard<std::mutex> g(t.lock);
    const uintptr_t h = t.next++;
    t.dcs.emplace(h, dc);
    return reinterpret_cast<HDC>(h);
}

void UnregisterDc(HDC hdc) {
    DcTable& t = Dcs();
    std::lock_guard<std::mutex> g(t.lock);
    t.dcs.erase(reinterpret_cast<uintptr_t>(hdc));
}

CDC* LookupDc(HDC hdc) {
    DcTable& t = Dcs();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.dcs.find(reinterpret_cast<uintptr_t>(hdc));
    return it == t.dcs.end() ? nullptr : it->second;
}

// ---- application and fonts --------------------------------------------------------------------------

void EnsureGuiApplication() {
    if (!QCoreApplication::instance()) {
        // Drawing needs no windows: an application made here for it never
        // connects to a display (unless the platform was chosen explicitly).
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "kiv";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);  // lives for the process
    }
    std::call_once(g_fontsInstalled, InstallFontSubstitutions);
}

void SetFixedTextMetrics(bool on) { g_fixedMetrics.store(on); }
bool FixedTextMetrics() { return g_fixedMetrics.load(); }

QFont MakeFont(const LOGFONTW& lf) {
    std::call_once(g_fontsInstalled, InstallFontSubstitutions);
    std::u16string face(lf.lfFaceName, std::char_traits<char16_t>::length(lf.lfFaceName));
    if (face.empty() || face == u"System") face = u"MS Shell Dlg";
    QFont f(QString::fromStdU16String(face));
    f.setStyleHint(QFont::AnyStyle, lf.lfQuality == 3 ? QFont::NoAntialias : QFont::PreferDefault);
    const int em = lf.lfHeight < 0 ? -lf.lfHeight : (lf.lfHeight == 0 ? 16 : lf.lfHeight);
    f.setPixelSize(std::max(em, 1));
    if (lf.lfHeight > 0) {
        // A positive height is the cell height: scale the em size down to it.
        const QFontMetricsF fm(f);
        const double cell = fm.ascent() + fm.descent();
        if (cell > 0) f.setPixelSize(std::max(1, static_cast<int>(std::lround(em * em / cell))));
    }
    if (lf.lfWeight > 0) f.setWeight(static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight, 1, 1000)));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    if (lf.lfWidth > 0) {
        const QFontMetricsF fm(f);
        const double avg = fm.averageCharWidth();
        if (avg > 0) f.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * lf.lfWidth / avg)), 1, 4000));
    }
    return f;
}

// ---- recording ---------------------------------------------------------------------------------------

std::string DcCall::ToString() const {
    std::string s = name;
    char buf[96];
    for (const POINT& p : points) {
        std::snprintf(buf, sizeof buf, " (%d,%d)", p.x, p.y);
        s += buf;
    }
    if (!counts.empty()) {
        s += " counts=";
        for (size_t i = 0; i < counts.size(); ++i) s += (i ? "," : "") + std::to_string(counts[i]);
    }
    if (rect.left || rect.top || rect.right || rect.bottom) {
        std::snprintf(buf, sizeof buf, " rect=(%d,%d,%d,%d)", rect.left, rect.top, rect.right, rect.bottom);
        s += buf;
    }
    if (!text.empty()) s += " text=" + QString::fromStdU16String(text).toStdString();
    if (flags) {
        std::snprintf(buf, sizeof buf, " flags=%x", flags);
        s += buf;
    }
    std::snprintf(buf, sizeof buf, " pen=%u/%d/%08x", pen.lopnStyle, pen.lopnWidth.x, pen.lopnColor);
    s += buf;
    if (brush.lbStyle != BS_NULL) {
        std::snprintf(buf, sizeof buf, " brush=%u/%u/%08x", brush.lbStyle, static_cast<unsigned>(brush.lbHatch),
                      brush.lbColor);
        s += buf;
    }
    return s;
}

}  // namespace platform::gfx

using namespace platform::gfx;

// ---- CDC ----------------------------------------------------------------------------------------------

CDC::CDC() : d_(std::make_unique<Impl>(this)) {}

CDC::~CDC() { DeleteDC(); }

CDC* CDC::FromHandle(HDC dc) { return dc ? LookupDc(dc) : nullptr; }

void CDC::InitSurface(int width, int height, int bitsPerPixel, int dpi) {
    DeleteDC();
    d_->Reset();
    d_->kind = Impl::Kind::Info;
    d_->width = width;
    d_->height = height;
    d_->bits = bitsPerPixel;
    d_->dpi = dpi;
    m_hDC = m_hAttribDC = RegisterDc(this);
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
    const int bits = dc && dc->m_hDC ? dc->d_->bits : DisplayBitsPerPixel();
    const int dpi = dc && dc->m_hDC ? dc->d_->dpi : 96;
    InitSurface(1, 1, bits, dpi);
    d_->kind = Impl::Kind::Memory;
    d_->defaultBitmap = ::CreateCompatibleBitmap(nullptr, 1, 1);
    d_->SelectBitmap(reinterpret_cast<HGDIOBJ>(d_->defaultBitmap));
    return TRUE;
}

BOOL CDC::CreateIC(const char16_t* driver, const char16_t*, const char16_t*, const void*) {
    if (!driver || std::u16string_view(driver) != u"DISPLAY") return FALSE;
    int w = 1920, h = 1080;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* screen = app->primaryScreen()) {
            w = screen->size().width();
            h = screen->size().height();
        }
    }
    InitSurface(w, h, DisplayBitsPerPixel(), 96);
    return TRUE;
}

BOOL CDC::CreateDC(const char16_t* driver, const char16_t* device, const char16_t* port, const void* mode) {
    return CreateIC(driver, device, port, mode);
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    d_->FinishPainting();
    d_->ReleaseBitmap();
    d_->saved.clear();
    d_->s = DcState();
    if (d_->defaultBitmap) {
        ::DeleteObject(reinterpret_cast<HGDIOBJ>(d_->defaultBitmap));
        d_->defaultBitmap = nullptr;
    }
    d_->external = nullptr;
    d_->kind = Impl::Kind::None;
    UnregisterDc(m_hDC);
    m_hDC = m_hAttribDC = nullptr;
    return TRUE;
}

BOOL CDC::AttachPainter(QPainter* painter, int width, int height, bool printing, int dpi) {
    if (!painter) return FALSE;
    InitSurface(width, height, 32, dpi);
    d_->kind = Impl::Kind::Painter;
    d_->external = painter;
    m_bPrinting = printing;
    return TRUE;
}

void CDC::DetachPainter() { DeleteDC(); }

int CDC::GetDeviceCaps(int index) const {
    const Impl& d = *d_;
    switch (index) {
    case HORZRES:
    case PHYSICALWIDTH: return d.width;
    case VERTRES:
    case PHYSICALHEIGHT: return d.height;
    case HORZSIZE: return static_cast<int>(std::lround(d.width * 25.4 / d.dpi));
    case VERTSIZE: return static_cast<int>(std::lround(d.height * 25.4 / d.dpi));
    case LOGPIXELSX:
    case LOGPIXELSY: return d.dpi;
    case BITSPIXEL: return d.bits;
    case PLANES: return 1;
    case NUMCOLORS: return d.bits == 8 ? 20 : -1;
    case RASTERCAPS: return d.bits == 8 ? RC_PALETTE : 0;
    case SIZEPALETTE: return d.bits == 8 ? 256 : 0;
    case NUMRESERVED: return d.bits == 8 ? 20 : 0;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY: return 0;
    default: return 0;
    }
}

// ---- objects ---------------------------------------------------------------------------------------------

HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
    if (!m_hDC) return nullptr;
    auto o = LookupObject(object);
    if (!o) return nullptr;
    DcState& s = d_->s;
    auto swap = [&](HGDIOBJ& slot, std::shared_ptr<GdiObject>& obj) {
        HGDIOBJ old = slot;
        slot = object;
        obj = o;
        return old;
    };
    switch (o->type) {
    case OBJ_PEN: return swap(s.pen, s.penObj);
    case OBJ_BRUSH: return swap(s.brush, s.brushObj);
    case OBJ_FONT: {
        HGDIOBJ old = swap(s.font, s.fontObj);
        s.qfont.reset();
        return old;
    }
    case OBJ_BITMAP: return d_->kind == Impl::Kind::Memory ? d_->SelectBitmap(object) : nullptr;
    case OBJ_REGION: return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(reinterpret_cast<HRGN>(object))));
    default: return nullptr;
    }
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
    return CGdiObject::FromHandle(SelectObject(object ? object->m_hObject : nullptr));
}
CPen* CDC::SelectObject(CPen* pen) { return static_cast<CPen*>(SelectObject(static_cast<CGdiObject*>(pen))); }
CBrush* CDC::SelectObject(CBrush* brush) { return static_cast<CBrush*>(SelectObject(static_cast<CGdiObject*>(brush))); }
CFont* CDC::SelectObject(CFont* font) { return static_cast<CFont*>(SelectObject(static_cast<CGdiObject*>(font))); }
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return static_cast<CBitmap*>(SelectObject(static_cast<CGdiObject*>(bitmap)));
}
int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }
CGdiObject* CDC::SelectStockObject(int index) { return CGdiObject::FromHandle(SelectObject(GetStockObject(index))); }

HGDIOBJ CDC::GetCurrentObject(UINT type) const {
    const DcState& s = d_->s;
    switch (type) {
    case OBJ_PEN: return s.pen;
    case OBJ_BRUSH: return s.brush;
    case OBJ_FONT: return s.font;
    case OBJ_PAL: return s.palette;
    case OBJ_BITMAP: return s.bitmap;
    default: return nullptr;
    }
}
CPen* CDC::GetCurrentPen() const { return static_cast<CPen*>(CGdiObject::FromHandle(d_->s.pen)); }
CBrush* CDC::GetCurrentBrush() const { return static_cast<CBrush*>(CGdiObject::FromHandle(d_->s.brush)); }
CFont* CDC::GetCurrentFont() const { return static_cast<CFont*>(CGdiObject::FromHandle(d_->s.font)); }
CBitmap* CDC::GetCurrentBitmap() const {
    return d_->kind == Impl::Kind::Memory ? static_cast<CBitmap*>(CGdiObject::FromHandle(d_->s.bitmap)) : nullptr;
}

HPALETTE CDC::SelectPalette(HPALETTE palette, BOOL) {
    auto o = LookupObject(reinterpret_cast<HGDIOBJ>(palette));
    if (!m_hDC || !o || o->type != OBJ_PAL) return nullptr;
    HPALETTE old = reinterpret_cast<HPALETTE>(d_->s.palette);
    d_->s.palette = reinterpret_cast<HGDIOBJ>(palette);
    d_->s.paletteObj = o;
    return old;
}
CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground) {
    return CPalette::FromHandle(SelectPalette(palette ? static_cast<HPALETTE>(*palette) : nullptr, forceBackground));
}
UINT CDC::RealizePalette() {
    // True-colour devices need no realising; palette devices map colours to
    // the selected palette when drawing.
    return d_->bits == 8 && d_->s.paletteObj ? static_cast<UINT>(d_->s.paletteObj->palette.size()) : 0;
}
COLORREF CDC::SetDCPenColor(COLORREF color) { return std::exchange(d_->s.dcPenColor, color); }
COLORREF CDC::SetDCBrushColor(COLORREF color) { return std::exchange(d_->s.dcBrushColor, color); }

// ---- state -------------------------------------------------------------------------------------------------

int CDC::SaveDC() {
    if (!m_hDC) return 0;
    d_->saved.push_back(d_->s);
    return static_cast<int>(d_->saved.size());
}

BOOL CDC::RestoreDC(int saved) {
    const int n = static_cast<int>(d_->saved.size());
    const int index = saved < 0 ? n + saved : saved - 1;
    if (!m_hDC || saved == 0 || index < 0 || index >= n) return FALSE;
    DcState s = d_->saved[static_cast<size_t>(index)];
    d_->saved.resize(static_cast<size_t>(index));
    if (d_->kind == Impl::Kind::Memory && s.bitmap != d_->s.bitmap) d_->SelectBitmap(s.bitmap);
    s.bitmapObj = d_->s.bitmapObj;
    s.bitmap = d_->s.bitmap;
    d_->s = std::move(s);
    return TRUE;
}

int CDC::SetBkMode(int mode) {
    if (mode != OPAQUE && mode != TRANSPARENT) return 0;
    return std::exchange(d_->s.bkMode, mode);
}
int CDC::GetBkMode() const { return d_->s.bkMode; }
COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(d_->s.bkColor, color); }
COLORREF CDC::GetBkColor() const { return d_->s.bkColor; }
COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(d_->s.textColor, color); }
COLORREF CDC::GetTextColor() const { return d_->s.textColor; }
UINT CDC::SetTextAlign(UINT align) { return std::exchange(d_->s.textAlign, align); }
UINT CDC::GetTextAlign() const { return d_->s.textAlign; }
int CDC::SetPolyFillMode(int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return std::exchange(d_->s.fillMode, mode);
}
int CDC::GetPolyFillMode() const { return d_->s.fillMode; }
int CDC::SetROP2(int mode) {
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return std::exchange(d_->s.rop2, mode);
}
int CDC::GetROP2() const { return d_->s.rop2; }
int CDC::SetArcDirection(int direction) {
    if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE) return 0;
    return std::exchange(d_->s.arcDirection, direction);
}
int CDC::GetArcDirection() const { return d_->s.arcDirection; }
int CDC::SetMapMode(int mode) { return mode == MM_TEXT ? MM_TEXT : 0; }
int CDC::SetGraphicsMode(int mode) {
    if (mode != GM_COMPATIBLE && mode != GM_ADVANCED) return 0;
    if (mode == GM_COMPATIBLE) d_->s.world = QTransform();
    return std::exchange(d_->s.graphicsMode, mode);
}
int CDC::GetGraphicsMode() const { return d_->s.graphicsMode; }

BOOL CDC::SetWorldTransform(const XFORM* x) {
    if (!x || d_->s.graphicsMode != GM_ADVANCED) return FALSE;
    const QTransform t(x->eM11, x->eM12, x->eM21, x->eM22, x->eDx, x->eDy);
    if (!t.isInvertible()) return FALSE;
    d_->s.world = t;
    return TRUE;
}

BOOL CDC::GetWorldTransform(XFORM* x) const {
    if (!x) return FALSE;
    const QTransform& t = d_->s.world;
    *x = XFORM{float(t.m11()), float(t.m12()), float(t.m21()), float(t.m22()), float(t.dx()), float(t.dy())};
    return TRUE;
}

BOOL CDC::ModifyWorldTransform(const XFORM* x, DWORD mode) {
    if (d_->s.graphicsMode != GM_ADVANCED) return FALSE;
    if (mode == 1) {
        d_->s.world = QTransform();
        return TRUE;
    }
    if (!x) return FALSE;
    const QTransform t(x->eM11, x->eM12, x->eM21, x->eM22, x->eDx, x->eDy);
    if (mode == 2)
        d_->s.world = t * d_->s.world;
    else if (mode == 3)
        d_->s.world = d_->s.world * t;
    else
        return FALSE;
    return TRUE;
}

CPoint CDC::SetViewportOrg(int x, int y) {
    const CPoint old = d_->s.viewportOrg;
    d_->s.viewportOrg = CPoint(x, y);
    return old;
}
CPoint CDC::GetViewportOrg() const { return d_->s.viewportOrg; }
CPoint CDC::SetWindowOrg(int x, int y) {
    const CPoint old = d_->s.windowOrg;
    d_->s.windowOrg = CPoint(x, y);
    return old;
}
CPoint CDC::GetWindowOrg() const { return d_->s.windowOrg; }

void CDC::LPtoDP(POINT* points, int count) const {
    const QTransform t = d_->Transform();
    for (int i = 0; i < count; ++i) points[i] = d_->Device(t, points[i].x, points[i].y);
}

void CDC::DPtoLP(POINT* points, int count) const {
    const QTransform t = d_->Transform().inverted();
    for (int i = 0; i < count; ++i) {
        const QPointF p = t.map(QPointF(points[i].x, points[i].y));
        points[i] = POINT{static_cast<LONG>(std::lround(p.x())), static_cast<LONG>(std::lround(p.y()))};
    }
}

// ---- clipping -------------------------------------------------------------------------------------------------

int CDC::GetClipBox(RECT* rect) const {
    if (!rect) return ERROR;
    const QRegion visible = d_->VisibleRegion();
    if (visible.isEmpty()) {
        *rect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    const QRect b = visible.boundingRect();
    // Back to logical units (the bounding box of the mapped corners).
    const QRectF l = d_->Transform().inverted().mapRect(QRectF(b.left(), b.top(), b.width(), b.height()));
    *rect = RECT{static_cast<LONG>(std::floor(l.left() + 1e-9)), static_cast<LONG>(std::floor(l.top() + 1e-9)),
                 static_cast<LONG>(std::ceil(l.right() - 1e-9)), static_cast<LONG>(std::ceil(l.bottom() - 1e-9))};
    return visible.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
    QPainterPath p;
    p.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
    const QRegion r(d_->Transform().map(p).toFillPolygon().toPolygon());
    d_->s.clip = d_->s.hasClip ? d_->s.clip.intersected(r) : d_->SurfaceRegion().intersected(r);
    d_->s.hasClip = true;
    return d_->s.clip.isEmpty() ? NULLREGION : (d_->s.clip.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
    QPainterPath p;
    p.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
    const QRegion r(d_->Transform().map(p).toFillPolygon().toPolygon());
    d_->s.clip = (d_->s.hasClip ? d_->s.clip : d_->SurfaceRegion()).subtracted(r);
    d_->s.hasClip = true;
    return d_->s.clip.isEmpty() ? NULLREGION : (d_->s.clip.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

int CDC::SelectClipRgn(HRGN region, int mode) {
    if (!region) {
        if (mode != RGN_COPY) return ERROR;
        d_->s.hasClip = false;
        d_->s.clip = QRegion();
        return SIMPLEREGION;
    }
    auto o = LookupObject(reinterpret_cast<HGDIOBJ>(region));
    if (!o || o->type != OBJ_REGION) return ERROR;
    const QRegion current = d_->s.hasClip ? d_->s.clip : d_->SurfaceRegion();
    switch (mode) {
    case RGN_COPY: d_->s.clip = o->region; break;
    case RGN_AND: d_->s.clip = current.intersected(o->region); break;
    case RGN_OR: d_->s.clip = current.united(o->region); break;
    case RGN_XOR: d_->s.clip = current.xored(o->region); break;
    case RGN_DIFF: d_->s.clip = current.subtracted(o->region); break;
    default: return ERROR;
    }
    d_->s.hasClip = true;
    return d_->s.clip.isEmpty() ? NULLREGION : (d_->s.clip.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

int CDC::SelectClipRgn(CRgn* region, int mode) {
    return SelectClipRgn(region ? static_cast<HRGN>(*region) : nullptr, mode);
}

BOOL CDC::PtVisible(int x, int y) const {
    return d_->VisibleRegion().contains(d_->Transform().map(QPoint(x, y)));
}

// ---- back-end access ----------------------------------------------------------------------------------------------

void CDC::SetSurfaceBits(int bitsPerPixel) { d_->bits = bitsPerPixel; }

void CDC::Flush() { d_->FinishPainting(); }

QImage CDC::GetImage() const {
    if (d_->kind != Impl::Kind::Memory || !d_->s.bitmapObj) return QImage();
    d_->FinishPainting();
    return d_->s.bitmapObj->image.copy();
}

void CDC::StartRecording() { d_->recording = true; }
void CDC::StopRecording() { d_->recording = false; }

CImageDC::CImageDC(int width, int height, COLORREF fill, int bitsPerPixel) {
    CreateCompatibleDC(nullptr);
    SetSurfaceBits(bitsPerPixel);
    bitmap_.CreateCompatibleBitmap(this, width, height);
    old_ = SelectObject(&bitmap_);
    FillSolidRect(0, 0, width, height, fill);
    SetBkColor(RGB(255, 255, 255));
}

CImageDC::~CImageDC() {
    if (old_ && m_hDC) SelectObject(old_);
}

CRecordingDC::CRecordingDC(int width, int height, int bitsPerPixel) {
    InitSurface(width, height, bitsPerPixel, 96);
    StartRecording();
}
