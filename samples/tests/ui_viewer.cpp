// The bundled sample in the perspective viewer: the program opens it with
// the building shown, and the image it exports is the building drawn over
// the background, its columns, girders and wall in their members' colours;
// seen square on, the wall's window is a hole with the background behind;
// from start to picture, the view is turned with the mouse, the columns are
// filtered away with the filter toolbar and a section is cut in a split pane,
// each step seen in the window's pixels, and a screenshot of the main window
// is written for a look by eye (its path is printed). Skipped with a message
// where no OpenGL context can be made. Left alone, the program runs no
// timer and draws nothing; the walk-through starts from the fitted view on
// the ground and walks into a room while forward is held.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QElapsedTimer>
#include <QThread>
#include <QKeyEvent>

#include "kivview/export/imageexport.h"
#include "kivview/scene/facecolor.h"
#include "kivview/scene/navigation.h"
#include "kivview/ui/app.h"
#include "kivview/ui/glscene.h"
#include "kivview/ui/mainframe.h"
#include "kivview/ui/panes.h"
#include "kivview/ui/perspectiveframe.h"
#include "kivview/ui/perspectiveview.h"
#include "kivview/ui/sectionview.h"
#include "jobbook/project/buildingdata.h"
#include "jobbook/project/objectsdata.h"
#include "morv/tests/ui_testenv.h"
#include "platform/os/settings.h"
#include "platform/os/uihook.h"
#include "platform/ui/keystate.h"
#include "samples/sample/samplebuilding.h"
#include "samples/tests/viewer_fixture.h"

namespace {

using kivsample::tests::Wide;

QColor FromColorRef(COLORREF c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

// Whether the pixel is the member colour as lit: the same hue give or take
// a little (the lights are faintly tinted) and clearly coloured.
bool LitColourOf(QRgb pixel, const QColor& member)
{
    const QColor p(pixel);
    if (p.hsvSaturation() < member.hsvSaturation() / 2 || p.value() < 60)
        return false;
    const int d = std::abs(p.hsvHue() - member.hsvHue());
    return std::min(d, 360 - d) <= 12;
}

// The base-parts code of columns, and the part slot "柱" of the filter toolbar.
constexpr int kColumnCode = 4;
constexpr int kColumnSlot = 1;

// What an exported picture shows: pixels other than the background, and of
// those the ones in the lit colour of columns (same hue, clearly coloured).
struct Picture {
    long drawn = 0;
    long columns = 0;
    long sampled = 0;
    QImage image;
};

Picture Look(const QImage& image, COLORREF background)
{
    Picture p;
    p.image = image;
    const QRgb back = FromColorRef(background).rgb() & 0xffffff;
    const QColor column = FromColorRef(SFaceColoring::PartsColor(kColumnCode));
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            ++p.sampled;
            const QRgb pixel = image.pixel(x, y);
            if ((pixel & 0xffffff) == back)
                continue;
            ++p.drawn;
            p.columns += LitColourOf(pixel, column);
        }
    return p;
}

// Pixels (every other one) that differ between two pictures of one size.
long Differing(const QImage& a, const QImage& b)
{
    long n = 0;
    for (int y = 0; y < a.height(); y += 2)
        for (int x = 0; x < a.width(); x += 2)
            n += (a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff);
    return n;
}

void Mouse(QWidget* w, QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A drag with one button from `from` to `to` in a few steps.
void Drag(QWidget* w, const QPoint& from, const QPoint& to, Qt::MouseButton button)
{
    Mouse(w, QEvent::MouseButtonPress, from, button, button);
    for (int step = 1; step <= 4; ++step)
        Mouse(w, QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, button);
    Mouse(w, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

class SampleViewer : public kivsample::tests::SampleViewerFixture {
protected:
    void SetUp() override
    {
        SampleViewerFixture::SetUp();
        savedBuffer = g_nBufferSize;
    }
    void TearDown() override
    {
        SampleViewerFixture::TearDown();
        g_nBufferSize = savedBuffer;
    }

    int savedBuffer = 1;
};

TEST_F(SampleViewer, ShowsTheBuildingAndExportsItsPicture)
{
    ASSERT_TRUE(StartOnSample());
    QCoreApplication::processEvents();
    EXPECT_TRUE(hooks.texts.empty());
    ASSERT_NE(app->GetDocument(), nullptr);
    EXPECT_TRUE(app->GetDocument()->IsBuildingShown(kivsample::kBuildingID));
    CPerspectiveFrame* frame = app->FindPerspectiveFrame();
    ASSERT_NE(frame, nullptr);
    CPerspectiveView* view = frame->GetPerspectiveView();
    ASSERT_NE(view, nullptr);
    view->FitAll(false);
    g_nBufferSize = 0;  // a 2048-pixel image

    const std::string png = folder + "/sample.png";
    ASSERT_TRUE(view->ExportImage(Wide(png)));
    QImage image(QString::fromStdString(png), "png");
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(2048, 2048));

    // The background of the picture, as in its corner.
    const QRgb back = image.pixel(0, 0) & 0xffffff;
    // Base parts codes of the members and what each must show at least.
    struct Member {
        int code;
        const char* name;
        long pixels = 0;
    } members[] = {{2, "footings"}, {4, "columns"}, {6, "girders"}, {11, "slab"}, {14, "wall"}};
    long drawn = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if ((p & 0xffffff) == back)
                continue;
            ++drawn;
            for (Member& m : members)
                m.pixels += LitColourOf(p, FromColorRef(SFaceColoring::PartsColor(m.code)));
        }
    const long sampled = long(image.width() / 2) * (image.height() / 2);
    EXPECT_GT(drawn, sampled / 20) << "the building covers almost nothing";
    EXPECT_LT(drawn, sampled) << "no background left";
    for (const Member& m : members)
        EXPECT_GT(m.pixels, 200) << m.name << " not seen in their colour";
}

// Looking square at the wall along the grid's short side, in parallel
// projection: through the window (where the count statement has its piece)
// the background shows, beside it the wall in its colour.
TEST_F(SampleViewer, TheWindowIsAHoleInTheWall)
{
    ASSERT_TRUE(StartOnSample());
    CMainFrame* main = app->GetMainFrame();
    main->setGeometry(40, 40, 1280, 860);
    QCoreApplication::processEvents();
    CPerspectiveFrame* frame = app->FindPerspectiveFrame();
    ASSERT_NE(frame, nullptr);
    frame->showMaximized();
    QCoreApplication::processEvents();
    CPerspectiveView* view = frame->GetPerspectiveView();
    ASSERT_NE(view, nullptr);

    SBuildingData* building = g_pDocument->GetProject()->GetBuilding(kivsample::kBuildingID);
    ASSERT_NE(building, nullptr);
    const SEntityPoints& openings = *building->GetActualObjectsData()->GetEntityPoints(8);
    ASSERT_EQ(openings.GetSize(), 1);
    const GPoint3d window = *openings[0];

    SPerspectiveScene& scene = view->GetScene();
    scene.m_dwFlags &= ~SPerspectiveScene::kPerspective;
    scene.m_view.SetXYZ(SRadian(180.0), SRadian(0.0), SRadian(0.0));
    ASSERT_NEAR(scene.m_view.GetFront().y, 1.0, 1e-9) << "not looking along the grid's short side";
    view->FitAll(false);
    const QImage picture = view->grabFramebuffer();
    ASSERT_FALSE(picture.isNull());
    const qreal ratio = view->devicePixelRatioF();
    auto pixel = [&](const GPoint3d& p) {
        const GPoint2d q = scene.m_view.GetPoint2d(p);
        const QPoint at(int(q.x * ratio + 0.5), int(q.y * ratio + 0.5));
        EXPECT_TRUE(picture.rect().contains(at)) << q.x << ", " << q.y;
        return picture.rect().contains(at) ? picture.pixel(at) & 0xffffff : 0u;
    };
    const QRgb back = FromColorRef(app->m_crBack).rgb() & 0xffffff;
    const QColor wall = FromColorRef(SFaceColoring::PartsColor(14));
    // The middle of the window and points inside its edges.
    for (const GPoint3d& d : {GPoint3d(0, 0, 0), GPoint3d(-350, 0, 0), GPoint3d(350, 0, 0), GPoint3d(0, 0, -500),
                               GPoint3d(0, 0, 500)})
        EXPECT_EQ(pixel(window + d), back) << "not open at " << d.x << ", " << d.z;
    // The wall on both sides of it and over it.
    for (const GPoint3d& d : {GPoint3d(-1500, 0, 0), GPoint3d(1500, 0, 0), GPoint3d(0, 0, 750)})
        EXPECT_TRUE(LitColourOf(pixel(window + d), wall)) << "no wall at " << d.x << ", " << d.z;
    const std::string png = folder + "/window.png";
    picture.save(QString::fromStdString(png));
    std::printf("the wall seen square on: %s\n", png.c_str());
    EXPECT_TRUE(hooks.texts.empty());
}

// The program on the sample, its perspective window active and filling a
// shown main window, the building fitted in.
CPerspectiveView* OpenShown(CKivViewerApp& app, const std::string& path, const std::string& folder)
{
    app.m_strProgramFolder = Wide(folder + "/bin");
    app.m_strInstallFolder = Wide(folder + "/products");
    if (!app.InitInstance({QString::fromStdString(path)}))
        return nullptr;
    CMainFrame* main = app.GetMainFrame();
    main->setGeometry(40, 40, 1280, 860);
    main->show();
    CPerspectiveFrame* frame = app.FindPerspectiveFrame();
    if (!frame)
        return nullptr;
    main->MdiArea()->setActiveSubWindow(frame);
    frame->showMaximized();
    QCoreApplication::processEvents();
    CPerspectiveView* view = frame->GetPerspectiveView();
    view->FitAll(true);
    view->setFocus();
    QCoreApplication::processEvents();
    return view;
}

// Runs the program's events for the time given, as its event loop would.
void RunFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
}

// Counts the timer events and paints the program's objects receive, and
// what comes from the display (other programs' windows over this one, the
// focus moving between them).
struct EventCounter : QObject {
    int timers = 0, paints = 0, outside = 0;
    QStringList receivers;
    void Clear()
    {
        timers = paints = outside = 0;
        receivers.clear();
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Timer:
        case QEvent::Paint:
        case QEvent::UpdateRequest:
            (e->type() == QEvent::Timer ? timers : paints)++;
            receivers << QString::fromLatin1(o->metaObject()->className()) + u':' + o->objectName();
            break;
        case QEvent::Expose:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::ActivationChange:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::Move:
        case QEvent::Resize:
            ++outside;
            break;
        default:
            break;
        }
        return false;
    }
};

// With the sample open and nothing done, no timer runs and nothing is
// drawn; a key still brings the toolbars and the lock-key panes up to date
// shortly afterwards. Walking through, a walker at rest steps no frames.
TEST_F(SampleViewer, IdleRunsNoTimerAndDrawsNothing)
{
    app = std::make_unique<CKivViewerApp>();
    CPerspectiveView* view = OpenShown(*app, path, folder);
    ASSERT_NE(view, nullptr);
    CMainFrame* main = app->GetMainFrame();
    RunFor(1000);  // opened, shown and drawn
    // One and a half seconds with nothing from the display either (other
    // programs on a shared display may cover the window or take the focus).
    EventCounter counter;
    qApp->installEventFilter(&counter);
    int frames = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        counter.Clear();
        frames = view->GetSceneFrameCount();
        RunFor(1500);
        if (counter.outside == 0)
            break;
    }
    qApp->removeEventFilter(&counter);
    if (counter.outside != 0)
        GTEST_SKIP() << "the display never left the program alone for 1.5 s";
    EXPECT_EQ(counter.timers, 0) << counter.receivers.join(u' ').toStdString();
    EXPECT_EQ(counter.paints, 0) << counter.receivers.join(u' ').toStdString();
    EXPECT_EQ(view->GetSceneFrameCount(), frames);

    // Caps Lock pressed: the CAP pane follows.
    main->m_lockKeyStates = [] { return unsigned(platform::ui::kCapsLock); };
    EXPECT_TRUE(main->GetIndicator(1)->text().isEmpty());
    QKeyEvent caps(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier);
    QApplication::sendEvent(view, &caps);
    RunFor(CMainFrame::kIdleUpdate + 100);
    EXPECT_EQ(main->GetIndicator(1)->text(), QStringLiteral("CAP"));
    main->m_lockKeyStates = nullptr;

    // Walking through, at rest.
    main->RouteCommand(ID_NAV_WALK_THROUGH);
    ASSERT_TRUE(view->GetWalker().IsRunning());
    RunFor(500);
    EXPECT_TRUE(view->GetWalker().IsResting());
    const long steps = view->GetWalker().GetFrameCount();
    const int drawn = view->GetSceneFrameCount();
    RunFor(1000);
    EXPECT_EQ(view->GetWalker().GetFrameCount(), steps);
    EXPECT_EQ(view->GetSceneFrameCount(), drawn);
    main->RouteCommand(ID_NAV_ROTATE);
}

// The walk-through starts from the fitted view on the ground beside the
// middle wall (the view's centre lies in the wall's window, on its sill),
// and holding the forward key with the keyboard's repeat, W, or the right
// button for two seconds walks some two metres into the room at eye
// height; with Ctrl held the walker crosses the room and leaves the
// building past its south edge.
TEST_F(SampleViewer, HoldingForwardWalksThroughTheRoom)
{
    app = std::make_unique<CKivViewerApp>();
    CPerspectiveView* view = OpenShown(*app, path, folder);
    ASSERT_NE(view, nullptr);
    CMainFrame* main = app->GetMainFrame();
    const GPoint3d centre = g_pDocument->m_ptOrigin;
    // (The walker's frames keep the clock: on a busy machine some come
    // late, so the distances asked for leave room below the 2.2 m and
    // 7.3 m that walking at 1200 and 4000 mm/s gives, and shrink with the
    // frames the walker found time for while the key was held.)
    const struct {
        const char* what;
        int key;  // 0: the right button
        Qt::KeyboardModifiers modifiers;
        double least;  // plan distance walked at least
    } cases[] = {
        {"Up", Qt::Key_Up, Qt::NoModifier, 1500.0},
        {"W", Qt::Key_W, Qt::NoModifier, 1500.0},
        {"right button", 0, Qt::NoModifier, 1500.0},
        {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier, 4500.0},
    };
    for (const auto& c : cases) {
        view->GetScene().m_view.SetPointO(centre);
        main->RouteCommand(ID_NAV_WALK_THROUGH);
        ASSERT_TRUE(view->GetWalker().IsRunning()) << c.what;
        RunFor(200);
        const GPoint3d start = view->GetScene().m_view.GetPointO();
        EXPECT_DOUBLE_EQ(start.z, 1500.0) << c.what << ": not on the ground";
        EXPECT_GT(start.y, 2800.0) << c.what;  // beside the wall
        const auto send = [&](QEvent::Type type, bool repeat) {
            if (c.modifiers & Qt::ControlModifier) {
                QKeyEvent ctrl(type, Qt::Key_Control, c.modifiers, QString(), repeat);
                QApplication::sendEvent(view, &ctrl);
            }
            if (c.key) {
                QKeyEvent key(type, c.key, c.modifiers, QString(), repeat);
                QApplication::sendEvent(view, &key);
            } else {
                const QPoint at = view->rect().center();
                QMouseEvent button(type == QEvent::KeyPress ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease,
                                   at, view->mapToGlobal(at), Qt::RightButton,
                                   type == QEvent::KeyPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(view, &button);
            }
        };
        const long firstFrame = view->GetWalker().GetFrameCount();
        send(QEvent::KeyPress, false);
        // Held for two seconds; the keyboard repeats the key from half a
        // second on, as a release and a press each.
        QElapsedTimer held;
        held.start();
        for (int repeats = 0; held.elapsed() < 2000;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(5);
            if (c.key && held.elapsed() > 500 + repeats * 33) {
                ++repeats;
                send(QEvent::KeyRelease, true);
                send(QEvent::KeyPress, true);
            }
        }
        send(QEvent::KeyRelease, false);
        const long frames = view->GetWalker().GetFrameCount() - firstFrame;
        RunFor(100);
        const GPoint3d end = view->GetScene().m_view.GetPointO();
        const double walked = std::hypot(end.x - start.x, end.y - start.y);
        const double share = std::min(1.0, double(frames) / (2.0 * view->m_framesPerSecond()));
        std::printf("%s held 2 s: walked %.0f mm from (%.0f, %.0f) to (%.0f, %.0f) in %ld frames\n", c.what, walked,
                    start.x, start.y, end.x, end.y, frames);
        EXPECT_GT(frames, 0) << c.what;
        EXPECT_GT(walked, c.least * share) << c.what << ", " << frames << " frames";
        EXPECT_DOUBLE_EQ(end.z, 1500.0) << c.what;
        EXPECT_LT(end.y, start.y) << c.what;  // into the south room, away from the wall
        if (c.modifiers & Qt::ControlModifier)
            EXPECT_LT(end.y, 0.0) << c.what << ": the room not crossed";
        EXPECT_EQ(view->GetWalker().GetKeys(), 0) << c.what;
        main->RouteCommand(ID_NAV_ROTATE);
    }
}

TEST_F(SampleViewer, OpenTurnFilterCutExportAndScreenshot)
{
    ASSERT_TRUE(StartOnSample());
    g_nBufferSize = 0;  // a 2048-pixel picture keeps the test quick
    CMainFrame* main = app->GetMainFrame();
    main->setGeometry(40, 40, 1280, 860);
    QCoreApplication::processEvents();
    EXPECT_TRUE(hooks.texts.empty());

    // Opened with its building shown: title, tree and the perspective window.
    ASSERT_NE(g_pDocument, nullptr);
    EXPECT_EQ(main->windowTitle(), QString::fromUtf16(u"サンプル工事 - Kiv-Viewer"));
    EXPECT_TRUE(g_pDocument->IsBuildingShown(kivsample::kBuildingID));
    QTreeWidgetItem* item = main->GetProjectPane()->FindBuildingItem(kivsample::kBuildingID);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->data(0, CProjectPane::kImageRole).toInt(), 2);
    CPerspectiveFrame* frame = app->FindPerspectiveFrame();
    ASSERT_NE(frame, nullptr);
    main->MdiArea()->setActiveSubWindow(frame);
    frame->showMaximized();
    // Split: the section panes beside and below the perspective.
    ASSERT_TRUE(main->RouteCommand(CMainFrame::kSplit));
    QCoreApplication::processEvents();
    auto* front = dynamic_cast<CSectionView*>(frame->GetSplitter()->GetPane(0, 1));
    ASSERT_NE(front, nullptr);
    CPerspectiveView* view = frame->GetPerspectiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->width(), 200);
    // Fitted in: the whole building in view on the window's background.
    view->FitAll(true);
    const Picture opened = Look(view->grabFramebuffer(), app->m_crBack);
    EXPECT_GT(opened.drawn, opened.sampled / 20) << "the building covers almost nothing";
    EXPECT_LT(opened.drawn, opened.sampled * 9 / 10) << "the building does not fit";
    EXPECT_GT(opened.columns, 20) << "no columns in their colour";

    // Turned with the left button: 60 pixels to the right is 30 degrees.
    const double x0 = view->GetScene().m_view.GetX().GetAngle();
    const QPoint mid = view->rect().center();
    Drag(view, mid, mid + QPoint(60, 0), Qt::LeftButton);
    const double turned = view->GetScene().m_view.GetX().GetAngle() - x0;
    EXPECT_NEAR(std::remainder(turned, 360.0), 30.0, 1e-6);
    const Picture turnedView = Look(view->grabFramebuffer(), app->m_crBack);
    EXPECT_GT(Differing(opened.image, turnedView.image), turnedView.sampled / 50);

    // The column filter of the toolbar: translucent, then hidden.
    QAction* columns = main->GetFilterToolBar()->ActionForCommand(CMainFrame::kPartSlot0 + kColumnSlot);
    ASSERT_NE(columns, nullptr);
    main->UpdateCommandUI();
    EXPECT_TRUE(columns->isChecked());
    columns->trigger();
    columns->trigger();
    EXPECT_EQ(view->GetScene().m_aPartState[kColumnSlot], 0);
    EXPECT_FALSE(columns->isChecked());
    const Picture filtered = Look(view->grabFramebuffer(), app->m_crBack);
    EXPECT_LT(filtered.columns, turnedView.columns / 10) << "the columns are still drawn";
    EXPECT_GT(filtered.drawn, filtered.sampled / 40) << "the rest of the building went too";
    columns->trigger();  // shown again
    EXPECT_EQ(view->GetScene().m_aPartState[kColumnSlot], 2);

    // A section cut through the middle of the front pane: a right-drag
    // rectangle, then "切り取り".
    const QRect area = front->rect();
    Drag(front, area.center() - QPoint(area.width() / 6, area.height() / 3),
         area.center() + QPoint(area.width() / 6, area.height() / 3), Qt::RightButton);
    QCoreApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())  // the drag's context menu
        if (w->inherits("QMenu") && w->isVisible())
            w->close();
    front->OnViewCommand(ID_CUT);
    g_pDocument->UpdateAllViews(CProjectDoc::kHintAttributes);
    const Picture cut = Look(view->grabFramebuffer(), app->m_crBack);
    EXPECT_GT(Differing(turnedView.image, cut.image), cut.sampled / 200) << "the cut changed nothing";
    EXPECT_GT(cut.drawn, cut.sampled / 40) << "the cut took the whole building";

    // The exported picture: the building on white, its columns in colour.
    const std::string png = folder + "/sample.png";
    ASSERT_TRUE(view->ExportImage(Wide(png)));
    const QImage image(QString::fromStdString(png), "png");
    ASSERT_EQ(image.size(), QSize(2048, 2048));
    const Picture exported = Look(image, kivcolor::kWhite);
    EXPECT_GT(exported.drawn, exported.sampled / 20) << "the building covers almost nothing";
    EXPECT_LT(exported.drawn, exported.sampled * 9 / 10) << "no background left";
    EXPECT_GT(exported.columns, 200) << "no columns in their colour";

    // The main window as the user sees it.
    main->UpdateCommandUI();
    QCoreApplication::processEvents();
    const QImage shot = main->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const std::string shotPath = folder + "/kivview_main.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(shotPath)));
    std::printf("screenshot of the main window: %s\n", shotPath.c_str());
    EXPECT_TRUE(hooks.texts.empty());
}

}  // namespace
