// The handrail wall element: defaults and factory, its record and the older
// versions (golden bytes written field by field), creation, editing with
// the heights kept one per edge, the drop and height rules, side handles,
// mirroring, handle lists and drawing.
#include <gtest/gtest.h>

#include "material/lists/tests/lists_testenv.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "material/wall/tests/handrailwall_test.h"
#include "platform/gfx/dc.h"

using handrailwalltest::ExpectPoint;
using handrailwalltest::Ids;
using handrailwalltest::Updated;
using handrailwalltest::WallBuilding;
using liststest::Bytes;
using liststest::Golden;

namespace {

std::vector<double> Heights(const SHandrailWall& w) {
    const SArray<double>& h = w.GetHandrailHeights();
    return std::vector<double>(h.begin(), h.end());
}

// A straight two-vertex outline in the current layout: count, per vertex x,
// y, z, base point and no arc, angle, closed flag, spiral type.
Golden& Outline(Golden& g) {
    g.u16(2);
    g.f64(0).f64(0).f64(3000).u32(0).u8(0);
    g.f64(4000).f64(0).f64(3000).u32(0).u8(0);
    return g.f64(0).u8(0).i32(2);
}

// The same outline in the older layouts, marked (10, angle, closed flag) or not.
Golden& OldOutline(Golden& g, bool marked) {
    if (marked) g.i32(10);
    g.i32(2);
    g.i32(0).f64(0).f64(0).f64(3000).u32(0);
    g.i32(0).f64(4000).f64(0).f64(3000).u32(0);
    if (marked) g.f64(0);
    g.i32(2);
    if (marked) g.i32(0);
    return g;
}

struct HandrailWallTest : ::testing::Test {
    WallBuilding b;
    // 4000 long on the x axis at z 3000, one edge of height 1000, 150 thick.
    SHandrailWall* Straight() { return b.Put(b.f1, b.wall150, {{0, 0, 3000}, {4000, 0, 3000}}, {1000}); }
    Bytes Common(SHandrailWall& w) { return liststest::Store([&](CArchive& ar) { w.SMaterial::Serialize(ar); }); }
};

}  // namespace

TEST(SHandrailWallBase, DefaultsAndFactory) {
    SHandrailWall w;
    EXPECT_EQ(w.GetBasePosition(), 1);
    EXPECT_EQ(w.GetBaseParts(), 14);
    EXPECT_EQ(w.GetFrame().GetType(), 2);
    EXPECT_FALSE(w.GetFrame().IsLoop());
    EXPECT_EQ(w.GetDropHeight(), 100.0);
    EXPECT_EQ(w.GetHandrailHeights().GetSize(), 0);
    EXPECT_EQ(w.GetMaterialIndex(), 3);
    EXPECT_EQ(SMaterials::GetMadeClass(14, 2), RUNTIME_CLASS(SHandrailWall));
    EXPECT_STREQ(w.GetRuntimeClass()->m_lpszClassName, "SHandrailWall");
    EXPECT_EQ(w.GetRuntimeClass()->m_wSchema, VERSIONABLE_SCHEMA | 10);
    EXPECT_TRUE(w.IsMakeObject(0));
    EXPECT_FALSE(w.IsMakeObject(1));
    EXPECT_FALSE(w.IsBottomHeightEnabled());
    EXPECT_FALSE(w.SetBottomHeight(1.0));
    EXPECT_EQ(w.GetSlopeType(), 3);
    EXPECT_FALSE(w.IsExtendEdge());
    w.SetExtendEdge(true);
    EXPECT_EQ(w.GetFlag() & 0x1000000u, 0x1000000u);
    EXPECT_TRUE(Updated(w));
}

TEST_F(HandrailWallTest, RecordIsByteExactAndRoundTrips) {
    SHandrailWall* w = Straight();
    w->m_nBasePosition = 2;
    w->GetHandrailHeights().Add(1200);
    w->SetExtraLeft(30);
    w->SetExtraRight(20);
    w->SetBaseParts(13);
    ASSERT_TRUE(w->SetDropHeight(50));
    Golden want;
    want.bytes(Common(*w)).u32(14).i32(2);
    Outline(want);
    want.f64(50).count(2).f64(1000).f64(1200).f64(30).f64(20).u8(13);
    const Bytes got = liststest::Store([&](CArchive& ar) { w->Serialize(ar); });
    EXPECT_EQ(got, want.get());

    SHandrailWall back;
    EXPECT_TRUE(liststest::Load(got, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(back.GetBasePosition(), 2);
    EXPECT_EQ(Heights(back), (std::vector<double>{1000, 1200}));
    EXPECT_DOUBLE_EQ(back.GetDropHeight(), 50);
    EXPECT_DOUBLE_EQ(back.GetExtraRight(), 20);
    EXPECT_EQ(back.GetBaseParts(), 13);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { back.Serialize(ar); }), got);
}

TEST_F(HandrailWallTest, OlderVersionsAndEmptyHeights) {
    SHandrailWall* w = Straight();
    const Bytes common = Common(*w);
    struct Case {
        DWORD version;
        bool position, marked, extras;
        int basePosition;
        double extraLeft;
    };
    for (const Case& c : {Case{10, false, false, false, 1, 0}, Case{11, false, true, false, 1, 0},
                          Case{12, true, true, false, 0, 0}, Case{13, true, true, true, 0, 7}}) {
        Golden g;
        g.bytes(common).u32(c.version);
        if (c.position) g.i32(0);
        OldOutline(g, c.marked);
        g.f64(80).i32(1).f64(900);
        if (c.extras) g.f64(7).f64(8);
        SHandrailWall back;
        back.m_nBaseParts = 13;
        EXPECT_TRUE(liststest::Load(g.get(), [&](CArchive& ar) { back.Serialize(ar); })) << c.version;
        EXPECT_EQ(back.GetBasePosition(), c.basePosition) << c.version;
        EXPECT_EQ(back.GetBaseParts(), 14) << c.version;
        EXPECT_DOUBLE_EQ(back.GetExtraLeft(), c.extraLeft) << c.version;
        EXPECT_DOUBLE_EQ(back.GetDropHeight(), 80) << c.version;
        EXPECT_EQ(Heights(back), std::vector<double>{900}) << c.version;
        ASSERT_EQ(back.GetFrame().GetSize(), 2) << c.version;
        EXPECT_DOUBLE_EQ(back.GetFrame().GetPoint(1).x, 4000) << c.version;
    }
    // No heights at all: one of 1000.
    Golden g;
    g.bytes(common).u32(14).i32(1);
    Outline(g);
    g.f64(100).count(0).f64(0).f64(0).u8(14);
    SHandrailWall back;
    EXPECT_TRUE(liststest::Load(g.get(), [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(Heights(back), std::vector<double>{1000});
}

TEST_F(HandrailWallTest, DamagedRecordsRaiseTheArchiveException) {
    SHandrailWall* w = Straight();
    const Bytes good = liststest::Store([&](CArchive& ar) { w->Serialize(ar); });
    for (size_t cut : {good.size() - 1, good.size() - 20}) {
        const Bytes part(good.begin(), good.begin() + static_cast<long>(cut));
        SHandrailWall back;
        EXPECT_THROW(liststest::Load(part, [&](CArchive& ar) { back.Serialize(ar); }), CArchiveException) << cut;
    }
    // An old record counting more heights than it holds, and a negative count.
    for (int count : {1000000, -1}) {
        Golden g;
        g.bytes(Common(*w)).u32(13).i32(0);
        OldOutline(g, true);
        g.f64(100).i32(count).f64(1);
        SHandrailWall back;
        EXPECT_THROW(liststest::Load(g.get(), [&](CArchive& ar) { back.Serialize(ar); }), CArchiveException) << count;
    }
}

TEST_F(HandrailWallTest, NewOnOrdinaryAndSlFloors) {
    auto* w = b.Add<SHandrailWall>(b.f1, b.wall);
    EXPECT_EQ(w->New(GPoint3d(100, 200, 3000)), 2u);
    ASSERT_EQ(w->GetFrame().GetSize(), 2);
    ExpectPoint(w->GetPoint(0), 100, 200, 3000);
    ExpectPoint(w->GetPoint(2), 6100, 200, 3000);
    EXPECT_EQ(w->GetFrame().GetPoint(0).id, 1u);
    EXPECT_EQ(w->GetFrame().GetPoint(1).id, 1u);
    EXPECT_EQ(Heights(*w), std::vector<double>{1000});
    EXPECT_DOUBLE_EQ(w->GetDropHeight(), 100);
    EXPECT_FALSE(w->IsLid());
    EXPECT_TRUE(w->IsBottom() && w->IsSide() && w->IsConcrete());
    EXPECT_EQ(w->GetFixPointID(), 2u);

    auto* s = b.Add<SHandrailWall>(b.fSL, b.wall);
    s->New(GPoint3d(0, 0, 700));
    EXPECT_EQ(s->GetFrame().GetPoint(0).id, 0u);
    ExpectPoint(s->GetPoint(0), 0, 0, -500);
    ExpectPoint(s->GetPoint(2), 6000, 0, -500);
}

TEST_F(HandrailWallTest, NewDirectChecksInOrder) {
    auto* w = b.Add<SHandrailWall>(b.fFnd, b.wall);
    GFrame3d two;
    two.Add(GPoint3d(0, 0, 0));
    two.Add(GPoint3d(1000, 0, 0));
    two.SetLoop(true);
    SArray<double> h;
    h.Add(900);
    h.Add(800);
    EXPECT_FALSE(w->NewDirect(two, h, 1, 0, 0));
    two.InsertCircle(0, GPoint3d(500, 500, 0));
    EXPECT_TRUE(w->NewDirect(two, h, 0, 0, 0));
    EXPECT_EQ(Heights(*w), (std::vector<double>{900, 800}));
    EXPECT_FALSE(w->IsBottom());  // foundation floor
    EXPECT_EQ(w->GetFixPointID(), 0u);
    // A bad base position is refused after the extras were taken.
    EXPECT_FALSE(w->NewDirect(two, h, 3, 12, 14));
    EXPECT_DOUBLE_EQ(w->GetExtraLeft(), 12);
    EXPECT_DOUBLE_EQ(w->GetExtraRight(), 14);
    h[1] = -1;
    EXPECT_FALSE(w->NewDirect(two, h, 1, 0, 0));
    SArray<double> one;
    one.Add(900);
    EXPECT_FALSE(w->NewDirect(two, one, 1, 0, 0));  // an edge without height
}

TEST_F(HandrailWallTest, VerticesKeepOneHeightPerEdge) {
    SHandrailWall* w = b.Put(b.f1, b.wall, {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}, {3000, 0, 0}}, {900, 1100, 1200});
    ASSERT_TRUE(w->AddPoint(SMaterial::MakeLineID(1), GPoint3d(1500, 10, 0)));
    EXPECT_EQ(Heights(*w), (std::vector<double>{900, 1100, 1100, 1200}));
    EXPECT_EQ(w->GetFixPointID(), 4u);
    ExpectPoint(w->GetPoint(4), 1500, 0, 0);
    EXPECT_FALSE(w->AddPoint(SMaterial::MakeLineID(4), GPoint3d()));
    // Removing the last vertex drops the last height, vertex 0 the first.
    ASSERT_TRUE(w->RemovePoint(SMaterial::MakePointID(8), GPoint3d()));
    EXPECT_EQ(Heights(*w), (std::vector<double>{900, 1100, 1100}));
    ASSERT_TRUE(w->RemovePoint(SMaterial::MakePointID(0), GPoint3d()));
    EXPECT_EQ(Heights(*w), (std::vector<double>{1100, 1100}));
    EXPECT_FALSE(w->RemovePoint(SMaterial::MakePointID(1), GPoint3d()));  // a pass point
    ASSERT_TRUE(w->RemovePoint(SMaterial::MakePointID(2), GPoint3d()));
    EXPECT_FALSE(w->RemovePoint(SMaterial::MakePointID(0), GPoint3d()));  // two vertices stay

    SHandrailWall* t = b.Put(b.f1, b.wall, {{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}}, {900, 1100, 1200}, true);
    ASSERT_TRUE(t->AddPoint(SMaterial::MakeLineID(2), GPoint3d(0, 500, 0)));
    EXPECT_EQ(Heights(*t), (std::vector<double>{1200, 900, 1100, 1200}));
    EXPECT_EQ(t->GetFixPointID(), 0u);
    ExpectPoint(t->GetPoint(0), 0, 500, 0);
}

TEST_F(HandrailWallTest, ClosingAndOpeningAndArcs) {
    SHandrailWall* w = b.Put(b.f1, b.wall, {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}, {900, 1100});
    w->SetLoop(true);
    EXPECT_EQ(Heights(*w), (std::vector<double>{900, 1100, 1100}));
    ASSERT_TRUE(w->SetCurve(SMaterial::MakeLineID(2), GPoint3d(300, 700, 0)));
    EXPECT_EQ(w->GetFixPointID(), 5u);
    EXPECT_TRUE(w->GetFrame().IsCircle(2));
    EXPECT_GT(w->GetRadius(SMaterial::MakeLineID(2)), 0.0);
    EXPECT_EQ(Ids(w->GetMenuIDs(SMaterial::MakeLineID(2))), (std::vector<DWORD>{32800, 32802, 32803, 32782}));
    EXPECT_EQ(Ids(w->GetMenuIDs(SMaterial::MakePointID(2))), (std::vector<DWORD>{32801, 32782}));
    EXPECT_EQ(Ids(w->GetMenuIDs(0xC00002u)), (std::vector<DWORD>{32801, 32782}));
    w->SetLoop(false);
    EXPECT_EQ(Heights(*w), (std::vector<double>{900, 1100}));
    EXPECT_FALSE(w->GetFrame().IsCircle(2));
    EXPECT_EQ(w->GetFixPointID(), 0u);
    EXPECT_FALSE(w->SetRadius(0xC00000u, 500));
    EXPECT_FALSE(w->SetRadius(SMaterial::MakeLineID(0), 500));  // straight
}

TEST_F(HandrailWallTest, DropAndHeightsNeverBothZero) {
    SHandrailWall* w = b.Put(b.f1, b.wall, {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}}, {0, 500});
    EXPECT_FALSE(w->SetDropHeight(0));
    w->GetHandrailHeights()[0] = 300;
    EXPECT_TRUE(w->SetDropHeight(0));
    EXPECT_FALSE(w->SetHandrailHeight(1, 0));
    EXPECT_TRUE(w->SetHandrailHeight(1, 50));
    EXPECT_FALSE(w->SetText(SHandrailWall::kDropText, u"abc"));
    EXPECT_TRUE(w->SetText(SHandrailWall::kDropText, u"50*2"));
    EXPECT_DOUBLE_EQ(w->GetDropHeight(), 100);
    EXPECT_TRUE(w->SetText(SMaterial::MakeTextID(0), u"1200/2"));
    EXPECT_EQ(w->GetText(SMaterial::MakeTextID(0)), CStringW(u"600"));
    EXPECT_EQ(w->GetText(SHandrailWall::kDropText), CStringW(u"100"));
    EXPECT_TRUE(w->SetText(SMaterial::MakeTextID(1), u"0"));  // the drop is not 0
    EXPECT_FALSE(w->SetDropHeight(-1));
}

TEST_F(HandrailWallTest, SideHandleMovesTheOutlineNotTheBody) {
    SHandrailWall* w = Straight();
    ExpectPoint(w->GetPoint(0xC00000u), 0, -75, 3000);
    ExpectPoint(w->GetPoint(0xC00005u), 4000, 75, 3000);
    w->MakeObject();
    const SRect3d before = elementfixture::Bounds(*w->GetObjectW(0));
    EXPECT_EQ(w->Select(0xC00005u, GPoint3d(), false), 2u);
    EXPECT_EQ(w->GetBasePosition(), 2);
    EXPECT_EQ(w->GetFixPointID(), 2u);
    ExpectPoint(w->GetPoint(2), 4000, 75, 3000);
    w->MakeObject();
    const SRect3d after = elementfixture::Bounds(*w->GetObjectW(0));
    EXPECT_NEAR(after.y1, before.y1, 1e-9);
    EXPECT_NEAR(after.y2, before.y2, 1e-9);
}

TEST_F(HandrailWallTest, MirroringSwapsTheSides) {
    SHandrailWall* w = Straight();
    w->m_nBasePosition = 0;
    w->SetExtraLeft(20);
    w->Mirroring(*w, GPoint3d(0, 1000, 0), GPoint3d(1000, 1000, 0), GVector3d(0, 0, 1));
    EXPECT_EQ(w->GetBasePosition(), 2);
    EXPECT_DOUBLE_EQ(w->GetExtraLeft(), 0);
    EXPECT_DOUBLE_EQ(w->GetExtraRight(), 20);
    ExpectPoint(w->GetPoint(2), 4000, 2000, 3000);
}

TEST_F(HandrailWallTest, HandleLists) {
    SHandrailWall* w = b.Put(b.f1, b.wall, {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}, {900, 1100});
    EXPECT_EQ(Ids(w->GetIDs(0, 5)),
              (std::vector<DWORD>{0, 2, 4, 0xC00000, 0xC00001, 0xC00002, 0xC00003, 0xC00004, 0xC00005, 0x1000000,
                                  0x1000001, 0x3000000, 0x2000000, 0x2000001}));
    EXPECT_EQ(Ids(w->GetIDs(1, 3)), (std::vector<DWORD>{0x2800000}));
    EXPECT_EQ(Ids(w->GetIDs(2, 5)), (std::vector<DWORD>{0, 2, 4, 0x1000000, 0x1000001, 0x3000000}));
    EXPECT_EQ(Ids(w->MovePointIDs()), (std::vector<DWORD>{0, 2, 4}));
    GPoints2d fix;
    EXPECT_EQ(w->GetFixPoints(fix, SMaterial::MakePointID(2)), 2);
    EXPECT_EQ(w->GetFixPoints(fix, 0xC00001u), 2);  // side handles add none
}

TEST_F(HandrailWallTest, DrawsHeightBoxesInPlanAndTheDropInElevation) {
    platform::gfx::EnsureGuiApplication();
    SHandrailWall* w = b.Put(b.f1, b.wall, {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}, {900, 1100});
    w->SetFocus(true);
    auto draw = [&](const SView& view) {
        CRecordingDC dc;
        dc.StartRecording();
        w->Draw(&dc, view, 0);
        int rects = 0, polylines = 0;
        for (const auto& c : dc.Calls()) {
            rects += c.name == "Rectangle";
            polylines += c.name == "Polyline";
        }
        return std::make_pair(rects, polylines);
    };
    EXPECT_EQ(draw(viewtest::TopView()), std::make_pair(2, 1));
    SView side(GPoint2d(500, 400), GPoint3d(0, -10000, 0), 0.1);
    side.SetViewType(1);
    EXPECT_EQ(draw(side), std::make_pair(1, 1));
    // The drop label: 40 device units right of vertex 0, half the drop down.
    const CRect r = w->GetTextRect(SHandrailWall::kDropText, side);
    const GPoint2d at = side.GetPoint2d(GPoint3d(0, 0, -50));
    EXPECT_NEAR((r.left + r.right) / 2.0, at.x + 40, 1.0);
    EXPECT_NEAR((r.top + r.bottom) / 2.0, at.y, 1.0);
}
