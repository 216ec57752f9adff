#include "platform/gfx/gdiplus.h"

#include <QPainterPath>

#include "platform/gfx/dc_internal.h"

namespace Gdiplus {

std::vector<PointF> CardinalBeziers(const PointF* p, INT n, REAL t) {
    std::vector<PointF> out;
    if (!p || n < 2) return out;
    out.push_back(p[0]);
    for (INT i = 0; i + 1 < n; ++i) {
        const PointF& prev = p[i > 0 ? i - 1 : 0];
        const PointF& a = p[i];
        const PointF& b = p[i + 1];
        const PointF& next = p[i + 2 < n ? i + 2 : n - 1];
        out.emplace_back(a.X + t * (b.X - prev.X) / 3, a.Y + t * (b.Y - prev.Y) / 3);
        out.emplace_back(b.X - t * (next.X - a.X) / 3, b.Y - t * (next.Y - a.Y) / 3);
        out.push_back(b);
    }
    return out;
}

namespace {
std::vector<PointF> ToF(const Point* p, INT n) {
    std::vector<PointF> out;
    for (INT i = 0; p && i < n; ++i) out.emplace_back(static_cast<REAL>(p[i].X), static_cast<REAL>(p[i].Y));
    return out;
}
}  // namespace

Status Graphics::Draw(const char* name, const Pen* pen, const std::vector<PointF>& pts, bool curved) {
    CDC* dc = CDC::FromHandle(dc_);
    if (!dc || !pen) return last_ = InvalidParameter;
    QPainterPath path;
    if (!pts.empty()) path.moveTo(pts[0].X, pts[0].Y);
    if (curved) {
        for (size_t i = 1; i + 2 < pts.size(); i += 3)
            path.cubicTo(pts[i].X, pts[i].Y, pts[i + 1].X, pts[i + 1].Y, pts[i + 2].X, pts[i + 2].Y);
    } else {
        for (size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i].X, pts[i].Y);
    }
    const Color& c = pen->ColorValue();
    dc->StrokeQtPath(path, QColor(c.GetR(), c.GetG(), c.GetB(), c.GetA()), pen->GetWidth(),
                     mode_ == SmoothingModeAntiAlias || mode_ == SmoothingModeHighQuality, name);
    return last_ = Ok;
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
    return Draw("DrawLines", pen, {PointF(x1, y1), PointF(x2, y2)}, false);
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count) {
    if (!points || count < 2) return last_ = InvalidParameter;
    return Draw("DrawLines", pen, std::vector<PointF>(points, points + count), false);
}

Status Graphics::DrawLines(const Pen* pen, const Point* points, INT count) {
    const std::vector<PointF> f = ToF(points, count);
    return DrawLines(pen, f.data(), count);
}

Status Graphics::DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension) {
    if (!points || count < 2) return last_ = InvalidParameter;
    return Draw("DrawCurve", pen, CardinalBeziers(points, count, tension), true);
}

Status Graphics::DrawCurve(const Pen* pen, const Point* points, INT count, REAL tension) {
    const std::vector<PointF> f = ToF(points, count);
    return DrawCurve(pen, f.data(), count, tension);
}

Status Graphics::DrawBeziers(const Pen* pen, const PointF* points, INT count) {
    if (!points || count < 4 || (count - 1) % 3 != 0) return last_ = InvalidParameter;
    return Draw("DrawBeziers", pen, std::vector<PointF>(points, points + count), true);
}

Status Graphics::DrawBeziers(const Pen* pen, const Point* points, INT count) {
    const std::vector<PointF> f = ToF(points, count);
    return DrawBeziers(pen, f.data(), count);
}

}  // namespace Gdiplus
