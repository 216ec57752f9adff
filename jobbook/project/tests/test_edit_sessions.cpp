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
    const modelsnapshot::Snapshot shown = editsession::Session::Take(input.GetList(), input.GetMaterials());
    int bearing = 0, onBearing = 0;
    for (const auto& [id, e] : shown.elements) {
        if (e.cls == "SBearingWall") ++bearing;
        const auto host = shown.elements.find(e.parent);
        if (host != shown.elements.end() && host->second.cls == "SBearingWall") ++onBearing;
    }
    EXPECT_EQ(bearing, 1);
    EXPECT_EQ(onBearing, 1);
    EXPECT_EQ(shown.floors.size(), 3u);
    EXPECT_FALSE(editproject::Statements(p.project).empty());
    // The statements worked out anew show quantities on every floor.
    const std::map<std::string, long> anew = editproject::StatementsOf(input.GetList(), input.GetMaterials());
    for (const auto& f : shown.floors)
        EXPECT_GT(anew.count(".quantity.concrete@" + std::to_string(f.first) + "/0"), 0u) << f.first;
    EXPECT_EQ(p.SaveAndReopen(), "");
}

TEST(ProjectEditSessions, SeedsKeepTheProjectWhole) {
    const auto seeds = editsession::SeedSessions(std::filesystem::path(__FILE__).parent_path().parent_path() / "fuzz" /
                                                 "corpus" / "edit_sessions");
    for (const auto& [name, bytes] : seeds) EXPECT_EQ(RunSession(bytes), "") << name;
    EXPECT_GT(seeds.size(), 0u);
}

// KIV_EDIT_REPLAY names one session file to run alone.
TEST(ProjectEditSessions, Replay) {
    const char* file = std::getenv("KIV_EDIT_REPLAY");
    if (!file) GTEST_SKIP();
    EXPECT_EQ(RunSession(editsession::ReadSession(file)), "");
}

TEST(ProjectEditSessions, GeneratedSessionsKeepTheProjectWhole) {
    std::mt19937 rng(20261217);
    const editsession::GeneratedRun run =
        editsession::RunGenerated(rng, editsession::SessionsPerWay(34, 7), "p", RunSession);
    for (const std::string& fault : run.first) ADD_FAILURE() << fault;
    EXPECT_EQ(run.faults, 0);
}

}  // namespace
