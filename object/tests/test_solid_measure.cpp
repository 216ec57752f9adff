#include "object/solid.h"

#include "solid_fixtures.h"

#include <gtest/gtest.h>

using namespace solidtest;

namespace {

TEST(SolidMeasures, UnitCube)
{
    SObject cube;
    BuildUnitCube(cube);
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(cube.m_faces[i].GetSpace(), 1) << i;
    EXPECT_DOUBLE_EQ(cube.GetVolume(), 1);
    EXPECT_DOUBLE_EQ(cube.GetSpace(), 6);
    EXPECT_DOUBLE_EQ(cube.GetCastSpace(), 6);

    // Formwork on the four sides only, then one side in contact.
    cube.m_faces[0].SetCalculate(false);
    cube.m_faces[1].SetCalculate(false);
    EXPECT_DOUBLE_EQ(cube.GetCastSpace(), 4);
    cube.m_faces[3].SetSubtract(true);
    EXPECT_DOUBLE_EQ(cube.GetCastSpace(), 3);
    // A subtracted face that takes no formwork stays out either way.
    cube.m_faces[0].SetSubtract(true);
    EXPECT_DOUBLE_EQ(cube.GetCastSpace(), 3);

    // Faces turned over (outward normals) give the negative volume that
    // set-up looks for; the face areas stay positive.
    cube.Turn();
    EXPECT_DOUBLE_EQ(cube.GetVolume(), -1);
    EXPECT_DOUBLE_EQ(cube.GetSpace(), 6);
}

TEST(SolidMeasures, MillimetreCubeAndBox)
{
    SObject cube;
    BuildBox(cube, GPoint3d(0, 0, 0), GPoint3d(1000, 1000, 1000));
    EXPECT_DOUBLE_EQ(cube.GetVolume(), 1e9);
    EXPECT_DOUBLE_EQ(cube.GetSpace(), 6e6);

    SObject box;
    BuildBox(box, GPoint3d(-500, 2000, 3000), GPoint3d(1500, 2600, 3200));
    EXPECT_DOUBLE_EQ(box.GetVolume(), 2000.0 * 600 * 200);
    EXPECT_DOUBLE_EQ(box.GetSpace(), 2 * (2000.0 * 600 + 2000.0 * 200 + 600.0 * 200));
}

TEST(SolidMeasures, EmptyAndDegenerateSolids)
{
    SObject empty;
    EXPECT_EQ(empty.GetVolume(), 0);
    EXPECT_EQ(empty.GetSpace(), 0);
    EXPECT_EQ(empty.GetCastSpace(), 0);

    SObject single;
    BuildUnitCube(single);
    single.m_faces.SetSize(1);
    EXPECT_EQ(single.GetVolume(), 0);

    // A first face that lost every vertex (as Compile leaves a face whose
    // points all merged) has no apex: the volume is 0, not a wild read.
    SObject hollow;
    BuildUnitCube(hollow);
    hollow.m_faces[0].RemoveAll();
    EXPECT_EQ(hollow.GetVolume(), 0);
    EXPECT_DOUBLE_EQ(hollow.GetSpace(), 5);
}

// The set-up square (0,0,0) (1,0,0) (1,1,0) (0,1,0) of a unit cube's bottom.
struct Square : ::testing::Test {
    SObject cube;
    const SFace* bottom = nullptr;
    void SetUp() override
    {
        BuildUnitCube(cube);
        bottom = &cube.m_faces[0];
    }
};

TEST_F(Square, HitTestTable)
{
    const GVector3d up(0, 0, 1), side(1, 0, 0);
    const struct {
        const char* what;
        GVector3d dir;
        GPoint3d origin;
        bool hit;
    } cases[] = {
        {"inside", up, {0.5, 0.5, -5}, true},
        {"on the edge", up, {1, 0.5, -5}, true},
        {"within 1e-4 outside the edge", up, {1.00009, 0.5, -5}, true},
        {"corner", up, {0, 0, -5}, true},
        {"outside", up, {2, 0.5, -5}, false},
        {"parallel", side, {0.5, 0.5, -5}, false},
        {"behind the origin", up, {0.5, 0.5, 5}, true},
        {"slanted", GVector3d(1, 0, 1), {-4.5, 0.5, -5}, true},
    };
    for (const auto& c : cases) {
        GPoint3d hit(9, 9, 9);
        EXPECT_EQ(SFace::HitTest(bottom, c.dir, c.origin, &hit), c.hit) << c.what;
        if (c.hit)
            EXPECT_NEAR(hit.z, 0, 1e-9) << c.what;
        else
            EXPECT_EQ(hit, GPoint3d(9, 9, 9)) << c.what; // left as it was
    }
    GPoint3d hit;
    ASSERT_TRUE(SFace::HitTest(bottom, up, GPoint3d(0.25, 0.75, -5), &hit));
    EXPECT_EQ(hit, GPoint3d(0.25, 0.75, 0));
    EXPECT_TRUE(SFace::HitTest(bottom, up, GPoint3d(0.25, 0.75, -5), nullptr));

    SFace twoPoints(&cube);
    twoPoints.Add(0);
    twoPoints.Add(1);
    EXPECT_FALSE(SFace::HitTest(&twoPoints, up, GPoint3d(0.5, 0, -5), nullptr));
}

TEST_F(Square, FrontAndRange)
{
    const GVector3d up(0, 0, 1);
    GPoint3d hit;
    EXPECT_FALSE(SFace::HitTestFront(bottom, up, GPoint3d(0.5, 0.5, 5), &hit));
    EXPECT_TRUE(SFace::HitTest(bottom, up, GPoint3d(0.5, 0.5, 5), &hit));
    EXPECT_TRUE(SFace::HitTestFront(bottom, up, GPoint3d(0.5, 0.5, -5), &hit));
    EXPECT_FALSE(SFace::HitTestFront(bottom, up, GPoint3d(0.5, 0.5, 0), &hit)); // on the face: not ahead

    const GPoint3d from(0.5, 0.5, -5);
    EXPECT_TRUE(SFace::HitTestRange(bottom, up, from, GPoint3d(0.5, 0.5, 0), &hit));
    EXPECT_TRUE(SFace::HitTestRange(bottom, up, from, GPoint3d(0.5, 0.5, -0.0001), &hit));
    EXPECT_FALSE(SFace::HitTestRange(bottom, up, from, GPoint3d(0.5, 0.5, -1), &hit));
    EXPECT_FALSE(SFace::HitTestRange(bottom, up, GPoint3d(0.5, 0.5, 0), GPoint3d(0.5, 0.5, 3), &hit));
}

TEST_F(Square, SolidHitTest)
{
    const GVector3d down(0, 0, -1);
    int face = -1;
    GPoint3d hit;
    ASSERT_TRUE(SObject::HitTest(&cube, down, GPoint3d(0.5, 0.5, 10), &face, &hit));
    EXPECT_EQ(face, 1); // the top
    EXPECT_EQ(hit, GPoint3d(0.5, 0.5, 1));

    face = -1;
    EXPECT_FALSE(SObject::HitTest(&cube, down, GPoint3d(5, 5, 10), &face, &hit));
    EXPECT_EQ(face, -1);

    // Sideways: the ray enters through the face x = 0; the nearest entering
    // face wins even when it lies behind the origin.
    ASSERT_TRUE(SObject::HitTest(&cube, GVector3d(1, 0, 0), GPoint3d(-3, 0.25, 0.5), &face, &hit));
    EXPECT_EQ(face, 4);
    EXPECT_EQ(hit, GPoint3d(0, 0.25, 0.5));
    ASSERT_TRUE(SObject::HitTest(&cube, GVector3d(1, 0, 0), GPoint3d(7, 0.25, 0.5), &face, &hit));
    EXPECT_EQ(face, 4);

    // Up from below: the bottom face.
    ASSERT_TRUE(SObject::HitTest(&cube, GVector3d(0, 0, 1), GPoint3d(0.5, 0.5, -2), &face, nullptr));
    EXPECT_EQ(face, 0);

    SObject flat;
    flat.InitPoint(GPoint3d(0, 0, 0));
    flat.InitPoint(GPoint3d(1, 0, 0));
    EXPECT_FALSE(SObject::HitTest(&flat, down, GPoint3d(0, 0, 5), nullptr, nullptr));
}

TEST(IsMinimumDeference, Classes)
{
    const struct {
        double value;
        int kind;
    } cases[] = {{3.0, 0}, {2.5, 0}, {-7.5, 0}, {0.0, 0}, {2.999999995, 0}, {4.000000005, 0},
                 {2.004, 2}, {1.995, 2}, {-3.005, 2}, {2.3, 1}, {-0.75, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(IsMinimumDeference(c.value), c.kind) << c.value;
}

} // namespace
