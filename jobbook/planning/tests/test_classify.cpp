#include <gtest/gtest.h>

#include "jobbook/planning/classify.h"
#include "jobbook/planning/tables.h"
#include "jobbook/planning/tests/planning_test.h"

using planningtest::Bytes;
using planningtest::Load;
using planningtest::Store;

namespace {
constexpr int kAny = 0x7fffffff;
using Content = SModuleClassify::ClassifyContent;

SModuleFaceCodes Codes(int cast, int parts, int faceType, int form) {
    SModuleFaceCodes f;
    f.cast = cast;
    f.parts = parts;
    f.faceType = faceType;
    f.form = form;
    return f;
}
}  // namespace

TEST(ModuleClassifyList, DefaultClassification) {
    SModuleClassifyList list;
    list.Initialize();
    ASSERT_EQ(list.GetSize(), 22);
    const char16_t* names[22] = {u"普通型枠", u"打放型枠", u"化粧型枠", u"本実型枠", u"リブ打放", u"特殊型枠",
                                 u"片面型枠", u"片面打放型枠", u"片面化粧型枠", u"開口小口", u"ミゾ", u"曲面",
                                 u"円柱", u"円すい", u"球面", u"ねじれ面", u"殺し型枠", u"デッキ",
                                 u"PC", u"ラス型枠", u"鋼製型枠", u"山留面"};
    for (int i = 0; i < 22; ++i) EXPECT_EQ(list.GetClassifyName(i), CString(names[i])) << i;
    EXPECT_EQ(list.GetClassifyName(22), CString());
    SArray<unsigned long> ids;
    ASSERT_EQ(list.GetLayoutInfoIDs(ids), 3);
    EXPECT_EQ(list.GetLayoutInfoName(1), CString(u"一般共通"));
    EXPECT_EQ(list.GetNextLayoutInfoID(), 3u);

    EXPECT_EQ(*list[0], [] {
        SModuleClassify c(u"普通型枠", kAny, kAny, kAny, kAny);
        c.SetData(Content(true, 1, 1, 1, 1, true, 1, 1, 1, 1, false, 0),
                  Content(true, 10, 5, 2, 0, true, 15, 8, 3, 0, true, 1),
                  Content(true, 10, 5, 2, 0, true, 15, 8, 3, 0, true, 1));
        return c;
    }());
    EXPECT_EQ(list[18]->GetConditions().GetSize(), 7);
    EXPECT_EQ(list[18]->GetLayoutInfoID(2), static_cast<DWORD>(kAny));
    EXPECT_EQ(list[16]->GetDurability(1, 2, 0), 0);  // stored as listed
    EXPECT_EQ(list[16]->GetDurability(1, 3, 3), 1);
    EXPECT_FALSE(list[17]->IsPlywoodUsed(0));

    struct Case {
        SModuleFaceCodes face;
        int index;
    } cases[] = {{Codes(1, 1, 2, 1), 12},   {Codes(1, 2, 2, 0), 1},  {Codes(0, 2, 2, 0), 0},
                 {Codes(15, 3, 1, 0), 17},  {Codes(17, 3, 1, 0), 19}, {Codes(18, 3, 1, 0), 20},
                 {Codes(0, 12, 1, 0), 18},  {Codes(12, 5, 2, 0), 21}, {Codes(0, 5, 5, 0), 9}};
    for (const Case& c : cases) EXPECT_EQ(list.GetClassify(c.face), c.index) << c.face.cast << "/" << c.face.parts;

    // The rule of a layout: class 0 above ground uses the general tree.
    SModuleClassify* cls = nullptr;
    SModuleLayoutInfo* rule = nullptr;
    SModuleLayoutFace slab;
    slab.faceType = 1;
    slab.parts = 3;
    ASSERT_TRUE(list.GetClassify(cls, rule, 0, 2, slab));
    EXPECT_EQ(cls, list[0]);
    EXPECT_EQ(rule, (*list.GetLayoutInfo(1)->GetData()[1])[0]);
    EXPECT_FALSE(list.GetClassify(cls, rule, 18, 2, slab));  // no rule tree
    EXPECT_FALSE(list.GetClassify(cls, rule, kAny, 2, slab));
    EXPECT_FALSE(list.GetClassify(cls, rule, 40, 2, slab));

    // A table of pipe type 6 gives the steel tube and the batten.
    SPipeInfo pipes;
    pipes.Initialize();
    pipes.UseType(8, false);
    pipes.UseType(6, true);
    SModuleClassifyList tube;
    tube.Initialize(&pipes, 7);
    EXPECT_EQ(tube.GetLayoutInfo(0)->GetJoistRange().type, 6);
    EXPECT_EQ((*tube.GetLayoutInfo(0)->GetData()[1])[0]->GetSleeperRange().type, 5);
    EXPECT_EQ((*tube.GetLayoutInfo(0)->GetData()[1])[0]->GetPlywoodSize(), 2);
}

TEST(ModuleClassify, ConditionsAndMatching) {
    SModuleClassify c(u"x", 1, kAny, kAny, kAny);
    EXPECT_FALSE(c.RemoveCondition(0));  // the last one stays
    EXPECT_EQ(c.AddCondition(kAny, 3, kAny, kAny), 1);
    EXPECT_THROW(c.RemoveCondition(5), CInvalidArgException);
    EXPECT_TRUE(c.RemoveCondition(0));
    EXPECT_TRUE(c.Agreement(9, 3, 1, 0));
    EXPECT_FALSE(c.Agreement(1, 2, 1, 0));
    const SModuleClassify empty;
    EXPECT_TRUE(empty.Agreement(Codes(1, 2, 3, 4)));
    EXPECT_FALSE(empty.Agreement(1, 2, 3, 4));

    SModuleClassify other(u"y", 5, kAny, kAny, kAny);
    other = c;  // name and contents only
    EXPECT_EQ(other.GetName(), CString(u"x"));
    EXPECT_EQ(other.GetConditions()[0].cast, 5);
    EXPECT_TRUE(other != c);
    EXPECT_TRUE(SModuleClassify(c) == c);
}

TEST(ModuleClassify, Durabilities) {
    SModuleClassify c(u"x", kAny, kAny, kAny, kAny);  // above ground: plywood 5/1/1/0
    Content& none = const_cast<Content&>(c.GetContent(1));  // basement: plywood 5/3/1/0
    EXPECT_FALSE(none.SetDurabilityPlywood(2, 4));
    EXPECT_TRUE(none.SetDurabilityPlywood(2, 2));
    EXPECT_FALSE(none.SetDurabilityPlywood(3, 3));
    EXPECT_FALSE(none.SetDurabilityPlywood(0, 0));
    EXPECT_TRUE(none.SetDurabilityPlywood(3, 0));
    EXPECT_FALSE(none.SetDurabilityPlywood(4, 1));
    EXPECT_FALSE(none.SetDurabilityPlywood(0, 256));
    EXPECT_EQ(c.GetDurabilityText(1, 2), CString(u"新5,良3,並2"));
    EXPECT_FALSE(c.SetDurability(1, 2, 3, 3));  // rank 2 holds 2
    EXPECT_TRUE(c.SetDurability(1, 2, 3, 1));
    EXPECT_FALSE(c.SetDurability(1, 4, 0, 1));
    EXPECT_TRUE(c.SetDurability(1, 0, 1, 6));
    EXPECT_EQ(c.GetDurability(1, 0, 1), 6);
    EXPECT_EQ(c.GetDurability(1, 1, 0), 100);
    EXPECT_EQ(c.GetDurability(1, 4, 0), 10);
    EXPECT_EQ(c.GetDurability(1, 5, 0), 0);

    SModuleClassify old(u"o", kAny, kAny, kAny, kAny);
    old.SetData(Content(true, 0, 0, 0, 1, false, 0, 0, 0, 0, true, 0), Content(), Content());
    EXPECT_EQ(old.GetDurabilityText(0, 3), CString(u"古1"));
    EXPECT_EQ(old.GetDurabilityText(0, 0), CString(u"-"));
    EXPECT_EQ(old.GetDurabilityText(0, 1), CString(u"○"));
    EXPECT_EQ(old.GetDurabilityText(1, 2), CString(u"-"));
    EXPECT_EQ(old.GetDurabilityText(1, 1), CString(u"-"));
    EXPECT_EQ(old.GetDurabilityText(0, 4), CString());
}

TEST(ModuleClassifyList, EditingClassesAndRoots) {
    SModuleClassifyList list;
    list.Initialize();
    SModuleClassify* second = list[2];
    EXPECT_TRUE(list.MoveClassify(2, 3));
    EXPECT_TRUE(list.MoveClassify(2, 2));
    EXPECT_EQ(list[2], second);
    EXPECT_FALSE(list.MoveClassify(22, 0));
    EXPECT_FALSE(list.MoveClassify(0, 23));
    SModuleClassify* first = list[0];
    EXPECT_TRUE(list.MoveClassify(0, 22));
    EXPECT_EQ(list[21], first);
    EXPECT_EQ(list.GetClassify(Codes(0, 2, 2, 0)), 21);
    EXPECT_THROW(list.RemoveClassify(22), CInvalidArgException);
    while (list.GetSize() > 1) EXPECT_TRUE(list.RemoveClassify(0));
    EXPECT_FALSE(list.RemoveClassify(0));

    EXPECT_EQ(list.AddLayoutInfo(u"一般共通"), nullptr);
    auto* mine = list.AddLayoutInfo(u"mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->GetID(), 3u);
    EXPECT_EQ(mine->GetOwner(), &list);
    EXPECT_TRUE(list.SetLayoutInfoName(3, u"mine"));
    EXPECT_FALSE(list.SetLayoutInfoName(3, u"キソ共通"));
    EXPECT_TRUE(list.SetLayoutInfoName(3, u"ours"));
    EXPECT_EQ(list.GetLayoutInfoID(u"ours"), 3u);
    EXPECT_FALSE(list.SetLayoutInfoName(9, u"x"));
    EXPECT_TRUE(list.RemoveLayoutInfo(0));
    EXPECT_FALSE(list.RemoveLayoutInfo(0));
    EXPECT_EQ(list.GetLayoutInfoID(u"キソ共通"), static_cast<DWORD>(kAny));
    EXPECT_EQ(list.AddLayoutInfo(u"again")->GetID(), 4u);
}

TEST(ModuleClassifyList, StoredLayouts) {
    SModuleClassifyList list;
    list.Initialize();
    const auto bytes = Store([&](CArchive& ar) { list.Serialize(ar, 14); });
    SModuleClassifyList back;
    EXPECT_TRUE(Load(bytes, [&](CArchive& ar) { back.Serialize(ar, 14); }));
    EXPECT_TRUE(back == list);
    EXPECT_EQ(back.GetLayoutInfo(2)->GetOwner(), &back);
    const SModuleClassifyList copy(list);
    EXPECT_TRUE(copy == list);
    EXPECT_EQ(copy.GetLayoutInfo(0)->GetOwner(), &copy);

    // A small list by hand: one class of one condition, no roots.
    SModuleClassifyList small;
    small.AddClassify(u"ab", 1, kAny, 2, kAny)->SetData(Content(true, 5, 3, 1, 0, false, 1, 0, 0, 0, true, 7),
                                                         Content(), Content());
    Bytes want;
    want.u32(0).u16(1).u8(2).raw("ab", 2);
    want.u8(5).u8(3).u8(1).u8(0).u8(1).u8(0).u8(0).u8(0).u32(7).u32(5);
    for (int i = 0; i < 2; ++i) want.u32(0).u32(0).u32(0).u32(0);
    want.u16(1).i32(1).i32(kAny).i32(2).i32(kAny).u16(0);
    EXPECT_EQ(Store([&](CArchive& ar) { small.Serialize(ar, 14); }), want);

    // Older form: counts as ints and the old numbering of the codes.
    Bytes old;
    old.u32(0).i32(1).u8(2).raw("ab", 2);
    old.u8(5).u8(3).u8(1).u8(0).u8(1).u8(0).u8(0).u8(0).u32(7).u32(5);
    for (int i = 0; i < 2; ++i) old.u32(0).u32(0).u32(0).u32(0);
    old.i32(1).i32(7).i32(kAny).i32(2).i32(kAny).i32(0);
    SModuleClassifyList loaded;
    EXPECT_TRUE(Load(old, [&](CArchive& ar) { loaded.SerializeOld(ar, 13); }));
    ASSERT_EQ(loaded.GetSize(), 1);
    EXPECT_EQ(loaded[0]->GetConditions()[0].cast, 11);  // the old 7 is the earth-retaining face
    EXPECT_EQ(Store([&](CArchive& ar) { loaded.SerializeOld(ar, 13); }), old);

    // Version 12 holds no classes: the defaults stay and the roots are replaced.
    Bytes v12;
    v12.u32(1).i32(0);
    SModuleClassifyList kept;
    kept.Initialize();
    EXPECT_TRUE(Load(v12, [&](CArchive& ar) { kept.SerializeOld(ar, 12); }));
    EXPECT_EQ(kept.GetSize(), 22);
    EXPECT_EQ(kept.GetLayoutInfos().GetSize(), 0);

    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 5);
    EXPECT_THROW(Load(cut, [&](CArchive& ar) { back.Serialize(ar, 14); }), CArchiveException);
}
