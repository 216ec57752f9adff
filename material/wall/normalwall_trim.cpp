// The normal wall's side of trimming: places along the wall, the cut points
// other elements' faces make on its top faces, the cuts that bound a picked
// place, the trim itself, and what it keeps of its hosted openings.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "material/wall/normalwall.h"
#include "object/crossing.h"

namespace {

constexpr double kSame = 1e-10;

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }

double Length(const GPoint2d& a, const GPoint2d& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The pieces a segment is measured by: the tessellation of a plan arc, the
// chord of a straight segment.
GPoints2d Pieces(const SNormalWall& w, int i, const GBase& base) {
    GPoints2d pts;
    if (w.GetFrame()[i].IsCircle()) {
        w.GetFrame().GetLine(i, base).Transform(pts);
    } else {
        const GPoint3d a = w.GetPoint(SMaterial::MakePointID(2 * i));
        const GPoint3d b = w.GetPoint(SMaterial::MakePointID(2 * i + 2));
        pts.Add(Plan(a));
        pts.Add(Plan(b));
    }
    return pts;
}

double PiecesLength(const GPoints2d& pts, int count) {
    double sum = 0.0;
    for (int j = 0; j < count; ++j) sum += Length(pts[j], pts[j + 1]);
    return sum;
}

}  // namespace

// ---- places along the wall ----

void SNormalWall::CalcDistanceAlongWall(SIntersectInfo& info) const {
    const GBase base = GetBase();
    const GPoint2d q = Plan(info.point);
    const int n = m_Frame.GetSize();
    double best = DBL_MAX;
    int segment = -1, piece = 0;
    double within = 0.0;
    GPoint2d foot;
    std::vector<GPoints2d> pieces;
    for (int i = 0; i + 1 < n; ++i) {
        pieces.push_back(Pieces(*this, i, base));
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
    distance += PiecesLength(pieces[static_cast<size_t>(segment)], piece);
    info.index = segment;
    info.distance = distance;
    info.point = GPoint3d(foot.x, foot.y, 0.0);
}

// ---- collecting cut points ----

void SNormalWall::GetIntersectionPoints(const SView&, const SFace& face) {
    m_dWallThickness = GetWallThickness();
    GetIntersectionByFace(face);
}

void SNormalWall::GetIntersectionByFace(const SFace& face) {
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

void SNormalWall::UpdateIntersectPoints(const GPoint3d& p) {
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

// ---- trimming ----

int SNormalWall::AddPointToTrim(int& index, GPoint3d p) {
    const bool left = m_nLeftIntersections > 0, right = m_nRightIntersections > 0;
    if (!left && !right) return static_cast<int>(kNone);
    index = left ? m_LeftIntersection.index : m_RightIntersection.index;
    if (index < 0 || index >= static_cast<int>(kTopHandle) || index >= GetSegmentCount())
        return static_cast<int>(kNone);
    return m_Frame.InsertPointAt(index, Plan(p), GetBase(), true);
}

bool SNormalWall::RemovePointForTrim(int first, int last) {
    const int n = m_Frame.GetSize();
    if (first < 0 || first > last || last >= n || n - last - 1 + first < 2) return false;
    int to = first;
    for (int from = last + 1; from < n; ++from, ++to) m_Frame[to] = m_Frame[from];
    m_Frame.Truncate(to);
    return true;
}

bool SNormalWall::TrimMaterial(const GPoint3d& p) {
    const bool left = m_nLeftIntersections > 0, right = m_nRightIntersections > 0;
    if (left && right) return false;  // a wall is trimmed only at one end
    const LWallFrame before = m_Frame;
    const DWORD fixBefore = m_dwFixPointID;
    int index = 0;
    const int r = AddPointToTrim(index, p);
    if (r == static_cast<int>(kNone)) return false;
    m_dwFixPointID = 0;
    if (left) {
        for (int i = m_Frame.GetUpperBound(); i > r; --i) m_Frame.RemoveAt(i);
    } else if (!RemovePointForTrim(0, index)) {
        // Nothing could be cut away: the inserted point goes again.
        m_Frame = before;
        m_dwFixPointID = fixBefore;
        return false;
    }
    SetUpdate(true);
    return true;
}

// ---- hosted openings ----

void SNormalWall::CreateChildMaterialInfo() {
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

bool SNormalWall::IsHitChildMaterial(const GPoint3d& p) const {
    return GetWallFrame().IsHitLine(Plan(p), m_dWallThickness) != static_cast<int>(kNone);
}
