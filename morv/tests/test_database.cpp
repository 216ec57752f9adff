// Database support on SQLite and PostgreSQL: the sealed connection, the ID
// counters of [IDManager] (also under two competing processes), objects in
// large binary columns with their exact archive bytes, and the counting,
// listing and measuring recordsets.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "morv/database.h"
#include "platform/core/archive.h"
#include "platform/db/datasource.h"
#include "platform/db/value.h"
#include "platform/tests/db_testenv.h"

using dbtest::DbTest;
using platform::db::DbValue;

namespace {

// An object whose archive is a DWORD count and the bytes.
class SBlob : public CObject {
public:
    SBlob() = default;
    explicit SBlob(std::vector<BYTE> b) : bytes(std::move(b)) {}
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << static_cast<DWORD>(bytes.size());
            if (!bytes.empty()) ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        } else {
            DWORD n = 0;
            ar >> n;
            bytes.resize(n);
            if (n != 0) ar.EnsureRead(bytes.data(), n);
        }
    }
    std::vector<BYTE> bytes;
};

std::vector<BYTE> Pattern(size_t n) {
    std::vector<BYTE> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<BYTE>((i * 31) ^ (i >> 8));
    return v;
}

// ---- connection ---------------------------------------------------------------

class DatabaseEx : public DbTest {};

TEST_P(DatabaseEx, ConnectStringIsEmptyAfterOpenAndOptionsAreChecked) {
    CDatabaseEx ex;
    EXPECT_THROW(ex.OpenEx(scratch->connect.c_str(), CDatabase::noOdbcDialog | CDatabase::forceOdbcDialog),
                 CInvalidArgException);
    EXPECT_FALSE(ex.IsOpen());
    ASSERT_TRUE(ex.OpenEx(scratch->connect.c_str(), CDatabase::noOdbcDialog));
    EXPECT_TRUE(ex.GetConnect().IsEmpty());
    EXPECT_TRUE(ex.HasProtectedConnect());
    EXPECT_FALSE(ex.OpenEx(scratch->connect.c_str(), CDatabase::forceOdbcDialog));
    EXPECT_FALSE(ex.IsOpen());
    EXPECT_THROW(ex.ExecuteSQL(u"SELECT 1"), CDBException);
}

KIV_DB_ENGINES(DatabaseEx);

// ---- ID counters ----------------------------------------------------------------

class IdCounters : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        platform::db::CreateSystemTables(db);  // an empty [IDManager]
    }
    std::vector<LONG> Row() {
        SIDManager rs(&db);
        EXPECT_TRUE(rs.Open());
        return {rs.m_UserID, rs.m_CompanyID, rs.m_ProjectID, rs.m_BuildingID, rs.m_ChargeID};
    }
};

TEST_P(IdCounters, FirstIdOfAnEmptyTableIsZero) {
    EXPECT_EQ(SIDManager::IncProjectID(&db), 0u);
    EXPECT_EQ(Row(), (std::vector<LONG>{0, 0, 1, 0, 0}));
    EXPECT_EQ(db.CountRows(u"SELECT [UserID] FROM [IDManager]", {}), 1);
    EXPECT_EQ(SIDManager::IncProjectID(&db), 1u);
}

TEST_P(IdCounters, EachFunctionAdvancesItsOwnColumn) {
    db.ExecuteSQL(u"INSERT INTO [IDManager] ([UserID],[CompanyID],[ProjectID],[BuildingID],[ChargeID]) "
                  u"VALUES (10, 20, 30, 41, 50)");
    struct Case {
        DWORD (*inc)(CDatabase*);
        DWORD expected;
        std::vector<LONG> after;
    } cases[] = {
        {SIDManager::IncBuildingID, 41, {10, 20, 30, 42, 50}}, {SIDManager::IncUserID, 10, {11, 20, 30, 42, 50}},
        {SIDManager::IncCompanyID, 20, {11, 21, 30, 42, 50}},  {SIDManager::IncProjectID, 30, {11, 21, 31, 42, 50}},
        {SIDManager::IncChargeID, 50, {11, 21, 31, 42, 51}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.inc(&db), c.expected);
        EXPECT_EQ(Row(), c.after);
    }
}

TEST_P(IdCounters, OpenAddsTheMissingRow) {
    SIDManager rs(&db);
    ASSERT_TRUE(rs.Open());
    EXPECT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.m_BuildingID, 0);
    EXPECT_EQ(db.CountRows(u"SELECT [UserID] FROM [IDManager]", {}), 1);
}

TEST_P(IdCounters, NoneIsNeverHandedOut) {
    db.ExecuteSQL(u"INSERT INTO [IDManager] ([UserID],[CompanyID],[ProjectID],[BuildingID],[ChargeID]) "
                  u"VALUES (-5, 0, 0, 2147483646, 0)");
    // The last ID below "none" is still given; then the counter stops.
    EXPECT_EQ(SIDManager::IncBuildingID(&db), 0x7ffffffeu);
    EXPECT_EQ(Row(), (std::vector<LONG>{-5, 0, 0, 0x7fffffff, 0}));
    EXPECT_EQ(SIDManager::IncBuildingID(&db), DB_ID_NONE);
    EXPECT_EQ(SIDManager::IncBuildingID(&db), DB_ID_NONE);
    // A damaged (negative) counter gives nothing either.
    EXPECT_EQ(SIDManager::IncUserID(&db), DB_ID_NONE);
    EXPECT_EQ(Row(), (std::vector<LONG>{-5, 0, 0, 0x7fffffff, 0}));
}

TEST_P(IdCounters, AnIdTakenInsideATransactionStaysTakenWhetherOrNotItCommits) {
    db.ExecuteSQL(u"CREATE TABLE [Work] ([ID] int NULL)");
    enum class End { RolledBack, Committed, BackToASavepointThenRolledBack, BackToASavepointThenCommitted };
    struct Case {
        const char* name;
        End end;
        bool emptyTable;  // the counter's row is added inside the transaction
    };
    const Case cases[] = {{"rolled back", End::RolledBack, false},
                          {"committed", End::Committed, false},
                          {"back to a savepoint, then rolled back", End::BackToASavepointThenRolledBack, false},
                          {"back to a savepoint, then committed", End::BackToASavepointThenCommitted, false},
                          {"the row added, rolled back", End::RolledBack, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.ExecuteSQL(u"DELETE FROM [IDManager]");
        db.ExecuteSQL(u"DELETE FROM [Work]");
        if (!c.emptyTable)
            db.ExecuteSQL(u"INSERT INTO [IDManager] ([UserID],[CompanyID],[ProjectID],[BuildingID],[ChargeID]) "
                          u"VALUES (0, 0, 0, 7, 0)");
        const DWORD first = c.emptyTable ? 0 : 7;
        // The caller writes first (and so holds the lock where the engine has one).
        ASSERT_TRUE(db.BeginTrans());
        db.ExecuteSQL(u"INSERT INTO [Work] ([ID]) VALUES (1)");
        std::set<DWORD> handed{SIDManager::IncBuildingID(&db)};
        EXPECT_EQ(*handed.begin(), first);
        const bool savepoint = c.end == End::BackToASavepointThenRolledBack || c.end == End::BackToASavepointThenCommitted;
        if (savepoint) {
            db.ExecuteSQL(u"SAVEPOINT caller");
            handed.insert(SIDManager::IncBuildingID(&db));
            handed.insert(SIDManager::IncBuildingID(&db));
            db.ExecuteSQL(u"ROLLBACK TO SAVEPOINT caller");
            // What the savepoint took back is not handed out again.
            const DWORD again = SIDManager::IncBuildingID(&db);
            EXPECT_EQ(again, first + 3);
            handed.insert(again);
        }
        if (c.end == End::Committed || c.end == End::BackToASavepointThenCommitted) db.CommitTrans();
        else db.Rollback();
        // The caller's own write went as the caller said.
        const bool committed = c.end == End::Committed || c.end == End::BackToASavepointThenCommitted;
        EXPECT_EQ(db.CountRows(u"SELECT [ID] FROM [Work]", {}), committed ? 1 : 0);
        // Another program is handed none of them.
        CDatabase other;
        ASSERT_TRUE(other.OpenEx(scratch->connect.c_str(), CDatabase::noOdbcDialog));
        const DWORD next = SIDManager::IncBuildingID(&other);
        EXPECT_EQ(next, first + (savepoint ? 4 : 1));
        EXPECT_EQ(handed.count(next), 0u);
        EXPECT_EQ(Row()[3], static_cast<LONG>(next + 1));
        EXPECT_EQ(db.CountRows(u"SELECT [UserID] FROM [IDManager]", {}), 1);
    }
}

class IdCountersWithoutTable : public DbTest {};

TEST_P(IdCountersWithoutTable, NoneWhenTheTableIsMissing) {
    EXPECT_EQ(SIDManager::IncUserID(&db), DB_ID_NONE);
    EXPECT_EQ(SIDManager::IncBuildingID(&db), DB_ID_NONE);
    // The connection is usable afterwards: no transaction was left open.
    EXPECT_FALSE(db.InTransaction());
    db.ExecuteSQL(u"CREATE TABLE [After] ([A] int NULL)");
}

KIV_DB_ENGINES(IdCountersWithoutTable);

TEST(IdCountersDefault, WithoutADatabaseTheSystemDataSourceIsUsed) {
    dbtest::TempDir dir;  // the embedded database goes into its data folder
    EXPECT_EQ(SIDManager::IncChargeID(nullptr), 0u);
    EXPECT_EQ(SIDManager::IncChargeID(nullptr), 1u);
    SIDManager rs;
    ASSERT_TRUE(rs.Open());
    EXPECT_EQ(rs.m_ChargeID, 2);
    EXPECT_EQ(rs.m_UserID, 0);
}

TEST_P(IdCounters, TwoProcessesNeverGetTheSameId) {
    constexpr int kEach = 1000;
    int pipes[2][2];
    pid_t pids[2];
    for (int p = 0; p < 2; ++p) {
        ASSERT_EQ(pipe(pipes[p]), 0);
        pids[p] = fork();
        ASSERT_GE(pids[p], 0);
        if (pids[p] == 0) {
            // The child uses a connection of its own and leaves without
            // running destructors (the parent's handles are not its own).
            close(pipes[p][0]);
            int rc = 0;
            try {
                CDatabaseEx mine;
                mine.OpenEx(scratch->connect.c_str(), CDatabase::noOdbcDialog);
                for (int i = 0; i < kEach; ++i) {
                    DWORD id = SIDManager::IncBuildingID(&mine);
                    if (write(pipes[p][1], &id, sizeof id) != sizeof id) rc = 2;
                }
            } catch (CException&) {
                rc = 1;
            }
            close(pipes[p][1]);
            _exit(rc);
        }
        close(pipes[p][1]);
    }
    std::vector<DWORD> ids;
    for (int p = 0; p < 2; ++p) {
        DWORD id;
        while (read(pipes[p][0], &id, sizeof id) == sizeof id) ids.push_back(id);
        close(pipes[p][0]);
        int status = 0;
        waitpid(pids[p], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child " << p << " status " << status;
    }
    ASSERT_EQ(ids.size(), 2u * kEach);
    std::set<DWORD> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), 2u * kEach);
    EXPECT_EQ(*distinct.begin(), 0u);
    EXPECT_EQ(*distinct.rbegin(), 2u * kEach - 1);
    EXPECT_EQ(Row()[3], 2 * kEach);
}

KIV_DB_ENGINES(IdCounters);

// ---- objects in large binary columns ------------------------------------------------

class LongBinary : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        db.ExecuteSQL(u"CREATE TABLE [Building] ([BuildingID] int NOT NULL, [Name] nvarchar(50) NULL, "
                      u"[Input] varbinary(max) NULL, [Plan] varbinary(max) NULL, "
                      u"CONSTRAINT [PK_Building] PRIMARY KEY CLUSTERED ([BuildingID]))");
    }
    void AddRow(LONG id) {
        db.ExecuteSQL(u"INSERT INTO [Building] ([BuildingID], [Name]) VALUES (?, ?)",
                      {DbValue::FromInt(id), DbValue::FromText(u"棟")});
    }
    // The column's bytes as a plain query sees them.
    std::vector<BYTE> Stored(LONG id, const char16_t* column = u"[Input]") {
        class Raw : public CRecordset {
        public:
            Raw(CDatabase* d, const char16_t* c) : CRecordset(d), col(c) {}
            void DoFieldExchange(CFieldExchange* fx) override { RFX_LongBinary(fx, col, data); }
            const char16_t* col;
            CLongBinary data;
        } raw(&db, column);
        raw.m_strFilter.Format(u"[BuildingID] = %d", id);
        EXPECT_TRUE(raw.Open(CRecordset::forwardOnly, u"[Building]", CRecordset::readOnly));
        if (raw.IsEOF() || raw.IsFieldNull(&raw.data)) return {};
        const auto* p = static_cast<const BYTE*>(GlobalLock(raw.data.m_hData));
        return std::vector<BYTE>(p, p + raw.data.m_dwDataLength);
    }
    bool IsNull(LONG id) {
        return db.CountRows(u"SELECT [BuildingID] FROM [Building] WHERE [BuildingID] = ? AND [Input] IS NULL",
                            {DbValue::FromInt(id)}) == 1;
    }
};

TEST_P(LongBinary, ColumnHoldsExactlyTheArchiveBytes) {
    AddRow(5);
    SRecordLongBinary rs(&db, u"[Building]", u"[Input]", u"[BuildingID]");
    SBlob blob({'a', 0, 'c'});
    ASSERT_TRUE(rs.Write(5, &blob));
    // DWORD 3 little-endian, then the three bytes: nothing before or after.
    const std::vector<BYTE> golden{0x03, 0x00, 0x00, 0x00, 'a', 0x00, 'c'};
    EXPECT_EQ(Stored(5), golden);
    EXPECT_EQ(rs.GetKeyID(), 5u);

    SBlob back;
    int status = -1;
    ULONGLONG read = 0, size = 0;
    SRecordLongBinary reader(&db, u"[Building]", u"[Input]", u"[BuildingID]");
    ASSERT_TRUE(reader.Read(5, &back, &status, &read, &size));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read, golden.size());
    EXPECT_EQ(size, golden.size());
    EXPECT_EQ(back.bytes, blob.bytes);
    EXPECT_EQ(reader.m_data.m_hData, nullptr);  // freed after reading
    EXPECT_EQ(Stored(5, u"[Plan]"), std::vector<BYTE>());

    // A large object crosses many transfer chunks both ways.
    SBlob big(Pattern(700000));
    ASSERT_TRUE(rs.Write(5, &big));
    ASSERT_TRUE(reader.Read(5, &back, &status, &read));
    EXPECT_EQ(read, big.bytes.size() + 4);
    EXPECT_TRUE(back.bytes == big.bytes);
    SRecordLength len(&db);
    EXPECT_EQ(len.GetMaxLength(u"[Input]", u"[Building]", u"[BuildingID] = 5"), static_cast<int>(big.bytes.size() + 4));
}

TEST_P(LongBinary, NoDataGivesStatusOne) {
    AddRow(5);
    SRecordLongBinary rs(&db, u"[Building]", u"[Input]", u"[BuildingID]");
    for (DWORD key : {5u, 6u}) {  // a NULL column, a missing row
        SBlob obj({1, 2});
        int status = -1;
        ULONGLONG read = 99;
        ASSERT_TRUE(rs.Read(key, &obj, &status, &read));
        EXPECT_EQ(status, 1) << key;
        EXPECT_EQ(read, 0u) << key;
        EXPECT_EQ(obj.bytes, (std::vector<BYTE>{1, 2})) << key;
    }
    // Without names nothing is read.
    SRecordLongBinary unnamed(&db);
    int status = -1;
    EXPECT_FALSE(unnamed.Read(5, nullptr, &status));
    EXPECT_FALSE(unnamed.Write(5, nullptr));
    EXPECT_TRUE(unnamed.Setup(u"[Building]", u"[Input]", u"[BuildingID]"));
    EXPECT_TRUE(unnamed.Read(5, nullptr, &status));
}

TEST_P(LongBinary, WritingNothingSetsTheColumnNull) {
    AddRow(5);
    AddRow(6);
    SRecordLongBinary rs(&db, u"[Building]", u"[Input]", u"[BuildingID]");
    // Already NULL: true, nothing written.
    EXPECT_TRUE(rs.Write(5, nullptr));
    EXPECT_TRUE(IsNull(5));
    SBlob blob({9});
    ASSERT_TRUE(rs.Write(6, &blob));
    ASSERT_TRUE(rs.Write(5, &blob));  // another key: the query runs again
    EXPECT_FALSE(IsNull(5));
    EXPECT_TRUE(rs.Write(5, nullptr));
    EXPECT_TRUE(IsNull(5));
    EXPECT_FALSE(IsNull(6));
    SRecordLength len(&db);
    EXPECT_EQ(len.GetMaxLength(u"[Input]", u"[Building]", u"[BuildingID] = 5"), 0);  // NULL: no bytes
    EXPECT_EQ(len.GetMaxLength(u"[Input]", u"[Building]", u"[BuildingID] = 77"), 0);  // no rows
}

TEST_P(LongBinary, WriteOfAMissingKeyRaises) {
    AddRow(5);
    SRecordLongBinary rs(&db, u"[Building]", u"[Input]", u"[BuildingID]");
    SBlob blob({1});
    EXPECT_THROW(rs.Write(99, &blob), CDBException);
    EXPECT_EQ(db.CountRows(u"SELECT [BuildingID] FROM [Building]", {}), 1);
}

TEST_P(LongBinary, KeysAboveTheSignedRangeReachTheirRow) {
    // The key column holds the key's 32-bit pattern; reading and writing
    // must look for the same one.
    const DWORD key = 0x80000005u;
    AddRow(static_cast<LONG>(key));
    SRecordLongBinary rs(&db, u"[Building]", u"[Input]", u"[BuildingID]");
    SBlob blob({7, 7});
    ASSERT_TRUE(rs.Write(key, &blob));
    SBlob back;
    int status = -1;
    ASSERT_TRUE(rs.Read(key, &back, &status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(back.bytes, blob.bytes);
    EXPECT_EQ(rs.GetKeyID(), key);
}

TEST_P(LongBinary, DamagedDataAndDatabaseErrors) {
    AddRow(5);
    // A count of 3 with one byte behind it: the archive runs out.
    db.ExecuteSQL(u"UPDATE [Building] SET [Input] = ?, [Plan] = ? WHERE [BuildingID] = 5",
                  {DbValue::FromBinary({3, 0, 0, 0, 'x'}), DbValue::FromBinary({3, 0, 0, 0, 'x'})});
    SRecordLongBinary rs(&db, u"[Building]", u"[Input]", u"[BuildingID]");
    SBlob obj;
    int status = -1;
    EXPECT_THROW(rs.Read(5, &obj, &status), CArchiveException);
    EXPECT_EQ(rs.m_data.m_hData, nullptr);

    // The temporary recordset shows the archive error and gives false.
    std::vector<CStringW> shown;
    auto previous = SetExceptionReportHandler([&](const CStringW& text, UINT) {
        shown.push_back(text);
        return 1;
    });
    STempRecordset temp(&db, u"[BuildingID]", 5, u"[Plan]", u"[Building]", u"Kiv Document");
    EXPECT_FALSE(temp.Read(&obj, &status));
    SetExceptionReportHandler(previous);
    EXPECT_EQ(shown.size(), 1u);

    // A database error closes the recordset and passes on.
    SRecordLongBinary missing(&db, u"[NoTable]", u"[Input]", u"[BuildingID]");
    EXPECT_THROW(missing.Read(5), CDBException);
    EXPECT_FALSE(missing.IsOpen());
}

TEST_P(LongBinary, AttachDetachAndCopyMoveTheBlock) {
    AddRow(5);
    SRecordLongBinary a(&db, u"[Building]", u"[Input]", u"[BuildingID]");
    SRecordLongBinary b(&db, u"[Building]", u"[Input]", u"[BuildingID]");
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 10);
    a.Attach(h);
    EXPECT_EQ(a.m_data.m_dwDataLength, 10u);
    b.Copy(a);
    EXPECT_EQ(a.m_data.m_hData, nullptr);
    EXPECT_EQ(b.m_data.m_hData, h);
    HGLOBAL back = b.Detach();
    EXPECT_EQ(back, h);
    EXPECT_EQ(b.m_data.m_dwDataLength, 0u);
    EXPECT_EQ(GlobalFree(back), nullptr);
    // Attached to an open recordset the field turns dirty.
    ASSERT_TRUE(a.Read(5));
    a.Attach(GlobalAlloc(GMEM_MOVEABLE, 4));
    EXPECT_TRUE(a.IsDataDirty());
    a.ReleaseData();
    EXPECT_EQ(a.m_data.m_hData, nullptr);
}

TEST_P(LongBinary, IndexCountsAndLimits) {
    for (LONG i = 1; i <= 30; ++i) AddRow(i);
    SRecordIndex index(&db);
    EXPECT_EQ(index.GetCount(u"[Building]", u"[BuildingID]", u"[BuildingID] <= 25"), 25);
    DWORD ids[10] = {};
    EXPECT_EQ(index.GetIndex(u"[Building]", u"[BuildingID]", u"[BuildingID] <= 25", ids, 10), 25);
    std::sort(std::begin(ids), std::end(ids));
    EXPECT_EQ(std::set<DWORD>(std::begin(ids), std::end(ids)).size(), 10u);
    EXPECT_GE(ids[0], 1u);
    EXPECT_LE(ids[9], 25u);
    EXPECT_EQ(index.GetIndex(u"[Building]", u"[BuildingID]", u"[BuildingID] <= 25", nullptr, 10), 25);
    EXPECT_EQ(index.GetIndex(u"[Building]", u"[BuildingID]", u"[BuildingID] > 100", ids, 10), 0);
    // 5000 rows: more than one rowset of 4096.
    ASSERT_TRUE(db.BeginTrans());
    for (LONG i = 31; i <= 5000; ++i) AddRow(i);
    ASSERT_TRUE(db.CommitTrans());
    std::vector<DWORD> all(6000);
    EXPECT_EQ(index.GetIndex(u"[Building]", u"[BuildingID]", u"", all.data(), 6000), 5000);
    std::sort(all.begin(), all.begin() + 5000);
    EXPECT_EQ(all[0], 1u);
    EXPECT_EQ(all[4999], 5000u);
    // Over another recordset's table and filter.
    SRecordLongBinary other(&db, u"[Building]", u"[Input]", u"[BuildingID]");
    other.m_strFilter = u"[BuildingID] < 4";
    EXPECT_EQ(index.GetCount(u"[BuildingID]", &other), 3);
    EXPECT_EQ(index.GetIDs(ids, 2, u"[BuildingID]", &other), 3);
    // A filter with bound values lends them for that query only.
    other.m_strFilter = u"[BuildingID] < ? AND [Name] = ?";
    other.m_filterParams = {DbValue::FromInt(3), DbValue::FromText(u"棟")};
    EXPECT_EQ(index.GetCount(u"[BuildingID]", &other), 2);
    EXPECT_EQ(index.GetCount(u"[Building]", u"[BuildingID]", u"[BuildingID] < 3"), 2);
    SRecordLength length(&db);
    EXPECT_EQ(length.GetMaxLength(u"[Input]", &other), 0);
}

TEST_P(LongBinary, TableExistenceNamesAreBound) {
    EXPECT_TRUE(IsTableExists(&db, u"Building"));
    EXPECT_FALSE(IsTableExists(&db, u"O'Neil"));
    EXPECT_FALSE(IsTableExists(&db, u"x' OR '1'='1"));
    db.ExecuteSQL(u"CREATE TABLE [O'Neil] ([A] int NULL)");
    EXPECT_TRUE(IsTableExists(&db, u"O'Neil"));
    EXPECT_FALSE(IsTableExists(nullptr, u"Building"));
    CDatabase closed;
    EXPECT_FALSE(IsTableExists(&closed, u"Building"));
}

TEST_P(LongBinary, NamesAndClausesCannotAddStatements) {
    db.ExecuteSQL(u"CREATE TABLE [Victim] ([A] int NULL)");
    for (LONG i = 1; i <= 3; ++i) AddRow(i);
    const char16_t* drop = u"[Building]; DROP TABLE [Victim]";
    SRecordIndex index(&db);
    SRecordLength length(&db);
    DWORD ids[4] = {};
    // Names that are no identifiers are refused before any SQL runs.
    EXPECT_EQ(index.GetCount(drop, u"[BuildingID]", u""), 0);
    EXPECT_EQ(index.GetCount(u"[Building]", u"[BuildingID]) FROM [Building]; DROP TABLE [Victim]; --", u""), 0);
    EXPECT_EQ(index.GetIndex(drop, u"[BuildingID]", u"", ids, 4), 0);
    EXPECT_EQ(length.GetMaxLength(u"[Input]", drop, u""), 0);
    EXPECT_EQ(length.GetMaxLength(u"[Input])) FROM [Building]; DROP TABLE [Victim]; --", u"[Building]", u""), 0);
    EXPECT_FALSE(db.BeginLockedTrans(drop));
    EXPECT_FALSE(db.InTransaction());
    SRecordLongBinary rec(&db, drop, u"[Input]", u"[BuildingID]");
    SBlob obj;
    int status = -1;
    EXPECT_FALSE(rec.Read(1, &obj, &status));
    EXPECT_FALSE(rec.Write(1, &obj));
    // Filters and sort orders stay SQL, one clause each.
    EXPECT_THROW(index.GetCount(u"[Building]", u"[BuildingID]", u"1 = 1; DROP TABLE [Victim]"), CDBException);
    EXPECT_THROW(index.GetCount(u"[Building]", u"[BuildingID]", u"[Name] = 'x'; DROP TABLE [Victim]; --'"),
                 CDBException);
    SRecordLongBinary sorted(&db, u"[Building]", u"[Input]", u"[BuildingID]");
    sorted.m_strSort = u"[BuildingID]; DROP TABLE [Victim]";
    EXPECT_THROW(sorted.Read(1), CDBException);
    EXPECT_TRUE(IsTableExists(&db, u"Victim"));
    // Plain names, Japanese names and separators inside literals still work.
    EXPECT_EQ(index.GetCount(u"Building", u"BuildingID", u"[Name] <> 'a;b'"), 3);
    db.ExecuteSQL(u"CREATE TABLE [棟一覧] ([番号] int NULL)");
    db.ExecuteSQL(u"INSERT INTO [棟一覧] ([番号]) VALUES (7)");
    EXPECT_EQ(index.GetCount(u"[棟一覧]", u"[番号]", u""), 1);
    ASSERT_TRUE(db.BeginLockedTrans(u"[Building]"));
    EXPECT_TRUE(db.CommitTrans());
}

TEST_P(LongBinary, TempRecordsetRoundTrip) {
    AddRow(5);
    STempRecordset rs(&db, u"[BuildingID]", 5, u"[Plan]", u"[Building]", u"ODBC;DSN=Kiv Document");
    int status = -1;
    SBlob obj;
    ASSERT_TRUE(rs.Read(&obj, &status));
    EXPECT_EQ(status, 1);  // NULL column
    SBlob blob(Pattern(5000));
    ASSERT_TRUE(rs.Write(&blob));
    ASSERT_TRUE(rs.Read(&obj, &status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(obj.bytes, blob.bytes);
    ASSERT_TRUE(rs.Write(nullptr));
    ASSERT_TRUE(rs.Read(&obj, &status));
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(Stored(5, u"[Plan]").empty());
}

KIV_DB_ENGINES(LongBinary);

TEST(TempRecordset, ConnectTextAndSetup) {
    struct Case {
        const char16_t* given;
        const char16_t* kept;
    } cases[] = {
        {u"ODBC;DSN=Kiv Document", u"ODBC;DSN=Kiv Document"},
        {u"odbc;dsn=Other", u"odbc;dsn=Other"},
        {u"X", u"ODBC;DSN=X"},
        // A name that would add attributes to the connect string gives none.
        {u"X;UID=sa;PWD=", u""},
        {u"X;DRIVER={SQLite3}", u""},
        {u"{X}", u""},
    };
    for (const Case& c : cases) {
        STempRecordset rs(nullptr, u"[ID]", 3, u"[Data]", u"[T]", c.given);
        EXPECT_EQ(rs.GetDefaultConnect(), CStringW(c.kept));
        if (*c.kept == 0) EXPECT_FALSE(rs.Read(nullptr, nullptr));
        EXPECT_EQ(rs.m_strFilter, CStringW(u"[ID] = 3"));
        EXPECT_FALSE(rs.Setup(DB_ID_NONE));
        EXPECT_EQ(rs.m_strFilter, CStringW(u"[ID] = 3"));
        EXPECT_TRUE(rs.Setup(8));
        EXPECT_EQ(rs.m_strFilter, CStringW(u"[ID] = 8"));
    }
}

// ---- date exchange ------------------------------------------------------------------

class DateExchange : public DbTest {};

TEST_P(DateExchange, NullStatusIsNullColumn) {
    db.ExecuteSQL(u"CREATE TABLE [Stamp] ([ID] int NOT NULL PRIMARY KEY, [When] datetime NULL)");
    class StampSet : public CRecordset {
    public:
        using CRecordset::CRecordset;
        CStringW GetDefaultSQL() override { return u"[Stamp]"; }
        void DoFieldExchange(CFieldExchange* fx) override {
            RFX_Long(fx, u"[ID]", id);
            RFX_DateTime(fx, u"[When]", when);
        }
        LONG id = 0;
        COleDateTime when;
    } rs(&db);
    ASSERT_TRUE(rs.Open(CRecordset::dynaset));
    rs.AddNew();
    rs.id = 1;
    rs.when.SetStatus(COleDateTime::null);
    ASSERT_TRUE(rs.Update());
    rs.AddNew();
    rs.id = 2;
    rs.when.SetDateTime(2025, 12, 31, 23, 59, 58);
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(db.CountRows(u"SELECT [ID] FROM [Stamp] WHERE [When] IS NULL", {}), 1);
    rs.m_strSort = u"[ID]";
    ASSERT_TRUE(rs.Requery());
    EXPECT_EQ(rs.when.GetStatus(), COleDateTime::null);
    rs.MoveNext();
    EXPECT_EQ(rs.when.GetYear(), 2025);
    EXPECT_EQ(rs.when.GetSecond(), 58);
    rs.Edit();
    rs.when.SetStatus(COleDateTime::null);
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(db.CountRows(u"SELECT [ID] FROM [Stamp] WHERE [When] IS NULL", {}), 2);
}

KIV_DB_ENGINES(DateExchange);

}  // namespace
