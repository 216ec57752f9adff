// Foundation sections (the six forms, free outlines, strip sections, value
// and rectangle refusals), the foundation schedule's record, and piles.
#include <gtest/gtest.h>

#include "material/lists/list.h"
#include "material/lists/tests/lists_testenv.h"

namespace {

using liststest::ExpectPoints;
using liststest::Golden;

// A section of the form sized W x H about the origin with cut c, d.
SFoundationShape Section(int form, double W, double H, double c = 0, double d = 0) {
    SFoundationShape s(form);
    s.SetValue(0, W);
    s.SetValue(1, H);
    s.SetValue(2, c);
    s.SetValue(3, d);
    return s;
}

TEST(SFoundationShape, TheSixFormsAboutTheRectangleCentre) {
    ExpectPoints(Section(0, 1000, 800).GetShape(), {{-500, -400}, {500, -400}, {500, 400}, {-500, 400}});
    ExpectPoints(Section(1, 1000, 800, 100).GetShape(),
                 {{-400, -400}, {500, -400}, {500, 400}, {-500, 400}, {-500, -300}});
    ExpectPoints(Section(2, 1000, 800, 100, 200).GetShape(),
                 {{-400, -400}, {400, -400}, {500, -200}, {500, 400}, {-500, 400}, {-500, -200}});
    EXPECT_EQ(Section(3, 1000, 800, 100).GetShape().GetSize(), 8);
    ExpectPoints(Section(4, 1000, 800).GetShape(), {{500, -400}, {500, 400}, {-500, 400}});
    // F: a = H / sqrt(3), b = W sqrt(3) / 6, and the rectangle follows the outline.
    const double s3 = 1.7320508075688774, W = 600, H = 300, a = H / s3, b = W * s3 / 6;
    const SFoundationShape f = Section(5, W, H);
    ExpectPoints(f.GetShape(), {{-a, -2 * b - H}, {a, -2 * b - H}, {W / 2 + 2 * a, b}, {W / 2 + a, b + H},
                                {-W / 2 - a, b + H}, {-W / 2 - 2 * a, b}});
    EXPECT_NEAR(f.GetRect().left, -W / 2 - 2 * a, 1e-9);
    EXPECT_NEAR(f.GetRect().bottom, b + H, 1e-9);
}

TEST(SFoundationShape, StripSectionsKeepOnlyTheirWidth) {
    SFoundationShape strip(7);
    EXPECT_EQ(strip.TypeCode(), 29);
    EXPECT_EQ(strip.GetType(), 7);
    EXPECT_EQ(strip.GetTypeName(), CStringW(u"布"));
    EXPECT_EQ(strip.GetCategory(), 1);
    ASSERT_TRUE(strip.SetRect(SRect2d(0, 0, 600, 500)));
    EXPECT_EQ(strip.GetRect(), SRect2d(0, 0, 600, 0));
    EXPECT_EQ(strip.GetShape().GetSize(), 0);
    EXPECT_TRUE(strip.IsTypeEnabled(7));
    EXPECT_FALSE(strip.IsTypeEnabled(0));
    EXPECT_FALSE(SFoundationShape(0).IsTypeEnabled(7));
    EXPECT_TRUE(strip.IsValueEnabled(0));
    EXPECT_FALSE(strip.IsValueEnabled(1));
}

TEST(SFoundationShape, RefusedValuesAndRectangles) {
    SFoundationShape d = Section(3, 1000, 800, 100);
    EXPECT_FALSE(d.SetValue(2, 450));  // 2c > depth
    EXPECT_EQ(d.GetValue(2), 100.0);
    EXPECT_FALSE(d.SetValue(0, 150));  // 2c > width
    EXPECT_FALSE(d.SetValue(4, -1));
    EXPECT_TRUE(d.SetValue(6, 50));
    SFoundationShape b = Section(1, 1000, 800, 100);
    EXPECT_FALSE(b.SetValue(0, 90));
    EXPECT_FALSE(b.SetValue(2, 900));
    EXPECT_FALSE(b.SetRect(SRect2d(0, 0, 50, 50)));
    SFoundationShape c = Section(2, 1000, 800, 100, 200);
    EXPECT_FALSE(c.SetValue(1, 150));
    EXPECT_FALSE(c.SetValue(3, 900));
    SFoundationShape f = Section(5, 600, 300);
    EXPECT_FALSE(f.SetRect(SRect2d(0, 0, 100, 100)));
    // A rectangle is stored normalised, and sizes the values.
    SFoundationShape a(0);
    ASSERT_TRUE(a.SetRect(SRect2d(500, 400, 0, 0)));
    EXPECT_EQ(a.GetRect(), SRect2d(0, 0, 500, 400));
    EXPECT_EQ(a.GetValue(0), 500.0);
}

TEST(SFoundationShape, FreeOutlines) {
    SFoundationShape z(6);
    EXPECT_EQ(z.TypeCode(), 28);
    EXPECT_EQ(z.GetType(), 6);
    EXPECT_EQ(z.GetShape().GetSize(), 0);
    EXPECT_FALSE(z.SetRect(SRect2d(0, 0, 0, 100)));
    EXPECT_FALSE(z.SetValue(0, 0.00001));
    GFrame2d tri;
    tri.Add(GPoint2d(0, 0));
    tri.Add(GPoint2d(200, 0));
    tri.Add(GPoint2d(0, 100));
    SFoundationShape a(0);
    ASSERT_TRUE(a.SetShape(tri));
    EXPECT_EQ(a.GetType(), 6);
    EXPECT_EQ(a.GetValue(0), 200.0);
    ASSERT_TRUE(a.SetValue(0, 400));  // scales about the centre
    ExpectPoints(a.GetShape(), {{-100, 0}, {300, 0}, {-100, 100}});
    SFoundationShape none(0);
    EXPECT_FALSE(none.SetType(6));  // no outline to take the size from
}

TEST(SFoundationList, CopiesKeepStripAndDetachedApart) {
    SFoundationList list;
    const DWORD f = list.Add(u"F1", 0);
    const DWORD s = list.Add(u"S1", 7);
    EXPECT_FALSE(list.CopyData(1, *list.GetData(f)));
    EXPECT_TRUE(list.CopyData(2, *list.GetData(s)));
    SArray<DWORD> ids;
    EXPECT_EQ(list.GetListIDs(ids, 0), 1);
    EXPECT_EQ(list.GetListIDs(ids, 1), 2);
    EXPECT_EQ(list.GetListIDs(ids, 2), 0);
    EXPECT_EQ(list.GetListIDs(ids), 3);
}

// Row F1 (ID 3), form A over (-500, -400, 500, 400), no outline, values
// 1000, 800, 0, 0, 300, 200, 0.
Golden FoundationRecordV11() {
    return Golden()
        .u32(11).u32(4).count(1)
        .u32(3).text("F1")
        .i32(0).f64(-500).f64(-400).f64(500).f64(400)
        .count(0).f64(0.0).u8(1)
        .count(7).f64(1000).f64(800).f64(0).f64(0).f64(300).f64(200).f64(0);
}

TEST(SFoundationList, RecordRoundTripsByteForByte) {
    SFoundationList read;
    ASSERT_TRUE(liststest::Load(FoundationRecordV11(), [&](CArchive& ar) { read.Serialize(ar); }));
    ASSERT_EQ(read.GetSize(), 1);
    EXPECT_EQ(read.GetData(DWORD(3))->GetValue(4), 300.0);
    EXPECT_FALSE(read.IsUpdate());
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { read.Serialize(ar); }), FoundationRecordV11().get());
}

TEST(SFoundationList, OlderRowsAndSurplusValues) {
    const Golden old = Golden()
        .u32(10).u32(1).u32(1)
        .u32(10).u32(0).text("F1").i32(0).f64(0).f64(0).f64(10).f64(10)
        .i32(0).f64(0.0)
        .u32(9).f64(1).f64(2).f64(3).f64(4).f64(5).f64(6).f64(7).f64(8).f64(9);
    SFoundationList read;
    ASSERT_TRUE(liststest::Load(old, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ(read.GetData(DWORD(0))->GetValue(6), 7.0);
    EXPECT_EQ(read.GetName(0), CStringW(u"F1"));
}

TEST(SPileList, DefaultsLimitsAndRecord) {
    SPileList piles;
    ASSERT_EQ(piles.GetSize(), 20);
    EXPECT_EQ(piles[1].GetName(), CStringW(u"PC杭 400φ"));
    EXPECT_EQ(piles[19].GetDiameter(), 0.0);
    EXPECT_FALSE(piles.IsUpdate());
    EXPECT_TRUE(piles[3].SetDiameter(5000.0));
    EXPECT_FALSE(piles[3].SetDiameter(5000.1));
    EXPECT_TRUE(piles[4].SetDiameter(-0.00005));
    EXPECT_TRUE(piles.IsUpdate());
    EXPECT_EQ(piles.Find(kivPileList(u"PC杭 300φ", 300.00001)), 0);
    piles.ReleaseUpdate();
    EXPECT_FALSE(piles.IsUpdate());

    SPileList two;
    two.SetSize(1);
    const liststest::Bytes bytes = liststest::Store([&](CArchive& ar) { two.Serialize(ar); });
    EXPECT_EQ(bytes, Golden().u32(10).u32(1).text("PC\x8d\x59 300\x83\xd3").f64(300.0).get());
}

}  // namespace
