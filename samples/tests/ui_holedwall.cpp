// The sample's wall with its window in the list program's statement plan:
// the wall is drawn (its top lies against the slab over it), a click on it
// picks the wall and not the slab, and a click on the slab beside it still
// picks the slab. The plan is written as a PNG file into the build folder.
#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTabWidget>

#include "kivlist/ui/planview.h"
#include "kivlist/ui/tests/ui_fixture.h"
#include "material/view/view.h"
#include "object/solid.h"
#include "samples/sample/samplebuilding.h"

namespace {

using namespace kivlisttest;

constexpr int kWallCode = 14;
constexpr int kSlabCode = 11;

class SampleWallPlan : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        path = KIV_SAMPLE_DIR "/sample.kiv";
    }
};

bool Inked(const QImage& image, const GPoint2d& p)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = int(std::lround(p.x)) + dx, y = int(std::lround(p.y)) + dy;
            if (image.valid(x, y) && (image.pixel(x, y) & 0xffffff) != 0xffffff)
                return true;
        }
    return false;
}

void Click(QWidget* w, const QPoint& at)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

TEST_F(SampleWallPlan, TheWallWithItsWindowIsDrawnAndPicked)
{
    Start();
    auto* frame = app->OpenStatement(kivsample::kBuildingID, CBuildingDoc::kActual, StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    auto* plans = static_cast<QTabWidget*>(frame->GetTabs()->widget(1));
    ASSERT_NE(plans, nullptr);
    // The plan of the wall's floor.
    CObjectView* plan = nullptr;
    SObject *wall = nullptr, *slab = nullptr;
    for (int t = 0; t < plans->count() && !wall; ++t) {
        auto* p = static_cast<CObjectView*>(plans->widget(t));
        for (SObject* s : p->GetSolids())
            if (s->m_baseParts == kWallCode)
                wall = s, plan = p;
    }
    ASSERT_NE(wall, nullptr);
    for (SObject* s : plan->GetSolids())
        if (s->m_baseParts == kSlabCode)
            slab = s;
    ASSERT_NE(slab, nullptr);
    // The window is a hole in the wall's faces along it.
    int holed = 0;
    for (INT_PTR f = 0; f < wall->m_faces.GetSize(); ++f) {
        SArray<SArray<int>> loops;
        holed += wall->m_faces[f].GetLoops(loops) > 1;
    }
    EXPECT_EQ(holed, 2);

    plans->setCurrentWidget(plan);
    frame->GetTabs()->setCurrentIndex(1);
    plan->resize(900, 700);
    const SView view = plan->MakeView();
    const QImage image = plan->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QStringLiteral(KIV_BINARY_DIR "/kivlist_plan_wall.png")));

    // The wall's top: every pixel along its outline is drawn.
    const SFace* top = nullptr;
    for (INT_PTR f = 0; f < wall->m_faces.GetSize(); ++f)
        if (wall->m_faces[f].m_normal * view.GetFront() > 0.9 &&
            (!top || wall->m_faces[f].GetPoint(0).z > top->GetPoint(0).z))
            top = &wall->m_faces[f];
    ASSERT_NE(top, nullptr);
    int along = 0, inked = 0;
    GPoint2d centre;
    const int n = top->GetSize();
    for (int k = 0; k < n; ++k) {
        const GPoint2d a = view.GetPoint2d(top->GetPoint(k)), b = view.GetPoint2d(top->GetPoint((k + 1) % n));
        centre = centre + a * (1.0 / n);
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        for (double t = 1.0; t < length - 1.0; t += 2.0, ++along)
            inked += Inked(image, GPoint2d(a.x + (b.x - a.x) * t / length, a.y + (b.y - a.y) * t / length));
    }
    EXPECT_GT(along, 100);
    EXPECT_EQ(inked, along) << "the wall's top is not drawn";

    // A click on the wall, a quarter along it away from the window, picks
    // the wall; one on the slab well beside the wall picks the slab.
    const GPoint2d first = view.GetPoint2d(top->GetPoint(0)), third = view.GetPoint2d(top->GetPoint(2));
    const QPoint onWall(int(std::lround(first.x * 0.75 + third.x * 0.25)),
                        int(std::lround(first.y * 0.75 + third.y * 0.25)));
    Click(plan, onWall);
    EXPECT_EQ(plan->GetSelected(), wall);
    EXPECT_EQ(plan->PickObject(onWall), wall);
    const GPoint2d side = view.GetPoint2d(GPoint3d(slab->m_bounds.x1 + 0.3 * (slab->m_bounds.x2 - slab->m_bounds.x1),
                                                   slab->m_bounds.y1 + 0.2 * (slab->m_bounds.y2 - slab->m_bounds.y1),
                                                   slab->m_bounds.z2));
    EXPECT_EQ(plan->PickObject(QPoint(int(side.x), int(side.y))), slab);
    EXPECT_TRUE(hooks.texts.empty());
}

}  // namespace
