// The merge's spatial lookup must give exactly the loop the full scan gives.
#include "object/lines_merge.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct Threshold {
    explicit Threshold(int t) : saved(linesmerge::IndexThreshold()) { linesmerge::SetIndexThreshold(t); }
    ~Threshold() { linesmerge::SetIndexThreshold(saved); }
    int saved;
};

// Adds `add` to both loops, to one by the full scan, to the other through
// the lookup.
void MergeBoth(SLines3d& scan, SLines3d& lookup, const SLines3d& add)
{
    {
        Threshold off(INT_MAX);
        scan += add;
    }
    Threshold on(0);
    lookup += add;
}

bool Same(const SLines3d& a, const SLines3d& b)
{
    return a.GetSize() == b.GetSize() &&
           (a.GetSize() == 0 || std::memcmp(a.GetData(), b.GetData(), sizeof(SLine3d) * size_t(a.GetSize())) == 0);
}

// Loops on a coarse lattice in a plane, so that ends meet, segments run back
// along each other and overlap; some ends are moved by less than the point
// tolerance, some by more.
SLines3d RandomLoop(std::mt19937& rng, const GPoint3d& ex, const GPoint3d& ey, const GVector3d& n, int segments)
{
    std::uniform_int_distribution<int> cell(0, 6), nudge(0, 9);
    auto point = [&] {
        double x = cell(rng), y = cell(rng);
        const int k = nudge(rng);
        if (k == 0) x += 4e-5;
        if (k == 1) y -= 3e-4;
        if (k == 2) y += 9.7e-5;
        GPoint3d p(ex.x * x + ey.x * y, ex.y * x + ey.y * y, ex.z * x + ey.z * y);
        if (k == 3) { // off the plane, within the tolerance
            p.x += n.x * 8e-5;
            p.y += n.y * 8e-5;
            p.z += n.z * 8e-5;
        }
        return p;
    };
    SLines3d l;
    GPoint3d p = point();
    for (int i = 0; i < segments; ++i) {
        GPoint3d q = point();
        if (i % 3 == 2) { // along a lattice line through p
            q = p;
            q.x += ex.x * (cell(rng) - 3);
            q.y += ex.y * (cell(rng) - 3);
            q.z += ex.z * (cell(rng) - 3);
        }
        l.Add(SLine3d(p, q));
        p = q;
    }
    return l;
}

} // namespace

TEST(LinesMergeIndex, SameLoopAsTheFullScan)
{
    // Partners at the edge of the tolerances: ends 9.7e-5 apart join; an
    // opposite overlap 8e-5 off the plane shortens both.
    const SLine3d edges[][2] = {
        {SLine3d(GPoint3d(0, 1, 0), GPoint3d(0, 0, 0)), SLine3d(GPoint3d(0, -9.7e-5, 0), GPoint3d(0, -1, 0))},
        {SLine3d(GPoint3d(0, 0, 0), GPoint3d(4, 0, 0)), SLine3d(GPoint3d(3, 0, 8e-5), GPoint3d(1, 0, 8e-5))},
        {SLine3d(GPoint3d(1, 0, 8e-5), GPoint3d(3, 0, 8e-5)), SLine3d(GPoint3d(4, 0, 0), GPoint3d(0, 0, 0))},
    };
    for (const auto& pair : edges) {
        SLines3d scan, lookup, add;
        scan.Add(pair[0]);
        lookup.Add(pair[0]);
        add.Add(pair[1]);
        MergeBoth(scan, lookup, add);
        EXPECT_FALSE(scan.GetSize() == 2 && std::memcmp(&scan[0], &pair[0], sizeof(SLine3d)) == 0);
        EXPECT_TRUE(Same(scan, lookup)) << pair[1].start.x;
    }

    // A work segment tilted out of the plane by 0.01 (planes turned by 45
    // degrees about y, so that boxes lie askew) overlaps a short partner that
    // starts level with its start, 1.5 along: the tilt lifts it 0.015 over
    // the partner, whose box lies 0.0105 beyond its own.
    {
        const double r = std::sqrt(0.5);
        auto at = [&](double p, double h) { return GPoint3d((p - h) * r, 0, (p + h) * r); };
        GVector3d n(-r, 0, r);
        n.Setup();
        SLines3d scan(n), lookup(n), add(n);
        scan.Add(SLine3d(at(1.5, 0), at(0.9999, -0.005001)));
        lookup.Add(scan[0]);
        add.Add(SLine3d(at(0, 0), at(1, 0.01)));
        MergeBoth(scan, lookup, add);
        EXPECT_FALSE(scan.GetSize() == 2 && std::memcmp(&scan[1], &add[0], sizeof(SLine3d)) == 0); // they acted
        EXPECT_TRUE(Same(scan, lookup));
    }

    struct Plane {
        GPoint3d ex, ey;
        GVector3d n;
    };
    const double s = std::sqrt(0.5);
    const Plane planes[] = {
        {GPoint3d(1, 0, 0), GPoint3d(0, 1, 0), GVector3d(0, 0, 1)},
        {GPoint3d(s, s, 0), GPoint3d(0, 0, 1), GVector3d(s, -s, 0)},
        {GPoint3d(0.6, 0, 0.8), GPoint3d(0, 1, 0), GVector3d(0.8, 0, -0.6)},
    };
    std::mt19937 rng(12345);
    int acted = 0;
    for (int round = 0; round < 240; ++round) {
        const Plane& pl = planes[round % 3];
        SLines3d scan(pl.n), lookup(pl.n);
        for (int k = 0; k < 6; ++k) {
            SLines3d add = RandomLoop(rng, pl.ex, pl.ey, pl.n, 4 + round % 24);
            add.normal = pl.n;
            MergeBoth(scan, lookup, add);
            ASSERT_TRUE(Same(scan, lookup)) << "round " << round << " loop " << k;
            acted += scan.GetSize() != 0;
        }
    }
    EXPECT_GT(acted, 0);
}

TEST(LinesMergeIndex, ManyCoplanarLoops)
{
    // 500 pairs of squares sharing a side: the shared sides
    // cancel, the outline of each pair stays.
    SLines3d all;
    for (int i = 0; i < 500; ++i) {
        const double x = 10.0 * i;
        for (double dx : {0.0, 1.0}) {
            SLines3d sq;
            const GPoint3d a(x + dx, 0, 0), b(x + dx + 1, 0, 0), c(x + dx + 1, 1, 0), d(x + dx, 1, 0);
            sq.Add(SLine3d(a, d));
            sq.Add(SLine3d(d, c));
            sq.Add(SLine3d(c, b));
            sq.Add(SLine3d(b, a));
            SLines3d grown = sq;
            grown += all; // the large loop into the small one, as coplanar faces merge
            all = grown;
        }
    }
    EXPECT_EQ(all.GetSize(), 500 * 4); // the bottom and top sides join
    EXPECT_DOUBLE_EQ(SLines3d::GetSpace(&all), 1000);
}
