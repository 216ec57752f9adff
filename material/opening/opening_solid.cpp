// The opening's solids: the cutting solid that the host wall takes out of
// its body (the rough opening with its clearances, 50 beyond both wall
// faces, every face an opening reveal) and, on request, the reveal faces of
// the nominal opening for finishes.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "material/lists/list.h"
#include "material/opening/opening.h"
#include "material/wall/bearingwall.h"
#include "material/wall/wall.h"
#include "platform/core/datetime.h"

namespace {

constexpr double kTol = 0.0001;
constexpr int kReveal = 5;

struct Vec {
    double x = 0.0, y = 0.0;
};

Vec Of(const GVector2d& v) { return Vec{v.x, v.y}; }

void AddFace(SObject& solid, std::initializer_list<GPoint3d> pts, const SFaceData& data) {
    GPoints3d poly;
    for (const GPoint3d& p : pts) poly.Add(p);
    solid.AddFace(poly, data);
}

// The wall faces across the host, as offsets from its plan line along the
// right-hand normal, and the slope of the drain board.
struct Across {
    double a = 0.0, b = 0.0;  // near and far face
    double s = 0.0;           // drain board slope
};

Across WallFaces(const SWall& host, double t, double drain) {
    double eL = host.GetExtraLeft(), eR = host.GetExtraRight();
    // A bearing wall's upper part may stand out farther than its extras.
    if (const auto* bearing = dynamic_cast<const SBearingWall*>(&host)) {
        eL = std::max(bearing->GetExtraUpperLeft(), eL);
        eR = std::max(bearing->GetExtraUpperRight(), eR);
    }
    Across c;
    switch (host.GetBasePosition()) {
        case 0:
            c.a = -t - eL;
            c.b = eR;
            break;
        case 2:
            c.a = -eL;
            c.b = t + eR;
            break;
        default:
            c.a = -t / 2.0 - eL;
            c.b = t / 2.0 + eR;
            break;
    }
    const double across = t + eL + eR;
    c.s = std::fabs(across) > 1e-12 ? drain / across : 0.0;
    return c;
}

// The rectangular opening's band along its outline.
struct Band {
    double aE, bE, aO, bO;  // faces and the cutting range, inside out and mirrored applied
    double H;               // head (depth 0) / outer head
    double Hi;              // inner head under a recess
    double SA, SB;          // sill at aO and bO
    double Sr;              // sill at the recess
    double depth;           // 0 when there is no recess
    double gOuter, gInner;  // side gaps at the ends
    SFaceData side, sill;
};

}  // namespace

void SOpening::MakeObject(SObject* solid, int kind, int flag) {
    if (!solid) return;
    SMaterial::MakeObject(solid, kind, flag);
    solid->RemoveAll();
    if (flag != 0 && flag != 1) return;
    const SWall* host = GetHost();
    const kivOpeningList* row = GetOpeningData();
    const SList* list = List();
    if (!host || !host->GetWallData() || !row || !list) return;

    const double t = host->GetWallThickness();
    const SRect2d rect = row->GetRect();
    const double z = GetBottomHeight();
    const double zTop = z + (rect.bottom - rect.top);
    const double floorBottom = list->m_Floor.GetBottom(m_dwFloorID);
    const Across across = WallFaces(*host, t, m_dDrainBoard);
    const double a2 = across.a - 50.0, b2 = across.b + 50.0;
    const bool finish = flag == 1;

    if (row->TypeCode() != 0) {
        // A prism of the row's outline straight through the wall.
        const GFrame2d& shape = row->GetShape();
        if (finish && !(std::fabs(shape.GetSpace()) > 500000.0001)) return;
        if (m_Frame.GetSize() < 2) return;
        const GPoint2d C = m_Center;
        GVector2d Dv(m_Frame.GetPoint(0), m_Frame.GetPoint(1));
        Vec D = Of(Dv);
        const Vec N{D.y, -D.x};
        if (IsTurnOver()) D = Vec{-D.x, -D.y};
        GFrame2d moved = shape;
        moved -= GPoint2d(0.0, rect.bottom);
        const double area = moved.GetSpace();
        auto P = [&](const GPoint2d& q, double w) {
            return GPoint3d(C.x + q.x * D.x + w * N.x, C.y + q.x * D.y + w * N.y, z - q.y);
        };
        // Finish reveals take the bottom-edge rule only from records made
        // after the date the rule came in.
        bool bottomRule = !finish;
        if (finish) {
            const COleDateTime& at = GetUpdate();
            bottomRule = at.GetStatus() == COleDateTime::valid && COleDateTime(2010, 10, 25, 0, 0, 0) < at;
        }
        GPoints3d nearCap, farCap;
        for (int i = 0; i < moved.GetLineSize(); ++i) {
            const GPoints2d pts = moved.Transform(i);
            if (pts.GetSize() < 2) continue;
            SFaceData data(kReveal, finish ? false : IsSide(), moved.IsCircle(i) ? 1 : 0, 0, 0);
            data.SetDecorate(true);
            const GPoint2d& p0 = pts[0];
            const GPoint2d& p1 = pts[1];
            if (bottomRule && !moved.IsCircle(i) && std::fabs(p1.y - p0.y) <= kTol && ((p1.x < p0.x) != (area < 0.0)) &&
                (z - p0.y <= floorBottom + 200.0 + kTol || std::fabs(p0.x - p1.x) >= 1499.9999))
                data.SetCalculate(IsLid() || IsBottom());
            for (INT_PTR k = 0; k + 1 < pts.GetSize(); ++k) {
                AddFace(*solid, {P(pts[k], a2), P(pts[k], b2), P(pts[k + 1], b2), P(pts[k + 1], a2)}, data);
                nearCap.Add(P(pts[k], a2));
                farCap.Add(P(pts[k], b2));
            }
        }
        SFaceData cap(kReveal, finish ? false : IsSide(), 0, 0, 0);
        cap.SetDecorate(true);
        if (nearCap.GetSize() >= 3) solid->AddFace(nearCap, cap);
        if (farCap.GetSize() >= 3) solid->AddFace(farCap, cap);
        solid->Setup();
        return;
    }

    // ---- rectangular openings: a band along the outline ----
    if (finish && !(rect.Width() * rect.Height() > 500000.0001)) return;
    const GFrame2d& F = m_Frame;
    const int n = F.GetSize();
    const int edges = F.GetLineSize();
    if (n < 2 || edges < 1) return;

    Band band;
    band.depth = finish ? 0.0 : (std::fabs(m_dDepth) <= kTol ? 0.0 : m_dDepth);
    if (finish) {
        band.H = band.Hi = zTop;
        band.SA = band.SB = band.Sr = z;
        band.gOuter = band.gInner = 0.0;
        band.side = SFaceData(kReveal, false, 0, 0, 0);
        band.side.SetDecorate(true);
        band.sill = band.side;
    } else {
        const double sill = z - m_dBottomGap;
        band.H = zTop + m_dTopOuterGap;
        band.Hi = zTop + m_dTopGap;
        band.SA = sill + 50.0 * across.s;
        band.SB = sill - m_dDrainBoard - 50.0 * across.s;
        band.Sr = sill - across.s * band.depth;
        band.gOuter = m_dSideOuterGap;
        band.gInner = m_dSideGap;
        const bool sillCounts = IsLid() || IsBottom() ||
                                (IsSide() && rect.Width() < 1499.9999 && z > floorBottom + 200.0 + kTol);
        band.side = SFaceData(kReveal, IsSide(), 0, 0, 0);
        band.sill = SFaceData(kReveal, sillCounts, 0, 0, 0);
    }
    // Which wall face the recess and the high end of the sill take.
    int flips = (IsInsideOut() ? 1 : 0) + (m_bMirrored ? 1 : 0);
    const bool flip = flips % 2 == 1;
    band.aE = flip ? -across.b : across.a;
    band.bE = flip ? -across.a : across.b;
    band.aO = flip ? -b2 : a2;
    band.bO = flip ? -a2 : b2;
    const double sign = flip ? -1.0 : 1.0;

    // Vertex normals with their mitre factors.
    std::vector<Vec> M(n);
    std::vector<double> f(n, 1.0);
    for (int k = 0; k < n; ++k) {
        Vec m;
        if (k == 0) {
            m = Of(F.StartEdgePerpendicular(0));
        } else if (k == n - 1 && !F.IsLoop()) {
            m = Of(F.EndEdgePerpendicular(edges - 1));
        } else {
            const Vec e = Of(F.EndEdgePerpendicular(k - 1));
            const Vec st = Of(F.StartEdgePerpendicular(k % edges));
            const double len = std::hypot(e.x + st.x, e.y + st.y);
            const double dot = e.x * st.x + e.y * st.y;
            m = len > 1e-12 ? Vec{(e.x + st.x) / len, (e.y + st.y) / len} : e;
            f[k] = 1.0 + dot > 1e-12 ? std::sqrt(2.0 / (1.0 + dot)) : 1.0;
        }
        M[k] = Vec{m.x * sign, m.y * sign};
    }
    auto W = [](const GPoint2d& q, const Vec& N, double fk, double w, double h) {
        return GPoint3d(q.x + w * fk * N.x, q.y + w * fk * N.y, h);
    };

    for (int i = 0; i < edges; ++i) {
        const GPoints2d pts = F.Transform(i);
        const int m = static_cast<int>(pts.GetSize());
        std::vector<Vec> Ns(m);
        std::vector<double> fs(m, 1.0);
        for (int k = 0; k < m; ++k) {
            if (k == 0) {
                Ns[k] = M[i];
                fs[k] = f[i];
            } else if (k == m - 1) {
                Ns[k] = M[F.Next(i)];
                fs[k] = f[F.Next(i)];
            } else {
                const Vec p = Of(F.GetPerpendicular(i, pts[k]));
                Ns[k] = Vec{p.x * sign, p.y * sign};
            }
        }
        for (int k = 0; k + 1 < m; ++k) {
            const GPoint2d& q0 = pts[k];
            const GPoint2d& q1 = pts[k + 1];
            auto w0 = [&](double w, double h) { return W(q0, Ns[k], fs[k], w, h); };
            auto w1 = [&](double w, double h) { return W(q1, Ns[k + 1], fs[k + 1], w, h); };
            const double aO = band.aO, bO = band.bO;
            if (band.depth == 0.0) {
                const double H = band.H;
                AddFace(*solid, {w0(bO, H), w1(bO, H), w1(aO, H), w0(aO, H)}, band.side);
                AddFace(*solid, {w0(bO, H), w1(bO, H), w1(bO, band.SB), w0(bO, band.SB)}, band.side);
                AddFace(*solid, {w0(aO, band.SA), w1(aO, band.SA), w1(bO, band.SB), w0(bO, band.SB)}, band.sill);
                AddFace(*solid, {w0(aO, band.SA), w1(aO, band.SA), w1(aO, H), w0(aO, H)}, band.side);
            } else {
                const double r = band.aE + band.depth, Ho = band.H, Hi = band.Hi;
                AddFace(*solid, {w0(r, Ho), w1(r, Ho), w1(aO, Ho), w0(aO, Ho)}, band.side);
                AddFace(*solid, {w0(r, Ho), w1(r, Ho), w1(r, Hi), w0(r, Hi)}, band.side);
                AddFace(*solid, {w0(bO, Hi), w1(bO, Hi), w1(r, Hi), w0(r, Hi)}, band.side);
                AddFace(*solid, {w0(bO, Hi), w1(bO, Hi), w1(bO, band.SB), w0(bO, band.SB)}, band.side);
                AddFace(*solid, {w0(aO, band.SA), w1(aO, band.SA), w1(bO, band.SB), w0(bO, band.SB)}, band.sill);
                AddFace(*solid, {w0(aO, band.SA), w1(aO, band.SA), w1(aO, Ho), w0(aO, Ho)}, band.side);
            }
        }
    }

    // The blocks beyond both ends of the outline, over the side gaps.
    for (int end = 0; end < 2; ++end) {
        const int k = end == 0 ? 0 : n - 1;
        const GPoint2d Q = F.GetPoint(k);
        Vec T = end == 0 ? Of(F.StartEdgeTangent(0)) : Of(F.EndEdgeTangent(edges - 1));
        if (end == 0) T = Vec{-T.x, -T.y};
        const Vec Mk = M[k];
        auto V = [&](double w, double h, double g) {
            return GPoint3d(Q.x + w * Mk.x + g * T.x, Q.y + w * Mk.y + g * T.y, h);
        };
        const double aO = band.aO, bO = band.bO, SA = band.SA, SB = band.SB;
        if (band.depth == 0.0) {
            const double g = band.gOuter, H = band.H;
            AddFace(*solid, {V(bO, SB, g), V(bO, H, g), V(aO, H, g), V(aO, SA, g)}, band.side);
            AddFace(*solid, {V(bO, H, 0), V(bO, H, g), V(aO, H, g), V(aO, H, 0)}, band.side);
            AddFace(*solid, {V(bO, H, 0), V(bO, H, g), V(bO, SB, g), V(bO, SB, 0)}, band.side);
            AddFace(*solid, {V(aO, SA, 0), V(aO, SA, g), V(bO, SB, g), V(bO, SB, 0)}, band.sill);
            AddFace(*solid, {V(aO, SA, 0), V(aO, SA, g), V(aO, H, g), V(aO, H, 0)}, band.side);
        } else {
            const double go = band.gOuter, gi = band.gInner, Ho = band.H, Hi = band.Hi, Sr = band.Sr;
            const double r = band.aE + band.depth;
            AddFace(*solid, {V(aO, Ho, go), V(r, Ho, go), V(r, Sr, go), V(aO, SA, go)}, band.side);
            AddFace(*solid, {V(aO, Ho, go), V(aO, Ho, 0), V(aO, SA, 0), V(aO, SA, go)}, band.side);
            AddFace(*solid, {V(aO, Ho, go), V(aO, Ho, 0), V(r, Ho, 0), V(r, Ho, go)}, band.side);
            AddFace(*solid, {V(r, Hi, gi), V(bO, Hi, gi), V(bO, SB, gi), V(r, Sr, gi)}, band.side);
            AddFace(*solid, {V(bO, Hi, 0), V(bO, Hi, gi), V(bO, SB, gi), V(bO, SB, 0)}, band.side);
            AddFace(*solid, {V(bO, Hi, 0), V(bO, Hi, gi), V(r, Hi, gi), V(r, Hi, 0)}, band.side);
            AddFace(*solid,
                    {V(r, Ho, go), V(r, Sr, go), V(r, Sr, gi), V(r, Hi, gi), V(r, Hi, 0), V(r, Ho, 0)},
                    band.side);
            AddFace(*solid,
                    {V(aO, SA, go), V(r, Sr, go), V(r, Sr, gi), V(bO, SB, gi), V(bO, SB, 0), V(aO, SA, 0)},
                    band.sill);
        }
    }
    solid->Setup();
}
