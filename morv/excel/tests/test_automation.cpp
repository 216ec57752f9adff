#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "morv/excel/xlwrappers.h"

namespace {

struct Call {
    std::u16string name;
    WORD flags;
    std::vector<COleVariant> args;  // as the dispatch array holds them
    UINT named;
};

// A recording automation object: every property read gives a child object
// (or the value last written), unknown names are refused.
class Recorder : public IDispatch {
public:
    explicit Recorder(std::shared_ptr<std::vector<Call>> log) : m_log(std::move(log)) {}
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
        const ULONG n = --m_refs;
        if (n == 0) delete this;
        return n;
    }
    HRESULT GetIDsOfNames(const IID&, const char16_t** names, UINT, LCID lcid, DISPID* ids) override {
        EXPECT_EQ(lcid, LOCALE_USER_DEFAULT);
        std::u16string name(names[0]);
        if (name == u"Unknown") return DISP_E_UNKNOWNNAME;
        for (size_t i = 0; i < m_names.size(); ++i)
            if (m_names[i] == name) return *ids = static_cast<DISPID>(i), S_OK;
        m_names.push_back(name);
        *ids = static_cast<DISPID>(m_names.size() - 1);
        return S_OK;
    }
    HRESULT Invoke(DISPID id, const IID&, LCID lcid, WORD flags, DISPPARAMS* p, VARIANT* result, void*,
                   UINT*) override {
        EXPECT_EQ(lcid, LOCALE_SYSTEM_DEFAULT);
        Call c{m_names[static_cast<size_t>(id)], flags, {}, p->cNamedArgs};
        for (UINT i = 0; i < p->cArgs; ++i) c.args.emplace_back(p->rgvarg[i]);
        if (p->cNamedArgs == 1) EXPECT_EQ(p->rgdispidNamedArgs[0], DISPID_PROPERTYPUT);
        m_log->push_back(c);
        if (flags & DISPATCH_PROPERTYPUT) {
            m_values[c.name] = c.args.at(0);
            return S_OK;
        }
        if (result == nullptr) return S_OK;
        auto it = m_values.find(c.name);
        if (it != m_values.end()) return VariantCopy(result, &it->second);
        result->vt = VT_DISPATCH;
        result->pdispVal = new Recorder(m_log);
        return S_OK;
    }

private:
    ULONG m_refs = 1;
    std::shared_ptr<std::vector<Call>> m_log;
    std::vector<std::u16string> m_names;
    std::map<std::u16string, COleVariant> m_values;
};

std::u16string Text(const VARIANT& v) { return v.vt == VT_BSTR ? std::u16string(v.bstrVal) : u"?"; }

class Automation : public ::testing::Test {
protected:
    void SetUp() override {
        log = std::make_shared<std::vector<Call>>();
        auto l = log;
        RegisterAutomationClass(u"Excel.Application", [l] { return new Recorder(l); });
    }
    void TearDown() override { RegisterAutomationClass(u"Excel.Application", nullptr); }
    std::shared_ptr<std::vector<Call>> log;
};

TEST(AutomationFrame, NothingRegisteredMeansNoServer) {
    SXlApp app;
    EXPECT_FALSE(app.Initialize());
    EXPECT_EQ(app.vt, VT_EMPTY);
    // An empty object answers every call with S_FALSE, and the wrappers report success.
    EXPECT_EQ(app.AutoWrap(DISPATCH_METHOD, nullptr, u"Quit"), 1);
    EXPECT_TRUE(app.Quit());
    EXPECT_TRUE(app.Workbooks().IsEmpty());
    SXlProperty visible = app.Visible();
    visible = SXlValue(short(1));
    EXPECT_EQ(visible.vt, VT_I2);  // stored, though nothing was reached
}

TEST(AutomationFrame, ValueTypesAndRawConversions) {
    EXPECT_EQ(SXlValue(5).vt, VT_INT);
    EXPECT_EQ(SXlValue(5L).vt, VT_I4);
    EXPECT_EQ(SXlValue(short(5)).vt, VT_I2);
    EXPECT_EQ(SXlValue(static_cast<unsigned char>(5)).vt, VT_UI1);
    EXPECT_EQ(SXlValue(2.5).vt, VT_R8);
    const SXlValue narrow("\x93\xfa\x96\x7b");  // Shift-JIS of 日本
    EXPECT_EQ(Text(narrow), u"日本");
    EXPECT_EQ(SXlValue::Missing.vt, VT_ERROR);
    EXPECT_EQ(SXlValue::Missing.scode, DISP_E_PARAMNOTFOUND);

    // No conversion between types: a double gives the low 32 bits of its field.
    const SXlValue d(0.1);
    uint64_t bits;
    std::memcpy(&bits, &d.dblVal, 8);
    EXPECT_EQ(static_cast<int>(d), static_cast<int>(static_cast<uint32_t>(bits)));
    EXPECT_EQ(static_cast<int>(SXlValue(short(-3))), -3);
    VARIANT i1;
    VariantInit(&i1);
    i1.vt = VT_I1;
    i1.bVal = 0xFE;
    EXPECT_EQ(static_cast<int>(SXlValue(i1)), -2);
    EXPECT_EQ(static_cast<unsigned int>(SXlValue(static_cast<unsigned char>(200))), 200u);

    SXlValue a(u"x"), b(u"x"), c(u"y");
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a != c);
    SXlValue copy = a;  // strings are copied, not shared
    EXPECT_NE(copy.bstrVal, a.bstrVal);
}

TEST(AutomationFrame, BlockArrays) {
    SXlValueRange range(3, 2);
    EXPECT_EQ(range.GetSize(), CSize(3, 2));
    EXPECT_TRUE(range.SetValue(1, 2, SXlValue(7)));
    EXPECT_FALSE(range.SetValue(2, 1, SXlValue(7)));
    VARIANT out;
    ASSERT_TRUE(range.GetValue(1, 2, &out));
    EXPECT_EQ(out.vt, VT_INT);
    VariantClear(&out);
    SXlValueRange copy(range);
    EXPECT_EQ(copy.GetSize(), CSize(3, 2));
    EXPECT_NE(copy.parray, range.parray);
    EXPECT_EQ(SXlValueRange(COleSafeArray()).GetSize(), CSize(0, 0));

    SXlValueArray list(4);
    EXPECT_EQ(list.GetSize(), 4);
    EXPECT_TRUE(list.SetValue(3, SXlValue(u"last")));
    EXPECT_FALSE(list.SetValue(4, SXlValue(u"past")));
    EXPECT_EQ(SXlValueArray().GetSize(), 0);
}

TEST(AutomationWrappers, Addresses) {
    struct Case {
        int column, row;
        const char16_t* text;
    } cases[] = {{0, 0, u"A1"},        {25, 9, u"Z10"},          {26, 0, u"AA1"},
                 {701, 0, u"ZZ1"},     {2, 0x7fffffff, u"C"},     {0x7fffffff, 4, u"5"}};
    for (const auto& c : cases) EXPECT_EQ(SXlCell::GetLetter(c.column, c.row), CStringW(c.text)) << c.column;
    EXPECT_EQ(SXlRange::GetLetter(0, 0, 1, 1), CStringW(u"A1"));
    EXPECT_EQ(SXlRange::GetLetter(0, 0, 3, 2), CStringW(u"A1:C2"));
    CStringW appended(u"Sheet1!");
    SXlRange::GetLetter(appended, 1, 1, 3, 3);
    EXPECT_EQ(appended, CStringW(u"Sheet1!B2:C3"));
}

TEST(AutomationWrappers, Units) {
    for (double x : {0.0, 10.0, 123.4}) {
        EXPECT_NEAR(SXlCell::WidthToMillimeter(SXlCell::MillimeterToWidth(x)), x, 1e-9);
        EXPECT_NEAR(SXlCell::HeightToMillimeter(SXlCell::MillimeterToHeight(x)), x, 1e-9);
    }
    EXPECT_EQ(SXlCell::HeightToPixel(1.0), 1);
    EXPECT_EQ(SXlCell::HeightToPixel(72.0), 96);
    EXPECT_DOUBLE_EQ(SXlCell::PixelToHeight(96), 72.0);
    EXPECT_EQ(SXlCell::WidthToPixel(8.43), 72);  // (8.43 * 6 + 3.75) * 4 / 3 = 72.44
    EXPECT_DOUBLE_EQ(SXlCell::PixelToWidth(5), 0.0);
    EXPECT_NEAR(SXlCell::HeightToMillimeter(72), 25.4, 1e-12);
}

TEST_F(Automation, CallsReachTheRegisteredObjectByName) {
    SXlApp app;
    ASSERT_TRUE(app.Initialize());
    SXlBook book = app.Workbooks().Add(SXlValue::Missing);
    ASSERT_EQ(book.vt, VT_DISPATCH);
    SXlSheet sheet = app.ActiveSheet();
    SXlRange cell = sheet.Range(2, 4);
    EXPECT_TRUE(cell.SetValue(SXlValue(u"値")));
    EXPECT_TRUE(book.SaveAs(SXlValue(u"out.xls"), SXlValue(-4143L)));
    SXlObject added = app.Worksheets().Add(SXlValue(1), SXlValue(2), SXlValue(3), SXlValue(4));
    EXPECT_EQ(added.vt, VT_DISPATCH);
    EXPECT_TRUE(app.Quit());

    const std::vector<std::pair<std::u16string, WORD>> expected = {
        {u"Workbooks", 2}, {u"Add", 2},    {u"ActiveSheet", 2}, {u"Range", 2}, {u"Value", 4},
        {u"SaveAs", 1},    {u"Worksheets", 2}, {u"Add", 3},     {u"Quit", 1}};
    ASSERT_EQ(log->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*log)[i].name, expected[i].first) << i;
        EXPECT_EQ((*log)[i].flags, expected[i].second) << i;
    }
    const auto& add = (*log)[1];
    ASSERT_EQ(add.args.size(), 1u);
    EXPECT_EQ(add.args[0].vt, VT_ERROR);
    EXPECT_EQ(Text((*log)[3].args.at(0)), u"C5");
    EXPECT_EQ((*log)[4].named, 1u);
    EXPECT_EQ(Text((*log)[4].args.at(0)), u"値");
    // SaveAs hands over the file format first: the program reads the array last first.
    const auto& saveAs = (*log)[5];
    ASSERT_EQ(saveAs.args.size(), 2u);
    EXPECT_EQ(saveAs.args[0].lVal, -4143);
    EXPECT_EQ(Text(saveAs.args[1]), u"out.xls");
    // Sheets.Add hands over its arguments in the order received.
    const auto& sheetsAdd = (*log)[7];
    ASSERT_EQ(sheetsAdd.args.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sheetsAdd.args[static_cast<size_t>(i)].intVal, i + 1);
}

TEST_F(Automation, PropertiesReadAndWrite) {
    SXlApp app;
    ASSERT_TRUE(app.Initialize());
    app.Visible() = SXlValue(short(-1));
    // Interactive is the same property as Visible.
    SXlProperty interactive = app.Interactive();
    EXPECT_EQ(interactive.vt, VT_I2);
    EXPECT_EQ(static_cast<short>(interactive), -1);
    EXPECT_EQ(log->back().name, u"Visible");

    // A copy is bound to the same property but holds no value.
    SXlProperty copy(interactive);
    EXPECT_TRUE(copy.IsEmpty());
    copy = SXlValue(short(0));
    EXPECT_EQ(log->back().name, u"Visible");
    EXPECT_EQ(log->back().flags, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(static_cast<short>(SXlProperty(&app, u"Visible")), 0);

    SXlSheet sheet = app.ActiveSheet();
    SXlBorder border = sheet.Range(0, 0).Borders().Item(SXlValue(7L));
    EXPECT_TRUE(border.SetColor(0xFF0000));
    EXPECT_EQ(log->back().args.at(0).vt, VT_I4);
    EXPECT_EQ(border.GetColor(), 0xFF0000u);
    SXlInterior fill = sheet.Range(0, 0, 2, 2).Interior();
    EXPECT_EQ(Text((*log)[log->size() - 2].args.at(0)), u"A1:B2");
    EXPECT_TRUE(fill.SetColor(0x00FF00));

    // An unknown member gives an empty object; calls on it then answer 1.
    SXlObject unknown(&app, u"Unknown");
    EXPECT_TRUE(unknown.IsEmpty());
    EXPECT_EQ(unknown.AutoWrap(DISPATCH_METHOD, nullptr, u"Anything"), 1);
    EXPECT_LT(app.AutoWrap(DISPATCH_METHOD, nullptr, u"Unknown"), 0);

    SXlValue value;
    EXPECT_TRUE(sheet.GetValue(value));
    EXPECT_EQ(log->back().name, u"Value");
}

}  // namespace
