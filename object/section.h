#pragma once

// Plane sections of face loops: merging coplanar face loops of a solid and
// cutting loops by a plane. No function keeps state; all may run
// concurrently on different loops.

#include "morv/containers.h"
#include "object/lines.h"
#include "object/point.h"
#include "object/vector.h"

// Merges loops of equal normal lying in one plane (shared edges cancel) and
// removes empty loops that share a normal with another; the new count.
int ArrangeLinesObject(SArray<SLines3d>& loops);

// Appends to out the segments in which the plane through o with normal n
// cuts the region of one planar loop; each runs along n x (loop normal) from
// a crossing where the boundary passes to n's side to the next one where it
// comes back. False when the crossings did not pair up.
bool BooleanCutLines(SLines3d* out, const GVector3d& n, const GPoint3d& o, const SLines3d& loop);

// The section of all loops: out is emptied and takes the normal n. Loops
// lying in the cutting plane are projected onto it and taken in when they
// face the same way and sameFacing is set, or face the other way and
// skipOpposite is not set. Always true.
bool BooleanCutLines(SLines3d* out, const GVector3d& n, const GPoint3d& o, SArray<SLines3d> loops,
                     bool sameFacing, bool skipOpposite);
