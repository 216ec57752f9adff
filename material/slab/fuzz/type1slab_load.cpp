// Reads arbitrary bytes as the record of the slab over a sector of a
// circle (see slab_fuzz.h): what loads is stored again and read back, and
// (for sane coordinates) gets its body built as a cone and as a dome, its
// slope value read and written back and its handles walked and moved, and
// built again (the extras' solid too, unless the first builds were among the
// largest).
#include "material/slab/fuzz/slab_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    slabfuzz::RunType1(data, size);
    return 0;
}
