// The girder schedules: girder cell values and kinds, the precast section
// builder with its size adjustment, free outlines, lists that keep a column
// for every floor, and the stored records.
#include <gtest/gtest.h>

#include "material/lists/list.h"
#include "material/lists/tests/lists_testenv.h"

namespace {

using liststest::ExpectPoints;
using liststest::Golden;

TEST(kivGirderData, KindsFillNewPositionsFromThePreviousOne) {
    kivGirderData cell;
    ASSERT_TRUE(cell.SetWidth(0, 300));
    ASSERT_TRUE(cell.SetHeight(0, 600));
    cell.m_dwFlag = 0;
    ASSERT_TRUE(cell.SetType(2));
    EXPECT_TRUE(cell.IsUpdate());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cell.Width(i), 300.0);
        EXPECT_EQ(cell.Height(i), 600.0);
    }
    cell.SetType(0);
    EXPECT_EQ(cell.Width(2), 300.0);  // kept
    EXPECT_EQ(cell.GetTypeName(), CStringW(u"全断"));
    EXPECT_EQ(kivGirderData::GetTypeName(5), CStringW(u"片持小梁"));
    EXPECT_EQ(kivGirderData::GetTypeName(6), CStringW());
    EXPECT_EQ(kivGirderData::GetValueSize(2), 3);
    EXPECT_EQ(kivGirderData::GetValueSize(9), 0);
    // From a kind without positions nothing is copied from before position 0.
    kivGirderData odd;
    odd.SetType(9);
    odd.SetWidth(0, 250);
    ASSERT_TRUE(odd.SetType(1));
    EXPECT_EQ(odd.Width(0), 250.0);
    EXPECT_EQ(odd.Width(1), 250.0);
}

TEST(kivGirderData, ValueLimits) {
    kivGirderData cell;
    EXPECT_FALSE(cell.SetWidth(0, 0.0001));
    EXPECT_TRUE(cell.SetHeight(0, 0.0001));
    EXPECT_FALSE(cell.SetHeight(0, 0.00009));
    EXPECT_FALSE(cell.SetSlope(-0.001));
    EXPECT_TRUE(cell.SetSlope(0.0));
    cell.SetType(1);
    cell.SetWidth(2, 123);
    ASSERT_TRUE(cell.SetWidth(400));
    EXPECT_EQ(cell.Width(0), 400.0);
    EXPECT_EQ(cell.Width(1), 400.0);
    EXPECT_EQ(cell.Width(2), 123.0);
    EXPECT_FALSE(cell.SetHeight(0.0001));
    cell.m_dwFlag = 0;
    EXPECT_TRUE(cell.SetWidth(0, 400));  // unchanged: no mark
    EXPECT_FALSE(cell.IsUpdate());
}

TEST(kivGirderData, ShapeLeansWithTheSlope) {
    kivGirderData cell;
    cell.SetWidth(0, 300);
    cell.SetHeight(0, 600);
    cell.SetSlope(0.1);
    const GFrame2d f = cell.GetShape(0);
    ExpectPoints(f, {{-150, 0}, {150, 0}, {90, 600}, {-210, 600}});
    EXPECT_TRUE(f.IsLoop());
    kivGirderData copy(cell);
    EXPECT_FALSE(copy.IsUpdate());
    EXPECT_TRUE(copy != cell);  // cells are equal only to themselves
    EXPECT_EQ(copy.GetSlope(), 0.1);
}

TEST(kivGirderPCData, ChangingToTheHSectionSetsItsSizesEvenWhenRefused) {
    kivGirderPCData cell;  // form 0 as stored, too shallow for flanges of 14
    cell.m_Rect = SRect2d(-300, 0, 300, 20);
    cell.m_dSize[0] = 100;
    cell.m_dSize[1] = 50;
    ASSERT_FALSE(cell.SetType(3));  // needs 2 x 14 < 20
    EXPECT_EQ(cell.GetType(), 0);
    EXPECT_EQ(cell.GetRect(), SRect2d(-300, 0, 300, 20));
    EXPECT_EQ(cell.GetSize(0), 14.0);
    EXPECT_EQ(cell.GetSize(1), 9.0);
    EXPECT_EQ(cell.GetSize(2), 0.0);

    ASSERT_TRUE(cell.SetDepth(600));
    ASSERT_TRUE(cell.SetType(3));
    ExpectPoints(cell.GetShape(), {{-300, 0}, {300, 0}, {300, 14}, {4.5, 14}, {4.5, 586}, {300, 586},
                                   {300, 600}, {-300, 600}, {-300, 586}, {-4.5, 586}, {-4.5, 14}, {-300, 14}});
    EXPECT_EQ(SGirderPCList::GetTypeName(3), CStringW(u"H鋼"));
}

TEST(kivGirderPCData, StepAndLegForms) {
    kivGirderPCData cell;
    double legs[3] = {100, 0, 200};
    ASSERT_TRUE(cell.Setup(1, SRect2d(-300, 0, 300, 800), legs));
    ExpectPoints(cell.GetShape(), {{-300, 0}, {-200, 0}, {-200, 200}, {200, 200}, {200, 0}, {300, 0},
                                   {300, 800}, {-300, 800}});
    double even[3] = {100, 150, 150};
    ASSERT_TRUE(cell.Setup(1, SRect2d(-300, 0, 300, 800), even));
    ExpectPoints(cell.GetShape(), {{-300, 0}, {-200, 0}, {-200, 150}, {300, 150}, {300, 800}, {-300, 800}});
    double flat[3] = {0, 150, 150};
    ASSERT_TRUE(cell.Setup(0, SRect2d(-300, 0, 300, 800), flat));
    EXPECT_EQ(cell.GetShape().GetSize(), 4);
    double tooWide[3] = {300, 10, 10};
    EXPECT_FALSE(cell.Setup(1, SRect2d(-300, 0, 300, 800), tooWide));
}

TEST(kivGirderPCData, HangingLegsReachNoLowerThanTheBottomLevel) {
    kivGirderPCData cell;
    double sizes[3] = {100, 50, 500};
    ASSERT_TRUE(cell.Setup(2, SRect2d(-300, 100, 300, 800), sizes));
    EXPECT_EQ(cell.GetSize(2), 100.0);  // lowered to y1 on the change of form
    EXPECT_TRUE(cell.SetSize(2, 100));
    EXPECT_FALSE(cell.SetSize(2, 101));
    EXPECT_FALSE(cell.SetSize(3, 1));
    ExpectPoints(cell.GetShape(), {{-300, 100}, {-200, 100}, {-200, 0}, {200, 0}, {200, 150}, {300, 150},
                                   {300, 800}, {-300, 800}});
}

TEST(kivGirderPCData, TheRectangleMustStraddleTheAxisAboveZero) {
    kivGirderPCData cell;
    double sizes[3] = {0, 0, 0};
    EXPECT_FALSE(cell.Setup(0, SRect2d(10, 0, 300, 800), sizes));
    EXPECT_FALSE(cell.Setup(0, SRect2d(-300, -1, 300, 800), sizes));
    EXPECT_FALSE(cell.Setup(0, SRect2d(-300, 10, 300, 5), sizes));
    EXPECT_FALSE(cell.Setup(5, SRect2d(-300, 0, 300, 800), sizes));
    EXPECT_TRUE(cell.Setup(0, SRect2d(0, 0, 0, 0), sizes));  // nothing changes: no mark
    EXPECT_FALSE(cell.IsUpdate());
    // An empty rectangle empties the outline, except for a free outline.
    ASSERT_TRUE(cell.Setup(0, SRect2d(-10, 0, 10, 10), sizes));
    ASSERT_TRUE(cell.Setup(0, SRect2d(0, 0, 0, 10), sizes));
    EXPECT_EQ(cell.GetShape().GetSize(), 0);
    EXPECT_TRUE(cell.IsUpdate());
    EXPECT_FALSE(cell.Setup(4, SRect2d(0, 0, 0, 0), sizes));
    // Width, depth and bottom keep the centre line.
    ASSERT_TRUE(cell.Setup(0, SRect2d(-100, 0, 300, 800), sizes));
    ASSERT_TRUE(cell.SetBreadth(200));
    EXPECT_EQ(cell.GetRect(), SRect2d(0, 0, 200, 800));
    ASSERT_TRUE(cell.SetHeight(50));
    EXPECT_EQ(cell.GetRect(), SRect2d(0, 50, 200, 850));
}

TEST(kivGirderPCData, FreeOutlines) {
    kivGirderPCData cell;
    GFrame2d two;
    two.Add(GPoint2d(-100, 0));
    two.Add(GPoint2d(100, 0));
    EXPECT_FALSE(cell.SetShape(two));
    GFrame2d open = two;
    open.Add(GPoint2d(0, 100));
    open.SetLoop(false);
    EXPECT_FALSE(cell.SetShape(open));
    EXPECT_FALSE(cell.SetShape(GFrame2d()));
    GFrame2d circle;
    circle.Add(GPoint2d(0, 0));
    circle.InsertCircle(0, GPoint2d(0, 200), 1.0);
    EXPECT_FALSE(circle.IsCircle(0) == false);
    ASSERT_TRUE(cell.SetShape(circle));
    EXPECT_EQ(cell.GetType(), 4);
    EXPECT_TRUE(cell.IsUpdate());
    open.SetLoop(true);
    ASSERT_TRUE(cell.SetShape(open));
    EXPECT_EQ(cell.GetRect(), SRect2d(-100, 0, 100, 100));
    ASSERT_TRUE(cell.SetRect(SRect2d(-200, 0, 200, 100)));
    ExpectPoints(cell.GetShape(), {{-200, 0}, {200, 0}, {0, 100}});
}

TEST(kivGirderPCData, OlderFormCodes) {
    EXPECT_EQ(kivGirderPCData::LoadType(7), 3);
    EXPECT_EQ(kivGirderPCData::LoadType(25), 4);
    EXPECT_EQ(kivGirderPCData::LoadType(2), 2);
    EXPECT_EQ(kivGirderPCData::SaveType(3), 3);
    EXPECT_TRUE(kivGirderPCData::IsSizeUsable(1, 2));
    EXPECT_FALSE(kivGirderPCData::IsSizeUsable(3, 2));
    EXPECT_FALSE(kivGirderPCData::IsSizeUsable(4, 0));
    EXPECT_FALSE(kivGirderPCData::IsSizeUsable(0, -1));
}

// A storey with an SL floor.
struct Girders : ::testing::Test {
    SList list;
    DWORD f1 = 0, sl = 0;
    void SetUp() override {
        f1 = list.m_Floor.Add(u"1F");
        sl = list.m_Floor.Add(u"SL", kivFloor::kSL, f1);
        list.SetDefaultSettings();
        list.ReleaseUpdate();
    }
};

TEST_F(Girders, EveryFloorHasItsOwnCells) {
    EXPECT_EQ(list.m_Girder.GetFloorSize(), 2);
    EXPECT_EQ(list.m_GirderPC.GetFloorSize(), 2);
    const DWORD g = list.m_Girder.Add(u"G1", 3);
    EXPECT_NE(list.m_Girder.GetData(sl, g), list.m_Girder.GetData(f1, g));
    EXPECT_EQ(list.m_Girder.GetData(sl, g)->GetType(), 3);
    EXPECT_EQ(list.m_Girder.GetData(sl, g)->Width(1), 0.0);
    EXPECT_EQ(list.m_Girder.Add(u" G1", 0), 1u);  // names are taken as given
    EXPECT_EQ(list.m_Girder.Add(u"", 0), kNoListID);
    const DWORD p = list.m_GirderPC.Add(u"P1");
    EXPECT_EQ(list.m_GirderPC.GetData(sl, p)->GetType(), 0);
    const DWORD fdn = list.m_Floor.Add(u"FDN", kivFloor::kFoundation, f1);
    EXPECT_NE(list.m_GirderPC.GetData(fdn, p), nullptr);
}

TEST_F(Girders, AnyRenameMarksTheList) {
    list.m_Girder.Add(u"G1", 0);
    list.ReleaseUpdate();
    EXPECT_TRUE(list.m_Girder.SetName(0, u"G1"));
    EXPECT_TRUE(list.m_Girder.IsUpdate());
}

TEST_F(Girders, CopiesBetweenFloorsCarryTheValues) {
    const DWORD g = list.m_Girder.Add(u"G1", 0);
    list.m_Girder.GetData(f1, g)->SetWidth(0, 350);
    const DWORD f2 = list.m_Floor.Add(u"2F");
    ASSERT_TRUE(list.m_Floor.CopyTo(f1, f2));
    EXPECT_EQ(list.m_Girder.GetData(f2, g)->Width(0), 350.0);
}

// One girder G1 (ID 0) on floor 7, width/height 300/600 at every position,
// kind 2, slope 0.25.
Golden GirderRecordV11() {
    return Golden()
        .u32(11).u32(1).count(1).count(1).u32(7).u32(0).text("G1")
        .f64(300).f64(600).f64(300).f64(600).f64(300).f64(600).u32(2).f64(0.25);
}

TEST(SGirderList, RecordRoundTripsByteForByte) {
    SGirderList read;
    ASSERT_TRUE(liststest::Load(GirderRecordV11(), [&](CArchive& ar) { read.Serialize(ar); }));
    const kivGirderData* cell = read.GetData(DWORD(7), DWORD(0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetType(), 2);
    EXPECT_EQ(cell->GetSlope(), 0.25);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { read.Serialize(ar); }), GirderRecordV11().get());
}

TEST(SGirderList, OlderRecordWithRecordVersions) {
    const Golden old = Golden()
        .u32(10).u32(6).u32(1).u32(1).u32(7)
        .u32(10).u32(5).text("G5")
        .u32(10).f64(300).f64(600).f64(0).f64(0).f64(0).f64(0).u32(0).f64(0);
    SGirderList read;
    ASSERT_TRUE(liststest::Load(old, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ(read.FindName(u"G5"), 5u);
    EXPECT_EQ(read.GetData(DWORD(7), DWORD(5))->Height(0), 600.0);
    EXPECT_FALSE(read.IsUpdate());
}

// One precast girder P1 (ID 2) on floor 7: form 3 over (-150, 0, 150, 500),
// sizes 14, 9, 0, with an outline of one straight vertex kept as stored.
Golden PrecastRecord(DWORD storedForm) {
    return Golden()
        .u32(10).u32(3).count(1).count(1).u32(7).u32(2).text("P1")
        .count(1).f64(1.0).f64(2.0).u8(0).f64(0.0).u8(1)
        .u32(storedForm).f64(-150).f64(0).f64(150).f64(500).f64(14).f64(9).f64(0);
}

TEST(SGirderPCList, RecordRoundTripsAndReadsOlderFormCodes) {
    SGirderPCList read;
    ASSERT_TRUE(liststest::Load(PrecastRecord(7), [&](CArchive& ar) { read.Serialize(ar); }));
    const kivGirderPCData* cell = read.GetData(DWORD(7), DWORD(2));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetType(), 3);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { read.Serialize(ar); }), PrecastRecord(3).get());
    SGirderPCList free;
    ASSERT_TRUE(liststest::Load(PrecastRecord(25), [&](CArchive& ar) { free.Serialize(ar); }));
    EXPECT_EQ(free.GetData(DWORD(7), DWORD(2))->GetType(), 4);
    // Precast records have one layout whatever their version.
    liststest::Bytes v9 = PrecastRecord(3);
    v9[0] = 9;
    SGirderPCList older;
    EXPECT_TRUE(liststest::Load(v9, [&](CArchive& ar) { older.Serialize(ar); }));
    EXPECT_EQ(older.GetSize(), 1);
}

}  // namespace
