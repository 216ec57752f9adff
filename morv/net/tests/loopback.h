// Connections over loopback for the socket tests: a listening SSocket, a
// connected pair on one thread, and raw peers that write and read exact bytes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "morv/net/socket.h"
#include "platform/os/eventlog.h"
#include "platform/tests/waitfor.h"

namespace loopback {

using Bytes = std::vector<BYTE>;

// A listening socket on 127.0.0.1 and a free port.
inline UINT Listen(SSocket& server) {
    EXPECT_TRUE(server.Create(0, 1, nullptr));
    EXPECT_TRUE(server.Listen(8));
    CStringW address;
    UINT port = 0;
    EXPECT_TRUE(server.GetSockName(address, port));
    return port;
}

// The next connection to listener, taken into peer once it has come.
inline void Accept(SSocket& listener, SSocket& peer) {
    WaitUntil([&] { return listener.Accept(&peer) != FALSE; }, "a connection to accept");
}

// client connected to server's accepted peer, all on this thread.
inline void Pair(SSocket& listener, SSocket& client, SSocket& peer) {
    const UINT port = Listen(listener);
    ASSERT_TRUE(client.Connect(u"127.0.0.1", port));
    Accept(listener, peer);
}

// Pumps the thread's socket notices until done() holds.
template <class Done>
void PumpUntil(Done&& done, const char* what) {
    WaitUntil(done, what, [] { SSocket::PumpSocketEvents(20); });
}

// A plain socket of the test's own, connected to port.
inline int RawConnect(UINT port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    return fd;
}

// A plain listening socket; its port in *port.
inline int RawListen(UINT* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    EXPECT_EQ(::listen(fd, 4), 0);
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    *port = ntohs(sa.sin_port);
    return fd;
}

inline int RawAccept(int listenFd) { return ::accept(listenFd, nullptr, nullptr); }

inline void RawWrite(int fd, const Bytes& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        ASSERT_GT(n, 0);
        done += static_cast<size_t>(n);
    }
}

// Exactly n bytes, or what came before the peer closed. With waitMs, what
// came before that time passed too: for a check that nothing comes.
inline Bytes RawRead(int fd, size_t n, int waitMs = -1) {
    Bytes out;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (out.size() < n) {
        if (waitMs < 0) {
            if (!WaitReadable(fd)) break;
        } else {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            if (left <= 0) break;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) break;
        }
        BYTE block[65536];
        const ssize_t r = ::recv(fd, block, std::min(sizeof block, n - out.size()), 0);
        if (r <= 0) break;
        out.insert(out.end(), block, block + r);
    }
    return out;
}

inline Bytes Header(WORD total, WORD length, WORD mode) {
    return {BYTE(total), BYTE(total >> 8), BYTE(length), BYTE(length >> 8), BYTE(mode), BYTE(mode >> 8)};
}

// The socket layer logs every peer that misbehaves; the tests keep those
// entries in memory instead of the user's log.
inline platform::os::MemoryEventSink& QuietSink() {
    static platform::os::MemoryEventSink sink;
    return sink;
}
struct QuietLog : ::testing::Environment {
    void SetUp() override { platform::os::SetEventSink(&QuietSink()); }
    void TearDown() override { platform::os::SetEventSink(nullptr); }
};
inline ::testing::Environment* const kQuietLog = ::testing::AddGlobalTestEnvironment(new QuietLog);

// Installs a memory event log of its own for the test's lifetime.
struct EventLog {
    platform::os::MemoryEventSink sink;
    EventLog() { platform::os::SetEventSink(&sink); }
    ~EventLog() { platform::os::SetEventSink(&QuietSink()); }
    std::vector<std::u16string> Texts() {
        std::vector<std::u16string> out;
        for (const auto& r : sink.Records())
            for (const auto& s : r.strings) out.push_back(s);
        return out;
    }
    bool Contains(std::u16string_view part) {
        for (const auto& t : Texts())
            if (t.find(part) != std::u16string::npos) return true;
        return false;
    }
};

}  // namespace loopback
