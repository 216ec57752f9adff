#include "object/partstable.h"

#include "solid_fixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace solidtest;

namespace {

std::u16string Str(const char16_t* s) { return s; }

TEST(SBaseParts, NamesOfEveryCode)
{
    const char16_t* expected[] = {
        u"",           u"通り芯", u"ベース", u"PC柱",   u"柱",     u"PC梁",     u"梁",
        u"PC小梁",     u"小梁",   u"デッキ・PCスラブ", u"段差", u"スラブ", u"耐圧版", u"PC壁",
        u"壁",         u"PC階段", u"階段",   u"PC雑",   u"雑",     u"建具",     u"溝",
        u"グループ",   u"仕上げ", u"スパン", u"敷地",   u"根切",   u"埋め戻し", u"アンダーレイ",
    };
    for (int code = 0; code < 28; ++code)
        EXPECT_EQ(Str(SBaseParts::GetName(code)), Str(expected[code])) << code;
    EXPECT_EQ(Str(SBaseParts::GetName(28)), u"");
    EXPECT_EQ(Str(SBaseParts::GetName(-1)), u"");
}

TEST(SBaseParts, ToOlderNumberings)
{
    // Columns "version 1" and "version 0" for codes 0..27.
    const int v1[] = {0, 1, 2, 3, 3, 4, 4, 5, 5, 6, 16, 6, 7, 8, 8, 9, 9, 10, 10, 11, 12, 13, 14, 17, 18, 19, 20, 0};
    const int v0[] = {0, 1, 2, 3, 3, 4, 4, 4, 4, 5, 15, 5, 6, 7, 7, 8, 8, 9, 9, 10, 11, 12, 13, 16, 17, 18, 19, 0};
    for (int code = 0; code < 28; ++code) {
        EXPECT_EQ(SBaseParts::To(code, 1), v1[code]) << code;
        EXPECT_EQ(SBaseParts::To(code, 0), v0[code]) << code;
    }
    EXPECT_EQ(SBaseParts::To(27, 1), 0);
    EXPECT_EQ(SBaseParts::To(-1, 0), 0);
    EXPECT_EQ(SBaseParts::To(40, 1), 0);
    EXPECT_EQ(SBaseParts::To(5, 2), 5);
}

TEST(SBaseParts, FromOlderNumberings)
{
    const int v1[] = {0, 1, 2, 4, 6, 8, 11, 12, 14, 16, 18, 19, 20, 21, 22, 22, 10, 23, 24, 25, 26};
    const int v0[] = {0, 1, 2, 4, 6, 11, 12, 14, 16, 18, 19, 20, 21, 22, 22, 10, 23, 24, 25, 26};
    for (int code = 0; code <= 20; ++code)
        EXPECT_EQ(SBaseParts::From(code, 1), v1[code]) << code;
    for (int code = 0; code <= 19; ++code)
        EXPECT_EQ(SBaseParts::From(code, 0), v0[code]) << code;
    EXPECT_EQ(SBaseParts::From(15, 0), 10);
    EXPECT_EQ(SBaseParts::From(16, 1), 10);
    EXPECT_EQ(SBaseParts::From(20, 0), 26); // beyond version 0: as version 1
    EXPECT_EQ(SBaseParts::From(30, 0), 30);
    EXPECT_EQ(SBaseParts::From(21, 1), 21);
    EXPECT_EQ(SBaseParts::From(7, 2), 7);
    // Every current code that the version 1 numbering can tell apart comes back.
    for (int code : {1, 2, 4, 6, 8, 10, 11, 12, 14, 16, 18, 19, 20, 21, 22, 23, 24, 25, 26})
        EXPECT_EQ(SBaseParts::From(SBaseParts::To(code, 1), 1), code) << code;
}

TEST(SCastList, NamesAndVersionZero)
{
    const char16_t* names[] = {
        u"普通",   u"打放",     u"化粧",     u"本実",     u"リブ打放",     u"特殊型枠",     u"タイル下",
        u"殺し型枠", u"片面型枠", u"片面打放型枠", u"片面化粧型枠", u"山留面", u"簡易山留", u"ミゾ",
        u"PC",     u"デッキ",   u"梁底",     u"ラス型枠", u"鋼製型枠",     u"断熱打込",     u"木毛板打込",
        u"複合版打込",
    };
    const int v0[] = {0, 1, 2, 2, 3, 4, 5, 6, 0, 1, 2, 7, 8, 9, 10, 11, 12, 0, 0, 13, 14, 15};
    for (int code = 0; code < 22; ++code) {
        EXPECT_EQ(Str(SCastList::GetName(code)), Str(names[code])) << code;
        EXPECT_EQ(SCastList::To(code, 0), v0[code]) << code;
    }
    EXPECT_EQ(Str(SCastList::GetName(22)), u"");
    const int from[] = {0, 1, 2, 4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 19, 20, 21};
    for (int code = 0; code < 16; ++code)
        EXPECT_EQ(SCastList::From(code, 0), from[code]) << code;
    // 鋼製型枠 stored in the version 0 numbering comes back as 普通.
    EXPECT_EQ(SCastList::From(SCastList::To(18, 0), 0), 0);
    EXPECT_EQ(SCastList::From(15, 1), 15);
    EXPECT_EQ(SCastList::From(16, 0), 16);
    EXPECT_EQ(SCastList::To(30, 0), 30);
    EXPECT_EQ(SCastList::To(18, 1), 18);
}

TEST(SFormList, Names)
{
    const char16_t* names[] = {u"平面", u"曲面", u"円すい面", u"球面", u"螺旋(ねじれ)面"};
    for (int code = 0; code < 5; ++code)
        EXPECT_EQ(Str(SFormList::GetName(code)), Str(names[code]));
    EXPECT_EQ(Str(SFormList::GetName(5)), u"");
    EXPECT_EQ(Str(SFormList::GetName(-1)), u"");
}

TEST(SPartsList, BuiltInNamesAndFind)
{
    const char16_t* names[] = {
        u"ベース", u"柱",       u"梁",       u"スラブ",     u"耐圧版",     u"壁",         u"階段",
        u"バルコニー", u"廊下", u"雑",       u"PC柱",       u"PC梁",       u"PCスラブ",   u"PC壁",
        u"PC階段", u"PC雑",     u"勾配スラブ", u"デッキスラブ", u"立上り壁A", u"立上り壁B", u"パラペット",
        u"ハト小屋", u"機械基礎",
    };
    SPartsList list;
    ASSERT_EQ(list.GetSize(), 128);
    for (int code = 0; code < 23; ++code) {
        EXPECT_EQ(Str(SPartsList::GetName(code)), Str(names[code]));
        EXPECT_TRUE(list[code] == names[code]) << code;
    }
    for (int code = 23; code < 128; ++code)
        EXPECT_TRUE(list[code].IsEmpty()) << code;
    EXPECT_EQ(Str(SPartsList::GetName(23)), u"");

    EXPECT_EQ(list.Find(CStringW(u"柱")), 1);
    EXPECT_EQ(list.Find(CStringW(u"存在しない")), 0x7fffffff);
    list[40] = u"柱";
    EXPECT_EQ(list.Find(CStringW(u"柱")), 1); // the first one
    EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_STREQ(list.GetRuntimeClass()->m_lpszClassName, "SPartsList");

    SPartsList copy(list);
    EXPECT_TRUE(copy[40] == u"柱");
    SPartsList other;
    other = list;
    EXPECT_EQ(other.GetSize(), 128);
    EXPECT_TRUE(other[40] == u"柱");
}

TEST(SPartsList, Conversions)
{
    const struct {
        int base, parts;
    } kinds[] = {{3, 10}, {4, 1}, {5, 11}, {6, 2}, {8, 2},  {9, 12}, {10, 3}, {11, 3}, {12, 4},
                 {13, 13}, {14, 5}, {15, 14}, {16, 6}, {17, 15}, {18, 9}, {25, 9}, {1, 0}, {2, 0},
                 {7, 0},  {19, 0}, {24, 0}, {26, 0}, {27, 0}, {-3, 0}, {99, 0}};
    for (const auto& k : kinds)
        EXPECT_EQ(SPartsList::BasePartsToParts(k.base), k.parts) << k.base;

    EXPECT_EQ(SPartsList::To(15, 0), 9);
    EXPECT_EQ(SPartsList::To(22, 0), 9);
    EXPECT_EQ(SPartsList::To(9, 0), 9);
    EXPECT_EQ(SPartsList::From(9, 0), 9);
    EXPECT_EQ(SPartsList::To(40, 0), 27);
    EXPECT_EQ(SPartsList::From(27, 0), 40);
    EXPECT_EQ(SPartsList::From(10, 0), 23);
    EXPECT_EQ(SPartsList::From(27, 1), 27);
    EXPECT_EQ(SPartsList::To(40, 1), 40);
    EXPECT_EQ(SPartsList::From(INT_MAX, 0), INT_MAX); // damaged record: kept, no overflow
}

TEST(SPartsList, CurrentLayoutIs128NarrowStrings)
{
    SPartsList list;
    list[127] = u"末尾";
    const Bytes bytes = Store([&](CArchive& ar) { list.Serialize(ar, 1); });
    // "ベース" in CP932 is 83 78 81 5B 83 58; every empty name is one 00.
    const Bytes head = {6, 0x83, 0x78, 0x81, 0x5B, 0x83, 0x58, 2, 0x92, 0x8C};
    ASSERT_GT(bytes.size(), head.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + head.size()), head);
    const Bytes tail = {4, 0x96, 0x96, 0x94, 0xF6}; // 末尾
    EXPECT_EQ(Bytes(bytes.end() - 5, bytes.end()), tail);
    EXPECT_EQ(bytes[bytes.size() - 6], 0); // entry 126 empty

    SPartsList back;
    back[0] = u"x";
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar, 1); });
    for (int code = 0; code < 128; ++code)
        EXPECT_TRUE(back[code] == list[code]) << code;
}

TEST(SPartsList, LoadingAcceptsWideStrings)
{
    Bytes bytes;
    for (int i = 0; i < 128; ++i) {
        if (i == 3) {
            const Bytes wide = {0xFF, 0xFE, 0xFF, 2, 0xB9, 0x30, 0xE9, 0x30}; // スラ
            bytes.insert(bytes.end(), wide.begin(), wide.end());
        } else {
            bytes.push_back(0);
        }
    }
    SPartsList list;
    Load(bytes, [&](CArchive& ar) { list.Serialize(ar, 1); });
    EXPECT_TRUE(list[3] == u"スラ");
    EXPECT_TRUE(list[0].IsEmpty());
}

TEST(SPartsList, VersionZeroLayoutMapsSlots)
{
    SPartsList list;
    for (int code = 0; code < 128; ++code)
        list[code].Format(u"n%d", code);
    const Bytes bytes = Store([&](CArchive& ar) { list.Serialize(ar, 0); });
    // int 10, int 100, then slot 0 = code 0 ... slot 10 = code 23.
    const Bytes head = Cat({Golden().i32(10).i32(100), U8({2, 'n', '0'})});
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + head.size()), head);
    size_t pos = 8;
    for (int slot = 0; slot < 10; ++slot)
        pos += 1 + bytes[pos];
    EXPECT_EQ(Bytes(bytes.begin() + pos, bytes.begin() + pos + 4), U8({3, 'n', '2', '3'}));

    SPartsList back;
    for (int code = 0; code < 128; ++code)
        back[code] = u"keep";
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar, 0); });
    for (int code = 0; code < 128; ++code) {
        const bool stored = code < 10 || (code >= 23 && code <= 112);
        EXPECT_TRUE(back[code] == (stored ? list[code] : CStringW(u"keep"))) << code;
    }
}

TEST(SPartsList, VersionZeroLoadReadsAtMost100Names)
{
    // A short list of 2 names, and a long one whose extra names stay unread.
    SPartsList list;
    Load(Cat({Golden().i32(10).i32(2), U8({1, 'a', 1, 'b'})}), [&](CArchive& ar) { list.Serialize(ar, 0); });
    EXPECT_TRUE(list[0] == u"a");
    EXPECT_TRUE(list[1] == u"b");
    EXPECT_TRUE(list[2] == u"梁");

    Bytes longer = Golden().i32(10).i32(101);
    for (int i = 0; i < 101; ++i)
        longer.insert(longer.end(), {1, 'z'});
    Load(longer, [&](CArchive& ar) {
        list.Serialize(ar, 0);
        EXPECT_TRUE(ar.HasMoreData());
    });
    EXPECT_TRUE(list[112] == u"z");
}

TEST(SPartsColor, DefaultsAndStorage)
{
    SPartsColor colors;
    ASSERT_EQ(colors.GetSize(), 28);
    EXPECT_EQ(colors[0], RGB(0, 32, 32));
    EXPECT_EQ(colors[1], RGB(192, 192, 192));
    EXPECT_EQ(colors[10], RGB(255, 0, 128));
    EXPECT_EQ(colors[25], RGB(0, 64, 255));
    EXPECT_EQ(colors[27], RGB(0, 0, 0));

    colors[27] = RGB(1, 2, 3);
    const Bytes bytes = Store([&](CArchive& ar) { colors.Serialize(ar); });
    ASSERT_EQ(bytes.size(), 4u + 2u + 28u * 4u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 10), Cat({Golden().i32(10).u16(28), U8({0, 32, 32, 0})}));
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), U8({1, 2, 3, 0}));

    // Loading takes the stored count.
    SPartsColor back;
    Load(Cat({Golden().i32(10).u16(2).u32(RGB(9, 8, 7)).u32(RGB(6, 5, 4))}),
         [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back[1], RGB(6, 5, 4));
    back.Initialize();
    EXPECT_EQ(back.GetSize(), 28);
    EXPECT_EQ(back[27], RGB(0, 0, 0));

    // A count beyond the stream is refused before anything is allocated: the
    // colours stay as they were.
    for (const Bytes& bad : {Bytes(Golden().i32(10).u16(1000).u32(1)),
                             Bytes(Golden().i32(10).u16(0xFFFF).u32(0x7FFFFFF0u).u32(1)),
                             Bytes(Golden().i32(10).u16(0xFFFF).u32(0xFFFFFFFFu).u32(0x40000000u).u32(0))}) {
        SPartsColor kept;
        EXPECT_THROW(Load(bad, [&](CArchive& ar) { kept.Serialize(ar); }), CArchiveException);
        EXPECT_EQ(kept.GetSize(), 28);
    }
}

} // namespace
