// Picking in the plan view: points, segments, frame edges and vertices,
// outlines and solids, also from several threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "material/view/view.h"

namespace {

constexpr int kNone = static_cast<int>(SView::kNone);

GFrame2d Square(bool closed) {
    GFrame2d f;
    for (const GPoint2d& p : {GPoint2d(0, 0), GPoint2d(100, 0), GPoint2d(100, 100), GPoint2d(0, 100)}) f.Add(p);
    f.SetLoop(closed);
    return f;
}

// A solid of one face (the outline at height z), facing up.
void AddTopFace(SObject& solid, std::initializer_list<GPoint2d> outline, double z) {
    GPoints3d pts;
    for (const GPoint2d& p : outline) pts.Add(GPoint3d(p.x, p.y, z));
    const int i = solid.AddFace(pts, SFaceData());
    ASSERT_NE(i, static_cast<int>(SObject::kNone));
    solid.m_faces[i].m_normal = GVector3d(0, 0, 1);
}

// A U-shaped top face at height 0: the notch between x 100 and 200 reaches
// down to y 100.
void AddUShape(SObject& solid) {
    AddTopFace(solid,
               {GPoint2d(0, 0), GPoint2d(300, 0), GPoint2d(300, 300), GPoint2d(200, 300), GPoint2d(200, 100),
                GPoint2d(100, 100), GPoint2d(100, 300), GPoint2d(0, 300)},
               0);
}

// A plan view that looks down on the model (top faces face it).
SView TopView() {
    SView view;
    view.SetTurnOverView(true);
    return view;
}

}  // namespace

TEST(ViewHitTest, PointsWithinTheHitSize) {
    ASSERT_EQ(SView::GetHitSize(), 4);
    const SView view;
    const GPoint3d p(50, 50, 0);
    struct Case {
        double x, y;
        bool hit;
    } cases[] = {{54, 50, true}, {55, 50, false}, {46, 46, true}, {45, 50, false}, {50, 54.4, true}, {50, 54.6, false}};
    for (const Case& c : cases) EXPECT_EQ(view.IsHitPoint(GPoint2d(c.x, c.y), p), c.hit) << c.x << "," << c.y;

    SView::SetHitSize(0);
    EXPECT_EQ(SView::GetHitSize(), 4);
    SView::SetHitSize(1);
    EXPECT_EQ(SView::GetHitSize(), 1);
    EXPECT_FALSE(view.IsHitPoint(GPoint2d(52, 50), p));
    SView::SetHitSize(4);
}

TEST(ViewHitTest, SegmentsAndTheirExtension) {
    const SView view;
    const GPoint3d a(0, 0, 0), b(100, 0, 0);
    struct Case {
        double x, y;
        bool hit;
    } cases[] = {
        {103, 0, true},  {104, 0, false},  // 3 beyond the end hits, 4 does not
        {-3, 0, true},   {-4, 0, false},   // the same before the start
        {50, 3.9, true}, {50, 4.0, false},  // distance strictly below the hit size
    };
    for (const Case& c : cases) EXPECT_EQ(view.IsHitLine(GPoint2d(c.x, c.y), a, b), c.hit) << c.x << "," << c.y;
    // Segments of (almost) no length are never hit.
    EXPECT_FALSE(view.IsHitLine(GPoint2d(0, 0), a, a));
    EXPECT_FALSE(view.IsHitLine(GPoint2d(0, 0), a, GPoint3d(0.00005, 0, 0)));
}

TEST(ViewHitTest, FrameEdgesAndVertices) {
    const SView view;
    // The closing edge 3 (from vertex 3 to vertex 0) counts for a closed frame only.
    const GPoint2d onLastEdge(2, 50);
    EXPECT_EQ(view.IsHitLine(onLastEdge, Square(true)), 3);
    EXPECT_EQ(view.IsHitLine(onLastEdge, Square(false)), kNone);
    int index = -1;
    EXPECT_FALSE(view.IsHitLine(index, onLastEdge, Square(false)));
    EXPECT_EQ(index, -1);  // untouched on a miss
    EXPECT_EQ(view.IsHitLine(GPoint2d(50, 1), Square(false)), 0);

    // Vertices give even numbers, arc pass points odd ones.
    GFrame2d arc = Square(true);
    arc.InsertCircle(2, GPoint2d(50, 130), 1.0);  // edge 2 bulges out through (50, 130)
    EXPECT_EQ(view.IsHitPoint(GPoint2d(101, 99), arc), 4);
    EXPECT_EQ(view.IsHitPoint(GPoint2d(50, 130), arc), 5);
    const GPoint2d centre = arc.GetCenter(2);
    EXPECT_EQ(view.IsHitPoint(centre, arc), kNone);
    index = -1;
    EXPECT_EQ(view.IsHitPoint(index, centre, arc), 3);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(view.IsHitPoint(GPoint2d(300, 300), arc), kNone);
    // The arc edge is hit along its curve, not along its chord.
    EXPECT_EQ(view.IsHitLine(GPoint2d(50, 129), arc), 2);
    EXPECT_EQ(view.IsHitLine(GPoint2d(50, 100), arc), kNone);

    // The same in space: any hit gives the vertex index.
    GFrame3d space(arc);
    EXPECT_EQ(view.IsHitPoint(GPoint2d(50, 130), space), 2);
    EXPECT_EQ(view.IsHitPoint(GPoint2d(1, 1), space), 0);
    EXPECT_EQ(view.IsHitLine(GPoint2d(2, 50), space), 3);
}

TEST(ViewHitTest, InsideOutlines) {
    SView view(GPoint2d(10, 10), GPoint3d(), 2.0);  // device = 10 + 2 * world
    EXPECT_TRUE(view.IsHit(GPoint2d(110, 110), Square(true)));
    EXPECT_FALSE(view.IsHit(GPoint2d(215, 110), Square(true)));
    GFrame3d space(Square(true));
    EXPECT_TRUE(view.IsHit(GPoint2d(209, 209), space));
    EXPECT_FALSE(view.IsHit(GPoint2d(212, 100), space));
}

TEST(ViewHitTest, SolidsArePickedThroughFacesFacingTheViewer) {
    SObject u;
    AddUShape(u);
    const SView top = TopView();
    EXPECT_TRUE(top.IsHitObject(GPoint2d(50, 200), u));
    EXPECT_TRUE(top.IsHitObject(GPoint2d(150, 50), u));
    EXPECT_FALSE(top.IsHitObject(GPoint2d(150, 200), u));  // the notch
    EXPECT_FALSE(top.IsHitObject(GPoint2d(350, 50), u));   // outside the projected box
    // Seen from below the face turns away.
    const SView below;
    EXPECT_FALSE(below.IsHitObject(GPoint2d(50, 200), u));

    // The index form: among the faces crossed, the one at the smallest front
    // distance, with its crossing.
    SObject stack;
    AddTopFace(stack, {GPoint2d(0, 0), GPoint2d(100, 0), GPoint2d(100, 100), GPoint2d(0, 100)}, 100);
    AddTopFace(stack, {GPoint2d(0, 0), GPoint2d(100, 0), GPoint2d(100, 100), GPoint2d(0, 100)}, 50);
    GPoint3d hit(-1, -1, -1);
    EXPECT_EQ(top.IsHitObject(GPoint2d(30, 40), stack, hit), 1);
    EXPECT_EQ(hit, GPoint3d(30, 40, 50));
    GPoint3d untouched(7, 7, 7);
    EXPECT_EQ(top.IsHitObject(GPoint2d(130, 40), stack, untouched), kNone);
    EXPECT_EQ(untouched, GPoint3d(7, 7, 7));
}

TEST(ViewHitTest, RectanglesTouchingTheProjectedBox) {
    SObject box;
    AddTopFace(box, {GPoint2d(0, 0), GPoint2d(100, 0), GPoint2d(100, 100), GPoint2d(0, 100)}, 0);
    const SView view;
    EXPECT_TRUE(view.RectIsHitObject(CRect(100, 100, 150, 150), box));  // touches the corner
    EXPECT_TRUE(view.RectIsHitObject(CRect(150, 150, 100, 100), box));  // normalised first
    EXPECT_FALSE(view.RectIsHitObject(CRect(101, 0, 150, 50), box));
    EXPECT_TRUE(view.RectIsHitObject(CRect(-10, -10, 0, 0), box));
    EXPECT_FALSE(view.RectIsHitObject(CRect(-10, -10, -1, -1), box));
}

TEST(ViewHitTest, ConcurrentPicksAgree) {
    SObject u;
    AddUShape(u);
    const SView view = TopView();
    const GFrame2d frame = Square(true);
    auto probe = [&](int x, int y) {
        const GPoint2d q(x, y);
        return view.IsHitObject(q, u) * 4 + (view.IsHitLine(q, frame) != kNone) * 2 +
               view.IsHitPoint(q, GPoint3d(100, 100, 0));
    };
    std::vector<int> want;
    for (int y = 0; y < 320; y += 7)
        for (int x = 0; x < 320; x += 7) want.push_back(probe(x, y));
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            size_t k = 0;
            for (int y = 0; y < 320; y += 7)
                for (int x = 0; x < 320; x += 7, ++k)
                    if (probe(x, y) != want[k]) ++mismatches;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(mismatches.load(), 0);
}
