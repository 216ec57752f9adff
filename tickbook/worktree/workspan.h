// Working periods of an order over its items (buildings or drawing
// contents): the order's working days, the days it waited before work
// began, and each staff member's span over all items.
#pragma once

#include <cmath>

#include "morv/containers.h"
#include "platform/core/datetime.h"

namespace tickbook {

inline constexpr double kHalfSecondDays = 0.5 / 86400.0;

// a at or before b, equal within half a second.
inline bool AtOrBefore(const COleDateTime& a, const COleDateTime& b) {
    return COleDateTime::ToContinuous(a.m_dt) < COleDateTime::ToContinuous(b.m_dt) + kHalfSecondDays;
}

// Whole days of a date value, fractions below a day counting down.
inline double WholeDays(double x) { return x >= -0.00000001 ? std::trunc(x + 0.00000001) : std::trunc(x - 0.99999999); }

// Days from the earlier of now and the first item start to the last item
// end, both counted; 0 when no end lies on or after that day.
template <class Item>
int OrderWorkingDays(Item* const* items, int count) {
    COleDateTime start = COleDateTime::GetCurrentTime();
    COleDateTime end;  // day 0
    for (int i = 0; i < count; ++i) {
        const COleDateTime s = items[i]->GetWorkingStartDate();
        const COleDateTime e = items[i]->GetWorkingEndDate();
        if (s.GetStatus() == COleDateTime::valid && s.m_dt != 0.0 && AtOrBefore(s, start)) start = s;
        if (e.GetStatus() == COleDateTime::valid && e.m_dt != 0.0 && AtOrBefore(end, e)) end = e;
    }
    if (!AtOrBefore(start, end)) return 0;
    return static_cast<int>(std::trunc(end.m_dt) - std::trunc(start.m_dt) + 1);
}

// Whole days from `created` to the earliest valid item start; 0 without one.
template <class Item>
int OrderWaitDays(Item* const* items, int count, const COleDateTime& created) {
    COleDateTime start;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const COleDateTime s = items[i]->GetWorkingStartDate();
        if (s.GetStatus() != COleDateTime::valid) continue;
        if (!any || AtOrBefore(s, start)) start = s;
        any = true;
    }
    if (!any) return 0;
    return static_cast<int>(WholeDays(start.m_dt) - WholeDays(created.m_dt));
}

// Each staff member's days from the first start to the last end over all
// items (members already in `ids` without work on the items count 0).
template <class Item>
void OrderWorkingDaysofUsers(Item* const* items, int count, SArray<DWORD>* ids, SArray<int>* days) {
    SArray<COleDateTime> starts;
    SArray<COleDateTime> ends;
    starts.SetSize(ids->GetSize());
    ends.SetSize(ids->GetSize());
    for (INT_PTR k = 0; k < ids->GetSize(); ++k) {
        starts[k].SetStatus(COleDateTime::invalid);
        ends[k].SetStatus(COleDateTime::invalid);
    }
    for (int i = 0; i < count; ++i) {
        SArray<DWORD> own;
        SArray<COleDateTime> ownStarts;
        SArray<COleDateTime> ownEnds;
        items[i]->GetWorkingDaysofUsers(&own, &ownStarts, &ownEnds);
        for (INT_PTR j = 0; j < own.GetSize(); ++j) {
            INT_PTR k = 0;
            while (k < ids->GetSize() && (*ids)[k] != own[j]) ++k;
            if (k == ids->GetSize()) {
                ids->Add(own[j]);
                starts.Add(ownStarts[j]);
                ends.Add(ownEnds[j]);
                continue;
            }
            if (ownStarts[j].GetStatus() == COleDateTime::valid &&
                (starts[k].GetStatus() != COleDateTime::valid || AtOrBefore(ownStarts[j], starts[k])))
                starts[k] = ownStarts[j];
            if (ownEnds[j].GetStatus() == COleDateTime::valid &&
                (ends[k].GetStatus() != COleDateTime::valid || AtOrBefore(ends[k], ownEnds[j])))
                ends[k] = ownEnds[j];
        }
    }
    days->SetSize(ids->GetSize());
    for (INT_PTR k = 0; k < ids->GetSize(); ++k) {
        const bool known = starts[k].GetStatus() == COleDateTime::valid && ends[k].GetStatus() == COleDateTime::valid;
        (*days)[k] = known && AtOrBefore(starts[k], ends[k])
                         ? static_cast<int>(std::trunc(ends[k].m_dt) - std::trunc(starts[k].m_dt) + 1)
                         : 0;
    }
}

// Appends the staff members of every item's entries (each item's from the
// last to the first) not yet in `ids`; the size of `ids`.
template <class Item>
int OrderWorkerIDs(Item* const* items, int count, SArray<DWORD>& ids) {
    for (int i = 0; i < count; ++i) {
        const auto& list = items[i]->m_WorkContent;
        for (INT_PTR e = list.GetSize() - 1; e >= 0; --e) {
            const DWORD user = list[e].m_dwUserID;
            bool known = false;
            for (INT_PTR k = 0; k < ids.GetSize() && !known; ++k) known = ids[k] == user;
            if (!known) ids.Add(user);
        }
    }
    return static_cast<int>(ids.GetSize());
}

}  // namespace tickbook
