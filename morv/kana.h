// Hiragana/katakana conversion and full-width/half-width conversion of Latin
// letters, digits, symbols and katakana.
//
// The wide forms work on UTF-16 code units. The narrow forms work on code
// page 932 multibyte characters and use the same tables in that encoding.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/cstring.h"
#include "platform/core/types.h"

// Character classes of MultiToSingle and SingleToMulti.
enum : DWORD {
    WIDTH_LATIN = 0x1,     // Latin letters
    WIDTH_DIGIT = 0x2,     // digits
    WIDTH_SYMBOL = 0x4,    // symbols and the space
    WIDTH_KATAKANA = 0x8,  // katakana, including the voiced two-character forms
    // Narrow MultiToSingle only: drop every double-byte character that no
    // selected class converts.
    WIDTH_DROP_DOUBLE_BYTE = 0x100,
    WIDTH_ALL = 0x0F,
};

// Replaces every hiragana character by the katakana at the same place of the
// tables (ヴ, ー, ゛ and ゜ stand in both and map to themselves).
void HiraganaToKatakana(CStringA& text);
void HiraganaToKatakana(CStringW& text);
void KatakanaToHiragana(CStringA& text);
void KatakanaToHiragana(CStringW& text);

// True when every character is in the hiragana (katakana) table; an empty
// or null text gives true.
bool IsOnlyHiraganaUsedA(const char* text);
bool IsOnlyHiraganaUsedW(const char16_t* text);
bool IsOnlyKatakanaUsedA(const char* text);
bool IsOnlyKatakanaUsedW(const char16_t* text);

// Full-width characters of the selected classes become half-width; returns
// the number of characters replaced. The wide form ignores
// WIDTH_DROP_DOUBLE_BYTE.
int MultiToSingle(CStringW& text, DWORD classes);
int MultiToSingle(CStringA& text, DWORD classes);
// Half-width characters of the selected classes become full-width; returns
// the number of replacements (a voiced half-width pair counts once).
int SingleToMulti(CStringW& text, DWORD classes);
int SingleToMulti(CStringA& text, DWORD classes);

// ---- multibyte character codes ---------------------------------------------
// Narrow text as one 16-bit code per character: the byte itself for a
// single-byte character, lead << 8 | trail for a double-byte one. A lead byte
// without a trail byte after it counts as a single-byte character. The
// narrow text functions of this library work on these codes so that they can
// share the wide code.
std::u16string MbcsToCharCodes(std::string_view text);
CStringA CharCodesToMbcs(std::u16string_view codes);
