// The printf-style formatter behind CStringW::Format and CStringA::Format.
//
// It follows the rules of the original C runtime, not glibc's:
//   %s/%c take the format's own width, %S/%C the other one (converted through
//   CP932); %ls/%ws/%lc/%wc are always wide, %hs/%hc always narrow;
//   %d %i %u %o %x %X are 32-bit, and so are %ld %lu %lx (LLP64); %I64d/%lld
//   are 64-bit, %Id/%Iu/%zu/%td/%jd pointer-sized, %hd 16-bit, %hhd 8-bit;
//   %p prints 16 upper-case hexadecimal digits without "0x";
//   %e/%E/%g/%G write at least three exponent digits (1.000000e+003);
//   the decimal point is always '.', whatever the locale;
//   %n is refused (its argument is skipped and nothing is written).
// Floating conversions are exact decimal expansions rounded to the
// precision (std::to_chars), so they never depend on the global locale.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/cp932.h"
#include "platform/core/cstring.h"

namespace kivfmt {
namespace {

// What a conversion asks of the next argument (decides what va_arg fetches).
enum class Want { Int32, Int64, Double, Pointer };

class Source {
public:
    virtual ~Source() = default;
    virtual Arg Next(Want want) = 0;
};

class ArraySource final : public Source {
public:
    ArraySource(const Arg* args, int count) : m_args(args), m_count(count) {}
    Arg Next(Want) override {
        if (m_next < m_count) return m_args[m_next++];
        // Too few arguments: behave as if a zero was passed.
        Arg a{};
        a.kind = Arg::Int;
        a.size = 4;
        a.i = 0;
        return a;
    }

private:
    const Arg* m_args;
    int m_count;
    int m_next = 0;
};

class VaSource final : public Source {
public:
    explicit VaSource(va_list args) { va_copy(m_args, args); }
    ~VaSource() override { va_end(m_args); }
    Arg Next(Want want) override {
        Arg a{};
        switch (want) {
        case Want::Int32:
            a.kind = Arg::Int;
            a.size = 4;
            a.i = va_arg(m_args, int);
            break;
        case Want::Int64:
            a.kind = Arg::Int;
            a.size = 8;
            a.i = va_arg(m_args, long long);
            break;
        case Want::Double:
            a.kind = Arg::Double;
            a.d = va_arg(m_args, double);
            break;
        case Want::Pointer:
            a.kind = Arg::Ptr;
            a.p = va_arg(m_args, const void*);
            break;
        }
        return a;
    }

private:
    va_list m_args;
};

struct Spec {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    int precision = -1;
    int intSize = 4;      // bytes of an integer conversion
    int strWidth = 0;     // 0: the format's own, 1: narrow, 2: wide
    bool other = false;   // %S / %C: the other width
    char conv = 0;
};

int64_t AsSigned(const Arg& a) {
    switch (a.kind) {
    case Arg::Int: return a.i;
    case Arg::UInt: return static_cast<int64_t>(a.u);
    case Arg::Double: return std::isfinite(a.d) ? static_cast<int64_t>(a.d) : 0;
    default: return static_cast<int64_t>(reinterpret_cast<uintptr_t>(a.p));
    }
}

double AsDouble(const Arg& a) {
    switch (a.kind) {
    case Arg::Double: return a.d;
    case Arg::Int: return static_cast<double>(a.i);
    case Arg::UInt: return static_cast<double>(a.u);
    default: return 0.0;
    }
}

// Pads `body` (already signed/prefixed text) to the width. `zeroAt` is the
// index where zero padding goes (after the sign or the 0x prefix), or -1 when
// zero padding does not apply.
std::string Pad(std::string body, const Spec& s, int zeroAt) {
    const int len = static_cast<int>(body.size());
    if (s.width <= len) return body;
    const int fill = s.width - len;
    if (s.left) return body + std::string(static_cast<size_t>(fill), ' ');
    if (s.zero && zeroAt >= 0) {
        body.insert(static_cast<size_t>(zeroAt), static_cast<size_t>(fill), '0');
        return body;
    }
    return std::string(static_cast<size_t>(fill), ' ') + body;
}

std::string FormatInteger(const Spec& s, const Arg& a) {
    const bool isSigned = s.conv == 'd' || s.conv == 'i';
    uint64_t mag;
    bool neg = false;
    const int64_t raw = AsSigned(a);
    if (isSigned) {
        int64_t v;
        switch (s.intSize) {
        case 1: v = static_cast<int8_t>(raw); break;
        case 2: v = static_cast<int16_t>(raw); break;
        case 4: v = static_cast<int32_t>(raw); break;
        default: v = raw; break;
        }
        neg = v < 0;
        mag = neg ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    } else {
        switch (s.intSize) {
        case 1: mag = static_cast<uint8_t>(raw); break;
        case 2: mag = static_cast<uint16_t>(raw); break;
        case 4: mag = static_cast<uint32_t>(raw); break;
        default: mag = static_cast<uint64_t>(raw); break;
        }
    }
    int base = 10;
    if (s.conv == 'o') base = 8;
    if (s.conv == 'x' || s.conv == 'X') base = 16;
    char buf[80];
    auto r = std::to_chars(buf, buf + sizeof buf, mag, base);
    std::string digits(buf, r.ptr);
    if (s.conv == 'X') std::transform(digits.begin(), digits.end(), digits.begin(), [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 32) : c; });
    if (s.precision >= 0) {
        if (s.precision == 0 && mag == 0) digits.clear();
        if (static_cast<int>(digits.size()) < s.precision)
            digits.insert(0, static_cast<size_t>(s.precision) - digits.size(), '0');
    }
    std::string prefix;
    if (isSigned) {
        if (neg) prefix = "-";
        else if (s.plus) prefix = "+";
        else if (s.space) prefix = " ";
    }
    if (s.alt && mag != 0) {
        if (s.conv == 'x') prefix += "0x";
        if (s.conv == 'X') prefix += "0X";
        if (s.conv == 'o' && (digits.empty() || digits[0] != '0')) digits.insert(0, "0");
    }
    const bool zeroPad = s.precision < 0;
    return Pad(prefix + digits, s, zeroPad ? static_cast<int>(prefix.size()) : -1);
}

// Rewrites a to_chars exponent ("e+03", "e-10", "e+100") to at least three digits.
std::string WidenExponent(const std::string& text) {
    const size_t e = text.find_first_of("eE");
    if (e == std::string::npos || e + 2 > text.size()) return text;
    std::string mant = text.substr(0, e + 2);  // includes 'e' and the sign
    std::string exp = text.substr(e + 2);
    while (exp.size() < 3) exp.insert(0, "0");
    return mant + exp;
}

std::string ToChars(double v, std::chars_format f, int precision) {
    std::string buf(static_cast<size_t>(precision) + 400, '\0');
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, f, precision);
    buf.resize(static_cast<size_t>(r.ptr - buf.data()));
    return buf;
}

void StripTrailingZeros(std::string& t) {
    const size_t e = t.find_first_of("eE");
    std::string mant = e == std::string::npos ? t : t.substr(0, e);
    const std::string exp = e == std::string::npos ? std::string() : t.substr(e);
    if (mant.find('.') != std::string::npos) {
        while (!mant.empty() && mant.back() == '0') mant.pop_back();
        if (!mant.empty() && mant.back() == '.') mant.pop_back();
    }
    t = mant + exp;
}

std::string FormatFloat(const Spec& s, const Arg& a) {
    const double v = AsDouble(a);
    const bool upper = s.conv == 'F' || s.conv == 'E' || s.conv == 'G' || s.conv == 'A';
    std::string prefix;
    if (std::signbit(v)) prefix = "-";
    else if (s.plus) prefix = "+";
    else if (s.space) prefix = " ";
    const double m = std::fabs(v);
    if (!std::isfinite(m)) {
        std::string t = std::isnan(m) ? "nan" : "inf";
        if (upper) std::transform(t.begin(), t.end(), t.begin(), [](char c) { return static_cast<char>(c - 32); });
        return Pad(prefix + t, s, -1);
    }
    int precision = s.precision < 0 ? 6 : std::min(s.precision, 1000);
    std::string body;
    switch (s.conv) {
    case 'f':
    case 'F':
        body = ToChars(m, std::chars_format::fixed, precision);
        if (s.alt && precision == 0) body += '.';
        break;
    case 'e':
    case 'E':
        body = ToChars(m, std::chars_format::scientific, precision);
        if (s.alt && precision == 0) body.insert(1, ".");
        body = WidenExponent(body);
        break;
    case 'g':
    case 'G': {
        if (precision == 0) precision = 1;
        // the exponent the %e form would have at this precision
        const std::string sci = ToChars(m, std::chars_format::scientific, precision - 1);
        const int x = std::atoi(sci.c_str() + sci.find('e') + 1);
        if (x < precision && x >= -4) {
            body = ToChars(m, std::chars_format::fixed, precision - 1 - x);
            if (s.alt && body.find('.') == std::string::npos) body += '.';
        } else {
            body = sci;
            if (s.alt && precision == 1) body.insert(1, ".");
            body = WidenExponent(body);
        }
        if (!s.alt) StripTrailingZeros(body);
        break;
    }
    default: {  // 'a', 'A'
        body = s.precision < 0 ? [&] {
            std::string b(64, '\0');
            auto r = std::to_chars(b.data(), b.data() + b.size(), m, std::chars_format::hex);
            b.resize(static_cast<size_t>(r.ptr - b.data()));
            return b;
        }()
                               : ToChars(m, std::chars_format::hex, precision);
        prefix += "0x";
        break;
    }
    }
    if (upper) std::transform(body.begin(), body.end(), body.begin(), [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    if (upper && s.conv == 'A') prefix.back() = 'X';
    return Pad(prefix + body, s, static_cast<int>(prefix.size()));
}

std::string FormatPointer(const Spec& s, const Arg& a) {
    const uint64_t v = a.kind == Arg::Ptr ? reinterpret_cast<uintptr_t>(a.p) : static_cast<uint64_t>(AsSigned(a));
    char buf[17];
    static const char hex[] = "0123456789ABCDEF";
    for (int i = 15; i >= 0; --i) buf[15 - i] = hex[(v >> (i * 4)) & 0xF];
    buf[16] = 0;
    return Pad(buf, s, -1);
}

// ---- output in either width ------------------------------------------------------

template <typename Ch>
struct Out;

template <>
struct Out<char16_t> {
    std::u16string text;
    void Ascii(const std::string& s) { text.append(s.begin(), s.end()); }
    void Wide(const char16_t* s, int n) { text.append(s, static_cast<size_t>(n)); }
    void Narrow(const char* s, int n) {
        const CStringW w = cp932::ToWide(s, n);
        text.append(w.GetString(), static_cast<size_t>(w.GetLength()));
    }
    void Fill(char c, int n) { text.append(static_cast<size_t>(n), static_cast<char16_t>(c)); }
};

template <>
struct Out<char> {
    std::string text;
    void Ascii(const std::string& s) { text += s; }
    void Wide(const char16_t* s, int n) {
        const CStringA a = cp932::ToNarrow(s, n);
        text.append(a.GetString(), static_cast<size_t>(a.GetLength()));
    }
    void Narrow(const char* s, int n) { text.append(s, static_cast<size_t>(n)); }
    void Fill(char c, int n) { text.append(static_cast<size_t>(n), c); }
};

template <typename T>
int BoundedLength(const T* s, int limit) {
    int n = 0;
    while ((limit < 0 || n < limit) && s[n]) ++n;
    return n;
}

// Writes a string (or a one-character string) with width and precision.
template <typename Ch>
void PutText(Out<Ch>& out, const Spec& s, bool wide, const void* p, int length) {
    // the width counts output units: convert first, then pad
    Out<Ch> piece;
    if (wide) piece.Wide(static_cast<const char16_t*>(p), length);
    else piece.Narrow(static_cast<const char*>(p), length);
    const int n = static_cast<int>(piece.text.size());
    const int fill = s.width > n ? s.width - n : 0;
    if (!s.left) out.Fill(s.zero ? '0' : ' ', fill);
    out.text += piece.text;
    if (s.left) out.Fill(' ', fill);
}

template <typename Ch>
void FormatImpl(Out<Ch>& out, const Ch* fmt, Source& src) {
    constexpr bool kWide = std::is_same_v<Ch, char16_t>;
    if (!fmt) return;
    const Ch* p = fmt;
    while (*p) {
        if (*p != '%') {
            const Ch* q = p;
            while (*q && *q != '%') ++q;
            out.text.append(p, static_cast<size_t>(q - p));
            p = q;
            continue;
        }
        const Ch* start = p++;
        if (*p == '%') {
            out.text.push_back('%');
            ++p;
            continue;
        }
        Spec s;
        for (;; ++p) {
            if (*p == '-') s.left = true;
            else if (*p == '+') s.plus = true;
            else if (*p == ' ') s.space = true;
            else if (*p == '#') s.alt = true;
            else if (*p == '0') s.zero = true;
            else break;
        }
        if (*p == '*') {
            int w = static_cast<int32_t>(AsSigned(src.Next(Want::Int32)));
            if (w < 0) {
                s.left = true;
                w = w == INT32_MIN ? INT32_MAX : -w;
            }
            s.width = w;
            ++p;
        } else {
            while (*p >= '0' && *p <= '9') s.width = std::min(s.width * 10 + (*p++ - '0'), 1 << 20);
        }
        if (*p == '.') {
            ++p;
            s.precision = 0;
            if (*p == '*') {
                const int pr = static_cast<int32_t>(AsSigned(src.Next(Want::Int32)));
                s.precision = pr < 0 ? -1 : pr;
                ++p;
            } else {
                while (*p >= '0' && *p <= '9') s.precision = std::min(s.precision * 10 + (*p++ - '0'), 1 << 20);
            }
        }
        s.width = std::min(s.width, 1 << 20);
        // size prefixes
        if (*p == 'h') {
            ++p;
            s.intSize = 2;
            s.strWidth = 1;
            if (*p == 'h') {
                ++p;
                s.intSize = 1;
            }
        } else if (*p == 'l') {
            ++p;
            s.strWidth = 2;
            if (*p == 'l') {
                ++p;
                s.intSize = 8;
            }
        } else if (*p == 'w') {
            ++p;
            s.strWidth = 2;
        } else if (*p == 'L' || *p == 'q') {
            ++p;
            s.intSize = 8;
        } else if (*p == 'I') {
            if (p[1] == '6' && p[2] == '4') {
                p += 3;
                s.intSize = 8;
            } else if (p[1] == '3' && p[2] == '2') {
                p += 3;
                s.intSize = 4;
            } else {
                ++p;
                s.intSize = 8;
            }
        } else if (*p == 'z' || *p == 't' || *p == 'j') {
            ++p;
            s.intSize = 8;
        }
        const Ch c = *p;
        if (!c) {
            // an incomplete conversion at the end is written as it stands
            out.text.append(start, static_cast<size_t>(p - start));
            break;
        }
        ++p;
        s.conv = static_cast<char>(c);
        switch (c) {
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            out.Ascii(FormatInteger(s, src.Next(s.intSize == 8 ? Want::Int64 : Want::Int32)));
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            out.Ascii(FormatFloat(s, src.Next(Want::Double)));
            break;
        case 'p':
            out.Ascii(FormatPointer(s, src.Next(Want::Pointer)));
            break;
        case 'c':
        case 'C': {
            const Arg a = src.Next(Want::Int32);
            bool wide = s.strWidth ? s.strWidth == 2 : ((c == 'c') == kWide);
            const int64_t v = AsSigned(a);
            if (wide) {
                const char16_t ch = static_cast<char16_t>(v);
                PutText(out, s, true, &ch, 1);
            } else {
                // a narrow character: one byte (a lead byte alone decodes to the default)
                const char ch = static_cast<char>(v);
                PutText(out, s, false, &ch, 1);
            }
            break;
        }
        case 's':
        case 'S':
        case 'Z': {
            const Arg a = src.Next(Want::Pointer);
            bool wide = s.strWidth ? s.strWidth == 2 : ((c == 's') == kWide);
            // the argument's own type wins over the conversion
            if (a.kind == Arg::StrA) wide = false;
            else if (a.kind == Arg::StrW) wide = true;
            const void* ptr = a.kind == Arg::Ptr || a.kind == Arg::StrA || a.kind == Arg::StrW ? a.p : nullptr;
            if (a.kind == Arg::Int || a.kind == Arg::UInt) {
                // a number where text was expected: print the number
                Spec num;
                num.conv = 'd';
                num.intSize = 8;
                out.Ascii(FormatInteger(num, a));
                break;
            }
            if (!ptr) {
                static const char16_t wnull[] = u"(null)";
                static const char nnull[] = "(null)";
                const int n = s.precision >= 0 ? std::min(6, s.precision) : 6;
                if (wide) PutText(out, s, true, wnull, n);
                else PutText(out, s, false, nnull, n);
                break;
            }
            if (wide) PutText(out, s, true, ptr, BoundedLength(static_cast<const char16_t*>(ptr), s.precision));
            else PutText(out, s, false, ptr, BoundedLength(static_cast<const char*>(ptr), s.precision));
            break;
        }
        case 'n':
            src.Next(Want::Pointer);  // refused: never write through a format argument
            break;
        default:
            // unknown conversion: write it as it stands
            out.text.append(start, static_cast<size_t>(p - start));
            break;
        }
    }
}

template <typename Str, typename Ch>
void Finish(Str& target, const Out<Ch>& out) {
    target.Append(out.text.data(), static_cast<int>(out.text.size()));
}

}  // namespace

void FormatArgs(CStringW& out, const char16_t* fmt, const Arg* args, int count) {
    ArraySource src(args, count);
    Out<char16_t> o;
    FormatImpl(o, fmt, src);
    Finish(out, o);
}

void FormatArgs(CStringA& out, const char* fmt, const Arg* args, int count) {
    ArraySource src(args, count);
    Out<char> o;
    FormatImpl(o, fmt, src);
    Finish(out, o);
}

void FormatVa(CStringW& out, const char16_t* fmt, va_list args) {
    VaSource src(args);
    Out<char16_t> o;
    FormatImpl(o, fmt, src);
    Finish(out, o);
}

void FormatVa(CStringA& out, const char* fmt, va_list args) {
    VaSource src(args);
    Out<char> o;
    FormatImpl(o, fmt, src);
    Finish(out, o);
}

}  // namespace kivfmt
