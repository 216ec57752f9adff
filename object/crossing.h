#pragma once

// Crossings of lines, segments and planes, distances and projections, shared
// by the solid model, the line loops and the boolean modeller. The treatment
// of points lying on a line or plane is exact to the result codes below; the
// loop and solid booleans depend on it.

#include "object/face.h"
#include "object/point.h"
#include "object/points.h"
#include "object/vector.h"
#include "platform/core/types.h"

// Plan line through o with normal n against segment s:
// 1 crossing, -1 no crossing, 0 parallel. p is the crossing of s's line.
int GetCrossPoint(GPoint2d& p, const GVector2d& n, const GPoint2d& o, const SLine2d& s);
// Two plan segments: 1 on both, -1 on b but beyond the end of a, 0 otherwise.
int GetCrossPoint(GPoint2d& p, const SLine2d& a, const SLine2d& b);
// Plane through o with normal n against segment s: 1 crossing, -1 none, 0 parallel.
int GetCrossPoint(GPoint3d& p, const GVector3d& n, const GPoint3d& o, const SLine3d& s);
// Whether the ends of s lie on either side of the level the crossing above
// counts from (0.0001 below the plane): only then can it return 1.
bool StraddlesPlane(const GVector3d& n, const GPoint3d& o, const SLine3d& s);
// The same with the plane of face f (its normal and first vertex); 0 when the
// face has no vertex or no solid.
int GetCrossPoint(GPoint3d& p, const SFace& f, const SLine3d& s);
// Two space segments: 1 on both, -1 on b but beyond the end of a, 0 otherwise.
int GetCrossPoint(GPoint3d& p, const SLine3d& a, const SLine3d& b);
// Every plan crossing of the edges of two faces; pts is emptied first.
// Returns the number of points.
int GetCrossPoint(GPoints2d& pts, const SFace& a, SFace& b);
// Crossing of two infinite lines (in the coordinate plane where they are most
// skew-free); false for parallel lines, p then untouched.
bool CrossTwoLines(GPoint3d& p, const SLine3d& a, const SLine3d& b);

// Distance from q to the infinite line of s; foot is q's projection.
double GetDistancePointToLine(GPoint2d& foot, const GPoint2d& q, const SLine2d& s);
// The point of segment s nearest to q; distance is written.
GPoint2d ProjectPointToSegment2D(const GPoint2d& q, const SLine2d& s, double& distance);
// Whether q lies within tolerance of segment ab; t gets the clamped parameter.
bool IsPointOnLine2D(const GPoint2d& a, const GPoint2d& b, GPoint2d q, double tolerance, double& t);
// Whether a horizontal line through q meets segment ab; t gets the parameter.
bool IsPointOnLine2dHorizontal(const GPoint2d& a, const GPoint2d& b, const GPoint2d& q, double& t);
// Whether q lies on segment ab, the tolerance taken on unit directions.
bool IsPointOnSegment1(const GPoint2d& a, const GPoint2d& b, const GPoint2d& q, double tolerance);
// The point of s at q's height (y), clamped to the segment.
GPoint3d SnapPointOnLine(const GPoint3d& q, const SLine3d& s);
// Squared plan distance.
double DistSq(const GPoint2d& a, const GPoint2d& b);
// World transform turning about centre's plan point by angle (radians).
XFORM CalRotateMatrix(double angle, GPoint3d centre);

// Integer plan tests on device points.
// 0 collinear, 1 clockwise (y up: v > 0), 2 counter-clockwise.
int Orientation(const CPoint& p, const CPoint& q, const CPoint& r);
// q lies in the box of a and b.
bool OnSegment(const CPoint& a, const CPoint& b, const CPoint& q);
bool SegmentIntersect(const CPoint& p1, const CPoint& q1, const CPoint& p2, const CPoint& q2);
bool LineIntersectsRect(const CRect& r, const CPoint& a, const CPoint& b);
