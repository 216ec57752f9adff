// The site element: record and the older switch layout, floor gate and one
// site per floor, sheathing area, sheathing texts, outline edits keeping the
// heights beside their sides, the site solid, drawing and hits.
#include <gtest/gtest.h>

#include <cmath>

#include "material/earthwork/site.h"
#include "material/earthwork/tests/earthwork_testenv.h"
#include "material/kit/texteditor.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

using namespace earthtest;
using elementfixture::CountFaces;
using elementfixture::Volume;

namespace {

struct Loose : SSite {
    Loose() { New(GPoint3d(0, 0, 0)); }
};

std::vector<double> Heights(const SSite& s) {
    const SArray<double>& h = s.GetSheathingHeights();
    return std::vector<double>(h.GetData(), h.GetData() + h.GetSize());
}

TEST(SiteRecord, CurrentRecordIsByteExact) {
    Loose s;
    s.m_dwMaterialID = 3;
    ASSERT_TRUE(s.SetText(0x2000001, CStringW(u"250.5")));
    Golden mine;
    mine.i32(11).i32(1).count(4);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {6000.0, 0.0}, {6000.0, 6000.0}, {0.0, 6000.0}}) Pt2(mine, x, y, 1).u8(0);
    mine.f64(0.0).u8(1);
    mine.f64(0.0).u32(1);
    mine.count(4).f64(0).f64(250.5).f64(0).f64(0);
    const Bytes got = Store(s);
    EXPECT_EQ(got, Join(CommonPart(s), mine.get()));
    SSite back;
    ASSERT_TRUE(Load(got, back));
    EXPECT_EQ(Heights(back), (std::vector<double>{0, 250.5, 0, 0}));
    EXPECT_EQ(Store(back), got);
}

TEST(SiteRecord, DamagedRecordsRaise) {
    Loose s;
    Bytes b = Store(s);
    for (size_t cut : {size_t(12), b.size() - 9, b.size() - 1}) {
        const Bytes part(b.begin(), b.begin() + static_cast<long>(cut));
        SSite back;
        EXPECT_THROW(Load(part, back), CArchiveException) << cut;
    }
    // An older record claiming more sides than it holds.
    Golden g;
    g.i32(10).i32(2).i32(1).i32(0).f64(0.0).i32(1).i32(1000000);
    SSite back;
    EXPECT_THROW(Load(Join(CommonPart(back), g.get()), back), CArchiveException);
}

struct Sites : ::testing::Test {
    elementfixture::ElementBuilding b;
    SSite* Make(DWORD floor) {
        auto* s = b.Add<SSite>(floor);
        s->New(GPoint3d(0, 0, 0));
        return s;
    }
    // A version-10 record of a triangle with the side switches.
    Bytes Older(SSite& common, std::vector<int> switches) {
        Golden g;
        g.i32(10).i32(2).i32(1).i32(3);
        for (auto [x, y] : {std::pair{0.0, 0.0}, {900.0, 0.0}, {0.0, 900.0}}) Pt2(g.i32(0), x, y, 1);
        g.f64(0.0).i32(1).i32(static_cast<int>(switches.size()));
        for (int v : switches) g.i32(v);
        return Join(CommonPart(common), g.get());
    }
};

TEST_F(Sites, OlderRecordTurnsSwitchesIntoHeights) {
    b.SetLevels(b.fFnd, -1000.0, 0.0, 500.0);  // GL 1500 above the floor bottom
    SSite* s = b.Add<SSite>(b.fFnd);
    ASSERT_TRUE(Load(Older(*s, {1, 0, 3}), *s));
    EXPECT_EQ(Heights(*s), (std::vector<double>{1500, 0, 1500}));
    EXPECT_EQ(s->GetLevelRecord().id, 1u);
    EXPECT_NEAR(s->GetSiteLevel(), 500.0, 1e-9);
    EXPECT_EQ(s->GetEditMode(), 2);
    b.SetLevels(b.fFnd, -1000.0, 0.0, -1200.0);  // GL below the bottom
    SSite* t = b.Add<SSite>(b.fFnd);
    ASSERT_TRUE(Load(Older(*t, {1, 0, 1}), *t));
    EXPECT_EQ(Heights(*t), (std::vector<double>{0, 0, 0}));
}

TEST_F(Sites, FloorGateAndOneSitePerFloor) {
    EXPECT_EQ(b.ms.MakeMaterial(24, -1, b.f1, kNone), nullptr);
    SMaterial* m = b.ms.MakeMaterial(24, -1, b.fSL, kNone);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->IsMaking());
    delete m;
    SSite* s = Make(b.fSL);
    EXPECT_FALSE(s->IsMaking());
    SMaterial* second = b.ms.MakeMaterial(24, -1, b.fSL, kNone);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->IsMaking());
    delete second;
    SMaterial* other = b.ms.MakeMaterial(24, -1, b.fFnd, kNone);
    EXPECT_TRUE(other->IsMaking());
    delete other;
}

TEST_F(Sites, NewSquareAndSheathingArea) {
    SSite* s = Make(b.fSL);
    EXPECT_EQ(s->GetFixPointID(), 0x800003u);
    EXPECT_NEAR(s->GetSiteLevel(), 0.0, 1e-9);  // the floor's top
    ExpectNear(s->GetPoint(0x900000), GPoint3d(3000, 3000, 0));
    ExpectNear(s->GetPoint(0x800003), GPoint3d(6000, 6000, 0));
    EXPECT_EQ(s->GetSheathingSpace(), 0.0);
    const double h[] = {1000, 0, 2000, 0};
    for (int k = 0; k < 4; ++k) s->SetText(0x2000000 + k, CStringW(std::to_string(h[k]).c_str()));
    EXPECT_NEAR(s->GetSheathingSpace(), 18000000.0, 1e-6);
}

TEST_F(Sites, SheathingTexts) {
    SSite* s = Make(b.fSL);
    s->SetUpdate(false);
    EXPECT_TRUE(s->SetText(0x2000002, CStringW(u"1500+200")));
    EXPECT_EQ(Heights(*s)[2], 1700.0);
    EXPECT_EQ(s->GetText(0x2000002), CStringW(u"1,700"));
    EXPECT_TRUE(s->IsUpdate());
    s->SetUpdate(false);
    EXPECT_TRUE(s->SetText(0x2000002, CStringW(u"1700")));
    EXPECT_FALSE(s->IsUpdate());
    for (const char16_t* bad : {u"-5", u"abc", u""}) EXPECT_FALSE(s->SetText(0x2000002, CStringW(bad)));
    EXPECT_FALSE(s->SetText(0x2000004, CStringW(u"10")));
    EXPECT_EQ(Heights(*s)[2], 1700.0);
    EXPECT_EQ(s->GetText(0x2000007), CStringW());
    // The site level.
    EXPECT_FALSE(s->SetTopHeight(0.0));
    EXPECT_FALSE(s->IsUpdate());
    EXPECT_TRUE(s->SetTopHeight(-300.0));
    EXPECT_NEAR(s->GetPoint(0x900000).z, -300.0, 1e-9);
    EXPECT_EQ(s->GetLevelRecord().id, 1u);
    s->MoveTo(0x900000, GPoint3d(0, 0, 200), false);
    EXPECT_NEAR(s->GetSiteLevel(), 200.0, 1e-9);
}

TEST_F(Sites, InsertedVerticesKeepTheSideHeights) {
    SSite* s = Make(b.fSL);
    s->SetText(0x2000002, CStringW(u"1500"));
    const double area = s->GetSheathingSpace();
    EXPECT_TRUE(s->AddPoint(0x1000002, GPoint3d(3000, 6000, 0)));
    EXPECT_EQ(Heights(*s), (std::vector<double>{0, 0, 1500, 1500, 0}));
    EXPECT_EQ(s->GetFixPointID(), 6u);
    EXPECT_EQ(s->GetEditMode(), 2);
    EXPECT_NEAR(s->GetSheathingSpace(), area, 1e-6);
    // The closing side: the new vertex becomes vertex 0.
    SSite* t = Make(b.fFnd);
    t->SetText(0x2000002, CStringW(u"1500"));
    t->SetText(0x2000003, CStringW(u"700"));
    const double before = t->GetSheathingSpace();
    EXPECT_EQ(t->Select(0x1000003, GPoint3d(0, 2000, 0), true), 0u);
    EXPECT_EQ(Heights(*t), (std::vector<double>{700, 0, 0, 1500, 700}));
    ExpectNear(t->GetPoint(0), GPoint3d(0, 2000, 0));
    EXPECT_NEAR(t->GetSheathingSpace(), before, 1e-6);
    // Removing a vertex removes its height, down to a triangle.
    EXPECT_EQ(t->Select(0, GPoint3d(), true), kNone);
    EXPECT_EQ(Heights(*t), (std::vector<double>{0, 0, 1500, 700}));
    EXPECT_TRUE(t->RemovePoint(2, GPoint3d()));
    EXPECT_FALSE(t->RemovePoint(2, GPoint3d()));
    EXPECT_EQ(Heights(*t).size(), 3u);
}

TEST_F(Sites, HandlesMenusAndDrags) {
    SSite* s = Make(b.fSL);
    EXPECT_EQ(Ids(s->GetIDs(0, SMaterial::kAllKinds)),
              (std::vector<DWORD>{0x800000, 0x800001, 0x800002, 0x800003, 0x800004, 0x800005, 0x800006, 0x800007,
                                  0x1000000, 0x1000001, 0x1000002, 0x1000003, 0x3000000, 0x2000000, 0x2000001,
                                  0x2000002, 0x2000003}));
    EXPECT_EQ(Ids(s->GetIDs(1, SMaterial::kAllKinds)), (std::vector<DWORD>{0x3000000}));
    EXPECT_TRUE(s->SetCurve(0x1000001, GPoint3d(6500, 3000, 0)));
    EXPECT_EQ(Ids(s->GetMenuIDs(0x2)), (std::vector<DWORD>{32801, 32782}));
    EXPECT_EQ(Ids(s->GetMenuIDs(0x1000000)), (std::vector<DWORD>{32800, 32802, 32782}));
    EXPECT_EQ(Ids(s->GetMenuIDs(0x1000001)), (std::vector<DWORD>{32800, 32802, 32803, 32804, 32782}));
    EXPECT_EQ(Ids(s->GetMenuIDs(0x2000001)), (std::vector<DWORD>{32782}));
    EXPECT_TRUE(s->SetRatio(0x1000001, 1.0));
    EXPECT_FALSE(s->SetRatio(0x1000000, 1.0));
    EXPECT_FALSE(s->SetRadius(0x1000000, 9000.0));
    EXPECT_TRUE(s->SetRadius(0x1000001, 9000.0));
    EXPECT_NEAR(s->GetRadius(0x1000001), 9000.0, 1e-6);
    EXPECT_TRUE(s->SetCurve(0x1000001, GPoint3d()));
    // A collapsing rectangle drag changes nothing and does not mark.
    s->SetEditMode(1);
    s->SetUpdate(false);
    s->MoveTo(0x800003, GPoint3d(6000, 0, 0), false);
    EXPECT_FALSE(s->IsUpdate());
    s->MoveTo(0x800003, GPoint3d(3000, 9000, 0), false);
    EXPECT_TRUE(s->IsUpdate());
    ExpectNear(s->GetPoint(0x800003), GPoint3d(3000, 9000, 0));
    s->SetUpdate(false);
    s->MoveTo(40, GPoint3d(1, 1, 0), false);  // no such vertex
    EXPECT_FALSE(s->IsUpdate());
    // Moving the whole element by its fixed point.
    s->Select(0x800000, GPoint3d(), false);
    s->MoveTo(0x3000000, GPoint3d(100, -100, 0), false);
    ExpectNear(s->GetPoint(0x800003), GPoint3d(3100, 8900, 0));
}

TEST_F(Sites, SiteSolidIsThePrism) {
    SSite* s = Make(b.fSL);
    SObject solid;
    s->MakeSiteObject(&solid, 1500.0, 0.0);
    EXPECT_NEAR(Volume(solid), 5.4e10, 1.0);
    EXPECT_EQ(CountFaces(solid, 0), 1);
    EXPECT_EQ(CountFaces(solid, 1), 1);
    EXPECT_EQ(CountFaces(solid, 2), 4);
    EXPECT_EQ(solid.m_baseParts, 24);
    EXPECT_EQ(solid.m_floorID, b.fSL);
    // The generic rebuild makes nothing.
    EXPECT_FALSE(s->IsMakeObject(0));
    EXPECT_EQ(s->GetObjectW(0), nullptr);
}

TEST_F(Sites, MarkerHitsWhileFocused) {
    SSite* s = Make(b.fSL);
    const SView view = viewtest::TopView();
    const double sc = view.GetSize();
    // 15 device units off the middle of side 0, on its right-hand (outer) side.
    const GPoint2d d = view.GetPoint2d(GPoint3d(3000, -15.0 / sc, 0));
    const CPoint onMarker(static_cast<int>(std::lround(d.x)), static_cast<int>(std::lround(d.y)));
    const GPoint2d in = view.GetPoint2d(GPoint3d(3000, 3000, 0));
    const CPoint inside(static_cast<int>(std::lround(in.x)), static_cast<int>(std::lround(in.y)));
    EXPECT_EQ(s->IsHit(view, onMarker), kNone);
    EXPECT_EQ(s->IsHit(view, inside), 0x3000000u);
    s->SetFocus(true);
    EXPECT_EQ(s->IsHit(view, onMarker), 0x4000000u);
    EXPECT_EQ(s->IsHit(view, inside), 0x3000000u);
    // The rectangle pick takes the whole outline.
    const GPoint2d lo = view.GetPoint2d(GPoint3d(0, 0, 0)), hi = view.GetPoint2d(GPoint3d(6000, 6000, 0));
    CRect all(static_cast<int>(std::fmin(lo.x, hi.x)) - 2, static_cast<int>(std::fmin(lo.y, hi.y)) - 2,
              static_cast<int>(std::fmax(lo.x, hi.x)) + 2, static_cast<int>(std::fmax(lo.y, hi.y)) + 2);
    EXPECT_TRUE(s->IsHit(view, all));
    all.right -= 10;
    EXPECT_FALSE(s->IsHit(view, all));
}

TEST_F(Sites, DrawingLabelsAndName) {
    platform::gfx::EnsureGuiApplication();
    SSite* s = Make(b.fSL);
    s->SetText(0x2000000, CStringW(u"1200"));
    SView view = viewtest::TopView();
    view.SetVisibleSymbol(1);
    CRecordingDC dc;
    dc.StartRecording();
    s->Draw(&dc, view, 1);
    int polylines = 0;
    std::vector<std::u16string> texts;
    for (const auto& c : dc.Calls()) {
        polylines += c.name == "Polyline";
        if (c.name == "DrawText") texts.push_back(c.text);
    }
    EXPECT_EQ(polylines, 4);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"敷地"}));
    dc.ClearCalls();
    s->SetFocus(true);
    s->Draw(&dc, view, 0);
    texts.clear();
    for (const auto& c : dc.Calls())
        if (c.name == "DrawText") texts.push_back(c.text);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"H=1,200", u"H=0", u"H=0", u"H=0"}));
}

TEST_F(Sites, TextEditorOpensOnTheSideText) {
    SSite* s = Make(b.fSL);
    DWORD opened = kNone;
    kit::SetTextEditorHook([&](const SView&, SMaterial* m, DWORD id) {
        EXPECT_EQ(m, s);
        opened = id;
    });
    s->SelectText(0x2000002, viewtest::TopView());
    kit::SetTextEditorHook(nullptr);
    EXPECT_EQ(opened, 0x2000002u);
}

}  // namespace
