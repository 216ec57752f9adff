// Splitting face outlines into convex polygons: the kinds of outline a face
// can have (convex, with a reflex corner, with a hole, degenerate), each run
// from many random start segments, checked by what any correct split must
// give: convex pieces in the face's orientation that add up to the face's
// area and keep clear of its holes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "kivview/buffer/convexsplit.h"
#include "kivview/buffer/setupprogress.h"

using kivview::LinkSegments;
using kivview::RandomSource;
using kivview::SplitIntoConvex;

namespace {

using Ring = std::vector<GPoint3d>;

// Appends the closed ring as segments (no merging).
void AddRing(SLines3d& lines, const Ring& ring)
{
    for (size_t i = 0; i < ring.size(); ++i)
        lines.Add(SLine3d(ring[i], ring[(i + 1) % ring.size()]));
}

SLines3d Outline(const std::vector<Ring>& rings, const GVector3d& normal = GVector3d(0, 0, 1))
{
    SLines3d lines(normal);
    for (const Ring& r : rings)
        AddRing(lines, r);
    return lines;
}

double Area(const GPoints3d& ring, const GVector3d& normal)
{
    SLines3d lines(normal);
    for (int i = 0; i < ring.GetSize(); ++i)
        lines.Add(SLine3d(ring[i], ring[(i + 1) % ring.GetSize()]));
    return SLines3d::GetSpace(&lines);
}

// No corner turns the wrong way (outer loops run clockwise seen from the
// normal's tip, so every turn must be to the right or straight).
bool IsConvex(const GPoints3d& ring, const GVector3d& n)
{
    const int m = ring.GetSize();
    for (int i = 0; i < m; ++i) {
        const GPoint3d a = ring[i], b = ring[(i + 1) % m], c = ring[(i + 2) % m];
        const GPoint3d d1 = b - a, d2 = c - b;
        const double turn = n.x * (d1.y * d2.z - d1.z * d2.y) + n.y * (d1.z * d2.x - d1.x * d2.z) +
                            n.z * (d1.x * d2.y - d1.y * d2.x);
        if (turn > 1e-4)
            return false;
    }
    return true;
}

// Strictly inside a convex ring of clockwise orientation.
bool Covers(const GPoints3d& ring, const GVector3d& n, const GPoint3d& p)
{
    const int m = ring.GetSize();
    for (int i = 0; i < m; ++i) {
        const GPoint3d a = ring[i], b = ring[(i + 1) % m];
        const GPoint3d d = b - a, v = p - a;
        const double side = n.x * (d.y * v.z - d.z * v.y) + n.y * (d.z * v.x - d.x * v.z) +
                            n.z * (d.x * v.y - d.y * v.x);
        if (side >= -1e-9)
            return false;
    }
    return true;
}

struct Split {
    SArray<GPoints3d> polygons;
    int position = 0;
};

Split SplitWith(const SLines3d& outline, unsigned seed, ISetupProgress* progress = nullptr)
{
    std::mt19937 engine(seed);
    const RandomSource random = [&engine] { return static_cast<int>(engine() % 32768); };
    SLines3d work = outline;
    SArray<int> next;
    LinkSegments(work, next);
    Split s;
    s.position = SplitIntoConvex(work, next, s.polygons, progress, 0, random);
    return s;
}

// The invariants of a split of an outline of the given area.
void ExpectSound(const Split& s, const GVector3d& n, double area, const std::vector<GPoint3d>& outside = {})
{
    double sum = 0;
    for (int p = 0; p < s.polygons.GetSize(); ++p) {
        const GPoints3d& ring = s.polygons[p];
        EXPECT_GE(ring.GetSize(), 3);
        EXPECT_TRUE(IsConvex(ring, n)) << "polygon " << p;
        const double a = Area(ring, n);
        EXPECT_GT(a, 0.0) << "polygon " << p;
        sum += a;
        for (const GPoint3d& q : outside)
            EXPECT_FALSE(Covers(ring, n, q)) << "polygon " << p << " covers a hole";
    }
    EXPECT_NEAR(sum, area, 1e-6 * std::max(1.0, area));
}

constexpr int kSeeds = 24;

}  // namespace

TEST(ConvexSplit, ConvexOutlinesStayWhole)
{
    struct Case {
        const char* name;
        Ring ring;
        int corners;
    };
    const std::vector<Case> cases = {
        {"triangle", {{0, 0, 0}, {0, 3000, 0}, {4000, 0, 0}}, 3},
        {"quadrilateral", {{0, 0, 0}, {0, 1000, 0}, {2000, 1500, 0}, {2500, 0, 0}}, 4},
        {"hexagon", {{0, 0, 0}, {-500, 800, 0}, {0, 1600, 0}, {900, 1600, 0}, {1400, 800, 0}, {900, 0, 0}}, 6},
    };
    for (const Case& c : cases)
        for (unsigned seed = 0; seed < kSeeds; ++seed) {
            const Split s = SplitWith(Outline({c.ring}), seed);
            ASSERT_EQ(s.polygons.GetSize(), 1) << c.name;
            EXPECT_EQ(s.polygons[0].GetSize(), c.corners) << c.name;
            // The ring follows the outline from segment 0 on.
            for (int k = 0; k < c.corners; ++k)
                EXPECT_TRUE(s.polygons[0][k] == c.ring[size_t(k)]) << c.name << " corner " << k;
        }
}

TEST(ConvexSplit, ReflexCornerGivesTwoConvexPieces)
{
    // An L seen from above, clockwise: the corner at (1000, 1000) is reflex.
    const Ring l = {{0, 0, 0}, {0, 2000, 0}, {1000, 2000, 0}, {1000, 1000, 0}, {2000, 1000, 0}, {2000, 0, 0}};
    const GVector3d n(0, 0, 1);
    for (unsigned seed = 0; seed < kSeeds; ++seed) {
        const Split s = SplitWith(Outline({l}), seed);
        ASSERT_EQ(s.polygons.GetSize(), 2) << "seed " << seed;
        ExpectSound(s, n, 3e6);
        // The diagonal runs to the nearest corner inside both edges' wedge.
        for (int p = 0; p < 2; ++p)
            EXPECT_EQ(s.polygons[p].GetSize(), 4);
    }
}

TEST(ConvexSplit, HoleIsJoinedAndLeftUncovered)
{
    const GVector3d n(0, 0, 1);
    // Outer loop clockwise from above, the hole the other way.
    const Ring outer = {{0, 0, 0}, {0, 10000, 0}, {10000, 10000, 0}, {10000, 0, 0}};
    const Ring hole = {{3000, 3000, 0}, {6000, 3000, 0}, {6000, 6000, 0}, {3000, 6000, 0}};
    for (unsigned seed = 0; seed < kSeeds; ++seed) {
        const Split s = SplitWith(Outline({outer, hole}), seed);
        ASSERT_GE(s.polygons.GetSize(), 2) << "seed " << seed;
        ExpectSound(s, n, 1e8 - 9e6, {GPoint3d(4500, 4500, 0), GPoint3d(3100, 5900, 0)});
    }
    // The hole listed first works the same.
    for (unsigned seed = 0; seed < kSeeds; ++seed)
        ExpectSound(SplitWith(Outline({hole, outer}), seed), n, 1e8 - 9e6, {GPoint3d(4500, 4500, 0)});
}

TEST(ConvexSplit, TwoHolesInATiltedFace)
{
    // The plane x = 0 seen from +x; clockwise there is (y, z) turning right.
    const GVector3d n(1, 0, 0);
    const Ring outer = {{0, 0, 0}, {0, 0, 9000}, {0, 9000, 9000}, {0, 9000, 0}};
    const Ring a = {{0, 1000, 1000}, {0, 3000, 1000}, {0, 3000, 3000}, {0, 1000, 3000}};
    const Ring b = {{0, 5000, 5000}, {0, 8000, 5000}, {0, 8000, 8000}, {0, 5000, 8000}};
    const SLines3d lines = Outline({outer, a, b}, n);
    ASSERT_GT(SLines3d::GetSpace(&lines), 0.0);
    for (unsigned seed = 0; seed < kSeeds; ++seed)
        ExpectSound(SplitWith(lines, seed), n, 81e6 - 4e6 - 9e6, {GPoint3d(0, 2000, 2000), GPoint3d(0, 6500, 6500)});
}

TEST(ConvexSplit, ManyReflexCorners)
{
    // A comb: a bar with four teeth pointing up, clockwise from above.
    const GVector3d n(0, 0, 1);
    Ring comb = {{0, 0, 0}};
    for (int t = 0; t < 4; ++t) {
        const double x = t * 2000.0;
        comb.push_back({x, 3000, 0});
        comb.push_back({x + 1000, 3000, 0});
        if (t < 3) {
            comb.push_back({x + 1000, 1000, 0});
            comb.push_back({x + 2000, 1000, 0});
        }
    }
    comb.push_back({7000, 0, 0});
    // Area: the bar 7000 x 1000 and four teeth 1000 x 2000.
    for (unsigned seed = 0; seed < kSeeds; ++seed)
        ExpectSound(SplitWith(Outline({comb}), seed), n, 7e6 + 4 * 2e6, {GPoint3d(1500, 2000, 0), GPoint3d(5500, 2500, 0)});
}

TEST(ConvexSplit, DegenerateOutlines)
{
    const Ring two = {{0, 0, 0}, {1000, 0, 0}};
    EXPECT_EQ(SplitWith(Outline({two}), 1).polygons.GetSize(), 0);
    SLines3d none;
    EXPECT_EQ(SplitWith(none, 1).polygons.GetSize(), 0);
    // A collinear corner is no reflex corner: one polygon of five points.
    const Ring flat = {{0, 0, 0}, {0, 1000, 0}, {0, 2000, 0}, {1000, 2000, 0}, {1000, 0, 0}};
    for (unsigned seed = 0; seed < kSeeds; ++seed) {
        const Split s = SplitWith(Outline({flat}), seed);
        ASSERT_EQ(s.polygons.GetSize(), 1);
        EXPECT_EQ(s.polygons[0].GetSize(), 5);
    }
    // A spike that doubles back on itself ends without a hang or a crash.
    const Ring spike = {{0, 0, 0}, {0, 1000, 0}, {500, 1000, 0}, {500, 3000, 0}, {500, 1000, 0}, {1000, 1000, 0},
                        {1000, 0, 0}};
    for (unsigned seed = 0; seed < kSeeds; ++seed)
        SplitWith(Outline({spike}), seed);
    // Broken chains (a segment that leads nowhere) end as well.
    SLines3d broken(GVector3d(0, 0, 1));
    AddRing(broken, {{0, 0, 0}, {0, 1000, 0}, {1000, 1000, 0}, {1000, 0, 0}});
    broken[3].end = GPoint3d(5, 5, 0);
    for (unsigned seed = 0; seed < kSeeds; ++seed)
        EXPECT_LE(SplitWith(broken, seed).polygons.GetSize(), 1);
}

TEST(ConvexSplit, LinksFollowTheOutline)
{
    const Ring outer = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};
    const Ring hole = {{3, 3, 0}, {6, 3, 0}, {6, 6, 0}, {3, 6, 0}};
    SLines3d lines = Outline({outer, hole});
    SArray<int> next;
    LinkSegments(lines, next);
    const std::vector<int> expected = {1, 2, 3, 0, 5, 6, 7, 4};
    ASSERT_EQ(next.GetSize(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(next[i], expected[size_t(i)]);
    // A segment with no continuation gets -1.
    lines[3].end = GPoint3d(1, 1, 0);
    LinkSegments(lines, next);
    EXPECT_EQ(next[3], -1);
}

TEST(ConvexSplit, ProgressAdvancesPerSplitOutline)
{
    struct Recorder : ISetupProgress {
        std::vector<int> positions;
        void SetRange(int, int) override {}
        void SetPos(int p) override { positions.push_back(p); }
    } recorder;
    const Ring l = {{0, 0, 0}, {0, 2000, 0}, {1000, 2000, 0}, {1000, 1000, 0}, {2000, 1000, 0}, {2000, 0, 0}};
    const Split s = SplitWith(Outline({l}), 7, &recorder);
    // Two quadrilaterals, each advancing by 4 - 1.
    EXPECT_EQ(recorder.positions, (std::vector<int>{3, 6}));
    EXPECT_EQ(s.position, 6);
}
