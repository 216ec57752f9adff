// Arc records: the arc of one frame edge. A record does not hold the arc's
// start and end; those are the frame vertices at both ends of the edge and are
// passed to every geometric operation.
//
// Arc angles use the arc convention: the direction of angle a from the centre
// is (sin a, -cos a), so 0 points to -Y and angles grow counter-clockwise.
// Angles are measured in circle space: RatioTo maps an offset from the centre
// so that the ellipse (the circle stretched by `ratio` along `axis`) becomes
// the circle of `radius`.
#pragma once

#include "object/angle.h"
#include "object/base.h"
#include "object/point.h"
#include "object/vector.h"
#include "platform/core/archive.h"

#include <cstdint>

// Kinds of arc (the `type` field). Plan records are always kRing2d.
enum : int32_t {
  kCircleRing2d = 0,  // circle or ellipse in plan, lifted onto the plane of its three points
  kCircleRing3d = 1,  // true circle in the plane of its start, end and pass point
  kCircleSpiral = 2,  // plan circle whose height changes linearly with the angle
};

template <class P>
class TCircle {
public:
  int32_t type = kCircleRing2d;
  P pass;                  // a point strictly between start and end (opposite the start for a full circle)
  P center;
  double radius = 0.0;     // millimetres; local records: divided by the base scale
  double ratio = 1.0;      // axis ratio, 1 for a circle
  GVector2d axis;          // stretching direction (plan), unit; relative to the base angle when local
  bool ccw = true;         // direction of travel from start to end in plan

  TCircle() = default;
  explicit TCircle(const P& passPoint) : pass(passPoint) {}
  TCircle(const TCircle&) = default;
  TCircle& operator=(const TCircle&) = default;

  // Equal when type, radius, ratio, pass point, centre and axis agree; the
  // direction flag is not compared. Zero-length axes never compare equal.
  bool operator==(const TCircle& o) const {
    return type == o.type && Near(radius, o.radius) && Near(ratio, o.ratio) && pass == o.pass &&
           center == o.center && axis == o.axis;
  }
  bool operator!=(const TCircle& o) const { return !(*this == o); }

  // Current layout: type, radius, ratio, ccw byte, pass, centre, axis.
  void Serialize(CArchive& ar, int /*version*/) {
    if (ar.IsStoring()) {
      ar << type << radius << ratio << static_cast<BYTE>(ccw ? 1 : 0);
    } else {
      BYTE b = 0;
      ar >> type >> radius >> ratio >> b;
      ccw = b != 0;
    }
    pass.Serialize(ar, 0);
    center.Serialize(ar, 0);
    axis.Serialize(ar);
  }

  // Older layout: radius, ratio, pass, centre, ccw as int, type, axis with a
  // zero third component.
  void SerializeOld(CArchive& ar) {
    if (ar.IsStoring()) {
      ar << radius << ratio;
      pass.SerializeOld(ar);
      center.SerializeOld(ar);
      ar << static_cast<int32_t>(ccw ? 1 : 0) << type;
    } else {
      int32_t dir = 0;
      ar >> radius >> ratio;
      pass.SerializeOld(ar);
      center.SerializeOld(ar);
      ar >> dir >> type;
      ccw = dir != 0;
    }
    axis.SerializeOld(ar);
  }

protected:
  TCircle(int t, const P& passPoint, const P& centre, double r, double k, const GVector2d& ax, bool dirCcw)
      : type(t), pass(passPoint), center(centre), radius(r), ratio(k), axis(ax), ccw(dirCcw) {}

private:
  static bool Near(double a, double b) { return a - b <= 1e-8 && b - a <= 1e-8; }
};

class GCircle3d;
class GPoints2d;
class GPoints3d;

// Plan arc in global coordinates.
class GCircle2d : public TCircle<GPoint2d> {
public:
  GCircle2d() = default;
  explicit GCircle2d(const GPoint2d& passPoint) : TCircle(passPoint) {}
  GCircle2d(const GPoint2d& passPoint, const GPoint2d& centre, double r, double k, const GVector2d& ax, bool dirCcw)
      : TCircle(kCircleRing2d, passPoint, centre, r, k, ax, dirCcw) {}

  operator GCircle3d() const;

  // Circle-space maps (linear, about the origin).
  GPoint2d RatioTo(const GPoint2d& v) const;
  GPoint2d ToRatio(const GPoint2d& v) const;

  SRadian GetAngle(const GPoint2d& p) const;
  double GetLength(const GPoint2d& start, const GPoint2d& end) const;
  GPoint2d GetPoint(const GPoint2d& start, double length) const;

  // p lies between the arc and its chord.
  bool IsHit(const GPoint2d& p, const GPoint2d& start, const GPoint2d& end) const;
  // p lies within tol of the arc curve.
  bool IsHitLine(const GPoint2d& p, const GPoint2d& start, const GPoint2d& end, double tol) const;

  // The arc through start, the stored pass point and end; false (radius 0)
  // when the three are collinear.
  bool Setup(const GPoint2d& start, const GPoint2d& end);
  // The arc of the given radius from start to end, keeping side and direction.
  void Setup(double r, const GPoint2d& start, const GPoint2d& end);

  // Tessellation at the arc step: the points at whole steps strictly inside
  // the sweep (the start when it lies on a step, never the end for a
  // counter-clockwise arc). `out` is replaced; left as it was for radius ~0.
  void Transform(const GPoint2d& start, const GPoint2d& end, GPoints2d& out) const;
  GPoints2d Transform(const GPoint2d& start, const GPoint2d& end) const;
};

// Arc in space: plan ring, ring in space or spiral, by `type`.
class GCircle3d : public TCircle<GPoint3d> {
public:
  GCircle3d() = default;
  explicit GCircle3d(const GPoint3d& passPoint) : TCircle(passPoint) {}
  GCircle3d(int t, const GPoint3d& passPoint, const GPoint3d& centre, double r, double k, const GVector2d& ax,
            bool dirCcw)
      : TCircle(t, passPoint, centre, r, k, ax, dirCcw) {}

  // The plan part; the type becomes 0.
  operator GCircle2d() const;

  GPoint3d RatioTo(const GPoint3d& v) const;
  GPoint3d ToRatio(const GPoint3d& v) const;
  SRadian GetAngle(const GPoint3d& p) const;

  // p.z onto the plane through o with normal n.
  void GetZ(GPoint3d& p, const GVector3d& n, const GPoint3d& o) const;
  // p.z at the spiral height between start and end.
  void GetZ(GPoint3d& p, const GPoint3d& start, const GPoint3d& end) const;

  double GetLength(const GPoint3d& start, const GPoint3d& end) const;

  bool Setup(const GPoint3d& start, const GPoint3d& end);
  bool SetupRing2d(const GPoint3d& start, const GPoint3d& end);
  bool SetupRing3d(const GPoint3d& start, const GPoint3d& end);
  bool SetupSpiral(const GPoint3d& start, const GPoint3d& end);
  void Setup(double r, const GPoint3d& start, const GPoint3d& end);
  void SetupRing2d(double r, const GPoint3d& start, const GPoint3d& end);
  void SetupRing3d(double r, const GPoint3d& start, const GPoint3d& end);
  void SetupSpiral(double r, const GPoint3d& start, const GPoint3d& end);

  bool IsHitLine(const GPoint2d& p, const GPoint3d& start, const GPoint3d& end, double tol) const;
  bool IsHitRing2d(const GPoint2d& p, const GPoint3d& start, const GPoint3d& end, double tol) const;
  bool IsHitSpiral(const GPoint2d& p, const GPoint3d& start, const GPoint3d& end, double tol) const {
    return IsHitRing2d(p, start, end, tol);
  }
  bool IsHitRing3d(const GPoint2d& p, const GPoint3d& start, const GPoint3d& end, double tol) const;

  // Each fills `out` (left as it was for radius ~0 or an unknown type) and
  // returns a copy of it.
  GPoints3d Transform(const GPoint3d& start, const GPoint3d& end, GPoints3d& out) const;
  GPoints3d Transform(const GPoint3d& start, const GPoint3d& end) const;
  GPoints3d TransformRing2d(const GPoint3d& start, const GPoint3d& end, GPoints3d& out) const;
  GPoints3d TransformRing3d(const GPoint3d& start, const GPoint3d& end, GPoints3d& out) const;
  GPoints3d TransformSpiral(const GPoint3d& start, const GPoint3d& end, GPoints3d& out) const;

private:
  GCircle2d Plan() const { return static_cast<GCircle2d>(*this); }
  // The plan set-up through the pass point: radius, direction, centre x and y.
  bool FitPlanThrough(const GPoint2d& start, const GPoint2d& end);
  // The plan set-up from a radius; pass point and centre at the old pass height.
  void FitPlanRadius(double r, const GPoint3d& start, const GPoint3d& end);
  // The plan tessellation with each point's height set by lift(point).
  template <class Lift>
  void LiftPlanPoints(const GPoint3d& start, const GPoint3d& end, GPoints3d& out, Lift&& lift) const;
};

// Plan arc relative to base points.
class LCircle2d : public TCircle<LPoint2d> {
public:
  LCircle2d() = default;
  explicit LCircle2d(const LPoint2d& passPoint) : TCircle(passPoint) {}

  GCircle2d ToGlobal(const GBase& base) const;
  void ToGlobal(GCircle2d& out, const GBase& base) const;
  void GlobalTo(const GCircle2d& g, const GBase& base);
  void ChangeBase(const GBase& from, const GBase& to);
};

// Arc in space relative to base points.
class LCircle3d : public TCircle<LPoint3d> {
public:
  LCircle3d() = default;
  explicit LCircle3d(const LPoint3d& passPoint) : TCircle(passPoint) {}

  GCircle3d ToGlobal(const GBase& base) const;
  void ToGlobal(GCircle3d& out, const GBase& base) const;
  void GlobalTo(const GCircle3d& g, const GBase& base);
  void ChangeBase(const GBase& from, const GBase& to);
};
