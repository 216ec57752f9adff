// The opening's cutting solid and finish reveals: extent with the
// clearances and the recess, the sloped sill of a drain board, which wall
// face inside-out and mirrored select, the formwork flags of the reveal
// faces, and the prism of round openings.
#include <gtest/gtest.h>

#include <cmath>

#include "material/opening/tests/opening_fixture.h"
#include "material/wall/tests/bearingwall_test.h"

using namespace openingtest;
using elementfixture::Bounds;
using elementfixture::CountFaces;
using elementfixture::Volume;

namespace {

struct Solid : ::testing::Test {
    OpeningBuilding b;
    SNormalWall* wall = nullptr;
    void SetUp() override { wall = b.Straight(b.wall); }
    static const SObject& Body(SOpening* o) {
        o->MakeObject();
        return *o->GetObjectW(0);
    }
    // The lowest level of the solid's points at the plan offset y across the wall.
    static double LowestAt(const SObject& s, double y) {
        double z = 1e300;
        for (INT_PTR f = 0; f < s.m_faces.GetSize(); ++f)
            for (int k = 0; k < static_cast<int>(s.m_faces[f].GetSize()); ++k) {
                const GPoint3d& p = s.m_faces[f].GetPoint(k);
                if (std::fabs(p.y - y) < 1e-6) z = std::fmin(z, p.z);
            }
        return z;
    }
    // Flat faces in the lower half of the solid (the sill) that take
    // formwork, or do not.
    static int SillFaces(const SObject& s, int calculate) {
        const SRect3d all = Bounds(s);
        int n = 0;
        for (INT_PTR f = 0; f < s.m_faces.GetSize(); ++f) {
            const SFace& face = s.m_faces[f];
            const bool low = elementfixture::FaceBounds(face).z2 < (all.z1 + all.z2) / 2.0;
            if (std::fabs(face.m_normal.z) > 0.5 && low && face.IsCalculate() == (calculate != 0)) ++n;
        }
        return n;
    }
};

TEST_F(Solid, RectangularCutReachesBeyondBothFacesByTheGaps) {
    SOpening* o = b.Place(b.window, 1000, 50);
    const SObject& s = Body(o);
    ASSERT_FALSE(s.IsEmpty());
    EXPECT_EQ(s.m_baseParts, 19);
    EXPECT_EQ(CountFaces(s, 5), static_cast<int>(s.m_faces.GetSize()));  // all reveals
    const SRect3d r = Bounds(s);
    EXPECT_NEAR(r.x1, 550 - 15, 1e-6);
    EXPECT_NEAR(r.x2, 1450 + 15, 1e-6);
    EXPECT_NEAR(r.y1, -150, 1e-6);
    EXPECT_NEAR(r.y2, 150, 1e-6);
    EXPECT_NEAR(r.z1, 800 - 90, 1e-6);
    EXPECT_NEAR(r.z2, 2000 + 20, 1e-6);
    EXPECT_NEAR(Volume(s), 930.0 * 300 * 1310, 1e-3);
    for (INT_PTR f = 0; f < s.m_faces.GetSize(); ++f) EXPECT_FALSE(s.m_faces[f].IsDecorated());
}

TEST_F(Solid, HeadFollowsTheOuterGapWithoutARecess) {
    SOpening* o = b.Place(b.window, 1000, 50);
    o->m_dTopOuterGap = 30;  // as loaded beside an inner gap of 20
    EXPECT_NEAR(Bounds(Body(o)).z2, 2030, 1e-6);
}

TEST_F(Solid, RecessWidensTheNearPartByTheBlanks) {
    SOpening* o = b.Place(b.window, 1000, 50);
    ASSERT_TRUE(o->SetDepth(50));
    ASSERT_TRUE(o->SetTopBlank(10));
    ASSERT_TRUE(o->SetSideBlank(5));
    const SObject& s = Body(o);
    // Recess from the near range (-150 across) to 50 in: 100 across, 940 along,
    // 1320 high; the rest 200 across, 930 along, 1310 high.
    EXPECT_NEAR(Volume(s), 100.0 * 940 * 1320 + 200.0 * 930 * 1310, 1e-3);
    const SRect3d r = Bounds(s);
    EXPECT_NEAR(r.x1, 550 - 20, 1e-6);
    EXPECT_NEAR(r.z2, 2030, 1e-6);
    // The wider part lies on the near face (y > 0 with the wall running along +x).
    double nearTop = -1e300, farTop = -1e300;
    for (INT_PTR f = 0; f < s.m_faces.GetSize(); ++f)
        for (int k = 0; k < static_cast<int>(s.m_faces[f].GetSize()); ++k) {
            const GPoint3d& p = s.m_faces[f].GetPoint(k);
            if (p.y > 100) nearTop = std::fmax(nearTop, p.z);
            if (p.y < -100) farTop = std::fmax(farTop, p.z);
        }
    EXPECT_NEAR(nearTop, 2030, 1e-6);
    EXPECT_NEAR(farTop, 2020, 1e-6);

    o->SetInsideOut(true);
    const SObject& flipped = Body(o);
    nearTop = farTop = -1e300;
    for (INT_PTR f = 0; f < flipped.m_faces.GetSize(); ++f)
        for (int k = 0; k < static_cast<int>(flipped.m_faces[f].GetSize()); ++k) {
            const GPoint3d& p = flipped.m_faces[f].GetPoint(k);
            if (p.y > 100) nearTop = std::fmax(nearTop, p.z);
            if (p.y < -100) farTop = std::fmax(farTop, p.z);
        }
    EXPECT_NEAR(nearTop, 2020, 1e-6);
    EXPECT_NEAR(farTop, 2030, 1e-6);
}

TEST_F(Solid, DrainBoardSlopesTheSillAcrossTheWall) {
    SOpening* o = b.Place(b.window, 1000, 50);
    ASSERT_TRUE(o->SetDrainBoard(30));
    // 30 over 200: 7.5 above the gap 50 outside the near face, 37.5 below it outside the far one.
    const SObject& s = Body(o);
    EXPECT_NEAR(LowestAt(s, 150), 710 + 7.5, 1e-6);
    EXPECT_NEAR(LowestAt(s, -150), 710 - 37.5, 1e-6);

    o->SetInsideOut(true);
    const SObject& flipped = Body(o);
    EXPECT_NEAR(LowestAt(flipped, -150), 710 + 7.5, 1e-6);
    EXPECT_NEAR(LowestAt(flipped, 150), 710 - 37.5, 1e-6);

    // Inside out and mirrored: as neither.
    o->Mirroring(*o, GPoint3d(), GPoint3d(), GVector3d());
    const SObject& both = Body(o);
    EXPECT_NEAR(LowestAt(both, 150), 710 + 7.5, 1e-6);
    EXPECT_NEAR(LowestAt(both, -150), 710 - 37.5, 1e-6);
}

TEST_F(Solid, WallPlacementAndExtrasSetTheFaces) {
    wall->m_nBasePosition = 0;
    wall->m_dExtraLeft = 20;
    wall->m_dExtraRight = 10;
    SOpening* o = b.Place(b.window, 1000, 50);
    const SRect3d r = Bounds(Body(o));
    // Across from -t - eL - 50 to eR + 50 along the right-hand normal (0, -1).
    EXPECT_NEAR(r.y1, -60, 1e-6);
    EXPECT_NEAR(r.y2, 270, 1e-6);
}

TEST(BearingHost, UpperExtrasWidenTheCutAndFlattenTheDrainBoard) {
    struct Building : bearingwalltest::WallBuilding {
        DWORD window = Row(u"AW1", SRect2d(-450, -2000, 450, -800));
        DWORD Row(const char16_t* name, const SRect2d& r) {
            const DWORD id = list.m_Opening.Add(name, 0);
            list.m_Opening.GetData(id)->SetRect(r);
            return id;
        }
    } b;
    SBearingWall* w = b.Straight();
    ASSERT_TRUE(w->SetExtraLeft(10));
    ASSERT_TRUE(w->SetExtraRight(20));
    ASSERT_TRUE(w->SetExtraUpperLeft(30));
    ASSERT_TRUE(w->SetExtraUpperRight(5));
    auto* o = b.Add<SOpening>(b.f1, b.window);
    ASSERT_EQ(o->New(GPoint3d(1000, 0, 0)), 1u);
    ASSERT_TRUE(o->SetDrainBoard(25));
    o->MakeObject();
    const SObject& s = *o->GetObjectW(0);
    const SRect3d r = Bounds(s);
    // Near face -100 - 30, far face 100 + 20, each 50 farther; y = -w.
    EXPECT_NEAR(r.y2, 180, 1e-6);
    EXPECT_NEAR(r.y1, -170, 1e-6);
    // 25 over 250 across: 5 above the gap outside the near face.
    EXPECT_NEAR(Solid::LowestAt(s, 180), 710 + 5, 1e-6);
    EXPECT_NEAR(Solid::LowestAt(s, -170), 710 - 25 - 5, 1e-6);
}

TEST_F(Solid, SillTakesFormworkByWidthAndHeightAboveTheFloor) {
    struct Case {
        DWORD type;
        bool lid;
        bool sillCounts;
    } cases[] = {
        {b.window, false, true},  // 900 wide at 800
        {b.wide, false, false},   // 1800 wide
        {b.low, false, false},    // 150 above the floor
        {b.low, true, true},
        {b.wide, true, true},
    };
    SOpening* o = nullptr;
    for (const Case& c : cases) {
        o = b.Place(c.type, 1000, 50);  // its bottom from the type row
        o->SetLid(c.lid);
        const SObject& s = Body(o);
        EXPECT_GT(SillFaces(s, c.sillCounts), 0) << c.type << c.lid;
        EXPECT_EQ(SillFaces(s, !c.sillCounts), 0) << c.type << c.lid;
    }
    // Side faces follow the side flag.
    o->SetSide(false);
    EXPECT_EQ(CountFaces(Body(o), 5, 1), SillFaces(*o->GetObjectW(0), 1));
}

TEST_F(Solid, RectangleAroundACornerStaysClosed) {
    OpeningBuilding c;
    c.Put(c.f1, c.wall, {{0, 0, 3000, 0}, {4000, 0, 3000, 0}, {4000, 3000, 3000, 0}});
    SOpening* o = c.Place(c.window, 3800, 0);
    const SObject& s = Body(o);
    // The band mitred round the corner: 650 + 250 of opening, the gaps beyond.
    const double along = 650 + 15 + 250 + 15;
    EXPECT_NEAR(Volume(s), along * 300 * 1310, 1.0);
    const SRect3d r = Bounds(s);
    EXPECT_NEAR(r.x2, 4150, 1e-6);
    EXPECT_NEAR(r.y2, 250 + 15, 1e-6);
}

TEST_F(Solid, RectangleAlongAnArcFollowsIt) {
    OpeningBuilding c;
    SNormalWall* w = c.Put(c.f1, c.wall, {{0, 0, 3000, 0}, {4000, 0, 3000, 0}});
    w->GetFrame().InsertCircle(0, GPoint2d(2000, -2000), w->GetBase());
    const GFrame2d line = w->GetWallFrame();
    const GPoint2d mid = line.GetPosition(0, line.GetLineLength(0) / 2.0);
    SOpening* o = c.Place(c.window, mid.x, mid.y);
    const GFrame2d& f = o->GetFrame();
    ASSERT_EQ(f.GetSize(), 2);
    EXPECT_TRUE(f.IsCircle(0));
    EXPECT_NEAR(f.GetLineLength(0), 900, 1e-6);
    const SObject& s = Body(o);
    ASSERT_FALSE(s.IsEmpty());
    EXPECT_GT(elementfixture::CountFaces(s, 5), 8);
    // About the straight band's volume: the inner and outer arcs balance out.
    EXPECT_NEAR(Volume(s), 930.0 * 300 * 1310, 930.0 * 300 * 1310 * 0.02);
}

TEST_F(Solid, FinishRevealsOnlyAboveHalfASquareMetre) {
    SOpening* o = b.Place(b.small, 1000, 50);
    SObject reveal;
    o->MakeObject(&reveal, 0, 1);
    EXPECT_TRUE(reveal.IsEmpty());
    o->SetListID(b.large);
    o->MakeObject(&reveal, 0, 1);
    ASSERT_FALSE(reveal.IsEmpty());
    EXPECT_EQ(CountFaces(reveal, 5, 1), 0);
    for (INT_PTR f = 0; f < reveal.m_faces.GetSize(); ++f) EXPECT_TRUE(reveal.m_faces[f].IsDecorated());
    const SRect3d r = Bounds(reveal);
    EXPECT_NEAR(r.z1, 800, 1e-6);
    EXPECT_NEAR(r.z2, 1400, 1e-6);
    EXPECT_NEAR(r.x1, 500, 1e-6);
    EXPECT_NEAR(r.x2, 1500, 1e-6);
    // Other flags build nothing.
    SObject none;
    o->MakeObject(&none, 0, 2);
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(Solid, WithoutHostOrTypeTheSolidIsEmpty) {
    auto* lone = b.Add<SOpening>(b.f1, b.window);
    lone->MakeObject();
    EXPECT_TRUE(lone->GetObjectW(0)->IsEmpty());
}

TEST_F(Solid, RoundOpeningIsAPrismThroughTheWall) {
    SOpening* o = b.Place(b.round, 1000, 50);
    const SObject& s = Body(o);
    ASSERT_FALSE(s.IsEmpty());
    const SRect3d r = Bounds(s);
    EXPECT_NEAR(r.x1, 700, 1e-6);
    EXPECT_NEAR(r.x2, 1300, 1e-6);
    EXPECT_NEAR(r.y1, -150, 1e-6);
    EXPECT_NEAR(r.y2, 150, 1e-6);
    EXPECT_NEAR(r.z1, 500, 1e-6);
    EXPECT_NEAR(r.z2, 1100, 1e-6);
    EXPECT_GT(CountFaces(s, 5, 1, 1), 0);  // the curved faces, with the side flag
    for (INT_PTR f = 0; f < s.m_faces.GetSize(); ++f) EXPECT_TRUE(s.m_faces[f].IsDecorated());
    const double volume = Volume(s);
    EXPECT_NEAR(volume, M_PI * 300 * 300 * 300, M_PI * 300 * 300 * 300 * 0.02);

    // No gap, drain board, inside out or mirrored changes it.
    o->SetInsideOut(true);
    o->SetDrainBoard(30);
    o->SetBottomGap(0);
    o->Mirroring(*o, GPoint3d(), GPoint3d(), GVector3d());
    const SRect3d again = Bounds(Body(o));
    EXPECT_NEAR(again.x1, r.x1, 1e-6);
    EXPECT_NEAR(again.y1, r.y1, 1e-6);
    EXPECT_NEAR(again.z1, r.z1, 1e-6);
    EXPECT_NEAR(Volume(*o->GetObjectW(0)), volume, 1e-6);
}

TEST_F(Solid, TurnedOverFreeShapeIsMirroredAboutTheCentre) {
    kivOpeningList* row = b.list.m_Opening.GetData(b.round);
    GFrame2d shape;
    shape.TFrame::Add(GPoint2d(-300, -1000));
    shape.TFrame::Add(GPoint2d(500, -1000));
    shape.TFrame::Add(GPoint2d(500, 0));
    shape.TFrame::Add(GPoint2d(-300, 0));
    shape.SetLoop(true);
    row->SetShape(shape);
    SOpening* o = b.Place(b.round, 2000, 0);
    SRect3d r = Bounds(Body(o));
    EXPECT_NEAR(r.x1, 1700, 1e-6);
    EXPECT_NEAR(r.x2, 2500, 1e-6);
    EXPECT_NEAR(r.z1, 0, 1e-6);
    EXPECT_NEAR(r.z2, 1000, 1e-6);
    o->SetTurnOver(true);
    o->UpdateFrame();
    r = Bounds(Body(o));
    EXPECT_NEAR(r.x1, 1500, 1e-6);
    EXPECT_NEAR(r.x2, 2300, 1e-6);
}

TEST_F(Solid, FreeShapeBottomEdgeRuleOfFinishRevealsFollowsTheRecordDate) {
    kivOpeningList* row = b.list.m_Opening.GetData(b.round);
    GFrame2d shape;
    for (const GPoint2d& p : {GPoint2d(-600, -1500), GPoint2d(600, -1500), GPoint2d(600, -100), GPoint2d(-600, -100)})
        shape.TFrame::Add(p);
    shape.SetLoop(true);
    row->SetShape(shape);
    SOpening* o = b.Place(b.round, 2000, 0);
    o->SetLid(true);
    SObject reveal;
    o->MakeObject(&reveal, 0, 1);
    ASSERT_FALSE(reveal.IsEmpty());
    // A record of now: the sill 100 above the floor takes formwork with the lid flag.
    EXPECT_EQ(CountFaces(reveal, 5, 1), 1);
    // Records from before the rule: no reveal face takes formwork.
    o->m_dtUpdate = COleDateTime(2010, 10, 25, 0, 0, 0);
    o->MakeObject(&reveal, 0, 1);
    EXPECT_FALSE(reveal.IsEmpty());
    EXPECT_EQ(CountFaces(reveal, 5, 1), 0);
    o->SetLid(false);
    o->MakeObject(&reveal, 0, 1);
    EXPECT_EQ(CountFaces(reveal, 5, 1), 0);
}

}  // namespace
