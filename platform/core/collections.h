// The collections every list of the system is built on: CArray, CMap, the
// typed arrays (CObArray, CPtrArray, CByteArray, CStringArray), CStringList
// and a stable sort for C-style comparators.
//
// Stored layouts: an array is its count (CArchive::WriteCount) followed by its
// elements; plain value types as raw bytes (count × sizeof), strings as one
// archive string each. A map is its count followed by key, value pairs in
// iteration order.
//
// Map iteration order is part of the stored bytes: buckets in ascending
// order, newest entry first within a bucket, bucket = HashKey(key) % 17 unless
// InitHashTable chose another size.
//
// Elements are relocated as raw bytes when the type allows it (see
// platform::IsRelocatable); other types are moved with their constructors.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/archive.h"
#include "platform/core/cstring.h"
#include "platform/core/exceptions.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

struct KivPosition_;
using POSITION = KivPosition_*;
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(static_cast<intptr_t>(-1)))

namespace platform {

// True for types whose objects stay valid when their bytes move to another
// address without constructor or destructor: trivially copyable types, our
// strings, our arrays (and classes derived from them), and any class that
// declares `using kiv_relocatable = std::true_type;`. Never give the flag to
// a class that holds std::string, std::list, std::map or std::function.
template <class T, class = void>
struct HasRelocatableTag : std::false_type {};
template <class T>
struct HasRelocatableTag<T, std::void_t<typename T::kiv_relocatable>> : T::kiv_relocatable {};

template <class T>
struct IsRelocatable
    : std::bool_constant<std::is_trivially_copyable_v<T> || HasRelocatableTag<T>::value> {};
template <>
struct IsRelocatable<CStringW> : std::true_type {};
template <>
struct IsRelocatable<CStringA> : std::true_type {};

template <class T>
inline constexpr bool IsRelocatableV = IsRelocatable<T>::value;

// True for types stored in archives as their raw bytes: trivially copyable
// types and classes that declare `using kiv_raw_storable = std::true_type;`
// (only for classes whose bytes are exactly their stored layout).
template <class T, class = void>
struct HasRawStorableTag : std::false_type {};
template <class T>
struct HasRawStorableTag<T, std::void_t<typename T::kiv_raw_storable>> : T::kiv_raw_storable {};
template <class T>
inline constexpr bool IsRawStorableV = std::is_trivially_copyable_v<T> || HasRawStorableTag<T>::value;

// Raw-stored types whose bytes may include padding: their padding goes to the
// archive as zero bytes, never as whatever the memory held, so that the same
// data always stores as the same bytes. Classes without padding (only
// integers), the scalar types other than long double and the flagged classes
// (whose bytes are their layout) are written directly.
template <class T>
inline constexpr bool MayHavePaddingV =
    std::is_trivially_copyable_v<T> &&
    ((std::is_class_v<T> && !std::has_unique_object_representations_v<T>) || std::is_same_v<T, long double>);

// Zeroes the padding bytes of the object at p (a copy about to be written).
// Needs the compiler's knowledge of the layout (__builtin_clear_padding,
// GCC 11 and later); elsewhere the bytes stay as they are.
template <class T>
inline void ClearPadding(T* p) {
#if defined(__has_builtin)
#if __has_builtin(__builtin_clear_padding)
    __builtin_clear_padding(p);
#else
    (void)p;
#endif
#else
    (void)p;
#endif
}

// The fewest bytes one element takes in an archive, used to check a count
// read from a stream before anything is allocated.
template <class T>
struct ArchiveMinBytes : std::integral_constant<size_t, IsRawStorableV<T> ? sizeof(T) : 1> {};

// Stable merge sort with a C-style comparator (negative, zero, positive).
// Safe for comparators that are not strict weak orders: it never reads
// outside [first, last).
template <class T, class Cmp>
void QSort(T* first, T* last, Cmp cmp) {
    const ptrdiff_t n = last - first;
    if (n < 2) return;
    auto less = [&cmp](const T& a, const T& b) { return cmp(&a, &b) < 0; };
    // Insertion sort of short runs (guarded), then bottom-up merges.
    constexpr ptrdiff_t kRun = 16;
    for (ptrdiff_t lo = 0; lo < n; lo += kRun) {
        ptrdiff_t hi = lo + kRun < n ? lo + kRun : n;
        for (ptrdiff_t i = lo + 1; i < hi; ++i) {
            ptrdiff_t j = i;
            if (!less(first[j], first[j - 1])) continue;
            T v(std::move(first[j]));
            while (j > lo && less(v, first[j - 1])) {
                first[j] = std::move(first[j - 1]);
                --j;
            }
            first[j] = std::move(v);
        }
    }
    if (n <= kRun) return;
    std::vector<T> tmp;
    tmp.reserve(static_cast<size_t>(n));
    for (ptrdiff_t width = kRun; width < n; width *= 2) {
        for (ptrdiff_t lo = 0; lo < n - width; lo += 2 * width) {
            ptrdiff_t mid = lo + width;
            ptrdiff_t hi = mid + width < n ? mid + width : n;
            tmp.clear();
            ptrdiff_t a = lo, b = mid;
            while (a < mid && b < hi) tmp.push_back(less(first[b], first[a]) ? std::move(first[b++]) : std::move(first[a++]));
            while (a < mid) tmp.push_back(std::move(first[a++]));
            while (b < hi) tmp.push_back(std::move(first[b++]));
            for (ptrdiff_t k = 0; k < hi - lo; ++k) first[lo + k] = std::move(tmp[static_cast<size_t>(k)]);
        }
    }
}

// The same sort in the shape of the C runtime's qsort: num elements of
// width bytes at base, moved as raw bytes.
void QSort(void* base, size_t num, size_t width, int (*cmp)(const void*, const void*));

}  // namespace platform

// ---- element storage --------------------------------------------------------
// SerializeElements stores or loads nCount elements. Plain types (see
// platform::IsRawStorableV) go as raw bytes; strings as archive strings.
// Other types have no stored form of their own: give them an overload of
// SerializeElements (found by argument-dependent lookup) or a
// specialisation, or store them with an element loop.
template <class TYPE>
void SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount) {
    if constexpr (platform::IsRawStorableV<TYPE>) {
        if (nCount <= 0) return;
        BYTE* p = reinterpret_cast<BYTE*>(pElements);
        if constexpr (platform::MayHavePaddingV<TYPE>) {
            if (ar.IsStoring()) {
                // Through a copy whose padding is cleared, a block at a time.
                constexpr size_t kBlock = sizeof(TYPE) >= 4096 ? 1 : 4096 / sizeof(TYPE);
                constexpr bool kOnHeap = sizeof(TYPE) > 4096;
                struct alignas(TYPE) Block {
                    BYTE bytes[kBlock * sizeof(TYPE)];
                };
                alignas(TYPE) BYTE local[kOnHeap ? 1 : kBlock * sizeof(TYPE)];
                std::unique_ptr<Block> heap;
                BYTE* block = local;
                if constexpr (kOnHeap) {
                    heap.reset(new Block);
                    block = heap->bytes;
                }
                for (INT_PTR done = 0; done < nCount;) {
                    const size_t n = static_cast<size_t>(nCount - done) < kBlock ? static_cast<size_t>(nCount - done) : kBlock;
                    std::memcpy(block, p + static_cast<size_t>(done) * sizeof(TYPE), n * sizeof(TYPE));
                    for (size_t i = 0; i < n; ++i) platform::ClearPadding(reinterpret_cast<TYPE*>(block) + i);
                    ar.Write(block, static_cast<UINT>(n * sizeof(TYPE)));
                    done += static_cast<INT_PTR>(n);
                }
                return;
            }
        }
        // Large blocks go in pieces so that each piece fits the 32-bit count.
        size_t nBytes = static_cast<size_t>(nCount) * sizeof(TYPE);
        while (nBytes > 0) {
            UINT n = nBytes > 0x40000000u ? 0x40000000u : static_cast<UINT>(nBytes);
            if (ar.IsStoring())
                ar.Write(p, n);
            else
                ar.EnsureRead(p, n);
            p += n;
            nBytes -= n;
        }
    } else {
        (void)pElements;
        if (nCount > 0) AfxThrowNotSupportedException();
    }
}

template <>
inline void SerializeElements<CStringW>(CArchive& ar, CStringW* pElements, INT_PTR nCount) {
    for (INT_PTR i = 0; i < nCount; ++i) {
        if (ar.IsStoring())
            ar << pElements[i];
        else
            ar >> pElements[i];
    }
}

template <>
inline void SerializeElements<CStringA>(CArchive& ar, CStringA* pElements, INT_PTR nCount) {
    for (INT_PTR i = 0; i < nCount; ++i) {
        if (ar.IsStoring())
            ar << pElements[i];
        else
            ar >> pElements[i];
    }
}

// ---- CArray -------------------------------------------------------------------
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    using kiv_relocatable = std::true_type;
    using value_type = TYPE;

    CArray() = default;
    CArray(CArray&& o) noexcept
        : CObject(), m_pData(o.m_pData), m_nSize(o.m_nSize), m_nMaxSize(o.m_nMaxSize), m_nGrowBy(o.m_nGrowBy) {
        o.m_pData = nullptr;
        o.m_nSize = o.m_nMaxSize = 0;
    }
    CArray& operator=(CArray&& o) noexcept {
        if (this != &o) {
            Destroy();
            m_pData = o.m_pData;
            m_nSize = o.m_nSize;
            m_nMaxSize = o.m_nMaxSize;
            m_nGrowBy = o.m_nGrowBy;
            o.m_pData = nullptr;
            o.m_nSize = o.m_nMaxSize = 0;
        }
        return *this;
    }
    ~CArray() override { Destroy(); }

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    bool IsEmpty() const { return m_nSize == 0; }
    INT_PTR GetUpperBound() const { return m_nSize - 1; }

    // Negative sizes raise CInvalidArgException. New elements start as zeroed
    // memory and are then default-constructed, so plain types start at 0.
    // nGrowBy -1 keeps the growth step; 0 lets it scale with the size.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
    void FreeExtra();
    void RemoveAll() { SetSize(0, -1); }

    const TYPE& GetAt(INT_PTR nIndex) const {
        CheckIndex(nIndex);
        return m_pData[nIndex];
    }
    TYPE& GetAt(INT_PTR nIndex) {
        CheckIndex(nIndex);
        return m_pData[nIndex];
    }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) {
        CheckIndex(nIndex);
        m_pData[nIndex] = newElement;
    }
    const TYPE& ElementAt(INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& ElementAt(INT_PTR nIndex) { return GetAt(nIndex); }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return GetAt(nIndex); }

    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement);
    INT_PTR Add(ARG_TYPE newElement) {
        INT_PTR nIndex = m_nSize;
        SetAtGrow(nIndex, newElement);
        return nIndex;
    }
    // Appends a copy of src; returns the index of its first element.
    INT_PTR Append(const CArray& src);
    // Makes this array an element-wise copy of src.
    void Copy(const CArray& src);

    // An index at or beyond the end grows the array first.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1);
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

    void Serialize(CArchive& ar) override;

    TYPE* begin() { return m_pData; }
    TYPE* end() { return m_pData + m_nSize; }
    const TYPE* begin() const { return m_pData; }
    const TYPE* end() const { return m_pData + m_nSize; }

protected:
    // Copies are made by the derived arrays (SArray), element by element.
    CArray(const CArray&) : CObject() {}

    void CheckIndex(INT_PTR nIndex) const {
        if (nIndex < 0 || nIndex >= m_nSize) AfxThrowInvalidArgException();
    }
    static TYPE* Allocate(INT_PTR n) {
        if (n < 0 || static_cast<size_t>(n) > SIZE_MAX / sizeof(TYPE)) AfxThrowInvalidArgException();
        void* p = ::operator new(static_cast<size_t>(n) * sizeof(TYPE), std::nothrow);
        if (!p) AfxThrowMemoryException();
        return static_cast<TYPE*>(p);
    }
    static void ConstructZeroed(TYPE* p, INT_PTR n) {
        std::memset(static_cast<void*>(p), 0, static_cast<size_t>(n) * sizeof(TYPE));
        for (INT_PTR i = 0; i < n; ++i) ::new (static_cast<void*>(p + i)) TYPE;
    }
    static void DestroyRange(TYPE* p, INT_PTR n) {
        if constexpr (!std::is_trivially_destructible_v<TYPE>)
            for (INT_PTR i = 0; i < n; ++i) p[i].~TYPE();
    }
    // Moves n elements into raw memory at dst; the sources end up destroyed.
    static void Relocate(TYPE* dst, TYPE* src, INT_PTR n) {
        if (n <= 0) return;
        if constexpr (platform::IsRelocatableV<TYPE>) {
            std::memcpy(static_cast<void*>(dst), static_cast<const void*>(src), static_cast<size_t>(n) * sizeof(TYPE));
        } else {
            for (INT_PTR i = 0; i < n; ++i) {
                ::new (static_cast<void*>(dst + i)) TYPE(std::move(src[i]));
                src[i].~TYPE();
            }
        }
    }
    void Destroy() {
        if (m_pData) {
            DestroyRange(m_pData, m_nSize);
            ::operator delete(static_cast<void*>(m_pData));
            m_pData = nullptr;
        }
        m_nSize = m_nMaxSize = 0;
    }
    bool Holds(const void* p) const {
        auto a = reinterpret_cast<uintptr_t>(p), b = reinterpret_cast<uintptr_t>(m_pData);
        return m_pData && a >= b && a < b + static_cast<uintptr_t>(m_nSize) * sizeof(TYPE);
    }

    TYPE* m_pData = nullptr;
    INT_PTR m_nSize = 0;
    INT_PTR m_nMaxSize = 0;
    INT_PTR m_nGrowBy = 0;
};

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy) {
    if (nNewSize < 0) AfxThrowInvalidArgException();
    if (nGrowBy >= 0) m_nGrowBy = nGrowBy;

    if (nNewSize == 0) {
        Destroy();
        return;
    }
    if (m_pData == nullptr) {
        INT_PTR nAlloc = nNewSize > m_nGrowBy ? nNewSize : m_nGrowBy;
        m_pData = Allocate(nAlloc);
        ConstructZeroed(m_pData, nNewSize);
        m_nSize = nNewSize;
        m_nMaxSize = nAlloc;
    } else if (nNewSize <= m_nMaxSize) {
        if (nNewSize > m_nSize)
            ConstructZeroed(m_pData + m_nSize, nNewSize - m_nSize);
        else if (m_nSize > nNewSize)
            DestroyRange(m_pData + nNewSize, m_nSize - nNewSize);
        m_nSize = nNewSize;
    } else {
        INT_PTR grow = m_nGrowBy;
        if (grow == 0) {
            // An eighth of the size, so that adding one element at a time
            // costs a constant amount per element however long the array.
            grow = m_nSize / 8;
            if (grow < 4) grow = 4;
        }
        INT_PTR nNewMax = m_nMaxSize + grow < nNewSize ? nNewSize : m_nMaxSize + grow;
        TYPE* pNewData = Allocate(nNewMax);
        Relocate(pNewData, m_pData, m_nSize);
        ConstructZeroed(pNewData + m_nSize, nNewSize - m_nSize);
        ::operator delete(static_cast<void*>(m_pData));
        m_pData = pNewData;
        m_nSize = nNewSize;
        m_nMaxSize = nNewMax;
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra() {
    if (m_nSize == m_nMaxSize) return;
    TYPE* pNewData = nullptr;
    if (m_nSize != 0) {
        pNewData = Allocate(m_nSize);
        Relocate(pNewData, m_pData, m_nSize);
    }
    ::operator delete(static_cast<void*>(m_pData));
    m_pData = pNewData;
    m_nMaxSize = m_nSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
    if (nIndex < 0) AfxThrowInvalidArgException();
    if (nIndex >= m_nSize) {
        bool aliased = false;
        if constexpr (std::is_reference_v<ARG_TYPE>) aliased = Holds(std::addressof(newElement));
        if (aliased) {
            // The value lives in this array and may move while it grows.
            TYPE temp(newElement);
            SetSize(nIndex + 1, -1);
            m_pData[nIndex] = std::move(temp);
            return;
        }
        SetSize(nIndex + 1, -1);
    }
    m_pData[nIndex] = newElement;
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& src) {
    if (this == &src) AfxThrowInvalidArgException();
    INT_PTR nOldSize = m_nSize;
    SetSize(m_nSize + src.m_nSize);
    for (INT_PTR i = 0; i < src.m_nSize; ++i) m_pData[nOldSize + i] = src.m_pData[i];
    return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src) {
    if (this == &src) return;
    SetSize(src.m_nSize);
    for (INT_PTR i = 0; i < src.m_nSize; ++i) m_pData[i] = src.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount) {
    if (nIndex < 0 || nCount <= 0) {
        if (nIndex < 0 || nCount < 0) AfxThrowInvalidArgException();
        return;
    }
    // The value may live in this array and move while it grows: keep a copy.
    TYPE value(newElement);
    if (nIndex >= m_nSize) {
        SetSize(nIndex + nCount, -1);
    } else {
        INT_PTR nOldSize = m_nSize;
        SetSize(m_nSize + nCount, -1);
        if constexpr (platform::IsRelocatableV<TYPE>) {
            DestroyRange(m_pData + nOldSize, nCount);
            std::memmove(static_cast<void*>(m_pData + nIndex + nCount), static_cast<const void*>(m_pData + nIndex),
                         static_cast<size_t>(nOldSize - nIndex) * sizeof(TYPE));
            ConstructZeroed(m_pData + nIndex, nCount);
        } else {
            for (INT_PTR i = nOldSize - 1; i >= nIndex; --i) m_pData[i + nCount] = std::move(m_pData[i]);
        }
    }
    for (INT_PTR i = 0; i < nCount; ++i) m_pData[nIndex + i] = value;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) {
    if (pNewArray == nullptr || nStartIndex < 0) AfxThrowInvalidArgException();
    if (pNewArray->GetSize() == 0) return;
    if (pNewArray == this) {
        CArray copy;
        copy.Copy(*this);
        InsertAt(nStartIndex, &copy);
        return;
    }
    InsertAt(nStartIndex, pNewArray->GetAt(0), pNewArray->GetSize());
    for (INT_PTR i = 1; i < pNewArray->GetSize(); ++i) m_pData[nStartIndex + i] = pNewArray->m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR nIndex, INT_PTR nCount) {
    if (nIndex < 0 || nCount < 0 || nCount > m_nSize - nIndex) AfxThrowInvalidArgException();
    if (nCount == 0) return;
    INT_PTR nMoveCount = m_nSize - (nIndex + nCount);
    if constexpr (platform::IsRelocatableV<TYPE>) {
        DestroyRange(m_pData + nIndex, nCount);
        if (nMoveCount)
            std::memmove(static_cast<void*>(m_pData + nIndex), static_cast<const void*>(m_pData + nIndex + nCount),
                         static_cast<size_t>(nMoveCount) * sizeof(TYPE));
    } else {
        for (INT_PTR i = 0; i < nMoveCount; ++i) m_pData[nIndex + i] = std::move(m_pData[nIndex + nCount + i]);
        DestroyRange(m_pData + m_nSize - nCount, nCount);
    }
    m_nSize -= nCount;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nSize));
    } else {
        DWORD_PTR nCount = ar.ReadCount();
        constexpr size_t kMin = platform::ArchiveMinBytes<TYPE>::value;
        ar.CheckCount(nCount, kMin);
        if (nCount > static_cast<DWORD_PTR>(INTPTR_MAX / static_cast<INT_PTR>(sizeof(TYPE)))) AfxThrowMemoryException();
        if (nCount > CArchive::kReadStep / kMin && !ar.IsMeasured()) {
            // A stream without a known length: grow as the elements arrive,
            // doubling the block, rather than allocating what the count claims.
            const INT_PTR step = static_cast<INT_PTR>(CArchive::kReadStep / kMin);
            const INT_PTR total = static_cast<INT_PTR>(nCount);
            INT_PTR nGrowBy = m_nGrowBy;
            SetSize(0, -1);
            for (INT_PTR done = 0; done < total;) {
                INT_PTR n = total - done < step ? total - done : step;
                SetSize(done + n, done > step ? done : step);
                SerializeElements(ar, m_pData + done, n);
                done += n;
            }
            m_nGrowBy = nGrowBy;
            return;
        }
        SetSize(static_cast<INT_PTR>(nCount), -1);
    }
    SerializeElements(ar, m_pData, m_nSize);
}

// ---- typed arrays ---------------------------------------------------------------
class CByteArray : public CArray<BYTE, BYTE> {
public:
    CByteArray() = default;
    CByteArray(const CByteArray& o) : CArray() { Copy(o); }
    CByteArray& operator=(const CByteArray& o) {
        Copy(o);
        return *this;
    }
};

class CWordArray : public CArray<WORD, WORD> {
public:
    CWordArray() = default;
    CWordArray(const CWordArray& o) : CArray() { Copy(o); }
    CWordArray& operator=(const CWordArray& o) {
        Copy(o);
        return *this;
    }
};

class CDWordArray : public CArray<DWORD, DWORD> {
public:
    CDWordArray() = default;
    CDWordArray(const CDWordArray& o) : CArray() { Copy(o); }
    CDWordArray& operator=(const CDWordArray& o) {
        Copy(o);
        return *this;
    }
};

class CUIntArray : public CArray<UINT, UINT> {
public:
    CUIntArray() = default;
};

// Holds pointers it does not own.
class CPtrArray : public CArray<void*, void*> {
public:
    CPtrArray() = default;
    void Serialize(CArchive&) override { AfxThrowNotSupportedException(); }
};

// Holds object pointers it does not own; stores them with WriteObject.
class CObArray : public CArray<CObject*, CObject*> {
public:
    CObArray() = default;
    void Serialize(CArchive& ar) override;
};

// Strings of the wide (Unicode) form; stored as wide archive strings.
class CStringArray : public CArray<CStringW, const CStringW&> {
public:
    CStringArray() = default;
    CStringArray(const CStringArray& o) : CArray() { Copy(o); }
    CStringArray& operator=(const CStringArray& o) {
        Copy(o);
        return *this;
    }
    INT_PTR Add(const CStringW& s) { return CArray::Add(s); }
    INT_PTR Add(const char16_t* s) { return CArray::Add(CStringW(s)); }
};

// ---- CStringList --------------------------------------------------------------------
class CStringList : public CObject {
public:
    using kiv_relocatable = std::false_type;

    CStringList() = default;
    ~CStringList() override { RemoveAll(); }
    CStringList(const CStringList&) = delete;
    CStringList& operator=(const CStringList&) = delete;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    POSITION AddHead(const CStringW& s);
    POSITION AddTail(const CStringW& s);
    void AddTail(const CStringList* pNewList);
    CStringW RemoveHead();
    CStringW RemoveTail();
    void RemoveAt(POSITION pos);
    void RemoveAll();

    CStringW& GetHead();
    const CStringW& GetHead() const;
    CStringW& GetTail();
    const CStringW& GetTail() const;
    POSITION GetHeadPosition() const { return reinterpret_cast<POSITION>(m_pHead); }
    POSITION GetTailPosition() const { return reinterpret_cast<POSITION>(m_pTail); }
    CStringW& GetNext(POSITION& rPosition);
    const CStringW& GetNext(POSITION& rPosition) const;
    CStringW& GetPrev(POSITION& rPosition);
    const CStringW& GetPrev(POSITION& rPosition) const;
    CStringW& GetAt(POSITION position);
    const CStringW& GetAt(POSITION position) const;
    void SetAt(POSITION pos, const CStringW& s) { GetAt(pos) = s; }
    POSITION InsertBefore(POSITION position, const CStringW& s);
    POSITION InsertAfter(POSITION position, const CStringW& s);
    // Case-sensitive search from startAfter (null: from the head).
    POSITION Find(const char16_t* searchValue, POSITION startAfter = nullptr) const;
    POSITION FindIndex(INT_PTR nIndex) const;

    void Serialize(CArchive& ar) override;

private:
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        CStringW data;
    };
    static CNode* Node(POSITION pos);
    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    INT_PTR m_nCount = 0;
};

// ---- hashing ---------------------------------------------------------------------
namespace platform {
// (16807 · k) mod (2^31 − 1) of the key's low 32 bits taken as a signed
// number, by Schrage's decomposition.
inline UINT HashInt32(int32_t k) {
    int32_t q = k / 127773;
    int32_t r = k % 127773;
    int32_t h = 16807 * r - 2836 * q;
    if (h < 0) h += 2147483647;
    return static_cast<UINT>(h);
}
// hash · 33 + unit over the text.
template <class Unit>
inline UINT HashText(const Unit* p, int n) {
    UINT h = 0;
    for (int i = 0; i < n; ++i) h = (h << 5) + h + static_cast<UINT>(p[i]);
    return h;
}
}  // namespace platform

template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key) {
    using K = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
    if constexpr (std::is_pointer_v<K>) {
        return platform::HashInt32(static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key))));
    } else {
        static_assert(std::is_integral_v<K> || std::is_enum_v<K>, "give this key type a HashKey overload");
        return platform::HashInt32(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(key))));
    }
}
inline UINT HashKey(const CStringW& key) { return platform::HashText(key.GetString(), key.GetLength()); }
// Narrow text hashes its bytes as signed chars, as the original's compiler did.
inline UINT HashKey(const CStringA& key) {
    return platform::HashText(reinterpret_cast<const signed char*>(key.GetString()), key.GetLength());
}

// ---- CMap -----------------------------------------------------------------------------
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
public:
    using kiv_relocatable = std::true_type;

    struct CPair {
        const KEY key;
        VALUE value;

    protected:
        explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
    };

protected:
    struct CAssoc : CPair {
        CAssoc* pNext;
        UINT nHashValue;
        explicit CAssoc(ARG_KEY k) : CPair(k), pNext(nullptr), nHashValue(0) {}
    };

public:
    explicit CMap(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
    ~CMap() override { RemoveAll(); }
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    UINT GetHashTableSize() const { return m_nHashTableSize; }

    bool Lookup(ARG_KEY key, VALUE& rValue) const {
        UINT nHashBucket, nHashValue;
        CAssoc* pAssoc = GetAssocAt(key, nHashBucket, nHashValue);
        if (!pAssoc) return false;
        rValue = pAssoc->value;
        return true;
    }
    const CPair* PLookup(ARG_KEY key) const {
        UINT b, h;
        return GetAssocAt(key, b, h);
    }
    CPair* PLookup(ARG_KEY key) {
        UINT b, h;
        return GetAssocAt(key, b, h);
    }

    // A missing key is inserted with a value-initialised value, at the head
    // of its bucket.
    VALUE& operator[](ARG_KEY key);
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    bool RemoveKey(ARG_KEY key);
    // Frees every entry, the hash table and the entry blocks; the table size stays.
    void RemoveAll();

    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;
    const CPair* PGetFirstAssoc() const;
    CPair* PGetFirstAssoc();
    const CPair* PGetNextAssoc(const CPair* pAssoc) const;
    CPair* PGetNextAssoc(const CPair* pAssoc);

    // Sets the bucket count (17 by default); only while the map is empty.
    void InitHashTable(UINT nHashSize, bool bAllocNow = true);

    void Serialize(CArchive& ar) override;

protected:
    CAssoc* NewAssoc(ARG_KEY key);
    void FreeAssoc(CAssoc* pAssoc);
    CAssoc* GetAssocAt(ARG_KEY key, UINT& nHashBucket, UINT& nHashValue) const;
    CAssoc* NextAssoc(const CAssoc* pAssoc) const;

    CAssoc** m_pHashTable = nullptr;
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
    CAssoc* m_pFreeList = nullptr;
    std::vector<void*> m_blocks;
    INT_PTR m_nBlockSize;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT nHashSize, bool bAllocNow) {
    if (m_nCount != 0 || nHashSize == 0) AfxThrowInvalidArgException();
    delete[] m_pHashTable;
    m_pHashTable = nullptr;
    if (bAllocNow) {
        m_pHashTable = new (std::nothrow) CAssoc*[nHashSize]();
        if (!m_pHashTable) AfxThrowMemoryException();
    }
    m_nHashTableSize = nHashSize;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll() {
    if (m_pHashTable) {
        for (UINT b = 0; b < m_nHashTableSize; ++b)
            for (CAssoc* p = m_pHashTable[b]; p;) {
                CAssoc* next = p->pNext;
                p->~CAssoc();
                p = next;
            }
        delete[] m_pHashTable;
        m_pHashTable = nullptr;
    }
    m_nCount = 0;
    m_pFreeList = nullptr;
    for (void* b : m_blocks) ::operator delete(b);
    m_blocks.clear();
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::NewAssoc(ARG_KEY key) {
    if (m_pFreeList == nullptr) {
        void* block = ::operator new(sizeof(CAssoc) * static_cast<size_t>(m_nBlockSize), std::nothrow);
        if (!block) AfxThrowMemoryException();
        m_blocks.push_back(block);
        CAssoc* p = static_cast<CAssoc*>(block) + m_nBlockSize - 1;
        for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i, --p) {
            // Only the link is used while a slot is free.
            reinterpret_cast<CAssoc**>(p)[0] = m_pFreeList;
            m_pFreeList = p;
        }
    }
    CAssoc* pAssoc = m_pFreeList;
    CAssoc* pNextFree = reinterpret_cast<CAssoc**>(pAssoc)[0];
    ::new (static_cast<void*>(pAssoc)) CAssoc(key);
    m_pFreeList = pNextFree;
    ++m_nCount;
    return pAssoc;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::FreeAssoc(CAssoc* pAssoc) {
    pAssoc->~CAssoc();
    reinterpret_cast<CAssoc**>(pAssoc)[0] = m_pFreeList;
    m_pFreeList = pAssoc;
    --m_nCount;
    if (m_nCount == 0) RemoveAll();
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetAssocAt(
    ARG_KEY key, UINT& nHashBucket, UINT& nHashValue) const {
    nHashValue = HashKey(key);
    nHashBucket = nHashValue % m_nHashTableSize;
    if (m_pHashTable == nullptr) return nullptr;
    for (CAssoc* p = m_pHashTable[nHashBucket]; p; p = p->pNext)
        if (p->nHashValue == nHashValue && p->key == key) return p;
    return nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key) {
    UINT nHashBucket, nHashValue;
    CAssoc* pAssoc = GetAssocAt(key, nHashBucket, nHashValue);
    if (pAssoc) return pAssoc->value;
    if (m_pHashTable == nullptr) InitHashTable(m_nHashTableSize);
    pAssoc = NewAssoc(key);
    pAssoc->nHashValue = nHashValue;
    pAssoc->pNext = m_pHashTable[nHashBucket];
    m_pHashTable[nHashBucket] = pAssoc;
    return pAssoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
bool CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key) {
    if (m_pHashTable == nullptr) return false;
    UINT nHashValue = HashKey(key);
    CAssoc** ppPrev = &m_pHashTable[nHashValue % m_nHashTableSize];
    for (CAssoc* p = *ppPrev; p; p = p->pNext) {
        if (p->nHashValue == nHashValue && p->key == key) {
            *ppPrev = p->pNext;
            FreeAssoc(p);
            return true;
        }
        ppPrev = &p->pNext;
    }
    return false;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::NextAssoc(
    const CAssoc* pAssoc) const {
    if (m_pHashTable == nullptr) return nullptr;
    if (pAssoc == nullptr) {
        for (UINT b = 0; b < m_nHashTableSize; ++b)
            if (m_pHashTable[b]) return m_pHashTable[b];
        return nullptr;
    }
    if (pAssoc->pNext) return pAssoc->pNext;
    for (UINT b = pAssoc->nHashValue % m_nHashTableSize + 1; b < m_nHashTableSize; ++b)
        if (m_pHashTable[b]) return m_pHashTable[b];
    return nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
    if (rNextPosition == nullptr) AfxThrowInvalidArgException();
    const CAssoc* pAssoc = rNextPosition == BEFORE_START_POSITION ? NextAssoc(nullptr)
                                                                  : reinterpret_cast<const CAssoc*>(rNextPosition);
    if (pAssoc == nullptr) AfxThrowInvalidArgException();
    rKey = pAssoc->key;
    rValue = pAssoc->value;
    rNextPosition = reinterpret_cast<POSITION>(NextAssoc(pAssoc));
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
const typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CPair* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::PGetFirstAssoc()
    const {
    return NextAssoc(nullptr);
}
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CPair* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::PGetFirstAssoc() {
    return NextAssoc(nullptr);
}
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
const typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CPair* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::PGetNextAssoc(
    const CPair* pAssoc) const {
    return pAssoc ? NextAssoc(static_cast<const CAssoc*>(pAssoc)) : nullptr;
}
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CPair* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::PGetNextAssoc(
    const CPair* pAssoc) {
    return pAssoc ? NextAssoc(static_cast<const CAssoc*>(pAssoc)) : nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        for (CAssoc* p = NextAssoc(nullptr); p; p = NextAssoc(p)) {
            SerializeElements(ar, const_cast<KEY*>(&p->key), INT_PTR(1));
            SerializeElements(ar, &p->value, INT_PTR(1));
        }
    } else {
        DWORD_PTR nNewCount = ar.ReadCount();
        ar.CheckCount(nNewCount, platform::ArchiveMinBytes<KEY>::value + platform::ArchiveMinBytes<VALUE>::value);
        while (nNewCount--) {
            // Re-inserting puts each entry at the head of its bucket, which
            // reverses the stored order within a bucket.
            KEY newKey[1] = {};
            VALUE newValue[1] = {};
            SerializeElements(ar, newKey, INT_PTR(1));
            SerializeElements(ar, newValue, INT_PTR(1));
            SetAt(newKey[0], newValue[0]);
        }
    }
}
