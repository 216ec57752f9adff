// Drawing objects: the handle table, the stock objects and the object classes.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <unordered_map>

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPolygon>

#include "platform/gfx/dc.h"
#include "platform/gfx/gdiobj_internal.h"

namespace platform::gfx {

namespace {

constexpr uintptr_t kStockBase = 0x100;      // stock object i has handle kStockBase + i
constexpr uintptr_t kFirstHandle = 0x10000;  // created objects

struct ObjectTable {
    std::mutex lock;
    std::unordered_map<uintptr_t, std::shared_ptr<GdiObject>> objects;
    uintptr_t next = kFirstHandle;
    size_t live = 0;
};

ObjectTable& Table() {
    static ObjectTable* table = new ObjectTable;  // lives until exit, also for late destructors
    return *table;
}

std::atomic<int> g_displayBits{32};

void SetFace(LOGFONTW& font, std::u16string_view face) {
    const size_t n = std::min<size_t>(face.size(), LF_FACESIZE - 1);
    std::memcpy(font.lfFaceName, face.data(), n * sizeof(char16_t));
    font.lfFaceName[n] = 0;
}

std::shared_ptr<GdiObject> MakeStock(int index) {
    auto o = std::make_shared<GdiObject>();
    o->stock = true;
    auto brush = [&](UINT style, COLORREF color) {
        o->type = OBJ_BRUSH;
        o->brush = {style, color, 0};
    };
    auto pen = [&](UINT style, COLORREF color) {
        o->type = OBJ_PEN;
        o->pen = {style, {1, 0}, color};
    };
    auto font = [&](LONG height, LONG weight, std::u16string_view face) {
        o->type = OBJ_FONT;
        o->font.lfHeight = height;
        o->font.lfWeight = weight;
        o->font.lfCharSet = SHIFTJIS_CHARSET;
        SetFace(o->font, face);
    };
    switch (index) {
    case WHITE_BRUSH: brush(BS_SOLID, RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: brush(BS_SOLID, RGB(192, 192, 192)); break;
    case GRAY_BRUSH: brush(BS_SOLID, RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: brush(BS_SOLID, RGB(64, 64, 64)); break;
    case BLACK_BRUSH: brush(BS_SOLID, RGB(0, 0, 0)); break;
    case NULL_BRUSH: brush(BS_NULL, 0); break;
    case DC_BRUSH: brush(BS_SOLID, RGB(255, 255, 255)); break;
    case WHITE_PEN: pen(PS_SOLID, RGB(255, 255, 255)); break;
    case BLACK_PEN: pen(PS_SOLID, 0); break;
    case NULL_PEN: pen(PS_NULL, 0); break;
    case DC_PEN: pen(PS_SOLID, 0); break;
    case SYSTEM_FONT: font(16, FW_BOLD, u"System"); break;
    case DEVICE_DEFAULT_FONT: font(16, FW_NORMAL, u"System"); break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: font(16, FW_NORMAL, u"ＭＳ ゴシック"); break;
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT: font(-12, FW_NORMAL, u"MS Shell Dlg"); break;
    case DEFAULT_PALETTE: {
        o->type = OBJ_PAL;
        // The 20 static colours of a palette display.
        static const BYTE rgb[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                        {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                        {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                        {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                        {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
        for (const auto& c : rgb) o->palette.push_back({c[0], c[1], c[2], 0});
        break;
    }
    default: return nullptr;
    }
    return o;
}

}  // namespace

HGDIOBJ RegisterObject(std::shared_ptr<GdiObject> object) {
    ObjectTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    const uintptr_t h = t.next++;
    if (!object->stock) ++t.live;
    t.objects.emplace(h, std::move(object));
    return reinterpret_cast<HGDIOBJ>(h);
}

std::shared_ptr<GdiObject> LookupObject(HGDIOBJ handle) {
    const uintptr_t h = reinterpret_cast<uintptr_t>(handle);
    ObjectTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.objects.find(h);
    if (it != t.objects.end()) return it->second;
    if (h >= kStockBase && h < kStockBase + 32) {
        auto stock = MakeStock(static_cast<int>(h - kStockBase));
        if (stock) t.objects.emplace(h, stock);
        return stock;
    }
    return nullptr;
}

size_t LiveObjectCount() {
    ObjectTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    return t.live;
}

bool RemoveObject(HGDIOBJ handle) {
    const uintptr_t h = reinterpret_cast<uintptr_t>(handle);
    ObjectTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.objects.find(h);
    if (it == t.objects.end() || it->second->stock) return false;
    t.objects.erase(it);
    --t.live;
    return true;
}

int DisplayBitsPerPixel() { return g_displayBits.load(); }
void SetDisplayBitsPerPixel(int bits) { g_displayBits.store(bits == 8 ? 8 : 32); }

COLORREF ResolveColor(COLORREF color, HPALETTE palette) {
    if ((color >> 24) == 0x01) {
        auto p = LookupObject(reinterpret_cast<HGDIOBJ>(palette));
        const size_t i = color & 0xffff;
        if (!p || p->type != OBJ_PAL || i >= p->palette.size()) return 0;
        const PALETTEENTRY& e = p->palette[i];
        return RGB(e.peRed, e.peGreen, e.peBlue);
    }
    return color & 0xffffff;
}

UINT NearestIndex(const std::vector<PALETTEENTRY>& entries, COLORREF color) {
    UINT best = CLR_INVALID;
    long bestDistance = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const long dr = long(entries[i].peRed) - GetRValue(color);
        const long dg = long(entries[i].peGreen) - GetGValue(color);
        const long db = long(entries[i].peBlue) - GetBValue(color);
        const long d = dr * dr + dg * dg + db * db;
        if (best == CLR_INVALID || d < bestDistance) {
            best = static_cast<UINT>(i);
            bestDistance = d;
        }
    }
    return best;
}

QImage BitmapImage(HBITMAP bitmap) {
    auto o = LookupObject(reinterpret_cast<HGDIOBJ>(bitmap));
    if (!o || o->type != OBJ_BITMAP) return QImage();
    std::lock_guard<std::mutex> g(o->painterLock);
    if (o->painter) o->painter->FinishPainting();
    return o->image.copy();
}

}  // namespace platform::gfx

using namespace platform::gfx;

namespace {

template <typename T>
HGDIOBJ NewObject(DWORD type, T fill) {
    auto o = std::make_shared<GdiObject>();
    o->type = type;
    fill(*o);
    return RegisterObject(std::move(o));
}

std::shared_ptr<GdiObject> Typed(HGDIOBJ h, DWORD type) {
    auto o = LookupObject(h);
    return o && o->type == type ? o : nullptr;
}

}  // namespace

COLORREF GetSysColor(int index) {
    struct Entry {
        int index;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        COLORREF fallback;
    };
    static const Entry entries[] = {
        {COLOR_SCROLLBAR, QPalette::Active, QPalette::Window, RGB(200, 200, 200)},
        {COLOR_BACKGROUND, QPalette::Active, QPalette::Dark, RGB(0, 0, 0)},
        {COLOR_WINDOW, QPalette::Active, QPalette::Base, RGB(255, 255, 255)},
        {COLOR_WINDOWFRAME, QPalette::Active, QPalette::Shadow, RGB(100, 100, 100)},
        {COLOR_WINDOWTEXT, QPalette::Active, QPalette::Text, RGB(0, 0, 0)},
        {COLOR_HIGHLIGHT, QPalette::Active, QPalette::Highlight, RGB(0, 120, 215)},
        {COLOR_HIGHLIGHTTEXT, QPalette::Active, QPalette::HighlightedText, RGB(255, 255, 255)},
        {COLOR_BTNFACE, QPalette::Active, QPalette::Button, RGB(240, 240, 240)},
        {COLOR_BTNSHADOW, QPalette::Active, QPalette::Mid, RGB(160, 160, 160)},
        {COLOR_GRAYTEXT, QPalette::Disabled, QPalette::Text, RGB(109, 109, 109)},
        {COLOR_BTNTEXT, QPalette::Active, QPalette::ButtonText, RGB(0, 0, 0)},
        {COLOR_BTNHIGHLIGHT, QPalette::Active, QPalette::Light, RGB(255, 255, 255)},
        {COLOR_3DDKSHADOW, QPalette::Active, QPalette::Shadow, RGB(105, 105, 105)},
        {COLOR_3DLIGHT, QPalette::Active, QPalette::Midlight, RGB(227, 227, 227)},
        {COLOR_INFOTEXT, QPalette::Active, QPalette::ToolTipText, RGB(0, 0, 0)},
        {COLOR_INFOBK, QPalette::Active, QPalette::ToolTipBase, RGB(255, 255, 225)},
    };
    for (const Entry& e : entries) {
        if (e.index != index) continue;
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return e.fallback;
        const QColor c = QGuiApplication::palette().color(e.group, e.role);
        return RGB(c.red(), c.green(), c.blue());
    }
    return 0;
}

HBRUSH GetSysColorBrush(int index) {
    // One stock brush per index, made on first use and never deleted.
    static std::mutex lock;
    static std::unordered_map<int, HGDIOBJ> brushes;
    std::lock_guard<std::mutex> g(lock);
    HGDIOBJ& slot = brushes[index];
    if (!slot) {
        auto o = std::make_shared<GdiObject>();
        o->type = OBJ_BRUSH;
        o->stock = true;
        o->brush = LOGBRUSH{BS_SOLID, GetSysColor(index), 0};
        slot = RegisterObject(std::move(o));
    }
    return reinterpret_cast<HBRUSH>(slot);
}

HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index > DC_PEN || index == 9) return nullptr;
    return reinterpret_cast<HGDIOBJ>(0x100 + static_cast<uintptr_t>(index));
}

HPEN CreatePen(int style, int width, COLORREF color) {
    const LOGPEN pen{static_cast<UINT>(style), {width, 0}, color};
    return CreatePenIndirect(&pen);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen || (pen->lopnStyle & PS_STYLE_MASK) > PS_INSIDEFRAME) return nullptr;
    return reinterpret_cast<HPEN>(NewObject(OBJ_PEN, [&](GdiObject& o) { o.pen = *pen; }));
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD, const DWORD*) {
    if (!brush) return nullptr;
    if ((style & PS_TYPE_MASK) == PS_COSMETIC && width != 1) return nullptr;
    const LOGPEN pen{style, {static_cast<LONG>(width), 0}, brush->lbStyle == BS_NULL ? 0 : brush->lbColor};
    if (brush->lbStyle == BS_NULL) return CreatePen(PS_NULL, 0, 0);
    return CreatePenIndirect(&pen);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    const LOGBRUSH b{BS_SOLID, color, 0};
    return CreateBrushIndirect(&b);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    const LOGBRUSH b{BS_HATCHED, color, static_cast<ULONG_PTR>(hatch)};
    return CreateBrushIndirect(&b);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush || brush->lbStyle > BS_HATCHED) return nullptr;
    if (brush->lbStyle == BS_HATCHED && brush->lbHatch > HS_DIAGCROSS) return nullptr;
    return reinterpret_cast<HBRUSH>(NewObject(OBJ_BRUSH, [&](GdiObject& o) { o.brush = *brush; }));
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (!font) return nullptr;
    return reinterpret_cast<HFONT>(NewObject(OBJ_FONT, [&](GdiObject& o) {
        o.font = *font;
        o.font.lfFaceName[LF_FACESIZE - 1] = 0;
    }));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, const char16_t* face) {
    LOGFONTW f{};
    f.lfHeight = height;
    f.lfWidth = width;
    f.lfEscapement = escapement;
    f.lfOrientation = orientation;
    f.lfWeight = weight;
    f.lfItalic = static_cast<BYTE>(italic);
    f.lfUnderline = static_cast<BYTE>(underline);
    f.lfStrikeOut = static_cast<BYTE>(strikeOut);
    f.lfCharSet = static_cast<BYTE>(charSet);
    f.lfOutPrecision = static_cast<BYTE>(outPrecision);
    f.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    f.lfQuality = static_cast<BYTE>(quality);
    f.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (face) SetFace(f, face);
    return CreateFontIndirectW(&f);
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palNumEntries == 0) return nullptr;
    return reinterpret_cast<HPALETTE>(NewObject(OBJ_PAL, [&](GdiObject& o) {
        o.palette.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    }));
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    auto o = Typed(reinterpret_cast<HGDIOBJ>(palette), OBJ_PAL);
    if (!o) return 0;
    if (!entries) return static_cast<UINT>(o->palette.size());
    UINT n = 0;
    for (UINT i = start; i < o->palette.size() && n < count; ++i) entries[n++] = o->palette[i];
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
    auto o = Typed(reinterpret_cast<HGDIOBJ>(palette), OBJ_PAL);
    return o ? NearestIndex(o->palette, color & 0xffffff) : CLR_INVALID;
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    if (width < 0 || height < 0 || int64_t(width) * height > (int64_t(1) << 28)) return nullptr;
    return reinterpret_cast<HBITMAP>(NewObject(OBJ_BITMAP, [&](GdiObject& o) {
        o.image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
        o.image.fill(Qt::black);
    }));
}

HBITMAP CreateBitmapFromImage(const QImage& image) {
    if (image.isNull()) return nullptr;
    return reinterpret_cast<HBITMAP>(
        NewObject(OBJ_BITMAP, [&](GdiObject& o) { o.image = image.convertToFormat(QImage::Format_RGB32); }));
}

namespace {
HRGN NewRegion(const QRegion& r) {
    return reinterpret_cast<HRGN>(NewObject(OBJ_REGION, [&](GdiObject& o) { o.region = r; }));
}
QRegion EllipseRegion(int l, int t, int r, int b) {
    return QRegion(QRect(QPoint(std::min(l, r), std::min(t, b)), QPoint(std::max(l, r) - 1, std::max(t, b) - 1)),
                   QRegion::Ellipse);
}
}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    const QRect r(QPoint(std::min(left, right), std::min(top, bottom)),
                  QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
    return NewRegion(left == right || top == bottom ? QRegion() : QRegion(r));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    if (!points || count < 2) return nullptr;
    QPolygon poly;
    for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
    return NewRegion(QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) { return NewRegion(EllipseRegion(left, top, right, bottom)); }

namespace {
int RegionKind(const QRegion& r) {
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
}  // namespace

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
    auto d = Typed(reinterpret_cast<HGDIOBJ>(dest), OBJ_REGION);
    auto ra = Typed(reinterpret_cast<HGDIOBJ>(a), OBJ_REGION);
    auto rb = mode == RGN_COPY ? ra : Typed(reinterpret_cast<HGDIOBJ>(b), OBJ_REGION);
    if (!d || !ra || !rb) return ERROR;
    switch (mode) {
    case RGN_AND: d->region = ra->region.intersected(rb->region); break;
    case RGN_OR: d->region = ra->region.united(rb->region); break;
    case RGN_XOR: d->region = ra->region.xored(rb->region); break;
    case RGN_DIFF: d->region = ra->region.subtracted(rb->region); break;
    case RGN_COPY: d->region = ra->region; break;
    default: return ERROR;
    }
    return RegionKind(d->region);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    auto o = Typed(reinterpret_cast<HGDIOBJ>(region), OBJ_REGION);
    return o && o->region.contains(QPoint(x, y));
}

int GetRgnBox(HRGN region, RECT* box) {
    auto o = Typed(reinterpret_cast<HGDIOBJ>(region), OBJ_REGION);
    if (!o || !box) return ERROR;
    const QRect r = o->region.boundingRect();
    *box = r.isEmpty() ? RECT{0, 0, 0, 0} : RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    return RegionKind(o->region);
}

BOOL DeleteObject(HGDIOBJ object) { return RemoveObject(object); }

DWORD GetObjectType(HGDIOBJ object) {
    if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(object))) return dc->GetCurrentBitmap() ? OBJ_MEMDC : OBJ_DC;
    auto o = LookupObject(object);
    return o ? o->type : 0;
}

int GetObjectW(HGDIOBJ object, int size, void* out) {
    auto o = LookupObject(object);
    if (!o) return 0;
    auto copy = [&](const void* p, int n) {
        if (!out) return n;
        if (size < n) return 0;
        std::memcpy(out, p, static_cast<size_t>(n));
        return n;
    };
    switch (o->type) {
    case OBJ_PEN: return copy(&o->pen, sizeof(LOGPEN));
    case OBJ_BRUSH: return copy(&o->brush, sizeof(LOGBRUSH));
    case OBJ_FONT: return copy(&o->font, sizeof(LOGFONTW));
    case OBJ_PAL: {
        const WORD n = static_cast<WORD>(o->palette.size());
        return copy(&n, sizeof n);
    }
    case OBJ_BITMAP: {
        const LONG wh[2] = {o->image.width(), o->image.height()};
        return copy(wh, sizeof wh);
    }
    default: return 0;
    }
}

// ---- the object classes ------------------------------------------------------------------------------

namespace {
// The thread's temporary wrappers, freed when the thread ends.
struct TempMap {
    std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>>* map = nullptr;
    ~TempMap() { delete map; }
};
thread_local TempMap t_temp;
}

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object) {
    if (!object) return FALSE;
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int index) { return Attach(GetStockObject(index)); }

int CGdiObject::GetObject(int size, void* out) const { return ::GetObjectW(m_hObject, size, out); }

UINT CGdiObject::GetObjectType() const { return ::GetObjectType(m_hObject); }

namespace {

// A wrapper of the handle's own class that does not own the handle.
template <class T>
class TempObject : public T {
public:
    explicit TempObject(HGDIOBJ handle) { this->m_hObject = handle; }
    ~TempObject() override { this->m_hObject = nullptr; }
};

std::unique_ptr<CGdiObject> MakeTemp(HGDIOBJ object) {
    auto o = LookupObject(object);
    switch (o ? o->type : 0) {
    case OBJ_PEN: return std::make_unique<TempObject<CPen>>(object);
    case OBJ_BRUSH: return std::make_unique<TempObject<CBrush>>(object);
    case OBJ_FONT: return std::make_unique<TempObject<CFont>>(object);
    case OBJ_PAL: return std::make_unique<TempObject<CPalette>>(object);
    case OBJ_BITMAP: return std::make_unique<TempObject<CBitmap>>(object);
    case OBJ_REGION: return std::make_unique<TempObject<CRgn>>(object);
    default: return std::make_unique<TempObject<CGdiObject>>(object);
    }
}

constexpr size_t kTempMapPrune = 4096;

}  // namespace

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) {
    if (!object) return nullptr;
    if (!t_temp.map) t_temp.map = new std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>>;
    if (t_temp.map->size() >= kTempMapPrune) {
        // Drop the wrappers of deleted objects now and then (the framework
        // empties its temporary map when idle).
        for (auto it = t_temp.map->begin(); it != t_temp.map->end();)
            it = LookupObject(it->first) ? std::next(it) : t_temp.map->erase(it);
    }
    auto& slot = (*t_temp.map)[object];
    if (!slot) slot = MakeTemp(object);
    return slot.get();
}

void CGdiObject::DeleteTempMap() {
    delete t_temp.map;
    t_temp.map = nullptr;
}

BOOL CPen::CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount, const DWORD* styles) {
    return Attach(::ExtCreatePen(style, width, brush, styleCount, styles));
}
BOOL CPen::CreatePenIndirect(const LOGPEN* pen) { return Attach(::CreatePenIndirect(pen)); }

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) { return Attach(::CreateHatchBrush(hatch, color)); }
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush) { return Attach(::CreateBrushIndirect(brush)); }

BOOL CFont::CreateFontIndirect(const LOGFONTW* font) { return Attach(::CreateFontIndirectW(font)); }
BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, const char16_t* face) {
    return Attach(::CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                                outPrecision, clipPrecision, quality, pitchAndFamily, face));
}

BOOL CFont::CreatePointFont(int pointSize, const char16_t* face, CDC* dc) {
    LOGFONTW f{};
    f.lfCharSet = DEFAULT_CHARSET;
    f.lfHeight = pointSize;
    if (face) SetFace(f, face);
    return CreatePointFontIndirect(&f, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* font, CDC* dc) {
    if (!font) return FALSE;
    LOGFONTW f = *font;
    const int dpi = dc && dc->GetSafeHdc() ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    const int h = MulDiv(dpi, f.lfHeight, 720);
    f.lfHeight = -std::abs(h);
    return CreateFontIndirect(&f);
}

BOOL CPalette::CreatePalette(const LOGPALETTE* palette) { return Attach(::CreatePalette(palette)); }
int CPalette::GetEntryCount() const {
    return static_cast<int>(::GetPaletteEntries(reinterpret_cast<HPALETTE>(m_hObject), 0, 0, nullptr));
}
UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const {
    if (!entries) return 0;
    return ::GetPaletteEntries(reinterpret_cast<HPALETTE>(m_hObject), start, count, entries);
}
UINT CPalette::GetNearestPaletteIndex(COLORREF color) const {
    return ::GetNearestPaletteIndex(reinterpret_cast<HPALETTE>(m_hObject), color);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc ? dc->GetSafeHdc() : nullptr, width, height));
}
CSize CBitmap::GetSize() const {
    LONG wh[2] = {0, 0};
    GetObject(sizeof wh, wh);
    return CSize(wh[0], wh[1]);
}
QImage CBitmap::GetImage() const { return BitmapImage(reinterpret_cast<HBITMAP>(m_hObject)); }

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    return Attach(::CreateRectRgn(left, top, right, bottom));
}
BOOL CRgn::CreateRectRgnIndirect(const RECT* rect) { return Attach(::CreateRectRgnIndirect(rect)); }
BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    return Attach(::CreatePolygonRgn(points, count, fillMode));
}
BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom) {
    return Attach(::CreateEllipticRgn(left, top, right, bottom));
}
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    return ::CombineRgn(*this, a ? static_cast<HRGN>(*a) : nullptr, b ? static_cast<HRGN>(*b) : nullptr, mode);
}
BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
int CRgn::GetRgnBox(RECT* box) const { return ::GetRgnBox(*this, box); }
