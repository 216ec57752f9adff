// Editing sessions as a program drives them (see fuzz/edit_session.h): the
// seeds of the fuzz target, then sessions of 80 commands made at random in
// each of the four ways (with and without floor changes, with and without
// the program's protocol between commands). After every command the model
// is whole and the building saved and reopened shows the same.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdio>
#include <random>

#include <gtest/gtest.h>

#include "material/edit/fuzz/edit_session.h"

namespace {

// Sessions in each way (KIV_EDIT_SESSIONS asks for others): fewer under the
// sanitizers, which run a session some ten times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSessions = 100;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kSessions = 100;
#else
constexpr int kSessions = 600;
#endif
#else
constexpr int kSessions = 600;
#endif

// How often each command kind was given and changed something, over all sessions run.
std::vector<int> g_Given(editsession::Session::kCommands), g_Changed(editsession::Session::kCommands);

std::string RunSession(const std::vector<uint8_t>& bytes) {
    SList list;
    SMaterials ms;
    ms.Setup(&list);
    editsession::Session session(list, ms);
    editsession::Input in(bytes.data(), bytes.size());
    const std::string fault = session.Run(in, [&] { return editsession::SaveAndReopen(list, ms); });
    for (int k = 0; k < editsession::Session::kCommands; ++k) {
        g_Given[static_cast<size_t>(k)] += session.Given()[static_cast<size_t>(k)];
        g_Changed[static_cast<size_t>(k)] += session.Changed()[static_cast<size_t>(k)];
    }
    return fault.empty() ? "" : fault + " | " + session.Trace();
}

// A session of about `commands` commands in the way given (bits as in the
// session's first byte).
std::vector<uint8_t> Generated(std::mt19937& rng, uint8_t way, int commands) {
    std::vector<uint8_t> bytes{way};
    // A command takes one to about ten bytes.
    for (int i = 0; i < commands * 5; ++i) bytes.push_back(static_cast<uint8_t>(rng()));
    return bytes;
}

TEST(EditSessions, SeedsKeepTheModelWhole) {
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

// KIV_EDIT_REPLAY names one session file to run alone.
TEST(EditSessions, Replay) {
    const char* file = std::getenv("KIV_EDIT_REPLAY");
    if (!file) GTEST_SKIP();
    std::ifstream f(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(RunSession(bytes), "");
}

TEST(EditSessions, GeneratedSessionsKeepTheModelWhole) {
    const char* asked = std::getenv("KIV_EDIT_SESSIONS");
    const int sessions = asked ? std::atoi(asked) : kSessions;
    std::mt19937 rng(20261216);
    int faults = 0;
    for (uint8_t way = 0; way < 4; ++way)
        for (int s = 0; s < sessions; ++s) {
            const std::vector<uint8_t> bytes = Generated(rng, way, 80);
            const std::string fault = RunSession(bytes);
            if (fault.empty()) continue;
            if (++faults <= 5) ADD_FAILURE() << "way " << int(way) << " session " << s << ": " << fault;
            // KIV_EDIT_FINDINGS names a folder that takes each failing session.
            if (const char* dir = std::getenv("KIV_EDIT_FINDINGS")) {
                std::ofstream f(std::filesystem::path(dir) / ("w" + std::to_string(way) + "-" + std::to_string(s)),
                                std::ios::binary);
                f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            }
        }
    EXPECT_EQ(faults, 0);
    // Every kind of command that edits changed the model in some sessions
    // (the trim and the cut included; selections, renames and the choice of
    // floor change neither the elements nor the history): the sessions reach
    // what they are meant to test.
    for (int k = 0; k < editsession::Session::kCommands; ++k) {
        if (std::getenv("KIV_EDIT_STATS"))
            std::printf("command %2d: given %6d, changed %6d\n", k, g_Given[static_cast<size_t>(k)],
                        g_Changed[static_cast<size_t>(k)]);
        if (k > 2 && k != 20 && k != 21) EXPECT_GT(g_Changed[static_cast<size_t>(k)], 0) << "command " << k;
    }
}

}  // namespace
