// Placement of the underlay rectangle, its point IDs and editing, the
// conversion of drawing points and the snap points.
#include <gtest/gtest.h>

#include <cmath>

#include "material/underlay/tests/underlay_fixture.h"

using namespace underlaytest;

namespace {

void ExpectPoint(const GPoint3d& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_EQ(p.z, 0.0);
}

// Centre (1000, 500), 200 x 100.
void Place(SUnderlay& u, double w = 200, double h = 100) {
    u.New(GPoint3d(1000, 500, 0));
    u.SetBaseSize(w, h);
}

std::vector<DWORD> Ids(const SArray<DWORD>& a) { return std::vector<DWORD>(a.GetData(), a.GetData() + a.GetSize()); }

struct Threads {
    explicit Threads(unsigned n) { SUnderlay::s_nThreads = n; }
    ~Threads() { SUnderlay::s_nThreads = 0; }
};

}  // namespace

TEST(UnderlayPoints, IdsAndMenus) {
    SUnderlay u;
    u.AddSnapPoint(GPoint3d(1, 1, 0));
    u.AddSnapPoint(GPoint3d(2, 2, 0));
    EXPECT_EQ(Ids(u.GetIDs(0, 0)), (std::vector<DWORD>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Ids(u.GetIDs(3, 5)).size(), 11u);
    EXPECT_TRUE(Ids(u.GetIDs(1, 0)).empty());
    EXPECT_TRUE(Ids(u.GetIDs(0, 3)).empty());
    u.RemoveSnapPoint(10);
    EXPECT_EQ(Ids(u.GetMenuIDs(9)), (std::vector<DWORD>{32800, 32801, 32782}));
    EXPECT_EQ(Ids(u.GetMenuIDs(8)), (std::vector<DWORD>{32800, 32782}));
    EXPECT_EQ(Ids(u.GetMenuIDs(10)), (std::vector<DWORD>{32800, 32782}));
}

TEST(UnderlayPoints, RectanglePointsPlainAndTurned) {
    SUnderlay u;
    EXPECT_EQ(u.New(GPoint3d(1000, 500, 0)), 0x03000000u);
    EXPECT_EQ(u.GetFixPointID(), 8u);
    u.SetBaseSize(200, 100);
    const double expected[9][2] = {{900, 450},  {1100, 450}, {900, 550},  {1100, 550}, {1000, 450},
                                   {900, 500},  {1100, 500}, {1000, 550}, {1000, 500}};
    for (DWORD i = 0; i < 9; ++i) ExpectPoint(u.GetPoint(i), expected[i][0], expected[i][1]);

    // A quarter turn takes the bottom-left corner to the bottom-right, seen from the centre.
    u.SetAngle(SRadian(90.0));
    ExpectPoint(u.GetPoint(0), 1050, 400);
    ExpectPoint(u.GetPoint(7), 950, 500);
    ExpectPoint(u.GetPoint(8), 1000, 500);
}

TEST(UnderlayPoints, BasePositionMovesAndRefuses) {
    SUnderlay u;
    Place(u);
    EXPECT_FALSE(u.SetBasePosition(9));
    EXPECT_FALSE(u.SetBasePosition(-1));
    ExpectPoint(u.GetPoint(8), 1000, 500);
    EXPECT_TRUE(u.SetBasePosition(0));
    EXPECT_EQ(u.GetBasePosition(), 0);
    EXPECT_EQ(u.GetFixPointID(), 0u);
    // The centre is where the bottom-left corner was.
    ExpectPoint(u.GetPoint(8), 900, 450);
    EXPECT_TRUE(u.IsConversionPending());
    EXPECT_TRUE(u.IsSnapPointsPending());
    EXPECT_TRUE(u.IsUpdate());
    EXPECT_TRUE(u.SetBasePosition(0));
    ExpectPoint(u.GetPoint(8), 900, 450);
}

TEST(UnderlayPoints, PickingTheCentrePicksTheElementAndMovesIt) {
    SUnderlay u;
    Place(u);
    EXPECT_EQ(u.Select(8, GPoint3d(), false), 0x03000000u);
    EXPECT_EQ(u.Select(3, GPoint3d(), false), 3u);
    u.Select(8, GPoint3d(), false);
    EXPECT_EQ(u.MoveTo(0x03000000u, GPoint3d(0, 0, 0), false), 0x03000000u);
    ExpectPoint(u.GetPoint(8), 0, 0);
    // Dragging a single point asks for conversions and leaves the rectangle.
    SUnderlay v;
    Place(v);
    EXPECT_EQ(v.MoveTo(2, GPoint3d(5, 5, 0), false), 2u);
    ExpectPoint(v.GetPoint(8), 1000, 500);
    EXPECT_TRUE(v.IsConversionPending());
}

TEST(UnderlayPoints, FlatBodyOverTheRectangle) {
    SUnderlay u;
    Place(u);
    u.MakeObject();
    const SObject* body = u.GetObjectW(0);
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->m_faces.GetSize(), 1);
    EXPECT_EQ(body->m_baseParts, 27);
    EXPECT_NEAR(body->GetSpace(), 200.0 * 100.0, 1e-6);
    EXPECT_NEAR(std::min(body->m_bounds.x1, body->m_bounds.x2), 900, 1e-9);
    EXPECT_NEAR(std::max(body->m_bounds.y1, body->m_bounds.y2), 550, 1e-9);
}

TEST(UnderlayConvert, DrawingPointToModel) {
    SUnderlay u;
    u.New(GPoint3d(0, 0, 0));
    u.SetBaseSize(1000, 500);
    u.SetWidth(2000);
    u.SetHeight(1000);
    ExpectPoint(u.ConvertPoint(GPoint3d(250, 100, 7)), -500, 300);
    ExpectPoint(u.ConvertMaterial(GPoint3d(250, 100, 0)), -500, 300);
    u.SetAngle(SRadian(90.0));
    ExpectPoint(u.ConvertMaterial(GPoint3d(250, 100, 0)), -300, -500);
    ExpectPoint(u.ConvertPointWithAngle(GPoint3d(-300, -500, 0), true), -500, 300);
}

TEST(UnderlayConvert, RoundingModes) {
    struct Case {
        int mode;
        double x, y;
    } cases[] = {{4, 10, 20}, {1, 13, 18}, {2, 12, 17}, {3, 12, 18}, {0, 12.4, 17.6}, {7, 12.4, 17.6}};
    SUnderlay u;
    for (const Case& c : cases) {
        u.SetRoundingMode(c.mode);
        const GPoint3d r = u.Rounding(GPoint3d(12.4, 17.6, 0));
        EXPECT_EQ(r.x, c.x) << c.mode;
        EXPECT_EQ(r.y, c.y) << c.mode;
    }
    u.SetRoundingMode(3);
    EXPECT_EQ(u.Rounding(GPoint3d(-2.5, 2.5, 0)).x, -3.0);
    EXPECT_EQ(u.Rounding(GPoint3d(-2.5, 2.5, 0)).y, 3.0);
}

TEST(UnderlayConvert, ChunkRanges) {
    auto ranges = [](int n, unsigned t) {
        std::vector<std::pair<int, int>> out;
        for (const auto& c : SUnderlay::Chunks(n, t)) out.emplace_back(c.begin, c.end);
        return out;
    };
    using R = std::vector<std::pair<int, int>>;
    EXPECT_EQ(ranges(10, 4), (R{{0, 3}, {3, 6}, {6, 9}, {9, 10}}));
    EXPECT_EQ(ranges(2, 4), (R{{0, 1}, {1, 2}, {2, 2}, {2, 2}}));
    EXPECT_EQ(ranges(3, 0), (R{{0, 1}, {1, 2}, {2, 3}, {3, 3}}));
    EXPECT_TRUE(ranges(0, 4).empty());
}

TEST(UnderlayConvert, OnlyVisibleEntitiesAreConvertedAndSnapped) {
    UnderlayInfo info = Visible();
    info.layers[u"off"] = false;
    UnderlayPolyline shown = Polyline({{0, 0, 0}, {100, 0, 0}});
    shown.snapPoints.Add(GPoint3d(0, 0, 0));
    shown.color = 7;
    shown.selected = true;
    info.polylines.Add(shown);
    UnderlayPolyline missing = shown;
    missing.layer = u"nowhere";
    info.polylines.Add(missing);
    UnderlayPolyline hiddenLayer = shown;
    hiddenLayer.layer = u"off";
    info.polylines.Add(hiddenLayer);
    UnderlayPolyline hidden = shown;
    hidden.hidden = true;
    info.polylines.Add(hidden);
    UnderlayPolyline removed = shown;
    removed.removed = true;
    info.polylines.Add(removed);
    UnderlayPolyline noGroup = shown;
    noGroup.group = u"other";
    info.polylines.Add(noGroup);
    UnderlayText text;
    text.layer = u"L";
    text.group = u"G";
    text.text = u"X";
    text.position = GPoint3d(100, 50, 0);
    text.height = 3;
    info.texts.Add(text);

    SUnderlay u;
    Place(u);
    u.SetMapObject(info);
    const UnderlayInfo& c = u.GetConvertedInfo();
    ASSERT_EQ(c.polylines.GetSize(), 1);
    ASSERT_EQ(c.polylines[0].points.GetSize(), 2);
    ExpectPoint(c.polylines[0].points[0], 900, 550);
    ExpectPoint(c.polylines[0].points[1], 1000, 550);
    EXPECT_EQ(c.polylines[0].color, 7u);
    EXPECT_TRUE(c.polylines[0].selected);
    EXPECT_TRUE(c.polylines[0].layer.IsEmpty());
    EXPECT_EQ(c.polylines[0].snapPoints.GetSize(), 0);
    ASSERT_EQ(c.texts.GetSize(), 1);
    ExpectPoint(c.texts[0].position, 1000, 500);
    EXPECT_EQ(c.texts[0].height, 3.0);
    EXPECT_TRUE(u.IsConversionPending());  // only GetSnapPoints clears it

    const GPoints3d snaps = u.GetSnapPoints();
    ASSERT_EQ(snaps.GetSize(), 0);  // SetMapObject does not ask for snap points
    EXPECT_FALSE(u.IsConversionPending());
    u.MoveTo(0x03000000u, GPoint3d(1000, 500, 0), false);
    const GPoints3d after = u.GetSnapPoints();
    ASSERT_EQ(after.GetSize(), 1);
    ExpectPoint(after[0], 900, 550);
}

TEST(UnderlayConvert, ParallelAndSequentialRunsAgree) {
    UnderlayInfo info = Visible();
    for (int i = 0; i < 37; ++i) {
        UnderlayPolyline p = Polyline({{double(i), 0, 0}, {double(i), 10.5, 0}});
        p.snapPoints.Add(GPoint3d(i * 1.25, i * 0.5, 0));
        info.polylines.Add(p);
        UnderlayArc a;
        a.layer = u"L";
        a.group = u"G";
        a.snapPoints.Add(GPoint3d(i, i, 0));
        a.points.Add(GPoint3d(i, 0, 0));
        info.arcs.Add(a);
        UnderlayPolyline curve = p;
        curve.snapPoints[0].x += 1000;
        info.curves.Add(curve);
    }
    auto run = [&](unsigned threads) {
        Threads t(threads);
        SUnderlay u;
        Place(u, 400, 200);
        u.SetAngle(SRadian(30.0));
        u.GetUnderlayInfo() = info;
        u.AddSnapPoint(GPoint3d(5, 5, 0));
        u.MoveTo(0x03000000u, GPoint3d(1000, 500, 0), false);
        const GPoints3d snaps = u.GetSnapPoints();
        return std::make_pair(BodyOf(u), std::vector<GPoint3d>(snaps.GetData(), snaps.GetData() + snaps.GetSize()));
    };
    auto one = run(1);
    auto many = run(7);
    ASSERT_EQ(one.second.size(), 37u * 3 + 1);
    EXPECT_EQ(one.first, many.first);
    for (size_t i = 0; i < one.second.size(); ++i) {
        EXPECT_EQ(one.second[i].x, many.second[i].x) << i;
        EXPECT_EQ(one.second[i].y, many.second[i].y) << i;
        if (i < 37u * 3) EXPECT_EQ(one.second[i].x, std::round(one.second[i].x)) << i;  // entity snap points are whole
    }
    // Polylines first, then arcs, then curves; the intersect snap point last.
    SUnderlay ref;
    Place(ref, 400, 200);
    ref.SetAngle(SRadian(30.0));
    const GPoint3d firstArc = ref.ConvertMaterial(GPoint3d(0, 0, 0));
    EXPECT_EQ(one.second[37].x, std::round(firstArc.x));
    EXPECT_EQ(one.second[37].y, std::round(firstArc.y));
}

TEST(UnderlayConvert, IntersectSnapPointsAddRemoveAndInside) {
    SUnderlay u;
    Place(u);
    u.AddSnapPoint(GPoint3d(10, 20, 0));
    u.AddSnapPoint(GPoint3d(10.00005, 20.00005, 0));
    ASSERT_EQ(u.GetBaseIntersectSnapPoints().GetSize(), 1);
    ExpectPoint(u.GetPoint(9), 910, 530);
    u.AddSnapPoint(GPoint3d(50, 50, 0));
    u.Select(3, GPoint3d(), false);
    u.RemoveSnapPoint(5);
    EXPECT_EQ(u.GetFixPointID(), 3u);
    u.RemoveSnapPoint(12);
    EXPECT_EQ(u.GetFixPointID(), 3u);
    u.RemoveSnapPoint(9);
    EXPECT_EQ(u.GetFixPointID(), 8u);
    ASSERT_EQ(u.GetBaseIntersectSnapPoints().GetSize(), 1);
    EXPECT_EQ(u.GetBaseIntersectSnapPoints()[0].x, 50.0);
    ASSERT_EQ(u.GetConvertedIntersectSnapPoints().GetSize(), 1);

    GPoints3d replaced;
    replaced.Add(GPoint3d(0, 0, 0));
    u.SetBaseIntersectSnapPoints(replaced);
    ExpectPoint(u.GetConvertedIntersectSnapPoints()[0], 900, 550);

    u.ConvertAllPoints();
    EXPECT_TRUE(u.CheckPointInside(GPoint3d(900, 450, 0)));
    EXPECT_TRUE(u.CheckPointInside(GPoint3d(1100, 550, 0)));
    EXPECT_FALSE(u.CheckPointInside(GPoint3d(1100.01, 500, 0)));
    u.SetAngle(SRadian(90.0));
    EXPECT_TRUE(u.CheckPointInside(GPoint3d(1050, 400, 0)));
    EXPECT_FALSE(u.CheckPointInside(GPoint3d(1100, 500, 0)));
}

TEST(UnderlayConvert, DrawingWithoutExtentStaysFinite) {
    SUnderlay u;
    u.New(GPoint3d(10, 20, 0));
    const GPoint3d p = u.ConvertMaterial(GPoint3d(5, 5, 0));
    EXPECT_TRUE(std::isfinite(p.x));
    EXPECT_TRUE(std::isfinite(p.y));
}
