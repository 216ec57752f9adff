// How the cabinet writer puts a cabinet on disk: the new file is synced
// before it takes the target's name, and its permissions are set without
// touching the process-wide umask; the temporary of a write that was killed
// goes at the next write or extraction in its folder, never at an open, and
// nothing of the user's goes with it. The test program stands in
// for umask, fsync and rename (the library calls them through the dynamic
// linker), records what the writer asks of the system, and can kill the
// process as it syncs.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "cab_testenv.h"
#include "platform/cab/cab_reader.h"
#include "platform/cab/cab_writer.h"

namespace {

std::mutex gMutex;
std::vector<std::string> gCalls;  // "umask", "fsync <path>", "rename <from>"
bool gRecording = false;
bool gKillAtSync = false;  // the process dies as it syncs a file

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
    if (gKillAtSync) ::raise(SIGKILL);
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

namespace {

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes a cabinet of the bytes to path; with `killed`, in a child killed as
// it syncs the new file, which is left beside the target.
bool WriteCabinet(const std::u16string& path, const std::vector<uint8_t>& data, bool killed) {
    const auto write = [&] {
        platform::cab::CabWriter writer(0);
        return writer.AddData(data.data(), data.size(), "a.kiv", 0x5821, 0x6000, 0x20) && writer.Flush(path);
    };
    if (!killed) return write();
    const pid_t child = ::fork();
    if (child == 0) {
        gKillAtSync = true;
        write();
        std::_Exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// An open only reads: it removes nothing. The next write or extraction in
// the folder takes the temporary a killed write left, and only such: the
// user's files named as other programs name their temporaries (the cabinet
// library's "cab" and a hexadecimal number, as this writer once named its
// own) stay, as do one being written, near names, a folder and a link.
TEST(CabWriterDisk, KilledWritesTemporaryGoesAtTheNextWriteOrExtractionOnly) {
    const std::vector<uint8_t> old = cabtest::RandomBytes(3000, 1), fresh = cabtest::RandomBytes(4000, 2);
    const auto openOld = [](const cabtest::ScratchDir& dir, platform::cab::CabReader& reader) {
        return reader.Open(dir.Path16("out.kivc")) && reader.Members().size() == 1 &&
               reader.Members()[0].size == 3000;  // the old cabinet, whole
    };
    struct Step {
        const char* what;
        std::function<bool(const cabtest::ScratchDir&)> run;
        std::vector<std::string> made;  // the names it adds
        bool removes;
    };
    const std::vector<Step> steps = {
        {"open",
         [&](const cabtest::ScratchDir& dir) {
             platform::cab::CabReader reader;
             return openOld(dir, reader);
         },
         {},
         false},
        {"write", [&](const cabtest::ScratchDir& dir) { return WriteCabinet(dir.Path16("other.kivc"), fresh, false); },
         {"other.kivc"}, true},
        {"extraction",
         [&](const cabtest::ScratchDir& dir) {
             platform::cab::CabReader reader;
             return openOld(dir, reader) && reader.Extract(0, dir.Path16("a.kiv"));
         },
         {"a.kiv"}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        cabtest::ScratchDir dir;
        ASSERT_TRUE(WriteCabinet(dir.Path16("out.kivc"), old, false));
        const std::vector<std::string> before = Names(dir.Root());
        ASSERT_TRUE(WriteCabinet(dir.Path16("out.kivc"), fresh, true));
        std::vector<std::string> left;
        for (const std::string& n : Names(dir.Root()))
            if (std::find(before.begin(), before.end(), n) == before.end()) left.push_back(n);
        ASSERT_EQ(left.size(), 1u) << "the killed write left its temporary";

        cabtest::WriteBytes(dir.Path(".kivtmp-7-Held77"), {1});
        const int held = ::open(dir.Path(".kivtmp-7-Held77").c_str(), O_RDWR | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &lock), 0);
        for (const char* user : {"cab1.TMP", "cabBEEF.TMP", "cab7777.TMP", "cab1.txt", "mycab12.TMP", "kiv1.TMP",
                                 ".kivtmp-7-ABCDE", ".kivtmp-7-ABCDEFG", "x.kivtmp-7-ABCDEF", ".kivtmp-7-ABCDEF.a.b"})
            cabtest::WriteBytes(dir.Path(user), {2});
        std::filesystem::create_directory(dir.Path("cabFF.TMP"));
        std::filesystem::create_directory(dir.Path(".kivtmp-7-Folder"));
        std::filesystem::create_symlink(dir.Path("cab1.txt"), dir.Path(".kivtmp-7-Link77"));
        std::vector<std::string> kept = Names(dir.Root());
        if (step.removes) kept.erase(std::find(kept.begin(), kept.end(), left[0]));
        kept.insert(kept.end(), step.made.begin(), step.made.end());
        std::sort(kept.begin(), kept.end());

        EXPECT_TRUE(step.run(dir));
        EXPECT_EQ(Names(dir.Root()), kept);
        EXPECT_TRUE(cabtest::ReadBytes(dir.Path("cab1.TMP")) == std::vector<uint8_t>{2});
        ::close(held);
    }
}

}  // namespace
