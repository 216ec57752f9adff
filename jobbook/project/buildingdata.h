// SBuildingData: one building of a project: its descriptive record and up
// to nine parts (input data, the actual and the standard estimation,
// planning data, the formwork-module plan, the actual and the standard
// generated objects, error logs and the building reference), each of which
// the building owns. It stores itself as the building record of a .kiv
// document.
#pragma once

#include <vector>

#include "jobbook/estimation/estimationowner.h"
#include "jobbook/project/chunks.h"
#include "platform/core/afx.h"

class CDatabase;
class SBuildingReference;
class SErrorLogs;
class SEstimationData;
class SInputData;
class SModuleData;
class SObjectsData;
class SPlanningData;

// The row a project or building was read from or last stored in, named by
// what holds it: the database (kivtable::DatabaseOf; empty when not known),
// the row's ID and the creation stamp and creator it was made with (memory
// only, never stored; id kNone: none).
struct SRowOrigin {
    CStringW database;
    DWORD id = 0x7fffffff;
    COleDateTime created;
    DWORD creator = 0x7fffffff;
    // Whether the row memory holds under `rowID` is this one, of a known
    // database.
    bool IsKnown(DWORD rowID) const { return id == rowID && !database.IsEmpty(); }
    // Whether it is known and of a database other than `here`: a save back
    // into `here` would write over another row that has the same ID there.
    bool IsElsewhere(DWORD rowID, const CStringW& here) const { return IsKnown(rowID) && database != here; }
};

// A row a store of the database made whose outcome memory cannot know (the
// commit's answer lost, or the caller's transaction not yet ended): nobody
// can tell whether it stands. Its ID, which the counter hands out to no
// other writer whatever becomes of the store, with the creation stamp and
// the creator it was made with, and the row of a building it was made from
// (its parts unread there; id kNone for none), in the database it was made
// in (kivtable::DatabaseOf): only there can it stand (memory only, never
// stored; id kNone: none).
struct SUnsureRow {
    DWORD id = 0x7fffffff;
    COleDateTime created;
    DWORD creator = 0x7fffffff;
    SRowOrigin from;
    CStringW database;
};

class SBuildingData : public CObject, public SEstimationOwner {
    DECLARE_SERIAL(SBuildingData)
    friend class SProjectData;
    friend class SBuildingTable;

public:
    static constexpr DWORD kNone = 0x7fffffff;
    // Record versions: 102 inside a project body, 103 stored alone (with the
    // building's own chunks).
    static constexpr int kVersion = 102;
    static constexpr int kSocketVersion = 103;
    static constexpr int kPropertyVersion = 11;

    // Opened bits of the nine parts.
    enum : DWORD {
        kInputData = 1,
        kActualEstimationData = 2,
        kStandardEstimationData = 4,
        kPlanningData = 8,
        kModuleData = 16,
        kActualObjectsData = 32,
        kStandardObjectsData = 64,
        kErrorLogs = 128,
        kBuildingReference = 256,
        kAllParts = 511,
    };

    explicit SBuildingData(CDatabase* database = nullptr);
    explicit SBuildingData(const SBuildingData* source);
    SBuildingData(const SBuildingData&) = delete;
    SBuildingData& operator=(const SBuildingData&) = delete;
    ~SBuildingData() override;

    // Set by the programs while they read a backup document.
    static bool s_bIsBackingUp;

    // Marks the writing or reading of a project body on this thread (a
    // document's, or with `backup` a backup's): the body's chunks carry the
    // side arrays of every building it holds, and a backup goes back into
    // the database, so that its database buildings carry their reference
    // parts.
    class InBody {
    public:
        explicit InBody(bool backup = false);
        ~InBody();
        InBody(const InBody&) = delete;
        InBody& operator=(const InBody&) = delete;

    private:
        bool m_backup;
    };

    // ---- copies ----
    void CopyRecord(const SBuildingData* source);
    void CopyProperty(const SBuildingData* source);
    void CopyData(const SBuildingData* source);
    void CopyEstimateData(const SBuildingData* source);
    void Initialize();
    // Names the building as its record keeps the name (the look-alikes as
    // their code page 932 twins, a best fit or '?' for the rest): what is
    // held is what a save and reopen gives.
    void SetName(const CStringW& name);

    // ---- the parts ----
    SInputData* GetInputData() const { return m_pInputData; }
    SEstimationData* GetActualEstimationData() const { return m_pActualEstimationData; }
    SEstimationData* GetStandardEstimationData() const { return m_pStandardEstimationData; }
    SPlanningData* GetPlanningData() const { return m_pPlanningData; }
    SModuleData* GetModuleData() const { return m_pModuleData; }
    SObjectsData* GetActualObjectsData() const { return m_pActualObjectsData; }
    SObjectsData* GetStandardObjectsData() const { return m_pStandardObjectsData; }
    SErrorLogs* GetErrorLogs() const { return m_pErrorLogs; }
    SBuildingReference* GetBuildingReferenceData() const { return m_pBuildingReference; }
    DWORD GetOpenedFlags() const { return m_dwOpened; }
    // Takes the plan (deleting a held one) and opens the part.
    void SetModuleData(SModuleData* data);

    bool CreateInputData();
    bool CloseInputData();
    bool EmptyInputData();
    bool IsInputDataEmpty() const { return !m_pInputData; }
    bool IsInputDataOpened() const { return IsOpened(kInputData); }
    bool CreateActualEstimationData();
    bool CloseActualEstimationData();
    bool EmptyActualEstimationData();
    bool IsActualEstimationDataEmpty() const { return !m_pActualEstimationData; }
    bool IsActualEstimationDataOpened() const { return IsOpened(kActualEstimationData); }
    bool CreateStandardEstimationData();
    bool CloseStandardEstimationData();
    bool EmptyStandardEstimationData();
    bool IsStandardEstimationDataEmpty() const { return !m_pStandardEstimationData; }
    bool IsStandardEstimationDataOpened() const { return IsOpened(kStandardEstimationData); }
    bool CreatePlanningData();
    bool ClosePlanningData();
    bool EmptyPlanningData();
    bool IsPlanningDataEmpty() const { return !m_pPlanningData; }
    bool IsPlanningDataOpened() const { return IsOpened(kPlanningData); }
    bool CreateModuleData();
    bool CloseModuleData();
    bool EmptyModuleData();
    bool IsModuleDataEmpty() const { return !m_pModuleData; }
    bool IsModuleDataOpened() const { return IsOpened(kModuleData); }
    bool CreateActualObjectsData();
    bool CloseActualObjectsData();
    bool EmptyActualObjectsData();
    bool IsActualObjectsDataEmpty() const { return !m_pActualObjectsData; }
    bool IsActualObjectsDataOpened() const { return IsOpened(kActualObjectsData); }
    bool CreateStandardObjectsData();
    bool CloseStandardObjectsData();
    bool EmptyStandardObjectsData();
    bool IsStandardObjectsDataEmpty() const { return !m_pStandardObjectsData; }
    bool IsStandardObjectsDataOpened() const { return IsOpened(kStandardObjectsData); }
    bool CreateErrorLogs();
    bool CloseErrorLogs();
    bool EmptyErrorLogs();
    bool IsErrorLogsEmpty() const { return !m_pErrorLogs; }
    bool IsErrorLogsOpened() const { return IsOpened(kErrorLogs); }
    bool CreateBuildingReferenceData();
    bool CloseBuildingReferenceData();
    bool EmptyBuildingReferenceData();
    bool IsBuildingReferenceDataEmpty() const { return !m_pBuildingReference; }
    bool IsBuildingReferenceOpened() const { return IsOpened(kBuildingReference); }

    bool IsDataOpened() const { return (m_dwOpened & (kAllParts & ~DWORD(kBuildingReference))) != 0; }
    bool CloseData();
    bool EmptyData();
    // Makes the input part ready for a new building (floors from the counts,
    // default lists); false, and no input part held, when that fails.
    bool Create();

    // ---- kinds and flags ----
    bool IsStructureEnabled(int kind) const { return kind >= 0 && kind < 8 && (Structure >> kind) & 1; }
    bool SetStructure(int kind, bool on);
    bool IsFoundationTypeEnabled(int kind) const { return kind >= 0 && kind < 8 && (FoundationType >> kind) & 1; }
    bool SetFoundationType(int kind, bool on);
    static CStringW GetStructureName(int index);
    static CStringW GetFoudationTypeName(int index);
    // Null for an index without a name.
    static const char16_t* GetMethodName(int index);

    bool IsDatabase() const { return m_bDatabase; }
    void SetDatabase(bool b) { m_bDatabase = b; }
    void SetFileSaveAs(bool b) { m_bFileSaveAs = b; }
    bool IsFileSaveAs() const { return m_bFileSaveAs; }
    bool IsFromSocket() const { return m_bFromSocket; }
    void SetFromSocket(bool b) { m_bFromSocket = b; }
    // The row a store made for this building as a new one, whose outcome
    // memory cannot know (SUnsureRow); copies do not take it.
    const SUnsureRow& GetUnsureRow() const { return m_unsureRow; }
    void SetUnsureRow(const SUnsureRow& row) { m_unsureRow = row; }
    // The row of the database it was read from or last stored in (set by
    // the building table's reads and the stores); copies made with the
    // copy constructor take it with the database flag.
    const SRowOrigin& GetOrigin() const { return m_origin; }
    void SetOrigin(const SRowOrigin& origin) { m_origin = origin; }
    // The row filter later row operations address this building by.
    const CStringW& GetFilter() const { return m_strFilter; }

    // ---- model ----
    void UpdateMaterial();
    void ResetOthersHollowOutStates();
    bool SetupOldEstimationData();
    // Gives the elements their solids after loading.
    bool SetupObjects();

    // ---- storage ----
    void Serialize(CArchive& ar) override;
    void SerializeBuilding(CArchive& ar);
    // Whether the reference part's record follows the parts in this
    // building's record: the one rule of the record's writer and reader.
    // It is written for a database building whose save-as flag is clear,
    // in a record of its own or in a backup (which goes back into the
    // database), never in a document: a document's body carries the side
    // arrays in its chunks, so a database project saved to a document is
    // written as a document. The writer's flags are not in the record, so
    // a reader knows the reference record by its own start (whatever the
    // record is read in: a document of another writer that holds one
    // opens too).
    bool ReferenceFollows(CArchive& ar) const;

    // ---- the estimation's view of the building (older records) ----
    SObjects* GetActualObjects(int group) override;
    bool SerializeOldUpdate(CArchive& ar, int table) override;
    bool SerializeErrorLogs(CArchive& ar) override;

    // ---- the bound fields ----
    DWORD BuildingID = kNone;
    DWORD ProjectID = kNone;
    CStringW Name;
    DWORD UseID = kNone;
    BYTE Structure = 0;
    BYTE FoundationType = 0;
    double BuildingSpace = 0.0;
    double TotalSpace = 0.0;
    double FloorSpace = 0.0;
    double OtherSpace = 0.0;
    int PH = 0;
    int FL = 0;
    int BF = 0;
    int MF = 0;
    int FF = 0;
    COleDateTime CreatedDate = kivdoc::NullDate();
    DWORD CreatorID = kNone;
    COleDateTime UpdatedDate = kivdoc::NullDate();
    DWORD UpdaterID = kNone;
    COleDateTime EstimatedDate = kivdoc::NullDate();
    DWORD EstimatorID = kNone;

private:
    bool IsOpened(DWORD bit) const { return (m_dwOpened & bit) != 0; }
    template <class T>
    bool ClosePart(T*& part, DWORD bit);
    template <class T>
    bool EmptyPart(T*& part, DWORD bit);
    void DeleteParts();
    void Store(CArchive& ar);
    void Load(CArchive& ar);
    void LoadOld(CArchive& ar, int version);
    void LoadReferenceTail(CArchive& ar, int version);
    void LoadChunks(CArchive& ar);
    // The reference part made from the model: made when missing, then the
    // input part's underlays, extended materials and others records.
    void RefreshReference();
    // Hands the elements of a reference part as read to the input part's
    // container, which then owns them and parks them in its side arrays
    // (what it holds already, the reference read again, stays its own):
    // the underlays and the extended materials where asked, the others
    // records' states to the others elements where asked. The elements not
    // taken are deleted and the part's pointers to them emptied.
    void TakeReference(SBuildingReference& reference, bool underlays, bool extended, bool records);
    CDatabase* m_pDatabase = nullptr;

    SInputData* m_pInputData = nullptr;
    SEstimationData* m_pActualEstimationData = nullptr;
    SEstimationData* m_pStandardEstimationData = nullptr;
    SPlanningData* m_pPlanningData = nullptr;
    SModuleData* m_pModuleData = nullptr;
    SObjectsData* m_pActualObjectsData = nullptr;
    SObjectsData* m_pStandardObjectsData = nullptr;
    SErrorLogs* m_pErrorLogs = nullptr;
    SBuildingReference* m_pBuildingReference = nullptr;
    DWORD m_dwOpened = 0;
    bool m_bDatabase = false;
    bool m_bFileSaveAs = false;
    bool m_bFromSocket = true;
    CStringW m_strFilter;
    SUnsureRow m_unsureRow;
    SRowOrigin m_origin;
};

// The formwork-module plan as the building keeps it: made, copied and
// stored through these, which the plan's own class answers for.
SModuleData* NewModuleData(SBuildingData* building);
SModuleData* CopyModuleData(SBuildingData* building, const SModuleData* source);
void SerializeModuleData(SModuleData* data, CArchive& ar);
