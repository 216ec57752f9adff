// The normal wall taken apart into one wall per segment, the snap points of
// its plan handles, and its plan and elevation drawing (focus outline and
// type labels).
#include <cmath>
#include <memory>
#include <vector>

#include "material/element/materials.h"
#include "material/kit/planlabel.h"
#include "material/lists/list.h"
#include "material/view/view.h"
#include "material/wall/normalwall.h"
#include "object/lines.h"
#include "platform/gfx/dc.h"

namespace {

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }

// Device points of a run of world points, closed back to the first when asked.
void DrawPolyline(CDC* dc, const SView& view, const std::vector<GPoint3d>& pts, bool closed) {
    std::vector<POINT> dev;
    for (const GPoint3d& p : pts) dev.push_back(CPoint(view.GetPoint2d(p)));
    if (closed && dev.size() > 1) dev.push_back(dev.front());
    if (dev.size() >= 2) dc->Polyline(dev.data(), static_cast<int>(dev.size()));
}

}  // namespace

// ---- explode ----

SPArray<SMaterial> SNormalWall::ExplodeMaterial(SMaterial* material) {
    SPArray<SMaterial> out;
    auto* w = dynamic_cast<SNormalWall*>(material);
    if (!w) return out;
    const std::vector<SLines2d> loops = LidLoops(w->GetObjectW(kBody));
    const LWallFrame frame = w->m_Frame;
    const GBase base = w->GetBase();
    if (frame.GetLineSize() == 0 || !w->GetWallData()) return out;
    const auto [e1, e2] = w->GetOffsets(true);
    const int n = frame.GetSize();
    const int count = frame.IsLoop() ? n + 1 : n;
    for (int j = 1; j < count; ++j) {
        const int i1 = j % n, i0 = (i1 - 1 + n) % n;
        GPoint2d p0 = frame.GetPlanPoint(i0, base), p1 = frame.GetPlanPoint(i1, base);
        if (!frame[i0].IsCircle() || frame[i1].IsCircle()) {
            const SLine2d centre = ExtendPiece(p0, p1, e1, e2, loops);
            p0 = centre.start;
            p1 = centre.end;
        }
        LWallFrame piece;
        piece.SetType(frame.GetType());
        piece.SetLoop(false);
        piece.Add(p0, frame.GetTopPoint(i0, base).z, frame.GetBottomPoint(i0, base).z, base);
        piece.Add(p1, frame.GetTopPoint(i1, base).z, frame.GetBottomPoint(i1, base).z, base);
        if (frame[i0].IsCircle()) {
            piece.InsertCircle(0, Plan(frame.GetBottomPass(i0, base)), base);
            piece.SetRatio(0, frame.GetRatio(i0), base);
        } else {
            if (frame[i0].IsTopCircle()) piece.InsertTopCircle(0, frame.GetTopPass(i0, base), base);
            if (frame[i0].IsBottomCircle()) piece.InsertBottomCircle(0, frame.GetBottomPass(i0, base), base);
        }
        std::unique_ptr<CObject> made(w->GetRuntimeClass()->CreateObject());
        auto* wall = dynamic_cast<SNormalWall*>(made.get());
        if (!wall) continue;
        made.release();
        static_cast<SMaterial&>(*wall) = *w;
        wall->m_Frame = piece;
        wall->m_dwFixPointID = 2;
        out.Add(wall);
    }
    return out;
}

// ---- snap points ----

int SNormalWall::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    const int i = IDtoIndex(id);
    const int n = m_Frame.GetSize();
    const int k = i / 2;
    if (i >= static_cast<int>(kTopHandle) || k >= n) return static_cast<int>(points.GetSize());
    const GBase base = GetBase();
    if (i % 2 == 1) {
        if (!HasPlanArc(k)) return static_cast<int>(points.GetSize());
        const GFrame2d segment = m_Frame.GetLine(k, base);
        points.Add(segment.GetCenter(0));
        points.Add(segment.GetPoint(0));
        points.Add(segment.GetPoint(1));
    } else {
        const bool loop = m_Frame.IsLoop();
        if (k > 0 || loop) points.Add(Plan(m_Frame.GetTopPoint((k - 1 + n) % n, base)));
        if (k < n - 1 || loop) points.Add(Plan(m_Frame.GetTopPoint((k + 1) % n, base)));
    }
    return static_cast<int>(points.GetSize());
}

// ---- drawing ----

void SNormalWall::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc) return;
    SWall::Draw(dc, view, mode);
    const GBase base = GetBase();
    const int viewType = view.GetViewType();
    const bool loop = m_Frame.IsLoop();
    if (IsFocus()) {
        CPen pen(PS_DOT, 1, SView::GetTextColor());
        CPen* old = dc->SelectObject(&pen);
        if (viewType == 1) {
            for (bool top : {true, false}) {
                std::vector<GPoint3d> run;
                for (int i = 0; i < GetSegmentCount(); ++i) {
                    GPoints3d pts;
                    (top ? m_Frame.GetTopLine(i, base) : m_Frame.GetBottomLine(i, base)).Transform(pts);
                    if (!run.empty()) run.pop_back();  // the joint is the next segment's first point
                    for (INT_PTR k = 0; k < pts.GetSize(); ++k) run.push_back(pts[k]);
                }
                if (loop && run.size() > 1 && run.back() == run.front()) run.pop_back();  // closed below
                DrawPolyline(dc, view, run, loop);
            }
        } else if (viewType == 0 || viewType == 4) {
            GPoints2d pts;
            m_Frame.GetLine(base).Transform(pts);
            std::vector<GPoint3d> run;
            for (INT_PTR k = 0; k < pts.GetSize(); ++k) run.emplace_back(pts[k].x, pts[k].y, 0.0);
            if (loop && run.size() > 1 && Plan(run.back()) == Plan(run.front())) run.pop_back();
            DrawPolyline(dc, view, run, loop);
        }
        dc->SelectObject(old);
    }
    // Type labels on the wall's centre line.
    const int symbol = view.IsVisibleSymbol();
    if (symbol == 0 || !((viewType == 0 && mode == 1) || viewType == 4)) return;
    const int entering = m_pMaterials ? m_pMaterials->GetDefaultBaseParts() : 29;
    if (symbol != 2 && entering != 29 && entering != kCastInPlace) return;
    if (!GetWallData()) return;  // no row, no name to show
    const GFrame2d line = m_Frame.GetLine(base);
    const double half = GetWallThickness() / 2.0;
    const CString name = GetListName(m_dwListID);
    for (int i = GetSegmentCount() - 1; i >= 0; --i) {
        GPoint2d at = line.IsCircle(i) ? line.GetPassPoint(i)
                                       : (line.GetPoint(i) + line.GetPoint(line.Next(i))) * 0.5;
        const double shift = m_nBasePosition == 2 ? half : m_nBasePosition == 0 ? -half : 0.0;
        if (shift != 0.0) at = at + line.GetPerpendicular(i, at) * shift;
        kit::DrawPlanLabel(dc, view, GPoint3d(at.x, at.y, 0.0), name, SView::GetTextColor());
    }
}
