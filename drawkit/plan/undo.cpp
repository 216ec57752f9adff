#include "drawkit/plan/undo.h"

#include <algorithm>
#include <memory>

#include "drawkit/plan/document.h"
#include "drawkit/plan/group.h"
#include "drawkit/plan/linetype.h"
#include "drawkit/plan/style.h"

namespace {
SPlanObject* NewLike(const SPlanObject* object) {
    return static_cast<SPlanObject*>(object->GetRuntimeClass()->CreateObject());
}
}  // namespace

// ---- record -------------------------------------------------------------------

kivPlanUndoData::kivPlanUndoData(int kind, const SPArray<SPlanObject>& objects) : m_nKind(kind) {
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        const SPlanObject* o = objects[i];
        SPlanObject* copy = NewLike(o);
        copy->Copy(o);
        Add(copy);
        const SPlanObjects* parent = o->GetParent();
        DWORD next = kPlanNoID;
        if (parent != nullptr) {
            int index = 0;
            for (index = 0; index < parent->GetSize(); ++index)
                if ((*parent)[index] == o) break;
            if (index + 1 < parent->GetSize()) next = (*parent)[index + 1]->GetObjectID();
        }
        m_ParentIDs.Add(parent ? parent->GetObjectID() : kPlanNoID);
        m_NextIDs.Add(next);
    }
    // A following sibling recorded in the same step is not there when the
    // record is applied in order: go back before the first one that is not.
    const int n = static_cast<int>(GetSize());
    for (int i = 0; i < n; ++i) {
        int from = i + 1;
        while (m_NextIDs[i] != kPlanNoID) {
            int k = from;
            while (k < n && GetAt(k)->GetObjectID() != m_NextIDs[i]) ++k;
            if (k >= n) break;
            m_NextIDs[i] = m_NextIDs[k];
            from = k + 1;
        }
    }
}

kivPlanUndoData::~kivPlanUndoData() {
    for (INT_PTR i = GetSize() - 1; i >= 0; --i) delete GetAt(i);
}

SPlanObjects* kivPlanUndoData::GetParent(SDrawkit* document, int i) {
    if (m_ParentIDs[i] != kPlanNoID) return dynamic_cast<SPlanObjects*>((*document)[m_ParentIDs[i]]);
    const SPlanObject* copy = GetAt(i);
    if (copy->IsKindOf(RUNTIME_CLASS(SPlanGroup))) return document->GetGroupList();
    if (copy->IsKindOf(RUNTIME_CLASS(SPlanLineType))) return const_cast<SPlanObjects*>(&document->GetLineTypes());
    if (copy->IsKindOf(RUNTIME_CLASS(SPlanStyle))) return const_cast<SPlanObjects*>(&document->GetStyles());
    return document;
}

void kivPlanUndoData::AddObject(SPlanObjects* parent, SPlanObject* object, DWORD nextID) {
    parent->Add(object);
    int index = 0;
    if (nextID != kPlanNoID && parent->Find(index, nextID)) parent->MoveTo(object->GetObjectID(), nextID);
}

SArray<DWORD> kivPlanUndoData::Apply(SDrawkit* document, Action action) {
    SArray<DWORD> result;
    const int n = static_cast<int>(GetSize());
    for (int i = 0; i < n; ++i) {
        const SPlanObject* copy = GetAt(i);
        const DWORD id = copy->GetObjectID();
        switch (action) {
        case Recreate: {
            SPlanObjects* parent = GetParent(document, i);
            if (parent == nullptr) break;  // its container is gone
            std::unique_ptr<SPlanObject> object(NewLike(copy));
            // Parent first: the copy's geometry is relative to that parent.
            object->SetParent(parent);
            object->Copy(copy);
            result.Add(id);
            AddObject(parent, object.release(), m_NextIDs[i]);
            break;
        }
        case Remove: {
            SPlanObjects* parent = GetParent(document, i);
            if (parent == nullptr || !parent->RemoveAt(id)) document->RemoveAt(id);
            break;
        }
        case Restore: {
            if (copy->IsKindOf(RUNTIME_CLASS(SDrawkit))) {
                document->operator=(*copy);
                break;
            }
            SPlanObjects* parent = GetParent(document, i);
            if (parent == nullptr) break;
            SPlanObject* live = nullptr;
            if (document->GetObjectW(live, id, true) || (live = (*document)[id]) != nullptr) {
                // Moves it out of its current list and under the parent.
                parent->Add(live);
            } else {
                live = NewLike(copy);
                live->SetParent(parent);
                parent->Add(live);
            }
            live->Copy(copy);
            int index = 0;
            if (m_NextIDs[i] != kPlanNoID && parent->Find(index, m_NextIDs[i])) parent->MoveTo(id, m_NextIDs[i]);
            live->Update();
            result.Add(id);
            break;
        }
        case GroupAgain: {
            const auto* members = dynamic_cast<const SPlanObjects*>(copy);
            if (members != nullptr)
                for (int k = 0; k < members->GetSize(); ++k) document->RemoveAt((*members)[k]->GetObjectID());
            SPlanObjects* parent = GetParent(document, i);
            if (parent == nullptr) break;
            std::unique_ptr<SPlanObject> group(NewLike(copy));
            group->SetParent(parent);
            group->Copy(copy);
            result.Add(id);
            AddObject(parent, group.release(), m_NextIDs[i]);
            break;
        }
        case Ungroup: {
            auto* group = dynamic_cast<SPlanGroup*>((*document)[id]);
            if (group == nullptr) break;
            result = group->GetChildIDs(false);
            group->Ungroup();
            if (!document->RemoveAt(id)) document->RemoveGroup(id);
            break;
        }
        case Nothing:
            break;
        }
    }
    return result;
}

SArray<DWORD> kivPlanUndoData::Undo(SDrawkit* document) {
    static const Action actions[] = {Remove, Recreate, Restore, Restore, Ungroup, GroupAgain, Recreate, Remove};
    return Apply(document, m_nKind >= 0 && m_nKind <= 7 ? actions[m_nKind] : Nothing);
}

SArray<DWORD> kivPlanUndoData::Redo(SDrawkit* document) {
    static const Action actions[] = {Recreate, Remove, Restore, Restore, GroupAgain, Ungroup, Remove, Recreate};
    return Apply(document, m_nKind >= 0 && m_nKind <= 7 ? actions[m_nKind] : Nothing);
}

// ---- history ------------------------------------------------------------------

SPlanUndoData::~SPlanUndoData() {
    for (INT_PTR i = GetSize() - 1; i >= 0; --i) delete GetAt(i);
}

SPArray<SPlanObject> SPlanUndoData::One(SPlanObject* object) {
    SPArray<SPlanObject> list;
    if (object != nullptr) list.Add(object);
    return list;
}

void SPlanUndoData::RemoveRecord(int i) {
    delete GetAt(i);
    RemoveAt(i);
}

int SPlanUndoData::SetupData(int kind, const SPArray<SPlanObject>& objects) {
    if (objects.GetSize() == 0) return 0x7FFFFFFF;
    while (static_cast<int>(GetSize()) - 1 > m_nPosition) RemoveRecord(static_cast<int>(GetSize()) - 1);
    if (GetSize() >= kMaxRecords) {
        --m_nPosition;
        RemoveRecord(0);
    }
    if ((kind == kivPlanUndoData::New || kind == kivPlanUndoData::Select) && m_nPosition >= 0 &&
        KindAt(m_nPosition) == kivPlanUndoData::Select) {
        RemoveRecord(m_nPosition);
        --m_nPosition;
    }
    Add(new kivPlanUndoData(kind, objects));
    m_nPosition = static_cast<int>(GetSize()) - 1;
    return m_nPosition;
}

SArray<DWORD> SPlanUndoData::Undo(SDrawkit* document) {
    const int p = m_nPosition;
    if (p < 1 || p >= static_cast<int>(GetSize())) return SArray<DWORD>();
    m_nPosition = p - 1;
    switch (KindAt(p - 1)) {
    case kivPlanUndoData::Delete:
        // Undone with the step before it; alone when there is none.
        if (p - 2 < 0) return GetAt(p - 1)->Undo(document);
        m_nPosition = p - 2;
        GetAt(p - 1)->Undo(document);
        return GetAt(p - 2)->Undo(document);
    case kivPlanUndoData::Edit:
        if (KindAt(p) == kivPlanUndoData::New || KindAt(p) == kivPlanUndoData::Select) return Undo(document);
        return GetAt(p - 1)->Undo(document);
    case kivPlanUndoData::Group:
    case kivPlanUndoData::UnGroup:
        if (p - 1 >= 1 && KindAt(p - 2) != kivPlanUndoData::Group && KindAt(p - 2) != kivPlanUndoData::UnGroup) {
            m_nPosition = p - 2;
            GetAt(p - 1)->Undo(document);
            return GetAt(p - 2)->Undo(document);
        }
        return GetAt(p - 1)->Undo(document);
    case kivPlanUndoData::Convert:
        if (p - 1 < 2) return SArray<DWORD>();
        m_nPosition = p - 3;
        GetAt(p - 1)->Undo(document);
        GetAt(p - 2)->Undo(document);
        return GetAt(p - 3)->Undo(document);
    default:
        return GetAt(p - 1)->Undo(document);
    }
}

SArray<DWORD> SPlanUndoData::Redo(SDrawkit* document) {
    const int p = m_nPosition;
    const int last = static_cast<int>(GetSize()) - 1;
    if (p >= last) return SArray<DWORD>();
    m_nPosition = p + 1;
    switch (KindAt(p + 1)) {
    case kivPlanUndoData::New:
    case kivPlanUndoData::Select:
        if (p + 1 < last) return Redo(document);
        return GetAt(p + 1)->Redo(document);
    case kivPlanUndoData::Group:
    case kivPlanUndoData::UnGroup:
        if (p + 1 < last) {
            m_nPosition = p + 2;
            GetAt(p + 1)->Redo(document);
            return GetAt(p + 2)->Redo(document);
        }
        return GetAt(p + 1)->Redo(document);
    case kivPlanUndoData::PreConvert: {
        // Redone with the two steps after it, as far as they were recorded.
        const int end = std::min(p + 3, last);
        m_nPosition = end;
        SArray<DWORD> result;
        for (int i = p + 1; i <= end; ++i) result = GetAt(i)->Redo(document);
        return result;
    }
    default:
        return GetAt(p + 1)->Redo(document);
    }
}

SArray<DWORD> SPlanUndoData::UndoCancel(SDrawkit* document) {
    if (m_nPosition < 0 || m_nPosition >= static_cast<int>(GetSize())) return SArray<DWORD>();
    SArray<DWORD> result = GetAt(m_nPosition)->Undo(document);
    if (KindAt(m_nPosition) == kivPlanUndoData::New) {
        RemoveRecord(m_nPosition);
        --m_nPosition;
    }
    return result;
}
