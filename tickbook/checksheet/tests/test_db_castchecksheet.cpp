// Check sheets in the database (SQLite and PostgreSQL): keys and sheet
// numbers per building, adding, updating in a transaction, deleting, the
// two flags kept apart, the 50 item pairs, listing with NULLs and the
// bulk width of comments; the item master in key order.
#include <gtest/gtest.h>

#include "staffdesk/records/tests/directory_db.h"
#include "tickbook/checksheet/castchecksheet.h"
#include "tickbook/references/referenceschema.h"

using namespace directorytest;

namespace {

class CheckSheets : public DirectoryDb {
protected:
    void SetUp() override {
        DirectoryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        staffdesk::CreateTables(db, tickbook::ReferenceTables());
    }
    SCastCheckSheetList Sheet(int project, int building) {
        SCastCheckSheetList s;
        s.InitData(project, building, 0);
        return s;
    }
};

TEST_P(CheckSheets, KeysAndNumbersPerBuilding) {
    SCastCheckSheetList table(&db);
    EXPECT_EQ(table.GetNewListID(), 1);  // empty table
    EXPECT_EQ(table.GetNewSheetNo(3, 4), 1);
    Exec(u"INSERT INTO [CastCheckSheetList] ([ListID], [ProjectInfoID], [BuildingInfoID], [SheetNo]) VALUES "
         u"(40, 3, 4, 1), (12, 3, 4, 2), (13, 3, 4, 5), (14, 3, 9, 8), (15, 7, 4, 9)");
    EXPECT_EQ(table.GetNewListID(), 41);
    EXPECT_EQ(table.GetNewSheetNo(3, 4), 6);
    EXPECT_EQ(table.GetNewSheetNo(3, 5), 1);

    SCastCheckSheetList sheet = Sheet(3, 4);
    sheet.m_ItemSelf[0] = 2;
    sheet.m_ItemSecond[49] = 3;
    sheet.m_SecondCheckFinished = 1;
    sheet.m_Comment = u"梁端部確認";
    int number = 0;
    ASSERT_TRUE(table.InsertData(&sheet, number));
    EXPECT_EQ(sheet.m_ListID, 41);
    EXPECT_EQ(number, 6);
    EXPECT_EQ(sheet.m_SheetNo, 6);

    SPArray<SCastCheckSheetList> rows;
    ASSERT_EQ(SCastCheckSheetList::ListupData(rows, &db, u"[ListID] = 41", u""), 1);
    EXPECT_TRUE(rows[0]->Equality(&sheet));
    EXPECT_EQ(rows[0]->m_ItemSelf[0], 2);
    EXPECT_EQ(rows[0]->m_ItemSecond[49], 3);
    EXPECT_EQ(rows[0]->m_SelfCheckFinished, 0);
    EXPECT_NE(rows[0]->m_SecondCheckFinished, 0);
    SCastCheckSheetList::ReleaseData(rows);
}

TEST_P(CheckSheets, UpdateAndDeleteLeaveNoTransactionOpen) {
    SCastCheckSheetList table(&db);
    SCastCheckSheetList sheet = Sheet(1, 1);
    int number = 0;
    ASSERT_TRUE(table.InsertData(&sheet, number));
    EXPECT_EQ(number, 1);

    sheet.m_SelfCheckFinished = 1;
    sheet.m_ItemSelf[20] = 9;
    sheet.m_CheckerID = 8;
    ASSERT_TRUE(table.UpdateData(&sheet));
    EXPECT_FALSE(db.InTransaction());
    Listed<SCastCheckSheetList> l(&db);
    ASSERT_EQ(l.count, 1);
    EXPECT_TRUE(l.rows[0]->Equality(&sheet));

    EXPECT_FALSE(table.UpdateData(&sheet));  // unchanged: nothing written
    EXPECT_FALSE(db.InTransaction());

    EXPECT_FALSE(table.IsDeletedData(&sheet));
    ASSERT_TRUE(table.DeleteData(&sheet));
    EXPECT_TRUE(table.IsDeletedData(&sheet));
    EXPECT_FALSE(table.UpdateData(&sheet));
    EXPECT_FALSE(table.DeleteData(&sheet));
    EXPECT_FALSE(db.InTransaction());
}

TEST_P(CheckSheets, ListedNullsAndCutComments) {
    const CStringW longComment(u'検', 600);
    Exec(u"INSERT INTO [CastCheckSheetList] ([ListID], [Comment], [Item7Self], [SheetNo], [SelfCheckFinished]) "
         u"VALUES (2, ?, NULL, NULL, NULL), (1, 'a', 4, 1, 1)",
         {T(longComment.GetString())});
    Listed<SCastCheckSheetList> l(&db);
    ASSERT_EQ(l.count, 2);
    l.Sort();
    EXPECT_EQ(l.rows[0]->m_ListID, 1);
    EXPECT_EQ(l.rows[0]->m_ItemSelf[6], 4);
    const SCastCheckSheetList& empty = *l.rows[1];
    EXPECT_EQ(empty.m_ItemSelf[6], 0);
    EXPECT_EQ(empty.m_SheetNo, 0x7FFFFFFF);
    EXPECT_EQ(empty.m_SelfCheckFinished, 0);
    EXPECT_EQ(empty.m_Comment.GetLength(), 499);
    EXPECT_EQ(empty.m_WorkerID, 0x7FFFFFFF);
}

TEST_P(CheckSheets, ItemMasterInKeyOrder) {
    Exec(u"INSERT INTO [CastCheckSheetItemMaster] ([ID], [CategoryName], [ItemName], [CheckLevelNum]) VALUES "
         u"(5, '柱', '柱幅の確認', 2), (2, '梁', '梁せいの確認', NULL)");
    Listed<SCastCheckSheetItemMaster> l(&db);
    ASSERT_EQ(l.count, 2);
    l.Sort();
    EXPECT_EQ(l.rows[0]->m_ID, 2);
    EXPECT_EQ(l.rows[0]->m_CheckLevelNum, 0x7FFFFFFF);
    EXPECT_EQ(l.rows[1]->m_ItemName, u"柱幅の確認");
}

KIV_DB_ENGINES(CheckSheets);

}  // namespace
