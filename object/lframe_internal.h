// Private helpers shared by the base-relative plan and space frames: the
// conversions to and from global frames and edits made through them.
#pragma once

#include <cstring>

#include "object/base.h"
#include "object/frame.h"

namespace lframedetail {

// The angle of any frame, for the conversions that set it without turning
// anything (the frames themselves only set it through their edits).
template <class F>
struct AngleAccess : F {
  static SRadian& Of(F& f) { return f.*(&AngleAccess::m_Angle); }
};
template <class F>
SRadian& AngleOf(F& f) {
  return AngleAccess<F>::Of(f);
}

// The raw template part of a frame (appending without refits).
template <class F>
auto& Raw(F& f) {
  return static_cast<TFrame<typename F::PointType, typename F::ArcType>&>(f);
}

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <class C>
bool SameArc(const C& a, const C& b) {
  return a.type == b.type && SameBits(a.pass, b.pass) && SameBits(a.center, b.center) &&
         SameBits(a.radius, b.radius) && SameBits(a.ratio, b.ratio) && SameBits(a.axis, b.axis) && a.ccw == b.ccw;
}

// The global frame: vertices converted, each arc converted and refitted
// through its pass point to the converted end vertices (not checked).
template <class L, class G>
void ToGlobal(const L& l, G& out, const GBase& b) {
  out.RemoveAll();
  AngleOf(out) = l.GetAngle() + b.angle;
  out.SetLoop(l.IsLoop());
  const int n = l.GetSize();
  for (int k = 0; k < n; ++k) Raw(out).Add(l.Point(k).ToGlobal(b));
  for (int k = 0; k < n; ++k) {
    if (!l.IsCircle(k)) continue;
    auto c = l.Circle(k).ToGlobal(b);
    c.Setup(out.GetPoint(k), out.GetPoint(out.Next(k)));
    out.SetCircleDirect(k, c);
  }
}

// Stores a global frame: vertices, pass points and centres referred to their
// nearest base points.
template <class L, class G>
void GlobalTo(L& l, const G& g, const GBase& b) {
  AngleOf(l) = g.GetAngle() - b.angle;
  l.SetLoop(g.IsLoop());
  l.SetSize(g.GetSize());
  for (int k = 0; k < g.GetSize(); ++k) {
    typename L::PointType p;
    p.GlobalTo(g.GetPoint(k), b, b.GetNearestID(g.GetPoint(k)));
    Raw(l).SetPoint(k, p);
    if (!g.IsCircle(k)) {
      l.RemoveCircle(k);
      continue;
    }
    const auto& gc = g.Circle(k);
    typename L::ArcType c;
    c.pass.id = b.GetNearestID(gc.pass);
    c.center.id = b.GetNearestID(gc.center);
    c.GlobalTo(gc, b);
    l.SetCircleDirect(k, c);
  }
}

// Arc k stored back from a global arc, keeping its base points.
template <class L, class GC>
void StoreArc(L& l, int k, const GC& gc, const GBase& b) {
  typename L::ArcType c;
  if (l.IsCircle(k)) {
    c = l.Circle(k);
  } else {
    c.pass.id = b.GetNearestID(gc.pass);
    c.center.id = b.GetNearestID(gc.center);
  }
  c.GlobalTo(gc, b);
  l.SetCircleDirect(k, c);
}

// Runs a count-keeping edit on the global frame and stores back only what it
// changed, so that a refused edit leaves the stored frame bit for bit alone.
template <class L, class G, class Op>
void EditGlobal(L& l, const GBase& b, Op&& op) {
  G g;
  l.ToGlobal(g, b);  // the frame's own conversion (the space frame adds its type)
  const G before = g;
  op(g);
  if (!SameBits(before.GetAngle(), g.GetAngle())) AngleOf(l) = g.GetAngle() - b.angle;
  for (int k = 0; k < g.GetSize() && k < l.GetSize(); ++k) {
    if (!SameBits(before.GetPoint(k), g.GetPoint(k))) {
      typename L::PointType p = l.Point(k);
      p.GlobalTo(g.GetPoint(k), b);
      Raw(l).SetPoint(k, p);
    }
    if (!g.IsCircle(k)) {
      if (before.IsCircle(k)) l.RemoveCircle(k);
    } else if (!before.IsCircle(k) || !SameArc(before.Circle(k), g.Circle(k))) {
      StoreArc(l, k, g.Circle(k), b);
    }
  }
}

// A new arc through its pass point, fitted in global terms to its edge and
// stored when it fits (a pass point on an end or on the chord leaves it as
// made).
template <class L>
void FitNewArc(L& l, int k, const GBase& b) {
  auto c = l.Circle(k).ToGlobal(b);
  if (c.Setup(l.Point(k).ToGlobal(b), l.Point(l.Next(k)).ToGlobal(b))) StoreArc(l, k, c, b);
}

// Every arc refitted to the current global positions of its end vertices.
template <class L>
void Update(L& l, const GBase& b) {
  for (int k = 0; k < l.GetSize(); ++k) {
    if (!l.IsCircle(k)) continue;
    auto c = l.Circle(k).ToGlobal(b);
    c.Setup(l.Point(k).ToGlobal(b), l.Point(l.Next(k)).ToGlobal(b));
    StoreArc(l, k, c, b);
  }
}

template <class L>
void ChangeBase(L& l, const GBase& from, const GBase& to) {
  AngleOf(l) = l.GetAngle() + from.angle - to.angle;
  for (int k = 0; k < l.GetSize(); ++k) {
    typename L::PointType p = l.Point(k);
    p.ChangeBase(from, to);
    Raw(l).SetPoint(k, p);
    if (!l.IsCircle(k)) continue;
    typename L::ArcType c = l.Circle(k);
    c.ChangeBase(from, to);
    l.SetCircleDirect(k, c);
  }
}

// The stored angle becomes a and every arc's axis follows it.
template <class L>
void ChangeAngle(L& l, const SRadian& a) {
  AngleOf(l) = a;
  for (int k = 0; k < l.GetSize(); ++k) {
    if (!l.IsCircle(k)) continue;
    typename L::ArcType c = l.Circle(k);
    c.axis = GVector2d(a, false);
    l.SetCircleDirect(k, c);
  }
}

// Vertices from..to as an open frame; false for bad indexes.
template <class L>
bool GetPartsOfFrame(const L& l, L& out, int from, int to) {
  const int n = l.GetSize();
  if (from < 0 || from >= n || to < 0 || to >= n || (!l.IsLoop() && from >= to)) return false;
  out.RemoveAll();
  out.SetLoop(false);
  AngleOf(out) = l.GetAngle();
  int k = from;
  do {
    const int at = Raw(out).Add(l.Point(k));
    if (l.IsCircle(k)) out.SetCircleDirect(at, l.Circle(k));
    k = l.Next(k);
  } while (k != to);
  Raw(out).Add(l.Point(to));
  return true;
}

// The outline run the other way: each arc moves to the vertex that now
// starts its edge, direction inverted.
template <class L>
void Reverse(L& l) {
  const int n = l.GetSize();
  const L old = l;
  l.RemoveAll();
  for (int k = 0; k < n; ++k) Raw(l).Add(old.Point(n - 1 - k));
  for (int j = 0; j < n; ++j) {
    if (!old.IsCircle(j)) continue;
    typename L::ArcType c = old.Circle(j);
    c.ccw = !c.ccw;
    l.SetCircleDirect(n - 1 - (j + 1) % n, c);
  }
}

// Appends g referred to base point id; an arc on the edge before it is
// refitted in global terms to end at g.
template <class L, class GP>
int Add(L& l, const GP& g, const GBase& b, DWORD id) {
  typename L::PointType p;
  p.GlobalTo(g, b, id);
  const int k = Raw(l).Add(p);
  if (k > 0 && l.IsCircle(k - 1)) {
    auto c = l.Circle(k - 1).ToGlobal(b);
    c.Setup(l.Point(k - 1).ToGlobal(b), g);
    StoreArc(l, k - 1, c, b);
  }
  return k;
}

// Inserts the global vertex q after vertex i, referred to base point id, and
// splits an arc of edge i as the global frame gf (already edited the same way)
// shows: the local record is copied, the new pass points set through the
// frame's own SetPassPoint.
template <class L, class G, class GP>
int InsertFromGlobal(L& l, const G& gf, int i, const GP& q, const GBase& b, DWORD id) {
  typename L::PointType p;
  p.GlobalTo(q, b, id);
  const int k = Raw(l).InsertAt(i, p);
  const int j = (k - 1 + l.GetSize()) % l.GetSize();
  if (!l.IsCircle(j)) return k;
  l.SetCircleDirect(k, l.Circle(j));
  const auto pj = gf.GetPassPoint(j), pk = gf.GetPassPoint(k);
  l.SetPassPoint(j, pj, b);
  l.SetPassPoint(k, pk, b);
  return k;
}

template <class L, class GP>
void MoveBy(L& l, const GP& d, const GBase& b) {
  for (int k = 0; k < l.GetSize(); ++k) {
    typename L::PointType p = l.Point(k);
    p.MoveBy(d, b);
    Raw(l).SetPoint(k, p);
    if (!l.IsCircle(k)) continue;
    typename L::ArcType c = l.Circle(k);
    c.pass.MoveBy(d, b);
    c.center.MoveBy(d, b);
    l.SetCircleDirect(k, c);
  }
}

// Mirrors every vertex, pass point and centre with mirror(point), arcs run
// the other way; angle and axes stay.
template <class L, class M>
void Mirror(L& l, M&& mirror) {
  for (int k = 0; k < l.GetSize(); ++k) {
    typename L::PointType p = l.Point(k);
    mirror(p);
    Raw(l).SetPoint(k, p);
    if (!l.IsCircle(k)) continue;
    typename L::ArcType c = l.Circle(k);
    mirror(c.pass);
    mirror(c.center);
    c.ccw = !c.ccw;
    l.SetCircleDirect(k, c);
  }
}

// Fits through the global frame: every vertex mapped, then every arc's ratio
// scaled and its mapped pass point set (which refits it to the moved ends).
template <class G, class Map>
void MapAndRefit(G& g, double ratioScale, Map&& map) {
  for (int k = 0; k < g.GetSize(); ++k) g.SetPointDirect(k, map(g.GetPoint(k)));
  for (int k = 0; k < g.GetSize(); ++k) {
    if (!g.IsCircle(k)) continue;
    auto c = g.Circle(k);
    c.ratio *= ratioScale;
    g.SetCircleDirect(k, c);
    g.SetPassPoint(k, map(c.pass));
  }
}

// Scale of one side onto another; a side of no extent is moved, not scaled.
inline double SideScale(double target, double current) { return current != 0.0 ? target / current : 1.0; }

}  // namespace lframedetail
