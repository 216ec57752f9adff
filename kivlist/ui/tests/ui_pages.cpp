// Statement pages as a reader meets them: the contents page on the screen
// numbers the pages as printing does and every entry has a name; the root
// of a page tree is named after its tree also when it is the group of the
// only span; End goes to the bottom-right corner, and Page Down at the end
// of a page goes on to the next page and Page Up at its start back to the
// previous one, each opened at its left edge; the raised exponent of a unit heading stands clear of the
// closing parenthesis and the part subtotal caption clear of the headings
// under it; a file that does not open leaves the open project and its
// statements as they were, and so does a newer file on disk that does not
// read. The contents page's screenshot goes into the build folder.
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

#include "kivlist/statement/listview.h"
#include "kivlist/ui/listframe.h"
#include "kivlist/ui/pagewidget.h"
#include "kivlist/ui/statementframes.h"
#include "kivlist/ui/tests/ui_fixture.h"
#include "kivlist/ui/treeview.h"

using namespace kivlisttest;

namespace {

class PagesTest : public StatementWindowFixture {
protected:
    // Chosen in the tree as the user does.
    static void Choose(CEstimationListFrame* frame, SPageMap* node)
    {
        frame->GetTreeView()->setCurrentItem(frame->GetTreeView()->ItemOf(node));
        UiDrain();
    }

    // The sample opened, one of its statements shown and its contents page
    // chosen in the tree.
    void ShowSampleContents(StatementKind kind, CEstimationListFrame*& frame, SPageMap*& contents)
    {
        ASSERT_TRUE(std::filesystem::exists(kSample));
        Launch({QString::fromStdString(kSample)});
        frame = OpenShown(kind);
        ASSERT_NE(frame, nullptr);
        contents = FindNode<SIndexPage>(frame);
        ASSERT_NE(contents, nullptr);
        Choose(frame, contents);
    }
};

// The lines of a contents page as drawn: per row, the texts of its cells
// left to right.
struct ContentsLine {
    std::u16string name;    // the name cell (empty when the row has none)
    std::u16string number;  // the page number cell (empty when none)
    bool operator==(const ContentsLine&) const = default;
    friend void PrintTo(const ContentsLine& l, std::ostream* out)
    {
        *out << QString::fromStdU16String(l.name).toStdString() << " | "
             << QString::fromStdU16String(l.number).toStdString();
    }
};

std::vector<ContentsLine> ContentsLines(CEstimationListView* view, SPageMap* contents)
{
    CRecordingDC dc(4000, 4000);
    view->DrawPage(&dc, contents, 0);
    view->SetDrawDC(nullptr);
    const int cw = view->GetColumnWidth(), rh = view->GetRowHeight();
    std::map<int, ContentsLine> rows;
    for (const auto& call : dc.Calls()) {
        if (call.name != "DrawText" || call.rect.top / rh < 5)
            continue;  // the header and the title
        ContentsLine& line = rows[call.rect.top / rh];
        (call.rect.left / cw >= 100 ? line.number : line.name) = call.text;
    }
    std::vector<ContentsLine> lines;
    for (auto& [row, line] : rows)
        lines.push_back(line);
    return lines;
}

// The bounding box of the inked pixels of an image inside a rectangle,
// taking only those that are white in `except` (when given); empty when none.
QRect Ink(const QImage& image, const QRect& inside, const QImage* except = nullptr)
{
    QRect box;
    const QRect r = inside.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 224 && (!except || qGray(except->pixel(x, y)) > 250))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The bounding boxes of the connected pieces of ink (any pixel not white,
// touching sideways or across a corner) inside a rectangle.
std::vector<QRect> Glyphs(const QImage& image, const QRect& inside)
{
    const QRect r = inside.intersected(image.rect());
    auto inked = [&](int x, int y) { return r.contains(x, y) && qGray(image.pixel(x, y)) < 250; };
    std::vector<std::vector<bool>> seen(r.width(), std::vector<bool>(r.height(), false));
    std::vector<QRect> pieces;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            if (!inked(x, y) || seen[x - r.left()][y - r.top()])
                continue;
            QRect box;
            std::vector<QPoint> stack = {QPoint(x, y)};
            seen[x - r.left()][y - r.top()] = true;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                box |= QRect(p, QSize(1, 1));
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = p.x() + dx, ny = p.y() + dy;
                        if (inked(nx, ny) && !seen[nx - r.left()][ny - r.top()]) {
                            seen[nx - r.left()][ny - r.top()] = true;
                            stack.emplace_back(nx, ny);
                        }
                    }
            }
            pieces.push_back(box);
        }
    return pieces;
}

// One text cell of the view's grid drawn alone on white, the size of the page.
QImage CellAlone(CEstimationListView* view, QSize size, int column, int width, int row, const char16_t* text,
                 int format, int font)
{
    CImageDC dc(size.width(), size.height());
    view->DrawCellText(&dc, column, width, row, text, format, font);
    view->SetDrawDC(nullptr);
    return dc.GetImage().convertToFormat(QImage::Format_RGB32);
}

QRect CellRect(CEstimationListView* view, int column, int width, int row, int rows)
{
    const CRect r = view->GetCellRect(column, width, row, rows);
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

}  // namespace

TEST_F(PagesTest, ContentsPageNumbersThePagesAsPrintingDoesAndNamesEveryEntry)
{
    Launch({QString::fromStdString(path)});
    CEstimationListFrame* frame = OpenShown(StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    CEstimationListView* view = frame->GetStatementView();
    SPageMap* contents = FindNode<SIndexPage>(frame);
    ASSERT_NE(contents, nullptr);
    Choose(frame, contents);
    ASSERT_EQ(frame->GetPageWidget()->GetShownPage(), contents);

    // Sheets 1 and 2 are the summaries and 3 the contents; each floor's
    // page follows under the floor's name, 2階 first as in the tree.
    const std::vector<ContentsLine> expected = {
        {u"2階", u""}, {u"梁", u"4"}, {u"1階", u""}, {u"柱", u"5"}};
    EXPECT_EQ(ContentsLines(view, contents), expected);
    ASSERT_TRUE(frame->GetPageWidget()->RenderCurrentPage().save(
        QStringLiteral(KIV_BINARY_DIR "/kivlist_contents_page.png")));

    // Printing numbers the same pages alike, and its contents page says so.
    const std::string pdf = folder + "/statement.pdf";
    EXPECT_EQ(frame->PrintMarkedPagesToPdf(Wide(pdf)), 5);
    EXPECT_EQ(ContentsLines(view, contents), expected);
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("柱"), std::string::npos);

    // Unmarking a page numbers the rest again on the screen.
    SPageMap* beams = FindNode<SStatementPage>(frame);
    ASSERT_NE(beams, nullptr);
    frame->GetTreeView()->SetChecked(beams, false);
    UiDrain();
    EXPECT_EQ(ContentsLines(view, contents), (std::vector<ContentsLine>{{u"1階", u""}, {u"柱", u"4"}}));
    frame->GetTreeView()->SetChecked(beams, true);

    // With one span chosen the tree's root is that span's group, whose own
    // pages are the summaries: they are no entries, and no entry lacks a name.
    frame->SetSpanSelection(ids.s1);
    contents = FindNode<SIndexPage>(frame);
    ASSERT_NE(contents, nullptr);
    Choose(frame, contents);
    EXPECT_EQ(ContentsLines(view, contents), expected);
}

// The sample's formwork statement: its contents page on the screen shows
// the numbers its PDF prints, the statement pages from sheet 4 on.
TEST_F(PagesTest, SampleFormworkContentsMatchItsPdf)
{
    CEstimationListFrame* frame = nullptr;
    SPageMap* contents = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowSampleContents(StatementKind::Mold, frame, contents));
    const std::vector<ContentsLine> shown = ContentsLines(frame->GetStatementView(), contents);
    ASSERT_TRUE(frame->GetPageWidget()->RenderCurrentPage().save(
        QStringLiteral(KIV_BINARY_DIR "/kivlist_sample_formwork_contents_page.png")));
    std::vector<std::u16string> numbers;
    for (const ContentsLine& line : shown) {
        EXPECT_FALSE(line.name.empty());
        if (!line.number.empty())
            numbers.push_back(line.number);
    }
    ASSERT_GE(numbers.size(), 2u);
    EXPECT_EQ(numbers.front(), u"4");
    const int sheets = frame->PrintMarkedPagesToPdf(Wide(folder + "/sample.pdf"));
    // The last statement page starts on the last sheet or before.
    EXPECT_LE(QString::fromStdU16String(numbers.back()).toInt(), sheets);
    EXPECT_GT(QString::fromStdU16String(numbers.back()).toInt(), 4);
    EXPECT_EQ(ContentsLines(frame->GetStatementView(), contents), shown);
}

// The count statement of the sample (one span) lists named entries only,
// on the screen and in its PDF.
TEST_F(PagesTest, CountStatementContentsHaveNoUnnamedEntry)
{
    CEstimationListFrame* frame = nullptr;
    SPageMap* contents = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowSampleContents(StatementKind::Entity, frame, contents));
    const std::vector<ContentsLine> lines = ContentsLines(frame->GetStatementView(), contents);
    ASSERT_FALSE(lines.empty());
    for (const ContentsLine& line : lines)
        EXPECT_FALSE(line.name.empty()) << "a row numbered " << QString::fromStdU16String(line.number).toStdString();
    // The first entry is the first statement page after the summary and
    // the contents.
    EXPECT_EQ(lines.front().number, u"");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1].number, u"3");
    ASSERT_TRUE(frame->GetPageWidget()->RenderCurrentPage().save(
        QStringLiteral(KIV_BINARY_DIR "/kivlist_sample_count_contents_page.png")));
}

// Whatever the span list holds, the first tree's item reads 全体.
TEST_F(PagesTest, TreeRootIsNamedAfterItsTreeWithOneSpan)
{
    Launch({QString::fromStdString(path)});
    for (StatementKind kind : {StatementKind::Mold, StatementKind::Concrete}) {
        CEstimationListFrame* frame = OpenShown(kind);
        ASSERT_NE(frame, nullptr);
        QTreeWidget* tree = frame->GetTreeView();
        ASSERT_EQ(tree->topLevelItemCount(), 3);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), QString::fromUtf16(u"全体"));
        frame->SetSpanSelection(ids.s2);
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        EXPECT_TRUE(dynamic_cast<SSpanPage*>(CEstimationListTreeView::NodeOf(tree->topLevelItem(0))))
            << static_cast<int>(kind);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), QString::fromUtf16(u"全体"));
        if (kind == StatementKind::Mold)
            ASSERT_TRUE(frame->grab().save(QStringLiteral(KIV_BINARY_DIR "/kivlist_one_span_tree.png")));
        frame->close();
        UiDrain();
    }
    // The sample's count statement has one span.
    app->OpenDocumentFile(Wide(kSample));
    CEstimationListFrame* frame = OpenShown(StatementKind::Entity);
    ASSERT_NE(frame, nullptr);
    QTreeWidget* tree = frame->GetTreeView();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_TRUE(dynamic_cast<SSpanPage*>(CEstimationListTreeView::NodeOf(tree->topLevelItem(0))));
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QString::fromUtf16(u"全体"));
}

TEST_F(PagesTest, EndGoesBottomRightAndPageKeysTurnPagesAtTheirEnds)
{
    Launch({QString::fromStdString(path)});
    // A small window, so that every page is taller and wider than it.
    CEstimationListFrame* frame = OpenShown(StatementKind::Mold, QSize(700, 360));
    ASSERT_NE(frame, nullptr);
    CStatementPageWidget* page = frame->GetPageWidget();
    QScrollBar* h = page->horizontalScrollBar();
    QScrollBar* v = page->verticalScrollBar();
    SPageMaps* root = frame->GetStatementView()->GetPageMaps(0);
    // The pages of the first tree in order: two summaries, the contents,
    // 1階 柱 and 2階 梁.
    std::vector<SPageMap*> pages = {root->GetAt(0), root->GetAt(1), root->GetAt(2)};
    for (int i = 3; i < root->GetSize(); ++i)
        pages.push_back(static_cast<SPageMaps*>(root->GetAt(i))->GetAt(0));
    ASSERT_EQ(pages.size(), 5u);
    ASSERT_TRUE(frame->SelectPage(pages[0]));
    UiDrain();
    ASSERT_GT(v->maximum(), 0);
    ASSERT_GT(h->maximum(), 0);

    KeyClick(page, Qt::Key_End);
    EXPECT_EQ(v->value(), v->maximum());
    EXPECT_EQ(h->value(), h->maximum());
    KeyClick(page, Qt::Key_Home);
    EXPECT_EQ(v->value(), 0);
    EXPECT_EQ(h->value(), 0);

    // Page Down scrolls through a page, then goes on to the next one,
    // shown from its top, and so on to the last page, where it stays.
    for (size_t i = 0; i < pages.size(); ++i) {
        ASSERT_EQ(page->GetShownPage(), pages[i]);
        EXPECT_EQ(v->value(), 0);
        for (int guard = 0; guard < 100 && v->value() < v->maximum(); ++guard)
            KeyClick(page, Qt::Key_PageDown);
        ASSERT_EQ(page->GetShownPage(), pages[i]) << i;
        KeyClick(page, Qt::Key_PageDown);
        UiDrain();
    }
    EXPECT_EQ(page->GetShownPage(), pages.back());
    EXPECT_EQ(v->value(), v->maximum());
    // The tree follows the pages.
    EXPECT_EQ(CEstimationListTreeView::NodeOf(frame->GetTreeView()->currentItem()), pages.back());

    // Page Up at a page's start goes back to the previous page, shown
    // from its end.
    for (int guard = 0; guard < 100 && v->value() > 0; ++guard)
        KeyClick(page, Qt::Key_PageUp);
    KeyClick(page, Qt::Key_PageUp);
    UiDrain();
    EXPECT_EQ(page->GetShownPage(), pages[3]);
    EXPECT_EQ(v->value(), v->maximum());
    EXPECT_GT(v->value(), 0);

    // A page turned to opens at its left edge, where the row labels are,
    // also when the page left was scrolled to its right.
    KeyClick(page, Qt::Key_End);
    ASSERT_EQ(h->value(), h->maximum());
    KeyClick(page, Qt::Key_PageDown);
    UiDrain();
    EXPECT_EQ(page->GetShownPage(), pages[4]);
    EXPECT_EQ(h->value(), h->minimum());
    EXPECT_EQ(v->value(), v->minimum());
    h->setValue(h->maximum());
    KeyClick(page, Qt::Key_PageUp);
    UiDrain();
    EXPECT_EQ(page->GetShownPage(), pages[3]);
    EXPECT_EQ(h->value(), h->minimum());
    EXPECT_EQ(v->value(), v->maximum());
}

// The formwork statement page at 100 %: the heading "積算" with its unit
// (m²) below, one object row, then the part subtotals.
TEST_F(PagesTest, UnitExponentAndSubtotalCaptionStandClear)
{
    Launch({QString::fromStdString(path)});
    CEstimationListFrame* frame = OpenShown(StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->SelectPage(FindNode<SStatementPage>(frame)));
    UiDrain();
    CEstimationListView* view = frame->GetStatementView();
    ASSERT_EQ(frame->GetPageWidget()->GetZoom(), 100);
    const QImage shot = frame->GetPageWidget()->RenderCurrentPage().convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(shot.save(QStringLiteral(KIV_BINARY_DIR "/kivlist_formwork_page.png")));

    // (m²) of both headings of both halves: four separate glyphs, the
    // small "2" raised above the "m" and clear of the "m" and the ")".
    for (int column : {50, 59, 117, 126}) {
        std::vector<QRect> glyphs = Glyphs(shot, CellRect(view, column, 8, 5, 1));
        if (glyphs.size() != 4u) {
            ADD_FAILURE() << glyphs.size() << " glyphs: the exponent runs into its neighbours at column " << column;
            continue;
        }
        std::sort(glyphs.begin(), glyphs.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
        const QRect m = glyphs[1], exponent = glyphs[2], closing = glyphs[3];
        EXPECT_LT(exponent.height(), m.height());
        EXPECT_LT(exponent.bottom(), m.top()) << column;
        EXPECT_GT(exponent.left(), m.right()) << column;
        EXPECT_LT(exponent.right(), closing.left()) << "the exponent on the parenthesis at column " << column;
    }

    // 部位小計 on row 8 (header 4, headings 2, one object row, one
    // spare), the item names from row 9: white lies between.
    const QImage caption = CellAlone(view, shot.size(), 1, 10, 8, u"部位小計", 0, 3);
    const QRect captionInk = Ink(caption, caption.rect());
    ASSERT_FALSE(captionInk.isEmpty());
    EXPECT_EQ(Ink(shot, captionInk, nullptr), captionInk) << "the caption is where the page puts it";
    const QRect below = CellRect(view, 1, 30, 9, 2);
    const QRect headings = Ink(shot, below);
    ASSERT_FALSE(headings.isEmpty());
    EXPECT_GT(headings.top() - captionInk.bottom() - 1, 1) << "the caption touches the headings under it: "
                                                       << captionInk.bottom() << " " << headings.top() << " "
                                                       << view->GetRowHeight();
}

// Open a file that is no project while a project and its statement are
// open: the error is told and everything stays; a project then opens.
TEST_F(PagesTest, FailedOpenKeepsTheOpenProject)
{
    Launch({QString::fromStdString(path)});
    CEstimationListFrame* frame = OpenShown(StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    SProjectData* project = app->GetDocument().GetProject();
    ASSERT_NE(project, nullptr);
    const QString title = app->GetMainFrame()->windowTitle();

    auto write = [&](const char* name, const std::string& bytes) {
        const std::string file = folder + "/" + name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    };
    const struct {
        std::string file;
        const char16_t* told;  // null: any message
    } cases[] = {
        {write("notes.kiv", "not a project at all"), nullptr},
        {write("notes.txt", "text"), CProjectDoc::kUnknownFormat},
        {write("archive.kivc", "not a cabinet"), CProjectDoc::kOpenFailed},
        {folder + "/absent.kiv", nullptr},
    };
    for (const auto& c : cases) {
        hooks.texts.clear();
        EXPECT_FALSE(app->OpenDocumentFile(Wide(c.file))) << c.file;
        UiDrain();
        ASSERT_EQ(hooks.texts.size(), 1u) << c.file;
        if (c.told)
            EXPECT_EQ(hooks.texts[0], c.told);
        EXPECT_EQ(app->GetDocument().GetProject(), project) << c.file;
        EXPECT_EQ(std::u16string(app->GetDocument().GetPathName().GetString()),
                  std::u16string(Wide(path).GetString()));
        EXPECT_EQ(app->GetMainFrame()->windowTitle(), title);
        ASSERT_EQ(app->GetMainFrame()->GetChildFrames().size(), 1) << c.file;
        EXPECT_FALSE(frame->GetPageWidget()->RenderCurrentPage().isNull());
    }

    // A newer file on disk that cannot be read: reading it again is told
    // and keeps what was read before.
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "damaged";
    }
    const auto later = std::filesystem::last_write_time(path) + std::chrono::seconds(10);
    std::filesystem::last_write_time(path, later);
    hooks.texts.clear();
    hooks.answers = {IDYES};
    EXPECT_FALSE(app->CheckReload());
    UiDrain();
    ASSERT_EQ(hooks.texts.size(), 2u);
    EXPECT_EQ(hooks.texts[0], std::u16string(CProjectDoc::kAskReload));
    EXPECT_EQ(app->GetDocument().GetProject(), project);
    ASSERT_EQ(app->GetMainFrame()->GetChildFrames().size(), 1);
    EXPECT_GT(frame->GetTreeView()->topLevelItemCount(), 0);

    // Another project opens in its place and the old statement closes.
    hooks.texts.clear();
    ASSERT_TRUE(app->OpenDocumentFile(Wide(kSample)));
    UiDrain();
    EXPECT_TRUE(hooks.texts.empty());
    EXPECT_NE(app->GetDocument().GetProject(), nullptr);
    EXPECT_EQ(std::u16string(app->GetDocument().GetPathName().GetString()),
              std::u16string(Wide(kSample).GetString()));
    EXPECT_TRUE(app->GetMainFrame()->GetChildFrames().isEmpty());
}
