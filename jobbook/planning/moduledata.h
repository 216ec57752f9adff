// The formwork-module part of a building as the layouts see it: the module
// shapes it owns, found by ID or by a source face, and the ray tests against
// the building's generated solids that place supports and separators. The
// solids and the floor list are the building's; they are handed in by the
// owner and not owned.
#pragma once

#include "jobbook/planning/shape.h"
#include "morv/containers.h"
#include "object/solids.h"
#include "platform/core/afx.h"

class SFloor;

class SModuleData : public CObject {
public:
    static constexpr DWORD kNone = 0x7fffffff;

    SModuleData() = default;
    SModuleData(const SModuleData&) = delete;
    SModuleData& operator=(const SModuleData&) = delete;
    ~SModuleData() override { RemoveAllShape(); }

    // The shape takes the next shape ID and is owned; 0x7fffffff for null.
    DWORD AddModuleShape(SModuleShape* shape);
    SModuleShape* GetModuleShape(DWORD id) const;
    // The last shape made from that face of that solid.
    SModuleShape* GetModuleShape(DWORD elementID, int face) const;
    const SPArray<SModuleShape>& GetModuleShapes() const { return m_shapes; }
    void RemoveAllShape();
    DWORD GetNextShapeID() const { return m_nNextShapeID; }

    const SObjects* GetObjects() const { return m_pObjects && m_pObjects->GetSize() ? m_pObjects : nullptr; }
    void SetObjects(const SObjects* solids) { m_pObjects = solids; }
    const SFloor* GetFloorList() const { return m_pFloors; }
    void SetFloorList(const SFloor* floors) { m_pFloors = floors; }

    // A ray from origin along direction: the nearest crossing with a face
    // turned away from the origin (HitObject) or towards it
    // (HitObjectReverse), of faces touching no other part, on the floor
    // (0x7fffffff any). False and nothing written without a crossing.
    bool HitObject(const GVector3d& direction, const GPoint3d& origin, DWORD floorID, SObject*& solid, int& face,
                   GPoint3d& point) const;
    bool HitObjectReverse(const GVector3d& direction, const GPoint3d& origin, DWORD floorID, SObject*& solid,
                          int& face, GPoint3d& point) const;

private:
    bool Hit(bool reverse, const GVector3d& direction, const GPoint3d& origin, DWORD floorID, SObject*& solid,
             int& face, GPoint3d& point) const;

    DWORD m_nNextShapeID = 0;
    SPArray<SModuleShape> m_shapes;
    const SObjects* m_pObjects = nullptr;
    const SFloor* m_pFloors = nullptr;
};
