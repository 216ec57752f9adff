// The loop-joining merge of space loops, shared by the loop additions and the
// face outline. Internal to the object library and its tests.
#pragma once

#include <vector>

#include "morv/containers.h"
#include "object/lines.h"

namespace linesmerge {

// Merges the work list into loop, segment by segment: a segment that runs
// back along one of the loop joins cancels it, one that continues a parallel
// segment end to end is joined to it, and opposite overlaps are split.
// faceRule: the outline of one face, where opposite overlaps are always split
// and lie on the line within 0.0001.
// When acted is given it is set to whether any segment joined, cancelled or
// split another (false: the loop merely received the work's non-degenerate
// segments in order).
void MergeSpace(SLines3d& loop, std::vector<SLine3d> work, const GVector3d& n, bool faceRule,
                bool* acted = nullptr);

// Loops of at least this many segments (loop and work together) look their
// partners up in a spatial index instead of scanning every segment; the
// result is the same either way. Tests lower it to 0 or raise it past any
// size to compare the two.
int IndexThreshold();
void SetIndexThreshold(int segments);

// The arrangement of coplanar loops (ArrangeLinesObject) merging loop by
// loop, as it is defined; ArrangeLinesObject must give the same loops.
// For tests.
int ArrangeByMerging(SArray<SLines3d>& loops);

} // namespace linesmerge
