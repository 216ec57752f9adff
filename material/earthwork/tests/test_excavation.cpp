// The excavation element: record and older versions, floor gate, the dug
// solid, handles and menus, editing of the outline and the bottom plane,
// drawing and hits.
#include <gtest/gtest.h>

#include <cmath>

#include "material/earthwork/excavation.h"
#include "material/earthwork/tests/earthwork_testenv.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

using namespace earthtest;
using elementfixture::Bounds;
using elementfixture::CountFaces;
using elementfixture::Volume;

namespace {

// An element outside any building: local coordinates are global ones.
struct Loose : SExcavation {
    Loose() { New(GPoint3d(0, 0, 0)); }
};

// ---- record ----

TEST(ExcavationRecord, CurrentRecordIsByteExact) {
    Loose e;
    e.m_dwMaterialID = 7;
    Golden mine;
    mine.i32(11).i32(1).count(4);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {6000.0, 0.0}, {6000.0, 6000.0}, {0.0, 6000.0}}) Pt2(mine, x, y, 0).u8(0);
    mine.f64(0.0).u8(1);
    Pt3(mine, 3000, 3000, 0, 1);
    Pt3(mine, 3000, 2000, 0, 1);
    const Bytes got = Store(e);
    EXPECT_EQ(got, Join(CommonPart(e), mine.get()));
    SExcavation back;
    ASSERT_TRUE(Load(got, back));
    EXPECT_EQ(back.GetEditMode(), 1);
    EXPECT_EQ(Store(back), got);
}

TEST(ExcavationRecord, OlderRecordReadsOldLayoutsAndResetsOptions) {
    SExcavation common;
    common.m_dwFlag = SExcavation::kExtraExcavation;  // whatever the flag word held
    Golden g;
    g.i32(10).i32(2).i32(1).i32(3);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {900.0, 0.0}, {0.0, 900.0}}) Pt2(g.i32(0), x, y, 0);
    g.f64(0.25).i32(1);
    Pt3(g, 100, 100, -800, 1);
    Pt3(g, 200, 100, -700, 1);
    SExcavation e;
    ASSERT_TRUE(Load(Join(CommonPart(common), g.get()), e));
    EXPECT_EQ(e.GetEditMode(), 2);
    EXPECT_EQ(e.GetFrame().GetSize(), 3);
    EXPECT_TRUE(e.GetFrame().IsLoop());
    EXPECT_NEAR(e.GetFrame().GetAngle().GetRadian(), 0.25, 1e-12);
    EXPECT_FALSE(e.IsExtraExcavated());
    EXPECT_TRUE(e.IsSlopeExcavated());
    ExpectNear(e.GetPoint(SExcavation::kSlopePoint), GPoint3d(200, 100, -700));
    // Written again in the current form, it reads back the same.
    const Bytes now = Store(e);
    SExcavation again;
    ASSERT_TRUE(Load(now, again));
    EXPECT_EQ(Store(again), now);
}

TEST(ExcavationRecord, TruncatedRecordRaises) {
    Loose e;
    const Bytes b = Store(e);
    for (size_t cut : {size_t(10), b.size() - 30, b.size() - 1}) {
        const Bytes part(b.begin(), b.begin() + static_cast<long>(cut));
        SExcavation back;
        EXPECT_THROW(Load(part, back), CArchiveException) << cut;
    }
}

TEST(ExcavationRecord, ConstructorOptionsAndFixedAnswers) {
    SExcavation e;
    EXPECT_TRUE(e.IsSlopeExcavated());
    EXPECT_FALSE(e.IsExtraExcavated());
    EXPECT_EQ(e.GetBaseParts(), 25);
    EXPECT_EQ(e.GetListName(0), CStringW(u"掘削"));
    EXPECT_EQ(e.GetListSize(0), CStringW(u"-"));
    EXPECT_EQ(e.GetSlopeType(), 3);
    EXPECT_TRUE(e.IsBottomHeightEnabled());
    EXPECT_FALSE(e.IsTopHeightEnabled());
    EXPECT_FALSE(e.SetTopHeight(10));
    EXPECT_FALSE(e.SetSlopeType(1));
    EXPECT_TRUE(e.IsMakeObject(1));
    EXPECT_FALSE(e.IsMakeObject(0));
    EXPECT_EQ(e.GetObjectW(0), nullptr);
    ASSERT_NE(e.GetObjectW(1), nullptr);
    e.SetExcavateSlope(true);  // unchanged: no update mark
    EXPECT_FALSE(e.IsUpdate());
    e.SetExcavateExtra(true);
    EXPECT_TRUE(e.IsExtraExcavated());
    EXPECT_TRUE(e.IsUpdate());
}

// ---- building ----

struct Excavations : ::testing::Test {
    elementfixture::ElementBuilding b;
    SExcavation* Make(GPoint3d at = GPoint3d(0, 0, 0)) {
        auto* e = b.Add<SExcavation>(b.fFnd);
        e->New(at);
        return e;
    }
    const SObject& Solid(SExcavation* e) {
        e->MakeObject();
        return *e->GetObjectW(1);
    }
};

TEST_F(Excavations, FloorTypeGatesTheFactory) {
    EXPECT_EQ(b.ms.MakeMaterial(25, -1, b.f1, kNone), nullptr);
    EXPECT_EQ(b.ms.MakeMaterial(25, -1, b.fSL, kNone), nullptr);
    SMaterial* m = b.ms.MakeMaterial(25, -1, b.fFnd, kNone);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(dynamic_cast<SExcavation*>(m), nullptr);
    EXPECT_TRUE(m->IsMaking());
    EXPECT_TRUE(m->IsUpdate());
    delete m;
}

TEST_F(Excavations, NewMakesTheDefaultSquareOneFloorBelow) {
    SExcavation* e = Make(GPoint3d(100, 200, 0));
    EXPECT_EQ(e->GetFixPointID(), 0x800003u);
    EXPECT_EQ(e->GetEditMode(), 1);
    EXPECT_TRUE(e->IsConcrete());
    ExpectNear(e->GetPoint(0x800003), GPoint3d(6100, 6200, -1000));
    ExpectNear(e->GetPoint(SExcavation::kReference), GPoint3d(3100, 3200, -1000));
    ExpectNear(e->GetPoint(SExcavation::kSlopePoint), GPoint3d(3100, 2200, -1000));
    EXPECT_EQ(e->GetFrame().Point(0).id, 0u);
    EXPECT_EQ(e->GetReferencePoint().id, 1u);
    EXPECT_NEAR(e->GetBottomHeight(), -1000.0, 1e-9);
}

TEST_F(Excavations, SolidWithWorkingSpaceAndSlopeIsTheFrustum) {
    b.list.m_UnderConcrete.SetWorkAreaSlope(1, 0.5);  // depth 1000: W 300, S 0.5
    SExcavation* e = Make();
    e->SetExcavateExtra(true);
    const SObject& s = Solid(e);
    EXPECT_NEAR(Volume(s), 5.049333333e10, 1e4);
    const SRect3d box = Bounds(s);
    EXPECT_NEAR(box.x1, -800.0, 1e-6);
    EXPECT_NEAR(box.x2, 6800.0, 1e-6);
    EXPECT_NEAR(box.z1, -1000.0, 1e-6);
    EXPECT_NEAR(box.z2, 0.0, 1e-6);
    EXPECT_EQ(CountFaces(s, 0), 1);
    EXPECT_EQ(CountFaces(s, 2), 4);
    EXPECT_EQ(CountFaces(s, 1), 1);  // the outline and its working-space strips, merged
    EXPECT_EQ(CountFaces(s, -1, 1), 0);
    EXPECT_EQ(s.m_baseParts, 25);
    // The bottom face with its strips spans 6600 square.
    double bottom = 0.0;
    for (INT_PTR i = 0; i < s.m_faces.GetSize(); ++i)
        if (s.m_faces[i].m_type == 1) bottom += std::fabs(s.m_faces[i].GetSpace());
    EXPECT_NEAR(bottom, 6600.0 * 6600.0, 1e-3);
}

TEST_F(Excavations, ClockwiseOutlineGivesTheSameSolid) {
    b.list.m_UnderConcrete.SetWorkAreaSlope(1, 0.5);
    SExcavation* ccw = Make();
    ccw->SetExcavateExtra(true);
    SExcavation* cw = Make();
    cw->SetExcavateExtra(true);
    // Drag the vertices into clockwise order: swap vertices 1 and 3.
    cw->SetEditMode(2);
    cw->MoveTo(1 * 2, GPoint3d(0, 6000, 0), false);
    cw->MoveTo(3 * 2, GPoint3d(6000, 0, 0), false);
    ASSERT_LT(cw->GetFrame().GetSpace(cw->GetBase()), 0.0);
    const SObject& a = Solid(ccw);
    const SObject& c = Solid(cw);
    EXPECT_NEAR(Volume(c), Volume(a), 1e3);
    const SRect3d ra = Bounds(a), rc = Bounds(c);
    EXPECT_NEAR(rc.x1, ra.x1, 1e-6);
    EXPECT_NEAR(rc.y2, ra.y2, 1e-6);
}

TEST_F(Excavations, BothOptionsOffGiveAVerticalPrism) {
    SExcavation* e = Make();
    e->SetExcavateSlope(false);
    const SObject& s = Solid(e);
    EXPECT_NEAR(Volume(s), 6000.0 * 6000.0 * 1000.0, 1e3);
    const SRect3d box = Bounds(s);
    EXPECT_NEAR(box.x1, 0.0, 1e-6);
    EXPECT_NEAR(box.y2, 6000.0, 1e-6);
    EXPECT_EQ(CountFaces(s, 1), 1);
    EXPECT_EQ(CountFaces(s, 2), 4);
}

TEST_F(Excavations, NoSolidAtOrAboveGroundLevelAndSlopedBottom) {
    SExcavation* e = Make();
    EXPECT_TRUE(e->SetBottomHeight(0.0));
    EXPECT_EQ(Solid(e).m_faces.GetSize(), 0);
    EXPECT_TRUE(e->SetBottomHeight(-0.001));
    EXPECT_GT(Solid(e).m_faces.GetSize(), 0);
    // A sloped bottom: the lowest vertex decides the depth.
    e->SetExcavateSlope(false);
    e->SetBottomHeight(-1000.0);
    e->SetSlopeValue(0.1);  // B (1000 towards -y) lies 100 below A
    EXPECT_NEAR(e->GetSlopeValue(), -0.1, 1e-12);
    const SRect3d box = Bounds(Solid(e));
    EXPECT_NEAR(box.z1, -1000.0 - 300.0, 1e-6);  // vertex at y 0 lies 3000 along -y
    EXPECT_NEAR(e->GetPoint(6).z, -1000.0 + 300.0, 1e-6);  // vertex at y 6000
}

TEST_F(Excavations, WorkAreaChangeMarksUpdated) {
    SExcavation* e = Make();
    e->MakeObject();
    e->SetUpdate(false);
    EXPECT_FALSE(e->IsUpdate());
    b.list.m_UnderConcrete.SetWorkAreaSlope(1, 0.7);
    EXPECT_TRUE(e->IsUpdate());
}

// ---- handles and menus ----

TEST_F(Excavations, IdsFollowTheEditMode) {
    SExcavation* e = Make();
    EXPECT_EQ(Ids(e->GetIDs(0, SMaterial::kPoint)),
              (std::vector<DWORD>{0x800000, 0x800001, 0x800002, 0x800003, 0x800004, 0x800005, 0x800006, 0x800007,
                                  0xC00000, 0xC00001}));
    EXPECT_EQ(Ids(e->GetIDs(1, SMaterial::kPoint)), (std::vector<DWORD>{0xC00000, 0xC00001}));
    e->SetEditMode(2);
    EXPECT_TRUE(e->SetCurve(0x1000001, GPoint3d(6500, 3000, 0)));
    EXPECT_EQ(Ids(e->GetIDs(3, SMaterial::kAllKinds)),
              (std::vector<DWORD>{0, 2, 3, 4, 6, 0xC00000, 0xC00001, 0x1000000, 0x1000001, 0x1000002, 0x1000003,
                                  0x1C00000, 0x3000000}));
    EXPECT_EQ(Ids(e->MovePointIDs()), (std::vector<DWORD>{0, 2, 3, 4, 6, 0xC00000, 0xC00001}));
    EXPECT_EQ(Ids(e->ReferToPointIDs()).size(), 8u);
}

TEST_F(Excavations, MenusByHandle) {
    SExcavation* e = Make();
    e->SetCurve(0x1000001, GPoint3d(6500, 3000, 0));
    const std::vector<DWORD> tail{32782, 32842, 32843};
    struct Case {
        DWORD id;
        std::vector<DWORD> head;
    } cases[] = {
        {0x2, {32801}},
        {0x3, {}},
        {0x800002, {32801}},
        {0x800003, {}},
        {0xC00000, {}},
        {0x1000000, {32800, 32802}},
        {0x1000001, {32800, 32802, 32803, 32804}},
        {0x1C00000, {}},
        {0x3000000, {}},
    };
    for (const Case& c : cases) {
        std::vector<DWORD> want = c.head;
        want.insert(want.end(), tail.begin(), tail.end());
        EXPECT_EQ(Ids(e->GetMenuIDs(c.id)), want) << std::hex << c.id;
    }
}

TEST_F(Excavations, FixPoints) {
    SExcavation* e = Make();
    struct Case {
        DWORD id;
        std::vector<GPoint2d> want;
    } cases[] = {
        {0x800000, {GPoint2d(6000, 6000)}},
        {0x800002, {GPoint2d(6000, 0)}},
        {0x800005, {}},
        {0xC00000, {}},
        {0xC00001, {GPoint2d(3000, 3000)}},
        {0, {GPoint2d(0, 6000), GPoint2d(6000, 0)}},
    };
    for (const Case& c : cases) {
        GPoints2d pts;
        ASSERT_EQ(e->GetFixPoints(pts, c.id), static_cast<int>(c.want.size())) << std::hex << c.id;
        for (size_t i = 0; i < c.want.size(); ++i) {
            EXPECT_NEAR(pts[static_cast<int>(i)].x, c.want[i].x, 1e-9);
            EXPECT_NEAR(pts[static_cast<int>(i)].y, c.want[i].y, 1e-9);
        }
    }
}

// ---- editing ----

TEST_F(Excavations, SlopeValueAndAngle) {
    SExcavation* e = Make();
    EXPECT_TRUE(e->SetSlopeValue(0.1));
    EXPECT_NEAR(e->GetSlopeValue(), -0.1, 1e-12);
    EXPECT_NEAR(e->GetPoint(SExcavation::kSlopePoint).z, -1100.0, 1e-9);
    // B above A: the value counts upward.
    e->MoveTo(SExcavation::kSlopePoint, GPoint3d(3000, 2000, -900), false);
    e->SetSlopeValue(0.2);
    EXPECT_NEAR(e->GetSlopeValue(), 0.2, 1e-12);
    // The slope direction turns about A.
    const SRadian a = e->GetSlopeAngle();
    EXPECT_TRUE(e->SetSlopeAngle(a + SRadian(90.0)));
    ExpectNear(e->GetPoint(SExcavation::kSlopePoint), GPoint3d(4000, 3000, -800), 1e-6);
    EXPECT_NEAR(e->GetSlopeValue(), 0.2, 1e-12);
}

TEST_F(Excavations, PointDrags) {
    SExcavation* e = Make();
    e->SetUpdate(false);
    // The slope point dropped onto the reference point stays, but marks.
    const GPoint3d a = e->GetPoint(SExcavation::kReference), bp = e->GetPoint(SExcavation::kSlopePoint);
    EXPECT_EQ(e->MoveTo(SExcavation::kSlopePoint, a, false), SExcavation::kSlopePoint);
    ExpectNear(e->GetPoint(SExcavation::kSlopePoint), bp);
    EXPECT_TRUE(e->IsUpdate());
    // The reference point takes the slope point along.
    e->MoveTo(SExcavation::kReference, a + GPoint3d(10, 20, -30), false);
    ExpectNear(e->GetPoint(SExcavation::kSlopePoint), bp + GPoint3d(10, 20, -30));
    // Bottom height keeps the gradient.
    e->SetSlopeValue(0.1);
    e->SetBottomHeight(-2000.0);
    EXPECT_NEAR(e->GetBottomHeight(), -2000.0, 1e-9);
    EXPECT_NEAR(e->GetSlopeValue(), -0.1, 1e-12);
}

TEST_F(Excavations, RectangleDrags) {
    SExcavation* e = Make();
    e->SetUpdate(false);
    // Corner 3 to (3000, 9000): the square becomes 3000 x 9000, the points follow.
    e->MoveTo(0x800003, GPoint3d(3000, 9000, 0), false);
    ExpectNear(e->GetPoint(0x800003), GPoint3d(3000, 9000, -1000) + GPoint3d(0, 0, 0), 1e-6);
    const GPoint3d a = e->GetPoint(SExcavation::kReference);
    EXPECT_NEAR(a.x, 1500.0, 1e-6);
    EXPECT_NEAR(a.y, 4500.0, 1e-6);
    EXPECT_NEAR(a.z, -1000.0, 1e-9);
    // Drags that collapse the width or the height change nothing, but mark.
    for (GPoint3d p : {GPoint3d(0, 9000, 0), GPoint3d(3000, 0, 0)}) {
        const Bytes before = Store(*e);
        e->SetUpdate(false);
        e->MoveTo(0x800003, p, false);
        EXPECT_EQ(Store(*e), before);
        EXPECT_TRUE(e->IsUpdate());
    }
}

TEST_F(Excavations, OutlineEdits) {
    SExcavation* e = Make();
    // A flagged edge pick inserts a vertex and switches to vertex editing.
    EXPECT_EQ(e->MoveTo(0x1000000, GPoint3d(0, 0, 0), false), 0x1000000u);
    EXPECT_EQ(e->Select(0x1000000, GPoint3d(2000, 5, 0), true), 2u);
    EXPECT_EQ(e->GetEditMode(), 2);
    EXPECT_EQ(e->GetFrame().GetSize(), 5);
    ExpectNear(e->GetPoint(2), GPoint3d(2000, 0, -1000));
    EXPECT_EQ(e->Select(0x1000000, GPoint3d(2000, 5, 0), false), 0x3000000u);
    EXPECT_EQ(e->Select(0x1C00000, GPoint3d(2000, 5, 0), true), 0x3000000u);
    // A flagged vertex pick removes it, down to a triangle.
    EXPECT_EQ(e->Select(2, GPoint3d(), true), kNone);
    EXPECT_EQ(e->GetFrame().GetSize(), 4);
    EXPECT_TRUE(e->RemovePoint(0, GPoint3d()));
    EXPECT_FALSE(e->RemovePoint(0, GPoint3d()));
    EXPECT_FALSE(e->RemovePoint(0x800000, GPoint3d()));
    EXPECT_EQ(e->GetFrame().GetSize(), 3);
    // Arcs: radius only on an arc; ratio always answers true.
    EXPECT_FALSE(e->SetRadius(0x1000000, 5000.0));
    EXPECT_TRUE(e->SetRatio(0x1000000, 2.0));
    EXPECT_TRUE(e->SetCurve(0x1000000, GPoint3d(3000, -500, 0)));
    EXPECT_EQ(e->GetFixPointID(), 1u);
    EXPECT_TRUE(e->SetRadius(0x1000000, 8000.0));
    EXPECT_NEAR(e->GetRadius(0x1000000), 8000.0, 1e-6);
    EXPECT_TRUE(e->SetCurve(0x1000000, GPoint3d()));
    EXPECT_FALSE(e->GetFrame().IsCircle(0));
    EXPECT_FALSE(e->SetEditMode(1));
    EXPECT_EQ(e->GetFixPointID(), 0x800000u);
}

TEST_F(Excavations, ArcOutlineSolidBulges) {
    SExcavation* e = Make();
    e->SetExcavateSlope(false);
    const double prism = 6000.0 * 6000.0 * 1000.0;
    e->SetCurve(0x1000001, GPoint3d(7000, 3000, 0));
    const SObject& s = Solid(e);
    EXPECT_GT(Volume(s), prism);
    EXPECT_NEAR(Bounds(s).x2, 7000.0, 1.0);
}

TEST_F(Excavations, MoveTurnAndCopy) {
    SExcavation* e = Make();
    e->Select(0x800000, GPoint3d(), false);
    // The picked corner goes to the point, height included.
    e->MoveTo(0x3000000, GPoint3d(100, 100, -1050), false);
    ExpectNear(e->GetPoint(0x800000), GPoint3d(100, 100, -1050));
    ExpectNear(e->GetPoint(SExcavation::kReference), GPoint3d(3100, 3100, -1050));
    EXPECT_TRUE(e->SetAngle(SRadian(90.0), GPoint3d(100, 100, 0)));
    ExpectNear(e->GetPoint(SExcavation::kReference), GPoint3d(-2900, 3100, -1050), 1e-6);
    EXPECT_NEAR(e->GetAngle().GetAngle(), SRadian(90.0).GetAngle(), 1e-9);
    SExcavation* c = Make();
    *c = *e;
    ExpectNear(c->GetPoint(SExcavation::kSlopePoint), e->GetPoint(SExcavation::kSlopePoint));
    EXPECT_NE(c->GetObjectW(1), e->GetObjectW(1));
    EXPECT_EQ(c->GetFrame().GetSize(), 4);
}

// ---- drawing and hits ----

TEST_F(Excavations, FocusOverlayAndHits) {
    platform::gfx::EnsureGuiApplication();
    SExcavation* e = Make();
    e->MakeObject();
    SView view = viewtest::TopView();
    CRecordingDC dc;
    dc.StartRecording();
    e->Draw(&dc, view, 1);
    EXPECT_TRUE(dc.Calls().empty());
    e->SetFocus(true);
    e->Draw(&dc, view, 1);
    ASSERT_FALSE(dc.Calls().empty());
    EXPECT_EQ(dc.Calls()[0].name, "Polyline");
    EXPECT_EQ(dc.Calls()[0].points.size(), 5u);
    EXPECT_EQ(dc.Calls()[0].pen.lopnStyle, static_cast<UINT>(PS_DOT));
    int lines = 0;
    for (const auto& c : dc.Calls()) lines += c.name == "LineTo";
    EXPECT_EQ(lines, 4);
    // The rectangle pick: an empty solid counts as inside.
    SExcavation* flat = Make();
    flat->SetBottomHeight(100.0);
    flat->MakeObject();
    EXPECT_TRUE(flat->IsHit(view, CRect(0, 0, 1, 1)));
    EXPECT_EQ(flat->IsHit(view, CPoint(0, 0)), kNone);
}

}  // namespace
