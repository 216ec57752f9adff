// The program's commands as a user gives them, through clicks on the
// toolbar and the menus, with the dialogs they open answered as a user
// answers them: every toolbar button and every menu item once; printing
// only the page range chosen in the print dialog, and a range past the
// last page printing nothing and saying so; PDF出力 while a contents page is shown printing
// that page's tree; the CSV file and the clipboard text of summary pages; the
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
             const auto watch = AnswerNextDialog<QFileDialog>(shown, [&](QFileDialog* d) { TypePath(d, other); });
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
             const auto watch =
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
        const auto watch =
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
    const auto watch = AnswerNextDialog<QFileDialog>(shown, [&](QFileDialog* d) { TypePath(d, pdf); });
    ASSERT_TRUE(ChooseMenuItem(FileMenu(), QString::fromUtf16(u"PDF出力")));
    EXPECT_TRUE(shown);
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("スパン名/フロア名"), std::string::npos);
    EXPECT_EQ(text.find("フロア名/スパン名"), std::string::npos);

    // The print dialog prints the same tree.
    const std::string printed = folder + "/printed.pdf";
    shown = false;
    const auto printWatch =
        AnswerNextDialog<QPrintDialog>(shown, [&](QPrintDialog* d) { AnswerPrintDialog(d, printed, 0, 0); });
    ASSERT_TRUE(ChooseMenuItem(FileMenu(), QString::fromUtf16(u"印刷")));
    EXPECT_TRUE(shown);
    EXPECT_EQ(PdfPages(printed), PdfPages(pdf));
}

// CSV出力 and クリップボードへコピー on summary pages of the bundled sample's
// four statements: the same rows, empty ones included, in the file with ","
// and CR LF in code page 932 and on the clipboard with a tab and CR LF. A
// row is its fields; {} is an empty line.
TEST_F(CommandsTest, SummaryCsvAndClipboardHoldTheStatementsRows)
{
    ASSERT_TRUE(std::filesystem::exists(kSample));
    Launch({QString::fromStdString(kSample)});
    CapturedClipboard clipboard;
    SStatementClipboard* oldClipboard = SStatementClipboard::SetCurrent(&clipboard);
    using Rows = std::vector<std::vector<std::u16string>>;
    const auto join = [](const Rows& rows, const char16_t* separator) {
        std::u16string text;
        for (const auto& row : rows) {
            for (size_t i = 0; i < row.size(); ++i)
                text += (i ? separator : u"") + row[i];
            text += u"\r\n";
        }
        return text;
    };
    struct Case {
        StatementKind kind;
        int tree;   // 0 全体, 1 スパン/フロア, 2 フロア/スパン
        int title;  // the title page's place among the tree's title pages
        Rows rows;
    };
    // The sample's figures, worked out by hand in the README (each cell
    // rounded to hundredths before it is added): formwork footings 30.56,
    // columns 27.82 + stubs 4.80, girders 19.98, slab 45.44, wall 45.42,
    // staircase 8.28; concrete footings 8.00, columns 4.32 + stubs 0.72,
    // girders 2.66, slab 6.81, wall 4.34, staircase 0.72; excavation 43.75,
    // back-fill 32.90, spoil 10.85; per pit levelling concrete 50 thick and
    // stone 60 thick over 2.2 × 2.2 m (0.24 and 0.29 m³), so ground 19.36 m²,
    // stone 1.16 m³, concrete 0.97 m³, its form 4 × 4 × 2.2 = 35.20 m.
    // The formwork and concrete rows: texts in double quotes, then numbers.
    const auto quoted = [](std::vector<std::u16string> texts, std::vector<std::u16string> numbers = {}) {
        for (auto& t : texts)
            t = u"\"" + t + u"\"";
        texts.insert(texts.end(), numbers.begin(), numbers.end());
        return texts;
    };
    const Case cases[] = {
        // 種別集計 of the whole: heading, an empty line, the floors, an
        // empty line, 合計.
        {StatementKind::Mold, 0, 0,
         {quoted({u"フロア名", u"全体", u"普通", u"打放", u"タイル下", u"階段蓋"}),
          {},
          quoted({u"1F"}, {u"146.94", u"123.94", u"6.63", u"14.72", u"1.65"}),
          quoted({u"FL"}, {u"35.36", u"35.36", u"0.00", u"0.00", u"0.00"}),
          {},
          quoted({u"合計"}, {u"182.30", u"159.30", u"6.63", u"14.72", u"1.65"})}},
        // 部位別集計 by floor and span: an empty line before and after each
        // floor's subtotal.
        {StatementKind::Mold, 2, 1,
         {quoted({u"フロア名/スパン名", u"全体", u"ベース", u"柱", u"梁", u"スラブ", u"壁", u"階段"}),
          {},
          quoted({u"1F"}),
          quoted({u"A工区"}, {u"138.66", u"0.00", u"27.82", u"19.98", u"45.44", u"45.42", u"0.00"}),
          quoted({u"B工区"}, {u"8.28", u"0.00", u"0.00", u"0.00", u"0.00", u"0.00", u"8.28"}),
          {},
          quoted({u"フロア計"}, {u"146.94", u"0.00", u"27.82", u"19.98", u"45.44", u"45.42", u"8.28"}),
          {},
          quoted({u"FL"}),
          quoted({u"A工区"}, {u"35.36", u"30.56", u"4.80", u"0.00", u"0.00", u"0.00", u"0.00"}),
          {},
          quoted({u"フロア計"}, {u"35.36", u"30.56", u"4.80", u"0.00", u"0.00", u"0.00", u"0.00"}),
          {},
          quoted({u"合計"}, {u"182.30", u"30.56", u"32.62", u"19.98", u"45.44", u"45.42", u"8.28"})}},
        // The concrete kind table has an empty line after its heading.
        {StatementKind::Concrete, 0, 0,
         {quoted({u"フロア名", u"全体", u"FC21N 15cm"}),
          {},
          quoted({u"1F"}, {u"18.85", u"18.85"}),
          quoted({u"FL"}, {u"8.72", u"8.72"}),
          {},
          quoted({u"合計"}, {u"27.57", u"27.57"})}},
        // Its part table by span and floor has none there; an empty line
        // before each span's subtotal and before 合計.
        {StatementKind::Concrete, 1, 1,
         {quoted({u"スパン名/フロア名", u"全体", u"ベース", u"柱", u"梁", u"スラブ", u"壁", u"階段"}),
          quoted({u"A工区"}),
          quoted({u"1F"}, {u"18.13", u"0.00", u"4.32", u"2.66", u"6.81", u"4.34", u"0.00"}),
          quoted({u"FL"}, {u"8.72", u"8.00", u"0.72", u"0.00", u"0.00", u"0.00", u"0.00"}),
          {},
          quoted({u"スパン計"}, {u"26.85", u"8.00", u"5.04", u"2.66", u"6.81", u"4.34", u"0.00"}),
          quoted({u"B工区"}),
          quoted({u"1F"}, {u"0.72", u"0.00", u"0.00", u"0.00", u"0.00", u"0.00", u"0.72"}),
          {},
          quoted({u"スパン計"}, {u"0.72", u"0.00", u"0.00", u"0.00", u"0.00", u"0.00", u"0.72"}),
          {},
          quoted({u"合計"}, {u"27.57", u"8.00", u"5.04", u"2.66", u"6.81", u"4.34", u"0.72"})}},
        // 集計表: unquoted; an empty line for each separator row and one at
        // the end; the spoil's floor cells left empty.
        {StatementKind::EarthWork, 0, 0,
         {{u"項目", u"仕様", u"摘要", u"単位", u"合計", u"FL"},
          {u"根切り", u"", u"", u"m3", u"43.75", u"43.75"},
          {u"根切土搬出", u"", u"場外搬出", u"m3", u"43.75", u"43.75"},
          {u"埋戻し", u"", u"根切土の中の良土", u"m3", u"32.90", u"32.90"},
          {u"残土処分", u"", u"", u"m3", u"10.85", u""},
          {},
          {u"床付け", u"", u"独立基礎", u"㎡", u"19.36", u"19.36"},
          {u"", u"", u"合計", u"㎡", u"19.36", u"19.36"},
          {},
          {u"砕石", u"t=60", u"独立基礎", u"m3", u"1.16", u"1.16"},
          {u"", u"", u"合計", u"m3", u"1.16", u"1.16"},
          {},
          {u"捨てコン", u"FC18N (t=50)", u"独立基礎", u"m3", u"0.97", u"0.97"},
          {u"", u"", u"合計", u"m3", u"0.97", u"0.97"},
          {},
          {u"捨てコン止め枠", u"t=50", u"独立基礎", u"ｍ", u"35.20", u"35.20"},
          {u"", u"", u"合計", u"ｍ", u"35.20", u"35.20"},
          {}}},
        // 集計 of the counts: each line opens with an empty cell, the floors
        // from the last to the first, an empty line at the end.
        {StatementKind::Entity, 0, 0,
         {{u"", u"部材", u"項目", u"単位", u"合計", u"FL", u"1F"},
          {u"", u"独立キソ", u"F1", u"ヶ所", u"4.00", u"4.00", u"0.00"},
          {u"", u"柱(個数)", u"C1", u"ヶ所", u"8.00", u"4.00", u"4.00"},
          {u"", u"柱(長さ)", u"C1", u"ｍ", u"14.00", u"2.00", u"12.00"},
          {u"", u"梁", u"G1", u"ｍ", u"14.80", u"0.00", u"14.80"},
          {u"", u"壁", u"W20", u"ｍ", u"8.00", u"0.00", u"8.00"},
          {u"", u"建具", u"AW1", u"ヶ所", u"1.00", u"0.00", u"1.00"},
          {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " tree " << c.tree << " title " << c.title);
        CEstimationListFrame* frame = OpenShown(c.kind);
        ASSERT_NE(frame, nullptr);
        Activate();
        std::vector<SPageMap*> titles;
        std::function<void(SPageMap*)> collect = [&](SPageMap* node) {
            if (dynamic_cast<STitlePage*>(node))
                titles.push_back(node);
            if (auto* group = dynamic_cast<SPageMaps*>(node))
                for (int i = 0; i < group->GetSize(); ++i)
                    collect(group->GetAt(i));
        };
        collect(frame->GetStatementView()->GetPageMaps(c.tree));
        ASSERT_LT(c.title, static_cast<int>(titles.size()));
        Choose(frame, titles[c.title]);

        const std::string csv = folder + "/summary.csv";
        std::filesystem::remove(csv);
        bool shown = false;
        const auto watch = AnswerNextDialog<QFileDialog>(shown, [&](QFileDialog* d) { TypePath(d, csv); });
        ASSERT_TRUE(ChooseMenuItem(FileMenu(), QString::fromUtf16(u"CSV出力")));
        EXPECT_TRUE(shown);
        const std::u16string comma = join(c.rows, u",");
        const CStringA bytes = cp932::ToNarrow(comma.c_str(), static_cast<int>(comma.size()));
        EXPECT_EQ(ReadBytes(csv), std::string(bytes.GetString(), static_cast<size_t>(bytes.GetLength())));

        clipboard.text.Empty();
        ASSERT_TRUE(ChooseMenuItem(FileMenu(), QString::fromUtf16(u"クリップボードへコピー")));
        EXPECT_EQ(std::u16string(clipboard.text.GetString(), clipboard.text.GetLength()), join(c.rows, u"\t"));
        frame->close();
        UiDrain();
    }
    SStatementClipboard::SetCurrent(oldClipboard);
}

// The open dialog's size, type and date columns show their Japanese texts
// whole.
TEST_F(CommandsTest, FileDialogColumnsFitTheirContents)
{
    Launch({QString::fromStdString(path)});
    Activate();
    std::filesystem::create_directories(folder + "/フォルダ");
    bool shown = false, checked = false;
    const auto watch = AnswerNextDialog<QFileDialog>(shown, [&](QFileDialog* d) {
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
        return std::pair(shown, AnswerNextDialog<Dialog>(*shown, answer));
    };
    const std::string other = folder + "/other.kiv";
    std::filesystem::copy_file(path, other);
    const Command commands[] = {
        {CMainFrame::kFileOpen, true,
         [&](QMenu* m, QAction* a) {
             auto [shown, watch] =
                 answered(static_cast<QFileDialog*>(nullptr), [&](QFileDialog* d) { TypePath(d, other); });
             choose(m, a);
             EXPECT_TRUE(*shown);
             EXPECT_NE(main->windowTitle().indexOf(QStringLiteral("other")), -1);
             openStatement();
         }},
        {CEstimationListFrame::kPrintCommand, true,
         [&](QMenu* m, QAction* a) {
             const std::string pdf = folder + "/printed.pdf";
             auto [shown, watch] = answered(static_cast<QPrintDialog*>(nullptr),
                                   [&](QPrintDialog* d) { AnswerPrintDialog(d, pdf, 0, 0); });
             choose(m, a);
             EXPECT_TRUE(*shown);
             EXPECT_EQ(PdfPages(pdf).size(), 5u);
         }},
        {CEstimationListFrame::kPrintPdfCommand, true,
         [&](QMenu* m, QAction* a) {
             const std::string pdf = folder + "/exported.pdf";
             auto [shown, watch] =
                 answered(static_cast<QFileDialog*>(nullptr), [&](QFileDialog* d) { TypePath(d, pdf); });
             choose(m, a);
             EXPECT_TRUE(*shown);
             EXPECT_EQ(PdfPages(pdf).size(), 5u);
         }},
        {CEstimationListFrame::kExportCsvCommand, true,
         [&](QMenu* m, QAction* a) {
             const std::string csv = folder + "/exported.csv";
             auto [shown, watch] =
                 answered(static_cast<QFileDialog*>(nullptr), [&](QFileDialog* d) { TypePath(d, csv); });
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
             auto [shown, watch] = answered(static_cast<QDialog*>(nullptr), [](QDialog* d) { d->reject(); });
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
             auto [shown, watch] = answered(static_cast<QDialog*>(nullptr), [](QDialog* d) { d->reject(); });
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
