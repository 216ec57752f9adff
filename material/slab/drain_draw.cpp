// The focused drain in plan: its path dotted, the bracket of the offset at
// the path start with a dot at either end, and the offset in a box.
#include <vector>

#include "material/kit/planlabel.h"
#include "material/slab/drain.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

void SDrain::Draw(CDC* dc, const SView& view, int) const {
    if (!dc || !IsFocus() || dc->IsPrinting() || view.GetViewType() != 0) return;
    const GFrame2d g = GetFrame();
    if (g.GetSize() < 2) return;
    CPen dotted(PS_DOT, 1, SView::GetTextColor());
    CPen solid(PS_SOLID, 1, SView::GetTextColor());
    CPen wide(PS_SOLID, 5, SView::GetTextColor());
    CBrush brush(SView::PartsColor(0, false));
    const auto dev = [&](const GPoint2d& p) { return POINT(CPoint(view.GetPoint2d(GPoint3d(p.x, p.y, 0.0)))); };

    CPen* oldPen = dc->SelectObject(&dotted);
    CBrush* oldBrush = dc->SelectObject(&brush);
    const GPoints2d pts = g.Transform();
    std::vector<POINT> path;
    for (INT_PTR i = 0; i < pts.GetSize(); ++i) path.push_back(dev(pts[i]));
    dc->Polyline(path.data(), static_cast<int>(path.size()));

    const GPoint2d& s = g.GetPoint(0);
    const GVector2d t = g.StartEdgeTangent(0), p = g.StartEdgePerpendicular(0);
    const double k = 1.0 / view.GetSize();
    const GPoint2d a(s.x - 30.0 * k * t.x, s.y - 30.0 * k * t.y);
    const GPoint2d a2(a.x + m_dOffset * p.x, a.y + m_dOffset * p.y);
    const POINT bracket[4] = {dev(GPoint2d(a.x + 20.0 * k * t.x, a.y + 20.0 * k * t.y)), dev(a), dev(a2),
                              dev(GPoint2d(a2.x + 20.0 * k * t.x, a2.y + 20.0 * k * t.y))};
    dc->SelectObject(&solid);
    dc->Polyline(bracket, 4);
    dc->SelectObject(&wide);
    for (const GPoint2d& q : {a, a2}) {
        const POINT dot[2] = {dev(q), dev(q)};
        dc->Polyline(dot, 2);
    }
    dc->SelectObject(&solid);
    CRect rect = GetTextRect(kTextHandle, view);
    dc->Rectangle(&rect);
    const COLORREF oldColour = dc->SetTextColor(SView::GetTextColor());
    dc->DrawText(CString(GetText(kTextHandle)), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetTextColor(oldColour);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}
