// OpenGL drawing of the plan objects' drawing caches (GL 1.1, a compatibility
// context made current by the caller).
#include <GL/gl.h>

#include "drawkit/plan/document.h"
#include "drawkit/plan/view.h"

namespace {

void SetGLColor(const SPlanView& view, SPlanColor color, float alpha) {
    const COLORREF c = view.GetColor(color, false);
    glColor4f(GetRValue(c) / 255.0f, GetGValue(c) / 255.0f, GetBValue(c) / 255.0f, alpha);
}

void Strip(GLenum mode, const GPoints2d& points) {
    glBegin(mode);
    for (int i = 0; i < points.GetSize(); ++i) glVertex3d(points[i].x, points[i].y, 0.0);
    glEnd();
}

}  // namespace

void SPlanObject::DrawWithOpenGL(SPlanView& view, bool selected) {
    if (!m_pDrawData) return;
    const SPlanDrawData& data = *m_pDrawData;
    const SDrawkit* doc = GetDrawkit();
    const bool suppressed = view.IsPrinting() && doc && doc->GetLineWidth(data.lineColor) == 0.0;
    if (selected) {
        const COLORREF f = SPlanView::GetFocusColor();
        glColor4f(GetRValue(f) / 255.0f, GetGValue(f) / 255.0f, GetBValue(f) / 255.0f, 0.8f);
        glLineWidth(1.0f);
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0xE007);
        Strip(GL_LINE_STRIP, data.outline);
        glDisable(GL_LINE_STIPPLE);
    }
    if (!suppressed && data.lines.GetSize() > 0) {
        SetGLColor(view, data.lineColor, 1.0f);
        glCallList(256 + data.lineColor.GetIndex());
        for (int i = 0; i < data.lines.GetSize(); ++i) Strip(GL_LINE_STRIP, data.lines[i]);
    }
    if (!suppressed && data.textPositions.GetSize() > 0) {
        SetGLColor(view, data.textColor, 1.0f);
        glLineWidth(0.8f);
        for (int i = 0; i < data.textOutlines.GetSize(); ++i) Strip(GL_LINE_LOOP, data.textOutlines[i]);
    }
    if (data.points.GetSize() > 0) {
        if (suppressed) return;
        SetGLColor(view, data.pointColor, 1.0f);
        glCallList(512);
        Strip(GL_POINTS, data.points);
    }
}

void SPlanObjects::DrawWithOpenGL(SPlanView& view, bool selected) {
    for (int i = GetSize() - 1; i >= 0; --i) m_Children[i]->DrawWithOpenGL(view, selected);
}
