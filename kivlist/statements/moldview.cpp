#include "kivlist/statements/moldview.h"

#include <algorithm>

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/estimation/moldreport.h"
#include "kivlist/document/buildingdoc.h"
#include "kivlist/statement/quantitytext.h"

namespace {

constexpr int kAnyPart = static_cast<int>(kAnyPageID);
constexpr double kSquareMetre = 1e-6;

CStringW PartName(const SEstimationData* data, int code)
{
    if (!data || code < 0 || code >= static_cast<int>(data->m_Parts.GetSize()))
        return CStringW();
    return data->m_Parts[code];
}

}  // namespace

CMoldView::~CMoldView() { FreeSpaceTable(); }

SEstimationData* CMoldView::GetData() const { return m_pDocument ? m_pDocument->GetEstimationData() : nullptr; }

const SMoldReport* CMoldView::GetReport() const
{
    const SEstimationData* data = GetData();
    return data ? &data->m_MoldReport : nullptr;
}

void CMoldView::OnUpdate(void* sender, LPARAM hint, CObject* object)
{
    const SEstimationData* data = GetData();
    if (!data || !data->IsMoldReportEnabled()) {
        m_bCloseRequested = true;
        return;
    }
    IndexRecords();
    if (hint == kHintRebuild) {
        BuildLists();
        BuildSpaceTable();
        DeletePageMaps();
        BuildTrees();
    } else if (hint == kHintRepaint) {
        BuildSpaceTable();
        UpdateScrollSizes();
    }
    CEstimationListView::OnUpdate(sender, hint, object);
}

void CMoldView::IndexRecords()
{
    const SMoldReport* report = GetReport();
    if (!report) {
        m_Records.Clear();
        m_Openings.Clear();
        return;
    }
    m_Records.Build(report->m_MoldData);
    m_Openings.Build(report->m_OpeningData);
}

const estimation::SRecordIndex& CMoldView::Records() const
{
    const SMoldReport* report = GetReport();
    m_Records.Refresh(report ? &report->m_MoldData : nullptr);
    return m_Records;
}

const estimation::SRecordIndex& CMoldView::Openings() const
{
    const SMoldReport* report = GetReport();
    m_Openings.Refresh(report ? &report->m_OpeningData : nullptr);
    return m_Openings;
}

double CMoldView::Area(DWORD spanID, DWORD floorID, int part) const
{
    const SMoldReport& report = *GetReport();
    double area = 0.0;
    Records().ForEach(spanID, floorID, part, [&](int label) {
        area += report.m_MoldData[label]->GetSpace(false, kAnyPart, kAnyPart, kAnyPart);
    });
    return area;
}

void CMoldView::BuildLists()
{
    const SEstimationData* data = GetData();
    m_aFloors.RemoveAll();
    data->m_Floor.GetIDs(m_aFloors, 4);
    KeepListIDs(m_aFloors, [&](DWORD floor) { return Area(kAnyPageID, floor, kAnyPart) != 0.0; });
    BuildPartList(m_aParts, [&](int code) { return Area(kAnyPageID, kAnyPageID, code) != 0.0; });

    m_aSpans.RemoveAll();
    const SArray<DWORD>& selection = m_pDocument->GetSpanSelection();
    if (selection.GetSize() > 0)
        m_aSpans.Copy(selection);
    else
        for (int i = 0; i < m_pDocument->GetSpanCount(); ++i)
            m_aSpans.Add(m_pDocument->GetSpanID(i));
    KeepListIDs(m_aSpans, [&](DWORD span) { return Area(span, kAnyPageID, kAnyPart) != 0.0; });
}

void CMoldView::BuildSpaceTable()
{
    const SMoldReport* report = GetReport();
    m_aShownItems.RemoveAll();
    if (!report) {
        FreeSpaceTable();
        return;
    }
    const int items = static_cast<int>(report->m_ExtractData.GetSize());
    m_Table.Reset(static_cast<int>(m_aSpans.GetSize()), static_cast<int>(m_aFloors.GetSize()), items);
    for (int i = 0; i < items; ++i)
        m_aShownItems.Add(i);
    if (items == 0)
        return;
    for (int i = 0; i < static_cast<int>(report->m_MoldData.GetSize()); ++i) {
        const SMoldData* record = report->m_MoldData[i];
        const int s = FindListIndex(m_aSpans, record->GetSpanID());
        const int f = FindListIndex(m_aFloors, record->GetFloorID());
        const int p = record->GetParts();
        if (s < 0 || f < 0 || p < 0 || p >= SQuantityTable::kParts)
            continue;
        report->GetSpaces(m_Table.Cells(s, f, p), items, record, false);
    }
    m_Table.Scale(kSquareMetre);
    for (int i = static_cast<int>(m_aShownItems.GetSize()) - 1; i >= 0; --i)
        if (GetTotal(kAnyPageID, kAnyPageID, kAnyPart, m_aShownItems[i], nullptr) == 0.0)
            m_aShownItems.RemoveAt(i);
}

double CMoldView::CellValue(const double* cells, int item) const
{
    if (item != 0)
        return RoundQuantity(cells[item]);
    // "全体": every item but the bracket ones, each rounded.
    const SMoldReport* report = GetReport();
    double sum = 0.0;
    for (int i = 1; i < m_Table.GetColumnCount(); ++i)
        if (!report->m_ExtractData[i].IsBracket())
            sum += RoundQuantity(cells[i]);
    return sum;
}

double CMoldView::SumSpaces(int spanIndex, int floorIndex, int part, int item, const SPageMaps* tree) const
{
    if (item < 0 || item >= m_Table.GetColumnCount())
        return 0.0;
    return m_Table.Sum(spanIndex, floorIndex, part, tree, m_aSpans, m_aFloors, false,
                       [&](const double* cells) { return CellValue(cells, item); });
}

double CMoldView::GetTotal(DWORD spanID, DWORD floorID, int part, int item, const SPageMaps* tree) const
{
    const int s = FindListIndex(m_aSpans, spanID);
    const int f = FindListIndex(m_aFloors, floorID);
    if (s == -2 || f == -2)
        return 0.0;
    return SumSpaces(s, f, part, item, tree);
}

void CMoldView::BuildTrees()
{
    const estimation::SRecordIndex& records = Records();
    const estimation::SRecordIndex& openings = Openings();
    SStatementTreeSource source;
    source.hasRecords = [&](DWORD span, DWORD floor, int part) {
        return span == kAnyPageID ? records.Any(m_aSpans, floor, part) : records.Any(span, floor, part);
    };
    source.hasOpenings = [&](DWORD span, DWORD floor) {
        return span == kAnyPageID ? openings.Any(m_aSpans, floor, kAnyPart) : openings.Any(span, floor, kAnyPart);
    };
    for (SPageMaps* root : BuildStatementTrees(m_aSpans, m_aFloors, m_aParts, source))
        AddPageMaps(root);
}

CStringW CMoldView::GetStatementTitle() { return u"≡型枠計算書≡"; }

CStringW CMoldView::GetPageName(SPageMap* page)
{
    const SEstimationData* data = GetData();
    if (!page || !data)
        return CStringW();
    if (auto* span = dynamic_cast<SSpanPage*>(page))
        return data->m_Span.GetName(span->m_dwSpanID);
    if (auto* floor = dynamic_cast<SFloorPage*>(page))
        return data->m_Floor.GetName(floor->m_dwFloorID);
    if (dynamic_cast<SStatementPage*>(page))
        return PartName(data, page->m_nID);
    if (dynamic_cast<SOpeningPage*>(page))
        return u"建具開口";
    return CStringW();
}

SSpecialMentions* CMoldView::GetSpecialMentions(SPageMap* page)
{
    SEstimationData* data = GetData();
    auto* title = dynamic_cast<STitlePage*>(page);
    if (!data || !title)
        return nullptr;
    return title->m_nID <= 2 ? &data->m_MoldReport.m_SpecialMention1 : &data->m_MoldReport.m_SpecialMention2;
}

int CMoldView::DrawCover(CDC* dc) { return DrawCoverPage(dc, 0); }

int CMoldView::DrawStatementHeader(CDC* dc, DWORD spanID, DWORD floorID, const CStringW& partName)
{
    const SEstimationData* data = GetData();
    const CStringW span = spanID == kAnyPageID || !data ? CStringW() : data->m_Span.GetName(spanID);
    const CStringW floor = data ? data->m_Floor.GetName(floorID) : CStringW();
    DrawPageHeader(dc, span, floor);
    if (!partName.IsEmpty())
        DrawCellText(dc, 110, 26, 2, u"部位名：" + partName, 0, 2);
    return 4;
}

SArray<DWORD> CMoldView::GetPageObjects(SPageMap* page) const
{
    const SMoldReport* report = GetReport();
    if (!report || !page)
        return {};
    const DWORD s = page->GetSpanID();
    if (dynamic_cast<SOpeningPage*>(page))
        return s == kAnyPageID ? Openings().GetObjectIDs(m_aSpans, page->GetFloorID(), kAnyPart)
                               : Openings().GetObjectIDs(s, page->GetFloorID(), kAnyPart);
    return s == kAnyPageID ? Records().GetObjectIDs(m_aSpans, page->GetFloorID(), page->m_nID)
                           : Records().GetObjectIDs(s, page->GetFloorID(), page->m_nID);
}

int CMoldView::DrawStatementPage(CDC* dc, SStatementPage* page, int pageIndex)
{
    const SMoldReport* report = GetReport();
    if (!page || !report)
        return 0;
    const DWORD s = page->GetSpanID();
    const DWORD f = page->GetFloorID();
    const int p = page->m_nID;
    const SArray<DWORD> objects = GetPageObjects(page);
    const long long n = objects.GetSize();
    const int shown = static_cast<int>(m_aShownItems.GetSize());
    const long long objectRows = (n + 1) / 2;
    const long long totalRows = ((shown + 12) / 13) * 5;
    const long long usable = std::max<long long>(1, static_cast<long long>(m_nRowsPerPage) - 4 - 2);
    page->m_nPageCount = static_cast<int>((objectRows + totalRows) / usable + 1);
    if (!dc)
        return static_cast<int>(4 + objectRows + 2 + totalRows);

    int rows = DrawStatementHeader(dc, s, f, GetPageName(page));
    const long long start = std::min<long long>(n, 2 * usable * pageIndex);
    const long long end = std::min<long long>(n, 2 * usable * (pageIndex + 1));
    if (start < end) {
        const int r = static_cast<int>((end - start + 1) / 2);
        DrawVerticalRules(dc, 67, 2, 4, r + 2, 1);
        for (int offset : {0, 67}) {
            DrawCellText(dc, offset + 2, 20, 4, u"場 所 名", 0, 2);
            DrawCellText(dc, offset + 23, 10, 4, u"部材名", 1, 2);
            DrawCellText(dc, offset + 34, 15, 4, u"リ ス ト", 1, 2);
            DrawCellText(dc, offset + 50, 8, 4, u"積算", 1, 2);
            DrawUnitText(dc, offset + 50, 8, 5, u"2", 2);
            DrawCellText(dc, offset + 59, 8, 4, u"控除", 1, 2);
            DrawUnitText(dc, offset + 59, 8, 5, u"2", 2);
        }
        for (long long k = 0; k < end - start; ++k) {
            const DWORD material = objects[static_cast<int>(start + k)];
            const int row = 6 + static_cast<int>(k / 2);
            const int c = static_cast<int>(k % 2) * 67 + 2;
            const SArray<int> found = Records().Find(m_aSpans, material);
            const SArray<int> all = Records().Find(material);
            if (found.GetSize() > 0) {
                const SMoldData* first = report->m_MoldData[found[0]];
                DrawCellText(dc, c, 20, row, first->GetName(), 0, 2);
                DrawCellText(dc, c + 21, 10, row, first->GetListName(), 1, 2);
                DrawCellText(dc, c + 32, 15, row, first->GetListSize(), 1, 2);
            }
            double areas[2] = {0.0, 0.0};
            for (int deducted = 0; deducted < 2; ++deducted) {
                double* out = &areas[deducted];
                if (s != kAnyPageID)
                    report->GetSpaces(out, 1, material, s, all, deducted != 0);
                else if (m_aSpans.GetSize() < 2)
                    for (int i = 0; i < static_cast<int>(all.GetSize()); ++i)
                        report->GetSpaces(out, 1, report->m_MoldData[all[i]], deducted != 0);
                else
                    for (int i = 0; i < static_cast<int>(m_aSpans.GetSize()); ++i)
                        report->GetSpaces(out, 1, material, m_aSpans[i], found, deducted != 0);
            }
            DrawCellText(dc, c + 48, 8, row, FormatQuantityText(areas[0] * kSquareMetre), 2, 2);
            DrawCellText(dc, c + 57, 8, row, FormatQuantityText(areas[1] * kSquareMetre), 2, 2);
        }
        rows = 4 + 2 + r + 1;
    }
    if (static_cast<long long>((shown + 12) / 13) * 3 + rows < m_nRowsPerPage) {
        const SMoldReport::ExtractData& items = report->m_ExtractData;
        DrawCellText(dc, 1, 10, rows, u"部位小計", 0, 3);
        for (int j = 0; j < shown; ++j) {
            const int item = m_aShownItems[j];
            const int row = rows + 4 * (j / 13);
            const int column = 3 + 10 * (j % 13);
            DrawWrappedText(dc, column, 10, row + 1, 2, items[item].GetName(), 1, 3);
            DrawCellText(dc, column, 9, row + 3, FormatQuantityText(GetTotal(s, f, p, item, nullptr), items[item].IsBracket()),
                         2, 3);
        }
    }
    return rows;
}

int CMoldView::DrawOpeningPage(CDC* dc, SOpeningPage* page, int pageIndex)
{
    const SMoldReport* report = GetReport();
    if (!page || !report)
        return 0;
    const SArray<DWORD> objects = GetPageObjects(page);
    const long long n = objects.GetSize();
    const long long objectRows = (n + 1) / 2;
    const long long usable = std::max<long long>(1, static_cast<long long>(m_nRowsPerPage) - 4 - 4);
    page->m_nPageCount = static_cast<int>(objectRows / usable + 1);
    if (!dc)
        return static_cast<int>(4 + 7 + objectRows);

    const bool edges = !m_pDocument || m_pDocument->GetKind() == CBuildingDoc::kActual;
    int rows = DrawStatementHeader(dc, page->GetSpanID(), page->GetFloorID(), u"建具開口");
    const long long start = std::min<long long>(n, 2 * usable * pageIndex);
    const long long end = std::min<long long>(n, 2 * usable * (pageIndex + 1));
    // Opening and edge areas of one opening: all its records, whatever span.
    auto areas = [&](DWORD material, double& opening, double& edge) {
        opening = edge = 0.0;
        const SArray<int> found = Openings().Find(material);
        for (int i = 0; i < static_cast<int>(found.GetSize()); ++i) {
            opening += report->m_OpeningData[found[i]]->GetOpeningSpace();
            edge += report->m_OpeningData[found[i]]->GetShapeSpace();
        }
        opening *= kSquareMetre;
        edge *= kSquareMetre;
        return found;
    };
    if (start < end) {
        DrawVerticalRules(dc, 67, 2, 4, static_cast<int>((end - start + 1) / 2) + 2, 1);
        for (int offset : {0, 67}) {
            DrawCellText(dc, offset + 2, 20, 4, u"場 所 名", 0, 2);
            DrawCellText(dc, offset + 23, 10, 4, u"部材名", 1, 2);
            DrawCellText(dc, offset + 34, 15, 4, u"リ ス ト", 1, 2);
            DrawCellText(dc, offset + 50, 8, 4, u"開口", 1, 2);
            DrawUnitText(dc, offset + 50, 8, 5, u"2", 2);
            if (edges) {
                DrawCellText(dc, offset + 59, 8, 4, u"小口", 1, 2);
                DrawUnitText(dc, offset + 59, 8, 5, u"2", 2);
            }
        }
        for (long long k = 0; k < end - start; ++k) {
            const int row = 6 + static_cast<int>(k / 2);
            const int c = static_cast<int>(k % 2) * 67 + 2;
            double opening = 0.0, edge = 0.0;
            const SArray<int> found = areas(objects[static_cast<int>(start + k)], opening, edge);
            if (found.GetSize() > 0) {
                const SOpeningMoldData* first = report->m_OpeningData[found[0]];
                DrawCellText(dc, c, 20, row, first->GetName(), 0, 2);
                DrawCellText(dc, c + 21, 10, row, first->GetListName(), 1, 2);
                DrawCellText(dc, c + 32, 15, row, first->GetListSize(), 1, 2);
            }
            DrawCellText(dc, c + 48, 8, row, FormatQuantityText(opening), 2, 2);
            if (edges)
                DrawCellText(dc, c + 57, 8, row, FormatQuantityText(edge), 2, 2);
        }
    }
    rows = 4 + 3 + static_cast<int>((end - start + 1) / 2);
    if (m_nRowsPerPage >= rows + 4) {
        double openingSum = 0.0, edgeSum = 0.0;
        for (int i = 0; i < static_cast<int>(n); ++i) {
            double opening = 0.0, edge = 0.0;
            areas(objects[i], opening, edge);
            openingSum += opening;
            edgeSum += edge;
        }
        DrawCellText(dc, 1, 10, rows, u"小計", 0, 3);
        DrawCellText(dc, 3, 10, rows + 1, u"開口", 1, 3);
        DrawCellText(dc, 3, 9, rows + 3, FormatQuantityText(openingSum), 2, 3);
        if (edges) {
            DrawCellText(dc, 13, 10, rows + 1, u"小口", 1, 3);
            DrawCellText(dc, 13, 9, rows + 3, FormatQuantityText(edgeSum), 2, 3);
        }
    }
    return rows;
}

int CMoldView::DrawDrainPage(CDC* dc, SDrainPage* page, int)
{
    return DrawStatementHeader(dc, page ? page->GetSpanID() : kAnyPageID, page ? page->GetFloorID() : kAnyPageID,
                               u"ミゾ");
}

bool CMoldView::GetObjectRowRect(DWORD objectID, CRect& rect)
{
    auto* page = dynamic_cast<SStatementPage*>(m_pCurrentPage);
    if (!page)
        return false;
    const SArray<DWORD> objects = GetPageObjects(page);
    for (int i = 0; i < static_cast<int>(objects.GetSize()); ++i) {
        if (objects[i] == objectID) {
            rect = GetCellRect((i % 2) * 67 + 2, 65, i / 2 + 6, 1);
            return true;
        }
    }
    return false;
}

bool CMoldView::HitTestObject(CPoint point, SObject*& solid)
{
    auto* page = dynamic_cast<SStatementPage*>(m_pCurrentPage);
    if (!page || !m_pDocument || !GetData() || !m_pDocument->GetObjectsData())
        return false;
    const SArray<DWORD>& selection = m_pDocument->GetSpanSelection();
    const DWORD span = selection.GetSize() > 0 ? selection[0] : page->GetSpanID();
    const SArray<DWORD> objects = GetPageObjects(page);
    for (int i = 0; i < static_cast<int>(objects.GetSize()); ++i) {
        CRect rect = GetCellRect((i % 2) * 67 + 2, 65, i / 2 + 6, 1);
        if (m_pDrawDC)
            m_pDrawDC->LPtoDP(&rect);
        if (!rect.PtInRect(point))
            continue;
        if (SObject* found = m_pDocument->FindObject(objects[i], span)) {
            solid = found;
            return true;
        }
    }
    return false;
}

// ---- summary pages ----

std::vector<SSummaryColumn> CMoldView::GetSummaryColumns(STitlePage* page, bool filtered) const
{
    std::vector<SSummaryColumn> columns;
    const SPageMaps* tree = dynamic_cast<SPageMaps*>(page->GetRoot());
    const SMoldReport* report = GetReport();
    if (page->m_nID <= 2) {
        for (int i = 0; i < static_cast<int>(m_aShownItems.GetSize()); ++i) {
            const int item = m_aShownItems[i];
            const double total = GetTotal(kAnyPageID, kAnyPageID, kAnyPart, item, tree);
            if (filtered && total > -0.0001 && total < 0.0001)
                continue;
            columns.push_back({report->m_ExtractData[item].GetName(), report->m_ExtractData[item].IsBracket(),
                               [this, item, tree](DWORD span, DWORD floor) {
                                   return GetTotal(span, floor, kAnyPart, item, tree);
                               }});
        }
        return columns;
    }
    for (int i = 0; i < static_cast<int>(m_aParts.GetSize()); ++i) {
        const int part = m_aParts[i];
        const double total = GetTotal(kAnyPageID, kAnyPageID, part, 0, tree);
        if (filtered && total > -0.0001 && total < 0.0001)
            continue;
        columns.push_back({i == 0 ? CStringW(u"全体") : PartName(GetData(), part), false,
                           [this, part, tree](DWORD span, DWORD floor) { return GetTotal(span, floor, part, 0, tree); }});
    }
    return columns;
}

SSummaryTable CMoldView::GetSummaryTable(STitlePage* page) const
{
    const SEstimationData* data = GetData();
    SSummaryTable table;
    table.tree = dynamic_cast<SPageMaps*>(page->GetRoot());
    table.spans = &m_aSpans;
    table.floors = &m_aFloors;
    table.pageSpan = page->GetSpanID();
    table.spanName = [data](DWORD id) { return data->m_Span.GetName(id); };
    table.floorName = [data](DWORD id) { return data->m_Floor.GetName(id); };
    table.bracketValues = true;
    table.blankAfterSubtotal = true;
    return table;
}

int CMoldView::DrawSummary(CDC* dc, STitlePage* page, int startRow, int pageIndex)
{
    if (!page || !GetData())
        return startRow;
    SSummaryLayout layout;
    layout.valueOffset = 6;
    layout.floorColumn = 2;
    layout.floorWidth = 30;
    layout.spanWidth = 30;
    layout.innerWidth = 30;
    layout.cutNames = true;
    const int row = dc ? startRow - pageIndex * m_nRowsPerPage : startRow;
    return GetSummaryTable(page).Draw(*this, dc, row, page->m_nID, GetSummaryColumns(page, true), layout);
}

int CMoldView::DrawFloorTable(CDC* dc, STitlePage* page, int startRow, int pageIndex)
{
    return DrawSummary(dc, page, startRow, pageIndex);
}

int CMoldView::DrawFloorSpanTable(CDC* dc, STitlePage* page, int startRow, int pageIndex)
{
    return DrawSummary(dc, page, startRow, pageIndex);
}

int CMoldView::DrawSpanFloorTable(CDC* dc, STitlePage* page, int startRow, int pageIndex)
{
    return DrawSummary(dc, page, startRow, pageIndex);
}

int CMoldView::DrawTitlePage(CDC* dc, STitlePage* page, int pageIndex)
{
    if (!page || !GetData())
        return 0;
    int rows = DrawCover(pageIndex == 0 ? dc : nullptr);
    switch (page->m_nID % 3) {
    case 0:
        rows = DrawFloorTable(dc, page, rows, pageIndex);
        break;
    case 1:
        rows = DrawFloorSpanTable(dc, page, rows, pageIndex);
        break;
    default:
        rows = DrawSpanFloorTable(dc, page, rows, pageIndex);
        break;
    }
    rows += DrawSpecialMentions(dc, rows, GetSpecialMentions(page));
    if (!dc)
        page->m_nPageCount = m_nRowsPerPage > 0 ? (rows - 1) / m_nRowsPerPage + 1 : 1;
    return rows;
}

bool CMoldView::ExportPageText(CStringW& out, STitlePage* page, const char16_t* separator, const char16_t* lineEnd)
{
    if (!page || !GetData())
        return false;
    GetSummaryTable(page).Write(out, page->m_nID, GetSummaryColumns(page, false), separator, lineEnd);
    return true;
}
