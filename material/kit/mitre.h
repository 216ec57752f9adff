// Mitre joints and the sweep frame of the members carried along an axis or
// outline. At a vertex between two edges an offset runs along the unit sum
// of the two edges' normals (the bisector) and is lengthened by
// sqrt(2 / (a·b + 1)), so that it keeps its distance square to both edges;
// at the ends of an open axis and inside arcs the plain normal is used.
#pragma once

#include <vector>

#include "object/gframe3d.h"
#include "object/point.h"
#include "object/vector.h"

namespace kit {

// sqrt(2 / (dot + 1)) for the dot product of two unit vectors; 1.0 when
// the two are (nearly) reversed, where no mitre exists.
double MitreFactor(double dot);

struct Mitre2d {
    GVector2d dir;
    double fac = 1.0;
};
// The mitre of two unit plan normals: their unit sum and its factor; the
// first normal with factor 1.0 when they are reversed.
Mitre2d MitreOf(const GVector2d& a, const GVector2d& b);

struct Mitre3d {
    GVector3d dir;
    double fac = 1.0;
};
// The same for two unit space vectors (tangents).
Mitre3d MitreOf(const GVector3d& a, const GVector3d& b);

// A line across the swept member: an axis point, the plan direction across
// it and the length factor of offsets along that direction.
struct CrossLine {
    GPoint3d point;
    GVector2d dir;
    double fac = 1.0;
    // point + x·fac·dir in plan, the height kept.
    GPoint3d Offset(double x) const { return GPoint3d(point.x + x * fac * dir.x, point.y + x * fac * dir.y, point.z); }
};

// Per vertex of a global axis or outline: dir[i] and fac[i]. For an open
// frame dir[0] is the start normal of edge 0 and dir[n - 1] the end normal
// of the last edge (factor 1.0); every other vertex (all of a closed frame)
// takes the mitre of the end normal of the edge before and the start normal
// of the edge after.
class SweepFrame {
public:
    SweepFrame() = default;
    explicit SweepFrame(const GFrame3d& g);

    std::vector<GVector2d> dir;
    std::vector<double> fac;

    int GetSize() const { return static_cast<int>(dir.size()); }
    // The cross-lines along edge i of g (the frame this was made from): its
    // tessellation points, the first with dir[i], inner points with the
    // edge's own normal and factor 1.0, the last with dir of the next vertex.
    std::vector<CrossLine> CrossLines(const GFrame3d& g, int i) const;
};

}  // namespace kit
