// Slab, wall and staircase schedules: kind names, defaults, thickness
// refusals and their three record layouts.
#include <gtest/gtest.h>

#include "material/lists/list.h"
#include "material/lists/tests/lists_testenv.h"

namespace {

using liststest::Golden;

TEST(KindSchedules, KindNames) {
    EXPECT_EQ(kivSlabList::GetTypeName(0), CStringW(u"一  般"));
    EXPECT_EQ(kivSlabList::GetTypeName(2), CStringW(u"耐圧版"));
    EXPECT_EQ(kivWallList::GetTypeName(1), CStringW(u"耐震壁"));
    EXPECT_EQ(kivStaircaseList::GetTypeName(3), CStringW(u"後  打"));
    EXPECT_EQ(kivStaircaseList::GetTypeName(4), CStringW());
    EXPECT_FALSE(kivSlabList::IsTypeEnabled(3));
    EXPECT_FALSE(kivWallList::IsTypeEnabled(3));
    EXPECT_TRUE(kivStaircaseList::IsTypeEnabled(3));
    EXPECT_FALSE(kivStaircaseList::IsTypeEnabled(-1));
}

TEST(KindSchedules, WallDefaultsTakeFreshIDsEachTime) {
    SWallList walls;
    walls.SetDefaultSettings();
    ASSERT_EQ(walls.GetSize(), 8);
    EXPECT_EQ(walls.FindName(u"EW18"), 5u);
    EXPECT_EQ(walls.GetData(DWORD(7))->GetThickness(), 250.0);
    EXPECT_EQ(walls.GetData(DWORD(4))->GetTyep(), 1);
    walls.SetDefaultSettings();
    EXPECT_EQ(walls.GetSize(), 8);
    EXPECT_EQ(walls.GetID(0), 8u);
    EXPECT_EQ(walls.GetID(7), 15u);
    SStaircaseList stairs;
    stairs.Add(u"X", 1);
    stairs.SetDefaultSettings();
    ASSERT_EQ(stairs.GetSize(), 1);
    EXPECT_EQ(stairs.GetName(0), CStringW(u"K1"));
    EXPECT_EQ(stairs.GetID(0), 1u);
}

TEST(KindSchedules, ThicknessesMustBePositive) {
    kivSlabList slab(0, u"S", 0);
    EXPECT_FALSE(slab.SetStartThickness(0.0));
    EXPECT_FALSE(slab.IsUpdate());
    EXPECT_TRUE(slab.SetEndThickness(200));
    EXPECT_TRUE(slab.IsUpdate());
    kivWallList wall(0, u"W", 0, 120);
    EXPECT_FALSE(wall.SetThickness(-1.0));
    EXPECT_EQ(wall.GetThickness(), 120.0);
    EXPECT_FALSE(wall.IsUpdate());
    EXPECT_TRUE(wall.SetType(7));  // any code is stored
    EXPECT_EQ(wall.GetTypeName(), CStringW());
}

TEST(KindSchedules, CopyingTheDefaultWall) {
    SWallList walls;
    walls.SetDefaultSettings();
    const kivWallList w15 = *walls.GetData(1);
    ASSERT_TRUE(walls.CopyData(walls.GetSize(), w15));
    const kivWallList* copy = walls.GetData(walls.GetSize() - 1);
    EXPECT_EQ(copy->m_strName, CStringW(u"W15'"));
    EXPECT_EQ(copy->GetThickness(), 150.0);
    EXPECT_FALSE(walls.CopyData(walls.GetSize(), w15));
}

TEST(SSlabList, RecordsCarryAVersionPerRow) {
    const Golden record = Golden()
        .u32(10).u32(3).u32(2)
        .u32(10).u32(0).text("S15").i32(0).f64(150).f64(150)
        .u32(10).u32(2).text("\x91\x53\x92\x66").i32(1).f64(200).f64(120);
    SSlabList read;
    ASSERT_TRUE(liststest::Load(record, [&](CArchive& ar) { read.Serialize(ar); }));
    ASSERT_EQ(read.GetSize(), 2);
    EXPECT_EQ(read.GetName(1), CStringW(u"全断"));
    EXPECT_EQ(read.GetData(DWORD(2))->GetEndThickness(), 120.0);
    EXPECT_EQ(read.GetNextID(), 3u);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { read.Serialize(ar); }), record.get());
    // Any stored version word is skipped.
    liststest::Bytes other = record;
    other[0] = 7;
    other[12] = 9;
    SSlabList again;
    EXPECT_TRUE(liststest::Load(other, [&](CArchive& ar) { again.Serialize(ar); }));
    EXPECT_EQ(again.GetSize(), 2);
}

TEST(SWallList, RecordRoundTripsByteForByte) {
    const Golden record = Golden().u32(10).u32(1).u32(1).u32(10).u32(0).text("W12").i32(0).f64(120);
    SWallList read;
    ASSERT_TRUE(liststest::Load(record, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ(read.GetData(DWORD(0))->GetThickness(), 120.0);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { read.Serialize(ar); }), record.get());
}

TEST(SStaircaseList, CurrentAndOlderRecords) {
    const Golden record = Golden().u32(11).u32(2).count(1).u32(1).text("K1").i32(2);
    SStaircaseList read;
    ASSERT_TRUE(liststest::Load(record, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ(read.GetData(DWORD(1))->GetType(), 2);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { read.Serialize(ar); }), record.get());
    const Golden old = Golden().u32(10).u32(2).u32(2).u32(10).u32(0).text("K0").i32(0).u32(10).u32(1).text("K1").i32(3);
    SStaircaseList older;
    ASSERT_TRUE(liststest::Load(old, [&](CArchive& ar) { older.Serialize(ar); }));
    EXPECT_EQ(older.GetSize(), 2);
    EXPECT_EQ(older.GetData(DWORD(1))->GetType(), 3);
}

}  // namespace
