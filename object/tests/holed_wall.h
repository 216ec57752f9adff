// A wall with openings cut through it by the boolean modeller, as a window
// or a door is cut out of its wall: the faces along the wall hold each
// opening that keeps clear of the wall's edges as a hole hung on a bridge
// from the face's outline.
#pragma once

#include <vector>

#include "object/boolean.h"
#include "solid_fixtures.h"

namespace holedwall {

// An opening's extent along the wall (x) and up it (z), through the whole
// thickness.
struct Opening {
    double x1, z1, x2, z2;
};

// The wall: 4000 long along x, 200 thick along y and 3000 high from the
// origin. False when a cut fails.
inline bool Make(SObject& wall, const std::vector<Opening>& openings)
{
    solidtest::BuildBox(wall, GPoint3d(0, 0, 0), GPoint3d(4000, 200, 3000));
    for (const Opening& o : openings) {
        SObject cutter;
        solidtest::BuildBox(cutter, GPoint3d(o.x1, -100, o.z1), GPoint3d(o.x2, 300, o.z2));
        if (!HollowOutObject(&wall, &cutter, false))
            return false;
        wall.Setup();
    }
    return true;
}

} // namespace holedwall
