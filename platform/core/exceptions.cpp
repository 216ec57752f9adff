#include "platform/core/exceptions.h"

#include <cerrno>
#include <mutex>
#include <new>

#include "platform/core/file.h"
#include "platform/core/lasterror.h"

namespace {

std::mutex g_handlerMutex;
ExceptionReportHandler& Handler() {
    static ExceptionReportHandler h;
    return h;
}

constexpr int kIdOk = 1;

// Appends the file name, when there is one, as the second line.
CStringW WithFile(const char16_t* text, const CStringW& file) {
    CStringW r(text);
    if (!file.IsEmpty()) {
        r += u"\r\n";
        r += file;
    }
    return r;
}

}  // namespace

ExceptionReportHandler SetExceptionReportHandler(ExceptionReportHandler handler) {
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    ExceptionReportHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

// ---- CException -----------------------------------------------------------------

CStringW CException::GetMessageText() const { return CStringW(); }

bool CException::GetErrorMessage(char16_t* buffer, UINT maxChars, UINT* helpContext) const {
    if (helpContext) *helpContext = 0;
    const CStringW text = GetMessageText();
    if (buffer && maxChars > 0) wcscpy16_s(buffer, maxChars, text.GetString());
    return !text.IsEmpty();
}

int CException::ReportError(UINT type, UINT defaultId) const {
    CStringW text = GetMessageText();
    if (text.IsEmpty() && defaultId != 0) text.LoadString(defaultId);
    if (text.IsEmpty()) text = u"エラーが発生しました。";
    ExceptionReportHandler h;
    {
        std::lock_guard<std::mutex> lock(g_handlerMutex);
        h = Handler();
    }
    return h ? h(text, type) : kIdOk;
}

const char* CException::what() const noexcept {
    try {
        m_what = GetMessageText().ToUtf8();
    } catch (...) {
        m_what.clear();
    }
    return m_what.c_str();
}

CStringW CMemoryException::GetMessageText() const { return u"メモリが不足しています。"; }
CStringW CInvalidArgException::GetMessageText() const { return u"無効な引数が渡されました。"; }
CStringW CNotSupportedException::GetMessageText() const { return u"サポートされていない操作です。"; }
CStringW CResourceException::GetMessageText() const { return u"リソースが不足しています。"; }
CStringW CUserException::GetMessageText() const { return CStringW(); }

// ---- CArchiveException ----------------------------------------------------------

CArchiveException::CArchiveException(int cause, const char16_t* fileName)
    : m_cause(cause), m_strFileName(fileName) {}

CStringW CArchiveException::GetMessageText() const {
    static const char16_t* const texts[] = {
        u"エラーはありません。",
        u"ファイルの読み書き中に原因不明のエラーが発生しました。",
        u"読み込み専用のアーカイブに書き込もうとしました。",
        u"ファイルの終わりを越えて読み込もうとしました。",
        u"書き込み専用のアーカイブから読み込もうとしました。",
        u"ファイルの形式が正しくありません。",
        u"予期しない種類のオブジェクトが含まれています。",
        u"サポートされていないバージョンのオブジェクトが含まれています。",
        u"アーカイブのバッファーがいっぱいです。",
    };
    const int n = static_cast<int>(sizeof(texts) / sizeof(texts[0]));
    return WithFile(m_cause >= 0 && m_cause < n ? texts[m_cause] : texts[genericException], m_strFileName);
}

// ---- CFileException -------------------------------------------------------------

CFileException::CFileException(int cause, LONG osError, const char16_t* fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

CStringW CFileException::GetMessageText() const {
    static const char16_t* const texts[] = {
        u"エラーはありません。",
        u"ファイルの処理中に原因不明のエラーが発生しました。",
        u"ファイルが見つかりません。",
        u"パスが正しくありません。",
        u"開いているファイルが多すぎます。",
        u"ファイルへのアクセスが拒否されました。",
        u"無効なファイルハンドルが使われました。",
        u"現在の作業ディレクトリは削除できません。",
        u"ディレクトリがいっぱいです。",
        u"ファイルの位置を設定できませんでした。",
        u"ハードウェアの入出力エラーが発生しました。",
        u"ファイルは他のプロセスで使用中です。",
        u"ファイルの領域はロックされています。",
        u"ディスクがいっぱいです。",
        u"ファイルの終わりを越えてアクセスしようとしました。",
    };
    // A cause the causes above do not tell apart (a link loop or a missing
    // folder among the bad paths, a folder where the file was to be or a
    // read-only file system among the refusals) is told in its own words.
    if (m_cause == badPath && m_lOsError == ENOENT) return WithFile(u"フォルダーが見つかりません。", m_strFileName);
    if (m_cause != none && m_lOsError > 0)
        if (const char16_t* own = LayerErrorText(ErrnoToLastError(static_cast<int>(m_lOsError))))
            return WithFile(own, m_strFileName);
    const int n = static_cast<int>(sizeof(texts) / sizeof(texts[0]));
    return WithFile(m_cause >= 0 && m_cause < n ? texts[m_cause] : texts[genericException], m_strFileName);
}

int CFileException::ErrnoToException(int err) {
    switch (err) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return accessDenied;
    case EBADF: return invalidFile;
    case ENOSPC:
    case EDQUOT: return diskFull;
    case ESPIPE: return badSeek;
    case EIO: return hardIO;
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK: return sharingViolation;
    case EDEADLK:
    case ENOLCK: return lockViolation;
    default: return genericException;
    }
}

int CFileException::ErrnoToException(int err, const char16_t* fileName) {
    if (err == ENOENT && fileName && fileName[0] != u'\0' && FolderOfPathMissing(CFile::SystemPath(fileName)))
        return badPath;
    return ErrnoToException(err);
}

void CFileException::ThrowErrno(int err, const char16_t* fileName) {
    throw CFileException(ErrnoToException(err, fileName), err, fileName);
}

// ---- CDBException / CInternetException ------------------------------------------

CDBException::CDBException(RETCODE retCode, const CStringW& error, const CStringW& state)
    : m_nRetCode(retCode), m_strError(error), m_strStateNativeOrigin(state) {}

CStringW CDBException::GetMessageText() const {
    if (!m_strError.IsEmpty()) return m_strError;
    if (m_nRetCode == 1008) return u"更新または削除された行がありません。";
    return u"データベースの処理中にエラーが発生しました。";
}

CInternetException::CInternetException(DWORD error, DWORD_PTR context) : m_dwError(error), m_dwContext(context) {}

CStringW CInternetException::GetMessageText() const {
    CStringW r;
    r.Format(u"インターネットの処理中にエラーが発生しました。(%u)", m_dwError);
    return r;
}

// ---- throw helpers --------------------------------------------------------------

void AfxThrowMemoryException() { throw CMemoryException(); }
void AfxThrowInvalidArgException() { throw CInvalidArgException(); }
void AfxThrowNotSupportedException() { throw CNotSupportedException(); }
void AfxThrowResourceException() { throw CResourceException(); }
void AfxThrowUserException() { throw CUserException(); }
void AfxThrowArchiveException(int cause, const char16_t* fileName) { throw CArchiveException(cause, fileName); }
void AfxThrowFileException(int cause, LONG osError, const char16_t* fileName) {
    throw CFileException(cause, osError, fileName);
}
void AfxThrowDBException(RETCODE retCode, const CStringW& error, const CStringW& state) {
    throw CDBException(retCode, error, state);
}
void AfxThrowInternetException(DWORD_PTR context, DWORD error) { throw CInternetException(error, context); }
