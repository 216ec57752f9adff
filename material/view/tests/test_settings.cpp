// The shared drawing settings of the plan view: parts colours, the text
// colour and the preparation of device contexts, the palette of 8-bit
// displays, colour adjustment, text rectangles and the visible parts table.
#include <gtest/gtest.h>

#include "material/view/view.h"
#include "platform/gfx/dc.h"
#include "platform/os/message.h"

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { platform::gfx::EnsureGuiApplication(); }
};
::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Restores the shared background colour after a test that changes it.
class BackColorGuard {
public:
    BackColorGuard() : saved_(SView::GetBackColor()) {}
    ~BackColorGuard() { SView::SetBackColor(saved_); }

private:
    COLORREF saved_;
};

class TestWindow : public SViewWindow {
public:
    HWND GetSafeHwnd() const override { return window_.Handle(); }
    void GetClientRect(CRect* rect) const override { *rect = CRect(0, 0, 640, 480); }
    CDC* CreateClientDC() const override { return new CRecordingDC(640, 480); }

private:
    platform::os::Window window_;
};

}  // namespace

TEST(ViewColours, PartsColoursArePaletteRelativeAndHalved) {
    SPartsColor& table = SView::PartsColor();
    const COLORREF saved = table[5];
    table[5] = 0xAB000000u | RGB(255, 128, 1);  // the top byte is ignored
    EXPECT_EQ(SView::PartsColor(5, false), 0x02000000u | RGB(255, 128, 1));
    EXPECT_EQ(SView::PartsColor(5, true), 0x02000000u | RGB(127, 64, 0));
    table[5] = saved;
    EXPECT_EQ(SView::PartsColor(0, false), 0x02000000u | RGB(0, 32, 32));  // the default background
    EXPECT_EQ(SView::PartsColor(27, true), 0x02000000u);
}

TEST(ViewColours, ClientContextsTakeTextColourFontAndModes) {
    BackColorGuard guard;
    struct Case {
        COLORREF background;
        COLORREF text;
    } cases[] = {{RGB(192, 192, 192), 0x02FFFFFFu}, {RGB(192, 192, 193), 0x02000000u}, {RGB(0, 32, 32), 0x02FFFFFFu}};
    for (const Case& c : cases) {
        SView::SetBackColor(c.background);
        CRecordingDC dc;
        SView::SetupClientDC(&dc);
        EXPECT_EQ(SView::GetTextColor(), c.text);
        EXPECT_EQ(dc.GetTextColor(), c.text);
        EXPECT_EQ(dc.GetBkColor(), c.background);
        EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
        LOGFONTW lf{};
        dc.GetCurrentFont()->GetLogFont(&lf);
        EXPECT_EQ(std::u16string(lf.lfFaceName), u"ＭＳ Ｐゴシック");
        EXPECT_EQ(lf.lfHeight, -12);  // 9 points
        SView::ReleaseClientDC(&dc);
        EXPECT_EQ(dc.GetCurrentObject(OBJ_FONT), GetStockObject(SYSTEM_FONT));
        EXPECT_EQ(dc.GetCurrentObject(OBJ_BRUSH), GetStockObject(HOLLOW_BRUSH));
        EXPECT_EQ(dc.GetCurrentObject(OBJ_PEN), GetStockObject(BLACK_PEN));
    }

    TestWindow window;
    SView view(&window, 0);
    CDC* dc = view.CreateClientDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->GetBkMode(), TRANSPARENT);
    SView::ReleaseClientDC(dc);
    delete dc;
    EXPECT_EQ(SView().CreateClientDC(), nullptr);  // no window
}

TEST(ViewColours, PaletteOnlyOnEightBitDisplays) {
    platform::gfx::SetDisplayBitsPerPixel(8);
    {
        SView view;  // sets the palette up
        CPalette& palette = SView::GetPalette();
        ASSERT_NE(palette.GetSafeHandle(), nullptr);
        ASSERT_EQ(palette.GetEntryCount(), 56);
        PALETTEENTRY e[4] = {};
        palette.GetPaletteEntries(0, 4, e);
        const COLORREF back = SView::GetBackColor();
        EXPECT_EQ(RGB(e[0].peRed, e[0].peGreen, e[0].peBlue), back & 0xffffff);
        EXPECT_EQ(RGB(e[1].peRed, e[1].peGreen, e[1].peBlue), ~back & 0xffffff);  // the inverse background
        EXPECT_EQ(RGB(e[2].peRed, e[2].peGreen, e[2].peBlue), RGB(192, 192, 192));
        EXPECT_EQ(RGB(e[3].peRed, e[3].peGreen, e[3].peBlue), RGB(96, 96, 96));
        EXPECT_EQ(e[3].peFlags, 0);
        // Selected and realised on a palette device.
        CImageDC dc(4, 4, RGB(255, 255, 255), 8);
        SView::SetupClientDC(&dc);
        EXPECT_EQ(dc.GetCurrentObject(OBJ_PAL), palette.GetSafeHandle());
        SView::ReleaseClientDC(&dc);
    }
    platform::gfx::SetDisplayBitsPerPixel(32);
    SView view;
    EXPECT_EQ(SView::GetPalette().GetSafeHandle(), nullptr);
}

TEST(ViewColours, AutomaticAdjustment) {
    struct Case {
        COLORREF colour, background, want;
    } cases[] = {
        {RGB(10, 10, 10), RGB(20, 20, 20), RGB(245, 245, 245)},      // close: inverse
        {RGB(10, 10, 10), RGB(0, 0, 200), RGB(25, 25, 25)},          // dark on dark: brighter
        {RGB(0, 0, 120), RGB(0, 0, 0), RGB(0, 0, 255)},              // 300 limited to 255
        {RGB(240, 240, 240), RGB(230, 230, 250), RGB(15, 15, 15)},   // close: inverse
        {RGB(240, 240, 240), RGB(250, 210, 210), RGB(120, 120, 120)},  // difference exactly 70: halved
        {RGB(10, 10, 10), RGB(255, 255, 255), RGB(10, 10, 10)},      // dark on light: kept
        {RGB(128, 128, 128), RGB(250, 250, 250), RGB(128, 128, 128)},  // middle: kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(SView::AutomaticColorAdjustment(c.colour, c.background), c.want)
            << std::hex << c.colour << " on " << c.background;
}

TEST(ViewFonts, TextRectanglesAroundAWorldPoint) {
    const SView view(GPoint2d(100, 50), GPoint3d(), 1.0);
    CRecordingDC dc;
    CFont* old = dc.SelectObject(&SView::GetFont());
    const CString text(u"ＧＬ＋１５０");
    const CSize e = dc.GetTextExtent(text);
    const CRect r = view.GetTextRect(&dc, GPoint3d(10, 20, 0), text);
    EXPECT_EQ(r, CRect(110 - e.cx / 2 - 4, 70 - e.cy / 2 - 1, 111 + e.cx / 2 + 4, 71 + e.cy / 2 + 1));
    EXPECT_EQ(view.GetTextRect(&dc, GPoint3d(), CString()), view.GetTextRect(&dc, GPoint3d(), CString(u" ")));
    // Measured on a display context of its own with the view font: the same.
    EXPECT_EQ(view.GetTextRect(GPoint3d(10, 20, 0), text), r);
    // An anchor far outside the device range stays within it.
    const CRect far = view.GetTextRect(&dc, GPoint3d(3e9, -3e9, 0), text);
    EXPECT_GT(far.left, 0);
    EXPECT_LE(far.right, 0x3FFFFFFF);
    EXPECT_LT(far.top, 0);
    EXPECT_GE(far.top, -0x3FFFFFFF);
    dc.SelectObject(old);

    // With fixed measures (six full-width characters of a 12-pixel em, a
    // cell of 13): 72 / 2 + 4 to the sides, 13 / 2 + 1 above and below.
    platform::gfx::SetFixedTextMetrics(true);
    EXPECT_EQ(view.GetTextRect(GPoint3d(10, 20, 0), text), CRect(110 - 40, 70 - 7, 111 + 40, 71 + 7));
    platform::gfx::SetFixedTextMetrics(false);

    // Changing the font makes a new one.
    const int size = SView::GetFontSize();
    SView::SetFontSize(120);
    LOGFONTW lf{};
    SView::GetFont().GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -16);
    SView::SetFont(SView::GetFontName(), size);
    SView::GetFont().GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -12);
}

TEST(ViewVisibleParts, DefaultTableAndItsSettingText) {
    SVisibleParts parts;
    const CString setting = parts.GetSetting();
    ASSERT_EQ(setting.GetLength(), 841);
    EXPECT_EQ(CString(setting.GetString(), 29), CString(u"1111111111111111111111111111 "));
    // Spot checks of the default rows.
    struct Case {
        int mode, code, value;
    } cases[] = {{1, 2, 2},   {1, 21, 0},  {1, 27, 1},  {5, 19, 2},  {5, 21, 1},  {18, 22, 0}, {19, 15, 1},
                 {19, 16, 2}, {20, 13, 1}, {20, 19, 2}, {22, 21, 0}, {22, 22, 1}, {23, 23, 1}, {23, 22, 0},
                 {24, 25, 2}, {25, 25, 1}, {26, 26, 1}, {26, 25, 2}, {27, 21, 1}, {28, 22, 0}, {29, 27, 1}};
    for (const Case& c : cases) EXPECT_EQ(parts.GetVisible(c.mode, c.code), c.value) << c.mode << "/" << c.code;
    for (int code = 0; code < 28; ++code) EXPECT_EQ(parts.GetVisible(29, code), parts.GetVisible(28, code));

    // Reading the text back changes nothing; a changed digit lands in its place.
    parts.Setup(setting);
    EXPECT_EQ(parts.GetSetting(), setting);
    CString edited = setting;
    edited.SetAt(5 * 29 + 3, u'0');
    parts.Setup(edited);
    EXPECT_EQ(parts.GetVisible(5, 3), 0);
    EXPECT_EQ(parts.GetSetting(), edited);
    // Any other length restores the defaults.
    parts.Setup(CString(setting.GetString(), 840));
    EXPECT_EQ(parts.GetSetting(), setting);

    EXPECT_TRUE(parts.SetVisible(29, 4, 2));
    EXPECT_EQ(parts.GetVisible(28, 4), 2);
    EXPECT_FALSE(parts.SetVisible(0, 0, 3));
    EXPECT_FALSE(parts.SetVisible(0, 0, -1));
    EXPECT_FALSE(parts.SetVisible(30, 0, 1));
    EXPECT_EQ(parts.GetVisible(-1, 0), 0);
    EXPECT_EQ(parts.GetVisible(0, 28), 0);
    SVisibleParts copy(parts);
    EXPECT_EQ(copy.GetSetting(), parts.GetSetting());
    EXPECT_EQ(SView::VisibleParts(29, 27), 1);
}
