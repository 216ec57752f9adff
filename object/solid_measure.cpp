// Volumes, areas and ray tests of solids and faces.

#include "object/crossing.h"
#include "object/solid.h"

#include <cmath>

namespace {

// Where the line through origin along direction meets the plane of face
// (its first vertex and normal), wherever along the line that lies. False
// for a line parallel to the plane or a crossing the plane test rejects.
bool CrossFacePlane(GPoint3d& x, const SFace& face, const GVector3d& direction, const GPoint3d& origin)
{
    const SLine3d ray(origin, origin + GPoint3d(direction.x, direction.y, direction.z));
    return GetCrossPoint(x, face, ray) != 0;
}

double Along(const GVector3d& direction, const GPoint3d& from, const GPoint3d& to)
{
    return direction * (to - from);
}

// The face test shared by the three ray tests: with fewer than 3 vertices,
// a failed crossing or a crossing outside the face, false.
bool CrossFace(GPoint3d& x, const SFace* face, const GVector3d& direction, const GPoint3d& origin)
{
    return face->GetSize() >= 3 && face->GetParent() && CrossFacePlane(x, *face, direction, origin) &&
           face->IsInside(x);
}

} // namespace

// ---- measures -------------------------------------------------------------------

double SObject::GetVolume() const
{
    const int n = m_faces.GetSize();
    // The apex is the first vertex of face 0; a face 0 that lost every vertex
    // (all its points merged by Compile) leaves no apex, and no volume.
    if (n < 2 || m_faces[0].GetSize() == 0)
        return 0;
    const GPoint3d apex = m_faces[0].GetPoint(0);
    double volume = 0;
    for (int i = 1; i < n; ++i)
        volume += m_faces[i].GetSpace() * m_faces[i].GetLength(apex) / 3.0;
    return volume;
}

double SObject::GetSpace() const
{
    double area = 0;
    for (int i = 0; i < m_faces.GetSize(); ++i)
        area += m_faces[i].GetSpace();
    return area;
}

double SObject::GetCastSpace() const
{
    double area = 0;
    for (int i = 0; i < m_faces.GetSize(); ++i) {
        const SFace& face = m_faces[i];
        if (face.IsCalculate() && !face.IsSubtract())
            area += face.GetSpace();
    }
    return area;
}

// ---- face ray tests -------------------------------------------------------------------

bool SFace::IsInside(const GPoint3d& x) const
{
    // Parity over the fan of triangles from vertex 0. s(P, Q) is positive on
    // the inner side of the edge P-Q of a set-up face.
    const int n = GetSize();
    if (n < 3 || !m_parent)
        return false;
    const auto side = [&](const GPoint3d& p, const GPoint3d& q) {
        const GPoint3d e = q - p;
        const GPoint3d c(e.y * m_normal.z - e.z * m_normal.y, e.z * m_normal.x - e.x * m_normal.z,
                         e.x * m_normal.y - e.y * m_normal.x);
        const GPoint3d d = x - p;
        return c.x * d.x + c.y * d.y + c.z * d.z;
    };
    const GPoint3d& a = GetPoint(0);
    bool prev = side(a, GetPoint(1)) >= -1e-4;
    bool inside = false;
    for (int k = 2; k < n; ++k) {
        const bool cur = side(a, GetPoint(k)) >= 1e-4;
        if (side(GetPoint(k - 1), GetPoint(k)) >= -1e-4) {
            if (prev && !cur)
                inside = !inside;
        } else if (!prev && cur) {
            inside = !inside;
        }
        prev = cur;
    }
    return inside;
}

bool SFace::HitTest(const SFace* face, const GVector3d& direction, const GPoint3d& origin, GPoint3d* hit)
{
    GPoint3d x;
    if (!CrossFace(x, face, direction, origin))
        return false;
    if (hit)
        *hit = x;
    return true;
}

bool SFace::HitTestFront(const SFace* face, const GVector3d& direction, const GPoint3d& origin, GPoint3d* hit)
{
    GPoint3d x;
    if (!CrossFace(x, face, direction, origin) || !(Along(direction, origin, x) >= 1e-4))
        return false;
    if (hit)
        *hit = x;
    return true;
}

bool SFace::HitTestRange(const SFace* face, const GVector3d& direction, const GPoint3d& origin, const GPoint3d& end,
                         GPoint3d* hit)
{
    GPoint3d x;
    if (!CrossFace(x, face, direction, origin) || !(Along(direction, origin, x) > 1e-4) ||
        !(Along(direction, end, x) <= 1e-4))
        return false;
    if (hit)
        *hit = x;
    return true;
}

// ---- solid ray test --------------------------------------------------------------------

bool SObject::HitTest(const SObject* solid, const GVector3d& direction, GPoint3d origin, int* face, GPoint3d* hit)
{
    const GPoints3d& points = solid->m_points;
    if (points.GetSize() < 3)
        return false;
    GVector3d u, v;
    if (!GVector3d::GetXYFromZ(u, v, direction)) {
        u = GVector3d(1, 0, 0);
        v = GVector3d(0, -1, 0);
    }
    // Reject by the box of the points projected across the ray.
    double minU = 0, maxU = 0, minV = 0, maxV = 0;
    for (int i = 0; i < points.GetSize(); ++i) {
        const GPoint3d d = points[i] - origin;
        const double pu = u.x * d.x + u.y * d.y + u.z * d.z;
        const double pv = v.x * d.x + v.y * d.y + v.z * d.z;
        if (i == 0 || pu < minU)
            minU = pu;
        if (i == 0 || pu > maxU)
            maxU = pu;
        if (i == 0 || pv < minV)
            minV = pv;
        if (i == 0 || pv > maxV)
            maxV = pv;
    }
    if (!(minU <= 1e-4 && minV <= 1e-4 && maxU >= -1e-4 && maxV >= -1e-4))
        return false;

    // With inward normals, the faces through which the ray enters; the
    // nearest along the ray (signed) wins.
    bool found = false;
    double best = 0;
    for (int i = 0; i < solid->m_faces.GetSize(); ++i) {
        const SFace& f = solid->m_faces[i];
        if (f.GetSize() <= 2 || !(f.m_normal * direction > 1e-4))
            continue;
        GPoint3d x;
        if (!CrossFacePlane(x, f, direction, origin) || !f.IsInside(x))
            continue;
        const double distance = Along(direction, origin, x);
        if (!found || distance < best) {
            found = true;
            best = distance;
            if (face)
                *face = i;
            if (hit)
                *hit = x;
        }
    }
    return found;
}

int IsMinimumDeference(const double& value)
{
    const double a = std::fabs(value);
    const double f = a - std::floor(a);
    if (f >= 0.99999999 || f <= 1e-8 || std::fabs(f - 0.5) <= 1e-8)
        return 0;
    if (f < 0.01 || f > 0.99)
        return 2;
    return 1;
}
