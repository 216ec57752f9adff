// The dug volume of the excavation and its plan drawing and hits.
#include <cmath>
#include <vector>

#include "material/earthwork/excavation.h"
#include "material/kit/mitre.h"
#include "material/kit/pickids.h"
#include "material/kit/planlabel.h"
#include "material/kit/workarea.h"
#include "material/lists/list.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

namespace {

GPoints3d Quad(const GPoint3d& a, const GPoint3d& b, const GPoint3d& c, const GPoint3d& d) {
    GPoints3d q;
    q.Add(a);
    q.Add(b);
    q.Add(c);
    q.Add(d);
    return q;
}

}  // namespace

void SExcavation::MakeObject(SObject* solid, int kind, int flag) {
    SMaterial::MakeObject(solid, kind, flag);
    if (solid && kind == kExcavationSolid) BuildExcavation(solid);
}

void SExcavation::BuildExcavation(SObject* solid) const {
    const GFrame2d g = m_Frame.ToGlobal(GetBase());
    const int n = g.GetSize();
    if (n < 3) {
        solid->Setup();
        return;
    }
    std::vector<GPoints2d> edges(n);
    for (int i = 0; i < n; ++i) g.Transform(i, edges[i]);
    const double sign = g.GetSpace() < 0.0 ? -1.0 : 1.0;
    // Mitred offset directions at the vertices, turned outward.
    std::vector<kit::Mitre2d> mitres(n);
    for (int i = 0; i < n; ++i) {
        mitres[i] = kit::MitreOf(g.EndEdgePerpendicular((i - 1 + n) % n), g.StartEdgePerpendicular(i));
        mitres[i].dir = GVector2d(mitres[i].dir.x * sign, mitres[i].dir.y * sign);
    }
    const double gl = ExcavationGL();
    double zmin = 0.0;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        if (edges[i].GetSize() == 0) continue;
        const double z = BottomHeightAt(edges[i][0]);
        if (!any || z < zmin) zmin = z;
        any = true;
    }
    const double depth = gl - zmin;
    if (!any || depth <= 0.0001) {
        solid->Setup();
        return;
    }
    const SList* list = List();
    const kit::WorkArea wa =
        kit::GetWorkArea(list ? &list->m_UnderConcrete : nullptr, depth, IsExtraExcavated(), IsSlopeExcavated());
    const SFaceData sideData(kFaceSide, false, 0, 0, 0), stripData(kFaceBottom, false, 0, 0, 0);
    GPoints3d topRing, bottomRing;
    for (int i = 0; i < n; ++i) {
        const GPoints2d& pts = edges[i];
        const int m = static_cast<int>(pts.GetSize());
        GPoint3d prevI, prevD, prevT;
        for (int j = 0; j < m; ++j) {
            const GPoint2d p = pts[j];
            GVector2d v;
            double f = 1.0;
            if (j == 0) {
                v = mitres[i].dir;
                f = mitres[i].fac;
            } else if (j == m - 1) {
                v = mitres[(i + 1) % n].dir;
                f = mitres[(i + 1) % n].fac;
            } else {
                const GVector2d r = g.GetPerpendicular(i, p);
                v = GVector2d(r.x * sign, r.y * sign);
            }
            const double z = BottomHeightAt(p);
            const double bottomRun = wa.width * f, topRun = ((gl - z) * wa.slope + wa.width) * f;
            const GPoint3d in(p.x, p.y, z);
            const GPoint3d down(p.x + v.x * bottomRun, p.y + v.y * bottomRun, z);
            const GPoint3d top(p.x + v.x * topRun, p.y + v.y * topRun, gl);
            if (j > 0) {
                solid->AddFace(Quad(prevT, prevD, down, top), sideData);
                solid->AddFace(Quad(prevI, prevD, down, in), stripData);
                topRing.Add(prevT);
                bottomRing.Add(prevI);
            }
            prevI = in;
            prevD = down;
            prevT = top;
        }
    }
    solid->AddFace(topRing, SFaceData(kFaceLid, false, 0, 0, 0));
    solid->AddFace(bottomRing, SFaceData(kFaceBottom, false, 0, 0, 0));
    solid->Setup();
}

// ---- drawing and hits ----

CRect SExcavation::GetTextRect(DWORD, const SView& view) const { return view.GetTextRect(GPoint3d(), CString()); }

void SExcavation::Draw(CDC* dc, const SView& view, int) const {
    if (!dc || !IsFocus() || dc->IsPrinting()) return;
    if (view.GetViewType() == 0) {
        const GPoints2d pts = m_Frame.ToGlobal(GetBase()).Transform();
        if (pts.GetSize() > 0) {
            GFrame3d outline;
            outline.SetLoop(false);
            for (INT_PTR i = 0; i < pts.GetSize(); ++i) outline.Add(GPoint3d(pts[i].x, pts[i].y, 0.0));
            outline.Add(GPoint3d(pts[0].x, pts[0].y, 0.0));
            kit::DrawFocusPolyline(dc, view, outline);
        }
    }
    CPen solidPen(PS_SOLID, 1, SView::GetTextColor());
    CPen* old = dc->SelectObject(&solidPen);
    const GPoint2d a = view.GetPoint2d(ReferenceGlobal()), b = view.GetPoint2d(SlopeGlobal());
    const GVector2d t(a, b), q(t, false);
    dc->MoveTo(CPoint(a));
    dc->LineTo(CPoint(b));
    dc->LineTo(CPoint(b - t * 10.0 + q * 5.0));
    dc->LineTo(CPoint(b - t * 10.0 - q * 5.0));
    dc->LineTo(CPoint(b));
    dc->SelectObject(old);
}

bool SExcavation::IsHit(const SView& view, const CRect& rect) const {
    if (!m_pObject) return true;
    for (INT_PTR f = 0; f < m_pObject->m_faces.GetSize(); ++f) {
        const SFace& face = m_pObject->m_faces[f];
        if (!(face.m_normal * view.GetFront() > 0.0001)) continue;
        for (INT_PTR v = 0; v < face.GetSize(); ++v) {
            const GPoint2d d = view.GetPoint2d(face.GetPoint(v));
            if (!rect.PtInRect(POINT{static_cast<LONG>(std::lround(d.x)), static_cast<LONG>(std::lround(d.y))}))
                return false;
        }
    }
    return true;
}

DWORD SExcavation::IsHit(const SView& view, const CPoint& point) const {
    if (!m_pObject) return kNone;
    return view.IsHitObject(GPoint2d(point.x, point.y), *m_pObject) ? kit::kElementHandle : kNone;
}
