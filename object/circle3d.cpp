// Arcs in space (plan rings, rings in space, spirals) and the conversion of
// base-relative space arcs.
#include "object/circle.h"

#include <cmath>

#include "object/circle_internal.h"
#include "object/points.h"

namespace {

GPoint2d PlanPt(const GPoint3d& p) { return GPoint2d(p.x, p.y); }

double Dot(const GPoint3d& a, const GPoint3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Angle of a plan offset by the arc convention, starting from 0.
SRadian AngleOf(double x, double y) {
  SRadian a;
  a.Setup(x, y, true);
  return a;
}

}  // namespace

GCircle3d::operator GCircle2d() const {
  return GCircle2d(PlanPt(pass), PlanPt(center), radius, ratio, axis, ccw);
}

GPoint3d GCircle3d::RatioTo(const GPoint3d& v) const {
  const GPoint2d p = Plan().RatioTo(PlanPt(v));
  return GPoint3d(p.x, p.y, v.z);
}

GPoint3d GCircle3d::ToRatio(const GPoint3d& v) const {
  const GPoint2d p = Plan().ToRatio(PlanPt(v));
  return GPoint3d(p.x, p.y, v.z);
}

SRadian GCircle3d::GetAngle(const GPoint3d& p) const {
  if (type != kCircleRing2d && type != kCircleSpiral) return SRadian();
  const GPoint3d d = RatioTo(p - center);
  return AngleOf(d.x, d.y);
}

void GCircle3d::GetZ(GPoint3d& p, const GVector3d& n, const GPoint3d& o) const {
  if (std::fabs(n.z) <= 0.0001)
    p.z = o.z;
  else
    p.z = o.z + ((o.y - p.y) * n.y + (o.x - p.x) * n.x) / n.z;
}

void GCircle3d::GetZ(GPoint3d& p, const GPoint3d& start, const GPoint3d& end) const {
  const SRadian aS = GetAngle(start), aE = GetAngle(end), aP = GetAngle(p);
  // Measured from the start for a counter-clockwise arc, from the end for a
  // clockwise one; start and end at one angle make a full turn.
  const SRadian& from = ccw ? aS : aE;
  const SRadian& to = ccw ? aE : aS;
  const GPoint3d& low = ccw ? start : end;
  const GPoint3d& high = ccw ? end : start;
  const double sweep = from == to ? 360.0 : (to - from).GetAngle();
  p.z = low.z + (aP - from).GetAngle() * (high.z - low.z) / sweep;
}

double GCircle3d::GetLength(const GPoint3d& start, const GPoint3d& end) const {
  if (start == end) return 2.0 * kGeomPi * radius;
  if (type != kCircleRing2d && type != kCircleSpiral) return 0.0;
  const SRadian aS = GetAngle(start), aE = GetAngle(end);
  double w = (ccw ? aE - aS : aS - aE).GetRadian();
  if (type == kCircleRing2d) return radius * w;
  // A spiral whose ends share their plan angle rises over a full turn.
  if (aS == aE) w = 2.0 * kGeomPi;
  return std::hypot(radius * w, end.z - start.z);
}

// ---- set-up through the stored pass point ----------------------------------

bool GCircle3d::Setup(const GPoint3d& start, const GPoint3d& end) {
  switch (type) {
    case kCircleRing2d: return SetupRing2d(start, end);
    case kCircleRing3d: return SetupRing3d(start, end);
    case kCircleSpiral: return SetupSpiral(start, end);
    default: return false;
  }
}

bool GCircle3d::FitPlanThrough(const GPoint2d& start, const GPoint2d& end) {
  GCircle2d c = Plan();
  if (!c.Setup(start, end)) return false;
  radius = c.radius;
  ccw = c.ccw;
  center.x = c.center.x;
  center.y = c.center.y;
  return true;
}

void GCircle3d::FitPlanRadius(double r, const GPoint3d& start, const GPoint3d& end) {
  GCircle2d c = Plan();
  c.Setup(r, PlanPt(start), PlanPt(end));
  const double z = pass.z;  // the old pass point's height, until the caller lifts them
  pass = GPoint3d(c.pass.x, c.pass.y, z);
  center = GPoint3d(c.center.x, c.center.y, z);
  radius = c.radius;
}

bool GCircle3d::SetupRing2d(const GPoint3d& start, const GPoint3d& end) {
  const GPoint2d s = PlanPt(start), e = PlanPt(end), q = PlanPt(pass);
  if (q == s || q == e || s == e) return false;
  if (!FitPlanThrough(s, e)) return false;
  GetZ(center, GVector3d(start, end, pass), pass);
  return true;
}

bool GCircle3d::SetupSpiral(const GPoint3d& start, const GPoint3d& end) {
  const GPoint2d s = PlanPt(start), e = PlanPt(end), q = PlanPt(pass);
  if (q == s || q == e) return false;
  if (!FitPlanThrough(s, e)) return false;
  GetZ(pass, start, end);
  center.z = (start.z + end.z) / 2.0;
  return true;
}

bool GCircle3d::SetupRing3d(const GPoint3d& start, const GPoint3d& end) {
  if (start == end || pass == start || pass == end) return false;
  const GPoint3d s = RatioTo(start), e = RatioTo(end), p = RatioTo(pass);
  const GVector3d n(s, e, p);
  if (n.IsZero()) return false;
  // The point of the plane equidistant from the three points, by Cramer's rule.
  const GPoint3d r1 = (p - s) * 2.0, r2 = (p - e) * 2.0, r3(n.x, n.y, n.z);
  const double pp = Dot(p, p);
  const double b1 = pp - Dot(s, s), b2 = pp - Dot(e, e), b3 = n.x * p.x + n.y * p.y + n.z * p.z;
  auto det3 = [](const GPoint3d& a, const GPoint3d& b, const GPoint3d& c) {
    return a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
  };
  const double d = det3(r1, r2, r3);
  if (d == 0.0) return false;
  const GPoint3d bx(b1, r1.y, r1.z), by(r1.x, b1, r1.z), bz(r1.x, r1.y, b1);
  const GPoint3d cx(b2, r2.y, r2.z), cy(r2.x, b2, r2.z), cz(r2.x, r2.y, b2);
  const GPoint3d ex(b3, r3.y, r3.z), ey(r3.x, b3, r3.z), ez(r3.x, r3.y, b3);
  const GPoint3d c(det3(bx, cx, ex) / d, det3(by, cy, ey) / d, det3(bz, cz, ez) / d);
  center = ToRatio(c);
  radius = GPoint3d::GetLength(c, p);
  return true;
}

// ---- set-up from a radius ---------------------------------------------------

void GCircle3d::Setup(double r, const GPoint3d& start, const GPoint3d& end) {
  switch (type) {
    case kCircleRing2d: SetupRing2d(r, start, end); break;
    case kCircleRing3d: SetupRing3d(r, start, end); break;
    case kCircleSpiral: SetupSpiral(r, start, end); break;
    default: break;
  }
}

void GCircle3d::SetupRing2d(double r, const GPoint3d& start, const GPoint3d& end) {
  FitPlanRadius(r, start, end);
  GetZ(center, GVector3d(start, end, pass), pass);
}

void GCircle3d::SetupSpiral(double r, const GPoint3d& start, const GPoint3d& end) {
  FitPlanRadius(r, start, end);
  GetZ(pass, start, end);
  center.z = (start.z + end.z) / 2.0;
}

void GCircle3d::SetupRing3d(double r, const GPoint3d& start, const GPoint3d& end) {
  if (start == end) return;
  radius = r;
  const GPoint3d s = RatioTo(start), e = RatioTo(end), p = RatioTo(pass), c = RatioTo(center);
  const GVector3d u(s, e);
  const double len = GPoint3d::GetLength(s, e);
  const GVector3d n1(s, e, p), n2(s, e, c);
  const GVector3d w(u, n1);
  const GVector3d g(c, p);
  const GPoint3d mid = (s + e) / 2.0;
  GPoint3d nc = mid;
  const double h2 = radius * radius - len * len / 4.0;
  if (h2 >= 0.0) {
    const double h = std::sqrt(h2);
    // Keep the centre on the pass point's side of the chord when it was there.
    nc = n1 == n2 ? mid - w * h : mid + w * h;
  } else {
    radius = len / 2.0;
  }
  pass = ToRatio(nc + g * radius);
  center = ToRatio(nc);
}

// ---- hit tests --------------------------------------------------------------

bool GCircle3d::IsHitLine(const GPoint2d& p, const GPoint3d& start, const GPoint3d& end, double tol) const {
  switch (type) {
    case kCircleRing2d:
    case kCircleSpiral: return IsHitRing2d(p, start, end, tol);
    case kCircleRing3d: return IsHitRing3d(p, start, end, tol);
    default: return false;
  }
}

bool GCircle3d::IsHitRing2d(const GPoint2d& p, const GPoint3d& start, const GPoint3d& end, double tol) const {
  return Plan().IsHitLine(p, PlanPt(start), PlanPt(end), tol);
}

bool GCircle3d::IsHitRing3d(const GPoint2d& p, const GPoint3d& start, const GPoint3d& end, double tol) const {
  GPoints3d pts;
  TransformRing3d(start, end, pts);
  pts.Add(end);
  GPoint2d a = PlanPt(start);
  for (int i = 0; i < pts.GetSize(); ++i) {
    const GPoint2d b = PlanPt(pts[i]);
    const GVector2d v(a, b);
    const double len = GPoint2d::GetLength(a, b);
    const double dx = p.x - a.x, dy = p.y - a.y;
    const double along = dx * v.x + dy * v.y;
    // No allowance beyond the segment's ends.
    if (std::fabs(-dx * v.y + dy * v.x) < tol && along > 0.0 && along < len) return true;
    a = b;
  }
  return false;
}

// ---- tessellation ----

template <class Lift>
void GCircle3d::LiftPlanPoints(const GPoint3d& start, const GPoint3d& end, GPoints3d& out, Lift&& lift) const {
  if (std::fabs(radius) <= 0.0001) return;
  GPoints2d plan;
  Plan().Transform(PlanPt(start), PlanPt(end), plan);
  out.SetSize(plan.GetSize());
  for (int i = 0; i < plan.GetSize(); ++i) {
    out[i] = GPoint3d(plan[i].x, plan[i].y, 0.0);
    lift(out[i]);
  }
}

GPoints3d GCircle3d::Transform(const GPoint3d& start, const GPoint3d& end, GPoints3d& out) const {
  switch (type) {
    case kCircleRing2d: return TransformRing2d(start, end, out);
    case kCircleRing3d: return TransformRing3d(start, end, out);
    case kCircleSpiral: return TransformSpiral(start, end, out);
    default: return out;
  }
}

GPoints3d GCircle3d::Transform(const GPoint3d& start, const GPoint3d& end) const {
  GPoints3d out;
  Transform(start, end, out);
  return out;
}

GPoints3d GCircle3d::TransformRing2d(const GPoint3d& start, const GPoint3d& end, GPoints3d& out) const {
  const GVector3d n(start, end, pass);
  LiftPlanPoints(start, end, out, [&](GPoint3d& p) { GetZ(p, n, center); });
  return out;
}

GPoints3d GCircle3d::TransformSpiral(const GPoint3d& start, const GPoint3d& end, GPoints3d& out) const {
  LiftPlanPoints(start, end, out, [&](GPoint3d& p) { GetZ(p, start, end); });
  return out;
}

GPoints3d GCircle3d::TransformRing3d(const GPoint3d& start, const GPoint3d& end, GPoints3d& out) const {
  if (std::fabs(radius) <= 0.0001) return out;
  const GPoint3d s = RatioTo(start), e = RatioTo(end), p = RatioTo(pass), c = RatioTo(center);
  const GVector3d u(s, e);
  const GVector3d n(s, e, p);
  const GVector3d w(u, n);
  // Angle of a point in the ring's own plane coordinates (u, w).
  auto localAngle = [&](const GPoint3d& x) {
    const GPoint3d d = x - c;
    return AngleOf(u * d, w * d).GetAngle();
  };
  const SArcStep arcStep = GetArcStep();
  const double step = arcStep.angle;
  const double x1 = localAngle(s) / step;
  double x2 = localAngle(e) / step;
  if (!std::isfinite(x1) || !std::isfinite(x2)) return out;  // damaged values: no steps to walk
  if (x1 > x2 || start == end) x2 += arcStep.count;
  const arcdetail::StepRange range{static_cast<int>(std::ceil(x1)), static_cast<int>(std::floor(x2)), 1};
  const int count = range.Count();
  out.SetSize(count);
  for (int k = 0; k < count; ++k) {
    const double a = SRadian(range.At(k) * step).GetRadian();
    const double su = radius * std::sin(a), cw = radius * std::cos(a);
    const GPoint3d off(su * u.x - cw * w.x, su * u.y - cw * w.y, su * u.z - cw * w.z);
    out[k] = center + ToRatio(off);
  }
  return out;
}

// ---- base-relative space arcs -----------------------------------------------

GCircle3d LCircle3d::ToGlobal(const GBase& base) const {
  GCircle3d g;
  ToGlobal(g, base);
  return g;
}

void LCircle3d::ToGlobal(GCircle3d& out, const GBase& base) const { arcdetail::LocalToGlobal(*this, out, base); }

void LCircle3d::GlobalTo(const GCircle3d& g, const GBase& base) { arcdetail::GlobalToLocal(*this, g, base); }

void LCircle3d::ChangeBase(const GBase& from, const GBase& to) { arcdetail::ChangeCircleBase(*this, from, to); }
