// Reads arbitrary bytes as the record of the twisted slab over four corners
// (see slab_fuzz.h RunType4): what loads is stored again and read back, and
// (for sane corners) gets its solids built at the divides it holds, over the
// editor's whole range up to 16 by 16 cells, the extras' solid with them; its
// grips walked and moved; and, raised, its body built again at the same
// grid (the extras' solid too, unless the first build was among the largest).
#include "material/slab/fuzz/slab_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    slabfuzz::Type4Building();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    slabfuzz::RunType4(data, size);
    return 0;
}
