// Global space frame: conversions, tessellation, measures, hit tests and the
// stored layouts.
#include "object/gframe3d.h"

#include <cmath>

#include "object/circle_internal.h"
#include "object/frame_internal.h"

using framedetail::kNone;
using framedetail::PlanOf;

namespace {

GPoint3d CrossOf(const GPoint3d& a, const GVector3d& b) {
  return GPoint3d(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Unit right-hand normal of a plan direction.
GVector2d RightOf(double x, double y) { return GVector2d(y, -x); }

}  // namespace

// ---- conversion and type ----

GFrame3d::GFrame3d(const GFrame2d& g) { *this = g; }

GFrame3d& GFrame3d::operator=(const GFrame2d& g) {
  m_nType = kCircleRing2d;
  SetSize(g.GetSize());
  for (int i = 0; i < GetSize(); ++i) {
    Vertex& v = m_Points[i];
    v.point = GPoint3d(g.GetPoint(i).x, g.GetPoint(i).y, 0.0);
    v.ReleaseCircle();
    if (g.IsCircle(i)) v.circle = new GCircle3d(static_cast<GCircle3d>(g.Circle(i)));
  }
  return *this;
}

void GFrame3d::SetType(int t) {
  m_nType = t;
  for (int i = 0; i < GetSize(); ++i)
    if (m_Points[i].circle) m_Points[i].circle->type = t;
}

GFrame3d& GFrame3d::operator+=(const GPoint3d& d) {
  Translate(d);
  return *this;
}

GFrame3d& GFrame3d::operator-=(const GPoint3d& d) {
  Translate(-d);
  return *this;
}

// ---- tessellation ----

int GFrame3d::Transform(GPoints3d& out) const { return framedetail::TransformOutline(*this, out); }

int GFrame3d::Transform(int i, GPoints3d& out) const { return framedetail::TransformEdge(*this, i, out); }

GPoints3d GFrame3d::Transform() const {
  GPoints3d out;
  Transform(out);
  return out;
}

GPoints3d GFrame3d::Transform(int i) const {
  GPoints3d out;
  Transform(i, out);
  return out;
}

// ---- lengths and edges ----

double GFrame3d::GetLineLength(int i) const {
  if (i < 0 || i >= GetLineSize()) return 0.0;
  const GPoint3d& a = GetPoint(i);
  const GPoint3d& b = GetPoint(Next(i));
  return IsCircle(i) ? Circle(i).GetLength(a, b) : GPoint3d::GetLength(a, b);
}

double GFrame3d::GetLineLength() const {
  double sum = 0.0;
  for (int i = GetLineSize() - 1; i >= 0; --i) sum += GetLineLength(i);
  return sum;
}

GFrame3d GFrame3d::GetLine(int i) const {
  GFrame3d line;
  line.m_nType = m_nType;
  line.SetLoop(false);
  // Raw appends: the two ends exactly as they are, even when they coincide.
  line.TFrame::Add(GetPoint(i));
  line.TFrame::Add(GetPoint(Next(i)));
  if (IsCircle(i)) line.SetCircleDirect(0, Circle(i));
  return line;
}

// ---- directions ----

GVector2d GFrame3d::PlanTangentVector(int i, const GPoint3d& p) const {
  const GCircle3d& c = Circle(i);
  const GPoint3d d = c.RatioTo(p) - c.RatioTo(c.center);
  GPoint3d t;
  if (m_nType == kCircleRing2d || m_nType == kCircleSpiral) {
    t = c.ccw ? GPoint3d(-d.y, d.x, 0.0) : GPoint3d(d.y, -d.x, 0.0);
  } else if (m_nType == kCircleRing3d) {
    const GVector3d n(c.RatioTo(GetPoint(i)), c.RatioTo(GetPoint(Next(i))), c.RatioTo(c.pass));
    t = CrossOf(d, n);
    t.z = 0.0;
  } else {
    return GVector2d(1.0, 0.0);
  }
  const GPoint3d w = c.ToRatio(t);
  return GVector2d(w.x, w.y);  // the plan part, normalised by the vector
}

GVector2d GFrame3d::GetTangent(int i, const GPoint3d& p) const { return PlanTangentVector(i, p); }

GVector2d GFrame3d::GetPerpendicular(int i, const GPoint3d& p) const {
  if (!IsCircle(i)) {
    const GPoint3d& a = GetPoint(i);
    const GPoint3d& b = GetPoint(Next(i));
    return RightOf(b.x - a.x, b.y - a.y);
  }
  if (m_nType != kCircleRing2d && m_nType != kCircleRing3d && m_nType != kCircleSpiral) return GVector2d(1.0, 0.0);
  const GVector2d t = PlanTangentVector(i, p);
  return RightOf(t.x, t.y);
}

GVector3d GFrame3d::GetTangent3d(int i, const GPoint3d& p) const {
  const GCircle3d& c = Circle(i);
  const GPoint3d q = c.RatioTo(p), m = c.RatioTo(c.center);
  const GPoint3d& a = GetPoint(i);
  const GPoint3d& b = GetPoint(Next(i));
  if (m_nType == kCircleRing3d) {
    const GVector3d n(c.RatioTo(a), c.RatioTo(b), c.RatioTo(c.pass));
    const GPoint3d w = c.ToRatio(CrossOf(q - m, n));
    return GVector3d(w.x, w.y, w.z);
  }
  if (m_nType != kCircleRing2d && m_nType != kCircleSpiral) return GVector3d(0.0, 0.0, 0.0);
  const GPoint3d d = q - m;
  const GPoint3d w = c.ToRatio(c.ccw ? GPoint3d(-d.y, d.x, 0.0) : GPoint3d(d.y, -d.x, 0.0));
  double h = 0.0;
  if (m_nType == kCircleRing2d) {
    // The tangent lies in the plane of the arc.
    const GVector3d n(a, b, c.pass);
    if (std::fabs(n.z) > 0.0001) h = -(w.x * n.x + w.y * n.y) / n.z;
  } else {
    // Helix: the rise per radian of the sweep in the arc's own direction; a
    // full turn when both ends share their angle.
    const GPoint3d ra = c.RatioTo(a) - m, rb = c.RatioTo(b) - m;
    SRadian aa, ab;
    aa.Setup(ra.x, ra.y, true);
    ab.Setup(rb.x, rb.y, true);
    const double sweep = aa == ab ? 2.0 * kGeomPi : (c.ccw ? ab - aa : aa - ab).GetRadian();
    h = (b.z - a.z) / sweep;
  }
  return GVector3d(w.x, w.y, h);
}

GVector2d GFrame3d::StartEdgeTangent(int i) const {
  if (IsCircle(i)) return GetTangent(i, GetPoint(i));
  return GVector2d(PlanOf(GetPoint(i)), PlanOf(GetPoint(Next(i))));
}

GVector2d GFrame3d::EndEdgeTangent(int i) const {
  if (IsCircle(i)) return GetTangent(i, GetPoint(Next(i)));
  return GVector2d(PlanOf(GetPoint(i)), PlanOf(GetPoint(Next(i))));
}

GVector3d GFrame3d::StartEdgeTangent3d(int i) const {
  if (IsCircle(i)) return GetTangent3d(i, GetPoint(i));
  return GVector3d(GetPoint(i), GetPoint(Next(i)));
}

GVector3d GFrame3d::EndEdgeTangent3d(int i) const {
  if (IsCircle(i)) return GetTangent3d(i, GetPoint(Next(i)));
  return GVector3d(GetPoint(i), GetPoint(Next(i)));
}

GVector2d GFrame3d::StartEdgePerpendicular(int i) const { return GetPerpendicular(i, GetPoint(i)); }
GVector2d GFrame3d::EndEdgePerpendicular(int i) const { return GetPerpendicular(i, GetPoint(Next(i))); }

SRadian GFrame3d::VertexAngle(int i, int v) const {
  if (m_nType == kCircleRing3d) return SRadian();
  const GCircle3d& c = Circle(i);
  const GPoint3d& p = GetPoint(v);
  const GPoint3d d = c.RatioTo(GPoint3d(p.x - c.center.x, p.y - c.center.y, 0.0));
  SRadian a;
  a.Setup(d.x, d.y, true);
  return a;
}

SRadian GFrame3d::GetStartAngle(int i) const { return VertexAngle(i, i); }
SRadian GFrame3d::GetEndAngle(int i) const { return VertexAngle(i, Next(i)); }

// ---- bounds and hit tests ----

void GFrame3d::GetRect(SRect2d& r) const { framedetail::PlanRectOf(Transform(), r); }

void GFrame3d::GetRect(SRect3d& r) const {
  const GPoints3d pts = Transform();
  if (pts.GetSize() == 0) return;
  r = SRect3d(pts[0], pts[0]);
  for (int i = 1; i < pts.GetSize(); ++i) r |= pts[i];
}

void GFrame3d::GetRect(SRectangle& r) const { framedetail::RectAlong(Transform(), m_Angle, r); }

bool GFrame3d::IsHit(const GPoint2d& p) const {
  if (GetSize() == 0) return false;  // no bounds to be inside of
  SRectangle r;
  GetRect(r);
  return r.PtInRect(p);
}

int GFrame3d::IsHitLine(const GPoint2d& p, double tol) const {
  const int n = GetSize();
  if (n < 2) return kNone;
  // Every edge, the closing one included, whether the frame is closed or not.
  for (int i = 0; i < n; ++i) {
    const GPoint3d& a = GetPoint(i);
    const GPoint3d& b = GetPoint(Next(i));
    if (IsCircle(i)) {
      if (Circle(i).IsHitLine(p, a, b, tol)) return i;
      continue;
    }
    if (std::fabs(b.x - a.x) <= 0.0001 && std::fabs(b.y - a.y) <= 0.0001 && std::fabs(b.z - a.z) <= 0.0001) continue;
    const GVector2d u(PlanOf(a), PlanOf(b));
    const double wx = p.x - a.x, wy = p.y - a.y;
    const double along = wx * u.x + wy * u.y;
    if (std::fabs(-wx * u.y + wy * u.x) < tol && along > 0.0 && along < u.Abs()) return i;
  }
  return kNone;
}

int GFrame3d::IsHitPoint(const GPoint2d& p, double tol) const { return framedetail::HitPoint(*this, p, tol); }

// ---- storage ----

void GFrame3d::Serialize(CArchive& ar, int n) { SerializeTyped(ar, n, m_nType); }

void GFrame3d::SerializeOld(CArchive& ar, int version) { SerializeOldTyped(ar, version, m_nType); }
