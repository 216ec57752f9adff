// Shared set-up of the drawing tests: a headless Qt application and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include "platform/gfx/dc.h"

namespace gfxtest {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { platform::gfx::EnsureGuiApplication(); }
};

inline ::testing::Environment* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

inline COLORREF Pixel(const QImage& img, int x, int y) {
    const QRgb c = img.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// The bounding box of the pixels that differ from background (empty when none).
inline CRect InkBox(const QImage& img, COLORREF background = RGB(255, 255, 255)) {
    CRect box(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Pixel(img, x, y) != background) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box.left == INT32_MAX ? CRect() : box;
}

// The row of pixels y from x0 to x1 (exclusive) as a string of one letter
// per pixel: 'k' black, 'w' white, 'r' red, 'g' green, 'b' blue, '?' other.
inline std::string Row(const QImage& img, int y, int x0, int x1) {
    std::string s;
    for (int x = x0; x < x1; ++x) {
        switch (Pixel(img, x, y)) {
        case RGB(0, 0, 0): s += 'k'; break;
        case RGB(255, 255, 255): s += 'w'; break;
        case RGB(255, 0, 0): s += 'r'; break;
        case RGB(0, 255, 0): s += 'g'; break;
        case RGB(0, 0, 255): s += 'b'; break;
        default: s += '?'; break;
        }
    }
    return s;
}

}  // namespace gfxtest
