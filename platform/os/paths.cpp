#include "platform/os/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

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

// The rest of a name made of `prefix`, a process ID, "-" and the random
// letters or digits; null for a name not made so.
const char* PastProcessAndLetters(const char* name, const char* prefix) {
    const size_t length = std::strlen(prefix);
    if (std::strncmp(name, prefix, length) != 0) return nullptr;
    const char* p = name + length;
    size_t digits = 0;
    while (p[digits] >= '0' && p[digits] <= '9') ++digits;
    if (digits == 0 || digits > 10 || p[digits] != '-') return nullptr;
    p += digits + 1;
    for (size_t i = 0; i < kRandomLetters; ++i)
        if (!((p[i] >= '0' && p[i] <= '9') || (p[i] >= 'A' && p[i] <= 'Z') || (p[i] >= 'a' && p[i] <= 'z')))
            return nullptr;
    return p + kRandomLetters;
}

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

// The extended attributes of a file (its access list among them): name and
// value, in the order the file system lists them. False with errno when
// they cannot be read; none on a file system that keeps none.
using Attributes = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string> NamesIn(const std::string& list) {
    std::vector<std::string> names;
    for (size_t at = 0; at < list.size();) {
        const size_t end = list.find('\0', at);
        names.push_back(list.substr(at, end - at));
        at = end == std::string::npos ? list.size() : end + 1;
    }
    return names;
}

// A list of names or a value: `get` asked for the size, then for the bytes,
// again while the size changes under it. False with errno.
template <class Get>
bool ReadSized(const Get& get, std::string& out) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) return false;
        out.assign(static_cast<size_t>(size), '\0');
        const ssize_t got = size == 0 ? 0 : get(out.data(), out.size());
        if (got >= 0) {
            out.resize(static_cast<size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;
    }
    return false;
}

bool NoAttributesKept(int err) { return err == ENOTSUP || err == EOPNOTSUPP; }

bool ReadAttributes(const std::string& path, Attributes& out) {
    out.clear();
    std::string list;
    if (!ReadSized([&](char* b, size_t n) { return ::listxattr(path.c_str(), b, n); }, list))
        return NoAttributesKept(errno);
    for (const std::string& name : NamesIn(list)) {
        std::string value;
        if (!ReadSized([&](char* b, size_t n) { return ::getxattr(path.c_str(), name.c_str(), b, n); }, value)) {
            if (errno == ENODATA) continue;  // removed meanwhile
            return false;
        }
        out.emplace_back(name, std::move(value));
    }
    return true;
}

// Gives the open file exactly the attributes: those it lacks set, those
// not among them removed (an access list the folder's default gave a new
// file). False with errno when one cannot be set or removed.
bool GiveAttributes(int fd, const Attributes& attributes) {
    std::string list;
    if (!ReadSized([&](char* b, size_t n) { return ::flistxattr(fd, b, n); }, list)) {
        if (!NoAttributesKept(errno)) return false;
        if (attributes.empty()) return true;
        errno = ENOTSUP;
        return false;
    }
    for (const std::string& name : NamesIn(list)) {
        bool wanted = false;
        for (const auto& a : attributes) wanted = wanted || a.first == name;
        if (!wanted && ::fremovexattr(fd, name.c_str()) != 0 && errno != ENODATA) return false;
    }
    for (const auto& [name, value] : attributes)
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) return false;
    return true;
}

// Gives the new file everything of the replaced one that decides who may
// use it: its owner and group, its extended attributes (the access list
// among them) and its permissions, and checks that it stands so. *kept
// false where the user may not give it all of that (only a privileged user
// may give a file away, a member of a group give a file that group; an
// attribute the user may not read or set): the file is then to be written
// in place. 0, or the errno of a failure that refuses the save.
int KeepWhoMayUseIt(int fd, const std::string& file, const struct stat& existing, bool* kept) {
    *kept = false;
    struct stat made {};
    if (fstat(fd, &made) != 0) return errno;
    if ((made.st_uid != existing.st_uid || made.st_gid != existing.st_gid) &&
        gChangeOwner(fd, existing.st_uid, existing.st_gid) != 0)
        return errno == EPERM ? 0 : errno;
    Attributes attributes;
    if (!ReadAttributes(file, attributes) || !GiveAttributes(fd, attributes)) return 0;
    if (gChangeMode(fd, existing.st_mode & 07777) != 0 && errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP)
        return errno;
    // What the file system made of it: one that keeps no owners or
    // permissions gives every file alike, and a bit the user may not set
    // (the set-group-ID bit of a group the user is no member of) is dropped.
    if (fstat(fd, &made) != 0) return errno;
    *kept = made.st_uid == existing.st_uid && made.st_gid == existing.st_gid &&
            (made.st_mode & 07777) == (existing.st_mode & 07777);
    return 0;
}

constexpr char kBackupPrefix[] = ".kivbak-";

// Copies the whole of `from` (from its start) into `to` (from its start,
// which is left at that size). False with errno.
bool CopyWhole(int from, int to) {
    if (ftruncate(to, 0) != 0) return false;
    char buffer[65536];
    off_t at = 0;
    for (;;) {
        const ssize_t got = pread(from, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = pwrite(to, buffer + done, static_cast<size_t>(got - done), at + done);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                if (put == 0) errno = ENOSPC;
                return false;
            }
            done += put;
        }
        at += got;
    }
}

bool SameFile(int fd, const struct stat& st) {
    struct stat now {};
    return fstat(fd, &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
}

std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Whether `name` is one of the copies a write in place makes of `file` (a
// file name, without its folder).
bool IsBackupNameOf(const char* name, const std::string& file) {
    const char* p = PastProcessAndLetters(name, kBackupPrefix);
    return p && *p == '-' && file == p + 1;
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
    const char* p = PastProcessAndLetters(name, kReplacementPrefix);
    if (!p) return false;
    // Then nothing, or the caller's extension: a dot and at least one more
    // character, no further dot.
    return *p == '\0' || (p[0] == '.' && p[1] != '\0' && std::strchr(p + 1, '.') == nullptr);
}

ReplacementFile::~ReplacementFile() { Discard(); }

void ReplacementFile::Discard() {
    if (backupFd_ >= 0) {
        // Written in place: the old contents back from the copy, on disk,
        // before the copy goes.
        if (fd_ >= 0 && CopyWhole(backupFd_, fd_) && fsync(fd_) == 0) {
            unlink(backup_.c_str());
            SyncFolderOf(backup_);
        } else {
            kept_ = backup_;
        }
        if (fd_ >= 0) close(fd_);
        close(backupFd_);
    } else if (fd_ >= 0) {
        unlink(path_.c_str());
        close(fd_);
    }
    fd_ = backupFd_ = -1;
    backup_.clear();
}

std::string ReplacementFile::Abandon() {
    Discard();
    return kept_;
}

int ReplacementFile::Create(const std::string& target, const std::string& suffix) {
    Discard();
    kept_.clear();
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
    const std::string dir = folder + "/";
    const std::string pattern =
        dir + kReplacementPrefix + std::to_string(getpid()) + "-" + std::string(kRandomLetters, 'X') + suffix;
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
        if (!exists) {
            // Those of a new file.
            const int e = GiveMode(fd, NewFileMode());
            if (e != 0) Discard();
            return e;
        }
        // Everything that decides who may use the replaced file, or else
        // the file written in place.
        bool kept = false;
        int e = KeepWhoMayUseIt(fd, file, existing, &kept);
        const size_t start = dir.size() + sizeof kReplacementPrefix - 1;
        if (e == 0 && !kept) e = WriteInPlace(existing, path.substr(start, path.size() - start - suffix.size()));
        if (e != 0) Discard();
        return e;
    }
    return EEXIST;
}

// Turns the temporary into the copy of the whole target, held, on disk
// under its own name (the temporary's process ID and letters, `stem`),
// then opens the target itself, emptied, for the writer. The target is
// held (a record lock) from before it is copied until it is written: a
// second write in place meanwhile is refused (EBUSY), so that no copy is
// taken of a file half written. 0 or the errno of the failure (the target
// then untouched).
int ReplacementFile::WriteInPlace(const struct stat& existing, const std::string& stem) {
    const int writer = open(target_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (writer < 0) return errno;
    int e = 0;
    if (!SameFile(writer, existing))
        e = EAGAIN;  // replaced meanwhile
    else if (!LockWhole(writer, F_WRLCK, false))
        e = errno == EAGAIN || errno == EACCES ? EBUSY : errno;
    if (e == 0) {
        const int reader = open(target_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (reader < 0)
            e = errno;
        else if (!SameFile(reader, existing))
            e = EAGAIN;
        else if (!CopyWhole(reader, fd_) || fsync(fd_) != 0)
            e = errno;
        if (reader >= 0) close(reader);
    }
    std::string backup;
    if (e == 0) {
        // The copy takes the file's group where the user may give it that
        // group, and its permission bits, so that those who could read the
        // file through them can read the copy. Neither is needed for the
        // copy to hold the old contents.
        [[maybe_unused]] const int grouped = ::fchown(fd_, static_cast<uid_t>(-1), existing.st_gid);
        [[maybe_unused]] const int moded = ::fchmod(fd_, existing.st_mode & 0666);
        backup = FolderOf(target_) + "/" + kBackupPrefix + stem + "-" + NameOf(target_);
        if (renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, backup.c_str(), RENAME_NOREPLACE) != 0) e = errno;
    }
    if (e != 0) {
        close(writer);
        return e;
    }
    backupFd_ = fd_;
    backup_ = backup;
    fd_ = -1;
    // The copy stands before the file is touched.
    SyncFolderOf(backup);
    if (ftruncate(writer, 0) != 0) {
        e = errno;
        close(writer);
        unlink(backup_.c_str());
        close(backupFd_);
        backupFd_ = -1;
        backup_.clear();
        return e;
    }
    fd_ = writer;
    path_ = target_;
    return 0;
}

int ReplacementFile::Replace() {
    if (fd_ < 0) return EBADF;
    // On disk before it takes the target's name, so that a crash leaves
    // either the old file or the whole new one; held until renamed, so that
    // no clean-up takes it meanwhile. Written in place: on disk before the
    // copy of the old file goes.
    if (fsync(fd_) != 0 || (backupFd_ < 0 && rename(path_.c_str(), target_.c_str()) != 0)) {
        const int e = errno;
        Discard();
        return e;
    }
    close(fd_);
    fd_ = -1;
    if (backupFd_ >= 0) {
        unlink(backup_.c_str());
        close(backupFd_);
        backupFd_ = -1;
        backup_.clear();
    }
    SyncFolderOf(target_);
    return 0;
}

std::vector<std::string> LeftBackupsOf(const std::string& file) {
    std::vector<std::string> found;
    const std::string folder = FolderOf(file), name = NameOf(file);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return found;
    while (const dirent* e = readdir(dir)) {
        if (!IsBackupNameOf(e->d_name, name)) continue;
        const std::string path = folder + "/" + e->d_name;
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // One a writer holds is being written behind; a reader's lock is
        // given back at once.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && LockWhole(fd, F_RDLCK, false)) found.push_back(path);
        close(fd);
    }
    closedir(dir);
    std::sort(found.begin(), found.end());
    return found;
}

std::u16string OldContentsText(const std::vector<std::string>& copies) {
    std::u16string text;
    if (copies.empty()) return text;
    text = u"\r\n保存前の内容は次のファイルに残っています。";
    for (const std::string& copy : copies) text += u"\r\n" + Utf16(copy);
    return text;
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
