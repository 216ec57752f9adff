// CFile over a POSIX descriptor and CMemFile over a memory block.
//
// Paths are CStringW; both '\\' and '/' separate folders, and the path is
// turned into UTF-8 with '/' only at the system call. Share modes become
// advisory flock locks (exclusive: LOCK_EX, deny-write/deny-read: LOCK_SH;
// an open that denies nothing probes for a conflict), so our own programs
// see sharingViolation where the original did; foreign programs are not stopped.
#pragma once

#include <cstdint>

#include "platform/core/cstring.h"
#include "platform/core/datetime.h"
#include "platform/core/exceptions.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

struct CFileStatus {
    CTime m_ctime;  // Linux keeps no creation time: the status change time
    CTime m_mtime;
    CTime m_atime;
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;  // CFile::Attribute bits, masked with 0x27
    CStringW m_szFullName;
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum Attribute : BYTE { normal = 0x00, readOnly = 0x01, hidden = 0x02, system = 0x04, volume = 0x08,
                            directory = 0x10, archive = 0x20 };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile();
    // Opens or raises CFileException.
    CFile(const char16_t* lpszFileName, UINT nOpenFlags);
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // False on failure, with the cause in *pError when given.
    virtual bool Open(const char16_t* lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual ULONGLONG GetPosition() const;
    virtual void Flush();
    virtual void Close();
    // Closes without raising anything.
    virtual void Abort();
    bool IsOpen() const { return m_fd >= 0; }

    CStringW GetFilePath() const { return m_strFileName; }
    CStringW GetFileName() const;   // the last path component
    CStringW GetFileTitle() const;  // the last component without its extension
    void SetFilePath(const char16_t* lpszNewName) { m_strFileName = lpszNewName; }

    // Direct access to a file's own storage, for archives over files held in
    // memory. Writing: room for at least nMinRoom bytes from the position
    // (the file grows as Write would make it); reading: the bytes from the
    // position to the end. The window [pBegin, pEnd) stays valid until the
    // file is next grown, written or closed; DirectAdvance(n) then moves the
    // position past n bytes used there (writing: the file ends at least
    // there). False for files without such storage.
    virtual bool GetDirectBuffer(size_t nMinRoom, bool bWriting, BYTE*& pBegin, BYTE*& pEnd);
    virtual void DirectAdvance(size_t n, bool bWriting);

    bool GetStatus(CFileStatus& rStatus) const;
    static bool GetStatus(const char16_t* lpszFileName, CFileStatus& rStatus);
    static void Remove(const char16_t* lpszFileName);
    static void Rename(const char16_t* lpszOldName, const char16_t* lpszNewName);

    // A path in the form for system calls: UTF-8, '\\' turned into '/'.
    static std::string SystemPath(const char16_t* lpszFileName);

protected:
    int m_fd = -1;
    CStringW m_strFileName;
};

// A file in memory. It grows as it is written (in steps of nGrowBytes, 1024
// by default; larger files grow geometrically), or is attached to a
// caller's block without copying.
class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    // Attaches the caller's block without copying. nGrowBytes 0: the block
    // is the file's content and the file cannot grow beyond it (writing past
    // it raises diskFull). Otherwise the file starts empty in the block and,
    // when it outgrows it, moves to a block of its own (the caller's block is
    // never reallocated or freed).
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Gives the block to the caller (who frees it with free() when the file
    // allocated it) and empties the file.
    BYTE* Detach();

    bool Open(const char16_t*, UINT, CFileException* pError = nullptr) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override { return m_nFileSize; }
    void SetLength(ULONGLONG dwNewLen) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }

    bool GetDirectBuffer(size_t nMinRoom, bool bWriting, BYTE*& pBegin, BYTE*& pEnd) override;
    void DirectAdvance(size_t n, bool bWriting) override;

    // The bytes written so far (valid until the next write).
    const BYTE* GetData() const { return m_lpBuffer; }
    BYTE* GetData() { return m_lpBuffer; }

private:
    void GrowFile(size_t dwNewLen);
    void FreeBuffer();

    UINT m_nGrowBytes;
    size_t m_nPosition = 0;
    size_t m_nBufferSize = 0;
    size_t m_nFileSize = 0;
    BYTE* m_lpBuffer = nullptr;
    bool m_bAutoDelete = true;
};
