// The opening element: clearances, stored record with its older versions,
// placement on the host wall's line, edge tracking, quantities, creation
// and editing.
#include <gtest/gtest.h>

#include <cmath>

#include "material/lists/tests/lists_testenv.h"
#include "material/opening/tests/opening_fixture.h"

using namespace openingtest;
using liststest::Bytes;
using liststest::Golden;

namespace {

bool Updated(const SMaterial& m) { return (m.m_dwState & SMaterial::kUpdated) != 0; }

struct OnStraightWall : ::testing::Test {
    OpeningBuilding b;
    SNormalWall* wall = nullptr;
    void SetUp() override { wall = b.Straight(b.wall); }
};

// ---- clearances ----

TEST_F(OnStraightWall, NewOpeningHasTheInitialClearances) {
    SOpening* o = b.Place(b.window, 1000, 50);
    EXPECT_EQ(o->GetTopGap(), 20.0);
    EXPECT_EQ(o->GetTopBlank(), 0.0);
    EXPECT_EQ(o->GetSideGap(), 15.0);
    EXPECT_EQ(o->GetBottomGap(), 90.0);
    EXPECT_EQ(o->GetDrainBoard(), 0.0);
    EXPECT_EQ(o->GetDepth(), 0.0);
    EXPECT_EQ(o->GetBaseParts(), 19);
    EXPECT_TRUE(o->IsMakeObject(0));
    EXPECT_FALSE(o->IsMakeObject(1));
    // Without a recess the outer gap is the one reported.
    o->m_dTopGap = 10.0;
    EXPECT_EQ(o->GetTopGap(), 20.0);
}

TEST_F(OnStraightWall, ClearanceSettersCheckTheirRanges) {
    SOpening* o = b.Place(b.window, 1000, 50);
    struct Case {
        bool (SOpening::*set)(double);
        double value;
        bool accepted;
    } cases[] = {
        {&SOpening::SetBottomGap, 500.0001, true},  {&SOpening::SetBottomGap, 500.001, false},
        {&SOpening::SetBottomGap, -100.0001, true}, {&SOpening::SetBottomGap, -100.001, false},
        {&SOpening::SetTopGap, 500.0, true},        {&SOpening::SetTopGap, 500.01, false},
        {&SOpening::SetSideGap, -100.0, true},      {&SOpening::SetSideGap, -101.0, false},
        {&SOpening::SetDrainBoard, -0.001, false},  {&SOpening::SetDrainBoard, 0.0, true},
        {&SOpening::SetDrainBoard, 500.0001, true}, {&SOpening::SetDrainBoard, 500.01, false},
        {&SOpening::SetTopBlank, 10.0, false},      {&SOpening::SetSideBlank, 10.0, false},
        {&SOpening::SetDepth, 170.0, true},         {&SOpening::SetDepth, 170.01, false},
        {&SOpening::SetDepth, -0.001, false},
    };
    for (const Case& c : cases) {
        SOpening before;
        before = *o;
        o->SetUpdate(false);
        EXPECT_EQ((o->*c.set)(c.value), c.accepted) << c.value;
        EXPECT_EQ(Updated(*o), c.accepted) << c.value;
        if (!c.accepted) {
            EXPECT_EQ(o->m_dTopOuterGap, before.m_dTopOuterGap);
            EXPECT_EQ(o->m_dSideOuterGap, before.m_dSideOuterGap);
            EXPECT_EQ(o->GetBottomGap(), before.GetBottomGap());
            EXPECT_EQ(o->GetDrainBoard(), before.GetDrainBoard());
            EXPECT_EQ(o->GetDepth(), before.GetDepth());
        }
        *o = before;
    }
}

TEST_F(OnStraightWall, BlanksNeedARecessAndSurviveGapChanges) {
    SOpening* o = b.Place(b.window, 1000, 50);
    EXPECT_FALSE(o->SetTopBlank(10));
    ASSERT_TRUE(o->SetDepth(50));
    EXPECT_TRUE(o->SetTopBlank(10));
    EXPECT_EQ(o->GetTopBlank(), 10.0);
    EXPECT_EQ(o->GetTopGap(), 20.0);
    EXPECT_TRUE(o->SetTopGap(30));
    EXPECT_EQ(o->GetTopGap(), 30.0);
    EXPECT_EQ(o->GetTopBlank(), 10.0);
    EXPECT_FALSE(o->SetTopBlank(470.01));  // gap + blank beyond 500
    EXPECT_TRUE(o->SetSideBlank(5));
    EXPECT_TRUE(o->SetSideGap(25));
    EXPECT_EQ(o->GetSideBlank(), 5.0);
    EXPECT_EQ(o->m_dSideOuterGap, 30.0);
    // Without the recess again both gaps move together.
    ASSERT_TRUE(o->SetDepth(0));
    EXPECT_TRUE(o->SetTopGap(40));
    EXPECT_EQ(o->m_dTopOuterGap, 40.0);
    EXPECT_EQ(o->GetTopBlank(), 0.0);
}

TEST(OpeningDepth, LimitedByTheHostWallThickness) {
    OpeningBuilding b;
    b.Straight(b.wall150);
    SOpening* o = b.Place(b.window, 1000, 50);
    EXPECT_TRUE(o->SetDepth(120));
    EXPECT_FALSE(o->SetDepth(120.01));
    EXPECT_EQ(o->GetDepth(), 120.0);
    // Without a host there is no thickness to measure against.
    SOpening lone;
    EXPECT_FALSE(lone.SetDepth(0));
}

TEST_F(OnStraightWall, SwitchesMarkUpdatedOnlyOnChange) {
    SOpening* o = b.Place(b.window, 1000, 50);
    o->SetUpdate(false);
    o->SetTurnOver(false);
    o->SetInsideOut(false);
    EXPECT_FALSE(Updated(*o));
    o->SetTurnOver(true);
    EXPECT_TRUE(o->IsTurnOver());
    EXPECT_TRUE(Updated(*o));
    o->SetUpdate(false);
    o->SetInsideOut(true);
    EXPECT_TRUE(o->IsInsideOut());
    EXPECT_EQ(o->GetFlag() & (SOpening::kTurnOver | SOpening::kInsideOut), SOpening::kTurnOver | SOpening::kInsideOut);
    EXPECT_TRUE(Updated(*o));
}

// ---- record ----

struct Record : ::testing::Test {
    SOpening o;
    void SetUp() override {
        o.m_dwMaterialID = 9;
        o.m_dwListID = 2;
        o.m_dwFloorID = 1;
        o.m_dwParentID = 4;
        o.m_dwFixPointID = 1;
        o.m_dwFlag = SMaterial::kSide | SMaterial::kConcrete;
        o.m_dwBasePointID = 2;
        o.m_nSectionIndex = 1;
        o.m_dRatio = 0.25;
        o.m_BottomHeight = LHeight(800.0, 0);
        o.m_dTopGap = 21;
        o.m_dTopOuterGap = 31;
        o.m_dSideGap = 16;
        o.m_dSideOuterGap = 26;
        o.m_dBottomGap = 91;
        o.m_dDrainBoard = 30;
        o.m_dDepth = 50;
    }
    Bytes Common() { return liststest::Store([&](CArchive& ar) { o.SMaterial::Serialize(ar); }); }
    static void Head(Golden& g, DWORD version) { g.u32(version).u32(2).u32(1).f64(0.25).f64(800.0).u32(0); }
    static void Gaps(Golden& g) { g.f64(21).f64(31).f64(16).f64(26).f64(91).f64(30).f64(50); }
    std::unique_ptr<SOpening> Read(const Bytes& bytes) {
        auto r = std::make_unique<SOpening>();
        EXPECT_TRUE(liststest::Load(bytes, [&](CArchive& ar) { r->Serialize(ar); }));
        return r;
    }
    static void ExpectGaps(const SOpening& r, bool initial) {
        EXPECT_EQ(r.m_dTopGap, initial ? 20 : 21);
        EXPECT_EQ(r.m_dTopOuterGap, initial ? 20 : 31);
        EXPECT_EQ(r.m_dSideGap, initial ? 15 : 16);
        EXPECT_EQ(r.m_dSideOuterGap, initial ? 15 : 26);
        EXPECT_EQ(r.m_dBottomGap, initial ? 90 : 91);
        EXPECT_EQ(r.m_dDrainBoard, initial ? 0 : 30);
        EXPECT_EQ(r.m_dDepth, initial ? 0 : 50);
    }
};

TEST_F(Record, CurrentVersionGoldenAndRoundTrip) {
    Golden g;
    g.bytes(Common());
    Head(g, 12);
    Gaps(g);
    const Bytes stored = liststest::Store([&](CArchive& ar) { o.Serialize(ar); });
    ASSERT_EQ(stored.size(), g.get().size());
    for (size_t i = 0; i < stored.size(); ++i) ASSERT_EQ(stored[i], g.get()[i]) << "byte " << i;
    auto r = Read(g);
    EXPECT_EQ(r->m_dwBasePointID, 2u);
    EXPECT_EQ(r->GetSectionIndex(), 1);
    EXPECT_EQ(r->GetSectionRatio(), 0.25);
    EXPECT_EQ(r->m_BottomHeight, LHeight(800.0, 0));
    EXPECT_EQ(r->GetParentID(), 4u);
    EXPECT_FALSE(r->IsMirrored());
    EXPECT_EQ(r->GetOriginIndicator(), 0x7fffffffu);
    ExpectGaps(*r, false);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { r->Serialize(ar); }), g.get());
}

TEST_F(Record, MirroredTravelsInBit18) {
    o.m_bMirrored = true;
    const Bytes stored = liststest::Store([&](CArchive& ar) { o.Serialize(ar); });
    EXPECT_TRUE(o.GetFlag() & SOpening::kMirrored);
    auto r = Read(stored);
    EXPECT_TRUE(r->IsMirrored());
    // Mirrored back and stored: the bit is cleared and reloads as not mirrored.
    r->Mirroring(*r, GPoint3d(), GPoint3d(1, 0, 0), GVector3d(0, 0, 1));
    EXPECT_FALSE(r->IsMirrored());
    auto back = Read(liststest::Store([&](CArchive& ar) { r->Serialize(ar); }));
    EXPECT_FALSE(back->IsMirrored());
    EXPECT_FALSE(back->GetFlag() & SOpening::kMirrored);
    // A flag word with the bit but a cleared switch is corrected on storing.
    o.m_bMirrored = false;
    o.m_dwFlag |= SOpening::kMirrored;
    EXPECT_FALSE(Read(liststest::Store([&](CArchive& ar) { o.Serialize(ar); }))->IsMirrored());
}

TEST_F(Record, Version11ReadsTheSameLayout) {
    Golden g;
    g.bytes(Common());
    Head(g, 11);
    Gaps(g);
    auto r = Read(g);
    ExpectGaps(*r, false);
    EXPECT_EQ(r->m_BottomHeight, LHeight(800.0, 0));
}

TEST_F(Record, Version10EndsWithTheTurnOverValue) {
    for (DWORD turn : {0u, 1u, 7u}) {
        Golden g;
        g.bytes(Common());
        Head(g, 10);
        g.u32(turn);
        auto r = Read(g);
        EXPECT_EQ(r->IsTurnOver(), turn != 0) << turn;
        ExpectGaps(*r, true);
        EXPECT_EQ(r->GetSectionRatio(), 0.25);
    }
}

// A newer writer's record is read with the version 12 layout.
TEST_F(Record, NewerVersionsReadWithTheCurrentLayout) {
    liststest::ExpectNewerVersionsReadAsCurrent<SOpening>(
        liststest::Store([&](CArchive& ar) { o.Serialize(ar); }), Common().size(), {13u, 0xffffffffu});
}

TEST_F(Record, DamagedRecordsRaise) {
    const Bytes whole = liststest::Store([&](CArchive& ar) { o.Serialize(ar); });
    for (size_t cut : {whole.size() - 1, whole.size() - 30, Common().size() + 2}) {
        Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        SOpening r;
        EXPECT_ANY_THROW(liststest::Load(part, [&](CArchive& ar) { r.Serialize(ar); })) << cut;
    }
}

TEST(OpeningInContainer, MadeByTheFactoryAndStoredWithItsWall) {
    OpeningBuilding b;
    SNormalWall* wall = b.Straight(b.wall);
    SMaterial* made = b.ms.MakeMaterial(19, 0, b.f1, b.window);
    ASSERT_NE(dynamic_cast<SOpening*>(made), nullptr);
    delete made;
    SOpening* o = b.Place(b.window, 1000, 50);
    o->SetDepth(40);
    const Bytes stored = liststest::Store([&](CArchive& ar) { b.ms.Serialize(ar); });
    SMaterials back;
    back.Setup(&b.list);
    ASSERT_TRUE(liststest::Load(stored, [&](CArchive& ar) { back.Serialize(ar); }));
    SOpening* r = nullptr;
    for (int i = 0; i < back.GetSize(); ++i)
        if (auto* x = dynamic_cast<SOpening*>(back.GetDataByIndex(i))) r = x;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetParentID(), wall->GetMaterialID());
    EXPECT_EQ(r->GetDepth(), 40.0);
    r->PostUpdate();
    EXPECT_NEAR(r->GetCenterPoint().x, 1000.0, 1e-6);
    EXPECT_NEAR(r->GetCenterPoint().z, 800.0, 1e-6);
}

// ---- placement ----

TEST_F(OnStraightWall, NewPlacesOnTheFirstWallUnderThePoint) {
    SOpening* o = b.Place(b.window, 1000, 50);
    EXPECT_EQ(o->GetParentID(), wall->GetMaterialID());
    EXPECT_EQ(o->GetSectionIndex(), 0);
    EXPECT_DOUBLE_EQ(o->GetSectionRatio(), 0.25);
    EXPECT_EQ(o->GetBasePointID(), 1u);
    EXPECT_EQ(o->GetFixPointID(), 1u);
    EXPECT_TRUE(o->IsSide());
    EXPECT_TRUE(o->IsConcrete());
    EXPECT_FALSE(o->IsLid());
    EXPECT_FALSE(o->IsBottom());
    EXPECT_NEAR(o->GetBottomHeight(), 800.0, 1e-9);
    ExpectFrame(o->GetFrame(), {{550, 0}, {1450, 0}});
    EXPECT_NEAR(o->GetPoint(0).z, 800.0, 1e-9);
    EXPECT_EQ(o->GetPoint(5), GPoint3d());

    // Nothing to stand on: no type row, or no wall within its thickness.
    auto* none = b.Add<SOpening>(b.f1, kNone);
    EXPECT_EQ(none->New(GPoint3d(1000, 0, 0)), kNone);
    auto* off = b.Add<SOpening>(b.f1, b.window);
    EXPECT_EQ(off->New(GPoint3d(1000, 500, 0)), kNone);
    EXPECT_EQ(off->GetParentID(), kNone);
}

TEST_F(OnStraightWall, BasePointDecidesWhichPointHoldsThePlace) {
    struct Case {
        DWORD basePoint;
        double from, to;
    } cases[] = {{0, 1000, 1900}, {1, 550, 1450}, {2, 100, 1000}};
    SOpening* o = b.Place(b.window, 1000, 50);
    for (const Case& c : cases) {
        o->m_dwBasePointID = c.basePoint;
        o->UpdateFrame();
        ExpectFrame(o->GetFrame(), {{c.from, 0}, {c.to, 0}});
        EXPECT_NEAR(o->GetCenterPoint().x, c.from + 450.0, 1e-6) << c.basePoint;
    }
}

TEST_F(OnStraightWall, TurnedOverRectangleIsMirroredAlongTheWall) {
    SOpening* o = b.Place(b.offset, 2000, 0);
    ExpectFrame(o->GetFrame(), {{1700, 0}, {2500, 0}});
    o->SetTurnOver(true);
    o->UpdateFrame();
    ExpectFrame(o->GetFrame(), {{1500, 0}, {2300, 0}});
    EXPECT_NEAR(o->GetCenterPoint().x, 2000.0, 1e-6);
}

TEST(OpeningPlacement, RectangleFollowsTheCornerRoundStaysStraight) {
    OpeningBuilding b;
    b.Put(b.f1, b.wall, {{0, 0, 3000, 0}, {4000, 0, 3000, 0}, {4000, 3000, 3000, 0}});
    SOpening* rect = b.Place(b.window, 3800, 0);
    ExpectFrame(rect->GetFrame(), {{3350, 0}, {4000, 0}, {4000, 250}});
    SOpening* round = b.Place(b.round, 3800, 0);
    ExpectFrame(round->GetFrame(), {{3500, 0}, {4100, 0}});
    EXPECT_NEAR(round->GetCenterPoint().x, 3800.0, 1e-6);
    // On the second edge the round opening runs along that edge.
    SOpening* up = b.Place(b.round, 4000, 1000);
    EXPECT_EQ(up->GetSectionIndex(), 1);
    ExpectFrame(up->GetFrame(), {{4000, 700}, {4000, 1300}});
}

TEST(OpeningPlacement, RoundOnAnArcFollowsTheTangent) {
    OpeningBuilding b;
    SNormalWall* w = b.Put(b.f1, b.wall, {{0, 0, 3000, 0}, {4000, 0, 3000, 0}});
    w->GetFrame().InsertCircle(0, GPoint2d(2000, -2000), w->GetBase());
    const GPoint2d top = w->GetWallFrame().GetPosition(0, w->GetWallFrame().GetLineLength(0) / 2.0);
    SOpening* o = b.Place(b.round, top.x, top.y);
    ASSERT_EQ(o->GetFrame().GetSize(), 2);
    // At the arc's middle the tangent runs along x.
    EXPECT_NEAR(o->GetFrame().GetPoint(0).y, o->GetFrame().GetPoint(1).y, 1e-6);
    EXPECT_NEAR(std::fabs(o->GetFrame().GetPoint(1).x - o->GetFrame().GetPoint(0).x), 600.0, 1e-6);
}

TEST_F(OnStraightWall, EdgeIndexBeyondTheLineIsClampedFirst) {
    SOpening* o = b.Place(b.window, 1000, 50);
    o->SetSectionIndex(5);
    o->SetSectionRatio(0.5);
    o->UpdateFrame();
    EXPECT_EQ(o->GetSectionIndex(), 0);
    ExpectFrame(o->GetFrame(), {{550, 0}, {1450, 0}});  // kept for now
    o->UpdateFrame();
    ExpectFrame(o->GetFrame(), {{1550, 0}, {2450, 0}});
    o->SetSectionIndex(-3);
    o->UpdateFrame();
    EXPECT_EQ(o->GetSectionIndex(), 0);
}

TEST_F(OnStraightWall, CheckWallThicknessKeepsTheReferenceNearTheLine) {
    SOpening* o = b.Place(b.window, 1000, 50);
    o->SetSectionRatio(1.5);  // 6000 along a 4000 edge
    o->SetCheckWallThickness(true);
    o->UpdateFrame();
    EXPECT_NEAR(o->GetCenterPoint().x, 4200.0, 1e-6);
    EXPECT_FALSE(o->m_bCheckWallThickness);  // consumed
    o->UpdateFrame();
    EXPECT_NEAR(o->GetCenterPoint().x, 6000.0, 1e-6);
}

TEST_F(OnStraightWall, EdgeTrackingKeepsTheDistanceToTheFarEnd) {
    SOpening* o = b.Place(b.window, 1000, 50);
    o->GetIndexPointSection(GPoint2d(0, 0));  // the start vertex is about to move
    EXPECT_EQ(o->GetOriginIndicator(), 0u);
    o->SetDistanceSection();
    EXPECT_EQ(o->m_dEdgeLength, 4000.0);
    EXPECT_EQ(o->m_dDistanceToEnd, 3000.0);
    wall->GetFrame().SetPoint(0, GPoint2d(-1000, 0), wall->GetBase());
    o->UpdateFrame();
    EXPECT_NEAR(o->GetCenterPoint().x, 1000.0, 1e-6);
    EXPECT_NEAR(o->GetSectionRatio(), 0.4, 1e-9);

    // The end vertex moving: the distance from the start stays.
    o->GetIndexPointSection(GPoint2d(4000, 0));
    EXPECT_EQ(o->GetOriginIndicator(), 1u);
    o->SetDistanceSection();
    wall->GetFrame().SetPoint(1, GPoint2d(2000, 0), wall->GetBase());
    o->UpdateFrame();
    EXPECT_NEAR(o->GetCenterPoint().x, 1000.0, 1e-6);

    // Another edge's origin is not this opening's business; a point move resets it.
    o->SetOriginPoint(0, 3);
    EXPECT_EQ(o->GetOriginIndicator(), 1u);
    o->MoveTo(1, GPoint3d(500, 0, 800), false);
    EXPECT_EQ(o->GetOriginIndicator(), kNone);
}

TEST_F(OnStraightWall, TheWallMovingAVertexKeepsTheOpeningInPlace) {
    SOpening* o = b.Place(b.window, 1000, 50);
    // The wall picks its start vertex and drags it back by 1000.
    wall->Select(0, GPoint3d(0, 0, 0), false);
    wall->MoveTo(0, GPoint3d(-1000, 0, 0), false);
    wall->PostUpdate();
    o->PostUpdate();
    EXPECT_NEAR(o->GetCenterPoint().x, 1000.0, 1e-6);
}

TEST_F(OnStraightWall, SelectingAPointChangesOnlyWhatHoldsThePlace) {
    SOpening* o = b.Place(b.window, 1000, 50);
    o->SetUpdate(false);
    EXPECT_EQ(o->Select(0, GPoint3d(), false), 0u);
    EXPECT_TRUE(Updated(*o));
    EXPECT_EQ(o->GetBasePointID(), 0u);
    EXPECT_EQ(o->GetFixPointID(), 0u);
    EXPECT_NEAR(o->GetSectionRatio(), 550.0 / 4000.0, 1e-9);
    o->UpdateFrame();
    ExpectFrame(o->GetFrame(), {{550, 0}, {1450, 0}});
    EXPECT_EQ(o->GetIDs(0, 5).GetSize(), 4);
    EXPECT_EQ(o->MovePointIDs()[0], 0u);
}

TEST_F(OnStraightWall, MovingAnyPointMovesTheWholeOpening) {
    SOpening* o = b.Place(b.window, 1000, 50);
    EXPECT_EQ(o->MoveTo(2, GPoint3d(3000, 80, 1000), false), 2u);
    EXPECT_NEAR(o->GetCenterPoint().x, 3000.0, 1e-6);
    EXPECT_NEAR(o->GetBottomHeight(), 1000.0, 1e-9);
    // Off every edge: nothing changes.
    EXPECT_EQ(o->MoveTo(1, GPoint3d(3000, 900, 0), false), 1u);
    EXPECT_NEAR(o->GetCenterPoint().x, 3000.0, 1e-6);
    EXPECT_NEAR(o->GetBottomHeight(), 1000.0, 1e-9);
    EXPECT_TRUE(o->SetBottomHeight(1200));
    EXPECT_NEAR(o->GetPoint(1).z, 1200.0, 1e-9);
}

TEST_F(OnStraightWall, ListIDChangesReplaceTheOutline) {
    SOpening* o = b.Place(b.window, 1000, 50);
    EXPECT_FALSE(o->SetListID(999));
    o->SetUpdate(false);
    EXPECT_TRUE(o->SetListID(b.window));
    EXPECT_FALSE(Updated(*o));
    EXPECT_TRUE(o->SetListID(b.wide));
    EXPECT_TRUE(Updated(*o));
    ExpectFrame(o->GetFrame(), {{100, 0}, {1900, 0}});
    EXPECT_EQ(o->GetListSize(), CStringW(u"1800×1200"));
    EXPECT_EQ(o->GetListName(), CStringW(u"AW2"));
    EXPECT_EQ(o->GetListSize(999), CStringW());
    EXPECT_EQ(o->GetListIDs().GetSize(), 7);
    EXPECT_TRUE(o->IsMaking());
}

TEST_F(OnStraightWall, TheTypeRowAndDeletionMarks) {
    SOpening* o = b.Place(b.window, 1000, 50);
    o->SetUpdate(false);
    EXPECT_FALSE(o->IsUpdate());
    b.list.m_Opening.GetData(b.window)->Update();
    EXPECT_TRUE(o->IsUpdate());
    EXPECT_FALSE(o->CancelDeleteList());
    b.list.m_Opening.Delete(b.window);
    EXPECT_TRUE(o->CancelDeleteList());
    EXPECT_FALSE(b.list.m_Opening.IsDelete(b.window));
}

TEST(OpeningHost, ChangeParentMovesOntoTheNewWallsFirstEdge) {
    OpeningBuilding b;
    SNormalWall* first = b.Straight(b.wall);
    SNormalWall* second = b.Put(b.f1, b.wall, {{0, 2000, 3000, 0}, {4000, 2000, 3000, 0}});
    SOpening* o = b.Place(b.window, 1000, 50);
    o->SetLid(true);
    EXPECT_TRUE(o->ChangeParent(first, nullptr, GPoint3d()));
    EXPECT_EQ(o->GetParentID(), first->GetMaterialID());
    EXPECT_TRUE(o->ChangeParent(first, second, GPoint3d(3000, 2000, 0)));
    EXPECT_EQ(o->GetParentID(), second->GetMaterialID());
    EXPECT_DOUBLE_EQ(o->GetSectionRatio(), 0.75);
    EXPECT_FALSE(o->IsLid());
    o->PostUpdate();
    EXPECT_NEAR(o->GetCenterPoint().x, 3000.0, 1e-6);
    EXPECT_NEAR(o->GetCenterPoint().y, 2000.0, 1e-6);
    EXPECT_NEAR(o->GetBottomHeight(), 800.0, 1e-9);
}

TEST_F(OnStraightWall, CopiesTakeTheirFieldsAndSwitchesAsTheyShould) {
    SOpening* o = b.Place(b.window, 1000, 50);
    o->SetDepth(40);
    o->SetRotate(true);
    SOpening plain;
    plain = *o;
    EXPECT_TRUE(plain.m_bRotate);
    EXPECT_EQ(plain.GetDepth(), 40.0);
    SOpening viaBase;
    static_cast<SMaterial&>(viaBase) = static_cast<const SMaterial&>(*o);
    EXPECT_FALSE(viaBase.m_bRotate);
    EXPECT_EQ(viaBase.GetDepth(), 40.0);
    ExpectFrame(viaBase.GetFrame(), {{550, 0}, {1450, 0}});
}

// ---- quantities ----

TEST_F(OnStraightWall, QuantitiesOfTheOpening) {
    SOpening* o = b.Place(b.window, 1000, 50);
    EXPECT_DOUBLE_EQ(o->GetOpeningSpace(), 2.0 * 900 * 1200);
    EXPECT_DOUBLE_EQ(o->GetOpeningVolume(), 900.0 * 1200 * 200);
    struct Case {
        DWORD type;
        bool lid, side;
        double length;
    } cases[] = {
        {b.window, false, true, 4200},  // the narrow sill counts with the sides
        {b.window, true, false, 0},
        {b.wide, false, true, 4200},  // the wide sill does not
        {b.wide, true, true, 6000},
        {b.wide, true, false, 1800},
    };
    for (const Case& c : cases) {
        o->SetListID(c.type);
        o->SetLid(c.lid);
        o->SetSide(c.side);
        EXPECT_NEAR(o->GetShapeSpace(), c.length * 200.0, 1e-6) << c.type << c.lid << c.side;
    }
    SOpening lone;
    EXPECT_EQ(lone.GetOpeningSpace(), 0.0);
    EXPECT_EQ(lone.GetShapeSpace(), 0.0);
}

TEST_F(OnStraightWall, RoundOpeningAreaAndArcEdges) {
    SOpening* o = b.Place(b.round, 1000, 50);
    const double area = M_PI * 300 * 300;
    EXPECT_NEAR(o->GetOpeningSpace(), 2 * area, area * 0.02);
    // Both arcs count with the side flag only.
    const double withSide = o->GetShapeSpace();
    EXPECT_NEAR(withSide, 2 * M_PI * 300 * 200, 2 * M_PI * 300 * 200 * 0.02);
    o->SetSide(false);
    o->SetLid(true);
    EXPECT_EQ(o->GetShapeSpace(), 0.0);
}

TEST_F(OnStraightWall, UnsupportedEditsAnswerAsElementsDo) {
    SOpening* o = b.Place(b.window, 1000, 50);
    EXPECT_FALSE(o->SetTopHeight(10));
    EXPECT_FALSE(o->SetParts(3));
    EXPECT_FALSE(o->SetEditMode(1));
    o->SetUpdate(false);
    EXPECT_TRUE(o->SetSlopeValue(3));
    EXPECT_TRUE(Updated(*o));
    EXPECT_EQ(o->MoveTo(0x1000000u, GPoint3d(), false), 0x1000000u);
    EXPECT_EQ(o->GetLine(0).GetSize(), 0);
    EXPECT_EQ(o->GetSlopeType(), 3);
    EXPECT_EQ(o->GetParentPointID(0), kNone);
    EXPECT_TRUE(o->SetAngle(SRadian(30.0), GPoint3d()));
    EXPECT_NEAR(o->GetAngle().GetAngle(), 30.0, 1e-9);
}

}  // namespace
