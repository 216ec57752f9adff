// Helpers of the foundation tests: the shared building with the footing
// type F1 (2000 x 2000) given its heights, and columns to stand on it.
#pragma once

#include <vector>

#include "material/column/column.h"
#include "material/foundation/detachedfoundation.h"
#include "material/kit/tests/element_fixture.h"

namespace foundationtest {

using elementfixture::ElementBuilding;

inline kivFoundationList* Row(ElementBuilding& b, DWORD id) { return b.list.m_Foundation.GetData(id); }

// F1 with the block height h4 and the haunch height h5.
inline void SetHeights(ElementBuilding& b, double h4, double h5, double v6 = 0.0) {
    kivFoundationList* row = Row(b, b.foundation);
    row->SetValue(4, h4);
    row->SetValue(5, h5);
    row->SetValue(6, v6);
    row->m_dwFlag &= ~2u;
}

// A detached foundation of F1 placed by New at p's plan position.
inline SDetachedFoundation* PutFooting(ElementBuilding& b, DWORD floor, const GPoint2d& p) {
    auto* f = b.Add<SDetachedFoundation>(floor, b.foundation);
    f->New(GPoint3d(p.x, p.y, 0.0));
    f->BorderChanged();
    return f;
}

// A column of C1 on an axis given in global coordinates.
inline SColumn* PutColumn(ElementBuilding& b, DWORD floor, const GPoint3d& bottom, double top, DWORD list = 0) {
    SColumn* c = b.Add<SColumn>(floor, list ? list : b.column);
    GFrame3d g;
    g.SetLoop(false);
    g.SetType(1);
    g.Add(bottom);
    g.Add(GPoint3d(bottom.x, bottom.y, top));
    c->NewDirect(g, 8, SColumnShape());
    return c;
}

inline std::vector<DWORD> V(const SArray<DWORD>& a) {
    std::vector<DWORD> v;
    for (int i = 0; i < static_cast<int>(a.GetSize()); ++i) v.push_back(a[i]);
    return v;
}

inline void ExpectPoint(const GPoint3d& p, double x, double y, double z, double tol = 1e-6) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

}  // namespace foundationtest

#include "material/foundation/clothfoundation.h"

namespace foundationtest {

// The strip section FS1: -500..500 across, h4 = 200, h5 = 300.
inline void SetStrip(ElementBuilding& b, double x1 = -500, double x2 = 500, double h4 = 200, double h5 = 300) {
    kivFoundationList* row = Row(b, b.foundationStrip);
    row->SetRect(SRect2d(x1, 0, x2, 0));
    row->SetValue(4, h4);
    row->SetValue(5, h5);
    row->m_dwFlag &= ~2u;
}

// A strip foundation of FS1 on an axis given in global coordinates.
inline SClothFoundation* PutStrip(ElementBuilding& b, DWORD floor, std::initializer_list<GPoint3d> axis,
                                  int basePosition = 1, bool closed = false) {
    auto* f = b.Add<SClothFoundation>(floor, b.foundationStrip);
    GFrame3d g;
    g.SetLoop(closed);
    g.SetType(2);
    for (const GPoint3d& p : axis) g.Add(p);
    f->NewDirect(g, basePosition);
    return f;
}

}  // namespace foundationtest
