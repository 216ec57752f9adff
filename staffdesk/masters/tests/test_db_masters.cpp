// The directory's master tables in the database (SQLite and PostgreSQL):
// initial values, listing with NULL replacements and trimmed texts, the
// business list's trimming after each fetch, the sort orders, and the
// team table's bind order.
#include <gtest/gtest.h>

#include <cstdlib>

#include "staffdesk/masters/masters.h"
#include "staffdesk/records/tests/directory_db.h"

using namespace directorytest;

namespace {

class Masters : public DirectoryDb {};

TEST_P(Masters, BusinessNamesLoseTrailingBlanksInListingAndAfterEachFetch) {
    Exec(u"INSERT INTO [Business] ([BusinessID], [IndexNum], [Name], [NameRuby], [Deleted]) VALUES (1, NULL, ?, ?, NULL)",
         {T(u"建設業   "), T(u"けんせつ ")});
    Exec(u"INSERT INTO [Business] ([BusinessID], [IndexNum], [Name], [NameRuby], [Deleted]) VALUES (2, 3, ?, ?, 1)",
         {T(u"設計  "), T(u"せっけい\t")});
    Listed<SBusinessList> l(&db, u"[BusinessID]");
    ASSERT_EQ(l.count, 2);
    EXPECT_EQ(l.rows[0]->m_Name, u"建設業");
    EXPECT_EQ(l.rows[0]->m_NameRuby, u"けんせつ");
    EXPECT_EQ(l.rows[0]->m_IndexNum, 0x7FFFFFFF);
    EXPECT_EQ(l.rows[0]->m_Deleted, 0);
    EXPECT_EQ(l.rows[1]->m_Deleted, 1);
    EXPECT_EQ(l.rows[1]->m_NameRuby, u"せっけい");

    SBusinessList open(&db);
    open.m_strSort = u"[BusinessID]";
    ASSERT_TRUE(open.Open());
    EXPECT_EQ(open.m_Name, u"建設業");
    open.MoveNext();
    EXPECT_EQ(open.m_Name, u"設計");

    SBusinessListBulk bulk(&db);
    bulk.SetRowsetSize(5);
    bulk.m_strSort = u"[BusinessID]";
    ASSERT_TRUE(bulk.Open(CRecordset::forwardOnly, nullptr, CRecordset::useMultiRowFetch | CRecordset::readOnly));
    EXPECT_EQ(bulk.GetName(0), u"建設業");
    EXPECT_EQ(bulk.GetIndex(0), 0x7FFFFFFF);
    EXPECT_EQ(bulk.GetDeleted(0), 0);
    EXPECT_EQ(bulk.GetDeleted(1), 1);
}

TEST_P(Masters, BusinessOrderIsReadingNameIndexThenId) {
    auto add = [&](int id, int index, const char16_t* name, const char16_t* ruby) {
        Exec(u"INSERT INTO [Business] ([BusinessID], [IndexNum], [Name], [NameRuby]) VALUES (?, ?, ?, ?)",
             {I(id), I(index), T(name), T(ruby)});
    };
    add(1, 5, u"同じ", u"おなじ");
    add(2, 4, u"同じ", u"おなじ");
    add(3, 4, u"同じ", u"おなじ");
    add(4, 0, u"別", u"あ");
    Listed<SBusinessList> l(&db);
    l.Sort();
    std::vector<DWORD> ids;
    for (INT_PTR i = 0; i < l.rows.GetSize(); ++i) ids.push_back(l.rows[i]->m_BusinessID);
    EXPECT_EQ(ids, (std::vector<DWORD>{4, 2, 3, 1}));
}

TEST_P(Masters, PrefecturesByDistrictOfficesByOrderTeamsByTeamThenOffice) {
    Exec(u"INSERT INTO [Prefecture] ([PrefectureID], [Name], [DistrictID]) VALUES (1, 'a', 2), (40, 'b', 1), (2, 'c', 1)");
    Listed<SNewPrefectureList> p(&db);
    p.Sort();
    EXPECT_EQ(p.rows[0]->m_PrefectureID, 2);
    EXPECT_EQ(p.rows[1]->m_PrefectureID, 40);
    EXPECT_EQ(p.rows[2]->m_PrefectureID, 1);

    Exec(u"INSERT INTO [MORVStationMaster] ([MORVStationID], [StationName], [OrderNumber]) VALUES (1, 'x', NULL), "
         u"(2, 'y', 5), (3, 'z', 5), (4, 'w', 0)");
    Listed<SStationMaster> s(&db);
    s.Sort();
    EXPECT_EQ(s.rows[0]->m_MORVStationID, 4);
    EXPECT_EQ(s.rows[3]->m_MORVStationID, 1);
    EXPECT_EQ(s.rows[3]->m_OrderNumber, 0x7FFFFFFF);
    SStationMaster* pair[] = {s.rows[1], s.rows[2]};
    EXPECT_EQ(SStationMaster::Compare(&pair[0], &pair[1]), 0);

    Exec(u"INSERT INTO [MORVTeamMaster] ([MORVStationID], [MORVTeamID], [TeamName]) VALUES (2, 1, ?), (1, 1, ?), (1, 0, ?)",
         {T(u"二課 "), T(u"一課"), T(u"零課")});
    Listed<STeamMaster> t(&db);
    t.Sort();
    EXPECT_EQ(t.rows[0]->m_TeamName, u"零課");
    EXPECT_EQ(t.rows[1]->m_MORVStationID, 1);
    EXPECT_EQ(t.rows[2]->m_MORVStationID, 2);
    EXPECT_EQ(t.rows[2]->m_TeamName, u"二課");

    STeamMasterBulk bulk(&db);
    bulk.SetRowsetSize(5);
    bulk.m_strFilter = u"[MORVStationID] = 2";
    ASSERT_TRUE(bulk.Open(CRecordset::forwardOnly, nullptr, CRecordset::useMultiRowFetch | CRecordset::readOnly));
    EXPECT_EQ(bulk.GetStationID(0), 2u);
    EXPECT_EQ(bulk.GetTeamID(0), 1u);
    EXPECT_EQ(bulk.GetTeamName(0), u"二課");
}

TEST_P(Masters, AssignmentsAndDistrictsWithNullsAndInitialValues) {
    SAssignmentMaster fresh;
    EXPECT_EQ(fresh.m_MORVAssignmentID, 0);
    EXPECT_EQ(fresh.m_MORVTeamID, 0);
    EXPECT_EQ(fresh.m_AssignmentStartDate.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(fresh.m_AssignmentEndDate.m_dt, 0.0);
    Exec(u"INSERT INTO [MORVAssignmentMaster] ([MORVAssignmentID], [UserID], [AssignmentStartDate], [AssignmentEndDate], "
         u"[MORVStationID], [MORVTeamID]) VALUES (2, 7, ?, NULL, NULL, 3), (1, 7, NULL, NULL, 1, 1)",
         {DbValue::FromTimestamp(TIMESTAMP_STRUCT{2024, 4, 1, 0, 0, 0, 0})});
    Listed<SAssignmentMaster> a(&db);
    a.Sort();
    ASSERT_EQ(a.count, 2);
    const SAssignmentMaster& second = *a.rows[1];
    EXPECT_EQ(second.m_MORVAssignmentID, 2);
    EXPECT_EQ(second.m_AssignmentStartDate, COleDateTime(2024, 4, 1, 0, 0, 0));
    EXPECT_EQ(second.m_AssignmentEndDate.GetStatus(), COleDateTime::null);
    EXPECT_EQ(second.m_MORVStationID, 0x7FFFFFFF);
    SAssignmentMaster copy(second);
    EXPECT_EQ(copy.m_pDatabase, nullptr);
    EXPECT_EQ(copy.m_MORVTeamID, 3);

    Exec(u"INSERT INTO [DistrictMaster] ([DistrictID], [District]) VALUES (3, ?), (1, NULL)", {T(u"関東  ")});
    Listed<SDistrictList> d(&db);
    d.Sort();
    EXPECT_EQ(d.rows[0]->m_District, u"");
    EXPECT_EQ(d.rows[1]->m_District, u"関東");
    // Assignment keeps the target's own database and filter.
    SDistrictList target(&db);
    target.m_strFilter = u"[DistrictID] = 3";
    target = *d.rows[1];
    EXPECT_EQ(target.m_pDatabase, &db);
    EXPECT_EQ(target.m_strFilter, u"[DistrictID] = 3");
    EXPECT_EQ(target.m_District, u"関東");
}

TEST_P(Masters, NamesLongerThanTheBulkWidthArriveCut) {
    const CStringW name(u'長', 80);
    Exec(u"INSERT INTO [DistrictMaster] ([DistrictID], [District]) VALUES (1, ?)", {T(name.GetString())});
    Listed<SDistrictList> d(&db);
    ASSERT_EQ(d.count, 1);
    EXPECT_EQ(d.rows[0]->m_District, name.Left(49));
    SDistrictList one(&db);
    ASSERT_TRUE(one.Open());
    EXPECT_EQ(one.m_District, name);
}

KIV_DB_ENGINES(Masters);

TEST(MasterOrder, DifferencesWrapAroundIn32Bits) {
    SDistrictList a, b;
    a.m_DistrictID = 0x7FFFFFFF;
    b.m_DistrictID = -1;
    SDistrictList *pa = &a, *pb = &b;
    EXPECT_LT(SDistrictList::Compare(&pa, &pb), 0);  // 0x7FFFFFFF - (-1) wraps to a negative difference
}

}  // namespace
