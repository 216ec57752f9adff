// The body of the slab over a sector of a circle: one vertical section
// between the apex ring and the rim, swept about the arc's axis over the
// arc's angle. The section is worked in a half-plane through the axis: x is
// the horizontal distance outward from the rim, y the height above the top
// height; the rim point is the origin and the apex ring's point S.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "material/lists/list.h"
#include "material/slab/type1slab.h"
#include "object/point.h"

namespace {

// Section points placed at the plan points of the tessellated arc.
class Sweep {
public:
    Sweep(const GPoint2d& centre, const GPoints2d& plan, double height) : c_(centre), q_(plan), h_(height) {
        u_.reserve(q_.GetSize());
        for (int i = 0; i < static_cast<int>(q_.GetSize()); ++i) {
            const double dx = q_[i].x - c_.x, dy = q_[i].y - c_.y, l = std::hypot(dx, dy);
            u_.push_back(l > 0.0 ? GPoint2d(dx / l, dy / l) : GPoint2d());
        }
    }
    int Size() const { return static_cast<int>(q_.GetSize()); }
    double Distance(int i) const { return std::hypot(q_[i].x - c_.x, q_[i].y - c_.y); }
    GPoint3d At(const GPoint2d& s, int i) const {
        return GPoint3d(q_[i].x + s.x * u_[i].x, q_[i].y + s.x * u_[i].y, h_ + s.y);
    }

private:
    GPoint2d c_;
    const GPoints2d& q_;
    double h_;
    std::vector<GPoint2d> u_;
};

void AddFace(SObject* solid, std::initializer_list<GPoint3d> pts, const SFaceData& data) {
    GPoints3d poly;
    for (const GPoint3d& p : pts) poly.Add(p);
    solid->AddFace(poly, data);
}

// A section point placed at a plan point lies on the axis at x = -(the plan
// point's distance from the centre). Where the apex ring lies close to the
// axis, a thickness laid off towards it can reach past it: swept, the
// section would then pass through the axis and through itself, and on an arc
// that is not round every line of the section would cross the axis at a
// height of its own, leaving the body folded into slivers about it. Such a
// section is kept this far short of the axis, leaving a hole about it, so
// that the walls on either side stay well apart beyond the modeller's
// tolerances.
constexpr double kAxisClearance = 1.0;

// The section's corners kept at x >= limit, as eight points: for each edge,
// its start or where it enters, then its end or where it leaves. Edge k runs
// from point 2k to point 2k + 1; from point 2k + 1 to the next edge's first
// point the section runs along the limit where it was cut, else the two are
// one point. Corners beyond the limit are put where the section last left
// (along the limit the cut runs straight from where it leaves to where it
// enters), all on the limit where no corner is kept.
std::array<GPoint2d, 8> KeptShortOf(const GPoint2d (&c)[4], double limit) {
    const auto in = [&](int k) { return c[k % 4].x >= limit; };
    const auto cross = [&](int k) {
        const GPoint2d& p = c[k % 4];
        const GPoint2d& q = c[(k + 1) % 4];
        return GPoint2d(limit, p.y + (q.y - p.y) * ((limit - p.x) / (q.x - p.x)));
    };
    // Corner k beyond the limit: where the section left before reaching it.
    const auto left = [&](int k) {
        for (int j = 1; j < 4; ++j)
            if (in(k + 4 - j)) return cross(k + 4 - j);
        return GPoint2d(limit, c[k % 4].y);
    };
    std::array<GPoint2d, 8> r;
    for (int k = 0; k < 4; ++k) {
        r[size_t(2 * k)] = in(k) ? c[k] : in(k + 1) ? cross(k) : left(k);
        r[size_t(2 * k + 1)] = in(k + 1) ? c[(k + 1) % 4] : in(k) ? cross(k) : left(k + 1);
    }
    return r;
}

double AxisLimit(const Sweep& sweep, int i) { return kAxisClearance - sweep.Distance(i); }

// Whether a corner of the section lies beyond the axis at some plan point
// (on it, within the point tolerance, is a sound apex).
bool ReachesAxis(const GPoint2d (&c)[4], const Sweep& sweep) {
    for (int i = 0; i < sweep.Size(); ++i)
        for (const GPoint2d& p : c)
            if (p.x < -sweep.Distance(i) - kGeomPointTol) return true;
    return false;
}

// The cone whose section is kept short of the axis: each piece of an edge
// swept with the edge's data, the cuts along the axis with the ring side's;
// pieces that come to nothing are refused by AddFace.
void AddConeAboutAxis(SObject* solid, const GPoint2d (&corners)[4], const Sweep& sweep,
                      const std::array<const SFaceData*, 4>& edgeData, const SFaceData& cutData,
                      const SFaceData& endData) {
    const int n = sweep.Size();
    const auto section = [&](int i) { return KeptShortOf(corners, AxisLimit(sweep, i)); };
    const auto end = [&](const std::array<GPoint2d, 8>& sec, int i) {
        GPoints3d poly;
        for (const GPoint2d& p : sec) poly.Add(sweep.At(p, i));
        solid->AddFace(poly, endData);
    };
    std::array<GPoint2d, 8> prev = section(0);
    end(prev, 0);
    for (int i = 1; i < n; ++i) {
        const std::array<GPoint2d, 8> next = section(i);
        for (size_t j = 0; j < 8; ++j) {
            const size_t k = (j + 1) % 8;
            AddFace(solid, {sweep.At(prev[j], i - 1), sweep.At(prev[k], i - 1), sweep.At(next[k], i), sweep.At(next[j], i)},
                    j % 2 == 0 ? *edgeData[j / 2] : cutData);
        }
        prev = next;
    }
    end(prev, n - 1);
}

}  // namespace

void SType1Slab::MakeObject(SObject* solid, int kind, int flag, bool extras) {
    SMaterial::MakeObject(solid, kind, flag);
    if (!solid) return;
    // Without a slab type there is no thickness to build.
    const kivSlabList* row = GetSlabData();
    if (!row || m_Frame.GetSize() < 2 || !m_Frame.IsCircle(0)) return;
    const GFrame2d outline = GetFrame();
    const GPoint2d c = outline.GetCenter(0);
    const double R = outline.GetRadius(0);
    const double h = GetTopHeight();
    const GPoint3d P = GetApex();
    const GPoint2d S(std::hypot(P.x - c.x, P.y - c.y) - R, P.z - h);
    const GPoint2d O(0.0, 0.0);
    // The start thickness belongs to the apex, the end thickness to the rim.
    const SectionOffsets off = GetSectionOffsets(row->GetStartThickness(), row->GetEndThickness(), extras);
    GPoints2d plan;
    outline.Transform(0, plan);
    const Sweep sweep(c, plan, h);
    const int n = sweep.Size();
    if (n < 2) return;
    // A finely divided surface adds many corners: the shared ones are found
    // through the point grid until the faces are set up.
    std::optional<SObject::PointLookup> lookup(solid);

    const SFaceData endSide(kFaceSide, IsSide(), 0, 0, 0);
    const SFaceData ringSide(kFaceSide, IsSide(), 2, 0, 0);

    if (m_nSlopeType == kCone) {
        // An apex on the rim point has no section.
        const double vx = O.x - S.x, vy = O.y - S.y, vl = std::hypot(vx, vy);
        if (!(vl > 0.0)) return;
        const GPoint2d N(vy / vl, -vx / vl);  // the right-hand normal of S -> O
        // A vertical cut of a vertical section does not meet the section.
        const auto cut = [&](const GPoint2d& base, double value, int eaves) {
            if (eaves == 1) return GPoint2d(base.x, base.y + value / N.y);
            return base + N * value;
        };
        if ((m_nEavesTop == 1 || m_nEavesBottom == 1) && N.y == 0.0) return;
        const GPoint2d A1 = cut(S, off.startTop, m_nEavesTop), A2 = cut(S, off.startBottom, m_nEavesTop);
        const GPoint2d B1 = cut(O, off.endTop, m_nEavesBottom), B2 = cut(O, off.endBottom, m_nEavesBottom);
        const SFaceData lid(kFaceLid, IsLid(), 2, 0, 0), bottom(kFaceBottom, IsBottom(), 2, 0, 0);
        const GPoint2d corners[4] = {A1, B1, B2, A2};
        if (ReachesAxis(corners, sweep)) {
            AddConeAboutAxis(solid, corners, sweep, {&lid, &ringSide, &bottom, &ringSide}, ringSide, endSide);
            lookup.reset();
            solid->Setup();
            return;
        }
        AddFace(solid, {sweep.At(A1, 0), sweep.At(B1, 0), sweep.At(B2, 0), sweep.At(A2, 0)}, endSide);
        for (int i = 1; i < n; ++i) {
            const GPoint3d a1 = sweep.At(A1, i - 1), b1 = sweep.At(B1, i - 1), b2 = sweep.At(B2, i - 1),
                           a2 = sweep.At(A2, i - 1);
            const GPoint3d a1n = sweep.At(A1, i), b1n = sweep.At(B1, i), b2n = sweep.At(B2, i),
                           a2n = sweep.At(A2, i);
            AddFace(solid, {a1, b1, b1n, a1n}, lid);
            AddFace(solid, {a2, b2, b2n, a2n}, bottom);
            AddFace(solid, {a1, a2, a2n, a1n}, ringSide);
            AddFace(solid, {b1, b2, b2n, b1n}, ringSide);
        }
        AddFace(solid, {sweep.At(A1, n - 1), sweep.At(B1, n - 1), sweep.At(B2, n - 1), sweep.At(A2, n - 1)},
                endSide);
        lookup.reset();
        solid->Setup();
        return;
    }

    // The sphere about the axis through both rings. An apex level with the
    // rim lies on no such sphere.
    const double dx = std::fabs(S.x), dy = std::fabs(S.y);
    if (!(dy > 0.0)) return;
    const double a = std::min(S.x, 0.0) + R;
    const double t = (dx * dx + dy * dy + 2.0 * a * dx) / (2.0 * dy);
    const double radius = std::sqrt(t * t + a * a);
    // The sphere's centre on the axis (x = -R), equally far from O and S.
    const double yc = ((S.x + R) * (S.x + R) + S.y * S.y - R * R) / (2.0 * S.y);
    const GPoint2d centre(-R, yc);
    GPoint2d mid(O.x - centre.x + S.x - centre.x, O.y - centre.y + S.y - centre.y);
    const double ml = std::hypot(mid.x, mid.y);
    if (!(ml > 0.0) || !std::isfinite(radius)) return;
    mid = centre + mid * (radius / ml);
    GFrame2d section;
    section.Add(O);
    section.Add(S);
    section.SetLoop(false);
    section.InsertCircle(0, mid, 1.0);
    if (!section.IsCircle(0)) return;
    GPoints2d sp;
    section.Transform(0, sp);
    const int m = static_cast<int>(sp.GetSize());
    const double L = section.GetLineLength();
    if (m < 2 || !(L > 0.0)) return;
    const double flip = S.x < 0.0 ? -1.0 : 1.0;
    std::vector<GPoint2d> T(m), B(m);
    for (int j = 0; j < m; ++j) {
        const GVector2d nv = j == 0 ? section.StartEdgePerpendicular(0) : section.GetPerpendicular(0, sp[j]);
        const GPoint2d nj(flip * nv.x, flip * nv.y);
        const double f = j == 0 ? 0.0 : j == m - 1 ? 1.0 : section.GetLengthToPt(0, sp[j]) / L;
        const double top = off.endTop * (1.0 - f) + off.startTop * f;
        const double under = off.endBottom * (1.0 - f) + off.startBottom * f;
        T[j] = sp[j] + nj * top;
        B[j] = sp[j] + nj * under;
    }
    const SFaceData lid(kFaceLid, IsLid(), 3, 0, 0), bottom(kFaceBottom, IsBottom(), 3, 0, 0);
    for (int j = 1; j < m; ++j) {
        for (int i = 1; i < n; ++i) {
            AddFace(solid, {sweep.At(T[j - 1], i - 1), sweep.At(T[j], i - 1), sweep.At(T[j], i), sweep.At(T[j - 1], i)},
                    lid);
            AddFace(solid, {sweep.At(B[j - 1], i - 1), sweep.At(B[j], i - 1), sweep.At(B[j], i), sweep.At(B[j - 1], i)},
                    bottom);
            if (j == 1)
                AddFace(solid, {sweep.At(T[0], i - 1), sweep.At(B[0], i - 1), sweep.At(B[0], i), sweep.At(T[0], i)},
                        ringSide);
            if (j == m - 1)
                AddFace(solid,
                        {sweep.At(T[m - 1], i - 1), sweep.At(B[m - 1], i - 1), sweep.At(B[m - 1], i),
                         sweep.At(T[m - 1], i)},
                        ringSide);
        }
    }
    for (int i : {0, n - 1}) {
        GPoints3d end;
        for (int j = 0; j < m; ++j) end.Add(sweep.At(T[j], i));
        for (int j = m - 1; j >= 0; --j) end.Add(sweep.At(B[j], i));
        solid->AddFace(end, endSide);
    }
    lookup.reset();
    solid->Setup();
}
