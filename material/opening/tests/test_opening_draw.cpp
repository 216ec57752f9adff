// The opening's plan marks: the triangle on the side inside-out and
// mirrored choose, colours, the dotted outline with the focus, the type
// label by symbol mode, and hits on the cutting solid.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "material/opening/tests/opening_fixture.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

using namespace openingtest;

namespace {

using Calls = std::vector<platform::gfx::DcCall>;

struct Drawing : ::testing::Test {
    OpeningBuilding b;
    SView view = viewtest::TopView();
    SOpening* o = nullptr;
    void SetUp() override {
        platform::gfx::EnsureGuiApplication();
        b.Straight(b.wall);
        o = b.Place(b.window, 1000, 50);
    }
    Calls Draw(int mode, bool printing = false) {
        CRecordingDC dc;
        dc.m_bPrinting = printing;
        dc.StartRecording();
        o->Draw(&dc, view, mode);
        return dc.Calls();
    }
    static Calls Named(const Calls& calls, const std::string& name) {
        Calls out;
        for (const auto& c : calls)
            if (c.name == name) out.push_back(c);
        return out;
    }
    void ExpectAt(const POINT& p, double x, double y) const {
        const GPoint2d d = view.GetPoint2d(GPoint3d(x, y, 0));
        EXPECT_EQ(p.x, std::lround(d.x));
        EXPECT_EQ(p.y, std::lround(d.y));
    }
};

TEST_F(Drawing, TriangleOnTheSideInsideOutAndMirroredChoose) {
    struct Case {
        bool insideOut, mirrored;
        double side;  // y of the apex
    } cases[] = {{false, false, -550}, {true, false, 550}, {false, true, 550}, {true, true, -550}};
    for (const Case& c : cases) {
        o->SetInsideOut(c.insideOut);
        o->m_bMirrored = c.mirrored;
        const Calls lines = Named(Draw(1), "Polyline");
        ASSERT_EQ(lines.size(), 1u);
        const auto& tri = lines[0];
        ASSERT_EQ(tri.points.size(), 4u);
        ExpectAt(tri.points[0], 1000, c.side);
        ExpectAt(tri.points[1], 1200, c.side > 0 ? 350 : -350);
        ExpectAt(tri.points[2], 800, c.side > 0 ? 350 : -350);
        ExpectAt(tri.points[3], 1000, c.side);
        EXPECT_EQ(tri.pen.lopnStyle, static_cast<UINT>(PS_SOLID));
        EXPECT_EQ(tri.pen.lopnColor, SView::PartsColor(19, false));
    }
    EXPECT_EQ(Named(Draw(0), "Polyline")[0].pen.lopnColor, SView::PartsColor(19, true));
}

TEST_F(Drawing, FocusOutlineDottedExceptWhilePrinting) {
    o->SetFocus(true);
    Calls lines = Named(Draw(1), "Polyline");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].pen.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(lines[1].pen.lopnColor, SView::GetTextColor());
    ASSERT_EQ(lines[1].points.size(), 2u);
    ExpectAt(lines[1].points[0], 550, 0);
    ExpectAt(lines[1].points[1], 1450, 0);
    lines = Named(Draw(1, true), "Polyline");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pen.lopnColor, SView::GetTextColor());
}

TEST_F(Drawing, NoTriangleOffTheOutlineOrInElevation) {
    o->m_Center = GPoint2d(1000, 5);  // farther than 1 from the outline
    EXPECT_TRUE(Named(Draw(1), "Polyline").empty());
    o->UpdateFrame();
    view.SetViewType(1);
    EXPECT_TRUE(Draw(1).empty());
    view.SetViewType(4);
    EXPECT_EQ(Named(Draw(1), "Polyline").size(), 1u);
}

TEST_F(Drawing, LabelBySymbolModeAndTheKindBeingEntered) {
    view.SetVisibleSymbol(1);
    EXPECT_EQ(Named(Draw(1), "DrawText").size(), 1u);  // nothing chosen: 29
    ASSERT_TRUE(b.ms.SetDefault(14, 0));
    EXPECT_TRUE(Named(Draw(1), "DrawText").empty());
    ASSERT_TRUE(b.ms.SetDefault(19, 0));
    const Calls texts = Named(Draw(1), "DrawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"AW1");
    EXPECT_EQ(texts[0].flags, static_cast<UINT>(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    const GPoint2d c = view.GetPoint2d(GPoint3d(1000, 0, 800));
    EXPECT_NEAR((texts[0].rect.left + texts[0].rect.right) / 2.0, c.x, 1.0);
    EXPECT_NEAR((texts[0].rect.top + texts[0].rect.bottom) / 2.0, c.y, 1.0);
    ASSERT_TRUE(b.ms.SetDefault(14, 0));
    view.SetVisibleSymbol(2);
    EXPECT_EQ(Named(Draw(1), "DrawText").size(), 1u);
    EXPECT_TRUE(Named(Draw(0), "DrawText").empty());  // only the ordinary drawing
    view.SetVisibleSymbol(0);
    EXPECT_TRUE(Named(Draw(1), "DrawText").empty());
    // View type 4: any mode, but still by the symbol mode.
    view.SetViewType(4);
    EXPECT_TRUE(Named(Draw(0), "DrawText").empty());
    view.SetVisibleSymbol(2);
    EXPECT_EQ(Named(Draw(0), "DrawText").size(), 1u);
}

TEST_F(Drawing, HitOnTheCuttingSolid) {
    o->MakeObject();
    const GPoint2d in = view.GetPoint2d(GPoint3d(1000, 0, 3000));
    EXPECT_EQ(o->IsHit(view, CPoint(static_cast<int>(std::lround(in.x)), static_cast<int>(std::lround(in.y)))),
              0x3000000u);
    const GPoint2d out = view.GetPoint2d(GPoint3d(3000, 0, 0));
    EXPECT_EQ(o->IsHit(view, CPoint(static_cast<int>(std::lround(out.x)), static_cast<int>(std::lround(out.y)))),
              0x7fffffffu);
    EXPECT_TRUE(o->IsHit(view, CRect(-10000, -10000, 10000, 10000)));
    const GPoint2d a = view.GetPoint2d(GPoint3d(1000, -200, 0)), z = view.GetPoint2d(GPoint3d(1500, 200, 0));
    EXPECT_FALSE(o->IsHit(view, CRect(static_cast<int>(std::fmin(a.x, z.x)), static_cast<int>(std::fmin(a.y, z.y)),
                                      static_cast<int>(std::fmax(a.x, z.x)), static_cast<int>(std::fmax(a.y, z.y)))));
}

}  // namespace
