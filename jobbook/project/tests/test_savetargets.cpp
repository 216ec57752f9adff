// What every save of a file does with what the user set up at its target:
// a document, a backup, a project cabinet and a member extracted from one
// write the file a symbolic link leads to (the link stays a link; a link
// that leads nowhere gets its file made), a replaced file keeps its
// permissions, and no temporary is left beside either.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "jobbook/project/kivfile.h"
#include "morv/cabinet.h"
#include "platform/os/paths.h"
#include "project_test.h"

using namespace projecttest;

namespace {

namespace fs = std::filesystem;

std::vector<char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The files below a folder (links included, folders not), relative to it.
std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (!e.is_directory() || e.is_symlink()) out.push_back(e.path().lexically_relative(folder).string());
    std::sort(out.begin(), out.end());
    return out;
}

CStringW Wide(const std::string& s) { return CStringW::FromUtf8(s.c_str()); }

class SaveTargets : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kiv-savetargets-XXXXXX";
        ASSERT_TRUE(::mkdtemp(tmpl));
        m_dir = tmpl;
        fs::create_directories(m_dir + "/source");
        m_project = std::make_unique<SProjectData>();
        m_project->ProjectID = 7;
        m_project->Name = u"現場";
        for (DWORD id : {1u, 2u}) m_project->Add(NewBuilding(id));
        // The source of the cabinet and the cabinet the extraction reads.
        kivfile::SaveFile(Wide(Source("a.kiv")), *m_project);
        SCabinet cab;
        ASSERT_TRUE(cab.Open(Wide(Source("in.kivc")).GetString(), SCabinet::ModeCompress));
        ASSERT_TRUE(cab.Compression(Wide(Source("a.kiv")).GetString(), nullptr));
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::string Source(const std::string& name) const { return m_dir + "/source/" + name; }

    std::string m_dir;
    std::unique_ptr<SProjectData> m_project;
};

// Each kind of save over each kind of target: the file the target leads to
// holds what the same save writes to a new file, with the mode it had (a
// new file's when it was made), the link is still one, and the folders hold
// no other name than before (the file a dangling link names added).
TEST_F(SaveTargets, EverySaveWritesTheFileALinkLeadsToAndKeepsItsMode) {
    const DWORD ids[] = {2};
    struct Kind {
        const char* name;
        std::function<bool(const std::string& target)> save;
    };
    const std::vector<Kind> kinds = {
        {"document",
         [&](const std::string& target) {
             kivfile::SaveFile(Wide(target), *m_project);
             return true;
         }},
        {"backup",
         [&](const std::string& target) {
             kivfile::SaveFile(Wide(target), *m_project, kivfile::Kind::Backup, ids, 1);
             return true;
         }},
        {"cabinet",
         [&](const std::string& target) {
             SCabinet cab;
             return cab.Open(Wide(target).GetString(), SCabinet::ModeCompress) &&
                    cab.Compression(Wide(Source("a.kiv")).GetString(), nullptr);
         }},
        {"extraction",
         [&](const std::string& target) {
             SCabinet cab;
             return cab.Open(Wide(Source("in.kivc")).GetString(), SCabinet::ModeExtract) &&
                    cab.Decompression(u"a.kiv", Wide(target).GetString(), nullptr);
         }},
    };
    const mode_t made = platform::os::NewFileMode();
    struct Target {
        const char* name;
        // Makes the target in folder d; the path the save is given.
        std::function<std::string(const std::string& d)> make;
        const char* file;  // what it leads to, relative to d
        mode_t mode;       // the mode the file has afterwards
        bool link;
    };
    const std::vector<Target> targets = {
        {"a file",
         [](const std::string& d) {
             WriteText(d + "/x", "old");
             ::chmod((d + "/x").c_str(), 0664);
             return d + "/x";
         },
         "x", 0664, false},
        {"a link",
         [](const std::string& d) {
             WriteText(d + "/real", "old");
             ::chmod((d + "/real").c_str(), 0644);
             fs::create_symlink("real", d + "/x");
             return d + "/x";
         },
         "real", 0644, true},
        {"a link to a file of mode 0640 in another folder",
         [](const std::string& d) {
             fs::create_directories(d + "/keep");
             fs::create_directories(d + "/links");
             WriteText(d + "/keep/real", "old");
             ::chmod((d + "/keep/real").c_str(), 0640);
             fs::create_symlink("../keep/real", d + "/links/x");
             return d + "/links/x";
         },
         "keep/real", 0640, true},
        {"a link that leads nowhere yet",
         [](const std::string& d) {
             fs::create_symlink("made", d + "/x");
             return d + "/x";
         },
         "made", made, true},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // What this save writes to a new file.
        const std::string fresh = m_dir + "/" + kind.name + "-new";
        ASSERT_TRUE(kind.save(fresh));
        const std::vector<char> expected = ReadAll(fresh);
        EXPECT_EQ(ModeOf(fresh), made);
        for (const Target& t : targets) {
            SCOPED_TRACE(t.name);
            const std::string d = m_dir + "/" + kind.name + "-" + std::to_string(&t - targets.data());
            fs::create_directories(d);
            const std::string path = t.make(d);
            std::vector<std::string> names = FilesBelow(d);
            if (std::find(names.begin(), names.end(), t.file) == names.end()) names.push_back(t.file);
            std::sort(names.begin(), names.end());

            EXPECT_TRUE(kind.save(path));
            EXPECT_TRUE(ReadAll(d + "/" + t.file) == expected) << "the file the target leads to was not written";
            EXPECT_EQ(ModeOf(d + "/" + t.file), t.mode);
            EXPECT_EQ(IsLink(path), t.link);
            EXPECT_EQ(FilesBelow(d), names);
        }
    }
}

// A save over a file made read-only: a document, a backup and a cabinet
// replace it as a document always did, and the new file stays read-only.
TEST_F(SaveTargets, ASaveOverAReadOnlyFileKeepsItReadOnly) {
    for (const char* kind : {"document", "backup", "cabinet"}) {
        SCOPED_TRACE(kind);
        const std::string path = m_dir + "/" + kind + ".ro";
        WriteText(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        if (kind == std::string("cabinet")) {
            SCabinet cab;
            ASSERT_TRUE(cab.Open(Wide(path).GetString(), SCabinet::ModeCompress));
            EXPECT_TRUE(cab.Compression(Wide(Source("a.kiv")).GetString(), nullptr));
        } else {
            const DWORD ids[] = {1};
            kivfile::SaveFile(Wide(path), *m_project,
                              kind == std::string("backup") ? kivfile::Kind::Backup : kivfile::Kind::Document, ids, 1);
        }
        EXPECT_NE(ReadAll(path), std::vector<char>({'o', 'l', 'd'}));
        EXPECT_EQ(ModeOf(path), 0444u);
    }
}

}  // namespace
