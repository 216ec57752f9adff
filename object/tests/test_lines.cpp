#include "object/lines.h"

#include "geom_store.h"
#include "object/gframe2d.h"
#include "object/gframe3d.h"
#include "object/solid.h"
#include "solid_fixtures.h"
#include "test_lines_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
#include <tuple>
#include <vector>

using geomtest::Bytes;
using geomtest::Golden;
using geomtest::Load;
using geomtest::Store;
using linestest::Ring2;
using linestest::Ring3;

namespace {

using Seg2 = std::tuple<double, double, double, double>;
using Seg3 = std::tuple<double, double, double, double, double, double>;

SLines2d Square2(double x0, double y0, double side, bool ccw = true)
{
    SLines2d l = Ring2({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}});
    if (!ccw)
        l.Turn();
    return l;
}

// Segments rounded to 1e-6 as a set, for results whose order is left open.
std::multiset<Seg2> Set2(const SLines2d& l)
{
    auto r = [](double v) { return std::round(v * 1e6) / 1e6; };
    std::multiset<Seg2> s;
    for (int i = 0; i < l.GetSize(); ++i)
        s.insert({r(l[i].start.x), r(l[i].start.y), r(l[i].end.x), r(l[i].end.y)});
    return s;
}

std::multiset<Seg2> Set3(const SLines3d& l) { return Set2(SLines2d(l)); }

} // namespace

// ---- data, frames and storage ----

TEST(LinesData, ConversionsKeepPlanCoordinatesAndResetTheNormal)
{
    SLines3d l = Ring3({{0, 0, 5}, {4, 0, 5}, {4, 3, 7}}, GVector3d(1, 0, 0));
    SLines2d p(l);
    ASSERT_EQ(p.GetSize(), 3);
    EXPECT_EQ(p[1].start, GPoint2d(4, 0));
    EXPECT_EQ(p[1].end, GPoint2d(4, 3));
    SLines3d back(p);
    EXPECT_EQ(back.normal.z, 1);
    EXPECT_EQ(back.normal.length, 1);
    EXPECT_EQ(back[1].end, GPoint3d(4, 3, 0));
    l = p; // assignment replaces the segments and the normal
    EXPECT_EQ(l.normal.z, 1);
    EXPECT_EQ(l[0].start.z, 0);

    GVector3d odd(0, 0, 1);
    odd.length = 7; // kept as given, not normalised again
    EXPECT_EQ(SLines3d(odd).normal.length, 7);

    SLines3d copy(l);
    copy[0].start.x = 99; // deep copy
    EXPECT_EQ(l[0].start.x, 0);
}

TEST(LinesData, LoopsOfFrames)
{
    GFrame2d sq;
    for (const GPoint2d& p : {GPoint2d(0, 0), GPoint2d(10, 0), GPoint2d(10, 0), GPoint2d(10, 10), GPoint2d(0, 10)})
        sq.Add(p);
    const SLines2d closed(sq);
    EXPECT_EQ(Set2(closed), Set2(Square2(0, 0, 10))); // the repeated vertex gives no piece
    EXPECT_EQ(closed[0].start, GPoint2d(0, 0));
    EXPECT_EQ(closed[3].end, GPoint2d(0, 0));
    sq.SetLoop(false);
    EXPECT_EQ(SLines2d(sq).GetSize(), 3);
    EXPECT_EQ(SLines3d(sq).GetSize(), 3);

    GFrame2d one;
    one.Add(GPoint2d(1, 1));
    EXPECT_EQ(SLines2d(one).GetSize(), 0);

    // A vertical square in space: the normal stays (0, 0, 1).
    GFrame3d wall;
    for (const GPoint3d& p : {GPoint3d(0, 0, 0), GPoint3d(5, 0, 0), GPoint3d(5, 0, 3), GPoint3d(0, 0, 3)})
        wall.Add(p);
    const SLines3d w(wall);
    EXPECT_EQ(w.GetSize(), 4);
    EXPECT_EQ(w.normal.z, 1);
    EXPECT_EQ(w[2].start, GPoint3d(5, 0, 3));
}

TEST(LinesData, ArcEdgeIsAChainWithoutZeroPieces)
{
    // Quarter circle of radius 10 from (10, 0) to (0, 10), then straight home.
    GFrame2d f;
    f.Add(GPoint2d(10, 0));
    f.Add(GPoint2d(0, 10));
    f.Add(GPoint2d(0, 0));
    GCircle2d arc(GPoint2d(10 * std::sqrt(0.5), 10 * std::sqrt(0.5)));
    ASSERT_TRUE(arc.Setup(GPoint2d(10, 0), GPoint2d(0, 10)));
    f.SetCircleDirect(0, arc);
    for (const SLines2d& l : {SLines2d(f), SLines2d(SLines3d(f))}) {
        ASSERT_GT(l.GetSize(), 4);
        const int arcPieces = l.GetSize() - 2;
        EXPECT_EQ(l[0].start, GPoint2d(10, 0));
        EXPECT_EQ(l[arcPieces - 1].end, GPoint2d(0, 10));
        for (int i = 0; i < l.GetSize(); ++i) {
            EXPECT_NE(l[i].start, l[i].end) << i;
            if (i > 0) {
                EXPECT_EQ(l[i].start, l[i - 1].end) << i;
            }
            if (i < arcPieces) {
                EXPECT_NEAR(std::hypot(l[i].end.x, l[i].end.y), 10, 1e-9) << i;
            }
        }
    }
}

TEST(LinesStorage, GoldenBytesAndRoundTrips)
{
    SLines2d p;
    p.Add(SLine2d(GPoint2d(1, 2), GPoint2d(3, 4)));
    const Bytes p2 = Golden().u16(1).d(1).d(2).d(3).d(4);
    EXPECT_EQ(Store([&](CArchive& ar) { p.Serialize(ar, 5); }), p2);
    const Bytes p2old = Golden().i32(1).d(1).d(2).d(3).d(4);
    EXPECT_EQ(Store([&](CArchive& ar) { p.SerializeOld(ar); }), p2old);

    SLines3d s(GVector3d(0, 1, 0));
    s.Add(SLine3d(GPoint3d(1, 2, 3), GPoint3d(4, 5, 6)));
    s.Add(SLine3d(GPoint3d(4, 5, 6), GPoint3d(1, 2, 3)));
    const Golden normal = Golden().d(0).d(1).d(0).d(1);
    const Bytes segs = Golden().d(1).d(2).d(3).d(4).d(5).d(6).d(4).d(5).d(6).d(1).d(2).d(3);
    Bytes cur = Golden(normal).u16(2);
    cur.insert(cur.end(), segs.begin(), segs.end());
    Bytes old = Golden(normal).i32(2);
    old.insert(old.end(), segs.begin(), segs.end());
    EXPECT_EQ(Store([&](CArchive& ar) { s.Serialize(ar, 1); }), cur);
    EXPECT_EQ(Store([&](CArchive& ar) { s.SerializeOld(ar); }), old);

    // Reading back replaces what the loop held; storing again is byte-identical.
    for (bool useOld : {false, true}) {
        SLines3d r;
        r.Add(SLine3d());
        r.Add(SLine3d());
        r.Add(SLine3d());
        Load(useOld ? old : cur, [&](CArchive& ar) { useOld ? r.SerializeOld(ar) : r.Serialize(ar, 1); });
        EXPECT_EQ(r, s);
        EXPECT_EQ(r.normal.y, 1);
        EXPECT_EQ(Store([&](CArchive& ar) { useOld ? r.SerializeOld(ar) : r.Serialize(ar, 1); }), useOld ? old : cur);
    }
    SLines2d q;
    Load(p2old, [&](CArchive& ar) { q.SerializeOld(ar); });
    EXPECT_EQ(q, p);

    // An empty loop keeps its normal.
    const Bytes empty = Golden().d(1).d(0).d(0).d(1).u16(0);
    SLines3d e(GVector3d(1, 0, 0));
    EXPECT_EQ(Store([&](CArchive& ar) { e.Serialize(ar, 0); }), empty);
    SLines3d re;
    Load(empty, [&](CArchive& ar) { re.Serialize(ar, 0); });
    EXPECT_EQ(re.normal.x, 1);
    EXPECT_EQ(re.GetSize(), 0);
}

TEST(LinesStorage, DamagedInputRaises)
{
    SLines2d l;
    EXPECT_THROW(Load(Golden().i32(-1), [&](CArchive& ar) { l.SerializeOld(ar); }), CInvalidArgException);
    // A short archive: one of two segments present.
    EXPECT_THROW(Load(Golden().u16(2).d(1).d(2).d(3).d(4), [&](CArchive& ar) { l.Serialize(ar, 0); }),
                 CArchiveException);
    EXPECT_THROW(Load(Golden().i32(1000000).d(0), [&](CArchive& ar) { l.SerializeOld(ar); }), CArchiveException);
}

// ---- measures and transforms ----

TEST(LinesMeasure, SignedAreasHaveOppositeConventions)
{
    SLines2d sq = Square2(0, 0, 10);
    EXPECT_DOUBLE_EQ(SLines2d::GetSpace(&sq), 100);
    SLines3d up(sq);
    EXPECT_DOUBLE_EQ(SLines3d::GetSpace(&up), -100);
    up.normal = GVector3d(0, 0, -1);
    EXPECT_DOUBLE_EQ(SLines3d::GetSpace(&up), 100);
    sq.Turn();
    EXPECT_DOUBLE_EQ(SLines2d::GetSpace(&sq), -100);

    SLines2d holed = Square2(0, 0, 10);
    holed.Append(Square2(4, 4, 2, false));
    EXPECT_DOUBLE_EQ(SLines2d::GetSpace(&holed), 96);
    SLines3d holed3(holed);
    holed3.Turn();
    EXPECT_DOUBLE_EQ(SLines3d::GetSpace(&holed3), 96);
    EXPECT_DOUBLE_EQ(SLines3d::GetLength(&holed3), 48);

    const SLines2d none;
    const SLines3d none3;
    EXPECT_EQ(SLines2d::GetSpace(&none), 0);
    EXPECT_EQ(SLines3d::GetSpace(&none3), 0);
    EXPECT_EQ(SLines3d::GetLength(&none3), 0);
    EXPECT_EQ(none3.MaxPoint(), GPoint3d());
    EXPECT_EQ(none3.MinPoint(), GPoint3d());
}

TEST(LinesMeasure, CentreCornersAndOffset)
{
    GPoints2d rect;
    for (const GPoint2d& p : {GPoint2d(0, 0), GPoint2d(4, 0), GPoint2d(4, 2), GPoint2d(0, 2), GPoint2d(0, 0)})
        rect.Add(p);
    GPoint2d c(-1, -1);
    EXPECT_TRUE(SLines2d::GetCenterPoint(rect, c));
    EXPECT_EQ(c, GPoint2d(2, 1));
    GPoints2d open(rect);
    open.RemoveAt(4);
    c = GPoint2d(-1, -1);
    EXPECT_FALSE(SLines2d::GetCenterPoint(open, c));
    EXPECT_EQ(c, GPoint2d(-1, -1));
    GPoints2d line;
    for (const GPoint2d& p : {GPoint2d(0, 0), GPoint2d(1, 1), GPoint2d(2, 2), GPoint2d(0, 0)})
        line.Add(p);
    EXPECT_FALSE(SLines2d::GetCenterPoint(line, c));

    SLines3d one;
    one.Add(SLine3d(GPoint3d(0, 0, 0), GPoint3d(5, 5, 5)));
    EXPECT_EQ(one.MaxPoint(), GPoint3d(0, 0, 0)); // only starts count
    SLines3d box = Ring3({{1, -2, 3}, {4, 0, -1}, {0, 5, 2}});
    EXPECT_EQ(box.MaxPoint(), GPoint3d(4, 5, 3));
    EXPECT_EQ(box.MinPoint(), GPoint3d(0, -2, -1));

    SLines3d sq(Square2(0, 0, 10));
    sq.Offset(GPoint3d(1, 2, 3));
    EXPECT_EQ(sq[0].start, GPoint3d(1, 2, 3));
    EXPECT_EQ(sq[0].end, GPoint3d(11, 2, 3));
    EXPECT_DOUBLE_EQ(SLines3d::GetSpace(&sq), -100 + 0.0 * 1); // in a plane parallel to X-Y
    EXPECT_EQ(sq.normal.z, 1);
}

// ---- merging ----

TEST(LinesMerge, JoinsCancelsAndSplits)
{
    SLines2d l;
    l += SLine2d(GPoint2d(3, 3), GPoint2d(3, 3));
    EXPECT_EQ(l.GetSize(), 0);
    l += SLine2d(GPoint2d(0, 0), GPoint2d(5, 0));
    l += SLine2d(GPoint2d(5, 0), GPoint2d(10, 0));
    EXPECT_EQ(Set2(l), (std::multiset<Seg2>{{0, 0, 10, 0}}));
    l += SLine2d(GPoint2d(10, 0), GPoint2d(0, 0));
    EXPECT_EQ(l.GetSize(), 0);

    // An opposite overlap leaves the uncovered ends, in plan and in space.
    const std::multiset<Seg2> rests{{8, 0, 10, 0}, {0, 0, 2, 0}};
    l += SLine2d(GPoint2d(0, 0), GPoint2d(10, 0));
    l += SLine2d(GPoint2d(8, 0), GPoint2d(2, 0));
    EXPECT_EQ(Set2(l), rests);
    for (bool longFirst : {true, false}) {
        SLines3d s;
        const SLine3d a(GPoint3d(0, 0, 0), GPoint3d(10, 0, 0)), b(GPoint3d(8, 0, 0), GPoint3d(2, 0, 0));
        s += longFirst ? a : b;
        s += longFirst ? b : a;
        EXPECT_EQ(Set3(s), rests) << longFirst;
    }
    // Running back over part of a segment shortens it.
    SLines2d back;
    back += SLine2d(GPoint2d(0, 0), GPoint2d(5, 0));
    back += SLine2d(GPoint2d(5, 0), GPoint2d(2, 0));
    EXPECT_EQ(Set2(back), (std::multiset<Seg2>{{0, 0, 2, 0}}));
}

TEST(LinesMerge, EndsEqualOnlyWithinToleranceStillEnd)
{
    // Ends that match only within the tolerance used to split the same two
    // pieces back and forth without end (found by fuzzing).
    GVector3d n;  // a stored normal of length "1" that is not a unit vector
    n.z = -3.1527943095110588e+231;
    SLines3d l(n);
    l.Add(SLine3d(GPoint3d(0, 6.3240402667679558e-322, 0), GPoint3d(10, 9.775796363198735e-150, 5.5626846462680035e-309)));
    l.Add(SLine3d(GPoint3d(10, 3.2379086165851934e-319, 0), GPoint3d(10, 10, 0)));
    l.Add(SLine3d(GPoint3d(10.000000000116415, 10.000000000000004, 0), GPoint3d(0, 10, 0)));
    l.Add(SLine3d(GPoint3d(1.7957041373734911e-307, 1.7957041373733899e-307, 0), GPoint3d(0, 0, 0)));
    SLines3d merged(l.normal);
    merged += l;
    EXPECT_LE(merged.GetSize(), 4);
}

TEST(LinesMerge, NeighbourSquaresGiveTheOutlineOfTheirUnion)
{
    const std::multiset<Seg2> outline{{0, 0, 2, 0}, {2, 0, 2, 1}, {2, 1, 0, 1}, {0, 1, 0, 0}};
    SLines2d l = Square2(0, 0, 1);
    l += Square2(1, 0, 1);
    EXPECT_EQ(Set2(l), outline);
    EXPECT_DOUBLE_EQ(SLines2d::GetSpace(&l), 2);
    SLines3d s(Square2(0, 0, 1));
    s += SLines3d(Square2(1, 0, 1));
    EXPECT_EQ(Set3(s), outline);
}

TEST(LinesMerge, FaceLoopResolvesWhatTheMergeLeaves)
{
    // An outline whose notch runs back along the bottom edge 1e-6 above it:
    // the merge leaves the two stretches, the face loop cancels the common one.
    const GPoint3d pts[] = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {8, 5, 0},
                            {8, 1e-6, 0}, {2, 1e-6, 0}, {2, 5, 0}, {0, 5, 0}};
    SObject solid;
    SFace f(&solid);
    SLines3d merged;
    for (int k = 0; k < 8; ++k) {
        solid.m_points.Add(pts[k]);
        f.Add(k);
        merged += SLine3d(pts[k], pts[(k + 1) % 8]);
    }
    EXPECT_EQ(merged.GetSize(), 8);
    EXPECT_EQ(Set3(merged).count({0, 0, 10, 0}), 1u);
    EXPECT_EQ(Set3(merged).count({8, 1e-6, 2, 1e-6}), 1u);

    const SLines3d loop(f);
    EXPECT_EQ(loop.normal, f.m_normal);
    EXPECT_EQ(Set3(loop), (std::multiset<Seg2>{{0, 0, 2, 1e-6}, {2, 1e-6, 2, 5}, {2, 5, 0, 5}, {0, 5, 0, 0},
                                               {8, 1e-6, 10, 0}, {10, 0, 10, 5}, {10, 5, 8, 5}, {8, 5, 8, 1e-6}}));
}

// ---- sections ----

TEST(LinesSection, FaceByPlaneAndSolidByFacePlane)
{
    SObject box;
    solidtest::BuildBox(box, GPoint3d(0, 0, 0), GPoint3d(10, 10, 10));
    const SFace& front = box.m_faces[2]; // y = 0, normal +Y
    const GVector3d up(0, 0, 1);
    const SLines3d cut(up, GPoint3d(0, 0, 5), front);
    ASSERT_EQ(cut.GetSize(), 1);
    EXPECT_DOUBLE_EQ(cut[0].start.GetLength(cut[0].end), 10);
    const GVector3d dir(up, front.m_normal);
    EXPECT_GT(dir.GetLength(cut[0].start, cut[0].end), 0);
    EXPECT_EQ(SLines3d(GVector3d(0, 1, 0), GPoint3d(0, 0, 0), front).GetSize(), 0); // parallel
    // A plane that only touches a corner of the face.
    EXPECT_EQ(SLines3d(GVector3d(1, 0, 1), GPoint3d(0, 0, 0), front).GetSize(), 0);

    // Two boxes stacked: the plane of the lower box's top (face 1, normal
    // down) cuts the sides of the upper box along their bottom edges.
    SObject two;
    solidtest::BuildBox(two, GPoint3d(0, 0, 0), GPoint3d(10, 10, 10));
    SObject above;
    solidtest::BuildBox(above, GPoint3d(0, 0, 10), GPoint3d(10, 10, 20));
    two += above; // face 6 is the upper box's bottom: coplanar with face 1, opposite normal
    const SFace& top = two.m_faces[1];
    const SLines3d section(top, two, 1);
    EXPECT_EQ(section.GetSize(), 4);
    EXPECT_DOUBLE_EQ(std::fabs(SLines3d::GetSpace(&section)), 100);
    EXPECT_EQ(section.normal, top.m_normal);
    const std::multiset<Seg2> square = Set3(section);

    // Without face 1 and face 6 the sides' section alone remains; face 1 and
    // face 6 run the same square in opposite directions and cancel.
    EXPECT_EQ(Set3(SLines3d(top, two, false, true)), square);
    EXPECT_EQ(Set3(SLines3d(top, two, true, false)), square);
    // Only face 6 (opposite normal) comes in: its outline doubles the edges.
    const SLines3d withOpposite(top, two, false, false);
    const SLines3d withSame(top, two, true, true);
    // One of the two runs against the sides' section and cancels it, the
    // other runs along it and doubles it.
    EXPECT_EQ(std::min(withOpposite.GetSize(), withSame.GetSize()), 0);
    EXPECT_EQ(std::max(withOpposite.GetSize(), withSame.GetSize()), 8);
}

// ---- position tests ----

TEST(LinesPosition, PointsInSquaresAndHoles)
{
    for (bool ccw : {true, false}) {
        SLines2d sq = Square2(0, 0, 10, ccw);
        for (int rot = 0; rot < 4; ++rot) { // any order of the segments
            EXPECT_TRUE(sq.Inside(GPoint2d(5, 5)));
            EXPECT_FALSE(sq.Inside(GPoint2d(15, 5)));
            EXPECT_EQ(SLines3d(sq).Inside(GPoint3d(5, 5, 0)), 1);
            EXPECT_EQ(SLines3d(sq).Inside(GPoint3d(15, 5, 0)), 0);
            sq.Add(sq[0]);
            sq.RemoveAt(0);
        }
    }
    SLines2d holed = Square2(0, 0, 10);
    holed.Append(Square2(4, 4, 2, false));
    const SLines3d holed3(holed);
    EXPECT_FALSE(holed.Inside(GPoint2d(5, 5)));
    EXPECT_TRUE(holed.Inside(GPoint2d(1, 1)));
    EXPECT_EQ(holed3.Inside(GPoint3d(5, 5, 0)), 0);
    EXPECT_EQ(holed3.Inside(GPoint3d(1, 1, 0)), 1);
    EXPECT_EQ(holed3.Inside(GPoint3d(1, 1, 7)), 1); // judged by its projection

    // A dangling segment ends the chaining: only the first square counts.
    SLines3d chained(Square2(0, 0, 10));
    chained.Add(SLine3d(GPoint3d(50, 50, 0), GPoint3d(60, 50, 0)));
    chained.Append(SLines3d(Square2(20, 0, 10)));
    EXPECT_EQ(chained.Inside(GPoint3d(5, 5, 0)), 1);
    EXPECT_EQ(chained.Inside(GPoint3d(25, 5, 0)), 0);
    SLines3d open(Square2(0, 0, 10));
    open.RemoveAt(3);
    EXPECT_EQ(open.Inside(GPoint3d(5, 5, 0)), 0);
}

TEST(LinesPosition, SegmentCodes)
{
    const SLines2d sq = Square2(0, 0, 10);
    const SLines3d sq3(sq);
    struct Case {
        SLine2d s;
        int code;
    };
    const Case cases[] = {
        {SLine2d(GPoint2d(10, 0), GPoint2d(10, 10)), -1},
        {SLine2d(GPoint2d(10, 10), GPoint2d(10, 0)), -2},
        {SLine2d(GPoint2d(2, 5), GPoint2d(8, 5)), 1},
        {SLine2d(GPoint2d(12, 5), GPoint2d(18, 5)), 0},
        {SLine2d(GPoint2d(-4, 5), GPoint2d(8, 5)), 1}, // crosses the edge; midpoint inside
        {SLine2d(GPoint2d(5, 5), GPoint2d(25, 5)), 0},  // crosses the edge; midpoint outside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sq.Inside(c.s), c.code) << c.s.start.x << "," << c.s.start.y;
        EXPECT_EQ(sq3.Inside(SLine3d(c.s)), c.code) << c.s.start.x << "," << c.s.start.y;
    }
    SLines2d two;
    two.Add(SLine2d(GPoint2d(0, 0), GPoint2d(1, 0)));
    two.Add(SLine2d(GPoint2d(1, 0), GPoint2d(0, 0)));
    EXPECT_EQ(two.Inside(two[0]), 0);
    EXPECT_EQ(SLines3d(two).Inside(SLine3d(two[0])), 0);
}

TEST(LinesPosition, OnlineAndLinks)
{
    const SLines3d sq(Square2(0, 0, 10));
    EXPECT_TRUE(sq.Online(GPoint3d(10, 0, 0)));
    EXPECT_FALSE(sq.Online(GPoint3d(5, 5, 0)));
    SLines3d line;
    line.Add(SLine3d(GPoint3d(0, 0, 0), GPoint3d(10, 0, 0)));
    EXPECT_TRUE(line.Online(GPoint3d(10, 0, 0)));
    EXPECT_FALSE(line.Online(GPoint3d(10.0002, 0, 0)));
    EXPECT_TRUE(line.Online(GPoint3d(5, 0.00005, 0)));
    EXPECT_FALSE(line.Online(GPoint3d(5, 0.0002, 0)));
    EXPECT_TRUE(line.Online(GPoint3d(5, 0, 3))); // height along the normal is not looked at
    EXPECT_FALSE(SLines3d().Online(GPoint3d()));

    SArray<int> next;
    EXPECT_TRUE(sq.GetLinkIndexs(next));
    EXPECT_EQ(std::vector<int>(next.GetData(), next.GetData() + next.GetSize()), (std::vector<int>{1, 2, 3, 0}));
    SLines3d three(sq);
    three.RemoveAt(3);
    SArray<int> fresh;
    EXPECT_FALSE(three.GetLinkIndexs(fresh));
    EXPECT_EQ(std::vector<int>(fresh.GetData(), fresh.GetData() + fresh.GetSize()), (std::vector<int>{1, 2, 0}));
    SArray<int> five;
    for (int v : {7, 7, 7, 7, 7})
        five.Add(v);
    EXPECT_FALSE(three.GetLinkIndexs(five));
    EXPECT_EQ(std::vector<int>(five.GetData(), five.GetData() + five.GetSize()), (std::vector<int>{1, 2, 7}));
    EXPECT_TRUE(SLines3d().GetLinkIndexs(five));
    EXPECT_EQ(five.GetSize(), 0);
}

// ---- overlap and splitting ----

TEST(LinesOverlap, ClippingAHatchLine)
{
    for (bool outside : {false, true}) {
        SLines2d hatch;
        hatch.Add(SLine2d(GPoint2d(-5, 5), GPoint2d(15, 5)));
        SLines2d boundary = Square2(0, 0, 10);
        SLines2d result;
        result.Add(SLine2d(GPoint2d(99, 99), GPoint2d(98, 98))); // emptied first
        result.Overlap0(hatch, boundary, outside);
        EXPECT_EQ(Set2(hatch), (std::multiset<Seg2>{{-5, 5, 0, 5}, {0, 5, 10, 5}, {10, 5, 15, 5}}));
        EXPECT_EQ(hatch[0].end, GPoint2d(15, 5)); // the last piece stays in place
        EXPECT_EQ(Set2(result), outside ? (std::multiset<Seg2>{{-5, 5, 0, 5}, {10, 5, 15, 5}})
                                        : (std::multiset<Seg2>{{0, 5, 10, 5}}));
        EXPECT_EQ(Set2(boundary), Set2(Square2(0, 0, 10))); // b is not split
    }
    // Touching at an end does not split; a crossing listed twice splits once.
    SLines2d touch;
    touch.Add(SLine2d(GPoint2d(10, 5), GPoint2d(20, 5)));
    SLines2d boundary = Square2(0, 0, 10);
    boundary.Append(Square2(0, 0, 10));
    SLines2d r;
    r.Overlap0(touch, boundary, true);
    EXPECT_EQ(touch.GetSize(), 1);
    SLines2d across;
    across.Add(SLine2d(GPoint2d(5, -5), GPoint2d(5, 5)));
    r.Overlap0(across, boundary, false);
    EXPECT_EQ(across.GetSize(), 2);
}

TEST(LinesOverlap, IntersectionOfTwoSquares)
{
    const std::multiset<Seg2> overlap{{5, 5, 10, 5}, {10, 5, 10, 10}, {10, 10, 5, 10}, {5, 10, 5, 5}};
    SLines2d a = Square2(0, 0, 10), b = Square2(5, 5, 10);
    SLines2d r;
    r.Overlap1(a, b, false);
    EXPECT_EQ(Set2(r), overlap);
    EXPECT_EQ(a.GetSize(), 6);

    SLines3d a3(Square2(0, 0, 10)), b3(Square2(5, 5, 10));
    b3.normal = GVector3d(0, 0, 1);
    SLines3d r3;
    r3.Overlap1(a3, b3, false);
    EXPECT_EQ(Set3(r3), overlap);

    // Shared boundary pieces in the same direction are taken once; pieces
    // against b's direction never.
    SLines2d c = Square2(0, 0, 10), d = Square2(0, 0, 10);
    SLines2d same;
    same.Overlap1(c, d, false);
    EXPECT_EQ(Set2(same), Set2(Square2(0, 0, 10)));
    SLines2d e = Square2(0, 0, 10), f = Square2(0, 0, 10, false);
    SLines2d against;
    against.Overlap2(e, f, false);
    EXPECT_EQ(against.GetSize(), 0);
    against.Overlap2(e, f, true);
    EXPECT_EQ(against.GetSize(), 0);
}

TEST(LinesOverlap, SpaceEmptyOperandsAndNormal)
{
    SLines3d a(Square2(0, 0, 10)), empty(GVector3d(1, 0, 0));
    a.normal = GVector3d(0, 1, 0);
    SLines3d r;
    r.Overlap1(a, empty, true);
    EXPECT_EQ(r, a);
    EXPECT_EQ(r.normal, a.normal);
    r.Overlap1(a, empty, false);
    EXPECT_EQ(r.GetSize(), 0);
    SLines3d none;
    r.Overlap1(none, a, true);
    EXPECT_EQ(r.GetSize(), 0);

    SLines3d p(Square2(0, 0, 10)), q(Square2(5, 5, 10));
    p.normal = GVector3d(0, 0, 1);
    q.normal = GVector3d(0, 0, 1);
    q.normal.length = 3; // tells which normal the result keeps
    r.Overlap1(p, q, false);
    EXPECT_EQ(r.normal.length, 3);
}
