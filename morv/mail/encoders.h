// Base64, Shift-JIS <-> ISO-2022-JP and RFC 2047 "B" encoded words: the byte
// helpers of the mail layer. All text is narrow (code page 932).
#pragma once

#include "platform/core/cstring.h"

// Encodes `size` bytes; with lineLength > 0 a CR LF is put before a group
// whenever the current line holds exactly lineLength characters. Returns the
// encoded length (breaks included); a size below 1 leaves `out` untouched.
int ByteToBase64(CStringA& out, const unsigned char* data, int size, int lineLength);
// With a null destination: the size pass. Otherwise decodes, storing bytes
// while the count is below `destSize` but counting them all. -1 for
// malformed text.
int Base64ToByte(unsigned char* dest, int destSize, const CStringA& text);
int Base64ToByte(unsigned char* dest, const CStringA& text);

// Makes the whole value one encoded word for "iso-2022-jp" (any letter case);
// any other charset leaves the text as it is. Always true.
bool EncodeHeader(CStringA& text, const CStringA& charset);
// Decodes every "iso-2022-jp" "B" word; false (text unchanged) when one
// cannot be decoded.
bool DecodeHeader(CStringA& text);

void ShiftJisToJis(CStringA& text);
void JisToShiftJis(CStringA& text);
