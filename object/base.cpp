#include "object/base.h"

#include "platform/core/archive.h"

#include <cmath>

namespace {

// (x, y) turned counter-clockwise by a; an angle equal to 0 (within 1e-8,
// also just below 2pi) is the identity and computes no sine or cosine.
GPoint2d Turn(double x, double y, const SRadian& a) {
  if (a == 0.0) return GPoint2d(x, y);
  const double c = std::cos(a.GetRadian()), s = std::sin(a.GetRadian());
  return GPoint2d(x * c - y * s, x * s + y * c);
}

// (dx, dy) turned back (clockwise) by a.
GPoint2d TurnBack(double dx, double dy, const SRadian& a) {
  if (a == 0.0) return GPoint2d(dx, dy);
  const double c = std::cos(a.GetRadian()), s = std::sin(a.GetRadian());
  return GPoint2d(dx * c + dy * s, dy * c - dx * s);
}

// The walk of GetNearestID: the first entry sets the candidate, a later one
// replaces it only when strictly nearer.
template <class Distance>
DWORD Nearest(const GBase& base, Distance distance) {
  DWORD best = kNoBaseID;
  double bestDistance = 0.0;
  bool first = true;
  POSITION pos = base.GetStartPosition();
  while (pos != nullptr) {
    DWORD id;
    GPoint3d p;
    base.GetNextAssoc(pos, id, p);
    const double d = distance(p);
    if (first || d < bestDistance) {
      best = id;
      bestDistance = d;
      first = false;
    }
  }
  return best;
}

// The base changes of points and heights all go through the global value,
// so that a value never moves in space when its base changes.
template <class L>
void ReferTo(L& value, DWORD id, const GBase& base) {
  const auto g = value.ToGlobal(base);
  value.GlobalTo(g, base, id);
}

template <class L>
void ReferToNearest(L& value, const GBase& from, const GBase& to) {
  const auto g = value.ToGlobal(from);
  value.GlobalTo(g, to, to.GetNearestID(g));
}

}  // namespace

// ---- GBase ----------------------------------------------------------------------

GPoint3d GBase::operator[](DWORD id) const {
  GPoint3d p;
  if (!Lookup(id, p)) return GPoint3d();
  return p;
}

DWORD GBase::GetNearestID(const GPoint2d& p) const {
  return Nearest(*this, [&](const GPoint3d& b) { return p.GetLength(GPoint2d(b.x, b.y)); });
}

DWORD GBase::GetNearestID(const GPoint3d& p) const {
  return Nearest(*this, [&](const GPoint3d& b) { return p.GetLength(b); });
}

DWORD GBase::GetNearestID(double z) const {
  return Nearest(*this, [&](const GPoint3d& b) { return std::fabs(z - b.z); });
}

// ---- conversions shared by the local values ----------------------------------

namespace {

GPoint2d PlanToGlobal(double x, double y, DWORD id, const GBase& base) {
  const double s = base.scale;
  if (id == kNoBaseID) return GPoint2d(s * x, s * y);
  const GPoint3d b = base[id];
  const GPoint2d t = Turn(x, y, base.angle);
  return GPoint2d(b.x + s * t.x, b.y + s * t.y);
}

GPoint2d PlanToLocal(double gx, double gy, DWORD id, const GBase& base) {
  const double s = base.scale;
  if (id == kNoBaseID) return GPoint2d(gx / s, gy / s);
  const GPoint3d b = base[id];
  const GPoint2d t = TurnBack(gx - b.x, gy - b.y, base.angle);
  return GPoint2d(t.x / s, t.y / s);
}

double HeightToGlobal(double v, DWORD id, const GBase& base) {
  if (id == kNoBaseID) return base.scale * v;
  return base[id].z + base.scale * v;
}

double HeightToLocal(double h, DWORD id, const GBase& base) {
  if (id == kNoBaseID) return h / base.scale;
  return (h - base[id].z) / base.scale;
}

}  // namespace

// ---- LPoint2d -------------------------------------------------------------------

GPoint2d LPoint2d::ToGlobal(const GBase& base) const { return PlanToGlobal(x, y, id, base); }

GPoint2d LPoint2d::ToGlobal(const GPoint2d& origin, const SRadian& angle) const {
  return origin + Turn(x, y, angle);
}

void LPoint2d::GlobalTo(const GPoint2d& g, const GBase& base) {
  const GPoint2d l = PlanToLocal(g.x, g.y, id, base);
  x = l.x;
  y = l.y;
}

void LPoint2d::GlobalTo(const GPoint2d& g, const GPoint2d& origin, const SRadian& angle) {
  const GPoint2d t = TurnBack(g.x - origin.x, g.y - origin.y, angle);
  x = t.x;
  y = t.y;
}

void LPoint2d::SetBaseID(DWORD baseID, const GBase& base) { ReferTo(*this, baseID, base); }

void LPoint2d::ChangeBase(const GBase& from, const GBase& to) { ReferToNearest(*this, from, to); }

void LPoint2d::MoveBy(const GPoint2d& d, const GBase& base) { GlobalTo(ToGlobal(base) + d, base); }

void LPoint2d::MirrorBy(const GPoint2d& a, const GPoint2d& b, const GBase& base) {
  const GPoint2d g = ToGlobal(base);
  const GVector2d u(a, b);
  const GVector2d w(a, g);
  const double len = a.GetLength(g);
  const GPoint2d foot = a + u * ((u * w) * len);
  GlobalTo(foot * 2.0 - g, base);
}

void LPoint2d::Serialize(CArchive& ar, int /*version*/) {
  if (ar.IsStoring())
    ar << x << y << id;
  else
    ar >> x >> y >> id;
}

// ---- LPoint3d -------------------------------------------------------------------

GPoint3d LPoint3d::ToGlobal(const GBase& base) const {
  const GPoint2d g = PlanToGlobal(x, y, id, base);
  return GPoint3d(g.x, g.y, HeightToGlobal(z, id, base));
}

GPoint3d LPoint3d::ToGlobal(const GPoint3d& origin, const SRadian& angle) const {
  const GPoint2d t = Turn(x, y, angle);
  return GPoint3d(origin.x + t.x, origin.y + t.y, origin.z + z);
}

void LPoint3d::GlobalTo(const GPoint3d& g, const GBase& base) {
  const GPoint2d l = PlanToLocal(g.x, g.y, id, base);
  x = l.x;
  y = l.y;
  z = HeightToLocal(g.z, id, base);
}

void LPoint3d::GlobalTo(const GPoint3d& g, const GPoint3d& origin, const SRadian& angle) {
  const GPoint2d t = TurnBack(g.x - origin.x, g.y - origin.y, angle);
  x = t.x;
  y = t.y;
  z = g.z - origin.z;
}

void LPoint3d::SetBaseID(DWORD baseID, const GBase& base) { ReferTo(*this, baseID, base); }

void LPoint3d::ChangeBase(const GBase& from, const GBase& to) { ReferToNearest(*this, from, to); }

void LPoint3d::MoveBy(const GPoint3d& d, const GBase& base) { GlobalTo(ToGlobal(base) + d, base); }

void LPoint3d::MirrorBy(const GVector3d& n, const GPoint3d& a, const GBase& base) {
  const GPoint3d g = ToGlobal(base);
  GlobalTo(g - n * (2.0 * (n * (g - a))), base);
}

void LPoint3d::Serialize(CArchive& ar, int /*version*/) {
  if (ar.IsStoring())
    ar << x << y << z << id;
  else
    ar >> x >> y >> z >> id;
}

// ---- LHeight --------------------------------------------------------------------

double LHeight::ToGlobal(const GBase& base) const { return HeightToGlobal(value, id, base); }

void LHeight::GlobalTo(const double& h, const GBase& base) { value = HeightToLocal(h, id, base); }

void LHeight::SetBaseID(DWORD baseID, const GBase& base) { ReferTo(*this, baseID, base); }

void LHeight::ChangeBase(const GBase& from, const GBase& to) { ReferToNearest(*this, from, to); }

void LHeight::Serialize(CArchive& ar, int /*version*/) {
  if (ar.IsStoring())
    ar << value << id;
  else
    ar >> value >> id;
}
