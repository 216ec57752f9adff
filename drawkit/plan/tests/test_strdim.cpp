#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "drawkit/dxf/dxfblock.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxfdimension.h"
#include "drawkit/dxf/dxfdimstyle.h"
#include "drawkit/dxf/dxfinsert.h"
#include "drawkit/dxf/dxfplain.h"
#include "drawkit/dxf/dxfsection.h"
#include "drawkit/dxf/dxftables.h"
#include "drawkit/dxf/dxftext.h"
#include "drawkit/plan/document.h"
#include "drawkit/plan/layer.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/strdim.h"
#include "drawkit/plan/tests/fake_font.h"
#include "drawkit/plan/tests/plan_bytes.h"
#include "drawkit/plan/text.h"
#include "drawkit/plan/view.h"
#include "platform/core/exceptions.h"

using plantest::Bytes;
using plantest::Rec;

namespace {

constexpr uint32_t kNone = 0x7fffffff;

// A straight dimension whose points are set directly (plan coordinates,
// no base points).
class TestDim : public SPlanStrDim {
public:
    TestDim() : SPlanStrDim(kNone, SPlanColor::ByParent) {}
    void Set(std::initializer_list<GPoint2d> points, GPoint2d a, GPoint2d b) {
        SetSize(static_cast<int>(points.size()));
        int i = 0;
        for (const GPoint2d& p : points) m_Points[i++] = LPoint2d(p.x, p.y, static_cast<int>(kNone));
        m_Start = LPoint2d(a.x, a.y, static_cast<int>(kNone));
        m_End = LPoint2d(b.x, b.y, static_cast<int>(kNone));
    }
    void Text(int i, const char16_t* t) { m_Texts[i] = CString(t); }
    void Offset(int i, double x, double y) { m_TextOffsets[i] = GPoint2d(x, y); }
    void Ratio(double r) { m_dRatio = r; }
};

// The number of a "*D<n>" block name.
int DimNumber(const CString& name) {
    const std::u16string s(name.GetString());
    EXPECT_EQ(s.substr(0, 2), u"*D");
    return s.size() > 2 ? std::stoi(std::string(s.begin() + 2, s.end())) : -1;
}

std::vector<DWORD> List(const SArray<DWORD>& ids) { return std::vector<DWORD>(ids.GetData(), ids.GetData() + ids.GetSize()); }

void ExpectNear(const GPoint2d& got, double x, double y, const char* what = "") {
    EXPECT_NEAR(got.x, x, 1e-9) << what;
    EXPECT_NEAR(got.y, y, 1e-9) << what;
}

class PlanStrDimTest : public ::testing::Test {
protected:
    PlanStrDimTest() : doc(SFormType(), 1.0) {
        layer = new SPlanLayer(CString(u"寸法"), kNone, SPlanColor::Red);
        doc.Add(layer);
        layer->SetScale(0.02);
        dim = new TestDim;
        layer->Add(dim);
    }
    plantest::FakeFontEngine engine;
    SDrawkit doc;
    SPlanLayer* layer;
    TestDim* dim;
};

// Points on the X axis with A and B on the first and last.
void SetChain(TestDim* d, std::initializer_list<double> xs) {
    std::vector<GPoint2d> p;
    for (double x : xs) p.emplace_back(x, 0.0);
    switch (p.size()) {
        case 2: d->Set({p[0], p[1]}, p[0], p[1]); break;
        case 3: d->Set({p[0], p[1], p[2]}, p[0], p[2]); break;
        case 4: d->Set({p[0], p[1], p[2], p[3]}, p[0], p[3]); break;
        case 5: d->Set({p[0], p[1], p[2], p[3], p[4]}, p[0], p[4]); break;
        default: break;
    }
}

}  // namespace

TEST_F(PlanStrDimTest, LayoutOfTwoPoints) {
    SetChain(dim, {0, 1000});
    EXPECT_EQ(dim->GetDefaultText(), CString(u"[D]"));
    EXPECT_DOUBLE_EQ(dim->GetTotal(), 1000.0);
    const SRectangle before = dim->GetTextRect(kPlanTextKind);
    EXPECT_FALSE(dim->IsHit(CRect(-100000, -100000, 100000, 100000), SPlanView()));  // no cache yet
    dim->Update();
    const SPlanDrawData& data = *dim->GetDrawData();
    ASSERT_EQ(data.points.GetSize(), 2);
    ExpectNear(data.points[0], 0, 0);
    ExpectNear(data.points[1], 20, 0);
    ASSERT_EQ(data.texts.GetSize(), 1);
    EXPECT_EQ(data.texts[0], CString(u"1000"));
    EXPECT_EQ(data.pointRadius, 0.3);
    ASSERT_NE(data.textStyle, nullptr);
    EXPECT_EQ(data.textRects[0], before);  // laid out alike before the first Update
    // The text anchor: 0.4 on the left side above the middle (model units here).
    ExpectNear(dim->GetPoint(kDimTextHandle), 500, 20);
    // Two extension lines of zero length, then the dimension line.
    ASSERT_EQ(data.lines.GetSize(), 3);
    EXPECT_EQ(data.lines[0][0], data.lines[0][1]);
    EXPECT_EQ(data.lines[2].GetSize(), 2);
    EXPECT_TRUE(data.rect.IsRectNull());
    EXPECT_EQ(data.outline.GetSize(), 0);

    // A point 500 below the line: its extension stops 1.0 short of it.
    dim->Set({GPoint2d(0, 0), GPoint2d(1000, -500)}, GPoint2d(0, 0), GPoint2d(1000, 0));
    dim->Update();
    ExpectNear(data.lines[1][0], 20, 0);
    ExpectNear(data.lines[1][1], 20, -9);
}

TEST_F(PlanStrDimTest, DisplayedValues) {
    struct Case {
        double x0, x1;
        const char16_t* text;
        const char16_t* shown;
    } cases[] = {
        {0, 1234.5, u"[D]", u"1234.5"},   {0, 1000, u"[D]", u"1000"},
        {0, 0.125, u"[D]", u"0.13"},      {1000, 0, u"[D]", u"-1000"},
        {0, 300, u"[D]+[D]", u"300+300"}, {0, 300, u"free", u"free"},
        {0, 300, u"W=[D]mm", u"W=300mm"},
    };
    for (const Case& c : cases) {
        dim->Set({GPoint2d(c.x0, 0), GPoint2d(c.x1, 0)}, GPoint2d(0, 0), GPoint2d(2000, 0));
        dim->Text(0, c.text);
        EXPECT_EQ(dim->GetConvertText(0), CString(c.shown)) << c.x1;
    }
    // The total's slot shows the line's length; the ratio applies to both.
    SetChain(dim, {0, 400, 1000});
    dim->Text(0, u"[D]");
    dim->Ratio(0.5);
    EXPECT_EQ(dim->GetConvertText(0), CString(u"200"));
    EXPECT_EQ(dim->GetConvertText(2), CString(u"500"));
    EXPECT_EQ(dim->GetConvertText(7), CString());
}

TEST_F(PlanStrDimTest, TotalIDsAndHitPoints) {
    SetChain(dim, {0, 1000, 2000});
    EXPECT_EQ(List(dim->GetIDs(0x7fffffff)),
              (std::vector<DWORD>{0xd0000, 0, 1, 2, 0x80000, 0x80001, 0xc0000, 0xc0001, 0x100000, 0x100001, 0x200000,
                                  0x200001}));
    EXPECT_EQ(dim->GetIDs(3).GetSize(), 0);
    dim->SetShowTotal(true);
    const SArray<DWORD> ids = dim->GetIDs(0);
    EXPECT_EQ(ids[0], 0xd0000u);
    EXPECT_EQ(ids[1], 0xd0001u);
    EXPECT_EQ(dim->GetIDs(0x200000).GetSize(), 3);
    dim->Update();
    const SPlanDrawData& data = *dim->GetDrawData();
    EXPECT_EQ(data.texts.GetSize(), 3);
    EXPECT_EQ(data.texts[2], CString(u"2000"));
    ASSERT_EQ(data.points.GetSize(), 5);
    ExpectNear(data.points[3], 0, -5);
    ExpectNear(data.points[4], 40, -5);
    // The outer extension lines reach the total line.
    ExpectNear(data.lines[0][0], 0, -5);
    ExpectNear(data.lines[2][0], 40, -5);
    ASSERT_EQ(data.lines.GetSize(), 5);
    // Handles in model units: the total line 250 below the line.
    ExpectNear(dim->GetPoint(kDimTotalLine), 1000, -250);
    ExpectNear(dim->GetPoint(kDimLine), 1000, 0);
    ExpectNear(dim->GetPoint(0x100001), 1000, 0);
    const GFrame2d seg = dim->GetLine(0x100001);
    ASSERT_EQ(seg.GetSize(), 2);
    ExpectNear(seg.GetPoint(1), 2000, 0);
    EXPECT_EQ(dim->GetLine(0x100002).GetSize(), 0);
    ExpectNear(dim->GetFixBasePoints(kDimTotalLine)[0], 1000, 250);
    ExpectNear(dim->GetFixCenterPoints(kDimLineStart)[0], 2000, 0);
    EXPECT_EQ(dim->GetFixCenterPoints(1).GetSize(), 0);
    EXPECT_EQ(dim->GetFixAngles(1).GetSize(), 2);

    const GPoints2d hits = dim->GetHitPoints();
    ASSERT_EQ(hits.GetSize(), 3 + 3 + 2);
    ExpectNear(hits[6], 0, -5);  // on the total line
    SRectangle box(GVector2d(1.0, 0.0));
    dim->GetObjectRect(box, true);
    EXPECT_NEAR(box.Width(), 40.0, 1e-9);
}

TEST_F(PlanStrDimTest, PointHitOnLinesAndTexts) {
    SetChain(dim, {0, 1000});
    dim->Update();
    SPlanView view;
    view.SetCenter(0, 0);
    view.SetScale(10.0);
    EXPECT_TRUE(dim->IsHit(view.GPtoSP(GPoint2d(10, 0)), view));
    EXPECT_FALSE(dim->IsHit(view.GPtoSP(GPoint2d(10, -30)), view));
    const SRectangle r = dim->GetTextRect(kPlanTextKind);
    EXPECT_TRUE(dim->IsHit(view.GPtoSP(r[8]), view));
    EXPECT_TRUE(dim->IsHit(CRect(-100000, -100000, 100000, 100000), view));
    EXPECT_FALSE(dim->IsHit(CRect(0, 0, 1, 1), view));
}

TEST(PlanStrDim, StoredRecordRoundTripAndFocusReset) {
    TestDim d;
    d.Set({GPoint2d(0, 0), GPoint2d(1000, 0)}, GPoint2d(0, 10), GPoint2d(1000, 10));
    d.SetFocusPointID(0xc0001);
    Rec want;
    want.base(kNone, kNone, 0).i32(11).f64(2.0).i32(0).f64(-5.0).i32(2);
    want.f64(0).f64(0).u32(kNone).str("[D]").f64(0).f64(-0.4);
    want.f64(1000).f64(0).u32(kNone).str("[D]").f64(0).f64(-0.4);
    want.i32(11).f64(0).f64(10).u32(kNone).f64(1000).f64(10).u32(kNone);
    const Bytes bytes = plantest::Store([&](CArchive& ar) { d.Serialize(ar); });
    EXPECT_EQ(bytes, want.bytes);

    // Version 10 of the line record reads alike; the focus starts at 0.
    Rec old = want;
    old.bytes[old.bytes.size() - 44] = 10;
    TestDim back;
    plantest::Load(old.bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetFocusPointID(), 0u);
    ExpectNear(back.GetPoint(kDimLineEnd), 1000, 10);
    EXPECT_EQ(plantest::Store([&](CArchive& ar) { back.Serialize(ar); }), bytes);

    // Through the object stream: the class name and schema.
    const Bytes stream = plantest::Store([&](CArchive& ar) { ar.WriteObject(&d); });
    plantest::Load(stream, [&](CArchive& ar) {
        std::unique_ptr<CObject> read(ar.ReadObject(RUNTIME_CLASS(SPlanObject)));
        auto* s = dynamic_cast<SPlanStrDim*>(read.get());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetSize(), 2);
    });
    Rec head;
    head.newClass("SPlanStrDim", 10);
    EXPECT_TRUE(std::equal(head.bytes.begin(), head.bytes.end(), stream.begin()));

    Bytes cut(bytes.begin(), bytes.end() - 4);
    EXPECT_THROW(plantest::Load(cut, [&](CArchive& ar) { back.Serialize(ar); }), CArchiveException);
    std::unique_ptr<CObject> made(RUNTIME_CLASS(SPlanStrDim)->CreateObject());
    auto* fresh = dynamic_cast<SPlanStrDim*>(made.get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetLineTypeID(), kNone);
    EXPECT_EQ(fresh->GetSize(), 0);
}

// ---- editing ----------------------------------------------------------------------

TEST_F(PlanStrDimTest, NewAddAndRemove) {
    EXPECT_EQ(dim->New(GPoint2d(0, 0), SRadian(0.0)), kDimLineEnd);
    EXPECT_EQ(dim->GetFocusPointID(), kDimLineEnd);
    ExpectNear(dim->GetPoint(kDimLineEnd), 500, 0);
    ExpectNear(dim->GetPoint(1), 500, 0);

    SetChain(dim, {0, 1000, 2000});
    dim->Text(0, u"edited");
    EXPECT_EQ(dim->AddPoint(kPlanSegmentKind + 0, GPoint2d(500, 0)), 1u);
    ASSERT_EQ(dim->GetSize(), 4);
    ExpectNear(dim->GetPoint(1), 500, 0);
    EXPECT_EQ(dim->GetText(0), CString(u"[D]"));
    EXPECT_EQ(dim->GetFocusPointID(), 1u);
    // After the last point there is no segment to split.
    EXPECT_EQ(dim->AddPoint(3, GPoint2d(3000, 0)), kNone);

    SetChain(dim, {0, 1000, 2000});
    dim->Set({GPoint2d(0, 0), GPoint2d(1000, 300), GPoint2d(2000, 0)}, GPoint2d(-100, 0), GPoint2d(2000, 0));
    EXPECT_TRUE(dim->IsEnableRemovePoint(0));
    EXPECT_EQ(dim->RemovePoint(0, GPoint2d()), kNone);
    ASSERT_EQ(dim->GetSize(), 2);
    ExpectNear(dim->GetPoint(kDimLineStart), 1000, 0);  // the foot of the old point 1
    EXPECT_EQ(dim->GetFocusPointID(), 0u);
    EXPECT_TRUE(dim->IsEnableRemovePoint(1));
    EXPECT_FALSE(dim->IsEnableRemovePoint(kDimLineEnd));
    dim->SetFocusPointID(5);
    dim->RemovePoint(1, GPoint2d());
    EXPECT_EQ(dim->GetSize(), 2);  // refused at two points
    EXPECT_EQ(dim->GetFocusPointID(), 0u);
}

TEST_F(PlanStrDimTest, DraggingHandles) {
    SetChain(dim, {0, 1000, 2000});
    EXPECT_TRUE(dim->SetPoint(1, GPoint2d(1500, 300)));
    EXPECT_EQ(dim->GetConvertText(0), CString(u"1500"));
    EXPECT_EQ(dim->GetConvertText(1), CString(u"500"));
    EXPECT_TRUE(dim->SetPoint(1, GPoint2d(2000, 0)));  // refused: not before point 2
    ExpectNear(dim->GetPoint(1), 1500, 300);
    EXPECT_TRUE(dim->SetPoint(0, GPoint2d(-500, 200)));
    ExpectNear(dim->GetPoint(kDimLineStart), -500, 0);
    EXPECT_TRUE(dim->SetPoint(2, GPoint2d(2500, 0)));
    ExpectNear(dim->GetPoint(kDimLineEnd), 2500, 0);

    // The start: refused short of point 1's foot; beyond, point 0 rides with it.
    SetChain(dim, {0, 1000, 2000});
    dim->SetPoint(kDimLineStart, GPoint2d(1500, 0));
    ExpectNear(dim->GetPoint(kDimLineStart), 0, 0);
    dim->SetPoint(kDimLineStart, GPoint2d(-1000, 0));
    ExpectNear(dim->GetPoint(kDimLineStart), -1000, 0);
    ExpectNear(dim->GetPoint(0), -1000, 0);
    ExpectNear(dim->GetPoint(1), 1000, 0);
    // The end turned up by 90 degrees about A: the points turn with the line.
    SetChain(dim, {0, 1000, 2000});
    dim->SetPoint(kDimLineEnd, GPoint2d(0, 3000));
    ExpectNear(dim->GetPoint(2), 0, 3000);
    ExpectNear(dim->GetPoint(1), 0, 1000);
    dim->SetPoint(kDimLineEnd, GPoint2d(0, 500));  // short of point 1: refused
    ExpectNear(dim->GetPoint(kDimLineEnd), 0, 3000);

    // The dimension line through the dragged point; the total offset.
    SetChain(dim, {0, 1000, 2000});
    dim->SetPoint(kDimLine, GPoint2d(700, 400));
    ExpectNear(dim->GetPoint(kDimLineStart), 0, 400);
    ExpectNear(dim->GetPoint(1), 1000, 0);
    dim->SetPoint(kDimTotalLine, GPoint2d(1000, 400 - 150));
    EXPECT_NEAR(dim->GetTotalOffset(), -3.0, 1e-9);
    // A segment text one paper unit further left: offset y one less.
    const GPoint2d at = dim->GetPoint(kDimTextHandle);
    dim->SetPoint(kDimTextHandle, at + GPoint2d(0, 50));
    EXPECT_NEAR(dim->GetTextOffsets()[0].y, -1.4, 1e-9);
    EXPECT_NEAR(dim->GetTextOffsets()[0].x, 0.0, 1e-9);
    // The total text's anchor sits on the total line.
    dim->SetPoint(kDimTextHandle + 2, dim->GetPoint(kDimTotalLine));
    EXPECT_NEAR(dim->GetTextOffsets()[2].y, 0.0, 1e-9);
}

TEST_F(PlanStrDimTest, RotateMirrorMoveAndFix) {
    SetChain(dim, {0, 1000, 2000});
    dim->Text(0, u"a[D]");
    dim->Text(1, u"b[D]");
    dim->Offset(0, 1.0, -0.4);
    dim->Offset(2, 2.0, -0.5);
    dim->SetFocusPointID(0);
    EXPECT_TRUE(dim->SetReverse(SRadian(0.0), GPoint2d(0, 0)));
    ExpectNear(dim->GetPoint(0), -2000, 0);
    ExpectNear(dim->GetPoint(1), -1000, 0);
    ExpectNear(dim->GetPoint(2), 0, 0);
    ExpectNear(dim->GetPoint(kDimLineStart), -2000, 0);
    EXPECT_EQ(dim->GetText(0), CString(u"b[D]"));
    EXPECT_EQ(dim->GetText(1), CString(u"a[D]"));
    EXPECT_NEAR(dim->GetTextOffsets()[1].x, -1.0, 1e-12);
    EXPECT_NEAR(dim->GetTextOffsets()[2].x, -2.0, 1e-12);
    EXPECT_EQ(dim->GetFocusPointID(), 2u);
    dim->SetFocusPointID(kDimTextHandle);
    dim->SetReverse(SRadian(0.0), GPoint2d(0, 0));
    EXPECT_EQ(dim->GetFocusPointID(), kDimTextHandle + 1);

    SetChain(dim, {0, 1000, 2000});
    EXPECT_TRUE(dim->SetAngle(SRadian(90.0), GPoint2d(0, 0)));
    ExpectNear(dim->GetPoint(2), 0, 2000);
    EXPECT_NEAR(dim->GetAngle().GetAngle(), 90.0, 1e-9);

    EXPECT_TRUE(dim->MoveBy(GPoint2d(10, 20)));
    ExpectNear(dim->GetPoint(kDimLineStart), 10, 20);

    SetChain(dim, {0, 1000, 2000});
    dim->Set({GPoint2d(0, 0), GPoint2d(1000, 300), GPoint2d(2000, 0)}, GPoint2d(0, 0), GPoint2d(2000, 0));
    dim->SetFocusPointID(1);
    dim->FixLines();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(dim->GetPoint(i).y, 300.0, 1e-9);
    dim->SetFocusPointID(kDimLine);
    dim->FixLines();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(dim->GetPoint(i).y, 0.0, 1e-9);
}

// ---- DXF, taking apart, clipping ----------------------------------------------------

namespace {

struct Dxf {
    explicit Dxf(double scale) {
        data.SetScale(scale);
        auto* style = new SDxfDimStyle(u"STANDARD", 2.5, 1.0, 2.5, 0.625);
        style->SetFitPos(0);
        data.GetTable(DXF_TABLE_DIMSTYLE)->Add(style);
    }
    SDxfBlock* Block(const CString& name) const { return data.GetBlock(name.GetString()); }
    SDxfData data;
};

}  // namespace

TEST_F(PlanStrDimTest, ExportWritesADimensionAndABlockPerSegment) {
    SetChain(dim, {0, 1000, 2000});
    Dxf dxf(0.02);
    dim->MakeDxfData(&dxf.data);
    ASSERT_EQ(dxf.data.GetSize(), 2);
    auto* d0 = dynamic_cast<SDxfDimension*>(dxf.data[0]);
    auto* d1 = dynamic_cast<SDxfDimension*>(dxf.data[1]);
    ASSERT_NE(d0, nullptr);
    ASSERT_NE(d1, nullptr);
    EXPECT_EQ(d0->GetType(), SDxfDimension::kRotated);
    const CString n0 = d0->GetBlock(), n1 = d1->GetBlock();
    EXPECT_EQ(n0.Left(2), CString(u"*D"));
    EXPECT_EQ(DimNumber(n1), DimNumber(n0) + 1);
    EXPECT_TRUE(d0->GetText().IsEmpty());
    EXPECT_EQ(d0->GetDimRatio(), 0.0);
    EXPECT_DOUBLE_EQ(d0->GetTextHeight(), 100.0);
    EXPECT_EQ(d0->GetLayer(), CString(u"寸法"));
    EXPECT_EQ(static_cast<int>(d0->GetColor()), 256);
    EXPECT_EQ(d1->GetStart().x, 1000.0);
    EXPECT_EQ(d1->GetPass().x, 2000.0);

    SDxfBlock* block = dxf.Block(n0);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->GetSize(), 6);
    int inserts = 0, lines = 0, texts = 0;
    for (int i = 0; i < block->GetSize(); ++i) {
        if (auto* ins = dynamic_cast<SDxfInsert*>((*block)[i])) {
            ++inserts;
            EXPECT_NEAR(ins->GetRatio().x, 30.0, 1e-9);
        }
        if (dynamic_cast<SDxfLine*>((*block)[i])) ++lines;
        if (auto* t = dynamic_cast<SDxfText*>((*block)[i])) {
            ++texts;
            EXPECT_EQ(t->GetText(), CString(u"1000"));
            EXPECT_DOUBLE_EQ(t->GetHeight(), 100.0);
            EXPECT_EQ(t->GetBase(), 0x201);
        }
    }
    EXPECT_EQ(inserts, 2);
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(texts, 1);

    // A drawing at half the scale: doubled coordinates, arrows and text,
    // and the measurement ratio.
    Dxf half(0.01);
    dim->Text(0, u"W=[D]");
    dim->SetShowTotal(true);
    dim->MakeDxfData(&half.data);
    ASSERT_EQ(half.data.GetSize(), 3);
    auto* e0 = dynamic_cast<SDxfDimension*>(half.data[0]);
    EXPECT_EQ(e0->GetText(), CString(u"W=<>"));
    EXPECT_DOUBLE_EQ(e0->GetTextHeight(), 200.0);
    EXPECT_DOUBLE_EQ(e0->GetDimRatio(), 0.5);
    EXPECT_EQ(e0->GetEnd().x, 2000.0);
    auto* total = dynamic_cast<SDxfDimension*>(half.data[2]);
    EXPECT_EQ(total->GetStart().x, 0.0);
    EXPECT_EQ(total->GetEnd().x, 4000.0);
    EXPECT_NEAR(total->GetPass().y, -500.0, 1e-9);  // on the total line
    SDxfBlock* halfBlock = half.Block(e0->GetBlock());
    ASSERT_NE(halfBlock, nullptr);
    EXPECT_NEAR(dynamic_cast<SDxfInsert*>((*halfBlock)[0])->GetRatio().x, 60.0, 1e-9);
}

TEST_F(PlanStrDimTest, ImportFromADimension) {
    Dxf dxf(0.02);
    // A rotated dimension over y = 0 with its line at y = 200, in the
    // drawing, and a new straight dimension in the layer to take it.
    const auto entity = [&dxf](double x1, double x2, double degrees) {
        auto* e = new SDxfDimension(GPoint3d(x1, 0, 0), GPoint3d(x2, 0, 0), GPoint3d(0, 200, 0), SRadian(degrees),
                                    GPoint3d(500, 230, 0), u"0", u"", SDxfColor(3));
        dxf.data.Add(e);
        return e;
    };
    const auto target = [this] {
        auto* d = new SPlanStrDim;
        layer->Add(d);
        return d;
    };
    // Rotation 180: the dimension turns to read along +X.
    SDxfDimension* turned = entity(1000, 0, 180.0);
    turned->SetText(u"<> mm");
    SPlanStrDim* d = target();
    ASSERT_TRUE(d->MakeDrawkit(turned));
    ASSERT_EQ(d->GetSize(), 2);
    ExpectNear(d->GetPoint(0), 0, 0);
    ExpectNear(d->GetPoint(1), 1000, 0);
    ExpectNear(d->GetPoint(kDimLineStart), 0, 200);
    ExpectNear(d->GetPoint(kDimLineEnd), 1000, 200);
    EXPECT_NEAR(d->GetAngle().GetAngle(), 0.0, 1e-9);
    EXPECT_EQ(d->GetText(0), CString(u"[D] mm"));
    EXPECT_DOUBLE_EQ(d->GetTextHeight(), 2.5 * 1.0 * 0.02);
    EXPECT_EQ(d->GetColor(), SPlanColor(SDxfColor(3)));
    // Fit 0 puts the text one gap off the line, whatever the entity said.
    EXPECT_NEAR(d->GetTextOffsets()[0].y, -0.02 * 0.625, 1e-12);

    // A style the drawing does not have: refused, nothing set.
    SDxfDimension* unknown = entity(0, 1000, 0.0);
    unknown->SetDimStyle(u"MISSING");
    SPlanStrDim* refused = target();
    EXPECT_FALSE(refused->MakeDrawkit(unknown));
    EXPECT_EQ(refused->GetSize(), 0);
}

TEST_F(PlanStrDimTest, TakingApart) {
    // Two points on the line: a line, a text and two dots.
    SetChain(dim, {0, 1000});
    const int before = layer->GetSize();
    SPArray<SPlanObject> parts = dim->TakeObjectApart();
    ASSERT_EQ(parts.GetSize(), 4);
    EXPECT_EQ(layer->GetSize(), before + 4);
    EXPECT_NE(dynamic_cast<SPlanLine*>(parts[0]), nullptr);
    auto* text = dynamic_cast<SPlanText*>(parts[1]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(0), CString(u"1000"));
    for (int i : {2, 3}) {
        auto* c = dynamic_cast<SPlanCircle*>(parts[i]);
        ASSERT_NE(c, nullptr);
        EXPECT_NEAR(c->GetRadius(0), 15.0, 1e-9);
    }
    // A point off the line adds its extension line.
    dim->Set({GPoint2d(0, -500), GPoint2d(1000, 0)}, GPoint2d(0, 0), GPoint2d(1000, 0));
    EXPECT_EQ(dim->TakeObjectApart().GetSize(), 5);

    // Four points: three two-point dimensions, the first from A.
    SetChain(dim, {0, 1000, 1500, 2500});
    dim->Text(1, u"x[D]");
    parts = dim->TakeObjectApart();
    ASSERT_EQ(parts.GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        auto* piece = dynamic_cast<SPlanStrDim*>(parts[i]);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->GetSize(), 2);
        EXPECT_EQ(piece->GetParent(), layer);
    }
    auto* second = dynamic_cast<SPlanStrDim*>(parts[1]);
    ExpectNear(dynamic_cast<SPlanStrDim*>(parts[0])->GetPoint(kDimLineStart), 0, 0);
    ExpectNear(second->GetPoint(kDimLineStart), 1000, 0);
    EXPECT_EQ(second->GetConvertText(0), CString(u"x500"));

    // With the total: the chain without it, and the total alone.
    SetChain(dim, {0, 1000, 2000});
    dim->SetShowTotal(true);
    parts = dim->TakeObjectApart();
    ASSERT_EQ(parts.GetSize(), 2);
    auto* chain = dynamic_cast<SPlanStrDim*>(parts[0]);
    auto* total = dynamic_cast<SPlanStrDim*>(parts[1]);
    ASSERT_NE(chain, nullptr);
    ASSERT_NE(total, nullptr);
    EXPECT_FALSE(chain->IsShowTotal());
    EXPECT_EQ(chain->GetSize(), 3);
    EXPECT_NE(chain->GetObjectID(), dim->GetObjectID());
    EXPECT_EQ(total->GetSize(), 2);
    ExpectNear(total->GetPoint(kDimLineStart), 0, -250);
    EXPECT_EQ(total->GetConvertText(0), CString(u"2000"));
    EXPECT_EQ(total->GetFocusPointID(), kDimLineEnd);
}

TEST_F(PlanStrDimTest, Clipping) {
    dim->Set({GPoint2d(0, 300), GPoint2d(1000, 300), GPoint2d(2000, 300)}, GPoint2d(0, 0), GPoint2d(2000, 0));
    SPArray<SPlanObject> out;
    const auto sheet = [](double x0, double y0, double x1, double y1) {
        return SRectangle(GPoint2d(x0, y0) * 0.02, GPoint2d(x1, y1) * 0.02, GVector2d(1.0, 0.0));
    };
    // No foot inside.
    EXPECT_FALSE(dim->Clipping(sheet(3000, -100, 4000, 100), out));
    EXPECT_EQ(out.GetSize(), 0);

    // Only the middle foot: one piece over all three points, the outer ones
    // on their feet, the middle one's extension cut at the border.
    ASSERT_TRUE(dim->Clipping(sheet(500, -100, 1500, 200), out));
    ASSERT_EQ(out.GetSize(), 1);
    auto* piece = dynamic_cast<SPlanStrDim*>(out[0]);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->GetParent(), layer);
    ASSERT_EQ(piece->GetSize(), 3);
    ExpectNear(piece->GetPoint(0), 0, 0);
    ExpectNear(piece->GetPoint(1), 1000, 200);
    ExpectNear(piece->GetPoint(2), 2000, 0);
    delete out[0];
    out.RemoveAll();

    // Feet 0 and 4 of five: two pieces, point 2 dropped.
    dim->Set({GPoint2d(0, 0), GPoint2d(1000, 0), GPoint2d(2000, 0), GPoint2d(3000, 0), GPoint2d(4000, 0)},
             GPoint2d(0, 0), GPoint2d(4000, 0));
    dim->Text(3, u"t3");
    SRectangle wide = sheet(-100, -100, 4100, 100);
    ASSERT_TRUE(dim->Clipping(wide, out));
    ASSERT_EQ(out.GetSize(), 1);  // every foot inside: a copy
    EXPECT_EQ(dynamic_cast<SPlanStrDim*>(out[0])->GetSize(), 5);
    delete out[0];
    out.RemoveAll();
    SPArray<SPlanObject> left, right;
    ASSERT_TRUE(dim->Clipping(sheet(-100, -100, 100, 100), left));
    ASSERT_TRUE(dim->Clipping(sheet(3900, -100, 4100, 100), right));
    ASSERT_EQ(left.GetSize(), 1);
    ASSERT_EQ(right.GetSize(), 1);
    auto* r = dynamic_cast<SPlanStrDim*>(right[0]);
    EXPECT_EQ(r->GetSize(), 2);
    ExpectNear(r->GetPoint(kDimLineStart), 3000, 0);
    EXPECT_EQ(r->GetText(0), CString(u"t3"));
    delete left[0];
    delete right[0];
}
