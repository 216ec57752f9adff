#include "morv/process.h"

#include <cstring>

#include "morv/eventlog.h"
#include "platform/core/lasterror.h"
#include "platform/os/process.h"
#include "platform/os/thread.h"

#ifndef KIV_VERSION_MS
#define KIV_VERSION_MS 0x00010000u  // 1.0
#endif
#ifndef KIV_VERSION_LS
#define KIV_VERSION_LS 0x00000000u  // .0.0
#endif

namespace {

// Windows-style parts become '/' at the system call.
std::string SystemPath(const char16_t* p) {
    std::string s = platform::os::Utf8(p ? std::u16string_view(p) : std::u16string_view());
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

}  // namespace

bool CreateProcessW(const char16_t* program, const char16_t* arguments, const char16_t* folder, DWORD* exitCode,
                    void (*output)(const char16_t* data, DWORD size)) {
    platform::os::ProcessOptions o;
    o.program = SystemPath(program);
    if (arguments)
        for (const auto& a : platform::os::SplitCommandLine(arguments)) o.args.push_back(platform::os::Utf8(a));
    if (folder && *folder) o.folder = SystemPath(folder);
    if (output)
        o.output = [output](const char* data, size_t size) {
            output(reinterpret_cast<const char16_t*>(data), static_cast<DWORD>(size));
        };
    o.wait = exitCode || output;
    DWORD error = 0;
    if (!platform::os::RunProcess(o, exitCode, &error)) {
        if (output) {
            CString text = SEventLog::GetErrorMessage(error).Left(1024) + u"\n";
            output(text.GetString(), static_cast<DWORD>(text.GetLength()));
        }
        SetLastError(error);
        return false;
    }
    return true;
}

bool ShellExecuteW(HWND, const char16_t*, const char16_t* file, const char16_t* parameter, const char16_t* folder) {
    CString dir;
    if (folder) {
        dir = folder;
    } else if (parameter) {
        CString p(parameter);
        int cut = std::max(p.ReverseFind(u'\\'), p.ReverseFind(u'/'));
        if (cut > 0) dir = p.Left(cut);
    }
    int result = platform::os::ShellOpen(std::u16string(file ? file : u""),
                                         std::u16string(parameter ? parameter : u""), std::u16string(dir.View()));
    if (result >= 32) return true;
    SetLastError(static_cast<DWORD>(result));
    return false;
}

int DdeExecute(const char16_t*, const char16_t*, const char16_t*) {
    const DWORD DMLERR_NO_CONV_ESTABLISHED = 0x400A;
    SEventLog::ReportError(nullptr, nullptr, EVENTLOG_ERROR_TYPE, 0, DMLERR_NO_CONV_ESTABLISHED,
                           u"::DdeExecute()\r\nDDE はこの環境にはありません。");
    return 0;
}

void EnableShellOpen(CWinApp*) {}

bool GetFileVersionInfoW(const char16_t* path, VS_FIXEDFILEINFO* info) {
    if (path && SystemPath(path) != platform::os::ExecutablePath()) return false;
    if (!info) return false;
    std::memset(info, 0, sizeof *info);
    info->dwSignature = 0xFEEF04BDu;
    info->dwStrucVersion = 0x00010000u;
    info->dwFileVersionMS = info->dwProductVersionMS = KIV_VERSION_MS;
    info->dwFileVersionLS = info->dwProductVersionLS = KIV_VERSION_LS;
    info->dwFileFlagsMask = 0x3F;
    info->dwFileOS = 0x00040004u;  // the original's 32-bit Windows NT
    info->dwFileType = 1;          // application
    return true;
}

int GetFontList(CStringList& names, LOGFONTW*) {
    for (const auto& family : platform::os::FontFamilies()) {
        if (family.empty() || family[0] == u'@') continue;
        names.AddTail(CString(std::u16string_view(family)));
    }
    return static_cast<int>(names.GetCount());
}

// ---- elapsed time ----

void SStopWatch::Start() { m_start = platform::os::ClockTicks(); }

double SStopWatch::End() {
    m_end = platform::os::ClockTicks();
    return *this;
}

SStopWatch::operator double() const {
    int64_t diff = static_cast<int64_t>(m_end) - m_start;
    if (m_end < m_start) diff += int64_t(1) << 31;
    return static_cast<double>(diff) / 1000.0;
}

void SWaitTimer::Reset(UINT seconds, UINT milliseconds) {
    m_start = platform::os::ClockTicks();
    uint32_t deadline = static_cast<uint32_t>(m_start) + seconds * 1000u + milliseconds;
    m_deadline = static_cast<int32_t>(deadline & 0x7FFFFFFFu);
}

bool SWaitTimer::IsTimeOut() const {
    int32_t now = platform::os::ClockTicks();
    if (now < 0) return false;
    if (m_deadline > m_start) return !(m_start <= now && now < m_deadline);
    // A deadline equal to the start is a zero wait: over at once.
    if (m_deadline == m_start) return true;
    return !(now >= m_start || now < m_deadline);
}
