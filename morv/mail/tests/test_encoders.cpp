#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morv/mail/encoders.h"
#include "morv/mail/mailaddress.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"

namespace {

// Shift-JIS of "日本語の件名" and its ISO-2022-JP form, written out by hand.
const char kSjis[] = "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x8c\x8f\x96\xbc";
const char kJis[] = "\x1b$BF|K\\8l$N7oL>\x1b(B";

std::vector<unsigned char> Bytes(int n) {
    std::vector<unsigned char> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = static_cast<unsigned char>(i * 7 + 3);
    return v;
}

TEST(Base64, EncodesGroupsAndPadding) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        CStringA out;
        const int n = static_cast<int>(std::strlen(c.in));
        EXPECT_EQ(ByteToBase64(out, reinterpret_cast<const unsigned char*>(c.in), n, 0), static_cast<int>(std::strlen(c.out)));
        EXPECT_STREQ(out, c.out);
        unsigned char buf[16] = {};
        EXPECT_EQ(Base64ToByte(nullptr, 0, out), n) << c.out;
        EXPECT_EQ(Base64ToByte(buf, sizeof buf, out), n);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), static_cast<size_t>(n)), c.in);
    }
}

TEST(Base64, LineBreaksEveryHundredCharacters) {
    auto data = Bytes(150);
    CStringA out;
    EXPECT_EQ(ByteToBase64(out, data.data(), 150, 100), 202);
    ASSERT_EQ(out.GetLength(), 202);
    EXPECT_EQ(out.Find("\r\n"), 100);
    EXPECT_EQ(out.Find("\r\n", 101), -1);

    CStringA exact;
    EXPECT_EQ(ByteToBase64(exact, data.data(), 75, 100), 100);
    EXPECT_EQ(exact.Find('\r'), -1);

    CStringA untouched("keep");
    EXPECT_EQ(ByteToBase64(untouched, data.data(), 0, 100), 0);
    EXPECT_STREQ(untouched, "keep");

    // Decoding ignores the breaks, also inside a group.
    std::vector<unsigned char> back(150);
    EXPECT_EQ(Base64ToByte(back.data(), 150, out), 150);
    EXPECT_EQ(back, data);
    CStringA broken("Zm\r\n9v\r\nYmFy");
    unsigned char buf[6];
    EXPECT_EQ(Base64ToByte(buf, 6, broken), 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 6), "foobar");
}

TEST(Base64, SmallDestinationCountsEverything) {
    CStringA text("Zm9vYmE=");
    EXPECT_EQ(Base64ToByte(nullptr, 0, text), 5);
    unsigned char buf[4] = {0, 0, 0, 0x55};
    EXPECT_EQ(Base64ToByte(buf, 3, text), 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 3), "foo");
    EXPECT_EQ(buf[3], 0x55);
}

TEST(Base64, MalformedText) {
    unsigned char buf[8];
    EXPECT_EQ(Base64ToByte(buf, 8, CStringA("Zm")), -1);    // cut short
    EXPECT_EQ(Base64ToByte(buf, 8, CStringA("Z===")), -1);  // padding after one character
    EXPECT_EQ(Base64ToByte(nullptr, 0, CStringA("Z===")), -1);
    EXPECT_EQ(Base64ToByte(buf, 8, CStringA("Zm9v!mFy")), -1);  // outside the alphabet
    EXPECT_EQ(Base64ToByte(buf, 8, CStringA("")), 0);
    EXPECT_EQ(Base64ToByte(buf, CStringA("Zg==trailing")), 1);  // after "=" nothing counts
}

TEST(Jis, ConvertsBothWays) {
    CStringA text(kSjis);
    ShiftJisToJis(text);
    EXPECT_STREQ(text, kJis);
    JisToShiftJis(text);
    EXPECT_STREQ(text, kSjis);

    CStringA mixed("a\x93\xfa" "b\r\n");
    ShiftJisToJis(mixed);
    EXPECT_STREQ(mixed, "a\x1b$BF|\x1b(Bb\n");

    CStringA ascii("plain\r\ntext");
    ShiftJisToJis(ascii);
    EXPECT_STREQ(ascii, "plain\ntext");

    // An unknown escape passes through as ordinary bytes.
    CStringA other("\x1b$@x");
    JisToShiftJis(other);
    EXPECT_STREQ(other, "\x1b$@x");
}

TEST(EncodedWord, EncodesJapaneseSubjectAsOneWord) {
    CStringA subject(kSjis);
    EXPECT_TRUE(EncodeHeader(subject, "iso-2022-jp"));
    EXPECT_STREQ(subject, "=?iso-2022-jp?B?GyRCRnxLXDhsJE43b0w+GyhC?=");
    EXPECT_TRUE(DecodeHeader(subject));
    EXPECT_STREQ(subject, kSjis);

    CStringA ascii("Taro");
    EncodeHeader(ascii, "ISO-2022-JP");
    EXPECT_STREQ(ascii, "=?ISO-2022-JP?B?VGFybw==?=");

    CStringA other("Taro");
    EXPECT_TRUE(EncodeHeader(other, "us-ascii"));
    EXPECT_STREQ(other, "Taro");

    // Half-width katakana become full-width before encoding.
    CStringA kana("\xb6\xc0\xb6\xc5");
    EncodeHeader(kana, "iso-2022-jp");
    DecodeHeader(kana);
    EXPECT_STREQ(kana, "\x83\x4a\x83\x5e\x83\x4a\x83\x69");
}

TEST(EncodedWord, DecodeKeepsTextBetweenWordsAndRejectsOthers) {
    CStringA two("Re: =?iso-2022-jp?B?VGFybw==?= =?ISO-2022-JP?b?VGFybw==?= end");
    EXPECT_TRUE(DecodeHeader(two));
    EXPECT_STREQ(two, "Re: Taro Taro end");

    const char* bad[] = {"=?iso-2022-jp?B?VGFybw==?= =?utf-8?B?VGFybw==?=", "=?iso-2022-jp?Q?Taro?=",
                         "=?iso-2022-jp?B?VGFybw==", "=?iso-2022-jp?B?Z===?="};
    for (const char* b : bad) {
        CStringA text(b);
        EXPECT_FALSE(DecodeHeader(text)) << b;
        EXPECT_STREQ(text, b);
    }
    CStringA none("no words");
    EXPECT_TRUE(DecodeHeader(none));
    EXPECT_STREQ(none, "no words");
}

TEST(MailAddress, WritesAndReadsTextForm) {
    SMailAddress empty;
    CStringA untouched("x");
    EXPECT_FALSE(empty.Write(untouched));
    EXPECT_STREQ(untouched, "x");
    EXPECT_TRUE(SMailAddress("a@example.jp", "Taro").IsEmpty() == false);
    SMailAddress nameOnly;
    nameOnly.m_strName = "Taro";
    EXPECT_TRUE(nameOnly.IsEmpty());

    EXPECT_STREQ(SMailAddress("a@example.jp", "").Write(), " <a@example.jp>");
    EXPECT_STREQ(SMailAddress("a@example.jp", "  Taro ").Write(), "=?iso-2022-jp?B?VGFybw==?= <a@example.jp>");

    SMailAddress back;
    EXPECT_TRUE(back.Read(SMailAddress("b@example.jp", kSjis).Write()));
    EXPECT_STREQ(back.m_strName, kSjis);
    EXPECT_STREQ(back.m_strAddress, "b@example.jp");

    struct Case {
        const char* text;
        bool ok;
        const char* name;
        const char* address;
    } cases[] = {
        {"bare@example.jp", true, "", "bare@example.jp"},
        {"\"Hanako Sato\" <h@example.jp>", true, "Hanako Sato", "h@example.jp"},
        {"  Jiro  <j@example.jp>", true, "Jiro", "j@example.jp"},
        {"x@example.jp>", true, "", "x@example.jp"},
        {"> wrong <order", false, "keep", "keep@example.jp"},
        {"Name <open", false, "keep", "keep@example.jp"},
    };
    for (const auto& c : cases) {
        SMailAddress a("keep@example.jp", "keep");
        EXPECT_EQ(a.Read(c.text), c.ok) << c.text;
        EXPECT_STREQ(a.m_strName, c.name) << c.text;
        EXPECT_STREQ(a.m_strAddress, c.address) << c.text;
    }
}

TEST(MailAddress, ArchiveFormIsAddressThenName) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        SMailAddress("a@b.jp", "N").WriteData(ar);
    }
    const std::vector<unsigned char> golden = {6, 'a', '@', 'b', '.', 'j', 'p', 1, 'N'};
    ASSERT_EQ(file.GetLength(), golden.size());
    file.SeekToBegin();
    std::vector<unsigned char> got(golden.size());
    file.Read(got.data(), static_cast<UINT>(got.size()));
    EXPECT_EQ(got, golden);

    // A name stored in the wide form is read as narrow text.
    CMemFile wide;
    const unsigned char bytes[] = {1, 'x', 0xFF, 0xFE, 0xFF, 2, 'N', 0, 'o', 0};
    wide.Write(bytes, sizeof bytes);
    wide.SeekToBegin();
    CArchive ar(&wide, CArchive::load);
    SMailAddress a;
    a.ReadData(ar);
    EXPECT_STREQ(a.m_strAddress, "x");
    EXPECT_STREQ(a.m_strName, "No");
}

}  // namespace
