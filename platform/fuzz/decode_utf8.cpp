// Fuzzes the UTF-8 decoders: whatever the bytes, decoding must not overrun,
// must give well-formed UTF-16 for well-formed input, and re-encoding the
// result must decode to the same units.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/cp932.h"
#include "platform/core/cstring.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const char* text = reinterpret_cast<const char*>(data);
    const int n = static_cast<int>(size);

    const CStringW wide = Utf8ToUtf16(text, n);
    if (wide.GetLength() > n) std::abort();  // never more units than bytes

    // the code-page form agrees with the string form
    if (n > 0) {
        const int needed = MultiByteToWideChar(CP_UTF8, 0, text, n, nullptr, 0);
        if (needed != wide.GetLength()) std::abort();
        std::vector<char16_t> exact(static_cast<size_t>(needed) + 1, u'#');
        if (MultiByteToWideChar(CP_UTF8, 0, text, n, exact.data(), needed) != needed) std::abort();
        if (exact[static_cast<size_t>(needed)] != u'#') std::abort();  // nothing past the capacity
        if (needed > 1 && MultiByteToWideChar(CP_UTF8, 0, text, n, exact.data(), needed - 1) != 0) std::abort();
    }

    // decoded text is well-formed: re-encoding and decoding is the identity
    const std::string again = Utf16ToUtf8(wide.GetString(), wide.GetLength());
    if (Utf8ToUtf16(again.data(), static_cast<int>(again.size())) != wide) std::abort();
    return 0;
}
