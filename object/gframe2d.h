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

  // ---- editing: arcs stay fitted to their edges and pass points ----
  // (gframe2d_edit.cpp). The template's raw insertion, raw new arc with a
  // pass point and range removal stay available beside them.
  using TFrame::InsertAt;
  using TFrame::InsertCircle;
  using TFrame::RemoveAt;
  // Appends p; an arc on the edge before it is refitted to end at p.
  int Add(const GPoint2d& p);
  // Inserts after vertex i, snapped onto edge i when asked; an arc of that
  // edge is split into two arcs of the same curve. 0x7fffffff for a bad i.
  int InsertAt(int i, const GPoint2d& p, bool snap);
  void InsertCircle(int i);  // pass point at the edge's midpoint, not fitted
  void InsertCircle(int i, const GPoint2d& pass, double ratio);
  // Removes vertex i; two arcs meeting there merge, otherwise the edge before
  // becomes straight.
  void RemoveAt(int i);
  void SetPoint(int i, const GPoint2d& p);
  void SetPassPoint(int i, const GPoint2d& p);
  void SetRadius(int i, double r);
  void SetRatio(int i, double k);
  void SetCenter(int i, const GPoint2d& c);
  void SetAngle(const SRadian& a, const GPoint2d& c);
  void SetReverse(const SRadian& a, const GPoint2d& c);
  void SetRect(const SRect2d& r);
  void SetRect(const SRectangle& r);
  void AdvancedSetupFrame();
  bool Append(const GFrame2d& f);
  bool Union(const GFrame2d& f);
  bool Union(const GFrame2d& f, const SRadian& a);
  bool InsertPointOnLine(const GPoints2d& pts, double d);
  GFrame2d GetPartOfFrame(double from, double to) const;
  GFrame2d CopyToLeft(double d) const;
  GFrame2d CopyToRight(double d) const;

private:
  GVector2d ArcTangentVector(int i, const GPoint2d& p) const;  // not normalised
  bool HitBand(int i, const GPoint2d& p, double thick, double& score) const;
};
