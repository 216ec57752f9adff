// The spiral staircase's body: risers and treads at their angles and
// levels, the ramp's twisted top, the calculate flags, and the volume
// against a numerical integration of the flight over its plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "material/kit/tests/element_fixture.h"
#include "material/stair/spiralstaircase.h"
#include "object/boolean.h"

using namespace elementfixture;

namespace {

constexpr double kStep = 10.0 / 180.0 * M_PI;  // the arc step of the tessellation

// The volume of planar faces on the 10-degree steps lies between the
// chords' share sin(step) / step of the integrated volume and all of it
// (steps cut short at the ends of a part hold more), give or take tol.
void ExpectTessellated(double v, double integrated, double tol) {
    EXPECT_GT(v, integrated * std::sin(kStep) / kStep * (1 - tol));
    EXPECT_LT(v, integrated * (1 + tol));
}

struct SpiralSolid : ::testing::Test {
    ElementBuilding b;
    DWORD ordinary = b.list.m_Staircase.Add(u"K1", 0);
    DWORD stepped = b.list.m_Staircase.Add(u"K2", 1);
    DWORD ramp = b.list.m_Staircase.Add(u"K3", 2);
    DWORD later = b.list.m_Staircase.Add(u"K4", 3);

    SSpiralStaircase* Make(DWORD type, DWORD floor = kNone) {
        auto* st = b.Add<SSpiralStaircase>(floor == kNone ? b.f1 : floor, type);
        st->New(GPoint3d(0, 0, b.list.m_Floor.GetBottom(st->GetFloorID()) + 2800));
        st->MakeObject();
        return st;
    }
    static const SObject& Body(const SSpiralStaircase* st) { return *st->GetObjectW(SMaterial::kBody); }
    // A flight 300 wide about its line: the underside's offset angles at the
    // two edges differ little, and the ruled underside between them keeps
    // close to the model of the integration below.
    static void Narrow(SSpiralStaircase* st) {
        st->m_dLeftOffset = -150;
        st->m_dRightOffset = 150;
        st->MakeObject();
    }

    // The flight's volume integrated over its plan: the walking surface (steps
    // or ramp) over the underside (flat, then sloping from the soffit offset
    // past the first riser to the same past the end of the run, then flat),
    // the offset taken linearly across from the inner to the outer edge. The
    // body's underside joins the two edges by straight lines of one level,
    // which differs from this by up to a few per cent on a wide flight.
    static double Integrated(const SSpiralStaircase& st, bool rampTop, double turn = -1) {
        // The ramp's underside comes from a soffit built 0.9 and 1.1 times as
        // far out, with the offsets of the exact edges.
        const SSpiralStaircase::Walk w = st.GetWalk();
        if (turn < 0) turn = w.sweep;
        const double r = w.line.radius, zA = w.A.z, zB = w.B.z, rise = zB - zA;
        const int n = st.GetSteps();
        const double g = st.GetStairWidth(), nose = st.GetNoseLength();
        const double tf = st.GetFlatThickness(), ts = st.GetSlopeThickness();
        const double psi1 = nose / r, psiE = psi1 + n * g / r;
        const auto delta = [&](double R) {
            const double run = n * g * R / r, len = std::hypot(run, rise);
            return (ts - tf * run / len) / (rise / len) / R;
        };
        const double dIn = delta(w.inner), dOut = delta(w.outer);
        const double sIn = rampTop ? 0.9 * w.inner : w.inner, sOut = rampTop ? 1.1 * w.outer : w.outer;
        const int nr = 60, np = 3000;
        double v = 0.0;
        for (int i = 0; i < nr; ++i) {
            const double rho = w.inner + (i + 0.5) * (w.outer - w.inner) / nr;
            const double d = dIn + (dOut - dIn) * (rho - sIn) / (sOut - sIn);
            for (int j = 0; j < np; ++j) {
                const double psi = (j + 0.5) * turn / np;
                double top;
                if (rampTop) {
                    top = psi < psi1 ? zA : psi > psiE ? zB : zA + rise * (psi - psi1) / (psiE - psi1);
                } else {
                    int passed = 0;
                    for (int k = 0; k < n; ++k) passed += psi > psi1 + k * g / r;
                    top = zA + rise * passed / n;
                }
                const double a = psi1 + d, e = psiE + d;
                const double low = psi < a ? zA - tf : psi > e ? zB - tf : zA - tf + rise * (psi - a) / (e - a);
                v += std::max(0.0, top - low) * rho;
            }
        }
        return v * (w.outer - w.inner) / nr * turn / np;
    }
};

TEST_F(SpiralSolid, StepsAtTheirAnglesAndLevels) {
    SSpiralStaircase* st = Make(ordinary);
    const SObject& body = Body(st);
    ASSERT_FALSE(body.IsEmpty());
    EXPECT_EQ(body.m_baseParts, 16);
    // Risers stand at seven angles about the centre; treads lie at six levels.
    const SSpiralStaircase::Walk w = st->GetWalk();
    std::set<long> riserAngles, treadLevels;
    for (int i = 0; i < body.m_faces.GetSize(); ++i) {
        const SFace& f = body.m_faces[i];
        EXPECT_EQ(f.m_cast, 0);
        EXPECT_EQ(f.m_contact, 0);
        const SRect3d r = FaceBounds(f);
        if (f.m_type == kFaceRiser) {
            const GPoint3d p = f.GetPoint(0);
            riserAngles.insert(std::lround(std::atan2(p.y - w.line.center.y, p.x - w.line.center.x) * 1000));
            EXPECT_EQ(f.m_form, 0);
        }
        if (f.m_type == kFaceTread) {
            EXPECT_NEAR(r.z1, r.z2, 1e-6);
            treadLevels.insert(std::lround(r.z1));
        }
    }
    EXPECT_EQ(riserAngles.size(), 7u);
    EXPECT_EQ(treadLevels, (std::set<long>{400, 800, 1200, 1600, 2000, 2400}));
    EXPECT_GT(CountFaces(body, kFaceBottom, -1, 4), 0);  // the twisted soffit
    EXPECT_GT(CountFaces(body, kFaceSide, -1, 1), 0);
    EXPECT_EQ(CountFaces(body, kFaceLid, 1), 0);

    ExpectTessellated(Volume(body), Integrated(*st, false), 0.03);

    // The other stepped kinds build the same body.
    for (DWORD type : {stepped, later}) {
        SSpiralStaircase* other = Make(type);
        EXPECT_NEAR(Volume(Body(other)), Volume(body), 1e-6);
        EXPECT_EQ(Body(other).m_faces.GetSize(), body.m_faces.GetSize());
    }
}

TEST_F(SpiralSolid, NoseAndClockwise) {
    // A nose of 300 and the mirror image: the body keeps its volume.
    SSpiralStaircase* st = Make(ordinary);
    ASSERT_TRUE(st->SetNoseLength(300));
    st->MakeObject();
    Narrow(st);
    const double v = Volume(Body(st));
    ExpectTessellated(v, Integrated(*st, false), 0.003);

    st->Mirroring(*st, GPoint3d(0, 0, 0), GPoint3d(0, 1000, 0), GVector3d(0, 0, 1));
    st->MakeObject();
    const SSpiralStaircase::Walk w = st->GetWalk();
    ASSERT_FALSE(w.line.ccw);
    EXPECT_NEAR(w.inner, w.line.radius - 150, 1e-9);
    EXPECT_NEAR(Volume(Body(st)), v, v * 1e-6);
    // Every point of the body lies between the edge radii (the steps' wider
    // solid is cut away by the soffit's exact edges).
    const SObject& body = Body(st);
    for (int i = 0; i < body.m_faces.GetSize(); ++i)
        for (int k = 0; k < body.m_faces[i].GetSize(); ++k) {
            const GPoint3d p = body.m_faces[i].GetPoint(k);
            const double rho = std::hypot(p.x - w.line.center.x, p.y - w.line.center.y);
            EXPECT_GT(rho, w.inner * std::cos(kStep / 2) - 1e-6);
            EXPECT_LT(rho, w.outer + 1e-6);
        }
}

TEST_F(SpiralSolid, Ramp) {
    SSpiralStaircase* st = Make(ramp);
    ASSERT_TRUE(st->SetNoseLength(200));
    Narrow(st);
    const SObject& body = Body(st);
    EXPECT_EQ(CountFaces(body, kFaceRiser), 0);
    EXPECT_EQ(CountFaces(body, kFaceTread), 0);
    EXPECT_GT(CountFaces(body, kFaceLid, -1, 4), 0);  // the ramp surface
    EXPECT_GT(CountFaces(body, kFaceBottom, -1, 4), 0);
    ExpectTessellated(Volume(body), Integrated(*st, true), 0.01);
}

TEST_F(SpiralSolid, SoffitOvershootingTheEnd) {
    // 14 steps on the half turn and a thick waist: the sloping underside
    // would end beyond the end point. The body is cut there, its underside
    // sloping to the end.
    SSpiralStaircase* st = Make(ordinary);
    ASSERT_TRUE(st->SetSteps(14));
    ASSERT_TRUE(st->SetSlopeThickness(1000));
    Narrow(st);
    const SObject& body = Body(st);
    ASSERT_FALSE(body.IsEmpty());
    const SSpiralStaircase::Walk w = st->GetWalk();
    // The run ends 3500 along the line of 4442.88; the offsets (0.96 and 1.05
    // rad) reach beyond B.
    ASSERT_GT(3500.0 / w.line.radius + 0.9, w.sweep);
    const double v = Volume(body);
    EXPECT_GT(v, 0.0);
    ExpectTessellated(v, Integrated(*st, false), 0.003);
    EXPECT_LT(Bounds(body).z2, w.B.z + 1e-6);
    // The end face: from the sloping underside up to the landing, at B.
    bool end = false;
    for (int i = 0; i < body.m_faces.GetSize(); ++i) {
        const SFace& f = body.m_faces[i];
        if (f.m_type != kFaceSide || f.m_form != 0) continue;
        bool atB = true;
        for (int k = 0; k < f.GetSize(); ++k) {
            const GPoint3d p = f.GetPoint(k);
            atB &= std::fabs(std::atan2(p.y - w.line.center.y, p.x - w.line.center.x) - w.phiB) < 1e-6;
        }
        const SRect3d r = FaceBounds(f);
        if (!atB || r.z2 < w.B.z - 1e-6) continue;
        EXPECT_LT(r.z1, w.B.z - 150 - 1);  // below the upper flat underside
        end = true;
    }
    EXPECT_TRUE(end);
}

// The turn from the start point to the end point along the walking line: the
// sweep, and as many whole turns more as bring the end point beyond the end
// of a run that winds a full turn or more.
double Wound(const SSpiralStaircase& st) {
    const SSpiralStaircase::Walk w = st.GetWalk();
    const double r = w.line.radius, nose = st.GetNoseLength(), run = st.GetSteps() * st.GetStairWidth();
    if (std::max(0.0, nose + run) - std::min(0.0, nose) < 2 * M_PI * r) return w.sweep;
    return w.sweep + 2 * M_PI * std::max(0.0, std::ceil(((nose + run) / r - w.sweep) / (2 * M_PI) - 1e-12));
}

// A flight that winds a full turn or more (its dimensions set apart from the
// line of 8,885.8 mm a turn) climbs on to the end point after as many whole
// turns as it needs: 40 steps of 250 (the new staircase's line, which the
// editor accepts) wind 1.125 turns and end at the end point one turn and a
// half from the start. Its body holds every riser and
// tread, is closed and has the volume of the flight over its plan; the
// earthwork follows its first turn. Before, such a flight had no body and no
// earthwork at all.
TEST_F(SpiralSolid, AFlightOfAFullTurnOrMoreIsBuilt) {
    const struct {
        int steps;
        double nose;
        DWORD type;
        double turns;  // from the start point to the end point
        bool clockwise = false;
        bool wide = false;  // the new staircase's 1,000 (else 300, which the integration models closely)
    } cases[] = {{40, 0, ordinary, 1.5, false, true},
                 {36, 0, ordinary, 1.5},        {40, 0, ordinary, 1.5},  {35, 140, ordinary, 1.5},
                 {36, -100, ordinary, 1.5},     {100, 0, ordinary, 3.5}, {1, 8700, ordinary, 1.5},
                 {40, 0, ramp, 1.5},            {40, 300, later, 1.5},   {40, 0, ordinary, 1.5, true},
                 {40, 0, ramp, 1.5, true}};
    for (const auto& c : cases) {
        SSpiralStaircase* st = Make(c.type, b.fFnd);
        st->SetEarthWork(true);
        ASSERT_TRUE(st->SetSteps(c.steps));
        st->m_dNoseLength = c.nose;  // a damaged record's may be negative
        if (c.clockwise) st->Mirroring(*st, GPoint3d(0, 0, 0), GPoint3d(0, 1000, 0), GVector3d(0, 0, 1));
        if (c.wide)
            st->MakeObject();
        else
            Narrow(st);
        const std::string what = std::to_string(c.steps) + " steps, nose " + std::to_string(c.nose) +
                                 ", type " + std::to_string(c.type) + (c.clockwise ? ", clockwise" : "") +
                                 (c.wide ? ", wide" : "");
        const double turn = Wound(*st);
        EXPECT_NEAR(turn / (2 * M_PI), c.turns, 1e-9) << what;
        const SObject& body = Body(st);
        ASSERT_FALSE(body.IsEmpty()) << what;
        EXPECT_TRUE(body.Validate()) << what;
        const bool rampTop = c.type == ramp;
        std::printf("%s: %.3f m3 over %.3f m3 integrated\n", what.c_str(), Volume(body) / 1e9,
                    Integrated(*st, rampTop, turn) / 1e9);
        ExpectTessellated(Volume(body), Integrated(*st, rampTop, turn), c.wide ? 0.03 : 0.005);
        // Every riser that stands past the start point, and the treads between them.
        const SSpiralStaircase::Walk w = st->GetWalk();
        std::set<long> riserAngles, treadLevels;
        int risers = 0, treads = 0;
        for (int i = 0; i < c.steps; ++i) {
            risers += c.nose + i * st->GetStairWidth() > 0;
            treads += i > 0 && c.nose + i * st->GetStairWidth() > 0;
        }
        for (int i = 0; i < body.m_faces.GetSize(); ++i) {
            const SFace& f = body.m_faces[i];
            if (f.m_type == kFaceRiser) {
                // Risers a whole turn apart stand at one angle: tell them by their level too.
                const GPoint3d p = f.GetPoint(0);
                riserAngles.insert(std::lround(std::atan2(p.y - w.line.center.y, p.x - w.line.center.x) * 1000) +
                                   1000000 * std::lround(FaceBounds(f).z1));
            }
            if (f.m_type == kFaceTread) treadLevels.insert(std::lround(FaceBounds(f).z1));
        }
        EXPECT_EQ(static_cast<int>(riserAngles.size()), rampTop ? 0 : risers) << what;
        EXPECT_EQ(static_cast<int>(treadLevels.size()), rampTop ? 0 : treads) << what;
        EXPECT_LT(Bounds(body).z2, w.B.z + 1e-6) << what;
        EXPECT_GT(Bounds(body).z1, w.A.z - st->GetFlatThickness() - 1e-6) << what;
        for (int kind : {SMaterial::kLevelingSolid, SMaterial::kBrokenStoneSolid, SMaterial::kExcavationSolid})
            EXPECT_FALSE(st->GetObjectW(kind)->IsEmpty()) << what << " kind " << kind;
    }
}

// Treads that wind turns each (100 steps of 400 m on the new staircase's
// line: 4,500 turns), which only a damaged record gives, are not cut into
// thousands of pieces: the modeller is given nothing to do.
TEST_F(SpiralSolid, AFlightOfThousandsOfTurnsIsNotCutUp) {
    SSpiralStaircase* st = Make(ordinary);
    ASSERT_TRUE(st->SetSteps(100));
    ASSERT_TRUE(st->SetStairWidth(400000));
    BooleanWork() = {};
    st->MakeObject();
    EXPECT_EQ(BooleanWork().pieces, 0u);
    EXPECT_TRUE(Body(st).IsEmpty());
}

TEST_F(SpiralSolid, FlagsMissingRowAndOtherKinds) {
    SSpiralStaircase* st = Make(ordinary);
    st->SetSide(false);
    st->MakeObject();
    EXPECT_EQ(CountFaces(Body(st), kFaceRiser, 1), 0);
    EXPECT_GT(CountFaces(Body(st), kFaceTread, 1), 0);

    b.list.m_Staircase.GetData(later)->m_nType = 7;
    EXPECT_TRUE(Body(Make(later)).IsEmpty());
    SSpiralStaircase* none = Make(kNone);  // no row
    EXPECT_TRUE(Body(none).IsEmpty());
}

TEST_F(SpiralSolid, EarthworkUnderTheFlight) {
    SSpiralStaircase* st = Make(ordinary, b.fFnd);  // foot -1000, head 1800
    st->SetEarthWork(true);
    st->SetExcavateExtra(false);
    st->SetExcavateSlope(false);
    st->MakeObject();
    const SSpiralStaircase::Walk w = st->GetWalk();
    // Each layer keeps its thickness under the underside: its volume is the
    // plan of the flight times the thickness.
    const double plan = w.sweep / 2 * (w.outer * w.outer - w.inner * w.inner);
    const SObject* lev = st->GetObjectW(SMaterial::kLevelingSolid);
    const SObject* stone = st->GetObjectW(SMaterial::kBrokenStoneSolid);
    ExpectTessellated(Volume(*lev), plan * ElementBuilding::kLeveling, 1e-6);
    ExpectTessellated(Volume(*stone), plan * ElementBuilding::kBrokenStone, 1e-6);
    EXPECT_NEAR(Bounds(*stone).z1, -1000 - 150 - 50 - 60, 1e-6);
    EXPECT_NEAR(Bounds(*stone).z2, 1800 - 150 - 50, 1e-6);
    EXPECT_GT(CountFaces(*lev, kFaceSide, 1), 0);  // the edges count with the side option
    EXPECT_EQ(CountFaces(*lev, kFaceLid, 1) + CountFaces(*lev, kFaceBottom, 1), 0);
    EXPECT_EQ(lev->m_baseParts, 16);

    // The pit from the foot's bottom; the head's bottom (1800 - 260) lies
    // above the ground, which is raised to 100 above it.
    const SObject* dig = st->GetObjectW(SMaterial::kExcavationSolid);
    ASSERT_FALSE(dig->IsEmpty());
    EXPECT_EQ(dig->m_baseParts, 25);
    EXPECT_EQ(CountFaces(*dig, -1, 1), 0);
    EXPECT_NEAR(Bounds(*dig).z1, -1260, 1e-6);
    EXPECT_NEAR(Bounds(*dig).z2, 1640, 1e-6);
    const double bare = Volume(*dig);
    EXPECT_GT(bare, plan * 150);
    EXPECT_LT(bare, plan * 2900);

    // Working space and slope widen the pit; extra excavation the layers.
    st->SetExcavateExtra(true);
    st->SetExcavateSlope(true);
    st->MakeObject();
    EXPECT_GT(Volume(*dig), bare);
    EXPECT_GT(Volume(*lev), plan * ElementBuilding::kLeveling);
    EXPECT_LT(Bounds(*lev).x1, Bounds(Body(st)).x1 - 99);

    // An ordinary floor has none.
    SSpiralStaircase* up = Make(ordinary);
    up->SetEarthWork(true);
    up->MakeObject();
    for (int kind = 1; kind <= 3; ++kind) EXPECT_TRUE(up->GetObjectW(kind)->IsEmpty()) << kind;
}

}  // namespace
