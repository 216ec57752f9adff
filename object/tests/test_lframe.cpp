// Base-relative plan and space frames: conversion through a turned and scaled
// base, moving to another base, edits through global frames, stored layouts
// and the small differences between the plan and the space frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "object/lframe2d.h"
#include "object/lframe3d.h"
#include "object/tests/arc_test_util.h"
#include "object/tests/geom_store.h"

using geomtest::Bytes;
using geomtest::Golden;

namespace {

using arctest::kNone;

// Turned by 90 degrees, lengths doubled: local (x, y) of base 1 lies at
// (100 - 2y, 2x) globally.
GBase TurnedBase() {
  GBase b(SRadian(90.0), 2.0);
  b[1] = GPoint3d(100, 0, 0);
  b[2] = GPoint3d(0, 100, 10);
  return b;
}

GBase PlainBase() {
  GBase b(SRadian(0.0), 1.0);
  b[1] = GPoint3d(0, 0, 0);
  return b;
}

LFrame2d LocalPlan(std::initializer_list<GPoint2d> pts, bool loop = true, DWORD id = 1) {
  LFrame2d f;
  for (const GPoint2d& p : pts) f.Add(LPoint2d(p.x, p.y, static_cast<int>(id)));
  f.SetLoop(loop);
  return f;
}

LFrame3d LocalSpace(std::initializer_list<GPoint3d> pts, bool loop = true, int type = kCircleRing2d) {
  LFrame3d f;
  for (const GPoint3d& p : pts) f.Add(LPoint3d(p.x, p.y, p.z, 1));
  f.SetLoop(loop);
  f.SetType(type);
  return f;
}

template <class F>
Bytes Stored(F f) {
  return geomtest::Store([&](CArchive& ar) { f.Serialize(ar, 0); });
}

void ExpectFitted(const GCircle2d& c, const GPoint2d& a, const GPoint2d& b) {
  EXPECT_NEAR(GPoint2d::GetLength(c.center, a), c.radius, 1e-7);
  EXPECT_NEAR(GPoint2d::GetLength(c.center, b), c.radius, 1e-7);
  EXPECT_NEAR(GPoint2d::GetLength(c.center, c.pass), c.radius, 1e-7);
}

}  // namespace

// ---- conversions -----------------------------------------------------------------

TEST(LocalFrame, ToGlobalAndBackThroughATurnedBase) {
  const GBase b = TurnedBase();
  LFrame2d l = LocalPlan({{0, 0}, {10, 0}, {10, 10}});
  l.InsertCircle(0, LPoint2d(5, -3, 1));  // not fitted yet
  const GFrame2d g = l.ToGlobal(b);
  EXPECT_NEAR(g.GetAngle().GetAngle(), 90.0, 1e-9);
  EXPECT_PT2(g[0], 100, 0);
  EXPECT_PT2(g[1], 100, 20);
  EXPECT_PT2(g[2], 80, 20);
  ASSERT_TRUE(g.IsCircle(0));
  EXPECT_PT2(g.GetPassPoint(0), 106, 10);
  ExpectFitted(g.Circle(0), g[0], g[1]);               // refitted to the converted vertices
  EXPECT_NEAR(g.Circle(0).axis.y, 1.0, 1e-12);         // the stored axis (1, 0) turned by 90
  EXPECT_PT2(l.GetPoint(2, b), 80, 20);
  EXPECT_NEAR(l.GetAngle(b).GetAngle(), 90.0, 1e-9);

  LFrame2d back = LocalPlan({{9, 9}, {8, 8}, {7, 7}, {6, 6}});
  back.InsertCircle(1);  // earlier contents go
  back.GlobalTo(g, b);
  EXPECT_NEAR(back.GetAngle().GetRadian(), 0.0, 1e-12);  // the 90 degree base restores the angle
  ASSERT_EQ(back.GetSize(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(back.Point(i).id, 1u);
    EXPECT_PT2(back.Point(i), l.Point(i).x, l.Point(i).y);
  }
  ASSERT_TRUE(back.IsCircle(0));
  EXPECT_FALSE(back.IsCircle(1));
  EXPECT_PT2(back.GetPassPoint(0), 5, -3);
  EXPECT_NEAR(back.Circle(0).axis.x, 1.0, 1e-12);

  // A global frame without arcs leaves none.
  back.GlobalTo(LocalPlan({{0, 0}, {1, 0}}).ToGlobal(b), b);
  EXPECT_EQ(back.GetSize(), 2);
  EXPECT_FALSE(back.IsCircle(0));

  // The space frame takes the type and loop flag both ways.
  LFrame3d s = LocalSpace({{0, 0, 1}, {10, 0, 2}, {10, 10, 3}}, false, kCircleSpiral);
  const GFrame3d gs = s.ToGlobal(b);
  EXPECT_EQ(gs.GetType(), kCircleSpiral);
  EXPECT_FALSE(gs.IsLoop());
  EXPECT_NEAR(gs.GetAngle().GetAngle(), 90.0, 1e-9);
  EXPECT_PT3(gs[1], 100, 20, 4);
  LFrame3d sb;
  sb.GlobalTo(gs, b);
  EXPECT_EQ(sb.GetType(), kCircleSpiral);
  EXPECT_NEAR(sb.GetAngle().GetRadian(), 0.0, 1e-12);
  EXPECT_PT3(sb.Point(2), 10, 10, 3);
}

TEST(LocalFrame, ChangeBaseKeepsTheOutlineInPlace) {
  const GBase from = TurnedBase();
  GBase to(SRadian(0.0), 2.0);
  to[5] = GPoint3d(100, 40, 0);
  to[3] = GPoint3d(100, 0, 0);  // (100, 20) lies as far from both
  LFrame2d l = LocalPlan({{0, 0}, {10, 0}, {10, 10}});
  l.InsertCircle(1, LPoint2d(12, 5, 1));
  const GFrame2d before = l.ToGlobal(from);
  l.ChangeBase(from, to);
  EXPECT_NEAR(l.GetAngle().GetAngle(), 90.0, 1e-9);
  const GFrame2d after = l.ToGlobal(to);
  for (int i = 0; i < 3; ++i) EXPECT_PT2(after[i], before[i].x, before[i].y);
  EXPECT_PT2(after.GetPassPoint(1), before.GetPassPoint(1).x, before.GetPassPoint(1).y);
  // The tie goes to the base point met first in the map's order.
  POSITION pos = to.GetStartPosition();
  DWORD firstID = 0;
  GPoint3d firstPoint;
  to.GetNextAssoc(pos, firstID, firstPoint);
  EXPECT_EQ(l.Point(1).id, firstID);
  EXPECT_EQ(l.Point(0).id, 3u);

  LFrame3d s = LocalSpace({{0, 0, 0}, {10, 0, 5}});
  s.ChangeBase(from, to);
  EXPECT_PT3(s.ToGlobal(to)[1], 100, 20, 10);
}

TEST(LocalFrame, ValidityAndParts) {
  const GBase b = PlainBase();
  struct Case {
    std::vector<GPoint2d> pts;
    bool loop, enabled;
  } cases[] = {
      {{}, true, false},
      {{{0, 0}, {10, 0}, {0, 0}}, false, false},  // the end returns to the start
      {{{0, 0}, {10, 0}}, false, true},
      {{{0, 0}, {10, 0}, {10, 0}}, true, false},
  };
  for (const Case& c : cases) {
    LFrame2d f;
    for (auto p : c.pts) f.Add(LPoint2d(p.x, p.y, 1));
    f.SetLoop(c.loop);
    EXPECT_EQ(f.IsEnabled(b), c.enabled) << c.pts.size();
  }
  LFrame2d bad = LocalPlan({{0, 0}, {10, 0}, {10, 10}});
  bad.InsertCircle(0, LPoint2d(5, 0, 1));  // on the chord: no arc fits
  EXPECT_FALSE(bad.IsEnabled(b));

  // A single vertex with an arc is a full circle in plan, never valid in space.
  LFrame2d circle = LocalPlan({{0, 0}});
  circle.InsertCircle(0, LPoint2d(10, 0, 1));
  EXPECT_TRUE(circle.IsEnabled(b));
  LFrame3d one = LocalSpace({{0, 0, 0}});
  one.InsertCircle(0, LPoint3d(10, 0, 0, 1));
  EXPECT_FALSE(one.IsEnabled(b));
  EXPECT_FALSE(LocalSpace({{0, 0, 0}, {10, 0, 0}, {0, 0, 0}}, false).IsEnabled(b));
  EXPECT_TRUE(LocalSpace({{0, 0, 0}, {0, 0, 5}}, false).IsEnabled(b));  // apart in height

  LFrame2d sq = LocalPlan({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  sq.InsertCircle(3, LPoint2d(-3, 5, 1));
  LFrame2d part;
  ASSERT_TRUE(sq.GetPartsOfFrame(part, 3, 1));
  EXPECT_FALSE(part.IsLoop());
  ASSERT_EQ(part.GetSize(), 3);
  EXPECT_PT2(part.Point(0), 0, 10);
  EXPECT_PT2(part.Point(2), 10, 0);
  EXPECT_TRUE(part.IsCircle(0));
  EXPECT_FALSE(part.IsCircle(2));
  ASSERT_TRUE(sq.GetPartsOfFrame(part, 2, 2));
  EXPECT_EQ(part.GetSize(), 5);  // the whole outline, back at vertex 2
  sq.SetLoop(false);
  EXPECT_FALSE(sq.GetPartsOfFrame(part, 3, 1));
  EXPECT_FALSE(sq.GetPartsOfFrame(part, 0, 4));
  EXPECT_EQ(part.GetSize(), 5);

  LFrame3d sp = LocalSpace({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true, kCircleRing3d);
  LFrame3d spPart;
  ASSERT_TRUE(sp.GetPartsOfFrame(spPart, 0, 2));
  EXPECT_EQ(spPart.GetType(), kCircleRing3d);
}

TEST(LocalFrame, SetupFromPoints) {
  const GBase b = TurnedBase();
  GPoints2d pts;
  for (auto p : {GPoint2d(0, 0), GPoint2d(10, 0), GPoint2d(10, 0), GPoint2d(10, 10), GPoint2d(0, 0)}) pts.Add(p);
  LFrame2d f;
  f.Setup(pts, SRadian(90.0), true, b);
  ASSERT_EQ(f.GetSize(), 3);
  EXPECT_PT2(f.GetPoint(2, b), 10, 10);
  EXPECT_NEAR(f.GetAngle().GetRadian(), 0.0, 1e-12);
  f.Setup(pts, SRadian(0.0), false, b);
  ASSERT_EQ(f.GetSize(), 4);
  EXPECT_PT2(f.GetPoint(3, b), 0, 0);
  EXPECT_EQ(f.Point(3).id, 2u);  // (0, 100) is nearer than (100, 0)? no: a tie, first in map order
  // The frame of a rectangle is closed, even when the frame was open before.
  ASSERT_FALSE(f.IsLoop());
  f.Setup(SRectangle(GPoint2d(0, 0), GPoint2d(10, 5), SRadian(0.0)), b);
  EXPECT_TRUE(f.IsLoop());
  EXPECT_EQ(f.GetLineSize(), 4);
  EXPECT_PT2(f.GetPoint(2, b), 10, 5);
  EXPECT_PT2(f.GetPoint(3, b), 0, 5);
}

// ---- edits -----------------------------------------------------------------------

TEST(LocalFrame, EditsThroughTheGlobalFrame) {
  const GBase b = TurnedBase();
  // Local (5, 0)..(-5, 0) of base 1 is global (100, 10)..(100, -10).
  LFrame2d f = LocalPlan({{5, 0}, {-5, 0}}, false);
  f.InsertCircle(0, GPoint2d(90, 0), b, 1);
  ASSERT_TRUE(f.IsCircle(0));
  ExpectFitted(f.ToGlobal(b).Circle(0), GPoint2d(100, 10), GPoint2d(100, -10));
  EXPECT_EQ(f.Circle(0).center.id, 1u);
  EXPECT_NEAR(f.Circle(0).radius, 5.0, 1e-9);  // the stored record is fitted too (10 / scale 2)
  EXPECT_PT2(f.Circle(0).center, 0, 0);

  // Snapped insertion splits the arc; the new vertex is referred to base 2.
  EXPECT_EQ(f.InsertAt(0, GPoint2d(70, 0), b, 2, true), 1);
  EXPECT_PT2(f.GetPoint(1, b), 90, 0);
  EXPECT_EQ(f.Point(1).id, 2u);
  const GFrame2d g = f.ToGlobal(b);
  ExpectFitted(g.Circle(0), g[0], g[1]);
  ExpectFitted(g.Circle(1), g[1], g[2]);
  EXPECT_EQ(f.InsertAt(2, GPoint2d(0, 0), b, false), 0);  // after the last vertex: the front
  EXPECT_EQ(f.InsertAt(9, GPoint2d(0, 0), b, false), kNone);

  // A refused move leaves the stored frame bit for bit.
  LFrame2d h = LocalPlan({{5, 0}, {-5, 0}, {-5, -5}});
  h.InsertCircle(0, GPoint2d(90, 0), b, 1);
  const Bytes before = Stored(h);
  h.SetPoint(1, h.GetPoint(2, b), b);     // onto the next vertex
  h.SetPassPoint(0, GPoint2d(100, 3), b);  // on the chord
  EXPECT_EQ(Stored(h), before);
  h.SetPoint(1, GPoint2d(100, -12), b);
  EXPECT_PT2(h.GetPoint(1, b), 100, -12);
  EXPECT_EQ(h.Point(1).id, 1u);
  const GFrame2d hg = h.ToGlobal(b);
  ExpectFitted(hg.Circle(0), hg[0], hg[1]);
  h.SetPoint(2, GPoint2d(50, 50), b, 2);
  EXPECT_EQ(h.Point(2).id, 2u);
  EXPECT_PT2(h.GetPoint(2, b), 50, 50);

  // Removing the first vertex of an open frame never merges arcs.
  LFrame2d open = LocalPlan({{0, 0}, {10, 0}, {10, 10}}, false);
  open.InsertCircle(0, LPoint2d(5, -3, 1));
  open.InsertCircle(2, LPoint2d(5, 8, 1));
  open.RemoveAt(0, b);
  ASSERT_EQ(open.GetSize(), 2);
  EXPECT_FALSE(open.IsCircle(1));

  LFrame2d moved = LocalPlan({{5, 0}, {-5, 0}}, false);
  moved.InsertCircle(0, GPoint2d(90, 0), b, 1);
  moved.MoveBy(GPoint2d(1, 2), b);
  EXPECT_PT2(moved.GetPoint(1, b), 101, -8);
  EXPECT_PT2(moved.GetPassPoint(0, b), 91, 2);
}

TEST(LocalFrame, ReversalKeepsEveryArcOnItsEdge) {
  LFrame2d tri = LocalPlan({{0, 0}, {10, 0}, {0, 10}});
  const GBase b = PlainBase();
  for (int i = 0; i < 3; ++i) tri.InsertCircle(i, LPoint2d(i, 100 + i, 1));  // told apart by x
  tri.Circle(0);
  tri.RevertFrame();
  EXPECT_PT2(tri.Point(0), 0, 10);
  EXPECT_PT2(tri.Point(2), 0, 0);
  // The old edge 0 -> 1 now runs from the new vertex 1 to the new vertex 2.
  std::vector<double> xs;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(tri.IsCircle(i));
    EXPECT_FALSE(tri.Circle(i).ccw);
    xs.push_back(tri.GetPassPoint(i).x);
  }
  EXPECT_EQ(xs, (std::vector<double>{1, 0, 2}));

  LFrame3d s = LocalSpace({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, false, kCircleSpiral);
  s.InsertCircle(0, LPoint3d(5, -3, 0, 1));
  s.Reverse();
  EXPECT_TRUE(s.IsCircle(1));  // the arc ends on the new second-last vertex
  EXPECT_EQ(s.GetType(), kCircleSpiral);
  (void)b;
}

// ---- plan and space differ ---------------------------------------------------------

TEST(LocalFrame, PlanAndSpaceDifferences) {
  const GBase b = TurnedBase();
  // SetPassPoint with an ID: the plan frame refers the centre too, the space frame only the pass point.
  LFrame2d p = LocalPlan({{5, 0}, {-5, 0}}, false);
  p.InsertCircle(0, GPoint2d(90, 0), b, 1);
  p.SetPassPoint(0, GPoint2d(92, 0), b, 2);
  EXPECT_EQ(p.Circle(0).pass.id, 2u);
  EXPECT_EQ(p.Circle(0).center.id, 2u);
  LFrame3d s = LocalSpace({{5, 0, 0}, {-5, 0, 0}, {-5, -5, 0}});
  s.InsertCircle(0, GPoint3d(90, 0, 0), b, 1);
  s.SetPassPoint(0, GPoint3d(92, 0, 0), b, 2);
  EXPECT_EQ(s.Circle(0).pass.id, 2u);
  EXPECT_EQ(s.Circle(0).center.id, 1u);
  const LPoint2d c = s.GetCenter(0);  // base ID, x and y only
  EXPECT_EQ(c.id, 1u);

  // Plan rings compare in plan, rings in space in space.
  const Bytes before = Stored(s);
  const GPoint3d next = s.GetPoint(2, b);
  s.SetPoint(1, GPoint3d(next.x, next.y, next.z + 3), b);
  EXPECT_EQ(Stored(s), before);
  LFrame3d ring = LocalSpace({{0, 0, 0}, {10, 0, 0}, {0, 0, 5}}, true, kCircleRing3d);
  const GPoint3d top = ring.GetPoint(2, b);
  ring.SetPoint(1, GPoint3d(top.x, top.y, top.z + 3), b);
  EXPECT_PT3(ring.GetPoint(1, b), top.x, top.y, top.z + 3);

  // Fitting into a turned rectangle keeps the heights of the base-relative
  // space frame; the global space frame puts them at 0.
  LFrame3d h = LocalSpace({{0, 0, 1}, {10, 0, 2}, {10, 10, 3}});
  h.SetRect(SRectangle(GPoint2d(0, 0), GPoint2d(20, 20), SRadian(0.0)), b);
  EXPECT_NEAR(h.GetPoint(2, b).z, 6.0, 1e-9);
  GFrame3d gh = LocalSpace({{0, 0, 1}, {10, 0, 2}, {10, 10, 3}}).ToGlobal(b);
  gh.SetRect(SRectangle(GPoint2d(0, 0), GPoint2d(20, 20), SRadian(0.0)));
  EXPECT_EQ(gh[2].z, 0.0);
  h.SetRect(SRect3d(0, 0, 0, 20, 20, 40), b);
  EXPECT_NEAR(h.GetPoint(2, b).z, 40.0, 1e-9);

  // Fitting into an axis-parallel rectangle: the global plan frame resets the
  // axes and scales radii without refitting; the base-relative one keeps the
  // axes and refits every arc to its moved vertices.
  LFrame2d arc = LocalPlan({{5, 0}, {-5, 0}}, false);
  arc.InsertCircle(0, GPoint2d(90, 0), b, 1);
  arc.ChangeAngle(SRadian(30.0));
  GFrame2d garc = arc.ToGlobal(b);
  arc.SetRect(SRect2d(0, 0, 20, 40), b);
  EXPECT_NEAR(arc.Circle(0).axis.x, std::cos(arctest::kPi / 6), 1e-12);
  const GFrame2d moved = arc.ToGlobal(b);
  EXPECT_PT2(moved[0], 20, 40);
  ExpectFitted(arc.Circle(0, b), moved[0], moved[1]);
  garc.SetRect(SRect2d(0, 0, 20, 40));
  EXPECT_EQ(garc.Circle(0).axis.x, 1.0);
  EXPECT_NEAR(garc.GetRadius(0), 20.0, 1e-9);

  // Turned rectangles: the global space frame turns the axes to the new
  // angle, the base-relative one keeps them.
  LFrame3d sa = LocalSpace({{5, 0, 0}, {-5, 0, 0}}, false);
  sa.InsertCircle(0, GPoint3d(90, 0, 0), b, 1);
  GFrame3d gsa = sa.ToGlobal(b);
  const GVector2d axis = sa.Circle(0).axis;
  sa.SetRect(SRectangle(GPoint2d(0, 0), GPoint2d(20, 20), SRadian(30.0)), b);
  EXPECT_EQ(sa.Circle(0).axis, axis);
  gsa.SetRect(SRectangle(GPoint2d(0, 0), GPoint2d(20, 20), SRadian(30.0)));
  EXPECT_NEAR(gsa.Circle(0).axis.x, 0.5, 1e-12);  // (sin 30, -cos 30)
  EXPECT_NEAR(gsa.Circle(0).axis.y, -std::cos(arctest::kPi / 6), 1e-12);

  // The plan edge as a space frame has type 0, the space one the frame's type.
  EXPECT_EQ(LocalPlan({{0, 0}, {1, 0}}).GetLine(0, b).GetType(), kCircleRing2d);
  LFrame3d sp = LocalSpace({{0, 0, 0}, {10, 0, 0}}, false, kCircleSpiral);
  sp.InsertCircle(0, GPoint3d(100, 10, 0), b, 1);
  const GFrame3d line = sp.GetLine(0, b);
  EXPECT_EQ(line.GetType(), kCircleSpiral);
  EXPECT_FALSE(line.IsLoop());
  EXPECT_NEAR(line.GetAngle().GetAngle(), 90.0, 1e-9);
  ASSERT_TRUE(line.IsCircle(0));
  EXPECT_EQ(line.Circle(0), sp.Circle(0, b));

  sp.SetType(kCircleRing2d);
  EXPECT_EQ(sp.Circle(0).type, kCircleRing2d);
  sp.SetType(kCircleSpiral, b);
  EXPECT_EQ(sp.Circle(0).type, kCircleSpiral);

  LFrame2d turn = LocalPlan({{0, 0}, {1, 0}});
  turn.InsertCircle(0, LPoint2d(0.5, 1, 1));
  turn.ChangeAngle(SRadian(30.0));
  EXPECT_NEAR(turn.Circle(0).axis.x, std::cos(arctest::kPi / 6), 1e-12);
  EXPECT_PT2(turn.Point(1), 1, 0);
}

// ---- stored layouts ----------------------------------------------------------------

namespace {

Golden& LPoint2(Golden& g, double x, double y, uint32_t id) { return g.d(x).d(y).u32(id); }
Golden& LPoint3(Golden& g, double x, double y, double z, uint32_t id) { return g.d(x).d(y).d(z).u32(id); }

}  // namespace

TEST(LocalFrameStorage, PlanFrameCurrentLayout) {
  LFrame2d f = LocalPlan({{1, 2}, {3, 4}}, false, 7);
  f.InsertCircle(1, LPoint2d(5, 6, 8));
  f.ChangeAngle(SRadian(90.0));
  Golden g;
  g.u16(2);
  LPoint2(g, 1, 2, 7).u8(0);
  LPoint2(g, 3, 4, 7).u8(1);
  // Arc: type, radius, ratio, ccw, pass, centre, axis (x, y, length).
  g.i32(0).d(0).d(1).u8(1);
  LPoint2(g, 5, 6, 8);
  LPoint2(g, 0, 0, 0x7fffffff);
  g.d(std::cos(arctest::kPi / 2)).d(1).d(1);
  g.d(arctest::kPi / 2).u8(0);
  const Bytes bytes = Stored(f);
  EXPECT_EQ(bytes, g.bytes());
  LFrame2d back;
  geomtest::Load(bytes, [&](CArchive& ar) { back.Serialize(ar, 0); });
  EXPECT_EQ(Stored(back), bytes);
}

TEST(LocalFrameStorage, SpaceFrameLayouts) {
  LFrame3d f = LocalSpace({{1, 2, 3}}, true, kCircleRing3d);
  f.InsertCircle(0, LPoint3d(4, 5, 6, 9));
  f.ChangeAngle(SRadian(0.0));  // axis (1, 0)
  Golden g;
  g.u16(1);
  LPoint3(g, 1, 2, 3, 1).u8(1);
  g.i32(1).d(0).d(1).u8(1);
  LPoint3(g, 4, 5, 6, 9);
  LPoint3(g, 0, 0, 0, 0x7fffffff);
  g.d(1).d(0).d(1);
  g.d(0).u8(1).i32(1);  // angle, closed, type
  const Bytes bytes = Stored(f);
  EXPECT_EQ(bytes, g.bytes());
  LFrame3d back;
  geomtest::Load(bytes, [&](CArchive& ar) { back.Serialize(ar, 0); });
  EXPECT_EQ(back.GetType(), kCircleRing3d);
  EXPECT_EQ(Stored(back), bytes);

  // Version 1: marker 10, int count, old vertices (int has-arc, old arc, old
  // point), angle, type, int closed flag. The old arc: radius, ratio, pass,
  // centre, int ccw, type, axis with z 0.
  Golden old;
  old.i32(10).i32(1).i32(1);
  old.d(0).d(1);
  LPoint3(old, 4, 5, 6, 9);
  LPoint3(old, 0, 0, 0, 0x7fffffff);
  old.i32(1).i32(1).d(1).d(0).d(0).d(1);
  LPoint3(old, 1, 2, 3, 1);
  old.d(0).i32(1).i32(1);
  const Bytes v1 = geomtest::Store([&](CArchive& ar) { f.SerializeOld(ar, 1); });
  EXPECT_EQ(v1, old.bytes());
  LFrame3d oldBack;
  oldBack.SetLoop(false);
  geomtest::Load(v1, [&](CArchive& ar) { oldBack.SerializeOld(ar, 1); });
  EXPECT_EQ(Stored(oldBack), bytes);

  // Version 0 has no angle or closed flag; reading opens the frame.
  const Bytes v0 = geomtest::Store([&](CArchive& ar) { f.SerializeOld(ar, 0); });
  EXPECT_EQ(v0.size(), v1.size() - 4 - 8 - 4);
  LFrame3d v0Back;
  geomtest::Load(v0, [&](CArchive& ar) { v0Back.SerializeOld(ar, 0); });
  EXPECT_FALSE(v0Back.IsLoop());
  EXPECT_EQ(v0Back.GetType(), kCircleRing3d);
}

TEST(LocalFrame, SpaceSnappingTurnsAndMirrors) {
  const GBase b = PlainBase();
  struct Case {
    GPoint3d g, expected;
  } cases[] = {
      {{5, 3, 0}, {2.5, 0, 2.5}},   // the foot in space
      {{30, 0, 10}, {20, 0, 20}},   // not limited to the edge
  };
  for (const Case& c : cases) {
    LFrame3d f = LocalSpace({{0, 0, 0}, {10, 0, 10}}, false);
    EXPECT_EQ(f.InsertAt(0, c.g, b, true), 1);
    EXPECT_PT3(f.GetPoint(1, b), c.expected.x, c.expected.y, c.expected.z);
  }
  LFrame3d f = LocalSpace({{0, 0, 0}, {10, 0, 10}}, false);
  EXPECT_EQ(f.InsertAt(2, GPoint3d(1, 1, 1), b, true), kNone);

  // A plan ring from (10, 0, 0) to (-10, 0, 0): snapping puts the point on the curve.
  LFrame3d ring = LocalSpace({{10, 0, 0}, {-10, 0, 0}}, false);
  ring.InsertCircle(0, GPoint3d(0, 10, 0), b, 1);
  EXPECT_EQ(ring.InsertAt(0, GPoint3d(0, 15, 3), b, true), 1);
  EXPECT_PT3(ring.GetPoint(1, b), 0, 10, 0);
  // A ring in space takes the point as it is.
  LFrame3d space = LocalSpace({{10, 0, 0}, {-10, 0, 0}}, false, kCircleRing3d);
  space.InsertCircle(0, GPoint3d(0, 0, 10), b, 1);
  EXPECT_EQ(space.InsertAt(0, GPoint3d(0, 3, 12), b, true), 1);
  EXPECT_PT3(space.GetPoint(1, b), 0, 3, 12);

  // Mirror across the level plane through the origin: heights negated, arcs reversed.
  LFrame3d m = LocalSpace({{10, 0, 1}, {-10, 0, 2}}, false);
  m.InsertCircle(0, GPoint3d(0, 10, 1.5), b, 1);
  const bool ccw = m.Circle(0).ccw;
  m.MirrorBy(GVector3d(0, 0, 1), GPoint3d(0, 0, 0), b);
  EXPECT_PT3(m.GetPoint(1, b), -10, 0, -2);
  EXPECT_NE(m.Circle(0).ccw, ccw);

  // Turning in plan about a point keeps heights; the stored angle follows.
  LFrame3d t = LocalSpace({{10, 0, 5}, {20, 0, 5}}, false);
  t.SetAngle(SRadian(90.0), GPoint3d(0, 0, 0), b);
  EXPECT_PT3(t.GetPoint(0, b), 0, 10, 5);
  EXPECT_NEAR(t.GetAngle().GetAngle(), 90.0, 1e-9);
}

TEST(LocalFrame, PlanTurnsAndMirrors) {
  const GBase b = TurnedBase();
  LFrame2d f = LocalPlan({{5, 0}, {-5, 0}}, false);
  f.InsertCircle(0, GPoint2d(90, 0), b, 1);  // global (100, 10) to (100, -10) bulging to x 90
  f.SetReverse(SRadian(0.0), GPoint2d(100, 0), b);  // across the line x = 100
  EXPECT_PT2(f.GetPassPoint(0, b), 110, 0);
  EXPECT_FALSE(f.Circle(0).ccw);
  EXPECT_NEAR(f.GetAngle(b).GetAngle(), 270.0, 1e-9);  // the global angle mirrored: 2a - 90
  LFrame2d r = LocalPlan({{5, 0}, {-5, 0}}, false);
  r.SetAngle(SRadian(180.0), GPoint2d(100, 0), b);  // from the global 90: a quarter turn
  EXPECT_PT2(r.GetPoint(0, b), 90, 0);
  EXPECT_NEAR(r.GetAngle().GetAngle(), 90.0, 1e-9);
}
