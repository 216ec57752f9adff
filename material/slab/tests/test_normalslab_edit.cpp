// Editing the ordinary slab: creation, moving and selecting handles,
// vertices and arcs, rotation, parents, mirroring and the plan drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "material/slab/tests/slab_fixture.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

using namespace slabtest;

namespace {

struct Edit : ::testing::Test {
    SlabBuilding b;
    static void ExpectOutline(const SNormalSlab& s, std::vector<GPoint2d> want) {
        const GFrame2d f = s.GetFrame();
        ASSERT_EQ(f.GetSize(), static_cast<int>(want.size()));
        for (int i = 0; i < f.GetSize(); ++i) {
            EXPECT_NEAR(f.GetPoint(i).x, want[i].x, 1e-6) << i;
            EXPECT_NEAR(f.GetPoint(i).y, want[i].y, 1e-6) << i;
        }
    }
    SNormalSlab* Square() {
        auto* s = b.Add<SNormalSlab>(b.f1, b.s150);
        s->New(GPoint3d(0, 0, 100));
        return s;
    }
};

// ---- creation ----

TEST_F(Edit, NewFromOnePoint) {
    auto* s = b.Add<SNormalSlab>(b.fFnd, b.mat);
    s->m_nSlopeType = 1;
    EXPECT_EQ(s->New(GPoint3d(0, 0, 100)), 0x800003u);
    ExpectOutline(*s, {{0, 0}, {6000, 0}, {6000, 6000}, {0, 6000}});
    ExpectNear(s->GetP1(), GPoint3d(3000, 3000, 100));
    ExpectNear(s->GetP2(), GPoint3d(3000, 2000, 100));
    EXPECT_EQ(s->GetEditMode(), 1);
    EXPECT_EQ(s->GetFixPointID(), 0x800003u);
    EXPECT_EQ(s->GetSlopeType(), 0);
    EXPECT_FALSE(s->IsBottom());  // foundation floor
    EXPECT_TRUE(s->IsSide());
    EXPECT_EQ(s->GetParts(), SPartsList::BasePartsToParts(12));
    ExpectNear(s->GetPoint(0x800003), GPoint3d(6000, 6000, 100));
}

TEST_F(Edit, NewFromOnePointTurned) {
    auto* s = b.Add<SNormalSlab>(b.f1, b.s150);
    s->m_Angle = SRadian(90.0);
    s->New(GPoint3d(0, 0, 0));
    ExpectOutline(*s, {{0, 0}, {0, 6000}, {-6000, 6000}, {-6000, 0}});
    ExpectNear(s->GetP2(), GPoint3d(-2000, 3000, 0));
}

TEST_F(Edit, NewFromFourPoints) {
    auto* s = b.Add<SNormalSlab>(b.f1, b.s150);
    EXPECT_EQ(s->New(GPoint3d(0, 0, 0), GPoint3d(4000, 0, 40), GPoint3d(4000, 2000, 40), GPoint3d(0, 2000, 0)),
              0x800003u);
    ExpectOutline(*s, {{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}});
    ExpectNear(s->GetP1(), GPoint3d(2000, 1000, 20));
    ExpectNear(s->GetP2(), GPoint3d(2000, 0, 20));  // 1000 back across the first edge
    EXPECT_EQ(s->GetEditMode(), 2);

    auto* bad = b.Add<SNormalSlab>(b.f1, b.s150);
    EXPECT_EQ(bad->New(GPoint3d(0, 0, 0), GPoint3d(0, 0, 500), GPoint3d(4000, 2000, 0), GPoint3d(0, 2000, 0)),
              SMaterial::kNone);
    EXPECT_EQ(bad->m_Frame.GetSize(), 3);  // the outline is set already
}

TEST_F(Edit, NewFromPointList) {
    auto* s = b.Add<SNormalSlab>(b.f1, b.s150);
    EXPECT_EQ(s->New(std::vector<GPoint3d>{{0, 0, 0}, {3000, 0, 0}, {0, 3000, 30}}), 0x800003u);
    ExpectNear(s->GetP1(), GPoint3d(1000, 1000, 10));
    ExpectNear(s->GetP2(), GPoint3d(0, 1000, 10));
    EXPECT_TRUE(s->IsLid());
    EXPECT_FALSE(s->IsBottom());
    EXPECT_FALSE(s->IsSide());
    EXPECT_EQ(b.Add<SNormalSlab>(b.f1)->New(std::vector<GPoint3d>{}), SMaterial::kNone);
}

TEST_F(Edit, AddNewSub) {
    auto* s = b.Add<SNormalSlab>(b.f1, b.s150);
    s->m_dwFlag = 0;
    GFrame2d f;
    f.Add(GPoint2d(0, 0));
    f.Add(GPoint2d(100, 0));
    f.Add(GPoint2d(0, 100));
    EXPECT_EQ(s->AddNewSub(f, GPoint3d(10, 10, 5), GPoint3d(20, 10, 5), true), 0u);
    EXPECT_EQ(s->GetFixPointID(), 0u);
    EXPECT_EQ(s->GetEditMode(), 2);
    EXPECT_FALSE(s->IsConcrete());  // bare: the shared creation step is skipped
    s->AddNewSub(f, GPoint3d(10, 10, 5), GPoint3d(20, 10, 5), false);
    EXPECT_TRUE(s->IsConcrete());
}

TEST_F(Edit, NewDirectChecksEverythingFirst) {
    GFrame2d square;
    for (auto p : {GPoint2d(0, 0), GPoint2d(1000, 0), GPoint2d(1000, 1000), GPoint2d(0, 1000)}) square.Add(p);
    GFrame2d open = square;
    open.SetLoop(false);
    GFrame2d two;
    two.Add(GPoint2d(0, 0));
    two.Add(GPoint2d(1000, 0));
    GFrame2d none;
    const GPoint3d p1(500, 500, 0), p2(500, 0, 0);
    struct Case {
        const GFrame2d* frame;
        GPoint3d a, b;
        int mode;
        double top, bottom;
        bool ok;
    } cases[] = {
        {&square, p1, p2, 2, 0, 0, true},         {&square, p1, p2, 1, 10, 20, true},
        {&square, p1, p2, 3, 0, 0, false},        {&open, p1, p2, 2, 0, 0, false},
        {&none, p1, p2, 2, 0, 0, false},          {&two, p1, p2, 2, 0, 0, false},
        {&square, p1, GPoint3d(500.00005, 500, 9), 2, 0, 0, false},
        {&square, p1, p2, 2, 10, -1, false},      {&square, p1, p2, 2, -1, 0, false},
    };
    for (const Case& c : cases) {
        auto* s = b.Add<SNormalSlab>(b.f1, b.s150);
        s->m_dwFlag = 0;
        EXPECT_EQ(s->NewDirect(*c.frame, c.a, c.b, c.mode, c.top, c.bottom), c.ok);
        if (c.ok) {
            EXPECT_EQ(s->GetFixPointID(), c.mode == 1 ? 0x800000u : 0u);
            EXPECT_EQ(s->GetExtraBottom(), c.bottom);
            EXPECT_TRUE(s->IsBottom());
            EXPECT_TRUE(s->IsSide());
            EXPECT_FALSE(s->IsConcrete());  // the shared creation step is not run
        } else {
            EXPECT_EQ(s->m_Frame.GetSize(), 0);
            EXPECT_EQ(s->GetExtraTop(), 0.0);  // nothing applied before a refusal
        }
    }
    // A single vertex is a full circle only; two vertices need an arc edge.
    two.InsertCircle(0);
    EXPECT_TRUE(b.Add<SNormalSlab>(b.f1)->NewDirect(two, p1, p2, 2, 0, 0));
}

TEST_F(Edit, NewDirectFromRectangle) {
    auto* s = b.Add<SNormalSlab>(b.fFnd, b.s150);
    const SRectangle r(GPoint2d(0, 0), GPoint2d(3000, 2000), GVector2d(1, 0));
    ASSERT_TRUE(s->NewDirect(r, GPoint3d(100, 100, 0), GPoint3d(200, 100, 0), 1, 0, 0));
    ExpectOutline(*s, {{0, 0}, {3000, 0}, {3000, 2000}, {0, 2000}});
    EXPECT_FALSE(s->IsBottom());
    const SRectangle flat(GPoint2d(0, 0), GPoint2d(3000, 0.0001), GVector2d(1, 0));
    EXPECT_FALSE(b.Add<SNormalSlab>(b.f1)->NewDirect(flat, GPoint3d(100, 100, 0), GPoint3d(200, 100, 0), 1, 0, 0));
}

// ---- vertices and arcs ----

TEST_F(Edit, RemovePointOnceOnAFourVertexOutline) {
    auto* s = Square();
    EXPECT_FALSE(s->RemovePoint(0x800000, GPoint3d()));
    EXPECT_TRUE(s->RemovePoint(2, GPoint3d()));
    EXPECT_EQ(s->m_Frame.GetSize(), 3);
    EXPECT_EQ(s->GetFixPointID(), 0u);
    EXPECT_FALSE(s->RemovePoint(0, GPoint3d()));
}

TEST_F(Edit, AddPointAndSetCurve) {
    auto* s = Square();
    EXPECT_FALSE(s->AddPoint(0x1000004, GPoint3d(0, 0, 0)));
    EXPECT_TRUE(s->AddPoint(0x1000000, GPoint3d(2000, 0, 0)));
    EXPECT_EQ(s->GetEditMode(), 2);
    EXPECT_EQ(s->GetFixPointID(), 2u);
    ExpectOutline(*s, {{0, 0}, {2000, 0}, {6000, 0}, {6000, 6000}, {0, 6000}});

    EXPECT_FALSE(s->SetCurve(0x1000005, GPoint3d()));
    ASSERT_TRUE(s->SetCurve(0x1000002, GPoint3d(7000, 3000, 0)));
    EXPECT_TRUE(s->m_Frame.IsCircle(2));
    EXPECT_EQ(s->GetFixPointID(), 5u);
    EXPECT_NEAR(s->GetRadius(0x1000002), 1000.0 / 2 + 9000.0 / 2, 1e-6);  // through (6000,0),(7000,3000),(6000,6000)
    EXPECT_TRUE(s->SetRadius(0x1000002, 6000.0));
    EXPECT_FALSE(s->SetRadius(0x1000001, 6000.0));
    EXPECT_FALSE(s->SetRatio(0x1000001, 0.5));
    EXPECT_TRUE(s->SetCurve(0x1000002, GPoint3d()));
    EXPECT_FALSE(s->m_Frame.IsCircle(2));
    EXPECT_EQ(s->GetFixPointID(), 0u);
}

TEST_F(Edit, SelectWithTheAlternateAction) {
    auto* s = Square();
    s->SetEditMode(2);
    EXPECT_EQ(s->Select(4, GPoint3d(), false), 4u);
    EXPECT_EQ(s->GetFixPointID(), 4u);
    EXPECT_EQ(s->Select(4, GPoint3d(), true), SMaterial::kNone);
    EXPECT_EQ(s->m_Frame.GetSize(), 3);
    EXPECT_EQ(s->Select(0x1000000, GPoint3d(3000, 0, 0), true), 2u);
    EXPECT_EQ(s->m_Frame.GetSize(), 4);
    EXPECT_EQ(s->Select(0x1000000, GPoint3d(3000, 0, 0), false), 0x3000000u);
    EXPECT_EQ(s->Select(0x1c00000, GPoint3d(3000, 0, 0), true), 0x3000000u);
}

// ---- moving ----

TEST_F(Edit, RectangleHandleScalesOutlineAndSlopePoints) {
    auto* s = Square();
    s->SetUpdate(false);
    EXPECT_EQ(s->MoveTo(0x800003, GPoint3d(12000, 3000, 0), false), 0x800003u);
    ExpectOutline(*s, {{0, 0}, {12000, 0}, {12000, 3000}, {0, 3000}});
    ExpectNear(s->GetP1(), GPoint3d(6000, 1500, 100));
    ExpectNear(s->GetP2(), GPoint3d(6000, 1000, 100));
    EXPECT_TRUE(s->IsUpdate());
    // A drag onto the opposite side is ignored.
    s->MoveTo(0x800003, GPoint3d(0, 5000, 0), false);
    ExpectOutline(*s, {{0, 0}, {12000, 0}, {12000, 3000}, {0, 3000}});
}

TEST_F(Edit, VertexAndSlopePointMoves) {
    auto* s = Square();
    s->MoveTo(2, GPoint3d(7000, -500, 0), false);
    EXPECT_EQ(s->GetFrame().GetPoint(1), GPoint2d(7000, -500));
    // The first slope point carries the whole slope.
    s->MoveTo(0xc00000, GPoint3d(3000, 3000, 400), false);
    ExpectNear(s->GetP2(), GPoint3d(3000, 2000, 400));
    // The second one of a plane slope: anywhere but onto the first in plan.
    s->MoveTo(0xc00001, GPoint3d(3000, 3000, 0), false);
    ExpectNear(s->GetP2(), GPoint3d(3000, 2000, 400));
    s->MoveTo(0xc00001, GPoint3d(5000, 3000, 380), false);
    ExpectNear(s->GetP2(), GPoint3d(5000, 3000, 380));
}

TEST_F(Edit, CircularSecondSlopePointRule) {
    auto* s = Square();  // P1 (3000, 3000, 100)
    s->SetSlopeType(1);
    struct Case {
        GPoint3d to;
        bool accepted;
    } cases[] = {
        {{6000, 3000, 100 - 3100}, false},  // d / L above 1
        {{6000, 3000, 100}, false},         // level
        {{3000, 3000, 0}, false},           // no plan distance
        {{6000, 3000, 100 - 3000}, true},   // a quarter circle
        {{6000, 3000, 100 + 1000}, true},
    };
    for (const Case& c : cases) {
        const GPoint3d before = s->GetP2();
        s->MoveTo(0xc00001, c.to, false);
        ExpectNear(s->GetP2(), c.accepted ? c.to : before);
    }
}

TEST_F(Edit, MoveMaterialByTheFixPoint) {
    auto* s = Square();  // fix point: rectangle handle 3 at (6000, 6000, 100)
    s->MoveTo(0x3000000, GPoint3d(7000, 6500, 100), false);
    ExpectOutline(*s, {{1000, 500}, {7000, 500}, {7000, 6500}, {1000, 6500}});
    ExpectNear(s->GetP1(), GPoint3d(4000, 3500, 100));
    s->MoveTo(GPoint3d(0, 0, 50));
    ExpectNear(s->GetP1(), GPoint3d(4000, 3500, 150));
}

// ---- rotation, bases and mirroring ----

TEST_F(Edit, SetAngleTurnsOutlineAndSlope) {
    auto* s = Square();
    ASSERT_TRUE(s->SetAngle(SRadian(90.0), GPoint3d(0, 0, 0)));
    EXPECT_NEAR(double(s->m_Angle), 90.0, 1e-9);
    ExpectOutline(*s, {{0, 0}, {0, 6000}, {-6000, 6000}, {-6000, 0}});
    ExpectNear(s->GetP1(), GPoint3d(-3000, 3000, 100));
    ExpectNear(s->GetP2(), GPoint3d(-2000, 3000, 100));
}

TEST_F(Edit, UpdateParentRefusesAFoldedOutline) {
    auto* s = Square();
    const GBase base = s->GetBase();
    EXPECT_TRUE(s->IsEnabledUpdateParent(base));
    s->m_Frame.SetPoint(2, LPoint2d(3000, 0, 0));  // (6000,0) -> (3000,0) -> back along the first edge
    s->m_Frame.SetPoint(3, LPoint2d(0, 0.0, 0));
    EXPECT_FALSE(s->IsEnabledUpdateParent(base));
}

TEST_F(Edit, ParentPointIDs) {
    auto* s = Square();
    EXPECT_FALSE(s->SetParentPointID(0x800000, 1));  // not a movable point
    EXPECT_FALSE(s->SetParentPointID(0, 77));         // no such base point
    const GPoint3d p2 = s->GetP2();
    ASSERT_TRUE(s->SetParentPointID(0xc00001, 1));
    EXPECT_EQ(s->m_SlopePoint2.id, 1u);
    ExpectNear(s->GetP2(), p2);
    const GPoint2d v = s->GetFrame().GetPoint(1);
    ASSERT_TRUE(s->SetParentPointID(2, 1));
    EXPECT_EQ(s->m_Frame.GetPoint(1).id, 1u);
    EXPECT_EQ(s->GetFrame().GetPoint(1), v);
}

TEST_F(Edit, ReparentingKeepsGlobalPositions) {
    auto* parent = b.Add<SNormalSlab>(b.f1, b.s150);
    parent->m_Angle = SRadian(30.0);
    parent->New(GPoint3d(1000, 500, 0));
    auto* child = b.Add<SNormalSlab>(b.f1, b.s150);
    child->New(GPoint3d(2000, 2000, 50));
    const GFrame2d before = child->GetFrame();
    const GPoint3d p1 = child->GetP1(), p2 = child->GetP2();
    ASSERT_TRUE(child->SetParentID(parent->GetMaterialID()));
    EXPECT_EQ(child->GetParentID(), parent->GetMaterialID());
    EXPECT_TRUE(child->m_Angle == SRadian(-30.0));
    ExpectOutline(*child, {before.GetPoint(0), before.GetPoint(1), before.GetPoint(2), before.GetPoint(3)});
    ExpectNear(child->GetP1(), p1);
    ExpectNear(child->GetP2(), p2);
    ASSERT_TRUE(child->SetParentID(SMaterial::kNone));
    EXPECT_TRUE(child->m_Angle == SRadian(0.0));
    ExpectNear(child->GetP2(), p2);
}

// A child that accepts no new base of its parent.
struct StubbornChild : SNormalSlab {
    bool IsEnabledUpdateParent(const GBase&) const override { return false; }
};

TEST_F(Edit, ChildrenCanRefuseAnOutlineMove) {
    auto* parent = Square();
    auto* child = b.Add<StubbornChild>(b.f1, b.s150);
    child->New(GPoint3d(1000, 1000, 0));
    ASSERT_TRUE(child->SetParentID(parent->GetMaterialID()));
    parent->MoveTo(0x800003, GPoint3d(9000, 9000, 0), false);
    ExpectOutline(*parent, {{0, 0}, {6000, 0}, {6000, 6000}, {0, 6000}});
    ExpectNear(parent->GetP1(), GPoint3d(3000, 3000, 100));
    parent->SetEditMode(2);
    parent->MoveTo(2, GPoint3d(7000, 0, 0), false);
    EXPECT_EQ(parent->GetFrame().GetPoint(1), GPoint2d(6000, 0));
}

TEST_F(Edit, MirroringInVertexMode) {
    auto* s = Square();
    s->SetEditMode(2);
    SNormalSlab source;
    source = *s;
    s->Mirroring(source, GPoint3d(-1000, 0, 0), GPoint3d(-1000, 10, 0), GVector3d(0, 0, 1));
    ExpectOutline(*s, {{-2000, 0}, {-8000, 0}, {-8000, 6000}, {-2000, 6000}});
    ExpectNear(s->GetP1(), GPoint3d(-5000, 3000, 100));
    ExpectNear(s->GetP2(), GPoint3d(-5000, 2000, 100));
    EXPECT_TRUE(s->IsMirrored());
    s->Mirroring(source, GPoint3d(-1000, 0, 0), GPoint3d(-1000, 10, 0), GVector3d(0, 0, 1));
    EXPECT_FALSE(s->IsMirrored());
}

TEST_F(Edit, MirroringInRectangleModeKeepsTheRectangle) {
    auto* s = Square();
    SNormalSlab source;
    source = *s;
    s->Mirroring(source, GPoint3d(-1000, 0, 0), GPoint3d(-1000, 10, 0), GVector3d(0, 0, 1));
    const SRectangle r = [&] {
        SRectangle out;
        s->GetFrame().GetRect(out);
        return out;
    }();
    EXPECT_NEAR(std::fabs(r.Width()), 6000, 1e-6);
    EXPECT_NEAR(std::fabs(r.Height()), 6000, 1e-6);
    // The middle of the rectangle is mirrored.
    const GPoint3d mid = (s->GetPoint(0x800000) + s->GetPoint(0x800003)) * 0.5;
    EXPECT_NEAR(mid.x, -5000, 1e-6);
    EXPECT_NEAR(mid.y, 3000, 1e-6);
    ExpectNear(s->GetP1(), GPoint3d(-5000, 3000, 100));
    // The fix point follows the mirror image of the source's fix point.
    ExpectNear(s->GetPoint(s->GetFixPointID()), GPoint3d(-8000, 6000, 100));
}

// ---- drawing ----

struct Drawing : Edit {
    SView view = viewtest::TopView();
    void SetUp() override { platform::gfx::EnsureGuiApplication(); }
    std::vector<platform::gfx::DcCall> Draw(SNormalSlab* s, int mode, bool printing = false) {
        CRecordingDC dc;
        dc.m_bPrinting = printing;
        dc.StartRecording();
        s->Draw(&dc, view, mode);
        return dc.Calls();
    }
    static int Count(const std::vector<platform::gfx::DcCall>& calls, const std::string& name) {
        int n = 0;
        for (const auto& c : calls) n += c.name == name;
        return n;
    }
};

TEST_F(Drawing, FocusShowsOutlineAndSlopeArrow) {
    auto* s = Square();
    EXPECT_EQ(Count(Draw(s, 0), "Polyline"), 0);
    s->SetFocus(true);
    const auto calls = Draw(s, 0);
    ASSERT_EQ(Count(calls, "Polyline"), 2);
    const auto& outline = calls[0];
    EXPECT_EQ(outline.pen.lopnStyle, static_cast<UINT>(PS_DOT));
    ASSERT_GE(outline.points.size(), 5u);
    EXPECT_EQ(outline.points.front().x, outline.points.back().x);  // closed
    EXPECT_EQ(outline.points.front().y, outline.points.back().y);
    const auto& arrow = calls[1];
    EXPECT_EQ(arrow.pen.lopnStyle, static_cast<UINT>(PS_SOLID));
    ASSERT_EQ(arrow.points.size(), 2u);
    const POINT tip = arrow.points[1];
    const auto* head = &calls[2];
    ASSERT_EQ(head->name, "Polygon");
    ASSERT_EQ(head->points.size(), 3u);
    EXPECT_EQ(head->points[0].x, tip.x);
    EXPECT_EQ(head->points[0].y, tip.y);
    // 10 back along the arrow and 5 to each side.
    const double back = std::fabs((head->points[1].y + head->points[2].y) / 2.0 - tip.y);
    EXPECT_NEAR(back, 10.0, 0.6);
    EXPECT_NEAR(std::abs(head->points[1].x - head->points[2].x), 10.0, 1.0);
    // Printing leaves the focus drawing out.
    EXPECT_EQ(Count(Draw(s, 0, true), "Polyline"), 0);
}

TEST_F(Drawing, LabelsWithLevels) {
    auto* s = Square();  // top at 100 on a storey whose top is 3000
    view.SetVisibleSymbol(2);
    view.ShowSpecification(true);
    const auto calls = Draw(s, 1);
    std::vector<std::u16string> texts;
    int frames = 0;
    for (const auto& c : calls) {
        if (c.name == "DrawText") texts.push_back(c.text);
        frames += c.name == "FrameRect";
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], u"S15");
    EXPECT_EQ(texts[1], u"-2,900");
    EXPECT_EQ(frames, 1);
    // Not in mode 0, and not without symbols.
    EXPECT_EQ(Count(Draw(s, 0), "DrawText"), 0);
    view.SetVisibleSymbol(0);
    EXPECT_EQ(Count(Draw(s, 1), "DrawText"), 0);
    // Symbol mode 1 while the container places any kind or slabs.
    view.SetVisibleSymbol(1);
    EXPECT_EQ(Count(Draw(s, 1), "DrawText"), 2);
    ASSERT_TRUE(b.ms.SetDefault(11, 0));
    EXPECT_EQ(Count(Draw(s, 1), "DrawText"), 2);
}

TEST_F(Drawing, ExtraSolidDottedInSideViews) {
    auto* s = Square();
    s->SetExtraTop(20);
    s->MakeObject();
    ASSERT_NE(s->GetExtraObject(), nullptr);
    const auto plan = Draw(s, 0);
    view = SView(GPoint2d(500, 400), GPoint3d(3000, 3000, 0));  // the view plane cuts the slab
    view.SetViewType(1);
    const auto side = Draw(s, 0);
    EXPECT_GT(side.size(), plan.size());
    bool dotted = false;
    for (const auto& c : side) dotted |= c.pen.lopnStyle == static_cast<UINT>(PS_DOT);
    EXPECT_TRUE(dotted);
}

TEST_F(Drawing, CircularArrowFollowsTheCurveInSideViews) {
    auto* s = Square();
    s->SetSlopeType(1);
    s->MoveTo(0xc00001, GPoint3d(3000, 0, 100 - 1000), false);
    s->SetFocus(true);
    view.SetViewType(1);
    const auto calls = Draw(s, 0);
    ASSERT_GE(Count(calls, "Polyline"), 1);
    for (const auto& c : calls)
        if (c.name == "Polyline") EXPECT_GT(c.points.size(), 2u);
}

}  // namespace
