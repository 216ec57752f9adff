// Sends mail through a real SMTP server and fetches it back from a real
// POP3 server (both started on 127.0.0.1 by the "mailservers" test fixture).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "morv/mail/mailclient.h"
#include "morv/mail/mailinfo.h"
#include "platform/tests/waitfor.h"

namespace {

namespace fs = std::filesystem;

struct Servers {
    int smtp = 0;
    int pop3 = 0;
    std::string user, password;
};

bool ReadServers(Servers& s) {
    const char* dir = std::getenv("KIV_MAIL_SERVERS");
    if (dir == nullptr) return false;
    std::ifstream in(fs::path(dir) / "servers");
    return static_cast<bool>(in >> s.smtp >> s.pop3 >> s.user >> s.password);
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Bytes(const SMailContent& part) {
    if (part.m_nKind == SMailContent::kindData)
        return std::string(reinterpret_cast<const char*>(part.m_aData.GetData()),
                           static_cast<size_t>(part.m_aData.GetSize()));
    return ReadAll(fs::path(std::u16string(part.m_strBody.GetString())));
}

// Shift-JIS of "見積の件" and of "山田".
const char kSubject[] = "\x8c\xa9\x90\xcf\x82\xcc\x8c\x8f";
const char kName[] = "\x8e\x52\x93\x63";

class MailServers : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ReadServers(servers)) GTEST_SKIP() << "no mail test servers (KIV_MAIL_SERVERS)";
        dir = fs::temp_directory_path() / ("kiv_mailsrv_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        binary = dir / "drawing.bin";
        std::string bytes;
        for (int i = 0; i < 10000; ++i) bytes += static_cast<char>((i * 131 + 17) & 0xFF);
        std::ofstream(binary, std::ios::binary) << bytes;
        japanese = dir / u8"見積書.txt";
        std::ofstream(japanese, std::ios::binary) << "line 1\r\n.\r\nline 3\r\n";
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    void Compose(SMailInfo& m) {
        m.m_strSubject = kSubject;
        m.AddFrom("sender@example.jp", kName);
        m.AddTo(CStringA(servers.user.c_str()) + "@localhost", "");
        CStringArray paths;
        paths.Add(CStringW(binary.u16string().c_str()));
        paths.Add(CStringW(japanese.u16string().c_str()));
        ASSERT_TRUE(m.Create(u"お世話になります。\r\n.\r\n以上", paths));
        m.MakeMessageID("example.jp");
    }

    // Waits for the server to hold `count` messages; returns the connection.
    // Logged in once the mailbox holds `count` mails. On a loaded machine the
    // POP3 server may turn a login away while its authentication process is
    // still starting, so a refused login is tried again like an early look.
    SOCKET WaitFor(int count, int kind) {
        SOCKET found = INVALID_SOCKET;
        WaitUntil(
            [&] {
                const SOCKET sock = LoginPop3(servers.user.c_str(), servers.password.c_str(), "127.0.0.1",
                                              servers.pop3, kind, nullptr);
                if (sock != INVALID_SOCKET) {
                    if (GetReceiveMailSize(sock, nullptr) >= count) return (found = sock), true;
                    LogoutMail(sock, nullptr);
                }
                return false;
            },
            "the mailbox to hold the mail", [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
        return found;
    }

    void Check(SMailInfo& got, const SMailInfo& sent) {
        EXPECT_STREQ(got.m_strSubject, kSubject);
        EXPECT_STREQ(got.m_strMessageID, sent.m_strMessageID);
        ASSERT_EQ(got.m_aFrom.GetSize(), 1);
        EXPECT_STREQ(got.m_aFrom[0].m_strName, kName);
        ASSERT_EQ(got.m_aContent.GetSize(), 3);
        SMailContent* text = got.GetContent(u"text", u"plain");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->m_strBody.Left(14), CStringW(u"お世話になります。\n.\n以上"));
        EXPECT_EQ(Bytes(*got.m_aContent[1]), ReadAll(binary));
        EXPECT_EQ(got.m_aContent[1]->GetDisposition(u"filename"), CStringW(u"drawing.bin"));
        EXPECT_EQ(Bytes(*got.m_aContent[2]), ReadAll(japanese));
        EXPECT_EQ(got.m_aContent[2]->GetParameter(u"name").ToUtf8(), "見積書.txt");
    }

    Servers servers;
    fs::path dir, binary, japanese;
};

TEST_F(MailServers, SentMailComesBackEqual) {
    // Through a temporary file (as Send does) and from memory.
    SMailInfo first;
    Compose(first);
    ASSERT_TRUE(first.Send("127.0.0.1", servers.smtp, nullptr)) << GetMailLastError();
    SMailInfo second;
    Compose(second);
    const SOCKET smtp = LoginSmtp("127.0.0.1", servers.smtp, nullptr);
    ASSERT_NE(smtp, INVALID_SOCKET);
    ASSERT_TRUE(SendMail(smtp, &second, nullptr, true));
    LogoutMail(smtp, nullptr);

    const SOCKET pop = WaitFor(2, 0);
    ASSERT_NE(pop, INVALID_SOCKET) << GetMailLastError();
    SMailInfo a, b, header;
    ASSERT_TRUE(ReceiveMail(pop, 0, &a, nullptr, true));
    EXPECT_EQ(GetMailLastError(), -1);
    ASSERT_TRUE(ReceiveMail(pop, 1, &b, nullptr, false));
    ASSERT_TRUE(ReceiveMailHeader(pop, 0, &header, nullptr));
    EXPECT_STREQ(header.m_strSubject, kSubject);
    const bool firstIsA = a.m_strMessageID == first.m_strMessageID;
    Check(a, firstIsA ? first : second);
    Check(b, firstIsA ? second : first);
    ASSERT_TRUE(RemoveReceiveMail(pop, 0, nullptr));
    ASSERT_TRUE(RemoveReceiveMail(pop, 1, nullptr));
    LogoutMail(pop, nullptr);

    // APOP with the greeting's timestamp; the mailbox is empty now.
    const SOCKET apop = LoginPop3(servers.user.c_str(), servers.password.c_str(), "127.0.0.1", servers.pop3, 2, nullptr);
    ASSERT_NE(apop, INVALID_SOCKET) << GetMailLastError();
    EXPECT_EQ(GetReceiveMailSize(apop, nullptr), 0);
    LogoutMail(apop, nullptr);

    const SOCKET wrong = LoginPop3(servers.user.c_str(), "wrong", "127.0.0.1", servers.pop3, 0, nullptr);
    EXPECT_EQ(wrong, INVALID_SOCKET);
    EXPECT_EQ(GetMailLastError(), 5);
}

}  // namespace
