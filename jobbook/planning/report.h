// A plan variant of the formwork-module part: its own plan options,
// construction schedule and module list. This is the part of the report the
// counts and the schedule rely on; layouts, weights, costs and the budget
// join it with the planning steps.
#pragma once

#include "jobbook/planning/constructplan.h"
#include "jobbook/planning/module.h"
#include "jobbook/planning/option.h"
#include "platform/core/afx.h"

class SModuleData;
class SBuildingData;
class SFloor;

class SModuleReport : public CObject {
public:
    SModuleReport() : m_plan(this), m_modules(this) {}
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

    // The floor type the schedule gives the floor; 0x7fffffff when unknown.
    int GetFloorType(DWORD floorID) const { return m_plan.GetType(floorID); }

private:
    SModuleData* m_pData = nullptr;
    const SFloor* m_pFloors = nullptr;
    SModuleOption m_option;
    SConstructPlan m_plan;
    SModuleList m_modules;
};
