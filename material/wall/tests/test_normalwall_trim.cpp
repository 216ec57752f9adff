// Trimming the normal wall: places along the wall and their tie rules, cut
// points collected from other elements' faces, the cuts bounding a picked
// place, the trim at either end (never in the middle), removing vertices for
// a trim, and what the wall records of its openings.
#include <algorithm>
#include <cmath>

#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "material/wall/tests/normalwall_test.h"

using normalwalltest::ExpectPoint;
using normalwalltest::Host;
using normalwalltest::Ids;
using normalwalltest::Updated;
using normalwalltest::WallBuilding;

namespace {

using Info = SMaterial::SIntersectInfo;

struct Trim : ::testing::Test {
    WallBuilding b;
    SNormalWall* Corner() { return b.Put(b.f1, b.wall, {{0, 0, 3000, 0}, {4000, 0, 3000, 0}, {4000, 3000, 3000, 0}}); }
    static Info Place(const SNormalWall* w, double x, double y) {
        Info info;
        info.point = GPoint3d(x, y, 0);
        w->CalcDistanceAlongWall(info);
        return info;
    }
    static Info Cut(double distance, int index) {
        Info info;
        info.index = index;
        info.distance = distance;
        return info;
    }
};

// ---- places along the wall ----

TEST_F(Trim, DistanceAlongStraightSegments) {
    SNormalWall* w = Corner();
    struct Case {
        double x, y;
        int index;
        double distance, px, py;
    } cases[] = {
        {1000, 50, 0, 1000, 1000, 0},
        {3900, 1000, 1, 5000, 4000, 1000},
        {-500, 0, 0, 0, 0, 0},            // beyond the start: clamped
        {4100, -100, 0, 4000, 4000, 0},   // as near to both: the earlier segment
        {4000, 5000, 1, 7000, 4000, 3000},
    };
    for (const Case& c : cases) {
        const Info info = Place(w, c.x, c.y);
        EXPECT_EQ(info.index, c.index) << c.x << "," << c.y;
        EXPECT_NEAR(info.distance, c.distance, 1e-9) << c.x << "," << c.y;
        ExpectPoint(info.point, c.px, c.py, 0);
    }
    // The closing segment of a closed wall is not searched: a point on it
    // is placed on the nearest other segment.
    w->GetFrame().SetLoop(true);
    EXPECT_EQ(Place(w, 2000, 1500).index, 0);
    // Without a segment the place is left as it was.
    SNormalWall* one = b.Put(b.f1, b.wall, {{0, 0, 3000, 0}});
    Info info = Cut(12.5, 7);
    info.point = GPoint3d(1, 2, 3);
    one->CalcDistanceAlongWall(info);
    EXPECT_EQ(info.index, 7);
    EXPECT_EQ(info.distance, 12.5);
    ExpectPoint(info.point, 1, 2, 3);
}

TEST_F(Trim, DistanceAfterAnArcCountsItsTessellation) {
    SNormalWall* w = Corner();
    ASSERT_TRUE(w->GetFrame().InsertCircle(0, GPoint2d(2000, -800), w->GetBase()));
    const GPoints2d pts = w->GetFrame().GetLine(0, w->GetBase()).Transform();
    ASSERT_GT(pts.GetSize(), 2);
    double arc = 0.0;
    for (INT_PTR j = 0; j + 1 < pts.GetSize(); ++j) arc += std::hypot(pts[j + 1].x - pts[j].x, pts[j + 1].y - pts[j].y);
    const Info info = Place(w, 4300, 1000);
    EXPECT_EQ(info.index, 1);
    EXPECT_NEAR(info.distance, arc + 1000.0, 1e-9);
    // On the arc: the pieces before the nearest one plus the way along it.
    const GPoint2d mid((pts[1].x + pts[2].x) / 2.0, (pts[1].y + pts[2].y) / 2.0);
    const Info on = Place(w, mid.x, mid.y);
    EXPECT_EQ(on.index, 0);
    const double first = std::hypot(pts[1].x - pts[0].x, pts[1].y - pts[0].y);
    const double half = std::hypot(mid.x - pts[1].x, mid.y - pts[1].y);
    EXPECT_NEAR(on.distance, first + half, 1e-6);
}

// ---- collecting cut points ----

TEST_F(Trim, CutPointsFromACrossingFace) {
    SNormalWall* w = b.Straight(b.wall);
    w->MakeObject();
    SObject column;
    viewtest::MakeBox(column, GPoint3d(1000, -300, 0), GPoint3d(1200, 300, 3000));
    SObject atStart;
    viewtest::MakeBox(atStart, GPoint3d(-300, -300, 0), GPoint3d(0, 300, 3000));
    const SView view;
    w->GetIntersectionPoints(view, column.m_faces[0]);
    w->GetIntersectionPoints(view, column.m_faces[0]);  // the same places again
    w->GetIntersectionPoints(view, atStart.m_faces[0]);
    EXPECT_DOUBLE_EQ(w->m_dWallThickness, 200.0);
    ASSERT_EQ(w->m_Intersections.size(), 2u);
    const double lo = std::min(w->m_Intersections[0].distance, w->m_Intersections[1].distance);
    const double hi = std::max(w->m_Intersections[0].distance, w->m_Intersections[1].distance);
    EXPECT_NEAR(lo, 1000, 1e-9);
    EXPECT_NEAR(hi, 1200, 1e-9);
    EXPECT_EQ(w->m_Intersections[1].index, 0);
    // The top faces are told by the wall's own lid option.
    SNormalWall* lid = b.Straight(b.wall);
    lid->SetLid(true);
    lid->MakeObject();
    lid->GetIntersectionByFace(column.m_faces[0]);
    EXPECT_EQ(lid->m_Intersections.size(), 2u);
    SNormalWall* bare = b.Straight(b.wall);
    bare->GetIntersectionByFace(column.m_faces[0]);
    EXPECT_TRUE(bare->m_Intersections.empty());
}

TEST_F(Trim, PickedPlaceIsBoundedByTheNearestCuts) {
    SNormalWall* w = b.Straight(b.wall);
    w->m_Intersections = {Cut(3000, 0), Cut(1000, 0), Cut(1000, 0)};
    struct Case {
        double x;
        int left, right;
        double l, r;
    } cases[] = {{2000, 1, 1, 1000, 3000}, {500, 0, 1, 0, 1000}, {3500, 1, 0, 3000, 0}, {1000, 0, 1, 0, 3000}};
    for (const Case& c : cases) {
        w->UpdateIntersectPoints(GPoint3d(c.x, 10, 0));
        EXPECT_EQ(w->GetLeftIntersectionCount(), c.left) << c.x;
        EXPECT_EQ(w->GetRightIntersectionCount(), c.right) << c.x;
        if (c.left) EXPECT_EQ(w->GetLeftIntersectionInfo().distance, c.l) << c.x;
        if (c.right) EXPECT_EQ(w->GetRightIntersectionInfo().distance, c.r) << c.x;
    }
}

// ---- trimming ----

TEST_F(Trim, TrimmedAtOneEndOnly) {
    SNormalWall* both = b.Straight(b.wall);
    both->m_Intersections = {Cut(1000, 0), Cut(3000, 0)};
    both->UpdateIntersectPoints(GPoint3d(2000, 0, 0));
    EXPECT_TRUE(both->IsMiddleSectionTrim());
    EXPECT_FALSE(both->TrimMaterial(GPoint3d(2000, 0, 0)));
    EXPECT_EQ(both->GetFrame().GetSize(), 2);

    // A cut only before the picked place: the wall ends there.
    SNormalWall* end = b.Straight(b.wall);
    end->m_Intersections = {Cut(3000, 0)};
    end->UpdateIntersectPoints(GPoint3d(3500, 0, 0));
    end->m_dwState &= ~SMaterial::kUpdated;
    ASSERT_TRUE(end->TrimMaterial(GPoint3d(3000, 0, 0)));
    ASSERT_EQ(end->GetFrame().GetSize(), 2);
    ExpectPoint(end->GetPoint(0), 0, 0, 0);
    ExpectPoint(end->GetPoint(2), 3000, 0, 0);
    EXPECT_EQ(end->GetFixPointID(), 0u);
    EXPECT_TRUE(Updated(*end));

    // A cut only after it: the wall loses its start.
    SNormalWall* start = b.Straight(b.wall);
    start->m_Intersections = {Cut(1000, 0)};
    start->UpdateIntersectPoints(GPoint3d(500, 0, 0));
    ASSERT_TRUE(start->TrimMaterial(GPoint3d(1000, 0, 0)));
    ASSERT_EQ(start->GetFrame().GetSize(), 2);
    ExpectPoint(start->GetPoint(0), 1000, 0, 0);
    ExpectPoint(start->GetPoint(0x400002), 4000, 0, 3000);

    // Neither: nothing to trim.
    SNormalWall* none = b.Straight(b.wall);
    none->UpdateIntersectPoints(GPoint3d(500, 0, 0));
    EXPECT_FALSE(none->TrimMaterial(GPoint3d(500, 0, 0)));
    EXPECT_EQ(none->GetFrame().GetSize(), 2);
}

TEST_F(Trim, ThreeVertexWallCutOnItsFirstSegment) {
    SNormalWall* w = b.Put(b.f1, b.wall, {{0, 0, 3000, 0}, {4000, 0, 2000, 0}, {4000, 3000, 3000, 0}});
    w->m_Intersections = {Cut(1000, 0)};
    w->UpdateIntersectPoints(GPoint3d(200, 0, 0));
    ASSERT_TRUE(w->TrimMaterial(GPoint3d(1000, 0, 0)));
    ASSERT_EQ(w->GetFrame().GetSize(), 3);
    ExpectPoint(w->GetPoint(0x400000), 1000, 0, 2750);  // height along the chord
    ExpectPoint(w->GetPoint(2), 4000, 0, 0);
    ExpectPoint(w->GetPoint(4), 4000, 3000, 0);

    // The end side: everything after the cut goes.
    SNormalWall* e = b.Put(b.f1, b.wall, {{0, 0, 3000, 0}, {4000, 0, 3000, 0}, {4000, 3000, 3000, 0}});
    e->m_Intersections = {Cut(1000, 0)};
    e->UpdateIntersectPoints(GPoint3d(4000, 2000, 0));
    ASSERT_TRUE(e->TrimMaterial(GPoint3d(1000, 0, 0)));
    ASSERT_EQ(e->GetFrame().GetSize(), 2);
    ExpectPoint(e->GetPoint(2), 1000, 0, 0);
}

TEST_F(Trim, RemovingVerticesForATrimKeepsTwo) {
    SNormalWall* w = Corner();
    ASSERT_TRUE(w->GetFrame().InsertCircle(1, GPoint2d(4500, 1500), w->GetBase()));
    EXPECT_FALSE(w->RemovePointForTrim(0, 1));  // one would remain
    EXPECT_FALSE(w->RemovePointForTrim(1, 0));
    EXPECT_FALSE(w->RemovePointForTrim(-1, 0));
    EXPECT_FALSE(w->RemovePointForTrim(2, 3));
    EXPECT_EQ(w->GetFrame().GetSize(), 3);
    ASSERT_TRUE(w->RemovePointForTrim(0, 0));
    ASSERT_EQ(w->GetFrame().GetSize(), 2);
    ExpectPoint(w->GetPoint(0), 4000, 0, 0);
    EXPECT_TRUE(w->GetFrame()[0].IsCircle());  // vertices move with their arcs

    // A trim that can cut nothing away leaves the wall as it was.
    SNormalWall* ring = b.Put(b.f1, b.wall, {{0, 0, 3000, 0}, {4000, 0, 3000, 0}, {0, 3000, 3000, 0}}, true);
    ring->m_dwFixPointID = 4;
    ring->m_nRightIntersections = 1;
    ring->m_RightIntersection = Cut(9000, 2);
    ring->m_RightIntersection.point = GPoint3d(0, 1000, 0);
    EXPECT_FALSE(ring->TrimMaterial(GPoint3d(0, 1000, 0)));
    EXPECT_EQ(ring->GetFrame().GetSize(), 3);
    EXPECT_EQ(ring->GetFixPointID(), 4u);
}

TEST_F(Trim, AddingTheTrimPointIsRefusedWithoutACut) {
    SNormalWall* w = Corner();
    int index = 0;
    EXPECT_EQ(w->AddPointToTrim(index, GPoint3d(1000, 0, 0)), 0x7fffffff);
    w->m_nLeftIntersections = 1;
    w->m_LeftIntersection = Cut(0, 0x7fffffff);
    EXPECT_EQ(w->AddPointToTrim(index, GPoint3d(1000, 0, 0)), 0x7fffffff);
    w->m_LeftIntersection = Cut(0, 0x400000);
    EXPECT_EQ(w->AddPointToTrim(index, GPoint3d(1000, 0, 0)), 0x7fffffff);
    EXPECT_EQ(w->GetFrame().GetSize(), 3);
    w->m_LeftIntersection = Cut(0, 1);
    EXPECT_EQ(w->AddPointToTrim(index, GPoint3d(4050, 1000, 0)), 2);
    EXPECT_EQ(index, 1);
    ExpectPoint(w->GetPoint(4), 4000, 1000, 0);
}

// ---- openings ----

TEST_F(Trim, ChildInformationOfTheOpenings) {
    SNormalWall* w = Corner();
    auto* first = Host(b, w, 1, 0.5);
    auto* second = Host(b, w, 0, 0.5);
    first->m_dwFixPointID = 3;
    first->at = GPoint3d(4000, 1500, 900);
    second->at = GPoint3d(2000, 0, 800);
    w->CreateChildMaterialInfo();
    const std::vector<DWORD> ids = {first->GetMaterialID(), second->GetMaterialID()};
    EXPECT_EQ(Ids(w->m_LeftChildIDs), ids);
    EXPECT_EQ(Ids(w->m_RightChildIDs), ids);
    ASSERT_EQ(w->m_ChildInfo.size(), 2u);
    EXPECT_EQ(w->m_ChildInfo[first->GetMaterialID()].pointID, 3u);
    ExpectPoint(w->m_ChildInfo[first->GetMaterialID()].point, 4000, 1500, 900);
    // Taken again from scratch.
    second->SetParent(w, nullptr);
    w->CreateChildMaterialInfo();
    EXPECT_EQ(w->m_ChildInfo.size(), 1u);
    EXPECT_EQ(w->m_LeftChildIDs.GetSize(), 1);
}

TEST_F(Trim, ChildrenHitTheWallWithinItsThickness) {
    SNormalWall* w = Corner();
    w->m_dWallThickness = 200;
    EXPECT_TRUE(w->IsHitChildMaterial(GPoint3d(2000, 150, 0)));
    EXPECT_TRUE(w->IsHitChildMaterial(GPoint3d(4150, 2000, 0)));
    EXPECT_FALSE(w->IsHitChildMaterial(GPoint3d(2000, 250, 0)));
}

}  // namespace
