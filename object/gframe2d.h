// The plan outline in global coordinates (millimetres): measured, drawn and
// hit-tested through its tessellation at the arc step.
#pragma once

#include "object/circle.h"
#include "object/frame.h"
#include "object/points.h"
#include "object/rect.h"

class GFrame3d;

class GFrame2d : public TFrame<GPoint2d, GCircle2d> {
public:
  GFrame2d() = default;
  GFrame2d(const GFrame2d&) = default;
  GFrame2d& operator=(const GFrame2d&) = default;
  // Plan copy of a space frame: loop flag and angle taken over, z dropped.
  GFrame2d(const GFrame3d& g);
  GFrame2d& operator=(const GFrame3d& g);

  // Edge i alone as an open space frame at z = 0.
  GFrame3d GetLine(int i) const;

  // ---- transformations ----
  GFrame2d& operator+=(const GPoint2d& d);
  GFrame2d& operator-=(const GPoint2d& d);
  GFrame2d& operator*=(double k);  // about the origin; radii follow
  GFrame2d& operator/=(double k);

  // ---- tessellation ----
  // Appends the whole outline (each vertex once, each arc's own points after
  // its start vertex); returns out's new count.
  int Transform(GPoints2d& out) const;
  // Appends edge i from its start to its end, both included.
  int Transform(int i, GPoints2d& out) const;
  GPoints2d Transform() const;
  GPoints2d Transform(int i) const;

  // ---- lengths and positions ----
  double GetLineLength(int i) const;
  double GetLineLength() const;
  double GetLengthToPt(int i, const GPoint2d& p) const;
  GPoint2d GetPosition(int i, double d) const;
  // The point at distance d along the path from vertex 0; beyond the end of
  // an open frame along its last edge, round again on a closed one.
  GPoint2d GetPosition(double d) const;

  // ---- directions (unit vectors) ----
  GVector2d GetTangent(int i, const GPoint2d& p) const;
  GVector2d GetPerpendicular(int i, GPoint2d p) const;  // right-hand normal
  GVector2d StartEdgeTangent(int i) const;
  GVector2d EndEdgeTangent(int i) const;
  GVector2d StartEdgePerpendicular(int i) const;
  GVector2d EndEdgePerpendicular(int i) const;
  SRadian GetStartAngle(int i) const;  // edge i must be an arc
  SRadian GetEndAngle(int i) const;

  // ---- bounds and area ----
  void GetRect(SRect2d& r) const;
  void GetRect(SRectangle& r) const;  // along the frame angle
  double GetSpace() const;            // signed, positive counter-clockwise

  // ---- hit tests (0x7fffffff: none) ----
  bool IsHit(const GPoint2d& p) const;
  int IsHitLine(const GPoint2d& p, double tol) const;
  int IsHitPoint(const GPoint2d& p, double tol) const;  // 2i vertex, 2i + 1 pass point
  int HitLineWithThickness(const GPoint2d& p, double thick, int prefer) const;

private:
  GVector2d ArcTangentVector(int i, const GPoint2d& p) const;  // not normalised
  bool HitBand(int i, const GPoint2d& p, double thick, double& score) const;
};
