#pragma once

// Line loops: directed straight segments that together bound one or more
// plane regions (an outline and its holes, each a closed chain). SLines2d
// lives in the plan, SLines3d in space with the unit normal of its plane.
//
// Adding segments merges them with what the loop holds (collinear neighbours
// join, reversed copies cancel, opposite overlaps cancel their common
// stretch). Areas are signed: a plan loop counts counter-clockwise as
// positive, a space loop counts clockwise seen from the normal's tip as
// positive (the orientation rule of solid faces).
//
// Storage: Serialize(ar, version) writes the count in the archive's count
// encoding, SerializeOld(ar) as a 32-bit int; SLines3d writes its normal
// (x, y, z, length) first. The inherited virtual Serialize(ar) is the array's
// own raw layout and leaves the normal out.

#include "morv/containers.h"
#include "object/face.h"
#include "object/point.h"
#include "object/points.h"
#include "object/vector.h"

class CArchive;
class GFrame2d;
class GFrame3d;
class SObject;
class SLines3d;

class SLines2d : public SArray<SLine2d> {
public:
    SLines2d() = default;
    SLines2d(const SLines2d&) = default;
    SLines2d& operator=(const SLines2d&) = default;
    // x and y of every segment; z dropped.
    SLines2d(const SLines3d& other);
    SLines2d& operator=(const SLines3d& other);
    // The edges of the frame, arcs tessellated, zero-length pieces left out.
    explicit SLines2d(const GFrame2d& frame);

    // ---- measures and transforms ----
    // Signed area: positive counter-clockwise in the X-Y plane.
    static double GetSpace(const SLines2d* lines);
    // Centroid of a closed polygon (last point repeating the first); false
    // for fewer than 3 points, an open polygon or no area.
    static bool GetCenterPoint(const GPoints2d& points, GPoint2d& centre);
    // Swaps start and end of every segment.
    void Turn();

    // ---- merging ----
    SLines2d& operator+=(SLine2d s);
    SLines2d& operator+=(const SLines2d& other);

    // ---- position tests ----
    // Fan parity test: true inside. Every segment but the first whose
    // triangle with the first start point o is not flat (FanFlat) counts
    // when FanHolds; the point is inside when an odd number count.
    bool Inside(const GPoint2d& p) const;
    // The triangle (o, t.start, t.end) has twice its area within 0.0001.
    static bool FanFlat(const GPoint2d& o, const SLine2d& t);
    // p lies in the triangle (o, t.start, t.end): the line through o and p
    // separates the ends of t (by the signs of the cross products of p - o
    // with t.start - o and t.end - o) and p lies on o's side of t.
    static bool FanHolds(const GPoint2d& o, const SLine2d& t, const GPoint2d& p);
    // -1 equal to a segment, -2 equal to one reversed, 1 midpoint inside,
    // 0 outside (or fewer than 3 segments).
    int Inside(const SLine2d& s) const;

    // ---- overlap (a and b are split in place) ----
    // Clips a by the region of b; this loop receives the pieces.
    void Overlap0(SLines2d& a, SLines2d& b, bool outside);
    // Splits both at their crossings; pieces of a by b, then of b inside a.
    void Overlap1(SLines2d& a, SLines2d& b, bool outside);
    // Appends the segments of a on the wanted side of b, none twice.
    void Overlap2(SLines2d& a, SLines2d& b, bool outside);

    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);
    using SArray<SLine2d>::Serialize;
};

class SLines3d : public SArray<SLine3d> {
public:
    SLines3d() = default;
    SLines3d(const SLines3d&) = default;
    SLines3d& operator=(const SLines3d&) = default;
    // z = 0 at both ends; normal (0, 0, 1).
    SLines3d(const SLines2d& other);
    SLines3d& operator=(const SLines2d& other);
    // An empty loop with the given normal, copied as it is.
    explicit SLines3d(const GVector3d& n) : normal(n) {}
    // Frame edges (a plan frame at z = 0); the normal is (0, 0, 1).
    explicit SLines3d(const GFrame2d& frame);
    explicit SLines3d(const GFrame3d& frame);
    // The outline of a face with the face's normal.
    explicit SLines3d(const SFace& face);
    // The section of a face by the plane through p with normal n.
    SLines3d(const GVector3d& n, const GPoint3d& p, const SFace& face);
    // The section of a solid by the plane of face, leaving out face `skip`;
    // coplanar faces of the same normal with a higher index are taken whole.
    SLines3d(const SFace& face, const SObject& solid, int skip);
    // The same with a choice of coplanar faces: same takes in those facing the
    // same way, opposite (when set) leaves out those facing the other way.
    SLines3d(const SFace& face, const SObject& solid, bool same, bool opposite);

    // ---- measures and transforms ----
    // Signed area: positive clockwise seen from the normal's tip.
    static double GetSpace(const SLines3d* lines);
    static double GetLength(const SLines3d* lines);
    // Component-wise extremes of the start points; the origin when empty.
    GPoint3d MaxPoint() const;
    GPoint3d MinPoint() const;
    void Offset(const GPoint3d& d);
    void Turn();

    // ---- merging ----
    SLines3d& operator+=(const SLines3d& other);
    SLines3d& operator+=(const SLine3d& s);

    // ---- position tests ----
    // 1 inside (holes count against their outline), 0 outside.
    int Inside(const GPoint3d& p) const;
    // Codes as SLines2d::Inside of a segment.
    int Inside(const SLine3d& s) const;
    // On a segment (within 0.0001 across it), or at one of its ends.
    bool Online(const GPoint3d& p) const;
    // next[i] = the segment that continues segment i; true when every
    // segment has exactly one predecessor.
    bool GetLinkIndexs(SArray<int>& next) const;

    // ---- overlap (a and b are split in place) ----
    void Overlap1(SLines3d& a, SLines3d& b, bool outside);
    void Overlap2(SLines3d& a, SLines3d& b, bool outside, bool same);

    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);
    using SArray<SLine3d>::Serialize;

    GVector3d normal; // unit normal of the loop's plane
};
