#include "morv/excel/xlwrappers.h"

CLSID SXlApp::m_guidCLSID{};

namespace {

// A property read with one argument, as an object of the class asked for.
template <class T>
T ReadWith(SXlObject* owner, const char16_t* member, SXlValue& argument) {
    T object(SXlObject(owner, member, &argument));
    argument.Clear();
    return object;
}

}  // namespace

bool SXlApp::Initialize() {
    Clear();
    if (m_guidCLSID == CLSID{}) {
        CLSID id{};
        if (CLSIDFromProgID(u"Excel.Application", &id) < 0) return false;
        m_guidCLSID = id;
    }
    void* object = nullptr;
    if (CoCreateInstance(m_guidCLSID, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, &object) < 0 || object == nullptr)
        return false;
    vt = VT_DISPATCH;
    pdispVal = static_cast<IDispatch*>(object);
    return true;
}

SXlBooks SXlApp::Workbooks() { return SXlBooks(SXlObject(this, u"Workbooks")); }
SXlSheets SXlApp::Worksheets() { return SXlSheets(SXlObject(this, u"Worksheets")); }
SXlSheet SXlApp::ActiveSheet() { return SXlSheet(SXlObject(this, u"ActiveSheet")); }
SXlWindow SXlApp::ActiveWindow() { return SXlWindow(SXlObject(this, u"ActiveWindow")); }

SXlBook SXlBooks::Add(SXlValue templateName) { return ReadWith<SXlBook>(this, u"Add", templateName); }

SXlSheets SXlBook::Worksheets() { return SXlSheets(SXlObject(this, u"Worksheets")); }

bool SXlBook::SaveAs(SXlValue fileName, SXlValue fileFormat) {
    const long hr = AutoWrapEx(DISPATCH_METHOD, nullptr, u"SaveAs", 2, static_cast<VARIANT>(fileFormat),
                               static_cast<VARIANT>(fileName));
    fileName.Clear();
    fileFormat.Clear();
    return hr >= 0;
}

SXlObject SXlSheets::Add(SXlValue a, SXlValue b, SXlValue c, SXlValue d) {
    SXlObject result;
    VARIANT out;
    VariantInit(&out);
    const long hr = AutoWrapEx(DISPATCH_METHOD | DISPATCH_PROPERTYGET, &out, u"Add", 4, static_cast<VARIANT>(a),
                               static_cast<VARIANT>(b), static_cast<VARIANT>(c), static_cast<VARIANT>(d));
    if (hr >= 0) static_cast<VARIANT&>(result) = out;  // takes over the returned object
    else VariantClear(&out);
    a.Clear();
    b.Clear();
    c.Clear();
    d.Clear();
    return result;
}

SXlObject SXlSheets::Item(SXlValue index) { return ReadWith<SXlObject>(this, u"Item", index); }

SXlBorder SXlBorders::Item(SXlValue index) { return ReadWith<SXlBorder>(this, u"Item", index); }

SXlBorders SXlCell::Borders() { return SXlBorders(SXlObject(this, u"Borders")); }
SXlFont SXlCell::Font() { return SXlFont(SXlObject(this, u"Font")); }
SXlInterior SXlCell::Interior() { return SXlInterior(SXlObject(this, u"Interior")); }

bool SXlCell::GetValue(SXlValue& value) {
    value.Clear();
    return AutoWrap(DISPATCH_PROPERTYGET, &value, u"Value") >= 0;
}

bool SXlCell::SetValue(SXlValue value) { return AutoWrap(DISPATCH_PROPERTYPUT, nullptr, u"Value", value) >= 0; }

void SXlCell::GetLetter(CStringW& text, int column, int row) {
    if (column != 0x7fffffff) {
        if (column < 26) {
            text += static_cast<char16_t>(65 + column);
        } else {
            text += static_cast<char16_t>(64 + column / 26);
            text += static_cast<char16_t>(65 + column % 26);
        }
    }
    if (row != 0x7fffffff) text.AppendFormat(u"%d", row + 1);
}

CStringW SXlCell::GetLetter(int column, int row) {
    CStringW text;
    GetLetter(text, column, row);
    return text;
}

double SXlCell::HeightToMillimeter(double h) { return h * 25.4 / 72; }
double SXlCell::MillimeterToHeight(double mm) { return mm / 25.4 * 72; }
long SXlCell::HeightToPixel(double h) { return static_cast<long>(h * 96 / 72); }
double SXlCell::PixelToHeight(long px) { return px * 72.0 / 96; }
double SXlCell::WidthToMillimeter(double w) { return (w * 6 + 3.75) * 25.4 / 72; }
double SXlCell::MillimeterToWidth(double mm) { return (mm / 25.4 * 72 - 3.75) / 6; }
long SXlCell::WidthToPixel(double w) { return static_cast<long>((w * 6 + 3.75) * 96 / 72); }
double SXlCell::PixelToWidth(long px) { return (px * 72.0 / 96 - 3.75) / 6; }

SXlObject SXlCells::Item(SXlValue index) { return ReadWith<SXlObject>(this, u"Item", index); }

SXlCells SXlRange::Cells() { return SXlCells(SXlObject(this, u"Cells")); }

void SXlRange::GetLetter(CStringW& text, int c1, int r1, int c2, int r2) {
    SXlCell::GetLetter(text, c1, r1);
    if (c2 - 1 == c1 && r2 - 1 == r1) return;
    text += u':';
    SXlCell::GetLetter(text, c2 - 1, r2 - 1);
}

CStringW SXlRange::GetLetter(int c1, int r1, int c2, int r2) {
    CStringW text;
    GetLetter(text, c1, r1, c2, r2);
    return text;
}

SXlRange SXlSheet::Range(int column, int row) { return Range(SXlValue(SXlCell::GetLetter(column, row))); }
SXlRange SXlSheet::Range(int c1, int r1, int c2, int r2) { return Range(SXlValue(SXlRange::GetLetter(c1, r1, c2, r2))); }
SXlRange SXlSheet::Range(SXlValue address) { return ReadWith<SXlRange>(this, u"Range", address); }
