// The OpenGL rendering context of the plan view, its frames and its display
// lists (GL 1.1 with display lists; see glcontext.h for the context).
#include <GL/gl.h>

#include <cmath>

#include "drawkit/plan/document.h"
#include "drawkit/plan/glcontext.h"
#include "drawkit/plan/view.h"

namespace {

constexpr GLuint kPlanList = 1;
constexpr GLuint kWidthLists = 256;  // + palette index 1..15
constexpr GLuint kPointList = 512;

}  // namespace

bool SPlanView::InitOpenGL(HDC dc) {
    // Drawing to a window, OpenGL, double buffer; RGBA, 24 colour bits and a
    // depth buffer. A second call makes a new context in place of the old.
    ExitOpenGL();
    m_hGLContext = PlanGLCreateContext(dc);
    return m_hGLContext != nullptr;
}

bool SPlanView::StartupOpenGL(HDC dc, SDrawkit* document) {
    if (!m_hGLContext || !PlanGLMakeCurrent(dc, m_hGLContext)) return false;
    int width = 0, height = 0;
    PlanGLSurfaceSize(dc, width, height);

    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalef(static_cast<GLfloat>(2.0 * m_dScale / width), static_cast<GLfloat>(2.0 * m_dScale / height), 1.0f);
    glRotatef(static_cast<GLfloat>(-m_Angle.GetAngle()), 0.0f, 0.0f, 1.0f);
    glTranslatef(static_cast<GLfloat>(-m_Position.x), static_cast<GLfloat>(-m_Position.y), 0.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    const COLORREF back = GetBackColor();
    glClearColor(GetRValue(back) / 255.0f, GetGValue(back) / 255.0f, GetBValue(back) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisableClientState(GL_VERTEX_ARRAY);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);

    glDeleteLists(kWidthLists, 16);
    glDeleteLists(kPointList, 1);
    for (int i = 1; i <= 15; ++i) {
        double w = 0.8;
        if (IsDetail()) w = (document ? document->GetLineWidth(SPlanColor(i)) : 0.0) * m_dScale;
        glNewList(kWidthLists + i, GL_COMPILE);
        if (w > 0.0) glLineWidth(static_cast<GLfloat>(w));  // no width raises a GL error only
        glEndList();
    }
    glNewList(kPointList, GL_COMPILE);
    glPointSize(static_cast<GLfloat>(m_dScale * 0.6));
    glEndList();

    glCallList(kPlanList);
    return true;
}

bool SPlanView::BeginMakeListOpenGL(HDC dc) {
    if (!m_hGLContext || !PlanGLMakeCurrent(dc, m_hGLContext)) return false;
    glNewList(kPlanList, GL_COMPILE);
    return true;
}

void SPlanView::EndMakeListOpenGL(HDC dc) {
    if (!PlanGLIsCurrent(m_hGLContext)) return;  // no list is being recorded
    glEndList();
    PlanGLMakeCurrent(dc, nullptr);
}

void SPlanView::CleanupOpenGL(HDC dc) {
    if (!PlanGLIsCurrent(m_hGLContext)) return;
    PlanGLSwapBuffers(dc);
    PlanGLMakeCurrent(dc, nullptr);
}

void SPlanView::ExitOpenGL() {
    if (!m_hGLContext) return;
    PlanGLDeleteContext(m_hGLContext);
    m_hGLContext = nullptr;
}
