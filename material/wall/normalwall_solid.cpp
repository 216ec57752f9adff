// The normal wall's concrete body: the band across the outline between the
// face offsets, mitred at every vertex, lid and bottom following the top and
// bottom lines, with end faces at the ends of an open wall.
#include <algorithm>

#include "material/lists/list.h"
#include "material/wall/normalwall.h"
#include "material/wall/normalwall_sweep.h"

namespace wallsweep {

Sweep::Sweep(const GFrame2d& line) : plan(line) {
    const int n = plan.GetSize();
    edges = plan.GetLineSize();
    mitre.assign(static_cast<size_t>(n), kit::Mitre2d());
    if (edges <= 0) return;
    const bool loop = plan.IsLoop();
    for (int v = 0; v < n; ++v) {
        kit::Mitre2d& m = mitre[static_cast<size_t>(v)];
        if (!loop && v == 0) {
            m.dir = plan.StartEdgePerpendicular(0);
        } else if (!loop && v >= n - 1) {
            m.dir = plan.EndEdgePerpendicular(v - 1);
        } else {
            // A vertex where the outline turns back has no mitre: the plain
            // normal of the edge before it is taken there.
            m = kit::MitreOf(plan.EndEdgePerpendicular((v - 1 + n) % n), plan.StartEdgePerpendicular(v));
        }
    }
}

}  // namespace wallsweep

namespace {

using wallsweep::Along;
using wallsweep::Offset;

void Face(SObject* solid, std::initializer_list<GPoint3d> pts, const SFaceData& data) {
    GPoints3d g;
    for (const GPoint3d& p : pts) g.Add(p);
    solid->AddFace(g, data);
}

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }

}  // namespace

void SNormalWall::MakeObject(SObject* solid, int kind, int flag, bool extras) const {
    if (!solid) return;
    const_cast<SNormalWall*>(this)->SMaterial::MakeObject(solid, kind, flag);
    switch (kind) {
        case kBody: MakeBody(solid, extras); break;
        case kExcavationSolid: MakeExcavation(solid, extras); break;
        case kLevelingSolid:
        case kBrokenStoneSolid: MakeLayer(solid, kind, extras); break;
        default: break;
    }
}

void SNormalWall::MakeBody(SObject* solid, bool extras) const {
    if (GetSegmentCount() == 0 || !GetWallData()) return;
    const GBase base = GetBase();
    const wallsweep::Sweep sw(m_Frame.GetLine(base));
    const auto [a, b] = GetOffsets(extras);
    const int n = m_Frame.GetSize();
    const SFaceData side(kFaceSide, IsSide(), 0);
    for (int i = 0; i < sw.edges; ++i) {
        const int j = (i + 1) % n;
        GPoints3d T, B;
        m_Frame.GetTopLine(i, base).Transform(T);
        m_Frame.GetBottomLine(i, base).Transform(B);
        const int nt = static_cast<int>(T.GetSize()), nb = static_cast<int>(B.GetSize());
        if (nt < 2 || nb < 2) continue;
        const kit::Mitre2d& mi = sw.mitre[static_cast<size_t>(i)];
        const kit::Mitre2d& mj = sw.mitre[static_cast<size_t>(j)];
        if (!m_Frame[i].IsCircle()) {
            const GVector2d d(Plan(m_Frame.GetBottomPoint(i, base)), Plan(m_Frame.GetBottomPoint(j, base)));
            const GVector2d u(d.y, -d.x);
            const auto at = [&](const GPoints3d& P, int k, double x) {
                const int last = static_cast<int>(P.GetSize()) - 1;
                if (k == 0) return Offset(P[0], mi.dir, mi.fac, x);
                if (k == last) return Offset(P[last], mj.dir, mj.fac, x);
                return Along(P[k], u, x);
            };
            const SFaceData lid(kFaceLid, IsLid(), m_Frame[i].IsTopCircle() ? 1 : 0);
            const SFaceData bottom(kFaceBottom, IsBottom(), m_Frame[i].IsBottomCircle() ? 1 : 0);
            for (int k = 0; k + 1 < nt; ++k) Face(solid, {at(T, k, a), at(T, k + 1, a), at(T, k + 1, b), at(T, k, b)}, lid);
            for (int k = 0; k + 1 < nb; ++k)
                Face(solid, {at(B, k, a), at(B, k + 1, a), at(B, k + 1, b), at(B, k, b)}, bottom);
            for (double x : {a, b}) {
                GPoints3d poly;
                for (int k = 0; k < nt; ++k) poly.Add(at(T, k, x));
                for (int k = nb - 1; k >= 0; --k) poly.Add(at(B, k, x));
                solid->AddFace(poly, side);
            }
        } else {
            // Top and bottom follow the same plan arc on the same angular grid.
            const int steps = std::min(nt, nb);
            const auto cross = [&](int k, GVector2d& d, double& f) {
                if (k == 0) {
                    d = mi.dir;
                    f = mi.fac;
                } else if (k == steps - 1) {
                    d = mj.dir;
                    f = mj.fac;
                } else {
                    d = sw.plan.GetPerpendicular(i, Plan(T[k]));
                    f = 1.0;
                }
            };
            const SFaceData lid(kFaceLid, IsLid(), m_Frame[i].IsTopCircle() ? 4 : 0);
            const SFaceData bottom(kFaceBottom, IsBottom(), m_Frame[i].IsBottomCircle() ? 4 : 0);
            const SFaceData arcSide(kFaceSide, IsSide(), 1);
            for (int k = 1; k < steps; ++k) {
                GVector2d d0, d1;
                double f0 = 1.0, f1 = 1.0;
                cross(k - 1, d0, f0);
                cross(k, d1, f1);
                const GPoint3d& t0 = T[k - 1];
                const GPoint3d& t1 = T[k];
                const GPoint3d& b0 = B[k - 1];
                const GPoint3d& b1 = B[k];
                Face(solid, {Offset(t0, d0, f0, a), Offset(t1, d1, f1, a), Offset(t1, d1, f1, b), Offset(t0, d0, f0, b)},
                     lid);
                Face(solid, {Offset(b0, d0, f0, a), Offset(b1, d1, f1, a), Offset(b1, d1, f1, b), Offset(b0, d0, f0, b)},
                     bottom);
                for (double x : {a, b})
                    Face(solid,
                         {Offset(t0, d0, f0, x), Offset(t1, d1, f1, x), Offset(b1, d1, f1, x), Offset(b0, d0, f0, x)},
                         arcSide);
            }
        }
    }
    if (!m_Frame.IsLoop()) {
        for (int v : {0, n - 1}) {
            const GPoint3d t = m_Frame.GetTopPoint(v, base), bt = m_Frame.GetBottomPoint(v, base);
            const GVector2d& m = sw.mitre[static_cast<size_t>(v)].dir;
            Face(solid, {Along(t, m, a), Along(t, m, b), Along(bt, m, b), Along(bt, m, a)}, side);
        }
    }
    solid->Setup();
}
