// The upload history of projects and buildings to the web viewer server:
// the table [SyncLog] of "Kiv Document", one row per upload event. This
// system only reads the rows: the history of one upload request, the
// newest row of a building, and the newest upload date, status and success
// date of a project.
#pragma once

#include "platform/core/collections.h"
#include "platform/db/recordset.h"

class SSyncLog : public CRecordset {
public:
    static constexpr DWORD kNone = 0x7fffffff;
    // Record types and the status the queries know.
    static constexpr BYTE kProjectRecord = 0;
    static constexpr BYTE kBuildingRecord = 2;
    static constexpr BYTE kSuccess = 0;
    // GetLatestUploadStatus without a row.
    static constexpr int kNoStatus = 3;

    explicit SSyncLog(CDatabase* database = nullptr);
    // The six fields; no connection.
    explicit SSyncLog(const SSyncLog* source);
    SSyncLog(const SSyncLog& source) : SSyncLog(&source) {}
    SSyncLog& operator=(const SSyncLog& source);

    // Resets the ID, type, status and date; the texts stay.
    void Initialize();
    bool operator<(const SSyncLog& other) const;

    CStringW GetDefaultConnect() override;
    CStringW GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    // The building rows of an upload request: the GUID text is matched as a
    // LIKE pattern. Adds the [RequestGuid] column to an older table first.
    // True when the array then holds a row; without the table, or when the
    // column cannot be added, false and the array untouched.
    static bool GetBuildingLog(CDatabase* database, const char16_t* requestGuid, CArray<SSyncLog>& logs);
    static bool GetLatestBuildingLog(CDatabase* database, DWORD buildingID, SSyncLog& log);
    static COleDateTime GetLatestUploadDate(CDatabase* database, DWORD projectID);
    static int GetLatestUploadStatus(CDatabase* database, DWORD projectID);
    // The newest successful building row among the project's buildings.
    static COleDateTime GetLatestSuccessDate(CDatabase* database, DWORD projectID);

    // Adds [RequestGuid] to a table that lacks it; false when it is missing
    // and cannot be added.
    static bool EnsureRequestGuid(CDatabase* database);

    DWORD m_ID = kNone;
    BYTE m_RecordType = 0;
    BYTE m_SyncStatus = 0;
    COleDateTime m_CreatedDate;
    CStringW m_Remark;
    CStringW m_RequestGuid;

private:
    // The newest row of a record type and ID into `log`.
    static bool GetLatest(CDatabase* database, BYTE recordType, DWORD id, SSyncLog& log);
    void CopyFields(const SSyncLog& source);
    LONG m_nID = 0x7fffffff;
};

// Many rows of [SyncLog] at once, 10000 a fetch.
class SSyncLogBulk : public CRecordset {
public:
    static constexpr int kRemarkWidth = 1001;
    static constexpr int kGuidWidth = 37;
    static constexpr DWORD kRowsetSize = 10000;

    explicit SSyncLogBulk(CDatabase* database = nullptr);
    CStringW GetDefaultConnect() override;
    CStringW GetDefaultSQL() override;
    void DoBulkFieldExchange(CFieldExchange* fx) override;

    void CopyRow(int row, SSyncLog& log) const;

private:
    LONG* m_ID = nullptr;
    BYTE* m_RecordType = nullptr;
    BYTE* m_SyncStatus = nullptr;
    TIMESTAMP_STRUCT* m_CreatedDate = nullptr;
    char16_t* m_Remark = nullptr;
    char16_t* m_RequestGuid = nullptr;
    LONG* m_len[6] = {};
};
