#include "tickbook/planning/planninginfo.h"

#include <array>

#include "morv/net/netcommand.h"
#include "staffdesk/records/listing.h"
#include "tickbook/planning/planningcontent.h"
#include "tickbook/worktree/workspan.h"

using namespace staffdesk;

IMPLEMENT_DYNCREATE(SPlanningInfo, SCheckInfo)

namespace {

using R = SPlanningInfo;

const Column kPlanningColumns[7] = {
    KIV_COLUMN(R, u"[Category]", Int, Int, 0, 0, None, m_Category),
    KIV_COLUMN(R, u"[UseID]", Int, Int, 0, 0, None, m_UseID),
    KIV_COLUMN(R, u"[PH]", Int, Int, 0, 0, Zero, m_PH),
    KIV_COLUMN(R, u"[FL]", Int, Int, 0, 0, Zero, m_FL),
    KIV_COLUMN(R, u"[BF]", Int, Int, 0, 0, Zero, m_BF),
    KIV_COLUMN(R, u"[FF]", Int, Int, 0, 0, Zero, m_FF),
    KIV_TEXT(R, u"[UnitCostList]", kLongText, kMeasured, m_UnitCostList),
};

const auto kAll = [] {
    std::array<Column, 43> all{};
    size_t n = 0;
    for (const Column& c : tickbook::kCheckListColumns) all[n++] = c;
    for (const Column& c : tickbook::kCheckInfoColumns) all[n++] = c;
    for (const Column& c : kPlanningColumns) all[n++] = c;
    return all;
}();

constexpr const char* kFormType = "FormType";
constexpr const char* kFormSize = "FormSize";
constexpr const char* kUnitCost = "UnitCost";

}  // namespace

ColumnList SPlanningInfo::GetPlanningColumns() { return kAll; }

// ---- unit costs -------------------------------------------------------------------------

bool SPlanningInfo::UnitCostList::GetUnitCost(int type, int size, int& cost) const {
    for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
        const UnitCost& e = GetAt(i);
        if (e.m_nFormType == type && e.m_nFormSize == size) {
            cost = e.m_nUnitCost;
            return true;
        }
    }
    return false;
}

int SPlanningInfo::UnitCostList::AddUnitCost(int type, int size, int cost) {
    return static_cast<int>(Add(UnitCost(type, size, cost)));
}

bool SPlanningInfo::UnitCostList::ReadData(CStringW text) {
    SNetCommand command;
    if (text.IsEmpty() || !command.ReadCommand(text.GetString())) return false;
    const int count = command.GetCommandInfoSize();
    SetSize(count);
    for (int i = count - 1; i >= 0; --i) {
        const SNetCommandInfo* info = command.GetCommandInfo(i);
        UnitCost& e = ElementAt(i);
        if (info == nullptr || !info->GetCommandInfo(kFormType, e.m_nFormType) ||
            !info->GetCommandInfo(kFormSize, e.m_nFormSize) || !info->GetCommandInfo(kUnitCost, e.m_nUnitCost))
            RemoveAt(i);
    }
    return true;
}

bool SPlanningInfo::UnitCostList::WriteData(CStringW& text) const {
    SNetCommand command;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        const UnitCost& e = GetAt(i);
        auto* info = new SNetCommandInfo;
        if (info->SetCommandInfo(kFormType, e.m_nFormType) && info->SetCommandInfo(kFormSize, e.m_nFormSize) &&
            info->SetCommandInfo(kUnitCost, e.m_nUnitCost) && command.AddCommandInfo(info))
            continue;
        delete info;
    }
    CStringW written;
    if (!command.WriteCommand(written)) return false;
    if (written != text) text = written;
    return true;
}

void SPlanningInfo::SetDefaultUnitCostList() {
    static const int kCosts[9][2] = {{8, 28000},  {9, 25000},  {10, 15000}, {11, 25000}, {12, 15000},
                                     {13, 30000}, {14, 30000}, {15, 30000}, {16, 1000}};
    m_UnitCosts.RemoveAll();
    for (const auto& c : kCosts) m_UnitCosts.AddUnitCost(c[0], 0, c[1]);
}

// ---- record -----------------------------------------------------------------------------

SPlanningInfo::SPlanningInfo(CDatabase* database) : SCheckInfo(database) {
    m_nFields = 43;
    Initialize();
}

SPlanningInfo::SPlanningInfo(const SPlanningInfo& other) : SCheckInfo(static_cast<CDatabase*>(nullptr)) {
    m_nFields = 43;
    Initialize();
    CopyData(&other);
}

SPlanningInfo::SPlanningInfo(const SPlanningInfo* other) : SCheckInfo(other->m_pDatabase) {
    m_nFields = 43;
    Initialize();
    CopyData(other);
}

SPlanningInfo& SPlanningInfo::operator=(const SPlanningInfo& other) {
    CopyData(&other);
    return *this;
}

SPlanningInfo::~SPlanningInfo() { Close(); }

void SPlanningInfo::DoFieldExchange(CFieldExchange* fx) {
    SCheckInfo::DoFieldExchange(fx);
    ExchangeColumns(fx, this, kPlanningColumns, DateExchange::NullFromStatus);
}

bool SPlanningInfo::IsAnyColumnDirty() {
    return SCheckInfo::IsAnyColumnDirty() || AnyColumnDirty(*this, this, kPlanningColumns);
}

void SPlanningInfo::InitializePlanning() {
    m_Category = m_UseID = static_cast<int>(kNone);
    m_PH = m_FL = m_BF = m_FF = 0;
    m_UnitCostList.Empty();
    SetDefaultUnitCostList();
}

void SPlanningInfo::Initialize() {
    SCheckInfo::Initialize();
    InitializePlanning();
}

void SPlanningInfo::CopyData(const SCheckList* other) {
    SCheckInfo::CopyData(other);
    if (const auto* p = dynamic_cast<const SPlanningInfo*>(other); p != nullptr && p != this) {
        CopyColumns(this, p, kPlanningColumns);
        m_UnitCosts = p->m_UnitCosts;
    }
}

void SPlanningInfo::ContinueData(const SCheckList* other) {
    SCheckInfo::ContinueData(other);
    if (const auto* p = dynamic_cast<const SPlanningInfo*>(other); p != nullptr && p != this) {
        CopyColumns(this, p, kPlanningColumns);
        m_UnitCosts = p->m_UnitCosts;
    }
}

bool SPlanningInfo::Equality(const SCheckList* other) const {
    const auto* o = dynamic_cast<const SPlanningInfo*>(other);
    if (o == nullptr) return false;
    if (m_Category != o->m_Category || m_UseID != o->m_UseID || m_UnitCostList != o->m_UnitCostList ||
        m_PH != o->m_PH || m_FL != o->m_FL || m_BF != o->m_BF || m_FF != o->m_FF ||
        m_UnitCosts.GetSize() != o->m_UnitCosts.GetSize())
        return false;
    for (INT_PTR i = m_UnitCosts.GetSize() - 1; i >= 0; --i)
        if (m_UnitCosts[i] != o->m_UnitCosts[i]) return false;
    return SCheckInfo::Equality(other);
}

void SPlanningInfo::AfterFetch() {
    SCheckInfo::AfterFetch();
    m_UnitCosts.ReadData(m_UnitCostList);
}

const char16_t* SPlanningInfo::GetListCategory(int category) {
    static const char16_t* const kTexts[] = {u"設計図", u"施工図", u"仮設図", u"支保工図"};
    return category >= 0 && category < 4 ? kTexts[category] : u"";
}

int SPlanningInfo::GetListType() const {
    static constexpr int kTypes[4] = {DrawingDesign, DrawingConstruction, DrawingTemporary, DrawingShoring};
    return m_Category >= 0 && m_Category < 4 ? kTypes[m_Category] : DrawingDesign;
}

bool SPlanningInfo::IsCategoryOf(int category) const {
    switch (category) {
        case ListCategory::All:
        case ListCategory::Drawing: return true;
        case ListCategory::DrawingDesign: return m_Category == 0;
        case ListCategory::DrawingConstruction: return m_Category == 1;
        case ListCategory::DrawingTemporary: return m_Category == 2;
        case ListCategory::DrawingShoring: return m_Category == 3;
        default: return false;
    }
}

// ---- over the contents ------------------------------------------------------------------

bool SPlanningInfo::GetContentIDs(SArray<DWORD>& ids) const {
    ids.RemoveAll();
    if (m_pDatabase == nullptr) return false;
    SPlanningContent content(m_pDatabase);
    content.m_strFilter.Format(u"[ParentID] = %d", static_cast<int>(m_ListID));
    if (!content.Open()) return false;
    for (; !content.IsEOF(); content.MoveNext()) ids.Add(content.m_ListID);
    return true;
}

int SPlanningInfo::CalcPrice(SPlanningContent* const* contents, int count) const {
    uint32_t sum = 0;
    for (int i = 0; i < count; ++i)
        if (contents[i]->m_FinisherID != kNone) sum += static_cast<uint32_t>(contents[i]->m_Amount);
    return static_cast<int>(sum);
}

int SPlanningInfo::GetWorkerIDs(SPlanningContent* const* contents, int count, SArray<DWORD>& ids) const {
    return tickbook::OrderWorkerIDs(contents, count, ids);
}

double SPlanningInfo::GetWorkingHours(SPlanningContent* const* contents, int count, bool withFinished) const {
    double sum = 0.0;
    for (int i = 0; i < count; ++i) sum += contents[i]->GetWorkingHours(withFinished);
    return sum;
}

void SPlanningInfo::GetWorkingHoursofUsers(SPlanningContent* const* contents, int count, SArray<DWORD>* ids,
                                           SArray<double>* hours) const {
    for (int i = 0; i < count; ++i) contents[i]->GetWorkingHoursofUsers(ids, hours);
}

int SPlanningInfo::GetWorkingDays(SPlanningContent* const* contents, int count) const {
    return tickbook::OrderWorkingDays(contents, count);
}

void SPlanningInfo::GetWorkingDaysofUsers(SPlanningContent* const* contents, int count, SArray<DWORD>* ids,
                                          SArray<int>* days) const {
    tickbook::OrderWorkingDaysofUsers(contents, count, ids, days);
}

int SPlanningInfo::GetWaitDays(SPlanningContent* const* contents, int count) const {
    return tickbook::OrderWaitDays(contents, count, m_CreatedDate);
}

// ---- listing ----------------------------------------------------------------------------

SPlanningInfoBulk::SPlanningInfoBulk(CDatabase* database) : SCheckInfoBulk(database, u"[PlanningInfo]", kAll) {}

int SPlanningInfo::ListupData(SPArray<SPlanningInfo>& rows, CDatabase* database, const char16_t* filter,
                              const char16_t* sort) {
    return ListRows<SPlanningInfo, SPlanningInfoBulk>(rows, database, filter, sort, CRecordset::readOnly, true,
                                                       [](SPlanningInfo& row) { row.m_UnitCosts.ReadData(row.m_UnitCostList); });
}

void SPlanningInfo::ReleaseData(SPArray<SPlanningInfo>& rows) { ReleaseRows(rows); }
