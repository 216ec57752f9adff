// The recent-file list: order and size, the settings values it is kept in,
// its menu entries; and the sibling-program lookup of the tools menus.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QDir>
#include <QMenu>

#include "morv/registry.h"
#include "morv/ui/recentfiles.h"
#include "morv/ui/siblingprogram.h"
#include "platform/os/settings.h"
#include "ui_testenv.h"

namespace {

std::vector<std::string> Files(const CRecentFileList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.GetSize(); ++i)
        out.push_back(list[i].ToUtf8());
    return out;
}

std::string Folder(const char* name)
{
    const std::string dir = UiTestHome() + "/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(CRecentFileList, NewestFirstMovedNotDoubledAndCapped)
{
    CRecentFileList list(3);
    for (const char16_t* f : {u"/a.kiv", u"/b.kiv", u"", u"/c.kiv", u"/a.kiv", u"/d.kiv"})
        list.Add(f);
    EXPECT_EQ(Files(list), (std::vector<std::string>{"/d.kiv", "/a.kiv", "/c.kiv"}));
    list.Remove(1);
    list.Remove(7);
    EXPECT_EQ(Files(list), (std::vector<std::string>{"/d.kiv", "/c.kiv"}));
    // A relative name is listed with the current folder.
    list.Add(u"rel.kiv");
    EXPECT_EQ(list[0].ToUtf8(), QDir::current().absoluteFilePath(QStringLiteral("rel.kiv")).toStdString());
}

TEST(CRecentFileList, KeptAsNumberedStringValues)
{
    const std::string dir = Folder("recent-settings");
    platform::os::SettingsStore::Instance().SetFiles(dir + "/user.reg", dir + "/machine.reg");
    SRegKey key;
    ASSERT_TRUE(key.Open(u"Recent-Test", u"Morv", HKEY_CURRENT_USER));
    CRecentFileList list(4);
    list.Add(u"/x/one.kiv");
    list.Add(u"/x/two.kiv");
    list.Add(u"/x/three.kiv");
    list.WriteList(key);
    DWORD type = 0;
    std::vector<BYTE> raw;
    ASSERT_TRUE(platform::os::SettingsStore::Instance().QueryValue(
        platform::os::SettingsStore::User, u"Software\\Morv\\Recent-Test\\Recent File List", u"File1", type, raw));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // UTF-16 text with its terminating zero.
    const std::u16string text = u"/x/three.kiv";
    std::vector<BYTE> expected(reinterpret_cast<const BYTE*>(text.c_str()),
                               reinterpret_cast<const BYTE*>(text.c_str() + text.size() + 1));
    EXPECT_EQ(raw, expected);

    // Fewer entries later: the values of the dropped ones go.
    list.Remove(0);
    list.WriteList(key);
    EXPECT_FALSE(key.IsExistKey(CRecentFileList::kSection, u"File3"));
    // Reading skips empty values and repeats.
    key.WriteString(CRecentFileList::kSection, u"File3", u"");
    key.WriteString(CRecentFileList::kSection, u"File4", u"/x/two.kiv");
    CRecentFileList read(4);
    read.Add(u"/stale.kiv");
    read.ReadList(key);
    EXPECT_EQ(Files(read), (std::vector<std::string>{"/x/two.kiv", "/x/one.kiv"}));
}

TEST(CRecentFileList, MenuEntriesBeforeTheAnchorOpenTheirFile)
{
    UiApp();
    QMenu menu;
    menu.addAction(QStringLiteral("open"));
    QAction* anchor = menu.addSeparator();
    menu.addAction(QStringLiteral("exit"));
    CRecentFileList list;
    std::vector<int> opened;
    auto open = [&](int i) { opened.push_back(i); };
    list.UpdateMenu(&menu, anchor, open);
    ASSERT_EQ(menu.actions().size(), 4);
    EXPECT_EQ(menu.actions()[1]->text(), QString::fromUtf16(u"最近使ったファイル"));
    EXPECT_FALSE(menu.actions()[1]->isEnabled());

    list.Add(u"/p/a&b.kiv");
    list.Add(u"/p/c.kiv");
    list.UpdateMenu(&menu, anchor, open);
    UiDrain();
    ASSERT_EQ(menu.actions().size(), 5);
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("&1 /p/c.kiv"));
    EXPECT_EQ(menu.actions()[2]->text(), QStringLiteral("&2 /p/a&&b.kiv"));
    EXPECT_EQ(menu.actions()[3], anchor);
    menu.actions()[2]->trigger();
    EXPECT_EQ(opened, std::vector<int>{1});
}

TEST(FindSiblingProgram, BesideTheProgramThenTheInstallFolder)
{
    const std::string dir = Folder("siblings");
    for (const char* sub : {"/bin", "/products"})
        std::filesystem::create_directories(dir + sub);
    auto program = [&](const std::string& file, bool executable) {
        std::ofstream(file) << "#!/bin/sh\n";
        std::filesystem::permissions(file, executable ? std::filesystem::perms::owner_all
                                                      : std::filesystem::perms::owner_read);
    };
    program(dir + "/bin/both", true);
    program(dir + "/products/both", true);
    program(dir + "/products/installed", true);
    program(dir + "/bin/plain", false);
    // The build tree: each program in a folder of its name.
    std::filesystem::create_directories(dir + "/built");
    program(dir + "/built/built", true);
    program(dir + "/products/built", true);
    std::filesystem::create_directories(dir + "/bin/folder");
    const CStringW bin = CStringW::FromUtf8(dir + "/bin"), products = CStringW::FromUtf8(dir + "/products");
    const struct {
        const char16_t* file;
        std::string found;
    } cases[] = {{u"both", dir + "/bin/both"},
                 {u"installed", dir + "/products/installed"},
                 {u"built", dir + "/built/built"},
                 {u"../products/installed", ""},
                 {u"plain", ""},
                 {u"folder", ""},
                 {u"missing", ""},
                 {u"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(FindSiblingProgram(c.file, bin, products).ToUtf8(), c.found) << c.found;
    // An empty folder is skipped, not taken as the current one.
    EXPECT_EQ(FindSiblingProgram(u"installed", CStringW(), products).ToUtf8(), dir + "/products/installed");
    EXPECT_FALSE(StartSiblingProgram(CStringW(), {}));
}
