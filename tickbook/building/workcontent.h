// The working time of the maker's staff on one building or drawing content:
// one entry per piece of work of one staff member, with dates, hours by kind
// and the sharing rate, kept archived in a [WorkContent] column. The
// questions take a flag: entries marked as done after the building was
// finished count only when it is true.
#pragma once

#include "morv/containers.h"
#include "platform/core/archive.h"
#include "platform/core/cstring.h"
#include "platform/core/datetime.h"
#include "platform/core/object.h"

class kivWorkContent {
public:
    enum : DWORD { AfterFinished = 0x1 };

    // Both dates now.
    kivWorkContent();
    kivWorkContent(DWORD userID, CStringW text, bool afterFinished);

    // Entries compare by their staff member only.
    bool operator==(const kivWorkContent& other) const { return m_dwUserID == other.m_dwUserID; }
    bool operator!=(const kivWorkContent& other) const { return !(*this == other); }

    bool IsAfterFinished() const { return (m_dwFlags & AfterFinished) != 0; }
    void EnalbeAfterFinished(bool on) { m_dwFlags = on ? (m_dwFlags | AfterFinished) : (m_dwFlags & ~AfterFinished); }
    // One entry of an archive of `version`.
    void Serialize(CArchive& ar, int version);

    DWORD m_dwUserID = 0x7FFFFFFF;
    CStringW m_strText;
    COleDateTime m_dtStart;
    COleDateTime m_dtEnd;
    double m_dWorkingHours = 0;
    double m_dSharingRate = 0;
    DWORD m_dwFlags = 0;
    double m_dEstimationHours = 0;
    double m_dQuestionHours = 0;
    double m_dOthersHours = 0;
};

class SWorkContent : public SArray<kivWorkContent> {
    DECLARE_SERIAL(SWorkContent)

public:
    static constexpr int kVersion = 13;
    using Quantity = double kivWorkContent::*;

    SWorkContent() = default;
    SWorkContent(const SWorkContent&) = default;
    SWorkContent& operator=(const SWorkContent&) = default;

    void Initialize() { RemoveAll(); }
    void Serialize(CArchive& ar) override;
    int Add(DWORD userID, CStringW text, bool afterFinished);

    // Appends the staff members of the counted entries not yet in `ids`,
    // walking from the last entry; the size of `ids` afterwards.
    int GetWorkerIDs(SArray<DWORD>& ids, bool withFinished) const;

    double GetWorkingHours(DWORD userID, bool withFinished) const { return Sum(&kivWorkContent::m_dWorkingHours, &userID, withFinished); }
    double GetWorkingHours(bool withFinished) const { return Sum(&kivWorkContent::m_dWorkingHours, nullptr, withFinished); }
    int GetWorkingHours(SMap<DWORD, double>& map, bool withFinished) const { return Accumulate(&kivWorkContent::m_dWorkingHours, map, withFinished); }
    int GetWorkingHoursOfUsers(SArray<DWORD>& ids, SArray<double>& values, bool withFinished) const { return OfUsers(&kivWorkContent::m_dWorkingHours, ids, values, withFinished); }

    double GetSharingRate(DWORD userID, bool withFinished) const { return Sum(&kivWorkContent::m_dSharingRate, &userID, withFinished); }
    double GetSharingRate(bool withFinished) const { return Sum(&kivWorkContent::m_dSharingRate, nullptr, withFinished); }
    int GetSharingRate(SMap<DWORD, double>& map, bool withFinished) const { return Accumulate(&kivWorkContent::m_dSharingRate, map, withFinished); }
    int GetSharingRateOfUsers(SArray<DWORD>& ids, SArray<double>& values, bool withFinished) const { return OfUsers(&kivWorkContent::m_dSharingRate, ids, values, withFinished); }

    double GetEstimationHours(DWORD userID, bool withFinished) const { return Sum(&kivWorkContent::m_dEstimationHours, &userID, withFinished); }
    double GetEstimationHours(bool withFinished) const { return Sum(&kivWorkContent::m_dEstimationHours, nullptr, withFinished); }
    int GetEstimationHours(SMap<DWORD, double>& map, bool withFinished) const { return Accumulate(&kivWorkContent::m_dEstimationHours, map, withFinished); }
    int GetEstimationHoursOfUsers(SArray<DWORD>& ids, SArray<double>& values, bool withFinished) const { return OfUsers(&kivWorkContent::m_dEstimationHours, ids, values, withFinished); }

    double GetQuestionHours(DWORD userID, bool withFinished) const { return Sum(&kivWorkContent::m_dQuestionHours, &userID, withFinished); }
    double GetQuestionHours(bool withFinished) const { return Sum(&kivWorkContent::m_dQuestionHours, nullptr, withFinished); }
    int GetQuestionHours(SMap<DWORD, double>& map, bool withFinished) const { return Accumulate(&kivWorkContent::m_dQuestionHours, map, withFinished); }
    int GetQuestionHoursOfUsers(SArray<DWORD>& ids, SArray<double>& values, bool withFinished) const { return OfUsers(&kivWorkContent::m_dQuestionHours, ids, values, withFinished); }

    double GetOthersHours(DWORD userID, bool withFinished) const { return Sum(&kivWorkContent::m_dOthersHours, &userID, withFinished); }
    double GetOthersHours(bool withFinished) const { return Sum(&kivWorkContent::m_dOthersHours, nullptr, withFinished); }
    int GetOthersHours(SMap<DWORD, double>& map, bool withFinished) const { return Accumulate(&kivWorkContent::m_dOthersHours, map, withFinished); }
    int GetOthersHoursOfUsers(SArray<DWORD>& ids, SArray<double>& values, bool withFinished) const { return OfUsers(&kivWorkContent::m_dOthersHours, ids, values, withFinished); }

    // The earliest start and latest end of the counted entries (of one staff
    // member or of all); false, leaving both, when none counts.
    bool GetWorkingDate(DWORD userID, COleDateTime& start, COleDateTime& end, bool withFinished) const;
    bool GetWorkingDate(COleDateTime& start, COleDateTime& end, bool withFinished) const;
    // Appends the members of all entries not yet in `ids` and adds each
    // member's hours (finished or not) to `hours`, so that several lists can
    // be totalled into one pair; only IDs when `hours` is null.
    void AddHoursOfUsers(SArray<DWORD>* ids, SArray<double>* hours) const;
    // The first start (or last end) of all entries; the current time with
    // status invalid without entries.
    COleDateTime GetWorkingBound(bool start) const;
    int GetWorkingDateOfUsers(SArray<DWORD>& ids, SArray<COleDateTime>& starts, SArray<COleDateTime>& ends,
                              bool withFinished) const;
    // Calendar days from the earliest start to the latest end (at least 1);
    // 0 when no entry counts.
    int GetWorkingDays(DWORD userID, bool withFinished) const;
    int GetWorkingDays(bool withFinished) const;
    int GetWorkingDaysOfUsers(SArray<DWORD>& ids, SArray<int>& days, bool withFinished) const;

private:
    static bool Counts(const kivWorkContent& e, const DWORD* userID, bool withFinished) {
        return (withFinished || !e.IsAfterFinished()) && (userID == nullptr || e.m_dwUserID == *userID);
    }
    double Sum(Quantity q, const DWORD* userID, bool withFinished) const;
    int Accumulate(Quantity q, SMap<DWORD, double>& map, bool withFinished) const;
    int OfUsers(Quantity q, SArray<DWORD>& ids, SArray<double>& values, bool withFinished) const;
    bool WorkingDate(const DWORD* userID, COleDateTime& start, COleDateTime& end, bool withFinished) const;
    int WorkingDays(const DWORD* userID, bool withFinished) const;
};
