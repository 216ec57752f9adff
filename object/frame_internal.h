// Private helpers shared by the plan and space frame sources of this folder.
#pragma once

#include "object/points.h"
#include "object/rect.h"

namespace framedetail {

inline constexpr int kNone = 0x7fffffff;

inline GPoint2d PlanOf(const GPoint2d& p) { return p; }
inline GPoint2d PlanOf(const GPoint3d& p) { return GPoint2d(p.x, p.y); }

// The own points of edge i: the arc's tessellation, or nothing.
template <class F, class Pts>
void EdgePoints(const F& f, int i, Pts& own) {
  if (f.IsCircle(i)) f.Circle(i).Transform(f.GetPoint(i), f.GetPoint(f.Next(i)), own);
}

// The whole outline: every vertex once, each arc's own points after its start
// vertex, no own points for the last vertex of an open frame.
template <class F, class Pts>
int TransformOutline(const F& f, Pts& out) {
  const int n = f.GetSize();
  for (int i = 0; i < n; ++i) {
    Pts own;
    if (f.IsLoop() || i < n - 1) EdgePoints(f, i, own);
    const auto& v = f.GetPoint(i);
    const bool skip = (out.GetSize() > 0 && out[out.GetSize() - 1] == v) || (own.GetSize() > 0 && own[0] == v);
    if (!skip) out.Add(v);
    out.Append(own);
  }
  return static_cast<int>(out.GetSize());
}

// Edge i from its start to its end, both included.
template <class F, class Pts>
int TransformEdge(const F& f, int i, Pts& out) {
  Pts own;
  EdgePoints(f, i, own);
  if (!(own.GetSize() > 0 && own[0] == f.GetPoint(i))) out.Add(f.GetPoint(i));
  out.Append(own);
  const auto& end = f.GetPoint(f.Next(i));
  if (!(out.GetSize() > 0 && out[out.GetSize() - 1] == end)) out.Add(end);
  return static_cast<int>(out.GetSize());
}

// 2i when p lies in the square of half-side tol about vertex i, 2i + 1 about
// the pass point of its arc.
template <class F>
int HitPoint(const F& f, const GPoint2d& p, double tol) {
  auto near = [&](const GPoint2d& c) {
    return SRect2d(c.x - tol, c.y - tol, c.x + tol, c.y + tol).PtInRect(p);
  };
  for (int i = 0; i < f.GetSize(); ++i) {
    if (near(PlanOf(f.GetPoint(i)))) return 2 * i;
    if (f.IsCircle(i) && near(PlanOf(f.GetPassPoint(i)))) return 2 * i + 1;
  }
  return kNone;
}

// Bounds of points along an angle; a null rectangle takes the angle first.
template <class Pts>
void RectAlong(const Pts& pts, const SRadian& angle, SRectangle& r) {
  if (r.IsRectNull()) r.SetAngle(angle);
  if (pts.GetSize() == 0) return;
  const GPoint2d first = PlanOf(pts[0]);
  r = SRectangle(first, first, angle);
  for (int i = 1; i < pts.GetSize(); ++i) {
    const GPoint2d p = PlanOf(pts[i]);
    if (static_cast<SRect2d>(r).IsRectNull() && !(p.x == 0.0 && p.y == 0.0)) {
      // Widening a rectangle whose corners are both the origin restarts it at
      // the new point, which would drop the origin from the bounds: start at p
      // and take the origin in instead.
      r = SRectangle(p, p, angle);
      r |= GPoint2d(0.0, 0.0);
    } else {
      r |= p;
    }
  }
}

// Axis-parallel plan bounds of points; unchanged when empty.
template <class Pts>
void PlanRectOf(const Pts& pts, SRect2d& r) {
  if (pts.GetSize() == 0) return;
  const GPoint2d first = PlanOf(pts[0]);
  r = SRect2d(first, first);
  for (int i = 1; i < pts.GetSize(); ++i) r |= PlanOf(pts[i]);
}

}  // namespace framedetail
