// The finish element in plan and section views: its layers, the dotted
// outline and the level arrows while it has the focus, the type label, and
// its hit tests.
#include <algorithm>
#include <cmath>
#include <vector>

#include "material/finish/decoration.h"
#include "material/kit/pickids.h"
#include "material/kit/planlabel.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

namespace {

constexpr double kArcStepDegrees = 10.0;

// Levels above the fifth take the five colours again.
COLORREF LevelColour(int k) {
    static const COLORREF colours[] = {RGB(255, 255, 255), RGB(255, 64, 0), RGB(0, 255, 64), RGB(0, 64, 255),
                                       RGB(255, 255, 64)};
    return colours[k % 5];
}

}  // namespace

void SDecoration::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc) return;
    const bool printing = dc->IsPrinting() != 0;
    const COLORREF colour = kit::ElementColor(dc, kBaseParts, mode);
    CPen pen(PS_SOLID, 1, colour);
    CPen dotted(PS_DOT, 1, SView::GetTextColor());
    CPen framePen(PS_SOLID, 1, SView::GetTextColor());
    CBrush brush(SView::PartsColor(0, false));
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    const int type = view.GetViewType();
    const bool focus = IsFocus() && !printing;

    if (type == 0) {
        view.Draw(dc, m_ViewObject);
        if (focus) {
            const GPoints2d pts = GetFrame().Transform();
            std::vector<POINT> dev;
            for (INT_PTR k = 0; k < pts.GetSize(); ++k)
                dev.push_back(CPoint(view.GetPoint2d(GPoint3d(pts[k].x, pts[k].y, 0.0))));
            if (!dev.empty()) dev.push_back(dev.front());
            dc->SelectObject(&dotted);
            if (dev.size() >= 2) dc->Polyline(dev.data(), static_cast<int>(dev.size()));
            dc->SelectObject(&pen);
        }
    } else if (type == 1) {
        view.DrawFrame(dc, m_ViewObject);
    }

    if (focus && GetLevelCount() > 0) {
        for (int k = GetLevelCount() - 1; k >= 0; --k) {
            CPen levelPen(PS_SOLID, 1, LevelColour(k));
            dc->SelectObject(&levelPen);
            const GPoint3d A = GetLevelPoint(k), B = GetSlopePoint(k);
            const GPoint2d a = view.GetPoint2d(A), b = view.GetPoint2d(B);
            dc->MoveTo(CPoint(a));
            GPoint2d from = a;
            const double L = std::hypot(B.x - A.x, B.y - A.y), dz = B.z - A.z;
            if (m_SlopeTypes[k] == kArcSlope && type == 1 && L > 1e-9 && std::fabs(dz) > 1e-9) {
                const double R = std::fabs((dz * dz + L * L) / (2.0 * dz));
                const double s = dz > 0.0 ? 1.0 : -1.0;
                const double ux = (B.x - A.x) / L, uy = (B.y - A.y) / L;
                // The end angle: (sin, -cos) along (L, |dz| - R).
                const double end = std::atan2(L, -(std::fabs(dz) - R));
                const double step = kArcStepDegrees * M_PI / 180.0;
                for (double phi = step; phi < end; phi += step) {
                    const GPoint3d q(A.x + R * std::sin(phi) * ux, A.y + R * std::sin(phi) * uy,
                                     A.z + s * R * (1.0 - std::cos(phi)));
                    from = view.GetPoint2d(q);
                    dc->LineTo(CPoint(from));
                }
            }
            double dx = b.x - from.x, dy = b.y - from.y;
            const double len = std::hypot(dx, dy);
            if (len > 0.0) {
                dx /= len;
                dy /= len;
            }
            const double nx = -dy, ny = dx;
            dc->LineTo(CPoint(b));
            dc->LineTo(CPoint(GPoint2d(b.x - 10 * dx + 5 * nx, b.y - 10 * dy + 5 * ny)));
            dc->LineTo(CPoint(GPoint2d(b.x - 10 * dx - 5 * nx, b.y - 10 * dy - 5 * ny)));
            dc->LineTo(CPoint(b));
            dc->SelectObject(&pen);
        }
    }

    if (type == 0) {
        CRect rect = GetTextRect(kit::kTextHandle, view);
        const CStringW text = GetText(kit::kTextHandle);
        if (focus) {
            dc->SelectObject(&framePen);
            dc->Rectangle(&rect);
            dc->SelectObject(&pen);
        }
        dc->DrawText(text, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

DWORD SDecoration::IsHit(const SView& view, const CPoint& point) const {
    return view.IsHitObject(GPoint2d(point.x, point.y), m_ViewObject) ? kit::kElementHandle : kNone;
}

bool SDecoration::IsHit(const SView& view, const CRect& rect) const {
    const GPoints2d pts = GetFrame().Transform();
    for (INT_PTR k = 0; k < pts.GetSize(); ++k) {
        const GPoint2d d = view.GetPoint2d(GPoint3d(pts[k].x, pts[k].y, 0.0));
        if (!rect.PtInRect(CPoint(d))) return false;
    }
    return true;
}
