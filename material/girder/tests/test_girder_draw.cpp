// Plan drawing of the girder and the precast girder: the dotted extra
// solid, the focused axis, the type labels per edge with their level texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "material/girder/girderpc.h"
#include "material/girder/tests/girder_test.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

using elementfixture::ElementBuilding;
using girdertest::Put;
using platform::gfx::DcCall;

namespace {

std::vector<DcCall> Named(const std::vector<DcCall>& calls, const std::string& name) {
    std::vector<DcCall> out;
    for (const auto& c : calls)
        if (c.name == name) out.push_back(c);
    return out;
}

struct GirderDraw : ::testing::Test {
    ElementBuilding b;
    SView view = viewtest::TopView();
    void SetUp() override {
        platform::gfx::EnsureGuiApplication();
        platform::gfx::SetFixedTextMetrics(true);
        view.SetVisibleSymbol(2);
    }
    void TearDown() override { platform::gfx::SetFixedTextMetrics(false); }
    std::vector<DcCall> Draw(const SMaterial& m, int mode, bool printing = false) {
        CRecordingDC dc;
        dc.m_bPrinting = printing;
        dc.StartRecording();
        m.Draw(&dc, view, mode);
        return dc.Calls();
    }
    static int CentreX(const DcCall& c) { return (c.rect.left + c.rect.right) / 2; }
    static int CentreY(const DcCall& c) { return (c.rect.top + c.rect.bottom) / 2; }
};

}  // namespace

TEST_F(GirderDraw, LabelsPerEdgeFromTheLastAndLevelTexts) {
    SGirder* g = Put(b, b.f1, b.girderFull, {{-3000, 0, 3000}, {3000, 0, 3000}, {3000, 4000, 3300}});
    auto texts = Named(Draw(*g, 1), "DrawText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, u"G1");
    EXPECT_EQ(texts[0].flags, 37u);
    EXPECT_EQ(CentreX(texts[1]), 500);  // the first edge's middle is the origin, drawn last
    EXPECT_NE(CentreX(texts[0]), 500);
    view.ShowSpecification(true);
    texts = Named(Draw(*g, 1), "DrawText");
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1].text, u"±0\uFF5E+300");
    EXPECT_EQ(texts[3].text, u"±0");
    EXPECT_TRUE(Named(Draw(*g, 0), "DrawText").empty());
    view.SetViewType(1);
    EXPECT_TRUE(Named(Draw(*g, 1), "DrawText").empty());
}

TEST_F(GirderDraw, LabelSitsOnTheSectionMiddle) {
    SGirder* c = Put(b, b.f1, b.girderFull, {{-3000, 0, 3000}, {3000, 0, 3000}}, 1);
    SGirder* l = Put(b, b.f1, b.girderFull, {{-3000, 0, 3000}, {3000, 0, 3000}}, 0);
    SGirder* r = Put(b, b.f1, b.girderFull, {{-3000, 0, 3000}, {3000, 0, 3000}}, 2);
    const int yc = CentreY(Named(Draw(*c, 1), "DrawText").at(0));
    const int yl = CentreY(Named(Draw(*l, 1), "DrawText").at(0));
    const int yr = CentreY(Named(Draw(*r, 1), "DrawText").at(0));
    EXPECT_NE(yl, yc);
    EXPECT_EQ(yl - yc, yc - yr);
    // No row, no label.
    SGirder* none = Put(b, b.f1, 0x4444, {{-3000, 0, 3000}, {3000, 0, 3000}});
    EXPECT_TRUE(Named(Draw(*none, 1), "DrawText").empty());
}

TEST_F(GirderDraw, DottedExtraSolidAndFocusedAxis) {
    SGirder* g = Put(b, b.f1, b.girderFull, {{-3000, 0, 3000}, {3000, 0, 3000}});
    g->SetExtraBottom(100);
    g->MakeObject();
    g->SetFocus(true);
    const auto calls = Draw(*g, 1);
    bool dotted = false;
    for (const auto& k : calls)
        if (k.name != "DrawText" && k.pen.lopnStyle == PS_DOT &&
            k.pen.lopnColor == SView::PartsColor(6, false))
            dotted = true;
    EXPECT_TRUE(dotted);
    int axis = 0;
    for (const auto& k : Named(calls, "Polyline"))
        if (k.pen.lopnColor == SView::GetTextColor() && k.pen.lopnStyle == PS_DOT) ++axis;
    EXPECT_EQ(axis, 1);
    const auto printed = Draw(*g, 1, true);
    EXPECT_EQ(Named(printed, "Polyline").size(), Named(calls, "Polyline").size() - 1);  // no focused axis
    for (const auto& k : printed)
        if (k.pen.lopnStyle == PS_DOT) EXPECT_EQ(k.pen.lopnColor, SView::GetTextColor());
}

TEST_F(GirderDraw, PrecastLabelsInPlanOnly) {
    const DWORD pc = b.list.m_GirderPC.Add(u"PG1");
    for (DWORD f : b.list.m_GirderPC.GetFloorIDs()) b.list.m_GirderPC.GetData(f, pc)->Setup(0, 300.0, 600.0);
    auto* g = b.Add<SGirderPC>(b.f1, pc);
    g->NewDirect(girdertest::Axis({{-3000, 0, 3000}, {3000, 0, 3000}}), 1, 5);
    auto texts = Named(Draw(*g, 1), "DrawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"PG1");
    EXPECT_EQ(CentreX(texts[0]), 500);
    view.SetViewType(4);
    EXPECT_TRUE(Named(Draw(*g, 1), "DrawText").empty());
    view.SetViewType(0);
    g->SetFocus(true);
    EXPECT_EQ(Named(Draw(*g, 1), "Polyline").size(), 1u);
}
