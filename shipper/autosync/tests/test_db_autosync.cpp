// The auto-sync table on SQLite and PostgreSQL: creation from the server's
// own statement, the keyed read, save and erase, and the fallback of 1.
#include <gtest/gtest.h>

#include "platform/os/uihook.h"
#include "platform/tests/db_testenv.h"
#include "shipper/autosync/autosynclist.h"

namespace {

class AutoSync : public dbtest::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(AutoSyncList::CreateIfNotExist(&db));
    }
    static void Set(AutoSyncList& r, LONG id, BYTE kind, bool enabled) {
        r.m_ID = id;
        r.m_Type = kind;
        r.m_Enabled = enabled;
    }
    int Rows() { return db.CountRows(u"SELECT * FROM [AutoSyncList]", {}); }
};

TEST_P(AutoSync, TableIsCreatedOnceAndHasItsKey) {
    EXPECT_TRUE(AutoSyncList::CheckTableExist(&db));
    EXPECT_TRUE(AutoSyncList::CreateIfNotExist(&db));  // exists: nothing executed
    db.ExecuteSQL(u"INSERT INTO [AutoSyncList] ([ID], [Type], [Enabled]) VALUES (1, 0, 1)");
    EXPECT_THROW(db.ExecuteSQL(u"INSERT INTO [AutoSyncList] ([ID], [Type], [Enabled]) VALUES (1, 0, 0)"), CDBException);
    db.ExecuteSQL(u"INSERT INTO [AutoSyncList] ([ID], [Type], [Enabled]) VALUES (1, 1, 0)");
    EXPECT_EQ(Rows(), 2);
}

TEST_P(AutoSync, CheckedIsOneWithoutARowAndFollowsSave) {
    EXPECT_EQ(AutoSyncList::GetChecked(42, AutoSyncList::Project, &db), 1);
    AutoSyncList r;
    Set(r, 42, AutoSyncList::Project, false);
    ASSERT_TRUE(r.Save(&db));
    EXPECT_EQ(AutoSyncList::GetChecked(42, AutoSyncList::Project, &db), 0);
    EXPECT_EQ(AutoSyncList::GetChecked(43, AutoSyncList::Project, &db), 1);
    EXPECT_EQ(AutoSyncList::GetChecked(42, AutoSyncList::Project, nullptr), 1);
}

TEST_P(AutoSync, SaveTwiceLeavesOneRowWithTheSecondValue) {
    AutoSyncList r;
    Set(r, 7, AutoSyncList::Project, true);
    ASSERT_TRUE(r.Save(&db));
    r.m_Enabled = FALSE;
    ASSERT_TRUE(r.Save(&db));
    EXPECT_EQ(Rows(), 1);
    AutoSyncList back;
    Set(back, 7, AutoSyncList::Project, true);
    ASSERT_TRUE(back.Read(&db));
    EXPECT_FALSE(back.m_Enabled);
    r.m_Enabled = TRUE;
    ASSERT_TRUE(r.Save(&db));
    EXPECT_EQ(AutoSyncList::GetChecked(7, AutoSyncList::Project, &db), 1);
    EXPECT_EQ(Rows(), 1);
}

TEST_P(AutoSync, ReadOfAMissingKeyKeepsTheRecordAndEraseOfItSucceeds) {
    AutoSyncList r;
    Set(r, 9, AutoSyncList::Project, true);
    EXPECT_FALSE(r.Read(&db));
    EXPECT_EQ(r.m_ID, 9);
    EXPECT_TRUE(r.m_Enabled);
    EXPECT_TRUE(r.Erase(&db));
}

TEST_P(AutoSync, OtherKindsOfTheSameIDAreLeftAlone) {
    db.ExecuteSQL(u"INSERT INTO [AutoSyncList] ([ID], [Type], [Enabled]) VALUES (5, 3, 0)");
    AutoSyncList r;
    Set(r, 5, AutoSyncList::Project, true);
    EXPECT_FALSE(r.Read(&db));
    EXPECT_EQ(AutoSyncList::GetChecked(5, AutoSyncList::Project, &db), 1);
    ASSERT_TRUE(r.Save(&db));
    ASSERT_TRUE(r.Erase(&db));
    EXPECT_EQ(Rows(), 1);
    AutoSyncList other;
    Set(other, 5, 3, true);
    ASSERT_TRUE(other.Read(&db));
    EXPECT_FALSE(other.m_Enabled);
}

TEST_P(AutoSync, WithoutTheTableCheckedIsOneAndSaveReportsTheError) {
    db.ExecuteSQL(u"DROP TABLE [AutoSyncList]");
    EXPECT_FALSE(AutoSyncList::CheckTableExist(&db));
    EXPECT_EQ(AutoSyncList::GetChecked(1, AutoSyncList::Project, &db), 1);
    struct Recorder : platform::ui::Hooks {
        int boxes = 0;
        int MessageBox(const CStringW&, const CStringW&, UINT) override { return ++boxes, IDOK; }
    } hooks;
    platform::ui::Hooks* old = platform::ui::SetHooks(&hooks);
    AutoSyncList r;
    Set(r, 1, AutoSyncList::Project, false);
    EXPECT_FALSE(r.Save(&db));
    platform::ui::SetHooks(old);
    EXPECT_EQ(hooks.boxes, 1);
    AutoSyncList again;
    Set(again, 1, AutoSyncList::Project, false);
    EXPECT_FALSE(again.Read(&db));
}

KIV_DB_ENGINES(AutoSync);

}  // namespace
