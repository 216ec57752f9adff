// Filling a building buffer: which faces each display group shows, the loops
// and polygons of a solid's faces, smooth normals of curved faces, the grid
// lines of straight and curved core lines and their bounds, and what Clear
// keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "kivview/buffer/buffersetup.h"
#include "kivview/buffer/setupprogress.h"
#include "material/element/materials.h"
#include "material/grid/coreline.h"
#include "material/grid/curvecoreline.h"
#include "material/lists/list.h"
#include "kivview/buffer/tests/solids_test.h"
#include "object/solid.h"

using namespace kivview;
using namespace kivviewtest;

namespace {

const RandomSource kRandom = [] { return 12345; };

struct Recorder : ISetupProgress {
    int lower = -1, upper = -1;
    std::vector<int> positions;
    void SetRange(int l, int u) override { lower = l, upper = u; }
    void SetPos(int p) override { positions.push_back(p); }
};

}  // namespace

TEST(BufferSetup, FacesShownByGroup)
{
    struct Case {
        int group;
        int type;
        int contact;
        bool shown;
    };
    const Case cases[] = {
        {SBuildingBuffer::kBodies, kFaceLid, 0, true},
        {SBuildingBuffer::kHeapFill, kFaceSide, 25, true},
        {SBuildingBuffer::kRubble, kFaceLid, 3, true},
        // Excavation: not the lid, and only where nothing touches.
        {SBuildingBuffer::kExcavation, kFaceSide, 0, true},
        {SBuildingBuffer::kExcavation, kFaceLid, 0, false},
        {SBuildingBuffer::kExcavation, kFaceBottom, 4, false},
        // Backfill: the lid or a touched face, but never where excavation touches.
        {SBuildingBuffer::kBackFill, kFaceLid, 0, true},
        {SBuildingBuffer::kBackFill, kFaceSide, 4, true},
        {SBuildingBuffer::kBackFill, kFaceSide, 0, false},
        {SBuildingBuffer::kBackFill, kFaceLid, 25, false},
    };
    for (const Case& c : cases) {
        SFace face;
        static_cast<SFaceData&>(face) = Face(c.type, 0, c.contact);
        EXPECT_EQ(IsGroupFace(c.group, face), c.shown) << c.group << " " << c.type << " " << c.contact;
    }
}

TEST(BufferSetup, BoxFacesBecomeOneQuadEach)
{
    SObjects group;
    group.Add(Box(0, 0, 0, 1000, 2000, 3000));
    group.Add(Box(5000, 0, 0, 6000, 1000, 1000));
    SBuildingBuffer buffer;
    buffer.m_apGroups[SBuildingBuffer::kBodies] = &group;
    Recorder progress;
    SetupBufferGeometry(buffer, nullptr, &progress, kRandom);

    EXPECT_EQ(CountFaceCorners(&group), 48);
    EXPECT_EQ(progress.lower, 0);
    EXPECT_EQ(progress.upper, 48);
    ASSERT_FALSE(progress.positions.empty());
    EXPECT_EQ(progress.positions.back(), 48);

    const SPolygonSet& set = buffer.m_aPolygons[SBuildingBuffer::kBodies];
    ASSERT_EQ(set.GetSolidCount(), 2);
    EXPECT_EQ(set.CountPolygons(), 12);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(set.GetFaceCount(i), 6);
        for (int j = 0; j < 6; ++j) {
            const SFacePolygons& f = set.GetFace(i, j);
            const SFace& face = group[i]->m_faces[j];
            EXPECT_EQ(f.loop.GetSize(), 4);
            EXPECT_TRUE(f.loop.normal == face.m_normal);
            ASSERT_EQ(f.polygons.GetSize(), 1);
            EXPECT_EQ(f.polygons[0].GetSize(), 4);
            EXPECT_FALSE(f.IsSmooth());
        }
    }
    for (int g = 1; g < SBuildingBuffer::kGroups; ++g)
        EXPECT_TRUE(buffer.m_aPolygons[g].IsEmpty());
    EXPECT_EQ(buffer.m_aGridLines.GetSize(), 0);
    EXPECT_TRUE(buffer.m_rcGrid.IsRectNull());

    // Clear frees the geometry and keeps the rest.
    buffer.m_dwBuildingID = 7;
    buffer.m_aHiddenFloors.Add(3);
    buffer.Clear();
    EXPECT_TRUE(buffer.m_aPolygons[0].IsEmpty());
    EXPECT_EQ(buffer.m_apGroups[0], &group);
    EXPECT_EQ(buffer.m_dwBuildingID, 7u);
    EXPECT_TRUE(buffer.IsFloorHidden(3));
    EXPECT_FALSE(buffer.IsFloorHidden(4));
    for (int i = 0; i < group.GetSize(); ++i)
        delete group[i];
}

TEST(BufferSetup, ExcavationLeavesOutItsLid)
{
    SObjects group;
    group.Add(Box(0, 0, -2000, 1000, 1000, 0));
    SBuildingBuffer buffer;
    buffer.m_apGroups[SBuildingBuffer::kExcavation] = &group;
    SetupBufferGeometry(buffer, nullptr, nullptr, kRandom);
    const SPolygonSet& set = buffer.m_aPolygons[SBuildingBuffer::kExcavation];
    ASSERT_EQ(set.GetSolidCount(), 1);
    for (int j = 0; j < set.GetFaceCount(0); ++j) {
        const bool lid = group[0]->m_faces[j].m_type == kFaceLid;
        EXPECT_EQ(set.GetFace(0, j).loop.GetSize(), lid ? 0 : 4);
        EXPECT_EQ(set.GetFace(0, j).polygons.GetSize(), lid ? 0 : 1);
    }
    delete group[0];
}

TEST(BufferSetup, CurvedFacesGetSmoothVertexNormals)
{
    // Three faces meeting at the origin: two curved faces 30 degrees apart
    // and a third curved face at right angles to the first.
    SObject solid;
    const GPoint3d o(0, 0, 0);
    const double c30 = std::cos(kGeomPi / 6), s30 = std::sin(kGeomPi / 6);
    solid.AddFace(Points({o, GPoint3d(0, 1000, 0), GPoint3d(1000, 1000, 0), GPoint3d(1000, 0, 0)}),
                  Face(kFaceSide, 1));
    solid.AddFace(Points({o, GPoint3d(1000, 0, 0), GPoint3d(1000, -1000 * c30, -1000 * s30),
                          GPoint3d(0, -1000 * c30, -1000 * s30)}),
                  Face(kFaceSide, 1));
    solid.AddFace(Points({o, GPoint3d(0, 0, 1000), GPoint3d(0, 1000, 1000), GPoint3d(0, 1000, 0)}),
                  Face(kFaceSide, 1));
    solid.AddFace(Points({o, GPoint3d(-1000, 0, 0), GPoint3d(-1000, 1000, 0)}), Face(kFaceSide, 0));
    ASSERT_EQ(solid.m_faces.GetSize(), 4);
    const GVector3d n0(0, 0, 1), n1(0, -s30, c30), n2(1, 0, 0);
    solid.m_faces[0].m_normal = n0;
    solid.m_faces[1].m_normal = n1;
    solid.m_faces[2].m_normal = n2;
    solid.m_faces[3].m_normal = n0;

    SFacePolygons out;
    out.polygons.Add(Points({o, GPoint3d(0, 1000, 0), GPoint3d(1000, 1000, 0), GPoint3d(1000, 0, 0),
                             GPoint3d(5, 5, 5)}));
    MakeVertexNormals(solid, solid.m_faces[0], out);
    ASSERT_EQ(out.normals.size(), 1u);
    ASSERT_EQ(out.normals[0].size(), 5u);
    // The origin and (1000, 0, 0) are shared with face 1 (dot 0.87); face 2
    // is too steep and face 3 is plane.
    const GVector3d shared(n0.x + n1.x, n0.y + n1.y, n0.z + n1.z);
    for (int v : {0, 3}) {
        EXPECT_NEAR(out.normals[0][size_t(v)].x, shared.x, 1e-12);
        EXPECT_NEAR(out.normals[0][size_t(v)].y, shared.y, 1e-12);
        EXPECT_NEAR(out.normals[0][size_t(v)].z, shared.z, 1e-12);
        const GVector3d& u = out.normals[0][size_t(v)];
        EXPECT_NEAR(u.x * u.x + u.y * u.y + u.z * u.z, 1.0, 1e-12);
    }
    // (0, 1000, 0) touches face 2 only; (1000, 1000, 0) no other face; the
    // last vertex is no point of the solid.
    for (int v : {1, 2, 4})
        EXPECT_TRUE(out.normals[0][size_t(v)] == n0) << v;
}

TEST(BufferSetup, CurvedBoxFacesCarryOneNormalPerVertex)
{
    SObjects group;
    group.Add(Box(0, 0, 0, 1000, 1000, 1000, 2));
    SBuildingBuffer buffer;
    buffer.m_apGroups[SBuildingBuffer::kBodies] = &group;
    SetupBufferGeometry(buffer, nullptr, nullptr, kRandom);
    const SPolygonSet& set = buffer.m_aPolygons[0];
    for (int j = 0; j < 6; ++j) {
        const SFacePolygons& f = set.GetFace(0, j);
        ASSERT_TRUE(f.IsSmooth());
        ASSERT_EQ(f.normals.size(), size_t(f.polygons.GetSize()));
        ASSERT_EQ(f.normals[0].size(), size_t(f.polygons[0].GetSize()));
        // Neighbouring box faces are at right angles: nothing is blended.
        for (const GVector3d& n : f.normals[0])
            EXPECT_TRUE(n == group[0]->m_faces[j].m_normal);
    }
    delete group[0];
}

namespace {

struct GridTest : ::testing::Test {
    SList list;
    SMaterials materials;
    DWORD floor = 0;
    void SetUp() override
    {
        floor = list.m_Floor.Add(u"1F");
        materials.Setup(&list);
    }
    SStraightCoreLine* Straight(std::initializer_list<double> spacing)
    {
        auto* m = static_cast<SStraightCoreLine*>(RUNTIME_CLASS(SStraightCoreLine)->CreateObject());
        m->m_dwFloorID = floor;
        materials.Add(m);
        m->New(GPoint3d(1000, 2000, 0));
        m->m_Spacing.RemoveAll();
        for (double s : spacing)
            m->m_Spacing.Add(s);
        return m;
    }
    SCurveCoreLine* Curve(std::initializer_list<double> angles, std::initializer_list<double> radii)
    {
        auto* m = static_cast<SCurveCoreLine*>(RUNTIME_CLASS(SCurveCoreLine)->CreateObject());
        m->m_dwFloorID = floor;
        materials.Add(m);
        m->New(GPoint3d(-3000, 500, 0));
        m->m_Angles.RemoveAll();
        for (double a : angles)
            m->m_Angles.Add(SRadian(a));
        m->m_Radius.RemoveAll();
        for (double r : radii)
            m->m_Radius.Add(r);
        return m;
    }
};

double Distance(const GPoint2d& a, const GPoint2d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

TEST_F(GridTest, StraightLinesFollowTheInnerSpacings)
{
    Straight({0, 6000, 6000});
    SArray<GPoints2d> lines;
    SRect2d bounds;
    MakeGridLines(materials, lines, bounds);
    ASSERT_EQ(lines.GetSize(), 2);
    // Line 0 runs from (1000, 2000) up 10000; line 1 lies 6000 to its right.
    ASSERT_EQ(lines[0].GetSize(), 2);
    ASSERT_EQ(lines[1].GetSize(), 2);
    EXPECT_NEAR(lines[0][0].x, 1000, 1e-9);
    EXPECT_NEAR(lines[0][0].y, 2000, 1e-9);
    EXPECT_NEAR(lines[1][0].x - lines[0][0].x, 6000, 1e-9);
    EXPECT_NEAR(lines[1][1].x - lines[0][1].x, 6000, 1e-9);
    EXPECT_NEAR(lines[1][0].y, lines[0][0].y, 1e-9);
    EXPECT_NEAR(bounds.left, 1000, 1e-9);
    EXPECT_NEAR(bounds.right, 7000, 1e-9);
    EXPECT_NEAR(bounds.top, 2000, 1e-9);
    EXPECT_NEAR(bounds.bottom, 12000, 1e-9);

    // One spacing entry: no line at all, and an empty bounds.
    SMaterials single;
    single.Setup(&list);
    auto* one = static_cast<SStraightCoreLine*>(RUNTIME_CLASS(SStraightCoreLine)->CreateObject());
    one->m_dwFloorID = floor;
    single.Add(one);
    one->New(GPoint3d(0, 0, 0));
    one->m_Spacing.RemoveAll();
    one->m_Spacing.Add(6000);
    MakeGridLines(single, lines, bounds);
    EXPECT_EQ(lines.GetSize(), 0);
    EXPECT_TRUE(bounds.IsRectNull());
}

TEST_F(GridTest, CurvedGridArcsAndRadialLines)
{
    const SCurveCoreLine* c = Curve({0, 90}, {5000, 10000});
    const GPoint2d centre = c->GetCenterPoint();
    const double base = c->GetBase().angle.GetAngle();
    SArray<GPoints2d> lines;
    SRect2d bounds;
    MakeGridLines(materials, lines, bounds);
    // Two angles: no radial line; two radii: one arc at the inner one.
    ASSERT_EQ(lines.GetSize(), 1);
    const GPoints2d& arc = lines[0];
    ASSERT_EQ(arc.GetSize(), 181);
    for (int k = 0; k < arc.GetSize(); ++k)
        EXPECT_NEAR(Distance(arc[k], centre), 5000, 1e-6);
    for (int k = 1; k < arc.GetSize(); ++k)
        EXPECT_NEAR(Distance(arc[k], arc[k - 1]), 2 * 5000 * std::sin(0.25 * kGeomPi / 180), 1e-6);
    const GPoint2d first = centre + GVector2d(SRadian(base)) * 5000.0;
    EXPECT_NEAR(Distance(arc[0], first), 0, 1e-6);
    EXPECT_TRUE(bounds.PtInRect(centre + GVector2d(SRadian(base + 45)) * 5000.0));
}

TEST_F(GridTest, CurvedGridRadialsAndWrappedAngles)
{
    const SCurveCoreLine* c = Curve({300, 330, 0, 30}, {4000, 8000, 12000});
    const GPoint2d centre = c->GetCenterPoint();
    SArray<GPoints2d> lines;
    SRect2d bounds;
    MakeGridLines(materials, lines, bounds);
    // Radial lines for the inner two angles, then arcs at 4000 and 8000.
    ASSERT_EQ(lines.GetSize(), 4);
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(lines[k].GetSize(), 2);
        EXPECT_NEAR(Distance(lines[k][0], centre), 0, 1e-9);
        EXPECT_NEAR(Distance(lines[k][1], centre), 12000, 1e-6);
    }
    // From 300 past 360 to 30 degrees: 90 degrees in half steps.
    EXPECT_EQ(lines[2].GetSize(), 181);
    EXPECT_EQ(lines[3].GetSize(), 181);
    EXPECT_NEAR(Distance(lines[3][90], centre), 8000, 1e-6);
}

TEST_F(GridTest, EmptyGroupsYieldOnlyGridLines)
{
    Straight({5000, 6000, 5000});
    Curve({0, 90}, {5000, 10000});
    SBuildingBuffer buffer;
    Recorder progress;
    SetupBufferGeometry(buffer, &materials, &progress, kRandom);
    for (const SPolygonSet& set : buffer.m_aPolygons)
        EXPECT_TRUE(set.IsEmpty());
    EXPECT_EQ(progress.upper, 0);
    // Elements are taken from the last to the first: the arc comes first.
    ASSERT_EQ(buffer.m_aGridLines.GetSize(), 3);
    EXPECT_EQ(buffer.m_aGridLines[0].GetSize(), 181);
    EXPECT_EQ(buffer.m_aGridLines[1].GetSize(), 2);
    EXPECT_FALSE(buffer.m_rcGrid.IsRectNull());
    for (int i = 0; i < buffer.m_aGridLines.GetSize(); ++i)
        for (int k = 0; k < buffer.m_aGridLines[i].GetSize(); ++k)
            EXPECT_TRUE(buffer.m_rcGrid.PtInRect(buffer.m_aGridLines[i][k]));
    buffer.Clear();
    EXPECT_EQ(buffer.m_aGridLines.GetSize(), 0);
    EXPECT_TRUE(buffer.m_rcGrid.IsRectNull());
}
