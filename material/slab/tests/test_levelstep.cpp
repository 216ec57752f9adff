// The level step: defaults, option bits, cross-section limits, record with
// the older frame layout, creation, heights, parenting and the fixed answers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "material/lists/tests/lists_testenv.h"
#include "material/slab/levelstep.h"
#include "material/slab/tests/slab_fixture.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

using namespace slabtest;
using liststest::Bytes;
using liststest::Golden;

namespace {

constexpr DWORD kBit19 = 1u << 19, kBit20 = 1u << 20, kBit21 = 1u << 21;

GFrame3d Line(std::initializer_list<GPoint3d> pts, bool loop) {
    GFrame3d f;
    for (const GPoint3d& p : pts) f.Add(p);
    f.SetLoop(loop);
    return f;
}

TEST(LevelStepData, Defaults) {
    SStep s;
    EXPECT_EQ(s.GetWidth(), 150.0);
    EXPECT_EQ(s.GetHeight(), 300.0);
    EXPECT_EQ(s.GetThicknessTop(), 150.0);
    EXPECT_EQ(s.GetThicknessBottom(), 150.0);
    EXPECT_TRUE(s.GetSlope() == 45.0);
    EXPECT_EQ(s.GetParts(), 3);
    EXPECT_EQ(s.GetBaseParts(), 10);
    EXPECT_EQ(s.GetFlag() & (kBit19 | kBit20), kBit19 | kBit20);
    EXPECT_FALSE(s.IsEarthWork() || s.IsBrokenStone() || s.IsLevelingConcrete() || s.IsInsulation() ||
                 s.IsVapourproof() || s.IsExtraExcavated() || s.IsSlopeExcavated());
    EXPECT_FALSE(s.GetLocalFrame().IsLoop());
    EXPECT_EQ(s.GetLocalFrame().GetType(), 2);
    for (int k = 0; k < 4; ++k) EXPECT_NE(s.GetObjectW(k), nullptr) << k;
    EXPECT_EQ(s.GetObjectW(4), nullptr);
    EXPECT_TRUE(s.IsMaking());
    EXPECT_EQ(s.GetSlopeType(), 3);
    EXPECT_EQ(s.GetParentPointID(0), SMaterial::kNone);
    EXPECT_TRUE(s.SetListID(7));
    EXPECT_EQ(s.GetListIDs().GetSize(), 0);
    EXPECT_FALSE(s.CancelDeleteList());
    EXPECT_FALSE(s.IsEditModeEnabled());
    EXPECT_FALSE(s.SetEditMode(1));
}

TEST(LevelStepData, CrossSectionLimits) {
    struct Case {
        double w, h, t, b, slope;
        bool ok;
    } cases[] = {
        {150, 300, 450, 150, 45, false},  // top not below height + bottom
        {150, 300, 449.9, 150, 45, true},
        {150, 300, 150, 150, 4.9, false},
        {150, 300, 150, 150, 90.1, false},
        {150, 300, 150, 150, 5, true},
        {150, 300, 150, 150, 90, true},
        {10000, 300, 150, 150, 45, true},
        {10000.01, 300, 150, 150, 45, false},
        {0, 300, 150, 150, 45, false},
        {150, 0, 150, 150, 45, false},
        {150, 300, 150, -1, 45, false},
        {150, 10000.5, 150, 150, 45, false},
    };
    for (const Case& c : cases) {
        SStep s;
        const bool ok = s.SetSpecify(c.w, c.h, c.t, c.b, SRadian(c.slope));
        EXPECT_EQ(ok, c.ok) << c.w << " " << c.h << " " << c.t << " " << c.b << " " << c.slope;
        if (ok) {
            EXPECT_EQ(s.GetWidth(), c.w);
            EXPECT_EQ(s.GetThicknessTop(), c.t);
            EXPECT_TRUE(s.GetSlope() == c.slope);
        } else {
            EXPECT_EQ(s.GetWidth(), 150.0);
            EXPECT_EQ(s.GetThicknessTop(), 150.0);
            EXPECT_TRUE(s.GetSlope() == 45.0);
        }
    }
    SStep s;
    EXPECT_FALSE(s.SetSlope(SRadian(4.9)));
    EXPECT_TRUE(s.SetSlope(SRadian(90.0)));
    EXPECT_TRUE(s.GetSlope() == 90.0);
    EXPECT_FALSE(s.SetWidth(10000.01));
    EXPECT_TRUE(s.SetWidth(10000.0));
    EXPECT_TRUE(s.SetHeight(500));
    EXPECT_TRUE(s.SetThicknessBottom(200));
    EXPECT_FALSE(s.SetThicknessTop(700));  // 700 is not below 500 + 200
    EXPECT_TRUE(s.SetThicknessTop(699));
    EXPECT_EQ(s.GetHeight(), 500.0);
    EXPECT_EQ(s.GetThicknessBottom(), 200.0);
    EXPECT_EQ(s.GetThicknessTop(), 699.0);
}

TEST(LevelStepData, UnchangedSectionMarksNothing) {
    SlabBuilding b;
    auto* s = b.Add<SStep>(b.f1);
    s->SetUpdate(false);
    EXPECT_TRUE(s->SetSpecify(150, 300, 150, 150, SRadian(45.0)));
    EXPECT_FALSE(s->IsUpdate());
    EXPECT_TRUE(s->SetWidth(200));
    EXPECT_TRUE(s->IsUpdate());
}

TEST(LevelStepOptions, AsymmetricSettersAndFloorRule) {
    SlabBuilding b;
    auto* s = b.Add<SStep>(b.fFnd);
    // With earthwork off, asking for insulation sets its bit; asking it off
    // compares with the getter (false) and leaves the bit.
    s->SetInsulation(true);
    EXPECT_TRUE(s->GetFlag() & kBit21);
    EXPECT_FALSE(s->IsInsulation());
    s->SetInsulation(false);
    EXPECT_TRUE(s->GetFlag() & kBit21);
    s->SetEarthWork(true);
    EXPECT_TRUE(s->IsInsulation());
    s->SetInsulation(false);
    EXPECT_FALSE(s->GetFlag() & kBit21);
    s->SetEarthWork(false);
    // The broken stone setter compares with the bit itself.
    s->SetBrokenStone(false);
    EXPECT_FALSE(s->GetFlag() & kBit19);
    // Leveling concrete with earthwork off: false never clears the bit.
    s->SetLevelingConcrete(false);
    EXPECT_TRUE(s->GetFlag() & kBit20);

    s->SetEarthWork(true);
    EXPECT_TRUE(s->IsMakeObject(1));
    EXPECT_TRUE(s->IsMakeObject(2));
    EXPECT_FALSE(s->IsMakeObject(3));
    EXPECT_TRUE(s->IsMakeObject(0));
    EXPECT_FALSE(s->IsMakeObject(4));
    s->SetExcavateExtra(true);
    s->SetExcavateSlope(true);
    s->SetVapourproof(true);
    EXPECT_TRUE(s->IsExtraExcavated() && s->IsSlopeExcavated() && s->IsVapourproof());

    auto* o = b.Add<SStep>(b.f1);  // ordinary floor: no earthwork solids
    o->SetEarthWork(true);
    EXPECT_TRUE(o->IsEarthWork());
    for (int k = 1; k <= 3; ++k) EXPECT_FALSE(o->IsMakeObject(k)) << k;
}

// ---- record ----

struct Record : ::testing::Test {
    SStep s;
    void SetUp() override {
        s.m_dwMaterialID = 4;
        s.m_dwFloorID = 1;
        s.m_Frame.Add(LPoint3d(0, 0, 0, 1));
        s.m_Frame.Add(LPoint3d(6000, 0, -20, 1));
        s.m_dWidth = 200;
        s.m_dHeight = 350;
        s.m_dThicknessTop = 180;
        s.m_dThicknessBottom = 120;
        s.m_Slope.SetRadian(0.5);
    }
    Bytes Common() { return liststest::Store([&](CArchive& ar) { s.SMaterial::Serialize(ar); }); }
    Golden Tail(Golden g) {
        g.f64(200).f64(350).f64(180).f64(120).f64(0.5);
        return g;
    }
    Bytes Current(int version = 11) {
        Golden g;
        g.bytes(Common()).i32(version).count(2);
        g.f64(0).f64(0).f64(0).u32(1).u8(0);
        g.f64(6000).f64(0).f64(-20).u32(1).u8(0);
        g.f64(0).u8(0).i32(2);  // angle, open, arc kind
        return Tail(g).get();
    }
    Bytes Old(int version) {
        Golden g;
        g.bytes(Common()).i32(version).i32(10).i32(2);
        g.i32(0).f64(0).f64(0).f64(0).u32(1);
        g.i32(0).f64(6000).f64(0).f64(-20).u32(1);
        g.f64(0).i32(2).i32(0);  // angle, arc kind, open
        return Tail(g).get();
    }
    std::unique_ptr<SStep> Read(const Bytes& bytes) {
        auto r = std::make_unique<SStep>();
        EXPECT_TRUE(liststest::Load(bytes, [&](CArchive& ar) { r->Serialize(ar); }));
        return r;
    }
    void ExpectSame(const SStep& r) {
        ASSERT_EQ(r.m_Frame.GetSize(), 2);
        EXPECT_EQ(r.m_Frame.GetPoint(1), LPoint3d(6000, 0, -20, 1));
        EXPECT_FALSE(r.m_Frame.IsLoop());
        EXPECT_EQ(r.GetWidth(), 200);
        EXPECT_EQ(r.GetHeight(), 350);
        EXPECT_EQ(r.GetThicknessTop(), 180);
        EXPECT_EQ(r.GetThicknessBottom(), 120);
        EXPECT_DOUBLE_EQ(r.GetSlope().GetRadian(), 0.5);
    }
};

TEST_F(Record, GoldenBytesCurrentAndOlderLayouts) {
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { s.Serialize(ar); }), Current());
    for (int v : {11, 12, 40}) {
        auto r = Read(Current(v));
        ExpectSame(*r);
        EXPECT_EQ(liststest::Store([&](CArchive& ar) { r->Serialize(ar); }), Current()) << v;
    }
    for (int v : {10, 1, 0}) {
        auto r = Read(Old(v));
        ExpectSame(*r);
        EXPECT_EQ(liststest::Store([&](CArchive& ar) { r->Serialize(ar); }), Current()) << v;
    }
}

TEST_F(Record, DamagedRecordsRaise) {
    for (const Bytes& whole : {Current(), Old(10)}) {
        for (size_t cut : {whole.size() - 1, whole.size() - 41, Common().size() + 6}) {
            Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
            SStep b;
            EXPECT_ANY_THROW(liststest::Load(part, [&](CArchive& ar) { b.Serialize(ar); })) << cut;
        }
    }
    Golden huge;
    huge.bytes(Common()).i32(11).count(0x7ffffff0);
    SStep c;
    EXPECT_ANY_THROW(liststest::Load(huge, [&](CArchive& ar) { c.Serialize(ar); }));
    Golden negative;
    negative.bytes(Common()).i32(10).i32(10).i32(-5);
    SStep d;
    EXPECT_ANY_THROW(liststest::Load(negative, [&](CArchive& ar) { d.Serialize(ar); }));
}

TEST(LevelStepInContainer, MadeForItsCodeStoredAndCopied) {
    SlabBuilding b;
    SMaterial* m = b.ms.MakeMaterial(10, 0, b.fFnd, kNone);
    auto* s = dynamic_cast<SStep*>(m);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->NewDirect(Line({GPoint3d(0, 0, 0), GPoint3d(6000, 0, 0)}, false), 300, 150, 150));
    s->SetEarthWork(true);
    b.ms.Add(s);
    const Bytes stored = liststest::Store([&](CArchive& ar) { b.ms.Serialize(ar); });
    SMaterials back;
    back.Setup(&b.list);
    ASSERT_TRUE(liststest::Load(stored, [&](CArchive& ar) { back.Serialize(ar); }));
    ASSERT_EQ(back.GetSize(), 1);
    auto* read = dynamic_cast<SStep*>(back.GetDataByIndex(0));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsEarthWork());
    EXPECT_EQ(read->GetShape().GetSize(), 2);

    SStep copy;
    s->SetSpecify(180, 320, 160, 140, SRadian(60.0));
    copy = *s;
    EXPECT_EQ(copy.GetWidth(), 180);
    EXPECT_EQ(copy.GetThicknessBottom(), 140);
    EXPECT_TRUE(copy.GetSlope() == 60.0);
    EXPECT_EQ(copy.GetLocalFrame().GetSize(), 2);
    EXPECT_NE(copy.GetObjectW(0), s->GetObjectW(0));
}

// ---- creation and heights ----

TEST(LevelStepCreation, OnePointAndDirect) {
    SlabBuilding b;
    auto* s = b.Add<SStep>(b.f1);
    EXPECT_EQ(s->New(GPoint3d(100, 200, 3000)), 2u);
    EXPECT_EQ(s->GetFixPointID(), 2u);
    const GFrame3d f = s->GetShape();
    ASSERT_EQ(f.GetSize(), 2);
    ExpectNear(f.GetPoint(0), GPoint3d(100, 200, 3000));
    ExpectNear(f.GetPoint(1), GPoint3d(6100, 200, 3000));
    EXPECT_EQ(s->GetLocalFrame().GetPoint(0).id, 1u);
    EXPECT_FALSE(s->IsLid());
    EXPECT_TRUE(s->IsBottom() && s->IsSide() && s->IsConcrete());

    auto* fnd = b.Add<SStep>(b.fFnd);
    fnd->New(GPoint3d(0, 0, 0));
    EXPECT_FALSE(fnd->IsBottom());

    struct Case {
        GFrame3d line;
        bool arc;
        bool ok;
    } cases[] = {
        {GFrame3d(), false, false},
        {Line({GPoint3d(0, 0, 0)}, false), false, false},
        {Line({GPoint3d(0, 0, 0), GPoint3d(1000, 0, 0)}, true), false, false},
        {Line({GPoint3d(0, 0, 0), GPoint3d(1000, 0, 0)}, true), true, true},
        {Line({GPoint3d(0, 0, 0), GPoint3d(1000, 0, 0)}, false), false, true},
    };
    for (Case& c : cases) {
        if (c.arc) c.line.InsertCircle(0, GPoint3d(500, 500, 0));
        SStep& d = *b.Add<SStep>(b.f1);
        const bool ok = d.NewDirect(c.line, 400, 250, 120);
        EXPECT_EQ(ok, c.ok);
        if (ok) {
            EXPECT_EQ(d.GetHeight(), 400);
            EXPECT_EQ(d.GetWidth(), 250);
            EXPECT_EQ(d.GetThicknessTop(), 120);
            EXPECT_EQ(d.GetThicknessBottom(), 120);
            EXPECT_EQ(d.GetFixPointID(), 0u);
            EXPECT_EQ(d.GetShape().GetSize(), c.line.GetSize());
        } else {
            EXPECT_EQ(d.GetHeight(), 300);
            EXPECT_EQ(d.GetLocalFrame().GetSize(), 0);
        }
    }
}

TEST(LevelStepCreation, HeightsMoveTheWholeLine) {
    SlabBuilding b;
    auto* s = b.Add<SStep>(b.f1);
    ASSERT_TRUE(s->NewDirect(Line({GPoint3d(0, 0, 3000), GPoint3d(4000, 0, 2800)}, false), 300, 150, 150));
    EXPECT_DOUBLE_EQ(s->GetTopHeight(), 2800);
    EXPECT_DOUBLE_EQ(s->GetBottomHeight(), 2800);
    s->SetUpdate(false);
    EXPECT_TRUE(s->SetTopHeight(3100));
    EXPECT_TRUE(s->IsUpdate());
    ExpectNear(s->GetShape().GetPoint(0), GPoint3d(0, 0, 3300));
    ExpectNear(s->GetShape().GetPoint(1), GPoint3d(4000, 0, 3100));
    EXPECT_TRUE(s->SetBottomHeight(3000));
    EXPECT_DOUBLE_EQ(s->GetTopHeight(), 3000);
    // Slope and text setters store nothing.
    EXPECT_TRUE(s->SetSlopeValue(0.3));
    EXPECT_EQ(s->GetSlopeValue(), 0.0);
    EXPECT_TRUE(s->SetText(0x2000000, CStringW(u"x")));
    EXPECT_TRUE(s->GetText(0x2000000).IsEmpty());

    EXPECT_TRUE(s->SetAngle(SRadian(90.0), GPoint3d(0, 0, 0)));
    ExpectNear(s->GetShape().GetPoint(1), GPoint3d(0, 4000, 3000), 1e-6);
}

}  // namespace

// ---- solids ----

namespace {

SStep* StraightStep(SlabBuilding& b, DWORD floor, double length = 6000.0) {
    auto* s = b.Add<SStep>(floor);
    EXPECT_TRUE(s->NewDirect(Line({GPoint3d(0, 0, 0), GPoint3d(length, 0, 0)}, false), 300, 150, 150));
    return s;
}

TEST(LevelStepSolid, StraightDefaultBody) {
    SlabBuilding b;
    SStep* s = StraightStep(b, b.f1);
    SObject body;
    s->MakeObject(&body, 0, 0);
    EXPECT_NEAR(Volume(body), 157500.0 * 6000.0, 1.0);
    EXPECT_EQ(CountFaces(body, kFaceSide), 4);  // two ends, joint and riser
    EXPECT_EQ(CountFaces(body, kFaceLid), 1);
    EXPECT_EQ(CountFaces(body, kFaceBottom), 2);
    EXPECT_EQ(CountFaces(body, kFaceLid, 0), 1);  // lid flag off after creation
    EXPECT_EQ(CountFaces(body, kFaceSide, 1), 4);
    const SRect3d r = Bounds(body);
    EXPECT_NEAR(r.y1, -450.0, 1e-6);  // to the right of +x
    EXPECT_NEAR(r.y2, 0.0, 1e-6);
    EXPECT_NEAR(r.z1, -450.0, 1e-6);

    // A vertical haunch: the top reaches just the width.
    ASSERT_TRUE(s->SetSlope(SRadian(90.0)));
    s->MakeObject(&body, 0, 0);
    EXPECT_NEAR(Bounds(body).y1, -150.0, 1e-6);
    EXPECT_NEAR(Volume(body), 150.0 * 450.0 * 6000.0, 1.0);

    // Any other kind and a line without edges build nothing.
    SObject other;
    s->MakeObject(&other, 4, 0);
    EXPECT_EQ(other.m_faces.GetSize(), 0);
    SStep empty;
    empty.MakeObject(&other, 0, 0);
    EXPECT_EQ(other.m_faces.GetSize(), 0);
    // A flat slope read from a damaged record builds nothing instead of
    // points at infinity.
    s->m_Slope.SetRadian(0.0);
    s->MakeObject(&other, 0, 0);
    EXPECT_EQ(other.m_faces.GetSize(), 0);
}

TEST(LevelStepSolid, ClosedSquareHasNoEndsAndMitres) {
    SlabBuilding b;
    auto* s = b.Add<SStep>(b.f1);
    ASSERT_TRUE(s->NewDirect(
        Line({GPoint3d(0, 0, 0), GPoint3d(0, 6000, 0), GPoint3d(6000, 6000, 0), GPoint3d(6000, 0, 0)}, true), 300, 150,
        150));
    SObject body;
    s->MakeObject(&body, 0, 0);
    EXPECT_EQ(CountFaces(body, kFaceSide), 8);
    // Inside the square: each offset s runs 4 (L - 2 s) long.
    EXPECT_NEAR(Volume(body), 4 * 6000.0 * 157500.0 - 8 * 29812500.0, 10.0);
    const SRect3d r = Bounds(body);
    EXPECT_NEAR(r.x1, 0.0, 1e-6);
    EXPECT_NEAR(r.x2, 6000.0, 1e-6);
}

TEST(LevelStepSolid, LayersAndExcavation) {
    SlabBuilding b;
    SStep* s = StraightStep(b, b.fFnd);
    SObject layer;
    // Leveling concrete asked for directly while off: a layer of no thickness.
    s->MakeObject(&layer, 2, 0);
    EXPECT_EQ(CountFaces(layer, kFaceSide), 0);
    EXPECT_NEAR(Volume(layer), 0.0, 1.0);

    s->SetEarthWork(true);
    s->SetBrokenStone(true);
    s->MakeObject(&layer, 2, 0);
    EXPECT_NEAR(Volume(layer), 450.0 * 50.0 * 6000.0, 10.0);
    s->MakeObject(&layer, 3, 0);
    EXPECT_NEAR(Volume(layer), 450.0 * 60.0 * 6000.0, 10.0);
    EXPECT_NEAR(Bounds(layer).z1, -450.0 - 110.0, 1e-6);

    // Without extra or slope excavation: between the vertical planes through
    // the riser foot and the haunch top, up to the ground level.
    SObject ex;
    s->MakeObject(&ex, 1, 0);
    const double area = 150.0 * 560.0 + 300.0 * (560.0 + 260.0) / 2.0;
    EXPECT_NEAR(Volume(ex), area * 6000.0, 10.0);
    EXPECT_EQ(ex.m_baseParts, 25);
    EXPECT_NEAR(Bounds(ex).z2, 0.0, 1e-6);

    // Extra excavation widens the layer by 100 on each side.
    s->SetExcavateExtra(true);
    s->MakeObject(&layer, 2, 0);
    EXPECT_GT(Volume(layer), 450.0 * 50.0 * 6000.0);
    EXPECT_NEAR(Bounds(layer).x2, 6100.0, 1e-6);
    s->MakeObject(&ex, 1, 0);
    EXPECT_GT(Volume(ex), area * 6000.0);

    // A ground level at the excavation bottom: nothing to dig.
    b.SetLevels(b.fFnd, -1000.0, 0.0, -560.0);
    s->MakeObject(&ex, 1, 0);
    EXPECT_EQ(ex.m_faces.GetSize(), 0);
}

TEST(LevelStepSolid, RebuiltThroughTheElement) {
    SlabBuilding b;
    SStep* s = StraightStep(b, b.fFnd);
    s->SetEarthWork(true);
    s->MakeObject();
    EXPECT_GT(Volume(*s->GetObjectW(0)), 0.0);
    EXPECT_GT(Volume(*s->GetObjectW(1)), 0.0);
    EXPECT_GT(Volume(*s->GetObjectW(2)), 0.0);
    EXPECT_GT(Volume(*s->GetObjectW(3)), 0.0);
    s->SetEarthWork(false);
    s->MakeObject();
    EXPECT_EQ(s->GetObjectW(1)->m_faces.GetSize(), 0);
}

}  // namespace

// ---- handles, editing and drawing ----

namespace {

std::vector<DWORD> Ids(const SArray<DWORD>& a) {
    std::vector<DWORD> v;
    for (int i = 0; i < static_cast<int>(a.GetSize()); ++i) v.push_back(a[i]);
    return v;
}

// An open line of three vertices whose second edge is an arc.
SStep* ArcStep(SlabBuilding& b) {
    auto* s = b.Add<SStep>(b.f1);
    GFrame3d f = Line({GPoint3d(0, 0, 3000), GPoint3d(3000, 0, 3000), GPoint3d(6000, 0, 3000)}, false);
    f.InsertCircle(1, GPoint3d(4500, 1000, 3000));
    EXPECT_TRUE(s->NewDirect(f, 300, 150, 150));
    return s;
}

TEST(LevelStepHandles, IDsAndMenus) {
    SlabBuilding b;
    SStep* s = ArcStep(b);
    EXPECT_EQ(Ids(s->GetIDs(0, 5)), (std::vector<DWORD>{0, 2, 3, 4, 0x1000000, 0x1000001, 0x3000000}));
    EXPECT_EQ(Ids(s->GetIDs(0, 0)), (std::vector<DWORD>{0, 2, 3, 4}));
    EXPECT_EQ(Ids(s->GetIDs(0, 1)), (std::vector<DWORD>{0x1000000, 0x1000001}));
    EXPECT_EQ(Ids(s->GetIDs(0, 2)), (std::vector<DWORD>{0x3000000}));
    EXPECT_TRUE(s->GetIDs(0, 3).IsEmpty());
    EXPECT_EQ(Ids(s->MovePointIDs()), (std::vector<DWORD>{0, 2, 3, 4}));
    EXPECT_EQ(Ids(s->GetMenuIDs(0x1000001)), (std::vector<DWORD>{32800, 32802, 32803, 32804, 32782}));
    EXPECT_EQ(Ids(s->GetMenuIDs(0x1000000)), (std::vector<DWORD>{32800, 32802, 32782}));
    EXPECT_EQ(Ids(s->GetMenuIDs(2)), (std::vector<DWORD>{32801, 32782}));
    EXPECT_EQ(Ids(s->GetMenuIDs(3)), (std::vector<DWORD>{32782}));

    ExpectNear(s->GetPoint(3), GPoint3d(4500, 1000, 3000));
    ExpectNear(s->GetPoint(4), GPoint3d(6000, 0, 3000));
    EXPECT_EQ(s->GetLine(0x1000000).GetSize(), 2);
    EXPECT_NEAR(s->GetRadius(0x1000001), 1625.0, 1e-6);  // through (3000,0), (4500,1000), (6000,0)
    EXPECT_EQ(s->GetRadius(0x1000000), 0.0);
    EXPECT_EQ(s->GetRatio(0x1000000), 0.0);

    GPoints2d pts;
    EXPECT_EQ(s->GetFixPoints(pts, 0), 1);  // the first vertex of an open line: the next one only
    pts.RemoveAll();
    EXPECT_EQ(s->GetFixPoints(pts, 2), 2);
    pts.RemoveAll();
    EXPECT_EQ(s->GetFixPoints(pts, 3), 3);  // centre and both ends of the arc
    s->SetLoop(true);
    pts.RemoveAll();
    EXPECT_EQ(s->GetFixPoints(pts, 0), 2);
}

TEST(LevelStepHandles, ReshapingAndMoving) {
    SlabBuilding b;
    SStep* s = b.Add<SStep>(b.f1);
    ASSERT_TRUE(s->NewDirect(Line({GPoint3d(0, 0, 0), GPoint3d(6000, 0, 0)}, false), 300, 150, 150));
    EXPECT_FALSE(s->RemovePoint(2, GPoint3d()));
    // SetCurve twice toggles the edge and the fix point.
    EXPECT_TRUE(s->SetCurve(0x1000000, GPoint3d(3000, 1000, 0)));
    EXPECT_EQ(s->GetFixPointID(), 1u);
    EXPECT_TRUE(s->GetLocalFrame().IsCircle(0));
    EXPECT_TRUE(s->SetRatio(0x1000000, 1.0));
    EXPECT_TRUE(s->SetCurve(0x1000000, GPoint3d()));
    EXPECT_EQ(s->GetFixPointID(), 0u);
    EXPECT_FALSE(s->GetLocalFrame().IsCircle(0));
    EXPECT_FALSE(s->SetCurve(0x1000001, GPoint3d()));
    EXPECT_FALSE(s->SetRadius(0x1000000, 500));
    EXPECT_FALSE(s->SetRatio(0x1000000, 2.0));  // no arc: refused instead of touching a missing arc

    // A line handle with the modifier adds a vertex.
    EXPECT_EQ(s->Select(0x1000000, GPoint3d(2000, 0, 0), true), 2u);
    EXPECT_EQ(s->GetLocalFrame().GetSize(), 3);
    EXPECT_EQ(s->Select(0x1000000, GPoint3d(2000, 0, 0), false), 0x3000000u);
    // A vertex with the modifier removes it.
    EXPECT_EQ(s->Select(2, GPoint3d(), true), SMaterial::kNone);
    EXPECT_EQ(s->GetLocalFrame().GetSize(), 2);
    EXPECT_EQ(s->GetFixPointID(), 0u);
    EXPECT_EQ(s->Select(2, GPoint3d(), false), 2u);
    EXPECT_EQ(s->GetFixPointID(), 2u);

    s->MoveTo(2, GPoint3d(6000, 500, 0), false);
    ExpectNear(s->GetPoint(2), GPoint3d(6000, 500, 0));
    s->MoveTo(40, GPoint3d(1, 1, 1), false);  // beyond the handles: ignored
    s->MoveTo(0x3000000, GPoint3d(7000, 500, 100), false);
    ExpectNear(s->GetPoint(0), GPoint3d(1000, 0, 100));
    ExpectNear(s->GetPoint(2), GPoint3d(7000, 500, 100));
}

TEST(LevelStepHandles, OpeningDropsTheClosingArc) {
    SlabBuilding b;
    SStep* s = b.Add<SStep>(b.f1);
    GFrame3d f = Line({GPoint3d(0, 0, 0), GPoint3d(6000, 0, 0)}, true);
    f.InsertCircle(1, GPoint3d(3000, 2000, 0));
    ASSERT_TRUE(s->NewDirect(f, 300, 150, 150));
    s->Select(3, GPoint3d(), false);
    s->SetLoop(false);
    EXPECT_FALSE(s->GetLocalFrame().IsLoop());
    EXPECT_FALSE(s->GetLocalFrame().IsCircle(1));
    EXPECT_EQ(s->GetFixPointID(), 0u);
}

TEST(LevelStepHandles, MirroringReversesAndFindsTheFixPoint) {
    SlabBuilding b;
    SStep* s = b.Add<SStep>(b.f1);
    ASSERT_TRUE(s->NewDirect(Line({GPoint3d(0, 0, 0), GPoint3d(6000, 0, 0)}, false), 300, 150, 150));
    s->Select(2, GPoint3d(), false);
    SStep* m = b.Add<SStep>(b.f1);
    *m = *s;
    // Mirror across the plane x = 10000.
    m->Mirroring(*s, GPoint3d(10000, 0, 0), GPoint3d(10000, 1000, 0), GVector3d(0, 0, 1));
    ExpectNear(m->GetPoint(0), GPoint3d(14000, 0, 0));
    ExpectNear(m->GetPoint(2), GPoint3d(20000, 0, 0));
    EXPECT_EQ(m->GetFixPointID(), 0u);  // (6000,0) mirrored is (14000,0), now vertex 0
    // The body keeps lying to the right of the reversed line: on the -y side.
    SObject body;
    m->MakeObject(&body, 0, 0);
    EXPECT_NEAR(Bounds(body).y1, -450.0, 1e-6);
}

int Count(const std::vector<platform::gfx::DcCall>& calls, const std::string& name) {
    int n = 0;
    for (const auto& c : calls) n += c.name == name;
    return n;
}

TEST(LevelStepDrawing, FocusLineAndHeightLabels) {
    platform::gfx::EnsureGuiApplication();
    SlabBuilding b;
    SStep* s = ArcStep(b);
    SView view = viewtest::TopView();
    const auto draw = [&](int mode, bool printing = false) {
        CRecordingDC dc;
        dc.m_bPrinting = printing;
        dc.StartRecording();
        s->Draw(&dc, view, mode);
        return dc.Calls();
    };
    EXPECT_EQ(Count(draw(0), "Polyline"), 0);
    s->SetFocus(true);
    const auto calls = draw(0);
    ASSERT_EQ(Count(calls, "Polyline"), 1);
    EXPECT_EQ(calls[0].pen.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(Count(draw(0, true), "Polyline"), 0);
    s->SetFocus(false);

    view.SetVisibleSymbol(2);
    std::vector<std::u16string> texts;
    for (const auto& c : draw(1))
        if (c.name == "DrawText") texts.push_back(c.text);
    ASSERT_EQ(texts.size(), 2u);  // one per edge
    EXPECT_EQ(texts[0], u"H=300");
    ASSERT_TRUE(s->SetHeight(1234.5));
    view.ShowSpecification(true);
    texts.clear();
    for (const auto& c : draw(1))
        if (c.name == "DrawText") texts.push_back(c.text);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], u"H=1,234.5");
    EXPECT_EQ(Count(draw(0), "DrawText"), 0);
    view.SetViewType(1);
    EXPECT_EQ(Count(draw(1), "DrawText"), 0);
}

}  // namespace
