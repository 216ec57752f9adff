// Filling a building buffer: the faces of every display group as loops,
// convex polygons and (on curved faces) smooth vertex normals, and the
// building's grid lines as plan polylines.
#pragma once

#include "kivview/buffer/buildingbuffer.h"
#include "kivview/buffer/convexsplit.h"

class ISetupProgress;
class SMaterials;
class SObject;

namespace kivview {

// Whether display group g shows the face (by its type and the base parts
// code of the part it touches).
bool IsGroupFace(int group, const SFace& face);

// The sum of the corner counts of every face of every solid; 0 for null.
int CountFaceCorners(const SObjects* group);

// Fills set with the display geometry of group (index groupIndex); nothing
// for a null group. Solids and faces are taken from the last to the first.
// Returns the new progress position.
int MakeGroupPolygons(SObjects* group, int groupIndex, SPolygonSet& set, ISetupProgress* progress, int position,
                      const RandomSource& random);

// The vertex normals of the polygons of a curved face of solid.
void MakeVertexNormals(const SObject& solid, const SFace& face, SFacePolygons& out);

// The grid lines (straight and curved core lines) of the elements as plan
// polylines, and the bounds of their points (empty when there are none).
void MakeGridLines(const SMaterials& materials, SArray<GPoints2d>& lines, SRect2d& bounds);

// The whole geometry of the buffer from its bound groups and the building's
// elements (null: no grid lines): Clear, the seven groups, the grid lines.
void SetupBufferGeometry(SBuildingBuffer& buffer, const SMaterials* materials, ISetupProgress* progress,
                         const RandomSource& random);

}  // namespace kivview
