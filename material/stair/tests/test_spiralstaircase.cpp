// The spiral staircase element: placing, the validity rule of its moves,
// width texts, heights, radius, rotation, mirroring, the stored record
// (current and older) and the plan symbols.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "material/kit/tests/element_fixture.h"
#include "material/lists/tests/lists_testenv.h"
#include "material/stair/spiralstaircase.h"
#include "material/stair/tests/stair_testing.h"

using elementfixture::ElementBuilding;
using liststest::Bytes;
using liststest::Golden;

namespace {

using stairtest::ExpectNear;
using stairtest::List;
using stairtest::Stored;


const double kRoot2 = std::sqrt(2.0);

struct Spiral : ::testing::Test {
    ElementBuilding b;
    DWORD k1 = b.list.m_Staircase.Add(u"K1", 0);
    SSpiralStaircase* st = b.Add<SSpiralStaircase>(b.f1, k1);
    void SetUp() override { ASSERT_EQ(st->New(GPoint3d(0, 0, 2800)), 1u); }
};

TEST_F(Spiral, FactoryAndNew) {
    EXPECT_EQ(SMaterials::GetMadeClass(16, 1), RUNTIME_CLASS(SSpiralStaircase));
    SSpiralStaircase fresh;
    EXPECT_EQ(fresh.m_Spiral.type, kCircleSpiral);
    EXPECT_TRUE(fresh.m_Spiral.ccw);
    EXPECT_EQ(fresh.m_Spiral.radius, 0.0);
    EXPECT_EQ(fresh.GetSteps(), 7);

    ExpectNear(st->GetPoint(0), GPoint3d(0, 0, 0));
    ExpectNear(st->GetPoint(1), GPoint3d(2000, 2000, 2800));
    ExpectNear(st->GetPoint(2), GPoint3d(2000, 0, 1400));  // the pass point's height interpolated
    ExpectNear(st->GetPoint(3), GPoint3d(0, 0, 400));      // nose 0: at the start, one rise up
    const SSpiralStaircase::Walk w = st->GetWalk();
    EXPECT_NEAR(w.line.center.x, 1000, 1e-6);
    EXPECT_NEAR(w.line.center.y, 1000, 1e-6);
    EXPECT_NEAR(st->GetRadius(0), 1000 * kRoot2, 1e-6);
    EXPECT_TRUE(w.line.ccw);
    EXPECT_NEAR(w.sweep, M_PI, 1e-9);
    EXPECT_NEAR(w.inner, 1000 * kRoot2 - 500, 1e-6);
    EXPECT_EQ(st->m_dLeftOffset, -500.0);
    EXPECT_EQ(st->m_dRightOffset, 500.0);
    EXPECT_EQ(st->GetText(0x2000000), CStringW(u"500"));
    EXPECT_EQ(st->GetText(0x2000001), CStringW(u"500"));
    EXPECT_EQ(st->GetText(0x2000002), CStringW());
    EXPECT_EQ(st->GetFixPointID(), 1u);
    EXPECT_EQ(st->m_Start.id, 0u);
    EXPECT_EQ(st->m_End.id, 1u);
    EXPECT_EQ(st->m_Spiral.pass.id, 0u);
    EXPECT_EQ(st->m_Spiral.center.id, 0u);
    EXPECT_TRUE(st->IsValid(w));
    EXPECT_FALSE(st->IsLid());
    EXPECT_TRUE(st->IsTread());
    EXPECT_TRUE(st->IsBottom());
    EXPECT_TRUE(st->IsConcrete());
    EXPECT_EQ(st->GetLine(0).GetSize(), 0);

    // The end point follows the floor's top, the start its bottom.
    b.SetLevels(b.f1, 100, 3500, 0);
    EXPECT_NEAR(st->GetBottomHeight(), 100, 1e-9);
    EXPECT_NEAR(st->GetTopHeight(), 3300, 1e-9);
}

TEST_F(Spiral, IDsAndMenus) {
    EXPECT_EQ(List(st->GetIDs(1, 0)), (std::vector<DWORD>{0, 1, 3}));
    EXPECT_EQ(List(st->GetIDs(0, 5)), (std::vector<DWORD>{0, 1, 2, 3, 0x3000000, 0x2000000, 0x2000001}));
    EXPECT_EQ(List(st->GetIDs(1, 3)), std::vector<DWORD>{});
    EXPECT_EQ(List(st->GetIDs(0, 1)), std::vector<DWORD>{});  // no line handle
    EXPECT_EQ(List(st->GetMenuIDs(0)), (std::vector<DWORD>{32802, 32803, 32782}));
    EXPECT_FALSE(st->SetParentPointID(0, 0));
    EXPECT_EQ(st->Select(SMaterial::MakeLineID(0), GPoint3d(), false), 0x3000000u);
    EXPECT_FALSE(st->SetRatio(0, 2.0));
}

TEST_F(Spiral, WidthTexts) {
    // Counter-clockwise: the left edge is the inner one.
    EXPECT_FALSE(st->SetText(0x2000000, CStringW(u"1400")));  // 1400 + 100 > 1414.21
    EXPECT_TRUE(st->SetText(0x2000000, CStringW(u"1300")));
    EXPECT_NEAR(st->GetWalk().inner, 1000 * kRoot2 - 1300, 1e-6);
    EXPECT_TRUE(st->SetText(0x2000001, CStringW(u"5000")));
    EXPECT_EQ(st->m_dRightOffset, 5000.0);
    const struct {
        const char16_t* text;
        bool ok;
    } cases[] = {{u"-1", false}, {u"-0.00005", true}, {u"abc", false}, {u"0", true}, {u"2*100", true}};
    for (const auto& c : cases) EXPECT_EQ(st->SetText(0x2000001, CStringW(c.text)), c.ok) << c.ok;
    EXPECT_EQ(st->m_dRightOffset, 200.0);
    EXPECT_TRUE(st->SetText(0x2000005, CStringW(u"7")));  // accepted, nothing to set
    EXPECT_EQ(st->m_dRightOffset, 200.0);

    // Clockwise the limit moves to the right width.
    st->Mirroring(*st, GPoint3d(0, 0, 0), GPoint3d(0, 1000, 0), GVector3d(0, 0, 1));
    ASSERT_FALSE(st->GetWalk().line.ccw);
    EXPECT_FALSE(st->SetText(0x2000001, CStringW(u"1400")));
    EXPECT_TRUE(st->SetText(0x2000001, CStringW(u"1300")));
    EXPECT_TRUE(st->SetText(0x2000000, CStringW(u"9000")));
    EXPECT_NEAR(st->GetWalk().inner, 1000 * kRoot2 - 1300, 1e-6);
    EXPECT_NEAR(st->GetWalk().outer, 1000 * kRoot2 + 9000, 1e-6);
}

TEST_F(Spiral, HeightsRadiusAndPostUpdate) {
    EXPECT_FALSE(st->SetBottomHeight(2800 - 0.00005));
    EXPECT_TRUE(st->SetBottomHeight(2800 - 0.001));
    EXPECT_FALSE(st->SetTopHeight(2800 - 0.001 + 0.00005));
    EXPECT_TRUE(st->SetTopHeight(3000));
    EXPECT_NEAR(st->GetTopHeight(), 3000, 1e-9);

    // A loaded flight whose end is not above its start: raised by 1000 once.
    st->m_End.GlobalTo(GPoint3d(2000, 2000, 2000), st->GetBase());
    st->PostUpdate();
    EXPECT_NEAR(st->GetTopHeight(), 3000, 1e-9);
    st->PostUpdate();
    EXPECT_NEAR(st->GetTopHeight(), 3000, 1e-9);

    EXPECT_FALSE(st->SetRadius(0, 0.0));
    ASSERT_TRUE(st->SetSteps(30));  // no longer fits; the radius ignores that
    EXPECT_TRUE(st->SetRadius(0, 2000));
    EXPECT_NEAR(st->GetRadius(0), 2000, 1e-6);
    const SSpiralStaircase::Walk w = st->GetWalk();
    EXPECT_NEAR(GPoint2d::GetLength(GPoint2d(w.line.center.x, w.line.center.y), GPoint2d(0, 0)), 2000, 1e-6);
    EXPECT_FALSE(st->IsValid(w));
}

TEST_F(Spiral, MovesKeepTheFlightValid) {
    ASSERT_TRUE(st->SetSteps(12));  // 3000 along the line
    const Bytes before = Stored(*st);
    st->SetUpdate(false);
    // An end close to the pass point leaves too short a line.
    EXPECT_EQ(st->MoveTo(1, GPoint3d(2100, 100, 2800), false), 1u);  // a quarter of r 1486.6
    EXPECT_EQ(Stored(*st), before);
    EXPECT_FALSE(st->SMaterial::IsUpdate());
    // A start above the end.
    st->MoveTo(0, GPoint3d(0, 0, 2900), false);
    // A pass point on the start: the line cannot be fitted.
    st->MoveTo(2, GPoint3d(0.00005, 0, 0), false);
    EXPECT_EQ(Stored(*st), before);

    // Three quarters round the same centre: taken, the line refitted.
    st->MoveTo(1, GPoint3d(0, 2000, 2500), false);
    ExpectNear(st->GetPoint(1), GPoint3d(0, 2000, 2500));
    EXPECT_NEAR(st->GetWalk().sweep, 1.5 * M_PI, 1e-9);
    EXPECT_TRUE(st->SMaterial::IsUpdate());
    EXPECT_EQ(st->m_End.id, 1u);

    // The nose from the angle past the start.
    const SSpiralStaircase::Walk w = st->GetWalk();
    const double r = w.line.radius;
    st->MoveTo(3, w.At(w.Turn(w.phiA, 0.2), 3 * r, 0), false);
    EXPECT_NEAR(st->GetNoseLength(), 0.2 * r, 1e-6);
    ExpectNear(st->GetPoint(3), w.At(w.Turn(w.phiA, 0.2), r, 2500.0 / 12));
    // A nose beyond the line's length is refused.
    st->MoveTo(3, w.At(w.Turn(w.phiA, 1.4 * M_PI), r, 0), false);
    EXPECT_NEAR(st->GetNoseLength(), 0.2 * r, 1e-6);

    // The pass point moved off the line refits it through both ends.
    st->MoveTo(2, GPoint3d(2500, -500, 0), false);
    const GPoint3d pass = st->GetPoint(2);
    EXPECT_NEAR(pass.x, 2500, 1e-6);
    EXPECT_GT(pass.z, 0);
    EXPECT_LT(pass.z, 2500);
}

TEST_F(Spiral, RotateMoveMirrorCopy) {
    st->SetAngle(SRadian(90.0), GPoint3d(0, 0, 0));
    ExpectNear(st->GetPoint(1), GPoint3d(-2000, 2000, 2800));
    ExpectNear(st->GetPoint(2), GPoint3d(0, 2000, 1400));
    EXPECT_NEAR(st->GetAngle().GetAngle(), 90, 1e-9);
    EXPECT_TRUE(st->GetWalk().line.ccw);

    st->MoveMaterial(SMaterial::MakeMaterialID(0), GPoint3d(-1900, 2100, 2850), false);  // fix point 1
    ExpectNear(st->GetPoint(0), GPoint3d(100, 100, 50));
    EXPECT_NEAR(st->GetWalk().line.center.x, -900, 1e-6);

    auto* m = b.Add<SSpiralStaircase>(b.f1, k1);
    *m = *st;
    m->Mirroring(*st, GPoint3d(0, 0, 0), GPoint3d(0, 1000, 0), GVector3d(0, 0, 1));
    ExpectNear(m->GetPoint(0), GPoint3d(-100, 100, 50));
    ExpectNear(m->GetPoint(1), GPoint3d(1900, 2100, 2850));
    EXPECT_FALSE(m->GetWalk().line.ccw);
    EXPECT_EQ(m->m_dLeftOffset, -500.0);
    EXPECT_NEAR(m->GetWalk().inner, st->GetWalk().inner, 1e-9);
    EXPECT_TRUE(m->IsValid(m->GetWalk()));
    EXPECT_TRUE(st->GetWalk().line.ccw);  // the original keeps its direction

    EXPECT_TRUE(st->SetParent(nullptr, nullptr));
    ExpectNear(st->GetPoint(0), GPoint3d(100, 100, 50));
}

// ---- record ----

struct Record : ::testing::Test {
    SSpiralStaircase st;
    void SetUp() override {
        st.m_dwMaterialID = 9;
        st.m_Start = LPoint3d(0, 0, 0, 0);
        st.m_End = LPoint3d(2000, 2000, -200, 1);
        st.m_Spiral.pass = LPoint3d(2000, 0, 1400, 0);
        st.m_Spiral.center = LPoint3d(1000, 1000, 1400, 0);
        st.m_Spiral.radius = 1000 * kRoot2;
        st.m_dLeftOffset = -400;
        st.m_dRightOffset = 600;
    }
    Bytes Base() { return liststest::Store([&](CArchive& ar) { st.SStaircase::Serialize(ar); }); }
    std::unique_ptr<SSpiralStaircase> Read(const Bytes& bytes) {
        auto s = std::make_unique<SSpiralStaircase>();
        EXPECT_TRUE(liststest::Load(bytes, [&](CArchive& ar) { s->Serialize(ar); }));
        return s;
    }
};

TEST_F(Record, CurrentGoldenAndRoundTrip) {
    Golden g;
    g.bytes(Base()).u32(11);
    g.f64(0).f64(0).f64(0).u32(0);
    g.f64(2000).f64(2000).f64(-200).u32(1);
    // type, radius, ratio, counter-clockwise, pass, centre, axis (x, y, length)
    g.u32(2).f64(1000 * kRoot2).f64(1).u8(1);
    g.f64(2000).f64(0).f64(1400).u32(0).f64(1000).f64(1000).f64(1400).u32(0);
    g.f64(1).f64(0).f64(1);
    g.f64(-400).f64(600);
    EXPECT_EQ(Stored(st), g.get());
    auto read = Read(g);
    EXPECT_EQ(read->m_End, st.m_End);
    EXPECT_EQ(read->m_Spiral, st.m_Spiral);
    EXPECT_EQ(read->m_dRightOffset, 600.0);
    EXPECT_EQ(Stored(*read), g.get());
}

TEST_F(Record, Version10) {
    // Old arc: radius, ratio, pass, centre, direction as int, type, axis with z.
    Golden g;
    g.bytes(Base()).u32(10);
    g.f64(0).f64(0).f64(0).u32(0);
    g.f64(2000).f64(2000).f64(-200).u32(1);
    g.f64(1414).f64(1).f64(2000).f64(0).f64(1400).u32(0).f64(1000).f64(1000).f64(1400).u32(0).i32(0).i32(2);
    g.f64(1).f64(0).f64(0).f64(1);
    g.f64(-300).f64(700);
    auto read = Read(g);
    EXPECT_EQ(read->m_Spiral.radius, 1414.0);
    EXPECT_FALSE(read->m_Spiral.ccw);
    EXPECT_EQ(read->m_Spiral.type, kCircleSpiral);
    EXPECT_EQ(read->m_Spiral.center, LPoint3d(1000, 1000, 1400, 0));
    EXPECT_EQ(read->m_dLeftOffset, -300.0);
    EXPECT_FALSE(read->SMaterial::IsUpdate());
    // Stored again in the current layout.
    EXPECT_EQ(Stored(*read)[Base().size()], 11);
}

TEST_F(Record, DamagedRecords) {
    const Bytes whole = Stored(st);
    for (size_t cut : {whole.size() - 1, whole.size() - 17, Base().size() + 2}) {
        Bytes part(whole.begin(), whole.begin() + static_cast<long>(cut));
        SSpiralStaircase c;
        EXPECT_ANY_THROW(liststest::Load(part, [&](CArchive& ar) { c.Serialize(ar); })) << cut;
    }
}

// ---- drawing ----

using Drawing = stairtest::Drawing<Spiral>;

TEST_F(Drawing, ArrowWidthsAndLabel) {
    // The ascent arrow: one polyline in plan views only.
    EXPECT_EQ(Count(Draw(0), "Polyline"), 1);
    EXPECT_EQ(Count(Draw(0), "DrawText"), 0);
    view.SetViewType(1);
    EXPECT_TRUE(Draw(0).empty());
    view.SetViewType(0);

    // With the focus: the widths behind the start with both texts.
    st->SetFocus(true);
    const auto focused = Draw(0);
    EXPECT_EQ(Count(focused, "Rectangle"), 2);
    EXPECT_EQ(Texts(focused), (std::vector<std::u16string>{u"500", u"500"}));
    EXPECT_EQ(Count(focused, "LineTo"), 4 + 3);  // four lines and three dots
    EXPECT_EQ(Count(Draw(0, true), "Rectangle"), 0);

    // The text of the left width: halfway to the inner edge, 20 px behind the start.
    const double px = 20 / view.GetSize();
    const GPoint3d left(-250 / kRoot2 * -1 + px * (-1 / kRoot2), -250 / kRoot2 * -1 + px * (1 / kRoot2), 0);
    EXPECT_EQ(st->GetTextRect(0x2000000, view), view.GetTextRect(left, CString("500")));

    st->SetFocus(false);
    view.SetVisibleSymbol(2);
    view.ShowSpecification(true);
    const auto texts = Texts(Draw(1));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], u"K1");
}

}  // namespace
