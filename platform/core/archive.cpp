#include "platform/core/archive.h"

#include <algorithm>
#include <climits>
#include <new>

#include "platform/core/file.h"

namespace {
constexpr size_t kMinBuffer = 64 * 1024;
}

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile),
      m_bStoring((nMode & load) == 0),
      m_bNoFlushOnDelete((nMode & bNoFlushOnDelete) != 0),
      m_nBufSize(std::max<size_t>(kMinBuffer, nBufSize > 0 ? static_cast<size_t>(nBufSize) : 0)) {
    if (pFile == nullptr) AfxThrowInvalidArgException();
    m_strFileName = pFile->GetFilePath();
    // A file held in memory is written and read in place: no bytes are
    // copied through a buffer of the archive's own.
    BYTE* begin = nullptr;
    BYTE* end = nullptr;
    if (pFile->GetDirectBuffer(0, m_bStoring, begin, end)) {
        m_bDirect = true;
        m_pBuf = m_pCur = begin;
        m_pEnd = end;
    } else {
        m_buffer.reset(new BYTE[m_nBufSize]);
        m_pBuf = m_buffer.get();
        m_pCur = m_pBuf;
        m_pEnd = m_bStoring ? m_pBuf + m_nBufSize : m_pBuf;
    }
    if (!m_bStoring) {
        m_loadMap.push_back({LoadEntry::Object, 0, nullptr});
        Measure();
    }
}

void CArchive::Measure() {
    try {
        ULONGLONG len = m_pFile->GetLength();
        ULONGLONG pos = m_pFile->GetPosition();
        // The window already holds the bytes from the position to its end.
        if (m_bDirect) pos += static_cast<ULONGLONG>(m_pEnd - m_pBuf);
        m_nFileLeft = len > pos ? len - pos : 0;
        m_bMeasurable = true;
    } catch (CException&) {
        m_bMeasurable = false;  // a stream without a length (a socket)
    }
}

UINT CArchive::ReadFile(void* p, UINT n) {
    UINT got = m_pFile->Read(p, n);
    m_nFileLeft -= std::min<ULONGLONG>(got, m_nFileLeft);
    return got;
}

CArchive::~CArchive() {
    if (m_pFile && !m_bNoFlushOnDelete) {
        try {
            Close();
        } catch (...) {
            // A destructor cannot report; callers that need to know call Close().
        }
    }
}

void CArchive::ThrowArchive(int cause) const { AfxThrowArchiveException(cause, m_strFileName.GetString()); }

void CArchive::Close() {
    if (m_pFile == nullptr) return;
    Flush();
    Detach();
}

void CArchive::Abort() { Detach(); }

void CArchive::Detach() {
    m_pFile = nullptr;
    // A window on the file's storage is given up with the file.
    if (m_bDirect) m_pBuf = m_pCur = m_pEnd = nullptr;
}

void CArchive::Flush() {
    if (m_pFile == nullptr) return;
    if (m_bStoring) {
        FlushBuffer();
        m_pFile->Flush();
    } else if (m_bDirect) {
        // The file's position catches up with what was read.
        m_pFile->DirectAdvance(static_cast<size_t>(m_pCur - m_pBuf), false);
        m_pBuf = m_pCur;
    } else if (m_pCur != m_pEnd) {
        // Give the unread bytes back to the file when it can seek.
        try {
            m_pFile->Seek(-static_cast<LONGLONG>(m_pEnd - m_pCur), CFile::current);
            m_nFileLeft += static_cast<ULONGLONG>(m_pEnd - m_pCur);
            m_pCur = m_pEnd = m_pBuf;
        } catch (CException&) {
        }
    }
}

void CArchive::FlushBuffer() {
    if (m_bDirect) {
        m_pFile->DirectAdvance(static_cast<size_t>(m_pCur - m_pBuf), true);
        m_pBuf = m_pCur;
        return;
    }
    if (m_pCur > m_pBuf) {
        UINT n = static_cast<UINT>(m_pCur - m_pBuf);
        m_pCur = m_pBuf;
        m_pFile->Write(m_pBuf, n);
    }
}

// ---- raw bytes ------------------------------------------------------------------

void CArchive::WriteSlow(const void* p, UINT n) {
    if (!m_bStoring) ThrowArchive(CArchiveException::readOnly);
    if (m_pFile == nullptr) ThrowArchive(CArchiveException::genericException);
    const BYTE* src = static_cast<const BYTE*>(p);
    size_t room = static_cast<size_t>(m_pEnd - m_pCur);
    if (n <= room) {
        if (n) std::memcpy(m_pCur, src, n);
        m_pCur += n;
        return;
    }
    if (m_bDirect) {
        // Count what the window holds, then take a window with room (the
        // file grows geometrically).
        FlushBuffer();
        BYTE* begin = nullptr;
        BYTE* end = nullptr;
        m_pFile->GetDirectBuffer(n, true, begin, end);
        m_pBuf = m_pCur = begin;
        m_pEnd = end;
        std::memcpy(m_pCur, src, n);
        m_pCur += n;
        return;
    }
    std::memcpy(m_pCur, src, room);
    m_pCur += room;
    src += room;
    n -= static_cast<UINT>(room);
    FlushBuffer();
    if (n >= m_nBufSize) {
        m_pFile->Write(src, n);
    } else {
        std::memcpy(m_pCur, src, n);
        m_pCur += n;
    }
}

size_t CArchive::Fill(size_t nNeeded) {
    size_t have = static_cast<size_t>(m_pEnd - m_pCur);
    if (have >= nNeeded || m_pFile == nullptr || m_bDirect) return have;
    nNeeded = std::min(nNeeded, m_nBufSize);
    if (m_pCur != m_pBuf) {
        std::memmove(m_pBuf, m_pCur, have);
        m_pCur = m_pBuf;
        m_pEnd = m_pBuf + have;
    }
    while (have < nNeeded) {
        UINT n = ReadFile(m_pEnd, static_cast<UINT>(m_nBufSize - have));
        if (n == 0) break;
        m_pEnd += n;
        have += n;
    }
    return have;
}

UINT CArchive::ReadSlow(void* lpBuf, UINT nMax) {
    if (m_bStoring) ThrowArchive(CArchiveException::writeOnly);
    BYTE* dst = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        size_t have = static_cast<size_t>(m_pEnd - m_pCur);
        if (have == 0) {
            UINT want = nMax - done;
            if (m_pFile == nullptr || m_bDirect) break;
            if (want >= m_nBufSize) {
                // Large reads go straight to the caller's memory.
                UINT n = ReadFile(dst + done, want);
                if (n == 0) break;
                done += n;
                continue;
            }
            if (Fill(want) == 0) break;
            have = static_cast<size_t>(m_pEnd - m_pCur);
        }
        size_t n = std::min<size_t>(have, nMax - done);
        std::memcpy(dst + done, m_pCur, n);
        m_pCur += n;
        done += static_cast<UINT>(n);
    }
    return done;
}

const BYTE* CArchive::ReadInPlaceSlow(UINT nCount) {
    if (m_bStoring) ThrowArchive(CArchiveException::writeOnly);
    if (nCount > kMaxInPlace) ThrowArchive(CArchiveException::genericException);
    if (Fill(nCount) < nCount) ThrowArchive(CArchiveException::endOfFile);
    const BYTE* p = m_pCur;
    m_pCur += nCount;
    return p;
}

UINT CArchive::Peek(void* lpBuf, UINT nCount) {
    if (m_bStoring) ThrowArchive(CArchiveException::writeOnly);
    size_t have = Fill(nCount);
    size_t n = std::min<size_t>(have, nCount);
    if (n) std::memcpy(lpBuf, m_pCur, n);
    return static_cast<UINT>(n);
}

bool CArchive::HasMoreData() {
    BYTE b;
    return Peek(&b, 1) == 1;
}

ULONGLONG CArchive::GetBytesLeft() {
    if (m_bStoring) return ULLONG_MAX;
    ULONGLONG buffered = static_cast<ULONGLONG>(m_pEnd - m_pCur);
    if (m_pFile == nullptr) return buffered;
    return m_bMeasurable ? buffered + m_nFileLeft : ULLONG_MAX;
}

void CArchive::CheckCountSlow(ULONGLONG nCount, ULONGLONG nMinBytes) {
    if (nCount == 0 || m_bStoring) return;
    if (nMinBytes == 0) nMinBytes = 1;
    if (nCount <= GetBytesLeft() / nMinBytes) return;
    // The file may have grown since it was measured: look once more.
    if (m_bMeasurable && m_pFile) Measure();
    if (nCount > GetBytesLeft() / nMinBytes) ThrowArchive(CArchiveException::endOfFile);
}

// ---- counts and strings -----------------------------------------------------------

void CArchive::WriteCount(DWORD_PTR dwCount) {
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
        return;
    }
    *this << static_cast<WORD>(0xFFFF);
    if (dwCount < 0xFFFFFFFFu) {
        *this << static_cast<DWORD>(dwCount);
        return;
    }
    *this << static_cast<DWORD>(0xFFFFFFFFu) << static_cast<ULONGLONG>(dwCount);
}

DWORD_PTR CArchive::ReadCount() {
    WORD w;
    *this >> w;
    if (w != 0xFFFF) return w;
    DWORD d;
    *this >> d;
    if (d != 0xFFFFFFFFu) return d;
    ULONGLONG q;
    *this >> q;
    return static_cast<DWORD_PTR>(q);
}

void CArchive::WriteStringLength(ULONGLONG nLength, bool bWide) {
    if (bWide) *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFE);
    if (nLength < 255) {
        *this << static_cast<BYTE>(nLength);
        return;
    }
    *this << static_cast<BYTE>(0xFF);
    if (nLength < 0xFFFE) {
        *this << static_cast<WORD>(nLength);
        return;
    }
    *this << static_cast<WORD>(0xFFFF);
    if (nLength < 0xFFFFFFFFu) {
        *this << static_cast<DWORD>(nLength);
        return;
    }
    *this << static_cast<DWORD>(0xFFFFFFFFu) << static_cast<ULONGLONG>(nLength);
}

ULONGLONG CArchive::ReadStringLength(bool& bWide) {
    bWide = false;
    BYTE b;
    *this >> b;
    if (b < 0xFF) return b;
    WORD w;
    *this >> w;
    if (w == 0xFFFE) {
        bWide = true;
        *this >> b;
        if (b < 0xFF) return b;
        *this >> w;
    }
    if (w < 0xFFFF) return w;
    DWORD d;
    *this >> d;
    if (d < 0xFFFFFFFFu) return d;
    ULONGLONG q;
    *this >> q;
    return q;
}

CArchive& CArchive::WriteString(const CStringA& s) {
    WriteStringLength(static_cast<ULONGLONG>(s.GetLength()), false);
    Write(s.GetString(), static_cast<UINT>(s.GetLength()));
    return *this;
}

CArchive& CArchive::operator<<(const CStringW& s) {
    WriteStringLength(static_cast<ULONGLONG>(s.GetLength()), true);
    Write(s.GetString(), static_cast<UINT>(s.GetLength()) * 2u);
    return *this;
}

namespace {
// Reads the characters of a string whose length code has been read.
template <class Ch, class Str>
void ReadChars(CArchive& ar, Str& s, ULONGLONG nLength) {
    ar.CheckCount(nLength, sizeof(Ch));
    if (nLength > static_cast<ULONGLONG>(INT_MAX / 2)) AfxThrowMemoryException();
    int n = static_cast<int>(nLength);
    // Without a known stream length the text grows as it arrives.
    const int step = n * sizeof(Ch) > CArchive::kReadStep && !ar.IsMeasured()
                         ? static_cast<int>(CArchive::kReadStep / sizeof(Ch))
                         : n;
    if (n == 0) {
        s.Empty();
        return;
    }
    if (step == n) {
        // All at once, in the string's own block when it has room (the old
        // characters are not kept, so a smaller block is dropped first).
        if (n > s.GetAllocLength()) s.Empty();
        Ch* p = s.GetBufferSetLength(n);
        if (ar.Read(p, static_cast<UINT>(n * sizeof(Ch))) != static_cast<UINT>(n * sizeof(Ch))) {
            s.Empty();
            ar.ThrowArchive(CArchiveException::endOfFile);
        }
        return;
    }
    s.Empty();
    for (int done = 0; done < n;) {
        int k = std::min(step, n - done);
        if (done + k > s.GetAllocLength()) s.Preallocate(std::min(n, std::max(done + k, 2 * done)));
        Ch* p = s.GetBufferSetLength(done + k);
        ar.EnsureRead(p + done, static_cast<UINT>(k * sizeof(Ch)));
        s.ReleaseBuffer(done + k);
        done += k;
    }
}
}  // namespace

CArchive& CArchive::ReadString(CStringA& s) {
    bool bWide;
    ULONGLONG n = ReadStringLength(bWide);
    if (bWide) {
        CStringW w;
        ReadChars<char16_t>(*this, w, n);
        s = CStringA(w);
    } else {
        ReadChars<char>(*this, s, n);
    }
    return *this;
}

CArchive& CArchive::operator>>(CStringW& s) {
    bool bWide;
    ULONGLONG n = ReadStringLength(bWide);
    if (bWide) {
        ReadChars<char16_t>(*this, s, n);
    } else {
        CStringA a;
        ReadChars<char>(*this, a, n);
        s = CStringW(a);
    }
    return *this;
}

// ---- objects and classes ------------------------------------------------------------

DWORD CArchive::NewMapIndex() {
    if (m_nMapCount >= nMaxMapCount) ThrowArchive(CArchiveException::badIndex);
    return m_nMapCount++;
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
    if (!m_bStoring) ThrowArchive(CArchiveException::readOnly);
    if (pClassRef == nullptr || !pClassRef->IsSerializable()) ThrowArchive(CArchiveException::badClass);
    auto it = m_storeMap.find(pClassRef);
    if (it != m_storeMap.end()) {
        DWORD nClassIndex = it->second;
        if (nClassIndex < wBigObjectTag)
            *this << static_cast<WORD>(wClassTag | nClassIndex);
        else
            *this << wBigObjectTag << static_cast<DWORD>(dwBigClassTag | nClassIndex);
        return;
    }
    size_t nLen = std::strlen(pClassRef->m_lpszClassName);
    DWORD nIndex = NewMapIndex();
    *this << wNewClassTag << static_cast<WORD>(pClassRef->m_wSchema) << static_cast<WORD>(nLen);
    Write(pClassRef->m_lpszClassName, static_cast<UINT>(nLen));
    m_storeMap[pClassRef] = nIndex;
}

void CArchive::WriteObject(const CObject* pOb) {
    if (!m_bStoring) ThrowArchive(CArchiveException::readOnly);
    if (pOb == nullptr) {
        *this << wNullTag;
        return;
    }
    auto it = m_storeMap.find(pOb);
    if (it != m_storeMap.end()) {
        DWORD nObIndex = it->second;
        if (nObIndex < wBigObjectTag)
            *this << static_cast<WORD>(nObIndex);
        else
            *this << wBigObjectTag << nObIndex;
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    m_storeMap[pOb] = NewMapIndex();
    const_cast<CObject*>(pOb)->Serialize(*this);
}

void CArchive::LoadNewClass(const CRuntimeClass*& pClass, UINT& nSchema) {
    WORD wSchema, nLen;
    *this >> wSchema >> nLen;
    if (nLen == 0 || nLen >= 64) ThrowArchive(CArchiveException::badClass);
    char name[64];
    EnsureRead(name, nLen);
    pClass = CRuntimeClass::FromName(name, nLen);
    if (pClass == nullptr) ThrowArchive(CArchiveException::badClass);
    nSchema = wSchema;
    if ((pClass->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema && !(pClass->m_wSchema & VERSIONABLE_SCHEMA))
        ThrowArchive(CArchiveException::badSchema);
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag) {
    if (m_bStoring) ThrowArchive(CArchiveException::writeOnly);
    WORD wTag;
    *this >> wTag;
    DWORD obTag;
    if (wTag == wBigObjectTag) {
        *this >> obTag;
    } else {
        obTag = (static_cast<DWORD>(wTag & wClassTag) << 16) | (wTag & ~wClassTag);
    }
    if (!(obTag & dwBigClassTag)) {
        if (pObTag == nullptr) ThrowArchive(CArchiveException::badIndex);
        *pObTag = obTag;
        return nullptr;
    }
    const CRuntimeClass* pClassRef;
    UINT nSchema;
    if (wTag == wNewClassTag) {
        LoadNewClass(pClassRef, nSchema);
        NewMapIndex();
        m_loadMap.push_back({LoadEntry::Class, nSchema, pClassRef});
    } else {
        DWORD nClassIndex = obTag & ~dwBigClassTag;
        if (nClassIndex == 0 || nClassIndex >= m_loadMap.size() || m_loadMap[nClassIndex].kind != LoadEntry::Class)
            ThrowArchive(CArchiveException::badIndex);
        pClassRef = static_cast<const CRuntimeClass*>(m_loadMap[nClassIndex].p);
        nSchema = m_loadMap[nClassIndex].schema;
    }
    if (pClassRefRequested && !pClassRef->IsDerivedFrom(pClassRefRequested)) ThrowArchive(CArchiveException::badClass);
    if (pSchema) *pSchema = nSchema;
    if (pObTag) *pObTag = 0;
    return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef) {
    if (m_bStoring)
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef);
}

void CArchive::MapObject(const CObject* pOb) {
    if (m_bStoring) {
        if (pOb && m_storeMap.find(pOb) == m_storeMap.end()) m_storeMap[pOb] = NewMapIndex();
    } else {
        NewMapIndex();
        m_loadMap.push_back({LoadEntry::Object, 0, pOb});
    }
}

namespace {
CObject* Create(const CRuntimeClass* pClass) {
    CObject* pOb;
    try {
        pOb = pClass->CreateObject();
    } catch (std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    if (pOb == nullptr) AfxThrowMemoryException();
    return pOb;
}
}  // namespace

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
    UINT nSchema = 0;
    DWORD obTag = 0;
    const CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
    if (pClassRef == nullptr) {
        if (obTag >= m_loadMap.size() || m_loadMap[obTag].kind != LoadEntry::Object)
            ThrowArchive(CArchiveException::badIndex);
        CObject* pOb = const_cast<CObject*>(static_cast<const CObject*>(m_loadMap[obTag].p));
        if (pOb && pClassRefRequested && !pOb->IsKindOf(pClassRefRequested)) ThrowArchive(CArchiveException::badClass);
        return pOb;
    }
    if (m_nReadDepth >= nMaxReadDepth) ThrowArchive(CArchiveException::genericException);
    CObject* pOb = Create(pClassRef);
    size_t index = m_loadMap.size();
    try {
        MapObject(pOb);
    } catch (...) {
        delete pOb;
        throw;
    }
    UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    ++m_nReadDepth;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // The half-read object goes; later references to its index are refused.
        --m_nReadDepth;
        m_loadMap[index] = {LoadEntry::Dead, 0, nullptr};
        delete pOb;
        throw;
    }
    --m_nReadDepth;
    m_nObjectSchema = nSchemaSave;
    return pOb;
}

CObject* CArchive::ReadClassAndCreate(const CRuntimeClass* pExpectedBase) {
    UINT nSchema = 0;
    DWORD obTag = 0;
    const CRuntimeClass* pClassRef = ReadClass(pExpectedBase, &nSchema, &obTag);
    if (pClassRef == nullptr) {
        if (obTag == 0) return nullptr;
        ThrowArchive(CArchiveException::badIndex);
    }
    CObject* pOb = Create(pClassRef);
    m_nObjectSchema = nSchema;
    return pOb;
}

CArchive& operator<<(CArchive& ar, const CObject* pOb) {
    ar.WriteObject(pOb);
    return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& pOb) {
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& pOb) {
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CArchive& operator<<(CArchive& ar, const POINT& v) { return ar << v.x << v.y; }
CArchive& operator>>(CArchive& ar, POINT& v) { return ar >> v.x >> v.y; }
CArchive& operator<<(CArchive& ar, const SIZE& v) { return ar << v.cx << v.cy; }
CArchive& operator>>(CArchive& ar, SIZE& v) { return ar >> v.cx >> v.cy; }
CArchive& operator<<(CArchive& ar, const RECT& v) { return ar << v.left << v.top << v.right << v.bottom; }
CArchive& operator>>(CArchive& ar, RECT& v) { return ar >> v.left >> v.top >> v.right >> v.bottom; }

CArchive& operator<<(CArchive& ar, const COleDateTime& v) {
    return ar << static_cast<LONG>(v.GetStatus()) << static_cast<DATE>(v);
}
CArchive& operator>>(CArchive& ar, COleDateTime& v) {
    LONG status;
    DATE dt;
    ar >> status >> dt;
    v = COleDateTime(dt);
    // A status the type does not know counts as invalid.
    v.SetStatus(status >= -1 && status <= 2 ? static_cast<COleDateTime::DateTimeStatus>(status)
                                            : COleDateTime::invalid);
    return ar;
}
CArchive& operator<<(CArchive& ar, const COleDateTimeSpan& v) {
    return ar << static_cast<LONG>(v.GetStatus()) << static_cast<double>(v);
}
CArchive& operator>>(CArchive& ar, COleDateTimeSpan& v) {
    LONG status;
    double span;
    ar >> status >> span;
    v = COleDateTimeSpan(span);
    v.SetStatus(status >= 0 && status <= 2 ? static_cast<COleDateTimeSpan::DateTimeSpanStatus>(status)
                                           : COleDateTimeSpan::invalid);
    return ar;
}
CArchive& operator<<(CArchive& ar, const CTime& v) { return ar << static_cast<LONGLONG>(v.GetTime()); }
CArchive& operator>>(CArchive& ar, CTime& v) {
    LONGLONG t;
    ar >> t;
    v = CTime(t);
    return ar;
}
