// The stepped-top wall body: every segment of the outline carries its own
// height above it. The tops of neighbouring segments meet where their top
// lines cross, or at a vertical step face where they do not; both faces may
// lean between their foot and top offsets, and the foot may lie a drop
// below the outline.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "material/wall/steppedtop.h"
#include "object/solid.h"
#include "object/gframe2d.h"

namespace {

constexpr double kTol = 0.0001;

GPoint3d At(const GPoint3d& p, double z) { return GPoint3d(p.x, p.y, z); }
GPoint3d Up(const GPoint3d& p, double dz) { return GPoint3d(p.x, p.y, p.z + dz); }
// A plan direction with the length factor of offsets along it (the
// two-coordinate vector constructor normalises, so the factor stays apart).
struct Offsetting {
    GVector2d d;
    double f = 1.0;
};
GPoint3d Move(const GPoint3d& p, const Offsetting& v, double x) {
    return GPoint3d(p.x + v.d.x * v.f * x, p.y + v.d.y * v.f * x, p.z);
}

GVector2d Unit(double x, double y) {
    const double len = std::hypot(x, y);
    return len > 0.0 ? GVector2d(x / len, y / len) : GVector2d(0.0, 0.0);
}

void AddFace(SObject* solid, const std::vector<GPoint3d>& pts, const SFaceData& data) {
    GPoints3d g;
    for (const GPoint3d& p : pts) g.Add(p);
    solid->AddFace(g, data);
}

}  // namespace

namespace steppedtop {

void Build(SObject* solid, const Input& in) {
    if (!solid || !in.heights) return;
    const GFrame3d& G = in.G;
    const GFrame2d G2(G);
    const int n = G.GetSize(), S = G.GetLineSize();
    if (S < 1) return;
    const bool closed = G.IsLoop();
    const bool extend = in.extend;
    const SArray<double>& heights = *in.heights;
    const auto next = [&](int i) { return (i + 1) % n; };
    const auto prev = [&](int i) { return (i + n - 1) % n; };
    const int hs = static_cast<int>(heights.GetSize());
    // A list shorter than the segments (heights not yet in step) repeats its last.
    const auto h = [&](int i) { return hs == 0 ? 0.0 : heights[std::min(i, hs - 1)]; };
    const auto z = [&](int i) { return G.GetPoint(i).z; };
    const auto taper = [&](double y, double base) { return in.taper ? in.taper(y, base) : std::make_pair(in.LL, in.LR); };
    const double drop = in.drop;
    const auto low = [&](const GPoint3d& p) { return Up(p, -drop); };

    // ---- per-vertex pass: lengths, slopes, crossings ----
    std::vector<double> len(n, 0.0), slope(n, 0.0), cross(n, 0.0);
    for (int i = 0; i < n; ++i) {
        if (closed || i < S) {
            len[i] = G2.GetLineLength(i);
            if (len[i] > 0.0) slope[i] = (z(next(i)) - z(i)) / len[i];
        }
    }
    for (int i = 0; i < n; ++i) {
        if (!closed && (i == 0 || i == n - 1)) continue;
        const double lp = len[prev(i)];
        const double d = (z(next(i)) - z(i)) * lp - (z(i) - z(prev(i))) * len[i];
        if (std::fabs(d) > kTol) cross[i] = (h(prev(i)) - h(i)) * lp * len[i] / d;
    }

    // ---- crossing pass ----
    for (int i = 0; i < S; ++i) {
        const int nx = next(i), pv = prev(i);
        if (cross[i] - cross[nx] > len[i] + kTol && cross[i] > kTol && cross[nx] < -kTol &&
            std::fabs(slope[nx] - slope[pv]) > kTol) {
            const double x = ((h(nx) - h(pv)) + z(nx) - z(i) - len[i] * slope[nx]) / (slope[pv] - slope[nx]);
            cross[i] = x;
            if (x < -kTol || x > len[i] + kTol) {
                cross[i] = 0.0;
                cross[nx] = 0.0;
            } else {
                cross[nx] = x - len[i];
            }
        }
        if (cross[i] > len[i] + kTol && !(!closed && i == S - 1)) cross[i] = 0.0;
        if (-cross[nx] > len[i] + kTol && !(!closed && i == 0)) cross[nx] = 0.0;
    }

    // ---- faces of every segment ----
    const SFaceData lid(kFaceLid, in.lid, 0, 0, 0);
    const SFaceData bottom(kFaceBottom, in.bottom, 0, 0, 0);
    const SFaceData plainSide(kFaceSide, in.side, 0, 0, 0);
    for (int i = 0; i < S; ++i) {
        const int nx = next(i), pv = prev(i);
        const SFaceData side(kFaceSide, in.side, G.IsCircle(i) ? 1 : 0, 0, 0);
        const GPoints3d P = G.Transform(i);
        const int m = static_cast<int>(P.GetSize());
        const double c = len[i] + cross[nx];
        double d0 = 0.0, fS = in.sweep.fac[static_cast<size_t>(i)];
        GVector2d dS = in.sweep.dir[static_cast<size_t>(i)];
        for (int j = 1; j < m; ++j) {
            const GPoint3d& A = P[j - 1];
            const GPoint3d& B = P[j];
            const double d1 = G2.GetLengthToPt(i, GPoint2d(B.x, B.y));
            GVector2d dE;
            double fE = 1.0;
            if (j < m - 1) {
                const GVector2d tg = G.GetTangent(i, B);
                dE = Unit(tg.y, -tg.x);
            } else {
                dE = in.sweep.dir[static_cast<size_t>(nx)];
                fE = in.sweep.fac[static_cast<size_t>(nx)];
            }
            // The point of the chord A-B at distance x along the segment.
            const auto Q = [&](double x) {
                const double span = d1 - d0;
                if (std::fabs(span) <= 0.0) return A;
                const double u = (x - d0) / span;
                return GPoint3d(A.x + (B.x - A.x) * u, A.y + (B.y - A.y) * u, A.z + (B.z - A.z) * u);
            };
            std::vector<GPoint3d> T;
            std::vector<double> Bz;
            const auto add = [&](const GPoint3d& p, double base) {
                T.push_back(p);
                Bz.push_back(base);
            };
            // start of the piece
            if (cross[i] > d0 + kTol) {
                add(At(A, z(i) + h(pv) + d0 * slope[pv]), z(i) + d0 * slope[pv]);
                if (cross[i] - kTol <= d1)
                    add(At(Q(cross[i]), z(i) + h(pv) + cross[i] * slope[pv]), z(i) + cross[i] * slope[pv]);
            } else if (d0 - kTol <= c) {
                add(Up(A, h(i)), A.z);
            } else if (!closed && i == 0 && j == 1 && extend) {
                add(Up(P[0], h(0)), P[0].z);
                add(Up(Q(c), h(0)), Q(c).z);
            } else if (!closed && i == 0 && j == 1) {
                add(Up(P[0], h(0) - c * slope[nx]), P[0].z - c * slope[nx]);
            } else {
                add(At(A, z(nx) + h(nx) + (d0 - len[i]) * slope[nx]), A.z);
            }
            // end of the piece
            if (c < d1 - kTol) {
                if (c >= d0 - kTol) add(At(Q(c), z(nx) + h(nx) + cross[nx] * slope[nx]), z(nx) + cross[nx] * slope[nx]);
                add(At(B, z(nx) + h(nx) + (d1 - len[i]) * slope[nx]), z(nx) + (d1 - len[i]) * slope[nx]);
            } else if (cross[i] <= d1 + kTol) {
                add(Up(B, h(i)), B.z);
            } else if (!closed && i == S - 1 && j == m - 1 && extend) {
                add(Up(Q(cross[i]), h(i)), Q(cross[i]).z);
                add(Up(B, h(i)), B.z);
            } else if (!closed && i == S - 1 && j == m - 1) {
                add(Up(B, h(i) - (cross[i] - len[i]) * slope[pv]), B.z);
            } else {
                add(At(B, z(i) + h(pv) + d1 * slope[pv]), z(i));
            }
            // the offset vector of every top point
            const GVector2d nC = Unit(B.y - A.y, A.x - B.x);
            const double mC = (dS.x * nC.x + dS.y * nC.y) * fS;
            const int nt = static_cast<int>(T.size());
            const auto vec = [&](int k) {
                if (k == 0) return Offsetting{dS, fS};
                if (k == nt - 1) return Offsetting{dE, fE};
                return Offsetting{nC, mC};
            };
            const auto left = [&](int k) { return Move(T[k], vec(k), taper(T[k].z, Bz[k]).first); };
            const auto right = [&](int k) { return Move(T[k], vec(k), taper(T[k].z, Bz[k]).second); };
            for (int k = 1; k < nt; ++k) AddFace(solid, {left(k - 1), right(k - 1), right(k), left(k)}, lid);
            const Offsetting vS{dS, fS}, vE{dE, fE};
            AddFace(solid,
                    {low(Move(A, vS, in.LL)), low(Move(B, vE, in.LL)), low(Move(B, vE, in.LR)), low(Move(A, vS, in.LR))},
                    bottom);
            std::vector<GPoint3d> l{low(Move(B, vE, in.LL)), low(Move(A, vS, in.LL))},
                r{low(Move(B, vE, in.LR)), low(Move(A, vS, in.LR))};
            for (int k = 0; k < nt; ++k) {
                l.push_back(left(k));
                r.push_back(right(k));
            }
            AddFace(solid, l, side);
            AddFace(solid, r, side);
            d0 = d1;
            dS = dE;
            fS = 1.0;
        }
        // a step where the two tops do not cross
        if ((i > 0 || closed) && std::fabs(cross[i]) <= kTol && std::fabs(h(pv) - h(i)) > kTol) {
            const GPoint3d V = G.GetPoint(i);
            const Offsetting W{in.sweep.dir[static_cast<size_t>(i)], in.sweep.fac[static_cast<size_t>(i)]};
            const auto [l0, r0] = taper(z(i) + h(pv), z(i));
            const auto [l1, r1] = taper(z(i) + h(i), z(i));
            AddFace(solid,
                    {Up(Move(V, W, l0), h(pv)), Up(Move(V, W, r0), h(pv)), Up(Move(V, W, r1), h(i)),
                     Up(Move(V, W, l1), h(i))},
                    plainSide);
        }
    }

    // ---- end faces of an open outline ----
    if (!closed) {
        const auto end = [&](int v, double y) {
            const GPoint3d V = G.GetPoint(v);
            const Offsetting d{in.sweep.dir[static_cast<size_t>(v)], 1.0};
            const auto [l, r] = taper(y, V.z);
            AddFace(solid, {Move(At(V, y), d, l), Move(At(V, y), d, r), low(Move(V, d, in.LR)), low(Move(V, d, in.LL))},
                    plainSide);
        };
        double y = z(0) + h(0);
        if (!extend && len[0] + cross[next(0)] < -kTol) y -= (len[0] + cross[next(0)]) * slope[next(0)];
        end(0, y);
        const int a = n - 2;
        y = z(n - 1) + (hs > 0 ? heights[hs - 1] : 0.0);
        if (!extend && cross[a] - len[a] > kTol) y -= (cross[a] - len[a]) * slope[prev(a)];
        end(n - 1, y);
    }
    solid->Setup();
}

}  // namespace steppedtop
