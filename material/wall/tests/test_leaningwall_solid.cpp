// The leaning wall's body (the profile thickened and swept along the plan
// line, with face forms by the surfaces), its explode into one wall per
// plan edge, places along the plan line and its trim.
#include <cmath>

#include <gtest/gtest.h>

#include "material/wall/tests/leaningwall_test.h"

using elementfixture::Bounds;
using elementfixture::CountFaces;
using elementfixture::Volume;
using leaningwalltest::ExpectPoint;
using leaningwalltest::WallBuilding;

namespace {

struct LeaningSolid : ::testing::Test {
    WallBuilding b;
    static SObject Body(const SLeaningWall& w, bool extras = true) {
        SObject s;
        w.MakeObject(&s, 0, 0, extras);
        return s;
    }
    SLeaningWall* Wall(std::initializer_list<GPoint2d> profile) {
        SLeaningWall* w = b.Put(b.f1, b.wall, {{0, 0}, {4000, 0}}, profile);
        w->SetBottom(true);
        w->SetSide(true);
        return w;
    }
};

}  // namespace

TEST_F(LeaningSolid, VerticalProfileIsABox) {
    const SObject s = Body(*Wall({{0, 0}, {0, 3000}}));
    EXPECT_NEAR(Volume(s), 4000.0 * 200 * 3000, 1.0);
    const SRect3d r = Bounds(s);
    EXPECT_NEAR(r.y1, -100, 1e-9);
    EXPECT_NEAR(r.y2, 100, 1e-9);
    EXPECT_NEAR(r.z1, 0, 1e-9);
    EXPECT_NEAR(r.z2, 3000, 1e-9);
    EXPECT_EQ(CountFaces(s, kFaceLid), 1);
    EXPECT_EQ(CountFaces(s, kFaceBottom), 1);
    EXPECT_EQ(CountFaces(s, kFaceSide, 1, 0), 4);
}

TEST_F(LeaningSolid, InclinedProfileLeansToTheRight) {
    SLeaningWall* w = Wall({{0, 0}, {600, 3000}});
    const SObject s = Body(*w);
    EXPECT_NEAR(Volume(s), 4000.0 * 200 * std::hypot(600.0, 3000.0), 10.0);
    EXPECT_EQ(CountFaces(s, -1, -1, 0), static_cast<int>(s.m_faces.GetSize()));  // all planes
    // Right of the x axis is -y: the top lies further right than the foot.
    const SRect3d r = Bounds(s);
    EXPECT_LT(r.y1, -600);
    // Without the extras the band is the wall's own; extras widen it.
    w->SetExtraLeft(50);
    EXPECT_NEAR(Volume(Body(*w, false)), Volume(s), 10.0);
    EXPECT_NEAR(Volume(Body(*w, true)), 4000.0 * 250 * std::hypot(600.0, 3000.0), 10.0);
}

TEST_F(LeaningSolid, FormsOnPlanArcsAndProfileArcs) {
    struct Case {
        std::vector<GPoint2d> profile;
        bool profileArc;
        int sideForm;
    };
    for (const Case& c : {Case{{{0, 0}, {0, 3000}}, false, 1}, Case{{{0, 0}, {600, 3000}}, false, 2},
                          Case{{{0, 0}, {0, 3000}}, true, 3}}) {
        SLeaningWall* w = b.Put(b.f1, b.wall, {{0, 0}, {4000, 0}}, {});
        for (const GPoint2d& q : c.profile) w->GetSection().Add(q);
        w->SetSide(true);
        w->GetPath().InsertCircle(0, GPoint2d(2000, -1000), w->GetBase());
        if (c.profileArc) w->GetSection().InsertCircle(0, GPoint2d(300, 1500), 1.0);
        const SObject s = Body(*w);
        EXPECT_GT(CountFaces(s, kFaceSide, 1, c.sideForm), 0) << c.sideForm;
        EXPECT_EQ(CountFaces(s, kFaceLid, -1, 2), c.profileArc ? CountFaces(s, kFaceLid) : 0) << c.sideForm;
        EXPECT_EQ(CountFaces(s, kFaceSide, -1, 0), 2) << c.sideForm;  // the end faces
    }
}

TEST_F(LeaningSolid, ClosedLineAndBentProfile) {
    SLeaningWall* w = b.Put(b.f1, b.wall, {{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}}, {{0, 0}, {0, 3000}}, 0, true);
    w->SetSide(true);
    SObject s = Body(*w);
    EXPECT_NEAR(Volume(s), (2200.0 * 1200 - 1800.0 * 800) * 3000, 1.0);
    EXPECT_EQ(CountFaces(s, kFaceSide), 8);  // no end faces
    SLeaningWall* bent = Wall({{0, 0}, {200, 1500}, {0, 3000}});
    s = Body(*bent);
    EXPECT_EQ(CountFaces(s, kFaceSide, 1), 6);
    int ends = 0;
    for (int i = 0; i < static_cast<int>(s.m_faces.GetSize()); ++i)
        if (s.m_faces[i].GetSize() == 6) ++ends;
    EXPECT_EQ(ends, 2);
    // Nothing without a wall type row, a profile or a plan edge.
    bent->m_dwListID = 12345;
    EXPECT_EQ(Body(*bent).m_faces.GetSize(), 0);
    EXPECT_EQ(Body(*b.Put(b.f1, b.wall, {{0, 0}, {4000, 0}}, {{0, 0}})).m_faces.GetSize(), 0);
}

TEST_F(LeaningSolid, ExplodeReachesTheOuterCorner) {
    SLeaningWall* w = b.Put(b.f1, b.wall, {{0, 0}, {4000, 0}, {4000, 3000}}, {{0, 0}, {0, 3000}}, 100);
    w->MakeObject();
    EXPECT_TRUE(w->CanExplodeMaterial());
    SPArray<SMaterial> parts = w->ExplodeMaterial(w);
    ASSERT_EQ(parts.GetSize(), 2);
    auto* a = dynamic_cast<SLeaningWall*>(parts[0]);
    auto* c = dynamic_cast<SLeaningWall*>(parts[1]);
    ASSERT_TRUE(a && c);
    ExpectPoint(a->GetPoint(0), 0, 0, 100);
    ExpectPoint(a->GetPoint(2), 4100, 0, 100);
    ExpectPoint(c->GetPoint(0), 4000, -100, 100);
    ExpectPoint(c->GetPoint(2), 4000, 3000, 100);
    for (SLeaningWall* p : {a, c}) {
        EXPECT_EQ(p->GetFixPointID(), 2u);
        EXPECT_EQ(p->GetSection().GetSize(), 2);
        EXPECT_DOUBLE_EQ(p->GetBottomHeight(), 100);
        delete p;
    }
    // An arc edge followed by a straight one keeps its arc and is not lengthened.
    w->GetPath().InsertCircle(0, GPoint2d(2000, -800), w->GetBase());
    w->MakeObject();
    parts = w->ExplodeMaterial(w);
    ASSERT_EQ(parts.GetSize(), 2);
    auto* arc = dynamic_cast<SLeaningWall*>(parts[0]);
    EXPECT_TRUE(arc->GetPath().IsCircle(0));
    ExpectPoint(arc->GetPoint(2), 4000, 0, 100);
    for (INT_PTR j = 0; j < parts.GetSize(); ++j) delete parts[j];
}

TEST_F(LeaningSolid, DistancesAndTrim) {
    SLeaningWall* w = b.Put(b.f1, b.wall, {{0, 0}, {1000, 0}, {1000, 2000}}, {{0, 0}, {0, 3000}});
    SMaterial::SIntersectInfo info;
    info.point = GPoint3d(1000, 1000, 0);
    w->CalcDistanceAlongWall(info);
    EXPECT_EQ(info.index, 1);
    EXPECT_NEAR(info.distance, 2000, 1e-9);
    ExpectPoint(info.point, 1000, 1000, 0);

    auto four = [&] { return b.Put(b.f1, b.wall, {{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}}, {{0, 0}, {0, 3000}}); };
    SLeaningWall* v = four();
    v->m_nRightIntersections = 1;
    v->m_RightIntersection.index = 2;
    int segment = 0;
    EXPECT_EQ(v->AddPointToTrim(segment, GPoint3d(2500, 0, 0)), 3);
    EXPECT_EQ(segment, 2);

    SLeaningWall* after = four();
    after->m_nRightIntersections = 1;
    after->m_RightIntersection.index = 2;
    ASSERT_TRUE(after->TrimMaterial(GPoint3d(2500, 0, 0)));
    ASSERT_EQ(after->GetPath().GetSize(), 2);
    ExpectPoint(after->GetPoint(0), 2500, 0, 0);  // the cut point stays
    ExpectPoint(after->GetPoint(2), 3000, 0, 0);

    SLeaningWall* before = four();
    before->m_nLeftIntersections = 1;
    before->m_LeftIntersection.index = 0;
    ASSERT_TRUE(before->TrimMaterial(GPoint3d(500, 0, 0)));
    ASSERT_EQ(before->GetPath().GetSize(), 2);
    ExpectPoint(before->GetPoint(2), 500, 0, 0);

    SLeaningWall* none = four();
    segment = 7;
    EXPECT_EQ(none->AddPointToTrim(segment, GPoint3d()), 0x7fffffff);  // an edge it has not
    segment = static_cast<int>(SMaterial::kNone);
    EXPECT_EQ(none->AddPointToTrim(segment, GPoint3d()), 0x7fffffff);
    none->m_nLeftIntersections = none->m_nRightIntersections = 1;
    EXPECT_FALSE(none->TrimMaterial(GPoint3d(500, 0, 0)));
    EXPECT_EQ(none->GetPath().GetSize(), 4);
}
