// One-pixel lines on a memory DC are written straight into the bitmap; the
// pixels must be exactly those the painter sets. Random figures are drawn
// both ways under each pen style, background mode, raster op and clip and
// the images compared pixel for pixel.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/gfx/dc_internal.h"
#include "gfx_testenv.h"

namespace {

constexpr int kWidth = 160, kHeight = 120;

enum class Clip { None, Rect, TwoRects, SmallEllipse, LargeEllipse, Outside };

struct Config {
    int style;
    int bkMode;
    int rop2;
    Clip clip;
    bool transformed;
    int bits;
};

// Draws the same random figures for a given seed, partly outside the image.
void DrawFigures(CDC& dc, const Config& setup, unsigned seed) {
    std::mt19937 rng(seed);
    auto coord = [&](int extent) { return std::uniform_int_distribution<int>(-60, extent + 60)(rng); };
    auto point = [&] { return POINT{coord(kWidth), coord(kHeight)}; };
    const COLORREF colors[] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(12, 200, 90), RGB(255, 255, 255)};
    auto color = [&] { return colors[std::uniform_int_distribution<int>(0, 3)(rng)]; };

    switch (setup.clip) {
    case Clip::None: break;
    case Clip::Rect: dc.IntersectClipRect(20, 15, 130, 100); break;
    case Clip::Outside: dc.IntersectClipRect(kWidth + 10, 0, kWidth + 50, 40); break;
    case Clip::TwoRects: {
        CRgn a, b, both;
        a.CreateRectRgn(5, 5, 70, 60);
        b.CreateRectRgn(50, 40, 150, 110);
        both.CreateRectRgn(0, 0, 0, 0);
        both.CombineRgn(&a, &b, RGN_OR);
        dc.SelectClipRgn(&both);
        break;
    }
    case Clip::SmallEllipse:
    case Clip::LargeEllipse: {
        CRgn e;
        if (setup.clip == Clip::SmallEllipse)
            e.CreateEllipticRgn(40, 30, 90, 70);
        else
            e.CreateEllipticRgn(-20, -10, 170, 130);
        dc.SelectClipRgn(&e);
        break;
    }
    }
    if (setup.transformed) {
        dc.SetViewportOrg(7, -5);
        dc.SetGraphicsMode(GM_ADVANCED);
        const XFORM x{0.8f, 0.3f, -0.25f, 1.1f, 3.5f, 2.25f};
        dc.SetWorldTransform(&x);
    }
    dc.SetBkMode(setup.bkMode);
    dc.SetBkColor(RGB(0, 0, 255));
    dc.SetROP2(setup.rop2);
    dc.SelectStockObject(NULL_BRUSH);

    for (int figure = 0; figure < 60; ++figure) {
        CPen pen(setup.style, std::uniform_int_distribution<int>(0, 1)(rng), color());
        CPen* old = dc.SelectObject(&pen);
        std::vector<POINT> pts(std::uniform_int_distribution<int>(2, 7)(rng));
        for (POINT& p : pts) p = point();
        switch (figure % 6) {
        case 0:
            dc.MoveTo(pts[0].x, pts[0].y);
            dc.LineTo(pts[1].x, pts[1].y);
            break;
        case 1: dc.Polyline(pts.data(), static_cast<int>(pts.size())); break;  // crosses itself now and then
        case 2: {
            const DWORD counts[] = {2, static_cast<DWORD>(pts.size() - 2 >= 2 ? pts.size() - 2 : 0)};
            dc.PolyPolyline(pts.data(), counts, counts[1] ? 2 : 1);
            break;
        }
        case 3: {
            // Filled through the painter, outlined directly: the two must see each other's pixels.
            CBrush brush(color());
            CBrush* oldBrush = dc.SelectObject(&brush);
            dc.Polygon(pts.data(), static_cast<int>(pts.size()));
            dc.SelectObject(oldBrush);
            break;
        }
        case 4: dc.Rectangle(pts[0].x, pts[0].y, pts[1].x, pts[1].y); break;
        default: dc.Ellipse(pts[0].x, pts[0].y, pts[1].x, pts[1].y); break;
        }
        // Horizontal and vertical runs along and across the image edges.
        const int at = coord(kHeight);
        dc.MoveTo(-30, at);
        dc.LineTo(kWidth + 30, at);
        dc.MoveTo(at, kHeight + 20);
        dc.LineTo(at, -20);
        dc.SelectObject(old);
    }
}

QImage Draw(const Config& setup, unsigned seed, bool direct) {
    platform::gfx::SetDirectThinLines(direct);
    CImageDC dc(kWidth, kHeight, RGB(255, 255, 255), setup.bits);
    DrawFigures(dc, setup, seed);
    platform::gfx::SetDirectThinLines(true);
    return dc.GetImage();
}

// The first differing pixel as text, or empty when the images agree.
std::string FirstDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "(" + std::to_string(x) + "," + std::to_string(y) + "): " + std::to_string(a.pixel(x, y)) +
                       " against " + std::to_string(b.pixel(x, y));
    return {};
}

TEST(DcThinLines, DirectPixelsMatchThePainterUnderEveryStyleModeAndClip) {
    const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    const Clip clips[] = {Clip::None, Clip::Rect, Clip::TwoRects, Clip::SmallEllipse, Clip::LargeEllipse, Clip::Outside};
    unsigned seed = 1;
    for (int style : styles)
        for (int bkMode : {OPAQUE, TRANSPARENT})
            for (Clip clip : clips)
                for (bool transformed : {false, true}) {
                    const Config setup{style, bkMode, R2_COPYPEN, clip, transformed, 24};
                    const QImage direct = Draw(setup, seed, true), painted = Draw(setup, seed, false);
                    EXPECT_EQ(FirstDifference(direct, painted), "")
                        << "style " << style << " bk " << bkMode << " clip " << int(clip) << " transformed "
                        << transformed << " seed " << seed;
                    // The figures really reach the image unless clipped off it.
                    EXPECT_EQ(gfxtest::InkBox(direct).IsRectNull(), clip == Clip::Outside) << "seed " << seed;
                    ++seed;
                }
}

TEST(DcThinLines, OtherRasterOpsAndPaletteDevicesAgreeToo) {
    // Black and white raster ops take the direct way; the others keep the
    // painter, and mixing them on one image must still agree.
    struct Case {
        int rop2;
        int bits;
        int style;
    } cases[] = {
        {R2_BLACK, 24, PS_DOT}, {R2_WHITE, 24, PS_DASHDOT}, {R2_XORPEN, 24, PS_SOLID},
        {R2_NOTXORPEN, 24, PS_DASH}, {R2_NOT, 24, PS_DOT}, {R2_COPYPEN, 8, PS_DASHDOTDOT},
    };
    unsigned seed = 1000;
    for (const Case& c : cases) {
        for (int bkMode : {OPAQUE, TRANSPARENT}) {
            const Config setup{c.style, bkMode, c.rop2, Clip::TwoRects, false, c.bits};
            EXPECT_EQ(FirstDifference(Draw(setup, seed, true), Draw(setup, seed, false)), "")
                << "rop " << c.rop2 << " bits " << c.bits << " bk " << bkMode;
            ++seed;
        }
    }
}

}  // namespace
