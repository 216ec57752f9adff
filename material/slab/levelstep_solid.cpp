// The level step's solids: the concrete body swept along the line, the
// leveling concrete and broken stone layers under its haunch and
// underside, and the excavation down to the layers' bottom.
#include <algorithm>
#include <cmath>
#include <vector>

#include "material/kit/mitre.h"
#include "material/kit/workarea.h"
#include "material/lists/list.h"
#include "material/slab/levelstep.h"

namespace {

constexpr int kSlabPart = 5;  // the slab's row of the earthwork settings
constexpr double kZTol = 0.0001;

struct Sec {
    double s = 0.0, d = 0.0;
};

// A section point across the line: along the cross-line's direction with
// its factor, lowered by d.
GPoint3d Place(const kit::CrossLine& c, double s, double d) {
    GPoint3d p = c.Offset(s);
    p.z -= d;
    return p;
}

// The same at a line end, without the factor, moved x along the outward tangent.
struct EndFrame {
    GPoint3d v;
    GVector2d u, t;
    GPoint3d At(double s, double d, double x = 0.0) const {
        return GPoint3d(v.x + s * u.x + x * t.x, v.y + s * u.y + x * t.y, v.z - d);
    }
};

void Face(SObject& solid, std::initializer_list<GPoint3d> pts, int type, bool calculate, int form = 0) {
    GPoints3d poly;
    for (const GPoint3d& p : pts) poly.Add(p);
    solid.AddFace(poly, SFaceData(type, calculate, form));
}

GPoint3d Shift(const GPoint3d& p, const GVector2d& v, double x) { return GPoint3d(p.x + x * v.x, p.y + x * v.y, p.z); }
GPoint3d AtZ(GPoint3d p, double z) {
    p.z = z;
    return p;
}

struct Builder {
    const SStep& step;
    SObject& solid;
    GFrame3d g;
    kit::SweepFrame sweep;
    Sec P[5];
    int edges = 0;
    bool side, lid, bottom;

    Builder(const SStep& s, SObject& o, const GFrame3d& line)
        : step(s), solid(o), g(line), sweep(line), side(s.IsSide()), lid(s.IsLid()), bottom(s.IsBottom()) {
        const double W = s.GetWidth(), H = s.GetHeight(), T1 = s.GetThicknessTop(), T2 = s.GetThicknessBottom();
        const double th = s.GetSlope().GetRadian();
        const double run = W + (H + T2 - T1) * std::cos(th) / std::sin(th);
        P[0] = {0.0, 0.0};
        P[1] = {run, 0.0};
        P[2] = {run, T1};
        P[3] = {W, H + T2};
        P[4] = {0.0, H + T2};
        const int n = g.GetSize();
        edges = g.IsLoop() ? n : std::max(0, n - 1);
    }

    bool Open() const { return !g.IsLoop(); }
    EndFrame StartEnd() const {
        const GVector2d t = g.StartEdgeTangent(0);
        return {g.GetPoint(0), g.StartEdgePerpendicular(0), GVector2d(-t.x, -t.y)};
    }
    EndFrame LastEnd() const {
        const int last = edges - 1;
        return {g.GetPoint(g.GetSize() - 1), g.EndEdgePerpendicular(last), g.EndEdgeTangent(last)};
    }

    // Calls f(edge, start cross-line, end cross-line) for every sub-segment.
    template <class F>
    void EachSegment(F f) const {
        for (int i = 0; i < edges; ++i) {
            const std::vector<kit::CrossLine> cl = sweep.CrossLines(g, i);
            for (size_t j = 1; j < cl.size(); ++j) f(i, cl[j - 1], cl[j]);
        }
    }
    bool Twisted(int i) const {
        const GPoints3d q = g.Transform(i);
        const int m = static_cast<int>(q.GetSize());
        return m > 0 && std::fabs(q[m - 1].z - q[0].z) > kZTol;
    }

    void Body() {
        if (Open()) {
            for (const EndFrame& e : {StartEnd(), LastEnd()}) {
                GPoints3d poly;
                for (const Sec& p : P) poly.Add(e.At(p.s, p.d));
                solid.AddFace(poly, SFaceData(kFaceSide, side, 0));
            }
        }
        const double cosT = std::cos(step.GetSlope().GetRadian());
        const int type[5] = {kFaceLid, kFaceSide, kFaceBottom, kFaceBottom, kFaceSide};
        const bool calc[5] = {lid, side, bottom, bottom, side};
        std::vector<int> formOf(static_cast<size_t>(edges) * 5, 0);
        for (int i = 0; i < edges; ++i) {
            if (!g.IsCircle(i)) continue;
            const int flat = Twisted(i) ? 4 : 0;
            int* f = &formOf[static_cast<size_t>(i) * 5];
            f[0] = flat;
            f[1] = 1;
            f[2] = std::fabs(cosT) > 1e-8 ? (Twisted(i) ? 4 : 2) : 1;
            f[3] = flat;
            f[4] = 1;
        }
        EachSegment([&](int i, const kit::CrossLine& a, const kit::CrossLine& b) {
            for (int k = 0; k < 5; ++k) {
                const Sec& p = P[k];
                const Sec& q = P[(k + 1) % 5];
                Face(solid, {Place(a, p.s, p.d), Place(a, q.s, q.d), Place(b, q.s, q.d), Place(b, p.s, p.d)}, type[k],
                     calc[k], formOf[static_cast<size_t>(i) * 5 + k]);
            }
        });
    }

    void Layer(double d0, double d1, double e) {
        EachSegment([&](int, const kit::CrossLine& a, const kit::CrossLine& b) {
            for (int k = 2; k <= 3; ++k) {
                const Sec& p = P[k];
                const Sec& q = P[k + 1];
                Face(solid, {Place(a, p.s, p.d + d0), Place(b, p.s, p.d + d0), Place(b, q.s, q.d + d0), Place(a, q.s, q.d + d0)},
                     kFaceLid, false);
                Face(solid, {Place(a, p.s, p.d + d1), Place(b, p.s, p.d + d1), Place(b, q.s, q.d + d1), Place(a, q.s, q.d + d1)},
                     kFaceBottom, false);
            }
            GPoint3d A[8], B[8];
            Corners(A, [&](double s, double d) { return Place(a, s, d); }, d0, d1, e);
            Corners(B, [&](double s, double d) { return Place(b, s, d); }, d0, d1, e);
            Face(solid, {A[0], A[1], B[1], B[0]}, kFaceBottom, false);
            Face(solid, {A[3], A[1], B[1], B[3]}, kFaceSide, side);
            Face(solid, {A[3], A[2], B[2], B[3]}, kFaceLid, false);
            Face(solid, {A[4], A[5], B[5], B[4]}, kFaceBottom, false);
            Face(solid, {A[7], A[5], B[5], B[7]}, kFaceSide, side);
            Face(solid, {A[7], A[6], B[6], B[7]}, kFaceLid, false);
        });
        if (!Open()) return;
        for (const EndFrame& E : {StartEnd(), LastEnd()}) {
            for (int k = 2; k <= 3; ++k) {
                const Sec& p = P[k];
                const Sec& q = P[k + 1];
                const GPoint3d R0 = E.At(p.s, p.d + d0), R1 = E.At(p.s, p.d + d1);
                const GPoint3d R2 = E.At(q.s, q.d + d0), R3 = E.At(q.s, q.d + d1);
                const GPoint3d R4 = E.At(p.s, p.d + d0, e), R5 = E.At(p.s, p.d + d1, e);
                const GPoint3d R6 = E.At(q.s, q.d + d0, e), R7 = E.At(q.s, q.d + d1, e);
                Face(solid, {R0, R2, R6, R4}, kFaceLid, false);
                Face(solid, {R5, R7, R6, R4}, kFaceSide, side);
                Face(solid, {R5, R7, R3, R1}, kFaceBottom, false);
            }
            GPoint3d C[8], D[8];
            Corners(C, [&](double s, double d) { return E.At(s, d); }, d0, d1, e);
            Corners(D, [&](double s, double d) { return E.At(s, d, e); }, d0, d1, e);
            for (int h = 0; h < 8; h += 4) {
                Face(solid, {C[h], C[h + 1], D[h + 1], D[h]}, kFaceBottom, false);
                Face(solid, {C[h + 3], C[h + 1], D[h + 1], D[h + 3]}, kFaceSide, side);
                Face(solid, {C[h + 3], C[h + 2], D[h + 2], D[h + 3]}, kFaceLid, false);
                Face(solid, {D[h + 1], D[h], D[h + 2], D[h + 3]}, kFaceSide, side);
            }
        }
    }
    template <class F>
    void Corners(GPoint3d* X, F at, double d0, double d1, double e) const {
        X[0] = at(P[4].s, P[4].d + d0);
        X[1] = at(P[4].s - e, P[4].d + d0);
        X[2] = at(P[4].s, P[4].d + d1);
        X[3] = at(P[4].s - e, P[4].d + d1);
        X[4] = at(P[2].s, P[2].d + d0);
        X[5] = at(P[2].s + e, P[2].d + d0);
        X[6] = at(P[2].s, P[2].d + d1);
        X[7] = at(P[2].s + e, P[2].d + d1);
    }

    void Excavation(double D0, double gl, const SUnderConcreteList* settings) {
        const int n = g.GetSize();
        double low = 0.0, top = gl;
        for (int i = 0; i < n; ++i) {
            const double z = g.GetPoint(i).z;
            const double b = z - (P[4].d) - D0;
            low = i == 0 ? b : std::min(low, b);
            top = std::max(top, z - D0);
        }
        const double depth = gl - low;
        if (!(depth > kZTol)) return;
        const kit::WorkArea wa = kit::GetWorkArea(settings, depth, step.IsExtraExcavated(), step.IsSlopeExcavated());
        const double w = wa.width, r = wa.slope;
        EachSegment([&](int, const kit::CrossLine& a, const kit::CrossLine& b) {
            for (int k = 2; k <= 3; ++k) {
                const Sec& p = P[k];
                const Sec& q = P[k + 1];
                Face(solid, {Place(a, p.s, p.d + D0), Place(b, p.s, p.d + D0), Place(b, q.s, q.d + D0), Place(a, q.s, q.d + D0)},
                     kFaceBottom, false);
            }
            GPoint3d X[12];
            for (int h = 0; h < 2; ++h) {
                const kit::CrossLine& c = h == 0 ? a : b;
                GPoint3d* Y = X + 6 * h;
                const double z = c.point.z;
                const double h4 = top - (z - P[4].d - D0), h2 = top - (z - P[2].d - D0);
                Y[0] = Place(c, P[4].s, P[4].d + D0);
                Y[1] = Place(c, P[4].s - w, P[4].d + D0);
                Y[2] = AtZ(Place(c, P[4].s - w - h4 * r, 0.0), top);
                Y[3] = Place(c, P[2].s, P[2].d + D0);
                Y[4] = Place(c, P[2].s + w, P[2].d + D0);
                Y[5] = AtZ(Place(c, P[2].s + w + h2 * r, 0.0), top);
            }
            Face(solid, {X[0], X[1], X[7], X[6]}, kFaceBottom, false);
            Face(solid, {X[2], X[1], X[7], X[8]}, kFaceSide, false);
            Face(solid, {X[2], X[5], X[11], X[8]}, kFaceLid, false);
            Face(solid, {X[4], X[5], X[11], X[10]}, kFaceSide, false);
            Face(solid, {X[4], X[3], X[9], X[10]}, kFaceBottom, false);
        });
        if (!Open()) return;
        for (const EndFrame& E : {StartEnd(), LastEnd()}) {
            const auto G = [&](const Sec& p) { return E.At(p.s, p.d + D0); };
            const auto run = [&](const Sec& p) { return (top - (E.v.z - p.d - D0)) * r; };
            const auto T = [&](const Sec& p) { return AtZ(Shift(G(p), E.t, w + run(p)), top); };
            for (int k = 2; k <= 3; ++k) {
                const Sec& p = P[k];
                const Sec& q = P[k + 1];
                Face(solid, {G(p), Shift(G(p), E.t, w), Shift(G(q), E.t, w), G(q)}, kFaceBottom, false);
                Face(solid, {T(p), Shift(G(p), E.t, w), Shift(G(q), E.t, w), T(q)}, kFaceSide, false);
            }
            GPoint3d sideTop[2], diagTop[2];
            for (int c = 0; c < 2; ++c) {
                const Sec& p = c == 0 ? P[4] : P[2];
                const double sg = c == 0 ? -1.0 : 1.0;
                const GVector2d u(sg * E.u.x, sg * E.u.y);
                const GPoint3d K = G(p);
                const double L = w + run(p);
                const GPoint3d Kw = Shift(Shift(K, u, w), E.t, w);
                sideTop[c] = AtZ(Shift(K, u, L), top);
                diagTop[c] = AtZ(Shift(Shift(K, u, L), E.t, L), top);
                Face(solid, {K, Shift(K, u, w), Kw, Shift(K, E.t, w)}, kFaceBottom, false);
                Face(solid, {AtZ(Shift(K, E.t, L), top), diagTop[c], Kw, Shift(K, E.t, w)}, kFaceSide, false);
                Face(solid, {sideTop[c], diagTop[c], Kw, Shift(K, u, w)}, kFaceSide, false);
            }
            Face(solid, {sideTop[1], diagTop[1], T(P[2]), T(P[3]), T(P[4]), diagTop[0], sideTop[0]}, kFaceLid, false);
        }
    }
};

}  // namespace

void SStep::MakeObject(SObject* solid, int kind, int flag) {
    SMaterial::MakeObject(solid, kind, flag);
    if (!solid) return;
    const GFrame3d line = GetShape();
    const int n = line.GetSize();
    if ((line.IsLoop() ? n : n - 1) < 1) return;
    // A slope of no angle (only a damaged record can hold one) has no haunch
    // to build: the section would run to infinity.
    if (!(std::fabs(std::sin(GetSlope().GetRadian())) > 1e-9)) {
        solid->Setup();
        return;
    }
    Builder b(*this, *solid, line);
    const SList* list = List();
    const SUnderConcreteList* settings = list ? &list->m_UnderConcrete : nullptr;
    const double lc = settings && IsLevelingConcrete() ? settings->GetLevelingConcreteThickness(kSlabPart) : 0.0;
    const double bs = settings && IsBrokenStone() ? settings->GetBrokenStoneThickness(kSlabPart) : 0.0;
    const double e = IsExtraExcavated() ? 100.0 : 0.0;
    switch (kind) {
        case kBody: b.Body(); break;
        case kLevelingSolid: b.Layer(0.0, lc, e); break;
        case kBrokenStoneSolid: b.Layer(lc, lc + bs, e); break;
        case kExcavationSolid:
            if (list) b.Excavation(lc + bs, list->m_Floor.GetExcavationGL(m_dwFloorID), settings);
            break;
        default: break;
    }
    solid->Setup();
}
