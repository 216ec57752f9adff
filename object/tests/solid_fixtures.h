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

} // namespace solidtest
