// The bearing wall in the views: focused outlines, boxed handrail heights,
// the reference-point mark of a top-locked wall in elevation, the wall type
// names; handrail texts, snap points, context commands, point visibility.
#include <cmath>
#include <string>

#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "material/wall/tests/bearingwall_test.h"
#include "platform/gfx/dc.h"

using bearingwalltest::ExpectPoint;
using bearingwalltest::Ids;
using bearingwalltest::WallBuilding;
using platform::gfx::DcCall;

namespace {

struct Drawing : ::testing::Test {
    WallBuilding b;
    SView view = viewtest::TopView();
    void SetUp() override { platform::gfx::EnsureGuiApplication(); }
    std::vector<DcCall> Draw(const SBearingWall* w, int mode, bool printing = false) {
        CRecordingDC dc;
        dc.m_bPrinting = printing;
        dc.StartRecording();
        w->Draw(&dc, view, mode);
        return dc.Calls();
    }
    static std::vector<DcCall> Named(const std::vector<DcCall>& calls, const std::string& name) {
        std::vector<DcCall> out;
        for (const auto& c : calls)
            if (c.name == name) out.push_back(c);
        return out;
    }
    static GPoint2d Centre(const RECT& r) { return GPoint2d((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0); }
    SBearingWall* Corner(bool loop = false) {
        return b.Put(b.f1, b.wall, {{0, 0, 0, 1000}, {4000, 0, 0, 2000}, {4000, 3000, 0, 2500}}, loop);
    }
};

TEST_F(Drawing, FocusOutlines) {
    SBearingWall* w = Corner();
    EXPECT_TRUE(Named(Draw(w, 0), "Polyline").empty());
    w->SetFocus(true);
    auto lines = Named(Draw(w, 0), "Polyline");
    ASSERT_EQ(lines.size(), 2u);  // top, then bottom
    for (const auto& l : lines) {
        EXPECT_EQ(l.pen.lopnStyle, static_cast<UINT>(PS_DOT));
        EXPECT_EQ(l.pen.lopnColor, SView::GetTextColor());
        EXPECT_EQ(l.points.size(), 3u);
    }
    EXPECT_TRUE(Named(Draw(w, 0), "Rectangle").empty());
    EXPECT_TRUE(Named(Draw(w, 0, true), "Polyline").empty());  // not on paper
    w->SetLoop(true);
    lines = Named(Draw(w, 0), "Polyline");
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[1].points.size(), 4u);
    EXPECT_EQ(lines[1].points[3].x, lines[1].points[0].x);
    EXPECT_EQ(lines[1].points[3].y, lines[1].points[0].y);
}

TEST_F(Drawing, HandrailHeightsBoxedAboveTheEdges) {
    SBearingWall* w = Corner();
    w->SetHandrail(true);
    w->SetFocus(true);
    const auto calls = Draw(w, 0);
    EXPECT_EQ(Named(calls, "Polyline").size(), 1u);  // the bottom outline only
    const auto boxes = Named(calls, "Rectangle");
    const auto texts = Named(calls, "DrawText");
    ASSERT_EQ(boxes.size(), 2u);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, u"1000");
    EXPECT_EQ(texts[1].text, u"2000");
    EXPECT_EQ(boxes[0].pen.lopnStyle, static_cast<UINT>(PS_SOLID));
    EXPECT_EQ(boxes[0].brush.lbColor, SView::PartsColor(0, false));
    EXPECT_EQ(texts[0].flags, static_cast<UINT>(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    // 15 pixels above the edge's middle (in plan the height does not show)
    const GPoint2d mid = view.GetPoint2d(GPoint3d(2000, 0, 500));
    const GPoint2d c = Centre(texts[0].rect);
    EXPECT_NEAR(c.x, mid.x, 1.0);
    EXPECT_NEAR(c.y, mid.y - 15.0, 1.0);
    const CRect rect = w->GetTextRect(0x2000001, view);
    EXPECT_NEAR(Centre(rect).x, view.GetPoint2d(GPoint3d(4000, 1500, 0)).x, 1.0);
}

TEST_F(Drawing, ReferencePointMarkInElevation) {
    SBearingWall* w = Corner();
    w->SetFocus(true);
    view = SView(GPoint2d(500, 400), GPoint3d(0, -10000, 0), 0.1);
    view.SetViewType(1);
    w->SetTopLockedRight(true);
    auto calls = Draw(w, 0);
    const auto texts = Named(calls, "DrawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"基準点");
    EXPECT_EQ(Named(calls, "Rectangle").size(), 1u);
    // the bracket starts 10 pixels right of the last foot point
    const auto draws = Named(calls, "LineTo");
    ASSERT_EQ(draws.size(), 5u);
    const GPoint2d last = view.GetPoint2d(GPoint3d(4000, 3000, 0));
    ASSERT_FALSE(draws[0].points.empty());
    EXPECT_EQ(draws[0].points.back().x, std::lround(last.x) + 20);
    EXPECT_EQ(draws[1].pen.lopnWidth.x, 5);

    w->SetTopLockedLeft(true);
    const auto left = Named(Draw(w, 0), "LineTo");
    ASSERT_EQ(left.size(), 5u);
    const GPoint2d first = view.GetPoint2d(GPoint3d(0, 0, 0));
    EXPECT_EQ(left[0].points.back().x, std::lround(first.x) + 20);

    w->SetLockedThickness(true);
    EXPECT_TRUE(Named(Draw(w, 0), "DrawText").empty());
    w->SetLockedThickness(false);
    EXPECT_TRUE(Named(Draw(w, 0), "DrawText").empty());  // no mode, no mark
}

TEST_F(Drawing, WallNamesOnTheCentreLine) {
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, 0, 1000}, {4000, 0, 0, 1000}});
    w->m_nBasePosition = 0;
    view.SetVisibleSymbol(2);
    auto texts = Named(Draw(w, 1), "DrawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"W20");
    // 100 to the left of the middle: the body lies left of the outline
    const GPoint2d at = view.GetPoint2d(GPoint3d(2000, 100, 0));
    EXPECT_NEAR(Centre(texts[0].rect).x, at.x, 1.0);
    EXPECT_NEAR(Centre(texts[0].rect).y, at.y, 1.0);
    EXPECT_TRUE(Named(Draw(w, 0), "DrawText").empty());
    view.SetVisibleSymbol(1);
    ASSERT_TRUE(b.ms.SetDefault(11, 0));
    EXPECT_TRUE(Named(Draw(w, 1), "DrawText").empty());
    ASSERT_TRUE(b.ms.SetDefault(14, 0));
    EXPECT_EQ(Named(Draw(w, 1), "DrawText").size(), 1u);
}

TEST(SBearingWallText, HandrailTexts) {
    WallBuilding b;
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, 0, 1234.5}, {3000, 0, 0, 1000}, {6000, 0, 0, 900}});
    EXPECT_EQ(w->GetText(0x2000000), CStringW());
    w->SetHandrail(true);
    EXPECT_EQ(w->GetText(0x2000000), CStringW(u"1234.5"));
    EXPECT_EQ(w->GetText(0x2000001), CStringW(u"1000"));
    EXPECT_EQ(w->GetText(0x2000002), CStringW());
    w->m_Handrail[1] = 12345.678;
    EXPECT_EQ(w->GetText(0x2000001), CStringW(u"12345.68"));
}

TEST(SBearingWallHandles, FixPointsMenusAndVisibility) {
    WallBuilding b;
    SBearingWall* w =
        b.Put(b.f1, b.wall, {{0, 0, 0, 1000}, {4000, 0, 0, 1000}, {4000, 3000, 0, 1000}, {0, 3000, 0, 1000}}, true);
    GPoints2d pts;
    EXPECT_EQ(w->GetFixPoints(pts, 0), 2);
    ExpectPoint(pts[0], 0, 3000);
    ExpectPoint(pts[1], 4000, 0);
    const GBase base = w->GetBase();
    w->GetBottomFrame().InsertCircle(0, GPoint3d(2000, -1000, 0), base);
    w->GetTopFrame().InsertCircle(0, GPoint3d(2000, -1000, 1000), base);
    GPoints2d arc;
    EXPECT_EQ(w->GetFixPoints(arc, 1), 3);
    ExpectPoint(arc[1], 0, 0);
    ExpectPoint(arc[2], 4000, 0);
    EXPECT_NEAR(arc[0].x, 2000, 1e-6);

    using V = std::vector<DWORD>;
    EXPECT_EQ(Ids(w->GetMenuIDs(0x1000000)), (V{32800, 32802, 32803, 32782}));
    EXPECT_EQ(Ids(w->GetMenuIDs(0x1400000)), (V{32800, 32802, 32782}));
    EXPECT_EQ(Ids(w->GetMenuIDs(0x1000001)), (V{32800, 32802, 32782}));
    EXPECT_EQ(Ids(w->GetMenuIDs(2)), (V{32801, 32782}));
    EXPECT_EQ(Ids(w->GetMenuIDs(1)), (V{32782}));
    EXPECT_EQ(Ids(w->GetMenuIDs(0xC00002)), (V{32801, 32782}));
    EXPECT_EQ(Ids(w->GetMenuIDs(0x3000000)), (V{32782}));

    EXPECT_TRUE(w->IsPointVisible(0x400000));
    w->SetHandrail(true);
    EXPECT_FALSE(w->IsPointVisible(0x400000));
    EXPECT_FALSE(w->IsPointVisible(0x400001));
    EXPECT_TRUE(w->IsPointVisible(0x400003));  // edge 1 is straight: no such pass point
    EXPECT_TRUE(w->IsPointVisible(2));
    EXPECT_TRUE(w->IsPointVisible(0xC00001));
}

}  // namespace
