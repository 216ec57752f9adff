// Elements traced from the underlay drawing and their links to it.
#include <algorithm>

#include "material/edit/active.h"
#include "material/view/view.h"

void SActive::Link(SMaterial* m, const GPoint3d& point, DWORD underlayID) {
    UnderlayMaterial r;
    r.materialID = m->GetMaterialID();
    r.point = point;
    r.key = underlayID;
    m_UnderlayLinks.push_back(r);
    m_LiveUnderlayLinks.push_back(r);
}

DWORD SActive::AddNewMtArc(const SView& view, DWORD underlayID, bool /*ignored*/, ArcUnderlayMt arc) {
    ClearPreMove();
    RemoveAll();
    if (!m_pMaterials) return kNone;
    const DWORD id = Materials().New(SRadian());
    SMaterial* m = Model(id);
    if (!m) return kNone;
    if (m->New(view, arc.p0, arc.p1, arc.p2) == kNone) {
        Materials().RemoveAt(id);
    } else {
        Enter(m);
        Link(m, arc.p2, underlayID);
    }
    if (GetSize() == 0) return kNone;
    SetFocus(m_ActiveIDs[0]);
    return m_ActiveIDs[0];
}

DWORD SActive::AddUnderlaySlab(std::vector<GPoint3d> points, DWORD underlayID) {
    ClearPreMove();
    RemoveAll();
    if (!m_pMaterials) return kNone;
    const DWORD id = Materials().New(SRadian());
    SMaterial* m = Model(id);
    if (!m) return kNone;
    if (m->New(points) == kNone) {
        Materials().RemoveAt(id);
        return kNone;
    }
    Link(m, m->GetPoint(m->GetFixPointID()), underlayID);
    return id;
}

DWORD SActive::AddUnderlayWalls(std::vector<LineUnderlayMt> lines, const SView& view, DWORD underlayID,
                                bool withPoints) {
    ClearPreMove();
    RemoveAll();
    if (!m_pMaterials) return kNone;
    for (const LineUnderlayMt& line : lines) {
        const DWORD id = Materials().New(SRadian());
        SMaterial* m = Model(id);
        if (!m) return kNone;  // the elements made so far stay active, unrecorded
        if (m->New(line.start, line.end) == kNone) {
            Materials().RemoveAt(id);
            continue;
        }
        Enter(m);
        if (!withPoints || line.points.empty()) {
            Link(m, line.end, underlayID);
            continue;
        }
        for (const GPoint3d& q : line.points) {
            const SArray<DWORD> picks = m->GetIDs(view.GetViewType(), SMaterial::kLine);
            if (picks.GetSize() == 0) break;
            const GPoint3d mid((line.start.x + line.end.x) / 2.0, (line.start.y + line.end.y) / 2.0,
                               (line.start.z + line.end.z) / 2.0);
            const DWORD added = m->AddPointUL(picks[picks.GetSize() - 1], mid);
            m->MoveAddPointUL(added, q, false);
        }
        Link(m, m->GetPoint(m->GetFixPointID()), underlayID);
    }
    SetFocusFirst();
    m_Undo.StoreAdded(*this);
    m_Undo.StoreChanged(*this);
    return GetSize() > 0 ? m_ActiveIDs[0] : kNone;
}

void SActive::EnterLinked(const SArray<DWORD>& ids, bool again) {
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        SMaterial* m = Model(ids[i]);
        if (!m) continue;
        m->SetFocus(true);
        m->SetRedraw(true);
        if (again || Find(ids[i]) == static_cast<int>(kNone)) {
            m_ActiveIDs.Add(ids[i]);
            m_Active.Add(m);
            IncreaseMaterial(m->GetMaterialIndex());
        }
        SetFocus(ids[i]);
    }
}

void SActive::ULNew(const SArray<DWORD>& ids) {
    if (!m_pMaterials || ids.GetSize() == 0) return;
    EnterLinked(ids, true);
    m_Undo.StoreAdded(*this);
}

void SActive::ULEdit(const SArray<DWORD>& ids) {
    if (!m_pMaterials || ids.GetSize() == 0) return;
    EnterLinked(ids, false);
    m_Undo.StoreChanged(*this);
}

bool SActive::ULUpdateMTCopy(const GPoint3d& /*ignored*/, SMaterial* underlay) {
    if (!IsMaterialFocus() || m_PreMove.GetSize() == 0) {
        m_MoveCopies.RemoveAll();
        return false;
    }
    if (m_MoveCopies.GetSize() == 0) return true;
    const DWORD key = underlay ? underlay->GetMaterialID() : kNone;
    for (INT_PTR i = 0; i < m_MoveCopies.GetSize(); ++i) {
        SMaterial* c = m_MoveCopies[i];
        if (!c) continue;
        const DWORD id = c->GetMaterialID();
        if (std::any_of(m_UnderlayLinks.begin(), m_UnderlayLinks.end(),
                        [id](const UnderlayMaterial& r) { return r.materialID == id; }))
            continue;
        bool parentCopied = false;
        for (INT_PTR j = 0; j < m_MoveCopies.GetSize(); ++j)
            if (m_MoveCopies[j] && m_MoveCopies[j]->GetMaterialID() == c->GetParentID()) parentCopied = true;
        if (c->GetParentID() == kNone || parentCopied) Link(c, c->GetPoint(c->GetFixPointID()), key);
    }
    m_MoveCopies.RemoveAll();
    return true;
}

void SActive::DeleteMaterialUL(DWORD newUnderlayID) {
    m_Undo.StoreDeleted(*this);
    for (INT_PTR i = 0; i < m_Active.GetSize(); ++i) {
        SMaterial* m = m_Active[i];
        if (!m) continue;
        const DWORD id = m->GetMaterialID();
        auto match = [id](const UnderlayMaterial& r) { return r.materialID == id; };
        GPoint3d kept;
        auto it = std::find_if(m_UnderlayLinks.begin(), m_UnderlayLinks.end(), match);
        if (it != m_UnderlayLinks.end()) {
            kept = it->point;
            m_UnderlayLinks.erase(it);
        }
        it = std::find_if(m_LiveUnderlayLinks.begin(), m_LiveUnderlayLinks.end(), match);
        if (it != m_LiveUnderlayLinks.end()) {
            kept = it->point;
            m_LiveUnderlayLinks.erase(it);
        }
        UnderlayMaterial r;
        r.materialID = id;
        r.point = kept;
        r.key = newUnderlayID;
        m_RemovedUnderlayLinks.push_back(r);
        m->Delete();
    }
    ClearActive();
}
