// SProjectData: a project: its descriptive fields, its buildings (which it
// owns) and the top object of a .kiv document, whose body it writes and
// reads together with the chunks that carry each building's underlay,
// extended materials and extended others records. It also writes backups
// of all or chosen buildings and merges a backup into a database project.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "jobbook/project/buildingdata.h"
#include "material/element/materials.h"
#include "platform/core/afx.h"

class CDatabase;

class SProjectData : public CObject {
    DECLARE_SERIAL(SProjectData)

public:
    static constexpr DWORD kNone = 0x7fffffff;
    static constexpr int kVersion = 16;

    explicit SProjectData(CDatabase* database = nullptr);
    // The sixteen fields and the database flag; no buildings, no connection.
    explicit SProjectData(const SProjectData* source);
    SProjectData(const SProjectData&) = delete;
    SProjectData& operator=(const SProjectData&) = delete;
    ~SProjectData() override;

    // ---- the document body ----
    void Serialize(CArchive& ar) override;
    void SerializeProperty(CArchive& ar, int version);

    // ---- backups ----
    // ids null: the whole project as the document holds it. Otherwise the
    // buildings named by the first count IDs.
    void MakeBackupFile(CArchive& ar, const DWORD* ids, int count);
    // Checks everything the backup holds with the file's checks before it
    // changes anything: a refusal leaves the project and its buildings as
    // they were.
    bool RestoreBackupFile(CArchive& ar);

    // What the last store of each building left out of its bytes (memory
    // keeps all of it), for a program to show the user: the elements (live
    // openings without host, the earlier of two live elements of one ID; all
    // of them in `elements`, sorted), the next ID when the bytes carry a
    // higher one, and the number of statement records naming an ID their
    // lists never handed out. Only buildings that left anything out; ids
    // given: only the first count buildings they name.
    struct LeftOut {
        DWORD buildingID = 0;
        std::vector<DWORD> elements;
        SMaterialsLeftOut materials;
        int records = 0;
        bool operator==(const LeftOut&) const = default;
    };
    std::vector<LeftOut> GetLeftOutOnStore(const DWORD* ids = nullptr, int count = 0) const;
    // The texts a store writes otherwise than memory holds them, for a
    // program to show the user: a document keeps its texts in code page 932
    // (MBSCRoundTrip), while a database project holds the project's and its
    // buildings' texts as their columns gave them. Each with the building it
    // belongs to (kNone: the project's own), which text, memory's value and
    // the document's. The buildings as GetLeftOutOnStore takes them.
    struct ChangedText {
        enum class Field { Name, PostalCode, Address };
        DWORD buildingID = kNone;
        Field field = Field::Name;
        CStringW memory;
        CStringW document;
        bool operator==(const ChangedText&) const = default;
    };
    std::vector<ChangedText> GetTextsChangedOnStore(const DWORD* ids = nullptr, int count = 0) const;
    // What reading merged, for a program to tell the user: per building the
    // number of elements left out beside a later element of their ID and
    // class (the deleted remains an undo left, written by older stores).
    // Only buildings that merged any.
    struct Merged {
        DWORD buildingID = 0;
        int twins = 0;
        bool operator==(const Merged&) const = default;
    };
    std::vector<Merged> GetMergedOnOpen() const;

    // ---- buildings ----
    int GetBuildingSize() const { return static_cast<int>(m_Buildings.GetSize()); }
    SBuildingData* operator[](int index) const { return m_Buildings.GetAt(index); }
    SBuildingData* GetBuilding(DWORD buildingID) const;
    bool Find(int& index, DWORD buildingID) const;
    DWORD Add(SBuildingData* building);
    bool RemoveAt(int index);
    bool RemoveAt(DWORD buildingID);
    SBuildingData* ReplaceBuilding(SBuildingData* building);

    // A source of random building IDs: true and the next value, or false
    // when no generator is available.
    using IDSource = std::function<bool(DWORD&)>;
    // The system's cryptographic generator; the C library's generator
    // seeded with the time stands in when that fails.
    DWORD GetNewID() const;
    DWORD GetNewID(const IDSource& source) const;

    // ---- fields ----
    void Initialize();
    void CopyProperty(const SProjectData* source);
    void CopyRecord(const SProjectData* source);
    // Names the project as the document keeps the name (the look-alikes as
    // their code page 932 twins, a best fit or '?' for the rest): what is
    // held is what a save and reopen gives.
    void SetName(const CStringW& name);
    CStringW GetArchitectureType() const { return GetArchitectureType(ArchitectureType); }
    static CStringW GetArchitectureType(int type);
    static CStringW GetPlanType(int type);
    bool IsDatabase() const { return m_bDatabase; }
    void SetDatabase(bool b) { m_bDatabase = b; }

    // ---- its rows in the database (memory only: no file holds these) ----
    // The IDs of the database buildings it held when it was loaded (each
    // added from the database while the project was from it, under its ID)
    // or last stored: a store removes the rows of those it holds no more.
    const std::vector<DWORD>& GetStoredBuildings() const { return m_storedBuildings; }
    void SetStoredBuildings(std::vector<DWORD> ids) { m_storedBuildings = std::move(ids); }
    // The row a store made for it while it was not from the database, whose
    // outcome memory cannot know (SUnsureRow); copies do not take it.
    const SUnsureRow& GetUnsureRow() const { return m_unsureRow; }
    void SetUnsureRow(const SUnsureRow& row) { m_unsureRow = row; }
    // The row of the database it was read from or last stored in (set by
    // the project table's reads and the stores); the copy constructor takes
    // it with the database flag.
    const SRowOrigin& GetOrigin() const { return m_origin; }
    void SetOrigin(const SRowOrigin& origin) { m_origin = origin; }
    bool SaveAsExtended(const char16_t*, CDatabase*) { return false; }

    DWORD ProjectID = kNone;
    CStringW Name;
    DWORD OrdererCompanyID = kNone;
    DWORD OrdererID = kNone;
    CStringW PostalCode;
    DWORD PrefectureID = kNone;
    CStringW Address;
    COleDateTime OrderedDate = kivdoc::NullDate();
    int ArchitectureType = 0;
    int PlanType = 0;
    double BuildingSpace = 0.0;
    double TotalSpace = 0.0;
    COleDateTime CreatedDate = kivdoc::NullDate();
    DWORD CreatorID = kNone;
    COleDateTime UpdatedDate = kivdoc::NullDate();
    DWORD UpdaterID = kNone;

private:
    void StoreBody(CArchive& ar, const SPArray<SBuildingData>& buildings, bool keepSocketFlags);
    void Load(CArchive& ar);
    void LoadVersion10Buildings(CArchive& ar);
    void RemoveAll();
    // Whether a store of the buildings ids names (all when null) writes b.
    static bool IsStored(const SBuildingData* b, const DWORD* ids, int count);

    SPArray<SBuildingData> m_Buildings;
    bool m_bDatabase = false;
    CDatabase* m_pDatabase = nullptr;
    std::vector<DWORD> m_storedBuildings;
    SUnsureRow m_unsureRow;
    SRowOrigin m_origin;
};

// The C runtime's generator as the original programs had it: 15-bit values
// from a per-thread state starting at 1.
void KivSrand(unsigned seed);
int KivRand();
