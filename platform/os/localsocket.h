// Local (Unix domain) sockets in the user's runtime folder: the transport of
// the named pipes. Only this user can reach them: the folder is 0700 and
// owned by the user, each socket 0600, and both ends check the peer's user.
#pragma once

#include <string>

#include "platform/core/types.h"
#include "platform/os/winerror.h"

namespace platform::os {

// $XDG_RUNTIME_DIR when it is an absolute folder owned by this user with no
// access for others; else /tmp/morv-runtime-<uid>, created 0700 (and
// refused when it exists with another owner or wider rights). Empty on failure.
std::string RuntimeFolder();

// The socket of a pipe path such as "\\.\pipe\Name": the last component
// after a backslash, in <runtime>/morv-pipes/. Empty for a name that cannot
// be a file name (empty, "." or "..", '/', control characters, too long) or
// for a pipe on another computer.
std::string PipeSocketPath(std::u16string_view pipePath);

// A listening socket at path, a path in a folder of this user's only (see
// PipeSocketPath); the socket gets mode 0600. `messages` keeps message boundaries
// (SOCK_SEQPACKET); else a byte stream. A stale socket of a dead server is
// replaced; a live server's is refused (ERROR_PIPE_BUSY). *lockFd holds the
// server's claim on the name until closed.
int ListenLocal(const std::string& path, bool messages, int* lockFd, DWORD* error);
// Accepts one client of this user; -1 (and the error) otherwise.
int AcceptLocal(int listenFd, DWORD* error);
// Connects to the server at path (its kind is found out); -1 on failure
// (ERROR_FILE_NOT_FOUND when there is no server).
int ConnectLocal(const std::string& path, bool* messages, DWORD* error);
// True when the peer of a connected socket runs as this user.
bool PeerIsSameUser(int fd);

}  // namespace platform::os
