// Small solids for the viewer's tests.
#pragma once

#include <initializer_list>

#include "object/face.h"
#include "object/points.h"
#include "object/solid.h"

namespace kivviewtest {

inline GPoints3d Points(std::initializer_list<GPoint3d> list)
{
    GPoints3d p;
    for (const GPoint3d& q : list)
        p.Add(q);
    return p;
}

inline SFaceData Face(int type, int form = 0, int contact = 0) { return SFaceData(type, true, form, 0, contact); }

// A set-up box: bottom, lid and four sides, all of the given form code.
inline SObject* Box(double x0, double y0, double z0, double x1, double y1, double z1, int form = 0)
{
    auto* s = new SObject;
    const GPoint3d a(x0, y0, z0), b(x1, y0, z0), c(x1, y1, z0), d(x0, y1, z0);
    const GPoint3d e(x0, y0, z1), f(x1, y0, z1), g(x1, y1, z1), h(x0, y1, z1);
    s->AddFace(Points({a, b, c, d}), Face(kFaceBottom, form));
    s->AddFace(Points({e, h, g, f}), Face(kFaceLid, form));
    s->AddFace(Points({a, e, f, b}), Face(kFaceSide, form));
    s->AddFace(Points({b, f, g, c}), Face(kFaceSide, form));
    s->AddFace(Points({c, g, h, d}), Face(kFaceSide, form));
    s->AddFace(Points({d, h, e, a}), Face(kFaceSide, form));
    s->Setup();
    return s;
}

}  // namespace kivviewtest
