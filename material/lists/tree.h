// The tree of formwork surface categories of the older formwork lists: four
// top categories (the ceiling space and three levels), each dividing the
// structure's surface into the same fourteen categories. The IDs are the
// indexes under which an older finish type keeps one value per category.
// One default tree exists per process; it is never stored.
#pragma once

#include "material/lists/listio.h"
#include "morv/containers.h"

class kivTreeData {
public:
    DWORD m_dwID = kNoListID;
    DWORD m_dwParentID = kNoListID;
    BYTE m_bySwitch1 = 0;
    BYTE m_bySwitch2 = 0;
    CStringW m_strName;
};

class STreeData : public SArray<kivTreeData> {
public:
    // Top categories of the default tree.
    enum : DWORD { kCeiling = 0, kLevel1 = 24, kLevel2 = 47, kLevel3 = 70 };

    // The default tree of 60 categories.
    STreeData();

    // The default tree, built once.
    static const STreeData& Default();

    // Inserts before the parent's next sibling (or appends); a parent that no
    // record has makes the new record a top category. Returns its index.
    int Add(DWORD parentID, DWORD id, const CStringW& name);
    // Index of the first record with the ID, or 0x7fffffff.
    int Find(DWORD id) const;
    DWORD GetParentID(int index) const { return GetAt(index).m_dwParentID; }
    // IDs of every descendant, depth first.
    SArray<DWORD> GetChildIDs(int index) const;
    int GetDepth(int index) const;
    bool HasChildren(int index) const;
    // The record's second switch, cleared when an ancestor has either switch clear.
    bool IsChecked(int index) const;
    void SetSwitch1(int index, bool on) { ElementAt(index).m_bySwitch1 = on ? 1 : 0; }
    void SetSwitch2(int index, bool on) { ElementAt(index).m_bySwitch2 = on ? 1 : 0; }

private:
    void AddChildIDs(int index, SArray<DWORD>& ids) const;
    // Index of the ancestor record with the ID, searching backwards from index.
    int FindBackwards(int index, DWORD id) const;
};
