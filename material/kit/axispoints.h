// Snap points and command lists of the vertex, pass-point and edge handles
// of an axis or outline (a frame of space points referred to a base).
#pragma once

#include "morv/containers.h"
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

// The command list of a handle of an axis element: the common list with
// 32804 after 32803 on an arc edge.
SArray<DWORD> AxisMenuIDs(DWORD id, bool arcEdge);

}  // namespace kit
