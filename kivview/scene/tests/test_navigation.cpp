// Commands, filters, wheel, fitting and drags of the perspective view on
// the scene's state.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "kivview/document/projectdoc.h"
#include "kivview/scene/navigation.h"
#include "scene_fixture.h"

using namespace scenetest;

namespace {

TEST(ViewCommands, DisplayAndColourModesFlagsAndChecks) {
    Scene scene;
    EXPECT_EQ(ExecuteViewCommand(scene, ID_VIEW_WIREFRAME), EViewEffect::kRebuild);
    EXPECT_EQ(scene.m_nDisplayMode, 1);
    EXPECT_EQ(ExecuteViewCommand(scene, ID_VIEW_WIREFRAME), EViewEffect::kNone);  // already
    EXPECT_EQ(GetViewCommandState(scene, ID_VIEW_WIREFRAME, false).check, 1);
    EXPECT_EQ(GetViewCommandState(scene, ID_VIEW_POLYGON, false).check, 0);

    // Choosing a colouring twice returns to colour mode 0.
    scene.m_nColorMode = 2;
    EXPECT_EQ(ExecuteViewCommand(scene, ID_COLOR_PARTS), EViewEffect::kRebuild);
    EXPECT_EQ(scene.m_nColorMode, 1);
    ExecuteViewCommand(scene, ID_COLOR_PARTS);
    EXPECT_EQ(scene.m_nColorMode, 0);
    ExecuteViewCommand(scene, ID_COLOR_SPAN);
    EXPECT_EQ(scene.m_nColorMode, 4);

    const struct { UINT id; DWORD flag; EViewEffect effect; } flags[] = {
        {ID_VIEW_ALL_FACES, 0x400, EViewEffect::kRebuild},   {ID_VIEW_GRID_LINES, 0x001, EViewEffect::kRepaint},
        {ID_VIEW_GROUND_LINE, 0x002, EViewEffect::kRepaint}, {ID_VIEW_PERSPECTIVE, 0x080, EViewEffect::kRepaint},
        {ID_VIEW_FOG, 0x200, EViewEffect::kRepaint},
        {ID_FILTER_SUB_BASE, 0x008, EViewEffect::kRefreshAttributes},
        {ID_FILTER_EXCAVATION, 0x010, EViewEffect::kRefreshAttributes},
        {ID_FILTER_BACK_FILL, 0x020, EViewEffect::kRefreshAttributes},
        {ID_FILTER_HEAP_FILL, 0x040, EViewEffect::kRefreshAttributes},
    };
    for (const auto& f : flags) {
        const DWORD before = scene.m_dwFlags;
        EXPECT_EQ(ExecuteViewCommand(scene, f.id), f.effect) << f.id;
        EXPECT_EQ(scene.m_dwFlags ^ before, f.flag) << f.id;
        EXPECT_EQ(GetViewCommandState(scene, f.id, false).check, (scene.m_dwFlags & f.flag) ? 1 : 0) << f.id;
    }
    EXPECT_FALSE(GetViewCommandState(scene, ID_VIEW_PERSPECTIVE, true).enabled);
    EXPECT_FALSE(GetViewCommandState(scene, ID_CUT, false).enabled);
    EXPECT_FALSE(GetViewCommandState(scene, ID_NAV_SELECT, false).enabled);

    const double size = scene.m_view.GetSize();
    EXPECT_EQ(ExecuteViewCommand(scene, ID_ZOOM_IN), EViewEffect::kRepaint);
    EXPECT_NEAR(scene.m_view.GetSize(), size * std::sqrt(2.0), 1e-12);
    ExecuteViewCommand(scene, ID_ZOOM_OUT);
    EXPECT_NEAR(scene.m_view.GetSize(), size, 1e-12);
    EXPECT_EQ(ExecuteViewCommand(scene, ID_ZOOM_ALL), EViewEffect::kFitAll);
}

TEST(ViewCommands, PartFiltersCycleAndTheirChecks) {
    Scene scene;
    // A single part button: shown -> translucent -> hidden -> shown.
    const int seq[] = {1, 0, 2};
    const int checks[] = {2, 0, 1};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(ExecuteViewCommand(scene, ID_PARTS_FIRST + 5), EViewEffect::kRefreshAttributes);
        EXPECT_EQ(scene.m_aPartState[5], seq[k]);
        EXPECT_EQ(GetViewCommandState(scene, ID_PARTS_FIRST + 5, false).check, checks[k]);
    }
    ExecuteViewCommand(scene, ID_PARTS_LAST);
    EXPECT_EQ(scene.m_aPartState[127], 1);
    EXPECT_EQ(GetViewCommandState(scene, ID_PARTS_ALL, false).check, 2);     // mixed
    EXPECT_EQ(GetViewCommandState(scene, ID_PARTS_OTHERS, false).check, 2);

    // "All parts" takes code 0's next state to all codes.
    ExecuteViewCommand(scene, ID_PARTS_ALL);
    for (int s : scene.m_aPartState) EXPECT_EQ(s, 1);
    EXPECT_EQ(GetViewCommandState(scene, ID_PARTS_ALL, false).check, 2);  // all translucent
    ExecuteViewCommand(scene, ID_PARTS_ALL);
    ExecuteViewCommand(scene, ID_PARTS_ALL);
    for (int s : scene.m_aPartState) EXPECT_EQ(s, 2);
    EXPECT_EQ(GetViewCommandState(scene, ID_PARTS_ALL, false).check, 1);

    // "Other parts" from all shown hides codes 10..127, then translucent, then shown.
    const int others[] = {0, 1, 2};
    for (int want : others) {
        ExecuteViewCommand(scene, ID_PARTS_OTHERS);
        for (int k = 0; k < 128; ++k) EXPECT_EQ(scene.m_aPartState[k], k < 10 ? 2 : want) << k;
        EXPECT_EQ(GetViewCommandState(scene, ID_PARTS_OTHERS, false).check, want == 2 ? 1 : 0);
    }
}

TEST(ViewWheel, ScaleFactorAndViewDistanceKeptInRange) {
    EXPECT_DOUBLE_EQ(WheelScaleFactor(120), 1.1);
    EXPECT_DOUBLE_EQ(WheelScaleFactor(-240), 0.8);
    EXPECT_DOUBLE_EQ(WheelScaleFactor(-120 * 20), 0.1);  // never below 0.1
    EXPECT_DOUBLE_EQ(WheelViewDistance(500, 120), 525);
    EXPECT_DOUBLE_EQ(WheelViewDistance(990, 120 * 5), 1000);
    EXPECT_DOUBLE_EQ(WheelViewDistance(110, -120 * 50), 100);

    Scene scene;
    scene.m_view.SetSize(2.0);
    ApplyWheel(scene, 120, false, false);
    EXPECT_DOUBLE_EQ(scene.m_view.GetSize(), 2.2);
    EXPECT_DOUBLE_EQ(scene.m_dViewDistance, 500);
    ApplyWheel(scene, -120, true, false);
    EXPECT_DOUBLE_EQ(scene.m_dViewDistance, 475);
    for (int i = 0; i < 200; ++i) ApplyWheel(scene, i % 3 ? 600 : -1200, false, true);
    EXPECT_GE(scene.m_dViewDistance, 100);
    EXPECT_LE(scene.m_dViewDistance, 1000);
    EXPECT_DOUBLE_EQ(scene.m_view.GetSize(), 2.2);
}

TEST(ViewFit, FitAllCentresAndScalesToTheLargestExtent) {
    Building building;
    building.Add(0, MakeBox(GPoint3d(0, 0, 0), GPoint3d(1000, 2000, 500)));
    building.Add(0, MakeBox(GPoint3d(3000, 0, -500), GPoint3d(4000, 1000, 0)));
    building.Add(4, MakeBox(GPoint3d(-90000, 0, 0), GPoint3d(0, 1, 1)));  // earth does not count
    Scene scene;
    CProjectDoc doc;
    scene.buffers = {nullptr, &building.buffer};
    ASSERT_TRUE(FitAll(scene, doc, 800, 600));
    EXPECT_NEAR(doc.m_ptOrigin.x, 2000, 1e-9);
    EXPECT_NEAR(doc.m_ptOrigin.y, 1000, 1e-9);
    EXPECT_NEAR(doc.m_ptOrigin.z, 0, 1e-9);
    EXPECT_DOUBLE_EQ(doc.m_dBaseScale, 600.0 / 4000.0);
    EXPECT_DOUBLE_EQ(scene.m_view.GetSize(), 600.0 / 4000.0 * 0.8);

    // Nothing shown: nothing changes.
    Scene empty;
    empty.buffers = {nullptr};
    doc.m_ptOrigin = GPoint3d(1, 2, 3);
    EXPECT_FALSE(FitAll(empty, doc, 800, 600));
    EXPECT_NEAR(doc.m_ptOrigin.x, 1, 1e-12);
}

TEST(ViewFit, ZoomToAreaOverEmptySpaceTargetsTheWorldOrigin) {
    Building building;
    building.Add(0, MakeBox(GPoint3d(-500, -500, 0), GPoint3d(500, 500, 1000)));
    Scene scene;
    scene.buffers = {&building.buffer};
    // The plan camera looks down; its plane centre (400, 300) is over the box.
    scene.m_view = SView(GPoint2d(400, 300), GPoint3d(0, 0, 5000), 0.1);
    GPoint3d origin(7, 7, 7);
    ZoomToArea(scene, origin, CRect(380, 280, 420, 320), 800, 600);
    EXPECT_NEAR(origin.z, 1000, 1e-6);
    EXPECT_NEAR(scene.m_view.GetSize(), 0.1 * 15, 1e-12);

    scene.m_view = SView(GPoint2d(400, 300), GPoint3d(0, 0, 5000), 0.1);
    ZoomToArea(scene, origin, CRect(0, 0, 40, 60), 800, 600);  // far beside the box
    EXPECT_NEAR(origin.x, 0, 1e-12);
    EXPECT_NEAR(origin.y, 0, 1e-12);
    EXPECT_NEAR(origin.z, 0, 1e-12);
    EXPECT_NEAR(scene.m_view.GetSize(), 0.1 * 10, 1e-12);
    // An empty rectangle leaves the scale.
    ZoomToArea(scene, origin, CRect(5, 5, 5, 5), 800, 600);
    EXPECT_NEAR(scene.m_view.GetSize(), 1.0, 1e-12);
}

TEST(ViewDrag, RotateMoveClickZoneAndCancel) {
    SView camera(GPoint2d(400, 300), GPoint3d(), 0.5, 30.0, -60.0);
    GPoint3d origin(100, 200, 300);
    SViewDrag drag;

    // Inside the click zone nothing happens; ending it is a click (hint 1).
    drag.Begin(SViewDrag::kRotate, CPoint(10, 10), camera, origin);
    EXPECT_FALSE(drag.Move(CPoint(13, 7), camera, origin));
    EXPECT_TRUE(drag.IsPending());
    SViewDrag::SEnd end = drag.End();
    EXPECT_TRUE(end.refreshAttributes);
    EXPECT_FALSE(end.refreshRepaint);
    EXPECT_NEAR(camera.GetX().GetAngle(), 30.0, 1e-9);

    // Rotating: half a degree a pixel; X follows x, Y against y.
    drag.Begin(SViewDrag::kRotate, CPoint(10, 10), camera, origin);
    EXPECT_TRUE(drag.Move(CPoint(30, 10), camera, origin));
    EXPECT_TRUE(drag.Move(CPoint(30, 20), camera, origin));
    EXPECT_NEAR(camera.GetX().GetAngle(), 40.0, 1e-9);
    EXPECT_NEAR(camera.GetY().GetAngle(), 295.0, 1e-9);
    EXPECT_EQ(drag.Cancel(camera, origin), SViewDrag::kRotate);
    EXPECT_NEAR(camera.GetX().GetAngle(), 30.0, 1e-9);
    EXPECT_NEAR(camera.GetY().GetAngle(), 300.0, 1e-9);
    EXPECT_FALSE(drag.IsActive());

    // Moving: the origin follows the plane points against the mouse.
    drag.Begin(SViewDrag::kMove, CPoint(0, 0), camera, origin);
    drag.Move(CPoint(50, 0), camera, origin);
    drag.Move(CPoint(80, 40), camera, origin);
    const GPoint3d moved = origin;
    EXPECT_GT(std::abs(moved.x - 100) + std::abs(moved.y - 200) + std::abs(moved.z - 300), 10.0);
    end = drag.End();
    EXPECT_TRUE(end.refreshRepaint);
    drag.Begin(SViewDrag::kMove, CPoint(0, 0), camera, origin);
    drag.Move(CPoint(60, 60), camera, origin);
    EXPECT_EQ(drag.Cancel(camera, origin), SViewDrag::kMove);
    EXPECT_NEAR(origin.x, moved.x, 1e-9);
    EXPECT_NEAR(origin.y, moved.y, 1e-9);
    EXPECT_NEAR(origin.z, moved.z, 1e-9);

    // A rectangle drag asks for the context menu and gives its rectangle.
    drag.Begin(SViewDrag::kRectangle, CPoint(50, 60), camera, origin);
    drag.Move(CPoint(20, 90), camera, origin);
    EXPECT_EQ(drag.GetRect(), CRect(20, 60, 50, 90));
    end = drag.End();
    EXPECT_TRUE(end.contextMenu);
    EXPECT_TRUE(end.dragged);
    EXPECT_EQ(drag.Cancel(camera, origin), SViewDrag::kNone);
}

// The focus rectangle's dotted outline: every pixel on the edge, each once,
// every other one along the way round; nothing for an empty rectangle.
TEST(ViewDrag, FocusRectPixelsDotTheEdgeOnce) {
    const struct {
        CRect rect;
        size_t count;
    } cases[] = {
        {CRect(10, 10, 20, 15), 13},  // 26 edge pixels
        {CRect(5, 5, 6, 9), 2},       // one column of 4
        {CRect(5, 5, 9, 6), 2},       // one row of 4
        {CRect(0, 0, 1, 1), 1},
        {CRect(3, 3, 3, 8), 0},
        {CRect(10, 10, 5, 5), 0},
    };
    for (const auto& c : cases) {
        const std::vector<CPoint> pixels = FocusRectPixels(c.rect);
        EXPECT_EQ(pixels.size(), c.count) << c.rect.left << "," << c.rect.top;
        std::set<std::pair<LONG, LONG>> seen;
        for (const CPoint& p : pixels) {
            EXPECT_TRUE(seen.insert({p.x, p.y}).second) << "twice: " << p.x << "," << p.y;
            const bool onEdge = p.x == c.rect.left || p.x == c.rect.right - 1 || p.y == c.rect.top ||
                                p.y == c.rect.bottom - 1;
            EXPECT_TRUE(onEdge && p.x >= c.rect.left && p.x < c.rect.right && p.y >= c.rect.top &&
                        p.y < c.rect.bottom);
        }
    }
    // Dotted: no two neighbours along the top edge.
    const std::vector<CPoint> pixels = FocusRectPixels(CRect(10, 10, 20, 15));
    for (size_t i = 1; i < pixels.size(); ++i) {
        if (pixels[i].y == 10 && pixels[i - 1].y == 10) {
            EXPECT_EQ(pixels[i].x - pixels[i - 1].x, 2);
        }
    }
}

}  // namespace

namespace {

TEST(SpanFilter, TextAndSelection) {
    CProjectDoc doc;
    EXPECT_TRUE(SpanFilterText(doc).IsEmpty());
    for (const char16_t* name : {u"1工区", u"2工区", u"3工区"}) doc.m_aSpans.Add(CProjectDoc::Span(CStringW(name)));
    EXPECT_EQ(SpanFilterText(doc), CStringW(u"全スパン"));
    EXPECT_TRUE(SelectSpanFilter(doc, 1));
    EXPECT_EQ(SpanFilterText(doc), CStringW(u"2工区"));
    EXPECT_FALSE(SelectSpanFilter(doc, 1));  // nothing changed
    doc.m_aSpans[2].m_bVisible = true;
    EXPECT_EQ(SpanFilterText(doc), CStringW(u"複数のスパン"));
    EXPECT_TRUE(SelectSpanFilter(doc, 3));  // all
    EXPECT_EQ(SpanFilterText(doc), CStringW(u"全スパン"));
    EXPECT_FALSE(SelectSpanFilter(doc, 4));  // the dialog's item: the caller's
    for (int i = 0; i < 3; ++i) doc.m_aSpans[i].m_bVisible = false;
    EXPECT_TRUE(SpanFilterText(doc).IsEmpty());
}

}  // namespace
