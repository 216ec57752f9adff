// Reads arbitrary bytes as a stored tile hatching, then lays out, draws,
// takes apart, snaps, drags its sealing joints and stores what was read.
// Nothing may crash, hang, leak or allocate beyond what the bytes hold.
#include <cstddef>
#include <cstdint>

#include "drawkit/plan/fuzz/tilehatching_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tilefuzz::Run(data, size);
    return 0;
}
