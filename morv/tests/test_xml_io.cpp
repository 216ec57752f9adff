// XML files and URLs, geocoding and map links, against files in a temporary
// folder and a small HTTP server on the loopback interface.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "morv/eventlog.h"
#include "morv/geocoding.h"
#include "morv/xml.h"
#include "platform/core/lasterror.h"
#include "platform/net/http.h"

namespace fs = std::filesystem;

namespace {

// Settings and the application log go to a private home for the run.
class PrivateHome : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_home = fs::temp_directory_path() / ("kiv-xml-home-" + std::to_string(getpid()));
        fs::create_directories(m_home);
        setenv("HOME", m_home.c_str(), 1);
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            setenv(name, (m_home / name).c_str(), 1);
    }
    void TearDown() override { fs::remove_all(m_home); }

private:
    fs::path m_home;
};
const auto* const g_home = ::testing::AddGlobalTestEnvironment(new PrivateHome);

int LogRecords()
{
    SEventLog log;
    return log.Open(SEventLog::modeRead) ? log.GetRecordSize() : 0;
}

std::u16string S(const CStringW& s) { return std::u16string(s.GetString(), static_cast<size_t>(s.GetLength())); }

// A TCP socket bound to a loopback port of the system's choosing.
int LoopbackSocket(int& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// Serves one canned reply per connection and records each request.
class TestServer
{
public:
    using Handler = std::function<std::string(const std::string& request)>;

    explicit TestServer(Handler handler) : m_handler(std::move(handler))
    {
        m_fd = LoopbackSocket(m_port);
        listen(m_fd, 8);
        m_thread = std::thread([this] { Run(); });
    }

    ~TestServer()
    {
        m_stop = true;
        shutdown(m_fd, SHUT_RDWR);
        close(m_fd);
        m_thread.join();
    }

    std::string Host() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_requests;
    }

private:
    void Run()
    {
        while (!m_stop) {
            const int client = accept(m_fd, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(n));
            }
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_requests.push_back(request);
            }
            const std::string reply = m_handler(request);
            send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            shutdown(client, SHUT_WR);
            while (recv(client, buffer, sizeof buffer, 0) > 0) {
            }
            close(client);
        }
    }

    Handler m_handler;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_lock;
    std::vector<std::string> m_requests;
};

std::string HttpReply(const std::string& body, bool withLength = true, const char* status = "200 OK")
{
    std::string head = std::string("HTTP/1.1 ") + status + "\r\nContent-Type: text/xml\r\nConnection: close\r\n";
    if (withLength)
        head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return head + "\r\n" + body;
}

std::string PathOf(const std::string& request)
{
    const size_t a = request.find(' ');
    const size_t b = request.find(' ', a + 1);
    return request.substr(a + 1, b - a - 1);
}

class XmlFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("kiv-xml-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Path(const char* name) const { return (m_dir / name).string(); }
    CStringW WPath(const char* name) const { return CStringW::FromUtf8(Path(name)); }

    std::string ReadBytes(const char* name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteBytes(const char* name, const std::string& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }

    fs::path m_dir;
};

TEST_F(XmlFiles, WriteFileEncodesAsDeclared)
{
    const std::u16string body = u"<r>\n\t東京&#x20;x\n</r>\n";
    struct Case { const char16_t* encoding; std::string prefix; };
    for (const Case& c : {Case{u"UTF-8", "\xEF\xBB\xBF"}, Case{u"utf-16", "\xFF\xFE"}, Case{u"Shift_JIS", ""}}) {
        const std::u16string text = u"<?xml version=\"1.0\" encoding=\"" + std::u16string(c.encoding) + u"\" ?>\n" + body;
        ASSERT_TRUE(SXmlData::WriteFile(text.c_str(), WPath("out.xml").GetString()));
        const std::string bytes = ReadBytes("out.xml");
        EXPECT_EQ(bytes.substr(0, c.prefix.size()), c.prefix);
        if (c.prefix == "\xFF\xFE")
            EXPECT_EQ(bytes.size(), 2 + 2 * text.size());
        else if (c.prefix.empty())
            EXPECT_NE(bytes.find("\x93\x8C\x8B\x9E"), std::string::npos); // 東京 in CP932
        else
            EXPECT_NE(bytes.find("\xE6\x9D\xB1\xE4\xBA\xAC"), std::string::npos);

        // Read back: the same text without its final line feed.
        CStringW back;
        ASSERT_TRUE(SXmlData::ReadFile(back, WPath("out.xml").GetString()));
        EXPECT_EQ(S(back), text.substr(0, text.size() - 1));
    }

    // UTF-7 has no mark; what it writes reads back.
    const std::u16string seven = u"<?xml version=\"1.0\" encoding=\"utf-7\" ?>\n<r>a+b 東京-x</r>";
    ASSERT_TRUE(SXmlData::WriteFile(seven.c_str(), WPath("seven.xml").GetString()));
    EXPECT_EQ(ReadBytes("seven.xml").find_first_of("\x80\xFF"), std::string::npos);
    CStringW back7;
    ASSERT_TRUE(SXmlData::ReadFile(back7, WPath("seven.xml").GetString()));
    EXPECT_EQ(S(back7), seven);

    // A document writes its own declaration and reads back whole.
    SXmlData doc(u"r", u"1.0", u"utf-8");
    doc.AddElement(u"a")->AddValue(u"値", false);
    ASSERT_TRUE(doc.WriteFile(WPath("doc.xml").GetString()));
    SXmlData back;
    ASSERT_TRUE(back.ReadFile(WPath("doc.xml").GetString()));
    EXPECT_EQ(S(CStringW(back)), S(CStringW(doc)));

    // A folder that does not exist: false, nothing reported as written.
    EXPECT_FALSE(doc.WriteFile(WPath("missing/doc.xml").GetString()));
}

TEST_F(XmlFiles, ReadFileDecodesByMarkAndDeclaration)
{
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r>\xE6\x9D\xB1</r>\r\n";
    WriteBytes("bom.xml", "\xEF\xBB\xBF" + utf8);
    WriteBytes("nobom.xml", utf8);
    WriteBytes("sjis.xml", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r>\x93\x8C</r>");
    WriteBytes("none.xml", "<?xml version=\"1.0\"?><r>\x93\x8C</r>");
    WriteBytes("utf7.xml", "<?xml version=\"1.0\" encoding=\"utf-7\"?><r>+Z3E-</r>");
    std::string utf16 = "\xFF\xFE";
    for (char16_t c : std::u16string(u"<?xml version=\"1.0\"?><r>東</r>")) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    WriteBytes("utf16.xml", utf16);
    for (const char* name : {"bom.xml", "nobom.xml", "sjis.xml", "none.xml", "utf7.xml", "utf16.xml"}) {
        SXmlData doc;
        ASSERT_TRUE(doc.ReadFile(WPath(name).GetString())) << name;
        CStringW value;
        doc.GetValue(value);
        EXPECT_EQ(S(value), u"東") << name;
    }

    CStringW text = u"kept";
    EXPECT_FALSE(SXmlData::ReadFile(text, WPath("nothing-here.xml").GetString()));
    WriteBytes("empty.xml", "");
    EXPECT_TRUE(SXmlData::ReadFile(text, WPath("empty.xml").GetString()));
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(XmlFiles, ReadFileFromUrls)
{
    const std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><r>\xE6\x9D\xB1</r>";
    TestServer server([&](const std::string& request) {
        const std::string path = PathOf(request);
        if (path == "/sized")
            return HttpReply(body);
        if (path == "/unsized")
            return HttpReply(std::string(10000, ' ').insert(0, body), false);
        if (path == "/big")
            return HttpReply(std::string(70u << 20, 'x'), false);
        return HttpReply("<?xml version=\"1.0\"?><error/>", true, "404 Not Found");
    });
    for (const char* path : {"/sized", "/unsized"}) {
        SXmlData doc;
        ASSERT_TRUE(doc.ReadFile(CStringW::FromUtf8(server.Host() + path).GetString())) << path;
        CStringW value;
        doc.GetValue(value);
        EXPECT_EQ(S(value), u"東");
    }
    // An error page or an oversized reply is not taken for the document.
    SXmlData doc;
    EXPECT_FALSE(doc.ReadFile(CStringW::FromUtf8(server.Host() + "/missing").GetString()));
    EXPECT_FALSE(doc.ReadFile(CStringW::FromUtf8(server.Host() + "/big").GetString()));

    WriteBytes("local.xml", body);
    ASSERT_TRUE(doc.ReadFile(CStringW::FromUtf8("file://" + Path("local.xml")).GetString()));
    EXPECT_EQ(S(doc.GetName()), u"r");

    // ftp:// is fetched too (test_xml_ftp reads from a server): a port that
    // takes no connection is reported as such.
    int port = 0;
    const int closed = LoopbackSocket(port);
    SetLastError(0);
    EXPECT_FALSE(doc.ReadFile(CStringW::FromUtf8("ftp://127.0.0.1:" + std::to_string(port) + "/x.xml").GetString()));
    EXPECT_EQ(GetLastError(), platform::net::kErrorCannotConnect);
    EXPECT_EQ(S(doc.GetName()), u"r");
    close(closed);
}

// ---------------------------------------------------------------------------
// Geocoding

class Geocoding : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SetGeocodingHost(CStringW());
        SetUrlOpener(nullptr);
    }
};

std::string GeoReply(const char* result, const char* lng = "139.6917", const char* lat = "35.6895")
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<geo>\r\n";
    if (result)
        xml += std::string("<result>") + result + "</result>\r\n";
    if (lng)
        xml += std::string("<lng>") + lng + "</lng>\r\n";
    if (lat)
        xml += std::string("<lat>") + lat + "</lat>\r\n";
    return HttpReply(xml + "</geo>\r\n");
}

TEST_F(Geocoding, RequestsAndResults)
{
    TestServer server([](const std::string& request) {
        const std::string path = PathOf(request);
        if (path.find("%6e%6f%6e%65") != std::string::npos) // "none"
            return GeoReply(nullptr);
        if (path.find("loc:") != std::string::npos)
            return GeoReply("false");
        return GeoReply("TRUE");
    });
    SetGeocodingHost(CStringW::FromUtf8(server.Host()));

    googleGeocode position;
    ASSERT_TRUE(GeocodingOnGoogleMap(&position, u"abc", CStringW()));
    EXPECT_EQ(position, googleGeocode(139.6917, 35.6895));
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string first = server.Requests()[0];
    EXPECT_EQ(PathOf(first), "/geocoding/?address=%61%62%63");
    EXPECT_NE(first.find("Content-Type: text/json; charset=UTF-8\r\n"), std::string::npos);

    // With a location: asked with it, then once more without it.
    ASSERT_TRUE(GeocodingOnGoogleMap(&position, u"東", u"x"));
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(PathOf(requests[1]), "/geocoding/?address=%e6%9d%b1%20loc:%20%78");
    EXPECT_EQ(PathOf(requests[2]), "/geocoding/?address=%e6%9d%b1");

    // No "result": one request, false, position untouched, one log entry.
    googleGeocode kept(1, 2);
    const int logged = LogRecords();
    EXPECT_FALSE(GeocodingOnGoogleMap(&kept, u"none", u"x"));
    ASSERT_EQ(LogRecords(), logged + 1);
    SEventLog log;
    ASSERT_TRUE(log.Open(SEventLog::modeRead));
    CStringArray strings;
    WORD type = 0;
    ASSERT_TRUE(log.ReadEventLogW(0, nullptr, nullptr, &type, nullptr, nullptr, nullptr, &strings, nullptr));
    EXPECT_EQ(type, 1);
    ASSERT_EQ(strings.GetSize(), 1);
    EXPECT_EQ(S(strings[0]).rfind(u"GeocodingOnGoogleMap()\r\n", 0), 0u);
    EXPECT_EQ(server.Requests().size(), 4u);
    EXPECT_EQ(kept, googleGeocode(1, 2));
}

TEST_F(Geocoding, PositionWrittenOnlyWhole)
{
    TestServer server([](const std::string& request) {
        if (PathOf(request).find("%66") != std::string::npos) // "f"
            return GeoReply("false");
        return GeoReply("true", "139.5", nullptr);
    });
    SetGeocodingHost(CStringW::FromUtf8(server.Host()));
    googleGeocode kept(1, 2);
    EXPECT_FALSE(GeocodingOnGoogleMap(&kept, u"f", CStringW()));
    EXPECT_EQ(kept, googleGeocode(1, 2));
    EXPECT_FALSE(GeocodingOnGoogleMap(&kept, u"g", CStringW()));
    EXPECT_EQ(kept, googleGeocode(1, 2));
}

CStringW g_opened;
bool Record(const CStringW& url)
{
    g_opened = url;
    return true;
}
bool Refuse(const CStringW&) { return false; }

std::string Decoded(const CStringW& url)
{
    const std::string bytes = url.ToUtf8();
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '%' && i + 2 < bytes.size()) {
            out += static_cast<char>(std::stoi(bytes.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            out += bytes[i];
    }
    return out;
}

TEST_F(Geocoding, MapLinks)
{
    SetMapSiteHost(u"https://maps.example");
    SetUrlOpener(&Record);
    googleGeocode tokyo(139.6917, 35.6895);
    ASSERT_TRUE(OpenGoogleMap(&tokyo));
    EXPECT_EQ(Decoded(g_opened),
              "https://maps.example/maps/place/35\xC2\xB0" "41'22\"N,139\xC2\xB0" "41'30\"E/@35.6895000000,139.6917000000");
    EXPECT_EQ(g_opened.Find(u'"'), -1);
    EXPECT_EQ(g_opened.Find(u'\u00B0'), -1);

    googleGeocode south(139.6917, -35.6895);
    ASSERT_TRUE(OpenGoogleMap(&south));
    EXPECT_NE(Decoded(g_opened).find("-35\xC2\xB0-41'-22\"N,"), std::string::npos);

    ASSERT_TRUE(SearchOnGoogleMap(u"東京都", u"新宿区"));
    EXPECT_EQ(Decoded(g_opened), "https://maps.example/maphp?hl=ja&tab=wl&q=東京都 新宿区");
    // The text cannot add parameters of its own.
    ASSERT_TRUE(SearchOnGoogleMap(u"a&b=c", CStringW()));
    EXPECT_EQ(S(g_opened), u"https://maps.example/maphp?hl=ja&tab=wl&q=a%26b%3Dc");

    SetUrlOpener(&Refuse);
    EXPECT_FALSE(SearchOnGoogleMap(u"x", CStringW()));
    EXPECT_FALSE(OpenGoogleMap(&tokyo));
    SetMapSiteHost(u"https://www.google.com");
}

} // namespace
