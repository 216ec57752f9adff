// Temporary: the formatter lands in the next commit.
#include "platform/core/cstring.h"

namespace kivfmt {
void FormatArgs(CStringW& out, const char16_t* fmt, const Arg*, int) { out += fmt; }
void FormatArgs(CStringA& out, const char* fmt, const Arg*, int) { out += fmt; }
void FormatVa(CStringW& out, const char16_t* fmt, va_list) { out += fmt; }
void FormatVa(CStringA& out, const char* fmt, va_list) { out += fmt; }
}  // namespace kivfmt
