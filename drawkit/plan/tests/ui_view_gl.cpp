// OpenGL drawing of the plan: the view's context, its display lists and a
// frame shown in a memory DC, with plan objects recorded into list 1 through
// DrawWithOpenGL. Skipped with a message when no OpenGL context can be made.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QColor>
#include <QImage>

#include "drawkit/plan/document.h"
#include "drawkit/plan/glcontext.h"
#include "drawkit/plan/polyline.h"
#include "drawkit/plan/text.h"
#include "drawkit/plan/view.h"
#include "platform/gfx/dc.h"

namespace {

constexpr int kSize = 100;

class PlanViewGL : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::gfx::EnsureGuiApplication(); }
    PlanViewGL() : doc(SFormType(), 1.0), dc(kSize, kSize, RGB(0, 0, 0)) {
        SPlanView::BackColor = 7;  // white
        layer = new SPlanLayer(CString(u"L"), 0x7fffffff, SPlanColor::Blue);
        doc.Add(layer);
        view.SetScale(1.0);
        view.SetPosition(GPoint2d(50, 50));  // the middle of the frame
        view.Initialize(&doc);
    }
    ~PlanViewGL() override { SPlanView::BackColor = 20; }
    void SetUp() override {
        if (!view.InitOpenGL(dc)) GTEST_SKIP() << "no OpenGL context can be made on this display";
    }

    SPlanPolyline* Line(const GPoint2d& a, const GPoint2d& b, SPlanColor color) {
        auto* line = new SPlanPolyline(0x7fffffff, color);
        GFrame2d f;
        f.Add(a);
        f.Add(b);
        f.SetLoop(false);
        line->GetFrame().GlobalTo(f, GBase());
        layer->Add(line);
        line->Update();
        return line;
    }
    // Records the objects into list 1, shows a frame in the DC and gives its image.
    QImage Frame(const std::vector<SPlanObject*>& objects, bool selected = false) {
        EXPECT_TRUE(view.BeginMakeListOpenGL(dc));
        for (SPlanObject* o : objects) o->DrawWithOpenGL(view, selected);
        view.EndMakeListOpenGL(dc);
        EXPECT_TRUE(view.StartupOpenGL(dc, &doc));
        view.CleanupOpenGL(dc);
        dc.Flush();
        return dc.GetImage();
    }
    // Lines run along the middle of a pixel row (y = n + 0.5 in the sheet).
    // The pixel of a sheet point: the position in the middle, +y up.
    static QColor At(const QImage& image, double x, double y, const GPoint2d& position = GPoint2d(50, 50)) {
        return QColor(image.pixel(static_cast<int>(kSize / 2 + (x - position.x)),
                                  static_cast<int>(kSize / 2 - (y - position.y))));
    }

    // Mostly red: a smoothed line of width 0.8 over white.
    static bool Red(const QColor& c) { return c.red() > 200 && c.green() < 128 && c.blue() < 128; }

    SDrawkit doc;
    SPlanLayer* layer;
    SPlanView view;
    CImageDC dc;
};

TEST_F(PlanViewGL, AFrameClearsToTheBackColourAndReplaysTheRecordedPlan) {
    SPlanObject* line = Line(GPoint2d(10, 70.5), GPoint2d(90, 70.5), SPlanColor::Red);
    const QImage image = Frame({line});
    ASSERT_EQ(image.width(), kSize);
    EXPECT_EQ(At(image, 20, 20), QColor(255, 255, 255));  // the back colour over the black DC
    EXPECT_TRUE(Red(At(image, 50, 70.5)));                 // ink along the line, +y up
    EXPECT_EQ(At(image, 50, 30.5), QColor(255, 255, 255));  // not mirrored

    // A second frame replays list 1 without recording it again; the view's
    // position and scale move the picture.
    view.SetPosition(GPoint2d(50, 60));
    ASSERT_TRUE(view.StartupOpenGL(dc, &doc));
    view.CleanupOpenGL(dc);
    dc.Flush();
    const QImage moved = dc.GetImage();
    EXPECT_TRUE(Red(At(moved, 50, 70.5, GPoint2d(50, 60))));
    EXPECT_EQ(At(moved, 50, 70.5), QColor(255, 255, 255));
}

TEST_F(PlanViewGL, WidthAndPointListsFollowDetailAndScale) {
    doc.SetLineWidth(SPlanColor::Green, 0.35);
    view.SetScale(2.0);
    for (bool detail : {false, true}) {
        view.SetDetail(detail);
        ASSERT_TRUE(view.StartupOpenGL(dc, &doc));
        for (int i = 1; i <= 15; ++i) EXPECT_TRUE(glIsList(256 + i)) << i;
        glCallList(256 + SPlanColor::Green);
        GLfloat width = 0, point = 0;
        glGetFloatv(GL_LINE_WIDTH, &width);
        glCallList(512);
        glGetFloatv(GL_POINT_SIZE, &point);
        EXPECT_NEAR(width, detail ? 0.7f : 0.8f, 1e-5) << detail;
        EXPECT_NEAR(point, 1.2f, 1e-5);
        view.CleanupOpenGL(dc);
    }
}

TEST_F(PlanViewGL, PrintingLeavesOutColoursWithoutWidth) {
    SPlanObject* line = Line(GPoint2d(10, 50.5), GPoint2d(90, 50.5), SPlanColor::Red);
    const QImage plain = Frame({line});
    EXPECT_TRUE(Red(At(plain, 50, 50.5)));

    doc.SetLineWidth(SPlanColor::Red, 0.0);
    view.SetPrinting(true);
    const QImage printed = Frame({line});
    EXPECT_EQ(At(printed, 50, 50.5), QColor(255, 255, 255));
}

TEST_F(PlanViewGL, ASelectedObjectGetsTheDashedFocusOutline) {
    // Printing leaves out the red of a colour without width: what is left
    // is the focus outline, black on white in the 0xE007 stipple.
    SPlanObject* line = Line(GPoint2d(10, 50.5), GPoint2d(90, 50.5), SPlanColor::Red);
    doc.SetLineWidth(SPlanColor::Red, 0.0);
    view.SetPrinting(true);
    const QImage image = Frame({line}, true);
    int dark = 0, light = 0;
    for (double x = 20.5; x < 80; x += 1.0) {
        const QColor c = At(image, x, 50.5);
        (c.red() < 128 && c.green() < 128 && c.blue() < 128 ? dark : light) += 1;
        EXPECT_EQ(c.red(), c.blue()) << x;  // grey, never red
    }
    EXPECT_GT(dark, 10);
    EXPECT_GT(light, 10);
    EXPECT_EQ(At(image, 50, 60.5), QColor(255, 255, 255));
}

TEST_F(PlanViewGL, TextsDrawTheirGlyphOutlines) {
    auto* text = new SPlanText(CString(u"AAA"), GPoint2d(50, 50), 20.0, 8, SRadian(0.0), 0x7fffffff,
                               SPlanColor::Blue);
    layer->Add(text);
    text->Update();
    ASSERT_GT(text->GetDrawData()->textOutlines.GetSize(), 0);
    const QImage image = Frame({text});
    // Smoothed outlines blend blue into the white: never another hue.
    int blue = 0;
    for (int y = 25; y < 55; ++y)
        for (int x = 20; x < 80; ++x) {
            const QColor c(image.pixel(x, y));
            if (c == QColor(255, 255, 255)) continue;
            blue += c.blue() > 200 && c.red() < 160;
            EXPECT_EQ(c.blue(), 255) << x << "," << y;
            EXPECT_EQ(c.red(), c.green()) << x << "," << y;
        }
    EXPECT_GT(blue, 20);
    EXPECT_EQ(At(image, 5.5, 95.5), QColor(255, 255, 255));
}

TEST_F(PlanViewGL, WithoutAContextNothingIsDrawn) {
    view.ExitOpenGL();
    EXPECT_EQ(view.GetGLContext(), nullptr);
    EXPECT_FALSE(view.StartupOpenGL(dc, &doc));
    EXPECT_FALSE(view.BeginMakeListOpenGL(dc));
    view.EndMakeListOpenGL(dc);  // nothing to end
    view.CleanupOpenGL(dc);
    EXPECT_FALSE(PlanGLMakeCurrent(dc, reinterpret_cast<HGLRC>(&dc)));  // not a context
    // A new context replaces the old one; the view deletes it at its end.
    ASSERT_TRUE(view.InitOpenGL(dc));
    HGLRC first = view.GetGLContext();
    ASSERT_TRUE(view.InitOpenGL(dc));
    EXPECT_FALSE(PlanGLMakeCurrent(dc, first));  // deleted
}

}  // namespace
