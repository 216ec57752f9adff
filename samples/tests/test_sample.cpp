// The committed sample is what the generator makes now: the same bytes for
// the document and the cabinet, twice in a row; its estimation matches its
// solids.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "jobbook/estimation/concretereport.h"
#include "jobbook/estimation/estimationdata.h"
#include "jobbook/project/buildingdata.h"
#include "jobbook/project/kivfile.h"
#include "samples/sample/samplebuilding.h"

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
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

}  // namespace
