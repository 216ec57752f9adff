#include "object/angle.h"
#include "object/vector.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

TEST(SRadianTest, ReducesIntoOneTurn) {
  struct Case {
    double degrees;
    double radians;
  } cases[] = {
      {-90.0, 3 * kPi / 2}, {720.0, 0.0}, {360.0, 0.0}, {450.0, kPi / 2}, {-720.0, 0.0}, {0.0, 0.0},
  };
  for (const Case& c : cases) {
    SRadian a(c.degrees);
    EXPECT_NEAR(a.GetRadian(), c.radians, 1e-12) << c.degrees;
    EXPECT_GE(a.GetRadian(), 0.0);
    EXPECT_LT(a.GetRadian(), 2 * kPi);
  }
  EXPECT_EQ(SRadian(360.0).GetAngle(), 0.0);
  EXPECT_EQ(static_cast<double>(SRadian(-90.0)), 270.0);
}

TEST(SRadianTest, ReductionIsStepwiseInsideTheUsualRange) {
  // The stored value must be what repeated addition/subtraction of 2pi gives,
  // bit for bit: later layers compare angles exactly.
  for (double r : {7.0, 13.5, 40.0, -0.5, -13.0, 1000.0, -2500.0}) {
    double expect = r;
    while (expect < 0.0) expect += 6.283185307179586;
    while (expect >= 6.283185307179586) expect -= 6.283185307179586;
    SRadian a;
    a.SetRadian(r);
    EXPECT_EQ(a.GetRadian(), expect) << r;
  }
}

TEST(SRadianTest, HugeAndInfiniteAnglesFinish) {
  SRadian a;
  a.SetRadian(1e300);
  EXPECT_GE(a.GetRadian(), 0.0);
  EXPECT_LT(a.GetRadian(), 2 * kPi);
  a.SetRadian(-1e17);
  EXPECT_GE(a.GetRadian(), 0.0);
  EXPECT_LT(a.GetRadian(), 2 * kPi);
  a.SetRadian(std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(a.GetRadian()));
  SRadian b(-std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(b.GetRadian()));
}

TEST(SRadianTest, TwoDegreeConversionsAreKeptApart) {
  // The constructor computes degrees * pi / 180, every other entry point
  // degrees / 180 * pi; for some inputs the two differ in the last bit.
  int differing = 0;
  for (int i = 1; i < 360; ++i) {
    const double deg = i + 0.1;
    SRadian built(deg);
    SRadian assigned;
    assigned = deg;
    SRadian set;
    set.SetAngle(deg);
    EXPECT_EQ(built.GetRadian(), deg * kPi / 180.0);
    EXPECT_EQ(assigned.GetRadian(), deg / 180.0 * kPi);
    EXPECT_EQ(set.GetRadian(), deg / 180.0 * kPi);
    EXPECT_EQ((SRadian() + deg).GetRadian(), deg / 180.0 * kPi);
    if (built.GetRadian() != assigned.GetRadian()) ++differing;
  }
  EXPECT_GT(differing, 0);
  EXPECT_EQ(SRadian(30.0).GetAngle(), SRadian(30.0).GetRadian() / kPi * 180.0);
}

TEST(SRadianTest, EqualityAcrossTheSeam) {
  EXPECT_TRUE(SRadian(359.9999999) == SRadian(0.0));
  EXPECT_TRUE(SRadian(0.0) == SRadian(359.9999999));
  EXPECT_FALSE(SRadian(359.999) == SRadian(0.0));
  EXPECT_TRUE(SRadian(0.0) == 360.0);   // 2pi unreduced matches across the seam
  EXPECT_FALSE(SRadian(0.0) == 720.0);  // 4pi does not
  EXPECT_TRUE(SRadian(0.0) != 720.0);
  EXPECT_TRUE(SRadian(10.0) != SRadian(10.001));
}

TEST(SRadianTest, OrderIsPlainOutsideEquality) {
  EXPECT_TRUE(SRadian(10.0) < SRadian(350.0));  // no circular order
  EXPECT_FALSE(SRadian(359.9999999) < SRadian(0.0));
  EXPECT_FALSE(SRadian(359.9999999) > SRadian(0.0));
  EXPECT_TRUE(SRadian(359.9999999) <= SRadian(0.0));
  EXPECT_TRUE(SRadian(359.9999999) >= SRadian(0.0));
  EXPECT_TRUE(SRadian(20.0) > SRadian(10.0));
  EXPECT_FALSE(SRadian(20.0) <= SRadian(10.0));
  // Degree forms: 1e-8 margins, no seam handling.
  SRadian a(90.0);
  EXPECT_FALSE(a < 90.0);
  EXPECT_TRUE(a <= 90.0);
  EXPECT_FALSE(a > 90.0);
  EXPECT_TRUE(a >= 90.0);
  EXPECT_TRUE(a < 90.001);
  EXPECT_TRUE(SRadian(359.9999999) > 0.0);
}

TEST(SRadianTest, ArithmeticReducesExceptMultiplyDivideAndAverages) {
  EXPECT_NEAR((SRadian(350.0) + SRadian(20.0)).GetAngle(), 10.0, 1e-9);
  EXPECT_NEAR((SRadian(10.0) - SRadian(20.0)).GetAngle(), 350.0, 1e-9);
  EXPECT_NEAR((SRadian(10.0) - 20.0).GetAngle(), 350.0, 1e-9);
  SRadian a(180.0);
  EXPECT_NEAR((a * 3.0).GetRadian(), 3 * kPi, 1e-12);
  a *= 3.0;
  EXPECT_NEAR(a.GetRadian(), kPi, 1e-12);
  a /= 4.0;
  EXPECT_NEAR(a.GetAngle(), 45.0, 1e-9);
  EXPECT_NEAR((SRadian(90.0) / -1.0).GetRadian(), -kPi / 2, 1e-12);
  SRadian b(350.0);
  b += 20.0;
  EXPECT_NEAR(b.GetAngle(), 10.0, 1e-9);
  b -= SRadian(20.0);
  EXPECT_NEAR(b.GetAngle(), 350.0, 1e-9);
  EXPECT_NEAR(SRadian(90.0).GetLength(2.0), kPi, 1e-12);

  EXPECT_NEAR(SRadian::GetAve(SRadian(350.0), SRadian(10.0)).GetAngle(), 180.0, 1e-9);
  SRadian avg;
  avg.Ave(SRadian(350.0), SRadian(20.0));
  EXPECT_NEAR(avg.GetAngle(), 185.0, 1e-9);
}

TEST(SRadianTest, CenterOfTheCounterClockwiseSweep) {
  const SRadian c = SRadian::GetCenter(SRadian(350.0), SRadian(10.0));
  EXPECT_EQ(c.GetRadian(), 2 * kPi);  // exactly 2pi, not reduced to 0
  EXPECT_NEAR(c.GetAngle(), 360.0, 1e-12);
  EXPECT_NEAR(SRadian::GetCenter(SRadian(10.0), SRadian(350.0)).GetAngle(), 180.0, 1e-9);
  EXPECT_NEAR(SRadian::GetCenter(SRadian(340.0), SRadian(30.0)).GetAngle(), 5.0, 1e-9);
  SRadian d;
  d.Center(SRadian(0.0), SRadian(90.0));
  EXPECT_NEAR(d.GetAngle(), 45.0, 1e-9);
}

TEST(SRadianTest, RotateKeepsTheHeightOfThePoint) {
  const GPoint3d r = SRadian(90.0).Rotate(GPoint3d(10, 0, 5), GPoint3d(0, 0, 99));
  EXPECT_NEAR(r.x, 0.0, 1e-12);
  EXPECT_NEAR(r.y, 10.0, 1e-12);
  EXPECT_EQ(r.z, 5.0);
  const GPoint3d s = SRadian(180.0).Rotate(GPoint3d(3, 1, 0), GPoint3d(1, 1, 0));
  EXPECT_NEAR(s.x, -1.0, 1e-12);
  EXPECT_NEAR(s.y, 1.0, 1e-12);
}

TEST(SRadianTest, SetupFromDirectionsInBothConventions) {
  struct Case {
    double x, y;
    bool b;
    double degrees;
  } cases[] = {
      {0, -1, true, 0},    {1, 0, true, 90},    {0, 1, true, 180},    {-1, 0, true, 270},
      {1, 0, false, 0},    {0, 1, false, 90},   {-1, 0, false, 180},  {0, -1, false, 270},
      {0.6, 0.8, false, std::atan2(0.8, 0.6) * 180 / kPi},
      {-0.8, -0.6, false, 180 + std::atan2(0.6, 0.8) * 180 / kPi},
      {0.8, -0.6, false, 360 - std::atan2(0.6, 0.8) * 180 / kPi},
      {-0.6, -0.8, true, 360 - std::atan2(0.6, 0.8) * 180 / kPi},
      {0.0, 0.0, true, 0},  // the zero vector: 0 with b true,
      {0.0, 0.0, false, 270},  // 270 degrees with b false
  };
  for (const Case& c : cases) {
    SRadian a;
    GVector2d v;
    v.x = c.x;
    v.y = c.y;
    a.Setup(v, c.b);
    EXPECT_NEAR(a.GetAngle(), c.degrees, 1e-9) << c.x << "," << c.y << " " << c.b;
  }
  // Just below 2pi is stored as 0.
  GVector2d almost;
  almost.x = 1.0;
  almost.y = -1e-17;
  EXPECT_EQ(SRadian().Setup(almost, false).GetRadian(), 0.0);
}

TEST(SRadianTest, SetupInvertsTheVectorConstructors) {
  for (double deg = 0.5; deg < 360.0; deg += 7.25) {
    const SRadian a(deg);
    EXPECT_TRUE(SRadian().Setup(GVector2d(a), true) == a) << deg;
    EXPECT_TRUE(SRadian().Setup(GVector2d(a, false), false) == a) << deg;
    EXPECT_TRUE(static_cast<SRadian>(GVector2d(a)) == a) << deg;
  }
}

TEST(SRadianTest, SetupFromCoordinatesAndSpaceVectors) {
  SRadian a(45.0);
  a.Setup(0.00005, 0.00005, false);  // too short: unchanged
  EXPECT_NEAR(a.GetAngle(), 45.0, 1e-12);
  a.Setup(0.0, 3.0, false);
  EXPECT_NEAR(a.GetAngle(), 90.0, 1e-12);
  a.Setup(GVector3d(0, 0, 1), false);  // vertical: plan projection too short, unchanged
  EXPECT_NEAR(a.GetAngle(), 90.0, 1e-12);
  a.Setup(GVector3d(1, 1, 1), false);  // inclined: normalised plan projection
  EXPECT_NEAR(a.GetAngle(), 45.0, 1e-9);
  a.Setup(GVector3d(-1, 0, 0), true);  // level: taken as it is
  EXPECT_NEAR(a.GetAngle(), 270.0, 1e-9);
}

class ArcStepTest : public ::testing::Test {
protected:
  void TearDown() override { ASSERT_TRUE(SetInteriorAngle(10.0)); }
};

TEST_F(ArcStepTest, DefaultsAndAcceptedSteps) {
  EXPECT_EQ(GetInteriorAngle(), 10.0);
  EXPECT_EQ(GetDivisionCount(), 36);
  struct Case {
    double step;
    int count;
  } accepted[] = {{2.5, 144}, {7.5, 48}, {72.0, 5}, {1.0, 360}, {45.0, 8}};
  for (const Case& c : accepted) {
    EXPECT_TRUE(SetInteriorAngle(c.step)) << c.step;
    EXPECT_EQ(GetInteriorAngle(), c.step);
    EXPECT_EQ(GetDivisionCount(), c.count) << c.step;
    const SArcStep s = GetArcStep();
    EXPECT_EQ(s.angle, c.step);
    EXPECT_EQ(s.count, c.count);
  }
}

TEST_F(ArcStepTest, RefusedStepsChangeNothing) {
  for (double step : {7.0, 0.5, 90.0, 120.0, 100.0, 0.99, 0.99999999, -10.0, std::nan(""),
                      std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(SetInteriorAngle(step)) << step;
    EXPECT_EQ(GetInteriorAngle(), 10.0);
    EXPECT_EQ(GetDivisionCount(), 36);
  }
}

TEST_F(ArcStepTest, ReadersNeverSeeAMixedStepAndCount) {
  std::atomic<bool> stop{false};
  std::atomic<int> mixed{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        const SArcStep s = GetArcStep();
        if (!((s.angle == 10.0 && s.count == 36) || (s.angle == 2.5 && s.count == 144))) ++mixed;
      }
    });
  }
  for (int i = 0; i < 20000; ++i) SetInteriorAngle(i % 2 ? 10.0 : 2.5);
  stop = true;
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(mixed.load(), 0);
}

}  // namespace
