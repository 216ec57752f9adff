#include "object/solid.h"

#include "solid_fixtures.h"

#include "platform/fuzz/replaytime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <random>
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

// Coplanar merging as comparing every face with every later one does it:
// face i, from the second last down, takes in each later face j (from the
// last down) of equal attributes and normal that runs one of its edges the
// other way, then loses its spikes. The faster merge must give the same
// faces, vertex for vertex and in the same order.
void MergeComparingEveryPair(SObject& s)
{
    auto positionOf = [](const SFace& f, int v) {
        for (int i = 0; i < int(f.GetSize()); ++i)
            if (f[i] == v)
                return i;
        return -1;
    };
    for (int i = int(s.m_faces.GetSize()) - 2; i >= 0; --i) {
        for (int j = int(s.m_faces.GetSize()) - 1; j >= i + 1; --j) {
            SFace& a = s.m_faces[i];
            const SFace& b = s.m_faces[j];
            if (a != b || a.GetSize() == 0 || b.GetSize() < 3)
                continue;
            const int m = int(b.GetSize());
            int k = 0, p = -1;
            for (; k < int(a.GetSize()); ++k) {
                p = positionOf(b, a[k]);
                if (p >= 0 && a[(k + 1) % a.GetSize()] == b[(p - 1 + m) % m])
                    break;
                p = -1;
            }
            if (p < 0)
                continue;
            for (int t = 1; t <= m - 2; ++t)
                a.InsertAt(k + t, b[(p + t) % m]);
            for (int t = 0; t < int(a.GetSize());) {
                const int n = int(a.GetSize());
                if (n <= 2) {
                    a.RemoveAll();
                    break;
                }
                if (a[t] != a[(t + 2) % n]) {
                    ++t;
                    continue;
                }
                if (t + 1 < n) {
                    a.RemoveAt(t, 2);
                } else {
                    a.RemoveAt(t);
                    a.RemoveAt(0);
                }
                t = 0;
            }
            s.m_faces.RemoveAt(j);
        }
    }
}

std::vector<std::vector<int>> FaceIndices(const SObject& s)
{
    std::vector<std::vector<int>> r;
    for (int i = 0; i < int(s.m_faces.GetSize()); ++i)
        r.push_back(Indices(s.m_faces[i]));
    return r;
}

// Solids whose faces merge in many ways: boxes of squares in shuffled order
// with some faces of other attributes, and a floor of squares and triangles
// with a square left out (the merged face runs round a hole through a
// bridge, and faces that close a ring leave slits to remove).
TEST(AdvancedSetup, MergesAsComparingEveryPairWould)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        SObject s;
        if (seed % 3 == 0) {
            const SObject::PointLookup lookup(&s);
            const int n = 5;
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < n; ++y) {
                    if (x == 2 && y == 2)
                        continue;
                    const GPoint3d a(x, y, 0), b(x + 1, y, 0), c(x + 1, y + 1, 0), d(x, y + 1, 0);
                    if ((x + y + int(seed)) % 2) {
                        s.AddFace(Poly({a, b, c}), SFaceData());
                        s.AddFace(Poly({a, c, d}), SFaceData());
                    } else {
                        s.AddFace(Poly({a, b, c, d}), SFaceData());
                    }
                }
            s.m_faces.Setup();
        } else {
            BuildGridBox(s, 3 + int(seed % 4));
            s.Setup();
        }
        std::vector<int> order(size_t(s.m_faces.GetSize()));
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::shuffle(order.begin(), order.end(), random);
        SFaces shuffled(&s);
        for (int i : order) {
            shuffled.Add(s.m_faces[i]);
            if (random() % 5 == 0)
                shuffled[shuffled.GetSize() - 1].m_cast = 2;
        }
        s.m_faces = shuffled;
        s.m_faces.SetParent(&s);
        SObject reference(s);
        MergeComparingEveryPair(reference);
        s.AdvancedSetup();
        ASSERT_LT(s.m_faces.GetSize(), int(order.size())) << seed;
        EXPECT_EQ(FaceIndices(s), FaceIndices(reference)) << seed;
        for (int i = 0; i < int(s.m_faces.GetSize()) && i < int(reference.m_faces.GetSize()); ++i) {
            EXPECT_EQ(s.m_faces[i].m_normal, reference.m_faces[i].m_normal) << seed << " face " << i;
            EXPECT_EQ(s.m_faces[i].m_cast, reference.m_faces[i].m_cast) << seed << " face " << i;
        }
    }
}

namespace {

// A prism of the given sides about the z axis, set up: no two sides in one plane.
void BuildFinePrism(SObject& prism, int sides)
{
    const SObject::PointLookup lookup(&prism);
    GPoints3d bottom, top;
    for (int k = 0; k < sides; ++k) {
        const double t = 2 * M_PI * k / sides, u = 2 * M_PI * (k + 1) / sides;
        const GPoint3d a(1000 * std::cos(t), 1000 * std::sin(t), 0), b(1000 * std::cos(u), 1000 * std::sin(u), 0);
        prism.AddFace(Poly({a, b, b + GPoint3d(0, 0, 100), a + GPoint3d(0, 0, 100)}), SFaceData());
        bottom.InsertAt(0, a);
        top.Add(a + GPoint3d(0, 0, 100));
    }
    prism.AddFace(bottom, SFaceData());
    prism.AddFace(top, SFaceData());
    prism.Setup();
}

} // namespace

// Only faces with an edge in common are compared, so merging takes time
// proportional to the faces: the 30,000 sides of a fine prism and its two
// ends are left as they are, within 300 times the time of a prism of 1,000
// sides (30 times the faces; comparing every pair would take about 1,000
// times as long), and a box of 7,440 squares merges into its six sides
// within 100 times the time of a box of 19 by 19 squares a side (9.3 times
// the faces).
TEST(AdvancedSetup, ManyFacesMergeInTimeProportionalToThem)
{
    constexpr int sides = 30000;
    SObject prism, smallPrism;
    BuildFinePrism(prism, sides);
    BuildFinePrism(smallPrism, sides / 30);
    ASSERT_EQ(prism.m_faces.GetSize(), sides + 2);
    const replaytime::Ratio r = replaytime::Measure([&] { prism.AdvancedSetup(); }, [&] {
        SObject again(smallPrism);
        again.AdvancedSetup();
    });
    EXPECT_LT(r.ratio, 300) << r;
    EXPECT_EQ(prism.m_faces.GetSize(), sides + 2);

    constexpr int n = 60;
    SObject box, smallBox;
    BuildGridBox(box, n);
    box.Setup();
    BuildGridBox(smallBox, 19);
    smallBox.Setup();
    ASSERT_EQ(box.m_faces.GetSize(), 2 * n * n + 4 * n);
    const replaytime::Ratio q = replaytime::Measure([&] { box.AdvancedSetup(); }, [&] {
        SObject again(smallBox);
        again.AdvancedSetup();
    });
    EXPECT_LT(q.ratio, 100) << q;
    ASSERT_EQ(box.m_faces.GetSize(), 6);
    double area = 0;
    for (int i = 0; i < 6; ++i)
        area += std::fabs(box.m_faces[i].GetSpace());
    EXPECT_NEAR(area, 2.0 * n * n + 4.0 * n, 1e-6);
}

namespace {

// A block over the square 0..n whose top is the saddle z = 10 + x·y / n²
// in n × n quads, none of them planar; the sides follow the top's edges.
void BuildSaddleBlock(SObject& block, int n)
{
    const SObject::PointLookup lookup(&block);
    const auto top = [n](int i, int j) { return GPoint3d(i, j, 10.0 + double(i) * j / (double(n) * n)); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            block.AddFace(Poly({top(i, j), top(i + 1, j), top(i + 1, j + 1), top(i, j + 1)}), SFaceData(kFaceLid));
    block.AddFace(Poly({{0, 0, 0}, {0, double(n), 0}, {double(n), double(n), 0}, {double(n), 0, 0}}),
                  SFaceData(kFaceBottom));
    const auto side = [&](auto corner) {
        GPoints3d poly;
        for (int k = 0; k <= n; ++k)
            poly.Add(corner(k));
        poly.Add(GPoint3d(corner(n).x, corner(n).y, 0));
        poly.Add(GPoint3d(corner(0).x, corner(0).y, 0));
        block.AddFace(poly, SFaceData(kFaceSide));
    };
    side([&](int k) { return top(k, 0); });
    side([&](int k) { return top(n, k); });
    side([&](int k) { return top(n - k, n); });
    side([&](int k) { return top(0, n - k); });
}

} // namespace

// A face that is not planar becomes a fan of triangles about its centre,
// the fans after every planar face: the list is rebuilt once and the centres
// are found through the point grid, so setting up a block with 25,600 warped
// faces takes within 6 times as long as setting up the 102,405 faces it
// becomes once more (1.3 to 1.5; removing each split face from the list and
// scanning the points for each centre took 20 to 21 times as long).
TEST(Setup, WarpedFacesSplitInTimeProportionalToThem)
{
    for (int n : {3, 160}) {
        SObject block;
        BuildSaddleBlock(block, n);
        block.Setup();
        ASSERT_EQ(block.m_faces.GetSize(), 4 * n * n + 5) << n;
        // The flat faces keep their order ahead of the fans.
        EXPECT_EQ(block.m_faces[0].m_type, kFaceBottom) << n;
        for (int f = 1; f < 5; ++f)
            EXPECT_EQ(block.m_faces[f].m_type, kFaceSide) << n << " face " << f;
        for (int f = 5; f < block.m_faces.GetSize(); ++f)
            EXPECT_EQ(block.m_faces[f].GetSize(), 3) << n << " face " << f;
        EXPECT_EQ(block.m_points.GetSize(), (n + 1) * (n + 1) + 4 + n * n) << n;
        if (n < 10)
            EXPECT_TRUE(block.Validate());
        // The saddle's mean height over the square is 10.25.
        EXPECT_NEAR(block.GetVolume(), 10.25 * n * n, 1e-6 * n * n) << n;
    }
    SObject block;
    BuildSaddleBlock(block, 160);
    SObject split(block);
    split.Setup();
    const replaytime::Ratio r = replaytime::Measure(
        [&] {
            SObject again(block);
            again.Setup();
        },
        [&] {
            SObject again(split);
            again.Setup();
        },
        4, 2);
    std::cout << r << "\n";
    if (replaytime::kPlainBuild)
        EXPECT_LT(r.ratio, 6) << r;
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

// Normals equal only within the tolerance need not be equal to each other:
// a row of three squares whose outer two normals lie 1.2e-8 apart, each
// equal to the middle one's. The first face takes in the last, its
// neighbour, and through the edge it took over meets the second face, which
// never shared an edge with it and which the last could not take in.
TEST(AdvancedSetup, FacesReachedThroughAFaceTakenIn)
{
    SObject s;
    s.AddFace(Poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), SFaceData());
    s.AddFace(Poly({{2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}}), SFaceData());
    s.AddFace(Poly({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}), SFaceData());
    s.m_faces.Setup();
    GVector3d right(6e-9, 0, -1), left(-6e-9, 0, -1);
    right.Setup();
    left.Setup();
    s.m_faces[1].m_normal = right;
    s.m_faces[2].m_normal = left;
    ASSERT_TRUE(s.m_faces[0] == s.m_faces[1] && s.m_faces[0] == s.m_faces[2] && s.m_faces[1] != s.m_faces[2]);
    SObject reference(s);
    MergeComparingEveryPair(reference);
    s.AdvancedSetup();
    ASSERT_EQ(reference.m_faces.GetSize(), 1);
    EXPECT_EQ(FaceIndices(s), FaceIndices(reference));
}

} // namespace
