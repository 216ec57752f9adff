// Drawing of the converted content into a plan view: colours adapted to the
// background, dimmed or grey on request; texts in cached fonts.
#include <algorithm>
#include <cmath>
#include <vector>

#include "material/underlay/underlay.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

namespace {

constexpr COLORREF kHighlight = RGB(0, 128, 255);     // 0xFF8000
constexpr COLORREF kHandleFill = RGB(0, 102, 204);    // 0xCC6600

int Luminance(COLORREF c) {
    return static_cast<int>(0.299 * GetRValue(c) + 0.587 * GetGValue(c) + 0.114 * GetBValue(c));
}

POINT ToPoint(const GPoint2d& q) {
    const CPoint c = q;
    return POINT{c.x, c.y};
}

// Whether the segment a-b meets the rectangle (edges included).
bool SegmentMeetsRect(POINT a, POINT b, const CRect& r) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(a.x - r.left), double(r.right - a.x), double(a.y - r.top), double(r.bottom - a.y)};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

struct Screen {
    const SView& view;
    std::vector<POINT> Points(const GPoints3d& pts) const {
        std::vector<POINT> out(static_cast<size_t>(pts.GetSize()));
        for (INT_PTR i = 0; i < pts.GetSize(); ++i) out[static_cast<size_t>(i)] = ToPoint(view.GetPoint2d(pts[i]));
        return out;
    }
};

bool AnySegmentVisible(const std::vector<POINT>& pts, const CRect& r) {
    for (size_t i = 1; i < pts.size(); ++i)
        if (SegmentMeetsRect(pts[i - 1], pts[i], r)) return true;
    return false;
}

// The bounds' two corners more than one pixel apart in x and in y.
bool LargerThanPixel(const std::vector<POINT>& bounds) {
    if (bounds.size() < 2) return false;
    return std::abs(bounds[1].x - bounds[0].x) > 1 && std::abs(bounds[1].y - bounds[0].y) > 1;
}

XFORM Multiply(const XFORM& a, const XFORM& b) {  // a then b
    XFORM r;
    r.eM11 = a.eM11 * b.eM11 + a.eM12 * b.eM21;
    r.eM12 = a.eM11 * b.eM12 + a.eM12 * b.eM22;
    r.eM21 = a.eM21 * b.eM11 + a.eM22 * b.eM21;
    r.eM22 = a.eM21 * b.eM12 + a.eM22 * b.eM22;
    r.eDx = a.eDx * b.eM11 + a.eDy * b.eM21 + b.eDx;
    r.eDy = a.eDx * b.eM12 + a.eDy * b.eM22 + b.eDy;
    return r;
}

std::vector<Gdiplus::PointF> ToPointsF(const std::vector<POINT>& pts) {
    std::vector<Gdiplus::PointF> out;
    out.reserve(pts.size());
    for (const POINT& p : pts) out.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
    return out;
}

}  // namespace

COLORREF SUnderlay::AutomaticColorAdjustment(DWORD colour, DWORD background) {
    const COLORREF c = colour & 0xFFFFFFu, b = background & 0xFFFFFFu;
    const int dr = std::abs(int(GetRValue(b)) - int(GetRValue(c)));
    const int dg = std::abs(int(GetGValue(b)) - int(GetGValue(c)));
    const int db = std::abs(int(GetBValue(b)) - int(GetBValue(c)));
    const int lc = Luminance(c), lb = Luminance(b);
    if (dr + dg + db < 70 && std::abs(lb - lc) < 50) return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c));
    if (lc >= 50) {
        if (lc > 200 && lb > 200) return RGB(GetRValue(c) / 2, GetGValue(c) / 2, GetBValue(c) / 2);
        return c;
    }
    if (lb < 80) {
        auto up = [](int v) { return std::min(static_cast<int>(v * 2.5), 255); };
        return RGB(up(GetRValue(c)), up(GetGValue(c)), up(GetBValue(c)));
    }
    return c;
}

COLORREF SUnderlay::EntityColor(COLORREF c, COLORREF background, int mode) const {
    COLORREF colour;
    if (m_bMonoChrome) {
        const int y = Luminance(c);
        colour = RGB(y, y, y);
    } else {
        const double k = static_cast<double>(m_dwBrightness);
        auto dim = [k](int v) { return static_cast<int>(static_cast<long long>(std::floor(v / 10.0 * k)) & 0xFF); };
        colour = RGB(dim(GetRValue(c)), dim(GetGValue(c)), dim(GetBValue(c)));
    }
    colour = AutomaticColorAdjustment(colour, background);
    if (mode != 1) colour = RGB(GetRValue(colour) >> 1, GetGValue(colour) >> 1, GetBValue(colour) >> 1) | 0x02000000u;
    return colour;
}

XFORM SUnderlay::CalRotateMatrix(double a, const GPoint2d& c) {
    const double ca = std::cos(a), sa = std::sin(a);
    XFORM x;
    x.eM11 = static_cast<float>(ca);
    x.eM12 = static_cast<float>(-sa);
    x.eM21 = static_cast<float>(sa);
    x.eM22 = static_cast<float>(ca);
    x.eDx = static_cast<float>(c.x - c.x * ca - c.y * sa);
    x.eDy = static_cast<float>(c.y - c.y * ca + c.x * sa);
    return x;
}

ULONGLONG SUnderlay::FontKey(double height, double width, const SRadian& angle) {
    const long long h = static_cast<long long>(std::floor(height * 1.48 + 0.5));
    const long long w = static_cast<long long>(std::floor(width + 0.5));
    const long long a = static_cast<long long>(std::floor(angle.GetAngle() * 10.0 + 0.5));
    return (static_cast<ULONGLONG>(a & 0xFFFF) << 32) | (static_cast<ULONGLONG>(w & 0xFFFF) << 16) |
           static_cast<ULONGLONG>(h & 0xFFFF);
}

HFONT SUnderlay::GetFont(double height, double width, const SRadian& angle) const {
    const ULONGLONG key = FontKey(height, width, angle);
    HFONT font = nullptr;
    if (m_FontCache.Lookup(key, font)) return font;
    const int h = static_cast<int>(std::floor(height * 1.48 + 0.5));
    const int w = static_cast<int>(std::floor(width + 0.5));
    const int a = static_cast<int>(std::floor(angle.GetAngle() * 10.0 + 0.5));
    font = CreateFontW(h, w, a, a, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_TT_PRECIS, 0x1F, 2, DEFAULT_PITCH,
                       u"Meiryo UI");
    m_FontCache.SetAt(key, font);
    if (m_FontCache.GetCount() > kFontCacheLimit) {
        std::vector<ULONGLONG> evict;
        POSITION pos = m_FontCache.GetStartPosition();
        while (pos && static_cast<int>(evict.size()) < kFontCacheEvict) {
            ULONGLONG k = 0;
            HFONT f = nullptr;
            m_FontCache.GetNextAssoc(pos, k, f);
            if (k != key) evict.push_back(k);
        }
        for (ULONGLONG k : evict) {
            HFONT f = nullptr;
            if (m_FontCache.Lookup(k, f) && f) DeleteObject(f);
            m_FontCache.RemoveKey(k);
        }
    }
    return font;
}

void SUnderlay::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc || mode == 0 || !m_bVisible) return;
    const COLORREF background = SView::GetBackColor();
    const CRect visible = view.GetVisibleWorldRect();
    const bool cull = m_UnderlayAngle.GetRadian() == 0.0;
    const Screen screen{view};

    const int oldMode = dc->SetGraphicsMode(GM_ADVANCED);
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    CGdiObject* oldPen = dc->SelectStockObject(DC_PEN);

    const double theta = GetBase().angle.GetRadian() + m_UnderlayAngle.GetRadian();
    const GPoint2d centre = view.GetPoint2d(m_ptStoredPosition.ToGlobal(GetBase()));
    const XFORM world = CalRotateMatrix(2.0 * 3.14159265358979323846 - theta, centre);
    dc->SetWorldTransform(&world);

    auto colourOf = [&](COLORREF c) { return EntityColor(c, background, mode); };
    auto skip = [&](const std::vector<POINT>& pts) { return cull && !AnySegmentVisible(pts, visible); };
    auto highlightThenOwn = [&](COLORREF own, auto&& draw) {
        CPen wide(PS_SOLID, 3, kHighlight);
        CPen* prev = dc->SelectObject(&wide);
        draw();
        CPen thin(PS_SOLID, 1, own & 0xFFFFFFu);
        dc->SelectObject(&thin);
        draw();
        dc->SelectObject(prev);
    };

    const UnderlayInfo& info = m_Converted;

    // Solid fills: the first loop, further loops combined by exclusive or.
    for (INT_PTR i = 0; i < info.solidFills.GetSize(); ++i) {
        const UnderlaySolidFill& e = info.solidFills[i];
        if (e.loops.GetSize() == 0) continue;
        std::vector<POINT> all;
        for (INT_PTR k = 0; k < e.loops.GetSize(); ++k) {
            std::vector<POINT> pts = screen.Points(e.loops[k]);
            if (!pts.empty()) pts.push_back(pts.front());
            all.insert(all.end(), pts.begin(), pts.end());
        }
        if (skip(all)) continue;
        const std::vector<POINT> first = screen.Points(e.loops[0]);
        if (first.size() < 3) continue;
        CRgn region;
        region.CreatePolygonRgn(first.data(), static_cast<int>(first.size()), WINDING);
        for (INT_PTR k = 1; k < e.loops.GetSize(); ++k) {
            const std::vector<POINT> pts = screen.Points(e.loops[k]);
            if (pts.size() < 3) continue;
            CRgn hole;
            hole.CreatePolygonRgn(pts.data(), static_cast<int>(pts.size()), WINDING);
            region.CombineRgn(&region, &hole, RGN_XOR);
        }
        CBrush brush(colourOf(e.color));
        dc->FillRgn(&region, &brush);
    }

    // Polylines.
    for (INT_PTR i = 0; i < info.polylines.GetSize(); ++i) {
        const UnderlayPolyline& e = info.polylines[i];
        const std::vector<POINT> pts = screen.Points(e.points);
        if (pts.size() < 2 || skip(pts)) continue;
        const int n = static_cast<int>(pts.size());
        if (!e.selected) {
            dc->SetDCPenColor(colourOf(e.color));
            dc->Polyline(pts.data(), n);
            continue;
        }
        CPen wide(PS_SOLID, 3, kHighlight);
        CPen* prev = dc->SelectObject(&wide);
        dc->Polyline(pts.data(), n);
        CPen thin(PS_SOLID, 1, e.color & 0xFFFFFFu);
        dc->SelectObject(&thin);
        dc->Polyline(pts.data(), n);
        CBrush fill(kHandleFill);
        CBrush* prevBrush = dc->SelectObject(&fill);
        for (const POINT& p : pts) dc->Rectangle(p.x - 3, p.y - 3, p.x + 3, p.y + 3);
        dc->SelectObject(prevBrush);
        dc->SelectObject(prev);
    }

    // Arcs: box corners, start and end.
    for (INT_PTR i = 0; i < info.arcs.GetSize(); ++i) {
        const UnderlayArc& e = info.arcs[i];
        const std::vector<POINT> pts = screen.Points(e.points);
        if (pts.size() < 4 || skip(pts) || !LargerThanPixel(screen.Points(e.bounds))) continue;
        auto draw = [&] { dc->Arc(pts[0].x, pts[0].y, pts[1].x, pts[1].y, pts[2].x, pts[2].y, pts[3].x, pts[3].y); };
        if (!e.selected) {
            dc->SetDCPenColor(colourOf(e.color));
            draw();
        } else {
            highlightThenOwn(e.color, draw);
        }
    }

    // Ellipses, each turned about its own centre inside the underlay's turn.
    for (INT_PTR i = 0; i < info.ellipses.GetSize(); ++i) {
        const UnderlayEllipse& e = info.ellipses[i];
        const std::vector<POINT> pts = screen.Points(e.points);
        if (pts.size() < 2 || skip(pts) || !LargerThanPixel(screen.Points(e.bounds))) continue;
        if (pts[0].x == pts[1].x || pts[0].y == pts[1].y) continue;
        const XFORM own = CalRotateMatrix(e.rotation.GetRadian(), view.GetPoint2d(e.center));
        const XFORM combined = Multiply(own, world);
        dc->SetWorldTransform(&combined);
        auto draw = [&] {
            if (pts.size() >= 4)
                dc->Arc(pts[0].x, pts[0].y, pts[1].x, pts[1].y, pts[2].x, pts[2].y, pts[3].x, pts[3].y);
            else
                dc->Ellipse(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
        };
        if (!e.selected) {
            dc->SetDCPenColor(colourOf(e.color));
            draw();
        } else {
            highlightThenOwn(e.color, draw);
        }
        dc->SetWorldTransform(&world);
    }

    // Curves and splines through the curve library.
    {
        Gdiplus::Graphics graphics(dc->GetSafeHdc());
        auto stroke = [&](const UnderlayEntity& e, const std::vector<POINT>& pts, bool bezier) {
            const std::vector<Gdiplus::PointF> f = ToPointsF(pts);
            const int n = static_cast<int>(f.size());
            auto draw = [&](const Gdiplus::Pen* pen) {
                if (bezier)
                    graphics.DrawBeziers(pen, f.data(), n);
                else
                    graphics.DrawCurve(pen, f.data(), n);
            };
            Gdiplus::Color colour;
            if (e.selected) {
                const Gdiplus::Pen highlight(Gdiplus::Color(255, 0, 128, 255), 2.0f);
                draw(&highlight);
                colour.SetFromCOLORREF(e.color);
            } else {
                colour.SetFromCOLORREF(colourOf(e.color));
            }
            m_pPen->SetColor(colour);
            draw(m_pPen.get());
        };
        for (INT_PTR i = 0; i < info.curves.GetSize(); ++i) {
            const std::vector<POINT> pts = screen.Points(info.curves[i].points);
            if (pts.size() < 2 || skip(pts)) continue;
            stroke(info.curves[i], pts, false);
        }
        for (INT_PTR i = 0; i < info.splines.GetSize(); ++i) {
            const std::vector<POINT> pts = screen.Points(info.splines[i].controlPoints);
            if (pts.size() < 4 || (pts.size() - 1) % 3 != 0 || skip(pts)) continue;
            stroke(info.splines[i], pts, true);
        }
    }

    // Texts, bottom-left on their position, turned by their angle.
    if (m_bDisplayText && m_dBaseHeight != 0.0) {
        const UINT oldAlign = dc->SetTextAlign(TA_LEFT | TA_BOTTOM);
        const double factor = view.GetSize() * m_dHeight / m_dBaseHeight;
        for (INT_PTR i = 0; i < info.texts.GetSize(); ++i) {
            const UnderlayText& e = info.texts[i];
            const double s = e.height * factor;
            if (!(s > 1.0) || !std::isfinite(s)) continue;
            const GPoint2d q = view.GetPoint2d(e.position);
            const POINT at = ToPoint(q);
            if (cull && !visible.PtInRect(CPoint(at.x, at.y))) continue;
            XFORM own = CalRotateMatrix(-e.angle.GetRadian(), GPoint2d(0.0, 0.0));
            own.eDx = static_cast<float>(q.x);
            own.eDy = static_cast<float>(q.y);
            const XFORM combined = Multiply(own, world);
            dc->SetWorldTransform(&combined);
            const COLORREF oldColour = dc->SetTextColor(colourOf(e.color));
            HGDIOBJ oldFont = dc->SelectObject(reinterpret_cast<HGDIOBJ>(GetFont(s, 0.0, e.angle)));
            dc->TextOut(0, 0, e.text);
            dc->SelectObject(oldFont);
            dc->SetTextColor(oldColour);
            dc->SetWorldTransform(&world);
        }
        dc->SetTextAlign(oldAlign);
    }

    const XFORM identity{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    dc->SetWorldTransform(&identity);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    dc->SetGraphicsMode(oldMode);
}
