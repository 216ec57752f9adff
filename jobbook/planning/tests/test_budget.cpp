// Budget of a plan variant: effective values, distributions, selections,
// table maintenance and the stored layouts.
#include <gtest/gtest.h>

#include "jobbook/planning/budget.h"
#include "jobbook/planning/tests/planning_test.h"

using planningtest::Bytes;
using planningtest::Load;
using planningtest::Store;

namespace {
constexpr DWORD kAll = 0x7fffffff;

SArray<DWORD> Floors(std::initializer_list<DWORD> ids) {
    SArray<DWORD> a;
    for (DWORD id : ids) a.Add(id);
    return a;
}
}  // namespace

TEST(Budget, VocabularyAndRounding) {
    EXPECT_EQ(CString(SBudgetReport::GetSpecifyName(20)), CString(u"フォームタイ"));
    EXPECT_EQ(CString(SBudgetReport::GetItemName(1)), CString(u"大工"));
    EXPECT_EQ(CString(SBudgetReport::GetTypeName(4)), CString(u"運搬費"));
    EXPECT_EQ(SBudgetReport::GetSpecifyName(30), nullptr);
    EXPECT_EQ(SBudgetReport::GetItemFromSpecify(12), 4);
    EXPECT_EQ(SBudgetReport::GetTypeFromSpecify(23), 2);
    EXPECT_EQ(SBudgetReport::GetTypeFromItem(13), 4);
    EXPECT_EQ(SBudgetReport::GetItemFromSpecify(-1), -1);
    int f = 0, e = 0;
    SBudgetReport::GetSpecifyRangeFromItem(6, f, e);
    EXPECT_EQ(f, 17);
    EXPECT_EQ(e, 22);
    SBudgetReport::GetItemRangeFromType(1, f, e);
    EXPECT_EQ(f, 4);
    EXPECT_EQ(e, 7);
    const int types[][2] = {{0, 8}, {1, 8}, {3, 9}, {4, 10}, {5, 11}, {6, 17}, {10, 17}, {11, 18}, {12, 19}, {13, 13}, {14, 0x7fffffff}};
    for (auto& t : types) EXPECT_EQ(SBudgetReport::GetSpecifyFromModuleType(t[0]), t[1]) << t[0];
    EXPECT_DOUBLE_EQ(SBudgetReport::Round(1234567 * 0.000001, 2), 1.23);
    EXPECT_DOUBLE_EQ(SBudgetReport::Round(0.004, 2) + SBudgetReport::Round(0.004, 2), 0.0);
    EXPECT_DOUBLE_EQ(SBudgetReport::Round(2.5, 0), 3.0);
}

TEST(Budget, UnitCostOverwritesTheAutoAmount) {
    SBudgetReport b;
    b.Initialize(Floors({5}), 2);
    ASSERT_TRUE(b.SetCastSpace(5, 0, 10.0));
    EXPECT_FALSE(b.SetCastSpace(6, 0, 1.0));
    EXPECT_FALSE(b.SetCastSpace(5, 2, 1.0));
    EXPECT_FALSE(b.SetCastSpace(5, 0, -1.0));
    ASSERT_TRUE(b.SetSpecifyAutoAmount(5, 0, 9, 20000.0, true));
    EXPECT_DOUBLE_EQ(b.GetSpecifyAmount(5, 0, 9), 20000.0);
    ASSERT_TRUE(b.SetSpecifyUnitCost(5, 0, 9, 1500.0, true));
    bool over = false;
    EXPECT_DOUBLE_EQ(b.GetSpecifyAmount(5, 0, 9, &over), 15000.0);
    EXPECT_TRUE(over);
    EXPECT_TRUE(b.GetRecord(0, 0).specify[9].IsOverwrite());
    EXPECT_DOUBLE_EQ(b.GetAmount(kAll, kAll), 15000.0);
    EXPECT_DOUBLE_EQ(b.GetUnitCost(5, kAll), 1500.0);
    ASSERT_TRUE(b.SetSpecifyUnitCost(5, 0, 9, 0.0, false));
    EXPECT_DOUBLE_EQ(b.GetSpecifyAmount(5, 0, 9, &over), 20000.0);
    EXPECT_FALSE(over);
    EXPECT_FALSE(b.SetSpecifyUnitCost(5, 0, 9, -1.0, true));
    // A cast space of 0.00005 counts as none.
    b.SetCastSpace(5, 1, 0.00005);
    b.SetSpecifyAutoAmount(5, 1, 2, 10.0, true);
    EXPECT_DOUBLE_EQ(b.GetUnitCost(5, 1), 0.0);
    EXPECT_FALSE(b.SetSpecifyAmount(5, 1, 2, 10.0, true));
}

TEST(Budget, ItemUnitCostIsSharedByTheEntries) {
    SBudgetReport::Record r;
    r.castSpace = 2.0;
    ASSERT_TRUE(r.SetItemUnitCost(1, 3000.0, true));
    EXPECT_DOUBLE_EQ(r.specify[2].unitCost, 1500.0);
    EXPECT_DOUBLE_EQ(r.specify[3].unitCost, 1500.0);
    r.SetSpecifyUnitCost(2, 1000.0, true);
    r.SetSpecifyUnitCost(3, 3000.0, true);
    ASSERT_TRUE(r.SetItemUnitCost(1, 3000.0, true));
    EXPECT_DOUBLE_EQ(r.specify[2].unitCost, 750.0);
    EXPECT_DOUBLE_EQ(r.specify[3].unitCost, 2250.0);
    EXPECT_DOUBLE_EQ(r.GetItemAmount(1), 6000.0);
    ASSERT_TRUE(r.SetItemAmount(1, 8000.0, true));  // 2000 and 6000 over 2 m2
    EXPECT_DOUBLE_EQ(r.specify[2].unitCost, 1000.0);
    EXPECT_DOUBLE_EQ(r.specify[3].unitCost, 3000.0);
    ASSERT_TRUE(r.SetItemUnitCost(1, 0.0, false));
    EXPECT_FALSE(r.specify[2].IsUnitCostValid());
    EXPECT_FALSE(r.SetItemUnitCost(1, -1.0, true));
    // Increments set the amount first and add afterwards.
    EXPECT_TRUE(r.specify[8].IncAmount(100.0));
    EXPECT_TRUE(r.specify[8].IncAmount(50.0));
    EXPECT_DOUBLE_EQ(r.specify[8].amount, 150.0);
    EXPECT_FALSE(r.specify[8].IncAmount(-1.0));
}

TEST(Budget, AutoAmountOfAllClassesIsSharedByCastSpace) {
    SBudgetReport b;
    b.Initialize(Floors({1, 2}), 2);
    b.SetCastSpace(1, 0, 1.0);
    b.SetCastSpace(1, 1, 3.0);
    EXPECT_FALSE(b.SetSpecifyAutoAmount(kAll, 0, 28, 1.0, true));
    EXPECT_FALSE(b.SetSpecifyAutoAmount(2, kAll, 28, 1.0, true));  // no cast space on floor 2
    ASSERT_TRUE(b.SetSpecifyAutoAmount(1, kAll, 28, 400.0, true));
    EXPECT_DOUBLE_EQ(b.GetRecord(0, 0).specify[28].amount, 100.0);
    EXPECT_DOUBLE_EQ(b.GetRecord(0, 1).specify[28].amount, 300.0);
    ASSERT_TRUE(b.IncSpecifyAutoAmount(1, kAll, 28, 400.0));
    EXPECT_DOUBLE_EQ(b.GetSpecifyAutoAmount(1, kAll, 28), 800.0);
    EXPECT_DOUBLE_EQ(b.GetTypeAmount(kAll, kAll, 4), 800.0);
    EXPECT_DOUBLE_EQ(b.GetTypeUnitCost(kAll, kAll, 4), 200.0);
    EXPECT_DOUBLE_EQ(b.GetSpecifyUnitCost(1, 1, 28), 200.0);
}

TEST(Budget, UpdateKeepsTheUnitCostsOfFloorsThatStay) {
    SBudgetReport b;
    b.Initialize(Floors({1, 2, 3}), 2);
    b.SetSpecifyUnitCost(1, 0, 0, 10.0, true);
    b.SetSpecifyUnitCost(3, 1, 0, 30.0, true);
    b.UpdateData(Floors({3, 4, 1}), 3);
    ASSERT_EQ(b.GetRowSize(), 3);
    ASSERT_EQ(b.GetColumnSize(), 3);
    EXPECT_EQ(b.GetFloorID(0), 1u);
    EXPECT_EQ(b.GetFloorID(1), 3u);
    EXPECT_EQ(b.GetFloorID(2), 4u);
    EXPECT_DOUBLE_EQ(b.GetRecord(0, 0).specify[0].unitCost, 10.0);
    EXPECT_DOUBLE_EQ(b.GetRecord(1, 1).specify[0].unitCost, 30.0);
    EXPECT_FALSE(b.GetRecord(2, 0).specify[0].IsUnitCostValid());
    b.SetCastSpace(1, 0, 5.0);
    b.SetSpecifyAutoAmount(1, 0, 25, 5.0, true);
    b.ResetAutoAmount();
    EXPECT_DOUBLE_EQ(b.GetRecord(0, 0).castSpace, 0.0);
    EXPECT_FALSE(b.GetRecord(0, 0).specify[25].IsAmountValid());
    EXPECT_TRUE(b.GetRecord(0, 0).specify[0].IsUnitCostValid());
}

namespace {
Bytes Entries(int count, int flagged) {
    Bytes b;
    for (int i = 0; i < count; ++i) {
        if (i == flagged)
            b.f64(1500.0).f64(20000.0).u32(3);
        else
            b.f64(0).f64(0).u32(0);
    }
    return b;
}
SBudgetReport Sample() {
    SBudgetReport b;
    b.Initialize(Floors({7}), 1);
    b.SetCastSpace(7, 0, 2.5);
    b.SetSpecifyUnitCost(7, 0, 25, 1500.0, true);
    b.SetSpecifyAutoAmount(7, 0, 25, 20000.0, true);
    return b;
}
}  // namespace

TEST(Budget, StoredLayouts) {
    SBudgetReport b = Sample();
    Bytes cur;
    cur.u16(1).u16(1).u32(7).f64(2.5);
    Bytes e = Entries(30, 25);
    cur.insert(cur.end(), e.begin(), e.end());
    EXPECT_EQ(Store([&](CArchive& ar) { b.Serialize(ar, 11); }), cur);
    SBudgetReport r;
    r.Initialize(Floors({1, 2}), 4);
    ASSERT_TRUE(Load(cur, [&](CArchive& ar) { r.Serialize(ar, 11); }));
    EXPECT_TRUE(r == b);

    Bytes old;
    old.i32(11).i32(1).i32(1).u32(7).f64(2.5);
    old.insert(old.end(), e.begin(), e.end());
    EXPECT_EQ(Store([&](CArchive& ar) { b.SerializeOld(ar); }), old);

    // Version 10 has 29 entries; the form-tie entry stays empty.
    Bytes v10;
    v10.i32(10).i32(1).i32(1).u32(7).f64(2.5);
    Bytes e29 = Entries(29, 24);  // entry 25 is the 25th stored one
    v10.insert(v10.end(), e29.begin(), e29.end());
    SBudgetReport r10;
    ASSERT_TRUE(Load(v10, [&](CArchive& ar) { r10.SerializeOld(ar); }));
    EXPECT_TRUE(r10 == b);

    for (size_t cut : {size_t(2), size_t(9), cur.size() - 1}) {
        Bytes part(cur);
        part.resize(cut);
        SBudgetReport d;
        EXPECT_THROW(Load(part, [&](CArchive& ar) { d.Serialize(ar, 11); }), CArchiveException) << cut;
    }
    Bytes neg;
    neg.i32(11).i32(-1).i32(1);
    SBudgetReport d;
    EXPECT_THROW(Load(neg, [&](CArchive& ar) { d.SerializeOld(ar); }), CArchiveException);
}

#include "jobbook/planning/report.h"

namespace {
struct Codes {
    int cast = -1, parts = -1, type = -1, form = -1, classify = -1;
};
// Face codes the default classification puts in some class.
Codes ClassifiedCodes(const SModuleOption& option) {
    for (int p = 0; p < 128; ++p)
        for (int c = 0; c < 8; ++c)
            for (int t = 0; t < 8; ++t)
                for (int f = 0; f < 8; ++f) {
                    const int k = option.GetClassify(c, p, t, f);
                    if (k != 0x7fffffff) return {c, p, t, f, k};
                }
    return {};
}
}  // namespace

TEST(Budget, CastSpacesFromTheEstimationRoundPerSpanAndParts) {
    SModuleReport report;
    report.Create(nullptr, nullptr, nullptr);
    SBudgetReport& b = report.GetBudgetReport();
    const Codes codes = ClassifiedCodes(report.GetModuleOption());
    ASSERT_GE(codes.classify, 0);
    const int columns = static_cast<int>(report.GetModuleOption().GetClassifyList().GetSize());
    b.Initialize(Floors({9}), columns);
    b.SetSpecifyUnitCost(9, codes.classify, 0, 5.0, true);
    b.SetCastSpace(9, codes.classify, 77.0);
    EXPECT_FALSE(b.CalcAmount(nullptr));  // no estimation: nothing changes
    EXPECT_DOUBLE_EQ(b.GetCastSpace(9, codes.classify), 77.0);

    SBudgetReport::Estimate est;
    est.moldReport = true;
    est.spanIDs.Add(100);
    est.spanIDs.Add(200);
    auto record = [&](DWORD span, int parts, double space) {
        SBudgetReport::Estimate::Record r;
        r.spanID = span, r.floorID = 9, r.parts = parts;
        SBudgetReport::Estimate::Face f;
        f.cast = codes.cast, f.faceType = codes.type, f.form = codes.form, f.space = space;
        r.faces.push_back(f);
        return r;
    };
    // 0.004 m2 in each of two spans rounds to nothing before the sum.
    est.records = {record(100, codes.parts, 4000.0), record(200, codes.parts, 4000.0)};
    ASSERT_TRUE(b.CalcAmount(&est));
    EXPECT_DOUBLE_EQ(b.GetCastSpace(9, codes.classify), 0.0);
    EXPECT_TRUE(b.GetRecord(0, codes.classify).specify[0].IsUnitCostValid());  // the user's value stays
    // Within one span the faces add up first; unknown spans and records
    // without a parts code are left out.
    est.records = {record(100, codes.parts, 4000.0), record(100, codes.parts, 1230567.0),
                   record(300, codes.parts, 1e9), record(100, 0x7fffffff, 1e9)};
    ASSERT_TRUE(b.CalcAmount(&est));
    EXPECT_DOUBLE_EQ(b.GetCastSpace(9, codes.classify), 1.23);
    EXPECT_DOUBLE_EQ(b.GetCastSpace(9, 0x7fffffff), 1.23);
}
