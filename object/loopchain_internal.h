#pragma once

// The chain grouping shared by LinkLinesGroup and SObject::AppendFace
// (internal to object).

#include "morv/containers.h"
#include "object/lines.h"
#include "object/solid.h"

#include <vector>

namespace loopchain {

template <class Lines>
struct Groups {
    struct Outline {
        int loop = 0;          // index into loops
        int ownCount = 0;      // segments of the outline itself (holes follow)
        std::vector<int> holes; // indices into loops, in the order attached
    };
    std::vector<Lines> loops;          // the chains, repaired where needed
    std::vector<SArray<int>> indices;  // input indices of each chain's segments
    std::vector<Outline> outlines;     // from the largest area down
    bool repaired = false;
    bool allPlaced = true;
};

// Chains the segments in input order, repairs chains that do not close,
// orders them by signed area and gives every positive chain the negative
// chains that lie inside it.
Groups<SLines2d> GroupLoops(const SLines2d& lines);
Groups<SLines3d> GroupLoops(const SLines3d& lines);

// SObject::AppendFace(lines, model) with the grouping of the lines done:
// g = GroupLoops(lines).
bool AppendGroups(SObject& solid, const Groups<SLines3d>& g, const SFace& model);

// A space loop cut into runs of segments with their boxes, for repeated
// segment tests against it: Inside(s) gives LineInLines(loop, s) but passes
// over the runs that cannot take part. The loop may grow by Append between
// tests; it must not change otherwise.
class LoopRuns {
public:
    explicit LoopRuns(const SLines3d& loop);
    // Takes in the segments appended to the loop since.
    void Append();
    int Inside(const SLine3d& s) const;

private:
    struct Run {
        int begin, end;
        double lo[3], hi[3];
    };
    const SLines3d& m_loop;
    std::vector<Run> m_runs;
    int m_count = 0;
};

} // namespace loopchain
