#include <gtest/gtest.h>

#include <string>

#include "drawkit/plan/dimension.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/layer.h"
#include "drawkit/plan/tests/fake_font.h"
#include "drawkit/plan/tests/plan_bytes.h"
#include "drawkit/plan/view.h"
#include "platform/core/exceptions.h"
#include "platform/gfx/dc.h"

using plantest::Bytes;
using plantest::Rec;

namespace {

const CString kDef(u"[D]");

// A dimension with a placeholder text and one text box per text, so that the
// chain bookkeeping and the changed-text backgrounds can be seen.
class TestDim : public SPlanDimension {
public:
    TestDim() : SPlanDimension(0x7fffffff, SPlanColor::ByParent) {}
    CString GetDefaultText() const override { return kDef; }
    void Point(int i, double x, double y) { m_Points[i] = LPoint2d(x, y, 0); }
    void Offset(int i, double x, double y) { m_TextOffsets[i] = GPoint2d(x, y); }
    void Update() override {
        SPlanDimension::Update();
        for (int i = 0; i < m_Texts.GetSize(); ++i) {
            m_pDrawData->texts.Add(m_Texts[i]);
            m_pDrawData->textRects.Add(
                SRectangle(GPoint2d(10.0 * i, 0), GPoint2d(10.0 * i + 5, 3), GVector2d(1, 0)));
        }
    }
};

// A chain of n points along X with its texts named "t0", "t1", ... and
// offsets (i, i).
void Chain(TestDim& d, int n) {
    d.SetSize(n);
    for (int i = 0; i < n; ++i) {
        d.Point(i, 1000.0 * i, 0);
        d.SetText(kPlanTextKind + i, CString(std::u16string(u"t") + char16_t(u'0' + i)).GetString());
        d.Offset(i, i, i);
    }
}

std::vector<std::string> Texts(const SPlanDimension& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.GetTexts().GetSize(); ++i) out.push_back(std::string(CStringA(d.GetTexts()[i]).GetString()));
    return out;
}

std::vector<double> OffsetXs(const SPlanDimension& d) {
    std::vector<double> out;
    for (int i = 0; i < d.GetTextOffsets().GetSize(); ++i) out.push_back(d.GetTextOffsets()[i].x);
    return out;
}

std::vector<double> PointXs(const SPlanDimension& d) {
    std::vector<double> out;
    for (int i = 0; i < d.GetPoints().GetSize(); ++i) out.push_back(d.GetPoints()[i].x);
    return out;
}

using Strs = std::vector<std::string>;
using Nums = std::vector<double>;

TEST(PlanDimension, DefaultsAndDynamicCreation) {
    std::unique_ptr<CObject> o(RUNTIME_CLASS(SPlanDimension)->CreateObject());
    auto* d = dynamic_cast<SPlanDimension*>(o.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetLineTypeID(), 0x7fffffffu);
    EXPECT_EQ(d->GetColor(), SPlanColor(0));
    EXPECT_EQ(d->GetTextHeight(), 2.0);
    EXPECT_EQ(d->GetTotalOffset(), -5.0);
    EXPECT_EQ(d->GetWidthFactor(), 1.0);
    EXPECT_EQ(d->GetRatio(), 1.0);
    EXPECT_EQ(d->GetStyleID(), 0x7fffffffu);
    EXPECT_FALSE(d->IsShowTotal());
    EXPECT_EQ(d->GetTotal(), 0.0);
    EXPECT_TRUE(d->GetDefaultText().IsEmpty());
    // The base has no placeholder: a new chain's texts are empty.
    d->SetSize(2);
    EXPECT_EQ(Texts(*d), (Strs{"", ""}));
    EXPECT_EQ(d->GetTextOffsets()[1].y, -0.4);
}

TEST(PlanDimension, SetTextTrimsAndRefusesBreaks) {
    TestDim d;
    d.SetSize(3);
    struct Case {
        DWORD id;
        const char16_t* text;
        bool ok;
        const char* stored;  // text 1 afterwards
    } cases[] = {
        {kPlanTextKind + 1, u"  1200 ", true, "1200"},
        {kPlanTextKind + 1, u"\t[D] mm\r\n", true, "[D] mm"},  // breaks at the ends are trimmed away
        {kPlanTextKind + 1, u"a\tb", false, "[D] mm"},
        {kPlanTextKind + 1, u"a\nb", false, "[D] mm"},
        {kPlanTextKind + 1, u"a\rb", false, "[D] mm"},
        {1, u"", true, ""},  // the kind bits do not matter; empty is accepted
        {kPlanTextKind + 3, u"x", false, ""},
        {0xFFFFF, u"x", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d.SetText(c.id, CString(c.text)), c.ok) << c.id;
        EXPECT_EQ(std::string(CStringA(d.GetText(kPlanTextKind + 1)).GetString()), c.stored);
    }
    EXPECT_TRUE(d.GetText(kPlanTextKind + 7).IsEmpty());
    EXPECT_EQ(d.GetText(kPlanTextKind + 0), kDef);
}

TEST(PlanDimension, ShowTotalResetsTheTotalAndMovesFocus) {
    TestDim d;
    Chain(d, 3);
    d.SetShowTotal(true);
    EXPECT_TRUE(d.IsShowTotal());
    EXPECT_EQ(Texts(d), (Strs{"t0", "t1", "[D]"}));
    EXPECT_EQ(OffsetXs(d), (Nums{0, 1, 0}));
    EXPECT_EQ(d.GetTextOffsets()[2].y, -0.4);
    // Switching on again changes nothing.
    d.SetText(kPlanTextKind + 2, CString(u"total"));
    d.SetShowTotal(true);
    EXPECT_EQ(Texts(d)[2], "total");

    struct Case {
        DWORD focus;
        DWORD after;
    } cases[] = {{kDimTextHandle + 2, 0}, {kDimTotalLine, kDimLine}, {kDimTextHandle + 1, kDimTextHandle + 1}, {1, 1}};
    for (const Case& c : cases) {
        d.SetShowTotal(true);
        d.SetFocusPointID(c.focus);
        d.SetShowTotal(false);
        EXPECT_EQ(d.GetFocusPointID(), c.after) << std::hex << c.focus;
    }
    // Hiding keeps the total's text.
    EXPECT_FALSE(d.IsShowTotal());
    EXPECT_EQ(Texts(d)[2], "[D]");
}

TEST(PlanDimension, SetSizeKeepsTheTotalLast) {
    TestDim d;
    d.SetSize(2);
    EXPECT_EQ(Texts(d), (Strs{"[D]", "[D]"}));
    Chain(d, 3);
    d.SetSize(5);
    EXPECT_EQ(Texts(d), (Strs{"t0", "t1", "[D]", "[D]", "t2"}));
    EXPECT_EQ(OffsetXs(d), (Nums{0, 1, 0, 0, 2}));
    EXPECT_EQ(PointXs(d), (Nums{0, 1000, 2000, 0, 0}));
    d.SetSize(3);
    EXPECT_EQ(Texts(d), (Strs{"t0", "t1", "t2"}));
    EXPECT_EQ(PointXs(d), (Nums{0, 1000, 2000}));
    d.SetSize(2);
    EXPECT_EQ(Texts(d), (Strs{"t0", "t2"}));
    d.SetSize(0);
    EXPECT_EQ(d.GetSize(), 0);
    EXPECT_EQ(d.GetTexts().GetSize(), 0);
}

TEST(PlanDimension, InsertAtSplitsTheSegment) {
    TestDim d;
    Chain(d, 2);
    EXPECT_TRUE(d.InsertAt(1, LPoint2d(500, 0, 0)));
    EXPECT_EQ(PointXs(d), (Nums{0, 500, 1000}));
    EXPECT_EQ(Texts(d), (Strs{"[D]", "[D]", "t1"}));
    EXPECT_EQ(OffsetXs(d), (Nums{0, 0, 1}));
    EXPECT_EQ(d.GetTextOffsets()[0].y, -0.4);

    Chain(d, 3);
    EXPECT_TRUE(d.InsertAt(2, LPoint2d(1500, 0, 0)));
    EXPECT_EQ(Texts(d), (Strs{"t0", "[D]", "[D]", "t2"}));
    // Before the first point and behind the last are refused.
    for (int index : {0, -1, 4, 9}) {
        EXPECT_FALSE(d.InsertAt(index, LPoint2d(1, 1, 0))) << index;
        EXPECT_EQ(d.GetSize(), 4);
    }
}

TEST(PlanDimension, RemoveAtKeepsTextsInStep) {
    struct Case {
        int index;
        Nums points;
        Strs texts;
        Nums offsets;
    } cases[] = {
        {0, {1000, 2000}, {"t1", "t2"}, {1, 2}},
        {1, {0, 2000}, {"[D]", "t2"}, {0, 2}},
        {2, {0, 1000}, {"t0", "t2"}, {0, 2}},
    };
    for (const Case& c : cases) {
        TestDim d;
        Chain(d, 3);
        d.SetFocusPointID(kDimTextHandle + 2);
        EXPECT_TRUE(d.RemoveAt(c.index));
        EXPECT_EQ(PointXs(d), c.points) << c.index;
        EXPECT_EQ(Texts(d), c.texts) << c.index;
        EXPECT_EQ(OffsetXs(d), c.offsets) << c.index;
        EXPECT_EQ(d.GetFocusPointID(), kDimTextHandle + 2);
        // Two points are the least a dimension keeps.
        EXPECT_FALSE(d.RemoveAt(0));
        EXPECT_EQ(d.GetSize(), 2);
    }
    TestDim d;
    Chain(d, 4);
    EXPECT_THROW(d.RemoveAt(4), CInvalidArgException);
    EXPECT_THROW(d.RemoveAt(-1), CInvalidArgException);
    EXPECT_EQ(d.GetSize(), 4);
}

TEST(PlanDimension, CopyAssignAndScale) {
    TestDim a;
    Chain(a, 3);
    a.SetShowTotal(true);
    a.SetTextHeight(3.0);
    a.SetTotalOffset(-7.0);
    a.SetFocusPointID(kDimLine);
    TestDim b;
    b = a;
    EXPECT_EQ(Texts(b), Texts(a));
    EXPECT_EQ(PointXs(b), PointXs(a));
    EXPECT_TRUE(b.IsShowTotal());
    EXPECT_EQ(b.GetTextHeight(), 3.0);
    EXPECT_EQ(b.GetTotalOffset(), -7.0);
    EXPECT_EQ(b.GetFocusPointID(), kDimLine);
    TestDim c;
    c.Copy(&a);
    EXPECT_EQ(Texts(c), Texts(a));
    EXPECT_EQ(c.GetObjectID(), a.GetObjectID());

    b.AdjustScale(0.5);
    EXPECT_EQ(b.GetTextHeight(), 1.5);
    EXPECT_EQ(b.GetTotalOffset(), -3.5);
    EXPECT_EQ(OffsetXs(b), (Nums{0, 0.5, 0}));
    EXPECT_EQ(b.GetTextOffsets()[1].y, 0.5);
    EXPECT_EQ(b.GetTextOffsets()[2].y, -0.2);
    EXPECT_EQ(PointXs(b), PointXs(a));  // geometry stays
}

TEST(PlanDimension, DocumentScaleChangeAdjustsDimensions) {
    plantest::FakeFontEngine engine;
    SDrawkit doc(SFormType(), 1.0);
    auto* layer = new SPlanLayer(CString(u"L"), 0x7fffffff, SPlanColor::Red);
    doc.Add(layer);
    auto* d = new TestDim;
    layer->Add(d);
    Chain(*d, 2);
    ASSERT_TRUE(doc.SetScale(2.0, true));
    EXPECT_EQ(d->GetTextHeight(), 4.0);
    EXPECT_EQ(d->GetTotalOffset(), -10.0);
    EXPECT_EQ(d->GetTextOffsets()[1].x, 2.0);

    d->Update();
    const SPlanDrawData* data = d->GetDrawData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->textStyle, doc.GetDefaultStyle());
    EXPECT_EQ(data->textHeight, 4.0);
    EXPECT_EQ(data->textWidth, 1.0);
    EXPECT_EQ(data->pointRadius, 0.3);
    // Without a document there is no style.
    TestDim free;
    free.Update();
    EXPECT_EQ(free.GetDrawData()->textStyle, nullptr);
}

// ---- stored record ----------------------------------------------------------

// The v11 record of a two-point chain with one Japanese and one plain text.
Bytes Record11() {
    return Rec()
        .base(0x7fffffff, 0x7fffffff, 0)
        .i32(11)
        .f64(2.5)
        .i32(1)
        .f64(-5.0)
        .i32(2)
        .f64(0).f64(0).u32(0)
        .str("\x90\xa1\x96@")  // "寸法" in CP932
        .f64(0).f64(-0.4)
        .f64(1000).f64(0).u32(3)
        .str("[D]")
        .f64(1.5).f64(-2)
        .bytes;
}

TEST(PlanDimension, StoresVersion11AndRoundTrips) {
    TestDim d;
    d.SetSize(2);
    d.Point(0, 0, 0);
    d.Point(1, 1000, 0);
    const_cast<LPoint2d&>(d.GetPoints()[1]).id = 3;
    d.SetText(kPlanTextKind, CString(u"寸法"));
    d.SetShowTotal(true);
    d.Offset(1, 1.5, -2);
    d.SetTextHeight(2.5);
    const Bytes bytes = plantest::Store([&](CArchive& ar) { d.Serialize(ar); });
    EXPECT_EQ(bytes, Record11());

    TestDim back;
    back.SetFocusPointID(kDimLine);
    plantest::Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetText(kPlanTextKind), CString(u"寸法"));
    EXPECT_EQ(back.GetFocusPointID(), 0u);
    EXPECT_TRUE(back.IsShowTotal());
    EXPECT_EQ(back.GetPoints()[1].id, 3u);
    EXPECT_EQ(plantest::Store([&](CArchive& ar) { back.Serialize(ar); }), bytes);
}

TEST(PlanDimension, ReadsVersions10And12) {
    // Version 12: the count in the archive's count encoding.
    const Bytes v12 = Rec()
                          .base(5, 2, 3)
                          .i32(12).f64(2.0).i32(0).f64(-5.0)
                          .u16(2)
                          .f64(0).f64(0).u32(0).str("a").f64(0).f64(-0.4)
                          .f64(700).f64(0).u32(0).str("b").f64(0).f64(-0.4)
                          .bytes;
    TestDim d;
    plantest::Load(v12, [&](CArchive& ar) { d.Serialize(ar); });
    EXPECT_EQ(d.GetObjectID(), 5u);
    EXPECT_EQ(Texts(d), (Strs{"a", "b"}));
    EXPECT_EQ(PointXs(d), (Nums{0, 700}));

    // Version 10: points, then offsets, and no texts.
    const Bytes v10 = Rec()
                          .base(5, 2, 3)
                          .i32(10).f64(3.0).i32(0).f64(-6.0)
                          .i32(3)
                          .f64(0).f64(0).u32(0).f64(10).f64(0).u32(0).f64(20).f64(0).u32(0)
                          .f64(1).f64(-1).f64(2).f64(-2).f64(3).f64(-3)
                          .bytes;
    plantest::Load(v10, [&](CArchive& ar) { d.Serialize(ar); });
    EXPECT_EQ(Texts(d), (Strs{"[D]", "[D]", "[D]"}));
    EXPECT_EQ(PointXs(d), (Nums{0, 10, 20}));
    EXPECT_EQ(OffsetXs(d), (Nums{1, 2, 3}));
    EXPECT_EQ(d.GetTextHeight(), 3.0);
    EXPECT_EQ(d.GetTotalOffset(), -6.0);
}

TEST(PlanDimension, DamagedRecordsRaiseAndKeepTheObject) {
    const Bytes good = Record11();
    for (size_t cut = 0; cut < good.size(); cut += 7) {
        TestDim d;
        Chain(d, 3);
        EXPECT_THROW(plantest::Load(Bytes(good.begin(), good.begin() + static_cast<long>(cut)),
                                    [&](CArchive& ar) { d.Serialize(ar); }),
                     CArchiveException)
            << cut;
        EXPECT_EQ(d.GetTexts().GetSize(), d.GetSize());
    }
    // Counts beyond what the stream holds, or negative, are refused before
    // anything is allocated.
    for (int32_t count : {-1, 1000000, 0x7fffffff}) {
        const Bytes bad = Rec().base(1, 1, 1).i32(11).f64(2).i32(0).f64(-5).i32(count).f64(0).bytes;
        TestDim d;
        EXPECT_THROW(plantest::Load(bad, [&](CArchive& ar) { d.Serialize(ar); }), CArchiveException) << count;
        EXPECT_EQ(d.GetSize(), 0);
    }
}

// ---- drawing ----------------------------------------------------------------

class PlanDimensionDraw : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::gfx::EnsureGuiApplication(); }
    ~PlanDimensionDraw() override { SPlanView::BackColor = 20; }
    int Polygons(const CRecordingDC& dc, COLORREF* brush = nullptr) const {
        int n = 0;
        for (const auto& call : dc.Calls())
            if (call.name == "Polygon") {
                ++n;
                EXPECT_EQ(call.pen.lopnStyle, static_cast<UINT>(PS_NULL));
                if (brush) *brush = call.brush.lbColor & 0xFFFFFF;
            }
        return n;
    }
};

TEST_F(PlanDimensionDraw, ChangedTextsGetABackground) {
    SPlanView::BackColor = 7;  // white
    SPlanView view;
    view.SetScale(1.0);
    TestDim d;
    Chain(d, 3);  // texts t0, t1, t2
    d.SetText(kPlanTextKind + 1, kDef);
    d.SetText(kPlanTextKind + 2, CString(u"[D] mm"));
    d.Update();
    view.Initialize(nullptr);
    {
        CRecordingDC dc;
        d.Draw(dc, view, false);
        EXPECT_EQ(Polygons(dc), 2);  // t0 and "[D] mm", not the plain placeholder
    }
    for (bool printing : {false, true}) {
        view.SetPrinting(printing);
        CRecordingDC dc;
        d.Draw(dc, view, !printing);
        EXPECT_EQ(Polygons(dc), 0) << printing;
    }
}

TEST(PlanDimensionBrush, ContrastsWithTextAndBackground) {
    struct Case {
        COLORREF text, back, brush;
    } cases[] = {
        {0x808080, 0x000000, 0xC0C0C0}, {0x808080, 0xC0C0C0, 0xFFFFFF}, {0xC0C0C0, 0xFFFFFF, 0x808080},
        {0xC0C0C0, 0x808080, 0xFFFFFF}, {0x0000FF, 0xFFFFFF, 0x808080}, {0x0000FF, 0x808080, 0xC0C0C0},
        {0x03808080, 0x000000, 0xC0C0C0},  // flag bits above the colour do not count
    };
    for (const Case& c : cases)
        EXPECT_EQ(SPlanDimension::ChangedTextBrushColor(c.text, c.back), c.brush) << std::hex << c.text << " " << c.back;
}

}  // namespace
