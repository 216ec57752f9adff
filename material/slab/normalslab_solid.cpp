// The ordinary slab's concrete body: on a plane slope a prism with edges
// square to the slab (eaves top 0) or a box over the slope rectangle cut by
// the outline's vertical prism (eaves top 1); on a circular slope a shell
// along the circle through both slope points, cut the same way.
#include <algorithm>
#include <cmath>
#include <vector>

#include "material/lists/list.h"
#include "material/slab/normalslab.h"
#include "material/slab/slabframe.h"
#include "object/angle.h"
#include "object/boolean.h"

using namespace slabgeom;

namespace {
constexpr double kDeg = kGeomPi / 180.0;
}  // namespace

// ---- plane slope, edges square to the slab ----
void SNormalSlab::MakePrism(SObject* solid, const SlabFrame& f, bool extras) const {
    const SNormalSlab& slab = *this;
    const bool tapered1 = slab.m_nTaperedType == 1;
    const double sg = tapered1 ? -1.0 : 1.0;
    const GPoint3d m(sg * f.nx, sg * f.ny, sg * f.nz);
    const GPoint3d top = m * (extras ? slab.m_dExtraTop : 0.0);
    const GPoint3d bottom = m * -(f.start + (extras ? slab.m_dExtraBottom : 0.0));
    GPoints3d lid, under;
    for (const Edge& e : f.edges) {
        for (INT_PTR j = 0; j + 1 < e.pts.GetSize(); ++j) {
            const GPoint3d pa = f.Lift(e.pts[j]), pb = f.Lift(e.pts[j + 1]);
            GPoint3d A = pa + top, B = pb + top, C = pb + bottom, D = pa + bottom;
            A -= m * f.TaperDrop(A);
            B -= m * f.TaperDrop(B);
            if (tapered1) {
                A -= bottom;
                B -= bottom;
                C -= bottom;
                D -= bottom;
            }
            lid.Add(B);
            under.Add(C);
            Face(solid, {A, B, C, D}, kFaceSide, slab.IsSide(), e.arc ? 1 : 0);
        }
    }
    Face(solid, lid, kFaceLid, slab.IsLid());
    Face(solid, under, kFaceBottom, slab.IsBottom());
    solid->Setup();
}

// ---- plane slope, vertical edges: a box over the slope rectangle clipped by the outline ----
void SNormalSlab::MakeClippedBox(SObject* solid, const SlabFrame& f, bool extras) const {
    const SNormalSlab& slab = *this;
    const bool tapered1 = slab.m_nTaperedType == 1;
    // The start side moves with the stored extra top, with or without extras.
    const GPoint3d w = slab.m_nEavesBottom == 1 ? GPoint3d(0.0, 0.0, 1.0 / f.nz) : GPoint3d(f.nx, f.ny, f.nz);
    // Offsets square to a sloping top lean the box's ends; they are moved out
    // along d by as much, so that every edge of the slab comes from the
    // vertical prism. The top and underside planes stay as they are.
    const double lean = std::hypot(w.x, w.y);
    const double reach = lean > 1e-12
                             ? lean * (f.start + std::fabs(f.start - f.end) + std::fabs(slab.m_dExtraTop) +
                                       std::fabs(slab.m_dExtraBottom)) + 1.0
                             : 0.0;
    const double startShift = f.vz * slab.m_dExtraTop - reach;
    const GPoint2d r0 = f.Shift(f.R[0], 0.0, reach), r1 = f.Shift(f.R[1], 0.0, reach);
    const GPoint2d r2 = f.Shift(f.R[2], 0.0, startShift), r3 = f.Shift(f.R[3], 0.0, startShift);
    GPoint3d q[8] = {f.Lift(r0), f.Lift(r1), f.Lift(r3), f.Lift(r2), f.Lift(r0), f.Lift(r1), f.Lift(r3), f.Lift(r2)};
    const GPoint3d top = w * (extras ? slab.m_dExtraTop : 0.0);
    const GPoint3d bottom = w * -(f.start + (extras ? slab.m_dExtraBottom : 0.0));
    for (int k = 0; k < 4; ++k) {
        if (!tapered1) q[k] -= w * f.TaperDrop(q[k]);
        q[k] += top;
        if (tapered1) q[k + 4] += w * f.TaperDrop(q[k + 4]);
        q[k + 4] += bottom;
    }
    SObject box, prism;
    Box(&box, q, FaceFlags{slab.IsLid(), slab.IsBottom(), slab.IsSide()});
    double zlo, zhi;
    ZRange(box, zlo, zhi);
    ClipPrism(&prism, f.edges, zlo, zhi, FaceFlags{slab.IsLid(), slab.IsBottom(), slab.IsSide()});
    BooleanObjectAnd(solid, &box, &prism);
    solid->Setup();
}

// ---- circular slope: a shell along the circle through both slope points ----
void SNormalSlab::MakeCircular(SObject* solid, const SlabFrame& f, bool extras) const {
    const SNormalSlab& slab = *this;
    const double dz = f.p2.z - f.p1.z;
    const double r = std::fabs((dz * dz + f.L * f.L) / (2.0 * dz));
    const double sigma = dz > 0.0 ? 1.0 : -1.0;
    const GPoint3d c(f.p1.x, f.p1.y, f.p1.z + sigma * r);
    const double et = extras ? slab.m_dExtraTop : 0.0, eb = extras ? slab.m_dExtraBottom : 0.0;
    double a, b, cc, d;
    if (slab.m_nTaperedType == 1) {
        a = -et;
        b = f.start + eb;
        cc = -et;
        d = f.end + eb;
    } else {
        a = -et;
        b = f.start + eb;
        cc = f.start - f.end - et;
        d = f.start + eb;
    }
    if (sigma > 0.0) {
        a = -a;
        b = -b;
        cc = -cc;
        d = -d;
    }
    double pmin = f.Across(f.frame.GetPoint(0), GPoint2d(f.p1.x, f.p1.y)), pmax = pmin;
    for (const Edge& e : f.edges)
        for (INT_PTR j = 0; j < e.pts.GetSize(); ++j) {
            const double s = f.Across(e.pts[j], GPoint2d(f.p1.x, f.p1.y));
            pmin = std::min(pmin, s);
            pmax = std::max(pmax, s);
        }
    const GPoint2d o(f.p1.x, f.p1.y);
    const double s3 = f.Along(f.R[3], o), s0 = f.Along(f.R[0], o);
    const double slo = std::min(s3, s0), shi = std::max(s3, s0);
    const double t0 = slo < -r ? 90.0 * kDeg : kGeomPi + std::asin(std::min(slo, -f.L) / r);
    const double t1 = shi > r ? 270.0 * kDeg : kGeomPi + std::asin(std::max(shi, f.L) / r);
    const std::vector<double> angles = CircularSampleAngles(t0, t1, GetInteriorAngle() * kDeg);
    const auto point = [&](double th, double rho, double across) {
        return GPoint3d(c.x - std::sin(th) * rho * f.dx + across * f.ux, c.y - std::sin(th) * rho * f.dy + across * f.uy,
                        c.z + sigma * std::cos(th) * rho);
    };
    const double span = t1 - t0;
    const auto frac = [&](double th) { return span > 0.0 ? (th - t0) / span : 0.0; };
    const auto rt = [&](double th) { return r - ((1.0 - frac(th)) * a + frac(th) * cc); };
    const auto rb = [&](double th) { return r - ((1.0 - frac(th)) * b + frac(th) * d); };
    SObject shell, prism;
    for (size_t k = 0; k + 1 < angles.size(); ++k) {
        const double th1 = angles[k], th2 = angles[k + 1];
        Face(&shell, {point(th1, rt(th1), pmin), point(th1, rt(th1), pmax), point(th2, rt(th2), pmax),
                      point(th2, rt(th2), pmin)},
             kFaceLid, slab.IsLid(), 1);
        Face(&shell, {point(th1, rb(th1), pmin), point(th1, rb(th1), pmax), point(th2, rb(th2), pmax),
                      point(th2, rb(th2), pmin)},
             kFaceBottom, slab.IsBottom(), 1);
        for (double p : {pmin, pmax})
            Face(&shell, {point(th1, rt(th1), p), point(th2, rt(th2), p), point(th2, rb(th2), p), point(th1, rb(th1), p)},
                 kFaceSide, slab.IsSide());
    }
    Face(&shell, {point(t0, r - a, pmin), point(t0, r - b, pmin), point(t0, r - b, pmax), point(t0, r - a, pmax)},
         kFaceSide, slab.IsSide());
    Face(&shell, {point(t1, r - cc, pmin), point(t1, r - d, pmin), point(t1, r - d, pmax), point(t1, r - cc, pmax)},
         kFaceSide, slab.IsSide());
    shell.Setup();
    double zlo, zhi;
    ZRange(shell, zlo, zhi);
    ClipPrism(&prism, f.edges, zlo, zhi, FaceFlags{slab.IsLid(), slab.IsBottom(), slab.IsSide()});
    BooleanObjectAnd(solid, &shell, &prism);
    solid->Setup();
}


void SNormalSlab::MakeObject(SObject* solid, int kind, int flag, bool extras) {
    if (!solid) return;
    SMaterial::MakeObject(solid, kind, flag);
    const kivSlabList* row = GetSlabData();
    SlabFrame f;
    if (!row || !Prepare(GetFrame(), GetP1(), GetP2(), row->GetStartThickness(), row->GetEndThickness(), f)) return;
    if (m_nSlopeType != 0) {
        // Earthwork is never in force on a curved top: kinds 1 to 3 stay empty.
        if (kind != kBody) return;
        const bool level = !(f.L > 1e-9) || std::fabs(f.p2.z - f.p1.z) <= 1e-9;
        if (!level) {
            MakeCircular(solid, f, extras);
            return;
        }
        // A level circular slope has no finite radius: built as a level plane.
    }
    switch (kind) {
        case kBody:
            if (m_nEavesTop == 1)
                MakeClippedBox(solid, f, extras);
            else
                MakePrism(solid, f, extras);
            break;
        case kExcavationSolid: MakeExcavation(solid, f, extras); break;
        case kLevelingSolid:
        case kBrokenStoneSolid: MakeLayer(solid, f, kind, extras); break;
        default: break;
    }
}
