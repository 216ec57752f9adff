// The plate element: record and older versions, creation, leaning about the
// hinge, texts, list answers, editing, its solid and its drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "material/others/tests/others_testenv.h"
#include "material/others/type0others.h"
#include "material/others/type1others.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

using namespace otherstest;
using elementfixture::Bounds;
using elementfixture::CountFaces;
using elementfixture::Volume;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Loose : SType1Others {
    Loose() { New(GPoint3d(1000, 2000, 3000)); }
};

TEST(Type1Create, NewSquareAroundTheBasePoint) {
    Loose o;
    EXPECT_EQ(o.GetFixPointID(), 0x800003u);
    EXPECT_EQ(o.GetEditMode(), 1);
    ExpectNear(o.GetPoint(0), GPoint3d(1000, 2000, 3000));
    ExpectNear(o.GetPoint(2), GPoint3d(1500, 2000, 3000));
    ExpectNear(o.GetPoint(4), GPoint3d(1500, 2500, 3000));
    ExpectNear(o.GetPoint(6), GPoint3d(1000, 2500, 3000));
    ExpectNear(o.GetBasePoint(), GPoint3d(1250, 2250, 3000));
    EXPECT_EQ(o.GetTopHeight(), 3000.0);
    EXPECT_EQ(Ids(o.GetIDs(0, SMaterial::kAllKinds)),
              (std::vector<DWORD>{0x800000, 0x800001, 0x800002, 0x800003, 0x800004, 0x800005, 0x800006, 0x800007,
                                  0x1000000, 0x1000001, 0x1000002, 0x1000003, 0x3000000}));
    EXPECT_EQ(Ids(o.GetIDs(1, SMaterial::kText)), std::vector<DWORD>{0x2000000});
    EXPECT_TRUE(Ids(o.GetIDs(0, SMaterial::kText)).empty());
}

TEST(Type1Leaning, TurnsAboutTheHingeKeepingDistances) {
    Loose o;
    EXPECT_FALSE(o.SetLeaningAngle(90.0));
    EXPECT_FALSE(o.SetLeaningAngle(-90.001));
    EXPECT_TRUE(o.SetLeaningAngle(89.9));
    const double a = 89.9 * kPi / 180.0;
    // Vertex 0 lay 250 across the hinge along dir = (0, −1).
    ExpectNear(o.GetPoint(0), GPoint3d(1000, 2250 - 250 * std::cos(a), 3000 + 250 * std::sin(a)), 1e-6);
    ExpectNear(o.GetPoint(4), GPoint3d(1500, 2250 + 250 * std::cos(a), 3000 - 250 * std::sin(a)), 1e-6);
    ExpectNear(o.GetBasePoint(), GPoint3d(1250, 2250, 3000));
    // Back to level from there.
    EXPECT_TRUE(o.SetLeaningAngle(0.0));
    ExpectNear(o.GetPoint(0), GPoint3d(1000, 2000, 3000), 1e-6);
}

TEST(Type1Leaning, TextsOfTheAngle) {
    Loose o;
    struct Case {
        const char16_t* text;
        double want;
    } cases[] = {{u"30", 30}, {u"100", 30}, {u"abc", 30}, {u"25/2", 12.5}, {u"-30", 330}};
    for (const Case& c : cases) {
        o.SetUpdate(false);
        EXPECT_TRUE(o.SetText(0x2000000, c.text));
        EXPECT_TRUE(o.IsUpdate());
        EXPECT_NEAR(o.GetLeaningAngle(), c.want, 1e-9) << CStringA(CStringW(c.text)).GetString();
    }
    o.SetLeaningAngle(30);
    EXPECT_EQ(o.GetText(0x2000000), CStringW(u"30"));
    o.SetLeaningAngle(12.5);
    EXPECT_EQ(o.GetText(0x2000000), CStringW(u"12.5"));
}

TEST(Type1Edit, VerticesHeightsAndHandles) {
    Loose o;
    EXPECT_TRUE(o.RemovePoint(2, GPoint3d()));
    EXPECT_EQ(o.GetFrame().GetSize(), 3);
    EXPECT_FALSE(o.RemovePoint(2, GPoint3d()));
    Loose p;
    EXPECT_TRUE(p.SetBottomHeight(3500));
    ExpectNear(p.GetPoint(4), GPoint3d(1500, 2500, 3500));
    EXPECT_TRUE(p.SetTopHeight(3400));
    EXPECT_EQ(p.GetBottomHeight(), 3400.0);
    // A point added off the plate is brought onto its mid-plane.
    EXPECT_TRUE(p.AddPoint(SMaterial::MakeLineID(0), GPoint3d(1250, 1900, 9999)));
    EXPECT_EQ(p.GetEditMode(), 2);
    EXPECT_EQ(p.GetFixPointID(), 2u);
    ExpectNear(p.GetPoint(2), GPoint3d(1250, 1900, 3400));
    EXPECT_FALSE(p.SetCurve(SMaterial::MakeLineID(7), GPoint3d()));
    EXPECT_TRUE(p.SetCurve(SMaterial::MakeLineID(2), GPoint3d(1600, 2250, 3400)));
    EXPECT_GT(p.GetRadius(SMaterial::MakeLineID(2)), 0.0);
    EXPECT_EQ(Ids(p.GetMenuIDs(SMaterial::MakeLineID(2))), (std::vector<DWORD>{32800, 32802, 32803, 32782}));
}

TEST(Type1Edit, RectangleHandleHeightsFollowTheLeaning) {
    Loose o;
    o.SetLeaningAngle(30);
    const double rise = 250 * std::sin(kPi / 6);
    EXPECT_NEAR(o.GetPoint(0x800000).z, 3000 + rise, 1e-6);
    EXPECT_NEAR(o.GetPoint(0x800003).z, 3000 - rise, 1e-6);
    EXPECT_NEAR(o.GetPoint(0x800008).z, 3000, 1e-6);
    o.SetLeaningAngle(-30);
    EXPECT_NEAR(o.GetPoint(0x800000).z, 3000 - rise, 1e-6);
    EXPECT_NEAR(o.GetPoint(0x800003).z, 3000 + rise, 1e-6);
}

TEST(Type1Edit, StretchingAHandleKeepsTheLeaning) {
    Loose o;
    o.MoveTo(0x800003, GPoint3d(2000, 3000, 3000), false);
    ExpectNear(o.GetPoint(0x800003), GPoint3d(2000, 3000, 3000));
    ExpectNear(o.GetBasePoint(), GPoint3d(1500, 2500, 3000));
    EXPECT_NEAR(o.GetLeaningAngle(), 0.0, 1e-9);
}

TEST(Type1Schedule, ListAnswers) {
    OthersBuilding b;
    const DWORD second = b.list.m_Others.Add(u"P150", 0);
    b.list.m_Others.GetData(second)->SetValue(0, 150.0);
    auto* o = b.Add<SType1Others>(b.f1);
    EXPECT_EQ(Ids(o->GetListIDs()), (std::vector<DWORD>{b.plate, second}));
    EXPECT_FALSE(o->SetListID(b.parapet));
    EXPECT_TRUE(o->SetListID(b.plate));
    EXPECT_EQ(o->GetListSize(b.plate), CStringW(u"200"));
    EXPECT_EQ(o->GetListSize(0x4444), CStringW());
    EXPECT_EQ(o->GetListName(b.plate), CStringW(u"P200"));
    EXPECT_TRUE(o->IsMaking());
}

TEST(Type1Schedule, OwnEarthworkGettersAlwaysAnswerFalse) {
    OthersBuilding b;
    auto* o = b.Add<SType1Others>(b.fSL, b.plate);
    o->SetEarthWork(true);
    EXPECT_FALSE(o->IsEarthWork());
    EXPECT_FALSE(o->IsBrokenStone());
    EXPECT_TRUE(static_cast<SOthers*>(o)->IsEarthWork());
    EXPECT_TRUE(o->IsMakeObject(1));
}

// ---- record ----

TEST(Type1Record, CurrentRecordIsByteExact) {
    Loose o;
    o.SetLeaningAngle(0.0);
    Golden mine;
    mine.u32(13).u32(1).count(4);
    for (auto [x, y] : {std::pair{1000.0, 2000.0}, {1500.0, 2000.0}, {1500.0, 2500.0}, {1000.0, 2500.0}})
        mine.f64(x).f64(y).f64(3000).u32(1).u8(0);
    mine.f64(0).u8(1).i32(1);
    mine.f64(1250).f64(2250).f64(3000).u32(1);
    mine.f64(0).u32(18);
    const Bytes got = Store(o);
    EXPECT_EQ(got, Join(CommonPart(o), mine.get()));
    SType1Others back;
    ASSERT_TRUE(Load(got, back));
    EXPECT_EQ(Store(back), got);
}

TEST(Type1Record, OlderVersions) {
    for (auto [version, code] : {std::pair{12u, 16}, {11u, 18}, {10u, 18}}) {
        SType1Others common;
        Golden g;
        g.u32(version).u32(2);
        if (version >= 11) g.i32(10);
        g.i32(3);
        for (auto [x, y] : {std::pair{0.0, 0.0}, {900.0, 0.0}, {0.0, 900.0}}) g.i32(0).f64(x).f64(y).f64(100).u32(1);
        if (version >= 11) g.f64(0.0);
        g.i32(1);
        if (version >= 11) g.i32(1);
        g.f64(300).f64(300).f64(100).u32(1);
        g.f64(0.25);
        if (version == 12) g.u32(9);
        SType1Others o;
        ASSERT_TRUE(Load(Join(CommonPart(common), g.get()), o)) << version;
        EXPECT_EQ(o.GetBaseParts(), code);
        EXPECT_EQ(o.GetEditMode(), 2);
        EXPECT_TRUE(o.GetFrame().IsLoop());
        EXPECT_NEAR(o.GetLeaning().GetRadian(), 0.25, 1e-12);
        ExpectNear(o.GetBasePoint(), GPoint3d(300, 300, 100));
        EXPECT_NE(o.GetFlag() & (1u << 21), 0u);
    }
}

// ---- solid and drawing ----

TEST(Type1Solid, PlateCentredOnTheFrame) {
    OthersBuilding b;
    auto* o = b.Add<SType1Others>(b.f1, b.plate);
    o->New(GPoint3d(0, 0, 3000));
    o->MakeObject();
    const SObject& s = *o->GetObjectW(0);
    EXPECT_NEAR(Volume(s), 500.0 * 500 * 200, 1.0);
    EXPECT_EQ(CountFaces(s, kFaceSide, 1), 4);
    EXPECT_EQ(CountFaces(s, kFaceLid, 0), 1);
    EXPECT_EQ(CountFaces(s, kFaceBottom, 1), 1);
    const SRect3d r = Bounds(s);
    EXPECT_NEAR(r.z1, 2900, 1e-6);
    EXPECT_NEAR(r.z2, 3100, 1e-6);
    // Leaned 30 degrees: the bottom lies 100 along the plate's normal.
    o->SetLeaningAngle(30);
    o->MakeObject();
    const GVector3d n = o->GetThicknessDir();
    EXPECT_NEAR(n.z, -std::cos(kPi / 6), 1e-12);
    for (int i = 0; i < s.m_faces.GetSize(); ++i) {
        const SFace& f = s.m_faces[i];
        if (f.m_type != kFaceBottom) continue;
        const GPoint3d p = f.GetPoint(0) - o->GetBasePoint();
        EXPECT_NEAR(p.x * n.x + p.y * n.y + p.z * n.z, 100.0, 1e-6);
    }
    EXPECT_NEAR(Volume(s), 500.0 * 500 * 200, 1.0);
    // Without a row only the stamp.
    o->m_dwListID = 0x4444;
    o->MakeObject(o->GetObjectW(0), 0, 0);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(Type1Solid, ArcEdgeSidesPerSegment) {
    OthersBuilding b;
    auto* o = b.Add<SType1Others>(b.f1, b.plate);
    o->New(GPoint3d(0, 0, 3000));
    o->SetCurve(SMaterial::MakeLineID(1), GPoint3d(600, 250, 3000));
    o->MakeObject(o->GetObjectW(0), 0, 0);
    EXPECT_GT(CountFaces(*o->GetObjectW(0), kFaceSide), 5);
}

TEST(Type1Draw, FocusSymbolAndLabel) {
    platform::gfx::EnsureGuiApplication();
    OthersBuilding b;
    auto* o = b.Add<SType1Others>(b.f1, b.plate);
    o->New(GPoint3d(0, 0, 3000));
    o->SetLeaningAngle(30);
    o->SetFocus(true);
    SView view = viewtest::TopView();
    CRecordingDC dc;
    dc.StartRecording();
    auto count = [&](const char* name) {
        int n = 0;
        for (const auto& c : dc.Calls()) n += c.name == name ? 1 : 0;
        return n;
    };
    o->Draw(&dc, view, 1);
    EXPECT_EQ(count("Polyline"), 1);
    EXPECT_EQ(count("Rectangle"), 0);
    dc.ClearCalls();
    view.SetViewType(1);
    o->Draw(&dc, view, 1);
    EXPECT_EQ(count("Rectangle"), 1);
    EXPECT_GE(count("LineTo"), 30);  // two lines and the 60-step arc
    ASSERT_EQ(count("DrawText"), 1);
    for (const auto& c : dc.Calls())
        if (c.name == "DrawText") EXPECT_EQ(c.text, std::u16string(u"30"));
    // The name label: symbol mode 1 only while the default code is 29 or 18.
    o->SetFocus(false);
    view.SetViewType(0);
    view.SetVisibleSymbol(1);
    for (auto [code, want] : {std::pair{29, 1}, {18, 1}, {4, 0}}) {
        b.ms.SetDefault(code, 0);
        dc.ClearCalls();
        o->Draw(&dc, view, 1);
        EXPECT_EQ(count("DrawText"), want) << code;
    }
}

TEST(SType1OthersParent, ReParentingKeepsEveryPointInPlace) {
    OthersBuilding b;
    auto* parent = b.Add<SType0Others>(b.f1);
    parent->New(GPoint3d(-2000, -2000, 3000));
    parent->SetAngle(SRadian(30.0), GPoint3d(-2000, -2000, 3000));
    auto* o = b.Add<SType1Others>(b.f1, b.plate);
    o->New(GPoint3d(100, 200, 2500));
    o->SetLeaningAngle(20);
    ExpectReparentKeepsPoints(*o, *parent);
}

}  // namespace
