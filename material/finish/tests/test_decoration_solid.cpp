// The finish element's layer solids: stacked flat layers, a layer under a
// straight slope, a layer under an arc slope cut down to the arc, and the
// view object gathering them.
#include <gtest/gtest.h>

#include <cmath>

#include "material/finish/tests/decoration_fixture.h"

using namespace decorationtest;
using elementfixture::Bounds;
using elementfixture::Volume;

namespace {

struct Layers : ::testing::Test {
    FinishBuilding b;
    // Level k's slope point set directly, its type with it.
    static void Tilt(SDecoration* d, int k, const GPoint3d& slope, int type) {
        d->m_Slopes[k].GlobalTo(slope, d->GetBase());
        d->m_SlopeTypes[k] = type;
    }
};

TEST_F(Layers, FlatLayersStackOverTheOutline) {
    SDecoration* d = b.Put(b.two, 0, 0, 500);
    SObject first, second, beyond;
    d->MakeObject(0, &first);
    d->MakeObject(1, &second);
    d->MakeObject(2, &beyond);
    EXPECT_TRUE(beyond.IsEmpty());
    EXPECT_NEAR(Volume(first), 6000.0 * 6000 * (300 - 150.4), 1e-2);
    EXPECT_NEAR(Volume(second), 6000.0 * 6000 * 200, 1e-2);
    EXPECT_NEAR(Bounds(first).z1, 150.4, 1e-9);
    EXPECT_NEAR(Bounds(first).z2, 300, 1e-9);
    EXPECT_NEAR(Bounds(second).z2, 500, 1e-9);
    EXPECT_EQ(first.m_baseParts, 22);
    EXPECT_EQ(elementfixture::CountFaces(first, 0, 1), 0);  // geometry only

    d->MakeObject();
    const SObject& view = d->GetViewObject();
    EXPECT_NEAR(Bounds(view).z1, 150.4, 1e-9);
    EXPECT_NEAR(Bounds(view).z2, 500, 1e-9);
    EXPECT_EQ(view.m_faces.GetSize(), first.m_faces.GetSize() + second.m_faces.GetSize());
    for (int kind = 0; kind < 4; ++kind)
        if (const SObject* s = d->GetObjectW(kind)) EXPECT_TRUE(s->IsEmpty());
}

TEST_F(Layers, StraightSlopeTopLiesOnItsPlane) {
    SDecoration* d = b.Put(b.two, 0, 0, 500);
    Tilt(d, 1, GPoint3d(3000, 1500, 310), SDecoration::kStraightSlope);  // rises toward y = 0
    SObject layer;
    d->MakeObject(0, &layer);
    EXPECT_NEAR(Volume(layer), 6000.0 * 6000 * (300 - 150.4), 1e-2);
    EXPECT_NEAR(Bounds(layer).z2, 320, 1e-9);
    for (INT_PTR f = 0; f < layer.m_faces.GetSize(); ++f)
        for (int k = 0; k < static_cast<int>(layer.m_faces[f].GetSize()); ++k) {
            const GPoint3d& p = layer.m_faces[f].GetPoint(k);
            if (p.z > 200) EXPECT_NEAR(p.z, 300 + (3000 - p.y) * 10.0 / 1500.0, 1e-6);
        }
}

TEST_F(Layers, ArcSlopeTopFollowsTheArcUnderItsFlatTop) {
    SDecoration* d = b.Put(b.one, 0, 0, 100);
    // Rising 400 over 1500 away from the centre: radius 3012.5.
    Tilt(d, 1, GPoint3d(3000, 1500, 500), SDecoration::kArcSlope);
    const double R = 3012.5;
    auto rise = [&](double x) { return R - std::sqrt(R * R - x * x); };
    const double flat = 100 + rise(3000);
    SObject layer;
    d->MakeObject(0, &layer);
    ASSERT_FALSE(layer.IsEmpty());
    const SRect3d box = Bounds(layer);
    EXPECT_LE(box.z2, flat + 1e-6);
    EXPECT_NEAR(box.z2, flat, 1.0);
    EXPECT_NEAR(box.z1, 0, 1e-9);
    // Near the level point the top comes down to the level's height.
    double lowestTop = 1e300;
    for (INT_PTR f = 0; f < layer.m_faces.GetSize(); ++f)
        for (int k = 0; k < static_cast<int>(layer.m_faces[f].GetSize()); ++k) {
            const GPoint3d& p = layer.m_faces[f].GetPoint(k);
            if (p.z > 50) lowestTop = std::fmin(lowestTop, p.z);
        }
    EXPECT_GE(lowestTop, 100 - 1e-6);
    EXPECT_LT(lowestTop, 100 + rise(R * std::sin(10 * M_PI / 180)));
    // The volume under the arc, the chords lying a little above it.
    double area = 0;
    const int steps = 6000;
    for (int i = 0; i < steps; ++i) {
        const double x = -3000 + (i + 0.5) * 6000.0 / steps;
        area += (100 + rise(x)) * 6000.0 / steps;
    }
    const double exact = area * 6000;
    EXPECT_GT(Volume(layer), exact * 0.999);
    EXPECT_LT(Volume(layer), exact * 1.05);
    EXPECT_LT(Volume(layer), 6000.0 * 6000 * flat * 0.8);
}

TEST_F(Layers, ArcSlopeBottomFollowsTheArcAboveItsFlatBottom) {
    SDecoration* d = b.Put(b.one, 0, 0, 3000);
    Tilt(d, 0, GPoint3d(3000, 1500, -400), SDecoration::kArcSlope);  // falling away from the centre
    const double R = 3012.5;
    const double flat = -(R - std::sqrt(R * R - 3000.0 * 3000));
    SObject layer;
    d->MakeObject(0, &layer);
    ASSERT_FALSE(layer.IsEmpty());
    const SRect3d box = Bounds(layer);
    EXPECT_GE(box.z1, flat - 1e-6);
    EXPECT_NEAR(box.z2, 3000, 1e-9);
    EXPECT_LT(Volume(layer), 6000.0 * 6000 * (3000 - flat));
    EXPECT_GT(Volume(layer), 6000.0 * 6000 * 3000);
}

TEST_F(Layers, NothingWithoutTheFinishType) {
    SDecoration* d = b.Put(b.one);
    d->m_dwListID = 999;
    SObject layer;
    d->MakeObject(0, &layer);
    EXPECT_TRUE(layer.IsEmpty());
    d->MakeObject();
    EXPECT_TRUE(d->GetViewObject().IsEmpty());
}

}  // namespace
