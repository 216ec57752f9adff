// The bearing wall's solids: the body by base position, mitred corners, the
// taper of a free top, the foot of a top-locked wall, locked thickness, the
// bare wall, and the excavation, leveling concrete and broken stone.
#include <cmath>

#include "material/wall/bearingwall_sweep.h"
#include "material/wall/tests/bearingwall_test.h"

using bearingwalltest::WallBuilding;
using elementfixture::Bounds;
using elementfixture::CountFaces;
using elementfixture::Volume;

namespace {

void ExpectBounds(const SRect3d& r, double x1, double y1, double z1, double x2, double y2, double z2) {
    EXPECT_NEAR(r.x1, x1, 1e-6);
    EXPECT_NEAR(r.y1, y1, 1e-6);
    EXPECT_NEAR(r.z1, z1, 1e-6);
    EXPECT_NEAR(r.x2, x2, 1e-6);
    EXPECT_NEAR(r.y2, y2, 1e-6);
    EXPECT_NEAR(r.z2, z2, 1e-6);
}

struct BearingWallSolid : ::testing::Test {
    WallBuilding b;
    DWORD wall300 = elementfixture::kNone;
    void SetUp() override {
        wall300 = b.list.m_Wall.Add(u"W30", 0, 300.0);
        b.list.ReleaseUpdate();
    }
    SObject Body(const SBearingWall* w, bool extras = true) {
        SObject s;
        w->MakeObject(&s, 0, 0, extras);
        return s;
    }
};

}  // namespace

TEST_F(BearingWallSolid, StraightBoxByBasePosition) {
    SBearingWall* w = b.Straight();
    w->UpdateHeights();
    const struct {
        int position;
        double y1, y2;
    } cases[] = {{1, -100, 100}, {0, 0, 200}, {2, -200, 0}};
    for (const auto& c : cases) {
        w->m_nBasePosition = c.position;
        const SObject s = Body(w);
        EXPECT_EQ(CountFaces(s, 0), 1) << c.position;
        EXPECT_EQ(CountFaces(s, 1), 1) << c.position;
        EXPECT_EQ(CountFaces(s, 2), 4) << c.position;
        EXPECT_NEAR(Volume(s), 3.6e9, 1e3) << c.position;
        ExpectBounds(Bounds(s), 0, c.y1, 0, 6000, c.y2, 3000);
    }
    // the face switches give the calculate flags
    w->SetSide(true);
    w->SetLid(true);
    w->SetBottom(false);
    const SObject s = Body(w);
    EXPECT_EQ(CountFaces(s, 0, 1), 1);
    EXPECT_EQ(CountFaces(s, 1, 0), 1);
    EXPECT_EQ(CountFaces(s, 2, 1), 4);
}

TEST_F(BearingWallSolid, ClosedRectangleMitres) {
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, 0, 3000}, {4000, 0, 0, 3000}, {4000, 3000, 0, 3000}, {0, 3000, 0, 3000}},
                            true);
    w->UpdateHeights();
    const SObject s = Body(w);
    EXPECT_EQ(static_cast<int>(s.m_faces.GetSize()), 16);
    EXPECT_EQ(CountFaces(s, 2), 8);  // no end faces
    // outer corner at (4100, -100): the offset runs sqrt(2) * 100 along the bisector
    ExpectBounds(Bounds(s), -100, -100, 0, 4100, 3100, 3000);
    EXPECT_NEAR(Volume(s), (4200.0 * 3200.0 - 3800.0 * 2800.0) * 3000.0, 1e3);
}

TEST_F(BearingWallSolid, ArcEdgeSidesAreCurved) {
    SBearingWall* w = b.Straight();
    w->UpdateHeights();
    ASSERT_TRUE(w->SetCurve(0x1000000, GPoint3d(3000, 1000, 0)));
    const SObject s = Body(w);
    EXPECT_GT(CountFaces(s, 2, -1, 1), 2);
    EXPECT_EQ(CountFaces(s, 2, -1, 0), 2);  // the two ends
    EXPECT_EQ(CountFaces(s, 0, -1, 1), 0);
}

TEST_F(BearingWallSolid, TaperOfAFreeTop) {
    SBearingWall* w = b.Put(b.f1, wall300, {{0, 0, 0, 3000}, {6000, 0, 0, 1500}});
    w->UpdateHeights();
    w->SetExtraLeft(200);
    const bearingsweep::Prep p(*w, true);
    EXPECT_DOUBLE_EQ(p.LL, -350);
    EXPECT_DOUBLE_EQ(p.UL, -150);
    EXPECT_DOUBLE_EQ(p.H, 3000);
    EXPECT_DOUBLE_EQ(p.Taper(1500, 0).first, -250);
    EXPECT_DOUBLE_EQ(p.Taper(3000, 0).first, -150);
    EXPECT_DOUBLE_EQ(p.Taper(0, 0).first, -150);  // v = 0 takes the upper offset
    EXPECT_DOUBLE_EQ(p.Taper(1500, 0).second, 150);
    EXPECT_DOUBLE_EQ(p.Bottom(1500).first, -350);  // the foot stays
    // the body: the top of the low end lies 250 left, the foot 350 everywhere
    const SObject s = Body(w);
    ExpectBounds(Bounds(s), 0, -150, 0, 6000, 350, 3000);
    // the bare wall has no lean
    const bearingsweep::Prep bare(*w, false);
    EXPECT_DOUBLE_EQ(bare.LL, -150);
    EXPECT_DOUBLE_EQ(bare.Taper(1500, 0).first, -150);
    ExpectBounds(Bounds(Body(w, false)), 0, -150, 0, 6000, 150, 3000);
}

TEST_F(BearingWallSolid, TopLockedFootFollowsTheHeight) {
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, 0, 3000}, {6000, 0, 0, 2000}});
    w->SetExtraLeft(300);
    w->SetExtraUpperLeft(100);
    w->SetTopLockedLeft(true);
    const bearingsweep::Prep p(*w, true);
    EXPECT_DOUBLE_EQ(p.Hl, 3000);
    EXPECT_DOUBLE_EQ(p.Taper(2000, 0).first, -200);  // the upper offset along the top
    EXPECT_NEAR(p.Bottom(2000).first, -100 - (100 + 200 * 2000.0 / 3000.0), 1e-9);
    EXPECT_NEAR(p.Bottom(3000).first, -400, 1e-9);
    // locked at the right end: the last vertex sets the batter
    w->SetTopLockedRight(true);
    EXPECT_DOUBLE_EQ(bearingsweep::Prep(*w, true).Hl, 2000);
    // locked thickness: constant foot
    w->SetLockedThickness(true);
    const bearingsweep::Prep locked(*w, true);
    EXPECT_DOUBLE_EQ(locked.Bottom(2000).first, -400);
    EXPECT_DOUBLE_EQ(locked.Taper(2000, 0).first, -200);
}

TEST_F(BearingWallSolid, ZeroHeightStaysFinite) {
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, 0, 0}, {6000, 0, 0, 0}});
    w->UpdateHeights();
    w->SetExtraLeft(50);
    const bearingsweep::Prep p(*w, true);
    EXPECT_DOUBLE_EQ(p.H, 0);
    EXPECT_TRUE(std::isfinite(p.Taper(0, 0).first));
    w->SetTopLockedLeft(true);
    EXPECT_TRUE(std::isfinite(bearingsweep::Prep(*w, true).Bottom(0).first));
    const SObject s = Body(w);
    for (INT_PTR f = 0; f < s.m_faces.GetSize(); ++f)
        for (INT_PTR k = 0; k < s.m_faces[f].GetSize(); ++k) EXPECT_TRUE(std::isfinite(s.m_faces[f].GetPoint(static_cast<int>(k)).x));
    // no edge: nothing
    SBearingWall empty;
    SObject none;
    empty.MakeObject(&none, 0, 0, true);
    EXPECT_EQ(none.m_faces.GetSize(), 0);
}

TEST_F(BearingWallSolid, Excavation) {
    SUnderConcreteList& uc = b.list.m_UnderConcrete;
    uc.SetBrokenStoneThickness(SBearingWall::kEarthPart, 100);
    SBearingWall* w = b.Put(b.fFnd, b.wall, {{0, 0, -1500, 0}, {6000, 0, -1500, 0}});
    w->UpdateHeights();
    w->SetEarthWork(true);
    SObject s;
    w->MakeObject(&s, 1, 0, true);
    // depth 1650: the row up to 2000 gives 300 of working space and slope 0.3
    const double run = 300 + 1650 * 0.3;
    ExpectBounds(Bounds(s), -run, -100 - run, -1650, 6000 + run, 100 + run, 0);
    EXPECT_EQ(CountFaces(s, 0, 1), 0);
    EXPECT_EQ(CountFaces(s, 2, 1), 0);
    // neither extra nor slope: exactly the foot's width, vertical ends
    w->SetExcavateExtra(false);
    w->SetExcavateSlope(false);
    SObject plain;
    w->MakeObject(&plain, 1, 0, true);
    ExpectBounds(Bounds(plain), 0, -100, -1650, 6000, 100, 0);
    EXPECT_NEAR(Volume(plain), 6000.0 * 200.0 * 1650.0, 1e3);
    // a wider top on the left widens the excavation only
    w->SetExtraUpperLeft(80);
    SObject wide, layer;
    w->MakeObject(&wide, 1, 0, true);
    w->MakeObject(&layer, 2, 0, true);
    ExpectBounds(Bounds(wide), 0, -100, -1650, 6000, 180, 0);
    ExpectBounds(Bounds(layer), 0, -100, -1550, 6000, 100, -1500);
    // at or above the ground level: empty
    SBearingWall* high = b.Put(b.fFnd, b.wall, {{0, 0, 200, 1000}, {6000, 0, 200, 1000}});
    high->SetEarthWork(true);
    SObject none;
    high->MakeObject(&none, 1, 0, true);
    EXPECT_EQ(none.m_faces.GetSize(), 0);
}

TEST_F(BearingWallSolid, LevelingConcreteAndBrokenStone) {
    SBearingWall* w = b.Put(b.fFnd, b.wall, {{0, 0, -1000, 0}, {6000, 0, -1000, 0}});
    w->UpdateHeights();
    w->SetEarthWork(true);
    w->SetSide(true);
    SObject lev, stone;
    w->MakeObject(&lev, 2, 0, true);
    w->MakeObject(&stone, 3, 0, true);
    // 100 wider and longer with extra excavation
    ExpectBounds(Bounds(lev), -100, -200, -1050, 6100, 200, -1000);
    ExpectBounds(Bounds(stone), -100, -200, -1110, 6100, 200, -1050);
    EXPECT_NEAR(Volume(lev), 6200.0 * 400.0 * 50.0, 1e3);
    EXPECT_EQ(CountFaces(lev, 0, 1), 0);
    EXPECT_EQ(CountFaces(lev, 1, 1), 0);
    EXPECT_GT(CountFaces(lev, 2, 1), 0);
    w->SetExcavateExtra(false);
    SObject flush;
    w->MakeObject(&flush, 2, 0, true);
    ExpectBounds(Bounds(flush), 0, -100, -1050, 6000, 100, -1000);
    // broken stone without leveling concrete lies right under the foot
    w->SetLevelingConcrete(false);
    SObject under;
    w->MakeObject(&under, 3, 0, true);
    ExpectBounds(Bounds(under), 0, -100, -1060, 6000, 100, -1000);
    // closed: no end faces
    SBearingWall* ring = b.Put(b.fFnd, b.wall,
                               {{0, 0, -1000, 0}, {4000, 0, -1000, 0}, {4000, 3000, -1000, 0}, {0, 3000, -1000, 0}}, true);
    ring->SetEarthWork(true);
    SObject closed;
    ring->MakeObject(&closed, 2, 0, true);
    EXPECT_NEAR(Volume(closed), (4400.0 * 3400.0 - 3600.0 * 2600.0) * 50.0, 1e3);
}

TEST_F(BearingWallSolid, WholeRebuildThroughTheContainer) {
    SBearingWall* w = b.Put(b.fFnd, b.wall, {{0, 0, -1000, 0}, {6000, 0, -1000, 0}});
    w->UpdateHeights();
    w->SetEarthWork(true);
    w->SetExtraLeft(20);
    w->MakeObject();
    for (int k = 0; k < 4; ++k) EXPECT_GT(w->GetObjectW(k)->m_faces.GetSize(), 0) << k;
    ASSERT_NE(w->GetExtraObject(), nullptr);
    EXPECT_NEAR(Volume(*w->GetExtraObject()), 6000.0 * 200.0 * 1000.0, 1e3);
    SFace lid;
    EXPECT_TRUE(w->GetMaterialFace(lid));
    EXPECT_EQ(lid.m_type, 0);
}

TEST_F(BearingWallSolid, ShortTopOutlineOfADamagedRecord) {
    // a record whose top outline lost a vertex: the missing top lies on the foot
    SBearingWall* w = b.Put(b.fFnd, b.wall, {{0, 0, -1000, 0}, {4000, 0, -1000, 0}, {4000, 3000, -1000, 0}});
    w->GetTopFrame().TFrame::RemoveAt(2);
    ASSERT_EQ(w->GetTopFrame().GetSize(), 2);
    w->UpdateHeights();
    w->SetEarthWork(true);
    for (int kind = 0; kind < 4; ++kind) {
        SObject s;
        w->MakeObject(&s, kind, 0, true);
        EXPECT_GT(s.m_faces.GetSize(), 0) << kind;
    }
    w->SetHandrail(true);
    SObject stepped;
    w->MakeObject(&stepped, 0, 0, true);
    EXPECT_GT(stepped.m_faces.GetSize(), 0);
}
