#include "kivview/ui/sectionview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "kivview/buffer/setupprogress.h"
#include "kivview/document/projectdoc.h"
#include "kivview/section/sectioncut.h"
#include "kivview/section/sectiondraw.h"
#include "kivview/ui/perspectiveview.h"
#include "platform/gfx/dc.h"

CSectionView::CSectionView(CProjectDoc* document, int pane, const SSceneOptions& options, QWidget* parent)
    : QWidget(parent), m_pScene(std::make_unique<SPerspectiveScene>()) {
    m_pScene->SetDocument(document);
    m_pScene->SetOptions(options);
    Init(pane);
}

CSectionView::CSectionView(std::unique_ptr<SPerspectiveScene> scene, int pane, QWidget* parent)
    : QWidget(parent), m_pScene(std::move(scene)) {
    Init(pane);
}

CSectionView::~CSectionView() = default;

void CSectionView::Init(int pane) {
    m_pScene->m_dwFlags = 0;
    SetSectionPaneAngles(m_pScene->m_view, pane);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

GPoint3d CSectionView::Origin() const {
    return GetDocument() ? GetDocument()->m_ptOrigin : m_pScene->m_view.GetPointO();
}

void CSectionView::SetOrigin(const GPoint3d& origin) {
    if (GetDocument()) GetDocument()->m_ptOrigin = origin;
    m_pScene->m_view.SetPointO(origin);
}

void CSectionView::RefreshViews(LPARAM hint) {
    if (GetDocument())
        GetDocument()->UpdateAllViews(hint);
    else
        OnUpdate(hint);
}

void CSectionView::OnUpdate(LPARAM hint) {
    if (hint == CProjectDoc::kHintShown) {
        FitAll(false);
    }
    update();
}

void CSectionView::FitAll(bool notify) {
    if (!GetDocument() || !::FitAll(*m_pScene, *GetDocument(), width(), height())) return;
    if (notify)
        RefreshViews(CProjectDoc::kHintRepaint);
    else
        update();
}

void CSectionView::OnViewCommand(UINT id) {
    if (id == ID_CUT) {
        std::unique_ptr<ISetupProgress> progress = m_beginCutProgress ? m_beginCutProgress() : nullptr;
        m_pScene->m_view.SetPointO(Origin());
        CutSection(*m_pScene, m_drag.GetRect(), progress.get());
        if (!GetDocument()) update();
        return;
    }
    if (ExecuteSectionCommand(*m_pScene, id)) {
        update();
        return;
    }
    if (GetSectionCommandState(*m_pScene, id).handled) return;  // disabled here
    switch (ExecuteViewCommand(*m_pScene, id)) {
    case EViewEffect::kRebuild:
    case EViewEffect::kRepaint: update(); break;
    case EViewEffect::kRefreshAttributes: RefreshViews(CProjectDoc::kHintAttributes); break;
    case EViewEffect::kFitAll: FitAll(true); break;
    case EViewEffect::kNone: break;
    }
}

SCommandState CSectionView::GetCommandState(UINT id) const {
    const SSectionCommand sc = GetSectionCommandState(*m_pScene, id);
    if (sc.handled) return SCommandState{sc.enabled, sc.check};
    return GetViewCommandState(*m_pScene, id, false);
}

void CSectionView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const CRect client(0, 0, width(), height());
    const QColor back(GetRValue(SectionBackground()), GetGValue(SectionBackground()), GetBValue(SectionBackground()));
    painter.fillRect(rect(), back);
    CDC dc;
    dc.AttachPainter(&painter, width(), height());
    DrawSectionPane(&dc, *m_pScene, client);
    dc.DetachPainter();
}

void CSectionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_pScene->m_view.SetCenter(width() / 2.0, height() / 2.0);
}

void CSectionView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_bFitted) {
        m_bFitted = true;
        FitAll(false);
    }
}

void CSectionView::CancelDrag() {
    GPoint3d origin = Origin();
    const int kind = m_drag.Cancel(m_pScene->m_view, origin);
    SetOrigin(origin);
    if (kind == SViewDrag::kMove)
        RefreshViews(CProjectDoc::kHintRepaint);
    else if (kind != SViewDrag::kNone)
        update();
}

void CSectionView::mousePressEvent(QMouseEvent* event) {
    if (m_drag.IsActive()) {
        CancelDrag();
        return;
    }
    const QPoint p = event->position().toPoint();
    int kind = SViewDrag::kNone;
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton)
        kind = SViewDrag::kMove;
    else if (event->button() == Qt::RightButton)
        kind = SViewDrag::kRectangle;
    if (kind == SViewDrag::kNone) return;
    m_pScene->m_view.SetPointO(Origin());
    m_drag.Begin(kind, CPoint(p.x(), p.y()), m_pScene->m_view, Origin());
}

void CSectionView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_drag.IsActive()) return;
    const QPoint p = event->position().toPoint();
    GPoint3d origin = Origin();
    const bool repaint = m_drag.Move(CPoint(p.x(), p.y()), m_pScene->m_view, origin);
    SetOrigin(origin);
    if (repaint || m_drag.GetKind() == SViewDrag::kRectangle) update();
}

void CSectionView::mouseReleaseEvent(QMouseEvent* event) {
    EndViewDrag(m_drag, *this, *event, [this](LPARAM hint) { RefreshViews(hint); }, m_onContextMenu);
}

void CSectionView::wheelEvent(QWheelEvent* event) {
    ApplyWheel(*m_pScene, event->angleDelta().y(), (event->modifiers() & Qt::ControlModifier) != 0, false);
    update();
}

void CSectionView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (m_drag.IsActive()) CancelDrag();
}
