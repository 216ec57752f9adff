// Arbitrary bytes read as a DXF file, and nothing more: the reader alone
// (every text coding, comments, each entity's groups) at the pace of the
// other readers' targets. It may not crash, leak or hang.
#include "drawkit/dxf/fuzz/dxf_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static dxffuzz::MemoryFile in("dxf");
    SDxfData drawing;
    dxffuzz::ReadDrawing(in, data, size, drawing);
    return 0;
}
