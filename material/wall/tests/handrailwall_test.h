// Helpers of the handrail wall tests: walls put on global vertices with one
// height per edge, on the shared building.
#pragma once

#include <initializer_list>
#include <vector>

#include "material/wall/handrailwall.h"
#include "material/wall/tests/normalwall_test.h"

namespace handrailwalltest {

using normalwalltest::ExpectPoint;
using normalwalltest::Ids;
using normalwalltest::Updated;

struct WallBuilding : normalwalltest::WallBuilding {
    // A wall of the list ID on the floor through the global vertices with
    // the heights, closed when loop.
    SHandrailWall* Put(DWORD floor, DWORD listID, std::initializer_list<GPoint3d> vs, std::vector<double> heights,
                       bool loop = false) {
        auto* w = Add<SHandrailWall>(floor, listID);
        const GBase base = w->GetBase();
        for (const GPoint3d& v : vs) w->GetFrame().Add(v, base, 0);
        w->GetFrame().SetLoop(loop);
        for (double h : heights) w->GetHandrailHeights().Add(h);
        return w;
    }
};

}  // namespace handrailwalltest
