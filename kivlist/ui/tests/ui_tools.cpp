// The tools menu and the options: the sibling programs start on the open
// project (found beside the program, then in the install folder; the items
// of missing ones go), the significant digits are set in the options
// dialog, kept in the settings and redraw the open statements; the page
// tree's images follow the check marks.
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include "kivlist/statements/moldview.h"
#include "kivlist/ui/listframe.h"
#include "kivlist/ui/optiondialog.h"
#include "kivlist/ui/pagewidget.h"
#include "kivlist/ui/statementframes.h"
#include "kivlist/ui/tests/ui_fixture.h"
#include "kivlist/ui/treeview.h"
#include "morv/registry.h"

using namespace kivlisttest;

namespace {

class ToolsTest : public OwnSettingsFixture {
protected:
    // A fake program that writes its arguments, one a line, to <its name>.args.
    std::string FakeProgram(const std::string& dir, const std::string& name)
    {
        std::filesystem::create_directories(folder + "/" + dir);
        const std::string file = folder + "/" + dir + "/" + name;
        std::ofstream(file) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n";
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        return file;
    }
    static std::string WaitForFile(const std::string& file)
    {
        UiWaitFor([&file] { return std::filesystem::exists(file); }, file.c_str());
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    QMenu* ToolsMenu()
    {
        QMenu* tools = app->GetMainFrame()->GetToolsMenu();
        app->GetMainFrame()->OnInitMenu(tools);
        return tools;
    }
};

// Paint events of a widget.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
    int count = 0;
};

}  // namespace

TEST_F(ToolsTest, SiblingItemsFollowTheInstalledProgramsAndStartOnTheProject)
{
    // The viewer beside the program, the material tool only in the install
    // folder, no kiv; a file that is not executable does not count.
    const std::string viewer = FakeProgram("bin", "kivview");
    const std::string mate = FakeProgram("products", "kivmate");
    std::filesystem::create_directories(folder + "/bin");
    std::ofstream(folder + "/bin/kiv") << "not a program\n";
    // The project's path has a blank and a quote: it must arrive as one argument.
    const std::string project = folder + "/my \"new\" project.kiv";
    std::filesystem::copy_file(path, project);
    Launch({QString::fromStdString(project)});
    ASSERT_NE(app->GetDocument().GetProject(), nullptr);

    EXPECT_EQ(app->FindProgram(u"kivview").ToUtf8(), viewer);
    EXPECT_EQ(app->FindProgram(u"kivmate").ToUtf8(), mate);
    EXPECT_TRUE(app->FindProgram(u"kiv").IsEmpty());
    QMenu* tools = ToolsMenu();
    ASSERT_NE(CMainFrame::FindCommand(tools, CMainFrame::kStartKivView), nullptr);
    EXPECT_TRUE(CMainFrame::FindCommand(tools, CMainFrame::kStartKivView)->isEnabled());
    EXPECT_NE(CMainFrame::FindCommand(tools, CMainFrame::kStartKivMate), nullptr);
    EXPECT_EQ(CMainFrame::FindCommand(tools, CMainFrame::kStartKiv), nullptr);
    EXPECT_NE(CMainFrame::FindCommand(tools, CMainFrame::kOptions), nullptr);

    // One click: the viewer gets the open project's path as its only argument.
    CMainFrame::FindCommand(tools, CMainFrame::kStartKivView)->trigger();
    EXPECT_EQ(WaitForFile(viewer + ".args"), project + "\n");

    // Without a project the program starts with no argument.
    app->CloseDocument();
    ASSERT_TRUE(app->StartProgram(u"kivmate"));
    EXPECT_EQ(WaitForFile(mate + ".args"), "\n");
    EXPECT_FALSE(app->StartProgram(u"kiv"));
}

TEST_F(ToolsTest, WithoutSiblingsTheirItemsAreGone)
{
    Launch({QString::fromStdString(path)});
    QMenu* tools = ToolsMenu();
    for (UINT id : {CMainFrame::kStartKiv, CMainFrame::kStartKivView, CMainFrame::kStartKivMate})
        EXPECT_EQ(CMainFrame::FindCommand(tools, id), nullptr) << id;
    ASSERT_NE(CMainFrame::FindCommand(tools, CMainFrame::kOptions), nullptr);
    EXPECT_TRUE(CMainFrame::FindCommand(tools, CMainFrame::kOptions)->isEnabled());
    EXPECT_FALSE(app->StartProgram(u"kivview"));
}

TEST_F(ToolsTest, SignificantDigitsComeFromTheDialogRedrawAndAreKept)
{
    Launch({QString::fromStdString(path)});
    EXPECT_EQ(COptionSettings::GetSignificantDigits(), 2);
    auto* frame = app->OpenStatement(kBuildingID, CBuildingDoc::kActual, StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    auto* view = static_cast<CMoldView*>(frame->GetStatementView());
    ASSERT_TRUE(frame->SelectPage(view->GetPageMaps(0)->GetAt(0)));
    UiDrain();
    const QImage twoDigits = frame->GetPageWidget()->RenderCurrentPage();
    PaintCounter paints;
    frame->GetPageWidget()->viewport()->installEventFilter(&paints);

    // Cancel changes nothing; OK takes the dialog's value, preset from the option.
    int preset = -1;
    auto answer = [&](int digits, bool ok) {
        return std::make_unique<UiShownWatch>([&preset, digits, ok](QWidget* shown) {
            auto* dialog = dynamic_cast<COptionSettingsDialog*>(shown);
            ASSERT_NE(dialog, nullptr);
            preset = dialog->GetSignificantDigits();
            dialog->GetDigitsBox()->setValue(digits);
            ok ? dialog->accept() : dialog->reject();
        });
    };
    auto watch = answer(5, false);
    EXPECT_FALSE(app->OnOptions());
    EXPECT_EQ(preset, 2);
    EXPECT_EQ(COptionSettings::GetSignificantDigits(), 2);
    watch = answer(3, true);
    ASSERT_TRUE(app->GetMainFrame()->RouteCommand(CMainFrame::kOptions));
    EXPECT_EQ(COptionSettings::GetSignificantDigits(), 3);
    UiDrain();
    EXPECT_GT(paints.count, 0);
    // 0.124 + 0.124 is summed as 0.248 now.
    EXPECT_NEAR(view->GetTotal(kAnyPageID, ids.f1, kAnyPart, 1, nullptr), 0.248, 1e-9);
    EXPECT_NE(frame->GetPageWidget()->RenderCurrentPage(), twoDigits);
    EXPECT_EQ(FormatQuantityText(1234.5).ToUtf8(), "1,234.500");
    frame->GetPageWidget()->viewport()->removeEventFilter(&paints);

    // Kept in the settings at exit and read at the next start.
    app->ExitInstance();
    app.reset();
    COptionSettings::SetSignificantDigits(2);
    platform::os::SettingsStore::Instance().Reload();
    Launch({});
    EXPECT_EQ(COptionSettings::GetSignificantDigits(), 3);
    app.reset();

    // A stored value out of range is clamped.
    {
        SRegKey key;
        ASSERT_TRUE(key.Open(u"Kiv-List", u"Morv", HKEY_CURRENT_USER));
        key.WriteInt(u"Option", u"SignificantDigits", 9);
    }
    Launch({});
    EXPECT_EQ(COptionSettings::GetSignificantDigits(), 6);
}

TEST_F(ToolsTest, PageTreeImagesFollowTheMarks)
{
    ASSERT_EQ(CEstimationListTreeView::GetImageList().size(), 6);
    for (const QPixmap& image : CEstimationListTreeView::GetImageList())
        EXPECT_EQ(image.size(), QSize(16, 16));
    Launch({QString::fromStdString(path)});
    auto* frame = app->OpenStatement(kBuildingID, CBuildingDoc::kActual, StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    CEstimationListTreeView* tree = frame->GetTreeView();
    auto images = [](const QTreeWidgetItem* item) {
        return std::pair(item->data(0, CEstimationListTreeView::kImageRole).toInt(),
                         item->data(0, CEstimationListTreeView::kSelectedImageRole).toInt());
    };
    // Every new node is checked: groups 2 and 3, pages 4.
    int groups = 0, pages = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const bool group = (*it)->childCount() > 0;
        EXPECT_EQ(images(*it), group ? std::pair(2, 3) : std::pair(4, 4)) << (*it)->text(0).toStdString();
        ++(group ? groups : pages);
    }
    EXPECT_GT(groups, 1);
    EXPECT_GT(pages, 1);

    // Unchecking a floor group: it and its pages show 5; the root stays a
    // checked group while another floor is checked.
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QTreeWidgetItem* floor = root->child(3);
    ASSERT_GT(floor->childCount(), 0);
    floor->setCheckState(0, Qt::Unchecked);
    UiDrain();
    EXPECT_EQ(images(floor), std::pair(5, 5));
    for (int i = 0; i < floor->childCount(); ++i)
        EXPECT_EQ(images(floor->child(i)), std::pair(5, 5));
    EXPECT_EQ(images(root), std::pair(2, 3));
    EXPECT_EQ(images(root->child(0)), std::pair(4, 4));

    // One page checked again: the page shows 4 and its group 2 and 3.
    floor->child(0)->setCheckState(0, Qt::Checked);
    UiDrain();
    EXPECT_EQ(images(floor->child(0)), std::pair(4, 4));
    EXPECT_EQ(images(floor), std::pair(2, 3));
}
