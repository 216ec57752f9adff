// Persons in the database (SQLite and PostgreSQL): lookups by ID, company,
// logon account and e-mail address, the logged-on staff member's ID, NULL
// speed dials, listing, and stamping.
#include <gtest/gtest.h>

#include "morv/registry.h"
#include "platform/core/clock.h"
#include "platform/os/settings.h"
#include "staffdesk/person/userlist.h"
#include "staffdesk/records/tests/directory_db.h"

using namespace directorytest;

namespace {

class Persons : public DirectoryDb {
protected:
    void SetUp() override {
        DirectoryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setenv("XDG_CONFIG_HOME", (scratch->dir.path + "/config").c_str(), 1);
    }
    void AddPerson(int id, int company, const char16_t* account, const char16_t* email, const char16_t* name = u"") {
        Exec(u"INSERT INTO [UserList] ([UserID], [CompanyID], [Account], [Email], [Name]) VALUES (?, ?, ?, ?, ?)",
             {I(id), I(company), T(account), T(email), T(name)});
    }
    static void SetLogon(const char16_t* account) {
        ASSERT_TRUE(SRegKey::WriteString(HKEY_CURRENT_USER, u"Software\\Morv\\Kivsuite\\Directory\\LogonAccount", account));
    }
};

TEST_P(Persons, AccountLookupCompletesTheDomainAndSkipsRemovedPersons) {
    AddPerson(-1, 1, u"taro@morv.co.jp", u"");
    AddPerson(2, 1, u"taro@morv.co.jp", u"");
    AddPerson(3, 1, u"MORV\\hanako", u"");
    SUserList u(&db);
    ASSERT_TRUE(u.OpenFromAccount(u"taro@morv"));
    EXPECT_EQ(u.m_UserID, 2u);
    ASSERT_TRUE(u.OpenFromAccount(u"MORV\\hanako"));
    EXPECT_EQ(u.m_UserID, 3u);
    EXPECT_FALSE(u.OpenFromAccount(u"jiro@morv"));
    // Quotes in an account are data, not SQL.
    EXPECT_FALSE(u.OpenFromAccount(u"x' or '1'='1"));
    EXPECT_FALSE(u.OpenFromAccount(u"x'; DELETE FROM [UserList]; --"));
    SPArray<SUserList> rows;
    EXPECT_EQ(SUserList::ListupData(rows, &db, u"", u""), 3);
    SUserList::ReleaseData(rows);
}

TEST_P(Persons, LogonUserIdComesFromTheAccountOrIsNone) {
    AddPerson(7, 1, u"taro@morv.co.jp", u"");
    SetLogon(u"taro@morv");
    EXPECT_EQ(SUserList::GetLogonUserID(&db), 7u);
    SUserList u(&db);
    ASSERT_TRUE(u.OpenFromLogonUser());
    EXPECT_EQ(u.m_UserID, 7u);
    SetLogon(u"nobody@morv");
    EXPECT_EQ(SUserList::GetLogonUserID(&db), 0x7FFFFFFFu);
    EXPECT_FALSE(u.OpenFromLogonUser());
    AddPerson(8, 1, u"nobody@morv.co.jp", u"");
    AddPerson(9, 1, u"nobody@morv.co.jp", u"");
    const DWORD shared = SUserList::GetLogonUserID(&db);
    EXPECT_TRUE(shared == 8u || shared == 9u);
}

TEST_P(Persons, EmailLookupNarrowsByTenCharactersAndMatchesWholeAddressWithoutCase) {
    AddPerson(1, 1, u"", u"yamada.taro@a.example");
    AddPerson(2, 1, u"", u"yamada.taro@b.example");
    AddPerson(3, 1, u"", u"ab@c.jp");
    AddPerson(-4, 1, u"", u"gone@c.jp");
    SUserList u(&db);
    ASSERT_TRUE(u.OpenFromEmail(u"YAMADA.TARO@B.EXAMPLE"));
    EXPECT_EQ(u.m_UserID, 2u);
    EXPECT_EQ(u.m_strFilter, u"[UserID] = 2");
    ASSERT_TRUE(u.OpenFromEmail(u"ab@c.jp"));
    EXPECT_EQ(u.m_UserID, 3u);
    EXPECT_FALSE(u.OpenFromEmail(u"yamada.taro@c.example"));
    EXPECT_FALSE(u.IsOpen());
    EXPECT_FALSE(u.OpenFromEmail(u"gone@c.jp"));
    EXPECT_FALSE(u.OpenFromEmail(u"' or 1=1 --"));
    EXPECT_FALSE(u.IsOpen());
}

TEST_P(Persons, OpeningByIdAndCompanyIncludesRemovedPersons) {
    AddPerson(1, 5, u"", u"", u"A");
    AddPerson(-2, 5, u"", u"", u"B");
    AddPerson(3, 6, u"", u"", u"C");
    SUserList u(&db);
    ASSERT_TRUE(u.Open(static_cast<DWORD>(-2)));
    EXPECT_EQ(u.m_Name, u"B");
    EXPECT_FALSE(u.Open(4));
    ASSERT_TRUE(u.OpenFromCompanyID(5));
    int count = 0;
    for (; !u.IsEOF(); u.MoveNext()) ++count;
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(u.OpenFromCompanyID(7));
}

TEST_P(Persons, NullSpeedDialReadsAsNoneEverywhere) {
    Exec(u"INSERT INTO [UserList] ([UserID], [SpeedDial], [Name]) VALUES (1, NULL, ?)", {T(u"名前  ")});
    Exec(u"INSERT INTO [UserList] ([UserID], [SpeedDial]) VALUES (2, 5)");
    Exec(u"INSERT INTO [UserList] ([UserID], [SpeedDial]) VALUES (3, NULL)");
    SUserList u(&db);
    u.m_strSort = u"[UserID]";
    ASSERT_TRUE(u.Open(AFX_DB_USE_DEFAULT_TYPE, nullptr, CRecordset::none));
    EXPECT_EQ(u.m_SpeedDial, 0x7FFFFFFF);
    u.MoveNext();
    EXPECT_EQ(u.m_SpeedDial, 5);
    u.MoveNext();
    EXPECT_EQ(u.m_SpeedDial, 0x7FFFFFFF);
    ASSERT_TRUE(u.Open(1));
    EXPECT_EQ(u.m_SpeedDial, 0x7FFFFFFF);

    SUserListBulk bulk(&db);
    bulk.SetRowsetSize(10);
    bulk.m_strSort = u"[UserID]";
    ASSERT_TRUE(bulk.Open(CRecordset::forwardOnly, nullptr, CRecordset::useMultiRowFetch));
    EXPECT_EQ(bulk.GetSpeedDial(0), 0x7FFFFFFF);
    EXPECT_EQ(bulk.GetSpeedDial(1), 5);
    EXPECT_EQ(bulk.GetCompanyID(0), 0x7FFFFFFFu);
    EXPECT_EQ(bulk.GetName(0), u"名前  ");  // not trimmed
    EXPECT_EQ(bulk.GetCreatedDate(0).GetStatus(), COleDateTime::null);

    SPArray<SUserList> rows;
    ASSERT_EQ(SUserList::ListupData(rows, &db, u"[UserID] >= 0", u"[UserID]"), 3);
    EXPECT_EQ(rows[0]->m_SpeedDial, 0x7FFFFFFF);
    EXPECT_EQ(rows[0]->m_CompanyID, 0x7FFFFFFFu);
    EXPECT_EQ(rows[0]->m_Name, u"名前  ");
    SUserList::ReleaseData(rows);
}

TEST_P(Persons, StampsOnAddAndOnChangedUpdatesOnly) {
    FixedClock clock;
    clock.SetLocal(2024, 7, 1, 10, 0, 0);
    ScopedClock scoped(clock);
    SUserList u(&db);
    ASSERT_TRUE(u.Open(AFX_DB_USE_DEFAULT_TYPE, nullptr, CRecordset::none));
    u.AddNew(4);
    u.m_UserID = 11;
    u.m_Name = u"新人";
    ASSERT_TRUE(u.Update(4));
    ASSERT_TRUE(u.Open(11));
    EXPECT_EQ(u.m_CreatorID, 4u);
    EXPECT_EQ(u.m_UpdaterID, 4u);
    EXPECT_EQ(u.m_CreatedDate, COleDateTime(2024, 7, 1, 10, 0, 0));
    clock.SetLocal(2024, 8, 1, 10, 0, 0);
    u.Edit();
    EXPECT_FALSE(u.Update(5));
    ASSERT_TRUE(u.Open(11));
    EXPECT_EQ(u.m_UpdaterID, 4u);
    u.Edit();
    u.m_Post = u"主任";
    ASSERT_TRUE(u.Update(5));
    ASSERT_TRUE(u.Open(11));
    EXPECT_EQ(u.m_UpdaterID, 5u);
    EXPECT_EQ(u.m_UpdatedDate, COleDateTime(2024, 8, 1, 10, 0, 0));
}

TEST_P(Persons, BulkReaderOpensAClosedDatabaseItself) {
    if (Pg()) GTEST_SKIP() << "the default data source is the embedded database";
    // The test's home folder holds the embedded database, which gets the
    // directory's tables on first use.
    CDatabase closed;
    SUserListBulk bulk(&closed);
    ASSERT_TRUE(bulk.Open(CRecordset::forwardOnly, nullptr, CRecordset::useMultiRowFetch));
    EXPECT_TRUE(closed.IsOpen());
    EXPECT_TRUE(bulk.IsEOF());
    bulk.Close();
    closed.Close();
}

KIV_DB_ENGINES(Persons);

}  // namespace
