#include <gtest/gtest.h>

#include "drawkit/plan/document.h"
#include "drawkit/plan/tests/plan_bytes.h"

using plantest::Bytes;
using plantest::Rec;

namespace {

// "壁" in code page 932.
const std::string kWallCp932 = "\x95\xc7";

Bytes LayerRecord(int version) {
    Rec r;
    r.base(3, 4, 1).i32(11).u16(0);  // no children
    r.i32(version).str(kWallCp932).f64(0.01);
    if (version >= 12) r.i32(5);
    if (version >= 11) r.i32(13);
    return r.bytes;
}

TEST(PlanLayer, StoredRecordWithCp932Name) {
    // Read, then written again byte for byte.
    SPlanLayer free(CString(u"壁"), 4, SPlanColor::Red);
    plantest::Load(LayerRecord(12), [&](CArchive& ar) { free.Serialize(ar); });
    EXPECT_EQ(free.GetName(), CString(u"壁"));
    EXPECT_EQ(free.GetObjectID(), 3u);
    EXPECT_DOUBLE_EQ(free.GetOwnScale(), 0.01);
    EXPECT_EQ(free.GetDefaultType(), 5);
    EXPECT_EQ(free.GetFlags(), 13);
    EXPECT_EQ(plantest::Store([&](CArchive& ar) { free.Serialize(ar); }), LayerRecord(12));
}

TEST(PlanLayer, OlderRecordsKeepDefaults) {
    SPlanLayer v11;
    plantest::Load(LayerRecord(11), [&](CArchive& ar) { v11.Serialize(ar); });
    EXPECT_EQ(v11.GetDefaultType(), 0x7fffffff);
    EXPECT_EQ(v11.GetFlags(), 13);
    SPlanLayer v10;
    plantest::Load(LayerRecord(10), [&](CArchive& ar) { v10.Serialize(ar); });
    EXPECT_EQ(v10.GetDefaultType(), 0x7fffffff);
    EXPECT_EQ(v10.GetFlags(), 7);
    EXPECT_EQ(v10.GetName(), CString(u"壁"));
}

TEST(PlanLayer, ConstructorsColourAndFlags) {
    EXPECT_EQ(SPlanLayer(3, SPlanColor::Red).GetColor(), SPlanColor(SPlanColor::White));
    EXPECT_EQ(SPlanLayer(CString(u"a"), 3, SPlanColor::Red).GetColor(), SPlanColor(SPlanColor::Red));
    EXPECT_EQ(SPlanLayer(CString(u"a"), 3, SPlanColor::ByParent).GetColor(), SPlanColor(SPlanColor::White));
    EXPECT_EQ(SPlanLayer().GetColor(), SPlanColor(SPlanColor::White));

    SPlanLayer layer;
    EXPECT_EQ(layer.GetFlags(), 7);
    layer.SetShow(false);
    EXPECT_FALSE(layer.IsShow());
    EXPECT_FALSE(layer.IsSelect());  // hidden layers are not selectable
    EXPECT_TRUE(layer.IsPrint());
    layer.SetSelect(true);
    EXPECT_TRUE(layer.IsShow());  // selectable layers are shown
    layer.SetSelect(false);
    EXPECT_TRUE(layer.IsShow());
    layer.SetPrint(false);
    layer.SetShowKeyplan(true);
    EXPECT_EQ(layer.GetFlags(), 1 | 8);

    EXPECT_FALSE(layer.SetColor(SPlanColor::ByLayer));
    EXPECT_TRUE(layer.SetColor(SPlanColor::Gray));
    EXPECT_FALSE(layer.SetName(CString()));
    EXPECT_TRUE(layer.SetName(CString(u"x")));
}

TEST(PlanLayer, ScaleFollowsTheDocumentNearZero) {
    SDrawkit doc(SFormType(), 0.05);
    auto* layer = new SPlanLayer;
    doc.Add(layer);
    EXPECT_DOUBLE_EQ(layer->GetScale(), 0.05);
    for (double bad : {-1.0, 0.00005, 100.5}) EXPECT_FALSE(layer->SetScale(bad)) << bad;
    EXPECT_TRUE(layer->SetScale(0.0001));  // taken, yet within the tolerance of "follow the document"
    EXPECT_DOUBLE_EQ(layer->GetScale(), 0.05);
    EXPECT_TRUE(layer->SetScale(0.0002));
    EXPECT_DOUBLE_EQ(layer->GetScale(), 0.0002);
    EXPECT_TRUE(layer->SetScale(100.0));
    EXPECT_TRUE(layer->SetScale(0.0));
    EXPECT_DOUBLE_EQ(layer->GetScale(), 0.05);
    // A stored scale within the tolerance of zero follows the document too.
    plantest::Load(Rec().base(1, 1, 7).i32(11).u16(0).i32(12).str("a").f64(0.00005).i32(0).i32(7).bytes,
                   [&](CArchive& ar) { layer->Serialize(ar); });
    EXPECT_DOUBLE_EQ(layer->GetScale(), 0.05);
}

TEST(PlanLayer, StockSnapshotAndGroupList) {
    SPlanLayer layer(CString(u"壁"), 9, SPlanColor::Blue);
    layer.SetScale(0.5);
    kivPlanStockLayer snap(&layer);
    EXPECT_EQ(snap.name, CString(u"壁"));
    EXPECT_EQ(snap.lineTypeID, 9u);
    EXPECT_EQ(snap.color, SPlanColor(SPlanColor::Blue));
    EXPECT_DOUBLE_EQ(snap.scale, 0.5);
    EXPECT_EQ(snap.flags, 7);
    SPlanStockData stock;
    EXPECT_FALSE(stock.IsStock());
    stock.m_Layers.Add(snap);
    stock.m_Objects.Add(new SPlanObject());  // the stock owns and frees it
    EXPECT_TRUE(stock.IsStock());
    EXPECT_EQ(stock.m_Layers[0], snap);

    SDrawkit doc;
    EXPECT_EQ(doc.GetGroupList()->GetShowLineTypeID(), kPlanNoID);
    doc.AddLineType(new SPlanLineType(CString(u"solid"), 0, 0.0, CString()));
    doc.AddLineType(new SPlanLineType(CString(u"dash"), 1, 4.0, CString()));
    EXPECT_EQ(doc.GetGroupList()->GetShowLineTypeID(), 0u);
    EXPECT_EQ(doc.GetGroupList()->GetLayer(), doc.GetGroupList());
}

}  // namespace
