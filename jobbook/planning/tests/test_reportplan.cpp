// Grouping of face rectangles into layouts and the floor diversion's reset.
#include <gtest/gtest.h>

#include "jobbook/planning/report.h"
#include "jobbook/planning/shape.h"

namespace {
SArray<SRect2d> Rects(std::initializer_list<SRect2d> list) {
    SArray<SRect2d> a;
    for (const SRect2d& r : list) a.Add(r);
    return a;
}
}  // namespace

TEST(ReportPlan, NeighbouringRectanglesGroup) {
    struct Case {
        const char* what;
        SArray<SRect2d> rects;
        int groups;
    };
    const Case cases[] = {
        // 300 and 250 wide sharing a tenth of the taller one's height: narrow together.
        {"narrow pair", Rects({{0, 0, 300, 1000}, {300, 900, 550, 2000}}), 1},
        {"wide pair", Rects({{0, 0, 400, 1000}, {400, 900, 650, 2000}}), 2},
        // Sharing more than a quarter of the taller one's height.
        {"wide, shared height", Rects({{0, 0, 400, 1000}, {400, 0, 800, 1000}}), 1},
        {"not touching", Rects({{0, 0, 300, 1000}, {301, 0, 500, 1000}}), 2},
        {"single", Rects({{0, 0, 100, 100}}), 1},
    };
    for (const Case& c : cases) {
        SArray<int> group;
        EXPECT_EQ(SModuleReport::GroupRects(c.rects, group), c.groups) << c.what;
        for (INT_PTR i = 0; i < group.GetSize(); ++i) {
            EXPECT_GE(group[i], 0) << c.what;
            EXPECT_LT(group[i], c.groups) << c.what;
        }
    }
}

TEST(ReportPlan, MergedGroupsKeepTheirNumbersInRange) {
    // The first joins the third; the second then joins the third's group,
    // which merges into the second's.
    const SArray<SRect2d> rects = Rects({{0, 0, 700, 1000}, {0, 1000, 700, 2000}, {700, 0, 1400, 2000}, {1400, 0, 2100, 100}});
    SArray<int> group;
    ASSERT_EQ(SModuleReport::GroupRects(rects, group), 2);
    EXPECT_EQ(group[0], 0);
    EXPECT_EQ(group[1], 0);
    EXPECT_EQ(group[2], 0);
    EXPECT_EQ(group[3], 1);
}

TEST(ReportPlan, ShapeWithoutAnOutlineGivesNoLayout) {
    SModuleReport report;
    report.Create(nullptr, nullptr, nullptr);
    EXPECT_EQ(report.CreateModuleLayout(static_cast<SModuleShape*>(nullptr)), 0);
    SModuleShape shape;
    shape.Add(SLine3d(GPoint3d(0, 0, 0), GPoint3d(100, 0, 0)));
    shape.Add(SLine3d(GPoint3d(100, 0, 0), GPoint3d(0, 0, 0)));
    EXPECT_EQ(report.CreateModuleLayout(&shape), 0);
    EXPECT_EQ(report.GetModuleLayouts().GetSize(), 0);
}

TEST(ReportPlan, DiversionClearsEveryLinkAndReportsProgress) {
    SModuleReport report;
    report.Create(nullptr, nullptr, nullptr);
    auto* layout = new SModuleLayout(&report);
    report.AddModuleLayout(layout);
    report.AddModuleLayout(new SModuleLayout(&report));
    SModuleLayout::Cast cast;
    cast.upperNumber = 5;
    cast.lowerNumber = 6;
    layout->GetCasts().Add(cast);
    std::vector<std::pair<int, int>> posted;
    SCallbackProgress progress([&](UINT message, int done, int total) {
        EXPECT_EQ(message, 0x8003u);
        posted.emplace_back(done, total);
        return true;
    });
    EXPECT_TRUE(report.CalcFloorDiversion(progress));
    EXPECT_EQ(layout->GetCasts()[0].upperNumber, 0x7fffffffu);
    EXPECT_EQ(layout->GetCasts()[0].lowerNumber, 0x7fffffffu);
    EXPECT_EQ(posted, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
}
