#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "jobbook/planning/layout.h"
#include "object/boolean.h"

namespace {
// The address of a temporary for the pointer-taking members.
const SLines3d* P(const SLines3d& l) { return &l; }

const GVector3d kU(1, 0, 0), kV(0, 1, 0);
const GPoint3d kO(0, 0, 0);

// A plan polygon at z = 0 with normal +z, oriented as a face outline.
SLines3d Loop(std::initializer_list<GPoint2d> pts, bool hole = false) {
    SLines3d l(GVector3d(0, 0, 1));
    std::vector<GPoint2d> v(pts);
    for (size_t i = 0; i < v.size(); ++i) {
        const GPoint2d& a = v[i];
        const GPoint2d& b = v[(i + 1) % v.size()];
        l.Add(SLine3d(GPoint3d(a.x, a.y, 0), GPoint3d(b.x, b.y, 0)));
    }
    if ((SLines3d::GetSpace(&l) < 0) != hole) l.Turn();
    return l;
}

SLines3d Rect(double x1, double y1, double x2, double y2) {
    SLines3d l(GVector3d(0, 0, 1));
    SModuleLayout::CreateRectLines(l, SRect2d(x1, y1, x2, y2), kU, kV, kO);
    return l;
}

void ExpectRect(const SRect2d& r, double x1, double y1, double x2, double y2) {
    EXPECT_NEAR(r.left, x1, 1e-6);
    EXPECT_NEAR(r.top, y1, 1e-6);
    EXPECT_NEAR(r.right, x2, 1e-6);
    EXPECT_NEAR(r.bottom, y2, 1e-6);
}
}  // namespace

TEST(FaceRectangles, LinesBoundsAndMeasures) {
    SLines3d l = Rect(0, 0, 1800, 300);
    ASSERT_EQ(l.GetSize(), 4);
    EXPECT_NEAR(SModuleLayout::GetSpace(&l), 540000, 1e-6);
    EXPECT_NEAR(SModuleLayout::GetLength(&l), 4200, 1e-6);
    SRect2d r(1, 2, 3, 4);
    SModuleLayout::GetRect(r, l, kU, kV, GPoint3d(100, 50, 0));
    ExpectRect(r, -100, -50, 1700, 250);
    // Turned frames: the same rectangle measured along v and -u.
    SModuleLayout::GetRect(r, l, kV, GVector3d(-1, 0, 0), kO);
    ExpectRect(r, 0, -1800, 300, 0);
    // Zero width: no lines; the bounds of no lines leave the rectangle.
    EXPECT_EQ(Rect(0, 0, 0, 300).GetSize(), 0);
    EXPECT_EQ(Rect(0, 0, 500, 0.00005).GetSize(), 0);
    SModuleLayout::GetRect(r, SLines3d(), kU, kV, kO);
    ExpectRect(r, 0, -1800, 300, 0);
    EXPECT_EQ(SModuleLayout::GetSpace(P(SLines3d())), 0.0);
    // A rectangle on a face whose normal is -z is still an outline of it.
    SLines3d down(GVector3d(0, 0, -1));
    SModuleLayout::CreateRectLines(down, SRect2d(0, 0, 100, 100), kU, kV, kO);
    EXPECT_GT(SModuleLayout::GetSpace(&down), 0);
}

TEST(FaceRectangles, IsRectangle) {
    CSize size;
    EXPECT_TRUE(SModuleLayout::IsRectangle(P(Rect(0, 0, 1800, 300)), &size));
    EXPECT_EQ(size, CSize(300, 1800));
    EXPECT_TRUE(SModuleLayout::IsRectangle(P(Rect(0, 0, 300, 1800.2)), &size));
    EXPECT_EQ(size, CSize(300, 1801));
    // Every vertex on the bounding rectangle, but a corner is cut off.
    const SLines3d cut = Loop({{0, 0}, {1000, 0}, {1000, 800}, {800, 1000}, {0, 1000}});
    EXPECT_FALSE(SModuleLayout::IsRectangle(&cut, nullptr));
    // An L-shape; an open chain; too few lines.
    EXPECT_FALSE(SModuleLayout::IsRectangle(P(Loop({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}})), nullptr));
    SLines3d open = Rect(0, 0, 10, 10);
    open.RemoveAt(3);
    EXPECT_FALSE(SModuleLayout::IsRectangle(&open, nullptr));
    // A turned rectangle in its own frame.
    const double c = std::cos(0.5), s = std::sin(0.5);
    EXPECT_TRUE(SModuleLayout::IsRectangle(
        P(Loop({{0, 0}, {1000 * c, 1000 * s}, {1000 * c - 400 * s, 1000 * s + 400 * c}, {-400 * s, 400 * c}})),
        &size));
    EXPECT_EQ(size, CSize(400, 1000));
}

TEST(FaceRectangles, HitTestShrinksEmptiesOrLeaves) {
    const SLines3d obstacle = Rect(800, 300, 1200, 600);
    SRect2d r(0, 0, 1000, 500);
    // The obstacle covers the top right corner: shrunk along u or along v.
    EXPECT_TRUE(SModuleLayout::HitTestRectLines(r, obstacle, kU, kV, kO, true, true));
    ExpectRect(r, 0, 0, 800, 500);
    r = SRect2d(0, 0, 1000, 500);
    EXPECT_TRUE(SModuleLayout::HitTestRectLines(r, obstacle, kU, kV, kO, true, false));
    ExpectRect(r, 0, 0, 1000, 300);
    // Wholly inside the obstacle: emptied.
    r = SRect2d(900, 400, 1100, 550);
    EXPECT_TRUE(SModuleLayout::HitTestRectLines(r, obstacle, kU, kV, kO, true, true));
    EXPECT_TRUE(r.IsRectNull());
    // Clear of it: unchanged.
    r = SRect2d(0, 0, 500, 200);
    EXPECT_FALSE(SModuleLayout::HitTestRectLines(r, obstacle, kU, kV, kO, true, true));
    ExpectRect(r, 0, 0, 500, 200);
    // An area to stay in: a rectangle outside it is emptied, one inside kept.
    r = SRect2d(0, 0, 500, 200);
    EXPECT_TRUE(SModuleLayout::HitTestRectLines(r, obstacle, kU, kV, kO, false, true));
    EXPECT_TRUE(r.IsRectNull());
    r = SRect2d(900, 400, 1100, 550);
    EXPECT_FALSE(SModuleLayout::HitTestRectLines(r, obstacle, kU, kV, kO, false, true));
    ExpectRect(r, 900, 400, 1100, 550);
    r = SRect2d(0, 0, 0, 500);
    EXPECT_FALSE(SModuleLayout::HitTestRectLines(r, obstacle, kU, kV, kO, true, true));
}

TEST(FaceRectangles, DivideRect) {
    SArray<SRect2d> rects;
    const SLines3d none(GVector3d(0, 0, 1));
    GPoints3d points;
    // Without split points: the bounding rectangle.
    const SLines3d ell = Loop({{0, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}, {1000, 2000}, {0, 2000}});
    ASSERT_EQ(SModuleLayout::DivideRect(ell, none, kO, kU, kV, points, rects), 1);
    ExpectRect(rects[0], 0, 0, 2000, 2000);
    // Split at the inner corner: the column of the leg and the foot.
    points.Add(GPoint3d(1000, 1000, 0));
    points.Add(GPoint3d(0.00005, 2000, 0));  // on the border: no split
    ASSERT_EQ(SModuleLayout::DivideRect(ell, none, kO, kU, kV, points, rects), 2);
    ExpectRect(rects[0], 0, 0, 1000, 2000);
    ExpectRect(rects[1], 1000, 0, 2000, 1000);
    // A narrow column joins its neighbour of the same height...
    const SLines3d wide = Rect(0, 0, 2300, 1000);
    GPoints3d split;
    split.Add(GPoint3d(2000, 500, 0));
    ASSERT_EQ(SModuleLayout::DivideRect(wide, none, kO, kU, kV, split, rects), 1);
    ExpectRect(rects[0], 0, 0, 2300, 1000);
    // ...unless a section reaches into the joined rectangle.
    const SLines3d section = Rect(1900, 100, 2100, 300);
    ASSERT_EQ(SModuleLayout::DivideRect(wide, section, kO, kU, kV, split, rects), 2);
    ExpectRect(rects[0], 0, 0, 2000, 1000);
    ExpectRect(rects[1], 2000, 0, 2300, 1000);
    // A lower narrow column next to a taller one joins it; a taller one does not.
    const SLines3d step = Loop({{0, 0}, {2300, 0}, {2300, 600}, {2000, 600}, {2000, 1000}, {0, 1000}});
    GPoints3d corner;
    corner.Add(GPoint3d(2000, 600, 0));
    ASSERT_EQ(SModuleLayout::DivideRect(step, none, kO, kU, kV, corner, rects), 1);
    ExpectRect(rects[0], 0, 0, 2300, 1000);
}

TEST(FaceRectangles, MinimumAngleFollowsTheLongSide) {
    GVector3d d;
    SModuleLayout::GetMinimumAngle(d, Rect(0, 0, 3000, 1000), kO);
    EXPECT_NEAR(std::fabs(d.x), 1, 1e-9);
    SModuleLayout::GetMinimumAngle(d, Rect(0, 0, 1000, 3000), kO);
    EXPECT_NEAR(std::fabs(d.y), 1, 1e-9);
    const double c = std::cos(0.5), s = std::sin(0.5);
    SModuleLayout::GetMinimumAngle(
        d, Loop({{0, 0}, {3000 * c, 3000 * s}, {3000 * c - 400 * s, 3000 * s + 400 * c}, {-400 * s, 400 * c}}), kO);
    EXPECT_NEAR(std::fabs(d.x * c + d.y * s), 1, 1e-9);
    GVector3d untouched(0, 1, 0);
    SModuleLayout::GetMinimumAngle(untouched, SLines3d(), kO);
    EXPECT_EQ(untouched.y, 1);
}

TEST(FaceRectangles, ShapeContainedWithinTolerance) {
    const SLines3d shape = Rect(0, 0, 1000, 500);
    GPoint3d offset;
    SLines3d cover = Rect(30, 0, 1030, 500);
    ASSERT_TRUE(SModuleLayout::IsShapeContained(&cover, &shape, 50, offset));
    EXPECT_NEAR(offset.x, -30, 1e-6);
    EXPECT_NEAR(offset.y, 0, 1e-6);
    cover = Rect(120, 0, 1120, 500);
    EXPECT_FALSE(SModuleLayout::IsShapeContained(&cover, &shape, 50, offset));
    cover = Rect(-50, -20, 1050, 520);  // larger by less than twice the tolerance
    EXPECT_TRUE(SModuleLayout::IsShapeContained(&cover, &shape, 50, offset));
    cover = Rect(-60, 0, 1060, 500);  // larger by more
    EXPECT_FALSE(SModuleLayout::IsShapeContained(&cover, &shape, 50, offset));
    SLines3d turned(GVector3d(0, 0, -1));
    SModuleLayout::CreateRectLines(turned, SRect2d(0, 0, 1000, 500), kU, kV, kO);
    EXPECT_FALSE(SModuleLayout::IsShapeContained(&turned, &shape, 50, offset));
}
