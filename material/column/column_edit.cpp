// Editing the column (creation, axis edits, base position and parents, the
// pick-handle operations), mirroring, and its plan drawing.
#include <cmath>

#include "material/column/column.h"
#include "material/element/materials.h"
#include "material/kit/planlabel.h"
#include "material/lists/list.h"
#include "material/view/heighttext.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

namespace {

constexpr double kTol = 0.0001;

bool Near(const GPoint3d& a, const GPoint3d& b) {
    return std::fabs(a.x - b.x) <= kTol && std::fabs(a.y - b.y) <= kTol && std::fabs(a.z - b.z) <= kTol;
}

GPoint3d MirrorPoint(const GPoint3d& c, const GPoint3d& p, const GVector3d& n) {
    const double d = n.GetLength(p, c);
    return c - n * (2.0 * d);
}

}  // namespace

// ---- creation ----

DWORD SColumn::New(const GPoint3d& p) {
    const GBase base = GetBase();
    const SList* list = List();
    m_Frame.SetAngle(GetAngle(), p, base);
    const double bottom = list ? list->m_Floor.GetBottom(m_dwFloorID) : 0.0;
    m_Frame.Add(GPoint3d(p.x, p.y, bottom), base, 0);
    m_Frame.Add(p, base, 1);
    SetLid(false);
    SetBottom(false);
    SetSide(true);
    SetConcrete(true);
    m_dwFixPointID = kReferencePoint + static_cast<DWORD>(m_nBasePosition);
    return MakeMaterialID(0);
}

bool SColumn::NewDirect(const GFrame3d& axis, int basePosition, const SColumnShape& extra) {
    m_Frame.GlobalTo(axis, GetBase());
    m_nBasePosition = basePosition;
    m_ExtraShape = extra;
    m_dwFixPointID = kReferencePoint + static_cast<DWORD>(basePosition);
    SetLid(false);
    SetBottom(false);
    SetSide(true);
    return true;
}

// ---- axis edits ----

bool SColumn::AddPoint(DWORD id, const GPoint3d& p) {
    const int i = IDtoIndex(id);
    if (!IsLineID(id) || i >= m_Frame.GetLineSize()) return false;
    const int k = m_Frame.InsertAt(i, p, GetBase(), true);
    if (k < 0 || k >= m_Frame.GetSize()) return false;
    m_dwFixPointID = MakePointID(2 * k);
    BottomEndChanged();
    SetUpdate(true);
    return true;
}

bool SColumn::RemovePoint(DWORD id, const GPoint3d&) {
    const int i = IDtoIndex(id);
    if (!IsPointID(id) || static_cast<DWORD>(i) >= kReferencePoint || i % 2 != 0) return false;
    if (m_Frame.GetSize() < 3 || i / 2 >= m_Frame.GetSize()) return false;
    m_Frame.RemoveAt(i / 2);
    m_dwFixPointID = 0;
    SetUpdate(true);
    return true;
}

bool SColumn::SetCurve(DWORD id, const GPoint3d& p) {
    const int i = IDtoIndex(id);
    if (!IsLineID(id) || i >= m_Frame.GetLineSize()) return false;
    if (m_Frame.IsCircle(i)) {
        m_Frame.RemoveCircle(i);
        m_dwFixPointID = MakePointID(2 * i);
    } else {
        m_Frame.InsertCircle(i, p, GetBase());
        m_dwFixPointID = MakePointID(2 * i + 1);
    }
    SetUpdate(true);
    return true;
}

bool SColumn::SetRadius(DWORD id, double r) {
    const int i = IDtoIndex(id);
    if (i >= m_Frame.GetLineSize() || !m_Frame.IsCircle(i)) return false;
    m_Frame.SetRadius(i, r, GetBase());
    SetUpdate(true);
    return true;
}

bool SColumn::SetText(DWORD, const CStringW&) {
    SetUpdate(true);
    return true;
}

bool SColumn::SetAngle(const SRadian& angle, const GPoint3d& pivot) {
    const GBase base = GetBase();
    m_Angle = angle - base.angle;
    m_Frame.SetAngle(angle, pivot, base);
    BottomEndChanged();
    SetUpdate(true);
    return true;
}

bool SColumn::SetTopHeight(double z) {
    const int n = m_Frame.GetSize();
    if (n == 0 || !(z > GetBottomHeight() + kTol)) return false;
    const GBase base = GetBase();
    GPoint3d q = m_Frame.GetPoint(n - 1, base);
    q.z = z;
    m_Frame.SetPoint(n - 1, q, base);
    BottomEndChanged();
    SetUpdate(true);
    return true;
}

bool SColumn::SetBottomHeight(double z) {
    if (m_Frame.GetSize() == 0 || !(z < GetTopHeight() - kTol)) return false;
    const GBase base = GetBase();
    GPoint3d q = m_Frame.GetPoint(0, base);
    q.z = z;
    m_Frame.SetPoint(0, q, base);
    BottomEndChanged();
    SetUpdate(true);
    return true;
}

// ---- settings ----

bool SColumn::SetBasePosition(int k) {
    if (k < 0 || k > 8) return false;
    const DWORD target = kReferencePoint + static_cast<DWORD>(k);
    if (m_dwFixPointID == target) return true;
    m_dwFixPointID = kReferencePoint + static_cast<DWORD>(m_nBasePosition);
    MoveMaterial(MakeMaterialID(0), GetPoint(target), false);
    m_nBasePosition = k;
    m_dwFixPointID = target;
    SetUpdate(true);
    return true;
}

bool SColumn::SetBaseParts(int code) {
    if (code != 3 && code != 4) return false;
    m_nBaseParts = static_cast<BYTE>(code);
    SetUpdate(true);
    return true;
}

bool SColumn::SetExtraShape(const SColumnShape& shape) {
    m_ExtraShape = shape;
    SetUpdate(true);
    return true;
}

bool SColumn::SetListID(DWORD id) {
    const SList* list = List();
    if (!list || list->m_Column.IsListEmpty(id)) return false;
    if (id == m_dwListID) return true;
    m_dwListID = id;
    SetUpdate(true);
    return true;
}

bool SColumn::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const SList* list = List();
    const GBase floorBase = list ? list->m_Floor.GetBase(m_dwFloorID) : GBase();
    const GBase from = oldParent ? oldParent->GetThisBase() : floorBase;
    const GBase to = newParent ? newParent->GetThisBase() : floorBase;
    m_Angle = m_Angle + (from.angle - to.angle);
    m_Frame.ChangeBase(from, to);
    SetUpdate(true);
    return true;
}

bool SColumn::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!IsVertexHandle(pointID) || !SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    const int i = IDtoIndex(pointID);
    if (i % 2 == 0)
        m_Frame.SetPointBaseID(i / 2, parentPointID, GetBase());
    else
        m_Frame.SetPassPointBaseID(i / 2, parentPointID, GetBase());
    SetUpdate(true);
    return true;
}

// ---- pick handles ----

DWORD SColumn::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    BottomEndChanged();
    const int i = IDtoIndex(id);
    if (static_cast<DWORD>(i) < kReferencePoint) {
        if (flag) {
            RemovePoint(id, p);
            return kNone;
        }
        m_dwFixPointID = id;
        return id;
    }
    SetBasePosition(i - static_cast<int>(kReferencePoint));
    m_dwFixPointID = id;
    return MakeMaterialID(0);
}

DWORD SColumn::SelectLine(DWORD id, const GPoint3d& p, bool flag) {
    if (!flag) return MakeMaterialID(0);
    AddPoint(id, p);
    return m_dwFixPointID;
}

DWORD SColumn::MovePoint(DWORD id, const GPoint3d& p, bool) {
    const int i = IDtoIndex(id);
    if (static_cast<DWORD>(i) < kReferencePoint && IsVertexHandle(id)) {
        if (i % 2 == 1)
            m_Frame.SetPassPoint(i / 2, p, GetBase());
        else
            m_Frame.SetPoint(i / 2, p, GetBase());
    }
    SetUpdate(true);
    return id;
}

DWORD SColumn::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    m_Frame.MoveBy(p - GetPoint(m_dwFixPointID), GetBase());
    SetUpdate(true);
    return id;
}

void SColumn::MoveMaterial(const GPoint3d& d) {
    m_Frame.MoveBy(d, GetBase());
    SetUpdate(true);
}

// ---- mirroring ----

void SColumn::Mirroring(const SMaterial& source, const GPoint3d& p, const GPoint3d& q, const GVector3d& v) {
    SMaterial::Mirroring(source, p, q, v);
    const GVector3d n(GVector3d(q.x - p.x, q.y - p.y, q.z - p.z), v);
    const GBase base = GetBase();
    auto centre = [this] {
        const GPoint3d a = GetPoint(kReferencePoint + 0);
        const GPoint3d b = GetPoint(kReferencePoint + 3);
        return (a + b) / 2.0;
    };
    // The section's centre goes to its mirror image; the section turns to
    // the mirrored direction and is used mirrored.
    const GPoint3d c = centre();
    const GPoint3d c1 = MirrorPoint(c, p, n);
    SRadian turned;
    turned.SetRadian(2.0 * std::atan2(n.y, n.x) - GetAngle().GetRadian());
    m_Frame.MoveBy(c1 - c, base);
    m_Angle = turned - base.angle;
    BottomEndChanged();
    if (m_Frame.GetSize() > 0) m_Frame.MirrorBy(n, m_Frame.GetPoint(0, base), base);
    m_bMirror = !m_bMirror;
    m_Frame.MoveBy(c1 - centre(), base);
    m_Frame.ChangeAngle(m_Angle);

    // The handle that held the source is held again at its mirror image.
    const GPoint3d target = MirrorPoint(source.GetPoint(source.GetFixPointID()), p, n);
    const DWORD f0 = m_dwFixPointID;
    const GPoint3d g0 = GetPoint(f0);
    const SArray<DWORD> handles = GetIDs(1, kPoint);
    const bool heldByAxis = handles.Find(f0) != static_cast<int>(kNone);
    for (int k = 0; k <= 8; ++k) {
        const DWORD r = kReferencePoint + static_cast<DWORD>(k);
        SelectPoint(r, GetPoint(r), false);
        if (heldByAxis) {
            bool found = false;
            for (int h = 0; h < static_cast<int>(handles.GetSize()) && !found; ++h)
                if (Near(GetPoint(handles[h]), target)) {
                    BottomEndChanged();
                    m_dwFixPointID = handles[h];
                    found = true;
                }
            if (found) break;
        } else if (Near(GetPoint(r), target)) {
            BottomEndChanged();
            SetBasePosition(k);
            m_dwFixPointID = r;
            break;
        }
        SelectPoint(f0, g0, false);
    }
    SetUpdate(true);
}

// ---- plan drawing ----

void SColumn::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc) return;
    const COLORREF colour = kit::ElementColor(dc, GetBaseParts(), mode);
    const int type = view.GetViewType();
    if (m_pExtraObject && (type == 0 || type == 1)) {
        CPen pen(PS_DOT, 1, colour);
        if (type == 0)
            view.Draw(dc->GetSafeHdc(), m_pExtraObject, static_cast<HPEN>(pen.GetSafeHandle()), nullptr);
        else
            view.DrawFrame(dc->GetSafeHdc(), m_pExtraObject, static_cast<HPEN>(pen.GetSafeHandle()),
                           static_cast<HPEN>(pen.GetSafeHandle()), nullptr);
    }
    if (type == 1 && IsFocus() && !dc->IsPrinting()) kit::DrawFocusPolyline(dc, view, GetFrame());

    const int defaultCode = m_pMaterials ? m_pMaterials->GetDefaultBaseParts() : SMaterials::kAnyKind;
    if (!kit::IsPlanLabelVisible(view, mode, defaultCode, 4)) return;
    const GPoint3d at = GetPoint(kReferencePoint + 8);
    std::vector<CString> levels;
    if (view.IsSpecificationVisibled()) {
        const SList* list = List();
        const double top = list ? list->m_Floor.GetTop(m_dwFloorID) : 0.0;
        const double bottom = list ? list->m_Floor.GetBottom(m_dwFloorID) : 0.0;
        levels.push_back(FormatHeight(GetTopHeight() - top));
        levels.push_back(FormatHeight(at.z - bottom));
    }
    kit::DrawPlanLabel(dc, view, at, GetListName(m_dwListID), colour, levels);
}
