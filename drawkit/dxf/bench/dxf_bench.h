// Helpers of the DXF benchmarks: temporary files, clock readings, and reading
// a drawing from a file.
#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxffile.h"

namespace dxfbench {

// A file in the temporary folder, unique to the process.
inline std::string TempPath(const char* prefix, const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string(prefix) + std::to_string(getpid()) + name))
        .string();
}

inline double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Reads the drawing of the file at `path` into `data`.
inline bool ReadDrawing(const std::string& path, SDxfData& data) {
    SDxfFile file;
    file.SetShowInterface(false);
    file.Open(CString::FromUtf8(path), CFile::modeRead | CFile::typeBinary);
    const bool ok = data.ReadDxf(file);
    file.Close();
    return ok;
}

// Writes a sample file at `path` in AC1014 through `write`; returns the path.
inline std::string WriteSample(const std::string& path, const std::function<void(SDxfFile&)>& write) {
    SDxfFile f(258);
    f.Open(CString::FromUtf8(path), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    write(f);
    f.Close();
    return path;
}

}  // namespace dxfbench
