#include "platform/db/recordset.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/core/datetime.h"
#include "platform/db/serverwatch.h"
#include "platform/db/statement.h"

using platform::db::DbValue;
using platform::db::Statement;

namespace {

std::u16string U16(const CStringW& s) { return std::u16string(s.GetString(), static_cast<size_t>(s.GetLength())); }

bool IsBulk(CFieldInfo::Kind k) { return k >= CFieldInfo::BulkInt; }

DbValue::Type TypeOf(CFieldInfo::Kind k) {
    switch (k) {
    case CFieldInfo::Double:
    case CFieldInfo::BulkDouble: return DbValue::Double;
    case CFieldInfo::Text:
    case CFieldInfo::BulkText: return DbValue::Text;
    case CFieldInfo::Date:
    case CFieldInfo::Timestamp:
    case CFieldInfo::BulkTimestamp: return DbValue::Timestamp;
    case CFieldInfo::LongBinary:
    case CFieldInfo::BulkBinary: return DbValue::Binary;
    default: return DbValue::Int;
    }
}

// Bytes per value of a bulk array.
size_t BulkElementSize(const CFieldInfo& f) {
    switch (f.kind) {
    case CFieldInfo::BulkInt:
    case CFieldInfo::BulkLong:
    case CFieldInfo::BulkBool: return 4;
    case CFieldInfo::BulkByte: return 1;
    case CFieldInfo::BulkDouble: return 8;
    case CFieldInfo::BulkTimestamp: return sizeof(TIMESTAMP_STRUCT);
    case CFieldInfo::BulkText: return static_cast<size_t>(std::max(f.maxLength, 1)) * sizeof(char16_t);
    case CFieldInfo::BulkBinary: return static_cast<size_t>(std::max(f.maxLength, 1));
    default: return 0;
    }
}

char16_t LowerCh(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

bool StartsWithWord(const CStringW& s, const char16_t* word) {
    int n = static_cast<int>(std::char_traits<char16_t>::length(word));
    if (s.GetLength() < n) return false;
    for (int i = 0; i < n; ++i)
        if (LowerCh(s[i]) != LowerCh(word[i])) return false;
    return s.GetLength() == n || !(std::isalnum(static_cast<unsigned char>(s[n] < 0x80 ? s[n] : 'a')) || s[n] == u'_');
}

// The first name after a top-level FROM of a statement.
CStringW TableOfSelect(const CStringW& sql) {
    CStringW upper = sql;
    upper.MakeUpper();
    int at = -1;
    for (int i = upper.Find(u"FROM"); i >= 0; i = upper.Find(u"FROM", i + 1)) {
        bool before = i == 0 || upper[i - 1] == u' ' || upper[i - 1] == u'\n' || upper[i - 1] == u'\t' || upper[i - 1] == u'\r';
        bool after = i + 4 < upper.GetLength() && (upper[i + 4] == u' ' || upper[i + 4] == u'\n' || upper[i + 4] == u'\t' || upper[i + 4] == u'[');
        if (before && after) {
            at = i + 4;
            break;
        }
    }
    if (at < 0) return CStringW();
    CStringW rest = sql.Mid(at);
    rest.TrimLeft();
    int end = 0;
    bool inBracket = false;
    for (; end < rest.GetLength(); ++end) {
        char16_t c = rest[end];
        if (c == u'[') inBracket = true;
        else if (c == u']') inBracket = false;
        else if (!inBracket && (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u',' || c == u'(' || c == u')' || c == u';'))
            break;
    }
    return rest.Left(end);
}

// A date field: NULL exactly when the value's status is null.
void SetDateField(void* field, const TIMESTAMP_STRUCT* ts) {
    auto* dt = static_cast<COleDateTime*>(field);
    if (ts == nullptr) {
        *dt = COleDateTime();
        dt->SetStatus(COleDateTime::null);
    } else {
        *dt = COleDateTime(*ts);
    }
}

bool GetDateField(const void* field, TIMESTAMP_STRUCT& ts) {
    const auto* dt = static_cast<const COleDateTime*>(field);
    if (dt->GetStatus() == COleDateTime::null) return false;
    return dt->GetAsTimestamp(ts);
}

bool SameColumn(platform::db::DbEngine e, const CStringW& a, const CStringW& b) {
    std::u16string x = platform::db::CatalogName(e, U16(a)), y = platform::db::CatalogName(e, U16(b));
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (LowerCh(x[i]) != LowerCh(y[i])) return false;
    return true;
}

}  // namespace

// ---- field exchange -----------------------------------------------------------

CFieldInfo& CFieldExchange::AddField(CFieldInfo::Kind kind, const char16_t* name, void* value) {
    CFieldInfo f;
    f.kind = kind;
    f.name = name;
    f.value = value;
    f.param = m_nFieldType != outputColumn;
    m_prs->m_fields.push_back(std::move(f));
    if (kind == CFieldInfo::LongBinary) m_prs->m_bLongBinaryColumns = true;
    return m_prs->m_fields.back();
}

void RFX_Int(CFieldExchange* fx, const char16_t* name, int& value) { fx->AddField(CFieldInfo::Int, name, &value); }
void RFX_Long(CFieldExchange* fx, const char16_t* name, LONG& value) { fx->AddField(CFieldInfo::Long, name, &value); }
void RFX_Byte(CFieldExchange* fx, const char16_t* name, BYTE& value) { fx->AddField(CFieldInfo::Byte, name, &value); }
void RFX_Bool(CFieldExchange* fx, const char16_t* name, BOOL& value) { fx->AddField(CFieldInfo::Bool, name, &value); }
void RFX_Double(CFieldExchange* fx, const char16_t* name, double& value) { fx->AddField(CFieldInfo::Double, name, &value); }
void RFX_Text(CFieldExchange* fx, const char16_t* name, CStringW& value, int maxLength, int, short) {
    fx->AddField(CFieldInfo::Text, name, &value).maxLength = maxLength;
}
void RFX_Date(CFieldExchange* fx, const char16_t* name, TIMESTAMP_STRUCT& value) {
    fx->AddField(CFieldInfo::Timestamp, name, &value);
}
void RFX_Date(CFieldExchange* fx, const char16_t* name, COleDateTime& value) {
    fx->AddField(CFieldInfo::Date, name, &value);
}
void RFX_LongBinary(CFieldExchange* fx, const char16_t* name, CLongBinary& value) {
    fx->AddField(CFieldInfo::LongBinary, name, &value);
}

namespace {
void AddBulk(CFieldExchange* fx, CFieldInfo::Kind kind, const char16_t* name, void* values, LONG** lengths, int maxLength) {
    CFieldInfo& f = fx->AddField(kind, name, values);
    f.lengths = lengths;
    f.maxLength = maxLength;
}
}  // namespace

void RFX_Int_Bulk(CFieldExchange* fx, const char16_t* name, int** values, LONG** lengths) {
    AddBulk(fx, CFieldInfo::BulkInt, name, values, lengths, 0);
}
void RFX_Long_Bulk(CFieldExchange* fx, const char16_t* name, LONG** values, LONG** lengths) {
    AddBulk(fx, CFieldInfo::BulkLong, name, values, lengths, 0);
}
void RFX_Byte_Bulk(CFieldExchange* fx, const char16_t* name, BYTE** values, LONG** lengths) {
    AddBulk(fx, CFieldInfo::BulkByte, name, values, lengths, 0);
}
void RFX_Bool_Bulk(CFieldExchange* fx, const char16_t* name, BOOL** values, LONG** lengths) {
    AddBulk(fx, CFieldInfo::BulkBool, name, values, lengths, 0);
}
void RFX_Double_Bulk(CFieldExchange* fx, const char16_t* name, double** values, LONG** lengths) {
    AddBulk(fx, CFieldInfo::BulkDouble, name, values, lengths, 0);
}
void RFX_Text_Bulk(CFieldExchange* fx, const char16_t* name, char16_t** values, LONG** lengths, int maxLength) {
    AddBulk(fx, CFieldInfo::BulkText, name, values, lengths, maxLength);
}
void RFX_Date_Bulk(CFieldExchange* fx, const char16_t* name, TIMESTAMP_STRUCT** values, LONG** lengths) {
    AddBulk(fx, CFieldInfo::BulkTimestamp, name, values, lengths, 0);
}
void RFX_Binary_Bulk(CFieldExchange* fx, const char16_t* name, BYTE** values, LONG** lengths, int maxLength) {
    AddBulk(fx, CFieldInfo::BulkBinary, name, values, lengths, maxLength);
}

// ---- recordset ------------------------------------------------------------------

CRecordset::CRecordset(CDatabase* database) : m_pDatabase(database) {}

CRecordset::~CRecordset() {
    try {
        Close();
    } catch (...) {
    }
}

CStringW CRecordset::GetDefaultConnect() { return CStringW(u"ODBC;"); }
CStringW CRecordset::GetDefaultSQL() { return CStringW(); }

void CRecordset::SetRowsetSize(DWORD rows) { m_dwRowsetSize = rows == 0 ? 1 : rows; }

BOOL CRecordset::Open(UINT openType, const char16_t* sql, DWORD options) {
    if (m_bOpen) Close();
    m_nOpenType = openType == AFX_DB_USE_DEFAULT_TYPE ? m_nDefaultType : openType;
    if (m_nOpenType == dynamic) m_nOpenType = dynaset;
    m_dwOptions = options;
    if (!(options & useMultiRowFetch)) m_dwRowsetSize = 1;
    m_strRequestedSQL = (sql != nullptr && sql[0] != 0) ? CStringW(sql) : GetDefaultSQL();
    try {
        if (m_pDatabase == nullptr) {
            m_pDatabase = new CDatabase;
            m_ownDatabase = true;
            CStringW connect = GetDefaultConnect();
            if (!m_pDatabase->OpenEx(connect, CDatabase::noOdbcDialog)) {
                Close();
                return FALSE;
            }
        }
        Describe();
        m_bOpen = true;
        RunQuery();
    } catch (CException&) {
        Close();
        throw;
    }
    return TRUE;
}

void CRecordset::Close() {
    m_stmt.reset();
    m_block = false;
    m_blockInd.clear();
    FreeBulkBuffers();
    DropRows();
    m_editBase.clear();
    m_fields.clear();
    m_keysKnown = false;
    m_primaryKey.clear();
    m_bOpen = false;
    m_bBOF = m_bEOF = true;
    m_cur = -1;
    m_nEditMode = noMode;
    m_dwRowsFetched = 0;
    if (m_ownDatabase) {
        delete m_pDatabase;
        m_pDatabase = nullptr;
        m_ownDatabase = false;
    }
}

void CRecordset::Describe() {
    FreeBulkBuffers();
    m_fields.clear();
    CFieldExchange fx(this);
    if (m_dwOptions & useMultiRowFetch) DoBulkFieldExchange(&fx);
    else DoFieldExchange(&fx);
    m_nFields = 0;
    m_nParams = 0;
    for (auto& f : m_fields) (f.param ? m_nParams : m_nFields)++;
    if (!(m_dwOptions & useMultiRowFetch) || (m_dwOptions & userAllocMultiRowBuffers)) return;
    for (auto& f : m_fields) {
        if (!IsBulk(f.kind)) continue;
        size_t bytes = BulkElementSize(f) * m_dwRowsetSize;
        auto* values = new uint64_t[(bytes + 7) / 8]();
        auto* lengths = new LONG[m_dwRowsetSize]();
        *static_cast<void**>(f.value) = values;
        if (f.lengths != nullptr) *f.lengths = lengths;
        void** slot = static_cast<void**>(f.value);
        LONG** lenSlot = f.lengths;
        m_bulkFree.push_back([values, lengths, slot, lenSlot] {
            delete[] values;
            delete[] lengths;
            *slot = nullptr;
            if (lenSlot != nullptr) *lenSlot = nullptr;
        });
    }
}

void CRecordset::DropRows() {
    // Buffers of large values go back for the next rows read.
    for (Row& r : m_rows)
        for (DbValue& v : r.values)
            if (v.type == DbValue::Binary) platform::db::GiveBuffer(std::move(v.b));
    m_rows.clear();
}

void CRecordset::FreeBulkBuffers() {
    for (auto& f : m_bulkFree) f();
    m_bulkFree.clear();
}

std::vector<CFieldInfo*> CRecordset::Columns() {
    std::vector<CFieldInfo*> cols;
    for (auto& f : m_fields)
        if (!f.param) cols.push_back(&f);
    return cols;
}

void CRecordset::RunQuery() {
    m_stmt.reset();
    m_block = false;
    DropRows();
    m_cur = -1;
    m_bBOF = m_bEOF = true;
    m_readAll = false;
    m_nEditMode = noMode;
    m_dwRowsFetched = 0;

    CStringW req = m_strRequestedSQL;
    req.Trim();
    // The filter and sort order are SQL text, but one clause each: never a
    // way to end the statement and run another.
    if (platform::db::HasStatementSeparator(m_strFilter.View()) || platform::db::HasStatementSeparator(m_strSort.View()))
        platform::db::ThrowLayerError(KIV_SQL_ERROR_UNSAFE_TEXT);
    CStringW sql;
    if (StartsWithWord(req, u"SELECT") || StartsWithWord(req, u"WITH") || req.Left(1) == u"{" ||
        StartsWithWord(req, u"CALL") || StartsWithWord(req, u"EXEC")) {
        sql = req;
        m_strTableName = TableOfSelect(req);
    } else {
        if (platform::db::HasStatementSeparator(req.View())) platform::db::ThrowLayerError(KIV_SQL_ERROR_UNSAFE_TEXT);
        m_strTableName = req;
        sql = u"SELECT ";
        bool first = true;
        for (CFieldInfo* f : Columns()) {
            if (!first) sql += u",";
            sql += f->name;
            first = false;
        }
        if (first) platform::db::ThrowLayerError(AFX_SQL_ERROR_EMPTY_COLUMN_LIST);
        sql += u" FROM ";
        sql += req;
    }
    if (!m_strFilter.IsEmpty()) sql += u" WHERE " + m_strFilter;
    if (!m_strSort.IsEmpty()) sql += u" ORDER BY " + m_strSort;
    m_strSQL = m_pDatabase->TranslateSQL(sql);

    std::vector<DbValue> params;
    for (const auto& f : m_fields)
        if (f.param) params.push_back(StoreField(f));
    params.insert(params.end(), m_filterParams.begin(), m_filterParams.end());

    m_stmt = std::make_unique<Statement>(*m_pDatabase);
    m_stmt->Execute(U16(m_strSQL), params);
    if (m_nOpenType != forwardOnly) {
        std::vector<DbValue> values;
        while (ReadRow(values)) m_rows.push_back(Row{std::move(values)});
        m_stmt.reset();
        if (!m_rows.empty()) {
            m_cur = 0;
            m_bBOF = m_bEOF = false;
            ShowCurrent();
        }
        return;
    }
    m_block = (m_dwOptions & useMultiRowFetch) && BindBlock();
    Move(1, SQL_FETCH_NEXT);
    m_bBOF = m_bEOF;
}

bool CRecordset::BindBlock() {
    SQLHSTMT h = m_stmt->Handle();
    // Without a driver the rows pass through the row window instead.
    if (h == SQL_NULL_HSTMT) return false;
    auto cols = Columns();
    for (CFieldInfo* f : cols)
        if (!IsBulk(f->kind) || *static_cast<void**>(f->value) == nullptr) return false;
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(h, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0)) ||
        !SQL_SUCCEEDED(SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE,
                                      reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(m_dwRowsetSize)), 0)) ||
        !SQL_SUCCEEDED(SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, &m_blockFetched, 0))) {
        SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
        return false;
    }
    m_blockInd.assign(cols.size(), std::vector<SQLLEN>(m_dwRowsetSize));
    for (size_t c = 0; c < cols.size(); ++c) {
        const CFieldInfo& f = *cols[c];
        SQLSMALLINT ctype = SQL_C_SLONG;
        switch (f.kind) {
        case CFieldInfo::BulkByte: ctype = SQL_C_UTINYINT; break;
        case CFieldInfo::BulkDouble: ctype = SQL_C_DOUBLE; break;
        case CFieldInfo::BulkTimestamp: ctype = SQL_C_TYPE_TIMESTAMP; break;
        case CFieldInfo::BulkText: ctype = SQL_C_WCHAR; break;
        case CFieldInfo::BulkBinary: ctype = SQL_C_BINARY; break;
        default: break;
        }
        SQLRETURN rc = SQLBindCol(h, static_cast<SQLUSMALLINT>(c + 1), ctype, *static_cast<void**>(f.value),
                                  static_cast<SQLLEN>(BulkElementSize(f)), m_blockInd[c].data());
        if (!SQL_SUCCEEDED(rc)) m_pDatabase->ThrowDBException(rc, h);
    }
    return true;
}

void CRecordset::FetchBlock() {
    SQLHSTMT h = m_stmt->Handle();
    m_blockFetched = 0;
    SQLRETURN rc = SQL_NO_DATA;
    if (!m_readAll) {
        platform::db::AwaitedAnswer wait(*m_pDatabase);
        rc = SQLFetch(h);
    }
    if (rc == SQL_NO_DATA || (SQL_SUCCEEDED(rc) && m_blockFetched == 0)) {
        m_readAll = true;
        m_bEOF = true;
        m_cur = 1;
        m_dwRowsFetched = 0;
        return;
    }
    if (!SQL_SUCCEEDED(rc)) m_pDatabase->ThrowDBException(rc, h);
    m_dwRowsFetched = static_cast<DWORD>(m_blockFetched);
    auto cols = Columns();
    for (size_t c = 0; c < cols.size(); ++c) {
        LONG* lengths = cols[c]->lengths != nullptr ? *cols[c]->lengths : nullptr;
        if (lengths == nullptr) continue;
        // What the value holds: text keeps room for its terminating zero.
        const SQLLEN room = static_cast<SQLLEN>(BulkElementSize(*cols[c])) -
                            (cols[c]->kind == CFieldInfo::BulkText ? static_cast<SQLLEN>(sizeof(char16_t)) : 0);
        for (DWORD r = 0; r < m_dwRowsFetched; ++r) {
            SQLLEN n = m_blockInd[c][r];
            lengths[r] = n == SQL_NULL_DATA ? SQL_NULL_DATA : static_cast<LONG>(n == SQL_NO_TOTAL || n > room ? room : n);
        }
    }
    m_cur = 0;
    m_bBOF = m_bEOF = false;
}

bool CRecordset::ReadRow(std::vector<DbValue>& values) {
    values.clear();
    if (!m_stmt || m_readAll) return false;
    if (!m_stmt->Fetch()) {
        m_readAll = true;
        return false;
    }
    int col = 1;
    for (CFieldInfo* f : Columns()) values.push_back(m_stmt->Get(col++, TypeOf(f->kind)));
    return true;
}

void CRecordset::ShowCurrent() {
    if (m_dwOptions & useMultiRowFetch) {
        size_t n = std::min<size_t>(m_dwRowsetSize, m_rows.size() - static_cast<size_t>(m_cur));
        m_dwRowsFetched = static_cast<DWORD>(n);
        FillRowset(static_cast<size_t>(m_cur));
        return;
    }
    const auto& current = m_rows[static_cast<size_t>(m_cur)].values;
    m_dwRowsFetched = 1;
    auto cols = Columns();
    for (size_t i = 0; i < cols.size(); ++i) {
        LoadField(*cols[i], current[i]);
        cols[i]->dirty = false;
    }
}

void CRecordset::FillRowset(size_t first) {
    auto cols = Columns();
    for (size_t c = 0; c < cols.size(); ++c) {
        CFieldInfo& f = *cols[c];
        if (!IsBulk(f.kind)) continue;
        auto* base = static_cast<uint8_t*>(*static_cast<void**>(f.value));
        LONG* lengths = f.lengths != nullptr ? *f.lengths : nullptr;
        if (base == nullptr) continue;
        const size_t el = BulkElementSize(f);
        for (DWORD r = 0; r < m_dwRowsFetched; ++r) {
            const DbValue& v = m_rows[first + r].values[c];
            uint8_t* p = base + el * r;
            std::memset(p, 0, el);
            LONG len = SQL_NULL_DATA;
            if (!v.null) {
                switch (f.kind) {
                case CFieldInfo::BulkInt:
                case CFieldInfo::BulkLong:
                case CFieldInfo::BulkBool: {
                    int32_t x = static_cast<int32_t>(v.i);
                    std::memcpy(p, &x, 4);
                    len = 4;
                    break;
                }
                case CFieldInfo::BulkByte: *p = static_cast<uint8_t>(v.i), len = 1; break;
                case CFieldInfo::BulkDouble: std::memcpy(p, &v.d, 8), len = 8; break;
                case CFieldInfo::BulkTimestamp: std::memcpy(p, &v.ts, sizeof v.ts), len = sizeof v.ts; break;
                case CFieldInfo::BulkText: {
                    size_t n = std::min(v.s.size(), el / sizeof(char16_t) - 1);
                    std::memcpy(p, v.s.data(), n * sizeof(char16_t));
                    len = static_cast<LONG>(n * sizeof(char16_t));
                    break;
                }
                case CFieldInfo::BulkBinary: {
                    size_t n = std::min(v.b.size(), el);
                    std::memcpy(p, v.b.data(), n);
                    len = static_cast<LONG>(n);
                    break;
                }
                default: break;
                }
            }
            if (lengths != nullptr) lengths[r] = len;
        }
    }
}

void CRecordset::Move(LONG rows, WORD fetchType) {
    if (!m_bOpen) platform::db::ThrowLayerError(AFX_SQL_ERROR_NO_CURRENT_RECORD);
    m_nEditMode = noMode;
    const LONG step = (m_dwOptions & useMultiRowFetch) ? static_cast<LONG>(m_dwRowsetSize) : 1;
    const bool forward = fetchType == SQL_FETCH_NEXT || (fetchType == SQL_FETCH_RELATIVE && rows > 0);
    if ((forward && m_bEOF && !(m_nOpenType == forwardOnly && m_cur < 0)) ||
        ((fetchType == SQL_FETCH_PRIOR || (fetchType == SQL_FETCH_RELATIVE && rows < 0)) && m_bBOF))
        platform::db::ThrowLayerError(AFX_SQL_ERROR_NO_CURRENT_RECORD);

    if (m_nOpenType == forwardOnly) {
        if (!forward) platform::db::ThrowLayerError(AFX_SQL_ERROR_RECORDSET_FORWARD_ONLY);
        if (m_block) {
            FetchBlock();
            return;
        }
        // Rows of the forward-only cursor pass through a one-rowset window.
        DropRows();
        std::vector<DbValue> values;
        while (m_rows.size() < static_cast<size_t>(step) && ReadRow(values)) m_rows.push_back(Row{std::move(values)});
        if (m_rows.empty()) {
            m_bEOF = true;
            m_cur = 1;
            m_dwRowsFetched = 0;
            return;
        }
        m_cur = 0;
        m_bBOF = m_bEOF = false;
        ShowCurrent();
        return;
    }

    const LONG size = static_cast<LONG>(m_rows.size());
    LONG target = m_cur;
    switch (fetchType) {
    case SQL_FETCH_FIRST: target = 0; break;
    case SQL_FETCH_LAST: target = (m_dwOptions & useMultiRowFetch) ? std::max<LONG>(0, size - step) : size - 1; break;
    case SQL_FETCH_NEXT: target = m_cur + step; break;
    case SQL_FETCH_PRIOR: target = m_cur - step; break;
    case SQL_FETCH_ABSOLUTE: target = rows - 1; break;
    default: target = m_cur + rows * step; break;
    }
    // Deleted rows are passed over in the direction of travel.
    const LONG dir = (fetchType == SQL_FETCH_LAST || fetchType == SQL_FETCH_PRIOR || rows < 0) ? -1 : 1;
    while (target >= 0 && target < size && m_rows[static_cast<size_t>(target)].deleted) target += dir;
    if (target < 0) {
        m_cur = -1;
        m_bBOF = true;
        m_bEOF = size == 0;
    } else if (target >= size) {
        m_cur = size;
        m_bEOF = true;
        m_bBOF = size == 0;
    } else {
        m_cur = target;
        m_bBOF = m_bEOF = false;
        ShowCurrent();
    }
}

BOOL CRecordset::Requery() {
    if (!m_bOpen) return FALSE;
    RunQuery();
    return TRUE;
}

BOOL CRecordset::IsDeleted() const {
    return m_cur >= 0 && static_cast<size_t>(m_cur) < m_rows.size() && m_rows[static_cast<size_t>(m_cur)].deleted;
}

LONG CRecordset::GetRecordCount() const { return static_cast<LONG>(m_rows.size()); }

BOOL CRecordset::CanUpdate() const {
    return m_bOpen && m_pDatabase != nullptr && m_pDatabase->CanUpdate() && !(m_dwOptions & (readOnly | appendOnly)) &&
           !m_strTableName.IsEmpty();
}

BOOL CRecordset::CanAppend() const {
    return m_bOpen && m_pDatabase != nullptr && m_pDatabase->CanUpdate() && !(m_dwOptions & readOnly) &&
           !m_strTableName.IsEmpty();
}

void CRecordset::RequireCurrent() const {
    if (!m_bOpen || m_bBOF || m_bEOF || m_cur < 0 || static_cast<size_t>(m_cur) >= m_rows.size() || IsDeleted())
        platform::db::ThrowLayerError(AFX_SQL_ERROR_NO_CURRENT_RECORD);
}

void CRecordset::RequireUpdatable() const {
    if (!CanUpdate() && !(m_nEditMode == noMode && CanAppend()))
        platform::db::ThrowLayerError(AFX_SQL_ERROR_RECORDSET_READONLY);
}

void CRecordset::SetPseudoNull(CFieldInfo& f) {
    switch (f.kind) {
    case CFieldInfo::Int: *static_cast<int*>(f.value) = AFX_RFX_INT_PSEUDO_NULL; break;
    case CFieldInfo::Long: *static_cast<LONG*>(f.value) = AFX_RFX_LONG_PSEUDO_NULL; break;
    case CFieldInfo::Byte: *static_cast<BYTE*>(f.value) = AFX_RFX_BYTE_PSEUDO_NULL; break;
    case CFieldInfo::Bool: *static_cast<BOOL*>(f.value) = AFX_RFX_BOOL_PSEUDO_NULL; break;
    case CFieldInfo::Double: *static_cast<double*>(f.value) = AFX_RFX_DOUBLE_PSEUDO_NULL; break;
    case CFieldInfo::Text: static_cast<CStringW*>(f.value)->Empty(); break;
    case CFieldInfo::Timestamp: *static_cast<TIMESTAMP_STRUCT*>(f.value) = TIMESTAMP_STRUCT{}; break;
    case CFieldInfo::LongBinary: static_cast<CLongBinary*>(f.value)->Free(); break;
    case CFieldInfo::Date: SetDateField(f.value, nullptr); break;
    default: break;
    }
    f.null = true;
}

void CRecordset::LoadField(CFieldInfo& f, const DbValue& v) {
    if (v.null) {
        SetPseudoNull(f);
        return;
    }
    f.null = false;
    switch (f.kind) {
    case CFieldInfo::Int: *static_cast<int*>(f.value) = static_cast<int>(v.i); break;
    case CFieldInfo::Long: *static_cast<LONG*>(f.value) = static_cast<LONG>(v.i); break;
    case CFieldInfo::Byte: *static_cast<BYTE*>(f.value) = static_cast<BYTE>(v.i); break;
    case CFieldInfo::Bool: *static_cast<BOOL*>(f.value) = v.i != 0; break;
    case CFieldInfo::Double: *static_cast<double*>(f.value) = v.d; break;
    case CFieldInfo::Text: *static_cast<CStringW*>(f.value) = CStringW(std::u16string_view(v.s)); break;
    case CFieldInfo::Timestamp: *static_cast<TIMESTAMP_STRUCT*>(f.value) = v.ts; break;
    case CFieldInfo::Date: SetDateField(f.value, &v.ts); break;
    case CFieldInfo::LongBinary: {
        auto* lb = static_cast<CLongBinary*>(f.value);
        if (!lb->Assign(v.b.data(), v.b.size())) AfxThrowMemoryException();
        if (v.b.empty()) f.null = false;
        break;
    }
    default: break;
    }
}

DbValue CRecordset::StoreField(const CFieldInfo& f) const {
    DbValue v = DbValue::Null(TypeOf(f.kind));
    v.varbinary = f.varbinary;
    if (f.null) return v;
    v.null = false;
    switch (f.kind) {
    case CFieldInfo::Int: v.i = *static_cast<const int*>(f.value); break;
    case CFieldInfo::Long: v.i = *static_cast<const LONG*>(f.value); break;
    case CFieldInfo::Byte: v.i = *static_cast<const BYTE*>(f.value); break;
    case CFieldInfo::Bool: v.i = *static_cast<const BOOL*>(f.value) != 0; break;
    case CFieldInfo::Double: v.d = *static_cast<const double*>(f.value); break;
    case CFieldInfo::Text: v.s = U16(*static_cast<const CStringW*>(f.value)); break;
    case CFieldInfo::Timestamp: v.ts = *static_cast<const TIMESTAMP_STRUCT*>(f.value); break;
    case CFieldInfo::Date:
        if (!GetDateField(f.value, v.ts)) v.null = true;
        break;
    case CFieldInfo::LongBinary: {
        const auto* lb = static_cast<const CLongBinary*>(f.value);
        const auto* p = static_cast<const uint8_t*>(GlobalLock(lb->m_hData));
        size_t n = p != nullptr ? std::min(lb->m_dwDataLength, GlobalSize(lb->m_hData)) : 0;
        v.b = platform::db::TakeBuffer(n);
        v.b.assign(p, p + n);
        if (f.varbinary && n == 0) v.null = true;  // empty data goes as NULL
        break;
    }
    default: break;
    }
    return v;
}

std::vector<DbValue> CRecordset::StoreAll() {
    std::vector<DbValue> out;
    for (CFieldInfo* f : Columns()) {
        // Long binary contents are never compared: no copy of them.
        if (f->kind == CFieldInfo::LongBinary) {
            out.push_back(DbValue::Null(DbValue::Binary));
            continue;
        }
        // The member's own value, whatever the null flag says.
        bool null = f->null;
        f->null = false;
        out.push_back(StoreField(*f));
        f->null = null;
        // A BOOL is sent as 0 or 1, but its empty mark (2) must still differ
        // from TRUE: compare the member as it is.
        if (f->kind == CFieldInfo::Bool) out.back().i = *static_cast<const BOOL*>(f->value);
    }
    return out;
}

CFieldInfo* CRecordset::FindField(void* value) {
    for (auto& f : m_fields)
        if (f.value == value) return &f;
    return nullptr;
}

void CRecordset::SetFieldDirty(void* field, BOOL dirty) {
    for (auto& f : m_fields)
        if (!f.param && (field == nullptr || f.value == field)) f.dirty = dirty != FALSE;
}

void CRecordset::SetFieldNull(void* field, BOOL null) {
    for (auto& f : m_fields) {
        if (f.param || (field != nullptr && f.value != field)) continue;
        if (null) {
            SetPseudoNull(f);
            f.dirty = true;
        } else {
            f.null = false;
        }
    }
}

BOOL CRecordset::IsFieldNull(void* field) {
    CFieldInfo* f = FindField(field);
    return f != nullptr && f->null;
}

BOOL CRecordset::IsFieldDirty(void* field) {
    CFieldInfo* f = FindField(field);
    if (f == nullptr) return FALSE;
    if (f->dirty) return TRUE;
    if (m_nEditMode == noMode || f->kind == CFieldInfo::LongBinary || (m_dwOptions & noDirtyFieldCheck)) return FALSE;
    auto cols = Columns();
    auto now = StoreAll();
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i] == f) return now[i] != m_editBase[i];
    return FALSE;
}

void CRecordset::Edit() {
    RequireCurrent();
    if (!CanUpdate()) platform::db::ThrowLayerError(AFX_SQL_ERROR_RECORDSET_READONLY);
    for (CFieldInfo* f : Columns()) f->dirty = false;
    m_editBase = StoreAll();
    m_nEditMode = edit;
}

void CRecordset::AddNew() {
    if (!CanAppend()) platform::db::ThrowLayerError(AFX_SQL_ERROR_RECORDSET_READONLY);
    for (CFieldInfo* f : Columns()) {
        SetPseudoNull(*f);
        f->dirty = false;
    }
    m_editBase = StoreAll();
    m_nEditMode = addnew;
}

void CRecordset::CancelUpdate() {
    if (m_nEditMode == noMode) return;
    m_nEditMode = noMode;
    if (!m_bBOF && !m_bEOF && m_cur >= 0 && static_cast<size_t>(m_cur) < m_rows.size()) ShowCurrent();
}

std::vector<CFieldInfo*> CRecordset::KeyColumns() {
    const auto engine = m_pDatabase->GetEngine();
    if (!m_keysKnown) {
        m_keysKnown = true;
        try {
            Statement st(*m_pDatabase);
            for (const std::u16string& name : st.PrimaryKeys(platform::db::CatalogName(engine, U16(m_strTableName))))
                m_primaryKey.emplace_back(std::u16string_view(name));
        } catch (CDBException&) {
            m_primaryKey.clear();  // no catalog: fall back to all columns
        }
    }
    auto cols = Columns();
    std::vector<CFieldInfo*> keys;
    for (const CStringW& k : m_primaryKey) {
        auto it = std::find_if(cols.begin(), cols.end(), [&](CFieldInfo* f) { return SameColumn(engine, f->name, k); });
        if (it == cols.end()) {
            keys.clear();
            break;
        }
        keys.push_back(*it);
    }
    if (!keys.empty()) return keys;
    for (CFieldInfo* f : cols)
        if (f->kind != CFieldInfo::LongBinary) keys.push_back(f);
    return keys;
}

CStringW CRecordset::WhereForCurrent(std::vector<DbValue>& params) {
    auto cols = Columns();
    const auto& current = m_rows[static_cast<size_t>(m_cur)].values;
    CStringW where;
    for (CFieldInfo* k : KeyColumns()) {
        size_t i = static_cast<size_t>(std::find(cols.begin(), cols.end(), k) - cols.begin());
        if (!where.IsEmpty()) where += u" AND ";
        where += k->name;
        if (current[i].null) {
            where += u" IS NULL";
        } else {
            where += u" = ?";
            params.push_back(current[i]);
        }
    }
    return where;
}

BOOL CRecordset::Update() {
    if (m_nEditMode == noMode) platform::db::ThrowLayerError(AFX_SQL_ERROR_ILLEGAL_MODE);
    auto cols = Columns();
    auto now = StoreAll();
    const UINT mode = m_nEditMode;
    std::vector<size_t> changed;
    for (size_t i = 0; i < cols.size(); ++i) {
        CFieldInfo& f = *cols[i];
        if (f.kind != CFieldInfo::LongBinary && !(m_dwOptions & noDirtyFieldCheck) && now[i] != m_editBase[i]) {
            f.dirty = true;
            f.null = false;
        }
        if (f.kind == CFieldInfo::Date) {
            TIMESTAMP_STRUCT ts;
            f.null = !GetDateField(f.value, ts);
            if (f.nullFromStatus && mode == addnew) f.dirty = true;
        }
        if (f.dirty) changed.push_back(i);
    }
    if (changed.empty()) {
        m_nEditMode = noMode;
        return FALSE;
    }
    std::vector<DbValue> params;
    CStringW sql;
    if (mode == addnew) {
        CStringW names, marks;
        for (size_t i : changed) {
            if (!names.IsEmpty()) names += u",", marks += u",";
            names += cols[i]->name;
            marks += u"?";
            params.push_back(StoreField(*cols[i]));
        }
        sql = u"INSERT INTO " + m_strTableName + u" (" + names + u") VALUES (" + marks + u")";
    } else {
        RequireCurrent();
        CStringW sets;
        for (size_t i : changed) {
            if (!sets.IsEmpty()) sets += u",";
            sets += cols[i]->name + u" = ?";
            params.push_back(StoreField(*cols[i]));
        }
        sql = u"UPDATE " + m_strTableName + u" SET " + sets + u" WHERE " + WhereForCurrent(params);
    }
    Statement st(*m_pDatabase);
    st.Execute(U16(m_pDatabase->TranslateSQL(sql)), params);
    if (st.RowCount() == 0) platform::db::ThrowLayerError(AFX_SQL_ERROR_NO_ROWS_AFFECTED);
    m_nEditMode = noMode;
    for (CFieldInfo* f : cols) f->dirty = false;
    if (mode == edit) {
        // The row as it now stands in the table: the values just sent.
        auto& row = m_rows[static_cast<size_t>(m_cur)].values;
        for (size_t k = 0; k < changed.size(); ++k) {
            platform::db::GiveBuffer(std::move(row[changed[k]].b));
            row[changed[k]] = std::move(params[k]);
            row[changed[k]].varbinary = false;
        }
    } else if (!m_bBOF && !m_bEOF && m_cur >= 0 && static_cast<size_t>(m_cur) < m_rows.size()) {
        ShowCurrent();  // back to the row that was current before AddNew
    }
    for (DbValue& p : params) platform::db::GiveBuffer(std::move(p.b));
    return TRUE;
}

void CRecordset::Delete() {
    RequireCurrent();
    if (!CanUpdate()) platform::db::ThrowLayerError(AFX_SQL_ERROR_RECORDSET_READONLY);
    std::vector<DbValue> params;
    CStringW sql = u"DELETE FROM " + m_strTableName + u" WHERE " + WhereForCurrent(params);
    Statement st(*m_pDatabase);
    st.Execute(U16(m_pDatabase->TranslateSQL(sql)), params);
    if (st.RowCount() == 0) platform::db::ThrowLayerError(AFX_SQL_ERROR_NO_ROWS_AFFECTED);
    m_rows[static_cast<size_t>(m_cur)].deleted = true;
    m_nEditMode = noMode;
}
