#include "drawkit/dxf/dxfcolor.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

DWORD MakeRef(int r, int g, int b) {
    return static_cast<DWORD>(r) | (static_cast<DWORD>(g) << 8) | (static_cast<DWORD>(b) << 16);
}

DWORD ComputeRef(int index) {
    switch (index) {
    case 1: return 0x0000FF;
    case 2: return 0x00FFFF;
    case 3: return 0x00FF00;
    case 4: return 0xFFFF00;
    case 5: return 0xFF0000;
    case 6: return 0xFF00FF;
    case 7: return 0xFFFFFF;
    case 8:
    case 9: return 0x808080;
    default: break;
    }
    if (index == 256) return 0;
    if (index >= 250) {
        // Indexes above 256 (read from the low nine bits of a group 62) keep
        // to the grey levels of the palette's end.
        const int g = std::min((index % 10) * 51, 255);
        return MakeRef(g, g, g);
    }
    if (index < 10) return 0;
    static constexpr int kShade[5] = {20, 13, 10, 6, 3};
    const int h = (index - 10) / 10;
    auto channel = [&](int offset) {
        const int m = (h + offset) % 24;
        const int d = std::abs(12 - m);
        int c = std::clamp(8 - d, 0, 4) * 255 / 4;
        if (index % 2 == 1) c = (c + 255) / 2;
        return c * kShade[(index % 10) / 2] / 20;
    };
    return MakeRef(channel(12), channel(4), channel(20));
}

const std::array<DWORD, 256>& Palette() {
    static const std::array<DWORD, 256> table = [] {
        std::array<DWORD, 256> t{};
        for (int i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = ComputeRef(i);
        return t;
    }();
    return table;
}

}  // namespace

DWORD SDxfColor::GetColorRef(int index) {
    if (index >= 0 && index <= 255) return Palette()[static_cast<size_t>(index)];
    return ComputeRef(index);
}

int SDxfColor::NearestIndex(DWORD colorRef) {
    const int r = static_cast<int>(colorRef & 0xFF), g = static_cast<int>((colorRef >> 8) & 0xFF),
              b = static_cast<int>((colorRef >> 16) & 0xFF);
    int best = 255, bestDistance = 0x7fffffff;
    for (int i = 255; i >= 1; --i) {
        const DWORD c = Palette()[static_cast<size_t>(i)];
        const int d = std::abs(r - static_cast<int>(c & 0xFF)) + std::abs(g - static_cast<int>((c >> 8) & 0xFF)) +
                      std::abs(b - static_cast<int>((c >> 16) & 0xFF));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

int SDxfColor::GetColor(int bits) const {
    const int index = m_index;
    if (bits == 8) return index;
    if (index <= 8 || index == 256) return index;
    if (index == 9) return 15;
    if (index >= 10 && index <= 249) {
        const int hue = ((index + 10) / 40) % 6 + 1;
        if (bits == 3) return hue;
        return index % 10 >= 5 ? hue + 8 : hue;
    }
    if (bits == 3) return 7;
    const int m = index % 10;
    if (m <= 2) return 8;
    if (m <= 4) return 15;
    return 7;
}

CString SDxfColor::GetColorName(SDxfColor color) {
    switch (static_cast<int>(color)) {
    case 0: return u"ByBlock";
    case 1: return u"Red";
    case 2: return u"Yellow";
    case 3: return u"Green";
    case 4: return u"Cyan";
    case 5: return u"Blue";
    case 6: return u"Magenta";
    case 7: return u"White";
    case 256: return u"ByLayer";
    default: return CString();
    }
}
