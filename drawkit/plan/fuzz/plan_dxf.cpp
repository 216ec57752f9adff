// Arbitrary bytes read as a DXF file and imported as a plan document, whose
// caches are then built and which is exported again into a new drawing and
// imported once more. Nothing may crash, leak or hang.
#include "drawkit/dxf/fuzz/dxf_fuzz.h"
#include "drawkit/plan/document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static dxffuzz::MemoryFile in("plandxf");
    SDxfData drawing;
    if (!dxffuzz::ReadDrawing(in, data, size, drawing)) return 0;
    SDrawkit doc(SFormType(), 0.02);
    doc.MakeDrawkit(drawing);
    doc.Update();
    SRectangle box(SRadian(0.0));
    doc.GetObjectRect(box, true);
    SDxfData again;
    doc.MakeDxfData(&again);
    SDrawkit back(SFormType(), 0.02);
    back.MakeDrawkit(again);
    return 0;
}
