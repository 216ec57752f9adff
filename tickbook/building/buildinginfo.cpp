#include "tickbook/building/buildinginfo.h"

#include <array>
#include <cmath>

#include "morv/database.h"
#include "staffdesk/records/listing.h"

using namespace staffdesk;

IMPLEMENT_DYNCREATE(SBuildingInfo, SCheckList)

namespace {

using R = SBuildingInfo;
#define KIV_ID(name, m) KIV_COLUMN(R, name, Long, Long, 0, 0, None, m)
#define KIV_SET(name, m) KIV_COLUMN(R, name, Long, Long, 0, 0, Zero, m)
#define KIV_COUNT(name, kind, m) KIV_COLUMN(R, name, kind, kind, 0, 0, Zero, m)
#define KIV_AMOUNT(name, m) KIV_COLUMN(R, name, Double, Double, 0, 0, Zero, m)
#define KIV_SPACE(name, m) KIV_COLUMN(R, name, Double, Double, 0, 0, None, m)
#define KIV_BINARY(name) \
    Column { name, Kind::Binary, Kind::Binary, 0, kMeasured, NullAs::None, [](void*) -> void* { return nullptr; } }

// The building's own columns in bind order, with the two archived lists at
// their place in the bulk reader's order (they are not bound per row).
const Column kBulkOwn[48] = {
    KIV_ID(u"[BuildingID]", m_BuildingID),
    KIV_ID(u"[UseID]", m_UseID),
    KIV_AMOUNT(u"[TotalFloorSpace]", m_TotalFloorSpace),
    KIV_ID(u"[ScheduledWorkerID]", m_ScheduledWorkerID),
    KIV_SET(u"[StructureStyle]", m_StructureStyle),
    KIV_SET(u"[FoundationStyle]", m_FoundationStyle),
    KIV_SET(u"[OrderOption]", m_OrderOption),
    KIV_COUNT(u"[SpanSize]", Long, m_SpanSize),
    KIV_AMOUNT(u"[ForecastedCastSpace]", m_ForecastedCastSpace),
    KIV_AMOUNT(u"[CastSpace]", m_CastSpace),
    KIV_AMOUNT(u"[InsulationSpace]", m_InsulationSpace),
    KIV_AMOUNT(u"[SheetPileSpace]", m_SheetPileSpace),
    KIV_AMOUNT(u"[GeneralFloor]", m_GeneralFloor),
    KIV_AMOUNT(u"[SemigeneralFloor]", m_SemigeneralFloor),
    KIV_AMOUNT(u"[CopyFloor]", m_CopyFloor),
    KIV_AMOUNT(u"[SemicopyFloor]", m_SemicopyFloor),
    KIV_AMOUNT(u"[ConcreteVolume]", m_ConcreteVolume),
    KIV_AMOUNT(u"[ConcreteGeneral]", m_ConcreteGeneral),
    KIV_AMOUNT(u"[ConcreteCopy]", m_ConcreteCopy),
    KIV_AMOUNT(u"[ReinforcedWeight]", m_ReinforcedWeight),
    KIV_AMOUNT(u"[OptionAmount0]", m_OptionAmount[0]),
    KIV_AMOUNT(u"[OptionAmount1]", m_OptionAmount[1]),
    KIV_AMOUNT(u"[OptionAmount2]", m_OptionAmount[2]),
    KIV_AMOUNT(u"[OptionAmount3]", m_OptionAmount[3]),
    KIV_COUNT(u"[UnitCost0]", Int, m_UnitCost[0]),
    KIV_COUNT(u"[UnitCost1]", Int, m_UnitCost[1]),
    KIV_BINARY(u"[FloorInfo]"),
    KIV_BINARY(u"[WorkContent]"),
    KIV_COUNT(u"[SpanSizeSection]", Int, m_SpanSizeSection),
    KIV_SPACE(u"[MeterPickUpSpace]", m_MeterPickUpSpace),
    KIV_SPACE(u"[MeterSpanSpace]", m_MeterSpanSpace),
    KIV_SPACE(u"[SpotPickUpSpace]", m_SpotPickUpSpace),
    KIV_AMOUNT(u"[OptionAmount4]", m_OptionAmount[4]),
    KIV_AMOUNT(u"[OptionAmount5]", m_OptionAmount[5]),
    KIV_SET(u"[SStructureBasePrice]", m_SStructureBasePrice),
    KIV_AMOUNT(u"[SStructAmount0]", m_SStructAmount[0]),
    KIV_AMOUNT(u"[SStructAmount1]", m_SStructAmount[1]),
    KIV_COUNT(u"[SStructUnitCost0]", Int, m_SStructUnitCost[0]),
    KIV_COUNT(u"[SStructUnitCost1]", Int, m_SStructUnitCost[1]),
    KIV_COUNT(u"[MeterPickUpUnitCost]", Int, m_MeterPickUpUnitCost),
    KIV_COUNT(u"[MeterSpanUnitCost]", Int, m_MeterSpanUnitCost),
    KIV_COUNT(u"[SpotPickUpUnitCost]", Int, m_SpotPickUpUnitCost),
    KIV_AMOUNT(u"[OptionAmount6]", m_OptionAmount[6]),
    KIV_AMOUNT(u"[OptionAmount7]", m_OptionAmount[7]),
    KIV_AMOUNT(u"[OptionAmount8]", m_OptionAmount[8]),
    KIV_AMOUNT(u"[OptionAmount9]", m_OptionAmount[9]),
    KIV_AMOUNT(u"[OptionAmount10]", m_OptionAmount[10]),
    KIV_AMOUNT(u"[OptionAmount11]", m_OptionAmount[11]),
};

// The 46 bound columns (the bulk list without the archived lists).
const std::array<Column, 46> kOwn = [] {
    std::array<Column, 46> a{};
    size_t n = 0;
    for (const Column& c : kBulkOwn)
        if (c.kind != Kind::Binary) a[n++] = c;
    return a;
}();

const auto kBulk = JoinColumns(tickbook::kCheckListColumns, kBulkOwn);
constexpr int kFloorInfoColumn = 36;
constexpr int kWorkContentColumn = 37;

bool Near(double a, double b) { return std::fabs(a - b) <= 0.0001; }

CStringW JoinTexts(DWORD set, int bits, CStringW (*text)(int)) {
    CStringW joined;
    for (int i = 0; i < bits; ++i) {
        if ((set >> i & 1u) == 0) continue;
        if (!joined.IsEmpty()) joined += u" / ";
        joined += text(i);
    }
    return joined;
}

// Reads a list column of the row of `key`; false when there is no such row.
bool ReadList(CDatabase* database, const char16_t* column, DWORD key, CObject& list, bool& isNull) {
    SRecordLongBinary data(database, u"[BuildingInfo]", column, u"[ListID]");
    if (!data.Read(key) || data.IsEOF()) return false;
    int status = 0;
    if (!data.Read(&list, &status)) return false;
    isNull = status != 0;
    return true;
}

void LoadList(CObject& list, CMemFile& file) {
    CArchive ar(&file, CArchive::load, 4096);
    list.Serialize(ar);
}

}  // namespace

ColumnList SBuildingInfo::GetBuildingColumns() { return kBulk; }

SBuildingInfo::SBuildingInfo(CDatabase* database) : SCheckList(database) {
    m_nFields = 56;
    Initialize();
}

SBuildingInfo::SBuildingInfo(const SBuildingInfo& other) : SCheckList(static_cast<CDatabase*>(nullptr)) {
    m_nFields = 56;
    Initialize();
    CopyData(&other);
}

SBuildingInfo::SBuildingInfo(const SBuildingInfo* other) : SCheckList(other->m_pDatabase) {
    m_nFields = 56;
    Initialize();
    CopyData(other);
}

SBuildingInfo& SBuildingInfo::operator=(const SBuildingInfo& other) {
    CopyData(&other);
    return *this;
}

SBuildingInfo::~SBuildingInfo() { Close(); }

void SBuildingInfo::DoFieldExchange(CFieldExchange* fx) {
    SCheckList::DoFieldExchange(fx);
    ExchangeColumns(fx, this, kOwn, DateExchange::NullFromStatus);
}

bool SBuildingInfo::IsAnyColumnDirty() { return SCheckList::IsAnyColumnDirty() || AnyColumnDirty(*this, this, kOwn); }

void SBuildingInfo::InitializeBuilding() {
    m_BuildingID = m_UseID = m_ScheduledWorkerID = kNone;
    m_StructureStyle = m_FoundationStyle = m_OrderOption = m_SStructureBasePrice = 0;
    for (double* d : {&m_TotalFloorSpace, &m_ForecastedCastSpace, &m_CastSpace, &m_InsulationSpace, &m_SheetPileSpace,
                      &m_GeneralFloor, &m_SemigeneralFloor, &m_CopyFloor, &m_SemicopyFloor, &m_ConcreteVolume,
                      &m_ConcreteGeneral, &m_ConcreteCopy, &m_ReinforcedWeight, &m_MeterPickUpSpace, &m_MeterSpanSpace,
                      &m_SpotPickUpSpace, &m_SStructAmount[0], &m_SStructAmount[1]})
        *d = 0;
    for (double& d : m_OptionAmount) d = 0;
    m_UnitCost[0] = m_UnitCost[1] = m_SStructUnitCost[0] = m_SStructUnitCost[1] = 0;
    m_SpanSize = m_SpanSizeSection = 1;
    m_MeterPickUpUnitCost = 12;
    m_MeterSpanUnitCost = 1;
    m_SpotPickUpUnitCost = 50;
}

void SBuildingInfo::Initialize() {
    SCheckList::Initialize();
    InitializeBuilding();
    m_FloorInfo.Initialize();
    m_WorkContent.Initialize();
    m_dwValidFlags |= FloorListRead | WorkContentRead;
}

void SBuildingInfo::CopyData(const SCheckList* other) {
    SCheckList::CopyData(other);
    const auto* b = dynamic_cast<const SBuildingInfo*>(other);
    if (b == nullptr || b == this) return;
    CopyColumns(this, b, kOwn);
    m_FloorInfo = b->m_FloorInfo;
    m_WorkContent = b->m_WorkContent;
}

void SBuildingInfo::ContinueData(const SCheckList* other) {
    SCheckList::ContinueData(other);
    const auto* b = dynamic_cast<const SBuildingInfo*>(other);
    if (b != nullptr && b != this) {
        CopyColumns(this, b, kOwn);
        if (b->IsFloorInfoValid()) m_FloorInfo = b->m_FloorInfo;
        else m_FloorInfo.Initialize();
        m_WorkContent.Initialize();
    }
    m_dwValidFlags |= FloorListRead | WorkContentRead;
}

bool SBuildingInfo::Equality(const SCheckList* other) const {
    const auto* o = dynamic_cast<const SBuildingInfo*>(other);
    if (o == nullptr) return false;
    if (m_UnitCost[0] != o->m_UnitCost[0] || m_UnitCost[1] != o->m_UnitCost[1] ||
        m_SStructUnitCost[0] != o->m_SStructUnitCost[0] || m_SStructUnitCost[1] != o->m_SStructUnitCost[1] ||
        m_SStructAmount[0] != o->m_SStructAmount[0] || m_SStructAmount[1] != o->m_SStructAmount[1] ||
        m_MeterPickUpUnitCost != o->m_MeterPickUpUnitCost || m_MeterSpanUnitCost != o->m_MeterSpanUnitCost ||
        m_SpotPickUpUnitCost != o->m_SpotPickUpUnitCost || m_BuildingID != o->m_BuildingID || m_UseID != o->m_UseID ||
        m_ScheduledWorkerID != o->m_ScheduledWorkerID || m_StructureStyle != o->m_StructureStyle ||
        m_FoundationStyle != o->m_FoundationStyle || m_OrderOption != o->m_OrderOption || m_SpanSize != o->m_SpanSize ||
        m_SpanSizeSection != o->m_SpanSizeSection || m_SStructureBasePrice != o->m_SStructureBasePrice)
        return false;
    for (int i = 0; i < 12; ++i)
        if (!Near(m_OptionAmount[i], o->m_OptionAmount[i])) return false;
    const double SBuildingInfo::*spaces[] = {
        &SBuildingInfo::m_TotalFloorSpace, &SBuildingInfo::m_ForecastedCastSpace, &SBuildingInfo::m_CastSpace,
        &SBuildingInfo::m_InsulationSpace, &SBuildingInfo::m_SheetPileSpace,     &SBuildingInfo::m_GeneralFloor,
        &SBuildingInfo::m_SemigeneralFloor, &SBuildingInfo::m_CopyFloor,         &SBuildingInfo::m_SemicopyFloor,
        &SBuildingInfo::m_ConcreteVolume,  &SBuildingInfo::m_ConcreteGeneral,    &SBuildingInfo::m_ConcreteCopy,
        &SBuildingInfo::m_ReinforcedWeight, &SBuildingInfo::m_MeterPickUpSpace,  &SBuildingInfo::m_MeterSpanSpace,
        &SBuildingInfo::m_SpotPickUpSpace};
    for (auto s : spaces)
        if (!Near(this->*s, o->*s)) return false;
    if (IsFloorInfoValid() && o->IsFloorInfoValid() && m_FloorInfo != o->m_FloorInfo) return false;
    if (IsWorkContentValid() && o->IsWorkContentValid() && m_WorkContent != o->m_WorkContent) return false;
    return SCheckList::Equality(other);
}

// ---- archived lists ------------------------------------------------------------------

bool SBuildingInfo::ReadFloorInfo(CDatabase* database) {
    bool isNull = false;
    if (!ReadList(database != nullptr ? database : m_pDatabase, u"[FloorInfo]", m_ListID, m_FloorInfo, isNull)) {
        m_FloorInfo.Initialize();
        return false;
    }
    if (isNull) m_FloorInfo.Initialize();
    ValidateFloorInfo(true);
    return true;
}

bool SBuildingInfo::ReadWorkContent(CDatabase* database) {
    bool isNull = false;
    if (!ReadList(database != nullptr ? database : m_pDatabase, u"[WorkContent]", m_ListID, m_WorkContent, isNull)) {
        m_WorkContent.Initialize();
        ValidateWorkContent(false);
        return false;
    }
    if (isNull) m_WorkContent.Initialize();
    ValidateWorkContent(true);
    return true;
}

bool SBuildingInfo::WriteFloorInfo(CDatabase* database) {
    if (!IsFloorInfoValid()) return false;
    SRecordLongBinary column(database != nullptr ? database : m_pDatabase, u"[BuildingInfo]", u"[FloorInfo]", u"[ListID]");
    return column.Write(m_ListID, &m_FloorInfo);
}

bool SBuildingInfo::WriteWorkContent(CDatabase* database) {
    if (!IsWorkContentValid()) return false;
    SRecordLongBinary column(database != nullptr ? database : m_pDatabase, u"[BuildingInfo]", u"[WorkContent]",
                             u"[ListID]");
    return column.Write(m_ListID, &m_WorkContent);
}

// ---- flag texts and totals -------------------------------------------------------------

CStringW SBuildingInfo::GetFoundationText(int bit) {
    static const char16_t* const kTexts[] = {u"独立基礎", u"布基礎", u"ベタ基礎"};
    return bit >= 0 && bit < 3 ? kTexts[bit] : u"";
}

CStringW SBuildingInfo::GetOrderOptionText(int bit) { return bit == 0 ? u"仕上なし" : u""; }

CStringW SBuildingInfo::GetSStructBasePriceText(int bit) {
    static const char16_t* const kTexts[] = {u"一般階", u"準一般"};
    return bit >= 0 && bit < 2 ? kTexts[bit] : u"";
}

CStringW SBuildingInfo::GetFoundationText() const { return JoinTexts(m_FoundationStyle, 3, &GetFoundationText); }
CStringW SBuildingInfo::GetOrderOptionText() const { return JoinTexts(m_OrderOption, 1, &GetOrderOptionText); }
CStringW SBuildingInfo::GetSStructBasePriceText() const {
    return JoinTexts(m_SStructureBasePrice, 2, &GetSStructBasePriceText);
}

bool SBuildingInfo::CalcFloorTotal(bool merge) {
    const SFloorInfo& f = m_FloorInfo;
    m_CastSpace = f.GetCastSpace(0x7FFFFFFF);
    const double cast[4] = {f.GetCastSpace(0), f.GetCastSpace(1), f.GetCastSpace(2), f.GetCastSpace(3)};
    const double concrete[4] = {f.GetConcreteVolume(0), f.GetConcreteVolume(1), f.GetConcreteVolume(2),
                                f.GetConcreteVolume(3)};
    if (merge) {
        m_GeneralFloor = (cast[0] + cast[2]) + cast[1] + cast[3];
        m_SemigeneralFloor = m_CopyFloor = m_SemicopyFloor = 0;
    } else {
        m_GeneralFloor = cast[0];
        m_SemigeneralFloor = cast[1];
        m_CopyFloor = cast[2];
        m_SemicopyFloor = cast[3];
    }
    m_ConcreteVolume = f.GetConcreteVolume(0x7FFFFFFF);
    if (merge) {
        m_ConcreteGeneral = ((concrete[0] + concrete[1]) + concrete[3]) + concrete[2];
        m_ConcreteCopy = 0;
    } else {
        m_ConcreteGeneral = (concrete[0] + concrete[1]) + concrete[3];
        m_ConcreteCopy = concrete[2];
    }
    return true;
}

// ---- working time ----------------------------------------------------------------------

void SBuildingInfo::GetWorkingHoursofUsers(SArray<DWORD>* ids, SArray<double>* hours) const {
    m_WorkContent.AddHoursOfUsers(ids, hours);
}

COleDateTime SBuildingInfo::WorkingBound(bool start) const { return m_WorkContent.GetWorkingBound(start); }

// ---- listing ---------------------------------------------------------------------------

SBuildingInfoBulk::SBuildingInfoBulk(CDatabase* database) : SCheckListBulk(database, u"[BuildingInfo]", kBulk) {}

double SBuildingInfoBulk::GetOptionAmount(int row, int option) const {
    if (option < 0 || option > 11) return 0.0;
    const int column = option < 4 ? 30 + option : option < 6 ? 42 + (option - 4) : 52 + (option - 6);
    return GetReal(column, row);
}

bool SBuildingInfoBulk::Attach(int column, int row, CMemFile& file) const {
    const BYTE* data = nullptr;
    UINT length = 0;
    if (!GetBinary(column, row, data, length)) return false;
    file.Attach(const_cast<BYTE*>(data), length, 0);
    return true;
}

int SBuildingInfo::ListupData(SPArray<SBuildingInfo>& rows, CDatabase* database, const char16_t* filter,
                              const char16_t* sort) {
    SBuildingInfoBulk reader(database);
    reader.SetRowsetSize(kRowsetSize);
    reader.m_strFilter = filter != nullptr ? filter : u"";
    reader.m_strSort = sort != nullptr ? sort : u"";
    if (!reader.Open(CRecordset::forwardOnly, nullptr, CRecordset::useMultiRowFetch | CRecordset::readOnly)) return 0;
    int count = 0;
    while (!reader.IsEOF()) {
        const int fetched = static_cast<int>(reader.GetRowsFetched());
        rows.SetSize(count + fetched);
        for (int r = 0; r < fetched; ++r) {
            auto* row = new SBuildingInfo(static_cast<CDatabase*>(nullptr));
            rows[count++] = row;
            reader.CopyRow(r, row, true);
            CMemFile floors, work;
            if (reader.GetFloorInfo(r, floors)) LoadList(row->m_FloorInfo, floors);
            if (reader.GetWorkContent(r, work)) LoadList(row->m_WorkContent, work);
        }
        reader.MoveNext();
    }
    reader.Close();
    return count;
}

void SBuildingInfo::ReleaseData(SPArray<SBuildingInfo>& rows) { ReleaseRows(rows); }
