#include "platform/os/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/core/lasterror.h"
#include "platform/os/process.h"

namespace platform::os {

std::u16string TempFolder() {
    const char* t = std::getenv("TMPDIR");
    std::string dir = t && t[0] == '/' ? t : "/tmp";
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return Utf16(dir == "/" ? dir : dir + "/");
}

bool CreateTempFile(const std::u16string& folder, const std::u16string& prefix, std::u16string& path, DWORD* error) {
    std::u16string dir = folder.empty() ? TempFolder() : folder;
    if (dir.empty()) {
        if (error) *error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    for (char16_t& c : dir)
        if (c == u'\\') c = u'/';
    if (dir.back() != u'/') dir += u'/';
    static std::atomic<uint32_t> counter{0};
    // Start from a number that differs between processes and calls.
    uint32_t seed = static_cast<uint32_t>(getpid()) * 2654435761u + counter.fetch_add(0x9E37u);
    std::u16string pre = prefix.substr(0, 3);
    int last = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint32_t n = (seed + static_cast<uint32_t>(attempt) * 7919u) & 0xFFFFu;
        if (n == 0) n = 1;
        char hex[8];
        snprintf(hex, sizeof hex, "%X", n);
        std::u16string name = dir + pre + Utf16(hex) + u".TMP";
        int fd = open(Utf8(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            close(fd);
            path = name;
            return true;
        }
        last = errno;
        if (last != EEXIST) break;
    }
    if (error) *error = ErrnoToLastError(last);
    return false;
}

bool LongPath(const std::u16string& path, std::u16string& out) {
    std::u16string p = path;
    for (char16_t& c : p)
        if (c == u'\\') c = u'/';
    if (p.empty() || p[0] != u'/') return false;
    char buf[PATH_MAX];
    if (!realpath(Utf8(p).c_str(), buf)) return false;
    out = Utf16(buf);
    return true;
}

unsigned NewFileMode(unsigned requested) {
    // Linux reports the umask in /proc/self/status ("Umask:\t0022").
    unsigned mask = 022;
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            unsigned m = 0;
            if (std::sscanf(line, "Umask: %o", &m) == 1) {
                mask = m & 0777;
                break;
            }
        }
        std::fclose(f);
    }
    return requested & 07777 & ~mask;
}

bool MayAccess(const std::string& path, int mode) {
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

bool SyncFolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace platform::os
