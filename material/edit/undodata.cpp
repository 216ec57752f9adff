#include "material/edit/undodata.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_set>

#include "material/edit/active.h"
#include "material/element/materials.h"
#include "morv/taskpool.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"

IMPLEMENT_SERIAL(kivUndoData, CObject, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(SUndoData, CObject, VERSIONABLE_SCHEMA | 10)

unsigned SUndoData::s_nThreads = 0;

namespace {

std::atomic<unsigned long long> s_nCopies{0};

// A copy of the element for the history.
SMaterial* Copy(const SMaterial& m) {
    ++s_nCopies;
    return SActive::Clone(m);
}

constexpr DWORD kNone = 0x7fffffffu;
constexpr DWORD kRuntimeBits = SMaterial::kDeleted | SMaterial::kUpdated | SMaterial::kFocus | SMaterial::kRedraw;

void ClearRuntimeState(SMaterial* m) {
    m->m_dwState = (m->m_dwState & ~kRuntimeBits) | SMaterial::kRedraw;
}

// Runs body(i) for i in [0, n) in one task per chunk of ceil(n / t) items,
// t the write-back thread count; all tasks are joined before returning.
template <class Body>
void RunChunked(int n, const Body& body) {
    if (n <= 0) return;
    const unsigned threads =
        SUndoData::TaskCount(SUndoData::s_nThreads ? SUndoData::s_nThreads : std::thread::hardware_concurrency());
    const std::vector<SMaterials::HitChunk> chunks = SMaterials::HitChunks(n, threads);
    STaskPool::Run(static_cast<int>(chunks.size()), static_cast<int>(chunks.size()), [&](int c) {
        for (int i = chunks[c].begin; i < chunks[c].end; ++i) body(i);
    });
}

// The first link of the element in the list, taken out; false when none.
bool TakeLink(std::vector<UnderlayMaterial>& list, DWORD id, UnderlayMaterial& out) {
    auto it = std::find_if(list.begin(), list.end(), [id](const UnderlayMaterial& r) { return r.materialID == id; });
    if (it == list.end()) return false;
    out = *it;
    list.erase(it);
    return true;
}

// The child leaves its parent as the element itself lets a parent go, so
// that what it keeps relative to the parent's base is taken over to the
// floor's. A parent whose array does not list the child (not built since
// it was read) is given it first, to have it to let go. An opening or a
// drain has no place without its host: it only loses the ID.
void LeaveParent(SMaterial* child, SMaterial* parent) {
    if (parent && parent != child && !SActive::IsHosted(*child)) {
        const SPArray<SMaterial>& siblings = parent->m_Children;
        INT_PTR i = 0;
        while (i < siblings.GetSize() && siblings.GetAt(i) != child) ++i;
        if (i == siblings.GetSize()) parent->m_Children.Add(child);
        child->SetParent(parent, nullptr);
    }
    child->m_dwParentID = kNone;
    child->SetRedraw(true);
}

void DeleteAll(SPArray<SMaterial>& copies) {
    for (INT_PTR i = copies.GetSize() - 1; i >= 0; --i) delete copies[i];
    copies.RemoveAll();
}

// The element's stored record.
std::vector<BYTE> Record(const SMaterial& m) {
    ++s_nCopies;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        const_cast<SMaterial&>(m).Serialize(ar);
        ar.Close();
    }
    return std::vector<BYTE>(file.GetData(), file.GetData() + file.GetLength());
}

UnderlayMaterial MakeLink(DWORD id, const GPoint3d& point, DWORD key) {
    UnderlayMaterial r;
    r.materialID = id;
    r.point = point;
    r.key = key;
    return r;
}

}  // namespace

// ---- the record ----

unsigned long long kivUndoData::CopiesMade() { return s_nCopies.load(); }

kivUndoData::~kivUndoData() {
    DeleteAll(m_Copies);
    DeleteAll(m_RefreshedBefore);
    DeleteAll(m_RefreshedAfter);
}

void kivUndoData::Store(int kind, SActive& active, DWORD newFrom, const SArray<DWORD>* also) {
    m_nKind = kind;
    m_bSettled = kind != kAdded && kind != kChanged;
    m_bAwaitsRefresh = kind == kAdded || kind == kDeleted || kind == kChanged;
    m_ActiveIDs.Copy(active.m_ActiveIDs);
    m_dwFocusID = active.m_dwFocusID;
    m_nFocusPointID = static_cast<int>(active.m_dwFocusPickID);
    DeleteAll(m_Copies);
    DeleteAll(m_RefreshedBefore);
    DeleteAll(m_RefreshedAfter);
    if (!active.m_pMaterials) return;
    // What the step itself makes or deletes: the active elements and what
    // hangs from them.
    std::unordered_set<DWORD> own;
    SArray<DWORD> doomed;
    if (kind == kAdded || kind == kDeleted)
        for (INT_PTR i = 0; i < active.m_Active.GetSize(); ++i)
            if (const SMaterial* m = active.m_Active[i]) {
                if (own.insert(m->GetMaterialID()).second) doomed.Add(m->GetMaterialID());
                SArray<DWORD> below;
                m->GetChildIDs(below, true);
                for (INT_PTR k = 0; k < below.GetSize(); ++k)
                    if (own.insert(below[k]).second) doomed.Add(below[k]);
            }
    // A deletion keeps only what it deletes: redoing it deletes each element
    // it holds (an element another step marked as changed stays).
    SArray<DWORD> ids = kind == kDeleted ? doomed : active.GetUpdateIDs();
    if (also) {
        std::unordered_set<DWORD> listed(ids.begin(), ids.end());
        for (INT_PTR i = 0; i < also->GetSize(); ++i)
            if (listed.insert((*also)[i]).second) ids.Add((*also)[i]);
    }
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (kind == kAdded && ids[i] < newFrom && !own.count(ids[i])) continue;
        if (const SMaterial* m = active.Model(ids[i]))
            if (SMaterial* copy = Copy(*m)) m_Copies.Add(copy);
    }
}

bool kivUndoData::IsSkipped(const SActive& active) const {
    if (!active.m_bRealTimeUnderlay) return false;
    for (INT_PTR i = 0; i < m_Copies.GetSize(); ++i)
        if (m_Copies[i] && m_Copies[i]->GetBaseParts() == 27) return true;
    return false;
}

bool kivUndoData::CancelDeleteList(const SMaterials& ms) {
    bool any = false;
    for (const SPArray<SMaterial>* copies : {&m_Copies, &m_RefreshedBefore, &m_RefreshedAfter})
        if (SMaterialsHolder::CancelDeleteList(*copies, ms)) any = true;
    return any;
}

void kivUndoData::ApplyUndo(SActive& active) { Apply(active, true); }
void kivUndoData::ApplyRedo(SActive& active) { Apply(active, false); }

void kivUndoData::Apply(SActive& a, bool undo) {
    if (!a.m_pMaterials) return;
    SMaterials& ms = *a.m_pMaterials;
    for (INT_PTR i = 0; i < a.m_Active.GetSize(); ++i)
        if (a.m_Active[i]) ClearRuntimeState(a.m_Active[i]);

    const int n = static_cast<int>(m_Copies.GetSize());
    std::vector<SMaterial*> finish;
    bool cleared = false;
    const bool removes = (undo && m_nKind == kAdded) || (!undo && m_nKind == kDeleted);
    const bool recreates = (undo && m_nKind == kDeleted) || (!undo && m_nKind == kAdded);
    if (removes) {
        // What hangs from a removed element without being part of the record
        // (the members a group took after it was made) stays and leaves the
        // group; openings and drains go with their host.
        std::unordered_set<DWORD> recorded;
        for (int i = 0; i < n; ++i) recorded.insert(m_Copies[i]->GetMaterialID());
        for (int i = 0; i < n; ++i) {
            SMaterial* live = ms[m_Copies[i]->GetMaterialID()];
            if (!live) continue;
            for (INT_PTR c = live->m_Children.GetSize() - 1; c >= 0; --c) {
                SMaterial* child = c < live->m_Children.GetSize() ? live->m_Children[c] : nullptr;
                if (!child || recorded.count(child->GetMaterialID()) || SActive::IsHosted(*child)) continue;
                LeaveParent(child, live);
                // A parent that keeps its members (a locked group) still
                // lists it; the children arrays are made again at the end.
                if (c < live->m_Children.GetSize() && live->m_Children[c] == child) live->m_Children.RemoveAt(c);
            }
        }
        for (int i = 0; i < n; ++i) {
            const DWORD id = m_Copies[i]->GetMaterialID();
            if (undo) {
                // The underlay links of the element move to the removal list.
                UnderlayMaterial element, change;
                const bool inElements = TakeLink(a.m_UnderlayLinks, id, element);
                const bool inChanges = a.m_bUnderlayLinking && TakeLink(a.m_LiveUnderlayLinks, id, change);
                if (inElements || inChanges) {
                    const UnderlayMaterial& from = inChanges ? change : element;
                    a.m_RemovedUnderlayLinks.push_back(MakeLink(from.materialID, from.point, from.key));
                }
            }
            if (SMaterial* live = ms[id]) live->Delete();
        }
        a.m_dwFocusID = kNone;
        a.m_ActiveIDs.RemoveAll();
        a.m_Active.RemoveAll();
        a.ResetMaterialCounts();
        cleared = true;
    } else if (recreates) {
        // The copies are made on the tasks; they join the model in the
        // record's order so that the element order does not depend on the
        // tasks' timing.
        std::vector<SMaterial*> made(static_cast<size_t>(n), nullptr);
        RunChunked(n, [&](int i) {
            SMaterial* m = SActive::Clone(*m_Copies[i]);
            if (m) ClearRuntimeState(m);
            made[static_cast<size_t>(i)] = m;
        });
        for (int i = 0; i < n; ++i) {
            SMaterial* m = made[static_cast<size_t>(i)];
            if (!m) continue;
            // The model never holds two elements of one ID: the deleted
            // remains of the element give way, and an element that still
            // exists (a record also copies elements that were only changed)
            // takes the copy back in place.
            if (SMaterial* old = ms[m->GetMaterialID()]) {
                if (!(old->m_dwState & SMaterial::kDeleted)) {
                    *old = *m_Copies[i];
                    ClearRuntimeState(old);
                    delete m;
                    made[static_cast<size_t>(i)] = old;
                    finish.push_back(old);
                    continue;
                }
                int k;
                while (a.m_MoveCopies.FindPointer(k, old)) a.m_MoveCopies.RemoveAt(k);
                ms.RemoveAt(m->GetMaterialID());
            }
            SPArray<SMaterial> one;
            one.Add(m);
            ms.Attach(one);
            finish.push_back(m);
        }
        for (int i = 0; i < n; ++i) {
            SMaterial* m = made[static_cast<size_t>(i)];
            if (!m || m->GetParentID() == kNone) continue;
            SMaterial* parent = ms[m->GetParentID()];
            if (parent && std::find(finish.begin(), finish.end(), parent) == finish.end()) finish.push_back(parent);
        }
    } else if (m_nKind == kSelection || m_nKind == kChanged) {
        std::vector<DWORD> copyIDs;
        copyIDs.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) copyIDs.push_back(m_Copies[i]->GetMaterialID());
        std::vector<DWORD> sorted(copyIDs);
        std::sort(sorted.begin(), sorted.end());
        auto isCopy = [&](DWORD id) { return std::binary_search(sorted.begin(), sorted.end(), id); };
        // Detach: elements that hang from a copied element but are not copied
        // themselves lose that parent (the copies say who their children are).
        // They are found on the tasks and let go one by one, each by its own
        // element, before the parents take their copies back.
        std::vector<char> leaving(static_cast<size_t>(ms.GetSize()), 0);
        RunChunked(ms.GetSize(), [&](int i) {
            const SMaterial* m = ms.GetDataByIndex(i);
            if (!m || isCopy(m->GetMaterialID())) return;
            if (m->GetParentID() != kNone && isCopy(m->GetParentID())) leaving[static_cast<size_t>(i)] = 1;
        });
        for (int i = 0; i < ms.GetSize(); ++i)
            if (leaving[static_cast<size_t>(i)]) {
                SMaterial* m = ms.GetDataByIndex(i);
                LeaveParent(m, ms[m->GetParentID()]);
            }
        Restore(ms, m_Copies, finish, false);
    }

    if (!cleared) {
        a.m_ActiveIDs.RemoveAll();
        a.m_Active.RemoveAll();
        a.ResetMaterialCounts();
        // IDs whose element is gone are left out, so that the two lists
        // stay parallel; so are elements on a floor that was removed since
        // (the next refresh takes them out of the model).
        for (INT_PTR i = 0; i < m_ActiveIDs.GetSize(); ++i) {
            SMaterial* m = ms[m_ActiveIDs[i]];
            if (!m || m->IsDelete()) continue;
            a.m_ActiveIDs.Add(m_ActiveIDs[i]);
            a.m_Active.Add(m);
            a.IncreaseMaterial(m->GetMaterialIndex());
            m->SetFocus(true);
        }
        a.m_dwFocusID = a.m_ActiveIDs.Find(m_dwFocusID) != static_cast<int>(kNone) ? m_dwFocusID : kNone;
        a.SetFocusID(static_cast<DWORD>(m_nFocusPointID));
    }

    Finish(a, finish);
}

void kivUndoData::Restore(SMaterials& ms, const SPArray<SMaterial>& copies, std::vector<SMaterial*>& finish,
                          bool keepFocus) {
    // Each live element takes its copy back. The live elements are looked
    // up before the tasks start, which then write them.
    const int n = static_cast<int>(copies.GetSize());
    std::vector<SMaterial*> restored(static_cast<size_t>(n), nullptr);
    for (int i = 0; i < n; ++i) restored[static_cast<size_t>(i)] = ms[copies.GetAt(i)->GetMaterialID()];
    RunChunked(n, [&](int i) {
        SMaterial* live = restored[static_cast<size_t>(i)];
        if (!live) return;
        std::lock_guard<std::mutex> lock(m_Lock);
        const DWORD focus = keepFocus ? live->m_dwState & SMaterial::kFocus : 0;
        *live = *copies.GetAt(i);
        ClearRuntimeState(live);
        live->m_dwState |= focus;
    });
    for (SMaterial* m : restored)
        if (m && std::find(finish.begin(), finish.end(), m) == finish.end()) finish.push_back(m);
}

void kivUndoData::Finish(SActive& a, const std::vector<SMaterial*>& finish) {
    SMaterials& ms = *a.m_pMaterials;
    for (SMaterial* m : finish) {
        m->PostUpdate();
        m->MakeObject();
        m->SetUpdate(true);
        ms.UpdateObjectList(m);
        if (a.m_bUnderlayLinking) {
            const DWORD id = m->GetMaterialID();
            const GPoint3d point = m->GetPoint(m->GetFixPointID());
            for (UnderlayMaterial& r : a.m_UnderlayLinks)
                if (r.materialID == id) {
                    r.point = point;
                    break;
                }
            UnderlayMaterial removed;
            if (TakeLink(a.m_RemovedUnderlayLinks, id, removed)) {
                a.m_UnderlayLinks.push_back(MakeLink(id, point, a.m_dwUnderlayID));
                a.m_LiveUnderlayLinks.push_back(MakeLink(id, point, a.m_dwUnderlayID));
            }
        }
    }
    if (!finish.empty()) ms.BuildFloorDataMap();
    // A copy written back may name another parent than its element did, and
    // the detach step left parents listing what no longer hangs from them:
    // the children arrays follow the parent IDs again.
    ms.RelinkChildren();
}

void kivUndoData::ApplyRefreshed(SActive& a, bool undo) {
    const SPArray<SMaterial>& copies = undo ? m_RefreshedBefore : m_RefreshedAfter;
    if (!a.m_pMaterials || copies.GetSize() == 0) return;
    std::vector<SMaterial*> finish;
    Restore(*a.m_pMaterials, copies, finish, true);
    Finish(a, finish);
}

void kivUndoData::Settle(const SMaterials& ms, std::unordered_set<DWORD>& taken) {
    for (INT_PTR i = 0; i < m_Copies.GetSize(); ++i) {
        SMaterial*& c = m_Copies[i];
        if (!c || c->Materials() != &ms || !taken.insert(c->GetMaterialID()).second || m_bSettled) continue;
        // Only the element the copy was taken of, still in the model.
        const SMaterial* live = ms[c->GetMaterialID()];
        if (!live || live->IsDelete() || live->GetRuntimeClass() != c->GetRuntimeClass()) continue;
        if (SMaterial* now = Copy(*live)) {
            delete c;
            c = now;
        }
    }
    m_bSettled = true;
}

// ---- the history ----

SUndoData::SUndoData() { AddRecord(); }

SUndoData::~SUndoData() {
    for (INT_PTR i = m_Records.GetSize() - 1; i >= 0; --i) delete m_Records[i];
    delete m_pKeptSelection;
    DropWatch();
    DropHeldWrites();
}

void SUndoData::DropHeldWrites() {
    for (SMaterial* m : m_HeldWrites) delete m;
    m_HeldWrites.clear();
}

void SUndoData::DropWatch() {
    for (SMaterial* m : m_Written) delete m;
    m_Written.clear();
    m_Awaiting.clear();
    m_Held.clear();
    m_Cause.clear();
    m_pStep = nullptr;
    m_pWatched = nullptr;
    m_bQuiet = false;
}

void SUndoData::TakeKeptSelection() {
    if (!m_pKeptSelection) return;
    delete m_Records[m_nIndex];
    m_Records[m_nIndex] = m_pKeptSelection;
    m_pKeptSelection = nullptr;
}

void SUndoData::DropKeptSelection() {
    delete m_pKeptSelection;
    m_pKeptSelection = nullptr;
}

void SUndoData::DeleteFront() {
    delete m_Records[0];
    m_Records.RemoveAt(0);
    --m_nIndex;
    m_bComplete = false;
}

void SUndoData::AddRecord() {
    TakeKeptSelection();
    if (m_nIndex == m_nDepth && m_nIndex > 0) {
        // The oldest record goes, or the oldest group as a whole; the open
        // record is never dropped, even after a group that was not closed.
        if (m_Records[0]->m_nKind == kivUndoData::kGroupBegin)
            while (m_nIndex > 1 && m_Records[0]->m_nKind != kivUndoData::kGroupEnd) DeleteFront();
        if (m_nIndex > 0) DeleteFront();
    }
    for (INT_PTR i = m_Records.GetSize() - 1; i > m_nIndex; --i) {
        delete m_Records[i];
        m_Records.RemoveAt(i);
    }
    if (m_Records.GetSize() > 0) ++m_nSteps;
    m_Records.Add(new kivUndoData);
    m_nIndex = static_cast<int>(m_Records.GetSize()) - 1;
}

void SUndoData::StoreAdded(SActive& active) {
    if (active.GetSize() == 0) return;
    TakeKeptSelection();
    if (Open()->m_nKind == kivUndoData::kGroupEnd) AddRecord();
    Open()->Store(kivUndoData::kAdded, active, m_dwNewFrom);
    AddRecord();
    NewFromNow(active);
}

void SUndoData::StoreDeleted(SActive& active) {
    if (active.GetSize() == 0) return;
    TakeKeptSelection();
    if (Open()->m_nKind == kivUndoData::kSelection) AddRecord();
    if (Open()->m_nKind == kivUndoData::kGroupEnd) AddRecord();
    Open()->Store(kivUndoData::kDeleted, active);
    AddRecord();
    NewFromNow(active);
}

void SUndoData::StoreChanged(SActive& active) { StoreChanged(active, SArray<DWORD>()); }

void SUndoData::StoreChanged(SActive& active, const SArray<DWORD>& also) {
    if (active.GetSize() == 0) return;
    TakeKeptSelection();
    if (Open()->m_nKind == kivUndoData::kSelection) AddRecord();
    if (Open()->m_nKind == kivUndoData::kGroupEnd) AddRecord();
    Open()->Store(kivUndoData::kChanged, active, 0, also.GetSize() > 0 ? &also : nullptr);
    AddRecord();
    NewFromNow(active);
}

void SUndoData::NewFromNow(const SActive& active) {
    if (const SMaterials* ms = active.GetMaterials()) m_dwNewFrom = ms->GetNextMaterialID();
}

void SUndoData::StoreSelection(SActive& active) { StoreSelection(active, SArray<DWORD>()); }

void SUndoData::StoreSelection(SActive& active, const SArray<DWORD>& also) {
    if (active.GetSize() == 0) return;
    const SArray<DWORD>* with = also.GetSize() > 0 ? &also : nullptr;
    if (CanRedo()) {
        // The record at the index is the next to redo: it is kept.
        if (!m_pKeptSelection) m_pKeptSelection = new kivUndoData;
        m_pKeptSelection->Store(kivUndoData::kSelection, active, 0, with);
        return;
    }
    const int kind = Open()->m_nKind;
    if (kind == kivUndoData::kGroupBegin || kind == kivUndoData::kGroupEnd) return;
    Open()->Store(kivUndoData::kSelection, active, 0, with);
}

void SUndoData::BeginGroup() {
    TakeKeptSelection();
    if (Open()->m_nKind == kivUndoData::kSelection) AddRecord();
    Open()->m_nKind = kivUndoData::kGroupBegin;
    AddRecord();
}

void SUndoData::EndGroup() {
    TakeKeptSelection();
    if (Open()->m_nKind == kivUndoData::kSelection) AddRecord();
    Open()->m_nKind = kivUndoData::kGroupEnd;
    AddRecord();
}

bool SUndoData::Undo(SActive& active) {
    DropKeptSelection();
    while (CanUndo()) {
        --m_nIndex;
        kivUndoData* r = m_Records[m_nIndex];
        if (r->IsSkipped(active) || r->m_nKind == kivUndoData::kSelection) continue;
        if (r->m_nKind == kivUndoData::kGroupEnd) {
            while (m_nIndex > 0) {
                --m_nIndex;
                kivUndoData* g = m_Records[m_nIndex];
                if (g->IsSkipped(active)) continue;
                if (g->m_nKind == kivUndoData::kGroupBegin) break;
                g->ApplyUndo(active);
                g->ApplyRefreshed(active, true);
            }
            break;
        }
        // A deletion is taken back first. So is an addition: a step that
        // recorded its new elements without a change record after them
        // would otherwise leave them and take back the step before.
        if (r->m_nKind == kivUndoData::kDeleted || r->m_nKind == kivUndoData::kAdded) r->ApplyUndo(active);
        // The first step of the history has no record before it.
        if (m_nIndex == 0) {
            r->ApplyRefreshed(active, true);
            break;
        }
        kivUndoData* before = m_Records[m_nIndex - 1];
        if (before->IsSkipped(active)) {
            r->ApplyRefreshed(active, true);
            continue;
        }
        // The record before holds the state before the step when it is a
        // selection or a change. An addition right before a change is the
        // same step (a paste, a new element), taken back with it. Another
        // step's addition or deletion is no state to write back: taking it
        // back would undo that step too.
        switch (before->m_nKind) {
            case kivUndoData::kSelection:
            case kivUndoData::kChanged: before->ApplyUndo(active); break;
            case kivUndoData::kAdded:
                if (r->m_nKind == kivUndoData::kChanged) {
                    before->ApplyUndo(active);
                    --m_nIndex;
                }
                break;
            default: break;
        }
        // What the refresh after the step changed beyond its records, as
        // it stood before; the addition taken back with the step last.
        r->ApplyRefreshed(active, true);
        if (m_Records[m_nIndex] == before) before->ApplyRefreshed(active, true);
        break;
    }
    // What is selected now, as it is now, is the record before whatever
    // step comes next, should one come before a selection does.
    LeaveSelection(active);
    return m_nIndex == 0 && m_bComplete;
}

void SUndoData::LeaveSelection(SActive& active) {
    StoreSelection(active);
    if (active.GetSize() == 0) return;
    kivUndoData* r = CanRedo() ? m_pKeptSelection : Open();
    if (r && r->m_nKind == kivUndoData::kSelection) r->m_bSettled = false;
}

void SUndoData::Redo(SActive& active) {
    DropKeptSelection();
    while (CanRedo()) {
        kivUndoData* r = m_Records[m_nIndex];
        // As undo does, redo passes over the selections between the steps.
        if (r->IsSkipped(active) || r->m_nKind == kivUndoData::kSelection) {
            ++m_nIndex;
            continue;
        }
        if (r->m_nKind == kivUndoData::kGroupBegin) {
            ++m_nIndex;
            while (CanRedo() && m_Records[m_nIndex]->m_nKind != kivUndoData::kGroupEnd) {
                kivUndoData* g = m_Records[m_nIndex];
                if (!g->IsSkipped(active)) {
                    g->ApplyRedo(active);
                    g->ApplyRefreshed(active, false);
                }
                ++m_nIndex;
            }
            if (CanRedo() && m_Records[m_nIndex]->m_nKind == kivUndoData::kGroupEnd) ++m_nIndex;
            break;
        }
        ++m_nIndex;
        r->ApplyRedo(active);
        r->ApplyRefreshed(active, false);
        // An addition and the change recorded right after it are undone
        // together; so they are done again together.
        if (r->m_nKind == kivUndoData::kAdded && CanRedo() &&
            m_Records[m_nIndex]->m_nKind == kivUndoData::kChanged && !m_Records[m_nIndex]->IsSkipped(active)) {
            m_Records[m_nIndex]->ApplyRedo(active);
            m_Records[m_nIndex]->ApplyRefreshed(active, false);
            ++m_nIndex;
        }
        break;
    }
    LeaveSelection(active);
}

bool SUndoData::CancelDeleteList(SMaterials& ms) {
    bool any = m_pKeptSelection && m_pKeptSelection->CancelDeleteList(ms);
    for (INT_PTR i = 0; i < m_Records.GetSize(); ++i)
        if (m_Records[i]->CancelDeleteList(ms)) any = true;
    return any;
}

void SUndoData::SetDepth(int depth) {
    if (depth < 1) depth = 1;
    // The open record stays: at most the records before it are dropped.
    while (depth < GetSize() && m_nIndex > 0) DeleteFront();
    m_nDepth = depth;
}

std::vector<kivUndoData*> SUndoData::Done() {
    std::vector<kivUndoData*> done;
    if (m_pKeptSelection) done.push_back(m_pKeptSelection);
    if (!CanRedo()) done.push_back(Open());
    for (int i = m_nIndex - 1; i >= 0; --i) done.push_back(m_Records[i]);
    return done;
}

kivUndoData* SUndoData::NextSelection() {
    if (m_pKeptSelection) return m_pKeptSelection;
    return !CanRedo() && Open()->m_nKind == kivUndoData::kSelection ? Open() : nullptr;
}

void SUndoData::Refreshing(SMaterials& ms) {
    DropWatch();
    std::vector<kivUndoData*> done = Done();
    for (kivUndoData* r : done)
        if (r->m_bAwaitsRefresh) {
            // What a step's records hold they take over themselves.
            if (!m_pStep) m_pStep = r;
            for (INT_PTR i = 0; i < r->m_Copies.GetSize(); ++i) m_Awaiting.insert(r->m_Copies[i]->GetMaterialID());
        }
    if (!m_pStep) {
        m_bQuiet = IsQuiet(ms);
        if (!m_bQuiet) {
            // A drag is held: every element the refresh writes is watched.
            m_pWatched = &ms;
            ms.WatchRefresh();
            return;
        }
        // The drag let go without a step.
        DropHeldWrites();
        auto hold = [this](kivUndoData* r) {
            for (SPArray<SMaterial>* list : r->Lists())
                for (INT_PTR i = 0; i < list->GetSize(); ++i) m_Held.insert((*list)[i]->GetMaterialID());
        };
        for (INT_PTR i = 0; i < m_Records.GetSize(); ++i) hold(m_Records[i]);
        if (m_pKeptSelection) hold(m_pKeptSelection);
        if (m_Held.empty()) return;
    }
    m_pWatched = &ms;
    ms.WatchRefresh();
}

void SUndoData::Changing(SMaterials& ms, const SMaterial& m, const SMaterial& by) {
    if (&ms != m_pWatched || m.IsDelete()) return;
    const DWORD id = m.GetMaterialID();
    if (m_Awaiting.count(id) || (!m_pStep && m_bQuiet && !m_Held.count(id))) return;
    if (m_pStep) {
        // Brought up to date for its floor's or row's mark alone (the step
        // marks what it changes), or written by an element that was.
        bool forMark;
        if (&by == &m) {
            forMark = !(m.m_dwState & SMaterial::kUpdated) && m.IsUpdate();
        } else {
            const auto w = m_Cause.find(by.GetMaterialID());
            forMark = w != m_Cause.end() && w->second == kForMark;
        }
        const auto [it, first] = m_Cause.try_emplace(id, 0);
        it->second |= forMark ? kForMark : kForStep;
        if (!first) return;
    }
    if (SMaterial* was = Copy(m)) m_Written.push_back(was);
}

bool SUndoData::IsQuiet(const SMaterials& ms) {
    const kivUndoData* next = NextSelection();
    if (!next) return true;
    for (INT_PTR i = 0; i < next->m_Copies.GetSize(); ++i) {
        const SMaterial* c = next->m_Copies.GetAt(i);
        if (!c || c->Materials() != &ms) return false;
        const SMaterial* live = ms[c->GetMaterialID()];
        if (!live || live->IsDelete() || live->GetRuntimeClass() != c->GetRuntimeClass()) return false;
        // Only a change since the last refresh marks an element.
        if ((live->m_dwState & SMaterial::kUpdated) && Record(*live) != Record(*c)) return false;
    }
    return true;
}

void SUndoData::TakeOver(const SMaterial& was, const SMaterial& now) {
    const DWORD id = was.GetMaterialID();
    std::vector<BYTE> stood;
    auto take = [&](kivUndoData* r) {
        for (SPArray<SMaterial>* list : r->Lists())
            for (INT_PTR i = 0; i < list->GetSize(); ++i) {
                SMaterial*& c = (*list)[i];
                if (!c || c->GetMaterialID() != id || c->GetRuntimeClass() != was.GetRuntimeClass()) continue;
                if (stood.empty()) stood = Record(was);
                if (Record(*c) != stood) continue;
                if (SMaterial* taken = Copy(now)) {
                    delete c;
                    c = taken;
                }
            }
    };
    for (INT_PTR i = 0; i < m_Records.GetSize(); ++i) take(m_Records[i]);
    if (m_pKeptSelection) take(m_pKeptSelection);
}

void SUndoData::Refreshed(SMaterials& ms) {
    std::vector<kivUndoData*> done = Done();
    if (m_pWatched == &ms && !m_pStep && !m_bQuiet) {
        // While a drag is held: the first state of each element written.
        std::unordered_set<DWORD> kept;
        for (const SMaterial* h : m_HeldWrites) kept.insert(h->GetMaterialID());
        for (SMaterial*& was : m_Written) {
            const SMaterial* live = ms[was->GetMaterialID()];
            if (!live || kept.count(was->GetMaterialID()) || Record(*live) == Record(*was)) continue;
            m_HeldWrites.push_back(was);
            was = nullptr;
        }
    } else if (m_pWatched == &ms) {
        if (m_pStep) {
            // The drag's refreshes wrote before this one: what they found
            // stands for what this one found (what the step holds itself
            // is taken back from the record before it).
            for (SMaterial*& held : m_HeldWrites) {
                if (m_Awaiting.count(held->GetMaterialID())) continue;
                auto same = [&held](const SMaterial* w) { return w && w->GetMaterialID() == held->GetMaterialID(); };
                auto it = std::find_if(m_Written.begin(), m_Written.end(), same);
                if (it != m_Written.end()) {
                    delete *it;
                    *it = held;
                } else {
                    m_Written.push_back(held);
                }
                held = nullptr;
            }
            DropHeldWrites();
        }
        for (SMaterial*& was : m_Written) {
            const SMaterial* live = ms[was->GetMaterialID()];
            if (!live || live->IsDelete() || live->GetRuntimeClass() != was->GetRuntimeClass() ||
                Record(*live) == Record(*was))
                continue;
            const auto cause = m_Cause.find(was->GetMaterialID());
            if (m_pStep && !(cause != m_Cause.end() && cause->second == kForMark)) {
                if (SMaterial* after = Copy(*live)) {
                    m_pStep->m_RefreshedBefore.Add(was);
                    m_pStep->m_RefreshedAfter.Add(after);
                    was = nullptr;
                }
            } else {
                TakeOver(*was, *live);
            }
        }
    }
    DropWatch();
    for (INT_PTR i = 0; i < m_Records.GetSize(); ++i) m_Records[i]->m_bAwaitsRefresh = false;
    if (m_pKeptSelection) m_pKeptSelection->m_bAwaitsRefresh = false;
    size_t last = done.size();
    while (last > 0 && done[last - 1]->m_bSettled) --last;
    // A newer record holds an element as a later step left it: an older
    // one keeps its own copy.
    std::unordered_set<DWORD> taken;
    for (size_t i = 0; i < last; ++i) done[i]->Settle(ms, taken);
}
