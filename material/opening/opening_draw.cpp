// The opening's plan marks: the triangle beside its wall on the side that
// inside-out and mirrored select, the dotted outline while it has the
// focus, and its type name.
#include <vector>

#include "material/element/materials.h"
#include "material/kit/planlabel.h"
#include "material/lists/list.h"
#include "material/opening/opening.h"
#include "material/view/view.h"
#include "material/wall/wall.h"
#include "platform/gfx/dc.h"

void SOpening::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc) return;
    const COLORREF colour = kit::ElementColor(dc, kBaseParts, mode);
    const GPoint3d anchor(m_Center.x, m_Center.y, GetBottomHeight());
    const int type = view.GetViewType();
    if (type == 0 || type == 4) {
        const SWall* host = GetHost();
        const int i = m_Frame.IsHitLine(m_Center, 1.0);
        if (host && host->GetWallData() && i >= 0 && i < m_Frame.GetLineSize()) {
            const GVector2d D = m_Frame.IsCircle(i) ? m_Frame.GetTangent(i, m_Center) : m_Frame.StartEdgeTangent(i);
            double nx = D.y, ny = -D.x;
            if (IsInsideOut() != m_bMirrored) {
                nx = -nx;
                ny = -ny;
            }
            const double t = host->GetWallThickness();
            auto at = [&](double along, double out) {
                const GPoint3d w(m_Center.x + along * D.x + out * nx, m_Center.y + along * D.y + out * ny, 0.0);
                return static_cast<POINT>(CPoint(view.GetPoint2d(w)));
            };
            const POINT p0 = at(0.0, t / 2.0 + 450.0);
            const POINT tri[4] = {p0, at(200.0, t / 2.0 + 250.0), at(-200.0, t / 2.0 + 250.0), p0};
            CPen pen(PS_SOLID, 1, colour);
            CPen* old = dc->SelectObject(&pen);
            dc->Polyline(tri, 4);
            if (IsFocus() && !dc->IsPrinting()) {
                const GPoints2d pts = m_Frame.Transform();
                std::vector<POINT> dev;
                for (INT_PTR k = 0; k < pts.GetSize(); ++k)
                    dev.push_back(CPoint(view.GetPoint2d(GPoint3d(pts[k].x, pts[k].y, 0.0))));
                CPen dotted(PS_DOT, 1, SView::GetTextColor());
                dc->SelectObject(&dotted);
                if (dev.size() >= 2) dc->Polyline(dev.data(), static_cast<int>(dev.size()));
                dc->SelectObject(&pen);
            }
            dc->SelectObject(old);
        }
    }
    // The type name.
    const int symbol = view.IsVisibleSymbol();
    const int defaults = m_pMaterials ? m_pMaterials->GetDefaultBaseParts() : 0;
    const bool shown = (symbol != 0 && type == 0 && mode == 1) || type == 4;
    if (shown && (symbol == 2 || defaults == 29 || defaults == kBaseParts)) {
        const SList* list = List();
        const CStringW name = list ? list->m_Opening.GetName(m_dwListID) : CStringW();
        kit::DrawPlanLabel(dc, view, anchor, name, colour);
    }
}
