// Hit tests among the active elements, drawing of their handles, the cursor
// point at a handle's depth, and property edits of the active elements.
#include <cmath>

#include "material/edit/active.h"
#include "material/view/view.h"

namespace {
constexpr COLORREF kNearMissRed = 0x020000FFu;
constexpr COLORREF kNearMissYellow = 0x0280FFFFu;
// Hit order of the handle kinds: points, texts, lines, other handles.
constexpr int kHitOrder[] = {SMaterial::kPoint, SMaterial::kText, SMaterial::kLine, SMaterial::kEtc};

bool OnFloor(const SMaterial* m, DWORD floorID) {
    return floorID == SActive::kNone || m->GetFloorID() == SActive::kNone || m->GetFloorID() == floorID;
}
}  // namespace

bool SActive::IsHit(const SView& view, const GPoint2d& device, const SMaterial* element, DWORD pick) const {
    switch (SMaterial::IDtoType(pick)) {
        case SMaterial::kPoint: return view.IsHitPoint(device, element->GetPoint(pick));
        case SMaterial::kLine:
            return view.IsHitLine(device, element->GetLine(pick)) != static_cast<int>(kNone);
        case SMaterial::kText: {
            const CPoint p(static_cast<LONG>(std::lround(device.x)), static_cast<LONG>(std::lround(device.y)));
            return element->GetTextRect(pick, view).PtInRect(p);
        }
        default: return false;
    }
}

DWORD SActive::IsHit(const SView& view, const GPoint2d& device, DWORD floorID, bool focus, DWORD* elementID) {
    std::vector<SMaterial*> taking;
    for (int i = 0; i < GetSize(); ++i) {
        SMaterial* m = m_Active[i];
        if (m && OnFloor(m, floorID)) taking.push_back(m);
    }
    SMaterial* winner = nullptr;
    DWORD pick = kNone;
    for (int kind : kHitOrder) {
        for (SMaterial* m : taking) {
            const SArray<DWORD> ids = m->GetIDs(view.GetViewType(), kind);
            for (INT_PTR k = 0; k < ids.GetSize() && !winner; ++k)
                if (IsHit(view, device, m, ids[k])) {
                    winner = m;
                    pick = ids[k];
                }
            if (winner) break;
        }
        if (winner) break;
    }
    if (!winner) {
        const CPoint p(static_cast<LONG>(std::lround(device.x)), static_cast<LONG>(std::lround(device.y)));
        for (SMaterial* m : taking) {
            const DWORD id = m->IsHit(view, p);
            if (id != kNone) {
                winner = m;
                pick = id;
                break;
            }
        }
    }
    if (elementID) *elementID = winner ? winner->GetMaterialID() : kNone;
    if (focus && winner && winner->GetMaterialID() != m_dwFocusID) SetFocus(winner->GetMaterialID());
    return pick;
}

GPoint3d SActive::GetFitPoint(DWORD pick, const SView& view, const CPoint& cursor) const {
    GPoint3d c = view.GetPoint3d(GPoint2d(cursor.x, cursor.y));
    const SMaterial* f = GetFocusMaterial();
    if (!f) return c;
    const GVector3d& d = view.GetFront();
    const GPoint3d& o = view.GetPointO();
    double depth = 0.0;
    switch (SMaterial::IDtoType(pick)) {
        case SMaterial::kPoint: depth = d * (f->GetPoint(pick) - o); break;
        case SMaterial::kLine: {
            const GFrame3d line = f->GetLine(pick);
            if (line.GetSize() == 0) return c;
            depth = (d * (line.GetPoint(0) - o) + d * (line.Last() - o)) / 2.0;
            break;
        }
        default: return c;
    }
    return c + d * depth;
}

COLORREF SActive::HandleColor(const GPoint3d& p, DWORD floorID) const {
    COLORREF colour = SView::GetTextColor();
    const std::vector<SMaterial*>* floor = m_pMaterials ? m_pMaterials->GetFloorData(floorID) : nullptr;
    if (!floor) return colour;
    for (auto it = floor->rbegin(); it != floor->rend(); ++it) {
        const SObject* body = (*it)->GetObjectW(SMaterial::kBody);
        if (!body) continue;
        for (INT_PTR k = body->m_points.GetSize() - 1; k >= 0; --k) {
            const GPoint3d d = p - body->m_points[k];
            const double c[3] = {d.x, d.y, d.z};
            bool within = true, apart = false, close = true;
            for (double v : c) {
                if (!(v > -1.0 && v < 1.0)) within = false;
                if (v < -0.001 || v > 0.001) apart = true;
                if (!(v > -0.1 && v < 0.1)) close = false;
            }
            if (!within || !apart) continue;
            if (close) return kNearMissRed;
            colour = kNearMissYellow;
        }
    }
    return colour;
}

void SActive::FocusDraw(CDC* dc, const SView& view, DWORD floorID) const {
    if (view.GetViewType() == 2) return;
    for (int i = 0; i < GetSize(); ++i) {
        const SMaterial* m = m_Active.GetAt(i);
        if (!m || m->IsDelete() || !OnFloor(m, floorID)) continue;
        const SArray<DWORD> ids = m->GetIDs(view.GetViewType(), SMaterial::kPoint);
        for (INT_PTR k = 0; k < ids.GetSize(); ++k) {
            const GPoint3d p = m->GetPoint(ids[k]);
            const bool filled = m->GetMaterialID() == m_dwFocusID && ids[k] == m_dwAnchorID;
            view.DrawHitPoint(dc, p, HandleColor(p, floorID), filled, !IsMaterialFocus());
        }
    }
}

void SActive::SelectText(DWORD pick, const SView& view) {
    if (SMaterial* f = GetFocusMaterial()) f->SelectText(pick, view);
}

int SActive::GetEditMode() const {
    int mode = 0;
    for (int i = 0; i < GetSize(); ++i) {
        const SMaterial* m = m_Active.GetAt(i);
        if (m && m->IsEditModeEnabled()) mode |= m->GetEditMode();
    }
    return mode;
}

bool SActive::SetEditMode(int mode) {
    bool any = false;
    for (int i = 0; i < GetSize(); ++i) {
        SMaterial* m = m_Active[i];
        if (m && m->IsEditModeEnabled()) {
            m->SetEditMode(mode);
            any = true;
        }
    }
    if (any)
        if (const SMaterial* f = GetFocusMaterial()) {
            m_dwAnchorID = f->GetFixPointID();
            if (SMaterial::IsPointID(m_dwFocusPickID)) m_dwFocusPickID = m_dwAnchorID;
        }
    return any;
}

// ---- single-element edits ----

namespace {
template <class Edit>
bool EditOne(SActive& a, SMaterial* single, bool resetFocus, const Edit& edit, SUndoData& undo) {
    if (!single || !edit(single)) return false;
    undo.StoreChanged(a);
    if (resetFocus)
        if (const SMaterial* f = a.GetFocusMaterial()) a.SetFocusID(f->GetFixPointID());
    return true;
}
}  // namespace

bool SActive::AddPoint(DWORD pick, const SView& view, const CPoint& cursor) {
    SMaterial* f = SingleMaterial() ? GetFocusMaterial() : nullptr;
    const GPoint3d p = GetFitPoint(pick, view, cursor);
    return EditOne(*this, f, true, [&](SMaterial* m) { return m->AddPoint(pick, p); }, m_Undo);
}

bool SActive::RemovePoint(DWORD pick, const SView& view, const CPoint& cursor) {
    SMaterial* f = SingleMaterial() ? GetFocusMaterial() : nullptr;
    const GPoint3d p = GetFitPoint(pick, view, cursor);
    return EditOne(*this, f, true, [&](SMaterial* m) { return m->RemovePoint(pick, p); }, m_Undo);
}

bool SActive::SetCurve(DWORD pick, const SView& view, const CPoint& cursor) {
    SMaterial* f = SingleMaterial() ? GetFocusMaterial() : nullptr;
    const GPoint3d p = GetFitPoint(pick, view, cursor);
    return EditOne(*this, f, true, [&](SMaterial* m) { return m->SetCurve(pick, p); }, m_Undo);
}

bool SActive::SetRadius(DWORD pick, double r) {
    if (r < 0.0001) return false;
    SMaterial* f = SingleMaterial() ? GetFocusMaterial() : nullptr;
    return EditOne(*this, f, false, [&](SMaterial* m) { return m->SetRadius(pick, r); }, m_Undo);
}

bool SActive::SetRatio(DWORD pick, double r) {
    if (r < 0.0001) return false;
    SMaterial* f = SingleMaterial() ? GetFocusMaterial() : nullptr;
    return EditOne(*this, f, false, [&](SMaterial* m) { return m->SetRatio(pick, r); }, m_Undo);
}

bool SActive::SetSlopeType(int type) {
    return EditOne(*this, SingleMaterial(), true, [&](SMaterial* m) { return m->SetSlopeType(type); }, m_Undo);
}

bool SActive::SetSlopeAngle(const SRadian& angle) {
    return EditOne(*this, SingleMaterial(), true, [&](SMaterial* m) { return m->SetSlopeAngle(angle); }, m_Undo);
}

bool SActive::SetSlopeValue(double value) {
    return EditOne(*this, SingleMaterial(), true, [&](SMaterial* m) { return m->SetSlopeValue(value); }, m_Undo);
}

double SActive::GetRadius(DWORD pick) const {
    const SMaterial* f = SingleMaterial() ? GetFocusMaterial() : nullptr;
    return f ? f->GetRadius(pick) : 0.0;
}

double SActive::GetRatio(DWORD pick) const {
    const SMaterial* f = SingleMaterial() ? GetFocusMaterial() : nullptr;
    return f ? f->GetRatio(pick) : 0.0;
}

int SActive::GetSlopeType() const {
    const SMaterial* m = SingleMaterial();
    return m ? m->GetSlopeType() : 3;
}

SRadian SActive::GetSlopeAngle() const {
    const SMaterial* f = SingleMaterial() ? GetFocusMaterial() : nullptr;
    return f ? f->GetSlopeAngle() : SRadian();
}

double SActive::GetSlopeValue() const {
    const SMaterial* m = SingleMaterial();
    return m ? m->GetSlopeValue() : 0.0;
}

// ---- edits of the whole active set ----

bool SActive::SetTopHeight(double h) {
    bool any = false;
    for (int i = 0; i < GetSize(); ++i)
        if (SMaterial* m = m_Active[i])
            if (m->IsTopHeightEnabled() && m->SetTopHeight(h)) any = true;
    if (any) m_Undo.StoreChanged(*this);
    return any;
}

bool SActive::SetBottomHeight(double h) {
    bool any = false;
    for (int i = 0; i < GetSize(); ++i)
        if (SMaterial* m = m_Active[i])
            if (m->IsBottomHeightEnabled() && m->SetBottomHeight(h)) any = true;
    if (any) m_Undo.StoreChanged(*this);
    return any;
}

SRadian SActive::GetAngle() const {
    if (GetSize() == 0) return SRadian();
    const SMaterial* f = GetFocusMaterial();
    return f ? f->GetAngle() : SRadian();
}

void SActive::SetAngle(const SRadian& angle) {
    const GPoint3d p = GetFocusPoint();
    SetAngle(angle, GPoint2d(p.x, p.y));
}

void SActive::SetAngle(const SRadian& angle, const GPoint2d& pivot) {
    const SRadian current = GetAngle();
    if (angle.GetRadian() == current.GetRadian()) return;
    const SRadian delta = angle - current;
    for (int i = 0; i < GetSize(); ++i) {
        SMaterial* m = m_Active[i];
        if (!m) continue;
        const SMaterial* parent = m->GetParentID() == kNone ? nullptr : Model(m->GetParentID());
        if (m->GetParentID() == kNone || !parent || !parent->IsFocus())
            m->SetAngle(m->GetAngle() + delta, GPoint3d(pivot.x, pivot.y, 0.0));
    }
    m_Undo.StoreChanged(*this);
}

bool SActive::SetListID(DWORD listID) {
    const SMaterial* f = GetFocusMaterial();
    if (!f) return false;
    // The family: the class of the chain that derives directly from SMaterial.
    const CRuntimeClass* family = f->GetRuntimeClass();
    while (family && family->m_pBaseClass && family->m_pBaseClass != RUNTIME_CLASS(SMaterial))
        family = family->m_pBaseClass;
    bool any = false;
    for (int i = 0; i < GetSize(); ++i) {
        SMaterial* m = m_Active[i];
        // An element that is gone (its floor too) takes no row.
        if (!m || m->IsDelete() || !family || !m->IsKindOf(family)) continue;
        const SArray<DWORD> ids = m->GetListIDs();
        if (ids.Find(listID) == static_cast<int>(kNone)) continue;
        // An element may accept the row and keep its own (an unchanged row,
        // a kind whose row is fixed): only a row that changed counts.
        const DWORD was = m->GetListID();
        if (m->SetListID(listID) && m->GetListID() != was) any = true;
    }
    if (any) m_Undo.StoreChanged(*this);
    return any;
}
