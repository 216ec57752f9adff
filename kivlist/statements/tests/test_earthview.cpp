// The earthwork statement: floors and parts that carry records, the page
// tree, totals in hundredths with their page filter, the surplus-soil
// balance, the summary rows and their exported text, page names.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "jobbook/estimation/earthworkreport.h"
#include "jobbook/estimation/tests/estimation_test.h"
#include "kivlist/statement/textexport.h"
#include "kivlist/statements/earthview.h"
#include "kivlist/statements/tests/statement_fixture.h"
#include "platform/core/cp932.h"

using estimationtest::Bytes;
using estimationtest::Load;
using namespace statementtest;

namespace {

constexpr double kM3 = 1e9;  // mm³ per m³
constexpr double kM2 = 1e6;  // mm² per m²

template <class R>
R* Rec(DWORD id, DWORD floor, BYTE part, std::initializer_list<double> values)
{
    Bytes b = Bytes().u32(id).u32(floor).u32(1).u8(part).str({'e'}).u8(0).u8(0);
    for (double v : values)
        b.f64(v);
    R* r = new R;
    EXPECT_TRUE(Load(b, [&](CArchive& ar) { r->Serialize(ar, 27); }));
    return r;
}

SUnderSlabData* UnderSlab(DWORD id, DWORD floor, double area, DWORD flags)
{
    Bytes b = Bytes().u32(id).u32(floor).u32(1).u8(5).str({'e'}).u8(0).u8(0).f64(area).u32(flags);
    auto* r = new SUnderSlabData;
    EXPECT_TRUE(Load(b, [&](CArchive& ar) { r->Serialize(ar, 27); }));
    return r;
}

// The classes and ids of a group's children.
std::string EarthShape(const SPageMaps* group)
{
    std::string out;
    for (int i = 0; i < group->GetSize(); ++i) {
        const SPageMap* n = group->GetAt(i);
        if (!out.empty())
            out += ' ';
        if (dynamic_cast<const STitlePage*>(n))
            out += "T";
        else if (dynamic_cast<const SIndexPage*>(n))
            out += "I";
        else if (auto* f = dynamic_cast<const SFloorPage*>(n))
            out += "F" + std::to_string(f->GetFloorID()) + "{" + EarthShape(f) + "}";
        else if (dynamic_cast<const SExcavationPage*>(n))
            out += "Ex";
        else if (dynamic_cast<const SBackFillPage*>(n))
            out += "Bf";
        else if (dynamic_cast<const SHeapFillPage*>(n))
            out += "Hf";
        else if (dynamic_cast<const SLevelingGroundPage*>(n))
            out += "Lg";
        else if (dynamic_cast<const SBrokenStonePage*>(n))
            out += "Bs" + std::to_string(n->m_nID);
        else if (dynamic_cast<const SLevelingConcretePage*>(n))
            out += "Lc" + std::to_string(n->m_nID);
        else if (dynamic_cast<const SUnderSlabPage*>(n))
            out += "Us";
        else if (dynamic_cast<const SRubblePage*>(n))
            out += "Ru";
        else if (dynamic_cast<const SGirderBottomPage*>(n))
            out += "Gb";
        else
            out += "?";
    }
    return out;
}

class EarthViewTest : public StatementFixture {
protected:
    void SetUp() override
    {
        StatementFixture::SetUp();
        data->EnableEarthWorkReport(true);
        data->m_UnderConcrete.SetDefaultSettings();
        view.SetDocument(&doc);
        view.SetColumnWidth(10);
    }
    SEarthWorkReport& Report() { return data->m_EarthWorkReport; }
    void Update()
    {
        Bind();
        view.OnUpdate(nullptr, CEstimationListView::kHintRebuild, nullptr);
    }
    SPageMaps* Root() { return view.GetPageMaps(0); }
    STitlePage* Title() { return static_cast<STitlePage*>(Root()->GetAt(0)); }
    SFloorPage* FloorNode(DWORD floor)
    {
        for (int i = 0; i < Root()->GetSize(); ++i)
            if (auto* f = dynamic_cast<SFloorPage*>(Root()->GetAt(i)); f && f->GetFloorID() == floor)
                return f;
        return nullptr;
    }
    std::vector<std::pair<int, int>> Rows() const
    {
        std::vector<std::pair<int, int>> rows;
        for (const auto& r : view.GetSummaryRows())
            rows.emplace_back(r.nKind, r.nPart);
        return rows;
    }
    CStringW Export()
    {
        CStringW out;
        EXPECT_TRUE(view.ExportPageText(out, Title(), u",", u"\r\n"));
        return out;
    }

    CEarthWorkView view;
};

TEST_F(EarthViewTest, ClosesWithoutTheEarthworkReport)
{
    data->EnableEarthWorkReport(false);
    Update();
    EXPECT_TRUE(view.IsCloseRequested());
    EXPECT_EQ(view.GetPageMapsCount(), 0);
}

TEST_F(EarthViewTest, FloorsPartsAndPageTree)
{
    // f2: only under-slab records (dropped); f1: everything else.
    Report().m_UnderSlab.Add(UnderSlab(1, f2, 2 * kM2, 7));
    Report().m_Excavation.Add(Rec<SExcavationVolumeData>(2, f1, 0, {kM3}));
    Report().m_BackFill.Add(Rec<SBackFillVolumeData>(3, f1, 0, {kM3}));
    Report().m_BrokenStone.Add(Rec<SBrokenStoneData>(4, f1, 3, {0, kM3, kM2}));
    Report().m_BrokenStone.Add(Rec<SBrokenStoneData>(5, f1, 0, {0, kM3, kM2}));
    Report().m_LevelingConcrete.Add(Rec<SLevelingConcreteData>(6, f1, 2, {kM2, kM3}));
    Report().m_Rubble.Add(Rec<SRubbleData>(7, f1, 2, {kM2, kM3, kM2}));
    Report().m_GirderBottom.Add(Rec<SGirderBottomSpaceData>(8, f1, 3, {kM2}));
    Update();
    EXPECT_FALSE(view.IsCloseRequested());
    ASSERT_EQ(view.m_aFloors.GetSize(), 1);
    EXPECT_EQ(view.m_aFloors[0], f1);
    ASSERT_EQ(view.m_aParts.GetSize(), 4);
    EXPECT_EQ(view.m_aParts[0], -1);
    EXPECT_EQ(view.m_aParts[1], 0);
    EXPECT_EQ(view.m_aParts[2], 2);
    EXPECT_EQ(view.m_aParts[3], 3);
    ASSERT_EQ(view.GetPageMapsCount(), 1);
    EXPECT_EQ(EarthShape(Root()),
              "T I F" + std::to_string(f1) + "{Ex Bf Lg Bs0 Bs3 Lc2 Ru Gb}");
}

TEST_F(EarthViewTest, FloorWithOnlyLevelingConcreteHasNoFloorNode)
{
    Report().m_LevelingConcrete.Add(Rec<SLevelingConcreteData>(1, f2, 4, {kM2, kM3}));
    Report().m_Excavation.Add(Rec<SExcavationVolumeData>(2, f1, 0, {kM3}));
    Update();
    ASSERT_EQ(view.m_aFloors.GetSize(), 2);
    EXPECT_EQ(FloorNode(f2), nullptr);
    ASSERT_NE(FloorNode(f1), nullptr);
    EXPECT_DOUBLE_EQ(view.GetLevelingConcreteTotal(f2, 4, nullptr), 1.0);
}

TEST_F(EarthViewTest, HundredthsRounding)
{
    // Halves round away from zero above -1e-8 and toward it below.
    const struct {
        double value;
        int hundredths;
    } cases[] = {{100.5, 101}, {100.49, 100}, {0.0, 0}, {-1e-9, 0}, {-0.5, 0}, {-0.51, -1}, {-2.5, -2}, {-2.6, -3}};
    for (const auto& c : cases)
        EXPECT_EQ(CEarthWorkView::ToHundredths(c.value), c.hundredths) << c.value;

    Report().m_Excavation.Add(Rec<SExcavationVolumeData>(1, f1, 0, {1.005 * kM3}));
    Update();
    EXPECT_DOUBLE_EQ(view.GetExcavationTotal(f1, nullptr), 1.01);
    EXPECT_EQ(Text(FormatQuantityText(view.GetExcavationTotal(kAny, nullptr))), u"1.01");
    EXPECT_EQ(view.GetExcavationTotal(12345, nullptr), 0.0);
}

TEST_F(EarthViewTest, SurplusSoil)
{
    const struct {
        double backFill;
        int fillEarth;
        const char16_t* name;
        double value;
    } cases[] = {
        {10, 1, u"残土処分", 20.0},
        {40, 1, u"不足土搬入", 10.0},
        {10, 0, u"残土処分", 30.0},
    };
    for (const auto& c : cases) {
        Report().Initialize();
        Report().m_Excavation.Add(Rec<SExcavationVolumeData>(1, f1, 0, {30 * kM3}));
        Report().m_BackFill.Add(Rec<SBackFillVolumeData>(2, f1, 0, {c.backFill * kM3}));
        data->m_UnderConcrete.SetFillEarth(0, c.fillEarth);
        Update();
        const auto& rows = view.GetSummaryRows();
        int row = -1;
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            if (rows[i].nKind == 5)
                row = i;
        ASSERT_GE(row, 0) << c.backFill;
        CStringW name, spec, remark, unit;
        view.GetRowTexts(row, name, spec, remark, unit);
        EXPECT_EQ(Text(name), c.name);
        EXPECT_EQ(Text(unit), u"m3");
        EXPECT_DOUBLE_EQ(view.GetRowValue(rows[row], kAny, nullptr), c.value);
        EXPECT_DOUBLE_EQ(view.GetRowValue(rows[row], f1, nullptr), 0.0);
    }
}

TEST_F(EarthViewTest, PageFilter)
{
    for (DWORD f : {f1, f2}) {
        Report().m_BackFill.Add(Rec<SBackFillVolumeData>(1, f, 0, {kM3}));
        Report().m_BrokenStone.Add(Rec<SBrokenStoneData>(2, f, 2, {0, 2 * kM3, 3 * kM2}));
    }
    // Rubble on f2 only: its ground counts under part 2 without a page of it.
    Report().m_Rubble.Add(Rec<SRubbleData>(3, f2, 0, {kM2, kM3, 5 * kM2}));
    Update();
    SPageMaps* root = Root();
    EXPECT_DOUBLE_EQ(view.GetBrokenStoneTotal(kAny, -1, root), 4.0);
    EXPECT_DOUBLE_EQ(view.GetLevelingGroundTotal(kAny, 2, root), 11.0);

    // Unchecking f1's broken-stone page of part 2 drops its broken stone and
    // ground, but its backfill counts while any page of the floor is checked.
    ASSERT_EQ(EarthShape(FloorNode(f1)), "Bf Lg Bs2");
    SPageMap* page = FloorNode(f1)->GetAt(2);
    page->SetChecked(false);
    EXPECT_DOUBLE_EQ(view.GetBrokenStoneTotal(kAny, 2, root), 2.0);
    EXPECT_DOUBLE_EQ(view.GetLevelingGroundTotal(f1, 2, root), 0.0);
    EXPECT_DOUBLE_EQ(view.GetBackFillTotal(kAny, root), 2.0);
    EXPECT_DOUBLE_EQ(view.GetBrokenStoneTotal(kAny, 2, nullptr), 4.0);

    // Every page of f1 unchecked: nothing of f1 counts.
    Uncheck(FloorNode(f1));
    EXPECT_DOUBLE_EQ(view.GetBackFillTotal(kAny, root), 1.0);
    EXPECT_DOUBLE_EQ(view.GetBackFillTotal(f1, root), 0.0);
}

TEST_F(EarthViewTest, SummaryRowsAndTexts)
{
    Report().m_Excavation.Add(Rec<SExcavationVolumeData>(1, f1, 0, {30 * kM3}));
    Report().m_BackFill.Add(Rec<SBackFillVolumeData>(2, f1, 0, {30 * kM3}));
    Report().m_BrokenStone.Add(Rec<SBrokenStoneData>(3, f1, 2, {0, kM3, kM2}));
    Report().m_LevelingConcrete.Add(Rec<SLevelingConcreteData>(4, f1, 0, {kM2, kM3}));
    Report().m_LevelingConcrete.Add(Rec<SLevelingConcreteData>(5, f1, 2, {kM2, kM3}));
    Report().m_UnderSlab.Add(UnderSlab(6, f1, kM2, 4));  // insulation only
    Update();
    // No surplus: the excavation group closes with a separator alone; the
    // under-slab cram has no row; the list does not end with a separator.
    const std::vector<std::pair<int, int>> expected = {
        {1, -1}, {2, -1}, {3, -1}, {0, -1}, {7, 2},   {7, -1}, {0, -1},  {8, 2},  {8, -1},
        {0, -1}, {10, 0}, {10, 2}, {10, -1}, {0, -1}, {11, 0}, {11, 2},  {11, -1}, {0, -1}, {12, -1}};
    EXPECT_EQ(Rows(), expected);

    const struct {
        int row;
        const char16_t *name, *spec, *remark, *unit;
    } texts[] = {
        {1, u"根切土搬出", u"", u"場外搬出", u"m3"},
        {2, u"埋戻し", u"", u"根切土の中の良土", u"m3"},
        {4, u"床付け", u"", u"柱", u"㎡"},
        {5, u"", u"", u"合計", u"㎡"},
        {7, u"砕石", u"t=60", u"柱", u"m3"},
        {8, u"", u"", u"合計", u"m3"},
        {10, u"捨てコン", u"FC18N (t=50)", u"独立基礎", u"m3"},
        {11, u"", u"t=50", u"柱", u"m3"},
        {14, u"捨てコン止め枠", u"t=50", u"独立基礎", u"ｍ"},
        {16, u"", u"", u"合計", u"ｍ"},
        {18, u"断熱材", u"t=30", u"", u"㎡"},
    };
    for (const auto& t : texts) {
        CStringW name, spec, remark, unit;
        view.GetRowTexts(t.row, name, spec, remark, unit);
        EXPECT_EQ(Text(name), t.name) << t.row;
        EXPECT_EQ(Text(spec), t.spec) << t.row;
        EXPECT_EQ(Text(remark), t.remark) << t.row;
        EXPECT_EQ(Text(unit), t.unit) << t.row;
    }
    // Form length: side area 1 m² over 50 mm is 20 m.
    EXPECT_DOUBLE_EQ(view.GetLevelingMoldLengthTotal(kAny, -1, nullptr), 40.0);
}

TEST_F(EarthViewTest, LevelingConcreteWithoutThicknessHasNoFormLength)
{
    data->m_UnderConcrete.SetLevelingConcreteThickness(1, 0.0);
    Report().m_LevelingConcrete.Add(Rec<SLevelingConcreteData>(1, f1, 1, {kM2, kM3}));
    Report().m_LevelingConcrete.Add(Rec<SLevelingConcreteData>(2, f1, 3, {kM2, kM3}));
    Report().m_Excavation.Add(Rec<SExcavationVolumeData>(3, f1, 0, {kM3}));
    Update();
    EXPECT_DOUBLE_EQ(view.GetLevelingMoldLengthTotal(f1, 1, nullptr), 0.0);
    EXPECT_DOUBLE_EQ(view.GetLevelingMoldLengthTotal(f1, -1, nullptr), 20.0);
    EXPECT_DOUBLE_EQ(view.GetLevelingConcreteTotal(f1, -1, nullptr), 2.0);
}

TEST_F(EarthViewTest, ExportText)
{
    data->m_UnderConcrete.SetFillEarth(0, 0);
    Report().m_Excavation.Add(Rec<SExcavationVolumeData>(1, f1, 0, {1.005 * kM3}));
    Report().m_Excavation.Add(Rec<SExcavationVolumeData>(2, f2, 0, {2 * kM3}));
    Report().m_BackFill.Add(Rec<SBackFillVolumeData>(3, f2, 0, {0.5 * kM3}));
    Update();
    // Every page of f1 unchecked: its column stays with 0.00.
    Uncheck(FloorNode(f1));
    EXPECT_EQ(Text(Export()),
              u"項目,仕様,摘要,単位,合計,2階,1階\r\n"
              u"根切り,,,m3,2.00,2.00,0.00\r\n"
              u"根切土搬出,,場外搬出,m3,2.00,2.00,0.00\r\n"
              u"埋戻し,,搬入良土,m3,0.50,0.50,0.00\r\n"
              u"残土処分,,,m3,2.00,,\r\n"
              u"\r\n");
}

TEST_F(EarthViewTest, ExportWithoutFloorColumnsAndCsvBytes)
{
    Update();
    EXPECT_TRUE(view.GetSummaryRows().empty());
    const CStringW text = Export();
    EXPECT_EQ(Text(text), u"項目,仕様,摘要,単位,合計,\r\n\r\n");
    // The CSV file (rows ended by CR LF): 項目 8D80 96DA, 仕様 8E64 976C,
    // 摘要 9345 9776, 単位 9250 88CA, 合計 8D87 8C76.
    CStringW csv;
    EXPECT_TRUE(view.ExportPageText(csv, Title(), statement_export::kCsvSeparator, statement_export::kCsvLineEnd));
    EXPECT_EQ(CsvFileBytes(csv),
              std::string("\x8d\x80\x96\xda,\x8e\x64\x97\x6c,\x93\x45\x97\x76,\x92\x50\x88\xca,"
                          "\x8d\x87\x8c\x76,\r\n\r\n"));
    CStringW none;
    EXPECT_TRUE(view.ExportPageText(none, nullptr, u",", u"\r\n"));
    EXPECT_TRUE(none.IsEmpty());
}

// Floor names are the user's: one that starts with a quote or holds the
// separator is quoted in the CSV file, and every row still ends with CR LF.
// The writer took a quote at a cell's start for a quoted cell and stored
// every later row end as a bare LF.
TEST_F(EarthViewTest, CsvFileQuotesNamesThatNeedIt)
{
    ASSERT_TRUE(data->m_Floor.SetName(f2, u"\"B2階"));
    ASSERT_TRUE(data->m_Floor.SetName(f1, u"1,階"));
    Report().m_Excavation.Add(Rec<SExcavationVolumeData>(1, f1, 0, {kM3}));
    Report().m_Excavation.Add(Rec<SExcavationVolumeData>(2, f2, 0, {2 * kM3}));
    Update();
    ASSERT_TRUE(view.SelectPage(Title()));
    const std::string path = ::testing::TempDir() + "earth_summary.csv";
    const std::u16string wpath(path.begin(), path.end());
    ASSERT_TRUE(view.OnExportCsv(wpath.c_str()));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::remove(path.c_str());
    const CStringA narrow = cp932::ToNarrow(u"項目,仕様,摘要,単位,合計,\"\"\"B2階\",\"1,階\"\r\n"
                                            u"根切り,,,m3,3.00,2.00,1.00\r\n"
                                            u"根切土搬出,,場外搬出,m3,3.00,2.00,1.00\r\n");
    const std::string expected(narrow.GetString(), static_cast<size_t>(narrow.GetLength()));
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);
    // No line feed without its carriage return.
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n')
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << i;
}

TEST_F(EarthViewTest, PageNamesAndTitle)
{
    Report().m_BrokenStone.Add(Rec<SBrokenStoneData>(1, f1, 2, {0, kM3, kM2}));
    Report().m_Excavation.Add(Rec<SExcavationVolumeData>(2, f1, 0, {kM3}));
    Update();
    EXPECT_EQ(Text(view.GetStatementTitle()), u"≡土工・地業計算書≡");
    SFloorPage* floor = FloorNode(f1);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(Text(view.GetPageName(floor)), u"1階");
    EXPECT_EQ(EarthShape(floor), "Ex Lg Bs2");
    EXPECT_EQ(Text(view.GetPageName(floor->GetAt(0))), u"1階 根切り ");
    EXPECT_EQ(Text(view.GetPageName(floor->GetAt(1))), u"1階 床付け");
    EXPECT_EQ(Text(view.GetPageName(floor->GetAt(2))), u"1階 割栗石 柱");
    EXPECT_EQ(Text(view.GetPageName(Title())), u"");
    EXPECT_NE(view.GetSpecialMentions(Title()), nullptr);
    EXPECT_EQ(view.GetSpecialMentions(floor->GetAt(0)), nullptr);
}

}  // namespace

namespace {

TEST_F(EarthViewTest, RecordPageLayoutAndSubtotal)
{
    for (DWORD id = 1; id <= 5; ++id)
        Report().m_Excavation.Add(Rec<SExcavationVolumeData>(id, f1, 2, {id * kM3}));
    Update();
    SPageMap* page = FloorNode(f1)->GetAt(0);
    // Measuring: 3 record rows after the 4 header rows, the headings and the
    // subtotal block.
    EXPECT_EQ(view.DrawPage(nullptr, page, 0), 4 + 3 + 3 + 4);
    EXPECT_EQ(page->m_nPageCount, 1);
    EXPECT_EQ(view.DrawPage(&dc, page, 0), 4 + 3 + 3 + 4);
    const auto cells = Cells(dc, view);
    EXPECT_TRUE(HasCell(cells, {60, 36, 2, u"根切り"}));
    EXPECT_TRUE(HasCell(cells, {2, 25, 4, u"場 所 名"}));
    EXPECT_TRUE(HasCell(cells, {67 + 28, 6, 4, u"部 位"}));
    EXPECT_TRUE(HasCell(cells, {61, 6, 4, u"積算"}));
    // The unit (m³) right-aligned in the cell: ")" at its right edge, the
    // raised "3" and "(m" each before the other.
    EXPECT_TRUE(HasCell(cells, {61, 6, 5, u")"}));
    for (const char16_t* piece : {u"3", u"(m"})
        EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [&](const Cell& c) {
            return std::get<0>(c) == 61 && std::get<1>(c) <= 6 && std::get<2>(c) == 5 && std::get<3>(c) == piece;
        })) << (piece[0] == u'3' ? "3" : "(m");
    // Records 0, 2, 4 on the left, 1 and 3 on the right.
    EXPECT_TRUE(HasCell(cells, {61, 6, 6, u"1.00"}));
    EXPECT_TRUE(HasCell(cells, {67 + 61, 6, 6, u"2.00"}));
    EXPECT_TRUE(HasCell(cells, {61, 6, 7, u"3.00"}));
    EXPECT_TRUE(HasCell(cells, {67 + 61, 6, 7, u"4.00"}));
    EXPECT_TRUE(HasCell(cells, {61, 6, 8, u"5.00"}));
    EXPECT_TRUE(HasCell(cells, {28, 6, 6, u"柱"}));
    // Subtotal at row 4 + 3 + 3 = 10.
    EXPECT_TRUE(HasCell(cells, {1, 10, 10, u"部位小計"}));
    EXPECT_TRUE(HasCell(cells, {3, 9, 11, u"根切土量"}));
    EXPECT_TRUE(HasCell(cells, {3, 9, 13, u"15.00"}));
}

TEST_F(EarthViewTest, PrintedSubPages)
{
    for (DWORD id = 1; id <= 9; ++id)
        Report().m_BackFill.Add(Rec<SBackFillVolumeData>(id, f1, 0, {kM3}));
    Update();
    SPageMap* page = FloorNode(f1)->GetAt(0);
    // 10 rows a page leave 2 record rows: 5 rows of records span 9 div 2 + 1.
    view.SetRowsPerPage(10);
    view.DrawPage(nullptr, page, 0);
    EXPECT_EQ(page->m_nPageCount, 5);
    // The last sub-page holds only the header and the subtotal.
    view.DrawPage(&dc, page, 3);
    const auto cells = Cells(dc, view);
    EXPECT_TRUE(HasCell(cells, {1, 10, 4, u"部位小計"}));
    EXPECT_FALSE(HasCell(cells, {2, 25, 4, u"場 所 名"}));
}

TEST_F(EarthViewTest, LevelingGroundListsRubbleFirst)
{
    Report().m_BrokenStone.Add(Rec<SBrokenStoneData>(1, f1, 0, {0, kM3, 2 * kM2}));
    Report().m_Rubble.Add(Rec<SRubbleData>(2, f1, 0, {kM2, kM3, 3 * kM2}));
    Update();
    SFloorPage* floor = FloorNode(f1);
    ASSERT_EQ(EarthShape(floor), "Lg Bs0 Ru");
    view.DrawPage(&dc, floor->GetAt(0), 0);
    const auto cells = Cells(dc, view);
    EXPECT_TRUE(HasCell(cells, {27, 6, 6, u"ラップル"}));
    EXPECT_TRUE(HasCell(cells, {67 + 27, 6, 6, u"独立基礎"}));
    EXPECT_TRUE(HasCell(cells, {61, 6, 6, u"3.00"}));
    EXPECT_TRUE(HasCell(cells, {1, 10, 8, u"小計"}));
    EXPECT_TRUE(HasCell(cells, {3, 9, 11, u"5.00"}));
}

TEST_F(EarthViewTest, LevelingConcretePage)
{
    data->m_UnderConcrete.SetLevelingConcreteThickness(3, 0.0);
    Report().m_LevelingConcrete.Add(Rec<SLevelingConcreteData>(1, f1, 2, {3 * kM2, kM3}));
    Report().m_LevelingConcrete.Add(Rec<SLevelingConcreteData>(2, f1, 3, {3 * kM2, kM3}));
    Report().m_Excavation.Add(Rec<SExcavationVolumeData>(3, f1, 0, {kM3}));
    Update();
    SFloorPage* floor = FloorNode(f1);
    ASSERT_EQ(EarthShape(floor), "Ex Lc2 Lc3");
    view.DrawPage(&dc, floor->GetAt(1), 0);
    auto cells = Cells(dc, view);
    EXPECT_TRUE(HasCell(cells, {60, 36, 2, u"捨てコン"}));
    EXPECT_TRUE(HasCell(cells, {110, 26, 2, u"部位名：柱"}));
    EXPECT_TRUE(HasCell(cells, {54, 6, 6, u"60.00"}));  // 3 m² over 50 mm
    EXPECT_TRUE(HasCell(cells, {3, 9, 11, u"60.00"}));
    EXPECT_TRUE(HasCell(cells, {13, 9, 11, u"1.00"}));
    // Part 3 has no thickness: its form length reads 0.
    CRecordingDC dc2{4000, 8000};
    view.DrawPage(&dc2, floor->GetAt(2), 0);
    cells = Cells(dc2, view);
    EXPECT_TRUE(HasCell(cells, {54, 6, 6, u"0.00"}));
    EXPECT_TRUE(HasCell(cells, {3, 9, 11, u"0.00"}));
}

}  // namespace

namespace {

TEST_F(EarthViewTest, SummaryPageInBlocksOfSevenFloors)
{
    std::vector<DWORD> floors = {f1, f2};
    for (int i = 3; i <= 8; ++i)
        floors.push_back(list.m_Floor.Add(CStringW(std::u16string(1, u'0' + i).c_str()) + u"階"));
    data->m_Floor = list.m_Floor;
    for (DWORD f : floors)
        Report().m_Excavation.Add(Rec<SExcavationVolumeData>(f, f, 0, {kM3}));
    Update();
    ASSERT_EQ(view.m_aFloors.GetSize(), 8);
    ASSERT_EQ(Rows(), (std::vector<std::pair<int, int>>{{1, -1}, {2, -1}, {5, -1}}));
    const int cover = view.DrawCoverPage(nullptr, 0);
    EXPECT_EQ(view.DrawTitlePage(nullptr, Title(), 0), cover + (3 + 3) * 2);
    EXPECT_EQ(Title()->m_nPageCount, 1);

    view.DrawTitlePage(&dc, Title(), 0);
    const auto cells = Cells(dc, view);
    EXPECT_TRUE(HasCell(cells, {53, 10, cover + 1, u"合計"}));
    EXPECT_TRUE(HasCell(cells, {3, 16, cover + 3, u"根切り"}));
    EXPECT_TRUE(HasCell(cells, {53, 10, cover + 3, u"8.00"}));
    EXPECT_TRUE(HasCell(cells, {63, 10, cover + 3, u"1.00"}));
    EXPECT_TRUE(HasCell(cells, {53, 10, cover + 5, u"8.00"}));  // 残土処分
    EXPECT_FALSE(HasCell(cells, {63, 10, cover + 5, u"1.00"}));
    // The second block: the eighth floor alone, without the total column.
    const int second = cover + 6;
    EXPECT_TRUE(HasCell(cells, {3, 16, second + 1, u"項目"}));
    EXPECT_FALSE(HasCell(cells, {53, 10, second + 1, u"合計"}));
    EXPECT_TRUE(HasCell(cells, {63, 10, second + 3, u"1.00"}));
    EXPECT_FALSE(HasCell(cells, {53, 10, second + 3, u"8.00"}));
    EXPECT_FALSE(HasCell(cells, {73, 10, second + 3, u"1.00"}));

    // Printing 10 rows a page: the summary runs on over the sub-pages.
    view.SetRowsPerPage(10);
    const int rows = view.DrawTitlePage(nullptr, Title(), 0);
    EXPECT_EQ(Title()->m_nPageCount, (rows - 2) / 10 + 1);
}

TEST_F(EarthViewTest, ObjectRowsOnRecordPages)
{
    for (DWORD id = 11; id <= 13; ++id)
        Report().m_Excavation.Add(Rec<SExcavationVolumeData>(id, f1, 0, {kM3}));
    Report().m_UnderSlab.Add(UnderSlab(20, f1, kM2, 4));
    Update();
    SFloorPage* floor = FloorNode(f1);
    ASSERT_EQ(EarthShape(floor), "Ex Us");
    ASSERT_TRUE(view.SelectPage(floor->GetAt(0)));
    CRect rect;
    ASSERT_TRUE(view.GetObjectRowRect(12, rect));
    EXPECT_EQ(rect, view.GetCellRect(67 + 2, 65, 6, 1));
    ASSERT_TRUE(view.GetObjectRowRect(13, rect));
    EXPECT_EQ(rect, view.GetCellRect(2, 65, 7, 1));
    EXPECT_FALSE(view.GetObjectRowRect(99, rect));
    ASSERT_TRUE(view.SelectPage(floor->GetAt(1)));
    EXPECT_FALSE(view.GetObjectRowRect(20, rect));
    SObject* solid = nullptr;
    EXPECT_FALSE(view.HitTestObject(CPoint(1, 1), solid));
}

}  // namespace
