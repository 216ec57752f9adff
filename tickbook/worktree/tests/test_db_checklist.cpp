// The work-order base record in the database (SQLite and PostgreSQL): new
// keys as the largest key + 1 (also for two processes adding at once),
// stamps of the logged-on staff member, unchanged rows left alone, trimmed
// names, the valid flags, the bulk reader's NULL values, and the equality
// of rows with its half-second dates.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "morv/registry.h"
#include "platform/core/clock.h"
#include "platform/os/settings.h"
#include "staffdesk/records/tests/directory_db.h"
#include "tickbook/worktree/checklist.h"

using namespace directorytest;

namespace {

// A work-order table of the base columns only.
class STestOrder : public SCheckList {
public:
    using SCheckList::SCheckList;
    CStringW GetDefaultSQL() override { return u"[TestOrders]"; }
};

// Re-reads a row other than the one just added.
class SWrongRereadOrder : public STestOrder {
public:
    using STestOrder::STestOrder;
    BOOL Requery() override {
        const BOOL done = STestOrder::Requery();
        m_ListID = 999;
        return done;
    }
};

class STestOrderBulk : public SCheckListBulk {
public:
    explicit STestOrderBulk(CDatabase* db) : SCheckListBulk(db, u"[TestOrders]", SCheckList::GetColumns()) {}
};

class CheckList : public DirectoryDb {
protected:
    void SetUp() override {
        DirectoryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setenv("XDG_CONFIG_HOME", (scratch->dir.path + "/config").c_str(), 1);
        db.ExecuteSQL(staffdesk::CreateTableSql(u"[TestOrders]", SCheckList::GetColumns(), u"[ListID]").GetString());
        Exec(u"INSERT INTO [UserList] ([UserID], [Account]) VALUES (7, 'taro@morv.co.jp'), (8, 'jiro@morv.co.jp')");
        SetLogon(u"taro@morv");
    }
    static void SetLogon(const char16_t* account) {
        ASSERT_TRUE(SRegKey::WriteString(HKEY_CURRENT_USER, u"Software\\Morv\\Kivsuite\\Directory\\LogonAccount", account));
    }
    // Adds a row through the record and returns its key.
    DWORD Add(const char16_t* name, CDatabase* on = nullptr) {
        STestOrder order(on != nullptr ? on : &db);
        order.m_strFilter = u"[ListID] = -1";
        if (!order.Open()) return 0xFFFFFFFF;
        order.AddNew();
        order.m_Name = name;
        if (!order.Update()) return 0xFFFFFFFF;
        return order.m_ListID;
    }
};

TEST_P(CheckList, NewKeysFollowTheLargestLiveKey) {
    EXPECT_EQ(Add(u"first"), 0u);
    Exec(u"DELETE FROM [TestOrders]");
    Exec(u"INSERT INTO [TestOrders] ([ListID]) VALUES (-5), (-1)");
    EXPECT_EQ(Add(u"after removed"), 0u);
    Exec(u"INSERT INTO [TestOrders] ([ListID]) VALUES (41), (3)");
    EXPECT_EQ(Add(u"next"), 42u);
    EXPECT_EQ(Add(u"next again"), 43u);
}

TEST_P(CheckList, AddedRowCarriesOneStaffIdAndOneTime) {
    FixedClock clock;
    clock.SetLocal(2024, 9, 1, 8, 15, 30);
    ScopedClock scoped(clock);
    STestOrder order(&db);
    ASSERT_TRUE(order.Open());
    order.AddNew();
    EXPECT_TRUE(order.m_strFilter.IsEmpty());
    order.m_Name = u"本社ビル";
    order.m_dwValidFlags = SCheckList::FloorListRead;
    ASSERT_TRUE(order.Update());
    EXPECT_EQ(order.m_ListID, 0u);
    EXPECT_EQ(order.m_strFilter, u"[ListID] = 0");
    EXPECT_EQ(order.m_CreatorID, 7u);
    EXPECT_EQ(order.m_UpdaterID, 7u);
    EXPECT_EQ(order.m_CreatedDate, COleDateTime(2024, 9, 1, 8, 15, 30));
    EXPECT_EQ(order.m_UpdatedDate, order.m_CreatedDate);
    EXPECT_EQ(order.m_dwValidFlags, SCheckList::FloorListRead);  // kept across the re-read
    EXPECT_EQ(order.m_WorkHours, 0.0);
    order.MoveFirst();
    EXPECT_EQ(order.m_dwValidFlags, 0u);

    // Unchanged: no stamp and nothing written.
    SetLogon(u"jiro@morv");
    clock.SetLocal(2024, 9, 2, 8, 0, 0);
    order.Edit();
    EXPECT_FALSE(order.Update());
    ASSERT_TRUE(order.OpenFromID(0));
    EXPECT_EQ(order.m_UpdaterID, 7u);
    // Changed: the writer of now.
    order.Edit();
    order.m_Amount = 1200000;
    ASSERT_TRUE(order.Update());
    ASSERT_TRUE(order.OpenFromID(0));
    EXPECT_EQ(order.m_UpdaterID, 8u);
    EXPECT_EQ(order.m_CreatorID, 7u);
    EXPECT_EQ(order.m_UpdatedDate, COleDateTime(2024, 9, 2, 8, 0, 0));
    // A staff member the directory does not know stamps none.
    SetLogon(u"nobody@morv");
    EXPECT_EQ(Add(u"x"), 1u);
    ASSERT_TRUE(order.OpenFromID(1));
    EXPECT_EQ(order.m_CreatorID, 0x7FFFFFFFu);
}

TEST_P(CheckList, NoKeyWithoutTheTableAndNothingWritten) {
    STestOrder order(&db);
    ASSERT_TRUE(order.Open());
    order.AddNew();
    order.m_Name = u"lost";
    Exec(u"DROP TABLE [TestOrders]");
    EXPECT_FALSE(order.Update());
    EXPECT_FALSE(db.InTransaction());
}

TEST_P(CheckList, ReReadOfAnotherRowRaises) {
    SWrongRereadOrder order(&db);
    ASSERT_TRUE(order.Open());
    order.AddNew();
    order.m_Name = u"x";
    EXPECT_THROW(order.Update(), CDBException);
    EXPECT_FALSE(db.InTransaction());
}

TEST_P(CheckList, NamesLoseTrailingBlanksCommentsOnlyInBulk) {
    Exec(u"INSERT INTO [TestOrders] ([ListID], [Name], [Comment], [Amount], [WorkHours]) VALUES (1, ?, ?, NULL, NULL)",
         {T(u"ビル  "), T(u"備考  ")});
    Exec(u"INSERT INTO [TestOrders] ([ListID], [Name]) VALUES (2, ?)", {T(u"二  ")});
    STestOrder order(&db);
    order.m_strSort = u"[ListID]";
    ASSERT_TRUE(order.Open());
    EXPECT_EQ(order.m_Name, u"ビル");
    EXPECT_EQ(order.m_Comment, u"備考  ");
    order.MoveNext();
    EXPECT_EQ(order.m_Name, u"二");

    STestOrderBulk bulk(&db);
    bulk.SetRowsetSize(10);
    bulk.m_strSort = u"[ListID]";
    ASSERT_TRUE(bulk.Open(CRecordset::forwardOnly, nullptr, CRecordset::useMultiRowFetch | CRecordset::readOnly));
    EXPECT_EQ(bulk.GetComment(0), u"備考");
    EXPECT_EQ(bulk.GetWorkHours(0), 2147483647.0);
    EXPECT_EQ(bulk.GetAmount(0), 0);
    EXPECT_EQ(bulk.GetCreatorID(0), 0x7FFFFFFFu);
    EXPECT_EQ(bulk.GetCreatedDate(0).GetStatus(), COleDateTime::null);
    SCheckList copy;
    bulk.CopyBase(1, copy);
    EXPECT_EQ(copy.m_ListID, 2u);
    EXPECT_EQ(copy.m_Name, u"二");
}

TEST_P(CheckList, TwoProcessesAddingAtOnceGetDistinctKeys) {
    constexpr int kEach = 300;
    int pipes[2][2];
    pid_t pids[2];
    for (int p = 0; p < 2; ++p) {
        ASSERT_EQ(pipe(pipes[p]), 0);
        pids[p] = fork();
        ASSERT_GE(pids[p], 0);
        if (pids[p] == 0) {
            close(pipes[p][0]);
            int rc = 0;
            try {
                CDatabase mine;
                mine.OpenEx(scratch->connect.c_str(), CDatabase::noOdbcDialog);
                for (int i = 0; i < kEach; ++i) {
                    DWORD key = Add(u"order", &mine);
                    if (write(pipes[p][1], &key, sizeof key) != sizeof key) rc = 2;
                }
            } catch (CException&) {
                rc = 1;
            }
            close(pipes[p][1]);
            _exit(rc);
        }
        close(pipes[p][1]);
    }
    std::vector<DWORD> keys;
    for (int p = 0; p < 2; ++p) {
        DWORD key;
        while (read(pipes[p][0], &key, sizeof key) == sizeof key) keys.push_back(key);
        close(pipes[p][0]);
        int status = 0;
        waitpid(pids[p], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child " << p << " status " << status;
    }
    ASSERT_EQ(keys.size(), 2u * kEach);
    std::set<DWORD> distinct(keys.begin(), keys.end());
    EXPECT_EQ(distinct.size(), 2u * kEach);
    EXPECT_EQ(*distinct.rbegin(), 2u * kEach - 1);
}

KIV_DB_ENGINES(CheckList);

TEST(CheckListEquality, DatesWithinHalfASecondAndNullsAlike) {
    SCheckList a, b;
    a.Initialize();
    b.Initialize();
    EXPECT_TRUE(a.Equality(&b));
    a.m_CreatedDate = COleDateTime(2024, 1, 1, 12, 0, 0);
    EXPECT_FALSE(a.Equality(&b));
    b.m_CreatedDate = a.m_CreatedDate;
    b.m_CreatedDate.m_dt = a.m_CreatedDate.m_dt + 0.4 / 86400.0;
    EXPECT_TRUE(a.Equality(&b));
    b.m_CreatedDate.m_dt = a.m_CreatedDate.m_dt + 0.6 / 86400.0;
    EXPECT_FALSE(a.Equality(&b));
    b.m_CreatedDate = a.m_CreatedDate;
    b.m_CreatedDate.SetStatus(COleDateTime::invalid);
    a.m_CreatedDate.SetStatus(COleDateTime::invalid);
    EXPECT_FALSE(a.Equality(&b));
    b.m_CreatedDate = a.m_CreatedDate = COleDateTime(2024, 1, 1, 12, 0, 0);
    b.m_Name = u"x";
    EXPECT_FALSE(a.Equality(&b));
    b.m_Name.Empty();
    b.m_WorkHours = 1e-9;
    EXPECT_FALSE(a.Equality(&b));
}

TEST(CheckListCopies, CopyDataPointsAtTheRowContinueDataTakesTexts) {
    SCheckList source;
    source.Initialize();
    source.m_ListID = 12;
    source.m_Name = u"名";
    source.m_Comment = u"注";
    source.m_Amount = 5;
    source.m_dwValidFlags = SCheckList::WorkContentRead;
    SCheckList copy;
    copy.m_strSort = u"[Name]";
    copy.CopyData(&source);
    EXPECT_EQ(copy.m_strFilter, u"[ListID] = 12");
    EXPECT_TRUE(copy.m_strSort.IsEmpty());
    EXPECT_EQ(copy.m_dwValidFlags, SCheckList::WorkContentRead);
    EXPECT_TRUE(copy.Equality(&source));
    SCheckList detached(source);
    EXPECT_EQ(detached.m_dwValidFlags, 0u);
    EXPECT_EQ(detached.m_Amount, 5);
    SCheckList continued;
    continued.Initialize();
    continued.m_dwValidFlags = 1;
    continued.ContinueData(&source);
    EXPECT_EQ(continued.m_Name, u"名");
    EXPECT_EQ(continued.m_Comment, u"注");
    EXPECT_EQ(continued.m_ListID, 0x7FFFFFFFu);
    EXPECT_EQ(continued.m_Amount, 0);
    EXPECT_EQ(continued.m_dwValidFlags, 0u);
    SCheckList assigned;
    assigned.Initialize();
    assigned = source;  // copies nothing
    EXPECT_EQ(assigned.m_ListID, 0x7FFFFFFFu);
}

}  // namespace
