// Plan arc geometry and the conversion of base-relative plan arcs.
#include "object/circle.h"

#include <cmath>

#include "object/circle_internal.h"
#include "object/points.h"

namespace {

bool RatioIsOne(double k) { return std::fabs(k - 1.0) <= 1e-8; }

// Scales the component of v along the unit axis u by f + 1.
GPoint2d StretchAlong(const GPoint2d& v, const GVector2d& u, double f) {
  const double d = (v.x * u.x + v.y * u.y) * f;
  return GPoint2d(v.x + d * u.x, v.y + d * u.y);
}

// r times the arc direction of a: r·(sin a, -cos a).
GPoint2d ArcOffset(double r, const SRadian& a) {
  const double t = a.GetRadian();
  return GPoint2d(r * std::sin(t), -r * std::cos(t));
}

SRadian AngleOf(double x, double y) {
  SRadian a;
  a.Setup(x, y, true);
  return a;
}

double Cross(const GPoint2d& a, const GPoint2d& b) { return a.x * b.y - a.y * b.x; }

}  // namespace

GCircle2d::operator GCircle3d() const {
  return GCircle3d(kCircleRing2d, GPoint3d(pass.x, pass.y, 0.0), GPoint3d(center.x, center.y, 0.0), radius, ratio,
                   axis, ccw);
}

GPoint2d GCircle2d::RatioTo(const GPoint2d& v) const {
  return RatioIsOne(ratio) ? v : StretchAlong(v, axis, 1.0 / ratio - 1.0);
}

GPoint2d GCircle2d::ToRatio(const GPoint2d& v) const {
  return RatioIsOne(ratio) ? v : StretchAlong(v, axis, ratio - 1.0);
}

SRadian GCircle2d::GetAngle(const GPoint2d& p) const {
  const GPoint2d d = RatioTo(p - center);
  return AngleOf(d.x, d.y);
}

double GCircle2d::GetLength(const GPoint2d& start, const GPoint2d& end) const {
  if (start == end) return 2.0 * kGeomPi * radius;
  const SRadian sweep = ccw ? GetAngle(end) - GetAngle(start) : GetAngle(start) - GetAngle(end);
  return sweep.GetAngle() * radius * kGeomPi / 180.0;
}

GPoint2d GCircle2d::GetPoint(const GPoint2d& start, double length) const {
  SRadian t;
  t.SetRadian(length / radius);
  const SRadian a = ccw ? GetAngle(start) + t : GetAngle(start) - t;
  return center + ToRatio(ArcOffset(radius, a));
}

bool GCircle2d::IsHit(const GPoint2d& p, const GPoint2d& start, const GPoint2d& end) const {
  const GPoint2d d = RatioTo(p - center);
  if (!(radius > std::hypot(d.x, d.y))) return false;
  const GPoint2d s = RatioTo(start - center);
  const GPoint2d e = RatioTo(end - center);
  if (s == e) return true;
  const double x = Cross(d - s, e - s);
  return ccw ? x >= 0.0 : x <= 0.0;
}

bool GCircle2d::IsHitLine(const GPoint2d& p, const GPoint2d& start, const GPoint2d& end, double tol) const {
  if (p == center) return false;
  GPoint2d dp, ds, de;
  if (std::fabs(ratio - 1.0) <= 0.0001) {
    if (std::fabs(GPoint2d::GetLength(p, center) - radius) > tol) return false;
    dp = p - center;
    ds = start - center;
    de = end - center;
  } else {
    const GPoint2d d = RatioTo(p - center);
    const double len = std::hypot(d.x, d.y);
    const double t = d.x * axis.x + d.y * axis.y;
    const double n = axis.x * d.y - axis.y * d.x;
    const GPoint2d foot = center + ToRatio(GPoint2d(radius * d.x / len, radius * d.y / len));
    // Cosine between the radial direction and the ellipse normal at the foot.
    const double rl = std::hypot(ratio * t, n), nl = std::hypot(t, ratio * n);
    const double w = (ratio * t * t + ratio * n * n) / (rl * nl);
    if (GPoint2d::GetLength(p, foot) > tol / w) return false;
    dp = d;
    ds = RatioTo(start - center);
    de = RatioTo(end - center);
  }
  // One angle object in turn, so a degenerate offset keeps the previous angle.
  SRadian a;
  a.Setup(dp.x, dp.y, true);
  const double aP = a.GetRadian();
  a.Setup(ds.x, ds.y, true);
  const double aS = a.GetRadian();
  a.Setup(de.x, de.y, true);
  const double aE = a.GetRadian();
  const double lo = ccw ? aS : aE, hi = ccw ? aE : aS;
  if (std::fabs(lo - hi) <= 0.0001) return true;  // full circle
  const double ta = tol / radius;
  if (hi > lo) return aP > lo - ta && aP < hi + ta;
  return aP > lo - ta || aP < hi + ta;  // the arc passes angle 0
}

bool GCircle2d::Setup(const GPoint2d& start, const GPoint2d& end) {
  const GPoint2d p0 = RatioTo(pass), p1 = RatioTo(start), p2 = RatioTo(end);
  GPoint2d c;
  if (p1 == p2) {
    // Full circle: its diameter joins the pass point and the start.
    c = GPoint2d((p0.x + p1.x) / 2.0, (p0.y + p1.y) / 2.0);
    ccw = true;
  } else {
    // Worked out about the pass point, so that an arc far from the origin
    // keeps its digits; the three points count as on one line when the sine
    // of the angle at the pass point is below 1e-10, whatever the size.
    const GPoint2d d1 = p0 - p1, d2 = p0 - p2;
    const double e1 = -(d1.x * d1.x + d1.y * d1.y) / 2.0;
    const double e2 = -(d2.x * d2.x + d2.y * d2.y) / 2.0;
    const double det = d2.x * d1.y - d2.y * d1.x;
    const double size = std::hypot(d1.x, d1.y) * std::hypot(d2.x, d2.y);
    if (!(std::fabs(det) > 1e-10 * size) || !std::isfinite(det)) {
      radius = 0.0;
      return false;
    }
    c = p0 + GPoint2d((d1.y * e2 - d2.y * e1) / det, (d2.x * e1 - d1.x * e2) / det);
    ccw = det > 0.0;
  }
  radius = GPoint2d::GetLength(c, p0);
  center = ToRatio(c);
  return true;
}

void GCircle2d::Setup(double r, const GPoint2d& start, const GPoint2d& end) {
  radius = r;
  const GPoint2d q = RatioTo(pass), c = RatioTo(center), s = RatioTo(start), e = RatioTo(end);
  const SRadian a = AngleOf(q.x - c.x, q.y - c.y);
  GPoint2d nc, nq;
  if (s == e) {
    const GPoint2d v = ArcOffset(1.0, a);
    nc = s + v * radius;
    nq = s + v * (2.0 * radius);
    ccw = true;
  } else {
    const GPoint2d m = e - s;
    const double mm = m.x * m.x + m.y * m.y;
    const double h2 = (radius * radius - mm / 4.0) / mm;
    const GPoint2d mid((s.x + e.x) / 2.0, (s.y + e.y) / 2.0);
    if (h2 >= 0.0) {
      double h = std::sqrt(h2);
      if (!((c.x - e.x) * (c.y - s.y) - (c.y - e.y) * (c.x - s.x) > 0.0)) h = -h;
      nc = GPoint2d(mid.x + h * m.y, mid.y - h * m.x);
    } else {
      radius = std::sqrt(mm) / 2.0;
      nc = mid;
    }
    nq = nc + ArcOffset(radius, a);
    const bool left = (nq.x - e.x) * (nq.y - s.y) - (nq.y - e.y) * (nq.x - s.x) > 0.0;
    if (left != ccw) {
      // The kept angle lies on the wrong side: use the middle of the arc.
      const SRadian aS = AngleOf(s.x - nc.x, s.y - nc.y), aE = AngleOf(e.x - nc.x, e.y - nc.y);
      SRadian half;
      half.SetRadian((aE - aS).GetRadian() / 2.0);
      const GPoint2d off = ArcOffset(radius, aS + half);
      nq = ccw ? nc + off : nc - off;
    }
  }
  pass = ToRatio(nq);
  center = ToRatio(nc);
}

void GCircle2d::Transform(const GPoint2d& start, const GPoint2d& end, GPoints2d& out) const {
  if (std::fabs(radius) <= 0.0001) return;
  const SArcStep arcStep = GetArcStep();  // one consistent reading
  const double step = arcStep.angle;
  const int count = arcStep.count;
  SRadian a;  // the end's angle starts from the start's
  GPoint2d d = RatioTo(start - center);
  a.Setup(d.x, d.y, true);
  double x1 = a.GetAngle() / step;
  d = RatioTo(end - center);
  a.Setup(d.x, d.y, true);
  double x2 = a.GetAngle() / step;
  if (!std::isfinite(x1) || !std::isfinite(x2)) return;  // damaged values: no steps to walk
  const bool full = start == end;
  arcdetail::StepRange range;
  if (ccw) {
    if (x1 > x2 || full) x2 += count;
    range = {static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(x2)) - 1, 1};
  } else {
    // A clockwise full circle walks the whole turn as well.
    if (x2 > x1 || full) x1 += count;
    range = {static_cast<int>(std::ceil(x1)) - 1, static_cast<int>(std::ceil(x2)), -1};
  }
  const int n = range.Count();
  out.SetSize(n);
  for (int k = 0; k < n; ++k) out[k] = center + ToRatio(ArcOffset(radius, SRadian(range.At(k) * step)));
}

GPoints2d GCircle2d::Transform(const GPoint2d& start, const GPoint2d& end) const {
  GPoints2d out;
  Transform(start, end, out);
  return out;
}

// ---- base-relative plan arcs ------------------------------------------------

GCircle2d LCircle2d::ToGlobal(const GBase& base) const {
  GCircle2d g;
  ToGlobal(g, base);
  return g;
}

void LCircle2d::ToGlobal(GCircle2d& out, const GBase& base) const { arcdetail::LocalToGlobal(*this, out, base); }

void LCircle2d::GlobalTo(const GCircle2d& g, const GBase& base) { arcdetail::GlobalToLocal(*this, g, base); }

void LCircle2d::ChangeBase(const GBase& from, const GBase& to) { arcdetail::ChangeCircleBase(*this, from, to); }
