// Rays against a wall with openings cut out by the boolean modeller: its
// faces hold each hole on a bridge from the outline, and a ray through an
// opening passes the wall while one through the wall beside it hits.
#include <gtest/gtest.h>

#include "kivview/scene/perspectivescene.h"
#include "object/tests/holed_wall.h"
#include "object/solid.h"

namespace {

TEST(CastRayOnSolid, RaysPassThroughTheOpeningsOfAWall) {
    // A wall 4000 x 200 x 3000 with a window and a door from its foot.
    SObject wall;
    ASSERT_TRUE(holedwall::Make(wall, {{600, 900, 1500, 2100}, {2500, -100, 3400, 2100}}));
    const GVector3d u(1, 0, 0), v(0, 0, 1);
    struct Ray {
        double x, z;
        bool hit;
    } rays[] = {
        {1050, 1500, false}, {700, 1000, false}, {1400, 2000, false},  // the window
        {2950, 1000, false}, {2600, 100, false},                       // the door
        {300, 1500, true},   {2000, 1500, true},  {1050, 2500, true},  // the wall beside and over them
        {3700, 500, true},   {2950, 2600, true},  {1050, 300, true},
    };
    for (const GVector3d& dir : {GVector3d(0, 1, 0), GVector3d(0, -1, 0)})
        for (const Ray& r : rays) {
            const GPoint3d start(r.x, dir.y > 0 ? -1000 : 1200, r.z);
            double distance = -1;
            GPoint3d hit;
            EXPECT_EQ(CastRayOnSolid(wall, dir, start, u, v, distance, hit), r.hit)
                << r.x << ", " << r.z << " along " << dir.y;
            if (r.hit) EXPECT_NEAR(distance, 1000, 1e-6);
        }
}

}  // namespace
