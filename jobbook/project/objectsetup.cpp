#include "jobbook/project/objectsetup.h"

#include "jobbook/project/buildingdata.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/objectsdata.h"
#include "material/element/material.h"
#include "material/element/materials.h"
#include "morv/taskpool.h"

namespace {
// The solid group (and update table) each solid kind is kept in.
constexpr int kKindGroup[4] = {0, 3, 6, 7};

void SetupElement(SMaterial* element, const SObjectsData* source) {
    if (!source) {
        element->MakeObject();
        return;
    }
    const DWORD id = element->GetMaterialID();
    for (int kind = 3; kind >= 0; --kind) {
        if (!element->IsMakeObject(kind)) continue;
        SObject* solid = element->GetObjectW(kind);
        if (!solid) continue;  // a class that makes a kind keeps its solid
        const int group = kKindGroup[kind];
        const COleDateTime* made = (*source->GetUpdate(group))[id];
        if (made && IsRecordCurrent(*made, element->GetUpdate())) {
            int index;
            if (source->GetObjects(group)->Find(index, id)) {
                *solid = *(*source->GetObjects(group))[index];
                continue;
            }
        }
        element->MakeObject(solid, kind, 0);
        solid->AdvancedSetup();
    }
    element->MakeOthersObject();
}
}  // namespace

void SetupObjects(SMaterials& materials, const SObjectsData* source, int width) {
    materials.PostUpdateAll();
    SPArray<SMaterial> elements;
    materials.GetMaterials(elements, 29, 0x7fffffff);
    const int n = int(elements.GetSize());
    if (width <= 1) {
        for (int i = 0; i < n; ++i) SetupElement(elements[i], source);
        return;
    }
    STaskPool::Run(n, width, [&](int i) { SetupElement(elements[i], source); });
}

bool SetupBuildingObjects(SBuildingData& building) {
    SInputData* input = building.GetInputData();
    if (!input || (building.IsDatabase() && !building.IsInputDataOpened())) return false;
    const SObjectsData* source = building.GetActualObjectsData();
    if (!source) source = building.GetStandardObjectsData();
    SetupObjects(input->GetMaterials(), source, 1);
    return true;
}
