// The precast panel's editing: vertices, arcs, the rectangle and slope
// handles, moving, creation from a drawn outline and re-parenting.
#include <cmath>

#include "material/kit/parentbase.h"
#include "material/kit/pickids.h"
#include "material/slab/slabpc.h"
#include "material/slab/outlineedit.h"

namespace {
constexpr double kTol = 0.0001;
GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }
}  // namespace

DWORD SSlabPC::AddSubNew(const GFrame2d& frame, const GPoint3d& p1, const GPoint3d& p2) {
    const GBase base = GetBase();
    m_nEditMode = kVertexMode;
    GFrame2d g = frame;
    g.SetAngle(m_Angle + base.angle, Plan(p1));
    m_Frame.GlobalTo(g, base);
    SetSlopePoints(p1, p2);
    m_dThickness = 50.0;
    m_dwFixPointID = 0;
    SetUpdate(true);
    return 0;
}

SArray<DWORD> SSlabPC::GetMenuIDs(DWORD id) const {
    const DWORD index = static_cast<DWORD>(IDtoIndex(id));
    const int i = static_cast<int>(index);
    SArray<DWORD> ids;
    if (IsPointID(id) && index < kRectHandle && index % 2 == 0) ids.Add(kit::kMenuVertex);
    if (IsLineID(id) && index < kSlopePoint1) {
        ids.Add(kit::kMenuLine);
        ids.Add(kit::kMenuAddPoint);
        if (i < m_Frame.GetLineSize() && m_Frame.IsCircle(i)) {
            ids.Add(kit::kMenuArc);
            ids.Add(kit::kMenuArcRatio);
        }
    }
    ids.Add(kit::kMenuCancel);
    ids.Add(32842);
    ids.Add(32843);
    return ids;
}

double SSlabPC::GetRadius(DWORD id) const {
    const int i = IDtoIndex(id);
    return i < m_Frame.GetLineSize() && m_Frame.IsCircle(i) ? m_Frame.GetRadius(i) : 0.0;
}

double SSlabPC::GetRatio(DWORD id) const {
    const int i = IDtoIndex(id);
    return i < m_Frame.GetLineSize() && m_Frame.IsCircle(i) ? m_Frame.GetRatio(i) : 0.0;
}

void SSlabPC::MoveAll(const GPoint3d& v) {
    const GBase base = GetBase();
    m_Frame.MoveBy(Plan(v), base);
    m_SlopePoint1.MoveBy(v, base);
    m_SlopePoint2.MoveBy(v, base);
}

DWORD SSlabPC::MovePoint(DWORD id, const GPoint3d& p, bool) {
    const GBase base = GetBase();
    if (id < kRectHandle) {
        const int i = IDtoIndex(id) / 2;
        if (i < m_Frame.GetSize()) {
            if (id % 2 == 0)
                m_Frame.SetPoint(i, Plan(p), base);
            else if (m_Frame.IsCircle(i))
                m_Frame.SetPassPoint(i, Plan(p), base);
        }
    } else if (id < kRectHandle + 8) {
        SRectangle r;
        m_Frame.GetRect(r, base);
        r.Setup(static_cast<int>(id - kRectHandle), Plan(p));
        if (r.Width() > kTol && r.Height() > kTol) m_Frame.SetRect(r, base);
    } else if (id == kSlopePoint1) {
        MoveAll(p - GetP1());
    } else if (id == kSlopePoint2) {
        // The second slope point may not fall on the first in plan.
        if (std::hypot(p.x - GetP1().x, p.y - GetP1().y) > kTol) m_SlopePoint2.GlobalTo(p, base);
    }
    SetUpdate(true);
    return id;
}

DWORD SSlabPC::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    MoveAll(p - GetPoint(m_dwFixPointID));
    SetUpdate(true);
    return id;
}

DWORD SSlabPC::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    if (flag && id < kRectHandle && id % 2 == 0) {
        RemovePoint(id, p);
        return kNone;
    }
    m_dwFixPointID = id;
    return id;
}

DWORD SSlabPC::SelectLine(DWORD id, const GPoint3d& p, bool flag) {
    if (flag && IsLineID(id) && static_cast<DWORD>(IDtoIndex(id)) < kSlopePoint1 && AddPoint(id, p))
        return m_dwFixPointID;
    return kElementHandle;
}

static_assert(SSlabPC::kRectHandle == slabgeom::OutlineEdit::kRectHandle &&
              SSlabPC::kSlopePoint1 == slabgeom::OutlineEdit::kSlopePoint1 &&
              SSlabPC::kVertexMode == slabgeom::OutlineEdit::kVertexMode);

bool SSlabPC::AddPoint(DWORD id, const GPoint3d& p) {
    const GBase base = GetBase();
    if (!slabgeom::OutlineEdit(m_Frame, base, m_dwFixPointID, m_nEditMode).AddPoint(id, p)) return false;
    SetUpdate(true);
    return true;
}

bool SSlabPC::RemovePoint(DWORD id, const GPoint3d&) {
    const GBase base = GetBase();
    if (!slabgeom::OutlineEdit(m_Frame, base, m_dwFixPointID, m_nEditMode).RemovePoint(id)) return false;
    SetUpdate(true);
    return true;
}

bool SSlabPC::SetCurve(DWORD id, const GPoint3d& p) {
    const GBase base = GetBase();
    if (!slabgeom::OutlineEdit(m_Frame, base, m_dwFixPointID, m_nEditMode).SetCurve(id, p)) return false;
    SetUpdate(true);
    return true;
}

bool SSlabPC::SetRadius(DWORD id, double r) {
    const int i = IDtoIndex(id);
    if (i >= m_Frame.GetLineSize() || !m_Frame.IsCircle(i)) return false;
    m_Frame.SetRadius(i, r, GetBase());
    SetUpdate(true);
    return true;
}

bool SSlabPC::SetRatio(DWORD id, double k) {
    const int i = IDtoIndex(id);
    if (i >= m_Frame.GetLineSize() || !m_Frame.IsCircle(i)) return false;
    m_Frame.SetRatio(i, k, GetBase());
    SetUpdate(true);
    return true;
}

bool SSlabPC::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const GBase from = kit::ParentBase(*this, oldParent), to = kit::ParentBase(*this, newParent);
    m_Angle += from.angle - to.angle;
    m_Frame.ChangeBase(from, to);
    m_SlopePoint1.ChangeBase(from, to);
    m_SlopePoint2.ChangeBase(from, to);
    return true;
}
