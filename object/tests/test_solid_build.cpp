#include "object/solid.h"

#include "solid_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace solidtest;

namespace {

GPoints3d Poly(std::initializer_list<GPoint3d> points)
{
    GPoints3d poly;
    for (const GPoint3d& p : points)
        poly.Add(p);
    return poly;
}

std::vector<int> Indices(const SFace& f) { return std::vector<int>(f.GetData(), f.GetData() + f.GetSize()); }

// The unit box lo-hi from six squares, each given with the winding chosen by
// flip (bit i reverses face i), then set up.
void BuildCubeByFaces(SObject& s, const GPoint3d& lo, const GPoint3d& hi, int flip)
{
    const GPoint3d c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                           {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {3, 0, 4, 7}, {1, 2, 6, 5}};
    for (int f = 0; f < 6; ++f) {
        GPoints3d poly;
        for (int k = 0; k < 4; ++k)
            poly.Add(c[faces[f][(flip >> f) & 1 ? 3 - k : k]]);
        ASSERT_EQ(s.AddFace(poly, SFaceData(f < 2 ? kFaceLid : kFaceSide)), f);
    }
    s.Setup();
}

TEST(AddFace, SharesPointsAndCleansOutlines)
{
    SObject s;
    const GPoints3d square = Poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    EXPECT_EQ(s.AddFace(square, SFaceData(1)), 0);
    EXPECT_EQ(s.m_points.GetSize(), 4);
    EXPECT_EQ(s.AddFace(square, SFaceData()), 1);
    EXPECT_EQ(s.m_points.GetSize(), 4);
    EXPECT_EQ(s.m_faces[0].m_type, 1);
    EXPECT_EQ(s.m_faces[1].GetParent(), &s);
    EXPECT_EQ(s.m_bounds, SRect3d(0, 0, 0, 1, 1, 0));

    const GPoint3d A(0, 0, 5), B(1, 0, 5), C(1, 1, 5), D(0, 1, 5);
    SObject t;
    ASSERT_EQ(t.AddFace(Poly({A, B, B, C, D}), SFaceData()), 0);
    EXPECT_EQ(Indices(t.m_faces[0]), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(t.AddFace(Poly({A, B, C, B, D}), SFaceData()), 1); // a spike out to C
    EXPECT_EQ(Indices(t.m_faces[1]), (std::vector<int>{0, 1, 3}));
    ASSERT_EQ(t.AddFace(Poly({B, A, B, C, D}), SFaceData()), 2); // a spike at the start
    EXPECT_EQ(Indices(t.m_faces[2]), (std::vector<int>{1, 2, 3}));

    SObject u;
    EXPECT_EQ(u.AddFace(Poly({A, B, A}), SFaceData()), 0x7fffffff);
    EXPECT_EQ(u.m_points.GetSize(), 2); // the points stay
    EXPECT_EQ(u.AddFace(Poly({A, B}), SFaceData()), 0x7fffffff);
    EXPECT_TRUE(u.IsEmpty());
    EXPECT_EQ(u.AddFace(Poly({A, B, {1, 0, 5 + 5e-9}}), SFaceData()), 0x7fffffff); // B twice
    EXPECT_EQ(u.AddFace(Poly({A, B, {1, 0, 5 + 2e-8}}), SFaceData()), 0);
}

TEST(Setup, OrientsACubeOfMixedWindings)
{
    for (int flip : {0, 0x3F, 0x15, 0x22, 0x01}) {
        SObject cube;
        BuildCubeByFaces(cube, GPoint3d(0, 0, 0), GPoint3d(1, 1, 1), flip);
        EXPECT_EQ(cube.m_setup, 1);
        EXPECT_DOUBLE_EQ(cube.GetVolume(), 1) << flip;
        EXPECT_DOUBLE_EQ(cube.GetSpace(), 6) << flip;
        EXPECT_TRUE(cube.Validate()) << flip;
        const GPoint3d centre(0.5, 0.5, 0.5);
        for (int f = 0; f < 6; ++f) {
            EXPECT_NEAR(cube.m_faces[f].m_normal.Abs() > 0 ? 1.0 : 0.0, 1, 0);
            EXPECT_GT(cube.m_faces[f].GetLength(centre), 0) << flip << " face " << f; // normal points in
        }
    }
    SObject big;
    BuildCubeByFaces(big, GPoint3d(0, 0, 0), GPoint3d(1000, 1000, 1000), 0x2A);
    EXPECT_DOUBLE_EQ(big.GetVolume(), 1e9);
}

TEST(Validate, OpenOrInconsistentSurfaces)
{
    SObject cube;
    BuildCubeByFaces(cube, GPoint3d(0, 0, 0), GPoint3d(1, 1, 1), 0);
    SObject open(cube);
    open.m_faces.RemoveAt(5);
    EXPECT_FALSE(open.Validate());
    SObject turned(cube);
    turned.m_faces[2].m_normal.Turn(); // its area becomes negative
    EXPECT_FALSE(turned.Validate());
    SObject reversed(cube);
    std::reverse(reversed.m_faces[3].GetData(), reversed.m_faces[3].GetData() + 4);
    reversed.m_faces[3].m_normal.Turn(); // area positive again, edges now run the wrong way
    EXPECT_FALSE(reversed.Validate());
    EXPECT_TRUE(SObject().Validate());
}

TEST(AdvancedSetup, MergesEqualCoplanarNeighbours)
{
    SObject s;
    s.AddFace(Poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), SFaceData());
    s.AddFace(Poly({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}), SFaceData());
    s.m_faces.Setup();
    SObject different(s);
    s.AdvancedSetup();
    ASSERT_EQ(s.m_faces.GetSize(), 1);
    EXPECT_EQ(s.m_faces[0].GetSize(), 6); // the shared edge's ends stay as straight-through vertices
    EXPECT_DOUBLE_EQ(s.m_faces[0].GetSpace(), 2);

    different.m_faces[1].m_cast = 2;
    different.AdvancedSetup();
    EXPECT_EQ(different.m_faces.GetSize(), 2);

    SObject cube;
    BuildCubeByFaces(cube, GPoint3d(0, 0, 0), GPoint3d(1, 1, 1), 0);
    cube.AdvancedSetup();
    EXPECT_EQ(cube.m_faces.GetSize(), 6);

    // A face to absorb that has fewer than 3 vertices is left alone.
    SObject shortFace(s);
    SFace two(shortFace.m_faces[0]);
    two.SetSize(2);
    shortFace.m_faces.Add(two);
    shortFace.AdvancedSetup();
    EXPECT_EQ(shortFace.m_faces.GetSize(), 2);
}

TEST(Merge, TwoCubesSideBySide)
{
    SObject a, b, merged;
    BuildCubeByFaces(a, GPoint3d(0, 0, 0), GPoint3d(1, 1, 1), 0);
    BuildCubeByFaces(b, GPoint3d(1, 0, 0), GPoint3d(2, 1, 1), 0x11);
    merged.m_elementID = 77;
    merged.Merge(&a, &b);
    EXPECT_EQ(merged.m_elementID, 77u);
    EXPECT_EQ(merged.m_points.GetSize(), 12);
    // Top, bottom, front and back merged in pairs; the two faces at x = 1
    // face opposite ways and stay.
    EXPECT_EQ(merged.m_faces.GetSize(), 8);
    EXPECT_DOUBLE_EQ(merged.GetVolume(), 2);
    EXPECT_EQ(merged.m_bounds, SRect3d(0, 0, 0, 2, 1, 1));
    for (int f = 0; f < int(merged.m_faces.GetSize()); ++f)
        EXPECT_EQ(merged.m_faces[f].GetParent(), &merged);
}

TEST(Append, SolidsAndFaces)
{
    SObject a, b;
    BuildUnitCube(a);
    BuildBox(b, GPoint3d(5, 5, 5), GPoint3d(6, 6, 6));
    b.m_elementID = 3;
    SObject sum;
    sum.m_elementID = 9;
    sum += a;
    sum += b;
    EXPECT_EQ(sum.m_elementID, 9u);
    EXPECT_EQ(sum.m_points.GetSize(), 16);
    ASSERT_EQ(sum.m_faces.GetSize(), 12);
    EXPECT_EQ(sum.m_faces[7][0], b.m_faces[1][0] + 8);
    EXPECT_EQ(sum.m_faces[7].GetParent(), &sum);
    EXPECT_EQ(sum.m_faces[7].m_normal, b.m_faces[1].m_normal);
    EXPECT_EQ(sum.m_bounds, SRect3d(0, 0, 0, 6, 6, 6));
    EXPECT_DOUBLE_EQ(sum.GetSpace(), 12);

    sum += sum; // appending itself doubles it
    EXPECT_EQ(sum.m_faces.GetSize(), 24);

    SObject one;
    one += a.m_faces[1];
    one += a.m_faces[2];
    EXPECT_EQ(one.m_points.GetSize(), 6); // two shared corners
    EXPECT_EQ(one.m_faces[1].m_normal, a.m_faces[2].m_normal);
    SFace orphan;
    one += orphan;
    EXPECT_EQ(one.m_faces.GetSize(), 2);
}

} // namespace
