// Charge contents of a building under its order: which apply by charge
// type, order type and option bits, the computed unit costs by price term,
// division counts and class, quantities, texts, the rounding of prices
// and stored unit costs.
#include <gtest/gtest.h>

#include "tickbook/building/buildinginfo.h"
#include "tickbook/building/chargecontent.h"
#include "tickbook/estimate/projectinfo.h"

namespace C = BuildingChargeContent;

namespace {

SProjectInfo Order(int type, std::initializer_list<int> bits, int chargeType = 0) {
    SProjectInfo order;
    order.m_OrderType = type;
    order.m_OrderOption = 0;
    for (int bit : bits) order.EnableOrderOption(bit, true);
    order.m_ChargeType = chargeType;
    order.m_Class = 0;
    return order;
}

SBuildingInfo Building(int span = 0, int section = 0) {
    SBuildingInfo b;
    b.m_OrderOption = 0;
    b.m_SpanSize = span;
    b.m_SpanSizeSection = section;
    b.m_GeneralFloor = 100;
    b.m_SemigeneralFloor = 20;
    b.m_CopyFloor = 3;
    b.m_SemicopyFloor = 0.5;
    return b;
}

TEST(BuildingCharges, ComputedUnitCostsByTermDivisionAndClass) {
    struct Case {
        int type;
        std::vector<int> bits;
        int cls, term, span, section, content, cost;
    };
    const Case cases[] = {
        // Formwork from design documents with finish and plan division.
        {0, {0, 8, 12}, 0, 0, 3, 0, C::GeneralFloor, 12},
        {0, {0, 8, 12}, 0, 1, 3, 0, C::GeneralFloor, 12},
        {0, {0, 8, 12}, 0, 2, 3, 0, C::GeneralFloor, 11},
        {0, {0, 8, 12}, 0, 2, 3, 0, C::SpanSize, 1},
        {0, {0, 8, 12}, 0, 2, 3, 0, C::SheetPileSpace, 0},  // sheet piles not ordered
        {0, {0, 8, 12, 13}, 0, 2, 3, 0, C::SheetPileSpace, 12},
        {0, {0, 8, 12}, 0, 0, 5, 0, C::SemigeneralFloor, 11},
        {0, {0, 8, 12}, 0, 0, 1, 0, C::SemicopyFloor, 6},
        // Content 4 is 3 with takeoff, else 0, whatever the surcharges.
        {0, {0, 8, 10, 12}, 0, 1, 7, 7, C::CopyFloor, 3},
        {0, {8}, 0, 1, 7, 7, C::CopyFloor, 0},
        {0, {10, 12}, 0, 1, 0, 0, C::CopyFloor, 0},
        // Construction drawings: class base, plan and section steps.
        {1, {0, 8, 10}, 1, 1, 12, 6, C::GeneralFloor, 20},
        {1, {0, 8, 10}, 1, 1, 15, 6, C::GeneralFloor, 17},
        {1, {0, 8, 10}, 2, 1, 3, 3, C::GeneralFloor, 18},
        {1, {0, 8, 10}, 3, 1, 3, 3, C::GeneralFloor, 0},
        {1, {0, 8}, 1, 0, 3, 0, C::GeneralFloor, 11},
        {5, {8, 12}, 0, 1, 6, 0, C::GeneralFloor, 3},
        {1, {8}, 0, 2, 3, 0, C::SpanSize, 1},
        {1, {8}, 3, 2, 3, 0, C::SpanSize, 0},
        {1, {0, 8}, 0, 2, 6, 0, C::SpanSize, 1},
        {1, {0, 8}, 0, 2, 4, 0, C::SpanSize, 0},
        {1, {0, 8}, 1, 2, 6, 0, C::SpanSize, 0},
        {1, {0, 8, 13}, 0, 2, 6, 0, C::SheetPileSpace, 13},  // 12 + P 1 for content 7
        {1, {0, 8, 10}, 0, 2, 6, 6, C::GeneralFloor, 12},    // term 2 adds nothing to content 2
        {0, {10}, 0, 2, 0, 12, C::SpanSizeSection, 3},
        {0, {10}, 0, 2, 0, 16, C::SpanSizeSection, 0},
        // Revision orders.
        {2, {0, 8}, 0, 0, 6, 0, C::GeneralFloor, 7},
        {2, {12}, 0, 1, 0, 0, C::GeneralFloor, 1},
        {2, {0, 12}, 0, 1, 0, 0, C::SemigeneralFloor, 0},  // floor kinds only for design orders
        // Terms without rules of their own.
        {0, {0}, 0, 3, 0, 0, C::GeneralFloor, 3},
        {0, {0}, 0, 3, 0, 0, C::SemicopyFloor, 0},
        // Fixed costs.
        {0, {1}, 0, 0, 0, 0, C::ConcreteGeneral, 40},
        {0, {1}, 0, 0, 0, 0, C::ConcreteCopy, 15},
        {0, {2}, 0, 0, 0, 0, C::ReinforcedWeight, 450},
        {0, {14}, 0, 0, 0, 0, C::InsulationSpace, 9},
    };
    for (const Case& c : cases) {
        SProjectInfo order = Order(c.type, {});
        for (int bit : c.bits) order.EnableOrderOption(bit, true);
        order.m_Class = c.cls;
        const SBuildingInfo b = Building(c.span, c.section);
        EXPECT_EQ(b.GetChargeContentUnitCost(&order, c.content, c.term), c.cost)
            << "type " << c.type << " class " << c.cls << " term " << c.term << " span " << c.span << "/" << c.section
            << " content " << c.content;
    }
}

TEST(BuildingCharges, FinishSurchargeNeedsTheBuildingToBeFinished) {
    SProjectInfo order = Order(0, {0, 12});
    SBuildingInfo b = Building();
    EXPECT_EQ(b.GetChargeContentUnitCost(&order, C::GeneralFloor, 0), 11);
    b.EnableOrderOption(0, true);  // no finishing
    EXPECT_EQ(b.GetChargeContentUnitCost(&order, C::GeneralFloor, 0), 10);
}

TEST(BuildingCharges, ApplicabilityByChargeAndOrderType) {
    SProjectInfo order = Order(0, {0, 1, 8, 29});
    order.m_OptionUnit[1] = u"㎡";
    const SBuildingInfo b = Building();
    EXPECT_TRUE(b.IsChargeContentEnabled(&order, C::GeneralFloor, 0));
    EXPECT_TRUE(b.IsChargeContentEnabled(&order, C::ConcreteCopy, 0));
    EXPECT_FALSE(b.IsChargeContentEnabled(&order, C::SpanSize, 1));
    EXPECT_TRUE(b.IsChargeContentEnabled(&order, C::SpanSize, 2));
    EXPECT_FALSE(b.IsChargeContentEnabled(&order, C::StructureLumpSum, 0));
    EXPECT_TRUE(b.IsChargeContentEnabled(&order, C::Option0 + 1, 0));
    order.m_OptionUnit[1] = u"一式";
    EXPECT_FALSE(b.IsChargeContentEnabled(&order, C::Option0 + 1, 0));
    order.m_OptionUnit[1] = u"㎡";

    // Hour charging: only the free options.
    order.m_ChargeType = 1;
    EXPECT_FALSE(b.IsChargeContentEnabled(&order, C::GeneralFloor, 0));
    EXPECT_TRUE(b.IsChargeContentEnabled(&order, C::Option0 + 1, 0));
    // Lump-sum charging: nothing, and nothing is priced.
    order.m_ChargeType = 2;
    EXPECT_FALSE(b.IsChargeContentEnabled(&order, C::Option0 + 1, 0));
    EXPECT_EQ(b.CalcPriceNormal(&order, 0), 0);

    // Building estimation: the lump sums by their bit groups.
    SProjectInfo estimation = Order(3, {2});
    EXPECT_TRUE(b.IsChargeContentEnabled(&estimation, C::StructureLumpSum, 0));
    EXPECT_FALSE(b.IsChargeContentEnabled(&estimation, C::FinishLumpSum, 0));
    estimation.EnableOrderOption(23, true);
    EXPECT_TRUE(b.IsChargeContentEnabled(&estimation, C::FinishLumpSum, 0));
    EXPECT_FALSE(b.IsChargeContentEnabled(&estimation, C::GeneralFloor, 0));

    // Steel floors by the building's own base-price bits; codes outside the table.
    SBuildingInfo steel = Building();
    steel.EnableSStructBasePrice(1, true);
    EXPECT_FALSE(steel.IsChargeContentEnabled(&order, C::SStructGeneral, 0));
    order.m_ChargeType = 0;
    EXPECT_TRUE(steel.IsChargeContentEnabled(&order, C::SStructSemigeneral, 0));
    EXPECT_FALSE(steel.IsChargeContentEnabled(&order, 31, 0));
    EXPECT_FALSE(steel.IsChargeContentEnabled(&order, -1, 0));
    EXPECT_EQ(steel.GetChargeContentText(&order, 31, false), u"");
    EXPECT_EQ(steel.GetChargeContentUnit(&order, 31, 0), u"");
}

TEST(BuildingCharges, QuantitiesByOrderType) {
    SBuildingInfo b = Building();
    SProjectInfo design = Order(0, {0, 1, 9});
    SProjectInfo drawings = Order(1, {0, 1, 8, 9});
    EXPECT_EQ(b.GetChargeContentValue(&design, C::GeneralFloor, 0), 100.0);
    EXPECT_EQ(b.GetChargeContentValue(&drawings, C::GeneralFloor, 0), 123.5);
    EXPECT_EQ(b.GetChargeContentValue(&design, C::CopyFloor, 0), 3.0);
    EXPECT_EQ(b.GetChargeContentValue(&drawings, C::CopyFloor, 0), 0.0);
    EXPECT_EQ(b.GetChargeContentValue(&design, C::FormworkBudgetPlan, 0), 123.5);
    EXPECT_EQ(b.GetChargeContentValue(&drawings, C::SpanSize, 2), 123.5);
    EXPECT_EQ(b.GetChargeContentValue(&drawings, C::SpanSize, 1), 0.0);
    design.EnableOrderOption(8, true);
    EXPECT_EQ(b.GetChargeContentValue(&design, C::SpanSize, 2), 120.5);

    // Concrete: the volume when both parts are (nearly) zero.
    b.m_ConcreteVolume = 80;
    b.m_ConcreteGeneral = 0.00005;
    b.m_ConcreteCopy = 0;
    EXPECT_EQ(b.GetChargeContentValue(&design, C::ConcreteGeneral, 0), 80.0);
    b.m_ConcreteGeneral = 50;
    b.m_ConcreteCopy = 7;
    EXPECT_EQ(b.GetChargeContentValue(&design, C::ConcreteGeneral, 0), 50.0);
    EXPECT_EQ(b.GetChargeContentValue(&drawings, C::ConcreteGeneral, 0), 57.0);
    EXPECT_EQ(b.GetChargeContentValue(&design, C::ReinforcedWeight, 0), 0.0);  // not ordered
}

TEST(BuildingCharges, PricesTruncateAfterTheSmallAllowance) {
    EXPECT_EQ(tickbook::PriceOf(123.4567, 10), 1234);
    EXPECT_EQ(tickbook::PriceOf(0.99995, 1), 1);
    EXPECT_EQ(tickbook::PriceOf(0.99985, 1), 0);
    EXPECT_EQ(tickbook::PriceOf(-2.5, 1), -2);
    EXPECT_EQ(tickbook::PriceOf(1e12, 1000), 2147483647);
    EXPECT_EQ(tickbook::AddPrices(2147483647, 1), -2147483647 - 1);

    SProjectInfo order = Order(0, {2, 14});
    SBuildingInfo b = Building();
    b.m_ReinforcedWeight = 2.2222;
    b.m_InsulationSpace = 10.5;
    EXPECT_EQ(b.GetChargeContentPrice(&order, C::ReinforcedWeight, 0), 999);  // 999.99 + 0.0001
    EXPECT_EQ(b.GetChargeContentPrice(&order, C::InsulationSpace, 0), 94);
    EXPECT_EQ(b.CalcPriceNormal(&order, 0), 999 + 94);
}

TEST(BuildingCharges, TextsAndUnits) {
    SProjectInfo order = Order(3, {0, 2, 5});
    order.m_OptionText[3] = u"杭";
    order.m_OptionUnit[3] = u"本";
    order.EnableOrderOption(31, true);
    SBuildingInfo b = Building(4, 2);
    EXPECT_EQ(b.GetChargeContentText(&order, C::StructureLumpSum, false), u"躯体一式(型枠、鉄筋)");
    EXPECT_EQ(b.GetChargeContentText(&order, C::StructureLumpSum, true), u"躯体一式");
    EXPECT_EQ(b.GetChargeContentText(&order, C::FinishLumpSum, false), u"仕上一式(内装)");
    EXPECT_EQ(b.GetChargeContentText(&order, C::Option0 + 3, true), u"杭");
    EXPECT_EQ(b.GetChargeContentUnit(&order, C::Option0 + 3, 0), u"本");
    EXPECT_EQ(b.GetChargeContentText(&order, C::SpanSize, false), u"工区割(平面) 4工区");
    EXPECT_EQ(b.GetChargeContentText(&order, C::SpanSizeSection, true), u"工区割(断面) 2工区");
    EXPECT_EQ(b.GetChargeContentText(&order, C::ConcreteGeneral, true), u"コンクリ(一般)");
    EXPECT_EQ(b.GetChargeContentUnit(&order, C::StructureLumpSum, 0), u"㎡");
    EXPECT_EQ(b.GetChargeContentUnit(&order, C::GeneralFloor, 0), u"");  // does not apply
    SProjectInfo none = Order(3, {});
    EXPECT_EQ(b.GetChargeContentText(&none, C::StructureLumpSum, false), u"躯体一式()");
}

TEST(BuildingCharges, StoredUnitCosts) {
    SProjectInfo order = Order(0, {17, 28});
    order.m_OptionUnit[0] = u"m";
    SBuildingInfo b = Building();
    EXPECT_FALSE(b.SetChargeContentUnitCost(&order, C::MeterPickUp, -1, 0));
    EXPECT_TRUE(b.SetChargeContentUnitCost(&order, C::MeterPickUp, 120, 0));
    EXPECT_EQ(b.m_MeterPickUpUnitCost, 120);
    const int before = b.m_MeterSpanUnitCost;
    EXPECT_FALSE(b.SetChargeContentUnitCost(&order, C::MeterSpan, 50, 0));  // does not apply
    EXPECT_EQ(b.m_MeterSpanUnitCost, before);
    EXPECT_TRUE(b.SetChargeContentUnitCost(&order, C::Option0, 700, 0));
    EXPECT_EQ(order.m_OptionUnitCost[0], 700);  // shared by the order's buildings
    order.EnableOrderOption(0, true);
    EXPECT_FALSE(b.SetChargeContentUnitCost(&order, C::GeneralFloor, 5, 0));  // computed
    EXPECT_TRUE(SBuildingInfo::IsChargeContentUnitCostVariable(C::SStructSemigeneral));
    EXPECT_FALSE(SBuildingInfo::IsChargeContentUnitCostVariable(C::SpanSize));

    // Steel-floor state: only 0 or 1 with no quantity.
    EXPECT_TRUE(b.CheckSStructureState(&order, C::SStructGeneral, 1, 0));
    EXPECT_FALSE(b.CheckSStructureState(&order, C::SStructGeneral, 2, 0));
    EXPECT_FALSE(b.CheckSStructureState(&order, C::GeneralFloor, 0, 0));
}

}  // namespace
