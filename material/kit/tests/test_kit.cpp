// The shared element kit: handle lists and command numbers, option bits of
// the families, section reference points and placement, mitres and the
// sweep frame, working space, and the shared building fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "material/kit/mitre.h"
#include "material/kit/options.h"
#include "material/kit/pickids.h"
#include "material/kit/section.h"
#include "material/kit/tests/element_fixture.h"
#include "material/kit/workarea.h"
#include "object/gframe2d.h"
#include "object/gframe3d.h"

namespace {

std::vector<DWORD> V(const SArray<DWORD>& a) {
    std::vector<DWORD> v;
    for (int i = 0; i < static_cast<int>(a.GetSize()); ++i) v.push_back(a[i]);
    return v;
}

void ExpectNear(const GPoint2d& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-6);
    EXPECT_NEAR(p.y, y, 1e-6);
}

}  // namespace

TEST(KitPickIDs, VertexPassLineAndRanges) {
    GFrame3d g;
    g.SetLoop(false);
    g.Add(GPoint3d(0, 0, 0));
    g.Add(GPoint3d(1000, 0, 0));
    g.Add(GPoint3d(1000, 1000, 0));
    g.InsertCircle(1, GPoint3d(1300, 500, 0));
    SArray<DWORD> ids;
    kit::AddVertexIDs(ids, g);
    EXPECT_EQ(V(ids), (std::vector<DWORD>{0, 2, 3, 4}));
    ids.RemoveAll();
    kit::AddVertexThenPassIDs(ids, g, 0x400000);
    EXPECT_EQ(V(ids), (std::vector<DWORD>{0x400000, 0x400002, 0x400004, 0x400003}));
    ids.RemoveAll();
    kit::AddLineIDs(ids, g.GetLineSize());
    kit::AddRangeIDs(ids, 0x800000, 2);
    EXPECT_EQ(V(ids), (std::vector<DWORD>{0x1000000, 0x1000001, 0x800000, 0x800001}));
}

TEST(KitPickIDs, MenuCommandsByHandle) {
    struct Case {
        DWORD id;
        bool arc;
        std::vector<DWORD> want;
    } cases[] = {
        {0, false, {32801, 32782}},
        {2, false, {32801, 32782}},
        {1, false, {32782}},  // a pass point
        {0x800000, false, {32782}},
        {0x1000000, false, {32800, 32802, 32782}},
        {0x1000001, true, {32800, 32802, 32803, 32782}},
        {0x3000000, false, {32782}},
    };
    for (const Case& c : cases) EXPECT_EQ(V(kit::MenuIDs(c.id, c.arc)), c.want) << std::hex << c.id;
}

TEST(KitOptions, FamiliesPlaceTheirBitsApart) {
    using kit::Option;
    using kit::OptionFamily;
    struct Case {
        OptionFamily family;
        Option option;
        int bit;
    } cases[] = {
        {OptionFamily::ColumnGirder, Option::SlopeExcavation, 18},
        {OptionFamily::ColumnGirder, Option::Mirrored, 21},
        {OptionFamily::ColumnGirder, Option::Rubble, -1},
        {OptionFamily::Foundation, Option::Rubble, 18},
        {OptionFamily::Foundation, Option::LevelingConcrete, 21},
        {OptionFamily::Foundation, Option::Mirrored, 22},
        {OptionFamily::BearingWall, Option::LevelingConcrete, 20},
        {OptionFamily::Excavation, Option::ExtraExcavation, 16},
        {OptionFamily::Excavation, Option::SlopeExcavation, 17},
        {OptionFamily::Excavation, Option::EarthWork, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(kit::OptionBit(c.family, c.option), c.bit);
}

TEST(KitOptions, TestsNeedTheEarthworkBitAndSettersReportChange) {
    using kit::Option;
    using kit::OptionFamily;
    DWORD flag = 0x1E0000;  // bits 17 to 20 as the constructors preset them
    EXPECT_FALSE(kit::TestOption(flag, OptionFamily::ColumnGirder, Option::BrokenStone));
    EXPECT_TRUE(kit::TestOptionBit(flag, OptionFamily::ColumnGirder, Option::BrokenStone));
    EXPECT_TRUE(kit::SetOptionBit(flag, OptionFamily::ColumnGirder, Option::EarthWork, true));
    EXPECT_TRUE(kit::TestOption(flag, OptionFamily::ColumnGirder, Option::BrokenStone));
    EXPECT_FALSE(kit::SetOptionBit(flag, OptionFamily::ColumnGirder, Option::EarthWork, true));
    EXPECT_FALSE(kit::SetOptionBit(flag, OptionFamily::ColumnGirder, Option::Rubble, true));
    EXPECT_TRUE(kit::SetOptionBit(flag, OptionFamily::ColumnGirder, Option::Mirrored, true));
    EXPECT_EQ(flag, 0x3F0000u);
    // The excavation has no earthwork bit: its options stand alone.
    EXPECT_TRUE(kit::TestOption(0x20000, OptionFamily::Excavation, Option::SlopeExcavation));
}

TEST(KitSection, ReferencePointsTurnWithTheAngleAndSitOnTheBase) {
    const SRect2d r(-300, -200, 300, 200);
    ExpectNear(kit::SectionPoint(r, SRadian(), 0), -300, -200);
    ExpectNear(kit::SectionPoint(r, SRadian(), 3), 300, 200);
    ExpectNear(kit::SectionPoint(r, SRadian(), 4), 0, -200);
    ExpectNear(kit::SectionPoint(r, SRadian(), 6), 300, 0);
    ExpectNear(kit::SectionPoint(r, SRadian(), 8), 0, 0);
    ExpectNear(kit::SectionPoint(r, SRadian(90.0), 1), 200, 300);
    // Base position 0: the corner lies on the axis point, the centre off it.
    const GPoint3d v0(1000, 2000, 50);
    const GPoint3d c0 = kit::SectionReferencePoint(v0, r, SRadian(), 0, 0);
    EXPECT_NEAR(c0.x, 1000, 1e-9);
    EXPECT_NEAR(c0.z, 50, 1e-9);
    const GPoint3d c8 = kit::SectionReferencePoint(v0, r, SRadian(), 0, 8);
    EXPECT_NEAR(c8.x, 1300, 1e-9);
    EXPECT_NEAR(c8.y, 2200, 1e-9);
    EXPECT_NEAR(c8.z, 50, 1e-9);
}

TEST(KitSection, PlacementAndMirroring) {
    GFrame2d f;
    f.Add(GPoint2d(0, 0));
    f.Add(GPoint2d(300, 0));
    f.Add(GPoint2d(300, 100));
    f.SetLoop(true);
    const SRect2d r = kit::OutlineRect(f);
    EXPECT_DOUBLE_EQ(r.right, 300);
    // Base position 3 (x2, y2) goes to the axis point, then the outline turns 90°.
    const GFrame2d placed = kit::PlaceSection(f, r, 3, SRadian(90.0), GPoint2d(10, 20));
    ExpectNear(placed.GetPoint(0), 10 + 100, 20 - 300);
    ExpectNear(placed.GetPoint(1), 10 + 100, 20);
    // Mirrored in a floor base at the origin: x becomes -x.
    GBase base;
    base[0] = GPoint3d(0, 0, 0);
    base[1] = GPoint3d(0, 0, 3000);
    const SRect2d m = kit::OutlineRect(kit::MirrorSection(f, base));
    EXPECT_NEAR(m.left, -300, 1e-6);
    EXPECT_NEAR(m.right, 0, 1e-6);
    EXPECT_NEAR(m.bottom, 100, 1e-6);
    EXPECT_TRUE(kit::OutlineRect(GFrame2d()).IsRectNull());
}

TEST(KitMitre, FactorBisectorAndGuard) {
    EXPECT_DOUBLE_EQ(kit::MitreFactor(1.0), 1.0);
    EXPECT_NEAR(kit::MitreFactor(0.0), std::sqrt(2.0), 1e-12);
    EXPECT_DOUBLE_EQ(kit::MitreFactor(-1.0), 1.0);  // reversed: no mitre
    const kit::Mitre2d m = kit::MitreOf(GVector2d(1, 0), GVector2d(0, 1));
    EXPECT_NEAR(m.dir.x, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(m.dir.y, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(m.fac, std::sqrt(2.0), 1e-12);
    const kit::Mitre2d back = kit::MitreOf(GVector2d(1, 0), GVector2d(-1, 0));
    EXPECT_DOUBLE_EQ(back.dir.x, 1.0);
    EXPECT_DOUBLE_EQ(back.fac, 1.0);
    const kit::Mitre3d t = kit::MitreOf(GVector3d(0, 0, 1), GVector3d(1, 0, 0));
    EXPECT_NEAR(t.dir.x, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(t.fac, std::sqrt(2.0), 1e-12);
}

TEST(KitMitre, SweepFrameKeepsOffsetsSquareToBothEdges) {
    // An L: along +x then +y. Right-hand normals: (0, -1) then (1, 0).
    GFrame3d g;
    g.SetLoop(false);
    g.Add(GPoint3d(0, 0, 0));
    g.Add(GPoint3d(1000, 0, 0));
    g.Add(GPoint3d(1000, 1000, 0));
    const kit::SweepFrame s(g);
    ASSERT_EQ(s.GetSize(), 3);
    EXPECT_NEAR(s.dir[0].y, -1.0, 1e-12);
    EXPECT_DOUBLE_EQ(s.fac[0], 1.0);
    EXPECT_NEAR(s.dir[2].x, 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(s.fac[2], 1.0);
    const std::vector<kit::CrossLine> lines = s.CrossLines(g, 0);
    ASSERT_EQ(lines.size(), 2u);
    // 100 to the right at the corner: (1100, -100), 100 from both edges.
    const GPoint3d corner = lines[1].Offset(100.0);
    EXPECT_NEAR(corner.x, 1100, 1e-9);
    EXPECT_NEAR(corner.y, -100, 1e-9);
    // A closed square mitres every vertex.
    GFrame3d sq(g);
    sq.Add(GPoint3d(0, 1000, 0));
    sq.SetLoop(true);
    const kit::SweepFrame c(sq);
    EXPECT_NEAR(c.fac[0], std::sqrt(2.0), 1e-12);
    // Inner points of an arc edge take the arc's own normal with factor 1.
    GFrame3d arc;
    arc.SetLoop(false);
    arc.Add(GPoint3d(0, 0, 0));
    arc.Add(GPoint3d(2000, 0, 0));
    arc.InsertCircle(0, GPoint3d(1000, 1000, 0));
    const kit::SweepFrame a(arc);
    const std::vector<kit::CrossLine> al = a.CrossLines(arc, 0);
    ASSERT_GT(al.size(), 3u);
    const kit::CrossLine& mid = al[al.size() / 2];
    EXPECT_DOUBLE_EQ(mid.fac, 1.0);
    EXPECT_NEAR(std::hypot(mid.dir.x, mid.dir.y), 1.0, 1e-9);
    // Radial: the normal is parallel to the line from the centre (1000, 0).
    const double cross = (mid.point.x - 1000) * mid.dir.y - mid.point.y * mid.dir.x;
    EXPECT_NEAR(cross, 0.0, 1e-6);
}

TEST(KitWorkArea, RowsOptionsAndDefaults) {
    elementfixture::ElementBuilding b;
    const SUnderConcreteList* uc = &b.list.m_UnderConcrete;
    struct Case {
        double depth;
        bool extra, slope;
        double w, s;
    } cases[] = {
        {1000, true, true, 300, 0.3},  {200, true, true, 100, 0},  {9000, true, true, 600, 0.6},
        {1000, false, true, 0, 0.3},   {1000, true, false, 300, 0},
    };
    for (const Case& c : cases) {
        const kit::WorkArea w = kit::GetWorkArea(uc, c.depth, c.extra, c.slope);
        EXPECT_DOUBLE_EQ(w.width, c.w) << c.depth;
        EXPECT_DOUBLE_EQ(w.slope, c.s) << c.depth;
    }
    SUnderConcreteList empty;
    const kit::WorkArea none = kit::GetWorkArea(&empty, 1000, true, true);
    EXPECT_DOUBLE_EQ(none.width, 0.0);
    EXPECT_DOUBLE_EQ(none.slope, 0.0);
    EXPECT_DOUBLE_EQ(kit::GetWorkArea(nullptr, 1000, true, true).width, 0.0);
}

TEST(KitFixture, BuildingFloorsSchedulesAndSolidHelpers) {
    elementfixture::ElementBuilding b;
    const SFloor& fl = b.list.m_Floor;
    EXPECT_EQ(fl.GetType(b.f1), 0);
    EXPECT_EQ(fl.GetType(b.fSL), 1);
    EXPECT_EQ(fl.GetType(b.fFnd), 2);
    EXPECT_DOUBLE_EQ(fl.GetBottom(b.fFnd), -1000);
    EXPECT_DOUBLE_EQ(fl.GetExcavationGL(b.fFnd), 0);
    EXPECT_DOUBLE_EQ(fl.GetTop(b.f1), 3000);
    for (DWORD f : {b.f1, b.fSL, b.fFnd}) {
        const kivColumnData* c = b.list.m_Column.GetData(f, b.column);
        ASSERT_NE(c, nullptr);
        EXPECT_DOUBLE_EQ(c->Breadth(), 600);
        EXPECT_GT(c->GetShape().GetSize(), 2);
        const kivGirderData* g = b.list.m_Girder.GetData(f, b.girderEnds);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->GetType(), 1);
        EXPECT_DOUBLE_EQ(g->Width(0), 300);
        EXPECT_DOUBLE_EQ(g->Height(0), 600);
    }
    EXPECT_DOUBLE_EQ(b.list.m_Column.GetData(b.f1, b.column2)->Depth(), 800);
    EXPECT_EQ(b.list.m_Girder.GetData(b.f1, b.girderFull)->GetType(), 0);
    EXPECT_NE(b.list.m_Foundation.GetData(b.foundation)->GetType(), 7);
    EXPECT_EQ(b.list.m_Foundation.GetData(b.foundationStrip)->GetType(), 7);
    EXPECT_DOUBLE_EQ(b.list.m_Wall.GetData(b.wall)->GetThickness(), 200);
    EXPECT_DOUBLE_EQ(b.list.m_UnderConcrete.GetLevelingConcreteThickness(2), 50);
    EXPECT_DOUBLE_EQ(b.list.m_UnderConcrete.GetBrokenStoneThickness(6), 60);

    // A unit box: six faces, volume and bounds from its faces.
    SObject box;
    const double p[8][3] = {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 0},
                            {0, 0, 30}, {10, 0, 30}, {10, 20, 30}, {0, 20, 30}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (int f = 0; f < 6; ++f) {
        GPoints3d pts;
        for (int k : faces[f]) pts.Add(GPoint3d(p[k][0], p[k][1], p[k][2]));
        box.AddFace(pts, SFaceData(f == 0 ? 1 : f == 1 ? 0 : 2, f != 2, f == 3 ? 1 : 0));
    }
    box.Setup();
    EXPECT_EQ(elementfixture::CountFaces(box, 2), 4);
    EXPECT_EQ(elementfixture::CountFaces(box, 2, 1), 3);
    EXPECT_EQ(elementfixture::CountFaces(box, 2, 1, 1), 1);
    EXPECT_EQ(elementfixture::CountFaces(box, -1), 6);
    EXPECT_NEAR(elementfixture::Volume(box), 6000, 1e-6);
    const SRect3d r = elementfixture::Bounds(box);
    EXPECT_DOUBLE_EQ(r.y2, 20);
    EXPECT_DOUBLE_EQ(r.z2, 30);
}
