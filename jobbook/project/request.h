// SRequest: one request to calculate the reports of a project's buildings:
// what is wanted, where the request comes from, and for every building how
// far its calculation has come.
#pragma once

#include "morv/containers.h"
#include "platform/core/afx.h"

class SProjectData;

// One building's entry of a request.
struct _kivRequest {
    enum Stage : DWORD {
        kRequesting = 0x1,
        kStarting = 0x2,
        kReading = 0x4,
        kEstimating = 0x8,
        kWriting = 0x10,
        kFinish = 0x20,
        kResume = 0x100,
        kNonEstimate = 0x200,
    };

    DWORD BuildingID = 0;
    CStringW BuildingName;
    COleDateTime StartDate;
    COleDateTime EndDate;
    int ProgressCur = 0;
    int ProgressMax = 0;
    int NumOfError = 0;
    DWORD Stages = 0;
};

class SRequest : public CObject {
    DECLARE_SERIAL(SRequest)

public:
    static constexpr int kVersion = 10;
    static constexpr DWORD kNone = 0x7fffffff;

    enum Need : DWORD {
        kMoldReport = 0x1,
        kConcreteReport = 0x2,
        kReinforcedReport = 0x4,
        kEarthWorkReport = 0x8,
        kEntityReport = 0x10,
        kModuleData = 0x100,
        kActualReport = 0x100000,
        kStandardReport = 0x200000,
        kRecalc = 0x10000000,
    };
    enum State : DWORD { kDatabase = 0x1, kInformFinish = 0x2, kCancel = 0x4 };

    SRequest() = default;
    explicit SRequest(DWORD requestID);
    SRequest(const SProjectData* project, DWORD givenID, const CStringW& givenText, int givenNumber);
    // Copies every field but the inform-finish date.
    SRequest(const SRequest& o);
    SRequest& operator=(const SRequest& o);
    ~SRequest() override = default;

    DWORD GetRequestID() const { return m_dwRequestID; }
    void SetRequestID(DWORD id) { m_dwRequestID = id; }
    const COleDateTime& GetRequestDate() const { return m_RequestDate; }
    const COleDateTime& GetInformFinishDate() const { return m_InformFinishDate; }
    int GetGivenNumber() const { return m_nGivenNumber; }
    const CStringW& GetComputerName() const { return m_strComputerName; }
    DWORD GetGivenID() const { return m_dwGivenID; }
    const CStringW& GetGivenText() const { return m_strGivenText; }
    DWORD GetProjectID() const { return m_dwProjectID; }
    const CStringW& GetProjectName() const { return m_strProjectName; }
    DWORD GetNeeds() const { return m_dwNeeds; }
    DWORD GetRequestState() const { return m_dwState; }
    int GetBuildingSize() const { return static_cast<int>(m_Buildings.GetSize()); }

    // ---- what is wanted ----
    void NeedMoldReport(bool b) { SetNeed(kMoldReport, b); }
    void NeedConcreteReport(bool b) { SetNeed(kConcreteReport, b); }
    void NeedReinforcedReport(bool b) { SetNeed(kReinforcedReport, b); }
    void NeedEarthWorkReport(bool b) { SetNeed(kEarthWorkReport, b); }
    void NeedEntityReport(bool b) { SetNeed(kEntityReport, b); }
    void NeedModuleData(bool b) { SetNeed(kModuleData, b); }
    void NeedActualReport(bool b) { SetNeed(kActualReport, b); }
    void NeedStandardReport(bool b) { SetNeed(kStandardReport, b); }
    void RequireRecalc(bool b) { SetNeed(kRecalc, b); }
    bool IsMoldReportNeeded() const { return (m_dwNeeds & kMoldReport) != 0; }
    bool IsConcreteReportNeeded() const { return (m_dwNeeds & kConcreteReport) != 0; }
    bool IsReinforcedReportNeeded() const { return (m_dwNeeds & kReinforcedReport) != 0; }
    bool IsEarthWorkReportNeeded() const { return (m_dwNeeds & kEarthWorkReport) != 0; }
    bool IsEntityReportNeeded() const { return (m_dwNeeds & kEntityReport) != 0; }
    bool IsModuleDataNeeded() const { return (m_dwNeeds & kModuleData) != 0; }
    bool IsActualReportNeeded() const { return (m_dwNeeds & kActualReport) != 0; }
    bool IsStandardReportNeeded() const { return (m_dwNeeds & kStandardReport) != 0; }
    bool IsRecalcRequired() const { return (m_dwNeeds & kRecalc) != 0; }
    // True when nothing at all is asked for.
    bool IsNeeded() const;
    bool IsDataValid() const;

    bool IsDatabase() const { return (m_dwState & kDatabase) != 0; }
    bool IsInformFinish() const { return (m_dwState & kInformFinish) != 0; }
    bool IsCancel() const { return (m_dwState & kCancel) != 0; }
    bool SetCancel(bool b);
    bool SetInformFinish(bool b);

    SArray<unsigned long> GetBuildingIDs() const;
    DWORD GetNextBuildingID() const;
    bool IsFinishAll() const;
    bool IsRunning() const;
    int GetProgressCur() const;
    int GetProgressMax() const;
    int GetNumOfError() const;
    COleDateTime GetStartDate() const;
    COleDateTime GetEndDate() const;
    COleDateTimeSpan GetTotalTime() const;
    void Refresh();
    bool CopyProgress(DWORD buildingID, const SRequest& other);
    // By request date; false when either date is not valid.
    bool operator<(const SRequest& o) const;
    bool operator>(const SRequest& o) const;

    // ---- one building (the last entry with the ID) ----
    bool IsEmpty(DWORD buildingID) const { return !Entry(buildingID); }
    CStringW GetBuildingName(DWORD buildingID) const;
    COleDateTime GetStartDate(DWORD buildingID) const;
    COleDateTime GetEndDate(DWORD buildingID) const;
    bool SetStartDate(DWORD buildingID, const COleDateTime& date);
    bool SetEndDate(DWORD buildingID, const COleDateTime& date);
    int GetProgressCur(DWORD buildingID) const;
    int GetProgressMax(DWORD buildingID) const;
    int GetNumOfError(DWORD buildingID) const;
    bool SetProgressCur(DWORD buildingID, int value);
    bool SetProgressMax(DWORD buildingID, int value);
    bool SetNumOfError(DWORD buildingID, int value);
    bool IsRequesting(DWORD buildingID) const { return HasStage(buildingID, _kivRequest::kRequesting); }
    bool IsStarting(DWORD buildingID) const { return HasStage(buildingID, _kivRequest::kStarting); }
    bool IsReading(DWORD buildingID) const { return HasStage(buildingID, _kivRequest::kReading); }
    bool IsEstimating(DWORD buildingID) const { return HasStage(buildingID, _kivRequest::kEstimating); }
    bool IsWriting(DWORD buildingID) const { return HasStage(buildingID, _kivRequest::kWriting); }
    bool IsFinish(DWORD buildingID) const { return HasStage(buildingID, _kivRequest::kFinish); }
    bool IsResume(DWORD buildingID) const { return HasStage(buildingID, _kivRequest::kResume); }
    bool IsNonEstimate(DWORD buildingID) const { return HasStage(buildingID, _kivRequest::kNonEstimate); }
    bool SetRequesting(DWORD buildingID, bool b);
    bool SetStarting(DWORD buildingID, bool b);
    bool SetReading(DWORD buildingID, bool b);
    bool SetEstimating(DWORD buildingID, bool b);
    bool SetWriting(DWORD buildingID, bool b);
    bool SetFinish(DWORD buildingID, bool b);
    bool SetResume(DWORD buildingID, bool b);
    bool SetNonEstimate(DWORD buildingID, bool b);

    // Version 10; every version reads alike. The inform-finish date is not stored.
    void Serialize(CArchive& ar) override;

private:
    void SetNeed(DWORD bit, bool b) { m_dwNeeds = b ? (m_dwNeeds | bit) : (m_dwNeeds & ~bit); }
    int EntryIndex(DWORD buildingID) const;
    _kivRequest* Entry(DWORD buildingID);
    const _kivRequest* Entry(DWORD buildingID) const;
    bool HasStage(DWORD buildingID, DWORD stage) const;
    // Sets or clears `stage` and, on clearing, `alsoCleared`; refused when the
    // entry carries any of `refusedBy`.
    bool SetStage(DWORD buildingID, bool b, DWORD stage, DWORD alsoCleared, DWORD refusedBy);
    void CopyFields(const SRequest& o);

    DWORD m_dwRequestID = 0;
    COleDateTime m_RequestDate;
    COleDateTime m_InformFinishDate;
    int m_nGivenNumber = 0;
    CStringW m_strComputerName;
    DWORD m_dwGivenID = 0;
    CStringW m_strGivenText;
    DWORD m_dwProjectID = 0;
    CStringW m_strProjectName;
    DWORD m_dwNeeds = 0;
    DWORD m_dwState = 0;
    SArray<_kivRequest> m_Buildings;
};
