// Snap points of the vertex and pass-point handles of an axis or outline
// (a frame of space points referred to a base).
#pragma once

#include "object/base.h"
#include "object/lframe3d.h"
#include "object/points.h"

namespace kit {

// For pass point 2i + 1: the arc's centre, vertex i and vertex (i + 1) mod
// n; for vertex 2i: the previous vertex when the frame is closed or i > 0,
// then the next vertex when i is below edges. Nothing for an index of the
// derived handles (0x800000 and above) or past the vertices. Gives the
// number of points in the list.
int AxisFixPoints(GPoints2d& points, const LFrame3d& frame, const GBase& base, DWORD index, int edges);

}  // namespace kit
