// Editing the wall outline: inserting and removing points, arcs, moving
// points and pass points with their refusals, radius and ratio, validity and
// the whole-outline transformations.
#include <gtest/gtest.h>

#include <cmath>

#include "material/wall/wallframe.h"

namespace {

// A floor's base: base point 0 at the bottom level, 1 at the top level.
GBase FloorBase(double bottom = 0.0, double top = 3000.0) {
    GBase b;
    b[0] = GPoint3d(0, 0, bottom);
    b[1] = GPoint3d(0, 0, top);
    return b;
}

LWallFrame Straight(const GBase& b, std::initializer_list<GPoint2d> pts, double top = 3000, double bottom = 0) {
    LWallFrame f;
    f.SetType(0);
    for (const auto& p : pts) f.Add(p, top, bottom, b);
    return f;
}

void ExpectNear(const GPoint3d& got, const GPoint3d& want, double tol = 1e-6) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace

TEST(LWallFrameBuild, AddRefersHeightsToTheNearestBasePoints) {
    const GBase b = FloorBase();
    LWallFrame f;
    f.Add(GPoint2d(10, 20), 2900, 100, b);
    EXPECT_EQ(f[0].point.id, 0u);
    EXPECT_EQ(f[0].bottom.id, 0u);
    EXPECT_EQ(f[0].top.id, 1u);
    EXPECT_DOUBLE_EQ(f[0].top.value, -100.0);
    f.Add(GPoint2d(10, 20), 2900, 100, b, 0, 1);
    EXPECT_EQ(f[1].top.id, 0u);
    EXPECT_EQ(f[1].bottom.id, 1u);
    EXPECT_DOUBLE_EQ(f[1].bottom.value, -2900.0);
    EXPECT_EQ(f.GetBottomPoint(1, b), GPoint3d(10, 20, 100));
}

TEST(LWallFrameBuild, InsertSnapsOntoStraightEdgesAndTakesMeanHeights) {
    const GBase b = FloorBase();
    LWallFrame f = Straight(b, {{0, 0}, {1000, 0}});
    f.SetTopPoint(1, GPoint3d(1000, 0, 2000), b);
    EXPECT_EQ(f.InsertAt(0, GPoint2d(500, 300), b, true), 1);
    EXPECT_EQ(f.GetTopPoint(1, b), GPoint3d(500, 0, 2500));
    // Not clamped to the segment; no snap leaves the point where it is.
    EXPECT_EQ(f.InsertAt(1, GPoint2d(700, 50), b, false), 2);
    EXPECT_EQ(f.GetBottomPoint(2, b), GPoint3d(700, 50, 0));
    // Into the closing edge of a loop: the new point becomes point 0.
    f.SetLoop(true);
    EXPECT_EQ(f.InsertAt(3, GPoint2d(500, -100), b, false), 0);
    EXPECT_EQ(f.GetSize(), 5);
    EXPECT_EQ(f.GetBottomPoint(0, b), GPoint3d(500, -100, 0));
    // Heights along the chord.
    LWallFrame g = Straight(b, {{0, 0}, {1000, 0}});
    g.SetTopPoint(1, GPoint3d(1000, 0, 2000), b);
    EXPECT_EQ(g.InsertPointAt(0, GPoint2d(250, 0), b, true), 1);
    EXPECT_NEAR(g.GetTopPoint(1, b).z, 2750, 1e-9);
}

TEST(LWallFrameBuild, InsertIntoAPlanArcSplitsItAtTheAngularMiddles) {
    const GBase b = FloorBase();
    struct Case {
        double side;  // -1: pass below (counter-clockwise), +1 above (clockwise)
        bool ccw;
    } cases[] = {{-1, true}, {1, false}};
    for (const auto& c : cases) {
        LWallFrame f = Straight(b, {{0, 0}, {1000, 0}});
        ASSERT_TRUE(f.InsertCircle(0, GPoint2d(500, 500 * c.side), b));
        EXPECT_EQ(f[0].GetCircle()->ccw, c.ccw);
        EXPECT_EQ(f.InsertAt(0, GPoint2d(500, 600 * c.side), b, true), 1);
        EXPECT_EQ(GPoint2d(f.GetTopPoint(1, b).x, f.GetTopPoint(1, b).y), GPoint2d(500, 500 * c.side));
        ASSERT_TRUE(f[0].IsCircle());
        ASSERT_TRUE(f[1].IsCircle());
        const double h = 500 * std::sqrt(0.5);
        ExpectNear(f.GetTopPass(0, b), GPoint3d(500 - h, h * c.side, 3000));
        ExpectNear(f.GetTopPass(1, b), GPoint3d(500 + h, h * c.side, 3000));
        EXPECT_NEAR(f.GetRadius(0), 500, 1e-6);
        EXPECT_EQ(f[1].GetCircle()->ccw, c.ccw);
    }
}

TEST(LWallFrameBuild, InsertUnderATopArcPutsThePointOntoTheArc) {
    const GBase b = FloorBase();
    LWallFrame f = Straight(b, {{0, 0}, {1000, 0}});
    ASSERT_TRUE(f.InsertTopCircle(0, GPoint3d(500, 100, 3500), b));
    ExpectNear(f.GetTopPass(0, b), GPoint3d(500, 0, 3500));
    EXPECT_NEAR(f.GetTopRadius(0), 500, 1e-6);
    EXPECT_EQ(f[0].GetTopCircle()->type, 1);
    // A top height above the centre puts the point on the arch.
    EXPECT_EQ(f.InsertAt(0, GPoint2d(250, 0), 3400, 0, b, true), 1);
    const double rise = std::sqrt(500.0 * 500.0 - 250.0 * 250.0);
    EXPECT_NEAR(f.GetTopPoint(1, b).z, 3000 + rise, 1e-6);
    ASSERT_TRUE(f[0].IsTopCircle());
    ASSERT_TRUE(f[1].IsTopCircle());
    EXPECT_NEAR(f.GetTopRadius(0), 500, 1e-6);
    EXPECT_NEAR(f.GetTopRadius(1), 500, 1e-6);
    // Both passes lie on the old circle, at the angular middles.
    for (int i : {0, 1}) {
        const GPoint3d p = f.GetTopPass(i, b);
        EXPECT_NEAR(std::hypot(p.x - 500, p.z - 3000), 500, 1e-6) << i;
    }
    ExpectNear(f.GetTopPass(0, b), GPoint3d(500 - 500 * std::cos(kGeomPi / 6), 0, 3000 + 500 * std::sin(kGeomPi / 6)));
    EXPECT_TRUE(f.IsEnabled(b));
    // At the centre's height or below, the point goes onto the lower half.
    LWallFrame g = Straight(b, {{0, 0}, {1000, 0}});
    g.InsertTopCircle(0, GPoint3d(500, 0, 3500), b);
    g.InsertAt(0, GPoint2d(250, 0), b, true);
    EXPECT_NEAR(g.GetTopPoint(1, b).z, 3000 - rise, 1e-6);
    // Beyond the radius the given height stays.
    LWallFrame h = Straight(b, {{0, 0}, {1000, 0}});
    h.InsertTopCircle(0, GPoint3d(500, 0, 3500), b);
    h.InsertAt(0, GPoint2d(500, 800), 3100, 0, b, false);
    EXPECT_NEAR(h.GetTopPoint(1, b).z, 3100, 1e-9);
}

TEST(LWallFrameBuild, RemovingAPointDropsTheArcsOfTheEdgeBefore) {
    const GBase b = FloorBase();
    LWallFrame f = Straight(b, {{0, 0}, {1000, 0}, {1000, 1000}});
    ASSERT_TRUE(f.InsertCircle(0, GPoint2d(500, -200), b));
    f[2].InsertTopCircle();
    f.RemoveAt(1);
    EXPECT_EQ(f.GetSize(), 2);
    EXPECT_FALSE(f[0].IsCircle());
    EXPECT_TRUE(f[1].IsTopCircle());
    f.RemoveAt(0);
    EXPECT_EQ(f.GetSize(), 2);  // two points stay
    // Without a plan arc the top and bottom arcs of the edge before go.
    LWallFrame g = Straight(b, {{0, 0}, {1000, 0}, {1000, 1000}});
    g[0].InsertTopCircle();
    g[0].InsertBottomCircle();
    g.RemoveAt(1);
    EXPECT_FALSE(g[0].IsTopCircle());
    EXPECT_FALSE(g[0].IsBottomCircle());
}

TEST(LWallFrameMove, SetPointRefitsArcsOrRefusesWithoutChange) {
    const GBase b = FloorBase();
    LWallFrame f = Straight(b, {{0, 0}, {1000, 0}, {1000, 1000}});
    ASSERT_TRUE(f.InsertCircle(0, GPoint2d(500, -200), b));
    const LWallFrame before = f;
    // Onto a neighbour, onto the arc's pass point: refused, nothing changed.
    for (GPoint2d p : {GPoint2d(0, 0.00005), GPoint2d(1000, 1000), GPoint2d(500, -200)}) {
        EXPECT_FALSE(f.SetPoint(1, p, b));
        EXPECT_EQ(f.GetBottomPoint(1, b), before.GetBottomPoint(1, b));
        EXPECT_EQ(f[0].GetCircle()->center, before[0].GetCircle()->center);
    }
    // A move that makes the arc's three points collinear is refused.
    EXPECT_FALSE(f.SetPoint(1, GPoint2d(1000, -400), b));
    EXPECT_TRUE(f.SetPoint(1, GPoint2d(1200, 0), b));
    EXPECT_EQ(f.GetBottomPoint(1, b), GPoint3d(1200, 0, 0));
    const GFrame2d g = f.ToGlobal(b);
    EXPECT_NEAR(g.Circle(0).center.GetLength(GPoint2d(1200, 0)), g.Circle(0).radius, 1e-6);
    // The base point ID form re-refers first.
    EXPECT_TRUE(f.SetPoint(2, GPoint2d(1000, 900), b, 1));
    EXPECT_EQ(f[2].point.id, 1u);
    EXPECT_EQ(f.GetBottomPoint(2, b), GPoint3d(1000, 900, 0));
}

TEST(LWallFrameMove, SetPointCarriesChordArcPassesInProportion) {
    const GBase b = FloorBase();
    LWallFrame f = Straight(b, {{0, 0}, {1000, 0}, {2000, 0}});
    ASSERT_TRUE(f.InsertTopCircle(0, GPoint3d(500, 0, 3400), b));
    ASSERT_TRUE(f.SetPoint(1, GPoint2d(800, 0), b));
    ExpectNear(f.GetTopPass(0, b), GPoint3d(400, 0, 3400));
    // Moving so far that the pass would make more than a half circle refuses.
    ASSERT_TRUE(f.InsertBottomCircle(1, GPoint3d(1400, 0, 300), b));
    EXPECT_FALSE(f.SetBottomPoint(2, GPoint3d(2000, 0, -1000), b));
    EXPECT_EQ(f.GetBottomPoint(2, b), GPoint3d(2000, 0, 0));
}

TEST(LWallFrameMove, TopAndBottomHeightsWithTolerance) {
    const GBase b = FloorBase();
    LWallFrame f = Straight(b, {{0, 0}, {1000, 0}});
    EXPECT_TRUE(f.SetTopPoint(0, GPoint3d(0, 0, -0.00005), b));
    EXPECT_NEAR(f.GetTopPoint(0, b).z, -0.00005, 1e-12);
    EXPECT_FALSE(f.SetTopPoint(0, GPoint3d(0, 0, -0.0002), b));
    EXPECT_NEAR(f.GetTopPoint(0, b).z, -0.00005, 1e-12);
    EXPECT_TRUE(f.SetTopPoint(1, GPoint3d(1000, 0, 2000), b));
    EXPECT_FALSE(f.SetBottomPoint(1, GPoint3d(1000, 0, 2000.0002), b));
    EXPECT_TRUE(f.SetBottomPoint(1, GPoint3d(1000, 0, 2000.00005), b));
    // A refused plan move restores the height.
    EXPECT_FALSE(f.SetTopPoint(1, GPoint3d(0, 0, 2500), b));
    EXPECT_NEAR(f.GetTopPoint(1, b).z, 2000, 1e-9);
    // The base point ID forms.
    EXPECT_TRUE(f.SetTopPoint(1, GPoint3d(1000, 0, 2600), b, 0));
    EXPECT_EQ(f[1].top.id, 0u);
    EXPECT_NEAR(f[1].top.value, 2600, 1e-9);
    EXPECT_TRUE(f.SetBottomPoint(0, GPoint3d(0, 0, -100), b, 1));
    EXPECT_EQ(f[0].bottom.id, 1u);
    EXPECT_EQ(f[0].point.id, 1u);
}

TEST(LWallFrameMove, PassPointsOfPlanAndChordArcs) {
    const GBase b = FloorBase();
    LWallFrame f = Straight(b, {{0, 0}, {1000, 0}, {1000, 1000}});
    ASSERT_TRUE(f.InsertCircle(0, GPoint2d(500, -200), b));
    EXPECT_FALSE(f.SetPassPoint(0, GPoint2d(1000, 0), b));
    EXPECT_FALSE(f.SetPassPoint(0, GPoint2d(500, 0), b));  // collinear
    EXPECT_TRUE(f.SetPassPoint(0, GPoint2d(500, -300), b));
    EXPECT_EQ(f.GetTopPass(0, b), GPoint3d(500, -300, 3000));
    // The height tests of the plan arc's passes.
    EXPECT_FALSE(f.SetTopPass(0, GPoint3d(500, -300, -0.0002), b));
    EXPECT_TRUE(f.SetTopPass(0, GPoint3d(500, -250, 2800), b));
    EXPECT_EQ(f.GetTopPass(0, b), GPoint3d(500, -250, 2800));
    EXPECT_FALSE(f.SetBottomPass(0, GPoint3d(500, -250, 2800.001), b));
    EXPECT_TRUE(f.SetBottomPass(0, GPoint3d(500, -250, 200), b));
    EXPECT_EQ(f.GetBottomPass(0, b), GPoint3d(500, -250, 200));
    // Chord arcs: the pass must not make more than a half circle, and both
    // ends must lie on one side of the centre's height.
    ASSERT_TRUE(f.InsertTopCircle(1, GPoint3d(1000, 500, 3300), b));
    EXPECT_FALSE(f.SetTopPass(1, GPoint3d(1000, 100, 3800), b));
    EXPECT_TRUE(f.SetTopPass(1, GPoint3d(1000, 500, 3200), b));
    ExpectNear(f.GetTopPass(1, b), GPoint3d(1000, 500, 3200));
    EXPECT_TRUE(f.SetTopPass(1, GPoint3d(1100, 400, 3200), b, 0));
    EXPECT_EQ(f[1].GetTopCircle()->pass.id, 0u);
    ExpectNear(f.GetTopPass(1, b), GPoint3d(1000, 400, 3200));
}

TEST(LWallFrameArcs, RadiusAndRatioRefusals) {
    const GBase b = FloorBase();
    LWallFrame f = Straight(b, {{0, 0}, {1000, 0}});
    ASSERT_TRUE(f.InsertCircle(0, GPoint2d(500, -200), b));
    EXPECT_FALSE(f.SetRadius(0, -1, b));
    EXPECT_TRUE(f.SetRadius(0, 0, b));
    EXPECT_TRUE(f.SetRadius(0, 800, b));
    EXPECT_NEAR(f.GetRadius(0), 800, 1e-9);
    EXPECT_FALSE(f.SetRatio(0, 0.00005, b));
    EXPECT_TRUE(f.SetRatio(0, 0.5, b));
    EXPECT_DOUBLE_EQ(f.GetRatio(0), 0.5);
    ASSERT_TRUE(f.InsertBottomCircle(0, GPoint3d(500, 0, -300), b));
    EXPECT_FALSE(f.SetBottomRadius(0, -1, b));
    EXPECT_TRUE(f.SetBottomRadius(0, 600, b));
    EXPECT_NEAR(f.GetBottomRadius(0), 600, 1e-6);
    // Without the arc, refused instead of reading a missing arc.
    EXPECT_FALSE(f.SetTopRadius(0, 600, b));
    EXPECT_FALSE(f.SetRatio(1, 0.5, b));
}

TEST(LWallFrameValidity, Refusals) {
    const GBase b = FloorBase();
    EXPECT_TRUE(LWallFrame().IsEnabled(b));
    LWallFrame ok = Straight(b, {{0, 0}, {1000, 0}, {1000, 1000}});
    EXPECT_TRUE(ok.IsEnabled(b));

    LWallFrame twice = Straight(b, {{0, 0}, {1000, 0}, {0.00005, 0}});
    EXPECT_FALSE(twice.IsEnabled(b));

    LWallFrame inverted = ok;
    inverted[2].bottom.GlobalTo(3000.000001, b);
    EXPECT_FALSE(inverted.IsEnabled(b));

    // A plan arc's pass point on an earlier point, or with inverted heights.
    LWallFrame pass = ok;
    ASSERT_TRUE(pass.InsertCircle(1, GPoint2d(1200, 500), b));
    EXPECT_TRUE(pass.IsEnabled(b));
    pass[1].GetCircle()->pass.GlobalTo(GPoint2d(0, 0), b);
    EXPECT_FALSE(pass.IsEnabled(b));
    LWallCircle* c = ok[1].InsertCircle();
    *c = LWallCircle();
    ASSERT_TRUE(ok.SetPassPoint(1, GPoint2d(1200, 500), b));
    c->bottom.GlobalTo(3500, b);
    c->top.GlobalTo(3000, b);
    EXPECT_FALSE(ok.IsEnabled(b));

    // A chord arc whose stored pass makes more than a half circle.
    LWallFrame arch = Straight(b, {{0, 0}, {1000, 0}});
    ASSERT_TRUE(arch.InsertTopCircle(0, GPoint3d(500, 0, 3400), b));
    EXPECT_TRUE(arch.IsEnabled(b));
    arch[0].GetTopCircle()->pass.GlobalTo(GPoint3d(100, 0, 3900), b);
    EXPECT_FALSE(arch.IsEnabled(b));
    // A plan arc hides the chord arc of its edge.
    arch.InsertCircle(0, GPoint2d(500, 300), b);
    EXPECT_TRUE(arch.IsEnabled(b));
}

TEST(LWallFrameWhole, AngleRotationMirrorMoveAndRebase) {
    const GBase b = FloorBase();
    LWallFrame f = Straight(b, {{0, 0}, {1000, 0}, {1000, 1000}});
    ASSERT_TRUE(f.InsertCircle(1, GPoint2d(1200, 500), b));
    ASSERT_TRUE(f.InsertTopCircle(0, GPoint3d(500, 0, 3300), b));

    LWallFrame a = f;
    a.ChangeAngle(SRadian(30.0));
    EXPECT_NEAR(a[1].GetCircle()->axis.x, std::cos(kGeomPi / 6), 1e-12);
    EXPECT_EQ(a.GetBottomPoint(1, b), f.GetBottomPoint(1, b));

    LWallFrame r = f;
    r.SetAngle(SRadian(90.0), GPoint2d(0, 0), b);
    EXPECT_NEAR(r.GetAngle().GetAngle(), 90.0, 1e-9);
    ExpectNear(r.GetBottomPoint(1, b), GPoint3d(0, 1000, 0));
    ExpectNear(r.GetTopPass(1, b), GPoint3d(-500, 1200, 3000));
    ExpectNear(r.GetTopPass(0, b), GPoint3d(0, 500, 3300));
    EXPECT_NEAR(r[1].GetCircle()->axis.y, 1.0, 1e-12);

    LWallFrame m = f;
    m.MirrorBy(GVector3d(1, 0, 0), GPoint3d(0, 0, 0), b);
    ExpectNear(m.GetBottomPoint(2, b), GPoint3d(-1000, 1000, 0));
    ExpectNear(m.GetTopPass(1, b), GPoint3d(-1200, 500, 3000));
    EXPECT_NE(m[1].GetCircle()->ccw, f[1].GetCircle()->ccw);
    EXPECT_TRUE(m.IsEnabled(b));

    LWallFrame v = f;
    v.MoveBy(GPoint3d(10, 20, 30), b);
    ExpectNear(v.GetTopPoint(2, b), GPoint3d(1010, 1020, 3030));
    ExpectNear(v.GetBottomPass(1, b), GPoint3d(1210, 520, 30));
    ExpectNear(v.GetTopPass(0, b), GPoint3d(510, 20, 3330));

    // Rebasing keeps every global value; the heights follow their nearest
    // new base points, and the outline angle takes the angle difference.
    GBase to(SRadian(90.0), 1.0);
    to[0] = GPoint3d(500, 500, 100);
    to[1] = GPoint3d(500, 500, 2900);
    LWallFrame c = f;
    c.ChangeBase(b, to);
    for (int i = 0; i < 3; ++i) {
        ExpectNear(c.GetTopPoint(i, to), f.GetTopPoint(i, b));
        ExpectNear(c.GetBottomPoint(i, to), f.GetBottomPoint(i, b));
    }
    ExpectNear(c.GetTopPass(1, to), f.GetTopPass(1, b));
    ExpectNear(c.GetTopPass(0, to), f.GetTopPass(0, b));
    EXPECT_EQ(c[0].top.id, 1u);
    EXPECT_EQ(c[0].bottom.id, 0u);
    EXPECT_NEAR(c.GetAngle().GetAngle(), 270.0, 1e-9);

    // Refreshing refits the arcs to moved end points.
    LWallFrame u = f;
    u[2].point.GlobalTo(GPoint2d(1000, 1200), b);
    u.Update(b);
    const GFrame2d g = u.ToGlobal(b);
    EXPECT_NEAR(g.Circle(1).center.GetLength(GPoint2d(1000, 1200)), g.Circle(1).radius, 1e-6);
}
