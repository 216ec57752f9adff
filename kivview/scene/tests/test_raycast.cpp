// Rays against the shown bodies: the nearest face crossed ahead of the
// start, with the filters of the scene.
#include <gtest/gtest.h>

#include "kivview/document/projectdoc.h"
#include "scene_fixture.h"

using namespace scenetest;

namespace {

class CastRay : public ::testing::Test {
protected:
    Building building{7};
    Scene scene;
    int b = -1, s = -1;
    GPoint3d hit;

    CastRay() { scene.buffers = {&building.buffer}; }
    bool Down(double x, double y, bool skipFoundations = false) {
        return scene.CastRay(GVector3d(0, 0, -1), GPoint3d(x, y, 10000), b, s, hit, skipFoundations);
    }
};

TEST_F(CastRay, DownRayOverABoxHitsItsTop) {
    SObject* box = building.Add(0, MakeBox(GPoint3d(0, 0, 0), GPoint3d(1000, 2000, 500)));
    ASSERT_TRUE(Down(300, 1500));
    EXPECT_EQ(b, 0);
    EXPECT_EQ(s, building.groups[0].FindPointer(box));
    EXPECT_NEAR(hit.x, 300, 1e-9);
    EXPECT_NEAR(hit.y, 1500, 1e-9);
    EXPECT_NEAR(hit.z, 500, 1e-9);
    EXPECT_FALSE(Down(1200, 1500));  // beside the box
    // From inside the box the bottom lies ahead but faces against the ray.
    EXPECT_FALSE(scene.CastRay(GVector3d(0, 0, -1), GPoint3d(300, 300, 200), b, s, hit, false));
    // On the diagonal of the top face's fan, at its corner and on its edge.
    delete box;
    building.groups[0].RemoveAll();
    building.Add(0, box = MakeBox(GPoint3d(0, 0, 0), GPoint3d(1000, 1000, 500)));
    for (const GPoint2d& p : {GPoint2d(500, 500), GPoint2d(250, 250), GPoint2d(0, 0), GPoint2d(1000, 0),
                              GPoint2d(1000, 1000), GPoint2d(500, 0)})
        EXPECT_TRUE(Down(p.x, p.y)) << p.x << " " << p.y;
    EXPECT_FALSE(Down(1000.5, 500));
}

TEST_F(CastRay, SideRayAndTheNearestOfSeveralBodies) {
    building.Add(0, MakeBox(GPoint3d(0, 0, 0), GPoint3d(1000, 1000, 1000)));
    SObject* nearer = building.Add(0, MakeBox(GPoint3d(3000, 0, 0), GPoint3d(4000, 1000, 1000)));
    // Along -x from the far right: the box at 3000..4000 comes first.
    ASSERT_TRUE(scene.CastRay(GVector3d(-1, 0, 0), GPoint3d(9000, 500, 500), b, s, hit, false));
    EXPECT_EQ(s, building.groups[0].FindPointer(nearer));
    EXPECT_NEAR(hit.x, 4000, 1e-9);
    // A slanted ray: the quick test uses axes across it.
    const GVector3d slant(-1, 0, -1);
    ASSERT_TRUE(scene.CastRay(slant, GPoint3d(5000, 500, 1500), b, s, hit, false));
    EXPECT_NEAR(hit.x, 4000, 1e-9);
    EXPECT_NEAR(hit.z, 500, 1e-9);
    // Pointing away from everything.
    EXPECT_FALSE(scene.CastRay(GVector3d(1, 0, 0), GPoint3d(9000, 500, 500), b, s, hit, false));
}

TEST_F(CastRay, FiltersSkipFoundationsHiddenFloorsAndEmptySlots) {
    SObject* footing = MakeBox(GPoint3d(0, 0, 0), GPoint3d(1000, 1000, 500));
    footing->m_baseParts = 2;
    footing->m_floorID = 11;
    building.Add(0, footing);
    ASSERT_TRUE(Down(500, 500));
    EXPECT_FALSE(Down(500, 500, true));
    building.buffer.m_aHiddenFloors.Add(11);
    EXPECT_FALSE(Down(500, 500));
    building.buffer.m_aHiddenFloors.RemoveAll();

    // The result names the slot; slots are visited last first, empty ones skipped.
    Building other(8);
    other.Add(0, MakeBox(GPoint3d(0, 0, 0), GPoint3d(1000, 1000, 800)));
    scene.buffers = {&building.buffer, nullptr, &other.buffer};
    ASSERT_TRUE(Down(500, 500));
    EXPECT_EQ(b, 2);
    EXPECT_NEAR(hit.z, 800, 1e-9);
    // Only the bodies count.
    Building earth(9);
    earth.Add(4, MakeBox(GPoint3d(0, 0, 0), GPoint3d(1000, 1000, 3000)));
    scene.buffers = {&earth.buffer};
    EXPECT_FALSE(Down(500, 500));
}

TEST_F(CastRay, SolidsOfAnInvisibleSpanAreSkipped) {
    SObject* box = MakeBox(GPoint3d(0, 0, 0), GPoint3d(1000, 1000, 500));
    box->m_spanID = 3;
    building.Add(0, box);
    CProjectDoc doc;
    CProjectDoc::Span span(CStringW(u"1工区"));
    span.SetAt(7, 3);
    doc.m_aSpans.Add(span);
    scene.SetDocument(&doc);
    EXPECT_TRUE(Down(500, 500));
    doc.m_aSpans[0].m_bVisible = false;
    EXPECT_FALSE(Down(500, 500));
    scene.SetDocument(nullptr);
}

TEST_F(CastRay, FacesTurnedAgainstTheRayAreNeverHit) {
    SObject* box = building.Add(0, MakeBox(GPoint3d(0, 0, 0), GPoint3d(1000, 1000, 1000)));
    box->Turn();  // every normal now points out of the box
    // From above, the top now faces against the ray and is passed through;
    // the bottom faces along it.
    ASSERT_TRUE(scene.CastRay(GVector3d(0, 0, -1), GPoint3d(500, 500, 5000), b, s, hit, false));
    EXPECT_NEAR(hit.z, 0, 1e-9);
}

TEST(CastRayOnSolid, ConcaveFaceCountsTheFanOddTimes) {
    // An L-shaped prism: a ray through the notch misses, through the leg hits.
    auto* s = new SObject;
    const GPoint3d l[6] = {{0, 0, 0}, {2000, 0, 0}, {2000, 1000, 0}, {1000, 1000, 0}, {1000, 2000, 0}, {0, 2000, 0}};
    GPoints3d bottom, top;
    for (int k = 5; k >= 0; --k) bottom.Add(l[k]);
    for (int k = 0; k < 6; ++k) top.Add(GPoint3d(l[k].x, l[k].y, 500));
    s->AddFace(bottom, SFaceData());
    s->AddFace(top, SFaceData());
    for (int k = 0; k < 6; ++k) {
        GPoints3d side;
        const GPoint3d& a = l[k];
        const GPoint3d& c = l[(k + 1) % 6];
        side.Add(a);
        side.Add(c);
        side.Add(GPoint3d(c.x, c.y, 500));
        side.Add(GPoint3d(a.x, a.y, 500));
        s->AddFace(side, SFaceData());
    }
    s->Setup();
    const GVector3d down(0, 0, -1);
    GVector3d u(1, 0, 0), v(0, 1, 0);
    double d = -1;
    GPoint3d hit;
    EXPECT_FALSE(CastRayOnSolid(*s, down, GPoint3d(1500, 1500, 900), u, v, d, hit));
    EXPECT_TRUE(CastRayOnSolid(*s, down, GPoint3d(1500, 500, 900), u, v, d, hit));
    EXPECT_NEAR(d, 400, 1e-9);
    EXPECT_TRUE(CastRayOnSolid(*s, down, GPoint3d(500, 1500, 900), u, v, d = -1, hit));
    delete s;
}

}  // namespace
