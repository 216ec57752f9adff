// The bearing wall element: defaults and factory, its record and every older
// version (golden bytes written field by field), the options and top modes,
// the fixed queries, the solids it offers and its handles.
#include <gtest/gtest.h>

#include "material/lists/tests/lists_testenv.h"
#include "material/wall/tests/bearingwall_test.h"

using bearingwalltest::ExpectPoint;
using bearingwalltest::Ids;
using bearingwalltest::Updated;
using bearingwalltest::WallBuilding;
using liststest::Bytes;
using liststest::Golden;

namespace {

// The common element record of the wall as it stands.
Bytes CommonRecord(SBearingWall& w) {
    return liststest::Store([&](CArchive& ar) { w.SMaterial::Serialize(ar); });
}

// A straight two-vertex outline in the current frame layout: count, per
// vertex x, y, z, base point and no arc, angle, closed flag, spiral type.
Golden& Outline(Golden& g, double z0, double z1, double angle = 0.0, bool loop = false) {
    g.u16(2);
    g.f64(0).f64(0).f64(z0).u32(0).u8(0);
    g.f64(6000).f64(0).f64(z1).u32(0).u8(0);
    return g.f64(angle).u8(loop ? 1 : 0).i32(2);
}

// The same outline in the older layouts: marked (10, angle, closed flag) or not.
Golden& OldOutline(Golden& g, bool marked) {
    if (marked) g.i32(10);
    g.i32(2);
    g.i32(0).f64(0).f64(0).f64(-100).u32(0);
    g.i32(0).f64(6000).f64(0).f64(-200).u32(0);
    if (marked) g.f64(0.25);
    g.i32(2);
    if (marked) g.i32(1);
    return g;
}

struct BearingWallTest : ::testing::Test {
    WallBuilding b;
};

}  // namespace

TEST(SBearingWallBase, DefaultsAndFactory) {
    SBearingWall w;
    EXPECT_EQ(w.GetBasePosition(), 1);
    EXPECT_EQ(w.GetBaseParts(), 14);
    EXPECT_EQ(w.GetParts(), 5);
    EXPECT_EQ(w.GetFlag() & 0x1FF0000u, 0x1E0000u);
    for (const LFrame3d* f : {&w.GetBottomFrame(), &w.GetTopFrame()}) {
        EXPECT_EQ(f->GetType(), 2);
        EXPECT_FALSE(f->IsLoop());
        EXPECT_EQ(f->GetSize(), 0);
    }
    EXPECT_EQ(w.GetExtraUpperLeft(), 0.0);
    EXPECT_EQ(w.GetHeight(), 0.0);
    EXPECT_FALSE(w.SetHeight(100.0));
    EXPECT_EQ(w.GetHeight(), 0.0);
    for (int k = 0; k < 4; ++k) {
        ASSERT_NE(w.GetObjectW(k), nullptr) << k;
        EXPECT_TRUE(w.GetObjectW(k)->IsEmpty());
    }
    EXPECT_EQ(w.GetObjectW(4), nullptr);
    EXPECT_NE(w.GetObjectW(1), w.GetObjectW(3));
    EXPECT_STREQ(w.GetRuntimeClass()->m_lpszClassName, "SBearingWall");
    EXPECT_EQ(w.GetRuntimeClass()->m_wSchema, VERSIONABLE_SCHEMA | 10);
    EXPECT_TRUE(w.IsKindOf(RUNTIME_CLASS(SWall)));
    EXPECT_EQ(SMaterials::GetMadeClass(14, 3), RUNTIME_CLASS(SBearingWall));
    EXPECT_TRUE(w.IsTopHeightEnabled());
    EXPECT_FALSE(w.IsBottomHeightEnabled());
    EXPECT_EQ(w.GetBottomHeight(), 0.0);
    EXPECT_FALSE(w.SetBottomHeight(5.0));
    EXPECT_EQ(w.GetSlopeType(), 3);
    EXPECT_EQ(w.GetRatio(0x1000000), 0.0);
    EXPECT_FALSE(w.SetRatio(0x1000000, 2.0));
    EXPECT_FALSE(w.IsUnevenHeights());
}

TEST_F(BearingWallTest, RecordIsByteExactAndRoundTrips) {
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, -100, 2900}, {6000, 0, -200, 3000}});
    w->m_nBasePosition = 2;
    w->SetExtraLeft(25);
    w->SetExtraRight(12.5);
    w->SetBaseParts(13);
    w->SetExtraUpperLeft(5);
    w->SetExtraUpperRight(7.5);
    w->SetHandrail(true);  // fills the heights, which are not stored
    ASSERT_EQ(w->GetHandrailHeights().GetSize(), 1);
    EXPECT_DOUBLE_EQ(w->GetHeight(), 3000.0);

    Golden want;
    want.bytes(CommonRecord(*w)).u32(21).u32(2);
    Outline(want, -100, -200);
    want.f64(25).f64(12.5).u8(13).f64(5).f64(7.5).f64(3000);
    Outline(want, 2900, 3000);
    const Bytes got = liststest::Store([&](CArchive& ar) { w->Serialize(ar); });
    EXPECT_EQ(got, want.get());

    SBearingWall back;
    EXPECT_TRUE(liststest::Load(got, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(back.GetBasePosition(), 2);
    EXPECT_DOUBLE_EQ(back.GetExtraLeft(), 25);
    EXPECT_DOUBLE_EQ(back.GetExtraRight(), 12.5);
    EXPECT_EQ(back.GetBaseParts(), 13);
    EXPECT_DOUBLE_EQ(back.GetExtraUpperRight(), 7.5);
    EXPECT_DOUBLE_EQ(back.GetHeight(), 3000);
    EXPECT_TRUE(back.HasHandrail());
    EXPECT_EQ(back.GetHandrailHeights().GetSize(), 0);
    EXPECT_EQ(back.GetTopFrame().GetSize(), 2);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { back.Serialize(ar); }), got);
}

TEST_F(BearingWallTest, OlderVersionsGetTheirDefaults) {
    SBearingWall* w = b.Straight();
    w->m_dwFlag = 0x10024;  // earthwork on, sub-options off
    const Bytes common = CommonRecord(*w);
    Golden tailG;
    tailG.f64(3).f64(4).f64(2500);
    Outline(tailG, 2900, 3000);
    const Bytes tail = tailG.get();
    struct Case {
        DWORD version;
        Bytes body;
        int basePosition;
        double extraLeft;
        int baseParts;
        DWORD flag;
        double angle;
        bool loop;
    };
    auto old = [&](bool marked, bool position, bool extras) {
        Golden g;
        if (position) g.u32(0);
        OldOutline(g, marked);
        if (extras) g.f64(30).f64(40);
        return g.bytes(tail).get();
    };
    Golden current;
    current.u32(2);
    Outline(current, -100, -200, 0.25, true).f64(30).f64(40).u8(13).bytes(tail);
    const Case cases[] = {
        {9, old(false, false, false), 1, 0, 14, 0x1F0024, 0, false},
        {10, old(false, false, false), 1, 0, 14, 0x1F0024, 0, false},
        {11, old(true, false, false), 1, 0, 14, 0x1F0024, 0.25, true},
        {12, old(true, true, false), 0, 0, 14, 0x1F0024, 0.25, true},
        {13, old(true, true, true), 0, 30, 14, 0x1F0024, 0.25, true},
        {14, current.get(), 2, 30, 13, 0x10024, 0.25, true},
        {21, current.get(), 2, 30, 13, 0x10024, 0.25, true},
    };
    for (const auto& c : cases) {
        Golden g;
        g.bytes(common).u32(c.version).bytes(c.body);
        SBearingWall read;
        read.m_nBasePosition = 7;
        read.m_dExtraLeft = 99;
        read.m_nBaseParts = 13;
        EXPECT_TRUE(liststest::Load(g.get(), [&](CArchive& ar) { read.Serialize(ar); })) << c.version;
        EXPECT_EQ(read.GetBasePosition(), c.basePosition) << c.version;
        EXPECT_DOUBLE_EQ(read.GetExtraLeft(), c.extraLeft) << c.version;
        EXPECT_EQ(read.GetBaseParts(), c.baseParts) << c.version;
        EXPECT_EQ(read.GetFlag(), c.flag) << c.version;
        const LFrame3d& bottom = read.GetBottomFrame();
        ASSERT_EQ(bottom.GetSize(), 2) << c.version;
        EXPECT_DOUBLE_EQ(bottom.GetPoint(1).z, -200) << c.version;
        EXPECT_DOUBLE_EQ(bottom.GetAngle().GetRadian(), c.angle) << c.version;
        EXPECT_EQ(bottom.IsLoop(), c.loop) << c.version;
        EXPECT_EQ(bottom.GetType(), 2) << c.version;
        // the tail is read in the current form by every version
        EXPECT_DOUBLE_EQ(read.GetExtraUpperLeft(), 3) << c.version;
        EXPECT_DOUBLE_EQ(read.GetExtraUpperRight(), 4) << c.version;
        EXPECT_DOUBLE_EQ(read.GetHeight(), 2500) << c.version;
        ASSERT_EQ(read.GetTopFrame().GetSize(), 2) << c.version;
        EXPECT_DOUBLE_EQ(read.GetTopFrame().GetPoint(1).z, 3000) << c.version;
    }
}

TEST_F(BearingWallTest, DamagedRecordsRaiseTheArchiveException) {
    SBearingWall* w = b.Straight();
    const Bytes whole = liststest::Store([&](CArchive& ar) { w->Serialize(ar); });
    const Bytes common = CommonRecord(*w);
    // Cut inside the wall's own part at a few places: each load fails cleanly.
    for (size_t cut : {common.size() + 2, common.size() + 9, whole.size() - 30, whole.size() - 1}) {
        const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        SBearingWall read;
        EXPECT_THROW(liststest::Load(part, [&](CArchive& ar) { read.Serialize(ar); }), CArchiveException) << cut;
    }
    // A vertex count far beyond what the stream holds.
    Golden g;
    g.bytes(common).u32(21).u32(1).u16(0xFFFE);
    SBearingWall read;
    EXPECT_THROW(liststest::Load(g.get(), [&](CArchive& ar) { read.Serialize(ar); }), CArchiveException);
}

TEST_F(BearingWallTest, TopModesExcludeEachOther) {
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, 0, 1000}, {3000, 0, 0, 1500}, {6000, 0, 0, 2500}});
    w->SetHandrail(true);
    EXPECT_TRUE(w->HasHandrail());
    EXPECT_EQ(w->GetHandrailHeights().GetSize(), 2);
    w->SetTopLockedLeft(true);  // clears the handrail form and its heights
    EXPECT_TRUE(w->IsTopLockedLeft());
    EXPECT_FALSE(w->HasHandrail());
    EXPECT_EQ(w->GetHandrailHeights().GetSize(), 0);
    EXPECT_DOUBLE_EQ(w->GetHeight(), 2500.0);
    EXPECT_TRUE(w->IsTopLocked());
    w->SetLockedThickness(true);
    EXPECT_FALSE(w->IsTopLockedLeft());
    EXPECT_TRUE(w->IsExtendEdge());
    w->SetHandrail(true);  // clears bit 24 and with it the extend edge
    EXPECT_FALSE(w->IsLockedThickness());
    EXPECT_FALSE(w->IsExtendEdge());
    EXPECT_FALSE(w->IsTopLocked());
    w->SetHandrail(false);
    EXPECT_EQ(w->GetFlag() & SBearingWall::kTopModes, 0u);
    w->SetTopLockedRight(true);
    EXPECT_TRUE(w->IsTopLocked());
    // extend edge is no mode setter: the lock stays
    w->SetTopLockedLeft(true);
    w->SetExtendEdge(true);
    EXPECT_TRUE(w->IsTopLockedLeft());
    EXPECT_TRUE(w->IsExtendEdge());
    w->SetExtendEdge(false);
    EXPECT_TRUE(w->IsTopLockedLeft());
    EXPECT_FALSE(w->IsExtendEdge());
}

TEST_F(BearingWallTest, EarthworkOptions) {
    SBearingWall* w = b.Straight(b.fSL);
    EXPECT_FALSE(w->IsExtraExcavated());
    w->m_dwState &= ~SMaterial::kUpdated;
    // without earthwork leveling concrete is already off: nothing changes
    w->SetLevelingConcrete(false);
    EXPECT_EQ(w->GetFlag() & 0x100000u, 0x100000u);
    EXPECT_FALSE(Updated(*w));
    // broken stone compares with its own bit
    w->SetBrokenStone(false);
    EXPECT_EQ(w->GetFlag() & 0x80000u, 0u);
    EXPECT_TRUE(Updated(*w));
    w->SetBrokenStone(true);
    w->SetEarthWork(true);
    EXPECT_TRUE(w->IsExtraExcavated());
    EXPECT_TRUE(w->IsSlopeExcavated());
    EXPECT_TRUE(w->IsBrokenStone());
    EXPECT_TRUE(w->IsLevelingConcrete());
    w->SetExcavateSlope(false);
    EXPECT_FALSE(w->IsSlopeExcavated());
    w->SetExcavateExtra(false);
    EXPECT_FALSE(w->IsExtraExcavated());

    for (int kind = 0; kind < 4; ++kind) EXPECT_TRUE(w->IsMakeObject(kind)) << kind;
    EXPECT_FALSE(w->IsMakeObject(4));
    w->SetLevelingConcrete(false);
    EXPECT_FALSE(w->IsMakeObject(2));
    // an ordinary storey builds the body only, earthwork or not
    SBearingWall* storey = b.Straight(b.f1);
    storey->SetEarthWork(true);
    EXPECT_TRUE(storey->IsMakeObject(0));
    EXPECT_FALSE(storey->IsMakeObject(1));
    EXPECT_FALSE(storey->IsMakeObject(3));
}

TEST_F(BearingWallTest, SettersKeepTheirTolerances) {
    SBearingWall* w = b.Straight();
    EXPECT_FALSE(w->SetExtraUpperLeft(-0.001));
    EXPECT_EQ(w->GetExtraUpperLeft(), 0.0);
    w->SetExtraUpperLeft(10.0);
    EXPECT_TRUE(w->SetExtraUpperLeft(-0.00005));
    EXPECT_DOUBLE_EQ(w->GetExtraUpperLeft(), -0.00005);
    EXPECT_TRUE(w->SetExtraUpperRight(20.0));
    EXPECT_TRUE(w->SetExtraUpperRight(20.00005));
    EXPECT_DOUBLE_EQ(w->GetExtraUpperRight(), 20.0);

    const DWORD w15 = b.wall150;
    EXPECT_FALSE(w->SetListID(0x12345));
    EXPECT_EQ(w->GetListID(), b.wall);
    w->m_dwState &= ~SMaterial::kUpdated;
    EXPECT_TRUE(w->SetListID(b.wall));
    EXPECT_FALSE(Updated(*w));
    EXPECT_TRUE(w->SetListID(w15));
    EXPECT_TRUE(Updated(*w));
    EXPECT_DOUBLE_EQ(w->GetWallThickness(), 150.0);
    const SArray<DWORD> ids = w->GetListIDs();
    EXPECT_EQ(Ids(ids), (std::vector<DWORD>{b.wall, w15}));

    EXPECT_TRUE(w->SetSlopeValue(3.0));
    EXPECT_EQ(w->GetSlopeValue(), 0.0);
}

TEST_F(BearingWallTest, ShapeQueries) {
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, -300, 2000}, {4000, 0, -100, 2500}, {4000, 3000, -200, 2500}});
    EXPECT_DOUBLE_EQ(w->GetTopHeight(), -300.0);
    const GBase base = w->GetBase();
    w->GetBottomFrame().InsertCircle(1, GPoint3d(4500, 1500, -150), base);
    w->GetTopFrame().InsertCircle(1, GPoint3d(4500, 1500, 2500), base);
    EXPECT_NEAR(w->GetRadius(0x1000001), 2500.0, 1e-6);
    EXPECT_EQ(w->GetRadius(0x1000000), 0.0);
    EXPECT_EQ(w->GetRadius(0x1400001), 0.0);
    EXPECT_EQ(w->GetRadius(0x1000007), 0.0);

    const GFrame2d plan = w->GetWallFrame();
    ASSERT_EQ(plan.GetSize(), 3);
    EXPECT_FALSE(plan.IsLoop());
    EXPECT_TRUE(plan.IsCircle(1));
    EXPECT_FALSE(plan.IsCircle(0));
    ExpectPoint(plan.GetPassPoint(1), 4500, 1500);
    EXPECT_TRUE(w->CanTrimMaterial());
    w->SetLoop(true);
    EXPECT_TRUE(w->GetWallFrame().IsLoop());
    EXPECT_FALSE(w->CanTrimMaterial());

    GFrame3d shape;
    w->GetShape(shape);
    ExpectPoint(shape.GetPoint(1), 4000, 0, -100);
    ExpectPoint(w->GetPoint(3), 4500, 1500, -150);
    ExpectPoint(w->GetPoint(0x400002), 4000, 0, 2500);
    ExpectPoint(w->GetPoint(0x400003), 4500, 1500, 2500);
    const GFrame3d top1 = w->GetLine(0x1400001);
    ASSERT_EQ(top1.GetSize(), 2);
    ExpectPoint(top1.GetPoint(1), 4000, 3000, 2500);
    EXPECT_EQ(w->GetLine(0x1000009).GetSize(), 0);
}

TEST_F(BearingWallTest, HandleLists) {
    SBearingWall* w = b.Straight();
    using V = std::vector<DWORD>;
    EXPECT_EQ(Ids(w->GetIDs(2, 5)), (V{0, 2, 0x1000000, 0x3000000}));
    EXPECT_EQ(Ids(w->GetIDs(0, 5)), (V{0, 2, 0xC00000, 0xC00001, 0xC00002, 0xC00003, 0xC00004, 0xC00005,
                                       0x1000000, 0x3000000, 0x2000000}));
    EXPECT_EQ(Ids(w->GetIDs(1, 5)), (V{0, 2, 0x400000, 0x400002, 0x1000000, 0x1400000, 0x3000000}));
    EXPECT_EQ(Ids(w->GetIDs(3, 3)), (V{0x2000000}));
    EXPECT_EQ(Ids(w->GetIDs(1, 3)), V{});
    EXPECT_EQ(Ids(w->GetIDs(0, 2)), (V{0x3000000}));
    const GBase base = w->GetBase();
    w->GetBottomFrame().InsertCircle(0, GPoint3d(3000, 1000, 0), base);
    w->GetTopFrame().InsertCircle(0, GPoint3d(3000, 1000, 3000), base);
    EXPECT_EQ(Ids(w->GetIDs(1, 0)), (V{0, 1, 2, 0x400000, 0x400001, 0x400002}));
    EXPECT_EQ(Ids(w->MovePointIDs()), (V{0, 1, 2, 0x400000, 0x400001, 0x400002}));
    EXPECT_EQ(Ids(w->ReferToPointIDs()), Ids(w->MovePointIDs()));
    w->GetTopFrame().SetPointBaseID(1, 0, base);
    EXPECT_EQ(w->GetParentPointID(0x400002), 0u);
    EXPECT_EQ(w->GetParentPointID(0xC00001), 0x7fffffffu);
    EXPECT_EQ(w->GetParentPointID(0x1000000), 0x7fffffffu);
}

TEST_F(BearingWallTest, SideHandlesLieAcrossTheEnds) {
    // base position 1, t = 200: right face +100 (the right-hand normal of
    // +x is -y), centre line, left face -100
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, -50, 3000}, {4000, 0, 0, 3000}, {4000, 3000, 20, 3000}});
    ExpectPoint(w->GetPoint(0xC00000), 0, -100, -50);
    ExpectPoint(w->GetPoint(0xC00001), 0, 0, -50);
    ExpectPoint(w->GetPoint(0xC00002), 0, 100, -50);
    ExpectPoint(w->GetPoint(0xC00003), 4100, 3000, 20);
    ExpectPoint(w->GetPoint(0xC00005), 3900, 3000, 20);
    w->m_nBasePosition = 0;
    ExpectPoint(w->GetPoint(0xC00000), 0, 0, -50);
    ExpectPoint(w->GetPoint(0xC00002), 0, 200, -50);
    w->m_dwListID = 0x4242;  // no row: thickness 0, the handles collapse
    ExpectPoint(w->GetPoint(0xC00002), 0, 0, -50);
    ExpectPoint(w->GetPoint(0xC00006), 0, 0, 0);
}

TEST_F(BearingWallTest, CopyTakesOutlinesAndHeightsNotSolids) {
    SBearingWall* w = b.Put(b.f1, b.wall, {{0, 0, 0, 1000}, {3000, 0, 0, 1500}});
    w->SetHandrail(true);
    w->SetExtraUpperLeft(15);
    w->m_nBasePosition = 0;
    w->GetObjectW(1)->m_faces.SetSize(1);
    SBearingWall copy;
    copy = *w;
    EXPECT_EQ(copy.GetBottomFrame().GetSize(), 2);
    EXPECT_EQ(copy.GetTopFrame().GetSize(), 2);
    EXPECT_DOUBLE_EQ(copy.GetExtraUpperLeft(), 15);
    EXPECT_DOUBLE_EQ(copy.GetHeight(), 1000);
    EXPECT_EQ(copy.GetHandrailHeights().GetSize(), 1);
    EXPECT_EQ(copy.GetBasePosition(), 0);
    EXPECT_TRUE(copy.GetObjectW(1)->IsEmpty());
    EXPECT_NE(copy.GetObjectW(1), w->GetObjectW(1));
}
