// The device context: pixels of each primitive on a memory DC, recorded
// calls, state, objects and text measured with the Japanese faces.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include <QPainter>

#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"
#include "gfx_testenv.h"

using gfxtest::InkBox;
using gfxtest::Pixel;
using gfxtest::Row;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0);

}  // namespace

TEST(DcLines, ThinLinesLeaveOutTheirLastPixelAndWidePensDrawDots) {
    CImageDC dc(40, 20);
    dc.MoveTo(0, 5);
    dc.LineTo(10, 5);
    // A vertical one ends before its end point too.
    dc.MoveTo(20, 0);
    dc.LineTo(20, 4);
    // A wide pen: LineTo onto the current point leaves a round dot.
    CPen wide(PS_SOLID, 5, kRed);
    dc.SelectObject(&wide);
    dc.MoveTo(30, 10);
    dc.LineTo(30, 10);
    dc.SelectStockObject(BLACK_PEN);
    const QImage img = dc.GetImage();
    EXPECT_EQ(Row(img, 5, 0, 12), "kkkkkkkkkkww");
    EXPECT_EQ(Pixel(img, 20, 3), kBlack);
    EXPECT_EQ(Pixel(img, 20, 4), kWhite);
    EXPECT_EQ(Pixel(img, 30, 10), kRed);
    EXPECT_EQ(Pixel(img, 30, 14), kWhite);  // within about half the width only
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(30, 10));
    // A thin pen on its own point draws nothing.
    CImageDC thin(10, 10);
    thin.MoveTo(4, 4);
    thin.LineTo(4, 4);
    EXPECT_TRUE(InkBox(thin.GetImage()).IsRectNull());
}

TEST(DcLines, DashPatternsAndTheirGapsFollowTheBackgroundMode) {
    struct Case {
        int style;
        int bkMode;
        const char* row;
    } cases[] = {
        {PS_DOT, OPAQUE, "kkkrrrkkkrrrkkk"},
        {PS_DOT, TRANSPARENT, "kkkwwwkkkwwwkkk"},
        {PS_DASH, TRANSPARENT, "kkkkkkkkkkkkkkkkkkwwwwwwkk"},
        {PS_DASHDOT, TRANSPARENT, "kkkkkkkkkwwwwwwkkkwwwwwwkk"},
        {PS_DASHDOTDOT, TRANSPARENT, "kkkkkkkkkwwwkkkwwwkkkwwwkk"},
    };
    for (const Case& c : cases) {
        CImageDC dc(60, 10);
        CPen pen(c.style, 1, kBlack);
        dc.SelectObject(&pen);
        dc.SetBkMode(c.bkMode);
        dc.SetBkColor(kRed);
        dc.MoveTo(0, 5);
        dc.LineTo(50, 5);
        dc.SelectStockObject(BLACK_PEN);
        const std::string want = c.row;
        EXPECT_EQ(Row(dc.GetImage(), 5, 0, static_cast<int>(want.size())), want) << c.style << "/" << c.bkMode;
    }
    // A dashed pen wider than one pixel draws solid.
    CImageDC dc(60, 10);
    CPen pen(PS_DOT, 3, kBlack);
    dc.SelectObject(&pen);
    dc.MoveTo(5, 5);
    dc.LineTo(45, 5);
    dc.SelectStockObject(BLACK_PEN);
    EXPECT_EQ(Row(dc.GetImage(), 5, 5, 40), std::string(35, 'k'));
}

TEST(DcShapes, RectangleAndEllipseExcludeTheirRightAndBottomEdge) {
    CImageDC dc(20, 20);
    CBrush red(kRed);
    dc.SelectObject(&red);
    dc.Rectangle(2, 2, 10, 8);
    const QImage img = dc.GetImage();
    EXPECT_EQ(Row(img, 2, 0, 12), "wwkkkkkkkkww");
    EXPECT_EQ(Row(img, 5, 0, 12), "wwkrrrrrrkww");
    EXPECT_EQ(Row(img, 7, 0, 12), "wwkkkkkkkkww");
    EXPECT_EQ(Row(img, 8, 0, 12), "wwwwwwwwwwww");
    // Without a pen the fill is one pixel smaller still, as on the original.
    dc.SelectStockObject(NULL_PEN);
    dc.Rectangle(12, 2, 18, 8);
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
    EXPECT_EQ(Row(dc.GetImage(), 6, 11, 19), "wrrrrrww");
    EXPECT_EQ(Row(dc.GetImage(), 7, 11, 19), "wwwwwwww");

    CImageDC ellipse(30, 30);
    ellipse.Ellipse(0, 0, 21, 21);
    const CRect box = InkBox(ellipse.GetImage());
    EXPECT_EQ(box, CRect(0, 0, 21, 21));
    EXPECT_EQ(Pixel(ellipse.GetImage(), 10, 10), kWhite);  // filled with the white brush
    EXPECT_EQ(Pixel(ellipse.GetImage(), 1, 1), kWhite);    // corners outside
}

TEST(DcShapes, HatchesAreDiagonalOnTheDeviceGridWithOpaqueGaps) {
    for (int origin : {0, 3}) {
        CImageDC dc(16, 16);
        CBrush hatch(HS_FDIAGONAL, kBlack);
        dc.SelectObject(&hatch);
        dc.SelectStockObject(NULL_PEN);
        dc.SetBkColor(kGreen);
        dc.SetViewportOrg(origin, 0);
        dc.Rectangle(-origin, 0, 16 - origin + 1, 17);
        dc.SelectStockObject(WHITE_BRUSH);
        dc.SelectStockObject(BLACK_PEN);
        const QImage img = dc.GetImage();
        // Lines falling from left to right at 45 degrees, 8 pixels apart,
        // wherever the logical origin lies.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const COLORREF want = ((x - y) % 8 + 8) % 8 == 0 ? kBlack : kGreen;
                ASSERT_EQ(Pixel(img, x, y), want) << x << "," << y << " origin " << origin;
            }
    }
    // Transparent: the gaps keep what was there.
    CImageDC dc(16, 16, kRed);
    CBrush hatch(HS_BDIAGONAL, kBlack);
    dc.SelectObject(&hatch);
    dc.SetBkMode(TRANSPARENT);
    const RECT r{0, 0, 16, 16};
    dc.FillRect(&r, &hatch);
    dc.SelectStockObject(WHITE_BRUSH);
    EXPECT_EQ(Pixel(dc.GetImage(), 7, 0), kBlack);
    EXPECT_EQ(Pixel(dc.GetImage(), 0, 7), kBlack);
    EXPECT_EQ(Pixel(dc.GetImage(), 0, 0), kRed);
}

TEST(DcShapes, PolyPolygonFillRules) {
    // Two squares of the same orientation, one inside the other.
    const POINT pts[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {5, 5}, {15, 5}, {15, 15}, {5, 15}};
    const INT counts[] = {4, 4};
    for (int mode : {ALTERNATE, WINDING}) {
        CImageDC dc(30, 30);
        CBrush red(kRed);
        dc.SelectObject(&red);
        dc.SelectStockObject(NULL_PEN);
        dc.SetPolyFillMode(mode);
        EXPECT_TRUE(dc.PolyPolygon(pts, counts, 2));
        dc.SelectStockObject(WHITE_BRUSH);
        dc.SelectStockObject(BLACK_PEN);
        const QImage img = dc.GetImage();
        EXPECT_EQ(Pixel(img, 2, 2), kRed);
        EXPECT_EQ(Pixel(img, 10, 10), mode == WINDING ? kRed : kWhite) << mode;
    }
    // Bad counts fail without drawing.
    CImageDC dc(10, 10);
    const INT bad[] = {1};
    EXPECT_FALSE(dc.PolyPolygon(pts, bad, 1));
    EXPECT_FALSE(dc.Polyline(pts, 1));
}

TEST(DcShapes, ArcsRunCounterClockwiseFromRadialToRadial) {
    auto draw = [](int direction, POINT start, POINT end) {
        CImageDC dc(24, 24);
        dc.SetArcDirection(direction);
        dc.Arc(0, 0, 21, 21, start.x, start.y, end.x, end.y);
        return dc.GetImage();
    };
    // From the radial at 0 degrees (right) to the one at 90 degrees (up);
    // the radial points lie far outside the circle.
    QImage img = draw(AD_COUNTERCLOCKWISE, {100, 10}, {10, -100});
    EXPECT_EQ(Pixel(img, 17, 3), kBlack);   // 45 degrees
    EXPECT_EQ(Pixel(img, 20, 10), kBlack);  // the start
    EXPECT_EQ(Pixel(img, 11, 0), kBlack);   // up to the end point,
    EXPECT_EQ(Pixel(img, 10, 0), kWhite);   // whose pixel is left out as a line's
    EXPECT_EQ(Pixel(img, 3, 17), kWhite);   // 225 degrees: not part of it
    EXPECT_EQ(Pixel(img, 17, 17), kWhite);
    img = draw(AD_CLOCKWISE, {100, 10}, {10, -100});
    EXPECT_EQ(Pixel(img, 17, 3), kWhite);
    EXPECT_EQ(Pixel(img, 3, 17), kBlack);
    // Coinciding radials draw the whole ellipse.
    img = draw(AD_COUNTERCLOCKWISE, {30, 10}, {30, 10});
    EXPECT_EQ(InkBox(img), CRect(0, 0, 21, 21));
    // An ellipse: the end lies on the radial, not at the parametric angle.
    CImageDC dc(50, 30);
    dc.Arc(0, 0, 41, 21, 40, 0, 40, 0);  // full ellipse for reference
    CImageDC part(50, 30);
    part.Arc(0, 0, 41, 21, 40, 10, 40, 0);  // to the radial through the box corner
    const QImage whole = dc.GetImage(), arc = part.GetImage();
    // The arc ends where the radial to (40, 0) meets the ellipse: at about
    // x = 20 + 20 cos t, with tan t = (20/10) * (10/20) = 1, x ~ 34.
    const CRect box = InkBox(arc);
    EXPECT_GE(box.left, 32);
    EXPECT_LE(box.left, 35);
    EXPECT_EQ(InkBox(whole), CRect(0, 0, 41, 21));
}

TEST(DcShapes, AngleArcAndBeziersMoveTheCurrentPosition) {
    CRecordingDC dc;
    dc.MoveTo(0, 0);
    dc.AngleArc(50, 50, 10, 0.0f, 3600.0f);  // one turn at most
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(60, 50));
    const POINT bez[] = {{10, 0}, {20, 0}, {30, 10}};
    EXPECT_TRUE(dc.PolyBezierTo(bez, 3));
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(30, 10));
    EXPECT_FALSE(dc.PolyBezierTo(bez, 2));
    ASSERT_EQ(dc.Calls().size(), 2u);
    EXPECT_EQ(dc.Calls()[1].ToString(), "PolyBezierTo (60,50) (10,0) (20,0) (30,10) pen=0/1/00000000 brush=0/0/00ffffff");

    CImageDC img(80, 80);
    img.MoveTo(0, 50);
    img.AngleArc(50, 50, 10, 0.0f, 90.0f);
    const QImage px = img.GetImage();
    EXPECT_EQ(Pixel(px, 30, 50), kBlack);  // the line to the start
    EXPECT_EQ(Pixel(px, 57, 43), kBlack);  // the quarter circle at 45 degrees
    EXPECT_EQ(Pixel(px, 43, 57), kWhite);
}

TEST(DcColours, PaletteRelativeColoursAndEightBitDevices) {
    CImageDC dc(10, 10);
    CPen pen(PS_SOLID, 1, PALETTERGB(255, 0, 0));
    dc.SelectObject(&pen);
    dc.MoveTo(0, 1);
    dc.LineTo(10, 1);
    dc.SelectStockObject(BLACK_PEN);
    EXPECT_EQ(Pixel(dc.GetImage(), 3, 1), kRed);
    EXPECT_EQ(dc.GetDeviceCaps(BITSPIXEL), 24);
    EXPECT_EQ(dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE, 0);

    // On an 8-bit device palette-relative colours take the nearest entry of
    // the selected palette, plain colours the nearest static colour.
    CImageDC pal8(10, 10, kWhite, 8);
    EXPECT_EQ(pal8.GetDeviceCaps(RASTERCAPS) & RC_PALETTE, RC_PALETTE);
    struct {
        LOGPALETTE head;
        PALETTEENTRY more[1];
    } lp{{0x300, 2, {{200, 10, 10, 0}}}, {{10, 10, 200, 0}}};
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(&lp.head));
    EXPECT_EQ(palette.GetEntryCount(), 2);
    EXPECT_EQ(palette.GetNearestPaletteIndex(RGB(0, 0, 255)), 1u);
    CPalette* old = pal8.SelectPalette(&palette, FALSE);
    EXPECT_EQ(pal8.RealizePalette(), 2u);
    pal8.FillSolidRect(0, 0, 5, 5, PALETTERGB(250, 0, 0));
    pal8.FillSolidRect(5, 0, 5, 5, RGB(250, 0, 0));
    pal8.FillSolidRect(0, 5, 5, 5, PALETTEINDEX(1));
    EXPECT_EQ(Pixel(pal8.GetImage(), 1, 1), RGB(200, 10, 10));
    EXPECT_EQ(Pixel(pal8.GetImage(), 6, 1), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(pal8.GetImage(), 1, 6), RGB(10, 10, 200));
    pal8.SelectPalette(old, FALSE);
}

TEST(DcText, JapaneseTextIsMeasuredAndDrawnWithAJapaneseFace) {
    CImageDC dc(200, 60);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, u"ＭＳ Ｐゴシック"));
    LOGFONTW lf{};
    font.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -12);  // 9 pt at 96 dpi
    EXPECT_TRUE(platform::gfx::IsJapaneseFamily(
        platform::gfx::RenderedFamily(platform::gfx::MakeFont(lf), QString::fromUtf16(u"鉄筋"))));
    CFont* oldFont = dc.SelectObject(&font);
    const CString text(u"鉄筋コンクリート");
    const CSize extent = dc.GetTextExtent(text);
    // Eight characters of a 12-pixel em (the proportional face sets the
    // katakana narrower).
    EXPECT_GE(extent.cx, 8 * 9);
    EXPECT_LE(extent.cx, 8 * 13);
    TEXTMETRICW tm{};
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(extent.cy, tm.tmHeight);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_GE(tm.tmHeight, 12);
    EXPECT_LE(tm.tmHeight, 18);

    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(10, 10, text);
    CRect ink = InkBox(dc.GetImage());
    EXPECT_FALSE(ink.IsRectEmpty());
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.right, 10 + extent.cx + 1);
    EXPECT_LE(ink.bottom, 10 + extent.cy);

    // Centred and right-aligned on the reference point, bottom-aligned above it.
    CImageDC centred(200, 60);
    centred.SelectObject(&font);
    centred.SetBkMode(TRANSPARENT);
    centred.SetTextAlign(TA_CENTER | TA_BOTTOM);
    centred.TextOut(100, 50, text);
    ink = InkBox(centred.GetImage());
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 100.0, 3.0);
    EXPECT_LE(ink.bottom, 50);
    centred.SelectStockObject(SYSTEM_FONT);

    // Opaque text fills its cell with the background colour.
    CImageDC opaque(200, 60, kWhite);
    opaque.SelectObject(&font);
    opaque.SetBkColor(kGreen);
    opaque.TextOut(0, 0, text);
    EXPECT_EQ(InkBox(opaque.GetImage()), CRect(0, 0, extent.cx, extent.cy));
    opaque.SelectStockObject(SYSTEM_FONT);
    dc.SelectObject(oldFont);
}

TEST(DcText, FontHeightsFollowTheEmAndCellRules) {
    CImageDC dc(10, 10);
    for (int height : {-20, 20, 32}) {
        CFont font;
        ASSERT_TRUE(font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, u"ＭＳ ゴシック"));
        dc.SelectObject(&font);
        TEXTMETRICW tm{};
        dc.GetTextMetrics(&tm);
        if (height < 0) {
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -height);
        } else {
            EXPECT_NEAR(tm.tmHeight, height, 1) << height;  // the cell height
        }
        dc.SelectStockObject(SYSTEM_FONT);
    }
}

TEST(DcText, DrawTextCentresBreaksAndMeasures) {
    CImageDC dc(200, 100);
    CFont font;
    font.CreatePointFont(90, u"ＭＳ Ｐゴシック");
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const CString text(u"型枠 Formwork");
    const CSize extent = dc.GetTextExtent(text);
    CRect box(0, 0, 200, 100);
    const int h = dc.DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const CRect ink = InkBox(dc.GetImage());
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 100.0, 3.0);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 50.0, 4.0);
    EXPECT_EQ(h, (100 - extent.cy) / 2 + extent.cy);

    CRect calc(10, 10, 10, 10);
    EXPECT_EQ(dc.DrawText(text, &calc, DT_CALCRECT | DT_SINGLELINE), extent.cy);
    EXPECT_EQ(calc, CRect(10, 10, 10 + extent.cx, 10 + extent.cy));

    // Word breaks: at blanks, and between Japanese characters.
    CRect narrow(0, 0, extent.cx * 2 / 3, 0);
    EXPECT_EQ(dc.DrawText(text, &narrow, DT_CALCRECT | DT_WORDBREAK), 2 * extent.cy);
    CRect lines(0, 0, 100, 0);
    EXPECT_EQ(dc.DrawText(CString(u"一\n二\r\n三"), &lines, DT_CALCRECT), 3 * extent.cy);
    // A prefix "&" is not drawn, "&&" is one "&".
    CRect a(0, 0, 0, 0), b(0, 0, 0, 0);
    dc.DrawText(CString(u"&File"), &a, DT_CALCRECT | DT_SINGLELINE);
    dc.DrawText(CString(u"File"), &b, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(a, b);
    dc.SelectStockObject(SYSTEM_FONT);
}

TEST(DcRecording, CallsCarryDeviceCoordinatesAndTheObjectsInForce) {
    CRecordingDC dc;
    dc.SetViewportOrg(100, 50);
    CPen pen(PS_DASH, 1, RGB(1, 2, 3));
    CBrush brush(HS_FDIAGONAL, RGB(4, 5, 6));
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.MoveTo(0, 0);
    dc.LineTo(10, 0);
    const POINT pts[] = {{0, 0}, {10, 0}, {10, 10}, {1, 1}, {2, 2}};
    const DWORD lineCounts[] = {2, 3};
    dc.PolyPolyline(pts, lineCounts, 2);
    dc.Polygon(pts, 3);
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    dc.TextOut(5, 6, CString(u"高さ"));
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
    ASSERT_EQ(dc.Calls().size(), 4u);
    EXPECT_EQ(dc.Calls()[0].ToString(), "LineTo (100,50) (110,50) pen=1/1/00030201 brush=2/2/00060504");
    EXPECT_EQ(dc.Calls()[1].ToString(),
              "PolyPolyline (100,50) (110,50) (110,60) (101,51) (102,52) counts=2,3 pen=1/1/00030201");
    EXPECT_EQ(dc.Calls()[2].ToString(), "Polygon (100,50) (110,50) (110,60) pen=1/1/00030201 brush=2/2/00060504");
    EXPECT_EQ(dc.Calls()[3].text, u"高さ");
    EXPECT_EQ(dc.Calls()[3].points[0].x, 105);
    EXPECT_EQ(dc.Calls()[3].flags, static_cast<UINT>(TA_CENTER | TA_BASELINE));
    // The recording DC paints nothing and still measures.
    EXPECT_GT(dc.GetTextExtent(CString(u"高さ")).cx, 0);
    RECT clip{};
    EXPECT_EQ(dc.GetClipBox(&clip), SIMPLEREGION);
    EXPECT_EQ(CRect(clip), CRect(-100, -50, 924, 718));
}

TEST(DcState, SaveAndRestoreAndClipping) {
    CImageDC dc(20, 20);
    CPen red(PS_SOLID, 1, kRed);
    const int first = dc.SaveDC();
    dc.SelectObject(&red);
    dc.SetBkMode(TRANSPARENT);
    dc.SetViewportOrg(5, 5);
    const int second = dc.SaveDC();
    EXPECT_EQ(second, first + 1);
    dc.SetTextColor(kGreen);
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetTextColor(), kBlack);
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    EXPECT_TRUE(dc.RestoreDC(first));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, 0));
    EXPECT_EQ(dc.GetCurrentObject(OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_FALSE(dc.RestoreDC(first));  // already gone
    EXPECT_FALSE(dc.RestoreDC(-1));

    // Clipping: nothing lands outside the clip rectangle.
    dc.IntersectClipRect(5, 5, 10, 10);
    RECT box{};
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(CRect(box), CRect(5, 5, 10, 10));
    dc.FillSolidRect(0, 0, 20, 20, kRed);
    EXPECT_EQ(InkBox(dc.GetImage()), CRect(5, 5, 10, 10));
    dc.SelectClipRgn(static_cast<HRGN>(nullptr));
    dc.GetClipBox(&box);
    EXPECT_EQ(CRect(box), CRect(0, 0, 20, 20));
    EXPECT_TRUE(dc.IsPrinting() == FALSE);
}

TEST(DcObjects, HandlesStockObjectsAndLeaks) {
    const size_t live = platform::gfx::LiveObjectCount();
    {
        CPen pen(PS_DASHDOT, 2, RGB(9, 8, 7));
        LOGPEN lp{};
        EXPECT_EQ(pen.GetLogPen(&lp), static_cast<int>(sizeof(LOGPEN)));
        EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASHDOT));
        EXPECT_EQ(lp.lopnWidth.x, 2);
        EXPECT_EQ(lp.lopnColor, RGB(9, 8, 7));
        EXPECT_EQ(pen.GetObjectType(), static_cast<UINT>(OBJ_PEN));
        CBrush brush;
        EXPECT_FALSE(brush.CreateHatchBrush(6, 0));  // no such hatch
        // The previous object comes back as a wrapper of its own class.
        CRecordingDC dc;
        CPen* previous = dc.SelectObject(&pen);
        ASSERT_NE(dynamic_cast<CPen*>(static_cast<CGdiObject*>(previous)), nullptr);
        previous->GetLogPen(&lp);
        EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_SOLID));
        EXPECT_EQ(dc.SelectObject(previous)->GetSafeHandle(), pen.GetSafeHandle());
        EXPECT_EQ(previous->GetSafeHandle(), GetStockObject(BLACK_PEN));
        EXPECT_EQ(platform::gfx::LiveObjectCount(), live + 1);
    }
    EXPECT_EQ(platform::gfx::LiveObjectCount(), live);
    // Stock objects stay; deleted handles are stale.
    EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_PEN)));
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
    LOGPEN lp{};
    EXPECT_EQ(GetObjectW(pen, sizeof lp, &lp), 0);
    // An object deleted while selected still draws until it is replaced.
    {
        CImageDC dc(10, 10);
        HPEN redPen = CreatePen(PS_SOLID, 1, kRed);
        HGDIOBJ old = SelectObject(dc, redPen);
        DeleteObject(redPen);
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, 5, 0);
        SelectObject(dc, old);
        EXPECT_EQ(Pixel(dc.GetImage(), 2, 0), kRed);
    }
    // Functions on a stale DC handle fail.
    HDC mem = CreateCompatibleDC(nullptr);
    EXPECT_NE(mem, nullptr);
    EXPECT_EQ(GetObjectType(mem), static_cast<DWORD>(OBJ_MEMDC));
    EXPECT_TRUE(DeleteDC(mem));
    EXPECT_FALSE(LineTo(mem, 1, 1));
    EXPECT_EQ(CDC::FromHandle(mem), nullptr);
    EXPECT_EQ(platform::gfx::LiveObjectCount(), live);

    // System colours: by index, as stock brushes, and as index + 1 in place of a brush.
    CImageDC sys(4, 4, kBlack);
    const RECT r{0, 0, 2, 4};
    sys.FillRect(&r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
    const RECT r2{2, 0, 4, 4};
    sys.FillRect(&r2, GetSysColorBrush(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(sys.GetImage(), 0, 0), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(Pixel(sys.GetImage(), 3, 0), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_NE(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT));
    EXPECT_FALSE(DeleteObject(GetSysColorBrush(COLOR_HIGHLIGHT)));
}

TEST(DcDevices, InformationContextsMeasureOnAnyThread) {
    CDC ic;
    ASSERT_TRUE(ic.CreateIC(u"DISPLAY", nullptr, nullptr, nullptr));
    EXPECT_EQ(ic.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(ic.GetDeviceCaps(BITSPIXEL), 32);
    EXPECT_FALSE(CDC().CreateIC(u"WINSPOOL", nullptr, nullptr, nullptr));
    platform::gfx::SetDisplayBitsPerPixel(8);
    CDC ic8;
    ic8.CreateIC(u"DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(ic8.GetDeviceCaps(BITSPIXEL), 8);
    platform::gfx::SetDisplayBitsPerPixel(32);

    CFont font;
    font.CreatePointFont(90, u"ＭＳ Ｐゴシック");
    ic.SelectObject(&font);
    const CSize want = ic.GetTextExtent(CString(u"基礎梁 FG1"));
    ic.SelectStockObject(SYSTEM_FONT);
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                CDC own;
                own.CreateIC(u"DISPLAY", nullptr, nullptr, nullptr);
                CFont* old = own.SelectObject(&font);
                if (own.GetTextExtent(CString(u"基礎梁 FG1")) != want) ++mismatches;
                own.SelectObject(old);
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(DcShapes, ThreeDimensionalFrames) {
    CImageDC dc(6, 6);
    dc.Draw3dRect(1, 1, 4, 4, kRed, kGreen);
    const QImage img = dc.GetImage();
    EXPECT_EQ(Row(img, 1, 0, 6), "wrrrgw");
    EXPECT_EQ(Row(img, 2, 0, 6), "wrwwgw");
    EXPECT_EQ(Row(img, 4, 0, 6), "wggggw");
    EXPECT_EQ(dc.GetBkColor(), kGreen);
}

TEST(DcBlits, BitBltCopiesBetweenMemoryDcs) {
    CImageDC src(10, 10, kRed);
    src.FillSolidRect(5, 5, 5, 5, kGreen);
    CImageDC dst(10, 10);
    EXPECT_TRUE(dst.BitBlt(0, 0, 5, 5, &src, 5, 5, SRCCOPY));
    EXPECT_EQ(InkBox(dst.GetImage()), CRect(0, 0, 5, 5));
    EXPECT_EQ(Pixel(dst.GetImage(), 4, 4), kGreen);
    CRecordingDC rec;
    EXPECT_FALSE(dst.BitBlt(0, 0, 5, 5, &rec, 0, 0, SRCCOPY));  // nothing to copy from
    // Inverting twice restores the pixels.
    const RECT r{0, 0, 10, 10};
    dst.InvertRect(&r);
    EXPECT_EQ(Pixel(dst.GetImage(), 4, 4), RGB(255, 0, 255));
    dst.InvertRect(&r);
    EXPECT_EQ(Pixel(dst.GetImage(), 4, 4), kGreen);
}

TEST(DcText, FixedMetricsForLayoutTests) {
    platform::gfx::SetFixedTextMetrics(true);
    CRecordingDC dc;
    CFont font;
    font.CreatePointFont(90, u"ＭＳ Ｐゴシック");  // a 12-pixel em
    dc.SelectObject(&font);
    EXPECT_EQ(dc.GetTextExtent(CString(u"ab高さ")), CSize(6 + 6 + 12 + 12, 13));
    TEXTMETRICW tm{};
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmAscent, 12);
    EXPECT_EQ(tm.tmDescent, 1);
    EXPECT_EQ(tm.tmInternalLeading, 1);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    // Three lines of two Japanese characters in 30 pixels.
    CRect box(0, 0, 30, 0);
    EXPECT_EQ(dc.DrawText(CString(u"高さ高さ高さ"), &box, DT_CALCRECT | DT_WORDBREAK), 3 * 13);
    EXPECT_EQ(box.Width(), 24);
    // Tabs stop every 8 average characters (DT_TABSTOP puts another length
    // in the high byte, which then holds no flags).
    CRect tabs(0, 0, 0, 0);
    dc.DrawText(CString(u"a\tb"), &tabs, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    EXPECT_EQ(tabs.Width(), 8 * 6 + 6);
    dc.SelectStockObject(SYSTEM_FONT);
    platform::gfx::SetFixedTextMetrics(false);
}

TEST(DcText, EscapementTurnsTheTextCounterClockwise) {
    CImageDC dc(100, 100);
    CFont font;
    font.CreateFont(-16, 0, 900, 900, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, u"ＭＳ ゴシック");
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(50, 90, CString(u"上向き文字"));
    dc.SelectStockObject(SYSTEM_FONT);
    const CRect ink = InkBox(dc.GetImage());
    EXPECT_GT(ink.Height(), 2 * ink.Width());  // runs upward
    EXPECT_LE(ink.bottom, 91);
    EXPECT_GE(ink.left, 50);  // the cell lies to the right of the reference point
}

TEST(DcState, WorldTransformAndOrigins) {
    CRecordingDC dc;
    const XFORM scale{2, 0, 0, 2, 10, 0};
    EXPECT_FALSE(dc.SetWorldTransform(&scale));  // only in the advanced mode
    dc.SetGraphicsMode(GM_ADVANCED);
    EXPECT_TRUE(dc.SetWorldTransform(&scale));
    dc.SetViewportOrg(5, 5);
    dc.SetWindowOrg(1, 1);
    dc.MoveTo(0, 0);
    dc.LineTo(10, 20);
    ASSERT_EQ(dc.Calls().size(), 1u);
    // x' = 2x + 10, then moved by viewport - window origin (4, 4).
    EXPECT_EQ(dc.Calls()[0].points[0].x, 14);
    EXPECT_EQ(dc.Calls()[0].points[1].x, 34);
    EXPECT_EQ(dc.Calls()[0].points[1].y, 44);
    POINT p[2] = {{10, 20}, {-3, 7}};
    dc.LPtoDP(p, 2);
    EXPECT_EQ(p[0].x, 34);
    dc.DPtoLP(p, 2);
    EXPECT_EQ(p[1].x, -3);
    EXPECT_EQ(p[1].y, 7);
    dc.SetGraphicsMode(GM_COMPATIBLE);  // drops the world transform
    dc.LPtoDP(p, 1);
    EXPECT_EQ(p[0].x, 14);
}

TEST(DcDevices, AnAttachedPainterDrawsIntoItsDevice) {
    QImage page(50, 50, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        CDC dc;
        ASSERT_TRUE(dc.AttachPainter(&painter, 50, 50, true, 600));
        EXPECT_TRUE(dc.IsPrinting());
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 50);
        CBrush red(kRed);
        CBrush* old = dc.SelectObject(&red);
        dc.Rectangle(10, 10, 20, 20);
        dc.SelectObject(old);
        // A point font follows the device's resolution.
        CFont font;
        font.CreatePointFont(90, u"ＭＳ 明朝", &dc);
        LOGFONTW lf{};
        font.GetLogFont(&lf);
        EXPECT_EQ(lf.lfHeight, -75);
        dc.DetachPainter();
        EXPECT_EQ(dc.GetSafeHdc(), nullptr);
    }
    EXPECT_EQ(Pixel(page, 10, 10), kBlack);
    EXPECT_EQ(Pixel(page, 15, 15), kRed);
    EXPECT_EQ(Pixel(page, 20, 20), kWhite);
}
