// Charge contents and total price of an estimating order over its
// buildings; quantities and working time rolled up from the buildings.

#include <cmath>

#include "tickbook/building/buildinginfo.h"
#include "tickbook/building/chargecontent.h"
#include "tickbook/charge/chargeinfo.h"
#include "tickbook/estimate/projectinfo.h"
#include "tickbook/worktree/workspan.h"

namespace O = OrderChargeContent;
namespace B = BuildingChargeContent;

namespace {

constexpr const char16_t* kLumpUnit = u"一式";

bool IsFreeOption(int content) { return content >= O::Option0 && content <= O::Option11; }

bool AnyBit(const SProjectInfo& order, std::initializer_list<int> bits) {
    for (int bit : bits)
        if (order.IsOrderOptionEnabled(bit)) return true;
    return false;
}

// The abbreviated texts of the set bits joined by "、" in "<stem>(...)".
CStringW GroupText(const SProjectInfo& order, const char16_t* format, std::initializer_list<int> bits) {
    CStringW joined;
    for (int bit : bits) {
        if (!order.IsOrderOptionEnabled(bit)) continue;
        if (!joined.IsEmpty()) joined += u"、";
        joined += order.GetOrderOptionText(bit, true);
    }
    CStringW text;
    text.Format(format, joined.GetString());
    return text;
}

// a at or before b, equality within half a second.


}  // namespace

bool SProjectInfo::IsChargeContentEnabled(int content) const {
    const int charge = GetChargeType();
    if (charge == 0 && m_OrderType == 3) {
        if (content == O::StructureLumpSum) return AnyBit(*this, {0, 1, 2, 3, 4});
        if (content == O::FinishLumpSum) return AnyBit(*this, {5, 6, 7, 23});
    } else if (charge == 0 && m_OrderType >= 0 && m_OrderType <= 6) {
        if (content == O::BasicCharge) return IsChargeOptionEnabled(0);
        if (content == O::EstimationStandard) return IsHowToPresentEnabled(1);
        if (content == O::CalculationSheet) return IsHowToPresentEnabled(0);
        if (content == O::CdDelivery) return IsHowToPresentEnabled(3);
    } else if (charge == 1) {
        if (content == O::TotalHours) return true;
    } else if (charge == 2) {
        if (content == O::BasicCharge) return IsChargeOptionEnabled(0);
    }
    if (!IsFreeOption(content)) return false;
    const int option = content - O::Option0;
    return IsOrderOptionEnabled(28 + option) && (m_OrderType == 3 || m_OptionUnit[option] == kLumpUnit);
}

CStringW SProjectInfo::GetChargeContentText(int content, bool abbreviated) const {
    switch (content) {
        case O::BasicCharge: return u"基本料金";
        case O::StructureLumpSum:
            return abbreviated ? CStringW(u"躯体一式") : GroupText(*this, u"躯体一式(%s)", {0, 1, 2, 3, 4});
        case O::FinishLumpSum:
            return abbreviated ? CStringW(u"仕上一式") : GroupText(*this, u"仕上一式(%s)", {5, 6, 7, 23});
        case O::TotalHours: return u"延べ時間";
        case O::EstimationStandard: return u"積算基準";
        case O::CalculationSheet: return u"計算書提出";
        case O::CdDelivery: return u"ＣＤ送付";
        default: break;
    }
    if (!IsFreeOption(content)) return CStringW();
    const int option = content - O::Option0;
    if (!m_OptionText[option].IsEmpty()) return m_OptionText[option];
    CStringW text;
    text.Format(u"オプション%d", option);
    return text;
}

CStringW SProjectInfo::GetChargeContentUnit(int content) const {
    if (!IsChargeContentEnabled(content)) return content == O::BasicCharge ? CStringW(kLumpUnit) : CStringW();
    switch (content) {
        case O::BasicCharge:
        case O::EstimationStandard:
        case O::CalculationSheet: return kLumpUnit;
        case O::StructureLumpSum:
        case O::FinishLumpSum: return u"㎡";
        case O::TotalHours: return u"時間";
        case O::CdDelivery: return u"枚";
        default: return IsFreeOption(content) ? m_OptionUnit[content - O::Option0] : CStringW();
    }
}

double SProjectInfo::GetChargeContentValue(SBuildingInfo* const* buildings, int count, int content) const {
    if (!IsChargeContentEnabled(content)) return 0.0;
    switch (content) {
        case O::StructureLumpSum:
        case O::FinishLumpSum: return m_TotalFloorSpace;
        case O::TotalHours: return GetWorkingHours(buildings, count, false);
        case O::CdDelivery: return 1.0;
        default: return IsFreeOption(content) ? m_OptionAmount[content - O::Option0] : 0.0;
    }
}

int SProjectInfo::GetChargeContentUnitCost(int content, bool raw) const {
    if (!IsChargeContentEnabled(content)) return 0;
    switch (content) {
        case O::StructureLumpSum:
        case O::TotalHours: return m_UnitCost[0];
        case O::FinishLumpSum: return m_UnitCost[1];
        case O::CdDelivery: return 500;
        default: break;
    }
    if (!IsFreeOption(content)) return 0;
    const int option = content - O::Option0;
    if (!raw && m_OptionUnit[option] == kLumpUnit) return 0;
    return m_OptionUnitCost[option];
}

bool SProjectInfo::SetChargeContentUnitCost(int content, int cost) {
    if (cost < 0 || !IsChargeContentEnabled(content)) return false;
    if (content == O::StructureLumpSum || content == O::TotalHours) {
        m_UnitCost[0] = cost;
    } else if (content == O::FinishLumpSum) {
        m_UnitCost[1] = cost;
    } else if (IsFreeOption(content)) {
        m_OptionUnitCost[content - O::Option0] = cost;
    } else {
        return false;
    }
    return true;
}

int SProjectInfo::GetChargeContentPrice(SBuildingInfo* const* buildings, int count, int content, int term) const {
    static const int kWeb[] = {40000, 20000, 0};
    const int web = m_BasicCharge >= 0 && m_BasicCharge <= 2 ? kWeb[m_BasicCharge] : 0;
    if (!IsChargeContentEnabled(content)) return content == O::BasicCharge ? web : 0;
    switch (content) {
        case O::BasicCharge: {
            int sum = 0;
            for (int i = 0; i < count; ++i) {
                const SBuildingInfo* b = buildings[i];
                for (int c = 0; c < B::Count; ++c) {
                    const bool area = (c >= B::GeneralFloor && c <= B::SheetPileSpace) ||
                                      (c >= B::Option0 && c <= B::Option11 &&
                                       b->GetChargeContentUnit(this, c, term) == u"㎡") ||
                                      (term >= 2 && (c == B::SpanSize || c == B::SpanSizeSection));
                    if (!area || !b->IsChargeContentEnabled(this, c, term)) continue;
                    sum = tickbook::AddPrices(sum, tickbook::PriceOf(b->GetChargeContentValue(this, c, term),
                                                                     b->GetChargeContentUnitCost(this, c, term)));
                }
            }
            int topUp = 0;
            if (count <= 0 || sum < 5000) topUp = 5000;
            else if (sum < 10000) topUp = 10000 - sum;
            return web + topUp;
        }
        case O::EstimationStandard: return m_CastSpace < 9999.9999 ? 5000 : 10000;
        case O::CalculationSheet: return tickbook::PriceOf(std::ceil(m_CastSpace / 5000.0 - 0.0001), 500);
        case O::CdDelivery: return 500;
        default: break;
    }
    if (IsFreeOption(content) && m_OptionUnit[content - O::Option0] == kLumpUnit)
        return m_OptionUnitCost[content - O::Option0];
    return tickbook::PriceOf(GetChargeContentValue(buildings, count, content), GetChargeContentUnitCost(content, false));
}

int SProjectInfo::CalcPrice(SBuildingInfo* const* buildings, int count, int term) const {
    if (GetChargeType() == 2) return m_Amount;
    SPArray<STermInfo> terms;
    const int termCount = STermInfo::ListupData(terms, m_pDatabase, u"", u"");
    const COleDateTime now = COleDateTime::GetCurrentTime();
    int sum = 0;
    int found = 0;
    for (int i = 0; i < count; ++i) {
        const SBuildingInfo* b = buildings[i];
        const bool dated = b->m_CreatedDate.GetStatus() != COleDateTime::null;
        for (int t = 0; t < termCount; ++t) {
            const STermInfo& r = *terms[t];
            const bool openEnd = r.m_TermEnd.GetStatus() == COleDateTime::null;
            bool match;
            if (dated)
                match = tickbook::AtOrBefore(r.m_TermStart, b->m_CreatedDate) && (openEnd || tickbook::AtOrBefore(b->m_CreatedDate, r.m_TermEnd));
            else
                match = openEnd && tickbook::AtOrBefore(r.m_TermStart, now);
            if (r.m_TermStart.GetStatus() == COleDateTime::null) match = false;
            if (match) {
                found = static_cast<int>(r.m_TermInfoID);
                break;
            }
        }
        sum = tickbook::AddPrices(sum, b->CalcPriceNormal(this, found));
    }
    for (int c = 0; c < O::Count; ++c) sum = tickbook::AddPrices(sum, GetChargeContentPrice(buildings, count, c, term));
    STermInfo::ReleaseData(terms);
    return sum;
}

bool SProjectInfo::GetBuildingIDs(SArray<DWORD>& ids) {
    ids.RemoveAll();
    if (m_pDatabase == nullptr) return false;
    SBuildingInfo building(m_pDatabase);
    building.m_strFilter.Format(u"[ParentID] = %d", static_cast<int>(m_ListID));
    if (!building.Open()) return false;
    for (; !building.IsEOF(); building.MoveNext()) ids.Add(building.m_ListID);
    building.Close();
    return true;
}

bool SProjectInfo::CalcQuantity(SBuildingInfo* const* buildings, int count) {
    for (int i = 0; i < count; ++i) buildings[i]->CalcFloorTotal(m_OrderType == 1 || m_OrderType == 5);
    if (m_FinisherID != staffdesk::kNone) return true;
    double SProjectInfo::*const ownSums[] = {
        &SProjectInfo::m_ForecastedCastSpace, &SProjectInfo::m_CastSpace,       &SProjectInfo::m_InsulationSpace,
        &SProjectInfo::m_SheetPileSpace,      &SProjectInfo::m_GeneralFloor,    &SProjectInfo::m_SemigeneralFloor,
        &SProjectInfo::m_CopyFloor,           &SProjectInfo::m_SemicopyFloor,   &SProjectInfo::m_ConcreteVolume,
        &SProjectInfo::m_ConcreteGeneral,     &SProjectInfo::m_ConcreteCopy,    &SProjectInfo::m_ReinforcedWeight,
        &SProjectInfo::m_MeterPickUpSpace,    &SProjectInfo::m_MeterSpanSpace,  &SProjectInfo::m_SpotPickUpSpace,
    };
    double SBuildingInfo::*const buildingSums[] = {
        &SBuildingInfo::m_ForecastedCastSpace, &SBuildingInfo::m_CastSpace,       &SBuildingInfo::m_InsulationSpace,
        &SBuildingInfo::m_SheetPileSpace,      &SBuildingInfo::m_GeneralFloor,    &SBuildingInfo::m_SemigeneralFloor,
        &SBuildingInfo::m_CopyFloor,           &SBuildingInfo::m_SemicopyFloor,   &SBuildingInfo::m_ConcreteVolume,
        &SBuildingInfo::m_ConcreteGeneral,     &SBuildingInfo::m_ConcreteCopy,    &SBuildingInfo::m_ReinforcedWeight,
        &SBuildingInfo::m_MeterPickUpSpace,    &SBuildingInfo::m_MeterSpanSpace,  &SBuildingInfo::m_SpotPickUpSpace,
    };
    for (size_t k = 0; k < std::size(ownSums); ++k) {
        double sum = 0.0;
        for (int i = 0; i < count; ++i) sum += buildings[i]->*buildingSums[k];
        this->*ownSums[k] = sum;
    }
    if (m_OrderType != 3) {
        for (int o = 0; o < kFreeOptions; ++o) {
            double sum = 0.0;
            for (int i = 0; i < count; ++i) sum += buildings[i]->m_OptionAmount[o];
            m_OptionAmount[o] = sum;
        }
    }
    return true;
}

int SProjectInfo::GetWorkerIDs(SBuildingInfo* const* buildings, int count, SArray<DWORD>& ids) const {
    return tickbook::OrderWorkerIDs(buildings, count, ids);
}

double SProjectInfo::GetWorkingHours(SBuildingInfo* const* buildings, int count, bool withFinished) const {
    double sum = 0.0;
    for (int i = 0; i < count; ++i) sum += buildings[i]->GetWorkingHours(withFinished);
    return sum;
}

int SProjectInfo::GetWorkingHours(SBuildingInfo* const* buildings, int count, SMap<DWORD, double>& map,
                                  bool withFinished) const {
    for (int i = 0; i < count; ++i) buildings[i]->GetWorkingHours(map, withFinished);
    return static_cast<int>(map.GetCount());
}

int SProjectInfo::GetSharingRate(SBuildingInfo* const* buildings, int count, SMap<DWORD, double>& map,
                                 bool withFinished) const {
    for (int i = 0; i < count; ++i) buildings[i]->GetSharingRate(map, withFinished);
    return static_cast<int>(map.GetCount());
}

void SProjectInfo::GetWorkingHoursofUsers(SBuildingInfo* const* buildings, int count, SArray<DWORD>* ids,
                                          SArray<double>* hours) const {
    for (int i = 0; i < count; ++i) buildings[i]->GetWorkingHoursofUsers(ids, hours);
}

int SProjectInfo::GetWorkingDays(SBuildingInfo* const* buildings, int count) const {
    return tickbook::OrderWorkingDays(buildings, count);
}

int SProjectInfo::GetWaitDays(SBuildingInfo* const* buildings, int count) const {
    return tickbook::OrderWaitDays(buildings, count, m_CreatedDate);
}

void SProjectInfo::GetWorkingDaysofUsers(SBuildingInfo* const* buildings, int count, SArray<DWORD>* ids,
                                         SArray<int>* days) const {
    tickbook::OrderWorkingDaysofUsers(buildings, count, ids, days);
}

int SProjectInfo::GetWorkingDays(SBuildingInfo* const* buildings, int count, SMap<DWORD, int>& map, bool) const {
    SArray<DWORD> ids;
    SArray<int> days;
    GetWorkingDaysofUsers(buildings, count, &ids, &days);
    for (INT_PTR k = 0; k < ids.GetSize(); ++k) {
        int known = 0;
        map[ids[k]] = map.Lookup(ids[k], known) ? known + days[k] : days[k];
    }
    return static_cast<int>(map.GetCount());
}
