// The straight staircase element: placing, width points, handles and
// moves, the flight rule of the dimension setters, rotation, mirroring,
// the stored record (current and older) and the plan symbols.
#include <gtest/gtest.h>

#include <cmath>

#include "material/kit/tests/element_fixture.h"
#include "material/lists/tests/lists_testenv.h"
#include "material/stair/tests/stair_testing.h"
#include "material/stair/normalstaircase.h"
#include "material/view/view.h"
#include "material/view/tests/solid_fixture.h"
#include "platform/gfx/dc.h"

using elementfixture::ElementBuilding;
using liststest::Bytes;
using liststest::Golden;

namespace {

using stairtest::ExpectNear;
void ExpectNear(const GPoint2d& a, const GPoint2d& b, double tol = 1e-6) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

struct Straight : ::testing::Test {
    ElementBuilding b;
    DWORD k1 = b.list.m_Staircase.Add(u"K1", 0);
    SNormalStaircase* st = b.Add<SNormalStaircase>(b.f1, k1);
    void SetUp() override { ASSERT_EQ(st->New(GPoint3d(0, 0, 2800)), 1u); }
};

TEST_F(Straight, FactoryMakesIt) {
    EXPECT_EQ(SMaterials::GetMadeClass(16, 0), RUNTIME_CLASS(SNormalStaircase));
    EXPECT_EQ(SMaterials::GetMaterialClass(16), RUNTIME_CLASS(SStaircase));
}

TEST_F(Straight, NewPlacesTheFlight) {
    ExpectNear(st->GetStart(), GPoint3d(0, 0, 0));
    ExpectNear(st->GetEnd(), GPoint3d(0, 3000, 2800));
    ExpectNear(st->GetStartLeft(), GPoint2d(-500, 0));
    ExpectNear(st->GetStartRight(), GPoint2d(500, 0));
    ExpectNear(st->GetEndLeft(), GPoint2d(-500, 3000));
    ExpectNear(st->GetEndRight(), GPoint2d(500, 3000));
    EXPECT_NEAR(st->GetStartLeftWidth(), -500, 1e-9);
    EXPECT_NEAR(st->GetStartRightWidth(), 500, 1e-9);
    EXPECT_EQ(st->m_Start.id, 0u);
    EXPECT_EQ(st->m_End.id, 1u);
    EXPECT_EQ(st->m_EndRight.id, 1u);
    EXPECT_EQ(st->GetFixPointID(), 1u);
    EXPECT_FALSE(st->IsLid());
    EXPECT_TRUE(st->IsTread());
    EXPECT_TRUE(st->IsBottom());
    EXPECT_TRUE(st->IsSide());
    EXPECT_TRUE(st->IsConcrete());
    EXPECT_EQ(st->GetTopHeight(), 2800.0);
    EXPECT_EQ(st->GetBottomHeight(), 0.0);
    // First nosing: nose 0, one rise up.
    ExpectNear(st->GetPoint(2), GPoint3d(0, 0, 400));
    ExpectNear(st->GetPoint(6), GPoint3d(500, 3000, 2800));
    ExpectNear(st->GetPoint(7), GPoint3d());  // no arc

    // On a foundation floor the underside is not counted.
    auto* f = b.Add<SNormalStaircase>(b.fFnd, k1);
    f->New(GPoint3d(0, 0, 0));
    EXPECT_FALSE(f->IsBottom());
    ExpectNear(f->GetStart(), GPoint3d(0, 0, -1000));
}

TEST_F(Straight, NewDirect) {
    SNormalStaircase* d = b.Add<SNormalStaircase>(b.f1, k1);
    EXPECT_FALSE(d->NewDirect(GPoint3d(0, 0, 0), GPoint3d(2000, 0, 1400), 0.0, 0.0, 250, 7, 0));  // no width
    EXPECT_FALSE(d->NewDirect(GPoint3d(0, 0, 0), GPoint3d(1700, 0, 1400), 600, 600, 250, 7, 0));  // too short
    EXPECT_FALSE(d->NewDirect(GPoint3d(0, 0, 0), GPoint3d(2000, 0, 1400), 600, 600, 90, 7, 0));  // width refused
    EXPECT_FALSE(d->NewDirect(GPoint3d(0, 0, 1400), GPoint3d(2000, 0, 1400), 600, 600, 250, 7, 0));  // level
    ASSERT_TRUE(d->NewDirect(GPoint3d(0, 0, 0), GPoint3d(2000, 0, 1400), 600, 400, 260, 6, 30));
    EXPECT_EQ(d->GetStairWidth(), 260.0);
    EXPECT_EQ(d->GetSteps(), 6);
    EXPECT_EQ(d->GetNoseLength(), 30.0);
    // Running along +x the right-hand side is -y.
    ExpectNear(d->GetStartLeft(), GPoint2d(0, 600));
    ExpectNear(d->GetEndRight(), GPoint2d(2000, -400));
    EXPECT_NEAR(d->GetEndLeftWidth(), -600, 1e-9);
    EXPECT_NEAR(d->GetAngle().GetRadian(), 1.5 * M_PI, 1e-9);

    SNormalStaircase loose;  // neither floor nor schedule
    EXPECT_FALSE(loose.NewDirect(GPoint3d(0, 0, 0), GPoint3d(2000, 0, 1400), 600, 600, 250, 7, 0));
}

TEST_F(Straight, WidthSettersKeepTheMinimum) {
    // 400 left of S is allowed while the right point is more than 100 right of S.
    EXPECT_TRUE(st->SetStartRightWidth(150));
    EXPECT_FALSE(st->SetStartLeftWidth(-350));
    EXPECT_TRUE(st->SetStartLeftWidth(-351));
    EXPECT_FALSE(st->SetStartRightWidth(149));
    EXPECT_TRUE(st->SetStartRightWidth(149.5));
    st->MovePoint(3, GPoint3d(-400, 0, 0), false);
    ExpectNear(st->GetStartLeft(), GPoint2d(-400, 0));
    EXPECT_FALSE(st->SetEndRightWidth(-100));
    EXPECT_TRUE(st->SetEndLeftWidth(-1000));
    st->SetUpdate(false);
    st->MovePoint(6, GPoint3d(-550, 3000, 0), false);  // refused, still marked
    ExpectNear(st->GetEndRight(), GPoint2d(500, 3000));
    EXPECT_TRUE(st->SMaterial::IsUpdate());
    st->MovePoint(4, GPoint3d(-700, 1000, 0), false);  // across offset only
    ExpectNear(st->GetEndLeft(), GPoint2d(-700, 3000));
}

TEST_F(Straight, MovingTheEnds) {
    const Bytes before = liststest::Store([&](CArchive& ar) { st->Serialize(ar); });
    st->SetUpdate(false);
    st->MovePoint(0, GPoint3d(0, 0, 2900), false);  // above the end
    st->MovePoint(0, GPoint3d(0, 1300, 0), false);  // flight of 1750 no longer fits
    st->MovePoint(1, GPoint3d(0, 1749, 2800), false);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { st->Serialize(ar); }), before);
    EXPECT_TRUE(st->SMaterial::IsUpdate());

    // Turning the run keeps the signed offsets of the width points.
    st->SetStartRightWidth(700);
    st->MovePoint(1, GPoint3d(3000, 0, 2500), false);
    ExpectNear(st->GetEnd(), GPoint3d(3000, 0, 2500));
    ExpectNear(st->GetStartRight(), GPoint2d(0, -700));
    ExpectNear(st->GetEndLeft(), GPoint2d(3000, 500));
    EXPECT_NEAR(st->GetStartRightWidth(), 700, 1e-9);
    EXPECT_EQ(st->m_End.id, 1u);

    st->MovePoint(2, GPoint3d(120, 400, 0), false);  // nose along the run
    EXPECT_NEAR(st->GetNoseLength(), 120, 1e-9);

    GPoints2d fix;
    EXPECT_EQ(st->GetFixPoints(fix, 0), 1);
    EXPECT_EQ(fix[0], GPoint2d(3000, 0));
}

TEST_F(Straight, FlightRuleOfTheDimensionSetters) {
    // Run 3000: 7 x 428 = 2996 fits, 7 x 430 does not.
    EXPECT_TRUE(st->SetStairWidth(428));
    EXPECT_FALSE(st->SetStairWidth(430));
    EXPECT_TRUE(st->SetNoseLength(4.0));
    EXPECT_FALSE(st->SetNoseLength(4.1));
    EXPECT_FALSE(st->SetSteps(8));
    EXPECT_TRUE(st->SetSteps(6));
    EXPECT_FALSE(st->SetStairWidth(99));  // the base limit still holds

    EXPECT_TRUE(st->SetText(SMaterial::MakeTextID(0), CStringW(u"10+2.5")));
    EXPECT_EQ(st->GetText(SMaterial::MakeTextID(0)), CStringW(u"12.5"));
    EXPECT_FALSE(st->SetText(SMaterial::MakeTextID(0), CStringW(u"abc")));
    EXPECT_FALSE(st->SetText(SMaterial::MakeTextID(1), CStringW(u"5")));
    EXPECT_EQ(st->GetText(SMaterial::MakeTextID(1)), CStringW());
}

TEST_F(Straight, IDs) {
    const auto list = stairtest::List;
    EXPECT_EQ(list(st->GetIDs(1, 0)), (std::vector<DWORD>{0, 1, 2}));
    EXPECT_EQ(list(st->GetIDs(0, 0)), (std::vector<DWORD>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(list(st->GetIDs(3, 0)).size(), 7u);
    EXPECT_EQ(list(st->GetIDs(1, 5)), (std::vector<DWORD>{0, 1, 2, 0x3000000, 0x2000000}));
    EXPECT_EQ(list(st->GetIDs(0, 1)), std::vector<DWORD>{});
    EXPECT_EQ(list(st->MovePointIDs()), (std::vector<DWORD>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(list(st->ReferToPointIDs()), (std::vector<DWORD>{0, 1, 3, 4, 5, 6}));
    EXPECT_EQ(list(st->GetMenuIDs(SMaterial::MakeLineID(0))), (std::vector<DWORD>{32802, 32803, 32804, 32782}));
    EXPECT_EQ(list(st->GetMenuIDs(0)), (std::vector<DWORD>{32782}));
    EXPECT_EQ(st->GetParentPointID(4), 1u);
    EXPECT_EQ(st->GetParentPointID(2), 0x7fffffffu);
}

TEST_F(Straight, PostUpdateRaisesALowEnd) {
    st->SetTopHeight(-10);
    st->PostUpdate();
    EXPECT_NEAR(st->GetTopHeight(), 990, 1e-9);
    st->PostUpdate();
    EXPECT_NEAR(st->GetTopHeight(), 990, 1e-9);
}

TEST_F(Straight, RotateMoveMirrorCopy) {
    st->SetAngle(SRadian(90.0), GPoint3d(0, 0, 0));
    ExpectNear(st->GetEnd(), GPoint3d(-3000, 0, 2800));
    ExpectNear(st->GetStartLeft(), GPoint2d(0, -500));
    EXPECT_NEAR(st->GetStartRightWidth(), 500, 1e-9);

    st->m_dwFixPointID = 0;
    st->MoveMaterial(SMaterial::MakeMaterialID(0), GPoint3d(100, 200, 50), false);
    ExpectNear(st->GetStart(), GPoint3d(100, 200, 50));
    ExpectNear(st->GetEndRight(), GPoint2d(-2900, 700));

    // Mirrored in the plane x = 0: each point keeps its role.
    st->Mirroring(*st, GPoint3d(0, 0, 0), GPoint3d(0, 1000, 0), GVector3d(0, 0, 1));
    ExpectNear(st->GetStart(), GPoint3d(-100, 200, 50));
    ExpectNear(st->GetEnd(), GPoint3d(2900, 200, 2850));
    ExpectNear(st->GetEndRight(), GPoint2d(2900, 700));

    st->m_pLeftArc = new LCircle2d(LPoint2d(5, 6, 0));
    SNormalStaircase copy;
    copy = *st;
    ASSERT_NE(copy.m_pLeftArc, nullptr);
    EXPECT_NE(copy.m_pLeftArc, st->m_pLeftArc);
    EXPECT_EQ(copy.m_pRightArc, nullptr);
    EXPECT_EQ(copy.m_End, st->m_End);
}

// ---- record ----

struct Record : ::testing::Test {
    SNormalStaircase st;
    void SetUp() override {
        st.m_dwMaterialID = 4;
        st.m_Start = LPoint3d(0, 0, 0, 0);
        st.m_End = LPoint3d(0, 3000, -200, 1);
        st.m_StartLeft = LPoint2d(-500, 0, 0);
        st.m_StartRight = LPoint2d(500, 0, 0);
        st.m_EndLeft = LPoint2d(-500, 3000, 1);
        st.m_EndRight = LPoint2d(500, 3000, 1);
    }
    Bytes Base() { return liststest::Store([&](CArchive& ar) { st.SStaircase::Serialize(ar); }); }
    static void Points(Golden& g) {
        g.f64(0).f64(0).f64(0).u32(0);
        g.f64(0).f64(3000).f64(-200).u32(1);
        g.f64(-500).f64(0).u32(0).f64(500).f64(0).u32(0);
        g.f64(-500).f64(3000).u32(1).f64(500).f64(3000).u32(1);
    }
    std::unique_ptr<SNormalStaircase> Read(const Bytes& bytes) {
        auto s = std::make_unique<SNormalStaircase>();
        EXPECT_TRUE(liststest::Load(bytes, [&](CArchive& ar) { s->Serialize(ar); }));
        return s;
    }
};

TEST_F(Record, CurrentWithArcsGoldenAndRoundTrip) {
    st.m_pRightArc = new LCircle2d(LPoint2d(700, 1500, 0));
    st.m_pRightArc->center = LPoint2d(-1000, 1500, 0);
    st.m_pRightArc->radius = 1700;
    Golden g;
    g.bytes(Base()).u32(11);
    Points(g);
    g.u8(0).u8(1);
    // type, radius, ratio, ccw, pass, centre, axis (x, y, length)
    g.i32(st.m_pRightArc->type).f64(1700).f64(st.m_pRightArc->ratio).u8(st.m_pRightArc->ccw ? 1 : 0);
    g.f64(700).f64(1500).u32(0).f64(-1000).f64(1500).u32(0);
    g.f64(st.m_pRightArc->axis.x).f64(st.m_pRightArc->axis.y).f64(st.m_pRightArc->axis.length);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { st.Serialize(ar); }), g.get());
    auto read = Read(g);
    EXPECT_EQ(read->m_pLeftArc, nullptr);
    ASSERT_NE(read->m_pRightArc, nullptr);
    EXPECT_EQ(read->m_pRightArc->radius, 1700.0);
    EXPECT_EQ(read->m_EndLeft.id, 1u);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { read->Serialize(ar); }), g.get());
}

TEST_F(Record, Version10) {
    Golden g;
    g.bytes(Base()).u32(10);
    Points(g);
    g.u32(0).u32(0);
    auto read = Read(g);
    EXPECT_EQ(read->m_pLeftArc, nullptr);
    EXPECT_EQ(read->m_pRightArc, nullptr);
    EXPECT_EQ(read->m_End, st.m_End);

    // A present arc in the old layout: radius, ratio, pass, centre, ccw, type, axis with z.
    Golden a;
    a.bytes(Base()).u32(10);
    Points(a);
    a.u32(2).u32(0);
    a.f64(900).f64(0).f64(-800).f64(1500).u32(0).f64(100).f64(1500).u32(0).i32(1).i32(1);
    a.f64(1).f64(0).f64(0).f64(1);
    auto withArc = Read(a);
    ASSERT_NE(withArc->m_pLeftArc, nullptr);
    EXPECT_EQ(withArc->m_pLeftArc->radius, 900.0);
    EXPECT_EQ(withArc->m_pLeftArc->pass.x, -800.0);
    EXPECT_TRUE(withArc->m_pLeftArc->ccw);
    EXPECT_EQ(withArc->MovePointIDs().GetSize(), 8);
}

TEST_F(Record, DamagedRecords) {
    st.m_pLeftArc = new LCircle2d(LPoint2d(-700, 1500, 0));
    const Bytes whole = liststest::Store([&](CArchive& ar) { st.Serialize(ar); });
    for (size_t cut : {whole.size() - 1, whole.size() - 60, Base().size() + 3}) {
        Bytes part(whole.begin(), whole.begin() + static_cast<long>(cut));
        SNormalStaircase c;
        EXPECT_ANY_THROW(liststest::Load(part, [&](CArchive& ar) { c.Serialize(ar); })) << cut;
    }
}

// A newer writer's record is read with the version 11 layout.
TEST_F(Record, NewerVersionsReadWithTheCurrentLayout) {
    st.m_pLeftArc = new LCircle2d(LPoint2d(-700, 1500, 0));
    st.m_pLeftArc->radius = 1700;
    liststest::ExpectNewerVersionsReadAsCurrent<SNormalStaircase>(
        liststest::Store([&](CArchive& ar) { st.Serialize(ar); }), Base().size(), {12u, 0xffffffffu});
}

// ---- drawing ----

using Drawing = stairtest::Drawing<Straight>;

TEST_F(Drawing, WalkingLineDimensionAndLabel) {
    // The walking line and its closed arrowhead.
    EXPECT_EQ(Count(Draw(0), "LineTo"), 4);
    view.SetViewType(1);
    EXPECT_EQ(Count(Draw(0), "LineTo"), 0);
    view.SetViewType(0);

    // With the focus: the nose dimension (three lines, two dots) and its text.
    st->SetNoseLength(120);
    st->SetFocus(true);
    const auto focused = Draw(0);
    EXPECT_EQ(Count(focused, "LineTo"), 4 + 3 + 2);
    EXPECT_EQ(Count(focused, "FillRect"), 1);
    bool nose = false;
    for (const auto& c : focused) nose |= c.name == "DrawText" && c.text == u"120";
    EXPECT_TRUE(nose);
    EXPECT_EQ(Count(Draw(0, true), "FillRect"), 0);  // not when printing

    // The type name with the head and foot heights below it.
    st->SetFocus(false);
    view.SetVisibleSymbol(2);
    view.ShowSpecification(true);
    std::vector<std::u16string> texts;
    for (const auto& c : Draw(1))
        if (c.name == "DrawText") texts.push_back(c.text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], u"K1");
    EXPECT_EQ(Count(Draw(0), "DrawText"), 0);  // labels only in mode 1
}

TEST_F(Straight, DamagedStepCountBuildsNothing) {
    st->m_nSteps = 1000000;  // only a damaged record holds this
    st->MakeObject();
    EXPECT_TRUE(st->GetObjectW(SMaterial::kBody)->IsEmpty());
    st->m_nSteps = 7;
    st->MakeObject();
    EXPECT_FALSE(st->GetObjectW(SMaterial::kBody)->IsEmpty());
}

}  // namespace
