#pragma once

// Shared by the solid booleans and the parallel subtraction.

#include "morv/containers.h"
#include "object/lines.h"
#include "object/section.h"
#include "object/solid.h"

// One loop per face of the solid, in face order.
SArray<SLines3d> BooleanFaceLoops(const SObject* s);
// The section of the plane (n, o) by the cutter loops, repaired when its
// chains do not close.
SLines3d BooleanFaceSection(const GVector3d& n, const GPoint3d& o, const SArray<SLines3d>& cutter, bool sameFacing,
                            bool skipOpposite);
// The same, looking only at the cutter loops the index (built from them)
// finds meeting the plane.
SLines3d BooleanFaceSection(const GVector3d& n, const GPoint3d& o, const SArray<SLines3d>& cutter,
                            const SCutterIndex& index, bool sameFacing, bool skipOpposite);
// True when the section has segments and its box meets the face loop's box.
bool BooleanSectionMeets(const SLines3d& face, const SLines3d& section);
// True when the bounds of the solids are apart by more than 0.0001.
bool BooleanObjectsApart(const SObject* a, const SObject* b);
// What BooleanLinesEx gives as aIn when no segment of b meets a and every
// piece of a lies inside b: a split at its own crossings and merged.
void BooleanLinesWhole(SLines3d* r, const SLines3d& a);
