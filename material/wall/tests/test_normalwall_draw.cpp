// The normal wall taken apart into one wall per segment, the snap points of
// its handles, and its drawing: the dotted focus outline in plan and
// elevation and the type labels on the wall's centre line.
#include <cmath>
#include <memory>
#include <string>

#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "material/wall/tests/normalwall_test.h"
#include "platform/gfx/dc.h"

using normalwalltest::ExpectPoint;
using normalwalltest::WallBuilding;

namespace {

struct Pieces {
    SPArray<SMaterial> all;
    ~Pieces() {
        for (INT_PTR i = 0; i < all.GetSize(); ++i) delete all[i];
    }
    SNormalWall* operator[](int i) { return dynamic_cast<SNormalWall*>(all[i]); }
    int size() const { return static_cast<int>(all.GetSize()); }
};

struct Explode : ::testing::Test {
    WallBuilding b;
    SNormalWall* Corner(bool loop = false) {
        return b.Put(b.f1, b.wall, {{0, 0, 3000, 0}, {4000, 0, 2800, 100}, {4000, 3000, 3100, -50}}, loop);
    }
};

TEST_F(Explode, OnePieceEverySegment) {
    SNormalWall* w = Corner();
    w->SetSide(true);
    w->SetEarthWork(true);
    w->m_nBasePosition = 2;
    w->SetExtraRight(15);
    Pieces open;
    open.all = w->ExplodeMaterial(w);
    ASSERT_EQ(open.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const SNormalWall* p = open[i];
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetFrame().GetSize(), 2);
        EXPECT_FALSE(p->IsLoop());
        EXPECT_EQ(p->GetListID(), b.wall);
        EXPECT_EQ(p->GetFlag(), w->GetFlag());
        EXPECT_EQ(p->GetBasePosition(), 2);
        EXPECT_EQ(p->GetExtraRight(), 15.0);
        EXPECT_EQ(p->GetFixPointID(), 2u);
        EXPECT_NE(p->GetObjectW(0), w->GetObjectW(0));
    }
    // Without a body to extend along, each piece is its segment.
    ExpectPoint(open[0]->GetPoint(0x400000), 0, 0, 3000);
    ExpectPoint(open[0]->GetPoint(0x800002), 4000, 0, 100);
    ExpectPoint(open[1]->GetPoint(0x400000), 4000, 0, 2800);
    ExpectPoint(open[1]->GetPoint(0x800002), 4000, 3000, -50);

    Pieces closed;
    SNormalWall* ring = Corner(true);
    closed.all = ring->ExplodeMaterial(ring);
    ASSERT_EQ(closed.size(), 3);
    ExpectPoint(closed[2]->GetPoint(0), 4000, 3000, -50);
    ExpectPoint(closed[2]->GetPoint(2), 0, 0, 0);
    EXPECT_TRUE(ring->CanExplodeMaterial());
}

TEST_F(Explode, PiecesReachTheMitredCorner) {
    SNormalWall* w = b.Put(b.f1, b.wall, {{0, 0, 3000, 0}, {4000, 0, 3000, 0}, {4000, 3000, 3000, 0}});
    w->MakeObject();
    Pieces p;
    p.all = w->ExplodeMaterial(w);
    ASSERT_EQ(p.size(), 2);
    // The outer faces run on to the outer corner (4100, -100).
    ExpectPoint(p[0]->GetPoint(0), 0, 0, 0);
    ExpectPoint(p[0]->GetPoint(2), 4100, 0, 0);
    ExpectPoint(p[1]->GetPoint(0), 4000, -100, 0);
    ExpectPoint(p[1]->GetPoint(2), 4000, 3000, 0);
}

TEST_F(Explode, ArcsGoWithTheirPieces) {
    SNormalWall* w = Corner();
    const GBase base = w->GetBase();
    ASSERT_TRUE(w->GetFrame().InsertCircle(0, GPoint2d(2000, -600), base));
    ASSERT_TRUE(w->GetFrame().SetRatio(0, 0.8, base));
    ASSERT_TRUE(w->GetFrame().InsertTopCircle(1, GPoint3d(4000, 1500, 3500), base));
    Pieces p;
    p.all = w->ExplodeMaterial(w);
    ASSERT_EQ(p.size(), 2);
    ASSERT_TRUE(p[0]->GetFrame()[0].IsCircle());
    EXPECT_NEAR(p[0]->GetFrame().GetRatio(0), 0.8, 1e-9);
    ExpectPoint(p[0]->GetPoint(1), w->GetPoint(1).x, w->GetPoint(1).y, w->GetPoint(1).z, 1e-6);
    EXPECT_FALSE(p[1]->GetFrame()[0].IsCircle());
    ASSERT_TRUE(p[1]->GetFrame()[0].IsTopCircle());
    EXPECT_FALSE(p[1]->GetFrame()[0].IsBottomCircle());
    ExpectPoint(p[1]->GetPoint(0x400001), 4000, 1500, 3500, 1e-6);
}

TEST_F(Explode, NothingWithoutATypeRowOrAWall) {
    SNormalWall* w = Corner();
    EXPECT_EQ(w->ExplodeMaterial(nullptr).GetSize(), 0);
    w->m_dwListID = 4242;
    EXPECT_EQ(w->ExplodeMaterial(w).GetSize(), 0);
    SNormalWall* pair = b.Straight(b.wall);
    EXPECT_FALSE(pair->CanExplodeMaterial());
}

TEST_F(Explode, FaceBandByBasePosition) {
    SNormalWall* w = Corner();
    w->SetExtraLeft(10);
    w->SetExtraRight(5);
    struct Case {
        int position;
        double e1, e2;
    } cases[] = {{0, -210, 5}, {1, -110, 105}, {2, -10, 205}, {7, 0, 0}};
    for (const Case& c : cases) {
        w->m_nBasePosition = c.position;
        const auto [e1, e2] = w->GetOffsets(true);
        EXPECT_DOUBLE_EQ(e1, c.e1) << c.position;
        EXPECT_DOUBLE_EQ(e2, c.e2) << c.position;
    }
    w->m_nBasePosition = 0;
    EXPECT_DOUBLE_EQ(w->GetOffsets(false).first, -200);
}

// ---- snap points ----

TEST_F(Explode, SnapPointsOfPlanHandles) {
    SNormalWall* w = Corner();
    ASSERT_TRUE(w->GetFrame().InsertCircle(0, GPoint2d(2000, -1000), w->GetBase()));
    GPoints2d pts;
    EXPECT_EQ(w->GetFixPoints(pts, 1), 3);
    ExpectPoint(pts[0], 2000, 1500);  // radius 2500 through the pass point
    ExpectPoint(pts[1], 0, 0);
    ExpectPoint(pts[2], 4000, 0);
    pts.RemoveAll();
    EXPECT_EQ(w->GetFixPoints(pts, 2), 2);
    ExpectPoint(pts[0], 0, 0);
    ExpectPoint(pts[1], 4000, 3000);
    pts.RemoveAll();
    EXPECT_EQ(w->GetFixPoints(pts, 0), 1);
    ExpectPoint(pts[0], 4000, 0);
    pts.RemoveAll();
    EXPECT_EQ(w->GetFixPoints(pts, 4), 1);
    w->GetFrame().SetLoop(true);
    pts.RemoveAll();
    EXPECT_EQ(w->GetFixPoints(pts, 0), 2);
    ExpectPoint(pts[0], 4000, 3000);
    // The element handle snaps to the fix point.
    w->m_dwFixPointID = 4;
    pts.RemoveAll();
    EXPECT_EQ(w->GetFixPoints(pts, 0x3000000), 1);
    ExpectPoint(pts[0], 4000, 3000);
    pts.RemoveAll();
    EXPECT_EQ(w->GetFixPoints(pts, 3), 0);  // a straight segment has no pass point
}

// ---- drawing ----

struct Drawing : Explode {
    SView view = viewtest::TopView();
    void SetUp() override { platform::gfx::EnsureGuiApplication(); }
    std::vector<platform::gfx::DcCall> Draw(const SNormalWall* w, int mode) {
        CRecordingDC dc;
        dc.StartRecording();
        w->Draw(&dc, view, mode);
        return dc.Calls();
    }
    static std::vector<platform::gfx::DcCall> Named(const std::vector<platform::gfx::DcCall>& calls,
                                                     const std::string& name) {
        std::vector<platform::gfx::DcCall> out;
        for (const auto& c : calls)
            if (c.name == name) out.push_back(c);
        return out;
    }
};

TEST_F(Drawing, FocusOutlineInPlan) {
    SNormalWall* w = Corner();
    EXPECT_TRUE(Named(Draw(w, 0), "Polyline").empty());
    w->SetFocus(true);
    auto lines = Named(Draw(w, 0), "Polyline");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pen.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(lines[0].pen.lopnColor, SView::GetTextColor());
    ASSERT_EQ(lines[0].points.size(), 3u);
    const GPoint2d last = view.GetPoint2d(GPoint3d(4000, 3000, 0));
    EXPECT_EQ(lines[0].points[2].x, std::lround(last.x));
    EXPECT_EQ(lines[0].points[2].y, std::lround(last.y));
    // Closed: back to the first point.
    w->GetFrame().SetLoop(true);
    lines = Named(Draw(w, 0), "Polyline");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].points.size(), 4u);
    EXPECT_EQ(lines[0].points[3].x, lines[0].points[0].x);
    EXPECT_EQ(lines[0].points[3].y, lines[0].points[0].y);
    view.SetViewType(2);
    EXPECT_TRUE(Named(Draw(w, 0), "Polyline").empty());
}

TEST_F(Drawing, FocusOutlineInElevationJoinsTheSegments) {
    SNormalWall* w = Corner();
    ASSERT_TRUE(w->GetFrame().InsertTopCircle(0, GPoint3d(2000, 0, 3300), w->GetBase()));
    w->SetFocus(true);
    view = SView(GPoint2d(500, 400), GPoint3d(0, -10000, 0));
    view.SetViewType(1);
    const auto lines = Named(Draw(w, 0), "Polyline");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_GT(lines[0].points.size(), 3u);  // the arched top
    EXPECT_EQ(lines[1].points.size(), 3u);  // the bottom: one point per vertex
    // Closed: the closing segment ends where the line began, once.
    w->GetFrame().SetLoop(true);
    const auto closed = Named(Draw(w, 0), "Polyline");
    ASSERT_EQ(closed.size(), 2u);
    ASSERT_EQ(closed[1].points.size(), 4u);
    EXPECT_EQ(closed[1].points[3].x, closed[1].points[0].x);
    EXPECT_EQ(closed[1].points[3].y, closed[1].points[0].y);
}

TEST_F(Drawing, LabelsOnTheCentreLine) {
    SNormalWall* w = Corner();
    w->m_nBasePosition = 2;
    view.SetVisibleSymbol(2);
    auto texts = Named(Draw(w, 1), "DrawText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, u"W20");
    // From the last segment to the first, each 100 to the right of its
    // middle (the left face lies on the outline).
    const struct {
        double x, y;
    } at[] = {{4100, 1500}, {2000, -100}};
    for (int i = 0; i < 2; ++i) {
        const GPoint2d c = view.GetPoint2d(GPoint3d(at[i].x, at[i].y, 0));
        EXPECT_NEAR((texts[i].rect.left + texts[i].rect.right) / 2.0, c.x, 1.0) << i;
        EXPECT_NEAR((texts[i].rect.top + texts[i].rect.bottom) / 2.0, c.y, 1.0) << i;
        EXPECT_EQ(texts[i].flags, static_cast<UINT>(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    }
    // Not in mode 0 of the plan view, nor without symbols.
    EXPECT_TRUE(Named(Draw(w, 0), "DrawText").empty());
    view.SetVisibleSymbol(0);
    EXPECT_TRUE(Named(Draw(w, 1), "DrawText").empty());
}

TEST_F(Drawing, LabelsBySymbolModeAndTheKindBeingEntered) {
    SNormalWall* w = Corner();
    view.SetVisibleSymbol(1);
    EXPECT_EQ(Named(Draw(w, 1), "DrawText").size(), 2u);  // nothing chosen: 29
    ASSERT_TRUE(b.ms.SetDefault(11, 0));
    EXPECT_TRUE(Named(Draw(w, 1), "DrawText").empty());
    ASSERT_TRUE(b.ms.SetDefault(14, 0));
    EXPECT_EQ(Named(Draw(w, 1), "DrawText").size(), 2u);
    ASSERT_TRUE(b.ms.SetDefault(11, 0));
    view.SetVisibleSymbol(2);
    EXPECT_EQ(Named(Draw(w, 1), "DrawText").size(), 2u);
    // View type 4 shows them in any mode.
    view.SetViewType(4);
    EXPECT_EQ(Named(Draw(w, 0), "DrawText").size(), 2u);
    // No row, no label.
    w->m_dwListID = 999;
    EXPECT_TRUE(Named(Draw(w, 1), "DrawText").empty());
}

}  // namespace
