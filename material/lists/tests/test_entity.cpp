// The estimate settings: counting schedule rows, the size ranges, following
// the schedules, and their record.
#include <gtest/gtest.h>

#include <vector>

#include "material/lists/list.h"
#include "material/lists/tests/lists_testenv.h"

namespace {

using liststest::Golden;

std::vector<DWORD> Ids(const SArray<DWORD>& a) { return std::vector<DWORD>(a.GetData(), a.GetData() + a.GetSize()); }

// A registry with one row of each kind the settings follow.
struct Settings : ::testing::Test {
    SList list;
    SEntityList& e = list.m_Entity;
    DWORD detached = 0, strip = 0, column = 0, parapet = 0, machine = 0, wall = 0;
    void SetUp() override {
        list.m_Floor.Add(u"1F");
        detached = list.m_Foundation.Add(u"F1", 0);
        strip = list.m_Foundation.Add(u"FB1", SFoundationShape::kStrip);
        column = list.m_Column.Add(u"C1", 0);
        list.m_Girder.Add(u"G1", 0);
        wall = list.m_Wall.Add(u"W1", 0, 150.0);
        parapet = list.m_Others.Add(u"PA", kivOthersList2::kParapet);
        machine = list.m_Others.Add(u"MB", kivOthersList3::kMachine);
        e.SetDefaultSettings();
    }
    // Step ranges A 100, B 200, C.
    void Steps() {
        auto& r = e.GetRangeList(SEntityList::kStep);
        r.RemoveAll();
        r.Add(SEntityList::Range(u"A", 100, true));
        r.Add(SEntityList::Range(u"B", 200, false));
        r.Add(SEntityList::Range(u"C", 0, true));
    }
};

TEST_F(Settings, DefaultsHoldOneUncountedRangePerKind) {
    SArray<DWORD> ids;
    EXPECT_EQ(e.GetStepRangeSize(), 1);
    EXPECT_EQ(e.GetStepRange(-1e9), 0);
    EXPECT_EQ(e.GetStepRange(1e9), 0);
    EXPECT_EQ(e.GetStepListIDs(ids, true), 0);
    EXPECT_EQ(e.GetStepListIDs(ids, false), 1);
    EXPECT_EQ(e.GetHandrailRangeName(0), CStringW(u"手摺"));
    EXPECT_EQ(e.GetDrainRangeName(0), CStringW(u"ミゾ"));
    EXPECT_EQ(e.GetGirderListIDs(ids, false), 0);
    SEntityList empty;
    EXPECT_EQ(empty.GetStepRange(5), -1);
}

TEST_F(Settings, SizesFallIntoTheFirstRangeThatReachesThem) {
    Steps();
    const std::pair<double, int> cases[] = {{150, 1}, {200, 1}, {250, 2}, {-5, 0}, {100, 0}, {1e9, 2}};
    for (const auto& [size, want] : cases) EXPECT_EQ(e.GetStepRange(size), want) << size;
    SArray<DWORD> ids;
    EXPECT_EQ(e.GetStepListIDs(ids, true), 2);
    EXPECT_EQ(Ids(ids), (std::vector<DWORD>{0, 2}));
}

TEST_F(Settings, InsertedRangesTakeALimitBetweenTheirNeighbours) {
    Steps();
    EXPECT_FALSE(e.InsertStepRange(3, u"N"));
    EXPECT_FALSE(e.InsertStepRange(1, u"  "));
    EXPECT_FALSE(e.IsStepUpdated());
    ASSERT_TRUE(e.InsertStepRange(1, u" X "));
    EXPECT_EQ(e.GetStepRangeName(1), CStringW(u"X"));
    EXPECT_EQ(e.GetStepRangeUpperLimit(1), 150.0);
    EXPECT_TRUE(e.IsStepRangeEstimated(1));
    EXPECT_TRUE(e.IsStepUpdated());
    EXPECT_FALSE(e.IsHandrailUpdated());
    Steps();
    ASSERT_TRUE(e.InsertStepRange(2, u"Y"));
    EXPECT_EQ(e.GetStepRangeUpperLimit(2), 300.0);
    Steps();
    ASSERT_TRUE(e.InsertStepRange(0, u"Z"));
    EXPECT_EQ(e.GetStepRangeUpperLimit(0), 50.0);
    // Before a single range: 100.
    ASSERT_TRUE(e.InsertDrainRange(0, u"D"));
    EXPECT_EQ(e.GetDrainRangeUpperLimit(0), 100.0);
}

TEST_F(Settings, LimitsStayAscendingAndTheLastRangeStays) {
    Steps();
    EXPECT_FALSE(e.SetStepRangeUpperLimit(0, 200));
    EXPECT_TRUE(e.SetStepRangeUpperLimit(1, 150));
    EXPECT_FALSE(e.SetStepRangeUpperLimit(1, 100));
    EXPECT_FALSE(e.SetStepRangeUpperLimit(2, 500));
    EXPECT_FALSE(e.SetStepRangeUpperLimit(0, -1));
    EXPECT_FALSE(e.RemoveStepRange(2));
    EXPECT_TRUE(e.RemoveStepRange(0));
    EXPECT_EQ(e.GetStepRangeSize(), 2);
    EXPECT_FALSE(e.SetStepRangeName(0, u" "));
    EXPECT_TRUE(e.SetStepRangeName(0, u"\tB2 "));
    EXPECT_EQ(e.GetStepRangeName(0), CStringW(u"B2"));
    EXPECT_TRUE(e.EstimateStepRange(0, true));
    EXPECT_FALSE(e.EstimateStepRange(2, true));
    // Ranges compare by their limits only.
    EXPECT_EQ(SEntityList::Range(u"a", 5, true), SEntityList::Range(u"b", 5, false));
    EXPECT_NE(SEntityList::Range(u"a", 5, true), SEntityList::Range(u"a", 6, true));
}

TEST_F(Settings, RowsAreCountedOnlyInTheirOwnKind) {
    EXPECT_FALSE(e.EstimateDetachedFoundation(strip, true));
    EXPECT_TRUE(e.EstimateClothedFoundation(strip, true));
    EXPECT_TRUE(e.EstimateDetachedFoundation(detached, true));
    EXPECT_FALSE(e.EstimateClothedFoundation(detached, true));
    EXPECT_FALSE(e.EstimateType3Others(parapet, true));
    EXPECT_TRUE(e.EstimateType2Others(parapet, true));
    EXPECT_TRUE(e.EstimateType3Others(machine, false));
    EXPECT_FALSE(e.IsType3OthersEstimated(machine));
    EXPECT_TRUE(e.IsType3OthersUpdated());

    EXPECT_FALSE(e.EstimateColumnPiece(99, true));
    EXPECT_FALSE(e.IsColumnUpdated());
    EXPECT_TRUE(e.EstimateColumnPiece(column, true));
    EXPECT_TRUE(e.IsColumnUpdated());
    EXPECT_TRUE(e.IsColumnPieceEstimated(column));
    EXPECT_FALSE(e.IsColumnLengthEstimated(column));
    EXPECT_FALSE(e.IsGirderUpdated());
    EXPECT_TRUE(e.IsUpdated());
    e.ReleaseUpdate();
    EXPECT_FALSE(e.IsUpdated());
    // Without the registry nothing is counted.
    SEntityList loose;
    EXPECT_FALSE(loose.EstimateColumnPiece(column, true));
}

TEST_F(Settings, NamesFollowTheSchedules) {
    e.InitialUpdate();
    EXPECT_EQ(e.GetFoundationName(detached), CStringW(u"F1"));
    EXPECT_EQ(e.GetFoundationName(strip), CStringW(u"FB1"));
    EXPECT_EQ(e.GetOthersName(machine), CStringW(u"MB"));
    EXPECT_EQ(e.GetColumnLengthName(column), CStringW(u"C1"));
    EXPECT_EQ(e.GetWallName(wall), CStringW(u"W1"));
    SArray<DWORD> ids;
    EXPECT_EQ(e.GetDetachedFoundationListIDs(ids, false), 1);
    EXPECT_EQ(e.GetType2OthersListIDs(ids, false), 1);
    EXPECT_EQ(e.GetType2OthersListIDs(ids, true), 0);
    EXPECT_FALSE(e.IsUpdated());
    // An ID in both foundation maps: the detached one's name.
    e.EstimateDetachedFoundation(detached, true);
    list.m_Foundation.GetData(strip)->m_strName = u"X";
    list.m_Foundation.GetData(detached)->m_strName = u"Y";
    e.InitialUpdate();
    EXPECT_EQ(e.GetFoundationName(detached), CStringW(u"Y"));
    EXPECT_TRUE(e.IsDetachedFoundationEstimated(detached));

    // Purging: deleted rows lose their entries, changed schedules renamed and extended.
    ASSERT_TRUE(e.EstimateColumnLength(column, true));
    list.ReleaseUpdate();
    list.m_Column.Delete(column);
    const DWORD c2 = list.m_Column.Add(u"C2", 0);
    list.RemoveList();
    EXPECT_TRUE(e.GetColumnPieceName(column).IsEmpty());
    EXPECT_FALSE(e.IsColumnLengthEstimated(column));
    EXPECT_EQ(e.GetColumnPieceName(c2), CStringW(u"C2"));
    EXPECT_EQ(e.GetGirderName(0), CStringW(u"G1"));
}

TEST_F(Settings, RecordRoundTripsWithItsBytes) {
    ASSERT_TRUE(e.EstimateColumnPiece(column, true));
    ASSERT_TRUE(e.EstimateWall(wall, false));
    e.GetRangeList(SEntityList::kHandrail).Add(SEntityList::Range(u"H", 2.5, true));
    const liststest::Bytes bytes = liststest::Store([&](CArchive& ar) { e.Serialize(ar); });
    const Golden want = Golden()
                            .u32(11)
                            .count(0)
                            .count(0)
                            .count(1).u32(column).text("").u8(1)
                            .count(0)
                            .count(0)
                            .count(1).u32(wall).text("").u8(0)
                            .count(0).count(0).count(0).count(0)
                            .count(2).text("\x8e\xe8\x90\xa0").f64(0).u8(0).text("H").f64(2.5).u8(1)
                            .count(1).text("\x92\x69\x8d\xb7").f64(0).u8(0)
                            .count(1).text("\x83\x7e\x83\x5d").f64(0).u8(0);
    EXPECT_EQ(bytes, want.get());

    SEntityList read;
    ASSERT_TRUE(liststest::Load(bytes, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_TRUE(read.IsColumnPieceEstimated(column));
    EXPECT_EQ(read.GetHandrailRangeUpperLimit(1), 2.5);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { read.Serialize(ar); }), bytes);
}

TEST_F(Settings, OlderRecordKeepsTheColumnPieceMapAndTakesNames) {
    // Version 10: no column-piece map; read entries replace equal IDs only.
    ASSERT_TRUE(e.EstimateColumnPiece(column, true));
    ASSERT_TRUE(e.EstimateGirder(0, true));
    Golden g;
    g.u32(10);
    for (int m = 0; m < 9; ++m) {
        if (m == 3) g.count(1).u32(0).text("old").u8(0);  // the girder map
        else g.count(0);
    }
    g.count(1).text("h").f64(1).u8(1).count(0).count(0);
    ASSERT_TRUE(liststest::Load(g, [&](CArchive& ar) { e.Serialize(ar); }));
    EXPECT_TRUE(e.IsColumnPieceEstimated(column));
    EXPECT_FALSE(e.IsGirderEstimated(0));
    EXPECT_EQ(e.GetGirderName(0), CStringW(u"G1"));  // names taken from the schedules
    EXPECT_EQ(e.GetColumnLengthName(column), CStringW(u"C1"));
    EXPECT_EQ(e.GetHandrailRangeSize(), 1);
    EXPECT_EQ(e.GetStepRangeSize(), 0);
}

TEST_F(Settings, DamagedRecordsRaiseTheArchiveError) {
    e.InitialUpdate();
    const liststest::Bytes bytes = liststest::Store([&](CArchive& ar) { e.Serialize(ar); });
    for (size_t cut = 0; cut < bytes.size(); cut += 3) {
        SEntityList read;
        const liststest::Bytes part(bytes.begin(), bytes.begin() + cut);
        EXPECT_THROW(liststest::Load(part, [&](CArchive& ar) { read.Serialize(ar); }), CArchiveException) << cut;
    }
    // A count far beyond the bytes present.
    const Golden huge = Golden().u32(11).count(0xFFFF).u32(0x7fffffff);
    SEntityList read;
    EXPECT_THROW(liststest::Load(huge, [&](CArchive& ar) { read.Serialize(ar); }), CArchiveException);
}

}  // namespace
