// The handrail wall in the views: the focused outline, the boxed handrail
// heights in plan, the drop bracket with its boxed label in elevation, and
// the wall type names; the texts and their boxes.
#include <vector>

#include "material/element/materials.h"
#include "material/kit/pickids.h"
#include "material/view/view.h"
#include "material/wall/handrailwall.h"
#include "morv/numbers.h"
#include "platform/gfx/dc.h"

namespace {

constexpr UINT kBoxFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

void BoxedText(CDC* dc, CRect rect, const CString& text) {
    dc->Rectangle(&rect);
    dc->DrawText(text, &rect, kBoxFormat);
}

}  // namespace

// ---- texts ----

CStringW SHandrailWall::GetText(DWORD id) const {
    if (id == kDropText) return FormatFloatW(m_dDropHeight, 2, true, false);
    const int i = IDtoIndex(id);
    if (!IsTextID(id) || i >= m_Heights.GetSize()) return CStringW();
    return FormatFloatW(m_Heights[i], 2, true, false);
}

CRect SHandrailWall::GetTextRect(DWORD id, const SView& view) const {
    const CString text = GetText(id);
    const GBase base = GetBase();
    const double scale = view.GetSize();
    const int n = m_Frame.GetSize();
    if (n == 0) return view.GetTextRect(GPoint3d(), text);
    if (id == kDropText) {
        GPoint3d at = m_Frame.GetPoint(0, base) + view.GetRight() * (40.0 / scale);
        at.z -= m_dDropHeight / 2.0;
        return view.GetTextRect(at, text);
    }
    const int i = IDtoIndex(id) % n;
    GPoint3d at = i < GetEdgeCount() && m_Frame.IsCircle(i)
                      ? m_Frame.GetPassPoint(i, base)
                      : (m_Frame.GetPoint(i, base) + m_Frame.GetPoint((i + 1) % n, base)) * 0.5;
    at.z += HeightAt(IDtoIndex(id)) / 2.0;
    at = at - view.GetBottom() * (15.0 / scale);
    return view.GetTextRect(at, text);
}

// ---- drawing ----

void SHandrailWall::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc) return;
    SWall::Draw(dc, view, mode);
    const int viewType = view.GetViewType();
    const GBase base = GetBase();
    if (IsFocus() && !dc->IsPrinting() && m_Frame.GetSize() > 0) {
        const COLORREF ink = SView::GetTextColor();
        CPen dotted(PS_DOT, 1, ink), thin(PS_SOLID, 1, ink), wide(PS_SOLID, 5, ink);
        CBrush back(SView::PartsColor(0, false));
        CPen* oldPen = dc->SelectObject(&dotted);
        CBrush* oldBrush = dc->SelectObject(&back);
        const GPoints3d line = m_Frame.ToGlobal(base).Transform();
        std::vector<POINT> dev;
        for (INT_PTR i = 0; i < line.GetSize(); ++i) dev.push_back(CPoint(view.GetPoint2d(line[i])));
        if (m_Frame.IsLoop() && line.GetSize() > 1 && !(line[line.GetSize() - 1] == line[0])) dev.push_back(dev.front());
        if (dev.size() >= 2) dc->Polyline(dev.data(), static_cast<int>(dev.size()));
        if (viewType == 0) {
            dc->SelectObject(&thin);
            for (int i = 0; i < GetEdgeCount(); ++i) {
                const DWORD text = kit::kTextHandle + static_cast<DWORD>(i);
                BoxedText(dc, GetTextRect(text, view), GetText(text));
            }
        } else if (viewType == 1) {
            const GPoint3d first = m_Frame.GetPoint(0, base);
            const CPoint P(view.GetPoint2d(first));
            const CPoint Q(view.GetPoint2d(GPoint3d(first.x, first.y, first.z - m_dDropHeight)));
            dc->SelectObject(&thin);
            dc->MoveTo(P.x + 10, P.y);
            dc->LineTo(P.x + 20, P.y);
            dc->SelectObject(&wide);
            dc->LineTo(P.x + 20, P.y);
            dc->SelectObject(&thin);
            dc->LineTo(Q.x + 20, Q.y);
            dc->SelectObject(&wide);
            dc->LineTo(Q.x + 20, Q.y);
            dc->SelectObject(&thin);
            dc->LineTo(Q.x + 10, Q.y);
            BoxedText(dc, GetTextRect(kDropText, view), GetText(kDropText));
        }
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
    if (view.IsVisibleSymbol() == 0 || viewType != 0 || mode != 1) return;
    const int entering = m_pMaterials ? m_pMaterials->GetDefaultBaseParts() : 29;
    if (view.IsVisibleSymbol() != 2 && entering != 29 && entering != kCastInPlace) return;
    DrawWallNames(dc, view, GetWallFrame());
}
