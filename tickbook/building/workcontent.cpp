#include "tickbook/building/workcontent.h"

#include "staffdesk/records/archivetext.h"

IMPLEMENT_SERIAL(SWorkContent, CObject, 10 | VERSIONABLE_SCHEMA)

namespace {

// The smallest stored entry: ID, empty text, two dates, working hours.
constexpr ULONGLONG kMinEntryBytes = 4 + 1 + 12 + 12 + 8;

// Whole days of an OLE date, each of the two roundings the day counts use.
int DayOfTotal(double date) { return static_cast<int>(date + 0.0001); }
int DayOfUser(double date) {
    return date >= -0.00000001 ? static_cast<int>(date + 0.00000001) : static_cast<int>(date - 0.99999999);
}
int DaysFrom(int difference) { return difference >= 1 ? difference + 1 : 1; }

}  // namespace

kivWorkContent::kivWorkContent() : m_dtStart(COleDateTime::GetCurrentTime()), m_dtEnd(m_dtStart) {}

kivWorkContent::kivWorkContent(DWORD userID, CStringW text, bool afterFinished)
    : m_dwUserID(userID), m_strText(std::move(text)), m_dtStart(COleDateTime::GetCurrentTime()), m_dtEnd(m_dtStart) {
    m_dwFlags = afterFinished ? AfterFinished : 0;
}

void kivWorkContent::Serialize(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        ar << m_dwUserID;
        staffdesk::StoreText(ar, m_strText);
        ar << m_dtStart << m_dtEnd << m_dWorkingHours;
        if (version >= 12) ar << m_dSharingRate;
        if (version >= 11) ar << m_dwFlags;
        if (version >= 13) ar << m_dEstimationHours << m_dQuestionHours << m_dOthersHours;
        return;
    }
    ar >> m_dwUserID;
    staffdesk::LoadText(ar, m_strText);
    ar >> m_dtStart >> m_dtEnd >> m_dWorkingHours;
    if (version >= 12) ar >> m_dSharingRate;
    if (version >= 11) ar >> m_dwFlags;
    if (version >= 13) ar >> m_dEstimationHours >> m_dQuestionHours >> m_dOthersHours;
    else m_dEstimationHours = m_dQuestionHours = m_dOthersHours = 0;
}

void SWorkContent::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(kVersion) << static_cast<int>(GetSize());
        for (INT_PTR i = 0; i < GetSize(); ++i) (*this)[i].Serialize(ar, kVersion);
        return;
    }
    DWORD version = 0;
    int count = 0;
    ar >> version >> count;
    // The count must fit in what the stream still holds.
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    ar.CheckCount(static_cast<ULONGLONG>(count), kMinEntryBytes);
    SetSize(count);
    for (int i = 0; i < count; ++i) (*this)[i].Serialize(ar, static_cast<int>(version > 0x7FFFFFFF ? 0x7FFFFFFF : version));
}

int SWorkContent::Add(DWORD userID, CStringW text, bool afterFinished) {
    return static_cast<int>(SArray<kivWorkContent>::Add(kivWorkContent(userID, std::move(text), afterFinished)));
}

int SWorkContent::GetWorkerIDs(SArray<DWORD>& ids, bool withFinished) const {
    for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
        const kivWorkContent& e = (*this)[i];
        int at = 0;
        if (Counts(e, nullptr, withFinished) && !ids.Find(at, e.m_dwUserID)) ids.Add(e.m_dwUserID);
    }
    return static_cast<int>(ids.GetSize());
}

double SWorkContent::Sum(Quantity q, const DWORD* userID, bool withFinished) const {
    double sum = 0;
    for (INT_PTR i = GetSize() - 1; i >= 0; --i)
        if (Counts((*this)[i], userID, withFinished)) sum += (*this)[i].*q;
    return sum;
}

int SWorkContent::Accumulate(Quantity q, SMap<DWORD, double>& map, bool withFinished) const {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        const kivWorkContent& e = (*this)[i];
        if (!Counts(e, nullptr, withFinished)) continue;
        double held = 0;
        map.Lookup(e.m_dwUserID, held);
        map.SetAt(e.m_dwUserID, e.*q + held);
    }
    return static_cast<int>(map.GetCount());
}

int SWorkContent::OfUsers(Quantity q, SArray<DWORD>& ids, SArray<double>& values, bool withFinished) const {
    GetWorkerIDs(ids, withFinished);
    values.SetSize(ids.GetSize());
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) values[i] = Sum(q, &ids[i], withFinished);
    return static_cast<int>(ids.GetSize());
}

bool SWorkContent::WorkingDate(const DWORD* userID, COleDateTime& start, COleDateTime& end, bool withFinished) const {
    bool found = false;
    for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
        const kivWorkContent& e = (*this)[i];
        if (!Counts(e, userID, withFinished)) continue;
        const bool valid = e.m_dtStart.GetStatus() == COleDateTime::valid;
        if (!found || !(valid && start.GetStatus() == COleDateTime::valid && start < e.m_dtStart)) start = e.m_dtStart;
        const bool endValid = e.m_dtEnd.GetStatus() == COleDateTime::valid;
        if (!found || !(endValid && end.GetStatus() == COleDateTime::valid && e.m_dtEnd < end)) end = e.m_dtEnd;
        found = true;
    }
    return found;
}

bool SWorkContent::GetWorkingDate(DWORD userID, COleDateTime& start, COleDateTime& end, bool withFinished) const {
    return WorkingDate(&userID, start, end, withFinished);
}

bool SWorkContent::GetWorkingDate(COleDateTime& start, COleDateTime& end, bool withFinished) const {
    return WorkingDate(nullptr, start, end, withFinished);
}

int SWorkContent::GetWorkingDateOfUsers(SArray<DWORD>& ids, SArray<COleDateTime>& starts, SArray<COleDateTime>& ends,
                                        bool withFinished) const {
    GetWorkerIDs(ids, withFinished);
    starts.SetSize(ids.GetSize());
    ends.SetSize(ids.GetSize());
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) WorkingDate(&ids[i], starts[i], ends[i], withFinished);
    return static_cast<int>(ids.GetSize());
}

int SWorkContent::WorkingDays(const DWORD* userID, bool withFinished) const {
    COleDateTime start, end;
    if (!WorkingDate(userID, start, end, withFinished)) return 0;
    return DaysFrom(DayOfTotal(end.m_dt) - DayOfTotal(start.m_dt));
}

int SWorkContent::GetWorkingDays(DWORD userID, bool withFinished) const { return WorkingDays(&userID, withFinished); }
int SWorkContent::GetWorkingDays(bool withFinished) const { return WorkingDays(nullptr, withFinished); }

int SWorkContent::GetWorkingDaysOfUsers(SArray<DWORD>& ids, SArray<int>& days, bool withFinished) const {
    GetWorkerIDs(ids, withFinished);
    SArray<COleDateTime> starts, ends;
    starts.SetSize(ids.GetSize());
    ends.SetSize(ids.GetSize());
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) WorkingDate(&ids[i], starts[i], ends[i], withFinished);
    days.SetSize(ids.GetSize());
    for (INT_PTR i = ids.GetSize() - 1; i >= 0; --i) days[i] = DaysFrom(DayOfUser(ends[i].m_dt) - DayOfUser(starts[i].m_dt));
    return static_cast<int>(ids.GetSize());
}

void SWorkContent::AddHoursOfUsers(SArray<DWORD>* ids, SArray<double>* hours) const {
    GetWorkerIDs(*ids, true);
    if (hours == nullptr) return;
    const INT_PTR old = hours->GetSize();
    hours->SetSize(ids->GetSize());
    for (INT_PTR i = old; i < ids->GetSize(); ++i) (*hours)[i] = 0.0;
    for (INT_PTR i = ids->GetSize() - 1; i >= 0; --i) (*hours)[i] += GetWorkingHours((*ids)[i], true);
}

COleDateTime SWorkContent::GetWorkingBound(bool start) const {
    COleDateTime result = COleDateTime::GetCurrentTime();
    if (GetSize() == 0) {
        result.SetStatus(COleDateTime::invalid);
        return result;
    }
    COleDateTime end = result;
    GetWorkingDate(result, end, true);
    return start ? result : end;
}
