// The drawing settings every view shares: hit size, font, parts colours,
// palette, visible parts, the preparation of device contexts, the automatic
// colour adjustment and text rectangles.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "material/view/view.h"
#include "platform/os/message.h"

int SView::m_nHitSize = 4;
int SView::m_nFontSize = 90;
CString SView::m_strFontName(u"ＭＳ Ｐゴシック");
CFont SView::m_cFont;
CPalette SView::m_cPalette;
SPartsColor SView::m_clrPartsColor;
COLORREF SView::m_clrTextColor = 0;
SVisibleParts SView::m_sVisibleParts;

namespace {
// The font and the palette are made on first use, possibly on a worker
// thread measuring text.
std::mutex g_settingsLock;
}  // namespace

void SView::SetHitSize(int n) {
    if (static_cast<double>(n) > 0.0001) m_nHitSize = n;
}

void SView::RecreateFont() {
    std::lock_guard<std::mutex> g(g_settingsLock);
    m_cFont.DeleteObject();
    m_cFont.CreatePointFont(m_nFontSize, m_strFontName.GetString());
}

void SView::SetFontSize(int size) {
    m_nFontSize = size;
    RecreateFont();
}

void SView::SetFontName(const CString& name) {
    m_strFontName = name;
    RecreateFont();
}

void SView::SetFont(const CString& name, int size) {
    m_strFontName = name;
    m_nFontSize = size;
    RecreateFont();
}

CFont& SView::GetFont() {
    std::lock_guard<std::mutex> g(g_settingsLock);
    if (!m_cFont.GetSafeHandle()) m_cFont.CreatePointFont(m_nFontSize, m_strFontName.GetString());
    return m_cFont;
}

CPalette& SView::GetPalette() {
    SetupPalette();
    return m_cPalette;
}

COLORREF SView::PartsColor(int code, bool half) {
    const COLORREF c = m_clrPartsColor[code];
    int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    if (half) {
        r >>= 1;
        g >>= 1;
        b >>= 1;
    }
    return 0x02000000u + RGB(r, g, b);
}

void SView::SetupPalette() {
    CDC ic;
    ic.CreateIC(u"DISPLAY", nullptr, nullptr, nullptr);
    std::lock_guard<std::mutex> g(g_settingsLock);
    if (ic.GetDeviceCaps(BITSPIXEL) != 8) {
        m_cPalette.DeleteObject();
        return;
    }
    if (m_cPalette.GetSafeHandle()) return;
    constexpr int kEntries = 2 * SPartsColor::kCount;
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + kEntries * sizeof(PALETTEENTRY));
    LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = kEntries;
    PALETTEENTRY* e = lp->palPalEntry;
    for (int i = 0; i < SPartsColor::kCount; ++i) {
        const COLORREF c = PartsColor(i, false);
        const COLORREF second = i > 0 ? PartsColor(i, true) : ~m_clrPartsColor[0];
        e[2 * i] = PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0};
        e[2 * i + 1] = PALETTEENTRY{GetRValue(second), GetGValue(second), GetBValue(second), 0};
    }
    m_cPalette.CreatePalette(lp);
}

void SView::SetupClientDC(HDC hdc) {
    CDC* dc = CDC::FromHandle(hdc);
    if (!dc) return;
    const COLORREF back = m_clrPartsColor[0];
    const int sum = GetRValue(back) + GetGValue(back) + GetBValue(back);
    m_clrTextColor = sum <= 576 ? 0x02FFFFFFu : 0x02000000u;
    CFont& font = GetFont();
    if (font.GetSafeHandle()) dc->SelectObject(&font);
    if (m_cPalette.GetSafeHandle()) {
        dc->SelectPalette(&m_cPalette, FALSE);
        dc->RealizePalette();
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_clrTextColor);
    dc->SetBkColor(back);
}

void SView::ReleaseClientDC(HDC hdc) {
    CDC* dc = CDC::FromHandle(hdc);
    if (!dc) return;
    dc->SelectObject(GetStockObject(BLACK_PEN));
    dc->SelectObject(GetStockObject(HOLLOW_BRUSH));
    dc->SelectObject(GetStockObject(SYSTEM_FONT));
    dc->SelectPalette(reinterpret_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
}

CDC* SView::CreateClientDC() const {
    if (!m_pWnd) return nullptr;
    const HWND hwnd = m_pWnd->GetSafeHwnd();
    if (!hwnd || !IsWindow(hwnd)) return nullptr;
    CDC* dc = m_pWnd->CreateClientDC();
    if (dc) SetupClientDC(dc);
    return dc;
}

COLORREF SView::AutomaticColorAdjustment(COLORREF color, COLORREF background) {
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    const int R = GetRValue(background), G = GetGValue(background), B = GetBValue(background);
    const int l = static_cast<int>(0.299 * r + 0.587 * g + 0.114 * b);
    const int L = static_cast<int>(0.299 * R + 0.587 * G + 0.114 * B);
    if (std::abs(r - R) + std::abs(g - G) + std::abs(b - B) < 70 && std::abs(l - L) < 50)
        return RGB(255 - r, 255 - g, 255 - b);
    if (l < 50) {
        if (L >= 80) return color;
        auto up = [](int c) { return std::min(static_cast<int>(c * 2.5), 255); };
        return RGB(up(r), up(g), up(b));
    }
    if (l > 200 && L > 200) return RGB(static_cast<int>(r * 0.5), static_cast<int>(g * 0.5), static_cast<int>(b * 0.5));
    return color;
}

CRect SView::GetTextRect(CDC* dc, const GPoint3d& p, const CString& text) const {
    constexpr double kFar = 0x3FFFFFFF;
    const GPoint2d d = GetPoint2d(p);
    auto keep = [&](double v) { return std::isfinite(v) ? std::clamp(v, -kFar, kFar) : 0.0; };
    const CPoint q = GPoint2d(keep(d.x), keep(d.y));
    const CSize extent = dc ? dc->GetTextExtent(text.IsEmpty() ? CString(u" ") : text) : CSize(0, 0);
    // Worked out wide and kept within the device range, so that an anchor far
    // outside the drawing area cannot overflow the rectangle.
    const long long dx = extent.cx / 2 + 4, dy = extent.cy / 2 + 1;
    auto clamp = [](long long v) {
        constexpr long long kLimit = 0x3FFFFFFF;
        return static_cast<int>(v < -kLimit ? -kLimit : v > kLimit ? kLimit : v);
    };
    return CRect(clamp(q.x - dx), clamp(q.y - dy), clamp(q.x + 1LL + dx), clamp(q.y + 1LL + dy));
}

CRect SView::GetTextRect(const GPoint3d& p, const CString& text) const {
    CDC ic;
    ic.CreateIC(u"DISPLAY", nullptr, nullptr, nullptr);
    CFont* old = ic.SelectObject(&GetFont());
    const CRect r = GetTextRect(&ic, p, text);
    ic.SelectObject(old);
    return r;
}

// ---- SVisibleParts ------------------------------------------------------------------------------------------------

namespace {

struct Run {
    int first, last, code;
};

// The default table as runs of columns per row group.
void FillRow(BYTE* row, std::initializer_list<Run> runs) {
    for (const Run& r : runs)
        for (int c = r.first; c <= r.last; ++c) row[c] = static_cast<BYTE>(r.code);
}

}  // namespace

SVisibleParts& SVisibleParts::operator=(const SVisibleParts& other) {
    if (this != &other) std::memcpy(m_table, other.m_table, sizeof m_table);
    return *this;
}

void SVisibleParts::Initialize() {
    FillRow(m_table[0], {{0, 27, 1}});
    FillRow(m_table[1], {{0, 1, 1}, {2, 20, 2}, {21, 26, 0}, {27, 27, 1}});
    for (int row = 2; row <= 18; ++row)
        FillRow(m_table[row], {{0, 18, 1}, {19, 20, 2}, {21, 21, 1}, {22, 26, 0}, {27, 27, 1}});
    FillRow(m_table[19], {{0, 1, 1}, {2, 2, 2}, {3, 7, 1}, {8, 14, 2}, {15, 15, 1}, {16, 18, 2}, {19, 19, 1},
                          {20, 20, 2}, {21, 21, 1}, {22, 26, 0}, {27, 27, 1}});
    FillRow(m_table[20], {{0, 1, 1}, {2, 2, 2}, {3, 7, 1}, {8, 12, 2}, {13, 15, 1}, {16, 19, 2}, {20, 20, 1},
                          {21, 26, 0}, {27, 27, 1}});
    FillRow(m_table[21], {{0, 1, 1}, {2, 20, 2}, {21, 21, 1}, {22, 26, 0}, {27, 27, 1}});
    FillRow(m_table[22], {{0, 8, 1}, {9, 12, 2}, {13, 16, 1}, {17, 20, 2}, {21, 21, 0}, {22, 22, 1}, {23, 27, 0}});
    FillRow(m_table[23], {{0, 8, 1}, {9, 12, 2}, {13, 16, 1}, {17, 20, 2}, {21, 22, 0}, {23, 23, 1}, {24, 27, 0}});
    FillRow(m_table[24], {{0, 1, 1}, {2, 13, 2}, {14, 23, 0}, {24, 24, 1}, {25, 26, 2}, {27, 27, 1}});
    FillRow(m_table[25], {{0, 1, 1}, {2, 13, 2}, {14, 23, 0}, {24, 25, 1}, {26, 26, 2}, {27, 27, 1}});
    FillRow(m_table[26], {{0, 1, 1}, {2, 13, 2}, {14, 23, 0}, {24, 24, 1}, {25, 25, 2}, {26, 27, 1}});
    for (int row = 27; row <= 28; ++row) FillRow(m_table[row], {{0, 21, 1}, {22, 26, 0}, {27, 27, 1}});
}

int SVisibleParts::GetVisible(int mode, int code) const {
    const int row = Row(mode);
    if (row < 0 || row >= kModes || code < 0 || code >= kCodes) return 0;
    return m_table[row][code];
}

bool SVisibleParts::SetVisible(int mode, int code, int value) {
    const int row = Row(mode);
    if (static_cast<unsigned>(value) > 2u || row < 0 || row >= kModes || code < 0 || code >= kCodes) return false;
    m_table[row][code] = static_cast<BYTE>(value);
    return true;
}

CString SVisibleParts::GetSetting() const {
    std::u16string s;
    s.reserve(kSettingLength);
    for (int row = 0; row < kModes; ++row) {
        for (int c = 0; c < kCodes; ++c) s += static_cast<char16_t>(u'0' + m_table[row][c]);
        s += u' ';
    }
    return CString(s.data(), static_cast<int>(s.size()));
}

void SVisibleParts::Setup(const CString& setting) {
    if (setting.GetLength() != kSettingLength) {
        Initialize();
        return;
    }
    int row = 0, col = 0;
    for (int i = 0; i < kSettingLength; ++i) {
        const char16_t ch = setting[i];
        if (ch == u' ') {
            ++row;
            col = 0;
            continue;
        }
        if (row < kModes && col < kCodes) m_table[row][col] = static_cast<BYTE>(ch - u'0');
        ++col;
    }
}
