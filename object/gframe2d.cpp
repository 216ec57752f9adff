// Global plan frame: transformations, tessellation, measures and hit tests.
#include "object/gframe2d.h"

#include <cmath>

#include "object/frame_internal.h"
#include "object/gframe3d.h"

using framedetail::kNone;

namespace {

double Cross(const GPoint2d& a, const GPoint2d& b) { return a.x * b.y - a.y * b.x; }
double Dot(const GPoint2d& a, const GPoint2d& b) { return a.x * b.x + a.y * b.y; }

}  // namespace

// ---- conversion ----

GFrame2d::GFrame2d(const GFrame3d& g) { *this = g; }

GFrame2d& GFrame2d::operator=(const GFrame3d& g) {
  m_bLoop = g.IsLoop();
  m_Angle = g.GetAngle();
  RemoveAll();
  SetSize(g.GetSize());
  for (int i = 0; i < GetSize(); ++i) m_Points[i].point = GPoint2d(g.GetPoint(i).x, g.GetPoint(i).y);
  for (int k = 0; k < GetLineSize(); ++k)
    if (g.IsCircle(k)) SetCircleDirect(k, static_cast<GCircle2d>(g.Circle(k)));
  return *this;
}

GFrame3d GFrame2d::GetLine(int i) const {
  GFrame3d line;
  line.SetLoop(false);
  // Raw appends: the two ends exactly as they are, even when they coincide.
  line.TFrame<GPoint3d, GCircle3d>::Add(GPoint3d(GetPoint(i).x, GetPoint(i).y, 0.0));
  const GPoint2d& b = GetPoint(Next(i));
  line.TFrame<GPoint3d, GCircle3d>::Add(GPoint3d(b.x, b.y, 0.0));
  if (IsCircle(i)) line.SetCircleDirect(0, static_cast<GCircle3d>(Circle(i)));
  return line;
}

// ---- transformations ----

GFrame2d& GFrame2d::operator+=(const GPoint2d& d) {
  Translate(d);
  return *this;
}

GFrame2d& GFrame2d::operator-=(const GPoint2d& d) {
  Translate(GPoint2d(-d.x, -d.y));
  return *this;
}

GFrame2d& GFrame2d::operator*=(double k) {
  for (int i = 0; i < GetSize(); ++i) {
    Vertex& v = m_Points[i];
    v.point *= k;
    if (v.circle) {
      v.circle->pass *= k;
      v.circle->center *= k;
      v.circle->radius *= k;
    }
  }
  return *this;
}

GFrame2d& GFrame2d::operator/=(double k) {
  for (int i = 0; i < GetSize(); ++i) {
    Vertex& v = m_Points[i];
    v.point /= k;
    if (v.circle) {
      v.circle->pass /= k;
      v.circle->center /= k;
      v.circle->radius /= k;
    }
  }
  return *this;
}

// ---- tessellation ----

int GFrame2d::Transform(GPoints2d& out) const { return framedetail::TransformOutline(*this, out); }

int GFrame2d::Transform(int i, GPoints2d& out) const { return framedetail::TransformEdge(*this, i, out); }

GPoints2d GFrame2d::Transform() const {
  GPoints2d out;
  Transform(out);
  return out;
}

GPoints2d GFrame2d::Transform(int i) const {
  GPoints2d out;
  Transform(i, out);
  return out;
}

// ---- lengths and positions ----

double GFrame2d::GetLineLength(int i) const {
  const GPoint2d& a = GetPoint(i);
  const GPoint2d& b = GetPoint(Next(i));
  return IsCircle(i) ? Circle(i).GetLength(a, b) : GPoint2d::GetLength(a, b);
}

double GFrame2d::GetLineLength() const {
  double sum = 0.0;
  for (int i = 0; i < GetLineSize(); ++i) sum += GetLineLength(i);
  return sum;
}

double GFrame2d::GetLengthToPt(int i, const GPoint2d& p) const {
  const GPoint2d& a = GetPoint(i);
  if (!IsCircle(i)) {
    const GVector2d u(a, GetPoint(Next(i)));  // zero for a zero-length edge
    return (p.x - a.x) * u.x + (p.y - a.y) * u.y;
  }
  const GCircle2d& c = Circle(i);
  const SRadian a0 = c.GetAngle(a), a1 = c.GetAngle(p);
  return (c.ccw ? a1 - a0 : a0 - a1).GetRadian() * c.radius;
}

GPoint2d GFrame2d::GetPosition(int i, double d) const {
  const GPoint2d& a = GetPoint(i);
  if (IsCircle(i)) return Circle(i).GetPoint(a, d);
  const GPoint2d& b = GetPoint(Next(i));
  const double len = GPoint2d::GetLength(a, b);
  if (len == 0.0) return a;  // a zero-length edge has one position
  return GPoint2d(((len - d) * a.x + d * b.x) / len, ((len - d) * a.y + d * b.y) / len);
}

GPoint2d GFrame2d::GetPosition(double d) const {
  const int n = GetSize();
  if (n == 0) return GPoint2d();
  if (m_bLoop) {
    // Whole laps first, so that a frame of length 0 or a huge distance ends.
    const double total = GetLineLength();
    if (!(total > 0.0)) return GetPosition(0, d);
    if (d > total) d = std::fmod(d, total);
  }
  int i = 0;
  double len;
  while (d > (len = GetLineLength(i))) {
    if (!m_bLoop && i >= n - 2) break;
    d -= len;
    i = Next(i);
  }
  return GetPosition(i, d);
}

// ---- directions ----

GVector2d GFrame2d::ArcTangentVector(int i, const GPoint2d& p) const {
  const GCircle2d& c = Circle(i);
  const GPoint2d q = c.RatioTo(p), m = c.RatioTo(c.center);
  const GPoint2d r = c.ccw ? m - q : q - m;
  const GPoint2d w = c.ToRatio(GPoint2d(r.y, -r.x));
  return GVector2d(w.x, w.y);
}

GVector2d GFrame2d::GetTangent(int i, const GPoint2d& p) const {
  if (IsCircle(i)) return ArcTangentVector(i, p);
  return GVector2d(GetPoint(i), GetPoint(Next(i)));
}

GVector2d GFrame2d::GetPerpendicular(int i, GPoint2d p) const {
  const GVector2d t = GetTangent(i, p);
  return GVector2d(t.y, -t.x);
}

GVector2d GFrame2d::StartEdgeTangent(int i) const { return GetTangent(i, GetPoint(i)); }
GVector2d GFrame2d::EndEdgeTangent(int i) const { return GetTangent(i, GetPoint(Next(i))); }
GVector2d GFrame2d::StartEdgePerpendicular(int i) const { return GetPerpendicular(i, GetPoint(i)); }
GVector2d GFrame2d::EndEdgePerpendicular(int i) const { return GetPerpendicular(i, GetPoint(Next(i))); }

SRadian GFrame2d::GetStartAngle(int i) const { return Circle(i).GetAngle(GetPoint(i)); }
SRadian GFrame2d::GetEndAngle(int i) const { return Circle(i).GetAngle(GetPoint(Next(i))); }

// ---- bounds and area ----

void GFrame2d::GetRect(SRect2d& r) const { framedetail::PlanRectOf(Transform(), r); }

void GFrame2d::GetRect(SRectangle& r) const { framedetail::RectAlong(Transform(), m_Angle, r); }

double GFrame2d::GetSpace() const {
  const GPoints2d pts = Transform();
  const int m = static_cast<int>(pts.GetSize());
  double area = 0.0;
  for (int k = 2; k < m; ++k) area += Cross(pts[k - 1] - pts[0], pts[k] - pts[0]) / 2.0;
  return area;
}

// ---- hit tests ----

bool GFrame2d::IsHit(const GPoint2d& p) const {
  const int n = GetSize();
  if (n == 0) return false;
  if (n == 1) return m_bLoop && IsCircle(0) && Circle(0).IsHit(p, GetPoint(0), GetPoint(0));
  bool inside = false;
  const GPoint2d& a = GetPoint(0);
  for (int k = 1; k <= n - 2; ++k) {
    const GPoint2d& b = GetPoint(k);
    const GPoint2d& c = GetPoint(k + 1);
    if (std::fabs((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) <= 1e-8) continue;
    const double s1 = (p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x);
    const double s2 = (p.x - b.x) * (c.y - b.y) - (p.y - b.y) * (c.x - b.x);
    const double s3 = (a.y - c.y) * (p.x - c.x) - (a.x - c.x) * (p.y - c.y);
    if ((s1 >= 0 && s2 >= 0 && s3 > 0) || (s1 < 0 && s2 < 0 && s3 <= 0)) inside = !inside;
  }
  for (int k = 0; k < GetLineSize(); ++k)
    if (IsCircle(k) && Circle(k).IsHit(p, GetPoint(k), GetPoint(Next(k)))) inside = !inside;
  return inside;
}

int GFrame2d::IsHitLine(const GPoint2d& p, double tol) const {
  for (int i = 0; i < GetLineSize(); ++i) {
    const GPoint2d& a = GetPoint(i);
    const GPoint2d& b = GetPoint(Next(i));
    if (IsCircle(i)) {
      if (Circle(i).IsHitLine(p, a, b, tol)) return i;
      continue;
    }
    if (a == b) continue;
    const GVector2d u(a, b);
    const GPoint2d w = p - a;
    const double along = w.x * u.x + w.y * u.y;
    if (std::fabs(w.x * u.y - u.x * w.y) < tol && along > -tol && along < u.Abs() + tol) return i;
  }
  return kNone;
}

int GFrame2d::IsHitPoint(const GPoint2d& p, double tol) const { return framedetail::HitPoint(*this, p, tol); }

bool GFrame2d::HitBand(int i, const GPoint2d& p, double thick, double& score) const {
  const GPoint2d& a = GetPoint(i);
  const GPoint2d& b = GetPoint(Next(i));
  if (IsCircle(i)) {
    score = 0.0;
    return Circle(i).IsHitLine(p, a, b, thick);
  }
  const GPoint2d d = b - a;
  const double dd = Dot(d, d);
  if (dd < 0.0001) return false;
  const double t = Dot(p - a, d) / dd;
  const GPoint2d off = p - (a + d * t);
  score = Dot(off, off);
  const double slack = thick / std::sqrt(dd);
  return score <= thick * thick && t >= -slack && t <= 1.0 + slack;
}

int GFrame2d::HitLineWithThickness(const GPoint2d& p, double thick, int prefer) const {
  const int lines = GetLineSize();
  if (lines < 1) return kNone;
  double score = 0.0;
  const bool preferValid = prefer >= 0 && prefer < lines;
  if (preferValid && HitBand(prefer, p, thick, score)) return prefer;
  int best = kNone;
  double bestScore = 0.0;
  for (int k = 0; k < lines; ++k) {
    if (preferValid && k == prefer) continue;
    if (HitBand(k, p, thick, score) && (best == kNone || score < bestScore)) {
      best = k;
      bestScore = score;
    }
  }
  return best;
}
