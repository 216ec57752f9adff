// The bearing wall's concrete body: a prism along the foot line up to the top
// line whose faces may lean. Each face lies at a lower offset from the foot
// line at the foot and at an upper offset at the top; a free top follows the
// taper between them, a top-locked wall keeps its upper offsets along the
// top and narrows (or widens) its foot in proportion to the height, and
// locked thickness keeps both constant.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "material/kit/mitre.h"
#include "material/wall/bearingwall.h"
#include "material/wall/bearingwall_sweep.h"

namespace {

constexpr double kTol = 0.0001;

void Face(SObject* solid, std::initializer_list<GPoint3d> pts, const SFaceData& data) {
    GPoints3d g;
    for (const GPoint3d& p : pts) g.Add(p);
    solid->AddFace(g, data);
}

GPoint3d At(const GPoint3d& p, double z) { return GPoint3d(p.x, p.y, z); }

}  // namespace

namespace bearingsweep {

Prep::Prep(const SBearingWall& w, bool extras) {
    const GBase base = w.GetBase();
    G = w.GetBottomFrame().ToGlobal(base);
    GT = w.GetTopFrame().ToGlobal(base);
    n = G.GetSize();
    edges = G.GetLineSize();
    t = w.GetWallThickness();
    H = w.GetHeight();
    basePosition = w.GetBasePosition();
    xL = extras ? w.GetExtraLeft() : 0.0;
    xR = extras ? w.GetExtraRight() : 0.0;
    xUL = extras ? w.GetExtraUpperLeft() : 0.0;
    xUR = extras ? w.GetExtraUpperRight() : 0.0;
    std::tie(LL, LR) = SWall::Band(basePosition, t, xL, xR);
    std::tie(UL, UR) = SWall::Band(basePosition, t, xUL, xUR);
    topLocked = w.IsTopLocked();
    lockedThickness = w.IsLockedThickness();
    const int k = w.IsTopLockedLeft() ? 0 : n - 1;
    Hl = k >= 0 && k < n && k < GT.GetSize() ? GT.GetPoint(k).z - G.GetPoint(k).z : 0.0;
    if (edges > 0) sweep = kit::SweepFrame(G);
}

std::pair<double, double> Prep::Taper(double z, double b, bool signedRise) const {
    if (topLocked) return {UL, UR};
    auto rule = [&](double lower, double upper, bool fromFoot) {
        const double v = fromFoot ? z - b : (b + H) - z;
        const double lo = std::min(lower, upper), hi = std::max(lower, upper);
        const bool inside = signedRise ? v > 0.0 && v < H : std::fabs(v) > 0.0 && std::fabs(v) < H;
        if (inside) return lo + (hi - lo) * v / H;
        return upper;
    };
    return {rule(LL, UL, std::fabs(LL) >= std::fabs(UL)), rule(LR, UR, std::fabs(UR) >= std::fabs(LR))};
}

std::pair<double, double> Prep::Bottom(double h) const {
    if (!topLocked || std::fabs(Hl) <= kTol || lockedThickness) return {LL, LR};
    const double eL = xUL + (xL - xUL) * h / Hl;
    const double eR = xUR + (xR - xUR) * h / Hl;
    return SWall::Band(basePosition, t, eL, eR);
}

}  // namespace bearingsweep

void SBearingWall::MakeObject(SObject* solid, int kind, int flag, bool extras) const {
    if (!solid) return;
    const_cast<SBearingWall*>(this)->SMaterial::MakeObject(solid, kind, flag);
    if (kind == kBody && HasHandrail()) {
        MakeHandrailObject(solid, kind, flag, extras);
        return;
    }
    if (GetEdgeCount() < 1 || kind < kBody || kind > kBrokenStoneSolid) return;
    const bearingsweep::Prep prep(*this, extras);
    if (kind == kBody)
        MakeBody(solid, prep);
    else
        MakeEarthObject(solid, kind, prep);
}

void SBearingWall::MakeBody(SObject* solid, const bearingsweep::Prep& s) const {
    const SFaceData lid(kFaceLid, IsLid(), 0, 0, 0);
    const SFaceData bottom(kFaceBottom, IsBottom(), 0, 0, 0);
    for (int i = 0; i < s.edges; ++i) {
        const SFaceData side(kFaceSide, IsSide(), s.G.IsCircle(i) ? 1 : 0, 0, 0);
        const std::vector<kit::CrossLine> P = s.sweep.CrossLines(s.G, i);
        // A damaged record may leave the top outline short: its missing points
        // count as lying on the foot.
        const GPoints3d PT = i < s.GT.GetLineSize() ? s.GT.Transform(i) : GPoints3d();
        const int m = static_cast<int>(P.size());
        auto topZ = [&](int j) { return j < PT.GetSize() ? PT[j].z : P[static_cast<size_t>(j)].point.z; };
        auto rise = [&](int j) { return j < PT.GetSize() ? PT[j].z - P[static_cast<size_t>(j)].point.z : 0.0; };
        for (int j = 1; j < m; ++j) {
            const kit::CrossLine& a = P[static_cast<size_t>(j - 1)];
            const kit::CrossLine& b = P[static_cast<size_t>(j)];
            const auto [l0, r0] = s.Taper(topZ(j - 1), a.point.z);
            const auto [l1, r1] = s.Taper(topZ(j), b.point.z);
            const auto [L0, R0] = s.Bottom(rise(j - 1));
            const auto [L1, R1] = s.Bottom(rise(j));
            const double z0 = topZ(j - 1), z1 = topZ(j);
            Face(solid, {At(a.Offset(l0), z0), At(a.Offset(r0), z0), At(b.Offset(r1), z1), At(b.Offset(l1), z1)}, lid);
            Face(solid, {a.Offset(L0), b.Offset(L1), b.Offset(R1), a.Offset(R0)}, bottom);
            Face(solid, {b.Offset(L1), a.Offset(L0), At(a.Offset(l0), z0), At(b.Offset(l1), z1)}, side);
            Face(solid, {b.Offset(R1), a.Offset(R0), At(a.Offset(r0), z0), At(b.Offset(r1), z1)}, side);
        }
    }
    if (!s.G.IsLoop()) {
        const SFaceData end(kFaceSide, IsSide(), 0, 0, 0);
        for (int k : {0, s.n - 1}) {
            const GPoint3d v = s.G.GetPoint(k);
            const double top = k < s.GT.GetSize() ? s.GT.GetPoint(k).z : v.z;
            const kit::CrossLine c{v, s.sweep.dir[static_cast<size_t>(k)], 1.0};
            const auto [l, r] = s.Taper(top, v.z);
            const auto [L, R] = s.Bottom(top - v.z);
            Face(solid, {At(c.Offset(l), top), At(c.Offset(r), top), c.Offset(R), c.Offset(L)}, end);
        }
    }
    solid->Setup();
}
