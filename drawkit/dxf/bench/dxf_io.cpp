// Reading and writing a DXF file of about 50 MB (lines, arcs, polylines and
// texts), each beside a peer measured in the same run on the same bytes:
// splitting the file into lines (every line into a std::string and nothing
// more), and writing the written bytes again through a plain buffered stream.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "drawkit/dxf/bench/dxf_bench.h"
#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxffile.h"

namespace {

constexpr size_t kTargetBytes = 50u * 1024u * 1024u;

std::string TempPath(const char* name) { return dxfbench::TempPath("kivdxf-bench-", name); }

// Writes the entities' pairs through the DXF writer, as the entity writers do.
void WriteEntities(SDxfFile& f, size_t targetBytes) {
    f.WriteString(0, u"SECTION");
    f.WriteString(2, u"ENTITIES");
    for (int i = 0; i % 1024 != 0 || f.GetPosition() < targetBytes; ++i) {
        const double x = i * 0.75, y = i * 0.5;
        f.WriteString(0, u"LINE");
        f.WriteString(8, u"WALL");
        f.WriteFloat(10, x);
        f.WriteFloat(20, y);
        f.WriteFloat(11, x + 100.125);
        f.WriteFloat(21, y - 20.5);
        f.WriteString(0, u"ARC");
        f.WriteString(8, u"0");
        f.WriteInt(62, 3);
        f.WriteFloat(10, x);
        f.WriteFloat(20, y);
        f.WriteFloat(40, 12.5);
        f.WriteFloat(50, 15.0, 10);
        f.WriteFloat(51, 275.123456789, 10);
        f.WriteString(0, u"LWPOLYLINE");
        f.WriteString(8, u"SLAB");
        f.WriteInt(90, 4);
        f.WriteInt(70, 1);
        for (int v = 0; v < 4; ++v) {
            f.WriteFloat(10, x + v * 10.0);
            f.WriteFloat(20, y + (v % 2) * 7.25);
            if (v == 2) f.WriteFloat(42, 0.4142135624, 10);
        }
        f.WriteString(0, u"TEXT");
        f.WriteString(8, u"TEXT");
        f.WriteFloat(10, x);
        f.WriteFloat(20, y);
        f.WriteFloat(40, 2.5);
        f.WriteString(1, u"壁 W1 (RC) 200", false);
        f.WriteString(7, u"STANDARD");
    }
    f.WriteString(0, u"ENDSEC");
    f.WriteString(0, u"EOF");
}

const std::string& SampleFile() {
    static const std::string path =
        dxfbench::WriteSample(TempPath(".dxf"), [](SDxfFile& f) { WriteEntities(f, kTargetBytes); });
    return path;
}

using dxfbench::Seconds;

// Every line into a std::string; returns the number of lines.
size_t SplitLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    size_t n = 0;
    while (std::getline(in, line)) {
        benchmark::DoNotOptimize(line.data());
        ++n;
    }
    return n;
}

void BM_ReadDxf(benchmark::State& state) {
    const std::string& path = SampleFile();
    const double mb = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    double dxfSeconds = 0.0, splitSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        SDxfData data;
        benchmark::DoNotOptimize(dxfbench::ReadDrawing(path, data));
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(SplitLines(path));
        const auto t2 = std::chrono::steady_clock::now();
        dxfSeconds += Seconds(t0, t1);
        splitSeconds += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["dxf_MBps"] = mb * n / dxfSeconds;
    state.counters["split_MBps"] = mb * n / splitSeconds;
    state.counters["ratio_to_split"] = splitSeconds / dxfSeconds;
}
BENCHMARK(BM_ReadDxf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteDxf(benchmark::State& state) {
    // The drawing read from the sample, written again as AC1014.
    SDxfData data;
    dxfbench::ReadDrawing(SampleFile(), data);
    const std::string path = TempPath("-out.dxf");
    std::string bytes;
    double dxfSeconds = 0.0, plainSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            SDxfFile f(258);
            f.Open(CString::FromUtf8(path), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
            benchmark::DoNotOptimize(data.WriteDxf(f));
            f.Close();
        }
        const auto t1 = std::chrono::steady_clock::now();
        if (bytes.empty()) {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const auto t2 = std::chrono::steady_clock::now();
        {
            // The peer: the same bytes, line by line, through a buffered stream.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            size_t from = 0;
            for (size_t at; (at = bytes.find('\n', from)) != std::string::npos; from = at + 1)
                out.write(bytes.data() + from, static_cast<std::streamsize>(at + 1 - from));
        }
        const auto t3 = std::chrono::steady_clock::now();
        dxfSeconds += Seconds(t0, t1);
        plainSeconds += Seconds(t2, t3);
        state.SetIterationTime(Seconds(t0, t1));
    }
    std::remove(path.c_str());
    const double mb = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
    const double n = static_cast<double>(state.iterations());
    state.counters["dxf_MBps"] = mb * n / dxfSeconds;
    state.counters["plain_MBps"] = mb * n / plainSeconds;
    state.counters["ratio_to_plain"] = plainSeconds / dxfSeconds;
}
BENCHMARK(BM_WriteDxf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Removes the sample after the run.
struct Cleanup {
    ~Cleanup() { std::remove(TempPath(".dxf").c_str()); }
} cleanup;

}  // namespace
