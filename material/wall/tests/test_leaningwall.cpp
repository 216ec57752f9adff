// The leaning wall element: defaults and factory, its record and the older
// versions (golden bytes written field by field), handles and the profile
// in space, creation and editing of the plan line and the profile, side
// handles, mirroring and drawing.
#include <gtest/gtest.h>

#include "material/lists/tests/lists_testenv.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "material/wall/tests/leaningwall_test.h"
#include "platform/gfx/dc.h"

using leaningwalltest::ExpectPoint;
using leaningwalltest::Ids;
using leaningwalltest::Updated;
using leaningwalltest::WallBuilding;
using liststest::Bytes;
using liststest::Golden;

namespace {

struct LeaningWallTest : ::testing::Test {
    WallBuilding b;
    Bytes Common(SLeaningWall& w) { return liststest::Store([&](CArchive& ar) { w.SMaterial::Serialize(ar); }); }
};

// The profile (0, 0), (300, 3000) and the plan line (0, 0), (6000, 0) in
// the current layouts: count, per point x, y (and base point for the plan
// line), no arc, angle, closed flag.
Golden& Current(Golden& g) {
    g.u16(2).f64(0).f64(0).u8(0).f64(300).f64(3000).u8(0).f64(0).u8(0);
    g.u16(2).f64(0).f64(0).u32(0).u8(0).f64(6000).f64(0).u32(0).u8(0).f64(0).u8(0);
    return g;
}

// The same in the older layouts, marked (1 ... closed flag) or not.
Golden& Old(Golden& g, bool marked) {
    if (marked) g.i32(1);
    g.i32(2).i32(0).f64(0).f64(0).i32(0).f64(300).f64(3000).f64(0);
    if (marked) g.i32(0);
    if (marked) g.i32(1);
    g.i32(2).i32(0).f64(0).f64(0).u32(0).i32(0).f64(6000).f64(0).u32(0).f64(0);
    if (marked) g.i32(0);
    return g;
}

}  // namespace

TEST(SLeaningWallBase, DefaultsAndFactory) {
    SLeaningWall w;
    EXPECT_EQ(w.GetBasePosition(), 1);
    EXPECT_EQ(w.GetBaseParts(), 14);
    EXPECT_FALSE(w.GetSection().IsLoop());
    EXPECT_FALSE(w.GetPath().IsLoop());
    EXPECT_EQ(SMaterials::GetMadeClass(14, 1), RUNTIME_CLASS(SLeaningWall));
    EXPECT_STREQ(w.GetRuntimeClass()->m_lpszClassName, "SLeaningWall");
    EXPECT_EQ(w.GetRuntimeClass()->m_wSchema, VERSIONABLE_SCHEMA | 10);
    EXPECT_TRUE(w.IsTopHeightEnabled() && w.IsBottomHeightEnabled());
    EXPECT_EQ(w.GetSlopeType(), 3);
    EXPECT_EQ(Ids(w.GetIDs(0, 5)), (std::vector<DWORD>{0xC00000, 0xC00001, 0xC00002, 0xC00003, 0xC00004, 0xC00005,
                                                       0x3000000}));
    EXPECT_EQ(Ids(w.GetIDs(0, 1)), std::vector<DWORD>{});
    EXPECT_EQ(Ids(w.GetIDs(1, 2)), std::vector<DWORD>{0x3000000});
    EXPECT_EQ(w.GetParentPointID(0), 0x7fffffffu);
    EXPECT_TRUE(w.GetText(0x2000000).IsEmpty());
}

TEST_F(LeaningWallTest, RecordIsByteExactAndRoundTrips) {
    SLeaningWall* w = b.Put(b.f1, b.wall, {{0, 0}, {6000, 0}}, {{0, 0}, {300, 3000}}, 0.0);
    w->GetPathHeight() = LHeight(100, 1);
    w->m_nBasePosition = 0;
    w->SetExtraLeft(10);
    w->SetExtraRight(20);
    w->SetBaseParts(13);
    Golden want;
    want.bytes(Common(*w)).u32(14).u32(0);
    Current(want);
    want.f64(100).u32(1).f64(10).f64(20).u8(13);
    const Bytes got = liststest::Store([&](CArchive& ar) { w->Serialize(ar); });
    EXPECT_EQ(got, want.get());
    SLeaningWall back;
    EXPECT_TRUE(liststest::Load(got, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(back.GetBasePosition(), 0);
    EXPECT_EQ(back.GetBaseParts(), 13);
    EXPECT_DOUBLE_EQ(back.GetPathHeight().value, 100);
    EXPECT_EQ(back.GetPathHeight().id, 1u);
    ASSERT_EQ(back.GetSection().GetSize(), 2);
    EXPECT_DOUBLE_EQ(back.GetSection().GetPoint(1).x, 300);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { back.Serialize(ar); }), got);
}

TEST_F(LeaningWallTest, OlderVersionsGetTheirDefaults) {
    SLeaningWall* w = b.Straight(b.wall);
    const Bytes common = Common(*w);
    struct Case {
        DWORD version;
        bool position, marked, extras;
        int basePosition;
        double extraLeft;
    };
    for (const Case& c : {Case{10, false, false, false, 1, 0}, Case{11, false, true, false, 1, 0},
                          Case{12, true, true, false, 2, 0}, Case{13, true, true, true, 2, 5}}) {
        Golden g;
        g.bytes(common).u32(c.version);
        if (c.position) g.u32(2);
        Old(g, c.marked);
        g.f64(-50).u32(0);
        if (c.extras) g.f64(5).f64(6);
        SLeaningWall back;
        back.m_nBaseParts = 13;
        EXPECT_TRUE(liststest::Load(g.get(), [&](CArchive& ar) { back.Serialize(ar); })) << c.version;
        EXPECT_EQ(back.GetBasePosition(), c.basePosition) << c.version;
        EXPECT_EQ(back.GetBaseParts(), 14) << c.version;
        EXPECT_DOUBLE_EQ(back.GetExtraLeft(), c.extraLeft) << c.version;
        EXPECT_DOUBLE_EQ(back.GetPathHeight().value, -50) << c.version;
        ASSERT_EQ(back.GetPath().GetSize(), 2) << c.version;
        EXPECT_DOUBLE_EQ(back.GetSection().GetPoint(1).y, 3000) << c.version;
    }
    const Bytes good = liststest::Store([&](CArchive& ar) { w->Serialize(ar); });
    const Bytes part(good.begin(), good.end() - 3);
    SLeaningWall back;
    EXPECT_THROW(liststest::Load(part, [&](CArchive& ar) { back.Serialize(ar); }), CArchiveException);
}

TEST_F(LeaningWallTest, HandlesAndTheProfileInSpace) {
    SLeaningWall* w = b.Put(b.f1, b.wall, {{0, 0}, {6000, 0}}, {{0, 0}, {300, 3000}}, 100);
    ExpectPoint(w->GetPoint(0xC00000u), 0, -100, 100);
    ExpectPoint(w->GetPoint(0xC00001u), 0, 0, 100);
    ExpectPoint(w->GetPoint(0xC00002u), 0, 100, 100);
    ExpectPoint(w->GetPoint(0xC00003u), 6000, -100, 100);
    ExpectPoint(w->GetPoint(0x800002u), 0, -300, 3100);
    ExpectPoint(w->GetPoint(2), 6000, 0, 100);
    EXPECT_DOUBLE_EQ(w->GetTopHeight(), 3100);
    EXPECT_DOUBLE_EQ(w->GetBottomHeight(), 100);
    const GFrame3d line = w->GetLine(0x1800000u);
    ASSERT_EQ(line.GetSize(), 2);
    ExpectPoint(line.GetPoint(1), 0, -300, 3100);

    w->GetPath().InsertCircle(0, GPoint2d(3000, 1000), w->GetBase());
    EXPECT_EQ(Ids(w->GetIDs(3, 5)), (std::vector<DWORD>{0, 1, 2, 0xC00000, 0xC00001, 0xC00002, 0xC00003, 0xC00004,
                                                       0xC00005, 0x800000, 0x800002, 0x1000000, 0x1800000,
                                                       0x3000000}));
    EXPECT_EQ(Ids(w->GetMenuIDs(0x1000000u)), (std::vector<DWORD>{32800, 32802, 32803, 32804, 32782}));
    EXPECT_EQ(Ids(w->GetMenuIDs(0x1800000u)), (std::vector<DWORD>{32800, 32802, 32782}));
    EXPECT_EQ(Ids(w->GetMenuIDs(0xC00002u)), (std::vector<DWORD>{32801, 32782}));
    EXPECT_EQ(Ids(w->GetMenuIDs(0xC00001u)), (std::vector<DWORD>{32782}));
    EXPECT_EQ(Ids(w->GetMenuIDs(1)), (std::vector<DWORD>{32782}));
    w->GetSection().InsertCircle(0, GPoint2d(300, 1500), 1.0);
    EXPECT_EQ(Ids(w->GetMenuIDs(0x1800000u)), (std::vector<DWORD>{32800, 32802, 32803, 32782}));
    EXPECT_GT(w->GetRadius(0x1800000u), 0.0);
    EXPECT_GT(w->GetRadius(0x1000000u), 0.0);
    GPoints2d fix;
    EXPECT_EQ(w->GetFixPoints(fix, 1), 3);
    EXPECT_EQ(w->GetFixPoints(fix, 0x800002u), 3);  // profile points add none
}

TEST_F(LeaningWallTest, NewStandsOnTheFloorBottom) {
    auto* w = b.Add<SLeaningWall>(b.f1, b.wall);
    EXPECT_EQ(w->New(GPoint3d(0, 0, 3000)), 2u);
    ASSERT_EQ(w->GetSection().GetSize(), 2);
    ExpectPoint(w->GetSection().GetPoint(1), 0, 3000);
    ExpectPoint(w->GetPoint(2), 6000, 0, 0);
    EXPECT_DOUBLE_EQ(w->GetTopHeight(), 3000);
    EXPECT_EQ(w->GetFixPointID(), 2u);
    EXPECT_TRUE(w->IsBottom() && w->IsSide() && w->IsConcrete());
    EXPECT_FALSE(w->IsLid());
    auto* f = b.Add<SLeaningWall>(b.fFnd, b.wall);
    f->New(GPoint3d(0, 0, 0));
    EXPECT_FALSE(f->IsBottom());
    EXPECT_DOUBLE_EQ(f->GetBottomHeight(), -1000);
}

TEST_F(LeaningWallTest, MovingPointsOfThePlanLineAndTheProfile) {
    SLeaningWall* w = b.Straight(b.wall);
    EXPECT_EQ(w->MoveTo(2, GPoint3d(5000, 0, 500), false), 2u);
    EXPECT_DOUBLE_EQ(w->GetBottomHeight(), 500);
    ExpectPoint(w->GetPoint(2), 5000, 0, 500);
    // The profile's first point carries the whole wall.
    w->MoveTo(0x800000u, GPoint3d(100, -200, 700), false);
    ExpectPoint(w->GetSection().GetPoint(0), 0, 0);
    ExpectPoint(w->GetPoint(0), 100, -200, 700);
    ExpectPoint(w->GetPoint(2), 5100, -200, 700);
    EXPECT_DOUBLE_EQ(w->GetBottomHeight(), 700);
    // Another profile point moves alone.
    w->MoveTo(0x800002u, GPoint3d(100, -700, 3700), false);
    ExpectPoint(w->GetSection().GetPoint(1), 500, 3000);
    EXPECT_DOUBLE_EQ(w->GetTopHeight(), 3700);
    ASSERT_TRUE(w->SetTopHeight(3200));
    ExpectPoint(w->GetSection().GetPoint(1), 500, 2500);
    ASSERT_TRUE(w->SetBottomHeight(0));
    EXPECT_DOUBLE_EQ(w->GetTopHeight(), 2500);
    w->m_dwFixPointID = 0;
    w->MoveTo(0x3000000u, GPoint3d(0, 0, 100), false);
    ExpectPoint(w->GetPoint(0), 0, 0, 100);
}

TEST_F(LeaningWallTest, PointsAndArcsOnBothLines) {
    SLeaningWall* w = b.Straight(b.wall);
    ASSERT_TRUE(w->AddPoint(0x1000000u, GPoint3d(2000, 30, 0)));
    EXPECT_EQ(w->GetFixPointID(), 2u);
    ExpectPoint(w->GetPoint(2), 2000, 0, 0);
    ASSERT_TRUE(w->AddPoint(0x1800000u, GPoint3d(0, 5, 1000)));
    EXPECT_EQ(w->GetFixPointID(), 0x800002u);
    ExpectPoint(w->GetSection().GetPoint(1), 0, 1000);
    EXPECT_TRUE(Updated(*w));
    EXPECT_FALSE(w->AddPoint(0x1800002u, GPoint3d()));  // past the last profile edge
    EXPECT_FALSE(w->RemovePoint(0x800000u, GPoint3d()));  // the origin stays
    EXPECT_FALSE(w->RemovePoint(0x800003u, GPoint3d()));
    ASSERT_TRUE(w->RemovePoint(0x800002u, GPoint3d()));
    EXPECT_EQ(w->GetFixPointID(), 0x800000u);
    EXPECT_FALSE(w->RemovePoint(0x800002u, GPoint3d()));  // two points stay
    ASSERT_TRUE(w->RemovePoint(2, GPoint3d()));
    EXPECT_EQ(w->GetPath().GetSize(), 2);
    EXPECT_FALSE(w->RemovePoint(2, GPoint3d()));

    ASSERT_TRUE(w->SetCurve(0x1000000u, GPoint3d(3000, 1000, 0)));
    EXPECT_EQ(w->GetFixPointID(), 1u);
    EXPECT_TRUE(w->SetRadius(0x1000000u, 5000));
    EXPECT_NEAR(w->GetRadius(0x1000000u), 5000, 1e-6);
    EXPECT_TRUE(w->SetRatio(0x1000000u, 1.0));
    EXPECT_FALSE(w->SetRatio(0x1800000u, 1.0));
    ASSERT_TRUE(w->SetCurve(0x1000000u, GPoint3d()));
    EXPECT_FALSE(w->GetPath().IsCircle(0));
    EXPECT_FALSE(w->SetRadius(0x1000000u, 5000));
    ASSERT_TRUE(w->SetCurve(0x1800000u, GPoint3d(0, -200, 1500)));
    EXPECT_EQ(w->GetFixPointID(), 0x800001u);
    EXPECT_TRUE(w->GetSection().IsCircle(0));
    ExpectPoint(w->GetSection().GetPassPoint(0), 200, 1500);
    ASSERT_TRUE(w->SetCurve(0x1800000u, GPoint3d()));
    EXPECT_EQ(w->GetFixPointID(), 0x800000u);
}

TEST_F(LeaningWallTest, SideHandlesMoveTheReferenceLine) {
    SLeaningWall* w = b.Straight(b.wall);
    EXPECT_EQ(w->Select(0xC00005u, GPoint3d(), false), 2u);
    EXPECT_EQ(w->GetBasePosition(), 2);
    ExpectPoint(w->GetPoint(0), 0, 100, 0);
    EXPECT_EQ(w->Select(0xC00004u, GPoint3d(), false), 2u);
    EXPECT_EQ(w->GetBasePosition(), 1);
    ExpectPoint(w->GetPoint(2), 6000, 0, 0);
    EXPECT_EQ(w->Select(0, GPoint3d(), true), 0x7fffffffu);  // removal of a two-point line refused
    EXPECT_EQ(w->GetPath().GetSize(), 2);
}

TEST_F(LeaningWallTest, MirroringNegatesTheProfile) {
    SLeaningWall* w = b.Put(b.f1, b.wall, {{0, 0}, {6000, 0}}, {{0, 0}, {300, 3000}});
    w->m_nBasePosition = 0;
    w->SetExtraLeft(10);
    w->SetExtraRight(20);
    w->Mirroring(*w, GPoint3d(0, 1000, 0), GPoint3d(1000, 1000, 0), GVector3d(0, 0, 1));
    EXPECT_EQ(w->GetBasePosition(), 2);
    EXPECT_DOUBLE_EQ(w->GetExtraLeft(), 20);
    EXPECT_DOUBLE_EQ(w->GetExtraRight(), 10);
    ExpectPoint(w->GetSection().GetPoint(1), -300, 3000);
    ExpectPoint(w->GetPoint(0), 0, 2000, 0);
    ExpectPoint(w->GetPoint(2), 6000, 2000, 0);
    // The profile keeps its place across the wall in space.
    ExpectPoint(w->GetPoint(0x800002u), 0, 2300, 3000);
}

TEST_F(LeaningWallTest, ClosingOpeningAndParents) {
    SLeaningWall* w = b.Put(b.f1, b.wall, {{0, 0}, {4000, 0}, {4000, 3000}}, {{0, 0}, {0, 3000}});
    w->SetLoop(true);
    w->GetPath().InsertCircle(2, GPoint2d(1000, 2500), w->GetBase());
    w->m_dwFixPointID = 5;
    w->SetLoop(false);
    EXPECT_FALSE(w->GetPath().IsCircle(2));
    EXPECT_EQ(w->GetFixPointID(), 0u);
    EXPECT_TRUE(w->IsEnabledUpdateParent(w->GetBase()));
    EXPECT_EQ(Ids(w->MovePointIDs()), (std::vector<DWORD>{0, 2, 4}));
}

TEST_F(LeaningWallTest, DrawsThePlanLineAndTheProfile) {
    platform::gfx::EnsureGuiApplication();
    SLeaningWall* w = b.Put(b.f1, b.wall, {{0, 0}, {4000, 0}, {4000, 3000}}, {{0, 0}, {200, 1500}, {0, 3000}});
    w->SetFocus(true);
    auto polylines = [&](const SView& view) {
        CRecordingDC dc;
        dc.StartRecording();
        w->Draw(&dc, view, 0);
        std::vector<size_t> sizes;
        for (const auto& c : dc.Calls())
            if (c.name == "Polyline") sizes.push_back(c.points.size());
        return sizes;
    };
    EXPECT_EQ(polylines(viewtest::TopView()), std::vector<size_t>{3});
    w->SetLoop(true);
    EXPECT_EQ(polylines(viewtest::TopView()), std::vector<size_t>{4});
    SView side(GPoint2d(500, 400), GPoint3d(0, -10000, 0), 0.1);
    side.SetViewType(1);
    EXPECT_EQ(polylines(side), std::vector<size_t>{3});
}
