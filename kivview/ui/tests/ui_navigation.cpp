// The perspective window's navigation: walker keys, the wheel, the view
// commands, the context menus and a walk-through whose poses reach the
// camera on the window's thread. Nothing is shown, so no OpenGL context is
// needed.
#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include "kivview/scene/tests/scene_fixture.h"
#include "kivview/ui/perspectiveview.h"
#include "morv/tests/ui_testenv.h"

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
    static void Mouse(QWidget& w, QEvent::Type type, Qt::MouseButton button, QPoint p) {
        QMouseEvent e(type, QPointF(p), QPointF(w.mapToGlobal(p)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &e);
    }
    // The menu's action of a command.
    static QAction* Item(QMenu* menu, UINT id) {
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->data().toUInt() == id) return a;
        return nullptr;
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

// A right click opens the click menu where the mouse is, the menu key in the
// middle of the window, a dragged rectangle the drag menu; the items show
// the view's checks and enabled states and their commands change the view.
TEST_F(ViewNavigation, ContextMenusOpenWhereAskedAndCarryOutTheirCommands) {
    auto view = MakeView();
    view->OnViewCommand(ID_VIEW_WIREFRAME);
    view->OnViewCommand(ID_COLOR_FINISH);
    Mouse(*view, QEvent::MouseButtonPress, Qt::RightButton, QPoint(120, 80));
    Mouse(*view, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(122, 81));
    QMenu* menu = view->GetContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QString::fromUtf16(kClickMenuTitle));
    EXPECT_EQ(menu->pos(), view->mapToGlobal(QPoint(122, 81)));
    const struct {
        UINT id;
        const char16_t* text;
        bool enabled, checked;
    } items[] = {
        {ID_NAV_ROTATE, u"回転", true, true},
        {ID_NAV_MOVE, u"移動", true, false},
        {ID_NAV_SELECT, u"選択", false, false},
        {ID_ZOOM_IN, u"拡大\t+", true, false},
        {ID_VIEW_WIREFRAME, u"ワイヤーフレーム", true, true},
        {ID_VIEW_WIRE_POLYGON, u"ワイヤーフレーム/ポリゴン", true, false},
        {ID_COLOR_PARTS, u"部材別", true, false},
        {ID_SECTION_VIEW, u"断面表示", false, false},
    };
    for (const auto& it : items) {
        QAction* a = Item(menu, it.id);
        ASSERT_NE(a, nullptr) << it.id;
        EXPECT_EQ(a->text(), QString::fromUtf16(it.text)) << it.id;
        EXPECT_EQ(a->isEnabled(), it.enabled) << it.id;
        EXPECT_EQ(a->isChecked(), it.checked) << it.id;
    }
    EXPECT_EQ(Item(menu, ID_ZOOM_AREA), nullptr);
    const double scale = view->GetScene().m_view.GetSize();
    Item(menu, ID_ZOOM_IN)->trigger();
    UiDrain();  // the command runs from the event loop
    EXPECT_NEAR(view->GetScene().m_view.GetSize(), scale * std::sqrt(2.0), 1e-12);
    Item(menu, ID_COLOR_PARTS)->trigger();
    UiDrain();
    EXPECT_EQ(view->GetScene().m_nColorMode, 1);
    menu->close();
    UiDrain();
    EXPECT_EQ(view->GetContextMenu(), nullptr);  // gone with its closing

    // The menu key: the click menu in the middle of the window.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), view->mapToGlobal(QPoint(0, 0)));
    QCoreApplication::sendEvent(view.get(), &key);
    ASSERT_NE(view->GetContextMenu(), nullptr);
    EXPECT_EQ(view->GetContextMenu()->pos(), view->mapToGlobal(QPoint(400, 300)));
    EXPECT_TRUE(Item(view->GetContextMenu(), ID_COLOR_PARTS)->isChecked());
    view->GetContextMenu()->close();

    // A dragged rectangle of 200 x 100: the drag menu; zooming to it.
    Mouse(*view, QEvent::MouseButtonPress, Qt::RightButton, QPoint(100, 100));
    Mouse(*view, QEvent::MouseMove, Qt::RightButton, QPoint(300, 200));
    Mouse(*view, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(300, 200));
    menu = view->GetContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QString::fromUtf16(kDragMenuTitle));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_TRUE(Item(menu, ID_ZOOM_AREA)->isEnabled());
    EXPECT_FALSE(Item(menu, ID_CUT)->isEnabled());  // the section panes cut
    const double before = view->GetScene().m_view.GetSize();
    Item(menu, ID_ZOOM_AREA)->trigger();
    UiDrain();
    EXPECT_NEAR(view->GetScene().m_view.GetSize(), before * 4.0, 1e-9);  // min(800 / 200, 600 / 100)
    menu->close();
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
    UiWaitFor([&] { return std::abs(view->GetScene().m_view.GetPointO().x - x0) >= 10.0; }, "the walker to move");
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
    UiDrain();
}

}  // namespace
