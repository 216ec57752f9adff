// Code page 932 (Shift-JIS with the vendor extensions), as the original
// platform converts it, plus UTF-8 and the multibyte helpers.
//
// Decoder: never fails the whole text. Undefined double-byte codes give
// U+30FB; a lead byte at the end, or followed by a byte outside the trail
// range, gives U+30FB for the lead byte alone and the next byte is decoded
// on its own.
// Encoder: round-trip characters, the published best fits (é -> 'e', ...),
// '?' for everything else; a surrogate pair gives a single '?'.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/cstring.h"
#include "platform/core/types.h"

namespace cp932 {

// Decodes `length` bytes (-1: up to the NUL, which is not converted).
// Writes at most `capacity` units to `out` (null: only counts) and returns
// the number of units the whole text needs.
int Decode(const char* text, int length, char16_t* out, int capacity);
// Encodes `length` units (-1: up to the NUL). Same buffer rule; sets
// *usedDefault when some character had to become '?'.
int Encode(const char16_t* text, int length, char* out, int capacity, bool* usedDefault = nullptr);

// One character each way: DecodeChar gives the unit for a single byte
// (code < 0x100) or a lead/trail pair (code = lead << 8 | trail), and 0xFFFF
// when a pair is not a double-byte code at all. EncodeChar gives the bytes
// (one byte below 0x100) and sets *usedDefault for the '?' fallback.
char16_t DecodeChar(unsigned code);
unsigned EncodeChar(char16_t unit, bool* usedDefault = nullptr);

CStringW ToWide(const char* text, int length = -1);
CStringA ToNarrow(const char16_t* text, int length = -1);

}  // namespace cp932

// ---- code-page conversion in the shape of the original platform -----------
enum : UINT {
    CP_ACP = 0,  // the "system code page" of the original, which is 932
    CP_OEMCP = 1,
    CP_THREAD_ACP = 3,
    CP_SJIS = 932,
    CP_UTF16LE = 1200,
    CP_UTF7 = 65000,
    CP_UTF8 = 65001,
};
enum : DWORD {
    MB_PRECOMPOSED = 0x01,
    MB_ERR_INVALID_CHARS = 0x08,
    WC_NO_BEST_FIT_CHARS = 0x400,
};

// Supported code pages: 0/1/3/932 (CP932), 65001 (UTF-8), 1200 (UTF-16LE
// bytes). Returns 0 for an unknown code page, a null text, or a buffer too
// small (the needed size is returned when `capacity` is 0). `length` -1
// includes the terminating NUL in the count, as the original did.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int length, char16_t* out, int capacity);
int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* text, int length, char* out, int capacity,
                        const char* defaultChar = nullptr, BOOL* usedDefault = nullptr);
bool IsValidCodePage(UINT codePage);

// ---- multibyte helpers (CP932) -----------------------------------------------
inline bool _ismbblead(unsigned c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
inline bool _ismbbtrail(unsigned c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }
inline bool _ismbbkana(unsigned c) { return c >= 0xA1 && c <= 0xDF; }
// Length of the character at `p`: 2 for a lead byte followed by a trail byte.
size_t _mbclen(const unsigned char* p);
// The next character; a lead byte before the NUL advances by one.
const unsigned char* _mbsinc(const unsigned char* p);
unsigned char* _mbsinc(unsigned char* p);
// JIS X 0208 row/cell code <-> Shift-JIS; 0 for codes outside the ranges.
unsigned _mbcjistojms(unsigned jis);
unsigned _mbcjmstojis(unsigned sjis);
