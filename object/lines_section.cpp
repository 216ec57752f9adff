// Line loops of sections: a face cut by a plane, a solid cut by the plane of
// one of its faces.

#include "object/lines.h"

#include "object/crossing.h"
#include "object/solid.h"
#include "object/tolerance.h"

#include <cmath>
#include <vector>

namespace {

// Every component within 1e-8 (sign -1 compares with the negated normal).
bool SameNormal(const GVector3d& a, const GVector3d& b, double sign)
{
    if (a.length == 0 || b.length == 0)
        return false;
    return std::fabs(a.x - sign * b.x) <= 1e-8 && std::fabs(a.y - sign * b.y) <= 1e-8 &&
           std::fabs(a.z - sign * b.z) <= 1e-8;
}

// g lies in the plane through p0 with normal n (within ZERO).
bool InPlane(const SFace& g, const GPoint3d& p0, const GVector3d& n)
{
    return g.GetSize() > 0 && g.GetParent() && IsZERO(n.GetLength(p0, g.GetPoint(0)));
}

bool HasFirstPoint(const SFace& f) { return f.GetSize() > 0 && f.GetParent(); }

} // namespace

SLines3d::SLines3d(const GVector3d& n, const GPoint3d& p, const SFace& face) : normal(n)
{
    const GVector3d d(n, face.m_normal);
    if (d.IsZero())
        return;
    const SLines3d outline(face);
    std::vector<GPoint3d> xs;
    for (int i = 0; i < int(outline.GetSize()); ++i) {
        GPoint3d X;
        if (GetCrossPoint(X, n, p, outline[i]) == 1)
            xs.push_back(X);
    }
    const size_t m = xs.size() & ~size_t(1);
    std::vector<double> key(m);
    std::vector<char> taken(m, 0);
    for (size_t k = 0; k < m; ++k)
        key[k] = d.GetLength(p, xs[k]);
    auto smallest = [&]() {
        size_t best = m;
        for (size_t k = 0; k < m; ++k)
            if (!taken[k] && (best == m || key[k] < key[best]))
                best = k;
        taken[best] = 1;
        return xs[best];
    };
    for (size_t pair = 0; pair < m / 2; ++pair) {
        const GPoint3d a = smallest();
        const GPoint3d b = smallest();
        if (a != b)
            Add(SLine3d(a, b));
    }
}

SLines3d::SLines3d(const SFace& face, const SObject& solid, int skip) : normal(face.m_normal)
{
    if (!HasFirstPoint(face))
        return;
    const GPoint3d p0 = face.GetPoint(0);
    for (int j = 0; j < int(solid.m_faces.GetSize()); ++j) {
        if (j == skip)
            continue;
        const SFace& g = solid.m_faces[j];
        if (!SameNormal(normal, g.m_normal, 1))
            *this += SLines3d(normal, p0, g);
        else if (j > skip && InPlane(g, p0, normal))
            *this += SLines3d(g);
    }
}

SLines3d::SLines3d(const SFace& face, const SObject& solid, bool same, bool opposite) : normal(face.m_normal)
{
    if (!HasFirstPoint(face))
        return;
    const GPoint3d p0 = face.GetPoint(0);
    for (int j = 0; j < int(solid.m_faces.GetSize()); ++j) {
        const SFace& g = solid.m_faces[j];
        if (SameNormal(normal, g.m_normal, 1)) {
            if (same && InPlane(g, p0, normal))
                *this += SLines3d(g);
        } else if (SameNormal(normal, g.m_normal, -1)) {
            if (!opposite && InPlane(g, p0, normal))
                *this += SLines3d(g);
        } else {
            *this += SLines3d(normal, p0, g);
        }
    }
}
