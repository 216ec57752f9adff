// Finish types: defaults, layers and their heights, conditions and which
// formwork kind a face receives, the list operations and the records.
#include <gtest/gtest.h>

#include "material/lists/list.h"
#include "material/lists/tests/lists_testenv.h"
#include "object/face.h"
#include "object/solid.h"

namespace {

using liststest::Golden;
using Row = kivDecorationList;

std::vector<double> Heights(const Row& r) {
    std::vector<double> v;
    for (int i = 0; i < r.GetLayerSize(); ++i) v.push_back(r.GetLayerHeight(i));
    return v;
}

struct Finishes : ::testing::Test {
    SDecorationList list;
    void SetUp() override { list.SetDefaultSettings(); }
    Row& Plain() { return *list.GetList(0); }
};

TEST_F(Finishes, DefaultsAreTheFirstThreeFormworkKinds) {
    ASSERT_EQ(list.GetListSize(), 3);
    EXPECT_EQ(list.GetName(0), CStringW(u"普通"));
    EXPECT_EQ(list.GetName(1), CStringW(u"打放"));
    EXPECT_EQ(list.GetName(2), CStringW(u"化粧"));
    EXPECT_EQ(list.GetNextID(), 3u);
    for (DWORD id = 0; id < 3; ++id) {
        const Row* r = list.GetList(id);
        ASSERT_EQ(r->GetLayerSize(), 1);
        EXPECT_EQ(r->GetLayer(0)->GetCast(), id);
        EXPECT_EQ(r->GetLayer(0)->GetConditionSize(), 11);
        EXPECT_FALSE(r->IsUpdate());
    }
    const Row::Layer* l = Plain().GetLayer(0);
    EXPECT_EQ(l->GetConditionName(7), CStringW(u"スラブ・梁・柱蓋"));
    EXPECT_TRUE(l->IsBasePartsSelected(7, 16));
    EXPECT_TRUE(l->IsFaceSelected(0, 6));
}

TEST_F(Finishes, LayersSplitTheirHeights) {
    Row& r = Plain();
    EXPECT_EQ(r.InsertLayer(9, false), 1);
    EXPECT_EQ(Heights(r), (std::vector<double>{0, 2400}));
    EXPECT_TRUE(r.IsUpdate());
    EXPECT_EQ(r.InsertLayer(9, false), 2);
    EXPECT_EQ(Heights(r), (std::vector<double>{0, 1200, 2400}));
    Row& other = *list.GetList(1);
    EXPECT_EQ(other.InsertLayer(0, true), 0);
    EXPECT_EQ(Heights(other), (std::vector<double>{0, 2400}));
    EXPECT_EQ(other.GetLayer(0)->GetConditionSize(), 11);
    EXPECT_EQ(other.GetLayer(1)->GetCast(), 1);
    r.InsertLayer(1, false);
    r.InsertLayer(1, false);
    EXPECT_EQ(r.GetLayerSize(), 5);
    EXPECT_EQ(r.InsertLayer(9, false), -1);
    EXPECT_EQ(r.CopyLayer(0, 1), -1);
    Row& bare = *list.GetList(2);
    while (bare.GetLayerSize() > 1) bare.RemoveLayer(0);
    EXPECT_FALSE(bare.RemoveLayer(0));
    bare.Initialize();  // no layers: the first goes in at 0
    EXPECT_EQ(bare.InsertLayer(5, false), 0);
    EXPECT_EQ(Heights(bare), std::vector<double>{0});
}

TEST_F(Finishes, HeightsStayOrderedAndStayWithPositionsWhenMoving) {
    Row& r = Plain();
    r.InsertLayer(9, false);
    r.InsertLayer(9, false);  // 0, 1200, 2400
    EXPECT_FALSE(r.SetLayerHeight(1, 2400));
    EXPECT_FALSE(r.SetLayerHeight(1, 0));
    ASSERT_TRUE(r.SetLayerHeight(1, 1000));
    ASSERT_TRUE(r.SetLayerHeight(2, 2000));
    r.GetLayer(0)->SetCast(5);
    r.GetLayer(1)->SetCast(6);
    r.GetLayer(2)->SetCast(7);
    EXPECT_EQ(r.MoveLayer(0, 9), 2);
    EXPECT_EQ(Heights(r), (std::vector<double>{0, 1000, 2000}));
    EXPECT_EQ(r.GetLayer(0)->GetCast(), 6);
    EXPECT_EQ(r.GetLayer(1)->GetCast(), 7);
    EXPECT_EQ(r.GetLayer(2)->GetCast(), 5);
    EXPECT_EQ(r.MoveLayer(2, 0), 0);
    EXPECT_EQ(r.GetLayer(0)->GetCast(), 5);
    EXPECT_EQ(r.MoveLayer(5, 0), -1);
    // A copied layer keeps the source's cast and conditions.
    r.GetLayer(1)->InsertCondition(u" only ", 0);
    const int at = r.CopyLayer(1, 9);
    ASSERT_EQ(at, 3);
    EXPECT_EQ(r.GetLayer(3)->GetCast(), 6);
    EXPECT_EQ(r.GetLayer(3)->GetConditionName(0), CStringW(u"only"));
}

TEST_F(Finishes, CopiedLayersKeepTheHeightsRising) {
    // Rows with their layer heights, the copy (from, to), and the heights
    // after it: inside the row the copy takes the height between its
    // neighbours, at the end the last height plus the source's thickness.
    struct Case {
        std::vector<double> before;
        int from, to;
        int at;
        std::vector<double> after;
    };
    const Case cases[] = {
        {{0, 1000}, 0, 9, 2, {0, 1000, 2000}},
        {{0, 1000}, 1, 9, 2, {0, 1000, 2000}},
        {{0, 1000}, 0, -1, 2, {0, 1000, 2000}},
        {{0}, 0, 9, 1, {0, 2400}},
        {{0, 3000}, 0, 9, 2, {0, 3000, 6000}},
        {{0, 1000, 3000}, 1, 9, 3, {0, 1000, 3000, 5000}},
        {{0, 1000, 3000}, 2, 1, 1, {0, 500, 1000, 3000}},
        {{0, 1000, 3000}, 2, 0, 0, {0, 500, 1000, 3000}},
    };
    for (const Case& c : cases) {
        Row& r = Plain();
        while (r.GetLayerSize() > 1) r.RemoveLayer(r.GetLayerSize() - 1);
        for (size_t i = 1; i < c.before.size(); ++i) r.InsertLayer(9, false);
        for (size_t i = c.before.size(); i-- > 1;) ASSERT_TRUE(r.SetLayerHeight(static_cast<int>(i), c.before[i]));
        ASSERT_EQ(Heights(r), c.before);
        r.GetLayer(c.from)->SetCast(7);
        EXPECT_EQ(r.CopyLayer(c.from, c.to), c.at) << c.from << " -> " << c.to;
        EXPECT_EQ(Heights(r), c.after) << c.from << " -> " << c.to;
        EXPECT_EQ(r.GetLayer(c.at)->GetCast(), 7);
    }
}

TEST_F(Finishes, ConditionsPickTheFormworkKind) {
    Row::Layer& l = *Plain().GetLayer(0);
    l.SetCast(3);
    // Opening reveals are excluded first (cast 0), slab bottoms by the fifth.
    EXPECT_EQ(l.GetAgreementCast(11, 3, 5, 0), 0);
    ASSERT_TRUE(l.SetConditionCast(4, 9));
    EXPECT_EQ(l.GetAgreementCast(11, 3, 1, 0), 9);
    EXPECT_EQ(l.GetAgreementCast(20, 3, 1, 0), 3);  // nothing matches: the layer's cast
    EXPECT_EQ(l.GetAgreementCast(kNoListID, 3, 1, 0), 0);  // "壁側(底)面" matches any face then
    EXPECT_FALSE(l.SetConditionCast(4, 22));
    EXPECT_FALSE(l.SetCast(22));
    EXPECT_FALSE(l.SelectBaseParts(0, 27, true));
    EXPECT_FALSE(l.SelectParts(0, 128, true));
    EXPECT_FALSE(l.SelectFace(0, 7, true));
    EXPECT_FALSE(l.SelectForm(99, 1, true));

    Row::Condition any;
    EXPECT_TRUE(any.Agreement(3, 4, 5, 1));
    any.SelectParts(40, true);
    any.SelectParts(41, true);
    any.SelectParts(40, true);
    EXPECT_EQ(any.m_Parts.GetSize(), 2);
    EXPECT_FALSE(any.Agreement(3, 4, 5, 1));
    EXPECT_TRUE(any.Agreement(3, 41, 5, 1));
    EXPECT_TRUE(any.Agreement(3, kNoListID, 5, 1));
    any.SelectParts(40, false);
    EXPECT_FALSE(any.IsPartsSelected(40));
}

TEST_F(Finishes, FacesWithoutASolidTakeTheLayerCast) {
    Row::Layer& l = *Plain().GetLayer(0);
    l.SetCast(4);
    l.SetConditionCast(1, 8);  // walls
    SFace loose(nullptr);
    loose.m_type = 2;
    EXPECT_EQ(l.GetAgreementCast(&loose), 4);
    SObject wall;
    wall.m_baseParts = 14;
    SFace face(&wall);
    face.m_type = 2;
    EXPECT_EQ(l.GetAgreementCast(&face), 8);
    EXPECT_EQ(l.GetAgreementCast(static_cast<const SFace*>(nullptr)), 4);
}

TEST_F(Finishes, ListOperations) {
    DWORD id = 0;
    ASSERT_TRUE(list.InsertList(id, u" 特殊 ", 1));
    EXPECT_EQ(id, 3u);
    EXPECT_EQ(list[1]->GetName(), CStringW(u"特殊"));
    EXPECT_TRUE(list.IsUpdate(id));
    EXPECT_FALSE(list.InsertList(id, u"  ", kNoListID));
    EXPECT_FALSE(list.InsertList(id, u"x", 99));
    ASSERT_TRUE(list.RemoveList(0));
    EXPECT_FALSE(list.InsertList(id, u"普通", kNoListID));  // a deleted row still holds its name
    EXPECT_TRUE(list.SetName(1, u"打放"));
    EXPECT_FALSE(list.SetName(1, u"化粧"));
    EXPECT_FALSE(list.SetName(1, u" "));
    ASSERT_TRUE(list.CopyTo(DWORD(2), kNoListID));
    ASSERT_TRUE(list.CopyTo(DWORD(2), kNoListID));
    EXPECT_EQ(list.GetName(4), CStringW(u"化粧(1)"));
    EXPECT_EQ(list.GetName(5), CStringW(u"化粧(2)"));
    EXPECT_FALSE(list.IsUpdate(5));
    EXPECT_EQ(list.GetList(5)->GetLayer(0)->GetCast(), 2);
    // Release keeps deferred deletions; Remove purges them.
    list.ReleaseUpdate();
    EXPECT_FALSE(list.IsUpdate());
    EXPECT_TRUE(list.IsDelete(0));
    list.Remove();
    EXPECT_EQ(list.GetList(0), nullptr);
    ASSERT_TRUE(list.MoveTo(5, 1));
    EXPECT_EQ(list[1]->GetListID(), 5u);
    list.Sort();
    EXPECT_EQ(list[0]->GetName(), CStringW(u"化粧"));
}

// One row "A" (ID 7) with one layer at 100 of cast 2 and one condition "c"
// of cast 1, base parts bit 4, face bit 2, form 0, parts 40 and 41.
Golden FinishRecord() {
    return Golden()
        .u32(10).u32(8).count(1)
        .u32(7).text("A").count(1)
        .f64(100).u8(2).count(1)
        .text("c").u8(1).u32(0x10).u32(0x4).u32(0).count(2).u8(40).u8(41);
}

TEST(SDecorationList, RecordRoundTripsByteForByte) {
    SDecorationList read;
    ASSERT_TRUE(liststest::Load(FinishRecord(), [&](CArchive& ar) { read.Serialize(ar); }));
    const Row* r = read.GetList(7);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetLayer(0)->GetAgreementCast(4, 41, 2, 0), 1);
    EXPECT_EQ(r->GetLayer(0)->GetAgreementCast(4, 42, 2, 0), 2);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { read.Serialize(ar); }), FinishRecord().get());
    liststest::Bytes other = FinishRecord();
    other[0] = 9;  // other versions read the same layout
    SDecorationList again;
    EXPECT_TRUE(liststest::Load(other, [&](CArchive& ar) { again.Serialize(ar); }));
    EXPECT_EQ(again.GetListSize(), 1);
}

TEST(SDecorationList, TemplateBodyIsTheLayers) {
    SDecorationList list;
    list.SetDefaultSettings();
    Row& r = *list.GetList(1);
    const liststest::Bytes body = liststest::Store([&](CArchive& ar) { r.OnSaveTemplate(ar); });
    const liststest::Bytes head = Golden().u32(10).count(1).f64(0).u8(1).count(11);
    ASSERT_GT(body.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), body.begin()));
    Row& target = *list.GetList(0);
    ASSERT_TRUE(liststest::Load(body, [&](CArchive& ar) { target.OnLoadTemplate(ar); }));
    EXPECT_EQ(target.GetLayer(0)->GetCast(), 1);
    EXPECT_EQ(target.GetName(), CStringW(u"普通"));
    EXPECT_TRUE(target.IsUpdate());
    EXPECT_EQ(target.GetExtendName(), CStringW(u".dec.kivt"));
}

}  // namespace
