// The system error codes the OS services report beyond those of the core
// layer's last-error header (values as on the original platform).
#pragma once

#include "platform/core/lasterror.h"
#include "platform/core/types.h"

enum : DWORD {
    ERROR_BAD_NETPATH = 53,
    ERROR_BUFFER_OVERFLOW = 111,
    ERROR_PIPE_BUSY = 231,
    ERROR_NO_DATA = 232,
    ERROR_PIPE_NOT_CONNECTED = 233,
    ERROR_PIPE_CONNECTED = 535,
    ERROR_IO_PENDING = 997,
    ERROR_KEY_HAS_CHILDREN = 1020,
    ERROR_SERVICE_DOES_NOT_EXIST = 1060,
    ERROR_SERVICE_NOT_ACTIVE = 1062,
    ERROR_FAILED_SERVICE_CONTROLLER_CONNECT = 1063,
    ERROR_SERVICE_EXISTS = 1073,
};
