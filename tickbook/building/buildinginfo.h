// [BuildingInfo]: one building of an estimating order, with what pricing
// needs (use, floor space, structure, foundation, construction sections,
// measured quantities, option amounts, unit costs) and two archived lists
// in long-binary columns of the row: the floor list and the staff's working
// time. SBuildingInfoBulk lists the rows with both lists in one query.
#pragma once

#include "platform/core/file.h"
#include "tickbook/building/floorinfo.h"
#include "tickbook/building/workcontent.h"
#include "tickbook/worktree/checklist.h"

class SProjectInfo;

class SBuildingInfo : public SCheckList {
    DECLARE_DYNCREATE(SBuildingInfo)

public:
    explicit SBuildingInfo(CDatabase* database = nullptr);
    // A detached copy.
    SBuildingInfo(const SBuildingInfo& other);
    // A copy on the source's database (not opened).
    explicit SBuildingInfo(const SBuildingInfo* other);
    SBuildingInfo& operator=(const SBuildingInfo& other);
    ~SBuildingInfo() override;

    void Close() override { CRecordset::Close(); }
    CStringW GetDefaultSQL() override { return u"[BuildingInfo]"; }
    void DoFieldExchange(CFieldExchange* fx) override;
    void Initialize() override;
    void CopyData(const SCheckList* other) override;
    // Carries the building into a continued order: texts and all building
    // columns, the floor list when it is the source row's; no working time.
    void ContinueData(const SCheckList* other) override;
    bool Equality(const SCheckList* other) const override;
    bool IsAnyColumnDirty() override;

    bool IsFloorInfoValid() const { return (m_dwValidFlags & FloorListRead) != 0; }
    bool IsWorkContentValid() const { return (m_dwValidFlags & WorkContentRead) != 0; }
    void ValidateFloorInfo(bool on) { SetValid(FloorListRead, on); }
    void ValidateWorkContent(bool on) { SetValid(WorkContentRead, on); }

    // The archived lists of the row ([ListID]) through the database (the
    // record's own when null). A list is written only while it is the row's.
    bool ReadFloorInfo(CDatabase* database = nullptr);
    bool WriteFloorInfo(CDatabase* database = nullptr);
    bool ReadWorkContent(CDatabase* database = nullptr);
    bool WriteWorkContent(CDatabase* database = nullptr);

    bool IsStructureEnabled(int bit) const { return Bit(m_StructureStyle, bit); }
    bool IsFoundationEnabled(int bit) const { return Bit(m_FoundationStyle, bit); }
    bool IsOrderOptionEnabled(int bit) const { return Bit(m_OrderOption, bit); }
    bool IsSStructBasePriceEnabled(int bit) const { return Bit(m_SStructureBasePrice, bit); }
    void EnableStructure(int bit, bool on) { SetBit(m_StructureStyle, bit, on); }
    void EnableFoundation(int bit, bool on) { SetBit(m_FoundationStyle, bit, on); }
    void EnableOrderOption(int bit, bool on) { SetBit(m_OrderOption, bit, on); }
    void EnableSStructBasePrice(int bit, bool on) { SetBit(m_SStructureBasePrice, bit, on); }
    static CStringW GetFoundationText(int bit);
    static CStringW GetOrderOptionText(int bit);
    static CStringW GetSStructBasePriceText(int bit);
    // The texts of the set bits joined by " / ".
    CStringW GetFoundationText() const;
    CStringW GetOrderOptionText() const;
    CStringW GetSStructBasePriceText() const;

    // Totals the floor list into the quantity columns; `merge` prices every
    // floor as general.
    bool CalcFloorTotal(bool merge);

    // Working time of the building's staff.
    int GetWorkerIDs(SArray<DWORD>& ids, bool withFinished) const { return m_WorkContent.GetWorkerIDs(ids, withFinished); }
    int GetWorkingHours(SMap<DWORD, double>& map, bool withFinished) const { return m_WorkContent.GetWorkingHours(map, withFinished); }
    int GetSharingRate(SMap<DWORD, double>& map, bool withFinished) const { return m_WorkContent.GetSharingRate(map, withFinished); }
    int GetEstimationHours(SMap<DWORD, double>& map, bool withFinished) const { return m_WorkContent.GetEstimationHours(map, withFinished); }
    int GetQuestionHours(SMap<DWORD, double>& map, bool withFinished) const { return m_WorkContent.GetQuestionHours(map, withFinished); }
    int GetOthersHours(SMap<DWORD, double>& map, bool withFinished) const { return m_WorkContent.GetOthersHours(map, withFinished); }
    double GetWorkingHours(bool withFinished) const { return m_WorkContent.GetWorkingHours(withFinished); }
    // Adds every entry's hours (finished or not) to the arrays, so several
    // buildings can be totalled into one pair; only IDs when `hours` is null.
    void GetWorkingHoursofUsers(SArray<DWORD>* ids, SArray<double>* hours) const;
    // The first start and last end of all entries; status invalid without entries.
    COleDateTime GetWorkingStartDate() const { return WorkingBound(true); }
    COleDateTime GetWorkingEndDate() const { return WorkingBound(false); }
    void GetWorkingDaysofUsers(SArray<DWORD>* ids, SArray<COleDateTime>* starts, SArray<COleDateTime>* ends) const {
        m_WorkContent.GetWorkingDateOfUsers(*ids, *starts, *ends, true);
    }

    static int ListupData(SPArray<SBuildingInfo>& rows, CDatabase* database, const char16_t* filter,
                          const char16_t* sort);
    static void ReleaseData(SPArray<SBuildingInfo>& rows);

    static staffdesk::ColumnList GetBuildingColumns();

    // Charge contents of the building (codes 0-30, see BuildingChargeContent)
    // under its order and the price term in force for the building.
    bool IsChargeContentEnabled(const SProjectInfo* order, int content, int term) const;
    static bool IsChargeContentUnitCostVariable(int content);
    CStringW GetChargeContentText(const SProjectInfo* order, int content, bool brief) const;
    double GetChargeContentValue(const SProjectInfo* order, int content, int term) const;
    CStringW GetChargeContentUnit(const SProjectInfo* order, int content, int term) const;
    int GetChargeContentUnitCost(const SProjectInfo* order, int content, int term) const;
    int GetChargeContentPrice(const SProjectInfo* order, int content, int term) const;
    // The sum of the prices of all charge contents.
    int CalcPriceNormal(const SProjectInfo* order, int term) const;
    // Stores a unit cost of a stored-cost content that applies; the free
    // options' costs are the order's (shared by its buildings).
    bool SetChargeContentUnitCost(SProjectInfo* order, int content, int cost, int term);
    // True for state 0 or 1 when the content's quantity is exactly 0.
    bool CheckSStructureState(const SProjectInfo* order, int content, unsigned state, int term) const;

    DWORD m_BuildingID;
    DWORD m_UseID;
    double m_TotalFloorSpace;
    DWORD m_ScheduledWorkerID;
    DWORD m_StructureStyle;
    DWORD m_FoundationStyle;
    DWORD m_OrderOption;
    int m_SpanSize;
    double m_ForecastedCastSpace;
    double m_CastSpace;
    double m_InsulationSpace;
    double m_SheetPileSpace;
    double m_GeneralFloor;
    double m_SemigeneralFloor;
    double m_CopyFloor;
    double m_SemicopyFloor;
    double m_ConcreteVolume;
    double m_ConcreteGeneral;
    double m_ConcreteCopy;
    double m_ReinforcedWeight;
    double m_OptionAmount[12];
    int m_UnitCost[2];
    int m_SpanSizeSection;
    double m_MeterPickUpSpace;
    double m_MeterSpanSpace;
    double m_SpotPickUpSpace;
    DWORD m_SStructureBasePrice;
    double m_SStructAmount[2];
    int m_SStructUnitCost[2];
    int m_MeterPickUpUnitCost;
    int m_MeterSpanUnitCost;
    int m_SpotPickUpUnitCost;

    SFloorInfo m_FloorInfo;
    SWorkContent m_WorkContent;

private:
    static bool Bit(DWORD set, int bit) { return bit >= 0 && bit < 32 && (set >> bit & 1u) != 0; }
    static void SetBit(DWORD& set, int bit, bool on) {
        if (bit < 0 || bit >= 32) return;
        set = on ? (set | 1u << bit) : (set & ~(1u << bit));
    }
    void SetValid(DWORD bit, bool on) { m_dwValidFlags = on ? (m_dwValidFlags | bit) : (m_dwValidFlags & ~bit); }
    void InitializeBuilding();
    COleDateTime WorkingBound(bool start) const;
};

class SBuildingInfoBulk : public SCheckListBulk {
public:
    explicit SBuildingInfoBulk(CDatabase* database = nullptr);

    DWORD GetBuildingID(int row) const { return GetNumber(10, row); }
    DWORD GetUseID(int row) const { return GetNumber(11, row); }
    double GetTotalFloorSpace(int row) const { return GetReal(12, row); }
    DWORD GetScheduledWorkerID(int row) const { return GetNumber(13, row); }
    DWORD GetStructureStyle(int row) const { return GetNumber(14, row); }
    DWORD GetFoundationStyle(int row) const { return GetNumber(15, row); }
    DWORD GetOrderOption(int row) const { return GetNumber(16, row); }
    int GetSpanSize(int row) const { return static_cast<int>(GetNumber(17, row)); }
    double GetForecastedCastSpace(int row) const { return GetReal(18, row); }
    double GetCastSpace(int row) const { return GetReal(19, row); }
    double GetInsulationSpace(int row) const { return GetReal(20, row); }
    double GetSheetPileSpace(int row) const { return GetReal(21, row); }
    double GetGeneralFloor(int row) const { return GetReal(22, row); }
    double GetSemigeneralFloor(int row) const { return GetReal(23, row); }
    double GetCopyFloor(int row) const { return GetReal(24, row); }
    double GetSemicopyFloor(int row) const { return GetReal(25, row); }
    double GetConcreteVolume(int row) const { return GetReal(26, row); }
    double GetConcreteGeneral(int row) const { return GetReal(27, row); }
    double GetConcreteCopy(int row) const { return GetReal(28, row); }
    double GetReinforcedWeight(int row) const { return GetReal(29, row); }
    double GetOptionAmount(int row, int option) const;
    int GetUnitCost(int row, int index) const { return static_cast<int>(GetNumber(34 + index, row)); }
    int GetSpanSizeSection(int row) const { return static_cast<int>(GetNumber(38, row)); }
    double GetMeterPickUpSpace(int row) const { return GetReal(39, row); }
    double GetMeterSpanSpace(int row) const { return GetReal(40, row); }
    double GetSpotPickUpSpace(int row) const { return GetReal(41, row); }
    DWORD GetSStructureBasePrice(int row) const { return GetNumber(44, row); }
    double GetSStructAmount(int row, int index) const { return GetReal(45 + index, row); }
    int GetSStructUnitCost(int row, int index) const { return static_cast<int>(GetNumber(47 + index, row)); }
    int GetMeterPickUpUnitCost(int row) const { return static_cast<int>(GetNumber(49, row)); }
    int GetMeterSpanUnitCost(int row) const { return static_cast<int>(GetNumber(50, row)); }
    int GetSpotPickUpUnitCost(int row) const { return static_cast<int>(GetNumber(51, row)); }
    // Attaches `file` to the row's stored list (not growable); false for a
    // NULL or empty column, leaving `file` alone.
    bool GetFloorInfo(int row, CMemFile& file) const { return Attach(36, row, file); }
    bool GetWorkContent(int row, CMemFile& file) const { return Attach(37, row, file); }

private:
    bool Attach(int column, int row, CMemFile& file) const;
};
