#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ctime>
#include <sys/stat.h>
#include <string>

#include "morv/mail/mailclient.h"
#include "morv/mail/mailinfo.h"
#include "childrun.h"
#include "nestedmail.h"
#include "platform/tests/waitfor.h"
#include "scriptserver.h"

namespace {

namespace fs = std::filesystem;

const char kHost[] = "127.0.0.1";
const char kGreeting[] = "+OK POP3 server ready <1896.697170952@dbc.mtview.ca.us>\r\n";

const std::string kMessage =
    "From: =?iso-2022-jp?B?VGFybw==?= <t@example.jp>\r\n"
    "Subject: =?iso-2022-jp?B?GyRCRnxLXDhsJE43b0w+GyhC?=\r\n"
    "Content-Type: text/plain; charset=\"iso-2022-jp\"\r\n\r\n"
    "\x1b$BK\\J8\x1b(B\r\n..dotted\r\n";

ScriptServer::Responder Pop3(std::map<std::string, std::string> overrides = {}) {
    return [overrides](const std::string& line) -> std::string {
        for (const auto& [prefix, reply] : overrides)
            if (line.rfind(prefix, 0) == 0) return reply;
        if (line.rfind("RETR 1", 0) == 0)
            return "+OK 120 octets\r\n" + kMessage + "\r\n" + ScriptServer::kSplit + ".\r\n";
        if (line.rfind("RETR", 0) == 0 || line.rfind("TOP 9", 0) == 0) return "-ERR no such message\r\n";
        if (line.rfind("TOP", 0) == 0) return "+OK\r\n" + kMessage.substr(0, kMessage.find("\r\n\r\n") + 4) + ".\r\n";
        if (line == "STAT") return "+OK 3 320\r\n";
        return "+OK\r\n";
    };
}

SOCKET Login(ScriptServer& s, int kind = 0) { return LoginPop3("mrose", "tanstaaf", kHost, s.Port(), kind, nullptr); }

// A message that cannot be read is still received (true), records 6 and
// leaves a dump of what the server sent.
void ReceiveUnreadableMail() {
    ScriptServer s("+OK ready\r\n", Pop3({{"RETR", "+OK bad\r\nno header here\r\n.\r\n"}}));
    const SOCKET sock = Login(s);
    SMailInfo m;
    EXPECT_TRUE(ReceiveMail(sock, 0, &m, nullptr, true));
    EXPECT_EQ(GetMailLastError(), 6);
    LogoutMail(sock, nullptr);
}

TEST(Pop3, LoginKinds) {
    for (int kind : {2, 3}) {
        ScriptServer s(kGreeting, Pop3());
        const SOCKET sock = Login(s, kind);
        ASSERT_NE(sock, INVALID_SOCKET);
        LogoutMail(sock, nullptr);
        // The worked example of RFC 1939.
        EXPECT_EQ(s.Lines()[0], "APOP mrose c4c9334bac560ecc979e58001b3e22fb");
    }
    for (int kind : {0, 1}) {
        ScriptServer s("+OK ready\r\n", Pop3());
        const SOCKET sock = Login(s, kind);
        ASSERT_NE(sock, INVALID_SOCKET);
        LogoutMail(sock, nullptr);
        EXPECT_EQ(s.Lines(), (std::vector<std::string>{"USER mrose", "PASS tanstaaf", "QUIT"}));
    }
    {
        ScriptServer s("+OK ready\r\n", Pop3());
        EXPECT_EQ(Login(s, 2), INVALID_SOCKET);
        EXPECT_EQ(GetMailLastError(), 255);
    }
    {
        ScriptServer s("-ERR busy\r\n", Pop3());
        EXPECT_EQ(Login(s), INVALID_SOCKET);
        EXPECT_EQ(GetMailLastError(), 4);
    }
    {
        // A user name that would start a second command is refused before sending.
        ScriptServer s("+OK ready\r\n", Pop3());
        EXPECT_EQ(LoginPop3("mrose\r\nDELE 1", "x", kHost, s.Port(), 0, nullptr), INVALID_SOCKET);
        EXPECT_EQ(GetMailLastError(), 5);
        EXPECT_TRUE(s.LinesAtEnd().empty());
    }
    {
        ScriptServer s("+OK ready\r\n", Pop3({{"PASS", "-err wrong\r\n"}}));
        EXPECT_EQ(Login(s), INVALID_SOCKET);
        EXPECT_EQ(GetMailLastError(), 5);
    }
}

TEST(Pop3, StatAndDelete) {
    ScriptServer s("+OK ready\r\n", Pop3({{"DELE 2", "-ERR gone\r\n"}}));
    const SOCKET sock = Login(s);
    ASSERT_NE(sock, INVALID_SOCKET);
    EXPECT_EQ(GetReceiveMailSize(sock, nullptr), 3);
    EXPECT_TRUE(RemoveReceiveMail(sock, 0, nullptr));
    EXPECT_FALSE(RemoveReceiveMail(sock, 1, nullptr));
    EXPECT_EQ(GetMailLastError(), 516);
    const auto lines = s.Lines();
    EXPECT_EQ(lines[3], "DELE 1");
    EXPECT_EQ(lines[4], "DELE 2");

    ScriptServer bare("+OK ready\r\n", Pop3({{"STAT", "+OK\r\n"}}));
    const SOCKET b = Login(bare);
    EXPECT_EQ(GetReceiveMailSize(b, nullptr), 0);
    LogoutMail(b, nullptr);

    ScriptServer refused("+OK ready\r\n", Pop3({{"STAT", "-ERR\r\n"}}));
    EXPECT_EQ(GetReceiveMailSize(Login(refused), nullptr), -1);
    EXPECT_EQ(GetMailLastError(), 512);
}

TEST(Pop3, RetrieveInMemoryAndThroughAFile) {
    for (bool inMemory : {true, false}) {
        ScriptServer s("+OK ready\r\n", Pop3());
        const SOCKET sock = Login(s);
        ASSERT_NE(sock, INVALID_SOCKET);
        SMailInfo m;
        // The terminator arrives split over two receives.
        ASSERT_TRUE(ReceiveMail(sock, 0, &m, nullptr, inMemory));
        EXPECT_EQ(GetMailLastError(), -1);
        EXPECT_STREQ(m.m_aFrom[0].m_strName, "Taro");
        EXPECT_STREQ(m.m_strSubject, "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x8c\x8f\x96\xbc");
        // The server's doubled dot comes back single; the end line is not part of the body.
        EXPECT_EQ(m.GetText(), CStringW(u"本文\n.dotted\n\n")) << inMemory;
        SMailInfo h;
        ASSERT_TRUE(ReceiveMailHeader(sock, 0, &h, nullptr));
        EXPECT_STREQ(h.m_strSubject, m.m_strSubject);
        LogoutMail(sock, nullptr);
        EXPECT_EQ(s.Lines()[2], "RETR 1");
        EXPECT_EQ(s.Lines()[3], "TOP 1 0");
    }
}

TEST(Pop3, RetrieveFailures) {
    {
        ScriptServer s("+OK ready\r\n", Pop3());
        SMailInfo m;
        EXPECT_FALSE(ReceiveMail(Login(s), 4, &m, nullptr, true));
        EXPECT_EQ(GetMailLastError(), 514);
    }
    {
        ScriptServer s("+OK ready\r\n", Pop3());
        SMailInfo m;
        EXPECT_FALSE(ReceiveMail(Login(s), 4, &m, nullptr, false));
        EXPECT_EQ(GetMailLastError(), 255);
    }
    {
        ScriptServer s("+OK ready\r\n", Pop3());
        SMailInfo m;
        EXPECT_FALSE(ReceiveMailHeader(Login(s), 8, &m, nullptr));
        EXPECT_EQ(GetMailLastError(), 515);
    }
    {
        // A server that hangs up in the middle gives what arrived.
        ScriptServer s("+OK ready\r\n", Pop3({{"RETR", "+OK\r\nSubject: cut\r\n\r\nbody\r\n"}, {"QUIT", ScriptServer::kClose}}));
        const SOCKET sock = Login(s);
        SMailInfo m;
        std::thread closer([&] {
            // Once the server has the request, the client's end makes it close.
            WaitUntil(
                [&] {
                    for (const std::string& line : s.Lines())
                        if (line.rfind("RETR", 0) == 0) return true;
                    return false;
                },
                "the server to get RETR");
            ::shutdown(static_cast<int>(sock), SHUT_WR);  // the server sees the end and closes too
        });
        EXPECT_TRUE(ReceiveMail(sock, 0, &m, nullptr, true));
        closer.join();
        EXPECT_STREQ(m.m_strSubject, "cut");
        ::close(static_cast<int>(sock));
    }
    {
        ReceiveUnreadableMail();
        bool found = false;
        for (const auto& e : fs::directory_iterator(fs::temp_directory_path())) {
            if (e.path().filename().string().rfind("maildump", 0) != 0) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), {});
            if (text == "+OK bad\r\n") {
                found = true;
                fs::remove(e.path());
            }
        }
        EXPECT_TRUE(found);
    }
}

// ---- hostile servers ------------------------------------------------------------------

// A RETR answer of `body` (already byte-stuffed) and the end line.
ScriptServer::Responder Serving(std::string body) {
    return Pop3({{"RETR", "+OK\r\n" + body + ".\r\n"}});
}

std::string Nested(int depth) { return "Subject: deep\r\n" + NestedMultiparts(depth); }

TEST(Pop3Hostile, DeeplyNestedMailIsReadWithoutCrashing) {
    for (bool inMemory : {true, false}) {
        // Thousands of nested multiparts once overflowed the stack through the file.
        EXPECT_TRUE(ChildPasses(([&] {
                                ScriptServer s("+OK ready\r\n", Serving(Nested(5000)));
                                const SOCKET sock = Login(s);
                                SMailInfo m;
                                const bool ok = ReceiveMail(sock, 0, &m, nullptr, inMemory);
                                LogoutMail(sock, nullptr);
                                return ok && m.m_strSubject == "deep" && GetMailLastError() == -1;
                            })));
    }
}

// Processor time of the calling thread, which a busy machine inflates far
// less than the time on the clock.
double ThreadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

TEST(Pop3Hostile, LongResponsesReadInLinearTime) {
    // A server that sends small pieces makes for many receives: 16 MiB in
    // packets of 1 KiB, one per receive, took 16 s of processor time when each
    // receive rebuilt the whole text; read in one pass it takes a fraction of one.
    const std::string line = std::string(1022, 'x') + "\r\n";
    const size_t packets = 16 * 1024;
    EXPECT_TRUE(ChildPasses(
        [&] {
            int fds[2];
            if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds) != 0) return false;
            std::thread writer([&] {
                bool sent = ::send(fds[1], "+OK\r\n", 5, MSG_NOSIGNAL) == 5;
                for (size_t i = 0; sent && i < packets; ++i)
                    sent = ::send(fds[1], line.data(), line.size(), MSG_NOSIGNAL) > 0;
                if (sent) ::send(fds[1], ".\r\n", 3, MSG_NOSIGNAL);
            });
            CStringA status;
            std::string body;
            const double start = ThreadSeconds();
            const bool ok = morv::mail::ReceiveResponse(fds[0], status, body, nullptr);
            const double spent = ThreadSeconds() - start;
            writer.join();
            if (spent > 3.0) std::fprintf(stderr, "reading took %.2f s of processor time\n", spent);
            return ok && status == "+OK\r\n" && body.size() == packets * line.size() + 3 && spent <= 3.0;
        }));
}

TEST(Pop3Hostile, ResponseSizeCap) {
    EXPECT_EQ(GetMailResponseLimit(), size_t(256) << 20);
    EXPECT_FALSE(SetMailResponseLimit(0));
    ASSERT_TRUE(SetMailResponseLimit(size_t(1) << 20));
    struct Case {
        size_t bodySize;
        bool fits;
    };
    for (const Case& c : {Case{(1u << 20) - 4096, true}, Case{3u << 20, false}}) {
        for (bool inMemory : {true, false}) {
            std::string body = "Subject: capped\r\n\r\n";
            while (body.size() < c.bodySize) body += std::string(98, 'y') + "\r\n";
            ScriptServer s("+OK ready\r\n", Serving(body));
            const SOCKET sock = Login(s);
            SMailInfo m;
            const bool read = ReceiveMail(sock, 0, &m, nullptr, inMemory);
            EXPECT_EQ(read, c.fits) << c.bodySize << " " << inMemory;
            if (read) {
                EXPECT_EQ(GetMailLastError(), -1);
                LogoutMail(sock, nullptr);
            }
            if (!c.fits) {
                // Failed with its own code; the connection is closed.
                EXPECT_EQ(GetMailLastError(), MAILERR_TOOLARGE);
                EXPECT_FALSE(GetMailErrorMessage(MAILERR_TOOLARGE).IsEmpty());
            }
        }
    }
    ASSERT_TRUE(SetMailResponseLimit(size_t(256) << 20));
}

TEST(Pop3Hostile, SlowServersMeetOneDeadlinePerReply) {
    using namespace std::chrono;
    SetMailTimeout(1);
    struct Case {
        const char* name;
        std::string greeting;
        std::string retr;  // answer to RETR; empty: not asked
        milliseconds pause;
    };
    const Case cases[] = {
        // Each byte well within the receive wait, the whole far beyond the time-out.
        {"pop3 greeting", std::string(ScriptServer::kTrickle) + "+OK ready\r\n", "", milliseconds(300)},
        {"smtp greeting", std::string(ScriptServer::kTrickle) + "220 ready\r\n", "", milliseconds(300)},
        {"retr", "+OK ready\r\n", "+OK\r\n" + std::string(ScriptServer::kTrickle) + std::string(60, 'z') + "\r\n.\r\n",
         milliseconds(50)},
    };
    for (const Case& c : cases) {
        ScriptServer s(c.greeting, Pop3({{"RETR", c.retr}}));
        s.SetTrickle(c.pause);
        const auto start = steady_clock::now();
        if (std::string(c.name) == "smtp greeting") {
            EXPECT_EQ(LoginSmtp(kHost, s.Port(), nullptr), INVALID_SOCKET);
        } else if (c.retr.empty()) {
            EXPECT_EQ(Login(s), INVALID_SOCKET);
        } else {
            const SOCKET sock = Login(s);
            ASSERT_NE(sock, INVALID_SOCKET);
            SMailInfo m;
            EXPECT_FALSE(ReceiveMail(sock, 0, &m, nullptr, true)) << c.name;
        }
        EXPECT_EQ(GetMailLastError(), MAILERR_TIMEOUT) << c.name;
        const auto took = steady_clock::now() - start;
        EXPECT_LT(took, milliseconds(2500)) << c.name;
    }
    SetMailTimeout(30);
}

TEST(Pop3Hostile, DumpFileIsNewAndPrivate) {
    // A private temporary folder with a link planted where the first dump would go.
    const fs::path dir = fs::temp_directory_path() / ("kiv_dump_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path target = dir / "victim";
    fs::create_symlink(target, dir / "maildump0000");
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", dir.c_str(), 1);
    ReceiveUnreadableMail();
    if (old) ::setenv("TMPDIR", saved.c_str(), 1); else ::unsetenv("TMPDIR");
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(fs::is_symlink(dir / "maildump0000"));
    const fs::path dump = dir / "maildump0001";
    ASSERT_TRUE(fs::is_regular_file(dump));
    std::ifstream in(dump, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "+OK bad\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(dump.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    fs::remove_all(dir);
}

}  // namespace
