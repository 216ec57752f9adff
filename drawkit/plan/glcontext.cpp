#include "drawkit/plan/glcontext.h"

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <algorithm>
#include <memory>
#include <mutex>
#include <set>

#include "platform/gfx/gdi.h"
#include "platform/gfx/offscreengl.h"

namespace {

struct PlanGLContext {
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
};

// The live contexts, so that a stale handle is refused.
std::mutex g_mutex;
std::set<PlanGLContext*> g_contexts;
thread_local PlanGLContext* t_current = nullptr;

PlanGLContext* Lookup(HGLRC handle) {
    auto* c = reinterpret_cast<PlanGLContext*>(handle);
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_contexts.count(c) ? c : nullptr;
}

}  // namespace

void PlanGLSurfaceSize(HDC dc, int& width, int& height) {
    width = std::max(1, GetDeviceCaps(dc, HORZRES));
    height = std::max(1, GetDeviceCaps(dc, VERTRES));
}

HGLRC PlanGLCreateContext(HDC dc) {
    if (!dc || !QGuiApplication::instance()) return nullptr;
    QSurfaceFormat format = platform::gfx::OffscreenGLFormat();
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);

    auto c = std::make_unique<PlanGLContext>();
    if (!platform::gfx::CreateOffscreenGL(format, c->context, c->surface)) return nullptr;
    PlanGLContext* raw = c.release();
    std::lock_guard<std::mutex> lock(g_mutex);
    g_contexts.insert(raw);
    return reinterpret_cast<HGLRC>(raw);
}

bool PlanGLMakeCurrent(HDC dc, HGLRC handle) {
    if (!handle) {
        if (t_current) {
            if (t_current->fbo) t_current->fbo->release();
            t_current->context->doneCurrent();
        }
        t_current = nullptr;
        return true;
    }
    PlanGLContext* c = Lookup(handle);
    if (!c || !dc || !c->context->makeCurrent(c->surface.get())) return false;
    t_current = c;
    int width = 0, height = 0;
    PlanGLSurfaceSize(dc, width, height);
    if (!c->fbo || c->fbo->width() != width || c->fbo->height() != height) {
        c->fbo.reset();
        c->fbo = std::make_unique<QOpenGLFramebufferObject>(width, height,
                                                            QOpenGLFramebufferObject::CombinedDepthStencil);
        if (!c->fbo->isValid()) {
            c->fbo.reset();
            c->context->doneCurrent();
            t_current = nullptr;
            return false;
        }
    }
    return c->fbo->bind();
}

bool PlanGLIsCurrent(HGLRC context) {
    return context && t_current == reinterpret_cast<PlanGLContext*>(context);
}

bool PlanGLSwapBuffers(HDC dc) {
    PlanGLContext* c = t_current;
    if (!c || !c->fbo || !dc) return false;
    // The window's pixels have no alpha: the framebuffer is read as opaque.
    const QImage image = platform::gfx::ReadOpaqueFramebuffer(*c->fbo);
    HBITMAP bitmap = CreateBitmapFromImage(image);
    HDC memory = CreateCompatibleDC(dc);
    if (!bitmap || !memory) {
        if (memory) DeleteDC(memory);
        if (bitmap) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        return false;
    }
    HGDIOBJ old = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
    const bool ok = BitBlt(dc, 0, 0, image.width(), image.height(), memory, 0, 0, SRCCOPY) != 0;
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    return ok;
}

void PlanGLDeleteContext(HGLRC handle) {
    PlanGLContext* c = Lookup(handle);
    if (!c) return;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_contexts.erase(c);
    }
    // The framebuffer goes with its context made current.
    if (c->context->makeCurrent(c->surface.get())) {
        c->fbo.reset();
        c->context->doneCurrent();
    }
    if (t_current == c) t_current = nullptr;
    delete c;
}
