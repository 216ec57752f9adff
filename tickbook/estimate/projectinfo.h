// [ProjectInfo]: an estimating order: the project, schedule, kind of order,
// ordered work items and free options, delivery, charging and the order's
// totals of its buildings' quantities.
#pragma once

#include "tickbook/worktree/checkinfo.h"

class SBuildingInfo;

// The numbered charge contents of an estimating order.
namespace OrderChargeContent {
enum : int {
    BasicCharge = 0,
    StructureLumpSum = 1,
    FinishLumpSum = 2,
    TotalHours = 3,
    Option0 = 4,
    Option11 = 15,
    EstimationStandard = 16,
    CalculationSheet = 17,
    CdDelivery = 18,
    Count = 19,
};
}

class SProjectInfo : public SCheckInfo {
    DECLARE_DYNCREATE(SProjectInfo)

public:
    enum : int { kFreeOptions = 12 };

    explicit SProjectInfo(CDatabase* database = nullptr);
    SProjectInfo(const SProjectInfo& other);
    // A copy on the source's database (not opened).
    explicit SProjectInfo(const SProjectInfo* other);
    SProjectInfo& operator=(const SProjectInfo& other);
    ~SProjectInfo() override;

    CStringW GetDefaultSQL() override { return u"[ProjectInfo]"; }
    void DoFieldExchange(CFieldExchange* fx) override;
    void Initialize() override;
    void CopyData(const SCheckList* other) override;
    void ContinueData(const SCheckList* other) override;
    bool Equality(const SCheckList* other) const override;
    bool IsAnyColumnDirty() override;
    int GetListType() const override;
    bool IsCategoryOf(int category) const override;

    // Charge type (low 16 bits of [ChargeType]) and its option bits (high 16).
    int GetChargeType() const { return m_ChargeType & 0xFFFF; }
    bool SetChargeType(int type);
    bool IsChargeOptionEnabled(int bit) const { return bit >= 0 && bit < 16 && (m_ChargeType >> (16 + bit) & 1) != 0; }
    void EnableChargeOption(int bit, bool on);
    int GetBasicChargeForWeb() const { return m_BasicCharge; }
    bool SetBasicChargeForWeb(int value);
    // Option numbers 0-27 are bits; 28-39 free options 0-11.
    bool IsOrderOptionEnabled(int option) const;
    void EnableOrderOption(int bit, bool on);
    CStringW GetOrderOptionText(int option, bool abbreviated) const;
    // Names a free option by its bit; at most 20 characters.
    bool SetOrderOptionText(int bit, const CStringW& text);
    bool IsHowToPresentEnabled(int bit) const { return bit >= 0 && bit < 32 && (m_HowToPresent >> bit & 1) != 0; }
    void EnableHowToPresent(int bit, bool on);
    bool IsClassEnabled() const { return m_OrderType == 1 || m_OrderType == 5; }
    int GetOutsourcingCosts() const { return m_OutsourcingCosts; }
    int GetEvaluationAmount() const { return m_EvaluationAmount; }

    static CStringW GetChargeTypeText(int type);
    static CStringW GetBasicChargeForWebText(int value);
    static CStringW GetHowToReturnText(int value);
    static CStringW GetClassText(int value);
    static CStringW GetHowToPresentText(int bit);
    static CStringW GetChargeOptionText(int bit);
    CStringW GetChargeTypeText() const { return GetChargeTypeText(GetChargeType()); }
    CStringW GetBasicChargeForWebText() const { return GetBasicChargeForWebText(m_BasicCharge); }
    CStringW GetHowToReturnText() const { return GetHowToReturnText(m_HowToReturn); }
    CStringW GetClassText() const { return GetClassText(m_Class); }
    // The texts of the set delivery bits 0-3 joined by " / ".
    CStringW GetHowToPresentText() const;

    // The bit of a free option (0-11), and the free option of a bit (-1 when none).
    static int FreeOptionBit(int option);
    static int FreeOptionOfBit(int bit);

    static int ListupData(SPArray<SProjectInfo>& rows, CDatabase* database, const char16_t* filter,
                          const char16_t* sort);
    static void ReleaseData(SPArray<SProjectInfo>& rows);

    // Charge contents of the order (0-18). The buildings are an array of
    // `count` building records; `term` is the price term of the order's
    // own contents.
    bool IsChargeContentEnabled(int content) const;
    static bool IsChargeContentUnitCostVariable(int content) { return content >= 1 && content <= 15; }
    CStringW GetChargeContentText(int content, bool abbreviated) const;
    CStringW GetChargeContentUnit(int content) const;
    double GetChargeContentValue(SBuildingInfo* const* buildings, int count, int content) const;
    int GetChargeContentUnitCost(int content, bool raw) const;
    bool SetChargeContentUnitCost(int content, int cost);
    int GetChargeContentPrice(SBuildingInfo* const* buildings, int count, int content, int term) const;
    // The order's total: its lump sum, or every building priced by the term
    // in force at its creation plus the order's own contents.
    int CalcPrice(SBuildingInfo* const* buildings, int count, int term) const;

    // The [ListID] of the order's buildings in the cursor's order.
    bool GetBuildingIDs(SArray<DWORD>& ids);
    // Totals the buildings' quantities into the order (not written).
    bool CalcQuantity(SBuildingInfo* const* buildings, int count);
    int GetWorkerIDs(SBuildingInfo* const* buildings, int count, SArray<DWORD>& ids) const;
    double GetWorkingHours(SBuildingInfo* const* buildings, int count, bool withFinished) const;
    int GetWorkingHours(SBuildingInfo* const* buildings, int count, SMap<DWORD, double>& map, bool withFinished) const;
    int GetSharingRate(SBuildingInfo* const* buildings, int count, SMap<DWORD, double>& map, bool withFinished) const;
    void GetWorkingHoursofUsers(SBuildingInfo* const* buildings, int count, SArray<DWORD>* ids,
                                SArray<double>* hours) const;
    // Days from the earlier of today and the first building start to the
    // last building end; 0 without an end on or after that day.
    int GetWorkingDays(SBuildingInfo* const* buildings, int count) const;
    // Whole days from the order's creation to the first building start.
    int GetWaitDays(SBuildingInfo* const* buildings, int count) const;
    void GetWorkingDaysofUsers(SBuildingInfo* const* buildings, int count, SArray<DWORD>* ids,
                               SArray<int>* days) const;
    int GetWorkingDays(SBuildingInfo* const* buildings, int count, SMap<DWORD, int>& map, bool withFinished) const;
    // Base, header and order columns in bind order.
    static staffdesk::ColumnList GetOrderColumns();

    DWORD m_ProjectID;
    COleDateTime m_ScheduledStartDate;
    COleDateTime m_ScheduledFinishDate;
    COleDateTime m_ScheduledChargeDate;
    int m_OrderType;
    int m_OrderOption;
    CStringW m_OptionText[kFreeOptions];
    int m_HowToPresent;
    int m_HowToReturn;
    int m_ChargeType;
    int m_UnitCost[2];
    CStringW m_OptionUnit[kFreeOptions];
    int m_OptionUnitCost[kFreeOptions];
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
    double m_OptionAmount[kFreeOptions];
    int m_Discount;
    DWORD m_ChargeID;
    int m_Class;
    double m_MeterPickUpSpace;
    double m_MeterSpanSpace;
    double m_SpotPickUpSpace;
    CStringW m_SetChargeItemName;
    int m_BasicCharge;
    int m_OutsourcingCosts;
    int m_EvaluationAmount;

protected:
    // Trims the option texts and units as well.
    void AfterFetch() override;

private:
    void InitializeOrder();
};

class SProjectInfoBulk : public SCheckInfoBulk {
public:
    explicit SProjectInfoBulk(CDatabase* database = nullptr);

    // Column of an order column in the bulk list.
    static int ColumnOf(const char16_t* name);

    DWORD GetProjectID(int row) const { return Number(u"[ProjectID]", row); }
    int GetOrderType(int row) const { return static_cast<int>(Number(u"[OrderType]", row)); }
    int GetOrderOption(int row) const { return static_cast<int>(Number(u"[OrderOption]", row)); }
    int GetHowToPresent(int row) const { return static_cast<int>(Number(u"[HowToPresent]", row)); }
    int GetHowToReturn(int row) const { return static_cast<int>(Number(u"[HowToReturn]", row)); }
    int GetChargeType(int row) const { return static_cast<int>(Number(u"[ChargeType]", row)); }
    int GetBasicChargeForWeb(int row) const { return static_cast<int>(Number(u"[BasicCharge]", row)); }
    int GetDiscount(int row) const { return static_cast<int>(Number(u"[Discount]", row)); }
    int GetOursourcingCosts(int row) const { return static_cast<int>(Number(u"[OutsourcingCosts]", row)); }
    int GetEvaluationAmount(int row) const { return static_cast<int>(Number(u"[EvaluationAmount]", row)); }
    DWORD GetChargeID(int row) const { return Number(u"[ChargeID]", row); }
    int GetClass(int row) const { return static_cast<int>(Number(u"[Class]", row)); }
    COleDateTime GetScheduledStartDate(int row) const { return GetDate(ColumnOf(u"[ScheduledStartDate]"), row); }
    COleDateTime GetScheduledFinishDate(int row) const { return GetDate(ColumnOf(u"[ScheduledFinishDate]"), row); }
    COleDateTime GetScheduledChargeDate(int row) const { return GetDate(ColumnOf(u"[ScheduledChargeDate]"), row); }
    double GetForecastedCastSpace(int row) const { return Real(u"[ForecastedCastSpace]", row); }
    double GetCastSpace(int row) const { return Real(u"[CastSpace]", row); }
    double GetSheetPileSpace(int row) const { return Real(u"[SheetPileSpace]", row); }
    double GetInsulationSpace(int row) const { return Real(u"[InsulationSpace]", row); }
    double GetGeneralFloor(int row) const { return Real(u"[GeneralFloor]", row); }
    double GetSemigeneralFloor(int row) const { return Real(u"[SemigeneralFloor]", row); }
    double GetCopyFloor(int row) const { return Real(u"[CopyFloor]", row); }
    double GetSemicopyFloor(int row) const { return Real(u"[SemicopyFloor]", row); }
    double GetConcreteVolume(int row) const { return Real(u"[ConcreteVolume]", row); }
    double GetConcreteGeneral(int row) const { return Real(u"[ConcreteGeneral]", row); }
    double GetConcreteCopy(int row) const { return Real(u"[ConcreteCopy]", row); }
    double GetReinforcedWeight(int row) const { return Real(u"[ReinforcedWeight]", row); }
    double GetMeterPickUpSpace(int row) const { return Real(u"[MeterPickUpSpace]", row); }
    double GetMeterSpanSpace(int row) const { return Real(u"[MeterSpanSpace]", row); }
    double GetSpotPickUpSpace(int row) const { return Real(u"[SpotPickUpSpace]", row); }
    int GetUnitCost(int row, int index) const;
    CStringW GetOptionText(int row, int option) const;
    CStringW GetOptionUnit(int row, int option) const;
    int GetOptionUnitCost(int row, int option) const;
    double GetOptionAmount(int row, int option) const;
    CStringW GetSetChargeItemName(int row, int index) const;

private:
    DWORD Number(const char16_t* name, int row) const { return GetNumber(ColumnOf(name), row); }
    double Real(const char16_t* name, int row) const { return GetReal(ColumnOf(name), row); }
    CStringW Option(const char16_t* stem, int row, int option) const;
};
