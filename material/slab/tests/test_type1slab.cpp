// The slab over a sector of a circle: creation, slope model, record with its
// older layouts, handles, editing, drawing and the swept body.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "material/lists/tests/lists_testenv.h"
#include "material/slab/tests/slab_fixture.h"
#include "material/slab/type1slab.h"
#include "material/view/tests/solid_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

using namespace slabtest;
using liststest::Bytes;
using liststest::Golden;

namespace {

constexpr double kPi = 3.14159265358979323846;

GPoint3d P(double x, double y, double z = 0.0) { return GPoint3d(x, y, z); }

// A new element from the origin on the storey floor with the 150 slab type.
SType1Slab* NewAtOrigin(SlabBuilding& b, DWORD listID = kNone) {
    auto* s = b.Add<SType1Slab>(b.f1, listID == kNone ? b.s150 : listID);
    EXPECT_EQ(s->New(P(0, 0, 0)), 1u);
    s->SetUpdate(false);
    return s;
}

TEST(Type1SlabData, NewElementAndSlopeModel) {
    SlabBuilding b;
    SType1Slab* s = NewAtOrigin(b);
    ExpectNear(s->GetPoint(0), P(0, 0, 0));
    ExpectNear(s->GetPoint(1), P(6000, 0, 0));
    ExpectNear(s->GetPoint(2), P(3000, -3000, 0));
    ExpectNear(s->GetPoint(3), P(3000, -1500, 1500));
    ExpectNear(s->GetPoint(4), P(0, 0, 0));
    EXPECT_EQ(s->GetFixPointID(), 1u);
    EXPECT_FALSE(s->GetLocalFrame().IsLoop());
    EXPECT_NEAR(s->GetRadius(0), 3000.0, 1e-9);
    EXPECT_NEAR(s->GetRimRadius(), 3000.0, 1e-9);
    EXPECT_EQ(s->GetTopHeight(), 0.0);
    EXPECT_FALSE(s->IsLid());
    EXPECT_TRUE(s->IsBottom() && s->IsSide() && s->IsConcrete());

    EXPECT_NEAR(s->GetSlopeValue(), -1.0, 1e-12);  // the apex lies above the rim
    ASSERT_TRUE(s->SetSlopeType(SType1Slab::kSphere));
    EXPECT_NEAR(s->GetSlopeValue(), 3354.102, 1e-3);
    ASSERT_TRUE(s->SetSlopeValue(s->GetSlopeValue()));
    EXPECT_NEAR(s->GetPoint(3).z, 1500.0, 1e-9);
    EXPECT_FALSE(s->SetSlopeValue(1000.0));  // below the apex ring's radius 1500
    EXPECT_FALSE(s->SetSlopeValue(2000.0));  // reaches the apex ring but not the rim
    EXPECT_NEAR(s->GetPoint(3).z, 1500.0, 1e-9);

    ASSERT_TRUE(s->SetSlopeType(SType1Slab::kCone));
    ASSERT_TRUE(s->SetSlopeValue(0.5));
    ExpectNear(s->GetPoint(3), P(3000, -1500, 750));
    // Written back with its sign, the gradient of a raised apex lowers it.
    ASSERT_TRUE(s->SetSlopeValue(s->GetSlopeValue()));
    EXPECT_NEAR(s->GetPoint(3).z, -750.0, 1e-9);
    EXPECT_NEAR(s->GetSlopeValue(), 0.5, 1e-12);

    EXPECT_TRUE(s->SetSlopeType(7));
    EXPECT_EQ(s->GetSlopeType(), 7);
    EXPECT_EQ(s->GetSlopeValue(), 0.0);
    EXPECT_FALSE(s->SetSlopeValue(1.0));
    EXPECT_FALSE(std::isnan(s->GetSlopeValue()));

    // An apex ring as wide as the rim has no gradient.
    s->m_nSlopeType = SType1Slab::kCone;
    s->m_Apex.GlobalTo(P(3000, 3000, 500), s->GetBase());
    EXPECT_EQ(s->GetSlopeValue(), 0.0);

    ASSERT_TRUE(s->SetTopHeight(200));
    EXPECT_NEAR(s->GetTopHeight(), 200, 1e-9);
    EXPECT_NEAR(s->GetPoint(0).z, 200, 1e-9);
    EXPECT_FALSE(s->SetBottomHeight(10));
    EXPECT_EQ(s->GetBottomHeight(), 0.0);
    EXPECT_FALSE(s->SetEditMode(1));
    EXPECT_FALSE(s->IsEditModeEnabled());
}

TEST(Type1SlabData, NewFollowsTheElementAngle) {
    SlabBuilding b;
    auto* s = b.Add<SType1Slab>(b.f1, b.s150);
    s->m_Angle = SRadian(90.0);
    ASSERT_EQ(s->New(P(100, 0, 500)), 1u);
    ExpectNear(s->GetPoint(1), P(100, 6000, 500), 1e-6);
    ExpectNear(s->GetPoint(2), P(3100, 3000, 500), 1e-6);  // right of the chord seen from vertex 0
    ExpectNear(s->GetPoint(3), P(1600, 3000, 2000), 1e-6);
    EXPECT_NEAR(s->GetTopHeight(), 500.0, 1e-9);
    EXPECT_EQ(s->GetParentPointID(3), 1u);  // the apex refers to the floor's top
}

TEST(Type1SlabData, IdsMenusAndFixedAnswers) {
    SType1Slab s;
    const auto ids = [&](int kind) {
        std::vector<DWORD> v;
        const SArray<DWORD> a = s.GetIDs(2, kind);
        for (int i = 0; i < static_cast<int>(a.GetSize()); ++i) v.push_back(a[i]);
        return v;
    };
    EXPECT_EQ(ids(0), (std::vector<DWORD>{0, 1, 2, 3}));
    EXPECT_EQ(ids(1), (std::vector<DWORD>{0x1000000}));
    EXPECT_EQ(ids(2), (std::vector<DWORD>{0x3000000}));
    EXPECT_TRUE(ids(3).empty());
    EXPECT_TRUE(ids(4).empty());
    EXPECT_EQ(ids(5), (std::vector<DWORD>{0, 1, 2, 3, 0x1000000, 0x3000000}));
    const SArray<DWORD> onLine = s.GetMenuIDs(0x1000000), onPoint = s.GetMenuIDs(0);
    ASSERT_EQ(onLine.GetSize(), 3);
    EXPECT_EQ(onLine[0], 32803u);
    EXPECT_EQ(onLine[1], 32782u);
    EXPECT_EQ(onLine[2], 32843u);
    ASSERT_EQ(onPoint.GetSize(), 2);
    EXPECT_EQ(onPoint[0], 32782u);
    EXPECT_EQ(s.MovePointIDs().GetSize(), 4);
    EXPECT_EQ(s.ReferToPointIDs().GetSize(), 0);
    // An empty element answers without touching a missing arc.
    EXPECT_EQ(s.GetParentPointID(2), SMaterial::kNone);
    EXPECT_EQ(s.GetParentPointID(3), s.m_Apex.id);
    EXPECT_EQ(s.GetParentPointID(4), SMaterial::kNone);
    EXPECT_EQ(s.GetRadius(0), 0.0);
    EXPECT_EQ(s.GetSlopeValue(), 0.0);
    EXPECT_EQ(s.GetTaperedType(), 0);
    EXPECT_EQ(s.GetEavesTop(), 1);
    EXPECT_EQ(s.GetEavesBottom(), 0);
    EXPECT_TRUE(s.AddPoint(0, P(0, 0)));
    EXPECT_TRUE(s.RemovePoint(0, P(0, 0)));
    EXPECT_TRUE(s.SetCurve(0x1000000, P(0, 0)));
    EXPECT_TRUE(s.SetText(0, u"x"));
    EXPECT_TRUE(s.GetText(0).IsEmpty());
    EXPECT_TRUE(s.IsMakeObject(0));
    EXPECT_FALSE(s.IsMakeObject(1));
}

// ---- record ----

struct Type1Record : ::testing::Test {
    SType1Slab s;
    void SetUp() override {
        s.m_dwMaterialID = 9;
        s.m_dwFloorID = 1;
        s.m_nSlopeType = 1;
        s.m_Frame.Add(LPoint2d(0, 0, 1));
        s.m_Frame.Add(LPoint2d(6000, 0, 1));
        LCircle2d arc;
        arc.radius = 3000;
        arc.ratio = 1;
        arc.pass = LPoint2d(3000, -3000, 1);
        arc.center = LPoint2d(3000, 0, 1);
        arc.axis = GVector2d(1, 0);
        arc.ccw = true;
        s.m_Frame.SetCircleDirect(0, arc);
        s.m_TopHeight = LHeight(250, 1);
        s.m_Apex = LPoint3d(3000, -1500, 1750, 1);
        s.m_nTaperedType = 1;
        s.m_dExtraTop = 20;
        s.m_dExtraBottom = 30;
        s.m_nEavesTop = 0;
        s.m_nEavesBottom = 0;
    }
    Bytes Common() { return liststest::Store([&](CArchive& ar) { s.SMaterial::Serialize(ar); }); }
    // Height, apex, then the slab fields a version has.
    Golden& Tail(Golden& g, int version) {
        g.f64(250).u32(1).f64(3000).f64(-1500).f64(1750).u32(1);
        if (version >= 12) g.i32(1).f64(20).f64(30);
        if (version >= 14) g.i32(0).i32(0);
        return g;
    }
    Bytes Current(int version = 14) {
        Golden g;
        g.bytes(Common()).u32(version).i32(1).count(2);
        g.f64(0).f64(0).u32(1).u8(1);
        g.i32(0).f64(3000).f64(1).u8(1).f64(3000).f64(-3000).u32(1).f64(3000).f64(0).u32(1).f64(1).f64(0).f64(1);
        g.f64(6000).f64(0).u32(1).u8(0);
        g.f64(0).u8(0);  // angle, open
        return Tail(g, version).get();
    }
    // The frame layout before version 13: version 11 and 12 open with the
    // marker 1 and end with the closed flag.
    Bytes Old(int version) {
        Golden g;
        g.bytes(Common()).u32(version).i32(1);
        if (version >= 11) g.i32(1);
        g.i32(2);
        g.i32(1).f64(3000).f64(1).f64(3000).f64(-3000).u32(1).f64(3000).f64(0).u32(1).i32(1).i32(0);
        g.f64(1).f64(0).f64(0).f64(1);
        g.f64(0).f64(0).u32(1);
        g.i32(0).f64(6000).f64(0).u32(1);
        g.f64(0);
        if (version >= 11) g.i32(0);
        return Tail(g, version).get();
    }
    std::unique_ptr<SType1Slab> Read(const Bytes& bytes) {
        auto r = std::make_unique<SType1Slab>();
        EXPECT_TRUE(liststest::Load(bytes, [&](CArchive& ar) { r->Serialize(ar); }));
        return r;
    }
    void ExpectGeometry(const SType1Slab& r) {
        ASSERT_EQ(r.m_Frame.GetSize(), 2);
        ASSERT_TRUE(r.m_Frame.IsCircle(0));
        EXPECT_FALSE(r.m_Frame.IsLoop());
        EXPECT_EQ(r.m_Frame.GetPoint(1), LPoint2d(6000, 0, 1));
        EXPECT_EQ(r.m_Frame.GetPassPoint(0), LPoint2d(3000, -3000, 1));
        EXPECT_EQ(r.m_Frame.GetRadius(0), 3000.0);
        EXPECT_TRUE(r.m_TopHeight == LHeight(250, 1));
        EXPECT_EQ(r.m_Apex, LPoint3d(3000, -1500, 1750, 1));
        EXPECT_EQ(r.GetSlopeType(), 1);
    }
};

TEST_F(Type1Record, GoldenBytesCurrentAndOlderLayouts) {
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { s.Serialize(ar); }), Current());
    for (int v : {14, 15, 13, 12, 11, 10, 0}) {
        auto r = Read(v >= 13 ? Current(v) : Old(v));
        ExpectGeometry(*r);
        if (v >= 12) {
            EXPECT_EQ(r->GetTaperedType(), 1) << v;
            EXPECT_EQ(r->GetExtraTop(), 20.0) << v;
            EXPECT_EQ(r->GetExtraBottom(), 30.0) << v;
        } else {
            EXPECT_EQ(r->GetTaperedType(), 0) << v;
            EXPECT_EQ(r->GetExtraTop(), 0.0) << v;
            EXPECT_EQ(r->GetExtraBottom(), 0.0) << v;
        }
        EXPECT_EQ(r->GetEavesTop(), v >= 14 ? 0 : 1) << v;
        EXPECT_EQ(r->GetEavesBottom(), 0) << v;
        if (v >= 14) {
            EXPECT_EQ(liststest::Store([&](CArchive& ar) { r->Serialize(ar); }), Current()) << v;
        }
    }
}

TEST_F(Type1Record, DamagedRecordsRaise) {
    for (const Bytes& whole : {Current(), Old(11), Old(10)}) {
        for (size_t cut : {whole.size() - 1, whole.size() - 30, Common().size() + 6}) {
            Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
            SType1Slab r;
            EXPECT_ANY_THROW(liststest::Load(part, [&](CArchive& ar) { r.Serialize(ar); })) << cut;
        }
    }
    Golden huge;
    huge.bytes(Common()).u32(14).i32(0).count(0x7ffffff0);
    SType1Slab c;
    EXPECT_ANY_THROW(liststest::Load(huge, [&](CArchive& ar) { c.Serialize(ar); }));
}

TEST(Type1SlabInContainer, MadeStoredAndCopied) {
    SlabBuilding b;
    SMaterial* m = b.ms.MakeMaterial(11, 1, b.f1, b.s150);
    auto* s = dynamic_cast<SType1Slab*>(m);
    ASSERT_NE(s, nullptr);
    s->New(P(100, 200, 3000));
    s->SetExtraTop(15);
    b.ms.Add(s);
    const Bytes stored = liststest::Store([&](CArchive& ar) { b.ms.Serialize(ar); });
    SMaterials back;
    back.Setup(&b.list);
    ASSERT_TRUE(liststest::Load(stored, [&](CArchive& ar) { back.Serialize(ar); }));
    ASSERT_EQ(back.GetSize(), 1);
    auto* read = dynamic_cast<SType1Slab*>(back.GetDataByIndex(0));
    ASSERT_NE(read, nullptr);
    for (DWORD id = 0; id < 4; ++id) ExpectNear(read->GetPoint(id), s->GetPoint(id));
    EXPECT_EQ(read->GetExtraTop(), 15.0);

    SType1Slab copy;
    copy = *s;
    for (DWORD id = 0; id < 4; ++id) ExpectNear(copy.GetPoint(id), s->GetPoint(id));
    EXPECT_EQ(copy.GetExtraTop(), 15.0);
    s->MoveTo(3, P(3100, 1000, 9000), false);  // the copy keeps its own arc and apex
    EXPECT_NEAR(copy.GetPoint(3).z, 4500.0, 1e-9);
}

// ---- editing ----

TEST(Type1SlabEdit, PointsHeightsAndApexRule) {
    SlabBuilding b;
    SType1Slab* s = NewAtOrigin(b);
    // Moving vertex 1 refits the arc and sets the top height.
    EXPECT_EQ(s->MoveTo(1, P(8000, 0, 300), false), 1u);
    ExpectNear(s->GetPoint(1), P(8000, 0, 300));
    EXPECT_NEAR(s->GetTopHeight(), 300.0, 1e-9);
    EXPECT_NEAR(s->GetPoint(0).z, 300.0, 1e-9);
    EXPECT_TRUE(s->IsUpdate());
    // The pass point keeps the arc through it.
    EXPECT_EQ(s->MoveTo(2, P(4000, -4000, 100), false), 2u);
    ExpectNear(s->GetPoint(2), P(4000, -4000, 100));
    EXPECT_NEAR(s->GetRadius(0), 4000.0, 1e-6);
    // The apex cannot sit on the rim circle; the top height stays.
    s->SetUpdate(false);
    const GPoint3d apex = s->GetPoint(3);
    EXPECT_EQ(s->MoveTo(3, P(4000, 4000, 900), false), 3u);
    ExpectNear(s->GetPoint(3), apex);
    EXPECT_FALSE(s->IsUpdate());
    EXPECT_EQ(s->MoveTo(3, P(4000, 1000, 900), false), 3u);
    ExpectNear(s->GetPoint(3), P(4000, 1000, 900));
    EXPECT_NEAR(s->GetTopHeight(), 100.0, 1e-9);
    // Any other point handle only sets the top height; the outline line
    // moves nothing.
    EXPECT_EQ(s->MoveTo(5, P(1, 2, 50), false), 5u);
    EXPECT_NEAR(s->GetTopHeight(), 50.0, 1e-9);
    EXPECT_EQ(s->MoveTo(0x1000000, P(1, 2, 70), false), 0x1000000u);
    EXPECT_NEAR(s->GetTopHeight(), 50.0, 1e-9);
    EXPECT_EQ(s->Select(0x1000000, P(0, 0), false), 0x3000000u);
}

TEST(Type1SlabEdit, WholeMovesTurnsMirrorsAndParentPoints) {
    SlabBuilding b;
    SType1Slab* s = NewAtOrigin(b);
    EXPECT_EQ(s->Select(0, P(0, 0), false), 0u);
    EXPECT_EQ(s->MoveTo(0x3000000, P(100, 50, 20), false), 0x3000000u);
    ExpectNear(s->GetPoint(0), P(100, 50, 20));
    ExpectNear(s->GetPoint(2), P(3100, -2950, 20));
    ExpectNear(s->GetPoint(3), P(3100, -1450, 1520));

    SType1Slab* t = NewAtOrigin(b);
    ASSERT_TRUE(t->SetAngle(SRadian(90.0), P(0, 0)));
    EXPECT_NEAR(t->GetAngle().GetAngle(), 90.0, 1e-9);
    ExpectNear(t->GetPoint(1), P(0, 6000, 0), 1e-6);
    ExpectNear(t->GetPoint(2), P(3000, 3000, 0), 1e-6);
    ExpectNear(t->GetPoint(3), P(1500, 3000, 1500), 1e-6);

    SType1Slab* m = NewAtOrigin(b);
    m->Mirroring(*m, P(0, 0, 0), P(1, 0, 0), GVector3d(0, 0, 1));
    ExpectNear(m->GetPoint(2), P(3000, 3000, 0), 1e-6);
    ExpectNear(m->GetPoint(3), P(3000, 1500, 1500), 1e-6);
    EXPECT_NEAR(m->GetRadius(0), 3000.0, 1e-6);

    // Re-referring a point keeps where it stands.
    SType1Slab* r = NewAtOrigin(b);
    const GBase base = r->GetBase();
    DWORD other = kNone;
    for (const auto* e = base.PGetFirstAssoc(); e; e = base.PGetNextAssoc(e))
        if (e->key != r->GetParentPointID(3)) other = e->key;
    ASSERT_NE(other, kNone);
    {
        const GPoint3d before = r->GetPoint(3);
        ASSERT_TRUE(r->SetParentPointID(3, other));
        EXPECT_EQ(r->GetParentPointID(3), other);
        ExpectNear(r->GetPoint(3), before, 1e-6);
    }
    EXPECT_FALSE(r->SetParentPointID(7, r->GetParentPointID(0)));
}

// ---- drawing ----

TEST(Type1SlabDrawing, DottedOutlineAtTheTopWhenFocused) {
    platform::gfx::EnsureGuiApplication();
    SlabBuilding b;
    SType1Slab* s = NewAtOrigin(b);
    const SView view = viewtest::TopView();
    const auto draw = [&](bool printing) {
        CRecordingDC dc;
        dc.m_bPrinting = printing;
        dc.StartRecording();
        s->Draw(&dc, view, 1);
        return dc.Calls();
    };
    EXPECT_TRUE(draw(false).empty());
    s->SetFocus(true);
    const auto calls = draw(false);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "Polyline");
    EXPECT_EQ(calls[0].pen.lopnStyle, static_cast<UINT>(PS_DOT));
    // The half circle from one end of the chord to the other.
    ASSERT_GT(calls[0].points.size(), 3u);
    const GPoint2d a = view.GetPoint2d(P(0, 0)), e = view.GetPoint2d(P(6000, 0));
    EXPECT_EQ(calls[0].points.front().x, std::lround(a.x));
    EXPECT_EQ(calls[0].points.back().x, std::lround(e.x));
    EXPECT_TRUE(draw(true).empty());
}

// ---- body ----

// The section polygon swept over the tessellated arc: each wedge between two
// rays at angle step D holds sin D times the Pappus volume of its angle.
double SweptVolume(const std::vector<GPoint2d>& section, double axisX, int steps, double sweep) {
    double area = 0.0, mx = 0.0;
    const size_t n = section.size();
    for (size_t i = 0; i < n; ++i) {
        const GPoint2d& p = section[i];
        const GPoint2d& q = section[(i + 1) % n];
        const double cr = p.x * q.y - q.x * p.y;
        area += cr;
        mx += (p.x + q.x) * cr;
    }
    area /= 2.0;
    const double cx = mx / (6.0 * area);
    return std::fabs(area) * std::fabs(cx - axisX) * steps * std::sin(sweep / steps);
}

int PlanSteps(const SType1Slab& s) { return static_cast<int>(s.GetFrame().Transform(0).GetSize()) - 1; }

TEST(Type1SlabSolid, ConeOnTheAxisAgainstPappus) {
    SlabBuilding b;
    SType1Slab* s = NewAtOrigin(b);
    // Apex on the axis 1500 above the rim: a half cone of slope 1/2.
    s->m_Apex.GlobalTo(P(3000, 0, 1500), s->GetBase());
    ASSERT_TRUE(s->SetTaperedType(1));
    SObject body;
    s->MakeObject(&body, 0, 0, false);
    ASSERT_FALSE(body.IsEmpty());
    const int steps = PlanSteps(*s);
    // Section (x from the rim outward, y above the top): apex end cut
    // vertically, rim end square to the slope; 150 along the normal.
    const double nx = -1.0 / std::sqrt(5.0), ny = -2.0 / std::sqrt(5.0);
    const std::vector<GPoint2d> section = {
        {-3000, 1500},
        {0, 0},
        {150 * nx, 150 * ny},
        {-3000, 1500 + 150 / ny},
    };
    EXPECT_NEAR(Volume(body), SweptVolume(section, -3000, steps, kPi), 1e-6 * Volume(body));
    // Every lid and bottom face is conical, the two radial cuts are planes.
    EXPECT_EQ(CountFaces(body, kFaceLid, -1, 2), steps);
    EXPECT_EQ(CountFaces(body, kFaceBottom, 0, 2), 0);
    EXPECT_EQ(CountFaces(body, kFaceBottom, 1, 2), steps);
    EXPECT_EQ(CountFaces(body, kFaceSide, -1, 0), 2);
    EXPECT_EQ(CountFaces(body, kFaceSide, -1, 2), steps);  // the apex ring collapses to the axis
    EXPECT_TRUE(body.Validate());
    const SRect3d box = Bounds(body);
    EXPECT_NEAR(box.z2, 1500.0, 1e-6);
    EXPECT_NEAR(box.z1, 150 * ny, 1e-6);  // the rim bottom
}

// The same cone cut square to the slope at the apex: its bottom, laid off
// towards the axis, would reach past it (to x = -3067). The section is kept
// 1 mm short of the axis, where the top and the bottom are cut off by a
// ring side about a hole of radius 1.
TEST(Type1SlabSolid, ConeWhoseBottomReachesPastTheAxisStopsShortOfIt) {
    SlabBuilding b;
    SType1Slab* s = NewAtOrigin(b);
    s->m_Apex.GlobalTo(P(3000, 0, 1500), s->GetBase());
    ASSERT_TRUE(s->SetTaperedType(1));
    s->m_nEavesTop = 0;
    SObject body;
    s->MakeObject(&body, 0, 0, false);
    ASSERT_FALSE(body.IsEmpty());
    const int steps = PlanSteps(*s);
    const double nx = -1.0 / std::sqrt(5.0), ny = -2.0 / std::sqrt(5.0);
    const double limit = -2999.0;
    // Top and bottom run at a slope of 1/2 down from the apex end.
    const GPoint2d bottomRim(150 * nx, 150 * ny);
    const std::vector<GPoint2d> section = {
        {limit, -limit / 2},
        {0, 0},
        bottomRim,
        {limit, bottomRim.y - (limit - bottomRim.x) / 2},
    };
    EXPECT_NEAR(Volume(body), SweptVolume(section, -3000, steps, kPi), 1e-6 * Volume(body));
    EXPECT_EQ(CountFaces(body, kFaceLid, -1, 2), steps);
    EXPECT_EQ(CountFaces(body, kFaceBottom, 1, 2), steps);
    EXPECT_EQ(CountFaces(body, kFaceSide, -1, 0), 2);
    EXPECT_EQ(CountFaces(body, kFaceSide, -1, 2), 2 * steps);  // the rim and the cut about the axis
    EXPECT_TRUE(body.Validate());
    double nearest = HUGE_VAL;
    for (int i = 0; i < body.m_points.GetSize(); ++i)
        nearest = std::min(nearest, std::hypot(body.m_points[i].x - 3000, body.m_points[i].y));
    EXPECT_NEAR(nearest, 1.0, 1e-6);
}

TEST(Type1SlabSolid, RingTaperAndExtras) {
    SlabBuilding b;
    SType1Slab* s = NewAtOrigin(b, b.s200);  // 200 at the apex, 100 at the rim
    s->m_Apex.GlobalTo(P(3000, -1500, 600), s->GetBase());  // apex ring radius 1500
    s->SetEavesType(0, 0);
    ASSERT_TRUE(s->SetExtraTop(40));
    ASSERT_TRUE(s->SetExtraBottom(60));
    const int steps = PlanSteps(*s);
    const GPoint2d S(-1500, 600);
    const double l = std::hypot(1500.0, 600.0);
    const GPoint2d N(-600 / l, -1500 / l);  // right-hand normal of S -> O, downward
    const auto at = [&](const GPoint2d& o, double v) { return GPoint2d(o.x + N.x * v, o.y + N.y * v); };
    struct Case {
        int tapered;
        bool extras;
        double apexTop, apexBottom, rimTop, rimBottom;
    } cases[] = {
        {0, false, 0, 200, 100, 200},
        {1, false, 0, 200, 0, 100},
        {1, true, -40, 260, -40, 160},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(s->SetTaperedType(c.tapered));
        SObject body;
        s->MakeObject(&body, 0, 0, c.extras);
        const std::vector<GPoint2d> section = {at(S, c.apexTop), at(GPoint2d(0, 0), c.rimTop),
                                               at(GPoint2d(0, 0), c.rimBottom), at(S, c.apexBottom)};
        EXPECT_NEAR(Volume(body), SweptVolume(section, -3000, steps, kPi), 1e-6 * Volume(body)) << c.tapered;
        EXPECT_EQ(CountFaces(body, kFaceSide, -1, 2), 2 * steps);
        EXPECT_EQ(static_cast<int>(body.m_faces.GetSize()), 4 * steps + 2);
    }
    // A vertical cut at the apex ring lays its offsets off straight down.
    ASSERT_TRUE(s->SetEavesType(1, 0));
    ASSERT_TRUE(s->SetTaperedType(1));
    SObject cut;
    s->MakeObject(&cut, 0, 0, false);
    const std::vector<GPoint2d> vertical = {S, GPoint2d(0, 0), at(GPoint2d(0, 0), 100),
                                            GPoint2d(S.x, S.y + 200 / N.y)};
    EXPECT_NEAR(Volume(cut), SweptVolume(vertical, -3000, steps, kPi), 1e-6 * Volume(cut));
    ASSERT_TRUE(s->SetEavesType(0, 0));
    // The three-argument form includes the extras, the two-argument
    // container form builds them in the extra solid.
    SObject with;
    s->MakeObject(&with, 0, 0);
    SObject without;
    s->MakeObject(&without, 0, 0, false);
    EXPECT_GT(Volume(with), Volume(without));
    s->MakeObject();
    ASSERT_NE(s->GetExtraObject(), nullptr);
}

TEST(Type1SlabSolid, ApexOutsideTheRimLaysTheConeAbove) {
    SlabBuilding b;
    SType1Slab* s = NewAtOrigin(b);
    s->m_Apex.GlobalTo(P(3000, -5000, -1000), s->GetBase());  // ring radius 5000, below the rim
    ASSERT_TRUE(s->SetTaperedType(1));
    ASSERT_TRUE(s->SetEavesType(0, 0));
    SObject body;
    s->MakeObject(&body, 0, 0, false);
    ASSERT_FALSE(body.IsEmpty());
    // N points upward: the slab lies above the line from the rim down to the apex ring.
    EXPECT_GT(Bounds(body).z2, 100.0);
    EXPECT_NEAR(Bounds(body).z1, -1000.0, 1e-6);
    const GPoint2d S(2000, -1000);
    const double l = std::hypot(2000.0, 1000.0);
    const GPoint2d N(1000 / l, 2000 / l);
    const std::vector<GPoint2d> section = {S, {0, 0}, {N.x * 150, N.y * 150}, {S.x + N.x * 150, S.y + N.y * 150}};
    EXPECT_NEAR(Volume(body), SweptVolume(section, -3000, PlanSteps(*s), kPi), 1e-6 * Volume(body));
}

TEST(Type1SlabSolid, DomeAgainstItsSectionAndDegenerateInputs) {
    SlabBuilding b;
    SType1Slab* s = NewAtOrigin(b);
    ASSERT_TRUE(s->SetSlopeType(SType1Slab::kSphere));
    ASSERT_TRUE(s->SetTaperedType(1));
    SObject body;
    s->MakeObject(&body, 0, 0, false);
    ASSERT_FALSE(body.IsEmpty());
    EXPECT_GT(CountFaces(body, kFaceLid, -1, 3), 0);
    EXPECT_EQ(CountFaces(body, kFaceLid, -1, 3), CountFaces(body, kFaceBottom, -1, 3));
    EXPECT_EQ(CountFaces(body, kFaceSide, -1, 0), 2);
    EXPECT_EQ(CountFaces(body, kFaceSide, -1, 2), 2 * PlanSteps(*s));
    // Independent section: the sphere through the rim (0, 0) and the apex
    // ring (-1500, 1500), centre on the axis x = -3000; the slab 150 thick
    // inward, sampled finely.
    const double yc = -1500.0, rho = std::hypot(3000.0, 1500.0);
    const double a0 = std::atan2(0 - yc, 3000.0), a1 = std::atan2(1500 - yc, 1500.0);
    std::vector<GPoint2d> section;
    const int k = 2000;
    for (int i = 0; i <= k; ++i) {
        const double a = a0 + (a1 - a0) * i / k;
        section.emplace_back(-3000 + rho * std::cos(a), yc + rho * std::sin(a));
    }
    for (int i = k; i >= 0; --i) {
        const double a = a0 + (a1 - a0) * i / k;
        section.emplace_back(-3000 + (rho - 150) * std::cos(a), yc + (rho - 150) * std::sin(a));
    }
    EXPECT_NEAR(Volume(body), SweptVolume(section, -3000, PlanSteps(*s), kPi), 0.01 * Volume(body));
    // A sphere of another slope type is built alike.
    s->m_nSlopeType = 2;
    SObject same;
    s->MakeObject(&same, 0, 0, false);
    EXPECT_NEAR(Volume(same), Volume(body), 1e-6 * Volume(body));

    // An apex level with the rim (a sphere of no radius), an apex on the rim
    // point and a missing slab type build nothing.
    s->m_Apex.GlobalTo(P(3000, -1500, 0), s->GetBase());
    SObject flat;
    s->MakeObject(&flat, 0, 0, false);
    EXPECT_TRUE(flat.IsEmpty());
    s->m_nSlopeType = SType1Slab::kCone;
    s->m_Apex.GlobalTo(P(0, 0, 0), s->GetBase());
    SObject onRim;
    s->MakeObject(&onRim, 0, 0, false);
    EXPECT_TRUE(onRim.IsEmpty());
    s->m_Apex.GlobalTo(P(3000, 3000, 100), s->GetBase());  // vertical section, vertical cut
    SObject vertical;
    s->MakeObject(&vertical, 0, 0, false);
    EXPECT_TRUE(vertical.IsEmpty());
    s->m_dwListID = 12345;
    s->m_Apex.GlobalTo(P(3000, 0, 1500), s->GetBase());
    SObject none;
    s->MakeObject(&none, 0, 0, false);
    EXPECT_TRUE(none.IsEmpty());
}

}  // namespace
