// The straight staircase's solids: the body of each staircase kind with its
// typed faces and volume, and the leveling-concrete, broken-stone and
// excavation solids.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "material/kit/tests/element_fixture.h"
#include "material/stair/normalstaircase.h"

using namespace elementfixture;

namespace {

struct StraightSolid : ::testing::Test {
    ElementBuilding b;
    DWORD ordinary = b.list.m_Staircase.Add(u"K1", 0);
    DWORD stepped = b.list.m_Staircase.Add(u"K2", 1);
    DWORD ramp = b.list.m_Staircase.Add(u"K3", 2);
    DWORD later = b.list.m_Staircase.Add(u"K4", 3);

    // Run 3000 along +y, rise 1400, 7 x 250, nose 0, hollow 25, 1000 wide.
    SNormalStaircase* Make(DWORD floor, DWORD type) {
        auto* st = b.Add<SNormalStaircase>(floor, type);
        const double z = b.list.m_Floor.GetBottom(floor);
        EXPECT_TRUE(st->NewDirect(GPoint3d(0, 0, z), GPoint3d(0, 3000, z + 1400), 500, 500, 250, 7, 0));
        st->MakeObject();
        return st;
    }
    static const SObject& Body(const SNormalStaircase* st) { return *st->GetObjectW(SMaterial::kBody); }

    // The side profile (distance along the run, height) of an ordinary flight.
    static double ProfileArea(double nose, double h, double g, int n, double run, double rise, double tf, double ts) {
        const double r = rise / n, tanA = rise / (n * g), secA = std::sqrt(1 + tanA * tanA);
        const double c = (ts * secA - tf) / tanA;
        std::vector<std::pair<double, double>> p = {{0, 0}, {nose + h, 0}};
        for (int i = 0; i < n; ++i) {
            if (i > 0) p.push_back({i * g + nose + h, i * r});
            p.push_back({i * g + nose, (i + 1) * r});
        }
        p.push_back({run, rise});
        p.push_back({run, rise - tf});
        p.push_back({n * g + nose + h + c, rise - tf});
        p.push_back({nose + h + c, -tf});
        p.push_back({0, -tf});
        double twice = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            const auto& a = p[i];
            const auto& q = p[(i + 1) % p.size()];
            twice += a.first * q.second - q.first * a.second;
        }
        return std::fabs(twice) / 2;
    }
};

TEST_F(StraightSolid, OrdinaryFlight) {
    SNormalStaircase* st = Make(b.f1, ordinary);
    const SObject& body = Body(st);
    EXPECT_EQ(CountFaces(body, kFaceRiser), 7);
    EXPECT_EQ(CountFaces(body, kFaceTread), 6);
    EXPECT_EQ(CountFaces(body, kFaceLid), 2);
    EXPECT_EQ(CountFaces(body, kFaceLid, 1), 0);  // new staircases do not count the landings
    EXPECT_EQ(CountFaces(body, kFaceBottom), 3);
    EXPECT_EQ(CountFaces(body, kFaceSide), 4);
    // The top landing starts at the last nosing, 6 x 250 from the start line.
    bool found = false;
    for (int i = 0; i < body.m_faces.GetSize(); ++i) {
        const SFace& face = body.m_faces[i];
        const SRect3d r = FaceBounds(face);
        if (face.m_type == kFaceLid && r.z1 > 1399) {
            EXPECT_NEAR(r.y1, 1500, 1e-6);
            EXPECT_NEAR(r.y2, 3000, 1e-6);
            found = true;
        }
    }
    EXPECT_TRUE(found);
    EXPECT_NEAR(Volume(body), ProfileArea(0, 25, 250, 7, 3000, 1400, 150, 150) * 1000, 1.0);

    // Cast later builds the same body.
    SNormalStaircase* cast = Make(b.f1, later);
    EXPECT_NEAR(Volume(Body(cast)), Volume(body), 1e-6);
    EXPECT_EQ(Body(cast).m_baseParts, 16);
    EXPECT_EQ(Body(cast).m_parts, 6);
}

TEST_F(StraightSolid, CalculateFlagsFollowTheOptions) {
    SNormalStaircase* st = Make(b.f1, ordinary);
    st->SetSide(false);
    st->SetTread(false);
    st->SetLid(true);
    st->MakeObject();
    const SObject& body = Body(st);
    EXPECT_EQ(CountFaces(body, kFaceRiser, 1), 0);
    EXPECT_EQ(CountFaces(body, kFaceSide, 1), 0);
    EXPECT_EQ(CountFaces(body, kFaceTread, 1), 0);
    EXPECT_EQ(CountFaces(body, kFaceLid, 1), 2);
    EXPECT_EQ(CountFaces(body, kFaceBottom, 1), 3);
}

TEST_F(StraightSolid, ThinSoffitMeetsTheStartLine) {
    SNormalStaircase* st = Make(b.f1, ordinary);
    ASSERT_TRUE(st->SetFlatThickness(300));
    ASSERT_TRUE(st->SetSlopeThickness(50));
    st->MakeObject();
    const SObject& body = Body(st);
    // No flat underside at the foot; the start face is typed bottom.
    EXPECT_EQ(CountFaces(body, kFaceBottom), 3);
    EXPECT_EQ(CountFaces(body, kFaceSide), 3);
    const double secA = std::sqrt(1 + 0.8 * 0.8);
    bool start = false;
    for (int i = 0; i < body.m_faces.GetSize(); ++i) {
        const SRect3d r = FaceBounds(body.m_faces[i]);
        if (std::fabs(r.y2) < 1e-6 && std::fabs(r.y1) < 1e-6) {
            EXPECT_EQ(body.m_faces[i].m_type, kFaceBottom);
            EXPECT_NEAR(r.z1, -50 * secA, 1e-6);
            start = true;
        }
    }
    EXPECT_TRUE(start);
    EXPECT_GT(Volume(body), 0);
}

TEST_F(StraightSolid, SteppedSoffitAndRamp) {
    SNormalStaircase* st = Make(b.fFnd, stepped);
    st->SetEarthWork(true);
    st->MakeObject();
    const SObject& body = Body(st);
    EXPECT_EQ(CountFaces(body, kFaceRiser), 7);
    // Two faces per inner step, the landing underside, the last drop and the foot.
    EXPECT_EQ(CountFaces(body, kFaceBottom), 2 * 6 + 3);
    EXPECT_GT(Volume(body), 0);
    for (int kind = 1; kind <= 3; ++kind) EXPECT_TRUE(st->GetObjectW(kind)->IsEmpty()) << kind;

    SNormalStaircase* r = Make(b.f1, ramp);
    ASSERT_TRUE(r->SetNoseLength(100));  // a bottom flat of some depth
    r->MakeObject();
    const SObject& rb = Body(r);
    EXPECT_EQ(CountFaces(rb, kFaceRiser), 0);
    EXPECT_EQ(CountFaces(rb, kFaceTread), 0);
    EXPECT_EQ(CountFaces(rb, kFaceLid), 3);
    EXPECT_EQ(CountFaces(rb, kFaceLid, 1), 1);  // the ramp surface counts as tread
    {
        // Side profile: flat foot to the nose, the ramp, the landing; the
        // soffit from nose + hollow + c at the foot to 7 x 250 + nose + c at the head.
        const double tanA = 1400.0 / 1750.0, c = (150 * std::sqrt(1 + tanA * tanA) - 150) / tanA;
        const double p[][2] = {{0, 0},          {100, 0},          {1850, 1400},      {3000, 1400},
                               {3000, 1250},   {1850 + c, 1250}, {125 + c, -150},   {0, -150}};
        double twice = 0;
        for (int i = 0; i < 8; ++i) twice += p[i][0] * p[(i + 1) % 8][1] - p[(i + 1) % 8][0] * p[i][1];
        EXPECT_NEAR(Volume(rb), std::fabs(twice) / 2 * 1000, 1.0);
    }

    b.list.m_Staircase.GetData(ordinary)->m_nType = 4;
    SNormalStaircase* odd = Make(b.f1, ordinary);
    EXPECT_TRUE(Body(odd).IsEmpty());
}

TEST_F(StraightSolid, EarthworkLayers) {
    SNormalStaircase* st = Make(b.fFnd, ordinary);
    st->SetEarthWork(true);
    st->SetExcavateExtra(false);
    st->MakeObject();
    const SObject* lev = st->GetObjectW(SMaterial::kLevelingSolid);
    const SObject* stone = st->GetObjectW(SMaterial::kBrokenStoneSolid);
    // A layer offset vertically: plan area times thickness.
    EXPECT_NEAR(Volume(*lev), 1000.0 * 3000.0 * ElementBuilding::kLeveling, 1.0);
    EXPECT_NEAR(Volume(*stone), 1000.0 * 3000.0 * ElementBuilding::kBrokenStone, 1.0);
    // The pieces along each straight edge lie in one plane and are merged.
    EXPECT_EQ(CountFaces(*lev, kFaceSide), 4);
    EXPECT_EQ(CountFaces(*lev, kFaceLid, 0), 3);
    EXPECT_NEAR(Bounds(*stone).z1, -1000 - 150 - 50 - 60, 1e-6);
    EXPECT_NEAR(Bounds(*stone).z2, 1400 - 1000 - 150 - 50, 1e-6);

    st->SetExcavateExtra(true);
    st->MakeObject();
    EXPECT_NEAR(Volume(*lev), 1200.0 * 3200.0 * ElementBuilding::kLeveling, 1.0);
}

TEST_F(StraightSolid, Excavation) {
    SNormalStaircase* st = Make(b.fFnd, ordinary);
    st->SetEarthWork(true);
    st->MakeObject();
    const SObject* dig = st->GetObjectW(SMaterial::kExcavationSolid);
    ASSERT_FALSE(dig->IsEmpty());
    EXPECT_EQ(dig->m_baseParts, 25);
    EXPECT_EQ(CountFaces(*dig, kFaceBottom), 3);
    EXPECT_EQ(CountFaces(*dig, kFaceSide), 8);
    EXPECT_EQ(CountFaces(*dig, -1, 1), 0);
    // The head (bottom 400 - 260 = 140) lies above GL 0: the top is raised to 240.
    const SRect3d r = Bounds(*dig);
    EXPECT_NEAR(r.z2, 240, 1e-6);
    EXPECT_NEAR(r.z1, -1260, 1e-6);

    b.SetLevels(b.fFnd, -1000, 0, -1300);  // excavation level below the bottom
    st->MakeObject();
    EXPECT_TRUE(dig->IsEmpty());
}

}  // namespace
