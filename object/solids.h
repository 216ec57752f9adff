#pragma once

// Lists of solids, kept in the solid order (term, base parts code, floor
// rank, element ID). A list never owns its solids: whoever fills it deletes
// them, also after a load that failed half-way.

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "morv/containers.h"
#include "object/solid.h"
#include "platform/core/collections.h"
#include "platform/core/types.h"

class CArchive;

// Whether T's order (operator>) is a strict weak order over the elements
// given, so that one stable sort puts them where insertions one by one would.
// Without a specialisation for T nothing is assumed.
template <class T>
struct SSortedOrder {
    static bool IsStrictWeak(const T* const* /*a*/, int /*na*/, const T* const* /*b*/, int /*nb*/) { return false; }
    // Asks the processor for what the order reads of p (a hint only).
    static void Prefetch(const T* /*p*/) {}
};

// A pointer array kept sorted by T::operator< and T::operator>. Equal
// elements keep their order of arrival.
template <class T>
class SSPArray : public SPArray<T> {
    using Base = SPArray<T>;

public:
    SSPArray() = default;
    SSPArray(const SSPArray& other) : Base(other) {}
    SSPArray& operator=(const SSPArray& other)
    {
        Base::operator=(other);
        return *this;
    }

    // Inserts p after every element that is not greater than it; its index.
    int Add(T* p)
    {
        int lo = 0, hi = int(this->GetSize());
        // Halve the candidates while more than 10 remain, then scan.
        while (hi - lo > 10) {
            const int mid = (lo + hi) / 2;
            Prefetch(lo, mid, hi);
            if (*Base::operator[](mid) > *p)
                hi = mid;
            else
                lo = mid;
        }
        int index = hi;
        for (int i = lo; i < hi; ++i) {
            if (*Base::operator[](i) > *p) {
                index = i;
                break;
            }
        }
        InsertAt(index, p);
        return index;
    }

    // Adds count elements as that many calls of Add in their order would,
    // empty ones excepted. When the array is in order and T's order holds for
    // all of them, they are sorted once and merged in; otherwise each is
    // inserted on its own.
    void AddAll(T* const* items, int count)
    {
        std::vector<T*> added;
        added.reserve(size_t(count > 0 ? count : 0));
        for (int i = 0; i < count; ++i)
            if (items[i])
                added.push_back(items[i]);
        const int n = int(this->GetSize());
        T** mine = this->GetData();
        bool merge = added.size() > 1 && std::find(mine, mine + n, nullptr) == mine + n &&
                     SSortedOrder<T>::IsStrictWeak(mine, n, added.data(), int(added.size()));
        for (int i = 1; merge && i < n; ++i)
            merge = !(*mine[i - 1] > *mine[i]);
        if (!merge) {
            for (T* p : added)
                Add(p);
            return;
        }
        // p goes behind every element that is not greater than it: among
        // the added ones too, so equal ones keep their order of arrival.
        std::stable_sort(added.begin(), added.end(), [](const T* a, const T* b) { return *b > *a; });
        std::vector<T*> merged;
        merged.reserve(size_t(n) + added.size());
        size_t j = 0;
        for (int i = 0; i < n; ++i) {
            while (j < added.size() && *mine[i] > *added[j])
                merged.push_back(added[j++]);
            merged.push_back(mine[i]);
        }
        merged.insert(merged.end(), added.begin() + ptrdiff_t(j), added.end());
        Base::SetSize(INT_PTR(merged.size()));
        std::copy(merged.begin(), merged.end(), this->GetData());
    }

    // Merges another sorted array into this one.
    void Append(const SSPArray& other)
    {
        // The other array shares its pointers; it is not changed.
        T* const* theirs = const_cast<SSPArray&>(other).GetData();
        int i = 0, j = 0;
        const int n = int(other.GetSize());
        for (; i < int(this->GetSize()) && j < n; ++i) {
            if (*Base::operator[](i) > *theirs[j]) {
                InsertAt(i, theirs[j]);
                ++j;
            }
        }
        for (; j < n; ++j)
            Base::Add(theirs[j]);
    }

    void Sort() { platform::QSort(this->GetData(), this->GetData() + this->GetSize(), Compare); }

private:
    static int Compare(const void* a, const void* b)
    {
        const T* pa = *static_cast<T* const*>(a);
        const T* pb = *static_cast<T* const*>(b);
        // Empty slots (SetSize can make them) sort last instead of being read.
        if (!pa || !pb)
            return pa == pb ? 0 : (pa ? -1 : 1);
        const T& x = *pa;
        const T& y = *pb;
        if (x > y)
            return 1;
        if (x < y)
            return -1;
        return 0;
    }
    // What the next two halvings of [lo, hi) around mid may compare is asked
    // for now, so that reading scattered elements overlaps.
    void Prefetch(int lo, int mid, int hi) const
    {
        T* const* data = const_cast<SSPArray*>(this)->GetData();
        const int a = (lo + mid) / 2, b = (mid + hi) / 2;
        for (int i : {a, b, (lo + a) / 2, (a + mid) / 2, (mid + b) / 2, (b + hi) / 2})
            if (data[i])
                SSortedOrder<T>::Prefetch(data[i]);
    }
    // The order is the list's own: no element can be replaced from outside.
    void SetAt(int, T*) {}
    void InsertAt(int index, T* p)
    {
        // A long list grows by half its size at a time, not by the array's
        // default of an eighth: each growth copies the whole list, so
        // inserting one by one copies an element about three times instead
        // of nine.
        const INT_PTR n = this->GetSize();
        if (n >= 1024)
            Base::SetSize(n, n / 2);
        Base::InsertAt(index, p);
    }
};

// The solid order is a strict weak order while the floor ranks and the
// element IDs each lie within 2^31 of one another (their differences are
// compared as 32-bit numbers).
template <>
struct SSortedOrder<SObject> {
    static bool IsStrictWeak(const SObject* const* a, int na, const SObject* const* b, int nb);
    static void Prefetch(const SObject* p)
    {
        __builtin_prefetch(&p->m_elementID);
        __builtin_prefetch(&p->m_term);
        __builtin_prefetch(&p->m_baseParts);
    }
};

// A list of solids. Lookups by element ID go through an index of the list's
// element IDs that the list keeps up as it adds and removes solids (and
// builds anew when its size changed behind its back). The element ID of a
// listed solid is its key: change it only while the solid is out of the
// list, or sort the list afterwards.
class SObjects : public SSPArray<SObject> {
public:
    SObjects() = default;
    SObjects(const SObjects& other) : SSPArray<SObject>(other) {}
    SObjects& operator=(const SObjects& other)
    {
        SSPArray<SObject>::operator=(other);
        Forget();
        return *this;
    }

    SObject*& operator[](int index)
    {
        Forget(); // the slot may be written through the reference
        return SSPArray<SObject>::GetData()[index];
    }
    const SObject* operator[](int index) const { return GetData()[index]; }
    // The first solid of element id; null when none.
    SObject* operator[](DWORD id);
    SObject** GetData()
    {
        Forget();
        return SSPArray<SObject>::GetData();
    }
    const SObject** GetData() const { return SSPArray<SObject>::GetData(); }

    // Sorted insertion (see SSPArray); the index follows.
    int Add(SObject* solid);
    void AddAll(SObject* const* solids, int count);
    void Append(const SObjects& other);
    void RemoveAt(INT_PTR index, INT_PTR count = 1);
    void RemoveAll();

    // The index of the first solid of element id; 0x7fffffff when none.
    int Find(DWORD id) const;
    // The same; index written only on success.
    bool Find(int& index, DWORD id) const;
    bool GetObjectW(SObject*& solid, DWORD id) const;
    bool GetObjectW(SObject*& solid, DWORD id, DWORD spanID) const;
    // The index of that very pointer; 0x7fffffff when absent.
    int FindPointer(const SObject* solid) const;

    double GetSpace() const;
    double GetVolume() const;

    // Slots added beyond the former size are null.
    void SetSize(int count);
    void Setup();
    void Sort();

    // Count, then each solid in the current layout; loading creates the
    // solids and sorts them.
    void Serialize(CArchive& ar, int version);
    // The older layout: a 32-bit count, then per solid its class record and
    // its older body.
    void SerializeOld(CArchive& ar);
    using SSPArray<SObject>::Serialize;

    // Lookups scan the list instead of using the index (to compare both).
    static bool s_bScanLookups;

private:
    // Per element ID: how many listed solids carry it and, when one does,
    // which (null: not known yet).
    struct Entry {
        const SObject* solid = nullptr;
        int count = 0;
    };
    int Scan(DWORD id) const;
    int Locate(const SObject* solid) const;
    // Call with m_lock held.
    void Rebuild() const;
    void Forget() { m_built = false; }
    void Removing(INT_PTR index, INT_PTR count);

    mutable std::mutex m_lock;
    mutable std::unordered_map<DWORD, Entry> m_index;
    mutable INT_PTR m_indexed = 0; // the list size the index describes
    mutable bool m_built = false;
};
