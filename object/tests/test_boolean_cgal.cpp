// Volumes of subtractions against CGAL's corefinement.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "boolean_cgal_util.h"
#include "object/boolean.h"
#include "solid_fixtures.h"

namespace {

void Prism(SObject& s, const std::vector<GPoint2d>& plan, double z0, double z1)
{
    s.RemoveAll();
    const int n = int(plan.size());
    for (int level = 0; level < 2; ++level)
        for (const GPoint2d& p : plan) s.InitPoint(GPoint3d(p.x, p.y, level ? z1 : z0));
    auto add = [&](std::vector<int> v) {
        SFace f(&s);
        for (int i : v) f.Add(i);
        s.m_faces.Add(f);
    };
    std::vector<int> bottom, top;
    for (int i = n - 1; i >= 0; --i) bottom.push_back(i);
    for (int i = 0; i < n; ++i) top.push_back(n + i);
    add(bottom);
    add(top);
    for (int i = 0; i < n; ++i) add({i, (i + 1) % n, n + (i + 1) % n, n + i});
    s.m_faces.SetParent(&s);
    s.m_faces.Setup();
}

void Box(SObject& s, double x0, double y0, double z0, double x1, double y1, double z1)
{
    solidtest::BuildBox(s, GPoint3d(x0, y0, z0), GPoint3d(x1, y1, z1));
}

double Volume(SObject s)
{
    if (s.IsEmpty()) return 0.0;
    s.Setup();
    return s.GetVolume();
}

} // namespace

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
    Prism(cases[3].b, {{2, -1}, {5, 2}, {2, 5}}, 1, 3);
    cases[4].name = "box from prism";
    Prism(cases[4].a, {{0, 0}, {6, 0}, {7, 3}, {3, 6}, {-1, 4}}, 0, 3);
    Box(cases[4].b, 2, 1, -1, 4.5, 2.5, 2);
    cases[5].name = "skew prisms";
    Prism(cases[5].a, {{0, 0}, {10, 1}, {9, 8}, {1, 9}}, 0, 5);
    Prism(cases[5].b, {{3, -2}, {12, 4}, {4, 6}}, 1.5, 7);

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
