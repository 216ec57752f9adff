// Helpers of the normal wall tests: the shared building with a 150 thick
// wall type beside its 200 one, and walls put on an outline given in global
// plan points with their top and bottom levels.
#pragma once

#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "material/kit/tests/element_fixture.h"
#include "material/wall/normalwall.h"
#include "material/wall/wallopening.h"

namespace normalwalltest {

using elementfixture::ElementBuilding;

struct Vertex {
    double x, y, top, bottom;
};

struct WallBuilding : ElementBuilding {
    DWORD wall150 = elementfixture::kNone;
    WallBuilding() {
        wall150 = list.m_Wall.Add(u"W15", 0, 150.0);
        list.ReleaseUpdate();
    }

    // A wall of the list ID on the floor through the vertices (global plan
    // points and levels), closed when loop.
    SNormalWall* Put(DWORD floor, DWORD listID, std::initializer_list<Vertex> vs, bool loop = false) {
        auto* w = Add<SNormalWall>(floor, listID);
        const GBase base = w->GetBase();
        for (const Vertex& v : vs) w->GetFrame().Add(GPoint2d(v.x, v.y), v.top, v.bottom, base);
        w->GetFrame().SetLoop(loop);
        return w;
    }
    // The straight wall of the acceptance cases: 4000 long on the x axis,
    // from 0 up to 3000 on the storey.
    SNormalWall* Straight(DWORD listID) { return Put(f1, listID, {{0, 0, 3000, 0}, {4000, 0, 3000, 0}}); }
};

inline void ExpectPoint(const GPoint3d& p, double x, double y, double z, double tol = 1e-6) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

inline void ExpectPoint(const GPoint2d& p, double x, double y, double tol = 1e-6) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

}  // namespace normalwalltest


namespace normalwalltest {

// An opening stand-in hosted by a wall: its edge and place, its fix point
// and what the wall told it.
class OpeningStub : public SMaterial, public SWallOpening {
public:
    int GetBaseParts() const override { return 19; }
    GPoint3d GetPoint(DWORD) const override { return at; }
    int GetSectionIndex() const override { return index; }
    void SetSectionIndex(int i) override { index = i; }
    double GetSectionRatio() const override { return ratio; }
    void SetSectionRatio(double r) override { ratio = r; }
    void SetCheckWallThickness(bool c) override { check = c; }
    void SetRotate(bool r) override { rotated = r; }

    int index = 0;
    double ratio = 0.0;
    bool check = false;
    bool rotated = false;
    GPoint3d at;
};

// An opening on edge index of the wall.
inline OpeningStub* Host(ElementBuilding& b, SMaterial* wall, int index, double ratio) {
    auto* o = b.Add<OpeningStub>(wall->GetFloorID());
    o->index = index;
    o->ratio = ratio;
    o->SetParent(nullptr, wall);
    return o;
}

inline bool Updated(const SMaterial& m) { return (m.m_dwState & SMaterial::kUpdated) != 0; }

inline std::vector<DWORD> Ids(const SArray<DWORD>& a) { return std::vector<DWORD>(a.begin(), a.end()); }

}  // namespace normalwalltest
