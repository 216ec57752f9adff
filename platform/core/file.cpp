#include "platform/core/file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/hugepages.h"

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CMemFile, CFile)

namespace {

[[noreturn]] void ThrowErrno(int err, const CStringW& name) { CFileException::ThrowErrno(err, name.GetString()); }

int LastSeparator(const CStringW& path) {
    for (int i = path.GetLength() - 1; i >= 0; --i)
        if (path[i] == u'\\' || path[i] == u'/') return i;
    return -1;
}

}  // namespace

std::string CFile::SystemPath(const char16_t* lpszFileName) {
    CStringW p(lpszFileName ? lpszFileName : u"");
    p.Replace(u'\\', u'/');
    return p.ToUtf8();
}

CFile::CFile() = default;

CFile::CFile(const char16_t* lpszFileName, UINT nOpenFlags) {
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e)) throw e;
}

CFile::~CFile() {
    if (m_fd >= 0) Abort();
}

bool CFile::Open(const char16_t* lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (m_fd >= 0) Abort();
    m_strFileName = lpszFileName ? lpszFileName : u"";
    int flags = O_CLOEXEC;
    switch (nOpenFlags & 3) {
        case modeRead: flags |= O_RDONLY; break;
        case modeWrite: flags |= O_WRONLY; break;
        case modeReadWrite: flags |= O_RDWR; break;
        default:
            if (pError) *pError = CFileException(CFileException::genericException, EINVAL, m_strFileName.GetString());
            return false;
    }
    if (nOpenFlags & modeCreate) {
        flags |= O_CREAT;
        if (!(nOpenFlags & modeNoTruncate)) flags |= O_TRUNC;
    }
    std::string path = SystemPath(m_strFileName.GetString());
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd >= 0) {
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            fd = -1;
            errno = EACCES;
        }
    }
    if (fd < 0) {
        int err = errno;
        if (pError)
            *pError = CFileException(CFileException::ErrnoToException(err, m_strFileName.GetString()), err,
                                     m_strFileName.GetString());
        return false;
    }
    // Share modes as advisory locks: exclusive holds LOCK_EX, deny-write and
    // deny-read hold LOCK_SH. An open that denies nothing only probes: for
    // writing it must be able to take LOCK_EX (nobody denies writing), for
    // reading LOCK_SH (nobody holds the file exclusively).
    int lock = 0;
    bool keep = true;
    switch (nOpenFlags & 0x70) {
        case shareExclusive: lock = LOCK_EX; break;
        case shareDenyWrite:
        case shareDenyRead: lock = LOCK_SH; break;
        default:
            lock = (nOpenFlags & 3) != modeRead ? LOCK_EX : LOCK_SH;
            keep = false;
            break;
    }
    bool locked = ::flock(fd, lock | LOCK_NB) == 0;
    if (locked && !keep) ::flock(fd, LOCK_UN);
    if (!locked) {
        int err = errno;
        ::close(fd);
        if (pError)
            *pError = CFileException(err == EWOULDBLOCK ? CFileException::sharingViolation
                                                        : CFileException::ErrnoToException(err),
                                     err, m_strFileName.GetString());
        return false;
    }
    m_fd = fd;
    return true;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (m_fd < 0) AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName.GetString());
    size_t done = 0;
    while (done < nCount) {
        ssize_t n = ::read(m_fd, static_cast<BYTE*>(lpBuf) + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno, m_strFileName);
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<UINT>(done);
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    if (m_fd < 0) AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName.GetString());
    size_t done = 0;
    while (done < nCount) {
        ssize_t n = ::write(m_fd, static_cast<const BYTE*>(lpBuf) + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno, m_strFileName);
        }
        if (n == 0) AfxThrowFileException(CFileException::diskFull, ENOSPC, m_strFileName.GetString());
        done += static_cast<size_t>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    if (m_fd < 0) AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName.GetString());
    int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : -1;
    if (whence < 0) AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName.GetString());
    off_t r = ::lseek(m_fd, static_cast<off_t>(lOff), whence);
    if (r < 0) {
        int err = errno;
        AfxThrowFileException(err == EINVAL ? CFileException::badSeek : CFileException::ErrnoToException(err), err,
                              m_strFileName.GetString());
    }
    return static_cast<ULONGLONG>(r);
}

ULONGLONG CFile::GetLength() const {
    if (m_fd < 0) AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName.GetString());
    struct stat st;
    if (::fstat(m_fd, &st) != 0) ThrowErrno(errno, m_strFileName);
    if (!S_ISREG(st.st_mode)) AfxThrowNotSupportedException();
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG dwNewLen) {
    if (m_fd < 0) AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName.GetString());
    if (dwNewLen > static_cast<ULONGLONG>(LLONG_MAX) || ::ftruncate(m_fd, static_cast<off_t>(dwNewLen)) != 0)
        ThrowErrno(errno ? errno : EINVAL, m_strFileName);
}

ULONGLONG CFile::GetPosition() const {
    if (m_fd < 0) AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName.GetString());
    off_t r = ::lseek(m_fd, 0, SEEK_CUR);
    if (r < 0) ThrowErrno(errno, m_strFileName);
    return static_cast<ULONGLONG>(r);
}

void CFile::Flush() {
    if (m_fd < 0) return;
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS) ThrowErrno(errno, m_strFileName);
}

void CFile::Close() {
    if (m_fd < 0) return;
    int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno, m_strFileName);
}

void CFile::Abort() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

CStringW CFile::GetFileName() const { return m_strFileName.Mid(LastSeparator(m_strFileName) + 1); }

CStringW CFile::GetFileTitle() const {
    CStringW name = GetFileName();
    int dot = name.ReverseFind(u'.');
    return dot > 0 ? name.Left(dot) : name;
}

namespace {
bool StatusOf(const struct stat& st, CFileStatus& r) {
    r.m_ctime = CTime(static_cast<int64_t>(st.st_ctime));
    r.m_mtime = CTime(static_cast<int64_t>(st.st_mtime));
    r.m_atime = CTime(static_cast<int64_t>(st.st_atime));
    r.m_size = S_ISREG(st.st_mode) ? static_cast<ULONGLONG>(st.st_size) : 0;
    BYTE a = 0;
    if (S_ISDIR(st.st_mode))
        a |= CFile::directory;
    else
        a |= CFile::archive;
    if (!(st.st_mode & S_IWUSR)) a |= CFile::readOnly;
    r.m_attribute = a;
    return true;
}
}  // namespace

bool CFile::GetDirectBuffer(size_t, bool, BYTE*&, BYTE*&) { return false; }
void CFile::DirectAdvance(size_t, bool) {}

bool CFile::GetStatus(CFileStatus& rStatus) const {
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return false;
    StatusOf(st, rStatus);
    rStatus.m_szFullName = m_strFileName;
    return true;
}

bool CFile::GetStatus(const char16_t* lpszFileName, CFileStatus& rStatus) {
    struct stat st;
    if (::stat(SystemPath(lpszFileName).c_str(), &st) != 0) return false;
    StatusOf(st, rStatus);
    rStatus.m_szFullName = lpszFileName;
    return true;
}

void CFile::Remove(const char16_t* lpszFileName) {
    if (::unlink(SystemPath(lpszFileName).c_str()) != 0) ThrowErrno(errno, CStringW(lpszFileName));
}

void CFile::Rename(const char16_t* lpszOldName, const char16_t* lpszNewName) {
    if (::rename(SystemPath(lpszOldName).c_str(), SystemPath(lpszNewName).c_str()) != 0)
        ThrowErrno(errno, CStringW(lpszOldName));
}

// ---- CMemFile ------------------------------------------------------------------------

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() { FreeBuffer(); }

void CMemFile::FreeBuffer() {
    if (m_bAutoDelete) std::free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
    FreeBuffer();
    m_nGrowBytes = nGrowBytes;
    m_lpBuffer = lpBuffer;
    m_nBufferSize = nBufferSize;
    // A fixed block is the file's content; a growable one starts empty.
    m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
    m_nPosition = 0;
    m_bAutoDelete = false;
}

BYTE* CMemFile::Detach() {
    BYTE* p = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = true;
    return p;
}

bool CMemFile::Open(const char16_t*, UINT, CFileException*) { AfxThrowNotSupportedException(); }

void CMemFile::Close() { FreeBuffer(); m_bAutoDelete = true; }

void CMemFile::GrowFile(size_t dwNewLen) {
    if (dwNewLen <= m_nBufferSize) return;
    if (m_nGrowBytes == 0) AfxThrowFileException(CFileException::diskFull, -1, nullptr);
    size_t newSize = m_nBufferSize;
    // Steps of nGrowBytes, and at least half the present size, so that large
    // files do not copy themselves over and over.
    size_t step = std::max<size_t>(m_nGrowBytes, m_nBufferSize / 2);
    while (newSize < dwNewLen) {
        if (newSize > SIZE_MAX - step) AfxThrowMemoryException();
        newSize += step;
    }
    BYTE* p;
    if (m_bAutoDelete) {
        p = static_cast<BYTE*>(std::realloc(m_lpBuffer, newSize));
    } else {
        // The caller's block is never reallocated: the file moves to its own copy.
        p = static_cast<BYTE*>(std::malloc(newSize));
        if (p && m_nFileSize) std::memcpy(p, m_lpBuffer, m_nFileSize);
    }
    if (!p) AfxThrowMemoryException();
    platform::AdviseHugePages(p, newSize);
    m_bAutoDelete = true;
    m_lpBuffer = p;
    m_nBufferSize = newSize;
}

bool CMemFile::GetDirectBuffer(size_t nMinRoom, bool bWriting, BYTE*& pBegin, BYTE*& pEnd) {
    if (bWriting) {
        if (nMinRoom > SIZE_MAX / 2 - m_nPosition) AfxThrowMemoryException();
        const size_t need = m_nPosition + nMinRoom;
        if (need > m_nBufferSize) {
            if (nMinRoom == 0) {  // nothing to write yet: no growing either
                pBegin = pEnd = m_lpBuffer + m_nBufferSize;
                return true;
            }
            GrowFile(need);
        }
        // A position beyond the end reads back as zeros once written past.
        if (m_nPosition > m_nFileSize && m_nPosition <= m_nBufferSize)
            std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
        pBegin = m_lpBuffer + std::min(m_nPosition, m_nBufferSize);
        pEnd = m_lpBuffer + m_nBufferSize;
    } else {
        pEnd = m_lpBuffer + m_nFileSize;
        pBegin = m_lpBuffer + std::min(m_nPosition, m_nFileSize);
    }
    return true;
}

void CMemFile::DirectAdvance(size_t n, bool bWriting) {
    m_nPosition += n;
    if (bWriting && n > 0 && m_nPosition > m_nFileSize) m_nFileSize = m_nPosition;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
    if (m_nPosition >= m_nFileSize || nCount == 0) return 0;
    size_t n = std::min<size_t>(nCount, m_nFileSize - m_nPosition);
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0) return;
    size_t end = m_nPosition + nCount;
    if (end > m_nBufferSize) GrowFile(end);
    if (m_nPosition > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = end;
    if (m_nPosition > m_nFileSize) m_nFileSize = m_nPosition;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
    LONGLONG base = nFrom == begin ? 0 : nFrom == current ? static_cast<LONGLONG>(m_nPosition)
                                   : nFrom == end       ? static_cast<LONGLONG>(m_nFileSize)
                                                        : -1;
    if (base < 0 || (lOff < 0 && -lOff > base)) AfxThrowFileException(CFileException::badSeek, -1, nullptr);
    m_nPosition = static_cast<size_t>(base + lOff);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen) {
    if (dwNewLen > SIZE_MAX / 2) AfxThrowMemoryException();
    if (dwNewLen > m_nBufferSize) GrowFile(static_cast<size_t>(dwNewLen));
    if (dwNewLen > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, static_cast<size_t>(dwNewLen) - m_nFileSize);
    m_nFileSize = static_cast<size_t>(dwNewLen);
    if (m_nPosition > m_nFileSize) m_nPosition = m_nFileSize;
}
