// Angles of the building model and the process-wide arc step.
//
// SRadian keeps radians reduced into [0, 2pi); everything that takes or gives
// a plain number speaks degrees. The only radian interfaces are GetRadian,
// SetRadian and GetLength.
#pragma once

#include "object/point.h"

class GVector2d;
class GVector3d;

constexpr double kGeomPi = 3.141592653589793;
constexpr double kGeomTwoPi = 6.283185307179586;

class SRadian {
public:
  SRadian() = default;
  SRadian(const SRadian&) = default;
  SRadian& operator=(const SRadian&) = default;

  // degrees * pi / 180 (the only conversion in this order; every other
  // operation taking degrees computes degrees / 180 * pi).
  SRadian(double degrees) : radians_(degrees * kGeomPi / 180.0) { Setup(); }
  SRadian& operator=(double degrees) {
    SetAngle(degrees);
    return *this;
  }
  void SetAngle(double degrees) {
    radians_ = FromDegrees(degrees);
    Setup();
  }

  void SetRadian(double radians) {
    radians_ = radians;
    Setup();
  }
  double GetRadian() const { return radians_; }

  operator double() const { return GetAngle(); }
  double GetAngle() const { return radians_ / kGeomPi * 180.0; }

  // Length of an arc of this angle.
  double GetLength(double radius) const { return radius * radians_; }

  SRadian operator+(const SRadian& a) const { return Reduced(radians_ + a.radians_); }
  SRadian operator-(const SRadian& a) const { return Reduced(radians_ - a.radians_); }
  SRadian operator+(double degrees) const { return Reduced(radians_ + FromDegrees(degrees)); }
  SRadian operator-(double degrees) const { return Reduced(radians_ - FromDegrees(degrees)); }
  SRadian& operator+=(const SRadian& a) { return Assign(radians_ + a.radians_); }
  SRadian& operator-=(const SRadian& a) { return Assign(radians_ - a.radians_); }
  SRadian& operator+=(double degrees) { return Assign(radians_ + FromDegrees(degrees)); }
  SRadian& operator-=(double degrees) { return Assign(radians_ - FromDegrees(degrees)); }
  SRadian& operator*=(double k) { return Assign(radians_ * k); }
  SRadian& operator/=(double k) { return Assign(radians_ / k); }
  // Not reduced: 180 degrees * 3 holds 3pi.
  SRadian operator*(double k) const { return Raw(radians_ * k); }
  SRadian operator/(double k) const { return Raw(radians_ / k); }

  // Within 1e-8, also across the 0/2pi seam.
  bool operator==(const SRadian& b) const { return Equal(radians_, b.radians_); }
  bool operator!=(const SRadian& b) const { return !(*this == b); }
  // Against degrees / 180 * pi, which is not reduced first.
  bool operator==(double degrees) const { return Equal(radians_, FromDegrees(degrees)); }
  bool operator!=(double degrees) const { return !(*this == degrees); }

  // Equal angles first; otherwise the stored radians compared plainly (there
  // is no circular order).
  bool operator<(const SRadian& b) const { return !(*this == b) && radians_ < b.radians_; }
  bool operator<=(const SRadian& b) const { return *this == b || radians_ <= b.radians_; }
  bool operator>(const SRadian& b) const { return !(*this == b) && radians_ > b.radians_; }
  bool operator>=(const SRadian& b) const { return *this == b || radians_ >= b.radians_; }
  bool operator<(double degrees) const { return radians_ < FromDegrees(degrees) - kGeomPrecision; }
  bool operator<=(double degrees) const { return radians_ <= FromDegrees(degrees) + kGeomPrecision; }
  bool operator>(double degrees) const { return radians_ > FromDegrees(degrees) + kGeomPrecision; }
  bool operator>=(double degrees) const { return radians_ >= FromDegrees(degrees) - kGeomPrecision; }

  // (a + b) / 2, not reduced.
  static SRadian GetAve(const SRadian& a, const SRadian& b) { return Raw((a.radians_ + b.radians_) * 0.5); }
  void Ave(const SRadian& a, const SRadian& b) { *this = GetAve(a, b); }
  // Bisector of the counter-clockwise sweep from a to b; can be exactly 2pi.
  static SRadian GetCenter(const SRadian& a, const SRadian& b);
  void Center(const SRadian& a, const SRadian& b) { *this = GetCenter(a, b); }

  // p turned counter-clockwise in plan about c by this angle; p's height is kept.
  GPoint3d Rotate(const GPoint3d& p, const GPoint3d& c) const;

  // The angle of a direction. b false: the polar angle, v = (cos a, sin a);
  // b true: v = (sin a, -cos a), the polar angle plus 90 degrees.
  SRadian& Setup(const GVector2d& v, bool b);
  // Normalises (x, y) first; leaves the angle unchanged for 0.0001 or shorter.
  SRadian& Setup(double x, double y, bool b);
  // A level vector as it is, otherwise its normalised plan projection.
  SRadian& Setup(const GVector3d& v, bool b);

private:
  double radians_ = 0.0;

  static double FromDegrees(double degrees) { return degrees / 180.0 * kGeomPi; }
  static bool Equal(double a, double b) {
    if (GeomWithin(a - b, kGeomPrecision)) return true;
    return GeomWithin((b > a ? a + kGeomTwoPi : a - kGeomTwoPi) - b, kGeomPrecision);
  }
  static SRadian Raw(double radians) {
    SRadian r;
    r.radians_ = radians;
    return r;
  }
  static SRadian Reduced(double radians) {
    SRadian r;
    r.SetRadian(radians);
    return r;
  }
  SRadian& Assign(double radians) {
    radians_ = radians;
    Setup();
    return *this;
  }
  // Reduces the stored value into [0, 2pi).
  void Setup() { radians_ = ReduceRadians(radians_); }

public:
  // The reduction used by every storing operation: add 2pi while below 0,
  // then subtract 2pi while 2pi or more. Values beyond a few thousand turns
  // are first brought near the range with fmod, so that huge angles finish;
  // infinities give NaN.
  static double ReduceRadians(double radians);
  // The angle of a unit direction by the table of quadrants (result in [0, 2pi)).
  static double AngleOf(double x, double y, bool b);
};

// The arc step: the angle in degrees by which arcs and circles are divided
// when they are turned into points. 10 degrees (36 divisions) at load.
double GetInteriorAngle();
// Accepts a step from 1 to just below 90 degrees that divides the full circle
// (360 / step within 1e-8 of a whole number); anything else returns false and
// changes nothing.
bool SetInteriorAngle(double degrees);
// Divisions of a full circle for the current step.
int GetDivisionCount();

// One consistent reading of the step and its division count. A tessellation
// takes one snapshot and uses it throughout, so that a change made meanwhile
// by another thread never mixes an old step with a new count.
struct SArcStep {
  double angle;  // degrees
  int count;     // divisions of a full circle
};
SArcStep GetArcStep();
