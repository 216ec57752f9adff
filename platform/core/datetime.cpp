#include "platform/core/datetime.h"

#include <cmath>

#include "platform/core/clock.h"

namespace {

constexpr double kMinDate = -657434.0;             // 100-01-01
constexpr double kMaxDate = 2958465.99999999;      // 9999-12-31 23:59:59
constexpr double kMaxSpanDays = 3615897.0;
constexpr int64_t kEpochToUnixDays = 25569;        // 1899-12-30 -> 1970-01-01

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int DaysInMonth(int64_t y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return days[m - 1];
}

// A DATE from whole days since 1899-12-30 and seconds of the day.
DATE MakeDate(int64_t days, int64_t secondOfDay) {
    const double t = static_cast<double>(secondOfDay) / 86400.0;
    return days >= 0 ? static_cast<double>(days) + t : static_cast<double>(days) - t;
}

DATE DateFromLocalSeconds(int64_t localUnixSeconds) {
    const int64_t d = FloorDiv(localUnixSeconds, 86400);
    return MakeDate(d + kEpochToUnixDays, localUnixSeconds - d * 86400);
}

struct Broken {
    int64_t year;
    int month, day, hour, minute, second;
    int dayOfWeek;  // 0 = Sunday
    int dayOfYear;  // 1-based
};

Broken BreakSeconds(int64_t secondsSinceUnix) {
    Broken b{};
    const int64_t days = FloorDiv(secondsSinceUnix, 86400);
    const int64_t sod = secondsSinceUnix - days * 86400;
    CivilFromDays(days, b.year, b.month, b.day);
    b.hour = static_cast<int>(sod / 3600);
    b.minute = static_cast<int>(sod / 60 % 60);
    b.second = static_cast<int>(sod % 60);
    b.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);
    b.dayOfYear = static_cast<int>(days - DaysFromCivil(b.year, 1, 1) + 1);
    return b;
}

const char16_t* const kDayAbbr[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
const char16_t* const kDayName[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
const char16_t* const kMonAbbr[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                    u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
const char16_t* const kMonName[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                    u"July",    u"August",   u"September", u"October", u"November", u"December"};

// strftime-like formatting of broken-down time in the C locale.
CStringW FormatBroken(const Broken& b, const char16_t* format) {
    CStringW out;
    if (!format) return out;
    for (const char16_t* p = format; *p; ++p) {
        if (*p != '%') {
            out.AppendChar(*p);
            continue;
        }
        ++p;
        bool noZero = false;
        if (*p == '#') {
            noZero = true;
            ++p;
        }
        if (!*p) break;
        auto num = [&](int64_t v, int width) {
            CStringW t;
            if (noZero) t.Format(u"%I64d", v);
            else t.Format(u"%0*I64d", width, v);
            out += t;
        };
        switch (*p) {
        case 'Y': num(b.year, 1); break;
        case 'y': num(b.year % 100, 2); break;
        case 'm': num(b.month, 2); break;
        case 'd': num(b.day, 2); break;
        case 'H': num(b.hour, 2); break;
        case 'I': num(b.hour % 12 == 0 ? 12 : b.hour % 12, 2); break;
        case 'M': num(b.minute, 2); break;
        case 'S': num(b.second, 2); break;
        case 'j': num(b.dayOfYear, 3); break;
        case 'w': num(b.dayOfWeek, 1); break;
        case 'p': out += b.hour < 12 ? u"AM" : u"PM"; break;
        case 'a': out += kDayAbbr[b.dayOfWeek]; break;
        case 'A': out += kDayName[b.dayOfWeek]; break;
        case 'b': out += kMonAbbr[b.month - 1]; break;
        case 'B': out += kMonName[b.month - 1]; break;
        case 'x': {
            CStringW t;
            t.Format(u"%02d/%02d/%02d", b.month, b.day, static_cast<int>(b.year % 100));
            out += t;
            break;
        }
        case 'X': {
            CStringW t;
            t.Format(u"%02d:%02d:%02d", b.hour, b.minute, b.second);
            out += t;
            break;
        }
        case '%': out.AppendChar(u'%'); break;
        default:
            out.AppendChar(u'%');
            out.AppendChar(*p);
            break;
        }
    }
    return out;
}

CStringW InvalidText(UINT id) {
    CStringW t;
    if (!t.LoadString(id)) t = id == AFX_IDS_INVALID_DATETIME ? u"Invalid DateTime" : u"Invalid DateTimeSpan";
    return t;
}

// ---- a small reader for the date forms -------------------------------------------
struct Reader {
    const char16_t* p;
    void Spaces() {
        while (*p == ' ' || *p == '\t') ++p;
    }
    bool Number(int maxDigits, int& v) {
        int n = 0;
        v = 0;
        while (n < maxDigits && *p >= '0' && *p <= '9') {
            v = v * 10 + (*p++ - '0');
            ++n;
        }
        return n > 0;
    }
    bool Char(char16_t c) {
        if (*p != c) return false;
        ++p;
        return true;
    }
};

bool ReadDate(Reader& r, int& y, int& m, int& d) {
    const char16_t* save = r.p;
    int yy, mm, dd;
    if (r.Number(4, yy)) {
        const char16_t sep = *r.p;
        if ((sep == '/' || sep == '-') && r.Char(sep) && r.Number(2, mm) && r.Char(sep) && r.Number(2, dd)) {
            y = yy, m = mm, d = dd;
            return true;
        }
    }
    r.p = save;
    return false;
}

bool ReadTime(Reader& r, int& h, int& mi, int& s) {
    const char16_t* save = r.p;
    int hh, mm, ss = 0;
    if (r.Number(2, hh) && r.Char(':') && r.Number(2, mm)) {
        const char16_t* beforeSeconds = r.p;
        if (!(r.Char(':') && r.Number(2, ss))) {
            r.p = beforeSeconds;
            ss = 0;
        }
        h = hh, mi = mm, s = ss;
        return true;
    }
    r.p = save;
    return false;
}

}  // namespace

// ---- COleDateTime ---------------------------------------------------------------

double COleDateTime::ToContinuous(DATE dt) {
    if (dt >= 0) return dt;
    const double c = std::ceil(dt);
    return c - (dt - c);
}

DATE COleDateTime::FromContinuous(double days) {
    if (days >= 0) return days;
    const double f = std::floor(days);
    const double frac = days - f;
    return frac == 0 ? f : f - frac;
}

void COleDateTime::CheckRange() {
    if (!(m_dt >= kMinDate && m_dt <= kMaxDate)) m_status = invalid;
}

COleDateTime::COleDateTime(DATE dt) : m_dt(dt), m_status(valid) { CheckRange(); }

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) : m_dt(0), m_status(valid) {
    SetDateTime(year, month, day, hour, minute, second);
}

COleDateTime::COleDateTime(const SYSTEMTIME& st) : m_dt(0), m_status(valid) {
    SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

COleDateTime::COleDateTime(const FILETIME& ft) : m_dt(0), m_status(valid) {
    FILETIME local;
    SYSTEMTIME st;
    if (!FileTimeToLocalFileTime(&ft, &local) || !FileTimeToSystemTime(&local, &st)) {
        m_status = invalid;
        return;
    }
    SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

COleDateTime::COleDateTime(const TIMESTAMP_STRUCT& ts) : m_dt(0), m_status(valid) {
    SetDateTime(ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second);
}

COleDateTime::COleDateTime(int64_t unixTime) : m_dt(DateFromLocalSeconds(LocalFromUnixSeconds(unixTime))), m_status(valid) {
    CheckRange();
}

COleDateTime& COleDateTime::operator=(DATE dt) {
    m_dt = dt;
    m_status = valid;
    CheckRange();
    return *this;
}

COleDateTime COleDateTime::GetCurrentTime() {
    const int64_t us = Clock().NowUnixMicroseconds();
    const int64_t s = FloorDiv(us, 1000000);
    return COleDateTime(DateFromLocalSeconds(LocalFromUnixSeconds(s)));
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        m_dt = 0;
        m_status = invalid;
        return 1;
    }
    const int64_t days = DaysFromCivil(year, month, day) + kEpochToUnixDays;
    m_dt = MakeDate(days, hour * 3600 + minute * 60 + second);
    m_status = valid;
    return 0;
}

bool COleDateTime::Seconds(int64_t& s) const {
    // A status set by hand (or read from an archive) may call a value valid
    // that lies outside the calendar.
    if (m_status != valid || !(m_dt >= kMinDate && m_dt <= kMaxDate)) return false;
    const double c = ToContinuous(m_dt);
    if (!std::isfinite(c)) return false;
    s = static_cast<int64_t>(std::floor(c * 86400.0 + 0.5));
    return true;
}

bool COleDateTime::Parts(int64_t& year, int& month, int& day, int& hour, int& minute, int& second) const {
    int64_t s;
    if (!Seconds(s)) return false;
    const Broken b = BreakSeconds(s - kEpochToUnixDays * 86400);
    year = b.year, month = b.month, day = b.day, hour = b.hour, minute = b.minute, second = b.second;
    return true;
}

#define KIV_PART(name, field)                                   \
    int COleDateTime::name() const {                            \
        int64_t s;                                              \
        if (!Seconds(s)) return -1;                             \
        return static_cast<int>(BreakSeconds(s - kEpochToUnixDays * 86400).field); \
    }
KIV_PART(GetYear, year)
KIV_PART(GetMonth, month)
KIV_PART(GetDay, day)
KIV_PART(GetHour, hour)
KIV_PART(GetMinute, minute)
KIV_PART(GetSecond, second)
KIV_PART(GetDayOfYear, dayOfYear)
#undef KIV_PART

int COleDateTime::GetDayOfWeek() const {
    int64_t s;
    if (!Seconds(s)) return -1;
    return BreakSeconds(s - kEpochToUnixDays * 86400).dayOfWeek + 1;
}

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const {
    int64_t s;
    if (!Seconds(s)) return false;
    const Broken b = BreakSeconds(s - kEpochToUnixDays * 86400);
    st.wYear = static_cast<WORD>(b.year);
    st.wMonth = static_cast<WORD>(b.month);
    st.wDay = static_cast<WORD>(b.day);
    st.wDayOfWeek = static_cast<WORD>(b.dayOfWeek);
    st.wHour = static_cast<WORD>(b.hour);
    st.wMinute = static_cast<WORD>(b.minute);
    st.wSecond = static_cast<WORD>(b.second);
    st.wMilliseconds = 0;
    return true;
}

bool COleDateTime::GetAsTimestamp(TIMESTAMP_STRUCT& ts) const {
    int64_t y;
    int m, d, h, mi, s;
    if (!Parts(y, m, d, h, mi, s)) return false;
    ts.year = static_cast<SHORT>(y);
    ts.month = static_cast<USHORT>(m);
    ts.day = static_cast<USHORT>(d);
    ts.hour = static_cast<USHORT>(h);
    ts.minute = static_cast<USHORT>(mi);
    ts.second = static_cast<USHORT>(s);
    ts.fraction = 0;
    return true;
}

bool COleDateTime::GetAsUnixTime(int64_t& t) const {
    int64_t s;
    if (!Seconds(s)) return false;
    t = UnixFromLocalSeconds(s - kEpochToUnixDays * 86400);
    return true;
}

CStringW COleDateTime::Format(const char16_t* format) const {
    if (m_status == null) return CStringW();
    int64_t s;
    if (!Seconds(s)) return InvalidText(AFX_IDS_INVALID_DATETIME);
    return FormatBroken(BreakSeconds(s - kEpochToUnixDays * 86400), format);
}

CStringW COleDateTime::Format(DWORD flags, LCID) const {
    if (m_status == null) return CStringW();
    int64_t s;
    if (!Seconds(s)) return InvalidText(AFX_IDS_INVALID_DATETIME);
    const Broken b = BreakSeconds(s - kEpochToUnixDays * 86400);
    const bool midnight = b.hour == 0 && b.minute == 0 && b.second == 0;
    const bool dayZero = FloorDiv(s, 86400) == 0;
    bool date = true, time = true;
    if (flags & VAR_DATEVALUEONLY) time = false;
    else if (flags & VAR_TIMEVALUEONLY) date = false;
    else if (midnight) time = false;
    else if (dayZero) date = false;
    CStringW out;
    if (date) out.Format(u"%04d/%02d/%02d", static_cast<int>(b.year), b.month, b.day);
    if (date && time) out += u" ";
    if (time) out.AppendFormat(u"%d:%02d:%02d", b.hour, b.minute, b.second);
    return out;
}

bool COleDateTime::ParseDateTime(const char16_t* text, DWORD flags, LCID) {
    Reader r{text ? text : u""};
    r.Spaces();
    int y = 1899, m = 12, d = 30, h = 0, mi = 0, s = 0;
    const bool hasDate = ReadDate(r, y, m, d);
    bool hasTime = false;
    if (hasDate) {
        const char16_t* save = r.p;
        if (*r.p == 'T') ++r.p;
        else r.Spaces();
        hasTime = ReadTime(r, h, mi, s);
        if (!hasTime) r.p = save;
    } else {
        hasTime = ReadTime(r, h, mi, s);
    }
    r.Spaces();
    if ((!hasDate && !hasTime) || *r.p) {
        m_status = invalid;
        return false;
    }
    if (flags & VAR_DATEVALUEONLY) h = mi = s = 0;
    if (flags & VAR_TIMEVALUEONLY) y = 1899, m = 12, d = 30;
    return SetDateTime(y, m, d, h, mi, s) == 0;
}

bool COleDateTime::operator==(const COleDateTime& o) const {
    return m_status == o.m_status && ToContinuous(m_dt) == ToContinuous(o.m_dt);
}

bool COleDateTime::operator<(const COleDateTime& o) const { return ToContinuous(m_dt) < ToContinuous(o.m_dt); }

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const {
    COleDateTime r;
    if (m_status != valid || span.m_status != COleDateTimeSpan::valid) {
        r.m_status = m_status != valid ? m_status : invalid;
        return r;
    }
    r.m_dt = FromContinuous(ToContinuous(m_dt) + span.m_span);
    r.CheckRange();
    return r;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const { return *this + (-span); }
COleDateTime& COleDateTime::operator+=(const COleDateTimeSpan& span) { return *this = *this + span; }
COleDateTime& COleDateTime::operator-=(const COleDateTimeSpan& span) { return *this = *this - span; }

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const {
    COleDateTimeSpan r;
    if (m_status != valid || other.m_status != valid) {
        r.m_status = COleDateTimeSpan::invalid;
        return r;
    }
    return COleDateTimeSpan(ToContinuous(m_dt) - ToContinuous(other.m_dt));
}

// ---- COleDateTimeSpan -------------------------------------------------------------

COleDateTimeSpan::COleDateTimeSpan(double days) : m_span(days), m_status(valid) { CheckRange(); }

COleDateTimeSpan::COleDateTimeSpan(LONG days, int hours, int minutes, int seconds) : m_span(0), m_status(valid) {
    SetDateTimeSpan(days, hours, minutes, seconds);
}

void COleDateTimeSpan::CheckRange() {
    if (!(m_span >= -kMaxSpanDays && m_span <= kMaxSpanDays)) m_status = invalid;
}

void COleDateTimeSpan::SetDateTimeSpan(LONG days, int hours, int minutes, int seconds) {
    m_span = days + (static_cast<double>(hours) * 3600 + static_cast<double>(minutes) * 60 + seconds) / 86400.0;
    m_status = valid;
    CheckRange();
}

int64_t COleDateTimeSpan::TotalRoundedSeconds() const {
    const double s = m_span * 86400.0;
    return std::isfinite(s) ? static_cast<int64_t>(std::llround(s)) : 0;
}

LONG COleDateTimeSpan::GetDays() const { return static_cast<LONG>(TotalRoundedSeconds() / 86400); }
LONG COleDateTimeSpan::GetHours() const { return static_cast<LONG>(TotalRoundedSeconds() / 3600 % 24); }
LONG COleDateTimeSpan::GetMinutes() const { return static_cast<LONG>(TotalRoundedSeconds() / 60 % 60); }
LONG COleDateTimeSpan::GetSeconds() const { return static_cast<LONG>(TotalRoundedSeconds() % 60); }

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& o) const {
    COleDateTimeSpan r(m_span + o.m_span);
    if (m_status != valid || o.m_status != valid) r.m_status = invalid;
    return r;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& o) const {
    COleDateTimeSpan r(m_span - o.m_span);
    if (m_status != valid || o.m_status != valid) r.m_status = invalid;
    return r;
}

COleDateTimeSpan COleDateTimeSpan::operator-() const {
    COleDateTimeSpan r(-m_span);
    r.m_status = m_status;
    return r;
}

CStringW COleDateTimeSpan::Format(const char16_t* format) const {
    if (m_status == null) return CStringW();
    if (m_status != valid) return InvalidText(AFX_IDS_INVALID_DATETIMESPAN);
    CStringW out;
    if (!format) return out;
    for (const char16_t* p = format; *p; ++p) {
        if (*p != '%' || !p[1]) {
            out.AppendChar(*p);
            continue;
        }
        switch (*++p) {
        case 'D': out.AppendFormat(u"%ld", GetDays()); break;
        case 'H': out.AppendFormat(u"%02ld", GetHours()); break;
        case 'M': out.AppendFormat(u"%02ld", GetMinutes()); break;
        case 'S': out.AppendFormat(u"%02ld", GetSeconds()); break;
        case '%': out.AppendChar(u'%'); break;
        default:
            out.AppendChar(u'%');
            out.AppendChar(*p);
            break;
        }
    }
    return out;
}

// ---- CTime ------------------------------------------------------------------------

CTime::CTime(int year, int month, int day, int hour, int minute, int second)
    : m_time(UnixFromLocalSeconds(DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second)) {}

CTime::CTime(const SYSTEMTIME& st) : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond) {}

CTime::CTime(const FILETIME& ft) {
    const int64_t v = static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
    m_time = FloorDiv(v - 116444736000000000LL, 10000000);
}

CTime CTime::GetCurrentTime() { return CTime(FloorDiv(Clock().NowUnixMicroseconds(), 1000000)); }

void CTime::Local(SYSTEMTIME& st) const {
    const Broken b = BreakSeconds(LocalFromUnixSeconds(m_time));
    st.wYear = static_cast<WORD>(b.year);
    st.wMonth = static_cast<WORD>(b.month);
    st.wDay = static_cast<WORD>(b.day);
    st.wDayOfWeek = static_cast<WORD>(b.dayOfWeek);
    st.wHour = static_cast<WORD>(b.hour);
    st.wMinute = static_cast<WORD>(b.minute);
    st.wSecond = static_cast<WORD>(b.second);
    st.wMilliseconds = 0;
}

#define KIV_CTIME_PART(name, expr) \
    int CTime::name() const {      \
        SYSTEMTIME st;             \
        Local(st);                 \
        return expr;               \
    }
KIV_CTIME_PART(GetYear, st.wYear)
KIV_CTIME_PART(GetMonth, st.wMonth)
KIV_CTIME_PART(GetDay, st.wDay)
KIV_CTIME_PART(GetHour, st.wHour)
KIV_CTIME_PART(GetMinute, st.wMinute)
KIV_CTIME_PART(GetSecond, st.wSecond)
KIV_CTIME_PART(GetDayOfWeek, st.wDayOfWeek + 1)
#undef KIV_CTIME_PART

bool CTime::GetAsSystemTime(SYSTEMTIME& st) const {
    Local(st);
    return true;
}

CStringW CTime::Format(const char16_t* format) const { return FormatBroken(BreakSeconds(LocalFromUnixSeconds(m_time)), format); }

// ---- variant time and DOS date/time ---------------------------------------------------

bool SystemTimeToVariantTime(const SYSTEMTIME* st, DATE* dt) {
    if (!st || !dt) return false;
    COleDateTime t(*st);
    if (!t.IsValid()) return false;
    *dt = t.m_dt;
    return true;
}

bool VariantTimeToSystemTime(DATE dt, SYSTEMTIME* st) {
    if (!st) return false;
    return COleDateTime(dt).GetAsSystemTime(*st);
}

bool DateTimeToDosDateTime(const COleDateTime& value, WORD& dosDate, WORD& dosTime) {
    SYSTEMTIME st;
    if (!value.GetAsSystemTime(st) || st.wYear < 1980 || st.wYear > 2107) return false;
    dosDate = static_cast<WORD>(((st.wYear - 1980) << 9) | (st.wMonth << 5) | st.wDay);
    dosTime = static_cast<WORD>((st.wHour << 11) | (st.wMinute << 5) | (st.wSecond / 2));
    return true;
}

COleDateTime DosDateTimeToDateTime(WORD dosDate, WORD dosTime) {
    return COleDateTime(1980 + (dosDate >> 9), (dosDate >> 5) & 0x0F, dosDate & 0x1F, dosTime >> 11,
                        (dosTime >> 5) & 0x3F, (dosTime & 0x1F) * 2);
}
