#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "drawkit/plan/arcdim.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/layer.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/text.h"
#include "drawkit/plan/tests/fake_font.h"
#include "drawkit/plan/tests/plan_bytes.h"
#include "platform/core/exceptions.h"

using plantest::Bytes;
using plantest::Rec;

namespace {

// An arc dimension whose chain and arc are set directly.
class TestArc : public SPlanArcDim {
public:
    TestArc() : SPlanArcDim(0x7fffffff, SPlanColor::ByParent) {}
    // Points on a circle around (cx, cy) of radius pr at the given degrees
    // (0 along +X, counter-clockwise), and a dimension arc of radius r.
    void Set(std::initializer_list<double> degrees, double pr, double r, bool ccw, double cx = 0, double cy = 0) {
        SetSize(static_cast<int>(degrees.size()));
        int i = 0;
        for (double d : degrees) {
            const double a = d * 3.14159265358979323846 / 180.0;
            // Rounded to micrometres so that stored bytes are exact.
            const auto snap = [](double v) { return std::round(v * 1e6) / 1e6; };
            m_Points[i++] = LPoint2d(snap(cx + pr * std::cos(a)), snap(cy + pr * std::sin(a)), 0);
        }
        const auto foot = [&](const LPoint2d& p) {
            const double len = std::hypot(p.x - cx, p.y - cy);
            return LPoint2d(cx + (p.x - cx) * r / len, cy + (p.y - cy) * r / len, 0);
        };
        m_Start = foot(m_Points[0]);
        m_End = foot(m_Points[i - 1]);
        m_Arc.center = LPoint2d(cx, cy, 0);
        m_Arc.radius = r;
        m_Arc.ccw = ccw;
        // The pass point halfway along the arc in its direction.
        const double first = *degrees.begin() * 3.14159265358979323846 / 180.0;
        const double last = *(degrees.end() - 1) * 3.14159265358979323846 / 180.0;
        const double mid = (first + last) / 2 + (ccw ? 0.0 : 3.14159265358979323846);
        m_Arc.pass = LPoint2d(std::round((cx + r * std::cos(mid)) * 1e6) / 1e6, std::round((cy + r * std::sin(mid)) * 1e6) / 1e6, 0);
    }
    void Offset(int i, double x, double y) { m_TextOffsets[i] = GPoint2d(x, y); }
};

std::string Utf8(const CString& s) {
    std::string out;
    for (char16_t c : std::u16string(s.GetString())) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {  // three-byte forms are all these texts use
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TEST(PlanArcDim, TextsShowAnglesAndArcLengths) {
    TestArc d;
    d.Set({0, 90}, 1000, 1000, true);
    EXPECT_EQ(d.GetDefaultText(), CString(u"[A]"));
    struct Case {
        const char16_t* text;
        bool ccw;
        const char* shown;
    } cases[] = {
        {u"[A]", true, "90\xE3\x82\x9C"},  // U+309C, not the degree sign
        {u"[A]", false, "270\xE3\x82\x9C"},
        {u"[D]", true, "1570.8"},
        {u"R=[D] ([A])", true, "R=1570.8 (90\xE3\x82\x9C)"},
        {u"free text", true, "free text"},
    };
    for (const Case& c : cases) {
        TestArc t;
        t.Set({0, 90}, 1000, 1000, c.ccw);
        t.SetText(kPlanTextKind, CString(c.text));
        EXPECT_EQ(Utf8(t.GetConvertText(0)), c.shown) << c.ccw;
    }
    // The arc length is taken at the first point's radius.
    TestArc far;
    far.Set({0, 90}, 2000, 1000, true);
    far.SetText(kPlanTextKind, CString(u"[D]"));
    EXPECT_EQ(Utf8(far.GetConvertText(0)), "3141.59");
}

TEST(PlanArcDim, TotalSpansTheWholeChain) {
    TestArc d;
    d.Set({0, 30, 75}, 1000, 800, true);
    d.SetShowTotal(true);
    EXPECT_EQ(Utf8(d.GetConvertText(0)), "30\xE3\x82\x9C");
    EXPECT_EQ(Utf8(d.GetConvertText(1)), "45\xE3\x82\x9C");
    EXPECT_EQ(Utf8(d.GetConvertText(2)), "75\xE3\x82\x9C");
    EXPECT_NEAR(d.GetTotal(), 75.0, 1e-6);
    TestArc cw;
    cw.Set({0, 30, 75}, 1000, 800, false);
    EXPECT_NEAR(cw.GetTotal(), 285.0, 1e-6);
}

TEST(PlanArcDim, UpdateBuildsLinesPointsAndTexts) {
    plantest::FakeFontEngine engine;
    SDrawkit doc(SFormType(), 1.0);
    auto* layer = new SPlanLayer(CString(u"L"), 0x7fffffff, SPlanColor::Red);
    doc.Add(layer);
    auto* d = new TestArc;
    layer->Add(d);
    // Point 1 lies on the dimension arc itself.
    d->Set({0, 45, 90}, 1000, 800, true);
    const_cast<LPoint2d&>(d->GetPoints()[1]) = LPoint2d(800 * std::sqrt(0.5), 800 * std::sqrt(0.5), 0);
    d->Update();
    const SPlanDrawData* data = d->GetDrawData();
    ASSERT_NE(data, nullptr);
    const double s = d->GetLayerScale();
    ASSERT_EQ(data->points.GetSize(), 3);
    EXPECT_NEAR(data->points[2].x, 0.0, 1e-9);
    EXPECT_NEAR(data->points[2].y, 800 * s, 1e-9);
    ASSERT_EQ(data->lines.GetSize(), 4);  // three extension lines and the arc
    // Extension line 0 runs from the foot to one sheet millimetre short of the point.
    EXPECT_NEAR(data->lines[0][0].x, 800 * s, 1e-9);
    EXPECT_NEAR(data->lines[0][1].x, 1000 * s - 1.0, 1e-9);
    // The point on the arc gets a line of length 0.
    EXPECT_NEAR(data->lines[1][0].x, data->lines[1][1].x, 1e-9);
    EXPECT_NEAR(data->lines[1][0].y, data->lines[1][1].y, 1e-9);
    // The arc keeps to its radius.
    for (int k = 0; k < data->lines[3].GetSize(); ++k)
        EXPECT_NEAR(std::hypot(data->lines[3][k].x, data->lines[3][k].y), 800 * s, 1e-6);
    EXPECT_EQ(data->texts.GetSize(), 2);
    EXPECT_EQ(data->textRects.GetSize(), 2);
    EXPECT_EQ(data->pointRadius, 0.3);

    d->SetShowTotal(true);
    d->Update();
    ASSERT_EQ(data->texts.GetSize(), 3);
    EXPECT_EQ(Utf8(data->texts[2]), "90\xE3\x82\x9C");
    ASSERT_EQ(data->lines.GetSize(), 7);  // plus the total's arc and its two links
    // The default total offset puts the total 5 sheet millimetres outside.
    EXPECT_NEAR(std::hypot(data->lines[4][0].x, data->lines[4][0].y), 800 * s + 5.0, 1e-9);
    EXPECT_NEAR(data->lines[5][1].x, 800 * s, 1e-9);
    const GPoints2d hits = d->GetHitPoints();
    ASSERT_EQ(hits.GetSize(), 3 + 3 + 1 + 2);
    EXPECT_NEAR(hits[6].x, 0.0, 1e-12);
    EXPECT_NEAR(hits[7].x, 800 * s + 5.0, 1e-9);
}

TEST(PlanArcDim, TextAnchorsFollowTheOffsets) {
    // Without document or draw data the rectangle collapses onto the anchor.
    struct Case {
        double y;
        bool ccw;
        double distance;  // of the anchor from the centre, sheet mm
    } cases[] = {{0.0, true, 10.0}, {-0.4, true, 9.6}, {0.0, false, 10.0}, {-0.4, false, 10.4}};
    for (const Case& c : cases) {
        TestArc d;
        d.Set({0, 90}, 20, 10, c.ccw);
        d.Offset(0, 0.0, c.y);
        const SRectangle r = d.GetTextRect(kPlanTextKind);
        EXPECT_NEAR(std::hypot(r.p1.x, r.p1.y), c.distance, 1e-9) << c.y << " " << c.ccw;
    }
    // Counter-clockwise, the segment text of a quarter sits on the bisector.
    TestArc d;
    d.Set({0, 90}, 20, 10, true);
    d.Offset(0, 0.0, 0.0);
    const SRectangle r = d.GetTextRect(kPlanTextKind);
    EXPECT_NEAR(r.p1.x, r.p1.y, 1e-9);
    EXPECT_GT(r.p1.x, 0.0);
}

TEST(PlanArcDim, ChangeBaseAndObjectRect) {
    TestArc d;
    d.Set({0, 90}, 1000, 800, true);
    SRectangle rect(SRadian(0.0));
    rect |= GPoint2d(0, 0);
    d.GetObjectRect(rect, false);
    EXPECT_NEAR(rect.p2.x - rect.p1.x, 1000.0, 1e-6);
    GBase none;
    GBase scaled(SRadian(0.0), 2.0);
    EXPECT_TRUE(d.ChangeBase(none, scaled));
    EXPECT_NEAR(d.GetArc().radius, 400.0, 1e-9);
    EXPECT_NEAR(d.GetTotal(), 90.0, 1e-9);
}

// The v11 record of a two-point counter-clockwise quarter.
Bytes ArcRecord11() {
    return Rec()
        .base(0x7fffffff, 0x7fffffff, 0)
        .i32(11).f64(2.0).i32(0).f64(-5.0).i32(2)
        .f64(1000).f64(0).u32(0).str("[A]").f64(0).f64(-0.4)
        .f64(0).f64(1000).u32(0).str("[A]").f64(0).f64(-0.4)
        .i32(11)
        .f64(800).f64(0).u32(0)            // start
        .f64(0).f64(800).u32(0)            // end
        .i32(0).f64(800).f64(1).u8(1)      // type, radius, ratio, counter-clockwise
        .f64(565.685425).f64(565.685425).u32(0)  // pass point at 45 degrees
        .f64(0).f64(0).u32(0)              // centre
        .f64(1).f64(0).f64(1)              // axis
        .bytes;
}

TEST(PlanArcDim, StoredRecordRoundTripsAndOldRecordsLoad) {
    TestArc d;
    d.Set({0, 90}, 1000, 800, true);
    const Bytes bytes = plantest::Store([&](CArchive& ar) { d.Serialize(ar); });
    EXPECT_EQ(bytes, ArcRecord11());
    TestArc back;
    plantest::Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_NEAR(back.GetTotal(), 90.0, 1e-9);
    EXPECT_EQ(plantest::Store([&](CArchive& ar) { back.Serialize(ar); }), bytes);

    // Both parts at version 10: no texts, and the old arc layout.
    const Bytes v10 = Rec()
                          .base(1, 0x7fffffff, 0)
                          .i32(10).f64(2.0).i32(0).f64(-5.0).i32(2)
                          .f64(1000).f64(0).u32(0).f64(0).f64(1000).u32(0)
                          .f64(0).f64(-0.4).f64(0).f64(-0.4)
                          .i32(10)
                          .f64(800).f64(0).u32(0)
                          .f64(0).f64(800).u32(0)
                          .f64(800).f64(1)             // radius, ratio
                          .f64(800).f64(0).u32(0)      // pass point
                          .f64(0).f64(0).u32(0)        // centre
                          .i32(0).i32(0)               // clockwise, type
                          .f64(1).f64(0).f64(0).f64(1) // axis with its unused z
                          .bytes;
    TestArc old;
    plantest::Load(v10, [&](CArchive& ar) { old.Serialize(ar); });
    EXPECT_EQ(old.GetText(kPlanTextKind + 1), CString(u"[A]"));
    EXPECT_FALSE(old.GetArc().ccw);
    EXPECT_EQ(old.GetArc().radius, 800.0);
    EXPECT_NEAR(old.GetTotal(), 270.0, 1e-9);

    for (size_t cut = 0; cut < bytes.size(); cut += 11) {
        TestArc t;
        EXPECT_THROW(plantest::Load(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(cut)),
                                    [&](CArchive& ar) { t.Serialize(ar); }),
                     CArchiveException)
            << cut;
    }
}


// ---- handles and editing ----------------------------------------------------

class PlanArcDimEdit : public ::testing::Test {
protected:
    PlanArcDimEdit() : doc(SFormType(), 1.0) {
        layer = new SPlanLayer(CString(u"L"), 0x7fffffff, SPlanColor::Red);
        doc.Add(layer);
        layer->SetScale(0.02);
        dim = new TestArc;
        layer->Add(dim);
    }
    plantest::FakeFontEngine engine;
    SDrawkit doc;
    SPlanLayer* layer;
    TestArc* dim;
};

TEST_F(PlanArcDimEdit, NewMakesAHalfCircleAndFocusesTheEnd) {
    ASSERT_EQ(dim->GetLayerScale(), 0.02);
    EXPECT_EQ(dim->New(GPoint2d(0, 0), SRadian(0.0)), kDimLineEnd);
    EXPECT_EQ(dim->GetFocusPointID(), kDimLineEnd);
    const GPoint2d end = dim->GetPoint(kDimLineEnd);
    EXPECT_NEAR(end.x, 500, 1e-9);
    EXPECT_NEAR(end.y, -500, 1e-9);
    const GPoint2d pass = dim->GetPoint(kDimLineStart + 2);
    EXPECT_NEAR(pass.x, 500, 1e-9);
    EXPECT_NEAR(pass.y, 0, 1e-9);
    EXPECT_NEAR(dim->GetArc().radius, 353.5533906, 1e-6);
    EXPECT_FALSE(dim->GetArc().ccw);
    EXPECT_NEAR(dim->GetPoint(kDimLineStart + 3).x, 250, 1e-9);
    EXPECT_NEAR(dim->GetPoint(kDimLineStart + 3).y, -250, 1e-9);
    EXPECT_EQ(dim->GetSize(), 2);
}

TEST_F(PlanArcDimEdit, IDsByKind) {
    dim->Set({0, 45, 90}, 1000, 800, true);
    const SArray<DWORD> plain = dim->GetIDs(0);
    const std::vector<DWORD> expected{0xD0000, 0, 1, 2, 0x80000, 0x80001, 0xC0000, 0xC0001, 0xC0002, 0xC0003};
    EXPECT_EQ(std::vector<DWORD>(plain.GetData(), plain.GetData() + plain.GetSize()), expected);
    dim->SetShowTotal(true);
    EXPECT_EQ(dim->GetIDs(0).GetSize(), 12);
    EXPECT_EQ(dim->GetIDs(0)[1], 0xD0001u);
    EXPECT_EQ(dim->GetIDs(0x100000).GetSize(), 2);
    EXPECT_EQ(dim->GetIDs(0x200000).GetSize(), 3);
    EXPECT_EQ(dim->GetIDs(0x7fffffff).GetSize(), 17);
    EXPECT_EQ(dim->GetIDs(5).GetSize(), 0);
}

TEST_F(PlanArcDimEdit, DraggingTheEndKeepsProportions) {
    dim->Set({0, 30, 90}, 1000, 800, true);
    ASSERT_TRUE(dim->SetPoint(kDimLineEnd, GPoint2d(-800, 0)));  // 90 -> 180 degrees
    const GPoint2d p1 = dim->GetPoint(1);
    EXPECT_NEAR(std::atan2(p1.y, p1.x) * 180 / 3.14159265358979323846, 60.0, 1e-6);
    EXPECT_NEAR(std::hypot(p1.x, p1.y), 1000.0, 1e-6);  // distance from the arc kept
    const GPoint2d p2 = dim->GetPoint(2);
    EXPECT_NEAR(p2.x, -1000.0, 1e-6);
    EXPECT_NEAR(dim->GetTotal(), 180.0, 1e-6);
}

TEST_F(PlanArcDimEdit, InvalidDragsAreRefused) {
    dim->Set({0, 30, 90}, 1000, 800, true);
    const Bytes before = plantest::Store([&](CArchive& ar) { dim->Serialize(ar); });
    const double tenth = 3.14159265358979323846 / 18;  // 10 degrees
    struct Case {
        DWORD id;
        GPoint2d p;
    } cases[] = {
        {1, GPoint2d(0, 0)},                                     // onto the centre
        {1, GPoint2d(500, 0)},                                   // same angle as point 0
        {1, GPoint2d(500 * std::cos(tenth), -500 * std::sin(tenth))},  // 350 + 100 degrees: more than a turn
        {kDimTotalLine, GPoint2d(0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(dim->SetPoint(c.id, c.p)) << std::hex << c.id;
        EXPECT_EQ(plantest::Store([&](CArchive& ar) { dim->Serialize(ar); }), before);
    }
    EXPECT_TRUE(dim->SetPoint(1, GPoint2d(250, 433)));  // 60 degrees
}

TEST_F(PlanArcDimEdit, TotalAndTextHandles) {
    dim->Set({0, 90}, 1000, 800, true);
    dim->SetShowTotal(true);
    // 150 model units outside the counter-clockwise arc: 3 sheet mm out.
    ASSERT_TRUE(dim->SetPoint(kDimTotalLine, GPoint2d(0, 950)));
    EXPECT_NEAR(dim->GetTotalOffset(), -3.0, 1e-9);
    const GPoint2d h = dim->GetPoint(kDimTotalLine);
    EXPECT_NEAR(std::hypot(h.x, h.y), 950.0, 1e-9);
    TestArc* cw = new TestArc;
    layer->Add(cw);
    cw->Set({0, 90}, 1000, 800, false);
    ASSERT_TRUE(cw->SetPoint(kDimTotalLine, GPoint2d(0, 950)));
    EXPECT_NEAR(cw->GetTotalOffset(), 3.0, 1e-9);

    // A text handle dragged to a point lands there.
    const GPoint2d target(600, 700);
    ASSERT_TRUE(dim->SetPoint(kDimTextHandle, target));
    EXPECT_NEAR(dim->GetPoint(kDimTextHandle).x, 600, 1e-9);
    EXPECT_NEAR(dim->GetPoint(kDimTextHandle).y, 700, 1e-9);
}

TEST_F(PlanArcDimEdit, AddRemoveReverseMoveAndFix) {
    dim->Set({0, 90}, 1000, 800, true);
    EXPECT_EQ(dim->AddPoint(kPlanSegmentKind + 0, GPoint2d(0, 900)), 1u);
    EXPECT_EQ(dim->GetSize(), 3);
    EXPECT_EQ(dim->AddPoint(kPlanSegmentKind + 2, GPoint2d(0, 900)), kPlanSegmentKind + 2);  // behind the last
    dim->SetText(kPlanTextKind + 0, CString(u"first"));
    dim->Offset(0, 2.0, -1.0);
    dim->SetFocusPointID(kDimTextHandle + 0);
    ASSERT_TRUE(dim->SetReverse(SRadian(0.0), GPoint2d(0, 0)));  // mirror across the Y axis
    EXPECT_EQ(dim->GetText(kPlanTextKind + 1), CString(u"first"));
    EXPECT_EQ(dim->GetTextOffsets()[1].x, -2.0);
    EXPECT_EQ(dim->GetTextOffsets()[1].y, -1.0);
    EXPECT_EQ(dim->GetFocusPointID(), kDimTextHandle + 1);
    EXPECT_NEAR(dim->GetPoint(0).x, 0.0, 1e-9);
    EXPECT_NEAR(dim->GetPoint(2).x, -1000.0, 1e-9);
    EXPECT_NEAR(dim->GetTotal(), 90.0, 1e-6);

    EXPECT_TRUE(dim->MoveBy(GPoint2d(10, 20)));
    EXPECT_NEAR(dim->GetPoint(kDimLineStart + 3).x, 10.0, 1e-9);
    dim->SetFocusPointID(0xD0000);
    dim->FixLines();
    for (int i = 0; i < 3; ++i) {
        const GPoint2d p = dim->GetPoint(i) - GPoint2d(10, 20);
        EXPECT_NEAR(std::hypot(p.x, p.y), 800.0, 1e-9) << i;
    }

    // Removing the first point moves the start onto the new first foot.
    EXPECT_EQ(dim->RemovePoint(0, GPoint2d()), 0x7fffffffu);
    EXPECT_EQ(dim->GetSize(), 2);
    EXPECT_EQ(dim->GetFocusPointID(), 0u);
    EXPECT_NEAR(dim->GetPoint(kDimLineStart).x, dim->GetPoint(0).x, 1e-9);
    EXPECT_FALSE(dim->IsEnableRemovePoint(5));
    EXPECT_EQ(dim->RemovePoint(5, GPoint2d()), 5u);

    // Rotating turns the direction from the centre to the end.
    ASSERT_TRUE(dim->SetAngle(SRadian(30.0), GPoint2d(0, 0)));
    EXPECT_NEAR(dim->GetAngle().GetRadian(), SRadian(30.0).GetRadian(), 1e-9);
}


// ---- clipping and taking apart ---------------------------------------------------

// A sheet rectangle over the model rectangle (x0, y0)-(x1, y1) at scale 0.02.
SRectangle Sheet(double x0, double y0, double x1, double y1) {
    return SRectangle(GPoint2d(x0, y0) * 0.02, GPoint2d(x1, y1) * 0.02, GVector2d(1.0, 0.0));
}

double Radius(const GPoint2d& p) { return std::hypot(p.x, p.y); }

TEST_F(PlanArcDimEdit, ClippingKeepsTheRunsOfFeetInside) {
    dim->Set({0, 20, 40, 60, 80}, 1000, 800, true);
    dim->SetText(kPlanTextKind + 2, CString(u"t2"));
    struct Case {
        SRectangle rect;
        std::vector<std::pair<int, int>> runs;  // first and last point of each piece
    } cases[] = {
        {Sheet(300, 200, 780, 720), {{0, 4}}},  // feet 1 to 3
        {Sheet(300, 400, 700, 720), {{1, 4}}},  // feet 2 and 3
        {Sheet(-2000, -2000, 2000, 2000), {{0, 4}}},  // everything
    };
    for (const Case& c : cases) {
        SPArray<SPlanObject> out;
        ASSERT_TRUE(dim->Clipping(c.rect, out));
        ASSERT_EQ(out.GetSize(), static_cast<INT_PTR>(c.runs.size()));
        for (int k = 0; k < out.GetSize(); ++k) {
            auto* piece = dynamic_cast<SPlanArcDim*>(out[k]);
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->GetParent(), layer);
            EXPECT_EQ(piece->GetSize(), c.runs[k].second - c.runs[k].first + 1);
            EXPECT_EQ(piece->GetText(kPlanTextKind + (2 - c.runs[k].first)), CString(u"t2"));
            delete piece;
        }
    }
    // Feet 1 to 3 inside: the outer points go onto their feet, point 1's
    // extension line stops at x = 780, the pass point halfway round.
    SPArray<SPlanObject> out;
    ASSERT_TRUE(dim->Clipping(Sheet(300, 200, 780, 720), out));
    auto* piece = dynamic_cast<SPlanArcDim*>(out[0]);
    EXPECT_NEAR(Radius(piece->GetPoint(0)), 800.0, 1e-9);
    EXPECT_NEAR(Radius(piece->GetPoint(4)), 800.0, 1e-9);
    EXPECT_NEAR(piece->GetPoint(1).x, 780.0, 1e-9);
    EXPECT_NEAR(Radius(piece->GetPoint(2)), 1000.0, 1e-6);  // points kept to micrometres
    const GPoint2d pass = piece->GetPoint(kDimLineStart + 2);
    EXPECT_NEAR(std::atan2(pass.y, pass.x) * 180 / 3.14159265358979323846, 40.0, 1e-6);
    delete piece;

    // No foot inside: nothing.
    SPArray<SPlanObject> none;
    EXPECT_FALSE(dim->Clipping(Sheet(-900, -900, -500, -500), none));
    EXPECT_EQ(none.GetSize(), 0);

    // Feet 0 and 4 inside, the middle ones not: two pieces, point 2 dropped.
    dim->Set({0, 90, 180, 270, 350}, 1000, 800, true);
    SPArray<SPlanObject> ends;
    ASSERT_TRUE(dim->Clipping(Sheet(700, -200, 900, 100), ends));
    ASSERT_EQ(ends.GetSize(), 2);
    EXPECT_EQ(dynamic_cast<SPlanArcDim*>(ends[0])->GetSize(), 2);
    EXPECT_NEAR(dynamic_cast<SPlanArcDim*>(ends[1])->GetPoint(0).y, -800.0, 1e-9);  // point 3 on its foot
    for (int k = 0; k < ends.GetSize(); ++k) delete ends[k];
}

TEST_F(PlanArcDimEdit, TakingApart) {
    // Three points without total: one two-point dimension per segment.
    dim->Set({0, 30, 90}, 1000, 800, true);
    dim->SetText(kPlanTextKind + 1, CString(u"second"));
    SPArray<SPlanObject> parts = dim->TakeObjectApart();
    ASSERT_EQ(parts.GetSize(), 2);
    auto* second = dynamic_cast<SPlanArcDim*>(parts[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetParent(), layer);
    EXPECT_EQ(second->GetText(kPlanTextKind), CString(u"second"));
    EXPECT_NEAR(second->GetTotal(), 60.0, 1e-6);
    EXPECT_NEAR(Radius(second->GetPoint(kDimLineStart)), 800.0, 1e-9);

    // With the total: the chain without it, and the total on its own arc.
    dim->SetShowTotal(true);
    parts = dim->TakeObjectApart();
    ASSERT_EQ(parts.GetSize(), 2);
    auto* chain = dynamic_cast<SPlanArcDim*>(parts[0]);
    auto* total = dynamic_cast<SPlanArcDim*>(parts[1]);
    ASSERT_NE(chain, nullptr);
    ASSERT_NE(total, nullptr);
    EXPECT_FALSE(chain->IsShowTotal());
    EXPECT_EQ(chain->GetSize(), 3);
    EXPECT_NE(chain->GetObjectID(), dim->GetObjectID());
    EXPECT_EQ(total->GetSize(), 2);
    EXPECT_FALSE(total->IsShowTotal());
    EXPECT_NEAR(total->GetArc().radius, 800.0 + 250.0, 1e-9);
    EXPECT_NEAR(Radius(total->GetPoint(kDimLineEnd)), 1050.0, 1e-9);
    EXPECT_EQ(total->GetFocusPointID(), kDimLineEnd);
    EXPECT_NEAR(total->GetTotal(), 90.0, 1e-6);

    // Two points on the arc: the arc, the angle with a degree sign, two dots.
    dim->SetShowTotal(false);
    dim->Set({0, 90}, 800, 800, true);
    parts = dim->TakeObjectApart();
    ASSERT_EQ(parts.GetSize(), 4);
    auto* arc = dynamic_cast<SPlanPolyline*>(parts[0]);
    ASSERT_NE(arc, nullptr);
    EXPECT_FALSE(arc->IsLoop());
    EXPECT_TRUE(arc->IsCircle(0));
    auto* text = dynamic_cast<SPlanText*>(parts[1]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(0), CString(u"90\u00B0"));
    for (int i : {2, 3}) {
        auto* c = dynamic_cast<SPlanCircle*>(parts[i]);
        ASSERT_NE(c, nullptr);
        EXPECT_NEAR(c->GetRadius(0), 15.0, 1e-9);
    }
    // Points off the arc add their extension lines.
    dim->Set({0, 90}, 1000, 800, true);
    parts = dim->TakeObjectApart();
    ASSERT_EQ(parts.GetSize(), 6);
    auto* line = dynamic_cast<SPlanLine*>(parts[1]);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->GetPoint(1).x, 1000.0 - 50.0, 1e-9);  // one sheet millimetre short
}

}  // namespace
