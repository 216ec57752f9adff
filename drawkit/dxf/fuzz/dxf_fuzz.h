// Helpers of the DXF fuzz targets: the input as a file reachable by path,
// and a drawing read from it.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxffile.h"

namespace dxffuzz {

// An in-memory file reachable by path.
struct MemoryFile {
    explicit MemoryFile(const char* name)
        : fd(memfd_create(name, 0)), path(u"/proc/self/fd/" + CString::FromUtf8(std::to_string(fd))) {}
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

// Reads the drawing of the bytes into `drawing` (without messages shown);
// false when the file cannot be opened.
inline bool ReadDrawing(MemoryFile& in, const uint8_t* data, size_t size, SDxfData& drawing) {
    in.Fill(data, size);
    SDxfFile file;
    file.SetShowInterface(false);
    if (!file.Open(in.path, CFile::modeRead | CFile::typeBinary)) return false;
    drawing.ReadDxf(file);
    file.Close();
    return true;
}

}  // namespace dxffuzz
