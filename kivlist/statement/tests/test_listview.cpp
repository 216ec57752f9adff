// The statement view base: the page header as drawn cells, the cover and
// remark blocks, dispatch by page class, page selection and scroll sizes,
// and the CSV and clipboard exports of a summary page.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "jobbook/estimation/specialmention.h"
#include "jobbook/project/buildingdata.h"
#include "jobbook/project/projectdata.h"
#include "kivlist/document/buildingdoc.h"
#include "kivlist/statement/listview.h"
#include "kivlist/statement/quantitytext.h"
#include "kivlist/statement/textexport.h"

namespace {

// One drawn text cell: column, width, row, text, alignment, font.
using Cell = std::tuple<int, int, int, std::u16string, int, int>;

class TestView : public CEstimationListView {
public:
    CStringW GetStatementTitle() override { return u"型枠数量計算書"; }
    CStringW GetPageName(SPageMap* page) override
    {
        CStringW name;
        name.Format(u"部位%d", page->m_nID);
        return name;
    }
    int DrawTitlePage(CDC*, STitlePage* page, int) override { return 7 + page->m_nID; }
    int DrawStatementPage(CDC*, SStatementPage*, int) override { return 9; }
    bool GetObjectRowRect(DWORD id, CRect& rect) override
    {
        if (id != 5)
            return false;
        rect = GetCellRect(2, 65, 6, 1);
        return true;
    }
    bool ExportPageText(CStringW& out, STitlePage* page, const char16_t* sep, const char16_t* end) override
    {
        using statement_export::QuoteField;
        const std::pair<CStringW, double> rows[] = {{u"1階", 1234.5}, {u"A,B棟", 12.0}, {u"説明\"付", 0.0}};
        out += QuoteField(GetSummaryHeading(page->m_nID), sep) + sep + u"型枠面積" + end;
        for (int i = 0; i < 3; ++i)
            out += QuoteField(rows[i].first, sep) + sep + QuoteField(FormatQuantityText(rows[i].second, i == 1), sep) +
                   end;
        return true;
    }

    // The text cells drawn, decoded back from the recorded calls.
    std::vector<Cell> Cells(const CDC& dc)
    {
        std::vector<Cell> cells;
        for (const auto& call : dc.Calls()) {
            if (call.name != "DrawText")
                continue;
            int font = -1;
            for (int i = 0; i < kFonts; ++i) {
                LOGFONTW lf{};
                GetFont(i)->GetLogFont(&lf);
                if (lf.lfHeight == call.font.lfHeight && lf.lfWeight == call.font.lfWeight &&
                    std::u16string(lf.lfFaceName) == std::u16string(call.font.lfFaceName))
                    font = i;
            }
            cells.emplace_back(call.rect.left / m_nColumnWidth, (call.rect.right - call.rect.left) / m_nColumnWidth,
                               call.rect.top / m_nRowHeight, call.text, static_cast<int>(call.flags & 3), font);
        }
        return cells;
    }
};

class CaptureClipboard : public SStatementClipboard {
public:
    bool SetText(const CStringW& t) override
    {
        text = std::u16string(t.GetString(), t.GetLength());
        ++calls;
        return true;
    }
    std::u16string text;
    int calls = 0;
};

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::gfx::SetFixedTextMetrics(true);
        project.Name = u"テスト工事";
        project.Address = u"東京都千代田区";
        building.Name = u"A棟";
        doc.Bind(&project, &building, CBuildingDoc::kActual);
        view.SetDocument(&doc);
        view.SetColumnWidth(10);
    }
    void TearDown() override { platform::gfx::SetFixedTextMetrics(false); }

    // A tree: summary page 1, contents, span 7 with floor 8 holding statement page 3.
    SPageMaps* BuildTree()
    {
        auto* root = new SPageMaps;
        root->Add(title = new STitlePage(1));
        root->Add(index = new SIndexPage);
        auto* span = new SSpanPage(7);
        root->Add(span);
        span->Add(floor = new SFloorPage(8));
        floor->Add(statement = new SStatementPage(3));
        view.AddPageMaps(root);
        return root;
    }

    SProjectData project;
    SBuildingData building;
    CBuildingDoc doc;
    TestView view;
    CRecordingDC dc{2000, 2000};
    STitlePage* title = nullptr;
    SIndexPage* index = nullptr;
    SFloorPage* floor = nullptr;
    SStatementPage* statement = nullptr;
};

TEST_F(ListViewTest, PageHeaderCells)
{
    EXPECT_EQ(view.DrawPageHeader(&dc, u"S1", u"1階"), 3);
    std::vector<Cell> expected = {
        {33, 70, 0, u"工事名：テスト工事 A棟", 1, 3},
        {10, 50, 1, u"型枠数量計算書", 0, 2},
        {70, 39, 1, u"スパン名：S1", 0, 2},
        {110, 26, 1, u"階 名：1階", 0, 2},
    };
    EXPECT_EQ(view.Cells(dc), expected);

    dc.ClearCalls();
    EXPECT_EQ(view.DrawPageHeader(&dc, u"", u""), 3);
    EXPECT_EQ(view.Cells(dc).size(), 2u);
    EXPECT_EQ(view.DrawPageHeader(nullptr, u"S1", u"1階"), 3);
}

TEST_F(ListViewTest, CoverBlockRows)
{
    EXPECT_TRUE(view.IsShowDate());
    EXPECT_TRUE(view.IsShowAddress());
    EXPECT_EQ(view.DrawCoverPage(nullptr, 0), 13);
    EXPECT_EQ(view.DrawCoverPage(&dc, 0), 13);
    std::vector<Cell> cells = view.Cells(dc);
    EXPECT_EQ(cells.front(), Cell(0, 136, 1, u"型枠数量計算書", 1, 7));
    EXPECT_EQ(cells.back(), Cell(33, 70, 11, u"住所：東京都千代田区", 0, 2));
    const size_t withAll = cells.size();

    view.SetCoverOptions(0);
    dc.ClearCalls();
    EXPECT_EQ(view.DrawCoverPage(&dc, 0), 11);
    EXPECT_EQ(view.Cells(dc).size(), withAll - 2);  // neither date nor address
    view.SetCoverOptions(CEstimationListView::kShowAddress);
    EXPECT_FALSE(view.IsShowDate());
    EXPECT_EQ(view.DrawCoverPage(nullptr, 0), 13);
}

TEST_F(ListViewTest, RemarkRows)
{
    SSpecialMentions remarks;
    remarks.Add(new SSpecialMentionText(CRect(0, 0, 1000, 360), u"備考"));
    EXPECT_EQ(view.DrawSpecialMentions(nullptr, 4, &remarks), 2);
    remarks.Add(new SSpecialMentionText(CRect(2000, 100, 3000, 500), u"注記"));
    EXPECT_EQ(view.DrawSpecialMentions(nullptr, 4, &remarks), 3);
    EXPECT_EQ(view.DrawSpecialMentions(&dc, 4, &remarks), 3);
    EXPECT_FALSE(dc.Calls().empty());
    EXPECT_EQ(view.DrawSpecialMentions(&dc, 4, nullptr), 0);
    SSpecialMentions none;
    EXPECT_EQ(view.DrawSpecialMentions(&dc, 4, &none), 0);
}

TEST_F(ListViewTest, DispatchSelectionAndScrollSizes)
{
    BuildTree();
    EXPECT_EQ(view.DrawPage(nullptr, title, 0), 8);
    EXPECT_EQ(view.DrawPage(nullptr, statement, 0), 9);
    EXPECT_EQ(view.DrawPage(nullptr, floor, 0), 0);
    SDrainPage drain;
    SEntityPage entity;
    EXPECT_EQ(view.DrawPage(nullptr, &drain, 0), 0);  // the base drawers draw nothing
    EXPECT_EQ(view.DrawPage(nullptr, &entity, 0), 0);
    EXPECT_EQ(view.DrawPage(nullptr, nullptr, 0), 0);

    // The contents page lists the checked statement pages with their first
    // page numbers under the names of their span and floor, indented; the
    // summary page is no entry.
    statement->m_nFirstPage = 4;
    EXPECT_EQ(view.DrawPage(&dc, index, 0), 3 + 2 + 3);
    std::vector<Cell> cells = view.Cells(dc);
    ASSERT_GE(cells.size(), 4u);
    const std::vector<Cell> entries(cells.end() - 4, cells.end());
    const std::vector<Cell> expected = {Cell(20, 80, 5, u"部位0", 0, 3), Cell(23, 77, 6, u"部位0", 0, 3),
                                        Cell(26, 74, 7, u"部位3", 0, 2), Cell(100, 16, 7, u"5", 2, 2)};
    EXPECT_EQ(entries, expected);

    EXPECT_FALSE(view.SelectPage(nullptr));
    EXPECT_FALSE(view.SelectPage(floor));
    EXPECT_FALSE(view.SelectPage(index));
    EXPECT_FALSE(view.SelectPage(view.GetPageMaps(0)));
    EXPECT_EQ(view.GetCurrentPage(), nullptr);
    EXPECT_TRUE(view.SelectPage(statement));
    EXPECT_EQ(view.GetCurrentPage(), statement);
    EXPECT_EQ(view.GetScrollSize(), CSize(136 * 10 + 200, 9 * 18 + 200));

    view.OnUpdate(nullptr, CEstimationListView::kHintSelectPage, title);
    EXPECT_EQ(view.GetCurrentPage(), title);
    view.OnUpdate(nullptr, CEstimationListView::kHintRebuild, nullptr);
    EXPECT_EQ(view.GetCurrentPage(), nullptr);
    EXPECT_EQ(view.GetScrollSize(), CSize(1560, 200));

    view.DeletePageMaps();
    EXPECT_EQ(view.GetPageMapsCount(), 0);
}

TEST_F(ListViewTest, HighlightInvertsAndRestores)
{
    BuildTree();
    view.SelectPage(statement);
    view.m_dwSelectedObject = 5;
    view.HighlightSelectedObject(&dc);
    view.HighlightSelectedObject(&dc);
    std::vector<RECT> inverted;
    for (const auto& call : dc.Calls())
        if (call.name == "InvertRect")
            inverted.push_back(call.rect);
    ASSERT_EQ(inverted.size(), 3u);  // on, off, on
    EXPECT_EQ(CRect(inverted[0]), CRect(20, 108, 670, 126));
    EXPECT_EQ(CRect(inverted[1]), CRect(inverted[0]));
    view.m_dwSelectedObject = 0x7fffffff;
    dc.ClearCalls();
    view.HighlightSelectedObject(&dc);  // only undoes the last one
    view.HighlightSelectedObject(&dc);
    int count = 0;
    for (const auto& call : dc.Calls())
        count += call.name == "InvertRect";
    EXPECT_EQ(count, 1);
}

TEST_F(ListViewTest, CsvExportBytes)
{
    BuildTree();
    const std::string path = ::testing::TempDir() + "kivlist_export_test.csv";
    const CStringW widePath = CStringW(cp932::ToWide(path.c_str()));
    std::remove(path.c_str());

    EXPECT_FALSE(view.OnExportCsv(widePath));  // no current page
    view.SelectPage(statement);
    EXPECT_FALSE(view.OnExportCsv(widePath));  // not a summary page
    std::ifstream none(path, std::ios::binary);
    EXPECT_FALSE(none.good());

    view.SelectPage(title);
    ASSERT_TRUE(view.OnExportCsv(widePath));
    std::ifstream in(path, std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ifstream fx(std::string(KIV_TEST_DATA) + "/summary_sjis.csv", std::ios::binary);
    std::string fixture((std::istreambuf_iterator<char>(fx)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(fixture.empty());
    EXPECT_EQ(written, fixture);
    std::remove(path.c_str());

    EXPECT_FALSE(view.OnExportCsv(u""));
    EXPECT_FALSE(view.OnExportCsv(u"/nonexistent-dir/x.csv"));
}

TEST_F(ListViewTest, ClipboardExportText)
{
    BuildTree();
    CaptureClipboard clipboard;
    SStatementClipboard* old = SStatementClipboard::SetCurrent(&clipboard);
    view.SelectPage(statement);
    EXPECT_FALSE(view.OnExportClipboard());
    EXPECT_EQ(clipboard.calls, 0);
    view.SelectPage(title);
    EXPECT_TRUE(view.OnExportClipboard());
    EXPECT_EQ(clipboard.text,
              u"フロア名/スパン名\t型枠面積\r\n1階\t1,234.50\r\nA,B棟\t(12.00)\r\n\"説明\"\"付\"\t0.00\r\n");
    SStatementClipboard::SetCurrent(old);
}

TEST(TextExport, QuoteFieldTable)
{
    struct Case {
        const char16_t *field, *separator, *expected;
    } cases[] = {
        {u"abc", u",", u"abc"},           {u"a,b", u",", u"\"a,b\""},     {u"a,b", u"\t", u"a,b"},
        {u"a\tb", u"\t", u"\"a\tb\""},     {u"say \"x\"", u",", u"\"say \"\"x\"\"\""},
        {u"two\nlines", u",", u"\"two\nlines\""}, {u"", u",", u""},
    };
    for (const Case& k : cases) {
        CStringW q = statement_export::QuoteField(k.field, k.separator);
        EXPECT_EQ(std::u16string(q.GetString(), q.GetLength()), k.expected);
    }
}

// The file holds the text as it is, every line, empty ones too, in code
// page 932: the row ends the statement wrote and the line breaks inside
// its quoted cells, a NUL included.
TEST(TextExport, CsvFileHoldsTheTextInCodePage932)
{
    const std::string path = ::testing::TempDir() + "kivlist_text_mode.csv";
    struct Case {
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {u"工事,1\r\n\r\n合計,2\r\n", "\x8d\x48\x8e\x96,1\r\n\r\n\x8d\x87\x8c\x76,2\r\n"},
        {u"\"two\r\nlines\",\"say \"\"a\nb\"\"\"\r\nx\r\n", "\"two\r\nlines\",\"say \"\"a\nb\"\"\"\r\nx\r\n"},
        {std::u16string(u"a\0b,工\0\r\n1\r\n", 11), std::string("a\0b,\x8d\x48\0\r\n1\r\n", 12)},
        {u"", ""},
    };
    for (const Case& k : cases) {
        const CStringW text(k.text.data(), static_cast<int>(k.text.size()));
        ASSERT_TRUE(statement_export::WriteCsvFile(CStringW(cp932::ToWide(path.c_str())), text));
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), k.bytes);
    }
    std::remove(path.c_str());
}

}  // namespace
