// Connections: options, the sealed connect string, the embedded default
// data source, statements and transactions, on SQLite and PostgreSQL.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define KIV_LSAN_DISABLE() __lsan_disable()
#define KIV_LSAN_ENABLE() __lsan_enable()
#else
#define KIV_LSAN_DISABLE()
#define KIV_LSAN_ENABLE()
#endif

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <string>

#include "platform/db/protect.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/db/value.h"
#include "platform/tests/db_testenv.h"

using dbtest::DbTest;
using platform::db::DbValue;

namespace {

TEST(DbProtect, SealsAndOpensOnlyUnalteredBlobs) {
    const char16_t secret[] = u"UID=kiv;PWD=秘密";
    std::vector<uint8_t> blob;
    ASSERT_TRUE(platform::db::ProtectBytes(secret, sizeof secret, blob));
    EXPECT_EQ(blob.size(), sizeof secret + 12 + 16);
    EXPECT_EQ(std::search(blob.begin(), blob.end(), reinterpret_cast<const uint8_t*>(secret),
                          reinterpret_cast<const uint8_t*>(secret) + 8),
              blob.end());
    platform::db::SecureBytes plain;
    ASSERT_TRUE(platform::db::UnprotectBytes(blob, plain));
    ASSERT_EQ(plain.size(), sizeof secret);
    EXPECT_EQ(std::memcmp(plain.data(), secret, sizeof secret), 0);
    // Two seals of one text differ (fresh nonce); a changed byte is refused.
    std::vector<uint8_t> again;
    ASSERT_TRUE(platform::db::ProtectBytes(secret, sizeof secret, again));
    EXPECT_NE(again, blob);
    blob[20] ^= 1;
    EXPECT_FALSE(platform::db::UnprotectBytes(blob, plain));
    EXPECT_TRUE(plain.empty());
}

class DbConnection : public DbTest {};

TEST_P(DbConnection, ConnectStringIsSealedAfterOpen) {
    EXPECT_TRUE(db.IsOpen());
    EXPECT_TRUE(db.GetConnect().IsEmpty());
    EXPECT_TRUE(db.HasProtectedConnect());
    EXPECT_EQ(db.GetEngine(), Pg() ? platform::db::DbEngine::PostgreSQL : platform::db::DbEngine::SQLite);
    EXPECT_TRUE(db.CanUpdate());
    EXPECT_TRUE(db.CanTransact());
    db.Close();
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.HasProtectedConnect());
}

TEST_P(DbConnection, DialogOptions) {
    CDatabase other;
    // Both dialog bits: refused before anything connects.
    EXPECT_THROW(other.OpenEx(scratch->connect.c_str(), CDatabase::noOdbcDialog | CDatabase::forceOdbcDialog),
                 CInvalidArgException);
    EXPECT_FALSE(other.IsOpen());
    // A forced dialog ends as a cancelled one: false, connection freed, string still sealed.
    EXPECT_FALSE(other.OpenEx(scratch->connect.c_str(), CDatabase::forceOdbcDialog));
    EXPECT_FALSE(other.IsOpen());
    EXPECT_TRUE(other.GetConnect().IsEmpty());
    // Read-only connections cannot update.
    ASSERT_TRUE(other.OpenEx(scratch->connect.c_str(), CDatabase::openReadOnly | CDatabase::noOdbcDialog));
    EXPECT_FALSE(other.CanUpdate());
}

TEST_P(DbConnection, DriverErrorsRaiseWithTheDriversMessage) {
    CDatabase other;
    std::u16string bad = u"Driver=/nonexistent/driver.so;PWD=topsecret;";
    try {
        other.OpenEx(bad.c_str(), CDatabase::noOdbcDialog);
        FAIL() << "no exception";
    } catch (CDBException& e) {
        EXPECT_NE(e.m_nRetCode, 0);
        EXPECT_FALSE(e.m_strError.IsEmpty());
        EXPECT_EQ(e.m_strError.Find(u"topsecret"), -1);
    }
    EXPECT_FALSE(other.IsOpen());
    EXPECT_TRUE(other.GetConnect().IsEmpty());  // not left readable by the failure

    EXPECT_THROW(db.ExecuteSQL(u"SELECT * FROM [NoSuchTable]"), CDBException);
}

TEST_P(DbConnection, StatementsWithBoundValuesAndTransactions) {
    db.ExecuteSQL(u"CREATE TABLE [Note] ([ID] int NOT NULL PRIMARY KEY, [Text] nvarchar(50) NULL)");
    const std::u16string tricky = u"O'Neil'); DROP TABLE [Note]; --";
    db.ExecuteSQL(u"INSERT INTO [Note] ([ID], [Text]) VALUES (?, ?)", {DbValue::FromInt(1), DbValue::FromText(tricky)});
    EXPECT_EQ(db.CountRows(u"SELECT [ID] FROM [Note] WHERE [Text] = ?", {DbValue::FromText(tricky)}), 1);

    ASSERT_TRUE(db.BeginTrans());
    db.ExecuteSQL(u"INSERT INTO [Note] ([ID]) VALUES (2)");
    ASSERT_TRUE(db.Rollback());
    EXPECT_EQ(db.CountRows(u"SELECT [ID] FROM [Note]", {}), 1);

    ASSERT_TRUE(db.BeginLockedTrans(u"[Note]"));
    db.ExecuteSQL(u"INSERT INTO [Note] ([ID]) VALUES (3)");
    ASSERT_TRUE(db.CommitTrans());
    EXPECT_EQ(db.CountRows(u"SELECT [ID] FROM [Note]", {}), 2);
    EXPECT_FALSE(db.InTransaction());
}

// A connection the server ends (the server stopped, the connection cut) is
// told as lost, before whatever the driver says of what it was sending
// then (inside a transaction it may speak only of a savepoint of its own):
// a statement on its own, a statement, a query and a recordset inside a
// transaction, and the commit. Each way is tried a few times: where the
// server's end meets the driver varies.
TEST_P(DbConnection, AConnectionTheServerEndsIsToldAsLost) {
    if (!Pg()) GTEST_SKIP() << "a server's end of the connection is tried on PostgreSQL";
    db.ExecuteSQL(
        u"CREATE TABLE [Note] ([ID] int NOT NULL PRIMARY KEY, [Text] nvarchar(50) NULL, [When] datetime NULL, [Size] int NULL)");
    const CStringW lost = u"データベースへの接続が切断されました。";
    struct Case {
        const char* name;
        bool transaction;
        std::function<void(CDatabase&)> act;
    } cases[] = {
        {"a statement", false,
         [](CDatabase& c) { c.ExecuteSQL(u"INSERT INTO [Note] ([ID]) VALUES (?)", {DbValue::FromInt(1)}); }},
        {"a statement in a transaction", true,
         [](CDatabase& c) { c.ExecuteSQL(u"INSERT INTO [Note] ([ID]) VALUES (?)", {DbValue::FromInt(2)}); }},
        {"a query in a transaction", true,
         [](CDatabase& c) { c.CountRows(u"SELECT [ID] FROM [Note] WHERE [ID] > ?", {DbValue::FromInt(0)}); }},
        {"a recordset in a transaction", true,
         [](CDatabase& c) {
             CRecordset r(&c);
             r.Open(CRecordset::forwardOnly, u"SELECT [ID], [Text] FROM [Note]", CRecordset::readOnly);
         }},
        {"a statement prepared before, in a transaction", true,
         [](CDatabase& c) {
             c.ExecuteSQL(u"INSERT INTO [Note] ([ID], [Text]) VALUES (?, ?)",
                          {DbValue::FromInt(3), DbValue::FromText(u"after")});
         }},
        {"a change of a row in a transaction", true,
         [](CDatabase& c) {
             TIMESTAMP_STRUCT when{2024, 6, 7, 8, 9, 10, 0};
             c.ExecuteSQL(u"UPDATE [Note] SET [Text] = ?, [When] = ?, [Size] = ? WHERE [ID] = ?",
                          {DbValue::FromText(u"changed"), DbValue::FromTimestamp(when), DbValue::Null(DbValue::Int),
                           DbValue::FromInt(0)});
         }},
        {"a statement prepared before", false,
         [](CDatabase& c) {
             c.ExecuteSQL(u"INSERT INTO [Note] ([ID], [Text]) VALUES (?, ?)",
                          {DbValue::FromInt(4), DbValue::FromText(u"after")});
         }},
        {"the commit", true, [](CDatabase& c) { c.CommitTrans(); }},
    };
    int round = 0;
    for (const Case& c : cases) {
        for (int trial = 0; trial < 4; ++trial, ++round) {
            SCOPED_TRACE(std::string(c.name) + ", trial " + std::to_string(trial));
            CDatabase other;
            ASSERT_TRUE(other.OpenEx(scratch->connect.c_str(), CDatabase::noOdbcDialog));
            const std::u16string name = u"kiv_lost_" + dbtest::Widen(scratch->schema + "_" + std::to_string(round));
            other.ExecuteSQL((u"SET application_name = '" + name + u"'").c_str());
            if (c.transaction) {
                ASSERT_TRUE(other.BeginTrans());
            }
            other.ExecuteSQL(u"INSERT INTO [Note] ([ID], [Text]) VALUES (?, ?)",
                             {DbValue::FromInt(1000 + round), DbValue::FromText(u"before")});
            // The server ends the connection, and is waited for until it has.
            scratch->admin->CountRows(
                u"SELECT pg_terminate_backend(pid, 60000) FROM pg_stat_activity WHERE application_name = ?",
                {DbValue::FromText(name)});
            try {
                c.act(other);
                ADD_FAILURE() << "no error";
            } catch (CDBException& e) {
                EXPECT_EQ(e.m_strError.Find(lost), 0) << e.m_strError.ToUtf8() << e.m_strStateNativeOrigin.ToUtf8();
                EXPECT_EQ(e.GetMessageText().Find(lost), 0);
            }
            // What the caller sends next, as a store taking back its work
            // does, is told so too: the rollback, another statement.
            if (other.InTransaction()) {
                try {
                    other.Rollback();
                } catch (CDBException& e) {
                    EXPECT_EQ(e.m_strError.Find(lost), 0) << "rollback: " << e.m_strError.ToUtf8();
                }
            }
            try {
                other.ExecuteSQL(u"INSERT INTO [Note] ([ID]) VALUES (?)", {DbValue::FromInt(2000 + round)});
                ADD_FAILURE() << "no error next";
            } catch (CDBException& e) {
                EXPECT_EQ(e.m_strError.Find(lost), 0) << "next: " << e.m_strError.ToUtf8() << e.m_strStateNativeOrigin.ToUtf8();
            }
        }
    }
    // Only the rows written outside a transaction stand.
    EXPECT_EQ(db.CountRows(u"SELECT [ID] FROM [Note]", {}), 8);
}

// Opens `c` on the scratch database and gives the server process that
// serves it (0 when it cannot be found), by a name the connection gives
// itself.
long OpenServed(dbtest::Scratch& scratch, CDatabase& c) {
    static int round = 0;
    if (!c.OpenEx(scratch.connect.c_str(), CDatabase::noOdbcDialog)) return 0;
    const std::u16string name = u"kiv_served_" + dbtest::Widen(scratch.schema + "_" + std::to_string(round++));
    c.ExecuteSQL((u"SET application_name = '" + name + u"'").c_str());
    platform::db::Statement st(*scratch.admin);
    st.Execute(u"SELECT pid FROM pg_stat_activity WHERE application_name = ?", {DbValue::FromText(name)});
    return st.Fetch() ? static_cast<long>(st.Get(1, DbValue::Int).i) : 0;
}

// A statement the driver refuses before it sends anything (a parameter
// marker without a value) tells the driver nothing of the connection: where
// the server has ended it meanwhile, it is told as lost all the same, and
// on a connection that stands it is told with the driver's words alone.
TEST_P(DbConnection, AStatementRefusedBeforeItIsSentIsToldAsLostWhereTheServerEndedTheConnection) {
    if (!Pg()) GTEST_SKIP() << "a server's end of the connection is tried on PostgreSQL";
    db.ExecuteSQL(u"CREATE TABLE [Note] ([ID] int NOT NULL PRIMARY KEY)");
    const CStringW lost = u"データベースへの接続が切断されました。";
    struct Case {
        const char* name;
        bool ended;
        bool transaction;
    } cases[] = {
        {"ended", true, false},
        {"ended, in a transaction", true, true},
        {"standing", false, false},
        {"standing, in a transaction", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDatabase other;
        const long pid = OpenServed(*scratch, other);
        ASSERT_NE(pid, 0);
        if (c.transaction) {
            ASSERT_TRUE(other.BeginTrans());
        }
        if (c.ended)
            scratch->admin->CountRows(u"SELECT pg_terminate_backend(?, 60000)", {DbValue::FromInt(pid)});
        try {
            other.ExecuteSQL(u"SELECT [ID] FROM [Note] WHERE [ID] = ?");
            ADD_FAILURE() << "no error";
        } catch (CDBException& e) {
            EXPECT_EQ(e.m_strError.Find(lost), c.ended ? 0 : -1) << e.m_strError.ToUtf8() << e.m_strStateNativeOrigin.ToUtf8();
            EXPECT_EQ(e.m_strStateNativeOrigin.Find(u"State:07002"), 0) << e.m_strStateNativeOrigin.ToUtf8();
        }
        if (!c.ended) {
            // The connection still serves.
            EXPECT_EQ(other.CountRows(u"SELECT [ID] FROM [Note]", {}), 0);
        }
    }
}

// A server whose process stops answering (stopped, not ended) holds no
// statement past the query timeout and a little more: each way a
// connection talks to the server returns with the cause of its own, the
// server's answer not coming in time, and so does what the caller sends
// next; never as a connection lost. The probe that a refused statement
// sends is bounded as well. A statement the server itself ends at the
// timeout is told so too, and that connection goes on serving.
TEST_P(DbConnection, AServerThatDoesNotAnswerEndsTheStatementInTimeWithItsOwnCause) {
    if (!Pg()) GTEST_SKIP() << "a server's process is stopped on PostgreSQL";
    db.ExecuteSQL(u"CREATE TABLE [Note] ([ID] int NOT NULL PRIMARY KEY, [Text] nvarchar(50) NULL)");
    db.ExecuteSQL(u"INSERT INTO [Note] ([ID], [Text]) VALUES (1, 'one')");
    const CStringW late = u"データベースが時間内に応答しませんでした。";
    const CStringW lost = u"データベースへの接続が切断されました。";
    struct Case {
        const char* name;
        bool transaction;
        bool stopped;
        std::function<void(CDatabase&)> act;
    } cases[] = {
        {"a statement", false, true,
         [](CDatabase& c) { c.ExecuteSQL(u"INSERT INTO [Note] ([ID]) VALUES (?)", {DbValue::FromInt(2)}); }},
        {"a statement in a transaction", true, true,
         [](CDatabase& c) { c.ExecuteSQL(u"INSERT INTO [Note] ([ID]) VALUES (?)", {DbValue::FromInt(3)}); }},
        {"a recordset in a transaction", true, true,
         [](CDatabase& c) {
             CRecordset r(&c);
             r.Open(CRecordset::forwardOnly, u"SELECT [ID], [Text] FROM [Note]", CRecordset::readOnly);
         }},
        {"the commit", true, true, [](CDatabase& c) { c.CommitTrans(); }},
        {"the rollback", true, true, [](CDatabase& c) { c.Rollback(); }},
        {"a statement refused before it is sent", false, true,
         [](CDatabase& c) { c.ExecuteSQL(u"SELECT [ID] FROM [Note] WHERE [ID] = ?"); }},
        {"a statement the server ends at the timeout", false, false,
         [](CDatabase& c) { c.CountRows(u"SELECT pg_sleep(?)", {DbValue::FromInt(4)}); }},
    };
    // Measured: the stopped cases return after 2.0 s (the query timeout
    // and a second more), the server's own end after 1.0 s; before, no
    // stopped case returned within the limit.
    constexpr auto kLimit = std::chrono::seconds(20);
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDatabase other;
        other.SetQueryTimeout(1);
        const long pid = OpenServed(*scratch, other);
        ASSERT_NE(pid, 0);
        if (c.transaction) {
            ASSERT_TRUE(other.BeginTrans());
            other.ExecuteSQL(u"UPDATE [Note] SET [Text] = ? WHERE [ID] = ?", {DbValue::FromText(u"changed"), DbValue::FromInt(1)});
        }
        if (c.stopped) {
            ASSERT_EQ(kill(static_cast<pid_t>(pid), SIGSTOP), 0);
        }
        // The call runs on a thread of its own, so that one that never
        // returns fails here instead of holding the test.
        auto call = std::async(std::launch::async, [&]() -> std::string {
            try {
                c.act(other);
                return "no error";
            } catch (CDBException& e) {
                return e.m_strError.ToUtf8() + "\n" + e.m_strStateNativeOrigin.ToUtf8();
            }
        });
        const bool returned = call.wait_for(kLimit) == std::future_status::ready;
        if (c.stopped) kill(static_cast<pid_t>(pid), SIGCONT);
        EXPECT_TRUE(returned) << "no answer within " << kLimit.count() << " s";
        const std::string told = call.get();
        EXPECT_EQ(told.rfind(late.ToUtf8(), 0), 0u) << told;
        EXPECT_EQ(told.find(lost.ToUtf8()), std::string::npos) << told;
        if (!c.stopped) {
            EXPECT_EQ(other.CountRows(u"SELECT [ID] FROM [Note] WHERE [ID] = ?", {DbValue::FromInt(1)}), 1);
            continue;
        }
        // What the caller sends next is told with the same cause, at once.
        const auto next = std::chrono::steady_clock::now();
        try {
            if (other.InTransaction()) other.Rollback();
            other.ExecuteSQL(u"INSERT INTO [Note] ([ID]) VALUES (?)", {DbValue::FromInt(10 + ++round)});
            ADD_FAILURE() << "no error next";
        } catch (CDBException& e) {
            EXPECT_EQ(e.m_strError.Find(late), 0) << "next: " << e.m_strError.ToUtf8();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - next, std::chrono::seconds(1));
    }
    // What a stopped server had been sent before the answer was given up
    // may still be carried out when it goes on (a commit among it): as
    // with an answer lost, the caller cannot know. The server serves on.
    EXPECT_EQ(db.CountRows(u"SELECT [ID] FROM [Note] WHERE [ID] = ?", {DbValue::FromInt(1)}), 1);
}

// A connection that could not be made is told so, never as one that was
// lost: no server where the connect string points, a database or a user
// the server does not know, a file that cannot be opened.
TEST_P(DbConnection, AConnectionThatCannotBeMadeIsToldSo) {
    const CStringW refused = u"データベースに接続できませんでした。";
    const CStringW lost = u"データベースへの接続が切断されました。";
    struct Case {
        const char* name;
        std::u16string connect;
    };
    std::vector<Case> cases;
    if (Pg()) {
        const std::u16string base = dbtest::Widen(dbtest::PostgresConnect());
        cases = {{"no server", base + u"Servername=" + dbtest::Widen(scratch->dir.path) + u";"},
                 {"no such database", base + u"Database=kiv_no_such_database;"},
                 {"no such user", base + u"UID=kiv_no_such_user;"}};
    } else {
        cases = {{"no such folder", u"ODBC;" + platform::db::SqliteConnectString(scratch->dir.path + "/missing/test.db")},
                 {"a folder in the file's place",
                  u"ODBC;" + platform::db::SqliteConnectString(scratch->dir.path)}};
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDatabase other;
        other.SetLoginTimeout(5);
        try {
            other.OpenEx(c.connect.c_str(), CDatabase::noOdbcDialog);
            ADD_FAILURE() << "opened";
        } catch (CDBException& e) {
            EXPECT_EQ(e.m_strError.Find(refused), 0) << e.m_strError.ToUtf8() << e.m_strStateNativeOrigin.ToUtf8();
            EXPECT_EQ(e.m_strError.Find(lost), -1) << e.m_strError.ToUtf8();
            EXPECT_GT(e.m_strError.GetLength(), refused.GetLength() + 1) << "the driver's words follow";
        }
        EXPECT_FALSE(other.IsOpen());
    }
}

// A run of statements with the same text reuses what was prepared: through
// commits and rollbacks, a failing run, other texts in between, a changed
// timeout and a reopened connection every run must still do its own work.
TEST_P(DbConnection, RepeatedStatementsKeepTheirOwnValues) {
    db.ExecuteSQL(u"CREATE TABLE [Item] ([ID] int NOT NULL PRIMARY KEY, [Size] int NULL, [Name] nvarchar(20) NULL)");
    const char16_t* insert = u"INSERT INTO [Item] ([ID], [Size], [Name]) VALUES (?, ?, ?)";
    auto add = [&](int id) {
        db.ExecuteSQL(insert, {DbValue::FromInt(id), DbValue::FromInt(id * 10), DbValue::FromText(u"n" + dbtest::Widen(std::to_string(id)))});
    };
    ASSERT_TRUE(db.BeginTrans());
    for (int i = 1; i <= 50; ++i) add(i);
    ASSERT_TRUE(db.CommitTrans());
    ASSERT_TRUE(db.BeginTrans());
    add(51);
    ASSERT_TRUE(db.Rollback());
    add(52);  // after the rollback, outside any transaction
    EXPECT_THROW(add(52), CDBException);  // the key is taken
    add(53);
    db.ExecuteSQL(u"UPDATE [Item] SET [Size] = ? WHERE [ID] = ?", {DbValue::FromInt(-1), DbValue::FromInt(2)});
    add(54);
    db.SetQueryTimeout(30);
    add(55);
    EXPECT_EQ(db.CountRows(u"SELECT [ID] FROM [Item]", {}), 54);
    EXPECT_EQ(db.CountRows(u"SELECT [ID] FROM [Item] WHERE [ID] = ?", {DbValue::FromInt(51)}), 0);
    EXPECT_EQ(db.CountRows(u"SELECT [ID] FROM [Item] WHERE [Size] = ? AND [Name] = ?",
                           {DbValue::FromInt(530), DbValue::FromText(u"n53")}),
              1);
    EXPECT_EQ(db.CountRows(u"SELECT [ID] FROM [Item] WHERE [Size] = ?", {DbValue::FromInt(-1)}), 1);

    const std::u16string connect = scratch->connect;
    db.Close();
    ASSERT_TRUE(db.OpenEx(connect.c_str(), CDatabase::noOdbcDialog));
    add(56);
    EXPECT_EQ(db.CountRows(u"SELECT [ID] FROM [Item]", {}), 55);
}

// A tap sees each statement as it goes and the begin and end of the
// transaction, in order; what the engine refused is seen going, never
// sent; a text the tap changes is the one that runs; the engine a tap
// reports is the one the connection speaks.
TEST_P(DbConnection, ATapSeesWhatIsSentInOrderAndMayChangeIt) {
    struct Tap : platform::db::StatementTap {
        void Sending(std::u16string& sql) override {
            log.push_back("> " + CStringW(std::u16string_view(sql)).ToUtf8());
            if (sql.find(u"rong") != std::u16string::npos) sql = u"INSERT INTO note (id) VALUES (9)";
        }
        void Sent(const std::u16string& sql) override { log.push_back("< " + CStringW(std::u16string_view(sql)).ToUtf8()); }
        platform::db::DbEngine Reports(platform::db::DbEngine own) const override {
            return sqlServer ? platform::db::DbEngine::SqlServer : own;
        }
        std::vector<std::string> log;
        bool sqlServer = false;
    } tap;
    db.ExecuteSQL(u"CREATE TABLE [Note] ([ID] int NOT NULL PRIMARY KEY)");
    db.SetTap(&tap);
    ASSERT_TRUE(db.BeginTrans());
    db.ExecuteSQL(u"INSERT INTO [Note] ([ID]) VALUES (?)", {DbValue::FromInt(1)});
    EXPECT_THROW(db.ExecuteSQL(u"INSERT INTO [Note] ([ID]) VALUES (1)"), CDBException);
    ASSERT_TRUE(db.Rollback());
    db.ExecuteSQL(u"INSERT INTO [Wrong] ([ID]) VALUES (2)");
    tap.sqlServer = true;
    EXPECT_EQ(db.GetEngine(), platform::db::DbEngine::SqlServer);
    EXPECT_EQ(db.TranslateSQL(u"SELECT TOP 1 [ID] FROM [Note]"), CStringW(u"SELECT TOP 1 [ID] FROM [Note]"));
    db.SetTap(nullptr);
    EXPECT_EQ(db.GetEngine(), Pg() ? platform::db::DbEngine::PostgreSQL : platform::db::DbEngine::SQLite);
    auto as = [&](const char* way, const char16_t* sql) { return way + db.TranslateSQL(sql).ToUtf8(); };
    EXPECT_EQ(tap.log, (std::vector<std::string>{"> BEGIN", "< BEGIN", as("> ", u"INSERT INTO [Note] ([ID]) VALUES (?)"),
                                                 as("< ", u"INSERT INTO [Note] ([ID]) VALUES (?)"),
                                                 as("> ", u"INSERT INTO [Note] ([ID]) VALUES (1)"), "> ROLLBACK",
                                                 "< ROLLBACK", as("> ", u"INSERT INTO [Wrong] ([ID]) VALUES (2)"),
                                                 "< INSERT INTO note (id) VALUES (9)"}));
    EXPECT_EQ(db.CountRows(u"SELECT [ID] FROM [Note] WHERE [ID] = 9", {}), 1);
}

KIV_DB_ENGINES(DbConnection);

TEST(DbDataSource, SystemDataSourceIsMadeOnFirstUse) {
    dbtest::TempDir dir;
    CDatabase db;
    ASSERT_TRUE(db.OpenEx(u"ODBC;DSN=Kiv Document", CDatabase::noOdbcDialog));
    EXPECT_EQ(db.GetEngine(), platform::db::DbEngine::SQLite);
    struct stat st{};
    EXPECT_EQ(stat((dir.path + "/data/morv/kivdocument.db").c_str(), &st), 0);
    EXPECT_EQ(db.CountRows(platform::db::TableExistsSql(db.GetEngine()).c_str(), {DbValue::FromText(u"IDManager")}), 1);
    db.Close();
    // The second open finds the tables there.
    ASSERT_TRUE(db.OpenEx(u"ODBC;DSN=Kiv Document", CDatabase::noOdbcDialog));
    db.Close();
    // A data-source name cannot carry further connect attributes.
    const std::string other = dir.path + "/other.db";
    const std::u16string dsn = u"Kiv Document;Database=" + std::u16string(other.begin(), other.end());
    EXPECT_FALSE(db.Open(dsn.c_str()));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_NE(stat(other.c_str(), &st), 0);
    ASSERT_TRUE(db.Open(u"Kiv Document"));
}

TEST(DbDataSource, ConfiguredDataSourceIsUsedAsConfigured) {
    dbtest::TempDir dir;
    {
        std::ofstream ini(dir.path + "/.odbc.ini");
        ini << "[Kiv Document]\nDriver=" << platform::db::SqliteDriverPath() << "\nDatabase=" << dir.path
            << "/configured.db\n";
    }
    // The driver manager reads the user's odbc.ini of the account, or this.
    setenv("ODBCINI", (dir.path + "/.odbc.ini").c_str(), 1);
    // The driver manager keeps its parse of a named odbc.ini to itself for
    // the rest of the process; that is not ours to free.
    KIV_LSAN_DISABLE();
    struct Unset {
        ~Unset() {
            unsetenv("ODBCINI");
            KIV_LSAN_ENABLE();
        }
    } unset;
    ASSERT_TRUE(platform::db::IsDataSourceConfigured(u"kiv document"));
    CDatabase db;
    ASSERT_TRUE(db.OpenEx(u"ODBC;DSN=Kiv Document", CDatabase::noOdbcDialog));
    struct stat st{};
    EXPECT_EQ(stat((dir.path + "/configured.db").c_str(), &st), 0);
    EXPECT_NE(stat((dir.path + "/data/morv/kivdocument.db").c_str(), &st), 0);
}

}  // namespace
