// Customer companies in the database (SQLite and PostgreSQL): listing in
// rowsets with NULL replacements and measured long columns, single-row
// opening with its fix-ups, stamping on add and update (with and without
// the force flag), removal by negative ID, filters, and the persons of a
// company.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/clock.h"
#include "staffdesk/company/companylist.h"
#include "staffdesk/person/userlist.h"
#include "staffdesk/records/tests/directory_db.h"

using namespace directorytest;

namespace {

class Companies : public DirectoryDb {
protected:
    void AddCompany(int id, const char16_t* name, int optionFlags = 0) {
        Exec(u"INSERT INTO [CompanyList] ([CompanyID], [CompanyName], [OptionFlags]) VALUES (?, ?, ?)",
             {I(id), T(name), I(optionFlags)});
    }
    struct Listed {
        SPArray<SCompanyList> rows;
        int count = 0;
        ~Listed() { SCompanyList::ReleaseData(rows); }
    };
    void List(Listed& out, const char16_t* filter = u"", const char16_t* sort = u"[CompanyID]") {
        out.count = SCompanyList::ListupData(out.rows, &db, filter, sort);
    }
};

TEST_P(Companies, EmptyTableListsNothingAndLeavesTheArray) {
    SPArray<SCompanyList> rows;
    SCompanyList keep;
    rows.Add(&keep);
    EXPECT_EQ(SCompanyList::ListupData(rows, &db, u"", u""), 0);
    ASSERT_EQ(rows.GetSize(), 1);
    EXPECT_EQ(rows[0], &keep);
}

TEST_P(Companies, ListingReadsRowsetsOfAThousandInCursorOrder) {
    InsertRows(2500, u"INSERT INTO [CompanyList] ([CompanyID], [CompanyName]) VALUES (?, ?)", [](int i) {
        return std::vector<DbValue>{I(2499 - i), T(u"会社")};
    });
    SCompanyListBulk reader(&db);
    reader.SetRowsetSize(1000);
    reader.m_strSort = u"[CompanyID]";
    ASSERT_TRUE(reader.Open(CRecordset::forwardOnly, nullptr, CRecordset::useMultiRowFetch));
    std::vector<DWORD> rowsets;
    DWORD expected = 0;
    for (; !reader.IsEOF(); reader.MoveNext()) {
        rowsets.push_back(reader.GetRowsFetched());
        for (DWORD r = 0; r < reader.GetRowsFetched(); ++r) EXPECT_EQ(reader.GetCompanyID(static_cast<int>(r)), expected++);
    }
    EXPECT_EQ(rowsets, (std::vector<DWORD>{1000, 1000, 500}));

    Listed all;
    List(all, u"", u"[CompanyID] DESC");
    ASSERT_EQ(all.count, 2500);
    EXPECT_EQ(all.rows.GetSize(), 2500);
    EXPECT_EQ(all.rows[0]->m_CompanyID, 2499u);
    EXPECT_EQ(all.rows[2499]->m_CompanyID, 0u);
    EXPECT_EQ(all.rows[10]->m_pDatabase, nullptr);
}

TEST_P(Companies, NullColumnsListAsNoneZeroEmptyOrNullDate) {
    Exec(u"INSERT INTO [CompanyList] ([CompanyID]) VALUES (1)");
    Listed l;
    List(l);
    ASSERT_EQ(l.count, 1);
    const SCompanyList& c = *l.rows[0];
    for (DWORD v : {c.m_BusinessID, c.m_PrefectureID, c.m_CreatorID, c.m_UpdaterID, c.m_AccountingInfo.m_dwPrefectureID})
        EXPECT_EQ(v, 0x7FFFFFFFu);
    for (int v : {c.m_SpeedDial, c.m_CutoffDay, c.m_PaymentDay}) EXPECT_EQ(v, 0x7FFFFFFF);
    EXPECT_EQ(c.m_TradingFlags, 0u);
    EXPECT_EQ(c.m_OptionFlags, 0u);
    EXPECT_EQ(c.m_AccountingInfo.m_dwFlags, 0u);
    EXPECT_TRUE(c.m_CompanyName.IsEmpty() && c.m_Comment.IsEmpty() && c.m_AccountingInfo.m_strMemo.IsEmpty());
    EXPECT_EQ(c.m_CreatedDate.GetStatus(), COleDateTime::null);
    EXPECT_EQ(c.m_UpdatedDate.GetStatus(), COleDateTime::null);
}

TEST_P(Companies, LongColumnsAreMeasuredShortOnesCut) {
    const CStringW longComment(u'c', 3000);
    const CStringW longName(u'名', 150);
    Exec(u"INSERT INTO [CompanyList] ([CompanyID], [CompanyName], [Comment], [StationList]) VALUES (1, ?, NULL, '')",
         {T(longName.GetString())});
    {
        SCompanyListBulk reader(&db);
        reader.SetRowsetSize(10);
        ASSERT_TRUE(reader.Open(CRecordset::forwardOnly, nullptr, CRecordset::useMultiRowFetch));
        EXPECT_EQ(reader.GetWidth(13), 1024);  // [StationList]: nothing stored
        EXPECT_EQ(reader.GetWidth(14), 1024);  // [Comment]: NULL
        EXPECT_EQ(reader.GetCompanyName(0), longName.Left(100));
    }
    Exec(u"INSERT INTO [CompanyList] ([CompanyID], [Comment]) VALUES (2, ?)", {T(longComment.GetString())});
    Listed l;
    List(l);
    ASSERT_EQ(l.count, 2);
    EXPECT_EQ(l.rows[1]->m_Comment, longComment);
    EXPECT_EQ(l.rows[0]->m_CompanyName.GetLength(), 100);
    // The single-row exchange reads up to its own limit.
    SCompanyList one(&db);
    ASSERT_TRUE(one.Open(1));
    EXPECT_EQ(one.m_CompanyName, longName);
    // The measuring follows the filter.
    SCompanyListBulk filtered(&db);
    filtered.m_strFilter = u"[CompanyID] = 1";
    ASSERT_TRUE(filtered.Open(CRecordset::forwardOnly, nullptr, CRecordset::useMultiRowFetch));
    EXPECT_EQ(filtered.GetWidth(14), 1024);
}

TEST_P(Companies, OpenFindsTheRowAndRebuildsItsDepartments) {
    Exec(u"INSERT INTO [CompanyList] ([CompanyID], [CompanyName], [StationList], [SpeedDial]) VALUES (4, ?, ?, NULL)",
         {T(u"山田建設"), T(u"本社:03:04:1, 支店")});
    SCompanyList c(&db);
    EXPECT_FALSE(c.Open(5));
    EXPECT_FALSE(c.IsOpen());
    ASSERT_TRUE(c.Open(4));
    EXPECT_EQ(c.m_CompanyName, u"山田建設");
    EXPECT_EQ(c.m_SpeedDial, 0x7FFFFFFF);
    EXPECT_EQ(c.m_CutoffDay, 0x7FFFFFFF);
    ASSERT_EQ(c.GetStationCount(), 2);
    EXPECT_EQ(c.GetStationAt(0)->m_nSpeedDial, 1);
    EXPECT_EQ(c.GetStationAt(1)->m_strName, u"支店");
    // A copy from the pointer shares the database and re-reads the row when opened.
    SCompanyList again(&c);
    EXPECT_EQ(again.m_pDatabase, &db);
    EXPECT_EQ(again.m_strFilter, u"[CompanyID] = 4");
    ASSERT_TRUE(again.Open(AFX_DB_USE_DEFAULT_TYPE, nullptr, CRecordset::none));
    EXPECT_EQ(again.m_CompanyName, u"山田建設");
}

TEST_P(Companies, AddAndUpdateStampTheStaffMemberAndTime) {
    FixedClock clock;
    clock.SetLocal(2024, 4, 1, 9, 30, 15);
    ScopedClock scoped(clock);
    SCompanyList c(&db);
    c.m_strFilter = u"[CompanyID] = 10";
    ASSERT_TRUE(c.Open(AFX_DB_USE_DEFAULT_TYPE, nullptr, CRecordset::none));
    c.AddNew(3);
    c.m_CompanyID = 10;
    c.m_CompanyName = u"新会社";
    ASSERT_TRUE(c.AddStation(new SStationList(nullptr, u"本社", u"03", u"", 0x7FFFFFFF)));
    EXPECT_TRUE(c.Update(3));
    c.Close();

    ASSERT_TRUE(c.Open(10));
    EXPECT_EQ(c.m_CreatorID, 3u);
    EXPECT_EQ(c.m_UpdaterID, 3u);
    EXPECT_EQ(c.m_CreatedDate, COleDateTime(2024, 4, 1, 9, 30, 15));
    EXPECT_EQ(c.m_StationList, u"本社:03");

    // Unchanged: nothing is written and the stamps stay.
    clock.SetLocal(2024, 5, 2, 8, 0, 0);
    c.Edit();
    EXPECT_FALSE(c.Update(9, false));
    ASSERT_TRUE(c.Open(10));
    EXPECT_EQ(c.m_UpdaterID, 3u);
    EXPECT_EQ(c.m_UpdatedDate, COleDateTime(2024, 4, 1, 9, 30, 15));
    // Forced: stamped although nothing else changed.
    c.Edit();
    EXPECT_TRUE(c.Update(9, true));
    ASSERT_TRUE(c.Open(10));
    EXPECT_EQ(c.m_UpdaterID, 9u);
    EXPECT_EQ(c.m_UpdatedDate, COleDateTime(2024, 5, 2, 8, 0, 0));
    EXPECT_EQ(c.m_CreatorID, 3u);
    // A change stamps without the flag.
    clock.SetLocal(2024, 6, 3, 8, 0, 0);
    c.Edit();
    c.m_Tel = u"03-0000-0000";
    EXPECT_TRUE(c.Update(11));
    ASSERT_TRUE(c.Open(10));
    EXPECT_EQ(c.m_UpdaterID, 11u);
    EXPECT_EQ(c.m_Tel, u"03-0000-0000");
}

TEST_P(Companies, RemovedAndHiddenCompaniesByFilter) {
    AddCompany(1, u"見える");
    AddCompany(2, u"隠れる", 2);
    AddCompany(3, u"消える");
    SCompanyList c(&db);
    ASSERT_TRUE(c.Open(3));
    c.Edit();
    c.m_CompanyID = static_cast<DWORD>(-3);
    ASSERT_TRUE(c.Update(1));
    c.Close();

    SCompanyList live(&db);
    Listed all, visible, removed;
    List(all, live.m_strFilter);
    live.SetupFilterVisibleOnly();
    List(visible, live.m_strFilter);
    live.SetupFilterRemovedOnly();
    List(removed, live.m_strFilter);
    EXPECT_EQ(all.count, 2);
    ASSERT_EQ(visible.count, 1);
    EXPECT_EQ(visible.rows[0]->m_CompanyName, u"見える");
    ASSERT_EQ(removed.count, 1);
    EXPECT_EQ(static_cast<int>(removed.rows[0]->m_CompanyID), -3);
    EXPECT_TRUE(removed.rows[0]->IsHide() == false);
    EXPECT_TRUE(all.rows[1]->IsHide());
}

TEST_P(Companies, PersonsOfTheCompanyIncludeRemovedOnes) {
    AddCompany(1, u"A");
    AddCompany(2, u"B");
    for (int id : {5, -6, 7})
        Exec(u"INSERT INTO [UserList] ([UserID], [CompanyID]) VALUES (?, 1)", {I(id)});
    Exec(u"INSERT INTO [UserList] ([UserID], [CompanyID]) VALUES (8, 3)");
    SCompanyList c(&db);
    SArray<DWORD> ids;
    ids.Add(99);
    EXPECT_FALSE(c.GetUserIDs(ids));  // not open
    ASSERT_TRUE(c.Open(1));
    ASSERT_TRUE(c.GetUserIDs(ids));
    std::vector<int> got;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) got.push_back(static_cast<int>(ids[i]));
    std::sort(got.begin() + 1, got.end());
    EXPECT_EQ(got, (std::vector<int>{99, -6, 5, 7}));
    ASSERT_TRUE(c.Open(2));
    EXPECT_FALSE(c.GetUserIDs(ids));
}

KIV_DB_ENGINES(Companies);

}  // namespace
