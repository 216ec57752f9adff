// The stepped-top wall body: a wall along an outline whose every edge rises
// its own height above the outline. The tops of neighbouring edges meet
// where their top lines cross, or at a vertical step face where they do
// not; the faces may lean between their foot and top offsets, and the whole
// foot may lie a drop below the outline. The bearing wall with the handrail
// form and the handrail wall build their bodies with it.
#pragma once

#include <functional>
#include <utility>

#include "material/kit/mitre.h"
#include "morv/containers.h"
#include "object/gframe3d.h"

class SObject;

namespace steppedtop {

struct Input {
    GFrame3d G;                       // the outline, global
    const SArray<double>* heights = nullptr;  // per edge, above the outline
    kit::SweepFrame sweep;            // the mitres of G's vertices
    double LL = 0.0, LR = 0.0;        // left and right offsets at the foot
    // Left and right offsets of a top point at height z over the outline at
    // height base.
    std::function<std::pair<double, double>(double z, double base)> taper;
    double drop = 0.0;                // the foot below the outline
    bool extend = false;              // the open ends keep their own top line
    bool lid = false, bottom = false, side = false;  // calculate flags
};

// Adds the faces to the solid and sets it up.
void Build(SObject* solid, const Input& in);

}  // namespace steppedtop
