#include "object/angle.h"

#include "object/vector.h"

#include <atomic>
#include <cmath>

namespace {

// Beyond this many turns the stepwise reduction would take too long (or, for
// huge values, never finish because adding 2pi no longer changes the value).
constexpr double kStepwiseLimit = 4096.0 * kGeomTwoPi;

constexpr double kDiagonal = 0.7071067811865476;

// The arc step. Only the step is kept; its division count is a function of
// it (360 / step rounded), so one atomic value keeps both consistent for
// readers on other threads.
std::atomic<double> g_interiorAngle{10.0};

int DivisionsOf(double degrees) { return GeomRound(360.0 / degrees); }

}  // namespace

double SRadian::ReduceRadians(double r) {
  if (std::isinf(r)) return std::nan("");
  if (!(std::fabs(r) < kStepwiseLimit)) {
    if (std::isnan(r)) return r;
    r = std::fmod(r, kGeomTwoPi);  // exact; keeps the sign of r
  }
  while (r < 0.0) r += kGeomTwoPi;
  while (r >= kGeomTwoPi) r -= kGeomTwoPi;
  return r;
}

SRadian SRadian::GetCenter(const SRadian& a, const SRadian& b) {
  double d = b.radians_ - a.radians_;
  if (d < 0.0) d += kGeomTwoPi;
  double c = a.radians_ + d * 0.5;
  if (c > kGeomTwoPi) c -= kGeomTwoPi;
  return Raw(c);
}

GPoint3d SRadian::Rotate(const GPoint3d& p, const GPoint3d& c) const {
  const double dx = p.x - c.x, dy = p.y - c.y;
  const double cs = std::cos(radians_), sn = std::sin(radians_);
  return GPoint3d(c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs, p.z);
}

double SRadian::AngleOf(double x, double y, bool b) {
  double r;
  if (x < -kDiagonal) {
    r = b ? kGeomTwoPi - std::acos(-y) : kGeomPi - std::asin(y);
  } else if (x > kDiagonal) {
    if (b) {
      r = std::acos(-y);
    } else {
      r = std::asin(y);
      if (y < 0.0) r += kGeomTwoPi;
    }
  } else if (y > 0.0) {
    r = b ? kGeomPi - std::asin(x) : std::acos(x);
  } else if (b) {
    r = std::asin(x);
    if (x < 0.0) r += kGeomTwoPi;
  } else {
    r = kGeomTwoPi - std::acos(x);
  }
  if (r >= kGeomTwoPi) r = 0.0;
  return r;
}

SRadian& SRadian::Setup(const GVector2d& v, bool b) {
  radians_ = AngleOf(v.x, v.y, b);
  return *this;
}

SRadian& SRadian::Setup(double x, double y, bool b) {
  const double len = std::sqrt(x * x + y * y);
  if (len <= kGeomPointTol) return *this;
  radians_ = AngleOf(x / len, y / len, b);
  return *this;
}

SRadian& SRadian::Setup(const GVector3d& v, bool b) {
  if (GeomWithin(v.z, kGeomPrecision)) {
    radians_ = AngleOf(v.x, v.y, b);
    return *this;
  }
  return Setup(v.x, v.y, b);
}

double GetInteriorAngle() { return g_interiorAngle.load(std::memory_order_relaxed); }

bool SetInteriorAngle(double degrees) {
  // Written so that a NaN is refused as well.
  if (!(degrees >= 0.99999999 && degrees <= 89.99999999)) return false;
  const double q = 360.0 / degrees;
  if (std::fabs(q - std::floor(q)) > kGeomPrecision && std::fabs(q - std::ceil(q)) > kGeomPrecision) return false;
  g_interiorAngle.store(degrees, std::memory_order_relaxed);
  return true;
}

int GetDivisionCount() { return DivisionsOf(GetInteriorAngle()); }

SArcStep GetArcStep() {
  const double angle = GetInteriorAngle();
  return SArcStep{angle, DivisionsOf(angle)};
}
