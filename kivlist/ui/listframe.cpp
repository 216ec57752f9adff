#include "kivlist/ui/listframe.h"

#include <QMdiArea>
#include <QStyle>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QTabWidget>

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/project/buildingdata.h"
#include "jobbook/project/projectdata.h"
#include "kivlist/print/pagerender.h"
#include "kivlist/statement/listview.h"
#include "kivlist/statement/pagemap.h"
#include "kivlist/ui/pagewidget.h"
#include "kivlist/ui/planview.h"
#include "kivlist/ui/treeview.h"
#include "morv/ui/filedialog.h"
#include "morv/ui/savefile.h"
#include "platform/core/qstring_conv.h"
#include "platform/gfx/dc.h"
#include "platform/os/uihook.h"

namespace {

// Every leaf under the node (only the checked ones when marked), in tree
// order.
void CollectLeaves(SPageMap* node, SPageList& out, bool marked)
{
    if (auto* group = dynamic_cast<SPageMaps*>(node)) {
        for (int i = 0; i < group->GetSize(); ++i)
            CollectLeaves(group->GetAt(i), out, marked);
    } else if (node && (!marked || node->IsChecked())) {
        out.Add(node);
    }
}

void CollectMarked(SPageMap* node, SPageList& out) { CollectLeaves(node, out, true); }

// The printer of the PDF export: A4 landscape at the printer's high
// resolution.
void SetUpPdfPrinter(QPrinter& printer)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
}

// The printable size of a PDF export's sheet in device pixels, asked once.
QSize PdfSheetSize()
{
    static const QSize size = [] {
        QPrinter printer(QPrinter::HighResolution);
        SetUpPdfPrinter(printer);
        return QSize(printer.width(), printer.height());
    }();
    return size;
}

}  // namespace

CEstimationListFrame::CEstimationListFrame() = default;

CEstimationListFrame::~CEstimationListFrame() = default;

CStringW CEstimationListFrame::GetTitlePageName(int titleType) const
{
    return titleType % 6 < 3 ? u"種別集計" : u"部位別集計";
}

CStringW CEstimationListFrame::NodeName(SPageMap* node, int treeIndex) const
{
    // A root is named after its tree, also when it is the group of the only
    // span.
    if (!node->GetParent()) {
        static const char16_t* const kRoots[] = {u"全体", u"スパン/フロア", u"フロア/スパン"};
        return treeIndex >= 0 && treeIndex < 3 ? kRoots[treeIndex] : u"全体";
    }
    CStringW name = m_pView->GetPageName(node);
    if (!name.IsEmpty())
        return name;
    if (dynamic_cast<SIndexPage*>(node))
        return u"目次";
    if (dynamic_cast<STitlePage*>(node))
        return GetTitlePageName(node->m_nID);
    return name;
}

CStringW CEstimationListFrame::GetFrameTitle() const
{
    CStringW title;
    title.Format(u"%s - %s(%s)", m_document.GetBuildingName().GetString(), GetStatementName().GetString(),
                 m_document.GetKindName().GetString());
    return title;
}

bool CEstimationListFrame::Open(CPaneBayMDIFrameWnd* mainFrame, CEstimationListView* view, SProjectData* project,
                                SBuildingData* building, int kind)
{
    m_pView.reset(view);
    m_document.Bind(project, building, kind);
    m_dwBuildingID = building ? building->BuildingID : 0x7fffffff;
    view->SetDocument(&m_document);
    view->OnUpdate(nullptr, CEstimationListView::kHintRebuild, nullptr);
    if (IsCloseRequested())
        return false;

    m_pSplitter = new QSplitter(Qt::Horizontal);
    m_pTree = new CEstimationListTreeView(m_pSplitter);
    m_pTabs = new QTabWidget(m_pSplitter);
    m_pPage = new CStatementPageWidget(view, m_pTabs);
    m_pTabs->addTab(m_pPage, QString::fromUtf16(u"計算書"));
    if (GetPlanViewClass() != PlanView::None) {
        m_pPlans = new QTabWidget(m_pTabs);
        m_pPlans->setTabPosition(QTabWidget::South);
        m_pTabs->addTab(m_pPlans, QString::fromUtf16(u"平面図"));
    }
    if (HasDetailView()) {
        m_pDetail = new CObjectDetailView(&m_document, m_pTabs);
        m_pTabs->addTab(m_pDetail, QString::fromUtf16(u"詳細情報"));
    }
    m_pSplitter->setStretchFactor(1, 1);
    m_pSplitter->setSizes({200, 800});
    setWidget(m_pSplitter);
    setWindowTitle(ToQString(GetFrameTitle()));

    m_pTree->SetCheckHandler([this] { UpdateViews(CEstimationListView::kHintRepaint); });
    m_pTree->SetSelectHandler([this](SPageMap* node) { SelectPage(node); });
    m_pTree->SetPropertyHandler([this] { return HasProperty(); }, [this] { OnProperty(); });
    m_pPage->SetPickHandler([this](SObject* solid) { ShowObject(solid); });
    m_pPage->SetTurnHandler([this](int step) { return TurnPage(step); });

    AfterRebuild();
    SelectFirstPage();
    if (!Create(mainFrame))
        return false;
    KeepInsideArea();
    return true;
}

void CEstimationListFrame::KeepInsideArea()
{
    QMdiArea* area = mdiArea();
    if (!area || isMaximized() || isMinimized())
        return;
    const QRect inside = area->viewport()->rect();
    if (inside.isEmpty() || inside.contains(geometry()))
        return;
    // Cascaded below the other windows, as far as the area allows.
    int others = 0;
    for (QMdiSubWindow* w : area->subWindowList())
        others += w != this && w->isVisible() && !w->isMinimized();
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QSize size = geometry().size().boundedTo(inside.size());
    QPoint at(others * step, others * step);
    if (at.x() + size.width() > inside.width() || at.y() + size.height() > inside.height())
        at = QPoint(0, 0);
    setGeometry(QRect(at, size));
}

void CEstimationListFrame::UpdateViews(int hint)
{
    if (!m_pView)
        return;
    m_pView->OnUpdate(nullptr, hint, nullptr);
    if (hint == CEstimationListView::kHintRebuild) {
        AfterRebuild();
    } else if (m_pPage) {
        // The marks decide the page numbers of a contents page on the screen.
        if (auto* contents = dynamic_cast<SIndexPage*>(m_pPage->GetShownPage()))
            NumberPages(contents);
        m_pPage->Refresh();
    }
}

void CEstimationListFrame::NumberPages(SPageMap* node)
{
    if (!m_pView || !node)
        return;
    SPageList pages;
    CollectMarked(node->GetRoot(), pages);
    const QSize sheet = PdfSheetSize();
    SStatementRenderer(*m_pView).NumberPages(pages, sheet.width(), sheet.height());
}

void CEstimationListFrame::AfterRebuild()
{
    // The pages shown went with the old trees.
    if (m_pPage)
        m_pPage->ShowPage(nullptr);
    if (m_pTree)
        m_pTree->Fill(*m_pView, [this](SPageMap* node, int tree) { return NodeName(node, tree); });
    BuildPlans();
    if (m_pDetail)
        m_pDetail->ShowObject(nullptr);
    if (m_pPage)
        m_pPage->Refresh();
}

void CEstimationListFrame::BuildPlans()
{
    if (!m_pPlans)
        return;
    while (m_pPlans->count() > 0) {
        QWidget* w = m_pPlans->widget(0);
        m_pPlans->removeTab(0);
        delete w;
    }
    const SEstimationData* data = m_document.GetEstimationData();
    for (INT_PTR i = 0; i < m_pView->m_aFloors.GetSize(); ++i) {
        const DWORD floor = m_pView->m_aFloors[i];
        auto* plan = new CObjectView(&m_document, floor, GetPlanViewClass() == PlanView::EarthWork, m_pPlans);
        plan->SetPickHandler([this](SObject* solid) { ShowObject(solid); });
        m_pPlans->addTab(plan, data ? ToQString(data->m_Floor.GetName(floor)) : QString::number(floor));
    }
}

bool CEstimationListFrame::Rebind(SProjectData* project)
{
    SBuildingData* building = project ? project->GetBuilding(m_dwBuildingID) : nullptr;
    if (!building) {
        close();
        return false;
    }
    m_document.Bind(project, building, m_document.GetKind());
    UpdateViews(CEstimationListView::kHintRebuild);
    if (IsCloseRequested()) {
        close();
        return false;
    }
    return true;
}

void CEstimationListFrame::SetSpanSelection(DWORD spanID)
{
    SArray<DWORD> spans;
    if (spanID != kAnyPageID)
        spans.Add(spanID);
    m_document.SetSpanSelection(spans);
    UpdateViews(CEstimationListView::kHintRebuild);
    SelectFirstPage();
}

void CEstimationListFrame::SelectFirstPage()
{
    const SPageList pages = GetMarkedPages();
    for (INT_PTR p = 0; p < pages.GetSize(); ++p)
        if (SelectPage(pages[p]))
            return;
}

DWORD CEstimationListFrame::GetSpanSelection() const
{
    const SArray<DWORD>& spans = m_document.GetSpanSelection();
    return spans.GetSize() == 1 ? spans[0] : kAnyPageID;
}

bool CEstimationListFrame::SelectPage(SPageMap* node)
{
    if (!m_pView)
        return false;
    // The contents page is drawn in the page view but never becomes the
    // statement's current page.
    auto* contents = dynamic_cast<SIndexPage*>(node);
    if (!contents && !m_pView->SelectPage(node))
        return false;
    if (contents)
        NumberPages(contents);
    if (m_pPage)
        m_pPage->ShowPage(contents);
    if (m_pTree) {
        if (QTreeWidgetItem* item = m_pTree->ItemOf(node); item && m_pTree->currentItem() != item) {
            const QSignalBlocker block(m_pTree);
            m_pTree->setCurrentItem(item);
        }
    }
    if (m_pPage)
        m_pPage->Refresh();
    return true;
}

bool CEstimationListFrame::TurnPage(int step)
{
    SPageMap* shown = m_pPage ? m_pPage->GetShownPage() : nullptr;
    if (!shown || step == 0)
        return false;
    SPageList pages;
    CollectLeaves(shown->GetRoot(), pages, false);
    INT_PTR at = 0;
    while (at < pages.GetSize() && pages[at] != shown)
        ++at;
    for (INT_PTR i = at + step; at < pages.GetSize() && i >= 0 && i < pages.GetSize(); i += step)
        if (SelectPage(pages[i]))
            return true;
    return false;
}

SPageList CEstimationListFrame::GetMarkedPages() const
{
    SPageList pages;
    if (!m_pView || m_pView->GetPageMapsCount() == 0)
        return pages;
    // The tree of the page on the screen, also when that is a contents page
    // shown over the current page of another tree.
    SPageMap* shown = m_pPage ? m_pPage->GetShownPage() : m_pView->GetCurrentPage();
    SPageMap* root = shown ? shown->GetRoot() : m_pView->GetPageMaps(0);
    CollectMarked(root, pages);
    return pages;
}

int CEstimationListFrame::PrintMarkedPages(QPrinter& printer, int* total)
{
    if (total)
        *total = 0;
    if (!m_pView)
        return 0;
    const SPageList pages = GetMarkedPages();
    if (pages.GetSize() == 0)
        return 0;
    printer.setPageOrientation(QPageLayout::Landscape);
    const int width = printer.width(), height = printer.height();
    const int dpi = printer.resolution();
    const int columnWidth = m_pView->GetColumnWidth(), rowsPerPage = m_pView->GetRowsPerPage();
    SStatementRenderer renderer(*m_pView);
    // The sheets are numbered over all marked pages; a page range asked
    // for in the print dialog picks among them.
    const int sheetCount = renderer.NumberPages(pages, width, height);
    if (total)
        *total = sheetCount;
    const bool ranged = printer.printRange() == QPrinter::PageRange && !printer.pageRanges().isEmpty();
    const QPageRanges ranges = printer.pageRanges();
    auto wanted = [&](int sheet) { return !ranged || ranges.contains(sheet); };
    int chosen = 0;
    for (int sheet = 1; sheet <= sheetCount; ++sheet)
        chosen += wanted(sheet);
    if (chosen == 0)
        return 0;

    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    int sheet = 0, printed = 0;
    if (renderer.Layout(width, height)) {
        for (INT_PTR i = 0; i < pages.GetSize(); ++i) {
            const int count = renderer.CountSubPages(pages[i]);
            for (int sub = 0; sub < count; ++sub) {
                if (!wanted(++sheet))
                    continue;
                if (printed > 0)
                    printer.newPage();
                CDC dc;
                dc.AttachPainter(&painter, width, height, true, dpi);
                m_pView->DrawPage(&dc, pages[i], sub);
                dc.DetachPainter();
                ++printed;
            }
        }
    }
    painter.end();
    m_pView->SetDrawDC(nullptr);
    m_pView->SetColumnWidth(columnWidth);
    m_pView->SetRowsPerPage(rowsPerPage);
    if (m_pPage)
        m_pPage->Refresh();
    return printed;
}

int CEstimationListFrame::PrintMarkedPagesToPdf(const CStringW& path)
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdfPrinter(printer);
    printer.setOutputFileName(ToQString(path));
    printer.setDocName(ToQString(GetFrameTitle()));
    return PrintMarkedPages(printer);
}

bool CEstimationListFrame::ExportCsv(const CStringW& path) { return m_pView && m_pView->OnExportCsv(path.GetString()); }

bool CEstimationListFrame::ExportClipboard() { return m_pView && m_pView->OnExportClipboard(); }

bool CEstimationListFrame::SavePdf(const CStringW& path)
{
    return SaveFileThrough(path, [this](const CStringW& file) { return PrintMarkedPagesToPdf(file) > 0; });
}

bool CEstimationListFrame::SaveCsv(const CStringW& path)
{
    return SaveFileThrough(path, [this](const CStringW& file) { return ExportCsv(file); });
}

void CEstimationListFrame::ShowObject(SObject* solid)
{
    if (m_pDetail)
        m_pDetail->ShowObject(solid);
}

bool CEstimationListFrame::OnUpdateCommand(UINT id, bool& enabled)
{
    switch (id) {
    case kPrintCommand:
    case kPrintPdfCommand:
        enabled = GetMarkedPages().GetSize() > 0;
        return true;
    case kExportCsvCommand:
    case kExportClipboardCommand:
        // The summary page on the screen, not a contents page shown over it.
        enabled = m_pView && dynamic_cast<STitlePage*>(m_pView->GetCurrentPage()) != nullptr &&
                  (!m_pPage || m_pPage->GetShownPage() == m_pView->GetCurrentPage());
        return true;
    case kPropertyCommand:
        if (!HasProperty())
            return false;
        enabled = true;
        return true;
    default:
        if (!IsZoomCommand(id))
            return false;
        enabled = m_pPage != nullptr;
        return true;
    }
}

bool CEstimationListFrame::OnCommand(UINT id)
{
    switch (id) {
    case kPrintCommand: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        QPrintDialog dialog(&printer, this);
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                          QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
        if (dialog.exec() != QDialog::Accepted)
            return true;
        int total = 0;
        if (PrintMarkedPages(printer, &total) == 0 && printer.printRange() == QPrinter::PageRange) {
            const QPageRanges ranges = printer.pageRanges();
            CStringW text;
            text.Format(u"指定されたページ (%s) はありません。印刷できるページは 1 から %d までです。",
                        FromQString(ranges.toString()).GetString(), total);
            platform::ui::MessageBox(text, platform::os::ApplicationName(), MB_OK | MB_ICONEXCLAMATION);
        }
        return true;
    }
    case kPrintPdfCommand: {
        const CStringW path = AskSavePath(u"PDF出力", u"pdf", u"PDF (*.pdf)|*.pdf||");
        if (!path.IsEmpty())
            SavePdf(path);
        return true;
    }
    case kExportCsvCommand: {
        const CStringW path = AskSavePath(u"CSV出力", u"csv", u"CSVファイル (*.csv)|*.csv||");
        if (!path.IsEmpty())
            SaveCsv(path);
        return true;
    }
    case kExportClipboardCommand:
        ExportClipboard();
        return true;
    case kPropertyCommand:
        if (!HasProperty())
            return false;
        OnProperty();
        return true;
    default:
        return IsZoomCommand(id) && OnZoomCommand(id);
    }
}

CStringW CEstimationListFrame::AskSavePath(const char16_t* caption, const char16_t* extension, const char16_t* filter)
{
    CMorvFileDialog dialog(FALSE, extension, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
    dialog.m_strCaption = caption;
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : CStringW();
}

bool CEstimationListFrame::IsZoomCommand(UINT id) { return id >= kZoomInCommand && id <= kZoomFitPageCommand; }

bool CEstimationListFrame::OnZoomCommand(UINT id)
{
    if (!m_pPage)
        return false;
    switch (id) {
    case kZoomInCommand:
        m_pPage->ZoomIn();
        break;
    case kZoomOutCommand:
        m_pPage->ZoomOut();
        break;
    case kZoomActualCommand:
        m_pPage->SetZoom(100);
        break;
    case kZoomFitWidthCommand:
        m_pPage->SetZoom(m_pPage->GetFitWidthZoom());
        break;
    default:
        m_pPage->SetZoom(m_pPage->GetFitPageZoom());
        break;
    }
    return true;
}
