// FormatFloatW/A, the comma-tolerant parsers, Japanese date texts and the
// date helpers. The number cases run in the C locale and under de_DE.UTF-8.
#include <gtest/gtest.h>

#include "platform/tests/locale_fixture.h"

#include <clocale>
#include <cstdlib>
#include <string>

#include "morv/numbers.h"
#include "platform/core/clock.h"

using MorvNumbers = ProcessLocaleTest;

TEST_P(MorvNumbers, FormatFloat) {
    struct {
        double value;
        int digits;
        bool trim, group;
        const char16_t* text;
    } rows[] = {
        {1234567.891, 2, false, true, u"1,234,567.89"},
        {1234.5, 2, true, true, u"1,234.5"},
        {-0.004, 2, false, false, u"0.00"},
        {-0.006, 2, false, false, u"-0.01"},
        {1234, -1, false, false, u"1230"},
        {0.5, 0, true, false, u"1"},
        {-2.5, 0, false, false, u"-2"},
        {1.005, 2, false, false, u"1.01"},
        {-123.0, 0, false, true, u"-123"},
        {-123456.0, 0, false, true, u"-123,456"},
        {-123456.25, 1, false, true, u"-123,456.2"},  // half up, towards plus infinity
        {100.0, 2, true, false, u"100"},
        {2.5, 2, true, false, u"2.5"},
        {0.0, 2, true, true, u"0"},
        {999999.999, 2, false, true, u"1,000,000.00"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(FormatFloatW(r.value, r.digits, r.trim, r.group), r.text) << r.value << " " << r.digits;
        EXPECT_EQ(CStringW(FormatFloatA(r.value, r.digits, r.trim, r.group)), r.text);
    }
}

TEST_P(MorvNumbers, ParsersIgnoreCommas) {
    EXPECT_EQ(AtoI("1,234"), 1234);
    EXPECT_EQ(AtoI(u"1,234"), 1234);
    EXPECT_EQ(AtoI64("1,234"), 1234);
    EXPECT_EQ(AtoI64(u"9,000,000,000"), 9000000000LL);
    EXPECT_EQ(AtoF("1,234"), 1234.0);
    EXPECT_EQ(AtoF(u"1,234.5"), 1234.5);
    EXPECT_EQ(AtoF("  -1,5e1x"), -150.0);
    EXPECT_EQ(AtoI("abc"), 0);
    EXPECT_EQ(AtoI(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(AtoF(static_cast<const char16_t*>(nullptr)), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Locales, MorvNumbers, KIV_LOCALES);

TEST(MorvDates, JapaneseDateTexts) {
    FixedClock clock;
    clock.SetLocal(2025, 1, 20, 12, 0, 0);
    ScopedClock use(clock);
    const COleDateTime sameMonth(2025, 1, 5, 9, 5, 0), sameYear(2025, 3, 7, 23, 59, 0),
        otherYear(2024, 12, 31, 0, 0, 0);
    struct {
        COleDateTime value;
        DWORD flags;
        const char16_t* text;
    } rows[] = {
        {sameMonth, FDT_DATE, u"2025年 1月 5日"},
        {sameMonth, FDT_TIME, u" 9時05分"},
        {sameMonth, FDT_DATE | FDT_TIME, u"2025年 1月 5日  9時05分"},
        {sameMonth, FDT_DATE | FDT_SHORT, u" 5日(日)"},
        {sameYear, FDT_DATE | FDT_SHORT | FDT_TIME, u" 3月 7日 23時59分"},
        {otherYear, FDT_DATE | FDT_SHORT, u"2024年12月31日"},
        {sameMonth, 0, u""},
    };
    for (const auto& r : rows) EXPECT_EQ(FormatDateTimeW(r.value, r.flags), r.text);
    EXPECT_STREQ(FormatDateTimeA(sameMonth, FDT_DATE), "2025\x94\x4E 1\x8C\x8E 5\x93\xFA");
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    EXPECT_EQ(FormatDateTimeW(invalid, FDT_DATE | FDT_TIME), u"");
}

TEST(MorvDates, SortingAndMonths) {
    COleDateTime dates[3] = {COleDateTime(2024, 1, 2, 0, 0, 0), COleDateTime(), COleDateTime(2024, 1, 1, 0, 0, 0)};
    dates[1].SetStatus(COleDateTime::invalid);
    std::qsort(dates, 3, sizeof(COleDateTime), CompareDateTime);
    EXPECT_EQ(dates[0], COleDateTime(2024, 1, 1, 0, 0, 0));
    EXPECT_EQ(dates[1], COleDateTime(2024, 1, 2, 0, 0, 0));
    EXPECT_EQ(dates[2].GetStatus(), COleDateTime::invalid);
    const COleDateTime a(2024, 1, 1, 0, 0, 0);
    const COleDateTime b(a.m_dt + 1e-9);
    EXPECT_EQ(CompareDateTime(&a, &b), 0);

    EXPECT_EQ(GetDaysInMonth(1900, 2), 28);
    EXPECT_EQ(GetDaysInMonth(2000, 2), 29);
    EXPECT_EQ(GetDaysInMonth(2024, 2), 29);
    EXPECT_EQ(GetDaysInMonth(2023, 13), 0);
    EXPECT_EQ(GetDaysInMonth(2023, 11), 30);
    EXPECT_EQ(GetLastDateInMonth(2024, 2), COleDateTime(2024, 2, 29, 0, 0, 0));
    EXPECT_EQ(GetLastDateInMonth(2024, 0).GetStatus(), COleDateTime::invalid);
}

TEST(MorvUrl, EncodeEveryByte) {
    CStringA out("old");
    EXPECT_EQ(EncodeURL(out, "\x0A"), 3);
    EXPECT_STREQ(out, "%0A");
    EXPECT_EQ(EncodeURL(out, "A b"), 9);
    EXPECT_STREQ(out, "%41%20%62");
    EXPECT_EQ(EncodeURL(out, ""), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(EncodeURL(out, u"東京"), 12);  // Shift-JIS bytes, not UTF-8
    EXPECT_STREQ(out, "%93%8C%8B%9E");
}
