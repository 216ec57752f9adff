// A generated building of any size for the checks and benchmarks of large
// buildings: box-shaped others elements spread over the storeys of a
// standard floor list, in groups of four whose first element holds the
// other three as children, with three construction terms so that the solid
// lists interleave; framed, also up to eight columns standing on footings on
// the foundation floor (one column and one footing for every sixteen
// elements, or as many pairs as asked). The same count always gives the
// same building.
#pragma once

#include <algorithm>
#include <vector>

#include "jobbook/project/inputdata.h"
#include "material/column/column.h"
#include "material/foundation/detachedfoundation.h"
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

// Adds pairs of a 600 square column and a 2000 square footing under it on
// the foundation floor, on a 6 m grid south of the others elements, with a
// column row and a footing row of their own in the schedules. The columns
// are placed 200 above the footings' bottom: setting up lowers them.
inline void AddFrame(SInputData& input, int pairs) {
    SList& list = input.GetList();
    SArray<DWORD> floors;
    list.m_Floor.GetIDs(floors, 2);
    if (pairs <= 0 || floors.GetSize() == 0) return;
    const DWORD floor = floors[0];
    const DWORD column = list.m_Column.Add(u"C1", 0);
    for (INT_PTR i = 0; i < list.m_Column.GetFloorIDs().GetSize(); ++i)
        if (kivColumnData* cell = list.m_Column.GetData(list.m_Column.GetFloorIDs()[i], column))
            cell->SetRect(SRect2d(-300, -300, 300, 300));
    const DWORD footing = list.m_Foundation.Add(u"F1", 0);
    list.m_Foundation.GetData(footing)->SetRect(SRect2d(-1000, -1000, 1000, 1000));
    SMaterials& ms = input.GetMaterials();
    const double bottom = list.m_Floor.GetBottom(floor);
    for (int i = 0; i < pairs; ++i) {
        const double x = 6000.0 * static_cast<double>(i % 64), y = -6000.0 * static_cast<double>(1 + i / 64);
        auto* f = new SDetachedFoundation;
        f->m_dwFloorID = floor;
        f->m_dwListID = footing;
        ms.Add(f);
        f->New(GPoint3d(x, y, 0.0));
        f->BorderChanged();
        auto* c = new SColumn;
        c->m_dwFloorID = floor;
        c->m_dwListID = column;
        ms.Add(c);
        GFrame3d axis;
        axis.SetLoop(false);
        axis.SetType(1);
        axis.Add(GPoint3d(x, y, bottom + 200.0));
        axis.Add(GPoint3d(x, y, bottom + 4000.0));
        c->NewDirect(axis, 8, SColumnShape());
    }
}

// A fresh input part: eight storeys above ground and one foundation floor,
// the default schedules, and count elements added one by one and shaped:
// others elements and, framed, one column and one footing for every sixteen
// (at most maxPairs of each).
inline void Generate(SInputData& input, int count, bool framed = false, int maxPairs = 8) {
    input.Create(0, 8, 0, 1);
    const int pairs = framed ? std::min(count / 16, maxPairs) : 0;
    std::vector<SMaterial*> elements = MakeElements(input, count - 2 * pairs);
    for (SMaterial* e : elements) input.GetMaterials().Add(e);
    Shape(elements);
    AddFrame(input, pairs);
}

}  // namespace kivgen
