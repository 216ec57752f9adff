// The order header in the database (SQLite and PostgreSQL) and without one:
// the texts of the coded columns, list types and categories, the payer,
// equality with its area tolerance and against other records, continuing
// an order, and trimming in the record and in the bulk reader.
#include <gtest/gtest.h>

#include "staffdesk/records/tests/directory_db.h"
#include "staffdesk/person/userlist.h"
#include "tickbook/worktree/checkinfo.h"

using namespace directorytest;

namespace {

class STestHeader : public SCheckInfo {
public:
    using SCheckInfo::SCheckInfo;
    CStringW GetDefaultSQL() override { return u"[TestHeaders]"; }
};

class STestHeaderBulk : public SCheckInfoBulk {
public:
    explicit STestHeaderBulk(CDatabase* db) : SCheckInfoBulk(db, u"[TestHeaders]", SCheckInfoBulk::GetHeaderColumns()) {}
};

TEST(OrderHeader, TextsOfCodes) {
    EXPECT_EQ(CStringW(SCheckInfo::GetArchitectureTypeText(0)), u"新築工事");
    EXPECT_EQ(CStringW(SCheckInfo::GetArchitectureTypeText(5)), u"解体工事");
    EXPECT_EQ(CStringW(SCheckInfo::GetArchitectureTypeText(6)), u"");
    EXPECT_EQ(CStringW(SCheckInfo::GetPlaceOfContactText(3)), u"現場事務所");
    EXPECT_EQ(CStringW(SCheckInfo::GetPlaceOfContactText(-1)), u"");
    EXPECT_EQ(CStringW(SCheckInfo::GetListTypeText(3)), u"型枠積算「施工図直し」");
    EXPECT_EQ(CStringW(SCheckInfo::GetListTypeText(8)), u"");
    EXPECT_EQ(CStringW(SCheckInfo::GetListCategoryText(5)), u"積算「型枠(設計図書)」");
    EXPECT_EQ(CStringW(SCheckInfo::GetListCategoryText(11)), u"製図「支保工図」");
    EXPECT_EQ(CStringW(SCheckInfo::GetListCategoryText(12)), u"");
    EXPECT_EQ(CStringW(SCheckInfo::GetListCategoryText(-1)), u"");
    SCheckInfo plain;
    plain.Initialize();
    EXPECT_EQ(plain.GetListType(), 0x7FFFFFFF);
    EXPECT_TRUE(plain.IsCategoryOf(ListCategory::All));
    EXPECT_FALSE(plain.IsCategoryOf(ListCategory::Estimation));
}

TEST(OrderHeader, PayerEqualityAndContinuing) {
    SCheckInfo a;
    a.Initialize();
    a.m_OrdererCompanyID = 4;
    EXPECT_EQ(a.GetPayerCompanyID(), 4u);
    a.m_PayerCompanyID = 6;
    EXPECT_EQ(a.GetPayerCompanyID(), 6u);

    a.m_TotalFloorSpace = 1000.0;
    SCheckInfo b(a);
    b.CopyData(&a);
    EXPECT_TRUE(a.Equality(&b));
    b.m_TotalFloorSpace = 1000.00005;
    EXPECT_TRUE(a.Equality(&b));
    b.m_TotalFloorSpace = 1000.0002;
    EXPECT_FALSE(a.Equality(&b));
    b.m_TotalFloorSpace = 1000.0;
    b.m_Address = u"x";
    EXPECT_FALSE(a.Equality(&b));
    SCheckList base;
    base.Initialize();
    EXPECT_FALSE(a.Equality(&base));

    // Continuing a finished order leaves the receiver unfinished.
    a.m_FinisherID = 3;
    a.m_FinishedDate = COleDateTime(2024, 5, 1, 0, 0, 0);
    a.m_Name = u"旧";
    a.m_ListID = 9;
    a.m_Message = u"申し送り";
    SCheckInfo next;
    next.Initialize();
    next.ContinueData(&a);
    EXPECT_EQ(next.m_Name, u"旧");
    EXPECT_EQ(next.m_Message, u"申し送り");
    EXPECT_EQ(next.m_PayerCompanyID, 6u);
    EXPECT_EQ(next.m_FinisherID, 0x7FFFFFFFu);
    EXPECT_EQ(next.m_FinishedDate.GetStatus(), COleDateTime::null);
    EXPECT_EQ(next.m_ListID, 0x7FFFFFFFu);
    // Assignment copies the header only.
    SCheckInfo assigned;
    assigned.Initialize();
    assigned = a;
    EXPECT_EQ(assigned.m_Message, u"申し送り");
    EXPECT_EQ(assigned.m_ListID, 0x7FFFFFFFu);
}

class OrderHeaders : public DirectoryDb {
protected:
    void SetUp() override {
        DirectoryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setenv("XDG_CONFIG_HOME", (scratch->dir.path + "/config").c_str(), 1);
        db.ExecuteSQL(staffdesk::CreateTableSql(u"[TestHeaders]", SCheckInfoBulk::GetHeaderColumns(), u"[ListID]").GetString());
    }
};

TEST_P(OrderHeaders, TrimmingNullsAndStamps) {
    Exec(u"INSERT INTO [TestHeaders] ([ListID], [Name], [Address], [Message], [Geocode_lon], [WorkHours], "
         u"[ArchitectureType], [OwnerCompanyName]) VALUES (1, 'n ', ?, ?, NULL, NULL, NULL, ?)",
         {T(u"東京都 "), T(u"伝言  "), T(u"施主 ")});
    STestHeader h(&db);
    ASSERT_TRUE(h.OpenFromID(1));
    EXPECT_EQ(h.m_Address, u"東京都");
    EXPECT_EQ(h.m_OwnerCompanyName, u"施主");
    EXPECT_EQ(h.m_Message, u"伝言  ");

    STestHeaderBulk bulk(&db);
    bulk.SetRowsetSize(5);
    ASSERT_TRUE(bulk.Open(CRecordset::forwardOnly, nullptr, CRecordset::useMultiRowFetch | CRecordset::readOnly));
    EXPECT_EQ(bulk.GetAddress(0), u"東京都");
    EXPECT_EQ(bulk.GetMessageW(0), u"伝言");
    EXPECT_EQ(bulk.GetLongitude(0), 0.0);
    EXPECT_EQ(bulk.GetWorkHours(0), 2147483647.0);
    EXPECT_EQ(bulk.GetArchitectureType(0), 0x7FFFFFFF);
    EXPECT_EQ(bulk.GetFinishedDate(0).GetStatus(), COleDateTime::null);
    SCheckInfo copy;
    bulk.CopyHeader(0, copy);
    EXPECT_EQ(copy.m_ListID, 1u);
    EXPECT_EQ(copy.m_Name, u"n");
    EXPECT_EQ(copy.m_OwnerCompanyName, u"施主");
    EXPECT_EQ(copy.m_Message, u"伝言");
    EXPECT_EQ(copy.m_BuildingSpace, 0.0);

    // A change of a header column alone stamps the row.
    Exec(u"INSERT INTO [UserList] ([UserID], [Account]) VALUES (3, ?)", {T(SUserList::GetLogonName().GetString())});
    h.Edit();
    h.m_Tel = u"03";
    ASSERT_TRUE(h.Update());
    ASSERT_TRUE(h.OpenFromID(1));
    EXPECT_EQ(h.m_Tel, u"03");
    EXPECT_EQ(h.m_UpdaterID, 3u);
    // Adding through a header writes the header's initial values too.
    h.AddNew();
    h.m_Name = u"新";
    ASSERT_TRUE(h.Update());
    EXPECT_EQ(h.m_ListID, 2u);
    EXPECT_EQ(h.m_PrefectureCode, 0x7FFFFFFF);
    EXPECT_EQ(h.m_FinishedDate.GetStatus(), COleDateTime::null);
}

KIV_DB_ENGINES(OrderHeaders);

}  // namespace
