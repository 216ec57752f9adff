// The band between two offsets of a plan polyline with arcs (a drain's
// groove on either side of its reference line).
#include <cmath>

#include "material/edit/active.h"

namespace {
OffsetPoint Offset(const GPoint2d& p, const GVector2d& d, double f, double o1, double o2) {
    OffsetPoint r;
    r.first = GPoint2d(p.x + d.x * f * o1, p.y + d.y * f * o1);
    r.second = GPoint2d(p.x + d.x * f * o2, p.y + d.y * f * o2);
    r.centre = p;
    return r;
}

}  // namespace

std::vector<SActive::VertexDirection> SActive::VertexDirections(const GFrame2d& frame) {
    const int n = frame.GetSize();
    std::vector<VertexDirection> out(static_cast<size_t>(n));
    for (int i = 0; i < n && n >= 2; ++i) {
        VertexDirection& v = out[static_cast<size_t>(i)];
        if (i == 0) {
            v.dir = frame.StartEdgePerpendicular(0);
        } else if (i == n - 1) {
            v.dir = frame.EndEdgePerpendicular(i - 1);
        } else {
            // The mitre: along the bisector, 1 / cos of half the turn.
            const GVector2d a = frame.EndEdgePerpendicular(i - 1);
            const GVector2d b = frame.StartEdgePerpendicular(i);
            v.dir = GVector2d(a.x + b.x, a.y + b.y);
            v.factor = std::sqrt(2.0 / (a.x * b.x + a.y * b.y + 1.0));
        }
    }
    return out;
}

std::vector<OffsetPoint> SActive::GetOffsetStrip(SLines3d& outline, const GFrame2d& frame, double offset1,
                                                 double offset2) {
    outline.RemoveAll();
    std::vector<OffsetPoint> records;
    const int n = frame.GetSize();
    if (n < 2) return records;
    const std::vector<VertexDirection> dirs = VertexDirections(frame);
    for (int j = 0; j + 1 < n; ++j) {
        GPoints2d pts;
        frame.Transform(j, pts);
        const int m = static_cast<int>(pts.GetSize()) - 1;
        for (int k = 0; k <= m; ++k) {
            if (k == 0 && j > 0) continue;  // the shared vertex is listed once
            GVector2d d;
            double f = 1.0;
            if (k == 0) {
                d = dirs[static_cast<size_t>(j)].dir;
                f = dirs[static_cast<size_t>(j)].factor;
            } else if (k == m) {
                d = dirs[static_cast<size_t>(j + 1)].dir;
                f = dirs[static_cast<size_t>(j + 1)].factor;
            } else {
                const GVector2d t = frame.GetTangent(j, pts[k]);
                d = GVector2d(t.y, -t.x);
            }
            records.push_back(Offset(pts[k], d, f, offset1, offset2));
        }
    }
    if (records.size() >= 2) {
        SLines2d band;
        for (size_t i = 0; i + 1 < records.size(); ++i) band.Add(SLine2d(records[i].first, records[i + 1].first));
        band.Add(SLine2d(records.back().first, records.back().second));
        for (size_t i = records.size() - 1; i > 0; --i)
            band.Add(SLine2d(records[i].second, records[i - 1].second));
        band.Add(SLine2d(records.front().second, records.front().first));
        outline = band;
    }
    return records;
}
