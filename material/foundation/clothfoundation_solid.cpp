// The strip foundation's solids: the body and the rubble swept along the
// axis with mitred joints, the excavation and the leveling-concrete and
// broken-stone layers under it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "material/foundation/clothfoundation.h"
#include "material/kit/workarea.h"
#include "material/lists/list.h"

namespace {

constexpr int kStripPart = 1;  // the strip foundation's part index in the earthwork settings

using kit::CrossLine;

GPoints3d Polygon(std::initializer_list<GPoint3d> points) {
    GPoints3d q;
    for (const GPoint3d& p : points) q.Add(p);
    return q;
}

// The offset point: u across the axis (times the cross-line's factor), v up.
GPoint3d At(const CrossLine& c, double u, double v) {
    GPoint3d p = c.Offset(u);
    p.z += v;
    return p;
}
// The same at an absolute height.
GPoint3d AtZ(const CrossLine& c, double u, double z) {
    GPoint3d p = c.Offset(u);
    p.z = z;
    return p;
}

// A cross-line at an axis end: the plain perpendicular, factor 1.
CrossLine EndLine(const GPoint3d& p, const GVector2d& perp) {
    CrossLine c;
    c.point = p;
    c.dir = perp;
    return c;
}

GPoint3d Along(const GPoint3d& p, const GVector2d& t, double d) { return GPoint3d(p.x + t.x * d, p.y + t.y * d, p.z); }

// The two ends of an open axis: the vertex, its perpendicular and the
// outward tangent.
struct AxisEnd {
    GPoint3d point;
    GVector2d perp, out;
};
std::vector<AxisEnd> OpenEnds(const GFrame3d& g) {
    std::vector<AxisEnd> ends;
    const int n = g.GetSize();
    if (g.IsLoop() || n < 2) return ends;
    ends.push_back({g.GetPoint(0), g.StartEdgePerpendicular(0), -g.StartEdgeTangent(0)});
    ends.push_back({g.GetPoint(n - 1), g.EndEdgePerpendicular(n - 2), g.EndEdgeTangent(n - 2)});
    return ends;
}

}  // namespace

void SClothFoundation::MakeObject(SObject* solid, int kind, int flag) {
    if (!solid) return;
    SMaterial::MakeObject(solid, kind, flag);
    if (kind < kBody || kind > kBrokenStoneSolid) return;
    const GFrame3d g = GetShape();
    const kivFoundationList* row = GetData();
    if (g.GetLineSize() < 1 || !row) return;
    if (kind == kBody) {
        MakeBody(solid, g, *row);
        return;
    }
    const SList* list = List();
    const double lc = list && IsLevelingConcrete() ? list->m_UnderConcrete.GetLevelingConcreteThickness(kStripPart) : 0.0;
    const double bs = list && IsBrokenStone() ? list->m_UnderConcrete.GetBrokenStoneThickness(kStripPart) : 0.0;
    const Band band = GetBand(row->GetRect());
    if (kind == kExcavationSolid)
        MakeExcavation(solid, g, band, lc, bs);
    else if (kind == kLevelingSolid)
        MakeLayer(solid, g, band, 0.0, lc);
    else
        MakeLayer(solid, g, band, lc, lc + bs);
    solid->Setup();
}

void SClothFoundation::MakeBody(SObject* solid, const GFrame3d& g, const kivFoundationList& row) const {
    const Band band = GetBand(row.GetRect());
    const double h4 = row.GetValue(4), h5 = row.GetValue(5);
    const double u[6] = {band.uL, band.tL, band.tH, band.uH, band.uH, band.uL};
    const double v[6] = {h4, h4 + h5, h4 + h5, h4, 0.0, 0.0};
    const kit::SweepFrame sweep(g);
    const int segments = g.GetLineSize();
    for (int i = 0; i < segments; ++i) {
        const bool arc = g.IsCircle(i);
        const SFaceData side(kFaceSide, IsSide(), arc ? 1 : 0, 0, 0);
        const SFaceData slope(kFaceLid, IsLid(), arc ? (std::fabs(h5) > kTol ? 2 : 1) : 0, 0, 0);
        const SFaceData top(kFaceLid, IsLid(), 0, 0, 0);
        const SFaceData bottom(kFaceBottom, IsBottom(), 0, 0, 0);
        const SFaceData* data[6] = {m_nBasePosition == 0 ? &side : &slope, &top, m_nBasePosition == 2 ? &side : &slope,
                                    &side, &bottom, &side};
        const std::vector<CrossLine> lines = sweep.CrossLines(g, i);
        for (size_t j = 1; j < lines.size(); ++j)
            for (int k = 0; k < 6; ++k) {
                const int k1 = (k + 1) % 6;
                solid->AddFace(Polygon({At(lines[j - 1], u[k], v[k]), At(lines[j], u[k], v[k]), At(lines[j], u[k1], v[k1]),
                                        At(lines[j - 1], u[k1], v[k1])}),
                               *data[k]);
            }
    }
    const SFaceData endData(kFaceSide, IsSide(), 0, 0, 0);
    const int n = g.GetSize();
    if (!g.IsLoop()) {
        for (int e : {0, n - 1}) {
            const CrossLine c = EndLine(g.GetPoint(e), sweep.dir[e]);
            GPoints3d hexagon;
            for (int k = 0; k < 6; ++k) hexagon.Add(At(c, u[k], v[k]));
            solid->AddFace(hexagon, endData);
        }
    }
    solid->Setup();
}

void SClothFoundation::MakeRubbleObject(SObject* solid) const {
    if (!solid) return;
    StampRubble(solid);
    const kivFoundationList* row = GetData();
    const GFrame3d g = GetShape();
    if (!row || g.GetLineSize() < 1) return;
    const Band band = GetBand(row->GetRect());
    const double rb = GetRubbleBottom();
    for (int i = 0; i < g.GetSize(); ++i)
        if (g.GetPoint(i).z < rb + kTol) return;
    const double uL = band.uL - 100.0, uH = band.uH + 100.0;
    const kit::SweepFrame sweep(g);
    const SFaceData lid(kFaceLid, false, 0, 0, 0);
    const SFaceData bottom(kFaceBottom, false, 0, 0, 0);
    for (int i = 0; i < g.GetLineSize(); ++i) {
        const SFaceData side(kFaceSide, IsSide(), g.IsCircle(i) ? 1 : 0, 0, 0);
        const std::vector<CrossLine> lines = sweep.CrossLines(g, i);
        for (size_t j = 1; j < lines.size(); ++j) {
            const CrossLine& c0 = lines[j - 1];
            const CrossLine& c1 = lines[j];
            const GPoint3d l0 = At(c0, uL, 0), r0 = At(c0, uH, 0), l1 = At(c1, uL, 0), r1 = At(c1, uH, 0);
            const GPoint3d l0b = AtZ(c0, uL, rb), r0b = AtZ(c0, uH, rb), l1b = AtZ(c1, uL, rb), r1b = AtZ(c1, uH, rb);
            solid->AddFace(Polygon({l0, r0, r1, l1}), lid);
            solid->AddFace(Polygon({l0, l0b, l1b, l1}), side);
            solid->AddFace(Polygon({r0b, l0b, l1b, r1b}), bottom);
            solid->AddFace(Polygon({r0b, r0, r1, r1b}), side);
        }
    }
    const SFaceData endSide(kFaceSide, IsSide(), 0, 0, 0);
    for (const AxisEnd& e : OpenEnds(g)) {
        const CrossLine c = EndLine(e.point, e.perp);
        const GPoint3d a = At(c, uL, 0), b = At(c, uH, 0);
        const GPoint3d cc = Along(a, e.out, 100.0), d = Along(b, e.out, 100.0);
        auto low = [rb](GPoint3d p) {
            p.z = rb;
            return p;
        };
        solid->AddFace(Polygon({a, b, d, cc}), lid);
        solid->AddFace(Polygon({a, low(a), low(cc), cc}), endSide);
        solid->AddFace(Polygon({low(b), low(a), low(cc), low(d)}), bottom);
        solid->AddFace(Polygon({low(b), b, d, low(d)}), endSide);
        solid->AddFace(Polygon({low(cc), cc, d, low(d)}), endSide);
    }
    solid->Setup();
}

void SClothFoundation::MakeExcavation(SObject* solid, const GFrame3d& g, const Band& band, double lc, double bs) const {
    const SList* list = List();
    if (!list) return;
    const bool rubble = IsRubble();
    const double rb = GetRubbleBottom();
    const double gl = list->m_Floor.GetExcavationGL(m_dwFloorID);
    double deepest = rb;
    if (!rubble) {
        deepest = g.GetPoint(0).z - lc - bs;
        for (int i = 1; i < g.GetSize(); ++i) deepest = std::min(deepest, g.GetPoint(i).z - lc - bs);
    }
    if (gl - deepest <= kTol) return;
    kit::WorkArea work = kit::GetWorkArea(&list->m_UnderConcrete, gl - deepest, IsExtraExcavated(), IsSlopeExcavated());
    if (rubble) work.width += 100.0;
    const double ws = work.width, sl = work.slope;
    auto bottomZ = [&](const GPoint3d& q) { return rubble ? rb : q.z - lc - bs; };
    auto depth = [&](const GPoint3d& q) { return gl - bottomZ(q); };
    const SFaceData lid(kFaceLid, false, 0, 0, 0);
    const SFaceData side(kFaceSide, false, 0, 0, 0);
    const SFaceData bottom(kFaceBottom, false, 0, 0, 0);
    struct Ring {
        GPoint3d tl, tr, bl, br;
    };
    auto ring = [&](const CrossLine& c) {
        const double d = depth(c.point), zb = bottomZ(c.point);
        return Ring{AtZ(c, band.uL - ws - sl * d, gl), AtZ(c, band.uH + ws + sl * d, gl), AtZ(c, band.uL - ws, zb),
                    AtZ(c, band.uH + ws, zb)};
    };
    const kit::SweepFrame sweep(g);
    for (int i = 0; i < g.GetLineSize(); ++i) {
        const std::vector<CrossLine> lines = sweep.CrossLines(g, i);
        for (size_t j = 1; j < lines.size(); ++j) {
            const Ring a = ring(lines[j - 1]), b = ring(lines[j]);
            solid->AddFace(Polygon({a.tl, a.tr, b.tr, b.tl}), lid);
            solid->AddFace(Polygon({a.tl, a.bl, b.bl, b.tl}), side);
            solid->AddFace(Polygon({a.br, a.bl, b.bl, b.br}), bottom);
            solid->AddFace(Polygon({a.br, a.tr, b.tr, b.br}), side);
        }
    }
    for (const AxisEnd& e : OpenEnds(g)) {
        const Ring a = ring(EndLine(e.point, e.perp));
        const double d = depth(e.point);
        const Ring b{Along(a.tl, e.out, sl * d + ws), Along(a.tr, e.out, sl * d + ws), Along(a.bl, e.out, ws),
                     Along(a.br, e.out, ws)};
        solid->AddFace(Polygon({a.tl, a.tr, b.tr, b.tl}), lid);
        solid->AddFace(Polygon({a.tl, a.bl, b.bl, b.tl}), side);
        solid->AddFace(Polygon({a.br, a.bl, b.bl, b.br}), bottom);
        solid->AddFace(Polygon({a.br, a.tr, b.tr, b.br}), side);
        solid->AddFace(Polygon({b.bl, b.tl, b.tr, b.br}), side);
    }
}

void SClothFoundation::MakeLayer(SObject* solid, const GFrame3d& g, const Band& band, double ht, double hb) const {
    const double m = IsExtraExcavated() ? 100.0 : 0.0;
    const SFaceData lid(kFaceLid, false, 0, 0, 0);
    const SFaceData bottom(kFaceBottom, false, 0, 0, 0);
    // Points a, b, c, d at the top and a', b', c', d' at the bottom.
    struct Ring {
        GPoint3d p[8];
    };
    auto ring = [&](const CrossLine& c) {
        const double u[4] = {band.uL - m, band.uL, band.uH + m, band.uH};
        Ring r;
        for (int k = 0; k < 4; ++k) {
            r.p[k] = At(c, u[k], -ht);
            r.p[k + 4] = At(c, u[k], -hb);
        }
        return r;
    };
    enum { A, B, C, D, A_, B_, C_, D_ };
    auto join = [&](const Ring& r0, const Ring& r1, const SFaceData& side) {
        auto q = [&](int i, int j) { return Polygon({r0.p[i], r0.p[j], r1.p[j], r1.p[i]}); };
        solid->AddFace(q(B, D), lid);
        solid->AddFace(q(B, A), lid);
        solid->AddFace(q(A_, A), side);
        solid->AddFace(q(A_, B_), bottom);
        solid->AddFace(q(D_, B_), bottom);
        solid->AddFace(q(D_, C_), bottom);
        solid->AddFace(q(C, C_), side);
        solid->AddFace(q(C, D), lid);
    };
    const kit::SweepFrame sweep(g);
    for (int i = 0; i < g.GetLineSize(); ++i) {
        const SFaceData side(kFaceSide, IsSide(), g.IsCircle(i) ? 1 : 0, 0, 0);
        const std::vector<CrossLine> lines = sweep.CrossLines(g, i);
        for (size_t j = 1; j < lines.size(); ++j) join(ring(lines[j - 1]), ring(lines[j]), side);
    }
    const SFaceData endSide(kFaceSide, IsSide(), 0, 0, 0);
    for (const AxisEnd& e : OpenEnds(g)) {
        const Ring r0 = ring(EndLine(e.point, e.perp));
        Ring r1;
        for (int k = 0; k < 8; ++k) r1.p[k] = Along(r0.p[k], e.out, m);
        if (m > 0.0) join(r0, r1, endSide);
        solid->AddFace(Polygon({r1.p[A], r1.p[B], r1.p[D], r1.p[C], r1.p[C_], r1.p[D_], r1.p[B_], r1.p[A_]}), endSide);
    }
}
