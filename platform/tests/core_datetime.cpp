// COleDateTime, COleDateTimeSpan, CTime and the clock service.
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/cstring.h"
#include "platform/core/datetime.h"

TEST(DateTime, PartsAndValidity) {
    const COleDateTime t(2024, 2, 29, 13, 5, 9);
    ASSERT_EQ(t.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(t.GetYear(), 2024);
    EXPECT_EQ(t.GetMonth(), 2);
    EXPECT_EQ(t.GetDay(), 29);
    EXPECT_EQ(t.GetHour(), 13);
    EXPECT_EQ(t.GetMinute(), 5);
    EXPECT_EQ(t.GetSecond(), 9);
    EXPECT_EQ(t.GetDayOfWeek(), 5);  // Thursday (1 = Sunday)
    EXPECT_EQ(t.GetDayOfYear(), 60);
    // impossible parts
    for (auto p : {COleDateTime(2023, 2, 29, 0, 0, 0), COleDateTime(2024, 13, 1, 0, 0, 0),
                   COleDateTime(2024, 4, 31, 0, 0, 0), COleDateTime(99, 12, 31, 0, 0, 0),
                   COleDateTime(2024, 1, 1, 24, 0, 0), COleDateTime(2024, 1, 1, 0, 60, 0)}) {
        EXPECT_EQ(p.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(p.GetYear(), -1);
    }
    EXPECT_EQ(COleDateTime(100, 1, 1, 0, 0, 0).m_dt, -657434.0);
    EXPECT_EQ(COleDateTime(9999, 12, 31, 0, 0, 0).m_dt, 2958465.0);
    EXPECT_EQ(COleDateTime(3e6).GetStatus(), COleDateTime::invalid);
    // A value outside the calendar whose status says valid (as a damaged
    // archive can hold) has no parts.
    COleDateTime far(-8.3e190);
    far.SetStatus(COleDateTime::valid);
    EXPECT_EQ(far.GetYear(), -1);
    EXPECT_EQ(far.GetDayOfWeek(), -1);
    SYSTEMTIME st;
    EXPECT_FALSE(far.GetAsSystemTime(st));
}

TEST(DateTime, NegativeDatesRunForward) {
    // the integer part is the day, the fraction the time of day
    const COleDateTime t(-1.25);
    EXPECT_EQ(t.GetYear(), 1899);
    EXPECT_EQ(t.GetMonth(), 12);
    EXPECT_EQ(t.GetDay(), 29);
    EXPECT_EQ(t.GetHour(), 6);
    EXPECT_EQ(COleDateTime(1899, 12, 29, 6, 0, 0).m_dt, -1.25);
    EXPECT_EQ(COleDateTime::ToContinuous(-1.25), -0.75);
    EXPECT_EQ(COleDateTime::FromContinuous(-0.75), -1.25);
    // arithmetic crosses day 0 on the continuous axis
    const COleDateTime u = COleDateTime(1899, 12, 30, 3, 0, 0) - COleDateTimeSpan(0, 6, 0, 0);
    EXPECT_EQ(u.GetDay(), 29);
    EXPECT_EQ(u.GetHour(), 21);
    EXPECT_LT(t, COleDateTime(-1.5));  // -1.25 (06:00) is before -1.5 (12:00)
}

TEST(DateTime, RoundsToTheNearestSecond) {
    const double halfSecond = 0.5 / 86400;
    const COleDateTime t(COleDateTime(2024, 12, 31, 23, 59, 59).m_dt + halfSecond * 1.01);
    EXPECT_EQ(t.GetYear(), 2025);
    EXPECT_EQ(t.GetSecond(), 0);
}

TEST(DateTime, ArithmeticAndSpans) {
    const COleDateTime a(2024, 1, 1, 0, 0, 0), b(2024, 3, 1, 12, 0, 0);
    const COleDateTimeSpan d = b - a;
    EXPECT_DOUBLE_EQ(d.GetTotalDays(), 60.5);
    EXPECT_EQ(d.GetDays(), 60);
    EXPECT_EQ(d.GetHours(), 12);
    EXPECT_EQ((a + d), b);
    EXPECT_EQ(COleDateTimeSpan(1, 2, 3, 4).Format(u"%D:%H:%M:%S"), u"1:02:03:04");
    EXPECT_EQ((-COleDateTimeSpan(0, 1, 30, 0)).GetMinutes(), -30);
    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    EXPECT_EQ((bad + d).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ((b - bad).GetStatus(), COleDateTimeSpan::invalid);
    EXPECT_EQ(COleDateTimeSpan(4e6).GetStatus(), COleDateTimeSpan::invalid);
}

TEST(DateTime, FormatsAndParsing) {
    const COleDateTime t(2025, 1, 5, 9, 3, 7);
    EXPECT_EQ(t.Format(u"%Y-%m-%d %H:%M:%S"), u"2025-01-05 09:03:07");
    EXPECT_EQ(t.Format(u"%#m/%#d %#H:%#M:%#S %y %j %a %%"), u"1/5 9:3:7 25 005 Sun %");
    EXPECT_EQ(t.Format(), u"2025/01/05 9:03:07");
    EXPECT_EQ(t.Format(VAR_DATEVALUEONLY), u"2025/01/05");
    EXPECT_EQ(t.Format(VAR_TIMEVALUEONLY), u"9:03:07");
    EXPECT_EQ(COleDateTime(2025, 1, 5, 0, 0, 0).Format(), u"2025/01/05");
    COleDateTime bad(2025, 2, 30, 0, 0, 0);
    EXPECT_EQ(bad.Format(u"%Y"), u"Invalid DateTime");
    COleDateTime none;
    none.SetStatus(COleDateTime::null);
    EXPECT_EQ(none.Format(), u"");

    struct {
        const char16_t* text;
        DWORD flags;
        double expect;  // -1: must fail
    } rows[] = {
        {u"2025/01/05 9:03:07", 0, COleDateTime(2025, 1, 5, 9, 3, 7).m_dt},
        {u"2025/1/5", 0, COleDateTime(2025, 1, 5, 0, 0, 0).m_dt},
        {u"2025-01-05T09:03:07", 0, COleDateTime(2025, 1, 5, 9, 3, 7).m_dt},
        {u" 2025-01-05 09:03 ", 0, COleDateTime(2025, 1, 5, 9, 3, 0).m_dt},
        {u"9:03:07", 0, COleDateTime(1899, 12, 30, 9, 3, 7).m_dt},
        {u"2025/01/05 9:03:07", VAR_DATEVALUEONLY, COleDateTime(2025, 1, 5, 0, 0, 0).m_dt},
        {u"2025/02/30", 0, -1},
        {u"", 0, -1},
        {u"2025/01/05 junk", 0, -1},
    };
    for (const auto& r : rows) {
        COleDateTime p;
        const bool ok = p.ParseDateTime(r.text, r.flags);
        if (r.expect == -1) {
            EXPECT_FALSE(ok) << CStringW(r.text).ToUtf8();
            EXPECT_EQ(p.GetStatus(), COleDateTime::invalid);
        } else {
            EXPECT_TRUE(ok) << CStringW(r.text).ToUtf8();
            EXPECT_EQ(p.m_dt, r.expect) << CStringW(r.text).ToUtf8();
        }
    }
    // what Format writes, ParseDateTime reads back
    COleDateTime back;
    ASSERT_TRUE(back.ParseDateTime(t.Format(0, LANG_USER_DEFAULT)));
    EXPECT_EQ(back, t);
}

TEST(DateTime, ClockIsInjectable) {
    FixedClock fixed;
    fixed.SetLocal(2025, 6, 15, 8, 30, 0);  // Japan time
    ScopedClock use(fixed);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    EXPECT_EQ(now, COleDateTime(2025, 6, 15, 8, 30, 0));
    SYSTEMTIME utc, local;
    GetSystemTime(&utc);
    GetLocalTime(&local);
    EXPECT_EQ(utc.wHour, 23);
    EXPECT_EQ(utc.wDay, 14);
    EXPECT_EQ(local.wHour, 8);
    EXPECT_EQ(local.wDayOfWeek, 0);  // Sunday
    EXPECT_EQ(CTime::GetCurrentTime().GetHour(), 8);
    fixed.Advance(1500);
    EXPECT_EQ(GetTickCount64(), 1500u);
    EXPECT_EQ(COleDateTime::GetCurrentTime().GetSecond(), 1);  // whole seconds
    // time_t and FILETIME are UTC, shown in local time
    int64_t unix = 0;
    ASSERT_TRUE(now.GetAsUnixTime(unix));
    EXPECT_EQ(COleDateTime(unix), now);
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    EXPECT_EQ(COleDateTime(ft), COleDateTime(2025, 6, 15, 8, 30, 1));
}

TEST(DateTime, ConversionsToOtherForms) {
    SYSTEMTIME st{2024, 7, 0, 20, 10, 11, 12, 999};
    DATE d = 0;
    ASSERT_TRUE(SystemTimeToVariantTime(&st, &d));
    SYSTEMTIME back{};
    ASSERT_TRUE(VariantTimeToSystemTime(d, &back));
    EXPECT_EQ(back.wSecond, 12);
    EXPECT_EQ(back.wMilliseconds, 0);  // whole seconds
    EXPECT_EQ(back.wDayOfWeek, 6);     // Saturday
    TIMESTAMP_STRUCT ts{};
    ASSERT_TRUE(COleDateTime(d).GetAsTimestamp(ts));
    EXPECT_EQ(ts.year, 2024);
    EXPECT_EQ(COleDateTime(ts), COleDateTime(d));
    // DOS date/time of cabinet members
    WORD dd = 0, dt = 0;
    ASSERT_TRUE(DateTimeToDosDateTime(COleDateTime(2024, 7, 20, 10, 11, 13), dd, dt));
    EXPECT_EQ(dd, ((2024 - 1980) << 9) | (7 << 5) | 20);
    EXPECT_EQ(dt, (10 << 11) | (11 << 5) | 6);
    EXPECT_EQ(DosDateTimeToDateTime(dd, dt), COleDateTime(2024, 7, 20, 10, 11, 12));
    EXPECT_FALSE(DateTimeToDosDateTime(COleDateTime(1979, 12, 31, 0, 0, 0), dd, dt));
    // FILETIME <-> SYSTEMTIME
    SYSTEMTIME s1{1601, 1, 1, 1, 0, 0, 0, 0};
    FILETIME f{};
    ASSERT_TRUE(SystemTimeToFileTime(&s1, &f));
    EXPECT_EQ(f.dwLowDateTime, 0u);
    EXPECT_EQ(f.dwHighDateTime, 0u);
    SYSTEMTIME s2{2024, 4, 0, 31, 0, 0, 0, 0};
    EXPECT_FALSE(SystemTimeToFileTime(&s2, &f));
}
