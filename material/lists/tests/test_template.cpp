// List templates: names that are refused, the folder override, the common
// folder as a fallback, listing rules, and a save/list/load/delete round trip.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "material/lists/template.h"

namespace fs = std::filesystem;

namespace {

// A template body of one number.
struct Numbered : STemplateBase {
    int value = 0;
    void OnSaveTemplate(CArchive& ar) override { ar << DWORD(10) << value; }
    void OnLoadTemplate(CArchive& ar) override {
        DWORD version = 0;
        ar >> version >> value;
    }
    CStringW GetExtendName() const override { return u".num.kivt"; }
};

// Per-user and machine-wide data folders in a scratch folder.
struct Templates : ::testing::Test {
    fs::path root;
    fs::path user, common;
    void SetUp() override {
        char tmpl[] = "/tmp/kiv-templates-XXXXXX";
        root = mkdtemp(tmpl);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (root / "share").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("MORV_MACHINE_REGISTRY_DIR", (root / "machine").c_str(), 1);
        fs::create_directories(root / "data");
        user = root / "data" / "Morv" / "Templates";
        common = root / "share" / "Morv" / "Templates";
        fs::create_directories(common);
        STemplateBase::SetTemplateFolder(u"");
    }
    void TearDown() override {
        STemplateBase::SetTemplateFolder(u"");
        fs::remove_all(root);
    }
    static void Touch(const fs::path& p) { std::ofstream(p) << "x"; }
    static std::vector<CStringW> List(const Numbered& t, bool common) {
        CStringArray names;
        t.GetTemplateList(names, common);
        std::vector<CStringW> v;
        for (INT_PTR i = 0; i < names.GetSize(); ++i) v.push_back(names[i]);
        std::sort(v.begin(), v.end(), [](const CStringW& a, const CStringW& b) { return a.Compare(b) < 0; });
        return v;
    }
};

TEST(STemplateBase, NamesThatCouldLeaveTheFolderAreRefused) {
    for (const char16_t* bad : {u"", u"a*b", u"a?", u"a\\b", u"c:x", u"a/b", u"..", u".", u"a\tb"})
        EXPECT_FALSE(STemplateBase::CheckName(bad, STemplateBase::kTemplateName)) << CStringA(bad).GetString();
    EXPECT_FALSE(STemplateBase::CheckName(nullptr, 0));
    for (const char16_t* good : {u"a.b", u"標準", u"..a", u"x y"})
        EXPECT_TRUE(STemplateBase::CheckName(good, STemplateBase::kTemplateName));
    EXPECT_TRUE(STemplateBase::CheckName(u"a/b", STemplateBase::kWildcard));
}

TEST_F(Templates, SaveListLoadDeleteRoundTrip) {
    Numbered t;
    t.value = 42;
    ASSERT_TRUE(t.SaveTemplate(u"標準"));  // creates the missing user folder
    EXPECT_TRUE(fs::exists(user / u"標準.num.kivt"));
    EXPECT_EQ(List(t, false), std::vector<CStringW>{u"標準"});
    EXPECT_TRUE(t.IsTemplateExisted(u"標準", false));
    Numbered other;
    ASSERT_TRUE(other.LoadTemplate(u"標準"));
    EXPECT_EQ(other.value, 42);
    EXPECT_FALSE(other.LoadTemplate(u"none"));
    EXPECT_FALSE(t.SaveTemplate(u"../escape"));
    EXPECT_TRUE(t.DeleteTemplate(u"標準"));
    EXPECT_FALSE(t.DeleteTemplate(u"標準"));
    EXPECT_TRUE(List(t, false).empty());
}

TEST_F(Templates, CommonFolderIsAReadOnlyFallback) {
    Numbered t;
    t.value = 7;
    ASSERT_TRUE(t.SaveTemplate(u"Shared"));
    fs::rename(user / "Shared.num.kivt", common / "Shared.num.kivt");
    t.value = 8;
    ASSERT_TRUE(t.SaveTemplate(u"Both"));
    Touch(common / "BOTH.num.kivt");
    Touch(common / ".hidden.num.kivt");
    fs::create_directory(common / "dir.num.kivt");
    Touch(common / "other.txt");
    EXPECT_EQ(List(t, true), (std::vector<CStringW>{u"Both", u"Shared"}));
    EXPECT_EQ(List(t, false), std::vector<CStringW>{u"Both"});
    EXPECT_FALSE(t.IsTemplateExisted(u"Shared", true));
    Numbered read;
    ASSERT_TRUE(read.LoadTemplate(u"Shared"));
    EXPECT_EQ(read.value, 7);
    ASSERT_TRUE(read.LoadTemplate(u"Both"));  // the user's copy wins
    EXPECT_EQ(read.value, 8);
    EXPECT_FALSE(t.DeleteTemplate(u"Shared"));
    EXPECT_TRUE(fs::exists(common / "Shared.num.kivt"));
}

TEST_F(Templates, FolderOverride) {
    EXPECT_FALSE(STemplateBase::SetTemplateFolder(u"relative/dir"));
    EXPECT_FALSE(STemplateBase::SetTemplateFolder(u"/tmp/a*"));
    const fs::path mine = root / "mine";
    ASSERT_TRUE(STemplateBase::SetTemplateFolder(mine.u16string().c_str()));
    CStringW folder;
    STemplateBase::GetTemplateFolder(folder, true);
    EXPECT_EQ(folder, CStringW(mine.u16string().c_str()));
    Numbered t;
    ASSERT_TRUE(t.SaveTemplate(u"T"));
    EXPECT_TRUE(fs::exists(mine / "T.num.kivt"));
    EXPECT_FALSE(fs::exists(user));
    ASSERT_TRUE(STemplateBase::SetTemplateFolder(u""));
    STemplateBase::GetTemplateFolder(folder, true);
    EXPECT_TRUE(folder.IsEmpty());
    EXPECT_FALSE(t.IsTemplateExisted(u"T", false));
}

TEST_F(Templates, DamagedTemplatesRaiseTheArchiveError) {
    fs::create_directories(user);
    std::ofstream(user / "Bad.num.kivt") << "ab";
    Numbered t;
    EXPECT_THROW(t.LoadTemplate(u"Bad"), CArchiveException);
}

}  // namespace
