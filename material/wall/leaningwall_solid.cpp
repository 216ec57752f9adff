// The leaning wall's body: the section profile thickened by the wall's band
// about it (mitred at the profile's bends) and swept along the plan line
// (mitred at its vertices). Faces over profile arcs and over plan arcs
// carry the form of the surface they lie on.
#include <cmath>
#include <vector>

#include "material/kit/mitre.h"
#include "material/wall/leaningwall.h"
#include "object/solid.h"

namespace {

constexpr double kTol = 0.0001;

GVector2d Normal(const GVector2d& t) { return GVector2d(t.y, -t.x); }

// The mitres of the vertices of a plan or profile line: the plain normal
// at the ends of an open line, the bisector with its factor elsewhere.
std::vector<kit::Mitre2d> Mitres(const GFrame2d& f) {
    const int n = f.GetSize(), edges = f.GetLineSize();
    std::vector<kit::Mitre2d> out(static_cast<size_t>(n));
    if (edges < 1) return out;
    for (int i = 0; i < n; ++i) {
        const bool first = i == 0 && !f.IsLoop(), last = i == n - 1 && !f.IsLoop();
        if (first) {
            out[static_cast<size_t>(i)] = kit::Mitre2d{f.StartEdgePerpendicular(0), 1.0};
        } else if (last) {
            out[static_cast<size_t>(i)] = kit::Mitre2d{f.EndEdgePerpendicular(edges - 1), 1.0};
        } else {
            out[static_cast<size_t>(i)] =
                kit::MitreOf(f.EndEdgePerpendicular((i - 1 + n) % n), f.StartEdgePerpendicular(i % n));
        }
    }
    return out;
}

// The direction across the line and its factor at point k of the tessellation
// P of edge i: the vertex mitres at the ends, the plain normal between.
kit::Mitre2d Across(const GFrame2d& f, const std::vector<kit::Mitre2d>& m, int i, const GPoints2d& P, int k) {
    const int last = static_cast<int>(P.GetSize()) - 1;
    if (k == 0) return m[static_cast<size_t>(i)];
    if (k == last) return m[static_cast<size_t>((i + 1) % f.GetSize())];
    return kit::Mitre2d{Normal(f.GetTangent(i, P[k])), 1.0};
}

GPoint2d Offset(const GPoint2d& q, const kit::Mitre2d& m, double x) {
    return GPoint2d(q.x + m.dir.x * m.fac * x, q.y + m.dir.y * m.fac * x);
}

}  // namespace

void SLeaningWall::MakeObject(SObject* solid, int kind, int flag, bool extras) const {
    if (!solid) return;
    const_cast<SLeaningWall*>(this)->SMaterial::MakeObject(solid, kind, flag);
    const GBase base = GetBase();
    const GFrame2d plan = m_Path.ToGlobal(base);
    const GFrame2d& profile = m_Section;
    const int profileEdges = profile.GetLineSize();
    if (!GetWallData() || profile.GetSize() < 2 || profileEdges < 1 || plan.GetLineSize() < 1) return;
    const auto [a, b] = GetOffsets(extras);
    const double z0 = m_Height.ToGlobal(base);

    // ---- the thickened profile: a left and a right polyline per edge ----
    const std::vector<kit::Mitre2d> pm = Mitres(profile);
    std::vector<std::vector<GPoint2d>> L, R;
    for (int j = 0; j < profileEdges; ++j) {
        const GPoints2d Q = profile.Transform(j);
        std::vector<GPoint2d> l, r;
        for (int q = 0; q < static_cast<int>(Q.GetSize()); ++q) {
            const kit::Mitre2d m = Across(profile, pm, j, Q, q);
            l.push_back(Offset(Q[q], m, a));
            r.push_back(Offset(Q[q], m, b));
        }
        L.push_back(l);
        R.push_back(r);
    }

    // ---- swept along the plan line ----
    const std::vector<kit::Mitre2d> wm = Mitres(plan);
    const auto place = [&](const GPoint2d& q, const GPoint2d& P, const kit::Mitre2d& m) {
        const GPoint2d at = Offset(P, m, q.x);
        return GPoint3d(at.x, at.y, z0 + q.y);
    };
    const auto face = [&](std::initializer_list<GPoint3d> pts, const SFaceData& data) {
        GPoints3d g;
        for (const GPoint3d& p : pts) g.Add(p);
        solid->AddFace(g, data);
    };
    const bool lastArc = profile.IsCircle(profileEdges - 1), firstArc = profile.IsCircle(0);
    for (int i = 0; i < plan.GetLineSize(); ++i) {
        const bool planArc = plan.IsCircle(i);
        const SFaceData lid(kFaceLid, IsLid(), planArc && lastArc ? 2 : 0, 0, 0);
        const SFaceData bottom(kFaceBottom, IsBottom(), planArc && firstArc ? 2 : 0, 0, 0);
        std::vector<SFaceData> sides;
        for (int j = 0; j < profileEdges; ++j) {
            int form = 0;
            if (profile.IsCircle(j)) {
                form = planArc ? 3 : 1;
            } else if (planArc) {
                const double dx = profile.GetPoint((j + 1) % profile.GetSize()).x - profile.GetPoint(j).x;
                form = std::fabs(dx) <= kTol ? 1 : 2;
            }
            sides.emplace_back(kFaceSide, IsSide(), form, 0, 0);
        }
        const GPoints2d P = plan.Transform(i);
        for (int k = 0; k + 1 < static_cast<int>(P.GetSize()); ++k) {
            const kit::Mitre2d m0 = Across(plan, wm, i, P, k), m1 = Across(plan, wm, i, P, k + 1);
            const GPoint2d& lTop = L.back().back();
            const GPoint2d& rTop = R.back().back();
            const GPoint2d& lFoot = L.front().front();
            const GPoint2d& rFoot = R.front().front();
            face({place(lTop, P[k], m0), place(rTop, P[k], m0), place(rTop, P[k + 1], m1), place(lTop, P[k + 1], m1)},
                 lid);
            face({place(lFoot, P[k], m0), place(lFoot, P[k + 1], m1), place(rFoot, P[k + 1], m1), place(rFoot, P[k], m0)},
                 bottom);
            for (int j = 0; j < profileEdges; ++j) {
                const std::vector<GPoint2d>& l = L[static_cast<size_t>(j)];
                const std::vector<GPoint2d>& r = R[static_cast<size_t>(j)];
                for (size_t q = 0; q + 1 < l.size(); ++q) {
                    face({place(l[q], P[k], m0), place(l[q + 1], P[k], m0), place(l[q + 1], P[k + 1], m1),
                          place(l[q], P[k + 1], m1)},
                         sides[static_cast<size_t>(j)]);
                    face({place(r[q], P[k], m0), place(r[q], P[k + 1], m1), place(r[q + 1], P[k + 1], m1),
                          place(r[q + 1], P[k], m0)},
                         sides[static_cast<size_t>(j)]);
                }
            }
        }
    }

    // ---- end faces of an open plan line: around the whole thickened profile ----
    if (!plan.IsLoop()) {
        const SFaceData end(kFaceSide, IsSide(), 0, 0, 0);
        const int n = plan.GetSize();
        for (int v : {0, n - 1}) {
            const kit::Mitre2d m{wm[static_cast<size_t>(v)].dir, 1.0};
            const GPoint2d P = plan.GetPoint(v);
            GPoints3d g;
            for (int j = profileEdges - 1; j >= 0; --j) {
                const std::vector<GPoint2d>& r = R[static_cast<size_t>(j)];
                for (auto it = r.rbegin(); it != r.rend(); ++it) g.Add(place(*it, P, m));
            }
            for (const std::vector<GPoint2d>& l : L)
                for (const GPoint2d& q : l) g.Add(place(q, P, m));
            solid->AddFace(g, end);
        }
    }
    solid->Setup();
}
