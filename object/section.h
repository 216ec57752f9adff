#pragma once

// Plane sections of face loops: merging coplanar face loops of a solid and
// cutting loops by a plane. No function keeps state (the cutter index
// files its long loops' segments once, see SCutterIndex); all may run
// concurrently on different loops.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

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
bool BooleanCutLines(SLines3d* out, const GVector3d& n, const GPoint3d& o, const SArray<SLines3d>& loops,
                     bool sameFacing, bool skipOpposite);

// The loops of a cutter filed by their extent, for cutting them by many
// planes: Meeting lists the loops whose box the plane through o with normal
// n meets or passes within a margin well beyond the crossing tolerance, in
// loop order. A loop it leaves out has no crossing with that plane. Loops
// with coordinates out of the ordinary (not finite, or beyond 1e9) are
// always listed. May be asked concurrently (the segments of long loops are
// filed once, when planes have met enough of them).
class SCutterIndex {
public:
    explicit SCutterIndex(const SArray<SLines3d>& loops);
    void Meeting(const GVector3d& n, const GPoint3d& o, std::vector<int>& out) const;
    // For each loop of `loops` (as Meeting lists them for the same plane)
    // the segments that may cross the plane, ascending, in
    // segments[ends[k - 1] .. ends[k]) (from 0 for the first); a loop of few
    // segments, or one always listed, has all of its segments there. A
    // segment left out has no crossing with the plane. False, nothing
    // listed, where every segment of those loops would be.
    // `all`: the loops the index was built from. The segments are filed
    // once planes have met long loops' segments to twice their number.
    bool Crossing(const GVector3d& n, const GPoint3d& o, const SArray<SLines3d>& all, const std::vector<int>& loops,
                  std::vector<int>& segments, std::vector<size_t>& ends) const;
    // The loops whose box meets the box lo..hi (touching counts), and the
    // loops always listed; in no particular order.
    void Near(const double lo[3], const double hi[3], std::vector<int>& out) const;
    // The loops whose box, widened by the point tolerance, the ray from p
    // along d meets, and the loops always listed; in no particular order.
    void AlongRay(const GPoint3d& p, const GVector3d& d, std::vector<int>& out) const;

private:
    // Boxes (low then high corner) of ids, in a tree of halved extents.
    struct Tree {
        struct Node {
            double lo[3], hi[3];
            int first, count; // a leaf's run in order; count 0 for an inner node
            int right;        // an inner node's second child (its first follows it)
        };
        std::vector<Node> nodes;
        std::vector<int> order;     // ids filed, by leaf
        std::vector<double> boxes;  // their boxes in order's order
        // Files the ids with their boxes (6 per id, by id).
        void File(std::vector<int> ids, const std::vector<double>& byId);
        int Build(int first, int count, const std::vector<double>& byId);
        // Appends the filed ids whose box `apart(lo, hi)` does not rule out,
        // passing over nodes it rules out.
        template <class Apart>
        void Collect(Apart apart, std::vector<int>& out) const;
    };
    // The test of a box against the plane Meeting uses; false (none clear)
    // where the margin is not finite.
    bool PlaneTest(const GVector3d& n, const GPoint3d& o, double& margin) const;
    void FileSegments(const SArray<SLines3d>& all) const;
    Tree m_loops;
    // The segments of loops of many segments, by an id into m_segOf, filed
    // when first wanted.
    mutable Tree m_segments;
    mutable std::vector<std::pair<int, int>> m_segOf; // (loop, segment)
    mutable std::once_flag m_segOnce;
    mutable std::atomic<bool> m_segBuilt{false};
    mutable std::atomic<uint64_t> m_segScanned{0}; // segments of long loops met before
    uint64_t m_segTotal = 0;                       // segments of long loops
    std::vector<char> m_segFiled;              // by loop: its segments are filed
    std::vector<int> m_size;                   // by loop: its segment count
    std::vector<int> m_always;
    double m_reach = 0; // the largest coordinate magnitude of the filed loops
};

// As the section of all loops above, looking only at the loops the index
// (built from the same loops) finds meeting the plane; the same section.
bool BooleanCutLines(SLines3d* out, const GVector3d& n, const GPoint3d& o, const SArray<SLines3d>& loops,
                     const SCutterIndex& index, bool sameFacing, bool skipOpposite);
