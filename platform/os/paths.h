// Temporary files and long path names.
#pragma once

#include <functional>
#include <string>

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

// Whether a file name (without its folder) is one CreateTempFile makes with
// `prefix`.
bool IsTempFileName(const char* name, const std::u16string& prefix);

// Temporaries held by their writer. A writer keeps a write lock on its
// temporary from its making until it takes the target's place or is removed,
// so one that nobody holds was left by a writer that did not end (a killed
// program). The locks are record locks of the open file: the files' share
// modes use flock, which they do not meet.
//
// Locks the open temporary `path` for its writer, waiting while a clean-up
// looks at it. False when its name no longer leads to it (a clean-up took it
// in between): the writer makes another.
bool HoldTemporary(int fd, const std::string& path);

// Removes the folder's temporaries that nobody holds: regular files of this
// user whose name `isTemporary` takes. Links and anything else are left alone.
void RemoveStaleTemporaries(const std::string& folder, const std::function<bool(const char* name)>& isTemporary);

// The same for CreateTempFile's temporaries of `prefix` in the folder that
// holds `path`.
void RemoveStaleTempFilesBeside(const std::string& path, const std::u16string& prefix);

// A new file that takes a target's place only when whole. It is made beside
// the target (CreateTempFile's name with the prefix, after the folder's
// stale temporaries of that prefix have gone), held while it is written, and
// Replace syncs it to disk, renames it over the target and makes the rename
// durable. Until then the target stays as it was; a file not put in place is
// removed by the destructor.
class ReplacementFile {
public:
    ReplacementFile() = default;
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Makes the file beside `target` (a system path, '/' between folders).
    // False, with errno's Win32 code in *error, when none could be made.
    bool Create(const std::string& target, const std::u16string& prefix, DWORD* error = nullptr);
    // Open for writing while the file is being made.
    int Descriptor() const { return fd_; }
    // Puts the file in the target's place: 0, or the errno of the failure
    // (the file is then removed and the target left as it was).
    int Replace();

private:
    void Discard();
    int fd_ = -1;
    std::string path_, target_;
};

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
