#include "drawkit/plan/color.h"

#include "drawkit/plan/archive.h"

namespace {

struct PaletteEntry {
    const char16_t* name;
    DWORD rgb;
    int dxf;
};

constexpr PaletteEntry kPalette[17] = {
    {u"ByParent", RGB(255, 255, 255), 0},   {u"Red", RGB(255, 0, 0), 1},
    {u"Yellow", RGB(255, 255, 0), 2},       {u"Green", RGB(0, 255, 0), 3},
    {u"Cyan", RGB(0, 255, 255), 4},         {u"Blue", RGB(0, 0, 255), 5},
    {u"Magenta", RGB(255, 0, 255), 6},      {u"White", RGB(0, 0, 0), 7},
    {u"Gray", RGB(128, 128, 128), 8},       {u"DarkRed", RGB(128, 0, 0), 14},
    {u"DarkYellow", RGB(128, 128, 0), 54},  {u"DarkGreen", RGB(0, 128, 0), 94},
    {u"DarkCyan", RGB(0, 128, 128), 134},   {u"DarkBlue", RGB(0, 0, 128), 174},
    {u"DarkMagenta", RGB(128, 0, 128), 214}, {u"LightGray", RGB(192, 192, 192), 9},
    {u"ByLayer", RGB(255, 255, 255), 256},
};

}  // namespace

DWORD SPlanColor::GetRGB() const { return m_index <= 16 ? kPalette[m_index].rgb : RGB(255, 255, 255); }

int SPlanColor::GetDxfColor() const { return m_index <= 16 ? kPalette[m_index].dxf : 256; }

SPlanColor SPlanColor::FromDxfColor(int dxf, int reducedIndex) {
    if (dxf == 256) return SPlanColor(ByLayer);
    for (int i = 0; i <= 15; ++i)
        if (kPalette[i].dxf == dxf) return SPlanColor(i);
    return SPlanColor(reducedIndex);
}

CString SPlanColor::GetColorName(const SPlanColor& c) {
    return c.m_index <= 16 ? CString(kPalette[c.m_index].name) : CString();
}

BYTE SPlanColor::Nearest(DWORD rgb) {
    BYTE best = 1;
    long long bestDistance = -1;
    for (int i = 1; i <= 15; ++i) {
        const DWORD p = kPalette[i].rgb;
        const long long dr = GetRValue(rgb) - GetRValue(p);
        const long long dg = GetGValue(rgb) - GetGValue(p);
        const long long db = GetBValue(rgb) - GetBValue(p);
        const long long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<BYTE>(i);
        }
    }
    return best;
}

bool SPlanColor::Read(SPlanArchive& ar) {
    ar >> m_index;
    return true;
}

bool SPlanColor::Write(SPlanArchive& ar) const {
    ar << m_index;
    return true;
}
