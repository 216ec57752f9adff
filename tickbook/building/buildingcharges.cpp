// Charge contents of a building: which apply under the order and the price
// term, their texts, units, quantities, unit costs and prices.

#include "tickbook/building/buildinginfo.h"
#include "tickbook/building/chargecontent.h"
#include "tickbook/estimate/projectinfo.h"

namespace C = BuildingChargeContent;

namespace {

constexpr const char16_t* kLumpUnit = u"一式";

bool IsFormworkDesign(int type) { return type == 0 || type == 4 || type == 6; }
bool IsFormworkDrawings(int type) { return type == 1 || type == 5; }
bool IsFreeOption(int content) { return content >= C::Option0 && content <= C::Option11; }

bool OrderBit(const SProjectInfo* order, int bit) { return order->IsOrderOptionEnabled(bit); }
bool AnyBit(const SProjectInfo* order, std::initializer_list<int> bits) {
    for (int bit : bits)
        if (OrderBit(order, bit)) return true;
    return false;
}

// A free option applies when it is chosen and is not charged as a lump sum.
bool FreeOptionApplies(const SProjectInfo* order, int content) {
    const int option = content - C::Option0;
    return order->IsOrderOptionEnabled(28 + option) && order->m_OptionUnit[option] != kLumpUnit;
}

// Surcharge steps by division count: 2-4, 5-9, 10-14, 15 and more.
int Steps(int count, int a, int b, int c, int d) {
    if (count <= 4) return a;
    if (count <= 9) return b;
    if (count <= 14) return c;
    return d;
}

struct Text {
    const char16_t* full;
    const char16_t* brief;
    const char16_t* unit;
};

const Text kTexts[C::Count] = {
    {u"躯体一式(%s)", u"躯体一式", u"㎡"},
    {u"", u"", u"㎡"},
    {u"型枠(一般階)", u"型枠(一般)", u"㎡"},
    {u"型枠(準一般階)", u"型枠(準般)", u"㎡"},
    {u"型枠(積上階)", u"型枠(積上)", u"㎡"},
    {u"型枠(準積上階)", u"型枠(準積)", u"㎡"},
    {u"断熱", u"断熱", u"㎡"},
    {u"矢板面", u"矢板面", u"㎡"},
    {u"コンクリート(一般階)", u"コンクリ(一般)", u"m3"},
    {u"コンクリート(積上階)", u"コンクリ(積上)", u"m3"},
    {u"鉄筋", u"鉄筋", u"t"},
    {u"型枠予算計画", u"型枠予算計画", u"㎡"},
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    {u"メーター拾い", u"メーター拾い", u"m"},
    {u"メーター工区割り", u"メーター工区割り", u"m"},
    {u"箇所拾い", u"箇所拾い", u"ヶ所"},
    {u"S造(一般階)", u"S造(一般)", u"フロア"},
    {u"S造(準一般階)", u"S造(準般)", u"フロア"},
    {u"工区割(平面) %d工区", u"工区割(平面) %d工区", u"㎡"},
    {u"工区割(断面) %d工区", u"工区割(断面) %d工区", u"㎡"},
};

}  // namespace

bool SBuildingInfo::IsChargeContentUnitCostVariable(int content) {
    return content == C::StructureLumpSum || content == C::FinishLumpSum ||
           (content >= C::Option0 && content <= C::SStructSemigeneral);
}

bool SBuildingInfo::IsChargeContentEnabled(const SProjectInfo* order, int content, int term) const {
    if (order == nullptr || content < 0 || content >= C::Count) return false;
    const int charge = order->GetChargeType();
    if (charge != 0 && charge != 1) return false;
    if (IsFreeOption(content)) return FreeOptionApplies(order, content);
    if (charge == 1) return false;
    const int type = order->m_OrderType;
    if (type == 3) {
        if (content == C::StructureLumpSum) return AnyBit(order, {0, 1, 2, 3, 4});
        if (content == C::FinishLumpSum) return AnyBit(order, {5, 6, 7, 23});
        return false;
    }
    if (type < 0 || type > 6) return false;
    const bool formwork = AnyBit(order, {0, 8, 10, 12});
    switch (content) {
        case C::GeneralFloor: return formwork;
        case C::SemigeneralFloor:
        case C::CopyFloor:
        case C::SemicopyFloor: return IsFormworkDesign(type) && formwork;
        case C::InsulationSpace: return OrderBit(order, 14);
        case C::SheetPileSpace: return OrderBit(order, 13);
        case C::ConcreteGeneral: return OrderBit(order, 1);
        case C::ConcreteCopy: return IsFormworkDesign(type) && OrderBit(order, 1);
        case C::ReinforcedWeight: return OrderBit(order, 2);
        case C::FormworkBudgetPlan: return OrderBit(order, 9);
        case C::MeterPickUp: return OrderBit(order, 17);
        case C::MeterSpan: return OrderBit(order, 18);
        case C::SpotPickUp: return OrderBit(order, 19);
        case C::SStructGeneral: return IsSStructBasePriceEnabled(0);
        case C::SStructSemigeneral: return IsSStructBasePriceEnabled(1);
        case C::SpanSize: return term == 2 && OrderBit(order, 8);
        case C::SpanSizeSection: return term == 2 && OrderBit(order, 10);
        default: return false;
    }
}

CStringW SBuildingInfo::GetChargeContentText(const SProjectInfo* order, int content, bool brief) const {
    if (order == nullptr || content < 0 || content >= C::Count) return CStringW();
    CStringW text;
    switch (content) {
        case C::StructureLumpSum:
            if (brief) return kTexts[content].brief;
            return order->GetChargeContentText(1, false);
        case C::FinishLumpSum: return order->GetChargeContentText(2, brief);
        case C::SpanSize: text.Format(kTexts[content].full, m_SpanSize); return text;
        case C::SpanSizeSection: text.Format(kTexts[content].full, m_SpanSizeSection); return text;
        default: break;
    }
    if (IsFreeOption(content)) return order->m_OptionText[content - C::Option0];
    return brief ? kTexts[content].brief : kTexts[content].full;
}

CStringW SBuildingInfo::GetChargeContentUnit(const SProjectInfo* order, int content, int term) const {
    if (!IsChargeContentEnabled(order, content, term)) return CStringW();
    if (IsFreeOption(content)) return order->m_OptionUnit[content - C::Option0];
    return kTexts[content].unit;
}

double SBuildingInfo::GetChargeContentValue(const SProjectInfo* order, int content, int term) const {
    if (!IsChargeContentEnabled(order, content, term)) return 0.0;
    const int type = order->m_OrderType;
    const bool design = IsFormworkDesign(type);
    const double allFloors = m_SemigeneralFloor + m_GeneralFloor + m_CopyFloor + m_SemicopyFloor;
    if (IsFreeOption(content)) return m_OptionAmount[content - C::Option0];
    switch (content) {
        case C::StructureLumpSum:
        case C::FinishLumpSum: return m_TotalFloorSpace;
        case C::GeneralFloor: return design ? m_GeneralFloor : allFloors;
        case C::SemigeneralFloor: return design ? m_SemigeneralFloor : 0.0;
        case C::CopyFloor: return design ? m_CopyFloor : 0.0;
        case C::SemicopyFloor: return design ? m_SemicopyFloor : 0.0;
        case C::InsulationSpace: return m_InsulationSpace;
        case C::SheetPileSpace: return m_SheetPileSpace;
        case C::ConcreteGeneral:
            if (m_ConcreteGeneral >= -0.0001 && m_ConcreteGeneral <= 0.0001 && m_ConcreteCopy >= -0.0001 &&
                m_ConcreteCopy <= 0.0001)
                return m_ConcreteVolume;
            return design ? m_ConcreteGeneral : m_ConcreteGeneral + m_ConcreteCopy;
        case C::ConcreteCopy: return design ? m_ConcreteCopy : 0.0;
        case C::ReinforcedWeight: return m_ReinforcedWeight;
        case C::FormworkBudgetPlan: return allFloors;
        case C::MeterPickUp: return m_MeterPickUpSpace;
        case C::MeterSpan: return m_MeterSpanSpace;
        case C::SpotPickUp: return m_SpotPickUpSpace;
        case C::SStructGeneral: return m_SStructAmount[0];
        case C::SStructSemigeneral: return m_SStructAmount[1];
        case C::SpanSize:
        case C::SpanSizeSection:
            if (term < 2) return 0.0;
            if (design) return m_SemigeneralFloor + m_GeneralFloor + m_SemicopyFloor;
            if (type == 1 || type == 2 || type == 5) return allFloors;
            return 0.0;
        default: return 0.0;
    }
}

int SBuildingInfo::GetChargeContentUnitCost(const SProjectInfo* order, int content, int term) const {
    if (!IsChargeContentEnabled(order, content, term)) return 0;
    if (IsFreeOption(content)) return order->m_OptionUnitCost[content - C::Option0];
    switch (content) {
        case C::StructureLumpSum: return m_UnitCost[0];
        case C::FinishLumpSum: return m_UnitCost[1];
        case C::InsulationSpace: return 9;
        case C::ConcreteGeneral: return 40;
        case C::ConcreteCopy: return 15;
        case C::ReinforcedWeight: return 450;
        case C::FormworkBudgetPlan: return 0;
        case C::MeterPickUp: return m_MeterPickUpUnitCost;
        case C::MeterSpan: return m_MeterSpanUnitCost;
        case C::SpotPickUp: return m_SpotPickUpUnitCost;
        case C::SStructGeneral: return m_SStructUnitCost[0];
        case C::SStructSemigeneral: return m_SStructUnitCost[1];
        default: break;
    }

    // Computed costs: contents 2-5, 7, 29 and 30.
    const int type = order->m_OrderType;
    const bool drawings = IsFormworkDrawings(type);
    const bool formwork = OrderBit(order, 0);
    const int S = m_SpanSize;
    const int Cs = m_SpanSizeSection;
    const int K = order->m_Class;
    if (term < 0 || term > 2) {
        const bool fixed = content == C::GeneralFloor || content == C::SemigeneralFloor || content == C::SheetPileSpace;
        return fixed && IsFormworkDesign(type) && formwork ? 3 : 0;
    }

    // Plan division.
    int P = 0;
    if (OrderBit(order, 8) && S >= 2) {
        if (term == 0) {
            P = S <= 4 ? 1 : 2;
        } else if (term == 1) {
            P = drawings ? Steps(S, 0, 2, 3, 0) : Steps(S, 1, 2, 3, 0);
        } else if (content == C::SpanSize || content == C::SheetPileSpace) {
            if (drawings && !formwork) {
                P = (K >= 0 && K <= 2) ? Steps(S, 1, 2, 0, 0) : 0;
            } else if (drawings) {
                if (K == 0) P = (S >= 5 && S <= 9) ? 1 : 0;
                else if ((K == 1 || K == 2) && content == C::SpanSize) return 0;
            } else {
                P = Steps(S, 1, 2, 3, 0);
            }
        }
    }
    if (content == C::SpanSize) return term == 2 ? P : 0;

    // Section division.
    int Q = 0;
    if (OrderBit(order, 10) && Cs >= 2) {
        if (term == 1) Q = drawings ? Steps(Cs, 0, 2, 3, 0) : Steps(Cs, 1, 2, 3, 0);
        else if (term == 2 && (content == C::SpanSizeSection || content == C::SheetPileSpace)) Q = Steps(Cs, 1, 2, 3, 0);
    }
    if (content == C::SpanSizeSection) return term == 2 ? Q : 0;
    P += Q;

    const int F = OrderBit(order, 12) && !IsOrderOptionEnabled(0) ? 1 : 0;
    const int plus = (term == 0 || term == 1 || content == C::SheetPileSpace) ? P : 0;
    if (IsFormworkDesign(type)) {
        switch (content) {
            case C::GeneralFloor:
            case C::SheetPileSpace: return (formwork ? 10 + F : F) + plus;
            case C::SemigeneralFloor: return (formwork ? 8 + F : F) + plus;
            case C::CopyFloor: return formwork ? 3 : 0;
            case C::SemicopyFloor: return (formwork ? 5 + F : F) + plus;
            default: return 0;
        }
    }
    if (drawings) {
        if (!formwork) return F + plus;
        if (term == 0) return 10 + F + P;
        if (K < 0 || K > 2) return 0;
        return 12 + 3 * K + F + plus;
    }
    if (type == 2) return (formwork ? 5 + F : F) + plus;
    return 0;
}

int SBuildingInfo::GetChargeContentPrice(const SProjectInfo* order, int content, int term) const {
    if (!IsChargeContentEnabled(order, content, term)) return 0;
    return tickbook::PriceOf(GetChargeContentValue(order, content, term), GetChargeContentUnitCost(order, content, term));
}

int SBuildingInfo::CalcPriceNormal(const SProjectInfo* order, int term) const {
    int sum = 0;
    for (int c = 0; c < C::Count; ++c) sum = tickbook::AddPrices(sum, GetChargeContentPrice(order, c, term));
    return sum;
}

bool SBuildingInfo::SetChargeContentUnitCost(SProjectInfo* order, int content, int cost, int term) {
    if (cost < 0 || !IsChargeContentEnabled(order, content, term)) return false;
    if (IsFreeOption(content)) {
        order->m_OptionUnitCost[content - C::Option0] = cost;
        return true;
    }
    switch (content) {
        case C::StructureLumpSum: m_UnitCost[0] = cost; return true;
        case C::FinishLumpSum: m_UnitCost[1] = cost; return true;
        case C::MeterPickUp: m_MeterPickUpUnitCost = cost; return true;
        case C::MeterSpan: m_MeterSpanUnitCost = cost; return true;
        case C::SpotPickUp: m_SpotPickUpUnitCost = cost; return true;
        case C::SStructGeneral: m_SStructUnitCost[0] = cost; return true;
        case C::SStructSemigeneral: m_SStructUnitCost[1] = cost; return true;
        default: return false;
    }
}

bool SBuildingInfo::CheckSStructureState(const SProjectInfo* order, int content, unsigned state, int term) const {
    return (state == 0 || state == 1) && GetChargeContentValue(order, content, term) == 0.0;
}
