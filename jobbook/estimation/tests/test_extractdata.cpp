#include <gtest/gtest.h>

#include <vector>

#include "jobbook/estimation/extractdata.h"
#include "jobbook/estimation/tests/estimation_test.h"

using estimationtest::Bytes;
using estimationtest::Load;
using estimationtest::Store;

namespace {

constexpr int A = 0x7fffffff;

std::vector<int> Index(const SMoldReportExtractData& d, int parts, int cast, int form, int face) {
    const SArray<int> r = d.GetIndex(parts, cast, form, face);
    return std::vector<int>(r.GetData(), r.GetData() + r.GetSize());
}

std::vector<CStringW> Names(const SMoldReportExtractData& d) {
    std::vector<CStringW> names;
    for (INT_PTR i = 0; i < d.GetSize(); ++i) names.push_back(d[i].GetName());
    return names;
}

// Every cell of two tables answers alike.
void ExpectSameTable(const SMoldReportExtractData& a, const SMoldReportExtractData& b) {
    int differing = 0;
    for (int p = 0; p < 128; ++p)
        for (int c = 0; c < 22; ++c)
            for (int f = 0; f < 5; ++f)
                for (int t = 0; t < 7; ++t)
                    if (Index(a, p, c, f, t) != Index(b, p, c, f, t)) ++differing;
    EXPECT_EQ(differing, 0);
}

SMoldReportExtractData ABC() {
    SMoldReportExtractData d;
    d.Add(u"A", false, false);
    d.Add(u"B", false, false);
    d.Add(u"C", false, false);
    return d;
}

}  // namespace

TEST(ExtractData, ConditionsAndItems) {
    const SMoldReportCondition c(A, 300, 2, A);
    EXPECT_EQ(c.parts, 255);
    EXPECT_EQ(c.cast, 300 & 0xff);
    EXPECT_EQ(SMoldReportCondition(), SMoldReportCondition(0, 0, 0, 0));
    EXPECT_NE(c, SMoldReportCondition(255, 44, 2, 254));

    SMoldReportExtractItem item(u"  打放 \t", true, false);
    EXPECT_EQ(item.GetName(), CStringW(u"打放"));
    EXPECT_TRUE(item.IsBracket());
    EXPECT_FALSE(item.IsExcluded());
    item.SetExclude(true);
    item.SetBracket(false);
    EXPECT_EQ(item.GetFlags(), 2u);
    EXPECT_EQ(item.Add(3, A, 1, 0), 0);
    EXPECT_EQ(item.GetParts(0), 3);
    EXPECT_EQ(item.GetCast(0), A);
    item.SetCast(0, 7);
    item.SetFace(0, A);
    EXPECT_EQ(item.GetCast(0), 7);
    EXPECT_EQ(item.GetFace(0), A);
    const SMoldReportExtractItem copy(item);
    EXPECT_FALSE(copy == item);  // only the same object
    EXPECT_TRUE(item == item);
    EXPECT_EQ(copy.GetSize(), 1);
}

TEST(ExtractData, EmptyAndTotalOnly) {
    SMoldReportExtractData d;
    EXPECT_TRUE(Index(d, 5, 0, 0, 2).empty());
    d.Add(u"全体", false, false);
    d[0].Add(A, A, A, A);  // the total's conditions are never consulted
    d.Setup();
    EXPECT_TRUE(Index(d, 5, 0, 0, 2).empty());
    EXPECT_TRUE(Index(d, 127, 21, 4, 6).empty());
}

TEST(ExtractData, DefaultItemsAndLookups) {
    SMoldReportExtractData d;
    d.SetupDefault();
    ASSERT_EQ(d.GetSize(), 43);
    int conditions = 0;
    for (INT_PTR i = 0; i < d.GetSize(); ++i) conditions += static_cast<int>(d[i].GetSize());
    EXPECT_EQ(conditions, 408);
    EXPECT_EQ(d[0].GetName(), CStringW(u"全体"));
    EXPECT_EQ(d[42].GetName(), CStringW(u"壁複合板打込み"));
    EXPECT_EQ(d[34].GetSize(), 119);
    EXPECT_TRUE(d[30].IsBracket() && d[30].IsExcluded());
    EXPECT_TRUE(d[34].IsBracket() && !d[34].IsExcluded());

    const struct {
        int parts, cast, form, face;
        std::vector<int> items;
    } cases[] = {
        {5, 0, 0, 2, {1}},       {5, 1, 0, 2, {2}},      {5, 2, 1, 2, {16}},     {5, 0, 0, 6, {27}},
        {1, 2, 1, 2, {18}},      {5, 11, 1, 2, {30, 31}}, {5, 12, 2, 2, {23}},    {0, 19, 0, 2, {1, 34}},
        {3, 19, 0, 0, {19, 34}}, {3, 19, 0, 1, {1, 35}}, {5, 19, 0, 2, {1, 36}}, {12, 19, 0, 2, {12}},
        {17, 0, 0, 1, {13}},     {6, 0, 4, 1, {26}},     {127, 21, 0, 2, {1, 40}}, {5, 13, 1, 2, {27}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Index(d, c.parts, c.cast, c.form, c.face), c.items)
            << c.parts << "," << c.cast << "," << c.form << "," << c.face;
}

TEST(ExtractData, BracketAndExcludeRules) {
    SMoldReportExtractData d;
    d.Add(u"全体", false, false);
    const int all = d.Add(u"all", false, false);
    const int twice = d.Add(u"twice", true, false);
    d[all].Add(A, A, A, A);
    d[twice].Add(A, 3, A, A);
    d[twice].Add(A, A, 1, A);  // both match (cast 3, form 1): listed once
    d.Setup();
    EXPECT_EQ(Index(d, 0, 3, 1, 0), (std::vector<int>{1, 2}));
    EXPECT_EQ(Index(d, 0, 3, 0, 0), (std::vector<int>{1, 2}));
    EXPECT_EQ(Index(d, 0, 0, 0, 0), (std::vector<int>{1}));

    const int excl = d.Add(u"excl", false, true);
    d[excl].Add(A, 5, A, A);
    d.Setup();
    EXPECT_EQ(Index(d, 0, 5, 0, 0), std::vector<int>{});
    const int again = d.Add(u"again", false, false);
    d[again].Add(A, 5, 0, A);
    d.Setup();
    EXPECT_EQ(Index(d, 0, 5, 0, 0), std::vector<int>{4});
    EXPECT_EQ(Index(d, 0, 5, 1, 0), (std::vector<int>{2}));  // bracket stays, main cleared

    // An earlier bracket listed after a later main item: brackets ascend.
    SMoldReportExtractData e;
    e.Add(u"全体", false, false);
    e.Add(u"b1", true, false);
    e.Add(u"m", false, false);
    e.Add(u"b3", true, false);
    for (int i = 3; i >= 1; --i) e[i].Add(2, A, A, A);
    e.Setup();
    EXPECT_EQ(Index(e, 2, 0, 0, 0), (std::vector<int>{2, 1, 3}));
}

TEST(ExtractData, EditingTheList) {
    const struct {
        bool copy;
        int from, to;
        bool ok;
        std::vector<CStringW> names;
    } cases[] = {
        {false, 0, 2, true, {u"B", u"A", u"C"}}, {false, 2, 0, true, {u"C", u"A", u"B"}},
        {false, 0, 1, true, {u"A", u"B", u"C"}}, {false, 1, 1, true, {u"A", u"B", u"C"}},
        {false, 0, 3, false, {u"A", u"B", u"C"}}, {false, -1, 0, false, {u"A", u"B", u"C"}},
        {true, 0, 1, true, {u"A", u"A", u"B", u"C"}}, {true, 2, 0, true, {u"C", u"A", u"B", u"C"}},
        {true, 0, 3, false, {u"A", u"B", u"C"}},
    };
    for (const auto& c : cases) {
        SMoldReportExtractData d = ABC();
        EXPECT_EQ(c.copy ? d.CopyTo(c.from, c.to) : d.MoveTo(c.from, c.to), c.ok) << c.copy << c.from << c.to;
        EXPECT_EQ(Names(d), c.names) << c.copy << c.from << c.to;
    }

    SMoldReportExtractData full;
    for (int i = 0; i < 128; ++i) EXPECT_EQ(full.Add(u"x", false, false), i);
    EXPECT_EQ(full.Add(u"one too many", false, false), A);
    EXPECT_EQ(full.GetSize(), 128);
    full.RemoveAt(5);
    EXPECT_EQ(full.GetSize(), 127);
}

TEST(ExtractData, CopiesAndTable) {
    SMoldReportExtractData d;
    d.SetupDefault();
    SMoldReportExtractData copied(d);
    EXPECT_EQ(copied.GetSize(), 43);
    EXPECT_TRUE(Index(copied, 5, 0, 0, 2).empty());  // no table until set up
    copied.Setup();
    EXPECT_EQ(Index(copied, 5, 0, 0, 2), std::vector<int>{1});
    SMoldReportExtractData assigned;
    assigned = d;
    EXPECT_EQ(Index(assigned, 3, 19, 0, 0), (std::vector<int>{19, 34}));
}

// Lists with the same conditions share their table; an edited list set up
// again gets a table of its own and the others keep answering as before,
// also when more lists than the shared tables kept come and go.
TEST(ExtractData, SharedTablesFollowEdits) {
    SMoldReportExtractData a, b;
    a.SetupDefault();
    b.SetupDefault();
    b[1].SetName(u"renamed");  // names do not change the table
    b.Setup();
    ExpectSameTable(a, b);
    EXPECT_EQ(Index(b, 5, 0, 0, 2), std::vector<int>{1});

    b[2].Add(5, 0, 0, 2);  // item 2 now also takes the cell, after item 1
    EXPECT_EQ(Index(b, 5, 0, 0, 2), std::vector<int>{1});  // edits wait for Setup
    b.Setup();
    EXPECT_EQ(Index(b, 5, 0, 0, 2), std::vector<int>{2});
    EXPECT_EQ(Index(a, 5, 0, 0, 2), std::vector<int>{1});

    std::vector<SMoldReportExtractData> others(6);
    for (size_t i = 0; i < others.size(); ++i) {
        others[i] = ABC();
        others[i][1].Add(A, A, A, static_cast<int>(i % 7));
        others[i].Setup();
    }
    for (size_t i = 0; i < others.size(); ++i)
        EXPECT_EQ(Index(others[i], 0, 0, 0, static_cast<int>(i % 7)), std::vector<int>{1}) << i;
    SMoldReportExtractData c;
    c.SetupDefault();
    ExpectSameTable(a, c);
    b[2].RemoveAt(b[2].GetSize() - 1);
    b.Setup();
    ExpectSameTable(a, b);
}

TEST(ExtractData, CurrentLayoutAndTemplate) {
    SMoldReportExtractData d;
    d.Add(u"全体", false, false);
    d.Add(u"打放", true, true);
    d[1].Add(3, A, 1, 0);
    const Bytes golden = Bytes()
                             .u16(2)
                             .str({0x91, 0x53, 0x91, 0xCC}).u32(0).u16(0)  // 全体
                             .str({0x91, 0xC5, 0x95, 0xFA}).u32(3).u16(1)  // 打放
                             .u8(3).u8(255).u8(1).u8(0);
    EXPECT_EQ(Store([&](CArchive& ar) { d.Serialize(ar, 27); }), golden);
    SMoldReportExtractData back;
    EXPECT_TRUE(Load(golden, [&](CArchive& ar) { back.Serialize(ar, 27); }));
    EXPECT_EQ(Names(back), Names(d));
    EXPECT_EQ(Index(back, 3, 7, 1, 0), std::vector<int>{1});  // set up on reading

    Bytes tmpl = Bytes().u32(10);
    tmpl.insert(tmpl.end(), golden.begin(), golden.end());
    EXPECT_EQ(Store([&](CArchive& ar) { d.OnSaveTemplate(ar); }), tmpl);
    EXPECT_EQ(d.GetExtendName(), CStringW(u".med.kivt"));

    SMoldReportExtractData defaults;
    defaults.SetupDefault();
    SMoldReportExtractData loaded;
    EXPECT_TRUE(Load(Store([&](CArchive& ar) { defaults.OnSaveTemplate(ar); }),
                     [&](CArchive& ar) { loaded.OnLoadTemplate(ar); }));
    EXPECT_EQ(Names(loaded), Names(defaults));
    EXPECT_EQ(loaded[34].GetSize(), 119);
    ExpectSameTable(loaded, defaults);
}

TEST(ExtractData, OldLayout) {
    SMoldReportExtractData d;
    d.Add(u"全体", false, false);
    d.Add(u"打放", true, false);
    d[1].Add(23, 12, A, 2);  // parts 23 is 10 of the old numbering, kind 12 is 8
    const Bytes golden = Bytes()
                             .u32(10)
                             .u32(2)
                             .u32(10).str({0x91, 0x53, 0x91, 0xCC}).u32(0).u32(0)
                             .u32(10).str({0x91, 0xC5, 0x95, 0xFA}).u32(1).u32(1)
                             .u32(0x002F080A);
    EXPECT_EQ(Store([&](CArchive& ar) { d.SerializeOld(ar); }), golden);
    SMoldReportExtractData back;
    EXPECT_TRUE(Load(golden, [&](CArchive& ar) { back.SerializeOld(ar); }));
    // The six items of the kinds the old numbering lacked are appended: no
    // item begins with kind 4, 14 or 11.
    EXPECT_EQ(Names(back), (std::vector<CStringW>{u"全体", u"打放", u"本実", u"片面型枠", u"片面打放型枠",
                                                  u"片面化粧型枠", u"ラス型枠", u"鋼製型枠"}));
    ASSERT_EQ(back[1].GetSize(), 1);
    EXPECT_EQ(back[1].GetParts(0), 23);
    EXPECT_EQ(back[1].GetCast(0), 12);
    EXPECT_EQ(back[1].GetForm(0), A);
    EXPECT_EQ(back[1].GetFace(0), 2);
    EXPECT_EQ(back[2].GetCast(0), 3);
    EXPECT_EQ(back[6].GetForm(0), A);
    EXPECT_EQ(Index(back, 23, 12, 4, 2), std::vector<int>{1});
}

TEST(ExtractData, OldLayoutAddsConditionsAndItems) {
    // Old kinds: 3 is today's 4, 10 is 14 (precast), 9 is 13 (groove),
    // 11 is 15 (deck), 7 is 11.
    auto item = [](Bytes& b, std::vector<DWORD> conds) {
        b.u32(10).str({'x'}).u32(0).u32(static_cast<uint32_t>(conds.size()));
        for (DWORD c : conds) b.u32(c);
    };
    Bytes b = Bytes().u32(10).u32(5);
    item(b, {});
    item(b, {0x00FF0A04});                          // precast, parts 4, any face
    item(b, {0x00200A01, 0x00300909, 0x000F0BFF});  // precast parts 1; groove parts 9; deck
    item(b, {0x00FF0703});                          // kind 11 first
    item(b, {0x00FF03FF});                          // kind 4 first
    SMoldReportExtractData d;
    EXPECT_TRUE(Load(b, [&](CArchive& ar) { d.SerializeOld(ar); }));
    ASSERT_EQ(d.GetSize(), 11);
    const SMoldReportExtractItem& pc = d[4];  // after the three items put before it
    ASSERT_EQ(pc.GetSize(), 7);
    EXPECT_EQ(pc.GetParts(0), 4);
    EXPECT_EQ(pc.GetCast(0), 14);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(pc.GetParts(k), 9 + k);
        EXPECT_EQ(pc.GetCast(k), A);
        EXPECT_EQ(pc.GetFace(k), A);
    }
    const SMoldReportExtractItem& mixed = d[5];
    ASSERT_EQ(mixed.GetSize(), 6);
    const int expect[][4] = {{1, 14, 0, 2}, {10, A, 0, 2}, {9, 13, 0, 3}, {9, A, 0, 6}, {A, 15, A, 0}, {17, A, A, 0}};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(mixed.GetParts(k), expect[k][0]) << k;
        EXPECT_EQ(mixed.GetCast(k), expect[k][1]) << k;
        EXPECT_EQ(mixed.GetForm(k), expect[k][2]) << k;
        EXPECT_EQ(mixed.GetFace(k), expect[k][3]) << k;
    }
    // 本実 before the item of kind 4; the three one-sided items before the
    // precast item in table order; lath and steel before the kind 11 item.
    std::vector<CStringW> names = Names(d);
    EXPECT_EQ(names, (std::vector<CStringW>{u"x", u"片面型枠", u"片面打放型枠", u"片面化粧型枠", u"x", u"x",
                                            u"ラス型枠", u"鋼製型枠", u"x", u"本実", u"x"}));
}

TEST(ExtractData, OldLayoutFullListTakesNoMore) {
    Bytes b = Bytes().u32(10).u32(128);
    for (int i = 0; i < 128; ++i) b.u32(10).str({}).u32(0).u32(0);
    SMoldReportExtractData d;
    EXPECT_TRUE(Load(b, [&](CArchive& ar) { d.SerializeOld(ar); }));
    EXPECT_EQ(d.GetSize(), 128);
}

TEST(ExtractData, DamagedInputRaises) {
    const struct {
        const char* what;
        Bytes bytes;
        int mode;  // 0 current, 1 old, 2 template
    } cases[] = {
        {"count beyond the data", Bytes().u16(5).str({}).u32(0).u16(0), 0},
        {"conditions beyond the data", Bytes().u16(1).str({}).u32(0).u16(9).u32(0), 0},
        {"name cut short", Bytes().u16(1).u8(4).u8('a'), 0},
        {"negative old count", Bytes().u32(10).i32(-3), 1},
        {"old conditions beyond the data", Bytes().u32(10).u32(1).u32(10).str({}).u32(0).u32(0x10000000), 1},
        {"template without items", Bytes().u32(10).u16(2), 2},
        {"empty template", Bytes(), 2},
    };
    for (const auto& c : cases) {
        SMoldReportExtractData d;
        EXPECT_THROW(Load(c.bytes,
                          [&](CArchive& ar) {
                              if (c.mode == 0) d.Serialize(ar, 27);
                              if (c.mode == 1) d.SerializeOld(ar);
                              if (c.mode == 2) d.OnLoadTemplate(ar);
                          }),
                     CArchiveException)
            << c.what;
    }
}
