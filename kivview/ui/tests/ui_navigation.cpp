// The perspective window's navigation: walker keys, the wheel, the view
// commands and a walk-through whose poses reach the camera on the window's
// thread. Nothing is shown, so no OpenGL context is needed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWheelEvent>

#include "kivview/scene/tests/scene_fixture.h"
#include "kivview/ui/perspectiveview.h"

using namespace scenetest;

namespace {

class ViewNavigation : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QCoreApplication::instance()) {
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
            static int argc = 1;
            static char name[] = "ui_navigation";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);  // lives for the process
        }
    }
    Building building{1};
    std::unique_ptr<CPerspectiveView> MakeView() {
        building.Add(0, MakeBox(GPoint3d(-50000, -50000, 0), GPoint3d(50000, 50000, 1000)));
        auto scene = std::make_unique<Scene>();
        scene->buffers = {&building.buffer};
        scene->m_view = SView(GPoint2d(400, 300), GPoint3d(0, 0, 8000), 0.1, 90.0, 0.0);
        auto view = std::make_unique<CPerspectiveView>(std::move(scene));
        view->resize(800, 600);
        return view;
    }
    static void Key(QWidget& w, QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(type, key, mods);
        QCoreApplication::sendEvent(&w, &e);
    }
};

TEST_F(ViewNavigation, KeysWheelAndCommands) {
    auto view = MakeView();
    Key(*view, QEvent::KeyPress, Qt::Key_W);
    Key(*view, QEvent::KeyPress, Qt::Key_PageUp);
    Key(*view, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(view->GetWalker().GetKeys(), kWalkForward | kWalkFlyUp | kWalkSlow);
    Key(*view, QEvent::KeyRelease, Qt::Key_PageUp);
    EXPECT_EQ(view->GetWalker().GetKeys(), kWalkForward | kWalkSlow);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(view.get(), &out);
    EXPECT_EQ(view->GetWalker().GetKeys(), 0);

    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.get(), &wheel);
    EXPECT_NEAR(view->GetScene().m_view.GetSize(), 0.11, 1e-12);

    view->OnViewCommand(ID_COLOR_FINISH);
    view->OnViewCommand(ID_COLOR_PARTS);
    EXPECT_EQ(view->GetScene().m_nColorMode, 1);
    view->OnViewCommand(ID_COLOR_PARTS);
    EXPECT_EQ(view->GetScene().m_nColorMode, 0);
    view->OnViewCommand(ID_NAV_MOVE);
    EXPECT_EQ(view->GetNavigationMode(), 1);
    EXPECT_EQ(view->GetCommandState(ID_NAV_MOVE).check, 1);
    EXPECT_EQ(view->GetCommandState(ID_NAV_ROTATE).check, 0);
}

TEST_F(ViewNavigation, WalkThroughMovesTheCameraAndStops) {
    auto view = MakeView();
    view->m_framesPerSecond = [] { return 30; };
    view->OnViewCommand(ID_NAV_WALK_THROUGH);
    EXPECT_EQ(view->GetNavigationMode(), 2);
    EXPECT_TRUE(view->GetScene().m_bWalking);
    EXPECT_TRUE(view->GetScene().IsPerspective());
    EXPECT_FALSE(view->GetCommandState(ID_VIEW_PERSPECTIVE).enabled);
    EXPECT_DOUBLE_EQ(view->GetScene().m_view.GetPointO().z, 2500.0);
    const double x0 = view->GetScene().m_view.GetPointO().x;

    Key(*view, QEvent::KeyPress, Qt::Key_Up);
    QElapsedTimer timer;
    timer.start();
    while (std::abs(view->GetScene().m_view.GetPointO().x - x0) < 10.0 && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GT(std::abs(view->GetScene().m_view.GetPointO().x - x0), 10.0);
    EXPECT_DOUBLE_EQ(view->GetScene().m_view.GetPointO().z, 2500.0);

    view->OnViewCommand(ID_NAV_ROTATE);
    EXPECT_FALSE(view->GetWalker().IsRunning());
    EXPECT_FALSE(view->GetScene().m_bWalking);
    EXPECT_EQ(view->GetNavigationMode(), 0);
    // A walk-through running when the window goes is stopped with it.
    view->OnViewCommand(ID_NAV_WALK_THROUGH);
    EXPECT_TRUE(view->GetWalker().IsRunning());
    view.reset();
    QCoreApplication::processEvents();
}

}  // namespace
