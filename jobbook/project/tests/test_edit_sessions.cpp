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

// Sessions in each way (KIV_EDIT_SESSIONS asks for others): fewer under the
// sanitizers, which run a session some ten times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSessions = 20;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kSessions = 20;
#else
constexpr int kSessions = 60;
#endif
#else
constexpr int kSessions = 60;
#endif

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
    const std::filesystem::path seeds =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "fuzz" / "corpus" / "edit_sessions";
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(seeds)) {
        std::ifstream f(e.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_EQ(RunSession(bytes), "") << e.path().filename();
        ++n;
    }
    EXPECT_GT(n, 0);
}

TEST(ProjectEditSessions, GeneratedSessionsKeepTheProjectWhole) {
    const char* asked = std::getenv("KIV_EDIT_SESSIONS");
    const int sessions = asked ? std::atoi(asked) : kSessions;
    std::mt19937 rng(20261217);
    int faults = 0;
    for (uint8_t way = 0; way < 4; ++way)
        for (int s = 0; s < sessions; ++s) {
            std::vector<uint8_t> bytes{way};
            for (int i = 0; i < 400; ++i) bytes.push_back(static_cast<uint8_t>(rng()));
            const std::string fault = RunSession(bytes);
            if (fault.empty()) continue;
            if (++faults <= 5) ADD_FAILURE() << "way " << int(way) << " session " << s << ": " << fault;
            if (const char* dir = std::getenv("KIV_EDIT_FINDINGS")) {
                std::ofstream f(std::filesystem::path(dir) / ("p" + std::to_string(way) + "-" + std::to_string(s)),
                                std::ios::binary);
                f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            }
        }
    EXPECT_EQ(faults, 0);
}

}  // namespace
