// Arbitrary bytes read as a DXF file; what was read is written back in two
// flavours. Neither may crash, leak or hang; the only exception a write may
// raise is the one for an insert of a missing block. (read_dxf_only reads
// alone, many times faster, to go deeper into the reader.)
#include "drawkit/dxf/fuzz/dxf_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static dxffuzz::MemoryFile in("dxf");
    static dxffuzz::MemoryFile out("dxf");
    SDxfData drawing;
    if (!dxffuzz::ReadDrawing(in, data, size, drawing)) return 0;
    for (int version : {256, 258}) {
        SDxfFile file(version);
        if (!file.Open(out.path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return 0;
        try {
            drawing.WriteDxf(file);
        } catch (SDxfException&) {
            // Documented for a drawing that names a missing block.
        }
        file.Close();
    }
    return 0;
}
