// The CP932 codec against the tables captured from the original platform's
// conversion functions (tests/data/cp932/), and against glibc iconv "CP932"
// and ICU "windows-31j" with the differences we intend listed.
#include <gtest/gtest.h>
#include <iconv.h>
#include <unicode/ucnv.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/cp932.h"
#include "platform/core/cstring.h"

namespace {

struct Oracle {
    std::map<unsigned, char16_t> decode;  // byte or lead<<8|trail -> unit
    struct Enc {
        std::string bytes;
        bool usedDefault;
    };
    std::map<char16_t, Enc> encode;
};

std::vector<std::vector<std::string>> ReadTable(const char* name) {
    std::ifstream in(std::string(KIV_TEST_DATA) + "/cp932/" + name);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::vector<std::string> parts;
        std::string p;
        while (ls >> p) parts.push_back(p);
        if (!parts.empty()) rows.push_back(parts);
    }
    return rows;
}

const Oracle& GetOracle() {
    static const Oracle o = [] {
        Oracle r;
        for (const auto& row : ReadTable("cp932_mb2wc.txt"))
            r.decode[static_cast<unsigned>(std::stoul(row[0], nullptr, 16))] =
                static_cast<char16_t>(std::stoul(row[1], nullptr, 16));
        for (const auto& row : ReadTable("cp932_wc2mb.txt")) {
            Oracle::Enc e{"", row.back() == "default"};
            for (size_t i = 1; i < row.size(); ++i)
                if (row[i] != "default") e.bytes.push_back(static_cast<char>(std::stoul(row[i], nullptr, 16)));
            r.encode[static_cast<char16_t>(std::stoul(row[0], nullptr, 16))] = e;
        }
        return r;
    }();
    return o;
}

std::string Bytes(unsigned code) {
    std::string s;
    if (code > 0xFF) s.push_back(static_cast<char>(code >> 8));
    s.push_back(static_cast<char>(code & 0xFF));
    return s;
}

std::u16string Decode(const std::string& s) {
    const int n = cp932::Decode(s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(n), u'\0');
    EXPECT_EQ(n, cp932::Decode(s.data(), static_cast<int>(s.size()), out.data(), n));
    return out;
}

std::string Encode(const std::u16string& s, bool* usedDefault = nullptr) {
    const int n = cp932::Encode(s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::string out(static_cast<size_t>(n), '\0');
    EXPECT_EQ(n, cp932::Encode(s.data(), static_cast<int>(s.size()), out.data(), n, usedDefault));
    return out;
}

}  // namespace

TEST(Cp932, TablesAreComplete) {
    const Oracle& o = GetOracle();
    EXPECT_EQ(o.decode.size(), 256u + 60u * 189u);
    EXPECT_EQ(o.encode.size(), 0x10000u - 0x800u);
}

TEST(Cp932, DecoderMatchesOriginalOnEveryCode) {
    int mismatches = 0;
    for (const auto& [code, unit] : GetOracle().decode) {
        const std::u16string got = Decode(Bytes(code));
        if (got != std::u16string(1, unit) && ++mismatches < 10)
            ADD_FAILURE() << std::hex << "code " << code << " gave " << (got.empty() ? 0 : int(got[0]))
                          << " expected " << int(unit);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Cp932, EncoderMatchesOriginalOnEveryBmpUnit) {
    int mismatches = 0;
    for (const auto& [unit, e] : GetOracle().encode) {
        bool used = false;
        const std::string got = Encode(std::u16string(1, unit), &used);
        if ((got != e.bytes || used != e.usedDefault) && ++mismatches < 10)
            ADD_FAILURE() << std::hex << "unit " << int(unit) << " mismatch";
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Cp932, NamedCases) {
    struct {
        char16_t unit;
        const char* bytes;
    } enc[] = {
        {u'\u2252', "\x81\xE0"}, {u'\uFFE2', "\x81\xCA"}, {u'\u2235', "\x81\xE6"}, {u'\u2160', "\x87\x54"},
        {u'\u2170', "\xFA\x40"}, {u'\u00E9', "e"},        {u'\u00A5', "\\"},       {u'\u00AB', "\x81\xE1"},
        {u'\u3094', "\x83\x94"}, {u'\u2014', "?"},        {u'\u20AC', "?"},        {u'\u301C', "?"},
        {u'\uE000', "\xF0\x40"}, {u'\uF8F0', "\xA0"},     {u'\uFF5E', "\x81\x60"},
    };
    for (const auto& c : enc) EXPECT_EQ(Encode(std::u16string(1, c.unit)), c.bytes) << std::hex << int(c.unit);
    EXPECT_EQ(Decode("\x80\xA0\xFD\xFE\xFF"), u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3");
    EXPECT_EQ(Decode("\x5C\x7E\xB1"), u"\\~\uFF71");
}

TEST(Cp932, MalformedInputHasDefinedResults) {
    // lead byte at the end; lead byte before a byte outside 0x40-0xFC; an
    // undefined pair; ASCII after a broken lead byte survives
    EXPECT_EQ(Decode("a\x82"), u"a\u30FB");
    EXPECT_EQ(Decode("\x82" "A"), u"\u30FB");   // 0x41 is a trail byte: an undefined pair
    EXPECT_EQ(Decode("\x82\x20x"), u"\u30FB x");
    EXPECT_EQ(Decode("\x85\x40"), u"\u30FB");
    // a surrogate pair is one character, one '?'; lone surrogates '?'
    bool used = false;
    EXPECT_EQ(Encode(u"a\U0001F600b", &used), "a?b");
    EXPECT_TRUE(used);
    EXPECT_EQ(Encode(std::u16string{u'\xD800', u'x', u'\xDC00'}), "?x?");
    // null input
    EXPECT_EQ(cp932::Decode(nullptr, 5, nullptr, 0), 0);
    EXPECT_EQ(cp932::Encode(nullptr, 5, nullptr, 0), 0);
}

TEST(Cp932, BufferFunctionsNeverWritePastCapacity) {
    char16_t wbuf[4] = {u'#', u'#', u'#', u'#'};
    EXPECT_EQ(cp932::Decode("\x82\xA0\x82\xA2\x82\xA4", -1, wbuf, 2), 3);
    EXPECT_EQ(wbuf[2], u'#');
    char nbuf[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(cp932::Encode(u"あい", -1, nbuf, 3), 4);
    EXPECT_EQ(nbuf[3], '#');
    // the original's shape: too small a buffer fails with 0
    char16_t out[2];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, out, 2), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);  // with the NUL
    EXPECT_EQ(MultiByteToWideChar(12345, 0, "abc", 3, nullptr, 0), 0);
}

TEST(Cp932, StringConversionUsesCp932WhateverTheLocale) {
    CStringW w(u"日本語ｶﾅ");
    CStringA a(w);
    EXPECT_STREQ(a.GetString(), "\x93\xFA\x96\x7B\x8C\xEA\xB6\xC5");
    EXPECT_EQ(CStringW(a), w);
    EXPECT_EQ(CStringW("\x83\x65\x83\x58\x83\x67"), CStringW(u"テスト"));
}

TEST(Cp932, MultibyteHelpers) {
    const unsigned char text[] = "\x82\xA0" "a\x82";
    EXPECT_EQ(_mbclen(text), 2u);
    EXPECT_EQ(_mbsinc(text), text + 2);
    EXPECT_EQ(_mbsinc(text + 2), text + 3);
    EXPECT_EQ(_mbsinc(text + 3), text + 4);  // lead byte before the NUL
    EXPECT_TRUE(_ismbblead(0x81) && _ismbblead(0xFC) && !_ismbblead(0xA0) && !_ismbblead(0xFD));
    EXPECT_TRUE(_ismbbtrail(0x40) && !_ismbbtrail(0x7F) && _ismbbtrail(0xFC));
    // JIS <-> Shift-JIS over every JIS X 0208 cell
    for (unsigned hi = 0x21; hi <= 0x7E; ++hi)
        for (unsigned lo = 0x21; lo <= 0x7E; ++lo) {
            const unsigned sj = _mbcjistojms((hi << 8) | lo);
            ASSERT_TRUE(_ismbblead(sj >> 8) && _ismbbtrail(sj & 0xFF)) << std::hex << hi << lo;
            ASSERT_EQ(_mbcjmstojis(sj), (hi << 8) | lo);
        }
    EXPECT_EQ(_mbcjistojms(0x2422), 0x82A0u);  // あ
    EXPECT_EQ(_mbcjistojms(0x7F21), 0u);
}

// ---- cross-checks with glibc and ICU -----------------------------------------------
namespace {

// The units where the original differs from the open-source tables on purpose
// (best fits to ASCII letters and the like); everything else must agree.
bool IntendedEncodeDifference(char16_t u, const Oracle::Enc& e) {
    // one-way best fits and characters the original leaves as '?'
    if (e.usedDefault) return true;
    if (e.bytes.size() == 1 && static_cast<unsigned char>(e.bytes[0]) < 0x80 && u >= 0x80) return true;
    // one-way best fits to double-byte codes (¢ £ ¬ ¯ µ · ¸ « » ...)
    return u >= 0x80 && u <= 0xFF;
}

bool IntendedDecodeDifference(unsigned code, char16_t unit) {
    // the single-byte extras and the default character for undefined pairs
    return code == 0x80 || code == 0xA0 || code >= 0xFD || unit == 0x30FB;
}

}  // namespace

TEST(Cp932, AgreesWithGlibcIconvOutsideIntendedDifferences) {
    iconv_t dec = iconv_open("UTF-16LE", "CP932");
    iconv_t enc = iconv_open("CP932", "UTF-16LE");
    ASSERT_NE(dec, reinterpret_cast<iconv_t>(-1));
    ASSERT_NE(enc, reinterpret_cast<iconv_t>(-1));
    std::set<unsigned> decodeDiffs, encodeDiffs;
    for (const auto& [code, unit] : GetOracle().decode) {
        std::string in = Bytes(code);
        char out[8];
        char* ip = in.data();
        char* op = out;
        size_t il = in.size(), ol = sizeof out;
        iconv(dec, nullptr, nullptr, nullptr, nullptr);
        const bool ok = iconv(dec, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && op - out == 2;
        const char16_t theirs = ok ? static_cast<char16_t>(static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8)) : 0;
        if ((!ok || theirs != unit) && !IntendedDecodeDifference(code, unit)) decodeDiffs.insert(code);
    }
    for (const auto& [unit, e] : GetOracle().encode) {
        char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        char out[8];
        char* ip = in;
        char* op = out;
        size_t il = 2, ol = sizeof out;
        iconv(enc, nullptr, nullptr, nullptr, nullptr);
        const bool ok = iconv(enc, &ip, &il, &op, &ol) != static_cast<size_t>(-1);
        const std::string theirs = ok ? std::string(out, static_cast<size_t>(op - out)) : std::string();
        if (theirs != e.bytes && !IntendedEncodeDifference(unit, e)) encodeDiffs.insert(unit);
    }
    iconv_close(dec);
    iconv_close(enc);
    // beyond the categories above: the private-use units of the single-byte
    // extras and the best fit of U+3094 (VU) to the katakana code
    EXPECT_EQ(decodeDiffs, std::set<unsigned>{});
    EXPECT_EQ(encodeDiffs, (std::set<unsigned>{0x3094, 0xF8F0, 0xF8F1, 0xF8F2, 0xF8F3}));
}

TEST(Cp932, AgreesWithIcuOutsideIntendedDifferences) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* cnv = ucnv_open("windows-31j", &status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    std::set<unsigned> decodeDiffs, encodeDiffs;
    for (const auto& [code, unit] : GetOracle().decode) {
        const std::string in = Bytes(code);
        UChar out[4];
        status = U_ZERO_ERROR;
        const int32_t n = ucnv_toUChars(cnv, out, 4, in.data(), static_cast<int32_t>(in.size()), &status);
        if ((U_FAILURE(status) || n != 1 || out[0] != unit) && !IntendedDecodeDifference(code, unit))
            decodeDiffs.insert(code);
    }
    for (const auto& [unit, e] : GetOracle().encode) {
        const UChar in[1] = {unit};
        char out[8];
        status = U_ZERO_ERROR;
        // ICU's own substitution would hide the difference: make unmapped an error
        ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        status = U_ZERO_ERROR;
        const int32_t n = ucnv_fromUChars(cnv, out, sizeof out, in, 1, &status);
        const std::string theirs = U_SUCCESS(status) ? std::string(out, static_cast<size_t>(n)) : std::string();
        if (theirs != e.bytes && !IntendedEncodeDifference(unit, e)) encodeDiffs.insert(unit);
    }
    ucnv_close(cnv);
    // as with glibc, plus ICU's exchange of the control codes 0x1A, 0x1C and
    // 0x7F, which the original keeps as they are
    EXPECT_EQ(decodeDiffs, (std::set<unsigned>{0x1A, 0x1C, 0x7F}));
    EXPECT_EQ(encodeDiffs, (std::set<unsigned>{0x1A, 0x1C, 0x7F, 0x3094, 0xF8F0, 0xF8F1, 0xF8F2, 0xF8F3}));
}

TEST(Cp932, GeneratedTableIsUpToDate) {
    const std::string cmd = std::string("python3 ") + KIV_TEST_DATA + "/../../../scripts/gen_cp932_table.py --check";
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}
