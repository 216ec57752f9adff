#include "object/lines.h"
#include "object/solid.h"

#include "test_lines_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

using linestest::Ring3;

// Square of the given side at (x0, y0) in the plane z = 0, clockwise seen
// from above (positive area with the normal (0, 0, 1)) unless turned.
SLines3d Square(double x0, double y0, double side, bool cw = true)
{
    SLines3d l = Ring3({{x0, y0, 0}, {x0, y0 + side, 0}, {x0 + side, y0 + side, 0}, {x0 + side, y0, 0}},
                      GVector3d(0, 0, 1));
    if (!cw)
        l.Turn();
    return l;
}

std::vector<GPoint3d> Vertices(const SFace& f)
{
    std::vector<GPoint3d> v;
    for (int k = 0; k < f.GetSize(); ++k)
        v.push_back(f.GetPoint(k));
    return v;
}

} // namespace

TEST(AppendFace, OutlineWithHoleBridgesTheHole)
{
    SObject s;
    SFace model;
    model.m_type = kFaceBottom;
    model.m_normal = GVector3d(0, 0, 1);
    SLines3d lines = Square(0, 0, 10);
    lines.Append(Square(4, 4, 2, false));
    ASSERT_DOUBLE_EQ(SLines3d::GetSpace(&lines), 96);
    EXPECT_TRUE(s.AppendFace(lines, model));
    ASSERT_EQ(s.m_faces.GetSize(), 1);
    const SFace& f = s.m_faces[0];
    EXPECT_EQ(f.m_type, kFaceBottom);
    EXPECT_EQ(f.GetParent(), &s);
    const std::vector<GPoint3d> expected{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 0, 0},
                                         {4, 6, 0}, {4, 4, 0}, {6, 4, 0}, {6, 6, 0},  {4, 6, 0}};
    EXPECT_EQ(Vertices(f), expected);
    EXPECT_EQ(s.m_points.GetSize(), 8);
    EXPECT_NEAR(f.GetSpace(), 96, 1e-9); // the bridge adds no area

    // The small square outside the large one is dropped.
    SObject t;
    SLines3d apart = Square(0, 0, 10);
    apart.Append(Square(20, 20, 2, false));
    EXPECT_TRUE(t.AppendFace(apart, model));
    ASSERT_EQ(t.m_faces.GetSize(), 1);
    EXPECT_EQ(t.m_faces[0].GetSize(), 4);

    // Two outlines make two faces, the larger first.
    SObject two;
    SLines3d pair = Square(0, 0, 2);
    pair.Append(Square(5, 0, 3));
    EXPECT_TRUE(two.AppendFace(pair, model));
    ASSERT_EQ(two.m_faces.GetSize(), 2);
    EXPECT_NEAR(two.m_faces[0].GetSpace(), 9, 1e-9);
}

TEST(AppendFace, OpenChainsAreRepairedAndReported)
{
    SObject s;
    SFace model;
    EXPECT_TRUE(s.AppendFace(SLines3d(), model));
    SLines3d lines = Square(0, 0, 10);
    lines.Add(SLine3d(GPoint3d(30, 0, 0), GPoint3d(40, 0, 0)));
    EXPECT_FALSE(s.AppendFace(lines, model));
    ASSERT_EQ(s.m_faces.GetSize(), 1); // the closed square still makes its face
    EXPECT_EQ(s.m_faces[0].GetSize(), 4);

    SObject none;
    SLines3d open = Ring3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, GVector3d());
    open.RemoveAt(2);
    EXPECT_FALSE(none.AppendFace(open, model));
    EXPECT_TRUE(none.IsEmpty());
}

TEST(AppendFace, BoxWithAHoleSetsUp)
{
    // A 10 x 10 x 10 box with a 2 x 2 shaft through it: top and bottom faces
    // with holes from loops, the sides and the shaft walls from polygons.
    SObject s;
    const SFaceData side(kFaceSide);
    SFace model;
    model.m_type = kFaceLid;
    for (double z : {0.0, 10.0}) {
        SLines3d lines = Square(0, 0, 10);
        lines.Append(Square(4, 4, 2, false));
        lines.Offset(GPoint3d(0, 0, z));
        model.m_normal = GVector3d(0, 0, 1);
        ASSERT_TRUE(s.AppendFace(lines, model));
    }
    auto wall = [&](const GPoint2d& a, const GPoint2d& b) {
        GPoints3d poly;
        for (const GPoint3d& p : {GPoint3d(a.x, a.y, 0), GPoint3d(b.x, b.y, 0), GPoint3d(b.x, b.y, 10),
                                  GPoint3d(a.x, a.y, 10)})
            poly.Add(p);
        ASSERT_NE(s.AddFace(poly, side), 0x7fffffff);
    };
    const GPoint2d outer[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const GPoint2d inner[] = {{4, 4}, {6, 4}, {6, 6}, {4, 6}};
    for (int i = 0; i < 4; ++i) {
        wall(outer[i], outer[(i + 1) % 4]);
        wall(inner[(i + 1) % 4], inner[i]);
    }
    s.Setup();
    EXPECT_NEAR(s.GetVolume(), 960, 1e-6);
    EXPECT_TRUE(s.Validate());
    ASSERT_EQ(s.m_faces.GetSize(), 10);
    EXPECT_EQ(s.m_faces[0].GetSize(), 10); // the hole survives the set-up
    EXPECT_NEAR(s.m_faces[0].m_normal.z, 1, 1e-12);  // the bottom's normal points up, into the solid
    EXPECT_NEAR(s.m_faces[1].m_normal.z, -1, 1e-12); // the top's down
    s.AdvancedSetup(); // no two faces share a plane and a normal
    EXPECT_EQ(s.m_faces.GetSize(), 10);
    EXPECT_EQ(s.m_faces[0].GetSize(), 10);
    EXPECT_NEAR(s.GetVolume(), 960, 1e-6);
}

TEST(AppendFace, CubeFromLoopsOfEitherWinding)
{
    // Each face's loop is given in one winding or the other; the normal is
    // chosen so that the loop's space area is positive, as the modeller does
    // before it builds faces. Set-up then orients the whole cube.
    const GPoint3d c[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {3, 0, 4, 7}, {1, 2, 6, 5}};
    for (int flip : {0, 0x2A, 0x3F}) {
        SObject cube;
        for (int f = 0; f < 6; ++f) {
            SLines3d loop;
            for (int k = 0; k < 4; ++k)
                loop.Add(SLine3d(c[faces[f][k]], c[faces[f][(k + 1) % 4]]));
            if ((flip >> f) & 1)
                loop.Turn();
            loop.normal = GVector3d(c[faces[f][0]], c[faces[f][1]], c[faces[f][2]]);
            if (SLines3d::GetSpace(&loop) < 0)
                loop.normal.Turn();
            SFace model;
            model.m_normal = loop.normal;
            ASSERT_TRUE(cube.AppendFace(loop, model));
        }
        cube.Setup();
        EXPECT_NEAR(cube.GetVolume(), 1, 1e-12) << flip;
        EXPECT_TRUE(cube.Validate()) << flip;
        for (int f = 0; f < 6; ++f) {
            const SFace& face = cube.m_faces[f];
            // The normal points from the face towards the centre.
            EXPECT_GT(face.m_normal.GetLength(face.GetPoint(0), GPoint3d(0.5, 0.5, 0.5)), 0) << flip << " " << f;
            EXPECT_NEAR(face.GetSpace(), 1, 1e-12);
        }
    }
}

namespace {

// The rings of a face as lists of points.
std::vector<std::vector<GPoint3d>> Rings(const SFace& f)
{
    SArray<SArray<int>> loops;
    const int n = f.GetLoops(loops);
    EXPECT_EQ(n, loops.GetSize());
    std::vector<std::vector<GPoint3d>> out;
    for (int r = 0; r < loops.GetSize(); ++r) {
        out.emplace_back();
        for (int k = 0; k < loops[r].GetSize(); ++k)
            out.back().push_back(f.GetParent()->m_points[loops[r][k]]);
    }
    return out;
}

// A face of the given vertices, in order as given (points merged by value).
const SFace& FaceOf(SObject& s, std::initializer_list<GPoint3d> pts)
{
    SFace f(&s);
    for (const GPoint3d& p : pts)
        f.Add(s.InitPoint(p));
    s.m_faces.Add(f);
    return s.m_faces[s.m_faces.GetSize() - 1];
}

} // namespace

TEST(FaceLoops, BridgesBetweenOutlineAndHolesAreLeftOut)
{
    using Ring = std::vector<GPoint3d>;
    const Ring outer{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};
    SFace model;
    model.m_normal = GVector3d(0, 0, 1);

    // A plain face is its own ring.
    SObject plain;
    ASSERT_TRUE(plain.AppendFace(Square(0, 0, 10), model));
    EXPECT_EQ(Rings(plain.m_faces[0]), std::vector<Ring>{outer});

    // One hole, and two holes: both hang on bridges from the outline's first
    // vertex, the second bridge running past the first hole.
    SObject one, two;
    SLines3d lines = Square(0, 0, 10);
    lines.Append(Square(4, 4, 2, false));
    ASSERT_TRUE(one.AppendFace(lines, model));
    const Ring hole{{4, 6, 0}, {4, 4, 0}, {6, 4, 0}, {6, 6, 0}};
    EXPECT_EQ(Rings(one.m_faces[0]), (std::vector<Ring>{outer, hole}));
    lines.Append(Square(7, 7, 2, false));
    ASSERT_TRUE(two.AppendFace(lines, model));
    ASSERT_EQ(two.m_faces.GetSize(), 1);
    const std::vector<Ring> rings = Rings(two.m_faces[0]);
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_EQ(rings[0], outer);
    EXPECT_NEAR(two.m_faces[0].GetSpace(), 100 - 4 - 4, 1e-9);

    // Faces as other code leaves them: a hole on a corner of the outline
    // needs no bridge and is one ring with it; a slit in and out again; a
    // repeated vertex.
    SObject other;
    const SFace& corner = FaceOf(other, {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 0, 0}, {4, 2, 0}, {2, 4, 0}});
    EXPECT_EQ(Rings(corner).size(), 1u);
    EXPECT_EQ(Rings(corner)[0].size(), 7u);
    const SFace& slit = FaceOf(other, {{0, 0, 0}, {0, 10, 0}, {5, 10, 0}, {5, 6, 0}, {5, 10, 0}, {10, 10, 0},
                                       {10, 0, 0}});
    EXPECT_EQ(Rings(slit), (std::vector<Ring>{Ring{{0, 0, 0}, {0, 10, 0}, {5, 10, 0}, {10, 10, 0}, {10, 0, 0}}}));
    const SFace& repeated = FaceOf(other, {{0, 0, 0}, {0, 10, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}});
    EXPECT_EQ(Rings(repeated), std::vector<Ring>{outer});

    // The outline of a face as segments leaves the bridges out as well.
    const SLines3d segments(two.m_faces[0]);
    EXPECT_NEAR(SLines3d::GetLength(&segments), 40 + 8 + 8, 1e-9);
    SArray<SArray<int>> loops;
    loops.SetSize(2);
    SObject none;
    EXPECT_EQ(FaceOf(none, {}).GetLoops(loops), 0);
    EXPECT_EQ(loops.GetSize(), 0);
}
