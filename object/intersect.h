// Crossings of infinite lines and full circles in plan. Results are
// appended to the caller's list (points already in it stay); no segment or
// arc limits are applied here.
#pragma once

#include "object/point.h"
#include "object/points.h"

// The crossing of the line through a1, a2 with the line through b1, b2.
// False for parallel lines (or a line given by one point); out is then
// unchanged.
bool CrossTwoLines(GPoint2d& out, const GPoint2d& a1, const GPoint2d& a2, const GPoint2d& b1, const GPoint2d& b2);
bool CrossTwoLines(GPoints2d& out, const GPoint2d& a1, const GPoint2d& a2, const GPoint2d& b1, const GPoint2d& b2);

// The crossings of the line through a and b with the circle (c, r): one point
// when the line touches, else two, the one further along a->b first.
bool CrossLineAndCircle(GPoints2d& out, const GPoint2d& a, const GPoint2d& b, const GPoint2d& c, double r);

// The crossings of two circles: one point when they touch, else two, the one
// left of the direction c1->c2 first. False for concentric circles.
bool CrossTwoCircles(GPoints2d& out, const GPoint2d& c1, double r1, const GPoint2d& c2, double r2);
