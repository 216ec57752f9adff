// The older formwork lists: their records and the finish layer list rebuilt
// from them.
#include <gtest/gtest.h>

#include "material/lists/oldfinish.h"
#include "material/lists/tests/oldfinish_golden.h"

namespace {

using liststest::Golden;

struct OldLists : ::testing::Test {
    SDecorationList target;
    // Formwork entries: ID 0 older kind 7, ID 1 kind 3, ID 2 kind 15, ID 3 a kind past the numbering.
    Golden Records(const std::vector<liststest::OldFinishType>& types, DWORD nextID = 9) {
        Golden g;
        liststest::OldLeadLists(g, {{0, 7}, {1, 3}, {2, 15}, {3, 40}});
        liststest::OldFinishTypes(g, nextID, types);
        return g;
    }
    bool Read(const Golden& g) {
        return liststest::Load(g, [&](CArchive& ar) { SDecoration1List3::LoadOld(ar, target); });
    }
    BYTE Cast(int row, int layer, int condition) const {
        return target[row]->GetLayer(layer)->GetConditionCast(condition);
    }
};

TEST_F(OldLists, LayersRunFromTheLowestLevelToTheCeilingSpace) {
    target.SetDefaultSettings();  // replaced entirely
    ASSERT_TRUE(Read(Records({{5, "A", 1, 1, {3000, 2500, 0, 0}, {}},
                              {6, "B", 3, 0, {0, 2800, 1800, 900}, {}}})));
    ASSERT_EQ(target.GetListSize(), 2);
    EXPECT_EQ(target.GetNextID(), 9u);
    const kivDecorationList& a = *target[0];
    EXPECT_EQ(a.GetListID(), 5u);
    EXPECT_EQ(a.GetName(), CStringW(u"A"));
    ASSERT_EQ(a.GetLayerSize(), 2);
    EXPECT_EQ(a.GetLayerHeight(0), 2500.0);
    EXPECT_EQ(a.GetLayerHeight(1), 3000.0);
    const kivDecorationList& b = *target[1];
    ASSERT_EQ(b.GetLayerSize(), 3);
    EXPECT_EQ(b.GetLayerHeight(0), 900.0);
    EXPECT_EQ(b.GetLayerHeight(1), 1800.0);
    EXPECT_EQ(b.GetLayerHeight(2), 2800.0);
    EXPECT_FALSE(a.IsDelete());
    EXPECT_FALSE(a.IsUpdate());
    EXPECT_FALSE(target.IsUpdate());
}

TEST_F(OldLists, EveryLayerGetsTheElevenConditions) {
    ASSERT_TRUE(Read(Records({{0, "A", 1, 0, {0, 2500, 0, 0}, {}}})));
    const kivDecorationList::Layer& l = *target[0]->GetLayer(0);
    EXPECT_EQ(l.GetCast(), 0);
    ASSERT_EQ(l.GetConditionSize(), 11);
    const struct {
        const char16_t* name;
        DWORD base, face;
    } want[] = {{u"除外", 0, 0x60},
                {u"壁側面(底面)", 0x4000, 0},
                {u"柱側面(底面)", 0x10, 0x6},
                {u"梁側面(底面)", 0x140, 0x6},
                {u"スラブ(階段)底", 0x11C00, 0x2},
                {u"スラブ(階段)側面", 0x11800, 0x4},
                {u"スラブ段差", 0x400, 0x4},
                {u"スラブ・柱・梁天端", 0x11D50, 0x1},
                {u"階段蹴上面", 0x10000, 0x10},
                {u"階段踏面", 0x10000, 0x8},
                {u"雑", 0x4, 0x4}};
    for (int i = 0; i < 11; ++i) {
        const kivDecorationList::Condition& c = *l.GetCondition(i);
        EXPECT_EQ(c.m_strName, CStringW(want[i].name)) << i;
        EXPECT_EQ(c.m_dwBaseParts, want[i].base) << i;
        EXPECT_EQ(c.m_dwFace, want[i].face) << i;
        EXPECT_EQ(c.m_Parts.GetSize(), 0) << i;
        EXPECT_EQ(c.m_dwForm, 0u) << i;
        EXPECT_EQ(c.m_byCast, 0) << i;  // every category value is "none"
    }
}

TEST_F(OldLists, CategoriesOfEachLevelGiveTheConditionKinds) {
    // Ceiling wall side (8) -> entry 0 (older 7); level-1 wall side (24+8) ->
    // entry 1 (older 3); level-1 slab top (24+3) -> entry 2 (older 15);
    // level-1 column side (24+9) names no entry; level-1 beam side (24+10) an
    // entry of a kind the older numbering lacks; level-3 misc (70+14) -> entry 0.
    ASSERT_TRUE(Read(Records({{0, "A", 1, 1, {3000, 2500, 0, 0}, {{8, 0}, {32, 1}, {27, 2}, {33, 77}, {34, 3}}},
                              {1, "B", 3, 0, {0, 2800, 1800, 900}, {{84, 0}}, 85}})));
    EXPECT_EQ(Cast(0, 1, 1), 11);  // ceiling layer (last)
    EXPECT_EQ(Cast(0, 0, 1), 4);   // level 1 layer
    EXPECT_EQ(Cast(0, 0, 7), 21);
    EXPECT_EQ(Cast(0, 0, 2), 0);
    EXPECT_EQ(Cast(0, 0, 3), 0);
    EXPECT_EQ(Cast(0, 1, 7), 0);
    EXPECT_EQ(Cast(1, 0, 10), 11);  // level 3 comes first
    EXPECT_EQ(Cast(1, 2, 10), 0);
}

TEST_F(OldLists, ShortOrInvalidRecordsAreHandled) {
    // Fewer category values than the conversion reads: the missing ones are none.
    ASSERT_TRUE(Read(Records({{0, "A", 2, 1, {1, 2, 3, 0}, {{8, 0}}, 10}})));
    EXPECT_EQ(Cast(0, 2, 1), 11);
    EXPECT_EQ(Cast(0, 0, 1), 0);
    // A level count outside one to three is refused.
    EXPECT_THROW(Read(Records({{0, "A", 4, 0, {}, {}}})), CArchiveException);
    EXPECT_THROW(Read(Records({{0, "A", 0, 1, {}, {}}})), CArchiveException);
    // Truncated anywhere: the archive's error.
    const liststest::Bytes all = Records({{0, "A", 1, 1, {}, {}}});
    for (size_t cut = 0; cut < all.size(); cut += 37) {
        const liststest::Bytes part(all.begin(), all.begin() + cut);
        EXPECT_THROW(liststest::Load(part, [&](CArchive& ar) { SDecoration1List3::LoadOld(ar, target); }),
                     CArchiveException)
            << cut;
    }
}

TEST_F(OldLists, FormworkEntriesReadBothNumberWidths) {
    Golden g;
    liststest::OldLeadLists(g, {{0, 7}, {1, 3}});
    SDecoration1List1_1 a;
    SDecoration1List1_2 b;
    SDecoration1List2_1 entries;
    SDecoration1List2_2 d;
    ASSERT_TRUE(liststest::Load(g, [&](CArchive& ar) {
        a.Serialize(ar);
        b.Serialize(ar);
        entries.Serialize(ar);
        d.Serialize(ar);
    }));
    ASSERT_EQ(entries.GetSize(), 2);
    EXPECT_EQ(entries.GetData(0)->m_fValue, 1.5f);
    EXPECT_EQ(entries.GetData(1)->m_fValue, 1.5f);
    EXPECT_EQ(entries.GetData(1)->m_Values.GetSize(), 2);
    EXPECT_EQ(entries.GetCast(0), 7u);
    EXPECT_EQ(entries.GetCast(1), 3u);
    EXPECT_EQ(entries.GetCast(kNoListID), 0u);
    EXPECT_EQ(d.GetSize(), 2);
    EXPECT_EQ(a.GetData(0)->m_dValue, 2.5);
    EXPECT_EQ(b.GetData(0)->m_dValue2, 2.0);
}

}  // namespace
