// Volumes of subtractions against CGAL's corefinement.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "boolean_cgal_util.h"
#include "object/boolean.h"
#include "boolean_fixtures.h"

using namespace booleantest;

TEST(BooleanAgainstCgal, SubtractionVolumes)
{
    struct Case {
        const char* name;
        SObject a, b; // a minus b
    };
    std::vector<Case> cases(6);
    cases[0].name = "corner";
    Box(cases[0].a, 0, 0, 0, 2, 2, 2);
    Box(cases[0].b, 1, 1, 1, 3, 3, 3);
    cases[1].name = "notch";
    Box(cases[1].a, 0, 0, 0, 400, 400, 400);
    Box(cases[1].b, 300, 100, 100, 500, 200, 250);
    cases[2].name = "through hole";
    Box(cases[2].a, 0, 0, 0, 4000, 200, 3000);
    Box(cases[2].b, 1000, -50, 900, 1800, 250, 2100);
    cases[3].name = "oblique prism";
    Box(cases[3].a, 0, 0, 0, 4, 4, 2);
    BuildPrism(cases[3].b, {{2, -1}, {5, 2}, {2, 5}}, 1, 3);
    cases[4].name = "box from prism";
    BuildPrism(cases[4].a, {{0, 0}, {6, 0}, {7, 3}, {3, 6}, {-1, 4}}, 0, 3);
    Box(cases[4].b, 2, 1, -1, 4.5, 2.5, 2);
    cases[5].name = "skew prisms";
    BuildPrism(cases[5].a, {{0, 0}, {10, 1}, {9, 8}, {1, 9}}, 0, 5);
    BuildPrism(cases[5].b, {{3, -2}, {12, 4}, {4, 6}}, 1.5, 7);

    for (Case& c : cases) {
        const double want = cgaltest::DifferenceVolume(c.a, c.b);
        ASSERT_GE(want, 0.0) << c.name;
        const double tol = 1e-6 * std::max(1.0, want);
        SObject second;
        ASSERT_TRUE(BooleanObjectNot(nullptr, &second, &c.b, &c.a, nullptr)) << c.name;
        EXPECT_NEAR(Volume(second), want, tol) << c.name << " subtraction";
        SObject hollow;
        ASSERT_TRUE(HollowOutObject(&hollow, &c.a, &c.b, false)) << c.name;
        EXPECT_NEAR(Volume(hollow), want, tol) << c.name << " hollowing";
    }
}
