#include "platform/gfx/offscreengl.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

namespace platform::gfx {

QSurfaceFormat OffscreenGLFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setDepthBufferSize(24);
    return format;
}

bool CreateOffscreenGL(const QSurfaceFormat& format, std::unique_ptr<QOpenGLContext>& context,
                       std::unique_ptr<QOffscreenSurface>& surface) {
    context.reset();
    surface.reset();
    auto c = std::make_unique<QOpenGLContext>();
    c->setFormat(format);
    if (!c->create()) return false;
    auto s = std::make_unique<QOffscreenSurface>();
    s->setFormat(c->format());
    s->create();
    if (!s->isValid()) return false;
    context = std::move(c);
    surface = std::move(s);
    return true;
}

QImage ReadOpaqueFramebuffer(QOpenGLFramebufferObject& fbo) {
    if (QOpenGLContext* current = QOpenGLContext::currentContext()) current->functions()->glFinish();
    QImage image = fbo.toImage(true);
    switch (image.format()) {
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied: image.reinterpretAsFormat(QImage::Format_RGBX8888); break;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: image.reinterpretAsFormat(QImage::Format_RGB32); break;
    default: break;
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

}  // namespace platform::gfx
