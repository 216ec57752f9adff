// Editing sessions as a program drives them (see fuzz/edit_session.h): the
// seeds of the fuzz target, then sessions of 80 commands made at random in
// each of the four ways (with and without floor changes, with and without
// the program's protocol between commands). After every command the model
// is whole and the building saved and reopened shows the same; after every
// action undo gives back the model before its step, redo the model after
// it, and a refused action changes nothing.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdio>
#include <random>

#include <gtest/gtest.h>

#include "material/edit/fuzz/edit_session.h"

namespace {

// How often each command kind was given and changed something, over all sessions run.
std::vector<int> g_Given(editsession::Session::kEveryCommands), g_Changed(editsession::Session::kEveryCommands);

std::string RunSession(const std::vector<uint8_t>& bytes) {
    SList list;
    SMaterials ms;
    ms.Setup(&list);
    editsession::Session session(list, ms);
    editsession::Input in(bytes.data(), bytes.size());
    const std::string fault =
        session.Run(in, [&](const modelsnapshot::Snapshot& now) {
            return editsession::SaveAndReopen(list, session.Stored(), now);
        });
    for (int k = 0; k < editsession::Session::kEveryCommands; ++k) {
        g_Given[static_cast<size_t>(k)] += session.Given()[static_cast<size_t>(k)];
        g_Changed[static_cast<size_t>(k)] += session.Changed()[static_cast<size_t>(k)];
    }
    return fault.empty() ? "" : fault + " | " + session.Trace();
}

TEST(EditSessions, SeedsKeepTheModelWhole) {
    const auto seeds = editsession::SeedSessions(std::filesystem::path(__FILE__).parent_path().parent_path() / "fuzz" /
                                                 "corpus" / "edit_sessions");
    for (const auto& [name, bytes] : seeds) EXPECT_EQ(RunSession(bytes), "") << name;
    EXPECT_GT(seeds.size(), 0u);
}

// KIV_EDIT_REPLAY names one session file to run alone.
TEST(EditSessions, Replay) {
    const char* file = std::getenv("KIV_EDIT_REPLAY");
    if (!file) GTEST_SKIP();
    EXPECT_EQ(RunSession(editsession::ReadSession(file)), "");
}

TEST(EditSessions, GeneratedSessionsKeepTheModelWhole) {
    std::mt19937 rng(20261216);
    const editsession::GeneratedRun run =
        editsession::RunGenerated(rng, editsession::SessionsPerWay(340, 40), "w", RunSession);
    for (const std::string& fault : run.first) ADD_FAILURE() << fault;
    EXPECT_EQ(run.faults, 0);
    // Every kind of command that edits changed the model in some sessions
    // (the trim and the cut included; selections, renames and the choice of
    // floor change neither the elements nor the history): the sessions reach
    // what they are meant to test.
    for (int k = 0; k < editsession::Session::kEveryCommands; ++k) {
        if (std::getenv("KIV_EDIT_STATS"))
            std::printf("command %2d: given %6d, changed %6d\n", k, g_Given[static_cast<size_t>(k)],
                        g_Changed[static_cast<size_t>(k)]);
        if (k > 2 && k != 20 && k != 21) {
            EXPECT_GT(g_Changed[static_cast<size_t>(k)], 0) << "command " << k;
        }
    }
}

}  // namespace
