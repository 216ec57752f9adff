#include <gtest/gtest.h>

#include <memory>

#include "jobbook/planning/module.h"
#include "jobbook/planning/tests/planning_test.h"

using planningtest::Bytes;
using planningtest::Load;
using planningtest::Store;

namespace {
constexpr int kNone = 0x7fffffff;

SModule::Count MakeCount(int quantity, std::initializer_list<SModule::History> uses) {
    SModule::Count c;
    c.quantity = quantity;
    for (const auto& h : uses) c.Add(h);
    return c;
}
}  // namespace

TEST(ModuleCatalogue, NamesAreExact) {
    struct Case {
        int type, size;
        const char16_t* name;
    } cases[] = {
        {0, 3, u"1,800㎜"},       {1, 16, u"2,700㎜"},       {0, 20, u""},
        {2, 0, u"300×1,800㎜"},   {3, 2, u"300×900㎜"},      {3, 11, u"900×1,800㎜"},
        {4, 3, u"1,000㎜"},       {5, 13, u"6,000㎜"},       {6, 0, u"P3 (250㎜)"},
        {10, 13, u"K60 (6,000㎜)"}, {7, 3, u"K10 (1,000㎜)"}, {11, 12, u"補助 S30"},
        {11, 11, u"S90"},         {12, 0, u"AX06-09 (600～900㎜)"}, {12, 8, u"AX46-53 (4,600～5,300㎜)"},
        {13, 0, u"捨てセパ"},     {13, 1200, u"1,200㎜"},    {14, 0, u""},
        {-1, 0, u""},
    };
    for (const Case& c : cases) EXPECT_EQ(SModule::GetSizeName(c.type, c.size), CString(c.name)) << c.type << "/" << c.size;
    EXPECT_EQ(SModule::GetPipeSizeName(5, 0), CString());
    EXPECT_EQ(CString(SModule::GetTypeName(9)), CString(u"60x30角パイプ"));
    EXPECT_EQ(CString(SModule::GetTypeName(14)), CString());
    EXPECT_EQ(CString(SModule::GetRankName(3)), CString(u"古物"));
    EXPECT_EQ(CString(SModule::GetRankName(4)), CString());
    EXPECT_EQ(CString(SModule::GetPlaceName(3)), CString());
    EXPECT_EQ(CString(SModule::GetPlaceName(4)), CString(u"側面/フタ/他"));
    EXPECT_EQ(CString(SModule::GetPipeMatterName(1)), CString(u"アルミ製"));
    EXPECT_EQ(SModule::GetPipeMatterName(2), nullptr);
    EXPECT_EQ(SModule::GetCrosspieceType(7), 0);
    EXPECT_EQ(SModule::GetCrosspieceType(10), 1);
    EXPECT_EQ(SModule::GetCrosspieceType(5), kNone);
    // The separator test answers for supports, as the layout rules rely on.
    EXPECT_TRUE(SModule::IsSeparator(11));
    EXPECT_FALSE(SModule::IsSeparator(13));
}

TEST(ModuleCatalogue, CreateChecksTypeAndSize) {
    struct Case {
        int type, size;
        bool made;
    } cases[] = {{12, 9, false}, {2, 4, false}, {13, 0, true}, {13, 1205, true}, {13, -5, false}, {0, 19, true},
                 {1, 20, false}, {3, 11, true}, {4, 10, false}, {10, 13, true}, {11, 14, true}, {11, 15, false},
                 {14, 0, false}, {-1, 0, false}, {5, -1, false}};
    for (const Case& c : cases) {
        std::unique_ptr<SModule> m(SModule::Create(c.type, c.size, 2));
        EXPECT_EQ(m != nullptr, c.made) << c.type << "/" << c.size;
        if (m) EXPECT_EQ(m->GetFloorType(), 2);
    }
}

TEST(ModuleCatalogue, SizeSearches) {
    EXPECT_EQ(SModule::FindCrosspieceSize(250), 0);
    EXPECT_EQ(SModule::FindCrosspieceSize(250.00005), 0);
    EXPECT_EQ(SModule::FindCrosspieceSize(251), 1);
    EXPECT_EQ(SModule::FindCrosspieceSize(4000), 9);
    EXPECT_EQ(SModule::FindCrosspieceSize(4001), kNone);
    EXPECT_EQ(SModule::FindCrosspieceSize(0), kNone);
    EXPECT_EQ(SModule::FindProcessedSize(CSize(700, 800), 2), kNone);
    EXPECT_EQ(SModule::FindProcessedSize(CSize(700, 800), 3), 8);
    EXPECT_EQ(SModule::FindProcessedSize(CSize(1700, 400), 2), 5);
    EXPECT_EQ(SModule::FindProcessedSize(CSize(1700, 400), 3), 5);
    EXPECT_EQ(SModule::FindPanelSize(1850), 4);
    EXPECT_EQ(SModule::FindPanelSize(1000), kNone);
    EXPECT_EQ(SModule::FindPanelSize(CSize(600, 3600)), 19);
    EXPECT_EQ(SModule::FindPanelSize(CSize(500, 3600)), kNone);
    EXPECT_EQ(SModule::FindPlywoodSize(CSize(900, 1800)), 3);
    EXPECT_EQ(SModule::GetPanelSize(3, kNone, 2, 5), CSize(600, 3600));
    EXPECT_EQ(SModule::GetPanelSize(0, 19, 1, 1), CSize(600, 4500));
    int lo = 0, hi = 0;
    EXPECT_TRUE(SModule::GetSupportSizeRange(5, lo, hi));
    EXPECT_EQ(lo, 1200);
    EXPECT_EQ(hi, 2050);
    EXPECT_FALSE(SModule::GetSupportSizeRange(15, lo, hi));
    EXPECT_TRUE(SModule::GetBeamSizeRange(8, lo, hi));
    EXPECT_EQ(hi, 5300);
    EXPECT_FALSE(SModule::GetBeamSizeRange(9, lo, hi));
}

TEST(ModuleCatalogue, PensPerType) {
    struct Case {
        int type, style, width;
        COLORREF color;
    } cases[] = {{0, PS_DOT, 1, 0xFFFFFF}, {3, PS_DOT, 1, 0xFFFFFF}, {4, PS_DOT, 1, 0x404080},
                 {5, PS_DASH, 2, 0x400080}, {8, PS_DASH, 2, 0x408000}, {11, PS_SOLID, 2, 0x804000},
                 {12, PS_DASH, 2, 0x008080}, {13, PS_SOLID, 1, 0xFFFFFF}};
    for (const Case& c : cases) {
        EXPECT_NE(SModule::GetModuleLine(c.type), nullptr);
        EXPECT_EQ(SModule::GetModuleLineStyle(c.type), c.style) << c.type;
        EXPECT_EQ(SModule::GetModuleLineWidth(c.type), c.width) << c.type;
        EXPECT_EQ(SModule::GetModuleLineColor(c.type), c.color) << c.type;
    }
    EXPECT_EQ(SModule::GetModuleLine(14), nullptr);
    EXPECT_EQ(SModule::GetModuleLineColor(-1), 0u);

    const HPEN before = SModule::GetModuleLine(13);
    SModule::SetModuleLineColor(13, 0xFFFFFF);  // same value: the pen stays
    EXPECT_EQ(SModule::GetModuleLine(13), before);
    SModule::SetModuleLineWidth(13, 3);
    EXPECT_EQ(SModule::GetModuleLineWidth(13), 3);
    EXPECT_EQ(SModule::GetModuleLineColor(13), 0xFFFFFFu);
    SModule::SetModuleLine(13, PS_SOLID, 1, 0xFFFFFF);
    EXPECT_EQ(SModule::GetModuleLineWidth(13), 1);
}

TEST(ModuleList, GetModuleKeepsSortedOrderAndCreatesOnce) {
    SModuleList list;
    SModule* a = list.GetModule(0, 3, 2);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(list.GetModule(0, 3, 2), a);
    EXPECT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetModule(12, 9, 0), nullptr);
    EXPECT_EQ(list.GetSize(), 1);
    for (int t : {13, 4, 0, 11, 0})
        for (int s : {5, 1, 3}) list.GetModule(t, t == 13 ? s * 100 : s, s == 1 ? 1 : 2);
    for (INT_PTR i = 1; i < list.GetSize(); ++i) EXPECT_TRUE(*list[i - 1] < *list[i]) << i;
    EXPECT_EQ(list.GetModuleParmanent(4, 4, 2), nullptr);
    EXPECT_EQ(list.GetModuleParmanent(4, 1, 1)->GetSize(), 1);

    SPArray<SModule> found;
    EXPECT_EQ(list.GetModule(found, 0, kNone, 2), 2);  // sizes 3 and 5
    EXPECT_EQ(list.GetModule(found, kNone, 1, kNone), 3);  // types 0, 4 and 11
    SArray<int> sizes;
    EXPECT_EQ(list.GetExistSizeIndexs(sizes, 13), 3);
    EXPECT_EQ(sizes[0], 100);
    EXPECT_EQ(sizes[2], 500);
}

TEST(ModuleList, AppendMergesEqualModulesAndCopiesOthers) {
    const SModule::History h1{10, 1, 5, 9}, h2{11, 1, 9, 12};
    SModuleList mine, theirs;
    mine.GetModule(0, 3, 2)->Increment(MakeCount(4, {h1}));
    mine.GetModule(5, 0, 2);
    theirs.GetModule(0, 3, 2)->Increment(MakeCount(6, {h1}));
    theirs.GetModule(0, 3, 2)->Increment(MakeCount(2, {h1, h2}));
    theirs.GetModule(0, 1, 2)->Increment(MakeCount(1, {h2}));
    theirs.GetModule(13, 900, 2);
    auto* other = new SModuleList(theirs);
    mine.Append(*other);
    delete other;
    ASSERT_EQ(mine.GetSize(), 4);
    EXPECT_EQ(mine[0]->GetSize(), 1);
    const SModule* merged = mine.GetModuleParmanent(0, 3, 2);
    ASSERT_EQ(merged->GetCounts().GetSize(), 2);
    EXPECT_EQ(merged->GetCounts()[0].quantity, 10);
    EXPECT_EQ(merged->GetCounts()[1].quantity, 2);
    EXPECT_EQ(mine.GetModuleParmanent(0, 1, 2)->GetCounts()[0].quantity, 1);
    EXPECT_EQ(mine[3]->GetType(), 13);
    EXPECT_EQ(theirs.GetModuleParmanent(0, 3, 2)->GetCounts()[0].quantity, 6);  // the source is untouched
}

TEST(ModuleList, DivisionRoundsUp) {
    SModuleList list;
    SModule* m = list.GetModule(13, 600, 2);
    m->Increment(MakeCount(5, {{1, 0, 0, 0}}));
    m->Increment(MakeCount(4, {{2, 0, 0, 0}}));
    list /= 2;
    EXPECT_EQ(m->GetCounts()[0].quantity, 3);
    EXPECT_EQ(m->GetCounts()[1].quantity, 2);
}

TEST(ModuleList, CurrentLayoutGoldenBytesAndRoundTrip) {
    SModuleList list;
    SModule* m = list.GetModule(4, 2, 1);
    SModule::Count c = MakeCount(7, {{0x10, 3, 20, 25}, {0x11, kNone, 26, 30}});
    c.importID = 5;
    m->Increment(c);
    list.GetModule(13, 1200, 2);
    Bytes want;
    want.i32(2);
    want.i32(4).i32(2).i32(1).u16(1).i32(7).u16(2);
    want.u32(0x10).i32(3).u32(20).u32(25).u32(0x11).i32(kNone).u32(26).u32(30);
    want.u32(5).u32(kNone);
    want.i32(13).i32(1200).i32(2).u16(0);
    const auto bytes = Store([&](CArchive& ar) { list.Serialize(ar, 12); });
    EXPECT_EQ(bytes, want);

    SModuleList back;
    back.GetModule(0, 0, 0);  // replaced on loading
    EXPECT_TRUE(Load(bytes, [&](CArchive& ar) { back.Serialize(ar, 12); }));
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_TRUE(back[0]->GetCounts() == m->GetCounts());
    EXPECT_EQ(back[0]->GetCounts()[0].importID, 5u);
    EXPECT_EQ(Store([&](CArchive& ar) { back.Serialize(ar, 12); }), want);
}

TEST(ModuleList, OlderLayoutsRead) {
    // Version 11: plain counts, full histories.
    Bytes v11;
    v11.i32(11).i32(1).i32(0).i32(3).i32(2).i32(1).i32(4).i32(1);
    v11.u32(0x20).i32(6).u32(1).u32(9).u32(kNone).u32(8);
    SModuleList list;
    EXPECT_TRUE(Load(v11, [&](CArchive& ar) { list.SerializeOld(ar); }));
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0]->GetCounts()[0][0], (SModule::History{0x20, 6, 1, 9}));
    EXPECT_EQ(Store([&](CArchive& ar) { list.SerializeOld(ar); }), v11);

    // Version 10: module classification and the count's begin day go to every use.
    Bytes v10;
    v10.i32(10).i32(1).i32(kNone).i32(2).i32(1).i32(0).i32(7).i32(1);
    v10.i32(3).i32(2).u32(0x30).u32(0x31).i32(40).i32(55).u32(1).u32(2);
    EXPECT_TRUE(Load(v10, [&](CArchive& ar) { list.SerializeOld(ar); }));
    ASSERT_EQ(list.GetSize(), 1);
    const SModule::Count& c = list[0]->GetCounts()[0];
    ASSERT_EQ(c.GetSize(), 2);
    EXPECT_EQ(c[0], (SModule::History{0x30, 7, 40, 40}));
    EXPECT_EQ(c[1], (SModule::History{0x31, 7, 40, 40}));
    EXPECT_EQ(c.exportID, 2u);
}

TEST(ModuleList, DamagedRecordsRaise) {
    Bytes huge;
    huge.i32(1).i32(0).i32(0).i32(0).u16(0xFFFF).u32(0x7ffffff0);
    Bytes negative;
    negative.i32(11).i32(-1);
    Bytes shortHistory;
    shortHistory.i32(11).i32(1).i32(0).i32(3).i32(2).i32(1).i32(4).i32(1).u32(0x20);
    SModuleList list;
    EXPECT_THROW(Load(huge, [&](CArchive& ar) { list.Serialize(ar, 12); }), CArchiveException);
    EXPECT_THROW(Load(negative, [&](CArchive& ar) { list.SerializeOld(ar); }), CArchiveException);
    EXPECT_THROW(Load(shortHistory, [&](CArchive& ar) { list.SerializeOld(ar); }), CArchiveException);
}
