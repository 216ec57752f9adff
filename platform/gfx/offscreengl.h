// Off-screen OpenGL shared by the views that draw with OpenGL into pixels
// rather than a window (the 3-D perspective picture and the plan drawing's
// OpenGL device context): the context format they ask for, the context with
// its matching off-screen surface, and reading a framebuffer back as an
// opaque 24-bit image.
#pragma once

#include <QImage>
#include <QSurfaceFormat>
#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

namespace platform::gfx {

// OpenGL 2.1 compatibility profile, 8 bits a channel with alpha, 24-bit depth.
QSurfaceFormat OffscreenGLFormat();

// Creates a context of the format and an off-screen surface of the format
// the context got. False (and both left null) when either cannot be made or
// the surface is not valid; needs a QGuiApplication.
bool CreateOffscreenGL(const QSurfaceFormat& format, std::unique_ptr<QOpenGLContext>& context,
                       std::unique_ptr<QOffscreenSurface>& surface);

// Finishes the current context's drawing and reads the framebuffer as RGB888,
// top row first. Blending leaves a destination alpha that an opaque picture
// does not have, so the pixels are taken as they are (not un-premultiplied).
QImage ReadOpaqueFramebuffer(QOpenGLFramebufferObject& fbo);

}  // namespace platform::gfx
