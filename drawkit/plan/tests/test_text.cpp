#include <gtest/gtest.h>

#include "drawkit/plan/document.h"
#include "drawkit/plan/polyline.h"
#include "drawkit/plan/tests/fake_font.h"
#include "drawkit/plan/tests/plan_bytes.h"
#include "drawkit/plan/text.h"
#include "drawkit/plan/view.h"
#include "platform/core/clock.h"

using plantest::Bytes;
using plantest::Rec;

namespace {

class PlanTextTest : public ::testing::Test {
protected:
    PlanTextTest() : doc(SFormType(), 1.0) {
        layer = new SPlanLayer(CString(u"L"), 0x7fffffff, SPlanColor::Red);
        doc.Add(layer);
    }
    SPlanText* Add(SPlanText* t) {
        layer->Add(t);
        return t;
    }
    plantest::FakeFontEngine engine;  // before the document: its style uses it
    SDrawkit doc;
    SPlanLayer* layer;
};

SArray<CString> Lines(const char16_t* text) {
    SPlanText t(0x7fffffff, SPlanColor());
    t.SetText(CString(text));
    return t.ConvertText();
}

TEST_F(PlanTextTest, DisplayLines) {
    SArray<CString> lines = Lines(u"A\r\nB\r");
    ASSERT_EQ(lines.GetSize(), 2);
    EXPECT_EQ(lines[0], CString(u"A"));
    EXPECT_EQ(lines[1], CString(u"B\r"));
    lines = Lines(u"");
    ASSERT_EQ(lines.GetSize(), 1);
    EXPECT_TRUE(lines[0].IsEmpty());
    lines = Lines(u"x\n");
    ASSERT_EQ(lines.GetSize(), 2);
    EXPECT_TRUE(lines[1].IsEmpty());
}

TEST_F(PlanTextTest, PlaceholdersFromTheLocalTime) {
    FixedClock clock;
    clock.SetLocal(2026, 3, 5, 9, 7, 4);
    const IClock* old = SetClock(&clock);
    struct Case {
        const char16_t* text;
        const char16_t* shown;
    } cases[] = {
        {u"[YYYY]", u"2026"}, {u"[YY]", u"26"}, {u"[MM]", u"03"}, {u"[M]", u"3"},      {u"[DD]", u"05"},
        {u"[D]", u"5"},       {u"[hh]", u"09"}, {u"[h]", u"9"},   {u"[mm]", u"07"},    {u"[m]", u"7"},
        {u"[ss]", u"04"},     {u"[s]", u"4"},   {u"[JY]", u"38"}, {u"R[JY].[M].[D]", u"R38.3.5"},
        {u"[Date] [Time]", u"2026/03/05 9:07:04"}, {u"[YYYY][YYYY]", u"20262026"}, {u"[X]", u"[X]"},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text)[0], CString(c.shown)) << Utf16ToUtf8(c.text, -1);
    clock.SetLocal(1989, 1, 7, 23, 59, 59);
    EXPECT_EQ(Lines(u"[JY]")[0], CString(u"[JY]"));
    clock.SetLocal(1989, 1, 8);
    EXPECT_EQ(Lines(u"[JY]")[0], CString(u"1"));
    SetClock(old);
}

TEST_F(PlanTextTest, NewTextIDsAndFocus) {
    SPlanText* t = Add(new SPlanText(0x7fffffff, SPlanColor()));
    EXPECT_EQ(t->New(GPoint2d(10, 20), SRadian(0.0)), 8u);
    EXPECT_EQ(t->GetText(0), CString(u"TEXT"));
    EXPECT_EQ(t->GetAnchor(), 8);
    EXPECT_EQ(t->GetFocusPointID(), 8u);
    t->Update();
    EXPECT_EQ(t->GetPoint(8), GPoint2d(10, 20));

    SArray<DWORD> expect;
    for (DWORD id : {8u, 2u, 7u, 3u, 6u, 1u, 4u, 0u, 5u}) expect.Add(id);
    EXPECT_EQ(t->GetIDs(0), expect);
    t->SetShowArrow(true);
    SArray<DWORD> all = t->GetIDs(0x7fffffff);
    ASSERT_EQ(all.GetSize(), 11);
    EXPECT_EQ(all[0], 0x100u);
    EXPECT_EQ(all[10], 0x200000u);
    EXPECT_EQ(t->GetIDs(0x100000).GetSize(), 0);

    // Changing the anchor keeps the block where it is.
    t->SetShowArrow(false);
    const SRectangle before = t->GetTextRect(0x200000);
    EXPECT_TRUE(t->SetFocusPointID(0));
    EXPECT_EQ(t->GetAnchor(), 0);
    EXPECT_EQ(t->GetPoint(0), before[0]);
    EXPECT_EQ(t->GetPosition().x, before[0].x);
    EXPECT_EQ(t->GetTextRect(0x200000), before);
}

TEST_F(PlanTextTest, MirroringSwapsLeftAndRight) {
    SPlanText* t = Add(new SPlanText(CString(u"AB"), GPoint2d(10, 5), 2.5, 0, SRadian(30.0), 0x7fffffff, SPlanColor()));
    t->SetReverse(SRadian(0.0), GPoint2d(0, 0));
    EXPECT_EQ(t->GetAnchor(), 1);
    EXPECT_EQ(t->GetFocusPointID(), 1u);
    EXPECT_EQ(t->GetPosition().x, -10.0);
    EXPECT_TRUE(t->GetAngle() == SRadian(-30.0));
    t->SetReverse(SRadian(0.0), GPoint2d(0, 0));
    EXPECT_EQ(t->GetAnchor(), 0);
    EXPECT_NEAR(t->GetPosition().x, 10.0, 1e-9);
    EXPECT_TRUE(t->GetAngle() == SRadian(30.0));

    SPlanText* centred = Add(new SPlanText(CString(u"A"), GPoint2d(), 2.5, 8, SRadian(0.0), 0x7fffffff, SPlanColor()));
    centred->SetReverse(SRadian(45.0), GPoint2d(3, 3));
    EXPECT_EQ(centred->GetAnchor(), 8);

    t->SetAngle(SRadian(120.0), GPoint2d(0, 0));
    EXPECT_TRUE(t->GetAngle() == SRadian(120.0));
    EXPECT_NEAR(t->GetPosition().x, 10 * std::cos(kGeomPi / 2) - 5 * std::sin(kGeomPi / 2), 1e-9);
}

TEST_F(PlanTextTest, TakingApartMovesLinesByTheTextPitch) {
    SPlanText* t = Add(new SPlanText(CString(u"a\nb\nc"), GPoint2d(0, 0), 2.5, 0, SRadian(0.0), 0x7fffffff,
                                     SPlanColor(3)));
    SPArray<SPlanObject> parts = t->TakeObjectApart();
    ASSERT_EQ(parts.GetSize(), 3);
    EXPECT_EQ(layer->GetSize(), 4);
    for (int i = 0; i < 3; ++i) {
        auto* line = dynamic_cast<SPlanText*>(parts[i]);
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->GetPosition().y, 7.0 - 3.5 * i, 1e-9) << i;
        EXPECT_EQ(line->GetAnchor(), 0);
        EXPECT_EQ(line->GetStyleID(), 0x7fffffffu);
        EXPECT_EQ(line->GetColor(), SPlanColor(3));
    }
    SPlanText* one = Add(new SPlanText(CString(u"a"), GPoint2d(0, 0), 2.5, 0, SRadian(0.0), 0x7fffffff, SPlanColor()));
    EXPECT_EQ(one->TakeObjectApart().GetSize(), 0);
    one->Update();
    one->SetShowArrow(true);
    SPArray<SPlanObject> leader = one->TakeObjectApart();
    ASSERT_EQ(leader.GetSize(), 1);
    auto* poly = dynamic_cast<SPlanPolyline*>(leader[0]);
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->GetFrame().GetSize(), 3);
}

Bytes TextRecord(bool arrow) {
    Rec r;
    r.base(6, 0x7fffffff, 2).i32(12).f64(1.5).f64(2.5).u32(0x7fffffff).i32(3).f64(0.5).f64(3.0).str("\x95\xc7");
    r.u8(arrow ? 1 : 0);
    if (arrow) r.f64(-1).f64(-2).u32(0x7fffffff);
    return r.bytes;
}

TEST_F(PlanTextTest, StoredRecord) {
    SPlanText t;
    plantest::Load(TextRecord(true), [&](CArchive& ar) { t.Serialize(ar); });
    EXPECT_EQ(t.GetText(0), CString(u"壁"));
    EXPECT_EQ(t.GetAnchor(), 3);
    EXPECT_EQ(t.GetFocusPointID(), 3u);
    EXPECT_EQ(t.GetHeight(), 3.0);
    EXPECT_TRUE(t.IsShowArrow());
    EXPECT_EQ(t.GetStyleID(), 0x7fffffffu);
    EXPECT_EQ(t.GetWidthFactor(), 1.0);
    EXPECT_EQ(plantest::Store([&](CArchive& ar) { t.Serialize(ar); }), TextRecord(true));
    plantest::Load(TextRecord(false), [&](CArchive& ar) { t.Serialize(ar); });
    EXPECT_FALSE(t.IsShowArrow());

    // Version 11: the presence flag is a DWORD.
    Rec old;
    old.base(6, 0x7fffffff, 2).i32(11).f64(1.5).f64(2.5).u32(0x7fffffff).i32(3).f64(0.5).f64(3.0).str("a");
    old.u32(1).f64(4).f64(5).u32(0x7fffffff);
    plantest::Load(old.bytes, [&](CArchive& ar) { t.Serialize(ar); });
    EXPECT_TRUE(t.IsShowArrow());
    EXPECT_EQ(t.GetText(0), CString(u"a"));

    const Bytes good = TextRecord(true);
    for (size_t cut = 0; cut < good.size(); ++cut) {
        SPlanText damaged;
        EXPECT_THROW(plantest::Load(Bytes(good.begin(), good.begin() + static_cast<long>(cut)),
                                    [&](CArchive& ar) { damaged.Serialize(ar); }),
                     CArchiveException);
    }
}

TEST_F(PlanTextTest, ClippingByPositionAndScaleAdjustment) {
    SPlanText* t = Add(new SPlanText(CString(u"AAAA"), GPoint2d(0, 0), 2.0, 0, SRadian(0.0), 0x7fffffff, SPlanColor()));
    SPArray<SPlanObject> out;
    EXPECT_FALSE(t->Clipping(SRectangle(GPoint2d(1, -1), GPoint2d(3, 1), SRadian(0.0)), out));  // block only
    EXPECT_TRUE(t->Clipping(SRectangle(GPoint2d(-1, -1), GPoint2d(3, 1), SRadian(0.0)), out));
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_EQ(out[0]->GetParent(), layer);
    delete out[0];

    auto* own = new SPlanLayer(CString(u"own"), 0x7fffffff, SPlanColor::Red);
    own->SetScale(0.5);
    doc.Add(own);
    auto* fixed = new SPlanText(CString(u"x"), GPoint2d(), 2.0, 0, SRadian(0.0), 0x7fffffff, SPlanColor());
    own->Add(fixed);
    ASSERT_TRUE(doc.SetScale(0.5, true));
    EXPECT_DOUBLE_EQ(t->GetHeight(), 1.0);
    EXPECT_DOUBLE_EQ(fixed->GetHeight(), 2.0);
}

TEST_F(PlanTextTest, DrawingCacheHoldsLinesOutlinesAndLeader) {
    SPlanText* t = Add(new SPlanText(CString(u"A\nAA"), GPoint2d(0, 0), 2.0, 0, SRadian(0.0), 0x7fffffff, SPlanColor()));
    t->Update();
    const SPlanDrawData* data = t->GetDrawData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->texts.GetSize(), 2);
    EXPECT_EQ(data->textPositions.GetSize(), 2);
    EXPECT_EQ(data->textOutlines.GetSize(), 3);
    EXPECT_EQ(data->lines.GetSize(), 0);
    EXPECT_EQ(data->textStyle, doc.GetDefaultStyle());
    t->SetShowArrow(true);
    t->Update();
    ASSERT_EQ(t->GetDrawData()->lines.GetSize(), 1);
    EXPECT_EQ(t->GetDrawData()->lines[0].GetSize(), 3);

    SPlanView view;
    view.SetCenter(100, 100);
    view.SetScale(10.0);
    // Inside the block (sheet (1, 1) is device (110, 110)).
    EXPECT_TRUE(t->IsHit(GPoint2d(110, 110), view));
    EXPECT_FALSE(t->IsHit(GPoint2d(300, 300), view));
}

}  // namespace

#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxftext.h"

namespace {

TEST_F(PlanTextTest, ImportOfDxfText) {
    SDxfData data;
    data.SetLimits(SRect2d(5, 6, 100, 100));
    auto* entity = new SDxfText(u"abc", GPoint3d(15, 26, 0), 0x202, u"0", u"STANDARD", SDxfColor(5));
    entity->SetHeight(3.5);
    entity->SetAngle(SRadian(45.0));
    data.Add(entity);
    SPlanText* t = Add(new SPlanText(0x7fffffff, SPlanColor()));
    ASSERT_TRUE(t->MakeDrawkit(entity));
    EXPECT_EQ(t->GetText(0), CString(u"abc"));
    EXPECT_EQ(t->GetAnchor(), 6);  // middle-right
    EXPECT_EQ(t->GetFocusPointID(), 6u);
    EXPECT_DOUBLE_EQ(t->GetHeight(), 3.5);  // plan scale 1
    EXPECT_EQ(t->GetColor(), SPlanColor(SPlanColor::Blue));
    EXPECT_EQ(t->GetPosition().x, 10.0);
    EXPECT_EQ(t->GetPosition().y, 20.0);
    EXPECT_TRUE(t->GetAngle() == SRadian(45.0));
    EXPECT_EQ(t->GetStyleID(), 0x7fffffffu);  // no plan style of that name
    EXPECT_FALSE(t->MakeDrawkit(nullptr));
}

}  // namespace
