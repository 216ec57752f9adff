// Drawing-production orders in the database (SQLite and PostgreSQL): the
// unit-cost text written from the list and read back on fetch, rows whose
// text is NULL keeping the default list when listed, and the keys of an
// order's contents.
#include <gtest/gtest.h>

#include "morv/registry.h"
#include "staffdesk/records/tests/directory_db.h"
#include "tickbook/planning/planningcontent.h"
#include "tickbook/planning/planninginfo.h"

using namespace directorytest;

namespace {

class DrawingOrders : public DirectoryDb {
protected:
    void SetUp() override {
        DirectoryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setenv("XDG_CONFIG_HOME", (scratch->dir.path + "/config").c_str(), 1);
        db.ExecuteSQL(staffdesk::CreateTableSql(u"[PlanningInfo]", SPlanningInfo::GetPlanningColumns(), u"[ListID]").GetString());
        db.ExecuteSQL(staffdesk::CreateTableSql(u"[PlanningContent]", SPlanningContent::GetContentColumns(), u"[ListID]")
                          .GetString());
    }
};

TEST_P(DrawingOrders, UnitCostsAreStoredAsTextAndReadOnFetch) {
    SPlanningInfo order(&db);
    order.m_strFilter = u"[ListID] = -1";
    ASSERT_TRUE(order.Open());
    order.AddNew();
    order.m_Name = u"山田ビル施工図";
    order.m_Category = 1;
    order.m_FF = 3;
    order.m_UnitCosts.RemoveAll();
    order.m_UnitCosts.AddUnitCost(14, 2, 31000);
    ASSERT_TRUE(order.m_UnitCosts.WriteData(order.m_UnitCostList));
    ASSERT_TRUE(order.Update());
    const DWORD key = order.m_ListID;

    SPlanningInfo back(&db);
    ASSERT_TRUE(back.OpenFromID(key));
    EXPECT_EQ(back.m_Category, 1);
    EXPECT_EQ(back.m_FF, 3);
    EXPECT_EQ(back.m_UnitCostList, u";\n{FormType = 14, FormSize = 2, UnitCost = 31000}\n");
    ASSERT_EQ(back.m_UnitCosts.GetSize(), 1);
    EXPECT_EQ(back.m_UnitCosts[0].m_nUnitCost, 31000);

    Exec(u"INSERT INTO [PlanningInfo] ([ListID], [Name], [Category], [UseID], [PH], [UnitCostList]) "
         u"VALUES (100, 'x', NULL, NULL, NULL, NULL)");
    SPArray<SPlanningInfo> rows;
    ASSERT_EQ(SPlanningInfo::ListupData(rows, &db, u"", u"[ListID]"), 2);
    EXPECT_EQ(rows[0]->m_UnitCosts.GetSize(), 1);
    const SPlanningInfo& empty = *rows[1];
    EXPECT_EQ(empty.m_Category, 0x7FFFFFFF);
    EXPECT_EQ(empty.m_UseID, 0x7FFFFFFF);
    EXPECT_EQ(empty.m_PH, 0);
    EXPECT_EQ(empty.m_UnitCosts.GetSize(), 9);  // the default list
    SPlanningInfo::ReleaseData(rows);
}

TEST_P(DrawingOrders, ContentKeysOfTheOrder) {
    Exec(u"INSERT INTO [PlanningContent] ([ListID], [ParentID], [Name]) VALUES (1, 5, 'a'), (2, 6, 'b'), (3, 5, 'c')");
    SPlanningInfo order(&db);
    order.m_ListID = 5;
    SArray<DWORD> ids;
    ids.Add(99);
    ASSERT_TRUE(order.GetContentIDs(ids));
    ASSERT_EQ(ids.GetSize(), 2);
    EXPECT_EQ(ids[0] + ids[1], 4u);
    SPlanningInfo detached;
    ids.Add(1);
    EXPECT_FALSE(detached.GetContentIDs(ids));
    EXPECT_EQ(ids.GetSize(), 0);
}

KIV_DB_ENGINES(DrawingOrders);

}  // namespace
