// Building orders in the database (SQLite and PostgreSQL) and without one:
// initial values, the archived floor and work-content lists written, read
// and listed with the rows, the valid flags that guard them, NULL values of
// the bulk reader, equality, floor totals, flag texts and working time.
#include <gtest/gtest.h>

#include "staffdesk/records/tests/directory_db.h"
#include "tickbook/building/buildinginfo.h"

using namespace directorytest;

namespace {

class Buildings : public DirectoryDb {
protected:
    void SetUp() override {
        DirectoryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setenv("XDG_CONFIG_HOME", (scratch->dir.path + "/config").c_str(), 1);
        db.ExecuteSQL(
            staffdesk::CreateTableSql(u"[BuildingInfo]", SBuildingInfo::GetBuildingColumns(), u"[ListID]").GetString());
    }
    // Adds a building with a floor list and one work entry; its key.
    DWORD AddBuilding(const char16_t* name) {
        SBuildingInfo b(&db);
        b.m_strFilter = u"[ListID] = -1";
        EXPECT_TRUE(b.Open());
        b.AddNew();
        b.m_Name = name;
        b.m_ParentID = 3;
        b.m_UseID = 12;
        b.m_FloorInfo.Create(0, 2, 0, 0, true);
        b.m_FloorInfo[0].m_dCastSpace = 150.5;
        b.m_WorkContent[b.m_WorkContent.Add(7, u"積算", false)].m_dWorkingHours = 4.5;
        EXPECT_TRUE(b.Update());
        EXPECT_TRUE(b.WriteFloorInfo());
        EXPECT_TRUE(b.WriteWorkContent());
        return b.m_ListID;
    }
};

TEST_P(Buildings, ListsAreWrittenReadAndGuardedByTheirFlags) {
    const DWORD key = AddBuilding(u"A棟");
    SBuildingInfo b(&db);
    ASSERT_TRUE(b.OpenFromID(key));
    EXPECT_FALSE(b.IsFloorInfoValid());
    EXPECT_FALSE(b.IsWorkContentValid());
    EXPECT_FALSE(b.WriteFloorInfo());  // a list left from before is never stored
    EXPECT_FALSE(b.WriteWorkContent());
    ASSERT_TRUE(b.ReadFloorInfo());
    ASSERT_TRUE(b.ReadWorkContent());
    ASSERT_EQ(b.m_FloorInfo.GetSize(), 2);
    EXPECT_EQ(b.m_FloorInfo[0].m_strName, u"2FL");
    EXPECT_EQ(b.m_FloorInfo[0].m_dCastSpace, 150.5);
    EXPECT_EQ(b.m_FloorInfo.m_nFL, 2);
    ASSERT_EQ(b.m_WorkContent.GetSize(), 1);
    EXPECT_EQ(b.m_WorkContent[0].m_strText, u"積算");
    EXPECT_EQ(b.m_UseID, 12u);
    EXPECT_EQ(b.m_MeterPickUpUnitCost, 12);

    // A row whose lists are NULL reads as empty lists.
    Exec(u"INSERT INTO [BuildingInfo] ([ListID], [Name]) VALUES (50, 'x')");
    ASSERT_TRUE(b.OpenFromID(50));
    ASSERT_TRUE(b.ReadFloorInfo());
    EXPECT_EQ(b.m_FloorInfo.GetSize(), 0);
    EXPECT_EQ(b.m_FloorInfo.m_nFL, 0);
    EXPECT_TRUE(b.IsFloorInfoValid());
    // No such row: the lists are emptied; the work list also loses its flag.
    b.m_ListID = 77;
    b.m_WorkContent.Add(1, u"", false);
    EXPECT_FALSE(b.ReadWorkContent());
    EXPECT_EQ(b.m_WorkContent.GetSize(), 0);
    EXPECT_FALSE(b.IsWorkContentValid());
}

TEST_P(Buildings, ListingDecodesBothListsAndItsNulls) {
    AddBuilding(u"A棟");
    AddBuilding(u"B棟");
    Exec(u"INSERT INTO [BuildingInfo] ([ListID], [SpanSize], [MeterPickUpSpace], [CastSpace]) VALUES (9, NULL, NULL, NULL)");
    SPArray<SBuildingInfo> rows;
    ASSERT_EQ(SBuildingInfo::ListupData(rows, &db, u"", u"[ListID]"), 3);
    EXPECT_EQ(rows[0]->m_Name, u"A棟");
    ASSERT_EQ(rows[1]->m_FloorInfo.GetSize(), 2);
    EXPECT_EQ(rows[1]->m_FloorInfo[0].m_dCastSpace, 150.5);
    ASSERT_EQ(rows[1]->m_WorkContent.GetSize(), 1);
    EXPECT_EQ(rows[1]->m_WorkContent[0].m_dWorkingHours, 4.5);
    EXPECT_TRUE(rows[1]->IsFloorInfoValid() && rows[1]->IsWorkContentValid());
    const SBuildingInfo& empty = *rows[2];
    EXPECT_EQ(empty.m_SpanSize, 0);
    EXPECT_EQ(empty.m_MeterPickUpSpace, 2147483647.0);
    EXPECT_EQ(empty.m_CastSpace, 0.0);
    EXPECT_EQ(empty.m_UseID, 0x7FFFFFFFu);
    EXPECT_EQ(empty.m_FloorInfo.GetSize(), 0);
    EXPECT_EQ(empty.m_WorkContent.GetSize(), 0);
    SBuildingInfo::ReleaseData(rows);
}

KIV_DB_ENGINES(Buildings);

TEST(Building, NewRowsAndTheirFlags) {
    SBuildingInfo b;
    EXPECT_EQ(b.m_BuildingID, 0x7FFFFFFFu);
    EXPECT_EQ(b.m_ScheduledWorkerID, 0x7FFFFFFFu);
    EXPECT_EQ(b.m_SpanSize, 1);
    EXPECT_EQ(b.m_SpanSizeSection, 1);
    EXPECT_EQ(b.m_MeterPickUpUnitCost, 12);
    EXPECT_EQ(b.m_MeterSpanUnitCost, 1);
    EXPECT_EQ(b.m_SpotPickUpUnitCost, 50);
    EXPECT_EQ(b.m_OptionAmount[11], 0.0);
    EXPECT_TRUE(b.IsFloorInfoValid() && b.IsWorkContentValid());
    b.EnableFoundation(0, true);
    b.EnableFoundation(2, true);
    EXPECT_EQ(b.GetFoundationText(), u"独立基礎 / ベタ基礎");
    EXPECT_EQ(SBuildingInfo().GetFoundationText(), u"");
    b.EnableOrderOption(0, true);
    EXPECT_EQ(b.GetOrderOptionText(), u"仕上なし");
    b.EnableSStructBasePrice(1, true);
    EXPECT_EQ(b.GetSStructBasePriceText(), u"準一般");
    EXPECT_TRUE(b.IsFoundationEnabled(2));
    EXPECT_FALSE(b.IsFoundationEnabled(1));
}

TEST(Building, EqualityComparesListsOnlyWhenBothAreTheRows) {
    SBuildingInfo a;
    a.m_FloorInfo.Create(0, 2, 0, 0, true);
    SBuildingInfo b(a);
    EXPECT_TRUE(a.Equality(&b));
    b.m_FloorInfo[0].m_dCastSpace = 5;
    EXPECT_FALSE(a.Equality(&b));
    b.ValidateFloorInfo(false);
    EXPECT_TRUE(a.Equality(&b));
    b.m_TotalFloorSpace = 0.00005;
    EXPECT_TRUE(a.Equality(&b));
    b.m_TotalFloorSpace = 0.0002;
    EXPECT_FALSE(a.Equality(&b));
    SCheckList base;
    base.Initialize();
    EXPECT_FALSE(a.Equality(&base));
}

TEST(Building, FloorTotalsWithAndWithoutMerging) {
    SBuildingInfo b;
    const double cast[4] = {10, 20, 40, 80}, concrete[4] = {1, 2, 4, 8};
    for (int kind = 0; kind < 4; ++kind) {
        const int i = b.m_FloorInfo.Add(u"F", kind, 0x7FFFFFFF);
        b.m_FloorInfo[i].m_dCastSpace = cast[kind];
        b.m_FloorInfo[i].m_dConcreteVolume = concrete[kind];
    }
    b.m_ReinforcedWeight = 3;
    ASSERT_TRUE(b.CalcFloorTotal(false));
    EXPECT_EQ(b.m_CastSpace, 150.0);
    EXPECT_EQ(b.m_GeneralFloor, 10.0);
    EXPECT_EQ(b.m_CopyFloor, 40.0);
    EXPECT_EQ(b.m_ConcreteGeneral, 11.0);
    EXPECT_EQ(b.m_ConcreteCopy, 4.0);
    ASSERT_TRUE(b.CalcFloorTotal(true));
    EXPECT_EQ(b.m_GeneralFloor, 150.0);
    EXPECT_EQ(b.m_SemigeneralFloor + b.m_CopyFloor + b.m_SemicopyFloor + b.m_ConcreteCopy, 0.0);
    EXPECT_EQ(b.m_ConcreteGeneral, 15.0);
    EXPECT_EQ(b.m_ConcreteVolume, 15.0);
    EXPECT_EQ(b.m_ReinforcedWeight, 3.0);
}

TEST(Building, WorkingTimeAddsUpAcrossCalls) {
    SBuildingInfo b;
    EXPECT_EQ(b.GetWorkingStartDate().GetStatus(), COleDateTime::invalid);
    b.m_WorkContent[b.m_WorkContent.Add(7, u"", false)].m_dWorkingHours = 4.5;
    b.m_WorkContent[b.m_WorkContent.Add(7, u"", true)].m_dWorkingHours = 3.0;
    b.m_WorkContent[b.m_WorkContent.Add(9, u"", false)].m_dWorkingHours = 2.0;
    SArray<DWORD> ids;
    SArray<double> hours;
    b.GetWorkingHoursofUsers(&ids, &hours);
    b.GetWorkingHoursofUsers(&ids, &hours);
    ASSERT_EQ(ids.GetSize(), 2);
    EXPECT_EQ(ids[0], 9u);
    EXPECT_EQ(hours[0], 4.0);
    EXPECT_EQ(hours[1], 15.0);
    SArray<DWORD> only;
    b.GetWorkingHoursofUsers(&only, nullptr);
    EXPECT_EQ(only.GetSize(), 2);
    b.m_WorkContent[0].m_dtStart = COleDateTime(2024, 4, 1, 0, 0, 0);
    b.m_WorkContent[1].m_dtStart = COleDateTime(2024, 3, 1, 0, 0, 0);
    b.m_WorkContent[2].m_dtStart = COleDateTime(2024, 5, 1, 0, 0, 0);
    EXPECT_EQ(b.GetWorkingStartDate(), COleDateTime(2024, 3, 1, 0, 0, 0));
    EXPECT_EQ(b.GetWorkingHours(false), 6.5);
}

}  // namespace
