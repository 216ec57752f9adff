// The lines of solids as data: the cut by the view plane and the edges seen
// through the slab between the view plane and the visible depth; tracing a
// line list.
#include <cmath>

#include "material/view/view.h"
#include "object/crossing.h"
#include "object/lines.h"

namespace {

constexpr double kEps = 0.0001;

GPoint3d Along(const GPoint3d& o, const GVector3d& v, double k) {
    return GPoint3d(o.x + v.x * k, o.y + v.y * k, o.z + v.z * k);
}

}  // namespace

// ---- section lines ----------------------------------------------------------------------------------------------------

void SView::GetSectionLines(const SFace& face, SLines2d* out) const {
    const SLines3d sec(m_vFront, m_ptO, face);
    out->SetSize(sec.GetSize());
    for (INT_PTR i = 0; i < sec.GetSize(); ++i) (*out)[i] = SLine2d(GetPoint2d(sec[i].start), GetPoint2d(sec[i].end));
}

void SView::GetSectionLines(const SObject& solid, SLines2d* unmarked, SLines2d* marked) const {
    for (INT_PTR f = 0; f < solid.m_faces.GetSize(); ++f) {
        const SFace& face = solid.m_faces[f];
        SLines2d* out = face.m_contact == 0 ? unmarked : face.m_contact > solid.m_baseParts ? marked : nullptr;
        if (!out) continue;
        const SLines3d sec(m_vFront, m_ptO, face);
        for (INT_PTR i = 0; i < sec.GetSize(); ++i) out->Add(SLine2d(GetPoint2d(sec[i].start), GetPoint2d(sec[i].end)));
    }
}

void SView::GetSectionLines(const SObject& solid, SArray<CPoint>& unmarked, SArray<CPoint>& marked) const {
    for (INT_PTR f = 0; f < solid.m_faces.GetSize(); ++f) {
        const SFace& face = solid.m_faces[f];
        SArray<CPoint>* out = face.m_contact == 0 ? &unmarked : face.m_contact > solid.m_baseParts ? &marked : nullptr;
        if (!out) continue;
        const SLines3d sec(m_vFront, m_ptO, face);
        for (INT_PTR i = 0; i < sec.GetSize(); ++i) {
            out->Add(GetPoint2d(sec[i].start));
            out->Add(GetPoint2d(sec[i].end));
        }
    }
}

void SView::GetSectionLinesDirect(const SObject* solid, SLines3d* unmarked, SLines3d* marked) const {
    if (!solid) return;
    const SRect3d& b = solid->m_bounds;
    int before = 0;
    for (int k = 0; k < 8; ++k)
        if (GetFrontDistance(GPoint3d(k & 1 ? b.x2 : b.x1, k & 2 ? b.y2 : b.y1, k & 4 ? b.z2 : b.z1)) > kEps) ++before;
    if (before == 0 || before == 8) return;
    for (INT_PTR f = 0; f < solid->m_faces.GetSize(); ++f) {
        const SFace& face = solid->m_faces[f];
        SLines3d* out = face.m_contact == 0 ? unmarked : face.m_contact > solid->m_baseParts ? marked : nullptr;
        if (!out) continue;
        const SLines3d sec(m_vFront, m_ptO, face);
        for (INT_PTR i = 0; i < sec.GetSize(); ++i) out->Add(sec[i]);
    }
}

// ---- see-through lines ----------------------------------------------------------------------------------------------------

bool SView::ClipSeeThrough(const GPoint3d& s, const GPoint3d& e, GPoint3d& a, GPoint3d& b) const {
    const double t = m_vFront * (e - s);
    const double D = m_dVisible;
    const bool limit = std::fabs(D) > kEps;
    const double ds = GetFrontDistance(s), de = GetFrontDistance(e);
    const GPoint3d depth = Along(m_ptO, m_vFront, D);
    const SLine3d line(s, e);
    GPoint3d x;
    auto cross = [&](const GPoint3d& plane, const GPoint3d& otherwise) {
        return GetCrossPoint(x, m_vFront, plane, line) == 1 ? x : otherwise;
    };
    if (t > kEps) {
        if (limit && !(de > 0 && ds < D)) return false;
        a = cross(m_ptO, s);
        b = cross(depth, e);
    } else if (t < -kEps) {
        if (limit && !(ds > 0 && de < D)) return false;
        a = cross(depth, s);
        b = cross(m_ptO, e);
    } else {
        if (limit && !(0 < ds && ds < D)) return false;
        a = s;
        b = e;
    }
    return true;
}

void SView::GetSeeThroughLines(const SFace& face, SLines3d* out) const {
    const GVector3d& n = face.m_normal;
    out->normal = GVector3d(n * m_vRight, n * m_vBottom, n * m_vFront);
    out->RemoveAll();
    auto view = [&](const GPoint3d& p) {
        const GPoint3d q = p - m_ptO;
        return GPoint3d(m_vRight * q * m_dSize + m_ptCenter.x, m_vBottom * q * m_dSize + m_ptCenter.y,
                        m_vFront * q * m_dSize);
    };
    const SLines3d edges(face);
    GPoint3d a, b;
    for (INT_PTR i = 0; i < edges.GetSize(); ++i)
        if (ClipSeeThrough(edges[i].start, edges[i].end, a, b)) out->Add(SLine3d(view(a), view(b)));
}

void SView::GetSeeThroughLines(const SObject& solid, SLines3d* out) const {
    for (INT_PTR f = 0; f < solid.m_faces.GetSize(); ++f) {
        const SFace& face = solid.m_faces[f];
        if (face.m_contact != 0) continue;
        SLines3d lines;
        GetSeeThroughLines(face, &lines);
        if (lines.normal.z > kEps) out->Append(lines);
    }
}

void SView::GetSeeThroughLines(const SObject* solid, SArray<CPoint>& out) const {
    if (!solid) return;
    const SRect3d& b = solid->m_bounds;
    double lo = 0, hi = 0;
    for (int k = 0; k < 8; ++k) {
        const double d = GetFrontDistance(GPoint3d(k & 1 ? b.x2 : b.x1, k & 2 ? b.y2 : b.y1, k & 4 ? b.z2 : b.z1));
        if (k == 0 || d < lo) lo = d;
        if (k == 0 || d > hi) hi = d;
    }
    if (!(lo <= m_dVisible + kEps && hi >= -kEps)) return;
    SLines3d world;
    GetSeeThroughLinesDirect(solid, &world);
    for (INT_PTR i = 0; i < world.GetSize(); ++i) {
        out.Add(GetPoint2d(world[i].start));
        out.Add(GetPoint2d(world[i].end));
    }
}

void SView::GetSeeThroughLinesDirect(const SObject* solid, SLines3d* out) const {
    if (!solid) return;
    GPoint3d s, e;
    for (INT_PTR f = 0; f < solid->m_faces.GetSize(); ++f) {
        const SFace& face = solid->m_faces[f];
        if (face.m_contact != 0 || !(face.m_normal * m_vFront > 0)) continue;
        const SLines3d edges(face);
        for (INT_PTR i = 0; i < edges.GetSize(); ++i)
            if (ClipSeeThrough(edges[i].start, edges[i].end, s, e)) out->Add(SLine3d(s, e));
    }
}

// ---- traced drawing ----------------------------------------------------------------------------------------------------------

void SView::TraceLines(CDC* dc, const SLines3d& lines, DWORD colour) const {
    HDC h = dc->GetSafeHdc();
    HPEN dot = CreatePen(PS_SOLID, 5, colour);
    HPEN line = CreatePen(PS_SOLID, 2, colour);
    HGDIOBJ old = GetCurrentObject(h, OBJ_PEN);
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const GPoint3d& s = lines[i].start;
        const GPoint3d& e = lines[i].end;
        const CPoint p = GetPoint2d(s);
        SelectObject(h, dot);
        MoveToEx(h, p.x, p.y, nullptr);
        LineTo(h, p.x, p.y);
        SelectObject(h, line);
        MoveToEx(h, p.x, p.y, nullptr);
        const double length = std::sqrt((e.x - s.x) * (e.x - s.x) + (e.y - s.y) * (e.y - s.y) + (e.z - s.z) * (e.z - s.z));
        const int n = (static_cast<int>(length) + 1) * 10;
        for (int k = 1; k <= n; ++k) {
            const CPoint q = GetPoint2d(GPoint3d((k * e.x + (n - k) * s.x) / n, (k * e.y + (n - k) * s.y) / n,
                                                 (k * e.z + (n - k) * s.z) / n));
            LineTo(h, q.x, q.y);
        }
    }
    SelectObject(h, old);
    DeleteObject(dot);
    DeleteObject(line);
}
