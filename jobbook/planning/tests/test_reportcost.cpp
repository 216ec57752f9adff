// Costs, ranks, carried pieces and trucks a module report answers from its
// module list and tables.
#include <gtest/gtest.h>

#include "jobbook/planning/report.h"

namespace {
constexpr int kAny = 0x7fffffff;
constexpr int kSupport = 11;

SModule::Count Batch(int quantity, std::initializer_list<DWORD> floors, int classify = 0) {
    SModule::Count c;
    c.quantity = quantity;
    UINT day = 0;
    for (DWORD f : floors) {
        SModule::History h;
        h.floorID = f;
        h.classify = classify;
        h.beginDay = day;
        h.endDay = day + 10;
        day += 20;
        c.Add(h);
    }
    return c;
}

struct CostReport : ::testing::Test {
    SModuleReport report;
    void SetUp() override { report.Create(nullptr, nullptr, nullptr); }
    void AddBatch(int type, int size, const SModule::Count& c) {
        SModule* m = report.GetModuleList().GetModule(type, size, 2);
        ASSERT_NE(m, nullptr);
        m->GetCounts().Add(c);
    }
    void Record(int type, int unitType, double price, double depreciation, double base) {
        ASSERT_TRUE(report.SetUnitType(type, 0, 0, unitType));
        ASSERT_TRUE(report.SetUnitPrice(type, 0, 0, price));
        ASSERT_TRUE(report.SetDepreciation(type, 0, 0, static_cast<int>(depreciation)));
        ASSERT_TRUE(report.SetUnitBase(type, 0, 0, base));
    }
};
}  // namespace

TEST_F(CostReport, BaseCostRoundsEachBatchUpOrHalf) {
    Record(kSupport, 1, 1000.0, 10, 1000.4);
    EXPECT_DOUBLE_EQ(report.GetUnitBase(kSupport, 0, 0), 1000.4);
    AddBatch(kSupport, 0, Batch(3, {1}));
    EXPECT_EQ(report.GetModuleBaseCost(kAny, kSupport, 0, kAny, 0), 3002);
    EXPECT_EQ(report.GetModuleBaseCostFromClassify(kAny, kSupport, 0, kAny), 3001);
    EXPECT_EQ(report.GetModuleBaseCostFromClassify(kAny, kSupport, 0, 1), 0);  // another class
    EXPECT_EQ(report.GetModuleBaseCost(kAny, kSupport, 0, kAny, 2), 0);        // another number of uses
    AddBatch(kSupport, 0, Batch(1, {1, 2}));
    EXPECT_EQ(report.GetModuleBaseCost(kAny, kSupport, 0, kAny, 0), 3002 + 1001);
}

TEST_F(CostReport, DepreciationSpreadsThePriceOverUses) {
    Record(kSupport, 1, 1000.0, 0, 0.0);
    // A depreciation of 4.5 uses is set through the record's own hundredths.
    SModuleUnitCost::UnitCost c;
    ASSERT_TRUE(report.GetModuleUnitCost().GetUnitCost(c, &report.GetModuleOption(), kSupport, 0, 0));
    ASSERT_TRUE(c.SetDepreciation(4.5));
    ASSERT_TRUE(report.GetModuleUnitCost().SetUnitCost(&report.GetModuleOption(), kSupport, 0, 0, c));
    EXPECT_DOUBLE_EQ(report.GetUnitCost(kSupport, 0, 0, 1, 0), 360.0);
    EXPECT_DOUBLE_EQ(report.GetUnitCost(kSupport, 0, 0, 2, 0), 640.0);
    EXPECT_DOUBLE_EQ(report.GetUnitCost(kSupport, 0, 0, 5, 0), 1000.0);
    EXPECT_DOUBLE_EQ(report.GetUnitCostAtTimes(kSupport, 0, 0, 2, 0), 280.0);
    EXPECT_DOUBLE_EQ(report.GetUnitCostAtTimes(kSupport, 0, 0, 1, 0), 360.0);
    // Consumption, per use and per day.
    ASSERT_TRUE(report.SetUnitType(kSupport, 0, 0, 0));
    EXPECT_DOUBLE_EQ(report.GetUnitCost(kSupport, 0, 0, 3, 0), 1000.0);
    ASSERT_TRUE(report.SetUnitType(kSupport, 0, 0, 2));
    ASSERT_TRUE(report.SetDepreciation(kSupport, 0, 0, 4));
    EXPECT_DOUBLE_EQ(report.GetUnitCost(kSupport, 0, 0, 1, 0), 250.0);
    ASSERT_TRUE(report.SetUnitType(kSupport, 0, 0, 3));
    ASSERT_TRUE(report.SetUnitCost(kSupport, 0, 0, 12.5));
    EXPECT_DOUBLE_EQ(report.GetUnitCost(kSupport, 0, 0, 1, 4), 50.0);
    // A batch's unit cost over its days; on one floor, that floor's use.
    AddBatch(kSupport, 0, Batch(2, {1, 2}));  // days 0-30 overall, 10 on each floor
    EXPECT_EQ(report.GetModuleUnitCost(kAny, kSupport, 0, kAny, 0), 2 * 375);
    EXPECT_EQ(report.GetModuleUnitCostFromClassify(kAny, kSupport, 0, 5), 2 * 375);
}

TEST_F(CostReport, ScrapNeedsTheNewPieceLife) {
    Record(kSupport, 1, 1000.0, 0, 0.0);
    ASSERT_TRUE(report.SetScrapCost(kSupport, 100.0));
    EXPECT_DOUBLE_EQ(report.GetScrapCost(kSupport, 0, 0, 3), 0.0);
    ASSERT_TRUE(report.SetDepreciation(kSupport, 0, 0, 10));
    const double w = report.GetModuleWeight().GetWeight(report.GetModuleOption().GetCrosspieceType(), kSupport, 0);
    EXPECT_DOUBLE_EQ(report.GetScrapCost(kSupport, 0, 0, 3), 3 * (w * 100.0 / 1000) / 10);
}

TEST_F(CostReport, TrucksAndTransport) {
    const int capacity = report.GetModuleWeight().GetTrackCapacity(0);
    ASSERT_GT(capacity, 0);
    EXPECT_EQ(report.GetTrackCount(0, 0.0), 0);
    EXPECT_EQ(report.GetTrackCount(0, capacity), 1);
    EXPECT_EQ(report.GetTrackCount(0, capacity + 0.01), 2);
    EXPECT_EQ(report.GetTrackCount(5, 100.0), 0);
    EXPECT_EQ(report.GetExportTrackCost(5, 0x7fffffff), 0);
    EXPECT_EQ(report.GetExportCost(0x7fffffff, 1, 2, kAny), report.GetExportCost(0x7fffffff, 7, 9, kAny));
}

TEST_F(CostReport, CarriedPiecesWithoutRanksCountLikeTheList) {
    AddBatch(kSupport, 0, Batch(4, {1, 2}));
    SModule::Count b = Batch(2, {1});
    AddBatch(kSupport, 0, b);
    for (DWORD floor : {DWORD(1), DWORD(2), DWORD(0x7fffffff)}) {
        EXPECT_EQ(report.GetCountExport(floor, kSupport, 0, kAny, 2, 0),
                  report.GetModuleList().GetExport(floor, kSupport, 0, kAny, 0))
            << floor;
        EXPECT_EQ(report.GetCountImport(floor, kSupport, 0, kAny, 3, 0),
                  report.GetModuleList().GetImport(floor, kSupport, 0, kAny, 0))
            << floor;
    }
    EXPECT_EQ(report.GetCountExport(0x7fffffff, 0, 0, kAny, 1, -1), 0);  // negative uses, ranked type
}

TEST_F(CostReport, RanksFollowTheDurabilityOfTheClass) {
    // Wooden panels start their search at the oldest rank.
    const SModuleClassify& c = *report.GetModuleOption().GetClassifyList()[0];
    int expected = 0;
    for (int r = 3; r >= 0; --r)
        if (1 <= c.GetDurability(2, 0, r)) {
            expected = r;
            break;
        }
    EXPECT_EQ(report.GetRank(0, 2, 0, 0, 1), expected);
    EXPECT_EQ(report.GetRank(0, 2, kSupport, 0, 1), 0);  // no ranks
    EXPECT_EQ(report.GetRank(0, 2, 0, 0, 1000), 0);       // beyond every durability
    const int used = report.GetUsedRank(0, 2, 0, 0, 1);
    EXPECT_GE(used, 0);
    EXPECT_LE(used, 3);
}
