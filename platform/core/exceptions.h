// The exception classes of the layer. They are thrown by value and caught by
// reference (catch (CException& e)); Delete() is kept so that ported catch
// blocks compile, and does nothing.
//
// Error texts are our own Japanese texts, one per cause. ReportError shows
// the text through the report handler that the user interface installs
// (SetExceptionReportHandler); library code never opens a window itself.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "platform/core/cstring.h"
#include "platform/core/types.h"

class CException : public std::exception {
public:
    CException() = default;
    ~CException() override = default;

    // Copies the message into `buffer` (at most maxChars units including the
    // terminator). Returns false when there is no message (the buffer then
    // holds an empty text when maxChars > 0).
    virtual bool GetErrorMessage(char16_t* buffer, UINT maxChars, UINT* helpContext = nullptr) const;
    // The message as a string; the classes below override this.
    virtual CStringW GetMessageText() const;
    // Shows the message through the report handler; returns its answer
    // (IDOK when no handler is installed). `defaultId` names a string
    // resource used when the exception has no message.
    virtual int ReportError(UINT type = 0 /* MB_OK */, UINT defaultId = 0) const;
    void Delete() {}
    const char* what() const noexcept override;

private:
    mutable std::string m_what;
};

class CSimpleException : public CException {};

class CMemoryException : public CSimpleException {
public:
    CStringW GetMessageText() const override;
};

class CInvalidArgException : public CSimpleException {
public:
    CStringW GetMessageText() const override;
};

class CNotSupportedException : public CSimpleException {
public:
    CStringW GetMessageText() const override;
};

class CResourceException : public CSimpleException {
public:
    CStringW GetMessageText() const override;
};

// Thrown to end an operation after the user has already been told.
class CUserException : public CSimpleException {
public:
    CStringW GetMessageText() const override;
};

class CArchiveException : public CException {
public:
    enum {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
        bufferFull = 8,  // reserved by the original; not raised by the layer
    };
    explicit CArchiveException(int cause = none, const char16_t* fileName = nullptr);
    CStringW GetMessageText() const override;

    int m_cause;
    CStringW m_strFileName;
};

class CFileException : public CException {
public:
    enum {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };
    explicit CFileException(int cause = none, LONG osError = -1, const char16_t* fileName = nullptr);
    CStringW GetMessageText() const override;

    // The cause for an errno value (ENOENT -> fileNotFound, EACCES/EPERM ->
    // accessDenied, ENOSPC -> diskFull, ...); genericException for others.
    static int ErrnoToException(int err);
    // The same for a call's failure on the file: a file not found because
    // the folder that would hold it is missing is a bad path, told as the
    // missing folder.
    static int ErrnoToException(int err, const char16_t* fileName);
    // Throws a CFileException for an errno value on the file (as the
    // two-argument ErrnoToException), keeping it as the OS error.
    [[noreturn]] static void ThrowErrno(int err, const char16_t* fileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CStringW m_strFileName;
};

using RETCODE = int16_t;

class CDBException : public CException {
public:
    CDBException(RETCODE retCode = 0, const CStringW& error = CStringW(), const CStringW& state = CStringW());
    CStringW GetMessageText() const override;

    RETCODE m_nRetCode;
    CStringW m_strError;               // the driver's message text
    CStringW m_strStateNativeOrigin;   // "State:%s,Native:%d,Origin:%s" lines
};

class CInternetException : public CException {
public:
    explicit CInternetException(DWORD error = 0, DWORD_PTR context = 0);
    CStringW GetMessageText() const override;

    DWORD m_dwError;
    DWORD_PTR m_dwContext;
};

// ---- throw helpers ------------------------------------------------------------
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowArchiveException(int cause, const char16_t* fileName = nullptr);
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, const char16_t* fileName = nullptr);
[[noreturn]] void AfxThrowDBException(RETCODE retCode, const CStringW& error = CStringW(), const CStringW& state = CStringW());
[[noreturn]] void AfxThrowInternetException(DWORD_PTR context, DWORD error = 0);

// ---- reporting ------------------------------------------------------------------
// The user interface installs a handler that shows `text` as a message box of
// the given MB_* type and returns the button (IDOK ...). Tests install one that
// records the texts. Returns the previous handler.
using ExceptionReportHandler = std::function<int(const CStringW& text, UINT type)>;
ExceptionReportHandler SetExceptionReportHandler(ExceptionReportHandler handler);
