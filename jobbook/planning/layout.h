// The layout of one region of a module shape. So far its static geometry in
// the coordinates of a face: with an origin O on the face, a unit vector u in
// its plane and v (normally n x u), a point p has x = (p - O)·u and
// y = (p - O)·v; rectangles in these coordinates are SRect2d (left, top,
// right, bottom as x1, y1, x2, y2). Loops keep the orientation of solid
// faces: an outline has a positive area (SLines3d::GetSpace), a hole a
// negative one.
#pragma once

#include "morv/containers.h"
#include "object/lines.h"
#include "object/rect.h"
#include "platform/core/afx.h"

class SModuleLayout {
public:
    // The four lines of a rectangle wider and higher than 0.0001, oriented as
    // an outline about the normal the line set carries; otherwise none.
    static void CreateRectLines(SLines3d& lines, const SRect2d& rect, const GVector3d& u, const GVector3d& v,
                                const GPoint3d& origin);
    // The rectangle spanned by the start points; unchanged without lines.
    static void GetRect(SRect2d& rect, const SLines3d& lines, const GVector3d& u, const GVector3d& v,
                        const GPoint3d& origin);
    static double GetSpace(const SLines3d* lines) { return SLines3d::GetSpace(lines); }
    static double GetLength(const SLines3d* lines) { return SLines3d::GetLength(lines); }
    // True for closed loops forming exactly a rectangle; size receives
    // (short side, long side) rounded up to whole millimetres.
    static bool IsRectangle(const SLines3d* lines, CSize* size);
    // Tests a rectangle against the lines of a region: an obstacle to keep
    // clear of (avoid) or an area to stay in. A rectangle wholly on the wrong
    // side is emptied (true); one that the region's lines cross is shrunk
    // along u (alongU) or v from the sides they touch (true); otherwise false
    // and the rectangle is unchanged.
    static bool HitTestRectLines(SRect2d& rect, const SLines3d& lines, const GVector3d& u, const GVector3d& v,
                                 const GPoint3d& origin, bool avoid, bool alongU);
    // Cuts the outline's bounding rectangle at the points' x and y into
    // column runs of cells that meet the face, then joins columns narrower
    // than 400 with a neighbour of at least their height where the section
    // and the other rectangles allow it. Returns the number of rectangles.
    static int DivideRect(const SLines3d& outline, const SLines3d& section, const GPoint3d& origin,
                          const GVector3d& u, const GVector3d& v, const GPoints3d& points, SArray<SRect2d>& rects);
    // The edge direction whose oriented bounding rectangle is smallest (the
    // one shared by most edges among equal areas), along the longer side.
    static void GetMinimumAngle(GVector3d& direction, const SLines3d& lines, const GPoint3d& origin);
    // Whether cover, moved by an offset smaller than tolerance in world x
    // and y, covers shape; offset receives the move.
    static bool IsShapeContained(const SLines3d* cover, const SLines3d* shape, double tolerance, GPoint3d& offset);
};
