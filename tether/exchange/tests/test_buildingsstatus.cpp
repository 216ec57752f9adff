// Reading the server's building status text into rows.
#include <gtest/gtest.h>

#include "tether/exchange/tether.h"

namespace {

CTether::BuildingArray Parse(const char16_t* text) {
    CTether::BuildingArray rows;
    CTether::ParseBuildingsStatus(CString(text), rows);
    return rows;
}

TEST(BuildingsStatus, RowCounts) {
    struct Case {
        const char16_t* text;
        int rows;
    } cases[] = {
        {u"", 0},
        {u"0", 0},
        {u"0\t", 0},
        {u"-3\t1\t2\tA\tnull\tnull\tnull\tnull", 0},
        {u"abc\t1\t2\tA\tnull\tnull\tnull\tnull", 0},  // a count that is no number
        {u"1\t1\t2\tA\tnull\tnull\tnull\tnull", 1},
        {u"1\t1\t2\tA\tnull\tnull\tnull\tnull\t", 1},  // an empty field at the end is dropped
        {u"1\t1\t2\tA\tnull\tnull\tnull", 0},          // one field short
        // Count 2, one whole row and two fields of the second: one row.
        {u"2\t1\t2\tA\tnull\tnull\tnull\tnull\t3\t4", 1},
        {u"2\t1\t2\tA\tnull\tnull\tnull\tnull\t3\t4\tB\tnull\tnull\tnull\tnull", 2},
        // More fields than the count needs: the count decides.
        {u"1\t1\t2\tA\tnull\tnull\tnull\tnull\t3\t4\tB\tnull\tnull\tnull\tnull", 1},
        // A huge count over few fields stops at the first missing field.
        {u"2147483647\t1\t2\tA\tnull\tnull\tnull\tnull", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.text).GetSize(), c.rows) << CString(c.text).ToUtf8();
}

TEST(BuildingsStatus, FieldsOfARow) {
    const auto rows = Parse(u"1\t 12 \t1,234\t 本館 棟 \tnull\tnull\t45000.5\tnull");
    ASSERT_EQ(rows.GetSize(), 1);
    const SimpleBuilding& b = rows[0];
    EXPECT_EQ(b.BuildingID, 12u);
    EXPECT_EQ(b.SecondID, 1234u);
    EXPECT_EQ(b.Name, CString(u"本館 棟"));
    // "null" is no date: 0.0, valid.
    for (const COleDateTime* d : {&b.FirstDate, &b.SecondDate, &b.UploadedDate}) {
        EXPECT_EQ(static_cast<DATE>(*d), 0.0);
        EXPECT_TRUE(d->IsValid());
    }
    // 45000.5 days after 30 December 1899: 15 March 2023 at noon.
    EXPECT_TRUE(b.UpdatedDate.IsValid());
    EXPECT_EQ(b.UpdatedDate.GetYear(), 2023);
    EXPECT_EQ(b.UpdatedDate.GetMonth(), 3);
    EXPECT_EQ(b.UpdatedDate.GetDay(), 15);
    EXPECT_EQ(b.UpdatedDate.GetHour(), 12);
    EXPECT_EQ(b.UpdatedDate.GetMinute(), 0);
}

TEST(BuildingsStatus, DatesAndNumbersAsTheParsersReadThem) {
    // "NULL" is not "null": it reads as the number 0. A comma inside a date
    // number is skipped; a field that is no number reads as 0.
    const auto rows = Parse(u"1\tx\t-1\tA\tNULL\t4,5000.25\t\t1e0");
    ASSERT_EQ(rows.GetSize(), 1);
    EXPECT_EQ(rows[0].BuildingID, 0u);
    EXPECT_EQ(rows[0].SecondID, 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<DATE>(rows[0].FirstDate), 0.0);
    EXPECT_EQ(static_cast<DATE>(rows[0].SecondDate), 45000.25);
    EXPECT_EQ(static_cast<DATE>(rows[0].UpdatedDate), 0.0);
    EXPECT_EQ(static_cast<DATE>(rows[0].UploadedDate), 1.0);
}

TEST(BuildingsStatus, RowsAreAppendedAfterThoseHeld) {
    CTether::BuildingArray rows;
    SimpleBuilding first;
    first.Name = u"kept";
    rows.Add(first);
    CTether::ParseBuildingsStatus(CString(u"2\t7\t8\tB\tnull\tnull\tnull\tnull\t9\t10\tC\t1\t2\t3\t4"), rows);
    ASSERT_EQ(rows.GetSize(), 3);
    EXPECT_EQ(rows[0].Name, CString(u"kept"));
    EXPECT_EQ(rows[0].BuildingID, 0x7FFFFFFFu);
    EXPECT_EQ(rows[1].BuildingID, 7u);
    EXPECT_EQ(rows[2].BuildingID, 9u);
    EXPECT_EQ(rows[2].SecondID, 10u);
    EXPECT_EQ(static_cast<DATE>(rows[2].UploadedDate), 4.0);
}

TEST(BuildingsStatus, DefaultRow) {
    const SimpleBuilding b;
    EXPECT_EQ(b.BuildingID, 0x7FFFFFFFu);
    EXPECT_EQ(b.SecondID, 0x7FFFFFFFu);
    EXPECT_TRUE(b.Name.IsEmpty());
    EXPECT_EQ(static_cast<DATE>(b.UploadedDate), 0.0);
    EXPECT_TRUE(b.UploadedDate.IsValid());
}

}  // namespace
