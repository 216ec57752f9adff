// Cutting the box of a dragged rectangle out of the bodies.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "kivview/buffer/setupprogress.h"
#include "kivview/document/projectdoc.h"
#include "kivview/scene/tests/scene_fixture.h"
#include "kivview/scene/navigation.h"
#include "kivview/section/sectioncut.h"
#include "material/view/view.h"
#include "object/solid.h"

using namespace scenetest;

namespace {

struct Progress : ISetupProgress {
    int lower = -1, upper = -1;
    std::vector<int> positions;
    void SetRange(int l, int u) override { lower = l, upper = u; }
    void SetPos(int p) override { positions.push_back(p); }
};

struct Host : CProjectDoc::Host {
    int stops = 0;
    std::vector<LPARAM> hints;
    void StopWalkThrough() override { ++stops; }
    void UpdateAllViews(LPARAM hint) override { hints.push_back(hint); }
};

// The device rectangle of the plan rectangle (x0, y0)-(x1, y1) in the camera.
CRect DeviceRect(const SView& camera, double x0, double y0, double x1, double y1) {
    const GPoint2d a = camera.GetPoint2d(GPoint3d(x0, y0, 0));
    const GPoint2d b = camera.GetPoint2d(GPoint3d(x1, y1, 0));
    return CRect(int(std::lround(a.x)), int(std::lround(a.y)), int(std::lround(b.x)), int(std::lround(b.y)));
}

class SectionCut : public ::testing::Test {
protected:
    Building building;
    Scene scene;
    SObject* block = nullptr;
    SObject* beside = nullptr;

    SectionCut() {
        block = building.Add(0, MakeBox(GPoint3d(0, 0, 0), GPoint3d(1000, 1000, 1000)));
        beside = building.Add(0, MakeBox(GPoint3d(5000, 0, 0), GPoint3d(6000, 1000, 3000)));
        scene.buffers = {nullptr, &building.buffer};
        // A plan pane: looking down, 1 pixel = 10 mm.
        scene.m_view = SView(GPoint2d(400, 300), GPoint3d(3000, 500, 0), 0.1);
    }
};

TEST_F(SectionCut, DepthRangeCoversEveryBodyPoint) {
    double nearest = 0, farthest = 0;
    SectionDepthRange(scene, scene.m_view, nearest, farthest);
    EXPECT_NEAR(farthest - nearest, 3000.0, 1e-9);
    Scene empty;
    SectionDepthRange(empty, empty.m_view, nearest, farthest);
    EXPECT_EQ(nearest, 0.0);
    EXPECT_EQ(farthest, 0.0);
}

TEST_F(SectionCut, RectangleOverHalfABlockCutsItThroughTheFullHeight) {
    const double before = block->GetVolume();
    ASSERT_NEAR(before, 1e9, 1e3);
    Progress progress;
    // The left half of the block, well beyond it in y; drag corners in any order.
    const CRect r = DeviceRect(scene.m_view, -200, -200, 500, 1200);
    const int changed = CutSection(scene, CRect(r.right, r.bottom, r.left, r.top), &progress);
    EXPECT_EQ(changed, 1);
    EXPECT_NEAR(block->GetVolume(), 0.5e9, 1e3);
    EXPECT_NEAR(beside->GetVolume(), 3e9, 1e3);
    EXPECT_EQ(progress.lower, 0);
    EXPECT_EQ(progress.upper, 12);
    ASSERT_EQ(progress.positions.size(), 2u);
    EXPECT_LE(progress.positions.back(), progress.upper);
}

TEST_F(SectionCut, AMissingOrEmptyRectangleLeavesTheSolids) {
    Host host;
    CProjectDoc doc;
    doc.SetHost(&host);
    scene.SetDocument(&doc);
    EXPECT_EQ(CutSection(scene, DeviceRect(scene.m_view, 2000, 0, 3000, 1000), nullptr), 0);
    EXPECT_NEAR(block->GetVolume(), 1e9, 1e3);
    EXPECT_NEAR(beside->GetVolume(), 3e9, 1e3);
    // The walker stopped before the solids changed; the views refreshed with hint 1.
    EXPECT_EQ(host.stops, 1);
    EXPECT_EQ(host.hints, std::vector<LPARAM>{CProjectDoc::kHintAttributes});
    // An empty rectangle does nothing at all.
    EXPECT_EQ(CutSection(scene, CRect(400, 300, 400, 350), nullptr), 0);
    EXPECT_EQ(host.stops, 1);
    // A rectangle over both removes the block wholly and half of the other.
    EXPECT_EQ(CutSection(scene, DeviceRect(scene.m_view, -100, -100, 5500, 1100), nullptr), 2);
    EXPECT_NEAR(block->GetVolume(), 0.0, 1e3);
    EXPECT_NEAR(beside->GetVolume(), 1.5e9, 1e3);
    scene.SetDocument(nullptr);
}

}  // namespace

namespace {

TEST(SectionPane, CommandsAndPaneAngles) {
    Scene scene;
    scene.m_dwFlags = 0;
    EXPECT_EQ(GetSectionCommandState(scene, ID_SECTION_VIEW).check, 0);
    EXPECT_TRUE(ExecuteSectionCommand(scene, ID_SECTION_VIEW));
    EXPECT_EQ(scene.m_dwFlags, DWORD(SPerspectiveScene::kSection));
    EXPECT_EQ(GetSectionCommandState(scene, ID_SECTION_VIEW).check, 1);
    EXPECT_TRUE(GetSectionCommandState(scene, ID_CUT).enabled);
    EXPECT_EQ(GetSectionCommandState(scene, ID_NAV_MOVE).check, 1);
    for (UINT id : {ID_NAV_ROTATE, ID_NAV_WALK_THROUGH, ID_VIEW_PERSPECTIVE, ID_VIEW_FOG, ID_VIEW_ALL_FACES,
                    ID_VIEW_GRID_LINES, ID_VIEW_GROUND_LINE})
        EXPECT_FALSE(GetSectionCommandState(scene, id).enabled) << id;
    EXPECT_FALSE(GetSectionCommandState(scene, ID_COLOR_PARTS).handled);
    EXPECT_FALSE(ExecuteSectionCommand(scene, ID_CUT));

    // The front and the side pane are elevations, height upward (the
    // screen's down is the world's -z), looking along y and along x; the
    // plan looks down with x to the right.
    const struct {
        int pane;
        GVector3d front, right, bottom;
    } panes[] = {{0, GVector3d(0, -1, 0), GVector3d(1, 0, 0), GVector3d(0, 0, -1)},
                 {1, GVector3d(-1, 0, 0), GVector3d(0, -1, 0), GVector3d(0, 0, -1)},
                 {2, GVector3d(0, 0, -1), GVector3d(1, 0, 0), GVector3d(0, 1, 0)}};
    for (const auto& p : panes) {
        SView camera;
        SetSectionPaneAngles(camera, p.pane);
        for (const auto& [got, want] : {std::pair{camera.GetFront(), p.front}, std::pair{camera.GetRight(), p.right},
                                        std::pair{camera.GetBottom(), p.bottom}}) {
            EXPECT_NEAR(got.x, want.x, 1e-9) << p.pane;
            EXPECT_NEAR(got.y, want.y, 1e-9) << p.pane;
            EXPECT_NEAR(got.z, want.z, 1e-9) << p.pane;
        }
    }
}

}  // namespace
