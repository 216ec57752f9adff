// Locale-free number parsing and the shared rounding helpers.
//
// The parsers behave like the original C runtime's atoi/_wtoi/_atoi64/atof
// whatever the process locale (Qt calls setlocale): leading C white space,
// an optional sign, digits up to the first other character, 0 when there is
// no number. Integer overflow saturates at the type's limits. The wide
// integer parsers also take the full-width digits U+FF10-U+FF19.
#pragma once

#include <cstdint>

#include "platform/core/types.h"

// ---- integers ----------------------------------------------------------------
int32_t ParseInt32(const char* text);
int32_t ParseInt32(const char16_t* text);
int64_t ParseInt64(const char* text);
int64_t ParseInt64(const char16_t* text);
// strtol-like: base 0 (prefix decides), 2..36; *end (when given) points after
// the number, or at `text` when there is none; saturates on overflow.
int32_t ParseLong(const char* text, const char** end, int base);
int32_t ParseLong(const char16_t* text, const char16_t** end, int base);
uint32_t ParseULong(const char* text, const char** end, int base);
uint32_t ParseULong(const char16_t* text, const char16_t** end, int base);
int64_t ParseInt64Base(const char16_t* text, const char16_t** end, int base);
uint64_t ParseUInt64Base(const char16_t* text, const char16_t** end, int base);

// ---- floating point ----------------------------------------------------------
// White space, sign, digits, '.', exponent; "inf", "infinity", "nan" and
// hexadecimal "0x...p..."; stops at the first other character ("1.2.3" gives
// 1.2); 0 when there is no number. ASCII digits only. Overflow gives +-inf.
double ParseDouble(const char* text, const char** end = nullptr);
double ParseDouble(const char16_t* text, const char16_t** end = nullptr);

// ---- the original C runtime's names ---------------------------------------------
inline int32_t _wtoi(const char16_t* s) { return ParseInt32(s); }
inline int32_t _wtol(const char16_t* s) { return ParseInt32(s); }
inline int64_t _wtoi64(const char16_t* s) { return ParseInt64(s); }
inline int64_t _atoi64(const char* s) { return ParseInt64(s); }
inline double _wtof(const char16_t* s) { return ParseDouble(s); }
inline int32_t _ttoi(const char16_t* s) { return ParseInt32(s); }
inline int64_t _ttoi64(const char16_t* s) { return ParseInt64(s); }
inline double _tstof(const char16_t* s) { return ParseDouble(s); }
inline double _ttof(const char16_t* s) { return ParseDouble(s); }
inline int32_t _tcstol(const char16_t* s, char16_t** end, int base) {
    return ParseLong(s, const_cast<const char16_t**>(end), base);
}
inline uint32_t _tcstoul(const char16_t* s, char16_t** end, int base) {
    return ParseULong(s, const_cast<const char16_t**>(end), base);
}
inline double _tcstod(const char16_t* s, char16_t** end) {
    return ParseDouble(s, const_cast<const char16_t**>(end));
}
inline int64_t _wcstoi64(const char16_t* s, char16_t** end, int base) {
    return ParseInt64Base(s, const_cast<const char16_t**>(end), base);
}
inline uint64_t _wcstoui64(const char16_t* s, char16_t** end, int base) {
    return ParseUInt64Base(s, const_cast<const char16_t**>(end), base);
}

// ---- rounding used bit for bit across the system -------------------------------------
// trunc(x + 0.50000001) for x >= -1e-8, else trunc(x - 0.49999999):
// 2.5 -> 3, -2.5 -> -2, -2.6 -> -3.
double RoundHalfUp(double x);
// RoundHalfUp as a LONG (saturating at the 32-bit limits; NaN gives 0).
LONG RoundHalfUpToLong(double x);
// floor(v * 10^digits + 0.50000001) / 10^digits (digits may be 0 or negative).
double RoundHalfUpDigits(double value, int digits);
