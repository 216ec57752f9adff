// The precast girder's body: the section outline swept along the axis, one
// closed piece per axis segment with mitred ends, united into the body.
// Faces are typed by the chord of their outline edge.
#include <cmath>
#include <vector>

#include "material/girder/girderpc.h"
#include "material/kit/mitre.h"
#include "material/lists/list.h"
#include "object/boolean.h"

namespace {

constexpr double kTol = 0.0001;

double VerticalFactor(const GVector3d& t) { return std::sqrt(std::max(0.0, 1.0 - t.z * t.z)); }

// A section point (x, y) at a cross-line: across in plan by x (times the
// mitre factor), down by y scaled by c.
GPoint3d Place(const kit::CrossLine& line, double c, const GPoint2d& s) {
    GPoint3d p = line.Offset(s.x);
    p.z -= s.y * c;
    return p;
}

struct OutlineEdge {
    GPoints2d pts;
    bool arc = false;
    int type = kFaceSide;
    double ax = 0.0, ay = 0.0;
};

}  // namespace

void SGirderPC::MakeObject(SObject* solid, int kind, int flag, bool) const {
    if (!solid) return;
    const_cast<SGirderPC*>(this)->SMaterial::MakeObject(solid, kind, flag);
    if (kind != kBody || SegmentCount() < 1) return;
    const kivGirderPCData* cell = GetData();
    if (!cell) return;
    const GFrame2d outline = GetPlacedSection();
    const int edgesK = outline.GetLineSize();
    if (edgesK < 1) return;
    const double sigma = outline.GetSpace() < 0.0 ? -1.0 : 1.0;
    std::vector<OutlineEdge> edges(edgesK);
    for (int k = 0; k < edgesK; ++k) {
        OutlineEdge& e = edges[k];
        outline.Transform(k, e.pts);
        e.arc = outline.IsCircle(k);
        const int r = static_cast<int>(e.pts.GetSize());
        const double dx = e.pts[r - 1].x - e.pts[0].x, dy = e.pts[r - 1].y - e.pts[0].y;
        e.ax = std::fabs(dx);
        e.ay = std::fabs(dy);
        if (sigma * dx >= e.ay - kTol)
            e.type = kFaceLid;
        else if (-sigma * dx >= e.ay - kTol)
            e.type = kFaceBottom;
        else
            e.type = kFaceSide;
    }
    const GFrame3d g = GetShape();
    const kit::SweepFrame sweep(g);
    const SFaceData endData(kFaceSide, IsSide(), 0, 0, 0);
    for (int i = 0; i < SegmentCount() && i < g.GetLineSize(); ++i) {
        const std::vector<kit::CrossLine> lines = sweep.CrossLines(g, i);
        const int m = static_cast<int>(lines.size());
        if (m < 2) continue;
        std::vector<double> c(m);
        for (int j = 0; j < m; ++j) {
            GVector3d t;
            if (j == 0)
                t = g.StartEdgeTangent3d(i);
            else if (j == m - 1)
                t = g.EndEdgeTangent3d(i);
            else
                t = g.GetTangent3d(i, lines[j].point);
            c[j] = VerticalFactor(t);
        }
        const bool arcAxis = g.IsCircle(i);
        const bool rising = std::fabs(lines[0].point.z - lines[m - 1].point.z) > kTol;
        auto ring = [&](int j) {
            GPoints3d poly;
            for (const OutlineEdge& e : edges)
                for (int l = 1; l < static_cast<int>(e.pts.GetSize()); ++l) poly.Add(Place(lines[j], c[j], e.pts[l]));
            return poly;
        };
        SObject piece;
        piece.AddFace(ring(0), endData);
        for (const OutlineEdge& e : edges) {
            int form = 0;
            if (!e.arc)
                form = !arcAxis ? 0 : rising ? 4 : e.ay <= kTol ? 0 : e.ax <= kTol ? 1 : 2;
            else
                form = !arcAxis ? 1 : rising ? 4 : 3;
            const bool calc = e.type == kFaceLid ? IsLid() : e.type == kFaceBottom ? IsBottom() : IsSide();
            const SFaceData data(e.type, calc, form, 0, 0);
            for (int j = 1; j < m; ++j)
                for (int l = 1; l < static_cast<int>(e.pts.GetSize()); ++l) {
                    GPoints3d q;
                    q.Add(Place(lines[j - 1], c[j - 1], e.pts[l - 1]));
                    q.Add(Place(lines[j - 1], c[j - 1], e.pts[l]));
                    q.Add(Place(lines[j], c[j], e.pts[l]));
                    q.Add(Place(lines[j], c[j], e.pts[l - 1]));
                    piece.AddFace(q, data);
                }
        }
        piece.AddFace(ring(m - 1), endData);
        piece.Setup();
        BooleanObjectOr(solid, &piece);
    }
    solid->Setup();
}
