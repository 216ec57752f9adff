// Recordsets over a CDatabase. A recordset selects the columns its
// DoFieldExchange names (or runs a full statement), with m_strFilter and
// m_strSort added as WHERE and ORDER BY. Dynaset and snapshot rows are read
// into memory when the query runs; forward-only rows are read as the
// cursor moves. Edit/Update writes the dirty columns of the current row
// with an UPDATE keyed by the table's primary key (or, without one, by the
// original values of all fetched columns); AddNew/Update inserts a row,
// which shows after Requery. Every value is sent as a bound parameter.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/core/datetime.h"
#include "platform/db/database.h"
#include "platform/db/longbinary.h"
#include "platform/db/value.h"

class CRecordset;

constexpr UINT AFX_DB_USE_DEFAULT_TYPE = 0xffffffffu;

// Values a NULL column leaves in a numeric field (the field's null flag is
// what tells; these keep old comparisons working).
constexpr int AFX_RFX_INT_PSEUDO_NULL = 0x7ee4;
constexpr LONG AFX_RFX_LONG_PSEUDO_NULL = 0x4a4d4120;
constexpr BYTE AFX_RFX_BYTE_PSEUDO_NULL = 255;
constexpr BOOL AFX_RFX_BOOL_PSEUDO_NULL = 2;
constexpr double AFX_RFX_DOUBLE_PSEUDO_NULL = -9.123e19;

// One field named by a field-exchange call.
struct CFieldInfo {
    enum Kind {
        Int, Long, Byte, Bool, Double, Text, Date, Timestamp, LongBinary,
        BulkInt, BulkLong, BulkByte, BulkBool, BulkDouble, BulkText, BulkTimestamp, BulkBinary,
    };
    Kind kind = Int;
    CStringW name;
    void* value = nullptr;        // the member (single-row), or the T** of a bulk field
    LONG** lengths = nullptr;     // bulk: the length/indicator array
    int maxLength = 0;            // text and bulk text/binary: per value, in characters or bytes
    bool param = false;           // a parameter, not an output column
    bool varbinary = false;       // long binary sent as varbinary(max); empty data goes as NULL
    bool nullFromStatus = false;  // date: dirty on every add-new (NULL follows the value's status)
    bool null = false;
    bool dirty = false;
};

class CFieldExchange {
public:
    enum FieldType { noFieldType = -1, outputColumn = 0, param = 1, inputParam = param, inoutParam = 2, outputParam = 4 };
    explicit CFieldExchange(CRecordset* rs) : m_prs(rs) {}
    void SetFieldType(UINT fieldType) { m_nFieldType = fieldType; }
    UINT GetFieldType() const { return m_nFieldType; }
    // Field-exchange functions call this to name a field.
    CFieldInfo& AddField(CFieldInfo::Kind kind, const char16_t* name, void* value);

    CRecordset* m_prs;
    UINT m_nFieldType = outputColumn;
};

void RFX_Int(CFieldExchange* fx, const char16_t* name, int& value);
void RFX_Long(CFieldExchange* fx, const char16_t* name, LONG& value);
void RFX_Byte(CFieldExchange* fx, const char16_t* name, BYTE& value);
void RFX_Bool(CFieldExchange* fx, const char16_t* name, BOOL& value);
void RFX_Double(CFieldExchange* fx, const char16_t* name, double& value);
void RFX_Text(CFieldExchange* fx, const char16_t* name, CStringW& value, int maxLength = 255, int columnType = SQL_VARCHAR,
              short scale = 0);
void RFX_Date(CFieldExchange* fx, const char16_t* name, TIMESTAMP_STRUCT& value);
// A COleDateTime: NULL exactly when its status is null; a NULL column
// gives the null status.
void RFX_Date(CFieldExchange* fx, const char16_t* name, COleDateTime& value);
void RFX_LongBinary(CFieldExchange* fx, const char16_t* name, CLongBinary& value);

// Bulk forms: the recordset allocates the arrays (rowset size entries) unless
// it was opened with userAllocMultiRowBuffers; lengths hold the byte count
// or SQL_NULL_DATA.
void RFX_Int_Bulk(CFieldExchange* fx, const char16_t* name, int** values, LONG** lengths);
void RFX_Long_Bulk(CFieldExchange* fx, const char16_t* name, LONG** values, LONG** lengths);
void RFX_Byte_Bulk(CFieldExchange* fx, const char16_t* name, BYTE** values, LONG** lengths);
void RFX_Bool_Bulk(CFieldExchange* fx, const char16_t* name, BOOL** values, LONG** lengths);
void RFX_Double_Bulk(CFieldExchange* fx, const char16_t* name, double** values, LONG** lengths);
// Fixed-width text: each value has maxLength characters including its zero.
void RFX_Text_Bulk(CFieldExchange* fx, const char16_t* name, char16_t** values, LONG** lengths, int maxLength);
void RFX_Date_Bulk(CFieldExchange* fx, const char16_t* name, TIMESTAMP_STRUCT** values, LONG** lengths);
void RFX_Binary_Bulk(CFieldExchange* fx, const char16_t* name, BYTE** values, LONG** lengths, int maxLength);

class CRecordset {
public:
    enum OpenType { dynaset = 0, snapshot = 1, dynamic = 2, forwardOnly = 3 };
    enum OpenOptions : DWORD {
        none = 0,
        readOnly = 0x0004,
        appendOnly = 0x0008,
        skipDeletedRecords = 0x0010,
        noDirtyFieldCheck = 0x0020,
        useBookmarks = 0x0100,
        useMultiRowFetch = 0x0200,
        userAllocMultiRowBuffers = 0x0400,
        useExtendedFetch = 0x0800,
        executeDirect = 0x2000,
        optimizeBulkAdd = 0x4000,
        firstBulkAdd = 0x8000,
    };
    enum EditMode { noMode = 0, edit = 1, addnew = 2 };

    explicit CRecordset(CDatabase* database = nullptr);
    virtual ~CRecordset();
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;

    // Runs the query. `sql` is a table name (the named columns are selected
    // from it) or a whole SELECT; null means GetDefaultSQL(). Driver errors
    // raise CDBException.
    virtual BOOL Open(UINT openType = AFX_DB_USE_DEFAULT_TYPE, const char16_t* sql = nullptr, DWORD options = none);
    virtual void Close();
    BOOL IsOpen() const { return m_bOpen; }
    virtual BOOL Requery();

    BOOL IsBOF() const { return m_bBOF; }
    BOOL IsEOF() const { return m_bEOF; }
    BOOL IsDeleted() const;
    void MoveNext() { Move(1); }
    void MovePrev() { Move(-1); }
    void MoveFirst() { Move(0, SQL_FETCH_FIRST); }
    void MoveLast() { Move(0, SQL_FETCH_LAST); }
    virtual void Move(LONG rows, WORD fetchType = SQL_FETCH_RELATIVE);
    // Rows read so far (all rows for dynasets and snapshots).
    LONG GetRecordCount() const;

    virtual void AddNew();
    virtual void Edit();
    // Writes the pending AddNew/Edit; FALSE when no field changed.
    virtual BOOL Update();
    virtual void Delete();
    void CancelUpdate();

    BOOL CanAppend() const;
    BOOL CanUpdate() const;
    BOOL CanRestart() const { return TRUE; }
    BOOL CanScroll() const { return m_nOpenType != forwardOnly; }

    // `field` is the member passed to the exchange function; null means all.
    void SetFieldDirty(void* field, BOOL dirty = TRUE);
    void SetFieldNull(void* field, BOOL null = TRUE);
    BOOL IsFieldDirty(void* field);
    BOOL IsFieldNull(void* field);

    void SetRowsetSize(DWORD rows);
    DWORD GetRowsetSize() const { return m_dwRowsetSize; }
    DWORD GetRowsFetched() const { return m_dwRowsFetched; }

    virtual CStringW GetDefaultConnect();
    virtual CStringW GetDefaultSQL();
    virtual void DoFieldExchange(CFieldExchange* fx) {}
    virtual void DoBulkFieldExchange(CFieldExchange* fx) {}

    // The statement of the last query, as sent (after dialect translation).
    const CStringW& GetSQL() const { return m_strSQL; }
    // The table the recordset selects from (as written by the caller).
    const CStringW& GetTableName() const { return m_strTableName; }

    CDatabase* m_pDatabase;
    CStringW m_strFilter;
    CStringW m_strSort;
    // Values for the '?' placeholders of m_strFilter, in order (after any
    // parameter fields of the field exchange).
    std::vector<platform::db::DbValue> m_filterParams;
    UINT m_nFields = 0;
    UINT m_nParams = 0;

protected:
    UINT m_nDefaultType = snapshot;
    UINT m_nOpenType = snapshot;
    DWORD m_dwOptions = none;
    UINT m_nEditMode = noMode;
    bool m_bLongBinaryColumns = false;

private:
    friend class CFieldExchange;
    struct Row {
        std::vector<platform::db::DbValue> values;
        bool deleted = false;
    };

    void Describe();
    void FreeBulkBuffers();
    void DropRows();
    void RunQuery();
    bool ReadRow(std::vector<platform::db::DbValue>& values);
    void ShowCurrent();
    void FillRowset(size_t first);
    bool BindBlock();
    void FetchBlock();
    std::vector<CFieldInfo*> Columns();
    CFieldInfo* FindField(void* value);
    void LoadField(CFieldInfo& f, const platform::db::DbValue& v);
    platform::db::DbValue StoreField(const CFieldInfo& f) const;
    void SetPseudoNull(CFieldInfo& f);
    std::vector<platform::db::DbValue> StoreAll();
    std::vector<CFieldInfo*> KeyColumns();
    CStringW WhereForCurrent(std::vector<platform::db::DbValue>& params);
    void RequireCurrent() const;
    void RequireUpdatable() const;

    bool m_bOpen = false;
    bool m_bBOF = true;
    bool m_bEOF = true;
    bool m_ownDatabase = false;
    CStringW m_strRequestedSQL;
    CStringW m_strSQL;
    CStringW m_strTableName;
    std::vector<CFieldInfo> m_fields;
    std::vector<std::function<void()>> m_bulkFree;
    std::unique_ptr<platform::db::Statement> m_stmt;  // forward-only cursor
    std::vector<Row> m_rows;                          // dynaset and snapshot rows
    LONG m_cur = -1;                                  // current row (first of the rowset)
    std::vector<platform::db::DbValue> m_editBase;    // the fields when Edit/AddNew began
    bool m_keysKnown = false;
    std::vector<CStringW> m_primaryKey;
    DWORD m_dwRowsetSize = 1;
    DWORD m_dwRowsFetched = 0;
    bool m_readAll = false;  // forward-only cursor at its end
    // Forward-only multi-row fetch straight into the bulk arrays, a rowset
    // per driver call (when the driver takes row arrays).
    bool m_block = false;
    SQLULEN m_blockFetched = 0;
    std::vector<std::vector<SQLLEN>> m_blockInd;
};
