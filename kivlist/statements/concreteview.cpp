#include "kivlist/statements/concreteview.h"

#include <algorithm>
#include <unordered_map>

#include "jobbook/estimation/concretereport.h"
#include "jobbook/estimation/estimationdata.h"
#include "kivlist/document/buildingdoc.h"
#include "kivlist/statement/quantitytext.h"

namespace {

constexpr int kAnyPart = static_cast<int>(kAnyPageID);
constexpr double kCubicMetre = 1e-9;
// Volumes below this (cubic millimetres) count as none.
constexpr double kNoVolume = 0.0001;

}  // namespace

CConcreteView::~CConcreteView() { FreeVolumeTable(); }

SEstimationData* CConcreteView::GetData() const { return m_pDocument ? m_pDocument->GetEstimationData() : nullptr; }

void CConcreteView::OnUpdate(void* sender, LPARAM hint, CObject* object)
{
    const SEstimationData* data = GetData();
    if (!data || !data->IsConcreteReportEnabled()) {
        m_bCloseRequested = true;
        return;
    }
    IndexRecords();
    if (hint == kHintRebuild) {
        BuildLists();
        DeletePageMaps();
        BuildVolumeTable();
        BuildTrees();
    } else if (hint == kHintRepaint) {
        BuildVolumeTable();
        UpdateScrollSizes();
    }
    CEstimationListView::OnUpdate(sender, hint, object);
}

void CConcreteView::IndexRecords()
{
    const SEstimationData* data = GetData();
    m_Records.Clear();
    m_Openings.Clear();
    if (data) {
        m_Records.Build(data->m_ConcreteReport.m_ConcreteData);
        m_Openings.Build(data->m_ConcreteReport.m_OpeningData);
    }
}

const estimation::SRecordIndex& CConcreteView::Records() const
{
    const SEstimationData* data = GetData();
    m_Records.Refresh(data ? &data->m_ConcreteReport.m_ConcreteData : nullptr);
    return m_Records;
}

const estimation::SRecordIndex& CConcreteView::Openings() const
{
    const SEstimationData* data = GetData();
    m_Openings.Refresh(data ? &data->m_ConcreteReport.m_OpeningData : nullptr);
    return m_Openings;
}

double CConcreteView::Volume(DWORD spanID, DWORD floorID, int parts) const
{
    const SConcreteReport& report = GetData()->m_ConcreteReport;
    double volume = 0.0;
    Records().ForEach(spanID, floorID, parts, [&](int label) { volume += report.m_ConcreteData[label]->GetVolume(); });
    return volume;
}

void CConcreteView::BuildLists()
{
    const SEstimationData* data = GetData();
    const SConcreteReport& report = data->m_ConcreteReport;
    m_aFloors.RemoveAll();
    data->m_Floor.GetIDs(m_aFloors, 4);
    KeepListIDs(m_aFloors, [&](DWORD floor) { return !(Volume(kAnyPageID, floor, kAnyPart) < kNoVolume); });
    BuildPartList(m_aParts, [&](int code) { return Volume(kAnyPageID, kAnyPageID, code) > kNoVolume; });

    m_aSpans.RemoveAll();
    const SArray<DWORD>& selection = m_pDocument->GetSpanSelection();
    for (int i = 0; i < m_pDocument->GetSpanCount(); ++i) {
        const DWORD span = m_pDocument->GetSpanID(i);
        const bool selected = selection.GetSize() == 0 || FindListIndex(selection, span) >= 0;
        if (selected && Volume(span, kAnyPageID, kAnyPart) > kNoVolume)
            m_aSpans.Add(span);
    }

    // The volume of every kind, each added in the order of the records.
    std::unordered_map<DWORD, double> byKind;
    for (int i = 0; i < static_cast<int>(report.m_ConcreteData.GetSize()); ++i)
        byKind[report.GetConcreteID(*report.m_ConcreteData[i])] += report.m_ConcreteData[i]->GetVolume();
    m_aKinds.RemoveAll();
    data->m_Concrete.GetListIDs(m_aKinds);
    KeepListIDs(m_aKinds, [&](DWORD kind) {
        if (data->m_Concrete.IsExclude(kind))
            return false;
        if (kind == kAnyPageID)
            return Volume(kAnyPageID, kAnyPageID, kAnyPart) != 0.0;
        const auto it = byKind.find(kind);
        return it != byKind.end() && it->second != 0.0;
    });
}

void CConcreteView::BuildVolumeTable()
{
    const SEstimationData* data = GetData();
    m_Table.Reset(static_cast<int>(m_aSpans.GetSize()), static_cast<int>(m_aFloors.GetSize()),
                  static_cast<int>(m_aKinds.GetSize()));
    if (!data || m_Table.IsEmpty())
        return;
    const SConcreteReport& report = data->m_ConcreteReport;
    for (int i = 0; i < static_cast<int>(report.m_ConcreteData.GetSize()); ++i) {
        const SConcreteData* record = report.m_ConcreteData[i];
        const int s = FindListIndex(m_aSpans, record->GetSpanID());
        const int f = FindListIndex(m_aFloors, record->GetFloorID());
        const int k = FindListIndex(m_aKinds, report.GetConcreteID(*record));
        const int p = record->GetParts();
        if (s < 0 || f < 0 || k < 0 || p < 0 || p >= SQuantityTable::kParts)
            continue;
        m_Table.Cells(s, f, p)[k] += record->GetVolume() * kCubicMetre;
    }
}

double CConcreteView::GetVolumeTotal(DWORD spanID, DWORD floorID, int parts, DWORD kindID, const SPageMaps* tree) const
{
    const SEstimationData* data = GetData();
    const int s = FindListIndex(m_aSpans, spanID);
    const int f = FindListIndex(m_aFloors, floorID);
    const int k = FindListIndex(m_aKinds, kindID);
    if (!data || s == -2 || f == -2 || k == -2)
        return 0.0;
    const int kinds = static_cast<int>(m_aKinds.GetSize());
    return m_Table.Sum(s, f, parts, tree, m_aSpans, m_aFloors, true, [&](const double* cells) {
        if (k >= 0)
            return RoundQuantity(cells[k]);
        double sum = 0.0;
        for (int i = 0; i < kinds; ++i)
            if (!data->m_Concrete.IsBracket(m_aKinds[i]))
                sum += RoundQuantity(cells[i]);
        return sum;
    });
}

void CConcreteView::BuildTrees()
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

CStringW CConcreteView::GetStatementTitle() { return u"≡コンクリート計算書≡"; }

CStringW CConcreteView::GetPageName(SPageMap* page)
{
    const SEstimationData* data = GetData();
    if (!page || !data)
        return CStringW();
    if (auto* span = dynamic_cast<SSpanPage*>(page))
        return data->m_Span.GetName(span->m_dwSpanID);
    if (auto* floor = dynamic_cast<SFloorPage*>(page))
        return data->m_Floor.GetName(floor->m_dwFloorID);
    if (dynamic_cast<SStatementPage*>(page))
        return page->m_nID >= 0 && page->m_nID < static_cast<int>(data->m_Parts.GetSize()) ? data->m_Parts[page->m_nID]
                                                                                          : CStringW();
    if (dynamic_cast<SOpeningPage*>(page))
        return u"建具開口";
    return CStringW();
}

SSpecialMentions* CConcreteView::GetSpecialMentions(SPageMap* page)
{
    SEstimationData* data = GetData();
    auto* title = dynamic_cast<STitlePage*>(page);
    if (!data || !title)
        return nullptr;
    return title->m_nID <= 2 ? &data->m_ConcreteReport.m_SpecialMention1 : &data->m_ConcreteReport.m_SpecialMention2;
}

int CConcreteView::DrawConcretePageHeader(CDC* dc, DWORD spanID, DWORD floorID, const CStringW& partText)
{
    const SEstimationData* data = GetData();
    if (!dc || !data)
        return 4;
    DrawPageHeader(dc, spanID == kAnyPageID ? CStringW() : data->m_Span.GetName(spanID), data->m_Floor.GetName(floorID));
    if (!partText.IsEmpty())
        DrawCellText(dc, 110, 26, 2, u"部位名：" + partText, 0, 2);
    return 4;
}

void CConcreteView::DrawHeadings(CDC* dc, int row, const char16_t* quantity)
{
    for (int h : {0, 67}) {
        DrawCellText(dc, h + 2, 29, row, u"場 所 名", 0, 2);
        DrawCellText(dc, h + 32, 10, row, u"部材名", 1, 2);
        DrawCellText(dc, h + 43, 15, row, u"リ ス ト", 1, 2);
        DrawCellText(dc, h + 59, 8, row, quantity, 1, 2);
        DrawUnitText(dc, h + 59, 8, row + 1, u"3", 2);
    }
}

SArray<DWORD> CConcreteView::GetPageObjects(SPageMap* page) const
{
    const SEstimationData* data = GetData();
    if (!data || !page)
        return {};
    const DWORD s = page->GetSpanID();
    const DWORD f = page->GetFloorID();
    if (dynamic_cast<SOpeningPage*>(page))
        return s == kAnyPageID ? Openings().GetObjectIDs(m_aSpans, f, kAnyPart) : Openings().GetObjectIDs(s, f, kAnyPart);
    return s == kAnyPageID ? Records().GetObjectIDs(m_aSpans, f, page->m_nID) : Records().GetObjectIDs(s, f, page->m_nID);
}

int CConcreteView::DrawStatementPage(CDC* dc, SStatementPage* page, int pageIndex)
{
    const SEstimationData* data = GetData();
    if (!page || !data)
        return 0;
    const SConcreteReport& report = data->m_ConcreteReport;
    const DWORD s = page->GetSpanID();
    const DWORD f = page->GetFloorID();
    const SArray<DWORD> objects = GetPageObjects(page);
    const long long n = objects.GetSize();
    const long long m = (n + 1) / 2;
    const int kinds = static_cast<int>(m_aKinds.GetSize());
    const long long k5 = ((kinds + 12) / 13) * 5;
    int d = 4;
    const long long e = std::max<long long>(1, static_cast<long long>(m_nRowsPerPage) - d - 2);
    page->m_nPageCount = static_cast<int>((m + k5) / e + 1);
    if (!dc)
        return static_cast<int>(d + m + 3 + k5);

    DrawConcretePageHeader(dc, s, f, GetPageName(page));
    const long long start = std::min<long long>(n, 2 * e * pageIndex);
    const long long end = std::min<long long>(n, 2 * e * (pageIndex + 1));
    const long long c = end - start;
    if (c > 0) {
        DrawVerticalRules(dc, 67, 2, d, static_cast<int>((c + 1) / 2) + 2, 1);
        DrawHeadings(dc, d, u"積算");
        for (long long k = 0; k < c; ++k) {
            const DWORD material = objects[static_cast<int>(start + k)];
            const int row = d + 2 + static_cast<int>(k / 2);
            const int h = static_cast<int>(k % 2) * 67;
            const SArray<int> found = Records().Find(m_aSpans, material);
            double volume = 0.0;
            for (int i = 0; i < static_cast<int>(found.GetSize()); ++i) {
                const SConcreteData* record = report.m_ConcreteData[found[i]];
                if (s == kAnyPageID || record->GetSpanID() == s)
                    volume += record->GetVolume();
            }
            if (found.GetSize() > 0) {
                const SConcreteData* first = report.m_ConcreteData[found[0]];
                DrawCellText(dc, h + 2, 29, row, first->GetName(), 0, 2);
                DrawCellText(dc, h + 32, 10, row, first->GetListName(), 1, 2);
                DrawCellText(dc, h + 43, 15, row, first->GetListSize(), 1, 2);
            }
            DrawCellText(dc, h + 59, 8, row, FormatQuantityText(volume * kCubicMetre), 2, 2);
        }
        d += static_cast<int>((c + 1) / 2) + 3;
    }
    if (static_cast<long long>((kinds + 12) / 13) * 3 + d < m_nRowsPerPage) {
        DrawCellText(dc, 1, 10, d, u"部位小計", 0, 3);
        for (int i = 0; i < kinds; ++i) {
            const int t = d + 4 * (i / 13);
            const int o = 10 * (i % 13);
            DrawWrappedText(dc, o + 3, 10, t + 1, 2, data->m_Concrete.GetName(m_aKinds[i]), 1, 3);
            DrawCellText(dc, o + 3, 9, t + 3, FormatQuantityText(GetVolumeTotal(s, f, page->m_nID, m_aKinds[i], nullptr)),
                         2, 3);
        }
    }
    return d;
}

int CConcreteView::DrawOpeningPage(CDC* dc, SOpeningPage* page, int pageIndex)
{
    const SEstimationData* data = GetData();
    if (!page || !data)
        return 0;
    const SConcreteReport& report = data->m_ConcreteReport;
    const SArray<DWORD> objects = GetPageObjects(page);
    const long long n = objects.GetSize();
    const long long m = (n + 1) / 2;
    int d = 4;
    const long long e = std::max<long long>(1, static_cast<long long>(m_nRowsPerPage) - d - 4);
    page->m_nPageCount = static_cast<int>(m / e + 1);
    if (!dc)
        return static_cast<int>(d + m + 2);

    DrawConcretePageHeader(dc, page->GetSpanID(), page->GetFloorID(), u"建具開口");
    const long long start = std::min<long long>(n, 2 * e * pageIndex);
    const long long end = std::min<long long>(n, 2 * e * (pageIndex + 1));
    const long long c = end - start;
    if (c > 0) {
        DrawVerticalRules(dc, 67, 2, d, static_cast<int>((c + 1) / 2) + 2, 1);
        DrawHeadings(dc, d, u"開口");
        for (long long k = 0; k < c; ++k) {
            const int row = d + 2 + static_cast<int>(k / 2);
            const int h = static_cast<int>(k % 2) * 67;
            const SArray<int> found = Openings().Find(objects[static_cast<int>(start + k)]);
            double volume = 0.0;
            for (int i = 0; i < static_cast<int>(found.GetSize()); ++i)
                volume += report.m_OpeningData[found[i]]->GetOpeningVolume();
            if (found.GetSize() > 0) {
                const SOpeningConcreteData* first = report.m_OpeningData[found[0]];
                DrawCellText(dc, h + 2, 29, row, first->GetName(), 0, 2);
                DrawCellText(dc, h + 32, 10, row, first->GetListName(), 1, 2);
                DrawCellText(dc, h + 43, 15, row, first->GetListSize(), 1, 2);
            }
            DrawCellText(dc, h + 59, 8, row, FormatQuantityText(volume * kCubicMetre), 2, 2);
        }
        d += static_cast<int>((c + 1) / 2) + 2;
    }
    return d;
}

bool CConcreteView::GetObjectRowRect(DWORD objectID, CRect& rect)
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

bool CConcreteView::HitTestObject(CPoint point, SObject*& solid)
{
    auto* page = dynamic_cast<SStatementPage*>(m_pCurrentPage);
    if (!page || !m_pDocument || !GetData() || !m_pDocument->GetObjectsData())
        return false;
    const SArray<DWORD> objects = GetPageObjects(page);
    for (int i = 0; i < static_cast<int>(objects.GetSize()); ++i) {
        CRect rect = GetCellRect((i % 2) * 67 + 2, 65, i / 2 + 6, 1);
        if (m_pDrawDC)
            m_pDrawDC->LPtoDP(&rect);
        if (!rect.PtInRect(point))
            continue;
        if (SObject* found = m_pDocument->FindObject(objects[i], page->GetSpanID())) {
            solid = found;
            return true;
        }
    }
    return false;
}

// ---- summary pages ----

std::vector<SSummaryColumn> CConcreteView::GetSummaryColumns(STitlePage* page, bool filtered) const
{
    std::vector<SSummaryColumn> columns;
    const SEstimationData* data = GetData();
    const SPageMaps* tree = dynamic_cast<SPageMaps*>(page->GetRoot());
    auto passes = [&](double total) { return !filtered || total <= -0.0001 || total >= 0.0001; };
    if (page->m_nID <= 2) {
        SArray<DWORD> kinds;
        kinds.Add(kAnyPageID);
        kinds.Append(m_aKinds);
        for (int i = 0; i < static_cast<int>(kinds.GetSize()); ++i) {
            const DWORD kind = kinds[i];
            if (i > 0 && !passes(GetVolumeTotal(kAnyPageID, kAnyPageID, kAnyPart, kind, tree)))
                continue;
            columns.push_back({i == 0 ? CStringW(u"全体") : data->m_Concrete.GetName(kind),
                               i > 0 && data->m_Concrete.IsBracket(kind), [this, kind, tree](DWORD span, DWORD floor) {
                                   return GetVolumeTotal(span, floor, kAnyPart, kind, tree);
                               }});
        }
        return columns;
    }
    for (int i = 0; i < static_cast<int>(m_aParts.GetSize()); ++i) {
        const int part = m_aParts[i];
        if (!passes(GetVolumeTotal(kAnyPageID, kAnyPageID, part, kAnyPageID, tree)))
            continue;
        const CStringW name = i == 0                                               ? CStringW(u"全体")
                              : part < static_cast<int>(data->m_Parts.GetSize()) ? data->m_Parts[part]
                                                                                   : CStringW();
        columns.push_back({name, false, [this, part, tree](DWORD span, DWORD floor) {
                               return GetVolumeTotal(span, floor, part, kAnyPageID, tree);
                           }});
    }
    return columns;
}

SSummaryTable CConcreteView::GetSummaryTable(STitlePage* page) const
{
    const SEstimationData* data = GetData();
    SSummaryTable table;
    table.tree = dynamic_cast<SPageMaps*>(page->GetRoot());
    table.spans = &m_aSpans;
    table.floors = &m_aFloors;
    table.pageSpan = page->GetSpanID();
    table.spanName = [data](DWORD id) { return data->m_Span.GetName(id); };
    table.floorName = [data](DWORD id) { return data->m_Floor.GetName(id); };
    table.singleHeadingEnd = page->m_nID >= 3;
    return table;
}

int CConcreteView::DrawSummary(CDC* dc, STitlePage* page, int startRow, int pageIndex)
{
    if (!page || !GetData())
        return startRow;
    const int row = dc ? startRow - pageIndex * m_nRowsPerPage : startRow;
    return GetSummaryTable(page).Draw(*this, dc, row, page->m_nID, GetSummaryColumns(page, true), SSummaryLayout());
}

int CConcreteView::DrawFloorSummary(CDC* dc, STitlePage* page, int startRow, int pageIndex)
{
    return DrawSummary(dc, page, startRow, pageIndex);
}

int CConcreteView::DrawFloorSpanSummary(CDC* dc, STitlePage* page, int startRow, int pageIndex)
{
    return DrawSummary(dc, page, startRow, pageIndex);
}

int CConcreteView::DrawSpanFloorSummary(CDC* dc, STitlePage* page, int startRow, int pageIndex)
{
    return DrawSummary(dc, page, startRow, pageIndex);
}

int CConcreteView::DrawTitlePage(CDC* dc, STitlePage* page, int pageIndex)
{
    if (!page || !GetData())
        return 0;
    int rows = DrawCoverPage(pageIndex == 0 ? dc : nullptr, 0);
    switch (page->m_nID % 3) {
    case 0:
        rows = DrawFloorSummary(dc, page, rows, pageIndex);
        break;
    case 1:
        rows = DrawFloorSpanSummary(dc, page, rows, pageIndex);
        break;
    default:
        rows = DrawSpanFloorSummary(dc, page, rows, pageIndex);
        break;
    }
    rows += DrawSpecialMentions(dc, rows, GetSpecialMentions(page));
    if (!dc)
        page->m_nPageCount = m_nRowsPerPage > 0 ? (rows - 1) / m_nRowsPerPage + 1 : 1;
    return rows;
}

bool CConcreteView::ExportPageText(CStringW& out, STitlePage* page, const char16_t* separator, const char16_t* lineEnd)
{
    if (!page || !GetData())
        return false;
    GetSummaryTable(page).Write(out, page->m_nID, GetSummaryColumns(page, false), separator, lineEnd);
    return true;
}
