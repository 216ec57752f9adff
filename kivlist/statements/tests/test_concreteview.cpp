// The concrete statement: kinds and lists, volumes rounded per cell with
// bracketed kinds outside "全体", part and opening pages, summary tables
// and their exported text; the summary table's blocks of twelve columns.
#include "jobbook/estimation/concretereport.h"
#include "jobbook/estimation/tests/estimation_test.h"
#include "kivlist/statements/concreteview.h"
#include "kivlist/statements/tests/statement_fixture.h"

using namespace statementtest;
using estimationtest::Bytes;
using estimationtest::Loaded;
using estimationtest::Narrow;

namespace {

class ConcreteViewTest : public StatementFixture {
protected:
    void SetUp() override
    {
        StatementFixture::SetUp();
        data->EnableConcreteReport(true);
        k1 = list.m_Concrete.AddList(u"Fc21", false, false);
        k2 = list.m_Concrete.AddList(u"Fc24", false, false);
        k3 = list.m_Concrete.AddList(u"捨てコン", true, false);
        k4 = list.m_Concrete.AddList(u"除外", false, true);
        list.m_Concrete.AddList(u"未使用", false, false);
        ASSERT_TRUE(list.m_ConcreteShared.SetConcreteID(f1, 3, k1));
        ASSERT_TRUE(list.m_ConcreteShared.SetConcreteID(f1, 5, k3));
        ASSERT_TRUE(list.m_ConcreteShared.SetConcreteID(f2, 3, k2));
        ASSERT_TRUE(list.m_ConcreteShared.SetConcreteID(f2, 5, k4));
        data->m_Concrete = list.m_Concrete;
        data->m_ConcreteShared = list.m_ConcreteShared;
        // Element 10 lies in both spans of the first floor: 0.125 m³ each.
        Add(10, f1, s1, 3, 0.125e9);
        Add(10, f1, s2, 3, 0.125e9);
        Add(12, f1, s1, 5, 0.5e9);
        Add(13, f2, s1, 3, 1.0e9);
        Add(14, f2, s2, 5, 2.0e9);
        data->m_ConcreteReport.m_OpeningData.Add(Loaded<SOpeningConcreteData>(Record(20, f1, s2, 3).f64(0.3e9)));
        view.SetDocument(&doc);
        view.SetColumnWidth(10);
    }

    static Bytes Record(DWORD id, DWORD floor, DWORD span, BYTE parts)
    {
        Bytes b;
        b.u32(id).u32(floor).u32(span).u8(parts);
        b.str(Narrow(u"基礎")).str(Narrow(u"F1")).str(Narrow(u"1000x1000"));
        return b;
    }
    void Add(DWORD id, DWORD floor, DWORD span, BYTE parts, double volume)
    {
        data->m_ConcreteReport.m_ConcreteData.Add(Loaded<SConcreteData>(Record(id, floor, span, parts).f64(volume)));
    }
    void Update()
    {
        Bind();
        view.OnUpdate(nullptr, CEstimationListView::kHintRebuild, nullptr);
    }
    STitlePage* Title(int tree, int index) { return static_cast<STitlePage*>(view.GetPageMaps(tree)->GetAt(index)); }
    CStringW Export(int tree, int index)
    {
        CStringW out;
        EXPECT_TRUE(view.ExportPageText(out, Title(tree, index), u",", u"\n"));
        return out;
    }

    CConcreteView view;
    DWORD k1 = 0, k2 = 0, k3 = 0, k4 = 0;
};

}  // namespace

TEST_F(ConcreteViewTest, ListsKindsAndTrees)
{
    Update();
    EXPECT_FALSE(view.IsCloseRequested());
    // The excluded kind and the kind without volume are dropped.
    ASSERT_EQ(view.GetKinds().GetSize(), 3);
    EXPECT_EQ(view.GetKinds()[2], k3);
    ASSERT_EQ(view.m_aParts.GetSize(), 3);
    const std::string F1 = std::to_string(f1), F2 = std::to_string(f2);
    const std::string S1 = std::to_string(s1), S2 = std::to_string(s2);
    ASSERT_EQ(view.GetPageMapsCount(), 3);
    EXPECT_EQ(Shape(view.GetPageMaps(0)), "T0 T3 I F" + F2 + "{P3 P5} F" + F1 + "{P3 P5 O}");
    EXPECT_EQ(Shape(view.GetPageMaps(1)),
              "T2 T5 I S" + S1 + "{F" + F2 + "{P3} F" + F1 + "{P3 P5}} S" + S2 + "{F" + F2 + "{P5} F" + F1 + "{P3 O}}");
    EXPECT_EQ(Shape(view.GetPageMaps(2)),
              "T1 T4 I F" + F2 + "{S" + S1 + "{P3} S" + S2 + "{P5}} F" + F1 + "{S" + S1 + "{P3 P5} S" + S2 + "{P3 O}}");
    EXPECT_EQ(Text(view.GetStatementTitle()), u"≡コンクリート計算書≡");
    EXPECT_EQ(view.GetSpecialMentions(Title(1, 1)), &data->m_ConcreteReport.m_SpecialMention2);

    data->EnableConcreteReport(false);
    CConcreteView closed;
    closed.SetDocument(&doc);
    closed.OnUpdate(nullptr, CEstimationListView::kHintRebuild, nullptr);
    EXPECT_TRUE(closed.IsCloseRequested());
}

TEST_F(ConcreteViewTest, VolumeTotals)
{
    Update();
    // 0.125 m³ counts 0.13 in every cell.
    EXPECT_DOUBLE_EQ(view.GetVolumeTotal(s1, f1, 3, k1, nullptr), 0.13);
    EXPECT_DOUBLE_EQ(view.GetVolumeTotal(kAny, f1, kAnyPart, k1, nullptr), 0.26);
    // The bracketed kind stays out of "全体"; the excluded kind has no cell.
    EXPECT_DOUBLE_EQ(view.GetVolumeTotal(kAny, kAny, kAnyPart, kAny, nullptr), 1.26);
    EXPECT_DOUBLE_EQ(view.GetVolumeTotal(kAny, kAny, kAnyPart, k3, nullptr), 0.5);
    EXPECT_DOUBLE_EQ(view.GetVolumeTotal(kAny, kAny, kAnyPart, k4, nullptr), 0.0);
    EXPECT_DOUBLE_EQ(view.GetVolumeTotal(kAny, 9999, kAnyPart, kAny, nullptr), 0.0);

    SPageMaps* whole = view.GetPageMaps(0);
    Uncheck(whole->GetFloorPages(f1, false)[0]);
    EXPECT_DOUBLE_EQ(view.GetVolumeTotal(kAny, kAny, kAnyPart, kAny, whole), 1.0);
    EXPECT_DOUBLE_EQ(view.GetVolumeTotal(kAny, kAny, kAnyPart, kAny, view.GetPageMaps(2)), 1.26);
}

TEST_F(ConcreteViewTest, ExportedSummaries)
{
    Update();
    // Kind tables: an empty line after the heading, bracketed kinds plain.
    EXPECT_EQ(Text(Export(0, 0)),
              u"\"フロア名\",\"全体\",\"Fc21\",\"Fc24\",\"捨てコン\"\n\n"
              u"\"1階\",0.26,0.26,0.00,0.50\n"
              u"\"2階\",1.00,0.00,1.00,0.00\n"
              u"\n\"合計\",1.26,0.26,1.00,0.50\n");
    // Part tables: no empty line after the heading; zero columns kept.
    EXPECT_EQ(Text(Export(2, 1)),
              u"\"フロア名/スパン名\",\"全体\",\"柱\",\"梁\"\n"
              u"\"1階\"\n\"A工区\",0.13,0.13,0.00\n\"B工区\",0.13,0.13,0.00\n\n\"フロア計\",0.26,0.26,0.00\n"
              u"\"2階\"\n\"A工区\",1.00,1.00,0.00\n\"B工区\",0.00,0.00,0.00\n\n\"フロア計\",1.00,1.00,0.00\n"
              u"\n\"合計\",1.26,1.26,0.00\n");
    EXPECT_EQ(Text(Export(1, 0)),
              u"\"スパン名/フロア名\",\"全体\",\"Fc21\",\"Fc24\",\"捨てコン\"\n\n"
              u"\"A工区\"\n\"1階\",0.13,0.13,0.00,0.50\n\"2階\",1.00,0.00,1.00,0.00\n\n\"スパン計\",1.13,0.13,1.00,0.50\n"
              u"\"B工区\"\n\"1階\",0.13,0.13,0.00,0.00\n\"2階\",0.00,0.00,0.00,0.00\n\n\"スパン計\",0.13,0.13,0.00,0.00\n"
              u"\n\"合計\",1.26,0.26,1.00,0.50\n");

    // Unchecked part pages: the floor leaves the drawn table, not the export.
    Uncheck(view.GetPageMaps(0)->GetFloorPages(f1, false)[0]);
    EXPECT_EQ(Text(Export(0, 1)),
              u"\"フロア名\",\"全体\",\"柱\",\"梁\"\n"
              u"\"1階\",0.00,0.00,0.00\n"
              u"\"2階\",1.00,1.00,0.00\n"
              u"\n\"合計\",1.00,1.00,0.00\n");
    view.SetRowsPerPage(100);
    EXPECT_EQ(view.DrawTitlePage(nullptr, Title(0, 0), 0), 13 + 5 + 1);
    view.DrawTitlePage(&dc, Title(0, 0), 0);
    const auto cells = Cells(dc, view);
    EXPECT_TRUE(HasCell(cells, Cell{3, 10, 16, u"2階"}));
    EXPECT_FALSE(HasCell(cells, Cell{3, 10, 17, u"1階"}));
    EXPECT_TRUE(HasCell(cells, Cell{13, 9, 16, u"1.00"}));
    EXPECT_TRUE(HasCell(cells, Cell{3, 10, 18, u"合計"}));
    // Only the columns with volume on checked pages: "全体" and Fc24.
    EXPECT_TRUE(HasCell(cells, Cell{23, 9, 18, u"1.00"}));
    EXPECT_FALSE(HasCell(cells, Cell{33, 9, 18, u"(0.50)"}));
}

TEST_F(ConcreteViewTest, PartAndOpeningPages)
{
    Update();
    view.SetRowsPerPage(50);
    auto* wholeFloor1 = static_cast<SPageMaps*>(view.GetPageMaps(0)->GetAt(4));
    auto* part = static_cast<SStatementPage*>(wholeFloor1->GetAt(0));
    EXPECT_EQ(view.DrawStatementPage(nullptr, part, 0), 4 + 1 + 3 + 5);
    EXPECT_EQ(part->m_nPageCount, 1);
    EXPECT_EQ(view.DrawStatementPage(&dc, part, 0), 8);
    auto cells = Cells(dc, view);
    // Both spans' shares without a span; the subtotal of every kind.
    for (const Cell& cell : {Cell{110, 26, 2, u"部位名：柱"}, Cell{2, 29, 4, u"場 所 名"}, Cell{126, 8, 4, u"積算"},
                             Cell{2, 29, 6, u"基礎"}, Cell{32, 10, 6, u"F1"}, Cell{43, 15, 6, u"1000x1000"},
                             Cell{59, 8, 6, u"0.25"}, Cell{1, 10, 8, u"部位小計"}, Cell{3, 9, 11, u"0.26"},
                             Cell{13, 9, 11, u"0.00"}, Cell{23, 9, 11, u"0.00"}})
        EXPECT_TRUE(HasCell(cells, cell)) << std::get<0>(cell) << " " << std::get<2>(cell);

    // Under one span only that span's share.
    auto* spanPart = static_cast<SStatementPage*>(view.GetPageMaps(1)->GetPages(s2, f1, false)[0]);
    CRecordingDC spanDC{4000, 8000};
    view.DrawStatementPage(&spanDC, spanPart, 0);
    EXPECT_TRUE(HasCell(Cells(spanDC, view), Cell{59, 8, 6, u"0.13"}));

    auto* opening = static_cast<SOpeningPage*>(wholeFloor1->GetAt(2));
    EXPECT_EQ(view.DrawOpeningPage(nullptr, opening, 0), 4 + 1 + 2);
    CRecordingDC openingDC{4000, 8000};
    EXPECT_EQ(view.DrawOpeningPage(&openingDC, opening, 0), 7);
    cells = Cells(openingDC, view);
    EXPECT_TRUE(HasCell(cells, Cell{110, 26, 2, u"部位名：建具開口"}));
    EXPECT_TRUE(HasCell(cells, Cell{59, 8, 4, u"開口"}));
    EXPECT_TRUE(HasCell(cells, Cell{59, 8, 6, u"0.30"}));

    // 95 more objects: 48 rows and 5 subtotal rows on pages of 44 rows.
    for (DWORD id = 100; id < 195; ++id)
        Add(id, f1, s1, 3, 1e9);
    Update();
    view.SetRowsPerPage(50);
    part = static_cast<SStatementPage*>(static_cast<SPageMaps*>(view.GetPageMaps(0)->GetAt(4))->GetAt(0));
    EXPECT_EQ(view.DrawStatementPage(nullptr, part, 0), 4 + 48 + 3 + 5);
    EXPECT_EQ(part->m_nPageCount, 2);
}

TEST_F(ConcreteViewTest, QuotesInNamesAreDoubled)
{
    data->m_Span.SetName(s2, u"B\"棟");
    Update();
    const CStringW text = Export(1, 1);
    EXPECT_NE(Text(text).find(u"\n\"B\"\"棟\"\n"), std::u16string::npos) << Text(text).size();
}

TEST(SummaryTable, ThirteenColumnsMakeTwoBlocks)
{
    platform::gfx::SetFixedTextMetrics(true);
    SPageMaps tree;
    auto* floor = new SFloorPage(7);
    tree.Add(floor);
    floor->Add(new SStatementPage(1));
    SArray<DWORD> spans, floors;
    floors.Add(7);
    SSummaryTable table;
    table.tree = &tree;
    table.spans = &spans;
    table.floors = &floors;
    table.spanName = [](DWORD) { return CStringW(); };
    table.floorName = [](DWORD) { return CStringW(u"1階"); };
    std::vector<SSummaryColumn> columns;
    for (int i = 0; i < 13; ++i) {
        CStringW name;
        name.Format(u"種別%d", i);
        columns.push_back({name, i == 12, [i](DWORD, DWORD) { return i + 0.5; }});
    }
    SCellGrid grid;
    grid.SetColumnWidth(10);
    CRecordingDC dc{4000, 8000};
    EXPECT_EQ(table.Draw(grid, nullptr, 0, 0, columns, SSummaryLayout()), 2 * 6);
    EXPECT_EQ(table.Draw(grid, &dc, 0, 0, columns, SSummaryLayout()), 2 * 6);
    const auto cells = Cells(dc, grid);
    for (const Cell& cell : {Cell{3, 10, 1, u"フロア名"}, Cell{3, 10, 7, u"フロア名"}, Cell{3, 10, 9, u"1階"},
                             Cell{123, 9, 3, u"11.50"}, Cell{13, 9, 9, u"(12.50)"}, Cell{13, 9, 11, u"(12.50)"}})
        EXPECT_TRUE(HasCell(cells, cell)) << std::get<0>(cell) << " " << std::get<2>(cell);
    EXPECT_FALSE(HasCell(cells, Cell{133, 9, 3, u"(12.50)"}));
    // No column: nothing drawn, one block's height taken.
    CRecordingDC empty{4000, 8000};
    EXPECT_EQ(table.Draw(grid, &empty, 0, 0, {}, SSummaryLayout()), 6);
    EXPECT_TRUE(Cells(empty, grid).empty());
    platform::gfx::SetFixedTextMetrics(false);
}
