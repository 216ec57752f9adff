// Arbitrary bytes read as a DXF file and imported once as a plan document,
// nothing more: the conversion of every entity kind (blocks placed plain,
// scaled and mirrored, dimensions, hatches) at many times the pace of
// plan_dxf, which also exports and imports again. Nothing may crash, leak
// or hang.
#include "drawkit/dxf/fuzz/dxf_fuzz.h"
#include "drawkit/plan/document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static dxffuzz::MemoryFile in("plandxf");
    SDxfData drawing;
    if (!dxffuzz::ReadDrawing(in, data, size, drawing)) return 0;
    SDrawkit doc(SFormType(), 0.02);
    doc.MakeDrawkit(drawing);
    return 0;
}
