// The precast panel in plan: with the focus its outline (plan view only)
// and a straight slope arrow; with the symbols shown its thickness and the
// heights of the slope points above the floor.
#include <cmath>
#include <vector>

#include "material/element/materials.h"
#include "material/kit/planlabel.h"
#include "material/lists/list.h"
#include "material/slab/slabpc.h"
#include "material/view/heighttext.h"
#include "material/view/view.h"
#include "morv/numbers.h"
#include "platform/gfx/dc.h"

namespace {
// A line from p1 to p2 with a head at p2 10 device units long and 5 to each side.
void DrawArrow(CDC* dc, const SView& view, const GPoint3d& p1, const GPoint3d& p2) {
    const POINT line[2] = {CPoint(view.GetPoint2d(p1)), CPoint(view.GetPoint2d(p2))};
    dc->Polyline(line, 2);
    const double dx = line[1].x - line[0].x, dy = line[1].y - line[0].y;
    const double len = std::hypot(dx, dy);
    if (len <= 0.0) return;
    const double ex = dx / len, ey = dy / len;
    const auto at = [&](double back, double side) {
        return POINT{static_cast<LONG>(std::lround(line[1].x - ex * back - ey * side)),
                     static_cast<LONG>(std::lround(line[1].y - ey * back + ex * side))};
    };
    const POINT head[3] = {line[1], at(10.0, 5.0), at(10.0, -5.0)};
    dc->Polygon(head, 3);
}
}  // namespace

void SSlabPC::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc) return;
    const int viewType = view.GetViewType();
    if (IsFocus() && !dc->IsPrinting()) {
        if (viewType == 0) {
            GFrame3d outline(GetFrame());
            if (outline.GetSize() > 0) {
                outline.SetLoop(false);
                outline.Add(outline.GetPoint(0));
                kit::DrawFocusPolyline(dc, view, outline);
            }
        }
        CPen solid(PS_SOLID, 1, SView::GetTextColor());
        CPen* old = dc->SelectObject(&solid);
        DrawArrow(dc, view, GetP1(), GetP2());
        dc->SelectObject(old);
    }
    const int defaultCode = m_pMaterials ? m_pMaterials->GetDefaultBaseParts() : 29;
    if (viewType != 0 || !kit::IsPlanLabelVisible(view, mode, defaultCode, 9)) return;
    const GPoint3d p1 = GetP1(), p2 = GetP2();
    std::vector<CString> levels;
    if (view.IsSpecificationVisibled()) {
        const SList* list = List();
        const double top = list ? list->m_Floor.GetTop(m_dwFloorID) : 0.0;
        levels.push_back(FormatHeight(p1.z - top, p2.z - top));
    }
    const CStringW name = CStringW(u"T=") + FormatFloatW(m_dThickness, 2, true, true);
    kit::DrawPlanLabel(dc, view, (p1 + p2) * 0.5, CString(name), SView::GetTextColor(), levels);
}
