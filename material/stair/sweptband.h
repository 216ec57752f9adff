// The earthwork solids of the curved staircases are sections swept along
// the flight: each section is an upper chain of points (ground or layer top)
// over a lower chain (pit bottom or layer underside), the same number of
// points in each section. Two neighbouring sections are joined by a band of
// faces and each end of the sweep is closed by a cap.
#pragma once

#include <vector>

#include "object/point.h"
#include "object/solid.h"

namespace stairsweep {

struct Section {
    std::vector<GPoint3d> upper, lower;  // from the near side to the far side
};

struct Faces {
    SFaceData top, bottom, side;
    // Quads whose corners need not lie in one plane are added as two triangles.
    bool split = false;
};

// The faces joining two sections, in this order: the strips of the upper
// chain (top), the far side, the strips of the lower chain from the far
// side back (bottom), the near side.
void Band(SObject* solid, const Section& p, const Section& q, const Faces& faces);

// The band from the section at the end of the sweep to the same section
// moved out, and the moved section's own faces closing it (side).
void Cap(SObject* solid, const Section& end, const Section& moved, const Faces& faces);

}  // namespace stairsweep
