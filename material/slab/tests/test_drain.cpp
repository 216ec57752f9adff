// The drain groove: its record (current and older versions), value rules,
// handles and editing, heights and length on the parent slab, placing on a
// slab, mirroring within it, the body and the slabs a drain crosses.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "material/lists/tests/lists_testenv.h"
#include "material/slab/drain.h"
#include "material/slab/tests/slab_fixture.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

using namespace slabtest;
using liststest::Bytes;
using liststest::Golden;

namespace {

GFrame2d Path(std::initializer_list<GPoint2d> pts) {
    GFrame2d f;
    for (const GPoint2d& p : pts) f.Add(p);
    f.SetLoop(false);
    return f;
}

// ---- record ----

struct Record : ::testing::Test {
    SDrain d;
    void SetUp() override {
        d.m_dwMaterialID = 9;
        d.m_dwParentID = 4;
        d.m_dwFloorID = 1;
        d.m_dwFixPointID = 2;
        d.m_dWidth = 100;
        d.m_dDepth = 40;
        d.m_dOffset = 10;
        d.m_Frame.Add(LPoint2d(0, 0, 0));
        d.m_Frame.Add(LPoint2d(2000, 0, 3));
    }
    Bytes Common() { return liststest::Store([&](CArchive& ar) { d.SMaterial::Serialize(ar); }); }
    Bytes OldPath(int arg) { return liststest::Store([&](CArchive& ar) { d.m_Frame.SerializeOld(ar, arg); }); }
    std::unique_ptr<SDrain> Read(const Bytes& bytes) {
        auto r = std::make_unique<SDrain>();
        EXPECT_TRUE(liststest::Load(bytes, [&](CArchive& ar) { r->Serialize(ar); }));
        return r;
    }
};

TEST_F(Record, CurrentVersionGoldenAndRoundTrip) {
    Golden g;
    g.bytes(Common()).u32(14).f64(100).f64(40).f64(10);
    g.count(2);
    g.f64(0).f64(0).u32(0).u8(0);
    g.f64(2000).f64(0).u32(3).u8(0);
    g.f64(0).u8(0);  // angle, open
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { d.Serialize(ar); }), g.get());
    auto r = Read(g.get());
    EXPECT_EQ(r->m_dOffset, 10);
    ASSERT_EQ(r->m_Frame.GetSize(), 2);
    EXPECT_EQ(r->m_Frame.GetPoint(1).id, 3u);
    EXPECT_FALSE(r->m_Frame.IsLoop());
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { r->Serialize(ar); }), g.get());
}

TEST_F(Record, OlderVersionsMoveTheOffsetToTheGrooveEdge) {
    struct Case {
        DWORD version;
        bool offsetStored;
        int pathArg;
        double offsetRead;
    };
    // The stored offset is 10 and the width 100.
    for (const Case& c : {Case{9, false, 0, 50}, Case{10, false, 0, 50}, Case{11, false, 1, 50},
                          Case{12, true, 1, 60}, Case{13, true, 1, 10}}) {
        Golden g;
        g.bytes(Common()).u32(c.version).f64(100).f64(40);
        if (c.offsetStored) g.f64(10);
        g.bytes(OldPath(c.pathArg));
        auto r = Read(g.get());
        EXPECT_EQ(r->m_dOffset, c.offsetRead) << c.version;
        ASSERT_EQ(r->m_Frame.GetSize(), 2) << c.version;
        EXPECT_EQ(r->m_Frame.GetPoint(1).x, 2000);
    }
}

TEST_F(Record, DamagedRecordsRaise) {
    const Bytes whole = liststest::Store([&](CArchive& ar) { d.Serialize(ar); });
    for (size_t cut : {whole.size() - 1, whole.size() - 20, Common().size() + 10}) {
        Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        SDrain b;
        EXPECT_ANY_THROW(liststest::Load(part, [&](CArchive& ar) { b.Serialize(ar); })) << cut;
    }
    Golden huge;
    huge.bytes(Common()).u32(14).f64(1).f64(1).f64(1).count(0x7ffffff0);
    SDrain c;
    EXPECT_ANY_THROW(liststest::Load(huge, [&](CArchive& ar) { c.Serialize(ar); }));
}

// ---- value rules ----

TEST(DrainValues, OffsetSignWidthAndDepth) {
    struct Case {
        double stored, set, result;
    };
    for (const Case& c : {Case{0, 40, -40}, Case{25, 40, 40}, Case{25, -40, -40}, Case{-10, 40, -40},
                          Case{-10, -40, 40}, Case{0.00005, 40, -40}}) {
        SDrain d;
        d.m_dOffset = c.stored;
        EXPECT_TRUE(d.SetOffset(c.set));
        EXPECT_EQ(d.m_dOffset, c.result) << c.stored << " " << c.set;
        EXPECT_EQ(d.GetOffset(), std::fabs(c.result));
    }
    SDrain d;
    EXPECT_FALSE(d.SetOffset(1000));
    EXPECT_FALSE(d.SetOffset(-1000));
    EXPECT_TRUE(d.SetOffset(999.5));
    EXPECT_EQ(d.GetText(SDrain::kTextHandle), CStringW(u"999.5"));
    for (auto set : {&SDrain::SetWidth, &SDrain::SetDepth}) {
        EXPECT_TRUE((d.*set)(1000));
        EXPECT_FALSE((d.*set)(1000.001));
        EXPECT_FALSE((d.*set)(0));
        EXPECT_FALSE((d.*set)(std::nan("")));
    }
    EXPECT_EQ(d.GetWidth(), 1000);
    EXPECT_EQ(d.GetDepth(), 1000);
    EXPECT_TRUE(d.SetText(0, CStringW(u"20+5")));
    EXPECT_EQ(d.m_dOffset, -25);
    EXPECT_FALSE(d.SetText(0, CStringW(u"abc")));
    EXPECT_EQ(d.m_dOffset, -25);
    EXPECT_EQ(d.GetListName(), CStringW(u"-"));
    EXPECT_EQ(d.GetBaseParts(), 20);
}

// ---- on a slab ----

struct OnSlab : ::testing::Test {
    SlabBuilding b;
    SNormalSlab* slab = nullptr;
    SDrain* d = nullptr;
    void SetUp() override {
        slab = b.Rect(b.f1, b.s150, 0, 0, 4000, 3000, 500);
        slab->MakeObject();
        d = b.Add<SDrain>(b.f1);
    }
    void Place(std::initializer_list<GPoint2d> pts) {
        ASSERT_EQ(d->New(GPoint3d(1000, 1500, 500)), 2u);
        d->SetFrame(Path(pts));
    }
};

TEST_F(OnSlab, NewPlacesAPathOnTheSlabHit) {
    SDrain* miss = b.Add<SDrain>(b.f1);
    EXPECT_EQ(miss->New(GPoint3d(9000, 9000, 0)), SMaterial::kNone);
    EXPECT_EQ(miss->GetParentID(), SMaterial::kNone);
    EXPECT_EQ(miss->m_Frame.GetSize(), 0);

    ASSERT_EQ(d->New(GPoint3d(1000, 1500, 500)), 2u);
    EXPECT_EQ(d->GetParentID(), slab->GetMaterialID());
    EXPECT_EQ(d->GetFixPointID(), 2u);
    EXPECT_TRUE(d->IsLid());
    EXPECT_FALSE(d->IsBottom());
    EXPECT_TRUE(d->IsSide());
    EXPECT_TRUE(d->IsConcrete());
    ExpectNear(d->GetPoint(0), GPoint3d(1000, 1500, 500));
    ExpectNear(d->GetPoint(2), GPoint3d(7000, 1500, 500));
}

TEST_F(OnSlab, HandlesMenusAndEditing) {
    Place({GPoint2d(500, 1000), GPoint2d(2000, 1000), GPoint2d(3000, 2000)});
    EXPECT_EQ(d->GetIDs(0, SMaterial::kAllKinds).GetSize(), 3 + 2 + 2);
    EXPECT_EQ(d->GetIDs(1, SMaterial::kAllKinds).GetSize(), 0);
    ASSERT_TRUE(d->SetCurve(SMaterial::MakeLineID(0), GPoint3d(1250, 800, 0)));
    EXPECT_EQ(d->GetFixPointID(), 1u);
    const SArray<DWORD> pts = d->GetIDs(3, SMaterial::kPoint);
    ASSERT_EQ(pts.GetSize(), 4);
    EXPECT_EQ(pts[1], 1u);
    const SArray<DWORD> menu = d->GetMenuIDs(SMaterial::MakeLineID(0));
    ASSERT_EQ(menu.GetSize(), 5);
    EXPECT_EQ(menu[0], 32800u);
    EXPECT_EQ(menu[3], 32804u);
    EXPECT_EQ(menu[4], 32782u);
    EXPECT_EQ(d->GetMenuIDs(2).GetSize(), 2);
    EXPECT_EQ(d->GetMenuIDs(1).GetSize(), 1);
    GPoints2d fix;
    EXPECT_EQ(d->GetFixPoints(fix, 1), 3);
    EXPECT_EQ(d->GetFixPoints(fix, 0), 4);  // vertex 0 of an open path: only the next
    EXPECT_GT(d->GetRadius(SMaterial::MakeLineID(0)), 0);
    EXPECT_FALSE(d->SetRadius(SMaterial::MakeLineID(1), 500));
    // A second curve makes the segment straight again.
    ASSERT_TRUE(d->SetCurve(SMaterial::MakeLineID(0), GPoint3d(1250, 800, 0)));
    EXPECT_FALSE(d->m_Frame.IsCircle(0));
    EXPECT_EQ(d->GetFixPointID(), 0u);
    ASSERT_TRUE(d->AddPoint(SMaterial::MakeLineID(1), GPoint3d(2500, 1500, 0)));
    EXPECT_EQ(d->m_Frame.GetSize(), 4);
    EXPECT_EQ(d->GetFixPointID(), 4u);
    EXPECT_TRUE(d->RemovePoint(4, GPoint3d()));
    EXPECT_TRUE(d->RemovePoint(4, GPoint3d()));
    EXPECT_FALSE(d->RemovePoint(0, GPoint3d()));  // two vertices left
    EXPECT_EQ(d->m_Frame.GetSize(), 2);
    // Moving the whole drain by its fix point.
    d->m_dwFixPointID = 0;
    d->MoveTo(SDrain::kElementHandle, GPoint3d(600, 1100, 0), false);
    ExpectNear(d->GetPoint(0), GPoint3d(600, 1100, 500));
}

TEST_F(OnSlab, HeightsAndLengthFollowTheSlopePlane) {
    Place({GPoint2d(0, 1500), GPoint2d(3000, 1500)});
    EXPECT_NEAR(d->GetLenght(), 3000, 1e-9);  // flat
    // Slope down by 400 over the slab's 4000 along x.
    slab->MovePointUL(SNormalSlab::kSlopePoint2, GPoint3d(4000, 1500, 100), false);
    ExpectNear(d->GetPoint(2), GPoint3d(3000, 1500, 200));
    const GFrame3d line = d->GetLine(SMaterial::MakeLineID(0));
    ASSERT_EQ(line.GetSize(), 2);
    EXPECT_NEAR(line.GetPoint(1).z, 200, 1e-9);
    EXPECT_NEAR(d->GetLenght(), std::hypot(3000.0, 300.0), 1e-6);
    GFrame3d shape;
    d->GetShape(shape);
    ASSERT_EQ(shape.GetSize(), 2);
    EXPECT_NEAR(shape.GetPoint(0).z, 500, 1e-9);
    // Without an ordinary slab parent the heights are 0 and the shape untouched.
    SDrain orphan;
    orphan.SetFrame(Path({GPoint2d(0, 0), GPoint2d(10, 0)}));
    EXPECT_EQ(orphan.GetPoint(2).z, 0);
    GFrame3d untouched;
    orphan.GetShape(untouched);
    EXPECT_EQ(untouched.GetSize(), 0);
}

TEST_F(OnSlab, MirroredWithinTheSlab) {
    Place({GPoint2d(500, 1000), GPoint2d(1500, 1000)});
    d->Mirroring(*d, GPoint3d(0, 0, 0), GPoint3d(0, 1000, 0), GVector3d(0, 0, 1));
    EXPECT_TRUE(d->m_bMirrored);
    // Across the slab's middle line x = 2000, in reversed order.
    ExpectNear(d->GetPoint(0), GPoint3d(2500, 1000, 500));
    ExpectNear(d->GetPoint(2), GPoint3d(3500, 1000, 500));
    SDrain copy;
    copy = *d;
    EXPECT_TRUE(copy.m_bMirrored);
    EXPECT_EQ(copy.m_Frame.GetSize(), 2);
}

// ---- body ----

TEST_F(OnSlab, BodyIsAGrooveUnderTheSlabTop) {
    Place({GPoint2d(500, 1500), GPoint2d(3000, 1500)});
    d->SetWidth(100);
    d->SetDepth(40);
    d->m_dOffset = 50;  // centred on the path
    d->MakeObject();
    const SObject& o = *d->GetObjectW(0);
    EXPECT_EQ(o.m_faces.GetSize(), 6);
    EXPECT_EQ(CountFaces(o, SDrain::kFaceDrain), 6);
    EXPECT_NEAR(Volume(o), 2500.0 * 100.0 * 40.0, 1e-3);
    const SRect3d r = Bounds(o);
    EXPECT_NEAR(r.z2, 500, 1e-9);
    EXPECT_NEAR(r.z1, 460, 1e-9);
    EXPECT_NEAR(r.y1, 1450, 1e-9);
    EXPECT_NEAR(r.y2, 1550, 1e-9);
    EXPECT_EQ(o.m_baseParts, 20);
    // The opening never counts; the floor counts with lid or bottom, the sides with side.
    EXPECT_EQ(CountFaces(o, SDrain::kFaceDrain, 1), 5);
    // An extra top raises the groove with the finished top.
    slab->SetExtraTop(30);
    d->MakeObject();
    EXPECT_NEAR(Bounds(*d->GetObjectW(0)).z2, 530, 1e-9);
}

TEST_F(OnSlab, MitredCornersAndArcSides) {
    Place({GPoint2d(500, 500), GPoint2d(2500, 500), GPoint2d(2500, 2500)});
    d->m_dOffset = 50;
    d->MakeObject();
    // Mitred: the two legs' centre lines 2000 long each.
    EXPECT_NEAR(Volume(*d->GetObjectW(0)), 2 * 2000.0 * 100.0 * 50.0, 1e-3);
    d->SetCurve(SMaterial::MakeLineID(0), GPoint3d(1500, 300, 0));
    d->MakeObject();
    const SObject& o = *d->GetObjectW(0);
    EXPECT_GT(CountFaces(o, SDrain::kFaceDrain, 1, 1), 2);
    EXPECT_EQ(CountFaces(o, SDrain::kFaceDrain, -1, 1) % 2, 0);
}

// ---- slab crossing ----

TEST_F(OnSlab, SlabsCrossedNeighbourFirstParentLast) {
    SNormalSlab* next = b.Rect(b.f1, b.s150, 4000, 0, 8000, 3000, 500);
    next->MakeObject();
    SNormalSlab* far = b.Rect(b.f1, b.s150, 20000, 0, 24000, 3000, 500);
    far->MakeObject();
    Place({GPoint2d(1000, 1500), GPoint2d(6000, 1500)});
    d->MakeObject();
    SArray<std::pair<GPoints2d, DWORD>> out;
    ASSERT_EQ(d->GetSlabIDsIntersectingDrain(out), 2);
    EXPECT_EQ(out[0].second, next->GetMaterialID());
    EXPECT_EQ(out[1].second, slab->GetMaterialID());
    for (INT_PTR e = 0; e < out.GetSize(); ++e) {
        const GPoints2d& pts = out[e].first;
        EXPECT_GT(pts.GetSize(), 0);
        for (INT_PTR i = 0; i < pts.GetSize(); ++i)
            for (INT_PTR j = i + 1; j < pts.GetSize(); ++j)
                EXPECT_FALSE(std::fabs(pts[i].x - pts[j].x) < 1e-4 && std::fabs(pts[i].y - pts[j].y) < 1e-4);
    }
    // Wholly inside its parent: one entry.
    d->SetFrame(Path({GPoint2d(1000, 1500), GPoint2d(3000, 1500)}));
    d->MakeObject();
    ASSERT_EQ(d->GetSlabIDsIntersectingDrain(out), 1);
    EXPECT_EQ(out[0].second, slab->GetMaterialID());
}

TEST(DrainCrossing, NoSlabOnTheFloor) {
    SlabBuilding b;
    SDrain* d = b.Add<SDrain>(b.f1);
    d->SetFrame(Path({GPoint2d(0, 0), GPoint2d(1000, 0)}));
    SArray<std::pair<GPoints2d, DWORD>> out;
    out.Add({GPoints2d(), 5});
    EXPECT_EQ(d->GetSlabIDsIntersectingDrain(out), 0);
    EXPECT_EQ(out.GetSize(), 0);
}

TEST(DrainInContainer, MadeForItsCode) {
    SlabBuilding b;
    SMaterial* m = b.ms.MakeMaterial(20, -1, b.f1, SMaterial::kNone);
    ASSERT_NE(dynamic_cast<SDrain*>(m), nullptr);
    delete m;
}

// ---- drawing ----

TEST_F(OnSlab, FocusDrawsPathBracketDotsAndOffsetBox) {
    platform::gfx::EnsureGuiApplication();
    Place({GPoint2d(500, 1000), GPoint2d(2500, 1000)});
    d->m_dOffset = -40;
    SView view = viewtest::TopView();
    const auto draw = [&](bool printing = false) {
        CRecordingDC dc;
        dc.m_bPrinting = printing;
        dc.StartRecording();
        d->Draw(&dc, view, 1);
        return dc.Calls();
    };
    EXPECT_TRUE(draw().empty());
    d->SetFocus(true);
    const auto calls = draw();
    std::vector<const platform::gfx::DcCall*> lines;
    const platform::gfx::DcCall* text = nullptr;
    int boxes = 0;
    for (const auto& c : calls) {
        if (c.name == "Polyline") lines.push_back(&c);
        if (c.name == "DrawText") text = &c;
        boxes += c.name == "Rectangle";
    }
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]->pen.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(lines[1]->points.size(), 4u);
    EXPECT_EQ(lines[2]->pen.lopnWidth.x, 5);
    EXPECT_EQ(boxes, 1);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, u"40");
    EXPECT_TRUE(draw(true).empty());
    view.SetViewType(1);
    EXPECT_TRUE(draw().empty());
}

}  // namespace
