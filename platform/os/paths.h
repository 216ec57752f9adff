// Temporary files and long path names.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/core/types.h"

namespace platform::os {

// The user's temporary folder ($TMPDIR or /tmp), ending with one '/'.
// Empty when it does not exist.
std::u16string TempFolder();

// Creates a new, empty file in `folder` (TempFolder() when empty) named by
// the temporary-name scheme: up to three characters of `prefix`, a
// hexadecimal number and ".TMP". The file is created exclusively with mode
// 0600, so an existing file or link is never reused; bounded retries.
// Returns false (and errno's Win32 code in *error) when none could be made.
bool CreateTempFile(const std::u16string& folder, const std::u16string& prefix, std::u16string& path,
                    DWORD* error = nullptr);

// The file a path leads to through its symbolic links (the path itself when
// it is none); a link that leads nowhere gives the path it names, where a
// file would be made. 0 or the errno of the failure (ELOOP for a cycle).
int FollowLinks(const std::string& path, std::string& out);

// The call that gives a replacement file the replaced file's owner: fchown
// unless replaced (null restores it). Returns the one it replaces.
using ChangeOwnerCall = int (*)(int fd, uid_t owner, gid_t group);
ChangeOwnerCall SetChangeOwner(ChangeOwnerCall changeOwner);
// Likewise the call that gives it its permissions: fchmod.
using ChangeModeCall = int (*)(int fd, mode_t mode);
ChangeModeCall SetChangeMode(ChangeModeCall changeMode);

// A new file that takes a target's place only when whole: every save of a
// document, a backup, a cabinet, an extracted member or an export goes
// through one. What the user set up on the target stays: a symbolic link is
// followed (the link stays a link and the file it leads to is replaced; a
// link that leads nowhere gets its file made), and everyone who could read
// or write a replaced file can do so after: the new file is given the
// file's owner, group, permissions and extended attributes (its access
// list among them) and is checked to stand so. Where the user may not give
// it all of that (another user's file: only a privileged user may give a
// file away; a group the user is no member of; an attribute the user may
// not set), the file is written in place instead, behind a whole copy of
// it (see below). A new file gets the permissions a newly created one
// would; on a file system that keeps no permissions a file has those it
// gives. Only a file the user could have written in place is replaced
// (MayAccess): another user's file that the user may not write is refused
// (EACCES) and stays as it was, although the folder would let a new file
// take its name; one written in place must also be readable, for its copy.
// A caller may refuse more (a file made read-only, also for root).
//
// The file is made beside the file replaced, under a hidden name of its own
// (".kivtmp-", the process ID, "-", six random letters or digits, then the
// caller's suffix), held while it is written (a record lock of the open
// file, which the files' flock share modes do not meet, so one that nobody
// holds was left by a writer that did not end); Replace syncs it to disk,
// renames it over the target and makes the rename durable. Until then the
// target stays as it was; a file not put in place is removed by the
// destructor. Making one first removes the temporaries of this kind that
// nobody holds in that folder (left by a killed program); nothing else is
// ever removed, and reading a file removes nothing.
//
// Written in place, the whole old file is first copied beside it, synced
// and held (".kivbak-", the process ID, "-", six letters or
// digits, "-", the file's name), and the file is then emptied and written
// through Descriptor() or Path() (the file itself), held against a second
// write in place (refused with EBUSY) until it ends. Replace syncs it and
// removes the copy; a write that fails (or a Replace that cannot sync)
// puts the old contents back from the copy and removes it. A copy that
// cannot be put back, or that a killed program left (nobody holds it), is
// never removed: it holds the whole old file, and LeftBackupsOf finds it
// for the next open or save to tell the user where.
class ReplacementFile {
public:
    ReplacementFile() = default;
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Makes the file to replace `target` (a system path, '/' between
    // folders); `suffix` (an extension a writer goes by, or empty) ends its
    // name. 0, or the errno of the failure (nothing is then left).
    int Create(const std::string& target, const std::string& suffix = {});
    // Open for writing while the file is being made.
    int Descriptor() const { return fd_; }
    // The file being made (its system path), for a writer that opens it by
    // name: it is to write into this file, not make another in its place.
    // Written in place, the target itself.
    const std::string& Path() const { return path_; }
    // The file that will be replaced: the target with its links followed.
    const std::string& Target() const { return target_; }
    // Whether the target is written in place, behind the copy Backup() names.
    bool InPlace() const { return !backup_.empty(); }
    const std::string& Backup() const { return backup_; }
    // Puts the file in the target's place: 0, or the errno of the failure
    // (the file is then removed and the target left as it was).
    int Replace();
    // Gives up the file (as the destructor does): the target is left as it
    // was. Returns the copy that still holds the old contents where a file
    // written in place could not be put back, by this or by a failed
    // Replace (empty when none).
    std::string Abandon();

private:
    int WriteInPlace(const struct stat& existing, const std::string& stem);
    void Discard();
    int fd_ = -1;
    int backupFd_ = -1;
    std::string path_, target_, backup_, kept_;
};

// The copies of `file` (a system path, links followed) that writes in
// place which did not end left beside it: nobody holds them, and each holds
// the whole file as it was before such a write. In the order of their names.
std::vector<std::string> LeftBackupsOf(const std::string& file);
// What tells the user where such copies stand (one line of words, then the
// copies' paths a line each, every line after a line break): to follow a
// message about the file. Empty for none.
std::u16string OldContentsText(const std::vector<std::string>& copies);

// Whether a file name (without its folder) is one ReplacementFile makes.
bool IsReplacementName(const char* name);

// The resolved absolute form of an existing path ('\\' taken as '/');
// false for a relative path or one that does not exist.
bool LongPath(const std::u16string& path, std::u16string& out);

// The permission bits a file created now with `requested` would get: the
// process's umask applied. The umask is read, never changed (changing it
// and back races with other threads that create files).
unsigned NewFileMode(unsigned requested = 0666);

// Whether this process may access the path in the mode (R_OK, W_OK, X_OK,
// F_OK): asked for the effective user and its capabilities, those an open
// or a write is made with. errno tells why not. Every check before a write
// asks this.
bool MayAccess(const std::string& path, int mode);

// Makes renames and new names in the folder holding `path` durable (fsync of
// the folder). False when the folder cannot be synced.
bool SyncFolderOf(const std::string& path);

}  // namespace platform::os
