// Drawing-production orders: the unit-cost list and its stored text
// (written by hand below), categories and list types, copying and equality,
// and the order's price and working time over its contents.
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "tickbook/planning/planningcontent.h"
#include "tickbook/planning/planninginfo.h"

namespace {

using List = SPlanningInfo::UnitCostList;

const char16_t kDefaultText[] =
    u";\n"
    u"{FormType = 8, FormSize = 0, UnitCost = 28000}\n"
    u"{FormType = 9, FormSize = 0, UnitCost = 25000}\n"
    u"{FormType = 10, FormSize = 0, UnitCost = 15000}\n"
    u"{FormType = 11, FormSize = 0, UnitCost = 25000}\n"
    u"{FormType = 12, FormSize = 0, UnitCost = 15000}\n"
    u"{FormType = 13, FormSize = 0, UnitCost = 30000}\n"
    u"{FormType = 14, FormSize = 0, UnitCost = 30000}\n"
    u"{FormType = 15, FormSize = 0, UnitCost = 30000}\n"
    u"{FormType = 16, FormSize = 0, UnitCost = 1000}\n";

TEST(DrawingOrder, DefaultUnitCostsAndTheirText) {
    SPlanningInfo order;
    ASSERT_EQ(order.m_UnitCosts.GetSize(), 9);
    EXPECT_EQ(order.m_UnitCostList, u"");
    int cost = -1;
    ASSERT_TRUE(order.m_UnitCosts.GetUnitCost(13, 0, cost));
    EXPECT_EQ(cost, 30000);
    EXPECT_FALSE(order.m_UnitCosts.GetUnitCost(13, 1, cost));
    EXPECT_EQ(cost, 30000);

    ASSERT_TRUE(order.m_UnitCosts.WriteData(order.m_UnitCostList));
    EXPECT_EQ(order.m_UnitCostList, kDefaultText);
    List back;
    ASSERT_TRUE(back.ReadData(kDefaultText));
    ASSERT_EQ(back.GetSize(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(back[i], order.m_UnitCosts[i]);
        EXPECT_EQ(back[i].m_nUnitCost, order.m_UnitCosts[i].m_nUnitCost);
    }
    List empty;
    CStringW text = u"x";
    ASSERT_TRUE(empty.WriteData(text));
    EXPECT_EQ(text, u";\n");
    List negative;
    negative.AddUnitCost(1, 2, -300);
    ASSERT_TRUE(negative.WriteData(text));
    EXPECT_EQ(text, u";\n{FormType = 1, FormSize = 2, UnitCost = -300}\n");
}

TEST(DrawingOrder, ReadingToleratesCaseAndDropsBadEntries) {
    List list;
    ASSERT_TRUE(list.ReadData(u";\n{formtype = 3, formsize = 1, unitcost = 700}\n"));
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0].m_nFormType, 3);
    EXPECT_EQ(list[0].m_nUnitCost, 700);

    ASSERT_TRUE(list.ReadData(u";\n{FormType = 1, FormSize = 0, UnitCost = 10}\n"
                              u"{FormType = 2, UnitCost = 20}\n"
                              u"{FormType = 3, FormSize = 0, UnitCost = 1500.0}\n"
                              u"{FormType = 4, FormSize = 0, UnitCost = 40}\n"));
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list[0].m_nFormType, 1);
    EXPECT_EQ(list[1].m_nFormType, 4);

    EXPECT_FALSE(list.ReadData(u""));
    EXPECT_EQ(list.GetSize(), 2);

    list.AddUnitCost(9, 0, 25000);
    list.AddUnitCost(9, 0, 26000);
    int cost = 0;
    ASSERT_TRUE(list.GetUnitCost(9, 0, cost));
    EXPECT_EQ(cost, 26000);
}

TEST(DrawingOrder, WritingTheSameListLeavesTheText) {
    SPlanningInfo order;
    CStringW text = kDefaultText;
    const char16_t* before = text.GetString();
    ASSERT_TRUE(order.m_UnitCosts.WriteData(text));
    EXPECT_EQ(text.GetString(), before);
}

TEST(DrawingOrder, CategoriesAndListTypes) {
    SPlanningInfo order;
    EXPECT_EQ(order.GetListType(), DrawingDesign);
    EXPECT_FALSE(order.IsCategoryOf(ListCategory::DrawingDesign));
    EXPECT_TRUE(order.IsCategoryOf(ListCategory::Drawing));
    EXPECT_FALSE(order.IsCategoryOf(ListCategory::Estimation));
    order.m_Category = 3;
    EXPECT_EQ(order.GetListType(), DrawingShoring);
    EXPECT_TRUE(order.IsCategoryOf(ListCategory::DrawingShoring));
    EXPECT_EQ(CStringW(order.GetListCategory()), u"支保工図");
    EXPECT_EQ(CStringW(SPlanningInfo::GetListCategory(4)), u"");
}

TEST(DrawingOrder, CopiesAndEquality) {
    SPlanningInfo a;
    a.m_Category = 1;
    a.m_FL = 5;
    a.m_UnitCosts.AddUnitCost(17, 2, 9000);
    SPlanningInfo b(a);
    EXPECT_EQ(b.m_UnitCosts.GetSize(), 10);
    EXPECT_TRUE(b.Equality(&a));
    b.m_UnitCosts[9].m_nUnitCost = 1;  // costs compare only through the text
    EXPECT_TRUE(b.Equality(&a));
    b.m_UnitCosts[9].m_nFormSize = 1;
    EXPECT_FALSE(b.Equality(&a));
    SPlanningInfo c;
    c.ContinueData(&a);
    EXPECT_EQ(c.m_Category, 1);
    EXPECT_EQ(c.m_FL, 5);
    EXPECT_EQ(c.m_UnitCosts.GetSize(), 10);
}

TEST(DrawingOrder, PriceAndWorkingTimeOverContents) {
    FixedClock clock;
    clock.SetLocal(2024, 6, 20, 9, 0, 0);
    ScopedClock scoped(clock);
    SPlanningContent a, b, c;
    a.m_Amount = 10000;
    b.m_Amount = 20000;
    c.m_Amount = 30000;
    a.m_FinisherID = 7;
    c.m_FinisherID = 8;
    SPlanningContent* list[] = {&a, &b, &c};
    SPlanningInfo order;
    EXPECT_EQ(order.CalcPrice(list, 3), 40000);

    kivWorkContent e(7, u"", false);
    e.m_dtStart = COleDateTime(45000.3);
    e.m_dtEnd = COleDateTime(45001.0);
    e.m_dWorkingHours = 2;
    a.m_WorkContent.SArray<kivWorkContent>::Add(e);
    e.m_dtStart = COleDateTime(45001.5);
    e.m_dtEnd = COleDateTime(45002.9);
    b.m_WorkContent.SArray<kivWorkContent>::Add(e);
    EXPECT_EQ(order.GetWorkingDays(list, 3), 3);
    EXPECT_EQ(order.GetWorkingHours(list, 3, false), 4.0);
    order.m_CreatedDate = COleDateTime(44997.8);
    EXPECT_EQ(order.GetWaitDays(list, 3), 3);
    SArray<DWORD> ids;
    SArray<int> days;
    order.GetWorkingDaysofUsers(list, 3, &ids, &days);
    ASSERT_EQ(ids.GetSize(), 1);
    EXPECT_EQ(days[0], 3);  // the member's span over both contents
    SPlanningContent* none[] = {&c};
    EXPECT_EQ(order.GetWorkingDays(none, 1), 0);
}

}  // namespace
