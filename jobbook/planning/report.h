// A plan variant of the formwork-module part: its own plan options,
// construction schedule, module list and the layouts it cut its shapes into,
// with the counters that number layouts and casts. This is the part of the
// report the layouts, counts and the schedule rely on; weights, costs and the
// budget join it with the planning steps.
#pragma once

#include "jobbook/planning/constructplan.h"
#include "jobbook/planning/layout.h"
#include "jobbook/planning/module.h"
#include "jobbook/planning/option.h"
#include "platform/core/afx.h"

class SModuleData;
class SBuildingData;
class SFloor;

class SModuleReport : public CObject {
public:
    SModuleReport() : m_plan(this), m_modules(this) {}
    ~SModuleReport() override { RemoveAllLayout(); }
    SModuleReport(const SModuleReport&) = delete;
    SModuleReport& operator=(const SModuleReport&) = delete;

    SModuleData* GetModuleData() const { return m_pData; }
    void SetModuleData(SModuleData* data) { m_pData = data; }
    SBuildingData* GetBuildingData() const { return nullptr; }
    // The building's floor list the schedule is set up from (not owned).
    const SFloor* GetFloorList() const { return m_pFloors; }
    void SetFloorList(const SFloor* floors) { m_pFloors = floors; }

    SModuleOption& GetModuleOption() { return m_option; }
    const SModuleOption& GetModuleOption() const { return m_option; }
    SConstructPlan& GetConstructPlan() { return m_plan; }
    const SConstructPlan& GetConstructPlan() const { return m_plan; }
    SModuleList& GetModuleList() { return m_modules; }
    const SModuleList& GetModuleList() const { return m_modules; }

    // ---- layouts and casts ----
    // The layout takes the next layout number and is owned; its number.
    int AddModuleLayout(SModuleLayout* layout);
    const SPArray<SModuleLayout>& GetModuleLayouts() const { return m_layouts; }
    void RemoveAllLayout();
    // The layout with that number, searched from the end; null when none.
    SModuleLayout* GetModuleLayout(int number) const;
    // The last layout of the shape whose outline holds the point.
    SModuleLayout* GetModuleLayout(DWORD shapeID, const GPoint3d& point) const;
    // The cast with that number, layouts and casts searched from the end.
    SModuleLayout::Cast* GetModuleCast(DWORD number) const;
    // The number of casts of all layouts.
    INT_PTR GetCastCount() const;
    // The next cast number; the counter is raised after use.
    DWORD NextCastNumber() { return m_nNextCast++; }
    DWORD GetNextCastNumber() const { return m_nNextCast; }
    void SetNextCastNumber(DWORD n) { m_nNextCast = n; }
    int GetNextLayoutNumber() const { return m_nNextLayout; }
    void SetNextLayoutNumber(int n) { m_nNextLayout = n; }

    // The floor type the schedule gives the floor; 0x7fffffff when unknown.
    int GetFloorType(DWORD floorID) const { return m_plan.GetType(floorID); }

private:
    SModuleData* m_pData = nullptr;
    const SFloor* m_pFloors = nullptr;
    SModuleOption m_option;
    SConstructPlan m_plan;
    SModuleList m_modules;
    SPArray<SModuleLayout> m_layouts;
    int m_nNextLayout = 0;
    DWORD m_nNextCast = 0;
};
