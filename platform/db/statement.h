// A statement on a connection, with parameters bound by value: an ODBC
// statement handle with columns read with SQLGetData in chunks (long values
// of any size), or on the embedded SQLite database a cursor of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/value.h"

namespace platform::db {

class SqliteCursor;

class Statement {
public:
    explicit Statement(CDatabase& db);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Runs `sql` as it stands (already translated) with the parameters.
    // Errors go through the database's exception hook. With parameters the
    // text is prepared, once for repeated runs of the same text. The
    // connection's tap, if any, sees the text first.
    void Execute(const std::u16string& sql, const std::vector<DbValue>& params = {});
    // The next row; false at the end.
    bool Fetch();
    // Column `col` (1-based, in increasing order per row) as `type`.
    DbValue Get(int col, DbValue::Type type);
    // Rows changed by the last INSERT/UPDATE/DELETE.
    int64_t RowCount();
    // Ends the current result; the statement can run again.
    void CloseCursor();
    // The ODBC handle; SQL_NULL_HSTMT on the embedded database.
    SQLHSTMT Handle() const { return m_h; }
    // The next Execute prepares its text again (after a transaction ends,
    // when a driver may have dropped what was prepared).
    void Forget() { m_prepared.clear(); }
    // The key columns of a table (its primary key), as the catalog names
    // them; the statement's result is used for it.
    std::vector<std::u16string> PrimaryKeys(const std::u16string& table);

private:
    void Run(const std::u16string& sql, const std::vector<DbValue>& params);
    void Check(SQLRETURN rc);
    CDatabase& m_db;
    SQLHSTMT m_h = SQL_NULL_HSTMT;
    std::unique_ptr<SqliteCursor> m_lite;
    std::u16string m_prepared;  // the text prepared on the handle, if any
};

}  // namespace platform::db
