// XML files: fetching a text from a file or URL with its encoding worked out,
// and storing a text in the encoding its declaration names.
#include "morv/xml.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <string>
#include <vector>

#include "platform/core/cp932.h"
#include "platform/core/lasterror.h"
#include "platform/net/http.h"

namespace {

QString ToQString(const char16_t* text) { return QString::fromUtf16(text ? text : u""); }

// Line ends of a run of units: CR LF, a lone CR and a lone LF become one LF;
// a line end that closes the data is dropped.
template <class Unit> std::vector<Unit> NormalizeLineEnds(const Unit* data, size_t n)
{
    std::vector<Unit> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (data[i] == Unit('\r')) {
            if (i + 1 < n && data[i + 1] == Unit('\n'))
                ++i;
            out.push_back(Unit('\n'));
        } else
            out.push_back(data[i]);
    }
    if (!out.empty() && out.back() == Unit('\n'))
        out.pop_back();
    return out;
}

CStringW Decode(UINT codePage, const std::vector<char>& bytes)
{
    if (bytes.empty())
        return CStringW();
    const int n = static_cast<int>(bytes.size());
    const int need = MultiByteToWideChar(codePage, 0, bytes.data(), n, nullptr, 0);
    CStringW text;
    if (need > 0) {
        char16_t* buffer = text.GetBuffer(need);
        MultiByteToWideChar(codePage, 0, bytes.data(), n, buffer, need);
        text.ReleaseBuffer(need);
    }
    return text;
}

std::string Encode(UINT codePage, const CStringW& text)
{
    const int n = text.GetLength();
    if (n == 0)
        return std::string();
    const int need = WideCharToMultiByte(codePage, 0, text.GetString(), n, nullptr, 0);
    std::string bytes(need > 0 ? static_cast<size_t>(need) : 0, '\0');
    if (need > 0)
        WideCharToMultiByte(codePage, 0, text.GetString(), n, bytes.data(), need);
    return bytes;
}

// The "encoding" pair of a declaration at the start of the text, if any.
bool DeclaredEncoding(const char16_t* text, CStringW& encoding)
{
    class Probe : public SXmlProcessing
    {
    public:
        bool Read(const char16_t* t, CStringW& e)
        {
            size_t pos = 0;
            return ReadData(t, pos) && Instruction(u"encoding", e);
        }
    } probe;
    return probe.Read(text, encoding);
}

bool IsUrl(const CStringW& source)
{
    for (const char16_t* scheme : {u"https://", u"http://", u"file://", u"ftp://"}) {
        const int n = static_cast<int>(wcslen16(scheme));
        if (source.Left(n).CompareNoCase(scheme) == 0)
            return true;
    }
    return false;
}

} // namespace

bool SXmlData::ReadFile(CStringW& text, const char16_t* source)
{
    text.Empty();
    const CStringW where(source ? source : u"");
    std::vector<char> bytes;
    if (IsUrl(where)) {
        platform::net::FetchRequest request;
        request.url = where.ToUtf8();
        platform::net::FetchReply reply;
        if (!platform::net::Fetch(request, reply)) {
            SetLastError(reply.error);
            return false;
        }
        // An error page is not the document asked for.
        if (reply.status != 0 && (reply.status < 200 || reply.status > 299)) {
            SetLastError(platform::net::kErrorInternal);
            return false;
        }
        bytes.assign(reply.body.begin(), reply.body.end());
    } else {
        QFile file(ToQString(where.GetString()));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray data = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            SetLastError(5);
            return false;
        }
        bytes.assign(data.begin(), data.end());
    }
    if (bytes.empty())
        return true;

    const size_t n = bytes.size();
    if (n >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::vector<char16_t> units((n - 2) / 2);
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                             (static_cast<unsigned char>(bytes[3 + 2 * i]) << 8));
        const std::vector<char16_t> lines = NormalizeLineEnds(units.data(), units.size());
        text = CStringW(lines.data(), static_cast<int>(lines.size()));
        return true;
    }

    UINT codePage = 0;
    size_t start = 0;
    if (n >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF && static_cast<unsigned char>(bytes[1]) == 0xBB &&
        static_cast<unsigned char>(bytes[2]) == 0xBF) {
        start = 3;
        codePage = CP_UTF8;
    }
    const std::vector<char> lines = NormalizeLineEnds(bytes.data() + start, n - start);
    const CStringW probeText = Decode(CP_ACP, lines);
    CStringW encoding;
    if (DeclaredEncoding(probeText.GetString(), encoding)) {
        if (encoding.CompareNoCase(u"utf-8") == 0)
            codePage = CP_UTF8;
        else if (encoding.CompareNoCase(u"utf-7") == 0)
            codePage = CP_UTF7;
    }
    text = codePage ? Decode(codePage, lines) : probeText;
    return true;
}

bool SXmlData::ReadFile(CStringW& text, const char* source) { return ReadFile(text, CStringW(source ? source : "").GetString()); }

bool SXmlData::ReadFile(const char16_t* source)
{
    CStringW text;
    return ReadFile(text, source) && ReadData(text.GetString());
}

bool SXmlData::ReadFile(const char* source) { return ReadFile(CStringW(source ? source : "").GetString()); }

bool SXmlData::WriteFile(const char16_t* text, const char16_t* path)
{
    const CStringW content(text ? text : u"");
    CStringW encoding;
    DeclaredEncoding(content.GetString(), encoding);

    std::string bytes;
    if (encoding.CompareNoCase(u"utf-16") == 0) {
        bytes.reserve(2 + 2 * static_cast<size_t>(content.GetLength()));
        bytes += "\xFF\xFE";
        for (int i = 0; i < content.GetLength(); ++i) {
            const char16_t c = content[i];
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
    } else if (encoding.CompareNoCase(u"utf-8") == 0)
        bytes = "\xEF\xBB\xBF" + Encode(CP_UTF8, content);
    else if (encoding.CompareNoCase(u"utf-7") == 0)
        bytes = Encode(CP_UTF7, content);
    else
        bytes = Encode(CP_ACP, content);

    // The file is replaced only once every byte is on disk: a failed write
    // leaves the old file and reports false.
    QSaveFile file(ToQString(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool SXmlData::WriteFile(const char* text, const char* path)
{
    return WriteFile(CStringW(text ? text : "").GetString(), CStringW(path ? path : "").GetString());
}

bool SXmlData::WriteFile(const char16_t* path) const
{
    CStringW text;
    return WriteData(text) && WriteFile(text.GetString(), path);
}

bool SXmlData::WriteFile(const char* path) const { return WriteFile(CStringW(path ? path : "").GetString()); }
