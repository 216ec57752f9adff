// A building with floors, an actual estimation, generated solids and a
// formwork-module part, for the tests of the part, its planning steps and
// the budget it feeds, and for the planning benchmark.
#pragma once

#include <vector>

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/planning/moduledata.h"
#include "jobbook/planning/report.h"
#include "jobbook/planning/shape.h"
#include "jobbook/project/buildingdata.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/objectsdata.h"
#include "material/lists/floor.h"
#include "object/face.h"
#include "object/solid.h"

namespace moduletest {

// A slab bottom square of the size at the height, on the floor: one face
// looking up into the slab, the slab's body above it.
inline SObject* SlabBottom(DWORD element, DWORD floor, double size, double z, double x = 0) {
    auto* s = new SObject;
    s->m_elementID = element;
    s->m_floorID = floor;
    s->m_baseParts = 11;
    s->m_parts = 3;
    s->m_term = 1;
    GPoints3d face;
    for (const GPoint3d& p : {GPoint3d(x, 0, z), GPoint3d(x, size, z), GPoint3d(x + size, size, z),
                              GPoint3d(x + size, 0, z)})
        face.Add(p);
    s->AddFace(face, SFaceData(kFaceBottom));
    s->m_faces[0].m_normal = GVector3d(0, 0, 1);
    s->InitPoint(GPoint3d(x, 0, z + 200));
    return s;
}

struct Site {
    SBuildingData building;
    SModuleData* part = nullptr;
    SArray<DWORD> floors;

    // Floors above ground, the estimation and the solids' and module parts.
    explicit Site(int aboveGround = 2) {
        building.FL = aboveGround;
        building.Create();
        building.GetInputData()->GetList().m_Floor.GetIDs(floors, 4);
        building.CreateActualEstimationData();
        building.CreateActualObjectsData();
        building.CreateModuleData();
        part = building.GetModuleData();
    }
    const SFloor& Floors() const { return building.GetInputData()->GetList().m_Floor; }
    SObjects& Solids() { return *building.GetActualObjectsData()->GetObjects(1); }

    // A slab bottom on the floor with index k, its shape taken into the part
    // with the link ID; the shape.
    SModuleShape* AddSlab(int k, DWORD link, double size = 1800, double x = 0) {
        const DWORD floor = floors[k];
        SObject* solid = SlabBottom(100 + static_cast<DWORD>(Solids().GetSize()), floor, size,
                                    Floors().GetBottom(floor) + 2800, x);
        Solids().Add(solid);
        auto* shape = new SModuleShape(part, solid, 0);
        part->AddModuleShape(shape);
        shape->SetLinkID(link);
        return shape;
    }
};

}  // namespace moduletest
