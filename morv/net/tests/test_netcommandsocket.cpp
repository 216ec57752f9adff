// Command sockets: a server thread answers each record it receives, the
// one-shot send waits for the answer; damaged records end the connection.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "morv/net/netcommandsocket.h"
#include "morv/net/tests/loopback.h"

namespace {

constexpr UINT kReceive = WM_USER + 1;
constexpr UINT kClose = WM_USER + 2;

// Answers every record with one named REPLY holding the first group's
// Value doubled.
class AnswerWindow : public platform::os::Window {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        auto* socket = reinterpret_cast<SNetCommandSocket*>(wParam);
        if (message == kReceive) {
            const auto* record = reinterpret_cast<const SNetCommand*>(lParam);
            ++received;
            int value = 0;
            if (record->GetCommandInfoSize() > 0) record->GetCommandInfo(0)->GetCommandInfo("Value", value);
            SNetCommand reply("REPLY");
            auto* g = new SNetCommandInfo;
            g->SetCommandInfo("Value", value * 2);
            reply.AddCommandInfo(g);
            socket->SendNetCommand(&reply);
        } else if (message == kClose) {
            ++closes;
            lastError = static_cast<int>(lParam);
        }
        return 0;
    }
    std::atomic<int> received{0};
    std::atomic<int> closes{0};
    std::atomic<int> lastError{-1};
};

struct Server {
    std::atomic<UINT> port{0};
    std::atomic<bool> stop{false};
    std::atomic<int> received{0};
    std::atomic<int> closes{0};
    std::thread thread;

    void Start() {
        thread = std::thread([this] {
            AnswerWindow window;
            SSocket listener;
            port = loopback::Listen(listener);
            std::vector<std::unique_ptr<SNetCommandSocket>> peers;
            while (!stop) {
                SSocket::PumpSocketEvents(10);
                auto peer = std::make_unique<SNetCommandSocket>(kReceive, kClose, window.Handle());
                if (listener.Accept(peer.get())) peers.push_back(std::move(peer));
                received = window.received.load();
                closes = window.closes.load();
            }
        });
        WaitUntil([&] { return port != 0; }, "the server's port");
    }
    ~Server() {
        stop = true;
        if (thread.joinable()) thread.join();
    }
};

TEST(NetCommandSocketTest, OneShotSendWaitsForTheAnswer) {
    Server server;
    server.Start();
    for (int value : {1, 21, -5}) {
        SNetCommand record("ASK");
        auto* g = new SNetCommandInfo;
        g->SetCommandInfo("Value", value);
        record.AddCommandInfo(g);
        SNetCommand reply;
        ASSERT_TRUE(SNetCommandSocket::SendNetCommand(u"127.0.0.1", server.port, &record, &reply));
        EXPECT_EQ(reply.GetCommand(), CStringA("REPLY"));
        int doubled = 0;
        ASSERT_EQ(reply.GetCommandInfoSize(), 1);
        EXPECT_TRUE(reply.GetCommandInfo(0)->GetCommandInfo("Value", doubled));
        EXPECT_EQ(doubled, value * 2);
    }
    // Without a reply record the send alone decides.
    SNetCommand quiet("TELL");
    EXPECT_TRUE(SNetCommandSocket::SendNetCommand(u"127.0.0.1", server.port, &quiet, nullptr));
    WaitUntil([&] { return server.received >= 4; }, "four commands received");
    EXPECT_EQ(server.received, 4);
    WaitUntil([&] { return server.closes >= 4; }, "four connections closed");
    EXPECT_EQ(server.closes, 4) << "each connection's end reached the close message";
}

TEST(NetCommandSocketTest, UnconnectedAndDamaged) {
    SNetCommand record("X");
    SNetCommandSocket never;
    EXPECT_FALSE(never.SendNetCommand(&record));
    UINT port = 0;
    const int raw = loopback::RawListen(&port);
    ::close(raw);
    EXPECT_FALSE(SNetCommandSocket::SendNetCommand(u"127.0.0.1", port, &record, nullptr));

    // A record whose group count runs past its frame.
    loopback::EventLog log;
    SSocket listener;
    const UINT serverPort = loopback::Listen(listener);
    const int peer = loopback::RawConnect(serverPort);
    SNetCommandSocket server;
    loopback::Accept(listener, server);
    loopback::RawWrite(peer, {0x0B, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00});
    ::shutdown(peer, SHUT_WR);
    server.SetTimeout(2);
    SNetCommand got;
    EXPECT_FALSE(server.ReceiveNetCommand(&got));
    EXPECT_TRUE(log.Contains(u"SNetCommandSocket::OnReceive()"));
    ::close(peer);
}

}  // namespace
