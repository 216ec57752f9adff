// The file that replaces a target only when whole (every save of a document,
// a cabinet, an extracted member or an export): it replaces only a file the
// user could have written in place; the replaced file's group stays where the
// user may set it, its owner where the user may give a file away; a file
// system that cannot take the permissions does not stop the save.
//
// What another user may do is tried in a child that runs as "nobody"
// (and, where said, as a member of a group of the replaced file's), so the
// tests need root to make the files of another owner.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/paths.h"
#include "platform/tests/as_nobody.h"

namespace {

namespace fs = std::filesystem;
using nobodytest::AsNobody;
using nobodytest::kNobody;
using platform::os::ReplacementFile;

constexpr uid_t kDaemon = 1;
constexpr gid_t kUsers = 100;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Writes `text` through a replacement file of `target`: 0 or the errno of
// the step that failed.
int Save(const std::string& target, const std::string& text) {
    ReplacementFile file;
    if (const int e = file.Create(target); e != 0) return e;
    if (::write(file.Descriptor(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) return EIO;
    return file.Replace();
}

class Replacement : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kivreplace.XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        folder = tmpl;
        // Any user may make and rename files here (no sticky bit).
        ::chmod(folder.c_str(), 0777);
    }
    void TearDown() override {
        platform::os::SetChangeOwner(nullptr);
        platform::os::SetChangeMode(nullptr);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    int Names() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
        return n;
    }
    struct stat Status(const std::string& path) const {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st;
    }
    std::string folder;
};

// A user who may write the folder but not the file in it (another user's
// file of mode 0644) may not replace the file, through a link neither: the
// making of the replacement is refused with "access denied" and the file
// stays as it was, with its owner. A file the user may write is replaced.
TEST_F(Replacement, OnlyAFileTheUserCouldWriteInPlaceIsReplaced) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another owner needs root to be made";
    struct Case {
        const char* name;
        mode_t mode;
        gid_t group;
        bool throughLink;
        int result;
    } cases[] = {
        {"another user's file of mode 0644", 0644, 0, false, EACCES},
        {"a link to another user's file of mode 0644", 0644, 0, true, EACCES},
        {"another user's file of mode 0444", 0444, 0, false, EACCES},
        {"another user's file the user's group may write", 0664, kNobody, false, 0},
        {"another user's file anyone may write", 0666, 0, false, 0},
        {"a link to another user's file anyone may write", 0666, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder + "/" + std::to_string(&c - cases) + ".kiv";
        Write(file, "old");
        ASSERT_EQ(::chown(file.c_str(), 0, c.group), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        std::string target = file;
        if (c.throughLink) {
            target = file + ".link";
            fs::create_symlink(file, target);
        }
        const int names = Names();
        EXPECT_EQ(AsNobody([&] { return Save(target, "new"); }), c.result);
        EXPECT_EQ(Read(file), c.result == 0 ? "new" : "old");
        EXPECT_EQ(Names(), names) << "a temporary was left";
        EXPECT_EQ(fs::is_symlink(target), c.throughLink);
        if (c.result != 0) {
            EXPECT_EQ(Status(file).st_uid, 0u);
            EXPECT_EQ(Status(file).st_mode & 07777, c.mode);
        }
    }
}

// A member of the file's group who saves another user's shared file keeps
// the file in its group, so its owner can still read it.
TEST_F(Replacement, AMemberOfTheFilesGroupKeepsTheGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another owner needs root to be made";
    const std::string file = folder + "/shared.kiv";
    Write(file, "old");
    ASSERT_EQ(::chown(file.c_str(), kDaemon, kUsers), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0660), 0);
    EXPECT_EQ(AsNobody([&] { return Save(file, "new"); }, {kUsers}), 0);
    const struct stat st = Status(file);
    EXPECT_EQ(Read(file), "new");
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kUsers);
    EXPECT_EQ(st.st_mode & 07777, 0660u);
}

// The owner and group are asked for together, then the group alone: a
// refusal for lack of privilege (EPERM) leaves what was refused the
// writer's, any other failure refuses the save.
std::vector<std::pair<long, long>> gOwnerCalls;
int gOwnerRefusal = 0;  // refused: 1 owner and group, 2 also the group alone; with this errno
int gOwnerErrno = EPERM;

int ChangeOwnerAsTold(int fd, uid_t owner, gid_t group) {
    gOwnerCalls.emplace_back(owner == static_cast<uid_t>(-1) ? -1L : long(owner),
                             group == static_cast<gid_t>(-1) ? -1L : long(group));
    const bool groupAlone = owner == static_cast<uid_t>(-1);
    if (gOwnerRefusal >= (groupAlone ? 2 : 1)) {
        errno = gOwnerErrno;
        return -1;
    }
    return ::fchown(fd, owner, group);
}

TEST_F(Replacement, TheGroupIsKeptWhereTheOwnerIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another owner needs root to be made";
    using Calls = std::vector<std::pair<long, long>>;
    struct Case {
        const char* name;
        int refusal, error;
        int result;
        Calls calls;
        uid_t owner;
        gid_t group;
    } cases[] = {
        {"owner and group allowed", 0, EPERM, 0, {{kDaemon, kUsers}}, kDaemon, kUsers},
        {"the owner refused", 1, EPERM, 0, {{kDaemon, kUsers}, {-1, kUsers}}, 0, kUsers},
        {"owner and group refused", 2, EPERM, 0, {{kDaemon, kUsers}, {-1, kUsers}}, 0, 0},
        {"an input/output error", 1, EIO, EIO, {{kDaemon, kUsers}}, kDaemon, kUsers},
    };
    platform::os::SetChangeOwner(ChangeOwnerAsTold);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder + "/" + std::to_string(&c - cases) + ".kiv";
        Write(file, "old");
        ASSERT_EQ(::chown(file.c_str(), kDaemon, kUsers), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        gOwnerCalls.clear();
        gOwnerRefusal = c.refusal;
        gOwnerErrno = c.error;
        const int names = Names();
        EXPECT_EQ(Save(file, "new"), c.result);
        EXPECT_EQ(gOwnerCalls, c.calls);
        const struct stat st = Status(file);
        EXPECT_EQ(Read(file), c.result == 0 ? "new" : "old");
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, c.group);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(Names(), names) << "a temporary was left";
    }
}

// A file system that cannot take permissions (a FAT stick, some network
// shares: EPERM, ENOTSUP, EOPNOTSUPP) does not stop a save, of an existing
// file or a new one; any other failure refuses it.
int gModeErrno = 0;
int ChangeModeRefused(int, mode_t) {
    errno = gModeErrno;
    return -1;
}

TEST_F(Replacement, AFileSystemWithoutPermissionsDoesNotStopTheSave) {
    struct Case {
        const char* name;
        int error;
        bool saved;
    } cases[] = {
        {"EPERM", EPERM, true},
        {"ENOTSUP", ENOTSUP, true},
        {"EOPNOTSUPP", EOPNOTSUPP, true},
        {"EIO", EIO, false},
        {"EROFS", EROFS, false},
    };
    platform::os::SetChangeMode(ChangeModeRefused);
    for (const Case& c : cases) {
        for (const bool existing : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (existing ? ", an existing file" : ", a new file"));
            const std::string file = folder + "/" + std::to_string(&c - cases) + (existing ? "old" : "new") + ".kiv";
            if (existing) Write(file, "old");
            const int names = Names();
            gModeErrno = c.error;
            EXPECT_EQ(Save(file, "new"), c.saved ? 0 : c.error);
            const std::string after = fs::exists(file) ? Read(file) : std::string("none");
            EXPECT_EQ(after, c.saved ? "new" : existing ? "old" : "none");
            EXPECT_EQ(Names(), names + (c.saved && !existing ? 1 : 0)) << "a temporary was left";
        }
    }
}

}  // namespace
