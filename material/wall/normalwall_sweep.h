// What the normal wall's solids share: the plan line of the outline, the
// mitre of every vertex and the offset of a point across the wall.
#pragma once

#include <vector>

#include "material/kit/mitre.h"
#include "object/gframe2d.h"
#include "object/point.h"

namespace wallsweep {

struct Sweep {
    GFrame2d plan;                     // the outline's plan line, global
    std::vector<kit::Mitre2d> mitre;   // per vertex: direction and factor
    int edges = 0;

    explicit Sweep(const GFrame2d& line);
};

// p moved horizontally by x along dir, lengthened by fac.
inline GPoint3d Offset(const GPoint3d& p, const GVector2d& dir, double fac, double x) {
    return GPoint3d(p.x + dir.x * fac * x, p.y + dir.y * fac * x, p.z);
}

// p moved horizontally by x along dir.
inline GPoint3d Along(const GPoint3d& p, const GVector2d& dir, double x) { return Offset(p, dir, 1.0, x); }

}  // namespace wallsweep
