// CArchive: the binary store of every saved document, little-endian,
// written field by field.
//
//   BYTE, char, bool           1 byte (bool written 0/1, any non-zero reads true)
//   WORD, short, WCHAR         2
//   int, UINT, LONG, DWORD, float      4
//   LONGLONG, ULONGLONG, double        8
//   counts (WriteCount)        n < 0xFFFF: WORD n; else WORD 0xFFFF and
//                              n < 0xFFFFFFFF: DWORD n; else DWORD 0xFFFFFFFF + 8 bytes
//   narrow strings             BYTE length < 255; else 0xFF + WORD length < 0xFFFE;
//                              else 0xFF 0xFFFF + DWORD; else + 8 bytes; then the bytes
//   wide strings               0xFF 0xFFFE, then the same length code and UTF-16LE units
//
// Objects and classes share one map per archive: index 0 is null and every
// new class and every new object takes the next index from 1. A new class is
// written as WORD 0xFFFF, WORD schema, WORD name length, name; a known class
// as WORD 0x8000|index; a known object as WORD index; indexes from 0x7FFF on
// use WORD 0x7FFF + DWORD (with 0x80000000 for classes).
//
// Everything read is checked against what the stream can still hold before
// anything is allocated; a stream that ends early raises endOfFile.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/core/datetime.h"
#include "platform/core/exceptions.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

class CFile;

static_assert(std::endian::native == std::endian::little, "stored layouts assume a little-endian host");

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    // nBufSize is accepted for source compatibility; it has no effect on the bytes.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return !m_bStoring; }
    bool IsStoring() const { return m_bStoring; }
    bool IsBufferEmpty() const { return m_bStoring ? m_pCur == m_pBuf : m_pCur == m_pEnd; }
    CFile* GetFile() const { return m_pFile; }
    // The file's path, carried by every archive exception (empty for memory files).
    const CStringW& GetFileName() const { return m_strFileName; }

    // Flushes (storing) and detaches from the file; the file stays open.
    void Close();
    // Detaches without flushing.
    void Abort();
    // Storing: writes the buffer to the file. Loading: puts unread buffered
    // bytes back by seeking the file (when it can seek).
    void Flush();

    // Raw bytes. Read returns the count actually read and never throws for a
    // short stream; EnsureRead raises endOfFile instead.
    UINT Read(void* lpBuf, UINT nMax) {
        if (!m_bStoring && static_cast<size_t>(m_pEnd - m_pCur) >= nMax) {
            CopyShort(lpBuf, m_pCur, nMax);
            m_pCur += nMax;
            return nMax;
        }
        return ReadSlow(lpBuf, nMax);
    }
    void EnsureRead(void* lpBuf, UINT nCount) {
        if (Read(lpBuf, nCount) != nCount) ThrowArchive(CArchiveException::endOfFile);
    }
    void Write(const void* lpBuf, UINT nMax) {
        if (m_bStoring && static_cast<size_t>(m_pEnd - m_pCur) >= nMax) {
            CopyShort(m_pCur, lpBuf, nMax);
            m_pCur += nMax;
        } else {
            WriteSlow(lpBuf, nMax);
        }
    }

    // Loading: consumes the next nCount bytes and returns where they stand in the archive's
    // buffer, valid until the next read; raises endOfFile when the stream ends first. For
    // records read in runs without copying them out first. A run beyond kMaxInPlace that
    // the buffer does not already hold raises genericException.
    static constexpr UINT kMaxInPlace = 64 * 1024;
    const BYTE* ReadInPlace(UINT nCount) {
        const BYTE* cur = m_pCur;
        if (!m_bStoring && static_cast<size_t>(m_pEnd - cur) >= nCount) {
            m_pCur = const_cast<BYTE*>(cur) + nCount;
            return cur;
        }
        return ReadInPlaceSlow(nCount);
    }

    // Look-ahead without consuming: copies up to nCount bytes, returns how many.
    UINT Peek(void* lpBuf, UINT nCount);
    bool HasMoreData();
    // How many bytes the stream can still deliver (buffered + left in the
    // file); UINT64 max when the file cannot tell.
    ULONGLONG GetBytesLeft();
    // Raises endOfFile unless nCount items of at least nMinBytes each can
    // still be read. Every count from the stream passes this before use.
    void CheckCount(ULONGLONG nCount, ULONGLONG nMinBytes) {
        // Counts that the buffered bytes already cover need no more asking.
        if (nCount < (1ULL << 32) && nMinBytes < (1ULL << 32) &&
            nCount * (nMinBytes ? nMinBytes : 1) <= static_cast<size_t>(m_pEnd - m_pCur))
            return;
        CheckCountSlow(nCount, nMinBytes);
    }
    // Whether the stream knows how much it still holds. Readers of a stream
    // that does not (a socket) grow their storage as the data arrives, in
    // steps of kReadStep bytes, instead of trusting a stored count.
    bool IsMeasured() { return GetBytesLeft() != ~0ULL; }
    static constexpr size_t kReadStep = size_t(1) << 20;

    // ---- primitives ----
    CArchive& operator<<(bool b) { BYTE v = b ? 1 : 0; return Put(v); }
    CArchive& operator<<(char v) { return Put(v); }
    CArchive& operator<<(signed char v) { return Put(v); }
    CArchive& operator<<(unsigned char v) { return Put(v); }
    CArchive& operator<<(short v) { return Put(v); }
    CArchive& operator<<(unsigned short v) { return Put(v); }
    CArchive& operator<<(char16_t v) { return Put(v); }
    CArchive& operator<<(int v) { return Put(v); }
    CArchive& operator<<(unsigned int v) { return Put(v); }
    CArchive& operator<<(long long v) { return Put(v); }
    CArchive& operator<<(unsigned long long v) { return Put(v); }
    CArchive& operator<<(int64_t v) { return Put(v); }   // LONGLONG on this platform
    CArchive& operator<<(uint64_t v) { return Put(v); }  // ULONGLONG
    CArchive& operator<<(float v) { return Put(v); }
    CArchive& operator<<(double v) { return Put(v); }

    CArchive& operator>>(bool& b) { BYTE v; Get(v); b = v != 0; return *this; }
    CArchive& operator>>(char& v) { return Get(v); }
    CArchive& operator>>(signed char& v) { return Get(v); }
    CArchive& operator>>(unsigned char& v) { return Get(v); }
    CArchive& operator>>(short& v) { return Get(v); }
    CArchive& operator>>(unsigned short& v) { return Get(v); }
    CArchive& operator>>(char16_t& v) { return Get(v); }
    CArchive& operator>>(int& v) { return Get(v); }
    CArchive& operator>>(unsigned int& v) { return Get(v); }
    CArchive& operator>>(long long& v) { return Get(v); }
    CArchive& operator>>(unsigned long long& v) { return Get(v); }
    CArchive& operator>>(int64_t& v) { return Get(v); }
    CArchive& operator>>(uint64_t& v) { return Get(v); }
    CArchive& operator>>(float& v) { return Get(v); }
    CArchive& operator>>(double& v) { return Get(v); }

    // ---- strings ----
    // Short strings (the most common) take one length byte and their
    // characters straight into the buffer.
    CArchive& operator<<(const CStringA& s) {
        const int n = s.GetLength();
        if (n < 255 && m_bStoring && static_cast<size_t>(m_pEnd - m_pCur) > static_cast<size_t>(n)) {
            BYTE* cur = m_pCur;
            cur[0] = static_cast<BYTE>(n);
            CopyShort(cur + 1, s.GetString(), static_cast<size_t>(n));
            m_pCur = cur + n + 1;
            return *this;
        }
        return WriteString(s);
    }
    CArchive& operator<<(const CStringW& s);
    CArchive& operator>>(CStringA& s) {
        const BYTE* cur = m_pCur;
        if (!m_bStoring && cur != m_pEnd && cur[0] < 0xFF && static_cast<size_t>(m_pEnd - cur) > cur[0]) {
            const int n = cur[0];
            if (n != 0 && n <= s.GetAllocLength()) {
                // In the string's own block (the shared empty block has no room).
                char* p = s.m_pszData;
                CopyShort(p, cur + 1, static_cast<size_t>(n));
                p[n] = 0;
                s.Header()->length = n;
            } else {
                s.Empty();
                if (n > 0) CopyShort(s.GetBufferSetLength(n), cur + 1, static_cast<size_t>(n));
            }
            m_pCur = const_cast<BYTE*>(cur) + 1 + n;
            return *this;
        }
        return ReadString(s);
    }
    CArchive& operator>>(CStringW& s);
    // Loading: consumes an empty string (its single zero length byte) when
    // one comes next in what the archive holds read; false leaves the stream
    // as it was, to be read the usual way. Most texts of a document are empty.
    bool SkipEmptyString() {
        if (m_bStoring || m_pCur == m_pEnd || *m_pCur != 0) return false;
        ++m_pCur;
        return true;
    }
    // The length code alone; ReadStringLength reports whether the wide marker came first.
    void WriteStringLength(ULONGLONG nLength, bool bWide);
    ULONGLONG ReadStringLength(bool& bWide);

    // ---- counts ----
    void WriteCount(DWORD_PTR dwCount);
    DWORD_PTR ReadCount();

    // ---- objects and classes ----
    void WriteObject(const CObject* pOb);
    // Reads an object (creating it on first sight). With a class given, an
    // object of a class not derived from it raises badClass.
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    void WriteClass(const CRuntimeClass* pClassRef);
    // Reads a class tag. When it meets an object reference instead, it stores
    // the reference in *pObTag and returns null, or raises badIndex when
    // pObTag is null.
    const CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                                   DWORD* pObTag = nullptr);
    void SerializeClass(const CRuntimeClass* pClassRef);
    // Registers an object in the map now (storing: as if written; loading: as
    // if read), so that later references to it resolve.
    void MapObject(const CObject* pOb);
    // Reads a class tag and creates an object of it without reading its body;
    // the caller sets it up, calls MapObject and then Serialize. Null for a
    // null tag. The stored schema is available through GetObjectSchema.
    CObject* ReadClassAndCreate(const CRuntimeClass* pExpectedBase);

    // The stored schema of the object being read; one-shot: it resets to
    // (UINT)-1 when fetched.
    UINT GetObjectSchema() {
        UINT n = m_nObjectSchema;
        m_nObjectSchema = static_cast<UINT>(-1);
        return n;
    }
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    static constexpr WORD wNullTag = 0;
    static constexpr WORD wNewClassTag = 0xFFFF;
    static constexpr WORD wClassTag = 0x8000;
    static constexpr DWORD dwBigClassTag = 0x80000000u;
    static constexpr WORD wBigObjectTag = 0x7FFF;
    static constexpr DWORD nMaxMapCount = 0x3FFFFFFE;
    // Objects read inside objects deeper than this raise genericException
    // instead of running out of stack on a crafted stream.
    static constexpr int nMaxReadDepth = 2000;

    [[noreturn]] void ThrowArchive(int cause) const;

    // The document being stored or loaded, for objects that need to reach it
    // while they read (set by the owner; never owned by the archive).
    CObject* m_pDocument = nullptr;

private:
    // A value stored at any address. Being typed, the store cannot change
    // the archive's own pointers, so a run of values keeps them in registers.
    template <class T>
    struct [[gnu::packed]] Unaligned {
        T value;
    };

    template <class T>
    CArchive& Put(T v) {
        BYTE* cur = m_pCur;
        if (m_bStoring && static_cast<size_t>(m_pEnd - cur) >= sizeof(T)) {
            reinterpret_cast<Unaligned<T>*>(cur)->value = v;
            m_pCur = cur + sizeof(T);
        } else {
            PutSlow(v);
        }
        return *this;
    }
    // Out of line, so that a run of values never spills them to memory.
    template <class T>
    [[gnu::noinline, gnu::cold]] void PutSlow(T v) { WriteSlow(&v, sizeof(T)); }
    template <class T>
    CArchive& Get(T& v) {
        const BYTE* cur = m_pCur;
        if (!m_bStoring && static_cast<size_t>(m_pEnd - cur) >= sizeof(T)) {
            v = reinterpret_cast<const Unaligned<T>*>(cur)->value;
            m_pCur = const_cast<BYTE*>(cur) + sizeof(T);
        } else {
            v = GetSlow<T>();
        }
        return *this;
    }
    template <class T>
    [[gnu::noinline, gnu::cold]] T GetSlow() {
        T v;
        EnsureRead(&v, sizeof(T));
        return v;
    }
    // Copies n bytes with at most four moves for n up to 32 (a call to the
    // general copy costs more than the few bytes of a short string).
    static void CopyShort(void* to, const void* from, size_t n) {
        auto* d = static_cast<BYTE*>(to);
        auto* f = static_cast<const BYTE*>(from);
        if (n >= 8) {
            if (n > 32) {
                std::memcpy(d, f, n);
                return;
            }
            uint64_t a, b;
            std::memcpy(&a, f, 8);
            std::memcpy(&b, f + n - 8, 8);
            if (n > 16) {
                uint64_t c, e;
                std::memcpy(&c, f + 8, 8);
                std::memcpy(&e, f + n - 16, 8);
                std::memcpy(d + 8, &c, 8);
                std::memcpy(d + n - 16, &e, 8);
            }
            std::memcpy(d, &a, 8);
            std::memcpy(d + n - 8, &b, 8);
        } else if (n >= 4) {
            uint32_t a, b;
            std::memcpy(&a, f, 4);
            std::memcpy(&b, f + n - 4, 4);
            std::memcpy(d, &a, 4);
            std::memcpy(d + n - 4, &b, 4);
        } else if (n > 0) {
            const BYTE a = f[0], b = f[n / 2], c = f[n - 1];
            d[0] = a;
            d[n / 2] = b;
            d[n - 1] = c;
        }
    }
    UINT ReadSlow(void* lpBuf, UINT nMax);
    const BYTE* ReadInPlaceSlow(UINT nCount);
    void WriteSlow(const void* p, UINT n);
    CArchive& WriteString(const CStringA& s);
    CArchive& ReadString(CStringA& s);
    void CheckCountSlow(ULONGLONG nCount, ULONGLONG nMinBytes);
    // Loading: makes at least nNeeded bytes available in the buffer when the
    // stream holds them; returns the count available.
    size_t Fill(size_t nNeeded);
    void FlushBuffer();
    void Detach();
    // Learns how much of the file is left to read (loading).
    void Measure();
    UINT ReadFile(void* p, UINT n);
    DWORD NewMapIndex();
    DWORD ReadTag();  // a WORD tag or its big form, as a 32-bit tag
    void LoadNewClass(const CRuntimeClass*& pClass, UINT& nSchema);

    struct LoadEntry {
        enum Kind : BYTE { Class, Object, Dead } kind;
        UINT schema;
        const void* p;
    };

    CFile* m_pFile;
    bool m_bStoring;
    bool m_bNoFlushOnDelete;
    bool m_bMeasurable = false;
    // The buffer is a window on the file's own storage (a memory file):
    // m_pBuf is where the file's position stands.
    bool m_bDirect = false;
    ULONGLONG m_nFileLeft = 0;  // loading: bytes of the file not yet taken into the buffer
    BYTE* m_pBuf;
    BYTE* m_pCur;
    BYTE* m_pEnd;  // storing: end of the buffer; loading: end of the valid bytes
    size_t m_nBufSize;
    std::unique_ptr<BYTE[]> m_buffer;
    UINT m_nObjectSchema = static_cast<UINT>(-1);
    CStringW m_strFileName;

    int m_nReadDepth = 0;
    DWORD m_nMapCount = 1;
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<LoadEntry> m_loadMap;  // index 0 is the null entry
};

CArchive& operator<<(CArchive& ar, const CObject* pOb);
CArchive& operator>>(CArchive& ar, CObject*& pOb);
CArchive& operator>>(CArchive& ar, const CObject*& pOb);

// Points, sizes and rectangles as their LONG fields.
CArchive& operator<<(CArchive& ar, const POINT& v);
CArchive& operator>>(CArchive& ar, POINT& v);
CArchive& operator<<(CArchive& ar, const SIZE& v);
CArchive& operator>>(CArchive& ar, SIZE& v);
CArchive& operator<<(CArchive& ar, const RECT& v);
CArchive& operator>>(CArchive& ar, RECT& v);

// Dates: COleDateTime as LONG status + DATE, its span as LONG status +
// double days, CTime as 8-byte signed seconds.
CArchive& operator<<(CArchive& ar, const COleDateTime& v);
CArchive& operator>>(CArchive& ar, COleDateTime& v);
CArchive& operator<<(CArchive& ar, const COleDateTimeSpan& v);
CArchive& operator>>(CArchive& ar, COleDateTimeSpan& v);
CArchive& operator<<(CArchive& ar, const CTime& v);
CArchive& operator>>(CArchive& ar, CTime& v);
