// The upload history in [SyncLog]: the rows of one request, the newest row
// of a building, and the newest upload date, status and success date of a
// project, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include "jobbook/project/synclog.h"
#include "jobbook/project/tests/store_db.h"
#include "morv/database.h"
#include "platform/db/dialect.h"

namespace {

using namespace storetest;

constexpr const char16_t* kInsert =
    u"INSERT INTO [SyncLog] ([ID], [RecordType], [SyncStatus], [CreatedDate], [Remark], [RequestGuid]) "
    u"VALUES (?, ?, ?, ?, ?, ?)";
constexpr const char16_t* kGuidA = u"0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr const char16_t* kGuidB = u"7c9e6679-7425-40de-944b-e07fc1f90ae7";

class SyncLog : public StoreDb {
protected:
    void Row(int id, int type, int status, DbValue date, const char16_t* remark, const char16_t* guid) {
        Exec(kInsert, {I(id), I(type), I(status), date, remark ? T(remark) : Null(), guid ? T(guid) : Null()});
    }
    bool HasGuidColumn() {
        using namespace platform::db;
        const DbEngine e = db.GetEngine();
        return db.CountRows(ColumnExistsSql(e).c_str(), {DbValue::FromText(CatalogName(e, u"SyncLog")),
                                                         DbValue::FromText(CatalogName(e, u"RequestGuid"))}) > 0;
    }
};

TEST_P(SyncLog, OlderTableGetsTheGuidColumnOnce) {
    Exec(u"DROP TABLE [SyncLog]");
    Exec(kivtable::OldSyncLogTableSql());
    ASSERT_FALSE(HasGuidColumn());
    CArray<SSyncLog> logs;
    EXPECT_FALSE(SSyncLog::GetBuildingLog(&db, kGuidA, logs));
    EXPECT_TRUE(HasGuidColumn());
    Row(5, 2, 0, Stamp(2024, 1, 2, 3, 4, 5), u"ok", kGuidA);
    // A second addition would fail and list nothing.
    EXPECT_TRUE(SSyncLog::GetBuildingLog(&db, kGuidA, logs));
    ASSERT_EQ(logs.GetSize(), 1);
    EXPECT_EQ(logs[0].m_ID, 5u);
}

TEST_P(SyncLog, WithoutTheTableNothingIsFound) {
    Exec(u"DROP TABLE [SyncLog]");
    CArray<SSyncLog> logs;
    logs.SetSize(1);
    EXPECT_FALSE(SSyncLog::GetBuildingLog(&db, kGuidA, logs));
    EXPECT_EQ(logs.GetSize(), 1);
    SSyncLog log;
    EXPECT_FALSE(SSyncLog::GetLatestBuildingLog(&db, 1, log));
    EXPECT_EQ(SSyncLog::GetLatestUploadStatus(&db, 1), 3);
    EXPECT_EQ(SSyncLog::GetLatestUploadDate(&db, 1).GetStatus(), COleDateTime::null);
}

TEST_P(SyncLog, RequestRowsEachWithTheirOwnTexts) {
    Row(1, 2, 0, Stamp(2024, 1, 1, 9, 0, 0), u"一棟目", kGuidA);
    Row(2, 2, 1, Stamp(2024, 1, 1, 9, 0, 1), u"二棟目", kGuidA);
    Row(3, 0, 0, Stamp(2024, 1, 1, 9, 0, 2), u"project", kGuidA);  // not a building row
    Row(4, 2, 0, Null(), nullptr, kGuidB);
    CArray<SSyncLog> logs;
    ASSERT_TRUE(SSyncLog::GetBuildingLog(&db, kGuidA, logs));
    ASSERT_EQ(logs.GetSize(), 2);
    const SSyncLog& first = logs[0].m_ID == 1 ? logs[0] : logs[1];
    const SSyncLog& second = logs[0].m_ID == 1 ? logs[1] : logs[0];
    EXPECT_EQ(first.m_Remark, CStringW(u"一棟目"));
    EXPECT_EQ(second.m_Remark, CStringW(u"二棟目"));
    EXPECT_EQ(second.m_SyncStatus, 1);
    EXPECT_EQ(second.m_RequestGuid, CStringW(kGuidA));
    EXPECT_EQ(first.m_CreatedDate, COleDateTime(2024, 1, 1, 9, 0, 0));

    // The GUID is a LIKE pattern.
    CArray<SSyncLog> all;
    ASSERT_TRUE(SSyncLog::GetBuildingLog(&db, u"%", all));
    ASSERT_EQ(all.GetSize(), 3);
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
        if (all[i].m_ID != 4) continue;
        EXPECT_TRUE(all[i].m_Remark.IsEmpty());
        EXPECT_EQ(all[i].m_CreatedDate.GetStatus(), COleDateTime::null);
        EXPECT_EQ(all[i].m_RequestGuid, CStringW(kGuidB));
    }
    CArray<SSyncLog> none;
    EXPECT_FALSE(SSyncLog::GetBuildingLog(&db, u"no such request", none));
    EXPECT_EQ(none.GetSize(), 0);
}

TEST_P(SyncLog, NewestRows) {
    Row(9, 2, 1, Stamp(2024, 3, 1, 0, 0, 0), u"old", kGuidA);
    Row(9, 2, 4, Stamp(2024, 3, 2, 0, 0, 0), u"new", kGuidB);
    Row(9, 2, 0, Null(), u"undated", kGuidB);
    Row(9, 0, 2, Stamp(2024, 4, 1, 0, 0, 0), u"project old", kGuidA);
    Row(9, 0, 5, Stamp(2024, 4, 5, 6, 7, 8), u"project new", kGuidA);
    SSyncLog log;
    ASSERT_TRUE(SSyncLog::GetLatestBuildingLog(&db, 9, log));
    EXPECT_EQ(log.m_Remark, CStringW(u"new"));
    EXPECT_EQ(log.m_SyncStatus, 4);
    EXPECT_EQ(log.m_ID, 9u);
    EXPECT_EQ(log.m_RecordType, 2);
    EXPECT_FALSE(SSyncLog::GetLatestBuildingLog(&db, 10, log));
    EXPECT_EQ(SSyncLog::GetLatestUploadStatus(&db, 9), 5);
    EXPECT_EQ(SSyncLog::GetLatestUploadDate(&db, 9), COleDateTime(2024, 4, 5, 6, 7, 8));
    EXPECT_EQ(SSyncLog::GetLatestUploadStatus(&db, 8), 3);
    EXPECT_EQ(SSyncLog::GetLatestUploadDate(&db, 8).GetStatus(), COleDateTime::null);
}

TEST_P(SyncLog, NoProjectTouchesNoDatabase) {
    CDatabase closed;  // any query on it would raise
    EXPECT_EQ(SSyncLog::GetLatestUploadStatus(&closed, 0x7fffffff), 3);
    EXPECT_EQ(SSyncLog::GetLatestUploadDate(&closed, 0x7fffffff).GetStatus(), COleDateTime::null);
}

TEST_P(SyncLog, LatestSuccessAmongTheProjectsBuildings) {
    EXPECT_EQ(SSyncLog::GetLatestSuccessDate(&db, 1).GetStatus(), COleDateTime::null);  // no buildings
    Exec(u"INSERT INTO [Building] ([BuildingID], [ProjectID]) VALUES (?, ?)", {I(20), I(1)});
    Exec(u"INSERT INTO [Building] ([BuildingID], [ProjectID]) VALUES (?, ?)", {I(21), I(1)});
    Exec(u"INSERT INTO [Building] ([BuildingID], [ProjectID]) VALUES (?, ?)", {I(30), I(2)});
    EXPECT_EQ(SSyncLog::GetLatestSuccessDate(&db, 1).GetStatus(), COleDateTime::null);  // no rows
    Row(20, 2, 0, Stamp(2024, 5, 1, 0, 0, 0), u"", kGuidA);
    Row(21, 2, 0, Stamp(2024, 5, 2, 0, 0, 0), u"", kGuidA);
    Row(21, 2, 1, Stamp(2024, 5, 9, 0, 0, 0), u"failed", kGuidB);  // newer but not a success
    Row(30, 2, 0, Stamp(2024, 6, 1, 0, 0, 0), u"other project", kGuidB);
    Row(1, 0, 0, Stamp(2024, 7, 1, 0, 0, 0), u"project row", kGuidB);
    EXPECT_EQ(SSyncLog::GetLatestSuccessDate(&db, 1), COleDateTime(2024, 5, 2, 0, 0, 0));
}

TEST(SyncLogOrder, ByIDThenByValidDate) {
    auto make = [](DWORD id, int day) {
        SSyncLog log;
        log.m_ID = id;
        if (day) log.m_CreatedDate = COleDateTime(2024, 1, day, 0, 0, 0);
        return log;
    };
    struct Case {
        DWORD idA;
        int dayA;
        DWORD idB;
        int dayB;
        bool less;
    } cases[] = {
        {1, 9, 2, 1, true}, {2, 1, 1, 9, false}, {3, 1, 3, 2, true}, {3, 2, 3, 1, false},
        {3, 2, 3, 2, false}, {3, 0, 3, 2, false}, {3, 2, 3, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(make(c.idA, c.dayA) < make(c.idB, c.dayB), c.less) << c.idA << "/" << c.dayA;
    SSyncLog log = make(7, 3);
    log.m_Remark = u"kept";
    log.Initialize();
    EXPECT_EQ(log.m_ID, 0x7fffffffu);
    EXPECT_EQ(log.m_CreatedDate.GetStatus(), COleDateTime::null);
    EXPECT_EQ(log.m_Remark, CStringW(u"kept"));
}

KIV_DB_ENGINES(SyncLog);

}  // namespace
