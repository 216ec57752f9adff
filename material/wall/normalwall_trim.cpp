// The normal wall's side of trimming: the pieces places along the wall are
// measured on, and the trim itself.
#include <algorithm>
#include <cmath>

#include "material/wall/normalwall.h"

GPoints2d SNormalWall::GetAlongPieces(int i) const {
    GPoints2d pts;
    if (i < 0 || i >= GetSegmentCount()) return pts;
    if (m_Frame[i].IsCircle()) {
        m_Frame.GetLine(i, GetBase()).Transform(pts);
    } else {
        const GPoint3d a = GetPoint(MakePointID(2 * i));
        const GPoint3d b = GetPoint(MakePointID(2 * i + 2));
        pts.Add(GPoint2d(a.x, a.y));
        pts.Add(GPoint2d(b.x, b.y));
    }
    return pts;
}

// ---- trimming ----

int SNormalWall::AddPointToTrim(int& index, GPoint3d p) {
    const bool left = m_nLeftIntersections > 0, right = m_nRightIntersections > 0;
    if (!left && !right) return static_cast<int>(kNone);
    index = left ? m_LeftIntersection.index : m_RightIntersection.index;
    if (index < 0 || index >= static_cast<int>(kTopHandle) || index >= GetSegmentCount())
        return static_cast<int>(kNone);
    return m_Frame.InsertPointAt(index, GPoint2d(p.x, p.y), GetBase(), true);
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
