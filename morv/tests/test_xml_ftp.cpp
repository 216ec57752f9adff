// XML documents read from ftp:// URLs, served by the private FTP server of
// the "ftpserver" test fixture (scripts/ftp-test-server.py says what it serves).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "morv/xml.h"
#include "platform/core/lasterror.h"
#include "platform/net/http.h"

namespace {

namespace fs = std::filesystem;

struct FtpServer {
    int port = 0;
    std::string user, password;

    CStringW Url(const std::string& name, const std::string& password) const
    {
        return CStringW::FromUtf8("ftp://" + user + ":" + password + "@127.0.0.1:" + std::to_string(port) + "/" + name);
    }
};

bool ReadServer(FtpServer& s)
{
    const char* dir = std::getenv("KIV_FTP_SERVER");
    if (dir == nullptr)
        return false;
    std::ifstream in(fs::path(dir) / "server");
    return static_cast<bool>(in >> s.port >> s.user >> s.password);
}

std::u16string S(const CStringW& s) { return std::u16string(s.GetString(), static_cast<size_t>(s.GetLength())); }

TEST(XmlFromFtp, DocumentsReadAndFailuresReported)
{
    FtpServer server;
    if (!ReadServer(server))
        GTEST_SKIP() << "no FTP test server (KIV_FTP_SERVER)";

    // UTF-8 with its mark and CP932 declared as Shift_JIS decode alike.
    struct Read {
        const char* name;
        const char16_t* encoding;
    } reads[] = {{"doc-utf8.xml", u"utf-8"}, {"doc-sjis.xml", u"Shift_JIS"}};
    for (const Read& r : reads) {
        CStringW text;
        ASSERT_TRUE(SXmlData::ReadFile(text, server.Url(r.name, server.password).GetString())) << r.name;
        EXPECT_EQ(S(text), u"<?xml version=\"1.0\" encoding=\"" + std::u16string(r.encoding) +
                               u"\"?>\n<r>\n<a>東京都</a>\n<b>見積</b>\n</r>")
            << r.name;
        SXmlData doc;
        ASSERT_TRUE(doc.ReadFile(server.Url(r.name, server.password).GetString())) << r.name;
        EXPECT_EQ(S(doc.GetName()), u"r");
        CStringW value;
        ASSERT_NE(doc.Element(u"b"), nullptr);
        doc.Element(u"b")->GetValue(value);
        EXPECT_EQ(S(value), u"見積") << r.name;
    }

    // A failed fetch leaves the text empty, the document as it was, and the
    // reason in the last error.
    struct Refusal {
        const char* what;
        CStringW url;
        DWORD error;
    } refusals[] = {
        {"a file that is missing", server.Url("missing.xml", server.password), platform::net::kErrorExtended},
        {"a wrong password", server.Url("doc-utf8.xml", "x" + server.password), platform::net::kErrorLoginFailure},
        {"a file over the size bound", server.Url("big.xml", server.password), platform::net::kErrorTooLarge},
    };
    SXmlData doc;
    ASSERT_TRUE(doc.ReadFile(server.Url("doc-utf8.xml", server.password).GetString()));
    for (const Refusal& r : refusals) {
        CStringW text = u"kept";
        SetLastError(0);
        EXPECT_FALSE(SXmlData::ReadFile(text, r.url.GetString())) << r.what;
        EXPECT_EQ(GetLastError(), r.error) << r.what;
        EXPECT_TRUE(text.IsEmpty()) << r.what;
        EXPECT_FALSE(doc.ReadFile(r.url.GetString())) << r.what;
        EXPECT_EQ(S(doc.GetName()), u"r") << r.what;
        ASSERT_NE(doc.Element(u"a"), nullptr) << r.what;
    }
}

}  // namespace
