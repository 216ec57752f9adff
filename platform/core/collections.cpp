#include "platform/core/collections.h"

#include <algorithm>
#include <memory>

namespace platform {

void QSort(void* base, size_t num, size_t width, int (*cmp)(const void*, const void*)) {
    if (num < 2 || width == 0) return;
    if (num > SIZE_MAX / width) AfxThrowInvalidArgException();
    BYTE* a = static_cast<BYTE*>(base);
    std::unique_ptr<BYTE[]> tmp(new BYTE[num * width]);
    // Bottom-up merge sort: runs of width w are merged pairwise into tmp and copied back.
    for (size_t run = 1; run < num; run *= 2) {
        for (size_t lo = 0; lo < num; lo += 2 * run) {
            size_t mid = std::min(lo + run, num), hi = std::min(lo + 2 * run, num);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                size_t from = cmp(a + j * width, a + i * width) < 0 ? j++ : i++;
                std::memcpy(tmp.get() + (k++) * width, a + from * width, width);
            }
            std::memcpy(tmp.get() + k * width, a + i * width, (mid - i) * width);
            k += mid - i;
            std::memcpy(tmp.get() + k * width, a + j * width, (hi - j) * width);
        }
        std::memcpy(a, tmp.get(), num * width);
    }
}

}  // namespace platform

void CObArray::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nSize));
        for (INT_PTR i = 0; i < m_nSize; ++i) ar << m_pData[i];
    } else {
        DWORD_PTR nCount = ar.ReadCount();
        ar.CheckCount(nCount, 2);  // every object takes at least its WORD tag
        SetSize(static_cast<INT_PTR>(nCount), -1);
        for (INT_PTR i = 0; i < m_nSize; ++i) ar >> m_pData[i];
    }
}

// ---- CStringList ----------------------------------------------------------------------

CStringList::CNode* CStringList::Node(POSITION pos) {
    if (pos == nullptr || pos == BEFORE_START_POSITION) AfxThrowInvalidArgException();
    return reinterpret_cast<CNode*>(pos);
}

POSITION CStringList::AddHead(const CStringW& s) {
    CNode* p = new CNode{m_pHead, nullptr, s};
    if (m_pHead)
        m_pHead->pPrev = p;
    else
        m_pTail = p;
    m_pHead = p;
    ++m_nCount;
    return reinterpret_cast<POSITION>(p);
}

POSITION CStringList::AddTail(const CStringW& s) {
    CNode* p = new CNode{nullptr, m_pTail, s};
    if (m_pTail)
        m_pTail->pNext = p;
    else
        m_pHead = p;
    m_pTail = p;
    ++m_nCount;
    return reinterpret_cast<POSITION>(p);
}

void CStringList::AddTail(const CStringList* pNewList) {
    if (pNewList == nullptr) AfxThrowInvalidArgException();
    INT_PTR n = pNewList->m_nCount;  // a list appended to itself adds its entries once
    CNode* p = pNewList->m_pHead;
    for (INT_PTR i = 0; i < n; ++i, p = p->pNext) AddTail(p->data);
}

void CStringList::RemoveAt(POSITION pos) {
    CNode* p = Node(pos);
    (p->pPrev ? p->pPrev->pNext : m_pHead) = p->pNext;
    (p->pNext ? p->pNext->pPrev : m_pTail) = p->pPrev;
    delete p;
    --m_nCount;
}

CStringW CStringList::RemoveHead() {
    if (!m_pHead) AfxThrowInvalidArgException();
    CStringW s = m_pHead->data;
    RemoveAt(reinterpret_cast<POSITION>(m_pHead));
    return s;
}

CStringW CStringList::RemoveTail() {
    if (!m_pTail) AfxThrowInvalidArgException();
    CStringW s = m_pTail->data;
    RemoveAt(reinterpret_cast<POSITION>(m_pTail));
    return s;
}

void CStringList::RemoveAll() {
    for (CNode* p = m_pHead; p;) {
        CNode* next = p->pNext;
        delete p;
        p = next;
    }
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
}

CStringW& CStringList::GetHead() { return Node(GetHeadPosition())->data; }
const CStringW& CStringList::GetHead() const { return Node(GetHeadPosition())->data; }
CStringW& CStringList::GetTail() { return Node(GetTailPosition())->data; }
const CStringW& CStringList::GetTail() const { return Node(GetTailPosition())->data; }

CStringW& CStringList::GetNext(POSITION& rPosition) {
    CNode* p = Node(rPosition);
    rPosition = reinterpret_cast<POSITION>(p->pNext);
    return p->data;
}
const CStringW& CStringList::GetNext(POSITION& rPosition) const {
    return const_cast<CStringList*>(this)->GetNext(rPosition);
}
CStringW& CStringList::GetPrev(POSITION& rPosition) {
    CNode* p = Node(rPosition);
    rPosition = reinterpret_cast<POSITION>(p->pPrev);
    return p->data;
}
const CStringW& CStringList::GetPrev(POSITION& rPosition) const {
    return const_cast<CStringList*>(this)->GetPrev(rPosition);
}
CStringW& CStringList::GetAt(POSITION position) { return Node(position)->data; }
const CStringW& CStringList::GetAt(POSITION position) const { return Node(position)->data; }

POSITION CStringList::InsertBefore(POSITION position, const CStringW& s) {
    if (position == nullptr) return AddHead(s);
    CNode* old = Node(position);
    CNode* p = new CNode{old, old->pPrev, s};
    (old->pPrev ? old->pPrev->pNext : m_pHead) = p;
    old->pPrev = p;
    ++m_nCount;
    return reinterpret_cast<POSITION>(p);
}

POSITION CStringList::InsertAfter(POSITION position, const CStringW& s) {
    if (position == nullptr) return AddTail(s);
    CNode* old = Node(position);
    CNode* p = new CNode{old->pNext, old, s};
    (old->pNext ? old->pNext->pPrev : m_pTail) = p;
    old->pNext = p;
    ++m_nCount;
    return reinterpret_cast<POSITION>(p);
}

POSITION CStringList::Find(const char16_t* searchValue, POSITION startAfter) const {
    CNode* p = startAfter ? Node(startAfter)->pNext : m_pHead;
    CStringW v(searchValue ? searchValue : u"");
    for (; p; p = p->pNext)
        if (p->data == v) return reinterpret_cast<POSITION>(p);
    return nullptr;
}

POSITION CStringList::FindIndex(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
    CNode* p = m_pHead;
    while (nIndex--) p = p->pNext;
    return reinterpret_cast<POSITION>(p);
}

void CStringList::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        for (CNode* p = m_pHead; p; p = p->pNext) ar << p->data;
    } else {
        DWORD_PTR nCount = ar.ReadCount();
        ar.CheckCount(nCount, 1);
        while (nCount--) {
            CStringW s;
            ar >> s;
            AddTail(s);
        }
    }
}
