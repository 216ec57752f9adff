// The virtual display the suite's tests share ($DISPLAY, started by
// scripts/test.sh and .ci/run) serves every client for as long as the suite
// runs. A server that resets when its last client leaves drops the clients
// still connecting at that moment, and a test program starting then fails
// with "could not connect to display". This program holds no display
// connection of its own while it checks.
#include <gtest/gtest.h>

#include <X11/Xauth.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The number of a local display (":99", ":99.0", "unix:99"), or nothing.
std::optional<std::string> LocalDisplayNumber() {
    const char* display = std::getenv("DISPLAY");
    if (!display) return std::nullopt;
    const std::string d = display;
    const std::string::size_type colon = d.find(':');
    if (colon == std::string::npos || (colon != 0 && d.compare(0, colon, "unix") != 0)) return std::nullopt;
    std::string number = d.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return number;
}

// A socket connected to the display's server that has not begun the X
// protocol's set-up: a client on its way in. -1 when none can be made.
int ConnectWithoutSetUp(const std::string& number) {
    const std::string path = "/tmp/.X11-unix/X" + number;
    for (const bool abstract : {false, true}) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
        const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0) return fd;
        close(fd);
    }
    return -1;
}

// Sends the connection set-up (with the display's cookie, where the
// authority file holds one) and reads the first byte of the server's answer:
// 1 accepted, 0 failed, 2 more authentication; -1 when the server closed the
// connection instead of answering.
int FinishSetUp(int fd, const std::string& number) {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    char cookieName[] = "MIT-MAGIC-COOKIE-1";
    char* names[] = {cookieName};
    int nameLengths[] = {int(std::strlen(cookieName))};
    Xauth* auth = XauGetBestAuthByAddr(FamilyLocal, (unsigned short)std::strlen(host), host,
                                       (unsigned short)number.size(), number.c_str(), 1, names, nameLengths);
    // Byte order 'l', protocol 11.0, the lengths of the authorisation's name
    // and data, each padded to four bytes after the header.
    std::vector<unsigned char> request = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (auth) {
        request[6] = uint8_t(auth->name_length);
        request[7] = uint8_t(auth->name_length >> 8);
        request[8] = uint8_t(auth->data_length);
        request[9] = uint8_t(auth->data_length >> 8);
        for (const auto& [text, length] : {std::pair{auth->name, auth->name_length}, std::pair{auth->data, auth->data_length}}) {
            request.insert(request.end(), text, text + length);
            while (request.size() % 4) request.push_back(0);
        }
        XauDisposeAuth(auth);
    }
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) return -1;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, -1) != 1) return -1;
    unsigned char status = 0;
    return recv(fd, &status, 1, 0) == 1 ? status : -1;
}

// Opens the display, makes one round trip and closes it; false when refused.
bool ShortClient() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

}  // namespace

// A client that connects while the last other client leaves is served: the
// server does not close it to start over.
TEST(SuiteDisplay, ServesAClientConnectingAsTheLastOneLeaves) {
    const std::optional<std::string> number = LocalDisplayNumber();
    if (!number) GTEST_SKIP() << "no local X display";
    const int arriving = ConnectWithoutSetUp(*number);
    ASSERT_GE(arriving, 0) << "cannot reach display :" << *number;
    ASSERT_TRUE(ShortClient());  // comes and goes while the first is connecting
    EXPECT_EQ(FinishSetUp(arriving, *number), 1) << "the display dropped a client on its way in";
    close(arriving);
}

// Many short clients at once, none refused.
TEST(SuiteDisplay, ServesEveryOneOfManyShortClients) {
    if (!LocalDisplayNumber()) GTEST_SKIP() << "no local X display";
    constexpr int kClients = 400;
    XInitThreads();  // Xlib's own state is shared by the threads' displays
    std::atomic<int> next{0}, refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t)
        threads.emplace_back([&] {
            while (next++ < kClients)
                if (!ShortClient()) ++refused;
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(refused.load(), 0) << "of " << kClients << " clients";
}
