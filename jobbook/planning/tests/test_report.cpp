// Module report: set-up, copies for another part, transport names and the
// stored layouts in the current and the older form.
#include <gtest/gtest.h>

#include <algorithm>

#include "jobbook/planning/report.h"
#include "jobbook/planning/storedcount.h"
#include "jobbook/planning/tests/planning_test.h"

using planningtest::Bytes;
using planningtest::Load;
using planningtest::Store;

namespace {
void Fill(SModuleReport& r) {
    r.SetID(42);
    r.SetName(CString(u"計画A"));
    r.SetCalcTime(COleDateTime(2026, 4, 1, 9, 30, 0));
    SModuleWeight w;
    ASSERT_TRUE(w.SetPlywoodWeight(3, 12.5));
    r.Create(nullptr, &w, nullptr);
    r.m_strOptionName = CString(u"標準");
    r.m_strWeightName = CString(u"重量");
    r.AddModuleLayout(new SModuleLayout(&r));
    r.AddModuleLayout(new SModuleLayout(&r));
    r.NextCastNumber();
    SArray<DWORD> floors;
    floors.Add(3);
    r.GetBudgetReport().Initialize(floors, 2);
    r.GetBudgetReport().SetCastSpace(3, 1, 4.0);
}

void ExpectSame(const SModuleReport& a, const SModuleReport& b) {
    EXPECT_EQ(a.GetID(), b.GetID());
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_TRUE(a.GetCalcTime() == b.GetCalcTime());
    EXPECT_EQ(a.GetNextLayoutNumber(), b.GetNextLayoutNumber());
    EXPECT_EQ(a.GetNextCastNumber(), b.GetNextCastNumber());
    EXPECT_TRUE(a.GetModuleOption() == b.GetModuleOption());
    EXPECT_TRUE(a.GetModuleWeight() == b.GetModuleWeight());
    EXPECT_TRUE(a.GetModuleUnitCost() == b.GetModuleUnitCost());
    EXPECT_EQ(a.m_strOptionName, b.m_strOptionName);
    EXPECT_EQ(a.m_strWeightName, b.m_strWeightName);
    EXPECT_EQ(a.GetModuleLayouts().GetSize(), b.GetModuleLayouts().GetSize());
    EXPECT_TRUE(a.GetConstructPlan() == b.GetConstructPlan());
    EXPECT_TRUE(a.GetBudgetReport() == b.GetBudgetReport());
}
}  // namespace

TEST(ModuleReport, ConstructionCopyAndInitialize) {
    SModuleReport empty(nullptr, u"計画 B");
    EXPECT_EQ(empty.GetID(), 0x7fffffffu);
    EXPECT_EQ(empty.GetName(), CString(u"計画 B"));
    EXPECT_FALSE(empty.HasTables());

    SModuleReport r;
    Fill(r);
    EXPECT_TRUE(r.HasTables());
    SModuleReport copy(nullptr, &r);
    EXPECT_EQ(copy.GetID(), 42u);
    EXPECT_EQ(copy.GetName(), r.GetName());
    EXPECT_EQ(copy.GetNextLayoutNumber(), 2);
    EXPECT_EQ(copy.GetNextCastNumber(), 1u);
    EXPECT_EQ(copy.GetModuleLayouts().GetSize(), 0);
    EXPECT_DOUBLE_EQ(copy.GetCalcTime().m_dt, 0.0);
    EXPECT_TRUE(copy.GetModuleWeight() == r.GetModuleWeight());
    EXPECT_TRUE(copy.GetBudgetReport() == r.GetBudgetReport());
    EXPECT_EQ(copy.GetBudgetReport().GetModuleReport(), &copy);
    EXPECT_EQ(copy.GetConstructPlan().GetOwner(), &copy);

    EXPECT_TRUE(r.Initialize());
    EXPECT_EQ(r.GetModuleLayouts().GetSize(), 0);
    EXPECT_EQ(r.GetNextLayoutNumber(), 0);
    EXPECT_EQ(r.GetNextCastNumber(), 0u);
    EXPECT_EQ(r.GetName(), CString(u"計画A"));
}

TEST(ModuleReport, TransportName) {
    SModuleReport r;
    EXPECT_EQ(r.GetTransportName(0x10000000), CString(u"最終搬出"));
}

TEST(ModuleReport, StoredLayoutsRoundTrip) {
    SModuleReport r;
    Fill(r);
    const std::vector<BYTE> cur = Store([&](CArchive& ar) { r.Serialize(ar, 11); });
    // The head: ID, name in Shift-JIS, time, counters.
    Bytes head;
    head.u32(42).u8(5).raw("\x8c\x76\x89\xe6\x41", 5).i32(0).f64(r.GetCalcTime().m_dt).i32(2).u32(1);
    ASSERT_GE(cur.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), cur.begin()));

    SModuleReport back;
    ASSERT_TRUE(Load(cur, [&](CArchive& ar) { back.Serialize(ar, 11); }));
    ExpectSame(r, back);
    EXPECT_EQ(Store([&](CArchive& ar) { back.Serialize(ar, 11); }), cur);

    const std::vector<BYTE> old = Store([&](CArchive& ar) { r.SerializeOld(ar); });
    SModuleReport backOld;
    ASSERT_TRUE(Load(old, [&](CArchive& ar) { backOld.SerializeOld(ar); }));
    ExpectSame(r, backOld);

    // Version 10 stores no weights: the report gets the default ones.
    const std::vector<BYTE> weight = Store([&](CArchive& ar) {
        ar.WriteObject(&r.GetModuleWeight());
        CStringA name("\x8f\x64\x97\xca");
        ar << name;
    });
    std::vector<BYTE> v10(old);
    auto at = std::search(v10.begin(), v10.end(), weight.begin(), weight.end());
    ASSERT_NE(at, v10.end());
    v10.erase(at, at + static_cast<std::ptrdiff_t>(weight.size()));
    const int ten = 10;
    std::memcpy(v10.data(), &ten, 4);
    SModuleReport back10;
    ASSERT_TRUE(Load(v10, [&](CArchive& ar) { back10.SerializeOld(ar); }));
    EXPECT_TRUE(back10.GetModuleWeight() == SModuleWeight());
    EXPECT_TRUE(back10.GetModuleUnitCost() == r.GetModuleUnitCost());
    EXPECT_EQ(back10.GetModuleLayouts().GetSize(), 2);

    for (size_t cut : {size_t(3), size_t(30), cur.size() / 2, cur.size() - 1}) {
        std::vector<BYTE> part(cur.begin(), cur.begin() + static_cast<std::ptrdiff_t>(cut));
        SModuleReport d;
        EXPECT_THROW(Load(part, [&](CArchive& ar) { d.Serialize(ar, 11); }), CArchiveException) << cut;
    }
}

TEST(ModuleReport, ATableNamedByReferenceIsRefused) {
    // The weights given as a reference to the option object read before
    // them: the option read is a temporary, so the reference must not
    // reach it.
    SModuleReport r;
    r.Create(nullptr, nullptr, nullptr);
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) {
        ar << DWORD(1);
        planning::WriteText(ar, CString(u"参照"));
        ar << COleDateTime() << 0 << 0;
        ar.WriteObject(&r.GetModuleOption());
        planning::WriteText(ar, CString());
        ar.WriteObject(&r.GetModuleOption());
        planning::WriteText(ar, CString());
    });
    SModuleReport back;
    EXPECT_THROW(Load(bytes, [&](CArchive& ar) { back.Serialize(ar, 11); }), CArchiveException);
}
