// Stock of plan parts: filling from one document, pasting into another
// document or into a layer with line types, styles and layers matched by name.
#include <gtest/gtest.h>

#include "drawkit/plan/document.h"
#include "drawkit/plan/hatching.h"
#include "drawkit/plan/layer.h"
#include "drawkit/plan/linetype.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/style.h"
#include "drawkit/plan/text.h"

namespace {

int CountLineTypes(const SDrawkit& d, const char16_t* name) {
    int n = 0;
    for (int i = 0; i < d.GetLineTypes().GetSize(); ++i)
        if (static_cast<const SPlanLineType*>(d.GetLineTypes()[i])->GetName() == CString(name)) ++n;
    return n;
}

// A source document: a layer "壁" (dashed, Blue, scale 0.5, not printed,
// default type 3) with two dashed lines and a text of style "細字".
struct Source {
    Source() : doc(SFormType(), 0.02) {
        doc.AddLineType(new SPlanLineType(CString(u"実線"), 0, 0.0, CString()));
        dash = doc.AddLineType(new SPlanLineType(CString(u"破線"), 1, 4.0, CString()));
        dot = doc.AddLineType(new SPlanLineType(CString(u"点線"), 1, 2.0, CString()));
        style = doc.AddStyle(new SPlanStyle(CString(u"細字"), CString(u"ＭＳ 明朝"), false));
        layer = new SPlanLayer(CString(u"壁"), dash, SPlanColor::Blue);
        layer->SetScale(0.5);
        layer->SetPrint(false);
        layer->SetDefaultType(3);
        doc.Add(layer);
        for (int i = 0; i < 2; ++i) {
            lines[i] = new SPlanLine(GPoint2d(0, i), GPoint2d(5, i), dot, SPlanColor());
            layer->Add(lines[i]);
        }
        text = new SPlanText(CString(u"A"), GPoint2d(1, 1), 2.0, 0, SRadian(), kPlanNoID, SPlanColor());
        text->SetStyleID(style);
        layer->Add(text);
        objects.Add(lines[0]);
        objects.Add(lines[1]);
        objects.Add(text);
    }
    SDrawkit doc;
    DWORD dash, dot, style;
    SPlanLayer* layer;
    SPlanLine* lines[2];
    SPlanText* text;
    SPArray<SPlanObject> objects;
};

}  // namespace

TEST(PlanStock, Filling) {
    Source s;
    SPlanStockData stock;
    SPArray<SPlanObject> none;
    stock.Setup(none, 0);
    EXPECT_FALSE(stock.IsStock());
    EXPECT_EQ(stock.GetCurrentIndex(), 0);

    stock.Setup(s.objects, s.lines[1]->GetObjectID());
    ASSERT_TRUE(stock.IsStock());
    EXPECT_EQ(stock.GetCurrentIndex(), 1);
    ASSERT_EQ(stock.m_Objects.GetSize(), 3);
    EXPECT_EQ(stock.m_Objects[0]->GetObjectID(), kPlanNoID);  // unnumbered copies
    EXPECT_EQ(stock.m_Layers[2].name, CString(u"壁"));
    // The lines' own type, then the layer's (shown for the text).
    ASSERT_EQ(stock.m_LineTypes.GetSize(), 2);
    EXPECT_EQ(stock.m_LineTypes[0]->GetName(), CString(u"点線"));
    EXPECT_EQ(stock.m_LineTypes[1]->GetName(), CString(u"破線"));
    ASSERT_EQ(stock.m_Styles.GetSize(), 1);
    EXPECT_EQ(stock.m_Styles[0]->GetName(), CString(u"細字"));

    stock.Setup(none, 0);  // an empty array leaves the stock as it was
    EXPECT_EQ(stock.m_Objects.GetSize(), 3);
    stock.Setup(s.objects, 12345);
    EXPECT_EQ(stock.GetCurrentIndex(), 0x7FFFFFFF);
}

TEST(PlanStock, PastingIntoADocument) {
    Source s;
    SPlanStockData stock;
    stock.Setup(s.objects, kPlanNoID);

    SDrawkit target(SFormType(), 0.02);
    target.AddLineType(new SPlanLineType(CString(u"x"), 0, 0.0, CString()));
    const DWORD existingDot = target.AddLineType(new SPlanLineType(CString(u"点線"), 1, 2.0, CString()));
    const SArray<DWORD> ids = stock.CopyData(&target);
    ASSERT_EQ(ids.GetSize(), 3);
    EXPECT_EQ(CountLineTypes(target, u"点線"), 1);  // reused
    EXPECT_EQ(CountLineTypes(target, u"破線"), 1);  // added once
    SPlanLayer* layer = target.GetLayer(CString(u"壁"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetLineTypeID(), target.GetLineTypeID(u"破線"));
    EXPECT_EQ(layer->GetColor(), SPlanColor(SPlanColor::Blue));
    EXPECT_DOUBLE_EQ(layer->GetOwnScale(), 0.5);
    EXPECT_FALSE(layer->IsPrint());
    EXPECT_TRUE(layer->IsShow());
    EXPECT_EQ(layer->GetDefaultType(), 3);
    ASSERT_EQ(layer->GetSize(), 3);
    EXPECT_EQ((*layer)[0]->GetObjectID(), ids[0]);
    EXPECT_EQ((*layer)[0]->GetLineTypeID(), existingDot);
    EXPECT_EQ((*layer)[0]->GetPoint(0), GPoint2d(0, 0));
    const DWORD newStyle = target.GetStyleID(u"細字");
    ASSERT_NE(newStyle, kPlanNoID);
    EXPECT_EQ(static_cast<SPlanText*>((*layer)[2])->GetStyleID(), newStyle);

    // A second paste reuses the layer and tables and numbers anew.
    const int layers = target.GetSize();
    const SArray<DWORD> again = stock.CopyData(&target);
    EXPECT_EQ(target.GetSize(), layers);
    EXPECT_EQ(layer->GetSize(), 6);
    EXPECT_EQ(CountLineTypes(target, u"破線"), 1);
    EXPECT_EQ(target.GetStyleID(u"細字"), newStyle);
    for (INT_PTR i = 0; i < again.GetSize(); ++i)
        for (INT_PTR k = 0; k < ids.GetSize(); ++k) EXPECT_NE(again[i], ids[k]);
}

TEST(PlanStock, PastingIntoALayer) {
    Source s;
    SPlanStockData stock;
    stock.Setup(s.objects, kPlanNoID);
    SDrawkit target(SFormType(), 0.02);
    auto* layer = new SPlanLayer(CString(u"other"), kPlanNoID, SPlanColor::Red);
    target.Add(layer);
    stock.CopyData(layer);
    EXPECT_EQ(layer->GetSize(), 3);
    EXPECT_EQ(target.GetLayer(CString(u"壁")), nullptr);  // layer entries are not looked at
    EXPECT_EQ(target.GetSize(), 1);
}

TEST(PlanStock, HatchLineTypes) {
    Source s;
    auto* hatch = new SPlanHatching(kPlanNoID, SPlanColor());
    hatch->SetSubCount(1);
    hatch->SetSubLineTypeID(s.dash);
    s.layer->Add(hatch);
    auto* unused = new SPlanHatching(kPlanNoID, SPlanColor());
    unused->SetSubLineTypeID(s.dot);  // setting 0: not stocked
    s.layer->Add(unused);
    SPArray<SPlanObject> objects;
    objects.Add(hatch);
    objects.Add(unused);
    SPlanStockData stock;
    stock.Setup(objects, kPlanNoID);
    ASSERT_EQ(stock.m_LineTypes.GetSize(), 1);
    EXPECT_EQ(stock.m_LineTypes[0]->GetName(), CString(u"破線"));
    SDrawkit target(SFormType(), 0.02);
    target.AddLineType(new SPlanLineType(CString(u"first"), 0, 0.0, CString()));
    stock.CopyData(&target);
    SPlanLayer* layer = target.GetLayer(CString(u"壁"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(static_cast<SPlanHatching*>((*layer)[0])->GetSubLineTypeID(), target.GetLineTypeID(u"破線"));
    // An unstocked hatch line type names nothing rather than the target's first line type.
    EXPECT_EQ(static_cast<SPlanHatching*>((*layer)[1])->GetSubLineTypeID(), kPlanNoID);
}
