// Private helpers shared by the arc sources of this folder.
#pragma once

#include "object/base.h"

namespace arcdetail {

// Base-relative arc to global: points through their own base IDs, radius by
// the scale, axis turned by the base angle.
template <class L, class G>
void LocalToGlobal(const L& l, G& out, const GBase& base) {
  out.type = l.type;
  out.ratio = l.ratio;
  out.ccw = l.ccw;
  out.pass = l.pass.ToGlobal(base);
  out.center = l.center.ToGlobal(base);
  out.radius = l.radius * base.scale;
  out.axis = l.axis + base.angle;
}

template <class L, class G>
void GlobalToLocal(L& l, const G& g, const GBase& base) {
  l.type = g.type;
  l.ratio = g.ratio;
  l.ccw = g.ccw;
  l.pass.GlobalTo(g.pass, base);
  l.center.GlobalTo(g.center, base);
  l.radius = g.radius / base.scale;
  l.axis = g.axis - base.angle;
}

// Moves a base-relative arc to the base point of `to` nearest its pass point,
// without moving it in space.
template <class L>
void ChangeCircleBase(L& l, const GBase& from, const GBase& to) {
  const auto gp = l.pass.ToGlobal(from);
  const auto gc = l.center.ToGlobal(from);
  const DWORD id = to.GetNearestID(gp);
  l.pass.GlobalTo(gp, to, id);
  l.center.GlobalTo(gc, to, id);
  l.axis = l.axis + (from.angle - to.angle);
}

// Whole arc steps from `first` to `last` inclusive, walking by `dir` (+1 or -1).
struct StepRange {
  int first = 0, last = -1, dir = 1;
  int Count() const {
    const int n = dir > 0 ? last - first + 1 : first - last + 1;
    return n > 0 ? n : 0;
  }
  int At(int k) const { return first + dir * k; }
};

}  // namespace arcdetail
