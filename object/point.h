// Global points of the building model, in millimetres, and the fixed
// tolerances of the plan and space geometry.
#pragma once

#include "platform/core/types.h"

#include <cmath>
#include <cstdint>

class CArchive;
class GPoint3d;

// Fixed tolerances of the geometry values (the solid modeller has its own,
// settable pair in tolerance.h). "Within t" always includes both ends.
constexpr double kGeomPointTol = 0.0001;    // point and rectangle equality, shortest direction
constexpr double kGeomPrecision = 1e-8;     // ComparePrecision, unit vectors, angles, rounding bias
constexpr double kGeomOrderTol = 1e-6;      // GPoint3d::operator<
constexpr double kGeomDirectionTol = 1e-10; // order of plan directions, GVector2d::Normalize

// d lies within t of 0, both ends included.
inline bool GeomWithin(double d, double t) { return d >= -t && d <= t; }

// Rounding of a coordinate to an integer as the whole geometry does it: halves
// go upward (2.5 -> 3, -2.5 -> -2), with a bias of 1e-8 so that values just
// below a half caused by rounding noise still go up. A value outside the int
// range (or NaN) gives INT_MIN, the x86 conversion's "indefinite" result,
// instead of undefined behaviour.
inline int GeomRound(double v) {
  const double r = v >= -kGeomPrecision ? v + 0.50000001 : v - 0.49999999;
  if (!(r > -2147483649.0 && r < 2147483648.0)) return INT32_MIN;
  return static_cast<int>(r);
}

// Plan point.
class GPoint2d {
public:
  double x = 0.0;
  double y = 0.0;

  GPoint2d() = default;
  GPoint2d(double px, double py) : x(px), y(py) {}
  GPoint2d(const CPoint& p) : x(p.x), y(p.y) {}
  GPoint2d(const GPoint2d&) = default;
  GPoint2d& operator=(const GPoint2d&) = default;
  GPoint2d& operator=(const CPoint& p) {
    x = p.x;
    y = p.y;
    return *this;
  }

  operator CPoint() const { return CPoint(GeomRound(x), GeomRound(y)); }

  GPoint2d operator+(const GPoint2d& p) const { return GPoint2d(x + p.x, y + p.y); }
  GPoint2d operator-(const GPoint2d& p) const { return GPoint2d(x - p.x, y - p.y); }
  GPoint2d operator*(double k) const { return GPoint2d(k * x, k * y); }
  GPoint2d operator/(double k) const { return GPoint2d(x / k, y / k); }
  GPoint2d& operator+=(const GPoint2d& p) {
    x += p.x;
    y += p.y;
    return *this;
  }
  GPoint2d& operator-=(const GPoint2d& p) {
    x -= p.x;
    y -= p.y;
    return *this;
  }
  GPoint2d& operator*=(double k) {
    x *= k;
    y *= k;
    return *this;
  }
  GPoint2d& operator/=(double k) {
    x /= k;
    y /= k;
    return *this;
  }
  // The space point (x, y, z).
  GPoint3d operator+(const double& z) const;

  // Equal within 0.0001 per coordinate; != is the exact negation.
  bool operator==(const GPoint2d& p) const {
    return GeomWithin(x - p.x, kGeomPointTol) && GeomWithin(y - p.y, kGeomPointTol);
  }
  bool operator!=(const GPoint2d& p) const { return !(*this == p); }

  double GetLength(const GPoint2d& p) const { return std::sqrt((p.x - x) * (p.x - x) + (p.y - y) * (p.y - y)); }
  static double GetLength(const GPoint2d& a, const GPoint2d& b) { return a.GetLength(b); }

  // x, y as doubles; the version is not looked at.
  void Serialize(CArchive& ar, int version);
  void SerializeOld(CArchive& ar);
};

// Space point.
class GPoint3d {
public:
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  GPoint3d() = default;
  GPoint3d(double px, double py, double pz) : x(px), y(py), z(pz) {}
  GPoint3d(const GPoint3d&) = default;
  GPoint3d(const GPoint2d& p) : x(p.x), y(p.y), z(0.0) {}
  GPoint3d(const CPoint& p) : x(p.x), y(p.y), z(0.0) {}
  GPoint3d& operator=(const GPoint3d&) = default;
  GPoint3d& operator=(const GPoint2d& p) {
    x = p.x;
    y = p.y;
    z = 0.0;
    return *this;
  }
  GPoint3d& operator=(const CPoint& p) {
    x = p.x;
    y = p.y;
    z = 0.0;
    return *this;
  }

  // x and y rounded as for GPoint2d; z is ignored.
  operator CPoint() const { return CPoint(GeomRound(x), GeomRound(y)); }

  GPoint3d operator+(const GPoint3d& p) const { return GPoint3d(x + p.x, y + p.y, z + p.z); }
  GPoint3d operator-(const GPoint3d& p) const { return GPoint3d(x - p.x, y - p.y, z - p.z); }
  GPoint3d operator-() const { return GPoint3d(-x, -y, -z); }
  GPoint3d operator*(double k) const { return GPoint3d(k * x, k * y, k * z); }
  GPoint3d operator/(double k) const { return GPoint3d(x / k, y / k, z / k); }
  GPoint3d& operator+=(const GPoint3d& p) {
    x += p.x;
    y += p.y;
    z += p.z;
    return *this;
  }
  GPoint3d& operator-=(const GPoint3d& p) {
    x -= p.x;
    y -= p.y;
    z -= p.z;
    return *this;
  }
  GPoint3d& operator*=(double k) {
    x *= k;
    y *= k;
    z *= k;
    return *this;
  }
  GPoint3d& operator/=(double k) {
    x /= k;
    y /= k;
    z /= k;
    return *this;
  }

  bool operator==(const GPoint3d& p) const {
    return GeomWithin(x - p.x, kGeomPointTol) && GeomWithin(y - p.y, kGeomPointTol) &&
           GeomWithin(z - p.z, kGeomPointTol);
  }
  bool operator!=(const GPoint3d& p) const { return !(*this == p); }

  // Lexicographic with 1e-6 on x and y and an exact z. This is not a strict
  // weak order (the tolerance is not transitive): sort with platform::QSort,
  // never with std::sort.
  bool operator<(const GPoint3d& b) const {
    if (std::fabs(x - b.x) > kGeomOrderTol) return x < b.x;
    if (std::fabs(y - b.y) > kGeomOrderTol) return y < b.y;
    return z < b.z;
  }

  // Every coordinate within 1e-8.
  static bool ComparePrecision(const GPoint3d& a, const GPoint3d& b) {
    return GeomWithin(a.x - b.x, kGeomPrecision) && GeomWithin(a.y - b.y, kGeomPrecision) &&
           GeomWithin(a.z - b.z, kGeomPrecision);
  }

  double GetLength(const GPoint3d& p) const {
    return std::sqrt((p.x - x) * (p.x - x) + (p.y - y) * (p.y - y) + (p.z - z) * (p.z - z));
  }
  static double GetLength(const GPoint3d& a, const GPoint3d& b) { return a.GetLength(b); }

  // x, y, z as doubles; SerializeOld writes the same 24 bytes as one block.
  void Serialize(CArchive& ar, int version);
  void SerializeOld(CArchive& ar);
};

inline GPoint3d GPoint2d::operator+(const double& z) const { return GPoint3d(x, y, z); }

static_assert(sizeof(GPoint2d) == 16 && sizeof(GPoint3d) == 24);
