// The embedded SQLite database reached through SQLite itself, checked
// against the same file reached through the SQLite ODBC driver: what is
// stored, what each column reads as in every type, key columns, errors,
// repeated and multi-part statements, transactions, and which connect
// strings are served without the driver.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/db/database.h"
#include "platform/db/datasource.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlitedirect.h"
#include "platform/db/statement.h"
#include "platform/db/value.h"
#include "platform/tests/db_testenv.h"

using platform::db::DbValue;
using platform::db::Statement;

namespace {

std::u16string Connect(const std::string& file) {
    return u"ODBC;" + platform::db::SqliteConnectString(file) + u"SyncPragma=OFF;";
}

// Opens through the driver (viaDriver) or directly.
// (KIV_SQLITE_ODBC as it was before is put back.)
void OpenPath(CDatabase& db, const std::string& file, bool viaDriver) {
    const char* was = std::getenv("KIV_SQLITE_ODBC");
    const std::string before = was != nullptr ? was : "";
    if (viaDriver) setenv("KIV_SQLITE_ODBC", "1", 1);
    else unsetenv("KIV_SQLITE_ODBC");
    const BOOL ok = db.OpenEx(Connect(file).c_str(), CDatabase::noOdbcDialog);
    if (was != nullptr) setenv("KIV_SQLITE_ODBC", before.c_str(), 1);
    else unsetenv("KIV_SQLITE_ODBC");
    ASSERT_TRUE(ok);
    ASSERT_EQ(db.Direct() == nullptr, viaDriver);
}

std::string Show(const DbValue& v) {
    if (v.null) return "NULL";
    switch (v.type) {
    case DbValue::Int: return "I" + std::to_string(v.i);
    case DbValue::Double: {
        char buf[40];
        std::snprintf(buf, sizeof buf, "D%.17g", v.d);
        return buf;
    }
    case DbValue::Text: return "T" + CStringW(std::u16string_view(v.s)).ToUtf8();
    case DbValue::Binary: return "B" + std::string(v.b.begin(), v.b.end());
    case DbValue::Timestamp: {
        char buf[64];
        std::snprintf(buf, sizeof buf, "S%d-%u-%u %u:%u:%u.%u", v.ts.year, v.ts.month, v.ts.day, v.ts.hour, v.ts.minute,
                      v.ts.second, v.ts.fraction);
        return buf;
    }
    }
    return "?";
}

DbValue ReadOne(CDatabase& db, int key, DbValue::Type type) {
    Statement st(db);
    st.Execute(u"SELECT [v] FROM [Cell] WHERE [k] = ?", {DbValue::FromInt(key)});
    EXPECT_TRUE(st.Fetch());
    return st.Get(1, type);
}

// How each value is stored: SQLite's own words for it.
std::vector<std::string> Stored(CDatabase& db) {
    std::vector<std::string> out;
    Statement st(db);
    st.Execute(u"SELECT [k], typeof([v]), quote([v]) FROM [Cell] ORDER BY [k]");
    while (st.Fetch())
        out.push_back(Show(st.Get(1, DbValue::Int)) + " " + Show(st.Get(2, DbValue::Text)) + " " + Show(st.Get(3, DbValue::Text)));
    return out;
}

std::vector<DbValue> SampleValues() {
    TIMESTAMP_STRUCT ts{2024, 1, 2, 3, 4, 5, 123456789};
    TIMESTAMP_STRUCT whole{1999, 12, 31, 23, 59, 58, 0};
    return {
        DbValue::FromInt(1234567890123LL), DbValue::FromInt(-5), DbValue::FromDouble(2.5), DbValue::FromDouble(-0.75),
        DbValue::FromDouble(1e300), DbValue::FromText(u"12abc"), DbValue::FromText(u"日本\U0001F600x"),
        DbValue::FromText(u" 42 "), DbValue::FromText(u""), DbValue::FromText(u"1.75"), DbValue::FromText(u"abc"),
        DbValue::FromText(u"2024-05-06 07:08:09"), DbValue::FromText(u"2024/05/06T07:08:09"), DbValue::FromText(u"2024-02-30"),
        DbValue::FromText(u" 2024-05-06"), DbValue::FromText(u"20240506"), DbValue::FromText(u"2024-05-06 24:00:00"),
        DbValue::FromText(u"2024-05-06 xyz"), DbValue::FromText(u"2024-05-06 7"), DbValue::FromText(u"2024-05-06  07:08:09"), DbValue::FromBinary({0, 1, 2, 0xff}),
        DbValue::FromBinary({}), DbValue::FromBinary({'4', '2'}), DbValue::FromTimestamp(ts), DbValue::FromTimestamp(whole),
        DbValue::Null(DbValue::Int), DbValue::Null(DbValue::Binary),
    };
}

const char16_t* const kColumns[] = {u"int", u"float", u"varchar(50)", u"varbinary(max)", u"datetime", u""};

TEST(DbDirect, StoresAndReadsAsTheDriverDoes) {
    dbtest::TempDir dir;
    const auto values = SampleValues();
    std::vector<std::string> stored[2];
    for (int viaDriver = 0; viaDriver < 2; ++viaDriver) {
        const std::string file = dir.path + (viaDriver ? "/odbc.db" : "/direct.db");
        CDatabase db;
        OpenPath(db, file, viaDriver != 0);
        for (size_t c = 0; c < std::size(kColumns); ++c) {
            std::u16string ddl = u"CREATE TABLE [Cell" + std::u16string(1, char16_t(u'0' + c)) + u"] ([k] int, [v] " +
                                 kColumns[c] + u")";
            db.ExecuteSQL(ddl.c_str());
        }
        db.ExecuteSQL(u"CREATE TABLE [Cell] ([k] int, [v])");
        int key = 0;
        for (size_t c = 0; c < std::size(kColumns); ++c) {
            std::u16string insert = u"INSERT INTO [Cell" + std::u16string(1, char16_t(u'0' + c)) + u"] ([k], [v]) VALUES (?, ?)";
            for (const DbValue& v : values) db.ExecuteSQL(insert.c_str(), {DbValue::FromInt(key++), v});
        }
        std::u16string gather = u"INSERT INTO [Cell] SELECT * FROM [Cell0]";
        for (size_t c = 1; c < std::size(kColumns); ++c)
            gather += u" UNION ALL SELECT * FROM [Cell" + std::u16string(1, char16_t(u'0' + c)) + u"]";
        db.ExecuteSQL(gather.c_str());
        stored[viaDriver] = Stored(db);
    }
    // Both paths store the same: types, affinities and timestamp text.
    EXPECT_EQ(stored[0], stored[1]);

    // Every stored value read in every type through both paths.
    CDatabase direct, odbc;
    OpenPath(direct, dir.path + "/direct.db", false);
    OpenPath(odbc, dir.path + "/direct.db", true);
    const int count = static_cast<int>(values.size() * std::size(kColumns));
    for (int key = 0; key < count; ++key) {
        for (DbValue::Type type : {DbValue::Int, DbValue::Double, DbValue::Text, DbValue::Binary, DbValue::Timestamp}) {
            DbValue mine = ReadOne(direct, key, type);
            DbValue theirs = ReadOne(odbc, key, type);
            // The driver keeps 15 digits of a double and drops the fraction of a timestamp.
            if (type == DbValue::Double && !mine.null && !theirs.null && std::isfinite(mine.d)) {
                char a[40], b[40];
                std::snprintf(a, sizeof a, "%.14e", mine.d);
                std::snprintf(b, sizeof b, "%.14e", theirs.d);
                EXPECT_STREQ(a, b) << "key " << key;
                continue;
            }
            if (type == DbValue::Timestamp) mine.ts.fraction = 0;
            EXPECT_EQ(Show(mine), Show(theirs)) << "key " << key << " type " << int(type);
        }
    }
}

TEST(DbDirect, DoublesAndTimestampFractionsComeBackWhole) {
    dbtest::TempDir dir;
    CDatabase db;
    OpenPath(db, dir.path + "/t.db", false);
    db.ExecuteSQL(u"CREATE TABLE [Cell] ([k] int, [v] float, [t] datetime)");
    const double doubles[] = {0.1 + 0.2, 1.0 / 3, 1e300, 4.9e-324, -1e-300, 123456789.123456789};
    TIMESTAMP_STRUCT ts{2024, 2, 29, 23, 59, 59, 999999999};
    for (int k = 0; k < 6; ++k)
        db.ExecuteSQL(u"INSERT INTO [Cell] VALUES (?, ?, ?)", {DbValue::FromInt(k), DbValue::FromDouble(doubles[k]), DbValue::FromTimestamp(ts)});
    Statement st(db);
    st.Execute(u"SELECT [v], [t] FROM [Cell] ORDER BY [k]");
    for (double d : doubles) {
        ASSERT_TRUE(st.Fetch());
        DbValue v = st.Get(1, DbValue::Double);
        EXPECT_EQ(std::memcmp(&v.d, &d, sizeof d), 0) << d;
        DbValue t = st.Get(2, DbValue::Timestamp);
        EXPECT_EQ(t.ts.second, 59);
        EXPECT_EQ(t.ts.fraction, 999000000u);  // stored to the millisecond
    }
    EXPECT_FALSE(st.Fetch());
}

TEST(DbDirect, TimestampTexts) {
    FixedClock clock;
    clock.SetLocal(2026, 3, 4, 10, 0, 0);
    ScopedClock scoped(clock);
    dbtest::TempDir dir;
    CDatabase db;
    OpenPath(db, dir.path + "/t.db", false);
    db.ExecuteSQL(u"CREATE TABLE [Cell] ([k] int, [v] varchar(40))");
    const struct {
        const char16_t* text;
        const char* read;
    } cases[] = {
        {u"2024-05-06 07:08:09.5", "S2024-5-6 7:8:9.500000000"},
        {u"2024-5-6 7:8:9Z", "S2024-5-6 7:8:9.0"},
        {u"2024-05-06T07:08", "S2024-5-6 7:8:0.0"},
        {u"2024/05/06", "S2024-5-6 0:0:0.0"},
        {u"07:08:09", "S2026-3-4 7:8:9.0"},  // a time alone is today's
        {u"2023-02-29", "NULL"},
        {u"2024-05-06 24:00:00", "NULL"},
        {u"0000-00-00 00:00:00.000", "NULL"},
        {u"20240506", "NULL"},
        {u"2459000.5", "NULL"},
        {u"", "NULL"},
    };
    int k = 0;
    for (const auto& c : cases) db.ExecuteSQL(u"INSERT INTO [Cell] VALUES (?, ?)", {DbValue::FromInt(k++), DbValue::FromText(c.text)});
    k = 0;
    for (const auto& c : cases) EXPECT_EQ(Show(ReadOne(db, k++, DbValue::Timestamp)), c.read) << CStringW(c.text).ToUtf8();
}

TEST(DbDirect, KeyColumnsAsTheDriversCatalogGivesThem) {
    dbtest::TempDir dir;
    CDatabase direct, odbc;
    OpenPath(direct, dir.path + "/k.db", false);
    for (const char16_t* ddl : {
             u"CREATE TABLE a (x INTEGER PRIMARY KEY, y int)",
             u"CREATE TABLE b (x int, y int, z int, PRIMARY KEY (z, x))",
             u"CREATE TABLE c (x int UNIQUE, y int)",
             u"CREATE TABLE d (x int, y int)",
             u"CREATE TABLE [MixedCase] ([Id] int NOT NULL PRIMARY KEY, v int)",
             u"CREATE TABLE e (x int, y int)",
             u"CREATE UNIQUE INDEX ei ON e (y)",
             u"CREATE TABLE h (w int, x int UNIQUE, y int, UNIQUE (y, w))",
         })
        direct.ExecuteSQL(ddl);
    OpenPath(odbc, dir.path + "/k.db", true);
    const struct {
        const char16_t* table;
        std::vector<std::u16string> keys;
    } cases[] = {
        {u"a", {u"x"}}, {u"b", {u"x", u"z"}}, {u"c", {u"x"}}, {u"d", {}}, {u"mixedcase", {u"Id"}},
        {u"e", {}},     {u"h", {u"y", u"w", u"x"}}, {u"nosuch", {}},
    };
    for (const auto& c : cases) {
        Statement a(direct), b(odbc);
        EXPECT_EQ(a.PrimaryKeys(c.table), c.keys) << CStringW(c.table).ToUtf8();
        EXPECT_EQ(b.PrimaryKeys(c.table), c.keys) << CStringW(c.table).ToUtf8();
    }
}

TEST(DbDirect, StatementsErrorsAndTransactions) {
    dbtest::TempDir dir;
    CDatabase db;
    OpenPath(db, dir.path + "/s.db", false);
    // A text of several statements runs them all.
    db.ExecuteSQL(u"CREATE TABLE [A] ([x] int PRIMARY KEY); CREATE TABLE [B] ([y] int);");
    const char16_t* insert = u"INSERT INTO [A] ([x]) VALUES (?)";
    db.ExecuteSQL(insert, {DbValue::FromInt(1)});
    // A failed run leaves the kept statement usable.
    try {
        db.ExecuteSQL(insert, {DbValue::FromInt(1)});
        FAIL() << "no exception";
    } catch (CDBException& e) {
        EXPECT_EQ(e.m_nRetCode, SQL_ERROR);
        EXPECT_NE(e.m_strError.Find(u"UNIQUE"), -1);
        EXPECT_NE(e.m_strStateNativeOrigin.Find(u"State:"), -1);
    }
    db.ExecuteSQL(insert, {DbValue::FromInt(2)});
    // A kept statement survives the table being made again.
    db.ExecuteSQL(u"DROP TABLE [A]");
    db.ExecuteSQL(u"CREATE TABLE [A] ([x] int PRIMARY KEY, [z] int)");
    db.ExecuteSQL(insert, {DbValue::FromInt(3)});
    EXPECT_EQ(db.CountRows(u"SELECT * FROM [A] WHERE [x] = ?", {DbValue::FromInt(3)}), 1);
    // Parameters missing for a marker are an error, not NULL.
    EXPECT_THROW(db.ExecuteSQL(u"INSERT INTO [B] ([y]) VALUES (?)"), CDBException);
    // Parameters belong to one statement: a text of several is refused whole.
    EXPECT_THROW(db.ExecuteSQL(u"INSERT INTO [B] ([y]) VALUES (1); INSERT INTO [B] ([y]) VALUES (?)", {DbValue::FromInt(1)}),
                 CDBException);
    EXPECT_EQ(db.CountRows(u"SELECT * FROM [B] WHERE [y] >= ?", {DbValue::FromInt(0)}), 0);
    // Reading before running, or from a statement without rows, is refused.
    Statement st(db);
    EXPECT_THROW(st.Fetch(), CDBException);
    st.Execute(u"UPDATE [A] SET [z] = 1");
    EXPECT_EQ(st.RowCount(), 1);
    EXPECT_THROW(st.Fetch(), CDBException);
    st.Execute(u"SELECT [x] FROM [A]");
    EXPECT_EQ(st.RowCount(), 0);
    ASSERT_TRUE(st.Fetch());
    EXPECT_THROW(st.Get(2, DbValue::Int), CDBException);
    // Rows are read whole: the table can go while they are read.
    db.ExecuteSQL(u"DROP TABLE [B]");
    EXPECT_FALSE(st.Fetch());

    // Transactions: rolled back, committed, and not nested.
    ASSERT_TRUE(db.BeginTrans());
    EXPECT_FALSE(db.BeginTrans());
    db.ExecuteSQL(insert, {DbValue::FromInt(10)});
    ASSERT_TRUE(db.Rollback());
    EXPECT_EQ(db.CountRows(u"SELECT * FROM [A] WHERE [x] = ?", {DbValue::FromInt(10)}), 0);
    ASSERT_TRUE(db.BeginTrans());
    db.ExecuteSQL(insert, {DbValue::FromInt(11)});
    ASSERT_TRUE(db.CommitTrans());
    EXPECT_FALSE(db.CommitTrans());
    CDatabase other;
    OpenPath(other, dir.path + "/s.db", false);
    EXPECT_EQ(other.CountRows(u"SELECT * FROM [A] WHERE [x] = ?", {DbValue::FromInt(11)}), 1);
    EXPECT_EQ(db.GetDatabaseName(), CStringW::FromUtf8(dir.path + "/s.db"));
}

TEST(DbDirect, AFailedCommitLeavesNoTransactionOpen) {
    dbtest::TempDir dir;
    CDatabase db;
    OpenPath(db, dir.path + "/c.db", false);
    db.ExecuteSQL(u"PRAGMA foreign_keys = ON");
    db.ExecuteSQL(u"CREATE TABLE [P] ([id] int PRIMARY KEY)");
    db.ExecuteSQL(u"CREATE TABLE [C] ([pid] int REFERENCES [P] ([id]) DEFERRABLE INITIALLY DEFERRED)");
    for (bool locked : {false, true}) {
        ASSERT_TRUE(locked ? db.BeginLockedTrans(u"[C]") : db.BeginTrans());
        db.ExecuteSQL(u"INSERT INTO [C] VALUES (?)", {DbValue::FromInt(5)});
        EXPECT_THROW(db.CommitTrans(), CDBException);  // the deferred key fails at commit
        EXPECT_FALSE(db.InTransaction());
        // Rolled back, and what follows commits by itself again.
        db.ExecuteSQL(u"INSERT INTO [P] VALUES (?)", {DbValue::FromInt(locked ? 2 : 1)});
        CDatabase other;
        OpenPath(other, dir.path + "/c.db", false);
        EXPECT_EQ(other.CountRows(u"SELECT * FROM [C] WHERE [pid] = ?", {DbValue::FromInt(5)}), 0);
        EXPECT_EQ(other.CountRows(u"SELECT * FROM [P] WHERE [id] = ?", {DbValue::FromInt(locked ? 2 : 1)}), 1);
    }
}

TEST(DbDirect, LargeValuesReadOnceLikeTheDriver) {
    dbtest::TempDir dir;
    CDatabase db;
    OpenPath(db, dir.path + "/l.db", false);
    db.ExecuteSQL(u"CREATE TABLE [L] ([b] varbinary(max), [t] varchar(max))");
    std::vector<uint8_t> big(300000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
    std::u16string text(100000, u'字');
    db.ExecuteSQL(u"INSERT INTO [L] VALUES (?, ?)", {DbValue::FromBinary(big), DbValue::FromText(text)});
    Statement st(db);
    st.Execute(u"SELECT [b], [t], [b] FROM [L]");
    ASSERT_TRUE(st.Fetch());
    EXPECT_EQ(st.Get(1, DbValue::Binary).b, big);
    EXPECT_TRUE(st.Get(1, DbValue::Binary).b.empty());  // a second read finds nothing left
    EXPECT_EQ(st.Get(2, DbValue::Text).s, text);
    EXPECT_EQ(st.Get(3, DbValue::Binary).b, big);
}

TEST(DbDirect, WhichConnectStringsAreServedDirectly) {
    const std::u16string driver = dbtest::Widen(platform::db::SqliteDriverPath());
    const struct {
        std::u16string connect;
        bool direct;
    } cases[] = {
        {u"Driver=" + driver + u";Database=/tmp/x.db;Timeout=60000;", true},
        {u"Driver={" + driver + u"};Database={/tmp/a;b.db};SyncPragma=off", true},
        {u"driver=/usr/lib/odbc/libsqlite3odbc.so;database=/tmp/x.db", true},
        {u"Driver=" + driver + u";Database=/tmp/x.db;SyncPragma=OFF; DROP", false},
        {u"Driver=" + driver + u";Database=/tmp/x.db;SyncPragma={OFF; DROP TABLE x}", false},
        {u"Driver=" + driver + u";Database=/tmp/x.db;Timeout=-1", false},
        {u"Driver=" + driver + u";Database=/tmp/x.db;JournalMode=WAL", false},
        {u"Driver=" + driver + u";Database={/tmp/x.db", false},
        {u"Driver=" + driver + u";Timeout=5", false},
        {u"DSN=Kiv Document;Database=/tmp/x.db", false},
        {u"Driver=/usr/lib/odbc/psqlodbcw.so;Database=/tmp/x.db", false},
        {u"Driver=" + driver + u";Driver=" + driver + u";Database=/tmp/x.db", false},
    };
    const char* was = std::getenv("KIV_SQLITE_ODBC");
    const std::string before = was != nullptr ? was : "";
    unsetenv("KIV_SQLITE_ODBC");
    for (const auto& c : cases) {
        platform::db::SqliteTarget target;
        EXPECT_EQ(platform::db::ServesDirectly(c.connect, target), c.direct) << CStringW(std::u16string_view(c.connect)).ToUtf8();
    }
    platform::db::SqliteTarget target;
    ASSERT_TRUE(platform::db::ServesDirectly(cases[1].connect, target));
    EXPECT_EQ(target.file, "/tmp/a;b.db");
    EXPECT_EQ(target.sync, "OFF");
    setenv("KIV_SQLITE_ODBC", "1", 1);
    EXPECT_FALSE(platform::db::ServesDirectly(cases[0].connect, target));
    if (was != nullptr) setenv("KIV_SQLITE_ODBC", before.c_str(), 1);
    else unsetenv("KIV_SQLITE_ODBC");
}

// The recordset's own reads and writes on the direct path: a long binary
// edited in place and read back, and bulk rows through the row window.
TEST(DbDirect, RecordsetLongBinaryAndBulkRows) {
    dbtest::TempDir dir;
    CDatabase db;
    OpenPath(db, dir.path + "/r.db", false);
    db.ExecuteSQL(u"CREATE TABLE [Doc] ([ID] int NOT NULL PRIMARY KEY, [Data] varbinary(max) NULL)");
    for (int i = 1; i <= 5; ++i) db.ExecuteSQL(u"INSERT INTO [Doc] ([ID]) VALUES (?)", {DbValue::FromInt(i)});

    class Doc : public CRecordset {
    public:
        using CRecordset::CRecordset;
        void DoFieldExchange(CFieldExchange* fx) override {
            RFX_Long(fx, u"[ID]", id);
            RFX_LongBinary(fx, u"[Data]", data);
        }
        LONG id = 0;
        CLongBinary data;
    } rs(&db);
    rs.m_strFilter = u"[ID] = 3";
    ASSERT_TRUE(rs.Open(CRecordset::dynaset, u"[Doc]"));
    std::vector<uint8_t> bytes(200000, 0x5a);
    for (int round = 0; round < 2; ++round) {
        rs.Edit();
        bytes[round] = static_cast<uint8_t>(round + 1);
        ASSERT_TRUE(rs.data.Assign(bytes.data(), bytes.size()));
        rs.SetFieldDirty(&rs.data);
        rs.SetFieldNull(&rs.data, FALSE);
        ASSERT_TRUE(rs.Update());
        ASSERT_TRUE(rs.Requery());
        ASSERT_FALSE(rs.IsEOF());
        ASSERT_EQ(rs.data.m_dwDataLength, bytes.size());
        const auto* p = static_cast<const uint8_t*>(GlobalLock(rs.data.m_hData));
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), p));
    }
    rs.Close();

    class Ids : public CRecordset {
    public:
        using CRecordset::CRecordset;
        void DoBulkFieldExchange(CFieldExchange* fx) override { RFX_Long_Bulk(fx, u"[ID]", &ids, &lengths); }
        LONG* ids = nullptr;
        LONG* lengths = nullptr;
    } bulk(&db);
    bulk.SetRowsetSize(2);
    ASSERT_TRUE(bulk.Open(CRecordset::forwardOnly, u"[Doc]", CRecordset::readOnly | CRecordset::useMultiRowFetch));
    std::vector<LONG> seen;
    std::vector<DWORD> sizes;
    while (!bulk.IsEOF()) {
        sizes.push_back(bulk.GetRowsFetched());
        for (DWORD r = 0; r < bulk.GetRowsFetched(); ++r) seen.push_back(bulk.ids[r]);
        bulk.MoveNext();
    }
    EXPECT_EQ(seen, (std::vector<LONG>{1, 2, 3, 4, 5}));
    EXPECT_EQ(sizes, (std::vector<DWORD>{2, 2, 1}));
}

}  // namespace

namespace {
// Japanese text written into the SQL text itself (not bound) is stored and
// read back whole through both paths, in a table column and as a plain
// expression.
TEST(DbDirect, JapaneseLiteralsInTheStatementText) {
    dbtest::TempDir dir;
    for (int viaDriver = 0; viaDriver < 2; ++viaDriver) {
        SCOPED_TRACE(viaDriver ? "driver" : "direct");
        CDatabase db;
        OpenPath(db, dir.path + (viaDriver ? "/odbc.db" : "/direct.db"), viaDriver != 0);
        db.ExecuteSQL(u"CREATE TABLE [Names] ([k] int, [v] nvarchar(50))");
        db.ExecuteSQL(u"INSERT INTO [Names] ([k], [v]) VALUES (1, N'日本語の名前'), (2, 'ｶﾅ混じりabc'), (3, '𠮷野家')");
        const std::u16string expected[] = {u"日本語の名前", u"ｶﾅ混じりabc", u"𠮷野家"};
        for (int k = 1; k <= 3; ++k) {
            Statement st(db);
            st.Execute(u"SELECT [v] FROM [Names] WHERE [k] = ?", {DbValue::FromInt(k)});
            ASSERT_TRUE(st.Fetch());
            EXPECT_EQ(Show(st.Get(1, DbValue::Text)), Show(DbValue::FromText(expected[k - 1])));
        }
        Statement st(db);
        st.Execute(u"SELECT [k] FROM [Names] WHERE [v] = '日本語の名前'");
        ASSERT_TRUE(st.Fetch());
        EXPECT_EQ(Show(st.Get(1, DbValue::Int)), "I1");
        Statement plain(db);
        plain.Execute(u"SELECT '鉄筋コンクリート', length('鉄筋')");
        ASSERT_TRUE(plain.Fetch());
        EXPECT_EQ(Show(plain.Get(1, DbValue::Text)), Show(DbValue::FromText(u"鉄筋コンクリート")));
        EXPECT_EQ(Show(plain.Get(2, DbValue::Int)), "I2");
    }
}
}  // namespace
