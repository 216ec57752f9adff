// Listening sockets of the named pipes: mode 0600, made without touching the
// process-wide umask (other threads create files meanwhile). The test
// program stands in for umask (the library calls it through the dynamic
// linker) and counts the calls.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "os_testenv.h"
#include "platform/os/localsocket.h"

namespace {
std::atomic<int> gUmaskCalls{0};
}

extern "C" mode_t umask(mode_t mask) {
    ++gUmaskCalls;
    static auto real = reinterpret_cast<mode_t (*)(mode_t)>(dlsym(RTLD_NEXT, "umask"));
    return real(mask);
}

namespace {

TEST(LocalSocket, ListensWithMode0600AndLeavesTheUmaskAlone) {
    TempHome home;
    const std::string path = platform::os::PipeSocketPath(u"\\\\.\\pipe\\KivTestPipe");
    ASSERT_FALSE(path.empty());
    gUmaskCalls = 0;
    int lock = -1;
    DWORD error = 0;
    const int fd = platform::os::ListenLocal(path, false, &lock, &error);
    ASSERT_GE(fd, 0) << error;
    EXPECT_EQ(gUmaskCalls.load(), 0);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    close(fd);
    close(lock);
}

}  // namespace
