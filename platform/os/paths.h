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

}  // namespace platform::os
