// Geocoding and map links.
#include "morv/geocoding.h"


#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "morv/eventlog.h"
#include "morv/numbers.h"
#include "morv/xml.h"
#include "platform/os/process.h"
#include "platform/core/exceptions.h"
#include "platform/net/http.h"

namespace {

std::mutex g_hostLock;

CStringW HostFromEnvironment(const char* name, const char16_t* fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? CStringW::FromUtf8(value) : CStringW(fallback);
}

CStringW& GeocodingHost()
{
    static CStringW host = HostFromEnvironment("KIV_GEOCODING_HOST", u"");
    return host;
}

CStringW& MapHost()
{
    static CStringW host = HostFromEnvironment("KIV_MAP_HOST", u"https://www.google.com");
    return host;
}

CStringW TrimHost(const CStringW& host)
{
    CStringW h(host);
    h.TrimRight(u'/');
    return h;
}

// Every UTF-8 byte of the text as "%xx", letters and digits included.
CStringW EncodeAll(const CStringW& text)
{
    CStringW out;
    for (unsigned char byte : text.ToUtf8())
        out.AppendFormat(u"%%%02x", static_cast<unsigned>(byte));
    return out;
}

// Bytes that may not stand in a URL as they are become "%XX".
CStringW EncodeUnsafe(const CStringW& text)
{
    static const char safe[] = "-._~!$&'()*+,;=:@/?";
    CStringW out;
    for (unsigned char byte : text.ToUtf8()) {
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                           (byte != 0 && byte != '\'' && std::strchr(safe, byte));
        if (plain)
            out += static_cast<char16_t>(byte);
        else
            out.AppendFormat(u"%%%02X", static_cast<unsigned>(byte));
    }
    return out;
}

// A query value: reserved characters are encoded too, so that the text cannot
// add parameters of its own.
CStringW EncodeQueryValue(const CStringW& text)
{
    CStringW out;
    for (unsigned char byte : text.ToUtf8()) {
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                           byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (plain)
            out += static_cast<char16_t>(byte);
        else
            out.AppendFormat(u"%%%02X", static_cast<unsigned>(byte));
    }
    return out;
}

CStringW Dms(double value, const char16_t* letter)
{
    const int degrees = static_cast<int>(value);
    const int minutes = static_cast<int>(value * 60) % 60;
    const int seconds = static_cast<int>(value * 3600) % 60;
    CStringW text;
    text.Format(u"%d\u00B0%02d'%02d\"%s", degrees, minutes, seconds, letter);
    return text;
}

// The desktop's handler, through the shell opener (which refuses an address
// that the handler would read as an option).
bool DefaultOpener(const CStringW& url)
{
    return platform::os::ShellOpen(std::u16string(url.GetString()), u"", u"") > 32;
}

std::atomic<UrlOpener> g_opener{&DefaultOpener};

// The joined lines of a reply, decoded as the request announces (UTF-8).
CStringW ReplyText(const std::vector<uint8_t>& body)
{
    std::string joined;
    joined.reserve(body.size());
    for (uint8_t byte : body)
        if (byte != '\r' && byte != '\n')
            joined += static_cast<char>(byte);
    return CStringW::FromUtf8(joined);
}

enum class Attempt { Found, NotFound };

// One request. Throws CInternetException for transport failures and for a
// reply whose elements are missing.
Attempt Ask(const CStringW& address, const CStringW& location, googleGeocode& found)
{
    platform::net::FetchRequest request;
    request.url = MakeGeocodingUrl(address, location).ToUtf8();
    request.headers.emplace_back("Content-Type", "text/json; charset=UTF-8");
    request.maxBytes = 1u << 20;
    platform::net::FetchReply reply;
    if (!platform::net::Fetch(request, reply))
        AfxThrowInternetException(1, reply.error);
    if (reply.status < 200 || reply.status > 299)
        return Attempt::NotFound;
    return ReadGeocodingReply(reply.body, found) ? Attempt::Found : Attempt::NotFound;
}

} // namespace

bool ReadGeocodingReply(const std::vector<uint8_t>& body, googleGeocode& found)
{
    SXmlData document;
    const CStringW text = ReplyText(body);
    if (!document.ReadData(text.GetString()))
        return false;

    CStringW value;
    SXmlElement* result = document.Element(u"result");
    if (!result || !result->GetValue(value))
        AfxThrowInternetException(1, 13);
    if (value.CompareNoCase(u"true") != 0)
        return false;

    SXmlElement* lng = document.Element(u"lng");
    if (!lng || !lng->GetValue(value))
        AfxThrowInternetException(1, 13);
    found.m_longitude = AtoF(value.GetString());
    SXmlElement* lat = document.Element(u"lat");
    if (!lat || !lat->GetValue(value))
        AfxThrowInternetException(1, 13);
    found.m_latitude = AtoF(value.GetString());
    return true;
}

void SetGeocodingHost(const CStringW& host)
{
    std::lock_guard<std::mutex> lock(g_hostLock);
    GeocodingHost() = host;
}

CStringW GetGeocodingHost()
{
    std::lock_guard<std::mutex> lock(g_hostLock);
    return GeocodingHost();
}

void SetMapSiteHost(const CStringW& host)
{
    std::lock_guard<std::mutex> lock(g_hostLock);
    MapHost() = host;
}

CStringW GetMapSiteHost()
{
    std::lock_guard<std::mutex> lock(g_hostLock);
    return MapHost();
}

UrlOpener SetUrlOpener(UrlOpener opener) { return g_opener.exchange(opener ? opener : &DefaultOpener); }

CStringW MakeGeocodingUrl(const CStringW& address, const CStringW& location)
{
    CStringW url = TrimHost(GetGeocodingHost()) + u"/geocoding/?address=" + EncodeAll(address);
    if (!location.IsEmpty())
        url += u"%20loc:%20" + EncodeAll(location);
    return url;
}

CStringW MakeMapPlaceUrl(const googleGeocode& position)
{
    CStringW place = Dms(position.m_latitude, u"N,") + Dms(position.m_longitude, u"E");
    CStringW at;
    at.Format(u"/@%0.10f,%0.10f", position.m_latitude, position.m_longitude);
    return TrimHost(GetMapSiteHost()) + u"/maps/place/" + EncodeUnsafe(place) + at;
}

CStringW MakeMapSearchUrl(const CStringW& text, const CStringW& second)
{
    CStringW query(text);
    if (!second.IsEmpty())
        query += u" " + second;
    return TrimHost(GetMapSiteHost()) + u"/maphp?hl=ja&tab=wl&q=" + EncodeQueryValue(query);
}

bool GeocodingOnGoogleMap(googleGeocode* position, CStringW address, CStringW location)
{
    if (!position || GetGeocodingHost().IsEmpty())
        return false;
    for (;;) {
        googleGeocode found;
        try {
            if (Ask(address, location, found) == Attempt::Found) {
                *position = found;
                return true;
            }
        } catch (CInternetException& e) {
            SEventLog::ReportException(nullptr, nullptr, 1, 0, &e, u"GeocodingOnGoogleMap()");
            e.Delete();
            return false;
        }
        if (location.IsEmpty())
            return false;
        location.Empty();
    }
}

bool OpenGoogleMap(googleGeocode* position)
{
    if (!position)
        return false;
    return g_opener.load()(MakeMapPlaceUrl(*position));
}

bool SearchOnGoogleMap(CStringW text, CStringW second) { return g_opener.load()(MakeMapSearchUrl(text, second)); }
