// The ordinary slab's earthwork solids on a plane slope: the leveling
// concrete and broken stone layers under the slab (its plan shape, or the
// slope rectangle widened by 100 with extra excavation) and the excavation
// (a prism of the outline, or a pit over the slope rectangle set back by the
// working space and the slope).
#include <algorithm>
#include <cmath>
#include <vector>

#include "material/kit/mitre.h"
#include "material/kit/workarea.h"
#include "material/lists/list.h"
#include "material/slab/normalslab.h"
#include "material/slab/slabframe.h"
#include "object/boolean.h"

using namespace slabgeom;

namespace {
constexpr double kTol = 0.0001;
constexpr double kExtraWidth = 100.0;

// What the earthwork solids share: the depth of the underside below the
// top plane and the layer thicknesses in force.
struct Underside {
    double drop = 0.0;  // vertical, from the top plane down to the underside
    double lev = 0.0;
    double stone = 0.0;
    double Z(const SlabFrame& f, const GPoint2d& q) const { return f.LiftZ(q) - drop; }
};

Underside UndersideOf(const SNormalSlab& slab, const SlabFrame& f, bool extras) {
    Underside u;
    const double t = f.start + (extras ? slab.m_dExtraBottom : 0.0);
    u.drop = t / f.h;  // the thickness across the slope, measured vertically
    const SList* list = slab.List();
    if (list) {
        const int part = SUnderConcreteList::fromBaseParts(slab.GetBaseParts());
        if (slab.IsLevelingConcrete()) u.lev = list->m_UnderConcrete.GetLevelingConcreteThickness(part);
        if (slab.IsBrokenStone()) u.stone = list->m_UnderConcrete.GetBrokenStoneThickness(part);
    }
    return u;
}

// The outline's edges moved outward by w: vertices along their mitres,
// points inside arcs along the arc's normal.
std::vector<Edge> Widened(const SlabFrame& f, double w) {
    if (w == 0.0) return f.edges;
    const GFrame2d& g = f.frame;
    const int n = g.GetSize();
    const double sense = g.GetSpace() < 0.0 ? -1.0 : 1.0;  // right-hand normals point out of a ccw outline
    std::vector<kit::Mitre2d> mitres(n);
    for (int i = 0; i < n; ++i) {
        mitres[i] = kit::MitreOf(g.EndEdgePerpendicular(g.Previous(i)), g.StartEdgePerpendicular(i));
        mitres[i].dir = GVector2d(sense * mitres[i].dir.x, sense * mitres[i].dir.y);
    }
    const auto byMitre = [&](const GPoint2d& p, int i) {
        const double k = w * mitres[i].fac;
        return GPoint2d(p.x + k * mitres[i].dir.x, p.y + k * mitres[i].dir.y);
    };
    std::vector<Edge> out = f.edges;
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        GPoints2d& pts = out[i].pts;
        const INT_PTR m = pts.GetSize();
        for (INT_PTR j = 0; j < m; ++j) {
            if (j == 0) {
                pts[j] = byMitre(f.edges[i].pts[j], i);
            } else if (j == m - 1) {
                pts[j] = byMitre(f.edges[i].pts[j], g.Next(i));
            } else {
                const GVector2d nrm = g.GetPerpendicular(i, f.edges[i].pts[j]);
                pts[j] = GPoint2d(pts[j].x + sense * w * nrm.x, pts[j].y + sense * w * nrm.y);
            }
        }
    }
    return out;
}

// The sixteen points of a piece widened beyond the slope rectangle: set-back
// s[k] at corner k, each point at the height of its corner minus dz.
void WidePoints(const SlabFrame& f, const double (&s)[4], const double (&z)[4], GPoint3d* p) {
    p[0] = At(f.Shift(f.R[1], s[1], s[1]), z[1]);
    p[1] = At(f.Shift(f.R[0], -s[0], s[0]), z[0]);
    p[2] = At(f.Shift(f.R[0], -s[0], 0.0), z[0]);
    p[3] = At(f.Shift(f.R[1], s[1], 0.0), z[1]);
    p[4] = At(f.Shift(f.R[3], s[3], 0.0), z[3]);
    p[5] = At(f.Shift(f.R[2], -s[2], 0.0), z[2]);
    p[6] = At(f.Shift(f.R[2], -s[2], -s[2]), z[2]);
    p[7] = At(f.Shift(f.R[3], s[3], -s[3]), z[3]);
}

}  // namespace

void SNormalSlab::MakeLayer(SObject* solid, const SlabFrame& f, int kind, bool extras) const {
    const Underside u = UndersideOf(*this, f, extras);
    const double top = kind == kLevelingSolid ? 0.0 : u.lev;
    const double bottom = kind == kLevelingSolid ? u.lev : u.lev + u.stone;
    if (bottom - top <= kTol) return;  // the layer is not in force
    const double w = IsExtraExcavated() ? kExtraWidth : 0.0;
    double zc[4];
    for (int k = 0; k < 4; ++k) zc[k] = u.Z(f, f.R[k]);
    SObject box, prism;
    if (w == 0.0) {
        const int order[4] = {0, 1, 3, 2};
        GPoint3d q[8];
        for (int k = 0; k < 4; ++k) {
            q[k] = At(f.R[order[k]], zc[order[k]] - top);
            q[k + 4] = At(f.R[order[k]], zc[order[k]] - bottom);
        }
        Box(&box, q, FaceFlags{IsLid(), IsBottom(), IsSide()});
    } else {
        const double s[4] = {w, w, w, w};
        const double zt[4] = {zc[0] - top, zc[1] - top, zc[2] - top, zc[3] - top};
        const double zb[4] = {zc[0] - bottom, zc[1] - bottom, zc[2] - bottom, zc[3] - bottom};
        GPoint3d p[16];
        WidePoints(f, s, zt, p);
        WidePoints(f, s, zb, p + 8);
        WideBox(&box, p, false, false, IsSide(), IsSide());
    }
    double zlo, zhi;
    ZRange(box, zlo, zhi);
    ClipPrism(&prism, Widened(f, w), zlo, zhi, FaceFlags{IsLid(), IsBottom(), IsSide()});
    BooleanObjectAnd(solid, &box, &prism);
    solid->Setup();
}

void SNormalSlab::MakeExcavation(SObject* solid, const SlabFrame& f, bool extras) const {
    const SList* list = List();
    if (!list) return;
    const Underside u = UndersideOf(*this, f, extras);
    const auto zb = [&](const GPoint2d& q) { return u.Z(f, q) - u.lev - u.stone; };
    const double gl = list->m_Floor.GetExcavationGL(m_dwFloorID);
    double zlow = HUGE_VAL;
    for (const Edge& e : f.edges) zlow = std::min(zlow, zb(e.pts[0]));
    const double depth = gl - zlow;
    if (!(depth > kTol)) return;
    const kit::WorkArea wa = kit::GetWorkArea(&list->m_UnderConcrete, depth, IsExtraExcavated(), IsSlopeExcavated());
    if (!IsExtraExcavated() && !IsSlopeExcavated()) {
        // Straight down along the outline.
        GPoints3d top, bottom;
        for (const Edge& e : f.edges)
            for (INT_PTR j = 0; j + 1 < e.pts.GetSize(); ++j) {
                const GPoint2d& a = e.pts[j];
                const GPoint2d& b = e.pts[j + 1];
                Face(solid, {At(a, gl), At(a, zb(a)), At(b, zb(b)), At(b, gl)}, kFaceSide, false);
                top.Add(At(a, gl));
                bottom.Add(At(a, zb(a)));
            }
        Face(solid, top, kFaceLid, false);
        Face(solid, bottom, kFaceBottom, false);
        solid->Setup();
        return;
    }
    // The pit over the slope rectangle, leaning out by the slope.
    double zc[4], wt[4], glz[4];
    const double ww[4] = {wa.width, wa.width, wa.width, wa.width};
    for (int k = 0; k < 4; ++k) {
        zc[k] = zb(f.R[k]);
        wt[k] = (gl - zc[k]) * wa.slope + wa.width;
        glz[k] = gl;
    }
    GPoint3d p[16];
    WidePoints(f, wt, glz, p);
    WidePoints(f, ww, zc, p + 8);
    Face(solid, {p[0], p[1], p[2], p[3]}, kFaceLid, false);
    Face(solid, {p[4], p[5], p[2], p[3]}, kFaceLid, false);
    Face(solid, {p[4], p[5], p[6], p[7]}, kFaceLid, false);
    Face(solid, {p[15], p[14], p[13], p[12]}, kFaceBottom, false);
    Face(solid, {p[11], p[10], p[13], p[12]}, kFaceBottom, false);
    Face(solid, {p[11], p[10], p[9], p[8]}, kFaceBottom, false);
    for (const auto& q : {std::initializer_list<int>{15, 14, 6, 7}, {0, 1, 9, 8}, {0, 3, 11, 8}, {4, 3, 11, 12},
                          {4, 7, 15, 12}, {1, 2, 10, 9}, {5, 2, 10, 13}, {5, 6, 14, 13}}) {
        GPoints3d poly;
        for (int k : q) poly.Add(p[k]);
        Face(solid, poly, kFaceSide, false);
    }
    solid->Setup();
}
