#include "tickbook/estimate/projectinfo.h"

#include <cmath>

#include "staffdesk/records/listing.h"

using namespace staffdesk;

IMPLEMENT_DYNCREATE(SProjectInfo, SCheckInfo)

namespace {

using R = SProjectInfo;
#define KIV_KEY(name, m) KIV_COLUMN(R, name, Long, Long, 0, 0, None, m)
#define KIV_LONG(name, m) KIV_COLUMN(R, name, Long, Long, 0, 0, None, m)
#define KIV_INT(name, m) KIV_COLUMN(R, name, Int, Int, 0, 0, None, m)
#define KIV_REAL(name, m) KIV_COLUMN(R, name, Double, Double, 0, 0, None, m)
#define KIV_OPTION(n)                                                        \
    KIV_TEXT(R, u"[OrderOptionText" #n "]", 200, 100, m_OptionText[n])
#define KIV_UNIT(n) KIV_TEXT(R, u"[OptionUnit" #n "]", 40, 20, m_OptionUnit[n])
#define KIV_UNITCOST(n) KIV_LONG(u"[OptionUnitCost" #n "]", m_OptionUnitCost[n])
#define KIV_AMOUNT(n) KIV_REAL(u"[OptionAmount" #n "]", m_OptionAmount[n])

const Column kOrderColumns[81] = {
    KIV_KEY(u"[ProjectID]", m_ProjectID),
    KIV_DATE(R, u"[ScheduledStartDate]", m_ScheduledStartDate),
    KIV_DATE(R, u"[ScheduledFinishDate]", m_ScheduledFinishDate),
    KIV_DATE(R, u"[ScheduledChargeDate]", m_ScheduledChargeDate),
    KIV_INT(u"[OrderType]", m_OrderType),
    KIV_INT(u"[OrderOption]", m_OrderOption),
    KIV_OPTION(0), KIV_OPTION(1), KIV_OPTION(2), KIV_OPTION(3),
    KIV_INT(u"[HowToPresent]", m_HowToPresent),
    KIV_INT(u"[HowToReturn]", m_HowToReturn),
    KIV_INT(u"[ChargeType]", m_ChargeType),
    KIV_INT(u"[UnitCost0]", m_UnitCost[0]),
    KIV_INT(u"[UnitCost1]", m_UnitCost[1]),
    KIV_UNIT(0), KIV_UNIT(1), KIV_UNIT(2), KIV_UNIT(3),
    KIV_UNITCOST(0), KIV_UNITCOST(1), KIV_UNITCOST(2), KIV_UNITCOST(3),
    KIV_REAL(u"[ForecastedCastSpace]", m_ForecastedCastSpace),
    KIV_REAL(u"[CastSpace]", m_CastSpace),
    KIV_REAL(u"[InsulationSpace]", m_InsulationSpace),
    KIV_REAL(u"[SheetPileSpace]", m_SheetPileSpace),
    KIV_REAL(u"[GeneralFloor]", m_GeneralFloor),
    KIV_REAL(u"[SemigeneralFloor]", m_SemigeneralFloor),
    KIV_REAL(u"[CopyFloor]", m_CopyFloor),
    KIV_REAL(u"[SemicopyFloor]", m_SemicopyFloor),
    KIV_REAL(u"[ConcreteVolume]", m_ConcreteVolume),
    KIV_REAL(u"[ConcreteGeneral]", m_ConcreteGeneral),
    KIV_REAL(u"[ConcreteCopy]", m_ConcreteCopy),
    KIV_REAL(u"[ReinforcedWeight]", m_ReinforcedWeight),
    KIV_AMOUNT(0), KIV_AMOUNT(1), KIV_AMOUNT(2), KIV_AMOUNT(3),
    KIV_LONG(u"[Discount]", m_Discount),
    KIV_KEY(u"[ChargeID]", m_ChargeID),
    KIV_INT(u"[Class]", m_Class),
    KIV_REAL(u"[MeterPickUpSpace]", m_MeterPickUpSpace),
    KIV_REAL(u"[MeterSpanSpace]", m_MeterSpanSpace),
    KIV_REAL(u"[SpotPickUpSpace]", m_SpotPickUpSpace),
    KIV_OPTION(4), KIV_OPTION(5),
    KIV_UNIT(4), KIV_UNIT(5),
    KIV_UNITCOST(4), KIV_UNITCOST(5),
    KIV_AMOUNT(4), KIV_AMOUNT(5),
    KIV_TEXT(R, u"[SetChargeItemName]", 100, 50, m_SetChargeItemName),
    KIV_OPTION(6), KIV_OPTION(7), KIV_OPTION(8), KIV_OPTION(9), KIV_OPTION(10), KIV_OPTION(11),
    KIV_UNIT(6), KIV_UNIT(7), KIV_UNIT(8), KIV_UNIT(9), KIV_UNIT(10), KIV_UNIT(11),
    KIV_UNITCOST(6), KIV_UNITCOST(7), KIV_UNITCOST(8), KIV_UNITCOST(9), KIV_UNITCOST(10), KIV_UNITCOST(11),
    KIV_AMOUNT(6), KIV_AMOUNT(7), KIV_AMOUNT(8), KIV_AMOUNT(9), KIV_AMOUNT(10), KIV_AMOUNT(11),
    KIV_INT(u"[BasicCharge]", m_BasicCharge),
    KIV_LONG(u"[OutsourcingCosts]", m_OutsourcingCosts),
    KIV_LONG(u"[EvaluationAmount]", m_EvaluationAmount),
};

const auto kAll = [] {
    std::array<Column, 117> all{};
    size_t n = 0;
    for (const Column& c : tickbook::kCheckListColumns) all[n++] = c;
    for (const Column& c : tickbook::kCheckInfoColumns) all[n++] = c;
    for (const Column& c : kOrderColumns) all[n++] = c;
    return all;
}();

// Free options 0-11 by bit; and the fixed work items with their short texts.
constexpr int kFreeBits[12] = {28, 29, 30, 31, 27, 26, 11, 20, 21, 22, 24, 25};
struct OptionText {
    const char16_t* full;
    const char16_t* brief;
};
const OptionText kOptionTexts[32] = {
    {u"型枠", u"型枠"}, {u"コンクリート", u"Con."}, {u"鉄筋", u"鉄筋"}, {u"鉄骨", u"鉄骨"},
    {u"土工事", u"土工事"}, {u"内装", u"内装"}, {u"外装", u"外装"}, {u"建具", u"建具"},
    {u"工区割(平面)", u"工区割(平)"}, {u"型枠予算計画", u"計画"}, {u"工区割(断面)", u"工区割(断)"}, {nullptr, nullptr},
    {u"仕上", u"仕上"}, {u"矢板", u"矢板"}, {u"断熱", u"断熱"}, {u"デッキ", u"デッキ"},
    {u"PC", u"PC"}, {u"メーター拾い", u"m拾い"}, {u"メーター工区割り", u"m工区割"}, {u"箇所拾い", u"箇所拾"},
    {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, {u"外構", u"外構"},
    {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
    {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
};

bool Near(double a, double b) { return std::fabs(a - b) <= 0.0001; }

CStringW TextOf(int value, std::initializer_list<const char16_t*> texts) {
    if (value < 0 || static_cast<size_t>(value) >= texts.size()) return CStringW();
    return texts.begin()[value];
}

// The bit of an option number; -1 outside 0-39.
int BitOfOption(int option) {
    if (option >= 0 && option <= 27) return option;
    if (option >= 28 && option <= 39) return kFreeBits[option - 28];
    return -1;
}

}  // namespace

ColumnList SProjectInfo::GetOrderColumns() { return kAll; }

int SProjectInfo::FreeOptionBit(int option) { return option >= 0 && option < kFreeOptions ? kFreeBits[option] : -1; }

int SProjectInfo::FreeOptionOfBit(int bit) {
    for (int i = 0; i < kFreeOptions; ++i)
        if (kFreeBits[i] == bit) return i;
    return -1;
}

SProjectInfo::SProjectInfo(CDatabase* database) : SCheckInfo(database) {
    m_nFields = 117;
    Initialize();
}

SProjectInfo::SProjectInfo(const SProjectInfo& other) : SCheckInfo(static_cast<CDatabase*>(nullptr)) {
    m_nFields = 117;
    Initialize();
    CopyData(&other);
}

SProjectInfo::SProjectInfo(const SProjectInfo* other) : SCheckInfo(other->m_pDatabase) {
    m_nFields = 117;
    Initialize();
    CopyData(other);
}

SProjectInfo& SProjectInfo::operator=(const SProjectInfo& other) {
    CopyData(&other);
    return *this;
}

SProjectInfo::~SProjectInfo() { Close(); }

void SProjectInfo::DoFieldExchange(CFieldExchange* fx) {
    SCheckInfo::DoFieldExchange(fx);
    ExchangeColumns(fx, this, kOrderColumns, DateExchange::NullFromStatus);
}

bool SProjectInfo::IsAnyColumnDirty() { return SCheckInfo::IsAnyColumnDirty() || AnyColumnDirty(*this, this, kOrderColumns); }

void SProjectInfo::InitializeOrder() {
    m_ProjectID = kNone;
    m_ScheduledStartDate = COleDateTime::GetCurrentTime();
    m_ScheduledFinishDate = m_ScheduledStartDate + COleDateTimeSpan(1, 0, 0, 0);
    m_ScheduledChargeDate.SetStatus(COleDateTime::null);
    m_OrderType = 0;
    m_OrderOption = 0x1001;
    m_HowToPresent = 4;
    m_HowToReturn = 2;
    m_ChargeType = 0x10000;
    m_UnitCost[0] = m_UnitCost[1] = 0;
    for (int i = 0; i < kFreeOptions; ++i) {
        m_OptionText[i].Empty();
        m_OptionUnit[i].Empty();
        m_OptionUnitCost[i] = 0;
        m_OptionAmount[i] = 0;
    }
    for (double* d : {&m_ForecastedCastSpace, &m_CastSpace, &m_InsulationSpace, &m_SheetPileSpace, &m_GeneralFloor,
                      &m_SemigeneralFloor, &m_CopyFloor, &m_SemicopyFloor, &m_ConcreteVolume, &m_ConcreteGeneral,
                      &m_ConcreteCopy, &m_ReinforcedWeight, &m_MeterPickUpSpace, &m_MeterSpanSpace, &m_SpotPickUpSpace})
        *d = 0;
    m_Discount = 0;
    m_ChargeID = kNone;
    m_Class = 0;
    m_SetChargeItemName.Empty();
    m_BasicCharge = m_OutsourcingCosts = m_EvaluationAmount = 0;
}

void SProjectInfo::Initialize() {
    SCheckInfo::Initialize();
    m_ParentID = kNone;
    InitializeOrder();
}

void SProjectInfo::CopyData(const SCheckList* other) {
    SCheckInfo::CopyData(other);
    if (const auto* p = dynamic_cast<const SProjectInfo*>(other); p != nullptr && p != this) CopyColumns(this, p, kOrderColumns);
}

void SProjectInfo::ContinueData(const SCheckList* other) {
    SCheckInfo::ContinueData(other);
    const auto* p = dynamic_cast<const SProjectInfo*>(other);
    if (p == nullptr || p == this) return;
    m_ProjectID = p->m_ProjectID;
    m_OrderType = p->m_OrderType;
    m_OrderOption = p->m_OrderOption;
    m_ChargeType = p->m_ChargeType;
    m_HowToPresent = p->m_HowToPresent;
    m_HowToReturn = p->m_HowToReturn;
    m_UnitCost[0] = p->m_UnitCost[0];
    m_UnitCost[1] = p->m_UnitCost[1];
    for (int i = 0; i < kFreeOptions; ++i) {
        m_OptionText[i] = p->m_OptionText[i];
        m_OptionUnit[i] = p->m_OptionUnit[i];
        m_OptionUnitCost[i] = p->m_OptionUnitCost[i];
        m_OptionAmount[i] = p->m_OptionAmount[i];
    }
    m_Class = p->m_Class;
    m_SetChargeItemName = p->m_SetChargeItemName;
}

bool SProjectInfo::Equality(const SCheckList* other) const {
    const auto* o = dynamic_cast<const SProjectInfo*>(other);
    if (o == nullptr) return false;
    if (m_UnitCost[0] != o->m_UnitCost[0] || m_UnitCost[1] != o->m_UnitCost[1] ||
        m_SetChargeItemName != o->m_SetChargeItemName || m_ProjectID != o->m_ProjectID ||
        m_OrderType != o->m_OrderType || m_OrderOption != o->m_OrderOption || m_ChargeType != o->m_ChargeType ||
        m_HowToPresent != o->m_HowToPresent || m_HowToReturn != o->m_HowToReturn || m_BasicCharge != o->m_BasicCharge ||
        m_Discount != o->m_Discount || m_OutsourcingCosts != o->m_OutsourcingCosts ||
        m_EvaluationAmount != o->m_EvaluationAmount || m_ChargeID != o->m_ChargeID || m_Class != o->m_Class)
        return false;
    for (int i = 0; i < kFreeOptions; ++i)
        if (m_OptionText[i] != o->m_OptionText[i] || m_OptionUnit[i] != o->m_OptionUnit[i] ||
            m_OptionUnitCost[i] != o->m_OptionUnitCost[i] || m_OptionAmount[i] != o->m_OptionAmount[i])
            return false;
    if (!DatesEqual(m_ScheduledStartDate, o->m_ScheduledStartDate) ||
        !DatesEqual(m_ScheduledFinishDate, o->m_ScheduledFinishDate) ||
        !DatesEqual(m_ScheduledChargeDate, o->m_ScheduledChargeDate))
        return false;
    const double SProjectInfo::*quantities[] = {
        &SProjectInfo::m_ForecastedCastSpace, &SProjectInfo::m_CastSpace,        &SProjectInfo::m_InsulationSpace,
        &SProjectInfo::m_SheetPileSpace,      &SProjectInfo::m_GeneralFloor,     &SProjectInfo::m_SemigeneralFloor,
        &SProjectInfo::m_CopyFloor,           &SProjectInfo::m_SemicopyFloor,    &SProjectInfo::m_ConcreteVolume,
        &SProjectInfo::m_ConcreteGeneral,     &SProjectInfo::m_ConcreteCopy,     &SProjectInfo::m_ReinforcedWeight,
        &SProjectInfo::m_MeterPickUpSpace,    &SProjectInfo::m_MeterSpanSpace,   &SProjectInfo::m_SpotPickUpSpace};
    for (auto q : quantities)
        if (!Near(this->*q, o->*q)) return false;
    return SCheckInfo::Equality(other);
}

int SProjectInfo::GetListType() const {
    static constexpr int kTypes[7] = {FormworkEstimationDesign, FormworkEstimationConstruction, FormworkEstimationRevision,
                                      BuildingEstimation,       FormworkEstimationDesign,       FormworkEstimationConstruction,
                                      FormworkEstimationDesign};
    return m_OrderType >= 0 && m_OrderType < 7 ? kTypes[m_OrderType] : 0x7FFFFFFF;
}

bool SProjectInfo::IsCategoryOf(int category) const {
    const int t = m_OrderType;
    const bool formwork = t == 0 || t == 1 || t == 2 || t == 4 || t == 5 || t == 6;
    switch (category) {
    case ListCategory::All:
    case ListCategory::Estimation: return true;
    case ListCategory::EstimationGeneral: return t == 3;
    case ListCategory::EstimationFormwork: return formwork;
    case ListCategory::EstimationFormworkDesign: return t == 0 || t == 4 || t == 6;
    case ListCategory::EstimationFormworkConstruction: return t == 1 || t == 5;
    case ListCategory::EstimationFormworkRevision: return t == 2;
    default: return false;
    }
}

void SProjectInfo::AfterFetch() {
    SCheckInfo::AfterFetch();
    for (int i = 0; i < kFreeOptions; ++i) {
        m_OptionText[i].TrimRight(u' ');
        m_OptionUnit[i].TrimRight(u' ');
    }
}

// ---- coded columns ---------------------------------------------------------------------

bool SProjectInfo::SetChargeType(int type) {
    if (type < 0 || type > 2) return false;
    m_ChargeType = static_cast<int>((static_cast<unsigned>(m_ChargeType) & 0xFFFF0000u) | static_cast<unsigned>(type));
    return true;
}

void SProjectInfo::EnableChargeOption(int bit, bool on) {
    if (bit < 0 || bit >= 16) return;
    const unsigned mask = 1u << (16 + bit);
    const unsigned v = static_cast<unsigned>(m_ChargeType);
    m_ChargeType = static_cast<int>(on ? (v | mask) : (v & ~mask));
}

bool SProjectInfo::SetBasicChargeForWeb(int value) {
    if (value < 0 || value > 2) return false;
    m_BasicCharge = value;
    return true;
}

bool SProjectInfo::IsOrderOptionEnabled(int option) const {
    const int bit = BitOfOption(option);
    return bit >= 0 && (static_cast<unsigned>(m_OrderOption) >> bit & 1u) != 0;
}

void SProjectInfo::EnableOrderOption(int bit, bool on) {
    if (bit < 0 || bit >= 32) return;
    const unsigned v = static_cast<unsigned>(m_OrderOption);
    m_OrderOption = static_cast<int>(on ? (v | 1u << bit) : (v & ~(1u << bit)));
}

CStringW SProjectInfo::GetOrderOptionText(int option, bool abbreviated) const {
    const int bit = BitOfOption(option);
    if (bit < 0) return CStringW();
    if (const int free = FreeOptionOfBit(bit); free >= 0) return m_OptionText[free];
    return abbreviated ? kOptionTexts[bit].brief : kOptionTexts[bit].full;
}

bool SProjectInfo::SetOrderOptionText(int bit, const CStringW& text) {
    const int free = FreeOptionOfBit(bit);
    if (free < 0 || text.GetLength() > 20) return false;
    m_OptionText[free] = text;
    return true;
}

void SProjectInfo::EnableHowToPresent(int bit, bool on) {
    if (bit < 0 || bit > 4) return;
    const unsigned v = static_cast<unsigned>(m_HowToPresent);
    m_HowToPresent = static_cast<int>(on ? (v | 1u << bit) : (v & ~(1u << bit)));
}

CStringW SProjectInfo::GetChargeTypeText(int type) { return TextOf(type, {u"数量単価", u"時間単価", u"一式金額"}); }
CStringW SProjectInfo::GetBasicChargeForWebText(int value) { return TextOf(value, {u"40,000", u"20,000", u"0"}); }
CStringW SProjectInfo::GetHowToReturnText(int value) { return TextOf(value, {u"宅配", u"持ち帰り", u"返却不要"}); }
CStringW SProjectInfo::GetClassText(int value) { return TextOf(value, {u"スタンダード", u"ミドルクラス", u"ハイクラス"}); }
CStringW SProjectInfo::GetHowToPresentText(int bit) {
    return TextOf(bit, {u"計算書", u"積算基準", u"データ(メール)", u"データ(CD)"});
}
CStringW SProjectInfo::GetChargeOptionText(int bit) { return TextOf(bit, {u"基本料金"}); }

CStringW SProjectInfo::GetHowToPresentText() const {
    CStringW joined;
    for (int bit = 0; bit < 4; ++bit) {
        if (!IsHowToPresentEnabled(bit)) continue;
        if (!joined.IsEmpty()) joined += u" / ";
        joined += GetHowToPresentText(bit);
    }
    return joined;
}

// ---- listing ---------------------------------------------------------------------------

SProjectInfoBulk::SProjectInfoBulk(CDatabase* database) : SCheckInfoBulk(database, u"[ProjectInfo]", kAll) {}

int SProjectInfoBulk::ColumnOf(const char16_t* name) {
    const CStringW wanted = name;
    for (size_t i = 0; i < kAll.size(); ++i)
        if (wanted == kAll[i].name) return static_cast<int>(i);
    return -1;
}

CStringW SProjectInfoBulk::Option(const char16_t* stem, int row, int option) const {
    if (option < 0 || option >= SProjectInfo::kFreeOptions) return CStringW();
    CStringW name;
    name.Format(u"[%s%d]", stem, option);
    return GetText(ColumnOf(name.GetString()), row, true);
}

int SProjectInfoBulk::GetUnitCost(int row, int index) const {
    if (index < 0 || index > 1) return 0x7FFFFFFF;
    return static_cast<int>(Number(index == 0 ? u"[UnitCost0]" : u"[UnitCost1]", row));
}

CStringW SProjectInfoBulk::GetOptionText(int row, int option) const { return Option(u"OrderOptionText", row, option); }
CStringW SProjectInfoBulk::GetOptionUnit(int row, int option) const { return Option(u"OptionUnit", row, option); }

int SProjectInfoBulk::GetOptionUnitCost(int row, int option) const {
    if (option < 0 || option >= SProjectInfo::kFreeOptions) return 0x7FFFFFFF;
    CStringW name;
    name.Format(u"[OptionUnitCost%d]", option);
    return static_cast<int>(GetNumber(ColumnOf(name.GetString()), row));
}

double SProjectInfoBulk::GetOptionAmount(int row, int option) const {
    if (option < 0 || option >= SProjectInfo::kFreeOptions) return kNoneReal;
    CStringW name;
    name.Format(u"[OptionAmount%d]", option);
    return GetReal(ColumnOf(name.GetString()), row);
}

CStringW SProjectInfoBulk::GetSetChargeItemName(int row, int index) const {
    return index == 0 ? GetText(ColumnOf(u"[SetChargeItemName]"), row, true) : CStringW();
}

int SProjectInfo::ListupData(SPArray<SProjectInfo>& rows, CDatabase* database, const char16_t* filter,
                             const char16_t* sort) {
    return ListRows<SProjectInfo, SProjectInfoBulk>(rows, database, filter, sort, CRecordset::readOnly, true);
}

void SProjectInfo::ReleaseData(SPArray<SProjectInfo>& rows) { ReleaseRows(rows); }
