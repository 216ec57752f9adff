// The plan view's projection: axes of the view types and angles, the
// world/device transforms and their integer rule, placement in a window,
// flags and the list of live views.
#include <gtest/gtest.h>

#include "material/view/view.h"
#include "material/view/viewbuffer.h"
#include "platform/os/message.h"

namespace {

void ExpectAxis(const GVector3d& v, double x, double y, double z, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-4) << what;
    EXPECT_NEAR(v.y, y, 1e-4) << what;
    EXPECT_NEAR(v.z, z, 1e-4) << what;
    EXPECT_NEAR(v.length, 1.0, 1e-12) << what;
}

// A window stand-in with a real handle and a fixed client area.
class TestWindow : public SViewWindow {
public:
    explicit TestWindow(CRect client) : client_(client) {}
    HWND GetSafeHwnd() const override { return window_.Handle(); }
    void GetClientRect(CRect* rect) const override { *rect = client_; }
    CDC* CreateClientDC() const override { return new CRecordingDC(client_.Width(), client_.Height()); }
    void Close() { window_.Unregister(); }

private:
    platform::os::Window window_;
    CRect client_;
};

}  // namespace

TEST(ViewProjection, AxesOfTheViewTypes) {
    struct Case {
        int type;
        double front[3], right[3], bottom[3];
    } cases[] = {
        {0, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
        {1, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {2, {0.5, -0.5, -0.7071}, {0.7071, 0.7071, 0}, {-0.5, 0.5, -0.7071}},
    };
    for (const Case& c : cases) {
        SView view;
        view.SetViewType(c.type);
        EXPECT_EQ(view.GetViewType(), c.type);
        ExpectAxis(view.GetFront(), c.front[0], c.front[1], c.front[2], "front");
        ExpectAxis(view.GetRight(), c.right[0], c.right[1], c.right[2], "right");
        ExpectAxis(view.GetBottom(), c.bottom[0], c.bottom[1], c.bottom[2], "bottom");
    }
    // Another type is stored and leaves the axes as they were.
    SView view;
    view.SetViewType(2);
    view.SetViewType(3);
    EXPECT_EQ(view.GetViewType(), 3);
    ExpectAxis(view.GetFront(), 0.5, -0.5, -0.7071, "front kept");
}

TEST(ViewProjection, AnglesTurnsAndFlips) {
    SView view;  // plan: X 0, Y -90
    view.SetZ(SRadian(90.0));
    ExpectAxis(view.GetRight(), 0, 1, 0, "Z spins the plan");
    EXPECT_EQ(view.GetY(), SRadian(-90.0));
    view.SetX(SRadian(30.0));
    EXPECT_EQ(view.GetY(), SRadian(-90.0));
    EXPECT_EQ(view.GetZ(), SRadian(90.0));
    view.SetXY(SRadian(0.0), SRadian(-90.0));
    EXPECT_EQ(view.GetZ(), SRadian(90.0));
    view.SetZ(SRadian(0.0));

    // Turning over negates front once, however often it is asked for, and
    // stays through later angle changes.
    view.SetTurnOverView(true);
    view.SetTurnOverView(true);
    EXPECT_TRUE(view.IsTurnOverView());
    ExpectAxis(view.GetFront(), 0, 0, 1, "turned over");
    view.SetX(SRadian(0.0));
    ExpectAxis(view.GetFront(), 0, 0, 1, "still turned over");
    view.SetTurnOverView(false);
    ExpectAxis(view.GetFront(), 0, 0, -1, "back");
    view.SetTurnTopAndBottom(true);
    ExpectAxis(view.GetBottom(), 0, -1, 0, "top and bottom swapped");
    view.SetViewType(0);
    ExpectAxis(view.GetBottom(), 0, -1, 0, "swapped after a new type");

    // Flag bits.
    view.SetVisibleSymbol(2);
    EXPECT_EQ(view.IsVisibleSymbol(), 2);
    EXPECT_EQ(view.GetFlags() & SView::kSymbolMask, 0x20u);
    view.SetVisibleSymbol(5);
    EXPECT_EQ(view.IsVisibleSymbol(), 0);
    view.ShowSpecification(true);
    view.SetHatchingBottom(true);
    view.SetVisibleAllFaces(true);
    EXPECT_EQ(view.GetFlags(), 0x02u | 0x04u | 0x08u | 0x40u);
    view.ShowSpecification(false);
    EXPECT_FALSE(view.IsSpecificationVisibled());
}

TEST(ViewProjection, WorldToDeviceAndBack) {
    SView plan;
    const GPoint2d d = plan.GetPoint2d(GPoint3d(100, 200, 0));
    EXPECT_DOUBLE_EQ(d.x, 100.0);
    EXPECT_DOUBLE_EQ(d.y, 200.0);

    SView oblique(GPoint2d(400, 300), GPoint3d(5, 5, 5), 0.5, 45.0, -45.0);
    const GPoint3d p(10, 20, 30);
    const GPoint3d back = oblique.GetPoint3d(oblique.GetPoint2d(p));
    // The projection of p onto the view plane through the origin.
    const double depth = oblique.GetFrontDistance(p);
    const GPoint3d onPlane = p - GPoint3d(oblique.GetFront().x, oblique.GetFront().y, oblique.GetFront().z) * depth;
    EXPECT_NEAR(back.x, onPlane.x, 1e-9);
    EXPECT_NEAR(back.y, onPlane.y, 1e-9);
    EXPECT_NEAR(back.z, onPlane.z, 1e-9);
    EXPECT_NEAR(oblique.GetFrontDistance(back), 0.0, 1e-9);

    // Integer device points: halves upward, with a small bias.
    struct Case {
        double v;
        LONG want;
    } cases[] = {{1.5, 2}, {-1.5, -1}, {-0.5, 0}, {0.49999999, 1}, {2.4999999, 2}, {-2.5, -2}, {-2.6, -3}};
    for (const Case& c : cases) {
        const GPoint3d pts[] = {GPoint3d(c.v, -c.v, 0)};
        CPoint out[1];
        plan.GetPoints2d(out, pts, 1);
        EXPECT_EQ(out[0].x, c.want) << c.v;
        const GPoint2d plane[] = {GPoint2d(c.v, 0)};
        plan.GetPoints2d(out, plane, 1);
        EXPECT_EQ(out[0].x, c.want) << c.v;
    }
    const GPoint3d pts[] = {GPoint3d(1, 1, 0), GPoint3d(2, 2, 0), GPoint3d(3, 3, 0)};
    const int index[] = {2, 0};
    CPoint out[2];
    plan.GetPoints2d(out, pts, index, 2);
    EXPECT_EQ(out[0], CPoint(3, 3));
    EXPECT_EQ(out[1], CPoint(1, 1));
}

TEST(ViewProjection, ScaleAndDepthRefuseBadValues) {
    SView view;
    view.SetSize(0.0001);
    EXPECT_EQ(view.GetSize(), 1.0);
    view.SetSize(0.00011);
    EXPECT_EQ(view.GetSize(), 0.00011);
    view.SetVisible(-0.0001);
    EXPECT_EQ(view.GetVisible(), -0.0001);
    view.SetVisible(-0.001);
    EXPECT_EQ(view.GetVisible(), -0.0001);
    view.SetView(nullptr);
    EXPECT_EQ(view.GetView(), nullptr);
}

TEST(ViewPlacement, WindowsCentreTheViewAndCopiesStartBare) {
    TestWindow window(CRect(0, 0, 801, 600));
    SView view(&window, 0);
    EXPECT_EQ(view.GetSize(), 0.02);
    EXPECT_EQ(view.GetVisible(), 2000.0);
    EXPECT_EQ(view.GetCenter().x, 400.0);
    EXPECT_EQ(view.GetCenter().y, 300.0);
    EXPECT_EQ(view.GetViewRect(), CRect(0, 0, 801, 600));
    ExpectAxis(view.GetFront(), 0, 0, -1, "window view is a plan");

    // The client area as world rectangle and back.
    SView world(GPoint2d(), GPoint3d(), 1.0);
    world = &window;
    SRectangle r;
    world.GetViewRect(r);
    EXPECT_EQ(r.p1, GPoint2d(-400, -300));
    EXPECT_EQ(r.p2, GPoint2d(401, 300));
    EXPECT_EQ(world.GetVisibleWorldRect(), CRect(0, 0, 801, 600));

    // A copy: same projection, no client rectangle, no buffer.
    view.SetBuffer(new SViewBuffer);
    SView copy(view);
    EXPECT_EQ(copy.GetView(), &window);
    EXPECT_EQ(copy.GetCenter().x, 400.0);
    EXPECT_TRUE(copy.GetViewRect().IsRectNull());
    EXPECT_EQ(copy.GetBuffer(), nullptr);
    copy.SetCenter();
    EXPECT_EQ(copy.GetViewRect(), CRect(0, 0, 801, 600));

    // A window whose handle is gone leaves centre and rectangle alone.
    TestWindow closed(CRect(0, 0, 100, 100));
    closed.Close();
    SView orphan(GPoint2d(7, 8), GPoint3d(), 1.0);
    orphan = &closed;
    EXPECT_EQ(orphan.GetCenter().x, 7.0);
    EXPECT_TRUE(orphan.GetViewRect().IsRectNull());
    EXPECT_EQ(orphan.CreateClientDC(), nullptr);
}

TEST(ViewPlacement, LiveViewsAreListedInOrder) {
    const INT_PTR before = SView::m_pViewList.GetSize();
    {
        SView a;
        auto* b = new SView(a);
        ASSERT_EQ(SView::m_pViewList.GetSize(), before + 2);
        EXPECT_EQ(SView::m_pViewList[before], &a);
        EXPECT_EQ(SView::m_pViewList[before + 1], b);
        SView c;
        delete b;
        ASSERT_EQ(SView::m_pViewList.GetSize(), before + 2);
        EXPECT_EQ(SView::m_pViewList[before + 1], &c);
    }
    EXPECT_EQ(SView::m_pViewList.GetSize(), before);
}
