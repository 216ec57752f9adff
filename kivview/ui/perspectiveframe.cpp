#include "kivview/ui/perspectiveframe.h"

#include <cmath>
#include <limits>

#include <QApplication>
#include <QEvent>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

#include "kivview/document/projectdoc.h"
#include "kivview/ui/app.h"
#include "kivview/ui/mainframe.h"
#include "kivview/ui/perspectiveview.h"
#include "kivview/ui/sectionview.h"
#include "kivview/scene/navigation.h"

std::function<QWidget*(CProjectDoc*, int, int)> CPerspectiveFrame::s_sectionFactory;

namespace {

const char16_t* KindText(int kind) { return kind == CProjectDoc::kActual ? u"実施工数量" : u"建築数量積算基準"; }

}  // namespace

// ---- splitter ----

CPerspectiveSplitter::CPerspectiveSplitter(CProjectDoc* document, const std::function<QWidget*(int, int)>& factory,
                                           QWidget* parent)
    : QWidget(parent), m_pDocument(document), m_factory(factory)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pRows = new QSplitter(Qt::Vertical, this);
    layout->addWidget(m_pRows);
    for (int r = 0; r < 2; ++r) {
        m_pColumns[r] = new QSplitter(Qt::Horizontal, m_pRows);
        m_pRows->addWidget(m_pColumns[r]);
        for (int c = 0; c < 2; ++c) {
            m_aSlots[r][c] = new QWidget(m_pColumns[r]);
            auto* slot = new QVBoxLayout(m_aSlots[r][c]);
            slot->setContentsMargins(0, 0, 0, 0);
            m_pColumns[r]->addWidget(m_aSlots[r][c]);
        }
        // The perspective's column stays; the second one may be squeezed away.
        m_pColumns[r]->setCollapsible(0, false);
        m_pColumns[r]->setCollapsible(1, true);
        connect(m_pColumns[r], &QSplitter::splitterMoved, this, [this, r](int, int) { OnColumnsMoved(r); });
    }
    m_pRows->setCollapsible(0, false);
    m_pRows->setCollapsible(1, true);
    connect(m_pRows, &QSplitter::splitterMoved, this, [this](int, int) { OnRowsMoved(); });
    m_aPanes[0][0] = CreateView(0, 0);
    Layout(true, true);
}

CPerspectiveSplitter::Rotation CPerspectiveSplitter::PaneRotation(int row, int col)
{
    const double keep = std::numeric_limits<double>::quiet_NaN();
    if (row == 0 && col == 0)
        return {45, -45, keep};
    if (row == 0)
        return {0, 0, keep};
    if (col == 0)
        return {-90, 0, 0};
    return {0, -90, keep};
}

QWidget* CPerspectiveSplitter::GetPane(int row, int col) const
{
    return row >= 0 && row < m_nRows && col >= 0 && col < m_nCols ? m_aPanes[row][col] : nullptr;
}

CPerspectiveView* CPerspectiveSplitter::GetPerspectiveView() const
{
    return dynamic_cast<CPerspectiveView*>(m_aPanes[0][0]);
}

QWidget* CPerspectiveSplitter::CreateView(int row, int col)
{
    QWidget* pane = nullptr;
    if ((row != 0 || col != 0) && m_factory)
        pane = m_factory(row, col);
    if (!pane) {
        CKivViewerApp* app = CKivViewerApp::Instance();
        pane = new CPerspectiveView(m_pDocument, app ? app->GetSceneOptions() : SSceneOptions());
    }
    pane->setMinimumSize(100, 100);
    if (auto* view = dynamic_cast<CPerspectiveView*>(pane)) {
        view->m_framesPerSecond = [] { return g_nFrameParSec; };
        const Rotation r = PaneRotation(row, col);
        SView& camera = view->GetScene().m_view;
        if (std::isnan(r.z))
            camera.SetXY(SRadian(r.x), SRadian(r.y));
        else
            camera.SetXYZ(SRadian(r.x), SRadian(r.y), SRadian(r.z));
    }
    return pane;
}

void CPerspectiveSplitter::SetSplit(int rows, int cols) { Split(rows, cols, true); }

void CPerspectiveSplitter::Split(int rows, int cols, bool share)
{
    rows = rows < 1 ? 1 : rows > 2 ? 2 : rows;
    cols = cols < 1 ? 1 : cols > 2 ? 2 : cols;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            const bool wanted = r < rows && c < cols;
            if (wanted && !m_aPanes[r][c])
                m_aPanes[r][c] = CreateView(r, c);
            else if (!wanted && m_aPanes[r][c] && (r || c)) {
                m_aPanes[r][c]->hide();
                m_aPanes[r][c]->deleteLater();
                m_aPanes[r][c]->setParent(nullptr);
                m_aPanes[r][c] = nullptr;
            }
        }
    const bool rowsChanged = rows != m_nRows, colsChanged = cols != m_nCols;
    m_nRows = rows;
    m_nCols = cols;
    Layout(share && rowsChanged, share && colsChanged);
}

void CPerspectiveSplitter::DeleteRow(int) { SetSplit(1, m_nCols); }

void CPerspectiveSplitter::DeleteColumn(int) { SetSplit(m_nRows, 1); }

void CPerspectiveSplitter::Layout(bool shareRows, bool shareCols)
{
    m_bArranging = true;
    // Sizes in proportion: the splitters spread them over their length.
    constexpr int kWhole = 1 << 16;
    if (shareRows || m_nRows == 1)
        m_pRows->setSizes(m_nRows == 2 ? QList<int>{kWhole / 2, kWhole / 2} : QList<int>{kWhole, 0});
    if (shareCols || m_nCols == 1)
        for (QSplitter* columns : m_pColumns)
            columns->setSizes(m_nCols == 2 ? QList<int>{kWhole / 2, kWhole / 2} : QList<int>{kWhole, 0});
    // A new pane takes the size of its place before it is shown: a section
    // pane fits the buildings into the size it has when it first shows.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            if (QWidget* pane = m_aPanes[r][c]; pane && pane->parentWidget() != m_aSlots[r][c]) {
                m_aSlots[r][c]->layout()->addWidget(pane);
                m_aSlots[r][c]->layout()->activate();
                pane->show();
            }
    m_bArranging = false;
}

void CPerspectiveSplitter::OnRowsMoved()
{
    if (m_bArranging)
        return;
    const bool open = m_pRows->sizes().value(1) > 0;
    if (open != (m_nRows == 2))
        Split(open ? 2 : 1, m_nCols, false);
}

void CPerspectiveSplitter::OnColumnsMoved(int row)
{
    if (m_bArranging)
        return;
    // Both rows' columns follow the bar that was dragged.
    const QList<int> sizes = m_pColumns[row]->sizes();
    m_bArranging = true;
    m_pColumns[1 - row]->setSizes(sizes);
    m_bArranging = false;
    const bool open = sizes.value(1) > 0;
    if (open != (m_nCols == 2))
        Split(m_nRows, open ? 2 : 1, false);
}

// ---- frame ----

CPerspectiveFrame::CPerspectiveFrame(CKivViewerApp* app, CProjectDoc* document) : m_pApp(app), m_pDocument(document)
{
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pTab = new QTabBar(body);
    m_pTab->setExpanding(false);
    layout->addWidget(m_pTab);
    m_pSplitter = new CPerspectiveSplitter(
        document,
        [document](int row, int col) { return s_sectionFactory ? s_sectionFactory(document, row, col) : nullptr; },
        body);
    layout->addWidget(m_pSplitter, 1);
    setWidget(body);
    setWindowTitle(QString::fromUtf16(u"パース図"));
    QObject::connect(m_pTab, &QTabBar::currentChanged, body, [this](int index) { OnTabChanged(index); });
    if (CPerspectiveView* view = GetPerspectiveView()) {
        view->m_onListsBuilt = [this](CPerspectiveView& v) {
            if (m_pApp && m_pApp->GetMainFrame())
                m_pApp->GetMainFrame()->OnListsBuilt(v);
        };
        view->installEventFilter(this);
    }
    // The pane that takes the focus becomes the active view.
    m_focusWatch = QObject::connect(qApp, &QApplication::focusChanged, body, [this](QWidget*, QWidget* now) {
        if (!now)
            return;
        for (int r = 0; r < m_pSplitter->GetRowCount(); ++r)
            for (int c = 0; c < m_pSplitter->GetColumnCount(); ++c)
                if (QWidget* pane = m_pSplitter->GetPane(r, c); pane && (pane == now || pane->isAncestorOf(now)))
                    m_pActivePane = pane;
    });
    UpdateTabs(document);
}

// The focus moves while the panes go: nobody is told any more.
CPerspectiveFrame::~CPerspectiveFrame() { QObject::disconnect(m_focusWatch); }

bool CPerspectiveFrame::Create(CPaneBayMDIFrameWnd* frame) { return CPaneBayMDIChildWnd::Create(frame); }

bool CPerspectiveFrame::PreCreateWindow()
{
    if (m_pApp)
        LoadWindowState(m_pApp->m_statePerspective);
    return true;
}

void CPerspectiveFrame::OnDestroy()
{
    if (m_pApp) {
        SaveWindowState(m_pApp->m_statePerspective);
        if (CPerspectiveView* view = GetPerspectiveView()) {
            SSceneOptions options = m_pApp->GetSceneOptions();
            view->GetScene().SaveLastSettings(options);
            m_pApp->TakeLastSettings(options);
        }
    }
}

CPerspectiveView* CPerspectiveFrame::GetPerspectiveView() const { return m_pSplitter->GetPerspectiveView(); }

QWidget* CPerspectiveFrame::ActivateNextPane(bool previous)
{
    std::vector<QWidget*> panes;
    int at = -1;
    for (int r = 0; r < m_pSplitter->GetRowCount(); ++r)
        for (int c = 0; c < m_pSplitter->GetColumnCount(); ++c)
            if (QWidget* pane = m_pSplitter->GetPane(r, c)) {
                if (pane->hasFocus() || pane->isAncestorOf(QApplication::focusWidget()))
                    at = static_cast<int>(panes.size());
                panes.push_back(pane);
            }
    if (panes.empty())
        return nullptr;
    const int n = static_cast<int>(panes.size());
    const int next = at < 0 ? 0 : (at + (previous ? n - 1 : 1)) % n;
    panes[next]->setFocus(Qt::OtherFocusReason);
    return panes[next];
}

bool CPerspectiveFrame::OnCommand(UINT id)
{
    if (id == kNextPane || id == kPreviousPane) {
        ActivateNextPane(id == kPreviousPane);
        return true;
    }
    if (id != kSplit)  // display, filter, zoom and navigation commands
        return RouteViewCommand(GetActivePane(), id);
    if (m_pSplitter->GetRowCount() == 1 && m_pSplitter->GetColumnCount() == 1)
        m_pSplitter->SetSplit(2, 2);
    else
        m_pSplitter->SetSplit(1, 1);
    return true;
}

bool CPerspectiveFrame::OnUpdateCommand(UINT id, bool& enabled)
{
    SCommandState state;
    if (!GetCommandState(id, state))
        return false;
    enabled = state.enabled;
    return true;
}

bool CPerspectiveFrame::GetCommandState(UINT id, SCommandState& state) const
{
    state = SCommandState();
    if (id == kSplit || id == kNextPane || id == kPreviousPane)
        return true;
    return GetPaneCommandState(GetActivePane(), id, state);
}

QWidget* CPerspectiveFrame::GetActivePane() const
{
    for (int r = 0; r < m_pSplitter->GetRowCount(); ++r)
        for (int c = 0; c < m_pSplitter->GetColumnCount(); ++c)
            if (m_pActivePane && m_pSplitter->GetPane(r, c) == m_pActivePane)
                return m_pActivePane;
    return GetPerspectiveView();
}

bool CPerspectiveFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The view's first size: the model is fitted in (no other view is told).
    if (event->type() == QEvent::Resize && !m_bFitted && watched == GetPerspectiveView()) {
        CPerspectiveView* view = GetPerspectiveView();
        if (view->width() > 0 && view->height() > 0) {
            m_bFitted = true;
            view->FitAll(false);
        }
    }
    return CPaneBayMDIChildWnd::eventFilter(watched, event);
}

void CPerspectiveFrame::UpdateTabs(CProjectDoc* document)
{
    if (!document)
        return;
    m_bUpdatingTabs = true;
    int i = 0;
    for (int kind : {CProjectDoc::kActual, CProjectDoc::kStandard}) {
        const bool here = i < m_pTab->count() && m_pTab->tabData(i).toInt() == kind;
        if (document->IsObjectsDataEmpty(kind)) {
            if (here)
                m_pTab->removeTab(i);
            continue;
        }
        if (!here) {
            m_pTab->insertTab(i, QString::fromUtf16(KindText(kind)));
            m_pTab->setTabData(i, kind);
        }
        if (kind == document->GetEstimationKind())
            m_pTab->setCurrentIndex(i);
        ++i;
    }
    m_bUpdatingTabs = false;
}

void CPerspectiveFrame::OnTabChanged(int index)
{
    if (m_bUpdatingTabs || index < 0 || !m_pDocument)
        return;
    const int kind = m_pTab->tabData(index).toInt();
    if (kind == m_pDocument->GetEstimationKind())
        return;
    m_pDocument->SetEstimationKind(kind);
    m_pDocument->UpdateAllViews(CProjectDoc::kHintAttributes);
}

void CPerspectiveFrame::OnUpdate(LPARAM hint)
{
    if (hint == CProjectDoc::kHintShown)
        if (CPerspectiveView* view = GetPerspectiveView())
            view->FitAll(true);
    for (int r = 0; r < m_pSplitter->GetRowCount(); ++r)
        for (int c = 0; c < m_pSplitter->GetColumnCount(); ++c) {
            QWidget* pane = m_pSplitter->GetPane(r, c);
            if (auto* view = dynamic_cast<CPerspectiveView*>(pane))
                view->OnUpdate(hint);
            else if (auto* section = dynamic_cast<CSectionView*>(pane))
                section->OnUpdate(hint);
        }
}
