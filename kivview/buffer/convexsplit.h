// Splitting a face outline into convex polygons.
//
// An outline is a set of directed segments in the plane of its normal N,
// with a next index per segment (the segment that starts where this one
// ends); the segments form one or more closed cycles, an outer loop running
// clockwise seen from the tip of N and its holes the other way.
//
// The splitting looks for a reflex vertex (starting at a random segment),
// draws a diagonal from it to the best visible vertex (inside the wedge of
// both edges first, then the nearest), which cuts a cycle in two or joins a
// hole to its loop, sorts the resulting cycles by area, hands every hole to
// the loop it lies in and splits the results again. An outline without a
// reflex vertex, or without a usable diagonal, is one polygon.
#pragma once

#include <functional>

#include "morv/containers.h"
#include "object/lines.h"
#include "object/points.h"

class ISetupProgress;

namespace kivview {

// The random source of the start segment: values of 0..32767.
using RandomSource = std::function<int()>;

// Tolerance of the turn and side tests, in millimetre units.
inline constexpr double kSplitTolerance = 1e-4;

// next[j] for every segment j: the first other segment k (in order) that has
// no predecessor yet and starts where j ends; -1 when there is none.
void LinkSegments(const SLines3d& segments, SArray<int>& next);

// Splits the outline into convex polygons appended to polygons (each a ring
// of its vertices, the last not repeating the first). The segments and next
// indices are working data and are changed. After every split outline the
// position advances by that outline's segment count minus 1 and is sent to
// the progress (when there is one). Returns the new position.
int SplitIntoConvex(SLines3d& segments, SArray<int>& next, SArray<GPoints3d>& polygons,
                    ISetupProgress* progress, int position, const RandomSource& random);

}  // namespace kivview
