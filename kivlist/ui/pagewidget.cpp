#include "kivlist/ui/pagewidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "kivlist/statement/listview.h"
#include "object/solid.h"
#include "platform/gfx/dc.h"

namespace {

// Draws the view's current page with the painter; the draw context is
// dropped afterwards so that hit tests take logical points.
void DrawCurrentPage(CEstimationListView& view, QPainter& painter, int width, int height)
{
    SPageMap* page = view.GetCurrentPage();
    if (!page)
        return;
    CDC dc;
    dc.AttachPainter(&painter, width, height);
    view.DrawPage(&dc, page, 0);
    dc.DetachPainter();
    view.SetDrawDC(nullptr);
}

}  // namespace

CStatementPageWidget::CStatementPageWidget(CEstimationListView* view, QWidget* parent)
    : QAbstractScrollArea(parent), m_pView(view)
{
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, Qt::white);
    viewport()->setPalette(p);
}

void CStatementPageWidget::Refresh()
{
    UpdateScrollBars();
    viewport()->update();
}

void CStatementPageWidget::UpdateScrollBars()
{
    const CSize size = m_pView->GetScrollSize();
    horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(size.cx) - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(size.cy) - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(std::max(1, m_pView->GetRowHeight()));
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
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const CSize size = m_pView->GetScrollSize();
    DrawCurrentPage(*m_pView, painter, std::max<int>(size.cx, viewport()->width()),
                    std::max<int>(size.cy, viewport()->height()));
}

QImage CStatementPageWidget::RenderCurrentPage() const
{
    const CSize size = m_pView->GetScrollSize();
    QImage image(std::max<int>(size.cx, 1), std::max<int>(size.cy, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawCurrentPage(*m_pView, painter, image.width(), image.height());
    painter.end();
    return image;
}

SObject* CStatementPageWidget::PickObject(const QPoint& point)
{
    const CPoint logical(point.x() + horizontalScrollBar()->value(), point.y() + verticalScrollBar()->value());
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
