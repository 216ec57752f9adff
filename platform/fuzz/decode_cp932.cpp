// Fuzzes the CP932 decoder and encoder: any bytes decode without overrun,
// never to more units than bytes, and the decoded text survives encoding.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/cp932.h"
#include "platform/core/cstring.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const char* text = reinterpret_cast<const char*>(data);
    const int n = static_cast<int>(size);

    const int needed = cp932::Decode(text, n, nullptr, 0);
    if (needed > n) std::abort();
    // a buffer one short gets exactly its capacity and nothing beyond
    std::vector<char16_t> buf(static_cast<size_t>(needed) + 1, u'#');
    const int cap = needed > 0 ? needed - 1 : 0;
    if (cp932::Decode(text, n, buf.data(), cap) != needed) std::abort();
    if (buf[static_cast<size_t>(cap)] != u'#') std::abort();

    const CStringW wide = cp932::ToWide(text, n);
    if (wide.GetLength() != needed) std::abort();
    // every unit the decoder gives has a code that decodes back to it
    const CStringA narrow = cp932::ToNarrow(wide.GetString(), wide.GetLength());
    if (cp932::ToWide(narrow.GetString(), narrow.GetLength()) != wide) std::abort();

    // the multibyte helpers walk the same text without reading past it
    std::vector<unsigned char> z(data, data + size);
    z.push_back(0);
    for (const unsigned char* p = z.data(); *p; p = _mbsinc(p)) {
        if (p >= z.data() + z.size()) std::abort();
    }
    return 0;
}
