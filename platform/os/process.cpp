#include "platform/os/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <thread>

#include "platform/os/settings.h"
#include "platform/os/winerror.h"

extern char** environ;

namespace platform::os {

std::string Utf8(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())).toStdString();
}

std::u16string Utf16(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toStdU16String();
}

std::vector<std::u16string> SplitCommandLine(std::u16string_view line) {
    std::vector<std::u16string> out;
    size_t i = 0;
    const size_t n = line.size();
    for (;;) {
        while (i < n && (line[i] == u' ' || line[i] == u'\t')) ++i;
        if (i >= n) break;
        std::u16string arg;
        bool quoted = false;
        while (i < n) {
            char16_t c = line[i];
            if (!quoted && (c == u' ' || c == u'\t')) break;
            if (c == u'\\') {
                size_t slashes = 0;
                while (i < n && line[i] == u'\\') ++slashes, ++i;
                if (i < n && line[i] == u'"') {
                    arg.append(slashes / 2, u'\\');
                    if (slashes % 2) {
                        arg += u'"';
                        ++i;
                    }
                } else {
                    arg.append(slashes, u'\\');
                }
                continue;
            }
            if (c == u'"') {
                if (quoted && i + 1 < n && line[i + 1] == u'"') {
                    arg += u'"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            arg += c;
            ++i;
        }
        out.push_back(std::move(arg));
    }
    return out;
}

bool RunProcess(const ProcessOptions& o, DWORD* exitCode, DWORD* error) {
    auto fail = [&](int err) {
        if (error) *error = ErrnoToLastError(err);
        return false;
    };
    int fds[2] = {-1, -1};
    if (o.output && pipe2(fds, O_CLOEXEC) != 0) return fail(errno);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (o.output) {
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
    }
    if (!o.folder.empty()) {
        struct stat st {};
        if (stat(o.folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            posix_spawn_file_actions_destroy(&fa);
            if (fds[0] >= 0) close(fds[0]), close(fds[1]);
            return fail(ENOTDIR);
        }
        posix_spawn_file_actions_addchdir_np(&fa, o.folder.c_str());
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(o.program.c_str()));
    for (const auto& a : o.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // The extra entries replace inherited ones of the same name.
    auto overridden = [&o](const char* entry) {
        const char* eq = std::strchr(entry, '=');
        size_t n = eq ? static_cast<size_t>(eq - entry) : std::strlen(entry);
        for (const auto& e : o.environment)
            if (e.size() > n && e[n] == '=' && e.compare(0, n, entry, n) == 0) return true;
        return false;
    };
    for (char** e = environ; e && *e; ++e)
        if (!overridden(*e)) envp.push_back(*e);
    for (const auto& e : o.environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, o.program.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (fds[1] >= 0) close(fds[1]);
    if (rc != 0) {
        if (fds[0] >= 0) close(fds[0]);
        return fail(rc);
    }
    if (!o.output && !o.wait) {
        // Reap it in the background so it does not linger as a zombie.
        std::thread([pid] {
            int st;
            while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return true;
    }
    int status = 0;
    bool ended = false;
    int out = fds[0];
    alignas(8) char buf[8192];
    while (!ended || out >= 0) {
        if (out >= 0) {
            struct pollfd p {out, POLLIN, 0};
            int r = poll(&p, 1, 100);
            if (r > 0) {
                ssize_t n = read(out, buf, sizeof buf);
                if (n > 0) o.output(buf, static_cast<size_t>(n));
                else if (n == 0 || (errno != EINTR && errno != EAGAIN)) close(out), out = -1;
            }
        } else {
            usleep(100 * 1000);
        }
        if (!ended) {
            pid_t w = waitpid(pid, &status, WNOHANG);
            if (w == pid || (w < 0 && errno != EINTR)) ended = true;
        }
    }
    if (exitCode) {
        if (WIFEXITED(status)) *exitCode = static_cast<DWORD>(WEXITSTATUS(status));
        else if (WIFSIGNALED(status)) *exitCode = 128u + static_cast<DWORD>(WTERMSIG(status));
    }
    return true;
}

std::string ExecutablePath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return std::string(buf, static_cast<size_t>(n));
}

static bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

static std::string FindInPath(const char* name) {
    const char* path = getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t i = 0;
    while (i <= p.size()) {
        size_t j = p.find(':', i);
        if (j == std::string::npos) j = p.size();
        std::string cand = p.substr(i, j - i) + "/" + name;
        if (j > i && IsExecutableFile(cand)) return cand;
        i = j + 1;
    }
    return {};
}

int ShellOpen(const std::u16string& file, const std::u16string& parameter, const std::u16string& folder) {
    std::string f = Utf8(file);
    for (char& c : f)
        if (c == '\\') c = '/';
    std::string dir = Utf8(folder);
    for (char& c : dir)
        if (c == '\\') c = '/';
    ProcessOptions o;
    o.wait = false;
    o.folder = dir;
    const bool isUrl = f.find("://") != std::string::npos || f.rfind("mailto:", 0) == 0;
    std::string exe;
    if (!isUrl) {
        if (f.find('/') == std::string::npos) {
            // A sibling program of the suite: the executable of that name beside us.
            std::string self = ExecutablePath();
            std::string base = f;
            if (base.size() > 4 && QString::fromStdString(base.substr(base.size() - 4)).toLower() == ".exe")
                base.resize(base.size() - 4);
            std::string cand = self.substr(0, self.find_last_of('/') + 1) + base;
            if (IsExecutableFile(cand)) exe = cand;
        } else if (IsExecutableFile(f)) {
            exe = f;
        }
        if (exe.empty() && access(f.c_str(), F_OK) != 0) return 2;  // SE_ERR_FNF
    }
    if (!exe.empty()) {
        o.program = exe;
        if (!parameter.empty()) {
            std::string prm = Utf8(parameter);
            o.args.push_back(prm);
        }
    } else {
        // xdg-open has no end-of-options marker (it refuses "--" like any
        // other option), so no address may begin with '-': a file name is
        // given as ./-name, and such an address is no URL.
        if (!f.empty() && f[0] == '-') {
            if (isUrl) return 2;  // SE_ERR_FNF
            f.insert(0, "./");
        }
        o.program = FindInPath("xdg-open");
        if (o.program.empty()) return 31;  // SE_ERR_NOASSOC
        o.args.push_back(f);
    }
    DWORD err = 0;
    if (!RunProcess(o, nullptr, &err)) return err == ERROR_FILE_NOT_FOUND ? 2 : err == ERROR_ACCESS_DENIED ? 5 : 31;
    return 42;
}

std::vector<std::u16string> FontFamilies() {
    std::string fcList = FindInPath("fc-list");
    std::set<std::u16string> names;
    if (!fcList.empty()) {
        std::string text;
        ProcessOptions o;
        o.program = fcList;
        o.args = {"--format", "%{family}\\n"};
        o.output = [&](const char* d, size_t n) { text.append(d, n); };
        DWORD code = 0, err = 0;
        if (RunProcess(o, &code, &err) && code == 0) {
            for (const std::string& line : SplitLines(text)) {
                // A font may list several family names separated by commas.
                size_t k = 0;
                while (k <= line.size()) {
                    size_t e = line.find(',', k);
                    if (e == std::string::npos) e = line.size();
                    std::string name = line.substr(k, e - k);
                    if (!name.empty()) names.insert(Utf16(name));
                    k = e + 1;
                }
            }
        }
    }
    return {names.begin(), names.end()};
}

}  // namespace platform::os
