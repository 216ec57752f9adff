// Curves of the second drawing library on a device context: cardinal
// splines, Bézier chains, real-width pens with alpha, recorded calls.
#include <gtest/gtest.h>

#include "gfx_testenv.h"
#include "platform/gfx/gdiplus.h"

using namespace Gdiplus;
using gfxtest::InkBox;
using gfxtest::Pixel;

TEST(Curves, CardinalSplineControlPoints) {
    const PointF pts[] = {{0, 0}, {30, 30}, {60, 0}};
    const std::vector<PointF> b = CardinalBeziers(pts, 3, 0.5f);
    ASSERT_EQ(b.size(), 7u);
    const float want[7][2] = {{0, 0}, {5, 5}, {20, 30}, {30, 30}, {40, 30}, {55, 5}, {60, 0}};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(b[i].X, want[i][0]) << i;
        EXPECT_FLOAT_EQ(b[i].Y, want[i][1]) << i;
    }
    // Tension 0: the control points sit on the segment ends (straight lines).
    const std::vector<PointF> straight = CardinalBeziers(pts, 3, 0.0f);
    EXPECT_FLOAT_EQ(straight[1].X, 0);
    EXPECT_FLOAT_EQ(straight[2].X, 30);
    EXPECT_TRUE(CardinalBeziers(pts, 1, 0.5f).empty());
}

TEST(Curves, DrawnThroughTheContext) {
    CImageDC dc(80, 50);
    dc.SetViewportOrg(0, 0);
    Graphics g(dc.GetSafeHdc());
    Pen pen(Color(255, 0, 0, 0), 1.0f);
    const PointF pts[] = {{10, 40}, {40, 10}, {70, 40}};
    EXPECT_EQ(g.DrawCurve(&pen, pts, 3), Ok);
    const CRect ink = InkBox(dc.GetImage());
    EXPECT_NEAR(ink.left, 10, 1);
    EXPECT_NEAR(ink.right, 71, 1);
    EXPECT_NEAR(ink.top, 10, 1);  // the curve passes through its middle point
    EXPECT_NEAR(ink.bottom, 41, 1);
    EXPECT_EQ(Pixel(dc.GetImage(), 40, 10), RGB(0, 0, 0));

    // A fully transparent pen leaves no trace; bad arguments are refused.
    CImageDC clear(20, 20);
    Graphics g2(clear.GetSafeHdc());
    Pen none(Color(0, 255, 0, 0), 3.0f);
    const PointF line[] = {{0, 10}, {20, 10}};
    EXPECT_EQ(g2.DrawLines(&none, line, 2), Ok);
    EXPECT_TRUE(InkBox(clear.GetImage()).IsRectNull());
    EXPECT_EQ(g2.DrawLines(&none, line, 1), InvalidParameter);
    EXPECT_EQ(g2.DrawBeziers(&none, line, 2), InvalidParameter);
    EXPECT_EQ(Graphics(nullptr).DrawLines(&none, line, 2), InvalidParameter);
}

TEST(Curves, RecordedWithDevicePoints) {
    CRecordingDC dc;
    dc.SetViewportOrg(100, 0);
    Graphics g(dc.GetSafeHdc());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    Pen pen(Color(0, 128, 255), 2.0f);
    const Point bez[] = {{0, 0}, {10, 0}, {20, 10}, {30, 10}};
    EXPECT_EQ(g.DrawBeziers(&pen, bez, 4), Ok);
    ASSERT_EQ(dc.Calls().size(), 1u);
    EXPECT_EQ(dc.Calls()[0].ToString(), "DrawBeziers (100,0) (110,0) (120,10) (130,10) pen=0/2/00ff8000");
}
