// The ready-made solid element: record, creation, reference handles,
// mirroring, list answers, its placed solid and its label.
#include <gtest/gtest.h>

#include <cmath>

#include "material/others/tests/others_testenv.h"
#include "material/others/type0others.h"
#include "material/others/type3others.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

using namespace otherstest;
using elementfixture::Bounds;
using elementfixture::CountFaces;
using elementfixture::Volume;

namespace {

// A prism of the (x, z) profile from y = −200 to 200.
SObject Prism(const std::vector<GPoint2d>& profile) {
    SObject s;
    const int n = static_cast<int>(profile.size());
    auto at = [&](int i, double y) { return GPoint3d(profile[i % n].x, y, profile[i % n].y); };
    GPoints3d front, back;
    for (int i = 0; i < n; ++i) {
        GPoints3d side;
        side.Add(at(i, -200));
        side.Add(at(i + 1, -200));
        side.Add(at(i + 1, 200));
        side.Add(at(i, 200));
        s.AddFace(side, SFaceData());
        front.Add(at(i, -200));
        back.Add(at(i, 200));
    }
    s.AddFace(front, SFaceData());
    s.AddFace(back, SFaceData());
    s.Setup();
    return s;
}

struct Type3 : ::testing::Test {
    OthersBuilding b;
    kivOthersList3* machine = nullptr;
    void SetUp() override {
        machine = static_cast<kivOthersList3*>(b.list.m_Others.GetData(b.machine));
        ASSERT_TRUE(machine->SetRect(SRect3d(-600, -400, 0, 600, 400, 300)));
    }
    SType3Others* Make(DWORD floor = kNone) {
        auto* o = b.Add<SType3Others>(floor == kNone ? b.f1 : floor, b.machine);
        EXPECT_EQ(o->New(GPoint3d(1000, 2000, 77)), 0x3000000u);
        return o;
    }
};

TEST_F(Type3, NewStandsOnTheFloorTop) {
    auto* o = Make();
    ExpectNear(o->GetBasePoint(), GPoint3d(1000, 2000, 3000));
    EXPECT_EQ(o->GetReference(), 8u);
    EXPECT_EQ(o->GetFixPointID(), 8u);
    ExpectNear(o->GetPoint(0), GPoint3d(400, 1600, 3000));
    ExpectNear(o->GetPoint(0x800003), GPoint3d(1600, 2400, 3300));
    ExpectNear(o->GetCenterPoint(), GPoint3d(1000, 2000, 3150));
    auto* none = b.Add<SType3Others>(b.f1, 0x4444);
    EXPECT_EQ(none->New(GPoint3d()), 0x7fffffffu);
}

TEST_F(Type3, SelectingAHandleMovesTheReferenceNotTheElement) {
    auto* o = Make();
    std::vector<GPoint3d> before;
    for (DWORD id : Ids(o->GetIDs(0, SMaterial::kPoint))) before.push_back(o->GetPoint(id));
    EXPECT_EQ(o->Select(0x800003, GPoint3d(), false), 0x3000000u);
    EXPECT_EQ(o->GetReference(), 0x800003u);
    ExpectNear(o->GetBasePoint(), GPoint3d(1600, 2400, 3300));
    EXPECT_EQ(Ids(o->GetIDs(0, SMaterial::kPoint)),
              (std::vector<DWORD>{0x800000, 0x800001, 0x800002, 0x800003, 0x800004, 0x800005, 0x800006, 0x800007,
                                  0x800008}));
    for (DWORD k = 0; k <= 8; ++k) ExpectNear(o->GetPoint(k), before[k]);
    EXPECT_EQ(Ids(o->GetIDs(1, SMaterial::kAllKinds)), (std::vector<DWORD>{3, 0x800003, 0x3000000}));
    EXPECT_EQ(Ids(o->MovePointIDs()), std::vector<DWORD>{0x800003});
    ExpectNear(o->GetCenterPoint(), GPoint3d(1000, 2000, 3150));
}

TEST_F(Type3, MirroringTogglesAndTheFlagIsStored) {
    auto* o = Make();
    SType3Others src;
    src = *o;
    o->Mirroring(src, GPoint3d(0, 0, 0), GPoint3d(0, 100, 0), GVector3d(0, 0, 1));
    EXPECT_TRUE(o->IsMirrored());
    ExpectNear(o->GetPoint(8), GPoint3d(-1000, 2000, 3000));
    const Bytes bytes = Store(*o);
    constexpr size_t kFlagByte2 = 6 * 4 + 8 + 4 + 2;  // third byte of the flag word
    EXPECT_EQ(bytes[kFlagByte2] & 0x40, 0x40);
    auto* back = b.Add<SType3Others>(b.f1);
    ASSERT_TRUE(Load(bytes, *back));
    EXPECT_TRUE(back->IsMirrored());
    EXPECT_NE(back->GetFlag() & (1u << 22), 0u);
    SType3Others again;
    again = *o;
    o->Mirroring(again, GPoint3d(0, 0, 0), GPoint3d(0, 100, 0), GVector3d(0, 0, 1));
    EXPECT_FALSE(o->IsMirrored());
    ExpectNear(o->GetPoint(8), GPoint3d(1000, 2000, 3000));
    EXPECT_EQ(Store(*o)[kFlagByte2] & 0x40, 0);  // cleared again
}

TEST_F(Type3, ListAnswersAndOwnGetters) {
    auto* o = Make(b.fSL);
    EXPECT_EQ(o->GetListSize(b.machine), CStringW(u"1200×800×300"));
    EXPECT_EQ(o->GetListSize(0x4444), CStringW());
    EXPECT_EQ(Ids(o->GetListIDs()), std::vector<DWORD>{b.machine});
    EXPECT_FALSE(o->SetListID(b.plate));
    EXPECT_FALSE(o->SetListID(0x4444));
    EXPECT_TRUE(o->SetListID(b.machine));
    o->SetEarthWork(true);
    EXPECT_FALSE(o->IsEarthWork());
    EXPECT_TRUE(static_cast<SOthers*>(o)->IsEarthWork());
    EXPECT_TRUE(o->IsMakeObject(1));
    EXPECT_EQ(Ids(o->GetMenuIDs(0)), std::vector<DWORD>{32782});
    EXPECT_TRUE(o->SetTopHeight(500));
    EXPECT_EQ(o->GetBottomHeight(), 500.0);
    EXPECT_FALSE(o->NewDirect(GPoint3d(), 9));
    EXPECT_TRUE(o->NewDirect(GPoint3d(5, 6, 7), 3));
    EXPECT_EQ(o->GetReference(), 3u);
    ExpectNear(o->GetBasePoint(), GPoint3d(5, 6, 7));
}

TEST_F(Type3, RecordAndOlderVersions) {
    auto* o = Make();
    o->Select(0x800002, GPoint3d(), false);
    Golden mine;
    mine.u32(12).u32(0x800002).f64(-600 + 1000).f64(400 + 2000).f64(300).u32(1).u32(18);
    const Bytes got = Store(*o);
    EXPECT_EQ(got, Join(CommonPart(*o), mine.get()));
    for (auto [version, code] : {std::pair{11u, 16}, {10u, 18}}) {
        SType3Others common;
        common.m_dwFlag = 1u << 22;
        Golden g;
        g.u32(version).u32(5).f64(1).f64(2).f64(3).u32(1);
        if (version == 11) g.u32(9);
        SType3Others back;
        ASSERT_TRUE(Load(Join(CommonPart(common), g.get()), back));
        EXPECT_EQ(back.GetBaseParts(), code);
        EXPECT_EQ(back.GetReference(), 5u);
        EXPECT_TRUE(back.IsMirrored());
        EXPECT_NE(back.GetFlag() & (1u << 21), 0u);
    }
}

TEST_F(Type3, SolidPlacedByTheReferenceHandle) {
    auto* o = Make();
    o->MakeObject();
    const SObject& s = *o->GetObjectW(0);
    EXPECT_NEAR(Volume(s), 1200.0 * 800 * 300, 1.0);
    SRect3d r = Bounds(s);
    EXPECT_NEAR(r.x1, 400, 1e-6);
    EXPECT_NEAR(r.y2, 2400, 1e-6);
    EXPECT_NEAR(r.z1, 3000, 1e-6);
    // Turned a quarter and referred to the upper corner 3.
    o->SetAngle(SRadian(90.0), o->GetBasePoint());
    o->Select(0x800003, GPoint3d(), false);
    o->MakeObject();
    r = Bounds(s);
    EXPECT_NEAR(r.x2 - r.x1, 800, 1e-6);
    EXPECT_NEAR(r.y2 - r.y1, 1200, 1e-6);
    const GPoint3d corner = o->GetBasePoint();
    EXPECT_NEAR(r.z2, corner.z, 1e-6);
    EXPECT_NEAR(std::fabs(corner.x - r.x1) < 1e-6 || std::fabs(corner.x - r.x2) < 1e-6, 1, 0);
}

TEST_F(Type3, FacesRetypedByTheirNormal) {
    const DWORD id = b.list.m_Others.Add(u"S", 0x219);
    auto* row = static_cast<kivOthersList3*>(b.list.m_Others.GetData(id));
    row->SetObject(Prism({{0, 0}, {600, 0}, {600, 200}, {300, 200}, {300, 400}, {0, 400}}));
    row->m_Box = SRect3d(0, -200, 0, 600, 200, 400);
    auto* o = b.Add<SType3Others>(b.f1, id);
    o->New(GPoint3d());
    o->MakeObject(o->GetObjectW(0), 0, 0);
    const SObject& s = *o->GetObjectW(0);
    EXPECT_EQ(CountFaces(s, kFaceLid), 2);
    EXPECT_EQ(CountFaces(s, kFaceLid, 1), 1);  // the tread 200 below the top
    EXPECT_EQ(CountFaces(s, kFaceBottom, 1), 1);
    EXPECT_EQ(CountFaces(s, kFaceSide, 1), 5);
    o->SetLid(true);
    o->MakeObject(o->GetObjectW(0), 0, 0);
    EXPECT_EQ(CountFaces(s, kFaceLid, 1), 2);
}

TEST_F(Type3, LabelWithLevel) {
    platform::gfx::EnsureGuiApplication();
    auto* o = Make();
    SView view = viewtest::TopView();
    view.SetVisibleSymbol(2);
    view.ShowSpecification(true);
    CRecordingDC dc;
    dc.StartRecording();
    o->Draw(&dc, view, 1);
    std::vector<std::u16string> texts;
    for (const auto& c : dc.Calls())
        if (c.name == "DrawText") texts.push_back(c.text);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"M1", u"±0"}));
    dc.ClearCalls();
    o->Draw(&dc, view, 0);
    EXPECT_TRUE(dc.Calls().empty());
}

TEST(SType3OthersParent, ReParentingKeepsEveryPointInPlace) {
    OthersBuilding b;
    auto* parent = b.Add<SType0Others>(b.f1);
    parent->New(GPoint3d(-2000, -2000, 3000));
    parent->SetAngle(SRadian(30.0), GPoint3d(-2000, -2000, 3000));
    auto* o = b.Add<SType3Others>(b.f1, b.machine);
    o->New(GPoint3d(100, 200, 2500));
    ExpectReparentKeepsPoints(*o, *parent);
}

}  // namespace
