// Straight core lines: creation, handles, adding and removing lines, typed
// spacings, dragging ends and sides, mirroring, the stored record in its
// three versions, hit tests and drawing.
#include <gtest/gtest.h>

#include "material/element/materials.h"
#include "material/grid/coreline.h"
#include "material/grid/tests/grid_testenv.h"
#include "platform/core/exceptions.h"

#include <QImage>

using namespace gridtest;

namespace {

SStraightCoreLine* Make() {
    return static_cast<SStraightCoreLine*>(RUNTIME_CLASS(SStraightCoreLine)->CreateObject());
}

struct CoreLineTest : ::testing::Test {
    std::unique_ptr<SStraightCoreLine> m{Make()};
    void SetUp() override { m->New(GPoint3d(1000, 2000, 0)); }
    std::vector<double> Spacings() const { return Items(m->GetSpacings()); }
    bool Updated() const { return (m->m_dwState & SMaterial::kUpdated) != 0; }
};

}  // namespace

TEST_F(CoreLineTest, NewSetHandlesAndFactory) {
    EXPECT_EQ(m->GetLineSize(), 2);
    EXPECT_EQ(Spacings(), (std::vector<double>{5000, 6000, 5000}));
    EXPECT_EQ(m->GetText(0x2000000), CStringW(u"1"));
    EXPECT_EQ(m->GetText(0x2000001), CStringW(u"2"));
    EXPECT_EQ(m->GetText(0x2000002), CStringW(u"6000"));
    EXPECT_EQ(m->GetText(0x2000003), CStringW());
    EXPECT_EQ(m->GetFixPointID(), 1u);
    ExpectAt(m->GetPoint(0), 1000, 2000);
    ExpectAt(m->GetPoint(1), 1000, 12000);
    ExpectAt(m->GetPoint(3), 7000, 12000);
    EXPECT_DOUBLE_EQ(m->GetTotalWidth(), 6000);
    EXPECT_EQ(m->GetBaseParts(), 1);
    EXPECT_FALSE(m->SetParts(3));
    EXPECT_TRUE(m->SetFloorID(4));
    EXPECT_EQ(m->GetFloorID(), 0x7fffffffu);

    EXPECT_EQ(Items(m->GetIDs(0, 5)), (std::vector<DWORD>{0, 1, 2, 3, 0x1000000, 0x1000001, 0x1000002, 0x1000003,
                                                          0x2000000, 0x2000001, 0x2000002, 0x3000000}));
    EXPECT_EQ(Items(m->GetIDs(3, 3)), (std::vector<DWORD>{0x2000000, 0x2000001, 0x2000002}));
    EXPECT_TRUE(m->GetIDs(1, 5).IsEmpty());
    EXPECT_TRUE(m->GetIDs(2, 0).IsEmpty());
    const std::vector<DWORD> tail{32778, 32779, 32780, 32781, 32782};
    auto menu = [&](DWORD id) { return Items(m->GetMenuIDs(id)); };
    EXPECT_EQ(menu(3), (std::vector<DWORD>{32801, 32778, 32779, 32780, 32781, 32782}));
    EXPECT_EQ(menu(0x1000001), (std::vector<DWORD>{32800, 32778, 32779, 32780, 32781, 32782}));
    EXPECT_EQ(menu(0x1000002), tail);
    EXPECT_EQ(menu(0x3000000), tail);

    // Lines: sides through all ends, outer lines at the margins.
    const GFrame3d start = m->GetLine(0x1000000), outer = m->GetLine(0x1000003);
    ASSERT_EQ(start.GetSize(), 2);
    EXPECT_FALSE(start.IsLoop());
    ExpectAt(start.GetPoint(0), -4000, 2000);
    ExpectAt(start.GetPoint(1), 12000, 2000);
    ExpectAt(outer.GetPoint(0), 12000, 2000);
    ExpectAt(outer.GetPoint(1), 12000, 12000);
    EXPECT_EQ(m->GetLine(0x1000004).GetSize(), 0);

    GPoints2d fixed;
    EXPECT_EQ(m->GetFixPoints(fixed, 2), 1);
    EXPECT_NEAR(fixed[0].y, 12000, 1e-9);

    SArray<GFrame2d> frames;
    EXPECT_EQ(m->GetCenterline(frames), 2);
    EXPECT_NEAR(frames[1].GetPoint(0).x, 7000, 1e-9);
    const SRect2d r = m->GetEncloseRect();
    EXPECT_NEAR(r.left, 1000, 1e-9);
    EXPECT_NEAR(r.right, 7000, 1e-9);
    EXPECT_NEAR(r.bottom, 12000, 1e-9);

    SMaterials ms;
    std::unique_ptr<SMaterial> made(ms.MakeMaterial(1, 0, 0x7fffffff, 0x7fffffff));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(SStraightCoreLine)));
    EXPECT_EQ(SMaterials::GetMaterialClass(1), RUNTIME_CLASS(SCoreLine));
}

TEST_F(CoreLineTest, LocatingPointsAmongTheLines) {
    struct Case {
        double x, y;
        int index;
        double distance;
        bool inside;
    } cases[] = {
        {500, 5000, 0, 4500, true},       // before line 0, inside the leading margin
        {-5000, 5000, 0, -1000, false},  // beyond the leading margin
        {3000, 5000, 1, 2000, true},     // between the lines
        {9000, 5000, 2, 2000, true},     // trailing margin
        {13000, 5000, 3, 1000, false},   // beyond the trailing margin
        {3000, 13000, 1, 2000, false},   // past the end side
    };
    for (const Case& c : cases) {
        int index = -1;
        double distance = 0;
        EXPECT_EQ(m->HowLong(index, distance, GPoint3d(c.x, c.y, 0)), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(index, c.index) << c.x;
        EXPECT_NEAR(distance, c.distance, 1e-9) << c.x;
    }
}

TEST_F(CoreLineTest, AddingLinesBetweenBeforeAndAfter) {
    EXPECT_TRUE(m->AddPoint(0x1000001, GPoint3d(3000, 7000, 0)));
    EXPECT_EQ(Spacings(), (std::vector<double>{5000, 2000, 4000, 5000}));
    EXPECT_EQ(m->GetText(0x2000001), CStringW(u"1'"));
    EXPECT_EQ(m->GetFixPointID(), 3u);

    // Before line 0, even beyond the leading margin: the new line 0 is there.
    EXPECT_TRUE(m->AddPoint(0x1000000, GPoint3d(-6000, 7000, 0)));
    EXPECT_EQ(Spacings(), (std::vector<double>{5000, 7000, 2000, 4000, 5000}));
    EXPECT_EQ(m->GetText(0x2000000), CStringW(u"1'"));
    ExpectAt(m->GetPoint(0), -6000, 2000);
    EXPECT_EQ(m->GetFixPointID(), 0u);

    // After the last line within the trailing margin: the next name.
    m->m_Labels[3] = u"X9";
    EXPECT_TRUE(m->AddPoint(0x1000000, GPoint3d(9000, 7000, 0)));
    EXPECT_EQ(m->GetText(0x2000004), CStringW(u"X10"));
    EXPECT_EQ(Spacings(), (std::vector<double>{5000, 7000, 2000, 4000, 2000, 5000}));
    EXPECT_EQ(m->GetFixPointID(), 8u);

    m->SetUpdate(false);
    EXPECT_FALSE(m->AddPoint(0x1000000, GPoint3d(20000, 7000, 0)));  // beyond the trailing margin
    EXPECT_FALSE(m->AddPoint(0x1000002, GPoint3d(3000, 7000, 0)));   // not a side
    EXPECT_FALSE(Updated());
    // Adding through Select with the control key gives the new fix point.
    EXPECT_EQ(m->Select(0x1000001, GPoint3d(4000, 7000, 0), true), 7u);
}

TEST_F(CoreLineTest, RemovingLinesDownToOne) {
    EXPECT_TRUE(m->RemovePoint(1, GPoint3d()));
    EXPECT_EQ(m->GetLineSize(), 1);
    EXPECT_EQ(Spacings(), (std::vector<double>{5000, 5000}));
    ExpectAt(m->GetPoint(0), 7000, 2000);
    EXPECT_EQ(m->GetText(0x2000000), CStringW(u"2"));
    EXPECT_EQ(m->GetFixPointID(), 1u);
    m->SetUpdate(false);
    EXPECT_FALSE(m->RemovePoint(0, GPoint3d()));
    EXPECT_FALSE(Updated());

    // Three lines: removing the middle merges the gaps; removing the last
    // keeps the trailing margin.
    m->New(GPoint3d());
    m->AddPoint(0x1000000, GPoint3d(2000, 0, 0));
    EXPECT_EQ(m->Select(2, GPoint3d(), true), 0x7fffffffu);
    EXPECT_EQ(Spacings(), (std::vector<double>{5000, 6000, 5000}));
    m->AddPoint(0x1000000, GPoint3d(8000, 0, 0));
    EXPECT_TRUE(m->RemovePoint(5, GPoint3d()));
    EXPECT_EQ(Spacings(), (std::vector<double>{5000, 6000, 5000}));
    EXPECT_EQ(m->GetFixPointID(), 3u);
}

TEST_F(CoreLineTest, TypedSpacingKeepsTheFixPointsLine) {
    m->Select(3, GPoint3d(), false);  // fix point on line 1
    EXPECT_TRUE(m->SetText(0x2000002, u"2*1500"));
    EXPECT_EQ(Spacings(), (std::vector<double>{5000, 3000, 5000}));
    ExpectAt(m->GetPoint(2), 7000, 2000);
    ExpectAt(m->GetPoint(0), 4000, 2000);

    m->Select(0, GPoint3d(), false);  // fix point on line 0
    EXPECT_TRUE(m->SetText(0x2000002, u"1000+1000"));
    ExpectAt(m->GetPoint(0), 4000, 2000);
    ExpectAt(m->GetPoint(2), 6000, 2000);

    // Bad values change nothing but still answer true.
    for (const char16_t* bad : {u"abc", u"0", u"-5", u""}) {
        EXPECT_TRUE(m->SetText(0x2000002, bad));
        EXPECT_EQ(Spacings(), (std::vector<double>{5000, 2000, 5000})) << CStringA(bad).GetString();
    }
    EXPECT_TRUE(m->SetText(0x2000000, u""));
    EXPECT_EQ(m->GetText(0x2000000), CStringW());
}

TEST_F(CoreLineTest, DraggingSidesOuterLinesAndEnds) {
    // The end side dragged past the start side turns the set round.
    EXPECT_EQ(m->MoveTo(0x1000001, GPoint3d(0, -3000, 0), false), 0x1000001u);
    EXPECT_EQ(m->GetText(0x2000000), CStringW(u"2"));
    EXPECT_EQ(m->GetText(0x2000001), CStringW(u"1"));
    EXPECT_NEAR(m->GetAngle().GetAngle(), 180.0, 1e-9);
    ExpectAt(m->GetPoint(0), 7000, 2000);
    ExpectAt(m->GetPoint(1), 7000, -3000);
    ExpectAt(m->GetPoint(2), 1000, 2000);

    // The start side between the sides only shortens the lines.
    m->m_Angle = SRadian(0.0);  // a new set takes the current angle
    m->New(GPoint3d(1000, 2000, 0));
    m->MoveTo(0x1000000, GPoint3d(5000, 4000, 0), false);
    ExpectAt(m->GetPoint(0), 1000, 4000);
    EXPECT_EQ(m->GetText(0x2000000), CStringW(u"1"));

    // Dropping a side onto the other changes nothing, not even the mark.
    m->SetUpdate(false);
    m->MoveTo(0x1000001, GPoint3d(3000, 4000, 0), false);
    EXPECT_FALSE(Updated());
    ExpectAt(m->GetPoint(1), 1000, 12000);

    // Outer lines set the margins.
    m->MoveTo(0x1000002, GPoint3d(-1000, 5000, 0), false);
    m->MoveTo(0x1000003, GPoint3d(15000, 5000, 0), false);
    EXPECT_EQ(Spacings(), (std::vector<double>{2000, 6000, 8000}));
    m->MoveTo(0x1000003, GPoint3d(9000, 5000, 0), false);
    EXPECT_EQ(Spacings(), (std::vector<double>{2000, 6000, 2000}));

    // An end dragged turns every line about the other end of its line.
    m->New(GPoint3d());
    m->MoveTo(1, GPoint3d(-10000, 0, 0), false);
    EXPECT_NEAR(m->GetAngle().GetAngle(), 90.0, 1e-9);
    ExpectAt(m->GetPoint(1), -10000, 0);
    ExpectAt(m->GetPoint(2), 0, 6000);
    // Onto the other end of the line: nothing turns.
    m->MoveTo(1, GPoint3d(0, 0, 0), false);
    ExpectAt(m->GetPoint(1), -10000, 0);
    // Moving the whole set by its fix point.
    m->Select(0, GPoint3d(), false);
    m->MoveTo(0x3000000, GPoint3d(100, 200, 0), false);
    ExpectAt(m->GetPoint(0), 100, 200);
}

TEST_F(CoreLineTest, MirroringReversesAndKeepsTheFixPoint) {
    m->Select(1, GPoint3d(), false);
    m->Mirroring(*m, GPoint3d(0, 0, 0), GPoint3d(0, 1, 0), GVector3d(0, 0, 1));
    // Mirrored across x = 0: lines at x = -1000 and -7000, labels reversed.
    ExpectAt(m->GetPoint(0), -7000, 2000);
    ExpectAt(m->GetPoint(2), -1000, 2000);
    EXPECT_EQ(m->GetText(0x2000000), CStringW(u"2"));
    EXPECT_EQ(m->GetFixPointID(), 3u);  // the old fix point (-1000, 12000)
    ExpectAt(m->GetPoint(3), -1000, 12000);
    // A line of no length mirrors nothing.
    m->Mirroring(*m, GPoint3d(5, 5, 0), GPoint3d(5, 5, 0), GVector3d(0, 0, 1));
    ExpectAt(m->GetPoint(0), -7000, 2000);

    m->SetAngle(SRadian(90.0), GPoint3d(0, 0, 0));
    EXPECT_NEAR(m->GetAngle().GetAngle(), 90.0, 1e-9);
}

TEST_F(CoreLineTest, RecordsOfThreeVersions) {
    m->m_Start = LPoint2d(1.5, 2.5, 1);
    m->m_End = LPoint2d(3.5, 4.5, 0);
    m->m_Labels[1] = u"通";
    const Bytes base = StoreBase(*m);
    const Bytes want = Golden()
                           .bytes(base)
                           .u32(12)
                           .f64(1.5).f64(2.5).u32(1)
                           .f64(3.5).f64(4.5).u32(0)
                           .count(2).text("1").text("\x92\xCA")
                           .f64(5000).f64(6000).f64(5000);
    const Bytes got = Store(*m);
    EXPECT_EQ(got, want);
    std::unique_ptr<SStraightCoreLine> back(Make());
    ASSERT_TRUE(Load(got, *back));
    EXPECT_EQ(Store(*back), got);
    EXPECT_EQ(back->GetText(0x2000001), CStringW(u"通"));

    // Version 11: the same points, a plain u32 count.
    const Bytes v11 = Golden().bytes(base).u32(11).f64(1.5).f64(2.5).u32(1).f64(3.5).f64(4.5).u32(0)
                          .u32(1).text("A").f64(100).f64(200);
    std::unique_ptr<SStraightCoreLine> old(Make());
    ASSERT_TRUE(Load(v11, *old));
    EXPECT_EQ(old->m_Start.id, 1u);
    EXPECT_EQ(Items(old->GetSpacings()), (std::vector<double>{100, 200}));
    // Version 10: plain points on base 0.
    const Bytes v10 = Golden().bytes(base).u32(10).f64(1.5).f64(2.5).f64(3.5).f64(4.5)
                          .u32(1).text("A").f64(100).f64(200);
    ASSERT_TRUE(Load(v10, *old));
    EXPECT_EQ(old->m_Start.id, 0u);
    EXPECT_EQ(old->m_End.id, 0u);
    EXPECT_DOUBLE_EQ(old->m_End.y, 4.5);

    // Truncated records and counts past the data raise.
    EXPECT_THROW(Load(Bytes(got.begin(), got.end() - 3), *old), CArchiveException);
    const Bytes huge = Golden().bytes(base).u32(11).f64(0).f64(0).u32(0).f64(0).f64(0).u32(0).u32(0x7FFFFFF0);
    EXPECT_THROW(Load(huge, *old), CArchiveException);
}

TEST(CoreLineHit, PointAndRectangleByViewType) {
    TestWindow w;
    std::unique_ptr<SStraightCoreLine> m(Make());
    m->New(GPoint3d(0, 0, 0));
    SView plan = MakeView(w, 0, 0.01);
    // World (0, 5000) is device (400, 250).
    const GPoint2d d = plan.GetPoint2d(GPoint3d(0, 5000, 0));
    EXPECT_EQ(m->IsHit(plan, CPoint(GeomRound(d.x) + 2, GeomRound(d.y))), 0x3000000u);
    EXPECT_EQ(m->IsHit(plan, CPoint(GeomRound(d.x) + 30, GeomRound(d.y))), 0x7fffffffu);
    EXPECT_TRUE(m->IsHit(plan, CRect(0, 0, 800, 600)));
    EXPECT_FALSE(m->IsHit(plan, CRect(0, 0, 430, 600)));
    SView side = MakeView(w, 1, 0.01);
    EXPECT_FALSE(m->IsHit(side, CRect(-10000, -10000, 10000, 10000)));
}

TEST(CoreLineDraw, BubblesPensAndTheFocusLine) {
    platform::gfx::EnsureGuiApplication();
    platform::gfx::SetFixedTextMetrics(true);
    TestWindow w;
    SView plan = MakeView(w, 0, 0.02);
    std::unique_ptr<SStraightCoreLine> m(Make());
    m->New(GPoint3d(-3000, -5000, 0));  // lines at x -3000 and 3000 from y -5000 to 5000
    CRecordingDC dc(800, 600);
    dc.StartRecording();
    m->Draw(&dc, plan, 1);
    std::vector<platform::gfx::DcCall> ellipses, lines;
    for (const auto& c : dc.Calls()) {
        if (c.name == "Ellipse") ellipses.push_back(c);
        if (c.name == "LineTo" && c.pen.lopnStyle == static_cast<UINT>(PS_DASHDOT)) lines.push_back(c);
    }
    ASSERT_EQ(ellipses.size(), 2u);
    // Label bubbles of radius 12 centred 45 device units beyond the line ends:
    // line end (-3000, 5000) is device (340, 400), the label at (340, 445).
    const CRect label = m->GetTextRect(0x2000000, plan);
    EXPECT_EQ(ellipses[1].points[0].x, label.CenterPoint().x - 12);
    EXPECT_EQ(ellipses[1].points[1].x - ellipses[1].points[0].x, 24);
    EXPECT_NEAR(label.CenterPoint().x, 340, 1);
    EXPECT_NEAR(label.CenterPoint().y, 445, 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].pen.lopnColor & 0xFFFFFF, SView::PartsColor(1, false) & 0xFFFFFF);

    // With the focus the line of the fix point is red, and the editing lines dotted.
    dc.ClearCalls();
    m->SetFocus(true);
    m->Draw(&dc, plan, 1);
    int red = 0, dotted = 0, boxes = 0;
    for (const auto& c : dc.Calls()) {
        if (c.name == "LineTo" && c.pen.lopnColor == RGB(255, 0, 0)) ++red;
        if (c.name == "LineTo" && c.pen.lopnStyle == static_cast<UINT>(PS_DOT)) ++dotted;
        if (c.name == "Rectangle") ++boxes;
    }
    EXPECT_EQ(red, 1);
    EXPECT_EQ(dotted, 4);
    EXPECT_EQ(boxes, 1);

    // The same on an image: red pixels on the focus line at x 340.
    CImageDC image(800, 600);
    m->Draw(&image, plan, 1);
    image.Flush();
    const QImage pixels = image.GetImage();
    int redPixels = 0;
    for (int y = 210; y < 390; ++y)
        if ((pixels.pixel(340, y) & 0xFFFFFF) == 0xFF0000) ++redPixels;
    EXPECT_GT(redPixels, 60);
    // An elevation shows them only when its X angle is the set's angle (or
    // turned half round) and its plane cuts the lines.
    SView side = MakeView(w, 1, 0.02);
    dc.ClearCalls();
    m->Draw(&dc, side, 1);
    EXPECT_FALSE(dc.Calls().empty());
    side.SetX(SRadian(90.0));
    dc.ClearCalls();
    m->Draw(&dc, side, 1);
    EXPECT_TRUE(dc.Calls().empty());
    platform::gfx::SetFixedTextMetrics(false);
}
