// The list templates of the system: the value array SArray, the non-owning
// pointer array SPArray and the map SMap. They add searching, the last
// element, moving a block of elements, whole-array equality and map copying
// to CArray and CMap; storage (Serialize) is the base classes'.
//
// Searches that find nothing give 0x7fffffff (int forms) or false (bool
// forms, which then leave the index untouched).
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/core/collections.h"

namespace morv {
// "None" for searches and refused insertions.
constexpr int kNotFound = 0x7fffffff;

// Moves count elements starting at from so that they end up directly before
// the element that stood at index to; false when to lies inside the block or
// directly behind it. Elements move as raw bytes when the type allows it.
template <class T>
bool MoveBlock(T* data, int from, int to, int count) {
    if (to >= from && to <= from + count) return false;
    if constexpr (platform::IsRelocatableV<T>) {
        const size_t blockBytes = static_cast<size_t>(count) * sizeof(T);
        std::unique_ptr<unsigned char[]> temp(new unsigned char[blockBytes]);
        std::memcpy(temp.get(), static_cast<const void*>(data + from), blockBytes);
        if (to < from) {
            std::memmove(static_cast<void*>(data + to + count), static_cast<const void*>(data + to),
                         static_cast<size_t>(from - to) * sizeof(T));
            std::memcpy(static_cast<void*>(data + to), temp.get(), blockBytes);
        } else {
            std::memmove(static_cast<void*>(data + from), static_cast<const void*>(data + from + count),
                         static_cast<size_t>(to - from - count) * sizeof(T));
            std::memcpy(static_cast<void*>(data + to - count), temp.get(), blockBytes);
        }
    } else if (to < from) {
        std::rotate(data + to, data + from, data + from + count);
    } else {
        std::rotate(data + from, data + from + count, data + to);
    }
    return true;
}
}  // namespace morv

template <class T>
class SArray : public CArray<T, T> {
    using Base = CArray<T, T>;

public:
    SArray() = default;
    SArray(const SArray& o) : Base() { Base::Copy(o); }
    SArray(SArray&& o) noexcept : Base(std::move(o)) {}
    SArray& operator=(const SArray& o) {
        Base::Copy(o);
        return *this;
    }
    SArray& operator=(SArray&& o) noexcept {
        Base::operator=(std::move(o));
        return *this;
    }
    ~SArray() override = default;

    // Equal counts and no pair that differs by the element's !=, compared
    // from the last index down.
    bool operator==(const SArray& o) const {
        if (this->m_nSize != o.m_nSize) return false;
        for (INT_PTR i = this->m_nSize - 1; i >= 0; --i)
            if (this->m_pData[i] != o.m_pData[i]) return false;
        return true;
    }
    bool operator!=(const SArray& o) const { return !(*this == o); }

    // Unchecked: the caller keeps 0 <= i < count.
    T& operator[](INT_PTR i) { return this->m_pData[i]; }
    const T& operator[](INT_PTR i) const { return this->m_pData[i]; }

    int Find(const T& v) const {
        int index = morv::kNotFound;
        Find(index, v);
        return index;
    }
    bool Find(int& index, const T& v) const {
        for (INT_PTR i = 0; i < this->m_nSize; ++i)
            if (this->m_pData[i] == v) {
                index = static_cast<int>(i);
                return true;
            }
        return false;
    }
    int FindFromBehind(const T& v) const {
        int index = morv::kNotFound;
        FindFromBehind(index, v);
        return index;
    }
    bool FindFromBehind(int& index, const T& v) const {
        for (INT_PTR i = this->m_nSize - 1; i >= 0; --i)
            if (this->m_pData[i] == v) {
                index = static_cast<int>(i);
                return true;
            }
        return false;
    }

    // The array must not be empty.
    T& Last() { return this->m_pData[this->m_nSize - 1]; }
    const T& Last() const { return this->m_pData[this->m_nSize - 1]; }

    // The caller keeps from >= 0, count >= 1, from + count <= n, 0 <= to <= n.
    bool MoveTo(int from, int to, int count) { return morv::MoveBlock(this->m_pData, from, to, count); }
};

// Pointers to objects that belong to somebody else: never deletes them.
template <class T>
class SPArray : public CArray<T*, T*> {
    using Base = CArray<T*, T*>;

public:
    SPArray() = default;
    SPArray(const SPArray& o) : Base() { Base::Copy(o); }
    SPArray(SPArray&& o) noexcept : Base(std::move(o)) {}
    SPArray& operator=(const SPArray& o) {
        Base::Copy(o);
        return *this;
    }
    SPArray& operator=(SPArray&& o) noexcept {
        Base::operator=(std::move(o));
        return *this;
    }
    ~SPArray() override = default;

    T*& operator[](INT_PTR i) { return this->m_pData[i]; }
    const T* operator[](INT_PTR i) const { return this->m_pData[i]; }
    T** GetData() { return this->m_pData; }
    const T** GetData() const { return const_cast<const T**>(this->m_pData); }

    // Compare the pointed-to objects with the element's ==.
    int Find(const T* p) const {
        int index = morv::kNotFound;
        Find(index, p);
        return index;
    }
    bool Find(int& index, const T* p) const {
        for (INT_PTR i = 0; i < this->m_nSize; ++i)
            if (*this->m_pData[i] == *p) {
                index = static_cast<int>(i);
                return true;
            }
        return false;
    }
    int FindFromBehind(const T* p) const {
        int index = morv::kNotFound;
        FindFromBehind(index, p);
        return index;
    }
    bool FindFromBehind(int& index, const T* p) const {
        for (INT_PTR i = this->m_nSize - 1; i >= 0; --i)
            if (*this->m_pData[i] == *p) {
                index = static_cast<int>(i);
                return true;
            }
        return false;
    }
    // Compares the pointers themselves.
    bool FindPointer(int& index, const T* p) const {
        for (INT_PTR i = 0; i < this->m_nSize; ++i)
            if (this->m_pData[i] == p) {
                index = static_cast<int>(i);
                return true;
            }
        return false;
    }

    T*& Last() { return this->m_pData[this->m_nSize - 1]; }
    const T* Last() const { return this->m_pData[this->m_nSize - 1]; }

    bool MoveTo(int from, int to, int count) { return morv::MoveBlock(this->m_pData, from, to, count); }
};

// Always 17 buckets, copies too; entries are allocated blockSize at a time.
template <class K, class V>
class SMap : public CMap<K, const K&, V, const V&> {
    using Base = CMap<K, const K&, V, const V&>;

public:
    explicit SMap(int blockSize = 10) : Base(blockSize) {}
    SMap(const SMap& o) : Base(10) { Copy(o); }
    SMap& operator=(const SMap& o) {
        Copy(o);
        return *this;
    }
    ~SMap() override = default;

    // Replaces every entry with the other map's, taken in its iteration order.
    void Copy(const SMap& o) {
        if (this == &o) return;
        this->RemoveAll();
        for (const typename Base::CPair* p = o.PGetFirstAssoc(); p; p = o.PGetNextAssoc(p)) this->SetAt(p->key, p->value);
    }
    bool IsKeyEmpty(const K& key) const { return this->PLookup(key) == nullptr; }
};
