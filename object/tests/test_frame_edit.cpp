// Editing of the global plan and space frames: arcs stay fitted, refused
// edits change nothing, joins and stretches of paths.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "object/gframe2d.h"
#include "object/gframe3d.h"
#include "object/tests/arc_test_util.h"
#include "object/tests/geom_store.h"

namespace {

using arctest::kNone;
using arctest::kPi;

GFrame2d Plan(std::initializer_list<GPoint2d> pts, bool loop = true) {
  GFrame2d f;
  for (const GPoint2d& p : pts) f.Add(p);
  f.SetLoop(loop);
  return f;
}

GFrame2d Square(bool loop = true) { return Plan({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, loop); }

// Open (10, 0) to (-10, 0) along the counter-clockwise half circle about the
// origin.
GFrame2d HalfCircle() {
  GFrame2d f = Plan({{10, 0}, {-10, 0}}, false);
  f.InsertCircle(0, GPoint2d(0, 10), 1.0);
  return f;
}

template <class F>
geomtest::Bytes Stored(F f) {
  return geomtest::Store([&](CArchive& ar) { f.Serialize(ar, 0); });
}

std::vector<GPoint2d> Points(const GFrame2d& f) {
  std::vector<GPoint2d> v;
  for (int i = 0; i < f.GetSize(); ++i) v.push_back(f[i]);
  return v;
}

void ExpectPoints(const GFrame2d& f, std::vector<GPoint2d> ex) {
  ASSERT_EQ(f.GetSize(), static_cast<int>(ex.size()));
  for (size_t i = 0; i < ex.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_PT2(f[static_cast<int>(i)], ex[i].x, ex[i].y);
  }
}

// The arc of edge i passes through both end vertices.
void ExpectFitted(const GFrame2d& f, int i) {
  ASSERT_TRUE(f.IsCircle(i));
  const GCircle2d& c = f.Circle(i);
  EXPECT_NEAR(GPoint2d::GetLength(c.center, f[i]), c.radius, 1e-7);
  EXPECT_NEAR(GPoint2d::GetLength(c.center, f[f.Next(i)]), c.radius, 1e-7);
  EXPECT_NEAR(GPoint2d::GetLength(c.center, c.pass), c.radius, 1e-7);
}

}  // namespace

// ---- plan frame ------------------------------------------------------------------

TEST(PlanFrameEdit, AddRefitsTheArcBefore) {
  GFrame2d f = HalfCircle();
  f.Add(GPoint2d(0, -10));  // the arc of vertex 1 is refitted once it has an end
  f.InsertCircle(1, GPoint2d(-10 * std::cos(kPi / 4), -10 * std::sin(kPi / 4)), 1.0);
  f.Add(GPoint2d(10, 0));
  ExpectFitted(f, 1);
  EXPECT_NEAR(f.GetRadius(1), 10.0, 1e-9);
}

TEST(PlanFrameEdit, InsertSnapsAndSplitsArcs) {
  GFrame2d line = Plan({{0, 0}, {10, 0}}, false);
  EXPECT_EQ(line.InsertAt(0, GPoint2d(5, 3), true), 1);
  ExpectPoints(line, {{0, 0}, {5, 0}, {10, 0}});
  EXPECT_EQ(line.InsertAt(0, GPoint2d(20, 3), true), 1);  // the foot is not limited to the edge
  EXPECT_PT2(line[1], 20, 0);

  GFrame2d five = Plan({{0, 0}, {1, 0}, {2, 1}, {1, 2}, {0, 1}});
  const geomtest::Bytes before = Stored(five);
  EXPECT_EQ(five.InsertAt(5, GPoint2d(1, 1), true), kNone);
  EXPECT_EQ(five.InsertAt(-1, GPoint2d(1, 1), false), kNone);
  EXPECT_EQ(Stored(five), before);

  GFrame2d arc = HalfCircle();
  EXPECT_EQ(arc.InsertAt(0, GPoint2d(0, 14), true), 1);  // snapped onto the circle
  EXPECT_PT2(arc[1], 0, 10);
  const double h = 10 * std::sqrt(0.5);
  EXPECT_PT2(arc.GetPassPoint(0), h, h);
  EXPECT_PT2(arc.GetPassPoint(1), -h, h);
  ExpectFitted(arc, 0);
  ExpectFitted(arc, 1);
  EXPECT_PT2(arc.GetCenter(1), 0, 0);

  // Removing the vertex between two arcs of one circle merges them again.
  arc.RemoveAt(1);
  ASSERT_EQ(arc.GetSize(), 2);
  ExpectFitted(arc, 0);
  EXPECT_PT2(arc.GetPassPoint(0), 0, 10);
  EXPECT_NEAR(arc.GetRadius(0), 10, 1e-9);

  // Between an arc and a straight edge the edge before becomes straight.
  GFrame2d mixed = HalfCircle();
  mixed.Add(GPoint2d(-10, -10));
  mixed.RemoveAt(1);
  EXPECT_FALSE(mixed.IsCircle(0));
  GFrame2d two = Plan({{0, 0}, {10, 0}}, false);
  two.RemoveAt(0);
  EXPECT_EQ(two.GetSize(), 2);
}

TEST(PlanFrameEdit, RefusedEditsChangeNothing) {
  GFrame2d f = HalfCircle();
  f.Add(GPoint2d(-10, -10));
  f.SetLoop(true);
  const geomtest::Bytes before = Stored(f);
  f.SetPassPoint(0, GPoint2d(3, 0));    // on the chord: no arc fits
  f.SetPassPoint(0, GPoint2d(10, 0));   // on an end vertex
  f.SetPoint(1, GPoint2d(-10, -10));    // onto the next vertex
  f.SetPoint(1, GPoint2d(0, 10));       // onto the arc's pass point
  f.SetPoint(0, GPoint2d(10, 20));      // collinear with the arc's pass point and end
  EXPECT_EQ(Stored(f), before);

  f.SetPassPoint(0, GPoint2d(0, -10));  // the other side: the arc turns clockwise
  ExpectFitted(f, 0);
  EXPECT_FALSE(f.Circle(0).ccw);
  f.SetPoint(1, GPoint2d(-8, 6));  // a point of the same circle
  ExpectFitted(f, 0);
  EXPECT_NEAR(f.GetRadius(0), 10, 1e-9);
}

TEST(PlanFrameEdit, CentreRadiusRatio) {
  GFrame2d f = HalfCircle();
  f.Add(GPoint2d(-10, -10));
  f.Add(GPoint2d(10, -10));
  f.SetCenter(0, GPoint2d(0, 5));  // the arc moves with both its vertices
  EXPECT_PT2(f[0], 10, 5);
  EXPECT_PT2(f[1], -10, 5);
  EXPECT_PT2(f.GetPassPoint(0), 0, 15);
  const geomtest::Bytes moved = Stored(f);
  f.SetCenter(0, GPoint2d(0, -10));  // vertex 0 would land on (10, -10), its previous vertex
  EXPECT_EQ(Stored(f), moved);
  GFrame3d space;
  space.Add(GPoint3d(10, 0, 0));
  space.Add(GPoint3d(-10, 0, 0));
  space.Add(GPoint3d(0, -10, 0));
  space.InsertCircle(0, GPoint3d(0, 10, 0));
  space.SetCenter(0, GPoint3d(0, 0, 5));  // the arc and both its vertices rise by 5
  EXPECT_PT3(space[0], 10, 0, 5);
  EXPECT_PT3(space[1], -10, 0, 5);
  EXPECT_PT3(space.GetPassPoint(0), 0, 10, 5);
  f.SetRadius(0, 20);
  ExpectFitted(f, 0);
  EXPECT_NEAR(f.GetRadius(0), 20, 1e-9);
  f.SetRatio(0, 2.0);
  EXPECT_EQ(f.GetRatio(0), 2.0);
}

TEST(PlanFrameEdit, TurnMirrorAndFit) {
  GFrame2d f = HalfCircle();
  f.SetAngle(SRadian(90.0), GPoint2d(0, 0));
  EXPECT_PT2(f[0], 0, 10);
  EXPECT_PT2(f[1], 0, -10);
  EXPECT_PT2(f.GetPassPoint(0), -10, 0);
  EXPECT_NEAR(f.Circle(0).axis.y, 1.0, 1e-12);
  ExpectFitted(f, 0);

  GFrame2d m = HalfCircle();
  m.SetReverse(SRadian(90.0), GPoint2d(0, 0));  // across the x axis
  EXPECT_PT2(m.GetPassPoint(0), 0, -10);
  EXPECT_FALSE(m.Circle(0).ccw);

  GFrame2d s = Square();
  s.SetRect(SRect2d(100, 100, 120, 130));
  ExpectPoints(s, {{100, 100}, {120, 100}, {120, 130}, {100, 130}});

  GFrame2d r = Square();
  r.SetRect(SRectangle(GPoint2d(0, 0), GPoint2d(-20, 5), SRadian(90.0)));
  EXPECT_NEAR(r.GetAngle().GetAngle(), 90.0, 1e-9);
  ExpectPoints(r, {{0, 0}, {0, 5}, {-20, 5}, {-20, 0}});

  // A frame without extent is moved, not scaled into non-finite values.
  GFrame2d flat = Plan({{0, 0}, {10, 0}}, false);
  flat.SetRect(SRect2d(0, 5, 20, 5));
  ExpectPoints(flat, {{0, 5}, {20, 5}});
}

TEST(PlanFrameEdit, AdvancedSetup) {
  GFrame2d f = Plan({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}});
  f.AdvancedSetupFrame();
  ExpectPoints(f, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});

  // Every vertex on one spot: the walk ends once removals are refused.
  GFrame2d dot = Plan({{1, 1}, {1, 1}, {1, 1}, {1, 1}});
  dot.AdvancedSetupFrame();
  EXPECT_EQ(dot.GetSize(), 2);

  // An arc too short to give points of its own becomes straight.
  const double c5 = std::cos(kPi / 36), s5 = std::sin(kPi / 36);  // a chord at 5 degrees
  GFrame2d tiny = Plan({{0, 0}, {c5, s5}, {5, 5}});
  tiny.InsertCircle(0, GPoint2d(0.5 * c5 - 0.001 * s5, 0.5 * s5 + 0.001 * c5), 1.0);  // sweeps 0.46 degrees
  ASSERT_GT(tiny.GetRadius(0), 0.0);
  tiny.AdvancedSetupFrame();
  EXPECT_FALSE(tiny.IsCircle(0));
}

TEST(PlanFrameEdit, AppendAndUnion) {
  GFrame2d a = Square();
  EXPECT_TRUE(a.Append(Square()));
  EXPECT_EQ(a.GetSize(), 10);
  EXPECT_TRUE(a.IsLoop());
  GFrame2d open = Square(false);
  EXPECT_FALSE(open.Append(Square()));
  EXPECT_EQ(open.GetSize(), 4);

  struct Case {
    std::vector<GPoint2d> a, b, result;
    bool ok, loop;
  } cases[] = {
      {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{0, 0}, {10, 0}, {10, 10}}, true, false},
      {{{0, 0}, {10, 0}, {10, 10}}, {{10, 10}, {0, 10}, {0, 0}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, true},
      {{{10, 0}, {10, 10}}, {{0, 0}, {10, 0}}, {{0, 0}, {10, 0}, {10, 10}}, true, false},          // f before
      {{{0, 0}, {10, 0}}, {{10, 10}, {10, 0}}, {{0, 0}, {10, 0}, {10, 10}}, true, false},          // last ends meet
      {{{10, 0}, {10, 10}}, {{10, 0}, {0, 0}}, {{0, 0}, {10, 0}, {10, 10}}, true, false},          // first ends meet
      {{{0, 0}, {10, 0}}, {{20, 0}, {30, 0}}, {{0, 0}, {10, 0}}, false, false},
  };
  for (const Case& c : cases) {
    GFrame2d f, g;
    for (auto p : c.a) f.Add(p);
    for (auto p : c.b) g.Add(p);
    f.SetLoop(false);
    g.SetLoop(false);
    EXPECT_EQ(f.Union(g), c.ok);
    ExpectPoints(f, c.result);
    EXPECT_EQ(f.IsLoop(), c.loop);
  }
  GFrame2d closed = Square();
  EXPECT_FALSE(closed.Union(Plan({{0, 0}, {5, 5}}, false), SRadian(30.0)));
  EXPECT_NEAR(closed.GetAngle().GetAngle(), 30.0, 1e-9);  // the angle stays set

  // Joined reversed, each arc of f lands on its own edge running the other way.
  GFrame2d line = Plan({{20, 0}, {-10, 0}}, false);
  EXPECT_TRUE(line.Union(HalfCircle()));
  ExpectPoints(line, {{20, 0}, {-10, 0}, {10, 0}});
  EXPECT_FALSE(line.IsCircle(0));
  ExpectFitted(line, 1);
  EXPECT_FALSE(line.Circle(1).ccw);
  EXPECT_PT2(line.GetPassPoint(1), 0, 10);
}

TEST(PlanFrameEdit, PartOfFrame) {
  struct Case {
    double from, to;
    bool loop;
    std::vector<GPoint2d> result;
  } cases[] = {
      {5, 25, true, {{5, 0}, {10, 0}, {10, 10}, {5, 10}}},
      {35, 5, true, {{0, 5}, {0, 0}, {5, 0}}},  // runs on to 45
      {-5, 5, true, {{0, 5}, {0, 0}, {5, 0}}},  // a negative start counts from the end
      {0, 10, true, {{0, 0}, {10, 0}}},
      {25, 35, false, {{5, 10}, {-5, 10}}},  // beyond the end along the last edge
  };
  for (const Case& c : cases) {
    const GFrame2d part = Square(c.loop).GetPartOfFrame(c.from, c.to);
    EXPECT_FALSE(part.IsLoop());
    ExpectPoints(part, c.result);
  }

  const GFrame2d arc = HalfCircle().GetPartOfFrame(0, 10 * kPi / 2);
  ASSERT_EQ(arc.GetSize(), 2);
  EXPECT_PT2(arc[1], 0, 10);
  ExpectFitted(arc, 0);
  EXPECT_NEAR(arc.GetRadius(0), 10, 1e-7);

  // Stretches of no length and paths of no length end.
  EXPECT_LE(Square().GetPartOfFrame(10, 10).GetSize(), 2);
  EXPECT_EQ(Plan({{3, 3}, {3, 3}}).GetPartOfFrame(5, 1).GetSize(), 0);
  EXPECT_EQ(Square().CopyToLeft(100).GetSize(), 0);
  EXPECT_TRUE(Square().CopyToRight(100).IsLoop());
}

TEST(PlanFrameEdit, InsertPointOnLine) {
  GFrame2d f = Plan({{0, 0}, {10, 0}, {10, 10}}, false);
  GPoints2d pts;
  EXPECT_FALSE(f.InsertPointOnLine(pts, 1.0));
  pts.Add(GPoint2d(4, 3));
  pts.Add(GPoint2d(12, 6));
  pts.Add(GPoint2d(0, 0));  // already a vertex
  EXPECT_TRUE(f.InsertPointOnLine(pts, 1.0));
  // Each point's foot goes onto every edge it falls on.
  ExpectPoints(f, {{0, 0}, {4, 0}, {10, 0}, {10, 3}, {10, 6}, {10, 10}});
}

// ---- space frame -----------------------------------------------------------------

namespace {

GFrame3d Space(std::initializer_list<GPoint3d> pts, bool loop = true, int type = kCircleRing2d) {
  GFrame3d f;
  for (const GPoint3d& p : pts) f.Add(p);
  f.SetLoop(loop);
  f.SetType(type);
  return f;
}

}  // namespace

TEST(SpaceFrameEdit, InsertRemoveAndRefusals) {
  GFrame3d f = Space({{0, 0, 0}, {10, 0, 10}, {10, 10, 0}});
  EXPECT_EQ(f.InsertAt(3, GPoint3d(1, 1, 1), true), kNone);
  EXPECT_EQ(f.InsertAt(-1, GPoint3d(1, 1, 1), false), kNone);
  EXPECT_EQ(f.InsertAt(0, GPoint3d(5, 3, 0), true), 1);  // no snapping in space
  EXPECT_PT3(f[1], 5, 3, 0);
  EXPECT_EQ(f.InsertAt(3, GPoint3d(0, 5, 0), false), 0);  // after the last: vertex 0
  EXPECT_EQ(f.GetSize(), 5);

  // A plan ring from (10, 0, 0) to (-10, 0, 4) through (0, 10, 2), split at (0, 10).
  GFrame3d arc = Space({{10, 0, 0}, {-10, 0, 4}}, false);
  arc.InsertCircle(0, GPoint3d(0, 10, 2));
  ASSERT_TRUE(arc.IsCircle(0));
  EXPECT_EQ(arc.Circle(0).type, kCircleRing2d);
  EXPECT_EQ(arc.InsertAt(0, GPoint3d(0, 10, 2), false), 1);
  const double h = 10 * std::sqrt(0.5);
  EXPECT_PT3(arc.GetPassPoint(0), h, h, 1);
  EXPECT_PT3(arc.GetPassPoint(1), -h, h, 3);

  arc.RemoveAt(1);  // never merged: the edge before becomes straight
  EXPECT_EQ(arc.GetSize(), 2);
  EXPECT_FALSE(arc.IsCircle(0));
  arc.RemoveAt(0);
  EXPECT_EQ(arc.GetSize(), 2);

  GFrame3d ring = Space({{10, 0, 0}, {-10, 0, 0}, {0, -10, 0}});
  ring.InsertCircle(0, GPoint3d(0, 10, 0));
  const geomtest::Bytes before = Stored(ring);
  ring.SetPoint(1, GPoint3d(0, -10, 7));   // the next vertex in plan
  ring.SetPassPoint(0, GPoint3d(10, 0, 3));  // above vertex 0
  ring.SetPoint(0, GPoint3d(10, 20, 0));   // collinear with the arc's pass point and end
  EXPECT_EQ(Stored(ring), before);

  // Rings in space compare in space: the same plan spot at another height is a move.
  GFrame3d space = Space({{0, 0, 0}, {10, 0, 0}, {0, 0, 5}}, true, kCircleRing3d);
  space.SetPoint(1, GPoint3d(0, 0, 0.5));
  EXPECT_PT3(space[1], 0, 0, 0.5);
}

TEST(SpaceFrameEdit, TurnAndFit) {
  GFrame3d f = Space({{10, 0, 5}, {20, 0, 5}, {20, 10, 7}});
  f.SetAngle(SRadian(90.0), GPoint2d(0, 0));
  EXPECT_PT3(f[0], 0, 10, 5);

  GFrame3d plan = Space({{0, 0, 5}, {10, 0, 5}, {10, 10, 7}});
  plan.SetRect(SRect2d(0, 0, 20, 20));  // heights kept
  EXPECT_PT3(plan[2], 20, 20, 7);
  plan.SetRect(SRect3d(0, 0, 0, 20, 20, 4));  // heights mapped into the depth
  EXPECT_PT3(plan[0], 0, 0, 0);
  EXPECT_PT3(plan[2], 20, 20, 4);
  plan.SetRect(SRectangle(GPoint2d(0, 0), GPoint2d(10, 10), SRadian(0.0)));  // heights become 0
  for (int i = 0; i < plan.GetSize(); ++i) EXPECT_EQ(plan[i].z, 0.0);
  EXPECT_PT3(plan[2], 10, 10, 0);
}
