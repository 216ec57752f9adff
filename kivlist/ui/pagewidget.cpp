#include "kivlist/ui/pagewidget.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "kivlist/statement/listview.h"
#include "kivlist/statement/pagemap.h"
#include "object/solid.h"
#include "platform/gfx/dc.h"

namespace {

// The zoom steps, in percent.
constexpr int kZoomSteps[] = {25, 33, 50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};

// Draws the page with the painter: the device context's viewport origin
// scrolls and its world transform zooms the page. The draw context is
// dropped afterwards so that hit tests take logical points.
void DrawPage(CEstimationListView& view, SPageMap* page, QPainter& painter, const QSize& device, const QPoint& scroll,
              int zoom)
{
    if (!page)
        return;
    CDC dc;
    dc.AttachPainter(&painter, device.width(), device.height());
    if (zoom != 100) {
        dc.SetGraphicsMode(GM_ADVANCED);
        const FLOAT scale = static_cast<FLOAT>(zoom / 100.0);
        const XFORM xform{scale, 0, 0, scale, 0, 0};
        dc.SetWorldTransform(&xform);
    }
    dc.SetViewportOrg(-scroll.x(), -scroll.y());
    view.DrawPage(&dc, page, 0);
    dc.DetachPainter();
    view.SetDrawDC(nullptr);
}

int g_nSavedZoom = 100;

int Scaled(int logical, int zoom) { return static_cast<int>(std::min<long long>(INT_MAX, 1LL * logical * zoom / 100)); }

}  // namespace

CStatementPageWidget::CStatementPageWidget(CEstimationListView* view, QWidget* parent)
    : QAbstractScrollArea(parent), m_pView(view), m_nZoom(g_nSavedZoom)
{
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, Qt::white);
    viewport()->setPalette(p);
    setFocusPolicy(Qt::StrongFocus);
}

void CStatementPageWidget::Refresh()
{
    UpdateScrollBars();
    viewport()->update();
}

void CStatementPageWidget::ShowPage(SPageMap* page)
{
    if (page == m_pShownPage)
        return;
    m_pShownPage = page;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    Refresh();
}

SPageMap* CStatementPageWidget::GetShownPage() const
{
    return m_pShownPage ? m_pShownPage : m_pView->GetCurrentPage();
}

QSize CStatementPageWidget::GetPageSize() const
{
    if (!m_pShownPage) {
        const CSize size = m_pView->GetScrollSize();
        return QSize(size.cx, size.cy);
    }
    // Measured as the view measures its current page.
    const long long rows = std::max(m_pView->DrawPage(nullptr, m_pShownPage, 0), 0);
    const long long height = rows * m_pView->GetRowHeight() + 200;
    return QSize(CEstimationListView::kColumns * m_pView->GetColumnWidth() + 200,
                 static_cast<int>(std::min<long long>(height, INT_MAX)));
}

void CStatementPageWidget::UpdateScrollBars()
{
    const QSize size = GetPageSize();
    const int width = Scaled(size.width(), m_nZoom), height = Scaled(size.height(), m_nZoom);
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(std::max(1, Scaled(2 * m_pView->GetColumnWidth(), m_nZoom)));
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(std::max(1, Scaled(m_pView->GetRowHeight(), m_nZoom)));
}

void CStatementPageWidget::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    UpdateScrollBars();
}

void CStatementPageWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    DrawPage(*m_pView, GetShownPage(), painter, viewport()->size(),
             QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), m_nZoom);
}

QImage CStatementPageWidget::RenderCurrentPage() const
{
    const QSize size = GetPageSize();
    QImage image(std::max(size.width(), 1), std::max(size.height(), 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawPage(*m_pView, GetShownPage(), painter, image.size(), QPoint(), 100);
    painter.end();
    return image;
}

SObject* CStatementPageWidget::PickObject(const QPoint& point)
{
    if (m_pShownPage)
        return nullptr;
    const CPoint logical((point.x() + horizontalScrollBar()->value()) * 100 / m_nZoom,
                         (point.y() + verticalScrollBar()->value()) * 100 / m_nZoom);
    SObject* solid = nullptr;
    if (!m_pView->HitTestObject(logical, solid) || !solid)
        return nullptr;
    m_pView->m_dwSelectedObject = solid->m_elementID;
    if (m_onPick)
        m_onPick(solid);
    viewport()->update();
    return solid;
}

void CStatementPageWidget::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        PickObject(e->position().toPoint());
    QAbstractScrollArea::mousePressEvent(e);
}

// ---- zoom ----

int CStatementPageWidget::NextZoom(int percent, bool in)
{
    if (in) {
        for (int step : kZoomSteps)
            if (step > percent)
                return step;
        return kMaxZoom;
    }
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
        if (*it < percent)
            return *it;
    return kMinZoom;
}

void CStatementPageWidget::SetZoom(int percent, const QPoint* anchor)
{
    percent = std::clamp(percent, kMinZoom, kMaxZoom);
    if (percent == m_nZoom)
        return;
    const QPoint at = anchor ? *anchor : viewport()->rect().center();
    const double x = (at.x() + horizontalScrollBar()->value()) * 100.0 / m_nZoom;
    const double y = (at.y() + verticalScrollBar()->value()) * 100.0 / m_nZoom;
    m_nZoom = percent;
    UpdateScrollBars();
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(x * m_nZoom / 100.0)) - at.x());
    verticalScrollBar()->setValue(static_cast<int>(std::lround(y * m_nZoom / 100.0)) - at.y());
    viewport()->update();
    g_nSavedZoom = m_nZoom;
}

int CStatementPageWidget::GetSavedZoom() { return g_nSavedZoom; }

void CStatementPageWidget::SetSavedZoom(int percent) { g_nSavedZoom = std::clamp(percent, kMinZoom, kMaxZoom); }

void CStatementPageWidget::ZoomIn() { SetZoom(NextZoom(m_nZoom, true)); }

void CStatementPageWidget::ZoomOut() { SetZoom(NextZoom(m_nZoom, false)); }

int CStatementPageWidget::GetFitWidthZoom() const
{
    const QSize size = GetPageSize();
    // The vertical scroll bar stays beside a page taller than the window.
    const int width = viewport()->width() - (verticalScrollBar()->isVisible() ? 0 : verticalScrollBar()->sizeHint().width());
    return std::clamp(width * 100 / std::max(size.width(), 1), kMinZoom, kMaxZoom);
}

int CStatementPageWidget::GetFitPageZoom() const
{
    const QSize size = GetPageSize();
    const int byWidth = maximumViewportSize().width() * 100 / std::max(size.width(), 1);
    const int byHeight = maximumViewportSize().height() * 100 / std::max(size.height(), 1);
    return std::clamp(std::min(byWidth, byHeight), kMinZoom, kMaxZoom);
}

// ---- wheel and keys ----

void CStatementPageWidget::wheelEvent(QWheelEvent* e)
{
    const int delta = e->angleDelta().y();
    if (delta == 0 || !(e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
        QAbstractScrollArea::wheelEvent(e);
        return;
    }
    e->accept();
    if (e->modifiers() & Qt::ControlModifier) {
        const QPoint at = e->position().toPoint();
        SetZoom(NextZoom(m_nZoom, delta > 0), &at);
        return;
    }
    // Shift+wheel: sideways, as many lines as the wheel turns.
    QScrollBar* bar = horizontalScrollBar();
    const int lines = delta * QApplication::wheelScrollLines() / 120;
    bar->setValue(bar->value() - lines * bar->singleStep());
}

void CStatementPageWidget::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Home:
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
        e->accept();
        return;
    case Qt::Key_End:
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
        e->accept();
        return;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
        // Past the end of a page the next one comes, shown from its top;
        // before the start the previous one, shown from its end; both at
        // their left edge, where the row labels are.
        const bool down = e->key() == Qt::Key_PageDown;
        QScrollBar* v = verticalScrollBar();
        if ((down ? v->value() >= v->maximum() : v->value() <= v->minimum()) && m_onTurn && m_onTurn(down ? 1 : -1)) {
            v->setValue(down ? v->minimum() : v->maximum());
            horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
            e->accept();
            return;
        }
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    default:
        QAbstractScrollArea::keyPressEvent(e);
    }
}
