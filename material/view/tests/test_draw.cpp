// Drawing solids, lines and markers into a recording context.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "material/view/tests/solid_fixture.h"
#include "object/lines.h"
#include "object/solids.h"

using viewtest::AddFace;
using viewtest::MakeBox;
using viewtest::TopView;

namespace {

std::vector<platform::gfx::DcCall> Named(const CDC& dc, const char* name) {
    std::vector<platform::gfx::DcCall> out;
    for (const auto& c : dc.Calls())
        if (c.name == name) out.push_back(c);
    return out;
}

bool Same(const POINT& p, const CPoint& q) { return p.x == q.x && p.y == q.y; }

}  // namespace

TEST(ViewDraw, LinesJoinWhereTheyMeetWithinTolerance) {
    const SView view = TopView();
    struct Case {
        double secondStart;
        std::vector<INT> counts;
    } cases[] = {{1.00005, {3}}, {1.0001, {3}}, {1.0002, {2, 2}}};
    for (const Case& c : cases) {
        SLines3d lines;
        lines.Add(SLine3d(GPoint3d(0, 0, 0), GPoint3d(1, 0, 0)));
        lines.Add(SLine3d(GPoint3d(c.secondStart, 0, 0), GPoint3d(2, 0, 0)));
        CRecordingDC dc;
        dc.StartRecording();
        view.DrawLines(dc, lines, nullptr);
        ASSERT_EQ(dc.Calls().size(), 1u);
        EXPECT_EQ(dc.Calls()[0].name, "PolyPolyline");
        EXPECT_EQ(dc.Calls()[0].counts, c.counts) << c.secondStart;
    }
}

TEST(ViewDraw, FacesFacingTheViewerAndBottomHatching) {
    SView view = TopView();
    ASSERT_EQ(view.GetFront().z, 1.0);
    SObject solid;
    GVector3d grazing;
    grazing.x = 0;
    grazing.y = 0;
    grazing.z = 0.0001;  // normal . front is exactly the tolerance
    AddFace(solid, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, grazing);
    SFaceData bottom(kFaceBottom, false);
    AddFace(solid, {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}}, GVector3d(0, 0, 1), bottom);
    SFaceData marked(kFaceSide, true, 0, 0, 3);
    AddFace(solid, {{0, 0, 2}, {10, 0, 2}, {10, 10, 2}}, GVector3d(0, 0, 1), marked);

    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateHatchBrush(HS_FDIAGONAL, RGB(1, 2, 3));
    struct Case {
        bool hatching, allFaces;
        HBRUSH brush;
        std::vector<std::string> names;  // in face order from the last
    } cases[] = {
        {false, false, brush, {"Polyline"}},
        {true, false, brush, {"Polygon"}},
        {true, false, nullptr, {"Polyline"}},
        {true, true, brush, {"Polyline", "Polygon"}},
    };
    for (const Case& c : cases) {
        view.SetHatchingBottom(c.hatching);
        view.SetVisibleAllFaces(c.allFaces);
        CRecordingDC dc;
        HGDIOBJ oldPen = GetCurrentObject(dc, OBJ_PEN);
        dc.StartRecording();
        view.Draw(dc, &solid, pen, brush == c.brush ? brush : nullptr);
        std::vector<std::string> names;
        for (const auto& call : dc.Calls()) names.push_back(call.name);
        EXPECT_EQ(names, c.names) << c.hatching << c.allFaces;
        // Outlines are closed: n + 1 points.
        if (!dc.Calls().empty()) EXPECT_EQ(dc.Calls().back().points.size(), 5u);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), oldPen);
    }
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST(ViewDraw, EdgesInFrontOfTheViewPlaneUpToTheDepth) {
    const SView view = TopView();
    ASSERT_EQ(view.GetVisible(), 2000.0);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    // A tilted triangle from z -5 to 5: edge 1 runs from -5 to 5, edge 2 back.
    {
        SObject solid;
        AddFace(solid, {{0, 0, -5}, {10, 0, 5}, {0, 10, -5}}, GVector3d(-1, 0, 1));
        CRecordingDC dc;
        dc.StartRecording();
        view.DrawFrame(dc, &solid, nullptr, nullptr, pen);
        const auto lines = Named(dc, "LineTo");
        ASSERT_EQ(lines.size(), 2u);
        // From the end at +5 to the crossing, then from the start at +5 to the crossing.
        EXPECT_TRUE(Same(lines[0].points[0], view.GetPoint2d(GPoint3d(10, 0, 5))));
        EXPECT_TRUE(Same(lines[0].points[1], view.GetPoint2d(GPoint3d(5, 0, 0))));
        EXPECT_TRUE(Same(lines[1].points[1], view.GetPoint2d(GPoint3d(5, 5, 0))));
    }
    // Parallel squares at several heights against the depth of 2000.
    struct Case {
        double low, high;
        size_t drawn;
    } cases[] = {// the edge at 2500 alone lies wholly beyond the depth
                 {2100, 2500, 0}, {1900, 2500, 3}, {2000, 2000, 0}, {100, 100, 4}};
    for (const Case& c : cases) {
        SObject solid;
        AddFace(solid, {{0, 0, c.low}, {10, 0, c.low}, {10, 10, c.high}, {0, 10, c.high}}, GVector3d(0, -1, 1));
        CRecordingDC dc;
        dc.StartRecording();
        view.DrawFrame(dc, &solid, nullptr, nullptr, pen);
        EXPECT_EQ(Named(dc, "LineTo").size(), c.drawn) << c.low << "-" << c.high;
    }
    DeleteObject(pen);
}

TEST(ViewDraw, SectionLinesOfMarkedAndUnmarkedFaces) {
    const SView view = TopView();
    SObject solid;
    MakeBox(solid, GPoint3d(0, 0, -10), GPoint3d(100, 50, 10), 5);
    solid.m_faces[2].m_contact = 5;  // touches a part of its own code: left out
    solid.m_faces[3].m_contact = 7;  // touches a higher one: marked pen
    CRecordingDC dc;
    dc.StartRecording();
    view.DrawFrame(&dc, solid);
    const auto polys = Named(dc, "PolyPolyline");
    ASSERT_EQ(polys.size(), 3u);  // faces 3, 4 and 5
    EXPECT_EQ(polys[0].pen.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(polys[1].pen.lopnStyle, static_cast<UINT>(PS_SOLID));
    EXPECT_EQ(polys[0].counts, (std::vector<INT>{2}));
}

TEST(ViewDraw, SolidListsAreCutByTheStraddleTestAndCulled) {
    const SView view = TopView();
    SObjects solids;
    auto* cut = new SObject;
    MakeBox(*cut, GPoint3d(0, 0, -10), GPoint3d(100, 50, 10), 2);
    auto* away = new SObject;  // off the context
    MakeBox(*away, GPoint3d(5000, 0, -10), GPoint3d(5100, 50, 10), 2);
    auto* above = new SObject;  // wholly in front: not cut
    MakeBox(*above, GPoint3d(0, 0, 10), GPoint3d(100, 50, 20), 2);
    solids.Add(cut);
    solids.Add(away);
    solids.Add(above);
    CRecordingDC dc(1024, 768);
    dc.StartRecording();
    view.DrawFrame(&dc, solids);
    // No subtract faces: nothing in the first pass; the cut box gives its four sides.
    EXPECT_EQ(Named(dc, "LineTo").size(), 4u);

    // With a mode, unmarked faces facing the viewer have their edges drawn.
    dc.ClearCalls();
    SView::VisibleParts().SetVisible(0, 2, 1);
    view.DrawFrame(&dc, solids, 0);
    // The lids of both boxes (4 edges each) and the four sides of the cut box.
    EXPECT_EQ(Named(dc, "LineTo").size(), 12u);
    SView::VisibleParts().SetVisible(0, 2, 0);
    dc.ClearCalls();
    view.DrawFrame(&dc, solids, 0);
    EXPECT_TRUE(dc.Calls().empty());
    SView::VisibleParts().Initialize();
    for (INT_PTR i = 0; i < solids.GetSize(); ++i) delete solids.GetAt(i);
}

TEST(ViewDraw, HitMarkers) {
    const SView view = TopView();
    ASSERT_EQ(SView::GetHitSize(), 4);
    const GPoint3d p(10, 20, 0);
    const CPoint q = view.GetPoint2d(p);
    CRecordingDC dc;
    dc.StartRecording();
    view.DrawHitPoint(&dc, p, RGB(255, 0, 0), true, false);
    view.DrawHitPoint(&dc, p, true, true);
    view.DrawHitPoint(&dc, p, RGB(255, 0, 0), false, true);
    ASSERT_EQ(dc.Calls().size(), 3u);
    const RECT r = dc.Calls()[0].rect;
    EXPECT_EQ(r.right - r.left, 9);
    EXPECT_EQ(r.bottom - r.top, 9);
    EXPECT_EQ(r.left, q.x - 4);
    EXPECT_EQ(dc.Calls()[1].name, "Ellipse");
    const auto& ring = dc.Calls()[2];
    EXPECT_EQ(ring.name, "Polyline");
    ASSERT_EQ(ring.points.size(), 37u);  // 36 segments
    EXPECT_TRUE(Same(ring.points[0], CPoint(q.x, q.y - 4)));
    EXPECT_TRUE(Same(ring.points[9], CPoint(q.x + 4, q.y)));
    EXPECT_TRUE(Same(ring.points[36], CPoint(q.x, q.y - 4)));
    // Without a window nothing is drawn and nothing fails.
    view.DrawHitPoint(p, true, false);
}

TEST(ViewDraw, CubeInPlanPaintsThePartsColour) {
    platform::gfx::EnsureGuiApplication();
    const SView view = TopView();
    SObject solid;
    MakeBox(solid, GPoint3d(-100, -100, -50), GPoint3d(100, 100, -10), 3);
    CImageDC dc(1000, 800);
    view.Draw(&dc, solid);
    dc.Flush();
    const QImage image = dc.GetImage();
    const COLORREF c = SView::PartsColor(3, false);
    const QRgb want = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    int found = 0;
    for (int y = 250; y < 550; ++y)
        for (int x = 350; x < 650; ++x)
            if ((image.pixel(x, y) & 0xffffff) == (want & 0xffffff)) ++found;
    EXPECT_GT(found, 100);
}
