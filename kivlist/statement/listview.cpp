#include "kivlist/statement/listview.h"

#include <algorithm>
#include <vector>

#include "kivlist/document/buildingdoc.h"
#include "kivlist/statement/textexport.h"
#include "jobbook/project/projectdata.h"
#include "morv/numbers.h"

namespace {
// Remarks are placed in hundredths of a column.
constexpr long long kNoteUnitsPerColumn = 100;
constexpr long long kNoteUnitsPerRow = kNoteUnitsPerColumn * 9 / 5;
}  // namespace

CEstimationListView::CEstimationListView() = default;

CEstimationListView::~CEstimationListView() { DeletePageMaps(); }

SSpecialMentions* CEstimationListView::GetSpecialMentions(SPageMap*) { return nullptr; }

bool CEstimationListView::HitTestObject(CPoint, SObject*&) { return false; }

bool CEstimationListView::GetObjectRowRect(DWORD, CRect&) { return false; }

int CEstimationListView::DrawPage(CDC* dc, SPageMap* page, int pageIndex)
{
    if (!page)
        return 0;
    if (auto* title = dynamic_cast<STitlePage*>(page))
        return DrawTitlePage(dc, title, pageIndex);
    if (auto* index = dynamic_cast<SIndexPage*>(page))
        return DrawIndexPage(dc, index, pageIndex);
    if (auto* statement = dynamic_cast<SStatementPage*>(page))
        return DrawStatementPage(dc, statement, pageIndex);
    if (auto* opening = dynamic_cast<SOpeningPage*>(page))
        return DrawOpeningPage(dc, opening, pageIndex);
    if (auto* drain = dynamic_cast<SDrainPage*>(page))
        return DrawDrainPage(dc, drain, pageIndex);
    return 0;
}

int CEstimationListView::DrawTitlePage(CDC*, STitlePage*, int) { return 0; }

int CEstimationListView::DrawStatementPage(CDC*, SStatementPage*, int) { return 0; }

int CEstimationListView::DrawOpeningPage(CDC*, SOpeningPage*, int) { return 0; }

int CEstimationListView::DrawDrainPage(CDC*, SDrainPage*, int) { return 0; }

CStringW CEstimationListView::GetStatementTitle() { return CStringW(); }

CStringW CEstimationListView::GetPageName(SPageMap*) { return CStringW(); }

bool CEstimationListView::ExportPageText(CStringW&, STitlePage*, const char16_t*, const char16_t*) { return false; }

void CEstimationListView::OnUpdate(void*, LPARAM hint, CObject* object)
{
    switch (hint) {
    case kHintRebuild:
        m_pCurrentPage = nullptr;
        m_bHighlighted = false;
        UpdateScrollSizes();
        break;
    case kHintSelectPage:
        if (auto* page = dynamic_cast<SPageMap*>(object))
            SelectPage(page);
        break;
    default:
        break;
    }
}

void CEstimationListView::OnInitialUpdate() { UpdateScrollSizes(); }

int CEstimationListView::DrawPageHeader(CDC* dc, const CStringW& spanName, const CStringW& floorName)
{
    CStringW project, building;
    if (m_pDocument) {
        project = m_pDocument->GetProjectName();
        building = m_pDocument->GetBuildingName();
    }
    DrawCellText(dc, 33, 70, 0, u"工事名：" + project + u" " + building, 1, 3);
    DrawCellText(dc, 10, 50, 1, GetStatementTitle(), 0, 2);
    if (!spanName.IsEmpty())
        DrawCellText(dc, 70, 39, 1, u"スパン名：" + spanName, 0, 2);
    if (!floorName.IsEmpty())
        DrawCellText(dc, 110, 26, 1, u"階 名：" + floorName, 0, 2);
    return 3;
}

int CEstimationListView::DrawCoverPage(CDC* dc, int)
{
    const int rows = IsShowAddress() ? 13 : 11;
    if (!dc)
        return rows;
    CStringW project, building, kind, address;
    if (m_pDocument) {
        project = m_pDocument->GetProjectName();
        building = m_pDocument->GetBuildingName();
        kind = m_pDocument->GetKindName();
        if (m_pDocument->GetProject())
            address = m_pDocument->GetProject()->Address;
    }
    DrawCellText(dc, 0, kColumns, 1, GetStatementTitle(), 1, 7);
    if (!kind.IsEmpty())
        DrawCellText(dc, 0, kColumns, 3, u"(" + kind + u")", 1, 5);
    DrawCellText(dc, 33, 70, 5, u"工事名：" + project, 0, 4);
    DrawCellText(dc, 33, 70, 7, u"建物名：" + building, 0, 4);
    if (IsShowDate())
        DrawCellText(dc, 33, 70, 9, u"作成日：" + FormatDateTimeW(COleDateTime::GetCurrentTime(), FDT_DATE), 0, 2);
    if (IsShowAddress())
        DrawCellText(dc, 33, 70, 11, u"住所：" + address, 0, 2);
    return rows;
}

int CEstimationListView::DrawSpecialMentions(CDC* dc, int row, const SSpecialMentions* remarks)
{
    if (!remarks)
        return 0;
    long long bottom = 0;  // in note units below the row
    long long autoTop = 0;
    for (INT_PTR i = 0; i < remarks->GetSize(); ++i) {
        const SSpecialMention* note = remarks->GetAt(i);
        if (!note)
            continue;
        CRect position = note->GetPosition();
        long long top = position.top, height = position.Height();
        if (note->IsAutoPosition()) {
            // Automatically placed notes stand one below the other.
            top = autoTop;
            autoTop += height;
        }
        bottom = std::max(bottom, top + height);
        if (!dc || row < 0)
            continue;
        const long long cw = m_nColumnWidth;
        const long long originY = static_cast<long long>(row) * m_nRowHeight;
        auto y = [&](long long units) {
            return static_cast<int>(std::clamp<long long>(originY + units * cw / kNoteUnitsPerColumn, INT_MIN, INT_MAX));
        };
        CRect rect(static_cast<int>(position.left * cw / kNoteUnitsPerColumn), y(top),
                   static_cast<int>(position.right * cw / kNoteUnitsPerColumn), y(top + height));
        note->Draw(dc->GetSafeHdc(), rect);
        m_pDrawDC = dc;
    }
    return static_cast<int>((bottom + kNoteUnitsPerRow - 1) / kNoteUnitsPerRow);
}

int CEstimationListView::DrawIndexPage(CDC* dc, SIndexPage* page, int)
{
    int row = DrawPageHeader(dc, CStringW(), CStringW());
    DrawCellText(dc, 0, kColumns, row, u"目次", 1, 4);
    row += 2;
    SPageMap* root = page ? page->GetRoot() : nullptr;
    auto* tree = dynamic_cast<SPageMaps*>(root);
    if (!tree)
        return row;
    // The statement pages with their first page numbers, each under the
    // names of the span and floor groups it lies in; the summary pages
    // and the contents themselves are not listed, nor a page without a name.
    constexpr int kNameColumn = 20, kNameWidth = 80, kIndent = 3;
    std::vector<SPageMaps*> headed;  // the groups whose names stand above
    const SPageList pages = tree->GetPages(kAnyPageID, kAnyPageID, true);
    for (INT_PTR i = 0; i < pages.GetSize(); ++i) {
        SPageMap* p = pages[i];
        if (p->IsKindOf(RUNTIME_CLASS(SIndexPage)) || p->IsKindOf(RUNTIME_CLASS(STitlePage)))
            continue;
        const CStringW name = GetPageName(p);
        if (name.IsEmpty())
            continue;
        std::vector<SPageMaps*> groups;
        for (SPageMaps* g = p->GetParent(); g && g != tree; g = g->GetParent())
            groups.insert(groups.begin(), g);
        int depth = 0;
        for (SPageMaps* g : groups) {
            if (depth < static_cast<int>(headed.size()) && headed[depth] == g) {
                ++depth;
                continue;
            }
            headed.resize(depth);
            headed.push_back(g);
            const CStringW heading = GetPageName(g);
            if (!heading.IsEmpty()) {
                DrawCellText(dc, kNameColumn + kIndent * depth, kNameWidth - kIndent * depth, row, heading, 0, 3);
                ++row;
            }
            ++depth;
        }
        headed.resize(groups.size());
        CStringW number;
        number.Format(u"%d", p->m_nFirstPage + 1);
        DrawCellText(dc, kNameColumn + kIndent * depth, kNameWidth - kIndent * depth, row, name, 0, 2);
        DrawCellText(dc, kNameColumn + kNameWidth, 16, row, number, 2, 2);
        ++row;
    }
    if (page)
        page->m_nPageCount = 1;
    return row;
}

int CEstimationListView::AddPageMaps(SPageMaps* root)
{
    if (!root)
        return -1;
    return static_cast<int>(m_aPageMaps.Add(root));
}

void CEstimationListView::DeletePageMaps()
{
    for (INT_PTR i = 0; i < m_aPageMaps.GetSize(); ++i)
        delete m_aPageMaps[i];
    m_aPageMaps.RemoveAll();
    m_pCurrentPage = nullptr;
    m_bHighlighted = false;
}

bool CEstimationListView::SelectPage(SPageMap* page)
{
    if (!page || page->IsGroup() || page->IsKindOf(RUNTIME_CLASS(SIndexPage)))
        return false;
    m_pCurrentPage = page;
    m_bHighlighted = false;
    m_rcHighlight = CRect();
    UpdateScrollSizes();
    return true;
}

CSize CEstimationListView::UpdateScrollSizes()
{
    int rows = m_pCurrentPage ? DrawPage(nullptr, m_pCurrentPage, 0) : 0;
    long long height = static_cast<long long>(std::max(rows, 0)) * m_nRowHeight + 200;
    m_sizeScroll = CSize(kColumns * m_nColumnWidth + 200, static_cast<int>(std::min<long long>(height, INT_MAX)));
    return m_sizeScroll;
}

void CEstimationListView::HighlightSelectedObject(CDC* dc)
{
    if (!dc)
        return;
    if (m_bHighlighted) {
        dc->InvertRect(&m_rcHighlight);
        m_bHighlighted = false;
    }
    CRect rect;
    if (m_pCurrentPage && m_dwSelectedObject != 0x7fffffff && GetObjectRowRect(m_dwSelectedObject, rect)) {
        dc->InvertRect(&rect);
        m_rcHighlight = rect;
        m_bHighlighted = true;
    }
}

bool CEstimationListView::GetExportText(CStringW& out, const char16_t* separator, const char16_t* lineEnd)
{
    auto* page = dynamic_cast<STitlePage*>(m_pCurrentPage);
    if (!page)
        return false;
    out.Empty();
    return ExportPageText(out, page, separator, lineEnd);
}

bool CEstimationListView::OnExportCsv(const char16_t* path)
{
    CStringW text;
    if (!GetExportText(text, statement_export::kCsvSeparator, statement_export::kCsvLineEnd))
        return false;
    return statement_export::WriteCsvFile(path, text);
}

bool CEstimationListView::OnExportClipboard()
{
    CStringW text;
    if (!GetExportText(text, statement_export::kClipboardSeparator, statement_export::kClipboardLineEnd))
        return false;
    return SStatementClipboard::Current().SetText(text);
}
