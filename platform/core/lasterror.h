// The thread's last error code, as the original platform keeps it: set by the
// layer's functions that fail, read by the caller right after the call.
#pragma once

#include <string>

#include "platform/core/types.h"

DWORD GetLastError();
void SetLastError(DWORD error);

// The codes the layer sets (values as on the original platform).
enum : DWORD {
    ERROR_SUCCESS = 0,
    NO_ERROR = 0,
    ERROR_INVALID_FUNCTION = 1,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_PATH_NOT_FOUND = 3,
    ERROR_TOO_MANY_OPEN_FILES = 4,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_NOT_ENOUGH_MEMORY = 8,
    ERROR_INVALID_DATA = 13,
    ERROR_OUTOFMEMORY = 14,
    ERROR_NO_MORE_FILES = 18,
    ERROR_WRITE_PROTECT = 19,
    ERROR_WRITE_FAULT = 29,
    ERROR_READ_FAULT = 30,
    ERROR_GEN_FAILURE = 31,
    ERROR_SHARING_VIOLATION = 32,
    ERROR_LOCK_VIOLATION = 33,
    ERROR_HANDLE_EOF = 38,
    ERROR_NOT_SUPPORTED = 50,
    ERROR_FILE_EXISTS = 80,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_BROKEN_PIPE = 109,
    ERROR_DISK_FULL = 112,
    ERROR_INSUFFICIENT_BUFFER = 122,
    ERROR_INVALID_NAME = 123,
    ERROR_DIR_NOT_EMPTY = 145,
    ERROR_ALREADY_EXISTS = 183,
    ERROR_MORE_DATA = 234,
    ERROR_NO_MORE_ITEMS = 259,
    ERROR_DIRECTORY_NOT_SUPPORTED = 336,
    ERROR_NO_UNICODE_TRANSLATION = 1113,
    ERROR_CANT_RESOLVE_FILENAME = 1921,
    ERROR_TIMEOUT = 1460,
};

// The error code for an errno value (ENOENT -> ERROR_FILE_NOT_FOUND, ...);
// ERROR_GEN_FAILURE for values without a counterpart.
DWORD ErrnoToLastError(int err);
// The same for a call's failure on `path` (a system path): a file that is
// not found because the folder that would hold it is missing is the path
// not found (ERROR_PATH_NOT_FOUND), as on the original platform.
DWORD ErrnoToLastError(int err, const std::string& path);
// Whether the folder that would hold `path` does not exist (or is no folder).
bool FolderOfPathMissing(const std::string& path);

// The user's text for a cause that only this layer's file calls give, where
// the system has none of its own: a link loop (ERROR_CANT_RESOLVE_FILENAME),
// a folder where a file was to be (ERROR_DIRECTORY_NOT_SUPPORTED) and a
// file system mounted read-only (ERROR_WRITE_PROTECT).
// Null for every other code.
const char16_t* LayerErrorText(DWORD error);
