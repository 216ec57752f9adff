// The exchange socket as a client over loopback TCP, against a peer of the
// test's own that writes exact bytes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "jobbook/project/projectdata.h"
#include "morv/net/tests/loopback.h"
#include "morv/registry.h"
#include "tether/exchange/tether.h"

namespace {

using loopback::Bytes;
using Clock = std::chrono::steady_clock;

const CString kNetwork(tether::kNetworkErrorText);
const CString kUnknown(tether::kUnknownMessageText);
const CString kInternal(tether::kInternalErrorText);

Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Bytes U32(DWORD v) {
    tether::Bytes b;
    tether::PutUInt32(b, v);
    return b;
}

// A client connected to a plain peer of the test.
struct Connection {
    Connection() {
        UINT port = 0;
        listenFd = loopback::RawListen(&port);
        client.reset(CTether::CreateOne(CTether::Module5));
        EXPECT_TRUE(client->Create(0, 1, nullptr));
        EXPECT_TRUE(client->Connect(u"127.0.0.1", port));
        peer = loopback::RawAccept(listenFd);
    }
    ~Connection() {
        client.reset();
        if (peer >= 0) ::close(peer);
        ::close(listenFd);
    }
    void ClosePeer() {
        ::close(peer);
        peer = -1;
    }
    int listenFd = -1;
    int peer = -1;
    std::unique_ptr<CTether> client;
};

TEST(ExchangeClient, CreateOne) {
    EXPECT_EQ(CTether::CreateOne(static_cast<CTether::ModuleType>(9)), nullptr);
    EXPECT_EQ(CTether::CreateOne(static_cast<CTether::ModuleType>(-1)), nullptr);
    std::unique_ptr<CTether> t(CTether::CreateOne(CTether::Module8));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetModuleType(), CTether::Module8);
    EXPECT_EQ(t->GetTimeout(), 600);
    EXPECT_FALSE(t->IsCompressEnabled());
    EXPECT_FALSE(t->IsOpen());
}

int g_startups = 0;
bool FailingStartup() {
    ++g_startups;
    return false;
}
bool WorkingStartup() {
    ++g_startups;
    return true;
}

TEST(ExchangeClient, FailedStartupIsTriedAgain) {
    g_startups = 0;
    const auto previous = CTether::SetStartup(&FailingStartup);
    EXPECT_EQ(CTether::CreateOne(CTether::Module5), nullptr);
    EXPECT_EQ(CTether::CreateOne(CTether::Module5), nullptr);
    EXPECT_EQ(g_startups, 2);
    CTether::SetStartup(&WorkingStartup);
    std::unique_ptr<CTether> a(CTether::CreateOne(CTether::Module5));
    std::unique_ptr<CTether> b(CTether::CreateOne(CTether::Module5));
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(g_startups, 3);  // once it worked, never again
    CTether::SetStartup(previous);
}

TEST(ExchangeClient, RepliesAsTheyArrive) {
    struct Case {
        const char* name;
        Bytes wire;
        int type;
        CString text;
    } cases[] = {
        {"progress", tether::MakeReply(14, CString(u"0.25")), 14, CString(u"0.25")},
        {"info", tether::MakeReply(15, CString(u"処理中です")), 15, CString(u"処理中です")},
        {"empty success", tether::MakeReply(16, CString()), 16, CString()},
        {"failed", tether::MakeReply(17, CString(u"だめ")), 17, CString(u"だめ")},
        {"text up to its NUL", Cat(Cat(U32(20), U32(16)), Cat(U32(8), {'a', 0, 0, 0, 'b', 0, 0, 0})), 16, CString(u"a")},
        {"text length 0", Cat(Cat(U32(12), U32(16)), U32(0)), 16, CString()},
        {"type 18 on the wire", tether::MakeReply(18, CString(u"x")), 18, kUnknown},
        {"unknown type", tether::MakeReply(99, CString(u"x")), 18, kUnknown},
        {"text length off by two", Cat(Cat(U32(16), U32(16)), Cat(U32(2), {'a', 0, 0, 0})), 18, kInternal},
        {"total length below the header", Cat(Cat(U32(4), U32(16)), U32(2)), 18, kInternal},
        {"total length 0xFFFFFFFF", Cat(Cat(U32(0xFFFFFFFF), U32(16)), U32(0xFFFFFFF3)), 18, kInternal},
        {"text beyond the limit", Cat(Cat(U32(tether::kMaxReplyText + 14), U32(16)), U32(tether::kMaxReplyText + 2)),
         18, kInternal},
    };
    for (const Case& c : cases) {
        Connection conn;
        loopback::RawWrite(conn.peer, c.wire);
        const CTether::Reply r = conn.client->WaitForReturning();
        EXPECT_EQ(r.first, c.type) << c.name;
        EXPECT_EQ(r.second, c.text) << c.name;
    }
}

TEST(ExchangeClient, DamagedOrShortReplies) {
    struct Case {
        const char* name;
        Bytes wire;
        CString text;
    } cases[] = {
        {"nothing", {}, kNetwork},
        {"half a header", {0x0E, 0, 0, 0, 0x10, 0}, kNetwork},
        {"header only", Cat(U32(14), U32(16)), kInternal},
        {"text length cut", Cat(Cat(U32(14), U32(16)), {2, 0}), kInternal},
        {"text cut", Cat(Cat(U32(20), U32(16)), Cat(U32(8), {'a', 0, 'b'})), kInternal},
    };
    for (const Case& c : cases) {
        Connection conn;
        if (!c.wire.empty()) loopback::RawWrite(conn.peer, c.wire);
        conn.ClosePeer();
        const auto start = Clock::now();
        const CTether::Reply r = conn.client->WaitForReturning();
        EXPECT_EQ(r.first, 18) << c.name;
        EXPECT_EQ(r.second, c.text) << c.name;
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(2)) << c.name;
    }
}

TEST(ExchangeClient, ReplyInPiecesIsReadWhole) {
    Connection conn;
    const Bytes wire = tether::MakeReply(16, CString(u"1\t2\t3"));
    std::thread writer([&] {
        for (BYTE b : wire) {
            loopback::RawWrite(conn.peer, {b});
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const CTether::Reply r = conn.client->WaitForReturning();
    writer.join();
    EXPECT_EQ(r.first, 16);
    EXPECT_EQ(r.second, CString(u"1\t2\t3"));
}

TEST(ExchangeClient, StalledServerEndsWithANetworkError) {
    Connection conn;
    conn.client->SetTimeout(1);
    // Half a header, then nothing.
    loopback::RawWrite(conn.peer, {0x0E, 0, 0});
    const auto start = Clock::now();
    const CTether::Reply r = conn.client->WaitForReturning();
    const auto took = Clock::now() - start;
    EXPECT_EQ(r, CTether::Reply(18, kNetwork));
    EXPECT_GE(took, std::chrono::milliseconds(900));
    EXPECT_LT(took, std::chrono::seconds(3));
}

TEST(ExchangeClient, StalledTextEndsWithAnInternalError) {
    Connection conn;
    conn.client->SetTimeout(1);
    loopback::RawWrite(conn.peer, Cat(Cat(U32(20), U32(15)), Cat(U32(8), {'a', 0})));
    const auto start = Clock::now();
    EXPECT_EQ(conn.client->WaitForReturning(), CTether::Reply(18, kInternal));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
}

TEST(ExchangeClient, AbortFromAnotherThreadEndsTheWait) {
    Connection conn;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        conn.client->Abort();
    });
    const auto start = Clock::now();
    const CTether::Reply r = conn.client->WaitForReturning();
    stopper.join();
    EXPECT_EQ(r, CTether::Reply(18, kNetwork));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
}

TEST(ExchangeClient, BytesTheSocketLayerAlreadyTookAreRead) {
    Connection conn;
    const Bytes wire = Cat(tether::MakeReply(14, CString(u"0.5")), tether::MakeReply(16, CString(u"done")));
    loopback::RawWrite(conn.peer, wire);
    // The thread's socket events move what arrived into the receive file.
    loopback::PumpUntil([&] { return conn.client->GetUnreadFileBytes() >= wire.size(); }, "the replies in the file");
    ASSERT_EQ(conn.client->GetUnreadFileBytes(), wire.size());
    EXPECT_EQ(conn.client->WaitForReturning(), CTether::Reply(14, CString(u"0.5")));
    EXPECT_EQ(conn.client->WaitForReturning(), CTether::Reply(16, CString(u"done")));
    EXPECT_EQ(conn.client->GetUnreadFileBytes(), 0u);
}

TEST(ExchangeClient, UploadConversation) {
    Connection conn;
    const DWORD ids[] = {11, 12, 13};
    const Bytes request = tether::MakeUploadRequest(42, ids, 3);
    ASSERT_EQ(conn.client->Send(request.data(), static_cast<int>(request.size())), 36);
    EXPECT_EQ(loopback::RawRead(conn.peer, 36), request);
    loopback::RawWrite(conn.peer, Cat(Cat(tether::MakeReply(14, CString(u"0")), tether::MakeReply(15, CString(u"ok"))),
                                      tether::MakeReply(16, CString(u"id=0123"))));
    std::vector<int> types;
    CString last;
    for (;;) {
        const CTether::Reply r = conn.client->WaitForReturning();
        types.push_back(r.first);
        last = r.second;
        if (tether::IsFinalReply(r.first)) break;
    }
    EXPECT_EQ(types, (std::vector<int>{14, 15, 16}));
    EXPECT_EQ(last, CString(u"id=0123"));
}

TEST(ExchangeClient, LargeRequestIsSentWhole) {
    Connection conn;
    const Bytes big(4 << 20, 0x5A);
    Bytes got;
    std::thread reader([&] { got = loopback::RawRead(conn.peer, big.size()); });
    EXPECT_EQ(conn.client->Send(big.data(), static_cast<int>(big.size())), static_cast<int>(big.size()));
    reader.join();
    EXPECT_EQ(got, big);
}

TEST(ExchangeClient, SendToAPeerThatDoesNotReadEndsInTime) {
    Connection conn;
    conn.client->SetTimeout(1);
    const Bytes big(32 << 20, 0x5A);
    const auto start = Clock::now();
    const int sent = conn.client->Send(big.data(), static_cast<int>(big.size()));
    EXPECT_GT(sent, 0);
    EXPECT_LT(sent, static_cast<int>(big.size()));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
}

TEST(ExchangeClient, SendOnAClosedSocketFails) {
    std::unique_ptr<CTether> t(CTether::CreateOne(CTether::Module5));
    const BYTE b[4] = {};
    EXPECT_EQ(t->Send(b, 4), -1);
    EXPECT_EQ(t->WaitForReturning(), CTether::Reply(18, kNetwork));
}

// ---- the buildings status query ------------------------------------------------------------

TEST(ExchangeStatus, NullProjectMakesNoConnection) {
    UINT port = 0;
    const int listenFd = loopback::RawListen(&port);
    CTether* socket = nullptr;
    EXPECT_EQ(CTether::GetBuildingsStatus(nullptr, socket, u"127.0.0.1", port), CTether::Reply(18, CString()));
    EXPECT_EQ(socket, nullptr);
    pollfd p{listenFd, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 50), 0);  // nobody connected
    ::close(listenFd);
}

TEST(ExchangeStatus, NoServer) {
    UINT port = 0;
    ::close(loopback::RawListen(&port));  // a port where nothing listens
    SProjectData project;
    CTether* socket = CTether::CreateOne(CTether::Module5);  // one held before is deleted
    EXPECT_EQ(CTether::GetBuildingsStatus(&project, socket, u"127.0.0.1", port),
              CTether::Reply(17, CString(u"サーバーへの接続に失敗しました(0)")));
    EXPECT_EQ(socket, nullptr);
}

TEST(ExchangeStatus, OneRequestOneReply) {
    UINT port = 0;
    const int listenFd = loopback::RawListen(&port);
    Bytes received;
    std::thread server([&] {
        const int fd = loopback::RawAccept(listenFd);
        received = loopback::RawRead(fd, 16);
        // The status, then a further reply that the query does not read.
        loopback::RawWrite(fd, Cat(tether::MakeReply(16, CString(u"1\t5\t6\tA\tnull\tnull\t45000.5\tnull")),
                                   tether::MakeReply(15, CString(u"extra"))));
        loopback::RawRead(fd, 1);  // until the client closes
        ::close(fd);
    });
    SProjectData project;
    project.ProjectID = 0x0102;
    CTether* socket = nullptr;
    const CTether::Reply r = CTether::GetBuildingsStatus(&project, socket, u"127.0.0.1", port);
    server.join();
    ::close(listenFd);
    EXPECT_EQ(socket, nullptr);
    EXPECT_EQ(received, (Bytes{0x10, 0, 0, 0, 5, 0, 0, 0, 0x0D, 0, 0, 0, 0x02, 0x01, 0, 0}));
    ASSERT_EQ(r.first, 16);
    CTether::BuildingArray rows;
    CTether::ParseBuildingsStatus(r.second, rows);
    ASSERT_EQ(rows.GetSize(), 1);
    EXPECT_EQ(rows[0].BuildingID, 5u);
}

TEST(ExchangeStatus, ServerAddressFromTheMachineSettings) {
    char dir[] = "/tmp/tetherreg.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    setenv("MORV_MACHINE_REGISTRY_DIR", dir, 1);
    const CString path(u"SOFTWARE\\Morv\\Kivsuite\\Settings\\ServerAddress");
    EXPECT_EQ(CTether::GetServerAddress(), CString(CTether::kDefaultServerHost));
    ASSERT_TRUE(SRegKey::WriteString(HKEY_LOCAL_MACHINE, path, CString(u"viewer.example.test")));
    EXPECT_EQ(CTether::GetServerAddress(), CString(u"viewer.example.test"));
    ASSERT_TRUE(SRegKey::WriteString(HKEY_LOCAL_MACHINE, path, CString()));
    EXPECT_EQ(CTether::GetServerAddress(), CString(CTether::kDefaultServerHost));
    unsetenv("MORV_MACHINE_REGISTRY_DIR");
    std::filesystem::remove_all(dir);
}

}  // namespace
