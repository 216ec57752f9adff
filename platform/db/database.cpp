#include "platform/db/database.h"

#include <mutex>
#include <string_view>

#include "platform/db/datasource.h"
#include "platform/db/protect.h"
#include "platform/db/serverwatch.h"
#include "platform/db/sqlitedirect.h"
#include "platform/db/statement.h"
#include "platform/db/value.h"

#include <sqlite3.h>

namespace platform::db {
namespace {

std::u16string U16(const CStringW& s) { return std::u16string(s.GetString(), static_cast<size_t>(s.GetLength())); }

void WipeString(CStringW& s) {
    int n = s.GetLength();
    if (n > 0) SecureWipe(s.GetBuffer(), static_cast<size_t>(n) * sizeof(char16_t));
    s.ReleaseBuffer(0);
    s.Empty();
}

void WipeU16(std::u16string& s) {
    SecureWipe(s.data(), s.size() * sizeof(char16_t));
    s.clear();
}

constexpr char16_t kConnectionLost[] = u"データベースへの接続が切断されました。";
constexpr char16_t kNotConnected[] = u"データベースに接続できませんでした。";
constexpr char16_t kNoAnswer[] = u"データベースが時間内に応答しませんでした。";

// Puts the cause before the driver's words.
void TellCause(CDBException& e, const char16_t* cause) {
    CStringW error = cause;
    error += u"\n";
    error += e.m_strError;
    e.m_strError = error;
}

// Held while a connection is made, so that the socket that appears is the
// one the driver made for it and no other connection's.
std::mutex& ConnectMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

SQLHENV Environment() {
    static SQLHENV env = [] {
        SQLHENV h = SQL_NULL_HENV;
        if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h)))
            SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        else
            h = SQL_NULL_HENV;
        return h;
    }();
    if (env == SQL_NULL_HENV) ThrowLayerError(AFX_SQL_ERROR_ODBC_LOAD_FAILED);
    return env;
}

void ThrowOdbcError(RETCODE retCode, SQLSMALLINT handleType, SQLHANDLE handle) {
    CStringW error, states;
    for (SQLSMALLINT rec = 1; handle != SQL_NULL_HANDLE; ++rec) {
        SQLWCHAR state[6] = {};
        SQLWCHAR msg[1024] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT len = 0;
        SQLRETURN rc = SQLGetDiagRecW(handleType, handle, rec, state, &native, msg, 1024, &len);
        if (!SQL_SUCCEEDED(rc)) break;
        CStringW m(reinterpret_cast<const char16_t*>(msg));
        error += m;
        error += u"\n";
        CStringW line;
        line.Format(u"State:%s,Native:%d,Origin:%s\n", reinterpret_cast<const char16_t*>(state),
                    static_cast<int>(native), u"");
        states += line;
    }
    throw CDBException(retCode, error, states);
}

void ThrowLayerError(RETCODE code) { throw CDBException(code); }

}  // namespace platform::db

using namespace platform::db;

CDatabase::CDatabase() = default;

CDatabase::~CDatabase() {
    try {
        Close();
    } catch (...) {
    }
    SecureWipe(m_blobConnect.data(), m_blobConnect.size());
}

BOOL CDatabase::Open(const char16_t* dsn, BOOL exclusive, BOOL readOnly, const char16_t* connect, BOOL useCursorLib) {
    CStringW cs = connect != nullptr ? connect : u"ODBC;";
    // A data-source name is a name: one that would add attributes to the
    // connect string is refused.
    if (dsn != nullptr && std::u16string_view(dsn).find_first_of(u";={}") != std::u16string_view::npos) return FALSE;
    if (dsn != nullptr && dsn[0] != 0) {
        if (cs.IsEmpty()) cs = u"ODBC;";
        if (cs.Right(1) != u";") cs += u";";
        cs += u"DSN=";
        cs += dsn;
    }
    DWORD options = noOdbcDialog;
    if (exclusive) options |= openExclusive;
    if (readOnly) options |= openReadOnly;
    if (useCursorLib) options |= CDatabase::useCursorLib;
    BOOL ok = OpenEx(cs, options);
    WipeString(cs);
    return ok;
}

BOOL CDatabase::OpenEx(const char16_t* connect, DWORD options) {
    if ((options & noOdbcDialog) && (options & forceOdbcDialog)) AfxThrowInvalidArgException();
    if (IsOpen()) Close();  // a second open replaces the connection instead of leaking it
    m_bUpdatable = !(options & openReadOnly);
    m_strConnect = connect;
    ProtectConnect();
    try {
        AllocConnect(options);
        if (!Connect(options)) return FALSE;
        VerifyConnect();
        GetConnectInfo();
        if (m_embedded) CreateSystemTables(*this);
    } catch (CException&) {
        Free();
        throw;
    }
    return TRUE;
}

void CDatabase::ProtectConnect() {
    std::vector<uint8_t> blob;
    const size_t bytes = (static_cast<size_t>(m_strConnect.GetLength()) + 1) * sizeof(char16_t);
    if (!ProtectBytes(m_strConnect.GetString(), bytes, blob)) return;  // stays readable
    SecureWipe(m_blobConnect.data(), m_blobConnect.size());
    m_blobConnect = std::move(blob);
    WipeString(m_strConnect);
}

void CDatabase::UnprotectConnect() {
    if (!m_strConnect.IsEmpty() || m_blobConnect.empty()) return;
    SecureBytes plain;
    if (!UnprotectBytes(m_blobConnect, plain)) return;
    m_strConnect = reinterpret_cast<const char16_t*>(plain.data());
    SecureWipe(m_blobConnect.data(), m_blobConnect.size());
    m_blobConnect.clear();
}

void CDatabase::AllocConnect(DWORD options) {
    if (m_hdbc != SQL_NULL_HDBC) return;
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_DBC, Environment(), &m_hdbc);
    if (!SQL_SUCCEEDED(rc)) {
        m_hdbc = SQL_NULL_HDBC;
        ThrowOdbcError(rc, SQL_HANDLE_ENV, Environment());
    }
    if (m_dwLoginTimeout != 0)
        SQLSetConnectAttr(m_hdbc, SQL_ATTR_LOGIN_TIMEOUT,
                          reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(m_dwLoginTimeout)), 0);
    if (options & openReadOnly)
        SQLSetConnectAttr(m_hdbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
}

BOOL CDatabase::Connect(DWORD options) {
    UnprotectConnect();
    if (options & forceOdbcDialog) {
        // No driver dialog exists here: the request ends as a cancelled dialog.
        Free();
        ProtectConnect();
        return FALSE;
    }
    std::u16string readable = U16(m_strConnect);
    std::u16string resolved = ResolveConnectString(readable, &m_embedded);
    WipeU16(readable);
    if (SqliteTarget target; ServesDirectly(resolved, target)) {
        // The embedded database needs no driver: the ODBC handle goes.
        SQLFreeHandle(SQL_HANDLE_DBC, m_hdbc);
        m_hdbc = SQL_NULL_HDBC;
        try {
            m_lite = std::make_unique<SqliteConnection>(target);
        } catch (CDBException& e) {
            WipeU16(resolved);
            ProtectConnect();
            TellCause(e, kNotConnected);
            throw;
        } catch (CException&) {
            WipeU16(resolved);
            ProtectConnect();
            throw;
        }
        WipeString(m_strConnect);
        m_strConnect.Preallocate(static_cast<int>(5 + resolved.size()));
        m_strConnect = u"ODBC;";
        m_strConnect += resolved.c_str();
        WipeU16(resolved);
        ProtectConnect();
        return TRUE;
    }
    SQLWCHAR out[1024] = {};
    SQLSMALLINT outLen = 0;
    SQLRETURN rc;
    {
        // The driver's connect is bounded by the login timeout.
        std::lock_guard lock(ConnectMutex());
        const ServerWatch::Sockets before = ServerWatch::Held();
        m_connecting = true;
        rc = SQLDriverConnectW(m_hdbc, nullptr, reinterpret_cast<SQLWCHAR*>(resolved.data()), SQL_NTS, out, 1024,
                               &outLen, SQL_DRIVER_NOPROMPT);
        if (SQL_SUCCEEDED(rc)) {
            m_connecting = false;
            m_watch = ServerWatch::OfNewSocket(before);
        }
    }
    WipeU16(resolved);
    if (rc == SQL_NO_DATA) {
        Free();
        SecureWipe(out, sizeof out);
        ProtectConnect();
        return FALSE;
    }
    if (!SQL_SUCCEEDED(rc)) {
        SecureWipe(out, sizeof out);
        ProtectConnect();  // the string never stays readable, not even after a failure
        ThrowDBException(rc);
    }
    WipeString(m_strConnect);
    // One allocation of the final size: no stray copies from growing.
    m_strConnect.Preallocate(static_cast<int>(5 + std::char_traits<char16_t>::length(out)));
    m_strConnect = u"ODBC;";
    m_strConnect += out;
    SecureWipe(out, sizeof out);
    ProtectConnect();
    return TRUE;
}

void CDatabase::VerifyConnect() {
    if (m_lite) {
        m_engine = DbEngine::SQLite;
        return;
    }
    SQLWCHAR name[64] = {};
    SQLSMALLINT len = 0;
    SQLRETURN rc = SQLGetInfoW(m_hdbc, SQL_DBMS_NAME, name, sizeof name, &len);
    if (!SQL_SUCCEEDED(rc)) ThrowDBException(rc);
    m_engine = EngineFromDbmsName(reinterpret_cast<const char16_t*>(name));
}

void CDatabase::GetConnectInfo() {
    if (m_lite) {
        m_bTransactions = TRUE;
        return;
    }
    SQLUSMALLINT txn = 0;
    if (SQL_SUCCEEDED(SQLGetInfoW(m_hdbc, SQL_TXN_CAPABLE, &txn, sizeof txn, nullptr)))
        m_bTransactions = txn != SQL_TC_NONE;
    SQLWCHAR ro[4] = {};
    SQLSMALLINT len = 0;
    if (SQL_SUCCEEDED(SQLGetInfoW(m_hdbc, SQL_DATA_SOURCE_READ_ONLY, ro, sizeof ro, &len)) && ro[0] == u'Y')
        m_bUpdatable = FALSE;
}

void CDatabase::Free() {
    m_kept.clear();
    m_keepable = false;
    if (m_lite) {
        DropRepeated();
        m_lite.reset();
        m_transKind = TransNone;
    }
    m_connecting = false;
    if (m_hdbc == SQL_NULL_HDBC) return;
    DropRepeated();
    {
        // A driver may end an open transaction on the server first.
        AwaitedAnswer wait(*this);
        SQLDisconnect(m_hdbc);
    }
    SQLFreeHandle(SQL_HANDLE_DBC, m_hdbc);
    m_hdbc = SQL_NULL_HDBC;
    m_watch.reset();
    m_transKind = TransNone;
}

void CDatabase::Close() {
    if (IsOpen() && m_transKind != TransNone) {
        try {
            EndTrans(false);
        } catch (CException&) {
        }
    }
    Free();
    SecureWipe(m_blobConnect.data(), m_blobConnect.size());
    m_blobConnect.clear();
    WipeString(m_strConnect);
    m_embedded = false;
}

CStringW CDatabase::GetDatabaseName() const {
    if (!IsOpen()) return CStringW();
    if (m_lite) return CStringW::FromUtf8(m_lite->File());
    SQLWCHAR name[256] = {};
    SQLSMALLINT len = 0;
    SQLGetInfoW(m_hdbc, SQL_DATABASE_NAME, name, sizeof name, &len);
    return CStringW(reinterpret_cast<const char16_t*>(name));
}

CStringW CDatabase::TranslateSQL(const char16_t* sql) const {
    std::u16string t = TranslateSql(GetEngine(), sql != nullptr ? std::u16string(sql) : std::u16string());
    return CStringW(std::u16string_view(t));
}

void CDatabase::ExecuteSQL(const char16_t* sql) { ExecuteSQL(sql, {}); }

void CDatabase::ExecuteSQL(const char16_t* sql, const std::vector<DbValue>& params) {
    if (!params.empty()) {
        const std::u16string* translated = nullptr;
        Statement& st = Repeated(sql, translated);
        st.Execute(*translated, params);
        // No cursor stays open and nothing stays bound to the caller's values.
        st.CloseCursor();
        return;
    }
    Statement st(*this);
    st.Execute(U16(TranslateSQL(sql)), params);
}

Statement& CDatabase::Repeated(const char16_t* sql, const std::u16string*& translated) {
    if (m_repeated != nullptr && m_repeatedTimeout != m_dwQueryTimeout) DropRepeated();
    if (m_repeated == nullptr) {
        m_repeated = std::make_unique<Statement>(*this);
        m_repeatedTimeout = m_dwQueryTimeout;
        m_repeatedSource.Empty();
        m_repeatedSql.clear();
    }
    if (m_repeatedSql.empty() || m_repeatedSource != (sql != nullptr ? sql : u"")) {
        m_repeatedSql.clear();
        m_repeatedSql = U16(TranslateSQL(sql));
        m_repeatedSource = sql != nullptr ? sql : u"";
    }
    translated = &m_repeatedSql;
    return *m_repeated;
}

void CDatabase::DropRepeated() {
    m_repeated.reset();
    m_repeatedSource.Empty();
    m_repeatedSql.clear();
}

int CDatabase::CountRows(const char16_t* sql, const std::vector<DbValue>& params) {
    Statement st(*this);
    st.Execute(U16(TranslateSQL(sql)), params);
    int n = 0;
    while (st.Fetch()) ++n;
    return n;
}

BOOL CDatabase::BeginTrans() {
    if (!IsOpen() || !m_bTransactions || m_transKind != TransNone) return FALSE;
    TapSending(u"BEGIN");
    if (m_lite) {
        m_lite->Run("BEGIN");
        // The mark the transaction's writes are taken back to while it keeps
        // its lock, for the statements kept through it.
        try {
            m_lite->Run("SAVEPOINT kiv_transaction");
        } catch (CException&) {
            m_lite->EndTransaction(false);
            throw;
        }
        m_keepable = true;
    } else {
        SQLRETURN rc;
        {
            AwaitedAnswer wait(*this);
            rc = SQLSetConnectAttr(m_hdbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
        }
        if (!SQL_SUCCEEDED(rc)) ThrowDBException(rc);
    }
    m_transKind = TransOdbc;
    TapSent(u"BEGIN");
    return TRUE;
}

BOOL CDatabase::BeginLockedTrans(const char16_t* table) {
    if (!IsOpen() || m_transKind != TransNone) return FALSE;
    // The table name goes into the lock statement: a name only.
    if (table == nullptr || !platform::db::IsSqlIdentifier(table)) return FALSE;
    const DbEngine engine = GetEngine();
    if (engine == DbEngine::SQLite) {
        // The write lock at the start, not at the first write: two readers can
        // then never both read the same counter.
        ExecuteSQL(u"BEGIN IMMEDIATE");
        m_transKind = TransSqliteLocked;
        return TRUE;
    }
    if (!BeginTrans()) return FALSE;
    CStringW lock;
    if (engine == DbEngine::PostgreSQL) lock.Format(u"LOCK TABLE %s IN SHARE ROW EXCLUSIVE MODE", table);
    else if (engine == DbEngine::SqlServer) lock.Format(u"SELECT COUNT(*) FROM %s WITH (TABLOCKX, HOLDLOCK)", table);
    try {
        if (!lock.IsEmpty()) ExecuteSQL(lock);
    } catch (CException&) {
        EndTrans(false);
        throw;
    }
    return TRUE;
}

BOOL CDatabase::CommitTrans() {
    if (m_transKind == TransNone) return FALSE;
    EndTrans(true);
    return TRUE;
}

BOOL CDatabase::Rollback() {
    if (m_transKind == TransNone) return FALSE;
    EndTrans(false);
    return TRUE;
}

bool CDatabase::KeepThroughTransaction(const char16_t* sql, std::vector<DbValue> params) {
    if (!m_keepable || m_transKind != TransOdbc || sql == nullptr) return false;
    for (Kept& k : m_kept)
        if (k.sql == sql) {
            k.params = std::move(params);
            return true;
        }
    m_kept.push_back(Kept{CStringW(sql), std::move(params)});
    return true;
}

const std::vector<DbValue>* CDatabase::KeptThroughTransaction(const char16_t* sql) const {
    for (const Kept& k : m_kept)
        if (sql != nullptr && k.sql == sql) return &k.params;
    return nullptr;
}

void CDatabase::EndTrans(bool commit) {
    if (m_lite && m_keepable && !m_kept.empty()) {
        EndKeepingTrans(commit);
        return;
    }
    m_kept.clear();
    m_keepable = false;
    const char16_t* what = commit ? u"COMMIT" : u"ROLLBACK";
    TransKind kind = m_transKind;
    // A locked transaction on an ODBC connection ends with a statement,
    // which the tap sees as one.
    const bool statement = !m_lite && kind == TransSqliteLocked;
    if (!statement) TapSending(what);
    m_transKind = TransNone;
    if (m_repeated != nullptr) m_repeated->Forget();
    if (m_lite) {
        m_lite->EndTransaction(commit);
    } else if (statement) {
        ExecuteSQL(what);
    } else {
        SQLRETURN rc;
        {
            AwaitedAnswer wait(*this);
            rc = SQLEndTran(SQL_HANDLE_DBC, m_hdbc, commit ? SQL_COMMIT : SQL_ROLLBACK);
        }
        const auto autocommit = [this] {
            AwaitedAnswer wait(*this);
            SQLSetConnectAttr(m_hdbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        };
        if (!SQL_SUCCEEDED(rc)) {
            // The error's diagnostics are taken before the next call on the
            // connection clears them.
            try {
                ThrowDBException(rc);
            } catch (CDBException&) {
                autocommit();
                throw;
            }
        }
        autocommit();
    }
    // A statement that ends the transaction was seen by the tap as sent.
    if (!statement) TapSent(what);
}

void CDatabase::EndKeepingTrans(bool commit) {
    const char16_t* what = commit ? u"COMMIT" : u"ROLLBACK";
    // Where the engine has ended the transaction itself (a failed statement
    // can), the kept statements go in one of their own.
    const bool open = sqlite3_get_autocommit(m_lite->Handle()) == 0;
    const auto drop = [this] {
        m_kept.clear();
        m_keepable = false;
        m_transKind = TransNone;
        if (m_repeated != nullptr) m_repeated->Forget();
    };
    if (commit && open) {
        // The transaction's last statements, before its commit; one that
        // fails fails the commit, which takes everything back.
        try {
            for (const Kept& k : m_kept) ExecuteSQL(k.sql, k.params);
        } catch (CException&) {
            drop();
            try {
                m_lite->EndTransaction(false);
            } catch (CException& e) {
                e.Delete();
            }
            throw;
        }
    }
    TapSending(what);
    const std::vector<Kept> kept = std::move(m_kept);
    drop();
    if (commit && open) {
        m_lite->EndTransaction(true);
        TapSent(what);
        return;
    }
    // The rest taken back to the mark at the begin, the kept statements run
    // again and committed, under the same lock.
    try {
        m_lite->Run(open ? "ROLLBACK TO kiv_transaction" : "BEGIN IMMEDIATE");
        for (const Kept& k : kept) ExecuteSQL(k.sql, k.params);
        if (m_repeated != nullptr) m_repeated->Forget();
        m_lite->EndTransaction(true);
    } catch (CException& e) {
        // What cannot be kept goes with the rest.
        if (m_repeated != nullptr) m_repeated->Forget();
        try {
            m_lite->EndTransaction(false);
        } catch (CException& again) {
            again.Delete();
        }
        e.Delete();
    }
    TapSent(what);
}

void CDatabase::TapSending(const char16_t* what) {
    if (m_tap == nullptr) return;
    std::u16string text = what;
    m_tap->Sending(text);
}

void CDatabase::TapSent(const char16_t* what) {
    if (m_tap != nullptr) m_tap->Sent(what);
}

namespace {

bool TellsOfAny(const CStringW& states, std::initializer_list<const char16_t*> any) {
    for (const char16_t* state : any)
        if (states.Find(state) >= 0) return true;
    return false;
}

// Whether the diagnostics tell of a connection that is gone: a state of the
// connection class (08...) or the server's own end of it (57P01 to 57P03:
// shut down, crashed, not taking connections).
bool TellsOfALostConnection(const CStringW& states) {
    return TellsOfAny(states, {u"State:08", u"State:57P01", u"State:57P02", u"State:57P03"});
}

// Whether they tell of a statement ended at its timeout: the driver's own
// (HYT00, HYT01) or the server's (57014, where the driver keeps the query
// timeout on the server).
bool TellsOfATimeout(const CStringW& states) {
    return TellsOfAny(states, {u"State:HYT00", u"State:HYT01", u"State:57014"});
}

}  // namespace

bool CDatabase::ConnectionGone() {
    if (m_hdbc == SQL_NULL_HDBC) return false;
    const auto dead = [this] {
        SQLUINTEGER value = SQL_CD_FALSE;
        return SQL_SUCCEEDED(SQLGetConnectAttr(m_hdbc, SQL_ATTR_CONNECTION_DEAD, &value, 0, nullptr)) &&
               value == SQL_CD_TRUE;
    };
    if (dead()) return true;
    // A driver that has not marked it yet (it met the end of the connection
    // inside a statement of its own) is asked once more: a statement that
    // reads nothing, past the tap, whose failure tells.
    // It waits for the server as long as any statement does.
    SQLHSTMT probe = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_hdbc, &probe))) return dead();
    if (m_dwQueryTimeout != 0)
        SQLSetStmtAttr(probe, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(m_dwQueryTimeout)), 0);
    bool gone = false;
    static const SQLWCHAR kProbe[] = {'S', 'E', 'L', 'E', 'C', 'T', ' ', '1', 0};
    SQLRETURN rc;
    {
        AwaitedAnswer wait(*this);
        rc = SQLExecDirectW(probe, const_cast<SQLWCHAR*>(kProbe), SQL_NTS);
    }
    if (!SQL_SUCCEEDED(rc)) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT len = 0;
        if (SQL_SUCCEEDED(SQLGetDiagRecW(SQL_HANDLE_STMT, probe, 1, state, &native, nullptr, 0, &len))) {
            CStringW line = u"State:";
            line += reinterpret_cast<const char16_t*>(state);
            gone = TellsOfALostConnection(line);
        }
        gone = gone || dead();
    }
    SQLFreeHandle(SQL_HANDLE_STMT, probe);
    return gone;
}

void CDatabase::ThrowDBException(RETCODE retCode, SQLHSTMT hstmt) {
    try {
        if (hstmt != SQL_NULL_HSTMT) ThrowOdbcError(retCode, SQL_HANDLE_STMT, hstmt);
        if (m_hdbc != SQL_NULL_HDBC) ThrowOdbcError(retCode, SQL_HANDLE_DBC, m_hdbc);
        ThrowOdbcError(retCode, SQL_HANDLE_ENV, Environment());
    } catch (CDBException& e) {
        // The cause is told first, whatever the driver said of the
        // statement it was sending then (inside a transaction it may speak
        // only of a savepoint of its own): a connection not made (whatever
        // state the driver gives, 08001, 08004 or 28000), a server that
        // did not answer in time (the connection given up, or the
        // statement ended at its timeout), a connection that is gone. The
        // driver is asked after its diagnostics were read: asking clears
        // those of the connection.
        const CStringW& states = e.m_strStateNativeOrigin;
        const auto gaveUp = [this] { return m_watch != nullptr && m_watch->GaveUp(); };
        if (m_connecting) TellCause(e, kNotConnected);
        else if (gaveUp() || TellsOfATimeout(states)) TellCause(e, kNoAnswer);
        else if (TellsOfALostConnection(states) || ConnectionGone()) TellCause(e, gaveUp() ? kNoAnswer : kConnectionLost);
        throw;
    }
}

namespace platform::db {

DbFailure FailureOf(const CDBException& e) {
    const auto ledBy = [&e](const char16_t* cause) { return e.m_strError.Find(CStringW(cause) + u"\n") == 0; };
    if (ledBy(kNotConnected)) return DbFailure::NotConnected;
    if (ledBy(kNoAnswer)) return DbFailure::NoAnswer;
    if (ledBy(kConnectionLost)) return DbFailure::ConnectionLost;
    const CStringW& states = e.m_strStateNativeOrigin;
    if (TellsOfATimeout(states)) return DbFailure::NoAnswer;
    if (TellsOfALostConnection(states)) return DbFailure::ConnectionLost;
    return DbFailure::Statement;
}

}  // namespace platform::db
