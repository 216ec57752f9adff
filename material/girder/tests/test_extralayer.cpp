// The legacy extra-thickness elements of columns and girders: a document
// holding them loads, they answer neutrally, and the first post-update
// removes them while their members stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "material/column/column.h"
#include "material/column/extracolumn.h"
#include "material/girder/extragirder.h"
#include "material/girder/tests/girder_test.h"
#include "material/lists/tests/lists_testenv.h"
#include "material/view/view.h"
#include "platform/core/exceptions.h"

using elementfixture::ElementBuilding;
using girdertest::V;
using liststest::Bytes;

namespace {

template <class T>
T* AddUnder(ElementBuilding& b, DWORD floor, DWORD parent) {
    auto* m = new T;
    m->m_dwFloorID = floor;
    m->m_dwParentID = parent;
    b.ms.Add(m);
    return m;
}

std::vector<std::string> Classes(const SMaterials& ms) {
    std::vector<std::string> v;
    for (int i = 0; i < ms.GetSize(); ++i) v.emplace_back(ms.GetDataByIndex(i)->GetRuntimeClass()->m_lpszClassName);
    return v;
}

}  // namespace

TEST(ExtraLayer, LegacyDocumentLoadsThenDropsItsLayers) {
    Bytes doc;
    {
        ElementBuilding b;
        auto* c = b.Add<SColumn>(b.f1, b.column);
        c->New(GPoint3d(0, 0, 3000));
        SGirder* g = girdertest::Put(b, b.f1, b.girderFull, {{0, 0, 3000}, {6000, 0, 3000}});
        AddUnder<SExtraColumn>(b, b.f1, c->GetMaterialID());
        AddUnder<SExtraGirder>(b, b.f1, g->GetMaterialID());
        doc = liststest::Store([&](CArchive& ar) { b.ms.Serialize(ar); });
    }
    ElementBuilding b;
    ASSERT_TRUE(liststest::Load(doc, [&](CArchive& ar) { b.ms.Serialize(ar); }));
    ASSERT_EQ(Classes(b.ms), (std::vector<std::string>{"SColumn", "SGirder", "SExtraColumn", "SExtraGirder"}));
    const SMaterial* layerC = b.ms.GetDataByIndex(2);
    const SMaterial* layerG = b.ms.GetDataByIndex(3);
    EXPECT_EQ(layerC->GetListName(), CStringW(u"\u5897\u6253(C1)"));
    EXPECT_EQ(layerG->GetListName(), CStringW(u"\u5897\u6253(G1)"));
    EXPECT_EQ(layerG->GetListSize(), CStringW(u"-"));
    EXPECT_EQ(layerC->GetBaseParts(), 0);
    b.ms.PostUpdateAll();
    EXPECT_EQ(Classes(b.ms), (std::vector<std::string>{"SColumn", "SGirder"}));
    auto* g = dynamic_cast<SGirder*>(b.ms.GetDataByIndex(1));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetLocalFrame().GetSize(), 2);
    g->MakeObject();
    EXPECT_NEAR(elementfixture::Volume(*g->GetObjectW(0)), 1.08e9, 1.0);
}

TEST(ExtraLayer, RecordIsTheElementPartAndVersion10) {
    ElementBuilding b;
    auto* layer = AddUnder<SExtraGirder>(b, b.f1, 0x7fffffffu);
    const Bytes element = liststest::Store([&](CArchive& ar) { layer->SMaterial::Serialize(ar); });
    Bytes want = element;
    for (BYTE x : {10, 0, 0, 0}) want.push_back(x);
    const Bytes got = liststest::Store([&](CArchive& ar) { layer->Serialize(ar); });
    EXPECT_EQ(got, want);
    // Any version number reads the same way.
    Bytes other = want;
    other[other.size() - 4] = 7;
    SExtraColumn back;
    ASSERT_TRUE(liststest::Load(other, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { back.Serialize(ar); }), want);
    const Bytes cut(want.begin(), want.end() - 2);
    SExtraGirder broken;
    EXPECT_THROW(liststest::Load(cut, [&](CArchive& ar) { broken.Serialize(ar); }), CArchiveException);
}

TEST(ExtraLayer, AnswersNeutrally) {
    ElementBuilding b;
    auto* layer = AddUnder<SExtraColumn>(b, b.f1, 0x7fffffffu);
    EXPECT_EQ(layer->GetListName(), CStringW(u"\u5897\u6253"));
    EXPECT_EQ(V(layer->GetMenuIDs(0)), (std::vector<DWORD>{32800, 32801, 32802, 32803, 32804, 32782, 32842, 32843}));
    EXPECT_EQ(layer->GetIDs(3, 5).GetSize(), 0);
    EXPECT_TRUE(layer->IsMakeObject(0));
    EXPECT_FALSE(layer->IsMakeObject(1));
    EXPECT_FALSE(layer->IsMaking() || layer->CancelDeleteList());
    EXPECT_EQ(layer->GetParentPointID(0), 0x7fffffffu);
    EXPECT_FALSE(layer->GetLine(0x1000000).IsLoop());
    EXPECT_EQ(layer->GetSlopeType(), 3);
    SView view;
    EXPECT_EQ(layer->IsHit(view, CPoint(0, 0)), 0x7fffffffu);
    EXPECT_FALSE(layer->IsHit(view, CRect(-1000, -1000, 1000, 1000)));
    EXPECT_EQ(layer->New(GPoint3d()), 0x7fffffffu);
    EXPECT_TRUE(layer->IsSide() && layer->IsConcrete());
    EXPECT_FALSE(layer->IsLid() || layer->IsBottom());
    layer->MakeObject();
    EXPECT_TRUE(layer->GetObjectW(0)->IsEmpty());
    layer->SetUpdate(false);
    EXPECT_EQ(layer->MoveTo(5, GPoint3d(), false), 5u);
    EXPECT_TRUE(layer->SMaterial::IsUpdate());
    layer->SetUpdate(false);
    EXPECT_TRUE(layer->SetRadius(0x1000000, 10));
    EXPECT_TRUE(layer->SMaterial::IsUpdate());
    EXPECT_TRUE(layer->SetListID(0x4444));
    EXPECT_NE(layer->GetListID(), 0x4444u);
    EXPECT_TRUE(layer->SetAngle(SRadian(30.0), GPoint3d()));
    EXPECT_NEAR(layer->GetAngle().GetRadian(), SRadian(30.0).GetRadian(), 1e-12);
}
