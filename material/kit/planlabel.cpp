#include "material/kit/planlabel.h"

#include "material/view/view.h"
#include "platform/gfx/dc.h"

namespace kit {

COLORREF ElementColor(const CDC* dc, int baseParts, int mode) {
    if (dc && dc->IsPrinting()) return SView::GetTextColor();
    return SView::PartsColor(baseParts, mode != 1);
}

bool IsPlanLabelVisible(const SView& view, int mode, int defaultBaseParts, int ownBaseParts) {
    if (mode != 1) return false;
    if (view.GetViewType() != 0 && view.GetViewType() != 4) return false;
    const int symbol = view.IsVisibleSymbol();
    return symbol == 2 || (symbol == 1 && (defaultBaseParts == 29 || defaultBaseParts == ownBaseParts));
}

void DrawPlanLabel(CDC* dc, const SView& view, const GPoint3d& at, const CString& name, COLORREF colour,
                   const std::vector<CString>& levels) {
    if (!dc) return;
    constexpr UINT kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    const COLORREF oldColour = dc->SetTextColor(colour);
    CRect rect = view.GetTextRect(dc, at, name);
    dc->DrawText(name, &rect, kFormat);
    const int h = rect.Height();
    for (size_t i = 0; i < levels.size(); ++i) {
        CRect r = rect;
        r.OffsetRect(0, h * static_cast<int>(i + 1));
        dc->DrawText(levels[i], &r, kFormat);
        dc->FrameRect(&r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    dc->SetTextColor(oldColour);
}

void DrawFocusPolyline(CDC* dc, const SView& view, const GFrame3d& axis) {
    if (!dc) return;
    GPoints3d pts;
    axis.Transform(pts);
    const int n = static_cast<int>(pts.GetSize());
    if (n < 2) return;
    std::vector<POINT> dev(n);
    for (int i = 0; i < n; ++i) {
        const GPoint2d q = view.GetPoint2d(pts[i]);
        dev[i] = CPoint(q);
    }
    CPen pen(PS_DOT, 1, SView::GetTextColor());
    CPen* old = dc->SelectObject(&pen);
    dc->Polyline(dev.data(), n);
    dc->SelectObject(old);
}

}  // namespace kit
