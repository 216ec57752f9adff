#include "kivview/ui/perspectiveview.h"

#include <GL/gl.h>

#include <QFileDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QSurfaceFormat>

#include "kivview/document/projectdoc.h"
#include "kivview/export/imageexport.h"
#include "platform/core/qstring_conv.h"

namespace {

QSurfaceFormat SceneFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return format;
}

// "description|pattern|...||" as the dialog's filters (the descriptions
// carry their patterns in parentheses); the extension of each filter.
void DialogFilters(const QString& mfc, QStringList& filters, QStringList& extensions) {
    const QStringList parts = mfc.split(u'|');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        filters << parts[i];
        QString ext = parts[i + 1].section(u';', 0, 0);
        extensions << ext.mid(ext.lastIndexOf(u'.') + 1);
    }
}

}  // namespace

CPerspectiveView::CPerspectiveView(CProjectDoc* document, const SSceneOptions& options, QWidget* parent)
    : QOpenGLWidget(parent), m_pScene(std::make_unique<SPerspectiveScene>()) {
    m_pScene->SetDocument(document);
    m_pScene->SetOptions(options);
    setFormat(SceneFormat());
    setFocusPolicy(Qt::StrongFocus);
    UpdateScreenMetrics();
}

CPerspectiveView::CPerspectiveView(std::unique_ptr<SPerspectiveScene> scene, QWidget* parent)
    : QOpenGLWidget(parent), m_pScene(std::move(scene)) {
    setFormat(SceneFormat());
    setFocusPolicy(Qt::StrongFocus);
    UpdateScreenMetrics();
}

CPerspectiveView::~CPerspectiveView() {
    m_walk.Stop();
    // The display lists go with the window's context.
    if (m_bInitialized) {
        makeCurrent();
        glDeleteLists(1, 9);
        doneCurrent();
    }
}

void CPerspectiveView::UpdateScreenMetrics() {
    const QScreen* s = screen();
    if (!s) return;
    const QSizeF mm = s->physicalSize();
    const QSize px = s->size();
    if (mm.width() > 0 && px.width() > 0) m_pScene->m_dScreenMillimetresPerPixel = mm.width() / px.width();
}

void CPerspectiveView::initializeGL() {
    m_bInitialized = true;
    // A new context (the first, or one made again when the window moved to
    // another parent) has no lists yet.
    InitSceneContext();
    BuildSceneLists(*m_pScene, false);
    if (m_onListsBuilt) m_onListsBuilt(*this);
}

void CPerspectiveView::resizeGL(int w, int h) { m_pScene->m_view.SetCenter(w / 2.0, h / 2.0); }

void CPerspectiveView::paintGL() {
    if (!m_pScene->m_bWalking && GetDocument()) m_pScene->m_view.SetPointO(GetDocument()->m_ptOrigin);
    const CRect client = GetClientRect();
    m_bPainting = true;
    const SFramePlan plan =
        m_pScene->PlanFrame(client.Width(), client.Height(), HiMetricHeight(*m_pScene, client), false);
    const qreal ratio = devicePixelRatioF();
    DrawScenePlan(plan, int(client.Width() * ratio + 0.5), int(client.Height() * ratio + 0.5));
    m_bPainting = false;
}

void CPerspectiveView::BuildDisplayLists() {
    if (!m_bInitialized) return;  // built when the context is made
    makeCurrent();
    BuildSceneLists(*m_pScene, false);
    doneCurrent();
    if (m_onListsBuilt) m_onListsBuilt(*this);
}

void CPerspectiveView::OnUpdate(LPARAM hint) {
    switch (hint) {
    case CProjectDoc::kHintShown:
    case CProjectDoc::kHintAttributes:
        BuildDisplayLists();
        update();
        break;
    case CProjectDoc::kHintRepaint: update(); break;
    default: break;
    }
}

// ---- image export ----------------------------------------------------------------------------------

bool CPerspectiveView::ExportImage(const CStringW& path) {
    if (!ImageFormatForPath(path)) return false;
    const QImage image = RenderSceneImage(*m_pScene, ImageBufferSide(g_nBufferSize), ExportProjectionRect(GetClientRect()));
    m_pScene->m_view.SetCenter(width() / 2.0, height() / 2.0);
    return SaveImageByExtension(image, path);
}

void CPerspectiveView::OnExportImage() {
    QStringList filters, extensions;
    DialogFilters(ToQString(kImageExportFilter), filters, extensions);
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    // A name typed without extension takes the chosen filter's.
    dialog.setDefaultSuffix(extensions.value(0));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& f) {
        dialog.setDefaultSuffix(extensions.value(int(filters.indexOf(f))));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    ExportImage(FromQString(dialog.selectedFiles().first()));
}

// ---- printing ----------------------------------------------------------------------------------------

bool CPerspectiveView::PrintJob::Begin() {
    m_bNotRendered = true;
    m_nRenders = 0;
    return m_offscreen.Begin(ImageBufferSide(g_nBufferSize));
}

void CPerspectiveView::PrintJob::PrintPage(QPainter& painter, const QRect& drawRect) {
    const CRect page(drawRect.left(), drawRect.top(), drawRect.left() + drawRect.width(),
                     drawRect.top() + drawRect.height());
    if (m_bNotRendered) {
        m_image = m_offscreen.Render(PrintProjectionRect(m_view.GetClientRect(), page));
        m_bNotRendered = false;
        ++m_nRenders;
    }
    if (m_image.isNull()) return;
    // The square image holds the scene squeezed to a square; stretched onto
    // the page it gets the page's aspect back.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(drawRect, m_image);
    painter.restore();
}

void CPerspectiveView::PrintJob::End() {
    m_offscreen.End();
    m_image = QImage();
    m_view.m_pScene->m_view.SetCenter(m_view.width() / 2.0, m_view.height() / 2.0);
}

bool CPerspectiveView::PrintJob::Print(QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    PrintPage(painter, QRect(0, 0, device.width(), device.height()));
    painter.end();
    return !m_image.isNull();
}

bool CPerspectiveView::Print(QPagedPaintDevice& device) {
    PrintJob job(*this);
    if (!job.Begin()) return false;
    const bool ok = job.Print(device);
    job.End();
    return ok;
}

void CPerspectiveView::OnFilePrint() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, 1);
    dialog.setFromTo(1, 1);
    if (dialog.exec() != QDialog::Accepted) return;
    Print(printer);
}

void CPerspectiveView::OnFilePrintPreview() {
    // One job for the whole preview: the scene is rendered once however
    // often the preview repaints.
    PrintJob job(*this);
    if (!job.Begin()) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFromTo(1, 1);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&job](QPrinter* p) { job.Print(*p); });
    preview.exec();
    job.End();
}

// ---- navigation -----------------------------------------------------------------------------------

void CPerspectiveView::RefreshViews(LPARAM hint) {
    if (GetDocument())
        GetDocument()->UpdateAllViews(hint);
    else
        OnUpdate(hint);
}

void CPerspectiveView::OnViewCommand(UINT id) {
    switch (id) {
    case ID_NAV_ROTATE:
    case ID_NAV_MOVE:
        m_nNavigation = id == ID_NAV_ROTATE ? 0 : 1;
        StopWalkThrough();
        update();
        return;
    case ID_NAV_WALK_THROUGH: StartWalkThrough(); return;
    case ID_ZOOM_AREA: {
        GPoint3d origin = GetDocument() ? GetDocument()->m_ptOrigin : m_pScene->m_view.GetPointO();
        ZoomToArea(*m_pScene, origin, m_drag.GetRect(), width(), height());
        if (GetDocument()) GetDocument()->m_ptOrigin = origin;
        RefreshViews(CProjectDoc::kHintRepaint);
        return;
    }
    default: break;
    }
    switch (ExecuteViewCommand(*m_pScene, id)) {
    case EViewEffect::kRebuild:
        BuildDisplayLists();
        update();
        break;
    case EViewEffect::kRepaint: update(); break;
    case EViewEffect::kRefreshAttributes: RefreshViews(CProjectDoc::kHintAttributes); break;
    case EViewEffect::kFitAll: FitAll(true); break;
    case EViewEffect::kNone: break;
    }
}

SCommandState CPerspectiveView::GetCommandState(UINT id) const {
    SCommandState st = GetViewCommandState(*m_pScene, id, m_nNavigation == 2);
    if (id == ID_NAV_ROTATE || id == ID_NAV_MOVE || id == ID_NAV_WALK_THROUGH)
        st.check = m_nNavigation == (id == ID_NAV_ROTATE ? 0 : id == ID_NAV_MOVE ? 1 : 2);
    return st;
}

void CPerspectiveView::FitAll(bool notify) {
    if (!GetDocument() || !::FitAll(*m_pScene, *GetDocument(), width(), height())) return;
    if (notify)
        RefreshViews(CProjectDoc::kHintRepaint);
    else
        update();
}

void CPerspectiveView::StartWalkThrough() {
    m_walk.Stop();
    SView& camera = m_pScene->m_view;
    const WalkRayCast world = SceneWalkWorld(*m_pScene);
    const SWalkState start =
        SWalkThrough::StartState(world, camera.GetPointO(), camera.GetX().GetAngle(), camera.GetY().GetAngle());
    camera.SetPointO(start.position);
    m_nNavigation = 2;
    m_pScene->m_bWalking = true;
    m_pScene->m_dwFlags |= SPerspectiveScene::kPerspective;
    update();
    SWalkThrough::SSetup setup;
    setup.world = world;
    setup.framesPerSecond = m_framesPerSecond;
    setup.cursor = [this] { return CPoint(m_nCursorX.load(), m_nCursorY.load()); };
    // Queued to the view's thread; dropped when the view is gone.
    setup.notify = [this] { QMetaObject::invokeMethod(this, [this] { OnWalkStep(); }, Qt::QueuedConnection); };
    m_walk.Start(start, std::move(setup));
}

void CPerspectiveView::StopWalkThrough() {
    m_walk.Stop();
    m_pScene->m_bWalking = false;
}

void CPerspectiveView::OnWalkStep() {
    if (!m_walk.IsRunning()) return;
    const SWalkThrough::SPose pose = m_walk.TakePose();
    SView& camera = m_pScene->m_view;
    camera.SetPointO(pose.position);
    camera.SetXYZ(SRadian(pose.yaw), SRadian(pose.pitch), camera.GetZ());
    if (!m_bPainting) update();
}

void CPerspectiveView::CancelDrag() {
    GPoint3d origin = GetDocument() ? GetDocument()->m_ptOrigin : m_pScene->m_view.GetPointO();
    const int kind = m_drag.Cancel(m_pScene->m_view, origin);
    if (GetDocument()) GetDocument()->m_ptOrigin = origin;
    if (kind == SViewDrag::kMove || kind == SViewDrag::kRotate)
        RefreshViews(CProjectDoc::kHintRepaint);
    else if (kind == SViewDrag::kRectangle)
        update();
}

void CPerspectiveView::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const QPoint g = event->globalPosition().toPoint();
    m_nCursorX.store(g.x());
    m_nCursorY.store(g.y());
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    if (m_nNavigation == 2) {
        if (event->button() == Qt::LeftButton) m_walk.PressKeys(kWalkLook);
        if (event->button() == Qt::RightButton) m_walk.PressKeys(kWalkAdvance);
        return;
    }
    if (m_drag.IsActive()) {
        CancelDrag();
        return;
    }
    int kind = SViewDrag::kNone;
    if (event->button() == Qt::LeftButton)
        kind = (m_nNavigation == 0) != shift ? SViewDrag::kRotate : SViewDrag::kMove;
    else if (event->button() == Qt::MiddleButton)
        kind = shift ? SViewDrag::kRotate : SViewDrag::kMove;
    else if (event->button() == Qt::RightButton)
        kind = SViewDrag::kRectangle;
    if (kind == SViewDrag::kNone) return;
    const GPoint3d origin = GetDocument() ? GetDocument()->m_ptOrigin : m_pScene->m_view.GetPointO();
    m_drag.Begin(kind, CPoint(p.x(), p.y()), m_pScene->m_view, origin);
}

void CPerspectiveView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint g = event->globalPosition().toPoint();
    m_nCursorX.store(g.x());
    m_nCursorY.store(g.y());
    if (m_nNavigation == 2 || !m_drag.IsActive()) return;
    const QPoint p = event->position().toPoint();
    GPoint3d origin = GetDocument() ? GetDocument()->m_ptOrigin : m_pScene->m_view.GetPointO();
    const bool repaint = m_drag.Move(CPoint(p.x(), p.y()), m_pScene->m_view, origin);
    if (GetDocument()) GetDocument()->m_ptOrigin = origin;
    if (repaint || m_drag.GetKind() == SViewDrag::kRectangle) update();
}

void CPerspectiveView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_nNavigation == 2) {
        if (event->button() == Qt::LeftButton) m_walk.ReleaseKeys(kWalkLook);
        if (event->button() == Qt::RightButton) m_walk.ReleaseKeys(kWalkAdvance);
        return;
    }
    EndViewDrag(m_drag, *this, *event, [this](LPARAM hint) { RefreshViews(hint); }, m_onContextMenu);
}

void CPerspectiveView::wheelEvent(QWheelEvent* event) {
    ApplyWheel(*m_pScene, event->angleDelta().y(), (event->modifiers() & Qt::ControlModifier) != 0,
               m_nNavigation == 2);
    update();
}

int CPerspectiveView::WalkKeyBit(int key) {
    switch (key) {
    case Qt::Key_Shift: return kWalkSlow;
    case Qt::Key_Control: return kWalkFast;
    case Qt::Key_Space: return kWalkJump;
    case Qt::Key_PageUp:
    case Qt::Key_E: return kWalkFlyUp;
    case Qt::Key_PageDown:
    case Qt::Key_C: return kWalkFlyDown;
    case Qt::Key_Left:
    case Qt::Key_A: return kWalkLeft;
    case Qt::Key_Up:
    case Qt::Key_W: return kWalkForward;
    case Qt::Key_Right:
    case Qt::Key_D: return kWalkRight;
    case Qt::Key_Down:
    case Qt::Key_S: return kWalkBackward;
    default: return 0;
    }
}

void CPerspectiveView::keyPressEvent(QKeyEvent* event) {
    if (const int bit = WalkKeyBit(event->key()))
        m_walk.PressKeys(bit);
    else
        QOpenGLWidget::keyPressEvent(event);
}

void CPerspectiveView::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;
    if (const int bit = WalkKeyBit(event->key()))
        m_walk.ReleaseKeys(bit);
    else
        QOpenGLWidget::keyReleaseEvent(event);
}

void CPerspectiveView::focusOutEvent(QFocusEvent* event) {
    QOpenGLWidget::focusOutEvent(event);
    if (m_drag.IsActive()) CancelDrag();
    m_walk.ClearKeys();
}

void EndViewDrag(SViewDrag& drag, QWidget& view, const QMouseEvent& event, const std::function<void(LPARAM)>& refresh,
                 const std::function<void(const CPoint&, bool)>& contextMenu) {
    if (!drag.IsActive()) return;
    // The rectangle menu belongs to the right button only.
    if ((drag.GetKind() == SViewDrag::kRectangle) != (event.button() == Qt::RightButton)) return;
    const SViewDrag::SEnd end = drag.End();
    const QPoint p = event.position().toPoint();
    if (end.contextMenu) {
        if (end.dragged) view.update();
        if (contextMenu) contextMenu(CPoint(p.x(), p.y()), end.dragged);
    } else if (end.refreshRepaint) {
        refresh(CProjectDoc::kHintRepaint);
    } else if (end.refreshAttributes) {
        refresh(CProjectDoc::kHintAttributes);
    }
}
