// The precast slab panel: its record, thickness and eaves rules, the slope
// model, the panel derived under an ordinary slab, handles, copying and
// the body for every eaves combination.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "material/edit/fuzz/edit_session.h"
#include "material/element/tests/model_snapshot.h"
#include "material/lists/tests/lists_testenv.h"
#include "material/slab/slabpc.h"
#include "material/slab/tests/slab_fixture.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

using namespace slabtest;
using liststest::Bytes;
using liststest::Golden;

namespace {

constexpr int kLid = 0, kBottom = 1, kSide = 2;

GFrame2d RectFrame(double x0, double y0, double x1, double y1) {
    GFrame2d f;
    f.Add(GPoint2d(x0, y0));
    f.Add(GPoint2d(x1, y0));
    f.Add(GPoint2d(x1, y1));
    f.Add(GPoint2d(x0, y1));
    f.SetLoop(true);
    return f;
}

// ---- record ----

struct Record : ::testing::Test {
    SSlabPC pc;
    void SetUp() override {
        pc.m_dwMaterialID = 5;
        pc.m_dwListID = 2;
        pc.m_dwFloorID = 1;
        pc.m_dwFixPointID = 0x800000;
        pc.m_nEditMode = 2;
        pc.m_Frame.Add(LPoint2d(0, 0, 0));
        pc.m_Frame.Add(LPoint2d(3000, 0, 0));
        pc.m_Frame.Add(LPoint2d(3000, 2000, 4));
        pc.m_SlopePoint1 = LPoint3d(10, 20, 2780, 0);
        pc.m_SlopePoint2 = LPoint3d(3010, 20, 2700, 4);
        pc.m_dThickness = 60;
        pc.m_nEavesTop = 1;
        pc.m_nEavesBottom = 1;
        pc.m_dOffset = 33;        // not stored
        pc.m_bMirrored = true;    // not stored
    }
    Bytes Common() { return liststest::Store([&](CArchive& ar) { pc.SMaterial::Serialize(ar); }); }
    Bytes Body(DWORD version) {
        Golden g;
        g.bytes(Common()).u32(version).i32(2);
        g.count(3);
        g.f64(0).f64(0).u32(0).u8(0);
        g.f64(3000).f64(0).u32(0).u8(0);
        g.f64(3000).f64(2000).u32(4).u8(0);
        g.f64(0).u8(1);  // angle, closed
        g.f64(10).f64(20).f64(2780).u32(0);
        g.f64(3010).f64(20).f64(2700).u32(4);
        g.f64(60).i32(1).i32(1);
        return g.get();
    }
    std::unique_ptr<SSlabPC> Read(const Bytes& bytes) {
        auto s = std::make_unique<SSlabPC>();
        EXPECT_TRUE(liststest::Load(bytes, [&](CArchive& ar) { s->Serialize(ar); }));
        return s;
    }
};

TEST_F(Record, GoldenBytesRoundTripAndEveryVersionReadsTheSameFields) {
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { pc.Serialize(ar); }), Body(10));
    for (DWORD v : {10u, 1u, 9u, 11u, 99u}) {
        auto read = Read(Body(v));
        ASSERT_EQ(read->m_Frame.GetSize(), 3) << v;
        EXPECT_EQ(read->m_Frame.GetPoint(2).id, 4u);
        EXPECT_EQ(read->m_SlopePoint2, LPoint3d(3010, 20, 2700, 4));
        EXPECT_EQ(read->GetThickness(), 60);
        EXPECT_EQ(read->GetEavesTop(), 1);
        EXPECT_EQ(read->GetEavesBottom(), 1);
        EXPECT_EQ(read->GetEditMode(), 2);
        EXPECT_EQ(read->GetOffset(), 0);
        EXPECT_FALSE(read->IsMirrored());
        // Written back always as the current version.
        EXPECT_EQ(liststest::Store([&](CArchive& ar) { read->Serialize(ar); }), Body(10)) << v;
    }
}

TEST_F(Record, DamagedRecordsRaise) {
    const Bytes whole = Body(10);
    for (size_t cut : {whole.size() - 1, whole.size() - 30, Common().size() + 6}) {
        Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        SSlabPC b;
        EXPECT_ANY_THROW(liststest::Load(part, [&](CArchive& ar) { b.Serialize(ar); })) << cut;
    }
    Golden huge;
    huge.bytes(Common()).u32(10).i32(2).count(0x7ffffff0);
    SSlabPC c;
    EXPECT_ANY_THROW(liststest::Load(huge, [&](CArchive& ar) { c.Serialize(ar); }));
}

TEST(SlabPCInContainer, MadeForItsCodeAndRebuiltAfterLoading) {
    SlabBuilding b;
    SMaterial* m = b.ms.MakeMaterial(9, 0, b.f1, b.s150);
    ASSERT_NE(dynamic_cast<SSlabPC*>(m), nullptr);
    auto* pc = static_cast<SSlabPC*>(m);
    EXPECT_EQ(pc->GetBaseParts(), 9);
    EXPECT_EQ(pc->GetParts(), 12);
    ASSERT_TRUE(pc->NewDirect(RectFrame(0, 0, 3000, 2000), GPoint3d(0, 1000, 500), GPoint3d(3000, 1000, 500), 1, 0));
    pc->SetThickness(60);
    b.ms.Add(pc);
    const Bytes stored = liststest::Store([&](CArchive& ar) { b.ms.Serialize(ar); });
    SMaterials back;
    back.Setup(&b.list);
    ASSERT_TRUE(liststest::Load(stored, [&](CArchive& ar) { back.Serialize(ar); }));
    ASSERT_EQ(back.GetSize(), 1);
    auto* read = dynamic_cast<SSlabPC*>(back.GetDataByIndex(0));
    ASSERT_NE(read, nullptr);
    read->MakeObject();
    EXPECT_NEAR(Volume(*read->GetObjectW(0)), 3000.0 * 2000.0 * 60.0, 1.0);
}

// The slab row a precast slab uses stays as the row of a slab does: the
// slab sharing it deleted, then the row as a program deletes one (marked,
// kept when the elements answer that it is used, purged), the precast slab
// is still made, with its body, also once saved and reopened.
TEST(SlabPCInContainer, KeepsTheSlabRowItUses) {
    SlabBuilding b;
    b.list.m_Entity.InitialUpdate();  // every row named, as in a building opened
    SNormalSlab* slab = b.Rect(b.f1, b.s150, 0, 0, 4000, 3000, 3000);
    auto* pc = b.Add<SSlabPC>(b.f1, b.s150);
    ASSERT_TRUE(pc->NewDirect(slab, 60));
    slab->Delete();
    modelsnapshot::Refresh(b.ms, true);
    modelsnapshot::Options bodies;
    bodies.bodies = true;
    const modelsnapshot::Snapshot before = modelsnapshot::Take(b.list, b.ms, bodies);
    ASSERT_EQ(before.elements.size(), 1u);
    ASSERT_NEAR(before.elements.at(pc->GetMaterialID()).volume, 4000.0 * 3000.0 * 60.0, 1.0);

    b.list.m_Slab.Delete(b.s150);
    EXPECT_TRUE(b.ms.CancelDeleteList());
    b.list.RemoveList();
    b.list.ReleaseUpdate();
    modelsnapshot::Refresh(b.ms);
    EXPECT_TRUE(pc->IsMaking());
    EXPECT_EQ(modelsnapshot::Differences(before, modelsnapshot::Take(b.list, b.ms, bodies)), "");

    SList again;
    SMaterials back;
    ASSERT_TRUE(editsession::Reread(b.list, b.ms, again, back));
    modelsnapshot::Refresh(back, true);
    EXPECT_EQ(modelsnapshot::Differences(before, modelsnapshot::Take(again, back, bodies)), "") << "reopened";
}

// ---- data rules ----

TEST(SlabPCData, ThicknessEavesAndOffset) {
    SSlabPC pc;
    for (double bad : {0.0, -5.0, 10000.5, std::nan("")}) EXPECT_FALSE(pc.SetThickness(bad)) << bad;
    EXPECT_EQ(pc.GetThickness(), 0);
    EXPECT_FALSE(pc.IsUpdate());
    EXPECT_TRUE(pc.SetThickness(10000));
    EXPECT_EQ(pc.GetThickness(), 10000);
    EXPECT_TRUE(pc.IsUpdate());
    pc.SetUpdate(false);
    EXPECT_TRUE(pc.SetThickness(10000));
    EXPECT_FALSE(pc.IsUpdate());

    EXPECT_EQ(pc.GetEavesTop(), 1);
    EXPECT_EQ(pc.GetEavesBottom(), 0);
    EXPECT_FALSE(pc.SetEavesType(0, 1));
    EXPECT_FALSE(pc.SetEavesType(2, 0));
    EXPECT_TRUE(pc.SetEavesBottom(1));
    EXPECT_EQ(pc.GetEavesBottom(), 1);
    EXPECT_FALSE(pc.SetEavesTop(0));  // would leave (0, 1)
    EXPECT_TRUE(pc.SetEavesType(0, 0));

    pc.SetUpdate(false);
    EXPECT_TRUE(pc.SetOffset(-12.5));
    EXPECT_EQ(pc.GetOffset(), -12.5);
    EXPECT_TRUE(pc.IsUpdate());
}

TEST(SlabPCData, PlaneSlopeOnly) {
    SlabBuilding b;
    auto* pc = b.Add<SSlabPC>(b.f1, b.s150);
    ASSERT_TRUE(pc->NewDirect(RectFrame(0, 0, 3000, 2000), GPoint3d(0, 0, 100), GPoint3d(3000, 4000, 0), 2, 0));
    EXPECT_EQ(pc->GetSlopeType(), 0);
    EXPECT_FALSE(pc->SetSlopeType(1));
    EXPECT_NEAR(pc->GetSlopeValue(), 100.0 / 5000.0, 1e-12);
    // P2 above P1 stays above.
    pc->MovePointUL(SSlabPC::kSlopePoint2, GPoint3d(3000, 4000, 300), false);
    EXPECT_TRUE(pc->SetSlopeValue(0.1));
    EXPECT_NEAR(pc->GetP2().z, 100 + 500, 1e-9);
    EXPECT_NEAR(pc->GetSlopeValue(), -0.1, 1e-12);
    // P2 below P1 stays below.
    pc->MovePointUL(SSlabPC::kSlopePoint2, GPoint3d(3000, 4000, 0), false);
    EXPECT_TRUE(pc->SetSlopeValue(0.1));
    EXPECT_NEAR(pc->GetP2().z, 100 - 500, 1e-9);
    // The second slope point never falls on the first in plan.
    pc->MovePointUL(SSlabPC::kSlopePoint2, GPoint3d(0.00005, 0, 50), false);
    EXPECT_NEAR(pc->GetP2().x, 3000, 1e-9);
    EXPECT_EQ(pc->New(GPoint3d(1, 2, 3)), SMaterial::kNone);
    EXPECT_TRUE(pc->IsMaking());
    EXPECT_EQ(pc->GetListIDs().GetSize(), b.list.m_Slab.GetSize());
    pc->m_dwListID = 12345;
    EXPECT_FALSE(pc->IsMaking());
}

TEST(SlabPCData, DirectCreationChecksAndClearsFormworkFlags) {
    SSlabPC pc;
    pc.SetLid(true);
    pc.SetSide(true);
    pc.SetBottom(true);
    const GFrame2d rect = RectFrame(0, 0, 3000, 2000);
    EXPECT_FALSE(pc.NewDirect(rect, GPoint3d(0, 0, 0), GPoint3d(0, 0, 10), 2, 0));  // same plan point
    EXPECT_FALSE(pc.NewDirect(rect, GPoint3d(0, 0, 0), GPoint3d(10, 0, 0), 3, 0));  // bad mode
    GFrame2d open = rect;
    open.SetLoop(false);
    EXPECT_FALSE(pc.NewDirect(open, GPoint3d(0, 0, 0), GPoint3d(10, 0, 0), 2, 0));
    EXPECT_TRUE(pc.IsLid());
    ASSERT_TRUE(pc.NewDirect(rect, GPoint3d(0, 0, 0), GPoint3d(10, 0, 0), 1, 0));
    EXPECT_FALSE(pc.IsLid());
    EXPECT_FALSE(pc.IsSide());
    EXPECT_FALSE(pc.IsBottom());
    EXPECT_EQ(pc.GetEditMode(), 1);
    EXPECT_EQ(pc.GetFixPointID(), SSlabPC::kRectHandle);
}

// ---- derived from an ordinary slab ----

struct Derived : ::testing::Test {
    SlabBuilding b;
    DWORD s200flat = b.AddSlab(u"S20F", 0, 200.0, 200.0);
};

TEST_F(Derived, FlatSlabPutsThePanelAtTheUnderside) {
    SNormalSlab* s = b.Rect(b.f1, s200flat, 0, 0, 4000, 3000, 3000);
    s->SetExtraBottom(20);
    s->SetEavesType(1, 1);
    auto* pc = b.Add<SSlabPC>(b.f1, s200flat);
    ASSERT_TRUE(pc->NewDirect(s, 60));
    EXPECT_NEAR(pc->GetP1().z, 2780, 1e-9);
    EXPECT_NEAR(pc->GetP2().z, 2780, 1e-9);
    EXPECT_NEAR(pc->GetTopHeight(), 2780, 1e-9);
    EXPECT_EQ(pc->GetThickness(), 60);
    EXPECT_EQ(pc->GetFixPointID(), SSlabPC::kRectHandle);
    EXPECT_EQ(pc->GetEavesBottom(), 1);
    EXPECT_EQ(pc->GetEditMode(), s->GetEditMode());
    const GFrame2d f = pc->GetFrame();
    ASSERT_EQ(f.GetSize(), 4);
    EXPECT_NEAR(f.GetPoint(2).x, 4000, 1e-9);
    EXPECT_NEAR(f.GetPoint(2).y, 3000, 1e-9);
    pc->MakeObject();
    const SRect3d r = Bounds(*pc->GetObjectW(0));
    EXPECT_NEAR(r.z1, 2780, 1e-6);
    EXPECT_NEAR(r.z2, 2840, 1e-6);
}

TEST_F(Derived, RefusalsAndSlabWithoutType) {
    SNormalSlab* s = b.Rect(b.f1, s200flat, 0, 0, 4000, 3000, 3000);
    SSlabPC pc;
    EXPECT_FALSE(pc.NewDirect(s, 0));
    EXPECT_FALSE(pc.NewDirect(s, -1));
    EXPECT_FALSE(pc.NewDirect(nullptr, 50));
    s->SetSlopeType(1);
    EXPECT_FALSE(pc.NewDirect(s, 60));
    EXPECT_EQ(pc.GetFrame().GetSize(), 0);
    EXPECT_EQ(pc.GetThickness(), 0);
    // Without a slab type the slope points are taken over unchanged.
    s->SetSlopeType(0);
    s->m_dwListID = 9999;
    auto* p2 = b.Add<SSlabPC>(b.f1);
    ASSERT_TRUE(p2->NewDirect(s, 60));
    EXPECT_NEAR(p2->GetP1().z, 3000, 1e-9);
}

TEST_F(Derived, SlopingAndTaperedSlabs) {
    // Sloping down towards +x by 400 over 4000: the points move down the
    // slope's normal by the depth.
    SNormalSlab* s = b.Rect(b.f1, s200flat, 0, 0, 4000, 3000, 0);
    s->MovePointUL(SNormalSlab::kSlopePoint2, GPoint3d(4000, 1500, -400), false);
    auto* pc = b.Add<SSlabPC>(b.f1, s200flat);
    ASSERT_TRUE(pc->NewDirect(s, 60));
    const double c = 4000.0 / std::hypot(4000.0, 400.0), sn = 400.0 / std::hypot(4000.0, 400.0);
    ExpectNear(pc->GetP1(), GPoint3d(-200 * sn, 1500, -200 * c));
    ExpectNear(pc->GetP2(), GPoint3d(4000 - 200 * sn, 1500, -400 - 200 * c));

    // Tapered type 1 from 200 at the start to 100 at the far side.
    SNormalSlab* t = b.Rect(b.f1, b.s200, 0, 0, 4000, 3000, 1000);
    ASSERT_TRUE(t->SetTaperedType(1));
    auto* pt = b.Add<SSlabPC>(b.f1, b.s200);
    ASSERT_TRUE(pt->NewDirect(t, 50));
    EXPECT_NEAR(pt->GetP1().z, 800, 1e-9);
    EXPECT_NEAR(pt->GetP2().z, 900, 1e-9);
    // Tapered type 0 keeps the start thickness at both points.
    ASSERT_TRUE(t->SetTaperedType(0));
    ASSERT_TRUE(pt->NewDirect(t, 50));
    EXPECT_NEAR(pt->GetP2().z, 800, 1e-9);
}

// ---- handles and copying ----

TEST(SlabPCHandles, IDsPointsAndCopies) {
    SlabBuilding b;
    auto* pc = b.Add<SSlabPC>(b.f1, b.s150);
    ASSERT_TRUE(pc->NewDirect(RectFrame(0, 0, 3000, 2000), GPoint3d(0, 0, 700), GPoint3d(3000, 0, 700), 2, 0));
    EXPECT_EQ(pc->GetIDs(0, SMaterial::kPoint).GetSize(), 4 + 2);
    EXPECT_EQ(pc->GetIDs(4, SMaterial::kPoint).GetSize(), 2);  // outline handles not in mode 4
    EXPECT_EQ(pc->GetIDs(3, SMaterial::kLine).GetSize(), 4 + 1);
    EXPECT_EQ(pc->GetIDs(0, SMaterial::kAllKinds).GetSize(), 6 + 5 + 1);
    ExpectNear(pc->GetPoint(SMaterial::MakePointID(4)), GPoint3d(3000, 2000, 700));
    ExpectNear(pc->GetPoint(SSlabPC::kRectHandle + 3), GPoint3d(3000, 2000, 700));
    EXPECT_EQ(pc->GetLine(SSlabPC::kSlopeLine).GetSize(), 2);
    EXPECT_EQ(pc->GetObjectW(1), nullptr);
    EXPECT_TRUE(pc->IsMakeObject(0));
    EXPECT_FALSE(pc->IsMakeObject(1));

    pc->SetThickness(75);
    pc->SetOffset(5);
    pc->SetEavesType(0, 0);
    pc->Mirroring(*pc, GPoint3d(0, 5000, 0), GPoint3d(1000, 5000, 0), GVector3d(0, 0, 1));
    EXPECT_TRUE(pc->IsMirrored());
    ExpectNear(pc->GetP1(), GPoint3d(0, 10000, 700));
    SSlabPC copy;
    copy = *pc;
    EXPECT_EQ(copy.GetThickness(), 75);
    EXPECT_EQ(copy.GetOffset(), 5);
    EXPECT_EQ(copy.GetEavesTop(), 0);
    EXPECT_TRUE(copy.IsMirrored());
    EXPECT_EQ(copy.GetFrame().GetSize(), 4);
    pc->Mirroring(*pc, GPoint3d(0, 5000, 0), GPoint3d(1000, 5000, 0), GVector3d(0, 0, 1));
    EXPECT_FALSE(pc->IsMirrored());
    ExpectNear(pc->GetP1(), GPoint3d(0, 0, 700));
}

TEST(SlabPCHandles, EditingVerticesArcsRectangleAndMoves) {
    SlabBuilding b;
    auto* pc = b.Add<SSlabPC>(b.f1, b.s150);
    EXPECT_EQ(pc->AddSubNew(RectFrame(0, 0, 3000, 2000), GPoint3d(0, 0, 700), GPoint3d(3000, 0, 700)), 0u);
    EXPECT_EQ(pc->GetEditMode(), SSlabPC::kVertexMode);
    EXPECT_EQ(pc->GetThickness(), 50);
    EXPECT_EQ(pc->GetFixPointID(), 0u);
    ASSERT_TRUE(pc->AddPoint(SMaterial::MakeLineID(0), GPoint3d(1500, 0, 0)));
    EXPECT_EQ(pc->GetLocalFrame().GetSize(), 5);
    EXPECT_EQ(pc->GetFixPointID(), 2u);
    EXPECT_TRUE(pc->RemovePoint(2, GPoint3d()));
    EXPECT_FALSE(pc->RemovePoint(SSlabPC::kRectHandle, GPoint3d()));
    ASSERT_TRUE(pc->SetCurve(SMaterial::MakeLineID(1), GPoint3d(3500, 1000, 0)));
    EXPECT_EQ(pc->GetFixPointID(), 3u);
    EXPECT_EQ(pc->GetMenuIDs(SMaterial::MakeLineID(1)).GetSize(), 7);
    EXPECT_GT(pc->GetRadius(SMaterial::MakeLineID(1)), 0);
    EXPECT_TRUE(pc->SetRadius(SMaterial::MakeLineID(1), 5000));
    EXPECT_FALSE(pc->SetRadius(SMaterial::MakeLineID(0), 5000));
    ASSERT_TRUE(pc->SetCurve(SMaterial::MakeLineID(1), GPoint3d()));
    EXPECT_FALSE(pc->GetLocalFrame().IsCircle(1));
    EXPECT_EQ(pc->GetFixPointID(), 0u);
    // The first slope point carries the panel with it.
    pc->MovePointUL(SSlabPC::kSlopePoint1, GPoint3d(100, 50, 800), false);
    ExpectNear(pc->GetPoint(SMaterial::MakePointID(4)), GPoint3d(3100, 2050, 800));
    ExpectNear(pc->GetP2(), GPoint3d(3100, 50, 800));
    // A rectangle corner stretches the outline.
    ASSERT_TRUE(pc->SetEditMode(SSlabPC::kRectangleMode));
    pc->MovePointUL(SSlabPC::kRectHandle + 3, GPoint3d(4100, 3050, 0), false);
    ExpectNear(pc->GetPoint(SSlabPC::kRectHandle + 3), GPoint3d(4100, 3050, 800));
    EXPECT_FALSE(pc->SetEditMode(3));
}

// ---- body ----

struct Body : ::testing::Test {
    SlabBuilding b;
    SSlabPC* Panel(const GFrame2d& f, const GPoint3d& p1, const GPoint3d& p2, int top, int bottom) {
        auto* pc = b.Add<SSlabPC>(b.f1, b.s150);
        EXPECT_TRUE(pc->NewDirect(f, p1, p2, 2, 0));
        pc->SetThickness(60);
        EXPECT_TRUE(pc->SetEavesType(top, bottom));
        pc->SetLid(true);
        pc->SetBottom(true);
        pc->SetSide(true);
        pc->MakeObject();
        return pc;
    }
};

TEST_F(Body, FlatPanelForEveryEavesPair) {
    for (auto [top, bottom] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{1, 1}}) {
        SSlabPC* pc = Panel(RectFrame(0, 0, 3000, 2000), GPoint3d(0, 0, 400), GPoint3d(3000, 0, 400), top, bottom);
        const SObject& o = *pc->GetObjectW(0);
        EXPECT_NEAR(Volume(o), 3.6e8, 1.0) << top << bottom;
        EXPECT_EQ(o.m_faces.GetSize(), 6);
        EXPECT_EQ(CountFaces(o, kLid, 1, 0), 1);
        EXPECT_EQ(CountFaces(o, kBottom, 1, 0), 1);
        EXPECT_EQ(CountFaces(o, kSide, 1, 0), 4);
        const SRect3d r = Bounds(o);
        EXPECT_NEAR(r.z1, 400, 1e-6);
        EXPECT_NEAR(r.z2, 460, 1e-6);
        EXPECT_EQ(o.m_baseParts, 9);
        EXPECT_EQ(o.m_parts, 12);
    }
}

TEST_F(Body, InclinedPanelEdgesSquareOrVertical) {
    // Rising 300 over 3000 in x.
    const GPoint3d p1(0, 1000, 0), p2(3000, 1000, 300);
    const double cosA = 3000.0 / std::hypot(3000.0, 300.0);
    const double expected = 3000.0 * 2000.0 * 60.0 / cosA;
    SSlabPC* square = Panel(RectFrame(0, 0, 3000, 2000), p1, p2, 0, 0);
    const SObject& a = *square->GetObjectW(0);
    EXPECT_NEAR(Volume(a), expected, 10.0);
    const SRect3d ra = Bounds(a);
    EXPECT_LT(ra.x1, -1.0);  // the edges lean with the panel
    SSlabPC* vertical = Panel(RectFrame(0, 0, 3000, 2000), p1, p2, 1, 1);
    const SObject& v = *vertical->GetObjectW(0);
    EXPECT_NEAR(Volume(v), expected, 10.0);
    const SRect3d rv = Bounds(v);
    EXPECT_NEAR(rv.x1, 0, 1e-6);
    EXPECT_NEAR(rv.x2, 3000, 1e-6);
    EXPECT_NEAR(rv.z1, 0, 1e-6);
    EXPECT_NEAR(rv.z2, 300 + 60 / cosA, 1e-6);
}

TEST_F(Body, ArcEdgesAndOtherKinds) {
    GFrame2d f = RectFrame(0, 0, 3000, 2000);
    f.InsertCircle(1, GPoint2d(3500, 1000));
    SSlabPC* pc = Panel(f, GPoint3d(0, 0, 0), GPoint3d(3000, 0, 0), 0, 0);
    const SObject& o = *pc->GetObjectW(0);
    EXPECT_GT(CountFaces(o, kSide, 1, 1), 2);
    EXPECT_GT(Volume(o), 3.6e8);
    for (int kind : {1, 2, 3}) {
        SObject s;
        pc->MakeObject(&s, kind, 0);
        EXPECT_EQ(s.m_faces.GetSize(), 0) << kind;
    }
    // A panel made by direct creation counts no formwork.
    auto* bare = b.Add<SSlabPC>(b.f1, b.s150);
    ASSERT_TRUE(bare->NewDirect(RectFrame(0, 0, 1000, 1000), GPoint3d(0, 0, 0), GPoint3d(1000, 0, 0), 2, 0));
    bare->SetThickness(50);
    bare->MakeObject();
    EXPECT_EQ(CountFaces(*bare->GetObjectW(0), -1, 1), 0);
}

// ---- drawing ----

int Count(const std::vector<platform::gfx::DcCall>& calls, const std::string& name) {
    int n = 0;
    for (const auto& c : calls) n += c.name == name;
    return n;
}

TEST(SlabPCDrawing, FocusOutlineStraightArrowAndThicknessLabel) {
    platform::gfx::EnsureGuiApplication();
    SlabBuilding b;
    auto* pc = b.Add<SSlabPC>(b.f1, b.s150);
    ASSERT_TRUE(pc->NewDirect(RectFrame(0, 0, 3000, 2000), GPoint3d(0, 0, 100), GPoint3d(3000, 0, 100), 2, 0));
    pc->SetThickness(1234.5);
    SView view = viewtest::TopView();
    const auto draw = [&](int mode, bool printing = false) {
        CRecordingDC dc;
        dc.m_bPrinting = printing;
        dc.StartRecording();
        pc->Draw(&dc, view, mode);
        return dc.Calls();
    };
    EXPECT_EQ(Count(draw(0), "Polyline"), 0);
    pc->SetFocus(true);
    const auto calls = draw(0);
    ASSERT_EQ(Count(calls, "Polyline"), 2);
    EXPECT_EQ(calls[0].pen.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(Count(calls, "Polygon"), 1);
    EXPECT_EQ(Count(draw(0, true), "Polyline"), 0);
    // In a side view only the arrow.
    view.SetViewType(1);
    EXPECT_EQ(Count(draw(0), "Polyline"), 1);
    view.SetViewType(0);
    pc->SetFocus(false);
    view.SetVisibleSymbol(2);
    view.ShowSpecification(true);
    std::vector<std::u16string> texts;
    for (const auto& c : draw(1))
        if (c.name == "DrawText") texts.push_back(c.text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], u"T=1,234.5");
    EXPECT_EQ(Count(draw(0), "DrawText"), 0);
    view.SetViewType(1);
    EXPECT_EQ(Count(draw(1), "DrawText"), 0);
}

}  // namespace
