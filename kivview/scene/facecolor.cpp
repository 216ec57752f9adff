#include "kivview/scene/facecolor.h"

#include "material/view/view.h"
#include "object/face.h"

namespace {

const COLORREF kKindColors[kivcolor::kKindsLegend] = {
    0x808080, 0xFFFF80, 0xB48080, 0x80C080, 0xFFB4B4, 0x80C0C0, 0xFF8000, 0x820AFF,
    0xFA82E8, 0xDCD200, 0xBE5F00, 0x408040, 0x0000A5, 0x41FF00, 0x800080, 0x808000,
    0x800000, 0x05B496, 0x6464AA, 0x4180FF, 0x8080FF, 0x00B4FF,
};

bool Selected(const int* flags, int index, int count) { return flags && index >= 0 && index < count && flags[index]; }

}  // namespace

COLORREF PaleColor(COLORREF c) {
    return RGB((GetRValue(c) + 765) / 4, (GetGValue(c) + 765) / 4, (GetBValue(c) + 765) / 4);
}

const COLORREF* DefaultKindColors() { return kKindColors; }

SFaceColoring::SFaceColoring(int mode, bool colorNoFormwork, const COLORREF* kindColors, const SColorLegends& legends)
    : m_nMode(mode),
      m_bColorNoFormwork(colorNoFormwork),
      m_pKindColors(kindColors ? kindColors : kKindColors),
      m_legends(legends) {}

COLORREF SFaceColoring::PartsColor(int code) {
    if (code < 0 || code >= kivcolor::kPartsLegend) return kivcolor::kPlain;
    return SView::PartsColor(code, false) & 0xFFFFFF;
}

COLORREF SFaceColoring::GroupColor(int group) {
    switch (group) {
    case 1:
    case 3: return kivcolor::kFormwork;
    case 2: return kivcolor::kBrokenStone;
    case 4:
    case 5:
    case 6: return kivcolor::kEarth;
    default: return kivcolor::kPlain;
    }
}

COLORREF SFaceColoring::BodyColor(int baseParts, const SFaceData& face, int span) {
    bool pale = false;
    switch (m_nMode) {
    case 1:
        m_color = PartsColor(baseParts);
        pale = Selected(m_legends.parts, baseParts, kivcolor::kPartsLegend);
        break;
    case 2:
        // A kind outside the table has no colour of its own and no legend row.
        if (face.m_cast < kivcolor::kKindsLegend) {
            m_color = m_pKindColors[face.m_cast];
            pale = Selected(m_legends.kinds, face.m_cast, kivcolor::kKindsLegend);
        } else {
            m_color = kivcolor::kPlain;
        }
        break;
    case 3: {
        const int row = !face.IsCalculate() ? 1 : face.IsSubtract() ? 2 : 0;
        m_color = row == 1 ? kivcolor::kNoFormwork : row == 2 ? kivcolor::kSubtracted : kivcolor::kFormwork;
        pale = Selected(m_legends.cast, row, kivcolor::kCastLegend);
        break;
    }
    case 4:
        if (span >= 0 && span < m_legends.spanCount) {
            m_color = m_legends.spanColors ? m_legends.spanColors[span] : kivcolor::kWhite;
            pale = Selected(m_legends.spans, span, m_legends.spanCount);
        }
        break;
    default: m_color = kivcolor::kPlain; break;
    }
    if (m_bColorNoFormwork && !face.IsCalculate()) m_color = kivcolor::kNoFormwork;
    if (pale) m_color = PaleColor(m_color);
    return m_color;
}
