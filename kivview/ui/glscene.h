// The perspective scene carried out with OpenGL 1.1 (compatibility profile):
// the display lists compiled from the scene, a frame drawn from the scene's
// plan, and off-screen rendering into a square image for export and printing.
//
// An off-screen context is a QOpenGLContext on a QOffscreenSurface drawing
// into a framebuffer object; it needs the GUI application and a platform with
// OpenGL (under a virtual X server the xcb platform with Mesa's software
// renderer). Contexts belong to the thread that made them.
#pragma once

#include <QImage>
#include <functional>
#include <memory>

#include "kivview/scene/perspectivescene.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QPainter;
class QPagedPaintDevice;
class QRect;

// Deletes lists 9 down to 1 of the current context and compiles the scene's
// lists into it.
void BuildSceneLists(const SPerspectiveScene& scene, bool toBitmap);

// Draws one frame with the current context into a viewport of the given
// size: the plan's camera, lights, fog and state, then its lists.
void DrawScenePlan(const SFramePlan& plan, int viewportWidth, int viewportHeight);

// An off-screen OpenGL context drawing into a framebuffer of one size.
class SGLOffscreen {
public:
    SGLOffscreen();
    ~SGLOffscreen();
    SGLOffscreen(const SGLOffscreen&) = delete;
    SGLOffscreen& operator=(const SGLOffscreen&) = delete;

    // Makes the context (2.1 compatibility profile, RGBA 8 bits a channel,
    // depth 24) and a framebuffer of width x height. False, with nothing
    // made, when the platform offers no OpenGL or the size exceeds what the
    // renderer allows.
    bool Create(int width, int height);
    bool IsValid() const { return m_fbo != nullptr; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // Makes the context current with its framebuffer bound.
    bool MakeCurrent();
    void DoneCurrent();
    // The framebuffer as an opaque 24-bit image, top row first.
    QImage ReadImage();

private:
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<QOpenGLFramebufferObject> m_fbo;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

// Off-screen rendering of the scene for export and printing: a context with
// a square framebuffer of side a and the lists built for a bitmap (white
// background, black lines) in it. The scene's camera is left as it is, so
// that the windows showing the scene draw it as before while a print
// preview holds the rendering; End deletes the context.
class SOffscreenScene {
public:
    explicit SOffscreenScene(SPerspectiveScene& scene) : m_scene(scene) {}
    ~SOffscreenScene() { End(); }
    SOffscreenScene(const SOffscreenScene&) = delete;
    SOffscreenScene& operator=(const SOffscreenScene&) = delete;

    // False when no context of that size can be made.
    bool Begin(int side);
    // Draws the scene with the projection of the given rectangle (device
    // pixels of the screen) and reads the image; null before Begin.
    QImage Render(const CRect& projection);
    void End();
    bool IsActive() const { return m_gl != nullptr; }

private:
    SPerspectiveScene& m_scene;
    std::unique_ptr<SGLOffscreen> m_gl;
};

// Begin, Render and End in one: a null image when no context can be made.
QImage RenderSceneImage(SPerspectiveScene& scene, int side, const CRect& projection);

// The height of a rectangle of the screen in hundredths of a millimetre.
double HiMetricHeight(const SPerspectiveScene& scene, const CRect& rect);

// The context state every scene context starts with: depth test, line
// smoothing hint "don't care", polygon smoothing hint "fastest".
void InitSceneContext();

// The focus rectangle of a rectangle drag over the current frame: the pixels
// of its dotted outline are inverted (drawn twice, the frame is as it was).
// rect in window pixels, the viewport width x height in device pixels of
// ratio device pixels a window pixel. Nothing for an empty rectangle.
void DrawFocusRectGL(const CRect& rect, int viewportWidth, int viewportHeight, double ratio);
// The same on an image (one image pixel a window pixel).
void InvertFocusRect(QImage& image, const CRect& rect);

// Renders the scene off screen at the size of the buffer class, projected
// as the client rectangle made square, and writes it to the path in the
// format of its extension; false when nothing was written (unknown
// extension, no OpenGL, failed write).
bool ExportSceneImage(SPerspectiveScene& scene, const CRect& client, const CStringW& path);

// One print job of a scene in a window: rendered once, on the first page,
// into the square image of the buffer class and stretched onto each page's
// drawing rectangle. client gives the window's client rectangle.
class SScenePrintJob {
public:
    SScenePrintJob(SPerspectiveScene& scene, std::function<CRect()> client)
        : m_client(std::move(client)), m_offscreen(scene) {}
    virtual ~SScenePrintJob() = default;
    // False when no off-screen context can be made.
    bool Begin();
    void PrintPage(QPainter& painter, const QRect& drawRect);
    // One page on the device, its drawing rectangle the whole page; false
    // when nothing could be rendered.
    bool Print(QPagedPaintDevice& device);
    // Frees the context and the image.
    void End();
    int GetRenderCount() const { return m_nRenders; }
    const QImage& GetImage() const { return m_image; }

private:
    std::function<CRect()> m_client;
    SOffscreenScene m_offscreen;
    QImage m_image;
    bool m_bNotRendered = false;
    int m_nRenders = 0;
};

// Begin, Print and End in one.
bool PrintScene(SPerspectiveScene& scene, const std::function<CRect()>& client, QPagedPaintDevice& device);
