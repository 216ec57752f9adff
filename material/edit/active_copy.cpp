// Copy and paste within a building model, the paste of drains onto another
// slab and mirroring, over the clone buffers of the editing state.
#include "material/edit/active.h"

bool SActive::SetCopyData(SPArray<SMaterial>& target) {
    DeleteClones(target);
    const SArray<DWORD> ids = GetStackIDs();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (const SMaterial* m = Model(ids[i]))
            if (SMaterial* c = Clone(*m)) target.Add(c);
    return true;
}

bool SActive::AdoptOuterParent(SMaterial* r) {
    SMaterial* kept = Model(r->GetParentID());
    if (kept && kept != r && !kept->IsDelete() && kept->GetFloorID() == r->GetFloorID()) {
        kept->AddChild(r);
        return true;
    }
    if (IsHosted(*r)) return false;
    r->m_dwParentID = kNone;
    return true;
}

void SActive::DropCopy(SMaterial* r) {
    const int a = Find(r->GetMaterialID());
    if (a != static_cast<int>(kNone)) {
        m_Active.RemoveAt(a);
        m_ActiveIDs.RemoveAt(a);
        DecreaseMaterial(r->GetMaterialIndex());
    }
    Materials().RemoveAt(r->GetMaterialID());
}

bool SActive::MakeCopyData(SPArray<SMaterial>& source, DWORD floorID) {
    if (source.GetSize() == 0 || !m_pMaterials) return false;
    RemoveAll();
    const INT_PTR n = source.GetSize();
    std::vector<SMaterial*> results(static_cast<size_t>(n), nullptr);
    m_ActiveIDs.RemoveAll();
    m_Active.RemoveAll();
    bool refused = false;
    for (INT_PTR i = 0; i < n && !refused; ++i) {
        if (!source[i]) continue;
        SMaterial* r = Clone(*source[i]);
        if (!r) continue;
        r->SetUpdate(true);
        Materials().Add(r);
        results[static_cast<size_t>(i)] = r;
        // A floor the copy refuses, or one that is gone (the paste would
        // stand nowhere), refuses the whole paste.
        if ((floorID != kNone && !r->SetFloorID(floorID)) || r->IsDelete()) {
            refused = true;
            break;
        }
        if (r->IsFocus()) {
            m_Active.Add(r);
            m_ActiveIDs.Add(r->GetMaterialID());
            IncreaseMaterial(r->GetMaterialIndex());
        }
    }
    if (refused) {
        for (SMaterial* r : results)
            if (r) Materials().RemoveAt(r->GetMaterialID());
        ClearActive();
        return false;
    }
    auto drop = [&](INT_PTR i) {
        DropCopy(results[static_cast<size_t>(i)]);
        results[static_cast<size_t>(i)] = nullptr;
    };
    for (INT_PTR i = 0; i < n; ++i) {
        SMaterial* r = results[static_cast<size_t>(i)];
        if (!r || r->GetParentID() == kNone) continue;
        INT_PTR j = 0;
        while (j < n && !(j != i && source[j] && source[j]->GetMaterialID() == r->GetParentID())) ++j;
        if (j == n) {
            if (!AdoptOuterParent(r)) drop(i);
            continue;
        }
        if (SMaterial* parent = results[static_cast<size_t>(j)]) {
            r->m_dwParentID = parent->GetMaterialID();
            parent->AddChild(r);
        } else {
            // Its copied parent was not pasted: it goes instead of pointing
            // to nothing.
            drop(i);
        }
    }
    // Copies that carried no focus (a mirror of elements that were not
    // selected themselves): what stands on its own in the paste is selected,
    // so that the paste is recorded and can be undone.
    if (GetSize() == 0)
        for (INT_PTR i = 0; i < n; ++i) {
            SMaterial* r = results[static_cast<size_t>(i)];
            if (!r) continue;
            INT_PTR j = 0;
            while (j < n && !(results[static_cast<size_t>(j)] && j != i &&
                              results[static_cast<size_t>(j)]->GetMaterialID() == r->GetParentID()))
                ++j;
            if (j < n) continue;
            r->SetFocus(true);
            m_Active.Add(r);
            m_ActiveIDs.Add(r->GetMaterialID());
            IncreaseMaterial(r->GetMaterialIndex());
        }
    SetFocusFirst();
    return GetSize() > 0;
}

bool SActive::Paste(DWORD floorID) {
    if (!MakeCopyData(m_CopyBuffer, floorID)) return false;
    m_Undo.StoreAdded(*this);
    m_Undo.StoreChanged(*this);
    return true;
}

bool SActive::CanPasteChildMaterial(const SView& view, const CPoint& cursor, DWORD floorID) {
    if (m_ChildCopy.GetSize() == 0 || !m_ChildCopy[0]) return false;
    return m_ChildCopy[0]->CanPasteChildMaterial(view, cursor, floorID);
}

bool SActive::MakeCopyChildMaterialData(SPArray<SMaterial>& source, const SView& view, const CPoint& cursor,
                                        DWORD floorID) {
    if (source.GetSize() == 0 || !source[0] || source[0]->GetPasteTargetID() == kNone || !m_pMaterials)
        return false;
    const DWORD hostID = source[0]->GetPasteTargetID();
    RemoveAll();
    const INT_PTR n = source.GetSize();
    std::vector<SMaterial*> clones(static_cast<size_t>(n), nullptr);
    std::vector<SMaterial*> added;
    for (INT_PTR i = 0; i < n; ++i) {
        if (!source[i]) continue;
        SMaterial* r = Clone(*source[i]);
        if (!r) continue;
        r->SetUpdate(true);
        clones[static_cast<size_t>(i)] = r;
        if (source[i]->GetParentID() == kNone) continue;  // the slabs the drains came with
        Materials().Add(r);
        added.push_back(r);
        if (floorID != kNone && !r->SetFloorID(floorID)) {
            for (SMaterial* a : added) Materials().RemoveAt(a->GetMaterialID());
            for (INT_PTR k = 0; k < n; ++k)
                if (source[k] && source[k]->GetParentID() == kNone) delete clones[static_cast<size_t>(k)];
            ClearActive();
            return false;
        }
        if (r->IsFocus()) {
            m_Active.Add(r);
            m_ActiveIDs.Add(r->GetMaterialID());
            IncreaseMaterial(r->GetMaterialIndex());
        }
    }
    SMaterial* host = Model(hostID);
    for (INT_PTR i = 0; i < n; ++i) {
        if (!source[i] || source[i]->GetParentID() != kNone) continue;
        SMaterial* q = clones[static_cast<size_t>(i)];
        for (SMaterial* r : added) {
            if (r->GetParentID() != source[i]->GetMaterialID() || !host) continue;
            r->m_dwParentID = host->GetMaterialID();
            host->AddChild(r);
            if (q) r->ChangeBaseForChildMaterial(q);
        }
        delete q;
    }
    SetFocusFirst();
    MoveChildMaterialTo(view, cursor);
    return true;
}

bool SActive::PasteChildMaterial(const SView& view, const CPoint& cursor, DWORD floorID) {
    if (!MakeCopyChildMaterialData(m_ChildCopy, view, cursor, floorID)) return false;
    m_Undo.StoreAdded(*this);
    m_Undo.StoreChanged(*this);
    return true;
}

// ---- mirroring ----

bool SActive::PreMirror(DWORD /*ignored*/, const GPoint3d& a, const GPoint3d& b, const GVector3d& normal) {
    return SetMirrorData(m_MirrorBuffer, a, b, normal, m_CopyBuffer);
}

void SActive::LeaveGroup(SMaterial* c, const SMaterial& group, SPArray<SMaterial>& clones) {
    // A clone of the group stands in for it: the member's clone leaves it as
    // the member itself would, its geometry carried from the group's base to
    // the floor's, the heights of the clones hosted by it with it.
    SMaterial* stand = Clone(group);
    if (!stand) {
        c->m_dwParentID = kNone;
        return;
    }
    stand->m_Children.Add(c);
    for (INT_PTR k = 0; k < clones.GetSize(); ++k)
        if (clones[k] && clones[k] != c && clones[k]->GetParentID() == c->GetMaterialID())
            c->m_Children.Add(clones[k]);
    c->SetParent(stand, nullptr);
    c->m_dwParentID = kNone;
    c->m_Children.RemoveAll();
    delete stand;
}

bool SActive::SetMirrorData(SPArray<SMaterial>& target, const GPoint3d& a, const GPoint3d& b,
                            const GVector3d& normal, SPArray<SMaterial> source) {
    DeleteClones(target);
    std::vector<const SMaterial*> from;
    for (INT_PTR i = 0; i < source.GetSize(); ++i) {
        const SMaterial* e = source[i];
        if (!e) continue;
        const int code = e->GetBaseParts();
        if (code == 27) continue;
        if (!e->IsMakeObject(SMaterial::kBody) && code != 22 && code != 1) continue;
        SMaterial* c = Clone(*e);
        if (!c) continue;
        target.Add(c);
        from.push_back(e);
    }
    // The image of a group is the image of its members: each stands alone,
    // where the member stands.
    for (INT_PTR i = 0; i < target.GetSize(); ++i) {
        const SMaterial* parent = target[i]->GetParentID() == kNone ? nullptr : Model(target[i]->GetParentID());
        if (parent && parent->GetBaseParts() == 21) LeaveGroup(target[i], *parent, target);
    }
    for (INT_PTR i = 0; i < target.GetSize(); ++i) target[i]->Mirroring(*from[static_cast<size_t>(i)], a, b, normal);
    // An opening or a drain comes only with its host: on the source's host
    // it would stand where the source stands.
    for (INT_PTR i = target.GetSize() - 1; i >= 0; --i) {
        if (!IsHosted(*target[i])) continue;
        INT_PTR j = 0;
        while (j < target.GetSize() && !(j != i && target[j]->GetMaterialID() == target[i]->GetParentID())) ++j;
        if (j < target.GetSize()) continue;
        delete target[i];
        target.RemoveAt(i);
    }
    return true;
}

std::vector<SMaterial*> SActive::PreMirror(const GPoint3d&, const GPoint3d&, const GVector3d&) {
    std::vector<SMaterial*> out;
    for (INT_PTR i = 0; i < m_MirrorBuffer.GetSize(); ++i) {
        SMaterial* m = m_MirrorBuffer[i];
        if (m && (m->IsMakeObject(SMaterial::kBody) || m->GetBaseParts() == 22)) out.push_back(m);
    }
    return out;
}

bool SActive::CanMirror() const {
    if (GetSize() == 0 || !m_Active.GetAt(0)) return false;
    const SMaterial* m = m_Active.GetAt(0);
    const int code = m->GetBaseParts();
    return m->IsMakeObject(SMaterial::kBody) || code == 22 || code == 1;
}

bool SActive::PasteMirror(DWORD floorID) {
    for (INT_PTR i = 1; i < m_MirrorBuffer.GetSize(); ++i)
        if (m_MirrorBuffer[i] && m_MirrorBuffer[i]->GetMaterialID() == m_dwFocusID) {
            std::swap(m_MirrorBuffer[0], m_MirrorBuffer[i]);
            break;
        }
    if (!MakeCopyData(m_MirrorBuffer, floorID)) return false;
    m_Undo.StoreAdded(*this);
    m_Undo.StoreChanged(*this);
    return true;
}

namespace {
bool ParentInBuffer(const SPArray<SMaterial>& buffer, const SMaterial* m) {
    for (INT_PTR j = 0; j < buffer.GetSize(); ++j)
        if (buffer.GetAt(j) && buffer.GetAt(j) != m && buffer.GetAt(j)->GetMaterialID() == m->GetParentID())
            return true;
    return false;
}
}  // namespace

bool SActive::MoveMirror(const GPoint3d& delta) {
    if (m_MirrorBuffer.GetSize() == 0) return false;
    const GPoint3d d = delta;
    for (INT_PTR i = 0; i < m_MirrorBuffer.GetSize(); ++i) {
        SMaterial* m = m_MirrorBuffer[i];
        if (!m || ParentInBuffer(m_MirrorBuffer, m)) continue;
        if (m->MoveTo(kElementPick, m->GetPoint(m->GetFixPointID()) + d, false) == kNone) return false;
    }
    return true;
}

bool SActive::MirrorGetFocusPoint(GPoint3d& point) const {
    if (m_MirrorBuffer.GetSize() == 0) return false;
    const SMaterial* k = m_MirrorBuffer.GetAt(0);
    for (INT_PTR i = 1; i < m_MirrorBuffer.GetSize(); ++i)
        if (m_MirrorBuffer.GetAt(i) && m_MirrorBuffer.GetAt(i)->GetMaterialID() == m_dwFocusID) {
            k = m_MirrorBuffer.GetAt(i);
            break;
        }
    if (!k) return false;
    point = k->GetPoint(k->GetFixPointID());
    return true;
}

namespace {
const SMaterial* MirrorKey(const SPArray<SMaterial>& buffer, DWORD focusID) {
    for (INT_PTR i = 0; i < buffer.GetSize(); ++i)
        if (buffer.GetAt(i) && buffer.GetAt(i)->GetMaterialID() == focusID) return buffer.GetAt(i);
    return buffer.GetAt(0);
}
}  // namespace

SRadian SActive::GetAngleMirror() const {
    if (m_MirrorBuffer.GetSize() == 0) return SRadian();
    const SMaterial* k = MirrorKey(m_MirrorBuffer, m_dwFocusID);
    return k ? k->GetAngle() : SRadian();
}

void SActive::SetAngleMirror(const SRadian& angle) {
    if (m_MirrorBuffer.GetSize() == 0) return;
    const SMaterial* k = MirrorKey(m_MirrorBuffer, m_dwFocusID);
    if (!k) return;
    const SRadian g = k->GetAngle();
    const GPoint3d fix = k->GetPoint(k->GetFixPointID());
    const GPoint3d c(fix.x, fix.y, 0.0);
    if (angle.GetRadian() == g.GetRadian()) return;
    const SRadian delta = angle - g;
    for (INT_PTR i = 0; i < m_MirrorBuffer.GetSize(); ++i) {
        SMaterial* m = m_MirrorBuffer[i];
        if (!m) continue;
        const SMaterial* parent = m->GetParentID() == kNone ? nullptr : Model(m->GetParentID());
        if (m->GetParentID() == kNone || !parent || !parent->IsFocus()) m->SetAngle(m->GetAngle() + delta, c);
    }
}

void SActive::ClearMirror() {
    DeleteClones(m_MirrorBuffer);
    DeleteClones(m_CopyBuffer);
}
