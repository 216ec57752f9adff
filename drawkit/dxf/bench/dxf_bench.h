// Helpers of the DXF benchmarks: temporary files, clock readings, the peer
// that splits a file into pairs, and reading a drawing from a file.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The peer of the readers: the file as group-code/value pairs, the code
// parsed, the value kept as a string.
inline size_t SplitPairs(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string code, value;
    size_t sum = 0;
    while (std::getline(in, code) && std::getline(in, value)) {
        sum += static_cast<size_t>(std::strtol(code.c_str(), nullptr, 10));
        benchmark::DoNotOptimize(value.data());
    }
    return sum;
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
