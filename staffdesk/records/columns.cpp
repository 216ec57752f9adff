#include "staffdesk/records/columns.h"

#include "morv/database.h"

namespace staffdesk {

void ExchangeColumns(CFieldExchange* fx, void* record, ColumnList columns, DateExchange dates) {
    for (const Column& c : columns) {
        void* p = c.at(record);
        switch (c.kind) {
        case Kind::Long: RFX_Long(fx, c.name, *static_cast<LONG*>(p)); break;
        case Kind::Int: RFX_Int(fx, c.name, *static_cast<int*>(p)); break;
        case Kind::Byte: RFX_Byte(fx, c.name, *static_cast<BYTE*>(p)); break;
        case Kind::Double: RFX_Double(fx, c.name, *static_cast<double*>(p)); break;
        case Kind::Text: RFX_Text(fx, c.name, *static_cast<CStringW*>(p), c.length); break;
        case Kind::Date:
            if (dates == DateExchange::NullFromStatus) RFX_DateTime(fx, c.name, *static_cast<COleDateTime*>(p));
            else RFX_Date(fx, c.name, *static_cast<COleDateTime*>(p));
            break;
        case Kind::Binary: break;
        }
    }
}

bool AnyColumnDirty(CRecordset& rs, void* record, ColumnList columns) {
    for (const Column& c : columns)
        if (rs.IsFieldDirty(c.at(record))) return true;
    return false;
}

void NoneForNullNumbers(CRecordset& rs, void* record, ColumnList columns) {
    for (const Column& c : columns) {
        void* p = c.at(record);
        if (!rs.IsFieldNull(p)) continue;
        switch (c.kind) {
        case Kind::Long: *static_cast<DWORD*>(p) = c.null == NullAs::Zero ? 0 : kNone; break;
        case Kind::Int: *static_cast<int*>(p) = c.null == NullAs::Zero ? 0 : static_cast<int>(kNone); break;
        default: break;
        }
    }
}

void CopyColumns(void* to, const void* from, ColumnList columns) {
    for (const Column& c : columns) {
        void* t = c.at(to);
        const void* f = c.at(const_cast<void*>(from));
        switch (c.kind) {
        case Kind::Long: *static_cast<DWORD*>(t) = *static_cast<const DWORD*>(f); break;
        case Kind::Int: *static_cast<int*>(t) = *static_cast<const int*>(f); break;
        case Kind::Byte: *static_cast<BYTE*>(t) = *static_cast<const BYTE*>(f); break;
        case Kind::Double: *static_cast<double*>(t) = *static_cast<const double*>(f); break;
        case Kind::Text: *static_cast<CStringW*>(t) = *static_cast<const CStringW*>(f); break;
        case Kind::Date: *static_cast<COleDateTime*>(t) = *static_cast<const COleDateTime*>(f); break;
        case Kind::Binary: break;
        }
    }
}

void TrimTexts(void* record, ColumnList columns) {
    for (const Column& c : columns)
        if (c.kind == Kind::Text) static_cast<CStringW*>(c.at(record))->TrimRight();
}

CStringW CreateTableSql(const char16_t* table, ColumnList columns, const char16_t* keys) {
    CStringW sql;
    sql.Format(u"CREATE TABLE %s (", table);
    bool first = true;
    for (const Column& c : columns) {
        if (!first) sql += u",";
        first = false;
        sql += u"\n    ";
        sql += c.name;
        switch (c.kind) {
        case Kind::Long:
        case Kind::Int: sql += u" int"; break;
        case Kind::Byte: sql += u" tinyint"; break;
        case Kind::Double: sql += u" float"; break;
        case Kind::Date: sql += u" datetime"; break;
        case Kind::Binary: sql += u" varbinary(max)"; break;
        case Kind::Text:
            if (c.length >= 4000) sql += u" nvarchar(max)";
            else sql.AppendFormat(u" nvarchar(%d)", c.length);
            break;
        }
        CStringW name = c.name;
        CStringW keyList = keys;
        bool isKey = keyList.Find(name.GetString()) >= 0;
        sql += isKey ? u" NOT NULL" : u" NULL";
    }
    sql.AppendFormat(u",\n    PRIMARY KEY (%s)\n)", keys);
    return sql;
}

CStringW KeyFilter(const char16_t* column, DWORD key) {
    CStringW filter;
    filter.Format(u"%s = %d", column, static_cast<int>(key));
    return filter;
}

}  // namespace staffdesk
