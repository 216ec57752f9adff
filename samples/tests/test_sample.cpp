// The committed sample is what the generator makes now: the same bytes for
// the document and the cabinet, twice in a row; its estimation matches its
// solids.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "jobbook/estimation/concretereport.h"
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
#include "object/solid.h"
#include "samples/sample/samplebuilding.h"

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
    // Four columns, two girders, the slab, the wall, four footings and the staircase.
    EXPECT_EQ(m.bodies, 13);
    EXPECT_GT(m.concrete, 0.0);
    EXPECT_GT(m.formwork, 0.0);
    const SEstimationData* data = building->GetActualEstimationData();
    ASSERT_NE(data, nullptr);
    double volume = 0.0;
    for (INT_PTR i = 0; i < data->m_ConcreteReport.m_ConcreteData.GetSize(); ++i)
        volume += data->m_ConcreteReport.m_ConcreteData[i]->GetVolume();
    EXPECT_NEAR(volume / 1e9, m.concrete, 1e-9);
    // Each footing has its pit, levelling concrete and broken stone; the wall its window.
    EXPECT_EQ(data->m_EarthWorkReport.m_Excavation.GetSize(), 4);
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

// The count and length report: four footings and columns, 4 x 3 m of
// column, two girders and a wall along the 8 m frame, one window; the
// viewers' points and runs match the records one for one.
TEST(Sample, CountsAndLengths)
{
    auto project = OpenSample();
    ASSERT_NE(project, nullptr);
    SBuildingData* building = project->GetBuilding(kivsample::kBuildingID);
    const SEntityReport& r = building->GetActualEstimationData()->m_EntityReport;
    constexpr DWORD any = estimation::kAnyEntity;
    EXPECT_EQ(r.m_FoundationPiece.GetSize(), 4);
    EXPECT_EQ(r.m_ColumnPiece.GetSize(), 4);
    EXPECT_EQ(r.m_OpeningPiece.GetSize(), 1);
    EXPECT_NEAR(r.GetColumnLength(any, any, any), 4 * 3000.0, 1e-6);
    ASSERT_EQ(r.m_GirderLength.GetSize(), 2);
    ASSERT_EQ(r.m_WallLength.GetSize(), 1);
    for (const SEntityListLengthData* run : {r.m_GirderLength[0], r.m_GirderLength[1], r.m_WallLength[0]}) {
        EXPECT_GE(run->GetLength(), 8000.0 - 600.0);
        EXPECT_LE(run->GetLength(), 8000.0 + 600.0);
    }
    const SEntityList& counted = building->GetActualEstimationData()->m_EntityList;
    EXPECT_TRUE(counted.IsColumnPieceEstimated(r.m_ColumnPiece[0]->GetListID()));
    EXPECT_TRUE(counted.IsWallEstimated(r.m_WallLength[0]->GetListID()));

    const SObjectsData* objects = building->GetActualObjectsData();
    EXPECT_EQ(objects->GetEntityPoints(0)->GetSize(), 4);
    EXPECT_EQ(objects->GetEntityPoints(2)->GetSize(), 4);
    EXPECT_EQ(objects->GetEntityPoints(8)->GetSize(), 1);
    EXPECT_EQ(objects->GetEntitySegments(3)->GetSize(), 4);
    EXPECT_EQ(objects->GetEntitySegments(4)->GetSize(), 2);
    EXPECT_EQ(objects->GetEntitySegments(5)->GetSize(), 1);
    EXPECT_NEAR((*objects->GetEntitySegments(3))[0]->GetLength(), 3000.0, 1e-6);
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
