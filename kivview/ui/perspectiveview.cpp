#include "kivview/ui/perspectiveview.h"

#include <GL/gl.h>

#include <QFileDialog>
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
    UpdateScreenMetrics();
}

CPerspectiveView::CPerspectiveView(std::unique_ptr<SPerspectiveScene> scene, QWidget* parent)
    : QOpenGLWidget(parent), m_pScene(std::move(scene)) {
    setFormat(SceneFormat());
    UpdateScreenMetrics();
}

CPerspectiveView::~CPerspectiveView() {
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
