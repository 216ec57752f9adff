// The outline of an element in space, in global coordinates: vertices with
// heights and space arcs of one kind for the whole frame (`GetType`).
#pragma once

#include <cstdint>

#include "object/circle.h"
#include "object/frame.h"
#include "object/gframe2d.h"
#include "object/points.h"
#include "object/rect.h"

class GFrame3d : public TFrame<GPoint3d, GCircle3d> {
public:
  GFrame3d() = default;
  GFrame3d(const GFrame3d&) = default;
  GFrame3d& operator=(const GFrame3d&) = default;
  // From a plan frame: starts as a default frame (closed, angle 0).
  GFrame3d(const GFrame2d& g);
  // Takes the plan vertices at z = 0 and their arcs as plan rings; the type
  // becomes 0, the frame's own angle and loop flag stay.
  GFrame3d& operator=(const GFrame2d& g);

  int GetType() const { return m_nType; }
  // The frame's type and every arc's type become t; nothing is refitted.
  void SetType(int t);

  GFrame3d& operator+=(const GPoint3d& d);
  GFrame3d& operator-=(const GPoint3d& d);

  // ---- tessellation (the plan frame's rules in space) ----
  int Transform(GPoints3d& out) const;
  int Transform(int i, GPoints3d& out) const;
  GPoints3d Transform() const;
  GPoints3d Transform(int i) const;

  // ---- lengths and edges ----
  double GetLineLength(int i) const;  // 0 when i is not an edge index below GetLineSize()
  double GetLineLength() const;
  GFrame3d GetLine(int i) const;  // edge i as an open two-vertex frame

  // ---- directions ----
  GVector2d GetTangent(int i, const GPoint3d& p) const;  // edge i must be an arc
  GVector3d GetTangent3d(int i, const GPoint3d& p) const;
  GVector2d GetPerpendicular(int i, const GPoint3d& p) const;
  GVector2d StartEdgeTangent(int i) const;
  GVector2d EndEdgeTangent(int i) const;
  GVector3d StartEdgeTangent3d(int i) const;
  GVector3d EndEdgeTangent3d(int i) const;
  GVector2d StartEdgePerpendicular(int i) const;
  GVector2d EndEdgePerpendicular(int i) const;
  SRadian GetStartAngle(int i) const;
  SRadian GetEndAngle(int i) const;

  // ---- bounds and hit tests ----
  void GetRect(SRect2d& r) const;
  void GetRect(SRect3d& r) const;
  void GetRect(SRectangle& r) const;
  bool IsHit(const GPoint2d& p) const;  // inside the bounds along the frame angle
  int IsHitLine(const GPoint2d& p, double tol) const;
  int IsHitPoint(const GPoint2d& p, double tol) const;

  // ---- storage ----
  // The template's layout followed by the type.
  void Serialize(CArchive& ar, int n);
  // Version 0: count, old vertices, type (no angle; reading opens the frame).
  // Version 1: marker 10, count, old vertices, angle, type, closed flag.
  void SerializeOld(CArchive& ar, int version);

  // ---- editing: arcs stay fitted (gframe3d_edit.cpp) ----
  using TFrame::InsertAt;
  using TFrame::InsertCircle;
  using TFrame::RemoveAt;
  int Add(const GPoint3d& p);
  // Inserts after vertex i (the flag is accepted and not used); an arc of
  // edge i is split into two arcs of the same curve. 0x7fffffff for a bad i.
  int InsertAt(int i, const GPoint3d& p, bool snap);
  void InsertCircle(int i);  // pass point at the edge's midpoint, not fitted
  void InsertCircle(int i, const GPoint3d& pass);
  // Removes vertex i; the edge before it becomes straight (never merged).
  void RemoveAt(int i);
  void SetPoint(int i, const GPoint3d& p);
  void SetPassPoint(int i, const GPoint3d& p);
  void SetCenter(int i, const GPoint3d& c);
  void SetRadius(int i, double r);
  void SetRatio(int i, double k);
  void SetAngle(const SRadian& a, const GPoint2d& c);  // in plan, heights kept
  void SetRect(const SRect2d& r);     // heights kept
  void SetRect(const SRect3d& r);     // heights mapped, moves through SetPoint
  void SetRect(const SRectangle& r);  // heights become 0

protected:
  // Points coincide in space for rings in space, in plan otherwise.
  bool Coincide(const GPoint3d& a, const GPoint3d& b) const;

  int32_t m_nType = kCircleRing2d;

private:
  GVector2d PlanTangentVector(int i, const GPoint3d& p) const;  // not normalised
  SRadian VertexAngle(int i, int v) const;
};
