// Earthwork pieces under elements placed by a plan outline or rectangle:
// a layer (leveling concrete, broken stone, rubble) between two heights and
// a rectangular excavation pit with working space and slope.
#pragma once

#include "object/gframe2d.h"
#include "object/rect.h"
#include "object/solid.h"

namespace kit {

// The layer under a placed plan outline between top and bottom: the
// outline's vertices move outward by margin along the mitred normals (by
// the sign of the outline's signed area), points inside arcs along the
// arc's normal; a side face per tessellated segment (type 2, calculated
// when sideCalc, form 1 along an arc), then the upper face (type 0) and the
// lower face (type 1), neither calculated; then Setup. Nothing without
// vertices.
void AddLayerPiece(SObject* piece, const GFrame2d& placed, double margin, double top, double bottom, bool sideCalc);

// The pit of a rectangle: its corners 0, 1, 3, 2 grown by width on every
// side at zb form the bottom face, grown further by (gl - zb) * slope at gl
// the top face, and four sides join them; no face is calculated. Then Setup.
void AddRectanglePit(SObject* solid, SRectangle r, double zb, double gl, double width, double slope);

}  // namespace kit
