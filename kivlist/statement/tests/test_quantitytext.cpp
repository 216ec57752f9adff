// Quantity rounding and texts, and the headings of the summary tables.
#include <gtest/gtest.h>

#include <string>

#include "kivlist/statement/quantitytext.h"

namespace {

std::u16string S(const CStringW& s) { return std::u16string(s.GetString(), s.GetLength()); }

struct DigitsGuard {
    ~DigitsGuard() { COptionSettings::SetSignificantDigits(2); }
};

TEST(QuantityText, RoundingTable)
{
    struct Case {
        double value;
        int digits;
        double expected;
    } cases[] = {
        {1.005, 2, 1.01},  // 100.49999... lifted by the bias
        {2.345, 2, 2.35},  {2.344, 2, 2.34}, {0.004999, 2, 0.0}, {12.5, 0, 13.0},
        {-1.5, 0, -1.0},   {-1.51, 0, -2.0}, {0.12345, 4, 0.1235}, {7.0, 3, 7.0},
    };
    for (const Case& k : cases)
        EXPECT_DOUBLE_EQ(RoundQuantity(k.value, k.digits), k.expected) << k.value << " " << k.digits;
}

TEST(QuantityText, FollowsTheDigitsOption)
{
    DigitsGuard guard;
    EXPECT_EQ(COptionSettings::GetSignificantDigits(), 2);
    EXPECT_EQ(S(FormatQuantityText(1234.5)), u"1,234.50");
    EXPECT_EQ(S(FormatQuantityText(1234.5, true)), u"(1,234.50)");
    EXPECT_EQ(S(FormatQuantityText(0.0)), u"0.00");
    EXPECT_DOUBLE_EQ(RoundQuantity(3.14159), 3.14);
    COptionSettings::SetSignificantDigits(0);
    EXPECT_EQ(S(FormatQuantityText(1234.5)), u"1,235");
    EXPECT_DOUBLE_EQ(RoundQuantity(3.5), 4.0);
    COptionSettings::SetSignificantDigits(3);
    EXPECT_EQ(S(FormatQuantityText(12.0, true)), u"(12.000)");
    COptionSettings::SetSignificantDigits(-4);
    EXPECT_EQ(COptionSettings::GetSignificantDigits(), 0);
    COptionSettings::SetSignificantDigits(40);
    EXPECT_EQ(COptionSettings::GetSignificantDigits(), 6);
}

TEST(QuantityText, SummaryHeadings)
{
    const char16_t* expected[] = {u"フロア名", u"フロア名/スパン名", u"スパン名/フロア名",
                                  u"フロア名", u"フロア名/スパン名", u"スパン名/フロア名"};
    for (int type = 0; type < 6; ++type)
        EXPECT_EQ(S(GetSummaryHeading(type)), expected[type]) << type;
    EXPECT_TRUE(GetSummaryHeading(6).IsEmpty());
    EXPECT_TRUE(GetSummaryHeading(-1).IsEmpty());
}

}  // namespace
