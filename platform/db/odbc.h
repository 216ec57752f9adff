// The ODBC API headers, made to agree with the layer's Windows types: the
// driver manager's own stand-ins for Windows types are left out (ours are
// used), and its timestamp struct gets a name of its own (it has the same
// layout as ours).
#pragma once

#include "platform/core/types.h"

#ifndef ALREADY_HAVE_WINDOWS_TYPE
#define ALREADY_HAVE_WINDOWS_TYPE 1
#endif
#ifndef SQL_API
#define SQL_API
#endif
#ifndef FAR
#define FAR
#endif
#ifndef CALLBACK
#define CALLBACK
#endif
// What the skipped block would have given and the API itself still needs.
typedef signed char SQLSCHAR;
typedef void* SQLHWND;
#define TIMESTAMP_STRUCT kiv_odbc_TIMESTAMP_STRUCT
#include <sql.h>
#include <sqlext.h>
#undef TIMESTAMP_STRUCT

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "wide ODBC text must be UTF-16");
static_assert(sizeof(SQL_TIMESTAMP_STRUCT) == sizeof(TIMESTAMP_STRUCT));
