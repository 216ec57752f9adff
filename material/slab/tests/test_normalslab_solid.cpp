// The ordinary slab's solids: the body on plane and circular slopes with
// eaves, taper and extras, and the earthwork solids under it.
#include <gtest/gtest.h>

#include <cmath>

#include "material/slab/slabframe.h"
#include "material/slab/tests/slab_fixture.h"

using namespace slabtest;

namespace {

constexpr int kLid = 0, kBottom = 1, kSide = 2;

struct Solid : ::testing::Test {
    SlabBuilding b;
    const SObject& Body(SNormalSlab* s) {
        s->MakeObject();
        return *s->GetObjectW(0);
    }
    // Every face of the type has all its points within tol of z.
    static bool FacesAt(const SObject& o, int type, double z, double tol = 1e-6) {
        bool any = false;
        for (INT_PTR i = 0; i < o.m_faces.GetSize(); ++i) {
            const SFace& f = o.m_faces[i];
            if (f.m_type != type) continue;
            any = true;
            for (int k = 0; k < static_cast<int>(f.GetSize()); ++k)
                if (std::fabs(f.GetPoint(k).z - z) > tol) return false;
        }
        return any;
    }
};

TEST_F(Solid, FlatRectangleForBothEaves) {
    for (int eaves : {0, 1}) {
        SNormalSlab* s = b.Rect(b.f1, b.s150, 0, 0, 4000, 3000, 500);
        s->SetEavesType(eaves, 0);
        const SObject& o = Body(s);
        EXPECT_NEAR(Volume(o), 4000.0 * 3000.0 * 150.0, 1.0) << eaves;
        EXPECT_EQ(o.m_faces.GetSize(), 6) << eaves;
        EXPECT_EQ(CountFaces(o, kLid, 0, 0), 1);
        EXPECT_EQ(CountFaces(o, kBottom, 1, 0), 1);
        EXPECT_EQ(CountFaces(o, kSide, 1, 0), 4);
        EXPECT_TRUE(FacesAt(o, kLid, 500));
        EXPECT_TRUE(FacesAt(o, kBottom, 350));
        EXPECT_EQ(o.m_baseParts, 11);
        EXPECT_EQ(o.m_elementID, s->GetMaterialID());
    }
    // A mat slab's body carries its own code; the flag argument changes nothing.
    SNormalSlab* m = b.Rect(b.f1, b.mat, 0, 0, 1000, 1000);
    SObject a, c;
    m->MakeObject(&a, 0, 0);
    m->MakeObject(&c, 0, 7);
    EXPECT_EQ(a.m_baseParts, 12);
    EXPECT_NEAR(Volume(a), Volume(c), 1e-6);
}

TEST_F(Solid, SlopingEdgesSquareOrVertical) {
    for (int eaves : {0, 1}) {
        SNormalSlab* s = b.Rect(b.f1, b.s150, 0, 0, 4000, 3000, 0);
        ASSERT_TRUE(s->SetSlopeValue(0.1));  // falls 400 over the 4000 along x
        s->SetEavesType(eaves, 0);
        const SObject& o = Body(s);
        const double h = 1.0 / std::sqrt(1.01);  // n.z of the top plane
        const GVector3d n(0.1 * h, 0.0, h);
        for (INT_PTR i = 0; i < o.m_faces.GetSize(); ++i) {
            const SFace& f = o.m_faces[i];
            if (f.m_type == kSide)
                EXPECT_NEAR(eaves == 0 ? f.m_normal * n : f.m_normal.z, 0.0, 1e-9) << eaves;
            if (f.m_type == kLid)
                for (int k = 0; k < static_cast<int>(f.GetSize()); ++k)
                    EXPECT_NEAR(f.GetPoint(k).z, -0.1 * f.GetPoint(k).x, 1e-6);
        }
        // 150 across the slope; vertical edges keep the plan area exactly.
        if (eaves == 1) EXPECT_NEAR(Volume(o), 4000.0 * 3000.0 * 150.0 / h, 1.0);
    }
}

TEST_F(Solid, TaperedTypes) {
    // 200 at the start side (x 0), 100 at the far side (x 4000); a level top at 0.
    for (int eaves : {0, 1}) {
        SNormalSlab* s = b.Rect(b.f1, b.s200, 0, 0, 4000, 3000, 0);
        s->SetEavesType(eaves, 0);
        const SObject& o = Body(s);
        EXPECT_NEAR(Volume(o), 4000.0 * 3000.0 * 150.0, 1.0);
        EXPECT_TRUE(FacesAt(o, kBottom, -200)) << eaves;  // underside parallel to the top
        const SRect3d r = Bounds(o);
        EXPECT_NEAR(r.z2, 0.0, 1e-6);
        for (INT_PTR i = 0; i < o.m_faces.GetSize(); ++i) {
            const SFace& f = o.m_faces[i];
            if (f.m_type != kLid) continue;
            for (int k = 0; k < static_cast<int>(f.GetSize()); ++k)
                EXPECT_NEAR(f.GetPoint(k).z, -f.GetPoint(k).x / 40.0, 1e-6);  // falls 100 over 4000
        }
        // Tapered type 1 keeps the top and raises the lower face; the lid
        // polygon lies on the lower face.
        s->SetTaperedType(1);
        const SObject& t = Body(s);
        EXPECT_NEAR(Volume(t), 4000.0 * 3000.0 * 150.0, 1.0);
        EXPECT_NEAR(Bounds(t).z2, 0.0, 1e-6);
        EXPECT_NEAR(Bounds(t).z1, -200.0, 1e-6);
    }
}

TEST_F(Solid, ExtrasFollowTheExtrasFlag) {
    for (int eaves : {0, 1}) {
        SNormalSlab* s = b.Rect(b.f1, b.s150, 0, 0, 4000, 3000, 0);
        s->SetEavesType(eaves, 0);
        s->SetExtraTop(20);
        s->SetExtraBottom(30);
        const SObject& o = Body(s);
        EXPECT_NEAR(Bounds(o).z2, 20.0, 1e-6);
        EXPECT_NEAR(Bounds(o).z1, -180.0, 1e-6);
        SObject plain;
        s->MakeObject(&plain, 0, 0, false);
        EXPECT_NEAR(Bounds(plain).z2, 0.0, 1e-6);
        EXPECT_NEAR(Bounds(plain).z1, -150.0, 1e-6);
        EXPECT_NEAR(Volume(plain), 4000.0 * 3000.0 * 150.0, 1.0);
    }
}

TEST_F(Solid, ArcEdgesGiveCurvedSides) {
    for (int eaves : {0, 1}) {
        SNormalSlab* s = b.Rect(b.f1, b.s150, 0, 0, 4000, 3000, 0);
        s->SetEavesType(eaves, 0);
        ASSERT_TRUE(s->SetCurve(0x1000001, GPoint3d(5000, 1500, 0)));
        const SObject& o = Body(s);
        EXPECT_GT(CountFaces(o, kSide, 1, 1), 3) << eaves;
        EXPECT_EQ(CountFaces(o, kSide, 1, 0), 3) << eaves;
        const SRect3d r = Bounds(o);
        EXPECT_NEAR(r.x2, 5000.0, 1.0);
        EXPECT_GT(Volume(o), 4000.0 * 3000.0 * 150.0);
    }
}

TEST_F(Solid, NoScheduleRowLeavesTheSolidsEmpty) {
    SNormalSlab* s = b.Rect(b.fSL, b.s150, 0, 0, 4000, 3000, 0);
    s->SetEarthWork(true);
    s->m_dwListID = 0x1234;
    s->MakeObject();
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(s->GetObjectW(k)->IsEmpty()) << k;
        EXPECT_EQ(s->GetObjectW(k)->m_elementID, s->GetMaterialID());
    }
}

TEST_F(Solid, CircularSlopeShell) {
    // P1 (0, 500, 0) and P2 (2000, 500, 200): a trough of radius 10100.
    SNormalSlab* s = b.Rect(b.f1, b.s150, -2000, 0, 2000, 1000, 0);
    s->m_SlopePoint1 = LPoint3d(0, 500, 0, static_cast<int>(kNone));
    s->m_SlopePoint2 = LPoint3d(2000, 500, 200, static_cast<int>(kNone));
    s->SetSlopeType(1);
    EXPECT_NEAR(s->GetSlopeValue(), -10100.0, 1e-9);
    const SObject& o = Body(s);
    EXPECT_GT(CountFaces(o, kLid, 0, 1), 0);
    EXPECT_GT(CountFaces(o, kBottom, 1, 1), 0);
    const GPoint3d c(0, 500, 10100);
    for (INT_PTR i = 0; i < o.m_faces.GetSize(); ++i) {
        const SFace& f = o.m_faces[i];
        if (f.m_form != 1 || (f.m_type != kLid && f.m_type != kBottom)) continue;
        const double want = f.m_type == kLid ? 10100.0 : 10250.0;  // the slab lies outside a trough's circle
        // On the circle, or inside on a chord of one 10-degree step.
        for (int k = 0; k < static_cast<int>(f.GetSize()); ++k) {
            const GPoint3d p = f.GetPoint(k);
            const double dist = std::hypot(p.x - c.x, p.z - c.z);
            EXPECT_LE(dist, want + 1e-6);
            EXPECT_GE(dist, want * std::cos(5.0 * kGeomPi / 180.0) - 1e-6);
        }
    }
    // About area x 150 (the thickness is measured along the radius).
    EXPECT_NEAR(Volume(o), 4000.0 * 1000.0 * 150.0, 4000.0 * 1000.0 * 150.0 * 0.01);
    // Earthwork solids are never built on a curved top, whatever the bits say.
    SNormalSlab* e = b.Rect(b.fSL, b.s150, -2000, 0, 2000, 1000, 0);
    e->SetEarthWork(true);
    e->m_SlopePoint2 = LPoint3d(2000, 500, 200, static_cast<int>(kNone));
    e->SetSlopeType(1);
    e->MakeObject();
    EXPECT_FALSE(e->GetObjectW(0)->IsEmpty());
    for (int k = 1; k < 4; ++k) {
        SObject x;
        e->MakeObject(&x, k, 0);
        EXPECT_TRUE(x.IsEmpty()) << k;
    }
}

TEST_F(Solid, DegenerateSlopesBuildALevelSlab) {
    // Slope points one above the other, and a circular slope without rise.
    SNormalSlab* a = b.Rect(b.f1, b.s150, 0, 0, 4000, 3000, 0);
    a->m_SlopePoint2 = a->m_SlopePoint1;
    a->m_SlopePoint2.z -= 100;
    SNormalSlab* c = b.Rect(b.f1, b.s150, 0, 0, 4000, 3000, 0);
    c->SetSlopeType(1);
    for (SNormalSlab* s : {a, c}) {
        const SObject& o = Body(s);
        EXPECT_NEAR(Volume(o), 4000.0 * 3000.0 * 150.0, 1.0);
        EXPECT_TRUE(FacesAt(o, kLid, 0));
    }
}

TEST(CircularSampling, AnglesFromNinetyDegrees) {
    const double r = 10100.0, deg = kGeomPi / 180.0;
    const double t0 = kGeomPi + std::asin(-2000.0 / r), t1 = kGeomPi + std::asin(2000.0 / r);
    const std::vector<double> a = slabgeom::CircularSampleAngles(t0, t1, 10.0 * deg);
    ASSERT_EQ(a.size(), 5u);
    const double want[] = {168.58, 170, 180, 190, 191.42};
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i] / deg, want[i], 0.005) << i;
    // A start on a step is not sampled twice.
    const std::vector<double> b = slabgeom::CircularSampleAngles(170 * deg, 185 * deg, 10.0 * deg);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_NEAR(b[1] / deg, 180, 1e-9);
}

// ---- earthwork ----

struct Earthwork : Solid {
    // 4000 x 3000 at top z on the SL floor (excavation GL 0), earthwork on.
    SNormalSlab* Slab(double z) {
        SNormalSlab* s = b.Rect(b.fSL, b.s150, 0, 0, 4000, 3000, z);
        s->SetEarthWork(true);
        s->MakeObject();
        return s;
    }
};

TEST_F(Earthwork, LayersUnderTheSlab) {
    SNormalSlab* s = Slab(0);
    const SObject& lev = *s->GetObjectW(2);
    const SObject& stone = *s->GetObjectW(3);
    EXPECT_NEAR(Bounds(lev).z2, -150, 1e-6);
    EXPECT_NEAR(Bounds(lev).z1, -200, 1e-6);
    EXPECT_NEAR(Bounds(stone).z2, -200, 1e-6);
    EXPECT_NEAR(Bounds(stone).z1, -260, 1e-6);
    EXPECT_NEAR(Volume(lev), 4000.0 * 3000.0 * 50.0, 1.0);
    EXPECT_NEAR(Volume(stone), 4000.0 * 3000.0 * 60.0, 1.0);
    EXPECT_EQ(CountFaces(stone, kSide, 1), 4);  // the side flag
    EXPECT_EQ(lev.m_baseParts, 11);
    EXPECT_NEAR(Bounds(lev).x1, 0, 1e-6);
    EXPECT_NEAR(Bounds(lev).x2, 4000, 1e-6);

    s->SetLevelingConcrete(false);
    s->MakeObject();
    EXPECT_TRUE(s->GetObjectW(2)->IsEmpty());
    EXPECT_NEAR(Bounds(*s->GetObjectW(3)).z2, -150, 1e-6);
    EXPECT_NEAR(Bounds(*s->GetObjectW(3)).z1, -210, 1e-6);
}

TEST_F(Earthwork, ExtraWidthWidensTheLayers) {
    SNormalSlab* s = Slab(0);
    s->SetExcavateExtra(true);
    s->MakeObject();
    const SObject& lev = *s->GetObjectW(2);
    const SRect3d r = Bounds(lev);
    EXPECT_NEAR(r.x1, -100, 1e-6);
    EXPECT_NEAR(r.y1, -100, 1e-6);
    EXPECT_NEAR(r.x2, 4100, 1e-6);
    EXPECT_NEAR(r.y2, 3100, 1e-6);
    EXPECT_NEAR(Volume(lev), 4200.0 * 3200.0 * 50.0, 1.0);
    EXPECT_EQ(CountFaces(lev, kLid, 1), 0);  // widened tops and undersides take no formwork
}

TEST_F(Earthwork, ExcavationFollowsTheOutline) {
    SNormalSlab* s = Slab(-100);
    const SObject& x = *s->GetObjectW(1);
    EXPECT_EQ(x.m_baseParts, 25);
    const SRect3d r = Bounds(x);
    EXPECT_NEAR(r.z1, -360, 1e-6);
    EXPECT_NEAR(r.z2, 0, 1e-6);
    EXPECT_NEAR(r.x1, 0, 1e-6);
    EXPECT_NEAR(Volume(x), 4000.0 * 3000.0 * 360.0, 1.0);
    EXPECT_EQ(CountFaces(x, -1, 1), 0);
}

TEST_F(Earthwork, ExcavationPitSetBacks) {
    b.list.m_UnderConcrete.SetWorkAreaSlope(1, 0.5);  // up to 2000 deep: 300 wide, slope 0.5
    struct Case {
        bool extra, slope;
        double atGL, atBottom;
    } cases[] = {{true, true, 480, 300}, {false, true, 180, 0}, {true, false, 300, 300}};
    for (const Case& c : cases) {
        SNormalSlab* s = Slab(-100);
        s->SetExcavateExtra(c.extra);
        s->SetExcavateSlope(c.slope);
        s->MakeObject();
        const SObject& x = *s->GetObjectW(1);
        const SRect3d r = Bounds(x);
        EXPECT_NEAR(r.x1, -c.atGL, 1e-6) << c.extra << c.slope;
        EXPECT_NEAR(r.y2, 3000 + c.atGL, 1e-6);
        EXPECT_NEAR(r.z1, -360, 1e-6);
        for (INT_PTR i = 0; i < x.m_faces.GetSize(); ++i) {
            const SFace& f = x.m_faces[i];
            if (f.m_type != kBottom) continue;
            for (int k = 0; k < static_cast<int>(f.GetSize()); ++k) EXPECT_GE(f.GetPoint(k).x, -c.atBottom - 1e-6);
        }
        EXPECT_EQ(CountFaces(x, -1, 1), 0);
    }
}

TEST_F(Earthwork, NoExcavationAboveTheGroundLevel) {
    b.SetLevels(b.fSL, -500, 0, -400);
    SNormalSlab* s = Slab(-100);  // excavation bottom -360 lies above -400
    EXPECT_TRUE(s->GetObjectW(1)->IsEmpty());
    EXPECT_FALSE(s->GetObjectW(2)->IsEmpty());
}

TEST_F(Earthwork, SlopePointsOutsideTheOutlineEnlargeOnlyThePit) {
    SNormalSlab* s = Slab(-100);
    s->m_SlopePoint2 = LPoint3d(6000, 1500, -100, static_cast<int>(kNone));
    s->SetExcavateSlope(true);
    s->MakeObject();
    EXPECT_GT(Bounds(*s->GetObjectW(1)).x2, 6000.0);
    EXPECT_NEAR(Bounds(*s->GetObjectW(2)).x2, 4000.0, 1e-6);
}

}  // namespace
