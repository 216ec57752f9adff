// Fixtures for the solid model tests: boxes built by hand and byte images.
#pragma once

#include "geom_store.h"
#include "object/solid.h"

#include <initializer_list>

namespace solidtest {

using geomtest::Bytes;
using geomtest::Golden;
using geomtest::Load;
using geomtest::Store;

// Concatenated byte images.
inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline Bytes U8(std::initializer_list<uint8_t> bytes) { return Bytes(bytes); }

// Six faces of the box lo-hi, each wound counter-clockwise seen from
// outside, with normals set up (pointing inwards). Points 0-3 are the bottom
// corners, 4-7 the top corners, counter-clockwise seen from above.
inline void BuildBox(SObject& s, const GPoint3d& lo, const GPoint3d& hi)
{
    s.RemoveAll();
    const double xs[] = {lo.x, hi.x, hi.x, lo.x};
    const double ys[] = {lo.y, lo.y, hi.y, hi.y};
    for (int level = 0; level < 2; ++level)
        for (int i = 0; i < 4; ++i)
            s.m_points.Add(GPoint3d(xs[i], ys[i], level ? hi.z : lo.z));
    s.m_bounds = SRect3d(lo, hi);
    const int faces[6][4] = {
        {0, 3, 2, 1}, // bottom
        {4, 5, 6, 7}, // top
        {0, 1, 5, 4}, // front (y = lo)
        {2, 3, 7, 6}, // back (y = hi)
        {3, 0, 4, 7}, // left (x = lo)
        {1, 2, 6, 5}, // right (x = hi)
    };
    for (const auto& f : faces) {
        SFace face(&s);
        for (int v : f)
            face.Add(v);
        s.m_faces.Add(face);
    }
    s.m_faces.SetParent(&s);
    s.m_faces.Setup();
}

inline void BuildUnitCube(SObject& s) { BuildBox(s, GPoint3d(0, 0, 0), GPoint3d(1, 1, 1)); }

// A flat box of n x n squares on its top and its bottom and n squares on
// each side, every other face given the wrong way round.
inline void BuildGridBox(SObject& s, int n)
{
    const SObject::PointLookup lookup(&s);
    int face = 0;
    auto add = [&](GPoint3d a, GPoint3d b, GPoint3d c, GPoint3d d) {
        GPoints3d poly;
        if (face++ % 2) {
            for (const GPoint3d& p : {d, c, b, a})
                poly.Add(p);
        } else {
            for (const GPoint3d& p : {a, b, c, d})
                poly.Add(p);
        }
        s.AddFace(poly, SFaceData());
    };
    const double h = 1.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = i, y = j;
            add({x, y, h}, {x + 1, y, h}, {x + 1, y + 1, h}, {x, y + 1, h});
            add({x, y, 0}, {x, y + 1, 0}, {x + 1, y + 1, 0}, {x + 1, y, 0});
        }
    for (int i = 0; i < n; ++i) {
        const double t = i, m = n;
        add({t, 0, 0}, {t + 1, 0, 0}, {t + 1, 0, h}, {t, 0, h});
        add({m, t, 0}, {m, t + 1, 0}, {m, t + 1, h}, {m, t, h});
        add({t + 1, m, 0}, {t, m, 0}, {t, m, h}, {t + 1, m, h});
        add({0, t + 1, 0}, {0, t, 0}, {0, t, h}, {0, t + 1, h});
    }
}

} // namespace solidtest
