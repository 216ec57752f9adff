// The sector staircase's solids: the swept body with its typed faces per
// path segment and its volume against Pappus' rule over the tessellated
// arc, and the excavation, leveling-concrete and broken-stone solids.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "material/kit/tests/element_fixture.h"
#include "material/stair/sectorstaircase.h"

using namespace elementfixture;

namespace {

using Profile = std::vector<std::pair<double, double>>;  // (normal distance, level)

// Area and centroid distance of a closed polygon (shoelace).
std::pair<double, double> AreaAndCentroid(const Profile& p) {
    double twice = 0.0, cx = 0.0;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& q = p[(i + 1) % p.size()];
        const double cross = a.first * q.second - q.first * a.second;
        twice += cross;
        cx += (a.first + q.first) * cross;
    }
    return {std::fabs(twice) / 2.0, cx / (3.0 * twice)};
}

struct SectorSolid : ::testing::Test {
    ElementBuilding b;
    DWORD k1 = b.list.m_Staircase.Add(u"K1", 0);

    // A sector staircase on the floor; clockwise when asked, radius 1000 about
    // (0, 0), from (0, 1000) to (1000, 0) or back; rise 1400 over the foot.
    SSectorStaircase* Make(DWORD floor, bool clockwise) {
        auto* st = b.Add<SSectorStaircase>(floor, k1);
        const double z = b.list.m_Floor.GetBottom(floor);
        st->New(GPoint3d(0, 0, z + 1400));
        const GBase base = st->GetBase();
        st->m_Outline.RemoveAll();
        const GPoint2d s(0, 1000), e(1000, 0), pass(1000 / std::sqrt(2.0), 1000 / std::sqrt(2.0));
        st->m_Outline.Add(clockwise ? s : e, base);
        st->m_Outline.Add(clockwise ? e : s, base);
        st->m_Outline.InsertCircle(0, pass, base);
        EXPECT_EQ(st->GetOutline().Circle(0).ccw, !clockwise);
        return st;
    }

    // The sum of the sines of the tessellation steps of the outline's arc:
    // a swept solid of planar faces holds Pappus' volume scaled by it over
    // the sweep angle.
    static double SumOfSines(const SSectorStaircase& st) {
        const GFrame2d g = st.GetOutline();
        const GPoint2d c = g.Circle(0).center;
        GPoints2d pts;
        g.Transform(0, pts);
        double sum = 0.0;
        for (int i = 1; i < pts.GetSize(); ++i) {
            const GPoint2d a = pts[i - 1] - c, q = pts[i] - c;
            sum += std::fabs(a.x * q.y - a.y * q.x) / (std::hypot(a.x, a.y) * std::hypot(q.x, q.y));
        }
        return sum;
    }
    static int Segments(const SSectorStaircase& st) {
        GPoints2d pts;
        st.GetOutline().Transform(0, pts);
        return pts.GetSize() - 1;
    }

    // The side profile of the body, written from the flight's dimensions.
    static Profile BodyProfile(const SSectorStaircase& st) {
        const double t = st.GetTopHeight(), bt = st.GetBottomHeight(), H = t - bt;
        const int N = st.GetSteps();
        const double g = st.GetStairWidth(), L = st.GetNoseLength(), h = st.GetHollow();
        const double f = st.GetFlatThickness(), s = st.GetSlopeThickness();
        const double c = N * g / H, w = std::sqrt(c * c + 1) * s - c * f;
        Profile p = {{0, bt - f}, {0, bt}};
        for (int k = 0; k < N; ++k) {
            p.push_back({k * g + L + h, bt + k * H / N});
            p.push_back({k * g + L, bt + (k + 1) * H / N});
        }
        p.push_back({(N + 1) * g + L, t});
        p.push_back({(N + 1) * g + L, t - f});
        p.push_back({N * g + L + h + w, t - f});
        p.push_back({L + h + w, bt - f});
        return p;
    }
    static double SweptVolume(const SSectorStaircase& st, const Profile& p) {
        const auto [area, d] = AreaAndCentroid(p);
        const double r = st.GetRadius(0);
        const double rho = st.GetOutline().Circle(0).ccw ? r + d : r - d;
        return area * rho * SumOfSines(st);
    }
};

TEST_F(SectorSolid, FacesPerSegment) {
    SSectorStaircase* st = Make(b.f1, false);
    ASSERT_TRUE(st->SetHollow(0));
    ASSERT_TRUE(st->SetNoseLength(100));
    const int n = Segments(*st);
    ASSERT_GE(n, 9);  // a quarter circle in 10-degree steps
    SObject solid;
    st->MakeObject(&solid, SMaterial::kBody, 0);
    // Per segment: front, lower landing, riser, tread, riser, upper landing,
    // back, three undersides; and the two end profiles.
    EXPECT_EQ(solid.m_faces.GetSize(), 2 + 10 * n);
    EXPECT_EQ(CountFaces(solid, kFaceRiser, -1, 1), 2 * n);
    EXPECT_EQ(CountFaces(solid, kFaceTread, -1, 0), n);
    EXPECT_EQ(CountFaces(solid, kFaceBottom, -1, 2), n);  // the sloping underside
    EXPECT_EQ(CountFaces(solid, kFaceSide, -1, 1), 2 * n);
    EXPECT_EQ(CountFaces(solid, kFaceSide, -1, 0), 2);
    EXPECT_EQ(CountFaces(solid, kFaceLid), 2 * n);
    for (int i = 0; i < solid.m_faces.GetSize(); ++i) {
        EXPECT_EQ(solid.m_faces[i].m_cast, 0);
        EXPECT_EQ(solid.m_faces[i].m_contact, 0);
    }

    // A hollow of 0.0002 leans every riser: cones.
    ASSERT_TRUE(st->SetHollow(0.0002));
    st->MakeObject(&solid, SMaterial::kBody, 0);
    EXPECT_EQ(CountFaces(solid, kFaceRiser, -1, 2), 2 * n);

    // Nose and hollow 0: the lower landing's top has no depth.
    ASSERT_TRUE(st->SetHollow(0));
    ASSERT_TRUE(st->SetNoseLength(0));
    st->MakeObject(&solid, SMaterial::kBody, 0);
    EXPECT_EQ(solid.m_faces.GetSize(), 2 + 9 * n);
}

TEST_F(SectorSolid, VolumeAgainstPappus) {
    // Climbing away from the centre, and towards it on the reversed arc.
    for (bool clockwise : {false, true}) {
        SSectorStaircase* st = Make(b.f1, clockwise);
        ASSERT_TRUE(st->SetSteps(3));
        ASSERT_TRUE(st->SetNoseLength(40));
        st->MakeObject();
        const SObject& body = *st->GetObjectW(SMaterial::kBody);
        const double want = SweptVolume(*st, BodyProfile(*st));
        EXPECT_NEAR(Volume(body), want, want * 1e-9) << clockwise;
        // The same flight on a straight foot line holds the profile area per mm.
        EXPECT_GT(Volume(body), 0.0);
        EXPECT_EQ(CountFaces(body, kFaceRiser), CountFaces(body, kFaceRiser, 1));
        EXPECT_EQ(CountFaces(body, kFaceLid, 1), 0);  // new flights do not count landings
        EXPECT_EQ(body.m_baseParts, 16);
    }
    // Towards the centre the treads shorten: less concrete than outward.
    SSectorStaircase* in = Make(b.f1, true);
    SSectorStaircase* out = Make(b.f1, false);
    in->MakeObject();
    out->MakeObject();
    EXPECT_LT(Volume(*in->GetObjectW(0)), Volume(*out->GetObjectW(0)));
}

TEST_F(SectorSolid, CalculateFlagsFollowTheOptions) {
    SSectorStaircase* st = Make(b.f1, false);
    st->SetSide(false);
    st->SetTread(false);
    st->SetLid(true);
    SObject solid;
    st->MakeObject(&solid, SMaterial::kBody, 0);
    EXPECT_EQ(CountFaces(solid, kFaceRiser, 1), 0);
    EXPECT_EQ(CountFaces(solid, kFaceSide, 1), 0);
    EXPECT_EQ(CountFaces(solid, kFaceTread, 1), 0);
    EXPECT_EQ(CountFaces(solid, kFaceLid, 0), 0);
    EXPECT_EQ(CountFaces(solid, kFaceBottom, 0), 0);

    // Without a rise there is no slope to build.
    st->SetTopHeight(st->GetBottomHeight());
    st->MakeObject(&solid, SMaterial::kBody, 0);
    EXPECT_EQ(solid.m_faces.GetSize(), 0);
    // A kind beyond the four builds nothing.
    st->SetTopHeight(st->GetBottomHeight() + 1000);
    st->MakeObject(&solid, 4, 0);
    EXPECT_EQ(solid.m_faces.GetSize(), 0);
}

TEST_F(SectorSolid, Excavation) {
    SSectorStaircase* st = Make(b.fFnd, false);  // bottom -1000, top 400
    st->SetEarthWork(true);
    st->SetExcavateExtra(false);
    st->SetExcavateSlope(false);
    SObject dig;
    st->MakeObject(&dig, SMaterial::kExcavationSolid, 0);
    EXPECT_EQ(dig.m_baseParts, 25);
    EXPECT_EQ(CountFaces(dig, -1, 1), 0);
    // The head's bottom (400 - 150 - 110 = 140) lies above GL 0: the ground is raised to 240.
    const SRect3d r = Bounds(dig);
    EXPECT_NEAR(r.z2, 240, 1e-6);
    EXPECT_NEAR(r.z1, -1000 - 150 - 110, 1e-6);
    // Without working space and slope: vertical sides on the body's outline;
    // each cap closed by its three section faces alone.
    const int n = Segments(*st);
    EXPECT_EQ(dig.m_faces.GetSize(), 3 + 8 * n + 3);
    {
        const double H = 1400, c = 2 * 250 / H, w = std::sqrt(c * c + 1) * 150 - c * 150;
        const double a = 25 + w, R = 500 + a, E = 750, zb = -1260, zt = 140;
        const Profile p = {{0, 240}, {a, 240}, {R, 240}, {E, 240}, {E, zt}, {R, zt}, {a, zb}, {0, zb}};
        const double want = SweptVolume(*st, p);
        EXPECT_NEAR(Volume(dig), want, want * 1e-9);
    }

    // Working space and slope widen it at both caps and along both sides.
    st->SetExcavateExtra(true);
    st->SetExcavateSlope(true);
    st->MakeObject(&dig, SMaterial::kExcavationSolid, 0);
    EXPECT_EQ(dig.m_faces.GetSize(), 11 + 8 * n + 11);
    EXPECT_GT(Bounds(dig).x2, 1000 + 750);

    // An excavation level below the bottom digs nothing.
    b.SetLevels(b.fFnd, -1000, 0, -1300);
    st->MakeObject(&dig, SMaterial::kExcavationSolid, 0);
    EXPECT_EQ(dig.m_faces.GetSize(), 0);
}

TEST_F(SectorSolid, Layers) {
    SSectorStaircase* st = Make(b.fFnd, false);
    st->SetEarthWork(true);
    st->SetExcavateExtra(false);
    st->MakeObject();
    const SObject* lev = st->GetObjectW(SMaterial::kLevelingSolid);
    const SObject* stone = st->GetObjectW(SMaterial::kBrokenStoneSolid);
    // A band of constant vertical thickness e under the underside, 750 wide:
    // area e x 750 with its centroid at 375.
    const double sines = SumOfSines(*st);
    EXPECT_NEAR(Volume(*lev), ElementBuilding::kLeveling * 750 * (1000 + 375) * sines, 1e-3);
    EXPECT_NEAR(Volume(*stone), ElementBuilding::kBrokenStone * 750 * (1000 + 375) * sines, 1e-3);
    EXPECT_NEAR(Bounds(*stone).z1, -1000 - 150 - 50 - 60, 1e-6);
    EXPECT_GT(CountFaces(*lev, kFaceSide, 1), 0);  // the edges count with the side option
    EXPECT_EQ(CountFaces(*lev, kFaceLid, 1), 0);

    // Leveling concrete off: the stone lies right under the body.
    st->SetLevelingConcrete(false);
    st->MakeObject();
    EXPECT_TRUE(st->GetObjectW(SMaterial::kLevelingSolid)->IsEmpty());
    EXPECT_NEAR(Bounds(*stone).z1, -1000 - 150 - 60, 1e-6);

    // Extra excavation: 100 beyond the outline side, the upper end and both caps.
    st->SetLevelingConcrete(true);
    st->SetExcavateExtra(true);
    st->MakeObject();
    const SRect3d r = Bounds(*lev);
    EXPECT_NEAR(r.y1, -100, 1e-6);  // the start cap, moved back along -y
    EXPECT_NEAR(r.x1, -100, 1e-6);  // the end cap, moved on along -x
    EXPECT_GT(Volume(*lev), ElementBuilding::kLeveling * 750 * (1000 + 375) * sines);

    // An ordinary floor has no earthwork solids.
    SSectorStaircase* up = Make(b.f1, false);
    up->SetEarthWork(true);
    up->MakeObject();
    for (int kind = 1; kind <= 3; ++kind) EXPECT_TRUE(up->GetObjectW(kind)->IsEmpty()) << kind;
}

}  // namespace
