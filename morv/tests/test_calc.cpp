#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "morv/calc.h"

namespace {

struct ValueCase {
    const char16_t* text;
    double expected;
};

// Results compared within a few units in the last place.
const ValueCase kValues[] = {
    {u"1+2*3", 7},
    {u"(1+2)*3", 9},
    {u"2^3^2", 64},
    {u"-2^2", -4},
    {u"atan(1)", 45},
    {u"sqrt(1+3)*2", 4},
    {u"１，２００＋３００", 1500},
    {u"1-2-3", -4},
    {u"8/2/2", 2},
    {u"10/4", 2.5},
    {u"+5", 5},
    {u"-(2+3)*2", -10},
    {u"2*(3+4)-(1+1)", 12},
    {u"1+(-2)", -1},
    {u"((2))", 2},
    {u"sqrt(sqrt(16))", 2},
    {u"sqrt(16)^2", 16},
    {u"asin(1)", 90},
    {u"acos(-1)", 180},
    {u"SQRT(9)+Sqrt(16)", 7},
    {u" 1 + 2 ", 3},
    {u"1.2.3", 1.2},
    {u".5*4", 2},
    {u"１２３．５", 123.5},
    // A function after '^' takes its whole parenthesis.
    {u"2^sqrt(4)", 4},
    {u"2^sqrt(4)^2", 16},
};

TEST(SCalculater, EvaluatesWithPrecedence) {
    for (const ValueCase& c : kValues) {
        SCOPED_TRACE(CStringW(c.text).ToUtf8());
        double r = -999;
        ASSERT_TRUE(SCalculater(c.text).Answer(r));
        EXPECT_DOUBLE_EQ(r, c.expected);
    }
}

TEST(SCalculater, TrigonometryInDegrees) {
    const ValueCase cases[] = {
        {u"sin(30)", 0.5}, {u"sin(-30)", -0.5}, {u"cos(60)", 0.5}, {u"tan(45)", 1}, {u"acos(0.5)", 60},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(CStringW(c.text).ToUtf8());
        double r = -999;
        ASSERT_TRUE(SCalculater(c.text).Answer(r));
        EXPECT_NEAR(r, c.expected, 1e-12);
    }
    double r = 0;
    ASSERT_TRUE(SCalculater(u"2*pi").Answer(r));
    EXPECT_EQ(r, 6.283185307179586);
    ASSERT_TRUE(SCalculater(u"PI").Answer(r));
    EXPECT_EQ(r, 3.141592653589793);
}

TEST(SCalculater, RefusesMalformedAndUndefinedExpressions) {
    const char16_t* refused[] = {
        u"", u"  ", u",", u"3*-2", u"1+", u"*2", u"1++2", u"(1+2", u"((1)", u"1/0", u"1/(1-1)", u"0/0",
        u"2(3)", u"(1)(2)", u"(1)2", u"2pi", u"pi2", u"pipi", u"pi(1)", u"2sqrt(4)", u"()", u"(+)",
        u"sqrt(-4)", u"asin(2)", u"acos(-1.5)", u"abc", u"sin30", u"sin", u"1e5", u"1;2", u"x",
        // A closing parenthesis without its opening one, and a number glued
        // to a closing parenthesis by its decimal point.
        u"1)+(2", u"(2+1).5",
        // Results that are not finite numbers.
        u"10^400", u"(0-8)^(1/3)",
    };
    for (const char16_t* text : refused) {
        SCOPED_TRACE(CStringW(text).ToUtf8());
        double r = 42;
        EXPECT_FALSE(SCalculater(text).Answer(r));
        EXPECT_EQ(r, 42);
    }
    std::u16string huge(400, u'9');
    double r = 42;
    EXPECT_FALSE(SCalculater(CString(std::u16string_view(huge))).Answer(r));
    EXPECT_EQ(r, 42);
}

TEST(SCalculater, DeepNestingNeedsNoRecursion) {
    // 1+(1+(1+ ... (1) ... )): every operator binds tighter than the one before.
    const int depth = 100000;
    std::u16string text;
    for (int i = 0; i < depth; ++i) text += u"1+(";
    text += u"1";
    text += std::u16string(depth, u')');
    double r = 0;
    EXPECT_TRUE(SCalculater(CString(std::u16string_view(text))).Answer(r));
    EXPECT_EQ(r, depth + 1);
    text.pop_back();
    EXPECT_FALSE(SCalculater(CString(std::u16string_view(text))).Answer(r));
}

TEST(SCalculater, AnswersAgainAndCopiesIndependently) {
    SCalculater a(u"（１＋２）＊３");
    EXPECT_EQ(a.GetExpression(), CString(u"(1+2)*3"));
    double r = 0;
    ASSERT_TRUE(a.Answer(r));
    ASSERT_TRUE(a.Answer(r));
    EXPECT_EQ(r, 9);
    SCalculater b(a);
    SCalculater c(u"1/0");
    c = a;
    double rb = 0, rc = 0;
    EXPECT_TRUE(b.Answer(rb));
    EXPECT_TRUE(c.Answer(rc));
    EXPECT_EQ(rb, 9);
    EXPECT_EQ(rc, 9);
}

TEST(SCalculater, IgnoresTheProcessLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    double r = 0, s = 0;
    bool ok = SCalculater(u"1.5*2+0.25").Answer(r);
    bool ok2 = SCalculater(u"1,500/2").Answer(s);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_TRUE(ok);
    EXPECT_EQ(r, 3.25);
    EXPECT_TRUE(ok2);
    EXPECT_EQ(s, 750);
}

}  // namespace
