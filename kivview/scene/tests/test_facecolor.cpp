// Face colours by colour mode, formwork flags and legend selection.
#include <gtest/gtest.h>

#include "kivview/scene/facecolor.h"
#include "material/view/view.h"
#include "object/face.h"

namespace {

SFaceData Face(bool calculate, bool subtract, int kind = 0) {
    SFaceData d(kFaceSide, calculate, 0, kind, 0);
    d.SetSubtract(subtract);
    return d;
}

TEST(PaleColor, ThreePartsWhiteOneColour) {
    EXPECT_EQ(PaleColor(0x000000), 0xBFBFBFu);
    EXPECT_EQ(PaleColor(0xFFFFFF), 0xFFFFFFu);
    EXPECT_EQ(PaleColor(0xFF8000), RGB(191, 223, 255));  // r 0, g 0x80, b 0xFF
    EXPECT_EQ(PaleColor(0x804080), RGB(223, 207, 223));
}

TEST(SFaceColoring, RuleTable) {
    int parts[28] = {}, kinds[22] = {}, cast[3] = {}, spans[2] = {};
    const COLORREF spanColors[2] = {0x0000FF, 0x00FFFF};
    SColorLegends legends{parts, kinds, cast, spans, spanColors, 2};
    const COLORREF member3 = SView::PartsColor(3, false) & 0xFFFFFF;

    struct Case {
        int mode;
        bool calculate, subtract, noFormworkColour;
        int legend;  // 0 none, 1 parts[3], 2 kinds[6], 3 cast[row], 4 spans[1]
        COLORREF expected;
    } cases[] = {
        {0, true, false, false, 0, 0xE0E0E0},
        {0, true, false, false, 1, 0xE0E0E0},  // no legend row in mode 0
        {0, false, false, true, 0, 0x804080},
        {1, true, false, false, 0, member3},
        {1, true, false, false, 1, PaleColor(member3)},
        {1, false, false, true, 1, PaleColor(0x804080)},
        {2, true, false, false, 0, 0xFF8000},
        {2, true, false, false, 2, PaleColor(0xFF8000)},
        {3, true, true, false, 0, 0xC04000},
        {3, true, false, false, 0, 0xC0C0C0},
        {3, false, false, false, 0, 0x804080},
        {3, false, true, false, 3, PaleColor(0x804080)},  // not calculated: row 1
        {3, true, true, false, 3, PaleColor(0xC04000)},
        {4, true, false, false, 0, 0x00FFFF},
        {4, true, false, false, 4, PaleColor(0x00FFFF)},
        {4, false, false, true, 4, PaleColor(0x804080)},
    };
    for (const Case& c : cases) {
        std::fill(parts, parts + 28, 0);
        std::fill(kinds, kinds + 22, 0);
        std::fill(cast, cast + 3, 0);
        std::fill(spans, spans + 2, 0);
        const SFaceData face = Face(c.calculate, c.subtract, 6);
        const int row = !c.calculate ? 1 : c.subtract ? 2 : 0;
        switch (c.legend) {
        case 1: parts[3] = 1; break;
        case 2: kinds[6] = 1; break;
        case 3: cast[row] = 1; break;
        case 4: spans[1] = 1; break;
        }
        SFaceColoring coloring(c.mode, c.noFormworkColour, DefaultKindColors(), legends);
        EXPECT_EQ(coloring.BodyColor(3, face, 1), c.expected)
            << "mode " << c.mode << " calc " << c.calculate << " sub " << c.subtract << " legend " << c.legend;
    }
}

TEST(SFaceColoring, UnknownSpanKeepsThePreviousColour) {
    const COLORREF spanColors[1] = {0x00FF00};
    int spans[1] = {0};
    SFaceColoring coloring(4, false, nullptr, SColorLegends{nullptr, nullptr, nullptr, spans, spanColors, 1});
    EXPECT_EQ(coloring.BodyColor(1, Face(true, false), -1), 0xFFFFFFu);  // white at the start
    EXPECT_EQ(coloring.BodyColor(1, Face(true, false), 0), 0x00FF00u);
    EXPECT_EQ(coloring.BodyColor(1, Face(true, false), -1), 0x00FF00u);
    EXPECT_EQ(coloring.BodyColor(1, Face(true, false), 5), 0x00FF00u);  // beyond the entries
}

TEST(SFaceColoring, KindColoursAndGroups) {
    SFaceColoring coloring(2, false, nullptr, SColorLegends{});
    EXPECT_EQ(coloring.BodyColor(0, Face(true, false, 0), -1), 0x808080u);
    EXPECT_EQ(coloring.BodyColor(0, Face(true, false, 21), -1), 0x00B4FFu);
    EXPECT_EQ(coloring.BodyColor(0, Face(true, false, 22), -1), 0xE0E0E0u);  // no such kind
    const COLORREF groups[] = {0xE0E0E0, 0xC0C0C0, 0x808080, 0xC0C0C0, 0x2040C0, 0x2040C0, 0x2040C0};
    for (int g = 1; g < 7; ++g) EXPECT_EQ(SFaceColoring::GroupColor(g), groups[g]) << g;
    EXPECT_EQ(SFaceColoring::PartsColor(28), 0xE0E0E0u);
}

}  // namespace
