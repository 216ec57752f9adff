// CStdioFile: a CFile with the C runtime's text mode.
//
// A file opened without CFile::typeBinary is a text file: writing turns each
// LF into CR LF, reading turns CR LF into LF and stops at byte 0x1A (the old
// end-of-file mark). A file opened with typeBinary passes bytes unchanged.
// Narrow <-> wide conversion of the line helpers uses code page 932.
// Written bytes are buffered as a C stream buffers them; Flush, Seek, Read,
// Close, GetLength and the destructor pass them on.
#pragma once

#include <string>

#include "platform/core/file.h"

class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile() = default;
    // Writes what is still buffered (errors are dropped here; call Flush or
    // Close to see them).
    ~CStdioFile() override;

    bool Open(const char16_t* lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    // The position of the underlying file, less a byte held back while
    // joining a CR LF pair that a read split.
    ULONGLONG GetPosition() const override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    // One line without its end (LF or, in binary mode, CR LF); false at the
    // end of the file when nothing was read.
    virtual BOOL ReadString(CStringW& rString);
    // The text as CP932 bytes; "\n" becomes CR LF in text mode.
    virtual void WriteString(const char16_t* lpsz);

    bool IsTextMode() const { return m_bText; }

private:
    void ResetText();
    void FlushBuffer() const;

    bool m_bText = true;
    bool m_bEof = false;   // byte 0x1A was met
    int m_nPending = -1;   // a byte read ahead after a trailing CR
    mutable std::string m_write;  // bytes written and not yet passed on
};
