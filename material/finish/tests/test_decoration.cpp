// The finish element: creation with its levels, finish type changes, the
// level model with its crossing checks, handles and edits, the stored
// record with its older layouts and the old class name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "material/finish/tests/decoration_fixture.h"
#include "material/lists/tests/lists_testenv.h"
#include "platform/core/afx.h"

using namespace decorationtest;
using liststest::Bytes;
using liststest::Golden;

namespace {

constexpr DWORD kLevel = SDecoration::kLevelPoint;
constexpr DWORD kSlope = SDecoration::kSlopePoint;
constexpr DWORD kRect = SDecoration::kRectHandle;

bool Updated(const SMaterial& m) { return (m.m_dwState & SMaterial::kUpdated) != 0; }

struct Finish : ::testing::Test {
    FinishBuilding b;
};

TEST_F(Finish, NewGivesTheSquareAndOneLevelMoreThanLayers) {
    SDecoration* d = b.Put(b.three, 0, 0, 100);
    EXPECT_EQ(d->GetEditMode(), SDecoration::kRectangleMode);
    EXPECT_FALSE(d->IsLid() || d->IsBottom() || d->IsSide() || d->IsConcrete());
    ASSERT_EQ(d->GetLevelCount(), 4);
    const double heights[] = {0, 20, 50, 100};
    for (int k = 0; k < 4; ++k) {
        ExpectPoint(d->GetLevelPoint(k), 3000, 3000, heights[k]);
        ExpectPoint(d->GetSlopePoint(k), 3000, 1500, heights[k]);  // a quarter of the height off the centre
        EXPECT_EQ(d->GetLevelSlopeType(k), 0);
        EXPECT_EQ(d->m_Levels[k].id, k < 3 ? 0u : 1u);
    }
    ExpectPoint(d->GetPoint(kRect + 3), 6000, 6000, 0);
    EXPECT_EQ(d->GetFixPointID(), kRect + 3);
    EXPECT_EQ(d->GetTopHeight(), 100.0);
    EXPECT_EQ(d->GetBottomHeight(), 0.0);
    EXPECT_EQ(d->GetLayerSize(), 3);
    EXPECT_NEAR(d->GetLayerHeight(1), 20.0, 1e-9);
    EXPECT_EQ(d->GetLayerHeight(3), 0.0);

    auto* none = b.Add<SDecoration>(b.f1, 999);
    EXPECT_EQ(none->New(GPoint3d()), kNone);
    EXPECT_EQ(none->GetLevelCount(), 0);
}

TEST_F(Finish, FinishTypeChangesKeepOrResetTheLevels) {
    SDecoration* d = b.Put(b.three, 0, 0, 100);
    d->MoveTo(kSlope + 1, GPoint3d(3000, 1500, 22), false);
    ASSERT_NEAR(d->GetSlopePoint(1).z, 22.0, 1e-9);
    EXPECT_FALSE(d->SetListID(999));
    EXPECT_TRUE(d->SetListID(b.three2));  // same number of layers: untouched
    EXPECT_NEAR(d->GetSlopePoint(1).z, 22.0, 1e-9);
    EXPECT_NEAR(d->GetLevelPoint(1).z, 20.0, 1e-9);
    EXPECT_TRUE(d->SetListID(b.two));
    ASSERT_EQ(d->GetLevelCount(), 3);
    EXPECT_NEAR(d->GetLevelPoint(0).z, 150.4, 1e-9);
    EXPECT_NEAR(d->GetSlopePoint(1).z, 300.0, 1e-9);
    EXPECT_NEAR(d->GetTopHeight(), 100.0, 1e-9);
}

TEST_F(Finish, LevelsMayNotCrossTheirNeighbours) {
    SDecoration* d = b.Put(b.three, 0, 0, 100);
    d->MoveTo(kLevel + 1, GPoint3d(3000, 3000, 50.01), false);
    EXPECT_NEAR(d->GetLevelPoint(1).z, 20.0, 1e-9);
    d->MoveTo(kLevel + 1, GPoint3d(3000, 3000, 50), false);  // exactly the next level
    EXPECT_NEAR(d->GetLevelPoint(1).z, 50.0, 1e-9);
    EXPECT_NEAR(d->GetSlopePoint(1).z, 50.0, 1e-9);  // the slope moves with it
    d->MoveTo(kLevel + 1, GPoint3d(3000, 3000, 20), false);
    // Tilted so that one corner of the rectangle rises above level 2.
    d->MoveTo(kSlope + 1, GPoint3d(3000, 1500, 45), false);
    EXPECT_NEAR(d->GetSlopePoint(1).z, 20.0, 1e-9);
    d->MoveTo(kSlope + 1, GPoint3d(3000, 1500, 22.5), false);
    EXPECT_NEAR(d->GetSlopePoint(1).z, 22.5, 1e-9);
    // Not below the level under it either.
    d->MoveTo(kLevel + 1, GPoint3d(3000, 3000, -1), false);
    EXPECT_NEAR(d->GetLevelPoint(1).z, 20.0, 1e-9);
    // A slope point onto its level point in plan.
    d->MoveTo(kSlope + 1, GPoint3d(3000, 3000, 20), false);
    ExpectPoint(d->GetSlopePoint(1), 3000, 1500, 22.5);
    EXPECT_TRUE(d->SetLayerHeight(2, 40));
    EXPECT_FALSE(d->SetLayerHeight(2, 120));
    EXPECT_FALSE(d->SetLayerHeight(3, 0));
}

TEST_F(Finish, ArcLevelMustReachEveryRectanglePoint) {
    SDecoration* d = b.Put(b.one, 0, 0, 100);
    d->Select(kSlope + 1, GPoint3d(), false);
    ASSERT_TRUE(d->SetSlopeType(SDecoration::kArcSlope));
    // Radius 1500: the far corners lie 3000 along the slope, beyond it.
    d->MoveTo(kSlope + 1, GPoint3d(3000, 1500, 1600), false);
    EXPECT_NEAR(d->GetSlopePoint(1).z, 100, 1e-9);
    // Radius 3012.5 reaches them.
    d->MoveTo(kSlope + 1, GPoint3d(3000, 1500, 500), false);
    EXPECT_NEAR(d->GetSlopePoint(1).z, 500, 1e-9);
    double z = 0;
    ASSERT_TRUE(d->LevelHeight(1, GPoint2d(3000, 0), z));
    EXPECT_NEAR(z, 100 + 3012.5 - std::sqrt(3012.5 * 3012.5 - 3000.0 * 3000), 1e-6);
    EXPECT_FALSE(d->LevelHeight(1, GPoint2d(3000, -100), z));
}

TEST_F(Finish, RectangleHandlesStretchTheLevelsWithTheOutline) {
    SDecoration* d = b.Put(b.three, 0, 0, 100);
    d->MoveTo(kRect + 3, GPoint3d(0.00001, 6000, 0), false);
    ExpectPoint(d->GetPoint(kRect + 3), 6000, 6000, 0);
    d->MoveTo(kRect + 3, GPoint3d(12000, 6000, 0), false);
    ExpectPoint(d->GetPoint(kRect + 3), 12000, 6000, 0);
    ExpectPoint(d->GetLevelPoint(2), 6000, 3000, 50);
    ExpectPoint(d->GetSlopePoint(2), 6000, 1500, 50);
    GPoints2d fixed;
    EXPECT_EQ(d->GetFixPoints(fixed, kRect + 3), 1);
    EXPECT_NEAR(fixed[0].x, 0, 1e-9);
}

TEST_F(Finish, OutlineEdits) {
    SDecoration* d = b.Put(b.one);
    EXPECT_TRUE(d->AddPoint(0x1000000, GPoint3d(3000, 0, 0)));
    EXPECT_EQ(d->GetEditMode(), SDecoration::kOutlineMode);
    EXPECT_EQ(d->GetFixPointID(), 2u);
    EXPECT_EQ(d->GetLocalFrame().GetSize(), 5);
    EXPECT_FALSE(d->AddPoint(kRect, GPoint3d()));
    EXPECT_TRUE(d->RemovePoint(2, GPoint3d()));
    EXPECT_TRUE(d->RemovePoint(2, GPoint3d()));
    EXPECT_EQ(d->GetLocalFrame().GetSize(), 3);
    EXPECT_TRUE(d->RemovePoint(0, GPoint3d()));
    EXPECT_EQ(d->GetLocalFrame().GetSize(), 2);
    EXPECT_FALSE(d->RemovePoint(0, GPoint3d()));
    EXPECT_FALSE(d->RemovePoint(1, GPoint3d()));  // not a vertex

    SDecoration* arc = b.Put(b.one);
    EXPECT_TRUE(arc->SetCurve(0x1000000, GPoint3d(3000, -1000, 0)));
    EXPECT_EQ(arc->GetFixPointID(), 1u);
    EXPECT_GT(arc->GetRadius(0), 0.0);
    EXPECT_EQ(arc->GetRadius(1), 0.0);
    EXPECT_TRUE(arc->SetRatio(0, 1.0));
    EXPECT_FALSE(arc->SetRadius(1, 5000));
    const SArray<DWORD> menu = arc->GetMenuIDs(0x1000000);
    EXPECT_EQ(std::vector<DWORD>(menu.begin(), menu.end()), (std::vector<DWORD>{32800, 32802, 32803, 32804, 32782}));
    const SArray<DWORD> level = arc->GetMenuIDs(kLevel);
    EXPECT_EQ(std::vector<DWORD>(level.begin(), level.end()), (std::vector<DWORD>{32782, 32842, 32843}));
    EXPECT_TRUE(arc->SetCurve(0x1000000, GPoint3d()));
    EXPECT_EQ(arc->GetFixPointID(), 0u);
    EXPECT_FALSE(arc->SetCurve(0, GPoint3d()));
}

TEST_F(Finish, HandlesByEditMode) {
    SDecoration* d = b.Put(b.one);
    SArray<DWORD> ids = d->GetIDs(0, 0);
    EXPECT_EQ(std::vector<DWORD>(ids.begin(), ids.end()),
              (std::vector<DWORD>{kRect, kRect + 1, kRect + 2, kRect + 3, kRect + 4, kRect + 5, kRect + 6, kRect + 7,
                                  kLevel, kSlope, kLevel + 1, kSlope + 1}));
    EXPECT_FALSE(d->SetEditMode(2));  // false even when it changes the mode
    EXPECT_EQ(d->GetEditMode(), 2);
    EXPECT_EQ(d->GetFixPointID(), 0u);
    ids = d->GetIDs(0, 0);
    EXPECT_EQ(ids[0], 0u);
    EXPECT_EQ(ids[3], 6u);
    EXPECT_EQ(d->GetIDs(1, 0).GetSize(), 4);  // levels only in other views
    EXPECT_EQ(d->GetIDs(0, 1).GetSize(), 4);
    EXPECT_EQ(d->GetIDs(1, 1).GetSize(), 0);
    EXPECT_EQ(d->GetIDs(1, 5).GetSize(), 6);
    EXPECT_EQ(d->MovePointIDs().GetSize(), 8);
    EXPECT_EQ(d->Select(kSlope + 1, GPoint3d(), false), kSlope + 1);
    EXPECT_EQ(d->GetSlopeType(), 0);
    EXPECT_TRUE(d->SetSlopeType(1));
    EXPECT_EQ(d->GetLevelSlopeType(1), 1);
    EXPECT_EQ(d->GetText(0x2000000), CStringW(u"F1"));
}

TEST_F(Finish, SlopeAngleAndValue) {
    SDecoration* d = b.Put(b.one, 0, 0, 100);
    d->Select(kSlope + 1, GPoint3d(), false);
    EXPECT_NEAR(d->GetSlopeAngle().GetAngle(), 0.0, 1e-9);  // (0, -1) is angle 0
    EXPECT_TRUE(d->SetSlopeValue(0.01));                   // straight: gradient
    EXPECT_NEAR(d->GetSlopePoint(1).z, 100 - 15, 1e-9);
    EXPECT_NEAR(d->GetSlopeValue(), 0.01, 1e-12);
    EXPECT_TRUE(d->SetSlopeAngle(SRadian(90.0)));
    ExpectPoint(d->GetSlopePoint(1), 4500, 3000, 85);
    d->MoveTo(kSlope + 1, GPoint3d(4500, 3000, 100), false);
    EXPECT_TRUE(d->SetSlopeType(1));
    EXPECT_FALSE(d->SetSlopeValue(1000));  // a radius shorter than the plan distance
    EXPECT_FALSE(d->SetSlopeValue(-1));
    // Radius 113000 over 1500: falls by 113000 - sqrt(113000² - 1500²).
    EXPECT_TRUE(d->SetSlopeValue(113000));
    EXPECT_NEAR(d->GetSlopePoint(1).z, 100 - (113000 - std::sqrt(113000.0 * 113000 - 1500.0 * 1500)), 1e-6);
    EXPECT_NEAR(d->GetSlopeValue(), 113000, 1e-3);
    // So deep a fall would cross the level below: refused, nothing changes.
    const double before = d->GetSlopePoint(1).z;
    EXPECT_TRUE(d->SetSlopeValue(2500));
    EXPECT_NEAR(d->GetSlopePoint(1).z, before, 1e-9);
}

TEST_F(Finish, ListSizeAndScheduleAnswers) {
    SDecoration* d = b.Put(b.two);
    EXPECT_EQ(d->GetListSize(), CStringW(u"CH:150"));
    EXPECT_EQ(d->GetListSize(b.one), CStringW(u"CH:-"));
    EXPECT_EQ(d->GetListSize(999), CStringW());
    EXPECT_EQ(d->GetListName(b.three), CStringW(u"F3"));
    EXPECT_TRUE(d->IsMaking());
    EXPECT_EQ(d->GetBaseParts(), 22);
    EXPECT_FALSE(d->IsMakeObject(0));
    d->SetUpdate(false);
    EXPECT_FALSE(d->IsUpdate());
    b.list.m_Decoration.GetList(b.two)->SetLayerHeight(1, 310);
    EXPECT_TRUE(d->IsUpdate());
    EXPECT_FALSE(d->CancelDeleteList());
    b.list.m_Decoration.RemoveList(b.two);
    EXPECT_TRUE(d->CancelDeleteList());
}

TEST_F(Finish, TurningMovingAndMirroring) {
    SDecoration* d = b.Put(b.one, 0, 0, 100);
    EXPECT_TRUE(d->SetAngle(SRadian(90.0), GPoint3d(0, 0, 0)));
    ExpectPoint(d->GetLevelPoint(0), -3000, 3000, 0);
    ExpectPoint(d->GetSlopePoint(0), -1500, 3000, 0);
    d->m_dwFixPointID = kLevel;
    d->MoveTo(0x3000000, GPoint3d(0, 0, 0), false);
    ExpectPoint(d->GetLevelPoint(0), 0, 0, 0);

    SDecoration* m = b.Put(b.one, 0, 0, 100);
    SDecoration source;
    source = *m;
    m->Mirroring(source, GPoint3d(-1000, 0, 0), GPoint3d(-1000, 10, 0), GVector3d(0, 0, 1));
    ExpectPoint(m->GetLevelPoint(0), -5000, 3000, 0);
    EXPECT_EQ(m->GetFixPointID(), kRect + 2);  // the old corner (6000, 6000) now at (-8000, 6000)
    EXPECT_TRUE(Updated(*m));
}

// ---- record ----

struct Record : ::testing::Test {
    SDecoration d;
    void SetUp() override {
        d.m_dwMaterialID = 5;
        d.m_dwListID = 1;
        d.m_dwFloorID = 0;
        d.m_dwFixPointID = 0x400003;
        d.m_nEditMode = 2;
        d.m_Frame.Add(LPoint2d(0, 0, 0));
        d.m_Frame.Add(LPoint2d(4000, 0, 0));
        d.m_Frame.Add(LPoint2d(4000, 3000, 1));
        d.m_Levels.Add(LPoint3d(10, 20, 30, 0));
        d.m_Slopes.Add(LPoint3d(10, 520, 35, 0));
        d.m_SlopeTypes.Add(1);
        d.m_Levels.Add(LPoint3d(1, 2, 300, 1));
        d.m_Slopes.Add(LPoint3d(1, 502, 300, 1));
        d.m_SlopeTypes.Add(0);
    }
    Bytes Common() { return liststest::Store([&](CArchive& ar) { d.SMaterial::Serialize(ar); }); }
    static void OldOutline(Golden& g, int form) {
        if (form == 1) g.i32(1);
        g.i32(3);
        g.i32(0).f64(0).f64(0).u32(0);
        g.i32(0).f64(4000).f64(0).u32(0);
        g.i32(0).f64(4000).f64(3000).u32(1);
        g.f64(0);
        if (form == 1) g.i32(1);
    }
    std::unique_ptr<SDecoration> Read(const Bytes& bytes) {
        auto r = std::make_unique<SDecoration>();
        EXPECT_TRUE(liststest::Load(bytes, [&](CArchive& ar) { r->Serialize(ar); }));
        return r;
    }
};

TEST_F(Record, CurrentVersionGoldenAndRoundTrip) {
    Golden g;
    g.bytes(Common()).u32(13).u32(2);
    g.count(3).f64(0).f64(0).u32(0).u8(0).f64(4000).f64(0).u32(0).u8(0).f64(4000).f64(3000).u32(1).u8(0);
    g.f64(0).u8(1);
    g.count(2);
    g.f64(10).f64(20).f64(30).u32(0).f64(10).f64(520).f64(35).u32(0).u32(1);
    g.f64(1).f64(2).f64(300).u32(1).f64(1).f64(502).f64(300).u32(1).u32(0);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { d.Serialize(ar); }), g.get());
    auto r = Read(g);
    EXPECT_EQ(r->GetEditMode(), 2);
    ASSERT_EQ(r->GetLevelCount(), 2);
    EXPECT_EQ(r->m_Slopes[0], LPoint3d(10, 520, 35, 0));
    EXPECT_EQ(r->GetLevelSlopeType(0), 1);
    EXPECT_EQ(r->GetFixPointID(), 0x400003u);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { r->Serialize(ar); }), g.get());
}

TEST_F(Record, Version12ReadsOldPointsWithStraightSlopes) {
    Golden g;
    g.bytes(Common()).u32(12).u32(2);
    OldOutline(g, 1);
    g.i32(1);  // m: two levels
    g.f64(10).f64(20).f64(30).u32(0).f64(10).f64(520).f64(35).u32(0);
    g.f64(1).f64(2).f64(300).u32(1).f64(1).f64(502).f64(300).u32(1);
    auto r = Read(g);
    ASSERT_EQ(r->GetLevelCount(), 2);
    EXPECT_EQ(r->m_Levels[1], LPoint3d(1, 2, 300, 1));
    EXPECT_EQ(r->GetLevelSlopeType(0), 0);
    EXPECT_EQ(r->GetLocalFrame().GetSize(), 3);
    EXPECT_EQ(r->GetFixPointID(), 0x400003u);
    Golden none;
    none.bytes(Common()).u32(12).u32(1);
    OldOutline(none, 1);
    none.i32(-1);
    EXPECT_EQ(Read(none)->GetLevelCount(), 0);
}

TEST_F(Record, Versions11And10ReadHeightsAndPlaceSlopesLater) {
    for (DWORD version : {11u, 10u}) {
        Golden g;
        g.bytes(Common()).u32(version).u32(1);
        OldOutline(g, version == 11 ? 1 : 0);
        g.i32(1);
        g.f64(30).u32(0).f64(300).u32(kNone);
        auto r = Read(g);
        ASSERT_EQ(r->GetLevelCount(), 2) << version;
        EXPECT_EQ(r->m_Levels[0], LPoint3d(0, 0, 30, 0));
        EXPECT_EQ(r->m_Slopes[0], LPoint3d(0, 0, 30, 0));
        EXPECT_EQ(r->m_Slopes[1].id, kNone);
        EXPECT_EQ(r->GetFixPointID(), 0u);
    }
}

TEST(DecorationRecord, PostUpdatePlacesOnlySlopesWithoutBasePoint) {
    FinishBuilding b;
    auto* d = b.Add<SDecoration>(b.f1, b.one);
    d->m_Frame.Add(LPoint2d(0, 0, 0));
    d->m_Frame.Add(LPoint2d(4000, 0, 0));
    d->m_Frame.Add(LPoint2d(4000, 2000, 0));
    d->m_Frame.Add(LPoint2d(0, 2000, 0));
    d->m_Levels.Add(LPoint3d(0, 0, 30, 0));
    d->m_Slopes.Add(LPoint3d(0, 0, 30, 0));
    d->m_SlopeTypes.Add(0);
    d->m_Levels.Add(LPoint3d(0, 0, 300, static_cast<int>(kNone)));
    d->m_Slopes.Add(LPoint3d(0, 0, 300, static_cast<int>(kNone)));
    d->m_SlopeTypes.Add(0);
    d->PostUpdate();
    ExpectPoint(d->GetLevelPoint(0), 0, 0, 30);  // has a base point: left alone
    ExpectPoint(d->GetLevelPoint(1), 2000, 1000, 300);
    ExpectPoint(d->GetSlopePoint(1), 2000, 500, 300);
}

// A newer writer's record is read with the version 13 layout.
TEST_F(Record, NewerVersionsReadWithTheCurrentLayout) {
    liststest::ExpectNewerVersionsReadAsCurrent<SDecoration>(
        liststest::Store([&](CArchive& ar) { d.Serialize(ar); }), Common().size(), {14u, 0xffffffffu});
}

TEST_F(Record, DamagedRecordsRaise) {
    const Bytes whole = liststest::Store([&](CArchive& ar) { d.Serialize(ar); });
    const size_t at = Common().size();
    for (size_t cut : {whole.size() - 1, whole.size() - 60, at + 6}) {
        Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        SDecoration r;
        EXPECT_ANY_THROW(liststest::Load(part, [&](CArchive& ar) { r.Serialize(ar); })) << cut;
    }
    // Level counts beyond what the stream holds, up to the largest one.
    for (int m : {0x7ffffff0, 0x7fffffff}) {
        for (DWORD version : {12u, 11u}) {
            Golden huge;
            huge.bytes(Common()).u32(version).u32(1);
            OldOutline(huge, 1);
            huge.i32(m);
            SDecoration c;
            EXPECT_ANY_THROW(liststest::Load(huge, [&](CArchive& ar) { c.Serialize(ar); })) << m;
        }
    }
}

TEST_F(Record, OldClassNameLoadsTheElement) {
    const Bytes stored = liststest::Store([&](CArchive& ar) { ar.WriteObject(&d); });
    // The class record names the class; rename it to the old name.
    const std::string current = "SDecoration", old = "SDecoration1";
    Bytes renamed;
    size_t pos = 0;
    for (; pos + current.size() <= stored.size(); ++pos)
        if (std::memcmp(stored.data() + pos, current.data(), current.size()) == 0) break;
    ASSERT_GE(pos, 2u);
    renamed.assign(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(pos - 2));
    const WORD len = static_cast<WORD>(old.size());
    renamed.push_back(static_cast<BYTE>(len & 0xff));
    renamed.push_back(static_cast<BYTE>(len >> 8));
    renamed.insert(renamed.end(), old.begin(), old.end());
    renamed.insert(renamed.end(), stored.begin() + static_cast<std::ptrdiff_t>(pos + current.size()), stored.end());
    CObject* read = nullptr;
    ASSERT_TRUE(liststest::Load(renamed, [&](CArchive& ar) { read = ar.ReadObject(RUNTIME_CLASS(SDecoration)); }));
    std::unique_ptr<CObject> owned(read);
    auto* back = dynamic_cast<SDecoration*>(read);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetLevelCount(), 2);
    EXPECT_STREQ(back->GetRuntimeClass()->m_lpszClassName, "SDecoration");
    // Stored again, it names the current class.
    const Bytes again = liststest::Store([&](CArchive& ar) { ar.WriteObject(back); });
    EXPECT_EQ(again, stored);
    const CRuntimeClass* alias = CRuntimeClass::FromName("SDecoration1");
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->m_wSchema, 10u);
    EXPECT_EQ(alias->m_pBaseClass, RUNTIME_CLASS(SDecoration));
}

TEST(DecorationInContainer, MadeByTheFactoryAndStored) {
    FinishBuilding b;
    SMaterial* made = b.ms.MakeMaterial(22, 0, b.f1, b.three);
    ASSERT_NE(dynamic_cast<SDecoration*>(made), nullptr);
    delete made;
    b.Put(b.three);
    const Bytes stored = liststest::Store([&](CArchive& ar) { b.ms.Serialize(ar); });
    SMaterials back;
    back.Setup(&b.list);
    ASSERT_TRUE(liststest::Load(stored, [&](CArchive& ar) { back.Serialize(ar); }));
    ASSERT_EQ(back.GetSize(), 1);
    auto* d = dynamic_cast<SDecoration*>(back.GetDataByIndex(0));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetLevelCount(), 4);
}

}  // namespace
