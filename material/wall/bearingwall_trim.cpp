// The bearing wall cut at a point where another element crosses it: both
// outlines take the cut point at their own heights, and the part on the
// picked side goes. The handrail heights of the handrail form stay one per
// edge.
#include <algorithm>

#include "material/wall/bearingwall.h"

int SBearingWall::AddPointToTrim(int& edge, GPoint3d q) {
    const bool before = m_nLeftIntersections > 0, after = m_nRightIntersections > 0;
    if (before && after) return static_cast<int>(kNone);
    if (before)
        edge = m_LeftIntersection.index;
    else if (after)
        edge = m_RightIntersection.index;
    if (edge < 0 || edge >= static_cast<int>(kTopHandle)) return static_cast<int>(kNone);
    // A top outline out of step with the foot (a damaged record) is not cut.
    if (edge >= GetEdgeCount() || edge >= m_Top.GetLineSize()) return static_cast<int>(kNone);
    const int k = InsertOnEdge(m_Bottom, edge, q);
    InsertOnEdge(m_Top, edge, q);
    return k;
}

bool SBearingWall::TrimMaterial(const GPoint3d& q) {
    const bool before = m_nLeftIntersections > 0, after = m_nRightIntersections > 0;
    if (before && after) return false;  // the wall would be cut twice
    const int edges = GetEdgeCount();
    // Heights in step with the edges stay so through the cut.
    const bool heights = HasHandrail() && m_Handrail.GetSize() == edges;
    int edge = static_cast<int>(kNone);
    const int k = AddPointToTrim(edge, q);
    if (k == static_cast<int>(kNone)) return false;
    if (heights) m_Handrail.InsertAt(edge + 1, m_Handrail[edge]);
    m_dwFixPointID = 0;
    if (before) {
        // The wall keeps its part from the start to q.
        for (int v = m_Bottom.GetSize() - 1; v > k; --v) {
            m_Bottom.TFrame::RemoveAt(v);
            if (v < m_Top.GetSize()) m_Top.TFrame::RemoveAt(v);
            if (heights) m_Handrail.RemoveAt(v - 1);
        }
    } else {
        // The wall keeps its part from q to the end.
        m_Bottom.TFrame::RemoveAt(0, edge);
        m_Top.TFrame::RemoveAt(0, edge);
        if (heights) m_Handrail.RemoveAt(0, edge + 1);
    }
    SetUpdate(true);
    return true;
}
