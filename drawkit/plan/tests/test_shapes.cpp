#include <gtest/gtest.h>

#include <memory>

#include "drawkit/plan/document.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/tests/plan_bytes.h"

namespace {

void ExpectNear(const GPoint2d& a, const GPoint2d& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9) << a.x << "," << a.y << " vs " << b.x << "," << b.y;
    EXPECT_NEAR(a.y, b.y, 1e-9) << a.x << "," << a.y << " vs " << b.x << "," << b.y;
}

GPoint2d Vertex(const SPlanPolyline& p, int i) { return p.GetFrame().GetPoint(i, GBase()); }
GPoint2d Pass(const SPlanPolyline& p, int i) { return p.GetFrame().GetPassPoint(i, GBase()); }

struct Plan {
    explicit Plan(double scale) : doc(SFormType(), scale) {
        layer = new SPlanLayer(CString(u"L"), 0x7fffffff, SPlanColor::Red);
        doc.Add(layer);
    }
    SDrawkit doc;
    SPlanLayer* layer;
};

}  // namespace

TEST(PlanShapes, LinesFromEveryForm) {
    const SPlanLine lines[] = {
        SPlanLine(GPoint2d(1, 2), GPoint2d(3, 4), 5, SPlanColor::Red),
        SPlanLine(SLine2d(GPoint2d(1, 2), GPoint2d(3, 4)), 5, SPlanColor::Red),
        SPlanLine(1, 2, 3, 4, 5, SPlanColor::Red),
    };
    for (const SPlanLine& line : lines) {
        ASSERT_EQ(line.GetFrame().GetSize(), 2);
        EXPECT_FALSE(line.IsLoop());
        EXPECT_EQ(line.GetMode(), 2);
        EXPECT_EQ(Vertex(line, 0), GPoint2d(1, 2));
        EXPECT_EQ(Vertex(line, 1), GPoint2d(3, 4));
        EXPECT_EQ(line.GetLineTypeID(), 5u);
    }
    const SPlanLine empty;
    EXPECT_EQ(empty.GetFrame().GetSize(), 2);
    EXPECT_EQ(Vertex(empty, 1), GPoint2d(0, 0));
}

TEST(PlanShapes, ArcsThroughTheirMiddleAngle) {
    const GPoint2d c(10, 20);
    // A sweep across 0 degrees passes through 0 degrees.
    const SPlanArc arc(c, 5.0, SRadian(300.0), SRadian(60.0), kPlanNoID, SPlanColor::ByParent);
    ASSERT_EQ(arc.GetFrame().GetSize(), 2);
    EXPECT_FALSE(arc.IsLoop());
    ExpectNear(Vertex(arc, 0), c + GPoint2d(2.5, -5.0 * std::sqrt(3.0) / 2.0));
    ExpectNear(Vertex(arc, 1), c + GPoint2d(2.5, 5.0 * std::sqrt(3.0) / 2.0));
    ExpectNear(Pass(arc, 0), c + GPoint2d(5.0, 0.0));
    EXPECT_TRUE(arc.IsCircle(0));

    // Ratio 1 and no rotation: the same arc.
    const SPlanArc same(c, 5.0, SRadian(300.0), SRadian(60.0), SRadian(0.0), 1.0, kPlanNoID, SPlanColor::ByParent);
    ExpectNear(Vertex(same, 0), Vertex(arc, 0));
    ExpectNear(Vertex(same, 1), Vertex(arc, 1));
    ExpectNear(Pass(same, 0), Pass(arc, 0));

    // Equal angles: two coinciding vertices, not a circle.
    const SPlanArc zero(c, 5.0, SRadian(30.0), SRadian(30.0), kPlanNoID, SPlanColor::ByParent);
    EXPECT_EQ(zero.GetFrame().GetSize(), 2);
    EXPECT_FALSE(zero.IsLoop());

    // Too flat an ellipse to set up: the full circle.
    const SPlanArc flat(c, 5.0, SRadian(0.0), SRadian(180.0), SRadian(0.0), 1e12, kPlanNoID, SPlanColor::ByParent);
    EXPECT_TRUE(flat.IsLoop());
    ASSERT_EQ(flat.GetFrame().GetSize(), 1);
    ExpectNear(Vertex(flat, 0), c - GPoint2d(5.0, 0.0));
}

TEST(PlanShapes, CircleIsOneVertexWithAnArc) {
    const SPlanCircle circle(GPoint2d(3, 4), 2.0, kPlanNoID, SPlanColor::ByParent);
    ASSERT_EQ(circle.GetFrame().GetSize(), 1);
    EXPECT_TRUE(circle.IsLoop());
    EXPECT_TRUE(circle.IsFullCircle());
    EXPECT_EQ(circle.GetMode(), 2);
    ExpectNear(Vertex(circle, 0), GPoint2d(1, 4));
    ExpectNear(Pass(circle, 0), GPoint2d(5, 4));
    EXPECT_NEAR(circle.GetRadius(0), 2.0, 1e-9);
    EXPECT_EQ(SPlanCircle().GetFrame().GetSize(), 0);
    EXPECT_EQ(SPlanArc().GetFrame().GetSize(), 0);
}

TEST(PlanShapes, NewSizesFollowTheLayerScale) {
    Plan plan(0.02);
    auto* circle = new SPlanCircle(kPlanNoID, SPlanColor::ByParent);
    plan.layer->Add(circle);
    EXPECT_EQ(circle->New(GPoint2d(100, 100), SRadian(0.0)), 0u);
    ASSERT_EQ(circle->GetFrame().GetSize(), 1);
    EXPECT_TRUE(circle->IsLoop());
    ExpectNear(circle->GetGlobalFrame().Point(0), GPoint2d(2600, 100));
    EXPECT_NEAR(circle->GetRadius(0), 2500.0, 1e-6);

    auto* arc = new SPlanArc(kPlanNoID, SPlanColor::ByParent);
    plan.layer->Add(arc);
    EXPECT_EQ(arc->New(GPoint2d(0, 0), SRadian(90.0)), 1u);
    ASSERT_EQ(arc->GetFrame().GetSize(), 2);
    EXPECT_EQ(arc->GetFocusPointID(), 1u);
    // dir (0,1), perp (-1,0): the end at d*dir - d*perp.
    ExpectNear(arc->GetGlobalFrame().Point(1), GPoint2d(500, 500));
    ExpectNear(arc->GetGlobalFrame().GetPassPoint(0), GPoint2d(0, 500));
}

TEST(PlanShapes, StoredAsPolylines) {
    const SPlanCircle circle(GPoint2d(3, 4), 2.0, 7, SPlanColor::Green);
    const plantest::Bytes stream = plantest::Store([&](CArchive& ar) { ar.WriteObject(&circle); });
    plantest::Load(stream, [&](CArchive& ar) {
        std::unique_ptr<CObject> back(ar.ReadObject(RUNTIME_CLASS(SPlanObject)));
        auto* poly = dynamic_cast<SPlanPolyline*>(back.get());
        ASSERT_NE(poly, nullptr);
        EXPECT_EQ(poly->GetRuntimeClass(), RUNTIME_CLASS(SPlanPolyline));
        EXPECT_TRUE(poly->IsLoop());
        EXPECT_EQ(poly->GetMode(), 2);
        ExpectNear(Vertex(*poly, 0), GPoint2d(1, 4));
        ExpectNear(Pass(*poly, 0), GPoint2d(5, 4));
    });
    SPlanArc arc(GPoint2d(), 1.0, SRadian(0.0), SRadian(90.0), kPlanNoID, SPlanColor::ByParent);
    EXPECT_FALSE(arc.MakeDrawkit(nullptr));
}
