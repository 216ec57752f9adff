#include <gtest/gtest.h>

#include "jobbook/planning/weight.h"
#include "jobbook/planning/tests/planning_test.h"

using planningtest::Bytes;
using planningtest::Load;
using planningtest::Store;

TEST(ModuleWeight, InitialValuesAndDerivedWeights) {
    const SModuleWeight w;
    EXPECT_DOUBLE_EQ(w.GetWoodenPanelWeight(0, 0), 7.36);
    EXPECT_DOUBLE_EQ(w.GetWoodenPanelWeight(0, 1), 9.184);
    EXPECT_DOUBLE_EQ(w.GetWoodenPanelWeight(19, 0), 26.92);
    EXPECT_DOUBLE_EQ(w.GetWoodenPanelWeight(19, 1), 32.848);
    EXPECT_DOUBLE_EQ(w.GetResinousPanelWeight(3, 0), 5.3 + 1.8 * 3);
    EXPECT_DOUBLE_EQ(w.GetResinousPanelWeight(3, 1), 12.1);
    EXPECT_DOUBLE_EQ(w.GetPlywoodWeight(2), 8.0);
    EXPECT_DOUBLE_EQ(w.GetPlywoodWeight(3), 12.0);
    EXPECT_EQ(w.GetPlywoodWeight(0), 0);
    EXPECT_EQ(w.GetPlywoodWeight(1), 0);
    EXPECT_DOUBLE_EQ(w.GetProcessedWeight(9), 10.0);
    EXPECT_DOUBLE_EQ(w.GetProcessedWeight(8), 5.0);
    EXPECT_EQ(w.GetProcessedWeight(12), 0);
    EXPECT_DOUBLE_EQ(w.GetCrosspieceWeight(9, 1), 4.32);
    EXPECT_DOUBLE_EQ(w.GetBattenWeight(13), 29.16);
    EXPECT_DOUBLE_EQ(w.GetPipeWeight(8, 3), 4.08);
    EXPECT_EQ(w.GetPipeWeight(5), 0);
    EXPECT_EQ(w.GetSeparatorWeight(0), 0);
    EXPECT_DOUBLE_EQ(w.GetWeight(1, 0, 0), 9.184);
    EXPECT_DOUBLE_EQ(w.GetWeight(0, 11, 14), 5.5);
    EXPECT_DOUBLE_EQ(w.GetWeight(0, 12, 8), 42.0);
    EXPECT_EQ(w.GetWeight(0, 14, 0), 0);
    EXPECT_EQ(w.GetTrackCapacity(3), 20000);
    EXPECT_EQ(w.GetTrackAllocation(13), 1);
    EXPECT_EQ(CString(SModuleWeight::GetTrackName(3)), CString(u"超大型"));
    EXPECT_EQ(CString(SModuleWeight::GetTrackName(4)), CString());
    EXPECT_EQ(SModuleWeight::GetTrackCapacityMax(2), 15000);
}

TEST(ModuleWeight, SettersRefuseBadValues) {
    SModuleWeight w;
    EXPECT_TRUE(w.SetPlywoodWeight(2, 10.0));
    EXPECT_DOUBLE_EQ(w.GetPlywoodWeight(3), 15.0);
    EXPECT_DOUBLE_EQ(w.GetPlywoodWeight(2), 10.0);
    EXPECT_FALSE(w.SetPlywoodWeight(1, 10.0));
    EXPECT_FALSE(w.SetPlywoodWeight(3, -1));
    EXPECT_TRUE(w.SetSeparatorWeight(0.5));
    EXPECT_DOUBLE_EQ(w.GetSeparatorWeight(1200), 0.625);
    EXPECT_TRUE(w.SetSteelPipeWeight(3, 9.0));  // not a pipe: nothing changes
    EXPECT_FALSE(w.SetSupportWeight(0, -0.1));
    struct Case {
        int track, capacity;
        bool ok;
    } trucks[] = {{0, 3000, true}, {0, 3001, false}, {1, 0, false}, {4, 100, false}, {3, 30000, true}, {-1, 5, false}};
    for (const Case& c : trucks) EXPECT_EQ(w.SetTrackCapacity(c.track, c.capacity), c.ok) << c.track << "/" << c.capacity;
    EXPECT_EQ(w.GetTrackCapacity(0), 3000);

    SModuleWeight a, b;
    EXPECT_TRUE(b.SetSupportWeight(4, 9.00005));
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(b.SetSupportWeight(4, 9.001));
    EXPECT_TRUE(a != b);
    b.m_strText = u"x";
    const SModuleWeight c(&b);
    EXPECT_EQ(c.m_strText, CString(u"x"));
    EXPECT_TRUE(c == b);
}

namespace {
// The fields after the panel tables, from a weight object's values.
void Tail(Bytes& b, const SModuleWeight& w, int beams) {
    b.f64(12.0).f64(0.75).f64(1.08);
    for (double p : {2.68, 3.36, 4.08, 3.0, 2.29}) b.f64(p);
    b.f64(4.86);
    for (int i = 0; i < 15; ++i) b.f64(w.GetSupportWeight(i));
    for (int i = 9 - beams; i < 9; ++i) b.f64(i >= 2 ? 50.0 + i : w.GetBeamWeight(i));
    b.f64(0.0);
    for (int t : {2000, 2750, 8500, 20000}) b.i32(t);
    for (int i = 0; i < 14; ++i) b.i32(1);
}
}  // namespace

TEST(ModuleWeight, StoredLayouts) {
    SModuleWeight w;
    for (int i = 2; i < 9; ++i) w.SetBeamWeight(i, 50.0 + i);
    Bytes v12;
    v12.i32(12);
    for (int ct = 0; ct < 2; ++ct)
        for (int i = 0; i < 20; ++i) v12.f64(w.GetWoodenPanelWeight(i, ct));
    for (int ct = 0; ct < 2; ++ct)
        for (int i = 0; i < 20; ++i) v12.f64(w.GetResinousPanelWeight(i, ct));
    Tail(v12, w, 9);
    EXPECT_EQ(Store([&](CArchive& ar) { w.Serialize(ar); }), v12);
    SModuleWeight back;
    EXPECT_TRUE(Load(v12, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_TRUE(back == w);

    // Version 11: seven beam weights into sizes 2-8.
    Bytes v11(v12);
    v11[0] = 11;
    const size_t beamAt = 4 + 80 * 8 + (1 + 2 + 5 + 1 + 15) * 8;
    v11.erase(v11.begin() + beamAt, v11.begin() + beamAt + 16);
    SModuleWeight old11;
    old11.SetBeamWeight(0, 1.0);
    EXPECT_TRUE(Load(v11, [&](CArchive& ar) { old11.Serialize(ar); }));
    EXPECT_EQ(old11.GetBeamWeight(0), 1.0);
    EXPECT_EQ(old11.GetBeamWeight(1), 11.3);
    EXPECT_EQ(old11.GetBeamWeight(8), 58.0);

    // Version 10: 88 panel doubles dropped; the panel weights stay.
    Bytes v10;
    v10.i32(10);
    for (int i = 0; i < 88; ++i) v10.f64(99.0);
    v10.insert(v10.end(), v11.begin() + 4 + 80 * 8, v11.end());
    SModuleWeight old10;
    EXPECT_TRUE(Load(v10, [&](CArchive& ar) { old10.Serialize(ar); }));
    EXPECT_DOUBLE_EQ(old10.GetWoodenPanelWeight(0, 0), 7.36);
    EXPECT_EQ(old10.GetBeamWeight(2), 52.0);

    v10.resize(v10.size() - 3);
    EXPECT_THROW(Load(v10, [&](CArchive& ar) { old10.Serialize(ar); }), CArchiveException);
}
