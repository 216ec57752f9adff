#include <gtest/gtest.h>

#include "jobbook/planning/option.h"
#include "jobbook/planning/tests/planning_test.h"
#include "jobbook/planning/unitcost.h"

using planningtest::Bytes;
using planningtest::Load;
using planningtest::Store;

namespace {
constexpr int kAll = 0x7fffffff;
using Cost = SModuleUnitCost::UnitCost;
}  // namespace

TEST(ModuleUnitCost, Rounding) {
    const Cost up(0, 12.341, 0, 0, 0);
    EXPECT_EQ(up.GetRawUnitPrice(), 1235);
    Cost c;
    EXPECT_TRUE(c.SetUnitPrice(12.341));
    EXPECT_EQ(c.GetRawUnitPrice(), 1234);
    EXPECT_TRUE(c.SetUnitPrice(12.345));
    EXPECT_EQ(c.GetRawUnitPrice(), 1235);
    EXPECT_TRUE(c.SetDepreciation(-0.004));
    EXPECT_EQ(c.GetRawDepreciation(), 0);
    EXPECT_FALSE(c.SetUnitPrice(-0.004));
    EXPECT_FALSE(c.SetUnitType(4));
    const Cost base(0, 1, 1, 7, 1);
    EXPECT_EQ(base.GetUnitBase(), 0);
    EXPECT_EQ(Cost(1, 1, 1, 7, 1).GetUnitBase(), 7);
    EXPECT_EQ(CString(SModuleUnitCost::GetUnitTypeName(3)), CString(u"日数単価"));
    EXPECT_EQ(CString(SModuleUnitCost::GetUnitTypeName(4)), CString());
    EXPECT_TRUE(SModuleUnitCost::IsUnitTypeUsabled(3, 1));
    EXPECT_FALSE(SModuleUnitCost::IsUnitTypeUsabled(4, 1));
    EXPECT_FALSE(SModuleUnitCost::IsUnitTypeUsabled(13, 2));
}

TEST(ModuleUnitCost, Ranks) {
    const Cost in(1, 5500, 10, 0, 0);
    struct Case {
        int rank;
        double price, life;
    } cases[] = {{0, 5500, 10}, {1, 3000, 7.25}, {2, 525, 2.75}, {3, 0, 0}};
    for (const Case& c : cases) {
        Cost out;
        Cost::GetUnitCostFromRank(out, in, c.rank);
        EXPECT_DOUBLE_EQ(out.GetUnitPrice(), c.price) << c.rank;
        EXPECT_DOUBLE_EQ(out.GetDepreciation(), c.life) << c.rank;
    }
    SModuleUnitCost t;
    EXPECT_TRUE(t.SetWoodenPanelCost(1, kAll, in));
    Cost got;
    EXPECT_TRUE(t.GetWoodenPanelCost(got, 1, 2));
    EXPECT_DOUBLE_EQ(got.GetUnitPrice(), 525);
    EXPECT_TRUE(t.GetWoodenPanelCost(got, 1, kAll));  // reads rank 0
    EXPECT_DOUBLE_EQ(got.GetUnitPrice(), 5500);
    EXPECT_FALSE(t.SetWoodenPanelCost(1, 5, in));
    EXPECT_TRUE(t.SetPlywoodCost(1, 5, in));  // true, nothing stored
    EXPECT_TRUE(t.GetPlywoodCost(got, 1, 0));
    EXPECT_EQ(got, Cost(1, 0, 6, 0, 0));
    EXPECT_FALSE(t.GetPlywoodCost(got, 4, 0));
}

TEST(ModuleUnitCost, LengthsSheetsAndLookups) {
    SModuleUnitCost t;
    EXPECT_TRUE(t.SetBattenCost(13, Cost(2, 9, 20, 0, 0)));
    EXPECT_FALSE(t.SetBattenCost(14, Cost(2, 9, 20, 0, 0)));
    EXPECT_TRUE(t.SetCrosspieceCost(kAll, Cost(2, 100, 10, 0, 0)));
    Cost got;
    EXPECT_TRUE(t.GetCrosspieceCost(got, 0));
    EXPECT_DOUBLE_EQ(got.GetUnitPrice(), 25);
    EXPECT_TRUE(t.GetCrosspieceCost(got, 9));
    EXPECT_DOUBLE_EQ(got.GetUnitPrice(), 400);
    EXPECT_TRUE(t.SetPipeCost(8, kAll, Cost(3, 0, 1000, 0, 10)));
    EXPECT_TRUE(t.GetPipeCost(got, 8, 13));
    EXPECT_DOUBLE_EQ(got.GetUnitCost(), 60);
    EXPECT_FALSE(t.SetPipeCost(5, 0, got));

    EXPECT_TRUE(t.SetSeparatorCost(Cost(0, 10, 0, 0, 0)));
    SModuleOption option;
    EXPECT_TRUE(t.GetUnitCost(got, &option, 13, 650, 0));
    EXPECT_DOUBLE_EQ(got.GetUnitPrice(), 6.5);
    EXPECT_FALSE(t.GetUnitCost(got, &option, 0, kAll, 0));
    EXPECT_FALSE(t.GetUnitCost(got, &option, 14, 0, 0));

    // A 600x1800 sheet at 1200 makes the 300x900 piece a quarter of it.
    EXPECT_TRUE(t.SetUnitCost(&option, 3, kAll, 0, Cost(1, 1200, 4, 0, 0)));
    EXPECT_TRUE(t.GetProcessedCost(got, 2, 0));
    EXPECT_DOUBLE_EQ(got.GetUnitPrice(), 300);
    EXPECT_TRUE(t.GetProcessedCost(got, 8, 0));
    EXPECT_EQ(got, Cost(1, 0, 3, 0, 0));  // not cut from this sheet
    EXPECT_TRUE(t.GetUnitCost(got, &option, 3, kAll, 0));  // size 7 for plywood size 2
    EXPECT_DOUBLE_EQ(got.GetUnitPrice(), 1200);

    EXPECT_FALSE(t.SetScrapCost(0, -1));
    EXPECT_TRUE(t.SetTrackCost(3, 12.345));
    EXPECT_DOUBLE_EQ(t.GetTrackCost(3), 12.35);
}

TEST(ModuleUnitCost, StoredLayouts) {
    SModuleUnitCost t;
    t.SetBeamCost(0, Cost(3, 1, 2, 3, 4));
    t.SetScrapCost(13, 1.5);
    const auto bytes = Store([&](CArchive& ar) { t.Serialize(ar); });
    EXPECT_EQ(bytes.size(), 4u + (80 + 80 + 16 + 48 + 10 + 1 + 70 + 14 + 15 + 9) * 20 + 18 * 4);
    Bytes head;
    head.i32(12).i32(1).i32(0).i32(1000).i32(0).i32(0);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    SModuleUnitCost back;
    EXPECT_TRUE(Load(bytes, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_TRUE(back == t);

    // Version 11: seven beam entries into sizes 2-8.
    std::vector<BYTE> v11(bytes);
    v11[0] = 11;
    const size_t beams = 4 + (80 + 80 + 16 + 48 + 10 + 1 + 70 + 14 + 15) * 20;
    v11.erase(v11.begin() + beams, v11.begin() + beams + 40);
    SModuleUnitCost old;
    EXPECT_TRUE(Load(v11, [&](CArchive& ar) { old.Serialize(ar); }));
    Cost got;
    old.GetBeamCost(got, 0);
    EXPECT_EQ(got, Cost(3, 0, 1000, 0, 0));  // default kept
    // Version 10: the panel tables hold 88 entries each, dropped.
    std::vector<BYTE> v10(v11);
    v10[0] = 10;
    v10.insert(v10.begin() + 4, 2 * 8 * 20, BYTE(0x11));
    SModuleUnitCost older;
    older.SetWoodenPanelCost(0, 0, Cost(0, 5, 0, 0, 0));
    EXPECT_TRUE(Load(v10, [&](CArchive& ar) { older.Serialize(ar); }));
    older.GetWoodenPanelCost(got, 0, 0);
    EXPECT_EQ(got, Cost(0, 5, 0, 0, 0));
    EXPECT_DOUBLE_EQ(older.GetScrapCost(13), 1.5);
    v10.resize(v10.size() - 1);
    EXPECT_THROW(Load(v10, [&](CArchive& ar) { older.Serialize(ar); }), CArchiveException);
}
