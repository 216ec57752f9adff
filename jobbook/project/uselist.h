// SUseList: the built-in table of building uses, a tree of named uses under
// the root "全体". A building stores the ID of its use; this table turns the
// ID into its name.
#pragma once

#include "morv/containers.h"
#include "platform/core/afx.h"

struct kivUseList {
    DWORD ID = 0x7fffffff;
    DWORD ParentID = 0x7fffffff;
    CStringW Name;

    kivUseList() = default;
    kivUseList(DWORD id, DWORD parentID, const char16_t* name) : ID(id), ParentID(parentID), Name(name) {}
    bool operator==(const kivUseList& o) const { return ID == o.ID; }
    bool operator!=(const kivUseList& o) const { return ID != o.ID; }
};

class SUseList {
public:
    SUseList();

    int GetSize() const { return static_cast<int>(m_List.GetSize()); }
    // By index; the index is not checked.
    DWORD GetID(int index) const { return m_List[index].ID; }
    DWORD GetParentID(int index) const { return m_List[index].ParentID; }
    CStringW GetName(int index) const { return m_List[index].Name; }
    CStringW operator[](int index) const { return GetName(index); }
    // By use ID: empty, 0x7fffffff when no entry has the ID.
    CStringW GetName(DWORD id) const;
    CStringW operator[](DWORD id) const { return GetName(id); }
    DWORD GetParentID(DWORD id) const;
    int Find(DWORD id) const;

    SArray<unsigned long> GetIDs() const;
    // Replaces `out` with the IDs of the uses under `parentID` in table
    // order; recursive puts each child's own descendants right after it.
    int GetChildIDs(SArray<unsigned long>& out, DWORD parentID, bool recursive) const;

private:
    int AppendChildIDs(SArray<unsigned long>& out, int count, DWORD parentID, bool recursive) const;

    SArray<kivUseList> m_List;
};
