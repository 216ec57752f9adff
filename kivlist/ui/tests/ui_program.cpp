// The program on a sample project: the project pane lists the building's
// statements; each statement opens in its frame with its title and tabs;
// check marks change the summaries but not the tree; the marked pages print
// to a PDF whose text is the statement's; CSV and clipboard export; the
// reload prompt when the file on disk is newer; the saved window states.
#include <QMdiArea>
#include <QProcess>
#include <QTabWidget>
#include <QTreeWidget>

#include "kivlist/statement/textexport.h"
#include "kivlist/statements/concreteview.h"
#include "kivlist/statements/moldview.h"
#include "kivlist/ui/pagewidget.h"
#include "kivlist/ui/planview.h"
#include "kivlist/ui/treeview.h"
#include "kivlist/ui/tests/ui_fixture.h"

using namespace kivlisttest;

namespace {

std::u16string Q(const QString& s) { return s.toStdU16String(); }

std::vector<std::u16string> Tabs(const QTabWidget* tabs)
{
    std::vector<std::u16string> out;
    for (int i = 0; i < tabs->count(); ++i)
        out.push_back(Q(tabs->tabText(i)));
    return out;
}

class ProgramTest : public ProgramFixture {};

}  // namespace

TEST_F(ProgramTest, PaneListsStatementsAndEachOpensInItsFrame)
{
    Start();
    CMainFrame* frame = app->GetMainFrame();
    EXPECT_EQ(Q(frame->windowTitle()), u"sample.kiv - Kiv-List");
    QTreeWidget* tree = frame->GetProjectPane()->GetTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(Q(root->text(0)), u"工事");
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(Q(root->child(0)->text(0)), u"本館");
    ASSERT_EQ(root->child(0)->childCount(), 1);
    QTreeWidgetItem* kind = root->child(0)->child(0);
    EXPECT_EQ(Q(kind->text(0)), u"実施工数量");
    ASSERT_EQ(kind->childCount(), 3);
    EXPECT_EQ(Q(kind->child(0)->text(0)), u"型枠計算書");
    EXPECT_EQ(Q(kind->child(1)->text(0)), u"コンクリート計算書");
    EXPECT_EQ(Q(kind->child(2)->text(0)), u"土工・地業工事計算書");

    struct Case {
        StatementKind kind;
        const char16_t* title;
        std::vector<std::u16string> tabs;
        const char16_t* firstRoot;
    };
    const Case cases[] = {
        {StatementKind::Mold, u"本館 - 型枠計算書(実施工数量)", {u"計算書", u"平面図", u"詳細情報"}, u"全体"},
        {StatementKind::Concrete, u"本館 - コンクリート計算書(実施工数量)", {u"計算書", u"平面図", u"詳細情報"},
         u"全体"},
        {StatementKind::EarthWork, u"本館 - 土工・地業工事計算書(実施工数量)", {u"計算書", u"平面図", u"詳細情報"},
         u"全体"},
    };
    for (const Case& c : cases) {
        // Opened from the pane's entry.
        QTreeWidgetItem* entry =
            frame->GetProjectPane()->FindStatementItem(kBuildingID, CBuildingDoc::kActual, static_cast<int>(c.kind));
        ASSERT_NE(entry, nullptr);
        emit tree->itemActivated(entry, 0);
        UiDrain();
        auto* statement = dynamic_cast<CEstimationListFrame*>(frame->MDIGetActive());
        ASSERT_NE(statement, nullptr);
        EXPECT_EQ(Q(statement->windowTitle()), c.title);
        EXPECT_EQ(Tabs(statement->GetTabs()), c.tabs);
        ASSERT_GT(statement->GetTreeView()->topLevelItemCount(), 0);
        EXPECT_EQ(Q(statement->GetTreeView()->topLevelItem(0)->text(0)), c.firstRoot);
        EXPECT_NE(statement->GetStatementView()->GetCurrentPage(), nullptr);
        // The plan tab holds one plan per floor of the statement.
        auto* plans = static_cast<QTabWidget*>(statement->GetTabs()->widget(1));
        EXPECT_EQ(plans->count(), static_cast<int>(statement->GetStatementView()->m_aFloors.GetSize()));
        // Opening it again activates the same frame.
        EXPECT_EQ(app->OpenStatement(kBuildingID, CBuildingDoc::kActual, c.kind), statement);
    }
    EXPECT_EQ(frame->GetChildFrames().size(), 3);

    // The formwork tree: three trees, summary pages named by the frame.
    auto* mold = app->OpenStatement(kBuildingID, CBuildingDoc::kActual, StatementKind::Mold);
    QTreeWidget* pages = mold->GetTreeView();
    ASSERT_EQ(pages->topLevelItemCount(), 3);
    EXPECT_EQ(Q(pages->topLevelItem(1)->text(0)), u"スパン/フロア");
    EXPECT_EQ(Q(pages->topLevelItem(2)->text(0)), u"フロア/スパン");
    QTreeWidgetItem* whole = pages->topLevelItem(0);
    EXPECT_EQ(Q(whole->child(0)->text(0)), u"種別集計");
    EXPECT_EQ(Q(whole->child(1)->text(0)), u"部位別集計");
    EXPECT_EQ(Q(whole->child(2)->text(0)), u"目次");
    EXPECT_EQ(Q(whole->child(3)->text(0)), u"2階");
    EXPECT_EQ(Q(whole->child(3)->child(0)->text(0)), u"梁");

    // The assessment export is never offered.
    frame->OnInitMenu(frame->GetFileMenu());
    EXPECT_EQ(CPaneBayMDIFrameWnd::FindCommand(frame->GetFileMenu(), CMainFrame::kAssessmentCsv), nullptr);
    EXPECT_TRUE(hooks.texts.empty());
}
