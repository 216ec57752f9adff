#pragma once

// Chains of line loops: validity, repair, containment and grouping into
// outlines with their holes. Points are equal within 0.0001 per coordinate
// (the fixed tolerance, not the settable ZERO). No function keeps state; all
// may run concurrently on different loops.

#include "morv/containers.h"
#include "object/lines.h"

// True for an empty loop or one whose segments all lie on closed chains;
// false for 1 or 2 segments.
bool IsLooplineValidated(const SLines3d& lines);
// Two segments of the same direction where one ends and the other starts.
bool HaveParallelLine(const SLines3d& lines);
// Deletes every segment that does not lie on a closed chain.
void ReduceInvalidatedLoopline(SLines2d& lines);
void ReduceInvalidatedLoopline(SLines3d& lines);
// 1 inside the region (parity over all closed chains), 0 outside or when the
// loop has fewer than 3 segments.
int PtInLines(const SLines2d& lines, const GPoint2d& p);
int PtInLines(const SLines3d& lines, const GPoint3d& p);
// -1 equal to a loop segment, -2 equal to one reversed, 1 inside, 0 outside.
int LineInLines(const SLines2d& lines, const SLine2d& s);
int LineInLines(const SLines3d& lines, const SLine3d& s);
// Appends one index list per outline (positive area) followed by the indices
// of its holes. True when no chain needed repair and every chain was placed.
bool LinkLinesGroup(SArray<SArray<int>>& groups, const SLines2d& lines);
bool LinkLinesGroup(SArray<SArray<int>>& groups, const SLines3d& lines);
