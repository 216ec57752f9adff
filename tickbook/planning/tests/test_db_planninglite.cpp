// Light drawing-production records in the database (SQLite and
// PostgreSQL): listed contents with their discount and finisher (NULLs as
// 0 and unfinished), copies of listed rows, and light orders with their
// base and header columns.
#include <gtest/gtest.h>

#include "staffdesk/records/tests/directory_db.h"
#include "tickbook/planning/planninglite.h"
#include "tickbook/references/referenceschema.h"

using namespace directorytest;

namespace {

class LightDrawing : public DirectoryDb {
protected:
    void SetUp() override {
        DirectoryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        staffdesk::CreateTables(db, tickbook::ReferenceTables());
    }
};

TEST_P(LightDrawing, ContentsListWithDiscountAndFinisher) {
    Exec(u"INSERT INTO [PlanningContent] ([ListID], [ParentID], [Name], [Amount], [Discount], [FinisherID], "
         u"[FinishedDate]) VALUES (1, 9, ?, 36000, 500, 7, '2024-05-01 10:00:00'), "
         u"(2, 9, 'b', NULL, NULL, NULL, NULL)",
         {T(u"平面")});
    SPArray<SPlanningContentLite> rows;
    ASSERT_EQ(SPlanningContentLite::ListupData(rows, &db, u"[ParentID] = 9", u"[ListID]"), 2);
    const SPlanningContentLite copy(*rows[0]);
    EXPECT_EQ(copy.m_Name, u"平面");
    EXPECT_EQ(copy.m_ParentID, 9u);
    EXPECT_EQ(copy.m_Amount, 36000);
    EXPECT_EQ(copy.m_Discount, 500);
    EXPECT_EQ(copy.m_FinisherID, 7u);
    EXPECT_EQ(copy.m_FinishedDate, COleDateTime(2024, 5, 1, 10, 0, 0));
    EXPECT_EQ(copy.m_pDatabase, nullptr);
    const SPlanningContentLite& open = *rows[1];
    EXPECT_EQ(open.m_Discount, 0);
    EXPECT_EQ(open.m_FinisherID, 0x7FFFFFFFu);
    EXPECT_EQ(open.m_FinishedDate.GetStatus(), COleDateTime::null);
    SPlanningContentLite::ReleaseData(rows);

    // The single-row record binds the same light columns.
    SPlanningContentLite one(&db);
    one.m_strFilter = u"[ListID] = 1";
    ASSERT_TRUE(one.Open());
    EXPECT_EQ(one.m_Discount, 500);
    EXPECT_EQ(one.m_FinisherID, 7u);
}

TEST_P(LightDrawing, OrdersListBaseAndHeaderColumns) {
    Exec(u"INSERT INTO [PlanningInfo] ([ListID], [Name], [Amount], [OrdererCompanyID], [PayerCompanyID], [FinisherID]) "
         u"VALUES (4, ?, 120000, 30, 31, NULL)",
         {T(u"山田ビル")});
    SPArray<SPlanningInfoLite> rows;
    ASSERT_EQ(SPlanningInfoLite::ListupData(rows, &db, u"", u""), 1);
    EXPECT_EQ(rows[0]->m_Name, u"山田ビル");
    EXPECT_EQ(rows[0]->m_Amount, 120000);
    EXPECT_EQ(rows[0]->m_OrdererCompanyID, 30u);
    EXPECT_EQ(rows[0]->m_PayerCompanyID, 31u);
    EXPECT_EQ(rows[0]->m_FinisherID, 0x7FFFFFFFu);
    SPlanningInfoLite::ReleaseData(rows);
}

KIV_DB_ENGINES(LightDrawing);

}  // namespace
