#include "material/lists/tree.h"

namespace {
struct Child {
    DWORD offset;
    const char16_t* name;
    DWORD parentOffset;
};
const Child kChildren[] = {
    {1, u"躯体表面", 0},         {2, u"天端", 1},       {3, u"スラブ･梁･柱", 2}, {4, u"階段踏面", 2},
    {5, u"スラブ(階段)底", 1},   {6, u"スラブ(階段)側面", 1}, {7, u"壁", 1},     {8, u"壁側(底)面", 7},
    {9, u"柱側(底)面", 7},       {10, u"梁側(底)面", 7}, {11, u"蹴上げ", 1},      {12, u"スラブ段差", 11},
    {13, u"階段蹴上げ", 11},     {14, u"雑", 1},
};
}  // namespace

STreeData::STreeData() {
    const struct {
        DWORD id;
        const char16_t* name;
    } tops[] = {{kCeiling, u"天井裏"}, {kLevel1, u"レベル１"}, {kLevel2, u"レベル２"}, {kLevel3, u"レベル３"}};
    for (const auto& top : tops) {
        Add(kNoListID, top.id, top.name);
        for (const Child& c : kChildren) Add(top.id + c.parentOffset, top.id + c.offset, c.name);
    }
}

const STreeData& STreeData::Default() {
    static const STreeData tree;
    return tree;
}

int STreeData::Add(DWORD parentID, DWORD id, const CStringW& name) {
    kivTreeData rec;
    rec.m_dwID = id;
    rec.m_dwParentID = parentID;
    rec.m_bySwitch1 = rec.m_bySwitch2 = 1;
    rec.m_strName = name;
    const int parent = Find(parentID);
    const int n = static_cast<int>(GetSize());
    if (parent == morv::kNotFound) {
        rec.m_dwParentID = kNoListID;
        return static_cast<int>(SArray<kivTreeData>::Add(rec));
    }
    const DWORD grand = GetAt(parent).m_dwParentID;
    for (int i = parent + 1; i < n; ++i)
        if (GetAt(i).m_dwParentID == grand) {
            InsertAt(i, rec);
            return i;
        }
    return static_cast<int>(SArray<kivTreeData>::Add(rec));
}

int STreeData::Find(DWORD id) const {
    for (int i = 0; i < static_cast<int>(GetSize()); ++i)
        if (GetAt(i).m_dwID == id) return i;
    return morv::kNotFound;
}

SArray<DWORD> STreeData::GetChildIDs(int index) const {
    SArray<DWORD> ids;
    AddChildIDs(index, ids);
    return ids;
}

void STreeData::AddChildIDs(int index, SArray<DWORD>& ids) const {
    const DWORD id = GetAt(index).m_dwID;
    for (int i = index + 1; i < static_cast<int>(GetSize()); ++i)
        if (GetAt(i).m_dwParentID == id) {
            ids.Add(GetAt(i).m_dwID);
            AddChildIDs(i, ids);
        }
}

bool STreeData::HasChildren(int index) const {
    const DWORD id = GetAt(index).m_dwID;
    for (int i = 0; i < static_cast<int>(GetSize()); ++i)
        if (GetAt(i).m_dwParentID == id) return true;
    return false;
}

int STreeData::FindBackwards(int index, DWORD id) const {
    for (int i = index - 1; i >= 0; --i)
        if (GetAt(i).m_dwID == id) return i;
    return -1;
}

int STreeData::GetDepth(int index) const {
    int depth = 0;
    while (index > 0 && GetAt(index).m_dwParentID != kNoListID) {
        index = FindBackwards(index, GetAt(index).m_dwParentID);
        if (index < 0) break;
        ++depth;
    }
    return depth;
}

bool STreeData::IsChecked(int index) const {
    bool on = GetAt(index).m_bySwitch2 != 0;
    while (on && index > 0 && GetAt(index).m_dwParentID != kNoListID) {
        index = FindBackwards(index, GetAt(index).m_dwParentID);
        if (index < 0) break;
        on = GetAt(index).m_bySwitch1 != 0 && GetAt(index).m_bySwitch2 != 0;
    }
    return on;
}
