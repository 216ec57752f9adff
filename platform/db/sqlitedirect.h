// The embedded SQLite database through SQLite's own interface, behind the
// same connection and statement classes as every ODBC source. A connect
// string for the SQLite ODBC driver that names a file and nothing this path
// does not serve is opened here; everything else (PostgreSQL, SQL Server, a
// configured DSN) goes to the driver manager.
//
// Values cross in the forms the SQLite ODBC driver gives them: parameters
// are bound with their own types (timestamps as "YYYY-MM-DD HH:MM:SS.fff"
// text), rows are read whole when the statement runs, and a column is read
// as the driver reads its text form (a number from leading digits, NULL
// from text without any, a blob as X'..' text, a timestamp from date text
// only). Two things are kept whole that the driver loses: doubles (the
// driver goes through 15 digits of text) and the fraction of timestamps.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/db/value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

// What a connect string for the SQLite ODBC driver asks for.
struct SqliteTarget {
    std::string file;
    int timeoutMs = 100000;  // how long a locked database is waited for (the driver's default)
    std::string sync;   // PRAGMA synchronous value; empty: SQLite's default
};

// Whether this path serves the (resolved, DSN-less) connect string: its
// driver is the SQLite ODBC driver library, it names a database file and has
// no attribute besides Timeout and SyncPragma. KIV_SQLITE_ODBC=1 in the
// environment leaves every connection to the driver.
bool ServesDirectly(const std::u16string& connect, SqliteTarget& target);

class SqliteConnection {
public:
    // Raises CDBException when the file cannot be opened.
    explicit SqliteConnection(const SqliteTarget& target);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    const std::string& File() const { return m_file; }
    sqlite3* Handle() const { return m_db; }
    // Runs statements without parameters or rows (BEGIN, PRAGMA, ...).
    void Run(const char* sql);
    // Commits or rolls back the open transaction (none open: nothing to
    // do). A commit that fails rolls back, so that no transaction outlives
    // the call either way.
    void EndTransaction(bool commit);

    // A prepared statement for one statement's text: from the cache when it
    // was prepared before, else null. Given back with Release when done.
    sqlite3_stmt* Cached(const std::u16string& sql);
    void Release(const std::u16string& sql, sqlite3_stmt* stmt);

    [[noreturn]] void Throw(int rc) const;

    // Held while a statement runs: one statement at a time on a connection,
    // whichever thread runs it (as the driver manager serialises them).
    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(m_lock); }

private:
    struct Entry {
        std::u16string sql;
        sqlite3_stmt* stmt;
    };
    sqlite3* m_db = nullptr;
    std::mutex m_lock;
    std::string m_file;
    std::vector<Entry> m_cache;  // most recently released last
};

// The result of one statement on a SqliteConnection, read whole.
class SqliteCursor {
public:
    explicit SqliteCursor(SqliteConnection& db) : m_db(db) {}

    void Execute(const std::u16string& sql, const std::vector<DbValue>& params);
    bool Fetch();
    DbValue Get(int col, DbValue::Type type);
    int64_t RowCount() const { return m_changes; }
    void Close();
    // The table's key columns as the driver's catalog names them: the
    // primary key, else the columns of its UNIQUE constraints.
    std::vector<std::u16string> PrimaryKeys(const std::u16string& table);

private:
    struct Cell {
        uint8_t type = 0;  // SQLITE_INTEGER ... SQLITE_NULL
        bool big = false;  // bytes held apart in m_big (moved out when read)
        uint32_t len = 0;
        union {
            int64_t i;
            double d;
            uint64_t off;
        };
    };
    void Step(sqlite3_stmt* stmt, const std::vector<DbValue>* params);
    void Bind(sqlite3_stmt* stmt, const std::vector<DbValue>& params);
    void Keep(sqlite3_stmt* stmt);
    std::string TextForm(const Cell& c) const;
    const uint8_t* Bytes(const Cell& c) const;

    SqliteConnection& m_db;
    int m_cols = 0;
    std::vector<Cell> m_cells;  // row by row
    std::vector<uint8_t> m_arena;
    std::vector<std::vector<uint8_t>> m_big;
    size_t m_rows = 0;
    size_t m_row = 0;  // the next row Fetch shows, plus one when shown
    bool m_result = false;
    bool m_fetched = false;
    int64_t m_changes = 0;
};

}  // namespace platform::db
