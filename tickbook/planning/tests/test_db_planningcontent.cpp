// Drawing contents in the database (SQLite and PostgreSQL): the columns
// read back through the record, the work-content list written and read
// under its flag, and the listing with its NULLs and archived lists.
#include <gtest/gtest.h>

#include "morv/registry.h"
#include "staffdesk/records/tests/directory_db.h"
#include "tickbook/planning/planningcontent.h"

using namespace directorytest;

namespace {

class Contents : public DirectoryDb {
protected:
    void SetUp() override {
        DirectoryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setenv("XDG_CONFIG_HOME", (scratch->dir.path + "/config").c_str(), 1);
        db.ExecuteSQL(staffdesk::CreateTableSql(u"[PlanningContent]", SPlanningContent::GetContentColumns(), u"[ListID]")
                          .GetString());
    }
    DWORD AddContent(const char16_t* name) {
        SPlanningContent c(&db);
        c.m_strFilter = u"[ListID] = -1";
        if (!c.Open()) return 0xFFFFFFFF;
        c.AddNew();
        c.m_Name = name;
        c.m_ParentID = 4;
        c.m_FormType = 11;
        c.m_FormScale = 0.01;
        c.m_HowToPresent = 5;
        c.m_ChargeID = 120;
        if (!c.Update()) return 0xFFFFFFFF;
        c.m_WorkContent.Add(7, u"作図", false);
        return c.WriteWorkContent() ? c.m_ListID : 0xFFFFFFFF;
    }
};

TEST_P(Contents, ColumnsAndWorkListRoundTrip) {
    const DWORD key = AddContent(u"断面");
    ASSERT_NE(key, 0xFFFFFFFFu);
    SPlanningContent c(&db);
    ASSERT_TRUE(c.OpenFromID(key));
    EXPECT_EQ(c.m_Name, u"断面");
    EXPECT_EQ(c.m_FormType, 11);
    EXPECT_EQ(c.m_FormScale, 0.01);
    EXPECT_EQ(c.m_HowToPresent, 5);
    EXPECT_EQ(c.m_ChargeID, 120u);
    EXPECT_EQ(c.m_FinishedDate.GetStatus(), COleDateTime::null);
    EXPECT_FALSE(c.IsWorkContentValid());
    EXPECT_FALSE(c.WriteWorkContent());  // never read: never written back
    ASSERT_TRUE(c.ReadWorkContent());
    ASSERT_EQ(c.m_WorkContent.GetSize(), 1);
    EXPECT_EQ(c.m_WorkContent[0].m_strText, u"作図");
    EXPECT_EQ(c.m_WorkContent[0].m_dwUserID, 7u);

    c.m_ListID = 999;  // no such row
    EXPECT_FALSE(c.ReadWorkContent());
    EXPECT_EQ(c.m_WorkContent.GetSize(), 0);
    EXPECT_FALSE(c.IsWorkContentValid());
}

TEST_P(Contents, ListingReadsNullsAndArchivedLists) {
    const DWORD key = AddContent(u"平面");
    ASSERT_NE(key, 0xFFFFFFFFu);
    Exec(u"INSERT INTO [PlanningContent] ([ListID], [Name], [FormScale], [UnitCount], [ChargeID], [PresentedDate]) "
         u"VALUES (50, 'x', NULL, NULL, NULL, NULL)");
    SPArray<SPlanningContent> rows;
    ASSERT_EQ(SPlanningContent::ListupData(rows, &db, u"", u"[ListID]"), 2);
    const SPlanningContent& stored = *rows[0];
    EXPECT_EQ(stored.m_Name, u"平面");
    ASSERT_EQ(stored.m_WorkContent.GetSize(), 1);
    EXPECT_EQ(stored.m_WorkContent[0].m_strText, u"作図");
    EXPECT_TRUE(stored.IsWorkContentValid());
    const SPlanningContent& empty = *rows[1];
    EXPECT_EQ(empty.m_FormScale, 0.0);
    EXPECT_EQ(empty.m_UnitCount, 0);
    EXPECT_EQ(empty.m_ChargeID, 0x7FFFFFFFu);
    EXPECT_EQ(empty.m_PresentedDate.GetStatus(), COleDateTime::null);
    EXPECT_EQ(empty.m_WorkContent.GetSize(), 0);
    SPlanningContent::ReleaseData(rows);
}

KIV_DB_ENGINES(Contents);

}  // namespace
