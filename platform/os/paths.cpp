#include "platform/os/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

namespace {

std::u16string TempNamePrefix(const std::u16string& prefix) { return prefix.substr(0, 3); }

// A new temporary of CreateTempFile's naming in `folder`: its descriptor,
// open for writing and, when `hold`, held (HoldTemporary); -1 with errno.
int MakeTempFile(const std::u16string& folder, const std::u16string& prefix, bool hold, std::u16string& path) {
    std::u16string dir = folder.empty() ? TempFolder() : folder;
    if (dir.empty()) {
        errno = ENOTDIR;  // no temporary folder
        return -1;
    }
    for (char16_t& c : dir)
        if (c == u'\\') c = u'/';
    if (dir.back() != u'/') dir += u'/';
    static std::atomic<uint32_t> counter{0};
    // Start from a number that differs between processes and calls.
    uint32_t seed = static_cast<uint32_t>(getpid()) * 2654435761u + counter.fetch_add(0x9E37u);
    const std::u16string pre = TempNamePrefix(prefix);
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint32_t n = (seed + static_cast<uint32_t>(attempt) * 7919u) & 0xFFFFu;
        if (n == 0) n = 1;
        char hex[8];
        snprintf(hex, sizeof hex, "%X", n);
        const std::u16string name = dir + pre + Utf16(hex) + u".TMP";
        const std::string system = Utf8(name);
        const int fd = open(system.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno != EEXIST) return -1;
            continue;
        }
        if (hold && !HoldTemporary(fd, system)) {
            close(fd);
            continue;
        }
        path = name;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

bool LockWhole(int fd, short type, bool wait) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool CreateTempFile(const std::u16string& folder, const std::u16string& prefix, std::u16string& path, DWORD* error) {
    const int fd = MakeTempFile(folder, prefix, false, path);
    if (fd < 0) {
        if (error) *error = ErrnoToLastError(errno);
        return false;
    }
    close(fd);
    return true;
}

bool IsTempFileName(const char* name, const std::u16string& prefix) {
    const std::string pre = Utf8(TempNamePrefix(prefix));
    if (std::strncmp(name, pre.c_str(), pre.size()) != 0) return false;
    const char* hex = name + pre.size();
    size_t digits = 0;
    while (digits < 5 && ((hex[digits] >= '0' && hex[digits] <= '9') || (hex[digits] >= 'A' && hex[digits] <= 'F')))
        ++digits;
    return digits >= 1 && digits <= 4 && hex[0] != '0' && std::strcmp(hex + digits, ".TMP") == 0;
}

bool HoldTemporary(int fd, const std::string& path) {
    struct stat held {}, named {};
    return LockWhole(fd, F_WRLCK, true) && fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

void RemoveStaleTemporaries(const std::string& folder, const std::function<bool(const char* name)>& isTemporary) {
    const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    DIR* dir = fdopendir(dirFd);
    if (!dir) {
        close(dirFd);
        return;
    }
    while (const dirent* e = readdir(dir)) {
        if (!isTemporary(e->d_name)) continue;
        const int fd = openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {}, named {};
        if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == getuid() &&
            LockWhole(fd, F_RDLCK, false) && fstatat(dirFd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            unlinkat(dirFd, e->d_name, 0);
        close(fd);
    }
    closedir(dir);
}

void RemoveStaleTempFilesBeside(const std::string& path, const std::u16string& prefix) {
    RemoveStaleTemporaries(FolderOf(path), [&](const char* name) { return IsTempFileName(name, prefix); });
}

ReplacementFile::~ReplacementFile() { Discard(); }

void ReplacementFile::Discard() {
    if (fd_ < 0) return;
    unlink(path_.c_str());
    close(fd_);
    fd_ = -1;
}

bool ReplacementFile::Create(const std::string& target, const std::u16string& prefix, DWORD* error) {
    Discard();
    RemoveStaleTempFilesBeside(target, prefix);
    std::u16string path;
    fd_ = MakeTempFile(Utf16(FolderOf(target)), prefix, true, path);
    if (fd_ < 0) {
        if (error) *error = ErrnoToLastError(errno);
        return false;
    }
    path_ = Utf8(path);
    target_ = target;
    return true;
}

int ReplacementFile::Replace() {
    if (fd_ < 0) return EBADF;
    // On disk before it takes the target's name, so that a crash leaves
    // either the old file or the whole new one; held until renamed, so that
    // no clean-up takes it meanwhile.
    int e = 0;
    if (fsync(fd_) != 0 || rename(path_.c_str(), target_.c_str()) != 0) {
        e = errno;
        Discard();
        return e;
    }
    close(fd_);
    fd_ = -1;
    SyncFolderOf(target_);
    return 0;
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
