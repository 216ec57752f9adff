// Selection of report records by span, floor and parts code, shared by the
// formwork and concrete reports. A span list matches the records whose span
// is in it (an empty list none); a single span or floor ID matches equal
// records, 0x7fffffff every record; a parts code matches equal records,
// 0x7fffffff every record, and a record without parts (255) only that.
// Labels are record positions, ascending; IDs are the distinct material IDs
// in the order of their first appearance.
#pragma once

#include <unordered_set>

#include "jobbook/estimation/reportdata.h"
#include "morv/containers.h"

namespace estimation {

constexpr DWORD kAnyID = 0x7fffffffu;
constexpr int kAnyParts = 0x7fffffff;

inline bool InSpans(const SArray<DWORD>& spans, DWORD span) {
    for (INT_PTR i = 0; i < spans.GetSize(); ++i)
        if (spans[i] == span) return true;
    return false;
}

inline bool MatchID(DWORD wanted, DWORD value) { return wanted == kAnyID || wanted == value; }

inline bool MatchParts(int wanted, const SReportData& r) {
    if (wanted == kAnyParts) return true;
    const int parts = r.GetParts();
    return parts != kAnyParts && parts == wanted;
}

// Predicates over records: of one element (in the spans), and by span (a
// list or one ID), floor and parts code.
inline auto OfElement(DWORD materialID) {
    return [materialID](const SReportData& r) { return r.GetMaterialID() == materialID; };
}
inline auto OfElementIn(const SArray<DWORD>& spans, DWORD materialID) {
    return [&spans, materialID](const SReportData& r) {
        return r.GetMaterialID() == materialID && InSpans(spans, r.GetSpanID());
    };
}
inline auto Selected(const SArray<DWORD>& spans, DWORD floorID, int parts) {
    return [&spans, floorID, parts](const SReportData& r) {
        return InSpans(spans, r.GetSpanID()) && MatchID(floorID, r.GetFloorID()) && MatchParts(parts, r);
    };
}
inline auto Selected(DWORD spanID, DWORD floorID, int parts) {
    return [spanID, floorID, parts](const SReportData& r) {
        return MatchID(spanID, r.GetSpanID()) && MatchID(floorID, r.GetFloorID()) && MatchParts(parts, r);
    };
}

template <class R, class Pred>
SArray<int> Labels(const SPArray<R>& list, Pred match) {
    SArray<int> labels;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (match(*list[i])) labels.Add(static_cast<int>(i));
    return labels;
}

template <class R, class Pred>
SArray<DWORD> ObjectIDs(const SPArray<R>& list, Pred match) {
    SArray<DWORD> ids;
    std::unordered_set<DWORD> seen;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const R& r = *list[i];
        if (match(r) && seen.insert(r.GetMaterialID()).second) ids.Add(r.GetMaterialID());
    }
    return ids;
}

// The records of one element, as a non-owning list.
template <class R>
void AppendOf(SPArray<SReportData>& out, const SPArray<R>& list, DWORD materialID) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i]->GetMaterialID() == materialID) out.Add(const_cast<R*>(list[i]));
}

}  // namespace estimation
