#include "morv/numbers.h"

#include <cmath>
#include <type_traits>

#include "platform/core/cp932.h"
#include "platform/core/numbers.h"

namespace {

template <typename Ch>
constexpr const Ch* Pick(const char* narrow, const char16_t* wide) {
    if constexpr (std::is_same_v<Ch, char>) {
        return narrow;
    } else {
        return wide;
    }
}

template <typename Str>
Str FormatFloat(double value, int digits, bool trimZeros, bool group) {
    using Ch = typename Str::XCHAR;
    const double p = std::pow(10.0, digits);
    const double r = std::floor(value * p + 0.50000001) / p;
    Str text;
    if (digits > 0) {
        Str format;
        format.Format(Pick<Ch>("%%.%df", u"%%.%df"), digits);
        text.Format(format, r);
    } else {
        text.Format(Pick<Ch>("%.0f", u"%.0f"), r);
    }
    if (group) {
        int length = text.GetLength();
        if (digits > 0) length -= digits + 1;
        for (int pos = length - 3; pos >= 1; pos -= 3) {
            const Ch c = text[pos - 1];
            if (c >= '0' && c <= '9') text.Insert(pos, static_cast<Ch>(','));
        }
    }
    if (trimZeros && digits > 0) {
        text.TrimRight(static_cast<Ch>('0'));
        text.TrimRight(static_cast<Ch>('.'));
    }
    return text;
}

// A copy of the text without its commas.
template <typename Str, typename Ch>
Str WithoutCommas(const Ch* text) {
    Str s(text);
    s.Remove(static_cast<Ch>(','));
    return s;
}

}  // namespace

CStringW FormatFloatW(double value, int digits, bool trimZeros, bool group) {
    return FormatFloat<CStringW>(value, digits, trimZeros, group);
}

CStringA FormatFloatA(double value, int digits, bool trimZeros, bool group) {
    return FormatFloat<CStringA>(value, digits, trimZeros, group);
}

int AtoI(const char* text) { return ParseInt32(WithoutCommas<CStringA>(text).GetString()); }
int AtoI(const char16_t* text) { return ParseInt32(WithoutCommas<CStringW>(text).GetString()); }
double AtoF(const char* text) { return ParseDouble(WithoutCommas<CStringA>(text).GetString()); }
double AtoF(const char16_t* text) { return ParseDouble(WithoutCommas<CStringW>(text).GetString()); }
__int64 AtoI64(const char* text) { return ParseInt64(WithoutCommas<CStringA>(text).GetString()); }
__int64 AtoI64(const char16_t* text) { return ParseInt64(WithoutCommas<CStringW>(text).GetString()); }

CStringW FormatDateTimeW(const COleDateTime& value, DWORD flags) {
    static const char16_t* const kWeekdays[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    CStringW text;
    if (value.GetStatus() != COleDateTime::valid) return text;
    if (flags & FDT_DATE) {
        bool full = true;
        if (flags & FDT_SHORT) {
            const COleDateTime now = COleDateTime::GetCurrentTime();
            if (now.GetStatus() == COleDateTime::valid && now.GetYear() == value.GetYear()) {
                full = false;
                if (now.GetMonth() == value.GetMonth())
                    text.Format(u"%2d日(%s)", value.GetDay(), kWeekdays[value.GetDayOfWeek() - 1]);
                else
                    text.Format(u"%2d月%2d日", value.GetMonth(), value.GetDay());
            }
        }
        if (full) text.Format(u"%4d年%2d月%2d日", value.GetYear(), value.GetMonth(), value.GetDay());
    }
    if (flags & FDT_TIME)
        text.AppendFormat(u"%s%2d時%02d分", (flags & FDT_DATE) ? u" " : u"", value.GetHour(), value.GetMinute());
    return text;
}

CStringA FormatDateTimeA(const COleDateTime& value, DWORD flags) { return CStringA(FormatDateTimeW(value, flags)); }

int CompareDateTime(const void* a, const void* b) {
    const auto& x = *static_cast<const COleDateTime*>(a);
    const auto& y = *static_cast<const COleDateTime*>(b);
    const bool xv = x.GetStatus() == COleDateTime::valid, yv = y.GetStatus() == COleDateTime::valid;
    if (!xv) return yv ? 1 : 0;
    if (!yv) return -1;
    const double d = (x - y).GetTotalDays();
    if (d < -1e-8) return -1;
    if (d > 1e-8) return 1;
    return 0;
}

int GetDaysInMonth(int year, int month) {
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 4: case 6: case 9: case 11: return 30;
    case 2: return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 29 : 28;
    default: return 0;
    }
}

COleDateTime GetLastDateInMonth(int year, int month) {
    return COleDateTime(year, month, GetDaysInMonth(year, month), 0, 0, 0);
}

int EncodeURL(CStringA& out, const char* text) {
    CStringA r;
    if (text)
        for (const char* p = text; *p; ++p) r.AppendFormat("%%%02X", static_cast<unsigned char>(*p));
    out = r;
    return out.GetLength();
}

int EncodeURL(CStringA& out, const char16_t* text) {
    if (!text) return EncodeURL(out, static_cast<const char*>(nullptr));
    return EncodeURL(out, cp932::ToNarrow(text).GetString());
}
