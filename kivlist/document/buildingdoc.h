// The statement document of one building and one estimation kind: what the
// statement views read of the building (its estimation data, its generated
// objects and their solids), the spans that were estimated and the user's
// span selection. The document never changes the building.
#pragma once

#include "morv/containers.h"
#include "platform/core/afx.h"

class SBuildingData;
class SEstimationData;
class SObject;
class SObjectsData;
class SProjectData;

class CBuildingDoc : public CObject {
    DECLARE_DYNAMIC(CBuildingDoc)

public:
    // Estimation kinds.
    enum : int { kActual = 0, kStandard = 1 };
    // The solid groups of a building's generated objects.
    enum : int {
        kBodies = 0,
        kOtherBodies = 1,
        kSpanBodies = 2,
        kExcavations = 3,
        kBackFills = 4,
        kHeapFills = 5,
        kLevelingConcretes = 6,
        kBrokenStones = 7,
        kRubbles = 8,
    };

    CBuildingDoc() = default;
    CBuildingDoc(SProjectData* project, SBuildingData* building, int kind);
    CBuildingDoc(const CBuildingDoc&) = delete;
    CBuildingDoc& operator=(const CBuildingDoc&) = delete;
    ~CBuildingDoc() override = default;

    // Binds the document (again, after a reload) and takes the estimated
    // spans of the building's estimation data; the span selection is kept
    // where its spans still exist.
    void Bind(SProjectData* project, SBuildingData* building, int kind);

    SProjectData* GetProject() const { return m_pProject; }
    SBuildingData* GetBuilding() const { return m_pBuilding; }
    int GetKind() const { return m_nKind; }
    // "実施工数量" or "建築数量積算基準"; empty for other kinds.
    CStringW GetKindName() const { return GetKindName(m_nKind); }
    static CStringW GetKindName(int kind);
    CStringW GetProjectName() const;
    CStringW GetBuildingName() const;

    // The estimated spans, in the span schedule's order.
    int GetSpanCount() const { return static_cast<int>(m_aSpanIDs.GetSize()); }
    DWORD GetSpanID(int index) const { return m_aSpanIDs[index]; }
    const CStringW& GetSpanName(int index) const { return m_aSpanNames[index]; }
    // The name of an estimated span; empty when none has that ID.
    CStringW FindSpanName(DWORD spanID) const;
    // The chosen spans; empty means all.
    const SArray<DWORD>& GetSpanSelection() const { return m_aSelection; }
    void SetSpanSelection(const SArray<DWORD>& spans) { m_aSelection.Copy(spans); }

    // The building's estimation data and generated objects of the kind; null
    // for other kinds or when the building has none.
    SEstimationData* GetEstimationData() const;
    SObjectsData* GetObjectsData() const;

    // The solid of an element: the piece divided by that span when the span
    // is not 0x7fffffff, then the first of the two undivided groups that
    // holds it; null when none.
    SObject* FindObject(DWORD objectID, DWORD spanID) const;
    // The earthwork solids of an element; false when none.
    bool FindExcavationObject(SObject*& solid, DWORD id) const { return FindInGroup(solid, kExcavations, id); }
    bool FindBackFillObject(SObject*& solid, DWORD id) const { return FindInGroup(solid, kBackFills, id); }
    bool FindHeapFillObject(SObject*& solid, DWORD id) const { return FindInGroup(solid, kHeapFills, id); }
    bool FindBrokenStoneObject(SObject*& solid, DWORD id) const { return FindInGroup(solid, kBrokenStones, id); }
    bool FindLevelingConcreteObject(SObject*& solid, DWORD id) const
    {
        return FindInGroup(solid, kLevelingConcretes, id);
    }
    bool FindRubbleObject(SObject*& solid, DWORD id) const { return FindInGroup(solid, kRubbles, id); }

private:
    bool FindInGroup(SObject*& solid, int group, DWORD id) const;

    SProjectData* m_pProject = nullptr;
    SBuildingData* m_pBuilding = nullptr;
    int m_nKind = kActual;
    SArray<DWORD> m_aSpanIDs;
    CStringArray m_aSpanNames;
    SArray<DWORD> m_aSelection;
};
