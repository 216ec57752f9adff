// Code-page conversion, the UTF-8 coder, joining/splitting and hexadecimal.
#include <gtest/gtest.h>

#include <string>

#include "morv/text.h"

namespace {

CArray<CStringA, const CStringA&> ItemsA(std::initializer_list<const char*> list) {
    CArray<CStringA, const CStringA&> a;
    for (const char* s : list) a.Add(CStringA(s));
    return a;
}

std::string Hex(const CStringA& s) {
    std::string r;
    char b[4];
    for (int i = 0; i < s.GetLength(); ++i) {
        std::snprintf(b, sizeof b, "%02X", static_cast<unsigned char>(s[i]));
        r += b;
    }
    return r;
}

}  // namespace

TEST(Text, CodePageConversionAndFailureRule) {
    CStringA a("old");
    EXPECT_EQ(UnicodeToMBSC(a, u"日本a"), 5);
    EXPECT_EQ(Hex(a), "93FA967B61");
    EXPECT_EQ(UnicodeToMBSC(a, u"€"), 1);  // not in code page 932: the default character
    EXPECT_STREQ(a, "?");
    EXPECT_EQ(UnicodeToMBSC(a, u""), 0);
    EXPECT_STREQ(a, "");
    a = "keep";
    EXPECT_EQ(UnicodeToMBSC(a, nullptr), 0);
    EXPECT_STREQ(a, "keep");

    CStringW w(u"keep");
    EXPECT_EQ(MBSCToUnicode(w, nullptr), 0);
    EXPECT_EQ(w, u"keep");
    EXPECT_EQ(MBSCToUnicode(w, "\x83\x65\x83\x58\x83\x67\x82"), 4);  // a lead byte at the end
    EXPECT_EQ(w, u"テスト\u30FB");
    EXPECT_EQ(ToUnicode(w, "\xE3\x81\x82", 65001), 1);
    EXPECT_EQ(w, u"あ");
    EXPECT_EQ(ToUnicode(w, "x", 12345), 0);  // unknown code page: unchanged
    EXPECT_EQ(w, u"あ");
    EXPECT_EQ(ToUnicode(w, "", 932), 0);
    EXPECT_EQ(w, u"");

    CStringW t(u" \t a b\t ");
    TrimSpace(t);
    EXPECT_EQ(t, u"a b");
    CStringA ta("\r a \n");
    TrimSpace(ta);
    EXPECT_STREQ(ta, "\r a \n");  // only blanks and tabs
}

// The marks that the JIS mapping (and so other systems' input methods) puts
// at other code points than the code page: written as the bytes of the code
// page's own character, which is what those bytes read back as.
TEST(Text, LookAlikesAreWrittenAsTheCodePagesOwnMarks) {
    const struct {
        const char16_t* lookAlike;
        const char16_t* own;
        const char* hex;
    } rows[] = {
        {u"\u301C", u"\uFF5E", "8160"},  // 〜 ～
        {u"\u2016", u"\u2225", "8161"},  // ‖ ∥
        {u"\u2212", u"\uFF0D", "817C"},  // − －
        {u"\u2014", u"\u2015", "815C"},  // — ―
        {u"\u00A2", u"\uFFE0", "8191"},  // ¢ ￠
        {u"\u00A3", u"\uFFE1", "8192"},  // £ ￡
        {u"\u00AC", u"\uFFE2", "81CA"},  // ¬ ￢
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.hex);
        CStringA look, own;
        EXPECT_EQ(UnicodeToMBSC(look, r.lookAlike), 2);
        UnicodeToMBSC(own, r.own);
        EXPECT_EQ(Hex(look), r.hex);
        EXPECT_EQ(Hex(own), r.hex);
        CStringW back;
        EXPECT_EQ(MBSCToUnicode(back, look), 1);
        EXPECT_EQ(back, r.own);
    }
    CStringA mixed;
    EXPECT_EQ(UnicodeToMBSC(mixed, u"1F\u301C2F \u2212\u00E9"), 10);
    EXPECT_EQ(Hex(mixed), "3146816032462081" "7C65");

    // Over a length, a NUL inside is converted as any other character.
    CStringA whole;
    EXPECT_EQ(UnicodeToMBSC(whole, u"A\0\u301C", 3), 4);
    EXPECT_EQ(Hex(whole), "41008160");
    CStringW wide;
    EXPECT_EQ(MBSCToUnicode(wide, whole.GetString(), whole.GetLength()), 3);
    EXPECT_EQ(wide, CStringW(u"A\0\uFF5E", 3));
}

// What a store in the code page gives back, NUL inside included.
TEST(Text, RoundTripIsWhatTheCodePageKeeps) {
    const struct {
        CStringW text;
        CStringW kept;
    } rows[] = {
        {u"", u""},
        {u"1F\t事務所\r\n", u"1F\t事務所\r\n"},
        {u"①Ⅹ髙﨑㈱ｶﾞ～", u"①Ⅹ髙﨑㈱ｶﾞ～"},
        {u"A〜B‖C−D—E¢£¬", u"A～B∥C－D―E￠￡￢"},
        {u"Über", u"Uber"},
        {u"∅\U0001F600\uFEFF", u"???"},
        {CStringW(u"A\0B", 3), u"A"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(MBSCRoundTrip(r.text), r.kept);
        EXPECT_EQ(MBSCRoundTrip(r.kept), r.kept);
    }
}

// Code page 932 with escapes: what it lacks as \U+XXXX, the look-alike
// marks as its own unless asked to escape them, a backslash that begins an
// escape as \U+005C when asked; every text reads back whole.
TEST(Text, EscapedCodePageKeepsEveryCharacter) {
    const DWORD store = kEscapeBackslash, dxf = kEscapeLookAlikes;
    const char16_t loneUnits[] = {0xD800, 0, 0xFEFF};
    const CStringW lone(loneUnits, 3);  // a lone surrogate, a NUL inside
    const struct {
        CStringW text;
        DWORD flags;
        std::string stored;
        CStringW back;
    } rows[] = {
        {u"通り芯 ｶﾞ ①", store, "\x92\xCA\x82\xE8\x90\x63 \xB6\xDE \x87\x40", u"通り芯 ｶﾞ ①"},
        {u"für ∅ 울", store, "f\\U+00FCr \\U+2205 \\U+C6B8", u"für ∅ 울"},
        {u"¥1 é", store, "\\U+00A51 \\U+00E9", u"¥1 é"},
        {u"a\U0001F600", store, "a\\U+D83D\\U+DE00", u"a\U0001F600"},
        {lone, store, std::string("\\U+D800\0\\U+FEFF", 15), lone},
        {u"1F〜2F", store, "1F\x81\x60" "2F", u"1F～2F"},
        {u"1F〜2F", dxf, "1F\\U+301C2F", u"1F〜2F"},
        {u"1F～2F", dxf, "1F\x81\x60" "2F", u"1F～2F"},
        // A backslash of the text itself.
        {u"\\U+00FC", store, "\\U+005CU+00FC", u"\\U+00FC"},
        {u"\\\\U+0041B", store, "\\\\U+005CU+0041B", u"\\\\U+0041B"},
        {u"C:\\U+12 \\u+00FC \\U+00fc \\", store, "C:\\U+12 \\u+00FC \\U+00fc \\", u"C:\\U+12 \\u+00FC \\U+00fc \\"},
        {u"\\U+00FC", dxf, "\\U+00FC", u"ü"},  // a DXF value is written as it is coded
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text.ToUtf8());
        CStringA stored("old");
        EXPECT_EQ(UnicodeToEscapedMBSC(stored, r.text.GetString(), r.text.GetLength(), r.flags),
                  static_cast<int>(r.stored.size()));
        EXPECT_EQ(std::string(stored.GetString(), stored.GetLength()), r.stored);
        CStringW back(u"old");
        EXPECT_EQ(EscapedMBSCToUnicode(back, stored.GetString(), stored.GetLength()), r.back.GetLength());
        EXPECT_EQ(back, r.back);
    }

    // Every UTF-16 unit, each after a backslash and an escape's start.
    CStringW all;
    for (unsigned u = 0; u <= 0xFFFF; ++u) {
        all.Append(u"\\U+00F");
        all.AppendChar(static_cast<char16_t>(u));
    }
    CStringW kept = all;
    kept.Replace(u"\u301C", u"\uFF5E");
    kept.Replace(u"\u2016", u"\u2225");
    kept.Replace(u"\u2212", u"\uFF0D");
    kept.Replace(u"\u2014", u"\u2015");
    kept.Replace(u"\u00A2", u"\uFFE0");
    kept.Replace(u"\u00A3", u"\uFFE1");
    kept.Replace(u"\u00AC", u"\uFFE2");
    for (DWORD flags : {store, store | dxf}) {
        CStringA stored;
        UnicodeToEscapedMBSC(stored, all.GetString(), all.GetLength(), flags);
        CStringW back;
        EscapedMBSCToUnicode(back, stored.GetString(), stored.GetLength());
        EXPECT_TRUE(back == ((flags & dxf) != 0 ? all : kept)) << "flags " << flags;
    }
    CStringA unchanged("old");
    EXPECT_EQ(UnicodeToEscapedMBSC(unchanged, nullptr, 0, 0), 0);
    EXPECT_EQ(unchanged, CStringA("old"));
}

// Names and texts read from a drawing take no control character from an
// escape: those escapes stay as written, the others are decoded.
TEST(Text, UnescapePrintableKeepsTheEscapesOfControlCharacters) {
    const struct {
        const char16_t* text;
        const char16_t* printable;
    } rows[] = {
        {u"A\\U+000AB", u"A\\U+000AB"},
        {u"C\\U+000DD", u"C\\U+000DD"},
        {u"E\\U+0000F", u"E\\U+0000F"},
        {u"\\U+001F\\U+007F\\U+0020", u"\\U+001F\\U+007F "},
        {u"C\\U+00E2ble \\U+000", u"C\u00E2ble \\U+000"},
        {u"\\U+005CU+000A", u"\\U+000A"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(CStringW(r.text).ToUtf8());
        EXPECT_EQ(UnescapePrintable(CStringW(r.text)), CStringW(r.printable));
    }
    for (int unit : {0x00, 0x0A, 0x0D, 0x1F, 0x7F}) EXPECT_TRUE(IsControlUnit(unit)) << unit;
    for (int unit : {0x20, 0x7E, 0x80, 0xE2, -1}) EXPECT_FALSE(IsControlUnit(unit)) << unit;
    // UnescapeUnicode decodes them all.
    EXPECT_EQ(UnescapeUnicode(CStringW(u"A\\U+000AB")), CStringW(u"A\nB"));
}

TEST(Text, Utf8Coder) {
    struct {
        const char16_t* wide;
        const char* utf8;
    } rows[] = {
        {u"", ""},
        {u"abc", "abc"},
        {u"\u00E9", "\xC3\xA9"},
        {u"\u3042", "\xE3\x81\x82"},
        {u"\uFFFF", "\xEF\xBF\xBF"},
        {u"x\U0001F600y", "x\xF0\x9F\x98\x80y"},  // a pair is one 4-byte sequence
    };
    for (const auto& r : rows) {
        CStringA a;
        EXPECT_EQ(UnicodeToUTF8(a, r.wide), static_cast<int>(std::strlen(r.utf8)));
        EXPECT_EQ(std::string(a.GetString()), r.utf8);
        CStringW w;
        EXPECT_EQ(UTF8ToUnicode(w, r.utf8), static_cast<int>(std::char_traits<char16_t>::length(r.wide)));
        EXPECT_EQ(w, r.wide);
    }
    // a lone surrogate keeps its three-byte form both ways
    CStringA a;
    const char16_t lone[] = {0xD800, u'a', 0};
    EXPECT_EQ(UnicodeToUTF8(a, lone), 4);
    EXPECT_EQ(Hex(a), "EDA08061");
    CStringW w;
    EXPECT_EQ(UTF8ToUnicode(w, a), 2);
    EXPECT_EQ(w[0], 0xD800);

    // malformed input: continuation bytes without a character are ignored, a
    // broken 4-byte sequence becomes U+FFFD, 0xF8-0xFF start nothing
    struct {
        const char* utf8;
        const char16_t* wide;
    } bad[] = {
        {"\x80\x80" "a", u"a"},
        {"\xF0\x9F" "a", u"\uFFFD" "a"},
        {"a\xF8\x80" "b", u"ab"},
        {"\xE3\x81", u"\u00C1"},  // a truncated sequence keeps what it has: 3 * 64 + 1
        {"\xF0\x80\x80\x80", u"\uFFFD"},
    };
    for (const auto& r : bad) {
        CStringW out;
        UTF8ToUnicode(out, r.utf8);
        EXPECT_EQ(out, r.wide) << Hex(CStringA(r.utf8));
    }
    CStringW keep(u"k");
    EXPECT_EQ(UTF8ToUnicode(keep, nullptr), 0);
    EXPECT_EQ(keep, u"k");
}

TEST(Text, ShiftJisAndUtf8Bridges) {
    CStringA a;
    EXPECT_EQ(ShiftJisToUTF8(a, "\x82\xA0"), 3);
    EXPECT_EQ(Hex(a), "E38182");
    EXPECT_EQ(UTF8ToShiftJis(a, "\xE3\x81\x82\xC3\xA9"), 2);  // the count of the decoding
    EXPECT_EQ(Hex(a), "82A065");                               // é best-fits to e
    EXPECT_EQ(StringToUTF8(a, CStringW(u"é")), 2);
    CStringW w;
    EXPECT_EQ(UTF8ToString(w, "\xC3\xA9"), 1);
    EXPECT_EQ(w, u"é");
}

TEST(Text, ConcatString) {
    CStringA out("x");
    ConcatString(out, ItemsA({"a", "b", "c"}), ",");
    EXPECT_STREQ(out, "a,b,c");
    ConcatString(out, ItemsA({}), ",");
    EXPECT_STREQ(out, "");
    EXPECT_EQ(ConcatString(static_cast<char*>(nullptr), 0, ItemsA({"ab", "", "c"}), ", "), 7);
    // a buffer that already holds text is appended to; separators only after text
    char buf[16] = "pre";
    EXPECT_EQ(ConcatString(buf, sizeof buf, ItemsA({"", "a"}), "-"), 6);
    EXPECT_STREQ(buf, "pre--a");
    char empty[8] = "";
    EXPECT_EQ(ConcatString(empty, sizeof empty, ItemsA({"", "a", "b"}), "-"), 3);
    EXPECT_STREQ(empty, "a-b");
    // too small a buffer is never overrun
    char small[5] = {0, '#', '#', '#', '#'};
    char guard = '#';
    EXPECT_EQ(ConcatString(small, 4, ItemsA({"abc", "def"}), ","), 3);
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(small[4], '#');
    EXPECT_EQ(guard, '#');
    CStringArray wide;
    wide.Add(u"日本");
    wide.Add(u"語");
    CStringW w;
    ConcatString(w, wide, u"・");
    EXPECT_EQ(w, u"日本・語");
}

TEST(Text, DivideString) {
    CArray<CStringA, const CStringA&> out;
    out.Add(CStringA(" kept "));
    EXPECT_EQ(DivideString(out, "a,,b,", ",", false), 4);  // the count afterwards
    ASSERT_EQ(out.GetSize(), 4);
    EXPECT_STREQ(out[1], "a");
    EXPECT_STREQ(out[2], "");
    EXPECT_STREQ(out[3], "b");
    EXPECT_EQ(DivideString(out, "", ",", false), 4);
    EXPECT_EQ(DivideString(out, " c ;\td", ";", true), 6);
    EXPECT_STREQ(out[0], "kept");  // trimming covers earlier elements too
    EXPECT_STREQ(out[4], "c");
    EXPECT_STREQ(out[5], "d");

    // a separator text of two characters removes two at every split
    CStringArray lines;
    EXPECT_EQ(DivideString(lines, CStringW(u"one\r\ntwo\r\n"), u"\r\n", false), 2);
    EXPECT_EQ(lines[1], u"two");
    CStringArray cells;
    EXPECT_EQ(DivideString(cells, CStringW(u"x\ty"), u'\t', false), 2);
    EXPECT_EQ(cells[1], u"y");
    CStringArray none;
    EXPECT_EQ(DivideString(none, CStringW(u"abc"), u"", false), 1);
}

TEST(Text, Hexadecimal) {
    const unsigned char bytes[] = {0x0A, 0xFF};
    CStringA a;
    EXPECT_EQ(ByteToHex(a, bytes, 2), 4u);
    EXPECT_STREQ(a, "0AFF");
    CStringW w;
    EXPECT_EQ(ByteToHex(w, bytes, 2), 4u);
    EXPECT_EQ(w, u"0AFF");
    // a pair that does not fit is cut; the terminator only when size > 2 * count
    char buf[6] = {'#', '#', '#', '#', '#', '#'};
    EXPECT_EQ(ByteToHexA(buf, 3, bytes, 2), 4u);
    EXPECT_EQ(std::string(buf, 6), "0AF###");
    EXPECT_EQ(ByteToHexA(buf, 5, bytes, 2), 4u);
    EXPECT_STREQ(buf, "0AFF");
    EXPECT_EQ(ByteToHexA(nullptr, 0, bytes, 2), 4u);

    CByteArray out;
    EXPECT_EQ(HexToByteW(out, CStringW(u"0aff")), 2u);
    ASSERT_EQ(out.GetSize(), 2);
    EXPECT_EQ(out[0], 0x0A);
    EXPECT_EQ(out[1], 0xFF);
    EXPECT_EQ(HexToByteW(out, CStringW(u"0G")), 0u);
    EXPECT_EQ(out.GetSize(), 0);
    EXPECT_EQ(HexToByteA(out, CStringA("ABC")), 1u);
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_EQ(out[0], 0xAB);
    // the text must hold `length` digits; decoding stops at `size`
    unsigned char raw[2] = {0, 0};
    EXPECT_EQ(HexToByteA(raw, 2, "12", 4), 0u);
    EXPECT_EQ(HexToByteA(raw, 1, "1234", 4), 2u);
    EXPECT_EQ(raw[0], 0x12);
    EXPECT_EQ(raw[1], 0);
    EXPECT_EQ(HexToByteA(nullptr, 0, "1234", 4), 2u);
}
