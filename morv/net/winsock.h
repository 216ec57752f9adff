// The few socket names of the original platform the socket classes keep:
// handles, event bits, error codes (the last error is the thread's, shared
// with GetLastError) and host name resolution.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/lasterror.h"
#include "platform/core/types.h"

using SOCKET = intptr_t;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

enum : long {
    FD_READ = 0x01,
    FD_WRITE = 0x02,
    FD_OOB = 0x04,
    FD_ACCEPT = 0x08,
    FD_CONNECT = 0x10,
    FD_CLOSE = 0x20,
    FD_ALL_EVENTS = 0x3F,
};

enum : int {
    WSAEINTR = 10004,
    WSAEBADF = 10009,
    WSAEINVAL = 10022,
    WSAEWOULDBLOCK = 10035,
    WSAENOTSOCK = 10038,
    WSAEMSGSIZE = 10040,
    WSAEADDRINUSE = 10048,
    WSAEADDRNOTAVAIL = 10049,
    WSAENETDOWN = 10050,
    WSAENETUNREACH = 10051,
    WSAECONNABORTED = 10053,
    WSAECONNRESET = 10054,
    WSAENOBUFS = 10055,
    WSAENOTCONN = 10057,
    WSAETIMEDOUT = 10060,
    WSAECONNREFUSED = 10061,
    WSAEHOSTDOWN = 10064,
    WSAEHOSTUNREACH = 10065,
    WSAHOST_NOT_FOUND = 11001,
};

inline int WSAGetLastError() { return static_cast<int>(GetLastError()); }
inline void WSASetLastError(int error) { SetLastError(static_cast<DWORD>(error)); }

namespace morv::net {
// The socket error code of an errno value (EAGAIN -> WSAEWOULDBLOCK, ...).
int ErrnoToWsa(int err);
// Sets the thread's last error from errno and returns it.
int SetLastErrorFromErrno();
// The IPv4 address in dotted form.
CStringW AddressText(DWORD networkOrder);
}  // namespace morv::net

// A numeric IPv4 address converted directly, else the first IPv4 address the
// name resolves to; an empty name is this computer. Network byte order; 0
// when nothing was found.
DWORD GetFirstHostIpV4(const CStringW& host);
