#include "jobbook/project/tablecells.h"

#include <sys/stat.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/core/surrogates.h"
#include "platform/db/database.h"
#include "platform/db/dialect.h"
#include "platform/db/sqlitedirect.h"
#include "platform/db/statement.h"
#include "platform/db/value.h"

namespace kivtable {

DWORD NumberAt(const LONG* values, const LONG* lengths, int row, DWORD none) {
    return IsNullCell(lengths, row) ? none : static_cast<DWORD>(values[row]);
}

int IntAt(const int* values, const LONG* lengths, int row, int none) {
    return IsNullCell(lengths, row) ? none : values[row];
}

BYTE ByteAt(const BYTE* values, const LONG* lengths, int row) { return IsNullCell(lengths, row) ? 0 : values[row]; }

double DoubleAt(const double* values, const LONG* lengths, int row) {
    return IsNullCell(lengths, row) ? 0.0 : values[row];
}

CStringW TextAt(const char16_t* values, const LONG* lengths, int row, int width) {
    if (IsNullCell(lengths, row)) return CStringW();
    const int room = std::max(width - 1, 0);
    const int chars = std::clamp(static_cast<int>(lengths[row] / 2), 0, room);
    // The column whole, as its length gives it: a NUL inside is a character
    // of the text, not its end.
    return CStringW(values + static_cast<size_t>(row) * static_cast<size_t>(width), chars);
}

COleDateTime NullDate() {
    COleDateTime d;
    d.SetStatus(COleDateTime::null);
    return d;
}

COleDateTime DateAt(const TIMESTAMP_STRUCT* values, const LONG* lengths, int row) {
    if (IsNullCell(lengths, row)) return NullDate();
    const TIMESTAMP_STRUCT& ts = values[row];
    COleDateTime d;
    d.SetDateTime(ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second);
    return d;
}

COleDateTime Now() {
    COleDateTime now = COleDateTime::GetCurrentTime();
    COleDateTime d;
    d.SetDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour(), now.GetMinute(), now.GetSecond());
    return d;
}

bool OpenRow(CRecordset& rs, const char16_t* column, DWORD id, UINT openType, DWORD options) {
    rs.m_strFilter = CStringW(column) + u" = ?";
    rs.m_filterParams = {platform::db::DbValue::FromInt(static_cast<int32_t>(id))};
    return rs.Open(openType, nullptr, options) && !rs.IsEOF();
}

BOOL SStoreRecordset::Open(UINT openType, const char16_t* sql, DWORD options) {
    const BOOL ok = CRecordset::Open(openType, sql, options);
    if (ok) m_bDatabase = true;
    return ok;
}

void SStoreRecordset::Close() {
    CRecordset::Close();
    m_bDatabase = false;
}

CStringW SStoreRecordset::GetDefaultConnect() { return CStringW(u"ODBC;DSN=Kiv Document"); }

bool FitsColumn(const CStringW& text, const char16_t* label, int length, CStringW* reason) {
    if (text.GetLength() > length) {
        if (reason) {
            CStringW limit;
            limit.Format(u"%d", length);
            *reason = CStringW(label) + u"が長すぎます。データベースには" + limit + u"文字まで保存できます。";
        }
        return false;
    }
    // The engines' text columns hold characters, not UTF-16 units: half a
    // pair would be stored joined to the character after it.
    if (LoneSurrogate(std::u16string_view(text.GetString(), static_cast<size_t>(text.GetLength()))) !=
        std::u16string_view::npos) {
        if (reason) *reason = CStringW(label) + u"に文字として読めない符号（対のないサロゲート）が含まれています。";
        return false;
    }
    // A NUL ends the text on one engine and in the C strings of the others.
    if (text.Find(u'\0') >= 0) {
        if (reason) *reason = CStringW(label) + u"に文字として保存できない符号（NUL）が含まれています。";
        return false;
    }
    return true;
}

namespace {

// The device and node of a file, "" when it cannot be asked.
CStringW FileIdentity(const CStringW& path) {
    struct stat st {};
    if (path.IsEmpty() || ::stat(path.ToUtf8().c_str(), &st) != 0) return CStringW();
    CStringW id;
    id.Format(u"sqlite:%llu:%llu", static_cast<unsigned long long>(st.st_dev),
              static_cast<unsigned long long>(st.st_ino));
    return id;
}

}  // namespace

CStringW DatabaseOf(CDatabase* database) {
    using platform::db::DbEngine;
    if (database == nullptr || !database->IsOpen()) return CStringW();
    if (database->GetEngine() == DbEngine::SQLite) {
        if (database->Direct() != nullptr) return FileIdentity(CStringW::FromUtf8(database->Direct()->File()));
        platform::db::Statement st(*database);
        st.Execute(u"PRAGMA database_list");
        CStringW file;
        while (st.Fetch()) {
            const platform::db::DbValue name = st.Get(2, platform::db::DbValue::Text);
            const platform::db::DbValue path = st.Get(3, platform::db::DbValue::Text);
            if (!name.null && name.s == u"main" && !path.null) file = CStringW(std::u16string_view(path.s));
        }
        return FileIdentity(file);
    }
    CStringW id;
    if (database->GetEngine() == DbEngine::PostgreSQL) {
        platform::db::Statement st(*database);
        st.Execute(u"SELECT CAST(inet_server_addr() AS text), CAST(inet_server_port() AS text), "
                   u"current_setting('port'), CAST((SELECT oid FROM pg_database WHERE datname = current_database()) "
                   u"AS text), CAST(CAST(to_regclass('building') AS oid) AS text)");
        id = u"postgresql";
        if (st.Fetch())
            for (int col = 1; col <= 5; ++col) {
                const platform::db::DbValue v = st.Get(col, platform::db::DbValue::Text);
                id += u":";
                id += v.null ? CStringW(u"-") : CStringW(std::u16string_view(v.s));
            }
        return id;
    }
    SQLWCHAR server[256] = {};
    SQLSMALLINT len = 0;
    if (database->m_hdbc != SQL_NULL_HDBC) SQLGetInfoW(database->m_hdbc, SQL_SERVER_NAME, server, sizeof server, &len);
    id = u"odbc:";
    id += reinterpret_cast<const char16_t*>(server);
    id += u"/";
    id += database->GetDatabaseName();
    return id;
}

bool IsOneClause(const char16_t* text) {
    return text == nullptr || !platform::db::HasStatementSeparator(std::u16string_view(text));
}

}  // namespace kivtable

// ---- tables ------------------------------------------------------------------------

#include "platform/db/datasource.h"

namespace kivtable {

const char16_t* ProjectTableSql() {
    return u"CREATE TABLE [Project] ([ProjectID] int NOT NULL PRIMARY KEY, [Name] nvarchar(200) NULL, "
           u"[OrdererCompanyID] int NULL, [OrdererID] int NULL, [PostalCode] nvarchar(20) NULL, "
           u"[PrefectureID] int NULL, [Address] nvarchar(400) NULL, [OrderedDate] datetime NULL, "
           u"[ArchitectureType] int NULL, [PlanType] int NULL, [BuildingSpace] float NULL, [TotalSpace] float NULL, "
           u"[CreatedDate] datetime NULL, [CreatorID] int NULL, [UpdatedDate] datetime NULL, [UpdaterID] int NULL)";
}

const char16_t* BuildingTableSql() {
    return u"CREATE TABLE [Building] ([BuildingID] int NOT NULL PRIMARY KEY, [ProjectID] int NULL, "
           u"[Name] nvarchar(255) NULL, [UseID] int NULL, [Structure] tinyint NULL, [FoundationType] tinyint NULL, "
           u"[BuildingSpace] float NULL, [TotalSpace] float NULL, [FloorSpace] float NULL, [OtherSpace] float NULL, "
           u"[PH] int NULL, [FL] int NULL, [BF] int NULL, [MF] int NULL, [FF] int NULL, "
           u"[CreatedDate] datetime NULL, [CreatorID] int NULL, [UpdatedDate] datetime NULL, [UpdaterID] int NULL, "
           u"[EstimatedDate] datetime NULL, [EstimatorID] int NULL, "
           u"[InputData] varbinary(max) NULL, [ActualEstimationData] varbinary(max) NULL, "
           u"[StandardEstimationData] varbinary(max) NULL, [PlanningData] varbinary(max) NULL, "
           u"[ModuleData] varbinary(max) NULL, [ActualObjectsData] varbinary(max) NULL, "
           u"[StandardObjectsData] varbinary(max) NULL, [ErrorLogs] varbinary(max) NULL, "
           u"[BuildingReference] varbinary(max) NULL)";
}

const char16_t* SyncLogTableSql() {
    return u"CREATE TABLE [SyncLog] ([ID] int NULL, [RecordType] tinyint NULL, [SyncStatus] tinyint NULL, "
           u"[CreatedDate] datetime NULL, [Remark] nvarchar(1000) NULL, [RequestGuid] char(36) NULL)";
}

const char16_t* OldSyncLogTableSql() {
    return u"CREATE TABLE [SyncLog] ([ID] int NULL, [RecordType] tinyint NULL, [SyncStatus] tinyint NULL, "
           u"[CreatedDate] datetime NULL, [Remark] nvarchar(1000) NULL)";
}

namespace {

// The embedded database learns the tables when the library is loaded.
[[maybe_unused]] const bool kRegistered = [] {
    platform::db::RegisterSystemTable(u"Project", ProjectTableSql());
    platform::db::RegisterSystemTable(u"Building", BuildingTableSql());
    platform::db::RegisterSystemTable(u"SyncLog", SyncLogTableSql());
    return true;
}();

}  // namespace

}  // namespace kivtable
