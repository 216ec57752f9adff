// Numbers and dates as text: the system's one number formatter, the
// comma-tolerant parsers, Japanese date texts, date sorting, month lengths and
// URL percent-encoding.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/datetime.h"
#include "platform/core/types.h"

// Rounds half up (towards plus infinity, absorbing the representation error
// of decimal fractions) to `digits` decimals (0 or negative: whole tens ...),
// prints with '.', optionally groups thousands with ',' and trims trailing
// zeros (and then the point) when digits > 0.
CStringW FormatFloatW(double value, int digits, bool trimZeros, bool group);
CStringA FormatFloatA(double value, int digits, bool trimZeros, bool group);

// Remove every ',' and parse as the C runtime does (0 when there is no number;
// a null text gives 0). Locale-free.
int AtoI(const char* text);
int AtoI(const char16_t* text);
double AtoF(const char* text);
double AtoF(const char16_t* text);
__int64 AtoI64(const char* text);
__int64 AtoI64(const char16_t* text);

// Flags of FormatDateTimeW.
enum : DWORD {
    FDT_DATE = 1,   // "%4d年%2d月%2d日"
    FDT_TIME = 2,   // "%2d時%02d分" (after a blank when the date is shown)
    FDT_SHORT = 4,  // with the date: leave out what equals the current date
};
// Empty for a date without valid status. The narrow form is the wide text in CP932.
CStringW FormatDateTimeW(const COleDateTime& value, DWORD flags);
CStringA FormatDateTimeA(const COleDateTime& value, DWORD flags);

// qsort comparison of two COleDateTime: valid dates ascending (equal within
// 1e-8 days), dates without valid status after them.
int CompareDateTime(const void* a, const void* b);

// 0 for a month outside 1-12.
int GetDaysInMonth(int year, int month);
// The last day of the month at 00:00:00; invalid status when it cannot be built.
COleDateTime GetLastDateInMonth(int year, int month);

// Every byte as "%XX" (upper-case digits); returns the length of `out`.
// The wide form encodes the CP932 bytes of the text. A null text gives an
// empty `out`.
int EncodeURL(CStringA& out, const char* text);
int EncodeURL(CStringA& out, const char16_t* text);
