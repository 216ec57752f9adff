// Editing of the elements laid along an axis (a frame of space points
// referred to the element's base, open or closed, with optional arcs): the
// steps that the girders share. Each step that changes the axis moves the
// element's fix point as the editing program expects and marks the element
// updated; a refusal changes nothing.
#pragma once

#include "object/angle.h"
#include "object/lframe3d.h"
#include "object/point.h"
#include "object/vector.h"
#include "platform/core/types.h"

class SMaterial;

namespace kit {

// The edges of the axis: n when closed, n - 1 when open.
inline int AxisEdgeCount(const LFrame3d& f) { return f.IsLoop() ? f.GetSize() : f.GetSize() - 1; }
// The lowest global z of the vertices; 0 without any.
double AxisLowestZ(const LFrame3d& f, const GBase& base);

// A vertex after vertex (index of id), snapped onto that edge; the new
// vertex becomes the fix point. False when the index is not an edge.
bool AxisAddPoint(SMaterial& m, LFrame3d& f, DWORD id, const GPoint3d& p);
// Removes vertex (index of id) / 2 with the arcs of its edges; fix point 0.
// False with fewer than three vertices.
bool AxisRemovePoint(SMaterial& m, LFrame3d& f, DWORD id);
// An arc edge becomes straight (fix point its start vertex), a straight one
// an arc through p (fix point its pass point).
bool AxisSetCurve(SMaterial& m, LFrame3d& f, DWORD id, const GPoint3d& p);
// Refits the arc of an arc edge with the radius or the axis ratio.
bool AxisSetRadius(SMaterial& m, LFrame3d& f, DWORD id, double r);
bool AxisSetRatio(SMaterial& m, LFrame3d& f, DWORD id, double q);
// Opens or closes the axis; opening deletes the closing edge's arc and a
// fix point on its pass point falls back to 0.
void AxisSetLoop(SMaterial& m, LFrame3d& f, bool on);
// Moves the axis vertically so that its lowest vertex lies at h.
bool AxisSetTopHeight(SMaterial& m, LFrame3d& f, double h);
// Turns the element and its axis in plan about the centre to the angle.
bool AxisSetAngle(SMaterial& m, LFrame3d& f, const SRadian& angle, const GPoint3d& centre);
// Re-parents the element: the angle and the axis change from the old
// parent's base to the new one's.
bool AxisSetParent(SMaterial& m, LFrame3d& f, SMaterial* oldParent, SMaterial* newParent);
// Moves vertex 2i or the pass point 2i + 1 (of an arc edge) to p.
void AxisMovePoint(SMaterial& m, LFrame3d& f, DWORD index, const GPoint3d& p);
// The section handle k (0 to 5) at handle: the axis moves in plan so that
// its first (k < 3) or last vertex lies there, the base position becomes
// k mod 3 and that vertex the fix point, which is given back.
DWORD AxisSelectSection(SMaterial& m, LFrame3d& f, int k, const GPoint3d& handle, int& basePosition);

}  // namespace kit
