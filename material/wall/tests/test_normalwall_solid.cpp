// The normal wall's solids: the body (offsets by base position and extras,
// mitres, faces and their forms and calculate flags), the extra solid, and
// the excavation, leveling concrete and broken stone under the wall.
#include <cmath>

#include "material/wall/tests/normalwall_test.h"

using elementfixture::Bounds;
using elementfixture::CountFaces;
using elementfixture::Volume;
using normalwalltest::WallBuilding;

namespace {

struct Solid : ::testing::Test {
    WallBuilding b;
    static const SObject& Body(const SNormalWall* w) { return *w->GetObjectW(SMaterial::kBody); }
    static void ExpectBounds(const SRect3d& r, double x1, double y1, double z1, double x2, double y2, double z2) {
        EXPECT_NEAR(r.x1, x1, 1e-6);
        EXPECT_NEAR(r.y1, y1, 1e-6);
        EXPECT_NEAR(r.z1, z1, 1e-6);
        EXPECT_NEAR(r.x2, x2, 1e-6);
        EXPECT_NEAR(r.y2, y2, 1e-6);
        EXPECT_NEAR(r.z2, z2, 1e-6);
    }
    static bool Finite(const SObject& s) {
        for (INT_PTR i = 0; i < s.m_points.GetSize(); ++i) {
            const GPoint3d& p = s.m_points[i];
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
        }
        return true;
    }
};

TEST_F(Solid, StraightWallIsABoxAcrossTheOutline) {
    SNormalWall* w = b.Straight(b.wall150);
    w->SetSide(true);
    w->MakeObject();
    const SObject& s = Body(w);
    EXPECT_NEAR(Volume(s), 4000.0 * 150.0 * 3000.0, 1e-3);
    EXPECT_EQ(s.m_faces.GetSize(), 6);
    // The outline runs along +x: its right-hand side is -y.
    ExpectBounds(Bounds(s), 0, -75, 0, 4000, 75, 3000);
    EXPECT_EQ(CountFaces(s, kFaceLid, 0, 0), 1);
    EXPECT_EQ(CountFaces(s, kFaceBottom, 0, 0), 1);
    EXPECT_EQ(CountFaces(s, kFaceSide, 1, 0), 4);
    EXPECT_EQ(s.m_baseParts, 14);
    EXPECT_EQ(s.m_elementID, w->GetMaterialID());
    EXPECT_TRUE(s.Validate());
    EXPECT_EQ(w->GetExtraObject(), nullptr);
}

TEST_F(Solid, BasePositionsPutTheOutlineOnAFaceOrTheCentre) {
    struct Case {
        int position;
        double y1, y2;
    } cases[] = {{0, 0, 150}, {1, -75, 75}, {2, -150, 0}};
    for (const Case& c : cases) {
        SNormalWall* w = b.Straight(b.wall150);
        w->m_nBasePosition = c.position;
        w->MakeObject();
        const SRect3d r = Bounds(Body(w));
        EXPECT_NEAR(r.y1, c.y1, 1e-6) << c.position;
        EXPECT_NEAR(r.y2, c.y2, 1e-6) << c.position;
    }
}

TEST_F(Solid, ExtrasThickenTheBodyAndTheExtraSolidIsThePlainWall) {
    SNormalWall* w = b.Straight(b.wall150);
    w->m_nBasePosition = 0;
    ASSERT_TRUE(w->SetExtraLeft(50));
    ASSERT_TRUE(w->SetExtraRight(20));
    w->MakeObject();
    // Left of the outline (+y) 150 + 50, right 20.
    ExpectBounds(Bounds(Body(w)), 0, -20, 0, 4000, 200, 3000);
    ASSERT_NE(w->GetExtraObject(), nullptr);
    const SRect3d extra = Bounds(*w->GetExtraObject());
    EXPECT_NEAR(extra.y1, 0, 1e-6);
    EXPECT_NEAR(extra.y2, 150, 1e-6);
    EXPECT_NEAR(Volume(*w->GetExtraObject()), 4000.0 * 150.0 * 3000.0, 1e-2);

    // Extras within the tolerance drop the extra solid again.
    w->m_dExtraLeft = 0.00005;
    w->m_dExtraRight = -0.00005;
    w->MakeObject();
    EXPECT_EQ(w->GetExtraObject(), nullptr);
}

TEST_F(Solid, ClosedRectangleIsMitredWithoutEndFaces) {
    SNormalWall* w = b.Put(b.f1, b.wall, {{0, 0, 3000, 0}, {4000, 0, 3000, 0}, {4000, 3000, 3000, 0}, {0, 3000, 3000, 0}},
                           true);
    w->SetSide(true);
    w->MakeObject();
    const SObject& s = Body(w);
    // The centre line's length times the section.
    EXPECT_NEAR(Volume(s), 2.0 * (4000.0 + 3000.0) * 200.0 * 3000.0, 1.0);
    ExpectBounds(Bounds(s), -100, -100, 0, 4100, 3100, 3000);
    // Outer and inner face of each edge; no end face.
    EXPECT_EQ(CountFaces(s, kFaceSide), 8);
    // The outer corner lies on the bisector, sqrt(2) x 100 from the vertex.
    bool corner = false;
    for (INT_PTR i = 0; i < s.m_points.GetSize(); ++i) {
        const GPoint3d& p = s.m_points[i];
        corner |= std::fabs(p.x - 4100) < 1e-6 && std::fabs(p.y + 100) < 1e-6;
    }
    EXPECT_TRUE(corner);
    EXPECT_TRUE(s.Validate());
}

TEST_F(Solid, ArcsGiveTheirFaceForms) {
    // A straight edge with a top arc: curved lid strips, flat sides.
    SNormalWall* top = b.Straight(b.wall150);
    ASSERT_TRUE(top->GetFrame().InsertTopCircle(0, GPoint3d(2000, 0, 3500), top->GetBase()));
    top->MakeObject();
    const SObject& t = Body(top);
    EXPECT_GT(CountFaces(t, kFaceLid, -1, 1), 1);
    EXPECT_EQ(CountFaces(t, kFaceLid, -1, 0), 0);
    EXPECT_EQ(CountFaces(t, kFaceSide, -1, 0), 4);
    EXPECT_GT(Volume(t), 4000.0 * 150.0 * 3000.0);

    // A plan arc: curved sides, lid form 4 only with a top arc as well.
    SNormalWall* plan = b.Straight(b.wall150);
    ASSERT_TRUE(plan->GetFrame().InsertCircle(0, GPoint2d(2000, 1000), plan->GetBase()));
    plan->MakeObject();
    const SObject& p = Body(plan);
    EXPECT_GT(CountFaces(p, kFaceSide, -1, 1), 2);
    EXPECT_EQ(CountFaces(p, kFaceSide, -1, 0), 2);  // the end faces
    EXPECT_EQ(CountFaces(p, kFaceLid, -1, 4), 0);
    EXPECT_GT(CountFaces(p, kFaceLid, -1, 0), 0);
    // Radius 2500 through (2000, 1000): the centre line's length times the section.
    const double r = 2500.0, angle = 2.0 * std::asin(2000.0 / r);
    EXPECT_NEAR(Volume(p), r * angle * 150.0 * 3000.0, r * angle * 150.0 * 3000.0 * 0.01);
    EXPECT_TRUE(p.Validate());

    ASSERT_TRUE(plan->GetFrame()[0].InsertTopCircle() != nullptr);
    plan->MakeObject();
    EXPECT_GT(CountFaces(Body(plan), kFaceLid, -1, 4), 0);
}

TEST_F(Solid, CalculateFlagsFollowTheOptions) {
    SNormalWall* w = b.Straight(b.wall150);
    w->SetLid(false);
    w->SetBottom(true);
    w->SetSide(true);
    w->MakeObject();
    const SObject& s = Body(w);
    EXPECT_EQ(CountFaces(s, kFaceLid, 0), 1);
    EXPECT_EQ(CountFaces(s, kFaceBottom, 1), 1);
    EXPECT_EQ(CountFaces(s, kFaceSide, 1), 4);
    for (INT_PTR i = 0; i < s.m_faces.GetSize(); ++i) {
        EXPECT_FALSE(s.m_faces[i].IsSubtract());
        EXPECT_EQ(s.m_faces[i].m_cast, 0);
    }
}

TEST_F(Solid, NothingIsBuiltWithoutAnEdgeOrATypeRow) {
    SNormalWall* one = b.Put(b.f1, b.wall, {{0, 0, 3000, 0}});
    one->MakeObject();
    EXPECT_TRUE(Body(one).IsEmpty());
    SNormalWall* orphan = b.Put(b.f1, 12345, {{0, 0, 3000, 0}, {4000, 0, 3000, 0}});
    orphan->MakeObject();
    EXPECT_TRUE(Body(orphan).IsEmpty());
    // Kinds outside 0 to 3 leave the solid stamped and empty.
    SNormalWall* w = b.Straight(b.wall);
    SObject other;
    w->MakeObject(&other, 7, 0);
    EXPECT_TRUE(other.IsEmpty());
}

TEST_F(Solid, AWallTurningBackOnItselfStaysFinite) {
    SNormalWall* w = b.Put(b.f1, b.wall, {{0, 0, 3000, 0}, {4000, 0, 3000, 0}, {0, 0, 3000, 0}});
    w->MakeObject();
    EXPECT_TRUE(Finite(Body(w)));
    // A closed outline of one point has an edge of no length.
    SNormalWall* dot = b.Put(b.f1, b.wall, {{0, 0, 3000, 0}}, true);
    dot->SetEarthWork(true);
    dot->MakeObject();
    EXPECT_TRUE(Finite(Body(dot)));
    // The same as a full circle made directly.
    GFrame2d ring;
    ring.Add(GPoint2d(0, 0));
    ring.SetLoop(true);
    ring.InsertCircle(0, GPoint2d(0, 2000), 1.0);
    auto* circle = b.Add<SNormalWall>(b.fFnd, b.wall);
    ASSERT_TRUE(circle->NewDirect(ring, 0, -1000, 1, 0, 0));
    circle->SetEarthWork(true);
    circle->MakeObject();
    for (int kind = 0; kind < 4; ++kind) EXPECT_TRUE(Finite(*circle->GetObjectW(kind))) << kind;
}

// ---- earthwork ----

struct Earth : Solid {
    // The acceptance trench: 4000 long, 150 thick, bottom at -1000 on the
    // foundation floor (excavation ground level 0); leveling concrete 50 and
    // broken stone 60 from the fixture.
    SNormalWall* Trench() {
        SNormalWall* w = b.Put(b.fFnd, b.wall150, {{0, 0, 0, -1000}, {4000, 0, 0, -1000}});
        w->SetEarthWork(true);
        w->SetExcavateSlope(false);
        return w;
    }
    static const SObject& Of(const SNormalWall* w, int kind) { return *w->GetObjectW(kind); }
};

TEST_F(Earth, TrenchWithWorkingSpace) {
    SNormalWall* w = Trench();
    w->MakeObject();
    const SObject& x = Of(w, SMaterial::kExcavationSolid);
    // Depth 1110: working space 300 on every side.
    EXPECT_NEAR(Volume(x), (4000.0 + 600.0) * 750.0 * 1110.0, 1.0);
    ExpectBounds(Bounds(x), -300, -375, -1110, 4300, 375, 0);
    EXPECT_EQ(x.m_baseParts, 25);
    EXPECT_EQ(CountFaces(x, -1, 1), 0);
    EXPECT_TRUE(x.Validate());
}

TEST_F(Earth, SlopeWidensTheTrenchTowardsTheTop) {
    SNormalWall* w = Trench();
    w->SetExcavateSlope(true);
    w->MakeObject();
    const SObject& x = Of(w, SMaterial::kExcavationSolid);
    // 1110 x 0.3 = 333 more on each side at the top.
    ExpectBounds(Bounds(x), -633, -708, -1110, 4633, 708, 0);
    const double bottom = 4600.0 * 750.0, top = 5266.0 * 1416.0;
    const double mid = 4933.0 * 1083.0;
    EXPECT_NEAR(Volume(x), 1110.0 / 6.0 * (bottom + 4.0 * mid + top), 1.0);
}

TEST_F(Earth, LayersFollowTheWallOrItsMargin) {
    SNormalWall* w = Trench();
    w->SetExcavateExtra(false);
    w->SetSide(true);
    w->MakeObject();
    const SObject& lev = Of(w, SMaterial::kLevelingSolid);
    ExpectBounds(Bounds(lev), 0, -75, -1050, 4000, 75, -1000);
    EXPECT_NEAR(Volume(lev), 4000.0 * 150.0 * 50.0, 1e-3);
    const SObject& stone = Of(w, SMaterial::kBrokenStoneSolid);
    ExpectBounds(Bounds(stone), 0, -75, -1110, 4000, 75, -1050);
    EXPECT_EQ(stone.m_baseParts, 14);
    EXPECT_EQ(CountFaces(lev, kFaceSide, 1), 4);
    EXPECT_EQ(CountFaces(lev, kFaceLid, 1), 0);
    // Without working space the trench is as wide as the wall.
    ExpectBounds(Bounds(Of(w, SMaterial::kExcavationSolid)), 0, -75, -1110, 4000, 75, 0);

    w->SetExcavateExtra(true);
    w->MakeObject();
    ExpectBounds(Bounds(Of(w, SMaterial::kLevelingSolid)), -100, -175, -1050, 4100, 175, -1000);
    EXPECT_NEAR(Volume(Of(w, SMaterial::kLevelingSolid)), 4200.0 * 350.0 * 50.0, 1e-2);
    EXPECT_TRUE(Of(w, SMaterial::kLevelingSolid).Validate());
}

TEST_F(Earth, BrokenStoneAloneStartsAtTheWallsBottom) {
    SNormalWall* w = Trench();
    w->SetLevelingConcrete(false);
    w->MakeObject();
    EXPECT_TRUE(Of(w, SMaterial::kLevelingSolid).IsEmpty());
    ExpectBounds(Bounds(Of(w, SMaterial::kBrokenStoneSolid)), -100, -175, -1060, 4100, 175, -1000);
    // The trench reaches 60 below the wall.
    EXPECT_NEAR(Bounds(Of(w, SMaterial::kExcavationSolid)).z1, -1060, 1e-6);
}

TEST_F(Earth, ClosedWallsHaveNoEndBlocks) {
    SNormalWall* w = b.Put(b.fFnd, b.wall150,
                           {{0, 0, 0, -1000}, {4000, 0, 0, -1000}, {4000, 3000, 0, -1000}, {0, 3000, 0, -1000}}, true);
    w->SetEarthWork(true);
    w->SetExcavateSlope(false);
    w->SetExcavateExtra(false);
    w->MakeObject();
    EXPECT_NEAR(Volume(Of(w, SMaterial::kLevelingSolid)), 2.0 * 7000.0 * 150.0 * 50.0, 1e-2);
    EXPECT_NEAR(Volume(Of(w, SMaterial::kExcavationSolid)), 2.0 * 7000.0 * 150.0 * 1110.0, 1.0);
}

TEST_F(Earth, NothingAboveTheGroundOrOnAStorey) {
    SNormalWall* high = b.Put(b.fFnd, b.wall150, {{0, 0, 3000, 200}, {4000, 0, 3000, 200}});
    high->SetEarthWork(true);
    high->MakeObject();
    EXPECT_TRUE(Of(high, SMaterial::kExcavationSolid).IsEmpty());
    EXPECT_FALSE(Of(high, SMaterial::kLevelingSolid).IsEmpty());

    SNormalWall* storey = b.Straight(b.wall150);
    storey->SetEarthWork(true);
    storey->MakeObject();
    for (int kind = 1; kind <= 3; ++kind) EXPECT_TRUE(Of(storey, kind).IsEmpty()) << kind;
}

}  // namespace
