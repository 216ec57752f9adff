// Locale-free parsing and the rounding helpers. Every case runs twice: in the
// C locale and under de_DE.UTF-8, whose decimal separator is ','.
#include <gtest/gtest.h>

#include "platform/tests/locale_fixture.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/numbers.h"
#include "platform/core/types.h"

using Numbers = ProcessLocaleTest;

TEST_P(Numbers, IntegersParseAsTheOriginalRuntime) {
    struct {
        const char* text;
        int32_t i32;
        int64_t i64;
    } rows[] = {
        {"  \t\n\v\f\r-12abc", -12, -12},
        {"+7", 7, 7},
        {"abc", 0, 0},
        {"", 0, 0},
        {"- 5", 0, 0},
        {"2147483648", INT32_MAX, 2147483648LL},
        {"-2147483649", INT32_MIN, -2147483649LL},
        {"99999999999999999999", INT32_MAX, INT64_MAX},
        {"-99999999999999999999", INT32_MIN, INT64_MIN},
        {"1,234", 1, 1},
        {"0x1A", 0, 0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ParseInt32(r.text), r.i32) << r.text;
        EXPECT_EQ(ParseInt64(r.text), r.i64) << r.text;
        const std::u16string w(r.text, r.text + std::char_traits<char>::length(r.text));
        EXPECT_EQ(ParseInt32(w.c_str()), r.i32) << r.text;
        EXPECT_EQ(ParseInt64(w.c_str()), r.i64) << r.text;
    }
    // the wide forms also read full-width digits
    EXPECT_EQ(_wtoi(u"－１２"), 0);  // a full-width minus is not a sign
    EXPECT_EQ(_wtoi(u"１２3"), 123);
    EXPECT_EQ(ParseInt32(static_cast<const char*>(nullptr)), 0);
    const char16_t* end = nullptr;
    EXPECT_EQ(ParseLong(u"0x1fz", &end, 16), 31);
    EXPECT_EQ(*end, u'z');
    EXPECT_EQ(ParseLong(u"017", nullptr, 0), 15);
    EXPECT_EQ(ParseULong("xyz", nullptr, 10), 0u);
}

TEST_P(Numbers, FloatingPointParsesWithADot) {
    struct {
        const char* text;
        double value;
        int consumed;
    } rows[] = {
        {"1.5", 1.5, 3},       {"  -2.25e2x", -225.0, 9}, {"1.2.3", 1.2, 3}, {"1,5", 1.0, 1},
        {".5", 0.5, 2},        {"5.", 5.0, 2},            {"1e", 1.0, 1},    {"abc", 0.0, 0},
        {"0x1p4", 16.0, 5},    {"1e400", HUGE_VAL, 5},    {"", 0.0, 0},      {"+.e1", 0.0, 0},
    };
    for (const auto& r : rows) {
        const char* end = nullptr;
        EXPECT_EQ(ParseDouble(r.text, &end), r.value) << r.text;
        EXPECT_EQ(end - r.text, r.consumed) << r.text;
        const std::u16string w(r.text, r.text + std::char_traits<char>::length(r.text));
        EXPECT_EQ(ParseDouble(w.c_str()), r.value) << r.text;
    }
    EXPECT_TRUE(std::isinf(ParseDouble("-Infinity")));
    EXPECT_TRUE(std::isnan(ParseDouble("nan")));
    EXPECT_EQ(ParseDouble(u"３.５"), 0.0);  // floating parsers take ASCII only
    EXPECT_EQ(ParseDouble(u"2.5日"), 2.5);
}

TEST_P(Numbers, RoundingHelpers) {
    struct {
        double x, r;
    } rows[] = {{2.5, 3}, {-2.5, -2}, {-2.6, -3}, {2.49999999, 3}, {2.4999999, 2}, {-0.000000001, 0}, {-1e-7, 0}};
    for (const auto& r : rows) EXPECT_EQ(RoundHalfUp(r.x), r.r) << r.x;
    EXPECT_EQ(RoundHalfUpToLong(1e12), INT32_MAX);
    EXPECT_EQ(RoundHalfUpToLong(std::nan("")), 0);
    EXPECT_EQ(RoundHalfUpDigits(1.005, 2), 1.01);
    EXPECT_EQ(RoundHalfUpDigits(-2.5, 0), -2.0);
    EXPECT_EQ(RoundHalfUpDigits(1234.0, -1), 1230.0);
}

TEST_P(Numbers, MulDivRoundsHalfAwayFromZero) {
    EXPECT_EQ(MulDiv(5, 1, 2), 3);
    EXPECT_EQ(MulDiv(-5, 1, 2), -3);
    EXPECT_EQ(MulDiv(1 << 30, 8, 4), -1);  // does not fit in 32 bits
    EXPECT_EQ(MulDiv(1 << 30, 4, 8), 1 << 29);
    EXPECT_EQ(MulDiv(1, 2, 0), -1);
}

INSTANTIATE_TEST_SUITE_P(Locales, Numbers, KIV_LOCALES);
