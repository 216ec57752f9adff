// The undo and redo history of the edits made to one plan document. The
// editor hands in the objects of every step, before or after it changes
// them, tagged with the kind of step; the history keeps deep copies and can
// put the document back into each recorded state. Memory only.
#pragma once

#include "drawkit/plan/object.h"

class SDrawkit;

// One recorded step: copies of the objects (owned), with the IDs of their
// parents and of the siblings before which they go back.
class kivPlanUndoData : public SPArray<SPlanObject> {
public:
    enum Kind { New = 0, Delete = 1, Select = 2, Edit = 3, Group = 4, UnGroup = 5, PreConvert = 6, Convert = 7 };

    kivPlanUndoData(int kind, const SPArray<SPlanObject>& objects);
    ~kivPlanUndoData() override;
    kivPlanUndoData(const kivPlanUndoData&) = delete;
    kivPlanUndoData& operator=(const kivPlanUndoData&) = delete;

    SArray<DWORD> Undo(SDrawkit* document);
    SArray<DWORD> Redo(SDrawkit* document);

    int GetKind() const { return m_nKind; }
    const SArray<DWORD>& GetParentIDs() const { return m_ParentIDs; }
    const SArray<DWORD>& GetNextIDs() const { return m_NextIDs; }

protected:
    // The container copy i goes back under; null when its recorded parent is gone.
    SPlanObjects* GetParent(SDrawkit* document, int i);
    // Puts object into parent's list before the child nextID (at the end
    // when there is no such child). The object's parent is already set.
    void AddObject(SPlanObjects* parent, SPlanObject* object, DWORD nextID);

private:
    enum Action { Recreate, Remove, Restore, GroupAgain, Ungroup, Nothing };
    SArray<DWORD> Apply(SDrawkit* document, Action action);

    int m_nKind;
    SArray<DWORD> m_ParentIDs;
    SArray<DWORD> m_NextIDs;
};

class SPlanUndoData : public SArray<kivPlanUndoData*> {
public:
    static constexpr int kMaxRecords = 101;

    SPlanUndoData() = default;
    ~SPlanUndoData() override;
    SPlanUndoData(const SPlanUndoData&) = delete;
    SPlanUndoData& operator=(const SPlanUndoData&) = delete;

    void New(const SPArray<SPlanObject>& objects) { SetupData(kivPlanUndoData::New, objects); }
    void Delete(const SPArray<SPlanObject>& objects) { SetupData(kivPlanUndoData::Delete, objects); }
    void Select(const SPArray<SPlanObject>& objects) { SetupData(kivPlanUndoData::Select, objects); }
    void Edit(const SPArray<SPlanObject>& objects) { SetupData(kivPlanUndoData::Edit, objects); }
    void Group(const SPArray<SPlanObject>& objects) { SetupData(kivPlanUndoData::Group, objects); }
    void UnGroup(const SPArray<SPlanObject>& objects) { SetupData(kivPlanUndoData::UnGroup, objects); }
    void PreConvert(const SPArray<SPlanObject>& objects) { SetupData(kivPlanUndoData::PreConvert, objects); }
    void Convert(const SPArray<SPlanObject>& objects) { SetupData(kivPlanUndoData::Convert, objects); }
    void New(SPlanObject* object) { SetupData(kivPlanUndoData::New, One(object)); }
    void Delete(SPlanObject* object) { SetupData(kivPlanUndoData::Delete, One(object)); }
    void Select(SPlanObject* object) { SetupData(kivPlanUndoData::Select, One(object)); }
    void Edit(SPlanObject* object) { SetupData(kivPlanUndoData::Edit, One(object)); }
    void Group(SPlanObject* object) { SetupData(kivPlanUndoData::Group, One(object)); }
    void UnGroup(SPlanObject* object) { SetupData(kivPlanUndoData::UnGroup, One(object)); }
    void PreConvert(SPlanObject* object) { SetupData(kivPlanUndoData::PreConvert, One(object)); }
    void Convert(SPlanObject* object) { SetupData(kivPlanUndoData::Convert, One(object)); }

    // The index of the new record; 0x7FFFFFFF (nothing recorded) for no objects.
    int SetupData(int kind, const SPArray<SPlanObject>& objects);

    bool CanUndo() const { return m_nPosition > 0; }
    bool CanRedo() const { return m_nPosition < static_cast<int>(GetSize()) - 1; }
    int GetPosition() const { return m_nPosition; }

    // The IDs of the objects the last applied record touched.
    SArray<DWORD> Undo(SDrawkit* document);
    SArray<DWORD> Redo(SDrawkit* document);
    SArray<DWORD> UndoCancel(SDrawkit* document);

private:
    static SPArray<SPlanObject> One(SPlanObject* object);
    int KindAt(int i) const { return GetAt(i)->GetKind(); }
    void RemoveRecord(int i);

    int m_nPosition = -1;
};
