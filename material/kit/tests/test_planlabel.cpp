// Plan drawing helpers: colour, label visibility, the label with its level
// texts, and the focused axis.
#include <gtest/gtest.h>

#include "material/kit/planlabel.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

namespace {

struct PlanLabelTest : ::testing::Test {
    void SetUp() override {
        platform::gfx::EnsureGuiApplication();
        platform::gfx::SetFixedTextMetrics(true);
    }
    void TearDown() override { platform::gfx::SetFixedTextMetrics(false); }
};

}  // namespace

TEST_F(PlanLabelTest, ColourFollowsPrintingAndMode) {
    CRecordingDC dc;
    EXPECT_EQ(kit::ElementColor(&dc, 4, 1), SView::PartsColor(4, false));
    EXPECT_EQ(kit::ElementColor(&dc, 4, 0), SView::PartsColor(4, true));
    dc.m_bPrinting = true;
    EXPECT_EQ(kit::ElementColor(&dc, 4, 0), SView::GetTextColor());
}

TEST_F(PlanLabelTest, VisibilityBySymbolModeViewAndDefaultCode) {
    SView view = viewtest::TopView();
    struct Case {
        int viewType, mode, symbol, defaultCode;
        bool want;
    } cases[] = {
        {0, 1, 2, 6, true},  {4, 1, 2, 6, true},  {1, 1, 2, 6, false}, {0, 0, 2, 6, false},
        {0, 1, 1, 29, true}, {0, 1, 1, 4, true},  {0, 1, 1, 6, false}, {0, 1, 0, 4, false},
    };
    for (const Case& c : cases) {
        view.SetViewType(c.viewType);
        view.SetVisibleSymbol(c.symbol);
        EXPECT_EQ(kit::IsPlanLabelVisible(view, c.mode, c.defaultCode, 4), c.want)
            << c.viewType << " " << c.mode << " " << c.symbol << " " << c.defaultCode;
    }
}

TEST_F(PlanLabelTest, LabelCentredWithFramedLevelsBelow) {
    SView view = viewtest::TopView();
    CRecordingDC dc;
    dc.StartRecording();
    kit::DrawPlanLabel(&dc, view, GPoint3d(0, 0, 0), u"C1", RGB(1, 2, 3), {u"+100", u"±0"});
    std::vector<platform::gfx::DcCall> texts, frames;
    for (const auto& c : dc.Calls()) {
        if (c.name == "DrawText") texts.push_back(c);
        if (c.name == "FrameRect") frames.push_back(c);
    }
    ASSERT_EQ(texts.size(), 3u);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(texts[0].text, u"C1");
    EXPECT_EQ(texts[0].flags, 37u);
    EXPECT_EQ(texts[0].textColor, RGB(1, 2, 3));
    const int h = texts[0].rect.bottom - texts[0].rect.top;
    EXPECT_EQ((texts[0].rect.left + texts[0].rect.right) / 2, 500);
    EXPECT_EQ(texts[1].rect.top, texts[0].rect.top + h);
    EXPECT_EQ(texts[2].rect.top, texts[0].rect.top + 2 * h);
    EXPECT_EQ(texts[2].text, u"±0");
    EXPECT_EQ(frames[1].rect.top, texts[2].rect.top);
}

TEST_F(PlanLabelTest, FocusedAxisIsOneDottedPolylineInTheTextColour) {
    SView view = viewtest::TopView();
    GFrame3d axis;
    axis.Add(GPoint3d(0, 0, 0));
    axis.Add(GPoint3d(100, 0, 0));
    axis.Add(GPoint3d(100, 100, 0));
    axis.InsertCircle(1, GPoint3d(130, 50, 0));
    CRecordingDC dc;
    dc.StartRecording();
    kit::DrawFocusPolyline(&dc, view, axis);
    ASSERT_EQ(dc.Calls().size(), 1u);
    const auto& c = dc.Calls()[0];
    EXPECT_EQ(c.name, "Polyline");
    EXPECT_GT(c.points.size(), 4u);  // the arc broken into points
    EXPECT_EQ(c.pen.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(c.pen.lopnColor, SView::GetTextColor());
}
