#include "samples/sample/samplebuilding.h"

#include <cmath>
#include <filesystem>

#include <sys/time.h>

#include "jobbook/estimation/concretereport.h"
#include "jobbook/estimation/earthworkdata.h"
#include "jobbook/estimation/earthworkreport.h"
#include "jobbook/estimation/estimationdata.h"
#include "jobbook/estimation/molddata.h"
#include "jobbook/estimation/moldreport.h"
#include "jobbook/project/buildingdata.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/kivfile.h"
#include "jobbook/project/objectsdata.h"
#include "jobbook/project/objectsetup.h"
#include "material/edit/active.h"
#include "material/element/materials.h"
#include "material/foundation/detachedfoundation.h"
#include "material/lists/list.h"
#include "material/opening/opening.h"
#include "material/stair/normalstaircase.h"
#include "morv/cabinet.h"
#include "object/solid.h"
#include "platform/core/clock.h"

namespace kivsample {
namespace {

// 2027-01-01 00:00 UTC: every stamp of the sample.
constexpr int64_t kSampleTime = 1798761600;

void SetLevels(SList& list, DWORD floor, double bottom, double top)
{
    kivFloor* f = list.m_Floor.GetData(floor);
    f->m_dBottom = bottom;
    f->m_dTop = top;
    f->m_dExcavationGL = 0.0;
}

struct Floors {
    DWORD storey = 0, foundation = 0;
    DWORD footing = 0, window = 0, stair = 0;
};

// Floors and the schedules the elements take their sections from.
Floors MakeSchedules(SList& list)
{
    Floors f;
    f.storey = list.m_Floor.Add(u"1F");
    f.foundation = list.m_Floor.Add(u"FL", 2, f.storey);
    SetLevels(list, f.storey, 0.0, 3000.0);
    SetLevels(list, f.foundation, -1000.0, 0.0);
    // What a new building starts with: default schedule rows, spans,
    // concrete kinds and the concrete of every floor and part.
    list.SetDefaultSettings();

    const DWORD column = list.m_Column.Add(u"C1", 0);
    for (DWORD floor : list.m_Column.GetFloorIDs())
        list.m_Column.GetData(floor, column)->SetRect(SRect2d(-300, -300, 300, 300));
    const DWORD girder = list.m_Girder.Add(u"G1", 0);
    for (DWORD floor : list.m_Girder.GetFloorIDs()) {
        kivGirderData* cell = list.m_Girder.GetData(floor, girder);
        cell->SetWidth(300.0);
        cell->SetHeight(600.0);
    }
    f.footing = list.m_Foundation.Add(u"F1", 0);
    kivFoundationList* footing = list.m_Foundation.GetData(f.footing);
    footing->SetRect(SRect2d(-1000, -1000, 1000, 1000));
    footing->SetValue(4, 500.0);  // 500 deep, no haunch
    footing->SetValue(5, 0.0);
    footing->SetValue(6, 0.0);
    footing->m_dwFlag &= ~2u;
    list.m_Wall.Add(u"W20", 0, 200.0);
    const DWORD slab = list.m_Slab.Add(u"S15", 0);
    list.m_Slab.GetData(slab)->m_dStart = 150.0;
    list.m_Slab.GetData(slab)->m_dEnd = 150.0;
    f.window = list.m_Opening.Add(u"AW1", 0);
    list.m_Opening.GetData(f.window)->SetRect(SRect2d(-450, -2000, 450, -800));

    f.stair = list.m_Staircase.Add(u"KS1", 0);

    SUnderConcreteList& uc = list.m_UnderConcrete;
    for (int part = 0; part < SUnderConcreteList::kParts; ++part) {
        uc.SetLevelingConcreteThickness(part, 50.0);
        uc.SetBrokenStoneThickness(part, 60.0);
    }
    uc.SetDefaultWorkArea();
    list.ReleaseUpdate();
    return f;
}

SLines3d Lines(std::initializer_list<std::pair<GPoint3d, GPoint3d>> ls)
{
    SLines3d out;
    for (const auto& l : ls)
        out.Add(SLine3d(l.first, l.second));
    return out;
}

// The elements, drawn as a user draws them: core lines, columns, girders,
// a slab, a wall and a window in it; footings under the columns.
void PutElements(SMaterials& ms, const Floors& floors)
{
    SActive active;
    active.Setup(&ms, nullptr);
    ms.SetFloorID(floors.storey);

    ms.SetDefault(1, 0);  // core lines
    SArray<SRadian> lineAngles;
    lineAngles.Add(SRadian());
    lineAngles.Add(SRadian(90.0));
    GPoints3d lineAt;
    lineAt.Add(GPoint3d(0, 0, 0));
    lineAt.Add(GPoint3d(0, 0, 0));
    active.AddNewsMt(lineAngles, lineAt);

    const GPoint3d corners[] = {GPoint3d(0, 0, 0), GPoint3d(8000, 0, 0), GPoint3d(0, 6000, 0),
                                GPoint3d(8000, 6000, 0)};
    ms.SetDefault(4, 0);  // columns
    SArray<SRadian> angles;
    GPoints3d points;
    for (const GPoint3d& p : corners) {
        angles.Add(SRadian());
        points.Add(GPoint3d(p.x, p.y, 3000));  // from the floor up to the click's level
    }
    active.AddNewsMt(angles, points);

    ms.SetDefault(6, 0);  // girders
    active.AddNews(Lines({{GPoint3d(0, 0, 3000), GPoint3d(8000, 0, 3000)},
                          {GPoint3d(0, 6000, 3000), GPoint3d(8000, 6000, 3000)}}));

    ms.SetDefault(11, 0);  // the slab
    GFrame2d outline;
    for (auto p : {GPoint2d(0, 0), GPoint2d(8000, 0), GPoint2d(8000, 6000), GPoint2d(0, 6000)})
        outline.Add(p);
    outline.SetLoop(true);
    active.AddNewSlab({outline}, SRadian());

    ms.SetDefault(14, 0);  // a wall across the middle
    active.AddNews(Lines({{GPoint3d(0, 3000, 3000), GPoint3d(8000, 3000, 3000)}}));

    ms.SetDefault(19, 0);  // a window in it
    ms.SetListID(floors.window);
    active.AddNewOp(SRadian(), GPoint3d(4000, 3050, 0));

    // Footings under the columns, with their excavation.
    for (const GPoint3d& p : corners) {
        auto* f = new SDetachedFoundation;
        f->m_dwFloorID = floors.foundation;
        f->m_dwListID = floors.footing;
        ms.Add(f);
        f->New(GPoint3d(p.x, p.y, 0.0));
        f->BorderChanged();
        f->SetLid(true);
        f->SetEarthWork(true);
    }
    // An outside staircase beside the frame: 7 steps of 250 rising 1400,
    // 500 landings at both ends, 1000 wide.
    auto* stair = new SNormalStaircase;
    stair->m_dwFloorID = floors.storey;
    stair->m_dwListID = floors.stair;
    ms.Add(stair);
    stair->NewDirect(GPoint3d(9000, 0, 0), GPoint3d(9000, 3000, 1400), 500, 500, 250, 7, 0);

    for (int i = 0; i < ms.GetSize(); ++i)
        ms.GetDataByIndex(i)->SetUpdate(false);
    ms.PostUpdateAll();
}

// The solid group of the building's objects for each solid kind an element makes.
constexpr int kGroupOfKind[4] = {0, 3, 6, 7};

// The solids into the building's objects and the estimation records made
// from them.
void Estimate(SBuildingData& building, SMaterials& ms, DWORD span)
{
    SEstimationData* data = building.GetActualEstimationData();
    SObjectsData* objects = building.GetActualObjectsData();
    data->CopyListData(ms.List());
    data->EnableMoldReport(true);
    data->EnableConcreteReport(true);
    data->EnableEarthWorkReport(true);
    data->EnableEntityReport(true);
    data->m_MoldReport.InitializeExtractData();
    for (int i = 0; i < ms.GetSize(); ++i) {
        SMaterial* m = ms.GetDataByIndex(i);
        if (m->GetBaseParts() == SOpening::kBaseParts) {
            // An opening's solid is the hole it makes: no concrete body of
            // its own, but the amounts taken out of its wall.
            data->m_ConcreteReport.m_OpeningData.Add(new SOpeningConcreteData(m, span));
            data->m_MoldReport.m_OpeningData.Add(new SOpeningMoldData(m, span));
            continue;
        }
        for (int kind = 0; kind < 4; ++kind) {
            SObject* solid = m->GetObjectW(kind);
            if (!solid || solid->IsEmpty())
                continue;
            if (solid->m_spanID == SObject::kNone || solid->m_spanID == 0)
                solid->m_spanID = span;
            objects->GetObjects(kGroupOfKind[kind])->Add(new SObject(*solid));
            switch (kind) {
            case SMaterial::kBody:
                data->m_ConcreteReport.m_ConcreteData.Add(new SConcreteData(m, solid));
                data->m_MoldReport.m_MoldData.Add(new SMoldData(m, solid));
                break;
            case SMaterial::kExcavationSolid:
                data->m_EarthWorkReport.m_Excavation.Add(new SExcavationVolumeData(m, solid));
                break;
            case SMaterial::kLevelingSolid:
                data->m_EarthWorkReport.m_LevelingConcrete.Add(new SLevelingConcreteData(m, solid));
                break;
            case SMaterial::kBrokenStoneSolid:
                data->m_EarthWorkReport.m_BrokenStone.Add(new SBrokenStoneData(m, solid));
                break;
            }
        }
    }
}

}  // namespace

std::unique_ptr<SProjectData> MakeProject()
{
    const FixedClock clock(kSampleTime);
    const ScopedClock scoped(clock);
    auto project = std::make_unique<SProjectData>();
    project->Name = u"サンプル工事";
    auto* building = new SBuildingData;
    building->Name = u"本館";
    building->BuildingID = kBuildingID;
    building->CreateInputData();
    building->CreateActualEstimationData();
    building->CreateActualObjectsData();
    SInputData* input = building->GetInputData();
    SList& list = input->GetList();
    const Floors floors = MakeSchedules(list);
    const DWORD span = list.m_Span.AddSpan(u"A工区");
    list.ReleaseUpdate();
    SMaterials& ms = input->GetMaterials();
    ms.Setup(&list);
    PutElements(ms, floors);
    SetupObjects(ms, nullptr);
    input->SetUpdate(COleDateTime::GetCurrentTime());
    Estimate(*building, ms, span);
    project->Add(building);
    return project;
}

bool WriteSample(const std::string& folder)
{
    const FixedClock clock(kSampleTime);
    const ScopedClock scoped(clock);
    const std::string kiv = folder + "/sample.kiv";
    const std::string kivc = folder + "/sample.kivc";
    try {
        auto project = MakeProject();
        kivfile::SaveFile(CStringW::FromUtf8(kiv.c_str()), *project);
    } catch (CException&) {
        return false;
    }
    // The cabinet keeps its member's last-write time: the sample's instant.
    const struct timeval stamp[2] = {{kSampleTime, 0}, {kSampleTime, 0}};
    if (::utimes(kiv.c_str(), stamp) != 0)
        return false;
    std::error_code ec;
    std::filesystem::remove(kivc, ec);
    SCabinet cabinet;
    if (!cabinet.Open(CStringW::FromUtf8(kivc.c_str()).GetString(), SCabinet::ModeCompress) ||
        !cabinet.Compression(CStringW::FromUtf8(kiv.c_str()).GetString(), nullptr))
        return false;
    cabinet.Close();
    return cabinet.GetLastError() == 0;
}

Measures Measure(const SBuildingData& building)
{
    Measures out;
    const SObjectsData* objects = building.GetActualObjectsData();
    if (!objects)
        return out;
    const SObjects& bodies = *objects->GetObjects(0);
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i) {
        const SObject* s = bodies[i];
        out.concrete += std::fabs(s->GetVolume()) / 1e9;
        out.formwork += s->GetCastSpace() / 1e6;
        ++out.bodies;
    }
    return out;
}

}  // namespace kivsample
