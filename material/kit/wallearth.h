// The earthwork under a wall swept along its foot line: the trench
// (excavation) from below the sub-base up to the excavation ground level,
// widened by the working space and the slope, and a layer (leveling
// concrete, broken stone) under the foot, widened by a margin. The wall
// kinds give their cross-lines (foot points with the direction across and
// its factor) and the open ends of their foot line.
#pragma once

#include <vector>

#include "material/kit/mitre.h"
#include "object/solid.h"

namespace kit {

// An open end of a foot line: its vertex, the direction across the wall and
// the direction out of the wall.
struct WallEnd {
    GPoint3d point;
    GVector2d across;
    GVector2d out;
};

// The trench between the offsets left and right: per piece of every line a
// top at gl (widened by width + depth·slope, the depth measured from each
// point's bottom), two sides and a bottom (under below the foot, widened by
// width); at each open end the same run on by width (bottom) and width +
// depth·slope (top) with an end side. No face is calculated. No Setup.
void AddTrench(SObject* solid, const std::vector<std::vector<CrossLine>>& lines, const std::vector<WallEnd>& ends,
               double left, double right, double under, double gl, double width, double slope);

// The layer from upper down to lower below the foot between left - margin and
// right + margin: per piece eight faces (tops and bottoms not calculated,
// the two long sides as longSide[i] of line i gives); at each open end the
// eight faces run on by margin, then an end cap, all sides as endSide. No Setup.
void AddWallLayer(SObject* solid, const std::vector<std::vector<CrossLine>>& lines, const std::vector<SFaceData>& longSide,
                  const std::vector<WallEnd>& ends, const SFaceData& endSide, double left, double right, double margin,
                  double upper, double lower);

}  // namespace kit
