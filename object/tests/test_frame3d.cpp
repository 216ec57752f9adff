// The global space frame: conversions to and from plan frames, types,
// tessellation, lengths, directions, bounds, hit tests and stored layouts.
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


GFrame3d Frame3(std::initializer_list<GPoint3d> pts, bool loop = true) {
  GFrame3d f;
  for (const GPoint3d& p : pts) f.TFrame::Add(p);  // raw: coincident points stay
  f.SetLoop(loop);
  return f;
}

GCircle2d PlanArc(double radius) { return GCircle2d(GPoint2d(1, 2), GPoint2d(3, 4), radius, 1.5, GVector2d(0, 1), false); }

// A quarter-turn spiral from (10, 0, 0) to (0, 10, 300) about the z axis.
GFrame3d QuarterSpiral() {
  GFrame3d f = Frame3({{10, 0, 0}, {0, 10, 300}}, false);
  f.SetCircleDirect(0, GCircle3d(2, GPoint3d(10 * std::cos(kPi / 4), 10 * std::sin(kPi / 4), 150),
                                 GPoint3d(0, 0, 150), 10.0, 1.0, GVector2d(), true));
  f.SetType(2);
  return f;
}

}  // namespace

TEST(SpaceFrame, DefaultsAndPlanConversion) {
  const GFrame3d d;
  EXPECT_TRUE(d.IsLoop());
  EXPECT_EQ(d.GetType(), 0);
  EXPECT_EQ(d.GetSize(), 0);
  EXPECT_EQ(d.GetLineLength(), 0.0);

  Angled<GFrame2d> plan(30.0);
  plan.Add(GPoint2d(0, 0));
  plan.Add(GPoint2d(10, 0));
  plan.Add(GPoint2d(10, 10));
  plan.SetLoop(false);
  plan.SetCircleDirect(2, PlanArc(7));  // the open end's arc is kept too

  const GFrame3d made(plan);
  EXPECT_TRUE(made.IsLoop());
  EXPECT_EQ(made.GetAngle().GetRadian(), 0.0);
  ASSERT_EQ(made.GetSize(), 3);
  EXPECT_PT3(made[1], 10, 0, 0);
  ASSERT_TRUE(made.IsCircle(2));
  EXPECT_FALSE(made.IsCircle(0));
  EXPECT_EQ(made.Circle(2).type, 0);
  EXPECT_PT3(made.Circle(2).center, 3, 4, 0);
  EXPECT_EQ(made.Circle(2).radius, 7.0);
  EXPECT_FALSE(made.Circle(2).ccw);

  // Assignment keeps the space frame's own angle and loop flag; surplus
  // vertices go with their arcs, and earlier arcs are released.
  Angled<GFrame3d> target(30.0);
  for (int i = 0; i < 5; ++i) {
    target.Add(GPoint3d(i, i, i));
    target.InsertCircle(i);
  }
  target.SetLoop(false);
  target.SetType(2);
  static_cast<GFrame3d&>(target) = plan;
  EXPECT_FALSE(target.IsLoop());
  EXPECT_NEAR(target.GetAngle().GetAngle(), 30.0, 1e-9);
  EXPECT_EQ(target.GetType(), 0);
  ASSERT_EQ(target.GetSize(), 3);
  EXPECT_FALSE(target.IsCircle(0));
  EXPECT_FALSE(target.IsCircle(1));
  EXPECT_TRUE(target.IsCircle(2));
  EXPECT_PT3(target[2], 10, 10, 0);
}

TEST(SpaceFrame, PlanCopyOfSpaceFrame) {
  Angled<GFrame3d> space(45.0);
  space.Add(GPoint3d(0, 0, 5));
  space.Add(GPoint3d(10, 0, 6));
  space.Add(GPoint3d(10, 10, 7));
  space.SetCircleDirect(1, GCircle3d(2, GPoint3d(12, 5, 9), GPoint3d(5, 5, 9), 7.0, 1.0, GVector2d(), false));
  space.SetCircleDirect(2, GCircle3d(2, GPoint3d(1, 1, 1), GPoint3d(2, 2, 2), 3.0, 1.0, GVector2d(), true));

  GFrame2d plan;
  for (int i = 0; i < 4; ++i) {
    plan.Add(GPoint2d(i, 0));
    plan.InsertCircle(i);
  }
  plan = space;
  EXPECT_TRUE(plan.IsLoop());
  EXPECT_NEAR(plan.GetAngle().GetAngle(), 45.0, 1e-9);
  ASSERT_EQ(plan.GetSize(), 3);
  EXPECT_NEAR(plan[2].y, 10.0, 1e-12);
  EXPECT_FALSE(plan.IsCircle(0));
  ASSERT_TRUE(plan.IsCircle(1));
  EXPECT_EQ(plan.Circle(1).type, 0);
  EXPECT_NEAR(plan.Circle(1).center.x, 5.0, 1e-12);
  EXPECT_FALSE(plan.Circle(1).ccw);
  EXPECT_TRUE(plan.IsCircle(2));

  space.SetLoop(false);  // the open end's arc is not part of the plan outline
  const GFrame2d open(space);
  EXPECT_FALSE(open.IsLoop());
  EXPECT_TRUE(open.IsCircle(1));
  EXPECT_FALSE(open.IsCircle(2));

  // One edge of a plan frame as an open space frame at z = 0.
  const GFrame3d line = open.GetLine(1);
  EXPECT_FALSE(line.IsLoop());
  EXPECT_EQ(line.GetType(), 0);
  EXPECT_EQ(line.GetAngle().GetRadian(), 0.0);
  ASSERT_EQ(line.GetSize(), 2);
  EXPECT_PT3(line[0], 10, 0, 0);
  EXPECT_PT3(line[1], 10, 10, 0);
  ASSERT_TRUE(line.IsCircle(0));
  EXPECT_PT3(line.Circle(0).pass, 12, 5, 0);
  EXPECT_FALSE(line.IsCircle(1));
  EXPECT_EQ(open.GetLine(2).GetSize(), 2);
  EXPECT_PT3(open.GetLine(2)[1], 0, 0, 0);  // wraps to vertex 0
}

TEST(SpaceFrame, TypeEdgesAndTransformations) {
  GFrame3d f = QuarterSpiral();
  f.SetType(1);
  EXPECT_EQ(f.GetType(), 1);
  EXPECT_EQ(f.Circle(0).type, 1);
  EXPECT_PT3(f.Circle(0).center, 0, 0, 150);

  Angled<GFrame3d> g(20.0);
  g.Add(GPoint3d(0, 0, 1));
  g.Add(GPoint3d(5, 0, 2));
  g.Add(GPoint3d(5, 5, 3));
  g.SetCircleDirect(2, GCircle3d(2, GPoint3d(1, 1, 1), GPoint3d(2, 2, 2), 3.0, 1.0, GVector2d(), true));
  g.SetType(2);
  const GFrame3d line = g.GetLine(2);
  EXPECT_FALSE(line.IsLoop());
  EXPECT_EQ(line.GetType(), 2);
  EXPECT_EQ(line.GetAngle().GetRadian(), 0.0);
  EXPECT_PT3(line[0], 5, 5, 3);
  EXPECT_PT3(line[1], 0, 0, 1);
  ASSERT_TRUE(line.IsCircle(0));
  EXPECT_EQ(line.Circle(0).radius, 3.0);

  g += GPoint3d(1, 2, 3);
  EXPECT_PT3(g[0], 1, 2, 4);
  EXPECT_PT3(g.GetCenter(2), 3, 4, 5);
  EXPECT_PT3(g.GetPassPoint(2), 2, 3, 4);
  g -= GPoint3d(1, 2, 3);
  EXPECT_PT3(g.GetCenter(2), 2, 2, 2);
  EXPECT_EQ(g.GetRadius(2), 3.0);
}

TEST(SpaceFrame, LengthsAndTessellation) {
  const GFrame3d sp = QuarterSpiral();
  EXPECT_NEAR(sp.GetLineLength(0), std::hypot(5 * kPi, 300.0), 1e-9);
  EXPECT_EQ(sp.GetLineLength(1), 0.0);  // not an edge of the open frame
  EXPECT_NEAR(sp.GetLineLength(), std::hypot(5 * kPi, 300.0), 1e-9);

  const GFrame3d tri = Frame3({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
  EXPECT_DOUBLE_EQ(tri.GetLineLength(), 12.0);
  EXPECT_EQ(tri.GetLineLength(3), 0.0);
  EXPECT_EQ(tri.GetLineLength(-1), 0.0);

  const GPoints3d pts = sp.Transform();
  ASSERT_EQ(pts.GetSize(), 10);  // the start (the arc's first point), 8 more, the end vertex
  for (int i = 0; i < 9; ++i) {
    EXPECT_NEAR(pts[i].z, 300.0 * i / 9, 1e-9);
    EXPECT_NEAR(std::hypot(pts[i].x, pts[i].y), 10.0, 1e-9);
  }
  EXPECT_PT3(pts[9], 0, 10, 300);
  const GPoints3d edge = sp.Transform(0);
  EXPECT_EQ(edge.GetSize(), 10);
  GPoints3d out;
  out.Add(GPoint3d(7, 7, 7));
  EXPECT_EQ(tri.Transform(out), 4);
  EXPECT_EQ(tri.Transform(2, out), 6);
  EXPECT_PT3(out[5], 0, 0, 0);
}

TEST(SpaceFrame, Directions) {
  const GFrame3d sp = QuarterSpiral();
  const GVector3d t = sp.StartEdgeTangent3d(0);
  const double rise = 300 / (kPi / 2);  // per radian, against a plan part of length 10
  const double len = std::hypot(10.0, rise);
  EXPECT_NEAR(t.x, 0.0, 1e-12);
  EXPECT_NEAR(t.y, 10 / len, 1e-12);
  EXPECT_NEAR(t.z, rise / len, 1e-12);
  EXPECT_NEAR(sp.StartEdgeTangent(0).y, 1.0, 1e-12);
  EXPECT_NEAR(sp.StartEdgePerpendicular(0).x, 1.0, 1e-12);
  EXPECT_NEAR(sp.EndEdgeTangent(0).x, -1.0, 1e-12);
  EXPECT_NEAR(sp.EndEdgeTangent3d(0).x, -10 / len, 1e-12);
  EXPECT_NEAR(sp.GetStartAngle(0).GetAngle(), 90.0, 1e-9);
  EXPECT_NEAR(sp.GetEndAngle(0).GetAngle(), 180.0, 1e-9);

  // A plan ring on a sloping plane: the tangent lies in the plane.
  const GPoint3d s(10, 0, 0), e(-10, 0, 10);
  GFrame3d ring = Frame3({s, e}, false);
  GCircle3d arc(0, GPoint3d(0, 10, 5), GPoint3d(), 0.0, 1.0, GVector2d(), true);
  ASSERT_TRUE(arc.Setup(s, e));
  ring.SetCircleDirect(0, arc);
  const GVector3d n(s, e, arc.pass);
  for (const GPoint3d& p : {s, arc.pass, e}) EXPECT_NEAR(n * ring.GetTangent3d(0, p), 0.0, 1e-12);
  EXPECT_NEAR(ring.StartEdgeTangent3d(0).z, 0.0, 1e-12);  // level where the plane's slope is across

  // A ring in space leaves its start towards its pass point.
  GFrame3d space = Frame3({{10, 0, 0}, {-10, 0, 0}}, false);
  space.SetCircleDirect(0, GCircle3d(1, GPoint3d(0, 5, 8.660254037844386), GPoint3d(), 10.0, 1.0, GVector2d(), true));
  space.SetType(1);
  const GVector3d t1 = space.StartEdgeTangent3d(0);
  EXPECT_NEAR(t1.y, 0.5, 1e-12);
  EXPECT_NEAR(t1.z, std::sqrt(0.75), 1e-12);
  EXPECT_NEAR(space.StartEdgeTangent(0).y, 1.0, 1e-12);
  EXPECT_EQ(space.GetStartAngle(0).GetRadian(), 0.0);
  EXPECT_EQ(space.GetEndAngle(0).GetRadian(), 0.0);

  // Unknown kinds and straight edges.
  space.SetType(5);
  EXPECT_EQ(space.GetTangent(0, GPoint3d(10, 0, 0)).x, 1.0);
  EXPECT_TRUE(space.GetTangent3d(0, GPoint3d(10, 0, 0)).IsZero());
  EXPECT_EQ(space.GetPerpendicular(0, GPoint3d(10, 0, 0)).x, 1.0);
  const GFrame3d straight = Frame3({{0, 0, 0}, {3, 4, 12}}, false);
  EXPECT_NEAR(straight.StartEdgeTangent3d(0).z, 12.0 / 13.0, 1e-12);
  EXPECT_NEAR(straight.EndEdgeTangent(0).x, 0.6, 1e-12);
  EXPECT_NEAR(straight.StartEdgePerpendicular(0).x, 0.8, 1e-12);
  EXPECT_NEAR(straight.EndEdgePerpendicular(0).y, -0.6, 1e-12);
}

TEST(SpaceFrame, BoundsAndHitTests) {
  const GFrame3d sq = Frame3({{0.4, 0.4, 0}, {10.4, 0.4, 0}, {10.4, 10.4, 5}, {0.4, 10.4, 0}});
  SRect2d r;
  sq.GetRect(r);
  EXPECT_TRUE(r == SRect2d(0.4, 0.4, 10.4, 10.4));
  SRect3d box;
  sq.GetRect(box);
  EXPECT_TRUE(box == SRect3d(0.4, 0.4, 0, 10.4, 10.4, 5));
  SRect3d keep(1, 1, 1, 2, 2, 2);
  GFrame3d().GetRect(keep);
  EXPECT_TRUE(keep == SRect3d(1, 1, 1, 2, 2, 2));

  const GFrame3d tri = Frame3({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
  EXPECT_TRUE(tri.IsHit(GPoint2d(9, 9)));  // a box test, not a polygon test
  EXPECT_FALSE(tri.IsHit(GPoint2d(11, 5)));
  EXPECT_FALSE(GFrame3d().IsHit(GPoint2d(0, 0)));
  Angled<GFrame3d> turned(45.0);
  turned.Add(GPoint3d(0, 0, 0));
  turned.Add(GPoint3d(10, 10, 0));
  turned.Add(GPoint3d(0, 20, 0));
  EXPECT_TRUE(turned.IsHit(GPoint2d(0, 10)));
  EXPECT_FALSE(turned.IsHit(GPoint2d(10, 0)));

  const GFrame3d open = Frame3({{0, 0, 0}, {10, 0, 1}, {10, 10, 2}}, false);
  EXPECT_EQ(open.IsHitLine(GPoint2d(5, 5), 0.1), 2);  // the closing edge counts as well
  EXPECT_EQ(open.IsHitLine(GPoint2d(5, 0.05), 0.1), 0);
  EXPECT_EQ(open.IsHitLine(GPoint2d(10, 0), 0.1), kNone);  // end vertices are no hit
  EXPECT_EQ(open.IsHitLine(GPoint2d(10.05, 5), 0.1), 1);
  EXPECT_EQ(Frame3({{0, 0, 0}}).IsHitLine(GPoint2d(0, 0), 1), kNone);
  EXPECT_EQ(Frame3({{0, 0, 0}, {0, 0, 5}}).IsHitLine(GPoint2d(0, 0), 1), kNone);
  const GFrame3d sp = QuarterSpiral();
  EXPECT_EQ(sp.IsHitLine(GPoint2d(0, 10.05), 0.1), 0);

  EXPECT_EQ(sp.IsHitPoint(GPoint2d(0.05, 10), 0.1), 2);
  EXPECT_EQ(sp.IsHitPoint(GPoint2d(7.07, 7.07), 0.1), 1);
  EXPECT_EQ(sp.IsHitPoint(GPoint2d(5, 5), 0.1), kNone);
}

// ---- stored layouts -------------------------------------------------------------

namespace {

// Two vertices, a spiral arc on vertex 0, open, type 2.
GFrame3d StoredSpaceFrame() {
  GFrame3d f = Frame3({{0, 0, 1}, {10, 0, 2}}, false);
  f.SetCircleDirect(0, GCircle3d(2, GPoint3d(5, 5, 1.5), GPoint3d(5, 0, 1.5), 5.0, 1.0, GVector2d(), true));
  f.SetType(2);
  return f;
}

Golden OldVertices() {  // count, then has-arc, old arc, old point per vertex
  return Golden()
      .i32(2)
      .i32(1)
      .d(5).d(1).d(5).d(5).d(1.5).d(5).d(0).d(1.5).i32(1).i32(2).d(1).d(0).d(0).d(1)
      .d(0).d(0).d(1)
      .i32(0)
      .d(10).d(0).d(2);
}

Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace

TEST(SpaceFrameStorage, CurrentLayout) {
  GFrame3d f = StoredSpaceFrame();
  const Bytes bytes = geomtest::Store([&](CArchive& ar) { f.Serialize(ar, 0); });
  const Bytes exp = Golden()
                        .u16(2)
                        .d(0).d(0).d(1).u8(1)
                        .i32(2).d(5).d(1).u8(1).d(5).d(5).d(1.5).d(5).d(0).d(1.5).d(1).d(0).d(1)
                        .d(10).d(0).d(2).u8(0)
                        .d(0.0).u8(0)
                        .i32(2);
  EXPECT_EQ(bytes, exp);
  GFrame3d back;
  geomtest::Load(bytes, [&](CArchive& ar) { back.Serialize(ar, 0); });
  EXPECT_EQ(back.GetType(), 2);
  EXPECT_FALSE(back.IsLoop());
  ASSERT_TRUE(back.IsCircle(0));
  EXPECT_TRUE(back.Circle(0) == f.Circle(0));
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { back.Serialize(ar, 0); }), bytes);
}

TEST(SpaceFrameStorage, OldLayouts) {
  GFrame3d f = StoredSpaceFrame();
  const Bytes v0 = Joined({OldVertices(), Golden().i32(2)});
  const Bytes v1 = Joined({Golden().i32(10), OldVertices(), Golden().d(0.0).i32(2).i32(0)});
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { f.SerializeOld(ar, 0); }), v0);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { f.SerializeOld(ar, 1); }), v1);
  EXPECT_TRUE(geomtest::Store([&](CArchive& ar) { f.SerializeOld(ar, 7); }).empty());

  // Version 0: no angle; reading opens the frame and keeps its angle.
  Angled<GFrame3d> back(30.0);
  geomtest::Load(v0, [&](CArchive& ar) { back.SerializeOld(ar, 0); });
  EXPECT_FALSE(back.IsLoop());
  EXPECT_NEAR(back.GetAngle().GetAngle(), 30.0, 1e-9);
  EXPECT_EQ(back.GetType(), 2);
  EXPECT_TRUE(back.Circle(0) == f.Circle(0));
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { back.SerializeOld(ar, 0); }), v0);

  // Version 1 with an angle and a closed flag.
  const Bytes v1b = Joined({Golden().i32(10), OldVertices(), Golden().d(0.25).i32(2).i32(1)});
  GFrame3d b1 = Frame3({{9, 9, 9}}, false);
  geomtest::Load(v1b, [&](CArchive& ar) { b1.SerializeOld(ar, 1); });
  EXPECT_TRUE(b1.IsLoop());
  EXPECT_EQ(b1.GetAngle().GetRadian(), 0.25);
  EXPECT_EQ(b1.GetSize(), 2);
  EXPECT_EQ(geomtest::Store([&](CArchive& ar) { b1.SerializeOld(ar, 1); }), v1b);

  Bytes cut = v1b;
  cut.resize(cut.size() - 2);
  GFrame3d c;
  EXPECT_THROW(geomtest::Load(cut, [&](CArchive& ar) { c.SerializeOld(ar, 1); }), CArchiveException);
}
