// The bearing wall's places along its foot line and its trim: both outlines
// cut at the cut point at their own heights.
#include <cmath>

#include <gtest/gtest.h>

#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "material/wall/tests/bearingwall_test.h"

using bearingwalltest::ExpectPoint;
using bearingwalltest::WallBuilding;

namespace {

struct BearingTrim : ::testing::Test {
    WallBuilding b;
    static SMaterial::SIntersectInfo At(const SBearingWall& w, double x, double y) {
        SMaterial::SIntersectInfo info;
        info.point = GPoint3d(x, y, 0);
        w.CalcDistanceAlongWall(info);
        return info;
    }
};

}  // namespace

TEST_F(BearingTrim, DistancesAlongTheFootLine) {
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, 0, 3000}, {1000, 0, 0, 3000}, {1000, 2000, 0, 3000}});
    SMaterial::SIntersectInfo info = At(*w, 990, 1000);
    EXPECT_EQ(info.index, 1);
    EXPECT_NEAR(info.distance, 2000, 1e-9);
    ExpectPoint(info.point, 1000, 1000, 0);

    // An arc edge, then a straight one: the arc's pieces in full, then the part.
    w->GetBottomFrame().InsertCircle(0, GPoint3d(500, -300, 0), w->GetBase());
    w->GetTopFrame().InsertCircle(0, GPoint3d(500, -300, 3000), w->GetBase());
    const GPoints2d arc = w->GetAlongPieces(0);
    ASSERT_GT(arc.GetSize(), 2);
    double length = 0;
    for (INT_PTR k = 0; k + 1 < arc.GetSize(); ++k) length += std::hypot(arc[k + 1].x - arc[k].x, arc[k + 1].y - arc[k].y);
    info = At(*w, 1010, 1500);
    EXPECT_EQ(info.index, 1);
    EXPECT_NEAR(info.distance, length + 1500, 1e-9);

    // The closing edge of a closed wall is not searched.
    w->SetLoop(true);
    info = At(*w, 400, 1100);
    EXPECT_EQ(info.index, 1);
    ExpectPoint(info.point, 1000, 1100, 0);
    SBearingWall* lone = b.Put(b.f1, b.wall, {{0, 0, 0, 3000}});
    EXPECT_EQ(At(*lone, 0, 0).index, -1);
}

TEST_F(BearingTrim, CutPointsAreListedOnce) {
    SBearingWall* w = b.Straight();
    w->MakeObject();
    SObject column;
    viewtest::MakeBox(column, GPoint3d(1000, -300, 0), GPoint3d(1200, 300, 3000));
    SObject atEnd;
    viewtest::MakeBox(atEnd, GPoint3d(6000, -300, 0), GPoint3d(6300, 300, 3000));
    const SView view;
    for (int k = 0; k < 2; ++k) w->GetIntersectionPoints(view, column.m_faces[0]);
    w->GetIntersectionPoints(view, atEnd.m_faces[0]);
    ASSERT_EQ(w->m_Intersections.size(), 2u);
    EXPECT_DOUBLE_EQ(w->m_dWallThickness, 200);
    w->UpdateIntersectPoints(GPoint3d(1100, 0, 0));
    EXPECT_EQ(w->GetLeftIntersectionCount(), 1);
    EXPECT_EQ(w->GetRightIntersectionCount(), 1);
    EXPECT_NEAR(w->GetLeftIntersectionInfo().distance, 1000, 1e-9);
    EXPECT_NEAR(w->GetRightIntersectionInfo().distance, 1200, 1e-9);
    EXPECT_FALSE(w->TrimMaterial(GPoint3d(1100, 0, 0)));
}

TEST_F(BearingTrim, SlopingWallIsCutOnBothLines) {
    auto sloping = [&] {
        return b.Put(b.f1, b.wall, {{0, 0, 0, 2000}, {2000, 0, 400, 2400}, {4000, 0, 800, 3000}});
    };
    SBearingWall* w = sloping();
    w->m_nLeftIntersections = 1;
    w->m_LeftIntersection.index = 1;
    ASSERT_TRUE(w->TrimMaterial(GPoint3d(3000, 50, 0)));
    ASSERT_EQ(w->GetBottomFrame().GetSize(), 3);
    ASSERT_EQ(w->GetTopFrame().GetSize(), 3);
    ExpectPoint(w->GetBottomPoint(2), 3000, 0, 600);
    ExpectPoint(w->GetTopPoint(2), 3000, 0, 2700);
    EXPECT_EQ(w->GetFixPointID(), 0u);

    SBearingWall* v = sloping();
    v->m_nRightIntersections = 1;
    v->m_RightIntersection.index = 0;
    ASSERT_TRUE(v->TrimMaterial(GPoint3d(1000, 0, 0)));
    ASSERT_EQ(v->GetBottomFrame().GetSize(), 3);
    ExpectPoint(v->GetBottomPoint(0), 1000, 0, 200);
    ExpectPoint(v->GetTopPoint(0), 1000, 0, 2200);
    ExpectPoint(v->GetTopPoint(2), 4000, 0, 3000);

    SBearingWall* u = sloping();
    EXPECT_FALSE(u->TrimMaterial(GPoint3d(1000, 0, 0)));  // no cut listed
    u->m_nLeftIntersections = 1;
    u->m_LeftIntersection.index = static_cast<int>(SBearingWall::kTopHandle);
    EXPECT_FALSE(u->TrimMaterial(GPoint3d(1000, 0, 0)));
    EXPECT_EQ(u->GetBottomFrame().GetSize(), 3);
}

TEST_F(BearingTrim, HandrailHeightsStayOnePerEdge) {
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, 0, 900}, {2000, 0, 0, 1000}, {4000, 0, 0, 1100}, {6000, 0, 0, 1200}});
    w->SetHandrail(true);
    ASSERT_EQ(w->GetHandrailHeights().GetSize(), 3);
    w->m_nRightIntersections = 1;
    w->m_RightIntersection.index = 1;
    ASSERT_TRUE(w->TrimMaterial(GPoint3d(3000, 0, 0)));
    const SArray<double>& h = w->GetHandrailHeights();
    ASSERT_EQ(h.GetSize(), w->GetEdgeCount());
    EXPECT_DOUBLE_EQ(h[0], 1000);
    EXPECT_DOUBLE_EQ(h[1], 1100);
}
