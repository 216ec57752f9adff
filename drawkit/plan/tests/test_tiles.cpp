#include <gtest/gtest.h>

#include <cmath>

#include "drawkit/plan/tests/plan_bytes.h"
#include "drawkit/plan/tiledata.h"
#include "drawkit/plan/tilesettings.h"
#include "platform/core/exceptions.h"

using plantest::Bytes;
using plantest::Rec;

TEST(PlanTileData, DefaultRecordAndRoundTrip) {
    SPlanTileData data;
    const Bytes bytes = plantest::Store([&](CArchive& ar) { data.Serialize(ar); });
    Rec want;
    want.i32(10).u32(0).f64(95).f64(45).f64(45).f64(45).f64(45).f64(45).f64(5).f64(5).f64(15).i32(0);
    EXPECT_EQ(bytes.size(), 84u);
    EXPECT_EQ(bytes, want.bytes);

    Rec stored;
    stored.i32(10).u32(5).f64(300).f64(60).f64(70).f64(45).f64(80).f64(45).f64(4).f64(6).f64(12).i32(2).i32(3).i32(9);
    SPlanTileData back;
    plantest::Load(stored.bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_TRUE(back.IsEnableTileLeft());
    EXPECT_TRUE(back.IsEnableTileRight());
    EXPECT_FALSE(back.IsEnableTileTop());
    EXPECT_DOUBLE_EQ(back.GetTileWidth(), 300.0);
    EXPECT_DOUBLE_EQ(back.GetTileRight(), 80.0);
    EXPECT_DOUBLE_EQ(back.GetSealingH(), 12.0);
    ASSERT_EQ(back.GetSealingSize(), 2);
    EXPECT_FALSE(back.IsEmptySealingPos(9));
    EXPECT_TRUE(back.IsEmptySealingPos(4));
    EXPECT_EQ(plantest::Store([&](CArchive& ar) { back.Serialize(ar); }), stored.bytes);

    // Copies carry the positions.
    SPlanTileData copy(back);
    EXPECT_EQ(copy.GetSealingPos(1), 9);
    copy = copy;
    EXPECT_EQ(copy.GetSealingSize(), 2);

    // Negative counts, counts beyond the stream and cut records raise.
    for (int32_t count : {-1, 1 << 20}) {
        Rec bad;
        bad.i32(10).u32(0).f64(95).f64(45).f64(45).f64(45).f64(45).f64(45).f64(5).f64(5).f64(15).i32(count);
        EXPECT_THROW(plantest::Load(bad.bytes, [&](CArchive& ar) { back.Serialize(ar); }), CArchiveException);
    }
    Bytes cut(stored.bytes.begin(), stored.bytes.end() - 2);
    EXPECT_THROW(plantest::Load(cut, [&](CArchive& ar) { back.Serialize(ar); }), CArchiveException);
}

TEST(PlanTileData, SettersRefuseOutOfLimits) {
    SPlanTileData data;
    EXPECT_FALSE(data.SetTileLeft(50));  // flag clear
    data.SetEnableTileLeft(true);
    EXPECT_TRUE(data.SetTileLeft(50));
    EXPECT_DOUBLE_EQ(data.GetTileLeft(), 50.0);
    struct Case {
        bool (SPlanTileData::*set)(double);
        double value;
        bool ok;
    };
    const Case cases[] = {
        {&SPlanTileData::SetTileWidth, 0.0, false},     {&SPlanTileData::SetTileWidth, 5000.1, false},
        {&SPlanTileData::SetTileWidth, 5000.0, true},   {&SPlanTileData::SetTileHeight, -1.0, false},
        {&SPlanTileData::SetJointH, 0.0, true},         {&SPlanTileData::SetJointH, 100.5, false},
        {&SPlanTileData::SetJointV, -0.1, false},       {&SPlanTileData::SetSealingH, 0.5, false},
        {&SPlanTileData::SetSealingH, 100.0, true},     {&SPlanTileData::SetTileBottom, 40.0, false},
    };
    for (const Case& c : cases) EXPECT_EQ((data.*c.set)(c.value), c.ok) << c.value;
    EXPECT_DOUBLE_EQ(data.GetTileWidth(), 5000.0);
    EXPECT_FALSE(data.SetSealingSize(-1));
    EXPECT_TRUE(data.SetSealingSize(3));
    EXPECT_EQ(data.GetSealingPos(2), 0);
}

TEST(PlanTileSettings, DefaultRecordSettersAndSteps) {
    SPlanTileSettings s;
    const Bytes bytes = plantest::Store([&](CArchive& ar) { s.Serialize(ar); });
    Rec want;
    want.i32(10).u32(0x60);
    for (int i = 0; i < 4; ++i) want.f64(80).f64(95);
    want.f64(4.5).f64(5.5).f64(4.5).f64(5.5).f64(12).f64(20).f64(3000).f64(4000).f64(0.5).f64(0.01);
    EXPECT_EQ(bytes.size(), 152u);
    EXPECT_EQ(bytes, want.bytes);

    EXPECT_FALSE(s.SetJointHRange(6, 5));
    EXPECT_FALSE(s.SetJointHRange(4, 12));
    EXPECT_FALSE(s.SetSealingIntervalRange(500, 3000));
    EXPECT_TRUE(s.SetTileLeftRange(10, 1000));
    EXPECT_DOUBLE_EQ(s.GetTileLeftRange().max, 1000.0);
    EXPECT_TRUE(s.SetStepH(0.123));
    EXPECT_DOUBLE_EQ(s.GetStepH(), 0.12);
    EXPECT_TRUE(s.SetStepH(0.125));
    EXPECT_DOUBLE_EQ(s.GetStepH(), 0.13);
    EXPECT_TRUE(s.SetStepV(-0.004));
    EXPECT_DOUBLE_EQ(s.GetStepV(), 0.0);
    EXPECT_FALSE(s.SetStepH(1.2));
    EXPECT_DOUBLE_EQ(s.GetStepH(), 0.13);
    s.SetEnableJointHRange(true);
    EXPECT_TRUE(s.IsEnableJointHRange());
    s.SetEnableSealingHRange(false);
    EXPECT_EQ(s.GetEnableFlags(), 0x30u);
}

TEST(PlanTileSettings, SnapToStep) {
    const SPlanTileSettings::_Range r{5.5, 4.5};
    EXPECT_DOUBLE_EQ(SPlanTileSettings::SnapToStep(4.62, r, 0.5), 5.0);
    EXPECT_DOUBLE_EQ(SPlanTileSettings::SnapToStep(4.62, r, 0.0), 4.62);
    EXPECT_DOUBLE_EQ(SPlanTileSettings::SnapToStep(7.0, r, 0.5), 5.5);
    EXPECT_DOUBLE_EQ(SPlanTileSettings::SnapToStep(1.0, r, 0.5), 4.5);
    EXPECT_DOUBLE_EQ(SPlanTileSettings::SnapToStep(std::nan(""), r, 0.5), 4.5);
}

TEST(PlanTileSettings, FittingALayout) {
    // With no range in force nothing changes.
    SPlanTileSettings none;
    none.SetEnableJointVRange(false);
    none.SetEnableSealingHRange(false);
    SPlanTileData data;
    data.SetEnableTileLeft(true);
    const Bytes before = plantest::Store([&](CArchive& ar) { data.Serialize(ar); });
    none.SetupTileSettings(data, 1000.0, 500.0);
    EXPECT_EQ(plantest::Store([&](CArchive& ar) { data.Serialize(ar); }), before);
    // Numbers that fill the area exactly fit: 10 columns of 95 + 5 less one
    // joint is 995; 10 rows of 45 + 5 less one joint is 495.
    SPlanTileData plain;
    EXPECT_EQ(none.SetupTileSettings(plain, 995.0, 495.0), 0);
    EXPECT_EQ(none.SetupTileSettings(plain, 1000.0, 495.0), 1);
    EXPECT_EQ(none.SetupTileSettings(plain, 1000.0, 500.0), 3);

    // The vertical joint is fitted within its range so that rows fill H.
    SPlanTileSettings fit;
    fit.SetEnableSealingHRange(false);
    SPlanTileData rows;
    // Top, bottom and 8 full rows with 9 joints: 450 + 9 * 5.2 = 496.8.
    EXPECT_EQ(fit.SetupTileSettings(rows, 995.0, 496.8) & 2, 0);
    EXPECT_NEAR(rows.GetJointV(), 5.2, 1e-6);
    // 500 would need joints of 5.56 (out of range) or 0.5: no fit.
    EXPECT_EQ(fit.SetupTileSettings(rows, 995.0, 500.0) & 2, 2);

    // Edge tiles take an overshoot, split equally.
    SPlanTileSettings edges;
    edges.SetEnableSealingHRange(false);
    edges.SetEnableTileLeftRange(true);
    edges.SetEnableTileRightRange(true);
    SPlanTileData cut;
    cut.SetEnableTileLeft(true);
    cut.SetEnableTileRight(true);
    // Edges of 95 and 8 full tiles with 9 joints make 995: 5 too many for
    // 990, taken half from each edge.
    EXPECT_EQ(edges.SetupTileSettings(cut, 990.0, 495.0) & 1, 0);
    EXPECT_NEAR(cut.GetTileLeft(), 92.5, 1e-9);
    EXPECT_NEAR(cut.GetTileRight(), 92.5, 1e-9);
    // Beyond what the edges can give (down to 80 each): no fit, both at 80.
    SPlanTileData far = cut;
    EXPECT_EQ(edges.SetupTileSettings(far, 960.0, 495.0) & 1, 1);
    EXPECT_NEAR(far.GetTileLeft(), 80.0, 1e-9);
}
