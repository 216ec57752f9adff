#include "morv/ui/savefile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/core/exceptions.h"
#include "platform/core/file.h"
#include "platform/os/paths.h"
#include "platform/os/uihook.h"

namespace {

void TellFileError(int cause, int osError, const CStringW& path)
{
    CFileException(cause, osError, path.GetString()).ReportError(MB_OK | MB_ICONERROR);
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path leads to through its symbolic links (the path itself when
// it is none). A link that leads nowhere gives the path it names, where the
// file will be made. 0 or the errno of the failure (ELOOP for a cycle).
int FollowLinks(const std::string& path, std::string& out)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            out = current;
            return 0;
        }
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), buffer, sizeof buffer - 1);
        if (n < 0)
            return errno;
        const std::string link(buffer, static_cast<size_t>(n));
        current = link.starts_with('/') ? link : FolderOf(current) + "/" + link;
    }
    return ELOOP;
}

// Whether the user may replace an existing file: the effective user's right
// to write it, asked as the settings store asks. The permission bits count
// also for a user whom they do not bind (root): a file whose every write
// bit is off was made read-only on purpose.
bool MayReplace(const std::string& file, const struct stat& st)
{
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && platform::os::MayAccess(file, W_OK);
}

ChangeOwnerCall g_changeOwner = ::fchown;

// The replaced file's owner and permissions given to the new file. Only a
// privileged user may give a file away: for others (EPERM) the new file
// stays theirs, silently. 0 or the errno of any other failure.
int KeepOwnerAndMode(int fd, const struct stat& existing)
{
    if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
        if (g_changeOwner(fd, existing.st_uid, existing.st_gid) != 0 && errno != EPERM)
            return errno;
    }
    return ::fchmod(fd, existing.st_mode & 07777) == 0 ? 0 : errno;
}

}  // namespace

bool SaveFileThrough(const CStringW& path, const std::function<bool(const CStringW& temporary)>& write)
{
    std::string target;
    if (const int err = FollowLinks(CFile::SystemPath(path.GetString()), target); err != 0) {
        TellFileError(CFileException::ErrnoToException(err), err, path);
        return false;
    }
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && (!S_ISREG(existing.st_mode) || !MayReplace(target, existing))) {
        const int err = S_ISDIR(existing.st_mode) ? EISDIR : EACCES;
        TellFileError(CFileException::ErrnoToException(err), err, path);
        return false;
    }

    const std::string name = target.substr(target.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    std::string temporary = FolderOf(target) + "/.kivexport.XXXXXX" + extension;
    const int fd = ::mkstemps(temporary.data(), static_cast<int>(extension.size()));
    if (fd < 0) {
        const int err = errno;
        TellFileError(CFileException::ErrnoToException(err), err, path);
        return false;
    }
    if (exists) {
        // The replaced file keeps its permissions and, where allowed, its owner.
        if (const int err = KeepOwnerAndMode(fd, existing); err != 0) {
            ::close(fd);
            ::unlink(temporary.c_str());
            TellFileError(CFileException::ErrnoToException(err), err, path);
            return false;
        }
    } else {
        // A new file gets the permissions a newly created one would have.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    ::close(fd);

    bool written = false;
    try {
        written = write(CStringW::FromUtf8(temporary.c_str()));
    } catch (const CException&) {
        written = false;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        TellFileError(CFileException::genericException, 0, path);
        return false;
    }
    // The link (when the path was one) stays; the file it leads to is replaced.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        TellFileError(CFileException::ErrnoToException(err), err, path);
        return false;
    }
    return true;
}

ChangeOwnerCall SetChangeOwner(ChangeOwnerCall changeOwner)
{
    const ChangeOwnerCall old = g_changeOwner;
    g_changeOwner = changeOwner ? changeOwner : ::fchown;
    return old;
}
