// Global space frame editing: arcs stay fitted to their end vertices and pass
// points by their type; refused edits leave the frame as it was.
#include <cmath>

#include "object/frame_internal.h"
#include "object/gframe3d.h"

using framedetail::kNone;
using framedetail::PlanOf;

namespace {

double Dot(const GPoint3d& a, const GVector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The angular middle of the sweep from angle a to angle b: a + ((b - a) mod 2pi) / 2.
GVector2d MiddleDirection(const SRadian& a, const SRadian& b) {
  return GVector2d(a + SRadian::GetAve(SRadian(), b - a));
}

// Side of no extent: moved, not scaled.
double SideScale(double target, double current) { return current != 0.0 ? target / current : 1.0; }

}  // namespace

bool GFrame3d::Coincide(const GPoint3d& a, const GPoint3d& b) const {
  return m_nType == kCircleRing3d ? a == b : PlanOf(a) == PlanOf(b);
}

int GFrame3d::Add(const GPoint3d& p) {
  const int k = TFrame::Add(p);
  if (k > 0 && IsCircle(k - 1)) m_Points[k - 1].circle->Setup(GetPoint(k - 1), p);
  return k;
}

int GFrame3d::InsertAt(int i, const GPoint3d& p, bool /*snap*/) {
  const int n = GetSize();
  if (i < 0 || i >= n) return kNone;
  const int k = TFrame::InsertAt(i, p);
  const int m = n + 1;
  const int j = (k - 1 + m) % m;
  if (!IsCircle(j)) return k;
  const GCircle3d t = Circle(j);
  SetCircleDirect(k, t);
  const GPoint3d c = t.RatioTo(t.center);
  const GPoint3d a = t.RatioTo(GetPoint(j)), b = t.RatioTo(GetPoint(k)), e = t.RatioTo(GetPoint(Next(k)));
  const GVector3d normal(a, b, e);
  const double rho = t.ccw ? t.radius : -t.radius;
  auto middle = [&](const GPoint3d& x, const GPoint3d& y) -> GPoint3d {
    if (m_nType == kCircleRing2d || m_nType == kCircleSpiral) {
      SRadian ax, ay;
      ax.Setup(x.x - c.x, x.y - c.y, true);
      ay.Setup(y.x - c.x, y.y - c.y, true);
      const GVector2d w = MiddleDirection(ax, ay);
      return t.ToRatio(GPoint3d(c.x + rho * w.x, c.y + rho * w.y, (x.z + y.z) / 2.0));
    }
    const GVector3d u(a, e), v(u, normal);
    SRadian ax, ay;
    ax.Setup(Dot(c - x, u), Dot(c - x, v), true);
    ay.Setup(Dot(c - y, u), Dot(c - y, v), true);
    const GVector2d w = MiddleDirection(ax, ay);
    return t.ToRatio(c + u * (rho * w.x) + v * (rho * w.y));
  };
  if (m_nType != kCircleRing2d && m_nType != kCircleSpiral && m_nType != kCircleRing3d) return k;
  const GPoint3d first = middle(a, b), second = middle(b, e);
  SetPassPoint(j, first);
  SetPassPoint(k, second);
  return k;
}

void GFrame3d::InsertCircle(int i) {
  const GPoint3d& a = GetPoint(i);
  const GPoint3d& b = GetPoint(Next(i));
  TFrame::InsertCircle(i, (a + b) / 2.0);
  m_Points[i].circle->type = m_nType;
}

void GFrame3d::InsertCircle(int i, const GPoint3d& pass) {
  InsertCircle(i);
  SetPassPoint(i, pass);
}

void GFrame3d::RemoveAt(int i) {
  const int n = GetSize();
  if (n <= 2) return;
  if (i < 0 || i >= n) AfxThrowInvalidArgException();
  m_Points.RemoveAt(i);
  RemoveCircle((i - 1 + (n - 1)) % (n - 1));
}

void GFrame3d::SetPoint(int i, const GPoint3d& p) {
  const int prev = Previous(i), next = Next(i);
  if (Coincide(p, GetPoint(next)) || Coincide(p, GetPoint(prev))) return;
  if ((IsCircle(i) && Coincide(p, GetPassPoint(i))) || (IsCircle(prev) && Coincide(p, GetPassPoint(prev)))) return;
  GCircle3d before, after;
  bool ok = true;
  if (IsCircle(prev)) {
    before = Circle(prev);
    ok = before.Setup(GetPoint(prev), p);
  }
  if (ok && IsCircle(i)) {
    after = Circle(i);
    ok = after.Setup(p, GetPoint(next));
  }
  if (!ok) return;  // vertex and arcs exactly as they were
  m_Points[i].point = p;
  if (IsCircle(prev)) *m_Points[prev].circle = before;
  if (IsCircle(i)) *m_Points[i].circle = after;
}

void GFrame3d::SetPassPoint(int i, const GPoint3d& p) {
  const GPoint3d& a = GetPoint(i);
  const GPoint3d& b = GetPoint(Next(i));
  if (Coincide(p, a) || Coincide(p, b)) return;
  GCircle3d& c = *m_Points[i].circle;
  const GCircle3d saved = c;
  c.pass = p;
  if (!c.Setup(a, b)) c = saved;
}

void GFrame3d::SetCenter(int i, const GPoint3d& c) {
  const int prev = Previous(i), next = Next(i), after = Next(next);
  const GPoint3d d = c - Circle(i).center;
  const GPoint3d s = GetPoint(i) + d, e = GetPoint(next) + d;
  if (s == GetPoint(prev) || e == GetPoint(after)) return;
  GCircle3d cp, cn;
  const bool fitPrev = prev != i && IsCircle(prev);
  const bool fitNext = next != i && IsCircle(next);
  if (fitPrev) {
    cp = Circle(prev);
    if (!cp.Setup(GetPoint(prev), s)) return;
  }
  if (fitNext) {
    cn = Circle(next);
    if (!cn.Setup(e, GetPoint(after))) return;
  }
  m_Points[i].point = s;
  m_Points[next].point = e;
  GCircle3d& arc = *m_Points[i].circle;
  arc.center += d;
  arc.pass += d;
  if (fitPrev) *m_Points[prev].circle = cp;
  if (fitNext) *m_Points[next].circle = cn;
}

void GFrame3d::SetRadius(int i, double r) { m_Points[i].circle->Setup(r, GetPoint(i), GetPoint(Next(i))); }

void GFrame3d::SetRatio(int i, double k) {
  GCircle3d& c = *m_Points[i].circle;
  c.ratio = k;
  c.Setup(GetPoint(i), GetPoint(Next(i)));
}

void GFrame3d::SetAngle(const SRadian& a, const GPoint2d& c) {
  const GVector2d turn(a - m_Angle, false);
  for (int i = 0; i < GetSize(); ++i) m_Points[i].point = turn.Rotate(GetPoint(i), c);
  m_Angle = a;
  for (int i = 0; i < GetSize(); ++i) {
    if (!IsCircle(i)) continue;
    m_Points[i].circle->axis = GVector2d(a, false);
    SetPassPoint(i, turn.Rotate(GetPassPoint(i), c));
  }
}

void GFrame3d::SetRect(const SRect2d& r) {
  SRect2d b;
  GetRect(b);
  const double sx = SideScale(r.Width(), b.Width()), sy = SideScale(r.Height(), b.Height());
  auto map = [&](const GPoint3d& p) {
    return GPoint3d((p.x - b.left) * sx + r.left, (p.y - b.top) * sy + r.top, p.z);
  };
  for (int i = 0; i < GetSize(); ++i) m_Points[i].point = map(GetPoint(i));
  for (int i = 0; i < GetSize(); ++i) {
    if (!IsCircle(i)) continue;
    GCircle3d& c = *m_Points[i].circle;
    c.ratio *= sx / sy;
    c.Setup(GetPoint(i), GetPoint(Next(i)));
    SetPassPoint(i, map(c.pass));
  }
}

void GFrame3d::SetRect(const SRect3d& r) {
  SRect3d b;
  GetRect(b);
  const double sx = SideScale(r.Width(), b.Width()), sy = SideScale(r.Height(), b.Height());
  const double sz = SideScale(r.Depth(), b.Depth());
  auto map = [&](const GPoint3d& p) {
    return GPoint3d((p.x - b.x1) * sx + r.x1, (p.y - b.y1) * sy + r.y1, (p.z - b.z1) * sz + r.z1);
  };
  for (int i = 0; i < GetSize(); ++i) {
    SetPoint(i, map(GetPoint(i)));
    if (!IsCircle(i)) continue;
    GCircle3d& c = *m_Points[i].circle;
    c.ratio *= sx / sy;
    c.Setup(GetPoint(i), GetPoint(Next(i)));
    SetPassPoint(i, map(c.pass));
  }
}

void GFrame3d::SetRect(const SRectangle& r) {
  const GVector2d ux = r.GetVX(), uy(ux, false);
  const GVector2d fx(m_Angle, false), fy(fx, false);
  SRectangle b;
  GetRect(b);
  const SRadian a = r.GetAngle();
  m_Angle = a;
  const double sx = SideScale(r.Width(), b.Width()), sy = SideScale(r.Height(), b.Height());
  const GPoint2d ro = r[0], bo = b[0];
  auto map = [&](const GPoint3d& p) {
    const GPoint2d d = PlanOf(p) - bo;
    const GPoint2d q = ro + ux * ((d.x * fx.x + d.y * fx.y) * sx) + uy * ((d.x * fy.x + d.y * fy.y) * sy);
    return GPoint3d(q.x, q.y, 0.0);
  };
  for (int i = 0; i < GetSize(); ++i) m_Points[i].point = map(GetPoint(i));
  for (int i = 0; i < GetSize(); ++i) {
    if (!IsCircle(i)) continue;
    GCircle3d& c = *m_Points[i].circle;
    c.ratio *= sx / sy;
    c.Setup(GetPoint(i), GetPoint(Next(i)));
    c.axis = GVector2d(a);
    SetPassPoint(i, map(c.pass));
  }
}
