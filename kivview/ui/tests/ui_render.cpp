// The scene drawn with OpenGL: the matrices the drawing loads against those
// the fixed-function calls make, one box rendered off screen at 2048 pixels
// (white background, black grid lines, the image the right way round), image
// files by extension, printing rendered once per job, a section pane's
// export with its own camera, and the focus rectangle inverted over the
// window's last frame. Skipped with a message where no OpenGL context can
// be made.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "kivview/document/projectdoc.h"
#include "kivview/export/imageexport.h"
#include "kivview/scene/tests/scene_fixture.h"
#include "kivview/ui/glscene.h"
#include "kivview/ui/perspectiveview.h"
#include "kivview/ui/sectionview.h"
#include "morv/tests/ui_testenv.h"
#include "platform/core/qstring_conv.h"
#include "platform/gfx/dc.h"

using namespace scenetest;

namespace {

bool White(QRgb c) { return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255; }
bool Dark(QRgb c) { return qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80; }

class SceneGL : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The widget tests need the widgets' application. Windows with
        // OpenGL are shown on a display (the virtual X server of the tests);
        // without one the off-screen platform draws nothing in windows.
        if (!QCoreApplication::instance()) {
            setenv("QT_QPA_PLATFORM", getenv("DISPLAY") ? "xcb" : "offscreen", 0);
            static int argc = 1;
            static char name[] = "ui_render";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);  // lives for the process
        }
        platform::gfx::EnsureGuiApplication();
    }
    void SetUp() override {
        SGLOffscreen probe;
        if (!probe.Create(16, 16)) GTEST_SKIP() << "no OpenGL context can be made on this display";
    }

    // One box 4000 x 4000 x 1000 seen from above in parallel projection,
    // 0.1 px/mm: in an 800-pixel square it covers the middle half. Grid
    // lines at y = 5000 (below the box on screen) and x = 5000 (right of it).
    Building building{1};
    std::unique_ptr<Scene> MakeScene() {
        building.Add(0, MakeBox(GPoint3d(0, 0, 0), GPoint3d(4000, 4000, 1000)));
        building.AddGridLine(GPoint2d(-3000, 5000), GPoint2d(7000, 5000));
        building.AddGridLine(GPoint2d(5000, -3000), GPoint2d(5000, 7000));
        auto scene = std::make_unique<Scene>();
        scene->buffers = {&building.buffer};
        scene->m_view = SView(GPoint2d(400, 400), GPoint3d(2000, 2000, 500), 0.1, 0, -90);
        scene->m_dwFlags |= SPerspectiveScene::kGridLines;
        return scene;
    }
};

TEST_F(SceneGL, LoadedMatricesAreThoseOfTheFixedFunctionCalls) {
    SGLOffscreen gl;
    ASSERT_TRUE(gl.Create(64, 64));
    ASSERT_TRUE(gl.MakeCurrent());
    auto scene = MakeScene();
    scene->m_view = SView(GPoint2d(32, 32), GPoint3d(1000, -2000, 300), 0.05, 35, -40);
    scene->m_view.SetZ(SRadian(10.0));
    scene->m_dwFlags |= SPerspectiveScene::kPerspective;
    const CRect rect(0, 0, 800, 600);
    const double h = HiMetricHeight(*scene, rect);
    const SFramePlan plan = scene->PlanFrame(800, 600, h, false);
    DrawScenePlan(plan, 64, 64);
    GLdouble projection[16], modelView[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);

    // The same through the calls themselves.
    const SPerspectiveParams p = ScenePerspectiveParams(800, 600, h, scene->m_dViewDistance, false);
    const GPoint3d eye = scene->GetEyePoint();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(p.fovy, p.aspect, p.zNear, p.zFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(10.0, 0, 0, 1);
    glRotated(-40.0 + 90.0, -1, 0, 0);
    glRotated(35.0 + 180.0, 0, 0, -1);
    glTranslated(-eye.x * 0.001, -eye.y * 0.001, -eye.z * 0.001);
    GLdouble expectP[16], expectM[16];
    glGetDoublev(GL_PROJECTION_MATRIX, expectP);
    glGetDoublev(GL_MODELVIEW_MATRIX, expectM);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(projection[i], expectP[i], 1e-6 * (1 + std::fabs(expectP[i]))) << i;
        EXPECT_NEAR(modelView[i], expectM[i], 1e-6 * (1 + std::fabs(expectM[i]))) << i;
    }
    EXPECT_LT(projection[0], 0.0);  // x mirrored
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    gl.DoneCurrent();
}

TEST_F(SceneGL, OneBoxOffScreenAt2048) {
    auto scene = MakeScene();
    const int side = ImageBufferSide(0);
    ASSERT_EQ(side, 2048);
    const QImage image = RenderSceneImage(*scene, side, CRect(0, 0, 800, 800));
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), 2048);
    ASSERT_EQ(image.height(), 2048);
    EXPECT_TRUE(White(image.pixel(0, 0)));
    EXPECT_TRUE(White(image.pixel(2047, 2047)));
    EXPECT_FALSE(White(image.pixel(1024, 1024)));
    // The camera's centre is left alone.
    EXPECT_EQ(scene->m_view.GetCenter(), GPoint2d(400, 400));

    // The grid line y = 5000 lies 300 px below the centre (x 2.56): rows
    // near 1792, black, and nothing black in the mirrored place above.
    const int row = 1024 + 768;
    bool dark = false;
    for (int y = row - 6; y <= row + 6; ++y) dark = dark || Dark(image.pixel(200, y));
    EXPECT_TRUE(dark);
    for (int y = 2048 - row - 6; y <= 2048 - row + 6; ++y) EXPECT_TRUE(White(image.pixel(200, y))) << y;
    // x = 5000 lies to the right.
    dark = false;
    for (int x = row - 6; x <= row + 6; ++x) dark = dark || Dark(image.pixel(x, 200));
    EXPECT_TRUE(dark);
    for (int x = 2048 - row - 6; x <= 2048 - row + 6; ++x) EXPECT_TRUE(White(image.pixel(x, 200))) << x;
}

TEST_F(SceneGL, WireFrameShowsEdgesInLineColourOnBitmap) {
    auto scene = MakeScene();
    scene->m_nDisplayMode = SPerspectiveScene::kWireFrame;
    scene->m_nColorMode = 0;
    scene->m_dwFlags &= ~DWORD(SPerspectiveScene::kGridLines);
    const QImage image = RenderSceneImage(*scene, 1024, CRect(0, 0, 800, 800));
    ASSERT_FALSE(image.isNull());
    // Faces white over a white background, the box's outline black.
    EXPECT_TRUE(White(image.pixel(512, 512)));
    bool dark = false;
    for (int x = 250; x <= 262; ++x) dark = dark || Dark(image.pixel(x, 512));
    EXPECT_TRUE(dark);
}

TEST_F(SceneGL, ExportWritesByExtensionOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CPerspectiveView view(MakeScene());
    view.resize(800, 600);  // projected as 800 x 800: the box in the middle half
    g_nBufferSize = 0;
    struct {
        const char* name;
        const char* format;
    } cases[] = {{"a.png", "png"}, {"b.JPG", "jpeg"}, {"c.bmp", "bmp"}, {"d.gif", "gif"},
                 {"f.tif", "tiff"}, {"g.xyz", nullptr}, {"e", nullptr}};
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        const bool ok = view.ExportImage(FromQString(path));
        EXPECT_EQ(ok, c.format != nullptr) << c.name;
        EXPECT_EQ(QFileInfo::exists(path), c.format != nullptr) << c.name;
        if (!c.format) continue;
        QImage back(path, c.format);
        ASSERT_FALSE(back.isNull()) << c.name;
        EXPECT_EQ(back.size(), QSize(2048, 2048));
        EXPECT_GT(qRed(back.pixel(3, 3)), 250) << c.name;
        EXPECT_LT(qRed(back.pixel(1024, 1024)), 100) << c.name;
    }
    g_nBufferSize = 1;
}

TEST_F(SceneGL, PrintRendersOncePerJobAndStretchesToThePage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CPerspectiveView view(MakeScene());
    view.resize(400, 300);
    g_nBufferSize = 0;
    const SView camera = view.GetScene().m_view;
    CPerspectiveView::PrintJob job(view);
    ASSERT_TRUE(job.Begin());
    QImage page(600, 300, QImage::Format_RGB32);
    page.fill(Qt::red);
    for (int n = 0; n < 2; ++n) {
        QPainter painter(&page);
        job.PrintPage(painter, QRect(0, 0, 600, 300));
    }
    EXPECT_EQ(job.GetRenderCount(), 1);
    EXPECT_EQ(job.GetImage().size(), QSize(2048, 2048));
    // The window's camera stays as it was while the job holds the rendering
    // (a print preview is open that long).
    EXPECT_EQ(view.GetScene().m_view.GetCenter(), camera.GetCenter());
    EXPECT_EQ(view.GetScene().m_view.GetSize(), camera.GetSize());
    job.End();
    EXPECT_TRUE(White(page.pixel(2, 2)));
    EXPECT_FALSE(White(page.pixel(300, 150)));
    EXPECT_EQ(view.GetScene().m_view.GetCenter(), camera.GetCenter());

    QPdfWriter pdf(dir.filePath("p.pdf"));
    EXPECT_TRUE(view.Print(pdf));
    g_nBufferSize = 1;
}

TEST_F(SceneGL, WindowDrawsInTheBackgroundColourAndRebuildsOnHints) {
    auto scene = MakeScene();
    SSceneOptions options;
    options.crBack = RGB(10, 20, 30);
    scene->SetOptions(options);
    CPerspectiveView view(std::move(scene));
    int built = 0;
    view.m_onListsBuilt = [&](CPerspectiveView&) { ++built; };
    view.resize(800, 800);
    view.show();
    QImage frame = view.grabFramebuffer();
    if (frame.isNull()) GTEST_SKIP() << "the window has no OpenGL frame on this platform";
    EXPECT_GE(built, 1);
    EXPECT_EQ(view.GetScene().m_view.GetCenter(), GPoint2d(400, 400));
    const QRgb corner = frame.pixel(2, 2);
    EXPECT_EQ(qRed(corner), 10);
    EXPECT_EQ(qGreen(corner), 20);
    EXPECT_EQ(qBlue(corner), 30);
    EXPECT_NE(frame.pixel(frame.width() / 2, frame.height() / 2), corner);

    const int before = built;
    view.OnUpdate(CProjectDoc::kHintAttributes);
    view.OnUpdate(CProjectDoc::kHintRepaint);
    view.OnUpdate(7);
    EXPECT_EQ(built, before + 1);
    // Hidden parts leave the background.
    view.GetScene().m_aPartState[0] = 0;
    view.OnUpdate(CProjectDoc::kHintShown);
    frame = view.grabFramebuffer();
    EXPECT_EQ(frame.pixel(frame.width() / 2, frame.height() / 2), corner);
}

// Inverting the focus rectangle's pixels over a frame, and again, gives the
// frame back.
TEST_F(SceneGL, FocusRectangleIsInvertedAndDrawnTwiceGone) {
    SGLOffscreen gl;
    ASSERT_TRUE(gl.Create(64, 48));
    ASSERT_TRUE(gl.MakeCurrent());
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const QImage frame = gl.ReadImage();
    const CRect rect(10, 8, 41, 30);
    DrawFocusRectGL(rect, 64, 48, 1.0);
    const QImage once = gl.ReadImage();
    DrawFocusRectGL(rect, 64, 48, 1.0);
    const QImage twice = gl.ReadImage();
    DrawFocusRectGL(CRect(5, 5, 5, 20), 64, 48, 1.0);  // empty: nothing
    const QImage empty = gl.ReadImage();
    gl.DoneCurrent();

    QImage expected = frame.convertToFormat(QImage::Format_RGB32);
    InvertFocusRect(expected, rect);
    EXPECT_EQ(once.convertToFormat(QImage::Format_RGB32), expected);
    EXPECT_EQ(twice, frame);
    EXPECT_EQ(empty, frame);
    const QRgb dot = once.pixel(10, 8);  // the top left corner is a dot
    EXPECT_EQ(qRed(dot), 255 - qRed(frame.pixel(10, 8)));
    EXPECT_EQ(qBlue(dot), 255 - qBlue(frame.pixel(10, 8)));
}

// A section pane exports and prints the scene with its own camera: the plan
// pane shows the box's 4000 x 4000 top, the front pane its 4000 x 1000 side.
TEST_F(SceneGL, SectionPanesExportAndPrintWithTheirOwnCameras) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    g_nBufferSize = 0;
    auto scene = MakeScene();
    auto front = std::make_unique<Scene>();
    front->buffers = scene->buffers;
    front->m_view = scene->m_view;
    CSectionView plan(std::move(scene), CSectionView::PaneOf(1, 1));
    CSectionView side(std::move(front), CSectionView::PaneOf(0, 0));
    for (CSectionView* pane : {&plan, &side}) pane->resize(800, 800);
    ASSERT_TRUE(plan.ExportImage(FromQString(dir.filePath("plan.png"))));
    ASSERT_TRUE(side.ExportImage(FromQString(dir.filePath("front.png"))));
    const QImage top(dir.filePath("plan.png")), elevation(dir.filePath("front.png"));
    ASSERT_EQ(top.size(), QSize(2048, 2048));
    ASSERT_EQ(elevation.size(), QSize(2048, 2048));
    EXPECT_FALSE(White(top.pixel(1024, 1024)));
    EXPECT_FALSE(White(elevation.pixel(1024, 1024)));
    // 400 pixels above the middle: inside the top (half side 512), above
    // the side (half height 128).
    EXPECT_FALSE(White(top.pixel(1024, 624)));
    EXPECT_TRUE(White(elevation.pixel(1024, 624)));
    EXPECT_EQ(plan.GetScene().m_view.GetCenter(), GPoint2d(400, 400));

    {
        QPdfWriter pdf(dir.filePath("front.pdf"));
        EXPECT_TRUE(side.Print(pdf));
    }
    EXPECT_GT(QFileInfo(dir.filePath("front.pdf")).size(), 0);
    g_nBufferSize = 1;
}

// Dragging a rectangle in the window draws its focus rectangle over the
// last frame without drawing the scene again; releasing the button takes
// it away with a new frame.
TEST_F(SceneGL, FocusRectangleOverTheLastFrameOfTheWindow) {
    auto scene = MakeScene();
    SSceneOptions options;
    options.crBack = RGB(10, 20, 30);
    scene->SetOptions(options);
    CPerspectiveView view(std::move(scene));
    view.GetScene().m_view.SetSize(0.02);  // the box 80 pixels wide in the middle
    view.resize(400, 300);
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "windows of the off-screen platform have no OpenGL frame";
    view.show();
    if (view.grabFramebuffer().isNull()) GTEST_SKIP() << "the window has no OpenGL frame on this platform";
    const auto mouse = [&view](QEvent::Type type, QPoint p) {
        QMouseEvent e(type, QPointF(p), QPointF(view.mapToGlobal(p)), Qt::RightButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &e);
    };
    // The window's framebuffer at (x, y), top row first.
    const auto pixel = [&view](int x, int y) {
        view.makeCurrent();
        GLubyte rgba[4] = {};
        glReadPixels(x, view.height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        view.doneCurrent();
        return qRgb(rgba[0], rgba[1], rgba[2]);
    };
    UiWaitFor([&] { return view.GetSceneFrameCount() > 0; }, "the scene to be drawn");
    const int frames = view.GetSceneFrameCount();
    ASSERT_GT(frames, 0);
    EXPECT_EQ(pixel(20, 20), qRgb(10, 20, 30));
    EXPECT_NE(pixel(200, 150), qRgb(10, 20, 30));

    mouse(QEvent::MouseButtonPress, QPoint(20, 20));
    mouse(QEvent::MouseMove, QPoint(60, 50));
    UiWaitFor([&] { return view.GetFocusRect() == CRect(20, 20, 60, 50); }, "the focus rectangle");
    EXPECT_EQ(pixel(20, 20), qRgb(245, 235, 225));
    EXPECT_EQ(pixel(59, 31), qRgb(245, 235, 225));  // a dot of the right edge
    mouse(QEvent::MouseMove, QPoint(90, 70));
    UiWaitFor([&] { return view.GetFocusRect() == CRect(20, 20, 90, 70); }, "the focus rectangle");
    EXPECT_EQ(view.GetSceneFrameCount(), frames);
    EXPECT_EQ(pixel(59, 31), qRgb(10, 20, 30));  // the old rectangle's right edge is gone
    EXPECT_EQ(pixel(20, 20), qRgb(245, 235, 225));

    mouse(QEvent::MouseButtonRelease, QPoint(90, 70));
    UiWaitFor([&] { return view.GetSceneFrameCount() > frames; }, "the scene to be drawn");
    EXPECT_TRUE(view.GetFocusRect().IsRectEmpty());
    EXPECT_EQ(pixel(20, 20), qRgb(10, 20, 30));
    ASSERT_NE(view.GetContextMenu(), nullptr);
    view.GetContextMenu()->close();
}

}  // namespace
