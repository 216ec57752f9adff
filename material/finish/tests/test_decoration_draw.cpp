// The finish element's drawing (body, dotted outline, level arrows in their
// colours, the label with its box) and its hit tests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "material/finish/tests/decoration_fixture.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

using namespace decorationtest;

namespace {

using Calls = std::vector<platform::gfx::DcCall>;

struct Drawing : ::testing::Test {
    FinishBuilding b;
    SView view = viewtest::TopView();
    SDecoration* d = nullptr;
    void SetUp() override {
        platform::gfx::EnsureGuiApplication();
        d = b.Put(b.two, 0, 0, 500);
        d->MakeObject();
    }
    Calls Draw(int mode, bool printing = false) {
        CRecordingDC dc;
        dc.m_bPrinting = printing;
        dc.StartRecording();
        d->Draw(&dc, view, mode);
        return dc.Calls();
    }
    static Calls Named(const Calls& calls, const std::string& name) {
        Calls out;
        for (const auto& c : calls)
            if (c.name == name) out.push_back(c);
        return out;
    }
    static Calls Dotted(const Calls& calls) {
        Calls out;
        for (const auto& c : Named(calls, "Polyline"))
            if (c.pen.lopnStyle == static_cast<UINT>(PS_DOT)) out.push_back(c);
        return out;
    }
};

TEST_F(Drawing, FocusAddsOutlineArrowsAndTheLabelBox) {
    const Calls plain = Draw(1);
    EXPECT_FALSE(plain.empty());
    EXPECT_TRUE(Dotted(plain).empty());
    EXPECT_TRUE(Named(plain, "LineTo").empty());
    EXPECT_TRUE(Named(plain, "Rectangle").empty());
    const Calls texts = Named(plain, "DrawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"F2");
    EXPECT_EQ(texts[0].flags, static_cast<UINT>(DT_CENTER | DT_VCENTER | DT_SINGLELINE));

    d->SetFocus(true);
    const Calls focused = Draw(1);
    const Calls outline = Dotted(focused);
    ASSERT_EQ(outline.size(), 1u);
    ASSERT_EQ(outline[0].points.size(), 5u);  // closed
    EXPECT_EQ(outline[0].points[4].x, outline[0].points[0].x);
    // One arrow per level, the last level first: shaft and a closed head.
    const Calls lines = Named(focused, "LineTo");
    ASSERT_EQ(lines.size(), 3u * 4u);
    const COLORREF colours[] = {RGB(0, 255, 64), RGB(255, 64, 0), RGB(255, 255, 255)};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(lines[4 * k].pen.lopnColor, colours[k]) << k;
    const GPoint2d tip = view.GetPoint2d(d->GetSlopePoint(2));
    EXPECT_EQ(lines[0].points.back().x, std::lround(tip.x));
    EXPECT_EQ(lines[3].points.back().y, std::lround(tip.y));
    const Calls boxes = Named(focused, "Rectangle");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].pen.lopnColor, SView::GetTextColor());
}

TEST_F(Drawing, PrintingDrawsNoFocusMarks) {
    d->SetFocus(true);
    const Calls printed = Draw(1, true);
    EXPECT_TRUE(Dotted(printed).empty());
    EXPECT_TRUE(Named(printed, "LineTo").empty());
    EXPECT_TRUE(Named(printed, "Rectangle").empty());
    EXPECT_EQ(Named(printed, "DrawText").size(), 1u);
}

TEST_F(Drawing, ArcLevelArrowFollowsTheArcInSections) {
    d->SetFocus(true);
    d->m_Slopes[2].GlobalTo(GPoint3d(3000, 1500, 900), d->GetBase());
    d->m_SlopeTypes[2] = SDecoration::kArcSlope;
    EXPECT_EQ(Named(Draw(1), "LineTo").size(), 12u);  // plan: straight arrows
    view = SView(GPoint2d(500, 400), GPoint3d(0, -10000, 0));
    view.SetViewType(1);
    const Calls section = Draw(1);
    EXPECT_GT(Named(section, "LineTo").size(), 12u);
    EXPECT_TRUE(Named(section, "DrawText").empty());
}

TEST_F(Drawing, RectangleHitNeedsEveryOutlinePoint) {
    auto dev = [&](double x, double y) { return view.GetPoint2d(GPoint3d(x, y, 0)); };
    const GPoint2d a = dev(-10, -10), c = dev(6010, 6010);
    const CRect all(static_cast<int>(std::fmin(a.x, c.x)), static_cast<int>(std::fmin(a.y, c.y)),
                    static_cast<int>(std::fmax(a.x, c.x)), static_cast<int>(std::fmax(a.y, c.y)));
    EXPECT_TRUE(d->IsHit(view, all));
    const GPoint2d c2 = dev(5990, 6010);
    const CRect short_(static_cast<int>(std::fmin(a.x, c2.x)), static_cast<int>(std::fmin(a.y, c2.y)),
                       static_cast<int>(std::fmax(a.x, c2.x)), static_cast<int>(std::fmax(a.y, c2.y)));
    EXPECT_FALSE(d->IsHit(view, short_));
    const GPoint2d in = dev(3000, 3000);
    EXPECT_EQ(d->IsHit(view, CPoint(static_cast<int>(std::lround(in.x)), static_cast<int>(std::lround(in.y)))),
              0x3000000u);
    const GPoint2d out = dev(9000, 3000);
    EXPECT_EQ(d->IsHit(view, CPoint(static_cast<int>(std::lround(out.x)), static_cast<int>(std::lround(out.y)))),
              0x7fffffffu);
}

}  // namespace
