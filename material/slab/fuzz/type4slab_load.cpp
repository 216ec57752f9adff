// Reads arbitrary bytes as the record of the twisted slab over four corners
// (see slab_fuzz.h): what loads is stored again and read back, and (for sane
// corners) gets its body built, its grips walked and moved, and its body
// built again. The divides are built at most 6 by 6: finer grids with both
// extras take longer than the fuzzer's time limit for one input under its
// instrumentation; the slab tests build the finest (Type4SlabDamaged).
#include "material/slab/fuzz/slab_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    slabfuzz::RunType4(data, size, 6);
    return 0;
}
