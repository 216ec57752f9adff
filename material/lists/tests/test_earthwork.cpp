// Earthwork and sub-base settings: defaults, the working-space table and its
// edits, value limits, update bits, part indexes and the stored records.
#include <gtest/gtest.h>

#include "material/lists/earthwork.h"
#include "material/lists/tests/lists_testenv.h"

namespace {

using liststest::Golden;

SUnderConcreteList Defaults() {
    SUnderConcreteList u;
    u.SetDefaultSettings();
    return u;
}

TEST(SUnderConcreteList, WorkingSpaceByDepth) {
    const SUnderConcreteList u = Defaults();
    struct Case {
        double depth, width, slope;
    } cases[] = {{0, 100, 0}, {300, 100, 0}, {301, 400, 0.3}, {2000, 400, 0.3},
                 {2001, 600, 0.3}, {5000, 600, 0.3}, {5001, 600, 0.6}, {1e6, 600, 0.6}};
    for (const Case& c : cases) {
        double w = -1, s = -1;
        u.GetWorkArea(c.depth, w, s);
        EXPECT_EQ(w, c.width) << c.depth;
        EXPECT_EQ(s, c.slope) << c.depth;
    }
    SUnderConcreteList empty;
    double w = -1, s = -1;
    empty.GetWorkArea(100, w, s);
    EXPECT_EQ(w, -1.0);
    EXPECT_EQ(s, -1.0);
}

TEST(SUnderConcreteList, WorkingSpaceEditsKeepTheLimitsInOrder) {
    SUnderConcreteList u = Defaults();
    EXPECT_FALSE(u.SetWorkAreaUpperLimit(3, 9000));  // the last row's limit is not used
    EXPECT_FALSE(u.RemoveWorkArea(3));
    EXPECT_FALSE(u.SetWorkAreaUpperLimit(1, 200));   // below the row before
    EXPECT_FALSE(u.SetWorkAreaUpperLimit(1, 6000));  // above the row after
    EXPECT_FALSE(u.SetWorkAreaUpperLimit(0, 0));
    EXPECT_FALSE(u.IsWorkAreaUpdated());
    EXPECT_TRUE(u.SetWorkAreaUpperLimit(1, 2500));
    EXPECT_TRUE(u.IsWorkAreaUpdated());

    // A row goes between its neighbours only.
    EXPECT_FALSE(u.InsertWorkArea(1, 3000));
    EXPECT_FALSE(u.InsertWorkArea(1, 200));
    ASSERT_TRUE(u.InsertWorkArea(1, 1000));
    EXPECT_EQ(u.GetWorkAreaUpperLimit(1), 1000.0);
    EXPECT_EQ(u.GetWorkAreaWidth(1), 400.0);
    EXPECT_TRUE(u.InsertWorkArea(4, 7000));  // before the last row: any limit above the one before
    EXPECT_FALSE(u.InsertWorkArea(6, 8000));
    EXPECT_EQ(u.GetWorkAreaSize(), 6);
    EXPECT_TRUE(u.RemoveWorkArea(0));
    EXPECT_FALSE(u.SetWorkAreaWidth(0, -1));
    EXPECT_FALSE(u.SetWorkAreaSlope(9, 1));
    EXPECT_TRUE(u.SetWorkAreaSlope(0, 0.5));
    EXPECT_EQ(u.GetWorkAreaSlope(0), 0.5);
}

TEST(SUnderConcreteList, ThicknessesNamesAndSpecifications) {
    SUnderConcreteList u = Defaults();
    EXPECT_EQ(u.GetBrokenStoneThickness(4), 100.0);
    EXPECT_EQ(u.GetLevelingConcreteThickness(8), 50.0);
    EXPECT_EQ(u.GetLevelingConcreteSpec(), CStringW(u"FC18N"));
    EXPECT_TRUE(u.SetBrokenStoneThickness(2, 1000));
    EXPECT_TRUE(u.IsBrokenStoneUpdated(2));
    EXPECT_FALSE(u.IsBrokenStoneUpdated(1));
    EXPECT_FALSE(u.SetBrokenStoneThickness(2, 1000.5));
    EXPECT_FALSE(u.SetLevelingConcreteThickness(0, -1));
    EXPECT_TRUE(u.SetLevelingConcreteThickness(3, 40));
    EXPECT_TRUE(u.IsLevelingConcreteUpdated(3));
    EXPECT_FALSE(u.SetInsulationName(u"   "));
    EXPECT_TRUE(u.SetInsulationSpec(u"   "));
    EXPECT_TRUE(u.GetInsulationSpec().IsEmpty());
    EXPECT_TRUE(u.SetVapourproofName(u" シート "));
    EXPECT_EQ(u.GetVapourproofName(), CStringW(u"シート"));
    EXPECT_FALSE(u.SetFillEarth(2, 0));
    EXPECT_FALSE(u.SetFillEarth(0, 2));
    EXPECT_TRUE(u.SetFillEarth(0, 0));
    EXPECT_EQ(u.GetFillEarth(0), 0);
    // Copies start unmarked; assignment keeps the target's marks.
    SUnderConcreteList copy(u);
    EXPECT_FALSE(copy.IsUpdated());
    EXPECT_EQ(copy.GetFillEarth(0), 0);
    SUnderConcreteList fresh;
    fresh = u;
    EXPECT_FALSE(fresh.IsUpdated());
    u.Initialize();
    EXPECT_TRUE(u.IsUpdated());
    EXPECT_EQ(u.GetWorkAreaSize(), 0);
    EXPECT_EQ(u.GetFillEarth(0), 1);
}

TEST(SUnderConcreteList, PartIndexes) {
    EXPECT_EQ(SUnderConcreteList::GetPartName(4), CStringW(u"耐圧版"));
    EXPECT_EQ(SUnderConcreteList::GetPartName(9), CStringW());
    EXPECT_EQ(SUnderConcreteList::GetFillName(1), CStringW(u"盛土"));
    EXPECT_EQ(SUnderConcreteList::GetEarthName(1), CStringW(u"根切土の中の良土"));
    const std::pair<int, int> bases[] = {{2, 0}, {4, 2}, {8, 3}, {12, 4}, {9, 5}, {13, 6}, {16, 7}, {18, 8}, {20, 8}};
    for (auto [code, part] : bases) EXPECT_EQ(SUnderConcreteList::fromBaseParts(code), part) << code;
    const std::pair<int, int> parts[] = {{0, 0}, {10, 2}, {11, 3}, {4, 4}, {17, 5}, {13, 6}, {14, 7}, {9, 8}};
    for (auto [code, part] : parts) EXPECT_EQ(SUnderConcreteList::fromParts(code), part) << code;
}

// Names of one ASCII letter each ("A" to "J"), thicknesses 1-9 and 11-19,
// two rows, soils 0 and 1.
Golden RecordV12() {
    Golden g;
    g.u32(12);
    for (char c = 'A'; c <= 'J'; ++c) g.text(std::string(1, c));
    for (int i = 1; i <= 9; ++i) g.f64(i);
    for (int i = 11; i <= 19; ++i) g.f64(i);
    g.count(2).f64(300).f64(100).f64(0).f64(0).f64(600).f64(0.6);
    g.u32(0).u32(1);
    return g;
}

TEST(SUnderConcreteList, RecordRoundTripsByteForByte) {
    SUnderConcreteList u;
    ASSERT_TRUE(liststest::Load(RecordV12(), [&](CArchive& ar) { u.Serialize(ar); }));
    EXPECT_EQ(u.GetLevelingMoldName(), CStringW(u"E"));
    EXPECT_EQ(u.GetVapourproofSpec(), CStringW(u"J"));
    EXPECT_EQ(u.GetLevelingConcreteThickness(0), 11.0);
    EXPECT_EQ(u.GetWorkAreaSize(), 2);
    EXPECT_EQ(u.GetFillEarth(0), 0);
    EXPECT_EQ(liststest::Store([&](CArchive& ar) { u.Serialize(ar); }), RecordV12().get());
}

TEST(SUnderConcreteList, Version11CopiesTheFormFromLevelingConcrete) {
    Golden g;
    g.u32(11);
    for (char c : std::string("ABCDGHIJ")) g.text(std::string(1, c));
    for (int i = 0; i < 18; ++i) g.f64(i);
    g.count(0).u32(1).u32(1);
    SUnderConcreteList u;
    ASSERT_TRUE(liststest::Load(g, [&](CArchive& ar) { u.Serialize(ar); }));
    EXPECT_EQ(u.GetLevelingMoldName(), CStringW(u"C"));
    EXPECT_EQ(u.GetLevelingMoldSpec(), CStringW(u"D"));
    EXPECT_EQ(u.GetInsulationName(), CStringW(u"G"));
}

TEST(SUnderConcreteList, Version10SpreadsThicknessesOverParts) {
    const Golden g = Golden()
        .u32(10).text("LC").f64(40).text("BS").f64(70)
        .text("x").f64(80).text("x").f64(90).text("x").f64(150).text("x").f64(110).text("x").f64(120)
        .text("INS").text("VB");
    SUnderConcreteList u;
    ASSERT_TRUE(liststest::Load(g, [&](CArchive& ar) { u.Serialize(ar); }));
    const double want[9] = {70, 70, 70, 80, 150, 90, 80, 110, 120};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(u.GetBrokenStoneThickness(i), want[i]) << i;
        EXPECT_EQ(u.GetLevelingConcreteThickness(i), 40.0);
    }
    EXPECT_EQ(u.GetLevelingGroundName(), CStringW(u"床付け"));
    EXPECT_EQ(u.GetLevelingMoldName(), CStringW(u"LC"));
    EXPECT_TRUE(u.GetLevelingConcreteSpec().IsEmpty());
    EXPECT_EQ(u.GetWorkAreaSize(), 3);
    EXPECT_EQ(u.GetWorkAreaUpperLimit(0), 2000.0);
}

}  // namespace
