#include "platform/core/cp932.h"
#include "platform/core/utf7.h"

#include <cstring>

#include "platform/core/lasterror.h"

namespace {
#include "platform/core/cp932_table.inc"

constexpr char16_t kDefaultUnicode = 0x30FB;  // the code page's default character
constexpr uint16_t kNoMapping = 0xFFFF;

int LengthOf(const char* s) { return static_cast<int>(std::strlen(s)); }
int LengthOf(const char16_t* s) { return static_cast<int>(wcslen16(s)); }

// A small writer that counts everything and stores what fits.
template <typename T>
struct Sink {
    T* out;
    int capacity;
    int count = 0;
    void Put(T v) {
        if (out && count < capacity) out[count] = v;
        ++count;
    }
};

}  // namespace

namespace cp932 {

char16_t DecodeChar(unsigned code) {
    if (code < 0x100) return kDecodeSingle[code];
    const unsigned lead = (code >> 8) & 0xFF, trail = code & 0xFF;
    const unsigned li = kLeadIndex[lead];
    if (li == 0 || trail < 0x40 || trail > 0xFC) return 0xFFFF;
    return kDecodeDouble[li - 1][trail - 0x40];
}

unsigned EncodeChar(char16_t unit, bool* usedDefault) {
    if (unit >= 0xD800 && unit <= 0xDFFF) {
        if (usedDefault) *usedDefault = true;
        return '?';
    }
    const uint16_t v = kEncodePages[kEncodePageIndex[unit >> 8]][unit & 0xFF];
    if (v == kNoMapping) {
        if (usedDefault) *usedDefault = true;
        return '?';
    }
    return v;
}

int Decode(const char* text, int length, char16_t* out, int capacity) {
    if (!text) return 0;
    if (length < 0) length = LengthOf(text);
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    Sink<char16_t> sink{out, capacity};
    for (int i = 0; i < length;) {
        const unsigned b = s[i];
        if (kLeadIndex[b] != 0) {
            // A lead byte pairs with any byte of 0x40-0xFC (undefined pairs
            // give the default character); alone, it is the default character.
            if (i + 1 < length && s[i + 1] >= 0x40 && s[i + 1] <= 0xFC) {
                sink.Put(kDecodeDouble[kLeadIndex[b] - 1][s[i + 1] - 0x40]);
                i += 2;
            } else {
                sink.Put(kDefaultUnicode);
                ++i;
            }
            continue;
        }
        sink.Put(kDecodeSingle[b]);
        ++i;
    }
    return sink.count;
}

int Encode(const char16_t* text, int length, char* out, int capacity, bool* usedDefault) {
    if (!text) return 0;
    if (length < 0) length = LengthOf(text);
    Sink<char> sink{out, capacity};
    for (int i = 0; i < length; ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            ++i;  // a surrogate pair is one character: one '?'
        }
        const unsigned v = EncodeChar(u, usedDefault);
        if (v > 0xFF) sink.Put(static_cast<char>(v >> 8));
        sink.Put(static_cast<char>(v & 0xFF));
    }
    return sink.count;
}

CStringW ToWide(const char* text, int length) {
    CStringW r;
    if (!text) return r;
    if (length < 0) length = LengthOf(text);
    const int n = Decode(text, length, nullptr, 0);
    char16_t* p = r.GetBuffer(n);
    Decode(text, length, p, n);
    r.ReleaseBuffer(n);
    return r;
}

CStringA ToNarrow(const char16_t* text, int length) {
    CStringA r;
    if (!text) return r;
    if (length < 0) length = LengthOf(text);
    const int n = Encode(text, length, nullptr, 0);
    char* p = r.GetBuffer(n);
    Encode(text, length, p, n);
    r.ReleaseBuffer(n);
    return r;
}

}  // namespace cp932

// ---- code pages -----------------------------------------------------------------

namespace {

bool IsCp932(UINT cp) { return cp == CP_ACP || cp == CP_OEMCP || cp == CP_THREAD_ACP || cp == CP_SJIS; }

// Standard UTF-8 decoding: invalid bytes, overlong forms, surrogates and
// values above U+10FFFF give U+FFFD (one per maximal bad prefix).
template <typename Put>
void DecodeUtf8(const unsigned char* s, int length, Put put) {
    int i = 0;
    while (i < length) {
        const unsigned b = s[i];
        if (b < 0x80) {
            put(static_cast<char16_t>(b));
            ++i;
            continue;
        }
        int need;
        uint32_t cp, min;
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1, cp = b & 0x1F, min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2, cp = b & 0x0F, min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3, cp = b & 0x07, min = 0x10000;
        } else {
            put(u'\xFFFD');
            ++i;
            continue;
        }
        int j = 1;
        for (; j <= need && i + j < length; ++j) {
            const unsigned c = s[i + j];
            if ((c & 0xC0) != 0x80) break;
            cp = (cp << 6) | (c & 0x3F);
            // reject overlong, surrogate and too-large forms as early as possible
            if (j == 1) {
                if (need == 2 && ((b == 0xE0 && c < 0xA0) || (b == 0xED && c >= 0xA0))) break;
                if (need == 3 && ((b == 0xF0 && c < 0x90) || (b == 0xF4 && c >= 0x90))) break;
            }
        }
        if (j <= need) {
            put(u'\xFFFD');
            i += j;
            continue;
        }
        (void)min;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            put(static_cast<char16_t>(0xD800 + (cp >> 10)));
            put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            put(static_cast<char16_t>(cp));
        }
        i += need + 1;
    }
}

template <typename Put>
void EncodeUtf8(const char16_t* s, int length, Put put) {
    for (int i = 0; i < length; ++i) {
        uint32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // lone surrogate
        }
        if (cp < 0x80) {
            put(static_cast<char>(cp));
        } else if (cp < 0x800) {
            put(static_cast<char>(0xC0 | (cp >> 6)));
            put(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            put(static_cast<char>(0xE0 | (cp >> 12)));
            put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            put(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            put(static_cast<char>(0xF0 | (cp >> 18)));
            put(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            put(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
}

}  // namespace

std::string Utf16ToUtf8(const char16_t* s, int length) {
    std::string r;
    if (!s) return r;
    if (length < 0) length = LengthOf(s);
    r.reserve(static_cast<size_t>(length));
    EncodeUtf8(s, length, [&](char c) { r.push_back(c); });
    return r;
}

CStringW Utf8ToUtf16(const char* s, int length) {
    CStringW r;
    if (!s) return r;
    if (length < 0) length = LengthOf(s);
    int n = 0;
    DecodeUtf8(reinterpret_cast<const unsigned char*>(s), length, [&](char16_t) { ++n; });
    char16_t* p = r.GetBuffer(n);
    int k = 0;
    DecodeUtf8(reinterpret_cast<const unsigned char*>(s), length, [&](char16_t c) { p[k++] = c; });
    r.ReleaseBuffer(n);
    return r;
}

bool IsValidCodePage(UINT codePage) {
    return IsCp932(codePage) || codePage == CP_UTF8 || codePage == CP_UTF7 || codePage == CP_UTF16LE;
}

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int length, char16_t* out, int capacity) {
    if (!text || length == 0 || length < -1 || capacity < 0 || (capacity > 0 && !out)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (length == -1) length = LengthOf(text) + 1;
    int needed = 0;
    auto run = [&](char16_t* dst, int cap) -> int {
        if (IsCp932(codePage)) return cp932::Decode(text, length, dst, cap);
        if (codePage == CP_UTF7) {
            const CStringW wide = utf7::Decode(text, length);
            Sink<char16_t> sink{dst, cap};
            for (int i = 0; i < wide.GetLength(); ++i) sink.Put(wide.GetString()[i]);
            return sink.count;
        }
        if (codePage == CP_UTF8) {
            Sink<char16_t> sink{dst, cap};
            DecodeUtf8(reinterpret_cast<const unsigned char*>(text), length, [&](char16_t c) { sink.Put(c); });
            return sink.count;
        }
        // CP_UTF16LE: pairs of bytes; an odd last byte is dropped.
        Sink<char16_t> sink{dst, cap};
        for (int i = 0; i + 1 < length; i += 2)
            sink.Put(static_cast<char16_t>(static_cast<unsigned char>(text[i]) |
                                           (static_cast<unsigned char>(text[i + 1]) << 8)));
        return sink.count;
    };
    if (!IsValidCodePage(codePage)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    needed = run(nullptr, 0);
    if (capacity == 0) return needed;
    if (capacity < needed) {
        run(out, capacity);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    return run(out, capacity);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* text, int length, char* out, int capacity,
                        const char* defaultChar, BOOL* usedDefault) {
    if (!text || length == 0 || length < -1 || capacity < 0 || (capacity > 0 && !out)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (length == -1) length = LengthOf(text) + 1;
    if (!IsValidCodePage(codePage)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    bool used = false;
    auto run = [&](char* dst, int cap) -> int {
        if (IsCp932(codePage)) return cp932::Encode(text, length, dst, cap, &used);
        Sink<char> sink{dst, cap};
        if (codePage == CP_UTF7) {
            for (char c : utf7::Encode(text, length)) sink.Put(c);
        } else if (codePage == CP_UTF8) {
            EncodeUtf8(text, length, [&](char c) { sink.Put(c); });
        } else {
            for (int i = 0; i < length; ++i) {
                sink.Put(static_cast<char>(text[i] & 0xFF));
                sink.Put(static_cast<char>(text[i] >> 8));
            }
        }
        return sink.count;
    };
    const int needed = run(nullptr, 0);
    if (usedDefault) *usedDefault = used ? TRUE : FALSE;
    if (capacity == 0) return needed;
    if (capacity < needed) {
        run(out, capacity);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    run(out, capacity);
    // A caller's default character replaces our '?' (single-byte defaults only).
    if (used && defaultChar && *defaultChar && *defaultChar != '?' && IsCp932(codePage)) {
        int k = 0;
        for (int i = 0; i < length; ++i) {
            bool d = false;
            const unsigned v = cp932::EncodeChar(text[i], &d);
            if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF)
                ++i;
            if (d) out[k] = *defaultChar;
            k += v > 0xFF ? 2 : 1;
        }
    }
    return needed;
}

// ---- multibyte helpers ------------------------------------------------------------

size_t _mbclen(const unsigned char* p) { return (_ismbblead(p[0]) && _ismbbtrail(p[1])) ? 2 : 1; }

const unsigned char* _mbsinc(const unsigned char* p) {
    if (_ismbblead(p[0]) && p[1] != 0) return p + 2;
    return p + 1;
}

unsigned char* _mbsinc(unsigned char* p) { return const_cast<unsigned char*>(_mbsinc(static_cast<const unsigned char*>(p))); }

unsigned _mbcjistojms(unsigned jis) {
    unsigned hi = (jis >> 8) & 0xFF, lo = jis & 0xFF;
    if (hi < 0x21 || hi > 0x7E || lo < 0x21 || lo > 0x7E) return 0;
    if (hi & 1) {
        lo += lo < 0x60 ? 0x1F : 0x20;
    } else {
        lo += 0x7E;
    }
    hi = ((hi + 1) >> 1) + (hi < 0x5F ? 0x70 : 0xB0);
    return (hi << 8) | lo;
}

unsigned _mbcjmstojis(unsigned sjis) {
    unsigned hi = (sjis >> 8) & 0xFF, lo = sjis & 0xFF;
    if (!_ismbblead(hi) || !_ismbbtrail(lo) || lo == 0x7F) return 0;
    if (hi > 0xEF) return 0;  // beyond JIS X 0208 rows
    hi -= hi <= 0x9F ? 0x70 : 0xB0;
    hi <<= 1;
    if (lo < 0x9F) {
        --hi;
        lo -= lo < 0x7F ? 0x1F : 0x20;
    } else {
        lo -= 0x7E;
    }
    return (hi << 8) | lo;
}
