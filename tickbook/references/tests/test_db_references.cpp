// The work orders' reference tables in the database (SQLite and
// PostgreSQL): initial values against listed NULLs, texts cut to the bulk
// width but whole through the record, the contractors' reading-first order
// and name forms, and the code tables' key order.
#include <gtest/gtest.h>

#include <cstdlib>

#include "staffdesk/records/tests/directory_db.h"
#include "tickbook/references/referenceschema.h"
#include "tickbook/references/referencetables.h"

using namespace directorytest;

namespace {

class References : public DirectoryDb {
protected:
    void SetUp() override {
        DirectoryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        staffdesk::CreateTables(db, tickbook::ReferenceTables());
    }
};

TEST_P(References, ContractorsStartAtMinusOneButListNullsAsNone) {
    SGeneralContractorList fresh;
    EXPECT_EQ(fresh.m_CompanyID, 0x7FFFFFFFu);
    EXPECT_EQ(fresh.m_SalesRankingLY, -1);
    EXPECT_EQ(fresh.m_OrderNumber, -1);
    EXPECT_EQ(fresh.m_PrefectureID, -1);
    EXPECT_EQ(fresh.m_HideFlag, 0);
    Exec(u"INSERT INTO [GeneralContractorList] ([CompanyID], [CompanyName]) VALUES (5, ?)", {T(u"株式会社 山田建設 ")});
    Listed<SGeneralContractorList> l(&db);
    ASSERT_EQ(l.count, 1);
    const SGeneralContractorList& c = *l.rows[0];
    EXPECT_EQ(c.m_SalesRankingLY, 0x7FFFFFFF);
    EXPECT_EQ(c.m_OrderNumber, 0x7FFFFFFF);
    EXPECT_EQ(c.m_HideFlag, 0x7FFFFFFF);
    EXPECT_EQ(c.m_PrefectureID, 0x7FFFFFFF);
    EXPECT_EQ(c.m_CompanyName, u"株式会社 山田建設 ");  // not trimmed
    SGeneralContractorList copy(c);
    copy.Initialize();
    EXPECT_EQ(copy.m_SalesRankingLY, -1);
    EXPECT_TRUE(copy.m_CompanyName.IsEmpty());
}

TEST_P(References, OrderTypeNamesAreCutInBulkButWholeInTheRecord) {
    const CStringW name(u'型', 60);
    Exec(u"INSERT INTO [OrderTypeList] ([OrderType], [Name], [OmittedName], [CategoryID]) VALUES (3, ?, 'o', NULL)",
         {T(name.GetString())});
    Listed<SOrderTypeList> l(&db);
    ASSERT_EQ(l.count, 1);
    EXPECT_EQ(l.rows[0]->m_Name, name.Left(49));
    EXPECT_EQ(l.rows[0]->m_CategoryID, 0x7FFFFFFF);
    SOrderTypeList one(&db);
    ASSERT_TRUE(one.Open());
    EXPECT_EQ(one.m_Name, name);
    SOrderTypeListBulk bulk(&db);
    bulk.SetRowsetSize(4);
    ASSERT_TRUE(bulk.Open(CRecordset::forwardOnly, nullptr, CRecordset::useMultiRowFetch | CRecordset::readOnly));
    EXPECT_EQ(bulk.GetName(0).GetLength(), 49);
    EXPECT_EQ(bulk.GetOmittedName(0), u"o");
    EXPECT_EQ(bulk.GetCategoryID(0), 0x7FFFFFFFu);
}

TEST_P(References, ContractorsSortByReadingThenRowsWithoutOne) {
    Exec(u"INSERT INTO [GeneralContractorList] ([CompanyID], [CompanyName], [CompanyNameRuby]) VALUES (1, 'a', ?), "
         u"(2, 'b', ''), (3, 'c', ?)",
         {T(u"イ"), T(u"ア")});
    Listed<SGeneralContractorList> l(&db);
    l.Sort();
    ASSERT_EQ(l.count, 3);
    EXPECT_EQ(l.rows[0]->m_CompanyNameRuby, u"ア");
    EXPECT_EQ(l.rows[1]->m_CompanyNameRuby, u"イ");
    EXPECT_EQ(l.rows[2]->m_CompanyID, 2u);
}

TEST_P(References, CodeTablesSortByTheirKey) {
    Exec(u"INSERT INTO [UseList] ([UseID], [ParentID], [Name], [CategoryID]) VALUES (30, 0, 'x', 1), (10, 30, 'y', 1), "
         u"(20, 30, 'z', 2)");
    Listed<SUseListDB> uses(&db);
    uses.Sort();
    EXPECT_EQ(uses.rows[0]->m_UseID, 10);
    EXPECT_EQ(uses.rows[0]->m_ParentID, 30);
    EXPECT_EQ(uses.rows[2]->m_UseID, 30);
    Exec(u"INSERT INTO [StructureStyleMaster] ([CategoryID], [Category]) VALUES (2, ?), (1, ?)", {T(u"鉄骨"), T(u"RC")});
    Listed<SStructureStyleMaster> cats(&db);
    cats.Sort();
    EXPECT_EQ(cats.rows[0]->m_Category, u"RC");
    EXPECT_EQ(cats.rows[1]->m_CategoryID, 2);
    Exec(u"INSERT INTO [StructureStyleList] ([StructureStyleID], [StructureStyleName], [CategoryID]) VALUES (4, ?, 2)",
         {T(u"SRC造")});
    SStructureStyleListBulk bulk(&db);
    ASSERT_TRUE(bulk.Open(CRecordset::forwardOnly, nullptr, CRecordset::useMultiRowFetch | CRecordset::readOnly));
    EXPECT_EQ(bulk.GetStructureStyleName(0), u"SRC造");
    EXPECT_EQ(bulk.GetStructureStyleID(0), 4u);
    SPArray<SUseListDBMaster> none;
    EXPECT_EQ(SUseListDBMaster::ListupData(none, &db, u"", u""), 0);
    EXPECT_EQ(none.GetSize(), 0);
}

KIV_DB_ENGINES(References);

TEST(ContractorNames, SymbolNameShortensLegalFormsWithoutBranch) {
    SGeneralContractorList c;
    c.m_CompanyName = u"株式会社 山田建設";
    EXPECT_EQ(c.GetSymbolName(true), u"(株)山田建設");
    EXPECT_EQ(c.GetSymbolName(false), u"株式会社 山田建設");
    EXPECT_EQ(c.GetCompanyName(2), u"株式会社 山田建設");
    c.m_strFilter = u"[CompanyID] = 1";
    c.m_strSort = u"[CompanyName]";
    SGeneralContractorList other;
    other.m_CompanyName = u"x";
    c.CopyData(&other);
    EXPECT_EQ(c.m_CompanyName, u"x");
    EXPECT_EQ(c.m_strFilter, u"[CompanyID] = 1");
    EXPECT_TRUE(c.m_strSort.IsEmpty());
}

}  // namespace
