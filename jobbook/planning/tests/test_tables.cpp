#include <gtest/gtest.h>

#include "jobbook/planning/tables.h"
#include "jobbook/planning/tests/planning_test.h"

using planningtest::Bytes;
using planningtest::Load;
using planningtest::Store;

namespace {
constexpr int kNone = 0x7fffffff;
}

TEST(BeamInfo, SizesLimitsAndLayout) {
    SBeamInfo b;
    b.Initialize();
    EXPECT_EQ(b.FindSize(1000), kNone);
    EXPECT_EQ(b.FindSize(1100), 2);
    EXPECT_EQ(b.FindSize(4600.00005), 7);
    EXPECT_EQ(b.FindSize(4700), kNone);
    b.UseSize(8, true);
    EXPECT_EQ(b.FindSize(4700), 8);
    EXPECT_FALSE(b.SetUsableSlopeLimit(1.001));
    EXPECT_TRUE(b.SetUsableSlopeLimit(1.00005));
    EXPECT_FALSE(b.SetUsableThicknessLimit(99));
    EXPECT_FALSE(b.SetUsableHeight(10001));
    EXPECT_TRUE(b.SetUsableHeight(2000));
    SBeamInfo c;
    c.Initialize();
    c.UseSize(8, true);
    EXPECT_TRUE(b == c);  // limits take no part
    c.UseSize(2, false);
    EXPECT_TRUE(b != c);

    Bytes want;
    want.i32(10).u32(252 | 256).f64(1.00005).f64(500).f64(2000);
    EXPECT_EQ(Store([&](CArchive& ar) { b.Serialize(ar); }), want);
    SBeamInfo back;
    EXPECT_TRUE(Load(want, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(back.GetUsableHeight(), 2000);
    EXPECT_TRUE(back == b);
}

TEST(PipeInfo, TypesSizesAndLayout) {
    SPipeInfo p;
    p.Initialize();
    EXPECT_EQ(p.FindPipeSize(8, 1200, false), 3);
    EXPECT_EQ(p.FindPipeSize(8, 1200, true), 4);
    EXPECT_EQ(p.FindPipeSize(8, 5000, true), kNone);
    EXPECT_EQ(p.FindPipeSize(8, 400, false), kNone);
    EXPECT_EQ(p.FindPipeSize(8, 0, true), kNone);
    EXPECT_EQ(p.GetCrosspieceType(), 1);
    EXPECT_EQ(p.GetMinimumSize(8), 1);
    EXPECT_EQ(p.GetMaximumSize(8), 9);
    EXPECT_EQ(p.GetMaximumSize(6), 0);
    EXPECT_FALSE(p.UseType(6, true));
    EXPECT_FALSE(p.UseType(6, false));  // switching off is refused too
    EXPECT_TRUE(p.UseType(9, true));
    EXPECT_TRUE(p.IsTypeUsed(9));
    EXPECT_FALSE(p.IsTypeUsable(9));  // no length in stock
    EXPECT_TRUE(p.UseType(9, false));
    EXPECT_TRUE(p.UseType(8, false));
    EXPECT_EQ(p.GetCrosspieceType(), kNone);
    EXPECT_TRUE(p.UseType(6, true));  // nothing in use: any family
    EXPECT_EQ(p.GetCrosspieceType(), 0);
    EXPECT_FALSE(p.SetPipeMatter(6, 2, 2));
    EXPECT_TRUE(p.SetPipeMatter(6, 2, 1));
    EXPECT_EQ(p.GetPipeMatter(6, 2), 1);

    Bytes want;
    want.i32(10).u32(1);
    for (int t = 6; t <= 10; ++t) {
        want.u32(t == 8 ? 0x3FA : 0);
        for (int i = 0; i < 14; ++i) want.i32(t == 6 && i == 2 ? 1 : 0);
    }
    EXPECT_EQ(Store([&](CArchive& ar) { p.Serialize(ar); }), want);
    SPipeInfo back;
    back.Initialize();
    EXPECT_TRUE(Load(want, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_TRUE(back == p);
    back.SetPipeMatter(7, 0, 1);
    EXPECT_TRUE(back != p);
}

TEST(SeparatorInfo, LimitsAndLayouts) {
    SSeparatorInfo s;
    s.Initialize();
    EXPECT_FALSE(s.SetUsableLengthMin(3500));
    EXPECT_FALSE(s.SetUsableLengthMin(49));
    EXPECT_TRUE(s.SetUsableLengthMin(600));
    EXPECT_FALSE(s.SetUsableLengthMax(80));
    EXPECT_FALSE(s.SetUsableLengthMax(550));  // below the minimum
    EXPECT_FALSE(s.SetUsableFoundationLengthMax(10001));
    EXPECT_TRUE(s.SetUsableFoundationLengthMax(700));
    EXPECT_FALSE(s.SetUsableLengthMin(800));  // above the foundation maximum
    EXPECT_TRUE(s.IsDummyUsedOnLonger());
    EXPECT_TRUE(s.IsDummyUsedOnDifferent());
    EXPECT_FALSE(s.IsWeldingUsedOnSheetpile());
    s.UseWeldingOnSheetpile(true);
    s.UseDummyOnLonger(false);

    Bytes cur;
    cur.i32(600).i32(3000).i32(700).u32(0x102);
    EXPECT_EQ(Store([&](CArchive& ar) { s.Serialize(ar, 14); }), cur);
    Bytes v13;
    v13.i32(600).i32(3000).i32(700).u32(0x102);
    EXPECT_EQ(Store([&](CArchive& ar) { s.SerializeOld(ar, 13); }), v13);
    Bytes v12;
    v12.i32(200).i32(2500);
    SSeparatorInfo old;
    old.Initialize();
    EXPECT_TRUE(Load(v12, [&](CArchive& ar) { old.SerializeOld(ar, 12); }));
    EXPECT_EQ(old.GetUsableLengthMin(), 200);
    EXPECT_EQ(old.GetUsableLengthMax(), 2500);
    EXPECT_EQ(old.GetUsableFoundationLengthMax(), 6000);
    EXPECT_TRUE(old.IsDummyUsedOnLonger() && old.IsDummyUsedOnDifferent());
    SSeparatorInfo back;
    EXPECT_TRUE(Load(cur, [&](CArchive& ar) { back.Serialize(ar, 14); }));
    EXPECT_TRUE(back == s);
}

TEST(ResinousPanelInfo, InitialTableAndLayout) {
    SResinousPanelInfo r;
    r.Initialize();
    SArray<unsigned long> ids;
    ASSERT_EQ(r.GetPanelIDs(ids), 2);
    EXPECT_EQ(r.GetPanelHeight(0), 1800);
    EXPECT_EQ(r.GetPanelHeight(1), 3600);
    EXPECT_TRUE(r.IsFixed(0));
    EXPECT_TRUE(r.IsConditionContinuity());
    EXPECT_EQ(r.GetContinuousCount(), 5);
    EXPECT_FALSE(r.SetContinuousCount(1));
    EXPECT_TRUE(r.SetContinuousCount(2));

    Bytes want;
    want.i32(10).u32(8).i32(50).i32(600).u32(1).i32(2).i32(2).i32(2);
    want.u32(0).i32(49).i32(3).i32(1).i32(kNone).i32(0);
    want.u32(1).i32(16).i32(3).i32(2).i32(kNone).i32(0);
    EXPECT_EQ(Store([&](CArchive& ar) { r.Serialize(ar); }), want);
    SResinousPanelInfo back;
    EXPECT_TRUE(Load(want, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_TRUE(back == r);
    SResinousPanelInfo copy(back);
    copy.EnableConditionContinuity(false);
    EXPECT_TRUE(copy != r);
    want.resize(want.size() - 4);
    EXPECT_THROW(Load(want, [&](CArchive& ar) { back.Serialize(ar); }), CArchiveException);
}
