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
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/paths.h"
#include "platform/tests/as_nobody.h"
#include "platform/tests/private_mount.h"

namespace {

namespace fs = std::filesystem;
using nobodytest::AsNobody;
using nobodytest::AsUser;
using nobodytest::kNobody;
using platform::os::ReplacementFile;

constexpr uid_t kDaemon = 1;
constexpr gid_t kUsers = 100;
constexpr gid_t kNogroup = 65534;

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
// the file its owner's and in its group, so its owner can still read and
// write it.
TEST_F(Replacement, AMemberOfTheFilesGroupKeepsTheGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another owner needs root to be made";
    const std::string file = folder + "/shared.kiv";
    Write(file, "old");
    ASSERT_EQ(::chown(file.c_str(), kDaemon, kUsers), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0660), 0);
    EXPECT_EQ(AsNobody([&] { return Save(file, "new"); }, {kUsers}), 0);
    const struct stat st = Status(file);
    EXPECT_EQ(Read(file), "new");
    EXPECT_EQ(st.st_uid, kDaemon);
    EXPECT_EQ(st.st_gid, kUsers);
    EXPECT_EQ(st.st_mode & 07777, 0660u);
}

// The owner and group are asked for together: a refusal for lack of
// privilege (EPERM) has the file written in place, so that it keeps both;
// any other failure refuses the save.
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
        {"the owner refused", 1, EPERM, 0, {{kDaemon, kUsers}}, kDaemon, kUsers},
        {"owner and group refused", 2, EPERM, 0, {{kDaemon, kUsers}}, kDaemon, kUsers},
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

// Every extended attribute of a file (its access list among them), by name.
std::map<std::string, std::string> AttributesOf(const std::string& path) {
    std::map<std::string, std::string> out;
    std::string names(4096, '\0');
    const ssize_t n = ::listxattr(path.c_str(), names.data(), names.size());
    for (ssize_t at = 0; at < n; at += static_cast<ssize_t>(std::strlen(names.data() + at)) + 1) {
        const char* name = names.data() + at;
        std::string value(4096, '\0');
        const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
        out[name] = value.substr(0, size < 0 ? 0 : static_cast<size_t>(size));
    }
    return out;
}

// An access list as the kernel keeps it: the file's own three entries from
// `mode`, the named users and groups given, and the mask they need.
struct Named {
    bool group;
    uint32_t id;
    uint16_t perm;  // 4 read, 2 write, 1 execute
};
std::string AccessList(mode_t mode, const std::vector<Named>& named) {
    std::string bytes;
    const auto put = [&](uint16_t tag, uint16_t perm, uint32_t id) {
        const unsigned char entry[8] = {static_cast<unsigned char>(tag), static_cast<unsigned char>(tag >> 8),
                                        static_cast<unsigned char>(perm), 0,
                                        static_cast<unsigned char>(id), static_cast<unsigned char>(id >> 8),
                                        static_cast<unsigned char>(id >> 16), static_cast<unsigned char>(id >> 24)};
        bytes.append(reinterpret_cast<const char*>(entry), sizeof entry);
    };
    bytes.append("\x02\0\0\0", 4);
    uint16_t mask = (mode >> 3) & 7;
    put(0x01, (mode >> 6) & 7, 0xFFFFFFFFu);
    for (const Named& n : named)
        if (!n.group) put(0x02, n.perm, n.id), mask |= n.perm;
    put(0x04, (mode >> 3) & 7, 0xFFFFFFFFu);
    for (const Named& n : named)
        if (n.group) put(0x08, n.perm, n.id), mask |= n.perm;
    put(0x10, mask, 0xFFFFFFFFu);
    put(0x20, mode & 7, 0xFFFFFFFFu);
    return bytes;
}

constexpr char kAccessList[] = "system.posix_acl_access";

// Why the file system of `folder` cannot hold access lists and user
// attributes; empty when it can.
std::string WhyNoAttributes(const std::string& folder) {
    const std::string probe = folder + "/probe";
    Write(probe, "");
    std::string why;
    const std::string list = AccessList(0644, {{false, kNobody, 6}});
    if (::setxattr(probe.c_str(), "user.probe", "1", 1, 0) != 0)
        why = std::string("no user attributes here: ") + std::strerror(errno);
    else if (::setxattr(probe.c_str(), kAccessList, list.data(), list.size(), 0) != 0)
        why = std::string("no access lists here: ") + std::strerror(errno);
    ::unlink(probe.c_str());
    return why;
}

// Whether `user` (with its own group and the groups given) may open the
// file for reading and writing: 0, or the errno.
int MayReadAndWrite(uid_t user, gid_t group, const std::vector<gid_t>& groups, const std::string& path) {
    return AsUser(user, group, [&] {
        const int fd = ::open(path.c_str(), O_RDWR);
        if (fd < 0) return errno;
        ::close(fd);
        return 0;
    }, groups);
}

// A save leaves everyone who could read or write the file before able to do
// so after: the owner, the group, the permissions, the access list and the
// other extended attributes stay as they were, whoever saves. Where the
// saver cannot give a new file all of that (another user's file), the file
// is written in place, and nothing else is left in the folder.
TEST_F(Replacement, EveryoneWhoCouldUseTheFileCanAfterASave) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another owner needs root to be made";
    if (const std::string why = WhyNoAttributes(folder); !why.empty()) GTEST_SKIP() << why;
    struct Case {
        const char* name;
        uid_t saver;
        gid_t saverGroup;
        std::vector<gid_t> saverGroups;
        uid_t owner;
        gid_t group;
        mode_t mode;
        std::vector<Named> named;  // an access list where not empty
        bool note;                 // a user attribute
    } cases[] = {
        {"a member of the file's group, daemon:users 0660", kNobody, kNogroup, {kUsers}, kDaemon, kUsers, 0660, {}, false},
        {"a user the access list lets write, daemon:daemon 0644 + user:nobody:rw",
         kNobody, kNogroup, {}, kDaemon, kDaemon, 0644, {{false, kNobody, 6}}, false},
        {"a member of the file's group, with an access list and a note",
         kNobody, kNogroup, {kUsers}, kDaemon, kUsers, 0660, {{true, kNogroup, 4}}, true},
        {"root's file anyone may write", kNobody, kNogroup, {}, 0, 0, 0666, {}, true},
        {"the owner, with an access list and a note", kNobody, kNogroup, {}, kNobody, kNogroup, 0640,
         {{false, kDaemon, 6}}, true},
        {"root, over another user's file with an access list and a note", 0, 0, {}, kDaemon, kUsers, 0640,
         {{false, kNobody, 6}, {true, kNogroup, 4}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder + "/" + std::to_string(&c - cases) + ".kiv";
        Write(file, "old");
        ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        if (!c.named.empty()) {
            const std::string list = AccessList(c.mode, c.named);
            ASSERT_EQ(::setxattr(file.c_str(), kAccessList, list.data(), list.size(), 0), 0) << std::strerror(errno);
        }
        if (c.note) {
            ASSERT_EQ(::setxattr(file.c_str(), "user.note", "kept", 4, 0), 0);
        }
        const struct stat before = Status(file);
        const auto attributes = AttributesOf(file);
        const int names = Names();
        EXPECT_EQ(AsUser(c.saver, c.saverGroup, [&] { return Save(file, "new"); }, c.saverGroups), 0);
        const struct stat after = Status(file);
        EXPECT_EQ(Read(file), "new");
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        EXPECT_EQ(AttributesOf(file), attributes);
        EXPECT_EQ(Names(), names) << "a temporary or a copy was left";
        // The owner may still read and write its file; so may the saver.
        if (c.owner != 0) {
            EXPECT_EQ(MayReadAndWrite(c.owner, c.group, {}, file), 0);
        }
        EXPECT_EQ(MayReadAndWrite(c.saver, c.saverGroup, c.saverGroups, file), 0);
    }
}

// The copies a write in place makes of the file, by name.
std::vector<std::string> CopiesIn(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with(".kivbak-")) out.push_back(e.path().string());
    return out;
}

// A save written in place (a member of the file's group over another
// user's file, or through a link to one) that is cut short leaves the whole
// old file: a writer that gives up and a full disk have the old contents
// put back, and the copy goes; a save killed before it writes, part way, or
// with the new contents written but not yet put in place, leaves the whole
// old contents in the copy beside the file. The owner and the group stay.
TEST_F(Replacement, ASaveInPlaceCutShortLeavesTheWholeOldFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another owner needs root to be made";
    std::string old;
    for (int i = 0; i < 3000; ++i) old += "old " + std::to_string(i) + "\n";
    const std::string longer = std::string(100000, 'n');
    enum Fault { GivesUp, Killed, DiskFull };
    struct Case {
        const char* name;
        Fault fault;
        size_t written;  // before the fault
        bool throughLink;
    } cases[] = {
        {"the writer gives up", GivesUp, 4, false},
        {"killed before writing", Killed, 0, false},
        {"killed part way", Killed, 4, false},
        {"killed part way, through a link", Killed, 5000, true},
        {"killed with the new contents written", Killed, longer.size(), false},
        {"the disk full", DiskFull, longer.size(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sub = folder + "/" + std::to_string(&c - cases);
        ASSERT_EQ(::mkdir(sub.c_str(), 0777), 0);
        ASSERT_EQ(::chmod(sub.c_str(), 0777), 0);
        const std::string file = sub + "/shared.kiv";
        std::string target = file;
        if (c.throughLink) {
            target = sub + "/link.kiv";
            fs::create_symlink("shared.kiv", target);
        }
        // Writes through a replacement as a member of the group; 0 when the
        // save failed as it should, else what went otherwise.
        const auto save = [&] {
            return AsNobody([&] {
                ReplacementFile replacement;
                if (replacement.Create(target) != 0) return 1;
                const int fd = replacement.Descriptor();
                // A full disk: the write or the sync before the file is put in place fails.
                const ssize_t put = ::write(fd, longer.data(), c.written);
                if (c.fault == Killed) ::kill(::getpid(), SIGKILL);
                if (c.fault == GivesUp) return put == static_cast<ssize_t>(c.written) ? 0 : 2;
                return put == static_cast<ssize_t>(c.written) && replacement.Replace() == 0 ? 3 : 0;
            }, {kUsers});
        };
        const auto check = [&](int saved) {
            int code = saved == (c.fault == Killed ? -1 : 0) ? 0 : 10 + saved;
            const struct stat st = Status(file);
            if (code == 0 && (st.st_uid != kDaemon || st.st_gid != kUsers || (st.st_mode & 07777) != 0660)) code = 20;
            if (code == 0 && c.throughLink && !fs::is_symlink(target)) code = 23;
            const std::vector<std::string> copies = CopiesIn(sub);
            if (code == 0 && c.fault != Killed && (Read(file) != old || !copies.empty())) code = 21;
            if (code == 0 && c.fault == Killed && (copies.size() != 1 || Read(copies[0]) != old)) code = 22;
            // What the next open finds to tell the user.
            if (code == 0 && platform::os::LeftBackupsOf(file) != copies) code = 24;
            return code;
        };
        const auto prepare = [&] {
            Write(file, old);
            return ::chown(file.c_str(), kDaemon, kUsers) == 0 && ::chmod(file.c_str(), 0660) == 0;
        };
        if (c.fault == DiskFull) {
            const int result = mounttest::Run(sub, 64, [&] { return prepare() ? check(save()) : 30; });
            if (result == mounttest::kNoMount) {
                std::cout << "no file system of its own could be mounted: the full disk not tried\n";
                continue;
            }
            EXPECT_EQ(result, 0) << "10+: the save's result, 20: owner or mode, 21: not the old file or a copy left";
        } else {
            ASSERT_TRUE(prepare());
            EXPECT_EQ(check(save()), 0)
                << "10+: the save's result, 20: owner or mode, 21: not the old file or a copy left, 22: no whole "
                   "copy, 23: the link replaced, 24: the copy not found";
        }
    }
}

// One write in place at a time: while a save writes another user's file in
// place, a second save of it that would also write in place is refused
// (EBUSY) and changes nothing, so that no copy is taken of a file half
// written; once the first has ended, the next is made.
TEST_F(Replacement, OneWriteInPlaceAtATime) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another owner needs root to be made";
    const std::string file = folder + "/shared.kiv";
    Write(file, "old");
    ASSERT_EQ(::chown(file.c_str(), kDaemon, kUsers), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0660), 0);
    const int result = AsNobody([&] {
        ReplacementFile first, second;
        if (first.Create(file) != 0 || ::write(first.Descriptor(), "one", 3) != 3) return 1;
        if (second.Create(file) != EBUSY) return 2;
        if (first.Replace() != 0) return 3;
        if (second.Create(file) != 0 || ::write(second.Descriptor(), "two", 3) != 3 || second.Replace() != 0)
            return 4;
        return 0;
    }, {kUsers});
    EXPECT_EQ(result, 0) << "1: the first not made, 2: the second made meanwhile, 3: the first not put in place, "
                            "4: the next not made";
    EXPECT_EQ(Read(file), "two");
    EXPECT_EQ(Names(), 1) << "a temporary or a copy was left";
}

}  // namespace
