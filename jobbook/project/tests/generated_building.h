// A generated building of any size for the checks and benchmarks of large
// buildings: box-shaped others elements spread over the storeys of a
// standard floor list, in groups of four whose first element holds the
// other three as children, with three construction terms so that the solid
// lists interleave. The same count always gives the same building.
#pragma once

#include <vector>

#include "jobbook/project/inputdata.h"
#include "material/element/materials.h"
#include "material/others/type0others.h"
#include "object/solids.h"

namespace kivgen {

// Switches the element containers and the solid lists to scanning (as they
// looked things up before their indexes) for one scope.
class Scanning {
public:
    explicit Scanning(bool on) {
        SMaterials::s_bScanLookups = on;
        SObjects::s_bScanLookups = on;
    }
    ~Scanning() {
        SMaterials::s_bScanLookups = false;
        SObjects::s_bScanLookups = false;
    }
    Scanning(const Scanning&) = delete;
    Scanning& operator=(const Scanning&) = delete;
};

// The elements of a building of count elements, made on the input part's
// floors but not added to its container (parents are named by the material
// IDs the elements get when they are added in this order after the ones
// already there).
inline std::vector<SMaterial*> MakeElements(SInputData& input, int count) {
    SArray<DWORD> floors;
    input.GetList().m_Floor.GetIDs(floors, 4);
    const DWORD first = input.GetMaterials().GetNextMaterialID();
    std::vector<SMaterial*> made;
    made.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto* e = new SType0Others;
        const int group = i / 4;
        e->m_dwFloorID = floors.GetSize() > 0 ? floors[group % floors.GetSize()] : SMaterials::kNone;
        e->m_wTerm = static_cast<WORD>(group % 3);
        if (i % 4 != 0) e->m_dwParentID = first + static_cast<DWORD>(group * 4);
        made.push_back(e);
    }
    return made;
}

// Gives each added element its outline: a 500 square on a grid, children
// beside their parent.
inline void Shape(const std::vector<SMaterial*>& elements) {
    for (size_t i = 0; i < elements.size(); ++i) {
        const double x = 1000.0 * static_cast<double>(i % 256), y = 1000.0 * static_cast<double>(i / 256);
        elements[i]->New(GPoint3d(x, y, 0.0));
    }
}

// A fresh input part: eight storeys above ground and one foundation floor,
// the default schedules, and count elements added one by one and shaped.
inline void Generate(SInputData& input, int count) {
    input.Create(0, 8, 0, 1);
    std::vector<SMaterial*> elements = MakeElements(input, count);
    for (SMaterial* e : elements) input.GetMaterials().Add(e);
    Shape(elements);
}

}  // namespace kivgen
