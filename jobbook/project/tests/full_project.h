// A project of two buildings holding every part a damaged document can lose:
// grid lines, columns on footings, girders, slabs, a bearing wall with a
// window, a precast slab, an excavation with back-fill, a level step, an
// "others" element, a finish and an underlay with entities on a floor; the
// estimation of each building (its schedule copies, formwork, concrete,
// earthwork with excavation, back-fill and heap fill, count and length)
// made from the elements' solids, some of them in a span region of their
// own; the body's underlay, extended materials and extended others chunks
// all filled.
#pragma once

#include <vector>

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/objectsetup.h"
#include "jobbook/project/projectdata.h"
#include "jobbook/project/tests/generated_building.h"
#include "material/earthwork/backfilling.h"
#include "material/earthwork/excavation.h"
#include "material/finish/decoration.h"
#include "material/girder/girder.h"
#include "material/grid/coreline.h"
#include "material/opening/opening.h"
#include "material/slab/levelstep.h"
#include "material/slab/normalslab.h"
#include "material/slab/slabpc.h"
#include "material/underlay/underlay.h"
#include "material/wall/bearingwall.h"

namespace fullproject {

inline SUnderlay* MakeUnderlay(DWORD floor) {
    auto* u = new SUnderlay;
    u->m_dwFloorID = floor;
    UnderlayInfo info;
    for (int i = 0; i < 3; ++i) {
        UnderlayPolyline line;
        line.layer = u"通り芯";
        line.points.Add(GPoint3d(0, 1000.0 * i, 0));
        line.points.Add(GPoint3d(6000, 1000.0 * i, 0));
        info.polylines.Add(line);
    }
    UnderlayArc arc;
    arc.layer = u"通り芯";
    arc.center = GPoint3d(3000, 3000, 0);
    arc.radius = 500;
    info.arcs.Add(arc);
    info.layers[u"通り芯"] = true;
    u->SetMapObject(info);
    return u;
}

template <class T>
T* Put(SMaterials& ms, DWORD floor, DWORD parent = SMaterials::kNone) {
    auto* e = new T;
    e->m_dwFloorID = floor;
    e->m_dwParentID = parent;
    ms.Add(e);
    return e;
}

// The input part of one building; its elements in the order added.
inline std::vector<SMaterial*> FillInput(SInputData& input, int pairs) {
    input.Create(0, 2, 0, 1);
    SList& list = input.GetList();
    list.m_Span.AddSpan(u"A工区");
    SArray<DWORD> floors;
    list.m_Floor.GetIDs(floors, 4);
    const DWORD first = floors[0], second = floors[floors.GetSize() > 1 ? 1 : 0];
    SMaterials& ms = input.GetMaterials();
    kivgen::AddFrame(input, pairs);
    Put<SStraightCoreLine>(ms, SMaterials::kNone)->New(GPoint3d(0, -3000, 0));
    Put<SGirder>(ms, first);
    Put<SNormalSlab>(ms, first);
    SBearingWall* wall = Put<SBearingWall>(ms, second);
    Put<SOpening>(ms, second, wall->GetMaterialID());
    Put<SSlabPC>(ms, second);
    Put<SExcavation>(ms, first);
    Put<SBackFilling>(ms, first);
    Put<SStep>(ms, second);
    Put<SDecoration>(ms, second);
    std::vector<SMaterial*> others = kivgen::MakeElements(input, 4);
    for (SMaterial* e : others) ms.Add(e);
    kivgen::Shape(others);
    dynamic_cast<SHollowOutStates*>(others[0])->SetHollowOutPartsCheckStates({1, 0, 1}, false);
    ms.Add(MakeUnderlay(first));
    SetupObjects(ms, nullptr);
    std::vector<SMaterial*> all;
    for (int i = 0; i < ms.GetSize(); ++i) all.push_back(ms.GetDataByIndex(i));
    return all;
}

// The estimation made from the elements' solids: every second solid in the
// span region "A工区", the others in no span region (span 0).
inline void Estimate(SBuildingData& b) {
    SInputData& input = *b.GetInputData();
    b.CreateActualEstimationData();
    SEstimationData& e = *b.GetActualEstimationData();
    e.CopyListData(&input.GetList());
    e.EnableMoldReport(true);
    e.EnableConcreteReport(true);
    e.EnableEarthWorkReport(true);
    e.EnableEntityReport(true);
    const DWORD span = input.GetList().m_Span.Find(u"A工区");
    SMaterials& ms = input.GetMaterials();
    int n = 0;
    for (int i = 0; i < ms.GetSize(); ++i) {
        SMaterial* m = ms.GetDataByIndex(i);
        if (m->GetFloorID() == SMaterials::kNone) continue;
        if (dynamic_cast<SOpening*>(m)) {
            e.m_MoldReport.m_OpeningData.Add(new SOpeningMoldData(m, span));
            e.m_ConcreteReport.m_OpeningData.Add(new SOpeningConcreteData(m, span));
            e.m_EntityReport.m_OpeningPiece.Add(new SEntityListPieceData(m, 0));
            continue;
        }
        for (int kind = 0; kind < 4; ++kind) {
            SObject* solid = m->GetObjectW(kind);
            if (!solid) continue;
            solid->m_spanID = (n++ % 2) ? span : 0;
            if (kind == SMaterial::kExcavationSolid) {
                e.m_EarthWorkReport.m_Excavation.Add(new SExcavationVolumeData(m, solid));
                e.m_EarthWorkReport.m_BackFill.Add(new SBackFillVolumeData(m, solid));
                e.m_EarthWorkReport.m_HeapFill.Add(new SHeapFillVolumeData(m, solid));
                continue;
            }
            e.m_MoldReport.m_MoldData.Add(new SMoldData(m, solid));
            e.m_ConcreteReport.m_ConcreteData.Add(new SConcreteData(m, solid));
            e.m_EntityReport.m_ColumnPiece.Add(new SEntityListPieceData(m, solid->m_spanID));
        }
    }
}

inline SBuildingData* Building(DWORD id, const char16_t* name, int pairs) {
    auto* b = new SBuildingData;
    b->BuildingID = id;
    b->Name = name;
    b->CreateInputData();
    FillInput(*b->GetInputData(), pairs);
    Estimate(*b);
    return b;
}

inline void Fill(SProjectData& p) {
    p.ProjectID = 7;
    p.Name = u"二棟";
    p.Add(Building(1, u"本館", 2));
    p.Add(Building(2, u"別館", 1));
}

}  // namespace fullproject
