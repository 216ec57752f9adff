// The wall outline: its records (current and older layouts, golden bytes
// written field by field) and its read-only queries.
#include <gtest/gtest.h>

#include <cmath>

#include "material/lists/tests/lists_testenv.h"
#include "material/wall/wallframe.h"

using liststest::Bytes;
using liststest::Golden;

namespace {

constexpr DWORD kNo = 0x7fffffffu;

// Three points; the first has a top arc, the second a plan arc.
LWallFrame ThreePoints() {
    LWallFrame f;
    GBase none;
    f.Add(GPoint2d(0, 0), 3000, 0, none, 1, 0);
    f.Add(GPoint2d(1000, 0), 3000, 0, none, 1, 0);
    f.Add(GPoint2d(1000, 1000), 2500, 100, none, 1, 0);
    LCircle3d* t = f[0].InsertTopCircle();
    t->radius = 500;
    t->pass = LPoint3d(500, 0, 3500, 1);
    t->center = LPoint3d(500, 0, 3000, 1);
    LWallCircle* c = f[1].InsertCircle();
    c->type = 2;
    c->radius = 707.5;
    c->ratio = 1;
    c->ccw = false;
    c->pass = LPoint2d(1300, 500, 0);
    c->center = LPoint2d(500, 500, 0);
    c->top = LHeight(2800, 1);
    c->bottom = LHeight(50, 0);
    f.ChangeAngle(SRadian(0.0));
    return f;
}

Golden& PointBytes(Golden& g, double x, double y, double top, double bottom) {
    return g.f64(x).f64(y).u32(0).f64(top).u32(1).f64(bottom).u32(0);
}

Golden& AxisBytes(Golden& g) { return g.f64(1).f64(0).f64(1); }

}  // namespace

TEST(LWallFrameRecord, CurrentLayoutIsByteExactAndRoundTrips) {
    LWallFrame f = ThreePoints();
    f.SetLoop(true);
    Golden g;
    g.count(3);
    PointBytes(g, 0, 0, 3000, 0).u8(0).u8(1).u8(0);
    g.u32(1).f64(500).f64(1).u8(1).f64(500).f64(0).f64(3500).u32(1).f64(500).f64(0).f64(3000).u32(1);
    AxisBytes(g);
    PointBytes(g, 1000, 0, 3000, 0).u8(1).u8(0).u8(0);
    g.u32(2).f64(707.5).f64(1).u8(0).f64(1300).f64(500).u32(0).f64(500).f64(500).u32(0);
    AxisBytes(g).f64(2800).u32(1).f64(50).u32(0);
    PointBytes(g, 1000, 1000, 2500, 100).u8(0).u8(0).u8(0);
    g.f64(0).u32(2).u8(1);
    const Bytes got = liststest::Store([&](CArchive& ar) { f.Serialize(ar, 0); });
    EXPECT_EQ(got, g.get());

    LWallFrame back;
    EXPECT_TRUE(liststest::Load(got, [&](CArchive& ar) { back.Serialize(ar, 0); }));
    ASSERT_EQ(back.GetSize(), 3);
    EXPECT_TRUE(back[0].IsTopCircle());
    EXPECT_FALSE(back[0].IsCircle());
    EXPECT_TRUE(back[1].IsCircle());
    EXPECT_FALSE(back[1].GetCircle()->ccw);
    EXPECT_EQ(back[1].GetCircle()->top, LHeight(2800, 1));
    EXPECT_TRUE(back.IsLoop());
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { back.Serialize(ar, 0); }), got);
}

TEST(LWallFrameRecord, OlderLayoutsWithAndWithoutMarker) {
    // The same outline in the older layout: 4-byte presence flags and count,
    // older arc records (flag and kind after the points, axis with a zero z).
    const double ax = std::cos(0.25), ay = std::sin(0.25);
    auto body = [&](Golden& g) {
        g.u32(3);
        PointBytes(g, 0, 0, 3000, 0).u32(0).u32(1).u32(0);
        g.f64(500).f64(1).f64(500).f64(0).f64(3500).u32(1).f64(500).f64(0).f64(3000).u32(1).u32(1).u32(1);
        g.f64(1).f64(0).f64(0).f64(1);
        PointBytes(g, 1000, 0, 3000, 0).u32(1).u32(0).u32(0);
        g.f64(707.5).f64(1).f64(1300).f64(500).u32(0).f64(500).f64(500).u32(0).u32(0).u32(2);
        g.f64(ax).f64(ay).f64(0).f64(1).f64(2800).u32(1).f64(50).u32(0);
        PointBytes(g, 1000, 1000, 2500, 100).u32(0).u32(0).u32(0);
    };
    Golden marked;
    marked.u32(10);
    body(marked);
    marked.f64(0.25).u32(2).u32(1);
    LWallFrame f = ThreePoints();
    f.SetLoop(true);
    f.ChangeAngle([] { SRadian a; a.SetRadian(0.25); return a; }());
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { f.SerializeOld(ar, 10); }), marked.get());

    LWallFrame back;
    EXPECT_TRUE(liststest::Load(marked, [&](CArchive& ar) { back.SerializeOld(ar, 10); }));
    EXPECT_NEAR(back.GetAngle().GetRadian(), 0.25, 1e-15);
    EXPECT_TRUE(back.IsLoop());
    EXPECT_TRUE(back[0].IsTopCircle());
    EXPECT_EQ(back[0].GetTopCircle()->type, 1);
    EXPECT_EQ(back[1].GetCircle()->type, 2);
    EXPECT_EQ(back[1].GetCircle()->center, LPoint2d(500, 500, 0));

    // Marker 0: no marker and no angle; the angle keeps its value; any
    // non-zero loop word closes the outline.
    Golden plain;
    body(plain);
    plain.u32(2).u32(0x100);
    LWallFrame old;
    old.ChangeAngle(SRadian(30.0));
    EXPECT_TRUE(liststest::Load(plain, [&](CArchive& ar) { old.SerializeOld(ar, 0); }));
    EXPECT_NEAR(old.GetAngle().GetAngle(), 30.0, 1e-12);
    EXPECT_TRUE(old.IsLoop());
    EXPECT_EQ(old.GetSize(), 3);

    // A stored marker of 0 behind a marker argument: no angle either.
    Golden zero;
    zero.u32(0);
    body(zero);
    zero.u32(2).u32(0);
    LWallFrame z;
    EXPECT_TRUE(liststest::Load(zero, [&](CArchive& ar) { z.SerializeOld(ar, 10); }));
    EXPECT_FALSE(z.IsLoop());
}

TEST(LWallFrameRecord, DamagedRecordsRaiseTheArchiveException) {
    LWallFrame f = ThreePoints();
    const Bytes full = liststest::Store([&](CArchive& ar) { f.Serialize(ar, 0); });
    for (size_t cut : {size_t(1), size_t(20), full.size() / 2, full.size() - 1}) {
        Bytes part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        LWallFrame read;
        EXPECT_THROW(liststest::Load(part, [&](CArchive& ar) { read.Serialize(ar, 0); }), CArchiveException) << cut;
    }
    // Counts far beyond what the stream holds are refused before allocating.
    const Bytes huge = Golden().u16(0xFFFF).u32(0x7fffffff).get();
    LWallFrame read;
    EXPECT_THROW(liststest::Load(huge, [&](CArchive& ar) { read.Serialize(ar, 0); }), CArchiveException);
    const Bytes hugeOld = Golden().u32(0xFFFFFFF0).get();
    EXPECT_THROW(liststest::Load(hugeOld, [&](CArchive& ar) { read.SerializeOld(ar, 0); }), CArchiveException);
}

TEST(LWallFrameQueries, NavigationAndHeightInterpolation) {
    LWallFrame f = ThreePoints();
    LWallFrame four = f;
    four.Add(GPoint2d(0, 1000), 3000, 0, GBase());
    struct Case {
        const LWallFrame* frame;
        bool loop;
        int lines;
    } cases[] = {{&f, false, 2}, {&f, true, 3}, {&four, false, 3}, {&four, true, 4}};
    for (const auto& c : cases) {
        LWallFrame g = *c.frame;
        g.SetLoop(c.loop);
        EXPECT_EQ(g.GetLineSize(), c.lines);
    }
    EXPECT_EQ(LWallFrame().GetLineSize(), 0);
    EXPECT_EQ(four.Previous(0), 3);
    EXPECT_EQ(four.Next(3), 0);
    EXPECT_EQ(four.Next(1), 2);

    const GPoint2d a(0, 0), b(1000, 0);
    struct H {
        GPoint2d p;
        double want;
    } heights[] = {{{500, 300}, 150}, {{-50, 0}, 100}, {{1500, 0}, 200}, {{250, -10}, 125}};
    for (const auto& h : heights) EXPECT_DOUBLE_EQ(LWallFrame::GetHeightAtPoint(a, b, 100, 200, h.p), h.want);
    EXPECT_DOUBLE_EQ(LWallFrame::GetHeightAtPoint(a, GPoint2d(0.00003, 0), 100, 200, GPoint2d(1, 0)), 100);
}

TEST(LWallFrameQueries, PointsPassesAndRadiiThroughTheBase) {
    GBase base;
    base[0] = GPoint3d(0, 0, 1000);
    base[1] = GPoint3d(0, 0, 4000);
    LWallFrame f = ThreePoints();
    EXPECT_EQ(f.GetTopPoint(2, base), GPoint3d(1000, 1000, 6500));
    EXPECT_EQ(f.GetBottomPoint(2, base), GPoint3d(1000, 1000, 1100));
    EXPECT_EQ(f.GetTopPass(0, base), GPoint3d(500, 0, 7500));
    EXPECT_EQ(f.GetTopPass(1, base), GPoint3d(1300, 500, 6800));
    EXPECT_EQ(f.GetBottomPass(1, base), GPoint3d(1300, 500, 1050));
    EXPECT_DOUBLE_EQ(f.GetRadius(1), 707.5);
    EXPECT_DOUBLE_EQ(f.GetRatio(1), 1.0);
    EXPECT_DOUBLE_EQ(f.GetTopRadius(0), 500.0);
    // Absent arcs read as 0.
    EXPECT_DOUBLE_EQ(f.GetRadius(0), 0.0);
    EXPECT_DOUBLE_EQ(f.GetBottomRadius(0), 0.0);
}

TEST(LWallFrameQueries, PlanAndSpaceLines) {
    GBase base(SRadian(90.0), 1.0);
    base[0] = GPoint3d(100, 0, 0);
    base[1] = GPoint3d(100, 0, 3000);
    LWallFrame f;
    f.SetType(0);
    f.ChangeAngle(SRadian(10.0));
    f.Add(GPoint2d(100, 0), 3000, 0, base);
    f.Add(GPoint2d(100, 1000), 3000, 0, base);
    f.Add(GPoint2d(1100, 1000), 2000, 500, base);
    ASSERT_TRUE(f.InsertCircle(1, GPoint2d(600, 1200), base));

    const GFrame2d line = f.GetLine(base);
    EXPECT_FALSE(line.IsLoop());
    EXPECT_NEAR(line.GetAngle().GetAngle(), 10.0, 1e-9);
    liststest::ExpectPoints(line, {{100, 0}, {100, 1000}, {1100, 1000}});
    EXPECT_TRUE(line.IsCircle(1));
    EXPECT_FALSE(line.IsCircle(0));

    const GFrame2d global = f.ToGlobal(base);
    EXPECT_NEAR(global.GetAngle().GetAngle(), 100.0, 1e-9);
    ASSERT_TRUE(global.IsCircle(1));
    EXPECT_EQ(global.GetPassPoint(1), GPoint2d(600, 1200));

    const GFrame2d edge = f.GetLine(1, base);
    EXPECT_FALSE(edge.IsLoop());
    liststest::ExpectPoints(edge, {{100, 1000}, {1100, 1000}});
    EXPECT_TRUE(edge.IsCircle(0));

    const GFrame3d top = f.GetTopLine(base);
    EXPECT_EQ(top.GetType(), 0);
    EXPECT_EQ(top.GetSize(), 3);
    EXPECT_EQ(top.GetPoint(2), GPoint3d(1100, 1000, 2000));
    ASSERT_TRUE(top.IsCircle(1));
    EXPECT_EQ(GPoint2d(top.GetPassPoint(1).x, top.GetPassPoint(1).y), GPoint2d(600, 1200));
    const GFrame3d bottom = f.GetBottomLine(1, base);
    EXPECT_EQ(bottom.GetSize(), 2);
    EXPECT_EQ(bottom.GetPoint(1), GPoint3d(1100, 1000, 500));
    EXPECT_TRUE(bottom.IsCircle(0));
    EXPECT_NEAR(bottom.Circle(0).pass.z, 250, 1e-9);  // the mean bottom stored at the pass

    // An empty outline gives empty frames that keep its loop flag.
    LWallFrame empty;
    empty.SetLoop(true);
    EXPECT_EQ(empty.GetLine(base).GetSize(), 0);
    EXPECT_TRUE(empty.GetLine(base).IsLoop());
    EXPECT_TRUE(empty.GetTopLine(base).IsLoop());
    EXPECT_EQ(empty.GetBottomLine(base).GetSize(), 0);
}

TEST(LWallFrameQueries, CopiesAreDeepAndEqualityIgnoresArcs) {
    LWallFrame f = ThreePoints();
    LWallFrame g = f;
    g[1].GetCircle()->radius = 1.0;
    EXPECT_DOUBLE_EQ(f.GetRadius(1), 707.5);
    localWallFrame a = f[0];
    a.RemoveTopCircle();
    EXPECT_EQ(a, f[0]);
    a.top = LHeight(1, 1);
    EXPECT_NE(a, f[0]);
    LWallCircle c1, c2;
    c2.radius = 9;
    c2.top = LHeight(7, 1);
    EXPECT_EQ(c1, c2);
    c2.center = LPoint2d(1, 0, 0);
    EXPECT_NE(c1, c2);
    (void)kNo;
}
