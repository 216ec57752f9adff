// CStringW / CStringA behaviour and the printf-compatible formatter.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/core/exceptions.h"

namespace {

std::string U8(const CStringW& s) { return s.ToUtf8(); }

template <typename... A>
CStringW FW(const char16_t* fmt, const A&... a) {
    CStringW s;
    s.Format(fmt, a...);
    return s;
}

template <typename... A>
CStringA FA(const char* fmt, const A&... a) {
    CStringA s;
    s.Format(fmt, a...);
    return s;
}

}  // namespace

TEST(CString, ExtractionClampsAndIndexingThrows) {
    const CStringW s(u"abcdef");
    EXPECT_EQ(s.Mid(-3, 2), u"ab");
    EXPECT_EQ(s.Mid(4, 100), u"ef");
    EXPECT_EQ(s.Mid(10), u"");
    EXPECT_EQ(s.Mid(2, -1), u"");
    EXPECT_EQ(s.Left(-1), u"");
    EXPECT_EQ(s.Left(100), u"abcdef");
    EXPECT_EQ(s.Right(2), u"ef");
    EXPECT_EQ(s.Right(100), u"abcdef");
    EXPECT_EQ(s.GetAt(6), u'\0');  // the terminator
    EXPECT_THROW(s.GetAt(7), CInvalidArgException);
    EXPECT_THROW(s.GetAt(-1), CInvalidArgException);
    CStringW t(s);
    EXPECT_THROW(t.SetAt(6, u'x'), CInvalidArgException);
    EXPECT_EQ(CStringW().GetAt(0), u'\0');
}

TEST(CString, SearchAndEdit) {
    CStringW s(u"a,b,,c");
    EXPECT_EQ(s.Find(u','), 1);
    EXPECT_EQ(s.Find(u',', 2), 3);
    EXPECT_EQ(s.Find(u",,"), 3);
    EXPECT_EQ(s.Find(u"x"), -1);
    EXPECT_EQ(s.Find(u'a', 100), -1);
    EXPECT_EQ(s.Find(u"a", 100), -1);
    EXPECT_EQ(s.ReverseFind(u','), 4);
    EXPECT_EQ(s.FindOneOf(u"cb"), 2);
    EXPECT_EQ(s.Replace(u",", u";;"), 3);
    EXPECT_EQ(s, u"a;;b;;;;c");
    EXPECT_EQ(s.Replace(u"", u"x"), 0);
    EXPECT_EQ(s.Remove(u';'), 6);
    EXPECT_EQ(s, u"abc");
    EXPECT_EQ(s.Insert(100, u"Z"), 4);  // beyond the end appends
    EXPECT_EQ(s.Insert(-5, u'Y'), 5);
    EXPECT_EQ(s, u"YabcZ");
    EXPECT_EQ(s.Delete(3, 100), 3);
    EXPECT_EQ(s.Delete(10), 3);
    EXPECT_EQ(s, u"Yab");
    // operations on a part of itself
    s = u"xyz";
    s += s;
    EXPECT_EQ(s, u"xyzxyz");
    s.Insert(1, s.GetString() + 3);
    EXPECT_EQ(s, u"xxyzyzxyz");
    s = s.GetString() + 2;
    EXPECT_EQ(s, u"yzyzxyz");
}

TEST(CString, TrimCaseAndCompare) {
    CStringW s(u" \t\r\n\v\f x \u3000");
    s.Trim();
    EXPECT_EQ(s, u"x \u3000");  // the ideographic space is not C-locale white space
    CStringA a("xxabcxx");
    a.Trim('x');
    EXPECT_STREQ(a, "abc");
    a = "--=abc=";
    a.TrimLeft("-=");
    EXPECT_STREQ(a, "abc=");
    CStringW w(u"aBcＡｂ");
    w.MakeUpper();
    EXPECT_EQ(w, u"ABCＡｂ");  // full-width letters unchanged
    w.MakeLower();
    EXPECT_EQ(w, u"abcＡｂ");
    EXPECT_EQ(CStringW(u"abc").CompareNoCase(u"ABD"), -1);
    EXPECT_EQ(CStringW(u"[").CompareNoCase(u"a"), -1);  // folded to lower case first
    EXPECT_LT(CStringA("a").Compare("\x82\xA0"), 0);   // bytes compare unsigned
    EXPECT_GT(CStringW(u"\uFF21").Compare(u"z"), 0);
    EXPECT_TRUE(CStringW(u"a") < CStringW(u"b"));
    CStringW r(u"abc");
    EXPECT_EQ(r.MakeReverse(), u"cba");
    EXPECT_EQ(CStringW(u"123abc").SpanIncluding(u"0123456789"), u"123");
    EXPECT_EQ(CStringW(u"abc;def").SpanExcluding(u";"), u"abc");
}

TEST(CString, NarrowTextIsCp932Aware) {
    // ソ is 83 5C and ア is 83 41: their trail bytes are '\\' and 'A'
    const char so[] = "\x83\x5C";
    CStringA path(CStringA("dir\\") + so + "\x83\x41.txt");
    EXPECT_EQ(path.ReverseFind('\\'), 3);
    EXPECT_EQ(path.Find('A'), -1);
    EXPECT_EQ(path.Find("\x5C\x83\x41"), -1);  // not at a character boundary
    EXPECT_EQ(path.FindOneOf("A\\"), 3);
    CStringA lower(path);
    lower.MakeLower();
    EXPECT_EQ(lower, path);  // no letters outside the double-byte characters
    CStringA name(so);
    name.TrimRight('\\');
    EXPECT_EQ(name, CStringA(so));
    CStringA removed(CStringA(so) + "\\");
    EXPECT_EQ(removed.Remove('\\'), 1);
    EXPECT_EQ(removed, CStringA(so));
    EXPECT_EQ(CStringA("\x83\x41").CompareNoCase("\x83\x61"), -1);  // trail bytes are not folded
    EXPECT_EQ(CStringA("aB\x83\x41").CompareNoCase("Ab\x83\x41"), 0);
    int pos = 0;
    EXPECT_EQ(CStringA(CStringA(so) + "\\x").Tokenize("\\", pos), CStringA(so));
    CStringA replaced(CStringA(so) + "\\");
    EXPECT_EQ(replaced.Replace('\\', '/'), 1);
    EXPECT_EQ(replaced, CStringA(so) + "/");
    EXPECT_EQ(CStringA(CStringA(so) + "\\").SpanExcluding("\\"), CStringA(so));
}

TEST(CString, Tokenize) {
    const CStringW s(u",,a,,b c,");
    std::vector<CStringW> tokens;
    int pos = 0;
    for (CStringW t = s.Tokenize(u", ", pos); pos != -1; t = s.Tokenize(u", ", pos)) tokens.push_back(t);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0], u"a");
    EXPECT_EQ(tokens[1], u"b");
    EXPECT_EQ(tokens[2], u"c");
    pos = 0;
    EXPECT_EQ(CStringW(u",,,").Tokenize(u",", pos), u"");
    EXPECT_EQ(pos, -1);
}

TEST(CString, BufferAccess) {
    CStringW s;
    char16_t* p = s.GetBuffer(3);
    p[0] = u'a';
    p[1] = u'b';
    p[2] = u'c';
    p[3] = u'\0';
    s.ReleaseBuffer();
    EXPECT_EQ(s, u"abc");
    p = s.GetBuffer(10);
    p[1] = u'\0';
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 1);
    s.GetBufferSetLength(2);
    s.ReleaseBuffer(2);
    EXPECT_EQ(s.GetLength(), 2);
    // a buffer without a NUL never reads past the block
    CStringA a;
    char* q = a.GetBuffer(4);
    std::memset(q, 'x', static_cast<size_t>(a.GetAllocLength()));
    a.ReleaseBuffer();
    EXPECT_EQ(a.GetLength(), a.GetAllocLength());
}

TEST(CString, HashKeys) {
    std::unordered_set<CStringW> names{CStringW(u"柱"), CStringW(u"梁")};
    EXPECT_EQ(names.count(CStringW(u"柱")), 1u);
    EXPECT_EQ(names.count(CStringW(u"壁")), 0u);
}

TEST(CString, RelocatesAsRawBytes) {
    // arrays move their elements with memcpy: the handle must survive that
    alignas(CStringW) unsigned char raw1[sizeof(CStringW)];
    alignas(CStringW) unsigned char raw2[sizeof(CStringW)];
    auto* a = new (raw1) CStringW(u"relocated text");
    std::memcpy(raw2, raw1, sizeof raw1);
    auto* b = reinterpret_cast<CStringW*>(raw2);
    EXPECT_EQ(*b, u"relocated text");
    (void)a;
    b->~CStringW();
}

TEST(CString, WidthConversionAndUtf8) {
    EXPECT_EQ(CStringW(u"\U0001F600x").ToUtf8(), "\xF0\x9F\x98\x80x");
    EXPECT_EQ(CStringW::FromUtf8("\xF0\x9F\x98\x80x"), CStringW(u"\U0001F600x"));
    EXPECT_EQ(CStringW::FromUtf8("a\xC3"), CStringW(u"a\uFFFD"));   // truncated sequence
    EXPECT_EQ(CStringW::FromUtf8("\xED\xA0\x80"), CStringW(u"\uFFFD\uFFFD\uFFFD"));  // encoded surrogate
    EXPECT_EQ(CStringA(u"日本").ToUtf8(), "日本");
    EXPECT_EQ(CStringW(static_cast<const char16_t*>(nullptr)), u"");
    EXPECT_EQ(CStringA(static_cast<const char*>(nullptr)), "");
}

// ---- Format parity --------------------------------------------------------------
// Each row is what the original C runtime printed for the same format.
TEST(Format, WideParityTable) {
    struct Row {
        CStringW got;
        const char16_t* want;
    } rows[] = {
        {FW(u"%s\r\n%s", u"関数", CStringW(u"理由")), u"関数\r\n理由"},
        {FW(u"{%s}", CStringW(u"x")), u"{x}"},
        {FW(u"%4d年%2d月%2d日", 2025, 1, 5), u"2025年 1月 5日"},
        {FW(u"%2d日(%s)", 9, u"月"), u" 9日(月)"},
        {FW(u"%s%2d時%02d分", u" ", 9, 5), u"  9時05分"},
        {FW(u"%3.0f×%3.0f", 300.0, 1200.4), u"300×1200"},
        {FW(u"%s(%d)", u"名前", 2), u"名前(2)"},
        {FW(u"0x%p", reinterpret_cast<void*>(0x1234AB)), u"0x00000000001234AB"},
        {FW(u"%02X", 0x0A), u"0A"},
        {FW(u"%02X", static_cast<unsigned char>(0xFF)), u"FF"},
        {FW(u"%.*f", 2, 1.005), u"1.00"},
        {FW(u"%.2f", 2.675), u"2.67"},
        {FW(u"%.0f", 0.5), u"0"},
        {FW(u"%.0f", 1.5), u"2"},
        {FW(u"%I64d", static_cast<int64_t>(-9000000000LL)), u"-9000000000"},
        {FW(u"%lld", static_cast<int64_t>(1) << 40), u"1099511627776"},
        {FW(u"%ld", static_cast<int64_t>(0x100000001LL)), u"1"},  // %ld is 32-bit
        {FW(u"%u", -1), u"4294967295"},
        {FW(u"%hd", 70000), u"4464"},
        {FW(u"%e", 1000.0), u"1.000000e+003"},
        {FW(u"%E", 1.5e-10), u"1.500000E-010"},
        {FW(u"%g", 1e20), u"1e+020"},
        {FW(u"%g", 0.0001), u"0.0001"},
        {FW(u"%g", 123456789.0), u"1.23457e+008"},
        {FW(u"%g", 100000.0), u"100000"},
        {FW(u"%G", 1e-5), u"1E-005"},
        {FW(u"%f", -0.0), u"-0.000000"},
        {FW(u"%f", 1.0 / 0.0), u"inf"},
        {FW(u"%+08.2f", 3.14159), u"+0003.14"},
        {FW(u"%-6d|", 42), u"42    |"},
        {FW(u"%06d", -42), u"-00042"},
        {FW(u"%#x %#o %X", 255, 8, 0xabc), u"0xff 010 ABC"},
        {FW(u"%.3d", 7), u"007"},
        {FW(u"%*d", -4, 1), u"1   "},
        {FW(u"%c%c", u'あ', 'b'), u"あb"},
        {FW(u"%S", "\x83\x65\x83\x58\x83\x67"), u"テスト"},  // the other width through CP932
        {FW(u"%s", CStringA("\x93\xFA")), u"日"},              // a narrow string object converts sensibly
        {FW(u"%hs|%ls", "a", u"b"), u"a|b"},
        {FW(u"%5s|%-5s|%.2s", u"ab", u"cd", u"xyz"), u"   ab|cd   |xy"},
        {FW(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)"},
        {FW(u"%0.2f|%0.10f", 2.0 / 3.0, 0.1), u"0.67|0.1000000000"},
        {FW(u"%012u|%08x|%08X", 4294967295u, 0xBEEF, -1), u"004294967295|0000beef|FFFFFFFF"},
        {FW(u"%4.4d|%04d|%4.4d", 7, -7, -7), u"0007|-007|-0007"},
        {FW(u"%-10.10s|", u"abcdefghijkl"), u"abcdefghij|"},
        {FW(u"%-10.10s|", u"abc"), u"abc       |"},
        {FW(u"100%%"), u"100%"},
        {FW(u"%d%n|", 5, static_cast<int*>(nullptr)), u"5|"},  // %n refused
        {FW(u"%d %d", 1), u"1 0"},                          // missing arguments read as zero
        {FW(u"%"), u"%"},
    };
    for (const auto& r : rows) EXPECT_EQ(U8(r.got), U8(CStringW(r.want)));
}

TEST(Format, NarrowFormatsAndFormatsBuiltByFormat) {
    EXPECT_STREQ(FA("%s=%d", "x", 3), "x=3");
    EXPECT_STREQ(FA("%S", u"テスト"), "\x83\x65\x83\x58\x83\x67");
    EXPECT_STREQ(FA("%s", CStringW(u"日")), "\x93\xFA");
    // a format built with "%%.%df" and with "%%0%dI64d"
    const CStringW f1 = FW(u"%%.%df", 3);
    EXPECT_EQ(f1, u"%.3f");
    EXPECT_EQ(FW(f1, 2.0 / 3.0), u"0.667");
    const CStringW f2 = FW(u"%%0%dI64d", 6);
    EXPECT_EQ(FW(f2, static_cast<int64_t>(42)), u"000042");
    RegisterStringResource(61001, u"%d件");
    CStringW fromResource;
    fromResource.Format(61001u, 3);
    EXPECT_EQ(fromResource, u"3件");
    CStringW s(u"a");
    s.AppendFormat(u"%d", 1);
    s.AppendFormat(u"%s", s);  // argument aliasing the target
    EXPECT_EQ(s, u"a1a1");
}

namespace {
CStringW ViaVa(const char16_t* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    CStringW s;
    s.FormatV(fmt, ap);
    va_end(ap);
    return s;
}
}  // namespace

TEST(Format, VariableArgumentLists) {
    EXPECT_EQ(ViaVa(u"%d|%I64d|%.1f|%s|%hs|%c", 7, static_cast<long long>(1) << 33, 2.25, u"w", "n", 'c'),
              u"7|8589934592|2.2|w|n|c");
}

TEST(Format, IndependentOfTheProcessLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 not installed";
    EXPECT_EQ(FW(u"%.2f|%g|%e", 1234.5, 0.5, 2.0), u"1234.50|0.5|2.000000e+000");
    EXPECT_STREQ(FA("%.3f", -1.25), "-1.250");
    std::setlocale(LC_ALL, saved.c_str());
}
