#include "platform/os/service.h"

#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/core/lasterror.h"
#include "platform/os/localsocket.h"
#include "platform/os/process.h"
#include "platform/os/settings.h"

namespace platform::os {

std::string ServiceUnitFolder() {
    const char* dir = std::getenv("MORV_SYSTEMD_UNIT_DIR");
    if (dir && dir[0] == '/') return dir;
    return geteuid() == 0 ? std::string("/etc/systemd/system") : XdgConfigHome() + "/systemd/user";
}

bool UsingSystemdFolder() {
    const char* dir = std::getenv("MORV_SYSTEMD_UNIT_DIR");
    return !(dir && dir[0] == '/');
}

bool ValidServiceName(std::u16string_view name) {
    if (name.empty() || name.size() > 200) return false;
    for (char16_t c : name) {
        bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
                  c == u'_' || c == u'.' || c == u':';
        if (!ok) return false;
    }
    return name != u"." && name != u"..";
}

static std::string UnitPath(std::u16string_view name) { return ServiceUnitFolder() + "/" + Utf8(name) + ".service"; }

// A user name the unit may name: the part after a domain ("DOMAIN\user",
// ".\user"); letters, digits, '_', '-', '.' only.
static bool AccountName(const std::u16string& account, std::string& user) {
    std::u16string a = account.substr(account.find_last_of(u'\\') == std::u16string::npos
                                          ? 0
                                          : account.find_last_of(u'\\') + 1);
    if (a.empty() || a.size() > 32 || a[0] == u'-') return false;
    for (char16_t c : a) {
        bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
                  c == u'-' || c == u'.';
        if (!ok) return false;
    }
    user = Utf8(a);
    return true;
}

static bool SystemAccount(const std::u16string& account) {
    if (account.empty()) return true;
    std::string a = Utf8(account);
    for (char& c : a) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return a == "localsystem" || a == ".\\localsystem" || a.rfind("nt authority\\", 0) == 0;
}

// One line of free text: no control characters, '%' doubled for systemd.
static bool LineText(const std::u16string& s, std::string& out) {
    out.clear();
    for (char c : Utf8(s)) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
        if (c == '%') out += '%';
        out += c;
    }
    return true;
}

// A word of a command line in systemd's quoting.
static bool QuotedWord(const std::string& s, std::string& out) {
    out = "\"";
    for (char c : s) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
        if (c == '"' || c == '\\') out += '\\';
        if (c == '%') out += '%';
        if (c == '$') out += '$';
        out += c;
    }
    out += '"';
    return true;
}

bool UnitFileText(const ServiceUnit& u, std::string& text) {
    if (!ValidServiceName(u.name) || u.executable.empty() || u.executable[0] != '/') return false;
    std::string description, exec, user;
    if (!LineText(u.description.empty() ? u.name : u.description, description)) return false;
    if (!QuotedWord(u.executable, exec)) return false;
    if (!SystemAccount(u.account) && !AccountName(u.account, user)) return false;
    std::string after;
    for (const auto& d : u.dependencies) {
        std::string lower = Utf8(d);
        for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        if (lower == "rpcss" || d.empty()) continue;  // the RPC service has no counterpart here
        if (!ValidServiceName(d)) return false;
        after += " " + Utf8(d) + ".service";
    }
    text = "[Unit]\nDescription=" + description + "\n";
    if (!after.empty()) text += "Requires=" + after.substr(1) + "\nAfter=" + after.substr(1) + "\n";
    text += "\n[Service]\nType=simple\nExecStart=" + exec + "\n";
    if (!user.empty()) text += "User=" + user + "\n";
    text += "KillSignal=SIGTERM\nTimeoutStopSec=15\n";
    if (u.startType == 2) text += "\n[Install]\nWantedBy=" + std::string(geteuid() == 0 ? "multi-user.target" : "default.target") + "\n";
    return true;
}

static bool Systemctl(const std::vector<std::string>& args) {
    static const char* candidates[] = {"/usr/bin/systemctl", "/bin/systemctl"};
    for (const char* exe : candidates) {
        if (access(exe, X_OK) != 0) continue;
        ProcessOptions o;
        o.program = exe;
        if (geteuid() != 0) o.args.push_back("--user");
        for (const auto& a : args) o.args.push_back(a);
        std::string ignored;
        o.output = [&](const char* d, size_t n) { ignored.append(d, n); };
        DWORD code = 1, error = 0;
        return RunProcess(o, &code, &error) && code == 0;
    }
    return false;
}

bool InstallUnit(const ServiceUnit& unit, DWORD* error) {
    std::string text;
    if (!UnitFileText(unit, text)) {
        if (error) *error = ERROR_INVALID_PARAMETER;
        return false;
    }
    if (UnitInstalled(unit.name)) {
        if (error) *error = ERROR_SERVICE_EXISTS;
        return false;
    }
    if (!MakeFolders(ServiceUnitFolder(), 0755) || !WriteFileAtomically(UnitPath(unit.name), text, 0644)) {
        if (error) *error = ErrnoToLastError(errno);
        return false;
    }
    if (UsingSystemdFolder()) {
        Systemctl({"daemon-reload"});
        if (unit.startType == 2) Systemctl({"enable", Utf8(unit.name) + ".service"});
    }
    return true;
}

bool RemoveUnit(std::u16string_view name, DWORD* error) {
    if (!UnitInstalled(name)) {
        if (error) *error = ERROR_SERVICE_DOES_NOT_EXIST;
        return false;
    }
    if (UsingSystemdFolder()) Systemctl({"disable", Utf8(name) + ".service"});
    if (unlink(UnitPath(name).c_str()) != 0) {
        if (error) *error = ErrnoToLastError(errno);
        return false;
    }
    if (UsingSystemdFolder()) Systemctl({"daemon-reload"});
    return true;
}

bool UnitInstalled(std::u16string_view name) {
    if (!ValidServiceName(name)) return false;
    struct stat st {};
    return stat(UnitPath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadUnit(std::u16string_view name, ServiceUnit& unit) {
    std::string text;
    if (!ValidServiceName(name) || !ReadWholeFile(UnitPath(name), text)) return false;
    unit = ServiceUnit{};
    unit.name = name;
    unit.startType = 3;
    for (const std::string& line : SplitLines(text)) {
        auto value = [&](const char* key) -> const char* {
            size_t n = std::strlen(key);
            return line.compare(0, n, key) == 0 ? line.c_str() + n : nullptr;
        };
        if (const char* v = value("Description=")) {
            std::string d;
            for (const char* p = v; *p; ++p) {
                if (*p == '%' && p[1] == '%') ++p;
                d += *p;
            }
            unit.description = Utf16(d);
        } else if (const char* v = value("ExecStart=")) {
            std::string e;
            for (const char* p = v + (*v == '"'); *p && *p != '"'; ++p) {
                if ((*p == '\\' && p[1]) || ((*p == '%' || *p == '$') && p[1] == *p)) ++p;
                e += *p;
            }
            unit.executable = e;
        } else if (const char* v = value("User=")) {
            unit.account = Utf16(v);
        } else if (value("WantedBy=")) {
            unit.startType = 2;
        } else if (const char* v = value("Requires=")) {
            std::string deps(v);
            size_t i = 0;
            while (i < deps.size()) {
                size_t j = deps.find(' ', i);
                if (j == std::string::npos) j = deps.size();
                std::string d = deps.substr(i, j - i);
                if (d.size() > 8 && d.compare(d.size() - 8, 8, ".service") == 0) d.resize(d.size() - 8);
                if (!d.empty()) unit.dependencies.push_back(Utf16(d));
                i = j + 1;
            }
        }
    }
    return true;
}

static std::string StatePath(std::u16string_view name) {
    std::string base = RuntimeFolder();
    if (base.empty() || !ValidServiceName(name)) return {};
    std::string dir = base + "/morv-services";
    if (!MakeFolders(dir, 0700)) return {};
    return dir + "/" + Utf8(name) + ".status";
}

bool WriteServiceState(std::u16string_view name, const ServiceState& s) {
    std::string path = StatePath(name);
    if (path.empty()) return false;
    return WriteFileAtomically(path, std::to_string(s.pid) + " " + std::to_string(s.state) + " " +
                                         std::to_string(s.controls) + "\n");
}

void ClearServiceState(std::u16string_view name) {
    std::string path = StatePath(name);
    if (!path.empty()) unlink(path.c_str());
}

bool ReadServiceState(std::u16string_view name, ServiceState& s) {
    std::string path = StatePath(name), text;
    if (path.empty() || !ReadWholeFile(path, text)) return false;
    long pid = 0;
    unsigned long state = 0, controls = 0;
    const char* p = text.c_str();
    char* end = nullptr;
    pid = std::strtol(p, &end, 10);
    state = std::strtoul(end, &end, 10);
    controls = std::strtoul(end, &end, 10);
    if (pid <= 0) return false;
    // A host that died without clearing its state is not running.
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
        unlink(path.c_str());
        return false;
    }
    s.pid = static_cast<int>(pid);
    s.state = static_cast<DWORD>(state);
    s.controls = static_cast<DWORD>(controls);
    return true;
}

bool StartedByServiceManager() {
    const char* id = std::getenv("INVOCATION_ID");
    return id && *id;
}

bool StartUnit(std::u16string_view name, DWORD* error) {
    ServiceUnit unit;
    if (!ReadUnit(name, unit)) {
        if (error) *error = ERROR_SERVICE_DOES_NOT_EXIST;
        return false;
    }
    if (UsingSystemdFolder()) {
        if (Systemctl({"start", Utf8(name) + ".service"})) return true;
        if (error) *error = ERROR_FAILED_SERVICE_CONTROLLER_CONNECT;
        return false;
    }
    // A staged unit folder: start the executable the way the manager would.
    ProcessOptions o;
    o.program = unit.executable;
    o.wait = false;
    o.environment.push_back("INVOCATION_ID=" + std::to_string(getpid()) + "-" + std::to_string(time(nullptr)));
    return RunProcess(o, nullptr, error);
}

bool ControlUnit(std::u16string_view name, DWORD control, DWORD* error) {
    ServiceState s;
    if (!ReadServiceState(name, s)) {
        if (control == 1 && UsingSystemdFolder() && Systemctl({"stop", Utf8(name) + ".service"})) return true;
        if (error) *error = UnitInstalled(name) ? ERROR_SERVICE_NOT_ACTIVE : ERROR_SERVICE_DOES_NOT_EXIST;
        return false;
    }
    int sig = 0;
    switch (control) {
    case 1: sig = SIGTERM; break;
    case 2: sig = SIGUSR1; break;
    case 3: sig = SIGUSR2; break;
    case 4: sig = SIGHUP; break;
    case 5: sig = SIGPWR; break;
    default:
        if (control >= 128 && control < 144) sig = SIGRTMIN + static_cast<int>(control - 128);
    }
    if (!sig) {
        if (error) *error = ERROR_INVALID_PARAMETER;
        return false;
    }
    if (kill(s.pid, sig) != 0) {
        if (error) *error = ErrnoToLastError(errno);
        return false;
    }
    return true;
}

void NotifyServiceManager(const std::string& text) {
    const char* path = std::getenv("NOTIFY_SOCKET");
    if (!path || !*path) return;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    size_t n = std::strlen(path);
    if (n >= sizeof addr.sun_path) return;
    std::memcpy(addr.sun_path, path, n);
    if (addr.sun_path[0] == '@') addr.sun_path[0] = 0;  // abstract socket
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sendto(fd, text.data(), text.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&addr),
           static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + n));
    close(fd);
}

// ---------------------------------------------------------------- controls --

struct ServiceControlThread::Impl {
    sigset_t set, old;
    std::atomic<bool> stop{false};
    std::thread thread;
};

static DWORD ControlOfSignal(int sig) {
    if (sig == SIGTERM || sig == SIGINT) return 1;
    if (sig == SIGUSR1) return 2;
    if (sig == SIGUSR2) return 3;
    if (sig == SIGHUP) return 4;
    if (sig == SIGPWR) return 5;
    if (sig >= SIGRTMIN && sig < SIGRTMIN + 16) return 128u + static_cast<DWORD>(sig - SIGRTMIN);
    return 0;
}

ServiceControlThread::ServiceControlThread(std::function<void(DWORD)> handler) : impl_(new Impl) {
    sigemptyset(&impl_->set);
    for (int s : {SIGTERM, SIGINT, SIGUSR1, SIGUSR2, SIGHUP, SIGPWR}) sigaddset(&impl_->set, s);
    for (int i = 0; i < 16; ++i) sigaddset(&impl_->set, SIGRTMIN + i);
    if (pthread_sigmask(SIG_BLOCK, &impl_->set, &impl_->old) != 0) return;
    running_ = true;
    impl_->thread = std::thread([this, handler = std::move(handler)] {
        timespec wait{0, 200 * 1000 * 1000};
        while (!impl_->stop) {
            siginfo_t info;
            int sig = sigtimedwait(&impl_->set, &info, &wait);
            if (sig > 0) handler(ControlOfSignal(sig));
        }
    });
}

ServiceControlThread::~ServiceControlThread() {
    if (running_) {
        impl_->stop = true;
        impl_->thread.join();
        pthread_sigmask(SIG_SETMASK, &impl_->old, nullptr);
    }
    delete impl_;
}

}  // namespace platform::os
