// Plan drawing of the foundations: the detached foundation's rubble, dotted
// section-only solid and name label; the strip foundation's focused axis
// with the top-width marker and text, and its names per segment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "material/foundation/tests/foundation_test.h"
#include "material/view/heighttext.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

using elementfixture::ElementBuilding;

namespace {

using Calls = std::vector<platform::gfx::DcCall>;

Calls Named(const Calls& calls, const std::string& name) {
    Calls out;
    for (const auto& c : calls)
        if (c.name == name) out.push_back(c);
    return out;
}

struct FoundationDraw : ::testing::Test {
    ElementBuilding b;
    SView view = viewtest::TopView();
    void SetUp() override {
        platform::gfx::EnsureGuiApplication();
        platform::gfx::SetFixedTextMetrics(true);
        view.SetVisibleSymbol(2);
    }
    void TearDown() override { platform::gfx::SetFixedTextMetrics(false); }
    Calls Draw(const SMaterial& m, int mode, bool printing = false) {
        CRecordingDC dc;
        dc.m_bPrinting = printing;
        dc.StartRecording();
        m.Draw(&dc, view, mode);
        return dc.Calls();
    }
};

}  // namespace

TEST_F(FoundationDraw, DetachedLabelExtraSolidAndRubble) {
    foundationtest::SetHeights(b, 500, 0);
    SDetachedFoundation* f = foundationtest::PutFooting(b, b.fFnd, GPoint2d(0, 0));
    SFoundationShape extra(0);
    extra.SetRect(SRect2d(0, -500, 1500, 500));
    f->SetExtraShape(extra);
    f->MakeObject();
    const Calls calls = Draw(*f, 1);
    bool dotted = false;
    for (const auto& k : calls)
        if (k.name != "DrawText" && k.pen.lopnStyle == PS_DOT) dotted = true;
    EXPECT_TRUE(dotted);
    const Calls texts = Named(calls, "DrawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"F1");
    EXPECT_EQ(texts[0].flags, 37u);
    // The label sits between the centre and reference point 0.
    EXPECT_EQ((texts[0].rect.left + texts[0].rect.right) / 2, 500 - 500);
    view.ShowSpecification(true);
    const Calls withLevels = Named(Draw(*f, 1), "DrawText");
    ASSERT_EQ(withLevels.size(), 2u);
    EXPECT_EQ(withLevels[1].text, u"-1,000");
    EXPECT_TRUE(Named(Draw(*f, 0), "DrawText").empty());

    // With rubble the rubble solid is drawn as well.
    const size_t before = Draw(*f, 0).size();
    f->SetEarthWork(true);
    f->SetRubble(true);
    f->MakeObject();
    EXPECT_GT(Draw(*f, 0).size(), before);
}

TEST_F(FoundationDraw, StripFocusMarkerAndNames) {
    foundationtest::SetStrip(b);
    SClothFoundation* f = foundationtest::PutStrip(b, b.fFnd, {{0, 0, -1000}, {3000, 0, -1000}, {3000, 2000, -800}});
    f->MakeObject();
    // Not focused: no axis, two names (one per segment), last segment first.
    const Calls plain = Draw(*f, 1);
    EXPECT_TRUE(Named(plain, "Polyline").empty());
    const Calls names = Named(plain, "DrawText");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].text, u"FS1");
    view.ShowSpecification(true);
    const Calls levels = Named(Draw(*f, 1), "DrawText");
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels[1].text, std::u16string(FormatHeight(-1000, -800).GetString()));

    // Focused: the dotted axis, the marker and the top width in its box.
    view.ShowSpecification(false);
    f->SetFocus(true);
    const Calls focus = Draw(*f, 0);
    const Calls axis = Named(focus, "Polyline");
    ASSERT_EQ(axis.size(), 1u);
    EXPECT_EQ(axis[0].pen.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(Named(focus, "LineTo").size(), 5u);
    EXPECT_EQ(Named(focus, "Rectangle").size(), 1u);
    const Calls width = Named(focus, "DrawText");
    ASSERT_EQ(width.size(), 1u);
    EXPECT_EQ(width[0].text, u"400");
    EXPECT_EQ(width[0].flags, 0x25u);
    // 30 pixels before the axis start, over the middle of the top.
    EXPECT_EQ((width[0].rect.left + width[0].rect.right) / 2, 500 - 30);
    EXPECT_EQ((width[0].rect.top + width[0].rect.bottom) / 2, 400);
    // Printing leaves the focus drawing out.
    EXPECT_TRUE(Named(Draw(*f, 0, true), "Polyline").empty());
}
