#include "object/rect.h"

#include <gtest/gtest.h>

namespace {

void ExpectRect(const SRect2d& r, double l, double t, double rt, double b) {
  EXPECT_NEAR(r.left, l, 1e-9);
  EXPECT_NEAR(r.top, t, 1e-9);
  EXPECT_NEAR(r.right, rt, 1e-9);
  EXPECT_NEAR(r.bottom, b, 1e-9);
}

void ExpectPoint(const GPoint2d& p, double x, double y, const char* what = "") {
  EXPECT_NEAR(p.x, x, 1e-9) << what;
  EXPECT_NEAR(p.y, y, 1e-9) << what;
}

TEST(SRect2dTest, IntersectionAndUnion) {
  const SRect2d a(0, 0, 10, 10);
  const SRect2d apart = a & SRect2d(5, 20, 15, 30);
  ExpectRect(apart, 5, 0, 10, 0);  // empty in y: that axis becomes 0, 0
  EXPECT_TRUE(apart.IsRectEmpty());
  ExpectRect(a & SRect2d(5, 5, 15, 15), 5, 5, 10, 10);
  ExpectRect(a & SRect2d(10.00005, 0, 20, 10), 0, 0, 0, 10);  // narrower than 0.0001
  SRect2d b = a;
  b &= SRect2d(-5, 2, 3, 20);
  ExpectRect(b, 0, 2, 3, 10);

  ExpectRect(a | SRect2d(5, -5, 15, 5), 0, -5, 15, 10);
  SRect2d u = a;
  u |= GPoint2d(-3, 12);
  ExpectRect(u, -3, 0, 10, 12);
}

TEST(SRect2dTest, TouchingAndContainmentUseTheTolerance) {
  const SRect2d a(0, 0, 10, 10);
  const SRect2d touching(10.00005, 0, 20, 10);
  EXPECT_TRUE(a.IntersectRect(touching));
  ExpectRect(a, 0, 0, 10, 10);
  EXPECT_FALSE(a.IntersectRect(SRect2d(10.0002, 0, 20, 10)));
  EXPECT_FALSE(a.IntersectRect(SRect2d(0, -20, 10, -0.0002)));
  EXPECT_TRUE(a.IntersectRect(SRect2d(2, 2, 3, 3)));

  EXPECT_TRUE(a.PtInRect(GPoint2d(10.0001, 5)));
  EXPECT_FALSE(a.PtInRect(GPoint2d(10.001, 5)));
  EXPECT_TRUE(a.PtInRect(GPoint2d(-0.0001, -0.0001)));
  EXPECT_TRUE(a.RectInRect(SRect2d(-0.00005, 1, 10.0001, 9)));
  EXPECT_FALSE(a.RectInRect(SRect2d(-0.001, 1, 5, 9)));

  EXPECT_TRUE(a == SRect2d(0.0001, -0.0001, 10, 10));
  EXPECT_TRUE(a != SRect2d(0.00011, 0, 10, 10));
  EXPECT_TRUE(SRect2d(0, 0, 0.0001, 5).IsRectEmpty());
  EXPECT_FALSE(SRect2d(0, 0, 0.0002, 5).IsRectEmpty());
  EXPECT_TRUE(SRect2d().IsRectNull());
  EXPECT_FALSE(SRect2d(0, 0, 0, 1e-300).IsRectNull());
}

TEST(SRect2dTest, MovingInflatingAndCorners) {
  SRect2d r(4, 3, 0, 1);
  r.NormalizeRect();
  ExpectRect(r, 0, 1, 4, 3);
  EXPECT_EQ(r.Width(), 4.0);
  EXPECT_EQ(r.Height(), 2.0);
  ExpectPoint(r.CenterPoint(), 2, 2);
  ExpectPoint(r.TopRight(), 4, 1);
  ExpectPoint(r.BottomLeft(), 0, 3);
  r.TopLeft() = GPoint2d(-1, -1);
  r.BottomRight().x = 5;
  ExpectRect(r, -1, -1, 5, 3);
  ExpectRect(r + GPoint2d(1, 2), 0, 1, 6, 5);
  ExpectRect(r - GPoint2d(1, 2), -2, -3, 4, 1);
  r.InflateRect(1, 2);
  ExpectRect(r, -2, -3, 6, 5);
  r.DeflateRect(1, 2);
  ExpectRect(r, -1, -1, 5, 3);
  r += SRect2d(1, 2, 3, 4);
  ExpectRect(r, -2, -3, 8, 7);
  r.DeflateRect(SRect2d(1, 2, 3, 4));
  ExpectRect(r, -1, -1, 5, 3);
  r.SetRectEmpty();
  EXPECT_TRUE(r.IsRectNull());

  const CRect c(1, 2, 3, 4);
  ExpectRect(SRect2d(c), 1, 2, 3, 4);
  ExpectRect(SRect2d(&c), 1, 2, 3, 4);
  ExpectRect(SRect2d(SRect3d(1, 2, 3, 4, 5, 6)), 1, 2, 4, 5);
}

TEST(SRect3dTest, EqualityAcceptsCrossedBounds) {
  EXPECT_TRUE(SRect3d(0, 0, 0, 1, 1, 1) == SRect3d(1, 0, 0, 0, 1, 1));
  EXPECT_FALSE(SRect3d(0, 0, 0, 1, 1, 1) == SRect3d(0, 0, 0, 1, 2, 1));
  EXPECT_TRUE(SRect3d(0, 0, 0, 1, 1, 1) != SRect3d(0, 0, 0.001, 1, 1, 1));
  EXPECT_TRUE(SRect3d(0, 0, 0, 1, 1, 1) == SRect3d(0.0001, 1, 1, 1, 0, 0));
}

TEST(SRect3dTest, BoxOperations) {
  SRect3d r;
  r.SetRect(GPoint3d(1, 2, 3), GPoint3d(4, 5, 6));
  EXPECT_EQ(r.x1, 1.0);
  EXPECT_EQ(r.y1, 2.0);
  EXPECT_EQ(r.z1, 3.0);
  EXPECT_EQ(r.x2, 4.0);
  EXPECT_EQ(r.y2, 5.0);
  EXPECT_EQ(r.z2, 6.0);
  EXPECT_EQ(r.Depth(), 3.0);
  EXPECT_EQ(r.TopLeftFront().z, 3.0);
  EXPECT_EQ(r.BottomRightRear().y, 5.0);
  EXPECT_EQ(r.BottomRight().x, 4.0);
  const GPoint3d c = r.CenterPoint();
  EXPECT_EQ(c.z, 4.5);

  const SRect3d both = r & SRect3d(0, 0, 5, 10, 10, 20);
  EXPECT_EQ(both, SRect3d(1, 2, 5, 4, 5, 6));
  const SRect3d flat = r & SRect3d(0, 0, 6.00005, 10, 10, 20);
  EXPECT_EQ(flat.z1, 0.0);
  EXPECT_EQ(flat.z2, 0.0);
  EXPECT_TRUE(flat.IsRectEmpty());
  EXPECT_FALSE(r.IsRectEmpty());

  SRect3d u = r | GPoint3d(0, 9, 3.5);
  EXPECT_EQ(u, SRect3d(0, 2, 3, 4, 9, 6));
  u |= SRect3d(1, 1, 1, 2, 2, 2);
  EXPECT_EQ(u, SRect3d(0, 1, 1, 4, 9, 6));
  EXPECT_TRUE(r.PtInRect(GPoint3d(4.0001, 2, 6)));
  EXPECT_FALSE(r.PtInRect(GPoint3d(2, 3, 6.001)));

  SRect3d m = r + GPoint3d(1, 1, 1);
  EXPECT_EQ(m, SRect3d(2, 3, 4, 5, 6, 7));
  m -= GPoint3d(1, 1, 1);
  EXPECT_EQ(m, r);
  m.InflateRect(1, 2, 3);
  EXPECT_EQ(m, SRect3d(0, 0, 0, 5, 7, 9));
  m.DeflateRect(SRect3d(1, 2, 3, 1, 2, 3));
  EXPECT_EQ(m, r);
  m += SRect3d(1, 1, 1, 0, 0, 0);
  EXPECT_EQ(m, SRect3d(0, 1, 2, 4, 5, 6));

  SRect3d n(3, 2, 1, 0, 0, 0);
  n.NormalizeRect();
  EXPECT_EQ(n.x1, 0.0);
  EXPECT_EQ(n.z2, 1.0);
  EXPECT_TRUE(SRect3d().IsRectNull());

  // CRect assignment sets the plan bounds only; SRect2d clears z.
  SRect3d z(0, 0, 7, 0, 0, 8);
  z = CRect(1, 2, 3, 4);
  EXPECT_EQ(z.z1, 7.0);
  EXPECT_EQ(z.x2, 3.0);
  z = SRect2d(1, 2, 3, 4);
  EXPECT_EQ(z.z1, 0.0);
  EXPECT_EQ(z.z2, 0.0);
}

TEST(SRectangleTest, AnchoredConstruction) {
  struct Case {
    int anchor;
    double ax, ay, cx, cy;
  } cases[] = {
      {0, 0, 0, 10, 4},  {1, -10, 0, 0, 4},  {2, 0, -4, 10, 0},  {3, -10, -4, 0, 0}, {4, -5, 0, 5, 4},
      {5, 0, -2, 10, 2}, {6, -10, -2, 0, 2}, {7, -5, -4, 5, 0},  {8, -5, -2, 5, 2},  {9, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const SRectangle r(GPoint2d(0, 0), 10, 4, SRadian(0.0), c.anchor);
    ExpectPoint(r.p1, c.ax, c.ay, "A");
    ExpectPoint(r.p2, c.cx, c.cy, "C");
    if (c.anchor <= 8) ExpectPoint(r[c.anchor], 0, 0, "anchor point");
  }
  // The vector form stores the direction unchanged, here with its length.
  const SRectangle v(GPoint2d(1, 1), 5, 2, GVector2d(0, 3), 0);
  EXPECT_EQ(v.d.length, 3.0);
  ExpectPoint(v.p2, -1, 6);
}

TEST(SRectangleTest, TurnedRectangleAndNormalize) {
  SRectangle r(GPoint2d(0, 0), GPoint2d(10, 4), SRadian(90.0));
  EXPECT_NEAR(r.GetVX().x, 0.0, 1e-12);
  EXPECT_NEAR(r.GetVX().y, 1.0, 1e-12);
  EXPECT_NEAR(r.GetVY().x, -1.0, 1e-12);
  EXPECT_NEAR(r.Width(), 4.0, 1e-9);
  EXPECT_NEAR(r.Height(), -10.0, 1e-9);
  EXPECT_NEAR(r.GetAngle().GetAngle(), 90.0, 1e-9);
  r.NormalizeRect();
  ExpectPoint(r.p1, 10, 0);
  ExpectPoint(r.p2, 0, 4);
  EXPECT_NEAR(r.Width(), 4.0, 1e-9);
  EXPECT_NEAR(r.Height(), 10.0, 1e-9);

  SRectangle w(GPoint2d(10, 0), GPoint2d(0, 4), SRadian(0.0));
  w.NormalizeRect();
  ExpectPoint(w.p1, 0, 0);
  ExpectPoint(w.p2, 10, 4);
}

TEST(SRectangleTest, PointsByIndex) {
  const SRectangle r(GPoint2d(1, 1), GPoint2d(11, 5), SRadian(0.0));
  const double expect[9][2] = {{1, 1}, {11, 1}, {1, 5}, {11, 5}, {6, 1}, {1, 3}, {11, 3}, {6, 5}, {6, 3}};
  for (int i = 0; i < 9; ++i) ExpectPoint(r[i], expect[i][0], expect[i][1]);
  ExpectPoint(r[9], 1, 1);
  ExpectPoint(r[-1], 1, 1);
  // Feet of the perpendiculars from the origin onto the edge lines.
  const double feet[8][2] = {{1, 1}, {11, 1}, {1, 5}, {11, 5}, {0, 1}, {1, 0}, {11, 0}, {0, 5}};
  for (int i = 0; i < 8; ++i) ExpectPoint(r.GetPointFromZero(i), feet[i][0], feet[i][1]);
  ExpectPoint(r.GetPointFromZero(8), 0, 0);

  const SRect2d plain = r.operator SRect2d();
  ExpectRect(plain, 1, 1, 11, 5);
  // Corners (0, 0), (1.5, 1.5), (-1.5, 1.5), (0, 3): integer bounds round
  // halves upward.
  const SRectangle turned(GPoint2d(0, 0), GPoint2d(0, 3), SRadian(45.0));
  ExpectRect(SRect2d(turned), -1.5, 0, 1.5, 3);
  const CRect c = turned;
  EXPECT_EQ(c, CRect(-1, 0, 2, 3));
  EXPECT_EQ(SRect3d(turned).z2, 0.0);
  EXPECT_NEAR(SRect3d(turned).x1, -1.5, 1e-9);
}

TEST(SRectangleTest, EqualityAndNullRectangles) {
  const SRectangle a(GPoint2d(0, 0), GPoint2d(2, 1), SRadian(30.0));
  EXPECT_TRUE(a == SRectangle(GPoint2d(0.0001, 0), GPoint2d(2, 1), SRadian(30.0)));
  EXPECT_TRUE(a != SRectangle(GPoint2d(0, 0), GPoint2d(2, 1), SRadian(30.001)));
  SRectangle null;
  EXPECT_TRUE(null.IsRectNull());
  EXPECT_FALSE(null == null);
  null |= GPoint2d(3, 4);
  EXPECT_TRUE(null.IsRectNull());
  ExpectPoint(null.p1, 0, 0);
  ExpectPoint(null.p2, 0, 0);
  EXPECT_FALSE(SRectangle(SRadian(0.0)).IsRectNull());
  const SRectangle fromRect(SRect2d(1, 2, 3, 4));
  ExpectPoint(fromRect.p2, 3, 4);
  EXPECT_EQ(fromRect.d.x, 1.0);
  EXPECT_EQ(fromRect.d.length, 1.0);
}

TEST(SRectangleTest, WideningByPoints) {
  // A rectangle at the origin with a direction is widened point by point.
  SRectangle r(SRadian(0.0));
  r |= GPoint2d(2, 3);
  ExpectPoint(r.p1, 2, 3);
  ExpectPoint(r.p2, 2, 3);
  r |= GPoint2d(5, 1);
  r |= GPoint2d(-1, 4);
  ExpectPoint(r.p1, -1, 1);
  ExpectPoint(r.p2, 5, 4);
  // Along a turned direction the bounds follow the rectangle's own axes.
  SRectangle t(GPoint2d(0, 0), GPoint2d(0, 0), SRadian(90.0));
  t |= GPoint2d(1, 1);  // a corner at exactly 0 is null: becomes the point
  t |= GPoint2d(-1, 3);
  EXPECT_NEAR(t.Width(), 2.0, 1e-9);
  EXPECT_NEAR(t.Height(), 2.0, 1e-9);
  EXPECT_TRUE(t.PtInRect(GPoint2d(0, 2)));
  EXPECT_FALSE(t.PtInRect(GPoint2d(0, 3.01)));
}

TEST(SRectangleTest, HandleEditing) {
  const SRectangle base(GPoint2d(0, 0), GPoint2d(10, 4), SRadian(0.0));
  struct Case {
    int handle;
    double px, py;
    double ax, ay, cx, cy;
  } cases[] = {
      {0, -1, -1, -1, -1, 10, 4}, {3, 12, 6, 0, 0, 12, 6},  {1, 12, -1, 0, -1, 12, 4},
      {2, -2, 5, -2, 0, 10, 5},   {4, 7, -3, 0, -3, 10, 4}, {5, -2, 7, -2, 0, 10, 4},
      {6, 11, 9, 0, 0, 11, 4},    {7, 3, 6, 0, 0, 10, 6},   {8, 6, 3, 1, 1, 11, 5},
      {9, 50, 50, 0, 0, 10, 4},
  };
  for (const Case& c : cases) {
    SRectangle r = base;
    r.Setup(c.handle, GPoint2d(c.px, c.py));
    ExpectPoint(r.p1, c.ax, c.ay, "A");
    ExpectPoint(r.p2, c.cx, c.cy, "C");
    EXPECT_EQ(r.d.x, 1.0);
  }
}

TEST(SRectangleTest, TurningScalingAndInflating) {
  SRectangle r(GPoint2d(0, 0), GPoint2d(2, 2), SRadian(0.0));
  r.SetAngle(SRadian(90.0));  // about the centre (1, 1)
  ExpectPoint(r.p1, 2, 0);
  ExpectPoint(r.p2, 0, 2);
  EXPECT_NEAR(r.d.y, 1.0, 1e-12);
  r.SetAngle(SRadian(180.0), GPoint2d(0, 0));  // a further quarter turn
  ExpectPoint(r.p1, 0, 2);
  ExpectPoint(r.p2, -2, 0);
  SRectangle null;
  null.SetAngle(SRadian(90.0), GPoint2d(5, 5));
  ExpectPoint(null.p1, 0, 0);
  EXPECT_FALSE(null.IsRectNull());

  SRectangle s(GPoint2d(1, 2), GPoint2d(3, 4), SRadian(0.0));
  s *= 2.0;
  ExpectPoint(s.p2, 6, 8);
  s /= 2.0;
  ExpectPoint(s.p1, 1, 2);
  ExpectPoint((s + GPoint2d(1, 1)).p2, 4, 5);
  ExpectPoint((s - GPoint2d(1, 1)).p1, 0, 1);
  s.InflateRect(1, 0.5);
  ExpectPoint(s.p1, 0, 1.5);
  ExpectPoint(s.p2, 4, 4.5);
  EXPECT_FALSE(s.IsRectEmpty());
  EXPECT_TRUE(SRectangle(GPoint2d(0, 0), GPoint2d(5, 0.0001), SRadian(0.0)).IsRectEmpty());
}

}  // namespace
