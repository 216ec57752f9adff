// Global plan frame editing: every member keeps each arc fitted to the two
// end vertices of its edge and to its pass point, and leaves the frame as it
// was when no arc fits.
#include <algorithm>
#include <cmath>

#include "object/crossing.h"
#include "object/frame_internal.h"
#include "object/gframe2d.h"
#include "object/tolerance.h"

using framedetail::kNone;

namespace {

constexpr double kTol = 0.0001;

double Dot(const GPoint2d& a, const GPoint2d& b) { return a.x * b.x + a.y * b.y; }

// The pass point at the angular middle of the piece x..y of arc t, the ends
// given in the arc's ratio space, cc the image of its centre.
GPoint2d MiddlePass(const GCircle2d& t, const GPoint2d& cc, const GPoint2d& x, const GPoint2d& y) {
  SRadian a, b;
  a.Setup(x.x - cc.x, x.y - cc.y, true);
  b.Setup(y.x - cc.x, y.y - cc.y, true);
  const SRadian mid = a + SRadian::GetAve(SRadian(), b - a);  // a + sweep / 2
  const GVector2d dir(mid);
  const double r = t.ccw ? t.radius : -t.radius;
  return t.ToRatio(GPoint2d(cc.x + r * dir.x, cc.y + r * dir.y));
}

}  // namespace

int GFrame2d::Add(const GPoint2d& p) {
  const int k = TFrame::Add(p);
  if (k > 0 && IsCircle(k - 1)) m_Points[k - 1].circle->Setup(GetPoint(k - 1), p);
  return k;
}

int GFrame2d::InsertAt(int i, const GPoint2d& p, bool snap) {
  const int n = GetSize();
  if (i < 0 || i >= n) return kNone;
  GPoint2d q = p;
  if (snap) {
    const GPoint2d& a = GetPoint(i);
    const GPoint2d& b = GetPoint(Next(i));
    if (IsCircle(i)) {
      const GCircle2d& c = Circle(i);
      const GPoint2d v = c.RatioTo(q - c.center);
      const double len = std::hypot(v.x, v.y);
      if (len > 0.0) q = c.center + c.ToRatio(v * (c.radius / len));
    } else {
      const GPoint2d d = b - a;
      const double dd = Dot(d, d);
      if (dd > 0.0) q = a + d * (Dot(q - a, d) / dd);
    }
  }
  const int k = TFrame::InsertAt(i, q);
  const int m = n + 1;
  const int j = (k - 1 + m) % m;
  if (!IsCircle(j)) return k;
  const GCircle2d t = Circle(j);
  SetCircleDirect(k, t);
  const GPoint2d cc = t.RatioTo(t.center);
  const GPoint2d ra = t.RatioTo(GetPoint(j)), rb = t.RatioTo(GetPoint(k)), rc = t.RatioTo(GetPoint(Next(k)));
  const GPoint2d first = MiddlePass(t, cc, ra, rb), second = MiddlePass(t, cc, rb, rc);
  SetPassPoint(j, first);
  SetPassPoint(k, second);
  return k;
}

void GFrame2d::InsertCircle(int i) {
  const GPoint2d& a = GetPoint(i);
  const GPoint2d& b = GetPoint(Next(i));
  TFrame::InsertCircle(i, GPoint2d((a.x + b.x) / 2.0, (a.y + b.y) / 2.0));
}

void GFrame2d::InsertCircle(int i, const GPoint2d& pass, double ratio) {
  TFrame::InsertCircle(i, pass);
  GCircle2d& c = *m_Points[i].circle;
  c.ratio = ratio;
  c.Setup(GetPoint(i), GetPoint(Next(i)));
}

void GFrame2d::RemoveAt(int i) {
  const int n = GetSize();
  if (n <= 1) return;
  if (i < 0 || i >= n) AfxThrowInvalidArgException();
  const GPoint2d q = GetPoint(i);
  const bool merge = IsCircle(i) && IsCircle(Previous(i));
  if (n == 2 && !(m_bLoop && merge)) return;
  m_Points.RemoveAt(i);
  const int j = (i - 1 + (n - 1)) % (n - 1);
  if (merge)
    SetPassPoint(j, q);
  else
    RemoveCircle(j);
}

void GFrame2d::SetPassPoint(int i, const GPoint2d& p) {
  const GPoint2d& a = GetPoint(i);
  const GPoint2d& b = GetPoint(Next(i));
  if (p == a || p == b) return;
  GCircle2d& c = *m_Points[i].circle;
  const GCircle2d saved = c;
  c.pass = p;
  if (!c.Setup(a, b)) c = saved;
}

void GFrame2d::SetPoint(int i, const GPoint2d& p) {
  const int n = GetSize();
  if (n == 1 && IsCircle(0)) {
    m_Points[0].circle->Setup(p, p);
    m_Points[0].point = p;
    return;
  }
  const int prev = Previous(i), next = Next(i);
  if (p == GetPoint(next) || p == GetPoint(prev)) return;
  if ((IsCircle(i) && p == GetPassPoint(i)) || (IsCircle(prev) && p == GetPassPoint(prev))) return;
  // Refit copies first, so that a refused move touches nothing.
  GCircle2d before, after;
  bool ok = true;
  if (IsCircle(prev)) {
    before = Circle(prev);
    ok = before.Setup(GetPoint(prev), p);
  }
  if (ok && IsCircle(i)) {
    after = Circle(i);
    ok = after.Setup(p, GetPoint(next));
  }
  if (!ok) return;
  m_Points[i].point = p;
  if (IsCircle(prev)) *m_Points[prev].circle = before;
  if (IsCircle(i)) *m_Points[i].circle = after;
}

void GFrame2d::SetRadius(int i, double r) { m_Points[i].circle->Setup(r, GetPoint(i), GetPoint(Next(i))); }

void GFrame2d::SetRatio(int i, double k) {
  GCircle2d& c = *m_Points[i].circle;
  c.ratio = k;
  c.Setup(GetPoint(i), GetPoint(Next(i)));
}

void GFrame2d::SetCenter(int i, const GPoint2d& c) {
  const int prev = Previous(i), next = Next(i), after = Next(next);
  const GPoint2d d = c - Circle(i).center;
  const GPoint2d s = GetPoint(i) + d, e = GetPoint(next) + d;
  if (i != next && (s == GetPoint(prev) || e == GetPoint(after))) return;
  GCircle2d cp, cn;
  const bool fitPrev = prev != next && IsCircle(prev);
  const bool fitNext = i != next && IsCircle(next);
  if (fitPrev) {
    cp = Circle(prev);
    if (!cp.Setup(GetPoint(prev), s)) return;
  }
  if (fitNext) {
    cn = Circle(next);
    if (!cn.Setup(e, GetPoint(after))) return;
  }
  m_Points[i].point = s;
  if (i != next) m_Points[next].point = e;
  GCircle2d& arc = *m_Points[i].circle;
  arc.center += d;
  arc.pass += d;
  if (fitPrev) *m_Points[prev].circle = cp;
  if (fitNext) *m_Points[next].circle = cn;
}

void GFrame2d::SetAngle(const SRadian& a, const GPoint2d& c) {
  const GVector2d turn(a - m_Angle, false);
  for (int i = 0; i < GetSize(); ++i) m_Points[i].point = turn.Rotate(GetPoint(i), c);
  m_Angle = a;
  for (int i = 0; i < GetSize(); ++i) {
    if (!IsCircle(i)) continue;
    m_Points[i].circle->axis = GVector2d(a, false);
    SetPassPoint(i, turn.Rotate(GetPassPoint(i), c));
  }
}

void GFrame2d::SetReverse(const SRadian& a, const GPoint2d& c) {
  const GVector2d m(a, false);
  auto mirror = [&](const GPoint2d& p) {
    const double k = 2.0 * ((p.x - c.x) * m.x + (p.y - c.y) * m.y);
    return GPoint2d(p.x - k * m.x, p.y - k * m.y);
  };
  for (int i = 0; i < GetSize(); ++i) {
    Vertex& v = m_Points[i];
    v.point = mirror(v.point);
    if (!v.circle) continue;
    v.circle->pass = mirror(v.circle->pass);
    v.circle->center = mirror(v.circle->center);
    v.circle->ccw = !v.circle->ccw;
    v.circle->axis = GVector2d(m_Angle, false);
  }
}

namespace {

// Scale of one side onto another; a side of no extent is moved, not scaled
// (dividing by it would leave every coordinate non-finite).
double SideScale(double target, double current) { return current != 0.0 ? target / current : 1.0; }

}  // namespace

void GFrame2d::SetRect(const SRect2d& r) {
  SRect2d b;
  GetRect(b);
  const double sx = SideScale(r.Width(), b.Width()), sy = SideScale(r.Height(), b.Height());
  auto map = [&](const GPoint2d& p) {
    return GPoint2d((p.x - b.left) * sx + r.left, (p.y - b.top) * sy + r.top);
  };
  for (int i = 0; i < GetSize(); ++i) {
    Vertex& v = m_Points[i];
    v.point = map(v.point);
    if (!v.circle) continue;
    v.circle->pass = map(v.circle->pass);
    v.circle->center = map(v.circle->center);
    v.circle->ratio *= sx / sy;
    v.circle->radius *= sy;
    v.circle->axis = GVector2d(1.0, 0.0);
  }
}

void GFrame2d::SetRect(const SRectangle& r) {
  const GVector2d ux = r.GetVX(), uy(ux, false);
  const GVector2d fx(m_Angle, false), fy(fx, false);
  SRectangle b;
  GetRect(b);
  m_Angle = r.GetAngle();
  const double sx = SideScale(r.Width(), b.Width()), sy = SideScale(r.Height(), b.Height());
  const GPoint2d ro = r[0], bo = b[0];
  auto map = [&](const GPoint2d& p) {
    const GPoint2d d = p - bo;
    return ro + ux * ((d.x * fx.x + d.y * fx.y) * sx) + uy * ((d.x * fy.x + d.y * fy.y) * sy);
  };
  for (int i = 0; i < GetSize(); ++i) m_Points[i].point = map(GetPoint(i));
  for (int i = 0; i < GetSize(); ++i) {
    if (!IsCircle(i)) continue;
    GCircle2d& c = *m_Points[i].circle;
    c.ratio *= sx / sy;
    c.Setup(GetPoint(i), GetPoint(Next(i)));
    c.axis = ux;
    SetPassPoint(i, map(c.pass));
  }
}

void GFrame2d::AdvancedSetupFrame() {
  if (GetSize() < 3) return;
  // Coincident neighbours, from the end backwards. A removal the frame
  // refuses moves the walk on, so that it always ends.
  int cur = GetSize() - 1;
  for (int j = cur - 1; j >= 0; j = cur - 1) {
    if (GPoint2d::GetLength(GetPoint(j), GetPoint(cur)) <= kTol) {
      const int before = GetSize();
      RemoveAt(j);
      cur = GetSize() < before ? cur - 1 : j;
    } else {
      cur = j;
    }
  }
  // Arcs too short to give points of their own.
  for (int i = 0; i < GetSize() - 1; ++i)
    if (IsCircle(i) && Transform(i).GetSize() == 2) RemoveCircle(i);
  // Collinear straight runs; the first and the last vertex stay.
  for (int i = GetSize() - 2; i >= 1; --i) {
    if (IsCircle(i) || IsCircle(i - 1)) continue;
    if (IsPointOnSegment1(GetPoint(i - 1), GetPoint(i + 1), GetPoint(i), kTol)) RemoveAt(i);
  }
}

bool GFrame2d::Append(const GFrame2d& f) {
  if (m_bLoop != f.m_bLoop) return false;
  if (!m_bLoop) {
    for (int k = 0; k < f.GetSize(); ++k) m_Points.Add(f.m_Points[k]);
    return true;
  }
  // Closed: round this outline, across to f, round f and back. An empty side
  // has no vertex to cross from.
  if (f.GetSize() == 0) return true;
  if (GetSize() > 0) m_Points.Add(Vertex(GetPoint(0)));
  for (int k = 0; k < f.GetSize(); ++k) m_Points.Add(f.m_Points[k]);
  m_Points.Add(Vertex(f.GetPoint(0)));
  return true;
}

bool GFrame2d::Union(const GFrame2d& f, const SRadian& a) {
  m_Angle = a;
  return Union(f);
}

bool GFrame2d::Union(const GFrame2d& f) {
  if (m_bLoop || f.m_bLoop) return false;
  const int n = GetSize(), m = f.GetSize();
  if (n == 0 || m == 0) return false;
  auto reversedArc = [&](int j) {
    GCircle2d c = f.Circle(j);
    c.ccw = !c.ccw;
    return c;
  };
  if (Last() == f.GetPoint(0)) {
    for (int k = 1; k <= m - 2; ++k) m_Points.Add(Vertex(f.GetPoint(k)));
    if (m > 1) {
      if (f.Last() == GetPoint(0))
        m_bLoop = true;
      else
        m_Points.Add(Vertex(f.Last()));
    }
    for (int k = 0; k <= m - 2; ++k)
      if (f.IsCircle(k)) SetCircleDirect(n - 1 + k, f.Circle(k));
    return true;
  }
  if (GetPoint(0) == f.Last()) {
    for (int k = 0; k <= m - 2; ++k) m_Points.InsertAt(k, f.m_Points[k]);
    return true;
  }
  if (Last() == f.Last()) {
    for (int k = m - 2; k >= 1; --k) m_Points.Add(Vertex(f.GetPoint(k)));
    if (m > 1) {
      if (f.GetPoint(0) == GetPoint(0))
        m_bLoop = true;
      else
        m_Points.Add(Vertex(f.GetPoint(0)));
    }
    for (int j = m - 2; j >= 0; --j)
      if (f.IsCircle(j)) SetCircleDirect(n - 1 + (m - 2 - j), reversedArc(j));
    return true;
  }
  if (GetPoint(0) == f.GetPoint(0)) {
    for (int k = m - 1; k >= 1; --k) m_Points.InsertAt(m - 1 - k, Vertex(f.GetPoint(k)));
    for (int j = m - 2; j >= 0; --j)
      if (f.IsCircle(j)) SetCircleDirect(m - 2 - j, reversedArc(j));
    return true;
  }
  return false;
}

bool GFrame2d::InsertPointOnLine(const GPoints2d& pts, double /*d*/) {
  if (pts.GetSize() == 0) return false;
  GPoints2d known;
  for (int i = 0; i < GetSize(); ++i) known.Add(GetPoint(i));
  auto isKnown = [&](const GPoint2d& p) {
    for (int k = 0; k < known.GetSize(); ++k)
      if (IsZERO(known[k].x - p.x) && IsZERO(known[k].y - p.y)) return true;
    return false;
  };
  for (int pi = 0; pi < pts.GetSize(); ++pi) {
    const GPoint2d& q = pts[pi];
    bool restart = true;
    // Each restart follows an insertion of a point that was not known, so the
    // scans of one point are bounded by the points the frame can gain.
    while (restart) {
      restart = false;
      for (int i = 0; i < GetSize() - 1 && !restart; ++i) {
        if (!IsCircle(i)) {
          const GPoint2d a = GetPoint(i), b = GetPoint(i + 1);
          GPoint2d f;
          GetDistancePointToLine(f, q, SLine2d(a, b));
          if (IsPointOnSegment1(a, b, f, kTol) && f != a && f != b && !isKnown(f)) {
            known.Add(f);
            InsertAt(i, f, true);
            restart = true;
          }
          continue;
        }
        const GPoints2d chords = Transform(i);
        for (int c = 0; c + 1 < chords.GetSize() && !restart; ++c) {
          const GPoint2d t = chords[c], u = chords[c + 1];
          GPoint2d f;
          GetDistancePointToLine(f, q, SLine2d(t, u));
          if (!IsPointOnSegment1(t, u, f, kTol)) continue;
          bool inserted = false;
          int r = i;
          if (!isKnown(t)) {
            known.Add(t);
            r = InsertAt(i, t, true);
            inserted = true;
          }
          if (!isKnown(u)) {
            known.Add(u);
            InsertAt(inserted ? r : i, u, true);
            inserted = true;
          }
          if (!isKnown(f)) {
            known.Add(f);
            RemoveCircle(r);
            InsertAt(r, f, true);
            restart = true;
          } else if (inserted) {
            restart = true;
          }
        }
      }
    }
  }
  return true;
}

GFrame2d GFrame2d::GetPartOfFrame(double from, double to) const {
  GFrame2d out;
  out.m_bLoop = false;
  out.m_Angle = m_Angle;
  const int n = GetSize();
  if (n == 0) return out;
  const double total = GetLineLength();
  // A path of no length (or non-finite distances) has no stretch to walk.
  if (!(total > 0.0) || !std::isfinite(from) || !std::isfinite(to)) return out;
  if (m_bLoop && from < 0.0) from += total;
  if (from > to) to += std::ceil((from - to) / total) * total;
  if (from > to) to += total;  // rounding of the laps
  if (n == 1 && m_bLoop && IsCircle(0)) {
    out.Add(GetPosition(0, from));
    out.Add(GetPosition(0, to));
    out.InsertCircle(0, GetPosition(0, (from + to) / 2.0), 1.0);
    return out;
  }
  const int lines = GetLineSize();
  bool started = false;
  double s = 0.0;
  for (int i = 0;; i = (i + 1) % lines) {
    const double len = GetLineLength(i);
    if (!started) {
      GPoint2d start;
      if (std::fabs(s - from) <= kTol) {
        start = GetPoint(i);
      } else if (s + len <= from) {
        s += len;
        continue;
      } else {
        start = GetPosition(i, from - s);
      }
      out.Add(start);
      started = true;
    }
    // The end lies on this edge; a stretch that ends where it starts ends at
    // once instead of running round a closed frame for ever.
    const bool ends = s + len > to || std::fabs(s + len - to) <= kTol || to <= s + kTol || (!m_bLoop && i >= n - 2);
    out.Add(ends ? GetPosition(i, to - s) : GetPoint(Next(i)));
    if (IsCircle(i)) {
      const int e = out.GetSize() - 2;
      const double h = ends ? to - s : len;
      out.InsertCircle(e, GetPosition(i, (std::max(0.0, from - s) + h) / 2.0), 1.0);
      out.SetRatio(e, Circle(i).ratio);
    }
    if (ends) break;
    s += len;
  }
  return out;
}

GFrame2d GFrame2d::CopyToLeft(double /*d*/) const { return GFrame2d(); }

GFrame2d GFrame2d::CopyToRight(double /*d*/) const { return GFrame2d(); }
