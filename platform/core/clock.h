// The one clock service of the process: wall clock (UTC), the local time
// offset and the monotonic millisecond tick. Everything that reads "now" goes
// through it, so tests can replace it with a fixed instant.
#pragma once

#include <cstdint>

#include "platform/core/types.h"

class IClock {
public:
    virtual ~IClock() = default;
    // Microseconds since 1970-01-01 00:00 UTC.
    virtual int64_t NowUnixMicroseconds() const = 0;
    // Local time minus UTC, in seconds, at the given UTC instant.
    virtual int32_t UtcOffsetSeconds(int64_t unixSeconds) const = 0;
    // Milliseconds of a monotonic clock (start unspecified).
    virtual uint64_t TickMilliseconds() const = 0;
};

// The process time zone through localtime_r; the monotonic tick of the system.
class SystemClock final : public IClock {
public:
    int64_t NowUnixMicroseconds() const override;
    int32_t UtcOffsetSeconds(int64_t unixSeconds) const override;
    uint64_t TickMilliseconds() const override;
};

// A settable clock for tests: a fixed instant and a fixed offset
// (Japan's +9 hours unless told otherwise).
class FixedClock final : public IClock {
public:
    explicit FixedClock(int64_t unixSeconds = 0, int32_t offsetSeconds = 9 * 3600, uint64_t tick = 0)
        : m_micros(unixSeconds * 1000000), m_offset(offsetSeconds), m_tick(tick) {}
    void SetUnixSeconds(int64_t s) { m_micros = s * 1000000; }
    void SetUnixMicroseconds(int64_t us) { m_micros = us; }
    // Sets the instant from a local wall-clock time in this clock's offset.
    void SetLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    void SetOffset(int32_t seconds) { m_offset = seconds; }
    void SetTick(uint64_t ms) { m_tick = ms; }
    // Moves both the wall clock and the tick.
    void Advance(int64_t ms) {
        m_micros += ms * 1000;
        m_tick += static_cast<uint64_t>(ms);
    }
    int64_t NowUnixMicroseconds() const override { return m_micros; }
    int32_t UtcOffsetSeconds(int64_t) const override { return m_offset; }
    uint64_t TickMilliseconds() const override { return m_tick; }

private:
    int64_t m_micros;
    int32_t m_offset;
    uint64_t m_tick;
};

// The current clock (the system clock unless replaced).
const IClock& Clock();
// Replaces the clock (nullptr restores the system clock); returns the
// previous one. The caller keeps the object alive while it is installed.
const IClock* SetClock(const IClock* clock);

// Installs a clock for the lifetime of the object.
class ScopedClock {
public:
    explicit ScopedClock(const IClock& clock) : m_previous(SetClock(&clock)) {}
    ~ScopedClock() { SetClock(m_previous); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    const IClock* m_previous;
};

// ---- civil time helpers (proleptic Gregorian) -------------------------------------
// Days since 1970-01-01 of a date, and back.
int64_t DaysFromCivil(int64_t year, int month, int day);
void CivilFromDays(int64_t days, int64_t& year, int& month, int& day);

// Local time <-> UTC through the current clock's offset.
int64_t LocalFromUnixSeconds(int64_t unixSeconds);
int64_t UnixFromLocalSeconds(int64_t localSeconds);

// ---- the original platform's time functions, through the clock -----------------------
void GetSystemTime(SYSTEMTIME* st);
void GetLocalTime(SYSTEMTIME* st);
void GetSystemTimeAsFileTime(FILETIME* ft);
DWORD GetTickCount();
ULONGLONG GetTickCount64();
// 100-ns ticks since 1601-01-01.
bool FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st);
bool SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft);
// Uses the current offset, not the historical one, as the original did.
bool FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);
bool LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc);
