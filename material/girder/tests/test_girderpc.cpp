// The precast girder: factory, stored record, schedule lookups, handles,
// editing, and its body with faces typed by the chords of the outline.
#include <gtest/gtest.h>

#include <cmath>

#include "material/girder/girderpc.h"
#include "material/girder/tests/girder_test.h"
#include "material/lists/tests/lists_testenv.h"
#include "platform/core/exceptions.h"

using elementfixture::Bounds;
using elementfixture::CountFaces;
using elementfixture::ElementBuilding;
using elementfixture::Volume;
using girdertest::Axis;
using girdertest::ExpectPoint;
using girdertest::V;
using liststest::Bytes;
using liststest::Golden;

namespace {

GFrame2d Rect(double x1, double y1, double x2, double y2, bool reversed = false) {
    GFrame2d f;
    f.SetLoop(true);
    if (!reversed) {
        f.Add(GPoint2d(x1, y1));
        f.Add(GPoint2d(x2, y1));
        f.Add(GPoint2d(x2, y2));
        f.Add(GPoint2d(x1, y2));
    } else {
        f.Add(GPoint2d(x1, y1));
        f.Add(GPoint2d(x1, y2));
        f.Add(GPoint2d(x2, y2));
        f.Add(GPoint2d(x2, y1));
    }
    return f;
}

// A building with the precast type "PG1" of the outline on every floor.
struct PCBuilding : ElementBuilding {
    DWORD pc = elementfixture::kNone;
    explicit PCBuilding(const GFrame2d& outline = Rect(-150, 0, 150, 600)) {
        pc = list.m_GirderPC.Add(u"PG1");
        SetOutline(outline);
    }
    void SetOutline(const GFrame2d& outline) {
        for (DWORD f : list.m_GirderPC.GetFloorIDs()) list.m_GirderPC.GetData(f, pc)->SetShape(outline);
        list.ReleaseUpdate();
    }
    SGirderPC* Put(std::initializer_list<GPoint3d> pts, int basePosition = 1, bool loop = false) {
        auto* g = Add<SGirderPC>(f1, pc);
        g->NewDirect(Axis(pts, loop), basePosition, 5);
        return g;
    }
};

SObject Body(const SGirderPC& g) {
    SObject s;
    g.MakeObject(&s, 0, 0, true);
    return s;
}

Bytes Store(SGirderPC& g) {
    return liststest::Store([&](CArchive& ar) { g.Serialize(ar); });
}

}  // namespace

TEST(GirderPCFactory, TheContainerMakesPrecastGirdersForCode5) {
    PCBuilding b;
    SMaterial* m = b.ms.MakeMaterial(5, 0, b.f1, b.pc);
    ASSERT_NE(dynamic_cast<SGirderPC*>(m), nullptr);
    EXPECT_EQ(m->GetParts(), 11);
    EXPECT_EQ(m->GetBaseParts(), 5);
    auto* g = static_cast<SGirderPC*>(m);
    EXPECT_FALSE(g->SetBaseParts(6));
    EXPECT_TRUE(g->SetBaseParts(7));
    EXPECT_EQ(g->GetBaseParts(), 7);
    delete m;
    EXPECT_EQ(b.ms.MakeMaterial(5, 0, b.f1, 0x4444), nullptr);
}

TEST(GirderPCRecord, VersionBasePositionCodeThenAxis) {
    PCBuilding b;
    SGirderPC* g = b.Put({{100, 200, 3000}, {6100, 200, 3000}}, 2);
    const Bytes got = Store(*g);
    const Bytes element = liststest::Store([&](CArchive& ar) { g->SMaterial::Serialize(ar); });
    Golden want;
    want.bytes(element).u32(10).i32(2).u8(5);
    want.count(2).f64(100).f64(200).f64(0).u32(1).u8(0).f64(6100).f64(200).f64(0).u32(1).u8(0);
    want.f64(0.0).u8(0).u32(2);
    EXPECT_EQ(got, want.get());
    // Any version number reads the same way.
    Bytes other = got;
    other[element.size()] = 3;
    SGirderPC back;
    ASSERT_TRUE(liststest::Load(other, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(back.GetBasePosition(), 2);
    EXPECT_EQ(back.GetBaseParts(), 5);
    EXPECT_EQ(Store(back), got);
    for (size_t cut = element.size() + 1; cut < got.size(); cut += 4) {
        const Bytes part(got.begin(), got.begin() + static_cast<long>(cut));
        SGirderPC broken;
        EXPECT_THROW(liststest::Load(part, [&](CArchive& ar) { broken.Serialize(ar); }), CArchiveException) << cut;
    }
}

TEST(GirderPCLists, NameSizeAndUpdate) {
    PCBuilding b;
    SGirderPC* g = b.Put({{0, 0, 3000}, {6000, 0, 3000}});
    EXPECT_EQ(g->GetListName(), CStringW(u"PG1"));
    EXPECT_EQ(g->GetListSize(), CStringW(u"300\u00D7600(\u00B10)"));
    b.SetOutline(Rect(-150, -100, 150, 500));
    EXPECT_EQ(g->GetListSize(), CStringW(u"300\u00D7600(+100)"));
    EXPECT_EQ(g->GetListSize(0x4444), CStringW());
    EXPECT_TRUE(g->IsMaking());
    EXPECT_FALSE(g->SetListID(0x4444));
    g->SetUpdate(false);
    EXPECT_FALSE(g->IsUpdate());
    b.list.m_GirderPC.GetData(b.f1, b.pc)->Update();
    EXPECT_TRUE(g->IsUpdate());
}

TEST(GirderPCEditing, NewHandlesAndMoves) {
    PCBuilding b;
    auto* g = b.Add<SGirderPC>(b.f1, b.pc);
    EXPECT_EQ(g->New(GPoint3d(0, 0, 2800)), 2u);
    EXPECT_EQ(g->GetLocalFrame().GetPoint(0).id, 1u);  // the floor's top
    ExpectPoint(g->GetPoint(2), 6000, 0, 2800);
    EXPECT_FALSE(g->IsLid() || g->IsBottom() || g->IsSide() || g->IsConcrete());
    EXPECT_EQ(V(g->GetIDs(0, 0)), (std::vector<DWORD>{0, 2, 0x800000, 0x800001, 0x800002, 0x800003, 0x800004,
                                                      0x800005}));
    EXPECT_EQ(V(g->GetIDs(1, 0)), (std::vector<DWORD>{0, 2}));
    EXPECT_EQ(V(g->GetIDs(1, 5)), (std::vector<DWORD>{0, 2, 0x1000000, 0x3000000}));
    EXPECT_FALSE(g->SetRadius(0x1000000, 5000));
    ASSERT_TRUE(g->SetCurve(0x1000000, GPoint3d(3000, 1000, 2800)));
    EXPECT_TRUE(g->SetRadius(0x1000000, 5000));
    EXPECT_NEAR(g->GetRadius(0x1000000), 5000, 1e-6);
    EXPECT_EQ(V(g->GetMenuIDs(0x1000000)), (std::vector<DWORD>{32800, 32802, 32803, 32804, 32782}));
    ASSERT_TRUE(g->SetCurve(0x1000000, GPoint3d()));

    // Section handle 0x800003 of a centred girder: the axis goes onto the low edge.
    ExpectPoint(g->GetPoint(0x800003), 6000, 150, 2800);
    EXPECT_EQ(g->SelectPoint(0x800003, GPoint3d(), false), 2u);
    EXPECT_EQ(g->GetBasePosition(), 0);
    ExpectPoint(g->GetPoint(0), 0, 150, 2800);
    ExpectPoint(g->GetPoint(0x800005), 6000, -150, 2800);

    g->SetUpdate(false);
    EXPECT_EQ(g->MoveText(3, GPoint3d(), false), 3u);
    EXPECT_EQ(g->MoveEtc(4, GPoint3d(), false), 4u);
    EXPECT_FALSE(g->SMaterial::IsUpdate());
    EXPECT_EQ(g->MoveLine(0x1000000, GPoint3d(), false), 0x1000000u);
    EXPECT_TRUE(g->SMaterial::IsUpdate());
    EXPECT_FALSE(g->RemovePoint(0, GPoint3d()));
    EXPECT_EQ(g->MovePoint(0x800001, GPoint3d(1, 1, 1), false), 0x800001u);
    ExpectPoint(g->GetPoint(0), 0, 150, 2800);

    g->Mirroring(*g, GPoint3d(0, 1000, 0), GPoint3d(1, 1000, 0), GVector3d(0, 0, 1));
    EXPECT_EQ(g->GetBasePosition(), 2);
    ExpectPoint(g->GetPoint(0), 0, 1850, 2800, 1e-6);
}

// ---- the body ----

TEST(GirderPCBody, LevelStraightOutlineTypesByChord) {
    for (bool reversed : {false, true}) {
        PCBuilding b(Rect(-150, 0, 150, 600, reversed));
        SGirderPC* g = b.Put({{0, 0, 3000}, {6000, 0, 3000}});
        g->SetLid(true);
        g->SetBottom(true);
        g->SetSide(true);
        const SObject s = Body(*g);
        EXPECT_NEAR(Volume(s), 1.08e9, 1.0) << reversed;
        EXPECT_EQ(CountFaces(s, kFaceLid, 1, 0), 1) << reversed;
        EXPECT_EQ(CountFaces(s, kFaceBottom, 1, 0), 1) << reversed;
        EXPECT_EQ(CountFaces(s, kFaceSide, 1, 0), 4) << reversed;
        const SRect3d r = Bounds(s);
        EXPECT_NEAR(r.z1, 2400, 1e-6);
        EXPECT_NEAR(r.y1, -150, 1e-6);
    }
}

TEST(GirderPCBody, BasePositionShiftsTheOutline) {
    PCBuilding b;
    SGirderPC* g = b.Put({{0, 0, 3000}, {6000, 0, 3000}}, 0);
    SRect3d r = Bounds(Body(*g));
    EXPECT_NEAR(r.y2, 0, 1e-6);  // wholly right of the axis
    EXPECT_NEAR(r.y1, -300, 1e-6);
    SGirderPC* h = b.Put({{0, 0, 3000}, {6000, 0, 3000}}, 2);
    r = Bounds(Body(*h));
    EXPECT_NEAR(r.y1, 0, 1e-6);
    EXPECT_NEAR(r.y2, 300, 1e-6);
}

TEST(GirderPCBody, ArcFormsAndRisingArcs) {
    GFrame2d corner = Rect(-150, 0, 150, 600);
    corner.InsertCircle(1, GPoint2d(150 + 150 * (std::sqrt(0.5) - 1) * -1, 300));
    PCBuilding b(corner);
    SGirderPC* g = b.Put({{0, 0, 3000}, {6000, 0, 3000}});
    ASSERT_TRUE(g->SetCurve(0x1000000, GPoint3d(3000, 1500, 3000)));
    SObject s = Body(*g);
    EXPECT_GT(CountFaces(s, kFaceSide, -1, 1), 0);  // the straight vertical side
    EXPECT_GT(CountFaces(s, -1, -1, 3), 0);         // the arc corner
    EXPECT_EQ(CountFaces(s, -1, -1, 4), 0);

    PCBuilding r;
    SGirderPC* h = r.Put({{0, 0, 3000}, {6000, 0, 3600}});
    ASSERT_TRUE(h->SetCurve(0x1000000, GPoint3d(3000, 1500, 3300)));
    s = Body(*h);
    EXPECT_GT(CountFaces(s, -1, -1, 4), 0);
    EXPECT_EQ(CountFaces(s, -1, -1, 1) + CountFaces(s, -1, -1, 3), 0);
}

TEST(GirderPCBody, SlopeScalesTheDepthByC) {
    PCBuilding b;
    SGirderPC* g = b.Put({{0, 0, 3000}, {6000, 0, 3600}});
    const SRect3d r = Bounds(Body(*g));
    const double c = std::sqrt(1.0 - 0.01 / 1.01);  // about 0.995
    EXPECT_NEAR(r.z1, 3000 - 600 * c, 1e-6);
}

TEST(GirderPCBody, ClosedAxisIsTheUnionOfItsPieces) {
    PCBuilding b;
    SGirderPC* g = b.Put({{0, 0, 3000}, {6000, 0, 3000}, {6000, 4000, 3000}, {0, 4000, 3000}}, 1, true);
    const SObject s = Body(*g);
    EXPECT_NEAR(Volume(s), 300.0 * 600 * 20000, 1e4);
    const SRect3d r = Bounds(s);
    EXPECT_NEAR(r.x1, -150, 1e-6);
    EXPECT_NEAR(r.y2, 4150, 1e-6);
    // Without a cell nothing is built.
    b.list.m_GirderPC.GetData(b.f1, b.pc);
    SGirderPC* none = b.Add<SGirderPC>(b.f1, 0x4444);
    none->NewDirect(Axis({{0, 0, 0}, {10, 0, 0}}), 1, 5);
    EXPECT_TRUE(Body(*none).IsEmpty());
}
