// Frames: vertex records with owned arcs, raw editing, stored layouts, and the
// global plan frame's measures and hit tests.
#include <gtest/gtest.h>

#include <cmath>

#include "object/gframe2d.h"
#include "object/gframe3d.h"
#include "object/tests/arc_test_util.h"
#include "object/tests/geom_store.h"

using geomtest::Bytes;
using geomtest::Golden;

namespace {

using arctest::kPi;
using arctest::kNone;
using arctest::Angled;


GFrame2d Polygon(std::initializer_list<GPoint2d> pts, bool loop = true) {
  GFrame2d f;
  for (const GPoint2d& p : pts) f.TFrame::Add(p);  // raw: coincident points stay
  f.SetLoop(loop);
  return f;
}

// The template alone: raw editing that never refits an arc.
using RawFrame = TFrame<GPoint2d, GCircle2d>;

GFrame2d Square(bool loop = true) { return Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, loop); }

// Vertices with arcs whose radii tell them apart.
RawFrame WithArcs(int n, const std::vector<int>& arcs, bool loop = true) {
  RawFrame f;
  for (int i = 0; i < n; ++i) f.Add(GPoint2d(i, 0));
  for (int i : arcs) {
    f.InsertCircle(i);
    f.SetRadius(i, 100 + i);
  }
  f.SetLoop(loop);
  return f;
}

// Radius of each vertex's arc, or -1 for a straight edge.
std::vector<double> ArcRadii(const RawFrame& f) {
  std::vector<double> r;
  for (int i = 0; i < f.GetSize(); ++i) r.push_back(f.IsCircle(i) ? f.GetRadius(i) : -1);
  return r;
}

// (-10, 0) to (10, 0), closed by the counter-clockwise half circle through (0, 10).
GFrame2d HalfDisc() {
  GFrame2d f = Polygon({{-10, 0}, {10, 0}});
  f.SetCircleDirect(1, GCircle2d(GPoint2d(0, 10), GPoint2d(0, 0), 10.0, 1.0, GVector2d(), true));
  return f;
}

}  // namespace

// ---- vertex records, size and navigation ----------------------------------------

TEST(Frame, SizesAndNavigation) {
  RawFrame f;
  EXPECT_EQ(f.GetSize(), 0);
  EXPECT_TRUE(f.IsLoop());
  EXPECT_EQ(f.GetLineSize(), 0);
  EXPECT_EQ(f.GetAngle().GetRadian(), 0.0);
  // No vertices: navigation stays inside the array.
  EXPECT_EQ(f.Next(0), 0);
  EXPECT_EQ(f.Previous(0), 0);
  EXPECT_PT2(f.Last(), 0, 0);
  f.SetLoop(false);
  EXPECT_EQ(f.GetLineSize(), 0);
  EXPECT_EQ(f.Add(GPoint2d(1, 1)), 0);
  EXPECT_EQ(f.GetLineSize(), 0);

  RawFrame sq = Square();
  EXPECT_EQ(sq.GetLineSize(), 4);
  EXPECT_EQ(sq.GetUpperBound(), 3);
  EXPECT_EQ(sq.Next(3), 0);
  EXPECT_EQ(sq.Previous(0), 3);
  EXPECT_PT2(sq.Last(), 0, 10);
  sq.SetLoop(false);
  EXPECT_EQ(sq.GetLineSize(), 3);

  EXPECT_EQ(sq.InsertAt(3, GPoint2d(5, 5)), 0);  // after the last: the front
  EXPECT_PT2(sq[0], 5, 5);
  EXPECT_EQ(sq.InsertAt(1, GPoint2d(7, 7)), 2);
  EXPECT_PT2(sq.GetPoint(2), 7, 7);
  RawFrame empty;
  EXPECT_EQ(empty.InsertAt(5, GPoint2d(1, 2)), 0);
  EXPECT_EQ(empty.GetSize(), 1);
}

TEST(Frame, CopiesOwnTheirArcs) {
  RawFrame a = WithArcs(3, {0, 2});
  RawFrame b(a);
  ASSERT_TRUE(b.IsCircle(0));
  EXPECT_NE(&a.Circle(0), &b.Circle(0));
  b.SetRadius(0, 5.0);
  EXPECT_EQ(a.GetRadius(0), 100.0);

  RawFrame c = WithArcs(5, {1, 3, 4});
  c = a;  // earlier arcs released, new ones duplicated
  EXPECT_EQ(ArcRadii(c), (std::vector<double>{100, -1, 102}));
  EXPECT_NE(&a.Circle(2), &c.Circle(2));
  c.SetPassPoint(2, GPoint2d(9, 9));
  EXPECT_PT2(a.GetPassPoint(2), 0, 0);

  const RawFrame& self = c;
  c = self;
  EXPECT_EQ(ArcRadii(c), (std::vector<double>{100, -1, 102}));

  // Growth relocates the records without losing or sharing arcs.
  RawFrame big;
  for (int i = 0; i < 200; ++i) {
    big.Add(GPoint2d(i, i));
    big.InsertCircle(i, GPoint2d(i, -i));
  }
  RawFrame bigCopy = big;

  // Arrays of frames keep every frame's arcs when they grow.
  SArray<RawFrame> frames;
  for (int i = 0; i < 50; ++i) {
    frames.Add(WithArcs(3, {1}));
    frames[i].SetRadius(1, i);
  }
  for (int i = 0; i < 50; ++i) EXPECT_EQ(frames[i].GetRadius(1), i);
  SArray<RawFrame> framesCopy = frames;
  framesCopy[7].SetRadius(1, -1);
  EXPECT_EQ(frames[7].GetRadius(1), 7.0);
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(bigCopy.IsCircle(i));
    EXPECT_PT2(bigCopy.GetPassPoint(i), i, -i);
    EXPECT_NE(&big.Circle(i), &bigCopy.Circle(i));
  }
}

TEST(Frame, ArcEditing) {
  Angled<RawFrame> f(30.0);
  f.Add(GPoint2d(0, 0));
  f.Add(GPoint2d(10, 0));
  f.InsertCircle(0);
  const GCircle2d& c = f.Circle(0);
  EXPECT_NEAR(c.axis.x, std::cos(kPi / 6), 1e-12);
  EXPECT_NEAR(c.axis.y, std::sin(kPi / 6), 1e-12);
  EXPECT_EQ(c.radius, 0.0);
  EXPECT_EQ(c.ratio, 1.0);
  EXPECT_TRUE(c.ccw);
  EXPECT_PT2(c.pass, 0, 0);

  f.SetRadius(0, 4.0);
  f.InsertCircle(0, GPoint2d(5, 3));  // replaces the arc
  EXPECT_EQ(f.GetRadius(0), 0.0);
  EXPECT_PT2(f.GetPassPoint(0), 5, 3);
  f.SetRatio(0, 2.0);
  EXPECT_EQ(f.GetRatio(0), 2.0);

  f.SetCircleDirect(1, GCircle2d(GPoint2d(1, 1), GPoint2d(2, 2), 3.0, 1.0, GVector2d(), false));
  EXPECT_PT2(f.GetCenter(1), 2, 2);
  f.SetCircleDirect(1, GCircle2d(GPoint2d(4, 4), GPoint2d(5, 5), 6.0, 1.0, GVector2d(), true));
  EXPECT_EQ(f.GetRadius(1), 6.0);
  f.RemoveCircle(1);
  EXPECT_FALSE(f.IsCircle(1));
  f.SetPoint(1, GPoint2d(20, 0));
  f.SetPointDirect(0, GPoint2d(-1, 0));
  EXPECT_PT2(f.GetPoint(1), 20, 0);
  EXPECT_PT2(f.Point(0), -1, 0);

  f.SetSize(4);
  EXPECT_FALSE(f.IsCircle(3));
  EXPECT_PT2(f.GetPoint(3), 0, 0);
  f.SetSize(1);
  EXPECT_TRUE(f.IsCircle(0));
  f.RemoveAll();
  EXPECT_EQ(f.GetSize(), 0);
  EXPECT_NEAR(f.GetAngle().GetAngle(), 30.0, 1e-9);
}

TEST(Frame, SingleRemoval) {
  RawFrame f = WithArcs(4, {0, 1, 2});
  f.RemoveAt(1);
  ASSERT_EQ(f.GetSize(), 3);
  EXPECT_EQ(ArcRadii(f), (std::vector<double>{-1, 102, -1}));
  EXPECT_PT2(f[1], 2, 0);

  RawFrame wrap = WithArcs(4, {3, 1});
  wrap.RemoveAt(0);  // the closing edge before vertex 0 becomes straight
  EXPECT_EQ(ArcRadii(wrap), (std::vector<double>{101, -1, -1}));

  RawFrame two = WithArcs(2, {0, 1});
  two.RemoveAt(0);
  EXPECT_EQ(ArcRadii(two), (std::vector<double>{100, 101}));

  RawFrame bad = WithArcs(4, {3});
  EXPECT_THROW(bad.RemoveAt(4), CInvalidArgException);
  EXPECT_THROW(bad.RemoveAt(-1), CInvalidArgException);
  EXPECT_EQ(ArcRadii(bad), (std::vector<double>{-1, -1, -1, 103}));
}

TEST(Frame, RangeRemoval) {
  struct Case {
    int n;
    int first, last;
    std::vector<double> points;  // x of the remaining vertices
    std::vector<double> radii;
  } cases[] = {
      {5, 0, 1, {2, 3, 4}, {102, 103, -1}},         // cut the start; the new last loses its arc
      {5, 1, 2, {0, 3, 4}, {100, 103, -1}},         // vertex 0 keeps its arc, the last loses its
      {5, 3, 4, {0, 1, 2}, {100, 101, -1}},         // the range reaches the end
      {4, 1, 3, {0, 1, 2, 3}, {100, 101, 102, 103}},  // only one vertex would remain
      {4, 2, 1, {0, 1, 2, 3}, {100, 101, 102, 103}},
      {4, -1, 0, {0, 1, 2, 3}, {100, 101, 102, 103}},
      {4, 2, 4, {0, 1, 2, 3}, {100, 101, 102, 103}},
  };
  for (const Case& c : cases) {
    const std::vector<int> all = {0, 1, 2, 3, 4};
    RawFrame f = WithArcs(c.n, std::vector<int>(all.begin(), all.begin() + c.n), false);
    f.RemoveAt(c.first, c.last);
    std::vector<double> xs;
    for (int i = 0; i < f.GetSize(); ++i) xs.push_back(f[i].x);
    EXPECT_EQ(xs, c.points) << c.first << ".." << c.last;
    EXPECT_EQ(ArcRadii(f), c.radii) << c.first << ".." << c.last;
  }
}

// ---- stored layouts -------------------------------------------------------------

namespace {

// Three vertices, an arc on vertex 1.
GFrame2d StoredFrame() {
  GFrame2d f = Polygon({{0, 0}, {10, 0}, {10, 10}});
  f.SetCircleDirect(1, GCircle2d(GPoint2d(12, 5), GPoint2d(5, 5), 7.0, 1.0, GVector2d(), true));
  return f;
}

Golden CurrentArc() {  // type, radius, ratio, ccw, pass, centre, axis
  return Golden().i32(0).d(7).d(1).u8(1).d(12).d(5).d(5).d(5).d(1).d(0).d(1);
}

Golden OldArc() {  // radius, ratio, pass, centre, ccw, type, axis with a zero third component
  return Golden().d(7).d(1).d(12).d(5).d(5).d(5).i32(1).i32(0).d(1).d(0).d(0).d(1);
}

Golden Cat(std::initializer_list<Golden> parts) {
  Golden g;
  for (const Golden& p : parts) {
    for (uint8_t b : p.bytes()) g.u8(b);
  }
  return g;
}

bool SameFrame(const GFrame2d& a, const GFrame2d& b) {
  if (a.GetSize() != b.GetSize() || a.IsLoop() != b.IsLoop() || !(a.GetAngle() == b.GetAngle())) return false;
  for (int i = 0; i < a.GetSize(); ++i) {
    if (a[i] != b[i] || a.IsCircle(i) != b.IsCircle(i)) return false;
    if (a.IsCircle(i) && a.Circle(i) != b.Circle(i)) return false;
  }
  return true;
}

}  // namespace

TEST(FrameStorage, CurrentLayout) {
  GFrame2d f = StoredFrame();
  const Bytes bytes = geomtest::Store([&](CArchive& ar) { f.Serialize(ar, 0); });
  const Golden exp = Cat({Golden().u16(3).d(0).d(0).u8(0).d(10).d(0).u8(1), CurrentArc(),
                          Golden().d(10).d(10).u8(0).d(0.0).u8(1)});
  EXPECT_EQ(bytes, exp.bytes());

  GFrame2d back = HalfDisc();  // replaced by what is read
  geomtest::Load(bytes, [&](CArchive& ar) { back.Serialize(ar, 0); });
  EXPECT_TRUE(SameFrame(back, f));
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { back.Serialize(ar, 0); }), bytes);

  // An angle and an open frame come back byte for byte.
  Golden angled = Cat({Golden().u16(2).d(1).d(2).u8(0).d(3).d(4).u8(1), CurrentArc(), Golden().d(0.5).u8(0)});
  GFrame2d g;
  geomtest::Load(angled.bytes(), [&](CArchive& ar) { g.Serialize(ar, 0); });
  EXPECT_FALSE(g.IsLoop());
  EXPECT_EQ(g.GetAngle().GetRadian(), 0.5);
  EXPECT_TRUE(g.IsCircle(1));
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { g.Serialize(ar, 0); }), angled.bytes());
}

TEST(FrameStorage, NonZeroArgumentStoresFlagsOnly) {
  GFrame2d f = StoredFrame();
  const Bytes bytes = geomtest::Store([&](CArchive& ar) { f.Serialize(ar, 1); });
  const Golden exp = Golden().u16(3).d(0).d(0).u8(0).d(10).d(0).u8(1).d(10).d(10).u8(0).d(0.0).u8(1);
  EXPECT_EQ(bytes, exp.bytes());
  GFrame2d back;
  geomtest::Load(bytes, [&](CArchive& ar) { back.Serialize(ar, 1); });
  ASSERT_TRUE(back.IsCircle(1));
  EXPECT_TRUE(back.Circle(1) == GCircle2d());  // a default, unfitted arc
  // Any non-zero flag byte means an arc and any non-zero loop byte closed.
  Golden odd = Golden().u16(1).d(0).d(0).u8(7).d(0.0).u8(2);
  GFrame2d o;
  o.SetLoop(false);
  geomtest::Load(odd.bytes(), [&](CArchive& ar) { o.Serialize(ar, 3); });
  EXPECT_TRUE(o.IsCircle(0));
  EXPECT_TRUE(o.IsLoop());
}

TEST(FrameStorage, OldLayouts) {
  GFrame2d f = StoredFrame();
  f.SetLoop(false);
  const Golden vertices =
      Cat({Golden().i32(3).i32(0).d(0).d(0).i32(1), OldArc(), Golden().d(10).d(0).i32(0).d(10).d(10)});
  const Golden v0 = Cat({vertices, Golden().d(0.0)});
  const Golden v1 = Cat({Golden().i32(1), vertices, Golden().d(0.0).i32(0)});
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { f.SerializeOld(ar, 0); }), v0.bytes());
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { f.SerializeOld(ar, 1); }), v1.bytes());
  EXPECT_TRUE(geomtest::Store([&](CArchive& ar) { f.SerializeOld(ar, 2); }).empty());

  // Version 0 has no loop flag: reading keeps the frame's own.
  for (bool loop : {true, false}) {
    GFrame2d back;
    back.SetLoop(loop);
    geomtest::Load(v0.bytes(), [&](CArchive& ar) { back.SerializeOld(ar, 0); });
    EXPECT_EQ(back.IsLoop(), loop);
    ASSERT_TRUE(back.IsCircle(1));
    EXPECT_TRUE(back.Circle(1) == f.Circle(1));
    EXPECT_EQ(geomtest::Store([&](CArchive& ar) { back.SerializeOld(ar, 0); }), v0.bytes());
  }
  GFrame2d back1;
  geomtest::Load(v1.bytes(), [&](CArchive& ar) { back1.SerializeOld(ar, 1); });
  EXPECT_TRUE(SameFrame(back1, f));
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { back1.SerializeOld(ar, 1); }), v1.bytes());

  // The version 1 loop flag is read from its lowest byte.
  GFrame2d high;
  geomtest::Load(Cat({Golden().i32(1).i32(0).d(0.0).i32(0x100)}).bytes(),
                 [&](CArchive& ar) { high.SerializeOld(ar, 1); });
  EXPECT_FALSE(high.IsLoop());
}

TEST(FrameStorage, DamagedInput) {
  GFrame2d f = StoredFrame();
  EXPECT_THROW(geomtest::Load(Golden().i32(-1).d(0.0), [&](CArchive& ar) { f.SerializeOld(ar, 0); }),
               CInvalidArgException);
  // A count larger than the stream could hold fails before anything is allocated.
  EXPECT_THROW(geomtest::Load(Golden().i32(0x7ffffff0).d(0), [&](CArchive& ar) { f.SerializeOld(ar, 0); }),
               CArchiveException);
  EXPECT_THROW(geomtest::Load(Golden().u16(0xFFFF).u32(0x10000000).d(0), [&](CArchive& ar) { f.Serialize(ar, 0); }),
               CArchiveException);
  Bytes cut = geomtest::Store([&](CArchive& ar) { f.Serialize(ar, 0); });
  cut.resize(cut.size() - 3);
  GFrame2d g;
  EXPECT_THROW(geomtest::Load(cut, [&](CArchive& ar) { g.Serialize(ar, 0); }), CArchiveException);
}

// ---- the global plan frame ------------------------------------------------------

TEST(PlanFrame, SquareMeasures) {
  GFrame2d sq = Square();
  const GPoints2d pts = sq.Transform();
  ASSERT_EQ(pts.GetSize(), 4);
  EXPECT_PT2(pts[3], 0, 10);
  EXPECT_DOUBLE_EQ(sq.GetSpace(), 100.0);
  EXPECT_DOUBLE_EQ(Polygon({{0, 10}, {10, 10}, {10, 0}, {0, 0}}).GetSpace(), -100.0);
  EXPECT_DOUBLE_EQ(sq.GetLineLength(), 40.0);
  EXPECT_PT2(sq.GetPosition(25), 5, 10);
  EXPECT_PT2(sq.GetPosition(45), 5, 0);
  EXPECT_PT2(sq.GetPosition(1000005), 5, 0);
  EXPECT_DOUBLE_EQ(sq.GetLengthToPt(0, GPoint2d(-3, 4)), -3.0);
  EXPECT_DOUBLE_EQ(sq.GetLengthToPt(1, GPoint2d(3, 4)), 4.0);

  GFrame2d open = Square(false);
  EXPECT_DOUBLE_EQ(open.GetLineLength(), 30.0);
  EXPECT_PT2(open.GetPosition(35), -5, 10);
  EXPECT_PT2(open.GetPosition(-2), -2, 0);

  // Appending keeps what was there; one edge runs from start to end.
  GPoints2d out;
  out.Add(GPoint2d(99, 99));
  EXPECT_EQ(sq.Transform(out), 5);
  EXPECT_EQ(sq.Transform(3, out), 7);
  EXPECT_PT2(out[5], 0, 10);
  EXPECT_PT2(out[6], 0, 0);
  EXPECT_EQ(open.Transform(3).GetSize(), 2);  // the last vertex's edge is the closing one
}

TEST(PlanFrame, ZeroLengthFramesTerminate) {
  const GFrame2d dot = Polygon({{1, 1}, {1, 1}, {1, 1}});
  EXPECT_EQ(dot.GetLineLength(), 0.0);
  EXPECT_PT2(dot.GetPosition(5.0), 1, 1);
  EXPECT_PT2(dot.GetPosition(0, 5.0), 1, 1);
  EXPECT_PT2(Polygon({{1, 1}}).GetPosition(3.0), 1, 1);
  EXPECT_PT2(Polygon({{1, 1}, {1, 1}}, false).GetPosition(3.0), 1, 1);
  const GPoint2d inf = Square().GetPosition(HUGE_VAL);  // ends, whatever it gives
  (void)inf;
  EXPECT_EQ(Polygon({{1, 1}, {1, 1}, {5, 5}}).Transform(0).GetSize(), 1);  // coincident ends: one point
  EXPECT_EQ(GFrame2d().Transform().GetSize(), 0);
  EXPECT_EQ(GFrame2d().GetSpace(), 0.0);
}

TEST(PlanFrame, ArcEdges) {
  const GFrame2d f = HalfDisc();
  const GPoints2d pts = f.Transform();
  // Vertex 0, then vertex 1 (the arc's first point), the arc's points up to 260 degrees.
  ASSERT_EQ(pts.GetSize(), 19);
  EXPECT_PT2(pts[0], -10, 0);
  EXPECT_PT2(pts[1], 10, 0);
  EXPECT_PT2(pts[18], 10 * std::cos(kPi * 170 / 180), 10 * std::sin(kPi * 170 / 180));
  EXPECT_NEAR(f.GetSpace(), 9 * 100 * std::sin(kPi / 18), 1e-9);
  EXPECT_NEAR(f.GetLineLength(), 20 + 10 * kPi, 1e-9);
  EXPECT_NEAR(f.GetLengthToPt(1, GPoint2d(0, 10)), 5 * kPi, 1e-9);
  EXPECT_PT2(f.GetPosition(1, 5 * kPi), 0, 10);
  EXPECT_PT2(f.GetPosition(20 + 5 * kPi), 0, 10);
  EXPECT_NEAR(f.GetStartAngle(1).GetAngle(), 90.0, 1e-9);
  EXPECT_NEAR(f.GetEndAngle(1).GetAngle(), 270.0, 1e-9);

  const GPoints2d edge = f.Transform(1);
  ASSERT_EQ(edge.GetSize(), 19);  // start, arc points, end
  EXPECT_PT2(edge[18], -10, 0);

  SRect2d r;
  f.GetRect(r);
  EXPECT_NEAR(r.left, -10, 1e-9);
  EXPECT_NEAR(r.top, 0, 1e-9);
  EXPECT_NEAR(r.right, 10, 1e-9);
  EXPECT_NEAR(r.bottom, 10, 1e-9);

  EXPECT_TRUE(f.IsHit(GPoint2d(0, 5)));
  EXPECT_FALSE(f.IsHit(GPoint2d(0, -1)));
  EXPECT_FALSE(f.IsHit(GPoint2d(0, 11)));
  EXPECT_EQ(f.IsHitLine(GPoint2d(0, 10.05), 0.1), 1);
  EXPECT_EQ(f.IsHitPoint(GPoint2d(0.05, 9.95), 0.1), 3);  // the pass point of vertex 1's arc

  // A full circle on one vertex.
  GFrame2d circle = Polygon({{10, 0}});
  circle.SetCircleDirect(0, GCircle2d(GPoint2d(-10, 0), GPoint2d(0, 0), 10.0, 1.0, GVector2d(), true));
  EXPECT_TRUE(circle.IsHit(GPoint2d(3, 3)));
  EXPECT_FALSE(circle.IsHit(GPoint2d(30, 3)));
  EXPECT_NEAR(circle.GetSpace(), 18 * 100 * std::sin(kPi / 18), 1e-9);
  circle.SetLoop(false);
  EXPECT_FALSE(circle.IsHit(GPoint2d(3, 3)));
}

TEST(PlanFrame, Directions) {
  const GFrame2d f = HalfDisc();
  struct Case {
    GVector2d v;
    double x, y;
  } cases[] = {
      {f.StartEdgeTangent(0), 1, 0},       {f.StartEdgePerpendicular(0), 0, -1},
      {f.EndEdgeTangent(0), 1, 0},         {f.StartEdgeTangent(1), 0, 1},
      {f.StartEdgePerpendicular(1), 1, 0}, {f.EndEdgeTangent(1), 0, -1},
      {f.EndEdgePerpendicular(1), -1, 0},  {f.GetTangent(1, GPoint2d(0, 10)), -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.v.x, c.x, 1e-12);
    EXPECT_NEAR(c.v.y, c.y, 1e-12);
  }
  // Clockwise: the normal points to the centre.
  GFrame2d cw = Polygon({{10, 0}, {-10, 0}});
  cw.SetCircleDirect(0, GCircle2d(GPoint2d(0, -10), GPoint2d(0, 0), 10.0, 1.0, GVector2d(), false));
  EXPECT_NEAR(cw.StartEdgeTangent(0).y, -1.0, 1e-12);
  EXPECT_NEAR(cw.GetTangent(0, GPoint2d(0, -10)).x, -1.0, 1e-12);
  EXPECT_NEAR(cw.GetPerpendicular(0, GPoint2d(0, -10)).y, 1.0, 1e-12);
  // Ellipse: the tangent follows the stretched curve.
  GFrame2d ell = Polygon({{0, -1}, {0, 1}});
  ell.SetCircleDirect(0, GCircle2d(GPoint2d(2, 0), GPoint2d(0, 0), 1.0, 2.0, GVector2d(1, 0), true));
  const GVector2d t = ell.GetTangent(0, GPoint2d(std::sqrt(2.0), -std::sqrt(0.5)));
  EXPECT_NEAR(t.x, 2 / std::sqrt(5.0), 1e-12);
  EXPECT_NEAR(t.y, 1 / std::sqrt(5.0), 1e-12);
}

TEST(PlanFrame, HitTests) {
  const GFrame2d sq = Square();
  EXPECT_TRUE(sq.IsHit(GPoint2d(5, 5)));
  EXPECT_FALSE(sq.IsHit(GPoint2d(15, 5)));
  EXPECT_TRUE(sq.IsHit(GPoint2d(3, 3)));  // on the fan diagonal: counted once
  EXPECT_TRUE(Square(false).IsHit(GPoint2d(5, 5)));
  EXPECT_FALSE(GFrame2d().IsHit(GPoint2d()));

  EXPECT_EQ(sq.IsHitLine(GPoint2d(5, 0.5), 1), 0);
  EXPECT_EQ(sq.IsHitLine(GPoint2d(5, 1), 1), kNone);
  EXPECT_EQ(sq.IsHitLine(GPoint2d(-0.5, 5), 1), 3);
  EXPECT_EQ(Square(false).IsHitLine(GPoint2d(-0.5, 5), 1), kNone);
  EXPECT_EQ(sq.IsHitPoint(GPoint2d(10.05, 0), 0.1), 2);
  EXPECT_EQ(sq.IsHitPoint(GPoint2d(5, 5), 0.1), kNone);

  const GPoint2d p(5, 4);
  EXPECT_EQ(sq.HitLineWithThickness(p, 7, 2), 2);  // preferred though edge 0 is nearer
  EXPECT_EQ(sq.HitLineWithThickness(p, 7, -1), 0);
  EXPECT_EQ(sq.HitLineWithThickness(p, 7, 9), 0);
  EXPECT_EQ(sq.HitLineWithThickness(GPoint2d(5, 5), 5, 4), 0);  // equal scores: the earlier edge
  EXPECT_EQ(sq.HitLineWithThickness(p, 3, 2), kNone);
  EXPECT_EQ(sq.HitLineWithThickness(GPoint2d(11, -0.5), 2, -1), 0);  // the band reaches past the ends
  EXPECT_EQ(Polygon({{0, 0}, {0.005, 0}}, false).HitLineWithThickness(GPoint2d(0, 0), 1, -1), kNone);
  EXPECT_EQ(HalfDisc().HitLineWithThickness(GPoint2d(0, 10.5), 1, -1), 1);
}

TEST(PlanFrame, TransformsAndBounds) {
  GFrame2d f = HalfDisc();
  f += GPoint2d(100, 50);
  EXPECT_PT2(f[0], 90, 50);
  EXPECT_PT2(f.GetCenter(1), 100, 50);
  EXPECT_PT2(f.GetPassPoint(1), 100, 60);
  f -= GPoint2d(100, 50);
  f *= 2.0;
  EXPECT_PT2(f[1], 20, 0);
  EXPECT_EQ(f.GetRadius(1), 20.0);
  EXPECT_PT2(f.GetPassPoint(1), 0, 20);
  f /= 4.0;
  EXPECT_EQ(f.GetRadius(1), 5.0);
  EXPECT_PT2(f[0], -5, 0);

  // Bounds along the frame angle; the first point at the origin stays inside.
  Angled<GFrame2d> turned(45.0);
  turned.Add(GPoint2d(0, 0));
  turned.Add(GPoint2d(10, 10));
  turned.Add(GPoint2d(0, 20));
  SRectangle r;
  turned.GetRect(r);
  EXPECT_NEAR(r.Width(), std::sqrt(200.0), 1e-9);
  EXPECT_NEAR(r.Height(), std::sqrt(200.0), 1e-9);
  EXPECT_TRUE(r.PtInRect(GPoint2d(0, 10)));
  EXPECT_FALSE(r.PtInRect(GPoint2d(10, 0)));
  SRectangle keep;
  Angled<GFrame2d>(30.0).GetRect(keep);
  EXPECT_NEAR(keep.GetAngle().GetAngle(), 30.0, 1e-9);
  SRect2d untouched(1, 2, 3, 4);
  GFrame2d().GetRect(untouched);
  EXPECT_EQ(untouched.right, 3.0);
}
