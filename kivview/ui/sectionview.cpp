#include "kivview/ui/sectionview.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "kivview/buffer/setupprogress.h"
#include "kivview/document/projectdoc.h"
#include "kivview/section/sectioncut.h"
#include "kivview/section/sectiondraw.h"
#include "kivview/ui/glscene.h"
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
    Repaint();
}

void CSectionView::FitAll(bool notify) {
    if (!GetDocument() || !::FitAll(*m_pScene, *GetDocument(), width(), height())) return;
    if (notify)
        RefreshViews(CProjectDoc::kHintRepaint);
    else
        Repaint();
}

void CSectionView::OnViewCommand(UINT id) {
    switch (id) {
    case ID_EXPORT_IMAGE: OnExportImage(); return;
    case ID_FILE_PRINT: OnFilePrint(); return;
    case ID_FILE_PRINT_PREVIEW: OnFilePrintPreview(); return;
    default: break;
    }
    if (id == ID_CUT) {
        // The rectangle is taken before the progress window may take the focus.
        const CRect rect = m_drag.GetRect();
        m_pScene->m_view.SetPointO(Origin());
        std::unique_ptr<ISetupProgress> progress = m_beginCutProgress ? m_beginCutProgress() : nullptr;
        CutSection(*m_pScene, rect, progress.get());
        if (!GetDocument()) Repaint();
        return;
    }
    if (id == ID_ZOOM_AREA) {
        m_pScene->m_view.SetPointO(Origin());
        GPoint3d origin = Origin();
        ZoomToArea(*m_pScene, origin, m_drag.GetRect(), width(), height());
        SetOrigin(origin);
        RefreshViews(CProjectDoc::kHintRepaint);
        return;
    }
    if (ExecuteSectionCommand(*m_pScene, id)) {
        Repaint();
        return;
    }
    if (GetSectionCommandState(*m_pScene, id).handled) return;  // disabled here
    switch (ExecuteViewCommand(*m_pScene, id)) {
    case EViewEffect::kRebuild:
    case EViewEffect::kRepaint: Repaint(); break;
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

void CSectionView::Repaint() {
    m_bSceneDirty = true;
    update();
}

void CSectionView::paintEvent(QPaintEvent*) {
    const QSize size(width(), height());
    if (!m_bFocusOnly || m_bSceneDirty || m_frame.size() != size) {
        m_frame = QImage(size, QImage::Format_RGB32);
        const QColor back(GetRValue(SectionBackground()), GetGValue(SectionBackground()),
                          GetBValue(SectionBackground()));
        m_frame.fill(back);
        QPainter painter(&m_frame);
        CDC dc;
        dc.AttachPainter(&painter, width(), height());
        DrawSectionPane(&dc, *m_pScene, CRect(0, 0, width(), height()));
        dc.DetachPainter();
        ++m_nSceneFrames;
    }
    m_bFocusOnly = m_bSceneDirty = false;
    m_rcFocus = m_drag.GetKind() == SViewDrag::kRectangle && !m_drag.IsPending() ? m_drag.GetRect() : CRect();
    QPainter painter(this);
    if (m_rcFocus.IsRectEmpty()) {
        painter.drawImage(0, 0, m_frame);
    } else {
        QImage shown = m_frame;
        InvertFocusRect(shown, m_rcFocus);
        painter.drawImage(0, 0, shown);
    }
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
        Repaint();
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
    if (repaint) {
        Repaint();
    } else if (m_drag.GetKind() == SViewDrag::kRectangle) {
        m_bFocusOnly = true;  // the focus rectangle alone moves
        update();
    }
}

void CSectionView::mouseReleaseEvent(QMouseEvent* event) {
    EndViewDrag(m_drag, *this, *event, [this](LPARAM hint) { RefreshViews(hint); },
                [this](const CPoint& pt, bool dragged) { ShowContextMenu(pt, dragged); });
    if (!m_drag.IsActive() && !m_rcFocus.IsRectEmpty()) update();  // the focus rectangle goes
}

void CSectionView::wheelEvent(QWheelEvent* event) {
    ApplyWheel(*m_pScene, event->angleDelta().y(), (event->modifiers() & Qt::ControlModifier) != 0, false);
    Repaint();
}

void CSectionView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (m_drag.IsActive()) CancelDrag();
}

void CSectionView::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard) ShowContextMenu(CPoint(width() / 2, height() / 2), false);
    event->accept();
}

void CSectionView::ShowContextMenu(const CPoint& pt, bool dragged) {
    if (m_pContextMenu) m_pContextMenu->close();
    m_pContextMenu = PopupViewContextMenu(
        *this, pt, dragged, [this](UINT id) { return GetCommandState(id); }, [this](UINT id) { OnViewCommand(id); });
}

// ---- image export and printing ----------------------------------------------------------------------

void CSectionView::PrepareCamera() {
    m_pScene->m_view.SetPointO(Origin());
    m_pScene->m_view.SetCenter(width() / 2.0, height() / 2.0);
}

bool CSectionView::ExportImage(const CStringW& path) {
    PrepareCamera();
    return ExportSceneImage(*m_pScene, CRect(0, 0, width(), height()), path);
}

void CSectionView::OnExportImage() {
    RunExportImageDialog(this, [this](const CStringW& path) { return ExportImage(path); });
}

bool CSectionView::Print(QPagedPaintDevice& device) {
    PrepareCamera();
    return PrintScene(*m_pScene, [this] { return CRect(0, 0, width(), height()); }, device);
}

void CSectionView::OnFilePrint() {
    RunPrintDialog(this, [this](QPagedPaintDevice& device) { return Print(device); });
}

void CSectionView::OnFilePrintPreview() {
    PrepareCamera();
    SScenePrintJob job(*m_pScene, [this] { return CRect(0, 0, width(), height()); });
    RunPrintPreview(this, job);
}
