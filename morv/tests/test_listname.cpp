#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "morv/listname.h"

namespace {

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

struct OrderCase {
    const char16_t* a;
    const char16_t* b;
    int expected;  // sign of CompareListName(a, b)
};

// Every case is checked in both argument orders and in both widths.
const OrderCase kOrder[] = {
    {u"C2", u"C10", -1},
    {u"C10", u"C10", 0},
    {u"B1", u"B1a", -1},
    {u"Y", u"Z", -1},
    {u"A", u"A1", -1},
    {u"1,000", u"999", 1},
    {u"2F", u"10F", -1},
    {u"柱2", u"柱10", -1},
    {u"C2-3", u"C2-10", -1},
    {u"", u"", 0},
    // Prefixes and equal values of different lengths: the shorter first.
    {u"A", u"AB", -1},
    {u"A1", u"AB1", -1},
    {u"1", u"A", -1},
    {u"", u"A", -1},
    {u"1", u"01", -1},
    {u"1,000", u"1000", -1},
    {u"A", u"A0", -1},
    // Values beyond the integer range saturate; the names still order.
    {u"99999999999", u"99999999998", 1},
    {u"2147483648", u"99999999999", -1},
    // Full-width digits are text, not numbers.
    {u"１0", u"１9", -1},
};

TEST(CompareListName, OrdersNamesAntisymmetricallyInBothWidths) {
    for (const OrderCase& c : kOrder) {
        SCOPED_TRACE(CStringW(c.a).ToUtf8() + " / " + CStringW(c.b).ToUtf8());
        CStringW a(c.a), b(c.b);
        EXPECT_EQ(Sign(CompareListName(a, b)), c.expected);
        EXPECT_EQ(Sign(CompareListName(b, a)), -c.expected);
        EXPECT_EQ(Sign(CompareListName(CStringA(a), CStringA(b))), c.expected);
        EXPECT_EQ(Sign(CompareListName(CStringA(b), CStringA(a))), -c.expected);
    }
}

TEST(CompareListName, SortsAScheduleList) {
    const std::vector<CStringW> sorted = {u"",   u"1",   u"2",    u"10",  u"A",  u"A1",
                                          u"A2", u"A10", u"AB",   u"B1",  u"B1a", u"C2",
                                          u"C10", u"C10a", u"G1a", u"柱1", u"柱12"};
    std::vector<CStringW> names(sorted.rbegin(), sorted.rend());
    std::rotate(names.begin(), names.begin() + 5, names.end());
    std::stable_sort(names.begin(), names.end(),
                     [](const CStringW& x, const CStringW& y) { return CompareListName(x, y) < 0; });
    EXPECT_EQ(names, sorted);
}

TEST(CompareListName, NarrowFormReadsDoubleByteCharactersWhole) {
    // "ア" is 83 41 and "イ" 83 43: their trail bytes are letters, never digits.
    EXPECT_LT(CompareListName(CStringA("\x83\x41" "2"), CStringA("\x83\x41" "10")), 0);
    EXPECT_LT(CompareListName(CStringA("\x83\x41" "9"), CStringA("\x83\x43" "1")), 0);
}

struct NextCase {
    const char16_t* name;
    const char16_t* next;
};

const NextCase kNext[] = {
    {u"C1", u"C2"},     {u"2F", u"2G"},     {u"A-9", u"A-10"},   {u"柱12", u"柱13"},
    {u"G1a", u"G1b"},   {u"(3)", u"(4)"},   {u"007", u"008"},    {u"09", u"10"},
    {u"99", u"100"},    {u"AZ", u"BA"},     {u"ZZ", u"AAA"},     {u"b", u"c"},
    {u"Z", u"AA"},      {u"zz", u"aaa"},    {u"z9", u"z10"},     {u"X99Y", u"X99Z"},
    {u"aZ", u"aAA"},    {u"B1-", u"B2-"},   {u"", u""},          {u"---", u"---"},
    {u"柱", u"柱"},
    // Digit runs count as text, so they never overflow.
    {u"9223372036854775807", u"9223372036854775808"},
    {u"F99999999999999999999", u"F100000000000000000000"},
};

TEST(GetNextName, CountsTheLastRunUpInBothWidths) {
    for (const NextCase& c : kNext) {
        SCOPED_TRACE(CStringW(c.name).ToUtf8());
        EXPECT_EQ(GetNextNameW(c.name), CStringW(c.next));
        EXPECT_EQ(GetNextNameA(CStringA(c.name)), CStringA(c.next));
    }
}

TEST(GetNextName, NarrowFormNeverCountsTrailBytes) {
    // 83 41 "ア" and 83 5A "Z"-trail "セ" stay as they are.
    EXPECT_EQ(GetNextNameA("\x83\x41"), CStringA("\x83\x41"));
    EXPECT_EQ(GetNextNameA("\x83\x5A"), CStringA("\x83\x5A"));
    EXPECT_EQ(GetNextNameA("\x83\x41" "1"), CStringA("\x83\x41" "2"));
    EXPECT_EQ(GetNextNameA("B\x83\x41"), CStringA("C\x83\x41"));
    // A lead byte at the end is a character of its own.
    EXPECT_EQ(GetNextNameA("A\x83"), CStringA("B\x83"));
}

TEST(GetNextName, NullNameGivesTheEmptyText) {
    EXPECT_TRUE(GetNextNameW(nullptr).IsEmpty());
    EXPECT_TRUE(GetNextNameA(nullptr).IsEmpty());
}

}  // namespace
