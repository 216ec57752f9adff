// SModuleData: the formwork-module part of a building. It owns the module
// shapes taken from the building's formwork faces and the module reports,
// each one plan variant; it numbers the shapes, gives the reports their
// random IDs, casts rays against the building's generated solids for the
// supports and separators, and stores itself inside the building record.
//
// The building's solids and floor list are reached through the owner; a
// caller without a building (tests, tools) may hand them in directly, and
// what is handed in takes precedence. Neither is owned.
#pragma once

#include "jobbook/planning/shape.h"
#include "morv/containers.h"
#include "object/partstable.h"
#include "object/solids.h"
#include "platform/core/afx.h"

class SBuildingData;
class SFloor;
class SInputData;
class SModuleOption;
class SModuleReport;
class SModuleUnitCost;

class SModuleData : public CObject {
    DECLARE_SERIAL(SModuleData)
public:
    static constexpr DWORD kNone = 0x7fffffff;
    static constexpr int kVersion = 11;

    SModuleData() : SModuleData(static_cast<SBuildingData*>(nullptr)) {}
    explicit SModuleData(SBuildingData* owner);
    // A copy of the source for another building: parts list, shapes time,
    // counter, every shape and every report (reports without their layouts
    // and counts, with a cleared calculation time).
    SModuleData(SBuildingData* owner, const SModuleData* source);
    SModuleData(const SModuleData&) = delete;
    SModuleData& operator=(const SModuleData&) = delete;
    ~SModuleData() override;

    SBuildingData* GetOwner() const { return m_pOwner; }
    void SetOwner(SBuildingData* owner) { m_pOwner = owner; }
    SPartsList& GetPartsList() { return m_Parts; }
    const SPartsList& GetPartsList() const { return m_Parts; }
    const COleDateTime& GetShapesTime() const { return m_ShapesTime; }
    void SetShapesTime(const COleDateTime& t) { m_ShapesTime = t; }

    // Replaces shapes and reports by copies of the source's; the owner stays.
    void CopyData(const SModuleData* source);
    // No reports, no shapes, counter 0.
    void Initialize();
    // Every report loses its layouts and counts; the shapes go and the
    // counter restarts. The reports with their tables stay.
    void InitializeReportData();

    // ---- shapes ----
    // The shape takes the next shape ID and is owned; 0x7fffffff for null.
    DWORD AddModuleShape(SModuleShape* shape);
    SModuleShape* GetModuleShape(DWORD id) const;
    // The last shape made from that face of that solid.
    SModuleShape* GetModuleShape(DWORD elementID, int face) const;
    const SPArray<SModuleShape>& GetModuleShapes() const { return m_shapes; }
    // The IDs of the shapes with that link ID, in list order.
    SArray<DWORD> GetLinkShapeIDs(DWORD linkID) const;
    // Moves every shape of one link ID to another; how many moved.
    int ReplaceLinkID(DWORD from, DWORD to);
    // Deletes the shapes; the counter goes on.
    void RemoveAllShape();
    DWORD GetNextShapeID() const { return m_nNextShapeID; }

    // ---- reports ----
    // A new report with copies of the tables (defaults for null) and a
    // random ID unique in the part; 0x7fffffff, nothing made, without shapes.
    DWORD CreateModuleReport(const char16_t* name, const SModuleOption* option, const SModuleUnitCost* unitCost);
    SModuleReport* GetModuleReport(DWORD id) const;
    const SPArray<SModuleReport>& GetModuleReports() const { return m_reports; }
    // Deletes the last report with the ID; false when none.
    bool RemoveModuleReport(DWORD id);

    // ---- the building ----
    SInputData* GetInputData() const;
    // The solids handed in, else those of the owner's actual generated
    // objects: group 1 when it holds any, else group 0 when it holds any.
    const SObjects* GetObjects() const;
    void SetObjects(const SObjects* solids) { m_pObjects = solids; }
    // The floor list handed in, else that of the owner's input data.
    const SFloor* GetFloorList() const;
    void SetFloorList(const SFloor* floors) { m_pFloors = floors; }

    // A ray from origin along direction: the nearest crossing with a face
    // turned away from the origin (HitObject) or towards it
    // (HitObjectReverse), of faces touching no other part, on the floor
    // (0x7fffffff any). False and nothing written without a crossing.
    bool HitObject(const GVector3d& direction, const GPoint3d& origin, DWORD floorID, SObject*& solid, int& face,
                   GPoint3d& point) const;
    bool HitObjectReverse(const GVector3d& direction, const GPoint3d& origin, DWORD floorID, SObject*& solid,
                          int& face, GPoint3d& point) const;

    // Writes version 11; reads 11 and above, and the older layout with class
    // tags below 11. Reading replaces what the part held.
    void Serialize(CArchive& ar) override;

private:
    bool Hit(bool reverse, const GVector3d& direction, const GPoint3d& origin, DWORD floorID, SObject*& solid,
             int& face, GPoint3d& point) const;
    void RemoveAllReport();
    void CopyLists(const SModuleData* source);

    SBuildingData* m_pOwner = nullptr;
    SPartsList m_Parts;
    COleDateTime m_ShapesTime;
    DWORD m_nNextShapeID = 0;
    SPArray<SModuleShape> m_shapes;
    SPArray<SModuleReport> m_reports;
    const SObjects* m_pObjects = nullptr;
    const SFloor* m_pFloors = nullptr;
};
