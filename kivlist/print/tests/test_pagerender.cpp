// Pages laid over a surface: layout from its size, page numbering, an
// offscreen image and a PDF file of every sub-page.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "kivlist/print/pagerender.h"
#include "platform/core/cp932.h"
#include "platform/gfx/dc.h"

namespace {

// A statement page of 120 rows: one rule through row 2 of every sub-page.
class RuledView : public CEstimationListView {
public:
    int DrawStatementPage(CDC* dc, SStatementPage* page, int) override
    {
        const int rows = 120;
        page->m_nPageCount = (rows - 1) / GetRowsPerPage() + 1;
        DrawHorizontalRules(dc, 0, kColumns, 2, 1, 1);
        DrawCellText(dc, 0, 20, 0, u"明細", 0, 2);
        return rows;
    }
    int DrawTitlePage(CDC* dc, STitlePage*, int) override
    {
        DrawCellText(dc, 0, 20, 0, u"集計", 0, 3);
        return 5;
    }
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::gfx::EnsureGuiApplication();
        platform::gfx::SetFixedTextMetrics(true);
        view.SetColumnWidth(7);
    }
    void TearDown() override { platform::gfx::SetFixedTextMetrics(false); }

    void ExpectScreenLayout()
    {
        EXPECT_EQ(view.GetColumnWidth(), 7);
        EXPECT_EQ(view.GetRowsPerPage(), SCellGrid::kUnlimitedRows);
        EXPECT_EQ(view.GetDrawDC(), nullptr);
    }

    RuledView view;
    SStatementRenderer renderer{view};
    STitlePage title{0};
    SStatementPage statement{3};
    SEntityPage empty{1};
};

TEST_F(RenderTest, LayoutFromTheSurface)
{
    EXPECT_FALSE(renderer.Layout(135, 900));
    EXPECT_FALSE(renderer.Layout(1360, 17));
    EXPECT_EQ(view.GetColumnWidth(), 7);
    ASSERT_TRUE(renderer.Layout(1369, 900));
    EXPECT_EQ(view.GetColumnWidth(), 10);
    EXPECT_EQ(view.GetRowsPerPage(), 50);
    EXPECT_EQ(renderer.CountSubPages(&statement), 3);
    EXPECT_EQ(renderer.CountSubPages(&title), 1);
    EXPECT_EQ(renderer.CountSubPages(&empty), 0);
    EXPECT_EQ(renderer.CountSubPages(nullptr), 0);
}

TEST_F(RenderTest, NumbersPagesInOrder)
{
    SPageList pages;
    pages.Add(&title);
    pages.Add(&statement);
    pages.Add(&empty);
    pages.Add(&title);
    EXPECT_EQ(renderer.NumberPages(pages, 1360, 900), 1 + 3 + 0 + 1);
    EXPECT_EQ(statement.m_nFirstPage, 1);
    EXPECT_EQ(empty.m_nFirstPage, 4);
    EXPECT_EQ(title.m_nFirstPage, 4);  // numbered again as the last page
    ExpectScreenLayout();
}

TEST_F(RenderTest, ImageOfASubPage)
{
    QImage image = renderer.RenderToImage(&statement, 1, 1360, 900);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 1360);
    // The rule runs through the middle of row 2: y = 2 * 18 + 9.
    EXPECT_EQ(image.pixel(700, 45) & 0xffffff, 0x000000u);
    EXPECT_EQ(image.pixel(700, 40) & 0xffffff, 0xffffffu);
    ExpectScreenLayout();
    EXPECT_TRUE(renderer.RenderToImage(&statement, 0, 100, 900).isNull());
}

TEST_F(RenderTest, RecordedAsOnTheImage)
{
    CRecordingDC dc(1360, 900);
    EXPECT_EQ(renderer.RenderToDC(&dc, &statement, 0, 1360, 900), 120);
    bool rule = false;
    for (const auto& call : dc.Calls())
        rule = rule || (call.name == "LineTo" && call.points.size() == 2 && call.points[0].y == 45);
    EXPECT_TRUE(rule);
    EXPECT_EQ(renderer.RenderToDC(nullptr, &statement, 0, 1360, 900), 0);
    ExpectScreenLayout();
}

TEST_F(RenderTest, PdfOfEverySubPage)
{
    const std::string path = ::testing::TempDir() + "kivlist_render_test.pdf";
    std::remove(path.c_str());
    SPageList pages;
    pages.Add(&title);
    pages.Add(&statement);
    pages.Add(&empty);
    EXPECT_EQ(renderer.WritePdf(pages, cp932::ToWide(path.c_str()), 150), 4);
    ExpectScreenLayout();
    std::ifstream in(path, std::ios::binary);
    std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(pdf.size(), 100u);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    int sheets = 0;
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        sheets += pdf.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(sheets, 4);
    std::remove(path.c_str());
    EXPECT_EQ(renderer.WritePdf(pages, u"", 150), 0);
}

}  // namespace
