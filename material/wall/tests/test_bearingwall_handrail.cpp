// The stepped-top body of a bearing wall with the handrail form: equal
// heights as a box, step faces where the tops do not cross, tops that cross
// on a rising foot, the signed taper, zero heights, heights refreshed after
// loading, extend edge at the open ends.
#include <cmath>

#include "material/lists/tests/lists_testenv.h"
#include "material/wall/bearingwall_sweep.h"
#include "material/wall/tests/bearingwall_test.h"

using bearingwalltest::WallBuilding;
using elementfixture::Bounds;
using elementfixture::CountFaces;
using elementfixture::Volume;

namespace {

struct Handrail : ::testing::Test {
    WallBuilding b;
    SObject Body(SBearingWall* w, bool extras = true) {
        w->SetSide(true);
        SObject s;
        w->MakeObject(&s, 0, 0, extras);
        return s;
    }
};

}  // namespace

TEST_F(Handrail, EqualHeightsGiveABox) {
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, 0, 1000}, {6000, 0, 0, 1000}});
    w->SetHandrail(true);
    const SObject s = Body(w);
    EXPECT_EQ(CountFaces(s, 0), 1);
    EXPECT_EQ(CountFaces(s, 1), 1);
    EXPECT_EQ(CountFaces(s, 2), 4);
    EXPECT_NEAR(Volume(s), 6000.0 * 200.0 * 1000.0, 1e3);
    // the bare wall ignores the extras
    w->SetExtraLeft(50);
    w->SetExtraUpperLeft(50);
    EXPECT_NEAR(Volume(Body(w, false)), 6000.0 * 200.0 * 1000.0, 1e3);
    EXPECT_NEAR(Volume(Body(w, true)), 6000.0 * 250.0 * 1000.0, 1e3);
}

TEST_F(Handrail, StepFaceBetweenParallelTops) {
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, 0, 1000}, {3000, 0, 0, 1500}, {6000, 0, 0, 1500}});
    w->SetHandrail(true);
    ASSERT_EQ(w->GetHandrailHeights().GetSize(), 2);
    const SObject s = Body(w);
    EXPECT_EQ(CountFaces(s, 2), 4 + 2 + 1);  // sides, ends, one step
    EXPECT_NEAR(Volume(s), 200.0 * (3000.0 * 1000.0 + 3000.0 * 1500.0), 1e3);
}

TEST_F(Handrail, TopsCrossOnARisingFoot) {
    // level 1000 high, then a foot rising 1 in 2 with 800: the first top
    // line runs on 400 into the second segment
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, 0, 1000}, {3000, 0, 0, 800}, {5000, 0, 1000, 1800}});
    w->SetHandrail(true);
    const SObject s = Body(w);
    EXPECT_EQ(CountFaces(s, 2), 4 + 2);  // no step face
    EXPECT_EQ(CountFaces(s, 0), 3);
    const double second = 400.0 * 1000.0 - 0.5 * 400.0 * 200.0 + 1600.0 * 800.0;
    EXPECT_NEAR(Volume(s), 200.0 * (3000.0 * 1000.0 + second), 1e3);
    const SRect3d r = Bounds(s);
    EXPECT_NEAR(r.z2, 1800, 1e-6);
}

TEST_F(Handrail, SignedTaper) {
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, 0, 1000}, {6000, 0, 0, 1000}});
    w->SetHandrail(true);
    w->SetExtraLeft(50);
    const bearingsweep::Prep p(*w, true);
    EXPECT_DOUBLE_EQ(p.LL, -150);
    EXPECT_DOUBLE_EQ(p.UL, -100);
    EXPECT_DOUBLE_EQ(p.Taper(500, 0, true).first, -125);
    EXPECT_DOUBLE_EQ(p.Taper(0, 0, true).first, -100);
    EXPECT_DOUBLE_EQ(p.Taper(1000, 0, true).first, -100);
    EXPECT_DOUBLE_EQ(p.Taper(1200, 0, true).first, -100);
    // a top below its base: the signed rule takes the upper offset, the
    // other measures the size of the rise
    w->SetExtraLeft(50);
    EXPECT_DOUBLE_EQ(p.Taper(-500, 0, true).first, -100);
    EXPECT_DOUBLE_EQ(p.Taper(-500, 0, false).first, -175);
}

TEST_F(Handrail, ZeroHeightsAndEmptyHeights) {
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, 0, 0}, {6000, 0, 0, 0}});
    w->SetHandrail(true);
    w->SetExtraLeft(30);
    const SObject flat = Body(w);
    for (INT_PTR f = 0; f < flat.m_faces.GetSize(); ++f)
        for (INT_PTR k = 0; k < flat.m_faces[f].GetSize(); ++k)
            EXPECT_TRUE(std::isfinite(flat.m_faces[f].GetPoint(static_cast<int>(k)).x));

    // after loading the heights are empty: the body fills them
    SBearingWall* src = b.Put(b.f1, b.wall, {{0, 0, 0, 1000}, {3000, 0, 0, 1500}, {6000, 0, 0, 1500}});
    src->SetHandrail(true);
    const liststest::Bytes bytes = liststest::Store([&](CArchive& ar) { src->Serialize(ar); });
    auto* back = b.Add<SBearingWall>(b.f1, b.wall);
    liststest::Load(bytes, [&](CArchive& ar) { back->Serialize(ar); });
    ASSERT_EQ(back->GetHandrailHeights().GetSize(), 0);
    const SObject s = Body(back);
    EXPECT_EQ(back->GetHandrailHeights().GetSize(), 2);
    EXPECT_NEAR(Volume(s), 200.0 * (3000.0 * 1000.0 + 3000.0 * 1500.0), 1e3);
}

TEST_F(Handrail, ClosedRingHasNoEndFaces) {
    SBearingWall* w = b.Put(b.f1, b.wall,
                            {{0, 0, 0, 1000}, {4000, 0, 0, 1000}, {4000, 3000, 0, 1000}, {0, 3000, 0, 1000}}, true);
    w->SetHandrail(true);
    const SObject s = Body(w);
    EXPECT_EQ(CountFaces(s, 2), 8);
    EXPECT_EQ(CountFaces(s, 0), 4);
    EXPECT_EQ(CountFaces(s, 1), 4);
    EXPECT_NEAR(Volume(s), (4200.0 * 3200.0 - 3800.0 * 2800.0) * 1000.0, 1e3);
}
