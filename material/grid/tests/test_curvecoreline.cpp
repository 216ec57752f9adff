// Curved core lines: creation, handles, adding, removing and dragging
// circles and radial lines with their refusals, typed ring spacings and
// angles, mirroring, the stored record and drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "material/element/materials.h"
#include "material/grid/curvecoreline.h"
#include "material/grid/tests/grid_testenv.h"
#include "platform/core/exceptions.h"

using namespace gridtest;

namespace {

SCurveCoreLine* Make() { return static_cast<SCurveCoreLine*>(RUNTIME_CLASS(SCurveCoreLine)->CreateObject()); }

GPoint3d Polar(double r, double degrees) {
    const double a = degrees * 3.141592653589793 / 180.0;
    return GPoint3d(r * std::sin(a), -r * std::cos(a), 0);
}

struct CurveTest : ::testing::Test {
    std::unique_ptr<SCurveCoreLine> m{Make()};
    void SetUp() override { EXPECT_EQ(m->New(GPoint3d()), 0x800001u); }
    std::vector<double> Radii() const { return Items(m->m_Radius); }
    std::vector<double> Angles() const {
        std::vector<double> a;
        for (INT_PTR i = 0; i < m->m_Angles.GetSize(); ++i) {
            double d = m->m_Angles[i].GetAngle();
            if (d > 359.999999) d -= 360.0;
            a.push_back(std::round(d * 1e6) / 1e6);
        }
        return a;
    }
    bool Updated() const { return (m->m_dwState & SMaterial::kUpdated) != 0; }
};

}  // namespace

TEST_F(CurveTest, NewSystemPointsTextsAndHandles) {
    ExpectAt(m->GetPoint(0x800001), 6000, 0);
    ExpectAt(m->GetPoint(0x400000), 0, -8000);
    ExpectAt(m->GetPoint(1), Polar(6000, 105).x, Polar(6000, 105).y);
    ExpectAt(m->GetPoint(0xC00000), 0, 0);
    EXPECT_EQ(m->GetText(0x2C00000), CStringW(u"90"));
    EXPECT_EQ(m->GetText(0x2800000), CStringW(u"6000"));
    EXPECT_EQ(m->GetText(0x2400001), CStringW(u"2"));
    EXPECT_EQ(m->GetText(0x2000000), CStringW(u"A"));
    EXPECT_EQ(Items(m->GetIDs(0, 0)), (std::vector<DWORD>{0, 1, 0x400000, 0x400001, 0x800000, 0x800001, 0xC00000}));
    EXPECT_EQ(Items(m->GetIDs(3, 1)),
              (std::vector<DWORD>{0x1000000, 0x1000001, 0x1000002, 0x1400000, 0x1400001, 0x1400002, 0x1400003}));
    EXPECT_EQ(Items(m->GetIDs(0, 3)), (std::vector<DWORD>{0x2000000, 0x2400001, 0x2400000, 0x2800000, 0x2C00000}));
    EXPECT_TRUE(m->GetIDs(1, 5).IsEmpty());
    EXPECT_EQ(Items(m->GetMenuIDs(0x1400001)), (std::vector<DWORD>{32800, 32782}));
    EXPECT_EQ(Items(m->GetMenuIDs(0x400000)), (std::vector<DWORD>{32801, 32782}));
    EXPECT_EQ(Items(m->GetMenuIDs(0x800000)), (std::vector<DWORD>{32782}));
    GPoints2d fixed;
    EXPECT_EQ(m->GetFixPoints(fixed, 0x800001), 2);
    EXPECT_EQ(m->GetFixPoints(fixed, 0xC00000), 3);
    const GFrame3d arc = m->GetLine(0x1000001);
    ASSERT_EQ(arc.GetSize(), 2);
    EXPECT_TRUE(arc.IsCircle(0));
    SArray<GFrame2d> frames;
    EXPECT_EQ(m->GetCenterline(frames), 3);
    const SRect2d r = m->GetEncloseRect();
    EXPECT_NEAR(r.top, -8000, 1e-6);
    EXPECT_NEAR(r.right, 8000, 1e-6);
    SMaterials ms;
    std::unique_ptr<SMaterial> made(ms.MakeMaterial(1, 1, 0x7fffffff, 0x7fffffff));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(SCurveCoreLine)));
}

TEST_F(CurveTest, AddingCirclesAndRadialLines) {
    EXPECT_TRUE(m->AddPoint(0x1400003, Polar(7000, 105)));  // end-margin piece beyond circle A
    EXPECT_EQ(Radii(), (std::vector<double>{6000, 7000, 9000}));
    EXPECT_EQ(m->GetText(0x2000001), CStringW(u"New"));
    EXPECT_EQ(m->GetFixPointID(), 3u);
    // A radial line between the two.
    EXPECT_TRUE(m->AddPoint(0x1000001, Polar(9000, 45)));
    EXPECT_EQ(Angles(), (std::vector<double>{345, 0, 45, 90, 105}));
    EXPECT_EQ(m->GetText(0x2400001), CStringW(u"1'"));
    EXPECT_EQ(m->GetFixPointID(), 0x400001u);
    // Before the first: the start margin follows.
    EXPECT_TRUE(m->AddPoint(0x1000000, Polar(9000, 330)));
    EXPECT_EQ(Angles(), (std::vector<double>{315, 330, 0, 45, 90, 105}));
    EXPECT_EQ(m->GetText(0x2400000), CStringW(u"1'"));
    EXPECT_FALSE(m->AddPoint(0x5, GPoint3d(1, 1, 0)));
}

TEST_F(CurveTest, SpanBeyondAFullTurnIsRefused) {
    m->m_Angles[0] = SRadian(-240.0);  // margins now span 345 degrees
    m->SetUpdate(false);
    EXPECT_FALSE(m->AddPoint(0x1000000, Polar(9000, -60)));
    EXPECT_EQ(m->m_Angles.GetSize(), 4);
    EXPECT_FALSE(Updated());
    // A dragged margin beyond the turn is ignored.
    m->MoveTo(0x1400001, Polar(9000, 125), false);
    EXPECT_FALSE(Updated());
    EXPECT_NEAR(m->m_Angles[3].GetAngle(), 105, 1e-9);
}

TEST_F(CurveTest, RemovingAndRefusals) {
    EXPECT_FALSE(m->RemovePoint(0, GPoint3d()));  // the only circle
    EXPECT_TRUE(m->RemovePoint(0x800000, GPoint3d()));
    EXPECT_TRUE(m->RemovePoint(0x400000, GPoint3d()));
    EXPECT_EQ(Angles(), (std::vector<double>{75, 90, 105}));
    EXPECT_EQ(m->GetText(0x2400000), CStringW(u"2"));
    EXPECT_FALSE(m->RemovePoint(0x400000, GPoint3d()));  // the only radial line
    m->AddPoint(0x1400003, Polar(7000, 105));
    EXPECT_TRUE(m->RemovePoint(3, GPoint3d()));
    EXPECT_EQ(Radii(), (std::vector<double>{6000, 8000}));
    EXPECT_EQ(m->GetFixPointID(), 1u);
}

TEST_F(CurveTest, DraggingIsUndoneWhenTheOrderBreaks) {
    m->AddPoint(0x1400003, Polar(7000, 105));  // circles 6000, 7000; R 9000
    m->SetUpdate(false);
    m->MoveTo(2, Polar(5000, -15), false);  // circle 1 inside circle 0
    EXPECT_FALSE(Updated());
    EXPECT_EQ(Radii(), (std::vector<double>{6000, 7000, 9000}));
    // A crossing drag moves the circle, the radial line and the margin with it.
    m->MoveTo(0x800000, Polar(5000, 10), false);
    EXPECT_TRUE(Updated());
    EXPECT_EQ(Radii(), (std::vector<double>{5000, 7000, 9000}));
    EXPECT_EQ(Angles(), (std::vector<double>{355, 10, 90, 105}));
    EXPECT_NEAR(m->GetAngle().GetAngle(), 10, 1e-9);
    // Radial line 1 dragged past the end margin breaks the order.
    m->SetUpdate(false);
    m->MoveTo(0x400000, Polar(9000, 120), false);
    EXPECT_FALSE(Updated());
    // The outer arc can't move inside the last circle.
    m->MoveTo(0x1000001, Polar(6500, 45), false);
    EXPECT_FALSE(Updated());
    m->MoveTo(0x1000001, Polar(10000, 45), false);
    EXPECT_EQ(Radii(), (std::vector<double>{5000, 7000, 10000}));
    m->MoveTo(0xC00000, GPoint3d(100, 100, 0), false);
    ExpectAt(m->GetPoint(0xC00000), 100, 100);
}

TEST_F(CurveTest, TypedSpacingsAndAnglesKeepTheFixPoint) {
    m->AddPoint(0x1400003, Polar(7000, 105));  // 6000, 7000, R 9000
    m->Select(2, GPoint3d(), false);             // fix point on circle 1
    EXPECT_TRUE(m->SetText(0x2800001, u"1500"));
    EXPECT_EQ(Radii(), (std::vector<double>{5500, 7000, 9000}));
    m->Select(0x800000 + 2048 * 1, GPoint3d(), false);  // a crossing on circle 1
    EXPECT_TRUE(m->SetText(0x2800001, u"2000"));
    EXPECT_EQ(Radii(), (std::vector<double>{5000, 7000, 9000}));
    m->Select(0, GPoint3d(), false);  // fix point on circle 0
    EXPECT_TRUE(m->SetText(0x2800001, u"3000"));
    EXPECT_EQ(Radii(), (std::vector<double>{5000, 8000, 10000}));
    EXPECT_FALSE(m->SetText(0x2800001, u"x+"));
    EXPECT_FALSE(m->SetText(0x2800001, u"0"));
    m->Select(2, GPoint3d(), false);
    EXPECT_FALSE(m->SetText(0x2800001, u"9000"));  // circle 0 would pass the centre
    EXPECT_EQ(Radii(), (std::vector<double>{5000, 8000, 10000}));

    m->Select(0x400001, GPoint3d(), false);  // radial line 1 stays
    EXPECT_TRUE(m->SetText(0x2C00000, u"60"));
    EXPECT_EQ(Angles(), (std::vector<double>{15, 30, 90, 105}));
    m->Select(0x400000, GPoint3d(), false);  // radial line 0 stays
    EXPECT_TRUE(m->SetText(0x2C00000, u"30"));
    EXPECT_EQ(Angles(), (std::vector<double>{15, 30, 60, 75}));
    EXPECT_FALSE(m->SetText(0x2C00000, u"350"));
    EXPECT_TRUE(m->SetText(0x2000000, u"X1"));
    EXPECT_EQ(m->GetText(0x2000000), CStringW(u"X1"));
}

TEST_F(CurveTest, MirroringTwiceAndTheFlagInTheRecord) {
    m->Mirroring(*m, GPoint3d(0, 0, 0), GPoint3d(0, 1000, 0), GVector3d(0, 0, 1));
    EXPECT_TRUE(m->IsMirrored());
    // Mirrored across x = 0: the lines at 0 and -90 degrees, margins 15 degrees out.
    EXPECT_EQ(Angles(), (std::vector<double>{255, 270, 0, 15}));
    ExpectAt(m->GetPoint(m->GetFixPointID()), -6000, 0);
    const Bytes stored = Store(*m);
    std::unique_ptr<SCurveCoreLine> back(Make());
    ASSERT_TRUE(Load(stored, *back));
    EXPECT_TRUE(back->IsMirrored());
    m->Mirroring(*m, GPoint3d(0, 0, 0), GPoint3d(0, 1000, 0), GVector3d(0, 0, 1));
    EXPECT_FALSE(m->IsMirrored());
    EXPECT_EQ(Angles(), (std::vector<double>{345, 0, 90, 105}));
    EXPECT_EQ(m->GetFixPointID(), 0x800001u);
}

TEST_F(CurveTest, RecordCurrentAndOlder) {
    m->m_Center = LPoint2d(10, 20, 0);
    const Bytes base = StoreBase(*m);
    const double rad = 3.141592653589793 / 180.0;
    Golden want;
    want.bytes(base).u32(11).f64(10).f64(20).u32(0).count(1).text("A").f64(6000).f64(8000);
    want.count(2).text("1").text("2");
    for (double a : {345.0, 0.0, 90.0, 105.0}) want.f64(SRadian(a).GetRadian());
    const Bytes got = Store(*m);
    ASSERT_EQ(got.size(), want.get().size());
    const Bytes head(got.begin(), got.begin() + static_cast<long>(want.get().size()));
    for (size_t i = 0; i < head.size(); ++i) ASSERT_EQ(head[i], want.get()[i]) << "byte " << i;
    std::unique_ptr<SCurveCoreLine> back(Make());
    ASSERT_TRUE(Load(got, *back));
    EXPECT_EQ(Store(*back), got);
    EXPECT_NEAR(back->m_Angles[0].GetRadian(), 345 * rad, 1e-12);

    Golden v10;
    v10.bytes(base).u32(10).f64(10).f64(20).u32(0).u32(1).text("A").f64(6000).f64(8000).u32(1).text("1")
        .f64(0).f64(0.5).f64(1.0);
    std::unique_ptr<SCurveCoreLine> old(Make());
    ASSERT_TRUE(Load(v10.get(), *old));
    EXPECT_EQ(old->GetRadialSize(), 1);
    EXPECT_DOUBLE_EQ(old->m_Angles[2].GetRadian(), 1.0);
    EXPECT_THROW(Load(Bytes(got.begin(), got.end() - 1), *old), CArchiveException);
}

TEST(CurveDraw, ArcsLinesBubblesAndFocus) {
    platform::gfx::EnsureGuiApplication();
    platform::gfx::SetFixedTextMetrics(true);
    TestWindow w;
    SView plan = MakeView(w, 0, 0.02);
    std::unique_ptr<SCurveCoreLine> m(Make());
    m->New(GPoint3d());
    CRecordingDC dc(800, 600);
    dc.StartRecording();
    m->DrawLineOnly(&dc, plan);
    ASSERT_EQ(dc.Calls().size(), 2u);
    EXPECT_EQ(dc.Calls()[0].name, "PolyPolyline");
    const auto& arc = dc.Calls()[1];
    EXPECT_EQ(arc.name, "Arc");
    // Circle of 6000 at scale 0.02: half side 120 about the device centre.
    EXPECT_EQ(arc.points[0].x, 280);
    EXPECT_EQ(arc.points[1].x, 520);

    dc.ClearCalls();
    m->SetFocus(true);
    m->Draw(&dc, plan, 0);
    int ellipses = 0, red = 0;
    for (const auto& c : dc.Calls()) {
        if (c.name == "Ellipse") {
            ++ellipses;
            EXPECT_EQ(c.points[1].x - c.points[0].x, 24);
        }
        if (c.pen.lopnColor == RGB(255, 0, 0)) ++red;
    }
    EXPECT_EQ(ellipses, 3);  // circle A and two radial lines
    EXPECT_GE(red, 2);       // the radial line and the circle of the fix point
    dc.ClearCalls();
    SView side = MakeView(w, 1);
    m->Draw(&dc, side, 0);
    EXPECT_TRUE(dc.Calls().empty());
    platform::gfx::SetFixedTextMetrics(false);
}
