// Database support of the foundation library: a connection that keeps its
// connect string sealed, the ID counters of "Kiv Document", and recordsets
// that keep whole serialised objects in large binary columns, with small
// recordsets that count, list and measure rows.
//
// All recordsets work on a CDatabase owned by the caller; their default
// connect string is "ODBC;DSN=Kiv Document". Database exceptions pass to
// the caller.
#pragma once

#include "platform/core/datetime.h"
#include "platform/core/object.h"
#include "platform/db/database.h"
#include "platform/db/longbinary.h"
#include "platform/db/recordset.h"

// The system's value for "none".
constexpr DWORD DB_ID_NONE = 0x7fffffff;

// ---- connection ---------------------------------------------------------------

// A connection whose completed connect string (with any password) is held
// only in sealed form after the connect call.
class CDatabaseEx : public CDatabase {
public:
    BOOL OpenEx(const char16_t* connect, DWORD options = 0) override;
    [[noreturn]] void ThrowDBException(RETCODE retCode, SQLHSTMT hstmt = SQL_NULL_HSTMT) override;

protected:
    BOOL Connect(DWORD options) override;
};

// ---- all or none --------------------------------------------------------------

// The writes of one store on the caller's connection, all or none. Without a
// transaction of the caller's the store runs in one of its own, which
// Commit commits. Inside the caller's it marks a savepoint there: Commit
// only releases it and a failure takes back the store's own writes to it,
// so that nothing of the caller's is committed or taken back (the caller's
// transaction decides). Stores inside stores on one connection each mark a
// savepoint name of their own level. What was not committed is rolled back
// when the object goes, also while an exception passes. A connection
// without transactions writes as it goes.
class SStoreTransaction {
public:
    // Database errors of the begin pass to the caller.
    explicit SStoreTransaction(CDatabase* database);
    ~SStoreTransaction();
    SStoreTransaction(const SStoreTransaction&) = delete;
    SStoreTransaction& operator=(const SStoreTransaction&) = delete;

    // Keeps the writes. A database error passes to the caller, with the
    // writes rolled back.
    void Commit();
    // Takes the writes back; raises nothing (a connection that is gone has
    // taken them back itself).
    void Rollback();
    // Whether the store runs in a transaction of its own.
    bool IsOwn() const { return m_kind == Kind::Own; }

private:
    enum class Kind { None, Own, Savepoint };
    // Ends the savepoint's level on the connection.
    void LeaveLevel();
    CDatabase* m_database;
    Kind m_kind = Kind::None;
    int m_level = 0;  // the savepoint's level (its name), from 1
};

// ---- ID counters --------------------------------------------------------------

// The one-row table [IDManager]: the next ID of each kind.
class SIDManager : public CRecordset {
public:
    explicit SIDManager(CDatabase* database = nullptr);

    CStringW GetDefaultConnect() override;
    CStringW GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    using CRecordset::Open;
    // Opens the table as a dynaset on its row, adding the row (all zero)
    // when the table is empty. FALSE when it cannot be opened or the row
    // cannot be added.
    int Open();

    // The next ID of a kind, advancing the counter; the first ID is 0.
    // DB_ID_NONE when the table cannot be opened or its row cannot be added.
    // An ID handed out stays taken whether or not a transaction of the
    // caller's commits, as the servers' sequences are never taken back, so
    // that no two writers are ever handed one ID: inside such a transaction
    // the counter advances on a connection of its own to the same data
    // source, committed at once; on the embedded database, whose open
    // transaction keeps every other writer out until it ends, in the
    // caller's transaction, kept through its end whatever becomes of it
    // (CDatabase::KeepThroughTransaction).
    static DWORD IncUserID(CDatabase* database);
    static DWORD IncCompanyID(CDatabase* database);
    static DWORD IncProjectID(CDatabase* database);
    static DWORD IncBuildingID(CDatabase* database);
    static DWORD IncChargeID(CDatabase* database);
    // The first of `count` IDs in a row (at least one), taken at once as
    // above; DB_ID_NONE when the counter cannot give them (the table
    // missing or unreadable, its row not added, the counter at its end).
    // Where the connection failed on the way (gone, not made, the server
    // not answering in time), the database error passes to the caller with
    // its cause instead (platform::db::FailureOf), which the functions
    // above turn into "none".
    static DWORD IncProjectIDs(CDatabase* database, DWORD count);
    static DWORD IncBuildingIDs(CDatabase* database, DWORD count);

    LONG m_UserID = 0;
    LONG m_CompanyID = 0;
    LONG m_ProjectID = 0;
    LONG m_BuildingID = 0;
    LONG m_ChargeID = 0;

private:
    // `raise`: an error that tells of the connection passes to the caller.
    static DWORD Increment(CDatabase* database, LONG SIDManager::*column, DWORD count = 1, bool raise = false);
    // Reads and advances the counter on the connection as it stands.
    static DWORD Advance(CDatabase* database, LONG SIDManager::*column, DWORD count, bool raise);
    bool AddZeroRow();
};

// ---- objects in large binary columns ------------------------------------------

// One serialised object per row: the data column of the row whose key
// column equals the key. The stored bytes are exactly the object's archive.
class SRecordLongBinary : public CRecordset {
public:
    explicit SRecordLongBinary(CDatabase* database);
    SRecordLongBinary(CDatabase* database, const char16_t* table, const char16_t* dataColumn, const char16_t* keyColumn);
    ~SRecordLongBinary() override;

    BOOL Open(UINT openType = AFX_DB_USE_DEFAULT_TYPE, const char16_t* sql = nullptr, DWORD options = none) override;
    void Close() override;
    CStringW GetDefaultConnect() override;
    CStringW GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    bool Setup(const char16_t* table, const char16_t* dataColumn, const char16_t* keyColumn);
    // Selects the row of `key`.
    bool Read(DWORD key);
    // Selects the row of `key` and reads its object (see below).
    bool Read(DWORD key, CObject* object, int* status, ULONGLONG* bytesRead = nullptr, ULONGLONG* dataSize = nullptr);
    // Reads the held data into `object`: status 0, or status 1 when there is
    // no data (no row, a NULL column or empty data). The block is freed.
    bool Read(CObject* object, int* status, ULONGLONG* bytesRead = nullptr, ULONGLONG* dataSize = nullptr);
    // Stores `object` (null: sets the column NULL) in the existing row of
    // `key`; a key without a row raises CDBException.
    bool Write(DWORD key, CObject* object);
    bool Write(CObject* object);

    void Attach(HGLOBAL block);
    HGLOBAL Detach();
    void Copy(SRecordLongBinary& other);
    void ReleaseData();
    int IsDataDirty();
    DWORD GetKeyID() const { return m_dwKey; }

    CStringW m_strTable;
    CStringW m_strDataColumn;
    CStringW m_strKeyColumn;
    DWORD m_dwKey = DB_ID_NONE;
    CLongBinary m_data;

private:
    bool RunKeyQuery(DWORD key);
};

// Counts rows and reads an ID column in bulk.
class SRecordIndex : public CRecordset {
public:
    explicit SRecordIndex(CDatabase* database);

    CStringW GetDefaultConnect() override;
    void DoFieldExchange(CFieldExchange* fx) override;
    void DoBulkFieldExchange(CFieldExchange* fx) override;

    // SELECT count(column) FROM table WHERE filter.
    int GetCount(const char16_t* table, const char16_t* column, const char16_t* filter);
    // The same over another recordset's table and current filter.
    int GetCount(const char16_t* column, CRecordset* other);
    // Copies up to `maximum` values of the column into `ids` (none when
    // null) and returns the number of rows, which may be larger.
    int GetIndex(const char16_t* table, const char16_t* column, const char16_t* filter, DWORD* ids, int maximum);
    int GetIDs(DWORD* ids, int maximum, const char16_t* column, CRecordset* other);

    CStringW m_strColumn;
    int* m_pValues = nullptr;
    LONG* m_pLengths = nullptr;
    int m_nValue = 0;
};

// The largest stored size of a binary column.
class SRecordLength : public CRecordset {
public:
    explicit SRecordLength(CDatabase* database);

    CStringW GetDefaultConnect() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    // max(datalength(column)) over the rows of the filter; 0 without rows.
    int GetMaxLength(const char16_t* column, const char16_t* table, const char16_t* filter);
    int GetMaxLength(const char16_t* column, CRecordset* other);

    CStringW m_strColumn;
    int m_nValue = 0;
};

// A recordset over one key and one binary column of a table.
class STempRecordset : public CRecordset {
public:
    STempRecordset(CDatabase* database, const char16_t* keyColumn, DWORD key, const char16_t* dataColumn,
                   const char16_t* table, const char16_t* connect);

    CStringW GetDefaultConnect() override;
    CStringW GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    bool Setup(DWORD key);
    bool Read(CObject* object, int* status);
    bool Write(CObject* object);

    LONG m_nKey = 0;
    CStringW m_strKeyColumn;
    CStringW m_strConnect;
    CStringW m_strTable;
    CStringW m_strDataColumn;
    CLongBinary m_data;
};

// Whether the connected database has a base table of that name. The name is
// sent as a bound value; database errors give false.
bool IsTableExists(CDatabase* database, const char16_t* table);

// Long binary exchange for varbinary(max) columns: empty data or a NULL
// field is sent as NULL; a NULL column gives length 0 and a NULL field.
void RFX_VarBinary(CFieldExchange* fx, const char16_t* name, CLongBinary& value);
// Date exchange for a COleDateTime: an add-new always writes the field, NULL
// exactly when the value's status is null; an update writes it NULL the
// same way when it changed.
void RFX_DateTime(CFieldExchange* fx, const char16_t* name, COleDateTime& value);
