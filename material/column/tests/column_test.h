// Helpers of the column tests: the shared building with a column of the
// 600 x 600 type standing on a floor.
#pragma once

#include "material/column/column.h"
#include "material/kit/tests/element_fixture.h"

namespace columntest {

using elementfixture::ElementBuilding;

// A column of list ID id on the floor, from the floor's bottom at p's plan
// position up to p.
inline SColumn* Put(ElementBuilding& b, DWORD floor, const GPoint3d& p, DWORD id) {
    SColumn* c = b.Add<SColumn>(floor, id);
    c->New(p);
    return c;
}
inline SColumn* Put(ElementBuilding& b, DWORD floor, const GPoint3d& p) { return Put(b, floor, p, b.column); }

// A column on an axis given in global coordinates.
inline SColumn* PutAxis(ElementBuilding& b, DWORD floor, std::initializer_list<GPoint3d> axis, int basePosition = 8) {
    SColumn* c = b.Add<SColumn>(floor, b.column);
    GFrame3d g;
    g.SetLoop(false);
    g.SetType(1);
    for (const GPoint3d& p : axis) g.Add(p);
    c->NewDirect(g, basePosition, SColumnShape());
    return c;
}

inline void ExpectPoint(const GPoint3d& p, double x, double y, double z, double tol = 1e-6) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

}  // namespace columntest
