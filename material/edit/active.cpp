// The active editing state: set-up, the active set, the focus, the counts
// and the undo interplay.
#include "material/edit/active.h"

#include <algorithm>
#include <unordered_set>

SActive::SActive() : m_Counts(kCountClasses, 0) {}

SActive::~SActive() {
    DeleteClones(m_CopyBuffer);
    DeleteClones(m_MirrorBuffer);
    DeleteClones(m_PreMove);
    DeleteClones(m_ChildCopy);
}

SMaterial* SActive::Clone(const SMaterial& m) {
    CObject* made = m.GetRuntimeClass()->CreateObject();
    auto* copy = dynamic_cast<SMaterial*>(made);
    if (!copy) {
        delete made;
        return nullptr;
    }
    *copy = m;
    return copy;
}

void SActive::DeleteClones(SPArray<SMaterial>& clones) {
    for (INT_PTR i = clones.GetSize() - 1; i >= 0; --i) delete clones[i];
    clones.RemoveAll();
}

void SActive::Setup(SMaterials* materials, SDocument* document) {
    DeleteClones(m_PreMove);
    DeleteClones(m_CopyBuffer);
    DeleteClones(m_MirrorBuffer);
    m_pMaterials = materials;
    m_pDocument = document;
    m_Undo.HoldFor(materials);
    m_Buffers.HoldFor(materials);
    m_dwFocusID = m_dwFocusPickID = m_dwAnchorID = kNone;
    m_ActiveIDs.RemoveAll();
    m_Active.RemoveAll();
    ResetMaterialCounts();
    if (materials) {
        materials->BuildFloorDataMap();
        // A model just read knows its elements' parents but not yet their
        // children; deleting or cutting a wall must find its openings.
        materials->RelinkChildren();
        m_Undo.SetNewFrom(materials->GetNextMaterialID());
    }
}

bool SActive::BuffersHolder::CancelDeleteList(SMaterials& ms) {
    bool any = false;
    for (const SPArray<SMaterial>* buffer : {&m_Active.m_CopyBuffer, &m_Active.m_MirrorBuffer, &m_Active.m_ChildCopy})
        if (SMaterialsHolder::CancelDeleteList(*buffer, ms)) any = true;
    return any;
}

// ---- accessors ----

SMaterial* SActive::Materials(int i) { return i >= 0 && i < GetSize() ? m_Active[i] : nullptr; }

int SActive::Find(DWORD id) const {
    const int i = m_ActiveIDs.Find(id);
    return i == static_cast<int>(kNone) ? static_cast<int>(kNone) : i;
}

SMaterial* SActive::operator[](DWORD id) {
    const int i = Find(id);
    return i == static_cast<int>(kNone) ? nullptr : m_Active[i];
}

const SMaterial* SActive::operator[](DWORD id) const {
    const int i = Find(id);
    return i == static_cast<int>(kNone) ? nullptr : m_Active.GetAt(i);
}

SArray<DWORD> SActive::GetIDs(int baseParts) const {
    SArray<DWORD> ids;
    for (int i = 0; i < GetSize(); ++i) {
        const SMaterial* m = m_Active.GetAt(i);
        if (baseParts == SMaterials::kAnyKind || (m && m->GetBaseParts() == baseParts)) ids.Add(m_ActiveIDs[i]);
    }
    return ids;
}

SArray<DWORD> SActive::GetStackIDs() const {
    SArray<DWORD> ids;
    std::unordered_set<DWORD> listed;
    // An element added twice is listed once, so that a copy or a drag takes
    // one copy of it.
    for (int i = 0; i < GetSize(); ++i)
        if (listed.insert(m_ActiveIDs[i]).second) ids.Add(m_ActiveIDs[i]);
    for (int i = 0; i < GetSize(); ++i) {
        const SMaterial* m = m_Active.GetAt(i);
        if (!m) continue;
        SArray<DWORD> children;
        m->GetChildIDs(children, true);
        for (INT_PTR k = 0; k < children.GetSize(); ++k)
            if (listed.insert(children[k]).second) ids.Add(children[k]);
        for (DWORD parent = m->GetParentID(); parent != kNone && listed.insert(parent).second;) {
            ids.Add(parent);
            const SMaterial* p = Model(parent);
            parent = p ? p->GetParentID() : kNone;
        }
    }
    return ids;
}

SArray<DWORD> SActive::GetUpdateIDs() const {
    SArray<DWORD> ids;
    if (!m_pMaterials) return ids;
    std::unordered_set<DWORD> listed;
    for (int i = 0; i < m_pMaterials->GetSize(); ++i) {
        const SMaterial* m = m_pMaterials->GetDataByIndex(i);
        // A deleted element has no state to take back.
        if (!m || (m->m_dwState & SMaterial::kDeleted)) continue;
        if (!m->IsUpdate() && !m->IsFocus()) continue;
        if (listed.insert(m->GetMaterialID()).second) ids.Add(m->GetMaterialID());
        SArray<DWORD> children;
        m->GetChildIDs(children, true);
        for (INT_PTR k = 0; k < children.GetSize(); ++k)
            if (listed.insert(children[k]).second) ids.Add(children[k]);
    }
    return ids;
}

int SActive::GetMaterialCount(int cls) const { return cls >= 0 && cls < kCountClasses ? m_Counts[cls] : 0; }

void SActive::IncreaseMaterial(int cls) {
    if (cls >= 0 && cls < kCountClasses) ++m_Counts[cls];
}

void SActive::DecreaseMaterial(int cls) {
    if (cls >= 0 && cls < kCountClasses && m_Counts[cls] > 0) --m_Counts[cls];
}

void SActive::ResetMaterialCounts() { std::fill(m_Counts.begin(), m_Counts.end(), 0); }

SMaterial* SActive::GetFocusMaterial() { return m_dwFocusID == kNone ? nullptr : Model(m_dwFocusID); }

const SMaterial* SActive::GetFocusMaterial() const { return m_dwFocusID == kNone ? nullptr : Model(m_dwFocusID); }

GPoint3d SActive::GetFocusPoint() const {
    const SMaterial* f = GetFocusMaterial();
    return f ? f->GetPoint(m_dwAnchorID) : GPoint3d();
}

// ---- focus ----

void SActive::SetFocus(DWORD id) {
    if (SMaterial* f = GetFocusMaterial()) f->SetRedraw(true);
    m_dwFocusID = id;
    if (id == kNone) return;
    const SMaterial* m = Model(id);
    SetFocusID(kElementPick, m ? m->GetFixPointID() : kNone);
}

void SActive::SetFocus(DWORD id, DWORD pick) {
    if (SMaterial* f = GetFocusMaterial()) f->SetRedraw(true);
    m_dwFocusID = id;
    SetFocusID(pick);
}

void SActive::SetFocus(DWORD id, DWORD pick, DWORD anchor) {
    if (SMaterial* f = GetFocusMaterial()) f->SetRedraw(true);
    m_dwFocusID = id;
    SetFocusID(pick, anchor);
}

void SActive::SetFocusID(DWORD pick) {
    const SMaterial* f = GetFocusMaterial();
    if (!f) {
        m_dwFocusPickID = m_dwAnchorID = kNone;
        return;
    }
    SetFocusID(pick, f->GetFixPointID());
}

void SActive::SetFocusID(DWORD pick, DWORD anchor) {
    SMaterial* f = GetFocusMaterial();
    if (!f) {
        m_dwFocusPickID = m_dwAnchorID = kNone;
        return;
    }
    f->SetRedraw(true);
    m_dwFocusPickID = GetSize() < 2 ? pick : kElementPick;
    m_dwAnchorID = anchor;
}

// ---- the active set ----

void SActive::Enter(SMaterial* m) {
    m->SetFocus(true);
    m->SetRedraw(true);
    m->SetUpdate(true);
    m_ActiveIDs.Add(m->GetMaterialID());
    m_Active.Add(m);
    IncreaseMaterial(m->GetMaterialIndex());
}

void SActive::ClearActive() {
    SetFocus(kNone);
    m_ActiveIDs.RemoveAll();
    m_Active.RemoveAll();
    ResetMaterialCounts();
}

void SActive::Add(DWORD id) {
    SMaterial* m = Model(id);
    if (!m) return;
    m->SetFocus(true);
    m->SetRedraw(true);
    m_ActiveIDs.Add(id);
    m_Active.Add(m);
    IncreaseMaterial(m->GetMaterialIndex());
    SetFocus(id);
    if (m_bSelectRecording) m_Undo.StoreSelection(*this);
}

void SActive::Add(SMaterial* m) {
    if (!m || !m_pMaterials || !m_pMaterials->Replace(m)) return;
    m->SetFocus(true);
    m_ActiveIDs.Add(m->GetMaterialID());
    m_Active.Add(m);
    SetFocus(m->GetMaterialID());
    m_Undo.StoreSelection(*this);
}

void SActive::Add(const SArray<DWORD>& ids) {
    if (!m_pMaterials) return;
    SPArray<SMaterial> found;
    m_pMaterials->GetMaterials(found, ids);
    for (INT_PTR k = 0; k < found.GetSize(); ++k) {
        SMaterial* m = found[k];
        if (!m) continue;
        const int i = Find(m->GetMaterialID());
        if (i == static_cast<int>(kNone)) {
            m->SetFocus(true);
            m->SetRedraw(true);
            m_ActiveIDs.Add(m->GetMaterialID());
            m_Active.Add(m);
            IncreaseMaterial(m->GetMaterialIndex());
        } else {
            m->SetFocus(false);
            m->SetRedraw(true);
            m_ActiveIDs.RemoveAt(i);
            m_Active.RemoveAt(i);
            DecreaseMaterial(m->GetMaterialIndex());
        }
    }
    if (Find(m_dwFocusID) == static_cast<int>(kNone))
        SetFocusFirst();
    else if (GetSize() >= 2)
        SetFocusID(kElementPick, m_dwAnchorID);  // several active: the whole element has the focus
    if (m_bSelectRecording) m_Undo.StoreSelection(*this);
}

void SActive::RemoveAt(DWORD id) {
    const int i = Find(id);
    if (i == static_cast<int>(kNone)) return;  // only active elements can leave
    SMaterial* m = m_Active[i];
    if (m) {
        m->SetFocus(false);
        m->SetRedraw(true);
        DecreaseMaterial(m->GetMaterialIndex());
    }
    m_ActiveIDs.RemoveAt(i);
    m_Active.RemoveAt(i);
    if (id == m_dwFocusID) {
        m_dwFocusID = kNone;
        SetFocusFirst();
    }
    m_Undo.StoreSelection(*this);
}

void SActive::RemoveAll() {
    for (INT_PTR i = 0; i < m_Active.GetSize(); ++i)
        if (SMaterial* m = m_Active[i]) {
            m->SetFocus(false);
            m->SetRedraw(true);
        }
    SetFocus(kNone);
    m_ActiveIDs.RemoveAll();
    m_Active.RemoveAll();
    ResetMaterialCounts();
    if (m_bSelectRecording) m_Undo.StoreSelection(*this);
}

void SActive::CancelMaterial() { ClearActive(); }

void SActive::Delete() {
    m_Undo.StoreDeleted(*this);
    for (INT_PTR i = 0; i < m_Active.GetSize(); ++i) {
        SMaterial* m = m_Active[i];
        if (!m) continue;
        const DWORD id = m->GetMaterialID();
        auto it = std::find_if(m_LiveUnderlayLinks.begin(), m_LiveUnderlayLinks.end(),
                               [id](const UnderlayMaterial& r) { return r.materialID == id; });
        if (it != m_LiveUnderlayLinks.end()) m_LiveUnderlayLinks.erase(it);
        m->Delete();
    }
    ClearActive();
}

// ---- undo ----

bool SActive::Undo() { return CanUndo() && m_Undo.Undo(*this); }

void SActive::Redo() {
    if (CanRedo()) m_Undo.Redo(*this);
}
