#include "object/crossing.h"
#include "object/solid.h"
#include "object/tolerance.h"

#include "solid_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace solidtest;

namespace {

TEST(PlaneCrossing, CodesAtTheLevelBelowThePlane)
{
    const GVector3d n(0, 0, 1);
    const GPoint3d o(0, 0, 0);
    const struct {
        GPoint3d s, e;
        int code;
    } cases[] = {
        {{0, 0, 1}, {0, 0, -1}, 1},
        {{0, 0, 0}, {0, 0, 1}, -1},          // touches from above
        {{0, 0, 0}, {0, 0, -1}, 1},          // starts on the plane, goes on below
        {{0, 0, -0.00005}, {0, 0, -1}, 1},   // just below counts as on it
        {{0, 0, -0.0001}, {0, 0, -1}, -1},   // exactly at the level: upper side
        {{0, 0, -0.0001}, {0, 0, 1}, -1},
        {{0, 0, -0.00011}, {0, 0, 1}, 1},    // below the level
        {{0, 0, 2}, {0, 0, 1}, -1},          // wholly above
        {{0, 0, 1}, {1, 0, 1}, 0},           // parallel
        {{0, 0, 1}, {5, 0, 1 + 1e-8}, 0},    // ds - de within ZERO2
        {{0, 0, 1}, {5, 0, 1 + 3e-8}, -1},   // not parallel, crossing far away
    };
    for (const auto& c : cases) {
        GPoint3d p;
        EXPECT_EQ(GetCrossPoint(p, n, o, SLine3d(c.s, c.e)), c.code) << c.s.z << " " << c.e.z;
    }
    GPoint3d p;
    ASSERT_EQ(GetCrossPoint(p, n, o, SLine3d(GPoint3d(1, 2, 3), GPoint3d(3, 4, -1))), 1);
    EXPECT_EQ(p, GPoint3d(2.5, 3.5, 0));
}

TEST(PlaneCrossing, FollowsTheSettableTolerance)
{
    const GVector3d n(0, 0, 1);
    GPoint3d p;
    const SLine3d nearlyFlat(GPoint3d(0, 0, 1), GPoint3d(5, 0, 1 + 1e-6));
    EXPECT_NE(GetCrossPoint(p, n, GPoint3d(), nearlyFlat), 0);
    SetZERO(0.01); // ZERO2 becomes 1e-4
    EXPECT_EQ(GetCrossPoint(p, n, GPoint3d(), nearlyFlat), 0);
    SetZERO();
}

TEST(PlaneCrossing, FacePlane)
{
    SObject cube;
    BuildUnitCube(cube);
    GPoint3d p;
    // The bottom's normal points up into the cube.
    EXPECT_EQ(GetCrossPoint(p, cube.m_faces[0], SLine3d(GPoint3d(0.5, 0.5, 1), GPoint3d(0.5, 0.5, -1))), 1);
    EXPECT_EQ(p, GPoint3d(0.5, 0.5, 0));
    SFace empty(&cube);
    EXPECT_EQ(GetCrossPoint(p, empty, SLine3d(GPoint3d(0, 0, 1), GPoint3d(0, 0, -1))), 0);
}

TEST(PlanLineCrossing, Codes)
{
    const GVector2d n(1, 0);
    const GPoint2d o(0, 0);
    const struct {
        GPoint2d s, e;
        int code;
    } cases[] = {
        {{0, 0}, {-1, 0}, 1},
        {{0, 0}, {1, 0}, -1},
        {{1, 1}, {-1, 1}, 1},
        {{-1, 1}, {1, 1}, 1},
        {{1, 0}, {0.00005, 0}, -1}, // end on the line, start above
        {{-1, 0}, {0.00005, 0}, 1}, // end on the line, start below
        {{2, 0}, {1, 0}, -1},
        {{0, 0}, {0, 5}, 0},        // along the line
    };
    for (const auto& c : cases) {
        GPoint2d p;
        EXPECT_EQ(GetCrossPoint(p, n, o, SLine2d(c.s, c.e)), c.code) << c.s.x << "," << c.s.y << " " << c.e.x;
    }
    GPoint2d p;
    GetCrossPoint(p, n, o, SLine2d(GPoint2d(1, 1), GPoint2d(-1, 1)));
    EXPECT_EQ(p, GPoint2d(0, 1));
}

TEST(PlanSegmentCrossing, Codes)
{
    const SLine2d b(GPoint2d(1, -1), GPoint2d(1, 1));
    const struct {
        SLine2d a, b;
        int code;
    } cases[] = {
        {{{0, 0}, {2, 0}}, b, 1},
        {{{0, 0}, {0.5, 0}}, b, -1},                 // on b, beyond a's end
        {{{0, 0}, {2, 0}}, {{1, 1}, {1, 2}}, 0},     // beyond b
        {{{2, 0}, {4, 0}}, b, 0},                    // before a's start
        {{{0, 0}, {2, 0}}, {{0, 1}, {2, 1}}, 0},     // parallel
        {{{0, 0}, {1, 0}}, b, 1},                    // at a's end
        // A b shorter than ZERO in both axes, well away from a: no crossing.
        {{{0, 0}, {0, 1e6}}, {{5, 500000}, {5.0001, 500000 + 1e-12}}, 0},
    };
    for (const auto& c : cases) {
        GPoint2d p;
        EXPECT_EQ(GetCrossPoint(p, c.a, c.b), c.code) << c.a.end.x << " " << c.b.start.x;
    }
    GPoint2d p;
    EXPECT_EQ(GetCrossPoint(p, SLine2d(GPoint2d(0, 0), GPoint2d(0.5, 0)), b), -1);
    EXPECT_EQ(p, GPoint2d(1, 0));
}

TEST(SpaceSegmentCrossing, Codes)
{
    const SLine3d b(GPoint3d(1, -1, 0), GPoint3d(1, 1, 0));
    const struct {
        SLine3d a, b;
        int code;
    } cases[] = {
        {{{0, 0, 0}, {1, 0, 0}}, b, 1},                        // at a's end
        {{{0, 0, 0}, {2, 0, 0}}, b, 1},
        {{{0, 0, 0}, {0.5, 0, 0}}, b, -1},                     // on b, beyond a's end
        {{{0, 0, 0}, {2, 0, 0}}, {{1, 1, 0}, {1, 2, 0}}, 0},   // beyond b
        {{{2, 0, 0}, {3, 0, 0}}, b, 0},                        // before a's start
        {{{1, 0, 0}, {3, 0, 0}}, b, 1},                        // at a's start
        {{{0, 0, 0}, {1, 0, 0}}, {{1, 0.00005, 0}, {1, 1, 0}}, 1}, // b starts there within 1e-4
        {{{0, 0, 0}, {2, 0, 0}}, {{0, 1, 0}, {2, 1, 0}}, 0},   // parallel
        {{{0, 0, 0}, {0, 2, 0}}, {{5, 1, -1}, {5, 1, 1}}, 1},  // skew: crossing of the projections
    };
    for (const auto& c : cases) {
        GPoint3d p;
        EXPECT_EQ(GetCrossPoint(p, c.a, c.b), c.code) << c.a.start.x << " " << c.a.end.x << " " << c.b.start.y;
    }
    GPoint3d p;
    ASSERT_EQ(GetCrossPoint(p, SLine3d(GPoint3d(0, 0, 0), GPoint3d(0, 2, 0)), SLine3d(GPoint3d(5, 1, -1), GPoint3d(5, 1, 1))), 1);
    EXPECT_EQ(p, GPoint3d(0, 1, 0));
}

TEST(CrossTwoLines, WritesOnlyOnSuccess)
{
    GPoint3d p(7, 7, 7);
    EXPECT_FALSE(CrossTwoLines(p, SLine3d(GPoint3d(0, 0, 0), GPoint3d(1, 0, 0)), SLine3d(GPoint3d(0, 1, 0), GPoint3d(5, 1, 0))));
    EXPECT_EQ(p, GPoint3d(7, 7, 7));
    // Infinite lines: the crossing lies beyond both segments.
    ASSERT_TRUE(CrossTwoLines(p, SLine3d(GPoint3d(0, 0, 0), GPoint3d(1, 0, 0)), SLine3d(GPoint3d(5, 3, 0), GPoint3d(5, 4, 0))));
    EXPECT_EQ(p, GPoint3d(5, 0, 0));
    ASSERT_TRUE(CrossTwoLines(p, SLine3d(GPoint3d(0, 0, 0), GPoint3d(0, 0, 1)), SLine3d(GPoint3d(0, 2, 3), GPoint3d(0, 3, 3))));
    EXPECT_EQ(p, GPoint3d(0, 0, 3));
}

TEST(FaceEdgeCrossings, PlanCrossingsOfTwoSquares)
{
    SObject a, b;
    BuildUnitCube(a);
    BuildBox(b, GPoint3d(0.5, 0.5, 4), GPoint3d(1.5, 1.5, 5)); // heights do not matter
    GPoints2d pts;
    pts.Add(GPoint2d(9, 9));
    ASSERT_EQ(GetCrossPoint(pts, a.m_faces[1], b.m_faces[1]), 2);
    bool seen[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        seen[0] = seen[0] || pts[i] == GPoint2d(1, 0.5);
        seen[1] = seen[1] || pts[i] == GPoint2d(0.5, 1);
    }
    EXPECT_TRUE(seen[0] && seen[1]);
    SObject far;
    BuildBox(far, GPoint3d(5, 5, 0), GPoint3d(6, 6, 1));
    EXPECT_EQ(GetCrossPoint(pts, a.m_faces[1], far.m_faces[1]), 0);
    EXPECT_EQ(pts.GetSize(), 0);
}

TEST(Distances, PointsAndSegments)
{
    const SLine2d s(GPoint2d(0, 0), GPoint2d(1, 0));
    GPoint2d foot;
    EXPECT_DOUBLE_EQ(GetDistancePointToLine(foot, GPoint2d(5, 5), s), 5);
    EXPECT_EQ(foot, GPoint2d(5, 0));
    EXPECT_DOUBLE_EQ(GetDistancePointToLine(foot, GPoint2d(3, 4), SLine2d(GPoint2d(0, 0), GPoint2d(0.00005, 0))), 5);
    EXPECT_EQ(foot, GPoint2d(0, 0));

    double d = 0;
    EXPECT_EQ(ProjectPointToSegment2D(GPoint2d(5, 5), s, d), GPoint2d(1, 0));
    EXPECT_DOUBLE_EQ(d, std::sqrt(41.0));
    EXPECT_EQ(ProjectPointToSegment2D(GPoint2d(0.25, -2), s, d), GPoint2d(0.25, 0));
    EXPECT_DOUBLE_EQ(d, 2);
    EXPECT_EQ(ProjectPointToSegment2D(GPoint2d(3, 4), SLine2d(GPoint2d(0, 0), GPoint2d(0, 0)), d), GPoint2d(0, 0));
    EXPECT_DOUBLE_EQ(d, 5);
    EXPECT_DOUBLE_EQ(DistSq(GPoint2d(1, 1), GPoint2d(4, 5)), 25);
}

TEST(Distances, PointOnLineTests)
{
    const GPoint2d a(0, 0), b(10, 0);
    double t = -1;
    EXPECT_TRUE(IsPointOnLine2D(a, b, GPoint2d(5, 0.5), 0.5, t));
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_FALSE(IsPointOnLine2D(a, b, GPoint2d(12, 0), 1, t));
    EXPECT_DOUBLE_EQ(t, 1); // clamped and written
    t = -1;
    EXPECT_FALSE(IsPointOnLine2D(a, a, GPoint2d(0, 0), 1, t));
    EXPECT_EQ(t, -1);

    EXPECT_TRUE(IsPointOnLine2dHorizontal(GPoint2d(0, 0), GPoint2d(0, 10), GPoint2d(3, 5), t));
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_FALSE(IsPointOnLine2dHorizontal(GPoint2d(0, 0), GPoint2d(0, 10), GPoint2d(3, 11), t));
    EXPECT_DOUBLE_EQ(t, 1.1);
    t = -1;
    EXPECT_FALSE(IsPointOnLine2dHorizontal(a, b, GPoint2d(3, 0), t));
    EXPECT_EQ(t, -1);

    EXPECT_TRUE(IsPointOnSegment1(a, b, GPoint2d(5, 0.0001), 0.0001));
    EXPECT_FALSE(IsPointOnSegment1(a, b, GPoint2d(5, 0.01), 0.0001));
    EXPECT_FALSE(IsPointOnSegment1(a, b, GPoint2d(11, 0), 0.0001));
    EXPECT_FALSE(IsPointOnSegment1(a, b, GPoint2d(-1, 0), 0.0001));
    EXPECT_TRUE(IsPointOnSegment1(a, b, a, 0.0001));
    EXPECT_TRUE(IsPointOnSegment1(a, b, b, 0.0001));

    const SLine3d s(GPoint3d(0, 0, 0), GPoint3d(0, 10, 0));
    EXPECT_EQ(SnapPointOnLine(GPoint3d(3, 20, 0), s), GPoint3d(0, 10, 0));
    EXPECT_EQ(SnapPointOnLine(GPoint3d(3, 5, 7), s), GPoint3d(0, 5, 0));
    EXPECT_EQ(SnapPointOnLine(GPoint3d(3, -5, 7), s), GPoint3d(0, 0, 0));
    EXPECT_EQ(SnapPointOnLine(GPoint3d(3, 5, 7), SLine3d(GPoint3d(1, 2, 3), GPoint3d(4, 2, 3))), GPoint3d(1, 2, 3));
}

TEST(CalRotateMatrix, TurnsClockwiseAboutTheCentre)
{
    const XFORM x = CalRotateMatrix(std::acos(-1.0) / 2, GPoint3d(1, 0, 99));
    const float px = 2, py = 0;
    EXPECT_NEAR(px * x.eM11 + py * x.eM21 + x.eDx, 1, 1e-6);
    EXPECT_NEAR(px * x.eM12 + py * x.eM22 + x.eDy, -1, 1e-6);
    EXPECT_NEAR(x.eM12, -1, 1e-7);
    EXPECT_NEAR(x.eM21, 1, 1e-7);
}

TEST(IntegerPlanTests, OrientationAndSegments)
{
    EXPECT_EQ(Orientation(CPoint(0, 0), CPoint(4, 4), CPoint(1, 2)), 2);
    EXPECT_EQ(Orientation(CPoint(0, 0), CPoint(4, 4), CPoint(2, 1)), 1);
    EXPECT_EQ(Orientation(CPoint(0, 0), CPoint(4, 4), CPoint(8, 8)), 0);
    // The products need 64 bits.
    EXPECT_EQ(Orientation(CPoint(-2000000000, 0), CPoint(2000000000, 0), CPoint(0, 1)), 2);

    EXPECT_TRUE(OnSegment(CPoint(0, 0), CPoint(4, 4), CPoint(4, 0))); // the box only
    EXPECT_FALSE(OnSegment(CPoint(0, 0), CPoint(4, 4), CPoint(5, 0)));

    EXPECT_TRUE(SegmentIntersect(CPoint(0, 0), CPoint(4, 4), CPoint(0, 4), CPoint(4, 0)));
    EXPECT_FALSE(SegmentIntersect(CPoint(0, 0), CPoint(1, 1), CPoint(2, 2), CPoint(3, 3)));
    EXPECT_TRUE(SegmentIntersect(CPoint(0, 0), CPoint(2, 2), CPoint(2, 2), CPoint(3, 3)));
    EXPECT_TRUE(SegmentIntersect(CPoint(0, 0), CPoint(4, 0), CPoint(2, 0), CPoint(2, 5))); // T junction
    EXPECT_FALSE(SegmentIntersect(CPoint(0, 0), CPoint(4, 0), CPoint(2, 1), CPoint(2, 5)));

    const CRect r(0, 0, 10, 10);
    EXPECT_TRUE(LineIntersectsRect(r, CPoint(5, 5), CPoint(50, 50)));
    EXPECT_TRUE(LineIntersectsRect(r, CPoint(10, 5), CPoint(20, 5))); // on the right edge: by the side test
    EXPECT_FALSE(LineIntersectsRect(r, CPoint(11, 5), CPoint(20, 5)));
    EXPECT_TRUE(LineIntersectsRect(r, CPoint(-5, 5), CPoint(15, 5)));
    EXPECT_FALSE(LineIntersectsRect(r, CPoint(-5, -5), CPoint(-1, 20)));
}

} // namespace
