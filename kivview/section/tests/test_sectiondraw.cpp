// The section pane's drawing: faces or cut edges of the bodies, then the
// crosshair.
#include <gtest/gtest.h>

#include "kivview/document/projectdoc.h"
#include "kivview/scene/tests/scene_fixture.h"
#include "kivview/section/sectiondraw.h"
#include "platform/gfx/dc.h"

using namespace scenetest;

namespace {

TEST(SectionDraw, FacesOrEdgesThenTheCrosshair) {
    platform::gfx::EnsureGuiApplication();
    Building building;
    building.Add(0, MakeBox(GPoint3d(-1000, -1000, -1000), GPoint3d(1000, 1000, 1000)));
    Scene scene;
    scene.buffers = {&building.buffer, nullptr};
    CProjectDoc doc;
    doc.m_ptOrigin = GPoint3d(0, 0, 0);
    scene.SetDocument(&doc);
    scene.m_view = SView(GPoint2d(200, 150), GPoint3d(5, 5, 5), 0.05, 0.0, 0.0);  // front pane
    scene.m_dwFlags = 0;

    const CRect client(0, 0, 400, 300);
    auto draw = [&] {
        CRecordingDC dc(400, 300);
        dc.StartRecording();
        DrawSectionPane(&dc, scene, client);
        return dc.Calls();
    };
    const auto filled = draw();
    EXPECT_NEAR(scene.m_view.GetPointO().x, 0.0, 1e-12);  // the shared origin
    ASSERT_GE(filled.size(), 3u);
    // The crosshair comes last: white dash-dot lines edge to edge.
    const auto& v = filled[filled.size() - 2];
    const auto& h = filled.back();
    EXPECT_EQ(v.name, "LineTo");
    EXPECT_EQ(v.pen.lopnStyle, UINT(PS_DASHDOT));
    EXPECT_EQ(v.pen.lopnColor, RGB(255, 255, 255));
    ASSERT_EQ(v.points.size(), 2u);
    EXPECT_EQ(v.points[0].x, 200);
    EXPECT_EQ(v.points[0].y, 0);
    EXPECT_EQ(v.points[1].y, 300);
    ASSERT_EQ(h.points.size(), 2u);
    EXPECT_EQ(h.points[0].y, 150);
    EXPECT_EQ(h.points[1].x, 400);

    // The box's faces are drawn before it, and the section display draws
    // something else: the edges and the cut.
    EXPECT_GT(filled.size(), 2u);
    scene.m_dwFlags = SPerspectiveScene::kSection;
    const auto framed = draw();
    EXPECT_GT(framed.size(), 2u);
    std::string a, b;
    for (size_t k = 0; k + 2 < filled.size(); ++k) a += filled[k].ToString() + "\n";
    for (size_t k = 0; k + 2 < framed.size(); ++k) b += framed[k].ToString() + "\n";
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.empty());
    EXPECT_FALSE(b.empty());
    scene.SetDocument(nullptr);
}

}  // namespace
