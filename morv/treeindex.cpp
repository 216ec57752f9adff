#include "morv/treeindex.h"

bool STreeIndexs::SetTreeItem(DWORD id, HTREEITEM item) {
    int index;
    if (Find(index, id))
        m_pData[index].m_hItem = item;
    else
        Add(id, item);
    return true;
}

bool STreeIndexs::Find(int& index, DWORD id) const {
    return FindFirst(index, [id](const STreeIndex& e) { return e.m_nID == id; });
}

bool STreeIndexs::Find(int& index, HTREEITEM item) const {
    return FindFirst(index, [item](const STreeIndex& e) { return e.m_hItem == item; });
}

bool STreeIndexs::GetID(HTREEITEM item, DWORD& id) const {
    int index;
    if (!Find(index, item)) return false;
    id = m_pData[index].m_nID;
    return true;
}

bool STreeIndexs::GetItem(DWORD id, HTREEITEM& item) const {
    int index;
    if (!Find(index, id)) return false;
    item = m_pData[index].m_hItem;
    return true;
}

DWORD STreeIndexs::operator[](HTREEITEM item) const {
    DWORD id = 0x7fffffff;
    GetID(item, id);
    return id;
}

HTREEITEM STreeIndexs::operator[](DWORD id) const {
    HTREEITEM item = nullptr;
    GetItem(id, item);
    return item;
}

bool STreeIndexs::IsEmpty(DWORD id) const {
    int index;
    return !Find(index, id);
}

bool STreeIndexs::IsEmpty(HTREEITEM item) const {
    int index;
    return !Find(index, item);
}

bool STreeIndexs::IsExpanded(DWORD id) const {
    int index;
    return Find(index, id) && IsExpanded(index);
}

bool STreeIndexs::IsExpanded(HTREEITEM item) const {
    int index;
    return Find(index, item) && IsExpanded(index);
}

bool STreeIndexs::IsLock(DWORD id) const {
    int index;
    return Find(index, id) && IsLock(index);
}

bool STreeIndexs::IsLock(HTREEITEM item) const {
    int index;
    return Find(index, item) && IsLock(index);
}

bool STreeIndexs::SetExpand(DWORD id, bool expand) {
    return AtFirst(id, [&](int i) { SetExpand(i, expand); });
}
bool STreeIndexs::SetExpand(HTREEITEM item, bool expand) {
    return AtFirst(item, [&](int i) { SetExpand(i, expand); });
}
bool STreeIndexs::SetLock(DWORD id, bool lock) {
    return AtFirst(id, [&](int i) { SetLock(i, lock); });
}
bool STreeIndexs::SetLock(HTREEITEM item, bool lock) {
    return AtFirst(item, [&](int i) { SetLock(i, lock); });
}
bool STreeIndexs::RemoveAt(DWORD id) {
    return AtFirst(id, [&](int i) { RemoveAt(i); });
}
bool STreeIndexs::RemoveAt(HTREEITEM item) {
    return AtFirst(item, [&](int i) { RemoveAt(i); });
}

void STreeIndexs::RefreshAll() {
    for (INT_PTR i = 0; i < m_nSize; ++i) m_pData[i].m_hItem = nullptr;
}
