#include "morv/database.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>

#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/db/dialect.h"
#include "platform/db/protect.h"
#include "platform/db/value.h"

namespace {

constexpr char16_t kDefaultConnect[] = u"ODBC;DSN=Kiv Document";
constexpr int kArchiveBuffer = 4096;

// The whole serialised object in one movable block, stored through a memory
// file: no temporary file, no disk write before the database's own.
void SerializeToBlock(CObject* object, CLongBinary& out) {
    CMemFile file(64 * 1024);
    {
        CArchive ar(&file, CArchive::store, kArchiveBuffer);
        object->Serialize(ar);
        ar.Close();
    }
    const size_t length = static_cast<size_t>(file.GetLength());
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, length);
    if (block == nullptr) AfxThrowMemoryException();
    if (length > 0) std::memcpy(GlobalLock(block), file.GetData(), length);
    GlobalUnlock(block);
    out.Free();
    out.m_hData = block;
    out.m_dwDataLength = length;
}

// Reads an object from a held block through a memory file laid over it (no
// copy); returns the bytes the object took.
ULONGLONG DeserializeFromBlock(CObject* object, const CLongBinary& data) {
    auto* p = static_cast<BYTE*>(GlobalLock(data.m_hData));
    if (p == nullptr) AfxThrowArchiveException(CArchiveException::endOfFile);
    CMemFile file(p, static_cast<UINT>(data.m_dwDataLength));
    CArchive ar(&file, CArchive::load, kArchiveBuffer);
    object->Serialize(ar);
    ar.Close();
    ULONGLONG read = file.GetPosition();
    file.Detach();  // the block stays the recordset's
    return read;
}

CStringW KeyFilter(const CStringW& column, DWORD key) {
    // The key column is a 32-bit int column and the key goes in with the
    // int exchange: every filter compares the same 32-bit pattern.
    CStringW filter;
    filter.Format(u"%s = %d", column.GetString(), static_cast<int32_t>(key));
    return filter;
}

// One int of a one-row query over `table` and `filter`: 0 when the query
// gives no row or NULL (count of nothing, max of nothing).
int QueryOneInt(CRecordset& rs, int& value, const char16_t* table, const char16_t* filter) {
    rs.m_strFilter = filter;
    if (!rs.Open(CRecordset::forwardOnly, table, CRecordset::readOnly)) return 0;
    int n = rs.IsEOF() || rs.IsFieldNull(&value) ? 0 : value;
    rs.Close();
    return n;
}

// The table, filter and filter values of another recordset, lent to `self`
// for one query.
struct OtherQuery {
    OtherQuery(CRecordset& self, CRecordset* other)
        : owner(self), table(other->GetDefaultSQL()), filter(other->m_strFilter) {
        owner.m_filterParams = other->m_filterParams;
    }
    ~OtherQuery() { owner.m_filterParams.clear(); }
    CRecordset& owner;
    CStringW table;
    CStringW filter;
};

// Whether every name is one identifier (see platform::db::IsSqlIdentifier):
// names are pasted into the statements, so nothing else may pass.
bool AreIdentifiers(std::initializer_list<const char16_t*> names) {
    for (const char16_t* n : names)
        if (n == nullptr || !platform::db::IsSqlIdentifier(n)) return false;
    return true;
}

bool StartsWithNoCase(const CStringW& s, const char16_t* prefix) {
    return s.Left(static_cast<int>(std::char_traits<char16_t>::length(prefix))).CompareNoCase(prefix) == 0;
}

}  // namespace

// ---- CDatabaseEx ----------------------------------------------------------------

BOOL CDatabaseEx::OpenEx(const char16_t* connect, DWORD options) { return CDatabase::OpenEx(connect, options); }

BOOL CDatabaseEx::Connect(DWORD options) { return CDatabase::Connect(options); }

void CDatabaseEx::ThrowDBException(RETCODE retCode, SQLHSTMT hstmt) { CDatabase::ThrowDBException(retCode, hstmt); }

// ---- SStoreTransaction -------------------------------------------------------------

namespace {

// The savepoint statements of the engines that have them, each followed by
// the savepoint's name; null where an engine has none (or needs none to
// keep it).
struct SavepointSql {
    const char16_t* mark;
    const char16_t* release;
    const char16_t* back;
};

const SavepointSql* SavepointOf(platform::db::DbEngine engine) {
    using platform::db::DbEngine;
    static const SavepointSql standard{u"SAVEPOINT ", u"RELEASE SAVEPOINT ", u"ROLLBACK TO SAVEPOINT "};
    static const SavepointSql sqlServer{u"SAVE TRANSACTION ", nullptr, u"ROLLBACK TRANSACTION "};
    switch (engine) {
    case DbEngine::SQLite:
    case DbEngine::PostgreSQL: return &standard;
    case DbEngine::SqlServer: return &sqlServer;
    default: return nullptr;
    }
}

// The savepoints of the stores open on each connection. A store inside
// another marks a name of its own (kiv_store1, kiv_store2, ... by depth):
// SQL Server keeps every mark until its transaction ends and rolls back to
// the newest mark of a name, so a store that takes its writes back must
// never find an inner store's mark under its own name.
std::mutex g_savepointLock;
std::map<const CDatabase*, int> g_savepointDepth;

int EnterSavepoint(const CDatabase* database) {
    std::lock_guard<std::mutex> hold(g_savepointLock);
    return ++g_savepointDepth[database];
}

void LeaveSavepoint(const CDatabase* database) {
    std::lock_guard<std::mutex> hold(g_savepointLock);
    const auto it = g_savepointDepth.find(database);
    if (it != g_savepointDepth.end() && --it->second <= 0) g_savepointDepth.erase(it);
}

CStringW SavepointStatement(const char16_t* statement, int level) {
    CStringW sql;
    sql.Format(u"%skiv_store%d", statement, level);
    return sql;
}

}  // namespace

SStoreTransaction::SStoreTransaction(CDatabase* database) : m_database(database) {
    if (database == nullptr || !database->IsOpen()) return;
    if (!database->InTransaction()) {
        if (database->BeginTrans()) m_kind = Kind::Own;
        return;
    }
    if (const SavepointSql* sql = SavepointOf(database->GetEngine())) {
        const int level = EnterSavepoint(database);
        try {
            database->ExecuteSQL(SavepointStatement(sql->mark, level));
        } catch (CException&) {
            LeaveSavepoint(database);
            throw;
        }
        m_level = level;
        m_kind = Kind::Savepoint;
    }
}

SStoreTransaction::~SStoreTransaction() { Rollback(); }

void SStoreTransaction::Commit() {
    const Kind kind = m_kind;
    m_kind = Kind::None;
    try {
        if (kind == Kind::Own) m_database->CommitTrans();
        else if (kind == Kind::Savepoint) {
            if (const char16_t* release = SavepointOf(m_database->GetEngine())->release)
                m_database->ExecuteSQL(SavepointStatement(release, m_level));
            LeaveLevel();
        }
    } catch (CException&) {
        // A commit that failed has ended the transaction, rolled back; a
        // release that failed leaves the savepoint to be taken back.
        m_kind = kind == Kind::Savepoint ? kind : Kind::None;
        Rollback();
        throw;
    }
}

void SStoreTransaction::Rollback() {
    const Kind kind = m_kind;
    m_kind = Kind::None;
    try {
        if (kind == Kind::Own) {
            m_database->Rollback();
        } else if (kind == Kind::Savepoint) {
            const SavepointSql* sql = SavepointOf(m_database->GetEngine());
            m_database->ExecuteSQL(SavepointStatement(sql->back, m_level));
            if (sql->release != nullptr) m_database->ExecuteSQL(SavepointStatement(sql->release, m_level));
        }
    } catch (CException& e) {
        e.Delete();
    }
    if (kind == Kind::Savepoint) LeaveLevel();
}

void SStoreTransaction::LeaveLevel() {
    LeaveSavepoint(m_database);
    m_level = 0;
}

// ---- SIDManager -------------------------------------------------------------------

SIDManager::SIDManager(CDatabase* database) : CRecordset(database) { m_nDefaultType = dynaset; }

CStringW SIDManager::GetDefaultConnect() { return CStringW(kDefaultConnect); }
CStringW SIDManager::GetDefaultSQL() { return CStringW(u"[IDManager]"); }

void SIDManager::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, u"[UserID]", m_UserID);
    RFX_Long(fx, u"[CompanyID]", m_CompanyID);
    RFX_Long(fx, u"[ProjectID]", m_ProjectID);
    RFX_Long(fx, u"[BuildingID]", m_BuildingID);
    RFX_Long(fx, u"[ChargeID]", m_ChargeID);
}

bool SIDManager::AddZeroRow() {
    if (!CanAppend()) return false;
    AddNew();
    m_UserID = m_CompanyID = m_ProjectID = m_BuildingID = m_ChargeID = 0;
    Update();
    // The new row shows once the query runs again.
    Requery();
    return !IsEOF();
}

int SIDManager::Open() {
    if (!CRecordset::Open(dynaset)) return FALSE;
    if (!IsEOF()) {
        MoveFirst();
        return TRUE;
    }
    return AddZeroRow() ? TRUE : FALSE;
}

namespace {

const char16_t* CounterColumn(LONG SIDManager::*column) {
    if (column == &SIDManager::m_UserID) return u"[UserID]";
    if (column == &SIDManager::m_CompanyID) return u"[CompanyID]";
    if (column == &SIDManager::m_ProjectID) return u"[ProjectID]";
    if (column == &SIDManager::m_BuildingID) return u"[BuildingID]";
    return u"[ChargeID]";
}

// Whether a database error met where an increment gives "none" goes to
// the caller instead, when it asked for that: one that tells of the
// connection (gone, not made, the server not answering in time), which is
// no counter without an ID.
bool TellsOfTheConnection(const CDBException& e, bool raise) {
    return raise && platform::db::FailureOf(e) != platform::db::DbFailure::Statement;
}

// Opens `to` on the data source `from` is connected to; the connect string
// is readable only for the call. An error that tells of the connection
// passes to the caller when asked (TellsOfTheConnection).
bool OpenSameSource(const CDatabase& from, CDatabase& to, bool raise) {
    CStringW connect = from.GetConnect();
    if (connect.IsEmpty() && from.HasProtectedConnect()) {
        platform::db::SecureBytes plain;
        if (!platform::db::UnprotectBytes(from.m_blobConnect, plain) || plain.size() < sizeof(char16_t)) return false;
        connect = reinterpret_cast<const char16_t*>(plain.data());
    }
    bool ok = false;
    std::exception_ptr error;
    try {
        to.SetLoginTimeout(from.m_dwLoginTimeout);
        to.SetQueryTimeout(from.m_dwQueryTimeout);
        ok = !connect.IsEmpty() && to.OpenEx(connect, CDatabase::noOdbcDialog);
    } catch (CDBException& e) {
        if (TellsOfTheConnection(e, raise)) error = std::current_exception();
        else e.Delete();
    } catch (CException& e) {
        e.Delete();
    }
    const int n = connect.GetLength();
    if (n > 0) platform::db::SecureWipe(connect.GetBuffer(), static_cast<size_t>(n) * sizeof(char16_t));
    connect.ReleaseBuffer(0);
    if (error) std::rethrow_exception(error);
    return ok;
}

// Whether the connection's open transaction holds more than a reader's
// lock on [IDManager] (it wrote the counters), where the engine tells; on
// the embedded database (reached through its driver) always: a writer
// there locks the whole file, and a second connection would wait on it.
bool HoldsCounterLock(CDatabase& database) {
    if (database.GetEngine() == platform::db::DbEngine::SQLite) return true;
    if (database.GetEngine() != platform::db::DbEngine::PostgreSQL) return false;
    return database.CountRows(u"SELECT 1 FROM pg_locks WHERE pid = pg_backend_pid() AND locktype = 'relation' "
                              u"AND relation = to_regclass('idmanager') AND mode <> 'AccessShareLock'",
                              {}) > 0;
}

}  // namespace

DWORD SIDManager::Increment(CDatabase* database, LONG SIDManager::*column, DWORD count, bool raise) {
    if (count == 0) count = 1;
    // Without a database of the caller's, one connection of our own serves
    // the whole increment (so that the lock below covers it).
    CDatabase own;
    if (database == nullptr) {
        CStringW connect = SIDManager().GetDefaultConnect();
        if (!own.OpenEx(connect, CDatabase::noOdbcDialog)) return DB_ID_NONE;
        database = &own;
    }
    if (database->IsOpen() && database->InTransaction()) {
        // The IDs must stay taken whatever the caller's transaction does.
        // On the embedded database no other connection can write while the
        // caller's transaction holds the lock, so the counter advances in it
        // and is kept through its end (raised to the next ID, with the row
        // where the table had none).
        if (database->KeepThroughTransaction(
                u"INSERT INTO [IDManager] ([UserID], [CompanyID], [ProjectID], [BuildingID], [ChargeID]) "
                u"SELECT 0, 0, 0, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM [IDManager])",
                {})) {
            const CStringW name = CounterColumn(column);
            const CStringW raise = u"UPDATE [IDManager] SET " + name + u" = ? WHERE " + name + u" < ?";
            // (a rollback of the caller's to a savepoint may have taken an
            // advance of this transaction back: it is raised again first)
            if (const std::vector<platform::db::DbValue>* kept = database->KeptThroughTransaction(raise))
                database->ExecuteSQL(raise, *kept);
            const DWORD id = Advance(database, column, count, raise);
            if (id != DB_ID_NONE) {
                const auto next = platform::db::DbValue::FromInt(static_cast<int64_t>(id) + count);
                database->KeepThroughTransaction(raise, {next, next});
            }
            return id;
        }
        // Elsewhere on a connection of its own, committed at once, unless
        // the caller's transaction has written the counters itself (or holds
        // the embedded database's lock): every other writer then waits for
        // its end, and it decides them.
        if (!HoldsCounterLock(*database)) {
            CDatabase apart;
            if (!OpenSameSource(*database, apart, raise)) return DB_ID_NONE;
            return Increment(&apart, column, count, raise);
        }
        return Advance(database, column, count, raise);
    }
    // Read and advance under the table's write lock, so that two programs
    // advancing one counter never get the same ID.
    // A table that cannot be opened or locked (a database without
    // [IDManager]) gives "none", like a failed open.
    bool locked = false;
    try {
        locked = database->IsOpen() && database->BeginLockedTrans(u"[IDManager]");
    } catch (CDBException& e) {
        if (TellsOfTheConnection(e, raise)) throw;
        e.Delete();
        return DB_ID_NONE;
    }
    try {
        const DWORD id = Advance(database, column, count, raise);
        if (locked) {
            if (id == DB_ID_NONE) database->Rollback();
            else database->CommitTrans();
        }
        return id;
    } catch (CException&) {
        if (locked) {
            try {
                database->Rollback();
            } catch (CException&) {
            }
        }
        throw;
    }
}

DWORD SIDManager::Advance(CDatabase* database, LONG SIDManager::*column, DWORD count, bool raise) {
    SIDManager rs(database);
    DWORD id = DB_ID_NONE;
    bool opened = false;
    try {
        opened = rs.CRecordset::Open(dynaset) != FALSE;
    } catch (CDBException& e) {
        if (TellsOfTheConnection(e, raise)) throw;
        e.Delete();
    }
    if (!opened) return id;
    bool haveRow = !rs.IsEOF();
    if (haveRow) rs.MoveFirst();
    else haveRow = rs.AddZeroRow();
    // "none" itself is never handed out: a counter that would reach past it
    // (or a damaged, negative one) stays as it is.
    const LONG v = haveRow ? rs.*column : 0;
    if (haveRow && v >= 0 && static_cast<DWORD>(v) < DB_ID_NONE && count <= DB_ID_NONE - static_cast<DWORD>(v)) {
        rs.Edit();
        rs.*column = static_cast<LONG>(static_cast<DWORD>(v) + count);
        rs.Update();
        id = static_cast<DWORD>(v);
    }
    rs.Close();
    return id;
}

DWORD SIDManager::IncUserID(CDatabase* database) { return Increment(database, &SIDManager::m_UserID); }
DWORD SIDManager::IncCompanyID(CDatabase* database) { return Increment(database, &SIDManager::m_CompanyID); }
DWORD SIDManager::IncProjectID(CDatabase* database) { return Increment(database, &SIDManager::m_ProjectID); }
DWORD SIDManager::IncBuildingID(CDatabase* database) { return Increment(database, &SIDManager::m_BuildingID); }
DWORD SIDManager::IncChargeID(CDatabase* database) { return Increment(database, &SIDManager::m_ChargeID); }
DWORD SIDManager::IncProjectIDs(CDatabase* database, DWORD count) {
    return Increment(database, &SIDManager::m_ProjectID, count, true);
}
DWORD SIDManager::IncBuildingIDs(CDatabase* database, DWORD count) {
    return Increment(database, &SIDManager::m_BuildingID, count, true);
}

// ---- SRecordLongBinary ---------------------------------------------------------------

SRecordLongBinary::SRecordLongBinary(CDatabase* database) : CRecordset(database) { m_nDefaultType = dynaset; }

SRecordLongBinary::SRecordLongBinary(CDatabase* database, const char16_t* table, const char16_t* dataColumn,
                                     const char16_t* keyColumn)
    : CRecordset(database), m_strTable(table), m_strDataColumn(dataColumn), m_strKeyColumn(keyColumn) {
    m_nDefaultType = dynaset;
}

SRecordLongBinary::~SRecordLongBinary() {
    try {
        Close();
    } catch (...) {
    }
}

BOOL SRecordLongBinary::Open(UINT openType, const char16_t* sql, DWORD options) {
    return CRecordset::Open(openType, sql, options);
}

void SRecordLongBinary::Close() {
    ReleaseData();
    CRecordset::Close();
}

CStringW SRecordLongBinary::GetDefaultConnect() { return CStringW(kDefaultConnect); }
CStringW SRecordLongBinary::GetDefaultSQL() { return m_strTable; }

void SRecordLongBinary::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Int(fx, m_strKeyColumn, *reinterpret_cast<int*>(&m_dwKey));
    RFX_VarBinary(fx, m_strDataColumn, m_data);
}

bool SRecordLongBinary::Setup(const char16_t* table, const char16_t* dataColumn, const char16_t* keyColumn) {
    if (IsOpen()) Close();
    m_strTable = table;
    m_strDataColumn = dataColumn;
    m_strKeyColumn = keyColumn;
    return true;
}

bool SRecordLongBinary::RunKeyQuery(DWORD key) {
    m_strFilter = KeyFilter(m_strKeyColumn, key);
    m_filterParams.clear();
    try {
        return IsOpen() ? Requery() != FALSE : Open(dynaset) != FALSE;
    } catch (CDBException&) {
        if (IsOpen()) Close();
        throw;
    }
}

bool SRecordLongBinary::Read(DWORD key) {
    if (!AreIdentifiers({m_strTable, m_strDataColumn, m_strKeyColumn})) return false;
    return RunKeyQuery(key);
}

bool SRecordLongBinary::Read(DWORD key, CObject* object, int* status, ULONGLONG* bytesRead, ULONGLONG* dataSize) {
    if (!AreIdentifiers({m_strTable, m_strDataColumn, m_strKeyColumn})) return false;
    if (!RunKeyQuery(key)) return false;
    if (IsEOF()) ReleaseData();  // no row: no data, whatever was held before
    return Read(object, status, bytesRead, dataSize);
}

bool SRecordLongBinary::Read(CObject* object, int* status, ULONGLONG* bytesRead, ULONGLONG* dataSize) {
    if (dataSize != nullptr) *dataSize = m_data.m_dwDataLength;
    try {
        if (m_data.m_dwDataLength != 0 && m_data.m_hData != nullptr) {
            ULONGLONG read = object != nullptr ? DeserializeFromBlock(object, m_data) : 0;
            if (bytesRead != nullptr) *bytesRead = read;
            if (status != nullptr) *status = 0;
        } else {
            if (bytesRead != nullptr) *bytesRead = 0;
            if (status != nullptr) *status = 1;
        }
    } catch (CDBException&) {
        ReleaseData();
        if (IsOpen()) Close();
        throw;
    } catch (CException&) {
        ReleaseData();
        throw;
    }
    ReleaseData();
    return true;
}

bool SRecordLongBinary::Write(DWORD key, CObject* object) {
    if (!AreIdentifiers({m_strTable, m_strDataColumn, m_strKeyColumn})) return false;
    m_strFilter = KeyFilter(m_strKeyColumn, key);
    m_filterParams.clear();
    if (!IsOpen()) {
        if (!Open(dynaset)) return false;
    } else if (m_dwKey != key) {
        if (!Requery()) return false;
    }
    return Write(object);
}

bool SRecordLongBinary::Write(CObject* object) {
    ReleaseData();
    if (IsOpen() ? !Requery() : !Open(dynaset)) return false;
    Edit();
    if (object != nullptr) {
        SerializeToBlock(object, m_data);
    } else {
        if (IsFieldNull(&m_data)) {
            CancelUpdate();
            return true;
        }
        m_data.Free();
    }
    SetFieldDirty(&m_data, TRUE);
    SetFieldNull(&m_data, object == nullptr);
    Update();
    return true;
}

void SRecordLongBinary::Attach(HGLOBAL block) {
    if (IsOpen()) {
        const bool mark = block != nullptr || m_data.m_hData != nullptr;
        SetFieldNull(&m_data, block == nullptr);
        SetFieldDirty(&m_data, mark);
    }
    m_data.Free();
    m_data.m_hData = block;
    m_data.m_dwDataLength = block != nullptr ? GlobalSize(block) : 0;
}

HGLOBAL SRecordLongBinary::Detach() {
    HGLOBAL block = m_data.m_hData;
    m_data.m_hData = nullptr;
    m_data.m_dwDataLength = 0;
    return block;
}

void SRecordLongBinary::Copy(SRecordLongBinary& other) { Attach(other.Detach()); }

void SRecordLongBinary::ReleaseData() { m_data.Free(); }

int SRecordLongBinary::IsDataDirty() { return IsFieldDirty(&m_data); }

// ---- SRecordIndex / SRecordLength -------------------------------------------------------

SRecordIndex::SRecordIndex(CDatabase* database) : CRecordset(database) {}

CStringW SRecordIndex::GetDefaultConnect() { return CStringW(kDefaultConnect); }

void SRecordIndex::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Int(fx, m_strColumn, m_nValue);
}

void SRecordIndex::DoBulkFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Int_Bulk(fx, m_strColumn, &m_pValues, &m_pLengths);
}

int SRecordIndex::GetCount(const char16_t* table, const char16_t* column, const char16_t* filter) {
    if (!AreIdentifiers({table, column})) return 0;
    m_strColumn.Format(u"count(%s)", column);
    return QueryOneInt(*this, m_nValue, table, filter);
}

int SRecordIndex::GetCount(const char16_t* column, CRecordset* other) {
    OtherQuery q(*this, other);
    return GetCount(q.table, column, q.filter);
}

int SRecordIndex::GetIndex(const char16_t* table, const char16_t* column, const char16_t* filter, DWORD* ids, int maximum) {
    if (!AreIdentifiers({table, column})) return 0;
    m_strColumn = column;
    m_strFilter = filter;
    SetRowsetSize(4096);
    if (!Open(forwardOnly, table, readOnly | useMultiRowFetch)) return 0;
    if (IsEOF()) {
        Close();
        return 0;
    }
    int total = 0, stored = 0;
    while (!IsEOF()) {
        const DWORD fetched = GetRowsFetched();
        for (DWORD r = 0; r < fetched && ids != nullptr && stored < maximum; ++r) ids[stored++] = static_cast<DWORD>(m_pValues[r]);
        total += static_cast<int>(fetched);
        MoveNext();
    }
    Close();
    return total;
}

int SRecordIndex::GetIDs(DWORD* ids, int maximum, const char16_t* column, CRecordset* other) {
    OtherQuery q(*this, other);
    return GetIndex(q.table, column, q.filter, ids, maximum);
}

SRecordLength::SRecordLength(CDatabase* database) : CRecordset(database) {}

CStringW SRecordLength::GetDefaultConnect() { return CStringW(kDefaultConnect); }

void SRecordLength::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Int(fx, m_strColumn, m_nValue);
}

int SRecordLength::GetMaxLength(const char16_t* column, const char16_t* table, const char16_t* filter) {
    if (!AreIdentifiers({table, column})) return 0;
    m_strColumn.Format(u"max(datalength(%s))", column);
    return QueryOneInt(*this, m_nValue, table, filter);
}

int SRecordLength::GetMaxLength(const char16_t* column, CRecordset* other) {
    OtherQuery q(*this, other);
    return GetMaxLength(column, q.table, q.filter);
}

// ---- STempRecordset --------------------------------------------------------------

STempRecordset::STempRecordset(CDatabase* database, const char16_t* keyColumn, DWORD key, const char16_t* dataColumn,
                               const char16_t* table, const char16_t* connect)
    : CRecordset(database),
      m_nKey(static_cast<LONG>(key)),
      m_strKeyColumn(keyColumn),
      m_strTable(table),
      m_strDataColumn(dataColumn) {
    m_nDefaultType = dynaset;
    m_strFilter = KeyFilter(m_strKeyColumn, key);
    CStringW c = connect != nullptr ? connect : u"";
    if (StartsWithNoCase(c, u"ODBC;DSN")) m_strConnect = c;
    // A data-source name is a name only: one that would add attributes to
    // the connect string (';', '=', braces) leaves the connect string empty,
    // and nothing opens.
    else if (c.FindOneOf(u";={}") < 0) m_strConnect.Format(u"ODBC;DSN=%s", c.GetString());
}

CStringW STempRecordset::GetDefaultConnect() { return m_strConnect; }
CStringW STempRecordset::GetDefaultSQL() { return m_strTable; }

void STempRecordset::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, m_strKeyColumn, m_nKey);
    RFX_LongBinary(fx, m_strDataColumn, m_data);
}

bool STempRecordset::Setup(DWORD key) {
    if (key == DB_ID_NONE) return false;
    m_strFilter = KeyFilter(m_strKeyColumn, key);
    return true;
}

bool STempRecordset::Read(CObject* object, int* status) {
    if (m_strConnect.IsEmpty() || !AreIdentifiers({m_strTable, m_strKeyColumn, m_strDataColumn})) return false;
    if (IsOpen() ? !Requery() : !Open(dynaset)) return false;
    if (object != nullptr) {
        if (IsEOF() || IsFieldNull(&m_data)) {
            if (status != nullptr) *status = 1;
            return true;
        }
        try {
            DeserializeFromBlock(object, m_data);
        } catch (CException& e) {
            e.ReportError();
            e.Delete();
            m_data.Free();
            return false;
        }
    }
    m_data.Free();
    if (status != nullptr) *status = 0;
    return true;
}

bool STempRecordset::Write(CObject* object) {
    if (!IsOpen() || !CanUpdate()) return false;
    if (object == nullptr) {
        if (!IsFieldNull(&m_data)) {
            Edit();
            SetFieldDirty(&m_data, TRUE);
            SetFieldNull(&m_data, TRUE);
            Update();
        }
        return true;
    }
    CLongBinary block;
    SerializeToBlock(object, block);
    try {
        Edit();
        m_data.Free();
        m_data.m_hData = block.m_hData;
        m_data.m_dwDataLength = block.m_dwDataLength;
        block.m_hData = nullptr;
        block.m_dwDataLength = 0;
        SetFieldNull(&m_data, FALSE);
        SetFieldDirty(&m_data, TRUE);
        Update();
    } catch (CException&) {
        m_data.Free();
        throw;
    }
    m_data.Free();
    return true;
}

// ---- free functions -----------------------------------------------------------------

bool IsTableExists(CDatabase* database, const char16_t* table) {
    if (database == nullptr || !database->IsOpen() || table == nullptr) return false;
    try {
        std::vector<platform::db::DbValue> params{platform::db::DbValue::FromText(table)};
        return database->CountRows(platform::db::TableExistsSql(database->GetEngine()).c_str(), params) > 0;
    } catch (CDBException& e) {
        e.Delete();
        return false;
    }
}

void RFX_VarBinary(CFieldExchange* fx, const char16_t* name, CLongBinary& value) {
    fx->AddField(CFieldInfo::LongBinary, name, &value).varbinary = true;
}

void RFX_DateTime(CFieldExchange* fx, const char16_t* name, COleDateTime& value) {
    fx->AddField(CFieldInfo::Date, name, &value).nullFromStatus = true;
}
