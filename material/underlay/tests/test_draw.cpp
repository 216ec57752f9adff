// Drawing of the underlay: colours, fonts, transforms, what is drawn and
// skipped, and the pixels of a filled region with a hole.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "material/underlay/tests/underlay_fixture.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"
#include "platform/os/message.h"

using namespace underlaytest;

namespace {

class TestWindow : public SViewWindow {
public:
    HWND GetSafeHwnd() const override { return window_.Handle(); }
    void GetClientRect(CRect* rect) const override { *rect = CRect(0, 0, 400, 300); }
    CDC* CreateClientDC() const override { return new CRecordingDC(400, 300); }

private:
    platform::os::Window window_;
};

// A plan view of 400 x 300 pixels, one pixel per millimetre, the world
// origin in the middle.
struct Scene {
    TestWindow window;
    SView view{&window, 0};
    SUnderlay u;
    COLORREF oldBack = SView::GetBackColor();

    Scene() {
        platform::gfx::EnsureGuiApplication();
        view.SetSize(1.0);
        SView::SetBackColor(RGB(0, 0, 0));
        // The drawing (0, 0)-(100, 100) over the world square (-50, -50)-(50, 50).
        u.New(GPoint3d(0, 0, 0));
        u.SetBaseSize(100, 100);
    }
    ~Scene() { SView::SetBackColor(oldBack); }

    void Show(UnderlayInfo info) {
        info.layers[u"L"] = true;
        info.groups[u"G"] = true;
        u.SetMapObject(info);
    }
    std::vector<platform::gfx::DcCall> Record(int mode = 1) {
        CRecordingDC dc(400, 300);
        dc.StartRecording();
        u.Draw(&dc, view, mode);
        return dc.Calls();
    }
};

int Count(const std::vector<platform::gfx::DcCall>& calls, const char* name) {
    int n = 0;
    for (const auto& c : calls) n += c.name == name;
    return n;
}

UnderlayText Text(double height) {
    UnderlayText t;
    t.layer = u"L";
    t.group = u"G";
    t.text = u"基準線";
    t.position = GPoint3d(50, 50, 0);
    t.height = height;
    return t;
}

UnderlayArc Arc(double size) {
    UnderlayArc a;
    a.layer = u"L";
    a.group = u"G";
    for (const GPoint3d& p : {GPoint3d(40, 40, 0), GPoint3d(60, 60, 0), GPoint3d(60, 50, 0), GPoint3d(40, 50, 0)})
        a.points.Add(p);
    a.bounds.Add(GPoint3d(50, 50, 0));
    a.bounds.Add(GPoint3d(50 + size, 50 + size, 0));
    return a;
}

}  // namespace

TEST(UnderlayColours, AutomaticAdjustment) {
    struct Case {
        COLORREF colour, background, expected;
    } cases[] = {
        {RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0)},
        {RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255)},
        {RGB(220, 220, 220), RGB(255, 255, 150), RGB(110, 110, 110)},  // both bright, far apart: halved
        {RGB(220, 220, 220), RGB(100, 100, 100), RGB(220, 220, 220)},
        {RGB(0, 0, 120), RGB(0, 0, 0), RGB(0, 0, 255)},                // 120 * 2.5 capped
        {RGB(0, 0, 60), RGB(255, 255, 255), RGB(0, 0, 60)},            // dark on light stays
        {RGB(10, 20, 30), RGB(0, 0, 0), RGB(245, 235, 225)},           // too close: inverted
    };
    for (const Case& c : cases)
        EXPECT_EQ(SUnderlay::AutomaticColorAdjustment(c.colour, c.background), c.expected) << std::hex << c.colour;
}

TEST(UnderlayColours, BrightnessGreyAndDimming) {
    SUnderlay u;
    const COLORREF black = RGB(0, 0, 0);
    EXPECT_EQ(u.EntityColor(RGB(200, 100, 60), black, 1), RGB(200, 100, 60));
    u.SetBrightnessColor(3);
    EXPECT_EQ(u.EntityColor(RGB(200, 100, 60), black, 1), RGB(140, 70, 42));
    EXPECT_EQ(u.EntityColor(RGB(200, 100, 60), black, 2), RGB(70, 35, 21) | 0x02000000u);
    u.SetDisplayMonoChrome(true);
    EXPECT_EQ(u.EntityColor(RGB(200, 100, 60), black, 1), RGB(125, 125, 125));
}

TEST(UnderlayFonts, KeysAndEviction) {
    EXPECT_EQ(SUnderlay::FontKey(10, 0, SRadian(30.0)), (300ull << 32) | 15ull);
    EXPECT_EQ(SUnderlay::FontKey(10, 4.5, SRadian(-30.0)), (3300ull << 32) | (5ull << 16) | 15ull);

    platform::gfx::EnsureGuiApplication();
    SUnderlay u;
    HFONT first = u.GetFont(10, 0, SRadian(0.0));
    EXPECT_EQ(u.GetFont(10, 0, SRadian(0.0)), first);
    LOGFONTW lf{};
    ASSERT_GT(GetObjectW(first, sizeof lf, &lf), 0);
    EXPECT_EQ(lf.lfHeight, 15);
    EXPECT_EQ(lf.lfCharSet, 128);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"Meiryo UI");
    for (int i = 1; i < 100; ++i) u.GetFont(10 + i, 0, SRadian(0.0));
    EXPECT_EQ(u.GetFontCacheSize(), 100);
    HFONT last = u.GetFont(500, 0, SRadian(0.0));
    EXPECT_EQ(u.GetFontCacheSize(), 6);
    EXPECT_EQ(u.GetFont(500, 0, SRadian(0.0)), last);
}

TEST(UnderlayDraw, RotationMatrix) {
    const XFORM x = SUnderlay::CalRotateMatrix(3.14159265358979323846 / 2, GPoint2d(100, 50));
    EXPECT_NEAR(x.eM11, 0.0f, 1e-6);
    EXPECT_NEAR(x.eM12, -1.0f, 1e-6);
    EXPECT_NEAR(x.eM21, 1.0f, 1e-6);
    EXPECT_NEAR(x.eM22, 0.0f, 1e-6);
    EXPECT_NEAR(x.eDx, 50.0f, 1e-4);
    EXPECT_NEAR(x.eDy, 150.0f, 1e-4);
}

TEST(UnderlayDraw, ModesVisibilityAndSelection) {
    Scene s;
    UnderlayInfo info;
    UnderlayPolyline p = Polyline({{0, 0, 0}, {50, 50, 0}, {100, 0, 0}});
    p.color = RGB(200, 0, 0);
    info.polylines.Add(p);
    s.Show(info);
    EXPECT_TRUE(s.Record(0).empty());
    const auto plain = s.Record(1);
    ASSERT_EQ(Count(plain, "Polyline"), 1);
    for (const auto& c : plain)
        if (c.name == "Polyline") EXPECT_EQ(c.pen.lopnColor & 0xFFFFFFu, RGB(200, 0, 0));
    s.u.SetVisible(false);
    EXPECT_TRUE(s.Record(1).empty());
    s.u.SetVisible(true);

    s.u.GetUnderlayInfo().polylines[0].selected = true;
    s.u.ConvertAllPoints();
    const auto selected = s.Record(1);
    EXPECT_EQ(Count(selected, "Polyline"), 2);
    EXPECT_EQ(Count(selected, "Rectangle"), 3);
    std::vector<COLORREF> pens;
    for (const auto& c : selected)
        if (c.name == "Polyline") pens.push_back(c.pen.lopnColor & 0xFFFFFFu);
    EXPECT_EQ(pens, (std::vector<COLORREF>{RGB(0, 128, 255), RGB(200, 0, 0)}));
}

TEST(UnderlayDraw, CullingOnlyWhenNotTurned) {
    Scene s;
    s.u.SetBaseSize(1, 1);
    s.u.SetScale(1.0);
    s.u.SetWidth(100000);
    s.u.SetHeight(100000);
    UnderlayInfo info;
    info.polylines.Add(Polyline({{0, 0, 0}, {0.01, 0, 0}}));  // far off the window's top left
    s.Show(info);
    EXPECT_EQ(Count(s.Record(), "Polyline"), 0);
    s.u.SetAngle(SRadian(1.0));
    EXPECT_EQ(Count(s.Record(), "Polyline"), 1);
}

TEST(UnderlayDraw, TinyTextsAndArcsAreSkipped) {
    Scene s;
    UnderlayInfo info;
    info.texts.Add(Text(1.0));
    info.texts.Add(Text(1.5));
    info.arcs.Add(Arc(1.0));
    info.arcs.Add(Arc(2.0));
    s.Show(info);
    const auto calls = s.Record();
    EXPECT_EQ(Count(calls, "TextOut") + Count(calls, "ExtTextOut"), 1);
    EXPECT_EQ(Count(calls, "Arc"), 1);
    s.u.SetDisplayText(false);
    const auto noText = s.Record();
    EXPECT_EQ(Count(noText, "TextOut") + Count(noText, "ExtTextOut"), 0);
}

TEST(UnderlayDraw, WholeEllipsesAndEllipticalArcs) {
    Scene s;
    UnderlayInfo info;
    UnderlayEllipse whole;
    whole.layer = u"L";
    whole.group = u"G";
    whole.points.Add(GPoint3d(30, 40, 0));
    whole.points.Add(GPoint3d(70, 60, 0));
    whole.bounds = whole.points;
    whole.center = GPoint3d(50, 50, 0);
    whole.rotation = SRadian(30.0);
    info.ellipses.Add(whole);
    UnderlayEllipse part = whole;
    part.points.Add(GPoint3d(70, 50, 0));
    part.points.Add(GPoint3d(50, 40, 0));
    info.ellipses.Add(part);
    UnderlayEllipse flat = whole;
    flat.points[1].y = 40;  // an empty box
    info.ellipses.Add(flat);
    s.Show(info);
    const auto calls = s.Record();
    EXPECT_EQ(Count(calls, "Ellipse"), 1);
    EXPECT_EQ(Count(calls, "Arc"), 1);
}

TEST(UnderlayDraw, CurvesAndSplinesThroughTheCurveLibrary) {
    Scene s;
    UnderlayInfo info;
    info.curves.Add(Polyline({{0, 0, 0}, {50, 60, 0}, {100, 0, 0}}));
    UnderlaySpline sp;
    sp.layer = u"L";
    sp.group = u"G";
    for (const GPoint3d& p : {GPoint3d(0, 0, 0), GPoint3d(20, 50, 0), GPoint3d(80, 50, 0), GPoint3d(100, 0, 0)})
        sp.controlPoints.Add(p);
    info.splines.Add(sp);
    UnderlaySpline broken = sp;
    broken.controlPoints.RemoveAt(3);  // not a Bézier chain
    info.splines.Add(broken);
    s.Show(info);
    const auto calls = s.Record();
    EXPECT_EQ(Count(calls, "DrawCurve"), 1);
    EXPECT_EQ(Count(calls, "DrawBeziers"), 1);
}

TEST(UnderlayDraw, FilledRegionWithAHole) {
    Scene s;
    SView::SetBackColor(RGB(255, 255, 255));
    UnderlayInfo info;
    UnderlaySolidFill f;
    f.layer = u"L";
    f.group = u"G";
    f.color = RGB(255, 0, 0);
    f.loops.SetSize(2);
    for (const GPoint3d& p : {GPoint3d(0, 0, 0), GPoint3d(100, 0, 0), GPoint3d(100, 100, 0), GPoint3d(0, 100, 0)})
        f.loops[0].Add(p);
    for (const GPoint3d& p : {GPoint3d(25, 25, 0), GPoint3d(75, 25, 0), GPoint3d(75, 75, 0), GPoint3d(25, 75, 0)})
        f.loops[1].Add(p);
    info.solidFills.Add(f);
    s.Show(info);
    CImageDC dc(400, 300, RGB(255, 255, 255), 32);
    s.u.Draw(&dc, s.view, 1);
    dc.Flush();
    const QImage image = dc.GetImage();
    auto rgb = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; };
    EXPECT_EQ(rgb(200, 150), 0xFFFFFFu);  // the hole
    EXPECT_EQ(rgb(160, 150), 0xFF0000u);  // the ring
    EXPECT_EQ(rgb(240, 110), 0xFF0000u);
    EXPECT_EQ(rgb(260, 150), 0xFFFFFFu);  // outside
}
