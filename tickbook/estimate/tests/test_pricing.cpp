// Charge contents of an estimating order: which apply, the basic charge
// with the minimum top-up over the buildings' area prices, the delivery
// extras by cast space, free options as lump sums or by amount, texts and
// units, stored unit costs, the roll-up of quantities and working days.
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "tickbook/building/buildinginfo.h"
#include "tickbook/estimate/projectinfo.h"

namespace O = OrderChargeContent;

namespace {

SProjectInfo Order(int type, std::initializer_list<int> bits) {
    SProjectInfo order;
    order.m_OrderType = type;
    order.m_OrderOption = 0;
    for (int bit : bits) order.EnableOrderOption(bit, true);
    order.m_ChargeType = 0;
    order.m_HowToPresent = 0;
    order.m_BasicCharge = 0;
    return order;
}

TEST(OrderPricing, BasicChargeTopsUpSmallAreaPrices) {
    // Content 2 of a design order with takeoff only costs 10 a square metre.
    struct Case {
        double general;
        int topUp;
    };
    const Case cases[] = {{300, 5000}, {720, 2800}, {1200, 0}, {499.99, 5000}, {1000, 0}};
    for (const Case& c : cases) {
        SProjectInfo order = Order(0, {0});
        order.EnableChargeOption(0, true);
        SBuildingInfo b;
        b.m_OrderOption = 0;
        b.m_GeneralFloor = c.general;
        SBuildingInfo* list[] = {&b};
        EXPECT_EQ(order.GetChargeContentPrice(list, 1, O::BasicCharge, 0), 40000 + c.topUp) << c.general;
    }
    SProjectInfo order = Order(0, {0});
    order.EnableChargeOption(0, true);
    order.m_BasicCharge = 1;
    EXPECT_EQ(order.GetChargeContentPrice(nullptr, 0, O::BasicCharge, 0), 20000 + 5000);
    order.EnableChargeOption(0, false);
    EXPECT_EQ(order.GetChargeContentPrice(nullptr, 0, O::BasicCharge, 0), 20000);
    EXPECT_EQ(order.GetChargeContentUnit(O::BasicCharge), u"一式");
}

TEST(OrderPricing, AreaPricesOfTheBasicChargeCountOnlyAreaContents) {
    SProjectInfo order = Order(0, {0, 1, 8, 30});
    order.EnableChargeOption(0, true);
    order.m_OptionUnit[2] = u"㎡";
    order.m_OptionUnitCost[2] = 100;
    SBuildingInfo b;
    b.m_OrderOption = 0;
    b.m_SpanSize = 3;
    b.m_GeneralFloor = 100;     // content 2 at 10 + P 1 (terms 0, 1) = 1100
    b.m_ConcreteGeneral = 100;  // concrete is not an area price
    b.m_OptionAmount[2] = 60;   // 6000 by the square metre
    SBuildingInfo* list[] = {&b};
    EXPECT_EQ(order.GetChargeContentPrice(list, 1, O::BasicCharge, 0), 40000 + 10000 - 7100);
    // Term 2: content 2 costs 10, the plan division 1 x 100 adds 100.
    EXPECT_EQ(order.GetChargeContentPrice(list, 1, O::BasicCharge, 2), 40000 + 10000 - 7100);
    order.m_OptionUnit[2] = u"本";
    EXPECT_EQ(order.GetChargeContentPrice(list, 1, O::BasicCharge, 0), 40000 + 5000);  // 1100 left
}

TEST(OrderPricing, DeliveryExtrasByCastSpace) {
    SProjectInfo order = Order(0, {});
    order.EnableHowToPresent(0, true);
    order.EnableHowToPresent(1, true);
    order.EnableHowToPresent(3, true);
    const struct {
        double cast;
        int sheet, standard;
    } cases[] = {{5000, 500, 5000}, {5000.5, 500, 5000}, {5001, 1000, 5000}, {0, 0, 5000}, {9999.9999, 1000, 10000},
                 {9999.9998, 1000, 5000}, {15000, 1500, 10000}};
    for (const auto& c : cases) {
        order.m_CastSpace = c.cast;
        EXPECT_EQ(order.GetChargeContentPrice(nullptr, 0, O::CalculationSheet, 0), c.sheet) << c.cast;
        EXPECT_EQ(order.GetChargeContentPrice(nullptr, 0, O::EstimationStandard, 0), c.standard) << c.cast;
    }
    EXPECT_EQ(order.GetChargeContentPrice(nullptr, 0, O::CdDelivery, 0), 500);
    EXPECT_EQ(order.GetChargeContentValue(nullptr, 0, O::CdDelivery), 1.0);
    EXPECT_EQ(order.GetChargeContentUnit(O::CdDelivery), u"枚");
    order.EnableHowToPresent(3, false);
    EXPECT_EQ(order.GetChargeContentPrice(nullptr, 0, O::CdDelivery, 0), 0);
}

TEST(OrderPricing, FreeOptions) {
    SProjectInfo lump = Order(0, {29});
    lump.m_OptionUnit[1] = u"一式";
    lump.m_OptionUnitCost[1] = 30000;
    lump.m_OptionAmount[1] = 7;
    EXPECT_EQ(lump.GetChargeContentPrice(nullptr, 0, O::Option0 + 1, 0), 30000);
    EXPECT_EQ(lump.GetChargeContentUnitCost(O::Option0 + 1, false), 0);
    EXPECT_EQ(lump.GetChargeContentUnitCost(O::Option0 + 1, true), 30000);
    EXPECT_EQ(lump.GetChargeContentText(O::Option0 + 1, true), u"オプション1");

    SProjectInfo area = Order(3, {29});
    area.m_OptionUnit[1] = u"㎡";
    area.m_OptionUnitCost[1] = 800;
    area.m_OptionAmount[1] = 12.5;
    area.m_OptionText[1] = u"養生";
    EXPECT_EQ(area.GetChargeContentPrice(nullptr, 0, O::Option0 + 1, 0), 10000);
    EXPECT_EQ(area.GetChargeContentText(O::Option0 + 1, false), u"養生");
    area.m_OrderType = 0;  // a formwork order charges only lump-sum options
    EXPECT_FALSE(area.IsChargeContentEnabled(O::Option0 + 1));
    EXPECT_EQ(area.GetChargeContentPrice(nullptr, 0, O::Option0 + 1, 0), 0);
}

TEST(OrderPricing, LumpSumsHoursAndStoredCosts) {
    SProjectInfo order = Order(3, {0, 1, 2, 6});
    order.m_TotalFloorSpace = 123.4567;
    order.m_UnitCost[0] = 10;
    order.m_UnitCost[1] = 3;
    EXPECT_EQ(order.GetChargeContentPrice(nullptr, 0, O::StructureLumpSum, 0), 1234);
    EXPECT_EQ(order.GetChargeContentPrice(nullptr, 0, O::FinishLumpSum, 0), 370);
    EXPECT_EQ(order.GetChargeContentText(O::StructureLumpSum, false), u"躯体一式(型枠、Con.、鉄筋)");
    EXPECT_EQ(order.GetChargeContentText(O::FinishLumpSum, false), u"仕上一式(外装)");
    EXPECT_EQ(order.GetChargeContentText(O::FinishLumpSum, true), u"仕上一式");
    EXPECT_EQ(order.GetChargeContentText(19, true), u"");
    EXPECT_FALSE(order.SetChargeContentUnitCost(O::StructureLumpSum, -5));
    EXPECT_TRUE(order.SetChargeContentUnitCost(O::FinishLumpSum, 8));
    EXPECT_EQ(order.m_UnitCost[1], 8);
    EXPECT_FALSE(order.SetChargeContentUnitCost(O::TotalHours, 8));  // hours not charged
    EXPECT_FALSE(order.SetChargeContentUnitCost(O::CdDelivery, 8));

    SProjectInfo none = Order(3, {});
    EXPECT_EQ(none.GetChargeContentText(O::StructureLumpSum, false), u"躯体一式()");

    // Hour charging: the hours of every building without after-finished work.
    SProjectInfo hourly = Order(0, {});
    hourly.m_ChargeType = 1;
    hourly.m_UnitCost[0] = 3000;
    SBuildingInfo a, b;
    kivWorkContent e;
    e.m_dwUserID = 7;
    e.m_dWorkingHours = 2.5;
    a.m_WorkContent.SArray<kivWorkContent>::Add(e);
    e.m_dwUserID = 8;
    e.m_dWorkingHours = 1.25;
    b.m_WorkContent.SArray<kivWorkContent>::Add(e);
    SBuildingInfo* list[] = {&a, &b};
    EXPECT_EQ(hourly.GetChargeContentValue(list, 2, O::TotalHours), 3.75);
    EXPECT_EQ(hourly.GetChargeContentPrice(list, 2, O::TotalHours, 0), 11250);
    EXPECT_EQ(hourly.GetChargeContentUnit(O::TotalHours), u"時間");
    SArray<DWORD> ids;
    ids.Add(8);
    EXPECT_EQ(hourly.GetWorkerIDs(list, 2, ids), 2);
    EXPECT_EQ(ids[1], 7u);
}

TEST(OrderPricing, QuantitiesRollUpUnlessFinished) {
    SProjectInfo order = Order(0, {});
    SBuildingInfo a, b;
    a.m_CastSpace = 10;
    b.m_CastSpace = 5.5;
    a.m_OptionAmount[4] = 2;
    b.m_OptionAmount[4] = 3;
    SBuildingInfo* list[] = {&a, &b};
    order.m_FinisherID = 7;
    order.m_CastSpace = 1;
    ASSERT_TRUE(order.CalcQuantity(list, 2));
    EXPECT_EQ(order.m_CastSpace, 1.0);
    order.m_FinisherID = 0x7FFFFFFF;
    ASSERT_TRUE(order.CalcQuantity(list, 2));
    EXPECT_EQ(order.m_CastSpace, a.m_CastSpace + b.m_CastSpace);
    EXPECT_EQ(order.m_OptionAmount[4], 5.0);
    order.m_OrderType = 3;
    order.m_OptionAmount[4] = 9;
    ASSERT_TRUE(order.CalcQuantity(list, 2));
    EXPECT_EQ(order.m_OptionAmount[4], 9.0);
    ASSERT_TRUE(order.CalcQuantity(nullptr, 0));
    EXPECT_EQ(order.m_CastSpace, 0.0);
}

TEST(OrderPricing, WorkingAndWaitingDays) {
    FixedClock clock;
    clock.SetLocal(2024, 6, 20, 9, 0, 0);
    ScopedClock scoped(clock);
    SProjectInfo order = Order(0, {});
    order.m_CreatedDate = COleDateTime(2024, 6, 1, 15, 0, 0);
    SBuildingInfo a, b;
    kivWorkContent e;
    e.m_dwUserID = 7;
    e.m_dtStart = COleDateTime(2024, 6, 3, 9, 0, 0);
    e.m_dtEnd = COleDateTime(2024, 6, 5, 18, 0, 0);
    a.m_WorkContent.SArray<kivWorkContent>::Add(e);
    e.m_dtStart = COleDateTime(2024, 6, 6, 9, 0, 0);
    e.m_dtEnd = COleDateTime(2024, 6, 7, 18, 0, 0);
    b.m_WorkContent.SArray<kivWorkContent>::Add(e);
    SBuildingInfo* list[] = {&a, &b};
    EXPECT_EQ(order.GetWorkingDays(list, 2), 5);
    EXPECT_EQ(order.GetWaitDays(list, 2), 2);
    SBuildingInfo empty;
    SBuildingInfo* none[] = {&empty};
    EXPECT_EQ(order.GetWorkingDays(none, 1), 0);
    EXPECT_EQ(order.GetWaitDays(none, 1), 0);

    // A member's span runs over all buildings.
    SArray<DWORD> ids;
    SArray<int> perMember;
    order.GetWorkingDaysofUsers(list, 2, &ids, &perMember);
    ASSERT_EQ(ids.GetSize(), 1);
    EXPECT_EQ(perMember[0], 5);

    SMap<DWORD, int> days;
    days[7] = 1;
    EXPECT_EQ(order.GetWorkingDays(list, 2, days, true), 1);
    int seven = 0;
    ASSERT_TRUE(days.Lookup(7, seven));
    EXPECT_EQ(seven, 1 + 5);
}

}  // namespace
