#include <gtest/gtest.h>

#include <memory>

#include "drawkit/plan/document.h"
#include "drawkit/plan/polyline.h"
#include "drawkit/plan/tests/plan_bytes.h"
#include "drawkit/plan/view.h"

using plantest::Bytes;
using plantest::Rec;

namespace {

// A document of scale 0.02 with one layer that follows it.
struct Plan {
    Plan() : doc(SFormType(), 0.02) {
        layer = new SPlanLayer(CString(u"L"), 0x7fffffff, SPlanColor::Red);
        doc.Add(layer);
    }
    template <class T>
    T* Add(T* object) {
        layer->Add(object);
        return object;
    }
    SDrawkit doc;
    SPlanLayer* layer;
};

GFrame2d Frame(std::initializer_list<GPoint2d> points, bool closed) {
    GFrame2d f;
    for (const GPoint2d& p : points) f.Add(p);
    f.SetLoop(closed);
    return f;
}

SArray<DWORD> Ids(std::initializer_list<DWORD> ids) {
    SArray<DWORD> out;
    for (DWORD id : ids) out.Add(id);
    return out;
}

TEST(PlanPolyline, NewObjectsAreOneHundredSheetUnitsLong) {
    Plan plan;
    const GPoint2d p(1000, 2000);
    auto* line = plan.Add(new SPlanPolyline(0x7fffffff, SPlanColor()));
    EXPECT_EQ(line->New(p, SRadian(0.0)), 1u);
    EXPECT_EQ(line->GetMode(), 2);
    EXPECT_EQ(line->GetFocusPointID(), 1u);
    EXPECT_FALSE(line->IsLoop());
    EXPECT_EQ(line->GetPoint(0), p);
    EXPECT_EQ(line->GetPoint(1), p + GPoint2d(5000, 0));

    auto* rect = plan.Add(new SPlanRectangle(0x7fffffff, SPlanColor()));
    EXPECT_EQ(rect->New(p, SRadian(0.0)), 0xC0001u);
    EXPECT_EQ(rect->GetMode(), 1);
    EXPECT_TRUE(rect->IsLoop());
    const GPoint2d corners[4] = {p, p + GPoint2d(5000, 0), p + GPoint2d(5000, -5000), p + GPoint2d(0, -5000)};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rect->GetPoint(DWORD(i)), corners[i]) << i;
    EXPECT_EQ(rect->GetIDs(0), Ids({0xC0002, 0xC0007, 0xC0003, 0xC0006, 0xC0001, 0xC0004, 0xC0000, 0xC0005}));

    auto* turned = plan.Add(new SPlanRectangle(0x7fffffff, SPlanColor()));
    turned->New(p, SRadian(90.0));
    EXPECT_EQ(turned->GetPoint(1), p + GPoint2d(0, 5000));
}

TEST(PlanPolyline, IdsListVerticesArcsAndSegments) {
    Plan plan;
    auto* poly = plan.Add(new SPlanPolyline(Frame({{0, 0}, {100, 0}, {200, 0}}, false), 0x7fffffff, SPlanColor()));
    const GPoint2d pass(150, 40);
    EXPECT_EQ(poly->SetCircle(0x100001, &pass), 0x40001u);
    ASSERT_TRUE(poly->IsCircle(1));
    EXPECT_EQ(poly->GetIDs(0x7FFFFFFF), Ids({0, 1, 2, 0x40001, 0x80001, 0x100000, 0x100001}));
    EXPECT_EQ(poly->GetIDs(0x100000), Ids({0x100000, 0x100001}));
    EXPECT_EQ(poly->GetIDs(0x200000).GetSize(), 0);
    EXPECT_EQ(poly->GetPoint(0x40001), pass);
    EXPECT_EQ(poly->SetCircle(1, nullptr), 1u);  // the arc goes, the focus is the vertex
    EXPECT_FALSE(poly->IsCircle(1));

    // Removing: handles and arc points remove nothing.
    EXPECT_EQ(poly->RemovePoint(0x40001, GPoint2d()), 0x40001u);
    EXPECT_EQ(poly->RemovePoint(0xC0002, GPoint2d()), 0xC0002u);
    poly->SetFocusPointID(2);
    EXPECT_EQ(poly->RemovePoint(1, GPoint2d()), 0x7FFFFFFFu);
    EXPECT_EQ(poly->GetFrame().GetSize(), 2);
    EXPECT_EQ(poly->GetFocusPointID(), 1u);
    EXPECT_EQ(poly->AddPoint(0x100000, GPoint2d(50, 10)), 1u);
    EXPECT_EQ(poly->GetFrame().GetSize(), 3);
    EXPECT_EQ(poly->GetPoint(1), GPoint2d(50, 0));  // projected onto the edge
}

TEST(PlanPolyline, ModeFocusAndLoopGoTogether) {
    Plan plan;
    GFrame2d circle = Frame({{100, 0}}, true);
    circle.InsertCircle(0, GPoint2d(-100, 0), 1.0);
    auto* c = plan.Add(new SPlanPolyline(circle, 0x7fffffff, SPlanColor()));
    EXPECT_EQ(c->GetMode(), 1);
    EXPECT_EQ(c->GetFocusPointID(), 0xC0000u);
    ASSERT_TRUE(c->IsFullCircle());
    c->SetMode(2);
    EXPECT_EQ(c->GetFocusPointID(), 0x80000u);
    c->SetMode(7);
    EXPECT_EQ(c->GetFocusPointID(), 0x80000u);
    EXPECT_EQ(c->GetMode(), 7);

    auto* tri = plan.Add(new SPlanPolyline(Frame({{0, 0}, {100, 0}, {0, 100}}, true), 0x7fffffff, SPlanColor()));
    tri->SetMode(2);
    tri->SetFocusPointID(0x80002);
    tri->SetLoop(false);  // the closing edge goes, with the focus on it
    EXPECT_EQ(tri->GetFocusPointID(), 0u);
    EXPECT_FALSE(tri->IsLoop());
}

TEST(PlanPolyline, FullCircleKeepsItsCentreWhenAPointMoves) {
    Plan plan;
    GFrame2d circle = Frame({{100, 0}}, true);
    circle.InsertCircle(0, GPoint2d(-100, 0), 1.0);
    auto* c = plan.Add(new SPlanPolyline(circle, 0x7fffffff, SPlanColor()));
    c->Update();
    const GPoint2d centre = c->GetPoint(0x80000);
    EXPECT_EQ(centre, GPoint2d(0, 0));
    EXPECT_TRUE(c->SetPoint(0, centre));  // onto the centre: nothing happens
    EXPECT_EQ(c->GetPoint(0), GPoint2d(100, 0));
    EXPECT_TRUE(c->SetPoint(0, GPoint2d(0, 50)));
    EXPECT_EQ(c->GetPoint(0x80000), centre);
    EXPECT_NEAR(c->GetRadius(0), 50.0, 1e-6);

    const double before = c->GetRadius(0);
    c->SetRadius(0, 0.00005);
    EXPECT_DOUBLE_EQ(c->GetRadius(0), before);
}

TEST(PlanPolyline, AngleOfTwoVertexLinesFollowsTheFocus) {
    Plan plan;
    auto* line = plan.Add(new SPlanPolyline(Frame({{0, 0}, {0, 100}}, false), 0x7fffffff, SPlanColor()));
    EXPECT_NEAR(line->GetAngle().GetAngle(), 90.0, 1e-9);
    line->SetFocusPointID(1);
    EXPECT_TRUE(line->GetAngle() == SRadian(-90.0));
    line->SetFocusPointID(0);
    line->SetAngle(SRadian(0.0), GPoint2d(0, 0));
    EXPECT_EQ(line->GetPoint(1), GPoint2d(100, 0));

    auto* rect = plan.Add(new SPlanRectangle(SRectangle(GPoint2d(0, 0), GPoint2d(10, 20), SRadian(0.0)), 0x7fffffff,
                                             SPlanColor()));
    rect->SetFocusPointID(0xC0000);
    rect->SetReverse(SRadian(90.0), GPoint2d(0, 0));
    EXPECT_EQ(rect->GetFocusPointID(), 0xC0001u);
    rect->SetFocusPointID(0xC0005);
    rect->SetReverse(SRadian(90.0), GPoint2d(0, 0));
    EXPECT_EQ(rect->GetFocusPointID(), 0xC0006u);
    rect->SetFocusPointID(0xC0007);
    rect->SetReverse(SRadian(90.0), GPoint2d(0, 0));
    EXPECT_EQ(rect->GetFocusPointID(), 0xC0007u);
}

TEST(PlanPolyline, SnapPointsAndAngles) {
    Plan plan;
    auto* poly = plan.Add(new SPlanPolyline(Frame({{0, 0}, {100, 0}, {100, 100}}, false), 0x7fffffff, SPlanColor()));
    GPoints2d base = poly->GetFixBasePoints(0);
    ASSERT_EQ(base.GetSize(), 1);
    EXPECT_EQ(base[0], GPoint2d(100, 0));
    base = poly->GetFixBasePoints(1);
    ASSERT_EQ(base.GetSize(), 2);
    EXPECT_EQ(base[0], GPoint2d(0, 0));
    EXPECT_EQ(base[1], GPoint2d(100, 100));
    SArray<SRadian> angles = poly->GetFixAngles(1);
    ASSERT_EQ(angles.GetSize(), 2);
    // towards (0,0): direction (-1,0) = (sin a, -cos a) -> a = -90; towards (100,100): (0,1) -> a = 180
    EXPECT_TRUE(angles[0] == SRadian(-90.0)) << angles[0].GetAngle();
    EXPECT_TRUE(angles[1] == SRadian(180.0)) << angles[1].GetAngle();
    EXPECT_EQ(poly->GetFixCenterPoints(1).GetSize(), 0);
    const GPoints2d hits = poly->GetHitPoints();
    ASSERT_EQ(hits.GetSize(), 3);
    EXPECT_EQ(hits[2], GPoint2d(2, 2));  // sheet coordinates
}

TEST(PlanPolyline, DrawingCacheAndHitTests) {
    Plan plan;
    auto* dot = plan.Add(new SPlanPolyline(Frame({{50, 50}, {50, 50}}, false), 0x7fffffff, SPlanColor()));
    dot->Update();
    const SPlanDrawData* data = dot->GetDrawData();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->outline.GetSize(), 1);
    ASSERT_EQ(data->lines.GetSize(), 1);
    EXPECT_EQ(data->lines[0].GetSize(), 1);
    EXPECT_EQ(data->rect.p1, GPoint2d(1, 1));
    EXPECT_EQ(data->rect.p2, GPoint2d(1, 1));
    EXPECT_EQ(data->lineColor, SPlanColor(SPlanColor::Red));  // ByParent: the layer's

    auto* empty = plan.Add(new SPlanPolyline(0x7fffffff, SPlanColor()));
    SPlanView view;
    EXPECT_TRUE(empty->IsHit(CRect(0, 0, 1, 1), view));

    // A 1000 mm line is 20 sheet mm; at view scale 2 it spans 40 device units.
    auto* line = plan.Add(new SPlanPolyline(Frame({{0, 0}, {1000, 0}}, false), 0x7fffffff, SPlanColor()));
    view.SetScale(2.0);
    view.SetCenter(100, 100);
    EXPECT_TRUE(line->IsHit(CRect(99, 99, 141, 101), view));
    EXPECT_FALSE(line->IsHit(CRect(99, 99, 140, 101), view));  // the right edge is outside
    EXPECT_TRUE(line->IsHit(GPoint2d(120, 102), view));
    EXPECT_FALSE(line->IsHit(GPoint2d(120, 104), view));
    // The arc step is restored after the rectangle test.
    const double step = GetInteriorAngle();
    SPlanView other;
    line->IsHit(CRect(0, 0, 5, 5), other);
    EXPECT_EQ(GetInteriorAngle(), step);

    line->Update();
    SRectangle box(SRadian(0.0));
    line->GetObjectRect(box, true);
    EXPECT_EQ(SRect2d(box).right, 20.0);
}

TEST(PlanPolyline, DashesFromTheShownLineType) {
    Plan plan;
    const DWORD dash = plan.doc.AddLineType(new SPlanLineType(CString(u"dash"), 1, 10.0, CString()));
    plan.layer->SetLineType(dash);
    // 1250 mm = 25 sheet mm with a 10 mm period: 3 periods stretched by 25/30.
    auto* line = plan.Add(new SPlanPolyline(Frame({{0, 0}, {1250, 0}}, false), 0x7fffffff, SPlanColor()));
    line->Update();
    const SArray<GPoints2d>& lines = line->GetDrawData()->lines;
    ASSERT_EQ(lines.GetSize(), 4);  // half dash, two joined dashes, half dash
    EXPECT_NEAR(lines[0][1].x, 2.5 * 25.0 / 30.0, 1e-9);
    EXPECT_NEAR(lines[3][0].x, 25.0 - 2.5 * 25.0 / 30.0, 1e-9);
    // A pattern far finer than the line is drawn solid instead of as
    // hundreds of thousands of dashes.
    auto* fine = new SPlanLineType;
    fine->SetSize(2);
    (*fine)[0] = 0.001;
    (*fine)[1] = -0.001;
    const DWORD fineID = plan.doc.AddLineType(fine);
    auto* longLine = plan.Add(new SPlanPolyline(Frame({{0, 0}, {50000, 0}}, false), fineID, SPlanColor()));
    longLine->Update();
    EXPECT_EQ(longLine->GetDrawData()->lines.GetSize(), 1);
}

Bytes PolylineRecord(int version, int mode) {
    Rec r;
    r.base(4, 0x7fffffff, 3).i32(version).i32(mode);
    if (version >= 11) {
        r.u16(2).f64(0).f64(0).u32(0x7fffffff).u8(0).f64(10).f64(0).u32(0x7fffffff).u8(0).f64(0).u8(1);
    } else {
        // The older layout: marker, count, per vertex an arc flag and the point, angle, loop.
        r.i32(1).i32(2).i32(0).f64(0).f64(0).u32(0x7fffffff).i32(0).f64(10).f64(0).u32(0x7fffffff).f64(0).i32(1);
    }
    return r.bytes;
}

TEST(PlanPolyline, StoredRecordAndOlderLayout) {
    SPlanRectangle rect(SRectangle(GPoint2d(0, 0), GPoint2d(10, 20), SRadian(0.0)), 0x7fffffff, SPlanColor(3));
    EXPECT_EQ(rect.GetRuntimeClass(), RUNTIME_CLASS(SPlanPolyline));

    SPlanPolyline poly;
    plantest::Load(PolylineRecord(11, 1), [&](CArchive& ar) { poly.Serialize(ar); });
    EXPECT_EQ(poly.GetObjectID(), 4u);
    EXPECT_EQ(poly.GetMode(), 1);
    EXPECT_EQ(poly.GetFocusPointID(), 0xC0000u);
    EXPECT_EQ(poly.GetFrame().GetSize(), 2);
    EXPECT_TRUE(poly.IsLoop());
    EXPECT_EQ(plantest::Store([&](CArchive& ar) { poly.Serialize(ar); }), PolylineRecord(11, 1));

    SPlanPolyline old;
    plantest::Load(PolylineRecord(10, 2), [&](CArchive& ar) { old.Serialize(ar); });
    EXPECT_EQ(old.GetFrame().GetSize(), 2);
    EXPECT_EQ(old.GetFocusPointID(), 0u);
    EXPECT_EQ(old.GetFrame().GetPoint(1).x, 10.0);

    // Any variant comes back from the object stream as a polyline.
    const Bytes stream = plantest::Store([&](CArchive& ar) { ar.WriteObject(&rect); });
    plantest::Load(stream, [&](CArchive& ar) {
        std::unique_ptr<CObject> back(ar.ReadObject(RUNTIME_CLASS(SPlanObject)));
        EXPECT_EQ(back->GetRuntimeClass(), RUNTIME_CLASS(SPlanPolyline));
    });
    const Bytes good = PolylineRecord(11, 1);
    for (size_t cut = 0; cut < good.size(); ++cut) {
        SPlanPolyline p;
        EXPECT_THROW(plantest::Load(Bytes(good.begin(), good.begin() + static_cast<long>(cut)),
                                    [&](CArchive& ar) { p.Serialize(ar); }),
                     CArchiveException);
    }
}

TEST(PlanPolyline, TakingApartAndClipping) {
    Plan plan;
    plan.layer->SetScale(1.0);
    auto* tri = plan.Add(new SPlanPolyline(Frame({{0, 0}, {100, 0}, {0, 100}}, true), 5, SPlanColor(2)));
    SPArray<SPlanObject> pieces = tri->TakeObjectApart();
    ASSERT_EQ(pieces.GetSize(), 3);
    EXPECT_EQ(plan.layer->GetSize(), 4);
    auto* second = dynamic_cast<SPlanPolyline*>(pieces[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetFrame().GetSize(), 2);
    EXPECT_FALSE(second->IsLoop());
    EXPECT_EQ(second->GetPoint(0), GPoint2d(100, 0));
    EXPECT_EQ(second->GetLineTypeID(), 5u);

    auto* single = plan.Add(new SPlanPolyline(Frame({{0, 0}, {10, 0}}, false), 5, SPlanColor(2)));
    EXPECT_EQ(single->TakeObjectApart().GetSize(), 0);

    // A closed square crossed twice by the rectangle's right side.
    auto* square = plan.Add(new SPlanPolyline(Frame({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true), 5,
                                              SPlanColor(2)));
    SPArray<SPlanObject> out;
    EXPECT_TRUE(square->Clipping(SRectangle(GPoint2d(-50, -50), GPoint2d(50, 150), SRadian(0.0)), out));
    ASSERT_EQ(out.GetSize(), 1);
    auto* inside = dynamic_cast<SPlanPolyline*>(out[0]);
    const GFrame2d piece = inside->GetGlobalFrame();
    EXPECT_NEAR(piece.GetLineLength(), 200.0, 1e-6);  // 50 + 100 + 50
    EXPECT_EQ(inside->GetParent(), plan.layer);
    EXPECT_EQ(plan.layer->GetSize(), 6);  // not added
    delete out[0];
    out.RemoveAll();

    EXPECT_TRUE(single->Clipping(SRectangle(GPoint2d(-5, -5), GPoint2d(50, 5), SRadian(0.0)), out));
    ASSERT_EQ(out.GetSize(), 1);
    delete out[0];
    out.RemoveAll();
    EXPECT_FALSE(single->Clipping(SRectangle(GPoint2d(200, 200), GPoint2d(300, 300), SRadian(0.0)), out));
    EXPECT_EQ(out.GetSize(), 0);
}

}  // namespace
