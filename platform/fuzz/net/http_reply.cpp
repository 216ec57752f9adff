// An HTTP reply read whole and in pieces of every size the first byte picks:
// both readings agree, a finished body never exceeds the cap, one whose
// length is named has that length, and a failed one holds nothing. The
// redirect rule is checked on the reply's Location.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/net/http.h"
#include "platform/net/httpreply.h"

using platform::net::RedirectTarget;
using platform::net::ReplyReader;

namespace {

constexpr uint64_t kCap = 1 << 16;

ReplyReader Read(const char* data, size_t size, size_t step) {
    ReplyReader r(kCap);
    for (size_t at = 0; at < size; at += step) r.Add(data + at, std::min(step, size - at));
    r.End();
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t step = data[0] % 17 + 1;
    const char* text = reinterpret_cast<const char*>(data + 1);
    --size;
    const ReplyReader whole = Read(text, size, size + 1);
    const ReplyReader split = Read(text, size, step);
    if (whole.GetState() != split.GetState() || whole.Body() != split.Body() || whole.Error() != split.Error())
        std::abort();
    if (whole.GetState() == ReplyReader::State::More) std::abort();  // End always settles it
    if (whole.Body().size() > kCap) std::abort();
    if (whole.GetState() == ReplyReader::State::Failed && !whole.Body().empty()) std::abort();
    // A finished reply that names its length has a body of that length.
    if (whole.HasLength() && whole.GetState() == ReplyReader::State::Done && whole.Body().size() != whole.Length())
        std::abort();
    if (whole.HasLength() != split.HasLength() || whole.Length() != split.Length()) std::abort();
    for (const char* scheme : {"http", "https"}) {
        const std::string next = RedirectTarget(scheme, "host:80", whole.Location());
        if (next.empty()) continue;
        const std::string lower = [&] {
            std::string s = next.substr(0, 8);
            for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return s;
        }();
        const bool toHttps = lower.compare(0, 8, "https://") == 0;
        const bool toHttp = lower.compare(0, 7, "http://") == 0;
        if (!toHttps && !toHttp) std::abort();
        if (std::string(scheme) == "https" && !toHttps) std::abort();
    }
    return 0;
}
