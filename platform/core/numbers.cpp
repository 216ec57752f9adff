#include "platform/core/numbers.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace {

template <typename Ch>
bool IsCSpace(Ch c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Digit value for base <= 36; full-width digits count for wide text.
template <typename Ch>
int DigitValue(Ch c, bool fullWidth) {
    const unsigned u = static_cast<std::make_unsigned_t<Ch>>(c);
    if (u >= '0' && u <= '9') return static_cast<int>(u - '0');
    if (u >= 'a' && u <= 'z') return static_cast<int>(u - 'a' + 10);
    if (u >= 'A' && u <= 'Z') return static_cast<int>(u - 'A' + 10);
    if (fullWidth && u >= 0xFF10 && u <= 0xFF19) return static_cast<int>(u - 0xFF10);
    return 99;
}

// Parses sign and digits; returns the magnitude saturated at `limit` and
// whether it overflowed. `base` 0 detects 0x / 0 prefixes.
template <typename Ch>
uint64_t ParseMagnitude(const Ch* text, const Ch** end, int base, bool& neg, bool& any, bool& overflow) {
    neg = any = overflow = false;
    const Ch* p = text;
    while (IsCSpace(*p)) ++p;
    if (*p == '+' || *p == '-') neg = *p++ == '-';
    const bool fullWidth = sizeof(Ch) > 1;
    if (base == 0 || base == 16) {
        if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2], false) < 16) {
            p += 2;
            base = 16;
        } else if (base == 0) {
            base = p[0] == '0' ? 8 : 10;
        }
    }
    if (base < 2 || base > 36) {
        if (end) *end = text;
        return 0;
    }
    uint64_t v = 0;
    for (;; ++p) {
        const int d = DigitValue(*p, fullWidth && base == 10);
        if (d >= base) break;
        any = true;
        if (!overflow) {
            if (v > (std::numeric_limits<uint64_t>::max() - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base))
                overflow = true;
            else
                v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        }
    }
    if (end) *end = any ? p : text;
    return v;
}

template <typename T, typename Ch>
T ParseSigned(const Ch* text, const Ch** end, int base) {
    if (!text) {
        if (end) *end = text;
        return 0;
    }
    bool neg, any, overflow;
    const uint64_t m = ParseMagnitude(text, end, base, neg, any, overflow);
    const uint64_t maxPos = static_cast<uint64_t>(std::numeric_limits<T>::max());
    if (neg) {
        if (overflow || m > maxPos + 1) return std::numeric_limits<T>::min();
        return static_cast<T>(0 - m);
    }
    if (overflow || m > maxPos) return std::numeric_limits<T>::max();
    return static_cast<T>(m);
}

template <typename T, typename Ch>
T ParseUnsigned(const Ch* text, const Ch** end, int base) {
    if (!text) {
        if (end) *end = text;
        return 0;
    }
    bool neg, any, overflow;
    const uint64_t m = ParseMagnitude(text, end, base, neg, any, overflow);
    if (overflow || m > std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
    return neg ? static_cast<T>(0 - static_cast<T>(m)) : static_cast<T>(m);
}

locale_t CLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Copies the longest prefix that can belong to a floating-point number as
// ASCII, then lets the C locale's strtod read it.
template <typename Ch>
double ParseFloating(const Ch* text, const Ch** end) {
    if (!text) {
        if (end) *end = text;
        return 0.0;
    }
    const Ch* p = text;
    while (IsCSpace(*p)) ++p;
    // only characters that can belong to a number, so that parsing stays
    // proportional to the number and not to the rest of the text
    std::string ascii;
    for (const Ch* q = p; *q && ascii.size() < 65536; ++q) {
        const unsigned u = static_cast<std::make_unsigned_t<Ch>>(*q);
        const bool ok = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '.' ||
                        u == '+' || u == '-';
        if (!ok) break;
        ascii.push_back(static_cast<char>(u));
    }
    char* stop = nullptr;
    const double v = strtod_l(ascii.c_str(), &stop, CLocale());
    if (end) *end = stop == ascii.c_str() ? text : p + (stop - ascii.c_str());
    return v;
}

}  // namespace

int32_t ParseInt32(const char* text) { return ParseSigned<int32_t>(text, static_cast<const char**>(nullptr), 10); }
int32_t ParseInt32(const char16_t* text) { return ParseSigned<int32_t>(text, static_cast<const char16_t**>(nullptr), 10); }
int64_t ParseInt64(const char* text) { return ParseSigned<int64_t>(text, static_cast<const char**>(nullptr), 10); }
int64_t ParseInt64(const char16_t* text) { return ParseSigned<int64_t>(text, static_cast<const char16_t**>(nullptr), 10); }
int32_t ParseLong(const char* text, const char** end, int base) { return ParseSigned<int32_t>(text, end, base); }
int32_t ParseLong(const char16_t* text, const char16_t** end, int base) { return ParseSigned<int32_t>(text, end, base); }
uint32_t ParseULong(const char* text, const char** end, int base) { return ParseUnsigned<uint32_t>(text, end, base); }
uint32_t ParseULong(const char16_t* text, const char16_t** end, int base) { return ParseUnsigned<uint32_t>(text, end, base); }
int64_t ParseInt64Base(const char16_t* text, const char16_t** end, int base) { return ParseSigned<int64_t>(text, end, base); }
uint64_t ParseUInt64Base(const char16_t* text, const char16_t** end, int base) { return ParseUnsigned<uint64_t>(text, end, base); }

double ParseDouble(const char* text, const char** end) { return ParseFloating(text, end); }
double ParseDouble(const char16_t* text, const char16_t** end) { return ParseFloating(text, end); }

double RoundHalfUp(double x) { return x >= -1e-8 ? std::trunc(x + 0.50000001) : std::trunc(x - 0.49999999); }

LONG RoundHalfUpToLong(double x) {
    const double r = RoundHalfUp(x);
    if (std::isnan(r)) return 0;
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<LONG>(r);
}

double RoundHalfUpDigits(double value, int digits) {
    const double p = std::pow(10.0, digits);
    return std::floor(value * p + 0.50000001) / p;
}
