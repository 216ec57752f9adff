// Level texts: sign, rounding, grouping and ranges.
#include <gtest/gtest.h>

#include "material/view/heighttext.h"

TEST(HeightText, OneValue) {
    struct Case {
        double value;
        const char16_t* text;
    } cases[] = {
        {1234.5, u"+1,234.5"}, {-50, u"-50"},   {100, u"+100"},  {0, u"±0"},       {5e-9, u"±0"},
        {-1e-8, u"±0"},        {2e-8, u"+0"},   {-0.004, u"0"},  {-0.006, u"-0.01"}, {0.125, u"+0.13"},
        {0.1, u"+0.1"},        {-1234567.891, u"-1,234,567.89"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatHeight(c.value), CString(c.text)) << c.value;
}

TEST(HeightText, Ranges) {
    EXPECT_EQ(FormatHeight(300, 300.000000005), CString(u"+300"));
    EXPECT_EQ(FormatHeight(-100, 250), CString(u"-100～+250"));
    EXPECT_EQ(FormatHeight(250, -100), CString(u"+250～-100"));
    EXPECT_EQ(FormatHeight(0, 1e-9), CString(u"±0"));
    EXPECT_EQ(FormatHeight(0, 0.5), CString(u"±0～+0.5"));
}
