// The girder's solids: the straight prism through the stations with its
// haunches, the edge path with mitred joints and arc forms, the extra solid
// and the earthwork solids.
#include <gtest/gtest.h>

#include <cmath>

#include "material/girder/tests/girder_test.h"
#include "material/lists/tests/lists_testenv.h"

using elementfixture::Bounds;
using elementfixture::CountFaces;
using elementfixture::ElementBuilding;
using elementfixture::Volume;
using girdertest::Put;
using girdertest::Row;
using liststest::Bytes;

namespace {

SObject Body(const SGirder& g, bool extra = true) {
    SObject s;
    g.MakeObject(&s, 0, 0, extra);
    return s;
}

SObject Solid(const SGirder& g, int kind) {
    SObject s;
    g.MakeObject(&s, kind, 0, true);
    return s;
}

// A 両端 girder with end depth 800 and middle depth 600 on every floor.
void DeepEnds(ElementBuilding& b) {
    for (DWORD f : b.list.m_Girder.GetFloorIDs()) Row(b, b.girderEnds, f)->SetHeight(1, 800.0);
}

bool OnPlane(const SFace& f, double a, double bb, double c) {
    for (int k = 0; k < static_cast<int>(f.GetSize()); ++k)
        if (std::fabs(a * f.GetPoint(k).x + bb * f.GetPoint(k).y - c) > 1e-3) return false;
    return true;
}

}  // namespace

TEST(GirderBody, FullSectionIsABoxOfSixFaces) {
    ElementBuilding b;
    SGirder* g = Put(b, b.f1, b.girderFull, {{0, 0, 3000}, {6000, 0, 3000}});
    g->SetLid(true);
    const SObject s = Body(*g);
    EXPECT_EQ(s.m_faces.GetSize(), 6);
    EXPECT_NEAR(Volume(s), 1.08e9, 1.0);
    EXPECT_EQ(CountFaces(s, kFaceLid, 1), 1);
    EXPECT_EQ(CountFaces(s, kFaceBottom, 1), 1);
    EXPECT_EQ(CountFaces(s, kFaceSide, 1), 4);
    const SRect3d r = Bounds(s);
    EXPECT_NEAR(r.z1, 2400, 1e-6);
    EXPECT_NEAR(r.z2, 3000, 1e-6);
    EXPECT_NEAR(r.y1, -150, 1e-6);
    EXPECT_NEAR(r.y2, 150, 1e-6);
}

TEST(GirderBody, HaunchTypesShapeTheEnds) {
    ElementBuilding b;
    DeepEnds(b);
    SGirder* g = Put(b, b.f1, b.girderEnds, {{0, 0, 3000}, {6000, 0, 3000}});
    const auto st = g->GetStations(GPoint3d(0, 0, 3000), GPoint3d(6000, 0, 3000), true);
    ASSERT_EQ(st.size(), 4u);
    const double xs[4] = {0, 1500, 4500, 6000};
    const double ys[4] = {800, 600, 600, 800};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(st[i].p.x, xs[i], 1e-9);
        EXPECT_NEAR(st[i].yB, ys[i], 1e-9);
    }
    SObject s = Body(*g);
    EXPECT_NEAR(Volume(s), 1.17e9, 10.0);
    EXPECT_NEAR(Bounds(s).z2, 3000, 1e-6);  // the top stays level

    // Steps: the end depth holds to the haunch points; the step faces are sides.
    g->SetHounchType(1);
    EXPECT_EQ(g->GetStations(GPoint3d(0, 0, 3000), GPoint3d(6000, 0, 3000), true).size(), 6u);
    s = Body(*g);
    EXPECT_NEAR(Volume(s), 1.26e9, 10.0);
    EXPECT_EQ(CountFaces(s, kFaceBottom), 3);
    int steps = 0;
    for (int i = 0; i < static_cast<int>(s.m_faces.GetSize()); ++i) {
        const SFace& f = s.m_faces[i];
        if (f.m_type == kFaceSide && f.IsCalculate() == g->IsSide() &&
            (OnPlane(f, 1, 0, 1500) || OnPlane(f, 1, 0, 4500)))
            ++steps;
    }
    EXPECT_EQ(steps, 2);

    // Type 2: the top changes, the bottom stays at the middle depth.
    g->SetHounchType(2);
    s = Body(*g);
    EXPECT_NEAR(Volume(s), 1.17e9, 10.0);
    EXPECT_NEAR(Bounds(s).z1, 2400, 1e-6);
    EXPECT_NEAR(Bounds(s).z2, 3200, 1e-6);
}

TEST(GirderBody, CantileverTapersAndSlopeShiftsTheBottom) {
    ElementBuilding b;
    kivGirderData* row = Row(b, b.girderEnds, b.f1);
    row->SetType(3);
    row->SetHeight(1, 400.0);
    SGirder* g = Put(b, b.f1, b.girderEnds, {{0, 0, 3000}, {6000, 0, 3000}}, 0);
    SObject s = Body(*g);
    EXPECT_NEAR(Volume(s), 300.0 * 6000 * 500, 10.0);
    // Base position 0: wholly right of the axis (y below 0).
    EXPECT_NEAR(Bounds(s).y2, 0, 1e-6);
    EXPECT_NEAR(Bounds(s).y1, -300, 1e-6);
    row->SetType(0);
    row->SetSlope(0.1);
    s = Body(*g);
    // The bottom corners shift by -0.1 x 600 across, that is toward +y here.
    EXPECT_NEAR(Bounds(s).y2, 60, 1e-6);
    EXPECT_NEAR(Bounds(s).y1, -300, 1e-6);
}

TEST(GirderBody, SlopingGirderDropsTheDepthOverC) {
    ElementBuilding b;
    SGirder* g = Put(b, b.f1, b.girderFull, {{0, 0, 3000}, {6000, 0, 3600}});
    const SObject s = Body(*g);
    const double c = 6000.0 / std::sqrt(6000.0 * 6000.0 + 600.0 * 600.0);
    EXPECT_NEAR(Bounds(s).z1, 3000 - 600 / c, 1e-6);
    EXPECT_NEAR(Volume(s), 300.0 * 600 / c * 6000, 10.0);
}

TEST(GirderBody, RightAngleCornerIsMitred) {
    ElementBuilding b;
    SGirder* g = Put(b, b.f1, b.girderFull, {{0, 0, 3000}, {6000, 0, 3000}, {6000, 4000, 3000}});
    const SObject s = Body(*g);
    EXPECT_NEAR(Volume(s), 300.0 * 600 * 10000, 1e3);
    const SRect3d r = Bounds(s);
    EXPECT_NEAR(r.x2, 6150, 1e-6);
    EXPECT_NEAR(r.y1, -150, 1e-6);
    int freeEnds = 0;
    for (int i = 0; i < static_cast<int>(s.m_faces.GetSize()); ++i) {
        const SFace& f = s.m_faces[i];
        EXPECT_FALSE(OnPlane(f, 1, 1, 6000) && f.IsCalculate()) << "a calculated joint face";
        if (f.IsCalculate() && f.m_type == kFaceSide && (OnPlane(f, 1, 0, 0) || OnPlane(f, 0, 1, 4000))) ++freeEnds;
    }
    EXPECT_EQ(freeEnds, 2);
}

TEST(GirderBody, ArcFormsLevelAndRising) {
    ElementBuilding b;
    SGirder* g = Put(b, b.f1, b.girderFull, {{0, 0, 3000}, {6000, 0, 3000}});
    ASSERT_TRUE(g->SetCurve(0x1000000, GPoint3d(3000, 1500, 3000)));
    SObject s = Body(*g);
    EXPECT_GT(CountFaces(s, kFaceSide, -1, 1), 0);
    EXPECT_EQ(CountFaces(s, kFaceLid, -1, 4), 0);
    EXPECT_EQ(CountFaces(s, kFaceLid, -1, 1), 0);
    EXPECT_GT(Volume(s), 1.08e9);

    SGirder* r = Put(b, b.f1, b.girderFull, {{0, 0, 3000}, {6000, 0, 3600}});
    ASSERT_TRUE(r->SetCurve(0x1000000, GPoint3d(3000, 1500, 3300)));
    s = Body(*r);
    EXPECT_GT(CountFaces(s, kFaceLid, -1, 4), 0);
    EXPECT_GT(CountFaces(s, kFaceBottom, -1, 4), 0);
}

TEST(GirderBody, ExtraSolidOnlyWithAnExtraRectangle) {
    ElementBuilding b;
    SGirder* g = Put(b, b.f1, b.girderFull, {{0, 0, 3000}, {6000, 0, 3000}});
    g->MakeObject();
    EXPECT_EQ(g->GetExtraObject(), nullptr);
    ASSERT_TRUE(g->SetExtraBottom(100));
    ASSERT_TRUE(g->SetExtraLeft(-50));
    g->MakeObject();
    ASSERT_NE(g->GetExtraObject(), nullptr);
    EXPECT_NEAR(Volume(*g->GetObjectW(0)), 350.0 * 700 * 6000, 1e3);
    SObject extra;
    extra.CopyShape(g->GetExtraObject());
    extra.Setup();
    EXPECT_NEAR(Volume(extra), 1.08e9, 1e3);
    ASSERT_TRUE(g->SetExtraRect(SRect2d()));
    g->MakeObject();
    EXPECT_EQ(g->GetExtraObject(), nullptr);
}

TEST(GirderBody, UnknownStoredHaunchTypeStillBuildsTheBody) {
    ElementBuilding b;
    DeepEnds(b);
    SGirder* g = Put(b, b.f1, b.girderEnds, {{0, 0, 3000}, {6000, 0, 3000}});
    Bytes bytes = liststest::Store([&](CArchive& ar) { g->Serialize(ar); });
    bytes[bytes.size() - 20] = 9;  // the stored haunch type, before the two ratios
    SGirder* back = b.Add<SGirder>(b.f1, b.girderEnds);
    ASSERT_TRUE(liststest::Load(bytes, [&](CArchive& ar) { back->Serialize(ar); }));
    ASSERT_EQ(back->GetStoredHounchType(), 9);
    EXPECT_NEAR(Volume(Body(*back)), 1.17e9, 10.0);  // as the sloped haunch
}

TEST(GirderBody, VerticalAxisGivesAnEmptySolid) {
    ElementBuilding b;
    SGirder* g = Put(b, b.f1, b.girderFull, {{0, 0, 0}, {0, 0, 3000}});
    EXPECT_TRUE(Body(*g).IsEmpty());
    SGirder* h = Put(b, b.f1, b.girderFull, {{0, 0, 0}, {0, 0, 3000}, {3000, 0, 3000}});
    EXPECT_TRUE(Body(*h).IsEmpty());
    h->SetEarthWork(true);
    EXPECT_TRUE(Solid(*h, 2).IsEmpty());
}

TEST(GirderBody, NoEdgeOrNoRowGivesAnEmptySolid) {
    ElementBuilding b;
    auto* g = b.Add<SGirder>(b.f1, b.girderFull);
    EXPECT_TRUE(Body(*g).IsEmpty());
    SGirder* h = Put(b, b.f1, 0x4444, {{0, 0, 3000}, {6000, 0, 3000}});
    EXPECT_TRUE(Body(*h).IsEmpty());
    h->MakeObject();
    EXPECT_TRUE(h->GetObjectW(0)->IsEmpty());
}

// ---- earthwork ----

TEST(GirderEarthwork, LayersReachBeyondTheOpenEnds) {
    ElementBuilding b;
    SGirder* g = Put(b, b.fSL, b.girderFull, {{0, 0, 0}, {6000, 0, 0}});
    g->SetEarthWork(true);
    g->MakeObject();
    const SObject& lc = *g->GetObjectW(2);
    ASSERT_FALSE(lc.IsEmpty());
    SRect3d r = Bounds(lc);
    EXPECT_NEAR(r.y2 - r.y1, 500, 1e-6);
    EXPECT_NEAR(r.x1, -100, 1e-6);
    EXPECT_NEAR(r.x2, 6100, 1e-6);
    EXPECT_NEAR(r.z2, -600, 1e-6);
    EXPECT_NEAR(r.z1, -650, 1e-6);
    EXPECT_NEAR(Volume(lc), 500.0 * 6200 * 50, 1e3);
    EXPECT_EQ(CountFaces(lc, kFaceLid, 1), 0);
    const SObject& bs = *g->GetObjectW(3);
    r = Bounds(bs);
    EXPECT_NEAR(r.z2, -650, 1e-6);
    EXPECT_NEAR(r.z1, -710, 1e-6);
    // Without extra excavation the layers keep to the girder.
    g->SetExcavateExtra(false);
    g->MakeObject();
    r = Bounds(*g->GetObjectW(2));
    EXPECT_NEAR(r.y2 - r.y1, 300, 1e-6);
    EXPECT_NEAR(r.x1, 0, 1e-6);
}

TEST(GirderEarthwork, ExcavationWithWorkingSpaceAndSlope) {
    ElementBuilding b;
    SGirder* g = Put(b, b.fSL, b.girderFull, {{0, 0, 0}, {6000, 0, 0}});
    g->SetEarthWork(true);
    g->MakeObject();
    const SObject& ex = *g->GetObjectW(1);
    ASSERT_FALSE(ex.IsEmpty());
    // Depth 710: working space 300, slope 0.3.
    const SRect3d r = Bounds(ex);
    EXPECT_NEAR(r.z1, -710, 1e-6);
    EXPECT_NEAR(r.z2, 0, 1e-6);
    EXPECT_NEAR(r.y2, 150 + 300 + 0.3 * 710, 1e-6);
    EXPECT_NEAR(r.x1, -300 - 0.3 * 710, 1e-6);
    EXPECT_EQ(CountFaces(ex, -1, 1), 0);
    // Without slope the walls stand at the working space.
    g->SetExcavateSlope(false);
    g->MakeObject();
    EXPECT_NEAR(Bounds(*g->GetObjectW(1)).y2, 450, 1e-6);
    // With the layers off the bottom is the girder's own.
    g->SetLevelingConcrete(false);
    g->SetBrokenStone(false);
    g->MakeObject();
    EXPECT_NEAR(Bounds(*g->GetObjectW(1)).z1, -600, 1e-6);
    EXPECT_TRUE(g->GetObjectW(2)->IsEmpty());
    EXPECT_TRUE(g->GetObjectW(3)->IsEmpty());
}

TEST(GirderEarthwork, NoneAboveTheGroundOrOnAnOrdinaryStorey) {
    ElementBuilding b;
    SGirder* g = Put(b, b.fSL, b.girderFull, {{0, 0, 3000}, {6000, 0, 3000}});
    g->SetEarthWork(true);
    g->MakeObject();
    EXPECT_TRUE(g->GetObjectW(1)->IsEmpty());
    EXPECT_FALSE(g->GetObjectW(2)->IsEmpty());
    SGirder* h = Put(b, b.f1, b.girderFull, {{0, 0, 0}, {6000, 0, 0}});
    h->SetEarthWork(true);
    h->MakeObject();
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(h->GetObjectW(k)->IsEmpty()) << k;
}

TEST(GirderEarthwork, SteppedHaunchesGetEndPiecesAtTheSteps) {
    ElementBuilding b;
    DeepEnds(b);
    SGirder* g = Put(b, b.fSL, b.girderEnds, {{0, 0, 0}, {6000, 0, 0}});
    g->SetHounchType(1);
    g->SetEarthWork(true);
    const SObject lc = Solid(*g, 2);
    ASSERT_FALSE(lc.IsEmpty());
    // Under the deep ends at -800 and under the middle at -600, each 50
    // thick; the deep ends reach 100 beyond the girder and 100 past the step.
    const double want = 500.0 * 50 * (100 + 1500 + 100) * 2 + 500.0 * 50 * 3000;
    EXPECT_NEAR(Volume(lc), want, 1e3);
    EXPECT_NEAR(Bounds(lc).z1, -850, 1e-6);
}

TEST(GirderEarthwork, EdgePathLayersAndExcavation) {
    ElementBuilding b;
    SGirder* g = Put(b, b.fSL, b.girderFull, {{0, 0, 0}, {6000, 0, 0}, {6000, 4000, 0}});
    g->SetEarthWork(true);
    g->MakeObject();
    const SObject& lc = *g->GetObjectW(2);
    ASSERT_FALSE(lc.IsEmpty());
    // 500 wide along the centre line of 10000 and 100 beyond each end.
    EXPECT_NEAR(Volume(lc), 500.0 * 50 * 10200, 1e4);
    const SRect3d r = Bounds(lc);
    EXPECT_NEAR(r.x1, -100, 1e-6);
    EXPECT_NEAR(r.y2, 4100, 1e-6);
    const SObject& ex = *g->GetObjectW(1);
    ASSERT_FALSE(ex.IsEmpty());
    EXPECT_NEAR(Bounds(ex).z1, -710, 1e-6);
    EXPECT_NEAR(Bounds(ex).x2, 6000 + 150 + 300 + 0.3 * 710, 1e-6);
}
