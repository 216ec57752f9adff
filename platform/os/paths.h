// Temporary files and long path names.
#pragma once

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
