#include "morv/service.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "morv/eventlog.h"
#include "platform/core/lasterror.h"
#include "platform/os/message.h"
#include "platform/os/process.h"
#include "platform/os/service.h"
#include "platform/os/settings.h"
#include "platform/os/thread.h"
#include "platform/os/uihook.h"

namespace {

std::atomic<SService*> gService{nullptr};
std::atomic<bool> gIsService{false};

std::u16string U16(const CStringW& s) { return std::u16string(s.View()); }

// "A\0B\0\0" -> "A\nB".
CStringW JoinMultiString(const char16_t* multi) {
    CStringW out;
    for (const char16_t* p = multi; p && *p; p += std::char_traits<char16_t>::length(p) + 1) {
        if (!out.IsEmpty()) out += u'\n';
        out += p;
    }
    return out;
}

std::vector<std::u16string> SplitLines(const CStringW& s) {
    std::vector<std::u16string> out;
    int pos = 0;
    while (pos >= 0 && pos < s.GetLength()) {
        CStringW part = s.Tokenize(u"\n", pos);
        if (!part.IsEmpty()) out.emplace_back(part.View());
    }
    return out;
}

bool IsThisComputer(const char16_t* machine) {
    if (!machine || !*machine) return true;
    CStringW m(machine);
    if (m.Left(2) == CStringW(u"\\\\")) m = m.Mid(2);
    return m.CompareNoCase(CStringW(std::u16string_view(platform::os::ComputerName()))) == 0 || m == CStringW(u".");
}

// The main window of the default loop: WM_CLOSE ends the loop.
class MainWindow : public platform::os::Window {
public:
    LRESULT WindowProc(UINT message, WPARAM, LPARAM) override {
        if (message == WM_CLOSE) PostQuitMessage(0);
        return 0;
    }
};

void WriteOut(FILE* stream, const char16_t* text) {
    std::string s = platform::os::Utf8(text);
    fputs(s.c_str(), stream);
    fflush(stream);
}

}  // namespace

// ------------------------------------------------------------ construction --

SService::SService(DWORD startType, BOOL interactive, const char16_t* description, const char16_t* dependencies)
    : m_startType(startType),
      m_serviceType(SERVICE_WIN32_OWN_PROCESS | (interactive ? SERVICE_INTERACTIVE_PROCESS : 0)),
      m_description(description ? description : u""),
      m_dependencies(JoinMultiString(dependencies)) {
    gService.store(this);
}

SService::SService(const char16_t* serviceName, const char16_t* machineName)
    : m_startType(0), m_serviceType(0), m_name(serviceName ? serviceName : u""), m_machine(machineName ? machineName : u"") {}

SService::~SService() {
    SService* self = this;
    gService.compare_exchange_strong(self, nullptr);
}

SService* SService::GetService() { return gService.load(); }
bool SService::IsService() { return gIsService.load(); }

bool SService::Initialize(HINSTANCE instance) {
    if (m_name.IsEmpty()) {
        CStringW title;
        if (!title.LoadString(0xE000) || title.IsEmpty()) return false;
        m_name = title.Left(259);
    }
    m_instance = instance;
    return true;
}

// ----------------------------------------------------------------- logging --

void SService::LogEvent(const char16_t* text, WORD type, WORD category, DWORD eventId) {
    SService* s = GetService();
    CStringW source = IsService() && s ? s->m_name : platform::os::ApplicationName();
    SEventLog::ReportEventW(source, nullptr, type, category, eventId, text);
}

void SService::LogError(DWORD errorCode, const char16_t* label, const char16_t* message, const char16_t* service,
                        const char16_t* computer) {
    CStringW text;
    text.Format(u"%s\r\n%s\r\nメッセージ: %s\r\nサービス: %s\r\nコンピュータ: %s", label ? label : u"",
                SEventLog::GetErrorMessage(errorCode).GetString(), message ? message : u"", service ? service : u"",
                computer ? computer : u"");
    LogEvent(text, EVENTLOG_ERROR_TYPE, 0, errorCode);
}

void SService::LogException(const CException* e, const char16_t* label, const char16_t* message,
                            const char16_t* service, const char16_t* computer) {
    char16_t buf[260] = {};
    if (e) e->GetErrorMessage(buf, 260);
    CStringW text;
    text.Format(u"%s\r\n%s\r\nメッセージ: %s\r\nサービス: %s\r\nコンピュータ: %s", label ? label : u"", buf,
                message ? message : u"", service ? service : u"", computer ? computer : u"");
    LogEvent(text, EVENTLOG_ERROR_TYPE, 0, 0);
}

// ---------------------------------------------------------- installation --

bool SService::Install(DWORD serviceType, DWORD startType, const char16_t* account, const char16_t*,
                       const char16_t* dependencies) {
    if (m_config) {
        LogEvent(u"すでにサービスに登録されています。", EVENTLOG_INFORMATION_TYPE);
        return true;
    }
    platform::os::ServiceUnit unit;
    unit.name = U16(m_name);
    unit.description = U16(m_description);
    unit.executable = platform::os::ExecutablePath();
    unit.account = account ? account : u"";
    unit.startType = startType;
    unit.dependencies = SplitLines(dependencies ? JoinMultiString(dependencies) : m_dependencies);
    (void)serviceType;  // every unit is a service of its own process
    DWORD error = 0;
    if (!platform::os::InstallUnit(unit, &error)) {
        LogError(error, u"SService::Install()", u"サービスの登録に失敗しました!!");
        return false;
    }
    return true;
}

bool SService::Install(const char16_t* account, const char16_t* password) {
    std::u16string deps;
    for (const auto& d : SplitLines(m_dependencies)) deps += d + u'\0';
    deps += u'\0';
    return Install(m_serviceType, m_startType, account, password, deps.c_str());
}

bool SService::Install() { return Install(nullptr, nullptr); }

bool SService::UnInstall() {
    if (!IsInstalled()) return true;
    DWORD error = 0;
    platform::os::ControlUnit(U16(m_name), SERVICE_CONTROL_STOP, &error);  // its result does not matter
    if (!platform::os::RemoveUnit(U16(m_name), &error)) {
        LogError(error, u"SService::UnInstall()", u"サービスの削除に失敗しました!!");
        return false;
    }
    m_config.reset();
    return true;
}

bool SService::IsInstalled() { return IsThisComputer(m_machine) && platform::os::UnitInstalled(U16(m_name)); }

// ---------------------------------------------------------------- control --

bool SService::StartServiceW(const char16_t* name, const char16_t* machine) {
    DWORD error = ERROR_BAD_NETPATH;
    if (!IsThisComputer(machine) || !name || !platform::os::StartUnit(name, &error)) {
        SetLastError(error);
        return false;
    }
    return true;
}

bool SService::StartServiceW() { return StartServiceW(m_name, m_machine); }

bool SService::StopService(const char16_t* name, const char16_t* machine) {
    DWORD error = ERROR_BAD_NETPATH;
    if (!IsThisComputer(machine) || !name || !platform::os::ControlUnit(name, SERVICE_CONTROL_STOP, &error)) {
        SetLastError(error);
        return false;
    }
    return true;
}

bool SService::StopService() { return StopService(m_name, m_machine); }

bool SService::GetServiceStatus(SERVICE_STATUS* status, const char16_t* name, const char16_t* machine) {
    if (!status || !name || !IsThisComputer(machine)) {
        SetLastError(ERROR_BAD_NETPATH);
        return false;
    }
    *status = SERVICE_STATUS{SERVICE_WIN32_OWN_PROCESS, SERVICE_STOPPED, 0, 0, 0, 0, 0};
    platform::os::ServiceState s;
    if (platform::os::ReadServiceState(name, s)) {
        status->dwCurrentState = s.state;
        status->dwControlsAccepted = s.controls;
        return true;
    }
    if (platform::os::UnitInstalled(name)) return true;  // installed, not running
    SetLastError(ERROR_SERVICE_DOES_NOT_EXIST);
    return false;
}

DWORD SService::GetServiceState(const char16_t* name, const char16_t* machine) {
    SERVICE_STATUS s;
    return GetServiceStatus(&s, name, machine) ? s.dwCurrentState : 0;
}

SERVICE_STATUS* SService::GetCurrentStatus() {
    if (!m_status) m_status = std::make_unique<SERVICE_STATUS>();
    if (!GetServiceStatus(m_status.get(), m_name, m_machine)) {
        LogError(GetLastError(), u"SService::GetCurrentStatus()", u"ステータスの取得に失敗しました!!");
        m_status.reset();
        return nullptr;
    }
    return m_status.get();
}

DWORD SService::GetCurrentState() {
    SERVICE_STATUS* s = GetCurrentStatus();
    return s ? s->dwCurrentState : 0;
}

DWORD SService::GetCurrentControlsAccepted() {
    SERVICE_STATUS* s = GetCurrentStatus();
    return s ? s->dwControlsAccepted : 0;
}

const QUERY_SERVICE_CONFIGW* SService::GetCurrentConfig() {
    m_config.reset();
    platform::os::ServiceUnit unit;
    if (!IsThisComputer(m_machine) || !platform::os::ReadUnit(U16(m_name), unit)) {
        LogEvent(u"サービス構成の取得に失敗しました。", EVENTLOG_ERROR_TYPE);
        return nullptr;
    }
    auto c = std::make_unique<QUERY_SERVICE_CONFIGW>();
    c->dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    c->dwStartType = unit.startType;
    c->binaryPathName = CStringW::FromUtf8(unit.executable);
    for (const auto& d : unit.dependencies) {
        if (!c->dependencies.IsEmpty()) c->dependencies += u'\n';
        c->dependencies += CStringW(std::u16string_view(d));
    }
    c->serviceStartName = unit.account.empty() ? CStringW(u"LocalSystem") : CStringW(std::u16string_view(unit.account));
    c->displayName = m_name;
    m_config = std::move(c);
    return m_config.get();
}

bool SService::GetCurrentConfig(DWORD& startType, CStringW& account, bool& interactive) {
    const QUERY_SERVICE_CONFIGW* c = GetCurrentConfig();
    if (!c) return false;
    startType = c->dwStartType;
    account = c->serviceStartName;
    interactive = (c->dwServiceType & SERVICE_INTERACTIVE_PROCESS) != 0;
    return true;
}

bool SService::SetServiceStatus(DWORD state) {
    if (!m_statusHandle) return false;
    if (!m_status) m_status = std::make_unique<SERVICE_STATUS>(SERVICE_STATUS{SERVICE_WIN32_OWN_PROCESS, state, 7, 0, 0, 0, 0});
    m_status->dwCurrentState = state;
    platform::os::ServiceState s{static_cast<int>(getpid()), state, m_status->dwControlsAccepted};
    if (!platform::os::WriteServiceState(U16(m_name), s)) return false;
    switch (state) {
    case SERVICE_RUNNING: platform::os::NotifyServiceManager("READY=1\nSTATUS=running"); break;
    case SERVICE_PAUSED: platform::os::NotifyServiceManager("STATUS=paused"); break;
    case SERVICE_STOP_PENDING: platform::os::NotifyServiceManager("STOPPING=1"); break;
    default: break;
    }
    return true;
}

bool SService::ModifyControlsAccepted(DWORD remove, DWORD add) {
    if (!m_statusHandle || !m_status) return false;
    m_status->dwControlsAccepted = (m_status->dwControlsAccepted & ~remove) | add;
    return SetServiceStatus(m_status->dwCurrentState);
}

bool SService::IsPaused() const {
    std::lock_guard lock(m_stateMutex);
    return m_paused;
}

void SService::SetPaused(bool paused) {
    {
        std::lock_guard lock(m_stateMutex);
        m_paused = paused;
    }
    m_stateChanged.notify_all();
}

void SService::WaitWhilePaused() {
    std::unique_lock lock(m_stateMutex);
    m_stateChanged.wait(lock, [this] { return !m_paused; });
}

bool SService::ReportState(DWORD state, const char16_t* warningLabel) {
    if (SetServiceStatus(state)) return true;
    CStringW text;
    text.Format(u"\r\n%s\r\nサービスの状態を変更できませんでした。", warningLabel);
    LogEvent(text, EVENTLOG_WARNING_TYPE);
    return false;
}

void SService::OnStopService() {
    ReportState(SERVICE_STOP_PENDING, u"SService::OnStopService()");
    SetPaused(false);  // a paused main loop must see the close request
    PostMessageW(m_mainWnd, WM_CLOSE, 0, 0);
}

void SService::OnPauseService() {
    ReportState(SERVICE_PAUSE_PENDING, u"SService::OnPauseService()");
    SetPaused(true);
    SetServiceStatus(SERVICE_PAUSED);
}

void SService::OnContinueService() {
    ReportState(SERVICE_CONTINUE_PENDING, u"SService::OnContinueService()");
    SetPaused(false);
    SetServiceStatus(SERVICE_RUNNING);
}

void SService::OnShutdownService() {
    ReportState(SERVICE_STOP_PENDING, u"SService::OnShutdownService()");
    SetPaused(false);
    PostMessageW(m_mainWnd, WM_CLOSE, 0, 0);
    std::unique_lock lock(m_stateMutex);
    if (!m_stateChanged.wait_for(lock, std::chrono::milliseconds(10000), [this] { return m_runEnded; })) {
        // A thread cannot be killed on its own here: the service process ends.
        lock.unlock();
        LogEvent(u"\r\nSService::OnShutdownService()\r\nメインスレッドが終了しないため、プロセスを終了します。",
                 EVENTLOG_WARNING_TYPE);
        std::_Exit(1);
    }
}

void SService::ControlHandler(DWORD control) {
    SService* s = GetService();
    if (!s) return;
    switch (control) {
    case SERVICE_CONTROL_STOP: s->OnStopService(); break;
    case SERVICE_CONTROL_PAUSE: s->OnPauseService(); break;
    case SERVICE_CONTROL_CONTINUE: s->OnContinueService(); break;
    case SERVICE_CONTROL_INTERROGATE: s->OnInterrogate(); break;
    case SERVICE_CONTROL_SHUTDOWN: s->OnShutdownService(); break;
    default: LogEvent(u"\r\nSService::Handler()\r\nBad service request", EVENTLOG_ERROR_TYPE); break;
    }
}

// -------------------------------------------------------------- running --

int SService::Run() {
    MainWindow main;
    m_mainThread = platform::os::CurrentThreadId();
    m_mainWnd = main.Handle();
    MSG msg{};
    int code = 0;
    for (;;) {
        WaitWhilePaused();
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            code = static_cast<int>(msg.wParam);
            break;
        }
        WaitWhilePaused();
        if (!platform::os::PreTranslate(&msg)) DispatchMessageW(&msg);
    }
    m_mainWnd = nullptr;
    m_mainThread = 0;
    return code;
}

void SService::ServiceMainBody() {
    gIsService = true;
    if (m_name.IsEmpty()) Initialize(m_instance);
    m_status = std::make_unique<SERVICE_STATUS>(
        SERVICE_STATUS{SERVICE_WIN32_OWN_PROCESS, SERVICE_START_PENDING, 7, 0, 0, 0, 0});
    std::unique_ptr<platform::os::ServiceControlThread> control;
    if (platform::os::ValidServiceName(U16(m_name)))
        control = std::make_unique<platform::os::ServiceControlThread>([](DWORD c) { ControlHandler(c); });
    if (!control || !control->Running()) {
        LogError(ERROR_SERVICE_DOES_NOT_EXIST, u"SService::ServiceMain()", u"サービスがインストールされていません");
        gIsService = false;
        return;
    }
    m_statusHandle = true;
    {
        std::lock_guard lock(m_stateMutex);
        m_runEnded = false;
    }
    SetServiceStatus(SERVICE_START_PENDING);
    CStringW text;
    text.Format(u"\r\nSService::ServiceMain()\r\nサービス開始\r\nサービス:%s\r\nコンピュータ:%s", m_name.GetString(),
                m_machine.GetString());
    LogEvent(text, EVENTLOG_INFORMATION_TYPE);
    if (!SetServiceStatus(SERVICE_RUNNING))
        LogEvent(u"SService::ServiceMain(DWORD, LPTSTR*)\r\nステータスの設定に失敗!!", EVENTLOG_ERROR_TYPE);
    try {
        Run();
    } catch (CException& e) {
        char16_t buf[260] = {};
        e.GetErrorMessage(buf, 260);
        LogEvent(buf, EVENTLOG_ERROR_TYPE);
    }
    {
        std::lock_guard lock(m_stateMutex);
        m_runEnded = true;
    }
    m_stateChanged.notify_all();
    text.Format(u"\r\nSService::ServiceMain()\r\nサービス終了\r\nサービス:%s\r\nコンピュータ:%s", m_name.GetString(),
                m_machine.GetString());
    LogEvent(text, EVENTLOG_INFORMATION_TYPE);
    if (!SetServiceStatus(SERVICE_STOPPED))
        LogEvent(u"SService::ServiceMain(DWORD, LPTSTR*)\r\nステータスの設定に失敗!!", EVENTLOG_ERROR_TYPE);
    control.reset();
    platform::os::ClearServiceState(U16(m_name));
    m_statusHandle = false;
    gIsService = false;
}

int SService::Start(bool asService) {
    if (asService && platform::os::StartedByServiceManager() && !m_name.IsEmpty()) {
        ServiceMainBody();
        return 0;
    }
    try {
        return Run();
    } catch (CException& e) {
        LogException(&e, u"SService::Start()", u"");
        return -1;
    }
}

// ----------------------------------------------------------- entry point --

int ServiceMain(HINSTANCE instance, HINSTANCE, const char16_t* commandLine, int) {
    SService* service = SService::GetService();
    if (!service || !service->Initialize(instance)) {
        WriteOut(stderr, u"ServiceMain()\nSService::Initialize()による初期化に失敗しました。");
        return 0;
    }
    std::vector<std::u16string> args = platform::os::SplitCommandLine(commandLine ? commandLine : u"");
    if (args.empty()) return service->Start(true);
    CStringW keyword{std::u16string_view(args[0])};
    if (keyword.CompareNoCase(u"install") == 0) {
        CStringW account, password;
        for (size_t i = 1; i < args.size(); ++i) {
            CStringW arg{std::u16string_view(args[i])};
            int eq = arg.Find(u'=');
            if (eq <= 0) return 0;
            CStringW key = arg.Left(eq);
            key.MakeLower();
            if (CStringW(u"user").Left(key.GetLength()) == key) account = arg.Mid(eq + 1);
            else if (CStringW(u"pass").Left(key.GetLength()) == key) password = arg.Mid(eq + 1);
            else return 0;
        }
        bool ok = account.IsEmpty() ? service->Install() : service->Install(account, password);
        if (!ok) return -1;
        WriteOut(stdout, u"サービスの登録しました\n");
        return 0;
    }
    if (keyword.CompareNoCase(u"remove") == 0 || keyword.CompareNoCase(u"uninstall") == 0)
        return service->UnInstall() ? 0 : -1;
    if (keyword.CompareNoCase(u"start") == 0) return service->StartServiceW() ? 0 : -1;
    if (keyword.CompareNoCase(u"stop") == 0) return service->StopService() ? 0 : -1;
    if (keyword.CompareNoCase(u"run") == 0) return service->Start(false);
    return 0;
}

// -------------------------------------------------------------- shortcut --

bool CreateShortcut(const char16_t* shortcutPath, const char16_t* targetPath, const char16_t* description,
                    const char16_t* arguments, const char16_t* workingFolder, const char16_t* iconPath, int iconIndex,
                    int showCommand) {
    if (!shortcutPath || !targetPath) return false;
    auto path = [](const char16_t* p) {
        std::string s = platform::os::Utf8(p ? std::u16string_view(p) : std::u16string_view());
        for (char& c : s)
            if (c == '\\') c = '/';
        return s;
    };
    // A value of a desktop entry: one line, its escapes applied.
    auto value = [](std::string s) {
        std::string out;
        for (char c : s) {
            if (c == '\n') out += "\\n";
            else if (c == '\r') out += "\\r";
            else if (c == '\t') out += "\\t";
            else if (c == '\\') out += "\\\\";
            else out += c;
        }
        return out;
    };
    // A word of the Exec key: quoted, with its reserved characters escaped.
    auto quoted = [](const std::string& s) {
        std::string out = "\"";
        for (char c : s) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
            if (c == '%') out += '%';
            out += c;
        }
        return out + "\"";
    };
    std::string file = path(shortcutPath);
    std::string folder = file.substr(0, file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/'));
    if (folder.empty() || access(folder.c_str(), W_OK) != 0) return false;
    std::string exec = quoted(path(targetPath));
    if (arguments)
        for (const auto& a : platform::os::SplitCommandLine(arguments)) exec += " " + quoted(platform::os::Utf8(a));
    std::string name = file.substr(file.find_last_of('/') + 1);
    for (const std::string ext : {".lnk", ".desktop"})
        if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
            name.resize(name.size() - ext.size());
    std::string text = "[Desktop Entry]\nType=Application\nName=" + value(name) + "\nExec=" + value(exec) + "\n";
    if (description && *description) text += "Comment=" + value(platform::os::Utf8(description)) + "\n";
    if (workingFolder && *workingFolder) text += "Path=" + value(path(workingFolder)) + "\n";
    if (iconPath && *iconPath) text += "Icon=" + value(path(iconPath)) + "\n";
    (void)iconIndex;    // an icon file holds one icon here
    (void)showCommand;  // the desktop decides how windows open
    return platform::os::WriteFileAtomically(file, text, 0755);
}
