#include <gtest/gtest.h>

#include "drawkit/plan/color.h"

namespace {

TEST(PlanColor, NearestPaletteColourOfAnRgbValue) {
    struct Case {
        COLORREF rgb;
        int index;
    } cases[] = {
        {RGB(200, 200, 200), 15}, {RGB(0, 0, 0), 7},     {RGB(130, 0, 0), 9},   {RGB(255, 255, 255), 15},
        {RGB(250, 5, 5), 1},      {RGB(0, 120, 130), 12}, {RGB(128, 128, 128), 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SPlanColor(static_cast<DWORD>(c.rgb)).GetIndex(), c.index) << std::hex << c.rgb;
        SPlanColor assigned;
        assigned = static_cast<DWORD>(c.rgb);
        EXPECT_EQ(assigned.GetIndex(), c.index);
    }
}

TEST(PlanColor, TableOfRgbDxfAndNames) {
    EXPECT_EQ(static_cast<DWORD>(SPlanColor(SPlanColor::White)), RGB(0, 0, 0));  // "White" draws black
    EXPECT_EQ(static_cast<DWORD>(SPlanColor(SPlanColor::ByParent)), RGB(255, 255, 255));
    EXPECT_EQ(static_cast<DWORD>(SPlanColor(200)), RGB(255, 255, 255));
    const int dxf[17] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 14, 54, 94, 134, 174, 214, 9, 256};
    for (int i = 0; i <= 16; ++i) EXPECT_EQ(SPlanColor(i).GetDxfColor(), dxf[i]) << i;
    EXPECT_EQ(SPlanColor(77).GetDxfColor(), 256);
    EXPECT_EQ(SPlanColor::FromDxfColor(256, 0), SPlanColor(SPlanColor::ByLayer));
    EXPECT_EQ(SPlanColor::FromDxfColor(14, 0).GetIndex(), 9);
    EXPECT_EQ(SPlanColor::FromDxfColor(0, 5).GetIndex(), 0);
    EXPECT_EQ(SPlanColor::FromDxfColor(33, 4).GetIndex(), 4);

    EXPECT_EQ(SPlanColor(SPlanColor::DarkMagenta).GetColorName(), CString(u"DarkMagenta"));
    EXPECT_EQ(SPlanColor::GetColorName(SPlanColor(16)), CString(u"ByLayer"));
    EXPECT_TRUE(SPlanColor(17).GetColorName().IsEmpty());
    EXPECT_TRUE(SPlanColor(3) == SPlanColor::Green);
    EXPECT_TRUE(SPlanColor(3) != SPlanColor(4));
}

}  // namespace
