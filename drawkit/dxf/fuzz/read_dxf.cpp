// Arbitrary bytes read as a DXF file; what was read is written back in two
// flavours. Neither may crash, leak or hang; the only exception a write may
// raise is the one for an insert of a missing block.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxffile.h"

namespace {

// An in-memory file reachable by path.
struct MemoryFile {
    MemoryFile() : fd(memfd_create("dxf", 0)), path(u"/proc/self/fd/" + CString::FromUtf8(std::to_string(fd))) {}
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
    static MemoryFile out;
    in.Fill(data, size);
    SDxfData drawing;
    {
        SDxfFile file;
        file.SetShowInterface(false);
        if (!file.Open(in.path, CFile::modeRead | CFile::typeBinary)) return 0;
        drawing.ReadDxf(file);
        file.Close();
    }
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
