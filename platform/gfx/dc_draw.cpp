// The device context's primitives: lines, shapes, fills, blits and text.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include <QFontMetrics>
#include <QGuiApplication>
#include <optional>
#include <QImage>
#include <QPainterPath>

#include "platform/gfx/dc_internal.h"

namespace platform::gfx {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sets the painter up for one primitive in logical coordinates and puts it
// back afterwards.
class PaintScope {
public:
    PaintScope(CDC::Impl& d, QPainter* p) : p_(p) {
        p_->save();
        p_->resetTransform();
        if (d.s.hasClip) p_->setClipRegion(d.s.clip, d.kind == CDC::Impl::Kind::Painter ? Qt::IntersectClip : Qt::ReplaceClip);
        p_->setTransform(d.Transform());
        p_->setRenderHint(QPainter::Antialiasing, false);
        p_->setBackgroundMode(Qt::TransparentMode);
        if (d.kind == CDC::Impl::Kind::Memory) {
            switch (d.s.rop2) {
            case R2_XORPEN: p_->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
            case R2_NOTXORPEN: p_->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); break;
            case R2_NOT: p_->setCompositionMode(QPainter::RasterOp_NotDestination); break;
            default: break;
            }
        }
    }
    ~PaintScope() { p_->restore(); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

private:
    QPainter* p_;
};

// 8 x 8 hatch patterns, set pixels true.
bool HatchBit(ULONG_PTR hatch, int x, int y) {
    const bool hor = y == 0, ver = x == 0, fdiag = x == y, bdiag = x + y == 7;
    switch (hatch) {
    case HS_HORIZONTAL: return hor;
    case HS_VERTICAL: return ver;
    case HS_FDIAGONAL: return fdiag;
    case HS_BDIAGONAL: return bdiag;
    case HS_CROSS: return hor || ver;
    case HS_DIAGCROSS: return fdiag || bdiag;
    default: return false;
    }
}

QImage HatchImage(ULONG_PTR hatch, const QColor& color) {
    QImage img(8, 8, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (HatchBit(hatch, x, y)) img.setPixelColor(x, y, color);
    return img;
}

QString QText(const char16_t* text, int length) {
    if (!text) return QString();
    if (length < 0) length = static_cast<int>(std::char_traits<char16_t>::length(text));
    return QString::fromUtf16(text, length);
}

QPainterPath PolyPath(const POINT* pts, int n, bool close) {
    QPainterPath path;
    if (n <= 0) return path;
    path.moveTo(pts[0].x, pts[0].y);
    for (int i = 1; i < n; ++i) path.lineTo(pts[i].x, pts[i].y);
    if (close) path.closeSubpath();
    return path;
}

QRectF ShapeBox(int l, int t, int r, int b) {
    // The right and bottom edges are outside the figure.
    const int x0 = std::min(l, r), x1 = std::max(l, r), y0 = std::min(t, b), y1 = std::max(t, b);
    return QRectF(x0, y0, std::max(x1 - x0 - 1, 0), std::max(y1 - y0 - 1, 0));
}

// The parametric angle (degrees) on the ellipse in box of the radial
// through (x, y), counter-clockwise as seen on the screen.
double RadialAngle(const QRectF& box, double x, double y) {
    const QPointF c = box.center();
    const double theta = std::atan2(-(y - c.y()), x - c.x());
    const double a = box.width() / 2, b = box.height() / 2;
    const double t = a > 0 && b > 0 ? std::atan2(a * std::sin(theta), b * std::cos(theta)) : theta;
    return t * 180.0 / kPi;
}

QPointF EllipsePoint(const QRectF& box, double degrees) {
    const double t = degrees * kPi / 180.0;
    return QPointF(box.center().x() + box.width() / 2 * std::cos(t), box.center().y() - box.height() / 2 * std::sin(t));
}

// Adds the arc from radial 1 to radial 2 to path (a line to its start
// when lineToStart, else a move); returns the arc's end point.
QPointF AddArc(QPainterPath& path, bool lineToStart, int l, int t, int r, int b, int x1, int y1, int x2, int y2,
               int direction) {
    const QRectF box = ShapeBox(l, t, r, b);
    const double a1 = RadialAngle(box, x1, y1), a2 = RadialAngle(box, x2, y2);
    double sweep = a2 - a1;
    if (direction == AD_CLOCKWISE) {
        while (sweep >= -1e-9) sweep -= 360.0;
        while (sweep < -360.0) sweep += 360.0;
    } else {
        while (sweep <= 1e-9) sweep += 360.0;
        while (sweep > 360.0) sweep -= 360.0;
    }
    const QPointF start = EllipsePoint(box, a1);
    if (lineToStart)
        path.lineTo(start);
    else
        path.moveTo(start);
    path.arcTo(box, a1, sweep);
    return EllipsePoint(box, a1 + sweep);
}

bool IsCjk(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF) ||
           (u >= 0x3000 && u <= 0x30FF);
}

}  // namespace
}  // namespace platform::gfx

namespace platform::gfx {
namespace {

constexpr DashPattern MakeDash(std::initializer_list<int> runs) {
    uint32_t mask = 0;
    int at = 0, j = 0;
    for (int n : runs) {
        for (int i = 0; i < n; ++i, ++at)
            if (j % 2 == 0) mask |= uint32_t{1} << at;
        ++j;
    }
    return DashPattern{mask, at};
}

constexpr DashPattern kDashes[] = {
    {0, 0}, MakeDash({18, 6}), MakeDash({3, 3}), MakeDash({9, 6, 3, 6}), MakeDash({9, 3, 3, 3, 3, 3}),
};

std::atomic<bool> g_directThinLines{true};

// Walks the pixels of each segment of the figures (counts[i] points each)
// from its start up to, not including, its end; the style pattern runs on
// along each figure.
template <class Plot>
void WalkThin(const std::vector<QPoint>& points, const std::vector<int>& counts, const DashPattern& dash, Plot&& plot) {
    size_t first = 0;
    for (int count : counts) {
        const QPoint* poly = points.data() + first;
        first += static_cast<size_t>(count);
        int k = 0;
        for (int i = 0; i + 1 < count; ++i) {
            int x = poly[i].x(), y = poly[i].y();
            const int x1 = poly[i + 1].x(), y1 = poly[i + 1].y();
            const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y), sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
            int err = dx + dy;
            while (x != x1 || y != y1) {
                bool lit = true;
                if (dash.period) {
                    lit = (dash.mask >> k) & 1;
                    if (++k == dash.period) k = 0;
                }
                plot(x, y, lit);
                const int e2 = 2 * err;
                if (e2 >= dy) {
                    err += dy;
                    x += sx;
                }
                if (e2 <= dx) {
                    err += dx;
                    y += sy;
                }
            }
        }
    }
}

}  // namespace

void SetDirectThinLines(bool on) { g_directThinLines = on; }

}  // namespace platform::gfx

using namespace platform::gfx;

// ---- Impl --------------------------------------------------------------------------------------------------

QPainter* CDC::Impl::Painter() {
    if (external) return external;
    if (kind != Kind::Memory || !s.bitmapObj) return nullptr;
    if (!own) {
        own = std::make_unique<QPainter>(&s.bitmapObj->image);
        own->setRenderHint(QPainter::Antialiasing, false);
    }
    return own.get();
}

HGDIOBJ CDC::Impl::SelectBitmap(HGDIOBJ bitmap) {
    auto o = LookupObject(bitmap);
    if (!o || o->type != OBJ_BITMAP) return nullptr;
    if (o != s.bitmapObj) {
        {
            std::lock_guard<std::mutex> g(o->painterLock);
            if (o->painter && o->painter != this) return nullptr;  // selected into another DC
            o->painter = this;
        }
        ReleaseBitmap();
    }
    HGDIOBJ old = s.bitmap;
    s.bitmap = bitmap;
    s.bitmapObj = o;
    width = o->image.width();
    height = o->image.height();
    return old;
}

void CDC::Impl::ReleaseBitmap() {
    if (!s.bitmapObj) return;
    std::lock_guard<std::mutex> g(s.bitmapObj->painterLock);
    FinishPainting();
    if (s.bitmapObj->painter == this) s.bitmapObj->painter = nullptr;
}

QTransform CDC::Impl::Transform() const {
    const QTransform move = QTransform::fromTranslate(s.viewportOrg.x - s.windowOrg.x, s.viewportOrg.y - s.windowOrg.y);
    return s.graphicsMode == GM_ADVANCED ? s.world * move : move;
}

POINT CDC::Impl::Device(const QTransform& t, double x, double y) const {
    const QPointF p = t.map(QPointF(x, y));
    return POINT{static_cast<LONG>(std::lround(p.x())), static_cast<LONG>(std::lround(p.y()))};
}

QColor CDC::Impl::Color(COLORREF c) const {
    COLORREF rgb;
    const HPALETTE pal = reinterpret_cast<HPALETTE>(s.palette);
    if ((c >> 24) == 0x01) {
        rgb = ResolveColor(c, pal);
    } else if (bits == 8) {
        // A palette device shows palette-relative colours in the nearest entry
        // of the selected palette and plain colours in the nearest static one.
        std::shared_ptr<GdiObject> p =
            (c >> 24) == 0x02 ? s.paletteObj : LookupObject(GetStockObject(DEFAULT_PALETTE));
        const UINT i = NearestIndex(p->palette, c & 0xffffff);
        const PALETTEENTRY& e = p->palette[i];
        rgb = RGB(e.peRed, e.peGreen, e.peBlue);
    } else {
        rgb = c & 0xffffff;
    }
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

LOGPEN CDC::Impl::CurrentPen() const {
    LOGPEN p = s.penObj->pen;
    if (s.pen == GetStockObject(DC_PEN)) p.lopnColor = s.dcPenColor;
    return p;
}

LOGBRUSH CDC::Impl::CurrentBrush() const {
    LOGBRUSH b = s.brushObj->brush;
    if (s.brush == GetStockObject(DC_BRUSH)) b.lbColor = s.dcBrushColor;
    return b;
}

const QFont& CDC::Impl::Font() {
    if (!s.qfont) s.qfont = MakeFont(s.fontObj->font);
    return *s.qfont;
}

QColor CDC::Impl::PenColor(const LOGPEN& lp) const {
    if (s.rop2 == R2_BLACK) return Qt::black;
    if (s.rop2 == R2_WHITE) return Qt::white;
    return Color(lp.lopnColor);
}

bool CDC::Impl::IsThin(const LOGPEN& lp) { return lp.lopnWidth.x <= 1 && (lp.lopnStyle & PS_TYPE_MASK) != PS_GEOMETRIC; }

void CDC::Impl::StrokeLines(const POINT* pts, const DWORD* counts, int figures) {
    const LOGPEN lp = CurrentPen();
    if (!g_directThinLines || !IsThin(lp)) {
        QPainterPath path;
        int at = 0;
        for (int i = 0; i < figures; ++i) {
            path.addPath(PolyPath(pts + at, static_cast<int>(counts[i]), false));
            at += static_cast<int>(counts[i]);
        }
        Stroke(path);
        return;
    }
    // Thin lines skip the path: the points are mapped as the path maps them.
    const int style = static_cast<int>(lp.lopnStyle & PS_STYLE_MASK);
    if (style == PS_NULL || s.rop2 == R2_NOP || !Painter()) return;
    const QColor color = PenColor(lp);
    const QTransform t = Transform();
    thinPoints.clear();
    thinCounts.clear();
    int at = 0;
    for (int i = 0; i < figures; ++i) {
        for (DWORD j = 0; j < counts[i]; ++j, ++at) {
            const QPointF q = t.map(QPointF(pts[at].x, pts[at].y));
            thinPoints.emplace_back(std::lround(q.x()), std::lround(q.y()));
        }
        thinCounts.push_back(static_cast<int>(counts[i]));
    }
    StrokeThin(color, style);
}

void CDC::Impl::Stroke(const QPainterPath& path) {
    const LOGPEN lp = CurrentPen();
    const int style = static_cast<int>(lp.lopnStyle & PS_STYLE_MASK);
    if (style == PS_NULL || s.rop2 == R2_NOP) return;
    QPainter* p = Painter();
    if (!p) return;
    const QColor color = PenColor(lp);
    if (IsThin(lp)) {
        thinPoints.clear();
        thinCounts.clear();
        for (const QPolygonF& poly : path.toSubpathPolygons(Transform())) {
            for (const QPointF& q : poly) thinPoints.emplace_back(std::lround(q.x()), std::lround(q.y()));
            thinCounts.push_back(static_cast<int>(poly.size()));
        }
        StrokeThin(color, style);
        return;
    }
    PaintScope scope(*this, p);
    p->setBrush(Qt::NoBrush);
    QPen pen(color, std::max<LONG>(lp.lopnWidth.x, 1));
    switch (lp.lopnStyle & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE: pen.setCapStyle(Qt::SquareCap); break;
    case PS_ENDCAP_FLAT: pen.setCapStyle(Qt::FlatCap); break;
    default: pen.setCapStyle(Qt::RoundCap); break;
    }
    switch (lp.lopnStyle & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL: pen.setJoinStyle(Qt::BevelJoin); break;
    case PS_JOIN_MITER: pen.setJoinStyle(Qt::MiterJoin); break;
    default: pen.setJoinStyle(Qt::RoundJoin); break;
    }
    p->setPen(pen);
    p->drawPath(path);
}

void CDC::Impl::StrokeThin(const QColor& color, int style) {
    // One-pixel lines are set pixel by pixel as the original sets them:
    // each segment from its (rounded) start up to, not including, its end,
    // the style pattern running on along the figure.
    const DashPattern& dash = style >= PS_DASH && style <= PS_DASHDOTDOT ? kDashes[style] : kDashes[0];
    QPainter* p = Painter();
    if (!p) return;
    if (StrokeThinDirect(color, dash)) return;
    QPolygon on, off;
    WalkThin(thinPoints, thinCounts, dash, [&](int x, int y, bool lit) { (lit ? on : off) << QPoint(x, y); });
    PaintScope scope(*this, p);
    p->resetTransform();
    QPen pen(color, 1);
    pen.setCosmetic(true);
    p->setPen(pen);
    p->drawPoints(on);
    if (!off.isEmpty() && s.bkMode == OPAQUE) {
        pen.setColor(Color(s.bkColor));
        p->setPen(pen);
        p->drawPoints(off);
    }
}

bool CDC::Impl::StrokeThinDirect(const QColor& color, const DashPattern& dash) {
    // Straight into the scanlines of a memory DC's 32-bit bitmap when the
    // pixels are plainly replaced; everything else goes through the painter.
    if (!g_directThinLines || external || kind != Kind::Memory || !s.bitmapObj) return false;
    if (s.rop2 != R2_COPYPEN && s.rop2 != R2_BLACK && s.rop2 != R2_WHITE) return false;
    QImage& image = s.bitmapObj->image;
    const QImage::Format f = image.format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QRect bounds = image.rect();
    QRect box = bounds;
    std::vector<QRect> rects;  // several when the clip is not one rectangle
    if (s.hasClip) {
        const QRegion visible = s.clip.intersected(bounds);
        if (visible.isEmpty()) return true;
        box = visible.boundingRect();
        if (visible.rectCount() > 1) {
            if (visible.rectCount() > 64) return false;
            rects.assign(visible.begin(), visible.end());
        }
    }
    const QRgb ink = color.rgba() | 0xff000000u;
    const QRgb paper = Color(s.bkColor).rgba() | 0xff000000u;
    const bool gaps = s.bkMode == OPAQUE;
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int left = box.left(), top = box.top(), right = box.right(), bottom = box.bottom();
    // The pen's pixels first, then the gaps over them, as the painter does.
    for (const bool pass : {true, false}) {
        if (!pass && !(gaps && dash.period)) break;
        WalkThin(thinPoints, thinCounts, dash, [&](int x, int y, bool lit) {
            if (lit != pass) return;
            if (x < left || x > right || y < top || y > bottom) return;
            if (!rects.empty() &&
                std::none_of(rects.begin(), rects.end(), [&](const QRect& r) { return r.contains(x, y); }))
                return;
            reinterpret_cast<QRgb*>(bits + y * stride)[x] = lit ? ink : paper;
        });
    }
    return true;
}

void CDC::Impl::Dot(double x, double y) {
    const LOGPEN lp = CurrentPen();
    if ((lp.lopnStyle & PS_STYLE_MASK) == PS_NULL || lp.lopnWidth.x <= 1 || s.rop2 == R2_NOP) return;
    QPainter* p = Painter();
    if (!p) return;
    PaintScope scope(*this, p);
    p->setPen(Qt::NoPen);
    p->setBrush(Color(lp.lopnColor));
    const double r = lp.lopnWidth.x / 2.0;
    p->drawEllipse(QPointF(x + 0.5, y + 0.5), r, r);
}

void CDC::Impl::FillWithBrush(const QPainterPath& path, const LOGBRUSH& b, Qt::FillRule rule) {
    if (b.lbStyle == BS_NULL || s.rop2 == R2_NOP) return;
    QPainter* p = Painter();
    if (!p) return;
    QPainterPath filled = path;
    filled.setFillRule(rule);
    PaintScope scope(*this, p);
    p->setPen(Qt::NoPen);
    if (b.lbStyle == BS_HATCHED) {
        if (s.bkMode == OPAQUE) {
            p->setBrush(Color(s.bkColor));
            p->drawPath(filled);
        }
        QBrush hatch(HatchImage(b.lbHatch, Color(b.lbColor)));
        hatch.setTransform(Transform().inverted());  // patterns stay on the device grid
        p->setBrush(hatch);
    } else {
        p->setBrush(Color(b.lbColor));
    }
    p->drawPath(filled);
}

void CDC::Impl::Fill(const QPainterPath& path, Qt::FillRule rule) { FillWithBrush(path, CurrentBrush(), rule); }

DcCall& CDC::Impl::Record(const char* name) {
    DcCall& c = self->calls_.emplace_back();
    c.name = name;
    c.pen = CurrentPen();
    c.brush = CurrentBrush();
    c.font = s.fontObj->font;
    c.textColor = s.textColor;
    c.bkColor = s.bkColor;
    c.bkMode = s.bkMode;
    c.fillMode = s.fillMode;
    c.textAlign = s.textAlign;
    c.rop2 = s.rop2;
    return c;
}

void CDC::Impl::AddPoints(DcCall& call, const POINT* pts, int n) const {
    const QTransform t = Transform();
    for (int i = 0; i < n; ++i) call.points.push_back(Device(t, pts[i].x, pts[i].y));
}

// ---- lines --------------------------------------------------------------------------------------------------------

CPoint CDC::MoveTo(int x, int y) { return std::exchange(d_->s.current, CPoint(x, y)); }

CPoint CDC::GetCurrentPosition() const { return d_->s.current; }

BOOL CDC::LineTo(int x, int y) {
    if (!m_hDC) return FALSE;
    Impl& d = *d_;
    const POINT pts[2] = {d.s.current, POINT{x, y}};
    static const DWORD kTwo[] = {2};
    if (d.recording) d.AddPoints(d.Record("LineTo"), pts, 2);
    if (pts[0].x == x && pts[0].y == y)
        d.Dot(x, y);  // a wide pen leaves a dot; a thin one nothing
    else
        d.StrokeLines(pts, kTwo, 1);
    d.s.current = CPoint(x, y);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count) {
    if (!m_hDC || !points || count < 2) return FALSE;
    if (d_->recording) d_->AddPoints(d_->Record("Polyline"), points, count);
    const DWORD counts[] = {static_cast<DWORD>(count)};
    d_->StrokeLines(points, counts, 1);
    return TRUE;
}

BOOL CDC::PolyPolyline(const POINT* points, const DWORD* counts, int polylines) {
    if (!m_hDC || !points || !counts || polylines <= 0) return FALSE;
    for (int i = 0; i < polylines; ++i)
        if (counts[i] < 2) return FALSE;
    if (d_->recording) {
        int at = 0;
        for (int i = 0; i < polylines; ++i) at += static_cast<int>(counts[i]);
        DcCall& c = d_->Record("PolyPolyline");
        d_->AddPoints(c, points, at);
        c.counts.assign(counts, counts + polylines);
        c.brush = LOGBRUSH{BS_NULL, 0, 0};
    }
    d_->StrokeLines(points, counts, polylines);
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
    if (!m_hDC || !points || count < 2) return FALSE;
    if (d_->recording) d_->AddPoints(d_->Record("Polygon"), points, count);
    const QPainterPath path = PolyPath(points, count, true);
    d_->Fill(path, d_->s.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    d_->Stroke(path);
    return TRUE;
}

BOOL CDC::PolyPolygon(const POINT* points, const INT* counts, int polygons) {
    if (!m_hDC || !points || !counts || polygons <= 0) return FALSE;
    QPainterPath path;
    int at = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2) return FALSE;
        path.addPath(PolyPath(points + at, counts[i], true));
        at += counts[i];
    }
    if (d_->recording) {
        DcCall& c = d_->Record("PolyPolygon");
        d_->AddPoints(c, points, at);
        c.counts.assign(counts, counts + polygons);
    }
    d_->Fill(path, d_->s.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    d_->Stroke(path);
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    if (!m_hDC) return FALSE;
    if (d_->recording) {
        const POINT pts[2] = {{left, top}, {right, bottom}};
        d_->AddPoints(d_->Record("Rectangle"), pts, 2);
    }
    QPainterPath path;
    path.addRect(ShapeBox(left, top, right, bottom));
    d_->Fill(path, Qt::OddEvenFill);
    d_->Stroke(path);
    return TRUE;
}

BOOL CDC::RoundRect(int left, int top, int right, int bottom, int width, int height) {
    if (!m_hDC) return FALSE;
    if (d_->recording) {
        const POINT pts[3] = {{left, top}, {right, bottom}, {width, height}};
        DcCall& c = d_->Record("RoundRect");
        d_->AddPoints(c, pts, 2);
        c.points.push_back(pts[2]);
    }
    QPainterPath path;
    path.addRoundedRect(ShapeBox(left, top, right, bottom), width / 2.0, height / 2.0);
    d_->Fill(path, Qt::OddEvenFill);
    d_->Stroke(path);
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
    if (!m_hDC) return FALSE;
    if (d_->recording) {
        const POINT pts[2] = {{left, top}, {right, bottom}};
        d_->AddPoints(d_->Record("Ellipse"), pts, 2);
    }
    QPainterPath path;
    path.addEllipse(ShapeBox(left, top, right, bottom));
    d_->Fill(path, Qt::OddEvenFill);
    d_->Stroke(path);
    return TRUE;
}

namespace {
void RecordArc(CDC::Impl& d, const char* name, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    if (!d.recording) return;
    const POINT pts[4] = {{l, t}, {r, b}, {x1, y1}, {x2, y2}};
    d.AddPoints(d.Record(name), pts, 4);
}
}  // namespace

BOOL CDC::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    if (!m_hDC) return FALSE;
    RecordArc(*d_, "Arc", left, top, right, bottom, x1, y1, x2, y2);
    QPainterPath path;
    AddArc(path, false, left, top, right, bottom, x1, y1, x2, y2, d_->s.arcDirection);
    d_->Stroke(path);
    return TRUE;
}

BOOL CDC::ArcTo(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    if (!m_hDC) return FALSE;
    RecordArc(*d_, "ArcTo", left, top, right, bottom, x1, y1, x2, y2);
    QPainterPath path;
    path.moveTo(d_->s.current.x, d_->s.current.y);
    const QPointF end = AddArc(path, true, left, top, right, bottom, x1, y1, x2, y2, d_->s.arcDirection);
    d_->Stroke(path);
    d_->s.current = CPoint(static_cast<LONG>(std::lround(end.x())), static_cast<LONG>(std::lround(end.y())));
    return TRUE;
}

BOOL CDC::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    if (!m_hDC) return FALSE;
    RecordArc(*d_, "Pie", left, top, right, bottom, x1, y1, x2, y2);
    QPainterPath path;
    path.moveTo(ShapeBox(left, top, right, bottom).center());
    AddArc(path, true, left, top, right, bottom, x1, y1, x2, y2, d_->s.arcDirection);
    path.closeSubpath();
    d_->Fill(path, Qt::OddEvenFill);
    d_->Stroke(path);
    return TRUE;
}

BOOL CDC::Chord(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    if (!m_hDC) return FALSE;
    RecordArc(*d_, "Chord", left, top, right, bottom, x1, y1, x2, y2);
    QPainterPath path;
    AddArc(path, false, left, top, right, bottom, x1, y1, x2, y2, d_->s.arcDirection);
    path.closeSubpath();
    d_->Fill(path, Qt::OddEvenFill);
    d_->Stroke(path);
    return TRUE;
}

BOOL CDC::AngleArc(int x, int y, int radius, float startAngle, float sweepAngle) {
    if (!m_hDC || radius < 0) return FALSE;
    const double sweep = std::clamp<double>(sweepAngle, -360.0, 360.0);
    const double a0 = startAngle * kPi / 180.0, a1 = (startAngle + sweep) * kPi / 180.0;
    const QPointF start(x + radius * std::cos(a0), y - radius * std::sin(a0));
    const QPointF end(x + radius * std::cos(a1), y - radius * std::sin(a1));
    if (d_->recording) {
        DcCall& c = d_->Record("AngleArc");
        const POINT pts[2] = {d_->s.current, {x, y}};
        d_->AddPoints(c, pts, 2);
        c.counts = {radius, static_cast<INT>(std::lround(startAngle)), static_cast<INT>(std::lround(sweep))};
    }
    QPainterPath path;
    path.moveTo(d_->s.current.x, d_->s.current.y);
    path.lineTo(start);
    path.arcTo(QRectF(x - radius, y - radius, 2.0 * radius, 2.0 * radius), startAngle, sweep);
    d_->Stroke(path);
    d_->s.current = CPoint(static_cast<LONG>(std::lround(end.x())), static_cast<LONG>(std::lround(end.y())));
    return TRUE;
}

BOOL CDC::PolyBezier(const POINT* points, int count) {
    if (!m_hDC || !points || count < 4 || (count - 1) % 3 != 0) return FALSE;
    if (d_->recording) d_->AddPoints(d_->Record("PolyBezier"), points, count);
    QPainterPath path;
    path.moveTo(points[0].x, points[0].y);
    for (int i = 1; i + 2 < count; i += 3)
        path.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x, points[i + 2].y);
    d_->Stroke(path);
    return TRUE;
}

BOOL CDC::PolyBezierTo(const POINT* points, int count) {
    if (!m_hDC || !points || count < 3 || count % 3 != 0) return FALSE;
    if (d_->recording) {
        DcCall& c = d_->Record("PolyBezierTo");
        const POINT from = d_->s.current;
        d_->AddPoints(c, &from, 1);
        d_->AddPoints(c, points, count);
    }
    QPainterPath path;
    path.moveTo(d_->s.current.x, d_->s.current.y);
    for (int i = 0; i + 2 < count; i += 3)
        path.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x, points[i + 2].y);
    d_->Stroke(path);
    d_->s.current = points[count - 1];
    return TRUE;
}

void CDC::SetPixel(int x, int y, COLORREF color) {
    if (!m_hDC) return;
    if (d_->recording) {
        DcCall& c = d_->Record("SetPixel");
        const POINT p{x, y};
        d_->AddPoints(c, &p, 1);
        c.textColor = color;
    }
    QPainter* p = d_->Painter();
    if (!p) return;
    PaintScope scope(*d_, p);
    p->fillRect(QRectF(x, y, 1, 1), d_->Color(color));
}

COLORREF CDC::GetPixel(int x, int y) const {
    if (d_->kind != Impl::Kind::Memory || !d_->s.bitmapObj) return CLR_INVALID;
    d_->FinishPainting();
    const POINT p = d_->Device(d_->Transform(), x, y);
    const QImage& img = d_->s.bitmapObj->image;
    if (!img.valid(p.x, p.y) || !d_->VisibleRegion().contains(QPoint(p.x, p.y))) return CLR_INVALID;
    const QRgb c = img.pixel(p.x, p.y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

void CDC::StrokeQtPath(const QPainterPath& path, const QColor& color, double width, bool antialias, const char* name) {
    if (!m_hDC) return;
    if (d_->recording) {
        DcCall& c = d_->Record(name);
        const QTransform t = d_->Transform();
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            c.points.push_back(d_->Device(t, e.x, e.y));
        }
        c.pen = LOGPEN{PS_SOLID, {static_cast<LONG>(std::lround(width)), 0},
                       RGB(color.red(), color.green(), color.blue())};
        c.brush = LOGBRUSH{BS_NULL, 0, 0};
    }
    QPainter* p = d_->Painter();
    if (!p || color.alpha() == 0) return;
    PaintScope scope(*d_, p);
    p->setRenderHint(QPainter::Antialiasing, antialias);
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    p->drawPath(path);
}

// ---- fills and blits -------------------------------------------------------------------------------------------------

namespace {
QPainterPath RectPath(const RECT* r) {
    QPainterPath path;
    path.addRect(QRectF(QPointF(r->left, r->top), QPointF(r->right, r->bottom)).normalized());
    return path;
}
void RecordRect(CDC::Impl& d, const char* name, const RECT* r, const LOGBRUSH& brush) {
    if (!d.recording) return;
    DcCall& c = d.Record(name);
    const QTransform t = d.Transform();
    const POINT a = d.Device(t, r->left, r->top), b = d.Device(t, r->right, r->bottom);
    c.rect = RECT{a.x, a.y, b.x, b.y};
    c.brush = brush;
    c.pen = LOGPEN{PS_NULL, {0, 0}, 0};
}
LOGBRUSH BrushOf(HBRUSH brush) {
    // A small number is a system colour index + 1, as for window classes.
    const uintptr_t h = reinterpret_cast<uintptr_t>(brush);
    if (h >= 1 && h <= 32) return LOGBRUSH{BS_SOLID, GetSysColor(static_cast<int>(h - 1)), 0};
    auto o = LookupObject(reinterpret_cast<HGDIOBJ>(brush));
    return o && o->type == OBJ_BRUSH ? o->brush : LOGBRUSH{BS_NULL, 0, 0};
}
}  // namespace

void CDC::FillRect(const RECT* rect, HBRUSH brush) {
    if (!m_hDC || !rect) return;
    LOGBRUSH b = BrushOf(brush);
    RecordRect(*d_, "FillRect", rect, b);
    d_->FillWithBrush(RectPath(rect), b, Qt::OddEvenFill);
}

void CDC::FillRect(const RECT* rect, CBrush* brush) { FillRect(rect, brush ? static_cast<HBRUSH>(*brush) : nullptr); }

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
    if (!m_hDC || !rect) return;
    SetBkColor(color);  // as the framework does it: the background colour stays changed
    const LOGBRUSH b{BS_SOLID, color, 0};
    RecordRect(*d_, "FillSolidRect", rect, b);
    const int rop = std::exchange(d_->s.rop2, R2_COPYPEN);
    d_->FillWithBrush(RectPath(rect), b, Qt::OddEvenFill);
    d_->s.rop2 = rop;
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color) {
    const RECT r{x, y, x + width, y + height};
    FillSolidRect(&r, color);
}

void CDC::FrameRect(const RECT* rect, HBRUSH brush) {
    if (!m_hDC || !rect) return;
    const LOGBRUSH b = BrushOf(brush);
    RecordRect(*d_, "FrameRect", rect, b);
    const CRect r = CRect(*rect);
    if (r.IsRectEmpty()) return;
    const RECT sides[4] = {{r.left, r.top, r.right, r.top + 1},
                           {r.left, r.bottom - 1, r.right, r.bottom},
                           {r.left, r.top, r.left + 1, r.bottom},
                           {r.right - 1, r.top, r.right, r.bottom}};
    QPainterPath path;
    for (const RECT& s : sides) path.addPath(RectPath(&s));
    d_->FillWithBrush(path, b, Qt::WindingFill);
}

void CDC::FrameRect(const RECT* rect, CBrush* brush) { FrameRect(rect, brush ? static_cast<HBRUSH>(*brush) : nullptr); }

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight) {
    if (rect) Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight) {
    // As the framework draws it: four solid fills (the background colour is
    // left at the last one).
    FillSolidRect(x, y, width - 1, 1, topLeft);
    FillSolidRect(x, y, 1, height - 1, topLeft);
    FillSolidRect(x + width, y, -1, height, bottomRight);
    FillSolidRect(x, y + height, width, -1, bottomRight);
}

void CDC::InvertRect(const RECT* rect) {
    if (!m_hDC || !rect) return;
    RecordRect(*d_, "InvertRect", rect, LOGBRUSH{BS_NULL, 0, 0});
    QPainter* p = d_->Painter();
    if (!p || d_->kind != Impl::Kind::Memory) return;
    PaintScope scope(*d_, p);
    p->setCompositionMode(QPainter::RasterOp_NotDestination);
    p->fillPath(RectPath(rect), Qt::black);
}

void CDC::DrawFocusRect(const RECT* rect) {
    if (!m_hDC || !rect) return;
    RecordRect(*d_, "DrawFocusRect", rect, LOGBRUSH{BS_NULL, 0, 0});
    QPainter* p = d_->Painter();
    if (!p || d_->kind != Impl::Kind::Memory) return;
    PaintScope scope(*d_, p);
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const CRect r(*rect);
    for (int x = r.left; x < r.right; ++x)
        for (int y : {static_cast<int>(r.top), static_cast<int>(r.bottom) - 1})
            if (((x + y) & 1) == 0) p->fillRect(QRectF(x, y, 1, 1), Qt::white);
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
        for (int x : {static_cast<int>(r.left), static_cast<int>(r.right) - 1})
            if (((x + y) & 1) == 0) p->fillRect(QRectF(x, y, 1, 1), Qt::white);
}

BOOL CDC::FillRgn(HRGN region, HBRUSH brush) {
    auto o = LookupObject(reinterpret_cast<HGDIOBJ>(region));
    if (!m_hDC || !o || o->type != OBJ_REGION) return FALSE;
    const LOGBRUSH b = BrushOf(brush);
    if (d_->recording) {
        DcCall& c = d_->Record("FillRgn");
        const QRect box = o->region.boundingRect();
        c.rect = RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
        c.brush = b;
    }
    // The region is in device units: take it back to logical ones.
    QPainterPath path;
    path.addRegion(o->region);
    d_->FillWithBrush(d_->Transform().inverted().map(path), b, Qt::WindingFill);
    return TRUE;
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush) {
    return region && brush ? FillRgn(static_cast<HRGN>(*region), static_cast<HBRUSH>(*brush)) : FALSE;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop) {
    return StretchBlt(x, y, width, height, source, sx, sy, width, height, rop);
}

int CDC::SetStretchBltMode(int mode) { return std::exchange(d_->s.stretchMode, mode); }

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
    if (!m_hDC) return FALSE;
    const RECT r{x, y, x + width, y + height};
    RecordRect(*d_, "PatBlt", &r, d_->CurrentBrush());
    if (d_->recording) calls_.back().flags = rop;
    QPainter* p = d_->Painter();
    if (!p) return TRUE;
    switch (rop) {
    case PATCOPY: d_->FillWithBrush(RectPath(&r), d_->CurrentBrush(), Qt::OddEvenFill); break;
    case BLACKNESS:
    case WHITENESS: {
        PaintScope scope(*d_, p);
        p->fillPath(RectPath(&r), rop == BLACKNESS ? Qt::black : Qt::white);
        break;
    }
    case DSTINVERT: InvertRect(&r); break;
    default: return FALSE;
    }
    return TRUE;
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh, DWORD rop) {
    if (!m_hDC) return FALSE;
    if (rop != SRCCOPY && rop != SRCPAINT && rop != SRCAND && rop != SRCINVERT) {
        return sw == width && sh == height ? PatBlt(x, y, width, height, rop) : FALSE;
    }
    if (!source || source->d_->kind != Impl::Kind::Memory || !source->d_->s.bitmapObj) return FALSE;
    if (d_->recording) {
        DcCall& c = d_->Record("StretchBlt");
        const POINT pts[4] = {{x, y}, {x + width, y + height}, {sx, sy}, {sx + sw, sy + sh}};
        d_->AddPoints(c, pts, 2);
        c.points.push_back(pts[2]);
        c.points.push_back(pts[3]);
        c.flags = rop;
    }
    QPainter* p = d_->Painter();
    if (!p) return TRUE;
    source->Flush();
    const QTransform st = source->d_->Transform();
    const QRectF src = st.mapRect(QRectF(sx, sy, sw, sh));
    const QImage image = source->d_->s.bitmapObj->image.copy();  // also safe when source is this DC
    PaintScope scope(*d_, p);
    if (d_->kind == Impl::Kind::Memory) {
        switch (rop) {
        case SRCPAINT: p->setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
        case SRCAND: p->setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
        case SRCINVERT: p->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
        default: p->setCompositionMode(QPainter::CompositionMode_Source); break;
        }
    }
    p->setRenderHint(QPainter::SmoothPixmapTransform, d_->s.stretchMode == HALFTONE);
    p->drawImage(QRectF(x, y, width, height), image, src);
    return TRUE;
}

// ---- text ----------------------------------------------------------------------------------------------------------

namespace platform::gfx {
namespace {

bool GuiAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// Text measures of the selected font: Qt's, or the fixed measures (every
// full-width character one em, every other half an em) when they are asked
// for or when no Qt application can give real ones.
class FontMeasure {
public:
    explicit FontMeasure(CDC::Impl& d) {
        if (!FixedTextMetrics() && GuiAvailable()) {
            if (d.external && d.external->device())
                fm_.emplace(d.Font(), d.external->device());
            else
                fm_.emplace(d.Font());
            return;
        }
        const LONG h = d.s.fontObj->font.lfHeight;
        em_ = h < 0 ? -h : (h == 0 ? 16 : static_cast<int>(std::lround(h * 8.0 / 9.0)));
        em_ = std::max(em_, 1);
    }
    int ascent() const { return fm_ ? fm_->ascent() : em_; }
    int descent() const { return fm_ ? fm_->descent() : em_ / 8; }
    int height() const { return ascent() + descent(); }
    int leading() const { return fm_ ? std::max(0, fm_->leading()) : 0; }
    int averageCharWidth() const { return fm_ ? fm_->averageCharWidth() : std::max(em_ / 2, 1); }
    int maxWidth() const { return fm_ ? fm_->maxWidth() : em_; }
    // The em size (the font's pixel size).
    int em(CDC::Impl& d) const { return fm_ ? d.Font().pixelSize() : em_; }
    int horizontalAdvance(const QString& text) const {
        if (fm_) return fm_->horizontalAdvance(text);
        int w = 0;
        for (QChar c : text) w += horizontalAdvance(c);
        return w;
    }
    int horizontalAdvance(QChar c) const {
        if (fm_) return fm_->horizontalAdvance(c);
        const char16_t u = c.unicode();
        const bool full = (IsCjk(c) && !(u >= 0xFF61 && u <= 0xFF9F)) || (u >= 0xFFE0 && u <= 0xFFE6);
        return full ? em_ : std::max(em_ / 2, 1);
    }

private:
    std::optional<QFontMetrics> fm_;
    int em_ = 16;
};

FontMeasure Metrics(CDC::Impl& d) { return FontMeasure(d); }

int Advance(CDC::Impl& d, const FontMeasure& fm, const QString& text) {
    return fm.horizontalAdvance(text) + d.s.charExtra * static_cast<int>(text.size());
}

// Paints one line of text at the reference point with the alignment.
void PaintText(CDC::Impl& d, QPointF ref, const QString& text, UINT align, const QRectF* clip) {
    QPainter* p = d.Painter();
    if (!p || text.isEmpty() || !GuiAvailable()) return;
    const FontMeasure fm = Metrics(d);
    const int w = Advance(d, fm, text);
    const int ascent = fm.ascent(), descent = fm.descent();
    int dx = 0, dy = ascent;
    if ((align & TA_CENTER) == TA_CENTER)
        dx = -w / 2;
    else if (align & TA_RIGHT)
        dx = -w;
    if ((align & TA_BASELINE) == TA_BASELINE)
        dy = 0;
    else if (align & TA_BOTTOM)
        dy = -descent;
    PaintScope scope(d, p);
    if (clip) p->setClipRect(*clip, Qt::IntersectClip);
    p->translate(ref);
    const LONG escapement = d.s.fontObj->font.lfEscapement;
    if (escapement) p->rotate(-escapement / 10.0);
    if (d.s.bkMode == OPAQUE) p->fillRect(QRectF(dx, dy - ascent, w, ascent + descent), d.Color(d.s.bkColor));
    p->setFont(d.Font());
    p->setPen(d.Color(d.s.textColor));
    if (d.s.charExtra == 0) {
        p->drawText(QPointF(dx, dy), text);
    } else {
        double x = dx;
        for (QChar c : text) {
            p->drawText(QPointF(x, dy), QString(c));
            x += fm.horizontalAdvance(c) + d.s.charExtra;
        }
    }
}

QString StripPrefix(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        else if (text[i] == u'&') continue;
        out += text[i];
    }
    return out;
}

// Width of a line with tabs expanded to stops every tabWidth pixels.
int LineWidth(CDC::Impl& d, const FontMeasure& fm, const QString& line, int tabWidth) {
    if (tabWidth <= 0) return Advance(d, fm, line);
    int x = 0;
    const QStringList parts = line.split(u'\t');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) x = (x / tabWidth + 1) * tabWidth;
        x += Advance(d, fm, parts[i]);
    }
    return x;
}

// Splits text into lines at line ends, and where the width runs out at
// blanks or between Japanese characters.
QStringList BreakLines(CDC::Impl& d, const FontMeasure& fm, const QString& text, UINT format, int maxWidth,
                       int tabWidth) {
    QStringList lines;
    if (format & DT_SINGLELINE) {
        QString one = text;
        one.remove(u'\r');
        one.remove(u'\n');
        lines << one;
        return lines;
    }
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(u'\r', u'\n');
    for (const QString& para : normal.split(u'\n')) {
        if (!(format & DT_WORDBREAK) || LineWidth(d, fm, para, tabWidth) <= maxWidth) {
            lines << para;
            continue;
        }
        QString rest = para;
        while (!rest.isEmpty()) {
            qsizetype breakAt = -1;  // characters of the line
            for (qsizetype n = 1; n <= rest.size(); ++n) {
                const bool canBreak = n == rest.size() || rest[n] == u' ' || rest[n - 1] == u' ' ||
                                      IsCjk(rest[n]) || IsCjk(rest[n - 1]);
                if (!canBreak) continue;
                if (LineWidth(d, fm, rest.left(n), tabWidth) > maxWidth) {
                    if (breakAt < 0) breakAt = n;  // a word longer than the line stays whole
                    break;
                }
                breakAt = n;
            }
            if (breakAt < 0) breakAt = rest.size();
            QString line = rest.left(breakAt);
            while (line.endsWith(u' ')) line.chop(1);
            lines << line;
            rest = rest.mid(breakAt);
            while (rest.startsWith(u' ')) rest.remove(0, 1);
        }
    }
    return lines;
}

}  // namespace
}  // namespace platform::gfx

BOOL CDC::TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }

BOOL CDC::TextOut(int x, int y, const char16_t* text, int length) {
    if (!m_hDC || (length > 0 && !text)) return FALSE;
    Impl& d = *d_;
    const QString q = QText(text, std::max(length, 0));
    const bool update = d.s.textAlign & TA_UPDATECP;
    const POINT ref = update ? POINT(d.s.current) : POINT{x, y};
    if (d.recording) {
        DcCall& c = d.Record("TextOut");
        d.AddPoints(c, &ref, 1);
        c.text = q.toStdU16String();
        c.flags = d.s.textAlign;
    }
    PaintText(d, QPointF(ref.x, ref.y), q, d.s.textAlign, nullptr);
    if (update) {
        const int w = Advance(d, Metrics(d), q);
        if ((d.s.textAlign & TA_CENTER) != TA_CENTER) d.s.current.x += (d.s.textAlign & TA_RIGHT) ? -w : w;
    }
    return TRUE;
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, const CString& text, const INT* dx) {
    return ExtTextOut(x, y, options, rect, text.GetString(), static_cast<UINT>(text.GetLength()), dx);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, const char16_t* text, UINT length, const INT*) {
    if (!m_hDC) return FALSE;
    Impl& d = *d_;
    const QString q = QText(text, static_cast<int>(length));
    if (d.recording) {
        DcCall& c = d.Record("ExtTextOut");
        const POINT ref{x, y};
        d.AddPoints(c, &ref, 1);
        if (rect) {
            const QTransform t = d.Transform();
            const POINT a = d.Device(t, rect->left, rect->top), b = d.Device(t, rect->right, rect->bottom);
            c.rect = RECT{a.x, a.y, b.x, b.y};
        }
        c.text = q.toStdU16String();
        c.flags = options;
    }
    if (rect && (options & ETO_OPAQUE)) {
        const int rop = std::exchange(d.s.rop2, R2_COPYPEN);
        d.FillWithBrush(RectPath(rect), LOGBRUSH{BS_SOLID, d.s.bkColor, 0}, Qt::OddEvenFill);
        d.s.rop2 = rop;
    }
    if (!q.isEmpty()) {
        const QRectF clip = rect ? QRectF(QPointF(rect->left, rect->top), QPointF(rect->right, rect->bottom)) : QRectF();
        PaintText(d, QPointF(x, y), q, d.s.textAlign, rect && (options & ETO_CLIPPED) ? &clip : nullptr);
    }
    return TRUE;
}

int CDC::DrawText(const CString& text, RECT* rect, UINT format) {
    return DrawText(text.GetString(), text.GetLength(), rect, format);
}

int CDC::DrawText(const char16_t* text, int length, RECT* rect, UINT format) {
    int tabLength = 8;
    if (format & DT_TABSTOP) {
        tabLength = static_cast<int>((format >> 8) & 0xff);
        format &= ~0xff00u;
    }
    return DrawTextEx(text, length, rect, format, tabLength);
}

int CDC::DrawTextEx(const char16_t* text, int length, RECT* rect, UINT format, int tabLength, int leftMargin,
                    int rightMargin) {
    if (!m_hDC || !rect) return 0;
    Impl& d = *d_;
    if (tabLength <= 0) tabLength = 8;
    QString q = QText(text, length);
    if (!(format & DT_NOPREFIX)) q = StripPrefix(q);
    const FontMeasure fm = Metrics(d);
    const int tabWidth = (format & DT_EXPANDTABS) ? tabLength * fm.averageCharWidth() : 0;
    const int lineHeight = fm.height() + ((format & DT_EXTERNALLEADING) ? fm.leading() : 0);
    const CRect box(rect->left + leftMargin, rect->top, rect->right - rightMargin, rect->bottom);
    const QStringList lines = BreakLines(d, fm, q, format, box.Width(), tabWidth);
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, LineWidth(d, fm, line, tabWidth));
    const int total = lineHeight * static_cast<int>(lines.size());
    if (format & DT_CALCRECT) {
        rect->right = rect->left + leftMargin + widest + rightMargin;
        rect->bottom = rect->top + total;
        return total;
    }
    int y = box.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = box.top + (box.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = box.bottom - lineHeight;
    }
    if (d.recording) {
        DcCall& c = d.Record("DrawText");
        const QTransform t = d.Transform();
        const POINT a = d.Device(t, box.left, box.top), b = d.Device(t, box.right, box.bottom);
        c.rect = RECT{a.x, a.y, b.x, b.y};
        c.text = q.toStdU16String();
        c.flags = format;
    }
    const QRectF clip(box.left, box.top, box.Width(), box.Height());
    const UINT savedAlign = std::exchange(d.s.textAlign, TA_LEFT | TA_TOP);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int w = LineWidth(d, fm, lines[i], tabWidth);
        int x = box.left;
        if (format & DT_CENTER)
            x = box.left + (box.Width() - w) / 2;
        else if (format & DT_RIGHT)
            x = box.right - w;
        const int ly = y + static_cast<int>(i) * lineHeight;
        if (tabWidth <= 0) {
            PaintText(d, QPointF(x, ly), lines[i], TA_LEFT | TA_TOP, (format & DT_NOCLIP) ? nullptr : &clip);
        } else {
            int at = 0;
            const QStringList parts = lines[i].split(u'\t');
            for (qsizetype k = 0; k < parts.size(); ++k) {
                if (k > 0) at = (at / tabWidth + 1) * tabWidth;
                PaintText(d, QPointF(x + at, ly), parts[k], TA_LEFT | TA_TOP, (format & DT_NOCLIP) ? nullptr : &clip);
                at += Advance(d, fm, parts[k]);
            }
        }
    }
    d.s.textAlign = savedAlign;
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) return y - box.top + lineHeight;
    return total;
}

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }

CSize CDC::GetTextExtent(const char16_t* text, int length) const {
    if (!m_hDC) return CSize(0, 0);
    const FontMeasure fm = Metrics(*d_);
    return CSize(Advance(*d_, fm, QText(text, std::max(length, 0))), fm.height());
}

BOOL CDC::GetTextMetrics(TEXTMETRICW* tm) const {
    if (!m_hDC || !tm) return FALSE;
    const FontMeasure fm = Metrics(*d_);
    const LOGFONTW& lf = d_->s.fontObj->font;
    std::memset(tm, 0, sizeof *tm);
    tm->tmAscent = fm.ascent();
    tm->tmDescent = fm.descent();
    tm->tmHeight = tm->tmAscent + tm->tmDescent;
    tm->tmInternalLeading = std::max<LONG>(0, tm->tmHeight - fm.em(*d_));
    tm->tmExternalLeading = fm.leading();
    tm->tmAveCharWidth = fm.averageCharWidth();
    tm->tmMaxCharWidth = fm.maxWidth();
    tm->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = d_->dpi;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFFFC;
    tm->tmDefaultChar = 0x30FB;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    tm->tmPitchAndFamily = lf.lfPitchAndFamily;
    tm->tmCharSet = lf.lfCharSet;
    return TRUE;
}

int CDC::GetTextFace(CString& face) const {
    const LOGFONTW& lf = d_->s.fontObj->font;
    face = CString(lf.lfFaceName, static_cast<int>(std::char_traits<char16_t>::length(lf.lfFaceName)));
    return face.GetLength();
}

int CDC::SetTextCharacterExtra(int extra) { return std::exchange(d_->s.charExtra, extra); }
