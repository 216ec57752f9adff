// Editing the normal wall: handle lists and command numbers, handle
// positions and side points, creation, direct creation and its refusals,
// vertices and arcs, the closed flag, heights, schedule rows, parents and
// parent points, selection and moves, rotation and mirroring.
#include <cmath>

#include "material/view/view.h"
#include "material/wall/tests/normalwall_test.h"

using elementfixture::Bounds;
using normalwalltest::ExpectPoint;
using normalwalltest::Host;
using normalwalltest::Ids;
using normalwalltest::Updated;
using normalwalltest::WallBuilding;

namespace {

constexpr DWORD kNone = 0x7fffffffu;
using V = std::vector<DWORD>;

struct Edit : ::testing::Test {
    WallBuilding b;
    // (0, 0) -> (4000, 0) -> (4000, 3000), top 3000, bottom 0, 200 thick.
    SNormalWall* Corner() { return b.Put(b.f1, b.wall, {{0, 0, 3000, 0}, {4000, 0, 3000, 0}, {4000, 3000, 3000, 0}}); }
    // The corner wall with a plan arc on segment 0 and a top arc on segment 1.
    SNormalWall* Arched() {
        SNormalWall* w = Corner();
        EXPECT_TRUE(w->GetFrame().InsertCircle(0, GPoint2d(2000, -500), w->GetBase()));
        EXPECT_TRUE(w->GetFrame().InsertTopCircle(1, GPoint3d(4000, 1500, 3400), w->GetBase()));
        return w;
    }
};

// ---- handles ----

TEST_F(Edit, HandleListsByModeAndKind) {
    SNormalWall* w = Arched();
    const V plan = {0, 1, 2, 4, 0xC00000, 0xC00001, 0xC00002, 0xC00003, 0xC00004, 0xC00005};
    const V elevation = {0x400000, 0x800000, 0x400001, 0x800001, 0x400002, 0x800002, 0x400003, 0x400004, 0x800004};
    const V planLines = {0x1000000, 0x1000001};
    const V elevationLines = {0x1400000, 0x1800000, 0x1400001, 0x1800001};
    struct Case {
        int mode, kind;
        V want;
    } cases[] = {
        {0, 0, plan},
        {4, 0, plan},
        {1, 0, elevation},
        {0, 1, planLines},
        {1, 1, elevationLines},
        {0, 2, {0x3000000}},
        {2, 0, {}},
        {0, 3, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Ids(w->GetIDs(c.mode, c.kind)), c.want) << c.mode << "/" << c.kind;
    V all = plan;
    all.insert(all.end(), elevation.begin(), elevation.end());
    all.insert(all.end(), planLines.begin(), planLines.end());
    all.insert(all.end(), elevationLines.begin(), elevationLines.end());
    all.push_back(0x3000000);
    EXPECT_EQ(Ids(w->GetIDs(3, 5)), all);
    EXPECT_EQ(Ids(w->MovePointIDs()), elevation);
    EXPECT_EQ(Ids(w->ReferToPointIDs()), elevation);
    EXPECT_EQ(Ids(w->GetIDsFrame(4)), (V{0, 2, 4}));
    EXPECT_TRUE(w->GetIDsFrame(0).GetSize() == 0);
    EXPECT_TRUE(w->CheckCircle(4, 0));
    EXPECT_FALSE(w->CheckCircle(4, 1));
    EXPECT_FALSE(Corner()->CheckCircle(4, 0));
}

TEST_F(Edit, MenuCommandsOfAHandle) {
    SNormalWall* w = Arched();
    w->GetFrame().InsertTopCircle(0, GPoint3d(2000, -500, 3300), w->GetBase());  // under the plan arc
    SNormalWall* straight = Corner();
    ASSERT_TRUE(straight->GetFrame().InsertTopCircle(0, GPoint3d(2000, 0, 3400), straight->GetBase()));
    struct Case {
        const SNormalWall* wall;
        DWORD id;
        V want;
    } cases[] = {
        {straight, 0x1000000, {32800, 32782}},  // a plan segment with a top arc
        {straight, 0x1000001, {32800, 32802, 32782}},
        {w, 0x1000001, {32800, 32782}},
        {Arched(), 0x1000000, {32800, 32802, 32803, 32804, 32782}},
        {w, 2, {32801, 32782}},
        {w, 1, {32782}},
        {w, 0x1400001, {32802, 32803, 32782}},
        {w, 0x1800001, {32802, 32782}},
        {w, 0x1400000, {32782}},  // the plan arc wins
        {w, 0x400000, {32782}},
        {w, 0x3000000, {32782}},
    };
    for (const Case& c : cases) EXPECT_EQ(Ids(c.wall->GetMenuIDs(c.id)), c.want) << std::hex << c.id;
}

TEST_F(Edit, PositionsOfTheHandles) {
    SNormalWall* w = Arched();
    ExpectPoint(w->GetPoint(2), 4000, 0, 0);
    ExpectPoint(w->GetPoint(0x400002), 4000, 0, 3000);
    ExpectPoint(w->GetPoint(0x800004), 4000, 3000, 0);
    ExpectPoint(w->GetPoint(1), 2000, -500, 0);
    ExpectPoint(w->GetPoint(0x400001), 2000, -500, 3000);
    ExpectPoint(w->GetPoint(0x400003), 4000, 1500, 3400);
    // Side points: right face, centre line and left face at the start and end.
    struct Case {
        DWORD id;
        double x, y;
    } sides[] = {{0xC00000, 0, -100}, {0xC00001, 0, 0},    {0xC00002, 0, 100},
                 {0xC00003, 4100, 3000}, {0xC00004, 4000, 3000}, {0xC00005, 3900, 3000}};
    SNormalWall* c = Corner();
    for (const Case& s : sides) ExpectPoint(c->GetPoint(s.id), s.x, s.y, 0);
    c->m_nBasePosition = 0;
    ExpectPoint(c->GetPoint(0xC00000), 0, 0, 0);
    ExpectPoint(c->GetPoint(0xC00002), 0, 200, 0);
    EXPECT_EQ(w->GetParentPointID(0x400000), 1u);
    EXPECT_EQ(w->GetParentPointID(0x800002), 0u);
    EXPECT_EQ(w->GetParentPointID(2), kNone);
    EXPECT_EQ(w->GetParentPointID(0x400010), kNone);
    ExpectPoint(w->GetPointFrame(4), 4000, 3000, 3000);
    const GFrame3d top = w->GetLine(0x1400001);
    ASSERT_EQ(top.GetSize(), 2);
    EXPECT_TRUE(top.IsCircle(0));
    EXPECT_EQ(w->GetLine(0x1000002).GetSize(), 0);
    // Handles beyond the outline give the origin.
    ExpectPoint(w->GetPoint(40), 0, 0, 0);
}

// ---- creation ----

TEST_F(Edit, NewFromOnePointOrTwo) {
    auto* w = b.Add<SNormalWall>(b.fFnd, b.wall);
    EXPECT_EQ(w->New(GPoint3d(1000, 500, 0)), 2u);
    ASSERT_EQ(w->GetFrame().GetSize(), 2);
    ExpectPoint(w->GetPoint(0x400000), 1000, 500, 0);
    ExpectPoint(w->GetPoint(0x800002), 7000, 500, -1000);  // the floor's bottom
    EXPECT_EQ(w->GetFrame()[0].top.id, 1u);
    EXPECT_EQ(w->GetFrame()[0].bottom.id, 0u);
    EXPECT_EQ(w->GetFrame()[0].point.id, 0u);
    EXPECT_FALSE(w->IsLid());
    EXPECT_FALSE(w->IsBottom());
    EXPECT_TRUE(w->IsSide());
    EXPECT_TRUE(w->IsConcrete());
    EXPECT_EQ(w->GetFixPointID(), 2u);

    // Along the element's angle.
    auto* turned = b.Add<SNormalWall>(b.f1, b.wall);
    turned->m_Angle = SRadian(90.0);
    turned->New(GPoint3d(1000, 500, 3000));
    ExpectPoint(turned->GetPoint(2), 1000, 6500, 0);

    auto* two = b.Add<SNormalWall>(b.f1, b.wall);
    EXPECT_EQ(two->New(GPoint3d(0, 0, 2800), GPoint3d(0, 5000, 100)), 2u);
    ExpectPoint(two->GetPoint(0x400002), 0, 5000, 2800);
    ExpectPoint(two->GetPoint(2), 0, 5000, 0);
}

TEST_F(Edit, NewWithAnArcThroughTheThirdPoint) {
    SView plan;
    auto* w = b.Add<SNormalWall>(b.f1, b.wall);
    EXPECT_EQ(w->New(plan, GPoint3d(0, 0, 3000), GPoint3d(4000, 0, 3000), GPoint3d(2000, 800, 0)), 2u);
    ASSERT_TRUE(w->GetFrame()[0].IsCircle());
    ExpectPoint(w->GetPoint(1), 2000, 800, 0);
    EXPECT_EQ(w->GetFixPointID(), 1u);
    // An elevation's lines name no plan segment: the wall stays straight.
    SView side;
    side.SetViewType(1);
    auto* s = b.Add<SNormalWall>(b.f1, b.wall);
    EXPECT_EQ(s->New(side, GPoint3d(0, 0, 3000), GPoint3d(4000, 0, 3000), GPoint3d(2000, 800, 0)), 2u);
    EXPECT_FALSE(s->GetFrame()[0].IsCircle());
    EXPECT_EQ(s->GetFixPointID(), 2u);
}

TEST_F(Edit, NewDirectRefusals) {
    const auto frame = [](std::initializer_list<GPoint2d> pts, bool loop, int arc = -1) {
        GFrame2d f;
        for (const GPoint2d& p : pts) f.Add(p);
        f.SetLoop(loop);
        if (arc >= 0) {
            const GPoint2d a = f.GetPoint(arc), c = f.GetPoint(f.Next(arc));
            f.InsertCircle(arc, GPoint2d((a.x + c.x) / 2.0, (a.y + c.y) / 2.0 + 500.0), 1.0);
        }
        return f;
    };
    struct Case {
        const char* name;
        GFrame2d f;
        double top, bottom;
        int position;
        double left, right;
        bool ok;
    } cases[] = {
        {"empty", frame({}, false), 3000, 0, 1, 0, 0, false},
        {"one open point", frame({{0, 0}}, false), 3000, 0, 1, 0, 0, false},
        {"closed pair without arc", frame({{0, 0}, {4000, 0}}, true), 3000, 0, 1, 0, 0, false},
        {"top at bottom", frame({{0, 0}, {4000, 0}}, false), 3000, 3000, 1, 0, 0, false},
        {"negative extra", frame({{0, 0}, {4000, 0}}, false), 3000, 0, 1, -1, 0, false},
        {"base position 3", frame({{0, 0}, {4000, 0}}, false), 3000, 0, 3, 10, 20, false},
        {"open pair", frame({{0, 0}, {4000, 0}}, false), 3000, 0, 2, 10, 20, true},
        {"closed pair with arc", frame({{0, 0}, {4000, 0}}, true, 1), 3000, 0, 1, 0, 0, true},
        {"closed triangle", frame({{0, 0}, {4000, 0}, {0, 3000}}, true), 3000, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        auto* w = b.Add<SNormalWall>(b.f1, b.wall);
        EXPECT_EQ(w->NewDirect(c.f, c.top, c.bottom, c.position, c.left, c.right), c.ok) << c.name;
        if (!c.ok) {
            // A refusal changes nothing, the extras included.
            EXPECT_EQ(w->GetFrame().GetSize(), 0) << c.name;
            EXPECT_EQ(w->GetExtraLeft(), 0.0) << c.name;
            EXPECT_EQ(w->GetBasePosition(), 1) << c.name;
            continue;
        }
        EXPECT_EQ(w->GetFrame().GetSize(), c.f.GetSize()) << c.name;
        EXPECT_EQ(w->IsLoop(), c.f.IsLoop()) << c.name;
        EXPECT_EQ(w->GetBasePosition(), c.position) << c.name;
        EXPECT_EQ(w->GetExtraLeft(), c.left) << c.name;
        EXPECT_EQ(w->GetFixPointID(), 0u) << c.name;
    }
    // A full circle of one vertex.
    GFrame2d ring;
    ring.Add(GPoint2d(0, 0));
    ring.SetLoop(true);
    ring.InsertCircle(0, GPoint2d(0, 2000), 1.0);
    auto* circle = b.Add<SNormalWall>(b.f1, b.wall);
    EXPECT_TRUE(circle->NewDirect(ring, 3000, 0, 1, 0, 0));
    EXPECT_TRUE(circle->GetFrame()[0].IsCircle());
}

TEST_F(Edit, NewDirectSetsTheFormworkOptionsByFloor) {
    GFrame2d f;
    f.Add(GPoint2d(0, 0));
    f.Add(GPoint2d(4000, 0));
    f.SetLoop(false);
    auto* storey = b.Add<SNormalWall>(b.f1, b.wall);
    ASSERT_TRUE(storey->NewDirect(f, 3000, 0, 1, 0, 0));
    EXPECT_FALSE(storey->IsLid());
    EXPECT_TRUE(storey->IsSide());
    EXPECT_TRUE(storey->IsBottom());
    ExpectPoint(storey->GetPoint(0x400002), 4000, 0, 3000);
    EXPECT_EQ(storey->GetFrame()[1].top.id, 1u);
    auto* foundation = b.Add<SNormalWall>(b.fFnd, b.wall);
    ASSERT_TRUE(foundation->NewDirect(f, 0, -1000, 1, 0, 0));
    EXPECT_FALSE(foundation->IsBottom());
}

// ---- vertices and arcs ----

TEST_F(Edit, AddingAndRemovingVertices) {
    SNormalWall* w = Corner();
    EXPECT_TRUE(w->AddPoint(0x1000000, GPoint3d(1000, 30, 0)));
    ASSERT_EQ(w->GetFrame().GetSize(), 4);
    ExpectPoint(w->GetPoint(2), 1000, 0, 0);  // snapped onto the segment
    EXPECT_EQ(w->GetFixPointID(), 2u);
    EXPECT_TRUE(Updated(*w));
    EXPECT_FALSE(w->AddPoint(0x1400000, GPoint3d(1000, 0, 0)));
    EXPECT_EQ(w->AddPointUL(0x1800001, GPoint3d(1000, 0, 0)), kNone);
    EXPECT_EQ(w->AddPointUL(0x1000001, GPoint3d(2000, 0, 0)), 4u);

    EXPECT_FALSE(w->RemovePoint(3, GPoint3d()));         // a pass point
    EXPECT_FALSE(w->RemovePoint(0x400002, GPoint3d()));  // a top vertex
    EXPECT_TRUE(w->RemovePoint(2, GPoint3d()));
    EXPECT_EQ(w->GetFrame().GetSize(), 4);
    EXPECT_EQ(w->GetFixPointID(), 0u);
    SNormalWall* pair = b.Straight(b.wall);
    EXPECT_FALSE(pair->RemovePoint(0, GPoint3d()));
}

TEST_F(Edit, InsertedVerticesMoveTheOpeningsOfPrecastWalls) {
    SNormalWall* w = Corner();
    ASSERT_TRUE(w->SetBaseParts(13));
    auto* after = Host(b, w, 1, 0.5);
    auto* split = Host(b, w, 0, 0.75);
    ASSERT_TRUE(w->AddPoint(0x1000000, GPoint3d(2000, 0, 0)));
    EXPECT_EQ(after->index, 2);
    EXPECT_EQ(split->index, 1);
    EXPECT_DOUBLE_EQ(split->ratio, 0.5);
}

TEST_F(Edit, CurvesOnAndOff) {
    SNormalWall* w = Corner();
    ASSERT_TRUE(w->SetCurve(0x1000000, GPoint3d(2000, -400, 0)));
    EXPECT_TRUE(w->GetFrame()[0].IsCircle());
    EXPECT_EQ(w->GetFixPointID(), 1u);
    ASSERT_TRUE(w->SetCurve(0x1000000, GPoint3d()));
    EXPECT_FALSE(w->GetFrame()[0].IsCircle());
    EXPECT_EQ(w->GetFixPointID(), 0u);

    ASSERT_TRUE(w->SetCurve(0x1400001, GPoint3d(4000, 1500, 3300)));
    EXPECT_TRUE(w->GetFrame()[1].IsTopCircle());
    EXPECT_EQ(w->GetFixPointID(), 0x400003u);
    ASSERT_TRUE(w->SetCurve(0x1800001, GPoint3d(4000, 1500, -300)));
    EXPECT_TRUE(w->GetFrame()[1].IsBottomCircle());
    EXPECT_EQ(w->GetFixPointID(), 0x800003u);
    ASSERT_TRUE(w->SetCurve(0x1400001, GPoint3d()));
    EXPECT_FALSE(w->GetFrame()[1].IsTopCircle());
    EXPECT_FALSE(w->SetCurve(0x1000002, GPoint3d()));  // beyond the open outline
}

TEST_F(Edit, RadiusAndRatioOnlyOnArcs) {
    SNormalWall* w = Arched();
    EXPECT_FALSE(w->SetRadius(0x1000001, 5000));  // straight in plan
    EXPECT_FALSE(w->SetRadius(0x1800001, 5000));  // no bottom arc
    EXPECT_FALSE(w->SetRadius(0x1000005, 5000));
    EXPECT_TRUE(w->SetRadius(0x1000000, 3000));
    EXPECT_NEAR(w->GetRadius(0x1000000), 3000, 1e-6);
    EXPECT_TRUE(w->SetRadius(0x1400001, 3000));
    EXPECT_NEAR(w->GetRadius(0x1400001), 3000, 1e-6);
    EXPECT_FALSE(w->SetRatio(0x1400000, 2.0));
    EXPECT_FALSE(w->SetRatio(0x1000001, 2.0));
    EXPECT_TRUE(w->SetRatio(0x1000000, 0.5));
    EXPECT_NEAR(w->GetRatio(0x1000000), 0.5, 1e-9);
}

TEST_F(Edit, OpeningAClosedWallDropsTheClosingArc) {
    SNormalWall* w = Corner();
    w->SetLoop(true);
    EXPECT_TRUE(w->IsLoop());
    ASSERT_TRUE(w->SetCurve(0x1000002, GPoint3d(1500, 2000, 0)));
    EXPECT_EQ(w->GetFixPointID(), 5u);
    w->SetLoop(false);
    EXPECT_FALSE(w->IsLoop());
    EXPECT_FALSE(w->GetFrame()[2].IsCircle());
    EXPECT_EQ(w->GetFixPointID(), 0u);
    struct Case {
        DWORD fix, want;
    } cases[] = {{0x400005, 0x400000}, {0x800005, 0x800000}, {0x400004, 0x400004}};
    for (const Case& c : cases) {
        w->SetLoop(true);
        w->m_dwFixPointID = c.fix;
        w->SetLoop(false);
        EXPECT_EQ(w->GetFixPointID(), c.want);
    }
    w->m_dwState &= ~SMaterial::kUpdated;
    w->SetLoop(false);
    EXPECT_FALSE(Updated(*w));
}

// ---- heights ----

TEST_F(Edit, HeightsShiftTheWholeLineOrNothing) {
    SNormalWall* w = Arched();
    w->GetFrame().SetTopPoint(2, GPoint3d(4000, 3000, 3200), w->GetBase());
    ASSERT_TRUE(w->SetTopHeight(3500));
    EXPECT_NEAR(w->GetTopHeight(), 3500, 1e-6);
    EXPECT_NEAR(w->GetPoint(0x400004).z, 3700, 1e-6);
    EXPECT_NEAR(w->GetPoint(0x400001).z, 3500, 1e-6);  // the plan arc's top
    EXPECT_NEAR(w->GetPoint(0x400003).z, 3900, 1e-6);  // the top arc's pass
    ASSERT_TRUE(w->SetBottomHeight(-200));
    EXPECT_NEAR(w->GetPoint(0x800002).z, -200, 1e-6);
    // A bottom above the top is refused and nothing moves.
    const LWallFrame before = w->GetFrame();
    EXPECT_FALSE(w->SetBottomHeight(3600));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(w->GetFrame()[i] == before[i]) << i;
}

// ---- schedule, floor, parents ----

TEST_F(Edit, ScheduleRowAndFloor) {
    SNormalWall* w = Corner();
    EXPECT_FALSE(w->SetListID(777));
    w->m_dwState &= ~SMaterial::kUpdated;
    EXPECT_TRUE(w->SetListID(b.wall));
    EXPECT_FALSE(Updated(*w));
    EXPECT_TRUE(w->SetListID(b.wall150));
    EXPECT_EQ(w->GetListID(), b.wall150);
    EXPECT_TRUE(Updated(*w));
    w->m_dwState &= ~SMaterial::kUpdated;
    EXPECT_TRUE(w->SetFloorID(b.fSL));
    EXPECT_EQ(w->GetFloorID(), b.fSL);
    EXPECT_TRUE(Updated(*w));
}

TEST_F(Edit, ParentPointsRetieHeightsInPlace) {
    SNormalWall* w = Arched();
    ASSERT_TRUE(w->SetParentPointID(0x400000, 0));
    EXPECT_EQ(w->GetFrame()[0].top.id, 0u);
    EXPECT_EQ(w->GetFrame()[0].point.id, 0u);
    ExpectPoint(w->GetPoint(0x400000), 0, 0, 3000);
    ASSERT_TRUE(w->SetParentPointID(0x800001, 1));  // the plan arc's bottom pass
    EXPECT_EQ(w->GetFrame()[0].GetCircle()->bottom.id, 1u);
    ExpectPoint(w->GetPoint(0x800001), 2000, -500, 0);
    // A pass handle of a top arc without a plan arc re-ties the arc in space.
    ASSERT_TRUE(w->SetParentPointID(0x400003, 0));
    EXPECT_EQ(w->GetFrame()[1].GetTopCircle()->pass.id, 0u);
    ExpectPoint(w->GetPoint(0x400003), 4000, 1500, 3400);
    // Plan handles and unknown base points are refused.
    EXPECT_FALSE(w->SetParentPointID(0, 0));
    EXPECT_FALSE(w->SetParentPointID(0x400000, 9));
}

// A hosted element whose height is re-referred with its host's base.
class HeightStub : public normalwalltest::OpeningStub, public SHostedHeight {
public:
    void ChangeHeightBase(const GBase&, const GBase&) override { ++changes; }
    int changes = 0;
};

TEST_F(Edit, RebasingKeepsTheWallInPlace) {
    SNormalWall* host = b.Straight(b.wall);
    SNormalWall* w = Corner();
    auto* child = b.Add<HeightStub>(b.f1);
    child->SetParent(nullptr, w);
    const GPoint3d before = w->GetPoint(0x400004);
    ASSERT_TRUE(w->SetParent(nullptr, host));
    ExpectPoint(w->GetPoint(0x400004), before.x, before.y, before.z);
    EXPECT_TRUE(Updated(*w));
    EXPECT_EQ(child->changes, 1);
    EXPECT_TRUE(w->IsEnabledUpdateParent(w->GetBase()));
}

// ---- selection and moves ----

TEST_F(Edit, SelectingASidePointMovesTheOutlineOntoThatFace) {
    SNormalWall* w = b.Straight(b.wall);
    w->MakeObject();
    const SRect3d body = Bounds(*w->GetObjectW(0));
    EXPECT_EQ(w->Select(0xC00002, GPoint3d(), false), 0u);
    EXPECT_EQ(w->GetBasePosition(), 2);
    ExpectPoint(w->GetPoint(0), 0, 100, 0);
    w->MakeObject();
    const SRect3d moved = Bounds(*w->GetObjectW(0));
    EXPECT_NEAR(moved.x1, body.x1, 1e-6);
    EXPECT_NEAR(moved.y1, body.y1, 1e-6);
    EXPECT_NEAR(moved.x2, body.x2, 1e-6);
    EXPECT_NEAR(moved.y2, body.y2, 1e-6);

    SNormalWall* c = Corner();
    auto* o = Host(b, c, 0, 0.5);
    EXPECT_EQ(c->Select(0xC00004, GPoint3d(), false), 4u);
    EXPECT_EQ(c->GetBasePosition(), 1);
    EXPECT_EQ(c->GetFixPointID(), 4u);
    EXPECT_TRUE(o->check);
}

TEST_F(Edit, SelectingPointsAndLines) {
    SNormalWall* w = Corner();
    EXPECT_EQ(w->Select(0x400002, GPoint3d(), false), 0x400002u);
    EXPECT_EQ(w->GetFixPointID(), 0x400002u);
    EXPECT_EQ(w->Select(2, GPoint3d(), true), kNone);  // removes the vertex
    EXPECT_EQ(w->GetFrame().GetSize(), 2);
    EXPECT_EQ(w->Select(0x1000000, GPoint3d(1000, 0, 0), false), 0x3000000u);
    EXPECT_EQ(w->Select(0x1400000, GPoint3d(1000, 0, 0), true), 0x3000000u);
    EXPECT_EQ(w->Select(0x1000000, GPoint3d(1000, 0, 0), true), 2u);
    EXPECT_EQ(w->GetFrame().GetSize(), 3);
    EXPECT_EQ(w->Select(0x3000000, GPoint3d(), true), 0x3000000u);
}

TEST_F(Edit, MovingHandlesAndTheWholeWall) {
    SNormalWall* w = Arched();
    w->MoveTo(2, GPoint3d(4200, 100, 999), false);
    ExpectPoint(w->GetPoint(2), 4200, 100, 0);
    w->MoveTo(0x400000, GPoint3d(0, 0, 3300), false);
    ExpectPoint(w->GetPoint(0x400000), 0, 0, 3300);
    w->MoveTo(0x800004, GPoint3d(4000, 3000, -100), false);
    ExpectPoint(w->GetPoint(0x800004), 4000, 3000, -100);
    w->MoveTo(1, GPoint3d(2000, -700, 0), false);
    EXPECT_NEAR(w->GetPoint(1).y, -700, 1e-6);
    w->m_dwFixPointID = 0;
    EXPECT_EQ(w->MoveTo(0x3000000, GPoint3d(100, 200, 50), false), 0x3000000u);
    ExpectPoint(w->GetPoint(0), 100, 200, 50);
    ExpectPoint(w->GetPoint(0x400000), 100, 200, 3350);
    w->MoveTo(GPoint3d(-100, -200, -50));
    ExpectPoint(w->GetPoint(0), 0, 0, 0);
    EXPECT_EQ(w->MoveAddPointUL(4, GPoint3d(5000, 3000, 0), false), 4u);
    ExpectPoint(w->GetPoint(4), 5000, 3000, -100);
}

// ---- rotation and mirroring ----

TEST_F(Edit, TurningTellsTheOpenings) {
    SNormalWall* w = Corner();
    auto* o = Host(b, w, 1, 0.5);
    ASSERT_TRUE(w->SetAngle(SRadian(90.0), GPoint3d(0, 0, 0)));
    EXPECT_NEAR(w->GetAngle().GetRadian(), kGeomPi / 2.0, 1e-9);
    ExpectPoint(w->GetPoint(2), 0, 4000, 0);
    EXPECT_TRUE(o->rotated);
}

TEST_F(Edit, MirroringSwapsTheSides) {
    SNormalWall* w = Corner();
    w->m_nBasePosition = 0;
    w->SetExtraLeft(10);
    w->SetExtraRight(20);
    w->MakeObject();
    const SRect3d before = Bounds(*w->GetObjectW(0));
    SNormalWall source;
    source = *w;
    w->Mirroring(source, GPoint3d(-1000, 0, 0), GPoint3d(-1000, 10, 0), GVector3d(0, 0, 1));
    EXPECT_EQ(w->GetBasePosition(), 2);
    EXPECT_EQ(w->GetExtraLeft(), 20.0);
    EXPECT_EQ(w->GetExtraRight(), 10.0);
    ExpectPoint(w->GetPoint(2), -6000, 0, 0);
    // The mirrored wall occupies the mirror image of its place.
    w->MakeObject();
    const SRect3d after = Bounds(*w->GetObjectW(0));
    EXPECT_NEAR(after.x1, -2000 - before.x2, 1e-6);
    EXPECT_NEAR(after.x2, -2000 - before.x1, 1e-6);
    EXPECT_NEAR(after.y1, before.y1, 1e-6);
    EXPECT_NEAR(after.y2, before.y2, 1e-6);
}

}  // namespace
