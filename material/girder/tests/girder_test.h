// Helpers of the girder tests: girders of the shared building's types laid
// on axes given in global coordinates.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "material/girder/girder.h"
#include "material/kit/tests/element_fixture.h"

namespace girdertest {

using elementfixture::ElementBuilding;

inline GFrame3d Axis(std::initializer_list<GPoint3d> pts, bool loop = false) {
    GFrame3d g;
    g.SetLoop(loop);
    g.SetType(2);
    for (const GPoint3d& p : pts) g.Add(p);
    return g;
}

inline SGirder* Put(ElementBuilding& b, DWORD floor, DWORD listID, std::initializer_list<GPoint3d> pts,
                    int basePosition = 1, bool loop = false) {
    SGirder* g = b.Add<SGirder>(floor, listID);
    g->NewDirect(Axis(pts, loop), basePosition);
    return g;
}

inline kivGirderData* Row(ElementBuilding& b, DWORD listID, DWORD floor) { return b.list.m_Girder.GetData(floor, listID); }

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

}  // namespace girdertest
