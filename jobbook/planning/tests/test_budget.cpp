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
#include "jobbook/planning/tests/moduledata_test.h"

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

namespace {
// A formwork record of the estimation: one face of the codes and area.
struct Mold : SMoldData {
    Mold(DWORD span, DWORD floor, int parts, const Codes& codes, double space) {
        m_dwSpanID = span, m_dwFloorID = floor;
        m_nParts = static_cast<BYTE>(parts == 0x7fffffff ? kNoParts : parts);
        Bytes face;
        face.u8(static_cast<uint8_t>(codes.cast)).u8(static_cast<uint8_t>(codes.form)).u8(1);
        face.u8(static_cast<uint8_t>(codes.type)).f64(space);
        kivMoldData entry;
        EXPECT_TRUE(Load(face, [&](CArchive& ar) { entry.Serialize(ar, 0); }));
        *this += entry;
    }
};

void SetRecords(SEstimationData& e, std::initializer_list<SMoldData*> records) {
    SPArray<SMoldData>& list = e.m_MoldReport.m_MoldData;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) delete list[i];
    list.RemoveAll();
    for (SMoldData* r : records) list.Add(r);
}
}  // namespace

TEST(Budget, CastSpacesFromTheEstimationRoundPerSpanAndParts) {
    moduletest::Site site(1);
    site.AddSlab(0, 1);
    const DWORD floor = site.floors[0];
    SModuleReport& report = *site.part->GetModuleReport(site.part->CreateModuleReport(u"予算", nullptr, nullptr));
    SBudgetReport& b = report.GetBudgetReport();
    const Codes codes = ClassifiedCodes(report.GetModuleOption());
    ASSERT_GE(codes.classify, 0);
    ASSERT_TRUE(b.Initialize());
    ASSERT_EQ(b.GetRowSize(), site.floors.GetSize());
    b.SetSpecifyUnitCost(floor, codes.classify, 0, 5.0, true);

    // Without the building's actual estimation nothing changes.
    b.SetCastSpace(floor, codes.classify, 77.0);
    site.building.EmptyActualEstimationData();
    EXPECT_FALSE(b.CalcAmount());
    EXPECT_FALSE(b.UpdateData());
    EXPECT_DOUBLE_EQ(b.GetCastSpace(floor, codes.classify), 77.0);
    SModuleReport alone;
    EXPECT_FALSE(alone.GetBudgetReport().CalcAmount());

    site.building.CreateActualEstimationData();
    SEstimationData& e = *site.building.GetActualEstimationData();
    e.EnableMoldReport(true);
    const DWORD span1 = e.m_Span.AddSpan(u"A"), span2 = e.m_Span.AddSpan(u"B");
    // 0.004 m2 in each of two spans rounds to nothing before the sum.
    SetRecords(e, {new Mold(span1, floor, codes.parts, codes, 4000.0), new Mold(span2, floor, codes.parts, codes, 4000.0)});
    ASSERT_TRUE(b.CalcAmount());
    EXPECT_DOUBLE_EQ(b.GetCastSpace(floor, codes.classify), 0.0);
    EXPECT_TRUE(b.GetRecord(b.FindRow(floor), codes.classify).specify[0].IsUnitCostValid());  // the user's value stays
    // Within one span the faces add up first; unknown spans and records
    // without a parts code are left out.
    SetRecords(e, {new Mold(span1, floor, codes.parts, codes, 4000.0), new Mold(span1, floor, codes.parts, codes, 1230567.0),
                   new Mold(span2 + 99, floor, codes.parts, codes, 1e9), new Mold(span1, floor, 0x7fffffff, codes, 1e9)});
    ASSERT_TRUE(b.CalcAmount());
    EXPECT_DOUBLE_EQ(b.GetCastSpace(floor, codes.classify), 1.23);
    EXPECT_DOUBLE_EQ(b.GetCastSpace(floor, kAll), 1.23);

    // Without a formwork report the report's own face areas count.
    e.EnableMoldReport(false);
    ASSERT_TRUE(b.CalcAmount());
    const int slabClass = report.GetModuleOption().GetClassify(*site.part->GetModuleShapes()[0]);
    EXPECT_DOUBLE_EQ(b.GetCastSpace(floor, slabClass), 3.24);  // 1800 x 1800 mm
}

TEST(Budget, FloorTypeSelections) {
    moduletest::Site site(2);
    site.AddSlab(0, 1);
    SModuleReport& report = *site.part->GetModuleReport(site.part->CreateModuleReport(u"予算", nullptr, nullptr));
    SBudgetReport& b = report.GetBudgetReport();
    ASSERT_TRUE(b.Initialize());
    // Floors by their floor type in the schedule; an unknown type selects none.
    const DWORD f0 = site.floors[0], f1 = site.floors[1];
    const int type = report.GetFloorType(f0);
    ASSERT_EQ(report.GetFloorType(f1), type);
    ASSERT_TRUE(b.SetCastSpace(f0, 0, 2.0));
    ASSERT_TRUE(b.SetCastSpace(f1, 0, 3.0));
    ASSERT_TRUE(b.SetItemUnitCostFromFloorType(type, 0, 1, 3000.0, true));
    EXPECT_DOUBLE_EQ(b.GetItemUnitCost(f0, 0, 1), 3000.0);
    EXPECT_DOUBLE_EQ(b.GetSpecifyUnitCost(f1, 0, 2), 1500.0);
    EXPECT_DOUBLE_EQ(b.GetItemAmountFromFloorType(type, 0, 1), 15000.0);
    EXPECT_DOUBLE_EQ(b.GetItemUnitCostFromFloorType(type, 0, 1), 3000.0);
    EXPECT_DOUBLE_EQ(b.GetTypeAmountFromFloorType(type, kAll, 0), 15000.0);
    EXPECT_DOUBLE_EQ(b.GetItemAmountFromFloorType(type == 2 ? 1 : 2, 0, 1), 0.0);
    EXPECT_TRUE(b.SetItemUnitCostFromFloorType(type == 2 ? 1 : 2, 0, 1, 10.0, true));  // matches none: still true
    EXPECT_DOUBLE_EQ(b.GetItemUnitCost(f0, 0, 1), 3000.0);
    // An amount is spread over the type's cast space: 10,000 over 5 m2.
    ASSERT_TRUE(b.SetTypeAmountFromFloorType(type, 0, 4, 10000.0, true));
    EXPECT_DOUBLE_EQ(b.GetTypeUnitCost(f0, 0, 4), 2000.0);
    ASSERT_TRUE(b.SetSpecifyAmountFromFloorType(type, 0, 28, 5000.0, true));
    EXPECT_DOUBLE_EQ(b.GetSpecifyAmountFromFloorType(type, 0, 28), 5000.0);
    EXPECT_DOUBLE_EQ(b.GetSpecifyUnitCostFromFloorType(type, 0, 28), 1000.0);
    ASSERT_TRUE(b.SetSpecifyUnitCostFromFloorType(type, 0, 29, 10.0, true));
    ASSERT_TRUE(b.SetItemAmountFromFloorType(type, 0, 0, 1000.0, true));
    EXPECT_DOUBLE_EQ(b.GetItemAmountFromFloorType(type, 0, 0), 1000.0);
    ASSERT_TRUE(b.SetTypeUnitCostFromFloorType(type, 0, 3, 4.0, true));
    EXPECT_DOUBLE_EQ(b.GetTypeUnitCostFromFloorType(type, 0, 3), 4.0);
    EXPECT_FALSE(b.SetTypeAmountFromFloorType(type, 1, 4, 100.0, true));  // no cast space in class 1
    EXPECT_FALSE(b.SetSpecifyUnitCostFromFloorType(type, 0, 30, 1.0, true));
    EXPECT_FALSE(b.SetItemUnitCostFromFloorType(type, 0, 1, -1.0, true));
}
