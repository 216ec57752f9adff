#include "object/point.h"
#include "object/points.h"

#include "geom_store.h"
#include "platform/core/exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using geomtest::Bytes;
using geomtest::Golden;

TEST(GPointTest, EqualityIsInclusiveAtTheTolerance) {
  struct Case {
    GPoint2d a, b;
    bool equal;
  } cases[] = {
      {{0, 0}, {0.0001, -0.0001}, true},
      {{0, 0}, {0.00011, 0}, false},
      {{0, 0}, {0, -0.00011}, false},
      {{1e6, 1e6}, {1e6 + 0.00005, 1e6}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.b.x << "," << c.b.y;
    EXPECT_EQ(c.a != c.b, !c.equal);
    const GPoint3d a3(c.a.x, c.a.y, 5), b3(c.b.x, c.b.y, 5);
    EXPECT_EQ(a3 == b3, c.equal);
    EXPECT_EQ(a3 != b3, !c.equal);
  }
  EXPECT_FALSE(GPoint3d(0, 0, 0) == GPoint3d(0, 0, 0.00011));
  EXPECT_TRUE(GPoint3d(0, 0, 0) == GPoint3d(0, 0, -0.0001));
}

TEST(GPointTest, ComparePrecisionAndOrder) {
  EXPECT_TRUE(GPoint3d::ComparePrecision(GPoint3d(1, 2, 3), GPoint3d(1, 2, 3 + 1e-8)));
  EXPECT_FALSE(GPoint3d::ComparePrecision(GPoint3d(1, 2, 3), GPoint3d(1, 2, 3 + 2e-8)));
  EXPECT_FALSE(GPoint3d::ComparePrecision(GPoint3d(1, 2, 3), GPoint3d(1 - 2e-8, 2, 3)));

  // x within 1e-6: z decides, exactly.
  EXPECT_FALSE(GPoint3d(1, 2, 5) < GPoint3d(1.0000005, 2, 3));
  EXPECT_TRUE(GPoint3d(1.0000005, 2, 3) < GPoint3d(1, 2, 5));
  EXPECT_TRUE(GPoint3d(1, 2, 3) < GPoint3d(1.00001, 0, 0));
  EXPECT_TRUE(GPoint3d(1, 2, 3) < GPoint3d(1, 2.00001, 0));
  EXPECT_FALSE(GPoint3d(1, 2, 3) < GPoint3d(1, 2, 3));
  EXPECT_TRUE(GPoint3d(1, 2, 3) < GPoint3d(1, 2, 3 + 1e-12));
}

TEST(GPointTest, RoundingToIntegerCoordinates) {
  struct Case {
    double v;
    int expect;
  } cases[] = {
      {2.5, 3},  {-2.5, -2}, {-2.6, -3}, {-0.4, 0},  {0.49999998, 0}, {0.49999999, 1},
      {-1e-9, 0}, {1e-9, 0}, {-1.5, -1}, {-1.50000002, -2}, {7.0, 7}, {-7.0, -7},
      {2147483647.2, 2147483647}, {-2147483648.4, INT32_MIN},
      // Outside the int range: the indefinite integer, never undefined behaviour.
      {3e9, INT32_MIN}, {-3e9, INT32_MIN}, {std::nan(""), INT32_MIN}, {1e300, INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(GeomRound(c.v), c.expect) << c.v;

  const CPoint a = GPoint2d(2.5, -2.5);
  EXPECT_EQ(a, CPoint(3, -2));
  const CPoint b = GPoint2d(-2.6, 0.49999998);
  EXPECT_EQ(b, CPoint(-3, 0));
  const CPoint c = GPoint3d(-1e-9, 1e-9, 99.7);
  EXPECT_EQ(c, CPoint(0, 0));
  GPoint3d fromInt(4, 5, 6);
  fromInt = CPoint(-1, 2);
  EXPECT_EQ(fromInt.z, 0.0);
  EXPECT_EQ(GPoint2d(CPoint(7, -8)).y, -8.0);
}

TEST(GPointTest, Arithmetic) {
  GPoint2d p(1, 2);
  p += GPoint2d(1, 1);
  p *= 3.0;
  p -= GPoint2d(1, 1);
  p /= 2.0;
  EXPECT_EQ(p.x, 2.5);
  EXPECT_EQ(p.y, 4.0);
  EXPECT_EQ((GPoint2d(1, 2) * 2.0 - GPoint2d(1, 1) + GPoint2d(0, 1) / 2.0).y, 3.5);
  const GPoint3d lifted = GPoint2d(1, 2) + 7.0;
  EXPECT_EQ(lifted.z, 7.0);
  EXPECT_EQ(GPoint2d::GetLength(GPoint2d(0, 0), GPoint2d(3, 4)), 5.0);
  EXPECT_EQ(GPoint3d(1, 1, 1).GetLength(GPoint3d(3, 4, 5)), std::sqrt(4.0 + 9.0 + 16.0));

  GPoint3d q(1, 2, 3);
  q = GPoint2d(4, 5);
  EXPECT_EQ(q.z, 0.0);
  EXPECT_EQ((-GPoint3d(1, -2, 3)).y, 2.0);
  GPoint3d r(1, 2, 3);
  r += GPoint3d(1, 1, 1);
  r *= 2.0;
  r -= GPoint3d(0, 0, 8);
  r /= 4.0;
  EXPECT_EQ(r.x, 1.0);
  EXPECT_EQ(r.z, 0.0);
}

TEST(GPointTest, StoredLayouts) {
  const GPoint2d p(1.5, -2.0);
  const Bytes p2 = Golden().d(1.5).d(-2.0);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { GPoint2d(p).Serialize(ar, 99); }), p2);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { GPoint2d(p).SerializeOld(ar); }), p2);

  const GPoint3d q(0.25, 1e10, -3.0);
  const Bytes q3 = Golden().d(0.25).d(1e10).d(-3.0);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { GPoint3d(q).Serialize(ar, 0); }), q3);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { GPoint3d(q).SerializeOld(ar); }), q3);
  // 1.5 as IEEE little-endian, written out by hand.
  EXPECT_EQ(Bytes(p2.begin(), p2.begin() + 8), (Bytes{0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));

  GPoint3d back, backOld;
  geomtest::Load(q3, [&](CArchive& ar) { back.Serialize(ar, 0); });
  geomtest::Load(q3, [&](CArchive& ar) { backOld.SerializeOld(ar); });
  EXPECT_EQ(back.y, 1e10);
  EXPECT_EQ(backOld.z, -3.0);

  GPoint3d shortRead;
  EXPECT_THROW(geomtest::Load(Golden().d(1).d(2), [&](CArchive& ar) { shortRead.SerializeOld(ar); }),
               CArchiveException);
}

GPoints2d Square(bool closed) {
  GPoints2d s;
  for (const GPoint2d& p : {GPoint2d(0, 0), GPoint2d(10, 0), GPoint2d(10, 10), GPoint2d(0, 10)}) s.Add(p);
  if (closed) s.Add(GPoint2d(0, 0));
  return s;
}

TEST(GPointsTest, HitLineOfAnOpenPolyline) {
  GPoints2d one;
  one.Add(GPoint2d(0, 0));
  EXPECT_FALSE(one.IsHitLine(GPoint2d(0, 0), 1.0));
  GPoints2d same;
  same.Add(GPoint2d(0, 0));
  same.Add(GPoint2d(0.00005, 0));
  EXPECT_FALSE(same.IsHitLine(GPoint2d(0, 0), 1.0));

  const GPoints2d square = Square(false);
  const double tol = 0.5;
  struct Case {
    GPoint2d p;
    bool hit;
  } cases[] = {
      {{5, 0.4}, true},     {{5, 0.5}, false},   // perpendicular distance strictly below tol
      {{0, 10.4}, true},    {{0, 10.5}, false},  // on the extension beyond the last point
      {{-0.4, 10}, true},   {{-1.0, 10}, false}, // 2 tol beyond the end
      {{0, 5}, false},                           // no closing edge from the last point to the first
      {{10.2, 5}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(square.IsHitLine(c.p, tol), c.hit) << c.p.x << "," << c.p.y;
}

TEST(GPointsTest, PointInShapeWithOrWithoutClosingPoint) {
  GPoints2d two;
  two.Add(GPoint2d(0, 0));
  two.Add(GPoint2d(10, 0));
  EXPECT_FALSE(two.PtInShape(GPoint2d(5, 0)));
  // The same square clockwise: its centre lies on the fan diagonal and must
  // still count as inside.
  GPoints2d reversed;
  for (int i = 3; i >= 0; --i) reversed.Add(Square(false)[i]);
  for (const GPoints2d& shape : {Square(false), Square(true), reversed}) {
    EXPECT_TRUE(shape.PtInShape(GPoint2d(5, 5)));
    EXPECT_TRUE(shape.PtInShape(GPoint2d(1, 9)));
    EXPECT_FALSE(shape.PtInShape(GPoint2d(15, 5)));
    EXPECT_FALSE(shape.PtInShape(GPoint2d(-1, -1)));
  }
  // A concave L: the notch is outside.
  GPoints2d ell;
  for (const GPoint2d& p : {GPoint2d(0, 0), GPoint2d(10, 0), GPoint2d(10, 4), GPoint2d(4, 4), GPoint2d(4, 10),
                            GPoint2d(0, 10)})
    ell.Add(p);
  EXPECT_TRUE(ell.PtInShape(GPoint2d(2, 8)));
  EXPECT_TRUE(ell.PtInShape(GPoint2d(8, 2)));
  EXPECT_FALSE(ell.PtInShape(GPoint2d(8, 8)));
}

TEST(GPointsTest, TranslationConversionAndCopies) {
  GPoints2d empty;
  empty += GPoint2d(1, 1);
  EXPECT_EQ(empty.GetSize(), 0);
  GPoints2d three = Square(false);
  three.RemoveAt(3);
  three += GPoint2d(1, 1);
  EXPECT_EQ(three[2], GPoint2d(11, 11));
  three -= GPoint2d(2, 2);
  EXPECT_EQ(three[0], GPoint2d(-1, -1));

  GPoints3d space;
  space.Add(GPoint3d(1, 2, 3));
  space.Add(GPoint3d(4, 5, 6));
  const GPoints2d plan = space;
  ASSERT_EQ(plan.GetSize(), 2);
  EXPECT_EQ(plan[1].x, 4.0);
  EXPECT_EQ(plan[1].y, 5.0);

  GPoints2d moved(std::move(three));
  EXPECT_EQ(moved.GetSize(), 3);
  EXPECT_EQ(three.GetSize(), 3);  // a move copies
  GPoints2d assigned;
  assigned = std::move(moved);
  EXPECT_EQ(assigned.GetSize(), 3);
  EXPECT_TRUE(assigned == moved);

  LPoints3d local;
  local.Add(LPoint3d(1, 2, 3, 5));
  local += LPoint3d(1, 1, 1, 9);
  EXPECT_EQ(local[0], LPoint3d(2, 3, 4, 5));

  EXPECT_TRUE(GPoints2d().IsKindOf(RUNTIME_CLASS(GPoints2d)));
  EXPECT_STREQ(GPoints3d().GetRuntimeClass()->m_lpszClassName, "GPoints3d");
}

TEST(GPointsTest, StoredListsInBothLayouts) {
  GPoints2d list;
  list.Add(GPoint2d(1, 2));
  list.Add(GPoint2d(3, 4));
  const Bytes current = Golden().u16(2).d(1).d(2).d(3).d(4);
  const Bytes old = Golden().i32(2).d(1).d(2).d(3).d(4);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { list.Serialize(ar, 0); }), current);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { list.SerializeOld(ar); }), old);

  GPoints2d a, b;
  a.Add(GPoint2d(9, 9));
  geomtest::Load(current, [&](CArchive& ar) { a.Serialize(ar, 0); });
  geomtest::Load(old, [&](CArchive& ar) { b.SerializeOld(ar); });
  EXPECT_TRUE(a == list);
  EXPECT_TRUE(b == list);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { a.Serialize(ar, 0); }), current);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { b.SerializeOld(ar); }), old);

  GPoints3d empty;
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { empty.Serialize(ar, 0); }), Bytes({0, 0}));
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { empty.SerializeOld(ar); }), Bytes({0, 0, 0, 0}));
  GPoints3d filled;
  filled.Add(GPoint3d(1, 1, 1));
  geomtest::Load(Bytes({0, 0}), [&](CArchive& ar) { filled.Serialize(ar, 0); });
  EXPECT_EQ(filled.GetSize(), 0);

  // Local points: coordinates, then the base ID.
  LPoints2d local;
  local.Add(LPoint2d(1.5, 2.5, 7));
  const Bytes localBytes = Golden().u16(1).d(1.5).d(2.5).u32(7);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { local.Serialize(ar, 0); }), localBytes);
  // The array's own raw form keeps the record as it lies in memory: the ID,
  // four padding bytes written as zero, then the coordinates.
  std::memset(static_cast<void*>(local.GetData()), 0xEE, sizeof(LPoint2d));
  local[0].id = 7;
  local[0].x = 1.5;
  local[0].y = 2.5;
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { local.SArray<LPoint2d>::Serialize(ar); }),
            Bytes(Golden().u16(1).u32(7).u32(0).d(1.5).d(2.5)));
  LPoints3d local3;
  local3.Add(LPoint3d(1, 2, 3, 0x7fffffff));
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { local3.SerializeOld(ar); }),
            Bytes(Golden().i32(1).d(1).d(2).d(3).u32(0x7fffffff)));
  LPoints3d local3Back;
  geomtest::Load(Golden().i32(1).d(1).d(2).d(3).u32(0x7fffffff), [&](CArchive& ar) { local3Back.SerializeOld(ar); });
  EXPECT_TRUE(local3Back == local3);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { local3Back.Serialize(ar, 0); }),
            Bytes(Golden().u16(1).d(1).d(2).d(3).u32(0x7fffffff)));
}

TEST(GPointsTest, BadStoredCounts) {
  GPoints2d list;
  list.Add(GPoint2d(1, 2));
  // A negative old-layout count is refused and the list keeps its points.
  EXPECT_THROW(geomtest::Load(Golden().i32(-1), [&](CArchive& ar) { list.SerializeOld(ar); }),
               CInvalidArgException);
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list[0], GPoint2d(1, 2));
  // A count the stream cannot hold is refused before anything is allocated.
  EXPECT_THROW(geomtest::Load(Golden().i32(0x7ffffff0).d(1).d(2), [&](CArchive& ar) { list.SerializeOld(ar); }),
               CArchiveException);
  EXPECT_THROW(geomtest::Load(Golden().u16(0xFFFF).u32(0x10000000).d(1), [&](CArchive& ar) { list.Serialize(ar, 0); }),
               CArchiveException);
  // A short element raises end of file.
  EXPECT_THROW(geomtest::Load(Golden().u16(2).d(1).d(2).d(3), [&](CArchive& ar) { list.Serialize(ar, 0); }),
               CArchiveException);
}

}  // namespace
