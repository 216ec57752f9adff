#include <gtest/gtest.h>

#include <vector>

#include "jobbook/planning/panelinfo.h"
#include "jobbook/planning/supportinfo.h"
#include "jobbook/planning/tests/planning_test.h"

using planningtest::Bytes;
using planningtest::Load;
using planningtest::Store;

namespace {
constexpr int kNone = 0x7fffffff;
struct Entry {
    int length, support, extension;
};
std::vector<Entry> Entries(const SSupportInfo& s) {
    std::vector<Entry> out;
    for (int i = 0; i < s.GetSize(); ++i) out.push_back({s.GetUsableLength(i), s.GetSupport(i), s.GetSubsupport(i)});
    return out;
}
void ExpectEntries(const SSupportInfo& s, const std::vector<Entry>& want) {
    const auto got = Entries(s);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].length, want[i].length) << i;
        EXPECT_EQ(got[i].support, want[i].support) << i;
        EXPECT_EQ(got[i].extension, want[i].extension) << i;
    }
}
const std::vector<Entry> kInitialSupports = {{450, kNone, kNone}, {620, 1, kNone},  {920, 2, kNone},
                                             {1370, 4, kNone},    {1960, 5, kNone}, {2900, 7, kNone},
                                             {3770, 11, kNone},   {4300, 7, 14},    {5470, 11, 14},
                                             {6900, 11, 7},       {7800, 11, 11}};
}  // namespace

TEST(SupportInfo, InitialTableAndLookups) {
    SSupportInfo s;
    ExpectEntries(s, kInitialSupports);
    for (int i = 0; i < s.GetSize(); ++i) EXPECT_TRUE(s.IsValidInfo(i)) << i;
    EXPECT_EQ(s.GetLengthMax(), 7800);
    struct Case {
        double height;
        bool found;
        int support, extension;
    } cases[] = {{400, true, kNone, kNone}, {620, true, 1, kNone},   {620.5, true, 2, kNone},
                 {3000, true, 11, kNone},  {4000, true, 7, 14},     {7900, false, 0, 0}};
    for (const Case& c : cases) {
        int support = -1, extension = -1;
        EXPECT_EQ(s.GetInfo(c.height, support, extension), c.found) << c.height;
        if (c.found) {
            EXPECT_EQ(support, c.support) << c.height;
            EXPECT_EQ(extension, c.extension) << c.height;
        }
    }
    int lo = 0, hi = 0;
    EXPECT_FALSE(s.GetLengthRange(0, lo, hi));
    EXPECT_TRUE(s.GetLengthRange(7, lo, hi));
    EXPECT_EQ(lo, 1650 + 1500);
    EXPECT_EQ(hi, 3200 + 1500);
}

TEST(SupportInfo, UsableSizesRebuildTheTable) {
    SSupportInfo s;
    s.UseSupportSize(0, true);
    EXPECT_EQ(s.GetUsableLength(0), 340);
    EXPECT_EQ(s.GetSupport(1), 0);
    EXPECT_EQ(s.GetUsableLength(1), 450);
    s.UseSupportSize(14, false);
    for (int i = 0; i < s.GetSize(); ++i) EXPECT_NE(s.GetSubsupport(i), 14) << i;
    s.UseSupportSize(0, false);
    s.UseSupportSize(14, true);
    SSupportInfo fresh;
    EXPECT_TRUE(s.IsSupportSizeUsed(14));
    EXPECT_EQ(s.GetSize(), fresh.GetSize());
    s.ResetInfo();
    EXPECT_TRUE(s == fresh);
    EXPECT_TRUE(s.IsTypeUsable());
}

TEST(SupportInfo, Setters) {
    SSupportInfo s;
    EXPECT_FALSE(s.SetUsableLength(1, 450));   // not above the previous length
    EXPECT_FALSE(s.SetUsableLength(1, 920));   // not below the next
    EXPECT_FALSE(s.SetUsableLength(1, 660));   // beyond S15
    EXPECT_TRUE(s.SetUsableLength(1, 640));
    EXPECT_TRUE(s.SetUsableLength(10, 8100));  // the last: previous length and range only
    EXPECT_FALSE(s.SetUsableLength(10, 8300));
    EXPECT_FALSE(s.SetSupport(0, 1, kNone));
    EXPECT_FALSE(s.SetSupport(3, 3, kNone));   // S25 is not usable
    EXPECT_FALSE(s.SetSupport(3, 13, kNone));
    EXPECT_FALSE(s.SetSupport(2, 11, kNone));  // 640 is below the S90 minimum
    EXPECT_FALSE(s.SetSupport(3, 5, kNone));   // 920 is below the S40 minimum
    EXPECT_TRUE(s.SetUsableLength(6, 3100));
    EXPECT_TRUE(s.SetSupport(6, 7, kNone));    // S60 covers 2900-3100
    EXPECT_EQ(s.GetSupport(6), 7);
    EXPECT_FALSE(s.RemoveInfo(0));
    EXPECT_THROW(s.RemoveInfo(s.GetSize()), CInvalidArgException);
    const int before = s.GetSize();
    EXPECT_TRUE(s.RemoveInfo(before - 1));
    EXPECT_EQ(s.GetSize(), before - 1);
}

TEST(SupportInfo, AddInfo) {
    SSupportInfo s;
    EXPECT_FALSE(s.AddInfo(0, 500));
    // Between the none entry (450) and S15 (620): S15 is too small a follower, S10 not usable.
    EXPECT_FALSE(s.AddInfo(1, 500));
    s.UseSupportSize(0, true);  // S10 at 450, none at 340
    EXPECT_FALSE(s.AddInfo(2, 440));
    EXPECT_TRUE(s.AddInfo(s.GetSize(), 9000) == false);  // nothing reaches 9000

    SSupportInfo empty;
    while (empty.GetSize() > 1) empty.RemoveInfo(empty.GetSize() - 1);
    EXPECT_TRUE(empty.AddInfo(1, 600));  // the largest support whose range holds it
    EXPECT_EQ(empty.GetSupport(1), 2);
    EXPECT_TRUE(empty.AddInfo(2, 4500));  // no single support: S90 with the S50 extension
    EXPECT_EQ(empty.GetSupport(2), 11);
    EXPECT_EQ(empty.GetSubsupport(2), 14);
}

TEST(SupportInfo, StoredLayout) {
    SSupportInfo s;
    Bytes want;
    want.i32(10).i32(0x48b6).i32(11);
    for (const Entry& e : kInitialSupports) want.i32(e.length).i32(e.support).i32(e.extension);
    EXPECT_EQ(Store([&](CArchive& ar) { s.Serialize(ar); }), want);
    SSupportInfo back;
    back.UseSupportSize(3, true);
    EXPECT_TRUE(Load(want, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_TRUE(back == s);
    want.resize(want.size() - 4);
    EXPECT_THROW(Load(want, [&](CArchive& ar) { back.Serialize(ar); }), CArchiveException);
}

TEST(WoodenPanelInfo, InitialTable) {
    SWoodenPanelInfo p;
    SArray<unsigned long> ids;
    ASSERT_EQ(p.GetPanelIDs(ids), 10);
    const unsigned long order[10] = {0, 1, 2, 3, 4, 6, 5, 7, 8, 9};
    const int heights[10] = {900, 1200, 1500, 1800, 2400, 2700, 3000, 3600, 4500, 5400};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ids[i], order[i]) << i;
        EXPECT_EQ(p.GetPanelHeight(ids[i]), heights[i]) << i;
    }
    EXPECT_EQ(p.GetPanelSizeText(6), CString(u"1,800㎜×1, 900㎜×1"));
    EXPECT_EQ(p.GetPanelSizeText(17), CString());
    EXPECT_TRUE(p.IsFixed(4));
    EXPECT_FALSE(p.IsFixed(6));
    EXPECT_TRUE(p.IsVerticalUsed(6));
    EXPECT_FALSE(p.IsHorizontalUsed(6));
    EXPECT_TRUE(p.IsPanelUsed(CSize(600, 2400)));
    EXPECT_FALSE(p.IsPanelUsed(CSize(600, 2700)));
    EXPECT_EQ(p.GetPanelID(CSize(0, 4500)), 8u);
    EXPECT_EQ(p.GetPanelID(CSize(600, 4600)), static_cast<DWORD>(kNone));

    struct Case {
        double height;
        bool cover;
        DWORD id;
    } cases[] = {{2000, false, 3}, {2000, true, 4}, {3500, false, 5}, {100, false, kNone}, {1000, true, 1}};
    for (const Case& c : cases) EXPECT_EQ(p.GetNearlyPanelType(c.height, c.cover), c.id) << c.height << c.cover;
}

TEST(WoodenPanelInfo, Editing) {
    SWoodenPanelInfo p;
    p.UsePanel(3, false);
    SArray<unsigned long> ids;
    EXPECT_EQ(p.GetPanelIDs(ids), 5);  // the 1800 row and the four stacks on it are gone
    EXPECT_EQ(p.AddPanelSize(3, 2), static_cast<DWORD>(kNone));
    const DWORD id = p.AddPanelSize(17, 2);
    EXPECT_EQ(id, 10u);
    EXPECT_EQ(p.GetPanelHeight(id), 6000);
    EXPECT_FALSE(p.RemovePanelSize(0));  // fixed
    EXPECT_FALSE(p.SetPanelSize(0, 1, 1, kNone, 0));
    EXPECT_FALSE(p.SetPanelSize(id, 1, 1, 1, 1));  // the same size twice
    EXPECT_FALSE(p.SetPanelSize(id, 1, 0, kNone, 0));
    EXPECT_TRUE(p.SetPanelSize(id, 0, 1, kNone, 5));
    int a = 0, ca = 0, b = 0, cb = 9;
    EXPECT_TRUE(p.GetPanelSize(id, a, ca, b, cb));
    EXPECT_EQ(cb, 0);
    EXPECT_EQ(p.GetPanelIDs(ids), 6);
    EXPECT_EQ(ids[1], id);  // 900 after the fixed 900 row of lower ID
    EXPECT_FALSE(p.SetPanelSize0(id, 20, 1));
    EXPECT_TRUE(p.SetPanelSize0(0, 1, 2));  // fixed rows too
    EXPECT_FALSE(p.SetPanelSize1(id, 0, 1));
    EXPECT_TRUE(p.SetPanelSize1(id, 1, 1));
    EXPECT_TRUE(p.SetPanelSize1(id, kNone, 0));
    EXPECT_TRUE(p.RemovePanelSize(id));
    EXPECT_FALSE(p.RemovePanelSize(id));

    EXPECT_FALSE(p.UseHorizontal(99, true));
    EXPECT_TRUE(p.UseVertical(1, false));
    EXPECT_FALSE(p.UseHorizontal(1, false));  // one use must stay on
    EXPECT_TRUE(p.UseVertical(1, true));
    EXPECT_TRUE(p.UseHorizontal(1, false));
    EXPECT_FALSE(p.SetBlankRange(-1, 5));
    EXPECT_FALSE(p.SetBlankRange(10, 5));
    EXPECT_TRUE(p.SetBlankRange(0, 0));
}

TEST(WoodenPanelInfo, EqualityCopyAndStoredLayout) {
    SWoodenPanelInfo p;
    SWoodenPanelInfo q(p);
    EXPECT_TRUE(p == q);
    EXPECT_TRUE(q.SetPanelSize1(8, 0, 2));
    EXPECT_TRUE(p != q);

    Bytes want;
    want.i32(10).u32(0x2800f).i32(50).i32(600).i32(10).i32(10);
    const int rows[10][6] = {{0, 49, 0, 1, kNone, 0},  {1, 49, 1, 1, kNone, 0}, {2, 49, 2, 1, kNone, 0},
                             {3, 49, 3, 1, kNone, 0},  {4, 49, 15, 1, kNone, 0}, {6, 16, 3, 1, 0, 1},
                             {5, 49, 17, 1, kNone, 0}, {7, 16, 3, 2, kNone, 0}, {8, 16, 3, 2, 0, 1},
                             {9, 16, 3, 3, kNone, 0}};
    for (const auto& r : rows)
        for (int v : r) want.i32(v);
    EXPECT_EQ(Store([&](CArchive& ar) { p.Serialize(ar); }), want);
    EXPECT_TRUE(Load(want, [&](CArchive& ar) { q.Serialize(ar); }));
    EXPECT_TRUE(p == q);
    want.resize(want.size() - 2);
    EXPECT_THROW(Load(want, [&](CArchive& ar) { q.Serialize(ar); }), CArchiveException);
}
