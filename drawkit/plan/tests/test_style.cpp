#include <gtest/gtest.h>

#include "drawkit/plan/document.h"
#include "drawkit/plan/tests/fake_font.h"
#include "drawkit/plan/tests/plan_bytes.h"
#include "object/vector.h"

using plantest::Bytes;
using plantest::Rec;

namespace {

class PlanStyleTest : public ::testing::Test {
protected:
    plantest::FakeFontEngine engine;
};

const std::string kGothic = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ Ｐゴシック

TEST_F(PlanStyleTest, DefaultsAndStoredRecord) {
    SPlanStyle plain;
    EXPECT_EQ(plain.GetName(), CString(u"STANDARD"));
    EXPECT_EQ(plain.GetFontName(), CString(u"ＭＳ Ｐゴシック"));
    EXPECT_EQ(plain.GetBetweenLines(), 0.0);
    EXPECT_EQ(plain.GetFlags(), 0u);
    EXPECT_EQ(plain.GetLineTypeID(), 0x7fffffffu);

    SPlanStyle full(CString(u"S"), CString(u"F"), true);
    EXPECT_EQ(full.GetBetweenLines(), 1.0);
    EXPECT_EQ(full.GetFlags(), 0x100u);
    EXPECT_DOUBLE_EQ(full.GetOffsetHeight(), 0.24);
    EXPECT_EQ(SPlanStyle(CString(u"S"), CString(u"F"), false).GetFlags(), 0u);

    const Bytes v11 = Rec().base(0x7fffffff, 0x7fffffff, 0).i32(11).str("STANDARD").str(kGothic).f64(0.0).u32(0).bytes;
    EXPECT_EQ(plantest::Store([&](CArchive& ar) { plain.Serialize(ar); }), v11);

    SPlanStyle old;
    plantest::Load(Rec().base(3, 0x7fffffff, 0).i32(10).str("a").str("b").bytes, [&](CArchive& ar) { old.Serialize(ar); });
    EXPECT_EQ(old.GetName(), CString(u"a"));
    EXPECT_EQ(old.GetBetweenLines(), 1.0);
    EXPECT_EQ(old.GetFlags(), 0x100u);
    EXPECT_EQ(plantest::Store([&](CArchive& ar) { old.Serialize(ar); }),
              Rec().base(3, 0x7fffffff, 0).i32(11).str("a").str("b").f64(1.0).u32(0x100).bytes);
}

TEST_F(PlanStyleTest, NamesSpacingAndFaces) {
    SDrawkit doc;
    auto* a = new SPlanStyle(CString(u"A"), CString(u"F"), false);
    auto* b = new SPlanStyle(CString(u"B"), CString(u"F"), false);
    doc.AddStyle(a);
    doc.AddStyle(b);
    EXPECT_FALSE(b->SetName(CString(u"  ")));
    EXPECT_FALSE(b->SetName(CString(u"A")));  // taken in the document
    EXPECT_TRUE(b->SetName(CString(u"B")));   // its own name
    EXPECT_TRUE(b->SetName(CString(u" C ")));
    EXPECT_EQ(b->GetName(), CString(u"C"));

    EXPECT_TRUE(a->SetBetweenLines(100.0));
    EXPECT_FALSE(a->SetBetweenLines(100.5));
    EXPECT_FALSE(a->SetBetweenLines(-0.1));
    EXPECT_EQ(a->GetBetweenLines(), 100.0);

    EXPECT_FALSE(a->SetFontName(CString(u" ")));
    EXPECT_FALSE(a->SetFontName(CString(u"missing")));
    EXPECT_EQ(a->GetFontName(), CString(u"F"));
    EXPECT_TRUE(a->SetFontName(CString(u" G ")));
    EXPECT_EQ(a->GetFontName(), CString(u"G"));
    a->EnableBold(true);
    const auto spec = engine.fonts.at(reinterpret_cast<uintptr_t>(a->GetFont(1000, 0, 0)));
    EXPECT_TRUE(spec.bold);
    EXPECT_EQ(spec.face, CString(u"G"));
}

TEST_F(PlanStyleTest, FontCacheKeysRangeAndEviction) {
    SPlanStyle style;
    EXPECT_NE(style.GetFont(100, 0, 3600), nullptr);
    EXPECT_EQ(style.GetFont(100, 0, 3601), nullptr);
    EXPECT_EQ(style.GetFont(100, 0, -10), nullptr);
    EXPECT_EQ(style.GetFont(120, 7, 900), style.GetFont(120, 7, 900));

    SPlanStyle fresh;
    EXPECT_EQ(fresh.GetCacheSize(), 1);  // the reference font
    HFONT newest = nullptr;
    for (int h = 1; h <= 100; ++h) newest = fresh.GetFont(h, 0, 0);
    EXPECT_EQ(fresh.GetCacheSize(), 6);
    EXPECT_EQ(fresh.GetFont(100, 0, 0), newest);  // still cached

    // The drawing font: width from the default font's average width, the
    // full-height factor and the escapement in tenths of degrees.
    SPlanStyle full(CString(u"S"), CString(u"F"), true);
    HFONT f = full.GetFont(10.0, 1.0, SRadian(30.0));
    const auto spec = engine.fonts.at(reinterpret_cast<uintptr_t>(f));
    EXPECT_EQ(spec.height, 15);  // 14.8 rounded
    EXPECT_EQ(spec.width, 7);    // 10 * 740 / 1480 * 1.48 = 7.4
    EXPECT_EQ(spec.escapement, 300);
}

TEST_F(PlanStyleTest, MultiLineLayout) {
    SPlanStyle style;  // spacing 0
    ASSERT_TRUE(style.SetBetweenLines(1.0));
    SArray<CString> lines;
    lines.Add(CString(u"AAAA"));  // 4 × 500 → 2.0 × height
    lines.Add(CString());         // as wide as high
    lines.Add(CString(u"AA"));
    GPoints2d positions;
    SArray<SRectangle> boxes;
    SRectangle block;
    const GVector2d d(1.0, 0.0);
    style.GetTextPosition(lines, 10.0, 1.0, GPoint2d(100, 100), d, 8, positions, boxes, block);
    ASSERT_EQ(positions.GetSize(), 3);
    EXPECT_NEAR(block.Width(), 20.0, 1e-9);
    EXPECT_NEAR(block.Height(), 3 * 10.0 + 2 * 1.0, 1e-9);
    EXPECT_EQ(block[8], GPoint2d(100, 100));
    // Centred: line i starts at (W - w) / 2 from the block's left.
    EXPECT_EQ(positions[0], GPoint2d(90, 116));
    EXPECT_EQ(positions[1], GPoint2d(95, 105));
    EXPECT_EQ(positions[2], GPoint2d(95, 94));
    EXPECT_NEAR(boxes[1].Width(), 10.0, 1e-9);

    style.GetTextPosition(lines, 10.0, 1.0, GPoint2d(100, 100), d, 3, positions, boxes, block);
    EXPECT_EQ(block[3], GPoint2d(100, 100));
    EXPECT_EQ(positions[2], GPoint2d(90, 78));  // right-aligned: 100 - 10 wide

    SPlanStyle full(CString(u"S"), CString(u"F"), true);
    full.GetTextPosition(lines, 10.0, 1.0, GPoint2d(0, 0), d, 0, positions, boxes, block);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(positions[i], boxes[i][2] + GPoint2d(0, 2.6)) << i;
    EXPECT_NEAR(boxes[0].Width(), 4 * 5.0 * 1.48, 1e-9);
}

TEST_F(PlanStyleTest, OneLineLayout) {
    SPlanStyle style;
    GPoint2d position;
    SRectangle rect;
    style.GetTextPosition(nullptr, 4.0, 1.0, GPoint2d(0, 0), GVector2d(1.0, 0.0), 0, position, rect);
    EXPECT_NEAR(rect.Width(), 4.0, 1e-9);
    style.GetTextPosition(u"", 4.0, 1.0, GPoint2d(0, 0), GVector2d(1.0, 0.0), 0, position, rect);
    EXPECT_NEAR(rect.Width(), 0.0, 1e-9);
    style.GetTextPosition(u"漢A", 4.0, 0.0, GPoint2d(0, 0), GVector2d(1.0, 0.0), 0, position, rect);
    EXPECT_NEAR(rect.Width(), 6.0, 1e-9);
    EXPECT_EQ(position, GPoint2d(0, 4));  // top-left
}

TEST_F(PlanStyleTest, GlyphOutlines) {
    SPlanStyle style;
    SArray<GPoints2d> outlines;
    const GVector2d d(1.0, 0.0);
    // Origin at the line's top-left; the baseline lies (1000 - 120) / 1000 × h below.
    EXPECT_EQ(style.GetTextOutline(u"A A", GPoint2d(0, 10), d, 10.0, 1.0, outlines), 2);
    ASSERT_EQ(outlines[0].GetSize(), 5);
    EXPECT_EQ(outlines[0][0], GPoint2d(0, 1.2));
    EXPECT_EQ(outlines[0][2], GPoint2d(5, 6.2));
    EXPECT_EQ(outlines[0][4], outlines[0][0]);
    EXPECT_EQ(outlines[1][0], GPoint2d(8, 1.2));  // 5 + the space's 3

    // A quadratic record is sampled ceil(16 / step) times: 2 at the 10-degree step.
    SArray<GPoints2d> curve;
    ASSERT_EQ(GetInteriorAngle(), 10.0);
    style.GetTextOutline(u"Q", GPoint2d(0, 10), d, 10.0, 1.0, curve);
    ASSERT_EQ(curve.GetSize(), 1);
    ASSERT_EQ(curve[0].GetSize(), 4);  // start, t = 0.5, t = 1, start again
    EXPECT_EQ(curve[0][1], GPoint2d(5, 1.2 + 5.0));
    EXPECT_EQ(curve[0][2], GPoint2d(10, 1.2));
}

}  // namespace
