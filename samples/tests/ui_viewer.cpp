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
// the ground and walks into a room while forward is held, at the frame
// rate. The cut and every command of the views' context menus and of the
// toolbars are given through the display's input; split, the front and the
// side pane stand upright (a screenshot of the split frame goes to the
// build folder). The open and image export dialogs, opened by a click, show
// their size, type and date columns whole; while the export and printing
// dialogs are open the panes behind them draw as before. The span box's
// first drop-down shows every entry, the その他 button's arrow opens its
// list, and the maker's pages say so where no browser can show them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>

#include <QApplication>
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
#include <QMenu>
#include <QAbstractAnimation>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QPointer>
#include <QWindow>
#include <functional>

#include "kivview/buffer/buildingbuffer.h"
#include "kivview/export/imageexport.h"
#include "kivview/scene/facecolor.h"
#include "kivview/scene/navigation.h"
#include "kivview/section/sectiondraw.h"
#include "kivview/ui/app.h"
#include "kivview/ui/glscene.h"
#include "kivview/ui/mainframe.h"
#include "kivview/ui/panes.h"
#include "kivview/ui/perspectiveframe.h"
#include "kivview/ui/perspectiveview.h"
#include "kivview/ui/sectionview.h"
#include "jobbook/project/buildingdata.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/projectdata.h"
#include "jobbook/project/objectsdata.h"
#include "morv/tests/fakedesktop.h"
#include "morv/tests/ui_filedialogcheck.h"
#include "morv/tests/ui_testenv.h"
#include "morv/ui/qttranslations.h"
#include "morv/ui/urltext.h"
#include "morv/ui/toolbar.h"
#include "object/solid.h"
#include "object/solids.h"
#include "platform/os/settings.h"
#include "platform/os/uihook.h"
#include "platform/ui/keystate.h"
#include "samples/sample/samplebuilding.h"
#include "samples/tests/viewer_fixture.h"

// Qt's own entry of the display's input (what its test library uses): the
// event goes to the window as one from the display would, delivered at once.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);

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

// Input as the display gives it: each event enters through the window of
// the widget (a pop-up menu's own window while one is open) and finds its
// widget as a user's would.
struct DisplayInput {
    int time = 1000;
    void Mouse(QWidget* w, QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QWidget* top = w->window();
        // Presses a second apart: never a double click.
        time += type == QEvent::MouseMove ? 20 : 1000;
        qt_handleMouseEvent(top->windowHandle(), QPointF(w->mapTo(top, at)), QPointF(w->mapToGlobal(at)), held,
                            button, type, Qt::NoModifier, time);
    }
    void Click(QWidget* w, const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Mouse(w, QEvent::MouseButtonPress, at, button, button);
        Mouse(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    // Pressed at from, moved to `to` in steps, released there.
    void Drag(QWidget* w, const QPoint& from, const QPoint& to, Qt::MouseButton button)
    {
        Mouse(w, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        Mouse(w, QEvent::MouseButtonPress, from, button, button);
        for (int step = 1; step <= 4; ++step)
            Mouse(w, QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, button);
        Mouse(w, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }
    // Pressed and released; the release goes to the window with the focus
    // when the press closed the one it went to (a menu's Return).
    void Key(QWidget* w, int key)
    {
        QPointer<QWindow> window = w->window()->windowHandle();
        qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier);
        if (QWindow* release = window ? window.data() : QGuiApplication::focusWindow())
            qt_handleKeyEvent(release, QEvent::KeyRelease, key, Qt::NoModifier);
    }
};

// The pop-up menu open now (the one given, where one is), once the display
// has shown it.
QMenu* OpenMenu(QMenu* which = nullptr)
{
    QMenu* menu = nullptr;
    UiWaitFor(
        [&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->isVisible() && (!which || menu == which);
        },
        "a menu to open");
    return menu;
}

// Waits for the open pop-up menu to close.
void MenuClosed()
{
    UiWaitFor([] { return !QApplication::activePopupWidget(); }, "the menu to close");
}

// The item of a view menu that carries the command.
QAction* MenuItem(QMenu* menu, UINT id)
{
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->data().toUInt() == id)
            return a;
    return nullptr;
}

// Chooses the item of the open menu with the mouse (moved onto it, then
// clicked) or with the keys (Down until it is current, then Return).
// Returns whether the menu outlived the delivery of those events (a menu
// deleted under its own event is what the toolkit then touches after it
// was freed).
bool Choose(DisplayInput& input, QMenu* menu, QAction* item, bool keys)
{
    bool delivering = true, outlived = true;
    QObject::connect(menu, &QObject::destroyed, [&] { outlived = outlived && !delivering; });
    const auto delivered = [&] {
        delivering = false;
        return outlived;
    };
    if (!keys) {
        input.Click(menu, menu->actionGeometry(item).center());
        return delivered();
    }
    int downs = 0;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isEnabled())
            continue;
        ++downs;
        if (a == item)
            break;
    }
    for (int i = 0; i < downs; ++i)
        input.Key(menu, Qt::Key_Down);
    input.Key(menu, Qt::Key_Return);
    return delivered();
}

// ファイル > エクスポート > イメージ chosen with the mouse.
void ChooseExportImage(DisplayInput& input, CMainFrame* main)
{
    QMenuBar* bar = main->menuBar();
    input.Click(bar, bar->actionGeometry(main->GetFileMenu()->menuAction()).center());
    QMenu* file = OpenMenu();
    ASSERT_EQ(file, main->GetFileMenu());
    QAction* exportItem = nullptr;
    for (QAction* a : file->actions())
        if (a->menu() && a->text() == QString::fromUtf16(u"エクスポート"))
            exportItem = a;
    ASSERT_NE(exportItem, nullptr);
    input.Click(file, file->actionGeometry(exportItem).center());
    QMenu* exports = OpenMenu(exportItem->menu());
    QAction* image = MenuItem(exports, CMainFrame::kExportImage);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->isEnabled());
    input.Click(exports, exports->actionGeometry(image).center());
}

// The volume of the bodies of the shown buildings' buffers.
double BodiesVolume()
{
    double v = 0.0;
    for (int b = 0; b < g_pDocument->GetBufferCount(); ++b)
        if (const SBuildingBuffer* buffer = g_pDocument->GetBufferAt(b))
            if (const SObjects* bodies = buffer->m_apGroups[SBuildingBuffer::kBodies])
                for (int i = 0; i < bodies->GetSize(); ++i)
                    v += (*bodies)[i] ? (*bodies)[i]->GetVolume() : 0.0;
    return v;
}

// The extent of the bodies of the shown buildings' buffers.
void BodiesBox(GPoint3d& lo, GPoint3d& hi)
{
    lo = GPoint3d(1e300, 1e300, 1e300);
    hi = GPoint3d(-1e300, -1e300, -1e300);
    for (int b = 0; b < g_pDocument->GetBufferCount(); ++b)
        if (const SBuildingBuffer* buffer = g_pDocument->GetBufferAt(b))
            if (const SObjects* bodies = buffer->m_apGroups[SBuildingBuffer::kBodies])
                for (int i = 0; i < bodies->GetSize(); ++i)
                    for (int k = 0; (*bodies)[i] && k < (*bodies)[i]->m_points.GetSize(); ++k) {
                        const GPoint3d& p = (*bodies)[i]->m_points[k];
                        lo = GPoint3d(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
                        hi = GPoint3d(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
                    }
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
    UiDrain();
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
    UiDrain();
    CPerspectiveFrame* frame = app->FindPerspectiveFrame();
    ASSERT_NE(frame, nullptr);
    frame->showMaximized();
    UiDrain();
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
    UiDrain();
    CPerspectiveView* view = frame->GetPerspectiveView();
    view->FitAll(true);
    view->setFocus();
    UiDrain();
    return view;
}

// Runs the program's events for the time given, as its event loop would:
// for what takes a time of its own (a key held, an idle program watched).
void RunFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
}

// Counts what the program makes happen by itself: the events of its timers
// (a QTimer's, or those of an object of the program's own classes), the
// repaints it asks for (update requests) and the calls it queues. What
// comes from the display (windows of other programs over this one, the
// focus moving between them, and Qt's own reactions to those) is counted
// apart and not held against the program.
struct EventCounter : QObject {
    int timers = 0, paints = 0, requests = 0, outside = 0, display = 0;
    QStringList receivers;
    static bool ProgramTimer(QObject* o)
    {
        const char* name = o->metaObject()->className();
        return qobject_cast<QTimer*>(o) || std::strcmp(name, "QSingleShotTimer") == 0 || name[0] != 'Q';
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        int* count = nullptr;
        switch (e->type()) {
        case QEvent::Timer:
            count = ProgramTimer(o) ? &timers : &outside;
            break;
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
            count = &paints;
            break;
        case QEvent::MetaCall:
            count = &requests;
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
            ++display;
            return false;
        default:
            return false;
        }
        ++*count;
        if (count != &outside)
            receivers << QString::fromLatin1(o->metaObject()->className()) + u':' + o->objectName();
        return false;
    }
};

// Lets what the program has under way run out: the animations of its
// windows (a main window lays out its tool bars anew with one), the update
// of the toolbars it has asked for, then the events and queued calls posted,
// however late a busy machine delivers them.
void Settle()
{
    const auto busy = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* main = dynamic_cast<CMainFrame*>(w); main && main->IsCommandUIScheduled())
                return true;
            for (QAbstractAnimation* a : w->findChildren<QAbstractAnimation*>())
                if (a->state() == QAbstractAnimation::Running)
                    return true;
        }
        return false;
    };
    do {
        UiWaitFor([&] { return !busy(); }, "the animations and the toolbar update to end");
        UiDrain();
    } while (busy());
}

// Watches the idle program for a number of milliseconds at a time. What the
// program does in answer to the display (a window of another program shown
// over it on a shared display, a late expose on a busy machine) is its due,
// so a window in which the display sent such events and the program drew or
// answered is watched again, six at the most. Gives the last window's
// events and the scene frames drawn in it.
struct IdleWindow {
    std::unique_ptr<EventCounter> events;
    int drawn = 0;
    bool Own() const { return events->timers || events->paints || events->requests; }
};
IdleWindow WatchIdle(CPerspectiveView* view, int milliseconds)
{
    IdleWindow w;
    for (int window = 0; window < 6; ++window) {
        w.events = std::make_unique<EventCounter>();
        qApp->installEventFilter(w.events.get());
        const int frames = view->GetSceneFrameCount();
        RunFor(milliseconds);
        qApp->removeEventFilter(w.events.get());
        w.drawn = view->GetSceneFrameCount() - frames;
        std::printf("idle %d ms: %d timer events, %d repaints asked for, %d queued calls, %d frames drawn; %d from "
                    "the display\n",
                    milliseconds, w.events->timers, w.events->paints, w.events->requests, w.drawn, w.events->display);
        if (w.events->display == 0 || (!w.Own() && w.drawn == 0))
            break;
    }
    return w;
}

void ExpectNothingOfItsOwn(const IdleWindow& w)
{
    const std::string receivers = w.events->receivers.join(u' ').toStdString();
    EXPECT_EQ(w.events->timers, 0) << receivers;
    EXPECT_EQ(w.events->paints, 0) << receivers;
    EXPECT_EQ(w.events->requests, 0) << receivers;
    EXPECT_EQ(w.drawn, 0);
}

// With the sample open and nothing done, the program wakes itself for
// nothing: no timer of its own runs, it asks for no repaint and queues no
// call, and the scene is not drawn; a key still brings the toolbars and the
// lock-key panes up to date shortly afterwards. Walking through, a walker at
// rest steps no frames, and once the view has drawn the last pose the walker
// announced, nothing more is drawn.
TEST_F(SampleViewer, IdleRunsNoTimerAndDrawsNothing)
{
    app = std::make_unique<CKivViewerApp>();
    CPerspectiveView* view = OpenShown(*app, path, folder);
    ASSERT_NE(view, nullptr);
    CMainFrame* main = app->GetMainFrame();
    UiWaitFor([&] { return view->GetSceneFrameCount() > 0; }, "the scene to be drawn");
    Settle();
    // One window of the six must show nothing at all of the program's own:
    // a program that wakes itself never gives one.
    ExpectNothingOfItsOwn(WatchIdle(view, 1500));

    // Caps Lock pressed: the CAP pane follows.
    main->m_lockKeyStates = [] { return unsigned(platform::ui::kCapsLock); };
    EXPECT_TRUE(main->GetIndicator(1)->text().isEmpty());
    QKeyEvent caps(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier);
    QApplication::sendEvent(view, &caps);
    // At the next idle update (later on a busy machine).
    UiWaitFor([&] { return !main->GetIndicator(1)->text().isEmpty(); }, "the CAP pane");
    EXPECT_EQ(main->GetIndicator(1)->text(), QStringLiteral("CAP"));
    main->m_lockKeyStates = nullptr;

    // Walking through, at rest. The walker posts its last pose to the view
    // before it rests: once it rests, the view takes what was posted and
    // draws the paint that asks for, however late a busy machine runs it.
    main->RouteCommand(ID_NAV_WALK_THROUGH);
    ASSERT_TRUE(view->GetWalker().IsRunning());
    UiWaitFor([&] { return view->GetWalker().IsResting(); }, "the walker to rest");
    Settle();
    const long steps = view->GetWalker().GetFrameCount();
    const IdleWindow resting = WatchIdle(view, 1000);
    EXPECT_EQ(view->GetWalker().GetFrameCount(), steps);
    ExpectNothingOfItsOwn(resting);
    main->RouteCommand(ID_NAV_ROTATE);
}

// The walk-through starts from the fitted view on the ground beside the
// middle wall (the view's centre lies in the wall's window, on its sill),
// and holding the forward key with the keyboard's repeat, W, or the right
// button for two seconds walks some two metres into the room at eye
// height; with Ctrl held the walker crosses the room and leaves the
// building past its south edge. The walker steps at the frame rate: while
// the key is held it runs at least three quarters of the frames the time
// held gives and not more, and it walks at least what three quarters of the
// frames give at its speed, and not more than the whole time does.
TEST_F(SampleViewer, HoldingForwardWalksThroughTheRoom)
{
    app = std::make_unique<CKivViewerApp>();
    CPerspectiveView* view = OpenShown(*app, path, folder);
    ASSERT_NE(view, nullptr);
    CMainFrame* main = app->GetMainFrame();
    const GPoint3d centre = g_pDocument->m_ptOrigin;
    const struct {
        const char* what;
        int key;  // 0: the right button
        Qt::KeyboardModifiers modifiers;
        double speed;  // mm/s
    } cases[] = {
        {"Up", Qt::Key_Up, Qt::NoModifier, 1200.0},
        {"W", Qt::Key_W, Qt::NoModifier, 1200.0},
        {"right button", 0, Qt::NoModifier, 1200.0},
        {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier, 4000.0},
    };
    for (const auto& c : cases) {
        view->GetScene().m_view.SetPointO(centre);
        main->RouteCommand(ID_NAV_WALK_THROUGH);
        ASSERT_TRUE(view->GetWalker().IsRunning()) << c.what;
        // Once the walker has come to rest (it steps a frame at least) and
        // the view has taken the pose it posted.
        UiWaitFor([&] { return view->GetWalker().IsResting(); }, "the walker to rest");
        UiDrain();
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
        // The button is pressed where the cursor last was, and on a walker
        // at rest: the cursor's moves turn the walker, and a press away from
        // the last place the view saw (a pointer entering the window on the
        // shared display) would turn it by the jump.
        if (!c.key) {
            const QPoint at = view->rect().center();
            QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(view, &move);
        }
        UiWaitFor([&] { return view->GetWalker().IsResting(); }, "the walker to rest");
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
        const double seconds = held.elapsed() / 1000.0;
        // Come to rest.
        UiWaitFor([&] { return view->GetWalker().IsResting(); }, "the walker to rest");
        UiDrain();
        const GPoint3d end = view->GetScene().m_view.GetPointO();
        const double walked = std::hypot(end.x - start.x, end.y - start.y);
        const double nominal = seconds * view->m_framesPerSecond();
        std::printf("%s held %.2f s: walked %.0f mm from (%.0f, %.0f) to (%.0f, %.0f) in %ld frames of %.1f\n",
                    c.what, seconds, walked, start.x, start.y, end.x, end.y, frames, nominal);
        EXPECT_GE(frames, 0.75 * nominal) << c.what << ": frames missed";
        EXPECT_LE(frames, nominal + 2) << c.what << ": frames too many";
        EXPECT_GE(walked, 0.75 * 2.0 * c.speed) << c.what << ", " << frames << " frames";
        EXPECT_LE(walked, seconds * c.speed + 300.0) << c.what << ", " << frames << " frames";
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
    UiDrain();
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
    UiDrain();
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
    UiDrain();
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
    UiDrain();
    const QImage shot = main->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const std::string shotPath = folder + "/kivview_main.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(shotPath)));
    std::printf("screenshot of the main window: %s\n", shotPath.c_str());
    EXPECT_TRUE(hooks.texts.empty());
}

// The progress window of the cut while it is shown.
bool ProgressShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QString::fromUtf16(u"計算中"))
            return true;
    return false;
}

// A section cut as the user makes it, in every section pane of the split
// frame: a rectangle dragged with the right button (pressed, moved,
// released) over the building, "切り取り" chosen from the menu that opens
// with the mouse or with the keys (Down to the item, Return). The program
// lives on (built with the sanitizers: nothing is used after it is freed),
// the bodies lose volume, the menu and the progress window are gone and
// the pane opens its menu again.
TEST_F(SampleViewer, CutChosenFromThePaneMenuInEveryPane)
{
    app = std::make_unique<CKivViewerApp>();
    CPerspectiveView* view = OpenShown(*app, path, folder);
    ASSERT_NE(view, nullptr);
    CMainFrame* main = app->GetMainFrame();
    CPerspectiveFrame* frame = app->FindPerspectiveFrame();
    ASSERT_TRUE(main->RouteCommand(CMainFrame::kSplit));
    // The split laid out and its panes shown before the first drag.
    Settle();
    DisplayInput input;
    // Each cut a narrow strip of its own across the middle (the front and
    // the plan pane share the x axis: their strips lie apart), in twelfths
    // of the pane's width from its middle.
    const struct {
        int row, col;
        bool keys;
        int offset;
        const char* what;
    } cases[] = {{0, 1, false, -2, "front, mouse"}, {0, 1, true, -1, "front, keys"},
                 {1, 0, false, -1, "side, mouse"},  {1, 0, true, 1, "side, keys"},
                 {1, 1, false, 1, "plan, mouse"},   {1, 1, true, 2, "plan, keys"}};
    for (const auto& c : cases) {
        auto* pane = dynamic_cast<CSectionView*>(frame->GetSplitter()->GetPane(c.row, c.col));
        ASSERT_NE(pane, nullptr) << c.what;
        pane->FitAll(true);
        Settle();
        const double before = BodiesVolume();
        const QRect area = pane->rect();
        const QPoint centre = area.center() + QPoint(c.offset * area.width() / 12, 0);
        const QPoint half(std::max(4, area.width() / 40), area.height() / 3);
        input.Drag(pane, centre - half, centre + half, Qt::RightButton);
        QMenu* menu = OpenMenu();
        ASSERT_NE(menu, nullptr) << c.what << ": no menu";
        QAction* cut = MenuItem(menu, ID_CUT);
        ASSERT_NE(cut, nullptr) << c.what;
        ASSERT_TRUE(cut->isEnabled()) << c.what;
        EXPECT_TRUE(Choose(input, menu, cut, c.keys)) << c.what << ": the menu was deleted under its own event";
        MenuClosed();
        UiDrain();  // the command it posted
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.what;
        EXPECT_FALSE(ProgressShown()) << c.what;
        EXPECT_LT(BodiesVolume(), before * (1.0 - 1e-4)) << c.what << ": nothing cut";
        // The pane takes the mouse again: a click opens its menu.
        input.Click(pane, area.center(), Qt::RightButton);
        QMenu* again = OpenMenu();
        ASSERT_NE(again, nullptr) << c.what << ": no menu after the cut";
        input.Key(again, Qt::Key_Escape);
        MenuClosed();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.what;
    }
    EXPECT_TRUE(hooks.texts.empty());
}

// What a pane shows, as far as its commands change it.
struct PaneState {
    int navigation = 0;
    bool walking = false;
    int display = 0, colour = 0;
    bool noFormwork = false;
    DWORD flags = 0;
    double scale = 0.0;
    std::vector<int> parts;
    double volume = 0.0;
    int rows = 0;
    GPoint3d origin;   // the document's, which every pane looks at
    double turn = 0.0; // the camera's turn about the vertical, degrees
};

SPerspectiveScene* SceneOf(QWidget* pane)
{
    if (auto* view = dynamic_cast<CPerspectiveView*>(pane))
        return &view->GetScene();
    if (auto* section = dynamic_cast<CSectionView*>(pane))
        return &section->GetScene();
    return nullptr;
}

PaneState StateOf(QWidget* pane, CPerspectiveFrame* frame)
{
    PaneState st;
    if (auto* view = dynamic_cast<CPerspectiveView*>(pane)) {
        st.navigation = view->GetNavigationMode();
        st.walking = view->GetWalker().IsRunning();
    }
    if (SPerspectiveScene* scene = SceneOf(pane)) {
        st.display = scene->m_nDisplayMode;
        st.colour = scene->m_nColorMode;
        st.noFormwork = scene->m_bColorNoFormwork;
        st.flags = scene->m_dwFlags;
        st.scale = scene->m_view.GetSize();
        st.parts.assign(scene->m_aPartState, scene->m_aPartState + SPerspectiveScene::kParts);
        st.turn = scene->m_view.GetX().GetAngle();
    }
    st.volume = BodiesVolume();
    st.rows = frame->GetSplitter()->GetRowCount();
    st.origin = g_pDocument->m_ptOrigin;
    return st;
}

// The pane's picture as shown, and the rectangle of what is drawn on it:
// neither the background nor a section pane's white crosshair.
QImage PanePicture(QWidget* pane)
{
    if (auto* view = dynamic_cast<CPerspectiveView*>(pane))
        return view->grabFramebuffer();
    return pane->grab().toImage();
}

QRect DrawnRect(QWidget* pane)
{
    const QImage image = PanePicture(pane);
    const bool section = dynamic_cast<CSectionView*>(pane) != nullptr;
    const QRgb back =
        FromColorRef(section ? SectionBackground() : SceneOf(pane)->GetOptions().crBack).rgb() & 0xffffff;
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) & 0xffffff;
            if (c != back && !(section && c == 0xffffff))
                drawn |= QRect(x, y, 1, 1);
        }
    // In window pixels.
    const double ratio = double(image.width()) / pane->width();
    return QRect(int(drawn.left() / ratio), int(drawn.top() / ratio), int(std::ceil(drawn.width() / ratio)),
                 int(std::ceil(drawn.height() / ratio)));
}

// What the test sets up before a command so that the command's effect is
// not already there: rotate is chosen while moving and move while rotating;
// fit all comes after zooming in fourfold and panning the building a third
// of the pane away.
void PrepareFor(UINT id, QWidget* pane)
{
    switch (id) {
    case ID_NAV_ROTATE:
    case ID_NAV_MOVE:
        RouteViewCommand(pane, id == ID_NAV_ROTATE ? ID_NAV_MOVE : ID_NAV_ROTATE);
        break;
    case ID_ZOOM_ALL: {
        SView& camera = SceneOf(pane)->m_view;
        camera.SetSize(camera.GetSize() * 4.0);
        camera.SetPointO(g_pDocument->m_ptOrigin);
        const GPoint2d c = camera.GetCenter();
        g_pDocument->m_ptOrigin = camera.GetPoint3d(GPoint2d(c.x + pane->width() / 3.0, c.y + pane->height() / 3.0));
        g_pDocument->UpdateAllViews(CProjectDoc::kHintRepaint);
        break;
    }
    default: break;
    }
}

// Whether the command did what it does to the pane (its state before and
// after); an empty text when it did, else what is wrong. Rotate and move
// are seen in what a drag with the left button then does, fit all in the
// pane's picture.
std::string CheckEffect(UINT id, QWidget* pane, CPerspectiveFrame* frame, const PaneState& b, const PaneState& a,
                        int dialogs, DisplayInput& input)
{
    const bool section = dynamic_cast<CSectionView*>(pane) != nullptr;
    const auto flag = [&](DWORD bit) { return (a.flags ^ b.flags) == bit ? "" : "flag not toggled"; };
    switch (id) {
    case ID_NAV_ROTATE:
    case ID_NAV_MOVE: {
        if (a.walking)
            return "still walking";
        // Dragged 48 pixels right and 36 up: rotating turns the camera by
        // half a degree a pixel about the vertical and leaves the origin;
        // moving carries the building with the mouse (the old origin is
        // drawn the dragged distance from the pane's middle).
        const QPoint mid = pane->rect().center(), by(48, -36);
        input.Drag(pane, mid, mid + by, Qt::LeftButton);
        UiDrain();
        const PaneState dragged = StateOf(pane, frame);
        SView camera = SceneOf(pane)->m_view;
        camera.SetPointO(dragged.origin);
        const GPoint2d old = camera.GetPoint2d(a.origin), centre = camera.GetCenter();
        const double moved = std::hypot(old.x - centre.x - by.x(), old.y - centre.y - by.y());
        const double turned = std::remainder(dragged.turn - a.turn, 360.0);
        if (id == ID_NAV_ROTATE)
            return std::abs(turned - by.x() * 0.5) < 1e-6 && dragged.origin == a.origin ? "" : "the drag does not rotate";
        return moved < 1.0 && std::abs(turned) < 1e-9 ? "" : "the drag does not move by its distance";
    }
    case ID_NAV_WALK_THROUGH: return a.navigation == 2 && a.walking ? "" : "not walking";
    case ID_ZOOM_IN:
    case ID_ZOOM_AREA: return a.scale > b.scale ? "" : "not enlarged";
    case ID_ZOOM_OUT: return a.scale < b.scale ? "" : "not reduced";
    case ID_ZOOM_ALL: {
        // The building whole in the middle of the pane, its larger side
        // over half the pane's.
        UiDrain();
        const QRect drawn = DrawnRect(pane), area = pane->rect();
        if (drawn.isEmpty())
            return "nothing drawn";
        const QPoint off = drawn.center() - area.center();
        if (std::abs(off.x()) > area.width() / 10 || std::abs(off.y()) > area.height() / 10)
            return "not in the middle";
        if (!section) {
            // In perspective the nearer corners may reach past the fitted
            // box: the building is whole across the pane one way at least,
            // and over half the pane's width or height.
            std::printf("fitted: drawn %d x %d at (%d, %d) in %d x %d\n", drawn.width(), drawn.height(), drawn.left(),
                        drawn.top(), area.width(), area.height());
            const bool across = drawn.left() > 1 && drawn.right() < area.right() - 1;
            const bool up = drawn.top() > 1 && drawn.bottom() < area.bottom() - 1;
            if (!across && !up)
                return "not whole in the pane";
            return std::max(double(drawn.width()) / area.width(), double(drawn.height()) / area.height()) > 0.5
                       ? ""
                       : "not filling the pane";
        }
        // A section pane shows two of the bodies' three extents; fitted,
        // the largest of the three spans 0.8 of the pane's shorter side.
        GPoint3d lo, hi;
        BodiesBox(lo, hi);
        const GPoint3d size(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z);
        const double scale = 0.8 * std::min(area.width(), area.height()) / std::max({size.x, size.y, size.z});
        int row = 0, col = 0;
        while (row < 2 && frame->GetSplitter()->GetPane(row, col) != pane)
            std::tie(row, col) = col == 0 ? std::pair(row, 1) : std::pair(row + 1, 0);
        const int kind = CSectionView::PaneOf(row, col);
        const double across = kind == 1 ? size.y : size.x, up = kind == 2 ? size.y : size.z;
        std::printf("fitted: drawn %d x %d, %.0f x %.0f at %.4f pixels per mm\n", drawn.width(), drawn.height(),
                    across * scale, up * scale, scale);
        return std::abs(drawn.width() - across * scale) <= across * scale * 0.1 + 3 &&
                       std::abs(drawn.height() - up * scale) <= up * scale * 0.1 + 3
                   ? ""
                   : "not the fitted size";
    }
    case ID_VIEW_WIREFRAME:
    case ID_VIEW_POLYGON:
    case ID_VIEW_WIRE_POLYGON: return a.display != b.display ? "" : "display mode kept";
    case ID_COLOR_PARTS:
    case ID_COLOR_FINISH:
    case ID_COLOR_FORMWORK:
    case ID_COLOR_SPAN: return a.colour != b.colour ? "" : "colouring kept";
    case ID_COLOR_NO_FORMWORK: return a.noFormwork != b.noFormwork ? "" : "not toggled";
    case ID_VIEW_PERSPECTIVE: return flag(SPerspectiveScene::kPerspective);
    case ID_VIEW_FOG: return flag(SPerspectiveScene::kFog);
    case ID_VIEW_GRID_LINES: return flag(SPerspectiveScene::kGridLines);
    case ID_VIEW_GROUND_LINE: return flag(SPerspectiveScene::kGroundPlane);
    case ID_VIEW_ALL_FACES: return flag(SPerspectiveScene::kAllFaces);
    case ID_SECTION_VIEW: return section ? flag(SPerspectiveScene::kSection) : "";
    case ID_FILTER_SUB_BASE: return flag(SPerspectiveScene::kSubBase);
    case ID_FILTER_EXCAVATION: return flag(SPerspectiveScene::kExcavation);
    case ID_FILTER_BACK_FILL: return flag(SPerspectiveScene::kBackFill);
    case ID_FILTER_HEAP_FILL: return flag(SPerspectiveScene::kHeapFill);
    case ID_CUT: return a.volume < b.volume * (1.0 - 1e-4) ? "" : "nothing cut";
    case CMainFrame::kSplit: return a.rows != b.rows ? "" : "not split";
    case CMainFrame::kFileOpen:
    case CMainFrame::kFilePrint:
    case CMainFrame::kFilePrintPreview: return dialogs == 1 ? "" : "no dialog";
    case CMainFrame::kAllParts:
    case CMainFrame::kOtherParts: return a.parts != b.parts ? "" : "parts kept";
    default:
        if (id >= CMainFrame::kPartSlot0 && id < CMainFrame::kPartSlot0 + 10)
            return a.parts[id - CMainFrame::kPartSlot0] != b.parts[id - CMainFrame::kPartSlot0] ? "" : "part kept";
        return "no check for this command";
    }
}

// Closes every modal dialog as soon as it shows (as a user who cancels it);
// the watch counts them.
struct DialogCanceller : UiShownWatch {
    DialogCanceller()
        : UiShownWatch([](QWidget* w) {
              if (auto* dialog = qobject_cast<QDialog*>(w))
                  dialog->reject();
              else
                  w->close();
          })
    {
    }
};

// Every command of the perspective's and a section pane's context menus
// (the click menu and the dragged rectangle's) and every button of the two
// toolbars, each once through the display's input: the menu opened with
// the right button on the pane and its item clicked, the button clicked.
// Each does what it does to the pane, seen in an effect the test does not
// bring about itself: rotate chosen while moving and move while rotating,
// then a drag with the left button turns the camera or carries the origin
// by the dragged distance; fit all after zooming in and panning away, the
// building whole in the middle of the pane (in a section pane at the fitted
// size of its extents). Disabled ones are seen disabled and do nothing. The
// commands driven are printed.
TEST_F(SampleViewer, EveryMenuCommandAndToolbarButtonThroughInput)
{
    app = std::make_unique<CKivViewerApp>();
    CPerspectiveView* view = OpenShown(*app, path, folder);
    ASSERT_NE(view, nullptr);
    CMainFrame* main = app->GetMainFrame();
    CPerspectiveFrame* frame = app->FindPerspectiveFrame();
    DisplayInput input;
    DialogCanceller dialogs;
    QStringList driven, disabled;

    // The context menus of a pane, every item.
    const auto driveMenus = [&](QWidget* pane, const char* name) {
        for (bool dragged : {false, true}) {
            const SViewMenu items = ViewContextMenu(dragged);
            for (int i = 0; i < items.count; ++i) {
                const UINT id = items.items[i];
                if (id == 0)
                    continue;
                const QString what = QString::fromLatin1(name) + u':' + QString::fromUtf16(ViewCommandText(id));
                PrepareFor(id, pane);
                pane->setFocus();
                UiDrain();
                const QPoint mid = pane->rect().center();
                if (dragged)
                    input.Drag(pane, mid - QPoint(40, 30), mid + QPoint(40, 30), Qt::RightButton);
                else
                    input.Click(pane, mid, Qt::RightButton);
                QMenu* menu = OpenMenu();
                ASSERT_NE(menu, nullptr) << what.toStdString();
                QAction* item = MenuItem(menu, id);
                ASSERT_NE(item, nullptr) << what.toStdString();
                // Move is what a section pane always does: shown chosen.
                if (id == ID_NAV_MOVE && dynamic_cast<CSectionView*>(pane)) {
                    EXPECT_TRUE(item->isChecked()) << what.toStdString();
                }
                if (!item->isEnabled()) {
                    disabled << what;
                    input.Key(menu, Qt::Key_Escape);
                    MenuClosed();
                    continue;
                }
                const PaneState before = StateOf(pane, frame);
                const int shown = dialogs.seen;
                EXPECT_TRUE(Choose(input, menu, item, false)) << what.toStdString() << ": menu deleted under its event";
                MenuClosed();
                UiWaitFor([] { return !QApplication::activeModalWidget(); }, "the dialog to close");
                UiDrain();  // the command it posted
                const PaneState after = StateOf(pane, frame);
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << what.toStdString();
                EXPECT_EQ(CheckEffect(id, pane, frame, before, after, dialogs.seen - shown, input), "")
                    << what.toStdString();
                driven << what;
                if (id == ID_NAV_WALK_THROUGH)
                    main->RouteCommand(ID_NAV_ROTATE);  // the right button walks while walking through
            }
        }
    };
    driveMenus(view, "perspective");

    // The toolbar buttons, the perspective active. The standard bar is wider
    // than the display: moved to the window's left side (as the user may
    // drag it) all its buttons show.
    main->addToolBar(Qt::LeftToolBarArea, main->GetStandardToolBar());
    Settle();
    for (CPaneBayToolBar* bar : {main->GetStandardToolBar(), main->GetFilterToolBar()}) {
        for (QAction* action : bar->actions()) {
            if (action->isSeparator())
                continue;
            QWidget* button = bar->widgetForAction(action);
            const UINT id = action->data().toUInt();
            ASSERT_NE(button, nullptr) << action->text().toStdString();
            if (!qobject_cast<QToolButton*>(button))
                continue;  // the span box
            ASSERT_TRUE(button->isVisible()) << action->text().toStdString();
            const QString what = bar->objectName() + u':' + action->text();
            view->setFocus();
            main->UpdateCommandUI();
            UiDrain();
            if (!action->isEnabled()) {
                disabled << what;
                const PaneState before = StateOf(view, frame);
                input.Click(button, button->rect().center());
                UiDrain();  // nothing to wait for: what is pending runs out
                const PaneState after = StateOf(view, frame);
                EXPECT_TRUE(after.flags == before.flags && after.display == before.display &&
                            after.rows == before.rows)
                    << what.toStdString() << ": a disabled button did something";
                continue;
            }
            PrepareFor(id, view);
            UiDrain();
            const PaneState before = StateOf(view, frame);
            const int shown = dialogs.seen;
            input.Click(button, button->rect().center());
            UiWaitFor([] { return !QApplication::activeModalWidget(); }, "the dialog to close");
            UiDrain();  // the command it posted
            const PaneState after = StateOf(view, frame);
            EXPECT_EQ(CheckEffect(id, view, frame, before, after, dialogs.seen - shown, input), "")
                << what.toStdString();
            driven << what;
            if (id == ID_NAV_WALK_THROUGH)
                main->RouteCommand(ID_NAV_ROTATE);
            if (id == CMainFrame::kSplit && frame->GetSplitter()->GetRowCount() == 1)
                main->RouteCommand(CMainFrame::kSplit);  // the section panes stay for the menus below
        }
    }

    ASSERT_EQ(frame->GetSplitter()->GetRowCount(), 2);
    for (auto [row, col, name] : {std::tuple{0, 1, "front"}, std::tuple{1, 0, "side"}, std::tuple{1, 1, "plan"}}) {
        QWidget* pane = frame->GetSplitter()->GetPane(row, col);
        ASSERT_NE(dynamic_cast<CSectionView*>(pane), nullptr) << name;
        static_cast<CSectionView*>(pane)->FitAll(true);
        driveMenus(pane, name);
    }
    std::printf("driven through input (%d): %s\n", int(driven.size()), driven.join(u", ").toStdString().c_str());
    std::printf("seen disabled (%d): %s\n", int(disabled.size()), disabled.join(u", ").toStdString().c_str());
    std::printf("dialogs cancelled: %s\n", dialogs.names.join(u", ").toStdString().c_str());
    EXPECT_TRUE(hooks.texts.empty());
}

// Split, the front and the side pane are elevations with the storeys' height
// upward: in each the building is drawn as wide as its plan is long across
// the pane (x in the front, y in the side pane) and as high as it is tall
// (footings to roof), at the pane's scale. A screenshot of the split frame
// is written to the build folder.
TEST_F(SampleViewer, SplitFrameShowsUprightFrontAndSidePanes)
{
    app = std::make_unique<CKivViewerApp>();
    CPerspectiveView* view = OpenShown(*app, path, folder);
    ASSERT_NE(view, nullptr);
    CMainFrame* main = app->GetMainFrame();
    CPerspectiveFrame* frame = app->FindPerspectiveFrame();
    ASSERT_TRUE(main->RouteCommand(CMainFrame::kSplit));
    Settle();
    GPoint3d lo, hi;
    BodiesBox(lo, hi);
    ASSERT_LT(lo.z, hi.z);
    const struct {
        int row, col;
        const char* what;
        double across;  // the plan length across the pane
    } panes[] = {{0, 1, "front", hi.x - lo.x}, {1, 0, "side", hi.y - lo.y}};
    for (const auto& p : panes) {
        auto* pane = dynamic_cast<CSectionView*>(frame->GetSplitter()->GetPane(p.row, p.col));
        ASSERT_NE(pane, nullptr) << p.what;
        const QRect drawn = DrawnRect(pane);
        ASSERT_FALSE(drawn.isEmpty()) << p.what;
        const double scale = pane->GetScene().m_view.GetSize();
        std::printf("%s pane: building drawn %d x %d pixels, %.0f x %.0f mm at %.4f pixels per mm\n", p.what,
                    drawn.width(), drawn.height(), p.across, hi.z - lo.z, scale);
        EXPECT_NEAR(drawn.height(), (hi.z - lo.z) * scale, (hi.z - lo.z) * scale * 0.1 + 3) << p.what << ": height";
        EXPECT_NEAR(drawn.width(), p.across * scale, p.across * scale * 0.1 + 3) << p.what << ": width";
    }
    main->UpdateCommandUI();
    UiDrain();
    const QImage shot = main->grab().toImage();
    const std::string shotPath = std::string(KIV_BINARY_DIR) + "/kivview_split_frame.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(shotPath)));
    std::printf("screenshot of the split frame: %s\n", shotPath.c_str());
    EXPECT_TRUE(hooks.texts.empty());
}

// The open dialog (the toolbar's 開く) and the image export dialog (ファイル >
// エクスポート > イメージ), each opened by a click, show the Japanese texts
// of their size, type and date columns whole (pictures of both go to the
// build folder).
TEST_F(SampleViewer, FileDialogColumnsFitTheirContents)
{
    ASSERT_TRUE(InstallQtTranslations());
    app = std::make_unique<CKivViewerApp>();
    CPerspectiveView* view = OpenShown(*app, path, folder);
    ASSERT_NE(view, nullptr);
    CMainFrame* main = app->GetMainFrame();
    std::filesystem::create_directories(folder + "/フォルダ");
    DisplayInput input;
    // The next file dialog shown is checked, then cancelled.
    const auto checkNextDialog = [&](const char* shot, const std::function<void()>& open) {
        QStringList checked;
        const UiShownWatch watch([&](QWidget* shown) {
            auto* dialog = qobject_cast<QFileDialog*>(shown);
            if (!dialog || !checked.isEmpty())
                return;
            morvtest::ExpectFileDialogColumnsFit(dialog, QString::fromStdString(folder),
                                                 QString::fromStdString(std::string(KIV_BINARY_DIR) + "/" + shot));
            checked << QString::fromLatin1(shot);
            dialog->reject();
        });
        open();
        UiWaitFor([&] { return !checked.isEmpty(); }, "the file dialog");
        EXPECT_EQ(checked.size(), 1) << shot << ": no file dialog";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << shot;
    };

    main->UpdateCommandUI();
    UiDrain();
    QAction* open = main->GetStandardToolBar()->ActionForCommand(CMainFrame::kFileOpen);
    ASSERT_NE(open, nullptr);
    QWidget* button = main->GetStandardToolBar()->widgetForAction(open);
    ASSERT_TRUE(button && button->isVisible());
    checkNextDialog("kivview_open_dialog.png", [&] { input.Click(button, button->rect().center()); });

    // A picture exported before, of the type the dialog shows first.
    QImage earlier(64, 64, QImage::Format_RGB32);
    earlier.fill(Qt::white);
    ASSERT_TRUE(earlier.save(QString::fromStdString(folder + "/earlier.bmp"), "BMP"));
    view->setFocus();
    UiDrain();
    checkNextDialog("kivview_export_image_dialog.png", [&] { ChooseExportImage(input, main); });
    EXPECT_TRUE(hooks.texts.empty());
}

// The span box's first drop-down after the project opened, over a building
// of six spans, the window low enough for the list to open above the box
// too: every span entry, "全スパン" and "複数のスパン" lie whole inside the
// list, none scrolled out of it.
TEST_F(SampleViewer, SpanBoxFirstDropDownShowsEveryEntry)
{
    app = std::make_unique<CKivViewerApp>();
    app->m_strProgramFolder = Wide(folder + "/bin");
    app->m_strInstallFolder = Wide(folder + "/products");
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame* main = app->GetMainFrame();
    main->setGeometry(40, 360, 1280, 600);
    main->show();
    Settle();
    main->UpdateCommandUI();
    UiDrain();
    // Opened as the file dialog opens it, then its building shown (the
    // spans come with it).
    ASSERT_TRUE(app->OpenDocumentFile(Wide(path)));
    ASSERT_TRUE(g_pDocument->ShowBuildingAt(0));
    g_pDocument->UpdateAllViews(CProjectDoc::kHintShown);
    app->ShowPerspectiveFrame();
    Settle();
    ASSERT_EQ(g_pDocument->m_aSpans.GetSize(), 2);
    for (const char16_t* name : {u"C工区", u"D工区", u"E工区", u"F工区"})
        g_pDocument->m_aSpans.Add(CProjectDoc::Span(name));
    main->UpdateCommandUI();
    UiDrain();
    QComboBox* combo = main->GetSpanCombo();
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isEnabled());
    DisplayInput input;
    input.Click(combo, QPoint(combo->width() - 8, combo->height() / 2));
    QAbstractItemView* list = combo->view();
    UiWaitFor([&] { return list->isVisible(); }, "the span list");
    Settle();
    ASSERT_TRUE(list->isVisible()) << "no list";
    ASSERT_EQ(combo->count(), g_pDocument->m_aSpans.GetSize() + 2);
    const QRect shown = list->viewport()->rect();
    for (int i = 0; i < combo->count(); ++i) {
        const QRect item = list->visualRect(combo->model()->index(i, combo->modelColumn()));
        EXPECT_TRUE(!item.isEmpty() && item.top() >= shown.top() && item.bottom() <= shown.bottom())
            << combo->itemText(i).toStdString() << " not in the list: (" << item.x() << ", " << item.y() << ") "
            << item.width() << " x " << item.height() << " in " << shown.width() << " x " << shown.height();
    }
    const std::string shot = std::string(KIV_BINARY_DIR) + "/kivview_span_list.png";
    list->window()->grab().save(QString::fromStdString(shot));
    std::printf("the span list: %s\n", shot.c_str());
    input.Key(list, Qt::Key_Escape);
    UiWaitFor([&] { return !list->isVisible(); }, "the span list to close");
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(hooks.texts.empty());
}

// The その他 button of the filter toolbar: a click on its arrow opens the
// list of the other parts at once and changes no part; a click on the
// button beside the arrow changes the other parts (shown, hidden,
// translucent in turn) and opens no list.
TEST_F(SampleViewer, OtherPartsArrowOpensTheListAndTheButtonChangesTheParts)
{
    app = std::make_unique<CKivViewerApp>();
    CPerspectiveView* view = OpenShown(*app, path, folder);
    ASSERT_NE(view, nullptr);
    CMainFrame* main = app->GetMainFrame();
    SPartsList& parts =
        g_pDocument->GetProject()->GetBuilding(kivsample::kBuildingID)->GetInputData()->GetList().m_Parts;
    ASSERT_GT(parts.GetSize(), 10);
    if (parts[10].IsEmpty())
        parts[10] = u"手摺";
    main->UpdateCommandUI();
    UiDrain();
    CPaneBayToolBar* bar = main->GetFilterToolBar();
    QAction* others = bar->ActionForCommand(CMainFrame::kOtherParts);
    ASSERT_NE(others, nullptr);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(others));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    // The list as it opens: its items noted, then closed.
    QStringList listed;
    int lists = 0;
    const UiShownWatch watch(
        [&](QWidget* shown) {
            auto* menu = qobject_cast<QMenu*>(shown);
            if (!menu)
                return;
            ++lists;
            for (QAction* a : menu->actions())
                listed << a->text();
            menu->close();
        },
        UiShownWatch::kPopup);
    const auto states = [&] {
        const SPerspectiveScene& scene = view->GetScene();
        return std::vector<int>(scene.m_aPartState + 10, scene.m_aPartState + SPerspectiveScene::kParts);
    };
    DisplayInput input;
    const std::vector<int> before = states();
    // Where the arrow is drawn: the button's bottom right corner.
    input.Click(button, QPoint(button->width() - 4, button->height() - 5));
    UiWaitFor([&] { return lists > 0 && !QApplication::activePopupWidget(); }, "the list to open and close");
    UiDrain();
    EXPECT_EQ(lists, 1) << "the arrow opened no list";
    EXPECT_TRUE(listed.contains(QString::fromUtf16(parts[10].GetString()))) << listed.join(u',').toStdString();
    EXPECT_EQ(states(), before) << "the arrow changed the parts";
    lists = 0;
    input.Click(button, QPoint(button->width() / 3, button->height() / 2));
    // The parts changed; that no list opens cannot be waited for: what is
    // pending runs out.
    UiWaitFor([&] { return states() != before; }, "the parts to change");
    UiDrain();
    EXPECT_EQ(lists, 0) << "the button opened the list";
    EXPECT_NE(states(), before) << "the button changed no part";
    EXPECT_TRUE(hooks.texts.empty());
}

// Help > もるぶのホームページ and 最新情報 chosen from the menu where no web
// browser is installed (neither xdg-open nor a browser on the path): each
// says so, with its address, and nothing opens; with a browser the page
// opens and nothing is said.
TEST_F(SampleViewer, MakersPagesWithoutABrowserAreTold)
{
    app = std::make_unique<CKivViewerApp>();
    CPerspectiveView* view = OpenShown(*app, path, folder);
    ASSERT_NE(view, nullptr);
    CMainFrame* main = app->GetMainFrame();
    DisplayInput input;
    const auto choose = [&](UINT id) {
        QMenuBar* bar = main->menuBar();
        input.Click(bar, bar->actionGeometry(main->GetHelpMenu()->menuAction()).center());
        QMenu* help = OpenMenu();
        ASSERT_EQ(help, main->GetHelpMenu());
        QAction* item = MenuItem(help, id);
        ASSERT_NE(item, nullptr);
        input.Click(help, help->actionGeometry(item).center());
        MenuClosed();
        UiDrain();  // the command it posted
    };
    const struct {
        UINT id;
        const CStringW& address;
    } pages[] = {{CMainFrame::kHomePage, app->m_strHomePage}, {CMainFrame::kUpdateInfo, app->m_strUpdatePage}};
    {
        FakeDesktop desktop(folder + "/desktop", false, nullptr);
        std::string browser[2];
        for (int i = 0; i < 2; ++i)
            if (const char* value = ::getenv(i ? "DEFAULT_BROWSER" : "BROWSER"))
                browser[i] = value;
        ::unsetenv("BROWSER");
        ::unsetenv("DEFAULT_BROWSER");
        for (const auto& page : pages) {
            hooks.texts.clear();
            choose(page.id);
            ASSERT_EQ(hooks.texts.size(), 1u) << page.id << ": nothing said";
            const std::u16string& text = hooks.texts[0];
            EXPECT_NE(text.find(u"Web ブラウザ"), std::u16string::npos) << page.id;
            EXPECT_NE(text.find(page.address.GetString()), std::u16string::npos) << page.id;
        }
        for (int i = 0; i < 2; ++i)
            if (!browser[i].empty())
                ::setenv(i ? "DEFAULT_BROWSER" : "BROWSER", browser[i].c_str(), 1);
    }
    std::vector<QString> opened;
    CUrlText::SetOpener([&](const QString& url) {
        opened.push_back(url);
        return true;
    });
    hooks.texts.clear();
    for (const auto& page : pages)
        choose(page.id);
    CUrlText::SetOpener(nullptr);
    EXPECT_TRUE(hooks.texts.empty());
    EXPECT_EQ(opened, (std::vector<QString>{QString::fromUtf16(app->m_strHomePage.GetString()),
                                            QString::fromUtf16(app->m_strUpdatePage.GetString())}));
}

// While the image export, print or print preview dialog is open (each
// opened by a click, the perspective or a section pane active), the
// perspective and the section panes behind it keep their cameras and draw
// what they drew before it opened.
TEST_F(SampleViewer, ExportAndPrintDialogsLeaveTheViewsAlone)
{
    app = std::make_unique<CKivViewerApp>();
    CPerspectiveView* view = OpenShown(*app, path, folder);
    ASSERT_NE(view, nullptr);
    g_nBufferSize = 0;
    CMainFrame* main = app->GetMainFrame();
    CPerspectiveFrame* frame = app->FindPerspectiveFrame();
    ASSERT_TRUE(main->RouteCommand(CMainFrame::kSplit));
    Settle();
    std::vector<QWidget*> panes;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            panes.push_back(frame->GetSplitter()->GetPane(r, c));
    struct Seen {
        GPoint2d centre;
        double scale = 0.0;
        GPoint3d origin;
        QImage picture;
    };
    const auto look = [&](QWidget* pane) {
        const SView& camera = SceneOf(pane)->m_view;
        return Seen{camera.GetCenter(), camera.GetSize(), camera.GetPointO(), PanePicture(pane)};
    };
    DisplayInput input;
    const auto openExport = [&] { ChooseExportImage(input, main); };
    const auto clickButton = [&](UINT id) {
        main->UpdateCommandUI();
        QWidget* button = main->GetStandardToolBar()->widgetForAction(main->GetStandardToolBar()->ActionForCommand(id));
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << id;
        input.Click(button, button->rect().center());
    };
    const struct {
        const char* what;
        std::function<void()> open;
    } dialogs[] = {{"image export", openExport},
                   {"print", [&] { clickButton(CMainFrame::kFilePrint); }},
                   {"print preview", [&] { clickButton(CMainFrame::kFilePrintPreview); }}};
    const char* const names[] = {"perspective", "front", "side", "plan"};
    for (int active : {0, 1}) {
        for (const auto& d : dialogs) {
            const std::string what = std::string(d.what) + " of the " + names[active];
            // The pane made active with a click (the window active first).
            UiActivate(main);
            input.Click(panes[size_t(active)], QPoint(10, 10));
            UiDrain();
            ASSERT_EQ(frame->GetActivePane(), panes[size_t(active)]) << what;
            std::vector<Seen> before;
            for (QWidget* pane : panes)
                before.push_back(look(pane));
            // Once the dialog is up and what its showing brought about has run
            // out (the preview drawn), every pane is looked at again; then the
            // dialog is cancelled.
            bool checked = false;
            const UiShownWatch watch([&](QWidget* dialog) {
                if (checked)
                    return;
                UiDrain();
                for (size_t i = 0; i < panes.size(); ++i) {
                    const Seen now = look(panes[i]);
                    EXPECT_TRUE(now.centre == before[i].centre && now.scale == before[i].scale &&
                                now.origin == before[i].origin)
                        << what << ": the camera of the " << names[i] << " moved (centre " << now.centre.x << ", "
                        << now.centre.y << ")";
                    EXPECT_EQ(Differing(now.picture, before[i].picture), 0)
                        << what << ": the " << names[i] << " draws something else";
                }
                checked = true;
                if (auto* dlg = qobject_cast<QDialog*>(dialog))
                    dlg->reject();
                else
                    dialog->close();
            });
            d.open();
            UiWaitFor([&] { return checked; }, "the dialog");
            EXPECT_TRUE(checked) << what << ": no dialog";
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << what;
        }
    }
    EXPECT_TRUE(hooks.texts.empty());
}

}  // namespace
