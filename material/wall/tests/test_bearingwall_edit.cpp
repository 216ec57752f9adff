// Bearing wall editing: creation, heights and handrail heights, vertices
// and arcs kept on both outlines, the closed flag, turning, parents,
// selection of side points, moves and the handrail texts.
#include <gtest/gtest.h>

#include "material/kit/texteditor.h"
#include "material/view/view.h"
#include "material/wall/tests/bearingwall_test.h"

using bearingwalltest::ExpectPoint;
using bearingwalltest::Ids;
using bearingwalltest::Updated;
using bearingwalltest::WallBuilding;

namespace {

std::vector<double> Heights(const SBearingWall& w) {
    const SArray<double>& h = w.GetHandrailHeights();
    return std::vector<double>(h.begin(), h.end());
}

struct BearingWallEditTest : ::testing::Test {
    WallBuilding b;
    // Three vertices along x with tops 1000, 1500, 2500 over a level foot.
    SBearingWall* Three(bool loop = false) {
        return b.Put(b.f1, b.wall, {{0, 0, 0, 1000}, {3000, 0, 0, 1500}, {6000, 0, 0, 2500}}, loop);
    }
};

}  // namespace

TEST_F(BearingWallEditTest, NewPlacesAStraightWall) {
    auto* w = b.Add<SBearingWall>(b.f1, b.wall);
    EXPECT_EQ(w->New(GPoint3d(0, 0, 3000)), 2u);
    EXPECT_EQ(w->GetFixPointID(), 2u);
    ASSERT_EQ(w->GetBottomFrame().GetSize(), 2);
    ASSERT_EQ(w->GetTopFrame().GetSize(), 2);
    ExpectPoint(w->GetBottomPoint(0), 0, 0, 0);
    ExpectPoint(w->GetBottomPoint(1), 6000, 0, 0);
    ExpectPoint(w->GetTopPoint(0), 0, 0, 3000);
    ExpectPoint(w->GetTopPoint(1), 6000, 0, 3000);
    EXPECT_EQ(w->GetBottomFrame().GetPoint(1).id, 0u);
    EXPECT_DOUBLE_EQ(w->GetHeight(), 3000);
    EXPECT_FALSE(w->IsLid());
    EXPECT_TRUE(w->IsBottom());
    EXPECT_TRUE(w->IsSide());
    EXPECT_TRUE(w->IsConcrete());

    // along the element's angle, foot on the foundation floor's bottom
    auto* turned = b.Add<SBearingWall>(b.fFnd, b.wall);
    turned->m_Angle = SRadian(90.0);
    turned->New(GPoint3d(100, 200, 500));
    ExpectPoint(turned->GetBottomPoint(1), 100, 6200, -1000);
    ExpectPoint(turned->GetTopPoint(1), 100, 6200, 500);
    EXPECT_DOUBLE_EQ(turned->GetHeight(), 1500);
}

TEST_F(BearingWallEditTest, NewDirectChecksInOrder) {
    auto* w = b.Add<SBearingWall>(b.fFnd, b.wall);
    GFrame3d frame;
    frame.SetLoop(false);
    SArray<double> heights;
    EXPECT_FALSE(w->NewDirect(frame, heights, 1, 0, 0));  // no vertex
    frame.Add(GPoint3d(0, 0, -1000));
    frame.Add(GPoint3d(4000, 0, -1000));
    frame.Add(GPoint3d(4000, 3000, -1000));
    heights.Add(1000);
    EXPECT_FALSE(w->NewDirect(frame, heights, 1, 0, 0));  // one height for two edges
    heights.Add(-1);
    EXPECT_FALSE(w->NewDirect(frame, heights, 1, 0, 0));
    heights[1] = 2000;
    EXPECT_FALSE(w->NewDirect(frame, heights, 1, -5, 0));
    EXPECT_FALSE(w->NewDirect(frame, heights, 3, 10, 20));
    EXPECT_DOUBLE_EQ(w->GetExtraLeft(), 10);  // set before the failing check, kept
    EXPECT_EQ(w->GetBottomFrame().GetSize(), 0);

    w->SetHandrail(true);
    EXPECT_TRUE(w->NewDirect(frame, heights, 0, 0, 0));
    EXPECT_EQ(w->GetBasePosition(), 0);
    EXPECT_EQ(w->GetBottomFrame().GetSize(), 3);
    ExpectPoint(w->GetBottomPoint(2), 4000, 3000, -1000);
    EXPECT_EQ(Heights(*w), (std::vector<double>{1000, 2000}));
    EXPECT_EQ(w->GetTopFrame().GetSize(), 0);  // the top is the caller's
    EXPECT_FALSE(w->IsBottom());               // foundation floor
    EXPECT_EQ(w->GetFixPointID(), 0u);

    // two vertices closed need an arc; one vertex only as a full circle
    GFrame3d two;
    two.Add(GPoint3d(0, 0, 0));
    two.Add(GPoint3d(1000, 0, 0));
    two.SetLoop(true);
    SArray<double> h2;
    h2.Add(1000);
    h2.Add(1000);
    EXPECT_FALSE(w->NewDirect(two, h2, 1, 0, 0));
    two.InsertCircle(0, GPoint3d(500, 500, 0));
    EXPECT_TRUE(w->NewDirect(two, h2, 1, 0, 0));
    GFrame3d one;
    one.Add(GPoint3d(0, 0, 0));
    one.SetLoop(false);
    EXPECT_FALSE(w->NewDirect(one, h2, 1, 0, 0));
}

TEST_F(BearingWallEditTest, UpdateHeights) {
    SBearingWall* w = Three();
    w->UpdateHeights();
    EXPECT_DOUBLE_EQ(w->GetHeight(), 2500);
    EXPECT_TRUE(Heights(*w).empty());
    w->SetHandrail(true);
    EXPECT_EQ(Heights(*w), (std::vector<double>{1000, 1500}));
    EXPECT_DOUBLE_EQ(w->GetHeight(), 1500);  // the last vertex does not enter

    // closed: one height per edge, the closing edge repeating the one before
    SBearingWall* closed = Three(true);
    closed->SetHandrail(true);
    EXPECT_EQ(Heights(*closed), (std::vector<double>{1000, 1500, 1500}));
}

TEST_F(BearingWallEditTest, SetTopHeightMovesBothOutlines) {
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, -200, 1000}, {3000, 0, 100, 1500}});
    EXPECT_TRUE(w->SetTopHeight(0));
    ExpectPoint(w->GetBottomPoint(0), 0, 0, 0);
    ExpectPoint(w->GetBottomPoint(1), 3000, 0, 300);
    ExpectPoint(w->GetTopPoint(1), 3000, 0, 1700);
}

TEST_F(BearingWallEditTest, AddPointFindsTheOtherOutline) {
    // a sloping top: the new top vertex lies on it straight above p
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, 0, 1000}, {4000, 0, 0, 3000}});
    w->UpdateHeights();
    EXPECT_TRUE(w->AddPoint(0x1000000, GPoint3d(1000, 0, 0)));
    EXPECT_EQ(w->GetFixPointID(), 2u);
    ASSERT_EQ(w->GetTopFrame().GetSize(), 3);
    ExpectPoint(w->GetTopPoint(1), 1000, 0, 1500);
    ExpectPoint(w->GetBottomPoint(1), 1000, 0, 0);
    EXPECT_DOUBLE_EQ(w->GetHeight(), 3000);  // left as it was

    // on the top outline: the foot below it
    EXPECT_TRUE(w->AddPoint(0x1400001, GPoint3d(3000, 0, 2500)));
    EXPECT_EQ(w->GetFixPointID(), 0x400004u);
    ExpectPoint(w->GetBottomPoint(2), 3000, 0, 0);

    EXPECT_FALSE(w->AddPoint(0x1000003, GPoint3d(0, 0, 0)));  // no such edge
    EXPECT_FALSE(w->AddPoint(0x1400005, GPoint3d(0, 0, 0)));
}

TEST_F(BearingWallEditTest, AddPointWithoutACrossingUsesTheHeight) {
    // top and foot coincide: no plane square to them, the wall height decides
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, 0, 0}, {4000, 0, 0, 0}});
    w->m_dHeight = 700;
    EXPECT_TRUE(w->AddPoint(0x1400000, GPoint3d(1000, 0, 0)));
    ExpectPoint(w->GetBottomPoint(1), 1000, 0, -700);
    SBearingWall* up = b.Put(b.f1, b.wall, {{0, 0, 0, 0}, {4000, 0, 0, 0}});
    up->m_dHeight = 700;
    EXPECT_TRUE(up->AddPoint(0x1000000, GPoint3d(500, 0, 0)));
    ExpectPoint(up->GetTopPoint(1), 500, 0, 700);
}

TEST_F(BearingWallEditTest, AddPointKeepsTheHandrailHeights) {
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, 0, 1000}, {3000, 0, 0, 2000}, {6000, 0, 0, 2500}});
    w->SetHandrail(true);
    ASSERT_EQ(Heights(*w), (std::vector<double>{1000, 2000}));
    EXPECT_TRUE(w->AddPoint(0x1000000, GPoint3d(1500, 0, 0)));
    EXPECT_EQ(Heights(*w), (std::vector<double>{1000, 1000, 2000}));

    SBearingWall* c = b.Put(b.f1, b.wall, {{0, 0, 0, 1000}, {3000, 0, 0, 2000}, {3000, 3000, 0, 3000}}, true);
    c->SetHandrail(true);
    c->m_Handrail[2] = 3000;
    ASSERT_EQ(Heights(*c), (std::vector<double>{1000, 2000, 3000}));
    EXPECT_TRUE(c->AddPoint(0x1000002, GPoint3d(1500, 1500, 0)));
    EXPECT_EQ(Heights(*c), (std::vector<double>{3000, 1000, 2000, 3000}));
    ExpectPoint(c->GetBottomPoint(0), 1500, 1500, 0);
    ExpectPoint(c->GetTopPoint(0), 1500, 1500, c->GetTopPoint(0).z);
    EXPECT_EQ(c->GetFixPointID(), 0u);
}

TEST(SBearingWallIntersect, PlaneSquareToTheTriangle) {
    GPoint3d out;
    // a above the middle of b-c in one vertical plane
    ASSERT_TRUE(SBearingWall::IntersectZPlanePerpABC(GPoint3d(500, 0, 3000), GPoint3d(0, 0, 0),
                                                     GPoint3d(1000, 0, 200), out, 1e-6));
    ExpectPoint(out, 500, 0, 100);
    // a in line with b and c
    EXPECT_FALSE(SBearingWall::IntersectZPlanePerpABC(GPoint3d(2000, 0, 0), GPoint3d(0, 0, 0),
                                                      GPoint3d(1000, 0, 0), out, 1e-6));
    // outside the segment
    EXPECT_FALSE(SBearingWall::IntersectZPlanePerpABC(GPoint3d(1500, 0, 3000), GPoint3d(0, 0, 0),
                                                      GPoint3d(1000, 0, 0), out, 1e-6));
}

TEST_F(BearingWallEditTest, RemovePoint) {
    SBearingWall* w = Three();
    w->SetHandrail(true);
    EXPECT_FALSE(w->RemovePoint(1, GPoint3d()));  // a pass point
    EXPECT_TRUE(w->RemovePoint(4, GPoint3d()));   // the last vertex
    EXPECT_EQ(Heights(*w), (std::vector<double>{1000}));
    EXPECT_EQ(w->GetBottomFrame().GetSize(), 2);
    EXPECT_EQ(w->GetTopFrame().GetSize(), 2);
    EXPECT_EQ(w->GetFixPointID(), 0u);
    EXPECT_FALSE(w->RemovePoint(0, GPoint3d()));  // two vertices stay

    SBearingWall* t = Three();
    EXPECT_TRUE(t->RemovePoint(0x400002, GPoint3d()));
    ExpectPoint(t->GetTopPoint(1), 6000, 0, 2500);
    ExpectPoint(t->GetBottomPoint(1), 6000, 0, 0);
}

TEST_F(BearingWallEditTest, MovePointClampsFootAndTop) {
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, 0, 1000}, {3000, 0, 0, 1500}});
    w->MoveTo(2, GPoint3d(3100, 50, 500), false);
    ExpectPoint(w->GetBottomPoint(1), 3100, 50, 500);
    ExpectPoint(w->GetTopPoint(1), 3100, 50, 1500);
    EXPECT_DOUBLE_EQ(w->GetHeight(), 1000);
    w->MoveTo(2, GPoint3d(3100, 50, 2000), false);  // past the top: stops there
    ExpectPoint(w->GetBottomPoint(1), 3100, 50, 1500);
    w->MoveTo(0x400000, GPoint3d(999, 999, -500), false);  // below the foot: at the foot
    ExpectPoint(w->GetTopPoint(0), 0, 0, 0);
    EXPECT_DOUBLE_EQ(w->GetHeight(), 0);
    w->MoveTo(0x400000, GPoint3d(0, 0, 800), false);
    EXPECT_DOUBLE_EQ(w->GetHeight(), 800);

    // with the handrail form the edge keeps its height above the foot
    SBearingWall* h = b.Put(b.f1, b.wall, {{0, 0, 0, 1000}, {3000, 0, 0, 1500}});
    h->SetHandrail(true);
    h->MoveTo(0, GPoint3d(-100, 0, 300), false);
    ExpectPoint(h->GetBottomPoint(0), -100, 0, 300);
    ExpectPoint(h->GetTopPoint(0), -100, 0, 1300);
    EXPECT_EQ(h->MoveTo(0xC00001, GPoint3d(5, 5, 5), false), 0xC00001u);
    ExpectPoint(h->GetBottomPoint(0), -100, 0, 300);
}

TEST_F(BearingWallEditTest, MoveMaterialMovesBothOutlines) {
    SBearingWall* w = b.Straight();
    w->m_dwFixPointID = 2;
    w->MoveTo(0x3000000, GPoint3d(6100, 200, 50), false);
    ExpectPoint(w->GetBottomPoint(0), 100, 200, 50);
    ExpectPoint(w->GetTopPoint(1), 6100, 200, 3050);
}

TEST_F(BearingWallEditTest, SetCurveTogglesArcsOnBothOutlines) {
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, 0, 2000}, {4000, 0, 0, 2000}});
    w->UpdateHeights();
    EXPECT_TRUE(w->SetCurve(0x1000000, GPoint3d(2000, 1000, 0)));
    EXPECT_EQ(w->GetBottomFrame().GetSize(), 2);
    EXPECT_TRUE(w->GetBottomFrame().IsCircle(0));
    EXPECT_TRUE(w->GetTopFrame().IsCircle(0));
    EXPECT_EQ(w->GetFixPointID(), 1u);
    ExpectPoint(w->GetPoint(1), 2000, 1000, 0);
    ExpectPoint(w->GetPoint(0x400001), 2000, 1000, 2000);
    EXPECT_EQ(Ids(w->GetMenuIDs(0x1000000)), (std::vector<DWORD>{32800, 32802, 32803, 32782}));
    EXPECT_TRUE(w->SetRadius(0x1400000, 2500));
    EXPECT_NEAR(w->GetRadius(0x1000000), 2500, 1e-6);
    EXPECT_TRUE(w->SetCurve(0x1000000, GPoint3d()));  // back to straight
    EXPECT_FALSE(w->GetBottomFrame().IsCircle(0));
    EXPECT_FALSE(w->GetTopFrame().IsCircle(0));
    EXPECT_EQ(w->GetFixPointID(), 0u);
    EXPECT_FALSE(w->SetRadius(0x1000000, 2500));
    EXPECT_FALSE(w->SetCurve(0x1000001, GPoint3d()));

    // from the top outline
    EXPECT_TRUE(w->SetCurve(0x1400000, GPoint3d(2000, -1000, 2000)));
    EXPECT_EQ(w->GetFixPointID(), 0x400001u);
    ExpectPoint(w->GetPoint(1), 2000, -1000, 0);
}

TEST_F(BearingWallEditTest, OpeningAndClosing) {
    SBearingWall* w = Three();
    w->SetHandrail(true);
    w->SetLoop(true);
    EXPECT_TRUE(w->IsLoop());
    EXPECT_TRUE(w->GetTopFrame().IsLoop());
    EXPECT_EQ(Heights(*w), (std::vector<double>{1000, 1500, 1500}));
    const GBase base = w->GetBase();
    w->GetBottomFrame().InsertCircle(2, GPoint3d(3000, -1000, 0), base);
    w->GetTopFrame().InsertCircle(2, GPoint3d(3000, -1000, 1000), base);
    w->m_dwFixPointID = 5;
    w->SetLoop(false);
    EXPECT_FALSE(w->GetTopFrame().IsLoop());
    EXPECT_FALSE(w->GetBottomFrame().IsCircle(2));
    EXPECT_FALSE(w->GetTopFrame().IsCircle(2));
    EXPECT_EQ(w->GetFixPointID(), 0u);
    EXPECT_EQ(Heights(*w), (std::vector<double>{1000, 1500}));
}

TEST_F(BearingWallEditTest, TurningAndParents) {
    SBearingWall* w = b.Straight();
    auto* opening = normalwalltest::Host(b, w, 0, 0.5);
    EXPECT_TRUE(w->SetAngle(SRadian(90.0), GPoint3d(0, 0, 0)));
    ExpectPoint(w->GetBottomPoint(1), 0, 6000, 0);
    ExpectPoint(w->GetTopPoint(1), 0, 6000, 3000);
    EXPECT_NEAR(w->m_Angle.GetRadian(), SRadian(90.0).GetRadian(), 1e-12);
    EXPECT_TRUE(opening->rotated);

    // a wall that doubles back cannot follow a base change
    SBearingWall* back = b.Put(b.f1, b.wall, {{0, 0, 0, 1000}, {3000, 0, 0, 1000}, {1000, 0, 0, 1000}});
    EXPECT_FALSE(back->IsEnabledUpdateParent(back->GetBase()));
    EXPECT_TRUE(b.Straight()->IsEnabledUpdateParent(back->GetBase()));
}

TEST_F(BearingWallEditTest, SideHandleMovesTheOutlinesOntoTheFace) {
    SBearingWall* w = b.Straight();
    auto* opening = normalwalltest::Host(b, w, 0, 0.5);
    EXPECT_EQ(w->Select(0xC00002, GPoint3d(), false), 0u);
    EXPECT_EQ(w->GetBasePosition(), 2);
    // t/2 to the left (+y for a wall along +x), heights kept
    ExpectPoint(w->GetBottomPoint(0), 0, 100, 0);
    ExpectPoint(w->GetTopPoint(1), 6000, 100, 3000);
    EXPECT_TRUE(opening->check);
    EXPECT_EQ(w->Select(0xC00003, GPoint3d(), false), 2u);
    EXPECT_EQ(w->GetBasePosition(), 0);
    ExpectPoint(w->GetBottomPoint(0), 0, -100, 0);

    // a vertex with the modifier is removed
    SBearingWall* t = Three();
    EXPECT_EQ(t->Select(2, GPoint3d(), true), 0x7fffffffu);
    EXPECT_EQ(t->GetBottomFrame().GetSize(), 2);
    // a line with the modifier gets a vertex; without it the element
    EXPECT_EQ(t->Select(0x1000000, GPoint3d(3000, 0, 0), false), 0x3000000u);
    EXPECT_EQ(t->Select(0x1000000, GPoint3d(3000, 0, 0), true), 2u);
    EXPECT_EQ(t->GetBottomFrame().GetSize(), 3);
}

TEST_F(BearingWallEditTest, HandrailTexts) {
    SBearingWall* w = Three();
    EXPECT_TRUE(w->SetText(0x2000001, u"1000+200"));  // no handrail form: nothing
    ExpectPoint(w->GetTopPoint(1), 3000, 0, 1500);
    w->SetHandrail(true);
    EXPECT_TRUE(w->SetText(0x2000001, u"1000+200"));
    EXPECT_EQ(Heights(*w), (std::vector<double>{1000, 1200}));
    ExpectPoint(w->GetTopPoint(1), 3000, 0, 1200);
    EXPECT_DOUBLE_EQ(w->GetHeight(), 1200);
    for (const char16_t* bad : {u"abc", u"0", u"-5"}) {
        w->m_dwState &= ~SMaterial::kUpdated;
        EXPECT_TRUE(w->SetText(0x2000000, bad));
        EXPECT_TRUE(Updated(*w));
        EXPECT_EQ(Heights(*w), (std::vector<double>{1000, 1200}));
    }
    EXPECT_TRUE(w->SetText(0x2000009, u"500"));
    EXPECT_EQ(Heights(*w), (std::vector<double>{1000, 1200}));

    // the in-place editor opens through the kit's hook
    DWORD opened = 0;
    kit::SetTextEditorHook([&](const SView&, SMaterial* m, DWORD id) { opened = m == w ? id : 1; });
    SView view;
    w->SelectText(0x2000001, view);
    kit::SetTextEditorHook(nullptr);
    EXPECT_EQ(opened, 0x2000001u);
}
