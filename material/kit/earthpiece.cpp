#include "material/kit/earthpiece.h"

#include <vector>

#include "material/kit/mitre.h"
#include "object/face.h"

namespace kit {

namespace {

GPoints3d Quad(const GPoint3d& a, const GPoint3d& b, const GPoint3d& c, const GPoint3d& d) {
    GPoints3d q;
    q.Add(a);
    q.Add(b);
    q.Add(c);
    q.Add(d);
    return q;
}

}  // namespace

void AddLayerPiece(SObject* piece, const GFrame2d& placed, double margin, double top, double bottom, bool sideCalc) {
    const int n = placed.GetSize();
    if (!piece || n == 0) return;
    const double e = margin == 0.0 ? 0.0 : (placed.GetSpace() > 0.0 ? margin : -margin);
    const int edges = placed.GetLineSize();
    std::vector<GPoint2d> vertex(n);
    for (int i = 0; i < n; ++i) {
        GPoint2d p = placed.GetPoint(i);
        if (e != 0.0 && edges > 0) {
            const Mitre2d m = MitreOf(placed.EndEdgePerpendicular(placed.Previous(i)), placed.StartEdgePerpendicular(i));
            p = p + m.dir * (e * m.fac);
        }
        vertex[i] = p;
    }
    GPoints3d upper, lower;
    for (int i = 0; i < edges; ++i) {
        GPoints2d pts;
        placed.Transform(i, pts);
        const int m = static_cast<int>(pts.GetSize());
        std::vector<GPoint2d> off(m);
        for (int j = 0; j < m; ++j) {
            if (j == 0)
                off[j] = vertex[i];
            else if (j == m - 1)
                off[j] = vertex[placed.Next(i)];
            else
                off[j] = e != 0.0 ? pts[j] + placed.GetPerpendicular(i, pts[j]) * e : pts[j];
        }
        const SFaceData sideData(kFaceSide, sideCalc, placed.IsCircle(i) ? 1 : 0, 0, 0);
        for (int j = 0; j + 1 < m; ++j) {
            piece->AddFace(Quad(off[j] + top, off[j] + bottom, off[j + 1] + bottom, off[j + 1] + top), sideData);
            upper.Add(off[j] + top);
            lower.Add(off[j] + bottom);
        }
    }
    piece->AddFace(upper, SFaceData(kFaceLid, false, 0, 0, 0));
    piece->AddFace(lower, SFaceData(kFaceBottom, false, 0, 0, 0));
    piece->Setup();
}

void AddRectanglePit(SObject* solid, SRectangle r, double zb, double gl, double width, double slope) {
    if (!solid) return;
    static const int kOrder[4] = {0, 1, 3, 2};
    const double depth = gl - zb;
    r.InflateRect(width, width);
    GPoint3d lo[4], hi[4];
    for (int c = 0; c < 4; ++c) lo[c] = r[kOrder[c]] + zb;
    r.InflateRect(depth * slope, depth * slope);
    for (int c = 0; c < 4; ++c) hi[c] = r[kOrder[c]] + gl;
    GPoints3d bottomFace, topFace;
    for (int c = 0; c < 4; ++c) {
        bottomFace.Add(lo[c]);
        topFace.Add(hi[c]);
    }
    solid->AddFace(bottomFace, SFaceData(kFaceBottom, false, 0, 0, 0));
    solid->AddFace(topFace, SFaceData(kFaceLid, false, 0, 0, 0));
    const SFaceData sideData(kFaceSide, false, 0, 0, 0);
    for (int c = 0; c < 4; ++c) {
        const int d = (c + 1) % 4;
        solid->AddFace(Quad(hi[c], lo[c], lo[d], hi[d]), sideData);
    }
    solid->Setup();
}

}  // namespace kit
