// What the bearing wall's solids share: the global outlines, the offsets of
// both faces at the foot and at the top, the taper of a free top, the foot
// offsets of a top-locked wall and the mitre of every vertex.
#pragma once

#include <utility>

#include "material/kit/mitre.h"
#include "object/gframe3d.h"

class SBearingWall;

namespace bearingsweep {

struct Prep {
    Prep(const SBearingWall& w, bool extras);

    GFrame3d G, GT;  // foot and top outline, global
    int n = 0, edges = 0;
    double t = 0.0, H = 0.0;
    int basePosition = 1;
    double xL = 0.0, xR = 0.0, xUL = 0.0, xUR = 0.0;
    double LL = 0.0, LR = 0.0, UL = 0.0, UR = 0.0;
    double Hl = 0.0;  // top minus foot at the locked end
    bool topLocked = false, lockedThickness = false;
    kit::SweepFrame sweep;

    // Left and right offsets of a top point at height z over a foot at b.
    // The stepped top measures v with its sign (a top below its base takes
    // the upper offsets); a top-locked wall keeps the upper offsets.
    std::pair<double, double> Taper(double z, double b, bool signedRise = false) const;
    // Left and right offsets of the foot where the wall rises h.
    std::pair<double, double> Bottom(double h) const;
};

}  // namespace bearingsweep
