#include "object/vector.h"

#include "object/tests/geom_store.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectVector(const GVector2d& v, double x, double y, double length, const char* what = "") {
  EXPECT_NEAR(v.x, x, 1e-12) << what;
  EXPECT_NEAR(v.y, y, 1e-12) << what;
  EXPECT_NEAR(v.length, length, 1e-12) << what;
}

void ExpectVector(const GVector3d& v, double x, double y, double z, double length, const char* what = "") {
  EXPECT_NEAR(v.x, x, 1e-12) << what;
  EXPECT_NEAR(v.y, y, 1e-12) << what;
  EXPECT_NEAR(v.z, z, 1e-12) << what;
  EXPECT_NEAR(v.length, length, 1e-12) << what;
}

// Access to the raw constructors, which store components unchanged.
struct RawVector2d : GVector2d {
  RawVector2d(double x, double y, double len) : GVector2d(x, y, len) {}
};
struct RawVector3d : GVector3d {
  RawVector3d(double x, double y, double z, double len) : GVector3d(x, y, z, len) {}
};

TEST(GVector2dTest, NormalisesAndKeepsTheLength) {
  ExpectVector(GVector2d(), 1, 0, 1);
  ExpectVector(GVector2d(3, 4), 0.6, 0.8, 5);
  ExpectVector(GVector2d(GPoint2d(1, 1), GPoint2d(4, 5)), 0.6, 0.8, 5);
  // 0.0001 or shorter is the zero vector.
  ExpectVector(GVector2d(0.00005, 0), 0, 0, 0);
  ExpectVector(GVector2d(GPoint2d(1, 1), GPoint2d(1.0001, 1)), 0, 0, 0);
  EXPECT_TRUE(GVector2d(0.0001, 0).IsZero());
  EXPECT_FALSE(GVector2d(0.00011, 0).IsZero());
  EXPECT_EQ(GVector2d(3, 4).Abs(), 5.0);
}

TEST(GVector2dTest, FromAnglesInThreeConventions) {
  ExpectVector(GVector2d(SRadian(0.0)), 0, -1, 1, "arc 0");
  ExpectVector(GVector2d(SRadian(90.0)), 1, 0, 1, "arc 90");
  ExpectVector(GVector2d(SRadian(0.0), false), 1, 0, 1, "polar 0");
  ExpectVector(GVector2d(SRadian(0.0), true), 0, 1, 1, "polar+90 0");
  ExpectVector(GVector2d(SRadian(30.0), false), std::cos(M_PI / 6), std::sin(M_PI / 6), 1, "polar 30");
  GVector2d v(3, 4);
  v = SRadian(180.0);
  ExpectVector(v, 0, 1, 1, "assigned");
  EXPECT_NEAR(static_cast<SRadian>(GVector2d(0, -1)).GetAngle(), 0.0, 1e-12);
  EXPECT_NEAR(static_cast<SRadian>(GVector2d(1, 0)).GetAngle(), 90.0, 1e-12);
}

TEST(GVector2dTest, QuarterTurnsKeepTheLength) {
  ExpectVector(GVector2d(GVector2d(3, 4), false), -0.8, 0.6, 5);
  ExpectVector(GVector2d(GVector2d(3, 4), true), 0.8, -0.6, 5);
  ExpectVector(-GVector2d(3, 4), -0.6, -0.8, 5);
  GVector2d t(3, 4);
  ExpectVector(t.Turn(), -0.6, -0.8, 5);
}

TEST(GVector2dTest, SumsDifferencesAndTurnsOfDirections) {
  ExpectVector(GVector2d(1, 0) + GVector2d(0, 1), 0, 1, 1);
  ExpectVector(GVector2d(0, 1) - GVector2d(1, 0), 0, 1, 1);
  ExpectVector(GVector2d(1, 0) - GVector2d(0, 1), 0, -1, 1);
  // Operand lengths are not carried over.
  ExpectVector(GVector2d(6, 8) + GVector2d(0, 2), -0.8, 0.6, 1);
  const GVector2d v(3, 4);
  const GVector2d ccw = v + SRadian(90.0);
  EXPECT_TRUE(ccw == GVector2d(v, false));
  EXPECT_EQ(ccw.length, 1.0);
  EXPECT_TRUE(v - SRadian(90.0) == GVector2d(v, true));
  GVector2d w = v;
  w += SRadian(90.0);
  EXPECT_EQ(w.x, ccw.x);
  EXPECT_EQ(w.y, ccw.y);
  w -= SRadian(90.0);
  EXPECT_TRUE(w == v);
  GVector2d s(1, 0);
  s += GVector2d(0, 1);
  ExpectVector(s, 0, 1, 1);
  s -= GVector2d(0, 1);
  ExpectVector(s, 1, 0, 1);
}

TEST(GVector2dTest, EqualityNeedsLengths) {
  EXPECT_FALSE(GVector2d(0, 0) == GVector2d(0, 0));
  EXPECT_TRUE(GVector2d(0, 0) != GVector2d(0, 0));
  EXPECT_TRUE(GVector2d(3, 4) == GVector2d(30, 40));
  EXPECT_FALSE(RawVector2d(1, 0, 0) == RawVector2d(1, 0, 0));
  EXPECT_TRUE(RawVector2d(1, 0, 1) == RawVector2d(1 + 1e-8, 0, 2));
  EXPECT_FALSE(RawVector2d(1, 0, 1) == RawVector2d(1 + 2e-8, 0, 2));
}

TEST(GVector2dTest, ProductsRotationAndProjection) {
  const GVector2d v(3, 4);
  EXPECT_NEAR(v * GVector2d(1, 0), 0.6, 1e-15);
  EXPECT_NEAR(v * GPoint3d(10, 10, 99), 14.0, 1e-12);
  const GPoint2d p = v * 10.0;
  EXPECT_NEAR(p.x, 6.0, 1e-12);
  EXPECT_NEAR(p.y, 8.0, 1e-12);
  EXPECT_NEAR(v.GetLength(GPoint2d(1, 1), GPoint2d(4, 5)), 5.0, 1e-12);
  EXPECT_NEAR(v.GetLength(GPoint2d(4, 5), GPoint2d(1, 1)), -5.0, 1e-12);
  const GPoint2d r = GVector2d(0, 1).Rotate(GPoint2d(2, 1), GPoint2d(1, 1));
  EXPECT_NEAR(r.x, 1.0, 1e-12);
  EXPECT_NEAR(r.y, 2.0, 1e-12);
  const GPoint3d r3 = GVector2d(0, 1).Rotate(GPoint3d(2, 1, 7), GPoint2d(1, 1));
  EXPECT_NEAR(r3.x, 1.0, 1e-12);
  EXPECT_NEAR(r3.y, 2.0, 1e-12);
  EXPECT_EQ(r3.z, 7.0);
}

TEST(GVector2dTest, DirectionOrder) {
  // Ascending by angle: 0, 90, 180, 270 degrees.
  const GVector2d seq[] = {GVector2d(1, 0), GVector2d(0, 1), GVector2d(-1, 0), GVector2d(0, -1)};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(seq[i] < seq[j], i < j) << i << "<" << j;
      EXPECT_EQ(seq[i] <= seq[j], i <= j) << i << "<=" << j;
      EXPECT_EQ(seq[i] > seq[j], i > j) << i << ">" << j;
      EXPECT_EQ(seq[i] >= seq[j], i >= j) << i << ">=" << j;
    }
  }
  // A sliver below 0 counts as upper, with angle 0.
  const RawVector2d sliver(1, -1e-11, 1);
  EXPECT_TRUE(sliver < GVector2d(0, 1));
  EXPECT_TRUE(sliver <= GVector2d(1, 0));
  EXPECT_TRUE(sliver >= GVector2d(1, 0));
  EXPECT_TRUE(sliver < GVector2d(0, -1));
  // Within 1e-10 in one half: neither < nor >.
  for (double y : {0.5, -0.5}) {
    const RawVector2d a(0.3, y, 1), b(0.3 + 1e-11, y, 1);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(a > b);
    EXPECT_TRUE(a <= b);
    EXPECT_TRUE(a >= b);
  }
  // Lower half: a smaller x is a smaller angle.
  EXPECT_TRUE(RawVector2d(-0.6, -0.8, 1) < RawVector2d(0.6, -0.8, 1));
  EXPECT_TRUE(RawVector2d(0.6, -0.8, 1) > RawVector2d(-0.6, -0.8, 1));
}

TEST(GVector2dTest, NormalizeUsesAStrictThreshold) {
  RawVector2d v(3, 4, 0);
  v.Normalize(0.0);
  ExpectVector(v, 0.6, 0.8, 5);
  RawVector2d small(0.00005, 0, 0);
  small.Normalize(0.0);  // default threshold 1e-10: still a direction
  ExpectVector(small, 1, 0, 0.00005);
  RawVector2d edge(2, 0, 0);
  edge.Normalize(2.0);  // not below the threshold
  ExpectVector(edge, 1, 0, 2);
  edge = RawVector2d(1.5, 0, 0);
  edge.Normalize(2.0);
  ExpectVector(edge, 0, 0, 0);
}

TEST(GVector3dTest, ConstructionAndNormals) {
  ExpectVector(GVector3d(), 0, 0, 1, 1);
  ExpectVector(GVector3d(0, 3, 4), 0, 0.6, 0.8, 5);
  ExpectVector(GVector3d(GPoint3d(1, 1, 1), GPoint3d(1, 4, 5)), 0, 0.6, 0.8, 5);
  ExpectVector(GVector3d(0.00005, 0, 0), 0, 0, 0, 0);
  // (b - a) x (c - b), length twice the triangle's area.
  ExpectVector(GVector3d(GPoint3d(0, 0, 0), GPoint3d(2, 0, 0), GPoint3d(2, 3, 0)), 0, 0, 1, 6);
  ExpectVector(GVector3d(GPoint3d(0, 0, 0), GPoint3d(1, 1, 1), GPoint3d(2, 2, 2)), 0, 0, 0, 0);
  ExpectVector(GVector3d(GVector3d(1, 0, 0), GVector3d(0, 1, 0)), 0, 0, 1, 1);
  ExpectVector(GVector3d(1, 0, 0) ^ GVector3d(0, 1, 0), 0, 0, 1, 1);
  ExpectVector(GVector3d(GVector3d(1, 0, 0), GVector3d(-2, 0, 0)), 0, 0, 0, 0);
  ExpectVector(GVector3d(GVector3d(1, 0, 0), GVector3d(1, 1, 0)), 0, 0, 1, std::sqrt(0.5));
  ExpectVector(GVector3d(SRadian(0.0)), 0, -1, 0, 1);
  ExpectVector(GVector3d(SRadian(90.0), false), 0, 1, 0, 1);
  ExpectVector(GVector3d(SRadian(0.0), true), 0, 1, 0, 1);
  GVector3d a;
  a = SRadian(90.0);
  ExpectVector(a, 1, 0, 0, 1);
}

TEST(GVector3dTest, OperatorsAndTurns) {
  EXPECT_FALSE(GVector3d(0, 0, 0) == GVector3d(0, 0, 0));
  EXPECT_TRUE(GVector3d(0, 3, 4) == GVector3d(0, 6, 8));
  EXPECT_TRUE(GVector3d(0, 3, 4) != GVector3d(0, 4, 3));
  ExpectVector(-GVector3d(0, 3, 4), 0, -0.6, -0.8, 5);
  GVector3d t(0, 3, 4);
  ExpectVector(t.Turn(), 0, -0.6, -0.8, 5);
  EXPECT_NEAR(GVector3d(0, 3, 4) * GVector3d(0, 0, 1), 0.8, 1e-15);
  EXPECT_NEAR(GVector3d(0, 3, 4) * GPoint3d(1, 10, 10), 14.0, 1e-12);
  const GPoint3d p = GVector3d(0, 3, 4) * 5.0;
  EXPECT_NEAR(p.y, 3.0, 1e-12);
  EXPECT_NEAR(p.z, 4.0, 1e-12);
  EXPECT_NEAR(GVector3d(0, 0, 1).GetLength(GPoint3d(5, 5, 1), GPoint3d(0, 0, -2)), -3.0, 1e-12);
  // Turning about the vertical axis keeps z, then normalises.
  const GVector3d r = GVector3d(1, 0, 1) + SRadian(90.0);
  ExpectVector(r, 0, std::sqrt(0.5), std::sqrt(0.5), 1);
  const GVector3d l = GVector3d(1, 0, 1) - SRadian(90.0);
  ExpectVector(l, 0, -std::sqrt(0.5), std::sqrt(0.5), 1);
  GVector3d s(1, 0, 1);
  s += SRadian(90.0);
  EXPECT_TRUE(s == r);
  s -= SRadian(90.0);
  EXPECT_TRUE(s == GVector3d(1, 0, 1));
}

TEST(GVector3dTest, AxesFromZ) {
  GVector3d vx, vy;
  const GVector3d before = vx;
  EXPECT_FALSE(GVector3d::GetXYFromZ(vx, vy, GVector3d(0, 0, -1)));
  EXPECT_FALSE(GVector3d::GetXYFromZ(vx, vy, GVector3d(0, 0, 0)));
  ExpectVector(vx, before.x, before.y, before.z, before.length);

  ASSERT_TRUE(GVector3d::GetXYFromZ(vx, vy, GVector3d(1, 0, 0)));
  ExpectVector(vx, 0, 0, -1, 1);
  ExpectVector(vy, 0, 1, 0, 1);

  RawVector3d keep(0, 0, 0, 7);
  GVector3d other;
  ASSERT_TRUE(GVector3d::GetXYFromZ(keep, other, GVector3d(0, 0, 1)));
  ExpectVector(keep, 1, 0, 0, 7);  // only the components are written
  ExpectVector(other, 0, 1, 0, 1);

  // The axes form a right-handed frame with vz.
  const GVector3d vz(1, 2, 2);
  ASSERT_TRUE(GVector3d::GetXYFromZ(vx, vy, vz));
  EXPECT_NEAR(vx * vy, 0.0, 1e-12);
  EXPECT_NEAR(vx * vz, 0.0, 1e-12);
  EXPECT_TRUE(GVector3d(vx, vy) == vz);
}

TEST(VectorStorageTest, GoldenBytesAndRoundTrips) {
  using geomtest::Bytes;
  using geomtest::Golden;
  GVector2d v(3, 4);
  const Bytes current = Golden().d(0.6).d(0.8).d(5.0);
  const Bytes old = Golden().d(0.6).d(0.8).d(0.0).d(5.0);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { v.Serialize(ar); }), current);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { v.SerializeOld(ar); }), old);
  // 0.6 as IEEE little-endian, written out by hand.
  EXPECT_EQ(Bytes(current.begin(), current.begin() + 8), (Bytes{0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0xE3, 0x3F}));

  GVector2d a, b;
  geomtest::Load(current, [&](CArchive& ar) { a.Serialize(ar); });
  geomtest::Load(Golden().d(0.6).d(0.8).d(123.0).d(5.0), [&](CArchive& ar) { b.SerializeOld(ar); });
  ExpectVector(a, 0.6, 0.8, 5);
  ExpectVector(b, 0.6, 0.8, 5);  // the third double is read and dropped

  // Loaded components are taken as they are, without normalising.
  GVector2d raw;
  geomtest::Load(Golden().d(3).d(4).d(0), [&](CArchive& ar) { raw.Serialize(ar); });
  EXPECT_EQ(raw.x, 3.0);
  EXPECT_EQ(raw.length, 0.0);

  GVector3d w(0, 3, 4);
  const Bytes space = Golden().d(0).d(0.6).d(0.8).d(5.0);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { w.Serialize(ar); }), space);
  GVector3d back;
  geomtest::Load(space, [&](CArchive& ar) { back.Serialize(ar); });
  ExpectVector(back, 0, 0.6, 0.8, 5);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { back.Serialize(ar); }), space);

  GVector3d shortRead;
  EXPECT_THROW(geomtest::Load(Golden().d(1).d(2).d(3), [&](CArchive& ar) { shortRead.Serialize(ar); }),
               CArchiveException);
}

}  // namespace
