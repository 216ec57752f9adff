// Typed faces of the spreadsheet objects over the automation frame: each
// member names one property or method of the spreadsheet program.
#pragma once

#include "morv/excel/xlobject.h"

#define KIV_XL_CLASS(cls, base)                    \
public:                                            \
    cls() = default;                               \
    cls(const cls&) = default;                     \
    cls& operator=(const cls&) = default;          \
    cls(const SXlObject& o) : base(o) {}

#define KIV_XL_PROPERTY(fn, name) \
    SXlProperty fn() { return SXlProperty(this, name); }

class SXlBook;
class SXlBooks;
class SXlSheet;
class SXlSheets;
class SXlWindow;
class SXlBorders;
class SXlFont;
class SXlInterior;
class SXlPageSetup;

class SXlApp : public SXlObject {
    KIV_XL_CLASS(SXlApp, SXlObject)
    // Starts the spreadsheet program as a local server; false when it is
    // not registered or cannot be started.
    bool Initialize();
    bool Quit() { return AutoWrap(DISPATCH_METHOD, nullptr, u"Quit") >= 0; }
    SXlBooks Workbooks();
    SXlSheets Worksheets();
    SXlSheet ActiveSheet();
    SXlWindow ActiveWindow();
    KIV_XL_PROPERTY(DisplayAlerts, u"DisplayAlerts")
    KIV_XL_PROPERTY(DisplayFullScreen, u"DisplayFullScreen")
    KIV_XL_PROPERTY(Visible, u"Visible")
    KIV_XL_PROPERTY(Interactive, u"Visible")

protected:
    static CLSID m_guidCLSID;
};

class SXlBooks : public SXlObject {
    KIV_XL_CLASS(SXlBooks, SXlObject)
    // A template file name, or SXlValue::Missing for a blank workbook.
    SXlBook Add(SXlValue templateName);
};

class SXlBook : public SXlObject {
    KIV_XL_CLASS(SXlBook, SXlObject)
    SXlSheets Worksheets();
    SXlObject ActiveSheet() { return SXlObject(this, u"ActiveSheet"); }
    bool Save() { return AutoWrap(DISPATCH_METHOD, nullptr, u"Save") >= 0; }
    bool SaveAs(SXlValue fileName, SXlValue fileFormat);
    bool Close() { return AutoWrap(DISPATCH_METHOD, nullptr, u"Close") >= 0; }
    KIV_XL_PROPERTY(Saved, u"Saved")
};

class SXlSheets : public SXlObject {
    KIV_XL_CLASS(SXlSheets, SXlObject)
    // Handed over in the order received: the first argument reaches the
    // program as its last parameter (Type), the fourth as Before.
    SXlObject Add(SXlValue a, SXlValue b, SXlValue c, SXlValue d);
    SXlValue Count() { return SXlValue(this, u"Count"); }
    SXlObject Item(SXlValue index);
};

class SXlBorder : public SXlObject {
    KIV_XL_CLASS(SXlBorder, SXlObject)
    KIV_XL_PROPERTY(Color, u"Color")
    KIV_XL_PROPERTY(LineStyle, u"LineStyle")
    KIV_XL_PROPERTY(Weight, u"Weight")
    unsigned long GetColor() { return static_cast<ULONG>(GetLong(u"Color")); }
    long GetLineStyle() { return GetLong(u"LineStyle"); }
    long GetWeight() { return GetLong(u"Weight"); }
    bool SetColor(unsigned long v) { return SetLong(u"Color", static_cast<long>(static_cast<LONG>(v))); }
    bool SetLineStyle(long v) { return SetLong(u"LineStyle", v); }
    bool SetWeight(long v) { return SetLong(u"Weight", v); }
};

class SXlBorders : public SXlBorder {
    KIV_XL_CLASS(SXlBorders, SXlBorder)
    SXlBorder Item(SXlValue index);
};

class SXlFont : public SXlObject {
    KIV_XL_CLASS(SXlFont, SXlObject)
    KIV_XL_PROPERTY(Name, u"Name")
    KIV_XL_PROPERTY(Size, u"Size")
};

class SXlInterior : public SXlObject {
    KIV_XL_CLASS(SXlInterior, SXlObject)
    KIV_XL_PROPERTY(Color, u"Color")
    unsigned long GetColor() { return static_cast<ULONG>(GetLong(u"Color")); }
    bool SetColor(unsigned long v) { return SetLong(u"Color", static_cast<long>(static_cast<LONG>(v))); }
};

class SXlCell : public SXlObject {
    KIV_XL_CLASS(SXlCell, SXlObject)
    SXlBorders Borders();
    SXlFont Font();
    SXlInterior Interior();
    KIV_XL_PROPERTY(Height, u"Height")
    KIV_XL_PROPERTY(Width, u"Width")
    KIV_XL_PROPERTY(HorizontalAlignment, u"HorizontalAlignment")
    KIV_XL_PROPERTY(VerticalAlignment, u"VerticalAlignment")
    KIV_XL_PROPERTY(NumberFormat, u"NumberFormat")
    bool GetValue(SXlValue& value);
    bool SetValue(SXlValue value);

    // A1-style address of a zero-based column and row; 2147483647 leaves
    // that part out.
    static CStringW GetLetter(int column, int row);
    static void GetLetter(CStringW& text, int column, int row);

    static double HeightToMillimeter(double h);
    static double MillimeterToHeight(double mm);
    static long HeightToPixel(double h);
    static double PixelToHeight(long px);
    static double WidthToMillimeter(double w);
    static double MillimeterToWidth(double mm);
    static long WidthToPixel(double w);
    static double PixelToWidth(long px);
};

class SXlCells : public SXlCell {
    KIV_XL_CLASS(SXlCells, SXlCell)
    KIV_XL_PROPERTY(ColumnWidth, u"ColumnWidth")
    KIV_XL_PROPERTY(RowHeight, u"RowHeight")
    SXlValue Count() { return SXlValue(this, u"Count"); }
    SXlObject Item(SXlValue index);
};

class SXlRange : public SXlCells {
    KIV_XL_CLASS(SXlRange, SXlCells)
    SXlRange& operator=(const SXlObject& o) {
        SXlObject::operator=(o);
        return *this;
    }
    SXlCells Cells();
    SXlRange Columns() { return SXlRange(SXlObject(this, u"Columns")); }
    SXlRange Rows() { return SXlRange(SXlObject(this, u"Rows")); }
    SXlRange EntireColumn() { return SXlRange(SXlObject(this, u"EntireColumn")); }
    SXlRange EntireRow() { return SXlRange(SXlObject(this, u"EntireRow")); }
    KIV_XL_PROPERTY(Hidden, u"Hidden")
    KIV_XL_PROPERTY(IndentLevel, u"IndentLevel")
    SXlValue Left() { return SXlValue(this, u"Left"); }
    SXlValue Top() { return SXlValue(this, u"Top"); }
    bool Merge(SXlValue across) { return AutoWrap(DISPATCH_METHOD, nullptr, u"Merge", across) >= 0; }
    bool UnMerge() { return AutoWrap(DISPATCH_METHOD, nullptr, u"UnMerge") >= 0; }

    // The block from (c1, r1) up to but not including (c2, r2).
    static CStringW GetLetter(int c1, int r1, int c2, int r2);
    static void GetLetter(CStringW& text, int c1, int r1, int c2, int r2);
};

class SXlPageSetup : public SXlObject {
    KIV_XL_CLASS(SXlPageSetup, SXlObject)
    KIV_XL_PROPERTY(BottomMargin, u"BottomMargin")
    KIV_XL_PROPERTY(CenterFooter, u"CenterFooter")
    KIV_XL_PROPERTY(CenterHeader, u"CenterHeader")
    KIV_XL_PROPERTY(CenterHorizontally, u"CenterHorizontally")
    KIV_XL_PROPERTY(CenterVertically, u"CenterVertically")
    KIV_XL_PROPERTY(FooterMargin, u"FooterMargin")
    KIV_XL_PROPERTY(HeaderMargin, u"HeaderMargin")
    KIV_XL_PROPERTY(LeftFooter, u"LeftFooter")
    KIV_XL_PROPERTY(LeftHeader, u"LeftHeader")
    KIV_XL_PROPERTY(LeftMargin, u"LeftMargin")
    KIV_XL_PROPERTY(Orientation, u"Orientation")
    KIV_XL_PROPERTY(PaperSize, u"PaperSize")
    KIV_XL_PROPERTY(PrintArea, u"PrintArea")
    KIV_XL_PROPERTY(PrintGridlines, u"PrintGridlines")
    KIV_XL_PROPERTY(PrintTitleColumns, u"PrintTitleColumns")
    KIV_XL_PROPERTY(PrintTitleRows, u"PrintTitleRows")
    KIV_XL_PROPERTY(RightFooter, u"RightFooter")
    KIV_XL_PROPERTY(RightHeader, u"RightHeader")
    KIV_XL_PROPERTY(RightMargin, u"RightMargin")
    KIV_XL_PROPERTY(TopMargin, u"TopMargin")
    KIV_XL_PROPERTY(Zoom, u"Zoom")
};

class SXlWindow : public SXlObject {
    KIV_XL_CLASS(SXlWindow, SXlObject)
    KIV_XL_PROPERTY(DisplayFormulas, u"DisplayFormulas")
    KIV_XL_PROPERTY(DisplayGridlines, u"DisplayGridlines")
    KIV_XL_PROPERTY(DisplayHeadings, u"DisplayHeadings")
    KIV_XL_PROPERTY(DisplayHorizontalScrollBar, u"DisplayHorizontalScrollBar")
    KIV_XL_PROPERTY(DisplayOutline, u"DisplayOutline")
    KIV_XL_PROPERTY(DisplayRightToLeft, u"DisplayRightToLeft")
    KIV_XL_PROPERTY(DisplayVerticalScrollBar, u"DisplayVerticalScrollBar")
    KIV_XL_PROPERTY(DisplayWorkbookTabs, u"DisplayWorkbookTabs")
    KIV_XL_PROPERTY(DisplayZeros, u"DisplayZeros")
};

class SXlSheet : public SXlRange {
    KIV_XL_CLASS(SXlSheet, SXlRange)
    SXlSheet& operator=(const SXlObject& o) {
        SXlObject::operator=(o);
        return *this;
    }
    KIV_XL_PROPERTY(Name, u"Name")
    KIV_XL_PROPERTY(Visible, u"Visible")
    SXlObject Next() { return SXlObject(this, u"Next"); }
    SXlObject Previous() { return SXlObject(this, u"Previous"); }
    SXlPageSetup PageSetup() { return SXlPageSetup(SXlObject(this, u"PageSetup")); }
    SXlRange Range(int column, int row);
    SXlRange Range(int c1, int r1, int c2, int r2);
    SXlRange Range(SXlValue address);
    bool Select() { return AutoWrap(DISPATCH_METHOD, nullptr, u"Select") >= 0; }
};

#undef KIV_XL_PROPERTY
