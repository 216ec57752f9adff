// Real openings in the handrail, leaning and bearing walls: placed on the
// wall by a click, kept on their edges through the wall's vertex edits,
// remembered with their fix points for a trim and found on the wall line.
#include <algorithm>

#include <gtest/gtest.h>

#include "material/opening/tests/opening_fixture.h"
#include "material/view/view.h"
#include "material/wall/bearingwall.h"
#include "material/wall/handrailwall.h"
#include "material/wall/leaningwall.h"

using openingtest::OpeningBuilding;

namespace {

struct WallOpenings : ::testing::Test {
    OpeningBuilding b;
    SHandrailWall* Handrail() {
        auto* w = b.Add<SHandrailWall>(b.f1, b.wall);
        const GBase base = w->GetBase();
        for (const GPoint3d& p : {GPoint3d(0, 0, 0), GPoint3d(4000, 0, 0), GPoint3d(4000, 3000, 0)})
            w->GetFrame().Add(p, base, 0);
        w->GetHandrailHeights().Add(2500);
        w->GetHandrailHeights().Add(2500);
        return w;
    }
    SLeaningWall* Leaning() {
        auto* w = b.Add<SLeaningWall>(b.f1, b.wall);
        const GBase base = w->GetBase();
        for (const GPoint2d& p : {GPoint2d(0, 0), GPoint2d(4000, 0), GPoint2d(4000, 3000)}) w->GetPath().Add(p, base, 0);
        w->GetSection().Add(GPoint2d(0, 0));
        w->GetSection().Add(GPoint2d(0, 3000));
        return w;
    }
    static void ExpectRemembered(SWall* w, SOpening* o) {
        w->CreateChildMaterialInfo();
        ASSERT_EQ(w->m_LeftChildIDs.GetSize(), 1);
        EXPECT_EQ(w->m_LeftChildIDs[0], o->GetMaterialID());
        EXPECT_EQ(w->m_RightChildIDs[0], o->GetMaterialID());
        const auto& info = w->m_ChildInfo.at(o->GetMaterialID());
        EXPECT_EQ(info.pointID, o->GetFixPointID());
        const GPoint3d at = o->GetPoint(o->GetFixPointID());
        EXPECT_NEAR(info.point.x, at.x, 1e-9);
        EXPECT_NEAR(info.point.y, at.y, 1e-9);
    }
};

}  // namespace

TEST_F(WallOpenings, HandrailWallKeepsItsOpeningsOnTheirEdges) {
    SHandrailWall* w = Handrail();
    SOpening* o = b.Place(b.round, 4000, 1500);
    ASSERT_EQ(o->GetParentID(), w->GetMaterialID());
    EXPECT_EQ(o->GetSectionIndex(), 1);
    ASSERT_TRUE(w->AddPoint(0x1000000, GPoint3d(2000, 0, 0)));
    EXPECT_EQ(o->GetSectionIndex(), 2);
    ASSERT_TRUE(w->RemovePoint(2, GPoint3d()));
    EXPECT_EQ(o->GetSectionIndex(), 1);
    ExpectRemembered(w, o);
    w->GetIntersectionPoints(SView(), SFace());
    EXPECT_TRUE(w->IsHitChildMaterial(o->GetPoint(o->GetFixPointID())));
}

TEST_F(WallOpenings, LeaningWallKeepsItsOpeningsOnTheirEdges) {
    SLeaningWall* w = Leaning();
    SOpening* o = b.Place(b.round, 4000, 1500);
    ASSERT_EQ(o->GetParentID(), w->GetMaterialID());
    EXPECT_EQ(o->GetSectionIndex(), 1);
    ASSERT_TRUE(w->AddPoint(0x1000000, GPoint3d(2000, 0, 0)));
    EXPECT_EQ(o->GetSectionIndex(), 2);
    ExpectRemembered(w, o);
    ASSERT_TRUE(w->SetAngle(SRadian(90.0), GPoint3d()));
    EXPECT_TRUE(o->m_bRotate);
}

TEST_F(WallOpenings, BearingWallRemembersItsOpenings) {
    auto* w = b.Add<SBearingWall>(b.f1, b.wall);
    const GBase base = w->GetBase();
    for (double x : {0.0, 4000.0}) {
        w->GetBottomFrame().Add(GPoint3d(x, 0, 0), base, 0);
        w->GetTopFrame().Add(GPoint3d(x, 0, 3000), base, 0);
    }
    SOpening* o = b.Place(b.round, 1000, 0);
    ASSERT_EQ(o->GetParentID(), w->GetMaterialID());
    ExpectRemembered(w, o);
}
