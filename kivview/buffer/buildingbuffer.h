// SBuildingBuffer: the display geometry of one shown building. The building's
// solids are grouped for display (bodies, levelling concrete, broken stone,
// rubble, excavation, backfill, heap fill); for every solid of a group and
// every face of that solid the set keeps the face loop, the face split into
// convex polygons and, on curved faces, one smooth normal per polygon vertex.
// The grid (core) lines of the building are kept as plan polylines with
// their bounds.
//
// The solids themselves stay the building's: a group points into the
// building's generated objects and is null when that group is empty.
// Coordinates are model millimetres.
#pragma once

#include <vector>

#include "morv/containers.h"
#include "object/lines.h"
#include "object/points.h"
#include "object/rect.h"
#include "object/solids.h"
#include "object/vector.h"
#include "platform/core/types.h"

class SBuildingData;

// The display geometry of one face.
struct SFacePolygons {
    // The face's edges with the face normal; empty when the group does not
    // show the face.
    SLines3d loop;
    // Convex polygons, each a closed ring of its vertices in loop order (the
    // last vertex is not repeated). Empty for faces of fewer than 3 edges.
    SArray<GPoints3d> polygons;
    // Curved faces only: normals[p][v] is the unit normal at vertex v of
    // polygon p. Empty for plane faces (draw them with the face normal).
    std::vector<std::vector<GVector3d>> normals;

    bool IsSmooth() const { return !normals.empty(); }
};

// The display geometry of one group: solids in the group's order, faces in
// each solid's face order, so that GetFace(i, j) belongs to face j of solid
// (*group)[i].
class SPolygonSet {
public:
    int GetSolidCount() const { return static_cast<int>(m_aSolids.size()); }
    int GetFaceCount(int solid) const { return static_cast<int>(m_aSolids[size_t(solid)].size()); }
    SFacePolygons& GetFace(int solid, int face) { return m_aSolids[size_t(solid)][size_t(face)]; }
    const SFacePolygons& GetFace(int solid, int face) const { return m_aSolids[size_t(solid)][size_t(face)]; }
    // One slot per solid, each with the given number of faces.
    void Allocate(const std::vector<int>& faceCounts);
    void Free() { m_aSolids.clear(); }
    bool IsEmpty() const { return m_aSolids.empty(); }
    // The number of polygons over all solids and faces.
    int CountPolygons() const;

private:
    std::vector<std::vector<SFacePolygons>> m_aSolids;
};

class SBuildingBuffer {
public:
    // The display groups.
    enum : int {
        kBodies = 0,
        kLevelingConcrete = 1,
        kBrokenStone = 2,
        kRubble = 3,
        kExcavation = 4,
        kBackFill = 5,
        kHeapFill = 6,
        kGroups = 7,
    };

    SBuildingBuffer() = default;
    SBuildingBuffer(const SBuildingBuffer&) = delete;
    SBuildingBuffer& operator=(const SBuildingBuffer&) = delete;

    // Frees the polygon sets, deletes the grid lines and empties the grid
    // bounds; the groups, the building ID and the hidden floors stay.
    void Clear();

    // Takes the building's ID and its groups of the estimation kind (0
    // actual, 1 standard). False, with every group null, when the building
    // has no generated objects of that kind (or for any other kind).
    bool Bind(SBuildingData* building, int kind);

    // Whether the floor is hidden in this building.
    bool IsFloorHidden(DWORD floorID) const { return m_aHiddenFloors.Find(floorID) != 0x7fffffff; }

    DWORD m_dwBuildingID = 0;
    SObjects* m_apGroups[kGroups] = {};
    SPolygonSet m_aPolygons[kGroups];
    // Plan polylines of the grid lines (straight lines have two points).
    SArray<GPoints2d> m_aGridLines;
    // Bounds of every grid-line point; empty (all 0) when there are none.
    SRect2d m_rcGrid;
    SArray<DWORD> m_aHiddenFloors;
};
