// The cell grid: bounds of the text cells and rules, cell rectangles,
// wrapping and the narrow-character fitting rule. Text is measured with the
// fixed measures (full-width one em, others half an em).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kivlist/grid/cellgrid.h"
#include "platform/gfx/dc.h"

namespace {

class CellGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::gfx::SetFixedTextMetrics(true);
        grid.SetColumnWidth(10);
        grid.SetRowsPerPage(40);
    }
    void TearDown() override { platform::gfx::SetFixedTextMetrics(false); }

    int TextCalls() const
    {
        int n = 0;
        for (const auto& call : dc.Calls())
            n += call.name == "DrawText";
        return n;
    }

    SCellGrid grid;
    CRecordingDC dc{2000, 2000};
};

TEST_F(CellGridTest, DrawCellTextBounds)
{
    struct Case {
        int column, width, row, font;
        bool drawn;
    } cases[] = {
        {0, 10, 0, 2, true},     {-1, 10, 0, 2, false}, {130, 6, 0, 2, true},  {130, 7, 0, 2, false},
        {0, 136, 39, 2, true},   {0, 10, 40, 2, false}, {0, 10, -1, 2, false}, {0, 0, 0, 2, false},
        {0, 10, 0, 8, false},    {0, 10, 0, -1, false}, {135, 1, 0, 7, true},
    };
    for (const Case& k : cases) {
        dc.ClearCalls();
        int columns = grid.DrawCellText(&dc, k.column, k.width, k.row, u"ABC", 0, k.font);
        EXPECT_EQ(columns != 0, k.drawn) << k.column << "/" << k.width << "/" << k.row << "/" << k.font;
        EXPECT_EQ(TextCalls(), k.drawn ? 1 : 0) << k.column << "/" << k.width << "/" << k.row;
    }
    EXPECT_EQ(grid.DrawCellText(nullptr, 0, 10, 0, u"ABC", 0, 2), 0);
}

TEST_F(CellGridTest, DrawCellTextPlacesAndMeasures)
{
    // Font 2 is 18/20 of the 18-pixel row: a 16-pixel em.
    EXPECT_EQ(grid.DrawCellText(&dc, 3, 10, 2, u"ABC", 2, 2), 3);     // 24 px
    EXPECT_EQ(grid.DrawCellText(&dc, 3, 10, 2, u"工事名", 1, 2), 5);  // 48 px
    EXPECT_EQ(grid.DrawCellText(&dc, 3, 10, 2, u"", 0, 2), 0);
    ASSERT_GE(dc.Calls().size(), 1u);
    const auto& call = dc.Calls().front();
    EXPECT_EQ(call.name, "DrawText");
    EXPECT_EQ(call.rect.left, 30);
    EXPECT_EQ(call.rect.top, 36);
    EXPECT_EQ(call.rect.right, 130);
    EXPECT_EQ(call.rect.bottom, 54);
    EXPECT_EQ(call.flags & 3u, 2u);
    EXPECT_EQ(call.font.lfHeight, 16);  // the height of the line
    EXPECT_EQ(call.text, u"ABC");
    EXPECT_EQ(grid.GetDrawDC(), &dc);
}

TEST_F(CellGridTest, UnlimitedRowsDoNotOverflow)
{
    grid.SetRowsPerPage(SCellGrid::kUnlimitedRows);
    EXPECT_GT(grid.DrawCellText(&dc, 0, 10, 0x7ffffffe, u"A", 0, 2), 0);
    EXPECT_EQ(grid.DrawCellText(&dc, 0, 10, 0x7fffffff, u"A", 0, 2), 0);
    CRect far = grid.GetCellRect(0, 136, 0x7ffffffe, 1);
    EXPECT_EQ(far.bottom, 0x7fffffff);
    EXPECT_EQ(far.right, 1360);
    EXPECT_TRUE(grid.DrawHorizontalRules(&dc, 0, 136, 1000000, 3, 1));
}

TEST_F(CellGridTest, CellRectAndRowHeight)
{
    EXPECT_EQ(grid.GetRowHeight(), 18);
    CRect r = grid.GetCellRect(3, 10, 2, 1);
    EXPECT_EQ(r, CRect(30, 36, 130, 54));
    grid.SetColumnWidth(25);
    EXPECT_EQ(grid.GetRowHeight(), 45);
    EXPECT_EQ(grid.GetCellRect(1, 2, 3, 4), CRect(25, 135, 75, 315));
    LOGFONTW lf{};
    grid.GetFont(3)->GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, 45);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"ＭＳ Ｐ明朝");
    grid.GetFont(0)->GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, 45 * 7 / 20);
    grid.GetFont(7)->GetLogFont(&lf);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"ＭＳ Ｐゴシック");
    EXPECT_EQ(grid.GetFont(8), nullptr);
}

TEST_F(CellGridTest, RulesStayInsideThePage)
{
    grid.SetColumnWidth(28);  // a pen of 2
    EXPECT_TRUE(grid.DrawVerticalRules(&dc, 67, 2, 5, 3, 1));
    std::vector<platform::gfx::DcCall> lines;
    for (const auto& call : dc.Calls())
        if (call.name != "MoveTo")
            lines.push_back(call);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].points.size(), 2u);
    EXPECT_EQ(lines[0].points[0].x, 68 * 28);
    EXPECT_EQ(lines[0].points[0].y, 5 * 50);
    EXPECT_EQ(lines[0].points[1].y, 8 * 50);
    EXPECT_EQ(lines[0].pen.lopnWidth.x, 2);

    dc.ClearCalls();
    EXPECT_TRUE(grid.DrawHorizontalRules(&dc, 0, 30, 0, 1, 3));
    int count = 0;
    for (const auto& call : dc.Calls())
        count += call.name != "MoveTo";
    EXPECT_EQ(count, 3);

    dc.ClearCalls();
    EXPECT_FALSE(grid.DrawVerticalRules(&dc, 130, 7, 0, 1, 1));
    EXPECT_FALSE(grid.DrawVerticalRules(&dc, 0, 10, 38, 3, 1));  // ends below row 39
    EXPECT_TRUE(grid.DrawVerticalRules(&dc, 0, 10, 37, 3, 1));
    EXPECT_FALSE(grid.DrawHorizontalRules(nullptr, 0, 10, 0, 1, 1));
    EXPECT_FALSE(grid.DrawHorizontalRules(&dc, 0, 10, 0, 1, 0));
}

TEST(CellGridWrap, BreakTable)
{
    struct Case {
        const char16_t* text;
        int rows, cells;
        std::vector<std::u16string> lines;
    } cases[] = {
        {u"ABC DEF", 2, 4, {u"ABC", u"DEF"}},
        {u"AB(CD)", 2, 3, {u"AB", u"(CD)"}},
        {u"A,B,C", 2, 4, {u"A,B,", u"C"}},
        {u"X/Y/Z", 2, 2, {u"X/", u"Y/Z"}},
        {u"{a}[b]", 3, 3, {u"{a}", u"[b]"}},
        {u"AB  CD", 2, 3, {u"AB", u"CD"}},
        {u"ABCDEFGH", 3, 3, {u"ABC", u"DEF", u"GH"}},
        {u"ABCDEFGH", 2, 3, {u"ABC", u"DEFGH"}},   // the rest goes into the last row
        {u"LONGWORD x", 2, 4, {u"LONG", u"WORD x"}},
        {u"型枠(片面)", 2, 3, {u"型枠", u"(片面)"}},
        {u"short", 3, 10, {u"short"}},
        {u"  ABCDEF", 2, 2, {u"  A", u"BCDEF"}},  // leading spaces stay with the first character
        {u"ABCDEF", 1, 2, {u"ABCDEF"}},
        {u"", 2, 3, {}},
        {u"ABC", 0, 3, {}},
    };
    for (const Case& k : cases) {
        auto fits = [&](const CStringW& s) { return s.GetLength() <= k.cells; };
        std::vector<CStringW> lines = SCellGrid::BreakWrappedText(k.text, k.rows, fits);
        std::vector<std::u16string> got;
        for (const CStringW& l : lines)
            got.emplace_back(l.GetString(), l.GetLength());
        EXPECT_EQ(got, k.lines) << "case " << (&k - cases);
    }
}

TEST_F(CellGridTest, DrawWrappedTextUsesTheCellWidth)
{
    // Width 4 columns = 40 px; font 2 narrow characters are 8 px: 5 fit.
    EXPECT_EQ(grid.DrawWrappedText(&dc, 10, 4, 3, 2, u"ABCD EFGH", 1, 2), 2);
    ASSERT_EQ(TextCalls(), 2);
    std::vector<std::u16string> texts;
    std::vector<LONG> tops;
    for (const auto& call : dc.Calls())
        if (call.name == "DrawText") {
            texts.push_back(call.text);
            tops.push_back(call.rect.top);
        }
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"ABCD", u"EFGH"}));
    EXPECT_EQ(tops, (std::vector<LONG>{54, 72}));
    // The last row of the page ends the text.
    dc.ClearCalls();
    EXPECT_EQ(grid.DrawWrappedText(&dc, 10, 4, 39, 2, u"ABCD EFGH", 1, 2), 1);
    EXPECT_EQ(grid.DrawWrappedText(nullptr, 10, 4, 0, 2, u"ABCD EFGH", 1, 2), 0);
}

TEST(CellGridFit, NarrowCharactersTable)
{
    struct Case {
        const char16_t* text;
        int maxCells, chars, cells;
    } cases[] = {
        {u"ABC", 2, 3, 2},    {u"ABCD", 2, 3, 2},   {u"工事名", 2, 2, 2}, {u"A工B", 3, 3, 3},
        {u"ABCABC", 4, 6, 4}, {u"", 5, 0, 0},       {u"AB", 0, 0, 0},     {u"一二三四五六七八九十", 10, 10, 10},
        {u"1階A", 2, 2, 2},
    };
    for (const Case& k : cases) {
        int used = -1;
        EXPECT_EQ(SCellGrid::FitTextLength(k.text, k.maxCells, &used), k.chars) << k.maxCells;
        EXPECT_EQ(used, k.cells) << k.maxCells;
    }
    EXPECT_EQ(SCellGrid::FitTextLength(u"ABCD", 3), 4);
}

}  // namespace
