// Exports written through a temporary file: what the user set up on the
// target (a link, the file's permissions and owner, a read-only file)
// stays, the effective user's right decides, and a failed writer leaves
// the old file.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "morv/tests/readonlyfolder.h"
#include "morv/ui/savefile.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"
#include "platform/os/uihook.h"
#include "platform/tests/waitfor.h"

namespace {

namespace fs = std::filesystem;

class RecordingHooks : public platform::ui::Hooks {
public:
    int MessageBox(const CStringW& text, const CStringW&, UINT flags) override
    {
        texts.push_back(std::u16string(text.GetString()));
        return IDOK;
    }
    std::vector<std::u16string> texts;
};

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool IsLink(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The names in a folder, the temporaries included.
int CountNames(const std::string& folder)
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++n;
    return n;
}

CStringW Wide(const std::string& s) { return CStringW::FromUtf8(s.c_str()); }

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kiv-savefile-XXXXXX";
        folder = ::mkdtemp(tmpl);
        previous = platform::ui::SetHooks(&hooks);
    }
    void TearDown() override
    {
        platform::ui::SetHooks(previous);
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(folder);
    }
    // Exports "new" to path; the writer writes what it is told and answers ok.
    bool Export(const std::string& path, bool ok = true)
    {
        calls = 0;
        return SaveFileThrough(Wide(path), [&](const CStringW& temporary) {
            ++calls;
            Write(CFile::SystemPath(temporary.GetString()), ok ? "new" : "half");
            return ok;
        });
    }

    std::string folder;
    RecordingHooks hooks;
    platform::ui::Hooks* previous = nullptr;
    int calls = 0;
};

TEST_F(SaveFileTest, TargetsKeepWhatTheUserSetUp)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct Case {
        const char* name;
        // Makes the target (and what it leads to) in the folder; returns the
        // path the export is given.
        std::function<std::string(const std::string&)> make;
        bool written;
        // The file whose contents and mode are checked afterwards.
        const char* file;
        mode_t mode;
        bool link;  // the target is still a link
        int names;  // the names in the folder afterwards (no temporary left)
    } cases[] = {
        {"a new file", [](const std::string& d) { return d + "/out.pdf"; }, true, "out.pdf", 0666 & ~mask, false, 1},
        {"an existing writable file",
         [](const std::string& d) {
             Write(d + "/out.pdf", "old");
             ::chmod((d + "/out.pdf").c_str(), 0640);
             return d + "/out.pdf";
         },
         true, "out.pdf", 0640, false, 1},
        {"a read-only file",
         [](const std::string& d) {
             Write(d + "/out.pdf", "old");
             ::chmod((d + "/out.pdf").c_str(), 0444);
             return d + "/out.pdf";
         },
         false, "out.pdf", 0444, false, 1},
        {"a link to a file",
         [](const std::string& d) {
             Write(d + "/real.pdf", "old");
             ::chmod((d + "/real.pdf").c_str(), 0600);
             fs::create_symlink("real.pdf", d + "/out.pdf");
             return d + "/out.pdf";
         },
         true, "real.pdf", 0600, true, 2},
        {"a link to a file in another folder",
         [](const std::string& d) {
             fs::create_directories(d + "/keep");
             fs::create_directories(d + "/links");
             Write(d + "/keep/real.csv", "old");
             ::chmod((d + "/keep/real.csv").c_str(), 0604);
             fs::create_symlink("../keep/real.csv", d + "/links/out.csv");
             return d + "/links/out.csv";
         },
         true, "keep/real.csv", 0604, true, 2},
        {"a link to a read-only file",
         [](const std::string& d) {
             Write(d + "/real.pdf", "old");
             ::chmod((d + "/real.pdf").c_str(), 0400);
             fs::create_symlink(d + "/real.pdf", d + "/out.pdf");
             return d + "/out.pdf";
         },
         false, "real.pdf", 0400, true, 2},
        {"a link that leads nowhere yet",
         [](const std::string& d) {
             fs::create_symlink("made.pdf", d + "/out.pdf");
             return d + "/out.pdf";
         },
         true, "made.pdf", 0666 & ~mask, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string d = folder + "/" + std::to_string(&c - cases);
        fs::create_directories(d);
        const std::string path = c.make(d);
        hooks.texts.clear();
        EXPECT_EQ(Export(path), c.written);
        EXPECT_EQ(Read(d + "/" + c.file), c.written ? "new" : "old");
        EXPECT_EQ(ModeOf(d + "/" + c.file), c.mode);
        EXPECT_EQ(IsLink(path), c.link);
        int names = 0;
        for (const auto& entry : fs::recursive_directory_iterator(d))
            names += entry.is_directory() ? 0 : 1;
        EXPECT_EQ(names, c.names);
        if (c.written) {
            EXPECT_TRUE(hooks.texts.empty());
        } else {
            // Refused before anything is written, in the file-error message.
            EXPECT_EQ(calls, 0);
            ASSERT_EQ(hooks.texts.size(), 1u);
            EXPECT_NE(hooks.texts[0].find(u"ファイルへのアクセスが拒否されました。"), std::u16string::npos);
            EXPECT_NE(hooks.texts[0].find(Wide(path).GetString()), std::u16string::npos);
        }
    }
}

TEST_F(SaveFileTest, AFailedWriterLeavesTheOldFileAndNoTemporary)
{
    const std::string path = folder + "/out.pdf";
    Write(path, "old");
    ::chmod(path.c_str(), 0640);
    EXPECT_FALSE(Export(path, false));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(CountNames(folder), 1);
    ASSERT_EQ(hooks.texts.size(), 1u);
    EXPECT_NE(hooks.texts[0].find(Wide(path).GetString()), std::u16string::npos);

    // A writer that throws half-way is a failed one as well.
    hooks.texts.clear();
    EXPECT_FALSE(SaveFileThrough(Wide(path), [](const CStringW& temporary) -> bool {
        Write(CFile::SystemPath(temporary.GetString()), "half");
        throw CFileException(CFileException::diskFull, ENOSPC, temporary.GetString());
    }));
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(CountNames(folder), 1);
    EXPECT_EQ(hooks.texts.size(), 1u);
}

TEST_F(SaveFileTest, AFolderAndALinkCycleAreRefused)
{
    fs::create_directories(folder + "/sub.pdf");
    EXPECT_FALSE(Export(folder + "/sub.pdf"));
    EXPECT_TRUE(fs::is_directory(folder + "/sub.pdf"));
    fs::create_symlink("b.pdf", folder + "/a.pdf");
    fs::create_symlink("a.pdf", folder + "/b.pdf");
    EXPECT_FALSE(Export(folder + "/a.pdf"));
    EXPECT_TRUE(IsLink(folder + "/a.pdf"));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(hooks.texts.size(), 2u);
    EXPECT_EQ(CountNames(folder), 3);
}

TEST_F(SaveFileTest, AFileInAReadOnlyFolderIsToldAndKept)
{
    ReadOnlyFolder locked(folder + "/locked");
    ::chmod(locked.Path().c_str(), 0755);
    Write(locked.File("out.pdf"), "old");
    ::chmod(locked.Path().c_str(), 0555);
    if (!locked.IsReadOnly())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    EXPECT_FALSE(Export(locked.File("out.pdf")));
    EXPECT_EQ(Read(locked.File("out.pdf")), "old");
    EXPECT_EQ(locked.CountFiles(), 1);
    EXPECT_EQ(hooks.texts.size(), 1u);
}

// The replaced file's owner: given to the new file where the user may give
// files away; without that privilege (EPERM) the file is written in place
// and stays its owner's, without a word; any other failure is told and
// replaces nothing.
TEST_F(SaveFileTest, OwnerIsKeptWhereAllowedAndOtherFailuresAreTold)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another owner needs root to be made";
    const std::string path = folder + "/out.pdf";
    struct Case {
        const char* name;
        ChangeOwnerCall call;
        bool written;
        uid_t owner;
        size_t told;
    } cases[] = {
        {"allowed", nullptr, true, 65534, 0},
        {"not privileged", [](int, uid_t, gid_t) { return errno = EPERM, -1; }, true, 65534, 0},
        {"an input/output error", [](int, uid_t, gid_t) { return errno = EIO, -1; }, false, 65534, 1},
        {"a read-only file system", [](int, uid_t, gid_t) { return errno = EROFS, -1; }, false, 65534, 1},
    };
    for (const Case& c : cases) {
        Write(path, "old");
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        ::chmod(path.c_str(), 0664);
        hooks.texts.clear();
        const ChangeOwnerCall old = SetChangeOwner(c.call);
        EXPECT_EQ(Export(path), c.written) << c.name;
        SetChangeOwner(old);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0) << c.name;
        EXPECT_EQ(Read(path), c.written ? "new" : "old") << c.name;
        EXPECT_EQ(st.st_uid, c.owner) << c.name;
        EXPECT_EQ(st.st_mode & 07777, 0664u) << c.name;
        EXPECT_EQ(hooks.texts.size(), c.told) << c.name;
        EXPECT_EQ(CountNames(folder), 1) << c.name;
    }
}

// Whether a file may be replaced is the effective user's right, as the
// settings store asks it: a process running as another user than the one
// who started it may not replace what that user cannot write.
TEST_F(SaveFileTest, ReplacingIsTheEffectiveUsersRight)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "changing the effective user needs root";
    const std::string path = folder + "/out.pdf";
    Write(path, "old");
    ::chmod(path.c_str(), 0644);
    ::chmod(folder.c_str(), 0777);
    ASSERT_EQ(::seteuid(65534), 0);
    const bool written = Export(path);
    ASSERT_EQ(::seteuid(0), 0);
    EXPECT_FALSE(written);
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(CountNames(folder), 1);
    ASSERT_EQ(hooks.texts.size(), 1u);
    EXPECT_NE(hooks.texts[0].find(Wide(path).GetString()), std::u16string::npos);
}

// An export over a file the user may not give a new file's owner to is
// written in place behind a copy of the old file. Killed part way, it
// leaves the whole old file in that copy; the next export of the file
// writes it whole and says where the copy stands, which stays.
TEST_F(SaveFileTest, AnExportKilledWhileWrittenInPlaceLeavesTheOldFileAndTheNextSaysWhere)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another owner needs root to be made";
    const std::string path = folder + "/out.pdf";
    Write(path, "old");
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    const pid_t child = ForkTiedToTest();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SetChangeOwner([](int, uid_t, gid_t) { return errno = EPERM, -1; });
        SaveFileThrough(Wide(path), [](const CStringW& file) {
            Write(CFile::SystemPath(file.GetString()), "half");
            ::kill(::getpid(), SIGKILL);
            return true;
        });
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string() != "out.pdf")
            copies.push_back(entry.path().string());
    ASSERT_EQ(copies.size(), 1u) << "no copy of the old file";
    EXPECT_EQ(Read(copies[0]), "old");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);

    EXPECT_TRUE(Export(path));
    EXPECT_EQ(Read(path), "new");
    ASSERT_EQ(hooks.texts.size(), 1u);
    EXPECT_NE(hooks.texts[0].find(u"保存前の内容は次のファイルに残っています。"), std::u16string::npos);
    EXPECT_NE(hooks.texts[0].find(Wide(copies[0]).GetString()), std::u16string::npos);
    EXPECT_EQ(Read(copies[0]), "old");
    EXPECT_EQ(CountNames(folder), 2);
}

}  // namespace
