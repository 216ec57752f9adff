#include "jobbook/planning/budget.h"

#include <algorithm>
#include <cmath>

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/planning/report.h"
#include "jobbook/project/buildingdata.h"
#include "jobbook/planning/storedcount.h"

IMPLEMENT_SERIAL(SBudgetReport, CObject, VERSIONABLE_SCHEMA | 10)

namespace {
constexpr DWORD kAll = 0x7fffffff;
constexpr double kEps = 0.0001;

const int kItemStart[] = {0, 2, 4, 6, 8, 13, 17, 22, 23, 24, 25, 26, 27, 28, 30};
const int kTypeStart[] = {0, 8, 22, 24, 28, 30};
const int kTypeItemStart[] = {0, 4, 7, 9, 13, 14};

const char16_t* const kTypeNames[] = {u"労務費", u"材料費", u"外注費", u"管理費", u"運搬費"};
const char16_t* const kItemNames[] = {u"墨出し", u"大工",     u"脱型",     u"その他",   u"木製材料費",
                                      u"消耗材料費", u"仮設金物費", u"加工",     u"一式",     u"廃材処分費",
                                      u"倉庫経費",   u"現場管理費", u"一般管理費", u"運搬費"};
const char16_t* const kSpecifyNames[] = {
    u"地墨", u"仕上墨", u"加工", u"建込", u"解体", u"搬送", u"溶接工", u"雑用", u"パネル", u"ベニヤ",
    u"桟木", u"木端太", u"面木・目地棒", u"セパレータ", u"ネジ・釘", u"留め金", u"付属材料", u"端太パイプ",
    u"サポート", u"ビーム", u"フォームタイ", u"雑金物", u"加工", u"一式", u"廃材処分費", u"倉庫経費",
    u"現場管理費", u"一般管理費", u"搬入", u"搬出"};

bool Negative(double v) { return v < -kEps; }
bool Zero(double v) { return std::fabs(v) <= kEps; }
}  // namespace

// ---------------------------------------------------------------- vocabulary

const char16_t* SBudgetReport::GetTypeName(int t) { return t >= 0 && t < kTypeCount ? kTypeNames[t] : nullptr; }
const char16_t* SBudgetReport::GetItemName(int i) { return i >= 0 && i < kItemCount ? kItemNames[i] : nullptr; }
const char16_t* SBudgetReport::GetSpecifyName(int e) { return e >= 0 && e < kSpecifyCount ? kSpecifyNames[e] : nullptr; }

int SBudgetReport::GetItemFromSpecify(int e) {
    if (e < 0 || e >= kSpecifyCount) return -1;
    for (int i = 0; i < kItemCount; ++i)
        if (e < kItemStart[i + 1]) return i;
    return -1;
}
int SBudgetReport::GetTypeFromItem(int item) {
    if (item < 0 || item >= kItemCount) return -1;
    for (int t = 0; t < kTypeCount; ++t)
        if (item < kTypeItemStart[t + 1]) return t;
    return -1;
}
int SBudgetReport::GetTypeFromSpecify(int e) { return GetTypeFromItem(GetItemFromSpecify(e)); }

void SBudgetReport::GetSpecifyRangeFromItem(int item, int& first, int& end) {
    first = end = 0;
    if (item < 0 || item >= kItemCount) return;
    first = kItemStart[item], end = kItemStart[item + 1];
}
void SBudgetReport::GetSpecifyRangeFromType(int type, int& first, int& end) {
    first = end = 0;
    if (type < 0 || type >= kTypeCount) return;
    first = kTypeStart[type], end = kTypeStart[type + 1];
}
void SBudgetReport::GetItemRangeFromType(int type, int& first, int& end) {
    first = end = 0;
    if (type < 0 || type >= kTypeCount) return;
    first = kTypeItemStart[type], end = kTypeItemStart[type + 1];
}

int SBudgetReport::GetSpecifyFromModuleType(int m) {
    switch (m) {
    case 0: case 1: return 8;
    case 2: case 3: return 9;
    case 4: return 10;
    case 5: return 11;
    case 6: case 7: case 8: case 9: case 10: return 17;
    case 11: return 18;
    case 12: return 19;
    case 13: return 13;
    default: return 0x7fffffff;
    }
}

double SBudgetReport::Round(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::floor(value * scale + 0.50000001) / scale;
}

// ---------------------------------------------------------------- entries

bool SBudgetReport::Specify::SetUnitCost(double value, bool set) {
    if (!set) {
        flags &= ~1u, unitCost = 0.0;
        return true;
    }
    if (Negative(value)) return false;
    flags |= 1u, unitCost = value;
    return true;
}

bool SBudgetReport::Specify::SetAmount(double value, bool set) {
    if (!set) {
        flags &= ~2u, amount = 0.0;
        return true;
    }
    if (Negative(value)) return false;
    flags |= 2u, amount = value;
    return true;
}

bool SBudgetReport::Specify::IncAmount(double value) {
    if (Negative(value)) return false;
    if (IsAmountValid())
        amount += value;
    else
        amount = value, flags |= 2u;
    return true;
}

double SBudgetReport::Specify::EffectiveAmount(double space) const {
    if (IsUnitCostValid()) return unitCost * space;
    if (IsAmountValid()) return amount;
    return 0.0;
}

double SBudgetReport::Specify::EffectiveUnitCost(double space) const {
    if (IsUnitCostValid()) return unitCost;
    if (IsAmountValid() && std::fabs(space) > kEps) return amount / space;
    return 0.0;
}

void SBudgetReport::Specify::Serialize(CArchive& ar, int) {
    if (ar.IsStoring())
        ar << unitCost << amount << flags;
    else
        ar >> unitCost >> amount >> flags;
}

// ---------------------------------------------------------------- cells

void SBudgetReport::Record::Initialize() {
    castSpace = 0.0;
    for (Specify& s : specify) s.Initialize();
}

bool SBudgetReport::Record::operator==(const Record& o) const {
    if (castSpace != o.castSpace) return false;
    for (int i = 0; i < kSpecifyCount; ++i)
        if (!(specify[i] == o.specify[i])) return false;
    return true;
}

double SBudgetReport::Record::RangeAmount(int first, int end, bool* over) const {
    double sum = 0.0;
    if (over) *over = false;
    for (int i = first; i < end; ++i) {
        sum += specify[i].EffectiveAmount(castSpace);
        if (over && specify[i].IsOverwrite()) *over = true;
    }
    return sum;
}

double SBudgetReport::Record::RangeUnitCost(int first, int end, bool* over) const {
    double sum = 0.0;
    if (over) *over = false;
    for (int i = first; i < end; ++i) {
        sum += specify[i].EffectiveUnitCost(castSpace);
        if (over && specify[i].IsOverwrite()) *over = true;
    }
    return sum;
}

double SBudgetReport::Record::GetAmount() const { return RangeAmount(0, kSpecifyCount, nullptr); }
double SBudgetReport::Record::GetUnitCost() const { return RangeUnitCost(0, kSpecifyCount, nullptr); }
double SBudgetReport::Record::GetItemAmount(int item, bool* over) const {
    int f, e;
    GetSpecifyRangeFromItem(item, f, e);
    return RangeAmount(f, e, over);
}
double SBudgetReport::Record::GetTypeAmount(int type, bool* over) const {
    int f, e;
    GetSpecifyRangeFromType(type, f, e);
    return RangeAmount(f, e, over);
}
double SBudgetReport::Record::GetItemUnitCost(int item, bool* over) const {
    int f, e;
    GetSpecifyRangeFromItem(item, f, e);
    return RangeUnitCost(f, e, over);
}
double SBudgetReport::Record::GetTypeUnitCost(int type, bool* over) const {
    int f, e;
    GetSpecifyRangeFromType(type, f, e);
    return RangeUnitCost(f, e, over);
}
double SBudgetReport::Record::GetSpecifyAmount(int entry, bool* over) const { return RangeAmount(entry, entry + 1, over); }
double SBudgetReport::Record::GetSpecifyUnitCost(int entry, bool* over) const { return RangeUnitCost(entry, entry + 1, over); }

bool SBudgetReport::Record::SetSpecifyAmount(int entry, double value, bool set) {
    if (Zero(castSpace)) return false;
    if (!set) return specify[entry].SetUnitCost(0.0, false);
    const double unit = value / castSpace;
    if (Negative(unit)) return false;
    return specify[entry].SetUnitCost(unit, true);
}

bool SBudgetReport::Record::SetRangeUnitCost(int first, int end, double value, bool set) {
    if (Negative(value)) return false;
    const double current = RangeUnitCost(first, end, nullptr);
    const int n = end - first;
    // The shares are taken from the values before any entry changes.
    double shares[kSpecifyCount] = {};
    for (int i = first; i < end; ++i)
        shares[i] = Zero(current) ? value / n : specify[i].EffectiveUnitCost(castSpace) * value / current;
    for (int i = first; i < end; ++i) {
        if (!set)
            specify[i].SetUnitCost(0.0, false);
        else if (!Negative(shares[i]))
            specify[i].SetUnitCost(shares[i], true);
    }
    return true;
}

bool SBudgetReport::Record::SetRangeAmount(int first, int end, double value, bool set) {
    if (Negative(value)) return false;
    const double current = RangeAmount(first, end, nullptr);
    const int n = end - first;
    double shares[kSpecifyCount] = {};
    for (int i = first; i < end; ++i)
        shares[i] = Zero(current) ? value / n : specify[i].EffectiveAmount(castSpace) * value / current;
    for (int i = first; i < end; ++i) {
        if (!set) {
            if (Zero(current) && Zero(castSpace)) continue;
            specify[i].SetUnitCost(0.0, false);
        } else if (!Zero(castSpace)) {
            const double unit = shares[i] / castSpace;
            if (!Negative(unit)) specify[i].SetUnitCost(unit, true);
        }
    }
    return true;
}

bool SBudgetReport::Record::SetItemUnitCost(int item, double value, bool set) {
    int f, e;
    GetSpecifyRangeFromItem(item, f, e);
    return SetRangeUnitCost(f, e, value, set);
}
bool SBudgetReport::Record::SetTypeUnitCost(int type, double value, bool set) {
    int f, e;
    GetSpecifyRangeFromType(type, f, e);
    return SetRangeUnitCost(f, e, value, set);
}
bool SBudgetReport::Record::SetItemAmount(int item, double value, bool set) {
    int f, e;
    GetSpecifyRangeFromItem(item, f, e);
    return SetRangeAmount(f, e, value, set);
}
bool SBudgetReport::Record::SetTypeAmount(int type, double value, bool set) {
    int f, e;
    GetSpecifyRangeFromType(type, f, e);
    return SetRangeAmount(f, e, value, set);
}

void SBudgetReport::Record::ResetAutoAmount() {
    castSpace = 0.0;
    for (Specify& s : specify) s.SetAmount(0.0, false);
}

void SBudgetReport::Record::Serialize(CArchive& ar, int version) {
    if (ar.IsStoring())
        ar << castSpace;
    else
        ar >> castSpace;
    for (Specify& s : specify) s.Serialize(ar, version);
}

void SBudgetReport::Record::SerializeOld(CArchive& ar, int version) {
    if (ar.IsStoring())
        ar << castSpace;
    else
        ar >> castSpace;
    for (int i = 0; i < kSpecifyCount; ++i) {
        if (version < 11 && i == 20) {  // no form-tie entry before version 11
            if (!ar.IsStoring()) specify[i].Initialize();
            continue;
        }
        specify[i].SerializeOld(ar);
    }
}

// ---------------------------------------------------------------- table

void SBudgetReport::Copy(const SBudgetReport* o) {
    if (o == this) return;
    m_floorIDs.Copy(o->m_floorIDs);
    m_nColumns = o->m_nColumns;
    m_records.Copy(o->m_records);
}

bool SBudgetReport::operator==(const SBudgetReport& o) const {
    if (m_nColumns != o.m_nColumns || m_floorIDs.GetSize() != o.m_floorIDs.GetSize()) return false;
    for (INT_PTR i = 0; i < m_floorIDs.GetSize(); ++i)
        if (m_floorIDs[i] != o.m_floorIDs[i]) return false;
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i)
        if (!(m_records[i] == o.m_records[i])) return false;
    return true;
}

int SBudgetReport::FindRow(DWORD floorID) const {
    for (INT_PTR i = 0; i < m_floorIDs.GetSize(); ++i)
        if (m_floorIDs[i] == floorID) return static_cast<int>(i);
    return -1;
}

void SBudgetReport::Resize(int rows, int columns) {
    const int oldRows = GetRowSize();
    SArray<Record> cells;
    cells.SetSize(static_cast<INT_PTR>(rows) * columns);
    for (int r = 0; r < rows && r < oldRows; ++r)
        for (int c = 0; c < columns && c < m_nColumns; ++c) cells[r * columns + c] = GetRecord(r, c);
    m_records.Copy(cells);
    m_nColumns = columns;
    m_floorIDs.SetSize(rows);
    for (int r = oldRows; r < rows; ++r) m_floorIDs[r] = 0;
}

bool SBudgetReport::RowSelected(int row, Sel sel, DWORD key) const {
    if (key == kAll) return true;
    if (sel == Sel::Floor) return m_floorIDs[row] == key;
    return m_pReport && static_cast<DWORD>(m_pReport->GetFloorType(m_floorIDs[row])) == key;
}

template <class F>
void SBudgetReport::ForEach(Sel sel, DWORD key, int classification, F&& f) const {
    for (int r = 0; r < GetRowSize(); ++r) {
        if (!RowSelected(r, sel, key)) continue;
        for (int c = 0; c < m_nColumns; ++c)
            if (classification == static_cast<int>(kAll) || classification == c) f(r, c);
    }
}

double SBudgetReport::GetCastSpace(DWORD floorID, int classification) const {
    double sum = 0.0;
    ForEach(Sel::Floor, floorID, classification, [&](int r, int c) { sum += GetRecord(r, c).castSpace; });
    return sum;
}
double SBudgetReport::GetCastSpaceFromFloorType(int floorType, int classification) const {
    double sum = 0.0;
    ForEach(Sel::FloorType, static_cast<DWORD>(floorType), classification,
            [&](int r, int c) { sum += GetRecord(r, c).castSpace; });
    return sum;
}

double SBudgetReport::SumAmount(Sel sel, DWORD key, int classification, int first, int end, bool* over) const {
    double sum = 0.0;
    if (over) *over = false;
    ForEach(sel, key, classification, [&](int r, int c) {
        bool o = false;
        sum += GetRecord(r, c).RangeAmount(first, end, &o);
        if (over && o) *over = true;
    });
    return Round(sum, 0);
}

double SBudgetReport::UnitCostOf(Sel sel, DWORD key, int classification, int first, int end, bool* over) const {
    if (sel == Sel::Floor && key != kAll && classification != static_cast<int>(kAll)) {
        const int r = FindRow(key);
        if (over) *over = false;
        if (r < 0 || classification < 0 || classification >= m_nColumns) return 0.0;
        return GetRecord(r, classification).RangeUnitCost(first, end, over);
    }
    const double amount = SumAmount(sel, key, classification, first, end, over);
    double space = 0.0;
    ForEach(sel, key, classification, [&](int r, int c) { space += GetRecord(r, c).castSpace; });
    return Zero(space) ? 0.0 : Round(amount / space, 1);
}

double SBudgetReport::GetAmount(DWORD floorID, int classification) const {
    return SumAmount(Sel::Floor, floorID, classification, 0, kSpecifyCount, nullptr);
}
double SBudgetReport::GetAmountFromFloorType(int floorType, int classification) const {
    return SumAmount(Sel::FloorType, static_cast<DWORD>(floorType), classification, 0, kSpecifyCount, nullptr);
}
double SBudgetReport::GetUnitCost(DWORD floorID, int classification) const {
    const double space = GetCastSpace(floorID, classification);
    return Zero(space) ? 0.0 : Round(GetAmount(floorID, classification) / space, 1);
}
double SBudgetReport::GetUnitCostFromFloorType(int floorType, int classification) const {
    const double space = GetCastSpaceFromFloorType(floorType, classification);
    return Zero(space) ? 0.0 : Round(GetAmountFromFloorType(floorType, classification) / space, 1);
}
double SBudgetReport::GetItemAmount(DWORD floorID, int classification, int item, bool* over) const {
    int f, e;
    GetSpecifyRangeFromItem(item, f, e);
    return SumAmount(Sel::Floor, floorID, classification, f, e, over);
}
double SBudgetReport::GetTypeAmount(DWORD floorID, int classification, int type, bool* over) const {
    int f, e;
    GetSpecifyRangeFromType(type, f, e);
    return SumAmount(Sel::Floor, floorID, classification, f, e, over);
}
double SBudgetReport::GetSpecifyAmount(DWORD floorID, int classification, int entry, bool* over) const {
    if (entry < 0 || entry >= kSpecifyCount) return 0.0;
    return SumAmount(Sel::Floor, floorID, classification, entry, entry + 1, over);
}
double SBudgetReport::GetItemUnitCost(DWORD floorID, int classification, int item, bool* over) const {
    int f, e;
    GetSpecifyRangeFromItem(item, f, e);
    return UnitCostOf(Sel::Floor, floorID, classification, f, e, over);
}
double SBudgetReport::GetTypeUnitCost(DWORD floorID, int classification, int type, bool* over) const {
    int f, e;
    GetSpecifyRangeFromType(type, f, e);
    return UnitCostOf(Sel::Floor, floorID, classification, f, e, over);
}
double SBudgetReport::GetSpecifyUnitCost(DWORD floorID, int classification, int entry, bool* over) const {
    if (entry < 0 || entry >= kSpecifyCount) return 0.0;
    return UnitCostOf(Sel::Floor, floorID, classification, entry, entry + 1, over);
}
double SBudgetReport::GetSpecifyAutoAmount(DWORD floorID, int classification, int entry, bool* valid) const {
    if (valid) *valid = false;
    if (entry < 0 || entry >= kSpecifyCount) return 0.0;
    double sum = 0.0;
    ForEach(Sel::Floor, floorID, classification, [&](int r, int c) {
        bool v = false;
        sum += GetRecord(r, c).GetSpecifyAutoAmount(entry, &v);
        if (valid && v) *valid = true;
    });
    return Round(sum, 0);
}

namespace {
DWORD TypeKey(int floorType) { return static_cast<DWORD>(floorType); }
bool EntryInRange(int entry) { return entry >= 0 && entry < SBudgetReport::kSpecifyCount; }
}  // namespace

double SBudgetReport::GetItemAmountFromFloorType(int floorType, int classification, int item, bool* over) const {
    int f, e;
    GetSpecifyRangeFromItem(item, f, e);
    return SumAmount(Sel::FloorType, TypeKey(floorType), classification, f, e, over);
}
double SBudgetReport::GetTypeAmountFromFloorType(int floorType, int classification, int type, bool* over) const {
    int f, e;
    GetSpecifyRangeFromType(type, f, e);
    return SumAmount(Sel::FloorType, TypeKey(floorType), classification, f, e, over);
}
double SBudgetReport::GetSpecifyAmountFromFloorType(int floorType, int classification, int entry, bool* over) const {
    if (!EntryInRange(entry)) return 0.0;
    return SumAmount(Sel::FloorType, TypeKey(floorType), classification, entry, entry + 1, over);
}
double SBudgetReport::GetItemUnitCostFromFloorType(int floorType, int classification, int item, bool* over) const {
    int f, e;
    GetSpecifyRangeFromItem(item, f, e);
    return UnitCostOf(Sel::FloorType, TypeKey(floorType), classification, f, e, over);
}
double SBudgetReport::GetTypeUnitCostFromFloorType(int floorType, int classification, int type, bool* over) const {
    int f, e;
    GetSpecifyRangeFromType(type, f, e);
    return UnitCostOf(Sel::FloorType, TypeKey(floorType), classification, f, e, over);
}
double SBudgetReport::GetSpecifyUnitCostFromFloorType(int floorType, int classification, int entry, bool* over) const {
    if (!EntryInRange(entry)) return 0.0;
    return UnitCostOf(Sel::FloorType, TypeKey(floorType), classification, entry, entry + 1, over);
}

bool SBudgetReport::SetCastSpace(DWORD floorID, int classification, double value) {
    const int r = FindRow(floorID);
    if (r < 0 || classification < 0 || classification >= m_nColumns || Negative(value)) return false;
    GetRecord(r, classification).castSpace = value;
    return true;
}

bool SBudgetReport::SetUnitCostRange(Sel sel, DWORD key, int classification, int first, int end, double value,
                                     bool set, bool distribute) {
    if (Negative(value) || first >= end) return false;
    ForEach(sel, key, classification, [&](int r, int c) {
        Record& rec = const_cast<SBudgetReport*>(this)->GetRecord(r, c);
        if (distribute)
            rec.SetRangeUnitCost(first, end, value, set);
        else
            rec.specify[first].SetUnitCost(value, set);
    });
    return true;
}

bool SBudgetReport::SetAmountRange(Sel sel, DWORD key, int classification, int first, int end, double value,
                                   bool set, bool distribute) {
    if (Negative(value)) return false;
    double space = 0.0;
    ForEach(sel, key, classification, [&](int r, int c) { space += GetRecord(r, c).castSpace; });
    if (Zero(space)) return false;
    return SetUnitCostRange(sel, key, classification, first, end, value / space, set, distribute);
}

bool SBudgetReport::SetItemUnitCost(DWORD floorID, int classification, int item, double value, bool set) {
    int f, e;
    GetSpecifyRangeFromItem(item, f, e);
    return SetUnitCostRange(Sel::Floor, floorID, classification, f, e, value, set, true);
}
bool SBudgetReport::SetTypeUnitCost(DWORD floorID, int classification, int type, double value, bool set) {
    int f, e;
    GetSpecifyRangeFromType(type, f, e);
    return SetUnitCostRange(Sel::Floor, floorID, classification, f, e, value, set, true);
}
bool SBudgetReport::SetSpecifyUnitCost(DWORD floorID, int classification, int entry, double value, bool set) {
    if (entry < 0 || entry >= kSpecifyCount) return false;
    return SetUnitCostRange(Sel::Floor, floorID, classification, entry, entry + 1, value, set, false);
}
bool SBudgetReport::SetItemAmount(DWORD floorID, int classification, int item, double value, bool set) {
    int f, e;
    GetSpecifyRangeFromItem(item, f, e);
    return SetAmountRange(Sel::Floor, floorID, classification, f, e, value, set, true);
}
bool SBudgetReport::SetTypeAmount(DWORD floorID, int classification, int type, double value, bool set) {
    int f, e;
    GetSpecifyRangeFromType(type, f, e);
    return SetAmountRange(Sel::Floor, floorID, classification, f, e, value, set, true);
}
bool SBudgetReport::SetSpecifyAmount(DWORD floorID, int classification, int entry, double value, bool set) {
    if (entry < 0 || entry >= kSpecifyCount) return false;
    return SetAmountRange(Sel::Floor, floorID, classification, entry, entry + 1, value, set, false);
}

bool SBudgetReport::SetItemUnitCostFromFloorType(int floorType, int classification, int item, double value, bool set) {
    int f, e;
    GetSpecifyRangeFromItem(item, f, e);
    return SetUnitCostRange(Sel::FloorType, TypeKey(floorType), classification, f, e, value, set, true);
}
bool SBudgetReport::SetTypeUnitCostFromFloorType(int floorType, int classification, int type, double value, bool set) {
    int f, e;
    GetSpecifyRangeFromType(type, f, e);
    return SetUnitCostRange(Sel::FloorType, TypeKey(floorType), classification, f, e, value, set, true);
}
bool SBudgetReport::SetSpecifyUnitCostFromFloorType(int floorType, int classification, int entry, double value,
                                                    bool set) {
    if (!EntryInRange(entry)) return false;
    return SetUnitCostRange(Sel::FloorType, TypeKey(floorType), classification, entry, entry + 1, value, set, false);
}
bool SBudgetReport::SetItemAmountFromFloorType(int floorType, int classification, int item, double value, bool set) {
    int f, e;
    GetSpecifyRangeFromItem(item, f, e);
    return SetAmountRange(Sel::FloorType, TypeKey(floorType), classification, f, e, value, set, true);
}
bool SBudgetReport::SetTypeAmountFromFloorType(int floorType, int classification, int type, double value, bool set) {
    int f, e;
    GetSpecifyRangeFromType(type, f, e);
    return SetAmountRange(Sel::FloorType, TypeKey(floorType), classification, f, e, value, set, true);
}
bool SBudgetReport::SetSpecifyAmountFromFloorType(int floorType, int classification, int entry, double value,
                                                  bool set) {
    if (!EntryInRange(entry)) return false;
    return SetAmountRange(Sel::FloorType, TypeKey(floorType), classification, entry, entry + 1, value, set, false);
}

bool SBudgetReport::SetAutoAmount(DWORD floorID, int classification, int entry, double value, bool set, bool add) {
    const int r = floorID == kAll ? -1 : FindRow(floorID);
    if (r < 0 || entry < 0 || entry >= kSpecifyCount || Negative(value)) return false;
    if (classification != static_cast<int>(kAll)) {
        if (classification < 0 || classification >= m_nColumns) return false;
        Specify& s = GetRecord(r, classification).specify[entry];
        return add ? s.IncAmount(value) : s.SetAmount(value, set);
    }
    double total = 0.0;
    for (int c = 0; c < m_nColumns; ++c) total += GetRecord(r, c).castSpace;
    if (Zero(total)) return false;
    for (int c = 0; c < m_nColumns; ++c) {
        Specify& s = GetRecord(r, c).specify[entry];
        const double share = value * GetRecord(r, c).castSpace / total;
        if (add)
            s.IncAmount(share);
        else if (!set)
            s.SetAmount(0.0, false);
        else if (!Negative(share))
            s.SetAmount(share, true);
    }
    return true;
}

bool SBudgetReport::SetSpecifyAutoAmount(DWORD floorID, int classification, int entry, double value, bool set) {
    return SetAutoAmount(floorID, classification, entry, value, set, false);
}
bool SBudgetReport::IncSpecifyAutoAmount(DWORD floorID, int classification, int entry, double value) {
    return SetAutoAmount(floorID, classification, entry, value, true, true);
}

void SBudgetReport::Initialize(const SArray<DWORD>& floorIDs, int columns) {
    m_records.RemoveAll();
    m_floorIDs.RemoveAll();
    m_nColumns = 0;
    Resize(static_cast<int>(floorIDs.GetSize()), columns);
    for (INT_PTR i = 0; i < floorIDs.GetSize(); ++i) m_floorIDs[i] = floorIDs[i];
}

void SBudgetReport::UpdateData(const SArray<DWORD>& floorIDs, int columns) {
    Resize(GetRowSize(), columns);
    auto has = [&](DWORD id) {
        for (INT_PTR i = 0; i < floorIDs.GetSize(); ++i)
            if (floorIDs[i] == id) return true;
        return false;
    };
    for (int r = GetRowSize() - 1; r >= 0; --r) {
        if (has(m_floorIDs[r])) continue;
        m_records.RemoveAt(static_cast<INT_PTR>(r) * m_nColumns, m_nColumns);
        m_floorIDs.RemoveAt(r);
    }
    for (INT_PTR i = 0; i < floorIDs.GetSize(); ++i) {
        if (FindRow(floorIDs[i]) >= 0) continue;
        const int r = GetRowSize();
        Resize(r + 1, m_nColumns);
        m_floorIDs[r] = floorIDs[i];
    }
}

void SBudgetReport::ResetAutoAmount() {
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i) m_records[i].ResetAutoAmount();
}

// ---------------------------------------------------------------- from the owner

namespace {
int ClassCount(const SModuleReport* report) {
    return static_cast<int>(report->GetModuleOption().GetClassifyList().GetSize());
}
}  // namespace

bool SBudgetReport::Initialize() {
    if (!m_pReport) return false;
    SArray<DWORD> floors;
    m_pReport->GetFloorIDs(floors);
    Initialize(floors, ClassCount(m_pReport));
    return CalcAmount();
}

bool SBudgetReport::UpdateData() {
    if (!m_pReport) return false;
    SArray<DWORD> floors;
    m_pReport->GetFloorIDs(floors);
    UpdateData(floors, ClassCount(m_pReport));
    return CalcAmount();
}

bool SBudgetReport::CalcAmount() {
    const SBuildingData* building = m_pReport ? m_pReport->GetBuildingData() : nullptr;
    const SEstimationData* estimate = building ? building->GetActualEstimationData() : nullptr;
    if (!estimate) return false;
    const SModuleReport& report = *m_pReport;
    SArray<DWORD> spanIDs;
    const int spans = estimate->m_Span.GetListIDs(spanIDs);
    const int rows = GetRowSize();
    const int classes = std::min(ClassCount(m_pReport), m_nColumns);
    ResetAutoAmount();
    if (!estimate->IsMoldReportEnabled()) {
        for (int r = 0; r < rows; ++r)
            for (int c = m_nColumns - 1; c >= 0; --c)
                GetRecord(r, c).castSpace = Round(report.GetCastSpace(m_floorIDs[r], c) * 0.000001, 2);
    } else if (spans > 0 && rows > 0 && classes > 0) {
        // [span][row][parts 0-127][class], each summed before it is rounded.
        std::vector<double> acc(static_cast<size_t>(spans) * rows * 128 * classes, 0.0);
        auto at = [&](int s, int r, int p, int c) -> double& {
            return acc[((static_cast<size_t>(s) * rows + r) * 128 + p) * classes + c];
        };
        const SPArray<SMoldData>& records = estimate->m_MoldReport.m_MoldData;
        for (INT_PTR i = 0; i < records.GetSize(); ++i) {
            const SMoldData& rec = *records[i];
            int s = -1;
            for (int k = 0; k < spans && s < 0; ++k)
                if (spanIDs[k] == rec.GetSpanID()) s = k;
            const int r = FindRow(rec.GetFloorID());
            const int parts = rec.GetParts();
            // Records without a parts code have no slot among the 128.
            if (s < 0 || r < 0 || parts < 0 || parts >= 128) continue;
            for (int f = 0; f < rec.GetDataSize(); ++f) {
                const kivMoldData& face = rec.GetData(f);
                const int c = report.GetModuleOption().GetClassify(face.GetCast(), parts, face.GetType(), face.GetForm());
                if (c < 0 || c >= classes) continue;
                at(s, r, parts, c) += face.GetSpace(false) * 0.000001;
            }
        }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < classes; ++c) {
                double sum = 0.0;
                for (int p = 0; p < 128; ++p)
                    for (int s = 0; s < spans; ++s) sum += Round(at(s, r, p, c), 2);
                GetRecord(r, c).castSpace = sum;
            }
    }
    SModuleReport& owner = *m_pReport;
    for (int r = 0; r < rows; ++r) {
        const DWORD floor = m_floorIDs[r];
        for (int m = 13; m >= 0; --m)
            for (int c = m_nColumns - 1; c >= 0; --c)
                IncSpecifyAutoAmount(floor, c, GetSpecifyFromModuleType(m),
                                     owner.GetModuleUnitCostFromClassify(floor, m, kAll, c));
        for (int c = m_nColumns - 1; c >= 0; --c) {
            SetSpecifyAutoAmount(floor, c, 25, owner.GetModuleBaseCostFromClassify(floor, kAll, kAll, c), true);
            SetSpecifyAutoAmount(floor, c, 24, owner.GetModuleScrapCostFromClassify(floor, kAll, kAll, c), true);
            SetSpecifyAutoAmount(floor, c, 28, owner.GetImportCost(floor, kAll, kAll, c), true);
            SetSpecifyAutoAmount(floor, c, 29, owner.GetExportCost(floor, kAll, kAll, c), true);
        }
    }
    return true;
}

// ---------------------------------------------------------------- storage

namespace {
// A cell is at least its cast space and 29 entries of 20 bytes.
constexpr ULONGLONG kMinCellBytes = 8 + 29 * 20;
}  // namespace

void SBudgetReport::LoadTable(CArchive& ar, ULONGLONG rows, ULONGLONG columns, int version) {
    if (columns > 0xffffff) AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFileName());
    // Every row holds its floor ID and its cells.
    ar.CheckCount(rows, 4 + columns * kMinCellBytes);
    SBudgetReport read;
    read.Resize(static_cast<int>(rows), static_cast<int>(columns));
    for (int r = 0; r < static_cast<int>(rows); ++r) {
        ar >> read.m_floorIDs[r];
        for (int c = 0; c < static_cast<int>(columns); ++c) {
            if (version < 0)
                read.GetRecord(r, c).Serialize(ar, 0);
            else
                read.GetRecord(r, c).SerializeOld(ar, version);
        }
    }
    // Cells of the resized table keep nothing beyond the stored ones, which overwrite all.
    Copy(&read);
}

void SBudgetReport::Serialize(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetRowSize()));
        ar.WriteCount(static_cast<DWORD_PTR>(m_nColumns));
        for (int r = 0; r < GetRowSize(); ++r) {
            ar << m_floorIDs[r];
            for (int c = 0; c < m_nColumns; ++c) GetRecord(r, c).Serialize(ar, version);
        }
        return;
    }
    const ULONGLONG rows = ar.ReadCount();
    const ULONGLONG columns = ar.ReadCount();
    LoadTable(ar, rows, columns, -1);
}

void SBudgetReport::SerializeOld(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << 11 << GetRowSize() << m_nColumns;
        for (int r = 0; r < GetRowSize(); ++r) {
            ar << m_floorIDs[r];
            for (int c = 0; c < m_nColumns; ++c) GetRecord(r, c).SerializeOld(ar, 11);
        }
        return;
    }
    int version = 0, rows = 0, columns = 0;
    ar >> version >> rows >> columns;
    if (rows < 0 || columns < 0) AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFileName());
    LoadTable(ar, static_cast<ULONGLONG>(rows), static_cast<ULONGLONG>(columns), version);
}
