// Handles of the earthwork regions' plan outline that the excavation, the
// back-filling and the site share: vertices and arc pass points (2k, 2k + 1),
// the eight rectangle handles of the bounding rectangle (0x800000 + j) and
// the points that stay fixed while one of them is dragged.
#pragma once

#include "morv/containers.h"
#include "object/lframe2d.h"
#include "object/points.h"
#include "object/rect.h"
#include "platform/core/types.h"

class SView;
class CRect;

namespace earthwork {

constexpr int kRectHandle = 0x800000;

// The outline's bounding rectangle along its own angle.
SRectangle OutlineRect(const LFrame2d& frame, const GBase& base);

// The handles of the edit mode: 0x800000 to 0x800007 in rectangle editing
// (1), every vertex with its arc's pass point in vertex editing (2).
void AddOutlineHandleIDs(SArray<DWORD>& ids, const LFrame2d& frame, int editMode);

// The plan point of a vertex (even index), an arc's pass point (odd index)
// or a rectangle handle; false for any other index.
bool OutlinePoint(const LFrame2d& frame, const GBase& base, int index, GPoint2d& p);

// Appends the fixed points of a drag of the handle: the opposite corner for
// rectangle corners, the neighbours of a vertex, the ends and centre of an
// arc for its pass point; nothing for other indexes.
void AddOutlineFixPoints(GPoints2d& points, const LFrame2d& frame, const GBase& base, int index);

// Moves rectangle handle j to p and fits the outline into the result; false
// (nothing changed) when the width or height would be 0.0001 or less.
bool DragOutlineRect(LFrame2d& frame, const GBase& base, int j, const GPoint2d& p, SRectangle* before = nullptr,
                     SRectangle* after = nullptr);

// Moves a vertex (even index) or an arc's pass point (odd index); false for
// indexes outside the outline.
bool MoveOutlinePoint(LFrame2d& frame, const GBase& base, int index, const GPoint2d& p);

// Toggles the arc of edge k: an arc is removed (fix point 0), a straight
// edge becomes an arc through p (fix point 2k + 1). False for no edge k.
bool ToggleOutlineArc(LFrame2d& frame, const GBase& base, int k, const GPoint2d& p, DWORD& fixPoint);

// The default outline: rectangle editing's square of side 6000 at p along the
// global angle a (p, p + 6000 dx, p + 6000 dx + 6000 dy, p + 6000 dy), every
// vertex referred to base point baseID. Returns the plan axes dx and dy.
void MakeDefaultSquare(LFrame2d& frame, const GBase& base, const SRadian& a, const GPoint2d& p, DWORD baseID,
                       GVector2d& dx, GVector2d& dy);

// Whether every point of the tessellated outline, at height 0 and
// projected, lies inside the device rectangle.
bool IsOutlineInRect(const LFrame2d& frame, const GBase& base, const SView& view, const CRect& rect);

}  // namespace earthwork
