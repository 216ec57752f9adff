// The section pane: drawn without OpenGL (background, crosshair), the
// section display toggle, and a right-drag rectangle (its focus rectangle
// inverted over the last drawing) cut out of the model from the drag menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>

#include "kivview/scene/tests/scene_fixture.h"
#include "kivview/section/sectiondraw.h"
#include "kivview/ui/sectionview.h"
#include "morv/tests/ui_testenv.h"

using namespace scenetest;

namespace {

class SectionView : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QCoreApplication::instance()) {
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
            static int argc = 1;
            static char name[] = "ui_sectionview";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);  // lives for the process
        }
    }
    static void Mouse(QWidget& w, QEvent::Type type, Qt::MouseButton button, QPoint p) {
        QMouseEvent e(type, QPointF(p), QPointF(w.mapToGlobal(p)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &e);
    }
};

TEST_F(SectionView, DrawsCrosshairTogglesAndCuts) {
    Building building;
    SObject* block = building.Add(0, MakeBox(GPoint3d(0, 0, 0), GPoint3d(1000, 1000, 1000)));
    auto scene = std::make_unique<Scene>();
    scene->buffers = {&building.buffer};
    Scene* s = scene.get();
    CSectionView view(std::move(scene), CSectionView::PaneOf(1, 1));  // plan pane
    view.resize(400, 300);
    s->m_view.SetSize(0.1);
    s->m_view.SetPointO(GPoint3d(500, 500, 0));
    EXPECT_EQ(s->m_dwFlags, 0u);

    const QImage image = view.grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QRgb back = qRgb(GetRValue(SectionBackground()), GetGValue(SectionBackground()),
                           GetBValue(SectionBackground()));
    EXPECT_EQ(image.pixel(2, 2) & 0xffffff, back & 0xffffff);
    // The crosshair's vertical line runs through the middle column somewhere white.
    int white = 0;
    for (int y = 0; y < 300; ++y) white += (image.pixel(200, y) & 0xffffff) == 0xffffff;
    EXPECT_GT(white, 20);

    view.OnViewCommand(ID_SECTION_VIEW);
    EXPECT_EQ(s->m_dwFlags, DWORD(SPerspectiveScene::kSection));
    EXPECT_EQ(view.GetCommandState(ID_SECTION_VIEW).check, 1);
    EXPECT_FALSE(view.GetCommandState(ID_NAV_ROTATE).enabled);

    // Right-drag over the left half of the block (and beyond it): the focus
    // rectangle is inverted over the drawing as it was, which is not drawn
    // again.
    const QImage drawn = view.grab().toImage();
    const int frames = view.GetSceneFrameCount();
    const GPoint2d a = s->m_view.GetPoint2d(GPoint3d(-200, -200, 0));
    const GPoint2d b = s->m_view.GetPoint2d(GPoint3d(500, 1200, 0));
    const QPoint pa(int(std::lround(a.x)), int(std::lround(a.y))), pb(int(std::lround(b.x)), int(std::lround(b.y)));
    Mouse(view, QEvent::MouseButtonPress, Qt::RightButton, pa);
    Mouse(view, QEvent::MouseMove, Qt::RightButton, pb);
    const QImage dragging = view.grab().toImage();
    EXPECT_EQ(view.GetSceneFrameCount(), frames);
    const CRect focus = view.GetDrag().GetRect();
    EXPECT_EQ(view.GetFocusRect(), focus);
    const CPoint corner = FocusRectPixels(focus).front();
    EXPECT_EQ(dragging.pixel(corner.x, corner.y) & 0xffffff, ~drawn.pixel(corner.x, corner.y) & 0xffffff);
    const QPoint inside((pa.x() + pb.x()) / 2, (pa.y() + pb.y()) / 2);
    EXPECT_EQ(dragging.pixel(inside), drawn.pixel(inside));

    // Released: the drag menu; the focus rectangle goes; its cut.
    Mouse(view, QEvent::MouseButtonRelease, Qt::RightButton, pb);
    QMenu* menu = view.GetContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QString::fromUtf16(kDragMenuTitle));
    const QImage after = view.grab().toImage();
    EXPECT_TRUE(view.GetFocusRect().IsRectEmpty());
    EXPECT_EQ(after.pixel(corner.x, corner.y), drawn.pixel(corner.x, corner.y));
    QAction* cut = nullptr;
    for (QAction* action : menu->actions())
        if (action->data().toUInt() == ID_CUT) cut = action;
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(cut->isEnabled());
    cut->trigger();
    UiDrain();  // the command runs from the event loop
    EXPECT_NEAR(block->GetVolume(), 0.5e9, 1e3);
    menu->close();
}

}  // namespace
