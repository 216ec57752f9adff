#include "kivview/ui/glscene.h"

#include <GL/gl.h>

#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <vector>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSurfaceFormat>

#include "kivview/export/imageexport.h"
#include "kivview/scene/navigation.h"
#include "kivview/scene/scenesink.h"
#include "platform/gfx/offscreengl.h"

#ifndef GL_MAX_RENDERBUFFER_SIZE
#define GL_MAX_RENDERBUFFER_SIZE 0x84E8
#endif

namespace {

// Compiles the scene's calls into display lists of the current context.
//
// Colour material is carried out by the list itself: while it is on, a
// colour is also given as the ambient-and-diffuse material (opaque). Mesa's
// software renderer does not take colours set outside glBegin in a compiled
// list as the material, so lit lines would keep the faces' material.
//
// A convex polygon is compiled as the triangle fan from its first vertex,
// and neighbouring polygons (and neighbouring line batches) with no state
// change between them share one glBegin: the picture is the same, and the
// list replays as a few large batches instead of one small draw per face.
class GLSceneSink : public SSceneSink {
public:
    void BeginList(int list) override {
        Flush();
        glNewList(GLuint(list), GL_COMPILE);
        m_bColorMaterial = false;
    }
    void EndList() override {
        Flush();
        glEndList();
    }
    void DepthMask(bool write) override {
        Flush();
        glDepthMask(write ? GL_TRUE : GL_FALSE);
    }
    void ColorMaterial(bool on) override {
        Flush();
        m_bColorMaterial = on;
        glDisable(GL_COLOR_MATERIAL);
    }
    void Color(COLORREF c) override {
        Flush();
        glColor3ub(GetRValue(c), GetGValue(c), GetBValue(c));
        if (m_bColorMaterial) SetMaterial(c, 1.0f);
    }
    void MaterialSetup(float r, float g, float b, float a) override {
        Flush();
        const GLfloat specular[4] = {1, 1, 1, 1}, emission[4] = {0, 0, 0, 1}, diffuse[4] = {r, g, b, a};
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, diffuse);
    }
    void MaterialColor(COLORREF c, float a) override {
        Flush();
        SetMaterial(c, a);
    }
    void Begin(Primitive p) override {
        const GLenum mode = p == kPolygon ? GL_TRIANGLES : p == kLines ? GL_LINES : GL_LINE_STRIP;
        m_primitive = p;
        m_polygon.clear();
        if (m_open && m_mode == mode && mode != GL_LINE_STRIP) return;  // joins the open batch
        Flush();
        glBegin(mode);
        m_open = true;
        m_mode = mode;
    }
    void End() override {
        if (m_primitive == kPolygon) {
            for (size_t k = 2; k < m_polygon.size(); ++k)
                for (const Corner* c : {&m_polygon[0], &m_polygon[k - 1], &m_polygon[k]}) {
                    glNormal3d(c->n[0], c->n[1], c->n[2]);
                    glVertex3d(c->v[0], c->v[1], c->v[2]);
                }
            m_polygon.clear();
        }
        m_primitive = kNone;
        if (m_mode == GL_LINE_STRIP) Flush();
    }
    void Normal(double x, double y, double z) override {
        if (m_primitive == kNone) Flush();
        m_normal[0] = x, m_normal[1] = y, m_normal[2] = z;
        if (m_primitive != kPolygon) glNormal3d(x, y, z);
    }
    void Vertex(double x, double y, double z) override {
        if (m_primitive == kPolygon)
            m_polygon.push_back(Corner{{m_normal[0], m_normal[1], m_normal[2]}, {x, y, z}});
        else
            glVertex3d(x, y, z);
    }
    ~GLSceneSink() override { Flush(); }

private:
    static constexpr int kNone = -1;
    struct Corner {
        double n[3];
        double v[3];
    };
    void Flush() {
        if (m_open) glEnd();
        m_open = false;
    }
    static void SetMaterial(COLORREF c, float a) {
        const GLfloat diffuse[4] = {GetRValue(c) / 255.0f, GetGValue(c) / 255.0f, GetBValue(c) / 255.0f, a};
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, diffuse);
    }

    bool m_bColorMaterial = false;
    bool m_open = false;
    GLenum m_mode = GL_TRIANGLES;
    int m_primitive = kNone;
    double m_normal[3] = {0, 0, 1};
    std::vector<Corner> m_polygon;
};

void Light(GLenum light, const GLfloat diffuse[4], const GLfloat position[4]) {
    const GLfloat ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f}, specular[4] = {0, 0, 0, 1};
    glLightfv(light, GL_AMBIENT, ambient);
    glLightfv(light, GL_SPECULAR, specular);
    glLightfv(light, GL_DIFFUSE, diffuse);
    glLightfv(light, GL_POSITION, position);
}

}  // namespace

void InitSceneContext() {
    glEnable(GL_DEPTH_TEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);
}

void BuildSceneLists(const SPerspectiveScene& scene, bool toBitmap) {
    for (GLuint list = 9; list >= 1; --list) glDeleteLists(list, 1);
    GLSceneSink sink;
    scene.CompileLists(sink, toBitmap);
}

void DrawScenePlan(const SFramePlan& plan, int viewportWidth, int viewportHeight) {
    glViewport(0, 0, viewportWidth, viewportHeight);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    const COLORREF c = plan.clearColor;
    const GLfloat clear[4] = {GetRValue(c) / 255.0f, GetGValue(c) / 255.0f, GetBValue(c) / 255.0f, 1.0f};
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(plan.projection.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(plan.modelView.data());

    if (plan.lighting) {
        const GLfloat d0[4] = {0.3f, 0.3f, 0.3f, 1}, d1[4] = {0.6f, 0.5f, 0.5f, 1}, d2[4] = {0.5f, 0.5f, 0.6f, 1};
        const GLfloat p0[4] = {GLfloat(plan.light0[0]), GLfloat(plan.light0[1]), GLfloat(plan.light0[2]), 0};
        const GLfloat p1[4] = {-100, 200, -200, 0}, p2[4] = {100, -200, 200, 0};
        Light(GL_LIGHT0, d0, p0);
        Light(GL_LIGHT1, d1, p1);
        Light(GL_LIGHT2, d2, p2);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHT1);
        glEnable(GL_LIGHT2);
        if (plan.fog) {
            glFogfv(GL_FOG_COLOR, clear);
            glFogi(GL_FOG_MODE, GL_LINEAR);
            glFogf(GL_FOG_START, 0.0f);
            glFogf(GL_FOG_END, GLfloat(plan.fogEnd));
            glEnable(GL_FOG);
        } else {
            glDisable(GL_FOG);
        }
    } else {
        glDisable(GL_FOG);
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        glDisable(GL_LIGHT1);
        glDisable(GL_LIGHT2);
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (plan.polygonOffset) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.1f, 4.0f);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(0.0f, 0.0f);
    }
    glLineWidth(GLfloat(plan.lineWidth));
    plan.lineSmooth ? glEnable(GL_LINE_SMOOTH) : glDisable(GL_LINE_SMOOTH);
    glShadeModel(plan.smoothShade ? GL_SMOOTH : GL_FLAT);

    for (int list : plan.lists) {
        if (list == SPerspectiveScene::kListGrid) glLineWidth(GLfloat(plan.gridLineWidth));
        glCallList(GLuint(list));
    }
    glFlush();
}

// ---- off-screen context ---------------------------------------------------------------------------

SGLOffscreen::SGLOffscreen() = default;

SGLOffscreen::~SGLOffscreen() {
    // The framebuffer goes with its context current.
    if (m_context && m_surface && m_context->makeCurrent(m_surface.get())) {
        m_fbo.reset();
        m_context->doneCurrent();
    }
}

bool SGLOffscreen::Create(int width, int height) {
    if (width <= 0 || height <= 0 || !QGuiApplication::instance()) return false;
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOffscreenSurface> surface;
    if (!platform::gfx::CreateOffscreenGL(platform::gfx::OffscreenGLFormat(), context, surface)) return false;
    if (!context->makeCurrent(surface.get())) return false;
    GLint maxRender = 0, maxTexture = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRender);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    const int limit = std::min(maxRender, maxTexture);
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    if (width <= limit && height <= limit) {
        fbo = std::make_unique<QOpenGLFramebufferObject>(width, height,
                                                         QOpenGLFramebufferObject::CombinedDepthStencil);
        if (!fbo->isValid()) fbo.reset();
    }
    if (!fbo) {
        context->doneCurrent();
        return false;
    }
    fbo->release();
    context->doneCurrent();
    m_context = std::move(context);
    m_surface = std::move(surface);
    m_fbo = std::move(fbo);
    m_nWidth = width;
    m_nHeight = height;
    return true;
}

bool SGLOffscreen::MakeCurrent() {
    if (!m_fbo || !m_context->makeCurrent(m_surface.get())) return false;
    return m_fbo->bind();
}

void SGLOffscreen::DoneCurrent() {
    if (!m_context) return;
    if (m_fbo) m_fbo->release();
    m_context->doneCurrent();
}

QImage SGLOffscreen::ReadImage() {
    if (!m_fbo) return QImage();
    return platform::gfx::ReadOpaqueFramebuffer(*m_fbo);
}

// ---- off-screen scene -------------------------------------------------------------------------------

double HiMetricHeight(const SPerspectiveScene& scene, const CRect& rect) {
    return std::abs(rect.Height()) * scene.m_dScreenMillimetresPerPixel * 100.0;
}

bool SOffscreenScene::Begin(int side) {
    End();
    auto gl = std::make_unique<SGLOffscreen>();
    if (!gl->Create(side, side) || !gl->MakeCurrent()) return false;
    m_scene.m_nBufferWidth = m_scene.m_nBufferHeight = side;
    InitSceneContext();
    BuildSceneLists(m_scene, true);
    gl->DoneCurrent();
    m_gl = std::move(gl);
    return true;
}

QImage SOffscreenScene::Render(const CRect& projection) {
    if (!m_gl || !m_gl->MakeCurrent()) return QImage();
    const SFramePlan plan =
        m_scene.PlanFrame(projection.Width(), projection.Height(), HiMetricHeight(m_scene, projection), true);
    DrawScenePlan(plan, m_gl->Width(), m_gl->Height());
    QImage image = m_gl->ReadImage();
    m_gl->DoneCurrent();
    return image;
}

void SOffscreenScene::End() { m_gl.reset(); }

QImage RenderSceneImage(SPerspectiveScene& scene, int side, const CRect& projection) {
    SOffscreenScene offscreen(scene);
    if (!offscreen.Begin(side)) return QImage();
    return offscreen.Render(projection);
}

// ---- focus rectangle ---------------------------------------------------------------------------------

void DrawFocusRectGL(const CRect& rect, int viewportWidth, int viewportHeight, double ratio) {
    const std::vector<CPoint> pixels = FocusRectPixels(rect);
    if (pixels.empty()) return;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glViewport(0, 0, viewportWidth, viewportHeight);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, viewportWidth, viewportHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    for (GLenum cap : {GL_DEPTH_TEST, GL_LIGHTING, GL_FOG, GL_TEXTURE_2D, GL_BLEND, GL_POINT_SMOOTH, GL_DITHER,
                       GL_ALPHA_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST})
        glDisable(cap);
    // Inverted colour; the alpha of the frame stays opaque.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glEnable(GL_COLOR_LOGIC_OP);
    glLogicOp(GL_INVERT);
    glPointSize(1.0f);
    glBegin(GL_POINTS);
    for (const CPoint& p : pixels) {
        const double x = std::floor(p.x * ratio), y = std::floor(p.y * ratio);
        if (x < 0 || y < 0 || x >= viewportWidth || y >= viewportHeight) continue;
        glVertex2d(x + 0.5, y + 0.5);
    }
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

void InvertFocusRect(QImage& image, const CRect& rect) {
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_RGB32);
    for (const CPoint& p : FocusRectPixels(rect)) {
        if (p.x < 0 || p.y < 0 || p.x >= image.width() || p.y >= image.height()) continue;
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(p.y));
        line[p.x] ^= 0x00ffffffu;
    }
}

// ---- export and printing -----------------------------------------------------------------------------

bool ExportSceneImage(SPerspectiveScene& scene, const CRect& client, const CStringW& path) {
    if (!ImageFormatForPath(path)) return false;
    return SaveImageByExtension(
        RenderSceneImage(scene, ImageBufferSide(g_nBufferSize), ExportProjectionRect(client)), path);
}

bool SScenePrintJob::Begin() {
    m_bNotRendered = true;
    m_nRenders = 0;
    return m_offscreen.Begin(ImageBufferSide(g_nBufferSize));
}

void SScenePrintJob::PrintPage(QPainter& painter, const QRect& drawRect) {
    const CRect page(drawRect.left(), drawRect.top(), drawRect.left() + drawRect.width(),
                     drawRect.top() + drawRect.height());
    if (m_bNotRendered) {
        m_image = m_offscreen.Render(PrintProjectionRect(m_client(), page));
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

void SScenePrintJob::End() {
    m_offscreen.End();
    m_image = QImage();
}

bool SScenePrintJob::Print(QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    PrintPage(painter, QRect(0, 0, device.width(), device.height()));
    painter.end();
    return !m_image.isNull();
}

bool PrintScene(SPerspectiveScene& scene, const std::function<CRect()>& client, QPagedPaintDevice& device) {
    SScenePrintJob job(scene, client);
    if (!job.Begin()) return false;
    const bool ok = job.Print(device);
    job.End();
    return ok;
}
