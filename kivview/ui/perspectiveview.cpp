#include "kivview/ui/perspectiveview.h"

#include <GL/gl.h>

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPageSetupDialog>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QSurfaceFormat>

#include "kivview/document/projectdoc.h"
#include "morv/ui/filedialog.h"
#include "kivview/export/imageexport.h"
#include "kivview/ui/sectionview.h"
#include "morv/ui/savefile.h"
#include "platform/core/qstring_conv.h"
#include "platform/os/uihook.h"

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
    // The frame is kept between paints, so that the focus rectangle can be
    // drawn over it.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    setFocusPolicy(Qt::StrongFocus);
    UpdateScreenMetrics();
}

CPerspectiveView::CPerspectiveView(std::unique_ptr<SPerspectiveScene> scene, QWidget* parent)
    : QOpenGLWidget(parent), m_pScene(std::move(scene)) {
    setFormat(SceneFormat());
    // The frame is kept between paints, so that the focus rectangle can be
    // drawn over it.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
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

void CPerspectiveView::resizeGL(int w, int h) {
    m_pScene->m_view.SetCenter(w / 2.0, h / 2.0);
    m_bFrameValid = false;  // a new framebuffer
}

void CPerspectiveView::paintGL() {
    const CRect client = GetClientRect();
    const qreal ratio = devicePixelRatioF();
    const int vw = int(client.Width() * ratio + 0.5), vh = int(client.Height() * ratio + 0.5);
    if (m_bFocusOnly && m_bFrameValid && !m_bSceneDirty) {
        // Only the focus rectangle moved: the old one is inverted back and
        // the new one inverted, over the frame as it is.
        m_bFocusOnly = false;
        DrawFocusRectGL(m_rcFocus, vw, vh, ratio);
        m_rcFocus = m_rcFocusWanted;
        DrawFocusRectGL(m_rcFocus, vw, vh, ratio);
        return;
    }
    m_bFocusOnly = false;
    m_bSceneDirty = false;
    if (!m_pScene->m_bWalking && GetDocument()) m_pScene->m_view.SetPointO(GetDocument()->m_ptOrigin);
    m_bPainting = true;
    const SFramePlan plan =
        m_pScene->PlanFrame(client.Width(), client.Height(), HiMetricHeight(*m_pScene, client), false);
    DrawScenePlan(plan, vw, vh);
    ++m_nSceneFrames;
    m_bFrameValid = true;
    m_rcFocus = m_rcFocusWanted;
    DrawFocusRectGL(m_rcFocus, vw, vh, ratio);
    m_bPainting = false;
}

void CPerspectiveView::Repaint() {
    m_bSceneDirty = true;
    update();
}

void CPerspectiveView::TrackFocusRect() {
    const CRect wanted = m_drag.GetKind() == SViewDrag::kRectangle && !m_drag.IsPending() ? m_drag.GetRect() : CRect();
    if (wanted == m_rcFocusWanted) return;
    m_rcFocusWanted = wanted;
    if (!m_bInitialized || !isVisible()) return;
    // A scene paint already asked for draws the rectangle with it.
    m_bFocusOnly = true;
    update();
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
        Repaint();
        break;
    case CProjectDoc::kHintRepaint: Repaint(); break;
    default: break;
    }
}

// ---- image export and printing ---------------------------------------------------------------------

bool CPerspectiveView::ExportImage(const CStringW& path) { return ExportSceneImage(*m_pScene, GetClientRect(), path); }

void CPerspectiveView::OnExportImage() {
    RunExportImageDialog(this, [this](const CStringW& path) { return ExportImage(path); });
}

bool CPerspectiveView::Print(QPagedPaintDevice& device) {
    return PrintScene(*m_pScene, [this] { return GetClientRect(); }, device);
}

void CPerspectiveView::OnFilePrint() {
    RunPrintDialog(this, [this](QPagedPaintDevice& device) { return Print(device); });
}

void CPerspectiveView::OnFilePrintPreview() {
    PrintJob job(*this);
    RunPrintPreview(this, job);
}

void RunExportImageDialog(QWidget* parent, const std::function<bool(const CStringW&)>& exportTo) {
    QStringList filters, extensions;
    DialogFilters(ToQString(kImageExportFilter), filters, extensions);
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    FitFileDialogColumns(&dialog);
    // A name typed without extension takes the chosen filter's.
    dialog.setDefaultSuffix(extensions.value(0));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& f) {
        dialog.setDefaultSuffix(extensions.value(int(filters.indexOf(f))));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    SaveExportedImage(FromQString(dialog.selectedFiles().first()), exportTo);
}

bool SaveExportedImage(const CStringW& path, const std::function<bool(const CStringW&)>& exportTo) {
    if (!ImageFormatForPath(path)) {
        platform::ui::MessageBox(kUnknownImageFormat, platform::os::ApplicationName(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return SaveFileThrough(path, exportTo);
}

namespace {
QPrinter* s_pSharedPrinter = nullptr;

// The shared printer, or a printer of the job's own kept in own.
QPrinter& JobPrinter(std::unique_ptr<QPrinter>& own) {
    if (s_pSharedPrinter) return *s_pSharedPrinter;
    own = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *own;
}
}  // namespace

void SetSharedPrinter(QPrinter* printer) { s_pSharedPrinter = printer; }

void RunPrintSetup(QWidget* parent) {
    std::unique_ptr<QPrinter> own;
    QPageSetupDialog dialog(&JobPrinter(own), parent);
    dialog.setWindowTitle(QString::fromUtf16(u"プリンタの設定"));
    dialog.exec();
}

void RunPrintDialog(QWidget* parent, const std::function<bool(QPagedPaintDevice&)>& print) {
    std::unique_ptr<QPrinter> own;
    QPrinter& printer = JobPrinter(own);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, 1);
    dialog.setFromTo(1, 1);
    if (dialog.exec() != QDialog::Accepted) return;
    print(printer);
}

void RunPrintPreview(QWidget* parent, SScenePrintJob& job) {
    // One job for the whole preview.
    if (!job.Begin()) return;
    std::unique_ptr<QPrinter> own;
    QPrinter& printer = JobPrinter(own);
    printer.setFromTo(1, 1);
    QPrintPreviewDialog preview(&printer, parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, parent, [&job](QPrinter* p) { job.Print(*p); });
    preview.exec();
    job.End();
}

// ---- context menu -----------------------------------------------------------------------------------

QMenu* PopupViewContextMenu(QWidget& view, const CPoint& pt, bool dragged,
                            const std::function<SCommandState(UINT)>& state,
                            const std::function<void(UINT)>& execute) {
    const SViewMenu items = ViewContextMenu(dragged);
    auto* menu = new QMenu(&view);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setTitle(QString::fromUtf16(items.title));
    for (int i = 0; i < items.count; ++i) {
        const UINT id = items.items[i];
        if (id == 0) {
            menu->addSeparator();
            continue;
        }
        QString text = QString::fromUtf16(ViewCommandText(id));
        if (const char16_t* key = ViewCommandKey(id)) text += u'\t' + QString::fromUtf16(key);
        QAction* action = menu->addAction(text);
        action->setData(QVariant::fromValue(id));
        const SCommandState st = state(id);
        action->setEnabled(st.enabled);
        if (st.check != 0) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        // The command runs once the menu has closed and the event that chose
        // it is delivered: a command that shows a window (the cut's
        // progress) lets pending events run, the menu's deletion among them,
        // and the menu must not be handling that event then.
        QObject::connect(
            action, &QAction::triggered, &view,
            [state, execute, id] {
                if (state(id).enabled) execute(id);
            },
            Qt::QueuedConnection);
    }
    menu->popup(view.mapToGlobal(QPoint(pt.x, pt.y)));
    return menu;
}

void CPerspectiveView::ShowContextMenu(const CPoint& pt, bool dragged) {
    if (m_pContextMenu) m_pContextMenu->close();
    m_pContextMenu = PopupViewContextMenu(
        *this, pt, dragged, [this](UINT id) { return GetCommandState(id); }, [this](UINT id) { OnViewCommand(id); });
}

void CPerspectiveView::contextMenuEvent(QContextMenuEvent* event) {
    // The mouse's menu opens when the right button goes up over the drag;
    // the menu key opens the click menu in the middle of the window.
    if (event->reason() == QContextMenuEvent::Keyboard) ShowContextMenu(CPoint(width() / 2, height() / 2), false);
    event->accept();
}

bool RouteViewCommand(QWidget* pane, UINT id) {
    if (!IsViewCommand(id)) return false;
    if (auto* view = dynamic_cast<CPerspectiveView*>(pane)) {
        if (view->GetCommandState(id).enabled) view->OnViewCommand(id);
        return true;
    }
    if (auto* section = dynamic_cast<CSectionView*>(pane)) {
        if (section->GetCommandState(id).enabled) section->OnViewCommand(id);
        return true;
    }
    return false;
}

bool GetPaneCommandState(const QWidget* pane, UINT id, SCommandState& state) {
    if (!IsViewCommand(id)) return false;
    if (auto* view = dynamic_cast<const CPerspectiveView*>(pane)) {
        state = view->GetCommandState(id);
        return true;
    }
    if (auto* section = dynamic_cast<const CSectionView*>(pane)) {
        state = section->GetCommandState(id);
        return true;
    }
    return false;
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
        Repaint();
        return;
    case ID_NAV_WALK_THROUGH: StartWalkThrough(); return;
    case ID_EXPORT_IMAGE: OnExportImage(); return;
    case ID_FILE_PRINT: OnFilePrint(); return;
    case ID_FILE_PRINT_PREVIEW: OnFilePrintPreview(); return;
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
        Repaint();
        break;
    case EViewEffect::kRepaint: Repaint(); break;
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
        Repaint();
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
    Repaint();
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
    if (!m_bPainting) Repaint();
}

void CPerspectiveView::CancelDrag() {
    GPoint3d origin = GetDocument() ? GetDocument()->m_ptOrigin : m_pScene->m_view.GetPointO();
    const int kind = m_drag.Cancel(m_pScene->m_view, origin);
    if (GetDocument()) GetDocument()->m_ptOrigin = origin;
    m_rcFocusWanted = CRect();
    if (kind == SViewDrag::kMove || kind == SViewDrag::kRotate)
        RefreshViews(CProjectDoc::kHintRepaint);
    else if (kind == SViewDrag::kRectangle)
        Repaint();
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
    if (repaint)
        Repaint();
    else if (m_drag.GetKind() == SViewDrag::kRectangle)
        TrackFocusRect();
}

void CPerspectiveView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_nNavigation == 2) {
        if (event->button() == Qt::LeftButton) m_walk.ReleaseKeys(kWalkLook);
        if (event->button() == Qt::RightButton) m_walk.ReleaseKeys(kWalkAdvance);
        return;
    }
    EndViewDrag(m_drag, *this, *event, [this](LPARAM hint) { RefreshViews(hint); },
                [this](const CPoint& pt, bool dragged) { ShowContextMenu(pt, dragged); });
    if (!m_drag.IsActive() && !(m_rcFocus.IsRectEmpty() && m_rcFocusWanted.IsRectEmpty())) {
        // The focus rectangle goes with the drag.
        m_rcFocusWanted = CRect();
        Repaint();
    }
}

void CPerspectiveView::wheelEvent(QWheelEvent* event) {
    ApplyWheel(*m_pScene, event->angleDelta().y(), (event->modifiers() & Qt::ControlModifier) != 0,
               m_nNavigation == 2);
    Repaint();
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
