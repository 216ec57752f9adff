// The bearing wall in the views: the focused outlines, the boxed handrail
// heights in plan, the reference-point mark of a top-locked wall in
// elevation, the wall type names; the handrail texts and their boxes, snap
// points, context commands and handle visibility.
#include <vector>

#include "material/element/materials.h"
#include "material/kit/pickids.h"
#include "material/view/view.h"
#include "material/wall/bearingwall.h"
#include "morv/numbers.h"
#include "platform/gfx/dc.h"

namespace {

constexpr int kTopIndex = static_cast<int>(SBearingWall::kTopHandle);
constexpr DWORD kTextEnd = 0x2800000u;
constexpr UINT kBoxFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }

// The rectangle drawn with the selected pen and brush, the text centred in it.
void BoxedText(CDC* dc, CRect rect, const CString& text) {
    dc->Rectangle(&rect);
    dc->DrawText(text, &rect, kBoxFormat);
}

// The points projected into one polyline with the selected pen.
void DrawPolyline(CDC* dc, const SView& view, const GPoints3d& pts) {
    if (pts.GetSize() < 2) return;
    std::vector<POINT> dev;
    for (INT_PTR i = 0; i < pts.GetSize(); ++i) dev.push_back(CPoint(view.GetPoint2d(pts[i])));
    dc->Polyline(dev.data(), static_cast<int>(dev.size()));
}

}  // namespace

// ---- texts ----

CStringW SBearingWall::GetText(DWORD id) const {
    const int i = IDtoIndex(id);
    if (!HasHandrail() || i >= 0x800000 || i >= m_Handrail.GetSize()) return CStringW();
    return FormatFloatW(m_Handrail[i], 2, true, false);
}

CRect SBearingWall::GetTextRect(DWORD id, const SView& view) const {
    const CString text = GetText(id);
    if (!HasHandrail()) return view.GetTextRect(GPoint3d(), text);
    const GBase base = GetBase();
    const double scale = view.GetSize();
    const int n = m_Bottom.GetSize();
    const int i = static_cast<int>(id) - static_cast<int>(kit::kTextHandle);
    if (id >= kit::kTextHandle && id < kTextEnd && n > 0 && i < m_Handrail.GetSize()) {
        GPoint3d at = m_Bottom.IsCircle(i % n) ? m_Bottom.GetPassPoint(i % n, base)
                                              : (m_Bottom.GetPoint(i % n, base) + m_Bottom.GetPoint((i + 1) % n, base)) * 0.5;
        at.z += m_Handrail[i] / 2.0;
        at = at - view.GetBottom() * (15.0 / scale);
        return view.GetTextRect(at, text);
    }
    const GPoint3d first = n > 0 ? m_Bottom.GetPoint(0, base) : GPoint3d();
    return view.GetTextRect(first + view.GetFront() * (40.0 / scale), text);
}

// ---- snap points and commands ----

int SBearingWall::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    const int i = IDtoIndex(id);
    const int n = m_Bottom.GetSize();
    const int v = i / 2;
    if (i >= kTopIndex || v >= n) return static_cast<int>(points.GetSize());
    const GBase base = GetBase();
    if (i % 2 == 1) {
        if (v < GetEdgeCount() && m_Bottom.IsCircle(v)) {
            const GPoint3d c = m_Bottom.GetCenter(v, base);
            points.Add(GPoint2d(c.x, c.y));
            points.Add(Plan(m_Bottom.GetPoint(v, base)));
            points.Add(Plan(m_Bottom.GetPoint((v + 1) % n, base)));
        }
    } else {
        const bool loop = m_Bottom.IsLoop();
        if (v > 0 || loop) points.Add(Plan(m_Bottom.GetPoint((v - 1 + n) % n, base)));
        if (v < n - 1 || loop) points.Add(Plan(m_Bottom.GetPoint((v + 1) % n, base)));
    }
    return static_cast<int>(points.GetSize());
}

SArray<DWORD> SBearingWall::GetMenuIDs(DWORD id) const {
    const int index = IDtoIndex(id);
    return WallMenuIDs(id, IsLineID(id) && index < kTopIndex && index < GetEdgeCount() && m_Bottom.IsCircle(index));
}

bool SBearingWall::IsPointVisible(DWORD id) const {
    if (!HasHandrail() || !IsPointID(id)) return true;
    const int index = IDtoIndex(id);
    if (index < kTopIndex || index >= static_cast<int>(SBearingWall::kSideHandle)) return true;
    const int i = index - kTopIndex;
    if (i % 2 == 0) return false;
    const int v = i / 2;
    return !(v < m_Top.GetLineSize() && m_Top.IsCircle(v));
}

// ---- drawing ----

void SBearingWall::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc) return;
    SWall::Draw(dc, view, mode);
    const int viewType = view.GetViewType();
    const GBase base = GetBase();
    if (IsFocus() && !dc->IsPrinting()) {
        const COLORREF ink = SView::GetTextColor();
        CPen dotted(PS_DOT, 1, ink), thin(PS_SOLID, 1, ink), wide(PS_SOLID, 5, ink);
        CBrush back(SView::PartsColor(0, false));
        CPen* oldPen = dc->SelectObject(&dotted);
        CBrush* oldBrush = dc->SelectObject(&back);
        if (!HasHandrail()) DrawPolyline(dc, view, Tessellate(m_Top, base));
        DrawPolyline(dc, view, Tessellate(m_Bottom, base));
        if (viewType == 0 && HasHandrail()) {
            dc->SelectObject(&thin);
            for (int i = 0; i < m_Handrail.GetSize(); ++i) {
                const DWORD text = kit::kTextHandle + static_cast<DWORD>(i);
                BoxedText(dc, GetTextRect(text, view), GetText(text));
            }
        }
        if (viewType == 1 && IsTopLocked() && !IsLockedThickness() && m_Bottom.GetSize() > 0) {
            const GPoints3d foot = Tessellate(m_Bottom, base);
            const GPoint3d p = IsTopLockedLeft() ? foot[0] : foot[foot.GetSize() - 1];
            const CPoint s = CPoint(view.GetPoint2d(p)) + CPoint(10, 0);
            dc->SelectObject(&thin);
            dc->MoveTo(s.x, s.y);
            dc->LineTo(s.x + 10, s.y);
            dc->SelectObject(&wide);
            dc->LineTo(s.x + 10, s.y);
            dc->SelectObject(&thin);
            const CPoint t = CPoint(view.GetPoint2d(GPoint3d(p.x, p.y, p.z - 100.0))) + CPoint(20, 0);
            dc->LineTo(t.x, t.y);
            dc->SelectObject(&wide);
            dc->LineTo(t.x, t.y);
            dc->SelectObject(&thin);
            dc->LineTo(t.x - 10, t.y);
            const CString mark(u"基準点");
            GPoint3d at = p + view.GetFront() * (40.0 / view.GetSize());
            at.z -= 50.0;
            BoxedText(dc, view.GetTextRect(at, mark), mark);
        }
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
    if (view.IsVisibleSymbol() == 0 || viewType != 0 || mode != 1) return;
    const int entering = m_pMaterials ? m_pMaterials->GetDefaultBaseParts() : 29;
    if (view.IsVisibleSymbol() != 2 && entering != 29 && entering != kCastInPlace) return;
    DrawWallNames(dc, view, GetWallFrame());
}
