// SEntityReport: the count and length report of one estimation: thirteen
// lists of count and length records (pieces and lengths of foundations,
// columns, girders, precast girders, walls, other members and openings by
// schedule row; lengths of handrails, steps and drains by size range) and
// the notes placed on its pages.
//
// Each list K answers the same seven queries, all made by TEntityQuery:
//   GetK (out, spans, material) / GetK (out, span, material): the records of
//     one element in the spans;
//   GetK (span, floor, key): the sum of the lengths, or the number of pieces;
//   GetKIDs (out, spans or span, floor, key): the distinct elements;
//   GetKList (out, spans or span, floor, key): the records.
// An empty span list accepts every span; a span, floor or key of 0x7fffffff
// accepts any. The key is the schedule list ID, or the range index for the
// handrail, step and drain lists. The output arrays never own the records.
#pragma once

#include <set>
#include <unordered_set>

#include "jobbook/estimation/entitydata.h"
#include "jobbook/estimation/specialmention.h"

class SEstimationLists;

namespace estimation {

constexpr DWORD kAnyEntity = 0x7fffffffu;

inline bool SpanMatches(const SArray<DWORD>& spans, DWORD span) {
    int index = 0;
    return spans.GetSize() == 0 || spans.Find(index, span);
}
inline bool SpanMatches(DWORD wanted, DWORD span) { return wanted == kAnyEntity || wanted == span; }

inline DWORD KeyOf(const SEntityListPieceData& r) { return r.GetListID(); }
inline DWORD KeyOf(const SEntityListLengthData& r) { return r.GetListID(); }
inline DWORD KeyOf(const SEntityRangeLengthData& r) { return r.GetIndex(); }

// The seven queries over one list of records R.
template <class R>
class TEntityQuery {
public:
    explicit TEntityQuery(const SPArray<R>& list) : m_list(list) {}

    // The records of the material in the spans.
    template <class Spans>
    int Records(SPArray<R>& out, const Spans& spans, DWORD material) const {
        return Collect(out, [&](const R& r) { return SpanMatches(spans, r.GetSpanID()) && r.GetMaterialID() == material; });
    }

    // The records in the spans on the floor with the key.
    template <class Spans>
    int List(SPArray<R>& out, const Spans& spans, DWORD floor, DWORD key) const {
        return Collect(out, [&](const R& r) { return Matches(r, spans, floor, key); });
    }

    // The distinct materials of those records, in the order of their first record.
    template <class Spans>
    int IDs(SArray<DWORD>& out, const Spans& spans, DWORD floor, DWORD key) const {
        out.SetSize(m_list.GetSize());
        std::unordered_set<DWORD> seen;
        int n = 0;
        for (INT_PTR i = 0; i < m_list.GetSize(); ++i) {
            const R& r = *m_list[i];
            if (Matches(r, spans, floor, key) && seen.insert(r.GetMaterialID()).second) out[n++] = r.GetMaterialID();
        }
        out.SetSize(n);
        return n;
    }

    // The lengths of those records added up; pieces count one each.
    double Sum(DWORD span, DWORD floor, DWORD key) const {
        double sum = 0.0;
        for (INT_PTR i = 0; i < m_list.GetSize(); ++i) {
            const R& r = *m_list[i];
            if (!Matches(r, span, floor, key)) continue;
            if constexpr (requires { r.GetLength(); })
                sum += r.GetLength();
            else
                sum += 1.0;
        }
        return sum;
    }

private:
    template <class Spans>
    static bool Matches(const R& r, const Spans& spans, DWORD floor, DWORD key) {
        return SpanMatches(spans, r.GetSpanID()) && (floor == kAnyEntity || floor == r.GetFloorID()) &&
               (key == kAnyEntity || key == KeyOf(r));
    }

    template <class Pred>
    int Collect(SPArray<R>& out, Pred pred) const {
        out.SetSize(m_list.GetSize());
        int n = 0;
        for (INT_PTR i = 0; i < m_list.GetSize(); ++i)
            if (pred(*m_list[i])) out[n++] = const_cast<R*>(m_list[i]);
        out.SetSize(n);
        return n;
    }

    const SPArray<R>& m_list;
};

}  // namespace estimation

// The seven queries of one list; Key is DWORD for schedule rows and int for
// size ranges.
#define ENTITY_QUERIES(K, R, Key, list)                                                                  \
    int Get##K(SPArray<R>& out, const SArray<DWORD>& spans, DWORD material) const {                      \
        return estimation::TEntityQuery<R>(list).Records(out, spans, material);                          \
    }                                                                                                    \
    int Get##K(SPArray<R>& out, DWORD span, DWORD material) const {                                      \
        return estimation::TEntityQuery<R>(list).Records(out, span, material);                           \
    }                                                                                                    \
    double Get##K(DWORD span, DWORD floor, Key key) const {                                              \
        return estimation::TEntityQuery<R>(list).Sum(span, floor, static_cast<DWORD>(key));              \
    }                                                                                                    \
    int Get##K##IDs(SArray<DWORD>& out, const SArray<DWORD>& spans, DWORD floor, Key key) const {        \
        return estimation::TEntityQuery<R>(list).IDs(out, spans, floor, static_cast<DWORD>(key));        \
    }                                                                                                    \
    int Get##K##IDs(SArray<DWORD>& out, DWORD span, DWORD floor, Key key) const {                        \
        return estimation::TEntityQuery<R>(list).IDs(out, span, floor, static_cast<DWORD>(key));         \
    }                                                                                                    \
    int Get##K##List(SPArray<R>& out, const SArray<DWORD>& spans, DWORD floor, Key key) const {          \
        return estimation::TEntityQuery<R>(list).List(out, spans, floor, static_cast<DWORD>(key));       \
    }                                                                                                    \
    int Get##K##List(SPArray<R>& out, DWORD span, DWORD floor, Key key) const {                          \
        return estimation::TEntityQuery<R>(list).List(out, span, floor, static_cast<DWORD>(key));        \
    }

class SEntityReport : public CObject {
    DECLARE_DYNAMIC(SEntityReport)

public:
    explicit SEntityReport(SEstimationLists* owner = nullptr);
    // Deep copies of the records and notes; the owner pointer is the source's
    // until the holder points it at itself.
    SEntityReport(const SEntityReport& o);
    // Records and notes replaced by copies of the source's; the owner stays.
    SEntityReport& operator=(const SEntityReport& o);
    ~SEntityReport() override;

    SEstimationLists* GetOwner() const { return m_pOwner; }
    void SetOwner(SEstimationLists* owner) { m_pOwner = owner; }

    // Records and notes removed.
    void Initialize();
    // Records removed; the notes stay.
    void InitializeReport();
    void InitializeSpecialMention() { m_Notes.RemoveAll(); }

    // The span of every record of every list.
    std::set<DWORD> GetSpanIDsByReport() const;

    ENTITY_QUERIES(FoundationPiece, SEntityListPieceData, DWORD, m_FoundationPiece)
    ENTITY_QUERIES(FoundationLength, SEntityListLengthData, DWORD, m_FoundationLength)
    ENTITY_QUERIES(ColumnPiece, SEntityListPieceData, DWORD, m_ColumnPiece)
    ENTITY_QUERIES(ColumnLength, SEntityListLengthData, DWORD, m_ColumnLength)
    ENTITY_QUERIES(GirderLength, SEntityListLengthData, DWORD, m_GirderLength)
    ENTITY_QUERIES(WallLength, SEntityListLengthData, DWORD, m_WallLength)
    ENTITY_QUERIES(OthersPiece, SEntityListPieceData, DWORD, m_OthersPiece)
    ENTITY_QUERIES(OthersLength, SEntityListLengthData, DWORD, m_OthersLength)
    ENTITY_QUERIES(OpeningPiece, SEntityListPieceData, DWORD, m_OpeningPiece)
    ENTITY_QUERIES(HandrailLength, SEntityRangeLengthData, int, m_Handrail)
    ENTITY_QUERIES(StepLength, SEntityRangeLengthData, int, m_Step)
    ENTITY_QUERIES(DrainLength, SEntityRangeLengthData, int, m_Drain)
    ENTITY_QUERIES(GirderPCLength, SEntityListLengthData, DWORD, m_GirderPCLength)

    // Each list as a count and its records, in declaration order (the
    // column pieces from version 27 on), then the notes. The version is the
    // estimation's (26 or 27). Loading expects an empty report.
    void Serialize(CArchive& ar, int version);
    using CObject::Serialize;

    // The lists the calculation fills; the report owns their records.
    SPArray<SEntityListPieceData> m_FoundationPiece;
    SPArray<SEntityListLengthData> m_FoundationLength;
    SPArray<SEntityListPieceData> m_ColumnPiece;
    SPArray<SEntityListLengthData> m_ColumnLength;
    SPArray<SEntityListLengthData> m_GirderLength;
    SPArray<SEntityListLengthData> m_WallLength;
    SPArray<SEntityListPieceData> m_OthersPiece;
    SPArray<SEntityListLengthData> m_OthersLength;
    SPArray<SEntityListPieceData> m_OpeningPiece;
    SPArray<SEntityRangeLengthData> m_Handrail;
    SPArray<SEntityRangeLengthData> m_Step;
    SPArray<SEntityRangeLengthData> m_Drain;
    SPArray<SEntityListLengthData> m_GirderPCLength;
    SSpecialMentions m_Notes;

private:
    // Calls f with each list in declaration order, and with the matching
    // list of the other report.
    template <class F>
    void ForEachList(F f);
    template <class F>
    void ForEachList(const SEntityReport& o, F f);
    template <class F>
    void ForEachList(F f) const;

    SEstimationLists* m_pOwner = nullptr;
};
