#include <gtest/gtest.h>

#include <memory>

#include "drawkit/dxf/dxfarc.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxfpolyline.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/polyline.h"

namespace {

GFrame2d Frame(std::initializer_list<GPoint2d> points, bool closed) {
    GFrame2d f;
    for (const GPoint2d& p : points) f.Add(p);
    f.SetLoop(closed);
    return f;
}

struct Plan {
    Plan() : doc(SFormType(), 0.02) {
        dash = doc.AddLineType(new SPlanLineType(CString(u"dash"), 1, 4.0, CString()));
        layer = new SPlanLayer(CString(u"壁"), 0x7fffffff, SPlanColor::Red);
        doc.Add(layer);
        data.SetScale(0.02);
    }
    SPlanPolyline* Add(const GFrame2d& f, DWORD lineType = 0x7fffffff, SPlanColor color = SPlanColor()) {
        auto* p = new SPlanPolyline(f, lineType, color);
        layer->Add(p);
        return p;
    }
    SDrawkit doc;
    DWORD dash;
    SPlanLayer* layer;
    SDxfData data;
};

TEST(PlanPolylineDxf, ExportByEdgeCount) {
    Plan plan;
    plan.Add(Frame({{0, 0}, {100, 0}}, false), plan.dash)->MakeDxfData(&plan.data);
    GFrame2d arc = Frame({{100, 0}, {-100, 0}}, false);
    arc.InsertCircle(0, GPoint2d(0, 100), 1.0);
    plan.Add(arc, 0x7fffffff, SPlanColor::DarkRed)->MakeDxfData(&plan.data);
    plan.Add(Frame({{0, 0}, {100, 0}, {100, 100}}, false))->MakeDxfData(&plan.data);
    ASSERT_EQ(plan.data.GetSize(), 3);

    auto* line = dynamic_cast<SDxfLine*>(plan.data[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetEnd().x, 100.0);
    EXPECT_EQ(line->GetLayer(), CString(u"壁"));
    EXPECT_EQ(line->GetLineType(), CString(u"dash"));
    EXPECT_EQ(static_cast<int>(line->GetColor()), 256);  // ByParent is written by layer

    auto* dxfArc = dynamic_cast<SDxfArc*>(plan.data[1]);
    ASSERT_NE(dxfArc, nullptr);
    EXPECT_NEAR(dxfArc->GetRadiusX(), 100.0, 1e-6);
    EXPECT_EQ(static_cast<int>(dxfArc->GetColor()), 14);
    EXPECT_TRUE(dxfArc->GetLineType().IsEmpty());

    auto* poly = dynamic_cast<SDxfLWPolyline*>(plan.data[2]);
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->GetFrame().GetSize(), 3);

    // A drawing at another scale gets scaled coordinates.
    SDxfData half;
    half.SetScale(0.01);
    plan.Add(Frame({{0, 0}, {100, 0}}, false))->MakeDxfData(&half);
    EXPECT_EQ(dynamic_cast<SDxfLine*>(half[0])->GetEnd().x, 200.0);
}

TEST(PlanPolylineDxf, ImportSubtractsTheLimitsOutsideBlocks) {
    Plan plan;
    plan.data.SetLimits(SRect2d(10, 20, 500, 500));
    auto* entity = new SDxfLWPolyline(Frame({{10, 20}, {110, 20}, {110, 120}}, true), u"0", u"dash",
                                      SDxfColor(3));
    plan.data.Add(entity);
    auto* p = plan.Add(Frame({}, false));
    EXPECT_TRUE(p->MakeDrawkit(entity));
    EXPECT_EQ(p->GetPoint(0), GPoint2d(0, 0));
    EXPECT_EQ(p->GetPoint(2), GPoint2d(100, 100));
    EXPECT_EQ(p->GetMode(), 1);
    EXPECT_EQ(p->GetLineTypeID(), plan.dash);
    EXPECT_EQ(p->GetColor(), SPlanColor(SPlanColor::Green));
}

TEST(PlanPolylineDxf, JoiningTouchingOpenPolylines) {
    Plan plan;
    SPlanPolyline* a = plan.Add(Frame({{0, 0}, {100, 0}}, false));
    SPlanPolyline* b = plan.Add(Frame({{100, 0}, {100, 100}}, false));
    SPlanPolyline* other = plan.Add(Frame({{500, 500}, {600, 500}}, false), plan.dash);
    SPArray<SPlanObject> objects;
    objects.Add(a);
    objects.Add(b);
    objects.Add(other);
    SPArray<SPlanObject> joined = SPlanPolyline::UnionPolyline(objects, a, SRadian(), false);
    ASSERT_EQ(joined.GetSize(), 1);
    std::unique_ptr<SPlanObject> owner(joined[0]);
    auto* result = dynamic_cast<SPlanPolyline*>(joined[0]);
    EXPECT_EQ(result->GetMode(), 2);
    EXPECT_EQ(result->GetParent(), nullptr);
    EXPECT_EQ(result->GetFrame().GetSize(), 3);
    EXPECT_EQ(objects.GetSize(), 2);  // both consumed, the other line type untouched

    SPArray<SPlanObject> single;
    single.Add(a);
    EXPECT_EQ(SPlanPolyline::UnionPolyline(single, a, SRadian(), false).GetSize(), 0);
    EXPECT_EQ(single.GetSize(), 1);
}

}  // namespace
