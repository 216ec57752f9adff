// The floor list of a building order: default layouts from the floor counts,
// refusals, moving and finding floors, sums by kind, equality within the
// quantity tolerance, and the stored form (version 11 written, 10 read).
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/afx.h"
#include "platform/tests/core_archive_support.h"
#include "tickbook/building/floorinfo.h"

using kivtest::Bytes;
using kivtest::Concat;

namespace {

using Rows = std::vector<std::pair<CStringW, int>>;

Rows Layout(const SFloorInfo& list) {
    Rows rows;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) rows.emplace_back(list[i].m_strName, list[i].m_nKind);
    return rows;
}

TEST(FloorList, DefaultLayouts) {
    struct Case {
        int ph, fl, bf, ff;
        bool kinds;
        Rows rows;
    } cases[] = {
        {1, 3, 1, 1, true,
         {{u"PH1FL", 0}, {u"3FL", 1}, {u"2FL", 1}, {u"1FL", 0}, {u"B1FL", 0}, {u"B1FLSL", 0}, {u"B1FL土間・ピット", 0},
          {u"B1FLキソ", 0}}},
        {0, 3, 0, 0, true, {{u"3FL", 1}, {u"2FL", 1}, {u"1FL", 0}}},
        {0, 3, 0, 0, false, {{u"3FL", 0}, {u"2FL", 0}, {u"1FL", 0}}},
        {0, 1, 0, 1, true, {{u"1FL", 1}, {u"1FLSL", 0}, {u"1FL土間・ピット", 0}, {u"1FLキソ", 0}}},
        {0, 5, 0, 0, true, {{u"5FL", 1}, {u"4FL", 2}, {u"3FL", 2}, {u"2FL", 1}, {u"1FL", 0}}},
        {2, 0, 2, 0, true, {{u"PH2FL", 0}, {u"PH1FL", 0}, {u"B1FL", 1}, {u"B2FL", 0}}},
    };
    for (const Case& c : cases) {
        SFloorInfo list;
        ASSERT_TRUE(list.Create(c.ph, c.fl, c.bf, c.ff, c.kinds));
        EXPECT_EQ(Layout(list), c.rows) << c.ph << " " << c.fl << " " << c.bf << " " << c.ff;
        EXPECT_EQ(list.m_nFF, c.ff);
        for (INT_PTR i = 0; i < list.GetSize(); ++i) EXPECT_EQ(list[i].m_dwFloorID, 0x7FFFFFFFu);
    }
}

TEST(FloorList, ImpossibleCountsChangeNothingAndASecondLayoutAppends) {
    SFloorInfo list;
    ASSERT_TRUE(list.Create(0, 2, 0, 0, true));
    for (auto counts : {std::vector<int>{0, 0, 0, 0}, {0, 2, 0, 3}, {-1, 2, 0, 0}, {0, -1, 2, 0}, {0, 2, 0, -1}}) {
        EXPECT_FALSE(list.Create(counts[0], counts[1], counts[2], counts[3], true));
    }
    EXPECT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.m_nFL, 2);
    ASSERT_TRUE(list.Create(1, 1, 0, 0, false));
    EXPECT_EQ(Layout(list), (Rows{{u"2FL", 1}, {u"1FL", 0}, {u"PH1FL", 0}, {u"1FL", 0}}));
    EXPECT_EQ(list.m_nPH, 1);
    EXPECT_EQ(list.m_nFL, 1);
}

TEST(FloorList, MovingFindingAndUnlinking) {
    SFloorInfo list;
    for (const char16_t* n : {u"A", u"B", u"C", u"D"}) list.Add(n, 0, 0x7FFFFFFF);
    EXPECT_FALSE(list.Move(0, 1));
    EXPECT_FALSE(list.Move(2, 2));
    EXPECT_FALSE(list.Move(-1, 2));
    EXPECT_FALSE(list.Move(4, 0));
    EXPECT_FALSE(list.Move(0, 5));
    ASSERT_TRUE(list.Move(0, 4));
    EXPECT_EQ(Layout(list), (Rows{{u"B", 0}, {u"C", 0}, {u"D", 0}, {u"A", 0}}));
    ASSERT_TRUE(list.Move(3, 0));
    EXPECT_EQ(Layout(list), (Rows{{u"A", 0}, {u"B", 0}, {u"C", 0}, {u"D", 0}}));
    ASSERT_TRUE(list.Move(0, 2));
    EXPECT_EQ(Layout(list), (Rows{{u"B", 0}, {u"A", 0}, {u"C", 0}, {u"D", 0}}));

    EXPECT_FALSE(list.ReleaseRelation());
    list[2].m_dwFloorID = 55;
    list[3].m_dwFloorID = 55;
    int index = -1;
    ASSERT_TRUE(list.FindFloor(55u, index));
    EXPECT_EQ(index, 2);
    ASSERT_TRUE(list.FindFloor(u"A", index));
    EXPECT_EQ(index, 1);
    index = -7;
    EXPECT_FALSE(list.FindFloor(u"a", index));
    EXPECT_FALSE(list.FindFloor(56u, index));
    EXPECT_EQ(index, -7);
    EXPECT_TRUE(list.ReleaseRelation());
    EXPECT_FALSE(list.FindFloor(55u, index));
}

TEST(FloorList, SumsByKind) {
    SFloorInfo list;
    list.Add(u"3FL", 1, 0x7FFFFFFF);
    list.Add(u"2FL", 2, 0x7FFFFFFF);
    list.Add(u"1FL", 2, 0x7FFFFFFF);
    for (INT_PTR i = 0; i < 3; ++i) {
        list[i].m_dCastSpace = 100.0 * static_cast<double>(i + 1);
        list[i].m_dConcreteVolume = 10.0 * static_cast<double>(i + 1);
        list[i].m_dReinforcedWeight = 1.0 * static_cast<double>(i + 1);
    }
    EXPECT_DOUBLE_EQ(list.GetCastSpace(0x7FFFFFFF), 600.0);
    EXPECT_DOUBLE_EQ(list.GetCastSpace(2), 500.0);
    EXPECT_DOUBLE_EQ(list.GetConcreteVolume(1), 10.0);
    EXPECT_DOUBLE_EQ(list.GetReinforcedWeight(2), 5.0);
    EXPECT_EQ(list.GetCastSpace(5), 0.0);
    EXPECT_EQ(SFloorInfo().GetCastSpace(0x7FFFFFFF), 0.0);
    EXPECT_EQ(SFloorInfo::GetTypeText(1, false), u"準一般階");
    EXPECT_EQ(SFloorInfo::GetTypeText(3, true), u"準積");
    EXPECT_EQ(SFloorInfo::GetTypeText(4, true), u"");
    EXPECT_EQ(list[1].GetTypeText(false), u"積上階");
}

TEST(FloorList, EqualityWithinTheQuantityTolerance) {
    SFloorInfo a, b;
    a.Add(u"1FL", 0, 3);
    b.Add(u"1FL", 0, 3);
    a[0].m_dCastSpace = 10.0;
    b[0].m_dCastSpace = 10.00005;
    EXPECT_TRUE(a == b);
    b[0].m_dCastSpace = 10.0002;
    EXPECT_TRUE(a[0] != b[0]);
    EXPECT_TRUE(a != b);
    b[0].m_dCastSpace = 10.0;
    b.m_nFF = 1;
    EXPECT_TRUE(a != b);
    b.m_nFF = 0;
    b[0].m_strName = u"1fl";
    EXPECT_FALSE(a == b);
}

// ---- stored form -------------------------------------------------------------------------

Bytes U32(uint32_t v) { return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)}; }
const Bytes k12_5{0, 0, 0, 0, 0, 0, 0x29, 0x40};
const Bytes k1_25{0, 0, 0, 0, 0, 0, 0xf4, 0x3f};
const Bytes k3{0, 0, 0, 0, 0, 0, 0x08, 0x40};
const Bytes k0_5{0, 0, 0, 0, 0, 0, 0xe0, 0x3f};
const Bytes kZero(8, 0);

SFloorInfo Sample() {
    SFloorInfo list;
    list.m_nFL = 1;
    list.m_nFF = 1;
    list.Add(u"1FL", 1, 9);
    list.Add(u"1FLキソ", 0, 0x7FFFFFFF);
    list[0].m_dArea = 12.5;
    list[0].m_dCastSpace = 1.25;
    list[0].m_dConcreteVolume = 3.0;
    list[0].m_dReinforcedWeight = 0.5;
    return list;
}

const Bytes kV11 = Concat({U32(11), U32(0), U32(1), U32(0), U32(1), U32(2),
                           // 1FL
                           U32(9), {3, '1', 'F', 'L'}, U32(1), k12_5, k1_25, k3, k0_5,
                           // 1FLキソ
                           U32(0x7FFFFFFF), {7, '1', 'F', 'L', 0x83, 0x4c, 0x83, 0x5c}, U32(0), kZero, kZero, kZero, kZero});

TEST(FloorListArchive, Version11BytesAndRoundTrip) {
    SFloorInfo list = Sample();
    EXPECT_EQ(kivtest::Store([&](CArchive& ar) { list.Serialize(ar); }), kV11);
    SFloorInfo back;
    kivtest::Loader in(kV11);
    back.Serialize(in.ar);
    EXPECT_TRUE(back == list);
    EXPECT_EQ(back[1].m_strName, u"1FLキソ");
}

TEST(FloorListArchive, Version10HasNoVolumesAndDamagedStreamsThrow) {
    const Bytes v10 = Concat({U32(10), U32(1), U32(2), U32(3), U32(0), U32(1), U32(4), {2, '2', 'F'}, U32(2), k12_5, k1_25});
    SFloorInfo fresh;
    {
        kivtest::Loader in(v10);
        fresh.Serialize(in.ar);
    }
    ASSERT_EQ(fresh.GetSize(), 1);
    EXPECT_EQ(fresh.m_nPH, 1);
    EXPECT_EQ(fresh.m_nBF, 3);
    EXPECT_EQ(fresh[0].m_strName, u"2F");
    EXPECT_EQ(fresh[0].m_dCastSpace, 1.25);
    EXPECT_EQ(fresh[0].m_dConcreteVolume, 0.0);
    EXPECT_EQ(fresh[0].m_dReinforcedWeight, 0.0);
    // Loading shrinks a longer list to the stored count.
    SFloorInfo longer = Sample();
    longer.Add(u"x", 0, 1);
    {
        kivtest::Loader in(v10);
        longer.Serialize(in.ar);
    }
    EXPECT_EQ(longer.GetSize(), 1);

    for (size_t cut = 0; cut < kV11.size(); ++cut) {
        SFloorInfo partial;
        kivtest::Loader in(Bytes(kV11.begin(), kV11.begin() + static_cast<long>(cut)));
        EXPECT_THROW(partial.Serialize(in.ar), CArchiveException) << cut;
    }
    for (uint32_t count : {0x7FFFFFFFu, 0x80000000u, 3u}) {
        Bytes bad = kV11;
        std::copy_n(U32(count).begin(), 4, bad.begin() + 20);
        SFloorInfo list;
        kivtest::Loader in(bad);
        EXPECT_THROW(list.Serialize(in.ar), CArchiveException) << count;
    }
}

}  // namespace
