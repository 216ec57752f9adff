// The girder element: creation, editing through its handles, re-parenting,
// mirroring and plan drawing.
#include <algorithm>
#include <cmath>

#include "material/element/materials.h"
#include "material/girder/girder.h"
#include "material/kit/axisedit.h"
#include "material/kit/mirroraxis.h"
#include "material/kit/pickids.h"
#include "material/kit/planlabel.h"
#include "material/lists/list.h"
#include "material/view/heighttext.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

namespace {

constexpr double kTol = 0.0001;

}  // namespace

// ---- creation ----

DWORD SGirder::New(const GPoint3d& p) {
    const GBase base = GetBase();
    const SRadian angle = GetAngle();
    const GVector2d d(angle, false);
    m_Frame.SetAngle(angle, p, base);
    m_Frame.Add(p, base);
    m_Frame.Add(GPoint3d(p.x + 6000.0 * d.x, p.y + 6000.0 * d.y, p.z), base);
    const SList* list = List();
    SetLid(false);
    SetBottom(!(list && list->m_Floor.GetType(m_dwFloorID) == 2));
    SetSide(true);
    SetConcrete(true);
    m_dwFixPointID = 2;
    return 2;
}

bool SGirder::NewDirect(const GFrame3d& axis, int basePosition) {
    if (axis.GetSize() < 2 || basePosition < 0 || basePosition > 2) return false;
    m_Frame.GlobalTo(axis, GetBase());
    m_nBasePosition = basePosition;
    const SList* list = List();
    SetLid(false);
    SetBottom(!(list && list->m_Floor.GetType(m_dwFloorID) == 2));
    SetSide(true);
    SetConcrete(true);
    m_dwFixPointID = 2;
    return true;
}

DWORD SGirder::New(const GPoint3d& p1, GPoint3d p2) {
    const GBase base = GetBase();
    m_Frame.SetAngle(GetAngle(), p1, base);
    m_Frame.Add(p1, base);
    m_Frame.Add(p2, base);
    SetLid(true);
    SetBottom(false);
    SetSide(false);
    SetConcrete(true);
    m_dwFixPointID = 2;
    return 2;
}

DWORD SGirder::New(const SView& view, GPoint3d p1, GPoint3d p2, GPoint3d p3) {
    const GBase base = GetBase();
    m_Frame.SetAngle(SRadian(), p1, base);
    m_Frame.Add(p1, base);
    m_Frame.Add(p2, base);
    SetLid(false);
    SetBottom(false);
    SetSide(true);
    SetConcrete(true);
    m_dwFixPointID = 2;
    const SArray<DWORD> lines = GetIDs(view.GetViewType(), kLine);
    if (lines.GetSize() > 0) {
        const int i = IDtoIndex(lines[lines.GetSize() - 1]);
        m_Frame.InsertCircle(i, p3, base);
        m_Frame.SetPassPoint(i, p3, base);
        m_dwFixPointID = MakePointID(2 * i + 1);
    }
    SetUpdate(true);
    return 2;
}

// ---- settings ----

void SGirder::SetLoop(bool on) { kit::AxisSetLoop(*this, m_Frame, on); }

bool SGirder::SetCurveType(int type) {
    m_Frame.SetType(type, GetBase());
    SetUpdate(true);
    return true;
}

bool SGirder::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    return kit::AxisSetParent(*this, m_Frame, oldParent, newParent);
}

bool SGirder::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    SetUpdate(true);
    return true;
}

bool SGirder::SetText(DWORD, const CStringW&) {
    SetUpdate(true);
    return true;
}
bool SGirder::SetSlopeType(int) {
    SetUpdate(true);
    return true;
}
bool SGirder::SetSlopeValue(double) {
    SetUpdate(true);
    return true;
}

bool SGirder::SetAngle(const SRadian& angle, const GPoint3d& centre) {
    return kit::AxisSetAngle(*this, m_Frame, angle, centre);
}

bool SGirder::SetTopHeight(double h) { return kit::AxisSetTopHeight(*this, m_Frame, h); }

// ---- vertices and arcs ----

bool SGirder::AddPoint(DWORD id, const GPoint3d& p) { return kit::AxisAddPoint(*this, m_Frame, id, p); }

DWORD SGirder::AddPointUL(DWORD id, const GPoint3d& p) { return AddPoint(id, p) ? m_dwFixPointID : kNone; }

bool SGirder::RemovePoint(DWORD id, const GPoint3d&) { return kit::AxisRemovePoint(*this, m_Frame, id); }

bool SGirder::SetCurve(DWORD id, const GPoint3d& p) { return kit::AxisSetCurve(*this, m_Frame, id, p); }

bool SGirder::SetRadius(DWORD id, double r) { return kit::AxisSetRadius(*this, m_Frame, id, r); }

bool SGirder::SetRatio(DWORD id, double q) { return kit::AxisSetRatio(*this, m_Frame, id, q); }

// ---- handles ----

DWORD SGirder::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    const int n = m_Frame.GetSize();
    if (i >= kSectionHandle && i < kHaunchHandle && i - kSectionHandle < 6 && n >= 2) {
        return kit::AxisSelectSection(*this, m_Frame, static_cast<int>(i - kSectionHandle), GetPoint(id),
                                      m_nBasePosition);
    }
    if (i < kSectionHandle && i % 2 == 0 && flag) {
        RemovePoint(id, p);
        return kNone;
    }
    m_dwFixPointID = id;
    return id;
}

DWORD SGirder::SelectLine(DWORD id, const GPoint3d& p, bool flag) {
    if (!flag) return kit::kElementHandle;
    AddPoint(id, p);
    return m_dwFixPointID;
}

DWORD SGirder::MovePoint(DWORD id, const GPoint3d& p, bool) {
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    const GBase base = GetBase();
    if (i < kSectionHandle) {
        kit::AxisMovePoint(*this, m_Frame, i, p);
        return id;
    }
    if ((i == kHaunchHandle || i == kHaunchHandle + 1) && m_Frame.GetSize() >= 2) {
        const GPoint3d a = m_Frame.GetPoint(0, base), b = m_Frame.GetPoint(1, base);
        const double lp = std::hypot(b.x - a.x, b.y - a.y);
        if (lp < kTol) return id;
        const double ux = (b.x - a.x) / lp, uy = (b.y - a.y) / lp;
        const double s = i == kHaunchHandle ? (p.x - a.x) * ux + (p.y - a.y) * uy : (b.x - p.x) * ux + (b.y - p.y) * uy;
        SetHounchLength(static_cast<int>(i - kHaunchHandle), s * FirstEdgeLength() / lp);
    }
    return id;
}

DWORD SGirder::MoveAddPointUL(DWORD id, const GPoint3d& p, bool) {
    const int v = IDtoIndex(id) / 2;
    if (v < m_Frame.GetSize()) m_Frame.SetPoint(v, p, GetBase());
    m_dwFixPointID = id;
    SetUpdate(true);
    return id;
}

DWORD SGirder::MoveLine(DWORD id, const GPoint3d&, bool) {
    SetUpdate(true);
    return id;
}

void SGirder::MoveMaterial(const GPoint3d& d) {
    m_Frame.MoveBy(d, GetBase());
    SetUpdate(true);
}

DWORD SGirder::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    m_Frame.MoveBy(p - GetPoint(m_dwFixPointID), GetBase());
    SetUpdate(true);
    return id;
}

void SGirder::Mirroring(const SMaterial& source, const GPoint3d& p, const GPoint3d& q, const GVector3d& v) {
    SMaterial::Mirroring(source, p, q, v);
    kit::MirrorAxisElement(*this, m_Frame, m_nBasePosition, p, q, v);
    SetUpdate(true);
    const double left = m_ExtraRect.left;
    m_ExtraRect.left = -m_ExtraRect.right;
    m_ExtraRect.right = -left;
}

// ---- plan drawing ----

void SGirder::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc) return;
    const COLORREF colour = kit::ElementColor(dc, GetBaseParts(), mode);
    const int type = view.GetViewType();
    if (m_pExtraObject) {
        CPen pen(PS_DOT, 1, colour);
        const HPEN h = static_cast<HPEN>(pen.GetSafeHandle());
        if (type == 0 || type == 4)
            view.Draw(dc->GetSafeHdc(), m_pExtraObject, h, nullptr);
        else if (type == 1)
            view.DrawFrame(dc->GetSafeHdc(), m_pExtraObject, h, h, nullptr);
    }
    const GFrame3d g = GetFrame();
    if (IsFocus() && !dc->IsPrinting()) kit::DrawFocusPolyline(dc, view, g);

    if (type != 0 && type != 4) return;
    const int defaultCode = m_pMaterials ? m_pMaterials->GetDefaultBaseParts() : SMaterials::kAnyKind;
    if (!kit::IsPlanLabelVisible(view, mode, defaultCode, 6)) return;
    const kivGirderData* row = GetData();
    const int n = g.GetSize();
    if (!row || n < 2) return;
    const double w = row->Width(0);
    const SList* list = List();
    const double top = list ? list->m_Floor.GetTop(m_dwFloorID) : 0.0;
    for (int i = EdgeCount() - 1; i >= 0; --i) {
        const GPoint3d a = g.GetPoint(i), b = g.GetPoint((i + 1) % n);
        GPoint3d at = g.IsCircle(i) ? g.GetPassPoint(i) : (a + b) / 2.0;
        double u = 0.0;
        if (m_nBasePosition == 0) u = w / 2.0;
        if (m_nBasePosition == 2) u = -w / 2.0;
        if (u != 0.0) {
            const GVector2d perp = g.GetPerpendicular(i, at);
            at = GPoint3d(at.x + perp.x * u, at.y + perp.y * u, at.z);
        }
        std::vector<CString> levels;
        if (view.IsSpecificationVisibled()) levels.push_back(FormatHeight(a.z - top, b.z - top));
        kit::DrawPlanLabel(dc, view, at, GetListName(m_dwListID), colour, levels);
    }
}
