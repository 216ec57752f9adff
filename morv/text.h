// Text helpers of the foundation library: code page 932 conversion, the
// library's own UTF-8 coder, joining and splitting string lists, and
// hexadecimal encoding of bytes.
//
// Stored names are written as code page 932 (Shift-JIS) text whatever the
// machine: every stored class goes through UnicodeToMBSC / MBSCToUnicode.
#pragma once

#include "platform/core/collections.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

// ---- code page 932 ----------------------------------------------------------------
// Each returns the length of the result (bytes or UTF-16 units, without the
// terminator). A failed conversion (a null text, an unknown code page) leaves
// `out` unchanged and returns 0; an empty text gives an empty `out`.
// UnicodeToMBSC writes what the code page lacks as a best fit ('U' for 'Ü')
// or '?', and the marks that it holds under other code points than the JIS
// mapping gives them (〜 ‖ − — ¢ £ ¬) as its own (～ ∥ － ― ￠ ￡ ￢).
int UnicodeToMBSC(CStringA& out, const char16_t* text);
int MBSCToUnicode(CStringW& out, const char* text);
// The same over `length` units or bytes (-1: up to the NUL): a NUL inside is
// converted as any other character, for texts whose stored form keeps it.
int UnicodeToMBSC(CStringA& out, const char16_t* text, int length);
int MBSCToUnicode(CStringW& out, const char* text, int length);
// The text as a store in code page 932 keeps it: what MBSCToUnicode reads
// back from the bytes of UnicodeToMBSC (nothing after a NUL inside). Stored
// names are held in this form, so that memory equals the reopened file.
CStringW MBSCRoundTrip(const CStringW& text);
// Code pages 0, 932 (CP932), 65001 (UTF-8) and 1200 (UTF-16LE).
int ToUnicode(CStringW& out, const char* text, UINT codePage);

// ---- code page 932 with escapes ------------------------------------------------------
// What code page 932 does not hold as itself is written as DXF files write
// it: \U+ and four upper-case hexadecimal digits (each half of a surrogate
// pair so); all else as UnicodeToMBSC writes it. The look-alike marks
// (〜 ‖ − — ¢ £ ¬) are written as the code page's own unless the flags ask
// to escape them. With kEscapeBackslash a backslash that begins such an
// escape in the text itself is written \U+005C, so that EscapedMBSCToUnicode
// reads every text back whole, and a text the code page holds without such
// a sequence keeps the bytes of UnicodeToMBSC. A NUL inside is converted as
// any other character. Returns the length in bytes.
enum : DWORD {
    kEscapeLookAlikes = 0x1,
    kEscapeBackslash = 0x2,
};
int UnicodeToEscapedMBSC(CStringA& out, const char16_t* text, int length, DWORD flags);
// MBSCToUnicode over `length` bytes, then each escape as its character.
int EscapedMBSCToUnicode(CStringW& out, const char* text, int length);
// Each \U+XXXX (four upper-case hexadecimal digits) as the UTF-16 unit it
// names, read from left to right; other text stays as it is.
CStringW UnescapeUnicode(const CStringW& text);
// Whether a UTF-16 unit is a control character (U+0000 to U+001F, U+007F):
// one taken from an escape would cut a text or end the line of a value
// written back, so that the readers of names and texts keep such escapes
// as written.
bool IsControlUnit(int unit);
// Whether a UTF-16 unit is one that no line of text holds: a line feed or a
// carriage return, which end it, or a NUL, which cuts it.
bool IsLineEndUnit(int unit);
// UnescapeUnicode, but the escapes of control characters stay as written.
CStringW UnescapePrintable(const CStringW& text);
// Each line end and NUL (IsLineEndUnit) as its \U+XXXX, which
// UnescapePrintable keeps as written: the text that a line holds whole.
CStringW EscapeLineEnds(const CStringW& text);
// The unit of the \U+XXXX that begins at text[i] (of `length` units), or -1
// when none begins there.
int UnicodeEscapeAt(const char16_t* text, int i, int length);

// Removes blanks and tabs at both ends.
void TrimSpace(CStringA& text);
void TrimSpace(CStringW& text);

// ---- UTF-8 (our own coder) ----------------------------------------------------------
// Each UTF-16 unit is written as 1-3 bytes; a surrogate pair is written as one
// 4-byte sequence (a lone surrogate keeps its 3-byte form). Returns the byte
// count; an empty text gives an empty `out`; a null text leaves it unchanged.
int UnicodeToUTF8(CStringA& out, const char16_t* text);
// Decodes byte by byte: each byte below 0x80, 110xxxxx, 1110xxxx or 11110xxx
// starts a character, each 10xxxxxx continuation byte is shifted into the
// current one and is ignored when none has started. A 4-byte sequence gives a
// surrogate pair (U+FFFD when it is not a complete character beyond U+FFFF);
// a byte 0xF8-0xFF starts nothing and ends the current character. Returns the
// number of UTF-16 units of `out`.
int UTF8ToUnicode(CStringW& out, const char* text);
int StringToUTF8(CStringA& out, CStringW text);
int ShiftJisToUTF8(CStringA& out, const char* text);
int UTF8ToString(CStringW& out, const char* text);
// Returns the count of the decoding step.
int UTF8ToShiftJis(CStringA& out, const char* text);

// ---- joining and splitting -----------------------------------------------------------
// With a null buffer: the length of the joined text (the items' lengths plus
// (count - 1) separators). With a buffer: appends to the text it holds; for
// each item the separator first when the buffer's text is not empty, then the
// item. `size` counts characters including the terminator; nothing is written
// past it (a result that does not fit is cut). Returns the buffer's length.
int ConcatString(char* buffer, int size, const CArray<CStringA, const CStringA&>& items, const char* separator);
int ConcatString(char16_t* buffer, int size, const CArray<CStringW, const CStringW&>& items,
                 const char16_t* separator);
void ConcatString(CStringA& out, const CArray<CStringA, const CStringA&>& items, const char* separator);
void ConcatString(CStringW& out, const CArray<CStringW, const CStringW&>& items, const char16_t* separator);

// Splits `text` at any character of `separators` and appends the pieces to
// `out` (empty pieces included, a trailing empty piece left out). A separator
// text of several characters removes that many characters at each split.
// With `trim`, every element of `out` is trimmed of blanks and tabs, also
// those it held before. Returns the count of `out` afterwards.
int DivideString(CArray<CStringA, const CStringA&>& out, CStringA text, const char* separators, bool trim);
int DivideString(CArray<CStringW, const CStringW&>& out, CStringW text, const char16_t* separators, bool trim);
int DivideString(CStringArray& out, CStringW text, char16_t separator, bool trim);

// ---- hexadecimal ---------------------------------------------------------------------
// Two upper-case digits per byte, at most `size` characters written (a pair
// that does not fit is cut); a terminator only when size > 2 * count. Returns
// 2 * count (0 for null bytes); a null buffer writes nothing.
DWORD ByteToHexA(char* buffer, DWORD size, const unsigned char* bytes, DWORD count);
DWORD ByteToHexW(char16_t* buffer, DWORD size, const unsigned char* bytes, DWORD count);
DWORD ByteToHex(CStringA& out, const unsigned char* bytes, DWORD count);
DWORD ByteToHex(CStringW& out, const unsigned char* bytes, DWORD count);
// 0 unless the text begins with `length` hexadecimal digits; else length / 2,
// decoding pairs into `buffer` (when not null and size > 0) until `length`
// digits are used or `size` bytes written. A final odd digit is ignored.
DWORD HexToByteA(unsigned char* buffer, DWORD size, const char* hex, DWORD length);
DWORD HexToByteW(unsigned char* buffer, DWORD size, const char16_t* hex, DWORD length);
DWORD HexToByteA(CByteArray& out, CStringA hex);
DWORD HexToByteW(CByteArray& out, CStringW hex);
