// Directions: unit components plus the length of the vector they were made
// from. Every public way of making a direction from components, points or
// angles normalises at once; a vector of length 0.0001 or less becomes the
// zero vector (all components and the length 0).
//
// Plan directions from angles come in two conventions:
//   GVector2d(a)         = (sin a, -cos a)  (arc convention, inverse: operator SRadian)
//   GVector2d(a, false)  = (cos a,  sin a)  (polar angle, inverse: SRadian::Setup(v, false))
#pragma once

#include "object/angle.h"
#include "object/point.h"

class CArchive;

class GVector2d {
public:
  double x = 1.0;
  double y = 0.0;
  double length = 1.0;

  GVector2d() = default;
  GVector2d(const GVector2d&) = default;
  GVector2d& operator=(const GVector2d&) = default;
  GVector2d(double vx, double vy) : x(vx), y(vy), length(0.0) { Setup(); }
  GVector2d(const GPoint2d& from, const GPoint2d& to) : x(to.x - from.x), y(to.y - from.y), length(0.0) { Setup(); }
  // v turned by 90 degrees, length kept: b false counter-clockwise (-y, x),
  // b true clockwise (y, -x).
  GVector2d(const GVector2d& v, bool b) : x(b ? v.y : -v.y), y(b ? -v.x : v.x), length(v.length) {}
  // (sin a, -cos a), length 1.
  GVector2d(const SRadian& a);
  GVector2d& operator=(const SRadian& a) { return *this = GVector2d(a); }
  // b false (cos a, sin a); b true (-sin a, cos a); length 1.
  GVector2d(const SRadian& a, bool b);

  // The angle a with (x, y) = (sin a, -cos a).
  operator SRadian() const;

  // False when either length is exactly 0 (two zero vectors are unequal).
  bool operator==(const GVector2d& v) const {
    if (length == 0.0 || v.length == 0.0) return false;
    return GeomWithin(x - v.x, kGeomPrecision) && GeomWithin(y - v.y, kGeomPrecision);
  }
  bool operator!=(const GVector2d& v) const { return !(*this == v); }

  GVector2d operator-() const { return GVector2d(-x, -y, length); }
  GVector2d& Turn() {
    x = -x;
    y = -y;
    return *this;
  }

  double operator*(const GVector2d& v) const { return x * v.x + y * v.y; }
  double operator*(const GPoint3d& p) const { return x * p.x + y * p.y; }
  // The point at distance k from the origin along the direction.
  GPoint2d operator*(double k) const { return GPoint2d(k * x, k * y); }

  // Sum and difference of the direction angles, normalised.
  GVector2d operator+(const GVector2d& v) const { return GVector2d(v.x * x - y * v.y, v.x * y + v.y * x); }
  GVector2d operator-(const GVector2d& v) const { return GVector2d(y * v.y + v.x * x, v.x * y - v.y * x); }
  // Turned counter-clockwise (+) or clockwise (-) by a, normalised.
  GVector2d operator+(const SRadian& a) const;
  GVector2d operator-(const SRadian& a) const;
  GVector2d& operator+=(const GVector2d& v) { return *this = *this + v; }
  GVector2d& operator-=(const GVector2d& v) { return *this = *this - v; }
  GVector2d& operator+=(const SRadian& a) { return *this = *this + a; }
  GVector2d& operator-=(const SRadian& a) { return *this = *this - a; }

  // Order by direction angle in [0, 2pi) with tolerance 1e-10; the length is
  // ignored. Not a strict weak order: never hand it to std::sort.
  bool operator<(const GVector2d& b) const;
  bool operator<=(const GVector2d& b) const;
  bool operator>(const GVector2d& b) const;
  bool operator>=(const GVector2d& b) const;

  // Normalises the current components with a strict threshold (1e-10 when
  // threshold <= 0).
  void Normalize(double threshold);

  // p rotated about c by the angle of this direction, (x, y) taken as (cos, sin).
  GPoint2d Rotate(const GPoint2d& p, const GPoint2d& c) const {
    const double dx = p.x - c.x, dy = p.y - c.y;
    return GPoint2d(c.x + dx * x - dy * y, c.y + dx * y + dy * x);
  }
  GPoint3d Rotate(const GPoint3d& p, const GPoint2d& c) const {
    const double dx = p.x - c.x, dy = p.y - c.y;
    return GPoint3d(c.x + dx * x - dy * y, c.y + dx * y + dy * x, p.z);
  }

  // Signed projection of b - a on the direction.
  double GetLength(const GPoint2d& a, const GPoint2d& b) const { return (b.x - a.x) * x + (b.y - a.y) * y; }
  double Abs() const { return length; }
  bool IsZero() const { return length == 0.0; }
  // length = |(x, y)|; above 0.0001 the components are divided by it,
  // otherwise everything becomes 0.
  void Setup();

  // x, y, length.
  void Serialize(CArchive& ar);
  // x, y, 0.0, length (the space vector layout with z = 0).
  void SerializeOld(CArchive& ar);

protected:
  GVector2d(double vx, double vy, double len) : x(vx), y(vy), length(len) {}
};

class GVector3d {
public:
  double x = 0.0;
  double y = 0.0;
  double z = 1.0;
  double length = 1.0;

  GVector3d() = default;
  GVector3d(const GVector3d&) = default;
  GVector3d& operator=(const GVector3d&) = default;
  GVector3d(double vx, double vy, double vz) : x(vx), y(vy), z(vz), length(0.0) { Setup(); }
  GVector3d(const GPoint3d& from, const GPoint3d& to)
      : x(to.x - from.x), y(to.y - from.y), z(to.z - from.z), length(0.0) {
    Setup();
  }
  // The normal (b - a) x (c - b); its length is twice the triangle's area.
  GVector3d(const GPoint3d& a, const GPoint3d& b, const GPoint3d& c);
  // Cross product of the unit components; its length is the sine of the angle.
  GVector3d(const GVector3d& a, const GVector3d& b);
  GVector3d operator^(const GVector3d& b) const { return GVector3d(*this, b); }
  // (sin a, -cos a, 0), length 1.
  GVector3d(const SRadian& a);
  GVector3d& operator=(const SRadian& a) { return *this = GVector3d(a); }
  // b false (cos a, sin a, 0); b true (-sin a, cos a, 0); length 1.
  GVector3d(const SRadian& a, bool b);

  bool operator==(const GVector3d& v) const {
    if (length == 0.0 || v.length == 0.0) return false;
    return GeomWithin(x - v.x, kGeomPrecision) && GeomWithin(y - v.y, kGeomPrecision) &&
           GeomWithin(z - v.z, kGeomPrecision);
  }
  bool operator!=(const GVector3d& v) const { return !(*this == v); }

  GVector3d operator-() const { return GVector3d(-x, -y, -z, length); }
  GVector3d& Turn() {
    x = -x;
    y = -y;
    z = -z;
    return *this;
  }

  double operator*(const GVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  double operator*(const GPoint3d& p) const { return x * p.x + y * p.y + z * p.z; }
  GPoint3d operator*(double k) const { return GPoint3d(k * x, k * y, k * z); }

  // x and y turned about the vertical axis, z kept, then normalised.
  GVector3d operator+(const SRadian& a) const;
  GVector3d operator-(const SRadian& a) const;
  GVector3d& operator+=(const SRadian& a) { return *this = *this + a; }
  GVector3d& operator-=(const SRadian& a) { return *this = *this - a; }

  // Signed projection of b - a on the direction.
  double GetLength(const GPoint3d& a, const GPoint3d& b) const {
    return (b.x - a.x) * x + (b.y - a.y) * y + (b.z - a.z) * z;
  }
  double Abs() const { return length; }
  bool IsZero() const { return length == 0.0; }
  void Setup();

  // The X and Y axes of a frame whose Z axis is vz (the images of the axes
  // under the shortest rotation taking Z onto vz). False, and nothing
  // written, for a downward or zero vz. Only the components are written.
  static bool GetXYFromZ(GVector3d& vx, GVector3d& vy, const GVector3d& vz);

  // x, y, z, length.
  void Serialize(CArchive& ar);

protected:
  GVector3d(double vx, double vy, double vz, double len) : x(vx), y(vy), z(vz), length(len) {}
};

static_assert(sizeof(GVector2d) == 24 && sizeof(GVector3d) == 32);
