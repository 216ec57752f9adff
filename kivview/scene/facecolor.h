// The colours of faces in the perspective and the legend rows they belong
// to. Colours are COLORREF values 0x00BBGGRR.
//
// Bodies (display group 0) are coloured by the colour mode: 0 none, 1 by
// member (the plan colour of the base-parts code), 2 by finish (the colour of
// the formwork kind), 3 by formwork presence, 4 by span. Faces that take no
// formwork may get a colour of their own, and a face whose legend row is
// selected is drawn pale. The other groups have fixed colours.
#pragma once

#include "platform/core/types.h"

class SFaceData;

namespace kivcolor {
constexpr COLORREF kPlain = 0xE0E0E0;        // bodies without colouring
constexpr COLORREF kFormwork = 0xC0C0C0;     // faces with formwork; levelling concrete, rubble
constexpr COLORREF kNoFormwork = 0x804080;   // faces without formwork
constexpr COLORREF kSubtracted = 0xC04000;   // formwork faces marked as deducted
constexpr COLORREF kBrokenStone = 0x808080;  // broken stone
constexpr COLORREF kEarth = 0x2040C0;        // excavation, backfill, heap fill
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kPartsLegend = 28;
constexpr int kKindsLegend = 22;
constexpr int kCastLegend = 3;
}  // namespace kivcolor

// Three parts white and one part colour, channel by channel: (c + 765) / 4.
COLORREF PaleColor(COLORREF color);

// The application's colours of the 22 formwork kinds as first set.
const COLORREF* DefaultKindColors();

// The legend selection and span colours the colouring reads (the project
// document's arrays; a null array counts as all rows unselected).
struct SColorLegends {
    const int* parts = nullptr;  // 28 base-parts codes
    const int* kinds = nullptr;  // 22 formwork kinds
    const int* cast = nullptr;   // 0 with formwork, 1 without, 2 deducted
    const int* spans = nullptr;  // per span entry
    const COLORREF* spanColors = nullptr;
    int spanCount = 0;
};

// Colours the faces of one pass over the bodies. The colour of a face whose
// span has no entry (mode 4) is the one of the face coloured before it in
// the same pass (white at the start), so one object serves one pass.
class SFaceColoring {
public:
    SFaceColoring(int mode, bool colorNoFormwork, const COLORREF* kindColors, const SColorLegends& legends);

    // The colour of a body face of a solid of that base-parts code; span is
    // the index of the solid's span entry, or -1 when it has none.
    COLORREF BodyColor(int baseParts, const SFaceData& face, int span);

    // The fixed colour of the faces of display groups 1 to 6.
    static COLORREF GroupColor(int group);

    // The colour of a base-parts code as drawn in plans (its palette flag
    // dropped); kPlain for a code outside 0 to 27.
    static COLORREF PartsColor(int baseParts);

private:
    int m_nMode;
    bool m_bColorNoFormwork;
    const COLORREF* m_pKindColors;
    SColorLegends m_legends;
    COLORREF m_color = kivcolor::kWhite;
};
