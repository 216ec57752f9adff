// What the wall kinds share of measuring, cutting and taking apart: places
// along the reference line, the cut points other elements' faces make on
// the body's lid faces, the cuts that bound a picked place, the hosted
// openings remembered while a trim runs, the band of the faces and the
// pieces of an explode reaching the body's outer corners.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "material/wall/wall.h"
#include "material/kit/pickids.h"
#include "material/wall/wallopening.h"
#include "object/crossing.h"
#include "object/solid.h"

namespace {

constexpr double kSame = 1e-10;

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }

double Length(const GPoint2d& a, const GPoint2d& b) { return std::hypot(b.x - a.x, b.y - a.y); }

double PiecesLength(const GPoints2d& pts, int count) {
    double sum = 0.0;
    for (int j = 0; j < count; ++j) sum += Length(pts[j], pts[j + 1]);
    return sum;
}

}  // namespace

// ---- the band ----

std::pair<double, double> SWall::Band(int basePosition, double t, double left, double right) {
    switch (basePosition) {
        case 0: return {-t - left, right};
        case 1: return {-t / 2.0 - left, t / 2.0 + right};
        case 2: return {-left, t + right};
        default: return {0.0, 0.0};
    }
}

std::pair<double, double> SWall::GetOffsets(bool extras) const {
    return Band(m_nBasePosition, GetWallThickness(), extras ? m_dExtraLeft : 0.0, extras ? m_dExtraRight : 0.0);
}

// ---- places along the wall ----

void SWall::CalcDistanceAlongWall(SIntersectInfo& info) const {
    const GPoint2d q = Plan(info.point);
    const int n = GetAlongVertexCount();
    double best = DBL_MAX;
    int segment = -1, piece = 0;
    double within = 0.0;
    GPoint2d foot;
    std::vector<GPoints2d> pieces;
    for (int i = 0; i + 1 < n; ++i) {
        pieces.push_back(GetAlongPieces(i));
        const GPoints2d& pts = pieces.back();
        for (int j = 0; j + 1 < static_cast<int>(pts.GetSize()); ++j) {
            double d = 0.0;
            const GPoint2d r = ProjectPointToSegment2D(q, SLine2d(pts[j], pts[j + 1]), d);
            if (!(d < best)) continue;
            best = d;
            segment = i;
            piece = j;
            foot = r;
            within = Length(pts[j], r);
        }
    }
    if (segment < 0) return;
    double distance = within;
    for (int i = 0; i < segment; ++i) {
        const GPoints2d& pts = pieces[static_cast<size_t>(i)];
        distance += PiecesLength(pts, static_cast<int>(pts.GetSize()) - 1);
    }
    // A straight edge is a single piece, so the pieces before the foot's
    // count only on an arc.
    distance += PiecesLength(pieces[static_cast<size_t>(segment)], piece);
    info.index = segment;
    info.distance = distance;
    info.point = GPoint3d(foot.x, foot.y, 0.0);
}

// ---- collecting cut points ----

void SWall::GetIntersectionPoints(const SView&, const SFace& face) {
    m_dWallThickness = GetWallThickness();
    GetIntersectionByFace(face);
}

void SWall::GetIntersectionByFace(const SFace& face) {
    const SObject* body = GetObjectW(kBody);
    if (!body) return;
    const SFaceData top(kFaceLid, IsLid(), 0, 0, 0);
    std::vector<GPoint2d> crossings;
    for (INT_PTR f = 0; f < body->m_faces.GetSize(); ++f) {
        const SFace& own = body->m_faces[f];
        if (!(static_cast<const SFaceData&>(own) == top)) continue;
        SFace other = own;
        GPoints2d pts;
        GetCrossPoint(pts, face, other);
        for (INT_PTR k = 0; k < pts.GetSize(); ++k) crossings.push_back(pts[k]);
    }
    const double length = GetWallFrame().GetLineLength();
    for (const GPoint2d& c : crossings) {
        SIntersectInfo info;
        info.index = -1;
        info.distance = 0.0;
        info.point = GPoint3d(c.x, c.y, 0.0);
        CalcDistanceAlongWall(info);
        if (std::fabs(info.distance) <= kSame || std::fabs(info.distance - length) <= kSame) continue;
        const bool known = std::any_of(m_Intersections.begin(), m_Intersections.end(), [&](const SIntersectInfo& e) {
            return std::fabs(e.distance - info.distance) <= kSame;
        });
        if (!known) m_Intersections.push_back(info);
    }
}

// ---- bounding a picked place ----

void SWall::UpdateIntersectPoints(const GPoint3d& p) {
    SIntersectInfo picked;
    picked.point = GPoint3d(p.x, p.y, 0.0);
    CalcDistanceAlongWall(picked);
    if (picked.index < 0) return;
    const SIntersectInfo* left = nullptr;
    const SIntersectInfo* right = nullptr;
    for (const SIntersectInfo& e : m_Intersections) {
        if (e.distance < picked.distance - kSame && (!left || e.distance > left->distance)) left = &e;
        if (e.distance > picked.distance + kSame && (!right || e.distance < right->distance)) right = &e;
    }
    m_nLeftIntersections = 0;
    m_nRightIntersections = 0;
    if (left) {
        m_LeftIntersection = *left;
        m_nLeftIntersections = 1;
    }
    if (right) {
        m_RightIntersection = *right;
        m_nRightIntersections = 1;
    }
}

// ---- hosted openings ----

void SWall::CreateChildMaterialInfo() {
    m_LeftChildIDs.RemoveAll();
    m_RightChildIDs.RemoveAll();
    m_ChildInfo.clear();
    for (auto& [m, o] : Openings(false)) {
        const DWORD id = m->GetMaterialID();
        ChildInfo info;
        info.pointID = m->GetFixPointID();
        info.point = m->GetPoint(info.pointID);
        m_LeftChildIDs.Add(id);
        m_RightChildIDs.Add(id);
        m_ChildInfo[id] = info;
    }
    std::sort(m_LeftChildIDs.GetData(), m_LeftChildIDs.GetData() + m_LeftChildIDs.GetSize());
    std::sort(m_RightChildIDs.GetData(), m_RightChildIDs.GetData() + m_RightChildIDs.GetSize());
}

bool SWall::IsHitChildMaterial(const GPoint3d& p) const {
    return GetWallFrame().IsHitLine(Plan(p), m_dWallThickness) != static_cast<int>(kNone);
}

// ---- explode ----

std::vector<SLines2d> SWall::LidLoops(const SObject* body) {
    std::vector<SLines2d> loops;
    if (!body) return loops;
    for (INT_PTR f = 0; f < body->m_faces.GetSize(); ++f) {
        const SFace& face = body->m_faces[f];
        if (face.m_type != kFaceLid) continue;
        const int n = static_cast<int>(face.GetSize());
        if (n == 0) continue;
        SLines2d loop;
        for (int k = 0; k < n; ++k) loop.Add(SLine2d(Plan(face.GetPoint(k)), Plan(face.GetPoint((k + 1) % n))));
        loops.push_back(loop);
    }
    return loops;
}

std::vector<SLine2d> SWall::ExplodePieces(const GFrame2d& plan, const std::vector<SLines2d>& loops) const {
    std::vector<SLine2d> out;
    const int n = plan.GetSize();
    if (n == 0) return out;
    const auto [left, right] = GetOffsets(true);
    const int count = plan.IsLoop() ? n + 1 : n;
    for (int k = 1; k < count; ++k) {
        const int c = k % n, p = (c - 1 + n) % n;
        SLine2d seg(plan.GetPoint(p), plan.GetPoint(c));
        if (!plan.IsCircle(p) || plan.IsCircle(c)) seg = ExtendPiece(seg.start, seg.end, left, right, loops);
        out.push_back(seg);
    }
    return out;
}

SLine2d SWall::ExtendPiece(const GPoint2d& a, const GPoint2d& b, double left, double right,
                           const std::vector<SLines2d>& loops) {
    const GVector2d d(a, b);
    const GVector2d r(d.y, -d.x);
    const auto side = [&](double e) { return SLine2d(a + r * e, b + r * e); };
    // Measured along the piece's own line: an axis through the origin would
    // move a piece off a line that misses the origin.
    SLine2d piece(a, b);
    ExtendColinearLine(side(left), piece, d, loops, a);
    ExtendColinearLine(side(right), piece, d, loops, a);
    return piece;
}

// ---- steps of the walls on a space outline ----

GFrame2d SWall::PlanOf(const LFrame3d& f, const GBase& base) {
    GFrame2d out;
    out.SetLoop(f.IsLoop());
    for (int i = 0; i < f.GetSize(); ++i) {
        const GPoint3d p = f.GetPoint(i, base);
        out.Add(GPoint2d(p.x, p.y));
    }
    for (int i = 0; i < f.GetLineSize(); ++i) {
        if (!f.IsCircle(i)) continue;
        const GPoint3d pass = f.GetPassPoint(i, base);
        out.InsertCircle(i, GPoint2d(pass.x, pass.y), 1.0);
        out.SetRatio(i, f.GetRatio(i));
    }
    return out;
}

GPoint3d SWall::SidePointOf(const LFrame3d& f, int k) const {
    if (f.GetSize() == 0) return GPoint3d();
    const GFrame3d g = f.ToGlobal(GetBase());
    return SidePointOf(g, k, g.GetPoint(k < 3 ? 0 : g.GetSize() - 1).z);
}

bool SWall::IsOutlineUsable(const LFrame3d& f, const GBase& base) {
    if (!f.IsEnabled(base)) return false;
    const GFrame3d g = f.ToGlobal(base);
    const int n = g.GetSize();
    const bool loop = g.IsLoop();
    for (int v = loop ? 0 : 1; v < (loop ? n : n - 1); ++v) {
        const int before = (v - 1 + n) % n;
        const GVector2d a = g.EndEdgeTangent(before);
        const GVector2d s = g.StartEdgeTangent(v);
        const GVector2d b(-s.x, -s.y);
        const bool some = (a.x != 0.0 || a.y != 0.0) && (b.x != 0.0 || b.y != 0.0);
        if (some && std::fabs(a.x - b.x) <= 1e-8 && std::fabs(a.y - b.y) <= 1e-8) return false;
    }
    return true;
}

SArray<DWORD> SWall::WallMenuIDs(DWORD id, bool arcEdge, bool ratio) {
    SArray<DWORD> ids;
    const bool line = IsLineID(id);
    if (line) ids.Add(kit::kMenuLine);
    if (IsPointID(id) && IDtoIndex(id) % 2 == 0) ids.Add(kit::kMenuVertex);
    if (line) {
        ids.Add(kit::kMenuAddPoint);
        if (arcEdge) ids.Add(kit::kMenuArc);
        if (arcEdge && ratio) ids.Add(kit::kMenuArcRatio);
    }
    ids.Add(kit::kMenuCancel);
    return ids;
}

GPoints2d SWall::OutlinePieces(const LFrame3d& f, int i) const {
    GPoints2d pts;
    if (i < 0 || i >= f.GetLineSize()) return pts;
    const GBase base = GetBase();
    if (f.IsCircle(i)) {
        const GPoints3d t = f.GetLine(i, base).Transform();
        for (INT_PTR k = 0; k < t.GetSize(); ++k) pts.Add(GPoint2d(t[k].x, t[k].y));
    } else {
        pts.Add(Plan(f.GetPoint(i, base)));
        pts.Add(Plan(f.GetPoint(i + 1, base)));
    }
    return pts;
}

int SWall::InsertOnEdge(LFrame3d& f, int edge, GPoint3d q) const {
    const GBase base = GetBase();
    CalcZOnLine(f.GetPoint(edge, base), f.GetPoint((edge + 1) % f.GetSize(), base), q);
    return f.InsertAt(edge, q, base, true);
}
