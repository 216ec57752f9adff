// The ordinary slab element: its stored record (current and older
// versions), earthwork options, slope model, handles and queries.
#include <gtest/gtest.h>

#include <cmath>

#include "material/lists/tests/lists_testenv.h"
#include "material/slab/tests/slab_fixture.h"

using namespace slabtest;
using liststest::Bytes;
using liststest::Golden;

namespace {

constexpr DWORD kEarth = SNormalSlab::kEarthWork;
constexpr DWORD kExtra = SNormalSlab::kExtraExcavation;
constexpr DWORD kLev = SNormalSlab::kLevelingConcrete;
constexpr DWORD kStone = SNormalSlab::kBrokenStone;
constexpr DWORD kSlope = SNormalSlab::kSlopeExcavation;

// ---- record ----

struct Record : ::testing::Test {
    SNormalSlab slab;
    void SetUp() override {
        slab.m_dwMaterialID = 7;
        slab.m_dwListID = 3;
        slab.m_dwFloorID = 2;
        slab.m_dwFixPointID = 0x800003;
        slab.m_dwFlag = kEarth | kExtra | SMaterial::kSide;
        slab.m_nEditMode = 1;
        slab.m_Frame.Add(LPoint2d(0, 0, 0));
        slab.m_Frame.Add(LPoint2d(4000, 0, 0));
        slab.m_Frame.Add(LPoint2d(4000, 3000, 1));
        slab.m_nSlopeType = 1;
        slab.m_SlopePoint1 = LPoint3d(100, 200, 300, 0);
        slab.m_SlopePoint2 = LPoint3d(1100, 200, 250, 1);
        slab.m_nTaperedType = 1;
        slab.m_dExtraTop = 20;
        slab.m_dExtraBottom = 30;
        slab.m_nEavesTop = 1;
        slab.m_nEavesBottom = 1;
    }
    // The common element record that opens every slab record.
    Bytes Common() { return liststest::Store([&](CArchive& ar) { slab.SMaterial::Serialize(ar); }); }
    // The three vertices in the old layout (int has-arc, point).
    static void OldVertices(Golden& g) {
        g.i32(0).f64(0).f64(0).u32(0);
        g.i32(0).f64(4000).f64(0).u32(0);
        g.i32(0).f64(4000).f64(3000).u32(1);
    }
    static void SlopePoints(Golden& g) {
        g.f64(100).f64(200).f64(300).u32(0);
        g.f64(1100).f64(200).f64(250).u32(1);
    }
    std::unique_ptr<SNormalSlab> Read(const Bytes& bytes) {
        auto s = std::make_unique<SNormalSlab>();
        EXPECT_TRUE(liststest::Load(bytes, [&](CArchive& ar) { s->Serialize(ar); }));
        return s;
    }
    static void ExpectShape(const SNormalSlab& s) {
        ASSERT_EQ(s.m_Frame.GetSize(), 3);
        EXPECT_EQ(s.m_Frame.GetPoint(2).x, 4000);
        EXPECT_EQ(s.m_Frame.GetPoint(2).y, 3000);
        EXPECT_EQ(s.m_Frame.GetPoint(2).id, 1u);
        EXPECT_EQ(s.m_SlopePoint2, LPoint3d(1100, 200, 250, 1));
        EXPECT_EQ(s.m_nSlopeType, 1);
    }
};

TEST_F(Record, CurrentVersionGoldenAndRoundTrip) {
    Golden g;
    g.bytes(Common()).u32(14).i32(1);
    g.count(3);
    g.f64(0).f64(0).u32(0).u8(0);
    g.f64(4000).f64(0).u32(0).u8(0);
    g.f64(4000).f64(3000).u32(1).u8(0);
    g.f64(0).u8(1);  // angle, closed
    g.i32(1);        // slope type
    SlopePoints(g);
    g.i32(1).f64(20).f64(30).i32(1).i32(1);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { slab.Serialize(ar); }), g.get());

    auto read = Read(g);
    ExpectShape(*read);
    EXPECT_EQ(read->m_nEditMode, 1);
    EXPECT_TRUE(read->m_Frame.IsLoop());
    EXPECT_EQ(read->GetTaperedType(), 1);
    EXPECT_EQ(read->GetExtraTop(), 20);
    EXPECT_EQ(read->GetExtraBottom(), 30);
    EXPECT_EQ(read->GetEavesBottom(), 1);
    EXPECT_EQ(read->GetFlag(), slab.GetFlag());  // no conversion for the current version
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { read->Serialize(ar); }), g.get());
}

TEST_F(Record, ArcOutlineRoundTrips) {
    slab.m_Frame.InsertCircle(1, LPoint2d(4500, 1500, 0));
    const Bytes first = liststest::Store([&](CArchive& ar) { slab.Serialize(ar); });
    auto read = Read(first);
    ASSERT_TRUE(read->m_Frame.IsCircle(1));
    EXPECT_FALSE(read->m_Frame.IsCircle(0));
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { read->Serialize(ar); }), first);
}

TEST_F(Record, Version13KeepsItsBitsAndGetsDefaultEaves) {
    Golden g;
    g.bytes(Common()).u32(13).i32(2).count(3);
    g.f64(0).f64(0).u32(0).u8(0).f64(4000).f64(0).u32(0).u8(0).f64(4000).f64(3000).u32(1).u8(0);
    g.f64(0).u8(1).i32(1);
    SlopePoints(g);
    g.i32(1).f64(20).f64(30);
    auto read = Read(g);
    ExpectShape(*read);
    EXPECT_EQ(read->GetExtraBottom(), 30);
    EXPECT_EQ(read->GetEavesTop(), 1);
    EXPECT_EQ(read->GetEavesBottom(), 0);
    EXPECT_EQ(read->GetFlag(), kEarth | kExtra | SMaterial::kSide);
}

TEST_F(Record, Versions12And11UseTheOldOutlineAndConvertTheBits) {
    struct Case {
        DWORD version;
        DWORD flag, expect;
    } cases[] = {
        {12, kEarth | kExtra, kEarth | kExtra | kStone | kSlope},
        {11, kEarth | kExtra, kEarth | kExtra | kStone | kSlope},
        {11, kEarth, kEarth | kStone},
        {11, kExtra, kExtra | kStone},  // extra excavation without earthwork: no slope excavation
    };
    for (const Case& c : cases) {
        slab.m_dwFlag = c.flag;
        Golden g;
        g.bytes(Common()).u32(c.version).i32(2);
        g.i32(1).i32(3);  // layout 1: marker, count
        OldVertices(g);
        g.f64(0.5).i32(1);  // angle, closed
        g.i32(1);
        SlopePoints(g);
        if (c.version == 12) g.i32(1).f64(20).f64(30);
        auto read = Read(g);
        ExpectShape(*read);
        EXPECT_EQ(read->GetFlag(), c.expect) << c.version;
        EXPECT_NEAR(read->m_Frame.GetAngle().GetRadian(), 0.5, 1e-12);
        EXPECT_EQ(read->GetExtraTop(), c.version == 12 ? 20 : 0);
        EXPECT_EQ(read->GetTaperedType(), c.version == 12 ? 1 : 0);
        EXPECT_EQ(read->GetEavesTop(), 1);
        EXPECT_EQ(read->GetEavesBottom(), 0);
    }
}

TEST_F(Record, Version10UsesLayoutZero) {
    slab.m_dwFlag = 0;
    Golden g;
    g.bytes(Common()).u32(10).i32(1).i32(3);  // no marker, no closed flag
    OldVertices(g);
    g.f64(0).i32(1);
    SlopePoints(g);
    auto read = Read(g);
    ExpectShape(*read);
    EXPECT_TRUE(read->m_Frame.IsLoop());
    EXPECT_EQ(read->GetFlag(), kStone);
}

// A newer writer's record is read with the version 14 layout.
TEST_F(Record, NewerVersionsReadWithTheCurrentLayout) {
    liststest::ExpectNewerVersionsReadAsCurrent<SNormalSlab>(
        liststest::Store([&](CArchive& ar) { slab.Serialize(ar); }), Common().size(), {15u, 0xffffffffu});
}

TEST_F(Record, DamagedRecordsRaise) {
    const Bytes whole = liststest::Store([&](CArchive& ar) { slab.Serialize(ar); });
    for (size_t cut : {whole.size() - 1, whole.size() - 40, Common().size() + 6}) {
        Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        SNormalSlab b;
        EXPECT_ANY_THROW(liststest::Load(part, [&](CArchive& ar) { b.Serialize(ar); })) << cut;
    }
    // A vertex count beyond what the stream holds is refused before allocating.
    Golden huge;
    huge.bytes(Common()).u32(14).i32(1).count(0x7ffffff0);
    SNormalSlab c;
    EXPECT_ANY_THROW(liststest::Load(huge, [&](CArchive& ar) { c.Serialize(ar); }));
}

TEST(SlabInContainer, StoredAndRebuiltThroughTheContainer) {
    SlabBuilding b;
    SNormalSlab* s = b.Rect(b.fSL, b.s150, 0, 0, 4000, 3000, -100);
    s->SetEarthWork(true);
    s->SetExtraTop(10);
    const Bytes stored = liststest::Store([&](CArchive& ar) { b.ms.Serialize(ar); });
    SMaterials back;
    back.Setup(&b.list);
    ASSERT_TRUE(liststest::Load(stored, [&](CArchive& ar) { back.Serialize(ar); }));
    ASSERT_EQ(back.GetSize(), 1);
    auto* read = dynamic_cast<SNormalSlab*>(back.GetDataByIndex(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetExtraTop(), 10);
    EXPECT_TRUE(read->IsEarthWork());
    read->MakeObject();
    EXPECT_NEAR(Volume(*read->GetObjectW(0)), 4000.0 * 3000.0 * 160.0, 1.0);
    EXPECT_FALSE(read->GetObjectW(1)->IsEmpty());
    EXPECT_NE(read->GetExtraObject(), nullptr);
}

// ---- options ----

struct Options : ::testing::Test {
    SlabBuilding b;
    SNormalSlab* slab = b.Rect(b.fSL, b.s150, 0, 0, 4000, 3000, -100);
};

TEST_F(Options, ConstructionSetsLevelingAndStoneBits) {
    SNormalSlab s;
    EXPECT_EQ(s.GetFlag() & (kLev | kStone), kLev | kStone);
    EXPECT_FALSE(s.IsLevelingConcrete());  // not without earthwork
    EXPECT_EQ(s.GetEditMode(), SNormalSlab::kVertexMode);
    EXPECT_TRUE(s.m_Frame.IsLoop());
    s.m_dwFlag |= kEarth;
    EXPECT_TRUE(s.IsLevelingConcrete());
    EXPECT_TRUE(s.IsBrokenStone());
}

TEST_F(Options, EachOptionCountsOnlyWithEarthwork) {
    using Getter = bool (SNormalSlab::*)() const;
    using Setter = void (SNormalSlab::*)(bool);
    struct Case {
        DWORD bit;
        Getter get;
        Setter set;
    } cases[] = {
        {kExtra, &SNormalSlab::IsExtraExcavated, &SNormalSlab::SetExcavateExtra},
        {kLev, &SNormalSlab::IsLevelingConcrete, &SNormalSlab::SetLevelingConcrete},
        {SNormalSlab::kInsulation, &SNormalSlab::IsInsulation, &SNormalSlab::SetInsulation},
        {SNormalSlab::kVapourproof, &SNormalSlab::IsVapourproof, &SNormalSlab::SetVapourproof},
        {kStone, &SNormalSlab::IsBrokenStone, &SNormalSlab::SetBrokenStone},
        {kSlope, &SNormalSlab::IsSlopeExcavated, &SNormalSlab::SetExcavateSlope},
    };
    // The slab is reached through a local rather than the fixture's member:
    // g++ 12 with the address and undefined-behaviour sanitizers takes the
    // fixture's `this` from a wrong place (a shadow-memory address, reported
    // as a misaligned fixture) after a call through a member pointer in this
    // loop (at -Og and -O2 alike); clang with the same sanitizers runs the
    // member form clean. The code is valid either way; this keeps g++ off it.
    SNormalSlab* const slab = this->slab;
    for (const Case& c : cases) {
        slab->m_dwFlag &= ~(kEarth | c.bit);
        (slab->*c.set)(true);
        EXPECT_TRUE(slab->GetFlag() & c.bit);
        EXPECT_FALSE((slab->*c.get)());
        slab->SetEarthWork(true);
        EXPECT_TRUE((slab->*c.get)());
        slab->SetUpdate(false);
        (slab->*c.set)(true);  // already in force: nothing changes
        EXPECT_FALSE(slab->IsUpdate());
        (slab->*c.set)(false);
        EXPECT_FALSE(slab->GetFlag() & c.bit);
        EXPECT_TRUE(slab->IsUpdate());
        slab->SetEarthWork(false);
    }
}

TEST_F(Options, CircularSlopeHasNoEarthwork) {
    slab->SetSlopeType(1);
    slab->SetEarthWork(true);
    EXPECT_FALSE(slab->GetFlag() & kEarth);
    slab->SetSlopeType(0);
    slab->SetEarthWork(true);
    EXPECT_TRUE(slab->IsEarthWork());
    slab->SetSlopeType(1);
    EXPECT_FALSE(slab->IsEarthWork());
    EXPECT_TRUE(slab->GetFlag() & kEarth);
    EXPECT_FALSE(slab->IsMakeObject(1));
}

TEST_F(Options, SolidKindsByFloorTypeAndOptions) {
    slab->SetEarthWork(true);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(slab->IsMakeObject(k)) << k;
    EXPECT_FALSE(slab->IsMakeObject(4));
    slab->SetLevelingConcrete(false);
    EXPECT_FALSE(slab->IsMakeObject(2));
    EXPECT_TRUE(slab->IsMakeObject(3));
    // An ordinary floor builds the body only, whatever the options.
    slab->m_dwFloorID = b.f1;
    for (int k = 1; k < 4; ++k) EXPECT_FALSE(slab->IsMakeObject(k)) << k;
    EXPECT_TRUE(slab->IsMakeObject(0));
}

TEST_F(Options, EarthworkSettingsOfItsOwnPartMakeItUpdated) {
    slab->SetUpdate(false);
    b.list.m_UnderConcrete.SetLevelingConcreteThickness(5, 70.0);
    EXPECT_FALSE(slab->IsUpdate());  // earthwork off
    slab->SetEarthWork(true);
    slab->SetUpdate(false);
    EXPECT_TRUE(slab->IsUpdate());
    // A mat slab follows the settings of its own part.
    SNormalSlab* mat = b.Rect(b.fSL, b.mat, 0, 0, 100, 100);
    mat->SetEarthWork(true);
    mat->SetUpdate(false);
    EXPECT_FALSE(mat->IsUpdate());
    b.list.m_UnderConcrete.SetBrokenStoneThickness(4, 80.0);
    EXPECT_TRUE(mat->IsUpdate());
    // Without a slab type only the element's own mark counts.
    slab->m_dwListID = 0x1234;
    EXPECT_FALSE(slab->IsUpdate());
}

TEST_F(Options, SetEarthWorkRefilesTheSolids) {
    slab->MakeObject();
    b.ms.UpdateObjectList(slab);
    const int before = static_cast<int>(b.ms.GetObjects(1).GetSize());
    slab->SetEarthWork(true);
    EXPECT_EQ(static_cast<int>(b.ms.GetObjects(1).GetSize()), before + 1);
    slab->SetEarthWork(false);
    EXPECT_EQ(static_cast<int>(b.ms.GetObjects(1).GetSize()), before);
}

// ---- slope model ----

struct Slope : ::testing::Test {
    SlabBuilding b;
    SNormalSlab* slab = b.Rect(b.f1, b.s150, -1000, -1000, 5000, 1000);
    void Points(const GPoint3d& p1, const GPoint3d& p2) {
        slab->m_SlopePoint1 = LPoint3d(p1.x, p1.y, p1.z, static_cast<int>(kNone));
        slab->m_SlopePoint2 = LPoint3d(p2.x, p2.y, p2.z, static_cast<int>(kNone));
    }
};

TEST_F(Slope, PlaneSlopeValue) {
    Points(GPoint3d(0, 0, 3000), GPoint3d(1000, 0, 2990));
    EXPECT_NEAR(slab->GetSlopeValue(), 0.01, 1e-12);
    slab->SetUpdate(false);
    ASSERT_TRUE(slab->SetSlopeValue(0.02));
    EXPECT_NEAR(slab->GetP2().z, 2980, 1e-9);
    EXPECT_NEAR(slab->GetP1().z, 3000, 1e-9);
    EXPECT_TRUE(slab->IsUpdate());
}

TEST_F(Slope, CircularSlopeValue) {
    slab->SetSlopeType(1);
    Points(GPoint3d(0, 0, 0), GPoint3d(3000, 0, -10));
    struct Case {
        double value;
        bool ok;
        double p2z;
    } cases[] = {{2000, false, -10}, {5000, true, -1000}, {-5000, true, 1000}, {3000, true, -3000}, {-2999, false, -3000}};
    for (const Case& c : cases) {
        EXPECT_EQ(slab->SetSlopeValue(c.value), c.ok) << c.value;
        EXPECT_NEAR(slab->GetP2().z, c.p2z, 1e-6) << c.value;
        if (c.ok) EXPECT_NEAR(slab->GetSlopeValue(), c.value, 1e-6);
    }
    // Level slope points have no finite radius: read as a level plane.
    Points(GPoint3d(0, 0, 0), GPoint3d(3000, 0, 0));
    EXPECT_EQ(slab->GetSlopeValue(), 0.0);
}

TEST_F(Slope, OtherSlopeTypesAndDegenerateSlopes) {
    Points(GPoint3d(0, 0, 0), GPoint3d(3000, 4000, -10));
    slab->SetSlopeType(3);
    EXPECT_NEAR(slab->GetSlopeValue(), 5000, 1e-9);
    EXPECT_FALSE(slab->SetSlopeValue(0.1));
    // Slope points one above the other give no slope and refuse a value.
    slab->SetSlopeType(0);
    Points(GPoint3d(0, 0, 0), GPoint3d(0, 0, -10));
    EXPECT_EQ(slab->GetSlopeValue(), 0.0);
    EXPECT_FALSE(slab->SetSlopeValue(0.1));
    EXPECT_TRUE(std::isfinite(slab->GetPoint(0).z));
}

TEST_F(Slope, AngleAndTopHeightKeepTheSlope) {
    Points(GPoint3d(0, 0, 100), GPoint3d(1000, 0, 90));
    ASSERT_TRUE(slab->SetSlopeAngle(SRadian(90.0)));
    ExpectNear(slab->GetP2(), GPoint3d(0, 1000, 90));
    ExpectNear(slab->GetP1(), GPoint3d(0, 0, 100));
    EXPECT_NEAR(double(slab->GetSlopeAngle()), 90.0, 1e-9);
    ASSERT_TRUE(slab->SetTopHeight(500));
    EXPECT_NEAR(slab->GetTopHeight(), 500, 1e-9);
    EXPECT_NEAR(slab->GetP2().z, 490, 1e-9);
    EXPECT_NEAR(slab->GetSlopeValue(), 0.01, 1e-12);
    EXPECT_FALSE(slab->SetBottomHeight(10));
    EXPECT_EQ(slab->GetBottomHeight(), 0.0);
    EXPECT_TRUE(slab->IsTopHeightEnabled());
    EXPECT_FALSE(slab->IsBottomHeightEnabled());
}

// ---- handles and queries ----

struct Handles : ::testing::Test {
    SlabBuilding b;
    SNormalSlab* slab = b.Rect(b.f1, b.s150, 0, 0, 4000, 2000);
};

TEST_F(Handles, IDsByModeKindAndEditMode) {
    ASSERT_TRUE(slab->SetCurve(0x1000001, GPoint3d(4500, 1000, 0)));
    slab->SetEditMode(2);
    const auto ids = [&](int mode, int kind) {
        std::vector<DWORD> v;
        const SArray<DWORD> a = slab->GetIDs(mode, kind);
        for (INT_PTR i = 0; i < a.GetSize(); ++i) v.push_back(a[i]);
        return v;
    };
    using V = std::vector<DWORD>;
    EXPECT_EQ(ids(1, 5), (V{0xc00000, 0xc00001, 0x1c00000, 0x3000000}));
    EXPECT_EQ(ids(0, 0), (V{0, 2, 3, 4, 6, 0xc00000, 0xc00001}));
    EXPECT_EQ(ids(3, 1), (V{0x1000000, 0x1000001, 0x1000002, 0x1000003, 0x1c00000}));
    EXPECT_EQ(ids(4, 2), (V{0x3000000}));
    EXPECT_EQ(ids(0, 3), V{});
    slab->SetEditMode(1);
    EXPECT_EQ(slab->GetFixPointID(), 0x800000u);
    EXPECT_EQ(ids(0, 0), (V{0x800000, 0x800001, 0x800002, 0x800003, 0x800004, 0x800005, 0x800006, 0x800007,
                            0xc00000, 0xc00001}));
    slab->SetEditMode(2);
    EXPECT_EQ(slab->GetFixPointID(), 0u);
    EXPECT_TRUE(slab->IsRedraw());

    const SArray<DWORD> move = slab->MovePointIDs();
    EXPECT_EQ(move.GetSize(), 7);
    EXPECT_EQ(move[2], 3u);
    EXPECT_EQ(slab->ReferToPointIDs().GetSize(), 8);
}

TEST_F(Handles, PointsOnTheSlopePlane) {
    // P1 (0, 1000, 0), P2 (4000, 1000, 0); lower P2 to fall 0.01 towards +x.
    ASSERT_TRUE(slab->SetSlopeValue(0.01));
    ExpectNear(slab->GetPoint(2), GPoint3d(4000, 0, -40));
    ExpectNear(slab->GetPoint(0x800003), GPoint3d(4000, 2000, -40));
    ExpectNear(slab->GetPoint(0x800000), GPoint3d(0, 0, 0));
    ExpectNear(slab->GetPoint(0x800006), GPoint3d(4000, 1000, -40));  // right side middle
    ExpectNear(slab->GetPoint(0xc00001), GPoint3d(4000, 1000, -40));
    EXPECT_EQ(slab->GetPoint(3), GPoint3d());  // no arc on edge 1
    EXPECT_EQ(slab->GetPoint(0x1000000), GPoint3d());
    EXPECT_EQ(slab->GetPoint(0x800008), GPoint3d());

    const GFrame3d slope = slab->GetLine(0x1c00000);
    ASSERT_EQ(slope.GetSize(), 2);
    EXPECT_FALSE(slope.IsLoop());
    EXPECT_EQ(slope.GetType(), 1);
    const GFrame3d edge = slab->GetLine(0x1000001);
    ASSERT_EQ(edge.GetSize(), 2);
    EXPECT_EQ(edge.GetPoint(0).x, 4000);
    EXPECT_EQ(slab->GetLine(0x1000009).GetSize(), 0);
}

TEST_F(Handles, MenuFixPointsRadiusAndParentIDs) {
    ASSERT_TRUE(slab->SetCurve(0x1000001, GPoint3d(4500, 1000, 0)));
    slab->SetEditMode(2);
    const auto menu = [&](DWORD id) {
        std::vector<DWORD> v;
        const SArray<DWORD> a = slab->GetMenuIDs(id);
        for (INT_PTR i = 0; i < a.GetSize(); ++i) v.push_back(a[i]);
        return v;
    };
    using V = std::vector<DWORD>;
    EXPECT_EQ(menu(2), (V{32801, 32782, 32842, 32843}));
    EXPECT_EQ(menu(3), (V{32782, 32842, 32843}));
    EXPECT_EQ(menu(0x1000000), (V{32800, 32802, 32782, 32842, 32843}));
    EXPECT_EQ(menu(0x1000001), (V{32800, 32802, 32803, 32804, 32782, 32842, 32843}));
    EXPECT_EQ(menu(0x1c00000), (V{32782, 32842, 32843}));

    EXPECT_GT(slab->GetRadius(0x1000001), 0.0);
    EXPECT_EQ(slab->GetRadius(0x1000000), 0.0);  // a straight edge has no arc to read
    EXPECT_EQ(slab->GetRatio(0x1000007), 0.0);

    GPoints2d pts;
    EXPECT_EQ(slab->GetFixPoints(pts, 0x800001), 1);
    EXPECT_EQ(pts[0], slab->GetFrame().GetPoint(3));  // rectangle corner 2 = the vertex at (0, 2000)
    EXPECT_EQ(slab->GetFixPoints(pts, 0x800005), 1);
    EXPECT_EQ(slab->GetFixPoints(pts, 0xc00001), 2);
    EXPECT_EQ(pts[1], GPoint2d(0, 1000));
    pts.RemoveAll();
    EXPECT_EQ(slab->GetFixPoints(pts, 0), 2);
    EXPECT_EQ(pts[0], GPoint2d(0, 2000));
    EXPECT_EQ(pts[1], GPoint2d(4000, 0));
    pts.RemoveAll();
    EXPECT_EQ(slab->GetFixPoints(pts, 3), 3);  // both ends and the centre
    EXPECT_EQ(pts[0], GPoint2d(4000, 0));

    EXPECT_EQ(slab->GetParentPointID(4), slab->m_Frame.GetPoint(2).id);
    EXPECT_EQ(slab->GetParentPointID(0xc00000), slab->m_SlopePoint1.id);
    EXPECT_EQ(slab->GetParentPointID(0x800000), kNone);
    EXPECT_EQ(slab->GetParentPointID(5), kNone);
}

TEST_F(Handles, TextsObjectsAndOffset) {
    EXPECT_EQ(slab->GetText(0x2000000), CStringW());
    slab->SetUpdate(false);
    EXPECT_TRUE(slab->SetText(0x2000000, u"x"));
    EXPECT_TRUE(slab->IsUpdate());
    EXPECT_EQ(slab->GetObjectW(0), slab->m_pObject);
    EXPECT_EQ(slab->GetObjectW(1), slab->m_pExcavation);
    EXPECT_EQ(slab->GetObjectW(2), slab->m_pLevelingConcrete);
    EXPECT_EQ(slab->GetObjectW(3), slab->m_pBrokenStone);
    EXPECT_EQ(slab->GetObjectW(4), nullptr);
    EXPECT_EQ(slab->GetMaterialIndex(), 1);
    slab->SetOffset(12.5);
    EXPECT_EQ(slab->GetOffset(), 12.5);

    const SLines2d lines = slab->ConverFrameToLine();
    ASSERT_EQ(lines.GetSize(), 4);
    EXPECT_EQ(lines[3].end, GPoint2d(0, 0));
    EXPECT_EQ(slab->GetSubFrame2d().GetSize(), 4);
}

TEST_F(Handles, AssignmentCopiesTheOutlineAndSlope) {
    ASSERT_TRUE(slab->SetCurve(0x1000001, GPoint3d(4500, 1000, 0)));
    slab->SetEditMode(2);
    slab->SetOffset(3);
    slab->m_bMirrored = true;
    slab->MakeObject();
    SNormalSlab copy;
    copy = *slab;
    EXPECT_TRUE(copy.m_Frame.IsCircle(1));
    EXPECT_EQ(copy.m_SlopePoint2, slab->m_SlopePoint2);
    EXPECT_TRUE(copy.IsMirrored());
    EXPECT_EQ(copy.GetOffset(), 3);
    EXPECT_EQ(copy.GetEditMode(), slab->GetEditMode());
    EXPECT_TRUE(copy.GetObjectW(0)->IsEmpty());  // solids are rebuilt, not copied
    slab->m_Frame.RemoveCircle(1);
    EXPECT_TRUE(copy.m_Frame.IsCircle(1));
}

}  // namespace
