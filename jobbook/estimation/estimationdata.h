// SEstimationData: one building's estimation results of one kind (the actual
// quantities, or the quantities by the standard basis): the issuer block of
// the statements' covers, copies of the seven schedules the results were
// computed with (so that they stay readable when the input changes), and
// the formwork, concrete, earthwork and count/length reports with a bit set
// that says which of them are present. The reports are always there; the
// flags decide which are stored and which the statements show.
#pragma once

#include <vector>

#include "jobbook/estimation/concretereport.h"
#include "jobbook/estimation/earthworkreport.h"
#include "jobbook/estimation/entityreport.h"
#include "jobbook/estimation/estimationlists.h"
#include "jobbook/estimation/estimationowner.h"
#include "jobbook/estimation/moldreport.h"

class SList;

class SEstimationData : public CObject, public SEstimationLists {
    DECLARE_SERIAL(SEstimationData)
    friend class SBuildingData;

public:
    // Report flags.
    enum : DWORD {
        kMoldReport = 1,
        // The formwork report came from an older file and still carries the
        // standard-basis deductions; the building derives a standard-basis
        // copy from it.
        kStandardMoldReport = 2,
        kConcreteReport = 4,
        kEarthWorkReport = 8,
        kEntityReport = 16,
    };
    static constexpr int kVersion = 27;

    explicit SEstimationData(SEstimationOwner* owner = nullptr);
    // A copy for another building: everything of the source, this owner.
    SEstimationData(SEstimationOwner* owner, const SEstimationData* source);
    SEstimationData(const SEstimationData&) = delete;
    SEstimationData& operator=(const SEstimationData&) = delete;
    ~SEstimationData() override = default;

    SEstimationOwner* GetOwner() const { return m_pOwner; }

    // Texts, schedules, reports and flags of the source; the owner and the
    // reports' back pointers stay.
    void CopyData(const SEstimationData* source);
    // The seven schedule copies from the building's schedules.
    void CopyListData(const SList* list);
    // Empty texts, default schedules, empty reports, no flags; the owner stays.
    void Initialize();

    void EnableMoldReport(bool b) { SetFlag(kMoldReport, b); }
    void EnableConcreteReport(bool b) { SetFlag(kConcreteReport, b); }
    void EnableEarthWorkReport(bool b) { SetFlag(kEarthWorkReport, b); }
    void EnableEntityReport(bool b) { SetFlag(kEntityReport, b); }
    bool IsMoldReportEnabled() const { return (m_dwFlags & kMoldReport) != 0; }
    bool IsConcreteReportEnabled() const { return (m_dwFlags & kConcreteReport) != 0; }
    bool IsEarthWorkReportEnabled() const { return (m_dwFlags & kEarthWorkReport) != 0; }
    bool IsEntityReportEnabled() const { return (m_dwFlags & kEntityReport) != 0; }

    // Stores version 27; reads every version down to the oldest. Records on
    // a floor or span removed since the lists were copied are kept, stored
    // and read (the earthwork statement counts them). A record naming an ID
    // at or above its list copy's next ID no writer makes: the reader
    // refuses it, and the store leaves it out of its bytes (memory keeps it).
    void Serialize(CArchive& ar) override;
    // How many records the last store left out of its bytes.
    int GetLeftOutRecords() const { return m_nLeftOut; }

    // The issuer block of the statements' covers.
    CStringW m_strIssuer;
    CStringW m_strPostalCode;
    CStringW m_strAddress;
    CStringW m_strTel;
    CStringW m_strFax;

    SMoldReport m_MoldReport;
    SConcreteReport m_ConcreteReport;
    SEarthWorkReport m_EarthWorkReport;
    SEntityReport m_EntityReport;

protected:
    bool IsStandardMoldReportEnabled() const { return (m_dwFlags & kStandardMoldReport) != 0; }

private:
    void SetFlag(DWORD flag, bool b) { m_dwFlags = b ? (m_dwFlags | flag) : (m_dwFlags & ~flag); }
    void PointReportsHere();
    void LoadOldObjects(CArchive& ar, int version);
    // The flags of a record that stored none that can be trusted: by which
    // reports hold records.
    DWORD FlagsByRecords(DWORD moldFlags) const;
    // Whether what was read keeps what the writer always keeps: the
    // schedule copies well formed (unique IDs below the next ID, the span
    // list opening with its no-span row, which may carry a name, or empty
    // and never filled) and, while the floor copy has rows, every report
    // record naming a floor and a span below the copies' next IDs (or
    // none). Names may hold any character.
    bool HoldsListedRecords() const;
    // The next IDs of the floor and span copies as bounds of the records'
    // IDs (no bound while the floor copy has no rows); false when the
    // copies are not well formed.
    bool HandedOutBounds(DWORD& floorNext, DWORD& spanNext) const;
    // The sorted IDs of the floor and span copies; false when not well formed.
    bool ListedIDs(std::vector<DWORD>& floors, std::vector<DWORD>& spans) const;

    SEstimationOwner* m_pOwner = nullptr;
    DWORD m_dwFlags = 0;
    int m_nLeftOut = 0;
};
