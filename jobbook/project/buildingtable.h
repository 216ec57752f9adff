// The table [Building] of "Kiv Document": one row per building, with the
// building's twenty-one fields and one large binary column per part, which
// holds the image of the part's own record or NULL when the building has
// no such part. SBuildingTable is the recordset on the fields, with the row
// operations (list, load, create, save, remove, restore) and the reading
// and writing of the part columns, so that a program opens only the parts
// it needs. Rows are never deleted: removal sets bit 31 of [ProjectID].
// The connection is always the caller's.
#pragma once

#include "jobbook/project/buildingdata.h"
#include "jobbook/project/tablecells.h"

class SBuildingTable : public kivtable::SStoreRecordset {
public:
    // Characters [Name] holds.
    static constexpr int kNameLength = 255;

    explicit SBuildingTable(CDatabase* database = nullptr);

    CStringW GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    // Starts a new row: no IDs, the initial fields, the creator and the time.
    void AddNew(DWORD userID);
    // When forced or any field changed, stamps the updater and the time;
    // then writes the row. True when it was written.
    bool Update(DWORD userID, bool force);
    using CRecordset::AddNew;
    using CRecordset::Update;

    void CopyTo(SBuildingData* building) const;
    void CopyFrom(const SBuildingData* building);
    bool IsAnyFieldDirty();

    // ---- row operations ----
    // Appends one new building per row (fields only, no parts) in the
    // sort's order, rows it ties in the order of their IDs; the number added.
    // A filter or sort that is more than one clause lists nothing.
    static int ListupData(SPArray<SBuildingData>& buildings, CDatabase* database, const char16_t* filter,
                          const char16_t* sort);
    // The buildings of a project, oldest first (one without a creation
    // stamp before all; those made in one second in the order of their IDs).
    static int LoadData(SPArray<SBuildingData>& buildings, CDatabase* database, DWORD projectID);
    static SBuildingData* LoadData(CDatabase* database, DWORD buildingID);
    static bool LoadData(SBuildingData* building, CDatabase* database, DWORD buildingID);
    static void ReleaseData(SPArray<SBuildingData>& buildings);
    // Whether the building's name fits its column (kivtable::FitsColumn: not
    // too long, no half surrogate pair, no NUL); otherwise false with the reason.
    static bool FitsColumns(const SBuildingData* building, CStringW* reason = nullptr);
    // A name that does not fit its column is refused (false and the reason,
    // nothing written); so is a counter that gives no ID (false). A
    // connection that fails while the ID is taken raises the database error
    // with its cause, as elsewhere.
    static bool CreateData(SBuildingData* source, CDatabase* database, DWORD userID, CStringW* reason = nullptr);
    // The row of CreateData under an ID the caller took from the counter
    // (false for "none"); the name is not checked here.
    static bool CreateRow(SBuildingData* source, CDatabase* database, DWORD userID, DWORD id);
    // True whenever the row exists and the name fits its column; false with
    // the reason otherwise (a removed building keeps its row and is stored
    // back, under the building's project). Given the project memory holds
    // the row under (`heldUnder`), a row that now belongs to another project
    // (moved there since, removed there or not) is refused too, with the
    // reason, and nothing is written; so is a building read from another
    // database than the connection's (SBuildingData::GetOrigin), whose ID
    // names another row here. `here`: the connection's database as
    // kivtable::DatabaseOf names it, where the caller knows it already.
    static bool SaveData(SBuildingData* building, CDatabase* database, DWORD userID, bool force,
                         CStringW* reason = nullptr, DWORD heldUnder = kivtable::kNone,
                         const CStringW* here = nullptr);
    static bool RemoveData(CDatabase* database, DWORD buildingID);
    // Removes the row only while it belongs to the project (neither removed
    // nor moved to another project); false otherwise.
    static bool RemoveData(CDatabase* database, DWORD buildingID, DWORD projectID);
    static bool RestoreData(CDatabase* database, DWORD buildingID);

    // ---- part columns ----
    // A read replaces the held part; a NULL column leaves the part open and
    // empty. An opened part is not read again unless forced. A damaged
    // image gives false, no part and the opened bit as it was.
    static bool ReadInputData(SBuildingData* b, CDatabase* database, bool force = false);
    static bool ReadActualEstimationData(SBuildingData* b, CDatabase* database, bool force = false);
    static bool ReadStandardEstimationData(SBuildingData* b, CDatabase* database, bool force = false);
    static bool ReadPlanningData(SBuildingData* b, CDatabase* database, bool force = false);
    static bool ReadModuleData(SBuildingData* b, CDatabase* database, bool force = false);
    static bool ReadActualObjectsData(SBuildingData* b, CDatabase* database, bool force = false);
    static bool ReadStandardObjectsData(SBuildingData* b, CDatabase* database, bool force = false);
    static bool ReadErrorLogs(SBuildingData* b, CDatabase* database, bool force = false);
    // Hands the reference's elements to the input part's element container
    // (read the input part first).
    static bool ReadBuildingReferenceData(SBuildingData* b, CDatabase* database, bool force = false);
    // A write stores an opened part (NULL when it is open and empty); false
    // for a part that is not opened. The reference part is made from the
    // input part's model before it is written (what the input part parks
    // beside its record: bearing walls with their windows, underlays, the
    // others elements' states), also when the building had none.
    static bool WriteInputData(SBuildingData* b, CDatabase* database);
    static bool WriteActualEstimationData(SBuildingData* b, CDatabase* database);
    static bool WriteStandardEstimationData(SBuildingData* b, CDatabase* database);
    static bool WritePlanningData(SBuildingData* b, CDatabase* database);
    static bool WriteModuleData(SBuildingData* b, CDatabase* database);
    static bool WriteActualObjectsData(SBuildingData* b, CDatabase* database);
    static bool WriteStandardObjectsData(SBuildingData* b, CDatabase* database);
    static bool WriteErrorLogs(SBuildingData* b, CDatabase* database);
    static bool WriteBuildingReferenceData(SBuildingData* b, CDatabase* database);
    // All parts (the reference part always read again); all opened parts,
    // and with a held input part its reference part (unless the save-as
    // flag is set), which carries what the input part's record leaves out.
    static bool ReadData(SBuildingData* b, CDatabase* database, bool force = false);
    // The parts go all or none: in one transaction, or inside the caller's
    // transaction behind a savepoint of their own, which commits nothing of
    // the caller's (morv/database.h SStoreTransaction). A part whose record
    // cannot be made keeps its column while the others are written (false);
    // a database error takes back every part and passes to the caller.
    static bool WriteData(SBuildingData* b, CDatabase* database);
    // The building's row takes the part columns of the row `from` of the
    // parts the building has not opened: a building stored as a new row
    // keeps the parts it never read. False, and nothing copied, when no row
    // has the ID `from` (deleted since). Database errors pass to the caller.
    static bool CopyUnopenedParts(const SBuildingData* b, CDatabase* database, DWORD from);
    // Whether the building has a part it has not opened (read or made).
    static bool HasUnopenedParts(const SBuildingData* b);
    // Whether the row `origin` names stands in the database of the
    // connection as that row: in that database, under its ID, with the
    // creation stamp and creator it was made with.
    static bool IsRowOf(CDatabase* database, const SRowOrigin& origin, const CStringW& here);
    // The building's origin: its row as it holds it, in the database `here`.
    static void SetOriginHere(SBuildingData* b, const CStringW& here);

    // What a refused store of a building says after "建物「<name>」".
    static constexpr const char16_t* kMovedText =
        u"は別のプロジェクトに移されています。新しいプロジェクトとして保存すれば、作業内容は失われません。";
    static constexpr const char16_t* kElsewhereText =
        u"は別のデータベースから読み込まれています。新しいプロジェクトとして保存すれば、作業内容は失われません。";
    static constexpr const char16_t* kRemovedText =
        u"はデータベースから削除されています。新しいプロジェクトとして保存すれば、作業内容は失われません。";

    LONG m_BuildingID = 0x7fffffff;
    LONG m_ProjectID = 0x7fffffff;
    CStringW m_Name;
    LONG m_UseID = 0x7fffffff;
    BYTE m_Structure = 0;
    BYTE m_FoundationType = 0;
    double m_BuildingSpace = 0.0;
    double m_TotalSpace = 0.0;
    double m_FloorSpace = 0.0;
    double m_OtherSpace = 0.0;
    int m_PH = 0;
    int m_FL = 0;
    int m_BF = 0;
    int m_MF = 0;
    int m_FF = 0;
    COleDateTime m_CreatedDate;
    LONG m_CreatorID = 0x7fffffff;
    COleDateTime m_UpdatedDate;
    LONG m_UpdaterID = 0x7fffffff;
    COleDateTime m_EstimatedDate;
    LONG m_EstimatorID = 0x7fffffff;

private:
    struct Part;
    static bool ReadPart(SBuildingData* b, CDatabase* database, bool force, const Part& part);
    static bool WritePart(SBuildingData* b, CDatabase* database, const Part& part);
    static const Part kParts[9];
};

// Many rows of [Building] at once.
class SBuildingDataBulk : public CRecordset {
public:
    // Characters per row of the name buffer, terminator included: the
    // column's width, so that no listed name is cut.
    static constexpr int kNameWidth = SBuildingTable::kNameLength + 1;
    static constexpr DWORD kRowsetSize = 10000;

    explicit SBuildingDataBulk(CDatabase* database = nullptr);
    CStringW GetDefaultConnect() override;
    CStringW GetDefaultSQL() override;
    void DoBulkFieldExchange(CFieldExchange* fx) override;

    // Row accessors with the table's NULL values.
    DWORD GetBuildingID(int row) const;
    DWORD GetProjectID(int row) const;
    CStringW GetName(int row) const;
    DWORD GetUseID(int row) const;
    BYTE GetStructure(int row) const;
    BYTE GetFoundationType(int row) const;
    double GetBuildingSpace(int row) const;
    double GetTotalSpace(int row) const;
    double GetFloorSpace(int row) const;
    double GetOtherSpace(int row) const;
    int GetPH(int row) const;
    int GetFL(int row) const;
    int GetBF(int row) const;
    int GetMF(int row) const;
    int GetFF(int row) const;
    COleDateTime GetCreatedDate(int row) const;
    DWORD GetCreatorID(int row) const;
    COleDateTime GetUpdatedDate(int row) const;
    DWORD GetUpdaterID(int row) const;
    COleDateTime GetEstimatedDate(int row) const;
    DWORD GetEstimatorID(int row) const;
    void CopyRow(int row, SBuildingData* building) const;

private:
    LONG* m_BuildingID = nullptr;
    LONG* m_ProjectID = nullptr;
    char16_t* m_Name = nullptr;
    LONG* m_UseID = nullptr;
    BYTE* m_Structure = nullptr;
    BYTE* m_FoundationType = nullptr;
    double* m_Spaces[4] = {};
    int* m_Floors[5] = {};
    TIMESTAMP_STRUCT* m_CreatedDate = nullptr;
    LONG* m_CreatorID = nullptr;
    TIMESTAMP_STRUCT* m_UpdatedDate = nullptr;
    LONG* m_UpdaterID = nullptr;
    TIMESTAMP_STRUCT* m_EstimatedDate = nullptr;
    LONG* m_EstimatorID = nullptr;
    LONG* m_len[21] = {};
};

// The building IDs of a project, without the other columns.
class SFindBuildingID : public CRecordset {
public:
    explicit SFindBuildingID(CDatabase* database = nullptr);
    // Opens on the rows of the project in the order of their IDs (the
    // default type).
    BOOL OpenProject(DWORD projectID);
    CStringW GetDefaultConnect() override;
    CStringW GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    LONG m_BuildingID = 0x7fffffff;
    LONG m_ProjectID = 0x7fffffff;
};
