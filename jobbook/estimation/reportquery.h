// Selection of report records by span, floor and parts code, shared by the
// formwork and concrete reports. A span list matches the records whose span
// is in it (an empty list none); a single span or floor ID matches equal
// records, 0x7fffffff every record; a parts code matches equal records,
// 0x7fffffff every record, and a record without parts (255) only that.
// Labels are record positions, ascending; IDs are the distinct material IDs
// in the order of their first appearance.
//
// The functions below answer one question with one pass over the records;
// SRecordIndex answers the same questions, as many as a statement asks, from
// one pass made beforehand.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

// The positions of a record list by span, floor and parts code and by
// element, gathered in one pass. Its answers equal those of the functions
// above on the list it was built from; a changed list needs a new Build.
class SRecordIndex {
public:
    template <class R>
    void Build(const SPArray<R>& list) {
        Clear();
        m_source = &list;
        m_records.reserve(static_cast<size_t>(list.GetSize()));
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            const R& r = *list[i];
            Add(r.GetSpanID(), r.GetFloorID(), r.GetParts(), r.GetMaterialID());
        }
    }
    void Clear();
    // Builds it again unless it is of the list (IsOf); none without a list.
    template <class R>
    void Refresh(const SPArray<R>* list) {
        if (!list)
            Clear();
        else if (!IsOf(*list))
            Build(*list);
    }

    // Whether it was built from this list and the list still has as many
    // records.
    template <class R>
    bool IsOf(const SPArray<R>& list) const {
        return m_source == &list && static_cast<INT_PTR>(m_records.size()) == list.GetSize();
    }
    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_records.size()); }

    // As Labels(list, Selected(...)) and ObjectIDs(list, Selected(...)).
    bool Any(DWORD spanID, DWORD floorID, int parts) const;
    bool Any(const SArray<DWORD>& spans, DWORD floorID, int parts) const;
    SArray<int> GetLabels(DWORD spanID, DWORD floorID, int parts) const;
    SArray<int> GetLabels(const SArray<DWORD>& spans, DWORD floorID, int parts) const;
    SArray<DWORD> GetObjectIDs(DWORD spanID, DWORD floorID, int parts) const;
    SArray<DWORD> GetObjectIDs(const SArray<DWORD>& spans, DWORD floorID, int parts) const;
    // As Labels(list, OfElement(id)) and Labels(list, OfElementIn(spans, id)).
    SArray<int> Find(DWORD materialID) const;
    SArray<int> Find(const SArray<DWORD>& spans, DWORD materialID) const;

    // Calls f(label) for each selected record, ascending: sums over them
    // add in the same order as a pass over the list does.
    template <class F>
    void ForEach(DWORD spanID, DWORD floorID, int parts, F f) const {
        const SArray<int> labels = GetLabels(spanID, floorID, parts);
        for (INT_PTR i = 0; i < labels.GetSize(); ++i) f(labels[i]);
    }

private:
    struct Record {
        DWORD span, floor, material;
        int parts;
    };
    // The records of one span, floor and parts code.
    struct Cell {
        DWORD span, floor;
        int parts;
        std::vector<int> labels;
    };
    struct Key {
        DWORD span, floor;
        int parts;
        bool operator==(const Key& o) const { return span == o.span && floor == o.floor && parts == o.parts; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            uint64_t h = (uint64_t(k.span) << 32 | k.floor) * 0x9e3779b97f4a7c15ull;
            return static_cast<size_t>(h ^ (h >> 29) ^ uint64_t(uint32_t(k.parts)) * 0xc2b2ae3d27d4eb4full);
        }
    };
    // A span selection: one ID (kAnyID: every span) or a list.
    struct Spans {
        DWORD one;
        const SArray<DWORD>* list;
    };

    void Add(DWORD span, DWORD floor, int parts, DWORD material);
    // The selected cells; stops when visit returns false.
    template <class Visit>
    void Cells(const Spans& spans, DWORD floorID, int parts, Visit visit) const;
    SArray<int> Labels(const Spans& spans, DWORD floorID, int parts) const;
    SArray<DWORD> ObjectIDs(const Spans& spans, DWORD floorID, int parts) const;

    const void* m_source = nullptr;
    std::vector<Record> m_records;
    std::vector<Cell> m_cells;
    std::unordered_map<Key, int, KeyHash> m_cellOf;
    std::unordered_map<DWORD, std::vector<int>> m_cellsBySpan, m_cellsByFloor;
    std::unordered_map<int, std::vector<int>> m_cellsByParts;
    std::unordered_map<DWORD, std::vector<int>> m_byElement;
};

}  // namespace estimation
