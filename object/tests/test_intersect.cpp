#include "object/intersect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void ExpectPoints(const GPoints2d& got, const std::vector<GPoint2d>& expect) {
  ASSERT_EQ(got.GetSize(), static_cast<INT_PTR>(expect.size()));
  for (size_t i = 0; i < expect.size(); ++i) {
    EXPECT_NEAR(got[static_cast<int>(i)].x, expect[i].x, 1e-9) << i;
    EXPECT_NEAR(got[static_cast<int>(i)].y, expect[i].y, 1e-9) << i;
  }
}

TEST(CrossTwoLinesTest, InfiniteLines) {
  struct Case {
    GPoint2d a1, a2, b1, b2;
    bool found;
    GPoint2d at;
  } cases[] = {
      {{0, 0}, {10, 0}, {5, -5}, {5, 5}, true, {5, 0}},
      {{0, 0}, {1, 0}, {5, -5}, {5, -4}, true, {5, 0}},  // beyond both segments
      {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}},
      {{0, 0}, {10, 0}, {0, 1}, {10, 1}, false, {}},     // parallel
      {{0, 0}, {10, 0}, {20, 0}, {30, 0}, false, {}},    // the same line
      {{3, 3}, {3, 3}, {5, -5}, {5, 5}, false, {}},      // a line of one point
  };
  for (const Case& c : cases) {
    GPoint2d out(-7, -7);
    EXPECT_EQ(CrossTwoLines(out, c.a1, c.a2, c.b1, c.b2), c.found);
    const GPoint2d expect = c.found ? c.at : GPoint2d(-7, -7);  // unchanged when not found
    EXPECT_NEAR(out.x, expect.x, 1e-12);
    EXPECT_NEAR(out.y, expect.y, 1e-12);

    GPoints2d list;
    list.Add(GPoint2d(1, 1));
    EXPECT_EQ(CrossTwoLines(list, c.a1, c.a2, c.b1, c.b2), c.found);
    EXPECT_EQ(list.GetSize(), c.found ? 2 : 1);
  }
}

TEST(CrossLineAndCircleTest, OrderTouchingAndMisses) {
  GPoints2d out;
  EXPECT_TRUE(CrossLineAndCircle(out, GPoint2d(-10, 0), GPoint2d(10, 0), GPoint2d(0, 0), 5));
  ExpectPoints(out, {{5, 0}, {-5, 0}});  // further along a->b first

  out.RemoveAll();
  EXPECT_TRUE(CrossLineAndCircle(out, GPoint2d(10, 0), GPoint2d(-10, 0), GPoint2d(0, 0), 5));
  ExpectPoints(out, {{-5, 0}, {5, 0}});

  out.RemoveAll();
  EXPECT_TRUE(CrossLineAndCircle(out, GPoint2d(-10, 5), GPoint2d(10, 5), GPoint2d(0, 0), 5));
  ExpectPoints(out, {{0, 5}});  // touching: one point

  out.RemoveAll();
  EXPECT_FALSE(CrossLineAndCircle(out, GPoint2d(-10, 6), GPoint2d(10, 6), GPoint2d(0, 0), 5));
  EXPECT_FALSE(CrossLineAndCircle(out, GPoint2d(1, 1), GPoint2d(1.00005, 1), GPoint2d(0, 0), 5));
  EXPECT_EQ(out.GetSize(), 0);

  // The line is infinite and the points are appended.
  out.Add(GPoint2d(99, 99));
  EXPECT_TRUE(CrossLineAndCircle(out, GPoint2d(3, 10), GPoint2d(3, 11), GPoint2d(0, 0), 5));
  ExpectPoints(out, {{99, 99}, {3, 4}, {3, -4}});
}

TEST(CrossTwoCirclesTest, CrossingsTouchingAndMisses) {
  GPoints2d out;
  out.Add(GPoint2d(99, 99));
  EXPECT_TRUE(CrossTwoCircles(out, GPoint2d(0, 0), 5, GPoint2d(8, 0), 5));
  ExpectPoints(out, {{99, 99}, {4, 3}, {4, -3}});  // left of c1->c2 first

  out.RemoveAll();
  EXPECT_TRUE(CrossTwoCircles(out, GPoint2d(8, 0), 5, GPoint2d(0, 0), 5));
  ExpectPoints(out, {{4, -3}, {4, 3}});

  out.RemoveAll();
  EXPECT_TRUE(CrossTwoCircles(out, GPoint2d(0, 0), 5, GPoint2d(8, 0), 3));
  ExpectPoints(out, {{5, 0}});  // touching from outside
  out.RemoveAll();
  EXPECT_TRUE(CrossTwoCircles(out, GPoint2d(0, 0), 5, GPoint2d(2, 0), 3));
  ExpectPoints(out, {{5, 0}});  // touching from inside

  out.RemoveAll();
  EXPECT_FALSE(CrossTwoCircles(out, GPoint2d(0, 0), 2, GPoint2d(8, 0), 2));
  EXPECT_FALSE(CrossTwoCircles(out, GPoint2d(0, 0), 5, GPoint2d(1, 0), 1));  // one inside the other
  EXPECT_FALSE(CrossTwoCircles(out, GPoint2d(1, 1), 5, GPoint2d(1, 1), 3));  // concentric
  EXPECT_FALSE(CrossTwoCircles(out, GPoint2d(1, 1), 5, GPoint2d(1, 1), 5));
  EXPECT_EQ(out.GetSize(), 0);
}

}  // namespace
