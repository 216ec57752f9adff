// The floor list: naming, where floors go, levels in both stacking modes,
// moves, deferred deletion with hanging floors, bases and the stored record.
#include <gtest/gtest.h>

#include "material/lists/list.h"
#include "material/lists/tests/lists_testenv.h"

namespace {

using liststest::Golden;

// A registry whose floor list holds storeys of 3000 from the given names,
// listed from the top down (the last name is the lowest storey at 0).
struct Building {
    SList list;
    SFloor& floors = list.m_Floor;

    explicit Building(std::initializer_list<const char16_t*> topDown) {
        std::vector<const char16_t*> names(topDown);
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            const DWORD id = floors.Add(*it);
            floors.SetHeight(id, 3000.0);
        }
        list.ReleaseUpdate();
    }
    DWORD operator()(const char16_t* name) const { return floors.Find(CStringW(name)); }
    // The names in list order.
    std::vector<CStringW> Order() const {
        std::vector<CStringW> v;
        for (int i = 0; i < floors.GetSize(); ++i) v.push_back(floors.GetAt(i)->m_strName);
        return v;
    }
    std::pair<double, double> Levels(const char16_t* name) const {
        const DWORD id = (*this)(name);
        return {floors.GetBottom(id), floors.GetTop(id)};
    }
};

using Levels = std::pair<double, double>;

TEST(SFloor, RepeatedNamesAreNumberedUpToTen) {
    Building b({});
    EXPECT_EQ(b.floors.Add(u"1FL"), 0u);
    EXPECT_EQ(b.floors.Add(u"1FL"), 1u);
    EXPECT_EQ(b.floors.GetName(1), CStringW(u"1FL(1)"));
    for (int i = 2; i <= 10; ++i) EXPECT_NE(b.floors.Add(u"1FL"), kNoListID);
    EXPECT_EQ(b.floors.GetName(10), CStringW(u"1FL(10)"));
    EXPECT_EQ(b.floors.Add(u"1FL"), kNoListID);
    EXPECT_EQ(b.floors.Add(u""), kNoListID);
    EXPECT_EQ(b.floors.GetNextID(), 11u);  // failures take no ID
}

TEST(SFloor, NewStoreysGoOnTopOrBeforeTheirPositionFloor) {
    Building b({});
    const DWORD first = b.floors.Add(u"1F");
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(b.Levels(u"1F"), Levels(0.0, 0.0));
    b.floors.SetHeight(first, 3000.0);
    b.floors.Add(u"2F");
    EXPECT_EQ(b.Order(), (std::vector<CStringW>{u"2F", u"1F"}));
    EXPECT_EQ(b.Levels(u"2F"), Levels(3000.0, 3000.0));
    // Before 1F, past 1F's hanging floors never: the new storey sits on 1F.
    b.floors.Add(u"FDN", kivFloor::kFoundation, first);
    b.floors.Add(u"M1", kivFloor::kOrdinary, first);
    EXPECT_EQ(b.Order(), (std::vector<CStringW>{u"2F", u"M1", u"1F", u"FDN"}));
    EXPECT_EQ(b.Levels(u"M1"), Levels(3000.0, 3000.0));
    EXPECT_EQ(b.floors.Add(u"X", 3, first), kNoListID);
    EXPECT_EQ(b.floors.Add(u"SL", kivFloor::kSL, 77), kNoListID);
}

TEST(SFloor, HangingFloorsGoUnderTheirStoreySLBeforeFoundation) {
    Building b({u"2F", u"1F"});
    const DWORD f1 = b(u"1F");
    const DWORD fdn = b.floors.Add(u"FDN", kivFloor::kFoundation, f1);
    b.floors.Add(u"SL1", kivFloor::kSL, f1);
    const DWORD sl2 = b.floors.Add(u"SL2", kivFloor::kSL, fdn);
    EXPECT_EQ(b.Order(), (std::vector<CStringW>{u"2F", u"1F", u"SL1", u"SL2", u"FDN"}));
    EXPECT_EQ(b.floors.Parent(sl2), f1);
    EXPECT_EQ(b.Levels(u"SL2"), Levels(0.0, 0.0));
    EXPECT_EQ(b.floors.Child(f1).GetSize(), 3);
    EXPECT_EQ(b.floors.Child(f1, kivFloor::kFoundation).GetSize(), 1);
    EXPECT_TRUE(b.floors.HaveChild(f1, kivFloor::kSL));
    EXPECT_FALSE(b.floors.HaveChild(b(u"2F")));
    EXPECT_EQ(b.floors.UpperFloor(f1), b(u"2F"));
    EXPECT_EQ(b.floors.UnderFloor(b(u"2F")), f1);
    EXPECT_EQ(b.floors.UpperFloor(sl2), b(u"SL1"));
    EXPECT_EQ(b.floors.UnderFloor(sl2), fdn);
    EXPECT_EQ(b.floors.UnderFloor(fdn), kNoListID);
    EXPECT_EQ(b.floors.UpperFloor(b(u"SL1")), kNoListID);
}

TEST(SFloor, RankingAndTypeNames) {
    Building b({u"2F", u"1F"});
    const DWORD sl = b.floors.Add(u"SL", kivFloor::kSL, b(u"1F"));
    const DWORD fdn = b.floors.Add(u"FDN", kivFloor::kFoundation, b(u"1F"));
    EXPECT_EQ(b.floors.Ranking(b(u"2F")), 0x2000000);
    EXPECT_EQ(b.floors.Ranking(b(u"1F")), 0x2000000 - 1);
    EXPECT_EQ(b.floors.Ranking(sl), 0x3000000 - 2);
    EXPECT_EQ(b.floors.Ranking(fdn), 0x1000000 - 3);
    EXPECT_EQ(b.floors.Ranking(99), -1);
    EXPECT_EQ(CStringW(SFloor::GetTypeName(0)), CStringW(u"一般階"));
    EXPECT_EQ(CStringW(SFloor::GetTypeName(1)), CStringW(u"ＳＬ階"));
    EXPECT_EQ(CStringW(SFloor::GetTypeName(2)), CStringW(u"基礎階"));
    EXPECT_EQ(SFloor::GetTypeName(3), nullptr);
}

TEST(SFloor, HeightInStackedModeMovesEverythingAbove) {
    Building b({u"3F", u"2F", u"1F"});
    b.floors.Add(u"SL", kivFloor::kSL, b(u"2F"));
    ASSERT_TRUE(b.floors.SetHeight(b(u"1F"), 3500.0));
    EXPECT_EQ(b.Levels(u"1F"), Levels(0.0, 3500.0));
    EXPECT_EQ(b.Levels(u"2F"), Levels(3500.0, 6500.0));
    EXPECT_EQ(b.Levels(u"SL"), Levels(3500.0, 3500.0));
    EXPECT_EQ(b.Levels(u"3F"), Levels(6500.0, 9500.0));
    EXPECT_FALSE(b.floors.SetHeight(b(u"1F"), -0.001));
    EXPECT_TRUE(b.floors.SetHeight(b(u"1F"), -0.00005));  // within the tolerance of 0
    EXPECT_FALSE(b.floors.SetHeight(42, 100.0));
}

TEST(SFloor, HeightInOwnLevelModeMovesOnlyStoreysThatTouch) {
    Building b({u"3F", u"2F", u"1F"});
    ASSERT_TRUE(b.floors.SetMode(1));
    EXPECT_FALSE(b.floors.SetMode(2));
    // 3F floats 100 above 2F; 2F sits on 1F.
    b.floors.SetBottom(b(u"3F"), 6100.0);
    EXPECT_EQ(b.Levels(u"3F"), Levels(6100.0, 9100.0));
    b.floors.SetHeight(b(u"1F"), 3200.0);
    EXPECT_EQ(b.Levels(u"2F"), Levels(3200.0, 6200.0));
    EXPECT_EQ(b.Levels(u"3F"), Levels(6100.0, 9100.0));
}

TEST(SFloor, BottomOfAStoreyRestacksTheBuildingAndIsRefusedForHangingFloors) {
    Building b({u"3F", u"2F", u"1F"});
    const DWORD fdn = b.floors.Add(u"FDN", kivFloor::kFoundation, b(u"1F"));
    b.floors.SetHeight(fdn, 500.0);
    EXPECT_EQ(b.Levels(u"FDN"), Levels(-500.0, 0.0));
    EXPECT_FALSE(b.floors.SetBottom(fdn, 100.0));
    ASSERT_TRUE(b.floors.SetBottom(b(u"2F"), 4000.0));
    EXPECT_EQ(b.Levels(u"1F"), Levels(1000.0, 4000.0));
    EXPECT_EQ(b.Levels(u"2F"), Levels(4000.0, 7000.0));
    EXPECT_EQ(b.Levels(u"3F"), Levels(7000.0, 10000.0));
    EXPECT_EQ(b.Levels(u"FDN"), Levels(500.0, 1000.0));  // hangs below its storey's level
    EXPECT_TRUE(b.floors.SetTop(b(u"3F"), 10500.0));
    EXPECT_DOUBLE_EQ(b.floors.GetHeight(b(u"3F")), 3500.0);
    EXPECT_FALSE(b.floors.SetExcavationGL(b(u"1F"), -300.0));
    EXPECT_TRUE(b.floors.SetExcavationGL(fdn, -300.0));
    EXPECT_EQ(b.floors.GetExcavationGL(fdn), -300.0);
}

TEST(SFloor, MovingStoreysWithTheirHangingFloors) {
    Building b({u"3F", u"2F", u"1F"});
    b.floors.Add(u"SL", kivFloor::kSL, b(u"1F"));
    ASSERT_TRUE(b.floors.MoveTo(b(u"1F"), kNoListID));
    EXPECT_EQ(b.Order(), (std::vector<CStringW>{u"1F", u"SL", u"3F", u"2F"}));
    // The lowest storey keeps its bottom; the others stack on it again.
    EXPECT_EQ(b.Levels(u"2F"), Levels(0.0, 3000.0));
    EXPECT_EQ(b.Levels(u"1F"), Levels(6000.0, 9000.0));
    EXPECT_EQ(b.Levels(u"SL"), Levels(6000.0, 6000.0));

    b.list.ReleaseUpdate();
    EXPECT_TRUE(b.floors.MoveTo(b(u"3F"), b(u"1F")));  // already right under 1F
    EXPECT_FALSE(b.list.IsUpdate());
    EXPECT_FALSE(b.floors.MoveTo(b(u"3F"), b(u"SL")));  // a storey goes under a storey
    EXPECT_FALSE(b.floors.MoveTo(b(u"3F"), b(u"3F")));
    EXPECT_FALSE(b.floors.MoveTo(b(u"3F"), 99));
}

TEST(SFloor, MovingHangingFloors) {
    Building b({u"2F", u"1F"});
    const DWORD f1 = b(u"1F"), f2 = b(u"2F");
    const DWORD sl = b.floors.Add(u"SL", kivFloor::kSL, f1);
    const DWORD fdn = b.floors.Add(u"FDN", kivFloor::kFoundation, f1);
    const DWORD sl2 = b.floors.Add(u"SL2", kivFloor::kSL, f2);
    EXPECT_FALSE(b.floors.MoveTo(sl, kNoListID));
    EXPECT_FALSE(b.floors.MoveTo(sl, fdn));  // hanging target of another type
    // Under a storey a moved floor goes before the hanging floors of its own type.
    ASSERT_TRUE(b.floors.MoveTo(sl, f2));
    EXPECT_EQ(b.Order(), (std::vector<CStringW>{u"2F", u"SL", u"SL2", u"1F", u"FDN"}));
    EXPECT_EQ(b.floors.Parent(sl), f2);
    EXPECT_EQ(b.Levels(u"SL"), Levels(3000.0, 3000.0));
    // After a hanging floor of its type it goes directly behind it.
    ASSERT_TRUE(b.floors.MoveTo(sl, sl2));
    EXPECT_EQ(b.Order(), (std::vector<CStringW>{u"2F", u"SL2", u"SL", u"1F", u"FDN"}));
    ASSERT_TRUE(b.floors.MoveTo(sl, fdn) == false);
    ASSERT_TRUE(b.floors.MoveTo(sl, f1));
    EXPECT_EQ(b.Order(), (std::vector<CStringW>{u"2F", u"SL2", u"1F", u"SL", u"FDN"}));
    EXPECT_EQ(b.Levels(u"SL"), Levels(0.0, 0.0));
}

TEST(SFloor, DeletionMarksHangingFloorsAndCancelledChildrenKeepTheirStorey) {
    Building b({u"2F", u"1F"});
    const DWORD f1 = b(u"1F");
    const DWORD sl = b.floors.Add(u"SL", kivFloor::kSL, f1);
    const DWORD fdn = b.floors.Add(u"FDN", kivFloor::kFoundation, f1);
    b.list.ReleaseUpdate();
    ASSERT_TRUE(b.floors.Delete(f1));
    EXPECT_TRUE(b.floors.IsDelete(sl));
    EXPECT_TRUE(b.floors.IsDelete(fdn));
    EXPECT_TRUE(b.floors.IsUpdate());
    ASSERT_TRUE(b.floors.CancelDelete(sl));
    EXPECT_FALSE(b.floors.IsDelete(sl));
    EXPECT_TRUE(b.floors.IsDelete(f1));
    b.list.RemoveList();
    EXPECT_EQ(b.Order(), (std::vector<CStringW>{u"2F", u"1F", u"SL"}));
    // Purging a storey with nothing under it takes its schedule columns too.
    b.floors.Delete(b(u"2F"));
    b.list.RemoveList();
    EXPECT_EQ(b.list.m_ConcreteShared.GetFloorIDs().GetSize(), 2);
    EXPECT_EQ(b.list.m_Column.GetFloorSize(), 1);
    EXPECT_FALSE(b.floors.Delete(99));
}

TEST(SFloor, ReleaseBeforeRemoveForgetsDeletions) {
    Building b({u"1F"});
    b.floors.Delete(b(u"1F"));
    b.list.ReleaseUpdate();
    b.list.RemoveList();
    EXPECT_EQ(b.floors.GetSize(), 1);
}

TEST(SFloor, CopiesTakeTheSourceHeightAndSchedules) {
    Building b({u"2F", u"1F"});
    b.list.m_Concrete.SetDefaultSettings();
    const DWORD kind = b.list.m_Concrete.AddList(u"FC24", false, false);
    b.list.m_ConcreteShared.SetConcreteID(b(u"1F"), 5, kind);
    b.floors.SetHeight(b(u"1F"), 4200.0);
    const DWORD copy = b.floors.AddCopy(b(u"1F"), kNoListID);
    ASSERT_NE(copy, kNoListID);
    EXPECT_EQ(b.floors.GetName(copy), CStringW(u"1F_copy"));
    EXPECT_DOUBLE_EQ(b.floors.GetHeight(copy), 4200.0);
    EXPECT_EQ(b.list.m_ConcreteShared.GetConcreteID(copy, 5), kind);
    EXPECT_EQ(b.floors.GetName(b.floors.AddCopy(b(u"1F"), kNoListID)), CStringW(u"1F_copy1"));
    const DWORD sl = b.floors.Add(u"SL", kivFloor::kSL, b(u"1F"));
    EXPECT_FALSE(b.floors.CopyTo(sl, b(u"2F")));  // types differ
    EXPECT_FALSE(b.floors.CopyTo(sl, sl));
    EXPECT_EQ(b.floors.AddCopy(99, kNoListID), kNoListID);
}

TEST(SFloor, RenamingAndLookups) {
    Building b({u"2F", u"1F"});
    EXPECT_TRUE(b.floors.SetName(b(u"1F"), u"1F"));
    EXPECT_FALSE(b.floors.IsUpdate());
    EXPECT_FALSE(b.floors.SetName(b(u"1F"), u"2F"));
    EXPECT_FALSE(b.floors.SetName(b(u"1F"), u""));
    EXPECT_TRUE(b.floors.SetName(b(u"1F"), u"B1"));
    EXPECT_TRUE(b.floors.IsUpdate());
    EXPECT_TRUE(b.floors.IsEmpty(CStringW(u"1F")));
    EXPECT_EQ(b.floors.GetName(99), CStringW());
    EXPECT_EQ(b.floors.GetTop(99), 0.0);
    EXPECT_EQ(b.floors.Parent(99), kNoListID);
    SArray<DWORD> ids;
    EXPECT_EQ(b.floors.GetIDs(ids, 4), 2);
    EXPECT_EQ(b.floors.GetIDs(ids, 1), 0);
}

TEST(SFloor, BasesCarryTheOriginAngleAndLevels) {
    Building b({u"2F", u"1F"});
    const GBase base = b.floors.GetBase(b(u"2F"));
    EXPECT_EQ(base.GetCount(), 2);
    EXPECT_EQ(base[0], GPoint3d(0.0, 0.0, 3000.0));
    EXPECT_EQ(base[1], GPoint3d(0.0, 0.0, 6000.0));
    EXPECT_EQ(base.scale, 1.0);
    const GBase none = b.floors.GetBase(kNoListID);
    EXPECT_EQ(none.GetCount(), 1);
    EXPECT_EQ(none[0], GPoint3d(0.0, 0.0, 0.0));
    EXPECT_EQ(b.floors.GetBase(99).GetCount(), 0);
}

// One storey 1F over a foundation floor 基礎, origin (10, 20), angle 0.5 rad.
Golden FloorRecordV11() {
    return Golden()
        .u32(11).u32(2)
        .f64(10.0).f64(20.0).f64(0.5)
        .i32(1)
        .count(2)
        .u32(0x7fffffff).u32(0).text("1F").i32(0).f64(3000.0).f64(0.0).f64(0.0)
        .u32(0).u32(1).text("\x8a\xee\x91\x62").i32(2).f64(0.0).f64(-800.0).f64(-1200.0);
}

TEST(SFloor, RecordRoundTripsByteForByte) {
    SFloor read;
    ASSERT_TRUE(liststest::Load(FloorRecordV11(), [&](CArchive& ar) { read.Serialize(ar); }));
    ASSERT_EQ(read.GetSize(), 2);
    EXPECT_EQ(read.GetMode(), 1);
    EXPECT_EQ(read.GetNextID(), 2u);
    EXPECT_EQ(read.GetName(1), CStringW(u"基礎"));
    EXPECT_EQ(read.Parent(1), 0u);
    EXPECT_EQ(read.GetExcavationGL(1), -1200.0);
    EXPECT_DOUBLE_EQ(read.GetAngle().GetRadian(), 0.5);
    EXPECT_EQ(read.GetBase(0)[0], GPoint3d(10.0, 20.0, 0.0));
    EXPECT_FALSE(read.IsUpdate());
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { read.Serialize(ar); }), FloorRecordV11().get());
}

TEST(SFloor, OlderRecordDerivesTheMode) {
    // Rows of row version 10 (no excavation level) and 11; the old "none"
    // parent 0xFFFFFFFF. 2F floats 100 above 1F, so mode 1.
    auto old = [](double bottom2F) {
        return Golden()
            .u32(10).u32(3).f64(0.0).f64(0.0).f64(0.0)
            .u32(3)
            .u32(10).u32(0xFFFFFFFF).u32(1).text("2F").i32(0).f64(bottom2F + 3000.0).f64(bottom2F)
            .u32(10).u32(0xFFFFFFFF).u32(0).text("1F").i32(0).f64(3000.0).f64(0.0)
            .u32(11).u32(0).u32(2).text("FDN").i32(2).f64(0.0).f64(-500.0).f64(-700.0);
    };
    SFloor floating, stacked;
    ASSERT_TRUE(liststest::Load(old(3100.0), [&](CArchive& ar) { floating.Serialize(ar); }));
    ASSERT_TRUE(liststest::Load(old(3000.0), [&](CArchive& ar) { stacked.Serialize(ar); }));
    EXPECT_EQ(floating.GetMode(), 1);
    EXPECT_EQ(stacked.GetMode(), 0);
    EXPECT_EQ(stacked.Parent(1), kNoListID);
    EXPECT_EQ(stacked.GetExcavationGL(2), -700.0);
    EXPECT_EQ(stacked.GetExcavationGL(1), 0.0);
}

TEST(SFloor, DamagedRecordsRaiseTheArchiveError) {
    const liststest::Bytes good = FloorRecordV11();
    for (size_t cut : {size_t(3), size_t(30), good.size() - 1}) {
        liststest::Bytes bytes(good.begin(), good.begin() + cut);
        SFloor f;
        EXPECT_THROW(liststest::Load(bytes, [&](CArchive& ar) { f.Serialize(ar); }), CArchiveException) << cut;
    }
    // A count far beyond what the stream holds is refused before anything is made.
    SFloor f;
    const liststest::Bytes huge = Golden().u32(11).u32(0).f64(0).f64(0).f64(0).i32(0).u16(0xFFFF).u32(0x10000000);
    EXPECT_THROW(liststest::Load(huge, [&](CArchive& ar) { f.Serialize(ar); }), CArchiveException);
}

}  // namespace
