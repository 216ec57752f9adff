#include "morv/cabinet.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "morv/process.h"
#include "morv/window.h"
#include "platform/cab/cab_reader.h"
#include "platform/cab/cab_writer.h"
#include "platform/core/cp932.h"
#include "platform/os/eventlog.h"
#include "platform/os/message.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"

using platform::cab::CabReader;
using platform::cab::CabWriter;

namespace {

// The cabinet open in the process (null when none).
SCabinet* g_openCabinet = nullptr;

// Passes over the members: the low byte says what is done, kAll that every
// member is taken (into the one target folder) instead of the listed ones.
enum : int { kPassExtract = 0, kPassList = 1, kPassMeasure = 2, kAll = 0x100 };

std::u16string U16(const CStringW& s) { return std::u16string(s.GetString(), static_cast<size_t>(s.GetLength())); }
CStringW W(const std::u16string& s) { return CStringW(s.c_str(), static_cast<int>(s.size())); }

// The part of a path behind its last separator.
CStringW FileNamePart(const CStringW& path) {
    const int cut = path.FindOneOf(u"\\/") < 0 ? -1 : std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
    return cut < 0 ? path : path.Mid(cut + 1);
}

CStringW TrimSeparators(const char16_t* path) {
    CStringW p(path ? path : u"");
    while (p.GetLength() > 1 && (p[p.GetLength() - 1] == u'\\' || p[p.GetLength() - 1] == u'/'))
        p = p.Left(p.GetLength() - 1);
    return p;
}

bool IsFolder(const CStringW& path) {
    struct stat st {};
    return !path.IsEmpty() && ::stat(CFile::SystemPath(path.GetString()).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// folder + "\" + the safe form of name; empty when the name is refused.
CStringW JoinSafe(const CStringW& folder, const CStringW& name) {
    const std::u16string safe = platform::cab::SafeMemberName(U16(name));
    if (safe.empty()) return CStringW();
    return folder + u"\\" + W(safe);
}

}  // namespace

struct SCabinet::Context {
    // Extraction: the destination of each wanted member and the wanted
    // names (or, when listing, the names found), index-aligned.
    SArray<CStringW> targets;
    SArray<CStringW> members;
    CStringW openPath;    // the extracted file behind `open`
    CStringW openFolder;  // its private folder
    std::unique_ptr<CFile> open;
    int pass = 0;
    ULONGLONG handled = 0;
    bool flushed = false;  // compression: a cabinet was written
    SWaitTimer timer;
};

SCabinet::SCabinet(int method, int memory, int level) {
    const int m = method & 0x0F;
    m_type = static_cast<WORD>(m);
    if (m == 2) m_type |= static_cast<WORD>(std::clamp(level, 1, 7) << 4 | std::clamp(memory, 10, 21) << 8);
    if (m == 3) m_type |= static_cast<WORD>(std::clamp(memory, 15, 21) << 8);
}

SCabinet::~SCabinet() { Close(); }

bool SCabinet::IsOpen() const { return m_writer != nullptr || m_reader != nullptr; }

bool SCabinet::IsOpenFor(int mode) const { return IsOpen() && m_mode == mode && m_context; }

void SCabinet::SetError(int code, uint32_t systemError) {
    if (!m_error) return;
    m_error->oper = code;
    m_error->type = static_cast<int>(systemError);
    m_error->error = code != 0;
}

bool SCabinet::Open(const char16_t* path, int mode) {
    if (IsOpen() || g_openCabinet) return false;
    if (mode != ModeCompress && mode != ModeExtract) return false;
    m_path = path ? path : u"";
    m_mode = mode;
    m_done = m_total = 0;
    if (!m_error) m_error = std::make_unique<ErrorRecord>();
    *m_error = ErrorRecord{};
    if (mode == ModeCompress) {
        m_writer = std::make_unique<CabWriter>(m_type);
        m_writer->onBlock = [this](uint32_t n) { Progress(n); };
    } else {
        m_reader = std::make_unique<CabReader>();
        if (!m_reader->Open(U16(m_path))) {
            SetError(m_reader->Error());
            m_reader.reset();
            return false;
        }
        m_reader->onWrite = [this](uint32_t n) { Progress(n); };
    }
    m_context = std::make_unique<Context>();
    g_openCabinet = this;
    return true;
}

void SCabinet::Close() {
    if (!IsOpen()) return;
    if (m_reader) {
        DeleteOpenFile();
        m_reader.reset();
    }
    if (m_writer) {
        // Nothing was written: say so, unless an earlier failure says more.
        if (m_context && !m_context->flushed && m_error && m_error->oper == 0)
            SetError(platform::cab::kCompressCabFile);
        m_writer.reset();
    }
    m_context.reset();
    if (g_openCabinet == this) g_openCabinet = nullptr;
}

void SCabinet::Progress(uint32_t bytes) {
    m_done += bytes;
    if (!m_context || !m_context->timer.IsTimeOut()) return;
    PostMessageW(m_window, ProgressMessage, static_cast<WPARAM>(m_done), static_cast<LPARAM>(m_total));
    PumpMessageW(m_window, 0, 0);
    m_context->timer.Reset(0, 100);
}

// ---- compression ------------------------------------------------------------

bool SCabinet::CompressionFile(const char16_t* source, const char16_t* name) {
    const CStringA stored = cp932::ToNarrow(name);
    if (m_writer->AddFile(source, std::string(stored.GetString(), static_cast<size_t>(stored.GetLength()))))
        return true;
    SetError(m_writer->Error(), m_writer->SystemError());
    return false;
}

bool SCabinet::CompressionFlush() {
    if (m_writer->Flush(U16(m_path))) {
        m_context->flushed = true;
        return true;
    }
    SetError(m_writer->Error(), m_writer->SystemError());
    return false;
}

bool SCabinet::Compression(const char16_t* source, HWND window) { return Compression(source, nullptr, window); }

bool SCabinet::Compression(const char16_t* source, const char16_t* name, HWND window) {
    if (!IsOpenFor(ModeCompress) || !source) return false;
    CFileStatus status;
    if (!CFile::GetStatus(source, status)) return false;
    const CStringW member = name && *name ? CStringW(name) : FileNamePart(CStringW(source));
    m_total = status.m_size;
    m_window = window;
    const bool ok = CompressionFile(source, member.GetString()) && CompressionFlush();
    m_window = nullptr;
    return ok;
}

bool SCabinet::Compression(const SArray<CStringW>& sources, HWND window) {
    if (!IsOpenFor(ModeCompress) || sources.GetSize() == 0) return false;
    ULONGLONG total = 0;
    for (INT_PTR i = 0; i < sources.GetSize(); ++i) {
        CFileStatus status;
        if (!CFile::GetStatus(sources[i].GetString(), status)) return false;
        total += status.m_size;
    }
    m_total = total;
    m_window = window;
    bool ok = true;
    for (INT_PTR i = 0; ok && i < sources.GetSize(); ++i)
        ok = CompressionFile(sources[i].GetString(), FileNamePart(sources[i]).GetString());
    if (ok) ok = CompressionFlush();
    m_window = nullptr;
    return ok;
}

// ---- extraction -------------------------------------------------------------

bool SCabinet::DecompressionBegin() {
    Context& c = *m_context;
    c.handled = 0;
    const int kind = c.pass & 0xFF;
    const auto& members = m_reader->Members();
    for (size_t i = 0; i < members.size(); ++i) {
        const CStringW name = W(members[i].name);
        INT_PTR index = -1;
        CStringW target;
        if (!(c.pass & kAll)) {
            for (INT_PTR k = c.members.GetSize() - 1; k >= 0; --k)
                if (c.members[k].CompareNoCase(name.GetString()) == 0) {
                    index = k;
                    break;
                }
            if (index < 0) continue;
            target = c.targets[index];
        } else if (kind != kPassList) {
            target = JoinSafe(c.targets[0], name);
        }
        switch (kind) {
        case kPassExtract:
            if (target.IsEmpty()) {  // a refused name
                SetError(platform::cab::kExtractUserAbort);
                return false;
            }
            if (!m_reader->Extract(i, U16(target))) {
                SetError(m_reader->Error(), m_reader->SystemError());
                return false;
            }
            if (index >= 0) {
                c.targets.RemoveAt(index);
                c.members.RemoveAt(index);
            }
            break;
        case kPassList:
            c.members.Add(name);
            break;
        case kPassMeasure:
            m_total += members[i].size;
            break;
        default:
            break;
        }
        ++c.handled;
    }
    return true;
}

bool SCabinet::RunMeasureAndExtract(int measurePass, int extractPass) {
    m_context->pass = measurePass;
    if (!DecompressionBegin()) return false;
    m_context->pass = extractPass;
    return DecompressionBegin();
}

bool SCabinet::GetFileNameList(SArray<CStringW>& names, HWND) {
    if (!IsOpenFor(ModeExtract)) return false;
    m_context->members.RemoveAll();
    m_context->targets.RemoveAll();
    m_context->pass = kAll | kPassList;
    if (!DecompressionBegin()) return false;
    names.SetSize(m_context->members.GetSize());
    for (INT_PTR i = 0; i < names.GetSize(); ++i) names[i] = m_context->members[i];
    return true;
}

void SCabinet::DeleteOpenFile() {
    if (!IsOpenFor(ModeExtract)) return;
    Context& c = *m_context;
    if (c.open) {
        c.open->Abort();
        c.open.reset();
    }
    if (!c.openPath.IsEmpty()) ::unlink(CFile::SystemPath(c.openPath.GetString()).c_str());
    if (!c.openFolder.IsEmpty()) ::rmdir(CFile::SystemPath(c.openFolder.GetString()).c_str());
    c.openPath.Empty();
    c.openFolder.Empty();
}

CFile* SCabinet::OpenFile(const char16_t* name, HWND window) {
    if (!IsOpenFor(ModeExtract) || !name) return nullptr;
    DeleteOpenFile();
    Context& c = *m_context;
    // A folder of our own in the temporary folder, so that the member keeps
    // its name and nobody else can put a file or a link in its place.
    const std::u16string temp = platform::os::TempFolder();
    if (temp.empty()) return nullptr;
    std::string folder = platform::os::Utf8(temp) + "cabXXXXXX";
    if (!::mkdtemp(folder.data())) return nullptr;
    c.openFolder = W(platform::os::Utf16(folder));
    c.openPath = JoinSafe(c.openFolder, CStringW(name));
    c.members.RemoveAll();
    c.targets.RemoveAll();
    c.members.Add(CStringW(name));
    c.targets.Add(c.openPath);
    m_window = window;
    const bool ok = !c.openPath.IsEmpty() && RunMeasureAndExtract(kPassMeasure, kPassExtract) && c.handled > 0;
    m_window = nullptr;
    if (ok) {
        auto file = std::make_unique<CFile>();
        if (file->Open(c.openPath.GetString(), CFile::modeRead | CFile::shareDenyWrite)) c.open = std::move(file);
    }
    if (!c.open) {
        DeleteOpenFile();
        return nullptr;
    }
    return c.open.get();
}

bool SCabinet::Decompression(const char16_t* name, const char16_t* target, HWND window) {
    if (!IsOpenFor(ModeExtract) || !name) return false;
    Context& c = *m_context;
    CStringW path = TrimSeparators(target);
    if (IsFolder(path)) path = JoinSafe(path, CStringW(name));
    c.members.RemoveAll();
    c.targets.RemoveAll();
    c.members.Add(CStringW(name));
    c.targets.Add(path);
    m_window = window;
    const bool ok = RunMeasureAndExtract(kPassMeasure, kPassExtract);
    m_window = nullptr;
    return ok;
}

ULONGLONG SCabinet::Decompression(const SArray<CStringW>& names, const char16_t* folder, HWND window) {
    if (!IsOpenFor(ModeExtract)) return 0;
    const CStringW dir = TrimSeparators(folder);
    if (!IsFolder(dir)) return 0;
    Context& c = *m_context;
    c.members.RemoveAll();
    c.targets.RemoveAll();
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        c.members.Add(names[i]);
        c.targets.Add(JoinSafe(dir, names[i]));
    }
    m_window = window;
    c.pass = kPassMeasure;
    ULONGLONG extracted = 0;
    if (DecompressionBegin()) {
        c.pass = kPassExtract;
        DecompressionBegin();
        extracted = c.handled;
    }
    m_window = nullptr;
    return extracted;
}

bool SCabinet::Decompression(const char16_t* folder, HWND window) {
    if (!IsOpenFor(ModeExtract)) return false;
    const CStringW dir = TrimSeparators(folder);
    if (!IsFolder(dir)) return false;
    Context& c = *m_context;
    c.members.RemoveAll();
    c.targets.RemoveAll();
    c.targets.Add(dir);
    m_window = window;
    const bool ok = RunMeasureAndExtract(kAll | kPassMeasure, kAll | kPassExtract);
    m_window = nullptr;
    return ok;
}

// ---- errors -----------------------------------------------------------------

UINT SCabinet::GetLastError() const { return m_error ? static_cast<UINT>(m_error->oper) : 0; }

CStringW SCabinet::GetErrorText() const {
    CStringW text = GetErrorText(m_mode, GetLastError());
    // Then the system's words for the cause behind it, where it gave one.
    if (m_error && m_error->type != 0) {
        std::u16string cause = platform::os::SystemErrorText(static_cast<DWORD>(m_error->type));
        while (!cause.empty() && (cause.back() == u'\r' || cause.back() == u'\n')) cause.pop_back();
        if (!cause.empty()) {
            text += u"\r\n";
            text += cause.c_str();
        }
    }
    return text;
}

CStringW SCabinet::GetErrorText(int mode, UINT code) {
    static const char16_t* const kCompress[] = {
        u"正常に終了しました。",
        u"CABファイルに格納されるファイルを開くのに失敗しました。",
        u"CABファイルに格納されるファイルの読込みに失敗しました。",
        u"圧縮に必要なメモリが不足しています。",
        u"テンポラリファイルの作成に失敗しました。",
        u"不明な圧縮形式です。",
        u"CABファイルの作成に失敗しました。",
        u"ユーザーによって作業が中断されました。",
        u"データの圧縮に失敗しました。",
    };
    static const char16_t* const kExtract[] = {
        u"正常に終了しました。",
        u"CABファイルが見つかりませんでした。",
        u"指定されたファイルはCABファイルではありません。",
        u"不明なCABファイルのバージョンです。",
        u"CABファイルが破損しています。",
        u"メモリの確保に失敗しました。",
        u"不明な圧縮形式です。",
        u"データの解凍に失敗しました。",
        u"データの書込みに失敗しました。",
        u"データのサイズが予約されたサイズと異なります。",
        u"正しいCABファイルではありません。",
        u"ユーザーによって作業が中断されました。",
    };
    static const char16_t kUnknown[] = u"不明なエラーです。";
    if (mode == ModeCompress) return code < std::size(kCompress) ? kCompress[code] : kUnknown;
    if (mode == ModeExtract) return code < std::size(kExtract) ? kExtract[code] : kUnknown;
    return CStringW();
}
