// The free-form others element: record and older versions, creation, slopes
// and heights, editing, mirroring, the editing overlay and its four solids.
#include <gtest/gtest.h>

#include <cmath>

#include "material/others/tests/others_testenv.h"
#include "material/others/type0others.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

using namespace otherstest;
using elementfixture::Bounds;
using elementfixture::CountFaces;
using elementfixture::Volume;

namespace {

// Point record: x, y (, z), base ID.
Golden& Pt2(Golden& g, double x, double y, DWORD id) { return g.f64(x).f64(y).u32(id); }
Golden& Pt3(Golden& g, double x, double y, double z, DWORD id) { return g.f64(x).f64(y).f64(z).u32(id); }

// A new element without a building: local coordinates are global ones.
struct Loose : SType0Others {
    Loose() { New(GPoint3d(0, 0, 1000)); }
};

TEST(Type0Record, CurrentRecordIsByteExact) {
    Loose o;
    o.m_dwMaterialID = 4;
    o.SetBaseParts(12);
    Golden mine;
    mine.u32(13).count(4);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {500.0, 0.0}, {500.0, 500.0}, {0.0, 500.0}}) Pt2(mine, x, y, 1).u8(0);
    mine.f64(0.0).u8(1);
    mine.u32(1).u32(0).u32(0);
    Pt3(mine, 250, 250, 1000, 1);
    Pt3(mine, 250, 125, 1000, 1);
    Pt3(mine, 250, 250, 500, 1);
    Pt3(mine, 250, 125, 500, 1);
    mine.u32(12);
    const Bytes got = Store(o);
    EXPECT_EQ(got, Join(CommonPart(o), mine.get()));
    SType0Others back;
    ASSERT_TRUE(Load(got, back));
    EXPECT_EQ(back.GetBaseParts(), 12);
    EXPECT_EQ(back.GetEditMode(), 1);
    EXPECT_EQ(Store(back), got);
}

// An older record of a triangle; the frame in the form of that version.
Bytes OlderRecord(SType0Others& common, DWORD version, DWORD baseParts) {
    Golden g;
    g.u32(version);
    if (version >= 11) g.i32(1);  // marker of the later older form
    g.i32(3);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {900.0, 0.0}, {0.0, 900.0}}) Pt2(g.i32(0), x, y, 1);
    g.f64(0.25);
    if (version >= 11) g.i32(1);
    g.u32(2).u32(1).u32(0);
    Pt3(g, 100, 100, 800, 1);
    Pt3(g, 200, 100, 800, 1);
    Pt3(g, 100, 100, 300, 1);
    Pt3(g, 200, 100, 300, 1);
    if (version == 12) g.u32(baseParts);
    return Join(CommonPart(common), g.get());
}

TEST(Type0Record, OlderVersionsConvertFrameCodeAndOptions) {
    struct Case {
        DWORD version;
        int baseParts;
    } cases[] = {{12, 16}, {11, 18}, {10, 18}};  // 12 stores 9 in the older numbering
    for (const Case& c : cases) {
        SType0Others common;
        common.m_dwFlag = (1u << 17) | SMaterial::kSide;
        common.m_dwFlag &= ~((1u << 21) | (1u << 23) | (1u << 18));
        const Bytes bytes = OlderRecord(common, c.version, 9);
        SType0Others o;
        o.SetSlopeType(0);
        ASSERT_TRUE(Load(bytes, o)) << c.version;
        EXPECT_EQ(o.GetBaseParts(), c.baseParts) << c.version;
        EXPECT_EQ(o.GetFrame().GetSize(), 3);
        EXPECT_TRUE(o.GetFrame().IsLoop());
        EXPECT_NEAR(o.GetFrame().GetAngle().GetRadian(), 0.25, 1e-12);
        EXPECT_EQ(o.GetEditMode(), 2);
        EXPECT_EQ(o.GetTopSlopeType(), 1);
        EXPECT_NE(o.GetFlag() & (1u << 21), 0u);
        EXPECT_NE(o.GetFlag() & (1u << 23), 0u);
        EXPECT_EQ(o.GetActiveSlope(), SType0Others::kTop1);
        ExpectNear(o.GetPoint(SType0Others::kBottom2), GPoint3d(200, 100, 300));
    }
}

TEST(Type0Record, TruncatedRecordRaises) {
    Loose o;
    Bytes b = Store(o);
    for (size_t cut : {size_t(10), b.size() - 30, b.size() - 1}) {
        Bytes part(b.begin(), b.begin() + static_cast<long>(cut));
        SType0Others back;
        EXPECT_THROW(Load(part, back), CArchiveException) << cut;
    }
}

TEST(Type0Record, OffsetSurvivesAssignmentNotStorage) {
    Loose o;
    o.SetOffset(33.0);
    o.Select(SType0Others::kBottom1, GPoint3d(), false);
    SType0Others copy;
    copy.Select(SType0Others::kBottom1, GPoint3d(), false);
    copy = o;
    EXPECT_EQ(copy.GetOffset(), 33.0);
    EXPECT_EQ(copy.GetActiveSlope(), SType0Others::kTop1);  // never carried over
    SType0Others back;
    Load(Store(o), back);
    EXPECT_EQ(back.GetOffset(), 0.0);
}

TEST(Type0Create, NewSquareAndReferencePoints) {
    OthersBuilding b;
    auto* o = b.Add<SType0Others>(b.f1);
    EXPECT_EQ(o->New(GPoint3d(0, 0, 1000)), 0x800003u);
    EXPECT_EQ(o->GetFixPointID(), 0x800003u);
    const GFrame2d g = o->GetSubFrame2d();
    liststest::ExpectPoints(g, {{0, 0}, {500, 0}, {500, 500}, {0, 500}});
    ExpectNear(o->GetPoint(SType0Others::kTop1), GPoint3d(250, 250, 1000));
    ExpectNear(o->GetPoint(SType0Others::kTop2), GPoint3d(250, 125, 1000));
    ExpectNear(o->GetPoint(SType0Others::kBottom1), GPoint3d(250, 250, 500));
    ExpectNear(o->GetPoint(SType0Others::kBottom2), GPoint3d(250, 125, 500));
    // Stored against the floor's top level (base point 1 at 3000).
    EXPECT_EQ(o->GetReferencePoint(0).id, 1u);
    EXPECT_NEAR(o->GetReferencePoint(0).z, -2000.0, 1e-9);
    EXPECT_EQ(o->GetTopSlopeValue(), 0.0);
    EXPECT_EQ(o->GetEditMode(), 1);
    EXPECT_EQ(o->GetHollowOutPartsCheckStates(), std::vector<int>(28, 1));
    EXPECT_FALSE(o->IsLid());
    EXPECT_TRUE(o->IsBottom() && o->IsSide() && o->IsConcrete());
    auto* f = b.Add<SType0Others>(b.fFnd);
    f->New(GPoint3d(0, 0, 0));
    EXPECT_FALSE(f->IsBottom());
}

TEST(Type0Slopes, ValueAndAngleSetters) {
    Loose o;
    EXPECT_TRUE(o.SetTopSlopeValue(0.1));  // plan length 125, level: set falling
    EXPECT_NEAR(o.GetPoint(SType0Others::kTop2).z, 1000 - 12.5, 1e-9);
    EXPECT_NEAR(o.GetTopSlopeValue(), -0.1, 1e-12);
    EXPECT_TRUE(o.SetTopSlopeValue(0.2));  // falling stays falling
    EXPECT_NEAR(o.GetPoint(SType0Others::kTop2).z, 1000 - 25.0, 1e-9);
    // The top plane falls towards top point 2 (−y) and is level across it.
    EXPECT_NEAR(o.GetPoint(0).z, 1000 - 250 * 0.2, 1e-9);
    EXPECT_NEAR(o.GetPoint(6).z, 1000 + 250 * 0.2, 1e-9);
    EXPECT_NEAR(o.GetPoint(4).z, o.GetPoint(6).z, 1e-9);
    EXPECT_TRUE(o.SetTopSlopeAngle(SRadian(0.0)));
    ExpectNear(o.GetPoint(SType0Others::kTop2), GPoint3d(375, 250, 975));
    EXPECT_NEAR(o.GetTopSlopeAngle().GetAngle(), 0.0, 1e-9);
    EXPECT_FALSE(o.SetTopSlopeType(1));
    EXPECT_FALSE(o.SetSlopeType(1));
    // Through the active slope: selecting a bottom point makes it active.
    o.Select(SType0Others::kBottom2, GPoint3d(), false);
    EXPECT_EQ(o.GetActiveSlope(), SType0Others::kBottom1);
    EXPECT_TRUE(o.SetSlopeValue(0.5));
    EXPECT_NEAR(o.GetBottomSlopeValue(), -0.5, 1e-12);
    EXPECT_NEAR(o.GetSlopeValue(), -0.5, 1e-12);
}

TEST(Type0Slopes, ArcTypeSlopeRefusedBelowThePlanLength) {
    // Slope types arrive only from stored records.
    Loose o;
    Bytes stored = Store(o);
    const size_t typeAt = stored.size() - 4 - 4 * 28 - 8;  // top slope type
    stored[typeAt] = 1;
    SType0Others t;
    ASSERT_TRUE(Load(stored, t));
    ASSERT_EQ(t.GetTopSlopeType(), 1);
    EXPECT_FALSE(t.SetTopSlopeValue(100.0));  // h = 125 > 100
    EXPECT_TRUE(t.SetTopSlopeValue(125.0));
    EXPECT_NEAR(t.GetPoint(SType0Others::kTop2).z, 1000 - 125.0, 1e-9);
}

TEST(Type0Heights, RefusedWithinTheTolerance) {
    Loose o;
    EXPECT_FALSE(o.SetTopHeight(500.0001));
    EXPECT_TRUE(o.SetTopHeight(500.001));
    EXPECT_NEAR(o.GetPoint(SType0Others::kTop2).z, 500.001, 1e-9);
    EXPECT_FALSE(o.SetBottomHeight(500.001 - 0.0001));
    EXPECT_TRUE(o.SetBottomHeight(100.0));
    EXPECT_NEAR(o.GetPoint(SType0Others::kBottom2).z, 100.0, 1e-9);
    EXPECT_EQ(o.GetBottomHeight(), 100.0);
}

TEST(Type0Edit, VerticesArcsAndSelection) {
    Loose o;
    o.SetEditMode(2);
    EXPECT_EQ(o.GetFixPointID(), 0u);
    EXPECT_FALSE(o.RemovePoint(0x800000, GPoint3d()));
    EXPECT_TRUE(o.RemovePoint(2, GPoint3d()));
    EXPECT_EQ(o.GetFrame().GetSize(), 3);
    EXPECT_FALSE(o.RemovePoint(2, GPoint3d()));
    // An edge with the flag inserts; a vertex with the flag removes.
    EXPECT_EQ(o.Select(SMaterial::MakeLineID(0), GPoint3d(250, 0, 0), true), 2u);
    EXPECT_EQ(o.GetFrame().GetSize(), 4);
    EXPECT_EQ(o.Select(2, GPoint3d(), true), 0x7fffffffu);
    EXPECT_EQ(o.GetFrame().GetSize(), 3);
    EXPECT_EQ(o.Select(SMaterial::MakeLineID(0), GPoint3d(), false), 0x3000000u);
    // SetCurve: an arc through the point, then straight again.
    EXPECT_TRUE(o.SetCurve(SMaterial::MakeLineID(0), GPoint3d(250, -100, 0)));
    EXPECT_TRUE(o.GetFrame().IsCircle(0));
    EXPECT_EQ(o.GetFixPointID(), 1u);
    EXPECT_GT(o.GetRadius(SMaterial::MakeLineID(0)), 0.0);
    EXPECT_TRUE(o.SetRadius(SMaterial::MakeLineID(0), 1000.0));
    EXPECT_NEAR(o.GetRadius(SMaterial::MakeLineID(0)), 1000.0, 1e-6);
    EXPECT_FALSE(o.SetRadius(SMaterial::MakeLineID(1), 1000.0));
    const SArray<DWORD> ids = o.GetIDs(0, SMaterial::kPoint);
    const std::vector<DWORD> want = {0, 1, 2, 4, 0xC00000, 0xC00001, 0xC00002, 0xC00003};
    EXPECT_EQ(Ids(ids), want);
    const SArray<DWORD> menu = o.GetMenuIDs(SMaterial::MakeLineID(0));
    EXPECT_EQ(Ids(menu),
              (std::vector<DWORD>{32800, 32802, 32803, 32804, 32782}));
    const SArray<DWORD> slope = o.GetMenuIDs(SType0Others::kTopSlopeLine);
    EXPECT_EQ(Ids(slope),
              (std::vector<DWORD>{32782, 32842, 32843}));
    EXPECT_TRUE(o.SetCurve(SMaterial::MakeLineID(0), GPoint3d()));
    EXPECT_FALSE(o.GetFrame().IsCircle(0));
    EXPECT_EQ(o.GetFixPointID(), 0u);
}

TEST(Type0Edit, ReferencePointMovesAndElementMove) {
    Loose o;
    const GPoint3d top1 = o.GetPoint(SType0Others::kTop1);
    o.MoveTo(SType0Others::kTop2, GPoint3d(top1.x, top1.y, 0), false);  // onto top 1 in plan
    ExpectNear(o.GetPoint(SType0Others::kTop2), GPoint3d(250, 125, 1000));
    o.MoveTo(SType0Others::kTop1, GPoint3d(300, 300, 1100), false);
    ExpectNear(o.GetPoint(SType0Others::kTop2), GPoint3d(300, 175, 1100));
    // Moving the element by its fix point moves every point in height too.
    o.Select(0x800000, GPoint3d(), false);
    o.MoveTo(0x3000000, GPoint3d(100, 0, 1200), false);
    ExpectNear(o.GetPoint(SType0Others::kBottom1), GPoint3d(350, 250, 600));
    ExpectNear(o.GetPoint(0x800000), GPoint3d(100, 0, 1200));
}

TEST(Type0Edit, RectangleHandleStretchesOutlineAndReferencePoints) {
    Loose o;
    o.MoveTo(0x800003, GPoint3d(1000, 1000, 0), false);
    liststest::ExpectPoints(o.GetSubFrame2d(), {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    ExpectNear(o.GetPoint(SType0Others::kTop1), GPoint3d(500, 500, 1000));
    ExpectNear(o.GetPoint(SType0Others::kTop2), GPoint3d(500, 250, 1000));
    // A handle that leaves no width changes nothing but still marks.
    o.SetUpdate(false);
    o.MoveTo(0x800003, GPoint3d(0, 800, 0), false);
    liststest::ExpectPoints(o.GetSubFrame2d(), {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    EXPECT_TRUE(o.IsUpdate());
}

TEST(Type0Edit, FixPointsAndParentPoints) {
    Loose o;
    GPoints2d pts;
    EXPECT_EQ(o.GetFixPoints(pts, 0x800000), 1);
    EXPECT_EQ(pts[0], GPoint2d(500, 500));
    pts.RemoveAll();
    EXPECT_EQ(o.GetFixPoints(pts, SType0Others::kBottom2), 1);
    EXPECT_EQ(pts[0], GPoint2d(250, 250));
    o.SetEditMode(2);
    pts.RemoveAll();
    EXPECT_EQ(o.GetFixPoints(pts, 0), 2);
    EXPECT_EQ(pts[0], GPoint2d(0, 500));
    EXPECT_EQ(pts[1], GPoint2d(500, 0));
    EXPECT_EQ(o.GetParentPointID(SType0Others::kTop2), 1u);
    EXPECT_EQ(o.GetParentPointID(2), 1u);
}

TEST(Type0Mirror, RectangleMirroredKeepsShapeAndFindsTheFixPoint) {
    Loose src;
    Loose o;
    o.Mirroring(src, GPoint3d(1000, 0, 0), GPoint3d(1000, 100, 0), GVector3d(0, 0, 1));
    const GFrame2d g = o.GetSubFrame2d();
    SRect2d r;
    g.GetRect(r);
    EXPECT_NEAR(r.left, 1500, 1e-6);
    EXPECT_NEAR(r.right, 2000, 1e-6);
    ExpectNear(o.GetPoint(0x800000), GPoint3d(1500, 0, 1000));
    ExpectNear(o.GetPoint(SType0Others::kTop1), GPoint3d(1750, 250, 1000));
    ExpectNear(o.GetPoint(SType0Others::kTop2), GPoint3d(1750, 125, 1000));
    EXPECT_EQ(o.GetFixPointID(), 0x800002u);  // the image of corner 3 at (500, 500)
    EXPECT_TRUE(o.IsUpdate());
}

TEST(Type0Draw, FocusOverlayOnly) {
    platform::gfx::EnsureGuiApplication();
    Loose o;
    SView view = viewtest::TopView();
    CRecordingDC dc;
    dc.StartRecording();
    o.Draw(&dc, view, 1);
    EXPECT_TRUE(dc.Calls().empty());
    o.SetFocus(true);
    dc.m_bPrinting = true;
    o.Draw(&dc, view, 1);
    EXPECT_TRUE(dc.Calls().empty());
    dc.m_bPrinting = false;
    o.Draw(&dc, view, 1);
    ASSERT_FALSE(dc.Calls().empty());
    EXPECT_EQ(dc.Calls()[0].name, "Polyline");
    EXPECT_EQ(dc.Calls()[0].points.size(), 5u);
    EXPECT_EQ(dc.Calls()[0].pen.lopnStyle, static_cast<UINT>(PS_DOT));
    int lines = 0;
    for (const auto& c : dc.Calls())
        if (c.name == "LineTo") {
            ++lines;
            EXPECT_EQ(c.pen.lopnStyle, static_cast<UINT>(PS_SOLID));
        }
    EXPECT_EQ(lines, 8);  // two slope lines with arrow heads
    dc.ClearCalls();
    view.SetViewType(1);
    o.Draw(&dc, view, 1);
    for (const auto& c : dc.Calls()) EXPECT_NE(c.name, "Polyline");
}

// ---- solids ----

struct Type0Solids : ::testing::Test {
    OthersBuilding b;
    SType0Others* o = nullptr;
    void SetUp() override {
        b.list.m_UnderConcrete.SetBrokenStoneThickness(8, 100.0);
        o = Make();
    }
    SType0Others* Make() {
        auto* e = b.Add<SType0Others>(b.fSL);
        e->New(GPoint3d(0, 0, 0));
        return e;
    }
    const SObject& Solid(SType0Others* e, int kind) { return *e->GetObjectW(kind); }
};

TEST_F(Type0Solids, BodyOfTheSquare) {
    o->MakeObject();
    const SObject& body = Solid(o, 0);
    EXPECT_NEAR(Volume(body), 1.25e8, 1.0);
    EXPECT_EQ(body.m_faces.GetSize(), 6);
    EXPECT_EQ(CountFaces(body, kFaceSide, 1, 0), 4);
    EXPECT_EQ(CountFaces(body, kFaceLid, 0), 1);
    EXPECT_EQ(CountFaces(body, kFaceBottom, 1), 1);
    EXPECT_TRUE(Solid(o, 1).IsEmpty());  // earthwork off
}

TEST_F(Type0Solids, ArcEdgeGivesCurvedSideFaces) {
    o->SetCurve(SMaterial::MakeLineID(0), GPoint3d(250, -100, 0));
    o->MakeObject();
    EXPECT_GT(CountFaces(Solid(o, 0), kFaceSide, -1, 1), 2);
    EXPECT_EQ(CountFaces(Solid(o, 0), kFaceSide, -1, 0), 3);
}

TEST_F(Type0Solids, LayersUnderTheBody) {
    o->SetEarthWork(true);
    o->SetExcavateExtra(false);
    o->MakeObject();
    EXPECT_NEAR(Volume(Solid(o, 2)), 500.0 * 500 * 50, 1.0);
    EXPECT_NEAR(Volume(Solid(o, 3)), 500.0 * 500 * 100, 1.0);
    const SRect3d r2 = Bounds(Solid(o, 2)), r3 = Bounds(Solid(o, 3));
    EXPECT_NEAR(r2.z1, -550, 1e-6);
    EXPECT_NEAR(r2.z2, -500, 1e-6);
    EXPECT_NEAR(r3.z1, -650, 1e-6);
    EXPECT_NEAR(r3.z2, -550, 1e-6);
    // Widened by 100 at every edge, the corners mitred.
    o->SetExcavateExtra(true);
    o->MakeObject();
    EXPECT_NEAR(Volume(Solid(o, 2)), 700.0 * 700 * 50, 1.0);
    EXPECT_NEAR(Volume(Solid(o, 3)), 700.0 * 700 * 100, 1.0);
    EXPECT_NEAR(Bounds(Solid(o, 3)).x1, -100, 1e-6);
    EXPECT_GT(CountFaces(Solid(o, 3), kFaceSide, 1), 0);
    // Broken stone off: a flat solid.
    o->SetBrokenStone(false);
    o->MakeObject();
    EXPECT_NEAR(Volume(Solid(o, 3)), 0.0, 1e-6);
}

TEST_F(Type0Solids, ExcavationWidensByWorkingSpaceAndSlope) {
    o->SetEarthWork(true);
    o->MakeObject();
    // Depth 650 (0 down to −500 − 50 − 100): width 300, slope 0.3.
    const double a1 = 1100.0 * 1100.0, a2 = 1490.0 * 1490.0;
    EXPECT_NEAR(Volume(Solid(o, 1)), 650.0 / 3.0 * (a1 + a2 + std::sqrt(a1 * a2)), 10.0);
    const SRect3d r = Bounds(Solid(o, 1));
    EXPECT_NEAR(r.x1, -495, 1e-6);
    EXPECT_NEAR(r.z1, -650, 1e-6);
    EXPECT_NEAR(r.z2, 0, 1e-6);
    EXPECT_EQ(Solid(o, 1).m_baseParts, 25);
    // Above the ground level without sub-base layers: nothing to dig.
    o->SetTopHeight(1500);
    o->SetBottomHeight(1000);
    o->MakeObject();
    EXPECT_NEAR(Bounds(Solid(o, 1)).z1, 1000 - 150, 1e-6);
    o->SetLevelingConcrete(false);
    o->SetBrokenStone(false);
    o->MakeObject();
    EXPECT_TRUE(Solid(o, 1).IsEmpty());
}

TEST_F(Type0Solids, ClockwiseOutlineWithAnArcWidensOutwardToo) {
    auto make = [&](bool cw) {
        GFrame2d g;
        const std::vector<GPoint2d> ccw = {{0, 0}, {500, 0}, {500, 500}, {0, 500}};
        const std::vector<GPoint2d> back = {{0, 0}, {0, 500}, {500, 500}, {500, 0}};
        for (const GPoint2d& p : cw ? back : ccw) g.Add(p);
        g.InsertCircle(cw ? 3 : 0, GPoint2d(250, -100), 1.0);  // the edge on y = 0 bulges to −y
        auto* e = b.Add<SType0Others>(b.fSL);
        e->AddSubNew(g, GPoint3d(250, 250, 0), GPoint3d(250, 125, 0));
        e->SetEarthWork(true);
        e->MakeObject();
        return e;
    };
    SType0Others* a = make(false);
    SType0Others* c = make(true);
    for (int k = 1; k < 4; ++k) {
        EXPECT_NEAR(Volume(Solid(c, k)), Volume(Solid(a, k)), 1.0) << k;
        EXPECT_NEAR(Bounds(Solid(c, k)).y1, Bounds(Solid(a, k)).y1, 1e-6) << k;
    }
    EXPECT_GT(Volume(Solid(a, 2)), 700.0 * 700 * 50);
}

TEST_F(Type0Solids, ClockwiseOutlineGivesTheSameEarthwork) {
    o->SetEarthWork(true);
    o->MakeObject();
    auto* cw = b.Add<SType0Others>(b.fSL);
    GFrame2d g;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 500.0}, {500.0, 500.0}, {500.0, 0.0}}) g.Add(GPoint2d(x, y));
    cw->AddSubNew(g, GPoint3d(250, 250, 0), GPoint3d(250, 125, 0));
    cw->SetEarthWork(true);
    cw->MakeObject();
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(Volume(Solid(cw, k)), Volume(Solid(o, k)), 1.0) << k;
        const SRect3d a = Bounds(Solid(cw, k)), c = Bounds(Solid(o, k));
        EXPECT_TRUE(a == c) << k;
    }
}

}  // namespace

namespace {

TEST(Type0Parent, ReParentingKeepsEveryPointInPlace) {
    OthersBuilding b;
    auto* parent = b.Add<SType0Others>(b.f1);
    parent->New(GPoint3d(-2000, -2000, 3000));
    parent->SetAngle(SRadian(30.0), GPoint3d(-2000, -2000, 3000));
    auto* o = b.Add<SType0Others>(b.f1);
    o->New(GPoint3d(100, 200, 2500));
    o->SetCurve(SMaterial::MakeLineID(1), GPoint3d(700, 450, 0));
    ExpectReparentKeepsPoints(*o, *parent);
}

}  // namespace
