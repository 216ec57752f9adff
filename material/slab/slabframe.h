// The plan and slope frame of a slab's solids: the global outline cut into
// edges of tessellated points, the slope direction d from the first to the
// second slope point with its left normal u, the top plane through the first
// slope point, the slope rectangle (the outline and both slope points seen
// along u and d) and the slab type's thicknesses; with the face-building
// steps that the slab kinds share.
#pragma once

#include <initializer_list>
#include <vector>

#include "object/gframe2d.h"
#include "object/point.h"
#include "object/points.h"
#include "object/solid.h"

class SNormalSlab;
class kivSlabList;

namespace slabgeom {

inline GPoint3d At(const GPoint2d& q, double z) { return GPoint3d(q.x, q.y, z); }

// One edge of the global outline: its points from start to end, both
// included, and whether it is an arc.
struct Edge {
    GPoints2d pts;
    bool arc = false;
};

struct SlabFrame {
    GPoint3d p1, p2;            // global slope points
    double dx = 1.0, dy = 0.0;  // slope direction in plan (unit)
    double ux = 0.0, uy = 1.0;  // its left normal
    double L = 0.0;             // plan distance of the slope points
    double vx = 1.0, vy = 0.0, vz = 0.0, h = 1.0;  // unit vector P1 -> P2, h its plan length
    double nx = 0.0, ny = 0.0, nz = 1.0;           // upward unit normal of the top plane
    GFrame2d frame;                                // the global outline
    std::vector<Edge> edges;
    // Slope rectangle: R0 (least u, greatest d), R1 (greatest u, greatest d),
    // R2 (least u, least d), R3 (greatest u, least d); E its length along d.
    GPoint2d R[4];
    double E = 0.0;
    double start = 0.0, end = 0.0;  // slab type thickness at the start and the far side

    double Along(const GPoint2d& q, const GPoint2d& o) const { return (q.x - o.x) * dx + (q.y - o.y) * dy; }
    double Across(const GPoint2d& q, const GPoint2d& o) const { return (q.x - o.x) * ux + (q.y - o.y) * uy; }
    // The height of the top plane above a plan point.
    double LiftZ(const GPoint2d& q) const { return p1.z - ((q.x - p1.x) * nx + (q.y - p1.y) * ny) / nz; }
    GPoint3d Lift(const GPoint2d& q) const { return At(q, LiftZ(q)); }
    // The thinning of a tapered slab at a plan point: 0 on the start side,
    // start minus end thickness on the far side.
    double TaperDrop(const GPoint3d& q) const;
    // q moved along u and d.
    GPoint2d Shift(const GPoint2d& q, double alongU, double alongD) const {
        return GPoint2d(q.x + alongU * ux + alongD * dx, q.y + alongU * uy + alongD * dy);
    }
};

// Fills the frame from the global outline, the global slope points and the
// thicknesses; false when the outline has no edge. Slope points at the same
// plan position give a level top along the outline's angle.
bool Prepare(const GFrame2d& outline, const GPoint3d& p1, const GPoint3d& p2, double start, double end,
             SlabFrame& f);

// The sample angles (radians) of a circular slope from the start to the end
// angle: the start, then the steps counted from 90 degrees that lie strictly
// between the two (1e-8 tolerance), then the end.
std::vector<double> CircularSampleAngles(double start, double end, double step);

// Faces of formwork kind 0 and no contacting part.
void Face(SObject* s, std::initializer_list<GPoint3d> pts, int type, bool calculate, int form = 0);
void Face(SObject* s, const GPoints3d& poly, int type, bool calculate, int form = 0);

// The calculate flags of lid, bottom and side faces.
struct FaceFlags {
    bool lid, bottom, side;
};
// The vertical prism over the edges between two heights: a side face per
// segment (curved on arc edges), the lower cap with lid data and the upper
// cap with bottom data; set up.
void ClipPrism(SObject* s, const std::vector<Edge>& edges, double zlo, double zhi, const FaceFlags& flags);
// The least and greatest height of the solid's face points.
void ZRange(const SObject& s, double& zlo, double& zhi);
// The box of eight points, top q0..q3 and bottom q4..q7 over the corners
// R0, R1, R3, R2; set up.
void Box(SObject* s, const GPoint3d (&q)[8], const FaceFlags& flags);
// The sixteen-point box of a layer or pit widened beyond the slope
// rectangle: top pieces, end walls, bottom pieces and the two long walls.
void WideBox(SObject* s, const GPoint3d (&p)[16], bool lid, bool bottom, bool side, bool endSide);

}  // namespace slabgeom
