// The girder's solids: the body (one prism through the stations of a
// one-edge straight girder, else one piece per edge with mitred joints
// united), the extra solid without the extra thickness, and the
// leveling-concrete, broken-stone and excavation solids under it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "material/girder/girder.h"
#include "material/kit/mitre.h"
#include "material/kit/workarea.h"
#include "material/lists/list.h"
#include "object/boolean.h"

namespace {

constexpr double kTol = 0.0001;

using Ring = std::vector<GPoint3d>;

GPoints3d Polygon(const Ring& r) {
    GPoints3d q;
    for (const GPoint3d& p : r) q.Add(p);
    return q;
}

GPoints3d Quad(const GPoint3d& a, const GPoint3d& b, const GPoint3d& c, const GPoint3d& d) { return Polygon({a, b, c, d}); }

// Quads between two rings of equal size, one per ring edge k (from point k
// to point k + 1, closed), with that edge's face data.
void AddBand(SObject* piece, const Ring& r0, const Ring& r1, const std::vector<SFaceData>& data) {
    const size_t n = r0.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t k1 = (k + 1) % n;
        piece->AddFace(Quad(r0[k], r0[k1], r1[k1], r1[k]), data[k]);
    }
}

// Sets the piece up and unites it into the solid.
void Unite(SObject* solid, SObject& piece) {
    if (piece.IsEmpty()) return;
    piece.Setup();
    BooleanObjectOr(solid, &piece);
}

// A closed piece through the rings: the first ring as a face, a band
// between each two rings, the last ring as a face; united into the solid.
void UnitePiece(SObject* solid, const std::vector<Ring>& rings, const SFaceData& first,
                const std::vector<SFaceData>& band, const SFaceData& last) {
    if (rings.size() < 2) return;
    SObject piece;
    piece.AddFace(Polygon(rings.front()), first);
    for (size_t j = 0; j + 1 < rings.size(); ++j) AddBand(&piece, rings[j], rings[j + 1], band);
    piece.AddFace(Polygon(rings.back()), last);
    Unite(solid, piece);
}

double VerticalFactor(const GVector3d& t) { return std::sqrt(std::max(0.0, 1.0 - t.z * t.z)); }

// A point across the axis: plan offset x along dir (times the factor) and
// the height z.
GPoint3d Across(const GPoint3d& p, const GVector2d& dir, double x, double z) {
    return GPoint3d(p.x + dir.x * x, p.y + dir.y * x, z);
}

GPoint3d Along(const GPoint3d& p, const GVector2d& u, double d) { return GPoint3d(p.x + u.x * d, p.y + u.y * d, p.z); }

// A cross-line of the edge path with its vertical factor.
struct Cross {
    kit::CrossLine line;
    double c = 1.0;
    GPoint3d At(double x, double dz) const {
        const GPoint3d p = line.Offset(x);
        return GPoint3d(p.x, p.y, p.z + dz);
    }
    GPoint3d AtZ(double x, double z) const {
        const GPoint3d p = line.Offset(x);
        return GPoint3d(p.x, p.y, z);
    }
};

// The cross-lines along edge i with c from the 3-D tangent at each.
std::vector<Cross> EdgeCrosses(const GFrame3d& g, const kit::SweepFrame& sweep, int i) {
    const std::vector<kit::CrossLine> lines = sweep.CrossLines(g, i);
    std::vector<Cross> out(lines.size());
    for (size_t j = 0; j < lines.size(); ++j) {
        GVector3d t;
        if (j == 0)
            t = g.StartEdgeTangent3d(i);
        else if (j + 1 == lines.size())
            t = g.EndEdgeTangent3d(i);
        else
            t = g.GetTangent3d(i, lines[j].point);
        out[j].line = lines[j];
        out[j].c = VerticalFactor(t);
    }
    return out;
}

// The free ends of an open axis: the cross-line there (plain normal, scale
// 1, c from the tangent) and the outward plan tangent.
struct FreeEnd {
    Cross cross;
    GVector2d out;
};
std::vector<FreeEnd> FreeEnds(const GFrame3d& g) {
    std::vector<FreeEnd> ends;
    const int n = g.GetSize();
    if (g.IsLoop() || n < 2) return ends;
    const int last = g.GetLineSize() - 1;
    FreeEnd s, e;
    s.cross.line.point = g.GetPoint(0);
    s.cross.line.dir = g.StartEdgePerpendicular(0);
    s.cross.c = VerticalFactor(g.StartEdgeTangent3d(0));
    const GVector2d st = g.StartEdgeTangent(0);
    s.out = GVector2d(-st.x, -st.y);
    e.cross.line.point = g.GetPoint(n - 1);
    e.cross.line.dir = g.EndEdgePerpendicular(last);
    e.cross.c = VerticalFactor(g.EndEdgeTangent3d(last));
    e.out = g.EndEdgeTangent(last);
    ends.push_back(s);
    ends.push_back(e);
    return ends;
}

Ring Moved(const Ring& r, const GVector2d& u, double d) {
    Ring out;
    for (const GPoint3d& p : r) out.push_back(Along(p, u, d));
    return out;
}

}  // namespace

// Whether the axis runs vertically somewhere (no section plane across it).
static bool HasVerticalTangent(const GFrame3d& g) {
    const kit::SweepFrame sweep(g);
    for (int i = 0; i < g.GetLineSize(); ++i)
        for (const Cross& x : EdgeCrosses(g, sweep, i))
            if (x.c < kTol) return true;
    return false;
}

// ---- stations ----

std::vector<SGirder::Station> SGirder::GetStations(const GPoint3d& a, const GPoint3d& b, bool bExtra) const {
    std::vector<Station> st;
    const kivGirderData* row = GetData();
    if (!row) return st;
    const GPoint3d h0 = a + (b - a) * m_dHounchRatio[0];
    const GPoint3d h1 = b + (a - b) * m_dHounchRatio[1];
    // A type outside the four known shapes (only from a damaged record) is
    // taken as the sloped haunch at the bottom rather than losing the body.
    const int ht = m_nHounchType >= 0 && m_nHounchType <= 3 ? m_nHounchType : 0;
    const bool step = ht == 1 || ht == 3;
    std::vector<std::pair<GPoint3d, int>> at;
    switch (row->GetType()) {
        case kFull:
        case kSmallBeam: at = {{a, 0}, {b, 0}}; break;
        case kBothEnds:
            if (step)
                at = {{a, 1}, {h0, 1}, {h0, 0}, {h1, 0}, {h1, 1}, {b, 1}};
            else
                at = {{a, 1}, {h0, 0}, {h1, 0}, {b, 1}};
            break;
        case kOneEnd:
            if (step)
                at = {{a, 1}, {h0, 1}, {h0, 0}, {h1, 0}, {h1, 2}, {b, 2}};
            else
                at = {{a, 1}, {h0, 0}, {h1, 0}, {b, 2}};
            break;
        case kCantilever:
        case kSmallCantilever: at = {{a, 0}, {b, 1}}; break;
        default: break;
    }
    const SRect2d ex = bExtra ? m_ExtraRect : SRect2d();
    const double h = row->Height(0);
    const int bp = m_nBasePosition;
    for (const auto& [p, pos] : at) {
        const double wi = row->Width(pos), hi = row->Height(pos);
        Station s;
        s.p = p;
        s.xL = -bp * wi / 2.0 + ex.left;
        s.xR = (2 - bp) * wi / 2.0 + ex.right;
        if (ht == 2 || ht == 3) {
            s.yT = h - hi + ex.top;
            s.yB = h + ex.bottom;
        } else {
            s.yT = ex.top;
            s.yB = hi + ex.bottom;
        }
        st.push_back(s);
    }
    return st;
}

// ---- the solid of a kind ----

void SGirder::MakeObject(SObject* solid, int kind, int flag, bool bExtra) const {
    if (!solid) return;
    const_cast<SGirder*>(this)->SMaterial::MakeObject(solid, kind, flag);
    if (m_Frame.GetLineSize() < 1 || EdgeCount() < 1) return;
    const kivGirderData* row = GetData();
    if (!row) return;
    const GFrame3d g = GetFrame();
    // A vertical stretch of axis has no section across it: no solid.
    if (HasVerticalTangent(g)) return;
    const SList* list = List();
    if (kind == kBody) {
        MakeBody(solid, g, *row, bExtra);
        return;
    }
    if (kind < 1 || kind > 3 || !list) return;
    const SUnderConcreteList& uc = list->m_UnderConcrete;
    const double lc = IsLevelingConcrete() ? uc.GetLevelingConcreteThickness(kGirderPart) : 0.0;
    const double bs = IsBrokenStone() ? uc.GetBrokenStoneThickness(kGirderPart) : 0.0;
    if (kind == kExcavationSolid)
        MakeExcavation(solid, g, *row, bExtra, lc, bs);
    else if (kind == kLevelingSolid)
        MakeLayer(solid, g, *row, bExtra, 0.0, lc);
    else
        MakeLayer(solid, g, *row, bExtra, lc, lc + bs);
}

// ---- body ----

void SGirder::MakeBody(SObject* solid, const GFrame3d& g, const kivGirderData& row, bool bExtra) const {
    const double slope = row.GetSlope();
    const SFaceData lid(kFaceLid, IsLid(), 0, 0, 0);
    const SFaceData side(kFaceSide, IsSide(), 0, 0, 0);
    const SFaceData bottom(kFaceBottom, IsBottom(), 0, 0, 0);
    if (g.GetLineSize() != 1 || g.IsLoop() || g.IsCircle(0)) {
        const int bp = m_nBasePosition;
        const SRect2d ex = bExtra ? m_ExtraRect : SRect2d();
        SRect2d sect;
        sect.left = -bp * row.Width(0) / 2.0 + ex.left;
        sect.right = (2 - bp) * row.Width(0) / 2.0 + ex.right;
        sect.top = ex.top;
        sect.bottom = row.Height(0) + ex.bottom;
        MakeEdgeBody(solid, g, sect, slope);
        return;
    }
    const GPoint3d a = g.GetPoint(0), b = g.GetPoint(1);
    const std::vector<Station> st = GetStations(a, b, bExtra);
    if (st.size() < 2) return;
    const GVector3d d(a, b);
    const GVector2d n(d.y, -d.x);
    const double c = VerticalFactor(d);
    if (c < kTol) return;
    std::vector<Ring> rings;
    for (const Station& s : st) {
        const double zt = s.p.z - s.yT / c, zb = s.p.z - s.yB / c;
        rings.push_back({Across(s.p, n, s.xL - slope * s.yT, zt), Across(s.p, n, s.xR - slope * s.yT, zt),
                         Across(s.p, n, s.xR - slope * s.yB, zb), Across(s.p, n, s.xL - slope * s.yB, zb)});
    }
    const int kind = row.GetType();
    const bool stepped = (kind == kBothEnds || kind == kOneEnd) && (m_nHounchType == 1 || m_nHounchType == 3);
    const Ring& r0 = rings.front();
    const Ring& rm = rings.back();
    solid->AddFace(Quad(r0[0], r0[1], r0[2], r0[3]), side);
    solid->AddFace(Quad(rm[3], rm[2], rm[1], rm[0]), side);
    for (size_t j = 0; j + 1 < rings.size(); ++j) {
        const Ring& p = rings[j];
        const Ring& q = rings[j + 1];
        solid->AddFace(Quad(p[0], q[0], q[1], p[1]), lid);
        solid->AddFace(Quad(p[2], q[2], q[1], p[1]), side);
        solid->AddFace(Quad(p[2], q[2], q[3], p[3]), stepped && (j == 1 || j == 3) ? side : bottom);
        solid->AddFace(Quad(p[0], q[0], q[3], p[3]), side);
    }
    solid->Setup();
}

void SGirder::MakeEdgeBody(SObject* solid, const GFrame3d& g, const SRect2d& sect, double slope) const {
    const kit::SweepFrame sweep(g);
    const int edges = g.GetLineSize();
    const bool open = !g.IsLoop();
    for (int i = 0; i < edges; ++i) {
        int lidForm = 0, sideForm = 0;
        if (g.IsCircle(i)) {
            const GPoint3d s = g.GetPoint(i), e = g.GetPoint(g.Next(i)), p = g.GetPassPoint(i);
            if (std::fabs(e.z - s.z) <= kTol && std::fabs(p.z - s.z) <= kTol) {
                sideForm = 1;
            } else if (std::fabs((p.y - s.y) * (e.x - s.x) - (e.y - s.y) * (p.x - s.x)) <= kTol) {
                lidForm = 1;
            } else {
                lidForm = 4;
                sideForm = 1;
            }
        }
        const SFaceData lid(kFaceLid, IsLid(), lidForm, 0, 0);
        const SFaceData side(kFaceSide, IsSide(), sideForm, 0, 0);
        const SFaceData bottom(kFaceBottom, IsBottom(), lidForm, 0, 0);
        const SFaceData startEnd(kFaceSide, open && i == 0 && IsSide(), 0, 0, 0);
        const SFaceData lastEnd(kFaceSide, open && i == edges - 1 && IsSide(), 0, 0, 0);
        const std::vector<Cross> crosses = EdgeCrosses(g, sweep, i);
        std::vector<Ring> rings;
        for (const Cross& x : crosses) {
            if (x.c < kTol) return;
            rings.push_back({x.At(sect.left - slope * sect.top, -sect.top / x.c),
                             x.At(sect.right - slope * sect.top, -sect.top / x.c),
                             x.At(sect.right - slope * sect.bottom, -sect.bottom / x.c),
                             x.At(sect.left - slope * sect.bottom, -sect.bottom / x.c)});
        }
        // ring edges: top (TL-TR), right (TR-BR), bottom (BR-BL), left (BL-TL)
        UnitePiece(solid, rings, startEnd, {lid, side, bottom, side}, lastEnd);
    }
    solid->Setup();
}

// ---- the extra solid ----

void SGirder::MakeOthersObject() {
    if (std::fabs(m_ExtraRect.right - m_ExtraRect.left) <= kTol && std::fabs(m_ExtraRect.bottom - m_ExtraRect.top) <= kTol) {
        delete m_pExtraObject;
        m_pExtraObject = nullptr;
        return;
    }
    if (!m_pExtraObject) m_pExtraObject = new SObject;
    SMaterial::MakeObject(m_pExtraObject, kBody, 0);
    SObject bare;
    MakeObject(&bare, kBody, 0, false);
    BooleanObjectAnd(m_pExtraObject, &bare, m_pObject);
}

// ---- earthwork ----

std::vector<SGirder::EndPlace> SGirder::EndPlaces(const std::vector<Station>& st, const GPoint3d& a,
                                                  const GPoint3d& b) const {
    std::vector<EndPlace> places;
    if (st.empty()) return places;
    std::vector<GPoint3d> q = {a, b};
    const kivGirderData* row = GetData();
    const int kind = row ? row->GetType() : 0;
    if ((kind == kBothEnds || kind == kOneEnd) && m_nHounchType == 1)
        q = {a, a + (b - a) * m_dHounchRatio[0], b + (a - b) * m_dHounchRatio[1], b};
    const GVector2d ab(GPoint2d(a.x, a.y), GPoint2d(b.x, b.y));
    const GVector2d ba(GPoint2d(b.x, b.y), GPoint2d(a.x, a.y));
    for (size_t k = 0; k < q.size(); ++k) {
        EndPlace e;
        e.q = q[k];
        e.u = k % 2 == 0 ? ba : ab;
        e.yB = k < q.size() / 2 ? st.front().yB : st.back().yB;
        places.push_back(e);
    }
    return places;
}

void SGirder::MakeLayer(SObject* solid, const GFrame3d& g, const kivGirderData& row, bool bExtra, double t,
                        double b) const {
    if (b - t <= kTol) return;
    const double slope = row.GetSlope();
    const double e = IsExtraExcavated() ? 100.0 : 0.0;
    const SFaceData top(kFaceLid, false, 0, 0, 0);
    const SFaceData bottom(kFaceBottom, false, 0, 0, 0);
    const SFaceData longSide(kFaceSide, IsSide(), 0, 0, 0);
    const SFaceData cross(kFaceSide, false, 0, 0, 0);
    const bool straight = g.GetLineSize() == 1 && !g.IsLoop() && !g.IsCircle(0);
    if (straight) {
        const GPoint3d a = g.GetPoint(0), bb = g.GetPoint(1);
        const std::vector<Station> st = GetStations(a, bb, bExtra);
        if (st.size() < 2) return;
        const GVector3d d(a, bb);
        const GVector2d n(d.y, -d.x);
        const double c = VerticalFactor(d);
        if (c < kTol) return;
        auto ring = [&](const Station& s) -> Ring {
            const double zt = s.p.z - s.yB / c - t, zb = s.p.z - s.yB / c - b;
            const double xl = s.xL - slope * s.yB - e, xr = s.xR - slope * s.yB + e;
            return {Across(s.p, n, xl, zt), Across(s.p, n, xr, zt), Across(s.p, n, xr, zb), Across(s.p, n, xl, zb)};
        };
        for (size_t j = 1; j < st.size(); ++j) {
            const GPoint3d dp = st[j].p - st[j - 1].p;
            if (std::fabs(dp.x) <= kTol && std::fabs(dp.y) <= kTol && std::fabs(dp.z) <= kTol) continue;
            const Ring r0 = ring(st[j - 1]), r1 = ring(st[j]);
            UnitePiece(solid, {r0, r1}, cross, {top, longSide, bottom, longSide}, cross);
        }
        if (e > 0.0) {
            const double xL = st.front().xL, xR = st.front().xR;
            for (const EndPlace& pl : EndPlaces(st, a, bb)) {
                const double zt = pl.q.z - pl.yB / c - t, zb = pl.q.z - pl.yB / c - b;
                // The lateral shift as along the pieces (no /c), so that the
                // end pieces line up with them on a sloping axis.
                const double xl = xL - slope * pl.yB - e, xr = xR - slope * pl.yB + e;
                const Ring r0 = {Across(pl.q, n, xl, zt), Across(pl.q, n, xr, zt), Across(pl.q, n, xr, zb),
                                 Across(pl.q, n, xl, zb)};
                const Ring r1 = Moved(r0, pl.u, e);
                UnitePiece(solid, {r0, r1}, cross, {top, longSide, bottom, longSide}, longSide);
            }
        }
        solid->Setup();
        return;
    }
    // The edge path: one section all along.
    const SRect2d ex = bExtra ? m_ExtraRect : SRect2d();
    const int bp = m_nBasePosition;
    const double yB = row.Height(0) + ex.bottom;
    const double xL = -bp * row.Width(0) / 2.0 + ex.left - slope * yB;
    const double xR = (2 - bp) * row.Width(0) / 2.0 + ex.right - slope * yB;
    const double xs[4] = {xL - e, xL, xR, xR + e};
    auto ring = [&](const Cross& x) -> Ring {
        Ring r;
        for (int k = 0; k < 4; ++k) r.push_back(x.At(xs[k], -yB / x.c - t));
        for (int k = 3; k >= 0; --k) r.push_back(x.At(xs[k], -yB / x.c - b));
        return r;
    };
    // ring edges: three tops, right long side, three bottoms, left long side
    const std::vector<SFaceData> band = {top, top, top, longSide, bottom, bottom, bottom, longSide};
    const kit::SweepFrame sweep(g);
    for (int i = 0; i < g.GetLineSize(); ++i) {
        const std::vector<Cross> crosses = EdgeCrosses(g, sweep, i);
        std::vector<Ring> rings;
        for (const Cross& x : crosses) {
            if (x.c < kTol) return;
            rings.push_back(ring(x));
        }
        UnitePiece(solid, rings, cross, band, cross);
    }
    if (e > 0.0)
        for (const FreeEnd& end : FreeEnds(g)) {
            if (end.cross.c < kTol) continue;
            const Ring r0 = ring(end.cross);
            const Ring r1 = Moved(r0, end.out, e);
            UnitePiece(solid, {r0, r1}, cross, band, longSide);
        }
    solid->Setup();
}

void SGirder::MakeExcavation(SObject* solid, const GFrame3d& g, const kivGirderData& row, bool bExtra, double lc,
                             double bs) const {
    const SList* list = List();
    if (!list) return;
    const double slope = row.GetSlope();
    const double gl = list->m_Floor.GetExcavationGL(m_dwFloorID);
    const SFaceData top(kFaceLid, false, 0, 0, 0);
    const SFaceData bottom(kFaceBottom, false, 0, 0, 0);
    const SFaceData side(kFaceSide, false, 0, 0, 0);
    const std::vector<SFaceData> band = {top, side, bottom, side};
    const bool straight = g.GetLineSize() == 1 && !g.IsLoop() && !g.IsCircle(0);
    const SRect2d ex = bExtra ? m_ExtraRect : SRect2d();
    if (straight) {
        const GPoint3d a = g.GetPoint(0), b = g.GetPoint(1);
        const std::vector<Station> st = GetStations(a, b, bExtra);
        if (st.size() < 2) return;
        // yB holds the station depth and, with bExtra, the extra bottom.
        const double zmin = std::min(a.z - st.front().yB, b.z - st.back().yB) - lc - bs;
        const double depth = gl - zmin;
        if (depth <= kTol) return;
        const kit::WorkArea work = kit::GetWorkArea(&list->m_UnderConcrete, depth, IsExtraExcavated(), IsSlopeExcavated());
        const double w = work.width, s = work.slope;
        const GVector3d dv(a, b);
        const GVector2d n(dv.y, -dv.x);
        const double c = VerticalFactor(dv);
        if (c < kTol) return;
        auto ringAt = [&](const GPoint3d& p, double xl, double xr, double yB, double shift) -> Ring {
            const double zb = p.z - yB / c - lc - bs, d = gl - zb;
            xl -= shift;
            xr -= shift;
            return {Across(p, n, xl - w - s * d, gl), Across(p, n, xr + w + s * d, gl), Across(p, n, xr + w, zb),
                    Across(p, n, xl - w, zb)};
        };
        for (size_t j = 1; j < st.size(); ++j) {
            const GPoint3d dp = st[j].p - st[j - 1].p;
            if (std::fabs(dp.x) <= kTol && std::fabs(dp.y) <= kTol && std::fabs(dp.z) <= kTol) continue;
            const Station& s0 = st[j - 1];
            const Station& s1 = st[j];
            const Ring r0 = ringAt(s0.p, s0.xL, s0.xR, s0.yB, slope * s0.yB);
            const Ring r1 = ringAt(s1.p, s1.xL, s1.xR, s1.yB, slope * s1.yB);
            UnitePiece(solid, {r0, r1}, side, band, side);
        }
        for (const EndPlace& pl : EndPlaces(st, a, b)) {
            const Ring r0 = ringAt(pl.q, st.front().xL, st.front().xR, pl.yB, slope * pl.yB);
            const double d = gl - (pl.q.z - pl.yB / c - lc - bs);
            const Ring r1 = {Along(r0[0], pl.u, w + s * d), Along(r0[1], pl.u, w + s * d), Along(r0[2], pl.u, w),
                             Along(r0[3], pl.u, w)};
            UnitePiece(solid, {r0, r1}, side, band, side);
        }
        solid->Setup();
        return;
    }
    const int bp = m_nBasePosition;
    const double yB = row.Height(0) + ex.bottom;
    const double xL = -bp * row.Width(0) / 2.0 + ex.left - slope * yB;
    const double xR = (2 - bp) * row.Width(0) / 2.0 + ex.right - slope * yB;
    double zmin = g.GetPoint(0).z;
    for (int j = 1; j < g.GetSize(); ++j) zmin = std::min(zmin, g.GetPoint(j).z);
    zmin -= yB + lc + bs;
    const double depth = gl - zmin;
    if (depth <= kTol) return;
    const kit::WorkArea work = kit::GetWorkArea(&list->m_UnderConcrete, depth, IsExtraExcavated(), IsSlopeExcavated());
    const double w = work.width, s = work.slope;
    auto ring = [&](const Cross& x) -> Ring {
        const double zb = x.line.point.z - yB / x.c - lc - bs, d = gl - zb;
        return {x.AtZ(xL - w - s * d, gl), x.AtZ(xR + w + s * d, gl), x.AtZ(xR + w, zb), x.AtZ(xL - w, zb)};
    };
    const kit::SweepFrame sweep(g);
    for (int i = 0; i < g.GetLineSize(); ++i) {
        const std::vector<Cross> crosses = EdgeCrosses(g, sweep, i);
        std::vector<Ring> rings;
        for (const Cross& x : crosses) {
            if (x.c < kTol) return;
            rings.push_back(ring(x));
        }
        UnitePiece(solid, rings, side, band, side);
    }
    for (const FreeEnd& end : FreeEnds(g)) {
        if (end.cross.c < kTol) continue;
        const Ring r0 = ring(end.cross);
        const double d = gl - (end.cross.line.point.z - yB / end.cross.c - lc - bs);
        const Ring r1 = {Along(r0[0], end.out, w + s * d), Along(r0[1], end.out, w + s * d), Along(r0[2], end.out, w),
                         Along(r0[3], end.out, w)};
        UnitePiece(solid, {r0, r1}, side, band, side);
    }
    solid->Setup();
}
