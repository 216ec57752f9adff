// Fetching over HTTP against loopback servers of the test's own: the reply
// reader on whole and split replies, the size cap and the deadline against
// hostile servers, and which redirects are followed. Cases that could hang
// run in a fresh copy of this program with a time limit.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/http.h"
#include "platform/net/httpreply.h"

extern char** environ;

namespace {

using namespace platform::net;
using Clock = std::chrono::steady_clock;

// ---- the reply reader --------------------------------------------------------------------

struct Read {
    ReplyReader::State state;
    int status = 0;
    std::string body;
    uint32_t error = 0;
    bool hasLength = false;
    uint64_t length = 0;
};

// Feeds the reply in pieces of `step` bytes (0: whole), then the peer's end.
Read Feed(const std::string& reply, size_t step, uint64_t cap = 1 << 20) {
    ReplyReader r(cap);
    if (step == 0) step = reply.size() + 1;
    for (size_t at = 0; at < reply.size(); at += step) r.Add(reply.data() + at, std::min(step, reply.size() - at));
    r.End();
    return {r.GetState(), r.Status(), std::string(r.Body().begin(), r.Body().end()), r.Error(), r.HasLength(), r.Length()};
}

TEST(HttpReplyReader, RepliesReadAlikeWholeAndByteByByte) {
    struct Case {
        const char* name;
        std::string reply;
        int status;
        std::string body;
        bool hasLength = false;  // a length, when named, is the body's
    } cases[] = {
        {"sized", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA", 200, "hello", true},
        {"to the end", "HTTP/1.0 404 Not Found\r\nServer: x\r\n\r\nnone here", 404, "none here"},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n1;ext=1\r\n!\r\n0\r\n\r\n",
         200, "hello!"},
        // The chunks size the body; the length named beside them is dropped
        // whichever header comes first.
        {"chunked over a length", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\ntransfer-encoding: Chunked\r\n\r\n3\r\nabc\r\n0\r\n",
         200, "abc"},
        {"chunked under a length", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 9\r\n\r\n3\r\nabc\r\n0\r\n",
         200, "abc"},
        {"empty sized", "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n", 204, "", true},
    };
    for (const Case& c : cases) {
        for (size_t step : {size_t(0), size_t(1), size_t(3)}) {
            SCOPED_TRACE(std::string(c.name) + " step " + std::to_string(step));
            const Read r = Feed(c.reply, step);
            ASSERT_EQ(r.state, ReplyReader::State::Done);
            EXPECT_EQ(r.status, c.status);
            EXPECT_EQ(r.body, c.body);
            EXPECT_EQ(r.hasLength, c.hasLength);
            EXPECT_EQ(r.length, c.hasLength ? c.body.size() : 0u);
        }
    }
    ReplyReader r(100);
    const std::string head = "HTTP/1.1 302 Found\r\nLocation:   http://x/y \r\nLocation: http://z/\r\n\r\n";
    r.Add(head.data(), head.size());
    EXPECT_EQ(r.Location(), "http://x/y");
}

// A reply found by fuzzing: chunked, with a Content-Length of 5 further on
// (its first byte is the fuzz target's piece size).
TEST(HttpReplyReader, ChunkedReplyNamingALengthReportsNone) {
    std::ifstream in(std::string(KIV_TEST_DATA) + "/http/reply-both-lengths.bin", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), 1u);
    const std::string reply = bytes.substr(1);
    for (size_t step : {size_t(0), size_t(bytes[0] % 17 + 1)}) {
        SCOPED_TRACE("step " + std::to_string(step));
        const Read r = Feed(reply, step, 1 << 16);
        ASSERT_EQ(r.state, ReplyReader::State::Done);
        EXPECT_EQ(r.body.size(), 44u);
        EXPECT_FALSE(r.hasLength);
        EXPECT_EQ(r.length, 0u);
    }
}

TEST(HttpReplyReader, DamagedAndOversizedRepliesFail) {
    const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    struct Case {
        const char* name;
        std::string reply;
        uint32_t error;
    } cases[] = {
        // A size that wraps a 64-bit sum.
        {"chunk size near 2^64", chunked + "FFFFFFFFFFFFFFEC\r\n" + std::string(100, 'x'), kErrorTooLarge},
        {"chunk size of 17 digits", chunked + "10000000000000000\r\nx", kErrorTooLarge},
        {"chunk beyond the cap", chunked + "401\r\n", kErrorTooLarge},
        {"chunks together beyond the cap", chunked + "200\r\n" + std::string(512, 'a') + "\r\n201\r\n", kErrorTooLarge},
        {"chunk size not a number", chunked + "zz\r\nabc\r\n0\r\n\r\n", kErrorConnectionReset},
        {"chunk size with rubbish", chunked + "5x\r\nhello\r\n0\r\n\r\n", kErrorConnectionReset},
        {"no CR LF after a chunk", chunked + "2\r\nabcd\r\n0\r\n\r\n", kErrorConnectionReset},
        {"endless chunk-size line", chunked + std::string(5000, '0'), kErrorConnectionReset},
        {"no last chunk", chunked + "2\r\nab\r\n", kErrorConnectionReset},
        {"length beyond the cap", "HTTP/1.1 200 OK\r\nContent-Length: 1025\r\n\r\n", kErrorTooLarge},
        {"length of 2^64", "HTTP/1.1 200 OK\r\nContent-Length: 18446744073709551616\r\n\r\n", kErrorInternal},
        {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nabc", kErrorInternal},
        {"body to the end beyond the cap", "HTTP/1.1 200 OK\r\n\r\n" + std::string(1025, 'b'), kErrorTooLarge},
        {"sized body cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", kErrorConnectionReset},
        {"head never ends", "HTTP/1.1 200 OK\r\nX: " + std::string(70000, 'h'), kErrorInternal},
        {"head cut short", "HTTP/1.1 200 OK\r\nX: y\r\n", kErrorConnectionReset},
        {"not HTTP", "SSH-2.0-x\r\n\r\n", kErrorInternal},
    };
    for (const Case& c : cases) {
        for (size_t step : {size_t(0), size_t(1)}) {
            SCOPED_TRACE(std::string(c.name) + " step " + std::to_string(step));
            const Read r = Feed(c.reply, step, 1024);
            EXPECT_EQ(r.state, ReplyReader::State::Failed);
            EXPECT_EQ(r.error, c.error);
            EXPECT_TRUE(r.body.empty());
        }
    }
}

TEST(HttpRedirects, OnlyToHttpAndNeverDownFromHttps) {
    struct Case {
        const char* scheme;
        const char* location;
        const char* next;  // "" when not followed
    } cases[] = {
        {"http", "http://b/x", "http://b/x"},
        {"http", "HTTPS://b/x", "HTTPS://b/x"},
        {"https", "https://b/x", "https://b/x"},
        {"http", "/next?q", "http://a:81/next?q"},
        {"https", "/next", "https://a:81/next"},
        {"https", "http://b/x", ""},
        {"http", "file:///etc/passwd", ""},
        {"http", "FILE:///etc/passwd", ""},
        {"http", "ftp://b/x", ""},
        {"http", "javascript:alert(1)", ""},
        {"http", "next.html", ""},
        {"http", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RedirectTarget(c.scheme, "a:81", c.location), c.next) << c.scheme << " " << c.location;
}

// ---- against a loopback server --------------------------------------------------------------

// A server on 127.0.0.1 that answers each connection, after its request
// head, through `serve` (given the socket and the request line).
class Server {
public:
    using Serve = std::function<void(int fd, const std::string& requestLine)>;
    explicit Server(Serve serve) : m_serve(std::move(serve)) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
        EXPECT_EQ(::listen(m_fd, 8), 0);
        socklen_t len = sizeof sa;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&sa), &len);
        m_port = ntohs(sa.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~Server() {
        m_stop = true;
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        ::close(m_fd);
    }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    // Whether the server is to stop (for endless answers).
    bool Stopping() const { return m_stop; }

    static bool Send(int fd, const std::string& bytes) {
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

private:
    void Run() {
        while (!m_stop) {
            const int fd = ::accept(m_fd, nullptr, nullptr);
            if (fd < 0) return;
            std::string request;
            char buf[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            m_serve(fd, request.substr(0, request.find("\r\n")));
            ::close(fd);
        }
    }

    Serve m_serve;
    int m_fd = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Runs the current test again in a fresh copy of this program, where
// `body` runs and its result is the exit code; fails when that copy does not
// end with 0 within limitMs (it is killed then).
void InChild(int limitMs, const std::function<int()>& body) {
    if (std::getenv("KIV_NET_HTTP_CHILD")) {
        const int code = body();
        std::fflush(nullptr);
        std::_Exit(code);
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.emplace_back("KIV_NET_HTTP_CHILD=1");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    char* argv[] = {self.data(), const_cast<char*>(filter.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()), 0);
    const auto start = Clock::now();
    int status = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (Clock::now() - start > std::chrono::milliseconds(limitMs)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            FAIL() << "still running after " << limitMs << " ms";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// In the child: prints what went wrong and gives 1.
int Check(bool ok, const char* what) {
    if (!ok) std::fprintf(stderr, "failed: %s\n", what);
    return ok ? 0 : 1;
}

TEST(HttpFetch, ChunkSizeNearTwoToTheSixtyFourIsRefused) {
    InChild(10000, [] {
        Server server([](int fd, const std::string&) {
            Server::Send(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFEC\r\n" +
                                 std::string(4096, 'x'));
        });
        FetchRequest request;
        request.url = server.Url();
        request.timeoutMs = 5000;
        FetchReply reply;
        const bool ok = Fetch(request, reply);
        return Check(!ok, "fetch succeeded") + Check(reply.error == kErrorTooLarge, "not too large") +
               Check(reply.body.empty(), "a body came back");
    });
}

// Whatever the server's pace, the fetch ends by its deadline (1 s here).
TEST(HttpFetch, DeadlineHoldsWhateverTheServerSends) {
    InChild(8000, [] {
        struct Case {
            const char* name;
            Server::Serve serve;
        } cases[] = {
            {"a body byte every 20 ms, never ending",
             [](int fd, const std::string&) {
                 Server::Send(fd, "HTTP/1.1 200 OK\r\n\r\n");
                 for (int i = 0; i < 500 && Server::Send(fd, "x"); ++i)
                     std::this_thread::sleep_for(std::chrono::milliseconds(20));
             }},
            {"a head byte every 20 ms",
             [](int fd, const std::string&) {
                 const std::string head = "HTTP/1.1 200 OK\r\nX-Pad: " + std::string(1000, 'p');
                 for (size_t i = 0; i < head.size() && Server::Send(fd, head.substr(i, 1)); ++i)
                     std::this_thread::sleep_for(std::chrono::milliseconds(20));
             }},
            {"a redirect to itself after 600 ms, each time",
             [](int fd, const std::string& line) {
                 std::this_thread::sleep_for(std::chrono::milliseconds(600));
                 const std::string path = line.find("/again") != std::string::npos ? "/again2" : "/again";
                 Server::Send(fd, "HTTP/1.1 302 Found\r\nLocation: " + path + "\r\nContent-Length: 0\r\n\r\n");
             }},
        };
        int failures = 0;
        for (const Case& c : cases) {
            Server server(c.serve);
            FetchRequest request;
            request.url = server.Url();
            request.timeoutMs = 1000;
            FetchReply reply;
            const auto start = Clock::now();
            const bool ok = Fetch(request, reply);
            const auto took = Clock::now() - start;
            if (ok || reply.error != kErrorTimeout || took > std::chrono::milliseconds(1800)) {
                std::fprintf(stderr, "%s: ok %d error %u after %lld ms\n", c.name, ok, reply.error,
                             static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
                ++failures;
            }
        }
        return failures;
    });
}

TEST(HttpFetch, RedirectsFollowedOnlyToHttp) {
    char dir[] = "/tmp/kivhttp.XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string secret = std::string(dir) + "/secret.txt";
    std::ofstream(secret) << "local file";
    std::string location;
    Server server([&](int fd, const std::string& line) {
        if (line.find(" /target ") != std::string::npos)
            Server::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\ntarget");
        else
            Server::Send(fd, "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 5\r\n\r\nmoved");
    });
    struct Case {
        std::string location;
        int status;
        std::string body;
    } cases[] = {
        {"file://" + secret, 302, "moved"},
        {"FILE://" + secret, 302, "moved"},
        {"ftp://127.0.0.1/x", 302, "moved"},
        {"/target", 200, "target"},
        {server.Url("/target"), 200, "target"},
    };
    for (const Case& c : cases) {
        location = c.location;
        FetchRequest request;
        request.url = server.Url("/start");
        request.timeoutMs = 5000;
        FetchReply reply;
        ASSERT_TRUE(Fetch(request, reply)) << c.location << ": " << reply.errorText;
        EXPECT_EQ(reply.status, c.status) << c.location;
        EXPECT_EQ(std::string(reply.body.begin(), reply.body.end()), c.body) << c.location;
        // Both replies name their length, and it is the body's.
        EXPECT_TRUE(reply.hasLength) << c.location;
        EXPECT_EQ(reply.length, c.body.size()) << c.location;
    }
    std::remove(secret.c_str());
    ::rmdir(dir);
}

}  // namespace
