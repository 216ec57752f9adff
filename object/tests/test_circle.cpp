// Arc records: comparison, stored layouts, conversions, plan arc geometry and
// arcs in space.
#include <gtest/gtest.h>

#include <cmath>

#include "object/circle.h"
#include "object/points.h"
#include "object/tests/arc_test_util.h"
#include "object/tests/geom_store.h"

using geomtest::Bytes;
using geomtest::Golden;

namespace {

using arctest::kPi;
constexpr double kEps = 1e-9;


// The arc-convention angle of p about c, in degrees.
double ArcDegrees(const GPoint2d& p, const GPoint2d& c = GPoint2d()) {
  SRadian a;
  a.Setup(p.x - c.x, p.y - c.y, true);
  return a.GetAngle();
}

GPoint2d AtAngle(double degrees, double r = 1.0) {
  const double a = degrees * kPi / 180.0;
  return GPoint2d(r * std::sin(a), -r * std::cos(a));
}

GCircle2d UnitArc(bool ccw) {
  return GCircle2d(AtAngle(0.0), GPoint2d(), 1.0, 1.0, GVector2d(), ccw);
}

// Stores a value, loads the bytes into another, and stores that again.
template <class T, class Fn>
Bytes RoundTrip(T& value, T& loaded, Fn&& serialize) {
  const Bytes first = geomtest::Store([&](CArchive& ar) { serialize(value, ar); });
  geomtest::Load(first, [&](CArchive& ar) { serialize(loaded, ar); });
  return geomtest::Store([&](CArchive& ar) { serialize(loaded, ar); });
}

// Restores the arc step after a test that changes it.
struct ArcStepGuard {
  double saved = GetInteriorAngle();
  ~ArcStepGuard() { SetInteriorAngle(saved); }
};

}  // namespace

// ---- the record ---------------------------------------------------------------

TEST(CircleRecord, DefaultsAndPassPointConstructor) {
  const GCircle2d d;
  EXPECT_EQ(d.type, 0);
  EXPECT_EQ(d.radius, 0.0);
  EXPECT_EQ(d.ratio, 1.0);
  EXPECT_EQ(d.axis.x, 1.0);
  EXPECT_EQ(d.axis.length, 1.0);
  EXPECT_TRUE(d.ccw);
  const LCircle3d l(LPoint3d(1, 2, 3, 5));
  EXPECT_EQ(l.pass.id, 5u);
  EXPECT_EQ(l.center.id, kNoBaseID);
  EXPECT_EQ(l.ratio, 1.0);
}

TEST(CircleRecord, Comparison) {
  const GCircle2d base(GPoint2d(1, 2), GPoint2d(3, 4), 5.0, 1.5, GVector2d(0, 1), true);
  struct Case {
    const char* what;
    void (*change)(GCircle2d&);
    bool equal;
  } cases[] = {
      {"direction only", [](GCircle2d& c) { c.ccw = false; }, true},
      {"radius within 1e-8", [](GCircle2d& c) { c.radius += 0.9e-8; }, true},
      {"radius beyond 1e-8", [](GCircle2d& c) { c.radius += 2e-8; }, false},
      {"ratio beyond 1e-8", [](GCircle2d& c) { c.ratio += 2e-8; }, false},
      {"pass point within 0.0001", [](GCircle2d& c) { c.pass.x += 0.0001; }, true},
      {"centre beyond 0.0001", [](GCircle2d& c) { c.center.y += 0.00011; }, false},
      {"type", [](GCircle2d& c) { c.type = 2; }, false},
      {"axis", [](GCircle2d& c) { c.axis = GVector2d(1, 1); }, false},
  };
  for (const Case& c : cases) {
    GCircle2d other = base;
    c.change(other);
    EXPECT_EQ(base == other, c.equal) << c.what;
    EXPECT_EQ(base != other, !c.equal) << c.what;
  }
  // Zero-length axes never compare equal, even to themselves.
  GCircle2d z = base;
  z.axis = GVector2d(0, 0);
  EXPECT_FALSE(z == z);
  EXPECT_TRUE(z != z);
  // Local records also compare base IDs.
  LCircle2d a(LPoint2d(1, 1, 3)), b(LPoint2d(1, 1, 4));
  EXPECT_FALSE(a == b);
}

// ---- stored layouts -------------------------------------------------------------

TEST(CircleStorage, DefaultPlanArcGoldenBytes) {
  GCircle2d d;
  const Bytes cur = geomtest::Store([&](CArchive& ar) { d.Serialize(ar, 0); });
  // type, radius, ratio, ccw byte, pass (x, y), centre (x, y), axis (x, y, length)
  const Golden expCur = Golden().i32(0).d(0.0).d(1.0).u8(1).d(0).d(0).d(0).d(0).d(1).d(0).d(1);
  ASSERT_EQ(cur.size(), 77u);
  EXPECT_EQ(cur, expCur.bytes());

  const Bytes old = geomtest::Store([&](CArchive& ar) { d.SerializeOld(ar); });
  // radius, ratio, pass, centre, ccw int, type, axis (x, y, 0, length)
  const Golden expOld = Golden().d(0.0).d(1.0).d(0).d(0).d(0).d(0).i32(1).i32(0).d(1).d(0).d(0).d(1);
  ASSERT_EQ(old.size(), 88u);
  EXPECT_EQ(old, expOld.bytes());
}

TEST(CircleStorage, SpaceAndLocalLayoutsRoundTrip) {
  GCircle3d g(2, GPoint3d(1, 2, 3), GPoint3d(4, 5, 6), 7.5, 1.25, GVector2d(0, 1), false);
  const Bytes cur = geomtest::Store([&](CArchive& ar) { g.Serialize(ar, 0); });
  const Golden exp =
      Golden().i32(2).d(7.5).d(1.25).u8(0).d(1).d(2).d(3).d(4).d(5).d(6).d(0).d(1).d(1);
  EXPECT_EQ(cur, exp.bytes());

  GCircle3d back;
  EXPECT_EQ(RoundTrip(g, back, [](GCircle3d& c, CArchive& ar) { c.Serialize(ar, 0); }), cur);
  EXPECT_TRUE(back == g);
  EXPECT_FALSE(back.ccw);

  GCircle3d backOld;
  const Bytes old = geomtest::Store([&](CArchive& ar) { g.SerializeOld(ar); });
  EXPECT_EQ(RoundTrip(g, backOld, [](GCircle3d& c, CArchive& ar) { c.SerializeOld(ar); }), old);
  EXPECT_TRUE(backOld == g);
  EXPECT_FALSE(backOld.ccw);

  // Local points carry their base ID after the coordinates.
  LCircle2d l(LPoint2d(1, 2, 9));
  l.center = LPoint2d(3, 4, 0x7fffffff);
  const Bytes lb = geomtest::Store([&](CArchive& ar) { l.Serialize(ar, 0); });
  const Golden lexp =
      Golden().i32(0).d(0).d(1).u8(1).d(1).d(2).u32(9).d(3).d(4).u32(0x7fffffff).d(1).d(0).d(1);
  EXPECT_EQ(lb, lexp.bytes());
  LCircle2d lback;
  EXPECT_EQ(RoundTrip(l, lback, [](LCircle2d& c, CArchive& ar) { c.Serialize(ar, 0); }), lb);
  EXPECT_TRUE(lback == l);
}

TEST(CircleStorage, ReadsAnyNonZeroDirectionAndShortArchiveThrows) {
  Golden g = Golden().d(1.0).d(1.0).d(0).d(0).d(0).d(0).i32(7).i32(1).d(1).d(0).d(0).d(1);
  GCircle2d c;
  c.ccw = false;
  geomtest::Load(g.bytes(), [&](CArchive& ar) { c.SerializeOld(ar); });
  EXPECT_TRUE(c.ccw);
  EXPECT_EQ(c.type, 1);

  Bytes shortBytes(Golden().i32(0).d(1.0).bytes());
  GCircle2d d;
  EXPECT_THROW(geomtest::Load(shortBytes, [&](CArchive& ar) { d.Serialize(ar, 0); }), CArchiveException);
}

// ---- conversions ------------------------------------------------------------------

TEST(CircleConversion, PlanAndSpace) {
  const GCircle3d spiral(2, GPoint3d(1, 2, 30), GPoint3d(4, 5, 60), 7.0, 2.0, GVector2d(0, 1), false);
  const GCircle2d plan = spiral;
  EXPECT_EQ(plan.type, 0);
  EXPECT_PT2(plan.pass, 1, 2);
  EXPECT_EQ(plan.radius, 7.0);
  EXPECT_FALSE(plan.ccw);
  const GCircle3d back = plan;
  EXPECT_EQ(back.type, 0);
  EXPECT_PT3(back.pass, 1, 2, 0);
  EXPECT_PT3(back.center, 4, 5, 0);
  EXPECT_EQ(back.ratio, 2.0);
  EXPECT_TRUE(back.axis == GVector2d(0, 1));
}

TEST(CircleConversion, LocalToGlobalAndBack) {
  GBase base(SRadian(90.0), 2.0);
  base[5] = GPoint3d(100, 0, 10);
  LCircle2d l(LPoint2d(1, 0, 5));
  l.center = LPoint2d(0, 0, 5);
  l.radius = 5.0;
  l.ccw = false;
  const GCircle2d g = l.ToGlobal(base);
  EXPECT_DOUBLE_EQ(g.radius, 10.0);
  EXPECT_NEAR(g.axis.x, 0.0, kEps);
  EXPECT_NEAR(g.axis.y, 1.0, kEps);
  EXPECT_PT2(g.pass, 100, 2);
  EXPECT_PT2(g.center, 100, 0);
  EXPECT_FALSE(g.ccw);

  LCircle2d back(LPoint2d(0, 0, 5));
  back.center = LPoint2d(0, 0, 5);
  back.GlobalTo(g, base);
  EXPECT_DOUBLE_EQ(back.radius, 5.0);
  EXPECT_NEAR(back.axis.x, 1.0, kEps);
  EXPECT_NEAR(back.axis.y, 0.0, kEps);
  EXPECT_TRUE(back == l);

  // Space records: heights through the base point as well.
  LCircle3d l3(LPoint3d(1, 0, 3, 5));
  l3.center = LPoint3d(0, 0, 3, 5);
  l3.radius = 1.0;
  const GCircle3d g3 = l3.ToGlobal(base);
  EXPECT_PT3(g3.pass, 100, 2, 16);
  LCircle3d b3(LPoint3d(0, 0, 0, 5));
  b3.center = LPoint3d(0, 0, 0, 5);
  b3.GlobalTo(g3, base);
  EXPECT_TRUE(b3 == l3);
}

TEST(CircleConversion, ChangeBaseTurnsAxisByAngleDifference) {
  GBase from(SRadian(30.0), 1.0), to(SRadian(10.0), 1.0), same(SRadian(30.0), 1.0);
  from[1] = GPoint3d(0, 0, 0);
  to[7] = GPoint3d(50, 0, 0);
  to[8] = GPoint3d(-500, 0, 0);
  same[3] = GPoint3d(10, 10, 0);

  LCircle2d c(LPoint2d(60, 0, 1));
  c.center = LPoint2d(55, 0, 1);
  c.radius = 5.0;
  const GPoint2d passBefore = c.pass.ToGlobal(from), centreBefore = c.center.ToGlobal(from);
  LCircle2d keep = c;
  keep.ChangeBase(from, same);
  EXPECT_NEAR(keep.axis.x, 1.0, kEps);
  EXPECT_NEAR(keep.axis.y, 0.0, kEps);

  c.ChangeBase(from, to);
  EXPECT_EQ(c.pass.id, 7u);  // nearest to the pass point
  EXPECT_EQ(c.center.id, 7u);
  EXPECT_EQ(c.radius, 5.0);
  EXPECT_NEAR(c.axis.x, std::cos(20.0 * kPi / 180.0), kEps);
  EXPECT_NEAR(c.axis.y, std::sin(20.0 * kPi / 180.0), kEps);
  EXPECT_PT2(c.pass.ToGlobal(to), passBefore.x, passBefore.y);
  EXPECT_PT2(c.center.ToGlobal(to), centreBefore.x, centreBefore.y);
}

// ---- plan arc geometry ------------------------------------------------------------

TEST(PlanArc, SetupThroughThreePoints) {
  const GPoint2d s(1, 0), e(0, 1);
  GCircle2d c(GPoint2d(0.7071067811865476, 0.7071067811865476));
  c.ccw = false;
  ASSERT_TRUE(c.Setup(s, e));
  EXPECT_PT2(c.center, 0, 0);
  EXPECT_NEAR(c.radius, 1.0, kEps);
  EXPECT_TRUE(c.ccw);
  ASSERT_TRUE(c.Setup(e, s));
  EXPECT_FALSE(c.ccw);

  GCircle2d line(GPoint2d(5, 5));
  line.radius = 3.0;
  line.center = GPoint2d(9, 9);
  EXPECT_FALSE(line.Setup(GPoint2d(0, 0), GPoint2d(10, 10)));
  EXPECT_EQ(line.radius, 0.0);
  EXPECT_PT2(line.center, 9, 9);

  GCircle2d full(GPoint2d(4, 0));
  full.ccw = false;
  ASSERT_TRUE(full.Setup(GPoint2d(0, 0), GPoint2d(0, 0)));
  EXPECT_PT2(full.center, 2, 0);
  EXPECT_NEAR(full.radius, 2.0, kEps);
  EXPECT_TRUE(full.ccw);

  // An ellipse: the circle is found in circle space and the centre mapped back.
  GCircle2d ell(GPoint2d(2, 0));
  ell.ratio = 2.0;
  ASSERT_TRUE(ell.Setup(GPoint2d(0, -1), GPoint2d(0, 1)));
  EXPECT_PT2(ell.center, 0, 0);
  EXPECT_NEAR(ell.radius, 1.0, kEps);
}

// Whether three points are on one line is judged by the angle at the pass
// point, whatever the size of the arc and wherever it lies: small arcs and
// nearly straight ones are arcs, and far from the origin the centre keeps
// its digits.
TEST(PlanArc, SetupIsRelativeToTheArcsSize) {
  struct Case {
    double chord, bulge, x0;
  } cases[] = {
      {1e-3, 0.4142135624, 0.0},   // a quarter circle a thousandth long
      {2e-4, 1.0, 0.0},            // a semicircle of radius 1e-4
      {300.0, -0.00103, 0.0},      // nearly straight
      {300.0, 1e-6, 0.0},          // straighter still
      {10.0, 0.01, 1e6},           // far from the origin
      {0.05, 0.4142135624, 5e4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chord << " " << c.bulge << " " << c.x0);
    const GPoint2d s(c.x0, 7.0), e(c.x0 + c.chord, 7.0);
    // The pass point the sagitta off the chord's middle; positive bends right.
    const GPoint2d pass(c.x0 + c.chord / 2.0, 7.0 - c.bulge * c.chord / 2.0);
    const double radius = c.chord * (1.0 + c.bulge * c.bulge) / (4.0 * std::fabs(c.bulge));
    GCircle2d arc(pass);
    ASSERT_TRUE(arc.Setup(s, e));
    EXPECT_NEAR(arc.radius, radius, 1e-9 * radius + 1e-9 * c.chord);
    EXPECT_EQ(arc.ccw, c.bulge > 0.0);
    EXPECT_NEAR(std::hypot(s.x - arc.center.x, s.y - arc.center.y), arc.radius, 1e-9 * radius + 1e-9);
  }
  // Truly on one line, large or small: no arc.
  for (double size : {1e-3, 1.0, 1e6}) {
    GCircle2d line(GPoint2d(size / 2.0, size / 2.0));
    EXPECT_FALSE(line.Setup(GPoint2d(0, 0), GPoint2d(size, size))) << size;
  }
}

TEST(PlanArc, LengthsAndPoints) {
  const GCircle2d ccw = UnitArc(true), cw = UnitArc(false);
  const GPoint2d s(1, 0), e(0, 1);
  EXPECT_NEAR(ccw.GetLength(s, e), kPi / 2, kEps);
  EXPECT_NEAR(cw.GetLength(s, e), 3 * kPi / 2, kEps);
  EXPECT_NEAR(cw.GetLength(s, s), 2 * kPi, kEps);
  EXPECT_PT2(ccw.GetPoint(s, kPi / 2), 0, 1);
  EXPECT_PT2(cw.GetPoint(s, kPi / 2), 0, -1);
  EXPECT_PT2(ccw.GetPoint(s, 2 * kPi + kPi), -1, 0);  // reduced by whole turns

  GCircle2d ell(GPoint2d(2, 0), GPoint2d(0, 0), 1.0, 2.0, GVector2d(1, 0), true);
  EXPECT_PT2(ell.GetPoint(GPoint2d(0, -1), kPi / 2), 2, 0);
  EXPECT_NEAR(ell.GetLength(GPoint2d(0, -1), GPoint2d(2, 0)), kPi / 2, kEps);  // circle length, not elliptic
  EXPECT_NEAR(ell.GetAngle(GPoint2d(2, 0)).GetAngle(), 90.0, 1e-9);
}

TEST(PlanArc, SetupFromRadius) {
  const GPoint2d s(1, 0), e(0, 1);
  GCircle2d c(GPoint2d(0.7071067811865476, 0.7071067811865476));
  ASSERT_TRUE(c.Setup(s, e));
  c.Setup(1.0, s, e);
  EXPECT_PT2(c.center, 0, 0);
  EXPECT_PT2(c.pass, 0.7071067811865476, 0.7071067811865476);

  c.Setup(2.0, s, e);  // centre stays on its side of the chord
  EXPECT_NEAR(GPoint2d::GetLength(c.center, s), 2.0, 1e-9);
  EXPECT_NEAR(GPoint2d::GetLength(c.center, e), 2.0, 1e-9);
  EXPECT_NEAR(GPoint2d::GetLength(c.center, c.pass), 2.0, 1e-9);
  EXPECT_LT(c.center.x, 0.0);
  EXPECT_TRUE(c.ccw);

  c.Setup(0.5, s, e);  // shorter than half the chord: the half chord
  EXPECT_NEAR(c.radius, std::sqrt(2.0) / 2, 1e-12);
  EXPECT_PT2(c.center, 0.5, 0.5);

  // The kept pass-point angle falls outside the new arc: the pass point goes
  // to the middle of the arc.
  GCircle2d h(GPoint2d(0.9, std::sqrt(1 - 0.81)), GPoint2d(0, 0), 1.0, 1.0, GVector2d(), true);
  h.Setup(5.0, GPoint2d(1, 0), GPoint2d(-1, 0));
  EXPECT_PT2(h.center, 0, -std::sqrt(24.0));
  EXPECT_PT2(h.pass, 0, 5 - std::sqrt(24.0));

  // Equal ends: a full circle beside the start.
  GCircle2d f(GPoint2d(0, 2), GPoint2d(0, 1), 1.0, 1.0, GVector2d(), false);
  f.Setup(3.0, GPoint2d(0, 0), GPoint2d(0, 0));
  EXPECT_PT2(f.center, 0, 3);
  EXPECT_PT2(f.pass, 0, 6);
  EXPECT_TRUE(f.ccw);
}

TEST(PlanArc, TessellationAtWholeSteps) {
  ArcStepGuard guard;
  ASSERT_TRUE(SetInteriorAngle(10.0));
  struct Case {
    double from, to;
    bool ccw;
    std::vector<double> angles;
  } cases[] = {
      {355, 25, true, {0, 10, 20}},
      {25, 355, false, {20, 10, 0}},
      {0, 35, true, {0, 10, 20, 30}},      // the start on a step is included
      {35, 0, false, {30, 20, 10, 0}},     // clockwise: the end on a step is included
      {5, 0, true, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200,
                    210, 220, 230, 240, 250, 260, 270, 280, 290, 300, 310, 320, 330, 340, 350}},  // never the end
      {12, 18, true, {}},
  };
  for (const Case& c : cases) {
    const GCircle2d arc = UnitArc(c.ccw);
    const GPoints2d pts = arc.Transform(AtAngle(c.from), AtAngle(c.to));
    ASSERT_EQ(pts.GetSize(), static_cast<INT_PTR>(c.angles.size())) << c.from << "->" << c.to;
    for (int i = 0; i < pts.GetSize(); ++i) {
      EXPECT_NEAR(GPoint2d::GetLength(pts[i], AtAngle(c.angles[i])), 0.0, 1e-9);
      EXPECT_NEAR(std::fmod(ArcDegrees(pts[i]) + 0.5, 360.0) - 0.5, c.angles[i], 1e-7);
    }
  }

  // Full circles: N points starting at the start (clockwise ones walk the turn
  // backwards).
  const GPoints2d full = UnitArc(true).Transform(AtAngle(0), AtAngle(0));
  ASSERT_EQ(full.GetSize(), 36);
  EXPECT_PT2(full[0], 0, -1);
  EXPECT_PT2(full[9], 1, 0);
  const GPoints2d back = UnitArc(false).Transform(AtAngle(0), AtAngle(0));
  ASSERT_EQ(back.GetSize(), 36);
  EXPECT_PT2(back[0], AtAngle(350).x, AtAngle(350).y);
  EXPECT_PT2(back[35], 0, -1);

  // Another step is read at the time of the call.
  ASSERT_TRUE(SetInteriorAngle(45.0));
  EXPECT_EQ(UnitArc(true).Transform(AtAngle(0), AtAngle(0)).GetSize(), 8);

  // Damaged values (a NaN centre) give no steps rather than an undefined count.
  GCircle2d bad = UnitArc(true);
  bad.center.x = std::nan("");
  EXPECT_EQ(bad.Transform(AtAngle(0), AtAngle(90)).GetSize(), 0);
  GCircle3d bad3(1, GPoint3d(0, 0, 10), GPoint3d(std::nan(""), 0, 0), 10.0, 1.0, GVector2d(), true);
  EXPECT_EQ(bad3.Transform(GPoint3d(10, 0, 0), GPoint3d(-10, 0, 0)).GetSize(), 0);

  // A radius of about 0 leaves the target list as it was.
  GPoints2d keep;
  keep.Add(GPoint2d(7, 7));
  GCircle2d tiny = UnitArc(true);
  tiny.radius = 0.00005;
  tiny.Transform(AtAngle(0), AtAngle(90), keep);
  ASSERT_EQ(keep.GetSize(), 1);
  EXPECT_PT2(keep[0], 7, 7);
}

TEST(PlanArc, EllipseTessellationFollowsTheStretch) {
  const GCircle2d ell(GPoint2d(2, 0), GPoint2d(10, 10), 1.0, 2.0, GVector2d(1, 0), true);
  const GPoints2d pts = ell.Transform(GPoint2d(10, 9), GPoint2d(10, 11));
  ASSERT_EQ(pts.GetSize(), 18);
  for (int i = 0; i < pts.GetSize(); ++i) {
    const double dx = (pts[i].x - 10) / 2, dy = pts[i].y - 10;
    EXPECT_NEAR(dx * dx + dy * dy, 1.0, 1e-9);
    EXPECT_GE(pts[i].x, 10 - 1e-9);
  }
}

TEST(PlanArc, HitTests) {
  const GCircle2d ccw = UnitArc(true);
  const GPoint2d s(1, 0), e(0, 1);
  // Between the arc and its chord.
  EXPECT_TRUE(ccw.IsHit(GPoint2d(0.6, 0.6), s, e));
  EXPECT_FALSE(ccw.IsHit(GPoint2d(0.2, 0.2), s, e));         // beyond the chord
  EXPECT_FALSE(ccw.IsHit(GPoint2d(1, 0), s, e));             // on the circle
  EXPECT_TRUE(UnitArc(false).IsHit(GPoint2d(0.2, 0.2), s, e));
  EXPECT_TRUE(ccw.IsHit(GPoint2d(-0.5, -0.5), s, s));        // full circle

  struct Case {
    GPoint2d p;
    bool ccw;
    double tol;
    bool hit;
  } cases[] = {
      {{0.70, 0.70}, true, 0.02, true},
      {{0.70, 0.70}, true, 0.005, false},
      {{-0.70, -0.70}, true, 0.02, false},   // on the circle, off the arc
      {{-0.70, -0.70}, false, 0.02, true},   // the clockwise arc covers it
      {{1.0, -0.05}, true, 0.1, true},       // angular tolerance at the start
      {{1.0, -0.2}, true, 0.1, false},
      {{0.0, 0.0}, true, 100.0, false},      // the centre never hits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnitArc(c.ccw).IsHitLine(c.p, s, e, c.tol), c.hit) << c.p.x << "," << c.p.y;
  }
  // Arc passing angle 0: from 350 to 10 degrees.
  EXPECT_TRUE(ccw.IsHitLine(AtAngle(0), AtAngle(350), AtAngle(10), 0.01));
  EXPECT_FALSE(ccw.IsHitLine(AtAngle(180), AtAngle(350), AtAngle(10), 0.01));
  // Ellipse: near the stretched curve.
  const GCircle2d ell(GPoint2d(2, 0), GPoint2d(0, 0), 1.0, 2.0, GVector2d(1, 0), true);
  EXPECT_TRUE(ell.IsHitLine(GPoint2d(2.05, 0), GPoint2d(0, -1), GPoint2d(0, 1), 0.1));
  EXPECT_FALSE(ell.IsHitLine(GPoint2d(1.5, 0), GPoint2d(0, -1), GPoint2d(0, 1), 0.1));
}

// ---- arcs in space ----------------------------------------------------------------

TEST(SpaceArc, SpiralHeights) {
  GCircle3d quarter(2, GPoint3d(), GPoint3d(0, 0, 150), 10.0, 1.0, GVector2d(), true);
  const GPoint3d s(10, 0, 0), e(0, 10, 300);
  GPoint3d mid(10 * std::cos(kPi / 4), 10 * std::sin(kPi / 4), -1);
  quarter.GetZ(mid, s, e);
  EXPECT_NEAR(mid.z, 150.0, 1e-9);

  // Clockwise: measured from the end.
  GCircle3d back = quarter;
  back.ccw = false;
  GPoint3d p(10 * std::cos(kPi / 8), 10 * std::sin(kPi / 8), 0);
  back.GetZ(p, e, s);  // clockwise from (0, 10, 300) down to (10, 0, 0)
  EXPECT_NEAR(p.z, 75.0, 1e-9);

  // A full turn rises over 360 degrees.
  GCircle3d full(2, GPoint3d(-10, 0, 0), GPoint3d(), 10.0, 1.0, GVector2d(), true);
  GPoint3d q(0, 10, 0);
  full.GetZ(q, GPoint3d(10, 0, 0), GPoint3d(10, 0, 3000));
  EXPECT_NEAR(q.z, 750.0, 1e-9);

  // The tessellation rises linearly with the angle.
  const GPoints3d pts = quarter.Transform(s, e);
  ASSERT_EQ(pts.GetSize(), 9);  // 90 .. 170 degrees: the end is not included
  for (int i = 0; i < pts.GetSize(); ++i) {
    EXPECT_NEAR(pts[i].z, 300.0 * i / 9.0, 1e-9);
    EXPECT_NEAR(std::hypot(pts[i].x, pts[i].y), 10.0, 1e-9);
  }
}

TEST(SpaceArc, Lengths) {
  const GCircle3d spiral(2, GPoint3d(), GPoint3d(), 10.0, 1.0, GVector2d(), true);
  const GPoint3d s(10, 0, 0), e(0, 10, 300);
  EXPECT_NEAR(spiral.GetLength(s, e), std::hypot(5 * kPi, 300.0), 1e-9);
  // A full turn of a spiral is a whole helix turn.
  EXPECT_NEAR(spiral.GetLength(s, GPoint3d(10, 0, 3000)), std::hypot(20 * kPi, 3000.0), 1e-9);
  EXPECT_NEAR(spiral.GetLength(s, s), 20 * kPi, 1e-9);

  GCircle3d ring = spiral;
  ring.type = 0;
  EXPECT_NEAR(ring.GetLength(s, e), 5 * kPi, 1e-9);
  ring.type = 1;
  EXPECT_EQ(ring.GetLength(s, e), 0.0);
  EXPECT_NEAR(ring.GetLength(s, s), 20 * kPi, 1e-9);
  EXPECT_EQ(ring.GetAngle(s).GetRadian(), 0.0);
}

TEST(SpaceArc, PlanRingAndSpiralSetup) {
  GCircle3d r(0, GPoint3d(10, 0, 0), GPoint3d(1, 1, 1), 2.0, 1.0, GVector2d(), true);
  const GCircle3d before = r;
  EXPECT_FALSE(r.SetupRing2d(GPoint3d(10, 0, 5), GPoint3d(0, 10, 0)));  // pass point at the start in plan
  EXPECT_TRUE(r == before);
  EXPECT_EQ(r.radius, 2.0);

  // The plan ring lies on the plane of its three points.
  GCircle3d ring(0, GPoint3d(0, 10, 5), GPoint3d(), 0.0, 1.0, GVector2d(), true);
  const GPoint3d s(10, 0, 0), e(-10, 0, 10);
  ASSERT_TRUE(ring.Setup(s, e));
  EXPECT_PT3(ring.center, 0, 0, 5);
  EXPECT_NEAR(ring.radius, 10.0, 1e-9);
  EXPECT_TRUE(ring.ccw);
  const GVector3d n(s, e, ring.pass);
  const GPoints3d pts = ring.Transform(s, e);
  ASSERT_GT(pts.GetSize(), 10);
  for (int i = 0; i < pts.GetSize(); ++i)
    EXPECT_NEAR(n * (pts[i] - s), 0.0, 1e-9) << i;

  // Spirals accept equal ends (a full turn).
  GCircle3d sp(2, GPoint3d(-10, 0, 0), GPoint3d(), 0.0, 1.0, GVector2d(), false);
  ASSERT_TRUE(sp.Setup(GPoint3d(10, 0, 0), GPoint3d(10, 0, 400)));
  EXPECT_PT3(sp.center, 0, 0, 200);
  EXPECT_NEAR(sp.radius, 10.0, 1e-9);
  EXPECT_TRUE(sp.ccw);
  EXPECT_NEAR(sp.pass.z, 200.0, 1e-9);  // half a turn up

  GCircle3d unknown(7, GPoint3d(0, 10, 0), GPoint3d(), 1.0, 1.0, GVector2d(), true);
  EXPECT_FALSE(unknown.Setup(GPoint3d(10, 0, 0), GPoint3d(-10, 0, 0)));
  GPoints3d untouched;
  untouched.Add(GPoint3d(1, 2, 3));
  unknown.Transform(GPoint3d(10, 0, 0), GPoint3d(-10, 0, 0), untouched);
  EXPECT_EQ(untouched.GetSize(), 1);

  // From a radius: the plan part refitted, heights kept on the plane.
  GCircle3d fit = ring;
  fit.Setup(20.0, s, e);
  EXPECT_NEAR(fit.radius, 20.0, 1e-12);
  EXPECT_NEAR(GPoint2d::GetLength(GPoint2d(fit.center.x, fit.center.y), GPoint2d(10, 0)), 20.0, 1e-9);
  EXPECT_NEAR(GVector3d(s, e, fit.pass) * (fit.center - s), 0.0, 1e-9);
}

TEST(SpaceArc, RingInSpace) {
  GCircle3d ring(1, GPoint3d(0, 0, 10), GPoint3d(5, 5, 5), 0.0, 1.0, GVector2d(), true);
  const GPoint3d s(10, 0, 0), e(-10, 0, 0);
  ASSERT_TRUE(ring.Setup(s, e));
  EXPECT_PT3(ring.center, 0, 0, 0);
  EXPECT_NEAR(ring.radius, 10.0, 1e-9);

  ArcStepGuard guard;
  ASSERT_TRUE(SetInteriorAngle(10.0));
  const GPoints3d pts = ring.Transform(s, e);
  ASSERT_EQ(pts.GetSize(), 19);
  EXPECT_PT3(pts[0], 10, 0, 0);
  EXPECT_PT3(pts[9], 0, 0, 10);
  EXPECT_PT3(pts[18], -10, 0, 0);

  // An inclined circle through three of its points.
  const GPoint3d c(1, 2, 3);
  const GVector3d u(1, 1, 0), w(-1, 1, 2);
  auto on = [&](double deg) {
    const double a = deg * kPi / 180;
    return c + u * (5 * std::cos(a)) + w * (5 * std::sin(a));
  };
  GCircle3d tilted(1, on(100), GPoint3d(), 0.0, 1.0, GVector2d(), true);
  ASSERT_TRUE(tilted.Setup(on(10), on(250)));
  EXPECT_PT3(tilted.center, c.x, c.y, c.z);
  EXPECT_NEAR(tilted.radius, 5.0, 1e-9);

  GCircle3d line(1, GPoint3d(5, 0, 0), GPoint3d(), 0.0, 1.0, GVector2d(), true);
  EXPECT_FALSE(line.Setup(GPoint3d(0, 0, 0), GPoint3d(10, 0, 0)));

  // From a radius: the centre on the far side of the chord's midpoint.
  GCircle3d big = ring;
  big.Setup(20.0, s, e);
  EXPECT_NEAR(GPoint3d::GetLength(big.center, s), 20.0, 1e-9);
  EXPECT_NEAR(GPoint3d::GetLength(big.center, e), 20.0, 1e-9);
  EXPECT_PT3(big.pass, 0, 0, 20 - std::sqrt(300.0));
}

TEST(SpaceArc, HitTests) {
  const GCircle3d plan(0, GPoint3d(0, 10, 0), GPoint3d(), 10.0, 1.0, GVector2d(), true);
  const GPoint3d s(10, 0, 0), e(-10, 0, 0);
  EXPECT_TRUE(plan.IsHitLine(GPoint2d(0, 10.05), s, e, 0.1));
  EXPECT_TRUE(plan.IsHitSpiral(GPoint2d(0, 10.05), s, e, 0.1));
  EXPECT_FALSE(plan.IsHitLine(GPoint2d(0, -10.05), s, e, 0.1));

  // A ring tilted up from the x axis: its plan is a half ellipse.
  GCircle3d tilted(1, GPoint3d(0, 5, 8.660254037844386), GPoint3d(), 10.0, 1.0, GVector2d(), true);
  const GPoints3d pts = tilted.Transform(s, e);
  ASSERT_EQ(pts.GetSize(), 19);
  const GPoint2d onSegment((pts[3].x + pts[4].x) / 2, (pts[3].y + pts[4].y) / 2 + 0.01);
  EXPECT_TRUE(tilted.IsHitLine(onSegment, s, e, 0.05));
  EXPECT_FALSE(tilted.IsHitLine(onSegment, s, e, 0.005));
  // No allowance beyond the end: just past (-10, 0) along the last segment
  // (the tessellation of a ring in space ends with the end itself).
  EXPECT_PT3(pts[pts.GetSize() - 1], e.x, e.y, e.z);
  const GPoint3d& last = pts[pts.GetSize() - 2];
  const GPoint2d dir(e.x - last.x, e.y - last.y);
  const GPoint2d beyond(e.x + dir.x * 0.01, e.y + dir.y * 0.01);
  EXPECT_FALSE(tilted.IsHitLine(beyond, s, e, 0.05));
  const GPoint2d inside(e.x - dir.x * 0.5, e.y - dir.y * 0.5);
  EXPECT_TRUE(tilted.IsHitLine(inside, s, e, 0.05));
}
