// The column schedule: the section forms and their refusals, names and
// cells by storey, deferred deletion, sorting and the stored records.
#include <gtest/gtest.h>

#include <cmath>

#include "material/lists/list.h"
#include "material/lists/tests/lists_testenv.h"

namespace {

using liststest::ExpectPoints;
using liststest::Golden;

std::vector<int> Arcs(const GFrame2d& f) {
    std::vector<int> v;
    for (int i = 0; i < f.GetSize(); ++i)
        if (f.IsCircle(i)) v.push_back(i);
    return v;
}

TEST(SColumnShape, NewCellIsAnEmptyRectangleMarkedUpdated) {
    kivColumnData cell;
    EXPECT_EQ(cell.GetType(), 0);
    EXPECT_TRUE(cell.IsEmpty());
    EXPECT_EQ(cell.GetShape().GetSize(), 0);
    EXPECT_TRUE(cell.IsUpdate());
    kivColumnData copy(cell);
    EXPECT_FALSE(copy.IsUpdate());
    copy = cell;  // assignment marks the target
    EXPECT_TRUE(copy.IsUpdate());
}

TEST(SColumnShape, EllipseIsTwoHalfArcsAboutTheCentre) {
    kivColumnData cell;
    ASSERT_TRUE(cell.SetType(1));
    ASSERT_TRUE(cell.SetRect(SRect2d(0, 0, 600, 600)));
    const GFrame2d& f = cell.GetShape();
    ExpectPoints(f, {{300, 0}, {300, 600}});
    EXPECT_EQ(Arcs(f), (std::vector<int>{0, 1}));
    EXPECT_NEAR(f.GetRadius(0), 300.0, 1e-6);
    EXPECT_NEAR(f.GetCenter(0).x, 300.0, 1e-6);
    EXPECT_NEAR(f.GetCenter(1).y, 300.0, 1e-6);
    EXPECT_NEAR(std::fabs(f.GetSpace()), M_PI * 300 * 300, M_PI * 300 * 300 * 0.02);

    ASSERT_TRUE(cell.SetSize(800, 600));
    EXPECT_EQ(cell.GetRect(), SRect2d(-100, 0, 700, 600));
    ExpectPoints(cell.GetShape(), {{300, 0}, {300, 600}});
    EXPECT_NEAR(cell.GetShape().GetRatio(0), 800.0 / 600.0, 1e-9);
    SRect2d box;
    cell.GetShape().GetRect(box);
    EXPECT_NEAR(box.left, -100.0, 5.0);
    EXPECT_NEAR(box.right, 700.0, 5.0);
    EXPECT_NEAR(std::fabs(cell.GetShape().GetSpace()), M_PI * 400 * 300, M_PI * 400 * 300 * 0.02);
}

TEST(SColumnShape, OblongRoundsItsShortSides) {
    kivColumnData tall;
    tall.SetType(2);
    tall.SetRect(SRect2d(0, 0, 400, 1000));
    ExpectPoints(tall.GetShape(), {{0, 200}, {400, 200}, {400, 800}, {0, 800}});
    EXPECT_EQ(Arcs(tall.GetShape()), (std::vector<int>{0, 2}));
    EXPECT_NEAR(tall.GetShape().GetPassPoint(0).y, 0.0, 1e-9);

    kivColumnData wide;
    wide.SetType(2);
    wide.SetRect(SRect2d(0, 0, 1000, 400));
    ExpectPoints(wide.GetShape(), {{200, 0}, {800, 0}, {800, 400}, {200, 400}});
    EXPECT_EQ(Arcs(wide.GetShape()), (std::vector<int>{1, 3}));
}

TEST(SColumnShape, RoundAndPointedBottomsNeedDepth) {
    kivColumnData cell;
    cell.SetRect(SRect2d(0, 0, 1000, 400));
    EXPECT_FALSE(cell.SetType(3));  // 1000 > 2 x 400
    EXPECT_FALSE(cell.SetType(4));
    EXPECT_EQ(cell.GetType(), 0);

    cell.SetRect(SRect2d(0, 0, 600, 900));
    ASSERT_TRUE(cell.SetType(3));
    ExpectPoints(cell.GetShape(), {{0, 300}, {600, 300}, {600, 900}, {0, 900}});
    EXPECT_EQ(Arcs(cell.GetShape()), std::vector<int>{0});
    EXPECT_FALSE(cell.SetRect(SRect2d(0, 0, 1000, 400)));
    EXPECT_FALSE(cell.SetSize(1000, 400));

    ASSERT_TRUE(cell.SetType(4));
    ExpectPoints(cell.GetShape(), {{0, 300}, {300, 0}, {600, 300}, {600, 900}, {0, 900}});
    // Resizing keeps the middle of the straight part: ym = (0 + 300 + 900) / 2.
    ASSERT_TRUE(cell.SetSize(400, 800));
    EXPECT_EQ(cell.GetRect(), SRect2d(100, 100, 500, 900));
}

TEST(SColumnShape, FreeOutlinesScaleIntoTheRectangle) {
    GFrame2d tri;
    tri.Add(GPoint2d(0, 0));
    tri.Add(GPoint2d(100, 0));
    tri.Add(GPoint2d(0, 50));
    kivColumnData cell;
    EXPECT_FALSE(cell.SetType(5));  // no size yet
    ASSERT_TRUE(cell.SetShape(tri));
    EXPECT_EQ(cell.GetType(), 5);
    EXPECT_EQ(cell.GetTypeName(), CStringW(u"Z"));
    EXPECT_EQ(cell.GetRect(), SRect2d(0, 0, 100, 50));
    ASSERT_TRUE(cell.SetSize(200, 200));
    EXPECT_EQ(cell.GetRect(), SRect2d(-50, -75, 150, 125));
    ExpectPoints(cell.GetShape(), {{-50, -75}, {150, -75}, {-50, 125}});
    EXPECT_FALSE(cell.SetSize(0, 500));
    EXPECT_FALSE(cell.SetSize(500, 0));

    kivColumnData sized;
    sized.SetRect(SRect2d(0, 0, 300, 300));
    ASSERT_TRUE(sized.SetType(5));
    EXPECT_EQ(sized.GetType(), 5);
    EXPECT_EQ(SColumnShape::GetTypeName(27), CStringW(u"Z"));
    EXPECT_EQ(SColumnShape::GetTypeName(6), CStringW());
    EXPECT_FALSE(sized.SetRect(SRect2d(0, 0, -1, 10)));
}

TEST(SColumnShape, MovingShiftsRectangleAndOutline) {
    kivColumnData cell;
    cell.SetRect(SRect2d(0, 0, 100, 200));
    cell.m_dwFlag = 0;
    cell += GPoint2d(10, 20);
    EXPECT_EQ(cell.GetRect(), SRect2d(10, 20, 110, 220));
    EXPECT_EQ(cell.GetShape().GetPoint(0), GPoint2d(10, 20));
    EXPECT_TRUE(cell.IsUpdate());
}

// Two storeys and an SL floor under the lower one.
struct Columns : ::testing::Test {
    SList list;
    SColumnList& columns = list.m_Column;
    DWORD f1 = 0, f2 = 0, sl = 0;
    void SetUp() override {
        f1 = list.m_Floor.Add(u"1F");
        f2 = list.m_Floor.Add(u"2F");
        sl = list.m_Floor.Add(u"SL", kivFloor::kSL, f1);
        list.SetDefaultSettings();
        list.ReleaseUpdate();
    }
};

TEST_F(Columns, OnlyStoreysHaveCellsAndHangingFloorsUseTheirStoreys) {
    EXPECT_EQ(columns.GetFloorSize(), 2);
    const DWORD c1 = columns.Add(u" C1 ", 2);
    EXPECT_EQ(columns.GetName(c1), CStringW(u"C1"));
    kivColumnData* cell = columns.GetData(f1, c1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetType(), 2);
    EXPECT_EQ(cell->GetShape().GetSize(), 0);
    EXPECT_EQ(columns.GetData(sl, c1), cell);
    EXPECT_NE(columns.GetData(f2, c1), cell);
    EXPECT_EQ(columns.GetData(f1, DWORD(99)), nullptr);
    EXPECT_EQ(columns.GetData(DWORD(99), c1), nullptr);
    ASSERT_TRUE(cell->SetRect(SRect2d(0, 0, 400, 1000)));
    EXPECT_EQ(cell->GetShape().GetSize(), 4);
}

TEST_F(Columns, NamesAreTrimmedUniqueAndNeverReused) {
    EXPECT_EQ(columns.Add(u"C1", 0), 0u);
    EXPECT_EQ(columns.Add(u"C1", 3), kNoListID);
    EXPECT_EQ(columns.Add(u"   ", 0), kNoListID);
    EXPECT_EQ(columns.Add(u"C2", 0), 1u);
    columns.Delete(DWORD(0));
    list.RemoveList();
    EXPECT_EQ(columns.GetSize(), 1);
    EXPECT_EQ(columns.Add(u"C1", 0), 2u);
    EXPECT_TRUE(columns.SetName(DWORD(1), u"C2"));
    EXPECT_FALSE(columns.SetName(DWORD(1), u"C1"));
    EXPECT_FALSE(columns.SetName(DWORD(1), u""));
    EXPECT_FALSE(columns.SetName(DWORD(9), u"C9"));
    EXPECT_TRUE(columns.SetName(DWORD(1), u" C2"));  // not trimmed on renaming
    EXPECT_EQ(columns.FindName(u" C2"), 1u);
}

TEST_F(Columns, UnchangedRenameLeavesTheListUnmarked) {
    columns.Add(u"C1", 0);
    list.ReleaseUpdate();
    EXPECT_TRUE(columns.SetName(0, u"C1"));
    EXPECT_FALSE(columns.IsUpdate());
}

TEST_F(Columns, DeferredDeletion) {
    const DWORD c1 = columns.Add(u"C1", 0);
    list.ReleaseUpdate();
    ASSERT_TRUE(columns.Delete(c1));
    EXPECT_TRUE(columns.IsDelete(c1));
    EXPECT_TRUE(columns.GetData(f2, c1)->IsUpdate());
    ASSERT_TRUE(columns.CancelDelete(c1));
    EXPECT_FALSE(columns.IsDelete(c1));
    EXPECT_TRUE(columns.IsUpdate());
    columns.Delete(c1);
    list.ReleaseUpdate();
    list.RemoveList();
    EXPECT_EQ(columns.GetSize(), 1);  // released before the purge: kept
    EXPECT_FALSE(columns.Delete(DWORD(5)));
    EXPECT_FALSE(columns.IsDelete(5));
}

TEST_F(Columns, NewFloorsClearTheUpdateStateAndCopiesMarkTheTarget) {
    const DWORD c1 = columns.Add(u"C1", 0);
    EXPECT_TRUE(columns.IsUpdate());
    const DWORD f3 = list.m_Floor.Add(u"3F");
    EXPECT_FALSE(columns.IsUpdate());
    ASSERT_NE(columns.GetData(f3, c1), nullptr);
    // A name waiting to be purged stays marked through a new floor.
    const DWORD c2 = columns.Add(u"C2", 0);
    columns.Delete(c2);
    list.m_Floor.Add(u"4F");
    EXPECT_TRUE(columns.IsDelete(c2));
    list.RemoveList();
    EXPECT_TRUE(columns.IsListEmpty(c2));
    columns.GetData(f1, c1)->SetRect(SRect2d(0, 0, 500, 500));
    list.ReleaseUpdate();
    ASSERT_TRUE(list.m_Floor.CopyTo(f1, f3));
    EXPECT_EQ(columns.GetData(f3, c1)->GetRect(), SRect2d(0, 0, 500, 500));
    EXPECT_TRUE(columns.GetData(f3, c1)->IsUpdate());
    // An SL floor has no column, so copying from it changes nothing here.
    const DWORD sl3 = list.m_Floor.Add(u"SL3", kivFloor::kSL, f3);
    EXPECT_EQ(columns.GetFloorSize(), 4);
    EXPECT_EQ(columns.GetData(sl3, c1), columns.GetData(f3, c1));
}

TEST_F(Columns, SortTakesTheCellsAlong) {
    for (const char16_t* n : {u"B10", u"B2", u"A1"}) columns.Add(n, 0);
    columns.GetData(f1, 0)->SetRect(SRect2d(0, 0, 10, 10));   // B10
    columns.GetData(f2, 2)->SetRect(SRect2d(0, 0, 30, 30));   // A1
    list.ReleaseUpdate();
    columns.Sort();
    EXPECT_TRUE(columns.IsUpdate());
    EXPECT_EQ(columns.GetName(0), CStringW(u"A1"));
    EXPECT_EQ(columns.GetName(1), CStringW(u"B2"));
    EXPECT_EQ(columns.GetName(2), CStringW(u"B10"));
    EXPECT_EQ(columns.GetData(f1, 2)->Breadth(), 10.0);
    EXPECT_EQ(columns.GetData(f2, 0)->Breadth(), 30.0);
    EXPECT_EQ(columns.GetData(f1, DWORD(0))->Breadth(), 10.0);
    EXPECT_FALSE(columns.MoveTo(0, 1));
}

TEST_F(Columns, AssignmentAndInitialize) {
    const DWORD c1 = columns.Add(u"C1", 0);
    columns.GetData(f1, c1)->SetRect(SRect2d(0, 0, 300, 300));
    SList other;
    other = list;
    EXPECT_EQ(other.m_Column.GetData(f1, c1)->Breadth(), 300.0);
    EXPECT_FALSE(other.m_Column.GetData(f1, c1)->IsUpdate());
    EXPECT_NE(other.m_Column.GetData(f1, c1), columns.GetData(f1, c1));
    SColumnList copy(columns);
    EXPECT_EQ(copy.GetData(f1, c1)->Breadth(), 300.0);

    list.Initialize();
    EXPECT_EQ(columns.GetFloorSize(), 0);
    EXPECT_EQ(columns.GetNextID(), 0u);
    const DWORD f = list.m_Floor.Add(u"1F");
    EXPECT_EQ(columns.GetFloorIDs()[0], f);
}

// One name C1 (ID 3) on storeys 5 and 6; cell of 5 a rectangle 400 x 600,
// cell of 6 an empty free section.
Golden ColumnRecordV11() {
    Golden g;
    g.u32(11).u32(4).count(2).count(1).u32(5).u32(6).u32(3).text("C1");
    g.u32(0).f64(0).f64(0).f64(400).f64(600)
        .count(4)
        .f64(0).f64(0).u8(0).f64(400).f64(0).u8(0).f64(400).f64(600).u8(0).f64(0).f64(600).u8(0)
        .f64(0.0).u8(1);
    g.u32(27).f64(0).f64(0).f64(0).f64(0).count(0).f64(0.0).u8(1);
    return g;
}

TEST(SColumnList, RecordRoundTripsByteForByte) {
    SColumnList read;
    ASSERT_TRUE(liststest::Load(ColumnRecordV11(), [&](CArchive& ar) { read.Serialize(ar); }));
    ASSERT_EQ(read.GetSize(), 1);
    EXPECT_EQ(read.GetID(0), 3u);
    EXPECT_EQ(read.GetNextID(), 4u);
    EXPECT_EQ(read.GetData(DWORD(5), 0)->GetShape().GetSize(), 4);
    EXPECT_EQ(read.GetData(DWORD(6), 0)->GetType(), 5);
    EXPECT_FALSE(read.IsUpdate());
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { read.Serialize(ar); }), ColumnRecordV11().get());
}

TEST(SColumnList, OlderRecordHasNoIDsAndTheOlderOutline) {
    // Plain counts; names without IDs; cells with a record version and the
    // older frame layouts (0: count, vertices, angle; 1: marker, ..., loop).
    Golden old;
    old.u32(10).u32(2).u32(2).u32(1).u32(5).u32(6).text("C1");
    old.u32(10).i32(0).f64(0).f64(0).f64(100).f64(100)
        .i32(2).i32(0).f64(0).f64(0).i32(0).f64(100).f64(100).f64(0.0);
    old.u32(11).i32(0).f64(0).f64(0).f64(100).f64(100)
        .i32(1).i32(1).i32(0).f64(5).f64(5).f64(0.0).i32(1);
    SColumnList read;
    ASSERT_TRUE(liststest::Load(old, [&](CArchive& ar) { read.Serialize(ar); }));
    ASSERT_EQ(read.GetSize(), 1);
    EXPECT_EQ(read.GetID(0), kNoListID);
    EXPECT_EQ(read.GetName(0), CStringW(u"C1"));
    EXPECT_EQ(read.GetData(DWORD(5), 0)->GetShape().GetSize(), 2);
    EXPECT_EQ(read.GetData(DWORD(6), 0)->GetShape().GetPoint(0), GPoint2d(5, 5));
    EXPECT_FALSE(read.IsUpdate());
}

TEST(SColumnList, DamagedRecordsLeaveAnEmptyList) {
    const liststest::Bytes good = ColumnRecordV11();
    for (size_t cut = 1; cut < good.size(); cut += 7) {
        SColumnList read;
        read.Add(u"X", 0);
        liststest::Bytes bytes(good.begin(), good.begin() + cut);
        EXPECT_THROW(liststest::Load(bytes, [&](CArchive& ar) { read.Serialize(ar); }), CArchiveException);
        EXPECT_EQ(read.GetSize(), 0);
        EXPECT_EQ(read.GetFloorSize(), 0);
    }
}

}  // namespace
