// What the program keeps between sessions besides the statements' window
// states: the recent files (listed in the file menu, opened from it, a
// file that is gone leaves the list) and the main window's placement.
#include <algorithm>
#include <filesystem>

#include <QMenu>

#include "kivlist/ui/tests/ui_fixture.h"
#include "morv/registry.h"

using namespace kivlisttest;

namespace {

class SessionTest : public OwnSettingsFixture {
protected:
    // Ends the program as the user does and starts it again.
    void Restart(const QStringList& arguments = {})
    {
        app->ExitInstance();
        app.reset();
        platform::os::SettingsStore::Instance().Reload();
        Launch(arguments);
    }
    // The recent-file entries of the file menu, in menu order.
    std::vector<QAction*> RecentEntries() const
    {
        std::vector<QAction*> out;
        QMenu* menu = app->GetMainFrame()->GetFileMenu();
        const QList<QAction*> actions = menu->actions();
        const qsizetype anchor = actions.indexOf(app->GetMainFrame()->GetRecentFilesAnchor());
        for (qsizetype i = anchor - 1; i >= 0 && !actions[i]->isSeparator(); --i)
            out.insert(out.begin(), actions[i]);
        return out;
    }
    std::string CopyOfSample(const std::string& name)
    {
        const std::string copy = folder + "/" + name;
        std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
        return copy;
    }
};

}  // namespace

TEST_F(SessionTest, RecentFilesAreListedKeptAndOpened)
{
    Launch({});
    // Nothing opened yet: one disabled entry.
    ASSERT_EQ(RecentEntries().size(), 1u);
    EXPECT_EQ(RecentEntries()[0]->text(), QString::fromUtf16(CRecentFileList::kEmptyText));
    EXPECT_FALSE(RecentEntries()[0]->isEnabled());

    const std::string second = CopyOfSample("R&D.kiv");
    ASSERT_TRUE(app->OpenDocumentFile(Wide(path)));
    ASSERT_TRUE(app->OpenDocumentFile(Wide(second)));
    // A file that cannot be read is not listed.
    EXPECT_FALSE(app->OpenDocumentFile(Wide(folder + "/none.kiv")));
    hooks.texts.clear();
    ASSERT_EQ(RecentEntries().size(), 2u);
    EXPECT_EQ(RecentEntries()[0]->text().toStdString(), "&1 " + folder + "/R&&D.kiv");
    EXPECT_EQ(RecentEntries()[1]->text().toStdString(), "&2 " + path);

    // Kept in the settings as the framework keeps them.
    Restart();
    {
        SRegKey key;
        ASSERT_TRUE(key.Open(u"Kiv-List", u"Morv", HKEY_CURRENT_USER));
        EXPECT_EQ(key.GetString(u"Recent File List", u"File1", u"").ToUtf8(), second);
        EXPECT_EQ(key.GetString(u"Recent File List", u"File2", u"").ToUtf8(), path);
        EXPECT_FALSE(key.IsExistKey(u"Recent File List", u"File3"));
    }
    ASSERT_EQ(RecentEntries().size(), 2u);
    EXPECT_EQ(app->GetDocument().GetProject(), nullptr);

    // Choosing the second entry opens it and moves it to the top.
    RecentEntries()[1]->trigger();
    UiDrain();
    ASSERT_NE(app->GetDocument().GetProject(), nullptr);
    EXPECT_EQ(app->GetDocument().GetPathName().ToUtf8(), path);
    EXPECT_EQ(RecentEntries()[0]->text().toStdString(), "&1 " + path);

    // A file that is gone: told, removed, and the open project stays.
    std::filesystem::remove(second);
    RecentEntries()[1]->trigger();
    UiDrain();
    ASSERT_EQ(hooks.texts.size(), 1u);
    EXPECT_EQ(hooks.texts[0], std::u16string(CProjectDoc::kOpenFailed));
    ASSERT_EQ(RecentEntries().size(), 1u);
    EXPECT_EQ(app->GetRecentFiles().GetSize(), 1);
    EXPECT_EQ(app->GetDocument().GetPathName().ToUtf8(), path);
    Restart();
    SRegKey key;
    ASSERT_TRUE(key.Open(u"Kiv-List", u"Morv", HKEY_CURRENT_USER));
    EXPECT_FALSE(key.IsExistKey(u"Recent File List", u"File2"));
}

TEST_F(SessionTest, TenFilesAtMostNewestFirst)
{
    Launch({});
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(app->OpenDocumentFile(Wide(CopyOfSample("p" + std::to_string(i) + ".kiv"))));
    // Opening a listed file again moves it up, it is not listed twice.
    ASSERT_TRUE(app->OpenDocumentFile(Wide(folder + "/p5.kiv")));
    const CRecentFileList& files = app->GetRecentFiles();
    ASSERT_EQ(files.GetSize(), 10);
    EXPECT_EQ(files[0].ToUtf8(), folder + "/p5.kiv");
    EXPECT_EQ(files[1].ToUtf8(), folder + "/p11.kiv");
    EXPECT_EQ(files[7].ToUtf8(), folder + "/p4.kiv");
    EXPECT_EQ(files[9].ToUtf8(), folder + "/p2.kiv");
    EXPECT_EQ(RecentEntries().size(), 10u);
}

TEST_F(SessionTest, MainWindowPlacementIsRestored)
{
    Launch({});
    // The first start has nothing saved.
    EXPECT_EQ(app->m_placement.nCmdShow, 5);
    EXPECT_TRUE(app->m_placement.rcNormal.IsRectEmpty());
    CMainFrame* frame = app->GetMainFrame();
    frame->setGeometry(40, 50, 900, 600);
    UiDrain();
    const QRect placed = frame->normalGeometry();
    Restart();
    {
        SRegKey key;
        ASSERT_TRUE(key.Open(u"Kiv-List", u"Morv", HKEY_CURRENT_USER));
        EXPECT_EQ(key.GetInt(u"MainWindow", u"CmdShow", 0), 1u);
        const CRect r = key.GetRect(u"MainWindow", u"Position", CRect());
        EXPECT_EQ(QRect(r.left, r.top, r.Width(), r.Height()), placed);
    }
    UiDrain();
    EXPECT_EQ(app->GetMainFrame()->normalGeometry(), placed);
    EXPECT_FALSE(app->GetMainFrame()->isMaximized());

    // Maximised at exit: maximised at the next start, its normal rectangle kept.
    app->GetMainFrame()->showMaximized();
    UiDrain();
    Restart();
    EXPECT_EQ(app->m_placement.nCmdShow, 3);
    EXPECT_TRUE(app->GetMainFrame()->isMaximized());
    EXPECT_EQ(app->m_placement.rcNormal.Width(), placed.width());
    EXPECT_EQ(app->m_placement.rcNormal.Height(), placed.height());
}

// Settings that cannot be written (their folder is taken by a file): the
// user is told once, whatever the program goes on writing, and the program
// works on. Once they can be written again, the next session saves its own
// without a word.
TEST_F(SessionTest, SettingsThatCannotBeSavedAreToldOnce)
{
    const std::string blocked = folder + "/blocked";
    const std::string file = blocked + "/user.reg";
    ASSERT_TRUE(platform::os::WriteFileAtomically(blocked, "x"));
    platform::os::SettingsStore::Instance().SetFiles(file, folder + "/machine.reg");
    auto told = [&] {
        return std::count_if(hooks.texts.begin(), hooks.texts.end(), [](const std::u16string& t) {
            return t.rfind(platform::os::SettingsStore::kCannotSave, 0) == 0;
        });
    };
    for (int session = 0; session < 2; ++session) {
        Launch({});
        ASSERT_TRUE(app->OpenDocumentFile(Wide(path)));
        app->GetMainFrame()->setGeometry(40, 50, 900, 600);
        UiDrain();
        app->ExitInstance();
        app.reset();
        ASSERT_EQ(told(), 1);
        EXPECT_NE(std::find(hooks.texts.begin(), hooks.texts.end(),
                            platform::os::SettingsStore::CannotSaveText(file)),
                  hooks.texts.end());
        if (session == 0)
            std::filesystem::remove(blocked);
        platform::os::SettingsStore::Instance().Reload();
    }
    SRegKey key;
    ASSERT_TRUE(key.Open(u"Kiv-List", u"Morv", HKEY_CURRENT_USER));
    EXPECT_EQ(key.GetString(u"Recent File List", u"File1", u"").ToUtf8(), path);
}
