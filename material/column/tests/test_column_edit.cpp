// Editing the column (creation, axis edits, base position, parents, pick
// handles), mirroring, and its plan drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "material/column/tests/column_test.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

using columntest::ExpectPoint;
using columntest::Put;
using columntest::PutAxis;
using elementfixture::ElementBuilding;

TEST(ColumnCreate, NewStandsOnTheFloorAndHoldsTheBasePoint) {
    ElementBuilding b;
    SColumn* c = b.Add<SColumn>(b.f1, b.column);
    c->SetLid(true);
    c->SetBottom(true);
    EXPECT_EQ(c->New(GPoint3d(100, 200, 2500)), 0x3000000u);
    ExpectPoint(c->GetPoint(0), 100, 200, 0);
    ExpectPoint(c->GetPoint(2), 100, 200, 2500);
    EXPECT_EQ(c->GetLocalFrame().GetPoint(1).id, 1u);
    EXPECT_EQ(c->GetFixPointID(), 0x800008u);
    EXPECT_FALSE(c->IsLid());
    EXPECT_FALSE(c->IsBottom());
    EXPECT_TRUE(c->IsSide());
    EXPECT_TRUE(c->IsConcrete());
    // Following the storey's top level.
    b.list.m_Floor.GetData(b.f1)->m_dTop = 3500;
    EXPECT_DOUBLE_EQ(c->GetTopHeight(), 3000);

    SColumn* d = b.Add<SColumn>(b.f1, b.column);
    GFrame3d axis;
    axis.SetLoop(false);
    axis.Add(GPoint3d(0, 0, 0));
    axis.Add(GPoint3d(0, 0, 3000));
    SColumnShape extra;
    extra.SetRect(SRect2d(-400, -400, 400, 400));
    EXPECT_TRUE(d->NewDirect(axis, 3, extra));
    EXPECT_EQ(d->GetFixPointID(), 0x800003u);
    EXPECT_EQ(d->GetBasePosition(), 3);
    EXPECT_DOUBLE_EQ(d->GetExtraShape().Breadth(), 800);
}

TEST(ColumnEdit, BasePositionMovesTheAxisAndKeepsTheSection) {
    ElementBuilding b;
    SColumn* c = PutAxis(b, b.f1, {{0, 0, 0}, {0, 0, 3000}});
    c->SetAngle(SRadian(90.0), c->GetPoint(0));
    const GPoint3d corner = c->GetPoint(0x800003);
    EXPECT_FALSE(c->SetBasePosition(9));
    EXPECT_FALSE(c->SetBasePosition(-1));
    c->SetUpdate(false);
    EXPECT_TRUE(c->SetBasePosition(8));  // already held there
    EXPECT_FALSE(c->SMaterial::IsUpdate());
    EXPECT_TRUE(c->SetBasePosition(0));
    // (-300, -300) in the section's axes, turned by 90 degrees.
    ExpectPoint(c->GetPoint(0), 300, -300, 0);
    ExpectPoint(c->GetPoint(2), 300, -300, 3000);
    ExpectPoint(c->GetPoint(0x800003), corner.x, corner.y, 0);
    EXPECT_EQ(c->GetBasePosition(), 0);
    EXPECT_EQ(c->GetFixPointID(), 0x800000u);
    // Selecting a reference point makes it the base position.
    EXPECT_EQ(c->Select(0x800006, c->GetPoint(0x800006), false), 0x3000000u);
    EXPECT_EQ(c->GetBasePosition(), 6);
    ExpectPoint(c->GetPoint(0x800003), corner.x, corner.y, 0);
}

TEST(ColumnEdit, HeightsPointsAndArcs) {
    ElementBuilding b;
    SColumn* c = Put(b, b.f1, GPoint3d(0, 0, 3000));
    EXPECT_FALSE(c->IsCornerCached());
    EXPECT_FALSE(c->SetTopHeight(0.00005));
    EXPECT_FALSE(c->SetBottomHeight(3000 - 0.00005));
    EXPECT_TRUE(c->SetTopHeight(2800));
    EXPECT_TRUE(c->SetBottomHeight(-200));
    EXPECT_DOUBLE_EQ(c->GetTopHeight(), 2800);
    EXPECT_DOUBLE_EQ(c->GetBottomHeight(), -200);
    ExpectPoint(c->GetCornerCache(0), -300, -300, -200);
    ExpectPoint(c->GetCornerCache(3), 300, 300, -200);
    EXPECT_TRUE(c->IsCornerCached());

    EXPECT_FALSE(c->RemovePoint(0, GPoint3d()));
    EXPECT_FALSE(c->AddPoint(0x1000001, GPoint3d(0, 0, 100)));
    EXPECT_FALSE(c->AddPoint(2, GPoint3d(0, 0, 100)));
    EXPECT_TRUE(c->AddPoint(0x1000000, GPoint3d(50, 0, 1000)));
    ASSERT_EQ(c->GetLocalFrame().GetSize(), 3);
    EXPECT_EQ(c->GetFixPointID(), 2u);
    ExpectPoint(c->GetPoint(2), 0, 0, 1000);  // snapped onto the edge
    EXPECT_FALSE(c->RemovePoint(1, GPoint3d()));
    EXPECT_FALSE(c->RemovePoint(0x800000, GPoint3d()));
    EXPECT_TRUE(c->RemovePoint(2, GPoint3d()));
    EXPECT_EQ(c->GetLocalFrame().GetSize(), 2);
    EXPECT_EQ(c->GetFixPointID(), 0u);

    EXPECT_FALSE(c->SetCurve(0x1000001, GPoint3d(300, 0, 1500)));
    EXPECT_FALSE(c->SetRadius(0x1000000, 5000));
    EXPECT_TRUE(c->SetCurve(0x1000000, GPoint3d(300, 0, 1300)));
    EXPECT_EQ(c->GetFixPointID(), 1u);
    EXPECT_TRUE(c->GetLocalFrame().IsCircle(0));
    EXPECT_TRUE(c->SetRadius(0x1000000, 5000));
    EXPECT_NEAR(c->GetRadius(0x1000000), 5000, 1e-6);
    EXPECT_TRUE(c->SetCurve(0x1000000, GPoint3d()));
    EXPECT_FALSE(c->GetLocalFrame().IsCircle(0));
    EXPECT_EQ(c->GetFixPointID(), 0u);

    EXPECT_FALSE(c->SetRatio(0x1000000, 2));
    EXPECT_FALSE(c->SetSlopeType(1));
    EXPECT_FALSE(c->SetBaseParts(5));
    EXPECT_TRUE(c->SetBaseParts(3));
    EXPECT_EQ(c->GetBaseParts(), 3);
    EXPECT_TRUE(c->SetText(0x2000000, u"x"));
}

TEST(ColumnEdit, HandlesMoveAndSelect) {
    ElementBuilding b;
    SColumn* c = Put(b, b.f1, GPoint3d(0, 0, 3000));
    EXPECT_EQ(c->Select(2, c->GetPoint(2), false), 2u);
    EXPECT_EQ(c->GetFixPointID(), 2u);
    c->MoveTo(2, GPoint3d(100, 0, 3000), false);
    ExpectPoint(c->GetPoint(2), 100, 0, 3000);
    EXPECT_EQ(c->Select(0x3000000, GPoint3d(), false), 0x3000000u);
    c->MoveMaterial(0x3000000, GPoint3d(600, 0, 3000), false);  // the fix point (vertex 1) goes there
    ExpectPoint(c->GetPoint(2), 600, 0, 3000);
    ExpectPoint(c->GetPoint(0), 500, 0, 0);
    EXPECT_EQ(c->Select(0x1000000, GPoint3d(), false), 0x3000000u);
    EXPECT_EQ(c->Select(0x1000000, GPoint3d(550, 0, 1500), true), 2u);
    EXPECT_EQ(c->GetLocalFrame().GetSize(), 3);
    EXPECT_EQ(c->Select(2, GPoint3d(), true), 0x7fffffffu);
    EXPECT_EQ(c->GetLocalFrame().GetSize(), 2);
}

TEST(ColumnEdit, ParentPointsAndParents) {
    ElementBuilding b;
    SColumn* c = Put(b, b.f1, GPoint3d(100, 0, 2000));
    EXPECT_EQ(c->GetParentPointID(2), 1u);
    EXPECT_TRUE(c->SetParentPointID(2, 0));
    EXPECT_EQ(c->GetParentPointID(2), 0u);
    ExpectPoint(c->GetPoint(2), 100, 0, 2000);
    EXPECT_FALSE(c->SetParentPointID(0x800000, 0));
    EXPECT_FALSE(c->SetParentPointID(2, 77));
    // Into a parent and back to the floor keeps the global axis.
    SColumn* p = Put(b, b.f1, GPoint3d(5000, 0, 3000));
    EXPECT_TRUE(c->SetParent(nullptr, p));
    ExpectPoint(c->GetPoint(2), 100, 0, 2000);
    EXPECT_TRUE(c->SetParent(p, nullptr));
    ExpectPoint(c->GetPoint(0), 100, 0, 0);
}

TEST(ColumnMirror, MirrorImageOfTheCentreAndTheFlag) {
    ElementBuilding b;
    SColumn* m = PutAxis(b, b.f1, {{200, 100, 0}, {200, 100, 3000}}, 0);
    m->SetAngle(SRadian(30.0), m->GetPoint(0));
    const GPoint3d centre = (m->GetPoint(0x800000) + m->GetPoint(0x800003)) / 2.0;
    SColumn* c = b.Add<SColumn>(b.f1, b.column);
    *c = *m;
    // The vertical plane x = 1000.
    c->Mirroring(*m, GPoint3d(1000, 0, 0), GPoint3d(1000, 1, 0), GVector3d(0, 0, 1));
    EXPECT_TRUE(c->IsMirrored());
    const GPoint3d after = (c->GetPoint(0x800000) + c->GetPoint(0x800003)) / 2.0;
    ExpectPoint(after, 2000 - centre.x, centre.y, 0);
    // The fix point (reference point 0) lies at the mirror image of the source's.
    const GPoint3d held = m->GetPoint(m->GetFixPointID());
    ExpectPoint(c->GetPoint(c->GetFixPointID()), 2000 - held.x, held.y, 0);
    EXPECT_TRUE(c->SMaterial::IsUpdate());
    // The body is the mirror image: same volume, mirrored bounds.
    c->MakeObject();
    m->MakeObject();
    const SRect3d rm = elementfixture::Bounds(*m->GetObjectW(0));
    const SRect3d rc = elementfixture::Bounds(*c->GetObjectW(0));
    EXPECT_NEAR(rc.x1, 2000 - rm.x2, 1e-6);
    EXPECT_NEAR(rc.y1, rm.y1, 1e-6);
    // Mirroring the mirror back clears the flag.
    SColumn* d = b.Add<SColumn>(b.f1, b.column);
    *d = *c;
    d->Mirroring(*c, GPoint3d(1000, 0, 0), GPoint3d(1000, 1, 0), GVector3d(0, 0, 1));
    EXPECT_FALSE(d->IsMirrored());
    ExpectPoint((d->GetPoint(0x800000) + d->GetPoint(0x800003)) / 2.0, centre.x, centre.y, 0);
}

namespace {

struct ColumnDraw : ::testing::Test {
    ElementBuilding b;
    SView view = viewtest::TopView();
    SColumn* c = nullptr;
    void SetUp() override {
        platform::gfx::EnsureGuiApplication();
        platform::gfx::SetFixedTextMetrics(true);
        c = PutAxis(b, b.f1, {{0, 0, 0}, {0, 0, 3000}});
        SColumnShape extra;
        extra.SetRect(SRect2d(-350, -350, 350, 350));
        c->SetExtraShape(extra);
        c->MakeObject();
        view.SetVisibleSymbol(2);
    }
    void TearDown() override { platform::gfx::SetFixedTextMetrics(false); }
    std::vector<platform::gfx::DcCall> Draw(CRecordingDC& dc, int mode) {
        dc.StartRecording();
        c->Draw(&dc, view, mode);
        return dc.Calls();
    }
};

std::vector<platform::gfx::DcCall> Named(const std::vector<platform::gfx::DcCall>& calls, const std::string& name) {
    std::vector<platform::gfx::DcCall> out;
    for (const auto& c : calls)
        if (c.name == name) out.push_back(c);
    return out;
}

}  // namespace

TEST_F(ColumnDraw, DottedExtraOutlineAndCentredLabel) {
    CRecordingDC dc;
    const auto calls = Draw(dc, 1);
    bool dotted = false;
    for (const auto& k : calls)
        if (k.name != "DrawText" && k.pen.lopnStyle == PS_DOT && k.pen.lopnColor == SView::PartsColor(4, false))
            dotted = true;
    EXPECT_TRUE(dotted);
    const auto texts = Named(calls, "DrawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"C1");
    EXPECT_EQ((texts[0].rect.left + texts[0].rect.right) / 2, 500);
    EXPECT_EQ(texts[0].flags, 37u);
    // With the level texts switched on, the levels follow the name; no label outside mode 1.
    view.ShowSpecification(true);
    CRecordingDC dc2;
    const auto levels = Named(Draw(dc2, 1), "DrawText");
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[1].text, u"±0");
    EXPECT_EQ(levels[2].text, u"±0");
    CRecordingDC dc3;
    EXPECT_TRUE(Named(Draw(dc3, 0), "DrawText").empty());
}

TEST_F(ColumnDraw, PrintingUsesTheTextColourAndLeavesTheFocusOut) {
    c->SetFocus(true);
    view.SetViewType(1);
    CRecordingDC screen;
    const auto axis = Named(Draw(screen, 1), "Polyline");  // the focused axis
    ASSERT_EQ(axis.size(), 1u);
    EXPECT_EQ(axis[0].pen.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(axis[0].pen.lopnColor, SView::GetTextColor());
    CRecordingDC printer;
    printer.m_bPrinting = true;
    const auto printed = Draw(printer, 1);
    for (const auto& k : printed)
        if (k.pen.lopnStyle == PS_DOT) EXPECT_EQ(k.pen.lopnColor, SView::GetTextColor());
    EXPECT_TRUE(Named(printed, "Polyline").empty());
    EXPECT_FALSE(Named(printed, "PolyPolyline").empty());  // the extra solid's edges
    view.SetViewType(0);
    CRecordingDC printer2;
    printer2.m_bPrinting = true;
    const auto texts = Named(Draw(printer2, 1), "DrawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].textColor, SView::GetTextColor());
}
