#include "samples/sample/samplebuilding.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include <sys/time.h>

#include "jobbook/estimation/concretereport.h"
#include "jobbook/estimation/earthworkdata.h"
#include "jobbook/estimation/earthworkreport.h"
#include "jobbook/estimation/entitydata.h"
#include "jobbook/estimation/entityreport.h"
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
#include "material/finish/decoration.h"
#include "material/foundation/detachedfoundation.h"
#include "material/grid/spanelement.h"
#include "material/lists/decoration.h"
#include "material/lists/list.h"
#include "material/opening/opening.h"
#include "material/stair/normalstaircase.h"
#include "material/wall/wall.h"
#include "morv/cabinet.h"
#include "object/boolean.h"
#include "object/solid.h"
#include "platform/core/clock.h"

namespace kivsample {
namespace {

// 2027-01-01 00:00 UTC: every stamp of the sample.
constexpr int64_t kSampleTime = 1798761600;

// The footings stand on the foundation floor's bottom; the columns' stubs
// rise from their tops.
constexpr double kFoundationBottom = -1000.0;
constexpr double kFootingDepth = 500.0;
constexpr double kFootingTop = kFoundationBottom + kFootingDepth;

void SetLevels(SList& list, DWORD floor, double bottom, double top)
{
    kivFloor* f = list.m_Floor.GetData(floor);
    f->m_dBottom = bottom;
    f->m_dTop = top;
    f->m_dExcavationGL = 0.0;
}

// The floors and the schedule rows the elements are drawn with.
struct Schedules {
    DWORD storey = 0, foundation = 0;
    DWORD column = 0, girder = 0, slab = 0, wall = 0;
    DWORD footing = 0, window = 0, stair = 0;
    DWORD exposed = 0, tiled = 0;  // finish types
    DWORD frameSpan = 0, stairSpan = 0;
};

// A finish type whose layers start at the given heights over the floor's
// bottom; every face of a layer takes the layer's formwork kind.
DWORD FinishType(SList& list, const char16_t* name, std::initializer_list<std::pair<double, UINT>> layers)
{
    DWORD id = 0;
    list.m_Decoration.InsertList(id, name, 0x7fffffff);
    kivDecorationList* row = list.m_Decoration.GetList(id);
    while (row->GetLayerSize() < static_cast<int>(layers.size()))
        row->InsertLayer(row->GetLayerSize(), true);
    int i = 0;
    for (const auto& [height, cast] : layers) {
        row->SetLayerHeight(i, height);
        kivDecorationList::Layer* layer = row->GetLayer(i++);
        layer->SetCast(cast);
        for (int c = 0; c < layer->GetConditionSize(); ++c)
            layer->SetConditionCast(c, cast);
    }
    return id;
}

// Floors and the schedules the elements take their sections from.
Schedules MakeSchedules(SList& list)
{
    Schedules f;
    f.storey = list.m_Floor.Add(u"1F");
    f.foundation = list.m_Floor.Add(u"FL", 2, f.storey);
    SetLevels(list, f.storey, 0.0, 3000.0);
    SetLevels(list, f.foundation, kFoundationBottom, 0.0);
    // What a new building starts with: default schedule rows, spans,
    // concrete kinds and the concrete of every floor and part.
    list.SetDefaultSettings();

    const DWORD column = f.column = list.m_Column.Add(u"C1", 0);
    for (DWORD floor : list.m_Column.GetFloorIDs())
        list.m_Column.GetData(floor, column)->SetRect(SRect2d(-300, -300, 300, 300));
    const DWORD girder = f.girder = list.m_Girder.Add(u"G1", 0);
    for (DWORD floor : list.m_Girder.GetFloorIDs()) {
        kivGirderData* cell = list.m_Girder.GetData(floor, girder);
        cell->SetWidth(300.0);
        cell->SetHeight(600.0);
    }
    f.footing = list.m_Foundation.Add(u"F1", 0);
    kivFoundationList* footing = list.m_Foundation.GetData(f.footing);
    footing->SetRect(SRect2d(-1000, -1000, 1000, 1000));
    footing->SetValue(4, kFootingDepth);  // no haunch
    footing->SetValue(5, 0.0);
    footing->SetValue(6, 0.0);
    footing->m_dwFlag &= ~2u;
    // The default rows hold the wall type: W20, 200 thick.
    const DWORD wall = f.wall = list.m_Wall.FindName(u"W20");
    const DWORD slab = f.slab = list.m_Slab.Add(u"S15", 0);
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

    // Exposed concrete (打放) all the way up; tile backing (タイル下) up to
    // the ceiling at 2400 over the floor and ordinary formwork above it.
    // A face takes the layer its middle lies in.
    f.exposed = FinishType(list, u"打放し", {{0.0, 1}});
    f.tiled = FinishType(list, u"タイル張り", {{0.0, 6}, {2400.0, 0}});
    f.frameSpan = list.m_Span.AddSpan(u"A工区");
    f.stairSpan = list.m_Span.AddSpan(u"B工区");

    // The count and length statement counts the footings, columns and the
    // window, and measures the columns, girders and the wall.
    SEntityList& entity = list.m_Entity;
    entity.InitialUpdate();
    entity.EstimateDetachedFoundation(f.footing, true);
    entity.EstimateColumnPiece(column, true);
    entity.EstimateColumnLength(column, true);
    entity.EstimateGirder(girder, true);
    entity.EstimateWall(wall, true);
    entity.EstimateOpening(f.window, true);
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

// A span or finish region drawn as a rectangle from one corner to the other,
// from the floor's bottom up to the far corner's level.
template <class Region>
Region* PutRegion(SMaterials& ms, DWORD floor, DWORD listID, const GPoint3d& from, const GPoint3d& to)
{
    auto* r = new Region;
    r->m_dwFloorID = floor;
    r->m_dwListID = listID;
    ms.Add(r);
    const DWORD corner = r->New(GPoint3d(from.x, from.y, to.z));
    r->MoveTo(corner, GPoint3d(to.x, to.y, to.z), false);
    return r;
}

// The elements, drawn as a user draws them: core lines, columns, girders,
// a slab, a wall and a window in it; footings under the columns; the
// staircase; the span regions and the finishes.
void PutElements(SMaterials& ms, const Schedules& rows)
{
    SActive active;
    active.Setup(&ms, nullptr);
    ms.SetFloorID(rows.storey);

    ms.SetDefault(1, 0);  // core lines
    // Two along x through y 0 and 6000, two along y through x 0 and 8000.
    SArray<SRadian> lineAngles;
    GPoints3d lineAt;
    for (const GPoint3d& p : {GPoint3d(0, 0, 0), GPoint3d(0, 6000, 0)}) {
        lineAngles.Add(SRadian());
        lineAt.Add(p);
    }
    for (const GPoint3d& p : {GPoint3d(0, 0, 0), GPoint3d(8000, 0, 0)}) {
        lineAngles.Add(SRadian(90.0));
        lineAt.Add(p);
    }
    active.AddNewsMt(lineAngles, lineAt);

    const GPoint3d corners[] = {GPoint3d(0, 0, 0), GPoint3d(8000, 0, 0), GPoint3d(0, 6000, 0),
                                GPoint3d(8000, 6000, 0)};
    ms.SetDefault(4, 0);  // columns
    ms.SetListID(rows.column);
    SArray<SRadian> angles;
    GPoints3d points;
    for (const GPoint3d& p : corners) {
        angles.Add(SRadian());
        points.Add(GPoint3d(p.x, p.y, 3000));  // from the floor up to the click's level
    }
    active.AddNewsMt(angles, points);

    ms.SetDefault(6, 0);  // girders
    ms.SetListID(rows.girder);
    // Drawn from point to point, a girder starts with formwork on its top
    // only; beams take it on their bottom and sides.
    for (DWORD id : active.AddNews(Lines({{GPoint3d(0, 0, 3000), GPoint3d(8000, 0, 3000)},
                                          {GPoint3d(0, 6000, 3000), GPoint3d(8000, 6000, 3000)}}))) {
        SMaterial* girder = ms[id];
        girder->SetLid(false);
        girder->SetBottom(true);
        girder->SetSide(true);
    }

    ms.SetDefault(11, 0);  // the slab
    ms.SetListID(rows.slab);
    GFrame2d outline;
    for (auto p : {GPoint2d(0, 0), GPoint2d(8000, 0), GPoint2d(8000, 6000), GPoint2d(0, 6000)})
        outline.Add(p);
    outline.SetLoop(true);
    active.AddNewSlab({outline}, SRadian());

    ms.SetDefault(14, 0);  // a wall across the middle
    ms.SetListID(rows.wall);
    active.AddNews(Lines({{GPoint3d(0, 3000, 3000), GPoint3d(8000, 3000, 3000)}}));

    ms.SetDefault(19, 0);  // a window in it
    ms.SetListID(rows.window);
    // Cut to the window's own size (900 x 1200), without clearances.
    if (auto* window = dynamic_cast<SOpening*>(ms[active.AddNewOp(SRadian(), GPoint3d(4000, 3050, 0))])) {
        window->SetTopGap(0.0);
        window->SetSideGap(0.0);
        window->SetBottomGap(0.0);
    }

    // Footings under the columns, with their excavation.
    for (const GPoint3d& p : corners) {
        auto* f = new SDetachedFoundation;
        f->m_dwFloorID = rows.foundation;
        f->m_dwListID = rows.footing;
        ms.Add(f);
        f->New(GPoint3d(p.x, p.y, 0.0));
        f->BorderChanged();
        f->SetLid(true);
        f->SetEarthWork(true);
    }
    // The columns' stubs on the foundation floor, from the footings' tops
    // up to the floor.
    ms.SetFloorID(rows.foundation);
    ms.SetDefault(4, 0);
    ms.SetListID(rows.column);
    points.RemoveAll();
    for (const GPoint3d& p : corners)
        points.Add(GPoint3d(p.x, p.y, 0));
    for (DWORD id : active.AddNewsMt(angles, points))
        ms[id]->SetBottomHeight(kFootingTop);
    ms.SetFloorID(rows.storey);
    // An outside staircase beside the frame: 7 steps of 250 rising 1400,
    // 500 landings at both ends, 1000 wide.
    auto* stair = new SNormalStaircase;
    stair->m_dwFloorID = rows.storey;
    stair->m_dwListID = rows.stair;
    ms.Add(stair);
    stair->NewDirect(GPoint3d(9000, 0, 0), GPoint3d(9000, 3000, 1400), 500, 500, 250, 7, 0);

    // Spans: the frame with its footings is A, the staircase B.
    PutRegion<SSpan>(ms, rows.storey, rows.frameSpan, {-500, -500, 0}, {8500, 6500, 3000});
    // Under the footings down through their levelling concrete and stone.
    PutRegion<SSpan>(ms, rows.foundation, rows.frameSpan, {-1500, -1500, 0}, {9500, 7500, 0})
        ->SetBottomHeight(-2000.0);
    PutRegion<SSpan>(ms, rows.storey, rows.stairSpan, {8500, -1500, 0}, {11000, 4500, 3000});
    // Finishes: the west bay tiled up to the ceiling, the staircase exposed.
    PutRegion<SDecoration>(ms, rows.storey, rows.tiled, {-500, -500, 0}, {4000, 6500, 3000});
    PutRegion<SDecoration>(ms, rows.storey, rows.exposed, {8500, -1500, 0}, {11000, 4500, 3000})
        ->SetBottomHeight(-500.0);  // under the first landing too

    for (int i = 0; i < ms.GetSize(); ++i)
        ms.GetDataByIndex(i)->SetUpdate(false);
    ms.PostUpdateAll();
}

// The solid group of the building's objects for each solid kind an element
// makes, and the group of the back-fill solids.
constexpr int kGroupOfKind[4] = {0, 3, 6, 7};
constexpr int kBackFillGroup = 4;

// Base parts codes of the members that the takeoff and the count and length
// statement tell apart.
enum : int { kFooting = 2, kColumn = 4, kGirder = 6, kSlab = 11, kWall = 14 };

SRect3d Bounds(const SObject& solid)
{
    SRect3d r;
    for (INT_PTR i = 0; i < solid.m_points.GetSize(); ++i) {
        const GPoint3d& p = solid.m_points[i];
        if (i == 0 || p.x < r.x1) r.x1 = p.x;
        if (i == 0 || p.y < r.y1) r.y1 = p.y;
        if (i == 0 || p.z < r.z1) r.z1 = p.z;
        if (i == 0 || p.x > r.x2) r.x2 = p.x;
        if (i == 0 || p.y > r.y2) r.y2 = p.y;
        if (i == 0 || p.z > r.z2) r.z2 = p.z;
    }
    return r;
}

GPoint3d Centre(const SRect3d& r) { return GPoint3d((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2, (r.z1 + r.z2) / 2); }

// The band (or layer) of a region element that holds the point: i when the
// point lies inside the plan outline between levels i and i + 1; -1 when
// it lies outside.
template <class Region>
int BandAt(const Region& region, const GFrame2d& outline, int levels, const GPoint3d& p)
{
    const GPoint2d q(p.x, p.y);
    if (!outline.IsHit(q))
        return -1;
    for (int i = 0; i + 1 < levels; ++i) {
        double bottom = 0.0, top = 0.0;
        if (region.LevelHeight(i, q, bottom) && region.LevelHeight(i + 1, q, top) && p.z >= bottom - 1e-6 &&
            p.z <= top + 1e-6)
            return i;
    }
    return -1;
}

// The span of the span region on the floor that holds the point; 0 (no
// span) when none does.
DWORD SpanAt(SMaterials& ms, DWORD floor, const GPoint3d& p)
{
    for (int i = 0; i < ms.GetSize(); ++i) {
        const auto* span = dynamic_cast<const SSpan*>(ms.GetDataByIndex(i));
        if (!span || span->GetFloorID() != floor)
            continue;
        const int band = BandAt(*span, span->m_Frame.ToGlobal(span->GetBase()), span->GetLevelSize(), p);
        if (band >= 0)
            return span->GetSpanID(band);
    }
    return 0;
}

// Each face of the body that takes formwork gets the formwork kind of the
// finish layer it lies in (ordinary formwork outside every finish).
void ApplyFinishes(SMaterials& ms, SObject& body)
{
    for (INT_PTR f = 0; f < body.m_faces.GetSize(); ++f) {
        SFace& face = body.m_faces[f];
        if (!face.IsCalculate())
            continue;
        const GPoint3d c((face.MaxPoint().x + face.MinPoint().x) / 2, (face.MaxPoint().y + face.MinPoint().y) / 2,
                         (face.MaxPoint().z + face.MinPoint().z) / 2);
        for (int i = 0; i < ms.GetSize(); ++i) {
            const auto* finish = dynamic_cast<const SDecoration*>(ms.GetDataByIndex(i));
            if (!finish || finish->GetFloorID() != body.m_floorID || !finish->GetDecorationData())
                continue;
            const int layer = BandAt(*finish, finish->GetFrame(), finish->GetLevelCount(), c);
            if (layer >= 0) {
                face.m_cast = finish->GetDecorationData()->GetLayer(layer)->GetAgreementCast(&face);
                break;
            }
        }
    }
}

// The count and length records of one body, with the points and runs the
// viewers show for them.
void Count(SEstimationData& data, SObjectsData& objects, const SMaterial* m, const SObject& body)
{
    SEntityReport& report = data.m_EntityReport;
    const SRect3d box = Bounds(body);
    const GPoint3d c = Centre(box);
    const DWORD id = m->GetMaterialID(), floor = body.m_floorID, span = body.m_spanID;
    auto piece = [&](SPArray<SEntityListPieceData>& list, int objectList) {
        list.Add(new SEntityListPieceData(m, span));
        objects.GetEntityPoints(objectList)->Add(new SEntityPoint(c, SEntityObject::kNone, id, floor, span));
    };
    auto length = [&](SPArray<SEntityListLengthData>& list, int objectList, const SLine3d& run) {
        SLines3d lines;
        lines.Add(run);
        list.Add(new SEntityListLengthData(m, &lines, span));
        objects.GetEntitySegments(objectList)->Add(new SEntitySegment(lines, SEntityObject::kNone, id, floor, span));
    };
    // A beam or wall runs along its longer side, at the middle of the other.
    const bool alongX = box.x2 - box.x1 >= box.y2 - box.y1;
    const SLine3d run = alongX ? SLine3d(GPoint3d(box.x1, c.y, c.z), GPoint3d(box.x2, c.y, c.z))
                               : SLine3d(GPoint3d(c.x, box.y1, c.z), GPoint3d(c.x, box.y2, c.z));
    switch (m->GetBaseParts()) {
    case kFooting:
        piece(report.m_FoundationPiece, 0);
        break;
    case kColumn:
        piece(report.m_ColumnPiece, 2);
        length(report.m_ColumnLength, 3, SLine3d(GPoint3d(c.x, c.y, box.z1), GPoint3d(c.x, c.y, box.z2)));
        break;
    case kGirder:
        length(report.m_GirderLength, 4, run);
        break;
    case kWall:
        length(report.m_WallLength, 5, run);
        break;
    }
}

// ---- the takeoff: what the modelling program does before it fills the
// reports. Each element's solids are taken as made, then the openings are
// cut out of their walls, the members lose what they share by one priority
// and the footings' pits are back-filled.

// One element's solids as the takeoff holds them, by solid kind (empty
// where the element makes none), each in the span that holds the solid as
// the element made it.
struct Takeoff {
    SMaterial* element = nullptr;
    SObject solids[4];
    SObject& Body() { return solids[SMaterial::kBody]; }
};

// Overlaps go to the member that comes first: columns, then girders, then
// slabs, then walls. Footings come last: they share no volume with the
// others, only the faces under the columns' stubs. Members of other kinds
// (-1) keep their solids.
constexpr int kLastPriority = 4;
int Priority(const SMaterial* m)
{
    switch (m->GetBaseParts()) {
    case kColumn:
        return 0;
    case kGirder:
        return 1;
    case kSlab:
        return 2;
    case kWall:
        return 3;
    case kFooting:
        return kLastPriority;
    default:
        return -1;
    }
}

// Where two members meet, the faces of each against the other are
// subtracted (they take no formwork) and name the part they touch: the
// earlier member's faces inside the later one, and the later member's faces
// that the cut gives it.
bool MarkContact(const SObject* earlier, const SObject* later, SObject* earlierFaces, SObject* laterFaces)
{
    auto mark = [](SObject* faces, BYTE part) {
        for (INT_PTR f = 0; f < faces->m_faces.GetSize(); ++f) {
            faces->m_faces[f].SetSubtract(true);
            faces->m_faces[f].m_contact = part;
        }
    };
    mark(earlierFaces, later->m_baseParts);
    mark(laterFaces, earlier->m_baseParts);
    return true;
}

// The later member loses the volume it shares with the earlier one; both
// keep their faces in contact, subtracted.
void Deduct(SObject& earlier, SObject& later)
{
    SObject first, second;
    if (!BooleanObjectNot(&first, &second, &earlier, &later, MarkContact))
        return;  // apart
    earlier.CopyShape(&first);
    later.CopyShape(&second);
    earlier.Setup();
    later.Setup();
}

std::vector<Takeoff> TakeSolids(SMaterials& ms)
{
    std::vector<Takeoff> all(static_cast<size_t>(ms.GetSize()));
    for (int i = 0; i < ms.GetSize(); ++i) {
        Takeoff& t = all[static_cast<size_t>(i)];
        t.element = ms.GetDataByIndex(i);
        if (t.element->GetBaseParts() == SOpening::kBaseParts)
            continue;  // a cutter, not a body
        for (int kind = 0; kind < 4; ++kind) {
            const SObject* solid = t.element->GetObjectW(kind);
            if (!solid || solid->IsEmpty())
                continue;
            t.solids[kind] = *solid;
            t.solids[kind].m_spanID = SpanAt(ms, solid->m_floorID, Centre(Bounds(*solid)));
        }
    }
    return all;
}

// Each opening's cutting solid out of its wall: the wall loses the volume
// and the formwork of its faces there, and gains the reveals, which take
// formwork as the opening's own faces do.
void CutOpenings(std::vector<Takeoff>& all)
{
    for (const Takeoff& t : all) {
        const auto* opening = dynamic_cast<const SOpening*>(t.element);
        const SObject* cutter = opening ? opening->GetObjectW(SMaterial::kBody) : nullptr;
        if (!cutter || cutter->IsEmpty() || !opening->GetHost())
            continue;
        for (Takeoff& wall : all)
            if (wall.element == static_cast<const SMaterial*>(opening->GetHost()) && !wall.Body().IsEmpty() &&
                HollowOutObject(&wall.Body(), cutter, false))
                wall.Body().Setup();
    }
}

// The overlaps of the members, each later member against every earlier one.
void DeductOverlaps(std::vector<Takeoff>& all)
{
    for (int later = 1; later <= kLastPriority; ++later)
        for (Takeoff& l : all) {
            if (Priority(l.element) != later || l.Body().IsEmpty())
                continue;
            for (int earlier = 0; earlier < later; ++earlier)
                for (Takeoff& e : all)
                    if (Priority(e.element) == earlier && !e.Body().IsEmpty())
                        Deduct(e.Body(), l.Body());
        }
}

// A footing's pit is filled back up to the ground, less what stays buried
// in it: the footing, its levelling concrete and broken stone, the
// column's stub on it. The back-fill solid keeps the pit's attributes.
SObject BackFill(const Takeoff& footing, const std::vector<Takeoff>& all)
{
    SObject fill = footing.solids[SMaterial::kExcavationSolid];
    for (const Takeoff& t : all)
        for (int kind : {SMaterial::kBody, SMaterial::kLevelingSolid, SMaterial::kBrokenStoneSolid}) {
            const SObject& buried = t.solids[kind];
            if (!buried.IsEmpty() && buried.m_floorID == fill.m_floorID && HollowOutObject(&fill, &buried, false))
                fill.Setup();
        }
    return fill;
}

// The solids into the building's objects and the estimation records made
// from them, each in the span that holds it.
void Estimate(SBuildingData& building, SMaterials& ms)
{
    SEstimationData* data = building.GetActualEstimationData();
    SObjectsData* objects = building.GetActualObjectsData();
    data->CopyListData(ms.List());
    data->EnableMoldReport(true);
    data->EnableConcreteReport(true);
    data->EnableEarthWorkReport(true);
    data->EnableEntityReport(true);
    data->m_MoldReport.InitializeExtractData();

    std::vector<Takeoff> all = TakeSolids(ms);
    CutOpenings(all);
    DeductOverlaps(all);

    for (Takeoff& t : all) {
        SMaterial* m = t.element;
        if (m->GetBaseParts() == SOpening::kBaseParts) {
            // An opening's solid is the hole it makes: no concrete body of
            // its own, but the amounts taken out of its wall, and a piece.
            const SObject* hole = m->GetObjectW(SMaterial::kBody);
            const GPoint3d at = hole && !hole->IsEmpty() ? Centre(Bounds(*hole)) : m->GetFocusPoint();
            const DWORD span = SpanAt(ms, m->GetFloorID(), at);
            data->m_ConcreteReport.m_OpeningData.Add(new SOpeningConcreteData(m, span));
            data->m_MoldReport.m_OpeningData.Add(new SOpeningMoldData(m, span));
            data->m_EntityReport.m_OpeningPiece.Add(new SEntityListPieceData(m, span));
            objects->GetEntityPoints(8)->Add(
                new SEntityPoint(at, SEntityObject::kNone, m->GetMaterialID(), m->GetFloorID(), span));
            continue;
        }
        for (int kind = 0; kind < 4; ++kind) {
            SObject* solid = &t.solids[kind];
            if (solid->IsEmpty())
                continue;
            if (kind == SMaterial::kBody)
                ApplyFinishes(ms, *solid);
            objects->GetObjects(kGroupOfKind[kind])->Add(new SObject(*solid));
            switch (kind) {
            case SMaterial::kBody:
                data->m_ConcreteReport.m_ConcreteData.Add(new SConcreteData(m, solid));
                data->m_MoldReport.m_MoldData.Add(new SMoldData(m, solid));
                Count(*data, *objects, m, *solid);
                break;
            case SMaterial::kExcavationSolid: {
                data->m_EarthWorkReport.m_Excavation.Add(new SExcavationVolumeData(m, solid));
                SObject fill = BackFill(t, all);
                objects->GetObjects(kBackFillGroup)->Add(new SObject(fill));
                data->m_EarthWorkReport.m_BackFill.Add(new SBackFillVolumeData(m, &fill));
                break;
            }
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
    const Schedules rows = MakeSchedules(list);
    SMaterials& ms = input->GetMaterials();
    ms.Setup(&list);
    PutElements(ms, rows);
    SetupObjects(ms, nullptr);
    input->SetUpdate(COleDateTime::GetCurrentTime());
    Estimate(*building, ms);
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
        // The sample is the model whole: a store that had to leave anything
        // out of the file wrote no sample.
        if (!kivfile::SaveFile(CStringW::FromUtf8(kiv.c_str()), *project).empty()) {
            std::error_code removed;
            std::filesystem::remove(kiv, removed);
            return false;
        }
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
