#include <gtest/gtest.h>

#include <memory>

#include "drawkit/plan/view.h"

namespace {

TEST(PlanView, ProjectionBothWaysAndTurned) {
    SPlanView view;
    view.SetScale(2.0);
    view.SetCenter(100, 100);
    view.SetPosition(GPoint2d(10, 10));
    EXPECT_EQ(view.GPtoSP(GPoint2d(15, 10)), GPoint2d(110, 100));
    EXPECT_EQ(view.GPtoSP(GPoint2d(10, 15)), GPoint2d(100, 110));
    view.SetTurnTopAndBottom(true);
    EXPECT_EQ(view.GPtoSP(GPoint2d(10, 15)), GPoint2d(100, 90));
    for (bool turned : {false, true}) {
        view.SetTurnTopAndBottom(turned);
        for (double angle : {0.0, 30.0, -125.0}) {
            view.SetAngle(SRadian(angle));
            const GPoint2d p(-3.25, 47.5);
            EXPECT_EQ(view.SPtoGP(view.GPtoSP(p)), p) << angle << turned;
            const SRectangle r(GPoint2d(1, 2), GPoint2d(7, 5), SRadian(20.0));
            const SRectangle back = view.SPtoGP(view.GPtoSP(r));
            for (int i = 0; i < 4; ++i) EXPECT_EQ(back[i], r[i]) << angle << turned << i;
        }
    }
    view.SetAngle(SRadian(90.0));
    view.SetTurnTopAndBottom(false);
    EXPECT_EQ(view.GPtoSP(GPoint2d(10, 15)), GPoint2d(110, 100));
}

TEST(PlanView, ScaleRangeAndRounding) {
    SPlanView view;
    view.SetScale(0.00005);
    view.SetScale(20000);
    EXPECT_EQ(view.GetScale(), 1.0);
    view.SetScale(0.0001);
    EXPECT_EQ(view.GetScale(), 0.0001);
    view.SetScale(10000);
    EXPECT_EQ(view.GetScale(), 10000.0);

    EXPECT_EQ(SPlanView::Round(2.5), 3);
    EXPECT_EQ(SPlanView::Round(-2.5), -2);
    EXPECT_EQ(SPlanView::Round(-0.000000005), 0);
    EXPECT_EQ(SPlanView::Round(-2.6), -3);

    SPlanView unit;
    GPoints2d list;
    list.Add(GPoint2d(2.5, -2.5));
    list.Add(GPoint2d(1.4, 1.6));
    std::unique_ptr<CPoint[]> points(unit.GPtoSP(list, nullptr));
    EXPECT_EQ(points[0], CPoint(3, -2));
    EXPECT_EQ(points[1], CPoint(1, 2));
    std::unique_ptr<CPoint[]> none(unit.GPtoSP(GPoints2d(), nullptr));
    EXPECT_NE(none, nullptr);

    SArray<GPoints2d> lists;
    lists.Add(list);
    lists.Add(GPoints2d());
    lists.Add(list);
    CPoint* all = nullptr;
    int* counts = nullptr;
    unit.GPtoSP(lists, all, counts);
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(all[3], CPoint(1, 2));
    delete[] all;
    delete[] counts;

    CPoint corners[5];
    EXPECT_EQ(unit.GPtoSP(SRectangle(GPoint2d(0, 0), GPoint2d(4, 2), SRadian(0.0)), corners), 5);
    EXPECT_EQ(corners[1], CPoint(4, 0));
    EXPECT_EQ(corners[2], CPoint(4, 2));
    EXPECT_EQ(corners[4], corners[0]);
}

TEST(PlanView, CopiesTakeGeometryButNoCentre) {
    SPlanView a;
    a.SetCenter(5, 6);
    a.SetPosition(GPoint2d(7, 8));
    a.SetScale(3.0);
    a.SetPrinting(true);
    SPlanView b(a);
    EXPECT_EQ(b.GetCenter(), GPoint2d());
    EXPECT_EQ(b.GetScale(), 3.0);
    EXPECT_TRUE(b.IsPrinting());
    SPlanView c;
    c = a;
    EXPECT_EQ(c.GetCenter(), GPoint2d(5, 6));
    EXPECT_EQ(c.GetPosition(), GPoint2d(7, 8));
}

class PlanViewColours : public ::testing::Test {
protected:
    ~PlanViewColours() override { SPlanView::BackColor = 20; }
};

TEST_F(PlanViewColours, ColourModeAndMonochrome) {
    SPlanView view;
    SPlanView::BackColor = 7;  // white
    EXPECT_EQ(SPlanView::GetBackColor(), 0xFFFFFFu);
    EXPECT_EQ(SPlanView::GetFocusColor(), 0u);
    // In colour: a palette colour equal to the back colour shows in its complement.
    EXPECT_EQ(view.GetColor(SPlanColor::Red, false), 0x200000FFu);
    EXPECT_EQ(view.GetColor(SPlanColor::Red, true), 0x20FFFF00u);
    EXPECT_EQ(view.GetColor(SPlanColor::ByParent, false), 0x20000000u);  // white on white
    EXPECT_EQ(view.GetColor(SPlanColor::ByParent, true), 0x20BFBFBFu);
    EXPECT_EQ(view.GetColor(SPlanColor::White, true), 0x20C0C0C0u);  // black whose complement is the back

    view.SetColor(false);
    for (int i = 1; i <= 15; ++i) {
        EXPECT_EQ(view.GetColor(SPlanColor(i), false), 0x20000000u) << i;
        EXPECT_EQ(view.GetColor(SPlanColor(i), true), 0x20FFFFFFu) << i;
    }
    SPlanView::BackColor = 0;  // black
    EXPECT_EQ(SPlanView::GetFocusColor(), 0xFFFFFFu);
    EXPECT_EQ(view.GetColor(SPlanColor::Red, false), 0x20FFFFFFu);
    // The green weight makes pure green bright.
    EXPECT_GT(SPlanView::GetBrightness(RGB(0, 255, 0)), 0.5);
    SPlanView::BackColor = 25;
    EXPECT_EQ(SPlanView::GetBackColor(), 0xFFFFFFu);
}

}  // namespace
