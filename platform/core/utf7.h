// UTF-7 (code page 65000): text in 7-bit bytes, runs of other characters as
// modified base64 between "+" and an optional "-".
#pragma once

#include <string>

#include "platform/core/cstring.h"

namespace utf7 {

CStringW Decode(const char* text, int length);
std::string Encode(const char16_t* text, int length);

}  // namespace utf7
