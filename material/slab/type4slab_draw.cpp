// The twisted slab in plan: with the focus its edit outline (the bounding
// rectangle or the quadrilateral) and the slope arrow from the start edge
// toward the end edge; with the symbols shown the slab type's name and the
// range of the corner heights above the floor.
#include <algorithm>
#include <cmath>
#include <vector>

#include "material/element/materials.h"
#include "material/kit/planlabel.h"
#include "material/lists/list.h"
#include "material/slab/type4slab.h"
#include "material/view/heighttext.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

void SType4Slab::DrawSlopeArrow(CDC* dc, const SView& view, const GPoint3d* c) const {
    const GPoint3d m01 = (c[0] + c[1]) * 0.5, m23 = (c[2] + c[3]) * 0.5;
    const GPoint2d a = view.GetPoint2d((m01 * 3.0 + m23) * 0.25), b = view.GetPoint2d((m01 + m23 * 3.0) * 0.25);
    const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    const GPoint2d d = l > 0.0 ? GPoint2d(dx / l, dy / l) : GPoint2d();
    const GPoint2d p(d.y, -d.x);
    dc->MoveTo(CPoint(a));
    dc->LineTo(CPoint(b));
    dc->LineTo(CPoint(b - d * 10.0 + p * 5.0));
    dc->LineTo(CPoint(b - d * 10.0 - p * 5.0));
    dc->LineTo(CPoint(b));
}

void SType4Slab::Draw(CDC* dc, const SView& view, int mode) const {
    SSlab::Draw(dc, view, mode);
    if (!dc) return;
    const int viewType = view.GetViewType();
    GPoint3d c[4];
    for (int i = 0; i < 4; ++i) c[i] = GetCorner(i);
    if (IsFocus()) {
        CPen dotted(PS_DOT, 1, SView::GetTextColor()), solid(PS_SOLID, 1, SView::GetTextColor());
        CPen* old = dc->SelectObject(&dotted);
        static constexpr int kEdges[4][2] = {{0, 1}, {0, 2}, {1, 3}, {2, 3}};
        if (m_nEditMode == kRectangleMode && viewType == 0) {
            const SRectangle r = GetRect();
            for (const auto& e : kEdges) {
                const GPoint2d a = r[e[0]], b = r[e[1]];
                view.DrawLine(dc, GPoint3d(a.x, a.y, 0.0), GPoint3d(b.x, b.y, 0.0));
            }
        } else if (m_nEditMode == kRectangleMode || m_nEditMode == kCornerMode) {
            for (const auto& e : kEdges) view.DrawLine(dc, c[e[0]], c[e[1]]);
        }
        if (viewType == 0 || viewType == 1) {
            dc->SelectObject(&solid);
            DrawSlopeArrow(dc, view, c);
        }
        dc->SelectObject(old);
    }
    const int defaultCode = m_pMaterials ? m_pMaterials->GetDefaultBaseParts() : 29;
    if (viewType != 0 || !kit::IsPlanLabelVisible(view, mode, defaultCode, 11)) return;
    GPoint3d centre = (c[0] + c[1] + c[2] + c[3]) * 0.25;
    centre.z = 0.0;
    std::vector<CString> levels;
    if (view.IsSpecificationVisibled()) {
        const SList* list = List();
        const double top = list ? list->m_Floor.GetTop(m_dwFloorID) : 0.0;
        double zmax = c[0].z, zmin = c[0].z;
        for (const GPoint3d& q : c) {
            zmax = std::max(zmax, q.z);
            zmin = std::min(zmin, q.z);
        }
        levels.push_back(FormatHeight(zmax - top, zmin - top));
    }
    kit::DrawPlanLabel(dc, view, centre, CString(GetListName(m_dwListID)), SView::GetTextColor(), levels);
}
