// Exports written through a temporary file: what the user set up on the
// target (a link, the file's permissions, a read-only file) stays, and a
// failed writer leaves the old file.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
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

}  // namespace
