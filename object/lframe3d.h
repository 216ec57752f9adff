// The space outline as elements store it: every vertex, pass point and centre
// relative to a base point, with one arc type for the whole frame (0 plan
// ring, 1 ring in space, 2 spiral). Edits take the GBase and work through the
// global space frame.
#pragma once

#include <cstdint>

#include "object/base.h"
#include "object/circle.h"
#include "object/frame.h"
#include "object/gframe3d.h"
#include "object/points.h"
#include "object/rect.h"

class LFrame3d : public TFrame<LPoint3d, LCircle3d> {
public:
  LFrame3d() = default;
  LFrame3d(const LFrame3d&) = default;
  LFrame3d& operator=(const LFrame3d&) = default;

  using TFrame::Add;
  using TFrame::Circle;
  using TFrame::GetAngle;
  using TFrame::GetPassPoint;
  using TFrame::GetPoint;
  using TFrame::InsertAt;
  using TFrame::Point;
  using TFrame::SetPassPoint;
  using TFrame::SetPoint;
  using TFrame::SetRadius;
  using TFrame::SetRatio;

  // The plan part of arc i's centre (base point ID, x, y); the height is dropped.
  LPoint2d GetCenter(int i) const;
  // The template's new arc, with the frame's type; not fitted.
  void InsertCircle(int i);
  void InsertCircle(int i, const LPoint3d& pass);

  int GetType() const { return m_nType; }
  // Type of the frame and of every arc; nothing is refitted.
  void SetType(int t);
  // The same, every arc refitted in global terms as the new type.
  void SetType(int t, const GBase& b);

  // ---- reading in global terms ----
  GPoint3d GetPoint(int i, const GBase& b) const { return Point(i).ToGlobal(b); }
  GPoint3d Point(int i, const GBase& b) const { return Point(i).ToGlobal(b); }
  GPoint3d GetCenter(int i, const GBase& b) const { return Circle(i).center.ToGlobal(b); }
  GPoint3d GetPassPoint(int i, const GBase& b) const { return Circle(i).pass.ToGlobal(b); }
  GCircle3d Circle(int i, const GBase& b) const { return Circle(i).ToGlobal(b); }  // not refitted
  SRadian GetAngle(const GBase& b) const { return m_Angle + b.angle; }
  GFrame3d ToGlobal(const GBase& b) const;
  void ToGlobal(GFrame3d& out, const GBase& b) const;
  void GetRect(SRect2d& r, const GBase& b) const;
  void GetRect(SRect3d& r, const GBase& b) const;
  void GetRect(SRectangle& r, const GBase& b) const;
  GFrame3d GetLine(int i, const GBase& b) const;
  // Distinct neighbours in space (the closing pair included) and arcs that
  // fit; a single vertex is never valid.
  bool IsEnabled(const GBase& b) const;
  bool GetPartsOfFrame(LFrame3d& out, int from, int to) const;

  // ---- whole-frame conversion ----
  void GlobalTo(const GFrame3d& g, const GBase& b);
  void Update(const GBase& b);
  void ChangeBase(const GBase& from, const GBase& to);
  void ChangeAngle(const SRadian& a);
  void Reverse();

  // ---- editing with a base ----
  int Add(const GPoint3d& g, const GBase& b);
  int Add(const GPoint3d& g, const GBase& b, DWORD id);
  int InsertAt(int i, const GPoint3d& g, const GBase& b, bool snap);
  int InsertAt(int i, const GPoint3d& g, const GBase& b, DWORD id, bool snap);
  void InsertCircle(int i, const GPoint3d& pass, const GBase& b);
  void InsertCircle(int i, const GPoint3d& pass, const GBase& b, DWORD id);
  void InsertCircle(int i, const GBase& b, DWORD id);
  void SetPoint(int i, const GPoint3d& g, const GBase& b);
  void SetPoint(int i, const GPoint3d& g, const GBase& b, DWORD id);
  void SetPassPoint(int i, const GPoint3d& g, const GBase& b);
  void SetPassPoint(int i, const GPoint3d& g, const GBase& b, DWORD id);  // the pass point only
  void SetCenter(int i, const GPoint3d& c, const GBase& b);
  void SetCenter(int i, const GPoint3d& c, const GBase& b, DWORD id);
  void SetRadius(int i, double r, const GBase& b);
  void SetRatio(int i, double k, const GBase& b);
  void SetPointBaseID(int i, DWORD id, const GBase& b);
  void SetPassPointBaseID(int i, DWORD id, const GBase& b);
  void SetAngle(const SRadian& a, const GPoint3d& c, const GBase& b);
  void MirrorBy(const GVector3d& n, const GPoint3d& p, const GBase& b);
  void MoveBy(const GPoint3d& d, const GBase& b);
  void SetRect(const SRect2d& r, const GBase& b);     // heights kept
  void SetRect(const SRect3d& r, const GBase& b);     // heights mapped
  void SetRect(const SRectangle& r, const GBase& b);  // heights kept, axes stay

  // ---- storage ----
  // The template's layout followed by the type.
  void Serialize(CArchive& ar, int n);
  // Version 0: count, old vertices, type (reading opens the frame, the angle
  // stays). Version 1: marker 10, count, old vertices, angle, type, closed flag.
  void SerializeOld(CArchive& ar, int version);

protected:
  int32_t m_nType = kCircleRing2d;
};
