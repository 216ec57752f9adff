// SEarthWorkReport: the earthwork and foundation-work report of one
// estimation: nine lists of earthwork records and the notes placed on its
// pages. The statement program asks for labels (positions in one list) and
// sums by floor and by earthwork part index, then reads the records of the
// public lists at those labels.
//
// Filters: a floor of 0x7fffffff takes every record; a kind of -1 takes
// every record, any other kind the records whose part index equals it, a
// record without one (255) counting as 0x7fffffff.
#pragma once

#include <set>

#include "jobbook/estimation/earthworkdata.h"
#include "jobbook/estimation/specialmention.h"

class SEstimationLists;

class SEarthWorkReport : public CObject {
    DECLARE_DYNAMIC(SEarthWorkReport)

public:
    explicit SEarthWorkReport(SEstimationLists* owner = nullptr);
    // Deep copies of the records and notes; no owner until the holder sets it.
    SEarthWorkReport(const SEarthWorkReport& o);
    // Records and notes replaced by copies of the source's; the owner stays.
    SEarthWorkReport& operator=(const SEarthWorkReport& o);
    ~SEarthWorkReport() override;

    SEstimationLists* GetOwner() const { return m_pOwner; }
    void SetOwner(SEstimationLists* owner) { m_pOwner = owner; }

    // Records and notes removed.
    void Initialize();
    // Records removed; the notes stay.
    void InitializeReport();
    void InitializeSpecialMention() { m_Notes.RemoveAll(); }

    SArray<int> GetExcavationLabels(DWORD floor, int kind) const;
    double GetExcavationVolume(DWORD floor, int kind) const;
    SArray<int> GetBackFillLabels(DWORD floor) const;
    double GetBackFillVolume(DWORD floor) const;
    SArray<int> GetHeapFillLabels(DWORD floor) const;
    double GetHeapFillVolume(DWORD floor) const;
    SArray<int> GetSheathingLabels(DWORD floor, int kind) const;
    double GetSheathingSpace(DWORD floor, int kind) const;
    SArray<int> GetRubbleLabels(DWORD floor) const;
    double GetRubbleSpace(DWORD floor) const;
    double GetRubbleVolume(DWORD floor) const;
    SArray<int> GetBrokenStoneLabels(DWORD floor, int kind) const;
    double GetBrokenStoneSpace(DWORD floor, int kind) const;
    double GetBrokenStoneVolume(DWORD floor, int kind) const;
    SArray<int> GetLevelingConcreteLabels(DWORD floor, int kind) const;
    double GetLevelingConcreteSpace(DWORD floor, int kind) const;
    double GetLevelingConcreteVolume(DWORD floor, int kind) const;
    SArray<int> GetUnderSlabLabels(DWORD floor, int kind) const;
    // The under-slab areas with each layer; a record with several layers
    // counts in each.
    double GetCramSpace(DWORD floor) const;
    double GetVapourproofSpace(DWORD floor) const;
    double GetInsulationSpace(DWORD floor) const;
    SArray<int> GetGirderBottomLabels(DWORD floor) const;
    double GetGirderBottomSpace(DWORD floor) const;
    // The ground prepared under broken stone of the floor and kind, and under
    // rubble of the floor, which counts under kind 2 (column) and any kind.
    double GetLevelingGroundSpace(DWORD floor, int kind) const;

    // The span of every record of every list.
    std::set<DWORD> GetSpanIDsByReport() const;

    // Each list as a count and its records, in declaration order, then the
    // notes; the version is the estimation's (26 or 27). Loading expects an
    // empty report.
    void Serialize(CArchive& ar, int version);
    // The layout of estimations older than version 26: its own version, from
    // before 12 the schedules the records were made with (handed to the
    // owner when there are excavation records), the excavation, backfill and
    // sheathing records, from 11 the five other lists, then note texts.
    // Storing writes version 12.
    void SerializeOld(CArchive& ar);
    using CObject::Serialize;

    // The lists the calculation fills; the report owns their records.
    SPArray<SExcavationVolumeData> m_Excavation;
    SPArray<SBackFillVolumeData> m_BackFill;
    SPArray<SHeapFillVolumeData> m_HeapFill;
    SPArray<SSheathingSpaceData> m_Sheathing;
    SPArray<SRubbleData> m_Rubble;
    SPArray<SBrokenStoneData> m_BrokenStone;
    SPArray<SLevelingConcreteData> m_LevelingConcrete;
    SPArray<SUnderSlabData> m_UnderSlab;
    SPArray<SGirderBottomSpaceData> m_GirderBottom;
    SSpecialMentions m_Notes;

private:
    template <class F>
    void ForEachList(F f);
    template <class F>
    void ForEachList(F f) const;
    template <class F>
    void ForEachList(const SEarthWorkReport& o, F f);

    SEstimationLists* m_pOwner = nullptr;
};
