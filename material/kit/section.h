// Sections placed on an element's axis or base point: the nine reference
// points of a section's bounding rectangle (numbered as
// SRectangle::GetPointFromZero numbers them), the placement of a section
// outline so that the base position's reference point lies on the axis, and
// the mirrored copy of an outline in an element's base.
#pragma once

#include "object/angle.h"
#include "object/base.h"
#include "object/gframe2d.h"
#include "object/point.h"
#include "object/rect.h"

namespace kit {

// The section rectangle turned about (0, 0) to the angle.
SRectangle SectionRectangle(const SRect2d& rect, const SRadian& angle);
// Reference point k (0 to 8) of the section rectangle turned by the angle.
GPoint2d SectionPoint(const SRect2d& rect, const SRadian& angle, int k);
// Reference point k of a section whose base position's reference point lies
// on v0: v0 - point(base) + point(k), at v0's height.
GPoint3d SectionReferencePoint(const GPoint3d& v0, const SRect2d& rect, const SRadian& angle, int basePosition, int k);
// The outline moved by minus the base position's reference point of rect
// (unturned), turned about (0, 0) to the angle, then moved by at.
GFrame2d PlaceSection(const GFrame2d& outline, const SRect2d& rect, int basePosition, const SRadian& angle,
                      const GPoint2d& at = GPoint2d());
// The outline made local to the base, mirrored across the local line through
// (0, 0) and (0, 1) and made global again.
GFrame2d MirrorSection(const GFrame2d& outline, const GBase& base);
// The bounding rectangle of an outline (tessellated); empty without vertices.
SRect2d OutlineRect(const GFrame2d& outline);

}  // namespace kit
