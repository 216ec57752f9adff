#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "drawkit/dxf/dxfarc.h"
#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfdimension.h"
#include "drawkit/dxf/dxfdimstyle.h"
#include "drawkit/dxf/dxfinsert.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/dxf/dxftext.h"
#include "drawkit/dxf/tests/dxftest.h"
#include "drawkit/plan/arcdim.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/group.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void ExpectNear(const GPoint2d& a, const GPoint2d& b, double tol = 1e-6) {
    EXPECT_NEAR(a.x, b.x, tol) << a.x << "," << a.y;
    EXPECT_NEAR(a.y, b.y, tol) << a.x << "," << a.y;
}

GPoint2d Flat(const GPoint3d& p) { return GPoint2d(p.x, p.y); }

GPoint2d Polar(double r, double degrees) {
    return GPoint2d(r * std::cos(degrees * kPi / 180), r * std::sin(degrees * kPi / 180));
}

// An arc dimension around the origin with its points on a circle.
class TestArc : public SPlanArcDim {
public:
    TestArc() : SPlanArcDim(0x7fffffff, SPlanColor::ByParent) {}
    void Set(std::initializer_list<double> degrees, double pr, double r, bool ccw) {
        const int none = static_cast<int>(kNoBaseID);
        SetSize(static_cast<int>(degrees.size()));
        int i = 0;
        for (double d : degrees) {
            const GPoint2d p = Polar(pr, d);
            m_Points[i++] = LPoint2d(p.x, p.y, none);
        }
        const GPoint2d s = Polar(r, *degrees.begin()), e = Polar(r, *(degrees.end() - 1));
        m_Start = LPoint2d(s.x, s.y, none);
        m_End = LPoint2d(e.x, e.y, none);
        m_Arc.center = LPoint2d(0, 0, none);
        m_Arc.radius = r;
        m_Arc.ccw = ccw;
        const double mid = (*degrees.begin() + *(degrees.end() - 1)) / 2 + (ccw ? 0 : 180);
        const GPoint2d m = Polar(r, mid);
        m_Arc.pass = LPoint2d(m.x, m.y, none);
    }
    void SetTextAt(int i, const CString& text) { m_Texts[i] = text; }
};

struct Plan {
    explicit Plan(double dxfScale = 0.02) : doc(SFormType(1, SFormType::kLandscape), 0.02) {
        layer = new SPlanLayer(CString(u"寸法"), 0x7fffffff, SPlanColor::Red);
        doc.Add(layer);
        doc.MakeDxfData(&data);  // the style, the arrow block and the layer
        data.SetScale(dxfScale);
    }
    TestArc* Add() {
        auto* d = new TestArc();
        layer->Add(d);
        return d;
    }
    SDrawkit doc;
    SPlanLayer* layer;
    SDxfData data;
};

int CountDimensions(const SDxfData& data) {
    int n = 0;
    for (int i = 0; i < data.GetSize(); ++i)
        if (dynamic_cast<const SDxfDimension*>(data[i])) ++n;
    return n;
}

TEST(PlanArcDimDxf, OneDimensionAndBlockPerSegmentAndTotal) {
    for (bool total : {false, true}) {
        Plan plan;
        TestArc* d = plan.Add();
        d->Set({0, 30, 90}, 1000, 1200, true);
        d->SetShowTotal(total);
        const int blocksBefore = plan.data.GetBlockSize();
        d->MakeDxfData(&plan.data);
        const int expected = total ? 3 : 2;
        EXPECT_EQ(CountDimensions(plan.data), expected);
        EXPECT_EQ(plan.data.GetBlockSize() - blocksBefore, expected);
        for (int k = 0; k < expected; ++k) {
            CString name;
            name.Format(u"*D%d", k);
            const SDxfBlock* block = plan.data.GetBlock(name.GetString());
            ASSERT_NE(block, nullptr) << k;
            ASSERT_EQ(block->GetSize(), 6);
            EXPECT_NE(dynamic_cast<const SDxfInsert*>((*block)[0]), nullptr);
            EXPECT_NE(dynamic_cast<const SDxfInsert*>((*block)[1]), nullptr);
            EXPECT_NE(dynamic_cast<const SDxfLine*>((*block)[2]), nullptr);
            EXPECT_NE(dynamic_cast<const SDxfArc*>((*block)[4]), nullptr);
            const auto* text = dynamic_cast<const SDxfText*>((*block)[5]);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->GetText(), d->GetConvertText(k));
            const auto* dim = dynamic_cast<const SDxfDimension*>(plan.data[k]);
            ASSERT_NE(dim, nullptr);
            EXPECT_EQ(dim->GetBlock(), name);
        }
    }
}

TEST(PlanArcDimDxf, SegmentValues) {
    Plan plan;
    TestArc* d = plan.Add();
    d->Set({0, 90}, 1000, 1200, true);
    d->MakeDxfData(&plan.data);
    ASSERT_EQ(plan.data.GetSize(), 1);
    const auto* dim = dynamic_cast<const SDxfDimension*>(plan.data[0]);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->GetType(), SDxfDimension::kAngular3Point);
    ExpectNear(Flat(dim->GetStart()), GPoint2d(1000, 0));
    ExpectNear(Flat(dim->GetEnd()), GPoint2d(0, 1000));
    ExpectNear(Flat(dim->GetCenter()), GPoint2d(0, 0));
    EXPECT_NEAR(Flat(dim->GetPass()).GetLength(GPoint2d()), 1200, 1e-6);  // on the dimension arc
    EXPECT_TRUE(dim->GetText().IsEmpty());
    EXPECT_EQ(dim->GetLayer(), CString(u"寸法"));
    EXPECT_EQ(static_cast<int>(dim->GetColor()), 256);
    EXPECT_EQ(dim->GetDimRatio(), 0.0);  // layer and drawing at one scale
    EXPECT_NEAR(dim->GetTextHeight(), d->GetTextHeight() / 0.02, 1e-9);

    const SDxfBlock* block = plan.data.GetBlock(u"*D0");
    ASSERT_NE(block, nullptr);
    const auto* arc = dynamic_cast<const SDxfArc*>((*block)[4]);
    EXPECT_NEAR(arc->GetRadiusX(), 1200, 1e-6);
    EXPECT_NEAR(arc->GetStart().GetAngle(), 0.0, 1e-6);
    EXPECT_NEAR(arc->GetEnd().GetAngle(), 90.0, 1e-6);
    // Extension lines start one sheet millimetre (50 model) from the points.
    const auto* ext = dynamic_cast<const SDxfLine*>((*block)[2]);
    ExpectNear(Flat(ext->GetStart()), GPoint2d(1050, 0));
    ExpectNear(Flat(ext->GetEnd()), GPoint2d(1200, 0));
    const auto* arrow = dynamic_cast<const SDxfInsert*>((*block)[0]);
    EXPECT_EQ(arrow->GetBlock(), CString(u"_ORIGIN"));
    EXPECT_NEAR(arrow->GetRatio().x, 30.0, 1e-9);

    // A clockwise dimension writes its points the other way round.
    Plan cw;
    TestArc* c = cw.Add();
    c->Set({90, 0}, 1000, 1200, false);
    c->MakeDxfData(&cw.data);
    const auto* cdim = dynamic_cast<const SDxfDimension*>(cw.data[0]);
    ExpectNear(Flat(cdim->GetStart()), GPoint2d(1000, 0));
    ExpectNear(Flat(cdim->GetEnd()), GPoint2d(0, 1000));
}

TEST(PlanArcDimDxf, OverrideAndScale) {
    Plan plan(0.01);
    TestArc* d = plan.Add();
    d->Set({0, 90}, 1000, 1200, true);
    d->SetTextAt(0, CString(u"[A] 外"));
    d->MakeDxfData(&plan.data);
    const auto* dim = dynamic_cast<const SDxfDimension*>(plan.data[0]);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->GetText(), CString(u"<> 外"));
    ExpectNear(Flat(dim->GetStart()), GPoint2d(2000, 0));  // f = 0.02 / 0.01
    EXPECT_NEAR(dim->GetDimRatio(), 0.5, 1e-12);
}

SDxfDimension* ThreePoint(SDxfData& data, const GPoint2d& p1, const GPoint2d& p2, const GPoint2d& c, double r) {
    auto* dim = new SDxfDimension(GPoint3d(p1.x, p1.y, 0), GPoint3d(p2.x, p2.y, 0), GPoint3d(c.x, c.y, 0), r,
                                  GPoint3d(c.x, c.y + r, 0), u"寸法", u"", SDxfColor(3));
    data.Add(dim);
    return dim;
}

TEST(PlanArcDimDxf, ImportThreePoint) {
    Plan plan;
    plan.data.SetLimits(SRect2d(100, 100, 42150, 29800));
    // A quarter below the centre: its chord points towards +X.
    SDxfDimension* dim = ThreePoint(plan.data, GPoint2d(-900, 100), GPoint2d(100, -900), GPoint2d(100, 100), 1200);
    dim->SetText(u"<>");
    auto* d = new SPlanArcDim();
    plan.layer->Add(d);
    ASSERT_TRUE(d->MakeDrawkit(dim));
    ASSERT_EQ(d->GetSize(), 2);
    const GBase identity;
    ExpectNear(d->GetPoints()[0].ToGlobal(identity), GPoint2d(-1000, 0));
    ExpectNear(d->GetPoints()[1].ToGlobal(identity), GPoint2d(0, -1000));
    ExpectNear(d->GetStart().ToGlobal(identity), GPoint2d(-1200, 0));
    EXPECT_TRUE(d->GetArc().ccw);
    EXPECT_NEAR(d->GetArc().radius, 1200, 1e-6);
    EXPECT_EQ(d->GetText(0x200000), CString(u"[A]"));
    EXPECT_EQ(d->GetColor(), SPlanColor(SPlanColor::Green));
    EXPECT_NEAR(d->GetTotal(), 90.0, 1e-6);
}

TEST(PlanArcDimDxf, ImportChordTowardsMinusXGivesAClockwiseDimension) {
    Plan plan;
    // From (1000, 0) round to (0, 1000): the chord from start to end points to -X.
    SDxfDimension* dim = ThreePoint(plan.data, GPoint2d(1000, 0), GPoint2d(0, 1000), GPoint2d(0, 0), 1200);
    auto* d = new SPlanArcDim();
    plan.layer->Add(d);
    ASSERT_TRUE(d->MakeDrawkit(dim));
    const GBase identity;
    EXPECT_FALSE(d->GetArc().ccw);
    ExpectNear(d->GetPoints()[0].ToGlobal(identity), GPoint2d(0, 1000));
    ExpectNear(d->GetPoints()[1].ToGlobal(identity), GPoint2d(1000, 0));
    EXPECT_NEAR(d->GetTotal(), 90.0, 1e-6);  // the same quarter, walked the other way
}

TEST(PlanArcDimDxf, ImportRefusals) {
    Plan plan;
    SDxfDimension* dim = ThreePoint(plan.data, GPoint2d(1000, 0), GPoint2d(0, 1000), GPoint2d(0, 0), 1200);
    dim->SetDimStyle(u"MISSING");
    auto* d = new SPlanArcDim();
    plan.layer->Add(d);
    EXPECT_FALSE(d->MakeDrawkit(dim));
    EXPECT_EQ(d->GetSize(), 0);
    SDxfLine line(GPoint2d(0, 0), GPoint2d(1, 1), u"0", u"", SDxfColor(1));
    EXPECT_FALSE(d->MakeDrawkit(&line));
}

TEST(PlanArcDimDxf, FitPositionMovesTheText) {
    double y[2] = {0, 0};
    int k = 0;
    for (int fit : {4, 5}) {
        Plan plan;
        plan.data.GetDimStyle(u"STANDARD")->SetFitPos(fit);
        SDxfDimension* dim = ThreePoint(plan.data, GPoint2d(1000, 0), GPoint2d(0, 1000), GPoint2d(0, 0), 1200);
        auto* d = new SPlanArcDim();
        plan.layer->Add(d);
        ASSERT_TRUE(d->MakeDrawkit(dim));
        y[k++] = d->GetTextOffsets()[0].y;
        EXPECT_NEAR(d->GetTextHeight(), 2.0, 1e-9);  // 100 drawing units at 1:50
    }
    EXPECT_NEAR(y[1] - y[0], 1.0 + 0.4, 1e-9);  // half the height, and the gap that fit 4 takes off
}

TEST(PlanArcDimDxf, ExportedDimensionComesBack) {
    Plan plan;
    TestArc* d = plan.Add();
    d->Set({200, 260}, 1000, 1500, true);
    d->MakeDxfData(&plan.data);
    auto* back = new SPlanArcDim();
    plan.layer->Add(back);
    ASSERT_TRUE(back->MakeDrawkit(plan.data[0]));
    const GBase identity;
    for (int i = 0; i < 2; ++i) ExpectNear(back->GetPoints()[i].ToGlobal(identity), d->GetPoints()[i].ToGlobal(identity));
    EXPECT_NEAR(back->GetArc().radius, 1500, 1e-6);
    EXPECT_NEAR(back->GetTotal(), 60.0, 1e-6);
    EXPECT_NEAR(back->GetTextHeight(), d->GetTextHeight(), 1e-9);
    EXPECT_NEAR(back->GetTextOffsets()[0].x, d->GetTextOffsets()[0].x, 1e-6);
}

// A two-line angular dimension read from its groups: the lines run from
// (15) to (10) and from (14) to (13), the arc passes (16).
SDxfDimension* TwoLine(SDxfData& data, dxftest::Files& files, const std::string& line2) {
    auto* dim = new SDxfDimension;
    SDxfFile in;
    files.OpenRead(in, " 8\n寸法\n 2\n*D9\n 70\n34\n 10\n2100\n 20\n100\n 15\n1100\n 25\n100\n" + line2 +
                           " 16\n948.528137\n 26\n948.528137\n 11\n100\n 21\n1300\n 0\nEOF\n");
    EXPECT_TRUE(dim->ReadDxf(in));
    data.Add(dim);
    return dim;
}

TEST(PlanArcDimDxf, TwoLineAngularDimension) {
    Plan plan;
    plan.data.SetLimits(SRect2d(100, 100, 42150, 29800));
    dxftest::Files files;
    SDxfDimension* dim = TwoLine(plan.data, files, " 13\n100\n 23\n2100\n 14\n100\n 24\n1100\n");
    ASSERT_EQ(dim->GetType(), SDxfDimension::kAngular2Line);
    auto* d = new SPlanArcDim();
    plan.layer->Add(d);
    ASSERT_TRUE(d->MakeDrawkit(dim));
    const GBase identity;
    ExpectNear(d->GetArc().center.ToGlobal(identity), GPoint2d(0, 0));
    // The chord from the first to the second point points to -X: exchanged.
    ExpectNear(d->GetPoints()[0].ToGlobal(identity), GPoint2d(0, 1000));
    ExpectNear(d->GetPoints()[1].ToGlobal(identity), GPoint2d(1000, 0));
    EXPECT_NEAR(d->GetArc().radius, 1200, 1e-5);
    EXPECT_NEAR(d->GetTotal(), 90.0, 1e-6);

    // Parallel lines meet nowhere.
    SDxfDimension* parallel = TwoLine(plan.data, files, " 13\n2100\n 23\n1100\n 14\n100\n 24\n1100\n");
    auto* p = new SPlanArcDim();
    plan.layer->Add(p);
    EXPECT_FALSE(p->MakeDrawkit(parallel));
}

TEST(PlanArcDimDxf, GroupKeepsItsArcDimensionThroughDxf) {
    SDrawkit doc(SFormType(1, SFormType::kLandscape), 0.02);
    doc.AddLineType(new SPlanLineType(CString(u"Continuous"), 0, 10.0, CString()));
    auto* layer = new SPlanLayer(CString(u"L"), 0x7fffffff, SPlanColor::Red);
    doc.Add(layer);
    auto* dim = new TestArc();
    layer->Add(dim);
    dim->Set({180, 270}, 1000, 1200, true);
    auto* group = new SPlanGroup(CString(u"G"), 0.0);
    layer->Add(group);
    SPArray<SPlanObject> members;
    members.Add(dim);
    group->Group(members);
    SDxfData data;
    doc.MakeDxfData(&data);
    SDrawkit back(SFormType(), 0.02);
    back.MakeDrawkit(data);
    const SPlanLayer* l = back.GetLayer(CString(u"L"));
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->GetSize(), 1);
    const auto* g = dynamic_cast<const SPlanGroup*>((*l)[0]);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetSize(), 1);
    const auto* d = dynamic_cast<const SPlanArcDim*>((*g)[0]);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetConvertText(0), CString(u"90\u309C"));
    ExpectNear(d->GetPoints()[1].ToGlobal(g->GetThisBase()), GPoint2d(0, -1000));
}

}  // namespace
