#include "platform/db/statement.h"

#include <cstring>

#include "platform/core/cstring.h"
#include "platform/db/serverwatch.h"
#include "platform/db/sqlitedirect.h"

namespace platform::db {
namespace {

constexpr size_t kChunk = 64 * 1024;  // bytes per SQLPutData / SQLGetData round

SQLWCHAR* W(const std::u16string& s) { return reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(s.c_str())); }

bool Ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

}  // namespace

bool operator==(const DbValue& a, const DbValue& b) {
    if (a.null != b.null) return false;
    if (a.null) return true;
    if (a.type != b.type) return false;
    switch (a.type) {
    case DbValue::Int: return a.i == b.i;
    case DbValue::Double: return a.d == b.d || (a.d != a.d && b.d != b.d);
    case DbValue::Text: return a.s == b.s;
    case DbValue::Binary: return a.b == b.b;
    case DbValue::Timestamp: return std::memcmp(&a.ts, &b.ts, sizeof a.ts) == 0;
    }
    return false;
}

Statement::Statement(CDatabase& db) : m_db(db) {
    if (!db.IsOpen()) ThrowLayerError(AFX_SQL_ERROR_CONNECT_FAIL);
    if (SqliteConnection* lite = db.Direct()) {
        m_lite = std::make_unique<SqliteCursor>(*lite);
        return;
    }
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, db.m_hdbc, &m_h);
    if (!Ok(rc)) {
        m_h = SQL_NULL_HSTMT;
        db.ThrowDBException(rc);
    }
    if (db.m_dwQueryTimeout != 0)
        SQLSetStmtAttr(m_h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(db.m_dwQueryTimeout)), 0);
}

Statement::~Statement() {
    if (m_h == SQL_NULL_HSTMT) return;
    AwaitedAnswer wait(m_db);
    SQLFreeHandle(SQL_HANDLE_STMT, m_h);
}

void Statement::Check(SQLRETURN rc) {
    if (!Ok(rc)) m_db.ThrowDBException(rc, m_h);
}

void Statement::CloseCursor() {
    if (m_lite) {
        m_lite->Close();
        return;
    }
    AwaitedAnswer wait(m_db);
    SQLFreeStmt(m_h, SQL_CLOSE);
    SQLFreeStmt(m_h, SQL_RESET_PARAMS);
}

void Statement::Execute(const std::u16string& given, const std::vector<DbValue>& params) {
    StatementTap* tap = m_db.Tap();
    std::u16string tapped;
    if (tap != nullptr) {
        tapped = given;
        tap->Sending(tapped);
    }
    const std::u16string& sql = tap != nullptr ? tapped : given;
    Run(sql, params);
    if (tap != nullptr) tap->Sent(sql);
}

void Statement::Run(const std::u16string& sql, const std::vector<DbValue>& params) {
    if (m_lite) {
        m_lite->Execute(sql, params);
        return;
    }
    CloseCursor();
    // The SQLite driver has the narrow calls only and reads their text as
    // UTF-8; the driver manager would cut wide text to its low bytes on the
    // way, so literals in other scripts would come through garbled.
    const bool narrow = m_db.m_engine == DbEngine::SQLite;
    const std::string utf8 = narrow ? Utf16ToUtf8(sql.c_str(), static_cast<int>(sql.size())) : std::string();
    SQLCHAR* narrowSql = reinterpret_cast<SQLCHAR*>(const_cast<char*>(utf8.c_str()));
    if (params.empty()) {
        m_prepared.clear();
        SQLRETURN rc;
        {
            AwaitedAnswer wait(m_db);
            rc = narrow ? SQLExecDirect(m_h, narrowSql, SQL_NTS) : SQLExecDirectW(m_h, W(sql), SQL_NTS);
        }
        if (rc != SQL_NO_DATA) Check(rc);
        return;
    }
    if (m_prepared != sql) {
        m_prepared.clear();
        SQLRETURN rc;
        {
            AwaitedAnswer wait(m_db);
            rc = narrow ? SQLPrepare(m_h, narrowSql, SQL_NTS) : SQLPrepareW(m_h, W(sql), SQL_NTS);
        }
        Check(rc);
        m_prepared = sql;
    }
    // Indicators must stay where they are until the statement has run.
    std::vector<SQLLEN> ind(params.size());
    const bool sqlServer = m_db.m_engine == DbEngine::SqlServer;
    for (size_t k = 0; k < params.size(); ++k) {
        const DbValue& v = params[k];
        SQLUSMALLINT n = static_cast<SQLUSMALLINT>(k + 1);
        SQLPOINTER data = nullptr;
        SQLSMALLINT ctype = SQL_C_CHAR, stype = SQL_VARCHAR, digits = 0;
        SQLULEN size = 0;
        ind[k] = v.null ? SQL_NULL_DATA : 0;
        switch (v.type) {
        case DbValue::Int:
            ctype = SQL_C_SBIGINT, stype = SQL_BIGINT, data = const_cast<int64_t*>(&v.i);
            break;
        case DbValue::Double:
            ctype = SQL_C_DOUBLE, stype = SQL_DOUBLE, data = const_cast<double*>(&v.d), size = 15;
            break;
        case DbValue::Text:
            ctype = SQL_C_WCHAR;
            size = v.s.empty() ? 1 : v.s.size();
            stype = size > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
            data = W(v.s);
            if (!v.null) ind[k] = static_cast<SQLLEN>(v.s.size() * sizeof(char16_t));
            break;
        case DbValue::Binary:
            ctype = SQL_C_BINARY;
            if (v.varbinary && sqlServer) {
                stype = SQL_VARBINARY, size = 0;  // varbinary(max)
            } else {
                stype = SQL_LONGVARBINARY, size = v.b.empty() ? 1 : v.b.size();
            }
            // Sent at execution time in chunks; the token is the parameter number.
            data = reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(n));
            if (!v.null) ind[k] = SQL_LEN_DATA_AT_EXEC(static_cast<SQLLEN>(std::min<size_t>(v.b.size(), 0x7fffff9b)));
            break;
        case DbValue::Timestamp:
            ctype = SQL_C_TYPE_TIMESTAMP, stype = SQL_TYPE_TIMESTAMP, size = 23, digits = 3;
            data = const_cast<TIMESTAMP_STRUCT*>(&v.ts);
            break;
        }
        if (v.null && v.type == DbValue::Binary) data = nullptr;
        Check(SQLBindParameter(m_h, n, SQL_PARAM_INPUT, ctype, stype, size, digits, data, 0, &ind[k]));
    }
    // Each call that may wait for the server is bounded on its own; the
    // errors are read after it.
    const auto awaited = [this](const auto& call) {
        AwaitedAnswer wait(m_db);
        return call();
    };
    SQLRETURN rc = awaited([&] { return SQLExecute(m_h); });
    while (rc == SQL_NEED_DATA) {
        SQLPOINTER token = nullptr;
        rc = awaited([&] { return SQLParamData(m_h, &token); });
        if (rc != SQL_NEED_DATA) break;
        const DbValue& v = params.at(reinterpret_cast<uintptr_t>(token) - 1);
        size_t done = 0;
        do {
            size_t part = std::min(kChunk, v.b.size() - done);
            Check(awaited([&] { return SQLPutData(m_h, const_cast<uint8_t*>(v.b.data() + done), static_cast<SQLLEN>(part)); }));
            done += part;
        } while (done < v.b.size());
    }
    if (rc != SQL_NO_DATA) Check(rc);
}

bool Statement::Fetch() {
    if (m_lite) return m_lite->Fetch();
    SQLRETURN rc;
    {
        AwaitedAnswer wait(m_db);
        rc = SQLFetch(m_h);
    }
    if (rc == SQL_NO_DATA) return false;
    Check(rc);
    return true;
}

DbValue Statement::Get(int col, DbValue::Type type) {
    if (m_lite) return m_lite->Get(col, type);
    // A driver may read a long value from the server as it is asked for.
    AwaitedAnswer wait(m_db);
    DbValue v = DbValue::Null(type);
    SQLLEN ind = 0;
    SQLUSMALLINT c = static_cast<SQLUSMALLINT>(col);
    switch (type) {
    case DbValue::Int:
        Check(SQLGetData(m_h, c, SQL_C_SBIGINT, &v.i, 0, &ind));
        break;
    case DbValue::Double:
        Check(SQLGetData(m_h, c, SQL_C_DOUBLE, &v.d, 0, &ind));
        break;
    case DbValue::Timestamp:
        Check(SQLGetData(m_h, c, SQL_C_TYPE_TIMESTAMP, &v.ts, sizeof v.ts, &ind));
        break;
    case DbValue::Text:
    case DbValue::Binary: {
        // Chunks until the driver says the value is complete; a driver may
        // not know the total (SQL_NO_TOTAL), so the length is never trusted
        // beyond the chunk just read.
        const bool text = type == DbValue::Text;
        const size_t unit = text ? sizeof(char16_t) : 1;
        std::vector<uint8_t> buf(kChunk + sizeof(char16_t));
        std::vector<uint8_t> all;
        for (;;) {
            SQLRETURN rc = SQLGetData(m_h, c, text ? SQL_C_WCHAR : SQL_C_BINARY, buf.data(),
                                      static_cast<SQLLEN>(text ? kChunk + sizeof(char16_t) : kChunk), &ind);
            if (rc == SQL_NO_DATA) break;
            Check(rc);
            if (ind == SQL_NULL_DATA) break;
            size_t room = kChunk;  // a text chunk also holds its terminating zero
            size_t got = (ind == SQL_NO_TOTAL || static_cast<size_t>(ind) > room) ? room : static_cast<size_t>(ind);
            got -= got % unit;
            const bool first = all.empty();
            if (first && ind != SQL_NO_TOTAL && static_cast<size_t>(ind) > room) all.reserve(static_cast<size_t>(ind));
            all.insert(all.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(got));
            if (rc == SQL_SUCCESS) break;
            if (!text && first && ind != SQL_NO_TOTAL && static_cast<size_t>(ind) > room) {
                // A binary value of known length: the rest in one round,
                // straight into its place (drivers pay per round).
                const size_t total = static_cast<size_t>(ind);
                all.resize(total);
                SQLLEN restInd = 0;
                rc = SQLGetData(m_h, c, SQL_C_BINARY, all.data() + got, static_cast<SQLLEN>(total - got), &restInd);
                if (rc == SQL_NO_DATA) {
                    all.resize(got);
                    break;
                }
                Check(rc);
                size_t more = (restInd == SQL_NO_TOTAL || static_cast<size_t>(restInd) > total - got)
                                  ? total - got
                                  : static_cast<size_t>(restInd);
                all.resize(got + more);
                if (rc == SQL_SUCCESS) break;
                // Still more than announced: go on in chunks.
            }
        }
        if (ind != SQL_NULL_DATA) {
            v.null = false;
            if (text) v.s.assign(reinterpret_cast<const char16_t*>(all.data()), all.size() / sizeof(char16_t));
            else v.b = std::move(all);
        }
        return v;
    }
    }
    v.null = ind == SQL_NULL_DATA;
    return v;
}

int64_t Statement::RowCount() {
    if (m_lite) return m_lite->RowCount();
    SQLLEN n = 0;
    Check(SQLRowCount(m_h, &n));
    return n;
}

std::vector<std::u16string> Statement::PrimaryKeys(const std::u16string& table) {
    if (m_lite) return m_lite->PrimaryKeys(table);
    std::vector<std::u16string> keys;
    CloseCursor();
    m_prepared.clear();
    std::u16string name = table;
    SQLRETURN rc;
    {
        AwaitedAnswer wait(m_db);
        rc = SQLPrimaryKeysW(m_h, nullptr, 0, nullptr, 0, W(name), SQL_NTS);
    }
    if (!SQL_SUCCEEDED(rc)) return keys;
    while (Fetch()) {
        DbValue n = Get(4, DbValue::Text);
        if (!n.null) keys.push_back(std::move(n.s));
    }
    CloseCursor();
    return keys;
}

}  // namespace platform::db
