// Base points and values measured from them.
//
// Elements store their points and heights relative to a numbered base point.
// GBase is the set of base points that applies to an element, with one
// rotation (counter-clockwise, of the local axes against the global ones) and
// one scale (local to global lengths) for all of them.
//
// Conversions, with s the scale, t the angle and B the base point of the
// value's ID:
//   ID kNoBaseID      global = s * local, the angle is not applied;
//   ID absent from    B = (0, 0, 0): relative to the origin, angle and scale
//   the GBase         applied;
//   otherwise         global = B + s * turn(local, t) (heights B.z + s * z).
#pragma once

#include "morv/containers.h"
#include "object/angle.h"
#include "object/point.h"
#include "object/vector.h"
#include "platform/core/types.h"

class CArchive;
class GBase;

// The base ID of a value that has no base point (the system-wide none value).
constexpr DWORD kNoBaseID = 0x7fffffffu;

// The base points by ID: a map from ID to global position (its own map
// storage is the stored record: the angle and scale are not part of it).
class GBase : public SMap<DWORD, GPoint3d> {
public:
  SRadian angle;
  double scale = 1.0;

  GBase() = default;
  GBase(const SRadian& a, double s) : angle(a), scale(s) {}
  GBase(const GBase& o) : SMap<DWORD, GPoint3d>(o), angle(o.angle), scale(o.scale) {}
  GBase& operator=(const GBase& o) {
    if (this != &o) {
      Copy(o);
      angle = o.angle;
      scale = o.scale;
    }
    return *this;
  }

  // The base point of id; an absent ID is added at (0, 0, 0).
  GPoint3d& operator[](DWORD id) { return SMap<DWORD, GPoint3d>::operator[](id); }
  // A copy of the base point of id, (0, 0, 0) when absent; the map is not changed.
  GPoint3d operator[](DWORD id) const;

  using SMap<DWORD, GPoint3d>::IsEmpty;
  bool IsEmpty(DWORD id) const { return IsKeyEmpty(id); }

  // The ID of the nearest base point (plan distance, distance in space, or
  // height difference); the first met in the map's order wins a tie.
  // kNoBaseID for an empty map.
  DWORD GetNearestID(const GPoint2d& p) const;
  DWORD GetNearestID(const GPoint3d& p) const;
  DWORD GetNearestID(double z) const;
};

class LPoint3d;

// A plan point relative to a base point.
class LPoint2d {
public:
  DWORD id = kNoBaseID;
  double x = 0.0;
  double y = 0.0;

  LPoint2d() = default;
  LPoint2d(double px, double py, int baseID) : id(static_cast<DWORD>(baseID)), x(px), y(py) {}
  LPoint2d(const LPoint2d&) = default;
  LPoint2d& operator=(const LPoint2d&) = default;

  // Same base ID and coordinates within 0.0001.
  bool operator==(const LPoint2d& p) const {
    return id == p.id && GeomWithin(x - p.x, kGeomPointTol) && GeomWithin(y - p.y, kGeomPointTol);
  }
  bool operator!=(const LPoint2d& p) const { return !(*this == p); }
  // Offsets by d's coordinates; this point's base ID stays.
  LPoint2d& operator+=(const LPoint2d& d) {
    x += d.x;
    y += d.y;
    return *this;
  }
  LPoint2d& operator-=(const LPoint2d& d) {
    x -= d.x;
    y -= d.y;
    return *this;
  }

  operator LPoint3d() const;

  GPoint2d ToGlobal(const GBase& base) const;
  void ToGlobal(GPoint2d& out, const GBase& base) const { out = ToGlobal(base); }
  // origin + (x, y) turned by angle; no scale, the base ID is not used.
  GPoint2d ToGlobal(const GPoint2d& origin, const SRadian& angle) const;

  // Stores g relative to the current base ID (or to id, which is set first).
  void GlobalTo(const GPoint2d& g, const GBase& base);
  void GlobalTo(const GPoint2d& g, const GBase& base, DWORD baseID) {
    id = baseID;
    GlobalTo(g, base);
  }
  // g - origin turned back by angle; no scale, the base ID stays.
  void GlobalTo(const GPoint2d& g, const GPoint2d& origin, const SRadian& angle);

  // The changes below never move the point in space.
  void SetBaseID(DWORD baseID, const GBase& base);
  // Re-refers the point to the base point of `to` nearest in plan.
  void ChangeBase(const GBase& from, const GBase& to);
  void MoveBy(const GPoint2d& d, const GBase& base);
  // Reflects the global position across the line through a and b.
  void MirrorBy(const GPoint2d& a, const GPoint2d& b, const GBase& base);

  // x, y (doubles), base ID (DWORD); SerializeOld is the same.
  void Serialize(CArchive& ar, int version);
  void SerializeOld(CArchive& ar) { Serialize(ar, 0); }
};

// A space point relative to a base point.
class LPoint3d {
public:
  DWORD id = kNoBaseID;
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  LPoint3d() = default;
  LPoint3d(double px, double py, double pz, int baseID) : id(static_cast<DWORD>(baseID)), x(px), y(py), z(pz) {}
  LPoint3d(const LPoint3d&) = default;
  LPoint3d& operator=(const LPoint3d&) = default;

  bool operator==(const LPoint3d& p) const {
    return id == p.id && GeomWithin(x - p.x, kGeomPointTol) && GeomWithin(y - p.y, kGeomPointTol) &&
           GeomWithin(z - p.z, kGeomPointTol);
  }
  bool operator!=(const LPoint3d& p) const { return !(*this == p); }
  LPoint3d& operator+=(const LPoint3d& d) {
    x += d.x;
    y += d.y;
    z += d.z;
    return *this;
  }
  LPoint3d& operator-=(const LPoint3d& d) {
    x -= d.x;
    y -= d.y;
    z -= d.z;
    return *this;
  }

  GPoint3d ToGlobal(const GBase& base) const;
  void ToGlobal(GPoint3d& out, const GBase& base) const { out = ToGlobal(base); }
  // origin + (x, y) turned by angle, height origin.z + z; no scale.
  GPoint3d ToGlobal(const GPoint3d& origin, const SRadian& angle) const;

  void GlobalTo(const GPoint3d& g, const GBase& base);
  void GlobalTo(const GPoint3d& g, const GBase& base, DWORD baseID) {
    id = baseID;
    GlobalTo(g, base);
  }
  void GlobalTo(const GPoint3d& g, const GPoint3d& origin, const SRadian& angle);

  void SetBaseID(DWORD baseID, const GBase& base);
  // Re-refers the point to the base point of `to` nearest in space.
  void ChangeBase(const GBase& from, const GBase& to);
  void MoveBy(const GPoint3d& d, const GBase& base);
  // Reflects the global position across the plane through a with unit normal n.
  void MirrorBy(const GVector3d& n, const GPoint3d& a, const GBase& base);

  // x, y, z (doubles), base ID (DWORD); SerializeOld is the same.
  void Serialize(CArchive& ar, int version);
  void SerializeOld(CArchive& ar) { Serialize(ar, 0); }
};

inline LPoint2d::operator LPoint3d() const { return LPoint3d(x, y, 0.0, static_cast<int>(id)); }

// A height relative to a base point.
class LHeight {
public:
  double value = 0.0;
  DWORD id = kNoBaseID;

  LHeight() = default;
  LHeight(double v, DWORD baseID) : value(v), id(baseID) {}
  LHeight(const LHeight&) = default;
  LHeight& operator=(const LHeight&) = default;

  bool operator==(const LHeight& h) const { return id == h.id && GeomWithin(value - h.value, kGeomPointTol); }
  bool operator!=(const LHeight& h) const { return !(*this == h); }

  double ToGlobal(const GBase& base) const;
  double ToGlobal(const GPoint3d& origin) const { return origin.z + value; }

  void GlobalTo(const double& h, const GBase& base);
  void GlobalTo(const double& h, const GBase& base, DWORD baseID) {
    id = baseID;
    GlobalTo(h, base);
  }
  void GlobalTo(const GPoint3d& p, const GBase& base) { GlobalTo(p.z, base); }
  void GlobalTo(const GPoint3d& p, const GBase& base, DWORD baseID) { GlobalTo(p.z, base, baseID); }
  void GlobalTo(const GPoint3d& p, const GPoint3d& origin) { value = p.z - origin.z; }

  void SetBaseID(DWORD baseID, const GBase& base);
  void ChangeBase(const GBase& from, const GBase& to);
  // Add the offset to the stored value directly: no scale, the base is not used.
  void MoveBy(const double& dz, const GBase& /*base*/) { value += dz; }
  void MoveBy(const GPoint3d& d, const GBase& /*base*/) { value += d.z; }

  // value (double), base ID (DWORD); SerializeOld is the same.
  void Serialize(CArchive& ar, int version);
  void SerializeOld(CArchive& ar) { Serialize(ar, 0); }
};
