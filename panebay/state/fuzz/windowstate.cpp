// Saved window states from arbitrary bytes: only exactly 36 bytes make a
// state, and a state read writes back the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "panebay/state/windowstate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PaneBayWindowState state;
    const bool read = panebay::StateFromBytes(state, data, size);
    if (read != (size == panebay::kWindowStateSize))
        abort();
    if (read) {
        BYTE back[panebay::kWindowStateSize];
        panebay::StateToBytes(state, back);
        if (std::memcmp(back, data, size) != 0)
            abort();
    }
    return 0;
}
