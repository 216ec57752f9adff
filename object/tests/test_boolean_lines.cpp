#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "object/boolean.h"
#include "object/loopchain.h"
#include "object/lines_merge.h"
#include "object/section.h"
#include "object/tolerance.h"
#include "platform/fuzz/replaytime.h"

namespace {

using Seg = std::tuple<double, double, double, double, double, double>;

// A closed polygon in the plane z = 0 with normal (0, 0, 1).
SLines3d Loop(std::initializer_list<GPoint3d> pts, GVector3d n = GVector3d(0, 0, 1))
{
    SLines3d r(n);
    std::vector<GPoint3d> v(pts);
    for (size_t i = 0; i < v.size(); ++i) r.Add(SLine3d(v[i], v[(i + 1) % v.size()]));
    return r;
}

SLines3d Square(double x0, double y0, double x1, double y1)
{
    return Loop({GPoint3d(x0, y0, 0), GPoint3d(x1, y0, 0), GPoint3d(x1, y1, 0), GPoint3d(x0, y1, 0)});
}

std::vector<Seg> Segs(const SLines3d& l)
{
    std::vector<Seg> r;
    for (int i = 0; i < l.GetSize(); ++i)
        r.emplace_back(l[i].start.x, l[i].start.y, l[i].start.z, l[i].end.x, l[i].end.y, l[i].end.z);
    std::sort(r.begin(), r.end());
    return r;
}

// The segments of a loop, rejoined by the loop's own addition, as a set.
std::vector<Seg> Canon(const SLines3d& l)
{
    SLines3d r(l.normal);
    r += l;
    return Segs(r);
}

double Area(const SLines3d& l) { return std::fabs(SLines3d::GetSpace(&l)); }

} // namespace

TEST(BooleanLines, OverlappingSquares)
{
    const SLines3d a = Square(0, 0, 2, 2), b = Square(1, 1, 3, 3);
    SLines3d r(GVector3d(0, 0, 1));

    BooleanLinesAND(r, a, b);
    EXPECT_EQ(Segs(r), Canon(Square(1, 1, 2, 2)));

    BooleanLinesOR(r, a, b);
    EXPECT_EQ(Segs(r), Canon(Loop({GPoint3d(0, 0, 0), GPoint3d(2, 0, 0), GPoint3d(2, 1, 0), GPoint3d(3, 1, 0),
                                   GPoint3d(3, 3, 0), GPoint3d(1, 3, 0), GPoint3d(1, 2, 0), GPoint3d(0, 2, 0)})));

    // The L-shaped rest: the two inner edges come from b, reversed.
    BooleanLinesNOT(r, a, b);
    EXPECT_EQ(Segs(r), Canon(Loop({GPoint3d(0, 0, 0), GPoint3d(2, 0, 0), GPoint3d(2, 1, 0), GPoint3d(1, 1, 0),
                                   GPoint3d(1, 2, 0), GPoint3d(0, 2, 0)})));
    EXPECT_TRUE(IsLooplineValidated(r));

    BooleanLinesXOR(r, a, b);
    EXPECT_NEAR(Area(r), 6.0, 1e-9);
    EXPECT_TRUE(IsLooplineValidated(r));

    // Separation: inside + outside make up a.
    SLines3d in(a.normal), out(a.normal);
    BooleanLinesSeparate(&in, &out, a, b);
    EXPECT_NEAR(Area(in), 1.0, 1e-9);
    EXPECT_NEAR(Area(out), 3.0, 1e-9);
    EXPECT_EQ(Segs(out), Segs(r = [&] { SLines3d t(a.normal); BooleanLinesNOT(t, a, b); return t; }()));

    // The single-result form: difference equals NOT, r takes a's normal.
    SLines3d r1(GVector3d(1, 0, 0));
    BooleanLines1(r1, a, b, true);
    EXPECT_EQ(Segs(r1), Segs(r));
    EXPECT_EQ(r1.normal, a.normal);
    BooleanLines1(r1, a, b, false);
    EXPECT_EQ(Segs(r1), Canon(Square(1, 1, 2, 2)));

    EXPECT_TRUE(HasAreaIntersection(a, b));
}

TEST(BooleanLines, EmptyEqualAndTouching)
{
    const SLines3d sq = Square(0, 0, 2, 2), empty(GVector3d(0, 0, 1));
    SLines3d r(GVector3d(0, 0, 1));
    EXPECT_EQ(BooleanLinesOR(r, empty, sq), 4);
    EXPECT_EQ(Segs(r), Segs(sq));
    EXPECT_EQ(BooleanLinesAND(r, empty, sq), 0);
    EXPECT_EQ(BooleanLinesNOT(r, empty, sq), 0);
    EXPECT_EQ(BooleanLinesXOR(r, empty, sq), 4);

    // Equal squares: the intersection once, nothing left of the difference.
    EXPECT_EQ(Segs((BooleanLinesAND(r, sq, sq), r)), Segs(sq));
    EXPECT_EQ(BooleanLinesNOT(r, sq, sq), 0);

    // r may be one of the inputs.
    SLines3d a = sq;
    BooleanLinesAND(a, a, Square(1, 1, 3, 3));
    EXPECT_EQ(Segs(a), Canon(Square(1, 1, 2, 2)));
    a = sq;
    EXPECT_EQ(BooleanLines1(a, a, Square(1, 1, 3, 3), false), 0);

    // Touching along one side from outside: shared pieces go out on both.
    const SLines3d c = Square(2, 0, 4, 2);
    SLines3d aIn(sq.normal), aOut(sq.normal), bIn(sq.normal), bOut(sq.normal);
    BooleanLinesEx(&aIn, &aOut, &bIn, &bOut, sq, c);
    EXPECT_EQ(aIn.GetSize(), 0);
    EXPECT_EQ(bIn.GetSize(), 0);
    EXPECT_FALSE(HasAreaIntersection(sq, c));
    // Both clockwise: the intersection test turns them to positive area first.
    SLines3d cw = Square(1, 1, 3, 3), cw2 = sq;
    cw.Turn();
    cw2.Turn();
    EXPECT_TRUE(HasAreaIntersection(cw2, cw));
}

TEST(BooleanLines, CutAtOtherSegmentsEndOnlyInThatSegment)
{
    // b's segment ends on a's bottom edge: a's edge is cut there, b's is not.
    const SLines3d a = Square(0, 0, 4, 4);
    const SLines3d b = Loop({GPoint3d(2, 0, 0), GPoint3d(3, -2, 0), GPoint3d(1, -2, 0)});
    SLines3d aIn(a.normal), aOut(a.normal), bIn(b.normal), bOut(b.normal);
    BooleanLinesEx(&aIn, &aOut, &bIn, &bOut, a, b);
    EXPECT_EQ(aIn.GetSize() + aOut.GetSize(), 4); // bottom edge rejoined by the addition
    EXPECT_EQ(Segs(bOut), Segs(b));
}

TEST(BooleanLines, DegenerateInputGivesDefinedResult)
{
    // Zero-area loops and zero-length segments: no crash, a finite result.
    const SLines3d flat = Loop({GPoint3d(0, 0, 0), GPoint3d(2, 0, 0), GPoint3d(2, 0, 0)});
    const SLines3d sq = Square(0, 0, 2, 2);
    SLines3d r(sq.normal);
    BooleanLinesAND(r, flat, sq);
    EXPECT_LT(Area(r), 1e-9);
    BooleanLinesNOT(r, sq, flat);
    EXPECT_NEAR(Area(r), 4.0, 1e-9);
    EXPECT_FALSE(HasAreaIntersection(flat, sq));
}

TEST(PlaneSection, OneLoop)
{
    const SLines3d sq = Loop({GPoint3d(0, 0, 0), GPoint3d(0, 10, 0), GPoint3d(10, 10, 0), GPoint3d(10, 0, 0)});
    const GVector3d nx(1, 0, 0);
    SLines3d out(nx);
    EXPECT_TRUE(BooleanCutLines(&out, nx, GPoint3d(5, 0, 0), sq));
    EXPECT_EQ(Segs(out), (std::vector<Seg>{{5, 10, 0, 5, 0, 0}}));

    SLines3d back = sq;
    back.Turn();
    out.RemoveAll();
    EXPECT_FALSE(BooleanCutLines(&out, nx, GPoint3d(5, 0, 0), back));
    EXPECT_EQ(out.GetSize(), 0);

    // Touching along a side: kept on the plane's negative side only.
    out.RemoveAll();
    BooleanCutLines(&out, nx, GPoint3d(10, 0, 0), sq);
    EXPECT_EQ(Segs(out), (std::vector<Seg>{{10, 10, 0, 10, 0, 0}}));
    out.RemoveAll();
    BooleanCutLines(&out, nx, GPoint3d(0, 0, 0), sq);
    EXPECT_EQ(out.GetSize(), 0);

    // Appends: out is not emptied.
    BooleanCutLines(&out, nx, GPoint3d(5, 0, 0), sq);
    BooleanCutLines(&out, nx, GPoint3d(6, 0, 0), sq);
    EXPECT_EQ(out.GetSize(), 2);
}

TEST(PlaneSection, ArrangeMergesCoplanarLoopsOfOneFacing)
{
    SArray<SLines3d> loops;
    loops.Add(Square(0, 0, 1, 1));
    loops.Add(Square(1, 0, 2, 1));
    SLines3d down = Square(5, 5, 6, 6);
    down.normal = GVector3d(0, 0, -1);
    loops.Add(down);
    loops.Add(SLines3d(GVector3d(0, 0, -1)));
    EXPECT_EQ(ArrangeLinesObject(loops), 2);
    EXPECT_EQ(Segs(loops[0]), Canon(Square(0, 0, 2, 1)));
    EXPECT_EQ(Segs(loops[1]), Segs(down));

    // A parallel plane of the same facing stays apart.
    SArray<SLines3d> two;
    two.Add(Square(0, 0, 1, 1));
    SLines3d up = Square(0, 0, 1, 1);
    up.Offset(GPoint3d(0, 0, 1));
    two.Add(up);
    EXPECT_EQ(ArrangeLinesObject(two), 2);
}

namespace {

// Loops in order, segments in order, bit for bit.
std::string Exact(const SArray<SLines3d>& loops)
{
    std::string r;
    char buf[64];
    for (int i = 0; i < loops.GetSize(); ++i) {
        std::snprintf(buf, sizeof buf, "[%a %a %a]", loops[i].normal.x, loops[i].normal.y, loops[i].normal.z);
        r += buf;
        for (int k = 0; k < loops[i].GetSize(); ++k) {
            const SLine3d& s = loops[i][k];
            for (double v : {s.start.x, s.start.y, s.start.z, s.end.x, s.end.y, s.end.z}) {
                std::snprintf(buf, sizeof buf, "%a,", v);
                r += buf;
            }
            r += ';';
        }
    }
    return r;
}

SLines3d Lifted(SLines3d l, double z, GVector3d n = GVector3d(0, 0, 1))
{
    l.Offset(GPoint3d(0, 0, z));
    l.normal = n;
    return l;
}

} // namespace

// The arrangement concatenates coplanar loops that do not touch at once; the
// loops must come out exactly as merging them one into another would give,
// also where they touch, cancel, carry degenerate segments or have normals
// equal only within the tolerance.
TEST(PlaneSection, ArrangeGivesTheLoopByLoopMerge)
{
    const GVector3d tilted(0, 1e-9, 1);
    const struct {
        const char* name;
        std::vector<SLines3d> loops;
    } cases[] = {
        {"apart squares in two planes, interleaved",
         {Square(0, 0, 1, 1), Lifted(Square(0, 0, 1, 1), 5), Square(2, 0, 3, 1), Lifted(Square(2, 0, 3, 1), 5),
          Square(4, 0, 5, 1), Square(6, 0, 7, 1)}},
        {"a shared side cancels", {Square(0, 0, 1, 1), Square(3, 0, 4, 1), Square(1, 0, 2, 1)}},
        {"sides continue one another", {Square(0, 0, 1, 1), Square(0, 1, 1, 2), Square(5, 5, 6, 6)}},
        {"a degenerate segment", {Square(0, 0, 1, 1), Loop({GPoint3d(3, 0, 0), GPoint3d(4, 0, 0), GPoint3d(4, 0, 0),
                                                           GPoint3d(4, 1, 0)}), Square(6, 0, 7, 1)}},
        {"normals equal within the tolerance",
         {Square(0, 0, 1, 1), Lifted(Square(2, 0, 3, 1), 0, tilted), Square(4, 0, 5, 1)}},
        {"empty loops among them",
         {SLines3d(GVector3d(0, 0, 1)), Square(0, 0, 1, 1), SLines3d(GVector3d(0, 0, 1)), Square(2, 0, 3, 1)}},
        {"opposite facings stay apart",
         {Square(0, 0, 1, 1), Lifted(Square(2, 0, 3, 1), 0, GVector3d(0, 0, -1)), Square(4, 0, 5, 1)}},
    };
    for (const auto& c : cases) {
        SArray<SLines3d> fast, slow;
        for (const SLines3d& l : c.loops) {
            fast.Add(l);
            slow.Add(l);
        }
        EXPECT_EQ(ArrangeLinesObject(fast), linesmerge::ArrangeByMerging(slow)) << c.name;
        EXPECT_EQ(Exact(fast), Exact(slow)) << c.name;
    }

    // Many apart openings in one plane, in a pattern that also merges pairs
    // of them: the large merge takes the index.
    SArray<SLines3d> fast, slow;
    for (int i = 0; i < 60; ++i) {
        const double x = i * 3.0, w = i % 7 == 0 ? 3.0 : 1.0; // every 7th touches its neighbour
        const SLines3d l = Lifted(Square(x, 0, x + w, 1), i % 3 == 0 ? 2 : 0);
        fast.Add(l);
        slow.Add(l);
    }
    EXPECT_EQ(ArrangeLinesObject(fast), linesmerge::ArrangeByMerging(slow));
    EXPECT_EQ(Exact(fast), Exact(slow));

    // Small sets of squares on a grid, touching, overlapping and nesting in
    // every order, where merging the later ones first joins and splits their
    // sides differently from taking them all in at once.
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        SArray<SLines3d> f, s;
        const int count = 2 + int(random() % 4);
        for (int i = 0; i < count; ++i) {
            const double x = random() % 3, y = random() % 2, w = 1 + random() % 2;
            const SLines3d l = Square(x, y, x + w, y + 1);
            f.Add(l);
            s.Add(l);
        }
        EXPECT_EQ(ArrangeLinesObject(f), linesmerge::ArrangeByMerging(s)) << round;
        ASSERT_EQ(Exact(f), Exact(s)) << round;
    }
}

namespace {

// A normal of the plane z = 0 moved by up to `jitter` in each component, as
// the normals of faces computed from their own corners come out.
GVector3d Jittered(std::mt19937& random, double jitter)
{
    std::uniform_real_distribution<double> d(-jitter, jitter);
    GVector3d n(d(random), d(random), 1 + d(random));
    n.Setup();
    return n;
}

// Loops of the arrangement that touch, overlap, nest and lie within the
// tolerances of one another, for round `round` of a random series.
SArray<SLines3d> TouchingLoops(std::mt19937& random, int round)
{
    std::uniform_int_distribution<int> cell(0, 5);
    SArray<SLines3d> loops;
    // Every tenth round crowds many loops into a few cells, where one
    // loop's segments lie about every other's.
    const bool crowded = round % 10 == 0;
    const int count = 2 + int(random() % (crowded ? 200 : 60));
    const double jitter = round % 3 == 0 ? 0.0 : round % 3 == 1 ? 4e-9 : 9e-9;
    for (int i = 0; i < count; ++i) {
        SLines3d l;
        const int kind = int(random() % 5);
        const double x = cell(random) * (crowded ? 0.25 : 1), y = cell(random) * 0.5 * (crowded ? 0.25 : 1);
        if (kind == 0) // a sliver whose long sides lie within the tolerances
            l = Square(x, y, x + 2, y + (random() % 2 ? 5e-5 : 3e-4));
        else if (kind == 1) // a step of a staircase, touching the last
            l = Square(i * 0.5, (i % 3) * 0.25, i * 0.5 + 1, (i % 3) * 0.25 + 1);
        else if (kind == 2) // nudged within the point tolerance
            l = Square(x + 4e-5, y, x + 1, y + 1 - 6e-5);
        else
            l = Square(x, y, x + 1 + random() % 2, y + 1);
        if (random() % 8 == 0) l.Turn();
        l.normal = Jittered(random, jitter);
        loops.Add(l);
    }
    return loops;
}

} // namespace

// Where loops touch, the arrangement merges as it goes and remembers which
// loops are settled (no segment acts on an earlier one), so that a settled
// loop is merged by watching only the segments it can meet. It must give the
// loop-by-loop merge bit for bit, also with normals equal only within the
// tolerance, slivers whose opposite sides come within the tolerances, and
// chains in which each loop takes in the growing loop of its plane.
TEST(PlaneSection, MergingSettledLoopsGivesTheLoopByLoopMerge)
{
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        SArray<SLines3d> fast = TouchingLoops(random, round), slow = fast;
        EXPECT_EQ(linesmerge::ArrangeMerging(fast), linesmerge::ArrangeByMerging(slow)) << round;
        ASSERT_EQ(Exact(fast), Exact(slow)) << round;
    }

    // A series in which a merge in front changes a segment that a work
    // segment met by no watched segment before then acts on.
    {
        std::mt19937 series(1);
        SArray<SLines3d> loops;
        for (int round = 0; round <= 759; ++round)
            loops = TouchingLoops(series, round);
        SArray<SLines3d> fast = loops, slow = loops;
        EXPECT_EQ(linesmerge::ArrangeMerging(fast), linesmerge::ArrangeByMerging(slow));
        EXPECT_EQ(Exact(fast), Exact(slow));
    }

    // Two opposite segments on one line, 1.02e-4 apart across the plane of
    // (0, 0, 1): they overlap only under a normal turned by 5e-9 towards
    // them, the normal of the two squares that take them in one after the
    // other. Their loop must not count as settled.
    {
        GVector3d turned(5e-9, 0, 1);
        turned.Setup();
        SLines3d pair(GVector3d(0, 0, 1)), first = Square(900, 5, 901, 6), last = Square(900, -5, 901, -4);
        pair.Add(SLine3d(GPoint3d(900, 0, 0), GPoint3d(-100, 0, 0)));
        pair.Add(SLine3d(GPoint3d(0, 0, 1.02e-4), GPoint3d(1000, 0, 1.02e-4)));
        first.normal = last.normal = turned;
        SArray<SLines3d> fast, slow;
        for (const SLines3d* l : {&last, &first, &pair}) {
            fast.Add(*l);
            slow.Add(*l);
        }
        EXPECT_EQ(linesmerge::ArrangeMerging(fast), linesmerge::ArrangeByMerging(slow));
        EXPECT_EQ(Exact(fast), Exact(slow));
    }

    // The same two segments, the one above the plane in a larger settled
    // loop that the one in the plane takes in at the front: the merged loop
    // must not count as settled either, or the square that takes it in under
    // the turned normal looks only about itself.
    {
        GVector3d turned(5e-9, 0, 1);
        turned.Setup();
        SLines3d one(turned), larger = Square(900, 5000, 901, 5001), last = Square(900, -5, 901, -4);
        one.Add(SLine3d(GPoint3d(900, 0, 0), GPoint3d(-100, 0, 0)));
        larger.Add(SLine3d(GPoint3d(0, 0, 1.02e-4), GPoint3d(1000, 0, 1.02e-4)));
        last.normal = turned;
        SArray<SLines3d> fast, slow;
        for (const SLines3d* l : {&last, &one, &larger}) {
            fast.Add(*l);
            slow.Add(*l);
        }
        EXPECT_EQ(linesmerge::ArrangeMerging(fast), linesmerge::ArrangeByMerging(slow));
        EXPECT_EQ(Exact(fast), Exact(slow));
    }

    // A settled loop with a segment tilted out of its plane by 0.02, beyond
    // any bound of the reach, taken in at the front of one segment that it
    // overlaps 0.021 beyond its box (planes turned by 45 degrees about y):
    // every work segment is merged, in order.
    {
        const double r = std::sqrt(0.5);
        auto at = [&](double p, double y, double h) { return GPoint3d((p - h) * r, y, (p + h) * r); };
        GVector3d n(-r, 0, r);
        n.Setup();
        SLines3d one(n), larger(n);
        one.Add(SLine3d(at(1.5, 0, 0), at(0.9999, 0, -0.010002)));
        larger.Add(SLine3d(at(0, 0, 0), at(1, 0, 0.02)));
        const GPoint3d square[] = {at(0, 50, 0), at(1, 50, 0), at(1, 51, 0), at(0, 51, 0)};
        for (int k = 0; k < 4; ++k)
            larger.Add(SLine3d(square[k], square[(k + 1) % 4]));
        SArray<SLines3d> fast, slow;
        for (const SLines3d* l : {&one, &larger}) {
            fast.Add(*l);
            slow.Add(*l);
        }
        EXPECT_EQ(linesmerge::ArrangeMerging(fast), linesmerge::ArrangeByMerging(slow));
        EXPECT_EQ(Exact(fast), Exact(slow));
        bool acted = true; // the segment taken in is not left as it was
        for (int k = 0; k < slow[0].GetSize(); ++k)
            acted = acted && std::memcmp(&slow[0][k], &one[0], sizeof(SLine3d)) != 0;
        EXPECT_TRUE(acted);
    }

    // A ring of quads laid over itself three times in one plane, the middle
    // turn half a quad on, and spokes across it: most segments near one that
    // a merge in front watches cross it, repeat it or only meet its ends.
    {
        const double kPi = 3.141592653589793, step = 2 * kPi / 40;
        auto at = [](double r, double a) { return GPoint3d(r * std::cos(a), r * std::sin(a), 0); };
        SArray<SLines3d> fast;
        for (int turn = 0; turn < 3; ++turn)
            for (int k = 0; k < 40; ++k) {
                const double a0 = (k + 0.5 * (turn % 2)) * step, a1 = a0 + step;
                fast.Add(Loop({at(10, a0), at(10, a1), at(12, a1), at(12, a0)}));
                if (k % 8 == turn)
                    fast.Add(Loop({at(9, a0 + step / 3), at(13, a0 + step / 3), at(13, a0 + step / 2)}));
            }
        SArray<SLines3d> slow = fast;
        EXPECT_EQ(linesmerge::ArrangeMerging(fast), linesmerge::ArrangeByMerging(slow));
        EXPECT_EQ(Exact(fast), Exact(slow));
    }

    // A long staircase of touching steps, each taking in the growing outline
    // of those after it.
    SArray<SLines3d> fast, slow;
    for (int i = 0; i < 400; ++i) {
        SLines3d l = Square(i * 0.5, (i % 3) * 0.25, i * 0.5 + 1, (i % 3) * 0.25 + 1);
        l.normal = Jittered(random, 5e-9);
        fast.Add(l);
        slow.Add(l);
    }
    EXPECT_EQ(ArrangeLinesObject(fast), linesmerge::ArrangeByMerging(slow));
    EXPECT_EQ(Exact(fast), Exact(slow));
}

// A staircase of 6,000 steps in one plane, each overlapping the next: the
// growing outline is not merged again in full for every step, so that it
// arranges within 15 times the time of 60 staircases of 100 steps (the same
// number of steps): 2.1 to 3.2 times, where merging it again for every step
// took 70 times.
TEST(PlaneSection, ManyTouchingLoopsArrangeInTimeProportionalToThem)
{
    const auto staircase = [](int steps) {
        std::mt19937 random(5);
        SArray<SLines3d> loops;
        for (int i = 0; i < steps; ++i) {
            SLines3d l = Square(i * 0.5, (i % 3) * 0.25, i * 0.5 + 1, (i % 3) * 0.25 + 1);
            l.normal = Jittered(random, 5e-9);
            loops.Add(l);
        }
        return loops;
    };
    const SArray<SLines3d> many = staircase(6000), few = staircase(100);
    int arranged = 0;
    const replaytime::Ratio r = replaytime::Measure(
        [&] {
            SArray<SLines3d> loops = many;
            arranged = ArrangeLinesObject(loops);
        },
        [&] {
            for (int k = 0; k < 60; ++k) {
                SArray<SLines3d> loops = few;
                EXPECT_EQ(ArrangeLinesObject(loops), 1);
            }
        },
        4, 3);
    EXPECT_EQ(arranged, 1);
    std::cout << r << "\n";
    if (replaytime::kPlainBuild) EXPECT_LT(r.ratio, 15) << r;
}

TEST(PlaneSection, CoplanarLoopsInTheArrayForm)
{
    const GVector3d nz(0, 0, 1);
    SLines3d same = Square(0, 0, 1, 1);
    same.Offset(GPoint3d(0, 0, 0.00001)); // within ZERO of the plane: projected onto it
    SLines3d opposite = Square(3, 0, 4, 1);
    opposite.normal = GVector3d(0, 0, -1);
    SArray<SLines3d> loops;
    loops.Add(same);
    loops.Add(opposite);
    const struct {
        bool sameFacing, skipOpposite;
        int count;
    } cases[] = {{false, true, 0}, {true, true, 4}, {false, false, 4}, {true, false, 8}};
    for (const auto& c : cases) {
        SLines3d out(GVector3d(1, 0, 0));
        EXPECT_TRUE(BooleanCutLines(&out, nz, GPoint3d(0, 0, 0), loops, c.sameFacing, c.skipOpposite));
        EXPECT_EQ(out.GetSize(), c.count) << c.sameFacing << c.skipOpposite;
        EXPECT_EQ(out.normal, nz);
        for (int i = 0; i < out.GetSize(); ++i) {
            EXPECT_EQ(out[i].start.z, 0.0);
            EXPECT_EQ(out[i].end.z, 0.0);
        }
    }
    EXPECT_EQ(loops[0][0].start.z, 0.00001); // the caller's array is not changed
}

namespace {

// The faces of a bumpy slab over a grid (a top of triangles at heights that
// vary, a flat bottom and four walls), as loops; between them loops lying in
// the plane z = 0 whose normals equal the bottom's only within the tolerance,
// empty loops, and one loop far out of the ordinary.
SArray<SLines3d> BumpySlabLoops(std::mt19937& random)
{
    std::uniform_real_distribution<double> bump(0.5, 1.5);
    const int n = 8;
    std::vector<double> h(size_t((n + 1) * (n + 1)));
    for (double& v : h) v = bump(random);
    auto top = [&](int x, int y) { return GPoint3d(x, y, h[size_t(y * (n + 1) + x)]); };
    SArray<SLines3d> loops;
    auto add = [&](std::initializer_list<GPoint3d> pts) {
        const std::vector<GPoint3d> v(pts);
        loops.Add(Loop(pts, GVector3d(v[0], v[1], v[2])));
    };
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            add({top(x, y), top(x + 1, y), top(x + 1, y + 1)});
            add({top(x, y), top(x + 1, y + 1), top(x, y + 1)});
            add({GPoint3d(x, y, 0), GPoint3d(x, y + 1, 0), GPoint3d(x + 1, y + 1, 0), GPoint3d(x + 1, y, 0)});
            if ((x + y) % 7 == 0) {
                // In the bottom's plane, facing as the bottom within 1e-8, not bit for bit.
                SLines3d near = Square(x + 0.25, y + 0.25, x + 0.75, y + 0.75);
                near.normal = GVector3d(1e-10 * (x + 1), 0, -1);
                loops.Add(near);
            }
            if ((x * y) % 11 == 3) loops.Add(SLines3d(GVector3d(0, 0, 1)));
        }
    for (int t = 0; t < n; ++t) {
        add({GPoint3d(t, 0, 0), GPoint3d(t + 1, 0, 0), top(t + 1, 0), top(t, 0)});
        add({GPoint3d(n, t, 0), GPoint3d(n, t + 1, 0), top(n, t + 1), top(n, t)});
        add({GPoint3d(t + 1, n, 0), GPoint3d(t, n, 0), top(t, n), top(t + 1, n)});
        add({GPoint3d(0, t + 1, 0), GPoint3d(0, t, 0), top(0, t), top(0, t + 1)});
    }
    add({GPoint3d(0, 0, 0), GPoint3d(1e12, 0, 1), GPoint3d(0, 1, 0.5)});
    return loops;
}

// Loops of many segments about the slab (their segments are looked up one
// by one): stars of 48 corners, level, tilted and upright.
void AddRims(SArray<SLines3d>& loops)
{
    const double kPi = 3.141592653589793;
    for (int r = 0; r < 3; ++r) {
        std::vector<GPoint3d> v;
        for (int k = 0; k < 48; ++k) {
            const double a = 2 * kPi * k / 48, radius = k % 2 ? 3.5 : 4.25;
            const double u = 4 + radius * std::cos(a), w = radius * std::sin(a);
            v.push_back(r == 0 ? GPoint3d(u, 4 + w, 0.75) : r == 1 ? GPoint3d(u, 4 + w, 0.5 + 0.1 * u)
                                                                   : GPoint3d(u, 4, 1 + w / 4));
        }
        SLines3d l{GVector3d(v[0], v[1], v[2])};
        for (size_t i = 0; i < v.size(); ++i) l.Add(SLine3d(v[i], v[(i + 1) % v.size()]));
        loops.InsertAt(0, l);
    }
}

} // namespace

// Cutting by planes through the loops' vertices, in the loops' own planes
// (either facing, both rules for coplanar loops) and at random: looking only
// at the loops the index finds meeting a plane, and at the segments of long
// loops it finds near the plane, gives the section bit for bit, also with a
// coarser tolerance.
TEST(PlaneSection, IndexedCutGivesTheSameSection)
{
    std::mt19937 random(7);
    SArray<SLines3d> loops = BumpySlabLoops(random);
    AddRims(loops);
    const SCutterIndex index(loops);
    std::uniform_real_distribution<double> unit(-1, 1), inside(-1, 10);
    std::vector<std::pair<GVector3d, GPoint3d>> planes;
    for (int i = 0; i < loops.GetSize(); ++i) {
        if (loops[i].GetSize() == 0) continue;
        planes.emplace_back(loops[i].normal, loops[i][0].start);
        planes.emplace_back(-loops[i].normal, loops[i][0].end);
        planes.emplace_back(GVector3d(unit(random), unit(random), unit(random)), loops[i][0].start);
    }
    for (int i = 0; i < 200; ++i)
        planes.emplace_back(GVector3d(unit(random), unit(random), unit(random)),
                            GPoint3d(inside(random), inside(random), inside(random) / 4));
    planes.emplace_back(GVector3d(0, 0, 1), GPoint3d(0, 0, 0));
    planes.emplace_back(GVector3d(0, 0, -1), GPoint3d(3, 3, 0.00002));
    const double zero = ZERO;
    int sections = 0;
    for (double tolerance : {zero, 0.01}) {
        SetZERO(tolerance);
        for (size_t p = 0; p < planes.size(); ++p)
            for (int rule = 0; rule < 4; ++rule) {
                const auto& [n, o] = planes[p];
                SLines3d all, some;
                BooleanCutLines(&all, n, o, loops, rule & 1, rule & 2);
                BooleanCutLines(&some, n, o, loops, index, rule & 1, rule & 2);
                SArray<SLines3d> a, b;
                a.Add(all);
                b.Add(some);
                ASSERT_EQ(Exact(b), Exact(a)) << "plane " << p << " rule " << rule;
                sections += all.GetSize() > 0;
            }
    }
    SetZERO(zero);
    EXPECT_GT(sections, int(planes.size()));
    std::vector<int> meeting;
    index.Meeting(GVector3d(0, 0, 1), GPoint3d(0, 0, 100), meeting);
    EXPECT_EQ(meeting, std::vector<int>{int(loops.GetSize()) - 1}); // only the loop out of the ordinary
}
