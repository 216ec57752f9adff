// The sample's wall with its window in the viewer's split frame: the front
// pane draws the wall's face as its outline and the window's, with nothing
// along the bridge that joins the window to the outline in the face's vertex
// list; the plan pane draws the wall's top, which lies against the slab.
// The front pane is written as a PNG file into the build folder. Skipped
// with a message where no OpenGL context can be made.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <QCoreApplication>
#include <QImage>

#include "kivview/buffer/buildingbuffer.h"
#include "kivview/section/sectiondraw.h"
#include "kivview/ui/app.h"
#include "kivview/ui/glscene.h"
#include "kivview/ui/mainframe.h"
#include "kivview/ui/perspectiveframe.h"
#include "kivview/ui/sectionview.h"
#include "material/view/view.h"
#include "morv/tests/ui_testenv.h"
#include "object/solids.h"
#include "platform/os/settings.h"
#include "platform/os/uihook.h"
#include "samples/sample/samplebuilding.h"
#include "samples/tests/viewer_fixture.h"

namespace {

constexpr int kWallCode = 14;

using kivsample::tests::Wide;

// The wall among the bodies the pane draws.
const SObject* FindWall(SPerspectiveScene& scene)
{
    for (int b = 0; b < scene.GetBufferCount(); ++b)
        if (const SBuildingBuffer* buffer = scene.GetBufferAt(b))
            if (const SObjects* bodies = buffer->m_apGroups[SBuildingBuffer::kBodies])
                for (INT_PTR i = 0; i < bodies->GetSize(); ++i)
                    if ((*bodies)[i] && (*bodies)[i]->m_baseParts == kWallCode)
                        return (*bodies)[i];
    return nullptr;
}

// Pixels along a segment of the pane (every two pixels, its ends left out)
// and how many of them are not background, or (with a colour) how many are
// that colour; the crosshair's lines through the middle are left out.
struct Along {
    int points = 0, inked = 0;
};
Along Look(const QImage& image, const SView& camera, const GPoint3d& a, const GPoint3d& b, double margin,
           COLORREF colour = CLR_INVALID)
{
    Along r;
    const COLORREF want = colour == CLR_INVALID ? SectionBackground() : colour;
    const QRgb match = qRgb(GetRValue(want), GetGValue(want), GetBValue(want)) & 0xffffff;
    const GPoint2d p = camera.GetPoint2d(a), q = camera.GetPoint2d(b);
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    const int cx = image.width() / 2, cy = image.height() / 2;
    for (double t = margin; t <= length - margin; t += 2.0) {
        const int x = int(std::lround(p.x + (q.x - p.x) * t / length));
        const int y = int(std::lround(p.y + (q.y - p.y) * t / length));
        if (std::abs(x - cx) <= 2 || std::abs(y - cy) <= 2 || !image.valid(x, y))
            continue;
        ++r.points;
        bool ink = false;
        for (int dy = -1; dy <= 1 && !ink; ++dy)
            for (int dx = -1; dx <= 1 && !ink; ++dx) {
                if (!image.valid(x + dx, y + dy))
                    continue;
                const bool same = (image.pixel(x + dx, y + dy) & 0xffffff) == match;
                ink = colour == CLR_INVALID ? !same : same;
            }
        r.inked += ink;
    }
    return r;
}

using SampleWallPanes = kivsample::tests::SampleViewerFixture;

TEST_F(SampleWallPanes, FrontPaneDrawsNoBridgeAndPlanPaneDrawsTheWall)
{
    ASSERT_TRUE(StartOnSample());
    CMainFrame* main = app->GetMainFrame();
    main->setGeometry(40, 40, 1280, 860);
    UiDrain();
    CPerspectiveFrame* frame = app->FindPerspectiveFrame();
    ASSERT_NE(frame, nullptr);
    frame->showMaximized();
    ASSERT_TRUE(main->RouteCommand(CMainFrame::kSplit));
    UiDrain();
    auto* front = dynamic_cast<CSectionView*>(frame->GetSplitter()->GetPane(0, 1));
    ASSERT_NE(front, nullptr);
    ASSERT_EQ(front->GetScene().m_dwFlags & SPerspectiveScene::kSection, 0u) << "not the filled display";
    const SObject* wall = FindWall(front->GetScene());
    ASSERT_NE(wall, nullptr);

    // The front pane: the wall's face seen square on has the window as a
    // hole, hung on a bridge (an edge run once each way).
    const QImage image = front->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QStringLiteral(KIV_BINARY_DIR "/kivview_front_pane_wall.png")));
    const SView& camera = front->GetScene().m_view;
    const COLORREF wallColour = SView::PartsColor(kWallCode, false) & 0xffffff;
    int faces = 0;
    Along outline, bridges;
    int bridgeEdges = 0;
    for (INT_PTR f = 0; f < wall->m_faces.GetSize(); ++f) {
        const SFace& face = wall->m_faces[f];
        if (!(face.m_normal * camera.GetFront() > 0.0001))
            continue;
        ++faces;
        const int n = face.GetSize();
        for (int k = 0; k < n; ++k) {
            const int a = face[k], b = face[(k + 1) % n];
            bool bridge = false;
            for (int j = 0; j < n && !bridge; ++j)
                bridge = face[j] == b && face[(j + 1) % n] == a;
            // A bridge crosses the lines of the girder over the wall: only
            // the wall's own colour counts along it, well away from its ends
            // (it leaves the wall's top at a shallow slope).
            const GPoint3d& p = face.GetPoint(k);
            const GPoint3d& q = face.GetPoint((k + 1) % n);
            const Along seen = bridge ? Look(image, camera, p, q, 12.0, wallColour) : Look(image, camera, p, q, 1.0);
            Along& into = bridge ? bridges : outline;
            into.points += seen.points;
            into.inked += seen.inked;
            bridgeEdges += bridge;
        }
    }
    EXPECT_EQ(faces, 1);
    EXPECT_EQ(bridgeEdges, 2) << "the window does not hang on a bridge";
    EXPECT_GT(outline.points, 200);
    EXPECT_EQ(outline.inked, outline.points) << "the wall's or the window's outline is missing";
    EXPECT_GT(bridges.points, 20);
    EXPECT_EQ(bridges.inked, 0) << "the bridge is drawn as an edge in the wall's colour";

    // The plan pane: the wall's top, under the slab, is drawn.
    auto* plan = dynamic_cast<CSectionView*>(frame->GetSplitter()->GetPane(1, 1));
    ASSERT_NE(plan, nullptr);
    const QImage planImage = plan->grab().toImage();
    const SView& above = plan->GetScene().m_view;
    const SFace* lid = nullptr;  // the highest face seen from above
    for (INT_PTR f = 0; f < wall->m_faces.GetSize(); ++f) {
        const SFace& face = wall->m_faces[f];
        if (face.m_normal * above.GetFront() > 0.9 && (!lid || face.GetPoint(0).z > lid->GetPoint(0).z))
            lid = &face;
    }
    ASSERT_NE(lid, nullptr);
    Along top;
    for (int k = 0; k < lid->GetSize(); ++k) {
        const Along seen = Look(planImage, above, lid->GetPoint(k), lid->GetPoint((k + 1) % lid->GetSize()), 1.0);
        top.points += seen.points;
        top.inked += seen.inked;
    }
    EXPECT_GT(top.points, 100);
    EXPECT_EQ(top.inked, top.points) << "the wall's top is not drawn in the plan pane";
    EXPECT_TRUE(planImage.save(QStringLiteral(KIV_BINARY_DIR "/kivview_plan_pane_wall.png")));
    EXPECT_TRUE(hooks.texts.empty());
}

}  // namespace
