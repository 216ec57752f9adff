// Helpers of the leaning wall tests: walls put on a global plan line with a
// profile and a bottom height, on the shared building.
#pragma once

#include <initializer_list>

#include "material/wall/leaningwall.h"
#include "material/wall/tests/normalwall_test.h"

namespace leaningwalltest {

using normalwalltest::ExpectPoint;
using normalwalltest::Ids;
using normalwalltest::Updated;

struct WallBuilding : normalwalltest::WallBuilding {
    // A wall of the list ID on the floor along the plan points with the
    // profile points, its foot at the global height; closed when loop.
    SLeaningWall* Put(DWORD floor, DWORD listID, std::initializer_list<GPoint2d> plan,
                      std::initializer_list<GPoint2d> profile, double bottom = 0.0, bool loop = false) {
        auto* w = Add<SLeaningWall>(floor, listID);
        const GBase base = w->GetBase();
        for (const GPoint2d& p : plan) w->GetPath().Add(p, base, 0);
        w->GetPath().SetLoop(loop);
        for (const GPoint2d& q : profile) w->GetSection().Add(q);
        w->GetPathHeight().GlobalTo(bottom, base, 0);
        return w;
    }
    // 6000 along the x axis, the profile straight up 3000, on the storey.
    SLeaningWall* Straight(DWORD listID) { return Put(f1, listID, {{0, 0}, {6000, 0}}, {{0, 0}, {0, 3000}}); }
};

}  // namespace leaningwalltest
