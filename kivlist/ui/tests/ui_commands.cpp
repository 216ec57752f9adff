// The program's commands as a user gives them, through clicks on the
// toolbar and the menus, with the dialogs they open answered as a user
// answers them: every toolbar button and every menu item once; printing
// only the page range chosen in the print dialog, and a range past the
// last page printing nothing and saying so; PDF出力 while a contents page is shown printing
// that page's tree; the CSV file of a summary page, one line per row; the
// file dialog's columns as wide as their Japanese contents.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "kivlist/statement/listview.h"
#include "kivlist/statement/textexport.h"
#include "kivlist/ui/listframe.h"
#include "kivlist/ui/pagewidget.h"
#include "kivlist/ui/tests/ui_fixture.h"
#include "kivlist/ui/treeview.h"
#include "morv/tests/ui_filedialogcheck.h"
#include "morv/ui/filedialog.h"
#include "morv/ui/qttranslations.h"
#include "panebay/ui/panes.h"
#include "platform/core/qstring_conv.h"

using namespace kivlisttest;

namespace {

// Clicks a dialog button box's button of the role.
void ClickButton(QDialog* dialog, QDialogButtonBox::StandardButton which)
{
    for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
        if (QPushButton* button = box->button(which)) {
            Click(button);
            return;
        }
    ADD_FAILURE() << "no such button";
    dialog->reject();
}

// The file dialog answered with a path typed into its name box.
void TypePath(QFileDialog* dialog, const std::string& file)
{
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString(file));
    ClickButton(dialog, dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                         : QDialogButtonBox::Open);
}

// The print dialog answered as a user printing into a PDF file: the file's
// name typed, then pages from..to (0: all pages), then 印刷.
void AnswerPrintDialog(QPrintDialog* dialog, const std::string& pdf, int from, int to)
{
    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(file, nullptr);
    file->setText(QString::fromStdString(pdf));
    if (from > 0) {
        auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
        ASSERT_NE(range, nullptr);
        ASSERT_TRUE(range->isEnabled()) << "the dialog offers no page range";
        Click(range, QPoint(5, range->height() / 2));
        auto* first = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
        auto* last = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
        ASSERT_TRUE(first && last);
        last->setValue(to);
        first->setValue(from);
        EXPECT_EQ(first->value(), from);
        EXPECT_EQ(last->value(), to);
    }
    ClickButton(dialog, QDialogButtonBox::Ok);
}

// The pages of a PDF file's text (pdftotext ends each with a form feed).
std::vector<std::string> PdfPages(const std::string& pdf)
{
    std::vector<std::string> pages;
    std::string text = PdfText(pdf);
    for (size_t at = 0, end; (end = text.find('\f', at)) != std::string::npos; at = end + 1)
        pages.push_back(text.substr(at, end - at));
    return pages;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class CommandsTest : public StatementWindowFixture {
protected:
    void SetUp() override
    {
        StatementWindowFixture::SetUp();
        ASSERT_TRUE(InstallQtTranslations());
    }
    // The menu item chosen with the mouse: the menu's title in the menu bar,
    // then the item whose text begins so.
    bool ChooseMenuItem(QMenu* menu, const QString& item)
    {
        QMenuBar* bar = app->GetMainFrame()->menuBar();
        // A busy display may drop the first click (one just after a popup
        // closed): the title is clicked again until its menu opens.
        for (int attempt = 0; attempt < 3 && !menu->isVisible(); ++attempt) {
            Click(bar, bar->actionGeometry(menu->menuAction()).center());
            UiWaitFor([menu] { return menu->isVisible(); }, 2000);
        }
        if (!menu->isVisible())
            return false;
        for (QAction* action : menu->actions())
            if (action->text().startsWith(item)) {
                if (!action->isEnabled()) {
                    menu->hide();
                    return false;
                }
                Click(menu, menu->actionGeometry(action).center());
                UiDrain();
                return true;
            }
        menu->hide();
        return false;
    }
    // Chosen in the tree as the user does.
    static void Choose(CEstimationListFrame* frame, SPageMap* node)
    {
        CEstimationListTreeView* tree = frame->GetTreeView();
        QTreeWidgetItem* item = tree->ItemOf(node);
        tree->scrollToItem(item);
        Click(tree->viewport(), tree->visualItemRect(item).center());
        UiDrain();
    }
    // The node of the class under a tree's root (0 全体, 1 スパン/フロア,
    // 2 フロア/スパン), depth first.
    template <class Page>
    static SPageMap* NodeOfTree(CEstimationListFrame* frame, int tree)
    {
        std::function<SPageMap*(SPageMap*)> find = [&](SPageMap* node) -> SPageMap* {
            if (dynamic_cast<Page*>(node))
                return node;
            if (auto* group = dynamic_cast<SPageMaps*>(node))
                for (int i = 0; i < group->GetSize(); ++i)
                    if (SPageMap* found = find(group->GetAt(i)))
                        return found;
            return nullptr;
        };
        return find(frame->GetStatementView()->GetPageMaps(tree));
    }
    QMenu* FileMenu() { return app->GetMainFrame()->GetFileMenu(); }
};

}  // namespace

// Every button of the toolbar, clicked once, does what it says; the table
// lists them all.
TEST_F(CommandsTest, EveryToolbarButtonOnce)
{
    Launch({QString::fromStdString(path)});
    CEstimationListFrame* frame = OpenShown(StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    Activate();
    const std::string pdf = folder + "/toolbar.pdf";
    struct Button {
        const char16_t* text;
        UINT command;
        // Clicks it, answering what it opens; checks its effect.
        std::function<void(QWidget*)> use;
    } buttons[] = {
        {u"開く", CMainFrame::kFileOpen,
         [&](QWidget* button) {
             // The sample copied under another name is opened in its place.
             const std::string other = folder + "/other.kiv";
             std::filesystem::copy_file(path, other);
             bool shown = false;
             AnswerNextDialog<QFileDialog>(shown, [&](QFileDialog* d) { TypePath(d, other); });
             Click(button);
             UiDrain();
             EXPECT_TRUE(shown);
             EXPECT_NE(FromQString(app->GetMainFrame()->windowTitle()).Find(u"other"), -1);
             frame = OpenShown(StatementKind::Mold);
             ASSERT_NE(frame, nullptr);
             Activate();
         }},
        {u"印刷", CEstimationListFrame::kPrintCommand,
         [&](QWidget* button) {
             bool shown = false;
             AnswerNextDialog<QPrintDialog>(shown, [&](QPrintDialog* d) { AnswerPrintDialog(d, pdf, 0, 0); });
             Click(button);
             UiDrain();
             EXPECT_TRUE(shown);
             EXPECT_EQ(PdfPages(pdf).size(), 5u);
         }},
        {u"スパン", CMainFrame::kSpanChooser,
         [&](QWidget* box) {
             // The box lists all spans, then A工区 and B工区; the key down
             // chooses the next.
             auto* spans = qobject_cast<QComboBox*>(box);
             ASSERT_NE(spans, nullptr);
             ASSERT_EQ(spans->count(), 3);
             Click(spans);
             UiDrain();
             spans->hidePopup();
             KeyClick(spans, Qt::Key_Down);
             UiDrain();
             EXPECT_EQ(frame->GetSpanSelection(), ids.s1);
             KeyClick(spans, Qt::Key_Down);
             UiDrain();
             EXPECT_EQ(frame->GetSpanSelection(), ids.s2);
         }},
    };
    QToolBar* bar = app->GetMainFrame()->GetToolBar();
    int covered = 0;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator())
            continue;
        const Button* row = nullptr;
        for (const Button& b : buttons)
            if (action->data().toUInt() == b.command || action->text() == QString::fromUtf16(b.text))
                row = &b;
        ASSERT_NE(row, nullptr) << "a button the table lacks: " << action->text().toStdString();
        QWidget* widget = bar->widgetForAction(action);
        ASSERT_NE(widget, nullptr) << action->text().toStdString();
        SCOPED_TRACE(action->text().toStdString());
        row->use(widget);
        ++covered;
    }
    EXPECT_EQ(covered, static_cast<int>(std::size(buttons)));
}

// 印刷 prints the pages chosen in the print dialog; pages past the last one
// print nothing and are told.
TEST_F(CommandsTest, PrintDialogsPageRangeIsPrinted)
{
    Launch({QString::fromStdString(path)});
    CEstimationListFrame* frame = OpenShown(StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    Activate();
    const std::string all = folder + "/all.pdf";
    ASSERT_EQ(frame->PrintMarkedPagesToPdf(Wide(all)), 5);
    const std::vector<std::string> whole = PdfPages(all);
    ASSERT_EQ(whole.size(), 5u);

    const struct {
        int from, to;
        std::vector<int> sheets;  // 1-based
    } cases[] = {{2, 3, {2, 3}}, {5, 5, {5}}, {4, 9, {4, 5}}, {1, 5, {1, 2, 3, 4, 5}}, {99, 99, {}}, {6, 7, {}}};
    for (const auto& c : cases) {
        const std::string pdf = folder + "/range" + std::to_string(c.from) + "-" + std::to_string(c.to) + ".pdf";
        SCOPED_TRACE(pdf);
        hooks.texts.clear();
        bool shown = false;
        AnswerNextDialog<QPrintDialog>(shown, [&](QPrintDialog* d) { AnswerPrintDialog(d, pdf, c.from, c.to); });
        ASSERT_TRUE(ChooseMenuItem(FileMenu(), QString::fromUtf16(u"印刷")));
        EXPECT_TRUE(shown);
        if (c.sheets.empty()) {
            EXPECT_FALSE(std::filesystem::exists(pdf));
            ASSERT_EQ(hooks.texts.size(), 1u);
            EXPECT_NE(hooks.texts[0].find(QString::number(c.from).toStdU16String()), std::u16string::npos);
            EXPECT_NE(hooks.texts[0].find(u"5"), std::u16string::npos);
            continue;
        }
        EXPECT_TRUE(hooks.texts.empty());
        std::vector<std::string> expected;
        for (int sheet : c.sheets)
            expected.push_back(whole[sheet - 1]);
        EXPECT_EQ(PdfPages(pdf), expected);
    }
}

// With a contents page of one tree shown over a page of another, PDF出力
// and 印刷 take the tree of the contents page: its summaries, its numbers.
TEST_F(CommandsTest, PdfFromAContentsPagePrintsThatPagesTree)
{
    Launch({QString::fromStdString(path)});
    CEstimationListFrame* frame = OpenShown(StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    Activate();
    // A statement page of the フロア/スパン tree, then the contents of the
    // スパン/フロア tree.
    Choose(frame, NodeOfTree<SStatementPage>(frame, 2));
    SPageMap* contents = NodeOfTree<SIndexPage>(frame, 1);
    Choose(frame, contents);
    ASSERT_EQ(frame->GetPageWidget()->GetShownPage(), contents);

    const std::string pdf = folder + "/contents.pdf";
    bool shown = false;
    AnswerNextDialog<QFileDialog>(shown, [&](QFileDialog* d) { TypePath(d, pdf); });
    ASSERT_TRUE(ChooseMenuItem(FileMenu(), QString::fromUtf16(u"PDF出力")));
    EXPECT_TRUE(shown);
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("スパン名/フロア名"), std::string::npos);
    EXPECT_EQ(text.find("フロア名/スパン名"), std::string::npos);

    // The print dialog prints the same tree.
    const std::string printed = folder + "/printed.pdf";
    shown = false;
    AnswerNextDialog<QPrintDialog>(shown, [&](QPrintDialog* d) { AnswerPrintDialog(d, printed, 0, 0); });
    ASSERT_TRUE(ChooseMenuItem(FileMenu(), QString::fromUtf16(u"印刷")));
    EXPECT_TRUE(shown);
    EXPECT_EQ(PdfPages(printed), PdfPages(pdf));
}

// The CSV file of a summary page: one line per row, each ended by "\n", no
// empty lines, in code page 932.
TEST_F(CommandsTest, SummaryCsvHasOneLinePerRow)
{
    Launch({QString::fromStdString(path)});
    CEstimationListFrame* frame = OpenShown(StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    Activate();
    Choose(frame, NodeOfTree<STitlePage>(frame, 2));
    const std::string csv = folder + "/summary.csv";
    bool shown = false;
    AnswerNextDialog<QFileDialog>(shown, [&](QFileDialog* d) { TypePath(d, csv); });
    ASSERT_TRUE(ChooseMenuItem(FileMenu(), QString::fromUtf16(u"CSV出力")));
    EXPECT_TRUE(shown);
    const CStringW expected(u"\"フロア名/スパン名\",\"全体\",\"普通型枠\",\"打放し\"\n"
                            u"\"1階\"\n"
                            u"\"A工区\",0.12,0.12,\"(0.50)\"\n"
                            u"\"B工区\",0.12,0.12,\"(0.00)\"\n"
                            u"\"フロア計\",0.24,0.24,\"(0.50)\"\n"
                            u"\"2階\"\n"
                            u"\"A工区\",1.00,1.00,\"(0.00)\"\n"
                            u"\"B工区\",2.00,2.00,\"(0.00)\"\n"
                            u"\"フロア計\",3.00,3.00,\"(0.00)\"\n"
                            u"\"合計\",3.24,3.24,\"(0.50)\"\n");
    const CStringA bytes = cp932::ToNarrow(expected.GetString(), expected.GetLength());
    EXPECT_EQ(ReadBytes(csv), std::string(bytes.GetString(), static_cast<size_t>(bytes.GetLength())));
}

// The open dialog's size, type and date columns show their Japanese texts
// whole.
TEST_F(CommandsTest, FileDialogColumnsFitTheirContents)
{
    Launch({QString::fromStdString(path)});
    Activate();
    std::filesystem::create_directories(folder + "/フォルダ");
    bool shown = false, checked = false;
    AnswerNextDialog<QFileDialog>(shown, [&](QFileDialog* d) {
        morvtest::ExpectFileDialogColumnsFit(d, QString::fromStdString(folder),
                                             QStringLiteral(KIV_BINARY_DIR "/kivlist_open_dialog.png"));
        checked = true;
        d->reject();
    });
    QToolBar* bar = app->GetMainFrame()->GetToolBar();
    QAction* open = nullptr;
    for (QAction* action : bar->actions())
        if (action->data().toUInt() == CMainFrame::kFileOpen)
            open = action;
    ASSERT_NE(open, nullptr);
    Click(bar->widgetForAction(open));
    UiDrain();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(checked);
}

// Every item of every menu, chosen once with the mouse, does what it says;
// the table lists them all (the sibling programs' items are taken away
// while the programs are missing, the assessment export always).
TEST_F(CommandsTest, EveryMenuCommandOnce)
{
    Launch({QString::fromStdString(path)});
    CEstimationListFrame* frame = nullptr;
    const auto openStatement = [&] {
        frame = OpenShown(StatementKind::Mold);
        ASSERT_NE(frame, nullptr);
        Activate();
        Choose(frame, NodeOfTree<STitlePage>(frame, 0));
    };
    ASSERT_NO_FATAL_FAILURE(openStatement());
    CMainFrame* main = app->GetMainFrame();
    CapturedClipboard clipboard;
    SStatementClipboard* oldClipboard = SStatementClipboard::SetCurrent(&clipboard);
    constexpr UINT kRecentFile = 0;
    struct Command {
        UINT id;
        bool present;
        // Gives the command (through ChooseMenuItem) and checks its effect.
        std::function<void(QMenu*, QAction*)> use;
    };
    const auto choose = [&](QMenu* menu, QAction* action) {
        ASSERT_TRUE(ChooseMenuItem(menu, action->text())) << action->text().toStdString();
    };
    const auto answered = [&](auto* dialogType, std::function<void(std::remove_pointer_t<decltype(dialogType)>*)> answer) {
        using Dialog = std::remove_pointer_t<decltype(dialogType)>;
        auto shown = std::make_shared<bool>(false);
        AnswerNextDialog<Dialog>(*shown, answer);
        return shown;
    };
    const std::string other = folder + "/other.kiv";
    std::filesystem::copy_file(path, other);
    const Command commands[] = {
        {CMainFrame::kFileOpen, true,
         [&](QMenu* m, QAction* a) {
             auto shown = answered(static_cast<QFileDialog*>(nullptr), [&](QFileDialog* d) { TypePath(d, other); });
             choose(m, a);
             EXPECT_TRUE(*shown);
             EXPECT_NE(main->windowTitle().indexOf(QStringLiteral("other")), -1);
             openStatement();
         }},
        {CEstimationListFrame::kPrintCommand, true,
         [&](QMenu* m, QAction* a) {
             const std::string pdf = folder + "/printed.pdf";
             auto shown = answered(static_cast<QPrintDialog*>(nullptr),
                                   [&](QPrintDialog* d) { AnswerPrintDialog(d, pdf, 0, 0); });
             choose(m, a);
             EXPECT_TRUE(*shown);
             EXPECT_EQ(PdfPages(pdf).size(), 5u);
         }},
        {CEstimationListFrame::kPrintPdfCommand, true,
         [&](QMenu* m, QAction* a) {
             const std::string pdf = folder + "/exported.pdf";
             auto shown = answered(static_cast<QFileDialog*>(nullptr), [&](QFileDialog* d) { TypePath(d, pdf); });
             choose(m, a);
             EXPECT_TRUE(*shown);
             EXPECT_EQ(PdfPages(pdf).size(), 5u);
         }},
        {CEstimationListFrame::kExportCsvCommand, true,
         [&](QMenu* m, QAction* a) {
             const std::string csv = folder + "/exported.csv";
             auto shown = answered(static_cast<QFileDialog*>(nullptr), [&](QFileDialog* d) { TypePath(d, csv); });
             choose(m, a);
             EXPECT_TRUE(*shown);
             EXPECT_EQ(ReadBytes(csv).rfind("\"\x83t\x83\x8D\x83\x41\x96\xBC\"", 0), 0u);
         }},
        {CMainFrame::kAssessmentCsv, false, nullptr},
        {CEstimationListFrame::kExportClipboardCommand, true,
         [&](QMenu* m, QAction* a) {
             clipboard.text.Empty();
             choose(m, a);
             EXPECT_EQ(clipboard.text.Find(u"フロア名"), 1);
         }},
        {CEstimationListFrame::kPropertyCommand, true,
         [&](QMenu* m, QAction* a) {
             auto shown = answered(static_cast<QDialog*>(nullptr), [](QDialog* d) { d->reject(); });
             choose(m, a);
             EXPECT_TRUE(*shown);
         }},
        {kRecentFile, true,
         [&](QMenu* m, QAction* a) {
             // The first entry is the file opened last.
             choose(m, a);
             EXPECT_NE(main->windowTitle().indexOf(QStringLiteral("other")), -1);
             openStatement();
         }},
        {CMainFrame::kShowProjectPane, true,
         [&](QMenu* m, QAction* a) {
             main->GetProjectPane()->ShowPane(false);
             choose(m, a);
             EXPECT_TRUE(main->GetProjectPane()->isVisible());
         }},
        {CEstimationListFrame::kZoomInCommand, true,
         [&](QMenu* m, QAction* a) {
             frame->GetPageWidget()->SetZoom(100);
             choose(m, a);
             EXPECT_GT(frame->GetPageWidget()->GetZoom(), 100);
         }},
        {CEstimationListFrame::kZoomOutCommand, true,
         [&](QMenu* m, QAction* a) {
             frame->GetPageWidget()->SetZoom(100);
             choose(m, a);
             EXPECT_LT(frame->GetPageWidget()->GetZoom(), 100);
         }},
        {CEstimationListFrame::kZoomActualCommand, true,
         [&](QMenu* m, QAction* a) {
             frame->GetPageWidget()->SetZoom(150);
             choose(m, a);
             EXPECT_EQ(frame->GetPageWidget()->GetZoom(), 100);
         }},
        {CEstimationListFrame::kZoomFitWidthCommand, true,
         [&](QMenu* m, QAction* a) {
             frame->GetPageWidget()->SetZoom(100);
             choose(m, a);
             EXPECT_EQ(frame->GetPageWidget()->GetZoom(), frame->GetPageWidget()->GetFitWidthZoom());
         }},
        {CEstimationListFrame::kZoomFitPageCommand, true,
         [&](QMenu* m, QAction* a) {
             frame->GetPageWidget()->SetZoom(100);
             choose(m, a);
             EXPECT_EQ(frame->GetPageWidget()->GetZoom(), frame->GetPageWidget()->GetFitPageZoom());
         }},
        {CMainFrame::kStartKiv, false, nullptr},
        {CMainFrame::kStartKivView, false, nullptr},
        {CMainFrame::kStartKivMate, false, nullptr},
        {CMainFrame::kOptions, true,
         [&](QMenu* m, QAction* a) {
             auto shown = answered(static_cast<QDialog*>(nullptr), [](QDialog* d) { d->reject(); });
             choose(m, a);
             EXPECT_TRUE(*shown);
         }},
        {CMainFrame::kHelp, true,
         [&](QMenu* m, QAction* a) {
             hooks.texts.clear();
             choose(m, a);
             ASSERT_EQ(hooks.texts.size(), 1u);
             EXPECT_NE(hooks.texts[0].find(u"kivtools.pdf"), std::u16string::npos);
         }},
        {CMainFrame::kFileClose, true,
         [&](QMenu* m, QAction* a) {
             choose(m, a);
             EXPECT_EQ(app->GetDocument().GetProject(), nullptr);
         }},
        {CMainFrame::kAppExit, true,
         [&](QMenu* m, QAction* a) {
             choose(m, a);
             EXPECT_FALSE(main->isVisible());
         }},
    };
    // The items as the menus show them, each with its menu.
    const auto items = [&] {
        std::vector<std::pair<QMenu*, QAction*>> found;
        for (QAction* title : main->menuBar()->actions())
            if (QMenu* menu = title->menu()) {
                emit menu->aboutToShow();
                for (QAction* action : menu->actions())
                    if (!action->isSeparator() && !action->menu())
                        found.emplace_back(menu, action);
            }
        return found;
    };
    const auto idOf = [](QAction* action) {
        return action->property("recentFileEntry").isValid() ? kRecentFile : action->data().toUInt();
    };
    // Every item has its row, and the rows of absent items have none.
    const auto shownNow = items();
    for (const auto& [menu, action] : shownNow) {
        const UINT id = idOf(action);
        const Command* row = nullptr;
        for (const Command& c : commands)
            if (c.id == id)
                row = &c;
        ASSERT_NE(row, nullptr) << "an item the table lacks: " << action->text().toStdString();
        EXPECT_TRUE(row->present) << action->text().toStdString();
    }
    // The rows in order, each item found again as the menu now shows it.
    int given = 0;
    for (const Command& c : commands) {
        if (!c.present)
            continue;
        QMenu* menu = nullptr;
        QAction* action = nullptr;
        for (const auto& [m, a] : items())
            if (idOf(a) == c.id && !action)
                menu = m, action = a;
        ASSERT_NE(action, nullptr) << "no item for command " << c.id;
        SCOPED_TRACE(action->text().toStdString());
        c.use(menu, action);
        ++given;
    }
    EXPECT_EQ(given, 17);
    SStatementClipboard::SetCurrent(oldClipboard);
}
