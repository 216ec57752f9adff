// Fetching ftp:// URLs: against the private FTP server of the "ftpserver"
// test fixture (scripts/ftp-test-server.py says what it serves), and against
// loopback sockets of the test's own that refuse or never answer.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/net/http.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::net;

struct FtpServer {
    fs::path dir;
    int port = 0;
    std::string user, password;

    std::string Url(const std::string& path, const std::string& login) const
    {
        return "ftp://" + login + "127.0.0.1:" + std::to_string(port) + "/" + path;
    }
    std::string Login() const { return user + ":" + password + "@"; }
    std::string Served(const char* name) const
    {
        std::ifstream in(dir / "files" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

bool ReadServer(FtpServer& s)
{
    const char* dir = std::getenv("KIV_FTP_SERVER");
    if (dir == nullptr)
        return false;
    s.dir = dir;
    std::ifstream in(s.dir / "server");
    return static_cast<bool>(in >> s.port >> s.user >> s.password);
}

// A loopback socket bound to a port of its own, listening or not.
class LoopbackSocket
{
public:
    explicit LoopbackSocket(bool listening)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        if (listening)
            ::listen(m_fd, 4);
    }
    ~LoopbackSocket() { ::close(m_fd); }
    std::string Url() const { return "ftp://u:secret@127.0.0.1:" + std::to_string(m_port) + "/x.xml"; }

private:
    int m_fd = -1;
    int m_port = 0;
};

TEST(FtpFetch, FilesErrorsAndBounds)
{
    FtpServer server;
    if (!ReadServer(server))
        GTEST_SKIP() << "no FTP test server (KIV_FTP_SERVER)";
    const std::string doc = server.Served("doc-sjis.xml");
    const std::string unsized = server.Served("unsized.bin");
    ASSERT_FALSE(doc.empty());
    ASSERT_EQ(unsized.size(), 100000u);
    const std::string wrong = "wrong" + server.password;
    struct Case {
        const char* name;
        std::string url;
        uint64_t maxBytes;
        uint32_t error;      // 0: fetched
        std::string body;
    } cases[] = {
        {"a document", server.Url("doc-sjis.xml", server.Login()), 64u << 20, 0, doc},
        {"the scheme in capitals", "FTP" + server.Url("doc-sjis.xml", server.Login()).substr(3), 64u << 20, 0, doc},
        {"a file that is missing", server.Url("missing.xml", server.Login()), 64u << 20, kErrorExtended, ""},
        {"a folder that is missing", server.Url("none/doc-sjis.xml", server.Login()), 64u << 20, kErrorExtended, ""},
        {"a wrong password", server.Url("doc-sjis.xml", server.user + ":" + wrong + "@"), 64u << 20,
         kErrorLoginFailure, ""},
        {"no login (anonymous)", server.Url("doc-sjis.xml", ""), 64u << 20, kErrorLoginFailure, ""},
        {"a size named over the bound", server.Url("big.xml", server.Login()), 64u << 20, kErrorTooLarge, ""},
        {"a size not named, over the bound", server.Url("unsized.bin", server.Login()), 99999, kErrorTooLarge, ""},
        {"a size not named, at the bound", server.Url("unsized.bin", server.Login()), 100000, 0, unsized},
        {"a line end in the path", server.Url("doc-sjis.xml%0d%0aDELE%20doc-utf8.xml", server.Login()), 64u << 20,
         kErrorInvalidUrl, ""},
        {"a blank in the path", server.Url("doc sjis.xml", server.Login()), 64u << 20, kErrorInvalidUrl, ""},
    };
    for (const Case& c : cases) {
        FetchRequest request;
        request.url = c.url;
        request.maxBytes = c.maxBytes;
        FetchReply reply;
        const bool ok = Fetch(request, reply);
        EXPECT_EQ(ok, c.error == 0) << c.name << ": " << reply.errorText;
        EXPECT_EQ(reply.error, c.error) << c.name << ": " << reply.errorText;
        EXPECT_EQ(reply.body.size(), c.body.size()) << c.name;
        EXPECT_TRUE(std::string(reply.body.begin(), reply.body.end()) == c.body) << c.name;
        if (ok) {
            EXPECT_EQ(reply.status, 200) << c.name;
        }
        // The user's password is never repeated back.
        EXPECT_EQ(reply.errorText.find(server.password), std::string::npos) << c.name;
        EXPECT_EQ(reply.errorText.find(wrong), std::string::npos) << c.name;
    }
    // The refused commands did nothing.
    EXPECT_FALSE(server.Served("doc-utf8.xml").empty());
}

TEST(FtpFetch, ServersThatRefuseOrNeverAnswer)
{
    {
        const LoopbackSocket closed(false);
        FetchRequest request;
        request.url = closed.Url();
        FetchReply reply;
        EXPECT_FALSE(Fetch(request, reply));
        EXPECT_EQ(reply.error, kErrorCannotConnect) << reply.errorText;
        EXPECT_EQ(reply.errorText.find("secret"), std::string::npos);
    }
    // Connected, but no greeting ever comes: the request's time bound ends it.
    const LoopbackSocket silent(true);
    FetchRequest request;
    request.url = silent.Url();
    request.timeoutMs = 300;
    FetchReply reply;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Fetch(request, reply));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(reply.error, kErrorTimeout) << reply.errorText;
    // The transfer library keeps its own clock, started after ours and read
    // to the millisecond: it may end the wait a fraction of one early.
    EXPECT_GE(took, std::chrono::milliseconds(request.timeoutMs - 2));
    EXPECT_LT(took, std::chrono::milliseconds(20 * request.timeoutMs));
}

}  // namespace
