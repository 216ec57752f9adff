// The table [Project] of "Kiv Document": one row per project. SProjectTable
// is the recordset on it, bound to the project's sixteen fields, with the
// operations that create, load, save, remove and restore a project row and
// list many projects at once through SProjectDataBulk. Rows are never
// deleted: removing a project sets bit 31 of its [ProjectID], so that the
// row no longer answers to its ID; restoring clears it. The connection is
// always the caller's.
#pragma once

#include "jobbook/project/projectdata.h"
#include "jobbook/project/tablecells.h"

class SProjectTable : public kivtable::SStoreRecordset {
public:
    // Characters the text columns hold.
    static constexpr int kNameLength = 200;
    static constexpr int kPostalCodeLength = 20;
    static constexpr int kAddressLength = 400;

    explicit SProjectTable(CDatabase* database = nullptr);

    CStringW GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    // Starts a new row: no ID, the initial fields, the creator and the time.
    void AddNew(DWORD creatorID);
    // Stamps the updater and the time when any field changed, then writes
    // the row; true when it was written.
    bool Update(DWORD updaterID);
    using CRecordset::AddNew;
    using CRecordset::Update;

    // The row's fields into a project, and a project's into the row.
    void CopyTo(SProjectData* project) const;
    void CopyFrom(const SProjectData* project);
    bool IsAnyFieldDirty();

    // ---- row operations on the caller's connection ----
    // Whether the project's texts fit their columns (kivtable::FitsColumn:
    // not too long, no half surrogate pair, no NUL); otherwise false with the reason.
    static bool FitsColumns(const SProjectData* project, CStringW* reason = nullptr);
    // A new row for the project under a new ID; the project then holds the
    // stored row and the database flag. A text that does not fit its column
    // is refused (false and the reason, nothing written); so is a counter
    // that gives no ID (false). A connection that fails while the ID is
    // taken raises the database error with its cause, as elsewhere.
    static bool CreateData(SProjectData* project, CDatabase* database, DWORD creatorID, CStringW* reason = nullptr);
    static bool LoadData(SProjectData* project, CDatabase* database, DWORD projectID);
    // A new project (the caller deletes it), or null.
    static SProjectData* LoadData(CDatabase* database, DWORD projectID);
    // Writes the project's fields into its row; false with the reason when
    // there is none (the project was removed since it was loaded: the
    // reason says so, and that storing it as a new project keeps the work),
    // when the project was read from another database than the
    // connection's (SProjectData::GetOrigin: the row here under its ID is
    // another project's; the same advice), or when a text does not fit its
    // column. `here`: the connection's database as kivtable::DatabaseOf
    // names it, where the caller knows it already.
    static bool SaveData(SProjectData* project, CDatabase* database, DWORD updaterID, CStringW* reason = nullptr,
                         const CStringW* here = nullptr);
    // Stores the whole project as memory holds it, all or none: its row and
    // each building's row, and every part each building has opened, stamped
    // with the user. A project that is not from the database (new, or its
    // flag cleared to store it as a new one, as a save as does and the
    // refusal of a removed project advises) takes a new row under a new ID,
    // and every building it holds a new row under it, whatever the
    // building's own flag: a building of the database keeps the parts it has
    // not read, taken from the row it came from, whose project is left as it
    // was; that row must stand as the building was read from it, in the
    // database stored into (SBuildingData::GetOrigin, kivtable::DatabaseOf),
    // else the store is refused with the reason (read from another
    // database, or deleted there since) before anything is written: a
    // building that has read every part takes nothing from it. Otherwise the
    // project's row and the rows of its database buildings are saved back,
    // and a building new to memory gets a new row; a project or building
    // read from another database than the one stored into is refused with
    // the reason before anything is written (its ID there names another
    // row), while a store as a new project takes it there.
    // A building it held when it was loaded or last stored
    // (SProjectData::GetStoredBuildings) and holds no more is removed as
    // RemoveData of the building table marks it, while its row is still the
    // project's. A building memory holds as the project's whose row another
    // program moved to another project since is not taken back: the store is
    // refused with the reason. Texts that do not fit their columns refuse the
    // store before anything is written. A false always comes with the reason
    // (a text, the project or a building removed or moved by another
    // program, no new ID, a row not made, a part not written); a
    // connection that fails, while the new IDs are taken as anywhere else,
    // raises the database error with its cause. When a step
    // fails (false) or a database error passes (CDBException, passed on),
    // nothing of the store stays in the database and the project and its
    // buildings keep their IDs, stamps, database flags and stored buildings
    // as they were, so that the next store starts over (a new project is
    // again new). Only when the commit of the store's own transaction went
    // out and its answer did not come back (the connection lost) may the
    // rows stand: memory then keeps the rows it made (SUnsureRow), and the
    // next store into that database saves back those it finds standing as
    // made rather than making them again, and removes those memory holds no
    // more (a store into another database looks for none there). A row it
    // made stands as its own only under an ID it took, which the counter
    // hands to no other writer whether or not the store's transaction (or
    // the caller's) commits; one that another program has moved to another
    // project since is refused as on the save back.
    // Inside a transaction of the caller's nothing of the caller's is
    // committed or taken back, and a store that succeeds leaves memory
    // holding the rows as stored (new IDs, database flags) while it keeps
    // them as unsure until a store of its own commits: the caller need do
    // nothing more. Should the caller roll its transaction back, the next
    // store finds the rows gone and writes the project as memory then holds
    // it (a new project once more as a new one, a building made as a new row
    // again, one removed removed again); committed, they stand and are saved
    // back.
    static bool StoreProject(SProjectData* project, CDatabase* database, DWORD userID, CStringW* reason = nullptr);
    // The row of CreateData under an ID the caller took from the counter
    // (false for "none"); the texts are not checked here.
    static bool CreateRow(SProjectData* project, CDatabase* database, DWORD creatorID, DWORD id);
    static bool RemoveData(CDatabase* database, DWORD projectID);
    // `projectID` as stored in the removed row (bit 31 set).
    static bool RestoreData(CDatabase* database, DWORD projectID);
    // Appends one new project per row from index 0 on (pass an empty array);
    // the number of rows. A filter or sort that is more than one clause
    // lists nothing.
    static int ListupData(SPArray<SProjectData>& projects, CDatabase* database, const char16_t* filter,
                          const char16_t* sort);
    // Deletes the projects, last first; the array keeps its entries.
    static void ReleaseData(SPArray<SProjectData>& projects);

    LONG m_ProjectID = 0x7fffffff;
    CStringW m_Name;
    LONG m_OrdererCompanyID = 0x7fffffff;
    LONG m_OrdererID = 0x7fffffff;
    CStringW m_PostalCode;
    LONG m_PrefectureID = 0x7fffffff;
    CStringW m_Address;
    COleDateTime m_OrderedDate;
    int m_ArchitectureType = 0;
    int m_PlanType = 0;
    double m_BuildingSpace = 0.0;
    double m_TotalSpace = 0.0;
    COleDateTime m_CreatedDate;
    LONG m_CreatorID = 0x7fffffff;
    COleDateTime m_UpdatedDate;
    LONG m_UpdaterID = 0x7fffffff;

};

// Many rows of [Project] at once, 1000 a fetch.
class SProjectDataBulk : public CRecordset {
public:
    // Characters per row of the text buffers, terminator included: the
    // widths of the columns, so that no listed text is cut.
    static constexpr int kNameWidth = SProjectTable::kNameLength + 1;
    static constexpr int kPostalCodeWidth = SProjectTable::kPostalCodeLength + 1;
    static constexpr int kAddressWidth = SProjectTable::kAddressLength + 1;
    static constexpr DWORD kRowsetSize = 1000;

    explicit SProjectDataBulk(CDatabase* database = nullptr);
    CStringW GetDefaultConnect() override;
    CStringW GetDefaultSQL() override;
    void DoBulkFieldExchange(CFieldExchange* fx) override;

    // Fills the project's sixteen fields from a fetched row.
    void CopyRow(int row, SProjectData* project) const;

private:
    LONG* m_ProjectID = nullptr;
    char16_t* m_Name = nullptr;
    LONG* m_OrdererCompanyID = nullptr;
    LONG* m_OrdererID = nullptr;
    char16_t* m_PostalCode = nullptr;
    LONG* m_PrefectureID = nullptr;
    char16_t* m_Address = nullptr;
    TIMESTAMP_STRUCT* m_OrderedDate = nullptr;
    int* m_ArchitectureType = nullptr;
    int* m_PlanType = nullptr;
    double* m_BuildingSpace = nullptr;
    double* m_TotalSpace = nullptr;
    TIMESTAMP_STRUCT* m_CreatedDate = nullptr;
    LONG* m_CreatorID = nullptr;
    TIMESTAMP_STRUCT* m_UpdatedDate = nullptr;
    LONG* m_UpdaterID = nullptr;
    LONG* m_len[16] = {};
};
