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
// open for writing; -1 with errno.
int MakeTempFile(const std::u16string& folder, const std::u16string& prefix, std::u16string& path) {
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

// Locks the open temporary `path` for its writer, waiting while a clean-up
// looks at it. False when its name no longer leads to it (a clean-up took it
// in between): the writer makes another.
bool HoldTemporary(int fd, const std::string& path) {
    struct stat held {}, named {};
    return LockWhole(fd, F_WRLCK, true) && fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

// Removes the folder's replacement files that nobody holds: regular files of
// this user with a replacement file's name. Links and anything else are left
// alone.
void RemoveStaleReplacements(const std::string& folder) {
    const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    DIR* dir = fdopendir(dirFd);
    if (!dir) {
        close(dirFd);
        return;
    }
    while (const dirent* e = readdir(dir)) {
        if (!IsReplacementName(e->d_name)) continue;
        const int fd = openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {}, named {};
        if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == geteuid() &&
            LockWhole(fd, F_RDLCK, false) && fstatat(dirFd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            unlinkat(dirFd, e->d_name, 0);
        close(fd);
    }
    closedir(dir);
}

constexpr char kReplacementPrefix[] = ".kivtmp-";
constexpr size_t kRandomLetters = 6;

ChangeOwnerCall gChangeOwner = ::fchown;
ChangeModeCall gChangeMode = ::fchmod;

// Gives the new file its permissions. A file system that keeps none (a FAT
// stick, some network shares) refuses every change (EPERM, ENOTSUP): the
// file then has those the file system gives, and the save goes on. 0 or
// the errno of any other failure.
int GiveMode(int fd, mode_t mode) {
    if (gChangeMode(fd, mode) == 0) return 0;
    return errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP ? 0 : errno;
}

// The replaced file's owner, group and permissions given to the new file.
// Only a privileged user may give a file away, but a member of the file's
// group may give it that group: the owner and group are asked for together,
// then the group alone. What the user may not set (EPERM) stays the new
// file's, silently. 0 or the errno of any other failure.
int KeepOwnerAndMode(int fd, const struct stat& existing) {
    struct stat made {};
    if (fstat(fd, &made) != 0) return errno;
    if ((made.st_uid != existing.st_uid || made.st_gid != existing.st_gid) &&
        gChangeOwner(fd, existing.st_uid, existing.st_gid) != 0) {
        if (errno != EPERM) return errno;
        if (made.st_gid != existing.st_gid && gChangeOwner(fd, static_cast<uid_t>(-1), existing.st_gid) != 0 &&
            errno != EPERM)
            return errno;
    }
    return GiveMode(fd, existing.st_mode & 07777);
}

}  // namespace

bool CreateTempFile(const std::u16string& folder, const std::u16string& prefix, std::u16string& path, DWORD* error) {
    const int fd = MakeTempFile(folder, prefix, path);
    if (fd < 0) {
        if (error) *error = ErrnoToLastError(errno);
        return false;
    }
    close(fd);
    return true;
}

int FollowLinks(const std::string& path, std::string& out) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            out = current;
            return 0;
        }
        char buffer[PATH_MAX];
        const ssize_t n = readlink(current.c_str(), buffer, sizeof buffer - 1);
        if (n < 0) return errno;
        const std::string link(buffer, static_cast<size_t>(n));
        current = link.starts_with('/') ? link : FolderOf(current) + "/" + link;
    }
    return ELOOP;
}

ChangeOwnerCall SetChangeOwner(ChangeOwnerCall changeOwner) {
    const ChangeOwnerCall old = gChangeOwner;
    gChangeOwner = changeOwner ? changeOwner : ::fchown;
    return old;
}

ChangeModeCall SetChangeMode(ChangeModeCall changeMode) {
    const ChangeModeCall old = gChangeMode;
    gChangeMode = changeMode ? changeMode : ::fchmod;
    return old;
}

bool IsReplacementName(const char* name) {
    const size_t prefix = sizeof kReplacementPrefix - 1;
    if (std::strncmp(name, kReplacementPrefix, prefix) != 0) return false;
    const char* p = name + prefix;
    size_t digits = 0;
    while (p[digits] >= '0' && p[digits] <= '9') ++digits;
    if (digits == 0 || digits > 10 || p[digits] != '-') return false;
    p += digits + 1;
    for (size_t i = 0; i < kRandomLetters; ++i)
        if (!((p[i] >= '0' && p[i] <= '9') || (p[i] >= 'A' && p[i] <= 'Z') || (p[i] >= 'a' && p[i] <= 'z')))
            return false;
    p += kRandomLetters;
    // Then nothing, or the caller's extension: a dot and at least one more
    // character, no further dot.
    return *p == '\0' || (p[0] == '.' && p[1] != '\0' && std::strchr(p + 1, '.') == nullptr);
}

ReplacementFile::~ReplacementFile() { Discard(); }

void ReplacementFile::Discard() {
    if (fd_ < 0) return;
    unlink(path_.c_str());
    close(fd_);
    fd_ = -1;
}

int ReplacementFile::Create(const std::string& target, const std::string& suffix) {
    Discard();
    std::string file;
    if (const int e = FollowLinks(target, file); e != 0) return e;
    // Only a file is replaced: a folder, a device or a pipe keeps its place.
    struct stat existing {};
    const bool exists = stat(file.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return errno;
    if (exists && !S_ISREG(existing.st_mode)) return S_ISDIR(existing.st_mode) ? EISDIR : EACCES;
    // Only a file the user could write in place: another's that the user
    // may not write is refused as opening it for writing would be, although
    // the folder would let a new file take its name.
    if (exists && !MayAccess(file, W_OK)) return errno != 0 ? errno : EACCES;
    const std::string folder = FolderOf(file);
    RemoveStaleReplacements(folder);
    const std::string pattern =
        folder + "/" + kReplacementPrefix + std::to_string(getpid()) + "-" + std::string(kRandomLetters, 'X') + suffix;
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string path = pattern;
        const int fd = mkostemps(path.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
        if (fd < 0) return errno;
        // Another writer's clean-up may take it between its making and the
        // lock: then another is made.
        if (!HoldTemporary(fd, path)) {
            close(fd);
            continue;
        }
        path_ = path;
        target_ = file;
        fd_ = fd;
        // The replaced file's permissions and owner; those of a new file.
        const int e = exists ? KeepOwnerAndMode(fd, existing) : GiveMode(fd, NewFileMode());
        if (e != 0) Discard();
        return e;
    }
    return EEXIST;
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
