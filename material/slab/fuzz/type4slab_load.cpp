// Reads arbitrary bytes as the record of the twisted slab over four corners
// (see slab_fuzz.h): what loads is stored again and read back, and (for sane
// corners) gets its body built, its grips walked and moved, and its body
// built again. The divides are built at most 8 by 8: under the fuzzer's
// instrumentation the seeds at 10 by 10 take more than a smoke run before
// any new input is tried, and a 16 by 16 seed takes many seconds; the slab
// tests build the finest (Type4SlabDamaged).
#include "material/slab/fuzz/slab_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    slabfuzz::RunType4(data, size, 8);
    return 0;
}
