// SPlanningData: a building's plan drawings (SDrawkit) and drawing sheets
// (SLayoutData), with the IDs it hands out to them and the file names of
// the sheet templates, one per standard paper form. A plan whose layout ID
// is a sheet's ID belongs to that sheet and goes with it.
#pragma once

#include "morv/containers.h"
#include "platform/core/afx.h"

class SBuildingData;
class SDrawkit;
class SLayoutData;

class SPlanningData : public CObject {
    DECLARE_SERIAL(SPlanningData)

public:
    static constexpr DWORD kNone = 0x7fffffff;
    static constexpr int kVersion = 12;
    static constexpr int kTemplates = 10;

    explicit SPlanningData(SBuildingData* building = nullptr);
    // The source's template names, plans, sheets and counters.
    SPlanningData(SBuildingData* building, const SPlanningData* source);
    SPlanningData(const SPlanningData&) = delete;
    SPlanningData& operator=(const SPlanningData&) = delete;
    ~SPlanningData() override;

    SBuildingData* GetBuilding() const { return m_pBuilding; }

    // Take ownership; the ID given.
    DWORD Add(SDrawkit* plan);
    DWORD Add(SLayoutData* sheet);

    int GetPlanSize() const { return int(m_Plans.GetSize()); }
    int GetLayoutSize() const { return int(m_Layouts.GetSize()); }
    SDrawkit* GetDrawkit(int index) { return m_Plans[index]; }
    SDrawkit* GetDrawkit(DWORD planID);
    int FindPlan(DWORD planID) const;
    SLayoutData* GetLayoutData(int index) { return m_Layouts[index]; }
    SLayoutData* GetLayoutData(DWORD layoutID);
    int FindLayout(DWORD layoutID) const;

    // By index (outside the list: the invalid-argument error, nothing
    // deleted) or by ID (none: nothing happens).
    void RemovePlan(int index);
    void RemovePlan(DWORD planID);
    // The sheet and every plan of it.
    void RemoveLayout(int index);
    void RemoveLayout(DWORD layoutID);

    // Deletes every sheet and plan and resets the counters; the template
    // names stay.
    void Initialize();
    // Copies of the source's plans and sheets and its counters; the own
    // template names stay.
    void CopyData(const SPlanningData* source);

    SArray<CStringW>& GetTemplateFileNames() { return m_TemplateFileNames; }
    const SArray<CStringW>& GetTemplateFileNames() const { return m_TemplateFileNames; }
    DWORD GetNextPlanID() const { return m_dwNextPlanID; }
    DWORD GetNextLayoutID() const { return m_dwNextLayoutID; }

    void Serialize(CArchive& ar) override;

private:
    void DeletePlans();
    void DeleteLayouts();

    SArray<CStringW> m_TemplateFileNames;
    SBuildingData* m_pBuilding = nullptr;
    SPArray<SDrawkit> m_Plans;
    SPArray<SLayoutData> m_Layouts;
    DWORD m_dwNextPlanID = 0;
    DWORD m_dwNextLayoutID = 0;
};
