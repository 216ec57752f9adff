// The plan outline as elements store it: every vertex, pass point and centre
// relative to a base point of the element's GBase. Edits take the GBase and
// work through the global plan frame; the frame angle and arc axes are stored
// relative to the base angle.
#pragma once

#include "object/base.h"
#include "object/circle.h"
#include "object/frame.h"
#include "object/gframe2d.h"
#include "object/gframe3d.h"
#include "object/points.h"
#include "object/rect.h"

class LFrame2d : public TFrame<LPoint2d, LCircle2d> {
public:
  LFrame2d() = default;
  LFrame2d(const LFrame2d&) = default;
  LFrame2d& operator=(const LFrame2d&) = default;

  // The template's local reading, raw setters and removal stay available.
  using TFrame::Add;
  using TFrame::Circle;
  using TFrame::GetAngle;
  using TFrame::GetCenter;
  using TFrame::GetPassPoint;
  using TFrame::GetPoint;
  using TFrame::InsertAt;
  using TFrame::InsertCircle;
  using TFrame::Point;
  using TFrame::RemoveAt;
  using TFrame::SetPassPoint;
  using TFrame::SetPoint;
  using TFrame::SetRadius;
  using TFrame::SetRatio;

  // ---- reading in global terms ----
  GPoint2d GetPoint(int i, const GBase& b) const { return Point(i).ToGlobal(b); }
  GPoint2d Point(int i, const GBase& b) const { return Point(i).ToGlobal(b); }
  GPoint2d GetCenter(int i, const GBase& b) const { return GetCenter(i).ToGlobal(b); }
  GPoint2d GetPassPoint(int i, const GBase& b) const { return GetPassPoint(i).ToGlobal(b); }
  GCircle2d Circle(int i, const GBase& b) const { return Circle(i).ToGlobal(b); }  // not refitted
  SRadian GetAngle(const GBase& b) const { return m_Angle + b.angle; }
  GFrame2d ToGlobal(const GBase& b) const;
  void ToGlobal(GFrame2d& out, const GBase& b) const;
  void GetRect(SRect2d& r, const GBase& b) const;
  void GetRect(SRectangle& r, const GBase& b) const;
  double GetSpace(const GBase& b) const;
  // Edge i as an open two-vertex space frame at z = 0, with the global angle.
  GFrame3d GetLine(int i, const GBase& b) const;
  // Whether the outline can be built: distinct neighbours (the closing pair
  // included) and arcs that fit their edges.
  bool IsEnabled(const GBase& b) const;
  bool GetPartsOfFrame(LFrame2d& out, int from, int to) const;

  // ---- whole-frame set-up and conversion ----
  void GlobalTo(const GFrame2d& g, const GBase& b);
  // A frame without arcs from global points; coincident neighbours kept once.
  void Setup(const GPoints2d& pts, const SRadian& a, bool loop, const GBase& b);
  void Setup(const SRectangle& r, const GBase& b);
  void Update(const GBase& b);
  void ChangeBase(const GBase& from, const GBase& to);
  void ChangeAngle(const SRadian& a);

  // ---- editing with a base (the global plan frame's edits, stored back) ----
  int Add(const GPoint2d& g, const GBase& b);
  int Add(const GPoint2d& g, const GBase& b, DWORD id);
  int InsertAt(int i, const GPoint2d& g, const GBase& b, bool snap);
  int InsertAt(int i, const GPoint2d& g, const GBase& b, DWORD id, bool snap);
  void InsertCircle(int i, const GPoint2d& pass, const GBase& b);
  void InsertCircle(int i, const GPoint2d& pass, const GBase& b, DWORD id);
  void InsertCircle(int i, const GBase& b, DWORD id);
  void RemoveAt(int i, const GBase& b);
  void RemoveAt(int first, int last, const GBase& b);
  void SetPoint(int i, const GPoint2d& g, const GBase& b);
  void SetPoint(int i, const GPoint2d& g, const GBase& b, DWORD id);
  void SetPassPoint(int i, const GPoint2d& g, const GBase& b);
  void SetPassPoint(int i, const GPoint2d& g, const GBase& b, DWORD id);
  void SetCenter(int i, const GPoint2d& c, const GBase& b);
  void SetCenter(int i, const GPoint2d& c, const GBase& b, DWORD id);
  void SetRadius(int i, double r, const GBase& b);
  void SetRatio(int i, double k, const GBase& b);
  void SetPointBaseID(int i, DWORD id, const GBase& b);
  void SetPassPointBaseID(int i, DWORD id, const GBase& b);
  void SetAngle(const SRadian& a, const GPoint2d& c, const GBase& b);
  void SetReverse(const SRadian& a, const GPoint2d& c, const GBase& b);
  void MirrorBy(const GPoint2d& p, const GPoint2d& q, const GBase& b);
  void MoveBy(const GPoint2d& d, const GBase& b);
  void SetRect(const SRect2d& r, const GBase& b);
  void SetRect(const SRectangle& r, const GBase& b);
  void RevertFrame();
};
