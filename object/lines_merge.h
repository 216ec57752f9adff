// The loop-joining merge of space loops, shared by the loop additions and the
// face outline. Internal to the object library and its tests.
#pragma once

#include <memory>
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
struct MergeReport {
    bool acted = false;
    bool split = false;
};
void MergeSpace(SLines3d& loop, std::vector<SLine3d> work, const GVector3d& n, bool faceRule,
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

// The same arrangement as it is done where loops touch (ArrangeLinesObject's
// way when concatenating will not do).
int ArrangeMerging(SArray<SLines3d>& loops);

// The loops of one arrangement while it merges them: Merge(i, j) gives loop
// i what loops[i] += loops[j] would, Size and FirstStart tell a loop's
// segment count and first point meanwhile, and Finish writes the merged
// loops back (loops taken in are left as they were).
class ArrangedLoops {
public:
    explicit ArrangedLoops(SArray<SLines3d>& loops);
    ~ArrangedLoops();
    ArrangedLoops(const ArrangedLoops&) = delete;
    ArrangedLoops& operator=(const ArrangedLoops&) = delete;
    int Size(int k) const;
    const GPoint3d& FirstStart(int k) const;
    void Merge(int i, int j);
    void Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace linesmerge
