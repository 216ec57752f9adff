#include <gtest/gtest.h>

#include "jobbook/planning/option.h"
#include "jobbook/planning/tests/planning_test.h"
#include "jobbook/planning/weight.h"

using planningtest::Bytes;
using planningtest::Load;
using planningtest::Store;

namespace {
constexpr int kNone = 0x7fffffff;
}

TEST(ModuleOption, DefaultsAndQueries) {
    const SModuleOption o;
    EXPECT_EQ(o.GetPlywoodSize(), CSize(600, 1800));
    EXPECT_EQ(o.GetModuleThickness(1), 72);
    EXPECT_EQ(o.GetModuleThickness(4), 60);
    EXPECT_EQ(o.GetModuleThickness(5), 90);
    EXPECT_EQ(o.GetModuleThickness(7), 50);
    EXPECT_EQ(o.GetModuleThickness(11), 0);
    EXPECT_EQ(o.FindBattenSize(1200, false), 3);
    EXPECT_EQ(o.FindBattenSize(1200, true), 4);
    EXPECT_EQ(o.FindBattenSize(0, true), kNone);
    EXPECT_EQ(o.FindBeamSize(1100), 2);
    EXPECT_EQ(o.FindPipeSize(8, 1200, true), 4);
    int size = 0, extension = 0;
    EXPECT_TRUE(o.FindSupportSize(4000, size, extension));
    EXPECT_EQ(size, 7);
    int lo = 0, hi = 0;
    o.GetSeparatorLength(lo, hi, 0);
    EXPECT_EQ(hi, 6000);
    o.GetSeparatorLength(lo, hi, 1);
    EXPECT_EQ(lo, 100);
    EXPECT_EQ(hi, 3000);
    struct Case {
        int type;
        bool usable;
    } usable[] = {{0, true}, {1, true}, {2, true}, {5, true}, {6, false}, {8, true}, {11, true}, {12, true}, {13, true}, {14, false}};
    for (const Case& c : usable) EXPECT_EQ(o.IsTypeUsable(c.type), c.usable) << c.type;
    EXPECT_EQ(o.GetDurability(2, 0, 0), 15);
    EXPECT_EQ(o.GetDurability(2, 4, 0), 10);
    EXPECT_EQ(o.GetDurability(0, 13, 0), 1);
    EXPECT_EQ(o.GetDurability(0, 9, 0), 1000);
    EXPECT_EQ(o.GetDurability(0, 5, 0), 100);
    EXPECT_EQ(o.GetDurability(0, 0, 99), 0);
    EXPECT_EQ(o.GetClassifyName(12), CString(u"円柱"));
    EXPECT_EQ(o.GetClassifyList().GetModuleOption(), &o);
    EXPECT_EQ(o.GetClassifyList().GetLayoutInfo(0)->GetModuleOption(), &o);
    EXPECT_EQ((*o.GetClassifyList().GetLayoutInfo(0))[1]->GetModuleOption(), &o);
    EXPECT_EQ(o.GetClassifyList().GetLayoutInfo(1)->GetPlywoodSize(), 2);  // the option's
    EXPECT_EQ((*(*o.GetClassifyList().GetLayoutInfo(0))[1])[0]->GetPlywoodSize(), 0);  // its own cut size
    CSize panel;
    EXPECT_TRUE(o.GetPanelSize(1, 1, panel));
    EXPECT_EQ(panel, CSize(600, 3600));
    EXPECT_FALSE(o.GetPanelSize(2, 1, panel));
    EXPECT_EQ(o.GetPanelID(0, CSize(600, 2700)), 6u);
    EXPECT_EQ(o.GetPanelID(3, CSize(600, 2700)), static_cast<DWORD>(kNone));

    SModuleOption none;
    for (int i = 0; i < 14; ++i) none.UseBattenSize(i, false);
    EXPECT_FALSE(none.IsBattenUsable());
    EXPECT_FALSE(none.IsTypeUsable(5));
    EXPECT_EQ(none.GetMinimumBattenSize(), kNone);
    EXPECT_EQ(none.GetMaximumBattenSize(), kNone);
}

TEST(ModuleOption, NearlyPanel) {
    SModuleOption o;
    int kind = -1, sizes[2], counts[2];
    o.GetWoodenPanelInfo().UsePanel(19, true);
    ASSERT_TRUE(o.GetNearlyPanel(kind, sizes, counts, SRect2d(0, 0, 5000, 600), true, true, true, false));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(sizes[0], 19);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(sizes[1], 1);
    EXPECT_EQ(counts[1], 1);
    ASSERT_TRUE(o.GetNearlyPanel(kind, sizes, counts, SRect2d(0, 0, 7200, 600), true, true, true, false));
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(sizes[1], kNone);
    EXPECT_FALSE(o.GetNearlyPanel(kind, sizes, counts, SRect2d(0, 0, 5000, 500), false, true, true, false));
    EXPECT_FALSE(o.GetNearlyPanel(kind, sizes, counts, SRect2d(0, 0, 5000, 600), true, true, false, true));
    // A row whose horizontal use is off is passed over by its size.
    SModuleOption vertical;
    SWoodenPanelInfo& w = vertical.GetWoodenPanelInfo();
    EXPECT_TRUE(w.UseHorizontal(5, false));  // the 3000 row
    ASSERT_TRUE(vertical.GetNearlyPanel(kind, sizes, counts, SRect2d(0, 0, 3300, 600), true, true, true, false));
    EXPECT_EQ(sizes[0], 15);
    EXPECT_EQ(sizes[1], 0);

    // Standing panels: too narrow, resin wins unless wooden fits 200 better.
    EXPECT_FALSE(o.GetNearlyPanel(kind, sizes, counts, SRect2d(0, 0, 500, 2000), true, false, true, true));
    ASSERT_TRUE(o.GetNearlyPanel(kind, sizes, counts, SRect2d(0, 0, 3000, 2000), false, false, true, true));
    EXPECT_EQ(kind, 1);  // resin 1800 (blank 200) against wooden 1800
    EXPECT_EQ(sizes[0], 3);
    ASSERT_TRUE(o.GetNearlyPanel(kind, sizes, counts, SRect2d(0, 0, 3000, 3100), false, false, true, true));
    EXPECT_EQ(kind, 0);  // wooden 3000 against resin 1800
    EXPECT_EQ(sizes[0], 17);
    ASSERT_TRUE(o.GetNearlyPanel(kind, sizes, counts, SRect2d(0, 0, 2400, 2000), false, false, true, true));
    EXPECT_EQ(kind, 0);  // too narrow for the resin continuity
    o.GetResinousPanelInfo().EnableConditionContinuity(false);
    ASSERT_TRUE(o.GetNearlyPanel(kind, sizes, counts, SRect2d(0, 0, 600, 2000), false, false, false, true));
    EXPECT_EQ(kind, 1);
}

TEST(ModuleOption, StoredLayouts) {
    SModuleOption o;
    o.m_strText = u"not stored";
    const auto bytes = Store([&](CArchive& ar) { o.Serialize(ar); });
    Bytes head;
    head.i32(14).i32(2).i32(7).i32(5).i32(5).i32(3).u32(0xffffffffu).f64(1.0).f64(2.0);
    head.i32(100).i32(3000).i32(6000).u32(3);
    ASSERT_GT(bytes.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    SModuleOption back;
    back.GetPipeInfo().UseType(9, true);
    EXPECT_TRUE(Load(bytes, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_TRUE(back == o);
    EXPECT_EQ(back.GetClassifyList().GetModuleOption(), &back);
    const SModuleOption copy(&o);
    EXPECT_TRUE(copy == o);
    EXPECT_EQ(copy.m_strText, CString(u"not stored"));
    EXPECT_EQ(copy.GetClassifyList().GetLayoutInfo(1)->GetModuleOption(), &copy);

    // Version 10: older separators and classification, two weight tables, no resin table.
    SModuleOption changed;
    changed.GetResinousPanelInfo().SetContinuousCount(9);
    Bytes v10;
    v10.i32(10).i32(1).i32(7).i32(5).i32(5).i32(3).u32(0x3fff).f64(1.5).f64(2.5);
    v10.i32(150).i32(2800);
    v10.u32(0).i32(0);  // no rule roots
    v10.i32(4);
    const auto weights = Store([&](CArchive& ar) { SModuleWeight().Serialize(ar); });
    v10.insert(v10.end(), weights.begin(), weights.end());
    auto append = [&](auto&& write) {
        const auto b = Store(write);
        v10.insert(v10.end(), b.begin(), b.end());
    };
    append([&](CArchive& ar) { SWoodenPanelInfo().Serialize(ar); });
    append([&](CArchive& ar) {
        SPipeInfo p;
        p.Initialize();
        p.Serialize(ar);
    });
    append([&](CArchive& ar) { SSupportInfo().Serialize(ar); });
    append([&](CArchive& ar) {
        SBeamInfo b;
        b.Initialize();
        b.Serialize(ar);
    });
    v10.insert(v10.end(), weights.begin(), weights.end());
    EXPECT_TRUE(Load(v10, [&](CArchive& ar) { changed.Serialize(ar); }));
    EXPECT_EQ(changed.GetPlywoodSizeIndex(), 1);
    EXPECT_EQ(changed.GetResinousPanelInfo().GetContinuousCount(), 9);  // kept
    EXPECT_EQ(changed.GetSeparatorInfo().GetUsableLengthMin(), 150);
    EXPECT_EQ(changed.GetSeparatorInfo().GetUsableFoundationLengthMax(), 6000);
    EXPECT_EQ(changed.GetClassifyList().GetSize(), 22);
    EXPECT_EQ(changed.GetClassifyList().GetLayoutInfos().GetSize(), 0);
    EXPECT_EQ(changed.m_nFurther, 4);
    EXPECT_DOUBLE_EQ(changed.GetOpeningLimit(true), 2.5);

    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 1);
    EXPECT_THROW(Load(cut, [&](CArchive& ar) { back.Serialize(ar); }), CArchiveException);
}

// A stored continuity count of any size is compared in full: 4,000,000
// panels of 600 are wider than any wall, so resin is never chosen.
TEST(ModuleOption, HugeContinuityCountKeepsResinOut) {
    SModuleOption o;
    ASSERT_TRUE(o.GetResinousPanelInfo().SetContinuousCount(4'000'000));
    int kind = -1, sizes[2], counts[2];
    ASSERT_TRUE(o.GetNearlyPanel(kind, sizes, counts, SRect2d(0, 0, 3000, 2000), false, false, true, true));
    EXPECT_EQ(kind, 0);
    EXPECT_FALSE(o.GetNearlyPanel(kind, sizes, counts, SRect2d(0, 0, 3000, 2000), false, false, false, true));
}
