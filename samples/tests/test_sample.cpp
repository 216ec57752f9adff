// The committed sample is what the generator makes now: the same bytes for
// the document and the cabinet, twice in a row; its estimation matches its
// solids and the quantities worked out by hand from its dimensions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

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
#include "material/element/materials.h"
#include "material/lists/list.h"
#include "object/partstable.h"
#include "object/solid.h"
#include "samples/sample/samplebuilding.h"
#include "samples/tests/sample_figures.h"

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::unique_ptr<SProjectData> OpenSample()
{
    return kivfile::OpenFile(CStringW::FromUtf8(KIV_SAMPLE_DIR "/sample.kiv"));
}

std::string Folder(const char* name)
{
    const std::string dir = std::string(KIV_BINARY_DIR) + "/samples_test/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(Sample, GeneratorReproducesTheCommittedFiles)
{
    const std::string a = Folder("a"), b = Folder("b");
    ASSERT_TRUE(kivsample::WriteSample(a));
    ASSERT_TRUE(kivsample::WriteSample(b));
    for (const char* name : {"/sample.kiv", "/sample.kivc"}) {
        const std::string made = ReadAll(a + name);
        ASSERT_FALSE(made.empty()) << name;
        EXPECT_EQ(made, ReadAll(b + name)) << name << " differs between two runs";
        EXPECT_TRUE(made == ReadAll(std::string(KIV_SAMPLE_DIR) + name))
            << name << " is out of date: run kiv_sample " << KIV_SAMPLE_DIR;
    }
}

TEST(Sample, BuildingHasEveryKindOfSolidAndEstimation)
{
    auto project = kivfile::OpenFile(CStringW::FromUtf8(KIV_SAMPLE_DIR "/sample.kiv"));
    ASSERT_NE(project, nullptr);
    SBuildingData* building = project->GetBuilding(kivsample::kBuildingID);
    ASSERT_NE(building, nullptr);
    const kivsample::Measures m = kivsample::Measure(*building);
    // Four columns and their stubs, two girders, the slab, the wall, four
    // footings and the staircase.
    EXPECT_EQ(m.bodies, 17);
    EXPECT_GT(m.concrete, 0.0);
    EXPECT_GT(m.formwork, 0.0);
    const SEstimationData* data = building->GetActualEstimationData();
    ASSERT_NE(data, nullptr);
    double volume = 0.0;
    for (INT_PTR i = 0; i < data->m_ConcreteReport.m_ConcreteData.GetSize(); ++i)
        volume += data->m_ConcreteReport.m_ConcreteData[i]->GetVolume();
    EXPECT_NEAR(volume / 1e9, m.concrete, 1e-9);
    // Each footing has its pit, back-fill, levelling concrete and broken
    // stone; the wall its window.
    EXPECT_EQ(data->m_EarthWorkReport.m_Excavation.GetSize(), 4);
    EXPECT_EQ(data->m_EarthWorkReport.m_BackFill.GetSize(), 4);
    EXPECT_EQ(data->m_EarthWorkReport.m_LevelingConcrete.GetSize(), 4);
    EXPECT_EQ(data->m_EarthWorkReport.m_BrokenStone.GetSize(), 4);
    EXPECT_EQ(data->m_ConcreteReport.m_OpeningData.GetSize(), 1);
    EXPECT_EQ(data->m_MoldReport.m_OpeningData.GetSize(), 1);
}

// The frame and its footings stand in span A, the staircase in span B;
// every record takes the span of its solid.
TEST(Sample, BodiesLieInTheirSpans)
{
    auto project = OpenSample();
    ASSERT_NE(project, nullptr);
    SBuildingData* building = project->GetBuilding(kivsample::kBuildingID);
    ASSERT_NE(building, nullptr);
    const SList& list = building->GetInputData()->GetList();
    const DWORD a = list.m_Span.Find(u"A工区"), b = list.m_Span.Find(u"B工区");
    ASSERT_NE(a, b);
    ASSERT_NE(list.m_Span.GetName(a), CStringW());
    ASSERT_NE(list.m_Span.GetName(b), CStringW());
    const SObjectsData* objects = building->GetActualObjectsData();
    int inB = 0;
    for (int group : {0, 3, 6, 7}) {
        const SObjects& solids = *objects->GetObjects(group);
        for (INT_PTR i = 0; i < solids.GetSize(); ++i) {
            const SObject* s = solids[i];
            const DWORD want = s->m_baseParts == 16 ? b : a;  // 16: staircase
            EXPECT_EQ(s->m_spanID, want) << "group " << group << " base parts " << int(s->m_baseParts);
            inB += s->m_spanID == b;
        }
    }
    EXPECT_EQ(inB, 1);
    const SEstimationData* data = building->GetActualEstimationData();
    for (INT_PTR i = 0; i < data->m_ConcreteReport.m_ConcreteData.GetSize(); ++i) {
        const SReportData* r = data->m_ConcreteReport.m_ConcreteData[i];
        EXPECT_TRUE(r->GetSpanID() == a || r->GetSpanID() == b);
    }
    EXPECT_EQ(data->m_ConcreteReport.m_OpeningData[0]->GetSpanID(), a);
}

// Finishes give the faces in them their formwork kinds: the staircase is
// exposed concrete (打放, 1), the west bay tile backing (タイル下, 6) below
// the ceiling; the rest stays ordinary (0). The kinds split the area, never
// add to it.
TEST(Sample, FinishesSetTheFormworkKinds)
{
    auto project = OpenSample();
    ASSERT_NE(project, nullptr);
    SBuildingData* building = project->GetBuilding(kivsample::kBuildingID);
    const SEstimationData* data = building->GetActualEstimationData();
    constexpr DWORD any = SReportData::kNone;
    double byCast[3] = {0, 0, 0}, all = 0.0;
    for (INT_PTR i = 0; i < data->m_MoldReport.m_MoldData.GetSize(); ++i) {
        const SMoldData* r = data->m_MoldReport.m_MoldData[i];
        byCast[0] += r->GetSpace(false, 0, any, any);
        byCast[1] += r->GetSpace(false, 1, any, any);
        byCast[2] += r->GetSpace(false, 6, any, any);
        all += r->GetSpace(false, any, any, any);
    }
    double stair = 0.0;
    const SObjects& bodies = *building->GetActualObjectsData()->GetObjects(0);
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i)
        if (bodies[i]->m_baseParts == 16)  // staircase
            stair += bodies[i]->GetCastSpace();
    EXPECT_GT(stair, 0.0);
    EXPECT_NEAR(byCast[1], stair, 1e-3);
    EXPECT_GT(byCast[0], 0.0);
    EXPECT_GT(byCast[2], 0.0);
    EXPECT_NEAR(byCast[0] + byCast[1] + byCast[2], all, 1e-3);
    EXPECT_NEAR(all / 1e6, kivsample::Measure(*building).formwork, 1e-9);
}

// The count and length report: four footings, four columns and their four
// stubs, 4 x (3 + 0.5) m of column, two girders of 7.4 m between the
// columns and a wall of 8 m, one window; the viewers' points and runs
// match the records one for one.
TEST(Sample, CountsAndLengths)
{
    auto project = OpenSample();
    ASSERT_NE(project, nullptr);
    SBuildingData* building = project->GetBuilding(kivsample::kBuildingID);
    const SEntityReport& r = building->GetActualEstimationData()->m_EntityReport;
    constexpr DWORD any = estimation::kAnyEntity;
    EXPECT_EQ(r.m_FoundationPiece.GetSize(), 4);
    EXPECT_EQ(r.m_ColumnPiece.GetSize(), 8);
    EXPECT_EQ(r.m_OpeningPiece.GetSize(), 1);
    EXPECT_NEAR(r.GetColumnLength(any, any, any), 4 * (3000.0 + 500.0), 1e-6);
    ASSERT_EQ(r.m_GirderLength.GetSize(), 2);
    ASSERT_EQ(r.m_WallLength.GetSize(), 1);
    EXPECT_NEAR(r.m_GirderLength[0]->GetLength(), 7400.0, 1e-6);
    EXPECT_NEAR(r.m_GirderLength[1]->GetLength(), 7400.0, 1e-6);
    EXPECT_NEAR(r.m_WallLength[0]->GetLength(), 8000.0, 1e-6);
    const SEntityList& counted = building->GetActualEstimationData()->m_EntityList;
    EXPECT_TRUE(counted.IsColumnPieceEstimated(r.m_ColumnPiece[0]->GetListID()));
    EXPECT_TRUE(counted.IsWallEstimated(r.m_WallLength[0]->GetListID()));

    const SObjectsData* objects = building->GetActualObjectsData();
    EXPECT_EQ(objects->GetEntityPoints(0)->GetSize(), 4);
    EXPECT_EQ(objects->GetEntityPoints(2)->GetSize(), 8);
    EXPECT_EQ(objects->GetEntityPoints(8)->GetSize(), 1);
    EXPECT_EQ(objects->GetEntitySegments(3)->GetSize(), 8);
    EXPECT_EQ(objects->GetEntitySegments(4)->GetSize(), 2);
    EXPECT_EQ(objects->GetEntitySegments(5)->GetSize(), 1);
    double columns = 0.0;
    for (INT_PTR i = 0; i < objects->GetEntitySegments(3)->GetSize(); ++i)
        columns += (*objects->GetEntitySegments(3))[i]->GetLength();
    EXPECT_NEAR(columns, 4 * (3000.0 + 500.0), 1e-6);
}

// The reports hold, per member kind, the concrete and formwork worked out
// by hand from the sample's dimensions, and the pits' excavation and
// back-fill: overlaps deducted once, contact faces without formwork, the
// window cut out of the wall with its reveals.
TEST(Sample, ReportsHoldTheFiguresWorkedOutByHand)
{
    auto project = OpenSample();
    ASSERT_NE(project, nullptr);
    SBuildingData* building = project->GetBuilding(kivsample::kBuildingID);
    const SEstimationData* data = building->GetActualEstimationData();
    const samplefigures::Figures hand = samplefigures::Work();
    constexpr DWORD any = SReportData::kNone;
    struct Kind {
        const char* name;
        int baseParts;
        samplefigures::Quantity want;
    } kinds[] = {{"columns", 4, hand.columns}, {"girders", 6, hand.girders},   {"slab", 11, hand.slab},
                 {"wall", 14, hand.wall},       {"footings", 2, hand.footings}, {"staircase", 16, hand.stair}};
    samplefigures::Quantity all;
    for (const Kind& k : kinds) {
        const int parts = SPartsList::BasePartsToParts(k.baseParts);
        samplefigures::Quantity got;
        for (INT_PTR i = 0; i < data->m_ConcreteReport.m_ConcreteData.GetSize(); ++i) {
            const SConcreteData* r = data->m_ConcreteReport.m_ConcreteData[i];
            if (r->GetParts() == parts)
                got.concrete += r->GetVolume() / 1e9;
        }
        for (INT_PTR i = 0; i < data->m_MoldReport.m_MoldData.GetSize(); ++i) {
            const SMoldData* r = data->m_MoldReport.m_MoldData[i];
            if (r->GetParts() == parts)
                got.formwork += r->GetSpace(false, any, any, any) / 1e6;
        }
        EXPECT_NEAR(got.concrete, k.want.concrete, 1e-6) << k.name;
        EXPECT_NEAR(got.formwork, k.want.formwork, 1e-6) << k.name;
        all.concrete += got.concrete;
        all.formwork += got.formwork;
    }
    // No record of another kind.
    EXPECT_NEAR(all.concrete, kivsample::Measure(*building).concrete, 1e-6);
    EXPECT_NEAR(all.formwork, kivsample::Measure(*building).formwork, 1e-6);

    const SEarthWorkReport& earth = data->m_EarthWorkReport;
    double excavation = 0.0, backFill = 0.0;
    for (INT_PTR i = 0; i < earth.m_Excavation.GetSize(); ++i)
        excavation += earth.m_Excavation[i]->GetVolume() / 1e9;
    for (INT_PTR i = 0; i < earth.m_BackFill.GetSize(); ++i)
        backFill += earth.m_BackFill[i]->GetVolume() / 1e9;
    EXPECT_NEAR(excavation, hand.excavation, 1e-6);
    EXPECT_NEAR(backFill, hand.backFill, 1e-6);
    // The back-fill solids are the ones the viewers show, one per footing.
    const SObjects& fills = *building->GetActualObjectsData()->GetObjects(4);
    ASSERT_EQ(fills.GetSize(), earth.m_BackFill.GetSize());
    for (INT_PTR i = 0; i < fills.GetSize(); ++i) {
        EXPECT_EQ(fills[int(i)]->m_elementID, earth.m_BackFill[i]->GetMaterialID());
        EXPECT_NEAR(fills[int(i)]->GetVolume(), earth.m_BackFill[i]->GetVolume(), 1e-3);
    }
}

// Where members meet, neither side takes formwork: every face that names a
// part it touches is subtracted, on both members of each pair.
TEST(Sample, FacesInContactAreSubtractedOnBothSides)
{
    auto project = OpenSample();
    ASSERT_NE(project, nullptr);
    const SObjects& bodies = *project->GetBuilding(kivsample::kBuildingID)->GetActualObjectsData()->GetObjects(0);
    // Areas (m²) of subtracted faces of each kind against each other kind.
    std::map<std::pair<int, int>, double> touching;
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i) {
        const SObject* s = bodies[int(i)];
        for (INT_PTR f = 0; f < s->m_faces.GetSize(); ++f) {
            const SFace& face = s->m_faces[f];
            EXPECT_EQ(face.m_contact != 0, face.IsSubtract()) << "base parts " << int(s->m_baseParts);
            if (face.IsSubtract())
                touching[{s->m_baseParts, face.m_contact}] += face.GetSpace() / 1e6;
        }
    }
    using namespace samplefigures;
    const double clear = kGridX - kColumn;
    const double corner = (kGirderWidth / 2) * kSlab;  // girder and slab both meet the column there
    // Face pieces of a against b, of all members of the kind; where two
    // later members meet one face, the last one named keeps it.
    struct Pair {
        int a, b;
        double area;
    } pairs[] = {
        {4, 6, 4 * (kGirderWidth * kGirderDepth - corner)},  // columns where the girders frame in
        {6, 4, 4 * kGirderWidth * kGirderDepth},             // the girders' ends
        {4, 11, 4 * 2 * (kColumn / 2) * kSlab},              // columns beside the slab
        {11, 4, 4 * (kColumn * kSlab - corner)},             // the slab's edges at the columns
        {6, 11, 2 * clear * kSlab},                          // girders beside the slab
        {11, 6, 2 * clear * kSlab},                          // the slab's edges on the girders
        {11, 14, kGridX * kWall},                            // the slab over the wall
        {14, 11, kGridX * kWall},                            // the wall's top
        {4, 2, 4 * kColumn * kColumn},                       // the stubs' feet
        {2, 4, 4 * kColumn * kColumn},                       // the footings under the stubs
    };
    for (const Pair& p : pairs)
        EXPECT_NEAR((touching[{p.a, p.b}]), p.area, 1e-6) << p.a << " against " << p.b;
    EXPECT_EQ(touching.size(), std::size(pairs));
}

// Grid lines on both axes, two span regions on the storey and one under the
// footings, two finishes: what a user of the model draws first.
TEST(Sample, GridSpansAndFinishesAreElements)
{
    auto project = OpenSample();
    ASSERT_NE(project, nullptr);
    SBuildingData* building = project->GetBuilding(kivsample::kBuildingID);
    const SMaterials& ms = building->GetInputData()->GetMaterials();
    int lines = 0, spans = 0, finishes = 0;
    for (int i = 0; i < ms.GetSize(); ++i) {
        const int code = ms.GetDataByIndex(i)->GetBaseParts();
        lines += code == 1;
        finishes += code == 22;
        spans += code == 23;
    }
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(spans, 3);
    EXPECT_EQ(finishes, 2);
}

}  // namespace
