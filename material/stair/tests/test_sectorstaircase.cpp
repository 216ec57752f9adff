// The sector staircase element: placing, handles and their moves with the
// refusals, texts, heights, rotation, mirroring, copying, the stored record
// (written in the older layout, the current one read) and the plan symbols.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "material/kit/tests/element_fixture.h"
#include "material/lists/tests/lists_testenv.h"
#include "material/stair/tests/stair_testing.h"
#include "material/stair/sectorstaircase.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

using elementfixture::ElementBuilding;
using liststest::Bytes;
using liststest::Golden;

namespace {

using stairtest::ExpectNear;
using stairtest::List;
using stairtest::Stored;


struct Sector : ::testing::Test {
    ElementBuilding b;
    DWORD k1 = b.list.m_Staircase.Add(u"K1", 0);
    SSectorStaircase* st = b.Add<SSectorStaircase>(b.f1, k1);
    void SetUp() override { ASSERT_EQ(st->New(GPoint3d(0, 0, 2800)), 1u); }

    // A clockwise outline of radius 1000 about the origin, from (0, 1000) to (1000, 0).
    void MakeClockwise() {
        const GBase base = st->GetBase();
        st->m_Outline.RemoveAll();
        st->m_Outline.Add(GPoint2d(0, 1000), base);
        st->m_Outline.Add(GPoint2d(1000, 0), base);
        st->m_Outline.InsertCircle(0, GPoint2d(1000 / std::sqrt(2.0), 1000 / std::sqrt(2.0)), base);
        ASSERT_FALSE(st->GetOutline().Circle(0).ccw);
        ASSERT_NEAR(st->GetRadius(0), 1000, 1e-6);
    }
};

TEST_F(Sector, FactoryAndNew) {
    EXPECT_EQ(SMaterials::GetMadeClass(16, 2), RUNTIME_CLASS(SSectorStaircase));
    SSectorStaircase fresh;
    EXPECT_EQ(fresh.GetSteps(), 2);
    EXPECT_EQ(fresh.GetStairWidth(), 250.0);
    EXPECT_EQ(fresh.GetHollow(), 25.0);
    EXPECT_EQ(fresh.GetNoseLength(), 0.0);
    EXPECT_TRUE(fresh.m_bPlaced);
    EXPECT_FALSE(st->m_bPlaced);

    ExpectNear(st->GetPoint(0), GPoint3d(0, 0, 0));
    ExpectNear(st->GetPoint(1), GPoint3d(1000, 1000, 0));
    ExpectNear(st->GetPoint(2), GPoint3d(1000, 0, 0));
    ExpectNear(st->GetPoint(3), GPoint3d(500, 500, 2800));  // the centre carries the top
    ExpectNear(st->GetPoint(4), GPoint3d(0, 0, 1400));      // nose 0, one rise of two
    ExpectNear(st->GetPoint(7), GPoint3d());
    EXPECT_NEAR(GPoint2d::GetLength(GPoint2d(0, 0), GPoint2d(1000, 1000)), 1000 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(st->GetRadius(0), 500 * std::sqrt(2.0), 1e-9);
    EXPECT_TRUE(st->GetOutline().Circle(0).ccw);
    EXPECT_FALSE(st->m_Outline.IsLoop());
    EXPECT_EQ(st->GetFixPointID(), 1u);
    EXPECT_EQ(st->m_BottomHeight.id, 0u);
    EXPECT_EQ(st->m_TopHeight.id, 1u);
    EXPECT_FALSE(st->IsLid());
    EXPECT_TRUE(st->IsTread());
    EXPECT_TRUE(st->IsBottom());
    EXPECT_TRUE(st->IsSide());
    EXPECT_TRUE(st->IsConcrete());
    EXPECT_EQ(st->GetLine(0x1000005).GetSize(), 2);

    // On a foundation floor the underside is not counted.
    auto* f = b.Add<SSectorStaircase>(b.fFnd, k1);
    f->New(GPoint3d(0, 0, 0));
    EXPECT_FALSE(f->IsBottom());
    EXPECT_EQ(f->GetBottomHeight(), -1000.0);
}

TEST_F(Sector, IDsAndMenus) {
    EXPECT_EQ(List(st->GetIDs(2, 1)), std::vector<DWORD>{});
    EXPECT_EQ(List(st->GetIDs(0, 1)), std::vector<DWORD>{0x1000000});
    EXPECT_EQ(List(st->GetIDs(0, 5)), (std::vector<DWORD>{0, 1, 2, 3, 4, 0x1000000, 0x3000000, 0x2000000}));
    EXPECT_EQ(List(st->GetIDs(1, 5)), (std::vector<DWORD>{0, 1, 2, 3, 4, 0x3000000, 0x2000000}));
    EXPECT_EQ(List(st->GetMenuIDs(0x1000000)), (std::vector<DWORD>{32803, 32782}));
    EXPECT_EQ(List(st->GetMenuIDs(3)), std::vector<DWORD>{32782});
    EXPECT_EQ(st->GetParentPointID(0), 0x7fffffffu);
    EXPECT_TRUE(st->MovePointIDs().IsEmpty());
    EXPECT_FALSE(st->SetParentPointID(0, 0));  // nothing to refer
    EXPECT_EQ(st->Select(SMaterial::MakeLineID(0), GPoint3d(), false), 0x3000000u);
    EXPECT_EQ(st->Select(3, GPoint3d(), false), 3u);
    EXPECT_EQ(st->GetFixPointID(), 3u);
}

TEST_F(Sector, TextsAndFixedAnswers) {
    const struct {
        double nose;
        const char16_t* text;
    } cases[] = {{12.5, u"12.5"}, {100, u"100"}, {0.125, u"0.13"}, {0, u"0"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(st->SetNoseLength(c.nose));
        EXPECT_EQ(st->GetText(0x2000000), CStringW(c.text)) << c.nose;
    }
    EXPECT_TRUE(st->SetText(0x2000000, CStringW(u"10+2.5")));
    EXPECT_EQ(st->GetNoseLength(), 12.5);
    EXPECT_FALSE(st->SetText(0x2000000, CStringW(u"abc")));
    EXPECT_FALSE(st->SetText(0x2000000, CStringW(u"-5")));  // the nose-length limit
    EXPECT_EQ(st->GetNoseLength(), 12.5);

    st->SetUpdate(false);
    EXPECT_EQ(st->GetSlopeType(), 3);
    EXPECT_EQ(st->GetRatio(0), 0.0);
    EXPECT_FALSE(st->IsEditModeEnabled());
    EXPECT_FALSE(st->SetEditMode(1));
    EXPECT_TRUE(st->SetSlopeValue(3));
    EXPECT_TRUE(st->SetCurve(0, GPoint3d()));
    EXPECT_TRUE(st->SMaterial::IsUpdate());

    EXPECT_FALSE(st->SetRadius(0, 0.0));  // would collapse the arc
    EXPECT_TRUE(st->SetRadius(0, 1000));
    EXPECT_NEAR(st->GetRadius(0), 1000, 1e-6);
    ExpectNear(st->GetPoint(1), GPoint3d(1000, 1000, 0));
    EXPECT_NEAR(GPoint2d::GetLength(st->GetOutline().Circle(0).center, GPoint2d(0, 0)), 1000, 1e-6);
}

TEST_F(Sector, MovingTheNose) {
    // Inside a counter-clockwise arc the nose would be negative.
    const GPoint2d c = st->GetOutline().Circle(0).center;
    const double r = st->GetRadius(0);
    EXPECT_EQ(st->Select(4, GPoint3d(), false), 4u);
    const Bytes before = Stored(*st);
    st->SetUpdate(false);
    EXPECT_EQ(st->MoveTo(4, GPoint3d(c.x, c.y - (r - 10), 0), false), 4u);
    EXPECT_EQ(Stored(*st), before);
    EXPECT_FALSE(st->SMaterial::IsUpdate());
    st->MoveTo(4, GPoint3d(c.x, c.y - (r + 120), 0), false);
    EXPECT_NEAR(st->GetNoseLength(), 120, 1e-6);
    EXPECT_TRUE(st->SMaterial::IsUpdate());

    // Clockwise, radius 1000, 2 steps of 250: three goings and the nose must fit.
    MakeClockwise();
    st->MoveTo(4, GPoint3d(0, 750, 0), false);
    EXPECT_NEAR(st->GetNoseLength(), 250, 1e-9);
    st->MoveTo(4, GPoint3d(0, 749, 0), false);
    EXPECT_NEAR(st->GetNoseLength(), 250, 1e-9);
    st->MoveTo(4, GPoint3d(0, 1000, 0), false);
    EXPECT_NEAR(st->GetNoseLength(), 0, 1e-9);
    st->MoveTo(4, GPoint3d(0, 1010, 0), false);  // outside a clockwise arc: negative
    EXPECT_NEAR(st->GetNoseLength(), 0, 1e-9);
}

TEST_F(Sector, MovingTheArcAndHeights) {
    // Handle 0 above the top is refused; exactly at the top it is taken.
    st->MoveTo(0, GPoint3d(-100, 0, 2800.001), false);
    ExpectNear(st->GetPoint(0), GPoint3d(0, 0, 0));
    st->MoveTo(0, GPoint3d(-100, 0, 2800), false);
    ExpectNear(st->GetPoint(0), GPoint3d(-100, 0, 2800));
    EXPECT_TRUE(st->GetOutline().Circle(0).ccw);
    st->PostUpdate();
    EXPECT_NEAR(st->GetTopHeight(), 3200, 1e-9);
    st->PostUpdate();
    EXPECT_NEAR(st->GetTopHeight(), 3200, 1e-9);

    // The pass point refits the arc and carries the bottom.
    st->MoveTo(2, GPoint3d(1000, -200, 100), false);
    ExpectNear(st->GetPoint(2), GPoint3d(1000, -200, 100));
    EXPECT_NEAR(st->GetBottomHeight(), 100, 1e-9);
    // The centre moves the arc with its ends and carries the top.
    const GPoint3d c = st->GetPoint(3), v1 = st->GetPoint(1);
    st->MoveTo(3, GPoint3d(c.x + 50, c.y - 20, 2900), false);
    ExpectNear(st->GetPoint(1), GPoint3d(v1.x + 50, v1.y - 20, 100));
    EXPECT_NEAR(st->GetTopHeight(), 2900, 1e-9);
    // A centre below the bottom is refused.
    st->MoveTo(3, GPoint3d(0, 0, 50), false);
    EXPECT_NEAR(st->GetTopHeight(), 2900, 1e-9);

    // The bottom 500 above the top: raised twice by 400 in one go, 300 above.
    st->SetBottomHeight(3400);
    st->SetUpdate(false);
    st->PostUpdate();
    EXPECT_NEAR(st->GetTopHeight(), 3700, 1e-9);
    EXPECT_TRUE(st->IsUpdate());
    EXPECT_TRUE(st->IsEnabledUpdateParent(st->GetBase()));
    st->SetTopHeight(3400);
    EXPECT_FALSE(st->IsEnabledUpdateParent(st->GetBase()));
}

TEST_F(Sector, RotateMoveMirrorCopy) {
    st->SetAngle(SRadian(90.0), GPoint3d(0, 0, 0));
    ExpectNear(st->GetPoint(1), GPoint3d(-1000, 1000, 0));
    ExpectNear(st->GetPoint(2), GPoint3d(0, 1000, 0));
    EXPECT_NEAR(st->GetAngle().GetAngle(), 90, 1e-9);

    st->MoveMaterial(SMaterial::MakeMaterialID(0), GPoint3d(-900, 1200, 50), false);  // fix point 1
    ExpectNear(st->GetPoint(0), GPoint3d(100, 200, 50));
    EXPECT_NEAR(st->GetTopHeight(), 2850, 1e-9);

    // Mirrored in x = 0 with the centre as fix point: the flight still climbs
    // away from the centre and the centre stays the fix point.
    auto* m = b.Add<SSectorStaircase>(b.f1, k1);
    *m = *st;
    m->Select(3, GPoint3d(), false);
    st->Select(3, GPoint3d(), false);
    const GPoint3d c = st->GetPoint(3);
    m->Mirroring(*st, GPoint3d(0, 0, 0), GPoint3d(0, 1000, 0), GVector3d(0, 0, 1));
    EXPECT_TRUE(m->GetOutline().Circle(0).ccw);
    ExpectNear(m->GetPoint(3), GPoint3d(-c.x, c.y, c.z));
    ExpectNear(m->GetPoint(1), GPoint3d(-100, 200, 50));  // the ends swap
    EXPECT_EQ(m->GetFixPointID(), 3u);
    // The copy is deep: editing it leaves the original's arc alone.
    EXPECT_NE(&m->m_Outline.Circle(0), &st->m_Outline.Circle(0));
    ExpectNear(st->GetPoint(3), c);

    // A fix point that matches nothing mirrored stays as it was.
    m->Select(4, GPoint3d(), false);
    st->Select(2, GPoint3d(), false);
    m->Mirroring(*st, GPoint3d(0, 0, 0), GPoint3d(0, 1000, 0), GVector3d(0, 0, 1));
    EXPECT_EQ(m->GetFixPointID(), 4u);
}

TEST_F(Sector, Reparenting) {
    // Without a parent the floor's base serves both sides: nothing moves.
    const GPoint3d before = st->GetPoint(1);
    EXPECT_TRUE(st->SetParent(nullptr, nullptr));
    ExpectNear(st->GetPoint(1), before);
}

// ---- record ----

struct Record : ::testing::Test {
    SSectorStaircase st;
    void SetUp() override {
        st.m_dwMaterialID = 4;
        st.m_Outline.SetLoop(false);
        st.m_Outline.Add(LPoint2d(0, 0, 0));
        st.m_Outline.Add(LPoint2d(1000, 1000, 1));
        LCircle2d arc(LPoint2d(1000, 0, 0));
        arc.center = LPoint2d(500, 500, 0);
        arc.radius = 500 * std::sqrt(2.0);
        st.m_Outline.SetCircleDirect(0, arc);
        st.m_TopHeight = LHeight(-200, 1);
        st.m_BottomHeight = LHeight(0, 0);
    }
    Bytes Base() { return liststest::Store([&](CArchive& ar) { st.SStaircase::Serialize(ar); }); }
    std::unique_ptr<SSectorStaircase> Read(const Bytes& bytes) {
        auto s = std::make_unique<SSectorStaircase>();
        EXPECT_TRUE(liststest::Load(bytes, [&](CArchive& ar) { s->Serialize(ar); }));
        return s;
    }
};

TEST_F(Record, WrittenInTheOlderLayout) {
    Golden g;
    g.bytes(Base()).u32(10);
    // Frame layout 1: marker, count, per vertex has-arc, old arc, old point.
    g.i32(1).i32(2);
    g.i32(1).f64(500 * std::sqrt(2.0)).f64(1.0);
    g.f64(1000).f64(0).u32(0).f64(500).f64(500).u32(0).i32(1).i32(0);
    g.f64(1).f64(0).f64(0).f64(1);  // axis with a zero third component
    g.f64(0).f64(0).u32(0);
    g.i32(0).f64(1000).f64(1000).u32(1);
    g.f64(0).i32(0);            // frame angle, open
    g.f64(-200).u32(1);         // top
    g.f64(0).u32(0);            // bottom
    EXPECT_EQ(Stored(st), g.get());

    st.m_SweepAngle = SRadian(30.0);
    st.m_bPlaced = false;
    auto read = Read(g);
    EXPECT_EQ(read->m_Outline.GetSize(), 2);
    ASSERT_TRUE(read->HasArc());
    EXPECT_EQ(read->m_Outline.GetCenter(0), LPoint2d(500, 500, 0));
    EXPECT_FALSE(read->m_Outline.IsLoop());
    EXPECT_EQ(read->m_TopHeight, st.m_TopHeight);
    EXPECT_EQ(read->m_Outline.GetPoint(1).id, 1u);
    EXPECT_EQ(read->m_SweepAngle.GetRadian(), 0.0);
    EXPECT_TRUE(read->m_bPlaced);
    EXPECT_EQ(Stored(*read), g.get());
}

TEST_F(Record, CurrentLayoutRead) {
    Golden g;
    g.bytes(Base()).u32(11);
    g.count(2);
    g.f64(0).f64(0).u32(0).u8(1);
    g.i32(0).f64(707.5).f64(1.0).u8(0);  // a clockwise arc
    g.f64(1000).f64(0).u32(0).f64(500).f64(500).u32(0).f64(1).f64(0).f64(1);
    g.f64(1000).f64(1000).u32(1).u8(0);
    g.f64(0).u8(0);
    g.f64(3000).u32(1).f64(-50).u32(0);
    auto read = Read(g);
    ASSERT_TRUE(read->HasArc());
    EXPECT_EQ(read->GetRadius(0), 707.5);
    EXPECT_FALSE(read->m_Outline.Circle(0).ccw);
    EXPECT_EQ(read->m_TopHeight, LHeight(3000, 1));
    EXPECT_EQ(read->m_BottomHeight, LHeight(-50, 0));
    // Stored again it takes the older layout.
    Bytes again = Stored(*read);
    EXPECT_EQ(again[Base().size()], 10);
}

TEST_F(Record, DamagedRecords) {
    const Bytes whole = Stored(st);
    for (size_t cut : {whole.size() - 1, whole.size() - 20, Base().size() + 6}) {
        Bytes part(whole.begin(), whole.begin() + static_cast<long>(cut));
        SSectorStaircase c;
        EXPECT_ANY_THROW(liststest::Load(part, [&](CArchive& ar) { c.Serialize(ar); })) << cut;
    }
    // A vertex count beyond what the record holds.
    Golden g;
    g.bytes(Base()).u32(10).i32(1).i32(1000000).i32(0);
    SSectorStaircase c;
    EXPECT_ANY_THROW(liststest::Load(g, [&](CArchive& ar) { c.Serialize(ar); }));
}

// ---- drawing ----

using Drawing = stairtest::Drawing<Sector>;

TEST_F(Drawing, FocusSymbolsAndLabel) {
    EXPECT_TRUE(Draw(0).empty());  // without the focus nothing but the label
    st->SetNoseLength(120);
    st->SetFocus(true);
    const auto plan = Draw(0);
    // Climb arrow (4) and the dimension (3 lines, 2 dots); the dotted arc.
    EXPECT_EQ(Count(plan, "LineTo"), 4 + 3 + 2);
    EXPECT_EQ(Count(plan, "FillRect"), 1);
    EXPECT_EQ(Count(plan, "Rectangle"), 1);
    bool nose = false;
    for (const auto& c : plan) nose |= c.name == "DrawText" && c.text == u"120";
    EXPECT_TRUE(nose);
    EXPECT_EQ(Count(Draw(0, true), "FillRect"), 0);  // not when printing
    view.SetViewType(1);
    EXPECT_EQ(Count(Draw(0), "LineTo"), 3 + 2);  // the dimension only

    // The text runs along the start normal turned clockwise, 45 px out.
    view.SetViewType(0);
    const CRect r = st->GetTextRect(0x2000000, view);
    EXPECT_EQ(r, view.GetTextRect(GPoint3d(-60 / std::sqrt(2.0) + 45 / view.GetSize() * (-1 / std::sqrt(2.0)),
                                           -60 / std::sqrt(2.0) + 45 / view.GetSize() * (1 / std::sqrt(2.0)), 0),
                                  CString("120")));

    st->SetFocus(false);
    view.SetVisibleSymbol(2);
    view.ShowSpecification(true);
    std::vector<std::u16string> texts;
    for (const auto& c : Draw(1))
        if (c.name == "DrawText") texts.push_back(c.text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], u"K1");
}

}  // namespace
