// A database connection over ODBC. Connect strings follow the system's
// form ("ODBC;DSN=Kiv Document"); the completed connect string is kept
// sealed in memory (see protect.h), never readable after the connect call.
// The embedded SQLite database (a connect string for the SQLite ODBC driver,
// see sqlitedirect.h) is reached through SQLite itself, with the same rows,
// errors and transactions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/core/exceptions.h"
#include "platform/core/types.h"
#include "platform/db/dialect.h"
#include "platform/db/odbc.h"
#include "platform/db/value.h"

// Codes of the layer's own database errors (CDBException::m_nRetCode).
constexpr RETCODE AFX_SQL_ERROR = 1000;
constexpr RETCODE AFX_SQL_ERROR_CONNECT_FAIL = 1000;
constexpr RETCODE AFX_SQL_ERROR_RECORDSET_FORWARD_ONLY = 1001;
constexpr RETCODE AFX_SQL_ERROR_EMPTY_COLUMN_LIST = 1002;
constexpr RETCODE AFX_SQL_ERROR_FIELD_SCHEMA_MISMATCH = 1003;
constexpr RETCODE AFX_SQL_ERROR_ILLEGAL_MODE = 1004;
constexpr RETCODE AFX_SQL_ERROR_MULTIPLE_ROWS_AFFECTED = 1005;
constexpr RETCODE AFX_SQL_ERROR_NO_CURRENT_RECORD = 1006;
constexpr RETCODE AFX_SQL_ERROR_RECORDSET_READONLY = 1007;
constexpr RETCODE AFX_SQL_ERROR_NO_ROWS_AFFECTED = 1008;
constexpr RETCODE AFX_SQL_ERROR_DATA_TRUNCATED = 1009;
constexpr RETCODE AFX_SQL_ERROR_ROW_FETCH = 1010;
constexpr RETCODE AFX_SQL_ERROR_ODBC_LOAD_FAILED = 1011;
// Refused before it reached the engine: a table, filter or sort text that could
// end the statement, or a name that is no identifier.
constexpr RETCODE KIV_SQL_ERROR_UNSAFE_TEXT = 1100;

namespace platform::db {
class Statement;
class SqliteConnection;
class ServerWatch;
struct DbValue;

// What a connection sends, as a test sees it (CDatabase::SetTap): each
// statement's text as it goes to the engine, after translation, and
// "BEGIN", "COMMIT" and "ROLLBACK" where the connection's transaction
// begins and ends. Sending runs on the sending thread before the text
// goes; it may change a statement's text (a test that speaks one engine's
// dialect to another) or raise, and nothing is sent. Sent follows what the
// engine carried out; what it raises reaches the caller as the statement's
// error (after a commit that went through: as when the engine's answer is
// lost on its way).
class StatementTap {
public:
    virtual ~StatementTap() = default;
    virtual void Sending(std::u16string& sql) = 0;
    virtual void Sent(const std::u16string& sql) { (void)sql; }
    // The engine the connection reports while the tap is set: its own
    // unless the tap says otherwise.
    virtual DbEngine Reports(DbEngine own) const { return own; }
};
}  // namespace platform::db

class CDatabase {
public:
    enum DbOpenOptions : DWORD {
        openExclusive = 0x0001,  // not supported by ODBC; ignored
        openReadOnly = 0x0002,
        useCursorLib = 0x0004,  // ignored: rows are cached by the layer
        noOdbcDialog = 0x0008,
        forceOdbcDialog = 0x0010,
    };

    CDatabase();
    virtual ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Opens the connection. Driver dialogs are never shown: a request to
    // force one behaves as a cancelled dialog (FALSE). Options with both
    // dialog bits raise CInvalidArgException; driver errors CDBException.
    virtual BOOL OpenEx(const char16_t* connect, DWORD options = 0);
    virtual BOOL Open(const char16_t* dsn, BOOL exclusive = FALSE, BOOL readOnly = FALSE,
                      const char16_t* connect = u"ODBC;", BOOL useCursorLib = TRUE);
    virtual void Close();

    BOOL IsOpen() const { return m_hdbc != SQL_NULL_HDBC || m_lite != nullptr; }
    // The embedded database's own connection; null on an ODBC connection.
    platform::db::SqliteConnection* Direct() const { return m_lite.get(); }
    // The readable connect string: empty while the sealed copy holds it.
    const CStringW& GetConnect() const { return m_strConnect; }
    bool HasProtectedConnect() const { return !m_blobConnect.empty(); }
    CStringW GetDatabaseName() const;
    BOOL CanUpdate() const { return m_bUpdatable; }
    BOOL CanTransact() const { return m_bTransactions; }

    // How long a connect waits for the server, and a statement for its
    // answer (0: no end). The query timeout bounds every call that waits
    // for the server, the connection's own statements among them.
    void SetLoginTimeout(DWORD seconds) { m_dwLoginTimeout = seconds; }
    void SetQueryTimeout(DWORD seconds) { m_dwQueryTimeout = seconds; }
    // What bounds the wait for the server's answer where the driver's
    // timeout cannot (see serverwatch.h); null on the embedded database or
    // where the connection's socket could not be told apart.
    platform::db::ServerWatch* Watch() const { return m_watch.get(); }

    // Runs a statement that returns no rows (the text goes through the
    // dialect layer). Values that come from outside belong in `params`.
    void ExecuteSQL(const char16_t* sql);
    void ExecuteSQL(const char16_t* sql, const std::vector<platform::db::DbValue>& params);
    // The number of rows a statement with parameters returns (0 or more);
    // for existence questions.
    int CountRows(const char16_t* sql, const std::vector<platform::db::DbValue>& params);

    BOOL BeginTrans();
    BOOL CommitTrans();
    BOOL Rollback();
    // Begins a transaction that holds the write lock on `table` until it
    // ends, so that read-modify-write of a row (ID counters) cannot
    // interleave with another connection's.
    BOOL BeginLockedTrans(const char16_t* table);
    bool InTransaction() const { return m_transKind != TransNone; }
    // A write that stands whatever becomes of the open transaction, as the
    // servers' sequences do (ID counters). On the embedded database, whose
    // transaction keeps every other writer out until it ends, the statement
    // runs again as the transaction ends, under the same lock: before its
    // commit, or after the rest was taken back, committed then. It must give
    // the same result however often it runs (raise a counter to a value,
    // add a row where none is). A statement of the same text replaces the
    // one kept before. False, and nothing kept, where the connection cannot
    // keep it (no transaction begun with BeginTrans, not the embedded
    // database): the caller writes it another way.
    bool KeepThroughTransaction(const char16_t* sql, std::vector<platform::db::DbValue> params);
    // The values of the statement of that text kept for the open
    // transaction; null when none is.
    const std::vector<platform::db::DbValue>* KeptThroughTransaction(const char16_t* sql) const;

    platform::db::DbEngine GetEngine() const { return m_tap != nullptr ? m_tap->Reports(m_engine) : m_engine; }
    // For tests: a tap that sees what the connection sends (null: none).
    // The connection does not own it.
    void SetTap(platform::db::StatementTap* tap) { m_tap = tap; }
    platform::db::StatementTap* Tap() const { return m_tap; }
    // The statement as the connected engine needs it.
    CStringW TranslateSQL(const char16_t* sql) const;

    // Raises CDBException with the driver's diagnostics for `retCode`
    // (of the statement when given, else of the connection), led by the
    // cause where it is known: a connection that could not be made, a
    // server that did not answer in time, a connection that is gone.
    [[noreturn]] virtual void ThrowDBException(RETCODE retCode, SQLHSTMT hstmt = SQL_NULL_HSTMT);

    SQLHDBC m_hdbc = SQL_NULL_HDBC;
    CStringW m_strConnect;
    std::vector<uint8_t> m_blobConnect;  // the sealed connect string
    BOOL m_bUpdatable = FALSE;
    BOOL m_bTransactions = FALSE;
    DWORD m_dwLoginTimeout = 15;
    DWORD m_dwQueryTimeout = 15;

protected:
    virtual BOOL Connect(DWORD options);
    void AllocConnect(DWORD options);
    void VerifyConnect();
    void GetConnectInfo();
    void Free();
    // Seals m_strConnect (with its terminating zero) into the blob and wipes
    // the readable copy; when sealing fails the string stays readable.
    void ProtectConnect();
    // Brings the sealed string back into m_strConnect (only when that is
    // empty); the decrypted buffer and the blob are wiped.
    void UnprotectConnect();

private:
    friend class platform::db::Statement;
    enum TransKind { TransNone, TransOdbc, TransSqliteLocked };
    void EndTrans(bool commit);
    // Whether the ODBC connection is gone (after an error whose
    // diagnostics did not say).
    bool ConnectionGone();
    // Tells the tap, if any, of a transaction's begin or end.
    void TapSending(const char16_t* what);
    void TapSent(const char16_t* what);
    // The statement of the last ExecuteSQL with parameters, kept prepared
    // for the next one with the same text (a run of inserts), with the text
    // as given and as translated.
    platform::db::Statement& Repeated(const char16_t* sql, const std::u16string*& translated);
    void DropRepeated();
    std::unique_ptr<platform::db::SqliteConnection> m_lite;
    std::unique_ptr<platform::db::ServerWatch> m_watch;
    bool m_connecting = false;  // inside the driver's connect: nothing was made yet
    std::unique_ptr<platform::db::Statement> m_repeated;
    CStringW m_repeatedSource;
    std::u16string m_repeatedSql;
    DWORD m_repeatedTimeout = 0;

    // Ends a transaction of the embedded database with kept statements.
    void EndKeepingTrans(bool commit);
    // A statement the embedded database runs again as its transaction ends.
    struct Kept {
        CStringW sql;
        std::vector<platform::db::DbValue> params;
    };
    std::vector<Kept> m_kept;
    bool m_keepable = false;  // the open transaction can keep statements

    platform::db::DbEngine m_engine = platform::db::DbEngine::Other;
    bool m_embedded = false;  // the embedded default data source
    TransKind m_transKind = TransNone;
    platform::db::StatementTap* m_tap = nullptr;
};

namespace platform::db {

// The process-wide ODBC environment handle.
SQLHENV Environment();

// Raises CDBException for a failed call on any handle, with the driver's
// diagnostics as the message and the state lines.
[[noreturn]] void ThrowOdbcError(RETCODE retCode, SQLSMALLINT handleType, SQLHANDLE handle);
// Raises the layer's own error (AFX_SQL_ERROR_...).
[[noreturn]] void ThrowLayerError(RETCODE code);

// What a database error tells of the connection it came on: nothing (an
// error of the statement itself), a connection that could not be made, a
// server that did not answer in time, or a connection that is gone. Read
// from the cause CDatabase::ThrowDBException leads the error with, else
// from the states of its diagnostics (an error raised past the driver).
enum class DbFailure { Statement, NotConnected, NoAnswer, ConnectionLost };
DbFailure FailureOf(const CDBException& e);

}  // namespace platform::db
