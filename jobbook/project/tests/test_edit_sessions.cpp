// Editing sessions on a building of a project (tests/edit_project.h): the
// seeds of the editing fuzz targets, then sessions of 80 commands made at
// random in each of the four ways; after every command the project saved
// as a document and opened again shows the same elements and hosts, lists
// and statements.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

#include "jobbook/project/tests/edit_project.h"

namespace {

std::string RunSession(const std::vector<uint8_t>& bytes) {
    editproject::EditProject p;
    return p.Run(bytes.data(), bytes.size());
}

// What the checks compare is there to compare: a bearing wall with its
// window among the elements, records in the statements, and a saved and
// reopened project that shows them.
TEST(ProjectEditSessions, TheBuildingHoldsWhatTheChecksCompare) {
    editproject::EditProject p;
    SInputData& input = *p.building->GetInputData();
    const editsession::Shown shown = editsession::Show(input.GetList(), input.GetMaterials(), true);
    int bearing = 0, onBearing = 0;
    for (const auto& [id, e] : shown.elements) {
        if (std::get<0>(e) == std::string("SBearingWall")) ++bearing;
        const auto host = shown.elements.find(std::get<1>(e));
        if (host != shown.elements.end() && std::get<0>(host->second) == std::string("SBearingWall")) ++onBearing;
    }
    EXPECT_EQ(bearing, 1);
    EXPECT_EQ(onBearing, 1);
    EXPECT_EQ(shown.floors.size(), 3u);
    EXPECT_FALSE(editproject::Statements(p.project).empty());
    EXPECT_EQ(p.SaveAndReopen(), "");
}

TEST(ProjectEditSessions, SeedsKeepTheProjectWhole) {
    const auto seeds = editsession::SeedSessions(std::filesystem::path(__FILE__).parent_path().parent_path() / "fuzz" /
                                                 "corpus" / "edit_sessions");
    for (const auto& [name, bytes] : seeds) EXPECT_EQ(RunSession(bytes), "") << name;
    EXPECT_GT(seeds.size(), 0u);
}

TEST(ProjectEditSessions, GeneratedSessionsKeepTheProjectWhole) {
    std::mt19937 rng(20261217);
    const editsession::GeneratedRun run =
        editsession::RunGenerated(rng, editsession::SessionsPerWay(60, 20), "p", RunSession);
    for (const std::string& fault : run.first) ADD_FAILURE() << fault;
    EXPECT_EQ(run.faults, 0);
}

}  // namespace
