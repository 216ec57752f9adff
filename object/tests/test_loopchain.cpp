#include "object/loopchain.h"
#include "object/loopchain_internal.h"

#include "test_lines_fixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <initializer_list>
#include <random>
#include <vector>

namespace {

SLines3d Ring(std::initializer_list<GPoint3d> pts) { return linestest::Ring3(pts); }

// Square of the given side at (x0, y0), counter-clockwise seen from above
// unless turned.
SLines3d Square(double x0, double y0, double side, bool ccw = true)
{
    SLines3d l = Ring({{x0, y0, 0}, {x0 + side, y0, 0}, {x0 + side, y0 + side, 0}, {x0, y0 + side, 0}});
    if (!ccw)
        l.Turn();
    return l;
}

SLine2d Plan(const SLine3d& s) { return SLine2d(GPoint2d(s.start.x, s.start.y), GPoint2d(s.end.x, s.end.y)); }

std::vector<int> List(const SArray<int>& a) { return std::vector<int>(a.GetData(), a.GetData() + a.GetSize()); }

} // namespace

TEST(LoopChain, ValidityAndRepair)
{
    SLines3d sq = Square(0, 0, 10);
    SLines3d shuffled;
    for (int i : {2, 0, 3, 1})
        shuffled.Add(sq[i]);
    EXPECT_TRUE(IsLooplineValidated(shuffled));
    EXPECT_TRUE(IsLooplineValidated(SLines3d()));
    SLines3d two;
    two.Add(sq[0]);
    two.Add(SLine3d(sq[0].end, sq[0].start));
    EXPECT_FALSE(IsLooplineValidated(two));

    SLines3d both = Square(0, 0, 10);
    both.Append(Square(20, 0, 5));
    EXPECT_TRUE(IsLooplineValidated(both));
    SLines3d kept(both);
    ReduceInvalidatedLoopline(kept);
    EXPECT_EQ(kept, both); // a valid loop loses nothing

    // One segment reversed: every segment dangles in turn.
    SLines3d bad = Square(0, 0, 10);
    std::swap(bad[1].start, bad[1].end);
    EXPECT_FALSE(IsLooplineValidated(bad));
    ReduceInvalidatedLoopline(bad);
    EXPECT_EQ(bad.GetSize(), 0);

    // A spike from a corner goes; the square stays in order.
    SLines3d spike = Square(0, 0, 10);
    spike.InsertAt(2, SLine3d(GPoint3d(10, 10, 0), GPoint3d(15, 15, 0)));
    EXPECT_FALSE(IsLooplineValidated(spike));
    ReduceInvalidatedLoopline(spike);
    EXPECT_EQ(spike, Square(0, 0, 10));
    SLines2d spike2(Square(0, 0, 10));
    spike2.Add(SLine2d(GPoint2d(0, 0), GPoint2d(-3, 0)));
    ReduceInvalidatedLoopline(spike2);
    EXPECT_EQ(spike2, SLines2d(Square(0, 0, 10)));
}

// A long tail hanging from a loop goes segment by segment from its free end:
// the loop stays, in order, and the cost is not the tail's length times a
// scan of every segment again for each one dropped.
TEST(LoopChain, LongDanglingTailsGoInBoundedTime)
{
    SLines3d lines = Square(0, 0, 10);
    const int tail = 3000;
    for (int i = 0; i < tail; ++i) // from the square's corner outwards
        lines.InsertAt(1, SLine3d(GPoint3d(10 + i, 0, 0), GPoint3d(11 + i, 0, 0)));
    for (int i = 0; i < tail; ++i) // into the corner opposite, from nowhere
        lines.Add(SLine3d(GPoint3d(-tail + i, 10, 0), GPoint3d(-tail + i + 1, 10, 0)));
    const auto start = std::chrono::steady_clock::now();
    ReduceInvalidatedLoopline(lines);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(lines, Square(0, 0, 10));
}

namespace {

// Loop repair as scanning every segment for each question does it: dangling
// segments dropped until none is left, then chains linked depth first from
// the highest index, each step taking the highest-index free segment that
// starts where the chain ends, within a budget of one step per segment.
template <class Lines>
void RepairByScanning(Lines& lines)
{
    const int all = int(lines.GetSize());
    std::vector<char> dropped(size_t(all), 0);
    for (bool again = true; again;) {
        again = false;
        for (int i = 0; i < all; ++i) {
            if (dropped[size_t(i)])
                continue;
            bool next = false, prev = false;
            for (int k = 0; k < all; ++k) {
                if (dropped[size_t(k)])
                    continue;
                next = next || lines[k].start == lines[i].end;
                prev = prev || lines[k].end == lines[i].start;
            }
            if (!next || !prev) {
                dropped[size_t(i)] = 1;
                again = true;
            }
        }
    }
    for (int i = all - 1; i >= 0; --i)
        if (dropped[size_t(i)])
            lines.RemoveAt(i);
    const int n = int(lines.GetSize());
    std::vector<int> link(size_t(n), -1);
    int current = -1;
    auto P = n > 0 ? lines[0].start : decltype(lines[0].start)();
    auto E = P;
    for (int budget = n; budget > 0;) {
        if (current < 0) {
            --budget;
            for (int k = n - 1; k >= 0; --k)
                if (link[size_t(k)] < 0) {
                    link[size_t(k)] = k;
                    P = lines[k].start;
                    E = lines[k].end;
                    current = k;
                    break;
                }
            continue;
        }
        int k = n - 1;
        while (k >= 0 && !(link[size_t(k)] < 0 && lines[k].start == E))
            --k;
        if (k >= 0) {
            --budget;
            link[size_t(k)] = current;
            if (lines[k].end == P) {
                current = -1;
            } else {
                E = lines[k].end;
                current = k;
            }
            continue;
        }
        const int prev = link[size_t(current)];
        link[size_t(current)] = -1;
        if (prev == current) {
            current = -1;
        } else {
            E = lines[prev].end;
            current = prev;
        }
    }
    while (current >= 0) {
        const int prev = link[size_t(current)];
        link[size_t(current)] = -1;
        current = prev == current ? -1 : prev;
    }
    for (int k = n - 1; k >= 0; --k)
        if (link[size_t(k)] < 0)
            lines.RemoveAt(k);
}

} // namespace

// Segments between the corners of a small lattice, each end moved off by up
// to 0.00015 (so that some meet within the tolerance and some just miss, and
// meeting is not transitive), some loops closed, some chains open, some
// segments repeated or reversed, near the grid's cell borders and far out:
// repair keeps the segments scanning would keep, in the same order.
TEST(LoopChain, RepairKeepsWhatScanningKeeps)
{
    int kept = 0, dropped = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> corner(0, 3), count(4, 60), kind(0, 9);
        std::uniform_real_distribution<double> jitter(-1.5e-4, 1.5e-4);
        const double base = seed % 3 == 0 ? 1e13 : seed % 3 == 1 ? 1.0 - 5e-5 : 0.0;
        auto point = [&] {
            return GPoint3d(base + corner(random) + jitter(random), base + corner(random) + jitter(random),
                            kind(random) < 8 ? 0.0 : jitter(random));
        };
        SLines3d lines;
        const int segments = count(random);
        GPoint3d at = point();
        for (int i = 0; i < segments; ++i) {
            const GPoint3d to = kind(random) == 0 ? point() : GPoint3d(at.x + corner(random) - 1.5 + jitter(random),
                                                                        at.y + jitter(random), at.z);
            lines.Add(SLine3d(at, to));
            const int k = kind(random);
            if (k == 0 && lines.GetSize() > 0)
                lines.Add(lines[int(random() % unsigned(lines.GetSize()))]);
            if (k == 1)
                lines.Add(SLine3d(to, at));
            at = k == 2 ? point() : to;
        }
        SLines3d fast(lines), scanned(lines);
        ReduceInvalidatedLoopline(fast);
        RepairByScanning(scanned);
        ASSERT_EQ(fast, scanned) << "seed " << seed;
        SLines2d flat, flatScanned;
        for (int i = 0; i < lines.GetSize(); ++i)
            flat.Add(Plan(lines[i]));
        flatScanned = flat;
        ReduceInvalidatedLoopline(flat);
        RepairByScanning(flatScanned);
        ASSERT_EQ(flat, flatScanned) << "seed " << seed;
        kept += fast.GetSize();
        dropped += lines.GetSize() - fast.GetSize();
    }
    EXPECT_GT(kept, 500);
    EXPECT_GT(dropped, 500);
}

TEST(LoopChain, ParallelNeighbours)
{
    EXPECT_FALSE(HaveParallelLine(Square(0, 0, 10)));
    SLines3d split = Ring({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    EXPECT_TRUE(HaveParallelLine(split));
    SLines3d back;
    back.Add(SLine3d(GPoint3d(0, 0, 0), GPoint3d(5, 0, 0)));
    back.Add(SLine3d(GPoint3d(5, 0, 0), GPoint3d(0, 0, 0))); // opposite directions do not count
    EXPECT_FALSE(HaveParallelLine(back));
}

TEST(LoopChain, PointsAndSegmentsInLoops)
{
    SLines3d holed = Square(0, 0, 10);
    holed.Append(Square(4, 4, 2, false));
    const SLines2d holed2(holed);
    for (bool ccw : {true, false}) {
        const SLines3d sq = Square(0, 0, 10, ccw);
        EXPECT_EQ(PtInLines(sq, GPoint3d(5, 5, 0)), 1);
        EXPECT_EQ(PtInLines(SLines2d(sq), GPoint2d(5, 5)), 1);
        EXPECT_EQ(PtInLines(SLines2d(sq), GPoint2d(-1, 5)), 0);
    }
    EXPECT_EQ(PtInLines(holed, GPoint3d(5, 5, 0)), 0);
    EXPECT_EQ(PtInLines(holed2, GPoint2d(5, 5)), 0);
    EXPECT_EQ(PtInLines(holed2, GPoint2d(1, 1)), 1);
    SLines3d two;
    two.Add(SLine3d(GPoint3d(0, 0, 0), GPoint3d(10, 0, 0)));
    two.Add(SLine3d(GPoint3d(10, 0, 0), GPoint3d(0, 0, 0)));
    EXPECT_EQ(PtInLines(two, GPoint3d(5, 0, 0)), 0);

    const SLines3d sq = Square(0, 0, 10);
    const SLines2d sq2(sq);
    EXPECT_EQ(LineInLines(sq, sq[1]), -1);
    EXPECT_EQ(LineInLines(sq, SLine3d(sq[1].end, sq[1].start)), -2);
    EXPECT_EQ(LineInLines(sq2, sq2[1]), -1);
    EXPECT_EQ(LineInLines(sq2, SLine2d(sq2[1].end, sq2[1].start)), -2);
    const SLine3d across(GPoint3d(0, 5, 0), GPoint3d(10, 5, 0));
    EXPECT_EQ(LineInLines(sq, across), 1);
    EXPECT_EQ(LineInLines(sq2, Plan(across)), 1);
    const SLine3d away(GPoint3d(20, 5, 0), GPoint3d(30, 6, 0));
    EXPECT_EQ(LineInLines(sq, away), 0);
    EXPECT_EQ(LineInLines(sq2, Plan(away)), 0);
    // A midpoint in the hole is outside.
    const SLine3d inHole(GPoint3d(4.5, 5, 0), GPoint3d(5.5, 5, 0));
    EXPECT_EQ(LineInLines(holed, inHole), 0);
    EXPECT_EQ(LineInLines(holed2, Plan(inHole)), 0);
    EXPECT_EQ(LineInLines(two, two[0]), 0);
}

TEST(LoopChain, GroupsOutlinesWithTheirHoles)
{
    for (bool plan : {false, true}) {
        SLines3d lines = Square(0, 0, 10);
        lines.Append(Square(4, 4, 2, false));
        SArray<SArray<int>> groups;
        groups.Add(SArray<int>()); // earlier entries stay
        const bool ok = plan ? LinkLinesGroup(groups, SLines2d(lines)) : LinkLinesGroup(groups, lines);
        // The space area of a counter-clockwise square is negative: the space
        // form groups the turned loops.
        if (!plan) {
            EXPECT_FALSE(ok);
            lines.Turn();
            groups.RemoveAll();
            groups.Add(SArray<int>());
            EXPECT_TRUE(LinkLinesGroup(groups, lines));
        } else {
            EXPECT_TRUE(ok);
        }
        ASSERT_EQ(groups.GetSize(), 2) << plan;
        EXPECT_EQ(groups[0].GetSize(), 0);
        // Turned squares chain against their index order.
        EXPECT_EQ(List(groups[1]), plan ? (std::vector<int>{0, 1, 2, 3, 4, 7, 6, 5})
                                        : (std::vector<int>{0, 3, 2, 1, 4, 5, 6, 7}));
    }

    // A hole outside the outline and a lone negative loop are not placed.
    SLines2d apart(Square(0, 0, 10));
    apart.Append(SLines2d(Square(20, 20, 2, false)));
    SArray<SArray<int>> groups;
    EXPECT_FALSE(LinkLinesGroup(groups, apart));
    ASSERT_EQ(groups.GetSize(), 1);
    EXPECT_EQ(List(groups[0]), (std::vector<int>{0, 1, 2, 3}));
    SArray<SArray<int>> none;
    EXPECT_FALSE(LinkLinesGroup(none, SLines2d(Square(0, 0, 10, false))));
    EXPECT_EQ(none.GetSize(), 0);
    EXPECT_TRUE(LinkLinesGroup(none, SLines2d()));

    // Two outlines, the segments interleaved: chaining follows the ends.
    SLines2d a(Square(0, 0, 10)), b(Square(20, 0, 5));
    SLines2d mixed;
    for (int i = 0; i < 4; ++i) {
        mixed.Add(a[i]);
        mixed.Add(b[i]);
    }
    groups.RemoveAll();
    EXPECT_TRUE(LinkLinesGroup(groups, mixed));
    ASSERT_EQ(groups.GetSize(), 2);
    EXPECT_EQ(List(groups[0]), (std::vector<int>{0, 2, 4, 6})); // the larger first
    EXPECT_EQ(List(groups[1]), (std::vector<int>{1, 3, 5, 7}));

    // A chain that does not close is repaired away and reported.
    SLines2d broken(Square(0, 0, 10));
    broken.Add(SLine2d(GPoint2d(30, 0), GPoint2d(40, 0)));
    groups.RemoveAll();
    EXPECT_FALSE(LinkLinesGroup(groups, broken));
    ASSERT_EQ(groups.GetSize(), 1);
    EXPECT_EQ(List(groups[0]), (std::vector<int>{0, 1, 2, 3}));
}

// The run-boxed segment test must give what LineInLines gives, for segments
// on, near and across an outline with many holes (one hole inside another,
// segments equal to or reversing loop segments, ends on the loop), also
// after the loop grew.
TEST(LoopChain, RunsGiveTheSegmentTestOfTheWholeLoop)
{
    SLines3d loop(GVector3d(0, 0, 1));
    auto square = [&](double x0, double y0, double x1, double y1, bool hole) {
        const GPoint3d p[4] = {GPoint3d(x0, y0, 0), GPoint3d(x1, y0, 0), GPoint3d(x1, y1, 0), GPoint3d(x0, y1, 0)};
        for (int i = 0; i < 4; ++i)
            loop.Add(hole ? SLine3d(p[(i + 1) % 4], p[i]) : SLine3d(p[i], p[(i + 1) % 4]));
    };
    square(0, 0, 100, 40, false);
    loopchain::LoopRuns runs(loop);
    std::vector<SLine3d> probes;
    for (int i = 0; i < 24; ++i) {
        const double x = 2 + i * 4;
        square(x, 2, x + 2, 5, true);
        square(x + 0.5, 2.5, x + 1.5, 4, false); // an island in the hole
        probes.push_back(SLine3d(GPoint3d(x, 2, 0), GPoint3d(x + 2, 2, 0)));        // on a hole side
        probes.push_back(SLine3d(GPoint3d(x + 2, 2, 0), GPoint3d(x, 2, 0)));        // reversed
        probes.push_back(SLine3d(GPoint3d(x + 1, 1, 0), GPoint3d(x + 1, 3, 0)));    // across a side
        probes.push_back(SLine3d(GPoint3d(x + 0.2, 4.5, 0), GPoint3d(x + 0.3, 4.6, 0))); // inside the hole
        probes.push_back(SLine3d(GPoint3d(x + 1, 3, 0), GPoint3d(x + 1.2, 3.1, 0)));  // on the island
        probes.push_back(SLine3d(GPoint3d(x + 1, 10, 0), GPoint3d(x + 3, 30, 0)));    // in the outline
        probes.push_back(SLine3d(GPoint3d(x, 5, 0), GPoint3d(x + 1, 5.00001, 0)));    // along a side, within the tolerance
        probes.push_back(SLine3d(GPoint3d(x, -10, 0), GPoint3d(x + 1, 50, 0)));       // through everything
        if (i % 5 == 0) {
            runs.Append();
            for (const SLine3d& s : probes)
                ASSERT_EQ(runs.Inside(s), LineInLines(loop, s)) << i;
        }
    }
    runs.Append();
    for (const SLine3d& s : probes)
        ASSERT_EQ(runs.Inside(s), LineInLines(loop, s));
}

// Long loops find the segment that continues a chain through a grid of the
// starts: ends that meet only within the point tolerance, on both sides of
// whole coordinates, must still chain.
TEST(LoopChain, LongChainsJoinEndsWithinTheTolerance)
{
    const int n = 60;
    std::vector<GPoint3d> corner;
    for (int i = 0; i < n; ++i) {
        const double t = -2 * M_PI * i / n; // clockwise: a positive space loop
        corner.push_back(GPoint3d(std::round(20 * std::cos(t)), std::round(20 * std::sin(t)), 0));
    }
    // Segment k runs from corner k to corner k + 1; its end is moved off by
    // up to 0.00009 (over the whole coordinate for even k), and the segments
    // are listed in a shuffled order.
    SLines3d loop(GVector3d(0, 0, 1));
    std::vector<int> order;
    for (int k = 0; k < n; ++k) order.push_back((k * 7) % n);
    for (int k : order) {
        const double d = k % 2 ? -9e-5 : 9e-5;
        loop.Add(SLine3d(corner[size_t(k)], corner[size_t((k + 1) % n)] + GPoint3d(d, -d, 0)));
    }
    EXPECT_TRUE(IsLooplineValidated(loop));
    SArray<SArray<int>> groups;
    EXPECT_TRUE(LinkLinesGroup(groups, loop));
    ASSERT_EQ(groups.GetSize(), 1);
    ASSERT_EQ(groups[0].GetSize(), n);
    for (int i = 0; i + 1 < n; ++i) // each continues the one before
        EXPECT_EQ(order[size_t(groups[0][i + 1])], (order[size_t(groups[0][i])] + 1) % n);
}
