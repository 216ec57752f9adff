// The girder element: factory, stored record (current and older versions),
// schedule lookups, haunches, extra thickness, options, handles and editing.
#include <gtest/gtest.h>

#include <cmath>

#include "material/girder/tests/girder_test.h"
#include "material/lists/tests/lists_testenv.h"
#include "material/view/view.h"
#include "platform/core/exceptions.h"

using elementfixture::ElementBuilding;
using girdertest::ExpectPoint;
using girdertest::Put;
using girdertest::Row;
using girdertest::V;
using liststest::Bytes;
using liststest::Golden;

namespace {

Bytes Store(SGirder& g) {
    return liststest::Store([&](CArchive& ar) { g.Serialize(ar); });
}

const COleDateTime kStamp(40000.5);

// The common element part of a girder of list ID id on 1F (material ID 0,
// fix point 2, parts code 2).
Golden ElementPart(const ElementBuilding& b, DWORD id, DWORD flag) {
    Golden g;
    g.u32(15).u32(0).u32(0x7fffffff).u32(id).u32(b.f1).u32(2);
    g.f64(0.0).u32(2).u32(flag).u16(0).text("");
    g.i32(0).f64(static_cast<DATE>(kStamp));
    return g;
}

// An old-layout vertex: int has-arc 0, then x, y, z and the base point ID.
Golden& OldVertex(Golden& g, double x, double y, double z, DWORD id) { return g.i32(0).f64(x).f64(y).f64(z).u32(id); }

constexpr DWORD kPreset = 0x1E0000u;  // bits 17 to 20

}  // namespace

TEST(GirderFactory, TheContainerMakesGirdersForCode6) {
    ElementBuilding b;
    SMaterial* m = b.ms.MakeMaterial(6, 0, b.f1, b.girderFull);
    ASSERT_NE(m, nullptr);
    auto* g = dynamic_cast<SGirder*>(m);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetParts(), 2);
    EXPECT_EQ(g->GetBaseParts(), 6);
    EXPECT_EQ(g->GetFlag() & 0x1F0000u, kPreset);
    EXPECT_FALSE(g->IsEarthWork() || g->IsExtraExcavated() || g->IsLevelingConcrete());
    // Small beams report code 8.
    Row(b, b.girderFull, b.f1)->SetType(4);
    EXPECT_EQ(g->GetBaseParts(), 8);
    Row(b, b.girderFull, b.f1)->SetType(5);
    EXPECT_EQ(g->GetBaseParts(), 8);
    delete m;
    EXPECT_EQ(b.ms.MakeMaterial(6, 0, b.f1, 0x12345), nullptr);
}

TEST(GirderLists, NameSizeAndListIDs) {
    ElementBuilding b;
    SGirder* g = Put(b, b.f1, b.girderFull, {{0, 0, 3000}, {6000, 0, 3000}});
    EXPECT_EQ(g->GetListName(), CStringW(u"G1"));
    EXPECT_EQ(g->GetListSize(), CStringW(u"300\u00D7600"));
    EXPECT_EQ(g->GetListSize(0x4444), CStringW());
    EXPECT_EQ(g->GetListName(0x4444), CStringW());
    EXPECT_EQ(V(g->GetListIDs()), (std::vector<DWORD>{b.girderFull, b.girderEnds}));
    EXPECT_TRUE(g->IsMaking());
    g->SetUpdate(false);
    EXPECT_TRUE(g->SetListID(b.girderFull));
    EXPECT_FALSE(g->SMaterial::IsUpdate());
    EXPECT_FALSE(g->SetListID(0x4444));
    EXPECT_TRUE(g->SetListID(b.girderEnds));
    EXPECT_EQ(g->GetListID(), b.girderEnds);
    g->SetUpdate(false);
    EXPECT_FALSE(g->IsUpdate());
    Row(b, b.girderEnds, b.f1)->Update();
    EXPECT_TRUE(g->IsUpdate());
}

TEST(GirderLists, EarthworkSettingsMarkUpdatedOnlyWithEarthwork) {
    ElementBuilding b;
    SGirder* g = Put(b, b.fSL, b.girderFull, {{0, 0, 0}, {6000, 0, 0}});
    g->SetUpdate(false);
    b.list.m_UnderConcrete.SetLevelingConcreteThickness(SGirder::kGirderPart, 70.0);
    EXPECT_FALSE(g->IsUpdate());
    g->SetEarthWork(true);
    g->SetUpdate(false);
    EXPECT_TRUE(g->IsUpdate());
}

// ---- stored record ----

struct GirderRecord : ::testing::Test {
    ElementBuilding b;
    SGirder* g = nullptr;
    void SetUp() override {
        g = Put(b, b.f1, b.girderEnds, {{100, 200, 3000}, {6100, 200, 3000}});
        g->m_dtUpdate = kStamp;
    }
};

TEST_F(GirderRecord, CurrentRecordIsByteExactAndReadsBack) {
    ASSERT_TRUE(g->SetExtraRect(SRect2d(-10, -20, 30, 40)));
    ASSERT_TRUE(g->SetHounchType(1));
    ASSERT_TRUE(g->SetHounchLength(1, 1200));
    g->m_dtUpdate = kStamp;
    const DWORD flag = kPreset | 0x128;  // bottom, side, concrete
    Golden want = ElementPart(b, b.girderEnds, flag);
    want.i32(14).i32(1);
    // Axis: two vertices on the floor's top (base point 1), straight, angle 0, open, type 2.
    want.count(2).f64(100).f64(200).f64(0).u32(1).u8(0).f64(6100).f64(200).f64(0).u32(1).u8(0);
    want.f64(0.0).u8(0).u32(2);
    want.f64(-10).f64(-20).f64(30).f64(40).i32(1).f64(0.25).f64(0.2);
    const Bytes got = Store(*g);
    EXPECT_EQ(got, want.get());
    SGirder back;
    ASSERT_TRUE(liststest::Load(got, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(back.GetBasePosition(), 1);
    EXPECT_EQ(back.GetStoredHounchType(), 1);
    EXPECT_DOUBLE_EQ(back.GetHounchRatio(1), 0.2);
    EXPECT_DOUBLE_EQ(back.GetExtraRect().bottom, 40);
    EXPECT_EQ(back.GetFlag(), flag);
    EXPECT_EQ(Store(back), got);
}

TEST_F(GirderRecord, OlderVersionsLoad) {
    struct Case {
        int version;
        int layout;       // old frame layout
        bool rest;        // extras and haunches stored
        bool keepHaunch;  // haunch values used
    };
    const Case cases[] = {{13, 1, true, true}, {12, 1, true, false}, {11, 0, true, false}, {10, 0, false, false},
                          {7, 0, false, false}};
    for (const Case& k : cases) {
        // Earthwork and extra excavation on in the element part.
        Golden w = ElementPart(b, b.girderEnds, 0x30128);
        w.i32(k.version).i32(2);
        if (k.layout == 1) w.i32(10);
        w.i32(2);
        OldVertex(w, 100, 200, 0, 1);
        OldVertex(w, 6100, 200, 0, 1);
        if (k.layout == 1)
            w.f64(0.0).u32(2).i32(0);
        else
            w.u32(2);
        if (k.rest) w.f64(-10).f64(-20).f64(30).f64(40).i32(3).f64(0.1).f64(0.3);
        SGirder back;
        ASSERT_TRUE(liststest::Load(w.get(), [&](CArchive& ar) { back.Serialize(ar); })) << k.version;
        EXPECT_EQ(back.GetBasePosition(), 2);
        ASSERT_EQ(back.GetLocalFrame().GetSize(), 2) << k.version;
        EXPECT_FALSE(back.IsLoop());
        EXPECT_DOUBLE_EQ(back.GetExtraRect().right, k.rest ? 30.0 : 0.0) << k.version;
        EXPECT_EQ(back.GetStoredHounchType(), k.keepHaunch ? 3 : 0) << k.version;
        EXPECT_DOUBLE_EQ(back.GetHounchRatio(0), k.keepHaunch ? 0.1 : 0.25) << k.version;
        EXPECT_DOUBLE_EQ(back.GetHounchRatio(1), k.keepHaunch ? 0.3 : 0.25) << k.version;
        // The layers are switched on and the extra excavation becomes sloped.
        EXPECT_EQ(back.GetFlag() & 0x1F0000u, 0x1F0000u) << k.version;
        const Bytes again = Store(back);
        EXPECT_EQ(again[ElementPart(b, b.girderEnds, 0).get().size()], 14) << k.version;
    }
    // Without extra excavation the slope bit stays clear.
    Golden w = ElementPart(b, b.girderEnds, 0x10128);
    w.i32(10).i32(1).i32(2);
    OldVertex(w, 0, 0, 0, 1);
    OldVertex(w, 10, 0, 0, 1);
    w.u32(2);
    SGirder back;
    ASSERT_TRUE(liststest::Load(w.get(), [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(back.GetFlag() & 0x1F0000u, 0x190000u);
}

TEST_F(GirderRecord, TruncatedRecordRaisesTheArchiveException) {
    const Bytes full = Store(*g);
    const size_t head = ElementPart(b, b.girderEnds, 0).get().size();
    for (size_t cut = head + 1; cut < full.size(); cut += 5) {
        const Bytes part(full.begin(), full.begin() + static_cast<long>(cut));
        SGirder back;
        EXPECT_THROW(liststest::Load(part, [&](CArchive& ar) { back.Serialize(ar); }), CArchiveException) << cut;
    }
}

// ---- haunches ----

TEST(GirderHaunch, LengthsPointsAndLimits) {
    ElementBuilding b;
    SGirder* g = Put(b, b.f1, b.girderEnds, {{0, 0, 3000}, {6000, 0, 3000}});
    ASSERT_TRUE(g->IsEnableHounch());
    EXPECT_DOUBLE_EQ(g->GetHounchLength(0), 1500);
    ExpectPoint(g->GetPoint(0xC00000), 1500, 0, 3000);
    ExpectPoint(g->GetPoint(0xC00001), 4500, 0, 3000);
    EXPECT_TRUE(g->SetHounchLength(0, 4500));   // 0.75 + 0.25 = 1
    EXPECT_FALSE(g->SetHounchLength(0, 4510));  // 0.7517 + 0.25 > 1.0001
    EXPECT_DOUBLE_EQ(g->GetHounchLength(0), 4500);
    EXPECT_FALSE(g->SetHounchLength(1, 0.00001));
    EXPECT_TRUE(g->SetHounchLength(0, 1500));

    // Dragging: a plan distance measured along the sloping axis.
    SGirder* s = Put(b, b.f1, b.girderEnds, {{0, 0, 3000}, {6000, 0, 3600}});
    const double len = std::sqrt(6000.0 * 6000.0 + 600.0 * 600.0);
    s->MovePoint(0xC00000, GPoint3d(1200, 500, 0), false);
    EXPECT_NEAR(s->GetHounchLength(0), 1200 * len / 6000, 1e-6);
    s->MovePoint(0xC00001, GPoint3d(3000, 0, 0), false);
    EXPECT_NEAR(s->GetHounchRatio(1), 0.5, 1e-9);
    // Beyond the end vertex or behind the start: refused, nothing changes.
    s->MovePoint(0xC00000, GPoint3d(6500, 0, 0), false);
    s->MovePoint(0xC00000, GPoint3d(-100, 0, 0), false);
    EXPECT_NEAR(s->GetHounchRatio(0), 0.2, 1e-9);

    // Other kinds have none.
    SGirder* f = Put(b, b.f1, b.girderFull, {{0, 0, 3000}, {6000, 0, 3000}});
    EXPECT_FALSE(f->IsEnableHounch());
    EXPECT_DOUBLE_EQ(f->GetHounchLength(0), 0.0);
    EXPECT_FALSE(f->SetHounchLength(0, 1000));
}

TEST(GirderHaunch, TypeByKind) {
    ElementBuilding b;
    SGirder* g = Put(b, b.f1, b.girderEnds, {{0, 0, 3000}, {6000, 0, 3000}});
    kivGirderData* row = Row(b, b.girderEnds, b.f1);
    struct Case {
        int kind, stored, want;
    };
    const Case cases[] = {{1, 3, 3}, {2, 1, 1}, {3, 3, 2}, {3, 1, 0}, {5, 2, 2}, {0, 2, 0}, {4, 3, 0}};
    for (const Case& k : cases) {
        row->SetType(k.kind);
        g->SetHounchType(k.stored);
        EXPECT_EQ(g->GetHounchType(), k.want) << k.kind << " " << k.stored;
    }
    // Only the four known shapes are taken.
    EXPECT_FALSE(g->SetHounchType(4));
    EXPECT_FALSE(g->SetHounchType(-1));
    EXPECT_EQ(g->GetStoredHounchType(), 3);
    row->SetType(1);
    g->SetCurve(0x1000000, GPoint3d(3000, 1000, 3000));
    EXPECT_EQ(g->GetHounchType(), 0);
}

TEST(GirderHaunch, HandlesVanishWithAnArcOrAThirdVertex) {
    ElementBuilding b;
    SGirder* g = Put(b, b.f1, b.girderEnds, {{0, 0, 3000}, {6000, 0, 3000}});
    const std::vector<DWORD> withHaunch = {0, 2, 0xC00000, 0xC00001, 0x800000, 0x800001,
                                           0x800002, 0x800003, 0x800004, 0x800005};
    EXPECT_EQ(V(g->GetIDs(0, 0)), withHaunch);
    EXPECT_EQ(V(g->GetIDs(1, 0)), (std::vector<DWORD>{0, 2}));
    EXPECT_EQ(g->SelectPoint(0xC00001, GPoint3d(), false), 0xC00001u);
    g->PostUpdate();
    EXPECT_EQ(g->GetFixPointID(), 0xC00001u);
    ASSERT_TRUE(g->SetCurve(0x1000000, GPoint3d(3000, 1000, 3000)));
    EXPECT_EQ(V(g->GetIDs(0, 0)), (std::vector<DWORD>{0, 1, 2, 0x800000, 0x800001, 0x800002, 0x800003, 0x800004,
                                                      0x800005}));
    g->SelectPoint(0xC00000, GPoint3d(), false);
    g->PostUpdate();
    EXPECT_EQ(g->GetFixPointID(), 0u);

    SGirder* h = Put(b, b.f1, b.girderEnds, {{0, 0, 3000}, {6000, 0, 3000}});
    ASSERT_TRUE(h->AddPoint(0x1000000, GPoint3d(3000, 0, 3000)));
    EXPECT_FALSE(h->IsEnableHounch());
    EXPECT_EQ(h->GetIDs(0, 0).GetSize(), 9);
}

// ---- extra thickness and options ----

TEST(GirderExtra, SidesRefuseTheWrongSign) {
    ElementBuilding b;
    SGirder* g = Put(b, b.f1, b.girderFull, {{0, 0, 3000}, {6000, 0, 3000}});
    EXPECT_TRUE(g->SetExtraLeft(0.0001));
    EXPECT_FALSE(g->SetExtraLeft(0.001));
    EXPECT_FALSE(g->SetExtraRight(-0.001));
    EXPECT_FALSE(g->SetExtraTop(0.5));
    EXPECT_FALSE(g->SetExtraBottom(-0.5));
    EXPECT_TRUE(g->SetExtraLeft(-50));
    EXPECT_TRUE(g->SetExtraTop(-20));
    EXPECT_TRUE(g->SetExtraRight(30));
    EXPECT_TRUE(g->SetExtraBottom(40));
    EXPECT_FALSE(g->SetExtraRect(SRect2d(1, 0, 0, 0)));
    EXPECT_DOUBLE_EQ(g->GetExtraRect().left, -50);
    // The section outline: centred without bPosition, placed with it.
    Row(b, b.girderFull, b.f1)->SetSlope(0.1);
    const GPoints2d o = g->GetExtraShape(g->GetExtraRect(), false);
    ASSERT_EQ(o.GetSize(), 4);
    EXPECT_NEAR(o[0].x, -200 + 2, 1e-9);
    EXPECT_NEAR(o[0].y, -20, 1e-9);
    EXPECT_NEAR(o[2].x, 180 - 64, 1e-9);
    EXPECT_NEAR(o[2].y, 640, 1e-9);
}

TEST(GirderOptions, EarthworkGatesTheSubOptions) {
    ElementBuilding b;
    SGirder* g = Put(b, b.fSL, b.girderFull, {{0, 0, 0}, {6000, 0, 0}});
    EXPECT_FALSE(g->IsMakeObject(1) || g->IsMakeObject(2) || g->IsMakeObject(3));
    g->SetEarthWork(true);
    EXPECT_TRUE(g->IsExtraExcavated() && g->IsSlopeExcavated() && g->IsBrokenStone() && g->IsLevelingConcrete());
    EXPECT_TRUE(g->IsMakeObject(1) && g->IsMakeObject(2) && g->IsMakeObject(3));
    g->SetBrokenStone(false);
    EXPECT_FALSE(g->IsMakeObject(3));
    EXPECT_FALSE(g->IsMakeObject(4));
    // An ordinary storey builds no earthwork.
    SGirder* h = Put(b, b.f1, b.girderFull, {{0, 0, 3000}, {6000, 0, 3000}});
    h->SetEarthWork(true);
    EXPECT_TRUE(h->IsMakeObject(0));
    EXPECT_FALSE(h->IsMakeObject(1) || h->IsMakeObject(2));
}

// ---- handles and editing ----

TEST(GirderHandles, IDsMenusAndFixPoints) {
    ElementBuilding b;
    SGirder* g = Put(b, b.f1, b.girderFull, {{0, 0, 3000}, {6000, 0, 3000}, {6000, 4000, 3000}});
    g->SetCurve(0x1000001, GPoint3d(7000, 2000, 3000));
    EXPECT_EQ(V(g->GetIDs(0, 0)), (std::vector<DWORD>{0, 2, 3, 4, 0x800000, 0x800001, 0x800002, 0x800003, 0x800004,
                                                      0x800005}));
    EXPECT_EQ(V(g->GetIDs(1, 1)), (std::vector<DWORD>{0x1000000, 0x1000001}));
    EXPECT_EQ(V(g->GetIDs(1, 2)), (std::vector<DWORD>{0x3000000}));
    EXPECT_EQ(g->GetIDs(0, 5).GetSize(), 13);
    EXPECT_EQ(g->GetIDs(0, 3).GetSize(), 0);
    EXPECT_EQ(V(g->GetMenuIDs(0x1000000)), (std::vector<DWORD>{32800, 32802, 32782}));
    EXPECT_EQ(V(g->GetMenuIDs(0x1000001)), (std::vector<DWORD>{32800, 32802, 32803, 32804, 32782}));
    EXPECT_EQ(V(g->GetMenuIDs(2)), (std::vector<DWORD>{32801, 32782}));
    EXPECT_EQ(V(g->GetMenuIDs(3)), (std::vector<DWORD>{32782}));
    EXPECT_EQ(V(g->MovePointIDs()), (std::vector<DWORD>{0, 2, 3, 4}));
    EXPECT_EQ(V(g->GetIDsFrame(4)), (std::vector<DWORD>{0, 2, 4}));
    EXPECT_TRUE(g->CheckCircle(4, 0));
    EXPECT_FALSE(g->CheckCircle(4, 1));
    EXPECT_GT(g->GetRadius(0x1000001), 0.0);
    EXPECT_DOUBLE_EQ(g->GetRadius(0x1000000), 0.0);

    GPoints2d pts;
    EXPECT_EQ(g->GetFixPoints(pts, 2), 2);  // the previous and the next vertex
    pts.RemoveAll();
    EXPECT_EQ(g->GetFixPoints(pts, 0), 1);
    pts.RemoveAll();
    EXPECT_EQ(g->GetFixPoints(pts, 4), 1);
    pts.RemoveAll();
    EXPECT_EQ(g->GetFixPoints(pts, 3), 3);  // centre and the two ends
    pts.RemoveAll();
    EXPECT_EQ(g->GetFixPoints(pts, 0x800001), 0);
}

TEST(GirderHandles, PickingASectionEdgeMovesTheAxisNotTheSection) {
    ElementBuilding b;
    SGirder* g = Put(b, b.f1, b.girderFull, {{0, 0, 3000}, {6000, 0, 3000}});
    // Along +x the right-hand side is -y.
    ExpectPoint(g->GetPoint(0x800000), 0, 150, 3000);
    ExpectPoint(g->GetPoint(0x800001), 0, 0, 3000);
    ExpectPoint(g->GetPoint(0x800005), 6000, -150, 3000);
    g->MakeObject();
    const SRect3d before = elementfixture::Bounds(*g->GetObjectW(0));
    EXPECT_EQ(g->SelectPoint(0x800002, GPoint3d(), false), 0u);
    EXPECT_EQ(g->GetBasePosition(), 2);
    ExpectPoint(g->GetPoint(0), 0, -150, 3000);
    ExpectPoint(g->GetPoint(2), 6000, -150, 3000);
    g->MakeObject();
    const SRect3d after = elementfixture::Bounds(*g->GetObjectW(0));
    EXPECT_NEAR(after.y1, before.y1, 1e-6);
    EXPECT_NEAR(after.y2, before.y2, 1e-6);
    // At the far end the last vertex becomes the fix point.
    EXPECT_EQ(g->SelectPoint(0x800003, GPoint3d(), false), 2u);
    EXPECT_EQ(g->GetBasePosition(), 0);
    ExpectPoint(g->GetPoint(2), 6000, 150, 3000);
}

TEST(GirderEditing, NewFromOneTwoAndThreePoints) {
    ElementBuilding b;
    auto* g = b.Add<SGirder>(b.fFnd, b.girderFull);
    g->m_Angle = SRadian(90.0);
    EXPECT_EQ(g->New(GPoint3d(100, 200, 0)), 2u);
    ExpectPoint(g->GetPoint(2), 100, 6200, 0);
    EXPECT_TRUE(g->IsSide() && g->IsConcrete());
    EXPECT_FALSE(g->IsLid() || g->IsBottom());  // a foundation floor

    auto* h = b.Add<SGirder>(b.f1, b.girderFull);
    EXPECT_EQ(h->New(GPoint3d(0, 0, 3000), GPoint3d(5000, 0, 3000)), 2u);
    EXPECT_TRUE(h->IsLid() && h->IsConcrete());
    EXPECT_FALSE(h->IsBottom() || h->IsSide());

    SView view;
    auto* c = b.Add<SGirder>(b.f1, b.girderFull);
    EXPECT_EQ(c->New(view, GPoint3d(0, 0, 3000), GPoint3d(4000, 0, 3000), GPoint3d(2000, 1000, 3000)), 2u);
    ASSERT_TRUE(c->GetLocalFrame().IsCircle(0));
    EXPECT_EQ(c->GetFixPointID(), 1u);
    ExpectPoint(c->GetPoint(1), 2000, 1000, 3000, 1e-6);
}

TEST(GirderEditing, VerticesArcsHeightsAndLoops) {
    ElementBuilding b;
    SGirder* g = Put(b, b.f1, b.girderFull, {{0, 0, 3000}, {6000, 0, 3600}});
    EXPECT_DOUBLE_EQ(g->GetTopHeight(), 3000);
    ASSERT_TRUE(g->SetTopHeight(3100));
    ExpectPoint(g->GetPoint(0), 0, 0, 3100);
    ExpectPoint(g->GetPoint(2), 6000, 0, 3700);
    EXPECT_FALSE(g->RemovePoint(0, GPoint3d()));
    EXPECT_FALSE(g->AddPoint(0x1000001, GPoint3d(1, 1, 1)));
    EXPECT_EQ(g->AddPointUL(0x1000001, GPoint3d()), 0x7fffffffu);
    EXPECT_EQ(g->AddPointUL(0x1000000, GPoint3d(3000, 0, 0)), 2u);
    ASSERT_EQ(g->GetLocalFrame().GetSize(), 3);
    EXPECT_EQ(g->SelectPoint(2, GPoint3d(), true), 0x7fffffffu);  // removes the vertex
    EXPECT_EQ(g->GetLocalFrame().GetSize(), 2);
    EXPECT_EQ(g->SelectLine(0x1000000, GPoint3d(), false), 0x3000000u);
    EXPECT_FALSE(g->SetRadius(0x1000000, 5000));

    SGirder* loop = Put(b, b.f1, b.girderFull, {{0, 0, 3000}, {6000, 0, 3000}, {6000, 4000, 3000}}, 1, true);
    EXPECT_EQ(loop->GetIDs(1, 1).GetSize(), 3);
    ASSERT_TRUE(loop->SetCurve(0x1000002, GPoint3d(2000, 3000, 3000)));
    EXPECT_EQ(loop->GetFixPointID(), 5u);
    loop->SetLoop(false);
    EXPECT_FALSE(loop->IsLoop());
    EXPECT_FALSE(loop->GetLocalFrame().IsCircle(2));
    EXPECT_EQ(loop->GetFixPointID(), 0u);
}

TEST(GirderEditing, MirroringSwapsTheSidesAndTheBasePosition) {
    ElementBuilding b;
    SGirder* g = Put(b, b.f1, b.girderFull, {{0, 0, 3000}, {6000, 0, 3000}}, 0);
    ASSERT_TRUE(g->SetExtraLeft(-50));
    ASSERT_TRUE(g->SetExtraRight(30));
    g->MakeObject();
    const SRect3d before = elementfixture::Bounds(*g->GetObjectW(0));
    // Across the plane y = 1000.
    g->Mirroring(*g, GPoint3d(0, 1000, 0), GPoint3d(1, 1000, 0), GVector3d(0, 0, 1));
    EXPECT_EQ(g->GetBasePosition(), 2);
    EXPECT_DOUBLE_EQ(g->GetExtraRect().left, -30);
    EXPECT_DOUBLE_EQ(g->GetExtraRect().right, 50);
    ExpectPoint(g->GetPoint(0), 0, 2000, 3000, 1e-6);
    g->MakeObject();
    const SRect3d after = elementfixture::Bounds(*g->GetObjectW(0));
    EXPECT_NEAR(after.y1, 2000 - before.y2, 1e-6);
    EXPECT_NEAR(after.y2, 2000 - before.y1, 1e-6);
}

TEST(GirderEditing, MovesAndCopies) {
    ElementBuilding b;
    SGirder* g = Put(b, b.f1, b.girderEnds, {{0, 0, 3000}, {6000, 0, 3000}});
    g->SetHounchType(2);
    g->SetExtraBottom(25);
    g->MoveMaterial(2, GPoint3d(7000, 100, 3000), false);  // fix point 2 lands there
    ExpectPoint(g->GetPoint(0), 1000, 100, 3000);
    g->SetUpdate(false);
    EXPECT_EQ(g->MoveText(5, GPoint3d(), false), 5u);
    EXPECT_FALSE(g->SMaterial::IsUpdate());
    EXPECT_EQ(g->MoveLine(0x1000000, GPoint3d(), false), 0x1000000u);
    EXPECT_TRUE(g->SMaterial::IsUpdate());
    SGirder copy;
    copy = *g;
    EXPECT_EQ(copy.GetStoredHounchType(), 2);
    EXPECT_DOUBLE_EQ(copy.GetExtraRect().bottom, 25);
    EXPECT_EQ(copy.GetLocalFrame().GetSize(), 2);
}
