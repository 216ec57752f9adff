#pragma once

// The chain grouping shared by LinkLinesGroup and SObject::AppendFace
// (internal to object).

#include "morv/containers.h"
#include "object/lines.h"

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

} // namespace loopchain
