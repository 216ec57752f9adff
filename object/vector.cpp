#include "object/vector.h"

#include "platform/core/archive.h"

#include <cmath>

namespace {

// A direction counts as upper (angle 0 to pi) when y >= -1e-10.
bool IsUpper(const GVector2d& v) { return v.y >= -kGeomDirectionTol; }

struct PlanXY {
  double x, y;
};

// The arc convention: (sin a, -cos a).
PlanXY ArcDirection(const SRadian& a) {
  const double r = a.GetRadian();
  return {std::sin(r), -std::cos(r)};
}

// The polar angle (cos a, sin a), or with b that turned counter-clockwise.
PlanXY PolarDirection(const SRadian& a, bool b) {
  const double r = a.GetRadian();
  if (b) return {-std::sin(r), std::cos(r)};
  return {std::cos(r), std::sin(r)};
}

// (x, y) turned by a, counter-clockwise or clockwise.
PlanXY Turned(double x, double y, const SRadian& a, bool ccw) {
  const double r = a.GetRadian();
  const double cs = std::cos(r), sn = std::sin(r);
  if (ccw) return {x * cs - y * sn, x * sn + y * cs};
  return {x * cs + y * sn, y * cs - x * sn};
}

}  // namespace

// ---- GVector2d ------------------------------------------------------------

GVector2d::GVector2d(const SRadian& a) : length(1.0) {
  const PlanXY d = ArcDirection(a);
  x = d.x;
  y = d.y;
}

GVector2d::GVector2d(const SRadian& a, bool b) : length(1.0) {
  const PlanXY d = PolarDirection(a, b);
  x = d.x;
  y = d.y;
}

GVector2d::operator SRadian() const {
  SRadian a;
  return a.Setup(*this, true);
}

GVector2d GVector2d::operator+(const SRadian& a) const {
  const PlanXY d = Turned(x, y, a, true);
  return GVector2d(d.x, d.y);
}

GVector2d GVector2d::operator-(const SRadian& a) const {
  const PlanXY d = Turned(x, y, a, false);
  return GVector2d(d.x, d.y);
}

bool GVector2d::operator<(const GVector2d& b) const {
  const bool ua = IsUpper(*this), ub = IsUpper(b);
  if (ua != ub) return ua;
  return ua ? x > b.x + kGeomDirectionTol : x < b.x - kGeomDirectionTol;
}

bool GVector2d::operator<=(const GVector2d& b) const {
  const bool ua = IsUpper(*this), ub = IsUpper(b);
  if (ua != ub) return ua;
  return ua ? x >= b.x - kGeomDirectionTol : b.x + kGeomDirectionTol >= x;
}

bool GVector2d::operator>(const GVector2d& b) const {
  const bool ua = IsUpper(*this), ub = IsUpper(b);
  if (ua != ub) return ub;
  return ua ? b.x - kGeomDirectionTol > x : x > b.x + kGeomDirectionTol;
}

bool GVector2d::operator>=(const GVector2d& b) const {
  const bool ua = IsUpper(*this), ub = IsUpper(b);
  if (ua != ub) return ub;
  return ua ? b.x + kGeomDirectionTol >= x : x >= b.x - kGeomDirectionTol;
}

void GVector2d::Normalize(double threshold) {
  const double t = threshold > 0.0 ? threshold : kGeomDirectionTol;
  const double len = std::sqrt(x * x + y * y);
  if (len < t) {
    x = y = length = 0.0;
    return;
  }
  x /= len;
  y /= len;
  length = len;
}

void GVector2d::Setup() {
  length = std::sqrt(x * x + y * y);
  if (length > kGeomPointTol) {
    x /= length;
    y /= length;
  } else {
    x = y = length = 0.0;
  }
}

// ---- GVector3d ------------------------------------------------------------

GVector3d::GVector3d(const GPoint3d& a, const GPoint3d& b, const GPoint3d& c) {
  const GPoint3d u = b - a, v = c - b;
  x = u.y * v.z - u.z * v.y;
  y = u.z * v.x - u.x * v.z;
  z = u.x * v.y - u.y * v.x;
  Setup();
}

GVector3d::GVector3d(const GVector3d& a, const GVector3d& b)
    : x(a.y * b.z - a.z * b.y), y(a.z * b.x - a.x * b.z), z(a.x * b.y - a.y * b.x), length(0.0) {
  Setup();
}

GVector3d::GVector3d(const SRadian& a) : z(0.0), length(1.0) {
  const PlanXY d = ArcDirection(a);
  x = d.x;
  y = d.y;
}

GVector3d::GVector3d(const SRadian& a, bool b) : z(0.0), length(1.0) {
  const PlanXY d = PolarDirection(a, b);
  x = d.x;
  y = d.y;
}

GVector3d GVector3d::operator+(const SRadian& a) const {
  const PlanXY d = Turned(x, y, a, true);
  return GVector3d(d.x, d.y, z);
}

GVector3d GVector3d::operator-(const SRadian& a) const {
  const PlanXY d = Turned(x, y, a, false);
  return GVector3d(d.x, d.y, z);
}

void GVector3d::Setup() {
  length = std::sqrt(x * x + y * y + z * z);
  if (length > kGeomPointTol) {
    x /= length;
    y /= length;
    z /= length;
  } else {
    x = y = z = length = 0.0;
  }
}

bool GVector3d::GetXYFromZ(GVector3d& vx, GVector3d& vy, const GVector3d& vz) {
  if (GeomWithin(vz.x, kGeomPrecision) && GeomWithin(vz.y, kGeomPrecision) && vz.z <= kGeomPrecision) return false;
  const double k = vz.z + 1.0;
  vx.x = 1.0 - vz.x * vz.x / k;
  vx.y = -vz.x * vz.y / k;
  vx.z = -vz.x;
  vy.x = -vz.x * vz.y / k;
  vy.y = 1.0 - vz.y * vz.y / k;
  vy.z = -vz.y;
  return true;
}


// ---- storage ------------------------------------------------------------------

void GVector2d::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << x << y << length;
  else
    ar >> x >> y >> length;
}

void GVector2d::SerializeOld(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << x << y << 0.0 << length;
  } else {
    double unusedZ;
    ar >> x >> y >> unusedZ >> length;
  }
}

void GVector3d::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << x << y << z << length;
  else
    ar >> x >> y >> z >> length;
}
