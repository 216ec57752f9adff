#include "object/solid.h"

#include "solid_fixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <utility>

namespace {

using solidtest::BuildGridBox;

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
