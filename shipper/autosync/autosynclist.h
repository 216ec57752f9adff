// AutoSyncList: the table [AutoSyncList] of "Kiv Document", one row per
// object and kind saying whether the object is synchronised with the web
// viewer server automatically. The uploader presets its auto-sync box from
// it and writes the box back on OK. The caller owns the connection; the
// keyed operations work through a second record on it and bind the key as
// values.
#pragma once

#include "platform/db/recordset.h"

class CDatabase;

class AutoSyncList : public CRecordset {
public:
    enum Kind : BYTE { Project = 0 };
    static constexpr LONG kNoID = 0x7FFFFFFF;

    explicit AutoSyncList(CDatabase* database = nullptr);
    ~AutoSyncList() override;

    // Whether a table named AutoSyncList exists; false on database errors.
    static bool CheckTableExist(CDatabase* database);
    // Creates the table when it is missing (with the server's own statement
    // on SQL Server); true when it exists afterwards.
    static bool CreateIfNotExist(CDatabase* database);
    // The row's [Enabled] as 1 or 0; 1 without a row, without the table,
    // on a closed connection or on any error.
    static int GetChecked(DWORD id, Kind kind, CDatabase* database);

    // True when the row of this record's ID and kind was found (its values
    // are then in this record); the record is unchanged otherwise.
    bool Read(CDatabase* database);
    // True when the row of this record's ID and kind holds this record's
    // [Enabled] afterwards; a database error is reported to the user.
    bool Save(CDatabase* database);
    // True when no row of this record's ID and kind remains.
    bool Erase(CDatabase* database);

    CStringW GetDefaultConnect() override;
    CStringW GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    // The table's creation statement, as the server's own dialect writes it.
    static const char16_t* CreateTableSql();

    LONG m_ID = kNoID;
    BYTE m_Type = Project;
    BOOL m_Enabled = FALSE;

private:
    // Puts the key filter of (id, kind) with its values on `record`.
    static void SetKeyFilter(CRecordset& record, LONG id, BYTE kind);
};
