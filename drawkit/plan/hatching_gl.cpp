// OpenGL fill of hatchings through the GLU tessellator.
#include <GL/gl.h>
#include <GL/glu.h>

#include <vector>

#include "drawkit/plan/hatching.h"
#include "drawkit/plan/view.h"

namespace {

using TessCallback = void (*)();

void TessBegin(GLenum mode) { glBegin(mode); }
void TessVertex(void* data) { glVertex2dv(static_cast<const GLdouble*>(data)); }
void TessEnd() { glEnd(); }

}  // namespace

void SPlanHatching::DrawWithOpenGL(SPlanView& view, bool selected) {
    if (m_pDrawData && m_nFillColor >= kFilled && m_pDrawData->outline.GetSize() >= 3) {
        const GPoints2d& outline = m_pDrawData->outline;
        std::vector<GLdouble> points(static_cast<size_t>(outline.GetSize()) * 3);
        for (int i = 0; i < outline.GetSize(); ++i) {
            points[size_t(i) * 3] = outline[i].x;
            points[size_t(i) * 3 + 1] = outline[i].y;
            points[size_t(i) * 3 + 2] = 0.0;
        }
        glColor4d(GetRValue(m_nFillColor) / 255.0, GetGValue(m_nFillColor) / 255.0,
                  GetBValue(m_nFillColor) / 255.0, selected ? 0.5 : 1.0);
        if (GLUtesselator* tess = gluNewTess()) {
            gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<TessCallback>(&TessBegin));
            gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<TessCallback>(&TessVertex));
            gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<TessCallback>(&TessEnd));
            gluTessBeginPolygon(tess, nullptr);
            gluTessBeginContour(tess);
            for (int i = outline.GetSize() - 1; i >= 0; --i)
                gluTessVertex(tess, &points[size_t(i) * 3], &points[size_t(i) * 3]);
            gluTessEndContour(tess);
            gluTessEndPolygon(tess);
            gluDeleteTess(tess);
        }
    }
    SPlanObject::DrawWithOpenGL(view, selected);
}
