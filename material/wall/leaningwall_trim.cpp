// The leaning wall taken apart into one wall per plan edge (each with the
// whole profile and bottom height), places along its plan line and its
// trim.
#include <memory>
#include <vector>

#include "material/wall/leaningwall.h"

GPoints2d SLeaningWall::GetAlongPieces(int i) const {
    GPoints2d pts;
    if (i < 0 || i >= m_Path.GetLineSize()) return pts;
    const GBase base = GetBase();
    if (m_Path.IsCircle(i)) return GFrame2d(m_Path.GetLine(i, base)).Transform();
    pts.Add(m_Path.GetPoint(i, base));
    pts.Add(m_Path.GetPoint((i + 1) % m_Path.GetSize(), base));
    return pts;
}

SPArray<SMaterial> SLeaningWall::ExplodeMaterial(SMaterial* source) {
    SPArray<SMaterial> out;
    auto* s = dynamic_cast<SLeaningWall*>(source);
    if (!s) return out;
    const std::vector<SLines2d> loops = LidLoops(s->GetObjectW(kBody));
    const LFrame2d path = s->m_Path;
    const int n = path.GetSize();
    if (GetEdgeCount() < 1 || !GetWallData() || n == 0) return out;
    const GBase base = GetBase();
    const std::vector<SLine2d> segs = ExplodePieces(path.ToGlobal(base), loops);
    for (size_t j = 0; j < segs.size(); ++j) {
        const int p = static_cast<int>(j);
        LFrame2d piece;
        piece.SetLoop(false);
        piece.Add(segs[j].start, base);
        piece.Add(segs[j].end, base);
        if (path.IsCircle(p)) {
            piece.InsertCircle(0, path.GetPassPoint(p, base), base);
            piece.SetRatio(0, path.GetRatio(p), base);
        }
        std::unique_ptr<CObject> made(s->GetRuntimeClass()->CreateObject());
        auto* wall = dynamic_cast<SLeaningWall*>(made.get());
        if (!wall) continue;
        made.release();
        static_cast<SMaterial&>(*wall) = *s;
        wall->m_Path = piece;
        wall->m_dwFixPointID = 2;
        out.Add(wall);
    }
    return out;
}

int SLeaningWall::AddPointToTrim(int& segment, const GPoint3d& q) {
    const bool before = m_nLeftIntersections > 0, after = m_nRightIntersections > 0;
    if (before && after) return static_cast<int>(kNone);
    if (before)
        segment = m_LeftIntersection.index;
    else if (after)
        segment = m_RightIntersection.index;
    if (segment == static_cast<int>(kNone) || segment >= static_cast<int>(kProfileHandle)) return static_cast<int>(kNone);
    if (segment < 0 || segment >= m_Path.GetLineSize()) return static_cast<int>(kNone);
    return m_Path.InsertAt(segment, GPoint2d(q.x, q.y), GetBase(), true);
}

bool SLeaningWall::TrimMaterial(const GPoint3d& q) {
    const bool before = m_nLeftIntersections > 0, after = m_nRightIntersections > 0;
    if (before && after) return false;  // the wall would be cut twice
    int segment = static_cast<int>(kNone);
    const int k = AddPointToTrim(segment, q);
    if (k == static_cast<int>(kNone)) return false;
    const GBase base = GetBase();
    m_dwFixPointID = 0;
    if (before) {
        // The wall keeps its part from the start to q.
        for (int v = m_Path.GetSize() - 1; v > k; --v) m_Path.RemoveAt(v, base);
    } else {
        // The wall keeps its part from q to the end: the points before q go.
        m_Path.RemoveAt(0, k - 1, base);
    }
    SetUpdate(true);
    return true;
}
