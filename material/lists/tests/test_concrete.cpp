// Concrete kinds, the kind per floor and part, and the construction-work
// names: editing rules, use checks, floors kept in step and the records.
#include <gtest/gtest.h>

#include "material/lists/list.h"
#include "material/lists/tests/lists_testenv.h"

namespace {

using liststest::Golden;

// A registry with two storeys and the default kinds and table.
struct Concrete : ::testing::Test {
    SList list;
    DWORD f1 = 0, f2 = 0;
    void SetUp() override {
        f1 = list.m_Floor.Add(u"1F");
        f2 = list.m_Floor.Add(u"2F");
        list.SetDefaultSettings();
    }
};

TEST_F(Concrete, DefaultsFillEveryCellWithTheFirstKind) {
    ASSERT_EQ(list.m_Concrete.GetSize(), 1);
    EXPECT_EQ(list.m_Concrete.GetName(0), CStringW(u"FC21N 15cm"));
    const SArray<DWORD>& floors = list.m_ConcreteShared.GetFloorIDs();
    ASSERT_EQ(floors.GetSize(), 2);
    EXPECT_EQ(floors[0], f2);  // floor-list order: the top storey first
    for (int code : {0, 22, 127}) EXPECT_EQ(list.m_ConcreteShared.GetConcreteID(f1, code), 0u);
    EXPECT_EQ(list.m_ConcreteShared.GetConcreteID(f1, 128), kNoListID);
    EXPECT_EQ(list.m_ConcreteShared.GetConcreteID(f1, -1), kNoListID);
    EXPECT_EQ(list.m_ConcreteShared.GetConcreteID(99, 0), kNoListID);

    SList bare;
    bare.m_Floor.Add(u"1F");
    bare.m_ConcreteShared.SetDefaultSettings();  // no kinds yet
    EXPECT_EQ(bare.m_ConcreteShared.GetConcreteID(0, 3), kNoListID);
}

TEST_F(Concrete, KindNamesAreTrimmedAndUnique) {
    SConcreteList& kinds = list.m_Concrete;
    EXPECT_EQ(kinds.AddList(u"  ", false, false), kNoListID);
    const DWORD fc24 = kinds.AddList(u" FC24 ", true, false);
    EXPECT_EQ(kinds.GetName(fc24), CStringW(u"FC24"));
    EXPECT_TRUE(kinds.IsBracket(fc24));
    EXPECT_FALSE(kinds.IsExclude(fc24));
    EXPECT_EQ(kinds.AddList(u"FC24", false, false), kNoListID);
    EXPECT_TRUE(kinds.SetName(fc24, u"FC24 "));
    EXPECT_FALSE(kinds.SetName(fc24, u"FC21N 15cm"));
    EXPECT_FALSE(kinds.SetName(99, u"FC30"));
    EXPECT_TRUE(kinds.ValidateExclude(fc24, true));
    EXPECT_TRUE(kinds.IsExclude(fc24));
    EXPECT_FALSE(kinds.ValidateBracket(99, true));
}

TEST_F(Concrete, KindsInUseCannotBeRemoved) {
    SConcreteList& kinds = list.m_Concrete;
    const DWORD fc24 = kinds.AddList(u"FC24", false, false);
    EXPECT_FALSE(kinds.RemoveList(0));  // every cell uses the default kind
    ASSERT_TRUE(list.m_ConcreteShared.SetConcreteID(f1, 40, fc24));
    EXPECT_TRUE(list.m_ConcreteShared.IsUpdate());
    EXPECT_FALSE(kinds.RemoveList(fc24));
    list.m_ConcreteShared.SetConcreteID(f1, 40, 0);
    EXPECT_TRUE(kinds.RemoveList(fc24));
    EXPECT_FALSE(kinds.RemoveList(fc24));
    EXPECT_FALSE(list.m_ConcreteShared.SetConcreteID(f1, 40, fc24));  // no longer a kind
    EXPECT_FALSE(list.m_ConcreteShared.SetConcreteID(f1, 128, 0));
    EXPECT_FALSE(list.m_ConcreteShared.SetConcreteID(99, 1, 0));
}

TEST_F(Concrete, FloorsKeepTheTableInStep) {
    const DWORD fc24 = list.m_Concrete.AddList(u"FC24", false, false);
    list.m_ConcreteShared.SetConcreteID(f1, 7, fc24);
    list.ReleaseUpdate();
    const DWORD f3 = list.m_Floor.Add(u"3F");
    EXPECT_EQ(list.m_ConcreteShared.GetConcreteID(f3, 7), 0u);
    // Copying settings to another floor leaves the table's update state.
    ASSERT_TRUE(list.m_Floor.CopyTo(f1, f3));
    EXPECT_EQ(list.m_ConcreteShared.GetConcreteID(f3, 7), fc24);
    EXPECT_FALSE(list.m_ConcreteShared.IsUpdate());
    list.m_Floor.Delete(f1);
    list.RemoveList();
    EXPECT_EQ(list.m_ConcreteShared.GetConcreteID(f1, 7), kNoListID);
    EXPECT_EQ(list.m_ConcreteShared.GetFloorIDs().GetSize(), 2);
}

TEST(SConcreteList, RecordRoundTripsByteForByte) {
    const Golden record = Golden()
        .u32(11).count(2)
        .u32(0).text("FC21N 15cm").u32(0)
        .u32(4).text("FC24").u32(3)
        .u32(5);
    SConcreteList read;
    ASSERT_TRUE(liststest::Load(record, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ(read.GetNextID(), 5u);
    EXPECT_TRUE(read.IsExclude(4));
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { read.Serialize(ar); }), record.get());
}

TEST(SConcreteList, OlderRecordAppendsTheThicknessAndSkipsEmptyNames) {
    const Golden old = Golden().u32(10).u32(3).text("FC21").u8(18).text("").u8(0).text("FC24").u8(0);
    SConcreteList read;
    ASSERT_TRUE(liststest::Load(old, [&](CArchive& ar) { read.Serialize(ar); }));
    ASSERT_EQ(read.GetSize(), 2);
    EXPECT_EQ(read.GetName(0), CStringW(u"FC21[18cm]"));
    EXPECT_EQ(read.GetName(2), CStringW(u"FC24"));
    EXPECT_TRUE(read.IsListEmpty(1));
    EXPECT_EQ(read.GetNextID(), 3u);
}

TEST_F(Concrete, CurrentTableRecordRoundTrips) {
    list.m_ConcreteShared.SetConcreteID(f2, 127, list.m_Concrete.AddList(u"FC30", false, false));
    Golden record;
    record.count(2).u32(f2).u32(f1);
    for (int c = 0; c < 2; ++c)
        for (int code = 0; code < 128; ++code) record.u32(c == 0 && code == 127 ? 1 : 0);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { list.m_ConcreteShared.Serialize(ar, 1); }), record.get());
    SConcreteSharedList read;
    ASSERT_TRUE(liststest::Load(record, [&](CArchive& ar) { read.Serialize(ar, 1); }));
    EXPECT_EQ(read.GetConcreteID(f2, 127), 1u);
    EXPECT_EQ(read.GetConcreteID(f1, 127), 0u);
}

TEST(SConcreteSharedList, OlderTableMovesCodesPastTheBuiltInParts) {
    // One floor (ID 9) of 100 one-byte codes: old code j holds j + 1.
    Golden old;
    old.u32(10).u32(1).u32(100).u32(9);
    for (int j = 0; j < 100; ++j) old.u8(static_cast<BYTE>(j + 1));
    SConcreteSharedList read;
    ASSERT_TRUE(liststest::Load(old, [&](CArchive& ar) { read.Serialize(ar, 0); }));
    EXPECT_EQ(read.GetConcreteID(9, 9), 10u);
    for (int code : {10, 22, 113, 127}) EXPECT_EQ(read.GetConcreteID(9, code), 0u) << code;
    EXPECT_EQ(read.GetConcreteID(9, 23), 11u);
    EXPECT_EQ(read.GetConcreteID(9, 112), 100u);
    // Written back in the older form it gives the same bytes.
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { read.Serialize(ar, 0); }), old.get());
    // Other forms do nothing.
    EXPECT_TRUE(liststest::Store([&](CArchive& ar) { read.Serialize(ar, 2); }).empty());
}

TEST(SConcreteSharedList, DamagedTablesRaiseTheArchiveError) {
    SConcreteSharedList read;
    const liststest::Bytes many = Golden().u32(10).u32(1000).u32(100).u32(9);
    EXPECT_THROW(liststest::Load(many, [&](CArchive& ar) { read.Serialize(ar, 0); }), CArchiveException);
    const liststest::Bytes wide = Golden().u32(10).u32(1).u32(0x7fffffff).u32(9);
    EXPECT_THROW(liststest::Load(wide, [&](CArchive& ar) { read.Serialize(ar, 0); }), CArchiveException);
}

TEST(SConstructionList, FixedNames) {
    SConstructionList works;
    EXPECT_EQ(works[0], CStringW(u"既製コンクリート工事"));
    EXPECT_EQ(works[12], CStringW(u"内･外装工事"));
    EXPECT_EQ(works[17], CStringW(u"雑工事"));
}

}  // namespace
