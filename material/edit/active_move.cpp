// Moving the active elements by a drag, the copy-move and releasing.
#include <mutex>
#include <unordered_set>

#include "material/edit/active.h"
#include "material/view/view.h"
#include "morv/taskpool.h"
#include "object/crossing.h"

std::vector<SMaterial*> SActive::FreeMaterials() const {
    std::vector<SMaterial*> free;
    for (int i = 0; i < GetSize(); ++i) {
        SMaterial* m = m_Active.GetAt(i);
        if (m && Find(m->GetParentID()) == static_cast<int>(kNone)) free.push_back(m);
    }
    return free;
}

bool SActive::Select(DWORD pick, const SView& view, const CPoint& cursor, int flags) {
    m_bNewPending = false;
    SetPreMoveData();
    const GPoint3d p = GetFitPoint(pick, view, cursor);
    SMaterial* f = GetFocusMaterial();
    if (f) {
        const bool copy = GetSize() == 1 && (flags & kCopyModifier) != 0;
        SetFocusID(f->Select(pick, p, copy));
    }
    return m_dwFocusPickID != kNone;
}

void SActive::SetPreMoveData() { SetCopyData(m_PreMove); }

void SActive::CopyPreMoveData() {
    MakeCopyData(m_PreMove, kNone);
    ClearPreMove();
}

bool SActive::MoveTo(const GPoint3d& point, int flags) {
    const GPoint3d delta = point - GetFocusPoint();
    const bool copy = (flags & kCopyModifier) != 0;
    const DWORD pick = m_dwFocusPickID;
    for (SMaterial* m : FreeMaterials()) {
        const DWORD got = m->MoveTo(pick, m->GetPoint(m->GetFixPointID()) + delta, copy);
        if (m->GetMaterialID() == m_dwFocusID) SetFocusID(got, m->GetFixPointID());
    }
    return m_dwFocusPickID != kNone;
}

bool SActive::MoveBy(const GPoint3d& delta) {
    for (SMaterial* m : FreeMaterials())
        if (m->MoveTo(kElementPick, m->GetPoint(m->GetFixPointID()) + delta, false) == kNone) return false;
    return true;
}

bool SActive::MoveChildMaterialTo(const SView& view, const CPoint& cursor) {
    const GPoint3d at = view.GetPoint3d(GPoint2d(cursor.x, cursor.y));
    const GPoint3d delta = at - GetFocusPoint();
    const DWORD pick = m_dwFocusPickID;
    for (SMaterial* m : FreeMaterials()) {
        const DWORD got = m->MoveTo(pick, m->GetPoint(m->GetFixPointID()) + delta, false);
        m->MoveChildMaterialPoint();
        if (m->GetMaterialID() == m_dwFocusID) SetFocusID(got, m->GetFixPointID());
    }
    return m_dwFocusPickID != kNone;
}

void SActive::AdjustPointOnLine(const SView& view, GPoint3d& point, const SLine3d& line) {
    const GPoint2d q = view.GetPoint2d(point);
    const GPoint2d a = view.GetPoint2d(line.start);
    const GPoint2d b = view.GetPoint2d(line.end);
    double t = 0.0;
    if (!IsPointOnLine2dHorizontal(a, b, q, t)) return;
    const GPoint3d on = line.start + (line.end - line.start) * t;
    const GPoint3d gap = on - point;
    point = point + view.GetRight() * (view.GetRight() * gap);
    point = point + view.GetBottom() * (view.GetBottom() * gap);
    for (SMaterial* m : FreeMaterials()) m->MoveTo(m_dwFocusPickID, point, false);
}

bool SActive::ReleaseMove(const GPoint3d& /*point*/, int flags) {
    if (m_bNewPending) {
        m_Undo.StoreAdded(*this);
        m_bNewPending = false;
        m_Undo.StoreChanged(*this);
        return true;
    }
    const SMaterial* f = GetFocusMaterial();
    if (!f || !f->IsUpdate() || (flags & kCopyModifier) == 0 || !IsMaterialFocus() || m_PreMove.GetSize() == 0) {
        m_Undo.StoreChanged(*this);
        return true;
    }
    // Copy-move: the dragged elements become new copies and go back to where
    // they were before the drag.
    const int n = static_cast<int>(m_PreMove.GetSize());
    const SArray<DWORD> wasActive(m_ActiveIDs);
    // The dragged elements and what hangs from them are copied; ancestors
    // that were taken only to be put back are restored, not copied (an
    // opening copied on its own stays on its wall instead of bringing a
    // second wall along).
    std::unordered_set<DWORD> copied(m_ActiveIDs.begin(), m_ActiveIDs.end());
    for (INT_PTR i = 0; i < m_Active.GetSize(); ++i)
        if (m_Active[i]) {
            SArray<DWORD> below;
            m_Active[i]->GetChildIDs(below, true);
            copied.insert(below.begin(), below.end());
        }
    const DWORD oldFocus = m_dwFocusID;
    m_Active.RemoveAll();
    ResetMaterialCounts();
    DWORD newFocus = kNone;
    std::vector<SMaterial*> dragged(static_cast<size_t>(n), nullptr);
    std::vector<SMaterial*> results(static_cast<size_t>(n), nullptr);
    // The clones are made and the dragged elements restored on the tasks;
    // they join the model in the order of the copies, so that the new IDs
    // do not depend on the tasks' timing.
    // The dragged elements are looked up before the tasks start.
    for (int i = 0; i < n; ++i)
        dragged[static_cast<size_t>(i)] = m_PreMove[i] ? Model(m_PreMove[i]->GetMaterialID()) : nullptr;
    STaskPool::Run(n, n, [&](int i) {
        const SMaterial* before = m_PreMove[i];
        SMaterial* e = dragged[static_cast<size_t>(i)];
        if (!e) return;
        SMaterial* c = copied.count(e->GetMaterialID()) ? Clone(*e) : nullptr;
        *e = *before;
        e->m_dwState &= ~(SMaterial::kFocus | SMaterial::kUpdated);
        results[static_cast<size_t>(i)] = c;
    });
    for (int i = 0; i < n; ++i) {
        SMaterial* c = results[static_cast<size_t>(i)];
        if (!c) continue;
        c->SetUpdate(true);
        Materials().Add(c);
        const DWORD was = dragged[static_cast<size_t>(i)]->GetMaterialID();
        if (wasActive.Find(was) != static_cast<int>(kNone)) {
            c->SetFocus(true);
            m_Active.Add(c);
            IncreaseMaterial(c->GetMaterialIndex());
            if (was == oldFocus) newFocus = c->GetMaterialID();
        } else {
            c->SetFocus(false);
        }
    }
    m_ActiveIDs.RemoveAll();
    for (INT_PTR i = 0; i < m_Active.GetSize(); ++i) m_ActiveIDs.Add(m_Active[i]->GetMaterialID());
    for (int i = 0; i < n; ++i) {
        SMaterial* c = results[static_cast<size_t>(i)];
        if (!c || c->GetParentID() == kNone) continue;
        int j = 0;
        while (j < n && !(m_PreMove[j] && m_PreMove[j]->GetMaterialID() == c->GetParentID())) ++j;
        SMaterial* parent = j < n ? results[static_cast<size_t>(j)] : nullptr;
        if (parent && parent != c) {
            c->m_dwParentID = parent->GetMaterialID();
            parent->AddChild(c);
        } else if (!AdoptOuterParent(c)) {
            // Its host was not copied and does not stand where it went.
            if (c->GetMaterialID() == newFocus) newFocus = kNone;
            DropCopy(c);
            results[static_cast<size_t>(i)] = nullptr;
        }
    }
    if (newFocus == kNone && GetSize() > 0) newFocus = m_ActiveIDs[0];
    SetFocus(newFocus);
    m_Undo.StoreAdded(*this);
    if (m_bUnderlayLinking) {
        m_MoveCopies.RemoveAll();
        for (SMaterial* c : results)
            if (c) m_MoveCopies.Add(c);
    }
    m_Undo.StoreChanged(*this);
    return true;
}

bool SActive::Cancel() {
    if (m_bNewPending) {
        for (INT_PTR i = m_Active.GetSize() - 1; i >= 0; --i)
            if (m_Active[i]) m_Active[i]->Delete();
        ClearActive();
        m_bNewPending = false;
        return true;
    }
    if (m_PreMove.GetSize() == 0) return false;
    for (INT_PTR i = 0; i < m_PreMove.GetSize(); ++i) {
        SMaterial* copy = m_PreMove[i];
        if (!copy) continue;
        if (SMaterial* m = Model(copy->GetMaterialID())) {
            *m = *copy;
            m->m_dwState &= ~SMaterial::kUpdated;
        }
    }
    ClearPreMove();
    SetFocus(m_dwFocusID);
    return true;
}

void SActive::Release() {
    for (int i = 0; i < GetSize(); ++i)
        if (m_Active[i] && m_Active[i]->IsUpdate()) {
            m_Undo.StoreChanged(*this);
            break;
        }
    ClearPreMove();
}
