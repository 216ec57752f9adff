// Socket files and container sockets over loopback: how written bytes become
// frames, reading to the end of a connection, and containers handed to the
// receiving handler, refused, or damaged.
#include <gtest/gtest.h>

#include "morv/net/containersocket.h"
#include "morv/net/socketfile.h"
#include "morv/net/tests/loopback.h"

namespace {

using loopback::Bytes;

// A client socket connected to a raw peer of the test.
struct RawPeer {
    int listenFd = -1;
    int fd = -1;
    void Connect(SSocket& s) {
        UINT port = 0;
        listenFd = loopback::RawListen(&port);
        ASSERT_TRUE(s.Connect(u"127.0.0.1", port));
        fd = loopback::RawAccept(listenFd);
    }
    ~RawPeer() {
        if (fd >= 0) ::close(fd);
        if (listenFd >= 0) ::close(listenFd);
    }
    // The data lengths of the next frames, reading their payloads past.
    std::vector<int> FrameLengths(int frames) {
        std::vector<int> lengths;
        for (int i = 0; i < frames; ++i) {
            const Bytes header = loopback::RawRead(fd, 6);
            if (header.size() < 6) break;
            const int total = header[0] | header[1] << 8;
            lengths.push_back(header[2] | header[3] << 8);
            loopback::RawRead(fd, static_cast<size_t>(total - 6));
        }
        return lengths;
    }
};

TEST(SocketFileTest, WritesBecomeFramesOfOneBuffer) {
    SSocket client;
    RawPeer peer;
    peer.Connect(client);
    SSocketFile file(&client, SSocketFile::modeWriteSocket, 32768);
    EXPECT_EQ(file.GetBufferSize(), 24576u);

    const Bytes hundred(100, 7);
    file.Write(hundred.data(), 100);
    EXPECT_TRUE(loopback::RawRead(peer.fd, 1, 200).empty()) << "only buffered";
    file.Flush();
    EXPECT_EQ(peer.FrameLengths(1), std::vector<int>{100});

    const Bytes big(60000, 9);
    file.Write(big.data(), 60000);
    EXPECT_EQ(peer.FrameLengths(2), (std::vector<int>{24576, 24576}));
    EXPECT_EQ(file.GetFill(), 10848u);
    EXPECT_FALSE(file.IsBufferEmpty());
    file.Flush();
    EXPECT_EQ(peer.FrameLengths(1), std::vector<int>{10848});

    // Exactly one buffer goes out at once.
    const Bytes full(24576, 1);
    file.Write(full.data(), 24576);
    EXPECT_EQ(peer.FrameLengths(1), std::vector<int>{24576});

    // Close forgets buffered bytes.
    file.Write(hundred.data(), 100);
    file.Close();
    EXPECT_EQ(file.GetSocket(), nullptr);
    EXPECT_TRUE(loopback::RawRead(peer.fd, 1, 200).empty());
}

TEST(SocketFileTest, SeekAndReadAtTheEnd) {
    SSocket client;
    RawPeer peer;
    peer.Connect(client);
    SSocketFile writer(&client, SSocketFile::modeWriteSocket, 100);
    auto cause = [](auto&& f) {
        try {
            f();
        } catch (CFileException& e) {
            return e.m_cause;
        }
        return -1;
    };
    EXPECT_EQ(cause([&] { writer.Seek(0, CFile::current); }), CFileException::badSeek);
    EXPECT_EQ(cause([&] { writer.Seek(0, CFile::begin); }), CFileException::badSeek);
    writer.Write("abcdef", 6);
    EXPECT_EQ(writer.Seek(2, CFile::current), 2u);
    EXPECT_EQ(writer.Seek(0, 7), 2u);  // any other origin leaves the position

    // The peer sends one frame and leaves: the bytes, then end-of-file.
    loopback::RawWrite(peer.fd, {0x09, 0x00, 0x03, 0x00, 0x00, 0x00, 'x', 'y', 'z'});
    ::shutdown(peer.fd, SHUT_WR);
    SSocketFile reader(&client, SSocketFile::modeReadSocket, 100);
    char buf[10] = {};
    EXPECT_EQ(reader.Read(buf, 10), 3u);
    EXPECT_EQ(std::string(buf, 3), "xyz");
    EXPECT_EQ(cause([&] { reader.Read(buf, 10); }), CFileException::endOfFile);
}

// A storable object that counts its live instances.
class SCountedItem : public CObject {
    DECLARE_SERIAL(SCountedItem)
public:
    SCountedItem() { ++live; }
    explicit SCountedItem(int v) : value(v) { ++live; }
    ~SCountedItem() override { --live; }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
    int value = 0;
    static int live;
};
int SCountedItem::live = 0;
IMPLEMENT_SERIAL(SCountedItem, CObject, 1)

class ReceivingSocket : public CContainerSocket {
public:
    bool OnReceiveContainer(STransferContainer& c) override {
        tags.push_back(c.m_dwTag);
        if (keepFirst && c.GetSize() > 0) {
            kept.push_back(c[0]);
            c[0] = nullptr;
        }
        return accept;
    }
    void OnClose(int errorCode) override { closes.push_back(errorCode); }
    std::vector<DWORD> tags;
    std::vector<CObject*> kept;
    std::vector<int> closes;
    bool keepFirst = false;
    bool accept = true;
};

void Connect(SSocket& listener, CContainerSocket& client, CContainerSocket& peer) {
    const UINT port = loopback::Listen(listener);
    ASSERT_TRUE(client.Connect(u"127.0.0.1", port));
    loopback::Accept(listener, peer);
}

TEST(ContainerSocketTest, ContainersReachTheHandler) {
    SSocket listener;
    CContainerSocket client;
    ReceivingSocket server;
    Connect(listener, client, server);
    server.keepFirst = true;
    ASSERT_NE(client.GetWriteFile(), nullptr);

    for (DWORD tag = 1; tag <= 3; ++tag) {
        SCountedItem a(static_cast<int>(tag)), b(100);
        SText text(u"型枠");
        STransferContainer c(static_cast<int>(tag));
        c.Add(&a);
        c.Add(&b);
        c.Add(&text);
        c.Add(nullptr);
        ASSERT_TRUE(client.SendContainer(c));
    }
    EXPECT_EQ(SCountedItem::live, 0);
    loopback::PumpUntil([&] { return server.tags.size() >= 3; }, "three containers");
    EXPECT_EQ(server.tags, (std::vector<DWORD>{1, 2, 3}));
    ASSERT_EQ(server.kept.size(), 3u);
    EXPECT_EQ(SCountedItem::live, 3) << "what the handler left was deleted";
    EXPECT_EQ(static_cast<SCountedItem*>(server.kept[2])->value, 3);
    for (CObject* o : server.kept) delete o;
    EXPECT_TRUE(server.closes.empty());
}

TEST(ContainerSocketTest, RefusedAndDamagedContainersEndTheConnection) {
    loopback::EventLog log;
    {
        SSocket listener;
        CContainerSocket client;
        ReceivingSocket server;
        Connect(listener, client, server);
        server.accept = false;
        SCountedItem a(1);
        STransferContainer c(9);
        c.Add(&a);
        ASSERT_TRUE(client.SendContainer(c));
        loopback::PumpUntil([&] { return !server.closes.empty(); }, "the connection's end");
        EXPECT_EQ(server.tags.size(), 1u);
        EXPECT_EQ(server.closes.size(), 1u);
        EXPECT_EQ(SCountedItem::live, 1);  // only the sender's own
    }
    {
        // A stream of version 9, sent by a raw peer as one frame.
        SSocket listener;
        const UINT port = loopback::Listen(listener);
        const int raw = loopback::RawConnect(port);
        ReceivingSocket server;
        loopback::Accept(listener, server);
        loopback::RawWrite(raw, {0x12, 0x00, 0x0C, 0x00, 0x00, 0x00, 9, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0});
        loopback::PumpUntil([&] { return !server.closes.empty(); }, "the connection's end");
        EXPECT_TRUE(server.tags.empty());
        EXPECT_EQ(server.closes.size(), 1u);
        EXPECT_TRUE(log.Contains(u"CContainerSocket::ReceiveContainer()\nコンテナの受信中にエラーが発生しました。"));
        ::close(raw);
    }
}

TEST(ContainerSocketTest, ThirtyThousandBytesGoOutAsTwoFrames) {
    CContainerSocket client;
    UINT port = 0;
    const int raw = loopback::RawListen(&port);
    ASSERT_TRUE(client.Connect(u"127.0.0.1", port));
    const int fd = loopback::RawAccept(raw);
    // 12 bytes of container, 11 of class record, 3 of length and 29974 characters.
    SText text(CStringW(u'x', 29974));
    STransferContainer c(1);
    c.Add(&text);
    ASSERT_TRUE(client.SendContainer(c));
    std::vector<int> lengths;
    for (int i = 0; i < 2; ++i) {
        const Bytes header = loopback::RawRead(fd, 6);
        ASSERT_EQ(header.size(), 6u);
        lengths.push_back(header[2] | header[3] << 8);
        loopback::RawRead(fd, static_cast<size_t>((header[0] | header[1] << 8) - 6));
    }
    EXPECT_EQ(lengths, (std::vector<int>{24576, 5424}));
    ::close(fd);
    ::close(raw);

    // A socket that was only created has no files: false, nothing logged.
    loopback::EventLog log;
    CContainerSocket created;
    ASSERT_TRUE(created.Create());
    EXPECT_FALSE(created.SendContainer(c));
    EXPECT_TRUE(log.Texts().empty());
}

}  // namespace
