// Adding elements and groups through the editing state.
#include <cmath>

#include "material/edit/active.h"
#include "material/grid/coreline.h"
#include "material/grid/group.h"
#include "material/lists/list.h"
#include "material/opening/opening.h"
#include "material/slab/drain.h"
#include "material/slab/normalslab.h"
#include "material/underlay/underlay.h"

bool SActive::IsHosted(const SMaterial& m) {
    return dynamic_cast<const SOpening*>(&m) || dynamic_cast<const SDrain*>(&m);
}

SMaterial* SActive::MakeNew(const SRadian& angle, const GPoint3d& point, DWORD& pick) {
    pick = kNone;
    if (!m_pMaterials) return nullptr;
    const DWORD id = Materials().New(angle);
    SMaterial* m = Model(id);
    if (!m) return nullptr;
    pick = m->New(point);
    // An opening takes a live wall as host, or is not made.
    const SMaterial* host = m->GetParentID() == kNone ? nullptr : Model(m->GetParentID());
    if (pick != kNone && IsHosted(*m) && (!host || host->IsDelete())) pick = kNone;
    if (pick != kNone) return m;
    Materials().RemoveAt(id);
    return nullptr;
}

DWORD SActive::AddNew(const SRadian& angle, const GPoint3d& point) {
    ClearPreMove();
    DWORD pick;
    SMaterial* m = MakeNew(angle, point, pick);
    if (!m) return kNone;
    Enter(m);
    SetFocus(m->GetMaterialID(), pick);
    m_bNewPending = true;
    return m->GetMaterialID();
}

DWORD SActive::AddNew(const SRadian& angle, const GPoint3d& point, double width, double height,
                      const CStringW& name, const UnderlayInfo& info) {
    const DWORD id = AddNew(angle, point);
    if (auto* u = dynamic_cast<SUnderlay*>(Model(id))) {
        u->SetBaseSize(width, height);
        u->SetMapObject(info);
        u->SetName(name);
    }
    return id;
}

DWORD SActive::AddNewOp(const SRadian& angle, const GPoint3d& point) {
    ClearPreMove();
    RemoveAll();
    DWORD pick;
    SMaterial* m = MakeNew(angle, point, pick);
    if (!m) return pick;
    Enter(m);
    SetFocus(m->GetMaterialID(), pick);
    m_Undo.StoreAdded(*this);
    m_Undo.StoreChanged(*this);
    return m->GetMaterialID();
}

SArray<DWORD> SActive::AddNews(const SArray<SRadian>& angles, const GPoints3d& points) {
    ClearPreMove();
    RemoveAll();
    if (m_pMaterials)
        for (INT_PTR i = 0; i < points.GetSize(); ++i) {
            const SRadian angle = i < angles.GetSize() ? angles[i] : SRadian();
            const DWORD id = Materials().New(angle);
            SMaterial* m = Model(id);
            if (!m) continue;
            if (m->New(points[i]) == kNone)
                Materials().RemoveAt(id);
            else
                Enter(m);
        }
    SetFocusFirst();
    m_Undo.StoreAdded(*this);
    return m_ActiveIDs;
}

SArray<DWORD> SActive::AddNewsMt(const SArray<SRadian>& angles, const GPoints3d& points) {
    SArray<DWORD> ids = AddNews(angles, points);
    m_Undo.StoreChanged(*this);
    return ids;
}

SArray<DWORD> SActive::AddNews(const std::vector<std::vector<GPoint3d>>& lists) {
    ClearPreMove();
    RemoveAll();
    if (m_pMaterials)
        for (const std::vector<GPoint3d>& pts : lists) {
            if (pts.size() < 4) continue;
            SRadian angle;
            angle.SetRadian(std::atan2(pts[1].y - pts[0].y, pts[1].x - pts[0].x));
            const DWORD id = Materials().New(angle);
            SMaterial* m = Model(id);
            if (!m) continue;
            if (m->New(pts[0], pts[1], pts[2], pts[3]) == kNone) {
                Materials().RemoveAt(id);
                continue;
            }
            if (auto* line = dynamic_cast<SStraightCoreLine*>(m)) line->SetAngle(angle, pts[0]);
            Enter(m);
        }
    SetFocusFirst();
    m_Undo.StoreAdded(*this);
    return m_ActiveIDs;
}

SArray<DWORD> SActive::AddNews(const SLines3d& lines) {
    ClearPreMove();
    RemoveAll();
    if (m_pMaterials)
        for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
            const DWORD id = Materials().New(SRadian());
            SMaterial* m = Model(id);
            if (!m) continue;
            if (m->New(lines[i].start, lines[i].end) == kNone)
                Materials().RemoveAt(id);
            else
                Enter(m);
        }
    SetFocusFirst();
    m_Undo.StoreAdded(*this);
    return m_ActiveIDs;
}

SArray<DWORD> SActive::AddNews(SMaterial** list, int n) {
    RemoveAll();
    if (m_pMaterials && list)
        for (int i = 0; i < n; ++i) {
            SMaterial* m = list[i];
            if (!m) continue;
            if (Materials().Add(m) != kNone) Enter(m);
        }
    SetFocusFirst();
    m_Undo.StoreAdded(*this);
    return m_ActiveIDs;
}

SArray<DWORD> SActive::AddNewSlab(const std::vector<GFrame2d>& outlines, const SRadian& angle) {
    ClearPreMove();
    RemoveAll();
    if (m_pMaterials)
        for (const GFrame2d& outline : outlines) {
            const DWORD id = Materials().New(SRadian());
            SMaterial* m = Model(id);
            if (!m) continue;
            GPoints2d closed;
            for (int i = 0; i < outline.GetSize(); ++i) closed.Add(outline.GetPoint(i));
            if (outline.GetSize() > 0) closed.Add(outline.GetPoint(0));
            GPoint2d centre;
            SLines2d::GetCenterPoint(closed, centre);
            const SRadian direction = m->GetBase().angle + angle;
            const double r = direction.GetRadian();
            const GPoint2d q(1000.0 * std::cos(r), 1000.0 * std::sin(r));
            const SList* list = m->List();
            const double top = list ? list->m_Floor.GetTop(m->GetFloorID()) : 0.0;
            const GPoint3d first(centre.x, centre.y, top);
            const GPoint3d second(centre.x - q.x, centre.y - q.y, top);
            if (auto* slab = dynamic_cast<SNormalSlab*>(m)) {
                slab->AddNewSub(outline, first, second, false);
                Enter(m);
            } else if (m->AddSubNew(outline, first, second) == kNone) {
                Materials().RemoveAt(id);
            } else {
                Enter(m);
            }
        }
    SetFocusFirst();
    m_Undo.StoreAdded(*this);
    return m_ActiveIDs;
}

DWORD SActive::InsertGroup(SMaterial* group, SMaterial** members, int n) {
    RemoveAll();
    if (!m_pMaterials || !group) return kNone;
    const DWORD id = Materials().Add(group);
    if (id == kNone) return kNone;
    Enter(group);
    if (members)
        for (int i = 0; i < n; ++i) {
            SMaterial* m = members[i];
            if (!m || Materials().Add(m) == kNone) continue;
            m->SetRedraw(true);
            m->SetUpdate(true);
            m->SetParentID(id);
        }
    SetFocus(id);
    m_Undo.StoreAdded(*this);
    return id;
}

SMaterial* SActive::GroupOfTest() const {
    // Only a group takes members (a wall taken as one would carry other
    // walls along when it is deleted or moved).
    if (GetSize() == 1) return dynamic_cast<SGroup*>(m_Active.GetAt(0)) ? m_Active.GetAt(0) : nullptr;
    const SMaterial* f = GetFocusMaterial();
    return dynamic_cast<const SGroup*>(f) ? const_cast<SMaterial*>(f) : nullptr;
}

namespace {
bool IsLocked(const SMaterial* g) {
    const auto* group = dynamic_cast<const SGroup*>(g);
    return group && group->IsLockGroup();
}
}  // namespace

SArray<DWORD> SActive::KeepMembersBefore(const SArray<DWORD>& ids) {
    // The elements that may change group and what hangs from them (a copy
    // taken back without them would let them go). Not the groups: their
    // other members would leave them when the copy is taken back; the
    // members' copies name their groups.
    SArray<DWORD> also;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const SMaterial* m = Model(ids[i]);
        if (!m || IsHosted(*m)) continue;
        also.Add(ids[i]);
        SArray<DWORD> below;
        m->GetChildIDs(below, true);
        also.Append(below);
    }
    m_Undo.StoreSelection(*this, also);
    return also;
}

void SActive::AddGroup(DWORD id) {
    const SMaterial* g = GroupOfTest();
    if (!g || IsLocked(g)) return;
    SArray<DWORD> one;
    one.Add(id);
    const SArray<DWORD> kept = KeepMembersBefore(one);
    if (SMaterial* m = Model(id)) m->SetParentID(m_dwFocusID);
    m_Undo.StoreChanged(*this, kept);
}

void SActive::AppendGroup(const SArray<DWORD>& ids, bool toggle) {
    const SMaterial* g = GroupOfTest();
    if (!g || IsLocked(g)) return;
    const SArray<DWORD> kept = KeepMembersBefore(ids);
    for (INT_PTR i = ids.GetSize() - 1; i >= 0; --i) {
        SMaterial* m = Model(ids[i]);
        if (!m || IsHosted(*m)) continue;
        if (toggle && m->GetParentID() != kNone)
            m->SetParentID(kNone);
        else
            m->SetParentID(m_dwFocusID);
    }
    m_Undo.StoreChanged(*this, kept);
}

void SActive::RemoveGroup(DWORD id) {
    const SMaterial* g = GroupOfTest();
    if (!g || IsLocked(g)) return;
    SArray<DWORD> one;
    one.Add(id);
    const SArray<DWORD> kept = KeepMembersBefore(one);
    if (SMaterial* m = Model(id)) m->SetParentID(kNone);
    m_Undo.StoreChanged(*this, kept);
}

SArray<DWORD> SActive::ReplaceMaterials(SMaterial** news, int n, const SArray<DWORD>& deleteIDs) {
    if (!news || !m_pMaterials) return m_ActiveIDs;
    for (int i = GetSize() - 1; i >= 0; --i) {
        const SMaterial* m = m_Active[i];
        if (!m || m->GetMaterialIndex() != 3) RemoveAt(m_ActiveIDs[i]);
    }
    m_Undo.BeginGroup();
    if (deleteIDs.GetSize() > 0) {
        m_Undo.StoreDeleted(*this);
        for (INT_PTR i = 0; i < deleteIDs.GetSize(); ++i)
            if (SMaterial* m = (*this)[deleteIDs[i]]) m->Delete();
    }
    RemoveAll();
    for (int i = 0; i < n; ++i) {
        SMaterial* m = news[i];
        if (!m) continue;
        if (Materials().Add(m) != kNone) {
            Enter(m);
        } else {
            delete m;
            news[i] = nullptr;
        }
    }
    SetFocusFirst();
    m_Undo.StoreAdded(*this);
    m_Undo.EndGroup();
    m_Undo.StoreSelection(*this);
    return m_ActiveIDs;
}

void SActive::ReplaceMaterials(SMaterial* m) {
    if (!m || !m_pMaterials) return;
    if (!Materials().Replace(m)) return;
    const int i = Find(m->GetMaterialID());
    if (i == static_cast<int>(kNone)) return;
    m->SetFocus(true);
    m->SetRedraw(true);
    m_Active[i] = m;
    IncreaseMaterial(m->GetMaterialIndex());
    SetFocus(m->GetMaterialID());
}

bool SActive::CanFillMaterial() const {
    if (!m_pMaterials) return false;
    const int code = Materials().GetDefaultBaseParts();
    const int type = Materials().GetDefaultType();
    if (code == 9 || code == 23) return true;
    if (code == 11 && type == 0) return GetMaterialCount(1) > 0;
    if (code == 18 && type == 0) return GetMaterialCount(2) > 0;
    return false;
}

std::vector<const SMaterial*> SActive::GetFillTargetMaterials() const {
    std::vector<const SMaterial*> out;
    for (INT_PTR i = 0; i < m_FillTargets.GetSize(); ++i) {
        const SMaterial* m = Model(m_FillTargets[i]);
        if (m && m->CanFillMaterial()) out.push_back(m);
    }
    return out;
}

SMaterial* SActive::CopyMaterial(int i) {
    if (GetSize() == 0 || i < 0 || i >= GetSize() || m_ActiveIDs[i] == kNone) return nullptr;
    const SMaterial* m = Model(m_ActiveIDs[i]);
    if (!m || m->GetBaseParts() == 27) return nullptr;
    return Clone(*m);
}
