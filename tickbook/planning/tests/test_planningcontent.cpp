// Drawing contents: initial values, texts of form types, sizes, charge
// types and delivery ways, the four invoice lines with their rounding, the
// content's price, continuing a chain, equality and working days.
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "tickbook/planning/planningcontent.h"

namespace {

kivWorkContent Entry(DWORD user, double hours, double from, double to, bool after = false) {
    kivWorkContent e(user, u"", after);
    e.m_dWorkingHours = hours;
    e.m_dtStart = COleDateTime(from);
    e.m_dtEnd = COleDateTime(to);
    return e;
}

void Add(SPlanningContent& c, const kivWorkContent& e) { c.m_WorkContent.SArray<kivWorkContent>::Add(e); }

TEST(DrawingContent, FreshContent) {
    FixedClock clock;
    clock.SetLocal(2024, 6, 10, 9, 30, 0);
    ScopedClock scoped(clock);
    SPlanningContent c;
    EXPECT_EQ(c.m_UnitCount, 1);
    EXPECT_EQ(c.m_FormScale, 0.02);
    EXPECT_EQ(c.m_ChargeType, 0);
    EXPECT_TRUE(c.IsWorkContentValid());
    EXPECT_EQ(c.m_WorkContent.GetSize(), 0);
    EXPECT_EQ(c.m_ScheduledStartDate, COleDateTime(2024, 6, 10, 9, 30, 0));
    EXPECT_EQ(c.m_ScheduledFinishDate, COleDateTime(2024, 6, 11, 9, 30, 0));
    EXPECT_EQ(c.m_FinishedDate.GetStatus(), COleDateTime::null);
    EXPECT_EQ(c.m_FinisherID, 0x7FFFFFFFu);
    EXPECT_EQ(c.m_ChargeID, 0x7FFFFFFFu);
    EXPECT_EQ(c.GetWorkingStartDate().GetStatus(), COleDateTime::invalid);
}

TEST(DrawingContent, Texts) {
    EXPECT_EQ(CStringW(SPlanningContent::GetFormTypeText(264)), u"平面図(一般)");
    EXPECT_EQ(CStringW(SPlanningContent::GetFormTypeText(17)), u"ラップルコンクリート図");
    EXPECT_EQ(CStringW(SPlanningContent::GetFormTypeText(18)), u"");
    EXPECT_EQ(CStringW(SPlanningContent::GetFormTypeText(-1)), u"");
    EXPECT_EQ(CStringW(SPlanningContent::GetFormSizeText(2)), u"Ａ３");
    EXPECT_EQ(CStringW(SPlanningContent::GetFormSizeText(3)), u"");
    EXPECT_EQ(CStringW(SPlanningContent::GetChargeTypeText(1)), u"時間単価");
    SPlanningContent c;
    c.m_HowToPresent = 5;
    EXPECT_EQ(c.GetHowToPresentText(), u"普通紙 / ディスク");
    c.m_HowToPresent = 0x81;
    EXPECT_EQ(c.GetHowToPresentText(), u"普通紙 / ");
    c.m_HowToPresent = 0;
    EXPECT_EQ(c.GetHowToPresentText(), u"");
    c.EnableHowToPresent(31, true);
    EXPECT_FALSE(c.IsHowToPresentEnabled(31));
    c.EnableHowToPresent(35, true);  // shift taken modulo 32
    EXPECT_TRUE(c.IsHowToPresentEnabled(3));
}

TEST(DrawingContent, InvoiceLinesAndPrice) {
    SPlanningContent c;
    c.m_Name = u"1階平面";
    c.m_FormType = 8;
    c.m_UnitCount = 3;
    c.m_UnitCost = 12000;
    EXPECT_EQ(c.GetChargeContentValue(0), 3.0);
    EXPECT_EQ(c.GetChargeContentUnit(0), u"枚");
    EXPECT_EQ(c.GetChargeContentPrice(0), 36000);
    EXPECT_EQ(c.GetChargeContentText(0), u"1階平面");
    EXPECT_EQ(c.GetChargeContentTypeText(1), u"平面図(一般)");
    EXPECT_EQ(c.GetChargeContentSizeText(0), u"Ａ１");
    EXPECT_FALSE(c.IsChargeContentEnabled(3));
    EXPECT_EQ(c.CalcPrice(), 36000);
    c.EnableHowToPresent(2, true);
    EXPECT_EQ(c.GetChargeContentText(3), u"ディスク送付");
    EXPECT_EQ(c.GetChargeContentPrice(3), 1000);
    EXPECT_EQ(c.CalcPrice(), 37000);
    EXPECT_EQ(c.GetChargeContentUnit(1), u"");
    EXPECT_EQ(c.GetChargeContentValue(4), 0.0);
    EXPECT_EQ(c.GetChargeContentText(4), u"");

    // By the hour: after-finished work is not charged.
    c.m_ChargeType = 1;
    c.m_UnitCost = 3000;
    c.EnableHowToPresent(2, false);
    Add(c, Entry(7, 2.25, 45000, 45001));
    Add(c, Entry(8, 1.5, 45000, 45001));
    Add(c, Entry(7, 4, 45002, 45003, true));
    EXPECT_EQ(c.GetChargeContentValue(1), 3.75);
    EXPECT_EQ(c.GetChargeContentPrice(1), 11250);
    EXPECT_EQ(c.CalcPrice(), 11250);

    // Lump sum: the amount, no disk line.
    c.m_ChargeType = 2;
    c.m_Amount = 50000;
    c.EnableHowToPresent(2, true);
    EXPECT_FALSE(c.IsChargeContentEnabled(3));
    EXPECT_EQ(c.CalcPrice(), 50000);
    c.m_ChargeType = 3;
    EXPECT_EQ(c.CalcPrice(), 0);
}

TEST(DrawingContent, PriceRoundingHalfAwayFromZero) {
    const struct {
        int count, cost, price;
    } cases[] = {{1, 1000, 1000}, {3, 0, 0}, {-1, 3, -3}};
    for (const auto& k : cases) {
        SPlanningContent c;
        c.m_UnitCount = k.count;
        c.m_UnitCost = k.cost;
        EXPECT_EQ(c.GetChargeContentPrice(0), k.price);
    }
    // Fractional values come from hours.
    const struct {
        double hours;
        int price;
    } hourly[] = {{1000.5, 1001}, {1000.49999, 1000}, {-2.5, -2}, {0.0, 0}};
    for (const auto& k : hourly) {
        SPlanningContent c;
        c.m_ChargeType = 1;
        c.m_UnitCost = 1;
        Add(c, Entry(7, k.hours, 45000, 45001));
        EXPECT_EQ(c.GetChargeContentPrice(1), k.price) << k.hours;
    }
}

TEST(DrawingContent, ContinuingAChainAndEquality) {
    SPlanningContent first;
    first.m_ListID = 57;
    first.m_FormType = 13;
    first.m_UnitCount = 4;
    first.m_UnitCost = 900;
    first.m_Name = u"展開";
    SPlanningContent second;
    second.ContinueData(&first);
    EXPECT_EQ(second.m_PreviousID, 57u);
    EXPECT_EQ(second.m_FormType, 13);
    EXPECT_EQ(second.m_UnitCount, 4);
    EXPECT_EQ(second.m_UnitCost, 0);  // the price is agreed anew
    EXPECT_EQ(second.m_Name, u"展開");
    EXPECT_TRUE(second.IsWorkContentValid());
    second.m_ListID = 60;
    SPlanningContent third;
    third.ContinueData(&second);
    EXPECT_EQ(third.m_PreviousID, 57u);

    SPlanningContent a(first);
    EXPECT_TRUE(a.Equality(&first));
    a.m_PresenterID = 3;
    EXPECT_FALSE(a.Equality(&first));
    a.m_PresenterID = first.m_PresenterID;
    a.m_FormScale += 0.00005;
    EXPECT_TRUE(a.Equality(&first));
    Add(a, Entry(7, 1, 45000, 45001));
    EXPECT_FALSE(a.Equality(&first));
    a.ValidateWorkContent(false);  // a list not read is not compared
    EXPECT_TRUE(a.Equality(&first));
}

TEST(DrawingContent, WorkingDaysPerMember) {
    SPlanningContent c;
    Add(c, Entry(7, 1, 45000.7, 45001.0));
    Add(c, Entry(7, 1, 45002.0, 45003.2));
    Add(c, Entry(8, 1, 45005.5, 45004.5));  // ends before it starts
    SMap<DWORD, int> days;
    days[8] = 10;
    EXPECT_EQ(c.GetWorkingDays(days, false), 2);
    int v = 0;
    ASSERT_TRUE(days.Lookup(7, v));
    EXPECT_EQ(v, 4);
    ASSERT_TRUE(days.Lookup(8, v));
    EXPECT_EQ(v, 11);
    EXPECT_EQ(c.GetWorkingStartDate(), COleDateTime(45000.7));
    EXPECT_EQ(c.GetWorkingEndDate(), COleDateTime(45004.5));

    SArray<DWORD> ids;
    SArray<double> hours;
    ids.Add(9);
    c.GetWorkingHoursofUsers(&ids, &hours);
    c.GetWorkingHoursofUsers(&ids, &hours);
    ASSERT_EQ(ids.GetSize(), 3);
    EXPECT_EQ(hours[0], 0.0);
    EXPECT_EQ(hours[1] + hours[2], 6.0);
}

}  // namespace
