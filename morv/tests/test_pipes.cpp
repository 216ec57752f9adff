#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <cstdlib>
#include <functional>

#include "morv/pipes.h"
#include "platform/core/lasterror.h"
#include "platform/os/localsocket.h"
#include "platform/os/message.h"
#include "platform/os/process.h"
#include "platform/tests/os_testenv.h"
#include "platform/tests/waitfor.h"

namespace {

// Dispatches messages until the condition holds.
void PumpUntil(const std::function<bool()>& done, const char* what) {
    WaitUntil(done, what, [] {
        MSG msg;
        if (GetMessageTimeout(&msg, nullptr, 0, 0, 20) == 1) DispatchMessageW(&msg);
    });
}

// Every string waiting in the pipe (a sentinel tells "nothing left").
std::vector<CStringW> ReadAll(CNamedPipe& pipe) {
    std::vector<CStringW> out;
    for (;;) {
        CStringW s(u"\x01");
        if (!pipe.ReadString(s) || s == CStringW(u"\x01")) return out;
        out.push_back(s);
    }
}

struct Recorder : CNamedPipe {
    std::vector<std::pair<int, int>> events;  // notification code, error
    std::vector<CStringW> strings;
    bool readStrings = true;
    void OnConnect(int e) override { events.emplace_back(notifyConnect, e); }
    void OnRead(int e) override {
        events.emplace_back(notifyRead, e);
        if (readStrings)
            for (auto& s : ReadAll(*this)) strings.push_back(s);
    }
    void OnClose(int e) override { events.emplace_back(notifyClose, e); }
    int Count(int code) const {
        int n = 0;
        for (auto& ev : events) n += ev.first == code;
        return n;
    }
};

// The other process: answers every string with "echo:" + string, ends on "bye".
struct EchoClient : CNamedPipe {
    bool done = false;
    void OnRead(int) override {
        for (auto& s : ReadAll(*this)) {
            if (s == CStringW(u"bye")) {
                Close();
                done = true;
                return;
            }
            WriteString(CStringW(u"echo:") + s);
        }
    }
    void OnClose(int) override { done = true; }
};

// Runs before the tests when this program is started as the pipe's peer.
const bool gPeer = [] {
    const char* name = std::getenv("MORV_PIPE_PEER");
    if (!name) return false;
    EchoClient client;
    if (!client.ConnectPipe(CStringW::FromUtf8(name), 3)) _exit(2);
    PumpUntil([&] { return client.done; }, "the test to end the exchange");
    _exit(client.done ? 0 : 3);
}();

std::u16string PipeName(const char* tag) {
    std::u16string name(u"\\\\.\\pipe\\");
    name += platform::os::Utf16(std::string("kivtest-") + tag + "-" + std::to_string(getpid()));
    return name;
}

class PipeTest : public ::testing::Test {
protected:
    TempHome home;
};

TEST_F(PipeTest, ExchangeWithAnotherProcess) {
    Recorder server;
    std::u16string name = PipeName("echo");
    ASSERT_TRUE(server.CreatePipe(name.c_str(), PIPE_ACCESS_DUPLEX));
    ASSERT_NE(CNamedPipe::GetNotifyWindow(), nullptr);

    // Only this user can reach the socket.
    std::string path = platform::os::PipeSocketPath(name);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(path.substr(0, path.find_last_of('/')).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // This program again, as the peer (see gPeer), with the same folders.
    std::string exe = platform::os::ExecutablePath();
    std::string peer = "MORV_PIPE_PEER=" + platform::os::Utf8(name.substr(name.find_last_of(u'\\') + 1));
    std::string runtime = std::string("XDG_RUNTIME_DIR=") + getenv("XDG_RUNTIME_DIR");
    std::string homeVar = std::string("HOME=") + getenv("HOME");
    char* env[] = {peer.data(), runtime.data(), homeVar.data(), nullptr};
    pid_t child = fork();
    if (child == 0) {
        execle(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr), env);
        _exit(4);
    }
    ASSERT_GT(child, 0);
    PumpUntil([&] { return server.Count(CNamedPipe::notifyConnect) == 1; }, "the connect notice");
    EXPECT_TRUE(server.ImpersonateNamedPipeClient());

    server.readStrings = false;
    CStringW reply;
    ASSERT_TRUE(server.TransactString(u"hello", reply));
    EXPECT_EQ(reply, CStringW(u"echo:hello"));

    // An empty string is two zero bytes and reads as the empty text; the next one follows normally.
    server.readStrings = true;
    ASSERT_TRUE(server.WriteString(u""));
    ASSERT_TRUE(server.WriteString(u"図面"));
    PumpUntil([&] { return server.strings.size() == 2; }, "the strings");
    EXPECT_EQ(server.strings[0], CStringW(u"echo:"));
    EXPECT_EQ(server.strings[1], CStringW(u"echo:図面"));

    // The client closes: the server hears of it and waits for the next client.
    ASSERT_TRUE(server.WriteString(u"bye"));
    PumpUntil([&] { return server.Count(CNamedPipe::notifyClose) == 1; }, "the close notice");
    EXPECT_EQ(server.events.back(), std::make_pair(int(CNamedPipe::notifyClose), int(ERROR_BROKEN_PIPE)));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(server.IsOpen());
    EXPECT_FALSE(server.ImpersonateNamedPipeClient());

    Recorder client;
    ASSERT_TRUE(client.ConnectPipe(name.c_str(), 3));
    PumpUntil([&] { return server.Count(CNamedPipe::notifyConnect) == 2; }, "the connect notice");
    ASSERT_TRUE(client.WriteString(u"second"));
    PumpUntil([&] { return server.strings.size() == 3; }, "the strings");
    EXPECT_EQ(server.strings[2], CStringW(u"second"));

    // Closing the server tells the client.
    server.Close();
    PumpUntil([&] { return client.Count(CNamedPipe::notifyClose) == 1; }, "the close notice");
    EXPECT_FALSE(client.WriteString(u"late"));
    client.Close();
    EXPECT_EQ(CNamedPipe::GetNotifyWindow(), nullptr);  // the last pipe took the window with it
}

TEST_F(PipeTest, FailuresCreateNothing) {
    Recorder pipe;
    EXPECT_FALSE(pipe.CreatePipe(PipeName("mode").c_str(), 0));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(pipe.IsOpen());
    EXPECT_EQ(CNamedPipe::GetNotifyWindow(), nullptr);

    EXPECT_FALSE(pipe.ConnectPipe(PipeName("nobody").c_str(), 3));  // no server: fails before anything opens
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(CNamedPipe::GetNotifyWindow(), nullptr);

    for (const char16_t* bad : {u"\\\\.\\pipe\\..", u"\\\\.\\pipe\\a/b", u"\\\\.\\pipe\\", u"\\\\OTHERPC\\pipe\\x"}) {
        EXPECT_FALSE(pipe.CreatePipe(bad, 3)) << platform::os::Utf8(bad);
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_NAME);
    }

    // A name in use by a live server is refused; the window comes back with a new pipe.
    Recorder first, second;
    ASSERT_TRUE(first.CreatePipe(PipeName("busy").c_str(), 3));
    HWND window = CNamedPipe::GetNotifyWindow();
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(second.CreatePipe(PipeName("busy").c_str(), 3));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PIPE_BUSY);
    first.Close();
    EXPECT_FALSE(IsWindow(window));
    ASSERT_TRUE(second.CreatePipe(PipeName("busy").c_str(), 3));  // free again
    EXPECT_NE(CNamedPipe::GetNotifyWindow(), nullptr);
    EXPECT_EQ(CNamedPipe::FromHandle(second.GetHandle()), &second);
    second.Close();
    EXPECT_EQ(CNamedPipe::FromHandle(second.GetHandle()), nullptr);
}

TEST_F(PipeTest, DirectionsAndMessages) {
    Recorder server, client;
    server.readStrings = false;
    ASSERT_TRUE(server.CreatePipe(PipeName("msg").c_str(), PIPE_ACCESS_INBOUND | 4));
    ASSERT_TRUE(client.ConnectPipe(PipeName("msg").c_str(), 2));  // write only
    PumpUntil([&] { return server.Count(CNamedPipe::notifyConnect) == 1; }, "the connect notice");

    EXPECT_FALSE(server.WriteString(u"x"));  // an inbound pipe's server only reads
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
    CStringW s;
    EXPECT_FALSE(client.ReadString(s));

    const char first[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(client.WriteData(first, 10), 10u);
    EXPECT_EQ(client.WriteData("abc", 3), 3u);
    PumpUntil([&] { return server.Count(CNamedPipe::notifyRead) == 2; }, "the read notices");
    char buf[32] = {};
    EXPECT_EQ(server.ReadData(buf, 4), 4u);  // part of the first message
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_MORE_DATA);
    EXPECT_EQ(std::string(buf, 4), "0123");
    EXPECT_EQ(server.ReadData(buf, 32), 6u);  // its rest, not the next message
    EXPECT_EQ(std::string(buf, 6), "456789");
    EXPECT_EQ(server.ReadData(buf, 32), 3u);
    EXPECT_EQ(std::string(buf, 3), "abc");
}

// The reader keeps taking strings from the front while more arrive behind
// them; the room of taken strings is given back as it goes. Every string
// comes out whole and in order, through many such moves and across pieces
// that end inside a string.
TEST(PipeInbox, StringsInOrderWhileMoreArrive) {
    morv::pipes::Inbox inbox;
    std::deque<size_t> sizes;
    std::vector<BYTE> sent;
    const int kStrings = 20000;
    for (int i = 0; i < kStrings; ++i) {
        for (char16_t c : platform::os::Utf16(std::to_string(i))) {
            sent.push_back(static_cast<BYTE>(c));
            sent.push_back(0);
        }
        sent.push_back(0);
        sent.push_back(0);
    }
    size_t given = 0;
    int taken = 0;
    for (size_t piece = 1; given < sent.size(); piece = piece % 97 + 7) {
        const size_t n = std::min(piece, sent.size() - given);
        inbox.Append(sent.data() + given, n);
        given += n;
        // As the pipe's reader does: a string is taken once its end is there.
        while (morv::pipes::FindTerminator(inbox, inbox.Size()) != std::string::npos) {
            bool more = false;
            const std::u16string s = morv::pipes::TakeString(inbox, sizes, false, more);
            ASSERT_FALSE(more);
            ASSERT_EQ(s, platform::os::Utf16(std::to_string(taken)));
            ++taken;
        }
    }
    EXPECT_EQ(taken, kStrings);
    EXPECT_TRUE(inbox.Empty());
}

}  // namespace
