// Geocoding of postal addresses through the maker's web service, and links to
// places and searches on the public map site.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/cstring.h"

class googleGeocode
{
public:
    googleGeocode() = default;
    googleGeocode(double longitude, double latitude) : m_longitude(longitude), m_latitude(latitude) {}

    bool operator==(const googleGeocode& other) const
    {
        return m_longitude == other.m_longitude && m_latitude == other.m_latitude;
    }
    bool operator!=(const googleGeocode& other) const { return !(*this == other); }

    double m_longitude = 0.0; // degrees east, as "lng"
    double m_latitude = 0.0;  // degrees north, as "lat"
};

// Asks the geocoding service for the position of an address, with an optional
// location text that narrows the search (asked once more without it when that
// finds nothing). Writes the position only on success.
bool GeocodingOnGoogleMap(googleGeocode* position, CStringW address, CStringW location);
// Opens the map site at the position in the user's browser.
bool OpenGoogleMap(googleGeocode* position);
// Opens the map site's search for a text, followed by a blank and the second
// text when that is not empty.
bool SearchOnGoogleMap(CStringW text, CStringW second);

// Configuration: the hosts (scheme and authority, e.g. "https://host:port") of
// the geocoding service and the map site. The defaults come from the
// environment variables KIV_GEOCODING_HOST and KIV_MAP_HOST; the geocoding
// service has no built-in host, the map site defaults to the public one.
void SetGeocodingHost(const CStringW& host);
CStringW GetGeocodingHost();
void SetMapSiteHost(const CStringW& host);
CStringW GetMapSiteHost();

// The links as they are handed to the browser (for callers and tests).
CStringW MakeGeocodingUrl(const CStringW& address, const CStringW& location);
CStringW MakeMapPlaceUrl(const googleGeocode& position);
CStringW MakeMapSearchUrl(const CStringW& text, const CStringW& second);

// Reads the service's reply body (XML in UTF-8): true with the position
// written when the service found the address, false when it did not or the
// body is no XML; a reply without the elements it needs raises
// CInternetException.
bool ReadGeocodingReply(const std::vector<uint8_t>& body, googleGeocode& found);

// The browser opener; returns the shell's verdict. Tests replace it.
using UrlOpener = bool (*)(const CStringW& url);
UrlOpener SetUrlOpener(UrlOpener opener);
