// Helpers of the bearing wall tests: walls put on global vertices with the
// foot and the top height of each, on the shared building.
#pragma once

#include <initializer_list>

#include "material/wall/bearingwall.h"
#include "material/wall/tests/normalwall_test.h"

namespace bearingwalltest {

using normalwalltest::ExpectPoint;
using normalwalltest::Ids;
using normalwalltest::Updated;

struct Vertex {
    double x, y, foot, top;
};

struct WallBuilding : normalwalltest::WallBuilding {
    // A wall of the list ID on the floor through the vertices (global plan
    // points with the foot and the top level), closed when loop.
    SBearingWall* Put(DWORD floor, DWORD listID, std::initializer_list<Vertex> vs, bool loop = false) {
        auto* w = Add<SBearingWall>(floor, listID);
        const GBase base = w->GetBase();
        for (const Vertex& v : vs) {
            w->GetBottomFrame().Add(GPoint3d(v.x, v.y, v.foot), base, 0);
            w->GetTopFrame().Add(GPoint3d(v.x, v.y, v.top), base, 0);
        }
        w->GetBottomFrame().SetLoop(loop);
        w->GetTopFrame().SetLoop(loop);
        return w;
    }
    // The straight wall 6000 long on the x axis, foot 0, top 3000.
    SBearingWall* Straight(DWORD floor = kNone) {
        return Put(floor == kNone ? f1 : floor, wall, {{0, 0, 0, 3000}, {6000, 0, 0, 3000}});
    }
    static constexpr DWORD kNone = elementfixture::kNone;
};

}  // namespace bearingwalltest
