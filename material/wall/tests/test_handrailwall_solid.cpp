// The handrail wall's body (a stepped-top wall lowered by the drop), its
// explode into one wall per edge, places along it and its trim.
#include <cmath>

#include <gtest/gtest.h>

#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "material/wall/tests/handrailwall_test.h"

using elementfixture::Bounds;
using elementfixture::CountFaces;
using elementfixture::Volume;
using handrailwalltest::ExpectPoint;
using handrailwalltest::WallBuilding;

namespace {

std::vector<double> Heights(const SHandrailWall& w) {
    const SArray<double>& h = w.GetHandrailHeights();
    return std::vector<double>(h.begin(), h.end());
}

struct HandrailSolid : ::testing::Test {
    WallBuilding b;
    SHandrailWall* Straight(int basePosition = 1) {
        SHandrailWall* w = b.Put(b.f1, b.wall150, {{0, 0, 3000}, {4000, 0, 3000}}, {1000});
        w->m_nBasePosition = basePosition;
        w->SetBottom(true);
        w->SetSide(true);
        return w;
    }
    static SObject Body(const SHandrailWall& w, bool extras = true) {
        SObject s;
        w.MakeObject(&s, 0, 0, extras);
        return s;
    }
};

}  // namespace

TEST_F(HandrailSolid, BoxFromTheDropToTheHeight) {
    const SObject s = Body(*Straight());
    EXPECT_NEAR(Volume(s), 4000.0 * 150.0 * 1100.0, 1.0);
    const SRect3d r = Bounds(s);
    EXPECT_NEAR(r.z1, 2900, 1e-9);
    EXPECT_NEAR(r.z2, 4000, 1e-9);
    EXPECT_NEAR(r.y1, -75, 1e-9);
    EXPECT_NEAR(r.y2, 75, 1e-9);
    EXPECT_EQ(CountFaces(s, kFaceLid, 0), 1);  // lids not counted by default
    EXPECT_EQ(CountFaces(s, kFaceBottom, 1), 1);
    EXPECT_EQ(CountFaces(s, kFaceSide, 1), 4);
}

TEST_F(HandrailSolid, BasePositionsAndExtras) {
    struct Case {
        int basePosition;
        double xl, xr;
        bool extras;
        double y1, y2;
    };
    // Offsets run along the right-hand normal (0, -1) of the x axis: the
    // left face lies at +y.
    for (const Case& c : {Case{0, 0, 0, true, 0, 150}, Case{2, 0, 0, true, -150, 0}, Case{1, 30, 20, true, -95, 105},
                          Case{1, 30, 20, false, -75, 75}}) {
        SHandrailWall* w = Straight(c.basePosition);
        w->SetExtraLeft(c.xl);
        w->SetExtraRight(c.xr);
        const SRect3d r = Bounds(Body(*w, c.extras));
        EXPECT_NEAR(r.y1, c.y1, 1e-9) << c.basePosition << c.extras;
        EXPECT_NEAR(r.y2, c.y2, 1e-9) << c.basePosition << c.extras;
    }
}

TEST_F(HandrailSolid, StepFaceBetweenEdgesOfDifferentHeights) {
    SHandrailWall* w = b.Put(b.f1, b.wall150, {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}}, {900, 1200});
    w->SetSide(true);
    const SObject s = Body(*w);
    EXPECT_NEAR(Volume(s), 1000.0 * 150 * 1000 + 1000.0 * 150 * 1300, 1.0);
    int steps = 0;
    for (int i = 0; i < static_cast<int>(s.m_faces.GetSize()); ++i) {
        const SRect3d f = elementfixture::FaceBounds(s.m_faces[i]);
        if (s.m_faces[i].m_type == kFaceSide && std::fabs(f.x1 - 1000) < 1e-9 && std::fabs(f.x2 - 1000) < 1e-9) {
            ++steps;
            EXPECT_NEAR(f.z1, 900, 1e-9);
            EXPECT_NEAR(f.z2, 1200, 1e-9);
            EXPECT_NEAR(f.y2 - f.y1, 150, 1e-9);
        }
    }
    EXPECT_EQ(steps, 1);
    EXPECT_NEAR(Bounds(s).z1, -100, 1e-9);
}

TEST_F(HandrailSolid, ClosedRectangleAndArcForms) {
    SHandrailWall* w =
        b.Put(b.f1, b.wall150, {{0, 0, 0}, {2000, 0, 0}, {2000, 1000, 0}, {0, 1000, 0}}, {500, 500, 500, 500}, true);
    w->SetSide(true);
    SObject s = Body(*w);
    EXPECT_NEAR(Volume(s), (2150.0 * 1150 - 1850.0 * 850) * 600, 1.0);
    w->GetFrame().InsertCircle(0, GPoint3d(1000, -300, 0), w->GetBase());
    s = Body(*w);
    EXPECT_EQ(CountFaces(s, kFaceLid, -1, 1), 0);
    EXPECT_GT(CountFaces(s, kFaceSide, 1, 1), 0);
    // No wall type row, no body.
    w->m_dwListID = 12345;
    EXPECT_EQ(Body(*w).m_faces.GetSize(), 0);
}

TEST_F(HandrailSolid, ExplodeReachesTheOuterCorners) {
    SHandrailWall* w = b.Put(b.f1, b.wall, {{0, 0, 0}, {4000, 0, 0}, {4000, 3000, 0}, {0, 3000, 0}}, {900, 1000, 1100});
    w->SetLid(true);
    w->MakeObject();
    EXPECT_TRUE(w->CanExplodeMaterial());
    SPArray<SMaterial> parts = w->ExplodeMaterial(w);
    ASSERT_EQ(parts.GetSize(), 3);
    const double want[3][4] = {{0, 0, 4100, 0}, {4000, -100, 4000, 3100}, {4100, 3000, 0, 3000}};
    for (int j = 0; j < 3; ++j) {
        auto* p = dynamic_cast<SHandrailWall*>(parts[j]);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->GetFrame().GetSize(), 2);
        ExpectPoint(p->GetPoint(0), want[j][0], want[j][1], 0);
        ExpectPoint(p->GetPoint(2), want[j][2], want[j][3], 0);
        EXPECT_EQ(Heights(*p), std::vector<double>{900.0 + 100 * j});
        EXPECT_EQ(p->GetFixPointID(), 2u);
        EXPECT_EQ(p->GetListID(), b.wall);
        delete p;
    }
    EXPECT_EQ(w->GetFrame().GetSize(), 4);  // the source stays
    SHandrailWall* one = b.Put(b.f1, b.wall, {{0, 0, 0}, {4000, 0, 0}}, {900});
    EXPECT_FALSE(one->CanExplodeMaterial());
    one->m_dwListID = 12345;
    EXPECT_EQ(one->ExplodeMaterial(one).GetSize(), 0);
}

TEST_F(HandrailSolid, ExplodeKeepsAnArcPiece) {
    SHandrailWall* w = b.Put(b.f1, b.wall, {{0, 0, 0}, {4000, 0, 0}, {4000, 3000, 0}}, {900, 1000});
    w->GetFrame().InsertCircle(0, GPoint3d(2000, -800, 0), w->GetBase());
    w->MakeObject();
    SPArray<SMaterial> parts = w->ExplodeMaterial(w);
    ASSERT_EQ(parts.GetSize(), 2);
    auto* arc = dynamic_cast<SHandrailWall*>(parts[0]);
    ASSERT_TRUE(arc->GetFrame().IsCircle(0));
    ExpectPoint(arc->GetPoint(0), 0, 0, 0);
    ExpectPoint(arc->GetPoint(2), 4000, 0, 0);
    EXPECT_NEAR(arc->GetFrame().GetRatio(0), w->GetFrame().GetRatio(0), 1e-12);
    for (INT_PTR j = 0; j < parts.GetSize(); ++j) delete parts[j];
}

TEST_F(HandrailSolid, DistanceAlongTheWall) {
    SHandrailWall* w = b.Put(b.f1, b.wall, {{0, 0, 0}, {1000, 0, 0}, {1000, 2000, 0}}, {900, 900});
    SMaterial::SIntersectInfo info;
    info.point = GPoint3d(1010, 1000, 0);
    w->CalcDistanceAlongWall(info);
    EXPECT_EQ(info.index, 1);
    EXPECT_NEAR(info.distance, 2000, 1e-9);
    ExpectPoint(info.point, 1000, 1000, 0);
    SHandrailWall* lone = b.Put(b.f1, b.wall, {{0, 0, 0}}, {});
    SMaterial::SIntersectInfo none;
    lone->CalcDistanceAlongWall(none);
    EXPECT_EQ(none.index, -1);
}

TEST_F(HandrailSolid, TrimKeepsTheHeightsOfTheKeptEdges) {
    auto five = [&] {
        return b.Put(b.f1, b.wall, {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 100}, {3000, 0, 300}, {4000, 0, 300}},
                     {900, 1000, 1100, 1200});
    };
    SHandrailWall* w = five();
    EXPECT_TRUE(w->CanTrimMaterial());
    w->m_nLeftIntersections = 1;
    w->m_LeftIntersection.index = 2;
    ASSERT_TRUE(w->TrimMaterial(GPoint3d(2500, 0, 0)));
    ASSERT_EQ(w->GetFrame().GetSize(), 4);
    ExpectPoint(w->GetPoint(6), 2500, 0, 200);  // on the edge's sloping line
    EXPECT_EQ(Heights(*w), (std::vector<double>{900, 1000, 1100}));
    EXPECT_EQ(w->GetFixPointID(), 0u);

    SHandrailWall* v = five();
    v->m_nRightIntersections = 1;
    v->m_RightIntersection.index = 2;
    ASSERT_TRUE(v->TrimMaterial(GPoint3d(2500, 0, 0)));
    ASSERT_EQ(v->GetFrame().GetSize(), 3);
    ExpectPoint(v->GetPoint(0), 2500, 0, 200);
    EXPECT_EQ(Heights(*v), (std::vector<double>{1100, 1200}));

    SHandrailWall* u = five();
    u->m_nLeftIntersections = u->m_nRightIntersections = 1;
    EXPECT_FALSE(u->TrimMaterial(GPoint3d(2500, 0, 0)));  // cut twice
    u->m_nRightIntersections = 0;
    u->m_LeftIntersection.index = 4;                      // no such edge
    EXPECT_FALSE(u->TrimMaterial(GPoint3d(2500, 0, 0)));
    EXPECT_EQ(u->GetFrame().GetSize(), 5);
}

TEST_F(HandrailSolid, CutPointsFromAFaceAcrossTheTop) {
    SHandrailWall* w = b.Put(b.f1, b.wall, {{0, 0, 0}, {4000, 0, 0}}, {1000});
    w->MakeObject();
    SObject column;
    viewtest::MakeBox(column, GPoint3d(1500, -300, 0), GPoint3d(1700, 300, 3000));
    SView view;
    w->GetIntersectionPoints(view, column.m_faces[0]);
    w->GetIntersectionPoints(view, column.m_faces[0]);
    ASSERT_EQ(w->m_Intersections.size(), 2u);  // listed once each
    EXPECT_DOUBLE_EQ(w->m_dWallThickness, 200);
    w->UpdateIntersectPoints(GPoint3d(3000, 0, 0));
    EXPECT_EQ(w->GetLeftIntersectionCount(), 1);
    EXPECT_EQ(w->GetRightIntersectionCount(), 0);
    EXPECT_TRUE(w->IsHitChildMaterial(GPoint3d(2000, 90, 0)));
    EXPECT_FALSE(w->IsHitChildMaterial(GPoint3d(2000, 300, 0)));
}
