// COleDateTime, COleDateTimeSpan and CTime.
//
// COleDateTime holds a DATE: days since 1899-12-30 00:00, the fraction being
// the time of day. For negative values the integer part is the day and the
// fraction runs forward (-1.25 is 1899-12-29 06:00), so comparisons and
// arithmetic work on the continuous value. Parts are read after rounding to
// the nearest second. "Now" comes from the clock service (clock.h).
//
// Text forms are pinned to the Japanese ones the original's users saw:
// "yyyy/MM/dd", "H:mm:ss" and "yyyy/MM/dd H:mm:ss".
#pragma once

#include <cstdint>

#include "platform/core/cstring.h"
#include "platform/core/types.h"

enum : DWORD {
    VAR_TIMEVALUEONLY = 0x00000001,
    VAR_DATEVALUEONLY = 0x00000002,
    LOCALE_NOUSEROVERRIDE = 0x80000000,
};
using LCID = DWORD;
constexpr LCID LANG_USER_DEFAULT = 0x0400;

// The string resource of the invalid-date text ("Invalid DateTime" without one).
constexpr UINT AFX_IDS_INVALID_DATETIME = 0xD800;
constexpr UINT AFX_IDS_INVALID_DATETIMESPAN = 0xD801;

class COleDateTimeSpan;

class COleDateTime {
public:
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    COleDateTime() : m_dt(0), m_status(valid) {}
    COleDateTime(DATE dt);
    COleDateTime(int year, int month, int day, int hour, int minute, int second);
    COleDateTime(const SYSTEMTIME& st);
    // UTC file time, shown in local time (current offset).
    COleDateTime(const FILETIME& ft);
    COleDateTime(const TIMESTAMP_STRUCT& ts);
    // Seconds since 1970 UTC, shown in local time.
    explicit COleDateTime(int64_t unixTime);

    static COleDateTime GetCurrentTime();

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    bool IsValid() const { return m_status == valid; }
    operator DATE() const { return m_dt; }

    // 0 on success; 1 (and invalid status) for impossible parts.
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
    int SetTime(int hour, int minute, int second) { return SetDateTime(1899, 12, 30, hour, minute, second); }

    // -1 when the status is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday
    int GetDayOfYear() const;  // 1 = 1 January

    bool GetAsSystemTime(SYSTEMTIME& st) const;
    bool GetAsTimestamp(TIMESTAMP_STRUCT& ts) const;
    // Seconds since 1970 UTC of this local time; false outside the range.
    bool GetAsUnixTime(int64_t& t) const;

    // strftime-like codes %Y %m %d %H %M %S %y %j %w %a %A %b %B %p %I %%, with
    // '#' removing leading zeros (%#m, %#d, %#H ...). A null date gives an
    // empty text, an invalid one the invalid-date text.
    CStringW Format(const char16_t* format) const;
    // The locale forms: date and time, VAR_DATEVALUEONLY or VAR_TIMEVALUEONLY.
    // Without either flag a midnight time shows the date only and a value on
    // day 0 shows the time only, as the original's variant conversion did.
    CStringW Format(DWORD flags = 0, LCID locale = LANG_USER_DEFAULT) const;
    // Reads the forms Format writes, "yyyy/M/d", "H:mm[:ss]" and ISO
    // "yyyy-MM-dd[( |T)HH:mm[:ss]]". False (and invalid status) otherwise.
    bool ParseDateTime(const char16_t* text, DWORD flags = 0, LCID locale = LANG_USER_DEFAULT);

    // Comparisons and arithmetic on the continuous value.
    bool operator==(const COleDateTime& o) const;
    bool operator!=(const COleDateTime& o) const { return !(*this == o); }
    bool operator<(const COleDateTime& o) const;
    bool operator>(const COleDateTime& o) const { return o < *this; }
    bool operator<=(const COleDateTime& o) const { return !(o < *this); }
    bool operator>=(const COleDateTime& o) const { return !(*this < o); }
    COleDateTime operator+(const COleDateTimeSpan& span) const;
    COleDateTime operator-(const COleDateTimeSpan& span) const;
    COleDateTime& operator+=(const COleDateTimeSpan& span);
    COleDateTime& operator-=(const COleDateTimeSpan& span);
    COleDateTimeSpan operator-(const COleDateTime& other) const;

    COleDateTime& operator=(DATE dt);

    // DATE <-> continuous days (linear in time also before 1899-12-30).
    static double ToContinuous(DATE dt);
    static DATE FromContinuous(double days);

    DATE m_dt;
    DateTimeStatus m_status;

private:
    // Whole seconds since 1899-12-30 00:00 on the continuous axis.
    bool Seconds(int64_t& s) const;
    bool Parts(int64_t& year, int& month, int& day, int& hour, int& minute, int& second) const;
    void CheckRange();
};

class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTimeSpan() : m_span(0), m_status(valid) {}
    COleDateTimeSpan(double days);
    COleDateTimeSpan(LONG days, int hours, int minutes, int seconds);

    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeSpanStatus status) { m_status = status; }
    void SetDateTimeSpan(LONG days, int hours, int minutes, int seconds);

    double GetTotalDays() const { return m_span; }
    double GetTotalHours() const { return m_span * 24; }
    double GetTotalMinutes() const { return m_span * 24 * 60; }
    double GetTotalSeconds() const { return m_span * 24 * 60 * 60; }
    // Parts of the span rounded to the nearest second; the sign follows the span.
    LONG GetDays() const;
    LONG GetHours() const;
    LONG GetMinutes() const;
    LONG GetSeconds() const;
    operator double() const { return m_span; }

    // %D days, %H %M %S, %%.
    CStringW Format(const char16_t* format) const;

    bool operator==(const COleDateTimeSpan& o) const { return m_status == o.m_status && m_span == o.m_span; }
    bool operator!=(const COleDateTimeSpan& o) const { return !(*this == o); }
    bool operator<(const COleDateTimeSpan& o) const { return m_span < o.m_span; }
    bool operator>(const COleDateTimeSpan& o) const { return m_span > o.m_span; }
    bool operator<=(const COleDateTimeSpan& o) const { return m_span <= o.m_span; }
    bool operator>=(const COleDateTimeSpan& o) const { return m_span >= o.m_span; }
    COleDateTimeSpan operator+(const COleDateTimeSpan& o) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& o) const;
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& o) { return *this = *this + o; }
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& o) { return *this = *this - o; }
    COleDateTimeSpan operator-() const;

    double m_span;
    DateTimeSpanStatus m_status;

private:
    int64_t TotalRoundedSeconds() const;
    void CheckRange();
};

class CTimeSpan {
public:
    CTimeSpan() : m_span(0) {}
    CTimeSpan(int64_t seconds) : m_span(seconds) {}
    CTimeSpan(LONG days, int hours, int minutes, int seconds)
        : m_span(((static_cast<int64_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}
    int64_t GetDays() const { return m_span / 86400; }
    int64_t GetTotalHours() const { return m_span / 3600; }
    int64_t GetTotalMinutes() const { return m_span / 60; }
    int64_t GetTotalSeconds() const { return m_span; }
    LONG GetHours() const { return static_cast<LONG>(m_span / 3600 % 24); }
    LONG GetMinutes() const { return static_cast<LONG>(m_span / 60 % 60); }
    LONG GetSeconds() const { return static_cast<LONG>(m_span % 60); }
    int64_t GetTimeSpan() const { return m_span; }
    bool operator==(const CTimeSpan& o) const { return m_span == o.m_span; }
    bool operator<(const CTimeSpan& o) const { return m_span < o.m_span; }

    int64_t m_span;
};

// Signed 64-bit seconds since 1970-01-01 UTC; parts are local time.
class CTime {
public:
    CTime() : m_time(0) {}
    CTime(int64_t t) : m_time(t) {}
    CTime(int year, int month, int day, int hour, int minute, int second);
    CTime(const SYSTEMTIME& st);
    CTime(const FILETIME& ft);

    static CTime GetCurrentTime();
    int64_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday
    bool GetAsSystemTime(SYSTEMTIME& st) const;
    // The same codes as COleDateTime::Format(const char16_t*).
    CStringW Format(const char16_t* format) const;

    bool operator==(const CTime& o) const { return m_time == o.m_time; }
    bool operator!=(const CTime& o) const { return m_time != o.m_time; }
    bool operator<(const CTime& o) const { return m_time < o.m_time; }
    bool operator>(const CTime& o) const { return m_time > o.m_time; }
    bool operator<=(const CTime& o) const { return m_time <= o.m_time; }
    bool operator>=(const CTime& o) const { return m_time >= o.m_time; }
    CTime operator+(const CTimeSpan& s) const { return CTime(m_time + s.m_span); }
    CTime operator-(const CTimeSpan& s) const { return CTime(m_time - s.m_span); }
    CTimeSpan operator-(const CTime& o) const { return CTimeSpan(m_time - o.m_time); }

    int64_t m_time;

private:
    void Local(SYSTEMTIME& st) const;
};

// Variant-time conversions (whole seconds; milliseconds ignored).
bool SystemTimeToVariantTime(const SYSTEMTIME* st, DATE* dt);
bool VariantTimeToSystemTime(DATE dt, SYSTEMTIME* st);

// DOS date/time of cabinet members: date = (year - 1980) << 9 | month << 5 |
// day; time = hour << 11 | minute << 5 | second / 2. Years 1980-2107.
bool DateTimeToDosDateTime(const COleDateTime& value, WORD& dosDate, WORD& dosTime);
COleDateTime DosDateTimeToDateTime(WORD dosDate, WORD dosTime);
