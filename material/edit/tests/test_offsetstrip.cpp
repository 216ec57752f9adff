// The offset strip of a plan polyline: records per point, mitred corners,
// arcs and the closed band outline.
#include <gtest/gtest.h>

#include <cmath>

#include "material/edit/active.h"

namespace {

GFrame2d Frame(std::initializer_list<GPoint2d> pts) {
    GFrame2d f;
    for (const GPoint2d& p : pts) f.Add(p);
    return f;
}

double Area(const SLines3d& lines) {
    double a = 0.0;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        a += lines[i].start.x * lines[i].end.y - lines[i].end.x * lines[i].start.y;
    return a / 2.0;
}

TEST(OffsetStrip, TwoPointsGiveARectangle) {
    SLines3d outline;
    outline.Add(SLine3d(GPoint3d(9, 9, 9), GPoint3d(8, 8, 8)));  // emptied first
    const auto r = SActive::GetOffsetStrip(outline, Frame({GPoint2d(0, 0), GPoint2d(1000, 0)}), 0.0, 100.0);
    ASSERT_EQ(r.size(), 2u);
    ASSERT_EQ(outline.GetSize(), 4);
    EXPECT_NEAR(std::fabs(Area(outline)), 100000.0, 1e-6);
    for (const OffsetPoint& p : r) {
        EXPECT_NEAR(p.first.x, p.centre.x, 1e-9);
        EXPECT_NEAR(p.first.y, p.centre.y, 1e-9);
        EXPECT_NEAR(std::hypot(p.second.x - p.centre.x, p.second.y - p.centre.y), 100.0, 1e-9);
    }
    // The outline closes: every segment starts where the one before ends.
    for (INT_PTR i = 0; i < outline.GetSize(); ++i) {
        const SLine3d& next = outline[(i + 1) % outline.GetSize()];
        EXPECT_NEAR(outline[i].end.x, next.start.x, 1e-9);
        EXPECT_NEAR(outline[i].end.y, next.start.y, 1e-9);
        EXPECT_EQ(outline[i].start.z, 0.0);
    }
    EXPECT_EQ(outline[1].start.x, r[1].first.x);  // the end cap
    EXPECT_EQ(outline[1].end.x, r[1].second.x);
}

TEST(OffsetStrip, ARightAngleCornerIsMitred) {
    SLines3d outline;
    const auto r =
        SActive::GetOffsetStrip(outline, Frame({GPoint2d(0, 0), GPoint2d(1000, 0), GPoint2d(1000, 1000)}), 0, 100);
    ASSERT_EQ(r.size(), 3u);
    const OffsetPoint& corner = r[1];
    // √2 along the bisector: both offset lines stay 100 from their edges.
    EXPECT_NEAR(std::hypot(corner.second.x - 1000.0, corner.second.y), 100.0 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(std::fabs(corner.second.y), 100.0, 1e-9);
    EXPECT_NEAR(std::fabs(corner.second.x - 1000.0), 100.0, 1e-9);
    EXPECT_EQ(outline.GetSize(), 6);
}

TEST(OffsetStrip, OnePointGivesNothing) {
    SLines3d outline;
    outline.Add(SLine3d(GPoint3d(), GPoint3d(1, 0, 0)));
    EXPECT_TRUE(SActive::GetOffsetStrip(outline, Frame({GPoint2d(5, 5)}), 0, 100).empty());
    EXPECT_EQ(outline.GetSize(), 0);
}

TEST(OffsetStrip, ArcPointsTakePlainPerpendiculars) {
    GFrame2d f = Frame({GPoint2d(0, 0), GPoint2d(2000, 0)});
    f.InsertCircle(0, GPoint2d(1000, 1000), 1.0);  // a half circle of radius 1000
    SLines3d outline;
    const auto r = SActive::GetOffsetStrip(outline, f, -50, 50);
    ASSERT_GT(r.size(), 2u);
    for (size_t i = 1; i + 1 < r.size(); ++i) {
        const double rc = std::hypot(r[i].centre.x - 1000.0, r[i].centre.y);
        const double r1 = std::hypot(r[i].first.x - 1000.0, r[i].first.y);
        const double r2 = std::hypot(r[i].second.x - 1000.0, r[i].second.y);
        EXPECT_NEAR(rc, 1000.0, 1e-6);
        EXPECT_NEAR(std::fabs(r1 - r2), 100.0, 1e-6);
    }
    EXPECT_EQ(outline.GetSize(), static_cast<INT_PTR>(2 * (r.size() - 1) + 2));
}

}  // namespace
