#include "morv/text.h"

#include <cstring>

#include "platform/core/cp932.h"

namespace {

template <typename Ch>
int Len(const Ch* s) {
    int n = 0;
    if (s)
        while (s[n]) ++n;
    return n;
}

// ---- UTF-8 ------------------------------------------------------------------------

// Appends the UTF-8 form of `text` through `put`.
template <typename Put>
void EncodeUtf8(const char16_t* text, int length, Put put) {
    for (int i = 0; i < length; ++i) {
        const unsigned c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            const unsigned cp = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            put(static_cast<char>(0xF0 | (cp >> 18)));
            put(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            put(static_cast<char>(0x80 | (cp & 0x3F)));
            ++i;
        } else if (c < 0x80) {
            put(static_cast<char>(c));
        } else if (c < 0x800) {
            put(static_cast<char>(0xC0 | (c >> 6)));
            put(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            put(static_cast<char>(0xE0 | (c >> 12)));
            put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            put(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
}

// The byte-by-byte decoder (see the header). `put` receives each finished unit.
template <typename Put>
void DecodeUtf8(const unsigned char* s, Put put) {
    enum { None, Bmp, Four } state = None;
    uint32_t value = 0;
    int continuations = 0;
    auto finish = [&] {
        if (state == Bmp) {
            put(static_cast<char16_t>(value & 0xFFFF));  // 16-bit arithmetic, as the units always were
        } else if (state == Four) {
            if (continuations == 3 && value >= 0x10000 && value <= 0x10FFFF) {
                put(static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10)));
                put(static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF)));
            } else {
                put(u'\xFFFD');
            }
        }
        state = None;
    };
    for (; *s; ++s) {
        const unsigned b = *s;
        if ((b & 0xC0) == 0x80) {
            if (state == Bmp) {
                value = (value * 64 + (b & 0x3F)) & 0xFFFF;
            } else if (state == Four) {
                value = (value * 64 + (b & 0x3F)) & 0x1FFFFF;
                ++continuations;
            }
            continue;
        }
        finish();
        if (b < 0x80) {
            state = Bmp, value = b;
        } else if ((b & 0xE0) == 0xC0) {
            state = Bmp, value = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            state = Bmp, value = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            state = Four, value = b & 0x07, continuations = 0;
        }
        // 0xF8-0xFF start nothing
    }
    finish();
}

// ---- joining and splitting -----------------------------------------------------------

template <typename Ch, typename Str>
int ConcatInto(Ch* buffer, int size, const CArray<Str, const Str&>& items, const Ch* separator) {
    const int sepLen = Len(separator);
    const INT_PTR count = items.GetSize();
    if (!buffer) {
        int64_t total = 0;
        for (INT_PTR i = 0; i < count; ++i) total += items[i].GetLength();
        if (count > 0) total += static_cast<int64_t>(count - 1) * sepLen;
        return total > INT32_MAX ? INT32_MAX : static_cast<int>(total);
    }
    if (size <= 0) return 0;
    int len = 0;
    while (len < size && buffer[len]) ++len;
    if (len == size) {
        // no terminator inside the buffer: keep what fits and terminate
        buffer[size - 1] = 0;
        len = size - 1;
    }
    auto append = [&](const Ch* s, int n) {
        const int room = size - 1 - len;
        if (n > room) n = room;
        if (n > 0) {
            std::memcpy(buffer + len, s, static_cast<size_t>(n) * sizeof(Ch));
            len += n;
        }
        buffer[len] = 0;
    };
    for (INT_PTR i = 0; i < count; ++i) {
        if (len > 0) append(separator, sepLen);
        append(items[i].GetString(), items[i].GetLength());
    }
    return len;
}

template <typename Str, typename Ch>
void ConcatToString(Str& out, const CArray<Str, const Str&>& items, const Ch* separator) {
    const int n = ConcatInto<Ch, Str>(nullptr, 0, items, separator);
    Str joined;
    Ch* p = joined.GetBuffer(n);
    p[0] = 0;
    const int len = ConcatInto<Ch, Str>(p, n + 1, items, separator);
    joined.ReleaseBuffer(len);
    out = joined;
}

template <typename Str, typename Ch>
int Divide(CArray<Str, const Str&>& out, Str text, const Ch* separators, bool trim) {
    const int sepLen = Len(separators);
    if (sepLen > 0) {
        for (int pos = text.FindOneOf(separators); pos >= 0; pos = text.FindOneOf(separators)) {
            out.Add(text.Left(pos));
            text.Delete(0, pos + sepLen);
        }
    }
    if (!text.IsEmpty()) out.Add(text);
    if (trim)
        for (INT_PTR i = 0; i < out.GetSize(); ++i) TrimSpace(out[i]);
    return static_cast<int>(out.GetSize());
}

// ---- hexadecimal -----------------------------------------------------------------------

template <typename Ch>
DWORD ToHex(Ch* buffer, DWORD size, const unsigned char* bytes, DWORD count) {
    if (!bytes) return 0;
    if (buffer) {
        static const char digits[] = "0123456789ABCDEF";
        DWORD written = 0;
        for (DWORD i = 0; i < count && written < size; ++i) {
            buffer[written++] = static_cast<Ch>(digits[bytes[i] >> 4]);
            if (written < size) buffer[written++] = static_cast<Ch>(digits[bytes[i] & 0x0F]);
        }
        if (size > 2ull * count) buffer[2ull * count] = 0;
    }
    return 2 * count;
}

template <typename Str>
DWORD ToHexString(Str& out, const unsigned char* bytes, DWORD count) {
    const DWORD n = ToHex<typename Str::XCHAR>(nullptr, 0, bytes, count);
    Str r;
    ToHex(r.GetBuffer(static_cast<int>(n)), n + 1, bytes, count);
    r.ReleaseBuffer(static_cast<int>(n));
    out = r;
    return n;
}

template <typename Ch>
int HexDigit(Ch c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

template <typename Ch>
DWORD FromHex(unsigned char* buffer, DWORD size, const Ch* hex, DWORD length) {
    if (!hex) return 0;
    for (DWORD i = 0; i < length; ++i)
        if (HexDigit(hex[i]) < 0) return 0;  // also stops at the terminator
    if (buffer && size > 0) {
        DWORD out = 0;
        for (DWORD i = 0; i + 1 < length && out < size; i += 2)
            buffer[out++] = static_cast<unsigned char>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1]));
    }
    return length / 2;
}

template <typename Str>
DWORD FromHexArray(CByteArray& out, const Str& hex) {
    const DWORD length = static_cast<DWORD>(hex.GetLength());
    const DWORD n = FromHex(static_cast<unsigned char*>(nullptr), 0, hex.GetString(), length);
    out.SetSize(n);
    if (n > 0) FromHex(out.GetData(), n, hex.GetString(), length);
    return n;
}

}  // namespace

// ---- code page 932 ---------------------------------------------------------------------

namespace {
// Marks that code page 932 holds under other code points than the JIS
// mapping gives them, which other systems and their input methods type: each
// is written as the code page's own character, so that 〜 and ～ are the same
// bytes and read back as ～. The conversion writes ¢ £ ¬ so by itself; the
// other four it would write as '?'.
char16_t Cp932Twin(char16_t c) {
    switch (c) {
        case u'\u301C': return u'\uFF5E';  // wave dash: full-width tilde
        case u'\u2016': return u'\u2225';  // double vertical line: parallel to
        case u'\u2212': return u'\uFF0D';  // minus sign: full-width hyphen-minus
        case u'\u2014': return u'\u2015';  // em dash: horizontal bar
        case u'\u00A2': return u'\uFFE0';  // cent sign
        case u'\u00A3': return u'\uFFE1';  // pound sign
        case u'\u00AC': return u'\uFFE2';  // not sign
        default: return c;
    }
}
}  // namespace

int UnicodeToMBSC(CStringA& out, const char16_t* text) { return UnicodeToMBSC(out, text, -1); }

int UnicodeToMBSC(CStringA& out, const char16_t* text, int length) {
    if (!text) return 0;
    if (length < 0) length = Len(text);
    int first = 0;
    while (first < length && Cp932Twin(text[first]) == text[first]) ++first;
    if (first == length) {
        out = cp932::ToNarrow(text, length);
        return out.GetLength();
    }
    CStringW twins(text, length);
    char16_t* q = twins.GetBuffer();
    for (int i = first; i < length; ++i) q[i] = Cp932Twin(q[i]);
    twins.ReleaseBuffer(length);
    out = cp932::ToNarrow(twins.GetString(), length);
    return out.GetLength();
}

CStringW MBSCRoundTrip(const CStringW& text) {
    CStringA narrow;
    UnicodeToMBSC(narrow, text.GetString());
    CStringW kept;
    MBSCToUnicode(kept, narrow.GetString());
    return kept;
}

// ---- code page 932 with escapes ---------------------------------------------------------

namespace {

int UpperHexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

void AppendEscape(CStringA& out, char16_t c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const char escape[] = {'\\', 'U', '+', kHex[(c >> 12) & 0xF], kHex[(c >> 8) & 0xF], kHex[(c >> 4) & 0xF],
                           kHex[c & 0xF]};
    out.Append(escape, 7);
}

}  // namespace

int UnicodeEscapeAt(const char16_t* p, int i, int n) {
    if (i + 7 > n || p[i] != u'\\' || p[i + 1] != u'U' || p[i + 2] != u'+') return -1;
    int value = 0;
    for (int d = 3; d < 7; ++d) {
        const int h = UpperHexDigit(p[i + d]);
        if (h < 0) return -1;
        value = value * 16 + h;
    }
    return value;
}

int UnicodeToEscapedMBSC(CStringA& out, const char16_t* text, int length, DWORD flags) {
    if (!text) return 0;
    if (length < 0) length = Len(text);
    CStringA bytes;
    bytes.Preallocate(length);
    for (int i = 0; i < length; ++i) {
        const char16_t c = text[i];
        if (c == u'\\' && (flags & kEscapeBackslash) != 0 && UnicodeEscapeAt(text, i, length) >= 0) {
            AppendEscape(bytes, c);
            continue;
        }
        if (c < 0x80) {
            bytes.AppendChar(static_cast<char>(c));
            continue;
        }
        const char16_t held = (flags & kEscapeLookAlikes) != 0 ? c : Cp932Twin(c);
        bool fallback = false;
        const unsigned code = cp932::EncodeChar(held, &fallback);
        if (fallback || cp932::DecodeChar(code) != held) {
            AppendEscape(bytes, c);
        } else if (code >= 0x100) {
            bytes.AppendChar(static_cast<char>(code >> 8));
            bytes.AppendChar(static_cast<char>(code & 0xFF));
        } else {
            bytes.AppendChar(static_cast<char>(code));
        }
    }
    out = bytes;
    return out.GetLength();
}

int EscapedMBSCToUnicode(CStringW& out, const char* text, int length) {
    if (!text) return 0;
    out = UnescapeUnicode(cp932::ToWide(text, length));
    return out.GetLength();
}

namespace {

// The text with the escapes whose units `decoded` takes as those units.
template <class Decoded>
CStringW Unescaped(const CStringW& text, Decoded decoded) {
    const int n = text.GetLength();
    const char16_t* p = text.GetString();
    const auto valueAt = [&](int i) {
        const int value = UnicodeEscapeAt(p, i, n);
        return value >= 0 && decoded(value) ? value : -1;
    };
    int first = 0;
    while (first < n && valueAt(first) < 0) ++first;
    if (first == n) return text;
    CStringW out(p, first);
    for (int i = first; i < n;) {
        const int value = valueAt(i);
        if (value >= 0) {
            out.AppendChar(static_cast<char16_t>(value));
            i += 7;
        } else {
            out.AppendChar(p[i++]);
        }
    }
    return out;
}

}  // namespace

CStringW UnescapeUnicode(const CStringW& text) {
    return Unescaped(text, [](int) { return true; });
}

bool IsControlUnit(int unit) { return (unit >= 0 && unit < 0x20) || unit == 0x7F; }

bool IsLineEndUnit(int unit) { return unit == 0 || unit == u'\n' || unit == u'\r'; }

CStringW UnescapePrintable(const CStringW& text) {
    return Unescaped(text, [](int unit) { return !IsControlUnit(unit); });
}

CStringW EscapeLineEnds(const CStringW& text) {
    const int n = text.GetLength();
    const char16_t* p = text.GetString();
    int first = 0;
    while (first < n && !IsLineEndUnit(p[first])) ++first;
    if (first == n) return text;
    CStringA escape;
    CStringW out(p, first);
    for (int i = first; i < n; ++i) {
        if (!IsLineEndUnit(p[i])) {
            out.AppendChar(p[i]);
            continue;
        }
        escape.Empty();
        AppendEscape(escape, p[i]);
        for (int k = 0; k < escape.GetLength(); ++k) out.AppendChar(static_cast<char16_t>(escape[k]));
    }
    return out;
}

int MBSCToUnicode(CStringW& out, const char* text) { return MBSCToUnicode(out, text, -1); }

int MBSCToUnicode(CStringW& out, const char* text, int length) {
    if (!text) return 0;
    out = cp932::ToWide(text, length);
    return out.GetLength();
}

int ToUnicode(CStringW& out, const char* text, UINT codePage) {
    if (!text || !IsValidCodePage(codePage)) return 0;
    // the length with the terminator, as the conversion counts it
    const int n = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (n <= 0) return 0;
    CStringW r;
    char16_t* p = r.GetBuffer(n);
    if (MultiByteToWideChar(codePage, 0, text, -1, p, n) != n) return 0;
    r.ReleaseBuffer(n - 1);
    out = r;
    return out.GetLength();
}

void TrimSpace(CStringA& text) { text.Trim(" \t"); }
void TrimSpace(CStringW& text) { text.Trim(u" \t"); }

// ---- UTF-8 ---------------------------------------------------------------------------

int UnicodeToUTF8(CStringA& out, const char16_t* text) {
    if (!text) return 0;
    const int length = Len(text);
    int n = 0;
    EncodeUtf8(text, length, [&](char) { ++n; });
    CStringA r;
    char* p = r.GetBuffer(n);
    int k = 0;
    EncodeUtf8(text, length, [&](char c) { p[k++] = c; });
    r.ReleaseBuffer(n);
    out = r;
    return n;
}

int UTF8ToUnicode(CStringW& out, const char* text) {
    if (!text) return 0;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    int n = 0;
    DecodeUtf8(s, [&](char16_t) { ++n; });
    CStringW r;
    char16_t* p = r.GetBuffer(n);
    int k = 0;
    DecodeUtf8(s, [&](char16_t c) { p[k++] = c; });
    r.ReleaseBuffer(n);
    out = r;
    return n;
}

int StringToUTF8(CStringA& out, CStringW text) { return UnicodeToUTF8(out, text); }

int ShiftJisToUTF8(CStringA& out, const char* text) {
    if (!text) return 0;
    return UnicodeToUTF8(out, cp932::ToWide(text));
}

int UTF8ToString(CStringW& out, const char* text) { return UTF8ToUnicode(out, text); }

int UTF8ToShiftJis(CStringA& out, const char* text) {
    CStringW wide;
    const int n = UTF8ToUnicode(wide, text);
    if (text) out = cp932::ToNarrow(wide.GetString(), wide.GetLength());
    return n;
}

// ---- joining and splitting ---------------------------------------------------------------

int ConcatString(char* buffer, int size, const CArray<CStringA, const CStringA&>& items, const char* separator) {
    return ConcatInto(buffer, size, items, separator);
}

int ConcatString(char16_t* buffer, int size, const CArray<CStringW, const CStringW&>& items,
                 const char16_t* separator) {
    return ConcatInto(buffer, size, items, separator);
}

void ConcatString(CStringA& out, const CArray<CStringA, const CStringA&>& items, const char* separator) {
    ConcatToString(out, items, separator);
}

void ConcatString(CStringW& out, const CArray<CStringW, const CStringW&>& items, const char16_t* separator) {
    ConcatToString(out, items, separator);
}

int DivideString(CArray<CStringA, const CStringA&>& out, CStringA text, const char* separators, bool trim) {
    return Divide(out, std::move(text), separators, trim);
}

int DivideString(CArray<CStringW, const CStringW&>& out, CStringW text, const char16_t* separators, bool trim) {
    return Divide(out, std::move(text), separators, trim);
}

int DivideString(CStringArray& out, CStringW text, char16_t separator, bool trim) {
    const char16_t separators[2] = {separator, 0};
    return DivideString(out, std::move(text), separators, trim);
}

// ---- hexadecimal ---------------------------------------------------------------------------

DWORD ByteToHexA(char* buffer, DWORD size, const unsigned char* bytes, DWORD count) {
    return ToHex(buffer, size, bytes, count);
}
DWORD ByteToHexW(char16_t* buffer, DWORD size, const unsigned char* bytes, DWORD count) {
    return ToHex(buffer, size, bytes, count);
}
DWORD ByteToHex(CStringA& out, const unsigned char* bytes, DWORD count) { return ToHexString(out, bytes, count); }
DWORD ByteToHex(CStringW& out, const unsigned char* bytes, DWORD count) { return ToHexString(out, bytes, count); }

DWORD HexToByteA(unsigned char* buffer, DWORD size, const char* hex, DWORD length) {
    return FromHex(buffer, size, hex, length);
}
DWORD HexToByteW(unsigned char* buffer, DWORD size, const char16_t* hex, DWORD length) {
    return FromHex(buffer, size, hex, length);
}
DWORD HexToByteA(CByteArray& out, CStringA hex) { return FromHexArray(out, hex); }
DWORD HexToByteW(CByteArray& out, CStringW hex) { return FromHexArray(out, hex); }
