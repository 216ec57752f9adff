// The display geometry of a wall with openings cut out by the boolean
// modeller: the edge loop of every face runs along its outline and its holes
// only (the bridges the face's vertex list hangs its holes on are no edge),
// and the convex polygons cover the face without its holes.
#include <gtest/gtest.h>

#include <cmath>

#include "kivview/buffer/buffersetup.h"
#include "object/solids.h"
#include "object/tests/holed_wall.h"

using namespace kivview;

namespace {

// The area of a convex polygon (a fan from its first corner).
double Area(const GPoints3d& ring) {
    GVector3d sum(0, 0, 0);
    for (int k = 2; k < ring.GetSize(); ++k) {
        const GPoint3d a = ring[k - 1] - ring[0], b = ring[k] - ring[0];
        sum.x += a.y * b.z - a.z * b.y;
        sum.y += a.z * b.x - a.x * b.z;
        sum.z += a.x * b.y - a.y * b.x;
    }
    return 0.5 * std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
}

TEST(HoledFaces, LoopsLeaveTheBridgesOutAndPolygonsTheHoles) {
    // A window and a door from the wall's foot: the faces along the wall are
    // 4000 x 3000 less 900 x 1200 and 900 x 2100.
    SObject wall;
    ASSERT_TRUE(holedwall::Make(wall, {{600, 900, 1500, 2100}, {2500, -100, 3400, 2100}}));
    SObjects group;  // holds no solid of its own
    group.Add(&wall);
    SPolygonSet set;
    MakeGroupPolygons(&group, SBuildingBuffer::kBodies, set, nullptr, 0, [] { return 12345; });
    int along = 0;
    for (int j = 0; j < wall.m_faces.GetSize(); ++j) {
        const SFace& face = wall.m_faces[j];
        if (std::fabs(face.m_normal.y) < 0.99) continue;
        ++along;
        const SFacePolygons& f = set.GetFace(0, j);
        // Outline 4000 + 3000 + 4000 + 3000 with the door's 2100 up and down
        // and its 900 across instead of 900 of the foot; the window 4200.
        EXPECT_NEAR(SLines3d::GetLength(&f.loop), 14000 + 2 * 2100 + 4200, 1e-6);
        double area = 0;
        for (int k = 0; k < f.polygons.GetSize(); ++k) area += Area(f.polygons[k]);
        EXPECT_NEAR(area, 4000.0 * 3000 - 900 * 1200 - 900 * 2100, 1e-3);
        EXPECT_NEAR(std::fabs(face.GetSpace()), area, 1e-3);
    }
    EXPECT_EQ(along, 2);
}

}  // namespace
