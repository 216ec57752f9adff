#pragma once

// Lists of solids, kept in the solid order (term, base parts code, floor
// rank, element ID). A list never owns its solids: whoever fills it deletes
// them, also after a load that failed half-way.

#include "morv/containers.h"
#include "object/solid.h"
#include "platform/core/collections.h"
#include "platform/core/types.h"

class CArchive;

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
    // The order is the list's own: no element can be replaced from outside.
    void SetAt(int, T*) {}
    void InsertAt(int index, T* p) { Base::InsertAt(index, p); }
};

class SObjects : public SSPArray<SObject> {
public:
    SObjects() = default;
    SObjects(const SObjects& other) : SSPArray<SObject>(other) {}
    SObjects& operator=(const SObjects& other)
    {
        SSPArray<SObject>::operator=(other);
        return *this;
    }

    SObject*& operator[](int index) { return GetData()[index]; }
    const SObject* operator[](int index) const { return GetData()[index]; }
    // The first solid of element id; null when none.
    SObject* operator[](DWORD id);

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
};
