// Fixtures for the line loop tests: closed polygons as chains of segments.
#pragma once

#include "object/lines.h"

#include <initializer_list>
#include <vector>

namespace linestest {

// The polygon as a chain of segments, closing back to its first point.
template <class Lines, class Line, class Pt>
Lines RingOf(std::initializer_list<Pt> pts, Lines l = Lines())
{
    const std::vector<Pt> v(pts);
    for (size_t i = 0; i < v.size(); ++i)
        l.Add(Line(v[i], v[(i + 1) % v.size()]));
    return l;
}

inline SLines2d Ring2(std::initializer_list<GPoint2d> pts) { return RingOf<SLines2d, SLine2d>(pts); }

inline SLines3d Ring3(std::initializer_list<GPoint3d> pts, const GVector3d& n = GVector3d())
{
    return RingOf<SLines3d, SLine3d>(pts, SLines3d(n));
}

} // namespace linestest
