// How the cabinet writer puts a cabinet on disk: the new file is synced
// before it takes the target's name, and its permissions are set without
// touching the process-wide umask. The test program stands in for umask,
// fsync and rename (the library calls them through the dynamic linker) and
// records what the writer asks of the system.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "cab_testenv.h"
#include "platform/cab/cab_writer.h"

namespace {

std::mutex gMutex;
std::vector<std::string> gCalls;  // "umask", "fsync <path>", "rename <from>"
bool gRecording = false;

void Record(const std::string& call) {
    std::lock_guard lock(gMutex);
    if (gRecording) gCalls.push_back(call);
}

std::string PathOfFd(int fd) {
    char buf[PATH_MAX];
    const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

template <class F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" mode_t umask(mode_t mask) {
    Record("umask");
    static auto real = Next<mode_t (*)(mode_t)>("umask");
    return real(mask);
}

extern "C" int fsync(int fd) {
    Record("fsync " + PathOfFd(fd));
    static auto real = Next<int (*)(int)>("fsync");
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
    Record(std::string("rename ") + from);
    static auto real = Next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

namespace {

TEST(CabWriterDisk, SyncedBeforeRenamedAndUmaskLeftAlone) {
    cabtest::ScratchDir dir;
    const mode_t old = ::umask(027);
    platform::cab::CabWriter writer(0);
    const std::vector<uint8_t> data = cabtest::RandomBytes(5000, 7);
    ASSERT_TRUE(writer.AddData(data.data(), data.size(), "a.kiv", 0x5821, 0x6000, 0x20));
    {
        std::lock_guard lock(gMutex);
        gCalls.clear();
        gRecording = true;
    }
    const bool flushed = writer.Flush(dir.Path16("out.kivc"));
    std::vector<std::string> calls;
    {
        std::lock_guard lock(gMutex);
        gRecording = false;
        calls = gCalls;
    }
    ::umask(old);
    ASSERT_TRUE(flushed);

    std::string renamed;
    size_t renameAt = calls.size(), syncAt = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_NE(calls[i], "umask") << "the writer changed the process-wide umask";
        if (calls[i].rfind("rename ", 0) == 0) renamed = calls[i].substr(7), renameAt = i;
    }
    ASSERT_FALSE(renamed.empty());
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i] == "fsync " + renamed) syncAt = i;
    EXPECT_LT(syncAt, renameAt) << "the cabinet must be on disk before it takes the target's name";

    // The permissions a new file gets under the umask of the moment.
    struct stat st {};
    ASSERT_EQ(::stat(dir.Path("out.kivc").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(cabtest::ReadBytes(dir.Path("out.kivc")).size() > data.size(), true);
}

}  // namespace
