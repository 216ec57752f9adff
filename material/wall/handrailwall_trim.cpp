// The handrail wall taken apart into one wall per edge, and trimmed at a
// cut point with its heights kept one per edge.
#include <algorithm>
#include <memory>
#include <vector>

#include "material/wall/handrailwall.h"

SPArray<SMaterial> SHandrailWall::ExplodeMaterial(SMaterial* source) {
    SPArray<SMaterial> out;
    auto* s = dynamic_cast<SHandrailWall*>(source);
    if (!s) return out;
    const std::vector<SLines2d> loops = LidLoops(s->GetObjectW(kBody));
    const LFrame3d frame = s->m_Frame;
    const int n = frame.GetSize();
    if (GetEdgeCount() < 1 || !GetWallData() || n == 0) return out;
    const GBase base = GetBase();
    const std::vector<SLine2d> segs = ExplodePieces(PlanOf(frame, base), loops);
    std::vector<LFrame3d> pieces;
    for (size_t j = 0; j < segs.size(); ++j) {
        const int c = static_cast<int>(j + 1) % n, p = static_cast<int>(j);
        const SLine2d& seg = segs[j];
        LFrame3d piece;
        piece.SetType(frame.GetType());
        piece.SetLoop(false);
        piece.Add(GPoint3d(seg.start.x, seg.start.y, frame.GetPoint(p, base).z), base);
        piece.Add(GPoint3d(seg.end.x, seg.end.y, frame.GetPoint(c, base).z), base);
        if (frame.IsCircle(p)) {
            piece.InsertCircle(0, frame.GetPassPoint(p, base), base);
            piece.SetRatio(0, frame.GetRatio(p), base);
        }
        pieces.push_back(piece);
    }
    for (size_t j = 0; j < pieces.size(); ++j) {
        std::unique_ptr<CObject> made(s->GetRuntimeClass()->CreateObject());
        auto* wall = dynamic_cast<SHandrailWall*>(made.get());
        if (!wall) continue;
        made.release();
        static_cast<SMaterial&>(*wall) = *s;
        wall->m_Frame = pieces[j];
        wall->m_Heights.RemoveAll();
        wall->m_Heights.Add(s->HeightAt(static_cast<int>(j)));
        wall->m_dwFixPointID = 2;
        out.Add(wall);
    }
    return out;
}

int SHandrailWall::AddPointToTrim(int& edge, GPoint3d q) {
    const bool before = m_nLeftIntersections > 0, after = m_nRightIntersections > 0;
    if (before && after) return static_cast<int>(kNone);
    if (before)
        edge = m_LeftIntersection.index;
    else if (after)
        edge = m_RightIntersection.index;
    if (edge < 0 || edge == static_cast<int>(kNone) || edge >= GetEdgeCount()) return static_cast<int>(kNone);
    m_Heights.InsertAt(std::min<INT_PTR>(edge + 1, m_Heights.GetSize()), HeightAt(edge));
    return InsertOnEdge(m_Frame, edge, q);
}

bool SHandrailWall::TrimMaterial(const GPoint3d& q) {
    const bool before = m_nLeftIntersections > 0, after = m_nRightIntersections > 0;
    if (before && after) return false;  // the wall would be cut twice
    int edge = static_cast<int>(kNone);
    const int k = AddPointToTrim(edge, q);
    if (k == static_cast<int>(kNone)) return false;
    m_dwFixPointID = 0;
    if (before) {
        // The wall keeps its part from the start to q.
        for (int v = m_Frame.GetSize() - 1; v > k; --v) {
            m_Frame.TFrame::RemoveAt(v);
            if (m_Heights.GetSize() > 0) m_Heights.RemoveAt(std::min<INT_PTR>(v - 1, m_Heights.GetSize() - 1));
        }
    } else {
        // The wall keeps its part from q to the end.
        m_Frame.TFrame::RemoveAt(0, edge);
        m_Heights.RemoveAt(0, std::min<INT_PTR>(edge + 1, m_Heights.GetSize()));
    }
    SetUpdate(true);
    return true;
}
