// The spiral staircase's body: the intersection of two auxiliary solids,
// the step solid (everything under the walking surface, treads and risers
// or the ramp, down to the lower soffit level) and the soffit solid
// (everything above the underside: the lower flat part, the twisted sloping
// soffit and the upper flat part, up to the top). Each is bounded exactly on
// its own side only; the other is built wider so that the edge faces of the
// body come from the exact one.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "material/lists/list.h"
#include "material/kit/workarea.h"
#include "material/stair/spiralstaircase.h"
#include "material/stair/sweptband.h"
#include "object/angle.h"
#include "object/boolean.h"

namespace {
constexpr double kTol = 0.0001;
constexpr double kTwoPi = 6.283185307179586;

double Normalised(double a) {
    if (!std::isfinite(a)) return 0.0;
    a = std::fmod(a, kTwoPi);
    if (a < 0.0) a += kTwoPi;
    return a >= kTwoPi ? 0.0 : a;
}

using Poly = std::vector<GPoint3d>;

void Add(SObject* solid, const Poly& pts, const SFaceData& data) {
    GPoints3d poly;
    for (const GPoint3d& p : pts) poly.Add(p);
    solid->AddFace(poly, data);
}

GPoint3d AtLevel(const GPoint3d& p, double z) { return GPoint3d(p.x, p.y, z); }

// The face patterns of one section between its inner and outer polylines.
struct Section {
    Poly I, O;

    // The quad at the first (start) or last (end) points, between two levels.
    void EndFace(SObject* s, bool first, double h1, double h2, const SFaceData& d) const {
        const GPoint3d& i = first ? I.front() : I.back();
        const GPoint3d& o = first ? O.front() : O.back();
        Add(s, {AtLevel(i, h1), AtLevel(i, h2), AtLevel(o, h2), AtLevel(o, h1)}, d);
    }
    // Each segment of each edge joined to a level below or above it.
    void EdgeFaces(SObject* s, double h, const SFaceData& d) const {
        for (const Poly* e : {&I, &O})
            for (size_t k = 0; k + 1 < e->size(); ++k) {
                const GPoint3d& a = (*e)[k];
                const GPoint3d& b = (*e)[k + 1];
                Add(s, {a, AtLevel(a, h), AtLevel(b, h), b}, d);
            }
    }
    // The plan polygon of the section at one level.
    void FlatFace(SObject* s, double h, const SFaceData& d) const {
        Poly p;
        for (const GPoint3d& q : I) p.push_back(AtLevel(q, h));
        for (auto q = O.rbegin(); q != O.rend(); ++q) p.push_back(AtLevel(*q, h));
        Add(s, p, d);
    }
    // Quads between the two edges, every point at its own height; the longer
    // edge's remaining points fan to the other's last point.
    void TwistedFaces(SObject* s, const SFaceData& d) const {
        const size_t nI = I.size(), nO = O.size(), m = std::min(nI, nO);
        for (size_t k = 0; k + 1 < m; ++k) {
            // Two planar halves: the quad's corners are not in one plane.
            Add(s, {I[k], I[k + 1], O[k + 1]}, d);
            Add(s, {O[k + 1], O[k], I[k]}, d);
        }
        for (size_t k = m > 0 ? m - 1 : 0; k + 1 < nI && nI > nO; ++k) Add(s, {I[k], I[k + 1], O.back()}, d);
        for (size_t k = m > 0 ? m - 1 : 0; k + 1 < nO && nO > nI; ++k) Add(s, {I.back(), O[k + 1], O[k]}, d);
    }
};
}  // namespace

// The flight in world coordinates with the angles and levels of the build.
struct SSpiralStaircase::Build {
    Walk w;
    double r = 0.0;
    double phi1 = 0.0, phiE = 0.0;    // first riser, end of the run
    double rIn = 0.0, rOut = 0.0;     // the exact edge radii
    double dIn = 0.0, dOut = 0.0;     // the soffit offsets as angles on each edge
    double L = 0.0, H = 0.0;          // lower and upper soffit levels
    std::vector<double> z, theta;     // tread levels 0..n, riser angles 0..n-1
    double total = 0.0;               // the turn from A to B, whole turns included
    int n = 1;
    SFaceData side, edge, lid, bottom, tread, riser, twistedBottom, twistedLid;

    // The polyline at radius R from angle a (height za) to angle b (height zb):
    // the two ends with the arc's tessellation between them; reversed, the
    // working arc turns against the ascent.
    Poly Edge(double R, double a, double za, double b, double zb, bool reversed = false) const {
        const GPoint3d P = w.At(a, R, za), Q = w.At(b, R, zb);
        Poly out{P};
        if (std::fabs(P.x - Q.x) <= kTol && std::fabs(P.y - Q.y) <= kTol && std::fabs(P.z - Q.z) <= kTol) return out;
        GCircle3d arc = w.line;
        arc.type = kCircleSpiral;
        arc.radius = R;
        if (reversed) arc.ccw = !arc.ccw;
        GPoints3d between;
        arc.Transform(P, Q, between);
        for (int i = 0; i < between.GetSize(); ++i) out.push_back(between[i]);
        out.push_back(Q);
        // The start or end may lie on a step of the tessellation.
        Poly unique;
        for (const GPoint3d& p : out)
            if (unique.empty() || GPoint3d::GetLength(unique.back(), p) > 1e-9) unique.push_back(p);
        return unique;
    }
    // A sloping section from level z0 to z1, its inner edge from angle i0 to
    // i1 and its outer edge from o0 to o1 (both turning alike). Both edges
    // get the same number of points at the same fractions of their turn, so
    // that the twisted faces join points of one level; as many as the finer
    // of the two tessellations.
    Section Sloping(double rI, double i0, double i1, double rO, double o0, double o1, double z0, double z1) const {
        const size_t count = std::max(Edge(rI, i0, z0, i1, z1).size(), Edge(rO, o0, z0, o1, z1).size());
        Section s;
        for (size_t k = 0; k < count; ++k) {
            const double f = count > 1 ? static_cast<double>(k) / static_cast<double>(count - 1) : 0.0;
            const double z = z0 + f * (z1 - z0);
            s.I.push_back(w.At(i0 + f * (i1 - i0), rI, z));
            s.O.push_back(w.At(o0 + f * (o1 - o0), rO, z));
        }
        return s;
    }
    Section Flat(double rI, double rO, double a, double b, double h) const {
        return {Edge(rI, a, h, b, h), Edge(rO, a, h, b, h)};
    }
    // Whether a part that starts at angle s and runs back to the end point B
    // starts beyond it.
    bool Overshoots(double s) const {
        return Normalised(w.sigma * (s - w.phiA)) > Normalised(w.sigma * (w.phiB - w.phiA));
    }
};

void SSpiralStaircase::MakeObject(SObject* solid, int kind, int flag) {
    SMaterial::MakeObject(solid, kind, flag);
    if (!solid) return;
    const kivStaircaseList* row = GetStaircaseData();
    if (!row || kind < kBody || kind > kBrokenStoneSolid) return;
    const int code = row->GetType();
    if (code < 0 || code > 3) return;

    Build b;
    b.w = GetWalk();
    const Walk& w = b.w;
    b.r = w.line.radius;
    b.n = GetSteps();
    const double g = GetStairWidth(), nose = GetNoseLength(), rise = w.B.z - w.A.z;
    const double rs = m_Spiral.radius;
    // Without a rise, a radius or a sound step count (a damaged record) there is no flight to build.
    if (!(b.r > kTol) || !(rs > kTol) || !(rise > kTol) || b.n < 1 || b.n > 100 || !(g > kTol) ||
        !std::isfinite(nose) || !std::isfinite(b.r) || !(w.inner > kTol) || !(w.outer > w.inner))
        return;
    // A flight whose run winds a full turn or more, from the start point and
    // the first riser to the end of the run, laps over itself: its walking
    // line winds as many whole turns more than the sweep as bring the end
    // point beyond the end of the run, and its body is built in pieces.
    const bool wound = std::max(0.0, nose + b.n * g) - std::min(0.0, nose) >= kTwoPi * b.r;
    b.phi1 = w.Turn(w.phiA, nose / b.r);
    b.phiE = w.Turn(b.phi1, b.n * g / b.r);
    b.total = w.sweep;
    if (wound) b.total += kTwoPi * std::max(0.0, std::ceil(((nose + b.n * g) / b.r - w.sweep) / kTwoPi - 1e-12));
    b.rIn = w.inner;
    b.rOut = w.outer;
    const double tf = GetFlatThickness(), ts = GetSlopeThickness();
    const auto offset = [&](double R) {
        const GVector2d slope(b.n * g * R / b.r, rise);
        return (ts - tf * slope.x) / slope.y / R;
    };
    b.dIn = offset(b.rIn);
    b.dOut = offset(b.rOut);
    b.L = w.A.z - tf;
    b.H = w.B.z - tf;
    for (int i = 0; i <= b.n; ++i) b.z.push_back(((b.n - i) * w.A.z + i * w.B.z) / b.n);
    for (int i = 0; i < b.n; ++i) b.theta.push_back(w.Turn(b.phi1, i * g / rs));
    b.side = SFaceData(kFaceSide, IsSide(), 0);
    b.edge = SFaceData(kFaceSide, IsSide(), 1);
    b.lid = SFaceData(kFaceLid, IsLid(), 0);
    b.bottom = SFaceData(kFaceBottom, IsBottom(), 0);
    b.tread = SFaceData(kFaceTread, IsTread(), 0);
    b.riser = SFaceData(kFaceRiser, IsSide(), 0);
    b.twistedBottom = SFaceData(kFaceBottom, IsBottom(), 4);
    b.twistedLid = SFaceData(kFaceLid, IsLid(), 4);

    if (kind != kBody) {
        MakeUnderground(solid, b, kind);
    } else if (wound) {
        MakeWound(solid, b, code);
    } else if (code == 2) {
        SObject top, soffit;
        MakeRampTop(&top, b);
        MakeSoffit(&soffit, b, 0.9 * b.rIn, 1.1 * b.rOut);
        BooleanObjectAnd(solid, &top, &soffit);
    } else {
        SObject soffit;
        MakeSoffit(&soffit, b, b.rIn, b.rOut);
        MakeSteps(solid, b);
        BooleanObjectAnd(solid, &soffit);
    }
    solid->Setup();
}

void SSpiralStaircase::MakeSoffit(SObject* solid, const Build& b, double rIn, double rOut) const {
    {
        // Fine tessellations make thousands of faces sharing corners.
        const SObject::PointLookup lookup(solid);
        const Walk& w = b.w;
        const double L = b.L, H = b.H, top = w.B.z;
        const double a1 = w.Turn(b.phi1, b.dIn), a2 = w.Turn(b.phi1, b.dOut);
        const double e1 = w.Turn(b.phiE, b.dIn), e2 = w.Turn(b.phiE, b.dOut);
        // Where the sloping underside begins before the start point or ends
        // beyond the end point, this solid reaches on to there: the step solid
        // ends at both points and cuts it.
        const double from = w.Turn(w.phiA, std::min({0.0, w.sigma * (a1 - w.phiA), w.sigma * (a2 - w.phiA)}));
        const double to = w.Turn(w.phiA, std::max({w.sweep, w.sigma * (e1 - w.phiA), w.sigma * (e2 - w.phiA)}));

        // Lower flat part.
        const Section low{b.Edge(rIn, from, L, a1, L), b.Edge(rOut, from, L, a2, L)};
        low.EndFace(solid, true, L, top, b.side);
        low.EdgeFaces(solid, top, b.edge);
        low.FlatFace(solid, L, b.bottom);
        low.FlatFace(solid, top, b.lid);

        // Sloping part.
        const Section slope = b.Sloping(rIn, a1, e1, rOut, a2, e2, L, H);
        slope.EdgeFaces(solid, top, b.edge);
        slope.TwistedFaces(solid, b.twistedBottom);
        slope.FlatFace(solid, top, b.lid);

        // Upper flat part.
        const Section high{b.Edge(rIn, e1, H, to, H), b.Edge(rOut, e2, H, to, H)};
        high.EndFace(solid, false, H, top, b.side);
        high.EdgeFaces(solid, top, b.edge);
        high.FlatFace(solid, H, b.bottom);
        high.FlatFace(solid, top, b.lid);
    }
    solid->Setup();
}

void SSpiralStaircase::MakeSteps(SObject* solid, const Build& b) const {
    {
        const SObject::PointLookup lookup(solid);
        const Walk& w = b.w;
        const double rI = 0.9 * b.rIn, rO = 1.1 * b.rOut, L = b.L;
        const int n = b.n;

        const Section lower = b.Flat(rI, rO, w.phiA, b.phi1, w.A.z);
        lower.EndFace(solid, true, w.A.z, L, b.side);
        lower.EdgeFaces(solid, L, b.edge);
        lower.FlatFace(solid, w.A.z, b.lid);
        lower.FlatFace(solid, L, b.bottom);

        for (int i = 0; i < n; ++i) {
            if (i >= 1) {
                const Section tread = b.Flat(rI, rO, b.theta[i - 1], b.theta[i], b.z[i]);
                tread.EdgeFaces(solid, L, b.edge);
                tread.FlatFace(solid, b.z[i], b.tread);
                tread.FlatFace(solid, L, b.bottom);
            }
            const GPoint3d in = w.At(b.theta[i], rI, 0.0), out = w.At(b.theta[i], rO, 0.0);
            Add(solid, {AtLevel(in, b.z[i]), AtLevel(in, b.z[i + 1]), AtLevel(out, b.z[i + 1]), AtLevel(out, b.z[i])},
                b.riser);
        }

        const Section upper = b.Flat(rI, rO, b.theta[n - 1], w.phiB, w.B.z);
        upper.EndFace(solid, false, w.B.z, L, b.side);
        upper.EdgeFaces(solid, L, b.edge);
        upper.FlatFace(solid, w.B.z, b.lid);
        upper.FlatFace(solid, L, b.bottom);
    }
    solid->Setup();
}

void SSpiralStaircase::MakeRampTop(SObject* solid, const Build& b) const {
    {
        const SObject::PointLookup lookup(solid);
        const Walk& w = b.w;
        const double rI = b.rIn, rO = b.rOut, L = b.L, zA = w.A.z, zB = w.B.z;

        const Section lower = b.Flat(rI, rO, w.phiA, b.phi1, zA);
        lower.EndFace(solid, true, zA, L, b.side);
        lower.EdgeFaces(solid, L, b.edge);
        lower.FlatFace(solid, zA, b.lid);
        lower.FlatFace(solid, L, b.bottom);

        const Section ramp = b.Sloping(rI, b.phi1, b.phiE, rO, b.phi1, b.phiE, zA, zB);
        ramp.EdgeFaces(solid, L, b.edge);
        ramp.TwistedFaces(solid, b.twistedLid);
        ramp.FlatFace(solid, L, b.bottom);

        const bool back = b.Overshoots(b.phiE);
        const Section upper{b.Edge(rI, b.phiE, zB, w.phiB, zB, back), b.Edge(rO, b.phiE, zB, w.phiB, zB, back)};
        upper.EndFace(solid, false, zB, L, b.side);
        upper.EdgeFaces(solid, L, b.edge);
        upper.FlatFace(solid, zB, b.lid);
        upper.FlatFace(solid, L, b.bottom);
    }
    solid->Setup();
}

// The earthwork under the flight follows its underside: radial sections at
// the tessellation steps and where the underside starts and ends sloping,
// each from the inner to the outer edge (with the margin or the working
// space and slope), closed at both ends by caps along the flight.
void SSpiralStaircase::MakeUnderground(SObject* solid, const Build& b, int kind) const {
    const SList* list = List();
    if (!list) return;
    const Walk& w = b.w;
    const Layers layers = LayerThicknesses();
    const double psi1 = w.sigma * (b.phi1 - w.phiA), psiE = w.sigma * (b.phiE - w.phiA);
    // The underside's level at a turn from A on an edge whose slope is offset by d.
    const auto under = [&](double psi, double d) {
        const double a = psi1 + d, e = psiE + d;
        if (psi <= a) return b.L;
        if (psi >= e) return b.H;
        return b.L + (b.H - b.L) * (psi - a) / (e - a);
    };
    // Under a flight that winds more than once the ground meets its first
    // turn: the earthwork follows that, short of the start point below.
    const double sweep = b.total > w.sweep ? std::max(w.sweep, 0.9 * kTwoPi) : w.sweep;
    std::vector<double> turns;
    const double step = GetInteriorAngle() / 180.0 * kTwoPi / 2.0;
    const int count = std::max(1, static_cast<int>(std::ceil(sweep / step - 1e-9)));
    for (int i = 0; i <= count; ++i) turns.push_back(sweep * i / count);
    for (double t : {psi1 + b.dIn, psi1 + b.dOut, psiE + b.dIn, psiE + b.dOut})
        if (t > 0.0 && t < sweep) turns.push_back(t);
    std::sort(turns.begin(), turns.end());
    turns.erase(std::unique(turns.begin(), turns.end(), [](double x, double y) { return y - x <= 1e-9; }),
                turns.end());

    // Each section's two corners on each chain: the radius, the level and how
    // far the corner moves out at the caps.
    struct Corner {
        double radius, z, out;
    };
    std::vector<std::array<Corner, 4>> corners;  // upper inner, upper outer, lower inner, lower outer
    bool sideCalc = false;
    if (kind == kExcavationSolid) {
        const double q = layers.leveling + layers.brokenStone;
        double gl = list->m_Floor.GetExcavationGL(m_dwFloorID);
        const double zb = b.L - q, zt = b.H - q;
        const double depth = gl - zb;
        if (depth <= kTol) return;
        const kit::WorkArea area =
            kit::GetWorkArea(&list->m_UnderConcrete, depth, IsExtraExcavated(), IsSlopeExcavated());
        if (gl - zt < -kTol) gl = zt + 100.0;  // the head's bottom above the ground: dig from just above it
        const double p = area.width;
        for (double psi : turns) {
            const double zi = under(psi, b.dIn) - q, zo = under(psi, b.dOut) - q;
            const double wi = area.slope * (gl - zi) + p, wo = area.slope * (gl - zo) + p;
            corners.push_back({Corner{std::max(0.0, b.rIn - wi), gl, wi}, Corner{b.rOut + wo, gl, wo},
                               Corner{std::max(0.0, b.rIn - p), zi, p}, Corner{b.rOut + p, zo, p}});
        }
    } else {
        const double o = kind == kLevelingSolid ? 0.0 : layers.leveling;
        const double e = kind == kLevelingSolid ? layers.leveling : layers.brokenStone;
        if (e <= kTol) return;  // a layer without thickness is no solid
        const double x = IsExtraExcavated() ? 100.0 : 0.0;
        for (double psi : turns) {
            const double zi = under(psi, b.dIn) - o, zo = under(psi, b.dOut) - o;
            corners.push_back({Corner{std::max(0.0, b.rIn - x), zi, x}, Corner{b.rOut + x, zo, x},
                               Corner{std::max(0.0, b.rIn - x), zi - e, x}, Corner{b.rOut + x, zo - e, x}});
        }
        sideCalc = IsSide();
    }

    const auto section = [&](size_t i) {
        const double phi = w.Turn(w.phiA, turns[i]);
        const auto& c = corners[i];
        stairsweep::Section s;
        s.upper = {w.At(phi, c[0].radius, c[0].z), w.At(phi, c[1].radius, c[1].z)};
        s.lower = {w.At(phi, c[2].radius, c[2].z), w.At(phi, c[3].radius, c[3].z)};
        return s;
    };
    // The section at one end moved out along the flight.
    const auto moved = [&](size_t i, double sign) {
        const double phi = w.Turn(w.phiA, turns[i]);
        const double tx = -std::sin(phi) * w.sigma * sign, ty = std::cos(phi) * w.sigma * sign;
        stairsweep::Section s = section(i);
        const auto& c = corners[i];
        GPoint3d* pts[4] = {&s.upper[0], &s.upper[1], &s.lower[0], &s.lower[1]};
        for (int k = 0; k < 4; ++k) {
            pts[k]->x += c[k].out * tx;
            pts[k]->y += c[k].out * ty;
        }
        return s;
    };
    stairsweep::Faces faces;
    faces.top = SFaceData(kFaceLid, false, 0);
    faces.bottom = SFaceData(kFaceBottom, false, 0);
    faces.side = SFaceData(kFaceSide, sideCalc, 0);
    faces.split = true;  // the chains slope differently at the two edges
    const size_t last = turns.size() - 1;
    stairsweep::Cap(solid, section(0), moved(0, -1.0), faces);
    for (size_t i = 1; i <= last; ++i) stairsweep::Band(solid, section(i - 1), section(i), faces);
    stairsweep::Cap(solid, section(last), moved(last, 1.0), faces);
}

// A flight that winds a full turn or more would lap over itself in one step
// solid and one soffit solid, so its body is built in pieces of at most
// three quarters of a turn along the walking line, each the intersection of
// its own two solids, and the pieces are joined. The upper solid (the steps,
// or the ramp's top) ends at each cut with a radial face that the soffit
// solid, reaching a little past the cut, trims to the body's section there;
// the two sections of a cut cancel and are left out of the body. Cuts fall
// between risers. The upper solid reaches below the lowest underside and the
// soffit solid above the head, so that no faces of the two coincide.
void SSpiralStaircase::MakeWound(SObject* solid, const Build& b, int code) const {
    const Walk& w = b.w;
    const bool ramp = code == 2;
    const double uIn = ramp ? b.rIn : 0.9 * b.rIn, uOut = ramp ? b.rOut : 1.1 * b.rOut;
    const double sIn = ramp ? 0.9 * b.rIn : b.rIn, sOut = ramp ? 1.1 * b.rOut : b.rOut;
    const double floor = b.L - 100.0, roof = w.B.z + 100.0, T = b.total;
    const double step = kTwoPi / std::max(4, GetArcStep().count);
    const auto turnOf = [&](double phi) { return w.sigma * (phi - w.phiA); };
    const double psi1 = turnOf(b.phi1), psiE = turnOf(b.phiE);
    const auto at = [&](double psi, double R, double z) { return w.At(w.Turn(w.phiA, psi), R, z); };
    const double margin = std::min(0.02, 0.25 * step);
    // The cut faces carry this link so that they can be told from the rest.
    constexpr DWORD kCutLink = 0x5C0FF17u;
    SFaceData cut = b.side;
    cut.m_linkID = kCutLink;

    // The walking surface as spans between the start and end points, each
    // at one level or (the ramp) climbing from one to the other.
    struct Span {
        double a, b, z0, z1;
        SFaceData top;
    };
    std::vector<Span> spans;
    std::vector<double> risers;  // turns of the risers from A
    if (ramp) {
        spans = {{0.0, psi1, w.A.z, w.A.z, b.lid}, {psi1, psiE, w.A.z, w.B.z, b.twistedLid},
                 {psiE, T, w.B.z, w.B.z, b.lid}};
    } else {
        for (int i = 0; i < b.n; ++i) risers.push_back(turnOf(b.theta[i]));
        spans.push_back({0.0, risers[0], w.A.z, w.A.z, b.lid});
        for (int i = 1; i < b.n; ++i) spans.push_back({risers[i - 1], risers[i], b.z[i], b.z[i], b.tread});
        spans.push_back({risers[b.n - 1], T, w.B.z, w.B.z, b.lid});
    }
    // The angles from s to e: both ends and the tessellation's between them.
    const auto samples = [&](double s, double e) {
        std::vector<double> out{s};
        for (double k = std::floor(s / step) + 1.0; k * step < e - 1e-9; k += 1.0)
            if (k * step > s + 1e-9) out.push_back(k * step);
        out.push_back(e);
        return out;
    };
    const auto level = [](const Span& sp, double psi) {
        return sp.b - sp.a > 1e-12 ? sp.z0 + (sp.z1 - sp.z0) * (psi - sp.a) / (sp.b - sp.a) : sp.z1;
    };
    // The walking surface just after s (first) or just before e.
    const auto surface = [&](double psi, bool after) {
        for (const Span& sp : spans)
            if (sp.b - sp.a > 1e-12 && (after ? psi >= sp.a - 1e-12 && psi < sp.b : psi > sp.a && psi <= sp.b + 1e-12))
                return level(sp, psi);
        return after ? w.A.z : w.B.z;
    };
    // The underside's level on an edge whose slope is offset by d.
    const auto under = [&](double psi, double d) {
        const double a = psi1 + d, e = psiE + d;
        if (psi <= a) return b.L;
        if (psi >= e) return b.H;
        return b.L + (b.H - b.L) * (psi - a) / (e - a);
    };

    const auto upper = [&](SObject* s, double from, double to) {
        const SObject::PointLookup lookup(s);
        for (const Span& sp : spans) {
            const double a = std::max(sp.a, from), e = std::min(sp.b, to);
            if (!(e - a > 1e-9)) continue;
            Section sec;
            for (double psi : samples(a, e)) {
                const double z = level(sp, psi);
                sec.I.push_back(at(psi, uIn, z));
                sec.O.push_back(at(psi, uOut, z));
            }
            sec.EdgeFaces(s, floor, b.edge);
            if (sp.z0 == sp.z1)
                sec.FlatFace(s, sp.z0, sp.top);
            else
                sec.TwistedFaces(s, sp.top);
            sec.FlatFace(s, floor, b.bottom);
        }
        for (size_t i = 0; i < risers.size(); ++i)
            if (risers[i] > from && risers[i] < to) {
                const GPoint3d in = at(risers[i], uIn, 0.0), out = at(risers[i], uOut, 0.0);
                Add(s, {AtLevel(in, b.z[i]), AtLevel(in, b.z[i + 1]), AtLevel(out, b.z[i + 1]), AtLevel(out, b.z[i])},
                    b.riser);
            }
        for (const bool first : {true, false}) {
            const double psi = first ? from : to, h = surface(psi, first);
            const bool end = first ? psi <= 0.0 : psi >= T;
            Add(s, {at(psi, uIn, h), at(psi, uIn, floor), at(psi, uOut, floor), at(psi, uOut, h)}, end ? b.side : cut);
        }
    };
    // The soffit solid reaches the margin past the cuts at from and to and has
    // a section at each, so that the pieces on either side meet in one seam.
    const auto soffit = [&](SObject* s, double from, double to) {
        const SObject::PointLookup lookup(s);
        std::vector<double> turns = samples(from - margin, to + margin);
        for (double t : {from, to, psi1 + b.dIn, psi1 + b.dOut, psiE + b.dIn, psiE + b.dOut})
            if (t > from - margin + 1e-9 && t < to + margin - 1e-9) turns.push_back(t);
        std::sort(turns.begin(), turns.end());
        turns.erase(std::unique(turns.begin(), turns.end(), [](double x, double y) { return y - x <= 1e-9; }),
                    turns.end());
        Section sec;
        for (double psi : turns) {
            sec.I.push_back(at(psi, sIn, under(psi, b.dIn)));
            sec.O.push_back(at(psi, sOut, under(psi, b.dOut)));
        }
        for (size_t k = 0; k + 1 < turns.size(); ++k) {
            const GPoint3d &i0 = sec.I[k], &i1 = sec.I[k + 1], &o0 = sec.O[k], &o1 = sec.O[k + 1];
            if (i0.z == i1.z && i0.z == o0.z && i0.z == o1.z) {
                Add(s, {i0, i1, o1, o0}, b.bottom);
            } else {
                Add(s, {i0, i1, o1}, b.twistedBottom);
                Add(s, {o1, o0, i0}, b.twistedBottom);
            }
        }
        sec.EdgeFaces(s, roof, b.edge);
        sec.FlatFace(s, roof, b.lid);
        for (const bool first : {true, false}) {
            const GPoint3d& i = first ? sec.I.front() : sec.I.back();
            const GPoint3d& o = first ? sec.O.front() : sec.O.back();
            Add(s, {i, AtLevel(i, roof), AtLevel(o, roof), o}, b.side);
        }
    };

    // The cuts: as many pieces as keep each within three quarters of a turn,
    // every cut kept off the risers. A flight of more than 192 turns (treads
    // that wind turns each: a going of hundreds of metres on a radius of a
    // few, which the setters accept) is not built: its pieces would take the
    // modeller minutes. Its body stays empty.
    constexpr double kMostPieces = 256;
    const double needed = std::ceil(T / (0.75 * kTwoPi));
    if (!(needed <= kMostPieces)) return;
    const int pieces = std::max(1, static_cast<int>(needed));
    const double clear = 0.25 * std::min(0.04, GetStairWidth() / std::max(kTol, m_Spiral.radius));
    std::vector<double> cuts{0.0};
    for (int j = 1; j < pieces; ++j) {
        double c = T * j / pieces;
        for (double t : risers)
            if (std::fabs(c - t) < clear) c = t + clear;
        if (c > cuts.back() + 1e-6 && c < T - 1e-6) cuts.push_back(c);
    }
    cuts.push_back(T);
    for (size_t j = 0; j + 1 < cuts.size(); ++j) {
        SObject top, under, piece;
        upper(&top, cuts[j], cuts[j + 1]);
        top.Setup();
        soffit(&under, cuts[j], cuts[j + 1]);
        under.Setup();
        if (!BooleanObjectAnd(&piece, &top, &under)) continue;
        piece.Setup();
        const SObject::PointLookup lookup(solid);
        for (int f = 0; f < piece.m_faces.GetSize(); ++f)
            if (piece.m_faces[f].m_linkID != kCutLink) *solid += piece.m_faces[f];
    }
}
