// UTF-16 text checked for halves of surrogate pairs, which no Unicode
// encoding but UTF-16 itself can carry.
#pragma once

#include <string_view>

// Where the text holds a surrogate without its partner (npos for none).
inline size_t LoneSurrogate(std::u16string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            return i;
    }
    return std::u16string_view::npos;
}
