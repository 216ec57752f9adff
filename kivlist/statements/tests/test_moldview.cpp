// The formwork statement: lists, page trees, rounded totals over checked
// pages, statement page layout and page counts, summary tables and their
// exported text.
#include <array>
#include <filesystem>
#include <random>

#include "jobbook/estimation/moldreport.h"
#include "jobbook/estimation/tests/estimation_test.h"
#include "jobbook/project/kivfile.h"
#include "kivlist/statement/textexport.h"
#include "kivlist/statements/moldview.h"
#include "kivlist/statements/tests/statement_fixture.h"
#include "object/solid.h"

using namespace statementtest;
using estimationtest::Base;
using estimationtest::Bytes;
using estimationtest::Element;
using estimationtest::Load;
using estimationtest::Loaded;

namespace {

constexpr int kCounted = 1, kDeducted = 2;

class MoldViewTest : public StatementFixture {
protected:
    void SetUp() override
    {
        StatementFixture::SetUp();
        data->EnableMoldReport(true);
        SMoldReport::ExtractData& items = data->m_MoldReport.m_ExtractData;
        items.RemoveAll();
        items.Add(u"全体", false, false);
        items[items.Add(u"普通型枠", false, false)].Add(kAnyPart, 0, kAnyPart, kAnyPart);
        items[items.Add(u"打放し", true, false)].Add(kAnyPart, 1, kAnyPart, kAnyPart);
        items[items.Add(u"化粧型枠", false, false)].Add(kAnyPart, 2, kAnyPart, kAnyPart);
        items.Setup();
        // 0.124 m² in each span of the first floor, 1 and 2 m² on the second.
        Add(100, f1, s1, 3, {{0, kCounted, 124000}, {1, kCounted, 500000}});
        Add(101, f1, s2, 3, {{0, kCounted, 124000}});
        Add(102, f2, s1, 5, {{0, kCounted, 1000000}});
        Add(103, f2, s2, 5, {{0, kCounted, 2000000}, {0, kDeducted, 300000}});
        data->m_MoldReport.m_OpeningData.Add(Loaded<SOpeningMoldData>(Base(200, f1, s1, 9).f64(4.0).f64(1.5)));
        view.SetDocument(&doc);
        view.SetColumnWidth(10);
    }

    // A record with faces of (formwork kind, style, area in mm²).
    void Add(DWORD id, DWORD floor, DWORD span, int parts, std::vector<std::array<double, 3>> faces)
    {
        SObject solid;
        solid.m_spanID = span;
        const Element element(id, floor, parts, u"柱", 4);
        auto* record = new SMoldData(&element, &solid);
        for (const auto& face : faces) {
            Bytes b;
            b.u8(static_cast<uint8_t>(face[0])).u8(0).u8(static_cast<uint8_t>(face[1])).u8(0).f64(face[2]);
            kivMoldData entry;
            Load(b, [&](CArchive& ar) { entry.Serialize(ar, 27); });
            *record += entry;
        }
        data->m_MoldReport.m_MoldData.Add(record);
    }

    void Update()
    {
        Bind();
        view.OnUpdate(nullptr, CEstimationListView::kHintRebuild, nullptr);
    }

    CStringW Export(int tree, int title, const char16_t* sep = u",", const char16_t* end = u"\n")
    {
        CStringW out;
        EXPECT_TRUE(view.ExportPageText(out, static_cast<STitlePage*>(view.GetPageMaps(tree)->GetAt(title)), sep, end));
        return out;
    }

    CMoldView view;
};

}  // namespace

TEST_F(MoldViewTest, ListsAndTrees)
{
    Update();
    EXPECT_FALSE(view.IsCloseRequested());
    ASSERT_EQ(view.m_aFloors.GetSize(), 2);
    EXPECT_EQ(view.m_aFloors[0], f1);
    ASSERT_EQ(view.m_aParts.GetSize(), 3);
    EXPECT_EQ(view.m_aParts[0], kAnyPart);
    EXPECT_EQ(view.m_aParts[1], 3);
    EXPECT_EQ(view.m_aParts[2], 5);
    ASSERT_EQ(view.m_aSpans.GetSize(), 2);
    // The item without any area is not shown.
    ASSERT_EQ(view.GetShownItems().GetSize(), 3);
    EXPECT_EQ(view.GetShownItems()[2], 2);

    const std::string F1 = std::to_string(f1), F2 = std::to_string(f2);
    const std::string S1 = std::to_string(s1), S2 = std::to_string(s2);
    ASSERT_EQ(view.GetPageMapsCount(), 3);
    EXPECT_FALSE(dynamic_cast<SSpanPage*>(view.GetPageMaps(0)));
    EXPECT_EQ(Shape(view.GetPageMaps(0)), "T0 T3 I F" + F2 + "{P5} F" + F1 + "{P3 O}");
    EXPECT_EQ(Shape(view.GetPageMaps(1)),
              "T2 T5 I S" + S1 + "{F" + F2 + "{P5} F" + F1 + "{P3 O}} S" + S2 + "{F" + F2 + "{P5} F" + F1 + "{P3}}");
    EXPECT_EQ(Shape(view.GetPageMaps(2)),
              "T1 T4 I F" + F2 + "{S" + S1 + "{P5} S" + S2 + "{P5}} F" + F1 + "{S" + S1 + "{P3 O} S" + S2 + "{P3}}");

    SPageMaps* whole = view.GetPageMaps(0);
    EXPECT_EQ(Text(view.GetStatementTitle()), u"≡型枠計算書≡");
    EXPECT_EQ(Text(view.GetPageName(whole->GetAt(3))), u"2階");
    EXPECT_EQ(Text(view.GetPageName(static_cast<SPageMaps*>(whole->GetAt(3))->GetAt(0))), u"梁");
    EXPECT_EQ(Text(view.GetPageName(static_cast<SPageMaps*>(whole->GetAt(4))->GetAt(1))), u"建具開口");
    EXPECT_EQ(Text(view.GetPageName(view.GetPageMaps(1)->GetAt(3))), u"A工区");
    EXPECT_TRUE(view.GetPageName(whole->GetAt(0)).IsEmpty());
    EXPECT_EQ(view.GetSpecialMentions(whole->GetAt(0)), &data->m_MoldReport.m_SpecialMention1);
    EXPECT_EQ(view.GetSpecialMentions(whole->GetAt(1)), &data->m_MoldReport.m_SpecialMention2);
    EXPECT_EQ(view.GetSpecialMentions(whole->GetAt(3)), nullptr);
}

TEST_F(MoldViewTest, OneSpanAndNoReport)
{
    SArray<DWORD> selection;
    selection.Add(s2);
    Bind();
    doc.SetSpanSelection(selection);
    view.OnUpdate(nullptr, CEstimationListView::kHintRebuild, nullptr);
    ASSERT_EQ(view.GetPageMapsCount(), 1);
    auto* root = dynamic_cast<SSpanPage*>(view.GetPageMaps(0));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->m_dwSpanID, s2);
    EXPECT_EQ(Shape(root), "T0 T3 I F" + std::to_string(f2) + "{P5} F" + std::to_string(f1) + "{P3}");
    // The span's summary names the span and counts only its areas.
    EXPECT_DOUBLE_EQ(view.GetTotal(kAny, kAny, kAnyPart, 0, root), 2.12);
    EXPECT_DOUBLE_EQ(view.GetTotal(s1, kAny, kAnyPart, 0, nullptr), 0.0);  // not in the list
    view.SetRowsPerPage(100);
    EXPECT_GT(view.DrawTitlePage(&dc, static_cast<STitlePage*>(root->GetAt(0)), 0), 0);
    EXPECT_TRUE(HasCell(Cells(dc, view), Cell{1, 30, 13 + 2, u"B工区"}));

    data->EnableMoldReport(false);
    CMoldView closed;
    closed.SetDocument(&doc);
    closed.OnUpdate(nullptr, CEstimationListView::kHintRebuild, nullptr);
    EXPECT_TRUE(closed.IsCloseRequested());
    EXPECT_EQ(closed.GetPageMapsCount(), 0);
}

TEST_F(MoldViewTest, TotalsRoundEachCellAndLeaveBracketsOut)
{
    Update();
    // 0.124 + 0.124 with two digits: 0.12 + 0.12.
    EXPECT_DOUBLE_EQ(view.GetTotal(kAny, f1, kAnyPart, 1, nullptr), 0.24);
    EXPECT_DOUBLE_EQ(view.GetTotal(kAny, f1, kAnyPart, 0, nullptr), 0.24);
    EXPECT_DOUBLE_EQ(view.GetTotal(kAny, f1, 3, 2, nullptr), 0.5);
    EXPECT_DOUBLE_EQ(view.GetTotal(kAny, kAny, kAnyPart, 0, nullptr), 3.24);
    EXPECT_DOUBLE_EQ(view.SumSpaces(1, -1, 5, 1, nullptr), 2.0);
    EXPECT_DOUBLE_EQ(view.GetTotal(kAny, 9999, kAnyPart, 0, nullptr), 0.0);
    COptionSettings::SetSignificantDigits(3);
    EXPECT_DOUBLE_EQ(view.GetTotal(kAny, f1, kAnyPart, 0, nullptr), 0.248);

    // Unchecking the second floor of the floor/span tree changes that tree only.
    SPageMaps* floorSpan = view.GetPageMaps(2);
    Uncheck(floorSpan->GetFloorPages(f2, false)[0]);
    view.OnUpdate(nullptr, CEstimationListView::kHintRepaint, nullptr);
    COptionSettings::SetSignificantDigits(2);
    EXPECT_DOUBLE_EQ(view.GetTotal(kAny, kAny, kAnyPart, 0, floorSpan), 0.24);
    EXPECT_DOUBLE_EQ(view.GetTotal(kAny, kAny, kAnyPart, 0, view.GetPageMaps(0)), 3.24);
    EXPECT_DOUBLE_EQ(view.GetTotal(kAny, kAny, kAnyPart, 0, view.GetPageMaps(1)), 3.24);
}

TEST_F(MoldViewTest, ExportedSummaries)
{
    Update();
    EXPECT_EQ(Text(Export(0, 0)),
              u"\"フロア名\",\"全体\",\"普通型枠\",\"打放し\"\n\n"
              u"\"1階\",0.24,0.24,\"(0.50)\"\n"
              u"\"2階\",3.00,3.00,\"(0.00)\"\n\n"
              u"\"合計\",3.24,3.24,\"(0.50)\"\n");
    EXPECT_EQ(Text(Export(0, 1)),
              u"\"フロア名\",\"全体\",\"柱\",\"梁\"\n\n"
              u"\"1階\",0.24,0.24,0.00\n"
              u"\"2階\",3.00,0.00,3.00\n\n"
              u"\"合計\",3.24,0.24,3.00\n");

    Uncheck(view.GetPageMaps(2)->GetFloorPages(f2, false)[0]);
    // The unchecked floor is still listed, with zeros.
    EXPECT_EQ(Text(Export(2, 0, u"\t", u"\r\n")),
              u"\"フロア名/スパン名\"\t\"全体\"\t\"普通型枠\"\t\"打放し\"\r\n\r\n"
              u"\"1階\"\r\n"
              u"\"A工区\"\t0.12\t0.12\t\"(0.50)\"\r\n"
              u"\"B工区\"\t0.12\t0.12\t\"(0.00)\"\r\n\r\n"
              u"\"フロア計\"\t0.24\t0.24\t\"(0.50)\"\r\n\r\n"
              u"\"2階\"\r\n"
              u"\"A工区\"\t0.00\t0.00\t\"(0.00)\"\r\n"
              u"\"B工区\"\t0.00\t0.00\t\"(0.00)\"\r\n\r\n"
              u"\"フロア計\"\t0.00\t0.00\t\"(0.00)\"\r\n\r\n"
              u"\"合計\"\t0.24\t0.24\t\"(0.50)\"\r\n");
    EXPECT_EQ(Text(Export(1, 1)),
              u"\"スパン名/フロア名\",\"全体\",\"柱\",\"梁\"\n\n"
              u"\"A工区\"\n\"1階\",0.12,0.12,0.00\n\"2階\",1.00,0.00,1.00\n\n\"スパン計\",1.12,0.12,1.00\n\n"
              u"\"B工区\"\n\"1階\",0.12,0.12,0.00\n\"2階\",2.00,0.00,2.00\n\n\"スパン計\",2.12,0.12,2.00\n\n"
              u"\"合計\",3.24,0.24,3.00\n");

    // The CSV file of the current summary page is code page 932.
    ASSERT_TRUE(view.SelectPage(view.GetPageMaps(0)->GetAt(0)));
    CStringW text;
    ASSERT_TRUE(view.GetExportText(text, statement_export::kCsvSeparator, statement_export::kCsvLineEnd));
    const std::string bytes = CsvFileBytes(text);
    EXPECT_EQ(bytes.substr(0, 12), std::string("\"\x83\x74\x83\x8D\x83\x41\x96\xBC\",\""));
}

TEST_F(MoldViewTest, SummaryTableCells)
{
    Update();
    view.SetRowsPerPage(100);
    STitlePage* kinds = static_cast<STitlePage*>(view.GetPageMaps(0)->GetAt(0));
    // Cover 13 rows, table 5 + 2 floors, no remarks.
    EXPECT_EQ(view.DrawTitlePage(nullptr, kinds, 0), 20);
    EXPECT_EQ(kinds->m_nPageCount, 1);
    EXPECT_EQ(view.DrawTitlePage(&dc, kinds, 0), 20);
    const auto cells = Cells(dc, view);
    for (const Cell& cell : {Cell{3, 10, 14, u"フロア名"}, Cell{2, 30, 16, u"1階"}, Cell{2, 30, 17, u"2階"},
                             Cell{3, 10, 19, u"合計"}, Cell{16, 9, 16, u"0.24"}, Cell{36, 9, 16, u"(0.50)"},
                             Cell{36, 9, 19, u"(0.50)"}, Cell{26, 9, 17, u"3.00"}})
        EXPECT_TRUE(HasCell(cells, cell)) << std::get<1>(cell) << " " << std::get<2>(cell);

    // The floor/span table: a floor block of 2 spans and the rule below its subtotal.
    STitlePage* floorSpan = static_cast<STitlePage*>(view.GetPageMaps(2)->GetAt(0));
    EXPECT_EQ(view.DrawTitlePage(nullptr, floorSpan, 0), 13 + 3 + 6 + 6);
    CRecordingDC second{4000, 8000};
    view.DrawTitlePage(&second, floorSpan, 0);
    const auto rows = Cells(second, view);
    for (const Cell& cell : {Cell{1, 13, 14, u"フロア名/スパン名"}, Cell{1, 30, 15, u"1階"}, Cell{2, 30, 16, u"A工区"},
                             Cell{2, 11, 19, u"フロア計"}, Cell{1, 30, 21, u"2階"}, Cell{3, 10, 27, u"合計"},
                             Cell{16, 9, 27, u"3.24"}})
        EXPECT_TRUE(HasCell(rows, cell)) << std::get<1>(cell) << " " << std::get<2>(cell);
}

TEST_F(MoldViewTest, FloorNamesCutToTenCells)
{
    const struct {
        const char16_t* name;
        const char16_t* shown;
    } cases[] = {
        {u"一二三四五六七八九十壱", u"一二三四五六七八九十..."},
        {u"一二三四五六七八九十", u"一二三四五六七八九十..."},
        {u"ABCDEF", u"ABCDEF"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(CutSummaryName(c.name)), c.shown) << Text(CStringW(c.name)).size();
}

TEST_F(MoldViewTest, StatementPageLayoutAndPageCount)
{
    Update();
    auto* floor1 = static_cast<SPageMaps*>(view.GetPageMaps(0)->GetAt(4));
    auto* columns = static_cast<SStatementPage*>(floor1->GetAt(0));
    ASSERT_TRUE(view.SelectPage(columns));
    view.DrawStatementPage(&dc, columns, 0);
    const auto cells = Cells(dc, view);
    for (const Cell& cell : {Cell{110, 26, 2, u"部位名：柱"}, Cell{2, 20, 4, u"場 所 名"}, Cell{69, 20, 4, u"場 所 名"},
                             Cell{50, 8, 4, u"積算"}, Cell{2, 20, 6, u"柱"}, Cell{23, 10, 6, u"C1"},
                             Cell{34, 15, 6, u"600x600"}, Cell{50, 8, 6, u"0.12"}, Cell{117, 8, 6, u"0.12"},
                             Cell{1, 10, 8, u"部位小計"}, Cell{3, 9, 11, u"0.24"}, Cell{23, 9, 11, u"(0.50)"}})
        EXPECT_TRUE(HasCell(cells, cell)) << std::get<0>(cell) << " " << std::get<2>(cell);
    CRect rect;
    ASSERT_TRUE(view.GetObjectRowRect(101, rect));
    EXPECT_EQ(rect, view.GetCellRect(69, 65, 6, 1));
    EXPECT_FALSE(view.GetObjectRowRect(102, rect));

    // 80 more objects: 41 object rows and 5 subtotal rows on pages of 44 usable rows.
    for (DWORD id = 300; id < 380; ++id)
        Add(id, f1, s1, 3, {{0, kCounted, 1000}});
    Update();
    floor1 = static_cast<SPageMaps*>(view.GetPageMaps(0)->GetAt(4));
    columns = static_cast<SStatementPage*>(floor1->GetAt(0));
    view.SetRowsPerPage(50);
    EXPECT_EQ(view.DrawStatementPage(nullptr, columns, 0), 4 + 41 + 2 + 5);
    EXPECT_EQ(columns->m_nPageCount, 2);
    CRecordingDC last{4000, 8000};
    EXPECT_EQ(view.DrawStatementPage(&last, columns, 1), 4);  // header and subtotal only
    EXPECT_TRUE(HasCell(Cells(last, view), Cell{1, 10, 4, u"部位小計"}));
    view.SetRowsPerPage(20);
    view.DrawStatementPage(nullptr, columns, 0);
    EXPECT_EQ(columns->m_nPageCount, 4);
}

namespace {

// The committed sample, four folders above this folder's test data.
std::string SamplePath()
{
    std::filesystem::path root(KIV_TEST_DATA);
    for (int i = 0; i < 4; ++i)
        root = root.parent_path();
    return (root / "samples" / "sample.kiv").string();
}

// The statement as it read when each of its questions was a pass over the
// whole report: its lists, trees, and on each statement and openings page the
// elements in their order with their names and areas.
void ExpectAsOnePass(CMoldView& view, const SEstimationData& data, const CBuildingDoc& doc)
{
    const SMoldReport& report = data.m_MoldReport;
    SArray<DWORD> floors, spans;
    data.m_Floor.GetIDs(floors, 4);
    KeepListIDs(floors, [&](DWORD floor) { return report.GetSpace(false, kAny, floor, kAnyPart) != 0.0; });
    EXPECT_EQ(view.m_aFloors, floors);
    SArray<int> parts;
    BuildPartList(parts, [&](int code) { return report.GetSpace(false, kAny, kAny, code) != 0.0; });
    EXPECT_EQ(view.m_aParts, parts);
    if (doc.GetSpanSelection().GetSize() > 0)
        spans.Copy(doc.GetSpanSelection());
    else
        for (int i = 0; i < doc.GetSpanCount(); ++i)
            spans.Add(doc.GetSpanID(i));
    KeepListIDs(spans, [&](DWORD span) { return report.GetSpace(false, span, kAny, kAnyPart) != 0.0; });
    EXPECT_EQ(view.m_aSpans, spans);

    SStatementTreeSource source;
    source.hasRecords = [&](DWORD span, DWORD floor, int part) {
        return (span == kAny ? report.GetLabels(spans, floor, part) : report.GetLabels(span, floor, part)).GetSize() > 0;
    };
    source.hasOpenings = [&](DWORD span, DWORD floor) {
        return (span == kAny ? report.GetOpeningLabels(spans, floor) : report.GetOpeningLabels(span, floor)).GetSize() > 0;
    };
    const std::vector<SPageMaps*> trees = BuildStatementTrees(spans, floors, parts, source);
    ASSERT_EQ(view.GetPageMapsCount(), static_cast<int>(trees.size()));
    for (int t = 0; t < view.GetPageMapsCount(); ++t) {
        EXPECT_EQ(Shape(view.GetPageMaps(t)), Shape(trees[t])) << t;
        delete trees[t];
    }

    view.SetRowsPerPage(1 << 20);
    int pagesSeen = 0;
    for (int t = 0; t < view.GetPageMapsCount(); ++t) {
        SPageList pages = view.GetPageMaps(t)->GetPages(kAny, kAny, false);
        for (int i = 0; i < static_cast<int>(pages.GetSize()); ++i) {
            auto* statement = dynamic_cast<SStatementPage*>(pages[i]);
            auto* openings = dynamic_cast<SOpeningPage*>(pages[i]);
            if (!statement && !openings)
                continue;
            const DWORD s = pages[i]->GetSpanID(), f = pages[i]->GetFloorID();
            const int p = pages[i]->m_nID;
            const SArray<DWORD> objects =
                statement ? (s == kAny ? report.GetObjectIDs(spans, f, p) : report.GetObjectIDs(s, f, p))
                          : (s == kAny ? report.GetOpeningIDs(spans, f) : report.GetOpeningIDs(s, f));
            CRecordingDC page{4000, 8000};
            if (statement)
                view.DrawStatementPage(&page, statement, 0);
            else
                view.DrawOpeningPage(&page, openings, 0);
            const auto cells = Cells(page, view);
            for (int k = 0; k < static_cast<int>(objects.GetSize()); ++k) {
                const DWORD material = objects[k];
                const int row = 6 + k / 2, c = (k % 2) * 67 + 2;
                double first = 0.0, second = 0.0;
                CStringW name;
                if (statement) {
                    const SArray<int> found = report.Find(spans, material);
                    if (found.GetSize() > 0)
                        name = report.m_MoldData[found[0]]->GetName();
                    for (int deducted = 0; deducted < 2; ++deducted) {
                        double* out = deducted ? &second : &first;
                        if (s != kAny)
                            report.GetSpaces(out, 1, material, s, deducted != 0);
                        else if (spans.GetSize() < 2)
                            report.GetSpaces(out, 1, material, deducted != 0);
                        else
                            for (int j = 0; j < static_cast<int>(spans.GetSize()); ++j)
                                report.GetSpaces(out, 1, material, spans[j], found, deducted != 0);
                    }
                } else {
                    const SArray<int> found = report.FindOpening(material);
                    if (found.GetSize() > 0)
                        name = report.m_OpeningData[found[0]]->GetName();
                    for (int j = 0; j < static_cast<int>(found.GetSize()); ++j)
                        first += report.m_OpeningData[found[j]]->GetOpeningSpace();
                }
                ASSERT_TRUE(HasCell(cells, Cell{c, 20, row, Text(name)})) << t << " " << i << " " << k;
                ASSERT_TRUE(HasCell(cells, Cell{c + 48, 8, row, Text(FormatQuantityText(first * 1e-6))}))
                    << t << " " << i << " " << k;
                if (statement)
                    ASSERT_TRUE(HasCell(cells, Cell{c + 57, 8, row, Text(FormatQuantityText(second * 1e-6))}))
                        << t << " " << i << " " << k;
            }
            // No element more: the row after the last is empty.
            for (const Cell& cell : cells)
                ASSERT_FALSE(std::get<2>(cell) == 6 + (objects.GetSize() + 1) / 2 && std::get<1>(cell) == 20)
                    << t << " " << i;
            ++pagesSeen;
        }
    }
    EXPECT_GT(pagesSeen, 0);
}

}  // namespace

// Generated reports: records of both spans, of no span, of spans and floors
// not listed and without parts; elements with records in both spans;
// opening records. The statement shows what the report's own queries give.
TEST_F(MoldViewTest, SameStatementAsOnePassQueriesOnGeneratedReports)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        data->m_MoldReport.InitializeReport();
        std::mt19937 random(seed);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const DWORD spanIDs[] = {s1, s2, s1, s2, 0x7fffffff, 4242};
        const DWORD floorIDs[] = {f1, f2, f1, f2, 0x7fffffff, 4343};
        const int partCodes[] = {3, 5, 7, 255};
        for (int i = 0; i < 400; ++i)
            Add(500 + pick(150), floorIDs[pick(6)], spanIDs[pick(6)], partCodes[pick(4)],
                {{static_cast<double>(pick(3)), pick(4) == 0 ? kDeducted : kCounted, 1000.0 * (1 + pick(900))}});
        for (int i = 0; i < 30; ++i)
            data->m_MoldReport.m_OpeningData.Add(Loaded<SOpeningMoldData>(
                Base(900 + pick(10), floorIDs[pick(6)], spanIDs[pick(6)], 9).f64(1000.0 * pick(50)).f64(1.5)));
        Bind();
        if (seed == 3) {
            SArray<DWORD> selection;
            selection.Add(s2);
            doc.SetSpanSelection(selection);
        }
        view.OnUpdate(nullptr, CEstimationListView::kHintRebuild, nullptr);
        SCOPED_TRACE(seed);
        ExpectAsOnePass(view, *data, doc);
    }
}

// The sample's building: its formwork statement as the one-pass queries give it.
TEST_F(MoldViewTest, SameStatementAsOnePassQueriesOnTheSample)
{
    auto sample = kivfile::OpenFile(CStringW::FromUtf8(SamplePath().c_str()));
    ASSERT_NE(sample, nullptr);
    ASSERT_GT(sample->GetBuildingSize(), 0);
    SBuildingData* building = (*sample)[0];
    SEstimationData* estimation = building->GetActualEstimationData();
    ASSERT_NE(estimation, nullptr);
    ASSERT_GT(estimation->m_MoldReport.m_MoldData.GetSize(), 0);
    estimation->EnableMoldReport(true);
    CBuildingDoc sampleDoc;
    sampleDoc.Bind(sample.get(), building, CBuildingDoc::kActual);
    CMoldView sampleView;
    sampleView.SetDocument(&sampleDoc);
    sampleView.SetColumnWidth(10);
    sampleView.OnUpdate(nullptr, CEstimationListView::kHintRebuild, nullptr);
    ExpectAsOnePass(sampleView, *estimation, sampleDoc);
}
