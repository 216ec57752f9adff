// Solids for the boolean modeller's tests and benchmark.
#pragma once

#include <cmath>
#include <cstring>
#include <vector>

#include "object/solid.h"
#include "solid_fixtures.h"

namespace booleantest {

// A vertical prism over a plan polygon given counter-clockwise seen from
// above; faces wound counter-clockwise seen from outside, normals set up.
inline void BuildPrism(SObject& s, const std::vector<GPoint2d>& plan, double z0, double z1)
{
    s.RemoveAll();
    const int n = int(plan.size());
    for (int level = 0; level < 2; ++level)
        for (const GPoint2d& p : plan) s.InitPoint(GPoint3d(p.x, p.y, level ? z1 : z0));
    auto addFace = [&](std::vector<int> v) {
        SFace f(&s);
        for (int i : v) f.Add(i);
        s.m_faces.Add(f);
    };
    std::vector<int> bottom, top;
    for (int i = n - 1; i >= 0; --i) bottom.push_back(i);
    for (int i = 0; i < n; ++i) top.push_back(n + i);
    addFace(bottom);
    addFace(top);
    for (int i = 0; i < n; ++i) addFace({i, (i + 1) % n, n + (i + 1) % n, n + i});
    s.m_faces.SetParent(&s);
    s.m_faces.Setup();
}

inline void Box(SObject& s, double x0, double y0, double z0, double x1, double y1, double z1)
{
    solidtest::BuildBox(s, GPoint3d(x0, y0, z0), GPoint3d(x1, y1, z1));
}

// A regular polygon prism with `sides` side faces.
inline void Cylinder(SObject& s, double cx, double cy, double r, int sides, double z0, double z1)
{
    std::vector<GPoint2d> plan;
    for (int i = 0; i < sides; ++i) {
        const double t = 2 * M_PI * i / sides;
        plan.emplace_back(cx + r * std::cos(t), cy + r * std::sin(t));
    }
    BuildPrism(s, plan, z0, z1);
}

// Sets a copy up and measures it; an empty solid has volume 0.
inline double Volume(SObject s, bool* valid = nullptr)
{
    if (s.IsEmpty()) {
        if (valid) *valid = true;
        return 0.0;
    }
    s.Setup();
    if (valid) *valid = s.Validate();
    return s.GetVolume();
}

// The same points and faces, bit for bit.
inline bool SameSolid(const SObject& a, const SObject& b)
{
    if (a.m_points.GetSize() != b.m_points.GetSize() || a.m_faces.GetSize() != b.m_faces.GetSize()) return false;
    for (int i = 0; i < a.m_points.GetSize(); ++i)
        if (std::memcmp(&a.m_points[i], &b.m_points[i], sizeof(GPoint3d)) != 0) return false;
    for (int k = 0; k < a.m_faces.GetSize(); ++k) {
        const SFace& f = a.m_faces[k];
        const SFace& g = b.m_faces[k];
        if (f.GetSize() != g.GetSize() || !(f == g)) return false;
        for (int i = 0; i < f.GetSize(); ++i)
            if (f[i] != g[i]) return false;
    }
    return true;
}

} // namespace booleantest
