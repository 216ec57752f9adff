#include "platform/core/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace {

const SystemClock g_systemClock;
std::atomic<const IClock*> g_clock{&g_systemClock};

constexpr int64_t kFileTimeUnixEpoch = 116444736000000000LL;  // 1970-01-01 in 100-ns ticks since 1601
constexpr int64_t kTicksPerSecond = 10000000;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

void FillSystemTime(int64_t seconds, int ms, SYSTEMTIME* st) {
    const int64_t days = FloorDiv(seconds, 86400);
    const int64_t sod = seconds - days * 86400;
    int64_t y;
    int m, d;
    CivilFromDays(days, y, m, d);
    st->wYear = static_cast<WORD>(y);
    st->wMonth = static_cast<WORD>(m);
    st->wDay = static_cast<WORD>(d);
    st->wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    st->wHour = static_cast<WORD>(sod / 3600);
    st->wMinute = static_cast<WORD>(sod / 60 % 60);
    st->wSecond = static_cast<WORD>(sod % 60);
    st->wMilliseconds = static_cast<WORD>(ms);
}

int64_t FileTimeValue(const FILETIME* ft) {
    return static_cast<int64_t>((static_cast<uint64_t>(ft->dwHighDateTime) << 32) | ft->dwLowDateTime);
}

void SetFileTime(FILETIME* ft, int64_t v) {
    ft->dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(v) & 0xFFFFFFFFu);
    ft->dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(v) >> 32);
}

}  // namespace

int64_t SystemClock::NowUnixMicroseconds() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t SystemClock::UtcOffsetSeconds(int64_t unixSeconds) const {
    const time_t t = static_cast<time_t>(unixSeconds);
    struct tm local {};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int32_t>(local.tm_gmtoff);
}

uint64_t SystemClock::TickMilliseconds() const {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void FixedClock::SetLocal(int year, int month, int day, int hour, int minute, int second) {
    const int64_t local = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    m_micros = (local - m_offset) * 1000000;
}

const IClock& Clock() { return *g_clock.load(std::memory_order_acquire); }

const IClock* SetClock(const IClock* clock) {
    return g_clock.exchange(clock ? clock : &g_systemClock, std::memory_order_acq_rel);
}

// Howard Hinnant's days-from-civil algorithm (public domain).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

int64_t LocalFromUnixSeconds(int64_t unixSeconds) { return unixSeconds + Clock().UtcOffsetSeconds(unixSeconds); }

int64_t UnixFromLocalSeconds(int64_t localSeconds) {
    // the offset in force at the instant that local time names (two steps
    // settle it except inside a skipped hour)
    const IClock& c = Clock();
    int64_t guess = localSeconds - c.UtcOffsetSeconds(localSeconds);
    guess = localSeconds - c.UtcOffsetSeconds(guess);
    return guess;
}

void GetSystemTime(SYSTEMTIME* st) {
    const int64_t us = Clock().NowUnixMicroseconds();
    const int64_t s = FloorDiv(us, 1000000);
    FillSystemTime(s, static_cast<int>((us - s * 1000000) / 1000), st);
}

void GetLocalTime(SYSTEMTIME* st) {
    const int64_t us = Clock().NowUnixMicroseconds();
    const int64_t s = FloorDiv(us, 1000000);
    FillSystemTime(LocalFromUnixSeconds(s), static_cast<int>((us - s * 1000000) / 1000), st);
}

void GetSystemTimeAsFileTime(FILETIME* ft) { SetFileTime(ft, Clock().NowUnixMicroseconds() * 10 + kFileTimeUnixEpoch); }

DWORD GetTickCount() { return static_cast<DWORD>(Clock().TickMilliseconds()); }
ULONGLONG GetTickCount64() { return Clock().TickMilliseconds(); }

bool FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st) {
    const int64_t v = FileTimeValue(ft);
    if (v < 0) return false;
    const int64_t rel = v - kFileTimeUnixEpoch;
    const int64_t s = FloorDiv(rel, kTicksPerSecond);
    FillSystemTime(s, static_cast<int>((rel - s * kTicksPerSecond) / 10000), st);
    return st->wYear <= 30827;
}

bool SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft) {
    if (st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
        st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999)
        return false;
    const int64_t days = DaysFromCivil(st->wYear, st->wMonth, st->wDay);
    int64_t y;
    int m, d;
    CivilFromDays(days, y, m, d);
    if (m != st->wMonth) return false;  // 31 April and the like
    const int64_t s = days * 86400 + st->wHour * 3600 + st->wMinute * 60 + st->wSecond;
    SetFileTime(ft, s * kTicksPerSecond + st->wMilliseconds * 10000LL + kFileTimeUnixEpoch);
    return true;
}

bool FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local) {
    const int64_t now = FloorDiv(Clock().NowUnixMicroseconds(), 1000000);
    SetFileTime(local, FileTimeValue(utc) + Clock().UtcOffsetSeconds(now) * kTicksPerSecond);
    return true;
}

bool LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc) {
    const int64_t now = FloorDiv(Clock().NowUnixMicroseconds(), 1000000);
    SetFileTime(utc, FileTimeValue(local) - Clock().UtcOffsetSeconds(now) * kTicksPerSecond);
    return true;
}
