#include <gtest/gtest.h>

#include <map>
#include <string>

#include "morv/mail/mailclient.h"
#include "morv/mail/mailinfo.h"
#include "scriptserver.h"

namespace {

const char kHost[] = "127.0.0.1";

// A willing server: 220 greeting and the usual codes, with overrides by command prefix.
ScriptServer::Responder Smtp(std::map<std::string, std::string> overrides = {}) {
    return [overrides](const std::string& line) -> std::string {
        for (const auto& [prefix, reply] : overrides)
            if (line.rfind(prefix, 0) == 0) return reply;
        if (line == "<data>") return "250 queued\r\n";
        if (line == "DATA") return "354 go ahead\r\n";
        if (line == "QUIT") return "221 bye\r\n";
        if (line.rfind("AUTH", 0) == 0) return "235 ok\r\n";
        return "250 ok\r\n";
    };
}

void Fill(SMailInfo& m) {
    m.m_strSubject = "subject";
    m.AddFrom("from@example.jp", "");
    m.AddTo("to1@example.jp", "");
    m.AddTo("to2@example.jp", "");
    m.AddCc("cc@example.jp", "");
    m.AddBcc("bcc@example.jp", "");
    m.Create(u"本文\n.\nend", CStringW());
}

TEST(MailErrors, TimeoutBoundsAndTexts) {
    EXPECT_FALSE(SetMailTimeout(0));
    EXPECT_FALSE(SetMailTimeout(601));
    EXPECT_TRUE(SetMailTimeout(600));
    EXPECT_TRUE(SetMailTimeout(1));
    EXPECT_TRUE(SetMailTimeout(30));
    EXPECT_EQ(GetMailErrorMessage(513), CStringW(u"受信中にエラーがありました(LIST)"));
    EXPECT_EQ(GetMailErrorMessage(0), CStringW(u"サーバから受信待機中に時間切れになりました"));
    EXPECT_EQ(GetMailErrorMessage(259), CStringW(u"送信中にエラーがありました(RCPT TO)"));
    EXPECT_TRUE(GetMailErrorMessage(7).IsEmpty());
    EXPECT_TRUE(GetMailErrorMessage(-1).IsEmpty());
}

TEST(MailErrors, ConnectionFailures) {
    EXPECT_EQ(LoginSmtp("no-such-host.invalid", 25, nullptr), INVALID_SOCKET);
    EXPECT_EQ(GetMailLastError(), 1);
    EXPECT_EQ(GetMailLastError(), -1);

    // A port that nobody listens on.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&a), &len);
    const int closedPort = ntohs(a.sin_port);
    ::close(probe);
    EXPECT_EQ(LoginSmtp(kHost, closedPort, nullptr), INVALID_SOCKET);
    EXPECT_EQ(GetMailLastErrorMessage(), CStringW(u"サーバの接続に失敗しました"));
}

TEST(Smtp, TranscriptOfASend) {
    ScriptServer s("220 ready\r\n", Smtp());
    const SOCKET sock = LoginSmtp(kHost, s.Port(), nullptr);
    ASSERT_NE(sock, INVALID_SOCKET);
    SMailInfo m;
            Fill(m);
    ASSERT_TRUE(SendMail(sock, &m, nullptr, true));
    // A second message on the same connection, through a file.
    ASSERT_TRUE(SendMail(sock, &m, nullptr, false));
    LogoutMail(sock, nullptr);
    const std::vector<std::string> expected = {
        "HELO 127.0.0.1",         "MAIL FROM: <from@example.jp>", "RCPT TO: <to1@example.jp>",
        "RCPT TO: <to2@example.jp>", "RCPT TO: <cc@example.jp>",  "RCPT TO: <bcc@example.jp>",
        "DATA"};
    auto lines = s.Lines();
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), expected);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.begin() + 13),
              std::vector<std::string>(expected.begin() + 1, expected.end()));
    EXPECT_EQ(lines.back(), "QUIT");

    const auto data = s.Data();
    ASSERT_EQ(data.size(), 2u);
    for (const std::string& d : data) {
        EXPECT_EQ(d.find("Bcc"), std::string::npos);
        EXPECT_EQ(d.find("\n", 0), d.find("\r\n") + 1);  // every line ends with CR LF
        for (size_t p = d.find('\n'); p != std::string::npos; p = d.find('\n', p + 1)) EXPECT_EQ(d[p - 1], '\r');
        // A line holding only a dot is doubled so that it does not end the data.
        EXPECT_NE(d.find("\r\n..\r\n"), std::string::npos);
        EXPECT_EQ(d.substr(d.size() - 5), "\r\n.\r\n");
    }
    // The file form ends with two more line ends than the memory form.
    EXPECT_EQ(data[1].size(), data[0].size() + 4);
}

TEST(Smtp, RefusalsGiveTheirCodes) {
    struct Case {
        std::string greeting;
        std::map<std::string, std::string> overrides;
        int code;
    } cases[] = {
        {"554 go away\r\n", {}, 4},
        {"220 ready\r\n", {{"HELO", "500 no\r\n"}}, 256},
        {"220 ready\r\n", {{"MAIL", "550 no\r\n"}}, 258},
        {"220 ready\r\n", {{"RCPT", "251 forwarded\r\n"}}, 259},
        {"220 ready\r\n", {{"DATA", "554 no\r\n"}}, 260},
        {"220 ready\r\n", {{"<data>", "552 too big\r\n"}}, 260},
        {"220 ready\r\n", {{"MAIL", ScriptServer::kClose}}, 258},
    };
    for (const auto& c : cases) {
        ScriptServer s(c.greeting, Smtp(c.overrides));
        const SOCKET sock = LoginSmtp(kHost, s.Port(), nullptr);
        if (sock != INVALID_SOCKET) {
            SMailInfo m;
            Fill(m);
            EXPECT_FALSE(SendMail(sock, &m, nullptr, true));
        }
        EXPECT_EQ(GetMailLastError(), c.code) << c.code;
    }
}

TEST(Smtp, NoSenderFailsBeforeAnyCommand) {
    ScriptServer s("220 ready\r\n", Smtp());
    const SOCKET sock = LoginSmtp(kHost, s.Port(), nullptr);
    ASSERT_NE(sock, INVALID_SOCKET);
    SMailInfo m;
    m.AddTo("to@example.jp", "");
    EXPECT_FALSE(SendMail(sock, &m, nullptr, true));
    EXPECT_EQ(GetMailLastError(), 6);
    ::close(static_cast<int>(sock));
    EXPECT_EQ(s.LinesAtEnd(), std::vector<std::string>{"HELO 127.0.0.1"});
}

TEST(Smtp, LineBreaksInValuesNeverReachTheServer) {
    ScriptServer s("220 ready\r\n", Smtp());
    const SOCKET sock = LoginSmtp(kHost, s.Port(), nullptr);
    ASSERT_NE(sock, INVALID_SOCKET);
    SMailInfo m;
    m.AddFrom("a@example.jp", "");
    m.AddTo("b@example.jp>\r\nRCPT TO: <victim@example.jp", "");
    EXPECT_FALSE(SendMail(sock, &m, nullptr, true));
    EXPECT_EQ(GetMailLastError(), 259);
    ::close(static_cast<int>(sock));
    for (const std::string& line : s.LinesAtEnd()) EXPECT_EQ(line.find("victim"), std::string::npos);
}

TEST(Smtp, Authentication) {
    // PLAIN for kinds 0, 4 and -1.
    for (int kind : {0, 4, -1}) {
        ScriptServer s("220 ready\r\n", Smtp());
        const SOCKET sock = LoginSmtpAuth("user", "pass", kHost, s.Port(), kind, nullptr);
        ASSERT_NE(sock, INVALID_SOCKET);
        LogoutMail(sock, nullptr);
        EXPECT_EQ(s.Lines()[1], "AUTH PLAIN AHVzZXIAcGFzcw==") << kind;
    }
    {
        ScriptServer s("220 ready\r\n", Smtp({{"AUTH LOGIN", "334 VXNlcm5hbWU6\r\n"}, {"dXNlcg==", "334 UGFzc3dvcmQ6\r\n"},
                                               {"cGFzcw==", "235 ok\r\n"}}));
        const SOCKET sock = LoginSmtpAuth("user", "pass", kHost, s.Port(), 1, nullptr);
        ASSERT_NE(sock, INVALID_SOCKET);
        LogoutMail(sock, nullptr);
        EXPECT_EQ(s.Lines(), (std::vector<std::string>{"HELO 127.0.0.1", "AUTH LOGIN", "dXNlcg==", "cGFzcw==", "QUIT"}));
    }
    // The worked example of RFC 2195, for kinds 2 and 3.
    for (int kind : {2, 3}) {
        ScriptServer s("220 ready\r\n",
                       Smtp({{"AUTH CRAM-MD5", "334 PDE4OTYuNjk3MTcwOTUyQHBvc3RvZmZpY2UucmVzdG9uLm1jaS5uZXQ+\r\n"},
                             {"dGlt", "235 ok\r\n"}}));
        const SOCKET sock = LoginSmtpAuth("tim", "tanstaaftanstaaf", kHost, s.Port(), kind, nullptr);
        ASSERT_NE(sock, INVALID_SOCKET);
        LogoutMail(sock, nullptr);
        EXPECT_EQ(s.Lines()[2], "dGltIGI5MTNhNjAyYzdlZGE3YTQ5NWI0ZTZlNzMzNGQzODkw");
    }
    {
        ScriptServer s("220 ready\r\n", Smtp({{"AUTH", "535 bad\r\n"}}));
        EXPECT_EQ(LoginSmtpAuth("u", "p", kHost, s.Port(), 0, nullptr), INVALID_SOCKET);
        EXPECT_EQ(GetMailLastError(), 5);
    }
    {
        ScriptServer s("220 ready\r\n", Smtp({{"AUTH", "502 no\r\n"}}));
        EXPECT_EQ(LoginSmtpAuth("u", "p", kHost, s.Port(), 1, nullptr), INVALID_SOCKET);
        EXPECT_EQ(GetMailLastError(), 257);
    }
    {
        // Credentials that do not fit the PLAIN block are refused, not cut.
        ScriptServer s("220 ready\r\n", Smtp());
        EXPECT_EQ(LoginSmtpAuth(CStringA('u', 200), CStringA('p', 100), kHost, s.Port(), 0, nullptr), INVALID_SOCKET);
        EXPECT_EQ(GetMailLastError(), 5);
    }
    // A key longer than the block is hashed first (RFC 2104 test case 6).
    const CStringA key(static_cast<char>(0xAA), 80);
    const char msg[] = "Test Using Larger Than Block-Size Key - Hash Key First";
    EXPECT_STREQ(morv::mail::HmacMd5Hex(key, reinterpret_cast<const unsigned char*>(msg), sizeof msg - 1),
                 "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd");
}

TEST(Smtp, RepliesSplitOrSlow) {
    // Multi-line and split replies are read whole.
    ScriptServer s("220-first\r\n" + std::string(ScriptServer::kSplit) + "220 ready\r\n",
                   Smtp({{"HELO", std::string("25") + ScriptServer::kSplit + "0 ok\r\n"}}));
    const SOCKET sock = LoginSmtp(kHost, s.Port(), nullptr);
    ASSERT_NE(sock, INVALID_SOCKET);
    LogoutMail(sock, nullptr);

    SetMailTimeout(1);
    ScriptServer silent("220 ready\r\n", Smtp({{"HELO", ScriptServer::kSilent}}));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LoginSmtp(kHost, silent.Port(), nullptr), INVALID_SOCKET);
    EXPECT_EQ(GetMailLastError(), 0);  // the time-out is recorded first
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    SetMailTimeout(30);
}

TEST(Smtp, LongLinesInFileModeGoOutUnchanged) {
    ScriptServer s("220 ready\r\n", Smtp());
    const SOCKET sock = LoginSmtp(kHost, s.Port(), nullptr);
    ASSERT_NE(sock, INVALID_SOCKET);
    SMailInfo m;
    m.AddFrom("f@example.jp", "");
    m.AddTo("t@example.jp", "");
    const std::u16string longLine(5000, u'x');
    m.Create(CStringW(longLine.c_str()), CStringW());
    ASSERT_TRUE(SendMail(sock, &m, nullptr, false));
    LogoutMail(sock, nullptr);
    EXPECT_NE(s.Data()[0].find(std::string(5000, 'x') + "\r\n"), std::string::npos);
}

}  // namespace
