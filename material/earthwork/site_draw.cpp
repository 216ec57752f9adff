// Plan drawing and hits of the site: the outline at the excavation ground
// level, the sheathing height labels and markers of the sides, the name.
#include <cmath>
#include <vector>

#include "material/earthwork/outline.h"
#include "material/earthwork/site.h"
#include "material/kit/pickids.h"
#include "material/lists/list.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

namespace {

POINT Device(const SView& view, const GPoint3d& p) {
    const GPoint2d d = view.GetPoint2d(p);
    return POINT{static_cast<LONG>(std::lround(d.x)), static_cast<LONG>(std::lround(d.y))};
}

CString HeightLabel(const CStringW& height) { return CString(u"H=") + CString(height); }

}  // namespace

CRect SSite::GetTextRect(DWORD id, const SView& view) const {
    const int k = IDtoIndex(id);
    GPoint3d at;
    if (k < m_Frame.GetLineSize()) {
        const GPoint2d p = LabelPosition(m_Frame.ToGlobal(GetBase()), k, view.GetSize());
        at = GPoint3d(p.x, p.y, 0.0);
    }
    return view.GetTextRect(at, HeightLabel(GetText(id)));
}

void SSite::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc) return;
    const COLORREF colour =
        IsFocus() || dc->IsPrinting() ? SView::GetTextColor() : SView::PartsColor(kBaseParts, mode != 1);
    CPen pen(PS_SOLID, 1, colour);
    CBrush brush(SView::GetTextColor());
    CPen* old = dc->SelectObject(&pen);
    const SList* list = List();
    const double gl = list ? list->m_Floor.GetExcavationGL(m_dwFloorID) : 0.0;
    const GFrame2d g = m_Frame.ToGlobal(GetBase());
    CRect client(0, 0, 0, 0);
    if (view.GetViewType() != 0 && view.GetView()) view.GetView()->GetClientRect(&client);
    for (int k = 0; k < g.GetLineSize(); ++k) {
        const GPoints2d pts = g.Transform(k);
        std::vector<POINT> dev;
        for (INT_PTR j = 0; j < pts.GetSize(); ++j) dev.push_back(Device(view, GPoint3d(pts[j].x, pts[j].y, gl)));
        if (dev.empty()) continue;
        dc->Polyline(dev.data(), static_cast<int>(dev.size()));
        if (view.GetViewType() != 0) {
            const POINT down[2] = {dev[0], POINT{dev[0].x, client.bottom}};
            dc->Polyline(down, 2);
        }
    }
    constexpr UINT kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (IsFocus() && view.GetViewType() == 0) {
        const int n = g.GetSize();
        for (int k = 0; k < g.GetLineSize(); ++k) {
            const CString text = HeightLabel(FormatHeight(k));
            const GPoint2d anchor = g.IsCircle(k) ? g.GetPassPoint(k)
                                                  : GPoint2d((g.GetPoint(k).x + g.GetPoint((k + 1) % n).x) / 2.0,
                                                             (g.GetPoint(k).y + g.GetPoint((k + 1) % n).y) / 2.0);
            const GPoint2d at = anchor + g.GetPerpendicular(k, anchor) * (30.0 / view.GetSize());
            CRect r = view.GetTextRect(GPoint3d(at.x, at.y, 0.0), text);
            dc->FrameRect(&r, &brush);
            dc->DrawText(text, &r, kFormat);
        }
    }
    if (view.IsVisibleSymbol() != 0 && view.GetViewType() == 0 && mode == 1) {
        const GPoint2d c = earthwork::OutlineRect(m_Frame, GetBase())[8];
        const CString name(u"敷地");
        CRect r = view.GetTextRect(dc, GPoint3d(c.x, c.y, 0.0), name);
        dc->DrawText(name, &r, kFormat);
    }
    dc->SelectObject(old);
}

bool SSite::IsHit(const SView& view, const CRect& rect) const {
    return earthwork::IsOutlineInRect(m_Frame, GetBase(), view, rect);
}

DWORD SSite::IsHit(const SView& view, const CPoint& point) const {
    const GPoint3d q3 = view.GetPoint3d(GPoint2d(point.x, point.y));
    const GPoint2d q(q3.x, q3.y);
    const GFrame2d g = m_Frame.ToGlobal(GetBase());
    if (IsFocus()) {
        const double s = view.GetSize();
        for (int k = 0; k < g.GetLineSize(); ++k) {
            const GPoint2d mid = g.GetPosition(k, g.GetLineLength(k) / 2.0);
            const GVector2d t = g.IsCircle(k) ? g.GetTangent(k, mid) : g.StartEdgeTangent(k);
            const GVector2d r(t, true);
            GFrame2d marker;
            marker.SetLoop(true);
            marker.Add(mid + r * (10.0 / s));
            marker.Add(mid + t * (5.0 / s) + r * (20.0 / s));
            marker.Add(mid - t * (5.0 / s) + r * (20.0 / s));
            if (marker.IsHit(q)) return kMarker + static_cast<DWORD>(k);
        }
    }
    return g.GetSize() > 2 && g.IsHit(q) ? kit::kElementHandle : kNone;
}
