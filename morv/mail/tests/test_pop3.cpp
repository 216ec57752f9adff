#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "morv/mail/mailclient.h"
#include "morv/mail/mailinfo.h"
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
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(s.Lines().empty());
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
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ::shutdown(static_cast<int>(sock), SHUT_WR);  // the server sees the end and closes too
        });
        EXPECT_TRUE(ReceiveMail(sock, 0, &m, nullptr, true));
        closer.join();
        EXPECT_STREQ(m.m_strSubject, "cut");
        ::close(static_cast<int>(sock));
    }
    {
        // A message that cannot be read still returns true, records 6 and leaves a dump.
        ScriptServer s("+OK ready\r\n", Pop3({{"RETR", "+OK bad\r\nno header here\r\n.\r\n"}}));
        const SOCKET sock = Login(s);
        SMailInfo m;
        EXPECT_TRUE(ReceiveMail(sock, 0, &m, nullptr, true));
        EXPECT_EQ(GetMailLastError(), 6);
        LogoutMail(sock, nullptr);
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

}  // namespace
