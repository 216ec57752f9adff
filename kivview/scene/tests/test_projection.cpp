// The camera of the perspective: projection parameters, the matrices the
// scene is drawn with and where the eye stands.
#include <gtest/gtest.h>

#include <cmath>

#include "kivview/scene/perspectivescene.h"
#include "kivview/scene/projection.h"
#include "material/view/view.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(ScenePerspectiveParams, FieldOfViewDepthRangeAndMirroredAspect) {
    struct Case {
        double w, h, himetric, d;
        bool walking;
        double fovy, aspect, zFar;
    } cases[] = {
        // 100 mm of screen seen from 500 mm: 2 atan(0.1).
        {800, 400, 10000, 500, false, 2 * std::atan(0.1) * 180 / kPi, -2.0, 5000},
        {400, 800, 20000, 1000, false, 2 * std::atan(0.1) * 180 / kPi, -0.5, 10000},
        // Walking: the far plane at the viewing distance itself.
        {640, 480, 12700, 100, true, 2 * std::atan(12700.0 / 20000.0) * 180 / kPi, -640.0 / 480.0, 100},
    };
    for (const Case& c : cases) {
        const SPerspectiveParams p = ScenePerspectiveParams(c.w, c.h, c.himetric, c.d, c.walking);
        EXPECT_NEAR(p.fovy, c.fovy, 1e-9);
        EXPECT_DOUBLE_EQ(p.aspect, c.aspect);
        EXPECT_DOUBLE_EQ(p.zFar, c.zFar);
        EXPECT_DOUBLE_EQ(p.zNear, c.zFar / 1000.0);
    }
}

TEST(SceneProjection, PerspectiveMatrixAsTheUtilityLibraryMakesIt) {
    SView camera;
    const SGLMatrix m = SceneProjection(camera, true, 800, 400, 10000, 500, false);
    const double cot = 1.0 / std::tan(std::atan(0.1));  // 10
    EXPECT_NEAR(m[0], cot / -2.0, 1e-9);  // x mirrored
    EXPECT_NEAR(m[5], cot, 1e-9);
    EXPECT_NEAR(m[10], -(5000 + 5) / (5000 - 5.0), 1e-12);
    EXPECT_NEAR(m[11], -1.0, 0);
    EXPECT_NEAR(m[14], -2.0 * 5 * 5000 / (5000 - 5.0), 1e-9);
    EXPECT_EQ(m[15], 0.0);
}

TEST(SceneProjection, ParallelBoxIsMirroredAndScaled) {
    SView camera;
    camera.SetSize(0.02);
    const SGLMatrix m = SceneProjection(camera, false, 1000, 500, 0, 500, false);
    // A point 500 px right of the centre (25 m at 0.02 px/mm) reaches the
    // left edge of the clip box before the model-view's mirror.
    const auto c = GLTransform(m, 25.0, 12.5, 0.0);
    EXPECT_NEAR(c[0], -1.0, 1e-12);
    EXPECT_NEAR(c[1], 1.0, 1e-12);
    // Depth: +-1 at 100 / s metres.
    EXPECT_NEAR(GLTransform(m, 0, 0, 5000.0)[2], -1.0, 1e-12);
}

// Drawn on screen, the camera's right axis points right and its bottom axis
// down, as in the plan views of the same camera: the mirror of the
// model-view and of the projection cancel. (The perspective's commands
// turn X and Y only; Z stays 0.)
TEST(SceneModelView, ScreenAxesAgreeWithTheCamera) {
    const double angles[][3] = {{0, -90, 0}, {30, -60, 0}, {-45, -20, 0}, {120, 10, 0}, {200, -85, 0}};
    for (const auto& a : angles) {
        SView camera(GPoint2d(0, 0), GPoint3d(1000, 2000, 300), 0.05, a[0], a[1]);
        camera.SetZ(SRadian(a[2]));
        const GPoint3d o = camera.GetPointO();
        const GPoint3d eye(o.x * 0.001, o.y * 0.001, o.z * 0.001);
        const SGLMatrix mv = SceneModelView(camera, eye);
        const SGLMatrix pr = SceneProjection(camera, false, 800, 600, 0, 500, false);
        const SGLMatrix all = GLMultiply(pr, mv);
        auto clip = [&](const GVector3d& v) { return GLTransform(all, eye.x + v.x, eye.y + v.y, eye.z + v.z); };
        const auto right = clip(camera.GetRight());
        const auto bottom = clip(camera.GetBottom());
        EXPECT_GT(right[0], 0.0) << a[0] << " " << a[1];
        EXPECT_NEAR(right[1], 0.0, 1e-9);
        EXPECT_LT(bottom[1], 0.0) << a[0] << " " << a[1];
        EXPECT_NEAR(bottom[0], 0.0, 1e-9);
        // The view direction points into the screen.
        const auto front = GLTransform(mv, eye.x + camera.GetFront().x, eye.y + camera.GetFront().y,
                                       eye.z + camera.GetFront().z);
        EXPECT_NEAR(front[2], -1.0, 1e-9);
    }
}

TEST(SceneEyePoint, BehindTheScreenInPerspectiveOnlyOutsideWalking) {
    SView camera(GPoint2d(0, 0), GPoint3d(100, 200, 300), 0.02, 0, -90);  // looking down
    const GPoint3d eye = SceneEyePoint(camera, true, false, 500, 0.25);
    // 500 mm / 0.25 mm per px / 0.02 px per mm = 100000 mm above.
    EXPECT_NEAR(eye.x, 100, 1e-9);
    EXPECT_NEAR(eye.y, 200, 1e-9);
    EXPECT_NEAR(eye.z, 100300, 1e-6);
    const GPoint3d parallel = SceneEyePoint(camera, false, false, 500, 0.25);
    const GPoint3d walking = SceneEyePoint(camera, true, true, 500, 0.25);
    EXPECT_EQ(parallel, camera.GetPointO());
    EXPECT_EQ(walking, camera.GetPointO());
}

// The frame of the scene: what is lit, fogged and called in which order.
TEST(SPerspectiveScene, FramePlanFollowsModeFlagsAndTarget) {
    SPerspectiveScene scene;
    SSceneOptions options;
    options.crBack = 0x123456;
    options.nFogDepth = 4;
    scene.SetOptions(options);
    scene.m_dwFlags = SPerspectiveScene::kAllFaces | SPerspectiveScene::kGridLines | SPerspectiveScene::kGroundPlane |
                      SPerspectiveScene::kFog | SPerspectiveScene::kSubBase | SPerspectiveScene::kHeapFill;

    // Parallel, polygons and edges: lit, no fog, ground plane before the bodies.
    SFramePlan p = scene.PlanFrame(800, 600, 15000, false);
    EXPECT_TRUE(p.lighting);
    EXPECT_FALSE(p.fog);
    EXPECT_TRUE(p.polygonOffset);
    EXPECT_EQ(p.clearColor, 0x123456u);
    EXPECT_EQ(p.lineWidth, 1.0);
    EXPECT_EQ(p.gridLineWidth, 1.5);
    EXPECT_EQ(p.lists, (std::vector<int>{5, 8, 2, 3, 1}));

    // Perspective: fog to depth x distance / 2.
    scene.m_dwFlags |= SPerspectiveScene::kPerspective;
    p = scene.PlanFrame(800, 600, 15000, false);
    EXPECT_TRUE(p.fog);
    EXPECT_DOUBLE_EQ(p.fogEnd, 4 * 250.0);
    scene.m_bWalking = true;
    EXPECT_DOUBLE_EQ(scene.PlanFrame(800, 600, 15000, false).fogEnd, 40.0);
    scene.m_bWalking = false;

    // Wire frame: no lights, no fog, no ground plane whatever the flags say.
    scene.m_nDisplayMode = SPerspectiveScene::kWireFrame;
    p = scene.PlanFrame(800, 600, 15000, false);
    EXPECT_FALSE(p.lighting);
    EXPECT_FALSE(p.fog);
    EXPECT_EQ(p.lists, (std::vector<int>{5, 8, 3, 1}));

    // Polygons only: no polygon offset. To a bitmap: white, thicker lines.
    scene.m_nDisplayMode = SPerspectiveScene::kPolygons;
    p = scene.PlanFrame(2048, 2048, 54000, true);
    EXPECT_FALSE(p.polygonOffset);
    EXPECT_EQ(p.clearColor, 0xFFFFFFu);
    EXPECT_EQ(p.lineWidth, 2.0);
    EXPECT_EQ(p.gridLineWidth, 3.0);
}

TEST(SPerspectiveScene, FirstStateFromTheApplicationSettings) {
    SPerspectiveScene scene;
    EXPECT_EQ(scene.m_nDisplayMode, 3);
    EXPECT_EQ(scene.m_nColorMode, 1);
    EXPECT_EQ(scene.m_dwFlags, 0x400u);
    EXPECT_EQ(scene.m_dViewDistance, 500.0);
    for (int s : scene.m_aPartState) EXPECT_EQ(s, 2);
    SSceneOptions options;
    options.nViewType = 1;
    options.nColorType = 4;
    options.bCenterLine = options.bGroundLine = options.bPerspective = true;
    scene.SetOptions(options);
    EXPECT_EQ(scene.m_nDisplayMode, 1);
    EXPECT_EQ(scene.m_nColorMode, 4);
    EXPECT_EQ(scene.m_dwFlags, 0x483u);

    // Written back only when the options ask for it.
    scene.m_nDisplayMode = 2;
    scene.m_dwFlags = 0x401;
    SSceneOptions saved;
    scene.SaveLastSettings(saved);
    EXPECT_EQ(saved.nViewType, 3);
    saved.bUseLastSettings = true;
    scene.SaveLastSettings(saved);
    EXPECT_EQ(saved.nViewType, 2);
    EXPECT_EQ(saved.nColorType, 4);
    EXPECT_TRUE(saved.bCenterLine);
    EXPECT_FALSE(saved.bGroundLine);
    EXPECT_FALSE(saved.bPerspective);
}

}  // namespace
