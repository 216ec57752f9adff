// Arbitrary bytes read as a DXF file and imported as a plan document, whose
// caches are then built and which is exported again into a new drawing and
// imported once more. Nothing may crash, leak or hang.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxffile.h"
#include "drawkit/plan/document.h"

namespace {

// An in-memory file reachable by path.
struct MemoryFile {
    MemoryFile() : fd(memfd_create("plandxf", 0)), path(u"/proc/self/fd/" + CString::FromUtf8(std::to_string(fd))) {}
    void Fill(const uint8_t* data, size_t size) {
        if (ftruncate(fd, 0) != 0) return;
        size_t done = 0;
        while (done < size) {
            const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }
    int fd;
    CString path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryFile in;
    in.Fill(data, size);
    SDxfData drawing;
    {
        SDxfFile file;
        file.SetShowInterface(false);
        if (!file.Open(in.path, CFile::modeRead | CFile::typeBinary)) return 0;
        drawing.ReadDxf(file);
        file.Close();
    }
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
