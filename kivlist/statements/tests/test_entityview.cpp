// The count and length statement: kinds, estimate lists and their order,
// the quantity table with its rounding, the page trees, record pages with
// their subtotal blocks, picks from the plan view and hit tests, the summary
// rows, tables and their exported text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "jobbook/estimation/entityreport.h"
#include "jobbook/estimation/tests/estimation_test.h"
#include "jobbook/project/objectsdata.h"
#include "object/lines.h"
#include "kivlist/statement/textexport.h"
#include "kivlist/statements/entityview.h"
#include "kivlist/statements/tests/statement_fixture.h"

using estimationtest::Bytes;
using namespace statementtest;

namespace {

std::vector<BYTE> Narrow(const char* s) { return std::vector<BYTE>(s, s + std::strlen(s)); }

// A record of one element: piece records carry no length.
template <class R>
R* Rec(DWORD material, DWORD floor, DWORD span, DWORD key, double length = 0.0, const char* name = "X")
{
    Bytes b;
    b.u32(material).u32(floor).u32(span).u8(0).str(Narrow(name)).str(Narrow("L")).str(Narrow("S")).u32(key);
    if constexpr (!std::is_same_v<R, SEntityListPieceData>)
        b.f64(length);
    return estimationtest::Loaded<R>(b);
}

// The classes and ids of a group's children: T title, I contents, S span,
// F floor, E entity page.
std::string EntityShape(const SPageMaps* group, const std::map<DWORD, std::string>& floors,
                        const std::map<DWORD, std::string>& spans)
{
    std::string out;
    auto name = [&](const std::map<DWORD, std::string>& names, DWORD id) {
        auto it = names.find(id);
        return it == names.end() ? std::to_string(id) : it->second;
    };
    for (int i = 0; i < group->GetSize(); ++i) {
        const SPageMap* n = group->GetAt(i);
        if (!out.empty())
            out += ' ';
        if (dynamic_cast<const STitlePage*>(n))
            out += "T" + std::to_string(n->m_nID);
        else if (dynamic_cast<const SIndexPage*>(n))
            out += "I";
        else if (auto* f = dynamic_cast<const SFloorPage*>(n))
            out += name(floors, f->m_dwFloorID) + "{" + EntityShape(f, floors, spans) + "}";
        else if (auto* s = dynamic_cast<const SSpanPage*>(n))
            out += name(spans, s->m_dwSpanID) + "{" + EntityShape(s, floors, spans) + "}";
        else if (dynamic_cast<const SEntityPage*>(n))
            out += "E" + std::to_string(n->m_nID);
        else
            out += "?";
    }
    return out;
}

class PickView : public CEntityView {
public:
    bool IsSenderInFrame(void* sender) const override { return sender != nullptr && sender != otherFrame; }
    void OnPagePicked(SPageMap* page) override { picked = page; }
    void* otherFrame = reinterpret_cast<void*>(1);
    SPageMap* picked = nullptr;
};

class EntityViewTest : public StatementFixture {
protected:
    void SetUp() override
    {
        StatementFixture::SetUp();
        data->EnableEntityReport(true);
        list.m_Entity.SetDefaultSettings();
        view.SetDocument(&doc);
        view.SetColumnWidth(10);
        floorNames = {{f1, "f1"}, {f2, "f2"}};
        spanNames = {{s1, "s1"}, {s2, "s2"}};
    }
    DWORD Girder(const char16_t* name, bool counted = true)
    {
        const DWORD id = list.m_Girder.Add(name, 0);
        list.m_Entity.InitialUpdate();
        EXPECT_TRUE(list.m_Entity.EstimateGirder(id, counted));
        return id;
    }
    DWORD Column(const char16_t* name)
    {
        const DWORD id = list.m_Column.Add(name, 0);
        list.m_Entity.InitialUpdate();
        EXPECT_TRUE(list.m_Entity.EstimateColumnPiece(id, true));
        return id;
    }
    SEntityReport& Report() { return data->m_EntityReport; }
    void Update()
    {
        data->m_EntityList = list.m_Entity;
        Bind();
        view.OnUpdate(nullptr, CEstimationListView::kHintRebuild, nullptr);
    }
    std::string Tree(int i) { return EntityShape(view.GetPageMaps(i), floorNames, spanNames); }
    SPageMaps* Root(int i) { return view.GetPageMaps(i); }
    // The page of a kind under the span and floor of a tree.
    SEntityPage* Page(int tree, DWORD span, DWORD floor, int kind)
    {
        return static_cast<SEntityPage*>(Root(tree)->FindPage(span, floor, kind, false));
    }
    STitlePage* Title(int tree) { return Root(tree)->GetTitlePage(); }
    std::vector<Cell> Draw(SPageMap* page, int pageIndex = 0)
    {
        dc.ClearCalls();
        view.DrawPage(&dc, page, pageIndex);
        return Cells(dc, view);
    }
    CStringW Export(int tree, const char16_t* sep = u",", const char16_t* end = u"\n")
    {
        CStringW out;
        EXPECT_TRUE(view.ExportPageText(out, Title(tree), sep, end));
        return out;
    }

    // The export fixture: C1 two pieces on s1 f1; G1 2.5 m s1 f1, 1 m s2
    // f1, 0.5 m s1 f2; G2 1.2345 m s2 f2.
    void Fixture()
    {
        g1 = Girder(u"G1");
        g2 = Girder(u"G2");
        c1 = Column(u"C1");
        Report().m_ColumnPiece.Add(Rec<SEntityListPieceData>(10, f1, s1, c1));
        Report().m_ColumnPiece.Add(Rec<SEntityListPieceData>(11, f1, s1, c1));
        Report().m_GirderLength.Add(Rec<SEntityListLengthData>(1, f1, s1, g1, 2500));
        Report().m_GirderLength.Add(Rec<SEntityListLengthData>(2, f1, s2, g1, 1000));
        Report().m_GirderLength.Add(Rec<SEntityListLengthData>(3, f2, s1, g1, 500));
        Report().m_GirderLength.Add(Rec<SEntityListLengthData>(4, f2, s2, g2, 1234.5));
        Update();
    }

    PickView view;
    std::map<DWORD, std::string> floorNames, spanNames;
    DWORD g1 = 0, g2 = 0, c1 = 0;
};

TEST(EntityKinds, LabelsAndUnits)
{
    const char16_t* labels[] = {u"独立キソ", u"布キソ",    u"柱(個数)", u"柱(長さ)", u"梁",   u"段差", u"壁",
                                u"手摺り・立上り", u"雑(個数)", u"雑(長さ)", u"建具", u"ミゾ", u"PC梁"};
    for (int k = 1; k <= 13; ++k) {
        EXPECT_EQ(Text(CEntityView::GetKindLabel(k)), labels[k - 1]) << k;
        const bool piece = k == 1 || k == 3 || k == 9 || k == 11;
        EXPECT_EQ(Text(CEntityView::GetKindUnit(k)), piece ? u"ヶ所" : u"ｍ") << k;
        EXPECT_EQ(CEntityView::IsRangeKind(k), k == 6 || k == 8 || k == 12) << k;
    }
    for (int k : {-1, 0, 14}) {
        EXPECT_TRUE(CEntityView::GetKindLabel(k).IsEmpty());
        EXPECT_TRUE(CEntityView::GetKindUnit(k).IsEmpty());
    }
}

TEST_F(EntityViewTest, ClosesWithoutTheReport)
{
    data->EnableEntityReport(false);
    Update();
    EXPECT_TRUE(view.IsCloseRequested());
    EXPECT_EQ(view.GetPageMapsCount(), 0);
}

TEST_F(EntityViewTest, ListsSortByNameAndRangesKeepTheirOrder)
{
    const DWORD g10 = Girder(u"G10");
    const DWORD g2n = Girder(u"G2");
    const DWORD g1n = Girder(u"G1");
    Girder(u"G3", false);
    auto& steps = list.m_Entity.GetRangeList(SEntityList::kStep);
    steps.RemoveAll();
    steps.Add(SEntityList::Range(u"Z", 100, true));
    steps.Add(SEntityList::Range(u"B", 200, false));
    steps.Add(SEntityList::Range(u"A", 0, true));
    Update();
    EXPECT_EQ(view.GetSortedListIDs(5), (std::vector<DWORD>{g1n, g2n, g10}));
    EXPECT_EQ(view.GetCountedListIDs(5).size(), 3u);
    EXPECT_EQ(view.GetSortedListIDs(6), (std::vector<DWORD>{0, 2}));
    EXPECT_TRUE(view.GetSortedListIDs(0).empty());
    EXPECT_EQ(Text(view.GetEstimateName(6, 2)), u"A");
    EXPECT_TRUE(view.GetEstimateName(6, 3).IsEmpty());
    EXPECT_EQ(Text(view.GetEstimateName(5, g10)), u"G10");
    EXPECT_TRUE(view.GetEstimateName(0, g10).IsEmpty());
}

TEST_F(EntityViewTest, SpansAndFloorsWithoutQuantitiesAreDropped)
{
    const DWORD s3 = data->m_Span.AddSpan(u"C工区");
    const DWORD g = Girder(u"G1");
    const DWORD u = Girder(u"U1", false);
    // s3 has nothing; f2 only an uncounted list (kept: every list counts).
    Report().m_GirderLength.Add(Rec<SEntityListLengthData>(1, f1, s1, g, 1000));
    Report().m_GirderLength.Add(Rec<SEntityListLengthData>(2, f2, s2, u, 1000));
    SArray<DWORD> selection;
    selection.Add(s3);
    selection.Add(s1);
    doc.SetSpanSelection(selection);
    Update();
    ASSERT_EQ(view.m_aSpans.GetSize(), 1);
    EXPECT_EQ(view.m_aSpans[0], s1);
    // The only span: the one tree's root is its span group.
    ASSERT_EQ(view.GetPageMapsCount(), 1);
    EXPECT_EQ(Tree(0), "T0 I f1{E5}");
    EXPECT_TRUE(dynamic_cast<SSpanPage*>(Root(0)));

    doc.SetSpanSelection(SArray<DWORD>());
    Update();
    ASSERT_EQ(view.m_aSpans.GetSize(), 2);
    ASSERT_EQ(view.m_aFloors.GetSize(), 2);
    EXPECT_EQ(view.m_aFloors[0], f1);
    EXPECT_EQ(view.m_aFloors[1], f2);
    // f2 and s2 carry only the uncounted list: no pages there.
    EXPECT_EQ(Tree(0), "T0 I f1{E5}");
    EXPECT_EQ(Tree(1), "T2 I s1{f1{E5}} s2{}");
    EXPECT_EQ(Tree(2), "T1 I f2{} f1{s1{E5}}");
}

TEST_F(EntityViewTest, TreesListFloorsFromTheLastAndKindsInOrder)
{
    Fixture();
    ASSERT_EQ(view.GetPageMapsCount(), 3);
    EXPECT_EQ(Tree(0), "T0 I f2{E5} f1{E3 E5}");
    EXPECT_EQ(Tree(1), "T2 I s1{f2{E5} f1{E3 E5}} s2{f2{E5} f1{E5}}");
    EXPECT_EQ(Tree(2), "T1 I f2{s1{E5} s2{E5}} f1{s1{E3 E5} s2{E5}}");
    EXPECT_EQ(Text(view.GetNodeLabel(Root(0))), u"全体");
    EXPECT_EQ(Text(view.GetNodeLabel(Root(1))), u"スパン/フロア");
    EXPECT_EQ(Text(view.GetNodeLabel(Root(2))), u"フロア/スパン");
    EXPECT_EQ(Text(view.GetNodeLabel(Title(1))), u"集計");
    EXPECT_EQ(Text(view.GetNodeLabel(Root(1)->GetAt(1))), u"目次");
    EXPECT_EQ(Text(view.GetPageName(Root(1)->GetAt(2))), u"A工区");
    EXPECT_EQ(Text(view.GetPageName(Root(0)->GetAt(2))), u"2階");
    EXPECT_EQ(Text(view.GetPageName(Page(0, kAny, f1, 3))), u"柱(個数)");
    EXPECT_TRUE(view.GetPageName(Title(0)).IsEmpty());
    EXPECT_EQ(Text(view.GetStatementTitle()), u"≡個別集計計算書≡");
    EXPECT_EQ(view.GetSpecialMentions(Title(0)), &Report().m_Notes);
    EXPECT_EQ(view.GetSpecialMentions(Page(0, kAny, f1, 3)), nullptr);
}

TEST_F(EntityViewTest, CellsAreRoundedBeforeTheyAreAdded)
{
    const DWORD a = Girder(u"Ga");
    const DWORD b = Girder(u"Gb");
    Report().m_GirderLength.Add(Rec<SEntityListLengthData>(1, f1, s1, a, 4));
    Report().m_GirderLength.Add(Rec<SEntityListLengthData>(2, f1, s1, b, 4));
    // 1.005 m in one cell and 1.005 m in another: 1.01 + 1.01.
    Report().m_GirderLength.Add(Rec<SEntityListLengthData>(3, f2, s1, a, 1005));
    Report().m_GirderLength.Add(Rec<SEntityListLengthData>(4, f2, s2, a, 1005));
    Update();
    EXPECT_DOUBLE_EQ(view.GetQuantityTotal(5, s1, f1, kAny, nullptr), 0.01);
    EXPECT_DOUBLE_EQ(view.GetQuantityTotal(5, s1, f1, a, nullptr), 0.0);
    EXPECT_DOUBLE_EQ(view.GetQuantityTotal(5, kAny, f2, a, nullptr), 2.02);
    EXPECT_DOUBLE_EQ(view.GetQuantityTotal(-1, kAny, kAny, kAny, nullptr), 2.03);
    EXPECT_DOUBLE_EQ(view.GetTableValue(5, 0, 0, kAny), 0.008);
    // Outside the lists, or no kind.
    EXPECT_EQ(view.GetQuantityTotal(5, 12345, kAny, kAny, nullptr), 0.0);
    EXPECT_EQ(view.GetQuantityTotal(5, kAny, 12345, kAny, nullptr), 0.0);
    EXPECT_EQ(view.GetQuantityTotal(14, kAny, kAny, kAny, nullptr), 0.0);
    // The report's own quantities are unrounded metres.
    EXPECT_DOUBLE_EQ(view.GetReportQuantity(5, kAny, kAny, kAny), 2.018);
    EXPECT_DOUBLE_EQ(view.GetReportQuantity(-1, s2, kAny, kAny), 1.005);

    // The record page: the lists' cells 0.00, their subtotal 0.01.
    SEntityPage* page = Page(0, kAny, f1, 5);
    ASSERT_NE(page, nullptr);
    const auto cells = Draw(page);
    const int d = 4 + 2 + 1;
    EXPECT_TRUE(HasCell(cells, {3, 10, d + 1, u"小計"}));
    EXPECT_TRUE(HasCell(cells, {3, 9, d + 3, u"0.01"}));
    EXPECT_TRUE(HasCell(cells, {13, 9, d + 3, u"0.00"}));
    EXPECT_TRUE(HasCell(cells, {23, 9, d + 3, u"0.00"}));

    // With three decimals the cells keep their thousandths.
    COptionSettings::SetSignificantDigits(3);
    EXPECT_DOUBLE_EQ(view.GetQuantityTotal(5, s1, f1, a, nullptr), 0.004);
}

TEST_F(EntityViewTest, RecordPageListsMaterialsInTwoHalvesWithTheirSubtotal)
{
    Fixture();
    const DWORD u = Girder(u"U9", false);
    // An uncounted list is listed but counted nowhere.
    Report().m_GirderLength.Add(Rec<SEntityListLengthData>(5, f1, s1, u, 3000, "Y"));
    Update();
    SEntityPage* page = Page(0, kAny, f1, 5);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(view.GetPageMaterials(page), (std::vector<DWORD>{1, 2, 5}));
    const auto cells = Draw(page);
    EXPECT_TRUE(HasCell(cells, {110, 26, 2, u"部材名：梁"}));
    for (int h : {0, 67}) {
        EXPECT_TRUE(HasCell(cells, {h + 2, 29, 4, u"場 所 名"}));
        EXPECT_TRUE(HasCell(cells, {h + 32, 10, 4, u"リスト名"}));
        EXPECT_TRUE(HasCell(cells, {h + 43, 15, 4, u"リストサイズ"}));
        EXPECT_TRUE(HasCell(cells, {h + 59, 8, 4, u"積算"}));
        EXPECT_TRUE(HasCell(cells, {h + 59, 8, 5, u"(ｍ)"}));
    }
    EXPECT_TRUE(HasCell(cells, {2, 29, 6, u"X"}));
    EXPECT_TRUE(HasCell(cells, {32, 10, 6, u"L"}));
    EXPECT_TRUE(HasCell(cells, {43, 15, 6, u"S"}));
    EXPECT_TRUE(HasCell(cells, {59, 8, 6, u"2.50"}));
    EXPECT_TRUE(HasCell(cells, {126, 8, 6, u"1.00"}));
    EXPECT_TRUE(HasCell(cells, {2, 29, 7, u"Y"}));
    EXPECT_TRUE(HasCell(cells, {59, 8, 7, u"3.00"}));
    // Subtotal below the two material rows: only G1 and G2.
    const int d = 4 + 2 + 2;
    EXPECT_TRUE(HasCell(cells, {3, 9, d + 2, u"(ｍ)"}));
    EXPECT_TRUE(HasCell(cells, {3, 9, d + 3, u"3.50"}));
    const std::vector<DWORD> lists = view.GetCountedListIDs(5);
    ASSERT_EQ(lists.size(), 2u);
    for (size_t i = 0; i < lists.size(); ++i) {
        const bool isG1 = lists[i] == g1;
        const int column = 13 + 10 * static_cast<int>(i);
        EXPECT_TRUE(HasCell(cells, {column, 10, d + 1, isG1 ? u"G1" : u"G2"}));
        EXPECT_TRUE(HasCell(cells, {column, 9, d + 3, isG1 ? u"3.50" : u"0.00"}));
    }

    // A piece page counts records: two pieces of C1 at s1, each its own material.
    const auto pieces = Draw(Page(0, kAny, f1, 3));
    EXPECT_TRUE(HasCell(pieces, {59, 8, 6, u"1.00"}));
    EXPECT_TRUE(HasCell(pieces, {59, 8, 5, u"(ヶ所)"}));
    EXPECT_TRUE(HasCell(pieces, {3, 9, 4 + 2 + 1 + 3, u"2.00"}));

    // A page under a span: its span in the header, its records only.
    SEntityPage* spanPage = Page(1, s2, f1, 5);
    EXPECT_EQ(view.GetPageMaterials(spanPage), (std::vector<DWORD>{2}));
    const auto spanCells = Draw(spanPage);
    EXPECT_TRUE(HasCell(spanCells, {70, 39, 1, u"スパン名：B工区"}));
    EXPECT_TRUE(HasCell(spanCells, {110, 26, 1, u"階 名：1階"}));

    // Only checked pages count in the subtotal.
    Page(1, s2, f1, 5)->SetChecked(false);
    EXPECT_DOUBLE_EQ(view.GetQuantityTotal(5, s2, f1, g1, Root(1)), 0.0);
    EXPECT_DOUBLE_EQ(view.GetQuantityTotal(5, kAny, f1, g1, Root(1)), 2.5);
    EXPECT_DOUBLE_EQ(view.GetQuantityTotal(5, kAny, f1, g1, Root(0)), 3.5);
}

TEST_F(EntityViewTest, ThirteenListsTakeASecondSubtotalLine)
{
    for (int i = 0; i < 13; ++i) {
        const std::u16string name = u"G" + std::u16string(1, static_cast<char16_t>(u'a' + i));
        const DWORD id = Girder(name.c_str());
        Report().m_GirderLength.Add(Rec<SEntityListLengthData>(100 + i, f1, s1, id, 1000.0 * (i + 1)));
    }
    Update();
    SEntityPage* page = Page(0, kAny, f1, 5);
    ASSERT_NE(page, nullptr);
    const auto cells = Draw(page);
    const std::vector<DWORD> lists = view.GetCountedListIDs(5);
    ASSERT_EQ(lists.size(), 13u);
    // 13 materials: 7 rows.
    const int d = 4 + 2 + 7;
    const CStringW twelfth = view.GetEstimateName(5, lists[11]);
    const CStringW thirteenth = view.GetEstimateName(5, lists[12]);
    EXPECT_TRUE(HasCell(cells, {123, 10, d + 1, Text(twelfth)}));
    EXPECT_TRUE(HasCell(cells, {13, 10, d + 5, Text(thirteenth)}));
    EXPECT_TRUE(HasCell(cells, {13, 9, d + 6, u"(ｍ)"}));
    EXPECT_TRUE(HasCell(cells, {3, 9, d + 3, u"91.00"}));
    view.SetRowsPerPage(SCellGrid::kUnlimitedRows);
    EXPECT_EQ(view.DrawPage(nullptr, page, 0), 4 + 6 + 4 + 7);
}

TEST_F(EntityViewTest, PrintedRecordPagesKeepTheSubtotalForTheLastSheet)
{
    Fixture();
    const DWORD u = Girder(u"U9", false);
    Report().m_GirderLength.Add(Rec<SEntityListLengthData>(5, f1, s1, u, 3000));
    Update();
    SEntityPage* page = Page(0, kAny, f1, 5);
    // R = 10: e = 4 rows of materials a sheet; n = 3, L = 2: 2 sheets.
    view.SetRowsPerPage(10);
    EXPECT_EQ(view.DrawPage(nullptr, page, 0), 4 + 1 + 0 + 7);
    EXPECT_EQ(page->m_nPageCount, 2);
    auto cells = Draw(page, 0);
    EXPECT_TRUE(HasCell(cells, {59, 8, 7, u"3.00"}));
    for (const Cell& c : cells)
        EXPECT_NE(std::get<3>(c), u"小計");
    cells = Draw(page, 1);
    EXPECT_TRUE(HasCell(cells, {3, 10, 5, u"小計"}));
    EXPECT_TRUE(HasCell(cells, {3, 9, 7, u"3.50"}));
    for (const Cell& c : cells)
        EXPECT_NE(std::get<3>(c), u"場 所 名");
    // On the screen one page holds everything.
    view.SetRowsPerPage(SCellGrid::kUnlimitedRows);
    view.DrawPage(nullptr, page, 0);
    EXPECT_EQ(page->m_nPageCount, 1);
}

TEST_F(EntityViewTest, APickSelectsThePageOfItsKindSpanAndFloorAndHighlightsItsRow)
{
    Fixture();
    ASSERT_TRUE(building.CreateActualObjectsData());
    SObjectsData* objects = building.GetActualObjectsData();
    SLines3d lines;
    objects->GetEntitySegments(4)->Add(new SEntitySegment(lines, 0, 2, f1, s2));
    objects->GetEntitySegments(4)->Add(new SEntitySegment(lines, 0, 4, f2, s2));
    objects->GetEntityPoints(2)->Add(new SEntityPoint(GPoint3d(0, 0, 0), 0, 11, f1, s1));
    Update();
    view.SetDrawDC(&dc);

    const SEntitySegment picked(lines, 0, 4, f2, s2);
    EXPECT_EQ(view.GetEntityKind(picked), 5);
    EXPECT_EQ(view.GetEntityKind(SEntityPoint(GPoint3d(0, 0, 0), 0, 11, f1, s1)), 3);
    EXPECT_EQ(view.GetEntityKind(SEntitySegment(lines, 0, 4, f1, s2)), 0);

    // A pick in another frame changes nothing.
    view.OnUpdate(view.otherFrame, CEstimationListView::kHintSelectObject, const_cast<SEntitySegment*>(&picked));
    EXPECT_EQ(view.GetCurrentPage(), nullptr);

    dc.ClearCalls();
    view.OnUpdate(&view, CEstimationListView::kHintSelectObject, const_cast<SEntitySegment*>(&picked));
    EXPECT_EQ(view.GetCurrentPage(), Page(0, kAny, f2, 5));
    EXPECT_EQ(view.picked, view.GetCurrentPage());
    EXPECT_EQ(view.m_dwSelectedObject, 4u);
    CRect row;
    ASSERT_TRUE(view.GetObjectRowRect(4, row));
    EXPECT_EQ(row, view.GetCellRect(69, 65, 6, 1));
    int inverted = 0;
    for (const auto& call : dc.Calls())
        inverted += call.name == "InvertRect";
    EXPECT_EQ(inverted, 1);

    // The page's tree is searched: a pick of a span tree's page stays there.
    view.SelectPage(Page(1, s1, f1, 3));
    view.OnUpdate(&view, CEstimationListView::kHintSelectObject, const_cast<SEntitySegment*>(&picked));
    EXPECT_EQ(view.GetCurrentPage(), Page(1, s2, f2, 5));

    // Something that is no entity object clears the selection and the highlight.
    dc.ClearCalls();
    STitlePage other;
    view.OnUpdate(&view, CEstimationListView::kHintSelectObject, &other);
    EXPECT_EQ(view.m_dwSelectedObject, 0x7fffffffu);
    inverted = 0;
    for (const auto& call : dc.Calls())
        inverted += call.name == "InvertRect";
    EXPECT_EQ(inverted, 1);
}

TEST_F(EntityViewTest, HitTestsFindTheEntityObjectOfARow)
{
    Fixture();
    ASSERT_TRUE(building.CreateActualObjectsData());
    SLines3d lines;
    building.GetActualObjectsData()->GetEntitySegments(4)->Add(new SEntitySegment(lines, 0, 2, f1, s2));
    Update();
    view.SetDrawDC(&dc);
    const SEntityObject* found = nullptr;
    EXPECT_FALSE(view.HitTestEntity(CPoint(700, 115), found));
    ASSERT_TRUE(view.SelectPage(Page(0, kAny, f1, 5)));
    // Material 1 (right half, row 6) is element 2 in s2.
    ASSERT_TRUE(view.HitTestEntity(CPoint(69 * 10 + 5, 6 * 18 + 5), found));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetObjectID(), 2u);
    EXPECT_EQ(found->GetSpanID(), s2);
    // Material 0 has no entity object; beside the rows nothing.
    EXPECT_FALSE(view.HitTestEntity(CPoint(2 * 10 + 5, 6 * 18 + 5), found));
    EXPECT_FALSE(view.HitTestEntity(CPoint(5, 6 * 18 + 5), found));
    EXPECT_FALSE(view.HitTestEntity(CPoint(69 * 10 + 5, 7 * 18 + 5), found));
    // On a span page only that span's objects.
    ASSERT_TRUE(view.SelectPage(Page(1, s1, f1, 5)));
    EXPECT_FALSE(view.HitTestEntity(CPoint(2 * 10 + 5, 6 * 18 + 5), found));
    SObject* solid = nullptr;
    EXPECT_FALSE(view.HitTestObject(CPoint(69 * 10 + 5, 6 * 18 + 5), solid));
}

TEST_F(EntityViewTest, SummaryRowsKeepZeroRowsForTheExportOnly)
{
    Fixture();
    using R = CEntityView::RowIndex;
    const R sep{0, kAny, kAny, 0};
    EXPECT_EQ(view.GetWholeRows(false),
              (CEntityView::RowArray{{3, c1, kAny, 0}, sep, {5, g1, kAny, 0}, {5, g2, kAny, 0}}));
    EXPECT_EQ(view.GetWholeRows(true), view.GetWholeRows(false));
    EXPECT_EQ(view.GetFloorRows(false).at(f1), (CEntityView::RowArray{{3, c1, f1, 0}, sep, {5, g1, f1, 0}}));
    EXPECT_EQ(view.GetSpanRows(false).at(s2), (CEntityView::RowArray{{5, g1, s2, 0}, {5, g2, s2, 0}}));

    // f2's girder page unchecked: G2 lies on unchecked pages only.
    Page(0, kAny, f2, 5)->SetChecked(false);
    view.OnUpdate(nullptr, CEstimationListView::kHintRepaint, nullptr);
    EXPECT_EQ(view.GetWholeRows(false), (CEntityView::RowArray{{3, c1, kAny, 0}, sep, {5, g1, kAny, 0}}));
    EXPECT_EQ(view.GetWholeRows(true),
              (CEntityView::RowArray{{3, c1, kAny, 0}, sep, {5, g1, kAny, 0}, {5, g2, kAny, 1}}));
    EXPECT_EQ(Export(0), CStringW(u",部材,項目,単位,合計,2階,1階\n"
                                  u",柱(個数),C1,ヶ所,2.00,0.00,2.00\n"
                                  u",梁,G1,ｍ,3.50,0.00,3.50\n"
                                  u",,G2,ｍ,0.00,0.00,0.00\n"
                                  u"\n"));
    // The whole table draws the value rows only and no rule after the last.
    view.SelectPage(Title(0));
    const auto cells = Draw(Title(0));
    const int start = view.DrawCoverPage(nullptr, 0);
    EXPECT_TRUE(HasCell(cells, {13, 16, start + 5, u"G1"}));
    for (const Cell& c : cells)
        EXPECT_NE(std::get<3>(c), u"G2");
    int rules = 0;
    for (const auto& call : dc.Calls())
        rules += call.name == "Polyline" || call.name == "LineTo";
    EXPECT_EQ(rules, 1);
}

TEST_F(EntityViewTest, ZeroRowsOfAFloorOrSpanLookOnlyAtItsOwnPages)
{
    Fixture();
    // By floor: s2's girder page on f2 unchecked; G2 is nowhere else.
    Page(2, s2, f2, 5)->SetChecked(false);
    view.OnUpdate(nullptr, CEstimationListView::kHintRepaint, nullptr);
    using R = CEntityView::RowIndex;
    EXPECT_EQ(view.GetFloorRows(false).at(f2), (CEntityView::RowArray{{5, g1, f2, 0}}));
    EXPECT_EQ(view.GetFloorRows(true).at(f2), (CEntityView::RowArray{{5, g1, f2, 0}, {5, g2, f2, 1}}));
    // f1 has no page with G2: no row at all.
    EXPECT_EQ(view.GetFloorRows(true).at(f1), view.GetFloorRows(false).at(f1));
    EXPECT_EQ(view.GetFloorRows(true).at(kAny).back(), (R{5, g2, kAny, 1}));
    // The other trees keep their own check marks.
    EXPECT_EQ(view.GetSpanRows(false).at(s2), (CEntityView::RowArray{{5, g1, s2, 0}, {5, g2, s2, 0}}));
    // Drawn: f2 shows the checked span only; exported: both spans, G2 as 0.00.
    const int start = view.DrawCoverPage(nullptr, 0);
    const auto cells = Draw(Title(2));
    const int second = start + 3 + 4;
    EXPECT_TRUE(HasCell(cells, {43, 10, second + 2, u"A工区"}));
    EXPECT_FALSE(HasCell(cells, {53, 10, second + 2, u"B工区"}));
    const CStringW text = Export(2);
    EXPECT_NE(text.Find(u",2階,部材,項目,単位,フロア計,A工区,B工区\n,,梁,G1,ｍ,0.50,0.50,0.00\n,,,G2,ｍ,0.00,0.00,0.00\n\n"),
              -1);
}

TEST_F(EntityViewTest, AOneSpanSummaryNamesItsSpan)
{
    Fixture();
    SArray<DWORD> selection;
    selection.Add(s1);
    doc.SetSpanSelection(selection);
    Update();
    ASSERT_EQ(view.GetPageMapsCount(), 1);
    const int start = view.DrawCoverPage(nullptr, 0);
    const auto cells = Draw(Title(0));
    EXPECT_TRUE(HasCell(cells, {2, 30, start + 2, u"A工区"}));
    EXPECT_TRUE(HasCell(cells, {33, 10, start + 5, u"3.00"}));
    EXPECT_EQ(Export(0), CStringW(u",部材,項目,単位,合計,2階,1階\n"
                                  u",柱(個数),C1,ヶ所,2.00,0.00,2.00\n"
                                  u",梁,G1,ｍ,3.00,0.50,2.50\n"
                                  u"\n"));
}

TEST_F(EntityViewTest, ExportedSummariesAndTheirBytes)
{
    Fixture();
    const CStringW whole = Export(0);
    EXPECT_EQ(whole, CStringW(u",部材,項目,単位,合計,2階,1階\n"
                              u",柱(個数),C1,ヶ所,2.00,0.00,2.00\n"
                              u",梁,G1,ｍ,4.00,0.50,3.50\n"
                              u",,G2,ｍ,1.23,1.23,0.00\n"
                              u"\n"));
    EXPECT_EQ(Export(2), CStringW(u",1階,部材,項目,単位,フロア計,A工区,B工区\n"
                                  u",,柱(個数),C1,ヶ所,2.00,2.00,0.00\n"
                                  u",,梁,G1,ｍ,3.50,2.50,1.00\n"
                                  u"\n"
                                  u",2階,部材,項目,単位,フロア計,A工区,B工区\n"
                                  u",,梁,G1,ｍ,0.50,0.50,0.00\n"
                                  u",,,G2,ｍ,1.23,0.00,1.23\n"
                                  u"\n"
                                  u",全フロア,部材,項目,単位,合計,2階,1階\n"
                                  u",,柱(個数),C1,ヶ所,2.00,0.00,2.00\n"
                                  u",,梁,G1,ｍ,4.00,0.50,3.50\n"
                                  u",,,G2,ｍ,1.23,1.23,0.00\n"
                                  u"\n"));
    EXPECT_EQ(Export(1), CStringW(u",A工区,部材,項目,単位,スパン計,2階,1階\n"
                                  u",,柱(個数),C1,ヶ所,2.00,0.00,2.00\n"
                                  u",,梁,G1,ｍ,3.00,0.50,2.50\n"
                                  u"\n"
                                  u",B工区,部材,項目,単位,スパン計,2階,1階\n"
                                  u",,梁,G1,ｍ,1.00,0.00,1.00\n"
                                  u",,,G2,ｍ,1.23,1.23,0.00\n"
                                  u"\n"
                                  u",全スパン,部材,項目,単位,合計,A工区,B工区\n"
                                  u",,柱(個数),C1,ヶ所,2.00,2.00,0.00\n"
                                  u",,梁,G1,ｍ,4.00,3.00,1.00\n"
                                  u",,,G2,ｍ,1.23,0.00,1.23\n"
                                  u"\n"));

    // The CSV file's bytes in code page 932, its lines ended by CR LF.
    const std::string bytes = CsvFileBytes(Export(0, statement_export::kCsvSeparator, statement_export::kCsvLineEnd));
    const std::string expected =
        ",\x95\x94\x8d\xde,\x8d\x80\x96\xda,\x92\x50\x88\xca,\x8d\x87\x8c\x76,2\x8a\x4b,1\x8a\x4b\r\n"
        ",\x92\x8c(\x8c\xc2\x90\x94),C1,\x83\x96\x8f\x8a,2.00,0.00,2.00\r\n"
        ",\x97\xc0,G1,\x82\x8d,4.00,0.50,3.50\r\n"
        ",,G2,\x82\x8d,1.23,1.23,0.00\r\n"
        "\r\n";
    EXPECT_EQ(bytes, expected);

    // Through the view's command on the current summary page.
    ASSERT_TRUE(view.SelectPage(Title(0)));
    const std::string path = ::testing::TempDir() + "entity_summary.csv";
    const std::u16string wpath(path.begin(), path.end());
    ASSERT_TRUE(view.OnExportCsv(wpath.c_str()));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string read(4096, '\0');
    read.resize(std::fread(read.data(), 1, read.size(), f));
    std::fclose(f);
    std::remove(path.c_str());
    EXPECT_EQ(read, expected);

    // The clipboard form: tabs and CR LF.
    EXPECT_EQ(Export(0, u"\t", u"\r\n").Left(26), CStringW(u"\t部材\t項目\t単位\t合計\t2階\t1階\r\n\t柱(個数)"));
}

TEST_F(EntityViewTest, ExportedNamesStayOneField)
{
    const DWORD g = Girder(u"G,\"1\"");
    Report().m_GirderLength.Add(Rec<SEntityListLengthData>(1, f1, s1, g, 1000));
    Update();
    EXPECT_EQ(Export(0), CStringW(u",部材,項目,単位,合計,1階\n,梁,\"G,\"\"1\"\"\",ｍ,1.00,1.00\n\n"));
}

TEST_F(EntityViewTest, SummaryTablesAreDrawnInBlocksOfNineColumns)
{
    Fixture();
    const int start = view.DrawCoverPage(nullptr, 0);
    // The whole table: heading, then the value rows with a rule between kinds.
    auto cells = Draw(Title(0));
    EXPECT_TRUE(HasCell(cells, {3, 10, start + 1, u"部材"}));
    EXPECT_TRUE(HasCell(cells, {13, 16, start + 1, u"項目"}));
    EXPECT_TRUE(HasCell(cells, {29, 4, start + 1, u"単位"}));
    EXPECT_TRUE(HasCell(cells, {33, 10, start + 1, u"合計"}));
    EXPECT_TRUE(HasCell(cells, {43, 10, start + 1, u"2階"}));
    EXPECT_TRUE(HasCell(cells, {53, 10, start + 1, u"1階"}));
    EXPECT_TRUE(HasCell(cells, {3, 10, start + 3, u"柱(個数)"}));
    EXPECT_TRUE(HasCell(cells, {29, 4, start + 3, u"ヶ所"}));
    EXPECT_TRUE(HasCell(cells, {33, 10, start + 3, u"2.00"}));
    EXPECT_TRUE(HasCell(cells, {3, 10, start + 5, u"梁"}));
    EXPECT_TRUE(HasCell(cells, {33, 10, start + 5, u"4.00"}));
    EXPECT_TRUE(HasCell(cells, {43, 10, start + 5, u"0.50"}));
    EXPECT_TRUE(HasCell(cells, {13, 16, start + 6, u"G2"}));
    for (const Cell& c : cells)
        EXPECT_FALSE(std::get<0>(c) == 3 && std::get<2>(c) == start + 6) << "label on a group's later row";
    EXPECT_EQ(view.DrawPage(nullptr, Title(0), 0), start + 4 + 3);

    // By floor (the フロア/スパン tree): 1階 then 2階, then all floors.
    cells = Draw(Title(2));
    EXPECT_TRUE(HasCell(cells, {2, 30, start + 1, u"1階"}));
    EXPECT_TRUE(HasCell(cells, {33, 10, start + 2, u"フロア計"}));
    EXPECT_TRUE(HasCell(cells, {43, 10, start + 2, u"A工区"}));
    EXPECT_TRUE(HasCell(cells, {53, 10, start + 2, u"B工区"}));
    EXPECT_TRUE(HasCell(cells, {33, 10, start + 4, u"2.00"}));
    EXPECT_TRUE(HasCell(cells, {53, 10, start + 6, u"1.00"}));
    const int second = start + 3 + 4;
    EXPECT_TRUE(HasCell(cells, {2, 30, second + 1, u"2階"}));
    const int all = second + 2 + 4;
    EXPECT_TRUE(HasCell(cells, {2, 30, all + 1, u"全フロア"}));
    EXPECT_TRUE(HasCell(cells, {33, 10, all + 2, u"合計"}));
    EXPECT_TRUE(HasCell(cells, {43, 10, all + 2, u"2階"}));
    EXPECT_TRUE(HasCell(cells, {33, 10, all + 6, u"4.00"}));
    EXPECT_EQ(view.DrawPage(nullptr, Title(2), 0), all + 4 + 4);

    // By span: spans in list order, floors from the last.
    cells = Draw(Title(1));
    EXPECT_TRUE(HasCell(cells, {2, 30, start + 1, u"A工区"}));
    EXPECT_TRUE(HasCell(cells, {33, 10, start + 2, u"スパン計"}));
    EXPECT_TRUE(HasCell(cells, {43, 10, start + 2, u"2階"}));
    const int spanAll = start + (3 + 4) + (2 + 4);
    EXPECT_TRUE(HasCell(cells, {2, 30, spanAll + 1, u"全スパン"}));
    EXPECT_TRUE(HasCell(cells, {43, 10, spanAll + 2, u"A工区"}));
    EXPECT_TRUE(HasCell(cells, {43, 10, spanAll + 6, u"3.00"}));
}

TEST_F(EntityViewTest, TenFloorsMakeTwoBlocksAndTheSecondHasNoTotals)
{
    const DWORD g = Girder(u"G1");
    std::vector<DWORD> floors = {f1, f2};
    for (int i = 3; i <= 10; ++i) {
        const std::u16string name = std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"F";
        floors.push_back(list.m_Floor.Add(name.c_str()));
    }
    data->m_Floor = list.m_Floor;
    for (size_t i = 0; i < floors.size(); ++i)
        Report().m_GirderLength.Add(Rec<SEntityListLengthData>(static_cast<DWORD>(i + 1), floors[i], s1, g, 1000));
    Update();
    ASSERT_EQ(view.m_aFloors.GetSize(), 10);
    const int start = view.DrawCoverPage(nullptr, 0);
    const auto cells = Draw(Title(0));
    const int b2 = start + 1 + 3;
    EXPECT_TRUE(HasCell(cells, {33, 10, start + 1, u"合計"}));
    EXPECT_TRUE(HasCell(cells, {33, 10, start + 3, u"10.00"}));
    EXPECT_TRUE(HasCell(cells, {33, 10, b2 + 1, u"合計"}));
    EXPECT_TRUE(HasCell(cells, {43, 10, b2 + 3, u"1.00"}));
    for (const Cell& c : cells)
        EXPECT_FALSE(std::get<0>(c) == 33 && std::get<2>(c) == b2 + 3);
    // The first floor of the list is the last column: alone in block 2.
    EXPECT_TRUE(HasCell(cells, {43, 10, b2 + 1, Text(data->m_Floor.GetName(view.m_aFloors[0]))}));
    EXPECT_EQ(view.DrawPage(nullptr, Title(0), 0), start + 2 * 4);
}

TEST_F(EntityViewTest, TheSummaryPageCountKeepsItsLastRow)
{
    Fixture();
    view.SetRowsPerPage(SCellGrid::kUnlimitedRows);
    const int rows = view.DrawPage(nullptr, Title(0), 0);
    EXPECT_EQ(Title(0)->m_nPageCount, 1);
    view.SetRowsPerPage(rows - 1);
    view.DrawPage(nullptr, Title(0), 0);
    EXPECT_EQ(Title(0)->m_nPageCount, 2);
    view.SetRowsPerPage(rows);
    view.DrawPage(nullptr, Title(0), 0);
    EXPECT_EQ(Title(0)->m_nPageCount, 1);
    // The second sheet continues the table: its last row at the top.
    view.SetRowsPerPage(rows - 1);
    const auto cells = Draw(Title(0), 1);
    EXPECT_TRUE(HasCell(cells, {13, 16, 0, u"G2"}));
}

}  // namespace

