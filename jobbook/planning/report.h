// A plan variant of the formwork-module part: a named report with its own plan
// options, weights and truck classes, unit costs, construction schedule and
// budget, the layouts it cut its shapes into with the counters that number
// layouts and casts, and the counted module list.
#pragma once

#include <functional>

#include "jobbook/planning/budget.h"
#include "jobbook/planning/constructplan.h"
#include "jobbook/planning/layout.h"
#include "jobbook/planning/module.h"
#include "jobbook/planning/option.h"
#include "jobbook/planning/progress.h"
#include "jobbook/planning/unitcost.h"
#include "jobbook/planning/weight.h"
#include "platform/core/afx.h"

class SModuleData;
class SBuildingData;
class SFloor;
class SInputData;

class SModuleReport : public CObject {
    DECLARE_SERIAL(SModuleReport)
public:
    SModuleReport() : SModuleReport(nullptr, static_cast<const char16_t*>(nullptr)) {}
    SModuleReport(SModuleData* owner, const char16_t* name);
    // A copy for another part: ID, name, counters, schedule, budget and tables;
    // no layouts, an empty module list and a calculation time of 0.0.
    SModuleReport(SModuleData* owner, const SModuleReport* source);
    ~SModuleReport() override { RemoveAllLayout(); }
    SModuleReport(const SModuleReport&) = delete;
    SModuleReport& operator=(const SModuleReport&) = delete;

    DWORD GetID() const { return m_dwID; }
    void SetID(DWORD id) { m_dwID = id; }
    const CString& GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    const COleDateTime& GetCalcTime() const { return m_calcTime; }
    void SetCalcTime(const COleDateTime& t) { m_calcTime = t; }

    // Copies of the given tables (defaults for null), then the schedule is
    // set up from the building's floors. Always true.
    bool Create(const SModuleOption* option, const SModuleWeight* weight, const SModuleUnitCost* unitCost);
    // Deletes the layouts, empties the module list and resets both counters.
    bool Initialize();
    // Binds the report to the part after reading.
    void Setup(SModuleData* owner);
    bool HasTables() const { return m_bTables; }

    SModuleData* GetModuleData() const { return m_pData; }
    void SetModuleData(SModuleData* data) { m_pData = data; }
    // The part's building and its input data; null without them.
    SBuildingData* GetBuildingData() const;
    SInputData* GetInputData() const;
    // The floor list the schedule is set up from (not owned): the one handed
    // in, else the part's.
    const SFloor* GetFloorList() const;
    void SetFloorList(const SFloor* floors) { m_pFloors = floors; }

    SModuleOption& GetModuleOption() { return m_option; }
    const SModuleOption& GetModuleOption() const { return m_option; }
    SConstructPlan& GetConstructPlan() { return m_plan; }
    const SConstructPlan& GetConstructPlan() const { return m_plan; }
    SModuleList& GetModuleList() { return m_modules; }
    const SModuleList& GetModuleList() const { return m_modules; }
    SModuleWeight& GetModuleWeight() { return m_weight; }
    const SModuleWeight& GetModuleWeight() const { return m_weight; }
    SModuleUnitCost& GetModuleUnitCost() { return m_unitCost; }
    const SModuleUnitCost& GetModuleUnitCost() const { return m_unitCost; }
    SBudgetReport& GetBudgetReport() { return m_budget; }
    const SBudgetReport& GetBudgetReport() const { return m_budget; }
    // The names the tables were stored under.
    CString m_strOptionName;
    CString m_strWeightName;
    CString m_strUnitCostName;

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
    // The layouts, in report order, whose shape was made from a solid of the
    // element; their number.
    int GetLayoutByObjectID(SPArray<SModuleLayout>& layouts, DWORD elementID) const;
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
    int GetFloorIDs(SArray<DWORD>& ids) const { return m_plan.GetFloorIDs(ids); }
    int GetFloorSize() const { return m_plan.GetSize(); }
    // The floor's index in the schedule; 0x7fffffff when it has none.
    int GetFloorIndex(DWORD floorID) const { return m_plan.Find(floorID); }
    // The building's floors (0, an empty name or 0x7fffffff without them).
    double GetFloorBottom(DWORD floorID) const;
    double GetFloorTop(DWORD floorID) const;
    double GetFloorHeight(DWORD floorID) const;
    CString GetFloorName(DWORD floorID) const;
    DWORD GetParentFloorID(DWORD floorID) const;
    DWORD GetUpperFloorID(DWORD floorID) const;
    int GetTransportIDs(SArray<DWORD>& ids) const { return m_plan.GetTransportIDs(ids); }
    // "最終搬出" for the final carrying-out, else the floor's name.
    CString GetTransportName(DWORD id) const;

    // ---- unit-cost records of the report's table (0 when none) ----
    int GetUnitType(int type, int size, int rank) const;
    double GetUnitPrice(int type, int size, int rank) const;
    double GetDepreciation(int type, int size, int rank) const;
    double GetUnitBase(int type, int size, int rank) const;
    double GetUnitCost(int type, int size, int rank) const;
    bool SetUnitType(int type, int size, int rank, int value);
    bool SetUnitPrice(int type, int size, int rank, double value);
    bool SetDepreciation(int type, int size, int rank, int value);
    bool SetUnitBase(int type, int size, int rank, double value);
    bool SetUnitCost(int type, int size, int rank, double value);
    double GetScrapCost(int type) const { return m_unitCost.GetScrapCost(type); }
    bool SetScrapCost(int type, double value) { return m_unitCost.SetScrapCost(type, value); }
    double GetTrackCost(int track) const { return m_unitCost.GetTrackCost(track); }
    bool SetTrackCost(int track, double value) { return m_unitCost.SetTrackCost(track, value); }
    // Trucks of a class for a weight, rounded up; 0 for an unknown class.
    int GetTrackCount(int track, double weight) const;

    // ---- ranks and the cost of pieces ----
    int GetRank(int classify, int floorType, int type, int size, int uses) const;
    int GetUsedRank(int classify, int floorType, int type, int size, int uses) const;
    // The cost of a piece after that many uses; of one particular use.
    double GetUnitCost(int type, int size, int rank, int uses, int days) const;
    double GetUnitCostAtTimes(int type, int size, int rank, int use, int days) const;
    double GetScrapCost(int type, int size, int rank, int uses) const;

    // ---- sums over the batches of the module list (0x7fffffff = any) ----
    int GetModuleBaseCost(DWORD floorID, int type, int size, int rank, int uses) const;
    int GetModuleScrapCost(DWORD floorID, int type, int size, int rank, int uses) const;
    int GetModuleUnitCost(DWORD floorID, int type, int size, int rank, int uses) const;
    int GetModulePrice(DWORD floorID, int type, int size, int rank, int uses) const;
    int GetModuleBaseCostFromClassify(DWORD floorID, int type, int size, int classify) const;
    int GetModuleScrapCostFromClassify(DWORD floorID, int type, int size, int classify) const;
    int GetModuleUnitCostFromClassify(DWORD floorID, int type, int size, int classify) const;
    int GetModulePriceFromClassify(DWORD floorID, int type, int size, int classify) const;

    // ---- pieces carried in and out, weights, trucks and transport costs ----
    int GetCountImport(DWORD floorID, int type, int size, int classify, int rank, int uses) const;
    int GetCountExport(DWORD floorID, int type, int size, int classify, int rank, int uses) const;
    double GetImportWeight(DWORD floorID, int type, int size, int classify) const;
    double GetExportWeight(DWORD floorID, int type, int size, int classify) const;
    double GetImportTrackWeight(int track, DWORD transportID, DWORD floorID, int classify) const;
    double GetExportTrackWeight(int track, DWORD transportID, DWORD floorID, int classify) const;
    int GetImportTrackCount(int track, DWORD transportID) const;
    int GetExportTrackCount(int track, DWORD transportID) const;
    int GetImportTrackCost(int track, DWORD transportID) const;
    int GetExportTrackCost(int track, DWORD transportID) const;
    // The two middle arguments play no part.
    int GetImportCost(DWORD floorID, int, int, int classify) const;
    int GetExportCost(DWORD floorID, int, int, int classify) const;

    // ---- planning work of one shape and of the whole report ----
    // Layouts over the shape: its rectangles grouped where neighbours share
    // most of their height or are narrow together. The number of rectangles.
    int CreateModuleLayout(SModuleShape* shape);
    // Groups of rectangles, numbered from 0 in order of making; their number.
    static int GroupRects(const SArray<SRect2d>& rects, SArray<int>& group);
    // Links processed plywood casts to casts of linked shapes on floors that
    // begin within 14 days after, up to the durability; the planning step
    // of that name below.

    // ---- planning steps ----
    // Each posts its progress (first 0 done, then after every item) when a
    // receiver is given and stops with false, keeping what it did, once the
    // receiver is gone. The window forms post to a window and give its
    // message loop a turn; a null window runs without messages.
    bool CalcFloorDiversion() { return CalcFloorDiversion(HWND{}); }
    bool CreateModuleLayout(HWND window);
    bool CreateModuleLayout(SPlanProgress& progress);
    bool SetupModuleLayout(HWND window);
    bool SetupModuleLayout(SPlanProgress& progress);
    bool CalcAllMaterials(HWND window);
    bool CalcAllMaterials(SPlanProgress& progress);
    bool CalcFloorDiversion(HWND window);
    bool CalcFloorDiversion(SPlanProgress& progress);
    bool CalcAllModule(HWND window);
    bool CalcAllModule(SPlanProgress& progress);
    // The budget's table update and amounts; no progress.
    bool CalcBudgetReport(HWND window = nullptr);
    // The whole calculation. When only the schedule changed (changed is a
    // schedule) since a calculation later than the shapes, the layouts stay
    // and only diversion, counts and budget run again. A calculation that
    // stops early leaves the report marked as never calculated.
    bool CalcOption(CObject* changed, HWND window);
    bool CalcOption(CObject* changed, SPlanProgress& progress);

    // Formwork area in square millimetres of the part's shapes on the floor
    // with the class (0x7fffffff any): outlines plus their negative openings.
    double GetCastSpace(DWORD floorID, int classification) const;

    // Stored layout of parts from version 11 on (the part's version is passed).
    void Serialize(CArchive& ar, int version);
    // Older stored layout with its own version (11 when written).
    void SerializeOld(CArchive& ar);
    using CObject::Serialize;

private:
    SModuleUnitCost::UnitCost GetUnitCostRecord(int type, int size, int rank, bool* found = nullptr) const;
    template <class F>
    bool EditUnitCost(int type, int size, int rank, F&& edit);
    template <class F>
    void ForEachBatch(DWORD floorID, int type, int size, F&& f) const;
    int BatchRank(const SModule& module, const SModule::Count& batch) const;
    double BatchUnitCost(DWORD floorID, int type, int size, int rank, const SModule::Count& batch, int classify) const;
    int CountCarried(bool import, DWORD floorID, int type, int size, int classify, int rank, int uses) const;
    double CarriedWeight(bool import, DWORD floorID, int type, int size, int classify) const;
    double TrackWeight(bool import, int track, DWORD transportID, DWORD floorID, int classify) const;
    int TrackCount(bool import, int track, DWORD transportID) const;
    int TrackCost(bool import, int track, DWORD transportID) const;
    int CarriedCost(bool import, DWORD floorID, int classify) const;
    void ReadLayouts(CArchive& ar, ULONGLONG count, int version);
    void SortLayouts();
    void ClearCastLinks();
    // The diversion of one layout's processed plywood casts.
    void DivertLayout(INT_PTR index);
    // The steps' work; a null progress posts nothing.
    bool CreateLayouts(SPlanProgress* progress);
    bool SetupLayouts(SPlanProgress* progress);
    bool CalcLayouts(SPlanProgress* progress);
    bool DivertLayouts(SPlanProgress* progress);
    bool CountLayouts(SPlanProgress* progress);
    bool RunOption(CObject* changed, SPlanProgress* progress);
    template <class T>
    void StoreTable(CArchive& ar, T& table, CString& name, const CRuntimeClass* cls);

    DWORD m_dwID = 0x7fffffff;
    CString m_strName;
    COleDateTime m_calcTime;
    bool m_bTables = false;
    SModuleWeight m_weight;
    SModuleUnitCost m_unitCost;
    SBudgetReport m_budget;
    SModuleData* m_pData = nullptr;
    const SFloor* m_pFloors = nullptr;
    SModuleOption m_option;
    SConstructPlan m_plan;
    SModuleList m_modules;
    SPArray<SModuleLayout> m_layouts;
    int m_nNextLayout = 0;
    DWORD m_nNextCast = 0;
};
