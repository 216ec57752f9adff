// The others element of constant section: record, pick IDs and section
// reference points, editing, the swept body and the earthwork solids.
#include <gtest/gtest.h>

#include <cmath>

#include "material/others/tests/others_testenv.h"
#include "material/others/type0others.h"
#include "material/others/type2others.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

using namespace otherstest;
using elementfixture::Bounds;
using elementfixture::CountFaces;
using elementfixture::Volume;

namespace {

GFrame3d Path(std::initializer_list<GPoint3d> pts, bool loop) {
    GFrame3d g;
    for (const GPoint3d& p : pts) g.Add(p);
    g.SetLoop(loop);
    return g;
}

struct Type2 : ::testing::Test {
    OthersBuilding b;
    DWORD ledge = kNone, free = kNone;
    void SetUp() override {
        ledge = b.list.m_Others.FindName(u"防水アゴ");
        free = b.list.m_Others.Add(u"F", 0x119);
        b.list.m_Others.GetData(free)->SetRect(SRect2d(-100, 0, 100, 300));
        b.list.m_UnderConcrete.SetBrokenStoneThickness(8, 100.0);
        b.list.ReleaseUpdate();
    }
    SType2Others* Make(DWORD row, GFrame3d path, int placement = 1, DWORD floor = kNone) {
        auto* o = b.Add<SType2Others>(floor == kNone ? b.fSL : floor, row);
        EXPECT_TRUE(o->NewDirect(path, placement));
        return o;
    }
    SType2Others* Line(DWORD row, int placement = 1) {
        return Make(row, Path({GPoint3d(0, 0, 0), GPoint3d(1000, 0, 0)}, false), placement);
    }
    const SObject& Solid(SType2Others* o, int kind) { return *o->GetObjectW(kind); }
};

TEST_F(Type2, CurrentRecordIsByteExact) {
    auto* o = Line(ledge, 2);
    o->SetBaseParts(9);
    Golden mine;
    mine.u32(13).u32(2).count(2);
    // Stored against the floor's top level (0 for the SL floor).
    mine.f64(0).f64(0).f64(0).u32(1).u8(0);
    mine.f64(1000).f64(0).f64(0).u32(1).u8(0);
    mine.f64(0).u8(0).i32(0);  // angle, open, frame type 0 as given
    mine.i32(9);
    const Bytes got = Store(*o);
    EXPECT_EQ(got, Join(CommonPart(*o), mine.get()));
    SType2Others back;
    ASSERT_TRUE(Load(got, back));
    EXPECT_EQ(back.GetPlacement(), 2);
    EXPECT_EQ(back.GetBaseParts(), 9);
    EXPECT_EQ(Store(back), got);
}

TEST_F(Type2, OlderRecordsReadTheirFrameFormAndCode) {
    struct Case {
        int version;
        int code;
    } cases[] = {{12, 16}, {11, 18}, {10, 18}};
    for (const Case& c : cases) {
        SType2Others common;
        common.m_dwFlag = (1u << 17);
        Golden g;
        g.i32(c.version).i32(0);
        if (c.version >= 11) g.i32(10);  // marker of the later older form
        g.i32(2);
        g.i32(0).f64(0).f64(0).f64(500).u32(1);
        g.i32(0).f64(800).f64(0).f64(500).u32(1);
        if (c.version >= 11) g.f64(0.5);
        g.i32(2);  // frame type
        if (c.version >= 11) g.i32(1);  // closed
        if (c.version == 12) g.i32(9);
        SType2Others o;
        ASSERT_TRUE(Load(Join(CommonPart(common), g.get()), o)) << c.version;
        EXPECT_EQ(o.GetBaseParts(), c.code);
        EXPECT_EQ(o.GetPlacement(), 0);
        EXPECT_EQ(o.GetFrame().GetSize(), 2);
        EXPECT_EQ(o.IsLoop(), c.version >= 11);
        EXPECT_EQ(o.GetFrame().GetType(), 2);
        EXPECT_NE(o.GetFlag() & (1u << 21), 0u);
        EXPECT_NE(o.GetFlag() & (1u << 23), 0u);
    }
}

TEST_F(Type2, DamagedRecordRaises) {
    auto* o = Line(ledge);
    Bytes bytes = Store(*o);
    Bytes cut(bytes.begin(), bytes.end() - 5);
    SType2Others back;
    EXPECT_THROW(Load(cut, back), CArchiveException);
}

TEST_F(Type2, NewAndNewDirect) {
    auto* o = b.Add<SType2Others>(b.fFnd, ledge);
    EXPECT_EQ(o->New(GPoint3d(100, 200, 0)), 2u);
    ExpectNear(o->GetPoint(2), GPoint3d(6100, 200, 0));
    EXPECT_FALSE(o->IsBottom());
    EXPECT_TRUE(o->IsConcrete() && o->IsSide() && !o->IsLid());
    SType2Others x;
    GFrame3d circle = Path({GPoint3d(0, 0, 0)}, false);
    EXPECT_FALSE(x.NewDirect(GFrame3d(), 1));
    EXPECT_FALSE(x.NewDirect(circle, 1));
    circle.SetLoop(true);
    EXPECT_FALSE(x.NewDirect(circle, 1));  // no arc
    GFrame3d two = Path({GPoint3d(0, 0, 0), GPoint3d(100, 0, 0)}, true);
    EXPECT_FALSE(x.NewDirect(two, 1));
    two.InsertCircle(0, GPoint3d(50, 50, 0));
    EXPECT_TRUE(x.NewDirect(two, 1));
    EXPECT_FALSE(x.NewDirect(Path({GPoint3d(0, 0, 0), GPoint3d(100, 0, 0)}, false), 3));
}

TEST_F(Type2, PickIDsAndSectionReferencePoints) {
    auto* o = Line(ledge);  // section x from −50 to 50
    EXPECT_EQ(Ids(o->GetIDs(0, SMaterial::kPoint)),
              (std::vector<DWORD>{0, 2, 0x800000, 0x800001, 0x800002, 0x800003, 0x800004, 0x800005}));
    EXPECT_EQ(Ids(o->GetIDs(1, SMaterial::kAllKinds)), (std::vector<DWORD>{0, 2, 0x1000000, 0x3000000}));
    // The right-hand normal of the +x edge is −y.
    ExpectNear(o->GetPoint(0x800000), GPoint3d(0, 50, 0));
    ExpectNear(o->GetPoint(0x800002), GPoint3d(0, -50, 0));
    ExpectNear(o->GetPoint(0x800003), GPoint3d(1000, 50, 0));
    // Picking the minimum mark at the last vertex moves the frame onto it.
    EXPECT_EQ(o->Select(0x800003, GPoint3d(), false), 2u);
    EXPECT_EQ(o->GetPlacement(), 0);
    ExpectNear(o->GetPoint(2), GPoint3d(1000, 50, 0));
    ExpectNear(o->GetPoint(0x800003), GPoint3d(1000, 50, 0));
    ExpectNear(o->GetPoint(0x800005), GPoint3d(1000, -50, 0));  // the section stayed
    EXPECT_EQ(o->GetFixPointID(), 2u);
}

TEST_F(Type2, ListAnswers) {
    auto* o = Line(ledge);
    const DWORD size = b.list.m_Others.Add(u"S", 0x119);
    b.list.m_Others.GetData(size)->SetRect(SRect2d(-75, 0, 75, 200));
    EXPECT_EQ(o->GetListSize(size), CStringW(u"150×200"));
    EXPECT_EQ(o->GetListSize(0x4444), CStringW());
    const SArray<DWORD> ids = o->GetListIDs();
    EXPECT_EQ(ids.GetSize(), 10);  // six slab steps, the ledge, the parapet and two free ones
    EXPECT_EQ(ids.Find(b.plate), static_cast<int>(kNone));
    EXPECT_FALSE(o->SetListID(b.plate));
    EXPECT_FALSE(o->SetListID(b.machine));
    o->SetUpdate(false);
    EXPECT_TRUE(o->SetListID(ledge));
    EXPECT_FALSE(o->IsUpdate());
    EXPECT_TRUE(o->SetListID(free));
    EXPECT_TRUE(o->IsUpdate());
    o->SetUpdate(false);
    b.list.m_Others.GetData(free)->Update();
    EXPECT_TRUE(o->IsUpdate());
}

TEST_F(Type2, EditingThePath) {
    auto* o = Make(ledge, Path({GPoint3d(0, 0, 3000), GPoint3d(1000, 0, 3500), GPoint3d(1000, 1000, 3200)}, false));
    EXPECT_EQ(o->GetTopHeight(), 3000.0);
    EXPECT_TRUE(o->SetTopHeight(4000));
    ExpectNear(o->GetPoint(2), GPoint3d(1000, 0, 4500));
    EXPECT_FALSE(o->RemovePoint(1, GPoint3d()));
    EXPECT_FALSE(o->RemovePoint(0x800000, GPoint3d()));
    EXPECT_TRUE(o->RemovePoint(2, GPoint3d()));
    EXPECT_EQ(o->GetFrame().GetSize(), 2);
    EXPECT_FALSE(o->RemovePoint(2, GPoint3d()));  // fewer than three
    EXPECT_FALSE(o->SetCurve(SMaterial::MakeLineID(1), GPoint3d()));
    EXPECT_TRUE(o->SetCurve(SMaterial::MakeLineID(0), GPoint3d(500, 300, 4000)));
    EXPECT_EQ(o->GetFixPointID(), 1u);
    EXPECT_EQ(Ids(o->GetMenuIDs(SMaterial::MakeLineID(0))), (std::vector<DWORD>{32800, 32802, 32803, 32804, 32782}));
    EXPECT_TRUE(o->SetRatio(SMaterial::MakeLineID(0), 1.0));
    // Closing and opening again: the closing edge's arc goes.
    o->SetLoop(true);
    EXPECT_TRUE(o->SetCurve(SMaterial::MakeLineID(1), GPoint3d(500, -300, 4000)));
    EXPECT_EQ(o->GetFixPointID(), 3u);
    o->SetLoop(false);
    EXPECT_FALSE(o->GetFrame().IsCircle(1));
    EXPECT_TRUE(o->GetFrame().IsCircle(0));
    EXPECT_EQ(o->GetFixPointID(), 0u);
    GPoints2d pts;
    EXPECT_EQ(o->GetFixPoints(pts, 0), 1);  // open start: only the next vertex
    EXPECT_EQ(o->Select(0, GPoint3d(), true), 0x7fffffffu);
    EXPECT_EQ(o->GetFrame().GetSize(), 2);
}

TEST_F(Type2, MirroringReversesAndFindsTheFixPoint) {
    auto* src = Line(ledge);
    src->Select(2, GPoint3d(), false);
    auto* o = Line(ledge);
    *o = *src;
    o->Mirroring(*src, GPoint3d(2000, 0, 0), GPoint3d(2000, 100, 0), GVector3d(0, 0, 1));
    ExpectNear(o->GetPoint(0), GPoint3d(3000, 0, 0));
    ExpectNear(o->GetPoint(2), GPoint3d(4000, 0, 0));
    EXPECT_EQ(o->GetFixPointID(), 0u);  // the image of (1000, 0)
    // The section keeps its side relative to the path's direction.
    ExpectNear(o->GetPoint(0x800000), GPoint3d(3000, 50, 0));
}

// ---- body ----

TEST_F(Type2, OpenBodyOfTheSlabStep) {
    auto* o = Line(b.step50);
    o->MakeObject();
    const SObject& body = Solid(o, 0);
    const GFrame2d shape = b.list.m_Others.GetData(b.step50)->GetShape();
    ASSERT_EQ(shape.GetSize(), 5);
    EXPECT_NEAR(Volume(body), std::fabs(shape.GetSpace()) * 1000.0, 1.0);
    int caps = 0;
    for (int i = 0; i < body.m_faces.GetSize(); ++i) caps += body.m_faces[i].GetSize() == 5 ? 1 : 0;
    EXPECT_EQ(caps, 2);
    EXPECT_EQ(body.m_faces.GetSize(), 7);
    // Placement 1: x = 0 on the frame line (y grows to −y across +x).
    const SRect3d r = Bounds(body);
    EXPECT_NEAR(r.y1, -125, 1e-6);
    EXPECT_NEAR(r.y2, 75, 1e-6);
    EXPECT_NEAR(r.z2, 0, 1e-6);
    EXPECT_NEAR(r.z1, -200, 1e-6);
}

TEST_F(Type2, ClosedRectangleMitresWithoutCaps) {
    auto* o = Make(free, Path({GPoint3d(0, 0, 0), GPoint3d(1000, 0, 0), GPoint3d(1000, 1000, 0), GPoint3d(0, 1000, 0)},
                              true));
    o->MakeObject(o->GetObjectW(0), 0, 0);
    const SObject& body = Solid(o, 0);
    EXPECT_EQ(body.m_faces.GetSize(), 16);
    EXPECT_NEAR(Volume(body), 200.0 * 300 * 4000, 1.0);
    const SRect3d r = Bounds(body);
    EXPECT_NEAR(r.x1, -100, 1e-6);
    EXPECT_NEAR(r.x2, 1100, 1e-6);
}

TEST_F(Type2, FaceTypesFollowTheStoredLimits) {
    // Upper edges rising 1 in 2 (lid), a 45-degree lower edge (bottom).
    GFrame2d s;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 200.0}, {100.0, 300.0}, {300.0, 300.0}, {300.0, 0.0}, {150.0, -75.0}})
        s.Add(GPoint2d(x, y));
    const DWORD id = b.list.m_Others.Add(u"T", 0x119);
    b.list.m_Others.GetData(id)->SetShape(s);
    auto* o = Line(id);
    o->SetLid(true);
    o->MakeObject();
    const SObject& body = Solid(o, 0);
    EXPECT_EQ(CountFaces(body, kFaceLid, 1), 2);
    EXPECT_EQ(CountFaces(body, kFaceBottom, 1), 2);
    EXPECT_EQ(CountFaces(body, kFaceSide), 4);  // two walls and two caps
    // Steeper than 1 in 2: sides.
    GFrame2d t;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 200.0}, {300.0, 200.0}, {300.0, 0.0}, {150.0, -76.0}})
        t.Add(GPoint2d(x, y));
    b.list.m_Others.GetData(id)->SetShape(t);
    o->MakeObject();
    EXPECT_EQ(CountFaces(Solid(o, 0), kFaceLid), 0);
}

TEST_F(Type2, ArcPathFaceForms) {
    GFrame3d level = Path({GPoint3d(0, 0, 0), GPoint3d(1000, 0, 0)}, false);
    level.InsertCircle(0, GPoint3d(500, -300, 0));
    auto* o = Make(free, level);
    o->MakeObject();
    // Top and bottom of a level arc: plane; the walls: curved.
    EXPECT_EQ(CountFaces(Solid(o, 0), kFaceLid, -1, 2) + CountFaces(Solid(o, 0), kFaceLid, -1, 4), 0);
    EXPECT_GE(CountFaces(Solid(o, 0), kFaceLid, -1, 0), 1);
    EXPECT_GT(CountFaces(Solid(o, 0), kFaceSide, -1, 1), 1);
    GFrame3d rising = Path({GPoint3d(0, 0, 0), GPoint3d(1000, 0, 500)}, false);
    rising.InsertCircle(0, GPoint3d(500, -300, 250));
    auto* p = Make(free, rising);
    p->MakeObject();
    EXPECT_GT(CountFaces(Solid(p, 0), kFaceLid, -1, 4), 1);
}

TEST_F(Type2, ShortFrameBuildsNothing) {
    SType2Others o;
    o.MakeObject(o.GetObjectW(0), 0, 0);
    EXPECT_TRUE(Solid(&o, 0).IsEmpty());
}

// ---- earthwork ----

TEST_F(Type2, LayersUnderTheBottomRun) {
    auto* o = Line(ledge);  // bottom 100 wide at depth 150
    o->SetEarthWork(true);
    o->SetExcavateExtra(false);
    o->MakeObject();
    EXPECT_NEAR(Volume(Solid(o, 2)), 100.0 * 50 * 1000, 1.0);
    EXPECT_NEAR(Volume(Solid(o, 3)), 100.0 * 100 * 1000, 1.0);
    EXPECT_NEAR(Bounds(Solid(o, 3)).z1, -300, 1e-6);
    o->SetExcavateExtra(true);
    o->MakeObject();
    EXPECT_NEAR(Volume(Solid(o, 2)), 300.0 * 50 * 1200, 1.0);
    EXPECT_NEAR(Volume(Solid(o, 3)), 300.0 * 100 * 1200, 1.0);
    EXPECT_GT(CountFaces(Solid(o, 3), kFaceSide, 1), 0);
    const SRect3d r = Bounds(Solid(o, 2));
    EXPECT_NEAR(r.x1, -100, 1e-6);
    EXPECT_NEAR(r.x2, 1100, 1e-6);
}

TEST_F(Type2, ExcavationWithWorkingSpaceAndSlope) {
    auto* o = Line(ledge);
    o->SetEarthWork(true);
    o->SetExcavateExtra(false);
    o->SetExcavateSlope(false);
    o->MakeObject();
    // Straight down to 150 + 50 + 100 below the frame, vertical sides.
    EXPECT_NEAR(Volume(Solid(o, 1)), 100.0 * 300 * 1000, 1.0);
    // Depth 300: working space 100 without slope; 100 beyond the ends too.
    o->SetExcavateExtra(true);
    o->MakeObject();
    EXPECT_NEAR(Volume(Solid(o, 1)), 300.0 * 300 * 1200, 1.0);
    // Deeper: 300 + 500 gives width 300 and slope 0.3.
    o->SetTopHeight(-500);
    o->SetExcavateSlope(true);
    o->MakeObject();
    const SRect3d r = Bounds(Solid(o, 1));
    EXPECT_NEAR(r.z1, -800, 1e-6);
    EXPECT_NEAR(r.z2, 0, 1e-6);
    EXPECT_NEAR(r.x2, 1000 + 0.3 * 800 + 300, 1e-6);
    EXPECT_NEAR(r.y1, -50 - 300 - 0.3 * 800, 1e-6);
    // Above the ground level: nothing.
    o->SetTopHeight(1000);
    o->MakeObject();
    EXPECT_TRUE(Solid(o, 1).IsEmpty());
}

TEST_F(Type2, ClosedFrameHasNoEndPieces) {
    auto* o = Make(ledge, Path({GPoint3d(0, 0, 0), GPoint3d(1000, 0, 0), GPoint3d(1000, 1000, 0), GPoint3d(0, 1000, 0)},
                               true));
    o->SetEarthWork(true);
    o->SetExcavateExtra(false);
    o->MakeObject();
    EXPECT_NEAR(Volume(Solid(o, 2)), 100.0 * 50 * 4000, 1.0);
}

TEST_F(Type2, SectionWithoutAFlatBottomHasNoEarthwork) {
    GFrame2d s;
    for (auto [x, y] : {std::pair{-100.0, 0.0}, {100.0, 0.0}, {0.0, 200.0}}) s.Add(GPoint2d(x, y));
    const DWORD id = b.list.m_Others.Add(u"V", 0x119);
    b.list.m_Others.GetData(id)->SetShape(s);
    auto* o = Line(id);
    o->SetEarthWork(true);
    o->MakeObject();
    EXPECT_FALSE(Solid(o, 0).IsEmpty());
    for (int k = 1; k < 4; ++k) EXPECT_TRUE(Solid(o, k).IsEmpty()) << k;
}

TEST_F(Type2, DrawsFocusAndLabels) {
    platform::gfx::EnsureGuiApplication();
    auto* o = Line(ledge);
    SView view = viewtest::TopView();
    view.SetVisibleSymbol(2);
    CRecordingDC dc;
    dc.StartRecording();
    o->Draw(&dc, view, 1);
    int texts = 0, polylines = 0;
    for (const auto& c : dc.Calls()) {
        texts += c.name == "DrawText" ? 1 : 0;
        polylines += c.name == "Polyline" ? 1 : 0;
        if (c.name == "DrawText") EXPECT_EQ(c.text, std::u16string(u"防水アゴ"));
    }
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(polylines, 0);
    dc.ClearCalls();
    o->SetFocus(true);
    view.SetVisibleSymbol(0);
    o->Draw(&dc, view, 1);
    ASSERT_EQ(dc.Calls().size(), 1u);
    EXPECT_EQ(dc.Calls()[0].name, "Polyline");
}

TEST(SType2OthersParent, ReParentingKeepsEveryPointInPlace) {
    OthersBuilding b;
    auto* parent = b.Add<SType0Others>(b.f1);
    parent->New(GPoint3d(-2000, -2000, 3000));
    parent->SetAngle(SRadian(30.0), GPoint3d(-2000, -2000, 3000));
    auto* o = b.Add<SType2Others>(b.f1, b.step50);
    o->New(GPoint3d(100, 200, 2500));
    ExpectReparentKeepsPoints(*o, *parent);
}

TEST_F(Type2, FormsOfSlopedAndCurvedSectionEdges) {
    // A sloped side and a curved side.
    GFrame2d shape;
    for (auto [x, y] : {std::pair{-100.0, 0.0}, {100.0, 0.0}, {150.0, 200.0}, {-100.0, 200.0}}) shape.Add(GPoint2d(x, y));
    shape.InsertCircle(3, GPoint2d(-150, 100), 1.0);
    const DWORD id = b.list.m_Others.Add(u"C", 0x119);
    b.list.m_Others.GetData(id)->SetShape(shape);
    auto* straight = Line(id);
    straight->MakeObject(straight->GetObjectW(0), 0, 0);
    const SObject& s1 = Solid(straight, 0);
    EXPECT_GT(CountFaces(s1, -1, -1, 1), 1);  // the curved side along a straight path
    EXPECT_EQ(CountFaces(s1, -1, -1, 2) + CountFaces(s1, -1, -1, 3), 0);
    GFrame3d arc = Path({GPoint3d(0, 0, 0), GPoint3d(1000, 0, 0)}, false);
    arc.InsertCircle(0, GPoint3d(500, -300, 0));
    auto* curved = Make(id, arc);
    curved->MakeObject(curved->GetObjectW(0), 0, 0);
    const SObject& s2 = Solid(curved, 0);
    EXPECT_GT(CountFaces(s2, -1, -1, 2), 1);  // the sloped side along a level arc: cone
    EXPECT_GT(CountFaces(s2, -1, -1, 3), 1);  // curved along curved: sphere
}

}  // namespace
