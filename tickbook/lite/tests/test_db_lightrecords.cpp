// Light listings of orders and buildings (SQLite and PostgreSQL): the name
// only through the listing, the bulk NULL values, copies, and rows added
// through a light record carrying neither stamps nor a key of their own.
#include <gtest/gtest.h>

#include "staffdesk/records/tests/directory_db.h"
#include "tickbook/building/buildinginfo.h"
#include "tickbook/estimate/projectinfo.h"
#include "tickbook/lite/lightrecords.h"

using namespace directorytest;

namespace {

class LightRecords : public DirectoryDb {
protected:
    void SetUp() override {
        DirectoryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        db.ExecuteSQL(staffdesk::CreateTableSql(u"[ProjectInfo]", SProjectInfo::GetOrderColumns(), u"[ListID]").GetString());
        db.ExecuteSQL(
            staffdesk::CreateTableSql(u"[BuildingInfo]", SBuildingInfo::GetBuildingColumns(), u"[ListID]").GetString());
    }
};

TEST_P(LightRecords, ListedRowsCarryTheNameOpenedOnesDoNot) {
    Exec(u"INSERT INTO [ProjectInfo] ([ListID], [Name], [Discount], [CastSpace], [OrdererCompanyID], [Amount]) "
         u"VALUES (4, ?, NULL, NULL, 12, 5000), (5, 'b', 300, 12.5, NULL, NULL)",
         {T(u"山田ビル  ")});
    SPArray<SProjectInfoLite> rows;
    ASSERT_EQ(SProjectInfoLite::ListupData(rows, &db, u"", u"[ListID]"), 2);
    EXPECT_EQ(rows[0]->m_Name, u"山田ビル");
    EXPECT_EQ(rows[0]->m_Discount, 0x7FFFFFFF);
    EXPECT_EQ(rows[0]->m_CastSpace, 2147483647.0);
    EXPECT_EQ(rows[0]->m_OrdererCompanyID, 12u);
    EXPECT_EQ(rows[0]->m_Amount, 5000);
    EXPECT_EQ(rows[1]->m_Amount, 0);
    EXPECT_EQ(rows[1]->m_OrdererCompanyID, 0x7FFFFFFFu);
    EXPECT_EQ(rows[1]->m_FinishedDate.GetStatus(), COleDateTime::null);
    SProjectInfoLite copy(*rows[1]);
    EXPECT_EQ(copy.m_Name, u"b");
    EXPECT_EQ(copy.m_Discount, 300);
    EXPECT_EQ(copy.m_CastSpace, 12.5);
    EXPECT_EQ(copy.m_pDatabase, nullptr);
    SProjectInfoLite::ReleaseData(rows);

    SProjectInfoLite open(&db);
    open.m_strFilter = u"[ListID] = 4";
    ASSERT_TRUE(open.Open());
    EXPECT_TRUE(open.m_Name.IsEmpty());
    EXPECT_EQ(open.m_OrdererCompanyID, 12u);

    // Adding through a light record: the caller's key, no stamps.
    open.AddNew();
    open.m_ListID = 9;
    open.m_Discount = 1;
    ASSERT_TRUE(open.Update());
    open.m_strFilter = u"[ListID] = 9";
    ASSERT_TRUE(open.Requery());
    EXPECT_EQ(open.m_ListID, 9u);
    EXPECT_TRUE(open.IsFieldNull(&open.m_CreatorID));  // not stamped
}

TEST_P(LightRecords, BuildingsListWithTheirUse) {
    Exec(u"INSERT INTO [BuildingInfo] ([ListID], [ParentID], [Name], [UseID]) VALUES (1, 4, 'A', 12), (2, 4, 'B', NULL)");
    SPArray<SBuildingInfoLite> rows;
    ASSERT_EQ(SBuildingInfoLite::ListupData(rows, &db, u"[ParentID] = 4", u"[ListID]"), 2);
    EXPECT_EQ(rows[0]->m_UseID, 12u);
    EXPECT_EQ(rows[1]->m_UseID, 0x7FFFFFFFu);
    EXPECT_EQ(rows[1]->m_Name, u"B");
    SBuildingInfoLite copy(*rows[0]);
    EXPECT_EQ(copy.m_UseID, 12u);
    EXPECT_EQ(copy.m_ParentID, 4u);
    SBuildingInfoLite::ReleaseData(rows);
}

KIV_DB_ENGINES(LightRecords);

}  // namespace
