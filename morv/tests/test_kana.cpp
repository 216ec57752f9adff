#include <gtest/gtest.h>

#include <string>

#include "morv/kana.h"

namespace {

// Every pair of the width tables, class by class, as full-width and
// half-width text.
struct WidthClass {
    DWORD bit;
    const char16_t* full;
    const char16_t* half;
};
const WidthClass kClasses[] = {
    {WIDTH_LATIN, u"ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ",
     u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {WIDTH_DIGIT, u"０１２３４５６７８９", u"0123456789"},
    {WIDTH_SYMBOL,
     u"\u3000＋－＊／，．・‘；：！”＃＄％＆’（）｛｝［］＝＾～｜￥「」＜＞？＿＠",
     u" +-*/,.･`;:!\"#$%&'(){}[]=^~|\\｢｣<>?_@"},
    {WIDTH_KATAKANA,
     u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンァィゥェォャュョッー゛゜、。"
     u"ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴ",
     u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝｧｨｩｪｫｬｭｮｯｰﾞﾟ､｡"
     u"ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞ"},
};
const int kClassSizes[] = {52, 10, 36, 60 + 26};

// Full to half and back, in the string type S (wide or code page 932).
template <typename S>
void ExpectRoundTrip(const WidthClass& c, int count) {
    S text(c.full);
    EXPECT_EQ(MultiToSingle(text, c.bit), count);
    EXPECT_EQ(text, S(c.half));
    EXPECT_EQ(SingleToMulti(text, c.bit), count);
    EXPECT_EQ(text, S(c.full));
    // The other classes leave the text alone.
    EXPECT_EQ(MultiToSingle(text, WIDTH_ALL & ~c.bit), 0);
    EXPECT_EQ(text, S(c.full));
}

TEST(Width, EveryTablePairConvertsBothWaysInBothWidths) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kClasses[i].bit);
        ExpectRoundTrip<CStringW>(kClasses[i], kClassSizes[i]);
        ExpectRoundTrip<CStringA>(kClasses[i], kClassSizes[i]);
    }
}

TEST(Width, MixedTextAndCountsInBothWidths) {
    struct Case {
        bool toSingle;
        DWORD classes;
        const char16_t* text;
        const char16_t* expected;
        int count;
    } cases[] = {
        {true, 0x10F, u"ＡＢｖ１２＋ガ", u"ABv12+ｶﾞ", 7},
        {false, WIDTH_KATAKANA, u"ｶﾞｷ", u"ガキ", 2},
        {false, WIDTH_LATIN, u"bv", u"ｂｖ", 2},
        {true, WIDTH_LATIN, u"ｖ", u"v", 1},
        {true, WIDTH_DIGIT, u"ＡＢ１２漢", u"ＡＢ12漢", 2},
        // A voiced mark that follows no base character stays a mark.
        {false, WIDTH_KATAKANA, u"ｰﾞｶ", u"ー゛カ", 3},
        {false, WIDTH_ALL, u"A1 ｱ漢", u"Ａ１\u3000ア漢", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringW(c.text).ToUtf8());
        CStringW w(c.text);
        CStringA n(c.text);
        EXPECT_EQ(c.toSingle ? MultiToSingle(w, c.classes) : SingleToMulti(w, c.classes), c.count);
        EXPECT_EQ(c.toSingle ? MultiToSingle(n, c.classes) : SingleToMulti(n, c.classes), c.count);
        EXPECT_EQ(w, CStringW(c.expected));
        EXPECT_EQ(n, CStringA(c.expected));
    }
}

TEST(Width, NarrowBytes) {
    // ガ 83 4B -> ｶﾞ B6 DE; ア 83 41 is one character, its trail byte no 'A'.
    CStringA n("\x83\x4B");
    EXPECT_EQ(MultiToSingle(n, WIDTH_KATAKANA), 1);
    EXPECT_EQ(n, CStringA("\xB6\xDE"));
    EXPECT_EQ(SingleToMulti(n, WIDTH_KATAKANA), 1);
    EXPECT_EQ(n, CStringA("\x83\x4B"));
    n = "\x83\x41" "A";
    EXPECT_EQ(SingleToMulti(n, WIDTH_LATIN), 1);
    EXPECT_EQ(n, CStringA("\x83\x41\x82\x60"));
    // Bit 8 drops the double-byte characters no selected class converts
    // (the wide form ignores it); single bytes and a lone lead byte stay.
    n = CStringA(u"漢ＡB");
    EXPECT_EQ(MultiToSingle(n, WIDTH_LATIN | WIDTH_DROP_DOUBLE_BYTE), 1);
    EXPECT_EQ(n, CStringA("AB"));
    n = CStringA(u"漢ＡB");
    EXPECT_EQ(MultiToSingle(n, WIDTH_LATIN), 1);
    EXPECT_EQ(n, CStringA(u"漢AB"));
    CStringW w(u"漢ＡB");
    EXPECT_EQ(MultiToSingle(w, WIDTH_LATIN | WIDTH_DROP_DOUBLE_BYTE), 1);
    EXPECT_EQ(w, CStringW(u"漢AB"));
    n = "x\x83";
    EXPECT_EQ(MultiToSingle(n, 0x10F), 0);
    EXPECT_EQ(n, CStringA("x\x83"));
    // Broken sequences pass through byte for byte around a converted あ 82 A0.
    const char broken[] = "\x83\x20\xFF\x80\x82\xA0\x00\x9F";
    n = CStringA(broken, sizeof(broken) - 1);
    HiraganaToKatakana(n);
    EXPECT_EQ(std::string(n.View()), std::string("\x83\x20\xFF\x80\x83\x41\x00\x9F", 8));
}

const char16_t kHiragana[] =
    u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゐゆゑよらりるれろわをんがぎぐげござじずぜぞ"
    u"だぢづでどばびぶべぼぱぴぷぺぽぁぃぅぇぉっゃゅょヴー゛゜";
const char16_t kKatakana[] =
    u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤヰユヱヨラリルレロワヲンガギグゲゴザジズゼゾ"
    u"ダヂヅデドバビブベボパピプペポァィゥェォッャュョヴー゛゜";

TEST(Kana, TablesConvertBothWaysInBothWidths) {
    CStringW w(kHiragana);
    HiraganaToKatakana(w);
    EXPECT_EQ(w, CStringW(kKatakana));
    KatakanaToHiragana(w);
    EXPECT_EQ(w, CStringW(kHiragana));

    CStringA n(kHiragana);
    HiraganaToKatakana(n);
    EXPECT_EQ(n, CStringA(kKatakana));
    KatakanaToHiragana(n);
    EXPECT_EQ(n, CStringA(kHiragana));

    w = u"ひらがなー";
    HiraganaToKatakana(w);
    EXPECT_EQ(w, CStringW(u"ヒラガナー"));
    w = u"abcカナ漢ｶ";
    KatakanaToHiragana(w);
    EXPECT_EQ(w, CStringW(u"abcかな漢ｶ"));
}

TEST(Kana, OnlyHiraganaOrKatakana) {
    struct Case {
        const char16_t* text;
        bool hiragana, katakana;
    } cases[] = {
        {u"カタカナー", false, true}, {u"カタカナa", false, false}, {u"ひらがなー", true, false},
        {u"ヴー゛゜", true, true},     {u"", true, true},            {u"ｶﾀｶﾅ", false, false},
        {u"ゐヰ", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringW(c.text).ToUtf8());
        EXPECT_EQ(IsOnlyHiraganaUsedW(c.text), c.hiragana);
        EXPECT_EQ(IsOnlyKatakanaUsedW(c.text), c.katakana);
        EXPECT_EQ(IsOnlyHiraganaUsedA(CStringA(c.text)), c.hiragana);
        EXPECT_EQ(IsOnlyKatakanaUsedA(CStringA(c.text)), c.katakana);
    }
    EXPECT_TRUE(IsOnlyHiraganaUsedW(nullptr));
    EXPECT_TRUE(IsOnlyKatakanaUsedA(nullptr));
}

}  // namespace
