// STreeIndexs: ties the 32-bit IDs of objects shown in a tree control to the
// handles of their tree items and remembers, per ID, whether the item is
// expanded and whether it is locked, so that a tree can be filled again with
// the same items open. Entries keep their order of addition; every search
// runs from the first entry and the first match wins.
#pragma once

#include "morv/containers.h"
#include "platform/core/types.h"

struct STreeIndex {
    enum : DWORD { kExpanded = 0x1, kLocked = 0x2 };

    STreeIndex() = default;
    STreeIndex(DWORD id, HTREEITEM item) : m_nID(id), m_hItem(item) {}

    // ID and item are compared; the flags are not.
    bool operator==(const STreeIndex& o) const { return m_nID == o.m_nID && m_hItem == o.m_hItem; }
    bool operator!=(const STreeIndex& o) const { return !(*this == o); }

    DWORD m_nID = 0;
    HTREEITEM m_hItem = nullptr;  // null while the item does not exist
    DWORD m_nFlags = 0;           // kExpanded, kLocked
};

class STreeIndexs : public SArray<STreeIndex> {
public:
    using SArray<STreeIndex>::Find;
    using SArray<STreeIndex>::IsEmpty;

    // Appends {id, item, no flags} without looking for an existing entry.
    INT_PTR Add(DWORD id, HTREEITEM item) { return SArray<STreeIndex>::Add(STreeIndex(id, item)); }
    // Sets the item of the first entry with the ID, or appends one; true.
    bool SetTreeItem(DWORD id, HTREEITEM item);

    bool Find(int& index, DWORD id) const;
    bool Find(int& index, HTREEITEM item) const;
    bool GetID(HTREEITEM item, DWORD& id) const;
    bool GetItem(DWORD id, HTREEITEM& item) const;

    // The ID of an item, or 0x7fffffff.
    DWORD operator[](HTREEITEM item) const;
    DWORD operator[](HTREEITEM item) { return static_cast<const STreeIndexs&>(*this)[item]; }
    // The item of an ID, or null.
    HTREEITEM operator[](DWORD id) const;
    HTREEITEM operator[](DWORD id) { return static_cast<const STreeIndexs&>(*this)[id]; }
    // The entry at an index (checked: CInvalidArgException).
    STreeIndex& operator[](int index) { return GetAt(index); }
    const STreeIndex& operator[](int index) const { return GetAt(index); }

    bool IsEmpty(DWORD id) const;
    bool IsEmpty(HTREEITEM item) const;

    // By index the index must be valid; by ID or item false when not listed.
    bool IsExpanded(int index) const { return (m_pData[index].m_nFlags & STreeIndex::kExpanded) != 0; }
    bool IsExpanded(DWORD id) const;
    bool IsExpanded(HTREEITEM item) const;
    bool IsLock(int index) const { return (m_pData[index].m_nFlags & STreeIndex::kLocked) != 0; }
    bool IsLock(DWORD id) const;
    bool IsLock(HTREEITEM item) const;

    void SetExpand(int index, bool expand) { SetFlag(index, STreeIndex::kExpanded, expand); }
    bool SetExpand(DWORD id, bool expand);
    bool SetExpand(HTREEITEM item, bool expand);
    void SetLock(int index, bool lock) { SetFlag(index, STreeIndex::kLocked, lock); }
    bool SetLock(DWORD id, bool lock);
    bool SetLock(HTREEITEM item, bool lock);

    // Removes the first matching entry; by index an invalid index raises
    // CInvalidArgException, by ID or item false when not listed.
    void RemoveAt(int index) { SArray<STreeIndex>::RemoveAt(index, 1); }
    bool RemoveAt(DWORD id);
    bool RemoveAt(HTREEITEM item);
    // Empties the table and frees its storage.
    void RemoveAll() { SArray<STreeIndex>::RemoveAll(); }
    // Forgets every item handle, keeping IDs and flags, before the tree is filled again.
    void RefreshAll();

private:
    // Runs f on the index of the first entry with the key; false when none.
    template <class Key, class F>
    bool AtFirst(Key key, F f) {
        int index;
        if (!Find(index, key)) return false;
        f(index);
        return true;
    }
    template <class Pred>
    bool FindFirst(int& index, Pred pred) const {
        for (INT_PTR i = 0; i < m_nSize; ++i)
            if (pred(m_pData[i])) {
                index = static_cast<int>(i);
                return true;
            }
        return false;
    }
    void SetFlag(int index, DWORD flag, bool on) {
        DWORD& f = m_pData[index].m_nFlags;
        f = on ? (f | flag) : (f & ~flag);
    }
};
