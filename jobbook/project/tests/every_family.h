// A project whose building holds an element of every family the model
// knows, as a user draws them: the full project's building (grid lines,
// columns on footings, girders, slabs, a bearing wall with a window, a
// precast slab, an excavation with back-fill, a level step, "others"
// elements, a finish and an underlay) and beside it curved core lines, an
// auxiliary line, a span, strip footings, precast girders, normal walls with a window and a door, handrail
// and leaning walls, the four other slab types, a drain, the three kinds of
// staircase, a site and the other "others" types; every others element with
// its hollow-out states. Its estimation has records on every floor and on
// the spans "A工区" and "B工区"; `removeSpan` removes "B工区" from the
// building's lists afterwards and copies the lists into the estimation, as
// the estimating program does, so that records stand on a span the lists no
// longer hold. The names may carry tabs and marks of the JIS mapping.
#pragma once

#include <string>
#include <vector>

#include "jobbook/project/tests/full_project.h"
#include "material/earthwork/site.h"
#include "material/foundation/clothfoundation.h"
#include "material/girder/girderpc.h"
#include "material/grid/curvecoreline.h"
#include "material/grid/spanelement.h"
#include "material/grid/subline.h"
#include "material/others/type1others.h"
#include "material/others/type2others.h"
#include "material/others/type3others.h"
#include "material/slab/drain.h"
#include "material/slab/type1slab.h"
#include "material/slab/type23slab.h"
#include "material/slab/type4slab.h"
#include "material/stair/normalstaircase.h"
#include "material/stair/sectorstaircase.h"
#include "material/stair/spiralstaircase.h"
#include "material/wall/handrailwall.h"
#include "material/wall/leaningwall.h"
#include "material/wall/normalwall.h"

namespace everyfamily {

// Names as a user may give them: with a tab, and (jis) with the marks that
// input methods type for the JIS mapping's wave dash, double bar, minus and
// dash.
struct Names {
    CStringW project, building, floor, span;
};
inline Names NamesWith(bool jis) {
    if (!jis) return {u"駅前\tビル", u"本館\t(東)", u"1F\t事務所", u"B工区\t(西)"};
    return {u"駅前〜ビル\t‖", u"本館\t−1〜2", u"1F\t事務所—", u"B工区\t〜"};
}

// Names the object through its setter when it has one (it may hold the name
// as the document keeps it), else sets the field.
template <class T>
void Name(T& object, const CStringW& name) {
    if constexpr (requires { object.SetName(name); })
        object.SetName(name);
    else
        object.Name = name;
}

// An element of class T on the floor, in its first schedule row, drawn at
// `at` as the editing state draws a new one.
template <class T>
T* Draw(SMaterials& ms, DWORD floor, const GPoint3d& at, DWORD parent = SMaterials::kNone) {
    auto* e = new T;
    e->m_dwFloorID = floor;
    e->m_dwParentID = parent;
    ms.Add(e);
    const SArray<DWORD> rows = e->GetListIDs();
    if (rows.GetSize() > 0 && !e->SetListID(rows[0])) e->m_dwListID = rows[0];
    e->New(at);
    return e;
}

inline SNormalWall* NormalWall(SMaterials& ms, const SList& list, DWORD floor, GPoint2d a, GPoint2d b) {
    auto* w = new SNormalWall;
    w->m_dwFloorID = floor;
    ms.Add(w);
    const SArray<DWORD> rows = w->GetListIDs();
    if (rows.GetSize() > 0) w->SetListID(rows[0]);
    const GBase base = w->GetBase();
    const double bottom = list.m_Floor.GetBottom(floor), top = list.m_Floor.GetTop(floor);
    for (const GPoint2d& p : {a, b}) w->GetFrame().Add(p, top, bottom, base);
    w->GetFrame().SetLoop(false);
    return w;
}

// The families the full project's building lacks, on its floors.
inline void AddFamilies(SInputData& input) {
    SList& list = input.GetList();
    SMaterials& ms = input.GetMaterials();
    SArray<DWORD> floors;
    list.m_Floor.GetIDs(floors, 4);
    const DWORD first = floors[0], second = floors[floors.GetSize() > 1 ? 1 : 0];
    Draw<SCurveCoreLine>(ms, SMaterials::kNone, GPoint3d(9000, 9000, 0));
    Draw<SSubline>(ms, first, GPoint3d(-2000, -2000, 0));
    Draw<SSpan>(ms, SMaterials::kNone, GPoint3d(1000, 1000, 0));
    Draw<SClothFoundation>(ms, first, GPoint3d(0, 0, 0));
    Draw<SGirderPC>(ms, second, GPoint3d(3000, 6000, 0));
    SNormalWall* wall = NormalWall(ms, list, second, GPoint2d(0, 8000), GPoint2d(8000, 8000));
    Draw<SOpening>(ms, second, GPoint3d(2000, 8000, 0), wall->GetMaterialID());
    Draw<SOpening>(ms, second, GPoint3d(6000, 8000, 0), wall->GetMaterialID());
    Draw<SHandrailWall>(ms, second, GPoint3d(0, 10000, 0));
    Draw<SLeaningWall>(ms, second, GPoint3d(0, 12000, 0));
    Draw<SType1Slab>(ms, first, GPoint3d(12000, 0, 0));
    Draw<SType2Slab>(ms, first, GPoint3d(14000, 0, 0));
    Draw<SType3Slab>(ms, first, GPoint3d(16000, 0, 0));
    Draw<SType4Slab>(ms, second, GPoint3d(12000, 4000, 0));
    Draw<SDrain>(ms, first, GPoint3d(12000, 8000, 0));
    Draw<SNormalStaircase>(ms, first, GPoint3d(20000, 0, 3000));
    Draw<SSectorStaircase>(ms, first, GPoint3d(24000, 0, 3000));
    Draw<SSpiralStaircase>(ms, first, GPoint3d(28000, 0, 3000));
    Draw<SSite>(ms, first, GPoint3d(-5000, -5000, 0));
    Draw<SType1Others>(ms, second, GPoint3d(30000, 0, 0));
    Draw<SType2Others>(ms, second, GPoint3d(32000, 0, 0));
    Draw<SType3Others>(ms, second, GPoint3d(34000, 0, 0));
    // Every others element with its hollow-out states, as the editing
    // program leaves them.
    for (int i = 0; i < ms.GetSize(); ++i)
        if (auto* states = dynamic_cast<SHollowOutStates*>(ms.GetDataByIndex(i));
            states && states->GetHollowOutPartsCheckStates().empty())
            states->SetHollowOutPartsCheckStates({1, 0, 1, 1}, false);
    SetupObjects(ms, nullptr);
}

// The building: the full project's with every family, its floor and a
// second span named as given, and its estimation (records on both spans).
inline SBuildingData* Building(DWORD id, const Names& names, bool removeSpan) {
    auto* b = new SBuildingData;
    b->BuildingID = id;
    Name(*b, names.building);
    b->CreateInputData();
    SInputData& input = *b->GetInputData();
    fullproject::FillInput(input, 2);
    SList& list = input.GetList();
    SArray<DWORD> floors;
    list.m_Floor.GetIDs(floors, 4);
    list.m_Floor.SetName(floors[0], names.floor);
    const DWORD spanB = list.m_Span.AddSpan(names.span);
    AddFamilies(input);
    fullproject::Estimate(*b);
    // The second span's records: the excavations' earthwork and every
    // third body's formwork and concrete again, in that span.
    SEstimationData& e = *b->GetActualEstimationData();
    e.CopyListData(&list);
    SMaterials& ms = input.GetMaterials();
    int n = 0;
    for (int i = 0; i < ms.GetSize(); ++i) {
        SMaterial* m = ms.GetDataByIndex(i);
        if (m->GetFloorID() == SMaterials::kNone) continue;
        for (int kind : {int(SMaterial::kExcavationSolid), 0}) {
            SObject* solid = m->GetObjectW(kind);
            if (!solid || !m->IsMakeObject(kind)) continue;
            const DWORD was = solid->m_spanID;
            solid->m_spanID = spanB;
            if (kind == SMaterial::kExcavationSolid) {
                e.m_EarthWorkReport.m_Excavation.Add(new SExcavationVolumeData(m, solid));
                e.m_EarthWorkReport.m_BackFill.Add(new SBackFillVolumeData(m, solid));
            } else if (n++ % 3 == 0) {
                e.m_MoldReport.m_MoldData.Add(new SMoldData(m, solid));
                e.m_ConcreteReport.m_ConcreteData.Add(new SConcreteData(m, solid));
            }
            solid->m_spanID = was;
        }
    }
    if (removeSpan) {
        list.m_Span.RemoveSpan(spanB);
        e.CopyListData(&list);
    }
    return b;
}

inline void Fill(SProjectData& p, const Names& names, bool removeSpan) {
    p.ProjectID = 7;
    Name(p, names.project);
    p.Address = u"大阪市北区\t梅田1-1";
    p.Add(Building(1, names, removeSpan));
    p.Add(fullproject::Building(2, u"別館", 1));
}

}  // namespace everyfamily
