#include "jobbook/project/request.h"

#include "jobbook/estimation/archivetext.h"
#include "jobbook/project/buildingdata.h"
#include "jobbook/project/projectdata.h"
#include "platform/core/archive.h"
#include "platform/os/eventlog.h"

IMPLEMENT_SERIAL(SRequest, CObject, VERSIONABLE_SCHEMA | 10)

using estimation::LoadText;
using estimation::StoreText;

namespace {

constexpr double kHalfSecond = 5.787037037037037e-6;
constexpr double kMaxSpanDays = 3615897.0;

COleDateTime InvalidDate() {
    COleDateTime d;
    d.SetStatus(COleDateTime::invalid);
    return d;
}

COleDateTime NullDate() {
    COleDateTime d;
    d.SetStatus(COleDateTime::null);
    return d;
}

COleDateTimeSpan SpanOf(double days) {
    COleDateTimeSpan span;
    span.m_span = days;
    if (days > kMaxSpanDays || days < -kMaxSpanDays) span.SetStatus(COleDateTimeSpan::invalid);
    return span;
}

CStringW ThisComputerName() {
    char16_t buffer[16] = {};
    DWORD size = 16;
    if (!GetComputerNameW(buffer, &size)) return CStringW();
    return CStringW(buffer);
}

}  // namespace

SRequest::SRequest(DWORD requestID) : m_dwRequestID(requestID), m_dwGivenID(kNone), m_dwProjectID(kNone) {}

SRequest::SRequest(const SProjectData* project, DWORD givenID, const CStringW& givenText, int givenNumber)
    : m_dwRequestID(kNone),
      m_RequestDate(COleDateTime::GetCurrentTime()),
      m_nGivenNumber(givenNumber),
      m_strComputerName(ThisComputerName()),
      m_dwGivenID(givenID),
      m_strGivenText(givenText) {
    if (!project) return;
    m_dwProjectID = project->ProjectID;
    m_strProjectName = project->Name;
    if (project->IsDatabase()) m_dwState |= kDatabase;
    for (int i = 0; i < project->GetBuildingSize(); ++i) {
        const SBuildingData* b = (*project)[i];
        _kivRequest entry;
        entry.BuildingID = b->BuildingID;
        entry.BuildingName = b->Name;
        entry.StartDate = InvalidDate();
        entry.EndDate = InvalidDate();
        m_Buildings.Add(entry);
    }
}

SRequest::SRequest(const SRequest& o) : CObject() { CopyFields(o); }

SRequest& SRequest::operator=(const SRequest& o) {
    if (this != &o) CopyFields(o);
    return *this;
}

void SRequest::CopyFields(const SRequest& o) {
    m_dwRequestID = o.m_dwRequestID;
    m_RequestDate = o.m_RequestDate;
    m_nGivenNumber = o.m_nGivenNumber;
    m_strComputerName = o.m_strComputerName;
    m_dwGivenID = o.m_dwGivenID;
    m_strGivenText = o.m_strGivenText;
    m_dwProjectID = o.m_dwProjectID;
    m_strProjectName = o.m_strProjectName;
    m_dwNeeds = o.m_dwNeeds;
    m_dwState = o.m_dwState;
    m_Buildings = o.m_Buildings;
}

// ---- request-wide ----

bool SRequest::IsNeeded() const {
    const DWORD wanted = kMoldReport | kConcreteReport | kReinforcedReport | kEarthWorkReport | kEntityReport |
                         kModuleData | kActualReport | kStandardReport;
    return (m_dwNeeds & wanted) == 0;
}

bool SRequest::IsDataValid() const {
    const DWORD reports = kMoldReport | kConcreteReport | kReinforcedReport | kEarthWorkReport | kEntityReport;
    const bool anyKind = (m_dwNeeds & (kActualReport | kStandardReport)) != 0;
    const bool anyReport = (m_dwNeeds & reports) != 0;
    if (anyKind && !anyReport) return false;
    if (anyReport && !anyKind) return false;
    if (IsModuleDataNeeded() && !IsActualReportNeeded()) return false;
    return true;
}

bool SRequest::SetCancel(bool b) {
    m_dwState = b ? (m_dwState | kCancel) : (m_dwState & ~DWORD(kCancel));
    return true;
}

bool SRequest::SetInformFinish(bool b) {
    if (b) {
        m_dwState |= kInformFinish;
        m_InformFinishDate = COleDateTime::GetCurrentTime();
    } else {
        m_dwState &= ~DWORD(kInformFinish);
        m_InformFinishDate = COleDateTime();
    }
    return true;
}

SArray<unsigned long> SRequest::GetBuildingIDs() const {
    SArray<unsigned long> ids;
    for (INT_PTR i = 0; i < m_Buildings.GetSize(); ++i) ids.Add(m_Buildings[i].BuildingID);
    return ids;
}

DWORD SRequest::GetNextBuildingID() const {
    const DWORD busy = _kivRequest::kRequesting | _kivRequest::kFinish | _kivRequest::kResume | _kivRequest::kNonEstimate;
    for (INT_PTR i = m_Buildings.GetSize() - 1; i >= 0; --i)
        if ((m_Buildings[i].Stages & busy) == 0) return m_Buildings[i].BuildingID;
    return kNone;
}

bool SRequest::IsFinishAll() const {
    for (INT_PTR i = 0; i < m_Buildings.GetSize(); ++i)
        if ((m_Buildings[i].Stages & (_kivRequest::kFinish | _kivRequest::kNonEstimate)) == 0) return false;
    return true;
}

bool SRequest::IsRunning() const {
    const DWORD working = _kivRequest::kStarting | _kivRequest::kReading | _kivRequest::kEstimating | _kivRequest::kWriting;
    for (INT_PTR i = 0; i < m_Buildings.GetSize(); ++i) {
        const DWORD s = m_Buildings[i].Stages;
        if (!(s & _kivRequest::kFinish) && !(s & _kivRequest::kResume) && (s & working)) return true;
    }
    return false;
}

int SRequest::GetProgressCur() const {
    int sum = 0;
    for (INT_PTR i = 0; i < m_Buildings.GetSize(); ++i) sum += m_Buildings[i].ProgressCur;
    return sum;
}

int SRequest::GetProgressMax() const {
    int sum = 0;
    for (INT_PTR i = 0; i < m_Buildings.GetSize(); ++i) sum += m_Buildings[i].ProgressMax;
    return sum;
}

int SRequest::GetNumOfError() const {
    int sum = 0;
    for (INT_PTR i = 0; i < m_Buildings.GetSize(); ++i) sum += m_Buildings[i].NumOfError;
    return sum;
}

COleDateTime SRequest::GetStartDate() const { return m_Buildings.GetSize() ? m_Buildings[0].StartDate : COleDateTime(); }

COleDateTime SRequest::GetEndDate() const { return m_Buildings.GetSize() ? m_Buildings[0].EndDate : COleDateTime(); }

COleDateTimeSpan SRequest::GetTotalTime() const {
    COleDateTime start, end;
    if (m_Buildings.GetSize()) {
        start = m_Buildings[0].StartDate;
        end = m_Buildings[0].EndDate;
        for (INT_PTR i = 1; i < m_Buildings.GetSize(); ++i) {
            const _kivRequest& e = m_Buildings[i];
            if (e.StartDate.IsValid() && start.IsValid() && start > e.StartDate) start = e.StartDate;
            if (e.EndDate.IsValid() && end.IsValid() && end > e.EndDate) end = e.EndDate;
        }
    }
    if (start.IsValid() && end.IsValid()) {
        const double days = COleDateTime::ToContinuous(end.m_dt) - COleDateTime::ToContinuous(start.m_dt);
        if (days > -kHalfSecond) return SpanOf(days);
        return COleDateTimeSpan();
    }
    if (start.GetStatus() == COleDateTime::null && end.GetStatus() == COleDateTime::null)
        return SpanOf(end.m_dt - start.m_dt);
    return COleDateTimeSpan();
}

void SRequest::Refresh() {
    m_dwRequestID = kNone;
    m_RequestDate = COleDateTime::GetCurrentTime();
    m_dwState &= kDatabase;
    for (INT_PTR i = 0; i < m_Buildings.GetSize(); ++i) {
        _kivRequest& e = m_Buildings[i];
        e.ProgressCur = 0;
        e.ProgressMax = 0;
        e.Stages &= _kivRequest::kNonEstimate;
        e.StartDate = COleDateTime();
        e.EndDate = COleDateTime();
    }
}

bool SRequest::CopyProgress(DWORD buildingID, const SRequest& other) {
    if (m_dwRequestID != other.m_dwRequestID || m_dwProjectID != other.m_dwProjectID) return false;
    const int index = EntryIndex(buildingID);
    // The other request must hold the same building at the same place.
    if (index == static_cast<int>(kNone) || index >= other.m_Buildings.GetSize()) return false;
    const _kivRequest& from = other.m_Buildings[index];
    if (from.BuildingID != buildingID) return false;
    m_Buildings[index] = from;
    return true;
}

bool SRequest::operator<(const SRequest& o) const {
    return m_RequestDate.IsValid() && o.m_RequestDate.IsValid() && m_RequestDate < o.m_RequestDate;
}

bool SRequest::operator>(const SRequest& o) const {
    return m_RequestDate.IsValid() && o.m_RequestDate.IsValid() && m_RequestDate > o.m_RequestDate;
}

// ---- one building ----

int SRequest::EntryIndex(DWORD buildingID) const {
    for (INT_PTR i = m_Buildings.GetSize() - 1; i >= 0; --i)
        if (m_Buildings[i].BuildingID == buildingID) return static_cast<int>(i);
    return static_cast<int>(kNone);
}

_kivRequest* SRequest::Entry(DWORD buildingID) {
    const int index = EntryIndex(buildingID);
    return index == static_cast<int>(kNone) ? nullptr : &m_Buildings[index];
}

const _kivRequest* SRequest::Entry(DWORD buildingID) const {
    const int index = EntryIndex(buildingID);
    return index == static_cast<int>(kNone) ? nullptr : &m_Buildings[index];
}

bool SRequest::HasStage(DWORD buildingID, DWORD stage) const {
    const _kivRequest* e = Entry(buildingID);
    return e && (e->Stages & stage) != 0;
}

CStringW SRequest::GetBuildingName(DWORD buildingID) const {
    const _kivRequest* e = Entry(buildingID);
    return e ? e->BuildingName : CStringW();
}

COleDateTime SRequest::GetStartDate(DWORD buildingID) const {
    const _kivRequest* e = Entry(buildingID);
    return e ? e->StartDate : COleDateTime();
}

COleDateTime SRequest::GetEndDate(DWORD buildingID) const {
    const _kivRequest* e = Entry(buildingID);
    return e ? e->EndDate : COleDateTime();
}

bool SRequest::SetStartDate(DWORD buildingID, const COleDateTime& date) {
    _kivRequest* e = Entry(buildingID);
    if (!e) return false;
    e->StartDate = date;
    return true;
}

bool SRequest::SetEndDate(DWORD buildingID, const COleDateTime& date) {
    _kivRequest* e = Entry(buildingID);
    if (!e) return false;
    e->EndDate = date;
    return true;
}

int SRequest::GetProgressCur(DWORD buildingID) const {
    const _kivRequest* e = Entry(buildingID);
    return e ? e->ProgressCur : 0;
}

int SRequest::GetProgressMax(DWORD buildingID) const {
    const _kivRequest* e = Entry(buildingID);
    return e ? e->ProgressMax : 0;
}

int SRequest::GetNumOfError(DWORD buildingID) const {
    const _kivRequest* e = Entry(buildingID);
    return e ? e->NumOfError : 0;
}

bool SRequest::SetProgressCur(DWORD buildingID, int value) {
    _kivRequest* e = Entry(buildingID);
    if (!e) return false;
    e->ProgressCur = value < e->ProgressMax ? value : e->ProgressMax;
    return true;
}

bool SRequest::SetProgressMax(DWORD buildingID, int value) {
    _kivRequest* e = Entry(buildingID);
    if (!e) return false;
    e->ProgressMax = value;
    return true;
}

bool SRequest::SetNumOfError(DWORD buildingID, int value) {
    _kivRequest* e = Entry(buildingID);
    if (!e) return false;
    e->NumOfError = value;
    return true;
}

bool SRequest::SetStage(DWORD buildingID, bool b, DWORD stage, DWORD alsoCleared, DWORD refusedBy) {
    _kivRequest* e = Entry(buildingID);
    if (!e || (e->Stages & refusedBy)) return false;
    if (b)
        e->Stages |= stage;
    else
        e->Stages &= ~(stage | alsoCleared);
    return true;
}

bool SRequest::SetRequesting(DWORD buildingID, bool b) {
    _kivRequest* e = Entry(buildingID);
    if (!e || (e->Stages & (_kivRequest::kFinish | _kivRequest::kNonEstimate))) return false;
    if (b) {
        e->StartDate = COleDateTime::GetCurrentTime();
        e->Stages |= _kivRequest::kRequesting;
    } else {
        e->Stages &= ~DWORD(_kivRequest::kRequesting | _kivRequest::kStarting | _kivRequest::kReading |
                            _kivRequest::kEstimating | _kivRequest::kWriting);
        e->ProgressCur = 0;
        e->ProgressMax = 0;
        e->StartDate = NullDate();
        e->EndDate = NullDate();
    }
    return true;
}

bool SRequest::SetStarting(DWORD buildingID, bool b) {
    return SetStage(buildingID, b, _kivRequest::kStarting,
                    _kivRequest::kReading | _kivRequest::kEstimating | _kivRequest::kWriting,
                    _kivRequest::kFinish | _kivRequest::kNonEstimate);
}

bool SRequest::SetReading(DWORD buildingID, bool b) {
    return SetStage(buildingID, b, _kivRequest::kReading, _kivRequest::kEstimating | _kivRequest::kWriting,
                    _kivRequest::kFinish);
}

bool SRequest::SetEstimating(DWORD buildingID, bool b) {
    return SetStage(buildingID, b, _kivRequest::kEstimating, _kivRequest::kWriting, _kivRequest::kFinish);
}

bool SRequest::SetWriting(DWORD buildingID, bool b) {
    return SetStage(buildingID, b, _kivRequest::kWriting, 0, _kivRequest::kFinish);
}

bool SRequest::SetFinish(DWORD buildingID, bool b) {
    _kivRequest* e = Entry(buildingID);
    if (!e) return false;
    if (b) {
        e->EndDate = COleDateTime::GetCurrentTime();
        e->ProgressCur = e->ProgressMax;
        e->Stages |= _kivRequest::kReading | _kivRequest::kEstimating | _kivRequest::kWriting | _kivRequest::kFinish;
    } else {
        e->EndDate = COleDateTime();
        e->Stages &= ~DWORD(_kivRequest::kFinish);
    }
    return true;
}

bool SRequest::SetResume(DWORD buildingID, bool b) { return SetStage(buildingID, b, _kivRequest::kResume, 0, 0); }

bool SRequest::SetNonEstimate(DWORD buildingID, bool b) {
    return SetStage(buildingID, b, _kivRequest::kNonEstimate, 0, 0);
}

// ---- storage ----

void SRequest::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kVersion << m_dwRequestID << m_nGivenNumber;
        StoreText(ar, m_strComputerName);
        ar << m_dwGivenID;
        StoreText(ar, m_strGivenText);
        ar << m_dwProjectID;
        StoreText(ar, m_strProjectName);
        ar << m_RequestDate << m_dwNeeds << m_dwState;
        ar << static_cast<int>(m_Buildings.GetSize());
        for (INT_PTR i = 0; i < m_Buildings.GetSize(); ++i) {
            const _kivRequest& e = m_Buildings[i];
            ar << e.BuildingID;
            StoreText(ar, e.BuildingName);
            ar << e.StartDate << e.EndDate << e.ProgressCur << e.ProgressMax << e.NumOfError << e.Stages;
        }
        return;
    }
    int version = 0;
    ar >> version >> m_dwRequestID >> m_nGivenNumber;
    LoadText(ar, m_strComputerName);
    ar >> m_dwGivenID;
    LoadText(ar, m_strGivenText);
    ar >> m_dwProjectID;
    LoadText(ar, m_strProjectName);
    ar >> m_RequestDate >> m_dwNeeds >> m_dwState;
    int count = 0;
    ar >> count;
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    // ID, name length, two dates and four numbers at the least.
    ar.CheckCount(static_cast<ULONGLONG>(count), 4 + 1 + 12 + 12 + 16);
    SArray<_kivRequest> entries;
    entries.SetSize(count);
    for (int i = 0; i < count; ++i) {
        _kivRequest& e = entries[i];
        ar >> e.BuildingID;
        LoadText(ar, e.BuildingName);
        ar >> e.StartDate >> e.EndDate >> e.ProgressCur >> e.ProgressMax >> e.NumOfError >> e.Stages;
    }
    m_Buildings = std::move(entries);
}
