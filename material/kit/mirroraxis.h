// Mirroring of an element laid along an axis (strip foundation, precast
// girder): the element angle is reflected in the mirror plane, the axis
// takes it and is mirrored, and a section placed along one edge of the axis
// (base position 0 or 2) now lies along the other.
#pragma once

#include "object/lframe3d.h"
#include "object/point.h"
#include "object/vector.h"

class SMaterial;

namespace kit {

// The plane runs through p1 along p2 - p1 and v. Sets the element's angle
// (relative to its base) and mirrors the axis; base position 0 becomes 2
// and 2 becomes 0.
void MirrorAxisElement(SMaterial& m, LFrame3d& axis, int& basePosition, const GPoint3d& p1, const GPoint3d& p2,
                       const GVector3d& v);

}  // namespace kit
