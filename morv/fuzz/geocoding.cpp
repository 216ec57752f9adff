// Reads arbitrary bytes as the geocoding service's reply: a reply without
// the elements it needs raises the internet exception, anything else gives
// found or not found; not found leaves the position alone.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "morv/geocoding.h"
#include "platform/core/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> body(data, data + size);
    googleGeocode found(-1000, -1000);
    try {
        if (!ReadGeocodingReply(body, found) && found != googleGeocode(-1000, -1000)) std::abort();
    } catch (CInternetException&) {
    }
    return 0;
}
