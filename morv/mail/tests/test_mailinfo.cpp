#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "morv/mail/mailinfo.h"
#include "platform/core/archive.h"
#include "platform/core/clock.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"

namespace {

namespace fs = std::filesystem;

// Shift-JIS of "日本語の件名".
const char kSubject[] = "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x8c\x8f\x96\xbc";

std::vector<unsigned char> Stored(SMailInfo& m) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        m.Serialize(ar);
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

void Load(SMailInfo& m, const std::vector<unsigned char>& bytes) {
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    m.Serialize(ar);
}

TEST(MailInfo, AddressListsRefuseDuplicates) {
    SMailInfo m;
    EXPECT_TRUE(m.AddTo("a@example.jp", "A"));
    EXPECT_FALSE(m.AddTo("a@example.jp", "Other"));
    EXPECT_TRUE(m.AddTo("A@example.jp", "A"));
    EXPECT_TRUE(m.AddCc("a@example.jp", ""));
    ASSERT_EQ(m.m_aTo.GetSize(), 2);
    EXPECT_STREQ(m.m_aTo[0].m_strName, "A");
}

TEST(MailInfo, HeaderLines) {
    SMailInfo m(u"件名", nullptr);
    m.m_strMailer = "Kiv";
    CStringA text;
    m.WriteHeader(text);
    EXPECT_STREQ(text, "From: \r\nSubject: =?iso-2022-jp?B?GyRCN29MPhsoQg==?=\r\nX-Mailer: Kiv\r\n");

    m.AddFrom("f@example.jp", "");
    m.AddTo("t1@example.jp", "");
    m.AddTo("t2@example.jp", "");
    m.AddBcc("hidden@example.jp", "");
    m.m_strMessageID = "<id@x>";
    m.m_aReferences.Add("<r1@x>");
    m.m_aReferences.Add("<r2@x>");
    text.Empty();
    m.WriteHeader(text);
    EXPECT_STREQ(text,
                 "From:  <f@example.jp>\r\nTo:  <t1@example.jp>,  <t2@example.jp>\r\nMessage-ID: <id@x>\r\n"
                 "References: <r1@x>, <r2@x>\r\nSubject: =?iso-2022-jp?B?GyRCN29MPhsoQg==?=\r\nX-Mailer: Kiv\r\n");
    EXPECT_EQ(text.Find("hidden"), -1);
}

// A value with a line break cannot add a header line of its own.
TEST(MailInfo, HeaderValuesStayOnTheirLine) {
    SMailInfo m(u"Hi\r\nBcc: victim@example.jp", nullptr);
    m.m_strComments = "c\r\nBcc: a@example.jp";
    m.m_strKeywords = "k\nX-Injected: 1";
    m.m_strMessageID = "<id@x>\r\nReply-To: b@example.jp";
    m.m_aReferences.Add("<r@x>\rX-Other: 2");
    CStringA text;
    m.WriteHeader(text);
    EXPECT_EQ(text.Find("\r\nBcc"), -1);
    EXPECT_EQ(text.Find("\nX-Injected"), -1);
    EXPECT_EQ(text.Find("\rX-Other"), -1);
    EXPECT_EQ(text.Find("\r\nReply-To"), -1);
    EXPECT_NE(text.Find("Comments: c  Bcc: a@example.jp\r\n"), -1);
}

TEST(MailInfo, ReplyCarriesReferences) {
    SMailInfo original;
    original.m_strMessageID = "<M@x>";
    original.m_aReferences.Add("<R1@x>");
    original.m_aReferences.Add("<R2@x>");
    SMailInfo reply(u"Re", &original);
    ASSERT_EQ(reply.m_aReferences.GetSize(), 3);
    EXPECT_STREQ(reply.m_aReferences[2], "<M@x>");
    EXPECT_STREQ(reply.m_strInReplyTo, "<M@x>");
}

TEST(MailInfo, CreateDatesAndPreparesBody) {
    FixedClock clock;
    clock.SetLocal(2026, 12, 14, 9, 5, 7);  // a Monday, nine hours east of UTC
    ScopedClock scoped(clock);
    SMailInfo m;
    ASSERT_TRUE(m.Create(u"a\tb\uFF76", CStringW()));
    EXPECT_STREQ(m.m_strDate, "Mon, 14 Dec 2026 09:05:07 +0900");
    EXPECT_STREQ(m.m_strMimeVersion, "1.0");
    EXPECT_STREQ(m.m_strLanguage, "jp");
    EXPECT_EQ(m.m_nKind, SMailContent::kindText);
    EXPECT_EQ(m.m_strBody, CStringW(u"a    b\u30AB"));

    FixedClock west(0, -5 * 3600 - 30 * 60);
    west.SetLocal(2026, 1, 4, 23, 0, 0);
    ScopedClock scopedWest(west);
    SMailInfo w;
    w.Create(u"x", CStringW());
    EXPECT_STREQ(w.m_strDate, "Sun, 4 Jan 2026 23:00:00 -0530");

    const CStringA id = m.MakeMessageID("example.jp");
    EXPECT_EQ(id.GetLength(), 1 + 14 + 1 + 8 + 1 + 10 + 1);
    EXPECT_EQ(id.Find("<20261214090507."), -1);  // the west clock is installed now
    EXPECT_EQ(id.Find("<20260104230000."), 0);
    EXPECT_STREQ(m.m_strMessageID, id);
}

TEST(MailInfo, CreateWithAttachments) {
    const fs::path dir = fs::temp_directory_path() / ("kiv_mailinfo_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    CStringArray paths;
    for (int i = 0; i < 3; ++i) {
        const fs::path p = dir / ("a" + std::to_string(i) + ".bin");
        std::ofstream(p) << "data" << i;
        paths.Add(CStringW(p.u16string().c_str()));
    }
    SMailInfo m;
    ASSERT_TRUE(m.Create(u"body", paths));
    ASSERT_EQ(m.m_aContent.GetSize(), 4);
    EXPECT_EQ(m.m_aContent[0]->m_nKind, SMailContent::kindText);
    EXPECT_EQ(m.m_aContent[3]->m_nKind, SMailContent::kindFile);
    EXPECT_FALSE(m.m_aContent[3]->m_bOwnFile);

    paths.Add(CStringW((dir / "missing").u16string().c_str()));
    SMailInfo bad;
    EXPECT_FALSE(bad.Create(u"body", paths));
    fs::remove_all(dir);
}

TEST(MailInfo, ReadsHeaderFieldsFromText) {
    SMailInfo m;
    const CStringA text =
        "Received: from a\r\nReceived: from b\r\n\tby c\r\n"
        "From: =?iso-2022-jp?B?VGFybw==?= <t@example.jp>, broken> <x, s@example.jp\r\n"
        "To: \"Hanako\" <h@example.jp>\r\nSubject: =?iso-2022-jp?B?GyRCRnxLXDhsJE43b0w+GyhC?=\r\n"
        "References: <a@x>,\t<b@x>\r\nOrganization: =?iso-2022-jp?B?VGFybw==?=\r\n"
        "Content-Type: text/plain; charset=\"iso-2022-jp\"\r\n\r\n\x1b$BK\\J8\x1b(B\r\n";
    ASSERT_TRUE(m.ReadMessage(text));
    EXPECT_EQ(m.GetAllReceived(), CStringW(u"from a\nfrom b by c"));
    ASSERT_EQ(m.m_aFrom.GetSize(), 2);
    EXPECT_STREQ(m.m_aFrom[0].m_strName, "Taro");
    EXPECT_STREQ(m.m_aFrom[1].m_strAddress, "s@example.jp");
    EXPECT_STREQ(m.m_aTo[0].m_strName, "Hanako");
    EXPECT_STREQ(m.m_strSubject, kSubject);
    EXPECT_EQ(m.m_aReferences.GetSize(), 2);
    EXPECT_EQ(m.m_strOrganization, CStringW(u"Taro"));
    EXPECT_EQ(m.GetText(), CStringW(u"本文\n"));  // CR is dropped from ISO-2022-JP text
}

TEST(MailInfo, MessageTextRoundTripsAndFileFormAddsTwoLineEnds) {
    SMailInfo m(u"日本語の件名", nullptr);
    m.AddFrom("f@example.jp", kSubject);
    m.AddTo("t@example.jp", "");
    m.Create(u"本文", CStringW());
    CStringA text;
    ASSERT_TRUE(m.WriteMessage(text));
    SMailInfo back;
    ASSERT_TRUE(back.ReadMessage(text));
    EXPECT_STREQ(back.m_strSubject, kSubject);
    EXPECT_STREQ(back.m_aFrom[0].m_strName, kSubject);
    EXPECT_EQ(back.GetText(), CStringW(u"本文\n"));

    FILE* fp = std::tmpfile();
    ASSERT_TRUE(m.WriteFile(fp));
    const long size = std::ftell(fp);
    EXPECT_EQ(size, text.GetLength() + 4);
    std::rewind(fp);
    SMailInfo fromFile;
    ASSERT_TRUE(fromFile.ReadFile(fp));
    std::fclose(fp);
    EXPECT_STREQ(fromFile.m_strSubject, kSubject);
    EXPECT_STREQ(fromFile.m_aTo[0].m_strAddress, "t@example.jp");
}

TEST(MailInfo, ArchiveRoundTripAndGoldenBytes) {
    SMailInfo m;
    m.m_strMailer = "";
    std::vector<unsigned char> golden = {12, 0, 0, 0, 0, 0,  // version, return path
                                         0, 0, 0, 0, 0, 0, 0xFF, 0xFE, 0xFF, 0};  // received..organization
    for (int i = 0; i < 5; ++i) golden.insert(golden.end(), {0, 0});  // address lists
    for (int i = 0; i < 7; ++i) golden.push_back(0);                 // narrow strings
    // The empty entity.
    for (int i = 0; i < 2; ++i) golden.insert(golden.end(), {0xFF, 0xFE, 0xFF, 0});
    golden.insert(golden.end(), {0, 0});
    for (int i = 0; i < 2; ++i) golden.insert(golden.end(), {0xFF, 0xFE, 0xFF, 0});
    golden.insert(golden.end(), {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Stored(m), golden);

    SMailInfo full(u"件名", nullptr);
    full.AddFrom("f@x", "F");
    full.AddTo("t@x", "T");
    full.AddCc("c@x", "");
    full.AddBcc("b@x", "B");
    full.m_aReplyTo.Add(SMailAddress("r@x", ""));
    full.m_ReturnPath = SMailAddress("rp@x", "");
    full.m_aReceived.Add(CStringW(u"from somewhere"));
    full.m_strMessageID = "<m@x>";
    full.m_strInReplyTo = "<p@x>";
    full.m_aReferences.Add("<p@x>");
    full.m_strOrganization = u"会社";
    full.m_strComments = "c";
    full.m_strKeywords = "k";
    full.Create(u"本文", CStringW());
    const auto bytes = Stored(full);
    SMailInfo back;
    Load(back, bytes);
    EXPECT_EQ(Stored(back), bytes);
    EXPECT_STREQ(back.m_aBcc[0].m_strAddress, "b@x");
    EXPECT_EQ(back.GetText(), CStringW(u"本文"));

    for (size_t cut : {size_t(2), bytes.size() / 2, bytes.size() - 1}) {
        SMailInfo e;
        EXPECT_THROW(Load(e, std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<long>(cut))),
                     CArchiveException)
            << cut;
    }
}

TEST(MailInfo, LoadsOlderLayouts) {
    auto narrow = [](std::vector<unsigned char>& v, const char* s) {
        v.push_back(static_cast<unsigned char>(std::strlen(s)));
        v.insert(v.end(), s, s + std::strlen(s));
    };
    auto entity = [](std::vector<unsigned char>& v, bool counts32) {
        for (int i = 0; i < 2; ++i) v.insert(v.end(), {0xFF, 0xFE, 0xFF, 0});
        if (counts32) v.insert(v.end(), {0, 0, 0, 0}); else v.insert(v.end(), {0, 0});
        for (int i = 0; i < 2; ++i) v.insert(v.end(), {0xFF, 0xFE, 0xFF, 0});
        if (counts32) v.insert(v.end(), {0, 0, 0, 0}); else v.insert(v.end(), {0, 0});
        v.insert(v.end(), {0, 0, 0, 0});
        if (counts32) v.insert(v.end(), {0, 0, 0, 0}); else v.insert(v.end(), {0, 0});
    };
    for (bool withReplyTo : {false, true}) {
        std::vector<unsigned char> v = {10, 0, 0, 0, 1, 0, 0, 0};
        v.insert(v.end(), {0xFF, 0xFE, 0xFF, 1, 'R', 0});
        narrow(v, "<id@x>");
        narrow(v, "Mon, 1 Jan 2001");
        narrow(v, "to@x");
        narrow(v, "");
        narrow(v, withReplyTo ? "re@x" : "");
        narrow(v, "");
        narrow(v, "from@x");
        narrow(v, "F");
        v.insert(v.end(), {0xFF, 0xFE, 0xFF, 0});
        narrow(v, "mailer");
        narrow(v, "jp");
        narrow(v, "1.0");
        narrow(v, "subject");
        entity(v, true);
        SMailInfo m;
        m.m_strComments = "kept";
        Load(m, v);
        EXPECT_EQ(m.GetAllReceived(), CStringW(u"R"));
        EXPECT_STREQ(m.m_aTo[0].m_strAddress, "to@x");
        EXPECT_STREQ(m.m_aFrom[0].m_strName, "F");
        EXPECT_EQ(m.m_aReplyTo.GetSize(), withReplyTo ? 1 : 0);
        EXPECT_STREQ(m.m_strSubject, "subject");
        EXPECT_STREQ(m.m_strComments, "kept");
    }
    // Version 11: the current items with 32-bit counts.
    std::vector<unsigned char> v = {11, 0, 0, 0};
    narrow(v, "rp@x");
    narrow(v, "");
    v.insert(v.end(), {0, 0, 0, 0});
    narrow(v, "<id@x>");
    narrow(v, "");
    v.insert(v.end(), {1, 0, 0, 0});
    narrow(v, "<ref@x>");
    v.insert(v.end(), {0xFF, 0xFE, 0xFF, 0});
    v.insert(v.end(), {1, 0, 0, 0});
    narrow(v, "from@x");
    narrow(v, "");
    for (int i = 0; i < 4; ++i) v.insert(v.end(), {0, 0, 0, 0});
    for (int i = 0; i < 7; ++i) narrow(v, i == 4 ? "subj" : "");
    entity(v, true);
    SMailInfo m;
    Load(m, v);
    EXPECT_STREQ(m.m_ReturnPath.m_strAddress, "rp@x");
    EXPECT_STREQ(m.m_aReferences[0], "<ref@x>");
    EXPECT_STREQ(m.m_aFrom[0].m_strAddress, "from@x");
    EXPECT_STREQ(m.m_strSubject, "subj");
}

}  // namespace
