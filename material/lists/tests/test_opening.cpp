// The opening schedule: where an opening's rectangle may lie, its forms,
// moving its bottom and the records.
#include <gtest/gtest.h>

#include "material/lists/opening.h"
#include "material/lists/tests/lists_testenv.h"

namespace {

using liststest::Golden;

TEST(kivOpeningList, RectangleMustStraddleTheOrigin) {
    kivOpeningList o(0, u"O1", 0);
    EXPECT_FALSE(o.SetRect(SRect2d(0, -2000, 800, 0)));
    EXPECT_FALSE(o.SetRect(SRect2d(-400, 0, 400, 0)));
    ASSERT_TRUE(o.SetRect(SRect2d(-400, -2000, 400, 0)));
    EXPECT_EQ(o.GetBottom(), 0.0);
    EXPECT_EQ(o.Height(), 2000.0);
    EXPECT_EQ(o.GetShape().GetSize(), 4);
    ASSERT_TRUE(o.SetHeight(500));
    EXPECT_EQ(o.GetRect(), SRect2d(-400, -500, 400, 0));
    ASSERT_TRUE(o.SetWidth(1000));
    EXPECT_EQ(o.GetRect(), SRect2d(-500, -500, 500, 0));
    EXPECT_FALSE(o.SetWidth(0));
}

TEST(kivOpeningList, BottomMovesWithoutMarking) {
    kivOpeningList o(0, u"O1", 0);
    o.SetRect(SRect2d(-400, -2000, 400, 0));
    o.m_dwFlag = 0;
    ASSERT_TRUE(o.SetBottom(900));
    EXPECT_EQ(o.GetRect(), SRect2d(-400, -2900, 400, -900));
    EXPECT_EQ(o.GetShape().GetPoint(0), GPoint2d(-400, -2900));
    EXPECT_FALSE(o.IsUpdate());
}

TEST(kivOpeningList, EllipseAndFreeForms) {
    kivOpeningList o(0, u"O1", 0);
    o.SetRect(SRect2d(-400, -2000, 400, 0));
    ASSERT_TRUE(o.SetType(1));
    const GFrame2d& f = o.GetShape();
    ASSERT_EQ(f.GetSize(), 2);
    EXPECT_EQ(f.GetPoint(0), GPoint2d(-400, -1000));
    EXPECT_EQ(f.GetPoint(1), GPoint2d(400, -1000));
    EXPECT_TRUE(f.IsCircle(0) && f.IsCircle(1));
    EXPECT_NEAR(f.GetRatio(0), 0.4, 1e-12);
    EXPECT_NEAR(f.GetRatio(1), 0.4, 1e-12);

    kivOpeningList empty(1, u"O2", 1);  // an ellipse without a size has no outline yet
    EXPECT_EQ(empty.GetShape().GetSize(), 0);
    EXPECT_FALSE(empty.SetType(2));
    GFrame2d tri;
    tri.Add(GPoint2d(-10, -10));
    tri.Add(GPoint2d(10, -10));
    tri.Add(GPoint2d(0, 0));
    ASSERT_TRUE(empty.SetShape(tri));
    EXPECT_EQ(empty.TypeCode(), 27);
    EXPECT_EQ(empty.GetType(), 2);
    EXPECT_EQ(empty.GetTypeName(), CStringW(u"Z"));
}

// O1 (ID 0), a rectangle over (-400, -2000, 400, 0) without outline vertices.
Golden OpeningRecordV11() {
    return Golden()
        .u32(11).u32(1).count(1)
        .u32(0).text("O1").i32(0).count(0).f64(0.0).u8(1)
        .f64(-400).f64(-2000).f64(400).f64(0);
}

TEST(SOpeningList, RecordRoundTripsByteForByte) {
    SOpeningList read;
    ASSERT_TRUE(liststest::Load(OpeningRecordV11(), [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ(read.GetData(DWORD(0))->Width(), 800.0);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { read.Serialize(ar); }), OpeningRecordV11().get());
}

TEST(SOpeningList, OlderRecordsWithPlainCounts) {
    const Golden old = Golden()
        .u32(10).u32(5).u32(1)
        .u32(11).u32(4).text("O4").i32(27)
        .i32(1).i32(1).i32(0).f64(-5).f64(-5).f64(0.0).i32(1)
        .f64(-5).f64(-10).f64(5).f64(0);
    SOpeningList read;
    ASSERT_TRUE(liststest::Load(old, [&](CArchive& ar) { read.Serialize(ar); }));
    const kivOpeningList* o = read.GetData(DWORD(4));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetType(), 2);
    EXPECT_EQ(o->GetShape().GetPoint(0), GPoint2d(-5, -5));
    EXPECT_EQ(read.GetNextID(), 5u);
}

}  // namespace
