#include "object/solid.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <utility>

namespace {

// A flat box of n x n squares on its top and its bottom and n squares on
// each side, every other face given the wrong way round.
void BuildGridBox(SObject& s, int n)
{
    const SObject::PointLookup lookup(&s);
    int face = 0;
    auto add = [&](GPoint3d a, GPoint3d b, GPoint3d c, GPoint3d d) {
        GPoints3d poly;
        if (face++ % 2) {
            for (const GPoint3d& p : {d, c, b, a})
                poly.Add(p);
        } else {
            for (const GPoint3d& p : {a, b, c, d})
                poly.Add(p);
        }
        s.AddFace(poly, SFaceData());
    };
    const double h = 1.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = i, y = j;
            add({x, y, h}, {x + 1, y, h}, {x + 1, y + 1, h}, {x, y + 1, h});
            add({x, y, 0}, {x, y + 1, 0}, {x + 1, y + 1, 0}, {x + 1, y, 0});
        }
    for (int i = 0; i < n; ++i) {
        const double t = i, m = n;
        add({t, 0, 0}, {t + 1, 0, 0}, {t + 1, 0, h}, {t, 0, h});
        add({m, t, 0}, {m, t + 1, 0}, {m, t + 1, h}, {m, t, h});
        add({t + 1, m, 0}, {t, m, 0}, {t, m, h}, {t + 1, m, h});
        add({0, t + 1, 0}, {0, t, 0}, {0, t, h}, {0, t + 1, h});
    }
}

// Setting up a solid of many faces turns them all one way (each shared edge
// runs both ways, the volume comes out positive) without weighing every face
// against every other for each edge: 12,960 faces within a second or two.
TEST(SolidTurn, ManyFacesTurnOneWayInBoundedTime)
{
    constexpr int n = 80;
    SObject s;
    BuildGridBox(s, n);
    ASSERT_EQ(s.m_faces.GetSize(), 2 * n * n + 4 * n);
    const auto start = std::chrono::steady_clock::now();
    s.Setup();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_NEAR(s.GetVolume(), double(n) * n, 1e-6);
    std::map<std::pair<int, int>, int> runs;
    for (int i = 0; i < int(s.m_faces.GetSize()); ++i) {
        const SFace& f = s.m_faces[i];
        for (int k = 0; k < int(f.GetSize()); ++k)
            ++runs[{f[k], f[(k + 1) % int(f.GetSize())]}];
    }
    for (const auto& [edge, count] : runs) {
        EXPECT_EQ(count, 1) << edge.first << "-" << edge.second;
        EXPECT_EQ(runs.count({edge.second, edge.first}), 1u) << edge.first << "-" << edge.second;
    }
}

} // namespace
