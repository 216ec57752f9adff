#include "jobbook/project/objectsetup.h"

#include <memory>
#include <unordered_map>

#include "jobbook/project/buildingdata.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/objectsdata.h"
#include "material/element/material.h"
#include "material/element/materials.h"
#include "morv/taskpool.h"

namespace {
// The solid group (and update table) each solid kind is kept in.
constexpr int kKindGroup[4] = {0, 3, 6, 7};

// The first update record and the first stored solid of every element in
// the four groups, so that each element finds its own without a pass over
// the whole table (the same answers as the tables' and groups' lookups).
class StoredSolids {
public:
    explicit StoredSolids(const SObjectsData& source) {
        for (int kind = 0; kind < 4; ++kind) {
            const int group = kKindGroup[kind];
            const SPreviousUpdate& table = *source.GetUpdate(group);
            for (int i = 0; i < table.GetSize(); ++i) m_Made[kind].emplace(table[i].MaterialID, &table[i].Update);
            const SObjects& solids = *source.GetObjects(group);
            for (int i = 0; i < int(solids.GetSize()); ++i)
                if (solids[i]) m_Solids[kind].emplace(solids[i]->m_elementID, solids[i]);
        }
    }
    const COleDateTime* Made(int kind, DWORD id) const { return Lookup(m_Made[kind], id); }
    const SObject* Solid(int kind, DWORD id) const { return Lookup(m_Solids[kind], id); }

private:
    template <class T>
    static const T* Lookup(const std::unordered_map<DWORD, const T*>& map, DWORD id) {
        const auto it = map.find(id);
        return it == map.end() ? nullptr : it->second;
    }
    std::unordered_map<DWORD, const COleDateTime*> m_Made[4];
    std::unordered_map<DWORD, const SObject*> m_Solids[4];
};

void SetupElement(SMaterial* element, const StoredSolids* source) {
    if (!source) {
        element->MakeObject();
        return;
    }
    const DWORD id = element->GetMaterialID();
    for (int kind = 3; kind >= 0; --kind) {
        if (!element->IsMakeObject(kind)) continue;
        SObject* solid = element->GetObjectW(kind);
        if (!solid) continue;  // a class that makes a kind keeps its solid
        const COleDateTime* made = source->Made(kind, id);
        if (made && IsRecordCurrent(*made, element->GetUpdate())) {
            if (const SObject* stored = source->Solid(kind, id)) {
                *solid = *stored;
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
    std::unique_ptr<StoredSolids> stored = source ? std::make_unique<StoredSolids>(*source) : nullptr;
    const int n = int(elements.GetSize());
    if (width <= 1) {
        for (int i = 0; i < n; ++i) SetupElement(elements[i], stored.get());
        return;
    }
    STaskPool::Run(n, width, [&](int i) { SetupElement(elements[i], stored.get()); });
}

bool SetupBuildingObjects(SBuildingData& building) {
    SInputData* input = building.GetInputData();
    if (!input || (building.IsDatabase() && !building.IsInputDataOpened())) return false;
    const SObjectsData* source = building.GetActualObjectsData();
    if (!source) source = building.GetStandardObjectsData();
    SetupObjects(input->GetMaterials(), source, 1);
    return true;
}
