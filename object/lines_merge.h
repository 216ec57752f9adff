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
// What a merge did: whether any segment joined, cancelled or split another
// (none: the loop merely received the work's non-degenerate segments in
// order), and whether an overlap was split.
// keepsSettled (MergeSettled only): the merge compared every pair that can
// have changed, none acts and none would under normals near n (see Settled),
// and no segment already in the loop changed in place.
struct MergeReport {
    bool acted = false;
    bool split = false;
    bool keepsSettled = false;
};
void MergeSpace(SLines3d& loop, std::vector<SLine3d> work, const GVector3d& n, bool faceRule,
                MergeReport* report = nullptr);

// A settled loop: no segment of it acts on an earlier one, under its normal
// or any normal within `drift` of it, so that merging it into an empty loop
// under such a normal leaves it as it is. Loops of many segments are not
// asked (false).
bool Settled(const SLines3d& loop, double drift);

// MergeSpace (not the face rule) of a settled work list, the same loop
// faster where the work list is large and the loop small. The result is
// settled within `drift` of n when the loop was and the report keeps it so.
void MergeSettled(SLines3d& loop, std::vector<SLine3d> work, const GVector3d& n, double drift,
                  MergeReport* report = nullptr);

// Merges work lists into a loop one after another as that many MergeSpace
// calls (not the face rule) would, but in one merge where that gives the
// same loop: it does unless an overlap is split, since a split piece joins
// the end of the work list. Runs of equal normals are merged together; the
// loop is complete after Flush.
class SeriesMerge {
public:
    explicit SeriesMerge(SLines3d& loop) : m_loop(loop) {}
    void Add(const SLine3d* segments, int count, const GVector3d& n);
    // As loop += s.
    void Add(const SLine3d& s) { Add(&s, 1, m_loop.normal); }
    // As loop += other.
    void Add(const SLines3d& other) { Add(other.GetData(), other.GetSize(), other.normal); }
    void Flush();

private:
    SLines3d& m_loop;
    std::vector<SLine3d> m_work;
    std::vector<size_t> m_ends; // end of each list in m_work
    GVector3d m_normal;
};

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

// The same arrangement, merging settled loops as such (what
// ArrangeLinesObject falls back to where loops touch).
int ArrangeMerging(SArray<SLines3d>& loops);

} // namespace linesmerge
