#include <gtest/gtest.h>

#include <cmath>

#include "drawkit/dxf/dxfarc.h"
#include "drawkit/dxf/dxfattribute.h"
#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfhatch.h"
#include "drawkit/dxf/dxfinsert.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxfspline.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/dxf_convert.h"
#include "drawkit/plan/group.h"
#include "drawkit/plan/hatching.h"
#include "drawkit/plan/polyline.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/text.h"

namespace {

void ExpectNear(const GPoint2d& a, const GPoint2d& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol) << a.x << "," << a.y;
    EXPECT_NEAR(a.y, b.y, tol) << a.x << "," << a.y;
}

GFrame2d Square(double x0, double y0, double x1, double y1) {
    GFrame2d f;
    f.Add(GPoint2d(x0, y0));
    f.Add(GPoint2d(x1, y0));
    f.Add(GPoint2d(x1, y1));
    f.Add(GPoint2d(x0, y1));
    f.SetLoop(true);
    return f;
}

struct Plan {
    Plan() : doc(SFormType(), 0.02) {
        solid = doc.AddLineType(new SPlanLineType(CString(u"solid"), 0, 10.0, CString()));
        layer = new SPlanLayer(CString(u"壁"), 0x7fffffff, SPlanColor::Red);
        doc.Add(layer);
        data.SetScale(0.02);
    }
    SDrawkit doc;
    DWORD solid;
    SPlanLayer* layer;
    SDxfData data;
};

// ---- lines and circles ------------------------------------------------------------------

TEST(PlanShapesDxf, LineFromALineEntity) {
    Plan plan;
    plan.data.SetLimits(SRect2d(100, 100, 500, 500));
    auto* entity = new SDxfLine(GPoint2d(110, 120), GPoint2d(210, 120), u"0", u"solid", SDxfColor(1));
    plan.data.Add(entity);
    auto* line = new SPlanLine();
    plan.layer->Add(line);
    ASSERT_TRUE(line->MakeDrawkit(entity));
    ASSERT_EQ(line->GetFrame().GetSize(), 2);
    ExpectNear(line->GetGlobalFrame().GetPoint(0), GPoint2d(10, 20));
    ExpectNear(line->GetGlobalFrame().GetPoint(1), GPoint2d(110, 20));
    EXPECT_EQ(line->GetLineTypeID(), plan.solid);
    EXPECT_EQ(line->GetColor(), SPlanColor(SPlanColor::Red));
    EXPECT_EQ(line->GetMode(), 2);
    const SDxfArc other;
    EXPECT_FALSE(line->MakeDrawkit(&other));
}

TEST(PlanShapesDxf, CirclesAndArcsFromArcEntities) {
    Plan plan;
    // In a block: no limits subtracted.
    plan.data.SetLimits(SRect2d(100, 100, 500, 500));
    auto* block = new SDxfBlock(u"B", GPoint3d(0, 0, 0), u"0", u"", SDxfColor(0));
    plan.data.Add(block);
    auto* full = new SDxfArc(GPoint3d(10, 20, 0), 5.0, SRadian(30.0), SRadian(30.0), u"0", u"", SDxfColor(256));
    block->Add(full);
    auto* circle = new SPlanCircle();
    plan.layer->Add(circle);
    ASSERT_TRUE(circle->MakeDrawkit(full));
    EXPECT_TRUE(circle->IsLoop());
    ASSERT_EQ(circle->GetFrame().GetSize(), 1);
    const GFrame2d g = circle->GetGlobalFrame();
    ExpectNear(g.GetPoint(0), GPoint2d(10 + 5 * std::cos(kGeomPi / 6), 20 + 5 * std::sin(kGeomPi / 6)));
    ExpectNear(g.GetPassPoint(0), GPoint2d(10 - 5 * std::cos(kGeomPi / 6), 20 - 5 * std::sin(kGeomPi / 6)));
    EXPECT_NEAR(g.GetRadius(0), 5.0, 1e-9);

    auto* quarter = new SDxfArc(GPoint3d(110, 100, 0), 10.0, SRadian(0.0), SRadian(90.0), u"0", u"", SDxfColor(2));
    plan.data.Add(quarter);
    auto* arc = new SPlanCircle();
    plan.layer->Add(arc);
    ASSERT_TRUE(arc->MakeDrawkit(quarter));
    EXPECT_FALSE(arc->IsLoop());
    const GFrame2d q = arc->GetGlobalFrame();
    ExpectNear(q.GetPoint(0), GPoint2d(20, 0));
    ExpectNear(q.GetPoint(1), GPoint2d(10, 10));
    ExpectNear(q.GetPassPoint(0), GPoint2d(10 + 10 * std::sqrt(0.5), 10 * std::sqrt(0.5)));
    EXPECT_EQ(arc->GetColor(), SPlanColor(SPlanColor::Yellow));

    // Arcs come through the circle only.
    SPlanArc planArc;
    EXPECT_FALSE(planArc.MakeDrawkit(quarter));
}

// No arc is lost: short ones stay arcs, and one whose ends meet within the
// plan's resolution becomes the straight segment from its start to its
// middle.
TEST(PlanShapesDxf, ShortArcsAreKept) {
    struct Case {
        double radius, start, end;
        bool arc;
    } cases[] = {
        {0.01, 20.0, 70.0, true},       // chord 0.008
        {2000.0, 10.0, 10.0003, true},  // chord 0.01 on a large radius
        {0.0005, 350.0, 5.0, true},     // chord 0.00013
        {0.01, 0.0, 359.995, false},    // ends 9e-7 apart
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.start << ".." << c.end);
        Plan plan;
        auto* entity = new SDxfArc(GPoint3d(300, 400, 0), c.radius, SRadian(c.start), SRadian(c.end), u"0", u"",
                                   SDxfColor(256));
        plan.data.Add(entity);
        auto* arc = new SPlanCircle();
        plan.layer->Add(arc);
        ASSERT_TRUE(arc->MakeDrawkit(entity));
        const GFrame2d g = arc->GetGlobalFrame();
        ASSERT_EQ(g.GetSize(), 2);
        EXPECT_EQ(g.IsCircle(0), c.arc);
        const double a = c.start * kGeomPi / 180.0, b = (c.arc ? c.end : (c.start + c.end) / 2.0) * kGeomPi / 180.0;
        ExpectNear(g.GetPoint(0), GPoint2d(300 + c.radius * std::cos(a), 400 + c.radius * std::sin(a)), 1e-9);
        ExpectNear(g.GetPoint(1), GPoint2d(300 + c.radius * std::cos(b), 400 + c.radius * std::sin(b)), 1e-9);
        // The radius of a flat arc is as good as its three points allow.
        if (c.arc) EXPECT_NEAR(g.GetRadius(0), c.radius, 1e-4 * c.radius);
    }
}

// A spline defined by control points becomes a polyline of straight edges
// and arcs along its curve.
TEST(PlanShapesDxf, SplineBecomesAPolyline) {
    Plan plan;
    GPoints3d control;
    for (const GPoint3d& p : {GPoint3d(1, 0, 0), GPoint3d(1, 1, 0), GPoint3d(0, 1, 0)}) control.Add(p);
    auto* spline = new SDxfSpline();
    ASSERT_TRUE(spline->SetControlCurve(control, 2, {0, 0, 0, 1, 1, 1}, {1, std::sqrt(0.5), 1}));
    plan.data.Add(spline);
    SPlanObject* object = NewPlanObjectForDxf(spline);
    ASSERT_NE(object, nullptr);
    plan.layer->Add(object);
    ASSERT_TRUE(object->MakeDrawkit(spline));
    auto* poly = dynamic_cast<SPlanPolyline*>(object);
    ASSERT_NE(poly, nullptr);
    const GFrame2d g = poly->GetGlobalFrame();
    ASSERT_GE(g.GetSize(), 2);
    ExpectNear(g.GetPoint(0), GPoint2d(1, 0));
    ExpectNear(g.Last(), GPoint2d(0, 1));
    for (int i = 0; i < g.GetSize(); ++i) EXPECT_NEAR(std::hypot(g.GetPoint(i).x, g.GetPoint(i).y), 1.0, 1e-9);
}

TEST(PlanShapesDxf, EllipseGoesOutAndComesBackWithItsAxes) {
    Plan plan;
    auto* ellipse = new SPlanCircle(GPoint2d(100, 50), 20.0, SRadian(30.0), 0.5, 0x7fffffff, SPlanColor());
    plan.layer->Add(ellipse);
    ellipse->MakeDxfData(&plan.data);
    ASSERT_EQ(plan.data.GetSize(), 1);
    const auto* entity = dynamic_cast<const SDxfArc*>(plan.data[0]);
    ASSERT_NE(entity, nullptr);
    auto* back = new SPlanCircle();
    plan.layer->Add(back);
    ASSERT_TRUE(back->MakeDrawkit(entity));
    const GFrame2d a = ellipse->GetGlobalFrame(), b = back->GetGlobalFrame();
    EXPECT_NEAR(b.GetRatio(0), a.GetRatio(0), 1e-9);
    EXPECT_NEAR(b.GetRadius(0), a.GetRadius(0), 1e-6);
    ExpectNear(b.GetCenter(0), a.GetCenter(0), 1e-6);
}

// ---- hatchings ----------------------------------------------------------------------

SPlanHatching* AddHatching(Plan& plan) {
    auto* h = new SPlanHatching(Square(0, 0, 1000, 500), 0x7fffffff, SPlanColor());
    plan.layer->Add(h);
    return h;
}

TEST(PlanShapesDxf, HatchingFillByGrey) {
    struct Case {
        DWORD fill;
        bool solid;
        int color;
        int patternLines;
    };
    const Case cases[] = {
        {0x1000000, true, 7, 0},    // black
        {0x1FFFFFF, true, 255, 0},  // white
        {0x1808080, false, 256, 1}, // grey 128: dots
    };
    for (const Case& c : cases) {
        Plan plan;
        SPlanHatching* h = AddHatching(plan);
        h->SetHatchingType(0, 15);
        h->SetFillColor(c.fill);
        h->MakeDxfData(&plan.data);
        ASSERT_EQ(plan.data.GetSize(), 1) << c.fill;
        const auto* fill = dynamic_cast<const SDxfHatching*>(plan.data[0]);
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->GetName(), CString(u"SOLID"));
        EXPECT_EQ(fill->IsSolid(), c.solid);
        EXPECT_EQ(static_cast<int>(fill->GetColor()), c.color);
        EXPECT_EQ(fill->GetLayer(), CString(u"壁"));
        ASSERT_EQ(fill->m_hatchings.GetSize(), c.patternLines);
        EXPECT_EQ(fill->m_frame.GetSize(), 4);
        ExpectNear(fill->m_frame.GetPoint(2), GPoint2d(1000, 500));  // layer and drawing at 1:50
        if (c.patternLines) {
            const kivDxfHatching& dots = fill->m_hatchings[0];
            EXPECT_NEAR(dots.m_angle.GetAngle(), 60.0, 1e-9);
            const double d = std::sqrt(0.056681191763125 / (127.0 / 255.0)) / 0.02;
            EXPECT_NEAR(dots.m_offset.x, d, 1e-9);
            ASSERT_EQ(dots.m_dashes.GetSize(), 2);
            EXPECT_NEAR(dots.m_dashes[0], -d, 1e-9);
            EXPECT_EQ(dots.m_dashes[1], 0.0);
        }
    }
}

TEST(PlanShapesDxf, HatchingLinesPerDirection) {
    Plan plan;
    SPlanHatching* h = AddHatching(plan);
    h->SetHatchingType(3, 15);  // both diagonals
    h->SetMainCount(2);
    h->SetSubCount(1);
    h->SetPitch(5);
    h->SetSpacing(1);
    h->SetFillColor(0);
    h->MakeDxfData(&plan.data);
    ASSERT_EQ(plan.data.GetSize(), 1);
    const auto* lines = dynamic_cast<const SDxfHatching*>(plan.data[0]);
    ASSERT_NE(lines, nullptr);
    CString name;
    name.Format(u"HATCH%d", static_cast<int>(h->GetObjectID()));
    EXPECT_EQ(lines->GetName(), name);
    ASSERT_EQ(lines->m_hatchings.GetSize(), 6);
    for (int i = 0; i < 6; ++i) {
        const kivDxfHatching& l = lines->m_hatchings[i];
        EXPECT_NEAR(std::hypot(l.m_offset.x, l.m_offset.y), 550.0, 1e-9);
        EXPECT_NEAR(l.m_angle.GetAngle(), i < 3 ? 45.0 : 315.0, 1e-9);
    }
    // Across the lines: 0, one spacing, then the pitch behind the last main line.
    const GPoint2d n(std::sin(kGeomPi / 4), -std::cos(kGeomPi / 4));
    ExpectNear(lines->m_hatchings[1].m_base, n * 50.0);
    ExpectNear(lines->m_hatchings[2].m_base, n * 300.0);

    // With both fill and lines, the fill comes first.
    Plan both;
    SPlanHatching* f = AddHatching(both);
    f->SetFillColor(0x1000000);
    f->MakeDxfData(&both.data);
    ASSERT_EQ(both.data.GetSize(), 2);
    EXPECT_EQ(dynamic_cast<const SDxfHatching*>(both.data[0])->GetName(), CString(u"SOLID"));
}

TEST(PlanShapesDxf, HatchingFromSolidHatchAndSolidEntity) {
    Plan plan;
    plan.data.SetLimits(SRect2d(10, 10, 100, 100));
    auto* hatch = new SDxfHatching(u"SOLID", Square(10, 10, 20, 30), u"壁", u"", SDxfColor(256));
    hatch->SetSolid(true);
    plan.data.Add(hatch);
    auto* h = new SPlanHatching();
    plan.layer->Add(h);
    ASSERT_TRUE(h->MakeDrawkit(hatch));
    EXPECT_EQ(h->GetFlags(), 0x20u);
    EXPECT_EQ(h->GetFillColor(), 0x1000000u | SPlanColor(SPlanColor::Red).GetRGB());  // the layer's
    ExpectNear(h->GetGlobalFrame().GetPoint(2), GPoint2d(10, 20));

    auto* pattern = new SDxfHatching(u"ANSI31", Square(10, 10, 20, 30), u"壁", u"", SDxfColor(3));
    plan.data.Add(pattern);
    auto* p = new SPlanHatching();
    plan.layer->Add(p);
    ASSERT_TRUE(p->MakeDrawkit(pattern));
    EXPECT_EQ(p->GetColor(), SPlanColor(SPlanColor::Green));
    EXPECT_EQ(p->GetFlags(), 0x21u);  // default pattern values

    auto* triangle = new SDxfSolid(GPoint3d(10, 10, 0), GPoint3d(20, 10, 0), GPoint3d(20, 20, 0), u"壁",
                                   SDxfColor(5));
    plan.data.Add(triangle);
    auto* t = new SPlanHatching();
    plan.layer->Add(t);
    ASSERT_TRUE(t->MakeDrawkit(triangle));
    EXPECT_EQ(t->GetFrame().GetSize(), 3);
    EXPECT_EQ(t->GetColor(), SPlanColor(SPlanColor::Blue));
    EXPECT_EQ(t->GetFillColor(), 0x1000000u | SPlanColor(SPlanColor::Blue).GetRGB());

    SDxfLine other(GPoint2d(0, 0), GPoint2d(1, 1), u"0", u"", SDxfColor(1));
    EXPECT_FALSE(t->MakeDrawkit(&other));
}

// ---- groups -------------------------------------------------------------------------

TEST(PlanShapesDxf, GroupIsWrittenAsBlockAndInsert) {
    Plan plan;
    while (plan.doc.GetNextObjectID() < 26) plan.doc.AddGroup(new SPlanGroup());
    auto* group = new SPlanGroup(CString(u"BOX"), 0.0);
    plan.layer->Add(group);
    ASSERT_EQ(group->GetObjectID(), 26u);
    SPArray<SPlanObject> members;
    members.Add(new SPlanLine(GPoint2d(100, 100), GPoint2d(300, 100), 0x7fffffff, SPlanColor()));
    members.Add(new SPlanLine(GPoint2d(100, 100), GPoint2d(100, 200), 0x7fffffff, SPlanColor::Blue));
    group->Group(members);
    group->SetAngle(SRadian(90.0), group->GetPoint(8));
    group->MakeDxfData(&plan.data);

    const SDxfBlock* block = plan.data.GetBlock(u"BOX1A");
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->GetSize(), 2);
    // Members relative to the base point (the centre, (200, 150)), unturned.
    const auto* first = dynamic_cast<const SDxfLine*>((*block)[1]);
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->GetStart().x, -100, 1e-9);
    EXPECT_NEAR(first->GetStart().y, -50, 1e-9);
    EXPECT_NEAR(first->GetEnd().x, 100, 1e-9);
    EXPECT_EQ(static_cast<int>(first->GetColor()), 0);  // by block inside
    ASSERT_EQ(plan.data.GetSize(), 1);
    const auto* insert = dynamic_cast<const SDxfInsert*>(plan.data[0]);
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(insert->GetBlock(), CString(u"BOX1A"));
    EXPECT_NEAR(insert->GetPosition().x, 200, 1e-9);
    EXPECT_NEAR(insert->GetPosition().y, 150, 1e-9);
    EXPECT_NEAR(insert->GetAngle().GetAngle(), 90.0, 1e-9);
    EXPECT_NEAR(insert->GetRatio().x, 1.0, 1e-12);
    EXPECT_EQ(insert->GetLayer(), CString(u"壁"));
    EXPECT_EQ(static_cast<int>(insert->GetColor()), 256);
    // The group is back where it was.
    EXPECT_NEAR(group->GetAngle().GetAngle(), 90.0, 1e-9);
    ExpectNear(group->GetPoint(8), GPoint2d(200, 150));
}

TEST(PlanShapesDxf, GroupFromAnInsertWithScaleAndAttributes) {
    Plan plan;
    auto* block = new SDxfBlock(u"MARK", GPoint3d(10, 0, 0), u"0", u"", SDxfColor(0));
    plan.data.Add(block);
    block->Add(new SDxfLine(GPoint2d(10, 0), GPoint2d(30, 0), u"0", u"", SDxfColor(0)));
    block->Add(new kivDxfBlock(u"NO", u"TAG", u"number?", GPoint3d(10, 10, 0), 0, u"0", u"", SDxfColor(0)));
    block->Add(new SDxfText(u"NO-NO", GPoint3d(10, 20, 0), 0, u"0", u"", SDxfColor(0)));
    block->Add(new SDxfPoint(GPoint2d(0, 0), u"0", SDxfColor(0)));  // skipped
    auto* insert = new SDxfInsert(u"MARK", GPoint3d(500, 600, 0), u"壁", u"", SDxfColor(256));
    insert->SetRatioX(2.0);
    insert->SetRatioY(1.0);
    insert->SetAngle(SRadian(90.0));
    insert->Add(new kivDxfInsert(u"12", u"TAG", GPoint3d(0, 0, 0), 0, u"壁", u""));
    plan.data.Add(insert);

    auto* group = new SPlanGroup();
    plan.layer->Add(group);
    ASSERT_TRUE(group->MakeDrawkit(insert));
    EXPECT_NEAR(group->GetOwnScale(), 0.03, 1e-12);
    EXPECT_EQ(group->GetSize(), 3);
    EXPECT_EQ(group->GetColor(), SPlanColor(SPlanColor::ByLayer));
    EXPECT_EQ(group->GetLineTypeID(), kPlanNoID);
    EXPECT_NE(group->GetTextObject(CString(u"12-12")), nullptr);
    EXPECT_NE(group->GetTextObject(CString(u"12")), nullptr);
    // The block's base point lands on the insertion point; the rest is
    // scaled by 2 along the block's x and 1 along its y (the group by their
    // mean, 1.5) and turned by 90 degrees about it.
    ExpectNear(group->GetBasePoint().ToGlobal(GBase()), GPoint2d(500, 600));
    const auto* line = dynamic_cast<const SPlanPolyline*>((*group)[2]);
    ASSERT_NE(line, nullptr);
    const GBase base = group->GetThisBase();
    ExpectNear(line->GetFrame().GetPoint(0, base), GPoint2d(500, 600));
    ExpectNear(line->GetFrame().GetPoint(1, base), GPoint2d(500, 640));

    plan.data.Add(new SDxfInsert(u"NONE", GPoint3d(0, 0, 0), u"壁", u"", SDxfColor(1)));
    auto* refused = new SPlanGroup();
    plan.layer->Add(refused);
    EXPECT_FALSE(refused->MakeDrawkit(plan.data[plan.data.GetSize() - 1]));
}

TEST(PlanShapesDxf, NestedGroupsSurviveADocumentRoundTrip) {
    SDrawkit doc(SFormType(1, SFormType::kLandscape), 0.02);
    doc.AddLineType(new SPlanLineType(CString(u"Continuous"), 0, 10.0, CString()));
    auto* layer = new SPlanLayer(CString(u"L"), 0x7fffffff, SPlanColor::Red);
    doc.Add(layer);
    auto* inner = new SPlanGroup(CString(u"IN"), 0.0);
    layer->Add(inner);
    SPArray<SPlanObject> a;
    a.Add(new SPlanLine(GPoint2d(0, 0), GPoint2d(10, 0), 0x7fffffff, SPlanColor()));
    inner->Group(a);
    auto* outer = new SPlanGroup(CString(u"OUT"), 0.0);
    layer->Add(outer);
    SPArray<SPlanObject> b;
    b.Add(inner);
    b.Add(new SPlanLine(GPoint2d(0, 0), GPoint2d(0, 20), 0x7fffffff, SPlanColor()));
    outer->Group(b);
    outer->MoveBy(GPoint2d(100, 200));
    outer->SetAngle(SRadian(30.0), GPoint2d(0, 0));

    SDxfData data;
    doc.MakeDxfData(&data);
    SDrawkit back(SFormType(), 0.02);
    back.MakeDrawkit(data);
    const SPlanLayer* l = back.GetLayer(CString(u"L"));
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->GetSize(), 1);
    const auto* rOuter = dynamic_cast<const SPlanGroup*>((*l)[0]);
    ASSERT_NE(rOuter, nullptr);
    ASSERT_EQ(rOuter->GetSize(), 2);
    EXPECT_NEAR(rOuter->GetAngle().GetAngle(), 30.0, 1e-9);
    for (int i = 0; i < 4; ++i) ExpectNear(rOuter->GetRect()[i], outer->GetRect()[i], 1e-6);
    const SPlanGroup* rInner = nullptr;
    for (int i = 0; i < rOuter->GetSize(); ++i)
        if (!rInner) rInner = dynamic_cast<const SPlanGroup*>((*rOuter)[i]);
    ASSERT_NE(rInner, nullptr);
    const auto* line = dynamic_cast<const SPlanPolyline*>((*rInner)[0]);
    ASSERT_NE(line, nullptr);
    const auto* original = dynamic_cast<const SPlanPolyline*>((*inner)[0]);
    for (int i = 0; i < 2; ++i)
        ExpectNear(line->GetFrame().GetPoint(i, rInner->GetThisBase()),
                   original->GetFrame().GetPoint(i, inner->GetThisBase()), 1e-6);
}

}  // namespace

namespace {

TEST(PlanShapesDxf, SelfInsertingAndFanningBlocksAreBounded) {
    Plan plan;
    auto* loop = new SDxfBlock(u"LOOP", GPoint3d(0, 0, 0), u"0", u"", SDxfColor(0));
    plan.data.Add(loop);
    loop->Add(new SDxfLine(GPoint2d(0, 0), GPoint2d(1, 0), u"0", u"", SDxfColor(0)));
    loop->Add(new SDxfInsert(u"LOOP", GPoint3d(1, 0, 0), u"0", u"", SDxfColor(0)));
    auto* insert = new SDxfInsert(u"LOOP", GPoint3d(0, 0, 0), u"壁", u"", SDxfColor(256));
    plan.data.Add(insert);
    auto* group = new SPlanGroup();
    plan.layer->Add(group);
    ASSERT_TRUE(group->MakeDrawkit(insert));
    int depth = 0;
    for (const SPlanGroup* g = group; g; ++depth) {
        const SPlanGroup* next = nullptr;
        for (int i = 0; i < g->GetSize(); ++i)
            if (!next) next = dynamic_cast<const SPlanGroup*>((*g)[i]);
        g = next;
    }
    EXPECT_EQ(depth, 32);

    // Eight inserts of the level below on each of twelve levels: 8^12 lines
    // if nothing stopped it.
    for (int level = 0; level < 12; ++level) {
        CString name;
        name.Format(u"F%d", level);
        auto* block = new SDxfBlock(name.GetString(), GPoint3d(0, 0, 0), u"0", u"", SDxfColor(0));
        plan.data.Add(block);
        CString below;
        below.Format(u"F%d", level - 1);
        for (int k = 0; k < 8; ++k) {
            if (level == 0)
                block->Add(new SDxfLine(GPoint2d(k, 0), GPoint2d(k, 1), u"0", u"", SDxfColor(0)));
            else
                block->Add(new SDxfInsert(below.GetString(), GPoint3d(k, 0, 0), u"0", u"", SDxfColor(0)));
        }
    }
    auto* fan = new SDxfInsert(u"F11", GPoint3d(0, 0, 0), u"壁", u"", SDxfColor(256));
    plan.data.Add(fan);
    auto* big = new SPlanGroup();
    plan.layer->Add(big);
    EXPECT_TRUE(big->MakeDrawkit(fan));
    SPArray<SPlanObject> all;
    EXPECT_LE(big->GetChild(all, true), 100000);
}

}  // namespace

namespace {

TEST(PlanShapesDxf, GroupTakesLayerValuesOfItsBlockAndEntities) {
    Plan plan;
    const DWORD dash = plan.doc.AddLineType(new SPlanLineType(CString(u"dash"), 1, 4.0, CString()));
    plan.layer->SetLineType(dash);
    auto* block = new SDxfBlock(u"ON", GPoint3d(0, 0, 0), u"壁", u"", SDxfColor(256));
    plan.data.Add(block);
    block->Add(new SDxfLine(GPoint2d(0, 0), GPoint2d(10, 0), u"壁", u"", SDxfColor(256)));
    block->Add(new SDxfLine(GPoint2d(0, 0), GPoint2d(0, 10), u"0", u"solid", SDxfColor(3)));
    auto* insert = new SDxfInsert(u"ON", GPoint3d(0, 0, 0), u"壁", u"", SDxfColor(256));
    plan.data.Add(insert);
    auto* group = new SPlanGroup();
    plan.layer->Add(group);
    ASSERT_TRUE(group->MakeDrawkit(insert));
    // The block stands on "壁": its colour and line type.
    EXPECT_EQ(group->GetColor(), SPlanColor(SPlanColor::Red));
    EXPECT_EQ(group->GetLineTypeID(), dash);
    ASSERT_EQ(group->GetSize(), 2);
    const SPlanObject* onLayer = (*group)[1];  // the block's first entity, converted last
    EXPECT_EQ(onLayer->GetColor(), SPlanColor(SPlanColor::Red));
    EXPECT_EQ(onLayer->GetLineTypeID(), dash);
    const SPlanObject* own = (*group)[0];
    EXPECT_EQ(own->GetColor(), SPlanColor(SPlanColor::Green));
    EXPECT_EQ(own->GetLineTypeID(), plan.solid);
}

TEST(PlanShapesDxf, HatchingInsideAScaledGroupIsWrittenInBlockUnits) {
    Plan plan;
    auto* group = new SPlanGroup(CString(u"H"), 0.0);
    plan.layer->Add(group);
    auto* h = new SPlanHatching(Square(0, 0, 100, 100), 0x7fffffff, SPlanColor());
    h->SetHatchingType(SPlanHatching::kHorizontal, 15);
    h->SetFillColor(SPlanHatching::kFilled);
    SPArray<SPlanObject> members;
    members.Add(h);
    group->Group(members);
    group->SetOwnScale(0.04);  // twice the layer's: the members twice as large
    group->MakeDxfData(&plan.data);
    CString name;
    name.Format(u"H%X", static_cast<unsigned>(group->GetObjectID()));
    const SDxfBlock* block = plan.data.GetBlock(name.GetString());
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->GetSize(), 2);
    const auto* fill = dynamic_cast<const SDxfHatching*>((*block)[0]);
    const auto* lines = dynamic_cast<const SDxfHatching*>((*block)[1]);
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(static_cast<int>(fill->GetColor()), 7);
    // Block units: the outline relative to the base point (the centre).
    ExpectNear(fill->m_frame.GetPoint(0), GPoint2d(-50, -50));
    ExpectNear(fill->m_frame.GetPoint(2), GPoint2d(50, 50));
    // Sheet lengths divided by the group's scale.
    ASSERT_EQ(lines->m_hatchings.GetSize(), 1);
    EXPECT_NEAR(std::hypot(lines->m_hatchings[0].m_offset.x, lines->m_hatchings[0].m_offset.y), 5.0 / 0.04, 1e-9);
    const auto* insert = dynamic_cast<const SDxfInsert*>(plan.data[0]);
    ASSERT_NE(insert, nullptr);
    EXPECT_NEAR(insert->GetRatio().x, 2.0, 1e-12);
    EXPECT_NEAR(insert->GetPosition().x, 50.0, 1e-9);
}

}  // namespace
