// SEntityList: the estimate settings of a building. For ten entity kinds it
// keeps one entry per schedule row (the row's name and whether the row is
// counted in the count and length statement); for handrails, steps and
// drains an ordered list of named size ranges, a size falling into the first
// range whose upper limit reaches it and the last range taking the rest.
#pragma once

#include "material/lists/listio.h"
#include "morv/containers.h"
#include "platform/core/object.h"

class SList;

class SEntityList : public CObject {
    DECLARE_DYNAMIC(SEntityList)
    friend class SList;

public:
    enum : DWORD { kVersion = 11 };

    class Estimate {
    public:
        CStringW m_strName;
        bool m_bEstimate = false;

        Estimate() = default;
        Estimate(const CStringW& name, bool counted) : m_strName(name), m_bEstimate(counted) {}
        void Serialize(CArchive& ar, int version);
    };

    class Range {
    public:
        CStringW m_strName;
        double m_dUpperLimit = 0.0;
        bool m_bEstimate = false;

        Range() = default;
        Range(const CStringW& name, double upperLimit, bool counted)
            : m_strName(name), m_dUpperLimit(upperLimit), m_bEstimate(counted) {}
        // Ranges are equal when their upper limits are.
        bool operator==(const Range& o) const { return m_dUpperLimit == o.m_dUpperLimit; }
        bool operator!=(const Range& o) const { return !(*this == o); }
        void Serialize(CArchive& ar, int version);
    };

    class EstimateList : public SMap<DWORD, Estimate> {
    public:
        // The entry of the ID takes the name; a missing one is made uncounted.
        void SetName(DWORD id, const CStringW& name);
        bool IsEstimated(DWORD id) const;
        CStringW GetName(DWORD id) const;
        int GetListIDs(SArray<DWORD>& ids, bool onlyCounted) const;
        void Serialize(CArchive& ar, int version);
    };

    // Upper limits ascend strictly up to the second-to-last range; the last
    // range has no limit of its own.
    class RangeList : public SArray<Range> {
    public:
        int Count() const { return static_cast<int>(GetSize()); }
        bool EstimateRange(int index, bool counted);
        // Index of the range a size falls into; -1 without ranges.
        int GetRange(double size) const;
        bool InsertRange(int index, const CStringW& name);
        bool RemoveRange(int index);
        bool SetRangeName(int index, const CStringW& name);
        bool SetRangeUpperLimit(int index, double limit);
        int GetListIDs(SArray<DWORD>& ids, bool onlyCounted) const;
        void Serialize(CArchive& ar, int version);
    };

    // The entry kinds, in stored order, and the range kinds.
    enum Kind {
        kDetachedFoundation,
        kClothedFoundation,
        kColumnPiece,
        kColumnLength,
        kGirder,
        kWall,
        kType2Others,
        kType3Others,
        kOpening,
        kGirderPC,
        kKinds
    };
    enum RangeKind { kHandrail, kStep, kDrain, kRangeKinds };

    SEntityList() = default;
    SEntityList(const SEntityList& o);
    SEntityList& operator=(const SEntityList& o);
    ~SEntityList() override = default;

    void Initialize();
    // No entries, one uncounted range per range list.
    void SetDefaultSettings();
    // Names of every schedule row, creating uncounted entries where missing.
    void InitialUpdate();
    // Drops the entries of rows marked deleted and refreshes the names of
    // changed schedules; runs before the schedules purge their rows.
    void Remove();
    bool IsUpdated() const { return m_dwUpdate != 0; }
    bool IsUpdate() const { return IsUpdated(); }
    void ReleaseUpdate() { m_dwUpdate = 0; }
    void Serialize(CArchive& ar) override;

    // ---- entries, by kind ----
    // Refused without the registry, for an ID that the kind's schedule lacks,
    // or for a row of the other foundation category or others class.
    bool EstimateEntry(Kind kind, DWORD id, bool counted);
    bool IsEstimated(Kind kind, DWORD id) const { return m_Maps[kind].IsEstimated(id); }
    int GetListIDs(Kind kind, SArray<DWORD>& ids, bool onlyCounted) const {
        return m_Maps[kind].GetListIDs(ids, onlyCounted);
    }
    const EstimateList& GetEstimateList(Kind kind) const { return m_Maps[kind]; }

    bool EstimateDetachedFoundation(DWORD id, bool on) { return EstimateEntry(kDetachedFoundation, id, on); }
    bool EstimateClothedFoundation(DWORD id, bool on) { return EstimateEntry(kClothedFoundation, id, on); }
    bool EstimateColumnPiece(DWORD id, bool on) { return EstimateEntry(kColumnPiece, id, on); }
    bool EstimateColumnLength(DWORD id, bool on) { return EstimateEntry(kColumnLength, id, on); }
    bool EstimateGirder(DWORD id, bool on) { return EstimateEntry(kGirder, id, on); }
    bool EstimateWall(DWORD id, bool on) { return EstimateEntry(kWall, id, on); }
    bool EstimateType2Others(DWORD id, bool on) { return EstimateEntry(kType2Others, id, on); }
    bool EstimateType3Others(DWORD id, bool on) { return EstimateEntry(kType3Others, id, on); }
    bool EstimateOpening(DWORD id, bool on) { return EstimateEntry(kOpening, id, on); }
    bool EstimateGirderPC(DWORD id, bool on) { return EstimateEntry(kGirderPC, id, on); }

    bool IsDetachedFoundationEstimated(DWORD id) const { return IsEstimated(kDetachedFoundation, id); }
    bool IsClothedFoundationEstimated(DWORD id) const { return IsEstimated(kClothedFoundation, id); }
    bool IsColumnPieceEstimated(DWORD id) const { return IsEstimated(kColumnPiece, id); }
    bool IsColumnLengthEstimated(DWORD id) const { return IsEstimated(kColumnLength, id); }
    bool IsGirderEstimated(DWORD id) const { return IsEstimated(kGirder, id); }
    bool IsWallEstimated(DWORD id) const { return IsEstimated(kWall, id); }
    bool IsType2OthersEstimated(DWORD id) const { return IsEstimated(kType2Others, id); }
    bool IsType3OthersEstimated(DWORD id) const { return IsEstimated(kType3Others, id); }
    bool IsOpeningEstimated(DWORD id) const { return IsEstimated(kOpening, id); }
    bool IsGirderPCEstimated(DWORD id) const { return IsEstimated(kGirderPC, id); }

    int GetDetachedFoundationListIDs(SArray<DWORD>& ids, bool c) const { return GetListIDs(kDetachedFoundation, ids, c); }
    int GetClothedFoundationListIDs(SArray<DWORD>& ids, bool c) const { return GetListIDs(kClothedFoundation, ids, c); }
    int GetColumnPieceListIDs(SArray<DWORD>& ids, bool c) const { return GetListIDs(kColumnPiece, ids, c); }
    int GetColumnLengthListIDs(SArray<DWORD>& ids, bool c) const { return GetListIDs(kColumnLength, ids, c); }
    int GetGirderListIDs(SArray<DWORD>& ids, bool c) const { return GetListIDs(kGirder, ids, c); }
    int GetWallListIDs(SArray<DWORD>& ids, bool c) const { return GetListIDs(kWall, ids, c); }
    int GetType2OthersListIDs(SArray<DWORD>& ids, bool c) const { return GetListIDs(kType2Others, ids, c); }
    int GetType3OthersListIDs(SArray<DWORD>& ids, bool c) const { return GetListIDs(kType3Others, ids, c); }
    int GetOpeningListIDs(SArray<DWORD>& ids, bool c) const { return GetListIDs(kOpening, ids, c); }
    int GetGirderPCListIDs(SArray<DWORD>& ids, bool c) const { return GetListIDs(kGirderPC, ids, c); }

    CStringW GetFoundationName(DWORD id) const { return EitherName(kDetachedFoundation, kClothedFoundation, id); }
    CStringW GetColumnPieceName(DWORD id) const { return m_Maps[kColumnPiece].GetName(id); }
    CStringW GetColumnLengthName(DWORD id) const { return m_Maps[kColumnLength].GetName(id); }
    CStringW GetGirderName(DWORD id) const { return m_Maps[kGirder].GetName(id); }
    CStringW GetWallName(DWORD id) const { return m_Maps[kWall].GetName(id); }
    CStringW GetOthersName(DWORD id) const { return EitherName(kType2Others, kType3Others, id); }
    CStringW GetOpeningName(DWORD id) const { return m_Maps[kOpening].GetName(id); }
    CStringW GetGirderPCName(DWORD id) const { return m_Maps[kGirderPC].GetName(id); }

    bool IsDetachedFoundationUpdated() const { return Bit(kDetachedFoundation); }
    bool IsClothedFoundationUpdated() const { return Bit(kClothedFoundation); }
    bool IsColumnUpdated() const { return Bit(kColumnPiece); }
    bool IsGirderUpdated() const { return Bit(kGirder); }
    bool IsWallUpdated() const { return Bit(kWall); }
    bool IsType2OthersUpdated() const { return Bit(kType2Others); }
    bool IsType3OthersUpdated() const { return Bit(kType3Others); }
    bool IsOpeningUpdated() const { return Bit(kOpening); }
    bool IsGirderPCUpdated() const { return Bit(kGirderPC); }

    // ---- size ranges, by kind ----
    RangeList& GetRangeList(RangeKind kind) { return m_Ranges[kind]; }
    const RangeList& GetRangeList(RangeKind kind) const { return m_Ranges[kind]; }
    bool EstimateRange(RangeKind k, int i, bool on) { return Mark(k, m_Ranges[k].EstimateRange(i, on)); }
    bool InsertRange(RangeKind k, int i, const CStringW& n) { return Mark(k, m_Ranges[k].InsertRange(i, n)); }
    bool RemoveRange(RangeKind k, int i) { return Mark(k, m_Ranges[k].RemoveRange(i)); }
    bool SetRangeName(RangeKind k, int i, const CStringW& n) { return Mark(k, m_Ranges[k].SetRangeName(i, n)); }
    bool SetRangeUpperLimit(RangeKind k, int i, double v) { return Mark(k, m_Ranges[k].SetRangeUpperLimit(i, v)); }
    int GetRange(RangeKind k, double size) const { return m_Ranges[k].GetRange(size); }
    CStringW GetRangeName(RangeKind k, int i) const { return m_Ranges[k][i].m_strName; }
    double GetRangeUpperLimit(RangeKind k, int i) const { return m_Ranges[k][i].m_dUpperLimit; }
    int GetRangeSize(RangeKind k) const { return m_Ranges[k].Count(); }
    bool IsRangeEstimated(RangeKind k, int i) const { return m_Ranges[k][i].m_bEstimate; }
    bool IsRangeUpdated(RangeKind k) const { return (m_dwUpdate >> (kRangeBit0 + static_cast<int>(k)) & 1) != 0; }

#define KIV_ENTITY_RANGE(Kind)                                                                            \
    bool Estimate##Kind##Range(int i, bool on) { return EstimateRange(k##Kind, i, on); }                  \
    bool Insert##Kind##Range(int i, const CStringW& n) { return InsertRange(k##Kind, i, n); }             \
    bool Remove##Kind##Range(int i) { return RemoveRange(k##Kind, i); }                                   \
    bool Set##Kind##RangeName(int i, const CStringW& n) { return SetRangeName(k##Kind, i, n); }           \
    bool Set##Kind##RangeUpperLimit(int i, double v) { return SetRangeUpperLimit(k##Kind, i, v); }        \
    int Get##Kind##Range(double size) const { return GetRange(k##Kind, size); }                           \
    CStringW Get##Kind##RangeName(int i) const { return GetRangeName(k##Kind, i); }                       \
    double Get##Kind##RangeUpperLimit(int i) const { return GetRangeUpperLimit(k##Kind, i); }             \
    int Get##Kind##RangeSize() const { return GetRangeSize(k##Kind); }                                    \
    bool Is##Kind##RangeEstimated(int i) const { return IsRangeEstimated(k##Kind, i); }                   \
    int Get##Kind##ListIDs(SArray<DWORD>& ids, bool c) const { return m_Ranges[k##Kind].GetListIDs(ids, c); } \
    bool Is##Kind##Updated() const { return IsRangeUpdated(k##Kind); }
    KIV_ENTITY_RANGE(Handrail)
    KIV_ENTITY_RANGE(Step)
    KIV_ENTITY_RANGE(Drain)
#undef KIV_ENTITY_RANGE

private:
    static constexpr int kRangeBit0 = 9;
    void Setup(SList* list) { m_pList = list; }
    static int BitOf(Kind kind);
    bool Bit(Kind kind) const { return (m_dwUpdate >> BitOf(kind) & 1) != 0; }
    bool Mark(RangeKind kind, bool done) {
        if (done) m_dwUpdate |= 1u << (kRangeBit0 + static_cast<int>(kind));
        return done;
    }
    CStringW EitherName(Kind first, Kind second, DWORD id) const {
        return !m_Maps[first].IsKeyEmpty(id) ? m_Maps[first].GetName(id) : m_Maps[second].GetName(id);
    }
    bool Accepts(Kind kind, DWORD id) const;
    // Names of the rows of one schedule group (foundations, columns, ...).
    enum Group { kFoundations, kColumns, kGirders, kWalls, kOthers, kOpenings, kGirdersPC, kGroups };
    void FillNames(Group group, bool skipDeleted);
    bool GroupUpdated(Group group) const;
    void DropDeleted(Group group);

    EstimateList m_Maps[kKinds];
    RangeList m_Ranges[kRangeKinds];
    SList* m_pList = nullptr;
    DWORD m_dwUpdate = 0;
};
