// The framed socket over loopback: the bytes on the wire, partial and large
// receives, encryption and compression, peers that close, stall or send
// damaged frames (each ends with a clear result and no hang), RSA frames,
// options and the event-log texts.
#include <gtest/gtest.h>

#include <chrono>
#include <numeric>

#include <sys/ioctl.h>
#include <thread>

#include "morv/crypt/tests/testkeys.h"
#include "morv/net/socket.h"
#include "morv/net/tests/loopback.h"

namespace {

using loopback::Bytes;
using Clock = std::chrono::steady_clock;

Bytes Counting(size_t n) {
    Bytes v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<BYTE>(1 + i % 251);
    return v;
}

Bytes ReceiveExactly(SSocket& s, size_t n) {
    Bytes out(n);
    size_t got = 0;
    while (got < n) {
        const int r = s.Receive(out.data() + got, static_cast<int>(n - got));
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    out.resize(got);
    return out;
}

TEST(SocketTest, FramesOnTheWire) {
    UINT port = 0;
    const int raw = loopback::RawListen(&port);
    SSocket client;
    ASSERT_TRUE(client.Connect(u"127.0.0.1", port));
    const int peer = loopback::RawAccept(raw);

    EXPECT_EQ(client.Send("", 0), 0);
    EXPECT_EQ(client.Send("abc", 3), 3);
    const Bytes zeros(1000, 0);
    client.EnableCompress(TRUE);
    EXPECT_EQ(client.Send(zeros.data(), 1000), 1000);

    Bytes expected = loopback::Header(6, 0, 0);
    for (BYTE b : loopback::Header(9, 3, 0)) expected.push_back(b);
    for (char c : std::string("abc")) expected.push_back(static_cast<BYTE>(c));
    for (BYTE b : loopback::Header(14, 1000, 1)) expected.push_back(b);
    for (int i = 0; i < 7; ++i) expected.push_back(0x7F);
    expected.push_back(0x67);
    EXPECT_EQ(loopback::RawRead(peer, expected.size()), expected);
    ::close(peer);
    ::close(raw);
}

TEST(SocketTest, SendLimitsAndOptions) {
    loopback::EventLog log;
    SSocket listener, client, peer;
    loopback::Pair(listener, client, peer);

    const Bytes big = Counting(65530);
    EXPECT_EQ(client.Send(big.data(), 65529), 65529);
    EXPECT_EQ(client.Send(big.data(), 65530), -1);
    EXPECT_TRUE(log.Contains(u"SSocket::Send()\nバッファの作成に失敗しました!!"));
    EXPECT_EQ(ReceiveExactly(peer, 65529), Bytes(big.begin(), big.begin() + 65529));

    EXPECT_EQ(client.SetTimeout(65536), -1);
    EXPECT_EQ(client.GetTimeout(), 30);
    EXPECT_EQ(client.SetTimeout(-1), -1);
    EXPECT_EQ(client.SetTimeout(0), 0);
    EXPECT_EQ(client.SetTimeout(65535), 65535);
    EXPECT_TRUE(client.EnableCompress(TRUE));
    EXPECT_TRUE(client.IsCompressEnabled());
    EXPECT_FALSE(client.IsListeningSocket());
    EXPECT_TRUE(listener.IsListeningSocket());

    SSocket closed;
    EXPECT_EQ(closed.Send("x", 1), -1);
    EXPECT_EQ(WSAGetLastError(), WSAENOTCONN);
    char c;
    EXPECT_EQ(closed.Receive(&c, 1), -1);
    EXPECT_EQ(WSAGetLastError(), WSAENOTCONN);
    EXPECT_FALSE(closed.Listen());
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    EXPECT_FALSE(closed.Create(1, 1, u"not an address"));
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
}

TEST(SocketTest, PartialAndLargeReceives) {
    SSocket listener, client, peer;
    loopback::Pair(listener, client, peer);

    // Fewer bytes than a frame holds: the rest comes from the memory buffer.
    const Bytes hundred = Counting(100);
    ASSERT_EQ(client.Send(hundred.data(), 100), 100);
    BYTE part[100];
    ASSERT_EQ(peer.Receive(part, 30), 30);
    EXPECT_EQ(peer.GetUnreadFileBytes(), 0u);
    EXPECT_FALSE(peer.IsBufferEmpty());
    ASSERT_EQ(peer.Receive(part + 30, 70), 70);
    EXPECT_EQ(Bytes(part, part + 100), hundred);
    EXPECT_TRUE(peer.IsBufferEmpty());

    // A frame larger than the 49152-byte memory buffer enlarges it.
    const Bytes big = Counting(60000);
    ASSERT_EQ(client.Send(big.data(), 60000), 60000);
    Bytes first(100);
    ASSERT_EQ(peer.Receive(first.data(), 100), 100);
    Bytes rest = ReceiveExactly(peer, 59900);
    first.insert(first.end(), rest.begin(), rest.end());
    EXPECT_EQ(first, big);

    // Bytes still on the connection, as the system counts them.
    client.Send("xyz", 3);
    DWORD waiting = 0;
    bool counted = true;
    WaitUntil([&] { return !(counted = peer.IOCtl(FIONREAD, &waiting) != FALSE) || waiting != 0; },
              "bytes on the connection");
    ASSERT_TRUE(counted);
    EXPECT_EQ(waiting, 9u);
    EXPECT_EQ(ReceiveExactly(peer, 3), (Bytes{'x', 'y', 'z'}));

    // Several frames in one request; empty frames deliver nothing.
    client.Send("ab", 2);
    client.Send("", 0);
    client.Send("cd", 2);
    EXPECT_EQ(ReceiveExactly(peer, 4), (Bytes{'a', 'b', 'c', 'd'}));
}

TEST(SocketTest, EncryptedAndCompressedTransfers) {
    SAesKeyBase<8> key;
    for (int i = 0; i < 32; ++i) key.GetBytes()[i] = static_cast<BYTE>(i * 3);
    SSocket listener, client, peer;
    loopback::Pair(listener, client, peer);
    client.EnableCryptogram(&key);
    client.EnableCompress(TRUE);
    peer.EnableCryptogram(&key);
    EXPECT_TRUE(peer.IsCryptogramEnabled());

    Bytes data = Counting(30000);
    std::fill(data.begin() + 1000, data.begin() + 20000, 0);
    ASSERT_EQ(client.Send(data.data(), 30000), 30000);
    ASSERT_EQ(client.Send("tail", 4), 4);
    EXPECT_EQ(ReceiveExactly(peer, 30004).size(), 30004u);

    // Without the key the receiver cannot go on: a clear failure, no hang.
    peer.EnableCryptogram(nullptr);
    EXPECT_FALSE(peer.IsCryptogramEnabled());
    ASSERT_EQ(client.Send("secret", 6), 6);
    peer.SetTimeout(2);
    const auto start = Clock::now();
    char buf[16];
    EXPECT_EQ(peer.Receive(buf, 6), -1);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_FALSE(peer.IsOpen());
}

TEST(SocketTest, PeerClosesWithFramesBuffered) {
    SSocket listener, client, peer;
    loopback::Pair(listener, client, peer);
    client.Send("one", 3);
    client.Send("two", 3);
    client.Close();
    EXPECT_FALSE(client.IsOpen());

    char buf[8] = {};
    EXPECT_EQ(peer.Receive(buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "one");
    EXPECT_EQ(peer.Receive(buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "two");
    EXPECT_EQ(peer.Receive(buf, 3), 0);
}

// Peers that misbehave: each ends with -1 within the wait limit.
TEST(SocketTest, StalledAndDamagedPeers) {
    SSocket listener;
    const UINT port = loopback::Listen(listener);
    struct Case {
        const char* name;
        Bytes bytes;
        int maxSeconds;
    } cases[] = {
        {"half a frame, then silence", {0x20, 0x00, 0x1A, 0x00, 0x00, 0x00, 'x'}, 3},
        {"a header shorter than itself", {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0, 0}, 1},
        {"an unknown mode", {0x07, 0x00, 0x01, 0x00, 0x09, 0x00, 'x'}, 1},
        {"a run-length code that gives too little", {0x07, 0x00, 0x0A, 0x00, 0x01, 0x00, 0x03}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int raw = loopback::RawConnect(port);
        SSocket peer;
        loopback::Accept(listener, peer);
        peer.SetTimeout(2);
        loopback::RawWrite(raw, c.bytes);
        const auto start = Clock::now();
        char buf[64];
        EXPECT_EQ(peer.Receive(buf, 26), -1);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(c.maxSeconds));
        ::close(raw);
    }
}

TEST(SocketTest, RsaFrames) {
    const SRsaKeyBase<32> pub = testkeys::Public<32>(testkeys::kModulus1024);
    const SRsaKeyBase<32> priv = testkeys::Private<32>(testkeys::kModulus1024, testkeys::kPrivate1024);
    SSocket listener, client, peer;
    loopback::Pair(listener, client, peer);
    const Bytes data = Counting(300);
    ASSERT_EQ(client.Send(data.data(), 300, &pub), 300);
    Bytes out(300);
    int r = 0;
    WaitUntil([&] { return (r = peer.Receive(out.data(), 300, &priv)) > 0; }, "the RSA frame");
    EXPECT_EQ(r, 300);
    EXPECT_EQ(out, data);

    const Bytes tooMuch(512 * 127, 1);
    EXPECT_EQ(client.Send(tooMuch.data(), static_cast<int>(tooMuch.size()), &pub), -1);
    EXPECT_EQ(WSAGetLastError(), WSAENOBUFS);
}

class RecordingSocket : public SSocket {
public:
    void OnReceive(int) override {
        char buf[256];
        const int r = Receive(buf, sizeof buf);
        if (r > 0) received.append(buf, static_cast<size_t>(r));
    }
    void OnClose(int errorCode) override { closes.push_back(errorCode); }
    void OnAccept(int) override { ++accepts; }
    std::string received;
    std::vector<int> closes;
    int accepts = 0;
};

// The thread's message loop drives the notices: data, then the close.
TEST(SocketTest, NotificationsReachTheHandlers) {
    RecordingSocket listener;
    const UINT port = loopback::Listen(listener);
    SSocket client;
    ASSERT_TRUE(client.Connect(u"127.0.0.1", port));
    loopback::PumpUntil([&] { return listener.accepts != 0; }, "the accept notice");
    EXPECT_GE(listener.accepts, 1);
    RecordingSocket peer;
    ASSERT_TRUE(listener.Accept(&peer));

    client.Send("hello ", 6);
    client.Send("world", 5);
    loopback::PumpUntil([&] { return peer.received.size() >= 11; }, "the data notices");
    EXPECT_EQ(peer.received, "hello world");

    client.Close();
    loopback::PumpUntil([&] { return !peer.closes.empty(); }, "the close notice");
    ASSERT_EQ(peer.closes.size(), 1u);
    EXPECT_EQ(peer.closes[0], WSAECONNRESET);
    EXPECT_FALSE(peer.IsOpen());

    // Abort keeps the window and posts the close notice with the last error.
    SSocket other;
    ASSERT_TRUE(other.Connect(u"127.0.0.1", port));
    RecordingSocket aborted;
    ASSERT_TRUE(listener.Accept(&aborted));
    WSASetLastError(WSAECONNABORTED);
    aborted.Abort();
    loopback::PumpUntil([&] { return !aborted.closes.empty(); }, "the abort's close notice");
    ASSERT_EQ(aborted.closes.size(), 1u);
    EXPECT_EQ(aborted.closes[0], WSAECONNABORTED);
}

TEST(SocketTest, UnreadBytesAtCloseAreLoggedBySizeOnly) {
    loopback::EventLog log;
    SSocket listener, client, peer;
    loopback::Pair(listener, client, peer);
    client.Send("PASSWORD=hunter2", 16);
    client.Send("more", 4);
    char buf[4];
    ASSERT_EQ(peer.Receive(buf, 4), 4);
    peer.Close();
    EXPECT_TRUE(log.Contains(u"受信バッファにデータが残っています!!"));
    EXPECT_FALSE(log.Contains(u"hunter2"));
    EXPECT_FALSE(log.Contains(u"68 75 6E"));  // no dump of the bytes either
}

TEST(SocketTest, ConnectFailuresAreBounded) {
    UINT port = 0;
    const int raw = loopback::RawListen(&port);
    ::close(raw);  // nobody listens there now
    SSocket s;
    s.SetTimeout(2);
    const auto start = Clock::now();
    EXPECT_FALSE(s.Connect(u"127.0.0.1", port));
    EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_FALSE(s.IsOpen());
    EXPECT_EQ(s.GetSocketWindow(), nullptr);
    EXPECT_EQ(GetFirstHostIpV4(u"127.0.0.1"), htonl(INADDR_LOOPBACK));
    EXPECT_EQ(GetFirstHostIpV4(u"no-such-host.invalid"), 0u);
}

// Abort from another thread ends a receive that waits on the owning thread.
TEST(SocketTest, AbortFromAnotherThreadEndsAWait) {
    SSocket listener, client, peer;
    loopback::Pair(listener, client, peer);
    peer.SetTimeout(20);
    std::thread aborter([&peer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        WSASetLastError(WSAECONNABORTED);
        peer.Abort();
    });
    const auto start = Clock::now();
    char buf[4];
    EXPECT_LE(peer.Receive(buf, 4), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    aborter.join();
    EXPECT_FALSE(peer.IsOpen());
}

// Two threads: a sender of many frames and a receiver, with big transfers.
TEST(SocketTest, TwoThreadsTransferMegabytes) {
    SSocket listener;
    const UINT port = loopback::Listen(listener);
    constexpr size_t kTotal = 340u * 24576;  // about 8 MB
    std::thread sender([port] {
        SSocket s;
        ASSERT_TRUE(s.Connect(u"127.0.0.1", port));
        s.EnableCompress(TRUE);
        const Bytes block = Counting(24576);
        for (size_t sent = 0; sent < kTotal; sent += block.size())
            ASSERT_EQ(s.Send(block.data(), static_cast<int>(block.size())), static_cast<int>(block.size()));
        s.Close();
    });
    SSocket peer;
    loopback::Accept(listener, peer);
    std::vector<BYTE> buf(100000);
    size_t got = 0;
    uint64_t sum = 0;
    for (;;) {
        const int r = peer.Receive(buf.data(), static_cast<int>(buf.size()));
        if (r <= 0) break;
        sum = std::accumulate(buf.begin(), buf.begin() + r, sum);
        got += static_cast<size_t>(r);
    }
    sender.join();
    EXPECT_EQ(got, kTotal);
    const Bytes block = Counting(24576);
    EXPECT_EQ(sum, std::accumulate(block.begin(), block.end(), uint64_t(0)) * (kTotal / 24576));
}

}  // namespace
