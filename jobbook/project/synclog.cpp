#include "jobbook/project/synclog.h"

#include <vector>

#include "jobbook/project/buildingtable.h"
#include "jobbook/project/tablecells.h"
#include "morv/database.h"
#include "platform/db/dialect.h"

namespace {

using platform::db::DbValue;

constexpr const char16_t* kConnect = u"ODBC;DSN=Kiv Document";
// Newest first; rows without a date last, on every engine.
constexpr const char16_t* kNewestFirst = u"CASE WHEN [CreatedDate] IS NULL THEN 1 ELSE 0 END, [CreatedDate] DESC";

DbValue Int(int64_t v) { return DbValue::FromInt(v); }

}  // namespace

// ---- SSyncLog ----------------------------------------------------------------------

SSyncLog::SSyncLog(CDatabase* database) : CRecordset(database) {
    m_nFields = 6;
    m_nDefaultType = snapshot;
    m_CreatedDate = kivtable::NullDate();
}

SSyncLog::SSyncLog(const SSyncLog* source) : SSyncLog(static_cast<CDatabase*>(nullptr)) {
    if (source) CopyFields(*source);
}

SSyncLog& SSyncLog::operator=(const SSyncLog& source) {
    if (this != &source) CopyFields(source);
    return *this;
}

void SSyncLog::CopyFields(const SSyncLog& s) {
    m_ID = s.m_ID;
    m_RecordType = s.m_RecordType;
    m_SyncStatus = s.m_SyncStatus;
    m_CreatedDate = s.m_CreatedDate;
    m_Remark = s.m_Remark;
    m_RequestGuid = s.m_RequestGuid;
}

void SSyncLog::Initialize() {
    m_ID = kNone;
    m_RecordType = 0;
    m_SyncStatus = 0;
    m_CreatedDate = kivtable::NullDate();
}

bool SSyncLog::operator<(const SSyncLog& other) const {
    if (m_ID != other.m_ID) return m_ID < other.m_ID;
    if (m_CreatedDate.GetStatus() == COleDateTime::valid && other.m_CreatedDate.GetStatus() == COleDateTime::valid)
        return m_CreatedDate < other.m_CreatedDate;
    return false;
}

CStringW SSyncLog::GetDefaultConnect() { return CStringW(kConnect); }
CStringW SSyncLog::GetDefaultSQL() { return CStringW(u"[SyncLog]"); }

void SSyncLog::DoFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, u"[ID]", m_nID);
    RFX_Byte(fx, u"[RecordType]", m_RecordType);
    RFX_Byte(fx, u"[SyncStatus]", m_SyncStatus);
    RFX_DateTime(fx, u"[CreatedDate]", m_CreatedDate);
    RFX_Text(fx, u"[Remark]", m_Remark, 2002);
    RFX_Text(fx, u"[RequestGuid]", m_RequestGuid, 74);
}

bool SSyncLog::EnsureRequestGuid(CDatabase* database) {
    using namespace platform::db;
    const DbEngine engine = database->GetEngine();
    std::vector<DbValue> names{DbValue::FromText(CatalogName(engine, u"SyncLog")),
                               DbValue::FromText(CatalogName(engine, u"RequestGuid"))};
    try {
        if (database->CountRows(ColumnExistsSql(engine).c_str(), names) > 0) return true;
    } catch (CDBException& e) {
        e.Delete();
        return false;
    }
    try {
        database->ExecuteSQL(u"ALTER TABLE [SyncLog] ADD [RequestGuid] CHAR(36) NULL");
    } catch (CDBException& e) {
        e.Delete();
        return false;
    }
    return true;
}

bool SSyncLog::GetBuildingLog(CDatabase* database, const char16_t* requestGuid, CArray<SSyncLog>& logs) {
    if (!IsTableExists(database, u"SyncLog") || !EnsureRequestGuid(database)) return false;
    SSyncLogBulk rs(database);
    rs.SetRowsetSize(SSyncLogBulk::kRowsetSize);
    rs.m_strFilter = u"[RecordType] = ? AND [RequestGuid] LIKE ?";
    rs.m_filterParams = {Int(kBuildingRecord), DbValue::FromText(requestGuid ? requestGuid : u"")};
    if (!rs.Open(CRecordset::forwardOnly, nullptr, CRecordset::readOnly | CRecordset::useMultiRowFetch)) return false;
    while (!rs.IsEOF()) {
        const INT_PTR first = logs.GetSize();
        const int fetched = static_cast<int>(rs.GetRowsFetched());
        logs.SetSize(first + fetched);
        for (int row = 0; row < fetched; ++row) rs.CopyRow(row, logs[first + row]);
        rs.MoveNext();
    }
    rs.Close();
    return logs.GetSize() > 0;
}

bool SSyncLog::GetLatest(CDatabase* database, BYTE recordType, DWORD id, SSyncLog& log) {
    SSyncLog rs(database);
    rs.m_strFilter = u"[RecordType] = ? AND [ID] = ?";
    rs.m_filterParams = {Int(recordType), Int(static_cast<int32_t>(id))};
    rs.m_strSort = kNewestFirst;
    if (!rs.Open(forwardOnly, nullptr, readOnly)) return false;
    const bool found = !rs.IsEOF();
    if (found) {
        rs.m_ID = rs.IsFieldNull(&rs.m_nID) ? kNone : static_cast<DWORD>(rs.m_nID);
        log.CopyFields(rs);
    }
    rs.Close();
    return found;
}

bool SSyncLog::GetLatestBuildingLog(CDatabase* database, DWORD buildingID, SSyncLog& log) {
    if (!IsTableExists(database, u"SyncLog")) return false;
    return GetLatest(database, kBuildingRecord, buildingID, log);
}

COleDateTime SSyncLog::GetLatestUploadDate(CDatabase* database, DWORD projectID) {
    SSyncLog log;
    if (projectID == kNone || !IsTableExists(database, u"SyncLog") ||
        !GetLatest(database, kProjectRecord, projectID, log))
        return kivtable::NullDate();
    return log.m_CreatedDate;
}

int SSyncLog::GetLatestUploadStatus(CDatabase* database, DWORD projectID) {
    SSyncLog log;
    if (projectID == kNone || !IsTableExists(database, u"SyncLog") ||
        !GetLatest(database, kProjectRecord, projectID, log))
        return kNoStatus;
    return log.m_SyncStatus;
}

COleDateTime SSyncLog::GetLatestSuccessDate(CDatabase* database, DWORD projectID) {
    std::vector<DWORD> ids;
    {
        SFindBuildingID find(database);
        if (!find.OpenProject(projectID)) return kivtable::NullDate();
        for (; !find.IsEOF(); find.MoveNext()) ids.push_back(static_cast<DWORD>(find.m_BuildingID));
        find.Close();
    }
    if (ids.empty()) return kivtable::NullDate();
    SSyncLog rs(database);
    CStringW in = u"(";
    rs.m_filterParams = {Int(kSuccess), Int(kBuildingRecord)};
    for (size_t i = 0; i < ids.size(); ++i) {
        in += i ? u",?" : u"?";
        rs.m_filterParams.push_back(Int(static_cast<int32_t>(ids[i])));
    }
    in += u")";
    rs.m_strFilter = u"[SyncStatus] = ? AND [RecordType] = ? AND [ID] IN " + in;
    rs.m_strSort = kNewestFirst;
    COleDateTime result = kivtable::NullDate();
    if (!rs.Open(forwardOnly, nullptr, readOnly)) return result;
    if (!rs.IsEOF()) result = rs.m_CreatedDate;
    rs.Close();
    return result;
}

// ---- SSyncLogBulk ------------------------------------------------------------------

SSyncLogBulk::SSyncLogBulk(CDatabase* database) : CRecordset(database) {
    m_nFields = 6;
    m_nDefaultType = forwardOnly;
}

CStringW SSyncLogBulk::GetDefaultConnect() { return CStringW(kConnect); }
CStringW SSyncLogBulk::GetDefaultSQL() { return CStringW(u"[SyncLog]"); }

void SSyncLogBulk::DoBulkFieldExchange(CFieldExchange* fx) {
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long_Bulk(fx, u"[ID]", &m_ID, &m_len[0]);
    RFX_Byte_Bulk(fx, u"[RecordType]", &m_RecordType, &m_len[1]);
    RFX_Byte_Bulk(fx, u"[SyncStatus]", &m_SyncStatus, &m_len[2]);
    RFX_Date_Bulk(fx, u"[CreatedDate]", &m_CreatedDate, &m_len[3]);
    RFX_Text_Bulk(fx, u"[Remark]", &m_Remark, &m_len[4], kRemarkWidth);
    RFX_Text_Bulk(fx, u"[RequestGuid]", &m_RequestGuid, &m_len[5], kGuidWidth);
}

void SSyncLogBulk::CopyRow(int row, SSyncLog& log) const {
    using namespace kivtable;
    log.m_ID = NumberAt(m_ID, m_len[0], row);
    log.m_RecordType = ByteAt(m_RecordType, m_len[1], row);
    log.m_SyncStatus = ByteAt(m_SyncStatus, m_len[2], row);
    log.m_CreatedDate = DateAt(m_CreatedDate, m_len[3], row);
    log.m_Remark = TextAt(m_Remark, m_len[4], row, kRemarkWidth);
    log.m_RequestGuid = TextAt(m_RequestGuid, m_len[5], row, kGuidWidth);
}
