// The floor levels of an elevation: level lines across the window, height
// markers with their texts, floor names and the ground line.
#include <cmath>
#include <vector>

#include "material/lists/floor.h"
#include "material/view/view.h"
#include "morv/numbers.h"

namespace {

constexpr double kEps = 0.0001;

}  // namespace

void SView::DrawFloorLine(CDC* dc, const SFloor& floors) const {
    if (!dc) return;
    if (m_nViewType == 0) return;
    if (m_nViewType == 2 && std::fabs(m_vFront.z) > kEps) return;
    HDC h = dc->GetSafeHdc();
    HPEN p1 = CreatePen(PS_DASHDOT, 1, PartsColor(1, false));
    HPEN p2 = CreatePen(PS_DASHDOTDOT, 1, RGB(128, 128, 128));
    HPEN p3 = CreatePen(PS_DASHDOT, 1, 0x02000000 | RGB(255, 64, 64));
    HPEN p4 = CreatePen(PS_SOLID, 1, GetTextColor());
    HPEN p5 = CreatePen(PS_SOLID, 5, GetTextColor());
    HGDIOBJ old = GetCurrentObject(h, OBJ_PEN);

    const GPoint3d left = GetPoint3d(GPoint2d(m_rcClient.left, m_rcClient.top));
    const GPoint3d right = GetPoint3d(GPoint2d(m_rcClient.right, m_rcClient.bottom));
    auto L = [&](double z) { return GPoint3d(left.x, left.y, z); };
    auto R = [&](double z) { return GPoint3d(right.x, right.y, z); };
    auto level = [&](HPEN pen, double z) {
        SelectObject(h, pen);
        const CPoint a = GetPoint2d(L(z)), b = GetPoint2d(R(z));
        MoveToEx(h, a.x, a.y, nullptr);
        LineTo(h, b.x, b.y);
    };
    // A bar between two levels with a thick dot at either end, dx pixels
    // beside the given side, and the height text beside it.
    auto marker = [&](const GPoint3d& top, const GPoint3d& bottom, const GPoint3d& middle, int dx, double height) {
        CPoint a = GetPoint2d(top), b = GetPoint2d(bottom);
        a.x += dx;
        b.x += dx;
        MoveToEx(h, a.x, a.y, nullptr);
        SelectObject(h, p5);
        LineTo(h, a.x, a.y);
        SelectObject(h, p4);
        LineTo(h, b.x, b.y);
        SelectObject(h, p5);
        LineTo(h, b.x, b.y);
        const CString text = FormatFloatW(height, 2, true, false);
        CRect r = GetTextRect(dc, middle, text);
        r.OffsetRect(dx / 2, 0);
        dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    };

    // Hanging floors: foundation floors, then SL floors, the whole sequence from its end.
    std::vector<const kivFloor*> hanging;
    for (int type : {2, 1})
        for (int i = 0; i < floors.GetSize(); ++i)
            if (floors.GetAt(i)->m_nType == type) hanging.push_back(floors.GetAt(i));
    for (auto it = hanging.rbegin(); it != hanging.rend(); ++it) {
        const double b = (*it)->m_dBottom, height = (*it)->GetHeight();
        if (std::fabs(height) <= kEps) continue;
        level(p2, b);
        level(p2, b + height);
        marker(L(b + height), L(b), L(b + height / 2), 40, height);
    }
    for (int i = floors.GetSize() - 1; i >= 0; --i) {
        const kivFloor& f = *floors.GetAt(i);
        if (f.m_nType != 0) continue;
        const double b = f.m_dBottom, height = f.GetHeight();
        const bool tall = std::fabs(height) > kEps;
        level(p1, b);
        if (tall) level(p1, b + height);
        const CSize extent = CDC::FromHandle(dc->m_hAttribDC) ? CDC::FromHandle(dc->m_hAttribDC)->GetTextExtent(f.m_strName)
                                                              : dc->GetTextExtent(f.m_strName);
        const CPoint corner = GetPoint2d(R(b));
        CRect r(corner.x - 40 - extent.cx, corner.y - extent.cy, corner.x - 40, corner.y);
        CString name = f.m_strName;
        dc->DrawText(name, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (tall) marker(R(b + height), R(b), R(b + height / 2), -40, height);
    }
    level(p3, 0.0);

    SelectObject(h, old);
    for (HPEN pen : {p1, p2, p3, p4, p5}) DeleteObject(pen);
}
