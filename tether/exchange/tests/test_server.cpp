// The exchange socket's server side over loopback TCP, against plain
// clients of the test that write exact bytes and read what comes back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "jobbook/project/buildingtable.h"
#include "jobbook/project/projecttable.h"
#include "morv/net/tests/loopback.h"
#include "morv/registry.h"
#include "platform/tests/db_testenv.h"
#include "tether/exchange/tether.h"

namespace {

using loopback::Bytes;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

Bytes Request(DWORD module, DWORD request, std::initializer_list<DWORD> payload) {
    const std::vector<DWORD> values(payload);
    return tether::MakeRequest(module, request, values.data(), values.size());
}

// A serving object on a free loopback port, with a temp folder of its own
// (the connections' buffer files go there) and a user data folder of its
// own (the embedded database).
class ExchangeServer : public ::testing::Test {
protected:
    void SetUp() override {
        previousTmp = getenv("TMPDIR") ? getenv("TMPDIR") : "";
        tmp = home.path + "/tmp";
        fs::create_directories(tmp);
        setenv("TMPDIR", tmp.c_str(), 1);
        server.reset(new Server);
        server->SetRequestTimeout(1);
        ASSERT_TRUE(server->HostServer(0, u"127.0.0.1"));
        CStringW address;
        ASSERT_TRUE(server->GetSockName(address, port));
        EXPECT_EQ(address, CStringW(u"127.0.0.1"));
    }
    void TearDown() override {
        server.reset();
        if (previousTmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", previousTmp.c_str(), 1);
    }

    // Writes the bytes and ends the request, then reads until the server closes (at most waitMs).
    Bytes Exchange(const Bytes& request, int waitMs = 3000) {
        const int fd = loopback::RawConnect(port);
        if (!request.empty()) loopback::RawWrite(fd, request);
        ::shutdown(fd, SHUT_WR);  // the request is all there is
        const auto start = Clock::now();
        Bytes reply = loopback::RawRead(fd, 1 << 16, waitMs);
        closedInTime = Clock::now() - start < std::chrono::milliseconds(waitMs - 200);
        ::close(fd);
        return reply;
    }

    int FilesInTmp() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(tmp)) ++n;
        return n;
    }

    struct Server : CTether {
        Server() : CTether(Module0) {}
    };

    dbtest::TempDir home;
    std::string tmp, previousTmp;
    std::unique_ptr<Server> server;
    UINT port = 0;
    bool closedInTime = false;
};

TEST_F(ExchangeServer, CompanyUploadIsAnsweredWithAnEmptySuccess) {
    for (DWORD module : {5u, 6u, 7u}) {
        EXPECT_EQ(Exchange(Request(module, 11, {1234})), (Bytes{0x0E, 0, 0, 0, 0x10, 0, 0, 0, 0x02, 0, 0, 0, 0, 0}))
            << module;
        EXPECT_TRUE(closedInTime);
    }
}

TEST_F(ExchangeServer, ProjectUploadFailures) {
    // 17, 2c + 14 bytes: "ウェブサーバーへの接続に失敗しました" has 18 characters.
    const Bytes reply = Exchange(Request(5, 12, {0x7FFFFFFF}));
    ASSERT_EQ(reply.size(), 50u);
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 12), (Bytes{50, 0, 0, 0, 17, 0, 0, 0, 38, 0, 0, 0}));
    EXPECT_EQ(tether::ReplyText(reply.data() + 12, 38), CString(u"ウェブサーバーへの接続に失敗しました"));
    EXPECT_EQ(Exchange(Request(6, 12, {0x7FFFFFFF})), reply);
    // The project ID never comes.
    EXPECT_EQ(Exchange({16, 0, 0, 0, 5, 0, 0, 0, 12, 0, 0, 0, 1, 2}),
              tether::MakeReply(17, CString(u"何らかのネットワークエラーが発生しました")));
}

TEST_F(ExchangeServer, RequestsThatGetNoAnswer) {
    struct Case {
        const char* name;
        Bytes request;
    } cases[] = {
        {"(7, 12)", Request(7, 12, {0x7FFFFFFF})},
        {"(5, 13) status", Request(5, 13, {1})},
        {"(5, 19) delete", Request(5, 19, {1, 0})},
        {"(0, 11)", Request(0, 11, {1})},
        {"(8, 11)", Request(8, 11, {1})},
        {"(5, 18)", Request(5, 18, {1})},
        {"upload project long form", Request(5, 12, {0x7FFFFFFF, 0, 0})},
        {"upload project of 8 bytes", Request(5, 12, {0x7FFFFFFF, 0})},
        {"upload company of 8 bytes", Request(5, 11, {1, 2})},
        {"upload company without payload", Request(5, 11, {})},
        {"total length below the header", {4, 0, 0, 0, 5, 0, 0, 0, 11, 0, 0, 0, 1, 0, 0, 0}},
        {"total length 0xFFFFFFFF", {0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0, 11, 0, 0, 0, 1, 0, 0, 0}},
        {"only the total length", {16, 0, 0, 0}},
        {"half the total length", {16, 0}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        const int fd = loopback::RawConnect(port);
        if (!c.request.empty()) loopback::RawWrite(fd, c.request);
        ::shutdown(fd, SHUT_WR);  // the request is all there is
        const auto start = Clock::now();
        EXPECT_TRUE(loopback::RawRead(fd, 1, 3000).empty()) << c.name;
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500)) << c.name;
        ::close(fd);
    }
    // The server still serves.
    EXPECT_EQ(Exchange(Request(5, 11, {1})).size(), 14u);
}

TEST_F(ExchangeServer, OnlyTheFirstRequestOfAConnectionIsServed) {
    const Bytes one = Request(5, 11, {1});
    Bytes two = one;
    two.insert(two.end(), one.begin(), one.end());
    EXPECT_EQ(Exchange(two).size(), 14u);
    EXPECT_TRUE(closedInTime);
}

TEST_F(ExchangeServer, StalledPeerIsDroppedAfterTheRequestTimeLimit) {
    // Three bytes of a request, then silence: the connection is closed
    // after the time limit without an answer.
    const int stalled = loopback::RawConnect(port);
    loopback::RawWrite(stalled, {16, 0, 0});
    const auto start = Clock::now();
    // A second peer waits behind it and is served then.
    EXPECT_EQ(Exchange(Request(5, 11, {1}), 4000).size(), 14u);
    const auto took = Clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(800));
    EXPECT_LT(took, std::chrono::milliseconds(2500));
    EXPECT_TRUE(loopback::RawRead(stalled, 1, 500).empty());
    ::close(stalled);
}

TEST_F(ExchangeServer, SilentPeerHoldsTheServerOnlyUntilTheRequestTimeLimit) {
    // Connected, never sending and never closing: after the 1 s limit the
    // next peer is served.
    const int silent = loopback::RawConnect(port);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // accepted first
    const auto start = Clock::now();
    EXPECT_EQ(Exchange(Request(5, 11, {1}), 4000).size(), 14u);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000));
    EXPECT_TRUE(loopback::RawRead(silent, 1, 500).empty());
    ::close(silent);
}

TEST_F(ExchangeServer, StoppingEndsAStalledConnectionAtOnce) {
    server->SetRequestTimeout(60);
    const int stalled = loopback::RawConnect(port);
    loopback::RawWrite(stalled, {16, 0, 0, 0, 5});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // being served
    const auto start = Clock::now();
    server.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500));  // long before the 60 s limit
    EXPECT_TRUE(loopback::RawRead(stalled, 1, 1000).empty());
    ::close(stalled);
}

TEST_F(ExchangeServer, ListeningAgainOrClosingJoinsTheThread) {
    EXPECT_TRUE(server->IsServing());
    server->StopListening();
    EXPECT_FALSE(server->IsServing());
    // The socket still listens; a new thread serves it.
    ASSERT_TRUE(server->Listen(5));
    ASSERT_TRUE(server->Listen(5));
    EXPECT_EQ(Exchange(Request(5, 11, {1})).size(), 14u);
    server->Close();
    EXPECT_FALSE(server->IsServing());
    EXPECT_FALSE(server->IsOpen());
    // Listening needs an open socket.
    WSASetLastError(0);
    EXPECT_FALSE(server->Listen(5));
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
}

TEST_F(ExchangeServer, NoBufferFileIsLeftBehind) {
    for (int i = 0; i < 3; ++i) Exchange(Request(5, 11, {1}));
    Exchange(Request(7, 12, {1}));
    Exchange({16, 0});
    EXPECT_EQ(FilesInTmp(), 0);
}

TEST_F(ExchangeServer, ProjectUploadWithTheDatabase) {
    if (platform::db::IsDataSourceConfigured(platform::db::kSystemDataSource))
        GTEST_SKIP() << "a configured \"Kiv Document\" is not the test's to write";
    DWORD projectID = 0;
    {
        CDatabase db;
        ASSERT_TRUE(db.OpenEx(u"DSN=Kiv Document", 0));
        SProjectData project;
        project.Name = u"案件";
        ASSERT_TRUE(SProjectTable::CreateData(&project, &db, 1));
        projectID = project.ProjectID;
        SBuildingData building;
        building.ProjectID = projectID;
        building.Name = u"棟";
        ASSERT_TRUE(SBuildingTable::CreateData(&building, &db, 1));
    }
    // A project that exists is prepared without an answer; one that does
    // not exist gets none either. Neither leaves a file behind.
    EXPECT_TRUE(Exchange(Request(5, 12, {projectID})).empty());
    EXPECT_TRUE(closedInTime);
    EXPECT_TRUE(Exchange(Request(5, 12, {projectID + 1000})).empty());
    EXPECT_TRUE(closedInTime);
    EXPECT_EQ(FilesInTmp(), 0);
}

TEST_F(ExchangeServer, ProjectUploadWithoutTheDatabase) {
    if (platform::db::IsDataSourceConfigured(platform::db::kSystemDataSource))
        GTEST_SKIP() << "a configured \"Kiv Document\" may open";
    // The user's data folder cannot be made: the embedded database does not open.
    const std::string blocker = home.path + "/blocked";
    std::ofstream(blocker) << "x";
    setenv("XDG_DATA_HOME", blocker.c_str(), 1);
    EXPECT_EQ(Exchange(Request(5, 12, {77})), tether::MakeReply(17, CString(u"プロジェクトを開くことに失敗しました")));
}

TEST(ExchangeServerStart, Failures) {
    struct Server : CTether {
        Server() : CTether(Module0) {}
    };
    Server a;
    EXPECT_FALSE(a.HostServer(0, u"not an address"));
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    EXPECT_FALSE(a.IsOpen());
    EXPECT_FALSE(a.HostServer(70000));
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);

    Server b;
    ASSERT_TRUE(b.HostServer(0, u"127.0.0.1"));
    CStringW address;
    UINT port = 0;
    ASSERT_TRUE(b.GetSockName(address, port));
    Server c;
    EXPECT_FALSE(c.HostServer(static_cast<int>(port), u"127.0.0.1"));
    EXPECT_EQ(WSAGetLastError(), WSAEADDRINUSE);
    EXPECT_FALSE(c.IsOpen());
    EXPECT_FALSE(c.IsServing());
}

// Without an address the server takes the one the machine settings name,
// else the loopback address: the protocol has no login.
TEST(ExchangeServerStart, LoopbackUnlessTheSettingsNameAnAddress) {
    struct Server : CTether {
        Server() : CTether(Module0) {}
    };
    char dir[] = "/tmp/tetherlisten.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    setenv("MORV_MACHINE_REGISTRY_DIR", dir, 1);
    const CString path(u"SOFTWARE\\Morv\\Kivsuite\\Settings\\ExchangeListenAddress");
    struct Case {
        const char16_t* setting;  // null: none
        const char16_t* bound;
    } cases[] = {
        {nullptr, u"127.0.0.1"},
        {u"", u"127.0.0.1"},
        {u"0.0.0.0", u"0.0.0.0"},
        {u" 127.0.0.1 ", u"127.0.0.1"},
    };
    for (const Case& c : cases) {
        if (c.setting) ASSERT_TRUE(SRegKey::WriteString(HKEY_LOCAL_MACHINE, path, CString(c.setting)));
        Server server;
        ASSERT_TRUE(server.HostServer(0)) << CStringW(c.bound).ToUtf8();
        CStringW address;
        UINT port = 0;
        ASSERT_TRUE(server.GetSockName(address, port));
        EXPECT_EQ(address, CStringW(c.bound));
        EXPECT_NE(port, 0u);
    }
    // An address that is not one refuses to start.
    ASSERT_TRUE(SRegKey::WriteString(HKEY_LOCAL_MACHINE, path, CString(u"every interface")));
    Server server;
    EXPECT_FALSE(server.HostServer(0));
    EXPECT_FALSE(server.IsOpen());
    unsetenv("MORV_MACHINE_REGISTRY_DIR");
    std::filesystem::remove_all(dir);
}

}  // namespace
